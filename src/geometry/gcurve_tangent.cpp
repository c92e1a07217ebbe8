#include "geometry/gcurve_tangent.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/coregeom.h"
#include "geometry/edgeCurve.h"
#include "geometry/edgeEquation.h"
#include "geometry/figure_unit.h"
#include "geometry/gcurve.h"

namespace {

void mark(SCGObject const& g) {
    if (g) g->set_state_bit(gobject::kBitMarkedForDeletion, true);
}

} // namespace

// ---- gintersection ------------------------------------------------------------------------------------

gintersection::gintersection(gobject* first, gobject* second, gobject* point)
    : m_first(first), m_second(second), m_point(point) {}

bool gintersection::perhaps_mark_for_deletion() {
    if (marked_for_deletion() || !(is_marked(m_first) || is_marked(m_second) || is_marked(m_point))) return false;
    set_state_bit(kBitMarkedForDeletion, true);
    return true;
}

void gintersection::perhaps_select() {
    if (chosen(m_first) && chosen(m_second) && chosen(m_point)) set_state_bit(kBitSelectedInConsequence, true);
}

gobject* gintersection::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    if (!list || !m_first || !m_second || !m_point) return nullptr;
    gobject* a = m_first->copy_to_list(list);
    gobject* b = m_second->copy_to_list(list);
    gobject* p = m_point->copy_to_list(list);
    if (!a || !b || !p) return nullptr;
    SCGObject copy(new gintersection(a, b, p));
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

gobject* gintersection::intersects(gobject* a, gobject* b) const {
    bool const same = (a == first_object() && b == second_object()) || (a == second_object() && b == first_object());
    return same ? point() : nullptr;
}

bool gintersection::replace_object(gobject* old_object, gobject* new_object) {
    bool replaced = false;
    for (SCGObject* h : {&m_first, &m_second, &m_point}) {
        if (h->get() != old_object) continue;
        *h = SCGObject(new_object);
        replaced = true;
    }
    return replaced;
}

// ---- gcurve_tangent -----------------------------------------------------------------------------------

gcurve_tangent::gcurve_tangent(gcurve* curve, gpoint* point, gbasic_geomobj* tangent)
    : m_curve(curve), m_point(point), m_tangent(tangent) {}

bool gcurve_tangent::perhaps_mark_for_deletion() {
    if (marked_for_deletion()) return false;
    if (!(is_marked(m_curve) || is_marked(m_point) || is_marked(m_tangent))) return false;
    // The tangent line goes with its curve or point.
    set_state_bit(kBitMarkedForDeletion, true);
    mark(m_curve_dependency);
    mark(m_point_dependency);
    mark(m_tangent_dependency);
    mark(m_tangent);
    return true;
}

void gcurve_tangent::perhaps_select() {
    if (!chosen(m_curve) || !chosen(m_tangent)) return;
    set_state_bit(kBitSelectedInConsequence, true);
    if (m_point) m_point->set_state_bit(kBitSelectedInConsequence, true);
}

void gcurve_tangent::clean_for_deletion() {
    m_curve_dependency.reset();
    m_point_dependency.reset();
    m_tangent_dependency.reset();
}

gobject* gcurve_tangent::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    if (!list || !m_curve || !m_point || !m_tangent) return nullptr;
    gobject* c = m_curve->copy_to_list(list);
    gobject* p = m_point->copy_to_list(list);
    gobject* t = m_tangent->copy_to_list(list);
    if (!c || !p || !t) return nullptr;
    auto* made = new gcurve_tangent(As<gcurve>(c), As<gpoint>(p), As<gbasic_geomobj>(t));
    if (m_ranged) made->set_search_range(m_from, m_to);
    SCGObject copy(made);
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

void gcurve_tangent::on_added_to_constraint_engine(constraint_engine* engine) {
    m_curve_dependency = SCGObject(new gdependency(curve(), this));
    m_point_dependency = SCGObject(new gdependency(point(), this));
    m_tangent_dependency = SCGObject(new gdependency(this, tangent()));
    if (!engine) return;
    engine->add_no_display(m_curve_dependency.get(), true, true);
    engine->add_no_display(m_point_dependency.get(), true, true);
    engine->add_no_display(m_tangent_dependency.get(), true, true);
}

bool gcurve_tangent::match_construction(construction*& step, bool make) {
    if (graph_degree() != 4) return false;
    if (make) step = create_construction();
    return true;
}

void gcurve_tangent::set_search_range(SCReal const& from, SCReal const& to) {
    m_ranged = true;
    m_from = from;
    m_to = to;
}

