/*
 * Simplifies a constraint graph by swapping one edge for another so that a vertex can be
 * eliminated. Each rule holds a small pattern graph, and matching links pattern objects and real
 * objects to each other, so real() can find the counterpart of a pattern member. ApplyRule matches
 * the edge, takes it out on trial, checks that this helps, and only then adds the replacement; a
 * failure after the trial removal goes through Untransform. The links must stay in place until
 * then, since undoing and building the replacement both read them.
 */
#include "geometry/rewrite.h"

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/gngon.h"
#include "geometry/vertex.h"

// ---- the framework ----------------------------------------------------------------------------------

edge_replacement_rule::edge_replacement_rule() : pattern(std::make_unique<constraint_engine>()) {}

edge_replacement_rule::~edge_replacement_rule() = default;

void edge_replacement_rule::add_to_pattern(gobject* g) { pattern->add(g, false); }

gob_list& edge_replacement_rule::pattern_members() { return pattern->members(); }

edge* edge_replacement_rule::pattern_edge() const { return As<edge>(edge_to_replace.get()); }

edge* edge_replacement_rule::last_replacement() const { return As<edge>(replacement_edge.get()); }

gobject* edge_replacement_rule::real(SCGObject const& pattern_object) { return real(pattern_object.get()); }

// Null for a pattern object that the latest match left unlinked, so callers test the result before
// using it.
gobject* edge_replacement_rule::real(gobject* pattern_object) {
    return pattern_object ? pattern_object->link() : nullptr;
}

// With a record, only the real objects noted by the last match are cleared, which avoids walking
// the whole engine. Leftover links would make real() answer with objects from an earlier attempt.
void edge_replacement_rule::clear_links(constraint_engine* engine) {
    if (m_record) {
        for (SCGObject& g : m_record->linked) g->set_link(nullptr);
        m_record->linked.clear();
    } else {
        engine->members().zero_links();
    }
    pattern->members().zero_links();
}

void edge_replacement_rule::record_links() {
    if (!m_record) return;
    gob_list_iterator it(pattern->members());
    while (gobject* g = it.next_including_deleted_items())
        if (g->link()) m_record->linked.push_back(SCGObject(g->link()));
}

bool edge_replacement_rule::ApplyRule(constraint_engine* engine, edge* e) {
    edge* p = pattern_edge();
    if (!engine || !e || !p->MatchesType(e)) return false;
    bool matched = false;
    if (p->second()) {
        // The edge's ends may be stored in either order, so the second call tries them swapped. It
        // clears the links again first, which drops whatever the first attempt left.
        matched = ApplyRuleToVertices(engine, e, p->first(), p->second(), e->first(), e->second()) ||
                  ApplyRuleToVertices(engine, e, p->first(), p->second(), e->second(), e->first());
    } else if (!e->second()) {
        matched = ApplyRuleToVertex(engine, e, p->first(), e->first());
    }
    if (!matched) return false;
    if (AddReplacementEdge(engine)) return true;
    Untransform(engine);
    return false;
}

bool edge_replacement_rule::ApplyRuleToVertices(constraint_engine* engine, edge* e, gobject* pattern_end1,
                                                gobject* pattern_end2, gobject* real_end1, gobject* real_end2) {
    if (!real_end1 || !real_end2 || !pattern_end1->MatchesType(real_end1) || !pattern_end2->MatchesType(real_end2))
        return false;
    clear_links(engine);
    edge* p = pattern_edge();
    p->set_link(e);
    e->set_link(p);
    pattern_end1->set_link(real_end1);
    real_end1->set_link(pattern_end1);
    pattern_end2->set_link(real_end2);
    real_end2->set_link(pattern_end2);
    return finish_match(engine);
}

bool edge_replacement_rule::ApplyRuleToVertex(constraint_engine* engine, edge* e, gobject* pattern_end,
                                              gobject* real_end) {
    if (!real_end || !pattern_end->MatchesType(real_end)) return false;
    clear_links(engine);
    edge* p = pattern_edge();
    p->set_link(e);
    e->set_link(p);
    pattern_end->set_link(real_end);
    real_end->set_link(pattern_end);
    return finish_match(engine);
}

