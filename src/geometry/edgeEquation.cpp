/*
 * Edges that hold a given value against an object (coordinates, line, circle, conic, count),
 * relate two objects, or tie a point to a curve. The value edges are one-ended and keep the wanted
 * value themselves; their tests read the object's present geometry and compare it within a
 * tolerance, changing neither. Copies carry the stored value over to new ends. The animation edge
 * also keeps a curve parameter with two bounds, and projects its point onto the curve again when
 * it is built or its bounds change.
 */
#include "geometry/edgeEquation.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "base/CEString.h"
#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/gcurve.h"
#include "numeric/SCFunction.h"

namespace {

bool end_exists(gobject const* g) { return g && g->exists(); }

// A difference equal to the tolerance still passes.
bool within(SCReal const& difference, SCReal const& tolerance) { return !(fabs(difference) > tolerance); }

// The whole text as one finite number, blanks around it allowed.
bool parse_number(CEString const& text, double& out) {
    std::string narrow;
    for (wchar_t c : text) {
        // Rejecting anything beyond ASCII keeps the narrowing cast below from turning another
        // character into a digit.
        if (c > 0x7F) return false;
        narrow.push_back(static_cast<char>(c));
    }
    char const* begin = narrow.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    // Nothing was read, as with empty or blank text.
    if (end == begin) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Anything left after the blanks fails the whole text: " 2.5 " gives 2.5, "2.5 mm" is refused.
    // The finite test also stops "inf", "nan" and numbers too large for a double. out is untouched
    // on failure.
    if (*end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

} // namespace

// ---- one-ended value edges --------------------------------------------------------------------------

gcoordinates::gcoordinates(gobject* point, s_vector const& coordinates)
    : edge(point, nullptr), m_coordinates(coordinates) {
    set_dof_weight(2);
}

bool gcoordinates::exists() const { return end_exists(first()); }

bool gcoordinates::is_numerically_satisfied(SCReal tolerance) {
    if (!first()) return false;
    // Each coordinate is tested by itself, so the accepted region is a square: a miss of (3, 4)
    // passes a tolerance of 4.
    s_vector miss = first()->as_vector() - m_coordinates;
    return within(miss.x, tolerance) && within(miss.y, tolerance);
}

SCGObject gcoordinates::copy_edge(gobject* first, gobject*) {
    return SCGObject(new gcoordinates(first, m_coordinates));
}

gline_equation::gline_equation(gobject* line, s_line const& equation) : edge(line, nullptr), m_equation(equation) {
    set_dof_weight(2);
}

bool gline_equation::exists() const { return end_exists(first()); }

bool gline_equation::is_numerically_satisfied(SCReal tolerance) {
    if (!first()) return false;
    s_line now = first()->as_line();
    s_line wanted = m_equation;
    // One line can be written with differently scaled coefficients, so both sides are normalised
    // before they are compared. These are local copies; the stored equation stays as given.
    now.normalise();
    wanted.normalise();
    return within(now.normal.x - wanted.normal.x, tolerance) && within(now.normal.y - wanted.normal.y, tolerance) &&
           within(now.c - wanted.c, tolerance);
}

SCGObject gline_equation::copy_edge(gobject* first, gobject*) {
    return SCGObject(new gline_equation(first, m_equation));
}

gcircle_equation::gcircle_equation(gobject* circle, s_circle const& value) : edge(circle, nullptr), m_circle(value) {
    set_dof_weight(3);
}

bool gcircle_equation::exists() const { return end_exists(first()); }

bool gcircle_equation::is_numerically_satisfied(SCReal tolerance) {
    if (!first()) return false;
    s_circle now = first()->as_circle();
    // The centre is tested by its straight distance, not by coordinate: a miss of (3, 4) counts as
    // 5 and fails a tolerance of 4.
    return !(distance(now.centre, m_circle.centre) > tolerance) && within(now.radius - m_circle.radius, tolerance);
}

SCGObject gcircle_equation::copy_edge(gobject* first, gobject*) {
    return SCGObject(new gcircle_equation(first, m_circle));
}

gellipse_equation::gellipse_equation(gobject* conic, s_ellipse const& value) : edge(conic, nullptr), m_conic(value) {
    set_dof_weight(5);
}

bool gellipse_equation::exists() const { return end_exists(first()); }

// Falls back on the stored conic when the end is null or no gellipse, so a caller cannot tell from
// the result which of the two it got.
s_ellipse gellipse_equation::measured_ellipse() const {
    if (auto const* conic = dynamic_cast<gellipse const*>(first())) return conic->ellipse();
    return m_conic;
}

SCGObject gellipse_equation::copy_edge(gobject* first, gobject*) {
    return SCGObject(new gellipse_equation(first, m_conic));
}

gdefinition::gdefinition(gobject* object, basic_geomobj const& value) : edge(object, nullptr), m_value(value) {
    // A circle takes one more than the other kinds, matching the weights of the circle and line
    // equation edges.
    set_dof_weight(value.kind() == kTypeCircle ? 3 : 2);
}

bool gdefinition::exists() const { return end_exists(first()); }

SCGObject gdefinition::copy_edge(gobject* first, gobject*) { return SCGObject(new gdefinition(first, m_value)); }

gcount::gcount(gobject* object, int n) : edge(object, nullptr), m_count(n) {}

bool gcount::exists() const { return end_exists(first()); }

void gcount::set_scalar(SCReal value) {
    // An integer count: values beyond its range or not finite leave it as it is.
    if (!is_finite_value(value)) return;
    // Rounds downwards, not towards zero: 2.9 gives 2 and -2.5 gives -3. The range is checked
    // while still a double, because converting an out-of-range double to an integer is undefined.
    double v = floor(value).AsDouble();
    if (!std::isfinite(v) || v < -2147483648.0 || v > 2147483647.0) return;
    m_count = static_cast<std::int32_t>(v);
}

// ---- two-ended edges --------------------------------------------------------------------------------

gvector_difference::gvector_difference(gobject* first, gobject* second, s_vector const& vector)
    : edge(first, second), m_vector(vector) {
    set_dof_weight(2);
}

bool gvector_difference::is_numerically_satisfied(SCReal tolerance) {
    if (!first() || !second()) return false;
    // Runs from first to second, so swapping the ends needs the opposite vector: (1, 2) to (4, 6)
    // meets (3, 4).
    s_vector miss = (second()->as_point() - first()->as_point()) - m_vector;
    return within(miss.x, tolerance) && within(miss.y, tolerance);
}

SCGObject gvector_difference::copy_edge(gobject* first, gobject* second) {
    return SCGObject(new gvector_difference(first, second, m_vector));
}

// True means the mark was set by this call; an edge already marked gives false.
bool gvector_difference::perhaps_mark_for_deletion() {
    if (edge::perhaps_mark_for_deletion()) return true;
    if (marked_for_deletion() || !first() || !second()) return false;
    // The segment or vector drawn between the two points takes this edge with it.
    gob_list* adjacent = first()->adjacent_list();
    if (!adjacent) return false;
    // Walking the first point's edges is enough, as a segment joining both points is looked for
    // through its incidence with either. A local iterator leaves other walks of the list alone.
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next()) {
        if (g->type() != kTypeIncidence) continue;
        gobject* carrier = As<edge>(g)->second();
        if (!carrier || (carrier->type() != kTypeSegment && carrier->type() != kTypeVector)) continue;
        auto* s = As<gsegment>(carrier);
        // The segment may name its ends in the opposite order to this edge, so both orders count.
        bool joins =
            (s->point1() == first() && s->point2() == second()) || (s->point1() == second() && s->point2() == first());
        // Reads the segment's mark as it stands now; a segment marked later is noticed only by
        // another call.
        if (joins && s->marked_for_deletion()) {
            set_state_bit(kBitMarkedForDeletion, true);
            return true;
        }
    }
    return false;
}

gdependency::gdependency(gobject* first, gobject* second) : edge(first, second) { set_dof_weight(2); }

SCGObject gdependency::copy_edge(gobject* first, gobject* second) { return SCGObject(new gdependency(first, second)); }

gconic_focus::gconic_focus(gobject* focus, gobject* conic, int index) : edge(focus, conic), m_index(index) {
    set_dof_weight(2);
}

SCGObject gconic_focus::copy_edge(gobject* first, gobject* second) {
    return SCGObject(new gconic_focus(first, second, m_index));
}

// ---- points on curves ---------------------------------------------------------------------------------

gon_curve::gon_curve(gobject* point, gobject* curve) : edge(point, curve) {}

// Needs both ends, unlike the one-ended edges above, which ask only for the first.
bool gon_curve::exists() const { return end_exists(first()) && end_exists(second()); }

SCGObject gon_curve::copy_edge(gobject* first, gobject* second) {
    auto* copy = new gon_curve(first, second);
    // The constructor does not take the point kind, so it is carried over separately.
    copy->set_point_kind(m_point_kind);
    return SCGObject(copy);
}

// The given t is only a start: with both ends present, the projection of the point replaces it.
// With an end missing, t and the projected value both stay as given.
ganimation::ganimation(gobject* point, gobject* curve, SCReal t, SCReal t0, SCReal t1)
    : gon_curve(point, curve), m_t(t), m_projected_t(t), m_t0(t0), m_t1(t1) {
    set_t_from_point_position();
}

SCGObject ganimation::copy_edge(gobject* first, gobject* second) {
    // Passes the projected parameter, not the current one; the constructor then projects again on
    // the new ends.
    return SCGObject(new ganimation(first, second, m_projected_t, m_t0, m_t1));
}

void ganimation::set_t_from_point_position() {
    if (!first() || !second()) return;
    numeric_result result{};
    second()->project_point_on_curve(first()->as_point(), m_projected_t, result);
    set_t(m_projected_t);
}

// Straight interpolation between the bounds, with r not clamped: bounds 2 and 6 with r = 0.25 give
// 1.5 + 1.5 = 3.
void ganimation::set_t_relative(SCReal r) { set_t(m_t0 * (SCReal(1) - r) + m_t1 * r); }

SCReal ganimation::initial_t_relative() const {
    SCReal span = m_t1 - m_t0;
    // Bounds that nearly coincide have no usable share, and dividing by their span would blow up.
    // Otherwise this inverts set_t_relative: 3 between 2 and 6 gives 0.25. Reversed bounds work
    // too, the signs cancelling.
    if (fabs(span) < SCReal(1e-8)) return SCReal(0);
    return (m_projected_t - m_t0) / span;
}

bool ganimation::set_bounds(CEString const& text0, CEString const& text1) {
    double t0 = 0;
    double t1 = 0;
    // Both texts are parsed before either bound is stored, so one bad text leaves the pair as it
    // was.
    if (!parse_number(text0, t0) || !parse_number(text1, t1)) return false;
    // The result reports only that the texts parsed: if either number reaches 1e6 in magnitude,
    // both old bounds stay and the answer is still true.
    if (std::fabs(t0) < 1e6 && std::fabs(t1) < 1e6) {
        m_t0 = SCReal(t0);
        m_t1 = SCReal(t1);
        set_t_from_point_position();
    }
    return true;
}

CEString ganimation::t0_display(int format) { return m_t0.AsString(format); }

CEString ganimation::t1_display(int format) { return m_t1.AsString(format); }

void ganimation::replace_needed_incidences(constraint_engine* engine) {
    gobject* point = first();
    gobject* curve = second();
    if (!engine || !point || !curve || point->type() != kTypePoint) return;
    // The curve decides whether it needs the point on it; the type test above has to come first
    // for the cast to gpoint to hold.
    if (!curve->requires_incidence_with(As<gpoint>(point))) return;
    // The local handle holds the new edge while the engine and then the circle are given its plain
    // pointer.
    SCGObject incidence(new gincidence(point, curve));
    engine->add_no_display(incidence.get(), true, true);
    if (curve->type() == kTypeCircle) As<gcircle>(curve)->replace_incidence(As<gincidence>(incidence.get()));
}
