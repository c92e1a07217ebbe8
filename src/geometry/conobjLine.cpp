#include "geometry/conobjLine.h"

#include <algorithm>

#include "base/Downcast.h"
#include "geometry/SegmentEnds.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/figure_unit.h"
#include "geometry/gcurve_tangent.h"
#include "geometry/vertex.h"

namespace {

constexpr double kPi = 3.141592653589793;

bool circle_like(gobject const* g) { return g && (g->actual_type() == kTypeCircle || g->actual_type() == kTypePoint); }
bool line_like(gobject const* g) { return g && (g->actual_type() == kTypeLine || g->actual_type() == kTypeSegment); }

bool finite_line(s_line const& l) {
    return is_finite_value(l.normal.x) && is_finite_value(l.normal.y) && is_finite_value(l.c);
}

s_point origin() { return s_point(SCReal(0), SCReal(0)); }

// Whether p is a contact its curve has no place for: a point whose step seeks where the curve's
// tangent runs a given way, left without a value.
bool missing_contact(gobject* p) {
    if (!p || p->type() != kTypePoint || p->value_exists()) return false;
    sorted_by_ce_type_gob_list* adjacent = p->adjacent_list();
    if (!adjacent) return false;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next())
        if (g->type() == gcurve_slope_point::kType && As<gcurve_slope_point>(g)->first() == p) return true;
    return false;
}

// Objects of other classes that report a line fall back to their value.
s_point seed_point_of(gobject const* g) {
    if (auto const* line = dynamic_cast<gline const*>(g)) return line->seed_point();
    return projectpointonline(origin(), g->as_line());
}

s_vector vector_along_line_of(gobject const* g) {
    if (auto const* line = dynamic_cast<gline const*>(g)) return line->vector_along_line();
    s_line l = g->as_line();
    s_vector v(l.normal.y, -l.normal.x);
    v.normalise();
    return v;
}

// The stored direction, reversed when the edge says so.
s_vector direction_of(edge const* e) {
    if (auto const* d = dynamic_cast<gdirection const*>(e)) return d->reverse() ? -d->direction() : d->direction();
    return e->as_vector();
}

bool have_slope(edge* e) {
    auto* d = dynamic_cast<gdirection*>(e);
    return d && d->HaveSlope();
}

// Seen from the output, the turning-sense bit read backwards from the edge's first end.
int flip_of(gangle const* angle, gobject const* output) {
    int flip = (angle->flags() & gangle::kTurningSense) ? 1 : 0;
    return angle->first() == output ? 1 - flip : flip;
}

SCReal turned_angle(gangle const* angle, int flip) {
    SCReal theta = angle->value();
    if (angle->flags() & gangle::kSameDirection) theta = theta + SCReal(kPi);
    return flip == 1 ? theta : -theta;
}

bool near(SCReal const& a, double b) { return fabs(a - SCReal(b)) < SCReal(1e-8); }

// +1 when the quarter turn of v points along the normal n.
int orientation_sign_of(s_vector const& v, s_vector const& n) { return v.perpendicular() * n > SCReal(0) ? 1 : -1; }

} // namespace

// ---- shared ---------------------------------------------------------------------------------------

line_construction::line_construction(gbasic_geomobj* output) : m_output(output) {}

gbasic_geomobj* line_construction::out() const { return As<gbasic_geomobj>(m_output.get()); }

void line_construction::make_outputs_non_existant() {
    record_output_exists(false);
    m_output->set_exists_bits(false);
}

void line_construction::store_line(s_line const& line) {
    if (!finite_line(line)) {
        make_outputs_non_existant();
        return;
    }
    record_output_exists(true);
    out()->previous_value() = out()->value();
    out()->value().set_line(line);
    out()->set_exists_bits(true);
}

s_point line_construction::own_foot() const {
    s_line const now = out()->as_line();
    SCReal const held = now.normal * now.normal;
    if (!finite_line(now) || !(held > SCReal(0))) return origin();
    return s_point(-now.c * now.normal.x / held, -now.c * now.normal.y / held);
}