bool edge_replacement_rule::finish_match(constraint_engine* engine) {
    bool found = engine->members().contains_isomorphic_graph(pattern->members());
    // Recorded before the result is tested, because a failed match can leave links too and the
    // next clear_links relies on this list.
    record_links();
    if (!found || !GraphOkToReplace()) return false;
    Transform(engine);
    // Asked only after Transform, since the ends must be judged by their degrees without the edge.
    if (VerticesNowEliminable() || (m_accept_progress && MakesProgress())) return true;
    Untransform(engine);
    return false;
}

// Marks the edge eliminated instead of removing it, so Untransform can restore it by flipping the
// bit and adding the same weight back. An end of degree 3 on an edge of weight 1 drops to 2.
bool edge_replacement_rule::Transform(constraint_engine* engine) {
    gobject* r = real(edge_to_replace);
    if (!r) return false;
    auto* e = As<edge>(r);
    int w = e->dof_weight();
    e->set_state_bit(gobject::kBitEliminated, true);
    if (e->first()) e->first()->add_graph_degree(-w);
    if (e->second()) e->second()->add_graph_degree(-w);
    return CanAddReplacementEdge(engine);
}

bool edge_replacement_rule::Untransform(constraint_engine*) {
    if (gobject* r = real(edge_to_replace)) {
        auto* e = As<edge>(r);
        int w = e->dof_weight();
        e->set_state_bit(gobject::kBitEliminated, false);
        if (e->first()) e->first()->add_graph_degree(w);
        if (e->second()) e->second()->add_graph_degree(w);
    }
    // The relaxed flags name pattern ends: the real objects behind them are
    // the ones relaxed, whichever real end order the match used.
    edge* p = pattern_edge();
    auto refix = [](gobject* q, bool& relaxed) {
        if (!relaxed) return;
        relaxed = false;
        if (!q) return;
        q->set_state_bit(gobject::kBitTemporarilyFixed, true);
        q->add_graph_degree(2);
    };
    // Needed when an end was relaxed and accepted but the replacement could not be added
    // afterwards; an end that did not match was already fixed again by VertexNowEliminable.
    refix(real(p->first()), end1_relaxed);
    refix(real(p->second()), end2_relaxed);
    return true;
}

bool edge_replacement_rule::AddReplacementEdge(constraint_engine* engine) {
    if (!CreateReplacementEdge()) return false;
    // A rule may succeed without an edge to add; the old edge is then just dropped.
    if (!replacement_edge) return true;
    auto* e = As<edge>(replacement_edge.get());
    if (!engine->add(e, true)) return false;
    e->set_temporary(true);
    int w = e->dof_weight();
    if (e->first()) e->first()->add_graph_degree(w);
    if (e->second()) e->second()->add_graph_degree(w);
    return true;
}

bool edge_replacement_rule::CanAddReplacementEdge(constraint_engine*) { return true; }

bool edge_replacement_rule::GraphOkToReplace() {
    if (!replacement_end1 || !replacement_end2) return true;
    gobject* u = real(replacement_end1);
    gobject* v = real(replacement_end2);
    if (!u || !v || u->eliminated() || v->eliminated()) return false;
    // A pair that already shares an edge is refused, so the rule does not put a second one between
    // them.
    return !u->shares_edge(v);
}

bool edge_replacement_rule::VerticesNowEliminable() {
    edge* p = pattern_edge();
    bool first = VertexNowEliminable(p->first(), end1_relaxed);
    bool second = false;
    // Both ends are tested even if the first succeeds, so each relaxed flag belongs to this match.
    if (p->second()) second = VertexNowEliminable(p->second(), end2_relaxed);
    return first || second;
}

bool edge_replacement_rule::VertexNowEliminable(gobject* pattern_end, bool& relaxed) {
    relaxed = false;
    gobject* q = real(pattern_end);
    if (!q) return false;
    // A replacement end is about to receive the new edge's weight, so its lowered degree would not
    // last.
    if (q == real(replacement_end1) || q == real(replacement_end2)) return false;
    // Temporary fixing counts 2 in the degree. It is lifted for the trial, stays lifted if the
    // vertex now matches, and is otherwise restored with its 2.
    if (q->temporarily_fixed()) {
        q->set_state_bit(gobject::kBitTemporarilyFixed, false);
        q->add_graph_degree(-2);
        relaxed = true;
    }
    construction* step = nullptr;
    if (q->match_construction(step, false)) return true;
    if (relaxed) {
        q->set_state_bit(gobject::kBitTemporarilyFixed, true);
        q->add_graph_degree(2);
        relaxed = false;
    }
    return false;
}

