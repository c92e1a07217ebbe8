// Known angles and directions derived from the figure: isosceles triangles
// found through the graph's adjacency, the sine and cosine rules over two
// segments with a shared end, and the records that make later questions
// cheap.

#include <cmath>

#include "base/Downcast.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcongruence.h"
#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymGeomModel.h"

namespace {

// Null counts as not live, so callers can hand in the result of a lookup without testing it first.
bool SymGeomModelLive(gobject* g) { return g && g->is_live(); }

// Edges adjacent to g in adjacency order, of exactly that kind; f may stop
// the walk by answering true.
template <class F>
bool SymGeomModelEachAdjacent(gobject* g, int kind, F f) {
    // The answer is true only when f stopped the walk. A null or dead g, a missing adjacency list
    // and a walk that ran to its end all give false.
    if (!SymGeomModelLive(g) || !g->adjacent_list()) return false;
    gob_list_iterator it(*g->adjacent_list());
    while (gobject* x = it.next()) {
        if (!x->is_edge() || x->type() != kind) continue;
        auto* e = As<edge>(x);
        gobject* other = e->other_vertex(g);
        // A dead far end is skipped before f sees it, so the callbacks may use the object they get
        // without a check of their own.
        if (SymGeomModelLive(other) && f(e, other)) return true;
    }
    return false;
}

gcongruence3* SymGeomModelCongruence3(gobject* g) {
    return g && g->type() == kTypeCongruence3 ? dynamic_cast<gcongruence3*>(g) : nullptr;
}

gobject* SymGeomModelCircleCentre(gobject* g) {
    if (!g || g->type() != kTypeCircle) return nullptr;
    auto* circle = dynamic_cast<gcircle*>(g);
    return circle ? circle->centre_point() : nullptr;
}

// e's value minus f's evaluates to zero; edges without a symbolic value never
// match.
bool SymGeomModelEqualValues(edge* e, edge* f) {
    auto* se = dynamic_cast<SymEdge*>(e);
    auto* sf = dynamic_cast<SymEdge*>(f);
    if (!se || !sf) return false;
    // The comparison is on the evaluated difference, not on the form of the expressions, so two
    // values written differently still match when they cancel.
    SymScalar difference = se->SymValue() - sf->SymValue();
    difference.OwnContents();
    return difference->Evaluate().IsZero();
}

// Dot product of the vectors from s to a and from s to b, at the current numeric positions. With s
// at (0,0), a at (1,0) and b at (-1,1) it is -1, and a negative result means the angle at s is
// obtuse.
double SymGeomModelDot(gobject* s, gobject* a, gobject* b) {
    s_point ps = s->as_point(), pa = a->as_point(), pb = b->as_point();
    return ((pa.x - ps.x) * (pb.x - ps.x) + (pa.y - ps.y) * (pb.y - ps.y)).AsDouble();
}

// Two segments with a shared end S; A is s1's other end, B s2's.
bool SymGeomModelCorner(gobject* s1, gobject* s2, gpoint*& S, gpoint*& A, gpoint*& B) {
    // S, A and B are meaningful only after a true answer; S may already be set when a missing far
    // end makes the answer false.
    if (!SymGeomModelLive(s1) || !SymGeomModelLive(s2)) return false;
    if (s1->type() != kTypeSegment || s2->type() != kTypeSegment) return false;
    auto* g1 = dynamic_cast<gsegment*>(s1);
    auto* g2 = dynamic_cast<gsegment*>(s2);
    if (!g1 || !g2 || g1 == g2) return false;
    S = g1->shared_point(g2);
    if (!S) return false;
    A = g1->point1() == S ? g1->point2() : g1->point1();
    B = g2->point1() == S ? g2->point2() : g2->point1();
    return A && B;
}

// The orientation of the directed angle from s1 to s2, by the flags of a
// temporary angle edge at the current positions.
SymScalar SymGeomModelOrient(gobject* s1, gobject* s2, SymScalar angle) {
    // The probe carries the value zero because only its flags are read; the size of the angle
    // comes from the caller.
    gangle probe(s1, s2, SCReal(0), false, true);
    // The half turn is added before the sign is applied. An angle of pi/3 that needs both becomes
    // 4pi/3 and then -4pi/3; the other order would give 2pi/3, the same direction but a full turn
    // away.
    if (probe.flags() & gangle::kSameDirection) angle = angle + SymPi();
    if (!(probe.flags() & gangle::kTurningSense)) angle = -angle;
    return angle;
}

} // namespace