void line_construction::hold_line(s_line const& line) {
    if (finite_line(line) && line.normal * line.normal > SCReal(0)) out()->value().set_line(line);
}

// ---- construct_l_d --------------------------------------------------------------------------------

construct_l_d::construct_l_d(gbasic_geomobj* output, edge* e) : line_construction(output), m_edge(e) {
    prepare_signs();
}

void construct_l_d::prepare_signs() {
    edge* e = As<edge>(m_edge.get());
    m_other = SCGObject(e->other_vertex(out()));
    if (m_other) m_other->prepare_contents(e);
    m_edge_sign = c_distance_sign(e);
}

bool construct_l_d::significant_sign_change(int previous_sign, int spare) {
    if (spare != m_spare_sign) return true;
    return !is_point_line_incidence(As<edge>(m_edge.get())) && previous_sign != m_edge_sign;
}

void construct_l_d::prepare_construction() {
    int previous = m_edge_sign;
    int spare = m_spare_sign;
    prepare_signs();
    set_sign_changed(significant_sign_change(previous, spare));
}

bool construct_l_d::inputs_exist() { return m_other && m_other->value_exists() && m_edge->value_exists(); }

void construct_l_d::do_construction() {
    SCReal d = c_distance_value(As<edge>(m_edge.get()), m_edge_sign);
    gobject* other = m_other.get();
    if (!is_finite_value(d) || !other) {
        make_outputs_non_existant();
        return;
    }
    if (circle_like(other)) {
        store_line(line_dp(other->as_point(), d, out()->as_line()));
    } else if (line_like(other)) {
        s_line lo = other->as_line();
        store_line(s_line(lo.normal.x, lo.normal.y, lo.c - d));
    } else {
        make_outputs_non_existant();
    }
}

void construct_l_d::set_output_dof() { out()->set_dof_weight(1); }

unsigned construct_l_d::kept_numbers() { return circle_like(m_other.get()) ? kKeepsTurn : 0; }

// ---- construct_l_a ---------------------------------------------------------------------------------

construct_l_a::construct_l_a(gbasic_geomobj* output, gangle* angle) : line_construction(output), m_angle_edge(angle) {}

void construct_l_a::prepare_construction() {
    auto* angle = As<gangle>(m_angle_edge.get());
    m_other_line = SCGObject(angle->other_vertex(out()));
    if (m_other_line) m_other_line->prepare_contents(angle);
    m_flip = flip_of(angle, out());
}

bool construct_l_a::inputs_exist() {
    return m_other_line && m_other_line->value_exists() && m_angle_edge->value_exists();
}

void construct_l_a::do_construction() {
    auto* angle = As<gangle>(m_angle_edge.get());
    if (!m_other_line) prepare_construction();
    gobject* other = m_other_line.get();
    SCReal phi = turned_angle(angle, m_flip);
    if (!is_finite_value(phi) || !line_like(other) || !line_like(out())) {
        make_outputs_non_existant();
        return;
    }
    s_point pivot;
    if (near(phi, 0) || near(phi, kPi) || near(phi, -kPi)) {
        pivot = seed_point_of(out());
    } else {
        int status = 0;
        pivot = point_tl_tl(out()->as_line(), other->as_line(), status, origin());
    }
    store_line(line_al_tp(other->as_line(), phi, pivot));
}

void construct_l_a::set_output_dof() { out()->set_dof_weight(1); }

// ---- construct_l_dir -------------------------------------------------------------------------------

construct_l_dir::construct_l_dir(gline* output, gdirection* direction)
    : line_construction(output), m_direction_edge(direction) {
    prepare_signs();
}

void construct_l_dir::prepare_signs() {
    auto* e = As<edge>(m_direction_edge.get());
    s_vector n = out()->as_line().normal;
    s_vector v = have_slope(e) ? direction_of(e) : vector_along_line_of(out());
    m_orientation_sign = orientation_sign_of(v, n);
}

void construct_l_dir::prepare_construction() {
    int previous = m_orientation_sign;
    prepare_signs();
    set_sign_changed(significant_sign_change(previous));
}

