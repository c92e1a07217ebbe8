#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Downcast.h"
#include "geometry/SegmentEnds.h"
#include "geometry/conobj.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/figure_unit.h"
#include "geometry/gbisector.h"
#include "geometry/vertex.h"

namespace {

bool circle_like(gobject const* g) { return g && (g->actual_type() == kTypeCircle || g->actual_type() == kTypePoint); }
bool line_like(gobject const* g) { return g && (g->actual_type() == kTypeLine || g->actual_type() == kTypeSegment); }

// A point has radius 0 whatever its unused slot holds.
SCReal radius_of(gobject const* g) { return g->actual_type() == kTypePoint ? SCReal(0) : g->radius(); }

// Whether an edge may be read either way where the way read from the sketch has no place: a
// tangency (either side of a line, either contact with a circle), or a distance from a circle
// (inside it or outside).
bool either_way(SCGObject const& e) {
    if (e->type() == kTypeTangency) return true;
    if (e->type() != kTypeDistance) return false;
    auto* distance = As<edge>(e.get());
    return distance->first()->actual_type() == kTypeCircle || distance->second()->actual_type() == kTypeCircle;
}
s_circle circle_of(gobject const* g) { return s_circle(g->as_point(), radius_of(g)); }

} // namespace

// ---- distance rules ------------------------------------------------------------------------

bool circles_are_exterior(s_circle c1, s_circle c2) {
    SCReal d = distance(c1.centre, c2.centre);
    return !(d < c1.radius) && !(d < c2.radius);
}

int c_distance_sign(edge* e) {
    if (e->type() == kTypeDistance && As<gdistance>(e)->flag()) return -1;
    gobject* f = e->first();
    gobject* s = e->second();
    if (circle_like(f) && circle_like(s)) return circles_are_exterior(circle_of(f), circle_of(s)) ? -1 : 1;
    if (circle_like(f) && line_like(s)) return distance(f->as_point(), s->as_line()) < SCReal(0) ? 1 : -1;
    if (line_like(f) && circle_like(s)) return distance(s->as_point(), f->as_line()) < SCReal(0) ? 1 : -1;
    if (line_like(f) && line_like(s)) return distance(s->as_line(), f->as_line()) < SCReal(0) ? 1 : -1;
    return -1;
}

int constraint_is_exterior(gobject* e, gobject* circle) {
    int t = circle->type();
    if (t != kTypeCircle && t != kTypeArc) return 0;
    if (e->type() == kTypeIncidence) {
        int other = As<edge>(e)->other_vertex(circle)->type();
        if (other == kTypeArc || other == kTypeCircle || other == kTypeLine || other == kTypeSegment ||
            other == kTypeVector)
            return 0;
    }
    return 1;
}

int radius_coefficient(edge* e, gobject* output, int sign, bool& inner_is_smaller) {
    gobject* x = e->other_vertex(output);
    if (!x || x->actual_type() != kTypeCircle) return constraint_is_exterior(e, output);
    if (constraint_is_exterior(e, x) == 0) return 0;
    if (sign <= 0) return 1;
    inner_is_smaller = radius_of(x) <= radius_of(output);
    return -1;
}

bool is_point_line_incidence(edge* e) { return e->type() == kTypeIncidence; }

bool direction_is_read(gobject const* object) {
    if (!has_two_ends(object) || !object->adjacent_list()) return false;
    gob_list_iterator it(*object->adjacent_list());
    while (gobject* e = it.next()) {
        if (e->type() == kTypeAngle) return true;
        if (e->type() != kTypeDependency) continue;
        auto* dependency = As<edge>(e);
        gobject* far = dependency->first() == object ? dependency->second() : dependency->first();
        if (far && far->type() == kTypeAngleBisector) return true;
    }
    return false;
}

namespace {

// The segment of an incidence that keeps its point between the segment's ends, with the ends
// in the order of its name; null for any other edge, or ends not placed.
gsegment* bounding_segment(edge* e, s_point& a, s_point& b) {
    auto* on = dynamic_cast<gincidence*>(e);
    if (!on || !on->between_ends() || !on->second() || on->second()->type() != kTypeSegment) return nullptr;
    auto* segment = As<gsegment>(on->second());
    gpoint* first = segment_named_first(segment);
    gpoint* second = segment_named_second(segment);
    if (!first || !second || !first->value_exists() || !second->value_exists()) return nullptr;
    a = first->as_point();
    b = second->as_point();
    return segment;
}

// The segment of an incidence of which end is a named end, and its other named end; null otherwise.
gsegment* segment_of_end(edge* e, gobject* end, gpoint*& other_end) {
    auto* on = dynamic_cast<gincidence*>(e);
    if (!on || !end) return nullptr;
    gobject* carrier = on->first() == end ? on->second() : on->second() == end ? on->first() : nullptr;
    if (!has_two_ends(carrier) || !carrier->adjacent_list()) return nullptr;
    auto* segment = As<gsegment>(carrier);
    gpoint* first = segment_named_first(segment);
    gpoint* second = segment_named_second(segment);
    other_end = end == first ? second : end == second ? first : nullptr;
    return other_end ? segment : nullptr;
}

} // namespace