// Sources are tried from cheapest to dearest, and the first to succeed sets angle: a stated
// constraint, then ab as the base of an isosceles triangle, then ab as one of its equal sides.
bool SymGeomModel::FindAngle(gobject* a, gobject* b, SymScalar& angle) {
    return FindAngleFromConstraint(a, b, angle) || FindIsoscelesTriangleApex(a, b, angle) ||
           FindIsoscelesTriangleBasePoint(a, b, angle);
}

// A congruence vertex stands for its apex; failing that, its shared point.
bool SymGeomModel::FindDirectionFromApex(gobject* apex, gobject* p, SymScalar& angle) {
    if (FindAngleFromConstraint(apex, p, angle)) return true;
    gcongruence3* congruence = SymGeomModelCongruence3(apex);
    return congruence && FindAngleFromConstraint(congruence->shared(), p, angle);
}

// The mean of the two side directions is the bisector at the apex, and the base is perpendicular
// to it. With P seen from the apex at 30 degrees and Q at 90, the bisector is at 60 and the
// direction from P to Q is 150. If either side is unknown, angle is left untouched.
bool SymGeomModel::FindAngleFromIsoscelesTriangleApex(gobject* P, gobject* Q, gobject* apex, SymScalar& angle) {
    SymScalar t1, t2;
    if (!FindDirectionFromApex(apex, P, t1) || !FindDirectionFromApex(apex, Q, t2)) return false;
    angle = GetCorrectNormal(P, Q, (t1 + t2) / SymScalar(2));
    return true;
}

// Gives the direction from apex to P by reflecting the known side, apex to Q, in the triangle's
// axis, which is the normal of the base. With Q at 90 degrees and the axis at 60, P lies at 2*60 -
// 90 = 30. Taking the opposite normal, 240, gives 390, the same direction a full turn on.
bool SymGeomModel::FindAngleFromIsoscelesTriangleBasePoint(gobject* P, gobject* apex, gobject* Q, SymScalar& angle) {
    SymScalar tb, ts;
    if (!FindAngleFromConstraint(Q, P, tb) || !FindDirectionFromApex(apex, Q, ts)) return false;
    SymScalar n = GetCorrectNormal(apex, P, tb);
    angle = SymScalar(2) * n - ts;
    return true;
}

bool SymGeomModel::FindIsoscelesTriangleApex(gobject* P, gobject* Q, SymScalar& angle) {
    if (!SymGeomModelLive(Q) || P == Q) return false;
    // First way to an apex: a circle through both P and Q, whose centre is equally far from each.
    return SymGeomModelEachAdjacent(
               P, kTypeIncidence,
               [&](edge*, gobject* B) {
                   if (B->type() != kTypeCircle) return false;
                   // Every incidence of Q with B asks the same question: once is enough.
                   if (!SymGeomModelEachAdjacent(Q, kTypeIncidence, [&](edge*, gobject* x) { return x == B; }))
                       return false;
                   gobject* centre = SymGeomModelCircleCentre(B);
                   return centre && FindAngleFromIsoscelesTriangleApex(P, Q, centre, angle);
               }) ||
           SymGeomModelEachAdjacent(P, kTypeDistance, [&](edge* e, gobject* B) {
               if (gcongruence3* congruence = SymGeomModelCongruence3(B)) {
                   // The far ends may be stored in either order, so both pairings count.
                   bool ends = (congruence->far1() == P && congruence->far2() == Q) ||
                               (congruence->far1() == Q && congruence->far2() == P);
                   // The congruence vertex itself is passed as apex, not its shared point, so that
                   // directions recorded on the vertex are tried before those on the point.
                   return ends && FindAngleFromIsoscelesTriangleApex(P, Q, B, angle);
               }
               if (B->type() != kTypePoint) return false;
               return SymGeomModelEachAdjacent(B, kTypeDistance, [&](edge* f, gobject* x) {
                   // The identity tests come first, so symbolic values are subtracted and
                   // evaluated only for an edge that really leads to Q.
                   return f != e && x == Q && SymGeomModelEqualValues(e, f) &&
                          FindAngleFromIsoscelesTriangleApex(P, Q, B, angle);
               });
           });
}