// ---- the numeric rules ------------------------------------------------------------------------------

replace_dist_between_center_and_circumference_point::replace_dist_between_center_and_circumference_point() {
    gobject* c = add_pattern(new gbasic_circle());
    gobject* o = add_pattern(new gpoint());
    gobject* q = add_pattern(new gpoint());
    m_circle = SCGObject(c);
    m_distance = SCGObject(add_pattern(new gdistance(o, q, SCReal(0))));
    add_pattern(new gconcentric(o, c));
    add_pattern(new gincidence(q, c));
    edge_to_replace = m_distance;
    replacement_end1 = m_circle;
}

replace_dist_between_center_and_circumference_point::~replace_dist_between_center_and_circumference_point() {
    m_distance.reset();
    m_circle.reset();
}

// Only one replacement end is set, so the base check would accept any graph. This one refuses an
// eliminated circle or one that already has a radius.
bool replace_dist_between_center_and_circumference_point::GraphOkToReplace() {
    gobject* c = real(m_circle);
    if (!c || c->eliminated()) return false;
    for (edge* e = c->adjacent_head(); e; e = c->adjacent_next())
        if (e->type() == kTypeRadius) return false;
    return true;
}

bool replace_dist_between_center_and_circumference_point::CreateReplacementEdge() {
    // Cleared first so that a failure does not leave the edge from an earlier use in place.
    replacement_edge.reset();
    gobject* c = real(m_circle);
    gobject* d = real(m_distance);
    if (!c || !d) return false;
    replacement_edge = SCGObject(new gradius(c, As<edge>(d)->value()));
    return true;
}

// A line through two vertices of a polygon can be tied to the polygon as a side, which frees point
// a from its incidence with the line. The line is a replacement end, so a is the only end of the
// replaced edge that can become eliminable. Both pattern ties carry index 0; the real indices are
// compared in GraphOkToReplace.
l_through_two_ngon_points_rule::l_through_two_ngon_points_rule() {
    gobject* a = add_pattern(new gpoint());
    gobject* b = add_pattern(new gpoint());
    gobject* l = add_pattern(new gline());
    gobject* n = add_pattern(new gngon(nullptr, nullptr, 3));
    m_line = SCGObject(l);
    m_ngon = SCGObject(n);
    edge_to_replace = SCGObject(add_pattern(new gincidence(a, l)));
    add_pattern(new gincidence(b, l));
    m_tie_a = SCGObject(add_pattern(new gngon_point(a, n, 0)));
    m_tie_b = SCGObject(add_pattern(new gngon_point(b, n, 0)));
    replacement_end1 = m_line;
    replacement_end2 = m_ngon;
}

l_through_two_ngon_points_rule::~l_through_two_ngon_points_rule() {
    m_tie_b.reset();
    m_tie_a.reset();
    m_ngon.reset();
    m_line.reset();
}

bool l_through_two_ngon_points_rule::GraphOkToReplace() {
    if (!edge_replacement_rule::GraphOkToReplace()) return false;
    auto* ta = dynamic_cast<gngon_point*>(real(m_tie_a));
    auto* tb = dynamic_cast<gngon_point*>(real(m_tie_b));
    if (!ta || !tb) return false;
    // Indices 2 and 3 differ by 1 and pass in either order, since the match may assign a and b
    // either way; 1 and 3 are refused.
    int step = tb->vertex_index() - ta->vertex_index();
    return step == 1 || step == -1;
}

bool l_through_two_ngon_points_rule::CreateReplacementEdge() {
    replacement_edge.reset();
    auto* ta = dynamic_cast<gngon_point*>(real(m_tie_a));
    auto* tb = dynamic_cast<gngon_point*>(real(m_tie_b));
    gobject* l = real(m_line);
    gobject* n = real(m_ngon);
    if (!ta || !tb || !l || !n) return false;
    replacement_edge = SCGObject(new gngon_side(l, n, ta->vertex_index(), tb->vertex_index()));
    return true;
}