bool gcurve_tangent::search_range(SCReal& from, SCReal& to) const {
    if (!m_ranged) return false;
    from = m_from;
    to = m_to;
    return true;
}

bool gcurve_tangent::point_from_line() const {
    if (!m_point || !m_tangent || m_tangent->eliminated()) return false;
    sorted_by_ce_type_gob_list* adjacent = m_point->adjacent_list();
    if (!adjacent) return false;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next()) {
        if (g->type() != gcurve_slope_point::kType) continue;
        auto* slope = As<gcurve_slope_point>(g);
        if (slope->first() == m_point.get() && slope->second() == m_tangent.get() && slope->curve() == m_curve.get() &&
            slope->on_line())
            return true;
    }
    return false;
}

construction* gcurve_tangent::create_construction() {
    if (point_from_line()) return new construct_held_curve_tangent(this);
    return new construct_curve_tangent(As<gcurve>(curve()), As<gpoint>(point()), As<gbasic_geomobj>(tangent()));
}

// ---- construct_curve_tangent --------------------------------------------------------------------------

construct_curve_tangent::construct_curve_tangent(gcurve* curve, gpoint* point, gbasic_geomobj* output)
    : m_curve(curve), m_point(point), m_output(output) {}

bool construct_curve_tangent::inputs_exist() {
    return m_curve && m_curve->value_exists() && m_point && m_point->value_exists();
}

void construct_curve_tangent::make_outputs_non_existant() {
    hold_line_to_its_ask();
    m_output->set_exists_bits(false);
    record_output_exists(false);
}

void construct_curve_tangent::hold_line_to_its_ask() {
    // Only a point that the curve has no place for: its step asked for a contact whose tangent
    // runs a given way or through a given point, and the curve has none.
    if (!m_point || m_point->value_exists() || !m_curve || !m_curve->value_exists() || !m_output->is_line()) return;
    sorted_by_ce_type_gob_list* adjacent = m_point->adjacent_list();
    if (!adjacent) return;
    gcurve_slope_point* slope = nullptr;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next())
        if (g->type() == gcurve_slope_point::kType && As<gcurve_slope_point>(g)->first() == m_point.get() &&
            As<gcurve_slope_point>(g)->curve() == m_curve.get())
            slope = As<gcurve_slope_point>(g);
    if (!slope) return;
    // The line still meets what it was asked besides the tangency, as a line asked to touch a
    // circle through a point inside it passes through the point: only the tangency is missed.
    auto* out = As<gbasic_geomobj>(m_output.get());
    s_line const now = out->as_line();
    if (!is_finite_value(now.normal.x) || !is_finite_value(now.normal.y) || !is_finite_value(now.c)) return;
    SCReal const length = sqrt(now.normal * now.normal);
    if (!(length > SCReal(0))) return;
    s_point through;
    s_vector d;
    if (slope->through_point(through)) {
        out->value().set_line(s_line(now.normal.x, now.normal.y, -(now.normal * through)));
    } else if (slope->wanted_direction(d)) {
        // Along the direction asked, through the line's own foot from the origin.
        s_point const foot(-now.c * now.normal.x / (length * length), -now.c * now.normal.y / (length * length));
        s_vector normal(-d.y, d.x);
        if (normal * now.normal < SCReal(0)) normal = s_vector(d.y, -d.x);
        out->value().set_line(s_line(normal.x, normal.y, -(normal.x * foot.x + normal.y * foot.y)));
    }
}

void construct_curve_tangent::do_construction() {
    auto* point = As<gbasic_geomobj>(m_point.get());
    s_line line = As<gcurve>(m_curve.get())->tangent(point->as_point(), point->value().slot(4));
    auto* out = As<gbasic_geomobj>(m_output.get());
    out->previous_value() = out->value();
    out->value().set_line(line);
    out->set_exists_bits(true);
    record_output_exists(true);
}

void construct_curve_tangent::set_output_dof() { m_output->set_dof_weight(0); }

