/*
 * Handles congruence among any number of segments or angles: a class vertex holds the common
 * value, and one member vertex per segment or angle links it to two end points or lines. As edges
 * are eliminated, the class watches for its last few members sharing an object and then trades
 * equal measures for bisector lines through that object. Members turn the remaining edges into
 * construction steps. During the run the class measures a member already constructed, and
 * prepare_contents passes that measure, or a bisector, to the edge in hand. Flags, modes and the
 * known state last for one run and are cleared by reset_for_constraint_solution.
 */
#include <cmath>
#include <numbers>

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/conobjCongruence.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcongruence.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The line x = 0, normal (1, 0): the member's value when no bisection partner exists.
s_line y_axis() { return s_line(SCReal(1), SCReal(0), SCReal(0)); }

// Edges are marked with the vertex, but the vertices at their far ends are not.
void mark_with_edges(gobject* g) {
    g->set_state_bit(gobject::kBitMarkedForDeletion, true);
    if (!g->adjacent_list()) return;
    gob_list_iterator it(*g->adjacent_list());
    while (gobject* e = it.next()) e->set_state_bit(gobject::kBitMarkedForDeletion, true);
}

// The index starts at 0, so index 1 needs two matching edges; with fewer the result is null. Which
// edge comes out depends on adjacency order.
edge* nth_edge(gobject* g, int index, bool uneliminated_only) {
    if (!g->adjacent_list()) return nullptr;
    gob_list_iterator it(*g->adjacent_list());
    gobject* e = nullptr;
    for (int i = 0; i <= index; ++i)
        if (!(e = uneliminated_only ? it.unelim_next() : it.next())) return nullptr;
    return As<edge>(e);
}

// The far ends of the live edges, in adjacency order.
template <class F>
void for_each_far_end(gobject* g, F f) {
    if (!g->adjacent_list()) return;
    gob_list_iterator it(*g->adjacent_list());
    while (gobject* e = it.next())
        if (gobject* far = As<edge>(e)->other_vertex(g)) f(far);
}

bool has_end(gsegment* segment, gobject* p) { return segment->point1() == p || segment->point2() == p; }

gpoint* other_end(gsegment* segment, gobject* p) {
    if (segment->point1() == p) return segment->point2();
    if (segment->point2() == p) return segment->point1();
    return nullptr;
}

bool same_pair(gobject* a, gobject* b, gobject* x, gobject* y) { return (a == x && b == y) || (a == y && b == x); }

bool constructed(gobject* g) { return g->state_bit(gobject::kBitConstructed); }

} // namespace

// ---- the class vertex ----------------------------------------------------------------------------------------

void gcongruence_class::on_mark_constraints_for_deletion() { mark_with_edges(this); }

gobject* gcongruence_class::copy_to_list(gob_list* list) {
    if (!list) return nullptr;
    // Every pass makes a new class: members are not copied with it.
    SCGObject copy = create_same_type();
    copy->set_state(state());
    list->add(copy.get());
    // Unlike the members' copy_to_list, this one does not look at the index pointer first but
    // overwrites it, so it refers to the newest copy.
    set_index_pointer(copy.get());
    return copy.get();
}

// An edge to a member weighs two in the degree, so 2 means one member left and 0 means none. With
// more members the class has to wait. As make can yield a null step, a true result alone does not
// promise one.
bool gcongruence_class::match_construction(construction*& step, bool make) {
    switch (graph_degree()) {
    case 0:
        if (make) step = new early_resolution_null_construction(this);
        return true;
    case 2:
        if (make) step = create_construction();
        return true;
    default: return false;
    }
}

// Losing an edge may bring the class down to the two or three members that perhaps_modify_graph
// looks for, so it is tried after each loss.
void gcongruence_class::on_eliminated_adjacent_edge(gobject*, constraint_engine* engine, int build) {
    perhaps_modify_graph(engine, build);
}

// Clearing m_known forces a new measurement in the next run. The paired members are not cleared
// here, but mode 0 makes the bisection lookups ignore them.
void gcongruence_class::reset_for_constraint_solution() {
    gobject::reset_for_constraint_solution();
    m_known = false;
    m_mode = 0;
}

