// Constraints without a value of their own: incidence, tangency,
// concentricity, parallel and perpendicular lines, and the relations of
// midpoints, bisectors and curve tangents.

#include "algebra/SymScalar.h"
#include "algebra/SymScalarAngle.h"
#include "engine/GeometryEngine.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/gcurve.h"
#include "geometry/geometry_type.h"
#include "symgeometry/SymGRelation.h"
#include "symgeometry/SymIncidenceEdges.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/gellipse_tangency.h"

namespace {

// The type code of the dependency edge from a locus to what traces it.
constexpr int kDependencyEdge = 71;

} // namespace

bool GeometryEngine::LiesOnByCurveEdge(int type) {
    // Both ends of the range count: 18 and 27 pass, while 17 and 28 pass only if they equal one of
    // the two named conic codes.
    return type == kTypeEllipse || type == kTypeCentralConic || (type >= 18 && type <= 27);
}

// Makes a point lie on another object, choosing the kind of edge by the type of second. The handle
// is empty when the request is turned down before an edge is built; once built, the edge comes
// back even if the graph refuses it, so callers must read ok and not the handle.
SCGObject GeometryEngine::AddIncidence(SCGObject const& first, SCGObject const& second, bool& ok) {
    ok = true;
    m_constraint_engine.RestoreMemberList();
    // An open trial solve has already been ended by now, so even a request refused here has that
    // effect.
    if (!first || !second || first == second) {
        ok = false;
        return SCGObject();
    }
    // An incidence that merely follows from others counts as present too, so no redundant edge is
    // built.
    if (second->explicit_or_implicit_incidence(first.get())) {
        ok = false;
        return SCGObject();
    }
    int const type = second->type();
    if (type == kTypePoint) {
        // The point always comes first.
        if (first->type() == kTypePoint) {
            ok = false;
            return SCGObject();
        }
        // Calling with (circle, point) comes back in as (point, circle). Two points were refused
        // just above, so second is no point the next time and the swap happens at most once.
        return AddIncidence(second, first, ok);
    }
    SCGObject constraint;
    if (type == kTypeLocus) {
        // A locus already bound by a dependency edge to the object that traces it must not also
        // carry that object by an incidence.
        if (second->is_constrained_to(first.get(), kDependencyEdge)) {
            ok = false;
            return SCGObject();
        }
        constraint = SCGObject(new gon_curve(first.get(), second.get()));
    } else if (LiesOnByCurveEdge(type)) {
        constraint = SCGObject(new gon_curve(first.get(), second.get()));
    } else {
        constraint = SCGObject(new SymIncidence(first.get(), second.get()));
    }
    ok = m_constraint_engine.add(constraint.get(), true);
    return constraint;
}

SCGObject GeometryEngine::AddTangency(SCGObject const& first, SCGObject const& second, bool& ok) {
    ok = true;
    m_constraint_engine.RestoreMemberList();
    if (!first || !second) {
        ok = false;
        return SCGObject();
    }
    int const type = second->type();
    SCGObject constraint;
    // Only the type of second is looked at, so the order of the arguments decides which edge is
    // built: an ellipse or central conic has to come second to get gellipse_tangency.
    if (type == kTypeEllipse || type == kTypeCentralConic)
        constraint = SCGObject(new gellipse_tangency(first.get(), second.get()));
    else constraint = SCGObject(new SymTangency(first.get(), second.get()));
    // As with incidence, the edge is returned whether or not it was taken, and ok holds the
    // graph's answer.
    ok = m_constraint_engine.add(constraint.get(), true);
    return constraint;
}

bool GeometryEngine::SetIncidenceBetweenEnds(SCGObject const& incidence, double share) {
    auto* on = dynamic_cast<gincidence*>(incidence.get());
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well. A share of 0, 0.25 or 1 is accepted and 1.5 is not; only incidences whose second
    // object is a segment qualify.
    if (!on || !on->second() || on->second()->type() != kTypeSegment || !(share >= 0 && share <= 1)) return false;
    on->set_share(share);
    return true;
}

bool GeometryEngine::SetTangencyTriangleSide(SCGObject const& tangency, std::int32_t side) {
    auto* touching = dynamic_cast<gtangency*>(tangency.get());
    if (!touching) return false;
    // The side is stored as given; what is checked is that the constraint is a tangency.
    touching->set_triangle_side(side);
    return true;
}

SCGObject GeometryEngine::AddConcentricConstraint(SCGObject const& first, SCGObject const& second, bool& ok) {
    // Starts as false, so a missing operand needs no separate assignment before the return.
    ok = false;
    if (!first || !second) return SCGObject();
    SCGObject constraint(new gconcentric(first.get(), second.get()));
    m_constraint_engine.RestoreMemberList();
    ok = m_constraint_engine.add(constraint.get(), true);
    return constraint;
}