bool gcurve_tangent::is_numerically_satisfied(SCReal tolerance) {
    auto* curve = dynamic_cast<gcurve*>(m_curve.get());
    auto* point = dynamic_cast<gbasic_geomobj*>(m_point.get());
    gobject* line = m_tangent.get();
    if (!curve || !point || !line) return true;
    if (!curve->exists() || !point->exists() || !line->exists()) return false;
    s_line const held = line->as_line();
    if (fabs(distance(point->as_point(), held)) >= tolerance) return false;
    // Only a conic's tangent is exact; a graph's or parametric curve's comes from its
    // sampled approximation, which moves with the point's parameter, and is not judged.
    if (!dynamic_cast<gellipse*>(curve)) return true;
    s_line const wanted = curve->tangent(point->as_point(), point->value().slot(4));
    // The sine of the angle between the two lines, from their normals in doubles.
    double const wx = wanted.normal.x.AsDouble(), wy = wanted.normal.y.AsDouble();
    double const hx = held.normal.x.AsDouble(), hy = held.normal.y.AsDouble();
    double const lengths = std::hypot(wx, wy) * std::hypot(hx, hy);
    if (!(lengths > 0) || !std::isfinite(lengths)) return false;
    return std::fabs((wx * hy - wy * hx) / lengths) < tolerance.AsDouble();
}

// ---- gcurve_slope_point -------------------------------------------------------------------------------

gcurve_slope_point::gcurve_slope_point(gobject* point, gcurve* curve, edge* source, SCReal const& from,
                                       SCReal const& to)
    : edge(point, nullptr), m_curve(curve), m_source(source), m_from(from), m_to(to) {}

gcurve_slope_point::gcurve_slope_point(gobject* point, gobject* other_line, gcurve* curve, edge* source,
                                       SCReal const& from, SCReal const& to)
    : edge(point, other_line), m_curve(curve), m_source(source), m_from(from), m_to(to) {}

bool gcurve_slope_point::exists() const {
    return first() && first()->exists() && m_curve && m_curve->exists() && (!second() || second()->exists());
}

SCGObject gcurve_slope_point::copy_edge(gobject* first, gobject* second) {
    return SCGObject(
        new gcurve_slope_point(first, second, As<gcurve>(m_curve.get()), As<edge>(m_source.get()), m_from, m_to));
}

bool gcurve_slope_point::on_line() const {
    return dynamic_cast<gdependency*>(m_source.get()) && second() && second()->is_line();
}

bool gcurve_slope_point::through_point(s_point& a) const {
    // An incidence, or a point at distance naught from the line as an incidence is tried.
    auto* source = dynamic_cast<edge*>(m_source.get());
    const bool on_line = dynamic_cast<gincidence*>(source) ||
                         (source && source->type() == kTypeDistance && source->value() == SCReal(0));
    if (!on_line || !second() || second()->type() != kTypePoint) return false;
    a = As<gbasic_geomobj>(second())->as_point();
    return a.x.IsFinite() && a.y.IsFinite();
}

bool gcurve_slope_point::wanted_direction(s_vector& d) const {
    auto* direction = dynamic_cast<gdirection*>(m_source.get());
    auto* angle = dynamic_cast<gangle*>(m_source.get());
    if (direction) {
        d = direction->direction();
    } else if (on_line()) {
        s_line const held = As<gbasic_geomobj>(second())->as_line();
        d = s_vector(-held.normal.y, held.normal.x);
    } else if (by_angle()) {
        // The way the angle's reading asks the tangent to run, where the curve runs that way;
        // else the other way the angle turns from the other line, where the curve runs so.
        s_line const other = As<gbasic_geomobj>(second())->as_line();
        const bool own_first = angle->first() != second();
        unsigned const flags = angle->flags();
        double const phi = ((flags & gangle::kTurningSense) ? 1.0 : -1.0) *
                           (angle->value().AsDouble() + ((flags & gangle::kSameDirection) ? std::numbers::pi : 0.0));
        double const turn = own_first ? -phi : phi;
        double const ox = other.normal.x.AsDouble(), oy = other.normal.y.AsDouble();
        double const nx = std::cos(turn) * ox - std::sin(turn) * oy, ny = std::sin(turn) * ox + std::cos(turn) * oy;
        d = s_vector(SCReal(-ny), SCReal(nx));
        auto* traced = dynamic_cast<gcurve*>(m_curve.get());
        if (traced && !construct_p_curve_slope::has_place_along(traced, d, m_from, m_to)) {
            for (s_vector const& way : angle_directions()) {
                double const cross = way.x.AsDouble() * d.y.AsDouble() - way.y.AsDouble() * d.x.AsDouble();
                if (std::fabs(cross) <= 1e-9 * std::hypot(nx, ny)) continue;
                if (!construct_p_curve_slope::has_place_along(traced, way, m_from, m_to)) continue;
                d = way;
                break;
            }
        }
    } else {
        return false;
    }
    double const length = std::hypot(d.x.AsDouble(), d.y.AsDouble());
    if (!(length > 0) || !std::isfinite(length)) return false;
    d = s_vector(SCReal(d.x.AsDouble() / length), SCReal(d.y.AsDouble() / length));
    return true;
}

