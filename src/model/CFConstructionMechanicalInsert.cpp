// The mechanical elements enter the mechanics engine through the name-based
// interface, under the element's own name.

#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstructionMechanical.h"

namespace {

// The element takes the interface's name when it has none; otherwise the new
// object is renamed to the element's. An empty answer added nothing.
void Adopt(CFConstruction& element, GeometryEngineNameBasedInterface& nbi, CEString const& given) {
    if (given.empty()) return;
    if (element.Name().empty()) {
        element.SetName(given);
        return;
    }
    if (element.Name() != given) nbi.SetName(given, element.Name());
}

} // namespace

void CFConstructMass::AddMechanicsToModel(GeometryEngineNameBasedInterface& nbi) {
    Adopt(*this, nbi, nbi.AddMass(m_point, m_mass));
}

void CFConstructSDA::AddMechanicsToModel(GeometryEngineNameBasedInterface& nbi) {
    Adopt(*this, nbi,
          nbi.AddSDA(m_first, m_second, m_spring_constant, m_natural_length, m_damping_coefficient, m_actuator_force,
                     m_velocity, m_acceleration));
}

void CFConstructMotor::AddMechanicsToModel(GeometryEngineNameBasedInterface& nbi) {
    Adopt(*this, nbi, nbi.AddMotor(m_object, m_velocity, m_acceleration));
}

void CFConstructFreeConstraint::AddMechanicsToModel(GeometryEngineNameBasedInterface& nbi) {
    // A constraint freed by two lines is one free constraint, found by the names of both.
    CEString const freed = nbi.FreeConstraintOf(m_constraint);
    if (freed.empty() || Name().empty()) {
        Adopt(*this, nbi, nbi.AddFreeConstraint(m_constraint));
        return;
    }
    nbi.AddName(freed, Name());
}