bool against_segment_direction(edge* e, gobject* end, s_point const& p) {
    gpoint* anchor = nullptr;
    gsegment* carrier = segment_of_end(e, end, anchor);
    if (!carrier || !anchor->value_exists()) return false;
    gpoint* second = segment_named_second(carrier);
    gob_list_iterator it(*carrier->adjacent_list());
    while (gobject* g = it.next()) {
        auto* direction = dynamic_cast<gdirection*>(g);
        // A slope gives the line, not which way along it the segment runs.
        if (!direction || direction->first() != carrier || direction->HaveSlope()) continue;
        s_vector const along = direction->reverse() ? -direction->direction() : direction->direction();
        s_vector const offset = p - anchor->as_point();
        SCReal const ahead = along * offset;
        SCReal const slack = SCReal(1e-9) * sqrt(offset * offset);
        return end == second ? ahead < -slack : ahead > slack;
    }
    return false;
}

gobject* angle_read_before(edge* e, gobject* end) {
    gpoint* other_end = nullptr;
    gsegment* segment = segment_of_end(e, end, other_end);
    if (!segment || other_end->eliminated()) return nullptr;
    // The other side and its ends are placed before end too: its order is read as this run left it.
    auto placed_before = [&](gobject* side) {
        if (!side || side->eliminated()) return false;
        if (!has_two_ends(side)) return true;
        auto* ends = As<gsegment>(side);
        for (gpoint* p : {ends->point1(), ends->point2()})
            if (!p || (p != end && p->eliminated())) return false;
        return true;
    };
    gob_list_iterator it(*segment->adjacent_list());
    while (gobject* g = it.next())
        if (g->type() == kTypeAngle && !g->eliminated() && placed_before(As<edge>(g)->other_vertex(segment))) return g;
    return nullptr;
}

bool turns_angle_round(edge* e, gobject* end, gobject* angle, s_point const& p) {
    gpoint* other_end = nullptr;
    gsegment* segment = segment_of_end(e, end, other_end);
    if (!segment || !angle || !segment->value_exists() || !other_end->value_exists()) return false;
    auto* read = As<gangle>(angle);
    // A right angle is its own supplement, and so is a straight one (a parallel): either side
    // keeps it.
    if (fabs(cos(read->value())) < SCReal(1e-12) || fabs(sin(read->value())) < SCReal(1e-12)) return false;
    // +1 where a side runs along its line from the end it ran from when the angle was made,
    // -1 against it, 0 where undecided; a line, which has no ends, runs along itself.
    auto order = [&](gobject* side, gobject* placed, s_point const& at) {
        gpoint* from = read->first_end_when_made(side);
        if (!from) return 1;
        auto* ends = As<gsegment>(side);
        gpoint* to = ends->point1() == from ? ends->point2() : ends->point1();
        if (!to || !from->value_exists() || !to->value_exists()) return 0;
        s_point const a = from == placed ? at : from->as_point();
        s_point const b = to == placed ? at : to->as_point();
        s_line const line = side->as_line();
        s_vector const along(line.normal.y, -line.normal.x);
        s_vector const run = b - a;
        SCReal const ahead = along * run;
        SCReal const slack = SCReal(1e-9) * sqrt(run * run);
        return ahead > slack ? 1 : ahead < -slack ? -1 : 0;
    };
    gobject* side = read->other_vertex(segment);
    if (!side || !side->value_exists()) return false;
    // The end placed on the other end of its side, to the rounding of their numbers, leaves the
    // side no direction to keep the angle with: the rounding alone would turn it either way, and
    // a copy of the figure at another size the other way. Such a place keeps no angle.
    s_point const there = other_end->as_point();
    SCReal const rounding = SCReal(1e-12) * (p.infinitynorm() + there.infinitynorm() + SCReal(figure_unit()));
    if (!((p - there).infinitynorm() > rounding)) return true;
    // The run swaps each segment's ends to follow its line: the angle keeps its meaning where
    // both sides or neither run against their ends as made.
    const int own = order(segment, end, p);
    const int other = order(side, end, p);
    return own != 0 && other != 0 && own != other;
}

bool beyond_segment_ends(edge* e, s_point const& p) {
    s_point a, b;
    if (!bounding_segment(e, a, b)) return false;
    // The share along the segment is read in plain doubles: the number type takes a divisor under
    // its zero tolerance for none, and the squared length of a segment a millionth of the unit long
    // lies under it, so that a point far beyond the ends of such a segment read as between them.
    double const sx = b.x.AsDouble() - a.x.AsDouble(), sy = b.y.AsDouble() - a.y.AsDouble();
    double const length2 = sx * sx + sy * sy;
    if (!std::isfinite(length2) || !(length2 > 0.0)) return false;
    double const along = ((p.x.AsDouble() - a.x.AsDouble()) * sx + (p.y.AsDouble() - a.y.AsDouble()) * sy) / length2;
    double const slack = 1e-9;
    return along < -slack || along > 1.0 + slack;
}