// Takes C as the apex and P as a base point and looks for a second base point Q. On success angle
// is the direction from C to P, that is, from the second argument to the first.
bool SymGeomModel::DirectedFindIsoscelesTriangleBasePoint(gobject* P, gobject* C, SymScalar& angle) {
    if (!SymGeomModelLive(C) || P == C) return false;
    // The other base point is never P itself: the base would have no direction.
    return SymGeomModelEachAdjacent(P, kTypeIncidence,
                                    [&](edge*, gobject* B) {
                                        // C is known to be live here, so the null that a
                                        // non-circle yields can never equal it.
                                        if (SymGeomModelCircleCentre(B) != C) return false;
                                        return SymGeomModelEachAdjacent(B, kTypeIncidence, [&](edge*, gobject* Q) {
                                            return Q->type() == kTypePoint && Q != P &&
                                                   FindAngleFromIsoscelesTriangleBasePoint(P, C, Q, angle);
                                        });
                                    }) ||
           SymGeomModelEachAdjacent(P, kTypeDistance, [&](edge* e, gobject* B) {
               gcongruence3* congruence = SymGeomModelCongruence3(B);
               if (congruence) {
                   if (congruence->shared() != C) return false;
                   gobject* Q = congruence->far1() == P ? congruence->far2() : congruence->far1();
                   return SymGeomModelLive(Q) && Q != P && FindAngleFromIsoscelesTriangleBasePoint(P, B, Q, angle);
               }
               if (B != C) return false;
               // Here e joins P to C, so another distance edge at C with an equal value ends at a
               // usable Q: with PC = 5 and CQ = 5, C is the apex over PQ.
               return SymGeomModelEachAdjacent(C, kTypeDistance, [&](edge* f, gobject* Q) {
                   return f != e && Q->type() == kTypePoint && Q != P && SymGeomModelEqualValues(e, f) &&
                          FindAngleFromIsoscelesTriangleBasePoint(P, C, Q, angle);
               });
           });
}

bool SymGeomModel::FindIsoscelesTriangleBasePoint(gobject* a, gobject* b, SymScalar& angle) {
    SymScalar theta;
    // The directed search answers with the direction from b to a, so half a turn is added to get a
    // to b: 30 degrees becomes 210. The second try swaps the roles and needs no correction.
    if (DirectedFindIsoscelesTriangleBasePoint(a, b, theta)) {
        angle = SymPi() + theta;
        return true;
    }
    return DirectedFindIsoscelesTriangleBasePoint(b, a, angle);
}

bool SymGeomModel::DirectedFindAngleFromSineRule(gobject* s1, gobject* s2, SymScalar& angle) {
    gpoint *S = nullptr, *A = nullptr, *B = nullptr;
    if (!SymGeomModelCorner(s1, s2, S, A, B)) return false;
    SymScalar h, d;
    if (!FindDistance(S, A, h) || !FindDistance(A, s2, d)) return false;
    // Here h is the hypotenuse SA and d the signed distance of A from s2. The sign is removed so
    // that asin gives an angle from 0 to pi/2; the turning sense is restored later by the
    // orientation step.
    SymScalar value = d.RealValue().AsDouble() < 0 ? asin(-d / h) : asin(d / h);
    // A sine cannot tell an angle from its supplement, so the numeric positions decide: h = 2 and
    // d = 1 give pi/6, or 5pi/6 when the corner is obtuse. The small tolerance keeps rounding at a
    // right angle from switching the form.
    if (SymGeomModelDot(S, A, B) < -1e-12) value = SymPi() - value;
    angle = SymGeomModelOrient(s1, s2, value);
    return true;
}