int gcongruence_class::member_count() { return adjacent_list() ? adjacent_list()->count_live() : 0; }

// On false, out keeps whatever it held.
bool gcongruence_class::get_member(int index, SCGObject& out) {
    edge* e = nth_edge(this, index, false);
    if (!e) return false;
    out = SCGObject(e->other_vertex(this));
    return true;
}

// Two members need degree 4, three need degree 6. If an edge is missing after the degree test, out
// may already be partly filled, so it must not be used on false.
bool gcongruence_class::pair_members(gobject** out, int count) {
    if (graph_degree() != 2 * count) return false;
    for (int i = 0; i < count; ++i) {
        edge* e = nth_edge(this, i, false);
        if (!e) return false;
        out[i] = e->other_vertex(this);
    }
    return true;
}

// ---- segment classes --------------------------------------------------------------------------------------

construction* gcongruenceN::create_construction() {
    edge* e = nth_edge(this, 0, true);
    if (!e || e->ce_type() != kCeDependency) return nullptr;
    gobject* member = e->other_vertex(this);
    if (!member || member->type() != kTypeCongruenceSegment) return nullptr;
    return new construct_congruenceN_seg(As<gcongruencesegment>(member), this);
}

// Later matches replace earlier ones, so the last member in adjacency order with both ends
// constructed is measured. If there is none, the length and the known flag stay as they were.
void gcongruenceN::compute_distance() {
    gcongruencesegment* last = nullptr;
    for_each_far_end(this, [&](gobject* m) {
        if (m->type() != kTypeCongruenceSegment) return;
        gsegment* s = As<gcongruencesegment>(m)->segment();
        if (s && constructed(s->point1()) && constructed(s->point2())) last = As<gcongruencesegment>(m);
    });
    if (last) compute_distance(last->segment()->point1(), last->segment()->point2());
}

void gcongruenceN::compute_distance(gpoint* p, gpoint* q) {
    m_length = distance(p->as_point(), q->as_point());
    set_known(true);
}

// Two members S-A and S-B say that S is equally far from A and B, which is a line for S to lie on.
// The first member takes over that line and the second gives up its edge to S, so S has one
// constraint fewer. Nothing is eliminated unless the members are intact and share an end; true
// means the plan was changed.
bool gcongruenceN::perhaps_modify_graph(constraint_engine* engine, int build) {
    gobject* members[3] = {nullptr, nullptr, nullptr};
    auto segment_member = [](gobject* g) {
        return g && g->type() == kTypeCongruenceSegment ? As<gcongruencesegment>(g) : nullptr;
    };
    if (pair_members(members, 2)) {
        m_paired[0] = segment_member(members[0]);
        m_paired[1] = segment_member(members[1]);
        // An intact member has degree 4: one for each end and two for the class. A lower degree
        // means that part of it is already planned.
        if (m_paired[0] && m_paired[1] && m_paired[0]->graph_degree() == 4 && m_paired[1]->graph_degree() == 4)
            if (gpoint* s = m_paired[0]->segment()->shared_point(m_paired[1]->segment())) {
                m_paired[0]->represent_bisection_line(s);
                m_paired[1]->eliminate_distance_to(s, engine, build);
                m_mode = 1;
                m_paired[2] = nullptr;
                return true;
            }
        return false;
    }
    if (!pair_members(members, 3)) return false;
    for (int i = 0; i < 3; ++i) m_paired[i] = segment_member(members[i]);
    for (gcongruencesegment* m : m_paired)
        if (!m || m->graph_degree() != 4) return false;
    // All three segments must meet in the same point; sharing ends in a chain or a triangle is not
    // enough.
    gpoint* s = m_paired[0]->segment()->shared_point(m_paired[1]->segment());
    if (!s || m_paired[0]->segment()->shared_point(m_paired[2]->segment()) != s) return false;
    // With S-A, S-B and S-C, the outer members each supply a bisector and the middle one lets go
    // of S. S is then found where the two lines cross.
    m_paired[0]->represent_bisection_line(s);
    m_paired[1]->eliminate_distance_to(s, engine, build);
    m_paired[2]->represent_bisection_line(s);
    m_mode = 2;
    return true;
}