bool gcurve_slope_point::by_angle() const {
    auto* angle = dynamic_cast<gangle*>(m_source.get());
    return angle && second() && second()->is_line() && (angle->first() == second() || angle->second() == second()) &&
           std::isfinite(angle->value().AsDouble());
}

std::vector<s_vector> gcurve_slope_point::angle_directions() const {
    std::vector<s_vector> ways;
    if (!by_angle()) return ways;
    s_line const other = As<gbasic_geomobj>(second())->as_line();
    double const turn = As<gangle>(m_source.get())->value().AsDouble();
    double const c = std::cos(turn), s = std::sin(turn);
    double const ax = -other.normal.y.AsDouble(), ay = other.normal.x.AsDouble();
    double const length = std::hypot(ax, ay);
    if (!(length > 0) || !std::isfinite(length)) return ways;
    for (double sense : {1.0, -1.0}) {
        double const x = (c * ax - sense * s * ay) / length, y = (sense * s * ax + c * ay) / length;
        // A half turn or none gives the other line's own direction both ways round.
        if (!ways.empty() && std::fabs(x * ways[0].y.AsDouble() - y * ways[0].x.AsDouble()) <= 1e-12) continue;
        ways.push_back(s_vector(SCReal(x), SCReal(y)));
    }
    return ways;
}

unsigned gcurve_slope_point::reading_of(s_line const& tangent) const {
    auto* angle = As<gangle>(m_source.get());
    s_line const other = As<gbasic_geomobj>(second())->as_line();
    const bool own_first = angle->first() != second();
    s_line const& first_line = own_first ? tangent : other;
    s_line const& second_line = own_first ? other : tangent;
    // The anticlockwise turn from the first line's normal to the second's, as the edge reads it.
    double const px = first_line.normal.x.AsDouble(), py = first_line.normal.y.AsDouble();
    double const qx = second_line.normal.x.AsDouble(), qy = second_line.normal.y.AsDouble();
    double const a = std::atan2(px * qy - py * qx, px * qx + py * qy);
    double const wanted = angle->value().AsDouble();
    auto miss = [&](unsigned flags) {
        double const measured =
            ((flags & gangle::kTurningSense) ? a : -a) - ((flags & gangle::kSameDirection) ? std::numbers::pi : 0.0);
        return std::fabs(std::remainder(wanted - measured, 2 * std::numbers::pi));
    };
    unsigned best = angle->flags();
    double least = miss(best);
    for (unsigned flags = 0; flags < 4; ++flags) {
        double const off = miss(flags);
        if (off + 1e-9 < least) {
            best = flags;
            least = off;
        }
    }
    return best;
}

// ---- construct_p_curve_slope --------------------------------------------------------------------------

namespace {

// The sine of the angle from d to the curve's direction at t, by a central difference of the
// curve's own points; not finite where the curve is not.
double slope_mismatch(gcurve* curve, double dx, double dy, double t, double h) {
    s_point const a = curve->evaluate(SCReal(t - h));
    s_point const b = curve->evaluate(SCReal(t + h));
    double const vx = b.x.AsDouble() - a.x.AsDouble(), vy = b.y.AsDouble() - a.y.AsDouble();
    double const length = std::hypot(vx, vy);
    if (!(length > 0) || !std::isfinite(length)) return std::nan("");
    return (vx * dy - vy * dx) / length;
}

} // namespace

construct_p_curve_slope::construct_p_curve_slope(gbasic_geomobj* output, gcurve_slope_point* slope)
    : m_edge(slope), m_output(output) {}

bool construct_p_curve_slope::inputs_exist() {
    auto* slope = As<gcurve_slope_point>(m_edge.get());
    gobject* curve = slope->curve();
    return curve && curve->value_exists() && (!slope->second() || slope->second()->value_exists());
}

bool construct_p_curve_slope::meets_asked_line(s_point const& p) const {
    auto* slope = As<gcurve_slope_point>(m_edge.get());
    if (!slope->on_line()) return true;
    s_line const held = As<gbasic_geomobj>(slope->second())->as_line();
    SCReal const length = sqrt(held.normal * held.normal);
    if (!(length > SCReal(0)) || !p.x.IsFinite() || !p.y.IsFinite()) return false;
    SCReal const off = fabs(held.normal.x * p.x + held.normal.y * p.y + held.c) / length;
    // As near as the step's other contacts are read alike, at the figure's size.
    return off <= SCReal(1e-9) * (fabs(p.x) + fabs(p.y) + SCReal(figure_unit()));
}

