// Mechanical objects on named geometry: masses, moments, forces, torques,
// friction, prescribed velocities, motors, free coordinates and
// spring-damper-actuators.

#include "algebra/SymExpression.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/GeometryEngineNameBasedInterfaceSupport.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsObject.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"

namespace {

bool IsPoint(SCGObject const& g) { return g && g->type() == kTypePoint; }

// A plain decimal number as a constant; a text without a number gives 0.
SymScalar NumberText(CEString const& text) { return SymScalar(SCReal(text)); }

} // namespace

// The common road: the value parsed, in radians when the interface reads degrees.
namespace {

bool Scalar(GeometryEngineNameBasedInterface& nbi, CEString const& text, SymScalar& out) {
    if (!nbi.ParseScalar(text, out)) return false;
    if (nbi.DegreeMode()) out = out.ConvertTrigsToRadians().GetObject()->AsScalar();
    return true;
}

bool Vector(GeometryEngineNameBasedInterface& nbi, CEString const& text, SymVector& out) {
    if (!nbi.ParseVector(text, out)) return false;
    if (nbi.DegreeMode()) out = out.ConvertTrigsToRadians().GetObject()->AsVector();
    return true;
}

} // namespace

CEString GeometryEngineNameBasedInterface::AddMass(CEString const& point, CEString const& mass) {
    SCGObject p;
    if (!nbi::Lookup(m_engine, point, p) || !IsPoint(p) || !m_mechanics_engine) return CEString();
    SymScalar m;
    if (!Scalar(*this, mass, m)) return CEString();
    SCGObject object(new MassObject(p, m));
    m_mechanics_engine->AddForceObject(static_cast<ForceObject*>(object.get()));
    SetMechanicsObjectName(object);
    return nbi::NameOf(object);
}

CEString GeometryEngineNameBasedInterface::AddMoment(CEString const& name, CEString const& moment) {
    SCGObject line;
    if (!nbi::Lookup(m_engine, name, line) || !m_mechanics_engine) return CEString();
    SymScalar value;
    if (!Scalar(*this, moment, value)) return CEString();
    SCGObject object(new MomentObject(line, value));
    m_mechanics_engine->AddForceObject(static_cast<ForceObject*>(object.get()));
    SetConstraintName(object);
    return nbi::NameOf(object);
}

CEString GeometryEngineNameBasedInterface::AddAppliedTorque(CEString const& name, CEString const& torque) {
    SCGObject line;
    if (!nbi::Lookup(m_engine, name, line) || !m_mechanics_engine) return CEString();
    SymScalar value;
    if (!Scalar(*this, torque, value)) return CEString();
    SCGObject object(new AppliedTorque(line, value));
    m_mechanics_engine->AddForceObject(static_cast<ForceObject*>(object.get()));
    SetConstraintName(object);
    return nbi::NameOf(object);
}

CEString GeometryEngineNameBasedInterface::AddFrictionForce(CEString const& point, CEString const& magnitude,
                                                            CEString const& number) {
    SCGObject p;
    if (!nbi::Lookup(m_engine, point, p) || !IsPoint(p) || !m_mechanics_engine) return CEString();
    auto* symbolic = dynamic_cast<SymGPoint*>(p.get());
    if (!symbolic) return CEString();
    SymScalar value;
    if (!Scalar(*this, magnitude, value)) return CEString();
    SCGObject object(new FrictionForce(symbolic, value, NumberText(number)));
    m_mechanics_engine->AddForceObject(static_cast<ForceObject*>(object.get()));
    SetMechanicsObjectName(object);
    return nbi::NameOf(object);
}

CEString GeometryEngineNameBasedInterface::AddAppliedForce(CEString const& point, CEString const& force) {
    SCGObject p;
    if (!nbi::Lookup(m_engine, point, p) || !IsPoint(p) || !m_mechanics_engine) return CEString();
    SymVector value(SymScalar(0), SymScalar(0), false);
    if (!Vector(*this, force, value)) return CEString();
    SCGObject object(new AppliedForce(p, value));
    m_mechanics_engine->AddForceObject(static_cast<ForceObject*>(object.get()));
    SetMechanicsObjectName(object);
    return nbi::NameOf(object);
}

CEString GeometryEngineNameBasedInterface::AddAppliedForceAlongVector(CEString const& vector,
                                                                      CEString const& magnitude) {
    SCGObject v;
    if (!nbi::Lookup(m_engine, vector, v) || v->type() != kTypeVector || !m_mechanics_engine) return CEString();
    auto* symbolic = dynamic_cast<SymGVector*>(v.get());
    if (!symbolic) return CEString();
    SymScalar value;
    if (!Scalar(*this, magnitude, value)) return CEString();
    SCGObject object(new AppliedForceAlongVector(symbolic, value));
    m_mechanics_engine->AddForceObject(static_cast<ForceObject*>(object.get()));
    SetMechanicsObjectName(object);
    return nbi::NameOf(object);
}

