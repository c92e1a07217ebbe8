// Objects made from others and tied to them: the midpoint of two points,
// lines through a point perpendicular or parallel to a line, the
// perpendicular bisector of two points, the bisector of two lines and the
// tangent of a curve at a point. Each starts at its constructed position.

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "geometry/gcurve.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGRelation.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// Null stands both for an empty handle and for an object without a symbolic side, so callers need
// a single test.
SymBasicGeomObj* SymbolicOf(SCGObject const& object) {
    return object ? SymGeomModel::AsSymBasicGeomObj(object.get()) : nullptr;
}

// An empty handle also gives null, since dynamic_cast passes a null pointer through.
SymGPoint* AsSymGPoint(SCGObject const& object) { return dynamic_cast<SymGPoint*>(object.get()); }

s_line NumericLine(SymLine const& line) {
    return s_line(line.normal.x().RealValue(), line.normal.y().RealValue(), line.constant.RealValue());
}

} // namespace

namespace {

// A new unnamed line at the symbolic line, inserted at the head.
SCGObject InsertNewLine(GeometryEngine& engine, SymLine const& line) {
    // The line is built from rounded numbers first and then given its exact form by SetLine,
    // before the graph sees it. The caller must already have called RestoreMemberList.
    auto* created = new SymGLine(engine.SymbolicConstructor(), NumericLine(line));
    SCGObject object(created);
    created->SetLine(line);
    engine.ConstraintEngine().add(created, true);
    return object;
}

} // namespace

SCGObject GeometryEngine::AddMidpoint(SCGObject const& p1, SCGObject const& p2) {
    // Comes before the arguments are checked, so a trial ends here even when the call then returns
    // an empty handle.
    m_constraint_engine.RestoreMemberList();
    SymGPoint* first = AsSymGPoint(p1);
    SymGPoint* second = AsSymGPoint(p2);
    if (!first || !second) return SCGObject();
    SymPoint const a = first->AsPoint();
    SymPoint const b = second->AsPoint();
    // Worked out symbolically, so no rounding enters: (1, 2) and (4, 6) give exactly (5/2, 4).
    // Only the starting position passed to the constructor below is numeric.
    SymPoint const middle((a + b) / SymScalar(2));
    auto* created = new SymGPoint(m_symbolic_constructor.get(), middle.RealPoint());
    SCGObject object(created);
    created->SetPoint(middle);
    m_constraint_engine.add(created, true);
    // The placement above holds for the present positions only; the constraint ties the new point
    // to the two given ones. It follows add because it refers to the point as a member of the
    // graph.
    AddMidpointConstraint(p1, p2, object);
    return object;
}

SCGObject GeometryEngine::AddPerpendicularLineThroughPoint(SCGObject const& line, SCGObject const& point) {
    m_constraint_engine.RestoreMemberList();
    SymBasicGeomObj* given = SymbolicOf(line);
    SymBasicGeomObj* through = SymbolicOf(point);
    if (!given || !through) return SCGObject();
    // The given line's normal turned by a right angle becomes the new normal. For the line X = 0
    // with normal (1, 0) and the point (2, 3), the result is Y = 3.
    SymLine const made(given->AsLine().normal.perpendicular(), through->AsPoint());
    SCGObject object = InsertNewLine(*this, made);
    bool ok = false;
    AddIncidence(point, object, ok);
    AddPerpendicularConstraint(line, object, ok);
    return object;
}

SCGObject GeometryEngine::AddParallelLineThroughPoint(SCGObject const& line, SCGObject const& point) {
    m_constraint_engine.RestoreMemberList();
    SymBasicGeomObj* given = SymbolicOf(line);
    SymBasicGeomObj* through = SymbolicOf(point);
    if (!given || !through) return SCGObject();
    // Parallel lines share a normal, so it is taken over as it is: normal (2, 1) through (1, 1)
    // gives 2X + Y - 3 = 0.
    SymLine const made(SymVector(given->AsLine().normal), through->AsPoint());
    SCGObject object = InsertNewLine(*this, made);
    bool ok = false;
    AddIncidence(point, object, ok);
    AddParallelConstraint(line, object, ok);
    return object;
}

SCGObject GeometryEngine::AddPerpendicularBisector(SCGObject const& p1, SCGObject const& p2) {
    m_constraint_engine.RestoreMemberList();
    SymGPoint* first = AsSymGPoint(p1);
    SymGPoint* second = AsSymGPoint(p2);
    if (!first || !second) return SCGObject();
    SCGObject object =
        InsertNewLine(*this, m_symbolic_constructor->perpendicular_bisector(first->AsPoint(), second->AsPoint()));
    AddPerpendicularBisectorConstraint(p1, p2, object);
    return object;
}

SCGObject GeometryEngine::AddAngleBisector(SCGObject const& first, SCGObject const& second, int side) {
    auto* l1 = dynamic_cast<gline*>(first.get());
    auto* l2 = dynamic_cast<gline*>(second.get());
    if (!l1 || !l2) return SCGObject();
    // Here the relation brings its own output line, so InsertNewLine is not used. The handle below
    // keeps the relation alive until the graph has accepted it and releases it if the graph
    // refuses.
    auto* relation = new SymGAngleBisector(m_symbolic_constructor.get(), l1, l2, side);
    SCGObject held(relation);
    m_constraint_engine.RestoreMemberList();
    // The output line is made when the graph takes the relation in.
    if (!m_constraint_engine.add(relation, true)) return SCGObject();
    // Read only after add has succeeded, because before that there is no line to return.
    return SCGObject(relation->bisector());
}

SCGObject GeometryEngine::AddCurveTangent(SCGObject const& curve, SCGObject const& point) {
    m_constraint_engine.RestoreMemberList();
    if (!dynamic_cast<gcurve*>(curve.get()) || !dynamic_cast<gpoint*>(point.get())) return SCGObject();
    // The line starts as 0*X + 1*Y + 0 = 0, the X axis, wherever the curve and the point lie. Its
    // tie to them comes from the constraint added below.
    SymScalar a(0), b(1), c(0);
    SCGObject object = InsertNewLine(*this, SymLine(a, b, c, false));
    AddCurveTangentConstraint(curve, point, object);
    return object;
}