// Finds the far end that is paired with this member's own far end to make the bisector; p is the
// shared point. Without a mode the answer is null.
gpoint* gcongruenceN::get_bisection_point(gpoint* p, gcongruencesegment* member) {
    if (m_mode == 1) {
        gcongruencesegment* other = member == m_paired[0] ? m_paired[1] : m_paired[0];
        return other ? other_end(other->segment(), p) : nullptr;
    }
    if (m_mode == 2) {
        // For S-A, S-B and S-C the first member skips itself and gets B, while the third gets A
        // from the first. The two bisectors therefore belong to different pairs. The third entry
        // needs no exclusion, as an earlier one already holds the shared point.
        gcongruencesegment* candidates[3] = {m_paired[0] == member ? nullptr : m_paired[0],
                                             m_paired[1] == member ? nullptr : m_paired[1], m_paired[2]};
        for (gcongruencesegment* c : candidates)
            if (c && has_end(c->segment(), p)) return other_end(c->segment(), p);
    }
    return nullptr;
}

bool gcongruenceN::constrains_segment(gpoint* p, gpoint* q) {
    bool found = false;
    for_each_far_end(this, [&](gobject* m) {
        found = found || (m->type() == kTypeCongruenceSegment && As<gcongruencesegment>(m)->constrains_segment(p, q));
    });
    return found;
}

// ---- angle classes ---------------------------------------------------------------------------------------

construction* ganglecongruenceN::create_construction() {
    edge* e = nth_edge(this, 0, true);
    if (!e || e->ce_type() != kCeDependency) return nullptr;
    gobject* member = e->other_vertex(this);
    if (!member || member->type() != kTypeCongruenceAngle) return nullptr;
    return new construct_anglecongruenceN_angle(As<gcongruenceangle>(member), this);
}

// Both lines of a member must have been constructed in this run before its angle can stand for the
// class. The last such member in adjacency order wins, and without one nothing changes.
void ganglecongruenceN::compute_angle() {
    gcongruenceangle* last = nullptr;
    for_each_far_end(this, [&](gobject* m) {
        if (m->type() != kTypeCongruenceAngle) return;
        auto* member = As<gcongruenceangle>(m);
        if (member->line(0) && member->line(1) && constructed(member->line(0)) && constructed(member->line(1)))
            last = member;
    });
    if (last) compute_angle(last);
}

void ganglecongruenceN::compute_angle(gcongruenceangle* member) {
    m_angle = member->measure_angle();
    set_known(true);
}

// The angle form of the trade works on exactly two intact members with a common line. That line
// must then lie along a bisector of the two other lines: the first member supplies it and the
// second drops its edge to the shared line.
bool ganglecongruenceN::perhaps_modify_graph(constraint_engine* engine, int build) {
    gobject* members[2] = {nullptr, nullptr};
    if (!pair_members(members, 2)) return false;
    for (int i = 0; i < 2; ++i)
        m_paired[i] =
            members[i] && members[i]->type() == kTypeCongruenceAngle ? As<gcongruenceangle>(members[i]) : nullptr;
    if (!m_paired[0] || !m_paired[1] || m_paired[0]->graph_degree() != 4 || m_paired[1]->graph_degree() != 4)
        return false;
    gline* s = m_paired[0]->shared_line(m_paired[1]);
    if (!s) return false;
    m_paired[0]->represent_bisection_line(s);
    m_paired[1]->eliminate_angle_to(s, engine, build);
    m_mode = 1;
    return true;
}

// Takes the shared line and returns the partner's other line, or null if the line is not one of
// the partner's or no pair has been formed.
gline* ganglecongruenceN::get_bisection_line(gline* line, gcongruenceangle* member) {
    gcongruenceangle* other = get_other_congruence(member);
    if (!other) return nullptr;
    if (line == other->line(0)) return other->line(1);
    if (line == other->line(1)) return other->line(0);
    return nullptr;
}