namespace {

// Shared by the parallel and perpendicular constraints, which differ only in the angle passed:
// zero or a right angle.
SCGObject AddFixedAngle(constraint_engine& graph, SCGObject const& first, SCGObject const& second,
                        SymScalar const& radians, bool& ok) {
    ok = false;
    if (!first || !second) return SCGObject();
    auto* angle = new SymAngle(first.get(), second.get(), SymScalarAngle(radians, false, false));
    // Set before insertion, so the graph already sees the angle with this flag when it decides
    // whether to take it.
    angle->set_either_way(true);
    SCGObject constraint(angle);
    graph.RestoreMemberList();
    ok = graph.add(constraint.get(), true);
    return constraint;
}

} // namespace

SCGObject GeometryEngine::AddParallelConstraint(SCGObject const& first, SCGObject const& second, bool& ok) {
    return AddFixedAngle(m_constraint_engine, first, second, SymScalar(0), ok);
}

SCGObject GeometryEngine::AddPerpendicularConstraint(SCGObject const& first, SCGObject const& second, bool& ok) {
    // The right angle in the form the reader makes of "pi/2", so that a listed figure lists alike again.
    SymScalar right_angle = SymPi() / SymScalar(2);
    // right_angle already holds pi divided by 2, so if parsing leaves it untouched the constraint
    // still gets the right value.
    ParseScalar(CEString(L"pi/2"), right_angle);
    return AddFixedAngle(m_constraint_engine, first, second, right_angle, ok);
}

namespace {

gpoint* AsPoint(SCGObject const& object) { return dynamic_cast<gpoint*>(object.get()); }
gline* AsLine(SCGObject const& object) { return dynamic_cast<gline*>(object.get()); }

// Ends an open trial solve and inserts the relation at the head; the
// graph's answer is dropped, and the relation comes back all the same.
SCGObject InsertRelation(constraint_engine& graph, gobject* relation) {
    // The handle takes hold of the relation before the graph sees it, so a refused relation can
    // still be returned to the caller.
    SCGObject held(relation);
    graph.RestoreMemberList();
    graph.add(relation, true);
    return held;
}

} // namespace

SCGObject GeometryEngine::AddAngleBisectorConstraint(SCGObject const& first, SCGObject const& second,
                                                     SCGObject const& bisector, int first_sign, int second_sign) {
    gline* l1 = AsLine(first);
    gline* l2 = AsLine(second);
    gline* mid = AsLine(bisector);
    // All three operands are checked before the relation is built, so one wrong kind means nothing
    // is created or inserted and the trial solve is left as it was.
    if (!l1 || !l2 || !mid) return SCGObject();
    return InsertRelation(m_constraint_engine,
                          new SymGAngleBisector(m_symbolic_constructor.get(), l1, l2, mid, first_sign, second_sign));
}

SCGObject GeometryEngine::AddPerpendicularBisectorConstraint(SCGObject const& p1, SCGObject const& p2,
                                                             SCGObject const& line) {
    gpoint* a = AsPoint(p1);
    gpoint* b = AsPoint(p2);
    gline* l = AsLine(line);
    if (!a || !b || !l) return SCGObject();
    return InsertRelation(m_constraint_engine, new SymGPerpendicularBisector(m_symbolic_constructor.get(), a, b, l));
}

SCGObject GeometryEngine::AddMidpointConstraint(SCGObject const& p1, SCGObject const& p2, SCGObject const& midpoint) {
    gpoint* a = AsPoint(p1);
    gpoint* b = AsPoint(p2);
    gpoint* m = AsPoint(midpoint);
    if (!a || !b || !m) return SCGObject();
    return InsertRelation(m_constraint_engine, new SymGMidpoint(m_symbolic_constructor.get(), a, b, m));
}

SCGObject GeometryEngine::AddCurveTangentConstraint(SCGObject const& curve, SCGObject const& point,
                                                    SCGObject const& line) {
    auto* c = dynamic_cast<gcurve*>(curve.get());
    gpoint* p = AsPoint(point);
    // The tangent is accepted as any gbasic_geomobj, a looser test than the gline cast used for
    // the bisectors.
    auto* tangent = dynamic_cast<gbasic_geomobj*>(line.get());
    if (!c || !p || !tangent) return SCGObject();
    SCGObject relation(new SymGCurveTangent(m_symbolic_constructor.get(), c, p, tangent));
    m_constraint_engine.RestoreMemberList();
    // Neither a duplicate nor the relation's own refusal keeps it out.
    m_constraint_engine.add_no_display(relation.get(), true, true);
    return relation;
}
