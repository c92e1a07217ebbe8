// Congruences of segments, and classes of equal lengths, equal angles and
// parallel lines whose members are tied to the class.

#include "algebra/SymScalar.h"
#include "algebra/SymScalarAngle.h"
#include "engine/GeometryEngine.h"
#include "geometry/edgeEquation.h"
#include "geometry/vertex.h"
#include "symgeometry/SymGCongruence.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

// A three-point congruence through the shared end, else a four-point one;
// null unless both are segments.
SCGObject PairwiseCongruence(SymGeometryConstructor* constructor, SCGObject const& s1, SCGObject const& s2) {
    auto* a = dynamic_cast<gsegment*>(s1.get());
    auto* b = dynamic_cast<gsegment*>(s2.get());
    // Two handles to one segment are turned away here, because a segment compared with itself
    // would say nothing.
    if (!a || !b || a == b) return SCGObject();
    if (gpoint* shared = a->shared_point(b)) return SCGObject(new SymGCongruence3(constructor, a, b, shared));
    return SCGObject(new SymGCongruence4(constructor, a, b));
}

// The handle keeps the new edge held for the length of the call. The graph's answer is dropped, so
// callers do not learn whether the edge was taken.
void AddEdge(constraint_engine& graph, edge* e) {
    SCGObject held(e);
    graph.add_no_display(e, true, true);
}

} // namespace

bool GeometryEngine::OkToAddCongruence(SCGObject const& s1, SCGObject const& s2, bool trial) {
    // Without a trial the answer is yes, whatever the operands are; only a trial checks that both
    // are distinct segments.
    if (!trial) return true;
    // Built just to put the question to the graph; it is never added, and its handle ends with
    // this call.
    SCGObject congruence = PairwiseCongruence(m_symbolic_constructor.get(), s1, s2);
    return congruence && m_constraint_engine.ok_to_add(congruence.get(), true);
}

SCGObject GeometryEngine::AddCongruence(SCGObject const& s1, SCGObject const& s2) {
    m_constraint_engine.RestoreMemberList();
    SCGObject congruence = PairwiseCongruence(m_symbolic_constructor.get(), s1, s2);
    // A refusal gives an empty handle, so here the handle alone tells success, and
    // OnAddedConstraint runs only for a congruence that the graph has taken.
    if (!congruence || !m_constraint_engine.add(congruence.get(), true)) return SCGObject();
    OnAddedConstraint();
    return congruence;
}

SCGObject GeometryEngine::AddCongruenceClass(int number) {
    m_constraint_engine.RestoreMemberList();
    SCGObject c(new SymGCongruenceN(m_symbolic_constructor.get(), number));
    return m_constraint_engine.add(c.get(), true) ? c : SCGObject();
}

SCGObject GeometryEngine::AddAngleCongruenceClass(int number) {
    m_constraint_engine.RestoreMemberList();
    SCGObject c(new SymGAngleCongruenceN(m_symbolic_constructor.get(), number));
    return m_constraint_engine.add(c.get(), true) ? c : SCGObject();
}

SCGObject GeometryEngine::AddCongruenceClassMember(SCGObject const& congruence_class, SCGObject const& segment) {
    auto* s = dynamic_cast<gsegment*>(segment.get());
    if (!congruence_class || !s) return SCGObject();
    SCGObject member(new SymGCongruenceSegment(m_symbolic_constructor.get(), s));
    // The member goes in ahead of its edges, since each edge below has it as one end. Its own
    // insertion result is not passed on, so a returned member is no proof that the graph took it.
    m_constraint_engine.add(member.get(), true);
    AddEdge(m_constraint_engine, new gdependency(member.get(), congruence_class.get()));
    // Distances of zero tie the member to both end points, while the gdependency edge above ties
    // it to the class. For a segment AB that makes three edges: to the class, to A and to B.
    AddEdge(m_constraint_engine, new SymDistance(member.get(), s->point1(), SymScalar(0), false));
    AddEdge(m_constraint_engine, new SymDistance(member.get(), s->point2(), SymScalar(0), false));
    return member;
}

SCGObject GeometryEngine::AddAngleCongruenceClassMember(SCGObject const& congruence_class, SCGObject const& line1,
                                                        SCGObject const& line2, int s1, int s2) {
    auto* first = dynamic_cast<gline*>(line1.get());
    auto* second = dynamic_cast<gline*>(line2.get());
    if (!congruence_class || !first || !second) return SCGObject();
    SCGObject member(new SymGCongruenceAngle(m_symbolic_constructor.get(), first, second, s1, s2));
    m_constraint_engine.add(member.get(), true);
    AddEdge(m_constraint_engine, new gdependency(member.get(), congruence_class.get()));
    SymScalarAngle const zero(SymScalar(0), false);
    // The two signs swap places between the edges: with s1 = 1 and s2 = -1 the first line's edge
    // gets (-1, 1) and the second line's gets (1, -1). Keep the orders opposite when changing
    // either call.
    AddEdge(m_constraint_engine, new SymAngle(member.get(), first, zero, s2, s1, false));
    AddEdge(m_constraint_engine, new SymAngle(member.get(), second, zero, s1, s2, false));
    return member;
}

SCGObject GeometryEngine::AddParallelCongruenceClass(int number) {
    // Parallel classes are kept by their own collection and not built here like the length and
    // angle classes.
    return m_parallel_line_congruences.AddCongruence(number);
}

SCGObject GeometryEngine::AddParallelCongruenceClassMember(SCGObject const& congruence_class, SCGObject const& line) {
    auto* c = dynamic_cast<ParallelLineCongruenceClass*>(congruence_class.get());
    // The cast admits only classes of parallel lines, so a length or angle class passed by mistake
    // gives an empty handle.
    if (!c || !line || !line->is_line()) return SCGObject();
    // A modifiable copy of the handle, as the parameter is const; the result is whatever AddLine
    // returns.
    SCGObject member = line;
    return c->AddLine(member, &m_constraint_engine);
}