s_point segment_share_point(edge* e) {
    s_point a, b;
    if (!bounding_segment(e, a, b)) return s_point();
    SCReal const share(As<gincidence>(e)->share());
    return a + share * (b - a);
}

SCReal distance_c_c_value(edge* e, gobject* first, gobject* second, int sign) {
    SCReal rf = radius_of(first);
    SCReal rs = radius_of(second);
    switch (e->type()) {
    case kTypeTangency: return sign > 0 ? fabs(rf - rs) : fabs(rf + rs);
    case kTypeDistance: {
        if (sign <= 0) return e->value() + fabs(rf + rs);
        // Inside a circle nothing lies farther from its circumference than its centre: a greater
        // distance has no place there, and its negative radius is no locus.
        const SCReal inside = fabs(rf - rs) - e->value();
        const SCReal tolerance = SCReal(1e-9) * (fabs(rf) + fabs(rs) + fabs(e->value()));
        if (inside < SCReal(0) - tolerance) return SCReal(nt_indeterminate);
        return inside < SCReal(0) ? SCReal(0) : inside;
    }
    case kTypeIncidence: return first->actual_type() == kTypeCircle ? rf : rs;
    default: return SCReal(0);
    }
}

SCReal distance_c_l_value(edge* e, gobject* circle, gobject*, int sign) {
    SCReal rc = radius_of(circle);
    switch (e->type()) {
    case kTypeTangency: return sign > 0 ? -rc : rc;
    case kTypeDistance: return sign > 0 ? -(e->value() + rc) : e->value() + rc;
    default: return e->value();
    }
}

SCReal c_distance_value(edge* e, int sign) {
    gobject* f = e->first();
    gobject* s = e->second();
    if (circle_like(f) && circle_like(s)) return distance_c_c_value(e, f, s, sign);
    if (circle_like(f) && line_like(s)) return distance_c_l_value(e, f, s, sign);
    if (line_like(f) && circle_like(s)) return distance_c_l_value(e, s, f, sign);
    if (line_like(f) && line_like(s)) return sign == 0 ? e->value() : -e->value();
    return SCReal(0);
}

SCReal adjust_for_exterior_distance(edge* e, gobject* other, SCReal, int sign) {
    SCReal v = e->value();
    if (constraint_is_exterior(e, other) == 1) v = sign >= 0 ? radius_of(other) - v : radius_of(other) + v;
    return v;
}

SCReal exterior_distance_c_l_value(edge* e, gobject*, gobject*, int) { return e->value(); }

SCReal c_exterior_distance_value(edge* e, gobject* output, gobject* other, int sign) {
    if (circle_like(other)) return adjust_for_exterior_distance(e, other, radius_of(output), sign);
    if (line_like(other)) return exterior_distance_c_l_value(e, output, other, sign);
    return SCReal(0);
}

// ---- construct_c_d_d ---------------------------------------------------------------------------

construct_c_d_d::construct_c_d_d(gbasic_geomobj* output, edge* first, edge* second, edge* third)
    : m_first_edge(first), m_second_edge(second), m_output(output) {
    if (third) m_third_edge = SCGObject(third);
    m_first_angle = SCGObject(angle_read_before(first, output));
    m_second_angle = SCGObject(angle_read_before(second, output));
    prepare_signs();
}

gbasic_geomobj* construct_c_d_d::out() const { return As<gbasic_geomobj>(m_output.get()); }

void construct_c_d_d::prepare_signs() {
    edge* first = As<edge>(m_first_edge.get());
    edge* second = As<edge>(m_second_edge.get());
    m_first_input = SCGObject(first->other_vertex(out()));
    m_second_input = SCGObject(second->other_vertex(out()));
    if (m_first_input) m_first_input->prepare_contents(first);
    if (m_second_input) m_second_input->prepare_contents(second);
    read_signs();
}

void construct_c_d_d::read_signs() {
    edge* first = As<edge>(m_first_edge.get());
    edge* second = As<edge>(m_second_edge.get());
    if (line_like(m_first_input.get())) m_first_line_read = m_first_input->as_line();
    if (line_like(m_second_input.get())) m_second_line_read = m_second_input->as_line();
    gobject* stand_in = m_third_edge ? As<edge>(m_third_edge.get())->other_vertex(out()) : nullptr;
    if (stand_in) {
        int before = m_branch_sign;
        m_sign_object = stand_in;
        m_branch_sign = 0;
        compute_sign();
        m_branch_sign = m_branch_sign == 0 ? before : -m_branch_sign;
    } else {
        m_sign_object = out();
        compute_sign();
    }
    m_sign_object = nullptr;
    m_first_sign = c_distance_sign(first);
    m_second_sign = c_distance_sign(second);
}

