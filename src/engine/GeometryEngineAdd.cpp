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

// Gives null for an object of another kind, and the adders that use it answer null with an empty
// handle before they build anything.
SymGPoint* AsSymGPoint(SCGObject const& object) { return dynamic_cast<SymGPoint*>(object.get()); }

// The shared tail of the adders: name when asked, end an open trial solve,
// insert at the head. The object comes back whatever the graph answers.
SCGObject NameAndInsert(GeometryEngine& engine, SCGObject object, bool name, GeometryNameType kind,
                        bool* added = nullptr) {
    // The name goes on before insertion, so the object already carries it when the graph's add
    // runs.
    if (name) engine.SetName(object, engine.ObjectNameGenerator().NewName(kind));
    engine.ConstraintEngine().RestoreMemberList();
    // The graph's answer travels only through added, which may be null; a caller that passes none
    // cannot tell a refused object from an accepted one.
    bool const taken = engine.ConstraintEngine().add(object.get(), true);
    if (added) *added = taken;
    return object;
}

} // namespace

SCGObject GeometryEngine::AddPoint(SymScalar& x, SymScalar& y, bool name) {
    SymPoint point(x, y);
    return AddPoint(point, name);
}

SCGObject GeometryEngine::AddPoint(SymPoint& point, bool name) {
    m_constraint_engine.RestoreMemberList();
    s_point const position = point.RealPoint();
    auto* created = new SymGPoint(m_symbolic_constructor.get(), position);
    // The handle is made before any other use of the new object, and the raw pointer is used only
    // while this handle is held.
    SCGObject object(created);
    created->SetPoint(point);
    if (name) SetName(object, m_object_name_generator.NewName(gnt_point));
    // Sets the numeric position again after SetPoint and the naming, so the value that enters the
    // graph is the one computed from the point at the start.
    created->value().set_point(position);
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add(created, true);
    return object;
}

SCGObject GeometryEngine::AddSegment(SCGObject const& p1, SCGObject const& p2, bool name) {
    SymGPoint* first = AsSymGPoint(p1);
    SymGPoint* second = AsSymGPoint(p2);
    if (!first || !second) return SCGObject();
    return NameAndInsert(*this, SCGObject(new SymGSegment(m_symbolic_constructor.get(), first, second)), name,
                         gnt_line);
}

SCGObject GeometryEngine::AddCircle(SCGObject const& centre, SCGObject const& through, bool name, bool* added) {
    // Cleared before the operand checks, so the early return for a wrong operand still leaves the
    // caller a defined answer.
    if (added) *added = false;
    SymGPoint* middle = AsSymGPoint(centre);
    SymGPoint* on = AsSymGPoint(through);
    if (!middle || !on) return SCGObject();
    return NameAndInsert(*this, SCGObject(new SymGCircle(m_symbolic_constructor.get(), middle, on)), name, gnt_circle,
                         added);
}

SCGObject GeometryEngine::AddLine(SymScalar& a, SymScalar& b, SymScalar& c, bool name) {
    SymLine const line(a, b, c, false);
    // The numeric line is read back from the symbolic one and not from a, b and c, so the two
    // agree whatever SymLine does with its arguments.
    s_line const numeric(line.normal.x().RealValue(), line.normal.y().RealValue(), line.constant.RealValue());
    auto* created = new SymGLine(m_symbolic_constructor.get(), numeric);
    SCGObject object(created);
    created->SetLine(line);
    return NameAndInsert(*this, object, name, gnt_line);
}

SCGObject GeometryEngine::AddVector(SCGObject const& tail, SCGObject const& head, bool name) {
    SymGPoint* from = AsSymGPoint(tail);
    SymGPoint* to = AsSymGPoint(head);
    if (!from || !to) return SCGObject();
    return NameAndInsert(*this, SCGObject(new SymGVector(m_symbolic_constructor.get(), from, to)), name, gnt_vector);
}

// Builds a line through two points but neither names it nor puts it in the constraint graph,
// unlike AddVector, which takes the same operands. A caller that wants it in the graph has to
// insert it.
SCGObject GeometryEngine::CreateLine(SCGObject const& p1, SCGObject const& p2) {
    SymGPoint* first = AsSymGPoint(p1);
    SymGPoint* second = AsSymGPoint(p2);
    if (!first || !second) return SCGObject();
    auto* created = new SymGVector(m_symbolic_constructor.get(), first, second);
    SCGObject object(created);
    SymPoint const from = SymGeomModel::AsSymBasicGeomObj(first)->AsPoint();
    SymPoint const to = SymGeomModel::AsSymBasicGeomObj(second)->AsPoint();
    // Computes the line symbolically from the two points' own expressions and stores it at once in
    // the new object.
    created->SetLine(m_symbolic_constructor->line_tp_tp(from, to, SymLine()));
    return object;
}