gcongruenceangle* ganglecongruenceN::get_other_congruence(gcongruenceangle* member) {
    if (m_mode != 1) return nullptr;
    if (member == m_paired[0]) return m_paired[1];
    if (member == m_paired[1]) return m_paired[0];
    return nullptr;
}

bool ganglecongruenceN::constrains_angle(gline* a, gline* b) {
    bool found = false;
    for_each_far_end(this, [&](gobject* m) {
        found = found || (m->type() == kTypeCongruenceAngle && As<gcongruenceangle>(m)->constrains_angle(a, b));
    });
    return found;
}

// ---- members ------------------------------------------------------------------------------------------------

void gcongruence_member::on_mark_constraints_for_deletion() { mark_with_edges(this); }

// m_one_end has to be restored, or a member that dropped an edge in one run would refuse the
// degree 3 step in the next.
void gcongruence_member::reset_for_constraint_solution() {
    gbasic_geomobj::reset_for_constraint_solution();
    m_flag[0] = m_flag[1] = false;
    m_one_end = true;
}

// Degree 4 is an untouched member. Degree 3 is one end lost, with the class and the other end
// still there, so the lost end can be placed, unless the member gave up that edge for a bisection.
// At degree 2 or less the member no longer holds up the plan.
bool gcongruence_member::match_construction(construction*& step, bool make) {
    int degree = graph_degree();
    if (degree >= 4) return false;
    if (degree == 3) {
        if (m_one_end && make) step = create_construction3();
        return m_one_end;
    }
    if (!make) return true;
    // Degree 2 can arise in two ways: the class edge alone is left and still gives a step, or the
    // two end edges are left without the class and there is nothing to construct.
    edge* e1 = degree == 2 ? nth_edge(this, 0, true) : nullptr;
    if (e1 && e1->ce_type() == kCeDependency) step = create_construction(e1);
    else step = new early_resolution_null_construction(this);
    return true;
}

// Expects the edge to the remaining end first and the class edge second among the uneliminated
// ones; in any other order the result is null.
construction* gcongruence_member::create_construction3() {
    edge* e2 = nth_edge(this, 1, true);
    return e2 && e2->ce_type() == kCeDependency ? create_construction(e2) : nullptr;
}

// The eliminated object is the one placed later, and the other one is its reference. object(0) has
// precedence when both are eliminated; otherwise object(1) is taken without a test.
construction* gcongruence_member::create_construction(edge* dependency) {
    gobject* cls = dependency->other_vertex(this);
    gobject* a = object(0);
    gobject* b = object(1);
    if (!cls || !a || !b) return nullptr;
    if (a->eliminated()) return create_construction(cls, a, b, get_connecting_edge(a));
    return create_construction(cls, b, a, get_connecting_edge(b));
}

// Anything other than object(0) sets the second flag, so the caller must pass one of the member's
// two objects. bisection_flag is stricter and answers false for a stranger.
void gcongruence_member::represent_bisection_line(gobject* g) { m_flag[g == object(0) ? 0 : 1] = true; }

bool gcongruence_member::bisection_flag(gobject* g) const {
    if (g == object(0)) return m_flag[0];
    return g == object(1) && m_flag[1];
}

// Without a connecting edge nothing changes. With one, the member loses its right to place an end
// at degree 3 even if engine is null.
void gcongruence_member::eliminate_edge_to(gobject* g, constraint_engine* engine, int build) {
    edge* e = get_connecting_edge(g);
    if (!e) return;
    m_one_end = false;
    if (engine) engine->eliminate_object(e, build);
}

// ---- segment members ------------------------------------------------------------------------------------------

gcongruencesegment::gcongruencesegment(gsegment* segment) : m_segment(segment) {}

gsegment* gcongruencesegment::segment() const { return As<gsegment>(m_segment.get()); }

gobject* gcongruencesegment::object(int i) const {
    if (!m_segment) return nullptr;
    return i == 0 ? static_cast<gobject*>(segment()->point1()) : segment()->point2();
}