void construct_c_d_d::compute_sign() {
    gobject* a = m_first_input.get();
    gobject* b = m_second_input.get();
    if (!a || !b) return;
    int sign = 1;
    if (circle_like(a) && circle_like(b)) sign = c_dc_dc_sign();
    else if (circle_like(a)) sign = c_dc_dl_sign(a, b);
    else if (circle_like(b)) sign = -c_dc_dl_sign(b, a);
    m_branch_read = true;
    if (sign != 0) m_branch_sign = sign;
}

int construct_c_d_d::c_dc_dc_sign() {
    gobject* o = m_sign_object ? m_sign_object : out();
    s_point pa = m_first_input->as_point();
    s_point pb = m_second_input->as_point();
    if ((pa - pb).infinitynorm() < SCReal(1e-8 * figure_unit())) return 0;
    s_line l = line_tp_tp(pa, pb, s_line());
    SCReal const side = distance(o->as_point(), l);
    // On the line of the centres both meetings coincide (the loci touch): the place tells no
    // branch, and the one read before is kept; a first reading takes one.
    if (fabs(side) < SCReal(1e-8 * figure_unit())) return m_branch_read ? 0 : -1;
    return side < SCReal(0) ? 1 : -1;
}

int construct_c_d_d::c_dc_dl_sign(gobject* circle, gobject* line) {
    gobject* o = m_sign_object ? m_sign_object : out();
    s_point pp = circle->as_point();
    s_line m = line->as_line();
    s_point foot = projectpointonline(o->as_point(), m);
    if ((pp - foot).infinitynorm() < SCReal(1e-8 * figure_unit())) return 0;
    s_line n = line_tp_tp(pp, foot, s_line());
    SCReal const side = n.normal * m.normal;
    // On the perpendicular from the centre to the line both meetings coincide, as above.
    if (fabs(side) < SCReal(1e-8)) return m_branch_read ? 0 : 1;
    return side < SCReal(0) ? -1 : 1;
}

bool construct_c_d_d::significant_sign_change(int first_sign, int second_sign, int branch_sign) {
    if (!is_point_line_incidence(As<edge>(m_first_edge.get())) && m_first_sign != first_sign) return true;
    if (!is_point_line_incidence(As<edge>(m_second_edge.get())) && m_second_sign != second_sign) return true;
    return m_branch_sign != branch_sign;
}

void construct_c_d_d::prepare_construction() {
    int first = m_first_sign, second = m_second_sign, branch = m_branch_sign;
    prepare_signs();
    set_sign_changed(significant_sign_change(first, second, branch));
}

void construct_c_d_d::signs_for_current_lines(int& first_sign, int& second_sign, int& branch) const {
    auto turned = [](gobject* input, s_line const& read) {
        if (!line_like(input)) return false;
        s_line const now = input->as_line();
        SCReal const tolerance = SCReal(1e-9) * (fabs(read.c) + SCReal(figure_unit()));
        return (now.normal + read.normal).infinitynorm() < SCReal(1e-9) && fabs(now.c + read.c) < tolerance;
    };
    // A signed distance from a line is read against the line's orientation by its meaning.
    auto side_follows = [](SCGObject const& e) {
        return !(e->type() == kTypeDistance && As<gdistance>(e.get())->flag());
    };
    bool const first = turned(m_first_input.get(), m_first_line_read);
    bool const second = turned(m_second_input.get(), m_second_line_read);
    if (first && side_follows(m_first_edge)) first_sign = -first_sign;
    if (second && side_follows(m_second_edge)) second_sign = -second_sign;
    if (first != second) branch = -branch;
}

int construct_c_d_d::solve_point(int first_sign, int second_sign, int branch, s_point& p) {
    signs_for_current_lines(first_sign, second_sign, branch);
    SCReal d1 = c_distance_value(As<edge>(m_first_edge.get()), first_sign);
    SCReal d2 = c_distance_value(As<edge>(m_second_edge.get()), second_sign);
    if (!is_finite_value(d1) || !is_finite_value(d2)) return 2;
    gobject* a = m_first_input.get();
    gobject* b = m_second_input.get();
    s_point po = out()->as_point();
    int status = 0;
    if (circle_like(a) && circle_like(b)) p = point_dp_dp(a->as_point(), d1, b->as_point(), d2, -branch, status, po);
    else if (circle_like(a)) p = point_dp_dl(a->as_point(), d1, b->as_line(), d2, -branch, status);
    else if (circle_like(b)) p = point_dp_dl(b->as_point(), d2, a->as_line(), d1, branch, status);
    else p = point_dl_dl(a->as_line(), d1, b->as_line(), d2, status, po);
    if (status == 0 && (!is_finite_value(p.x) || !is_finite_value(p.y))) status = 2;
    return status;
}