bool construct_l_dir::inputs_exist() { return m_direction_edge->value_exists(); }

void construct_l_dir::do_construction() {
    s_vector d = direction_of(As<edge>(m_direction_edge.get()));
    if (!is_finite_vector(d) || !line_like(out())) {
        make_outputs_non_existant();
        return;
    }
    store_line(line_direction_dp(SCReal(m_orientation_sign) * d, seed_point_of(out()), SCReal(0)));
}

void construct_l_dir::set_output_dof() { out()->set_dof_weight(1); }

// ---- construct_l_a_d -------------------------------------------------------------------------------

construct_l_a_d::construct_l_a_d(gbasic_geomobj* output, gangle* angle, edge* distance)
    : line_construction(output), m_angle_edge(angle), m_distance_edge(distance) {
    prepare_signs();
}

void construct_l_a_d::prepare_signs() {
    auto* angle = As<gangle>(m_angle_edge.get());
    auto* distance = As<edge>(m_distance_edge.get());
    m_other_line = SCGObject(angle->other_vertex(out()));
    m_distance_object = SCGObject(distance->other_vertex(out()));
    if (m_other_line) m_other_line->prepare_contents(angle);
    if (m_distance_object) m_distance_object->prepare_contents(distance);
    m_edge_sign = c_distance_sign(distance);
    m_flip = flip_of(angle, out());
}

bool construct_l_a_d::significant_sign_change(int previous_sign) {
    return !is_point_line_incidence(As<edge>(m_distance_edge.get())) && previous_sign != m_edge_sign;
}

void construct_l_a_d::prepare_construction() {
    int previous = m_edge_sign;
    prepare_signs();
    set_sign_changed(significant_sign_change(previous));
}

bool construct_l_a_d::inputs_exist() {
    return m_other_line && m_distance_object && m_other_line->value_exists() && m_distance_object->value_exists() &&
           m_angle_edge->value_exists() && m_distance_edge->value_exists();
}

void construct_l_a_d::do_construction() {
    SCReal d = c_distance_value(As<edge>(m_distance_edge.get()), m_edge_sign);
    SCReal phi = turned_angle(As<gangle>(m_angle_edge.get()), m_flip);
    if (!is_finite_value(d) || !is_finite_value(phi) || !line_like(m_other_line.get()) ||
        !circle_like(m_distance_object.get())) {
        make_outputs_non_existant();
        return;
    }
    store_line(line_al_dp(m_other_line->as_line(), phi, m_distance_object->as_point(), d));
}

// A line asked through a point that is not made (a contact no tangent has) keeps the angle it
// was asked at, through its own foot: the figure then misses the line that made no point, not the
// angle.
void construct_l_a_d::make_outputs_non_existant() {
    // The other line may itself be one held to its direction without a contact.
    if (missing_contact(m_distance_object.get()) && m_other_line && m_angle_edge && m_angle_edge->value_exists() &&
        line_like(m_other_line.get()) && finite_line(m_other_line->as_line())) {
        SCReal const phi = turned_angle(As<gangle>(m_angle_edge.get()), m_flip);
        if (is_finite_value(phi)) hold_line(line_al_dp(m_other_line->as_line(), phi, own_foot(), SCReal(0)));
    }
    line_construction::make_outputs_non_existant();
}

void construct_l_a_d::set_output_dof() { out()->set_dof_weight(0); }

// ---- construct_l_dir_d -----------------------------------------------------------------------------

construct_l_dir_d::construct_l_dir_d(gbasic_geomobj* output, gdirection* direction, edge* distance)
    : line_construction(output), m_direction_edge(direction), m_distance_edge(distance) {
    prepare_signs();
}

void construct_l_dir_d::prepare_signs() {
    auto* distance = As<edge>(m_distance_edge.get());
    m_distance_object = SCGObject(distance->other_vertex(out()));
    if (m_distance_object) m_distance_object->prepare_contents(distance);
    m_edge_sign = c_distance_sign(distance);
    auto* e = As<edge>(m_direction_edge.get());
    s_vector v = have_slope(e) ? direction_of(e) : vector_along_line_of(out());
    m_orientation_sign = orientation_sign_of(v, out()->as_line().normal);
}

