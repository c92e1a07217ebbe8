// The mechanics adders of the geometry applet model: masses, forces, torques
// and spring-damper-actuators hung on the applet objects of their points and
// lines.

#include <vector>

#include "app/GeometryAppletModel.h"
#include "geometry/vertex.h"
#include "mechanics/MechanicsObject.h"

// The objects in the list must already be in the model, since adding is what names them and the
// item keeps only copies of those names. The item itself is not entered in the lookup by engine
// object.
template <class T>
T* GeometryAppletModel::FinishItem(T* item, ControlledVisibilityVertex const* source,
                                   std::vector<AppletGeometryObject*> const& on) {
    for (AppletGeometryObject* object : on) item->m_attached_names.push_back(object->m_name);
    // Matches the names just appended: two spring ends give 2, an empty list gives 0.
    item->m_attachment_count = static_cast<int32_t>(on.size());
    if (source && source->VisibilityControlled()) {
        item->visibility = source->Visibility();
        item->visibilityControlled = true;
    }
    m_objects.add(item);
    return item;
}

// The mass is tested before AddPoint, so a null mass leaves no point behind in the model.
SymScalarAppletMechanicsMassObject* GeometryAppletModel::AddMassObject(MassObject* mass, gpoint* point) {
    if (!mass) return nullptr;
    SymScalarAppletGeometryPoint* at = AddPoint(point);
    if (!at) return nullptr;
    return FinishItem(new SymScalarAppletMechanicsMassObject(), mass, {at});
}

SymScalarAppletMechanicsAppliedForce* GeometryAppletModel::AddAppliedForce(PointForce* force, gpoint* point,
                                                                           SymVector const& vector) {
    if (!force) return nullptr;
    SymScalarAppletGeometryPoint* at = AddPoint(point);
    if (!at) return nullptr;
    return FinishItem(new SymScalarAppletMechanicsAppliedForce(vector.x(), vector.y()), force, {at});
}

SymScalarAppletMechanicsAppliedTorque* GeometryAppletModel::AddAppliedTorque(AppliedTorque* torque, gline* line) {
    if (!torque) return nullptr;
    // A line that is not a segment becomes null in the cast, and AddLineSegment answers null in
    // turn. Otherwise a new segment is added along with the torque.
    SymScalarAppletGeometryLineSegment* segment = AddLineSegment(dynamic_cast<gsegment*>(line), false);
    if (!segment || !segment->m_first || !segment->m_second) return nullptr;
    // The torque hangs on the two end points, in the segment's order, not on the segment.
    return FinishItem(new SymScalarAppletMechanicsAppliedTorque(), torque, {segment->m_first, segment->m_second});
}

SymScalarAppletMechanicsInfiniteLineAppliedTorque* GeometryAppletModel::AddInfiniteLineAppliedTorque(
    AppliedTorque* torque, gline* line) {
    if (!torque) return nullptr;
    // Here the line itself is the one attachment, as it has no end points to name.
    SymScalarAppletGeometryInfiniteLine* applet_line = AddInfiniteLine(line, false);
    if (!applet_line) return nullptr;
    return FinishItem(new SymScalarAppletMechanicsInfiniteLineAppliedTorque(), torque, {applet_line});
}

SymScalarAppletMechanicsSpringDamperActuator* GeometryAppletModel::AddSpringDamperActuator(
    SpringDamperActuatorForceObject* force, gpoint* first, gpoint* second) {
    if (!force) return nullptr;
    SymScalarAppletGeometryPoint* p1 = AddPoint(first);
    SymScalarAppletGeometryPoint* p2 = AddPoint(second);
    // Both points are needed; if just one has an exact value, that one stays in the model though
    // no item is made.
    if (!p1 || !p2) return nullptr;
    auto* item = new SymScalarAppletMechanicsSpringDamperActuator();
    // Without a combination the three flags keep their constructed values and the item is still
    // added.
    if (SpringDamperActuator* parts = force->Combination()) {
        item->m_has_spring = parts->SpringPart() != nullptr;
        item->m_has_damper = parts->DamperPart() != nullptr;
        item->m_has_actuator = parts->ActuatorPart() != nullptr;
    }
    return FinishItem(item, force, {p1, p2});
}

SymScalarAppletMechanicsRotationalSpringDamperActuator* GeometryAppletModel::AddRotationalSpringDamperActuator(
    RotationalSpringDamperActuatorForceObject* force) {
    if (!force) return nullptr;
    // The empty list means the item names no objects and its attachment count is 0.
    return FinishItem(new SymScalarAppletMechanicsRotationalSpringDamperActuator(), force, {});
}