// An unflagged p is placed at the common length from q; a flagged p goes on the bisector of q and
// the partner's far end.
construction* gcongruencesegment::create_construction(gobject* cls, gobject* p, gobject* q, edge* e) {
    if (!e || cls->type() != kTypeCongruenceN || e->type() != kTypeDistance) return nullptr;
    auto* n = As<gcongruenceN>(cls);
    if (!bisection_flag(p)) return new construct_congruence_segment(n, this, As<gpoint>(q), As<gdistance>(e));
    return new construct_congruence_segment_bisector(n, n->get_bisection_point(As<gpoint>(p), this), As<gpoint>(q),
                                                     As<gdistance>(e), this);
}

SCGObject gcongruencesegment::create_same_type(gsegment* segment) { return SCGObject(new gcongruencesegment(segment)); }

// Sets both the edge's scalar and this vertex's value, which only make sense together. For a
// member A-B in a class of length 5, the edge to A gets scalar 5 and the vertex moves to B, so A
// lies 5 from B.
void gcongruencesegment::prepare_contents(gobject* g) {
    if (!g || g->type() != kTypeDistance) return;
    auto* e = As<edge>(g);
    gobject* p = e->other_vertex(this);
    gobject* cls = get_adjacent_vertex_of_type(kTypeCongruenceN);
    if (!p || !cls || !m_segment || !has_end(segment(), p)) return;
    auto* n = As<gcongruenceN>(cls);
    gpoint* q = other_end(segment(), p);
    if (!bisection_flag(p)) {
        // The first member that needs the length triggers the measurement; once it is known, the
        // others reuse it.
        if (!n->known()) n->compute_distance();
        e->set_scalar(n->common_length());
        set_point(q->as_point());
        return;
    }
    // Zero distance to a line means lying on it, so the shared end is held to the bisector instead
    // of to a length.
    e->set_scalar(SCReal(0));
    gpoint* x = n->get_bisection_point(As<gpoint>(p), this);
    take_line(x ? perpendicular_bisector(q->as_point(), x->as_point(), as_line()) : y_axis());
}

// The segment's copy is needed before the member's own. The class is not copied along, so the new
// member starts without a link to one.
gobject* gcongruencesegment::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    if (!list || !m_segment) return nullptr;
    gobject* s = m_segment->copy_to_list(list);
    if (!s || s->type() != kTypeSegment) return nullptr;
    SCGObject copy = create_same_type(As<gsegment>(s));
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

bool gcongruencesegment::constrains_segment(gpoint* p, gpoint* q) {
    return m_segment && same_pair(segment()->point1(), segment()->point2(), p, q);
}

// ---- angle members ------------------------------------------------------------------------------------------

gcongruenceangle::gcongruenceangle(gline* first, gline* second, int first_sign, int second_sign)
    : m_lines{SCGObject(first), SCGObject(second)}, m_signs{first_sign, second_sign} {}

gline* gcongruenceangle::line(int i) const { return m_lines[i] ? As<gline>(m_lines[i].get()) : nullptr; }

void gcongruenceangle::clean_for_deletion() {
    m_lines[0].reset();
    m_lines[1].reset();
}

construction* gcongruenceangle::create_construction(gobject* cls, gobject* p, gobject* q, edge* e) {
    if (!e || cls->type() != kTypeAngleCongruenceN || e->type() != kTypeAngle) return nullptr;
    auto* n = As<ganglecongruenceN>(cls);
    if (!bisection_flag(p)) return new construct_congruence_angle(n, this, As<gline>(q), As<gangle>(e));
    // No partner line means no bisector, so no step is made.
    gline* x = n->get_bisection_line(As<gline>(p), this);
    if (!x) return nullptr;
    return new construct_congruence_angle_bisector(n, x, As<gline>(q), As<gangle>(e), this);
}

SCGObject gcongruenceangle::create_same_type(gline* first, gline* second, int first_sign, int second_sign) {
    return SCGObject(new gcongruenceangle(first, second, first_sign, second_sign));
}