bool construct_l_dir_d::significant_sign_change(int previous_edge_sign, int previous_orientation) {
    if (previous_orientation != m_orientation_sign) return true;
    return !is_point_line_incidence(As<edge>(m_distance_edge.get())) && previous_edge_sign != m_edge_sign;
}

void construct_l_dir_d::prepare_construction() {
    int edge_sign = m_edge_sign;
    int orientation = m_orientation_sign;
    prepare_signs();
    set_sign_changed(significant_sign_change(edge_sign, orientation));
}

bool construct_l_dir_d::inputs_exist() {
    return m_distance_object && m_distance_object->value_exists() && m_direction_edge->value_exists() &&
           m_distance_edge->value_exists();
}

void construct_l_dir_d::do_construction() {
    auto* direction = As<edge>(m_direction_edge.get());
    // A symbolic direction edge may refresh its slope here; the answer is not needed.
    if (auto* d = dynamic_cast<gdirection*>(direction)) d->HaveSlope();
    SCReal d = c_distance_value(As<edge>(m_distance_edge.get()), m_edge_sign);
    s_vector v = direction_of(direction);
    if (!is_finite_value(d) || !is_finite_vector(v) || !circle_like(m_distance_object.get())) {
        make_outputs_non_existant();
        return;
    }
    store_line(line_direction_dp(SCReal(m_orientation_sign) * v, m_distance_object->as_point(), d));
}

// The same for a line asked in a direction: it keeps the direction.
void construct_l_dir_d::make_outputs_non_existant() {
    if (missing_contact(m_distance_object.get()) && m_direction_edge && m_direction_edge->value_exists()) {
        s_vector const v = direction_of(As<edge>(m_direction_edge.get()));
        if (is_finite_vector(v)) hold_line(line_direction_dp(SCReal(m_orientation_sign) * v, own_foot(), SCReal(0)));
    }
    line_construction::make_outputs_non_existant();
}

void construct_l_dir_d::set_output_dof() { out()->set_dof_weight(0); }

// ---- construct_l_parallel_d ------------------------------------------------------------------------

construct_l_parallel_d::construct_l_parallel_d(gbasic_geomobj* output, edge* e) : line_construction(output), m_edge(e) {
    prepare_signs();
}

void construct_l_parallel_d::prepare_signs() {
    auto* e = As<edge>(m_edge.get());
    m_other_line = SCGObject(e->other_vertex(out()));
    if (!m_other_line) return;
    m_other_line->prepare_contents(e);
    s_line other = m_other_line->as_line();
    m_side = distance(seed_point_of(out()), other) > SCReal(0) ? 1 : -1;
    m_same_orientation = other.normal * out()->as_line().normal > SCReal(0);
}

bool construct_l_parallel_d::significant_sign_change(int previous_side, bool previous_same) {
    return previous_side != m_side || previous_same != m_same_orientation;
}

void construct_l_parallel_d::prepare_construction() {
    int side = m_side;
    bool same = m_same_orientation;
    prepare_signs();
    set_sign_changed(significant_sign_change(side, same));
}

bool construct_l_parallel_d::inputs_exist() {
    return m_other_line && m_other_line->value_exists() && m_edge->value_exists();
}

void construct_l_parallel_d::do_construction() {
    SCReal k = SCReal(m_side) * As<edge>(m_edge.get())->value();
    if (!is_finite_value(k) || !m_other_line) {
        make_outputs_non_existant();
        return;
    }
    s_line lo = m_other_line->as_line();
    s_line line(lo.normal.x, lo.normal.y, lo.c - k);
    store_line(m_same_orientation ? line : -line);
}

void construct_l_parallel_d::set_output_dof() { out()->set_dof_weight(0); }

// ---- construct_l_d_d -------------------------------------------------------------------------------