bool construct_c_d_d::lies_on_a_circle_it_touches(s_point const& p) {
    if (out()->actual_type() != kTypeCircle) return false;
    SCReal const r = out()->radius();
    for (SCGObject const* e : {&m_first_edge, &m_second_edge}) {
        gobject* x = As<edge>(e->get())->other_vertex(out());
        if ((*e)->type() != kTypeTangency || !x || x->actual_type() != kTypeCircle) continue;
        SCReal const tolerance = SCReal(1e-9) * (fabs(r) + fabs(x->radius()) + SCReal(figure_unit()));
        if (distance(p, x->as_point()) < tolerance && fabs(r - x->radius()) < tolerance) return true;
    }
    return false;
}

int construct_c_d_d::find_constructed_point(s_point& p) {
    bool unused = false;
    return find_constructed_point(p, unused);
}

int construct_c_d_d::find_constructed_point(s_point& p, bool& reread) {
    reread = false;
    int const status = solve_point(m_first_sign, m_second_sign, m_branch_sign, p);
    if (status == 0 && !lies_on_a_circle_it_touches(p)) {
        // A point kept between a segment's ends, or an end of a segment given a direction, takes
        // the other meeting where only that one is on its side: the branch read from the sketch
        // may lie beyond an end, or behind the other end.
        if (!off_its_segments(p)) return 0;
        s_point other;
        if (solve_point(m_first_sign, m_second_sign, -m_branch_sign, other) != 0 || lies_on_a_circle_it_touches(other))
            return 0;
        // Where both are off, the end of a segment given a direction still takes the meeting on
        // the side the direction names: the other meeting can never meet the direction, while an
        // angle read the other way round is met by the other solutions of the angle's other side.
        if (off_its_segments(other) && !(against_direction(p) && !against_direction(other))) return 0;
        p = other;
        reread = true;
        return 0;
    }
    // A circle read as touching an equal circle from inside would lie on it, which is no
    // tangency: the other readings are tried and the centre nearest the start is taken.
    // A tangency read from where the circle started may have no centre at all (inside
    // both circles it touches): it is then read the other way, the only way it can hold.
    // So may a distance from a circle, read as inside it where the point can only lie outside.
    bool const unsolved = status != 0;
    bool const first_either = !unsolved || either_way(m_first_edge);
    bool const second_either = !unsolved || either_way(m_second_edge);
    if (unsolved && !first_either && !second_either) return status;
    s_point const start = out()->as_point();
    bool found = false, best_against = false;
    SCReal best;
    for (int first : {m_first_sign, -m_first_sign}) {
        if (first != m_first_sign && !first_either) continue;
        for (int second : {m_second_sign, -m_second_sign}) {
            if (second != m_second_sign && !second_either) continue;
            for (int branch : {m_branch_sign, -m_branch_sign}) {
                s_point candidate;
                if (solve_point(first, second, branch, candidate) != 0 || lies_on_a_circle_it_touches(candidate))
                    continue;
                // One on the side a segment's direction names before any behind it.
                bool const against = against_direction(candidate);
                SCReal const apart = distance(candidate, start);
                if (found && (against != best_against ? against : !(apart < best))) continue;
                found = true;
                best = apart;
                best_against = against;
                p = candidate;
            }
        }
    }
    reread = found;
    return unsolved && !found ? status : 0;
}

bool construct_c_d_d::against_direction(s_point const& p) const {
    gobject* end = m_output.get();
    return against_segment_direction(As<edge>(m_first_edge.get()), end, p) ||
           against_segment_direction(As<edge>(m_second_edge.get()), end, p);
}

bool construct_c_d_d::off_its_segments(s_point const& p) const {
    edge* first = As<edge>(m_first_edge.get());
    edge* second = As<edge>(m_second_edge.get());
    gobject* end = m_output.get();
    return beyond_segment_ends(first, p) || beyond_segment_ends(second, p) ||
           against_segment_direction(first, end, p) || against_segment_direction(second, end, p) ||
           turns_angle_round(first, end, m_first_angle.get(), p) ||
           turns_angle_round(second, end, m_second_angle.get(), p);
}

bool construct_c_d_d::move_to_other_branch() {
    // A branch read from another object follows that object, not the output.
    if (m_third_edge || !inputs_exist() || !out()->exists()) return false;
    s_point p;
    if (solve_point(m_first_sign, m_second_sign, -m_branch_sign, p) != 0 || lies_on_a_circle_it_touches(p))
        return false;
    s_point const here = out()->as_point();
    SCReal const tolerance = SCReal(1e-9) * (fabs(here.x) + fabs(here.y) + SCReal(figure_unit()));
    if (distance(p, here) < tolerance) return false;
    gbasic_geomobj* o = out();
    o->previous_value() = o->value();
    o->value().set_center(p);
    return true;
}