bool SymGeomModel::FindAngleFromSineRule(gobject* s1, gobject* s2, SymScalar& angle) {
    if (DirectedFindAngleFromSineRule(s1, s2, angle)) return true;
    SymScalar reverse;
    // The same rule from the other segment's far end; it yields the angle from s2 to s1, hence the
    // negation.
    if (!DirectedFindAngleFromSineRule(s2, s1, reverse)) return false;
    angle = -reverse;
    return true;
}

bool SymGeomModel::FindAngleFromCosineRule(gobject* s1, gobject* s2, SymScalar& angle) {
    gpoint *S = nullptr, *A = nullptr, *B = nullptr;
    if (!SymGeomModelCorner(s1, s2, S, A, B)) return false;
    SymScalar b, c, a;
    if (!FindDistance(S, A, b) || !FindDistance(S, B, c) || !FindDistance(A, B, a)) return false;
    // Side a lies opposite S. Sides b = 3, c = 4 and a = 5 give (9 + 16 - 25) / 24 = 0 and so
    // pi/2. Since acos covers 0 to pi, an obtuse corner needs no separate test, unlike in the sine
    // rule.
    SymScalar value = acos((b * b + c * c - a * a) / ((SymScalar(2) * b) * c));
    angle = SymGeomModelOrient(s1, s2, value);
    return true;
}

// When no angle is known and a symbolic position is missing, cosine and sine keep whatever the
// caller put in them.
void SymGeomModel::DirectionCosineSine(gobject* a, gobject* b, SymScalar& cosine, SymScalar& sine) {
    SymScalar theta;
    if (FindAngle(a, b, theta)) {
        cosine = cos(theta, false);
        sine = sin(theta, false);
        return;
    }
    SymBasicGeomObj* pa = AsSymBasicGeomObj(a);
    SymBasicGeomObj* pb = AsSymBasicGeomObj(b);
    // Without both symbolic positions there is no direction to give.
    if (!SymGeomModelLive(a) || !SymGeomModelLive(b) || !pa || !pb) return;
    bool found = false;
    // This lookup can add a distance record to the model. An offset of (3,4) with d = 5 gives the
    // cosine 3/5 and the sine 4/5.
    SymScalar d = FindOrAddIntermediateDistancePP(a, b, found);
    SymVector v = pb->AsPoint() - pa->AsPoint();
    cosine = v.x() / d;
    sine = v.y() / d;
}

// The radius to a point of contact is perpendicular to the tangent, so the angle of the line's
// normal is also the direction from centre to P. P must therefore be the point where L touches C.
void SymGeomModel::PerhapsAddTangentPointAngle(gobject* P, gobject* C, gobject* L) {
    constexpr int kPolar = 2;
    if (!SymGeomModelLive(P)) return;
    gobject* centre = SymGeomModelCircleCentre(C);
    SymBasicGeomObj* line = AsSymBasicGeomObj(L);
    if (!centre || !line) return;
    SymGeomModelEachAdjacent(L, kTypeTangency, [&](edge*, gobject* other) {
        if (other != C) return false;
        SymLine symbolic = line->AsLine();
        if (symbolic.normal.representation()->type() == kPolar)
            AddCorrectedAngle(centre, P, symbolic.normal.representation()->angle());
        return false;
    });
}

void SymGeomModel::PerhapsAddCirclePointAngle(gobject* a, gobject* b) {
    SymScalar theta;
    // The existing constraint is looked for first, so a direction that is already stated is
    // neither derived nor added again.
    if (!FindAngleConstraint(a, b) && FindIsoscelesTriangleBasePoint(a, b, theta)) AddCorrectedAngle(a, b, theta);
}

void SymGeomModel::PerhapsAddIsoscelesAngle(gobject* congruence) {
    gcongruence3* c = SymGeomModelCongruence3(congruence);
    if (!c || !c->is_live()) return;
    // Each equal side can be derived from the other once the base direction is known, so both are
    // tried; the one already stated is passed over.
    PerhapsAddCirclePointAngle(c->shared(), c->far1());
    PerhapsAddCirclePointAngle(c->shared(), c->far2());
}