std::vector<gobject*> lines_of_same_constraints(gobject* line, edge* first, edge* second) {
    std::vector<gobject*> found;
    gobject* a = first ? first->other_vertex(line) : nullptr;
    gobject* b = second ? second->other_vertex(line) : nullptr;
    if (!a || !b || !a->adjacent_list()) return found;
    auto alike = [](edge* e, edge* model) {
        return e->type() == model->type() && (!model->is_scalar() || e->value() == model->value());
    };
    // The edge of the kind of model that joins object to other, if any.
    auto joined_by = [&](gobject* object, gobject* other, edge* model) {
        if (!object->adjacent_list()) return false;
        gob_list_iterator it(*object->adjacent_list());
        while (gobject* g = it.next()) {
            auto* e = dynamic_cast<edge*>(g);
            if (e && e != model && e->other_vertex(object) == other && alike(e, model)) return true;
        }
        return false;
    };
    gob_list_iterator it(*a->adjacent_list());
    while (gobject* g = it.next()) {
        auto* e = dynamic_cast<edge*>(g);
        if (!e || e == first || !alike(e, first)) continue;
        gobject* other = e->other_vertex(a);
        if (!line_like(other) || other == line || !other->exists()) continue;
        if (std::find(found.begin(), found.end(), other) != found.end()) continue;
        if (joined_by(other, b, second)) found.push_back(other);
    }
    return found;
}

bool lies_on_any(s_line const& given, std::vector<gobject*> const& others) {
    // The others are stored with unit normals; the line is read the same way, whatever the length
    // of the normal it was made with: a line through two points has one as long as their
    // distance, which in a small figure is far below 1, so that its product with another's normal
    // would never come near 1 and the line would never be found on it.
    s_line line = given;
    SCReal const length = line.normal.length();
    if (length > SCReal(0) && is_finite_value(length)) {
        line.normal = line.normal * length.inverse();
        line.c = line.c / length;
    }
    SCReal const tolerance = SCReal(1e-9) * (fabs(line.c) + SCReal(figure_unit()));
    return std::any_of(others.begin(), others.end(), [&](gobject* other) {
        s_line const o = other->as_line();
        SCReal const along = o.normal * line.normal;
        return fabs(along) > SCReal(1) - SCReal(1e-9) && fabs(along * o.c - line.c) < tolerance;
    });
}

construct_l_d_d::construct_l_d_d(gbasic_geomobj* output, edge* first, edge* second)
    : line_construction(output), m_first_edge(first), m_second_edge(second) {
    prepare_signs();
}

void construct_l_d_d::prepare_signs() {
    auto* first = As<edge>(m_first_edge.get());
    auto* second = As<edge>(m_second_edge.get());
    m_first_object = SCGObject(first->other_vertex(out()));
    m_second_object = SCGObject(second->other_vertex(out()));
    if (m_first_object) m_first_object->prepare_contents(first);
    if (m_second_object) m_second_object->prepare_contents(second);
    compute_sign();
    m_first_sign = c_distance_sign(first);
    m_second_sign = c_distance_sign(second);
}

void construct_l_d_d::compute_sign() {
    if (!m_first_object || !m_second_object) return;
    // Through a segment's own two ends the line runs from its first end to its second,
    // whatever way it ran before: what reads its direction (an angle, a bisector) then reads
    // the order of its ends, which the sketch does not choose.
    if (has_two_ends(out())) {
        auto* segment = As<gsegment>(out());
        gobject* first = segment->point1();
        gobject* second = segment->point2();
        if (m_first_object.get() == first && m_second_object.get() == second) {
            m_solution_sign = 1;
            return;
        }
        if (m_first_object.get() == second && m_second_object.get() == first) {
            m_solution_sign = -1;
            return;
        }
    }
    // Through two points on it a line runs from the point whose name comes first, compared as
    // text, to the other (from the one laid on it first when either is unnamed), so that its
    // written equation and what reads its direction follow the figure, not the sketch, and a
    // listing, which names the points but may reorder their incidences, builds it the same way.
    auto* first_edge = As<edge>(m_first_edge.get());
    auto* second_edge = As<edge>(m_second_edge.get());
    if (out()->type() == kTypeLine && is_point_line_incidence(first_edge) && is_point_line_incidence(second_edge)) {
        const CEString first_name = m_first_object->get_name().AsString();
        const CEString second_name = m_second_object->get_name().AsString();
        if (!first_name.empty() && !second_name.empty() && first_name != second_name) {
            m_solution_sign = first_name < second_name ? 1 : -1;
            return;
        }
        if (sorted_by_ce_type_gob_list* adjacent = out()->adjacent_list()) {
            gob_list_iterator it(*adjacent);
            while (gobject* g = it.next()) {
                if (g == first_edge || g == second_edge) {
                    m_solution_sign = g == first_edge ? 1 : -1;
                    return;
                }
            }
        }
    }
    s_line between = line_tp_tp(m_first_object->as_point(), m_second_object->as_point(), s_line());
    m_solution_sign = between.normal * out()->as_line().normal < SCReal(0) ? -1 : 1;
}