void construct_p_curve_slope::make_outputs_non_existant() {
    m_output->set_exists_bits(false);
    record_output_exists(false);
}

void construct_p_curve_slope::set_output_dof() { m_output->set_dof_weight(0); }

namespace {

// Every root of mismatch(t, h) over [from, to], ascending, h being the difference step.
std::vector<SCReal> parameter_roots(gcurve* curve, SCReal from, SCReal to,
                                    std::function<double(double, double)> const& mismatch) {
    std::vector<SCReal> found;
    double const lo = from.AsDouble(), hi = to.AsDouble();
    if (!curve || !(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return found;
    // The ends belong to the range: the walk reaches a difference step past each, so that a
    // root at an end changes sign inside the walk, and what it finds there is put back on the
    // end. Where the curve is not defined past an end the difference step stays inside. The
    // samples are fine enough that two roots in one cell are tangencies of the curve's slope,
    // met at a sampled zero or not at all.
    constexpr int kSamples = 2048;
    double const h = (hi - lo) * 1e-7;
    double const first = lo - h, last = hi + h;
    double const step = (last - first) / kSamples;
    auto at = [&](double t) {
        double const value = mismatch(t, h);
        return std::isfinite(value) ? value : mismatch(std::clamp(t, lo + h, hi - h), h);
    };
    auto keep = [&](double t) { found.push_back(SCReal(std::clamp(t, lo, hi))); };
    double previous_t = first, previous = at(first);
    for (int i = 1; i <= kSamples; ++i) {
        double const t = i == kSamples ? last : first + step * i;
        double const value = at(t);
        if (previous == 0) {
            keep(previous_t);
        } else if (std::isfinite(previous) && std::isfinite(value) && value != 0 && (previous < 0) != (value < 0)) {
            double a = previous_t, b = t, fa = previous;
            for (int k = 0; k < 200 && b - a > 1e-15 * std::max(1.0, std::fabs(a)); ++k) {
                double const m = 0.5 * (a + b);
                double const fm = at(m);
                if (!std::isfinite(fm)) break;
                if ((fm < 0) == (fa < 0)) {
                    a = m;
                    fa = fm;
                } else {
                    b = m;
                }
            }
            keep(0.5 * (a + b));
        }
        previous_t = t;
        previous = value;
    }
    if (previous == 0) keep(hi);
    return found;
}

// The distance from a to the curve's tangent line at t, over the figure's scale, by a central
// difference of the curve's own points; not finite where the curve is not.
double through_mismatch(gcurve* curve, double ax, double ay, double scale, double t, double h) {
    s_point const a = curve->evaluate(SCReal(t - h));
    s_point const b = curve->evaluate(SCReal(t + h));
    s_point const p = curve->evaluate(SCReal(t));
    double const vx = b.x.AsDouble() - a.x.AsDouble(), vy = b.y.AsDouble() - a.y.AsDouble();
    double const length = std::hypot(vx, vy);
    if (!(length > 0) || !std::isfinite(length)) return std::nan("");
    double const px = p.x.AsDouble() - ax, py = p.y.AsDouble() - ay;
    return (px * vy - py * vx) / (length * scale);
}

} // namespace

std::vector<SCReal> construct_p_curve_slope::parameters_along(gcurve* curve, s_vector d, SCReal from, SCReal to) {
    double const dx = d.x.AsDouble(), dy = d.y.AsDouble();
    return parameter_roots(curve, from, to, [&](double t, double h) { return slope_mismatch(curve, dx, dy, t, h); });
}

std::vector<SCReal> construct_p_curve_slope::parameters_through(gcurve* curve, s_point a, SCReal from, SCReal to) {
    double const ax = a.x.AsDouble(), ay = a.y.AsDouble();
    if (!std::isfinite(ax) || !std::isfinite(ay)) return {};
    double const scale = std::fabs(ax) + std::fabs(ay) + figure_unit();
    std::vector<SCReal> found = parameter_roots(
        curve, from, to, [&](double t, double h) { return through_mismatch(curve, ax, ay, scale, t, h); });
    // A point on the curve itself is a double root, where the mismatch touches naught without
    // changing sign: the tangent there passes through it.
    SCReal t;
    numeric_result result;
    s_point const foot = curve->project_point_on_curve(a, t, result);
    double const off = std::hypot(foot.x.AsDouble() - ax, foot.y.AsDouble() - ay);
    if (!(off <= 1e-9 * scale) || !(t >= from && t <= to)) return found;
    double const near = 1e-9 * (std::fabs(t.AsDouble()) + 1);
    if (std::any_of(found.begin(), found.end(), [&](SCReal const& r) { return fabs(r - t) <= SCReal(near); }))
        return found;
    found.insert(std::lower_bound(found.begin(), found.end(), t), t);
    return found;
}

bool construct_p_curve_slope::has_place_through(gcurve* curve, s_point a, SCReal from, SCReal to) {
    return !parameters_through(curve, a, from, to).empty();
}

std::vector<s_point> construct_p_curve_slope::conic_contacts(gcurve* curve, s_vector d) {
    std::vector<s_point> found;
    auto* conic = dynamic_cast<gellipse*>(curve);
    if (!conic) return found;
    s_ellipse const& value = conic->ellipse();
    if (value.type != ellipse_type && value.type != hyperbola_type && value.type != parabola_type) return found;
    quadratic_form q, dual;
    value.get_quadratic_form(q);
    // The adjugate: the dual conic up to a factor, whatever the figure's size.
    q.dual(dual);
    double m[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            m[i][j] = dual.matrix[i][j].AsDouble();
            if (!std::isfinite(m[i][j])) return found;
        }
    double const dx = d.x.AsDouble(), dy = d.y.AsDouble();
    if (value.type == hyperbola_type) {
        // Along an asymptote the tangent's contact is at infinity: rounding would otherwise
        // put it at some huge distance that still reads as on the curve.
        double const q00 = q.matrix[0][0].AsDouble(), q01 = q.matrix[0][1].AsDouble(), q11 = q.matrix[1][1].AsDouble();
        double const along = q00 * dx * dx + 2 * q01 * dx * dy + q11 * dy * dy;
        double const scale = (std::fabs(q00) + 2 * std::fabs(q01) + std::fabs(q11)) * (dx * dx + dy * dy);
        if (!(std::fabs(along) > 1e-9 * scale)) return found;
    }
    double const nx = -dy, ny = dx;
    // The lines nx x + ny y + c = 0 tangent to the conic: the dual form vanishes on (nx, ny, c).
    double const a = m[2][2], b = 2 * (m[0][2] * nx + m[1][2] * ny),
                 c = m[0][0] * nx * nx + 2 * m[0][1] * nx * ny + m[1][1] * ny * ny;
    double const size = std::max({std::fabs(a), std::fabs(b), std::fabs(c)});
    if (!(size > 0) || !std::isfinite(size)) return found;
    std::vector<double> offsets;
    if (std::fabs(a) <= 1e-12 * size) {
        // A parabola's tangents: one for each direction but its axis's.
        if (std::fabs(b) > 1e-12 * size) offsets.push_back(-c / b);
    } else {
        double discriminant = b * b - 4 * a * c;
        if (discriminant < 0 && discriminant > -1e-12 * b * b) discriminant = 0;
        if (discriminant >= 0) {
            double const root = std::sqrt(discriminant);
            // The larger root first, the other from their product, so that neither cancels.
            double const big = b >= 0 ? -0.5 * (b + root) : -0.5 * (b - root);
            if (big != 0) {
                offsets.push_back(big / a);
                if (discriminant > 0) offsets.push_back(c / big);
            } else {
                offsets.push_back(0);
            }
        }
    }
    for (double offset : offsets) {
        double const l[3] = {nx, ny, offset};
        double t[3];
        for (int i = 0; i < 3; ++i) t[i] = m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2];
        if (!(std::fabs(t[2]) > 0)) continue;
        s_point const p(SCReal(t[0] / t[2]), SCReal(t[1] / t[2]));
        if (has_finite_doubles(p)) found.push_back(p);
    }
    return found;
}

bool construct_p_curve_slope::has_place_along(gcurve* curve, s_vector d, SCReal from, SCReal to) {
    if (dynamic_cast<gellipse*>(curve)) return !conic_contacts(curve, d).empty();
    return !parameters_along(curve, d, from, to).empty();
}

bool construct_p_curve_slope::chosen_contact(s_point& place, SCReal& t) {
    auto* slope = As<gcurve_slope_point>(m_edge.get());
    auto* curve = dynamic_cast<gcurve*>(slope->curve());
    s_vector d;
    if (!curve || !slope->wanted_direction(d)) return false;
    // As the other steps choose between their solutions: the one nearest where the point is.
    s_point const here = As<gbasic_geomobj>(m_output.get())->as_point();
    bool have = false;
    double best = 0;
    for (s_point const& p : conic_contacts(curve, d)) {
        double const distance = std::hypot(p.x.AsDouble() - here.x.AsDouble(), p.y.AsDouble() - here.y.AsDouble());
        if (!std::isfinite(distance) || !meets_asked_line(p)) continue;
        if (!have || distance < best) {
            place = p;
            best = distance;
            have = true;
        }
    }
    if (!have) return false;
    numeric_result scratch;
    SCReal parameter;
    curve->project_point_on_curve(place, parameter, scratch);
    t = parameter;
    return true;
}

std::vector<construct_p_curve_slope::angle_contact> construct_p_curve_slope::angle_contacts() {
    std::vector<angle_contact> found;
    auto* slope = As<gcurve_slope_point>(m_edge.get());
    auto* curve = dynamic_cast<gcurve*>(slope->curve());
    if (!curve || !slope->by_angle()) return found;
    const bool conic = dynamic_cast<gellipse*>(curve) != nullptr;
    for (s_vector const& way : slope->angle_directions()) {
        std::vector<std::pair<s_point, SCReal>> places;
        if (conic) {
            for (s_point const& p : conic_contacts(curve, way)) {
                numeric_result scratch;
                SCReal parameter;
                curve->project_point_on_curve(p, parameter, scratch);
                places.emplace_back(p, parameter);
            }
        } else {
            for (SCReal const& t : parameters_along(curve, way, slope->from(), slope->to()))
                places.emplace_back(curve->evaluate(t), t);
        }
        for (auto const& [p, t] : places) {
            if (!p.x.IsFinite() || !p.y.IsFinite()) continue;
            // The tangent runs the way the curve gives it: that fixes which reading it meets.
            found.push_back(angle_contact{p, t, slope->reading_of(curve->tangent(p, t))});
        }
    }
    return found;
}

bool construct_p_curve_slope::chosen_angle_contact(s_point& place, SCReal& t) {
    auto* slope = As<gcurve_slope_point>(m_edge.get());
    auto* angle = dynamic_cast<gangle*>(slope->source());
    if (!angle) return false;
    s_point const here = As<gbasic_geomobj>(m_output.get())->as_point();
    double const scale = std::fabs(here.x.AsDouble()) + std::fabs(here.y.AsDouble()) + figure_unit();
    bool have = false;
    double best = 0;
    unsigned flags = angle->flags();
    bool keeps = false;
    for (angle_contact const& c : angle_contacts()) {
        double const distance =
            std::hypot(c.place.x.AsDouble() - here.x.AsDouble(), c.place.y.AsDouble() - here.y.AsDouble());
        if (!std::isfinite(distance)) continue;
        // A contact that keeps whether the angle reads the lines' runs alike (the quadrant it was
        // given) before one that turns a run round; then the nearest; of two as near, the one
        // the angle reads as it stands.
        const bool same = ((c.flags ^ angle->flags()) & gangle::kSameDirection) == 0;
        const bool nearer = distance < best - 1e-9 * scale;
        const bool as_near = !nearer && distance <= best + 1e-9 * scale;
        const bool better =
            !have || (same && !keeps) ||
            (same == keeps && (nearer || (as_near && c.flags == angle->flags() && flags != angle->flags())));
        if (!better) continue;
        place = c.place;
        t = c.t;
        flags = c.flags;
        best = distance;
        keeps = same;
        have = true;
    }
    if (!have) return false;
    // The line is the curve's tangent, run the way the curve runs: the angle is read the way
    // round, and along, that the line meets it.
    if (flags != angle->flags()) angle->set_flag_bits(flags);
    return true;
}

std::vector<basic_geomobj> construct_p_curve_slope::other_solutions() {
    std::vector<basic_geomobj> found;
    auto* slope = As<gcurve_slope_point>(m_edge.get());
    auto* curve = dynamic_cast<gcurve*>(slope->curve());
    s_vector d;
    s_point a;
    bool const through = slope->through_point(a);
    if (!curve || !inputs_exist() || !m_output->exists() || !(through || slope->wanted_direction(d))) return found;
    auto* out = As<gbasic_geomobj>(m_output.get());
    s_point const here = out->as_point();
    SCReal const tolerance = SCReal(1e-9) * (fabs(here.x) + fabs(here.y) + SCReal(figure_unit()));
    std::vector<s_point> places;
    if (!through && slope->by_angle()) {
        for (angle_contact const& c : angle_contacts()) places.push_back(c.place);
    } else if (!through && dynamic_cast<gellipse*>(curve)) {
        places = conic_contacts(curve, d);
    } else {
        for (SCReal const& t : candidate_parameters()) places.push_back(curve->evaluate(t));
    }
    for (s_point const& p : places) {
        if (!p.x.IsFinite() || !p.y.IsFinite() || distance(p, here) < tolerance || !meets_asked_line(p)) continue;
        basic_geomobj value = out->value();
        value.set_center(p);
        found.push_back(value);
    }
    return found;
}

std::vector<SCReal> construct_p_curve_slope::candidate_parameters() {
    auto* slope = As<gcurve_slope_point>(m_edge.get());
    auto* curve = dynamic_cast<gcurve*>(slope->curve());
    s_vector d;
    s_point a;
    if (!curve) return {};
    if (slope->through_point(a)) return parameters_through(curve, a, slope->from(), slope->to());
    if (!slope->wanted_direction(d)) return {};
    return parameters_along(curve, d, slope->from(), slope->to());
}

std::vector<s_point> construct_p_curve_slope::places_taken() const {
    std::vector<s_point> taken;
    auto* slope = As<gcurve_slope_point>(m_edge.get());
    gobject* through = slope->second();
    s_point scratch;
    if (!through || !through->adjacent_list() || !slope->through_point(scratch)) return taken;
    gob_list_iterator it(*through->adjacent_list());
    while (gobject* g = it.next()) {
        auto* other = dynamic_cast<gcurve_slope_point*>(g);
        if (!other || other == slope || other->curve() != slope->curve() || other->second() != through) continue;
        if (!other->through_point(scratch)) continue;
        gobject* point = other->first();
        if (point && point != m_output.get() && point->exists()) taken.push_back(point->as_point());
    }
    return taken;
}

bool construct_p_curve_slope::chosen_parameter(SCReal& t) {
    auto* slope = As<gcurve_slope_point>(m_edge.get());
    auto* curve = dynamic_cast<gcurve*>(slope->curve());
    if (!curve) return false;
    std::vector<SCReal> const candidates = candidate_parameters();
    // As the other steps choose between their solutions: the one nearest where the point is.
    // Another contact placed through the same point, or at the same angle to the same line,
    // has its place: the other tangent is this one's.
    s_point const here = As<gbasic_geomobj>(m_output.get())->as_point();
    std::vector<s_point> const taken = places_taken();
    SCReal const tolerance = SCReal(1e-9) * (fabs(here.x) + fabs(here.y) + SCReal(figure_unit()));
    auto is_taken = [&](s_point const& p) {
        return std::any_of(taken.begin(), taken.end(), [&](s_point const& q) { return distance(p, q) < tolerance; });
    };
    bool have = false, have_free = false;
    double best = 0;
    for (SCReal const& candidate : candidates) {
        s_point const p = curve->evaluate(candidate);
        double const distance = std::hypot(p.x.AsDouble() - here.x.AsDouble(), p.y.AsDouble() - here.y.AsDouble());
        if (!std::isfinite(distance) || !meets_asked_line(p)) continue;
        const bool free = !is_taken(p);
        if (!have || (free && !have_free) || (free == have_free && distance < best)) {
            t = candidate;
            best = distance;
            have = true;
            have_free = free;
        }
    }
    return have;
}

void construct_p_curve_slope::do_construction() {
    auto* curve = dynamic_cast<gcurve*>(As<gcurve_slope_point>(m_edge.get())->curve());
    SCReal t;
    s_point p;
    // A conic's contact of a given direction is read from its form, not sought along its parameter.
    s_point through;
    const bool conic =
        dynamic_cast<gellipse*>(curve) != nullptr && !As<gcurve_slope_point>(m_edge.get())->through_point(through);
    const bool by_angle = curve && As<gcurve_slope_point>(m_edge.get())->by_angle();
    const bool found = by_angle ? chosen_angle_contact(p, t) : conic ? chosen_contact(p, t) : chosen_parameter(t);
    if (!curve || !found) {
        make_outputs_non_existant();
        return;
    }
    if (!conic && !by_angle) p = curve->evaluate(t);
    if (!p.x.IsFinite() || !p.y.IsFinite()) {
        make_outputs_non_existant();
        return;
    }
    auto* o = As<gbasic_geomobj>(m_output.get());
    o->previous_value() = o->value();
    o->set_point(p);
    o->value().set_slot(4, t);
    o->set_exists_bits(true);
    record_output_exists(true);
}