std::vector<basic_geomobj> construct_c_d_d::other_solutions() {
    std::vector<basic_geomobj> found;
    if (m_third_edge || !inputs_exist() || !out()->exists()) return found;
    // The signs are read from the figure as it stands, as the next run reads them: those held
    // are the last run's, perhaps of another figure (the search of other solutions puts the
    // figure back between its tries), and would give the solutions in another order.
    const int held_first = m_first_sign, held_second = m_second_sign, held_branch = m_branch_sign;
    const s_line held_first_line = m_first_line_read, held_second_line = m_second_line_read;
    read_signs();
    std::vector<s_point> taken{out()->as_point()};
    for (int first : {m_first_sign, -m_first_sign}) {
        for (int second : {m_second_sign, -m_second_sign}) {
            for (int branch : {m_branch_sign, -m_branch_sign}) {
                s_point p;
                if (solve_point(first, second, branch, p) != 0 || lies_on_a_circle_it_touches(p)) continue;
                // Behind the other end of a segment given a direction, a place meets no direction.
                if (against_direction(p)) continue;
                // An edge whose sign does not change its locus (an incidence) gives the same place again.
                SCReal const tolerance = SCReal(1e-9) * (fabs(p.x) + fabs(p.y) + SCReal(figure_unit()));
                if (std::any_of(taken.begin(), taken.end(),
                                [&](s_point const& q) { return distance(p, q) < tolerance; }))
                    continue;
                taken.push_back(p);
                basic_geomobj value = out()->value();
                value.set_center(p);
                found.push_back(value);
            }
        }
    }
    m_first_sign = held_first;
    m_second_sign = held_second;
    m_branch_sign = held_branch;
    m_first_line_read = held_first_line;
    m_second_line_read = held_second_line;
    return found;
}

double construct_c_d_d::loci_gap(double& scale) {
    scale = 0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (!inputs_exist()) return nan;
    const double d1 = fabs(c_distance_value(As<edge>(m_first_edge.get()), m_first_sign)).AsDouble();
    const double d2 = fabs(c_distance_value(As<edge>(m_second_edge.get()), m_second_sign)).AsDouble();
    gobject* a = m_first_input.get();
    gobject* b = m_second_input.get();
    double gap = nan;
    if (circle_like(a) && circle_like(b)) {
        const double apart = distance(a->as_point(), b->as_point()).AsDouble();
        gap = std::max(apart - (d1 + d2), std::fabs(d1 - d2) - apart);
        scale = std::min(d1, d2);
    } else if (circle_like(a) || circle_like(b)) {
        // The circle about the point, and the line at the signed offset from the other.
        const bool first = circle_like(a);
        gobject* centre = first ? a : b;
        gobject* line = first ? b : a;
        const double radius = first ? d1 : d2;
        const double offset = c_distance_value(As<edge>((first ? m_second_edge : m_first_edge).get()),
                                               first ? m_second_sign : m_first_sign)
                                  .AsDouble();
        gap = std::fabs(distance(centre->as_point(), line->as_line()).AsDouble() - offset) - radius;
        scale = radius;
    }
    return std::isfinite(gap) && std::isfinite(scale) ? gap : nan;
}

bool construct_c_d_d::output_follows_inputs() {
    // A point found at once: its previous place is read for the branch sign alone, but for two
    // centres at one place (the point is then put towards where it stood) or two lines (the
    // nearest of their crossings), and for a point found only by trying the other readings.
    if (out()->actual_type() != kTypePoint || !output_exists() || !inputs_exist()) return false;
    gobject* a = m_first_input.get();
    gobject* b = m_second_input.get();
    if (circle_like(a) && circle_like(b))
        return !(fabs(distance(a->as_point(), b->as_point())) < SCReal(1e-12 * figure_unit()));
    if (!circle_like(a) && !circle_like(b)) return false;
    s_point p;
    return solve_point(m_first_sign, m_second_sign, m_branch_sign, p) == 0 && p == out()->as_point();
}

bool construct_c_d_d::inputs_exist() {
    return m_first_input && m_second_input && m_first_input->value_exists() && m_second_input->value_exists() &&
           m_first_edge->value_exists() && m_second_edge->value_exists();
}

void construct_c_d_d::make_outputs_non_existant() {
    out()->set_exists_bits(false);
    record_output_exists(false);
}

void construct_c_d_d::do_construction() {
    s_point p(SCReal(0), SCReal(0));
    bool reread = false;
    if (find_constructed_point(p, reread) != 0) {
        make_outputs_non_existant();
        return;
    }
    gbasic_geomobj* o = out();
    record_output_exists(true);
    o->previous_value() = o->value();
    o->value().set_center(p);
    o->set_exists_bits(true);
    auto* circle = dynamic_cast<gcirc*>(o);
    if (o->actual_type() == kTypeCircle && circle &&
        circle->is_incident_and_tangent_to_same_circle(As<edge>(m_first_edge.get()), As<edge>(m_second_edge.get()))) {
        o->previous_value() = o->value();
        o->value().set_slot(3, SCReal(2) * radius_of(m_first_input.get()));
    }
    // The signs of the circle found, so that the next solve continues it.
    if (reread) prepare_signs();
}

bool construct_c_d_d::is_constructible() {
    if (!inputs_exist()) return false;
    s_point scratch;
    return find_constructed_point(scratch) == 0;
}

