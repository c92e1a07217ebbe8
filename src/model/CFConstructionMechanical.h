/*
 * Declares four model elements whose AddMechanicsToModel hands their stored names and value texts
 * to the engine's name-based interface. The interface answers with a name: an element without one
 * takes it, and for an element that has one the new object is renamed, so model and engine agree.
 * The mass and the spring-damper-actuator also declare a drawing; the motor and the free
 * constraint do not.
 */
#pragma once

// The mechanical elements: masses, spring-damper-actuators, motors and free constraints.
// Each keeps its command's texts; they enter the mechanics engine at output time.

#include "model/CFConstruction.h"
#include "model/FigureAudit.h"

class CFConstructMass : public CFMechanicalConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::mechanism; }
    CFConstructMass(const CEString& name, const CEString& point, const CEString& mass);
    std::vector<CEString> ReferencedObjects() override;
    void AddMechanicsToModel(GeometryEngineNameBasedInterface& nbi) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;

    CEString m_point, m_mass;
};

class CFConstructSDA : public CFMechanicalConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::mechanism; }
    explicit CFConstructSDA(const CEString& name);
    std::vector<CEString> ReferencedObjects() override;
    void AddMechanicsToModel(GeometryEngineNameBasedInterface& nbi) override;
    SvgFragment SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model) override;

    // The constructor takes only the name, so these eight texts have to be set before
    // AddMechanicsToModel, which passes them to AddSDA in this order.
    CEString m_first, m_second;
    CEString m_spring_constant, m_natural_length, m_damping_coefficient;
    CEString m_actuator_force, m_velocity, m_acceleration;
};

class CFConstructMotor : public CFMechanicalConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::mechanism; }
    CFConstructMotor(const CEString& name, const CEString& object, const CEString& velocity,
                     const CEString& acceleration);
    std::vector<CEString> ReferencedObjects() override;
    void AddMechanicsToModel(GeometryEngineNameBasedInterface& nbi) override;

    CEString m_object, m_velocity, m_acceleration;
};

class CFConstructFreeConstraint : public CFMechanicalConstruction {
public:
    AuditKind FigureRelation() const override { return AuditKind::mechanism; }
    CFConstructFreeConstraint(const CEString& name, const CEString& constraint);
    std::vector<CEString> ReferencedObjects() override;
    void AddMechanicsToModel(GeometryEngineNameBasedInterface& nbi) override;

    // If this constraint is already free, a named element adds its name to the existing free
    // constraint instead of making a second one.
    CEString m_constraint;
};