bool construct_l_d_d::significant_sign_change(int previous_first, int previous_second, int previous_solution) {
    if (!is_point_line_incidence(As<edge>(m_first_edge.get())) && previous_first != m_first_sign) return true;
    if (!is_point_line_incidence(As<edge>(m_second_edge.get())) && previous_second != m_second_sign) return true;
    return previous_solution != m_solution_sign;
}

void construct_l_d_d::prepare_construction() {
    int first = m_first_sign;
    int second = m_second_sign;
    int solution = m_solution_sign;
    prepare_signs();
    set_sign_changed(significant_sign_change(first, second, solution));
}

bool construct_l_d_d::inputs_exist() {
    return m_first_object && m_second_object && m_first_object->value_exists() && m_second_object->value_exists() &&
           m_first_edge->value_exists() && m_second_edge->value_exists();
}

int construct_l_d_d::find_constructed_line(s_line& line) {
    SCReal d1 = c_distance_value(As<edge>(m_first_edge.get()), m_first_sign);
    SCReal d2 = c_distance_value(As<edge>(m_second_edge.get()), m_second_sign);
    if (!is_finite_value(d1) || !is_finite_value(d2)) return 2;
    if (!circle_like(m_first_object.get()) || !circle_like(m_second_object.get())) return 1;
    int flag = 0;
    line = line_dp_dp(m_first_object->as_point(), d1, m_second_object->as_point(), d2, m_solution_sign, flag,
                      out()->as_line());
    return flag;
}

bool construct_l_d_d::is_constructible() {
    s_line scratch;
    return find_constructed_line(scratch) == 0;
}

void construct_l_d_d::do_construction() {
    s_line line;
    if (find_constructed_line(line) != 0) {
        // No tangent runs through a point inside the circle: the line is left through the point
        // in the direction it had, so that the figure misses the tangency and not the point.
        for (auto [e, object] : {std::pair{m_first_edge.get(), m_first_object.get()},
                                 std::pair{m_second_edge.get(), m_second_object.get()}}) {
            if (!object || object->type() != kTypePoint || !is_point_line_incidence(As<edge>(e))) continue;
            s_line const now = out()->as_line();
            s_point const p = object->as_point();
            if (!is_finite_value(now.normal.x) || !is_finite_value(now.normal.y) || !is_finite_value(p.x) ||
                !is_finite_value(p.y))
                break;
            out()->value().set_line(s_line(now.normal.x, now.normal.y, -(now.normal * p)));
            break;
        }
        make_outputs_non_existant();
        return;
    }
    store_line(line);
    // A line at the same distances from the same objects as another placed one takes a solution
    // that one has not: the second tangent from a point is the other tangent.
    const std::vector<gobject*> others =
        lines_of_same_constraints(out(), As<edge>(m_first_edge.get()), As<edge>(m_second_edge.get()));
    if (others.empty() || !lies_on_any(line, others)) return;
    const basic_geomobj held = out()->value();
    for (basic_geomobj const& value : other_solutions()) {
        out()->value() = value;
        const s_line other = out()->as_line();
        out()->value() = held;
        if (lies_on_any(other, others)) continue;
        store_line(other);
        prepare_signs();
        return;
    }
}