void construct_c_d_d::set_output_dof() { out()->set_dof_weight(0); }

bool construct_c_d_d::have_other_point_on_circle(gobject* circle, gobject* other, gobject** found) {
    if (!other || !other->adjacent_list()) return false;
    gob_list_iterator it(*other->adjacent_list());
    while (gobject* g = it.next()) {
        gobject* far = As<edge>(g)->other_vertex(other);
        if (!far) continue;
        gobject* hit = nullptr;
        if (g->type() == kTypeIncidence) {
            if (far != out() && far->is_incident_to(circle) && far->state_bit(gobject::kBitConstructed)) hit = far;
        } else if (g->type() == kTypeDependency && far->type() == kTypeAngleBisector) {
            // The bisector's vertex is the angle's common point.
            hit = As<gangle_bisector>(far)->common_point();
        }
        if (!hit) continue;
        if (found) *found = hit;
        return true;
    }
    return false;
}

// ---- with a radius edge -------------------------------------------------------------------------

construct_c_d_d_radius::construct_c_d_d_radius(gbasic_geomobj* output, edge* first, edge* second, edge* radius)
    : construct_c_d_d(output, first, second, nullptr), m_radius_edge(radius) {}

bool construct_c_d_d_radius::inputs_exist() { return m_radius_edge->value_exists() || construct_c_d_d::inputs_exist(); }

void construct_c_d_d_radius::do_construction() {
    SCReal r = m_radius_edge->as_scalar();
    if (!is_finite_value(r)) {
        make_outputs_non_existant();
        return;
    }
    out()->previous_value() = out()->value();
    out()->value().set_slot(3, r);
    construct_c_d_d::do_construction();
}

bool construct_c_d_d_radius::is_constructible() {
    if (!inputs_exist()) return false;
    gbasic_geomobj* o = out();
    SCReal saved = o->value().slot(3);
    o->previous_value() = o->value();
    o->value().set_slot(3, m_radius_edge->as_scalar());
    bool answer = construct_c_d_d::is_constructible();
    o->previous_value() = o->value();
    o->value().set_slot(3, saved);
    return answer;
}

void construct_c_d_d_radius::set_output_dof() { out()->set_dof_weight(0); }

// ---- with a free radius -------------------------------------------------------------------------

construct_c_d_d_free_radius::construct_c_d_d_free_radius(gbasic_geomobj* output, edge* first, edge* second)
    : construct_c_d_d(output, first, second, nullptr) {}

std::vector<basic_geomobj> construct_c_d_d_free_radius::other_solutions() { return construct_c_d_d::other_solutions(); }

void construct_c_d_d_free_radius::prepare_construction() {
    construct_c_d_d::prepare_construction();
    m_free_radius = out()->as_circle().radius;
    if (m_next_branch != 0) {
        if (m_next_branch != m_branch_sign) set_sign_changed(true);
        m_branch_sign = m_next_branch;
        m_next_branch = 0;
    }
}

void construct_c_d_d_free_radius::adjust_radius_dc_dc(SCReal d, SCReal& d1, SCReal& d2, SCReal& r, int k1, int k2) {
    SCReal delta(0);
    int s = 0;
    if (d > d1 + d2) {
        s = k1 + k2;
        if (s != 0) delta = (d - d1 - d2) * SCReal(s).inverse();
    } else if (d1 > d + d2) {
        s = k1 - k2;
        if (s != 0) delta = (d - d1 + d2) * SCReal(s).inverse();
    } else if (d2 > d + d1) {
        s = k2 - k1;
        if (s != 0) delta = (d + d1 - d2) * SCReal(s).inverse();
    }
    // Each distance moves by its coefficient times the change of the radius.
    d1 = d1 + SCReal(k1) * delta;
    d2 = d2 + SCReal(k2) * delta;
    r = r + delta;
}

void construct_c_d_d_free_radius::adjust_radius_dc_dl(SCReal d, SCReal& dp, SCReal& dl, SCReal& r, int kp, int kl) {
    SCReal delta(0);
    if (d > dp + dl) {
        int s = kp + kl;
        if (s != 0) delta = (d - dp - dl) * SCReal(s).inverse();
    } else if (dl > d + dp) {
        int s = kl - kp;
        if (s != 0) delta = (d - dl + dp) * SCReal(s).inverse();
    }
    dp = dp + SCReal(kp) * delta;
    dl = dl + SCReal(kl) * delta;
    r = r + delta;
}

int construct_c_d_d_free_radius::find_constructed_point(s_point& p, SCReal& r) {
    bool unused = false;
    return find_constructed_point(p, r, unused);
}

