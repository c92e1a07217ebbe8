// The free objects of a figure: points, segments, circles, lines and vectors,
// each named on request and put at the head of the constraint graph.

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

SymGPoint* AsSymGPoint(SCGObject const& object) { return dynamic_cast<SymGPoint*>(object.get()); }

} // namespace

SCGObject GeometryEngine::AddPoint(SymScalar& x, SymScalar& y, bool name) {
    SymPoint point(x, y);
    return AddPoint(point, name);
}

SCGObject GeometryEngine::AddPoint(SymPoint& point, bool name) {
    m_constraint_engine.RestoreMemberList();
    s_point const position = point.RealPoint();
    auto* created = new SymGPoint(m_symbolic_constructor.get(), position);
    SCGObject object(created);
    created->SetPoint(point);
    if (name) SetName(object, m_object_name_generator.NewName(gnt_point));
    created->value().set_point(position);
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add(created, true);
    return object;
}

SCGObject GeometryEngine::AddSegment(SCGObject const& p1, SCGObject const& p2, bool name) {
    SymGPoint* first = AsSymGPoint(p1);
    SymGPoint* second = AsSymGPoint(p2);
    if (!first || !second) return SCGObject();
    SCGObject object(new SymGSegment(m_symbolic_constructor.get(), first, second));
    if (name) SetName(object, m_object_name_generator.NewName(gnt_line));
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add(object.get(), true);
    return object;
}

SCGObject GeometryEngine::AddCircle(SCGObject const& centre, SCGObject const& through, bool name, bool* added) {
    if (added) *added = false;
    SymGPoint* middle = AsSymGPoint(centre);
    SymGPoint* on = AsSymGPoint(through);
    if (!middle || !on) return SCGObject();
    SCGObject object(new SymGCircle(m_symbolic_constructor.get(), middle, on));
    if (name) SetName(object, m_object_name_generator.NewName(gnt_circle));
    m_constraint_engine.RestoreMemberList();
    bool const taken = m_constraint_engine.add(object.get(), true);
    if (added) *added = taken;
    return object;
}

SCGObject GeometryEngine::AddLine(SymScalar& a, SymScalar& b, SymScalar& c, bool name) {
    SymLine const line(a, b, c, false);
    s_line const numeric(line.normal.x().RealValue(), line.normal.y().RealValue(), line.constant.RealValue());
    auto* created = new SymGLine(m_symbolic_constructor.get(), numeric);
    SCGObject object(created);
    created->SetLine(line);
    if (name) SetName(object, m_object_name_generator.NewName(gnt_line));
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add(created, true);
    return object;
}

SCGObject GeometryEngine::AddVector(SCGObject const& tail, SCGObject const& head, bool name) {
    SymGPoint* from = AsSymGPoint(tail);
    SymGPoint* to = AsSymGPoint(head);
    if (!from || !to) return SCGObject();
    SCGObject object(new SymGVector(m_symbolic_constructor.get(), from, to));
    if (name) SetName(object, m_object_name_generator.NewName(gnt_vector));
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add(object.get(), true);
    return object;
}

SCGObject GeometryEngine::CreateLine(SCGObject const& p1, SCGObject const& p2) {
    SymGPoint* first = AsSymGPoint(p1);
    SymGPoint* second = AsSymGPoint(p2);
    if (!first || !second) return SCGObject();
    auto* created = new SymGVector(m_symbolic_constructor.get(), first, second);
    SCGObject object(created);
    SymPoint const from = SymGeomModel::AsSymBasicGeomObj(first)->AsPoint();
    SymPoint const to = SymGeomModel::AsSymBasicGeomObj(second)->AsPoint();
    created->SetLine(m_symbolic_constructor->line_tp_tp(from, to, SymLine()));
    return object;
}