gline* gcongruenceangle::shared_line(gcongruenceangle* other) {
    for (int i = 0; i < 2; ++i)
        if (line(i) && (line(i) == other->line(0) || line(i) == other->line(1))) return line(i);
    return nullptr;
}

// Both lines must be present. A raw angle of pi/2 with turn false and same true becomes -pi/2,
// then -3pi/2, and one full turn brings it back to pi/2. Exactly 0 and exactly 2pi are both left
// as they are.
SCReal gcongruenceangle::measure_angle() {
    bool same = false, turn = false;
    gangle::compute_flags(line(0), line(1), m_signs[0], m_signs[1], same, turn, false);
    SCReal theta = angle(line(0)->as_line(), line(1)->as_line());
    if (!turn) theta = -theta;
    if (same) theta = theta - SCReal(kPi);
    // A non-finite angle is left as it is rather than stepped for ever.
    if (!std::isfinite(theta.AsDouble())) return theta;
    while (theta < SCReal(0)) theta = theta + SCReal(2 * kPi);
    while (theta > SCReal(2 * kPi)) theta = theta - SCReal(2 * kPi);
    return theta;
}

// Here a and b are the signs of the two lines not shared, c that of the shared line; any value
// other than 1 counts as the opposite sign. For a = 1, b = -1, c = 1 the results are s1 = -1 and
// s2 = 1.
void gcongruenceangle::get_bisector_signs(int a, int b, int c, int& s1, int& s2) {
    s1 = c == 1 ? -1 : 1;
    s2 = (a == 1) == (b == 1) ? s1 : -s1;
}

// The members may hold the shared line at different places, so each index is found separately and
// 1 minus it picks the other line's sign. The two members must have a line in common for the
// result to mean anything.
void gcongruenceangle::get_bisector_signs(gcongruenceangle* other, int& s1, int& s2) {
    gline* s = shared_line(other);
    int own_shared = line(0) == s ? 0 : 1;
    int other_shared = other->line(0) == s ? 0 : 1;
    get_bisector_signs(m_signs[1 - own_shared], other->m_signs[1 - other_shared], m_signs[own_shared], s1, s2);
}

// Works as for segments, with lines in place of points: an unflagged line is set at the common
// angle to the member's other line, a flagged one at angle 0 to the bisector.
void gcongruenceangle::prepare_contents(gobject* g) {
    if (!g || g->type() != kTypeAngle) return;
    auto* e = As<edge>(g);
    gobject* l = e->other_vertex(this);
    gobject* cls = get_adjacent_vertex_of_type(kTypeAngleCongruenceN);
    if (!l || !cls || (l != line(0) && l != line(1))) return;
    auto* n = As<ganglecongruenceN>(cls);
    gline* other_line = l == line(0) ? line(1) : line(0);
    if (!bisection_flag(l)) {
        if (!n->known()) n->compute_angle();
        e->set_scalar(n->common_angle());
        take_line(other_line->as_line());
        return;
    }
    e->set_scalar(SCReal(0));
    // These defaults matter little: without a partner get_bisection_line also gives null, and the
    // signs go unused.
    int s1 = 1, s2 = 1;
    if (gcongruenceangle* other = n->get_other_congruence(this)) get_bisector_signs(other, s1, s2);
    gline* x = n->get_bisection_line(As<gline>(l), this);
    take_line(x ? angle_bisector(other_line->as_line(), s1, x->as_line(), s2) : y_axis());
}

// Signs belong to lines by position, so lines and signs must be passed on in the same order.
gobject* gcongruenceangle::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    if (!list || !m_lines[0] || !m_lines[1]) return nullptr;
    gobject* a = m_lines[0]->copy_to_list(list);
    gobject* b = m_lines[1]->copy_to_list(list);
    if (!a || !b || !a->is_line() || !b->is_line()) return nullptr;
    SCGObject copy = create_same_type(As<gline>(a), As<gline>(b), m_signs[0], m_signs[1]);
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

// The order of the lines does not matter, and the signs are not compared.
bool gcongruenceangle::constrains_angle(gline* a, gline* b) { return same_pair(line(0), line(1), a, b); }