// A prescribed velocity drives the two components of a coordinates or vector
// difference constraint; on anything else it would have nothing to drive.
CEString GeometryEngineNameBasedInterface::AddAppliedVelocity(CEString const& name, CEString const& velocity,
                                                              CEString const& acceleration) {
    SCGObject c;
    if (!nbi::Lookup(m_engine, name, c) || !m_mechanics_engine) return CEString();
    if (!MechanicsEngine::AsVectorSymEdge(c.get())) return CEString();
    SymVector v(SymScalar(0), SymScalar(0), false);
    SymVector a(SymScalar(0), SymScalar(0), false);
    if (!Vector(*this, velocity, v) || !Vector(*this, acceleration, a)) return CEString();
    SCGObject object(new AppliedVelocity(m_mechanics_engine, c, v, a));
    m_mechanics_engine->AddMechanicsObject(static_cast<MechanicsObject*>(object.get()));
    SetMechanicsObjectName(object);
    return nbi::NameOf(object);
}

// A motor drives a scalar constraint quantity only.
CEString GeometryEngineNameBasedInterface::AddMotor(CEString const& name, CEString const& velocity,
                                                    CEString const& acceleration) {
    SCGObject c;
    if (!nbi::Lookup(m_engine, name, c) || !m_mechanics_engine) return CEString();
    if (!MechanicsEngine::AsQuantitativeSymEdge(c.get())) return CEString();
    SymScalar v, a;
    if (!Scalar(*this, velocity, v) || !Scalar(*this, acceleration, a)) return CEString();
    SCGObject object(new Motor(m_mechanics_engine, c, v, a));
    m_mechanics_engine->AddMechanicsObject(static_cast<MechanicsObject*>(object.get()));
    SetConstraintName(object);
    return nbi::NameOf(object);
}

// Only a constraint with a quantity or with two components can be freed.
CEString GeometryEngineNameBasedInterface::AddFreeConstraint(CEString const& name) {
    SCGObject c;
    if (!nbi::Lookup(m_engine, name, c) || !m_mechanics_engine) return CEString();
    if (!MechanicsEngine::AsQuantitativeSymEdge(c.get()) && !MechanicsEngine::AsVectorSymEdge(c.get()))
        return CEString();
    SCGObject object(new FreeConstraint(c, m_mechanics_engine));
    m_mechanics_engine->AddMechanicsObject(static_cast<MechanicsObject*>(object.get()));
    SetConstraintName(object);
    return nbi::NameOf(object);
}

CEString GeometryEngineNameBasedInterface::AddSDA(CEString const& first, CEString const& second,
                                                  CEString const& springConstant, CEString const& naturalLength,
                                                  CEString const& damping, CEString const& actuatorForce,
                                                  CEString const& velocity, CEString const& acceleration) {
    SCGObject p, q;
    if (!nbi::Lookup(m_engine, first, p) || !IsPoint(p) || !nbi::Lookup(m_engine, second, q) || !IsPoint(q) ||
        !m_mechanics_engine)
        return CEString();
    Spring* spring = nullptr;
    Damper* damper = nullptr;
    Actuator* actuator = nullptr;
    SymScalar k;
    if (!springConstant.empty() && Scalar(*this, springConstant, k)) {
        SymScalar length(0);
        if (!naturalLength.empty()) {
            ParseScalar(naturalLength, length);
            if (DegreeMode()) length = length.ConvertTrigsToRadians().GetObject()->AsScalar();
        }
        spring = new Spring(k, length);
        m_mechanics_engine->AddMechanicsObject(spring);
    }
    SymScalar c;
    if (!damping.empty() && Scalar(*this, damping, c)) {
        damper = new Damper(c);
        m_mechanics_engine->AddMechanicsObject(damper);
    }
    SymScalar law;
    if (!actuatorForce.empty() && Scalar(*this, actuatorForce, law)) {
        actuator = new Actuator(law, NumberText(velocity), NumberText(acceleration));
        m_mechanics_engine->AddMechanicsObject(actuator);
    }
    if (!spring && !damper && !actuator) return CEString();
    SCGObject force(new SpringDamperActuatorForceObject(p, q, new SpringDamperActuator(spring, damper, actuator)));
    m_mechanics_engine->AddForceObject(static_cast<ForceObject*>(force.get()));
    SetMechanicsObjectName(force);
    return nbi::NameOf(force);
}