std::vector<basic_geomobj> construct_l_d_d::other_solutions() {
    std::vector<basic_geomobj> found;
    auto* first = As<edge>(m_first_edge.get());
    auto* second = As<edge>(m_second_edge.get());
    // Through two points the line is one.
    if (!inputs_exist() || !out()->exists() || !circle_like(m_first_object.get()) ||
        !circle_like(m_second_object.get()) || (is_point_line_incidence(first) && is_point_line_incidence(second)))
        return found;
    s_point const p1 = m_first_object->as_point(), p2 = m_second_object->as_point();
    s_line const here = out()->as_line();
    // The signs are read from the line as it stands, as the next run reads them: those held are
    // the last run's, perhaps of another figure.
    int const held_solution = m_solution_sign;
    compute_sign();
    int const solution_read = m_solution_sign;
    m_solution_sign = held_solution;
    // The side of a circle or point the line passes on, as a run reads it from the line; that of
    // an incidence or of a signed distance is not read, and only the side read is turned.
    auto side_is_read = [](edge* e) {
        return !is_point_line_incidence(e) && !(e->type() == kTypeDistance && As<gdistance>(e)->flag());
    };
    auto side_of = [](s_point const& centre, s_line const& line) {
        return distance(centre, line) < SCReal(0) ? 1 : -1;
    };
    int const first_read = c_distance_sign(first), second_read = c_distance_sign(second);
    s_line const between = line_tp_tp(p1, p2, s_line());
    SCReal const tolerance = SCReal(1e-9) * (fabs(here.c) + SCReal(figure_unit()));
    // The other tangent through the same point, or the other common tangents of two circles.
    std::vector<s_line> taken{here};
    for (int first_sign : {first_read, -first_read}) {
        if (first_sign != first_read && !side_is_read(first)) continue;
        for (int second_sign : {second_read, -second_read}) {
            if (second_sign != second_read && !side_is_read(second)) continue;
            for (int solution : {-solution_read, solution_read}) {
                SCReal const d1 = c_distance_value(first, first_sign), d2 = c_distance_value(second, second_sign);
                if (!is_finite_value(d1) || !is_finite_value(d2)) continue;
                int status = 0;
                s_line const line = line_dp_dp(p1, d1, p2, d2, solution, status, here);
                if (status != 0 || !finite_line(line)) continue;
                // Only a line the next run reads back as itself.
                if ((side_is_read(first) && side_of(p1, line) != first_sign) ||
                    (side_is_read(second) && side_of(p2, line) != second_sign) ||
                    ((between.normal * line.normal < SCReal(0) ? -1 : 1) != solution))
                    continue;
                // Either orientation is the same line.
                if (std::any_of(taken.begin(), taken.end(), [&](s_line const& t) {
                        SCReal const along = t.normal * line.normal;
                        return fabs(along) > SCReal(1) - SCReal(1e-9) && fabs(along * t.c - line.c) < tolerance;
                    }))
                    continue;
                taken.push_back(line);
                basic_geomobj value = out()->value();
                value.set_line(line);
                found.push_back(value);
            }
        }
    }
    return found;
}

void construct_l_d_d::set_output_dof() { out()->set_dof_weight(0); }

// ---- construct_l_equation --------------------------------------------------------------------------

construct_l_equation::construct_l_equation(gbasic_geomobj* output, gline_equation* equation)
    : line_construction(output), m_equation_edge(equation) {
    prepare_flipped();
}

void construct_l_equation::prepare_flipped() {
    s_line e = m_equation_edge->as_line();
    m_flipped = e.normal * out()->as_line().normal < SCReal(0);
}

void construct_l_equation::prepare_construction() {
    bool previous = m_flipped;
    prepare_flipped();
    set_sign_changed(previous != m_flipped);
}

void construct_l_equation::do_construction() {
    s_line e = m_equation_edge->as_line();
    store_line(m_flipped ? -e : e);
}

void construct_l_equation::set_output_dof() { out()->set_dof_weight(0); }