int construct_c_d_d_free_radius::find_constructed_point(s_point& p, SCReal& r, bool& reread) {
    reread = false;
    int const status = solve_free(m_first_sign, m_second_sign, m_branch_sign, p, r);
    if (status == 0) return 0;
    // A tangency read from where the circle started may have no circle of any radius (the
    // line's other side, the other contact, moving away as the radius grows): the other
    // readings are tried, and the centre nearest the start is taken.
    bool const first_either = either_way(m_first_edge), second_either = either_way(m_second_edge);
    if (!first_either && !second_either) return status;
    s_point const start = out()->as_point();
    bool found = false;
    SCReal best;
    for (int first : {m_first_sign, -m_first_sign}) {
        if (first != m_first_sign && !first_either) continue;
        for (int second : {m_second_sign, -m_second_sign}) {
            if (second != m_second_sign && !second_either) continue;
            for (int branch : {m_branch_sign, -m_branch_sign}) {
                s_point candidate;
                SCReal radius;
                if (solve_free(first, second, branch, candidate, radius) != 0) continue;
                SCReal const apart = distance(candidate, start);
                if (found && !(apart < best)) continue;
                found = true;
                best = apart;
                p = candidate;
                r = radius;
            }
        }
    }
    reread = found;
    return found ? 0 : status;
}

int construct_c_d_d_free_radius::solve_free(int first_sign, int second_sign, int branch, s_point& p, SCReal& r) {
    edge* first = As<edge>(m_first_edge.get());
    edge* second = As<edge>(m_second_edge.get());
    SCReal d1 = c_distance_value(first, first_sign);
    SCReal d2 = c_distance_value(second, second_sign);
    bool unused = false;
    int k1 = radius_coefficient(first, out(), first_sign, unused);
    int k2 = radius_coefficient(second, out(), second_sign, unused);
    r = m_free_radius;
    if (!is_finite_value(d1) || !is_finite_value(d2)) return 2;
    gobject* a = m_first_input.get();
    gobject* b = m_second_input.get();
    s_point po = out()->as_point();
    // A contact from inside is read with the output the smaller circle, its centre's distance from
    // the other's the difference of the radii, falling as the radius grows. Where the output is
    // the larger and the loci do not meet, that distance is read so too, so that the radius is
    // changed to where the output lies inside.
    auto inside = [this, &r](edge* e, SCReal& d, int k) {
        gobject* x = e->other_vertex(out());
        if (k != -1 || !x || x->actual_type() != kTypeCircle) return;
        SCReal const excess = r - radius_of(x);
        if (!(excess > SCReal(0))) return;
        d = e->type() == kTypeDistance ? SCReal(0) - excess - e->value() : SCReal(0) - excess;
    };
    int status = 0;
    if (circle_like(a) && circle_like(b)) {
        SCReal const d = distance(a->as_point(), b->as_point());
        if (d > d1 + d2 || d1 > d + d2 || d2 > d + d1) {
            inside(first, d1, k1);
            inside(second, d2, k2);
        }
        adjust_radius_dc_dc(d, d1, d2, r, k1, k2);
        p = point_dp_dp(a->as_point(), d1, b->as_point(), d2, -branch, status, po);
    } else if (circle_like(a)) {
        SCReal const d = distance(a->as_point(), b->as_line());
        if (d > d1 + d2 || d2 > d + d1) inside(first, d1, k1);
        adjust_radius_dc_dl(d, d1, d2, r, k1, -k2 * second_sign);
        p = point_dp_dl(a->as_point(), d1, b->as_line(), d2, -branch, status);
    } else if (circle_like(b)) {
        SCReal const d = distance(b->as_point(), a->as_line());
        if (d > d2 + d1 || d1 > d + d2) inside(second, d2, k2);
        adjust_radius_dc_dl(d, d2, d1, r, k2, -k1 * first_sign);
        p = point_dp_dl(b->as_point(), d2, a->as_line(), d1, branch, status);
    } else {
        p = point_dl_dl(a->as_line(), d1, b->as_line(), d2, status, po);
    }
    if (status == 0 && (!is_finite_value(p.x) || !is_finite_value(p.y) || !is_finite_value(r))) status = 2;
    return status;
}

void construct_c_d_d_free_radius::do_construction() {
    gbasic_geomobj* o = out();
    o->previous_value() = o->value();
    o->value().set_slot(3, m_free_radius);
    s_point p(SCReal(0), SCReal(0));
    SCReal r = m_free_radius;
    m_radius_adjusted = false;
    bool reread = false;
    if (find_constructed_point(p, r, reread) != 0) {
        make_outputs_non_existant();
        return;
    }
    m_radius_adjusted = r != m_free_radius;
    record_output_exists(true);
    o->previous_value() = o->value();
    o->value().set_center(p);
    o->set_exists_bits(true);
    o->previous_value() = o->value();
    o->value().set_slot(3, r);
    // The signs of the circle found, so that the next solve continues it.
    if (reread) prepare_signs();
}

bool construct_c_d_d_free_radius::is_constructible() {
    if (!inputs_exist()) return false;
    out()->previous_value() = out()->value();
    out()->value().set_slot(3, m_free_radius);
    s_point scratch;
    SCReal r;
    return find_constructed_point(scratch, r) == 0;
}

void construct_c_d_d_free_radius::set_output_dof() { out()->set_dof_weight(1); }
