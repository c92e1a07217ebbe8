// Mechanical objects on named geometry: masses, moments, forces, torques,
// friction, prescribed velocities, motors, free coordinates and
// spring-damper-actuators.

#include <vector>

#include "algebra/SymExpression.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/GeometryEngineNameBasedInterfaceSupport.h"
#include "geometry/coregeom.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsObject.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"

namespace {

// An empty handle counts as no point, so the type is read only from an object that exists.
bool IsPoint(SCGObject const& g) { return g && g->type() == kTypePoint; }

// A plain decimal number as a constant; a text without a number gives 0.
SymScalar NumberText(CEString const& text) { return SymScalar(SCReal(text)); }

} // namespace

// The common road: the value parsed, in radians when the interface reads degrees.
namespace {

// Parses the text and, in degree mode, rewrites only the trigonometric functions inside the
// expression, so a number outside them keeps its value: in 3*sin(30) the sine is read at 30
// degrees, while the 3 stays 3. On false the caller must not use out; the adders return an empty
// name then, except AddSDA, which leaves out the part concerned.
bool Scalar(GeometryEngineNameBasedInterface& nbi, CEString const& text, SymScalar& out) {
    if (!nbi.ParseScalar(text, out)) return false;
    if (nbi.DegreeMode()) out = out.ConvertTrigsToRadians().GetObject()->AsScalar();
    return true;
}

// The two-component counterpart of Scalar, with the same contract: one text holds both components,
// and false means that out must not be used.
bool Vector(GeometryEngineNameBasedInterface& nbi, CEString const& text, SymVector& out) {
    if (!nbi.ParseVector(text, out)) return false;
    if (nbi.DegreeMode()) out = out.ConvertTrigsToRadians().GetObject()->AsVector();
    return true;
}

} // namespace

// The pattern the adders here share: look the name up, check the object, parse the value, and only
// then build and register. An early return with an empty name therefore leaves nothing behind in
// the mechanics engine. The name is read back last because it exists only once the naming call has
// run.
CEString GeometryEngineNameBasedInterface::AddMass(CEString const& point, CEString const& mass) {
    SCGObject p;
    if (!nbi::Lookup(m_engine, point, p) || !IsPoint(p) || !m_mechanics_engine) return CEString();
    SymScalar m;
    if (!Scalar(*this, mass, m)) return CEString();
    SCGObject object(new MassObject(p, m));
    // The downcast needs no test, since the object was built just above as a MassObject, which is
    // a kind of ForceObject.
    m_mechanics_engine->AddForceObject(static_cast<ForceObject*>(object.get()));
    SetMechanicsObjectName(object);
    return nbi::NameOf(object);
}

// Registered as a force object like a mass, but named through SetConstraintName, so its name comes
// from the constraint naming and not from the one for mechanics objects.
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

// Follows the same steps as AddMoment, including the constraint naming; the two differ only in the
// class they build.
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
    // The friction object is built on the symbolic point class, so having the point type is not
    // enough: a point that is not a SymGPoint is refused before the magnitude is parsed.
    auto* symbolic = dynamic_cast<SymGPoint*>(p.get());
    if (!symbolic) return CEString();
    SymScalar value;
    if (!Scalar(*this, magnitude, value)) return CEString();
    // The two texts are read differently. The magnitude is a full expression and may hold
    // variables, while the last argument goes through NumberText and becomes a constant, 0 when
    // the text holds no number.
    SCGObject object(new FrictionForce(symbolic, value, NumberText(number)));
    m_mechanics_engine->AddForceObject(static_cast<ForceObject*>(object.get()));
    SetMechanicsObjectName(object);
    return nbi::NameOf(object);
}

CEString GeometryEngineNameBasedInterface::AddAppliedForce(CEString const& point, CEString const& force) {
    SCGObject p;
    if (!nbi::Lookup(m_engine, point, p) || !IsPoint(p) || !m_mechanics_engine) return CEString();
    // The zero vector is only a starting value for the parser to replace; if the parsing fails, no
    // force is built from it.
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
    // The order of the tests matters: the type is read through the handle only after the lookup
    // has succeeded.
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
    // Both texts are parsed before anything is built, so a bad acceleration also prevents a
    // velocity from being registered alone.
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
    // The complement of the test in AddAppliedVelocity: a constraint without a scalar quantity is
    // refused here, before either text is parsed.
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
    // A second free constraint would replace the value the first one already replaced, and
    // the first would then read no acceleration.
    CEString const freed = FreeConstraintOf(name);
    // Asking again for the same constraint is harmless: the caller gets the name of the existing
    // free constraint and no second object is made.
    if (!freed.empty()) return freed;
    SCGObject object(new FreeConstraint(c, m_mechanics_engine));
    m_mechanics_engine->AddMechanicsObject(static_cast<MechanicsObject*>(object.get()));
    SetConstraintName(object);
    return nbi::NameOf(object);
}

// Finds the free constraint that stands on the named constraint by comparing object identity, not
// names. The result is empty when the constraint has not been freed, when the name is unknown or
// when there is no mechanics engine.
CEString GeometryEngineNameBasedInterface::FreeConstraintOf(CEString const& name) {
    SCGObject c;
    if (!nbi::Lookup(m_engine, name, c) || !m_mechanics_engine) return CEString();
    CEString freed;
    // The walk is not stopped at a match, so the test for an empty name keeps the first one found.
    // The type test must stay ahead of the static_cast, because the list also holds motors,
    // springs and other mechanics objects.
    for_each_live(m_mechanics_engine->MechanicsObjects(), [&](gobject* g) {
        if (freed.empty() && g->type() == kFreeConstraintType &&
            static_cast<FreeConstraint*>(g)->Constraint().get() == c.get())
            freed = g->get_name().AsString();
    });
    return freed;
}

// Builds one force between two points from up to three optional parts. A part whose text is blank
// or does not parse is left out and its pointer stays null. With a spring constant of 10 and blank
// damping and actuator texts, the force gets a spring, a null damper and a null actuator.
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
        // A blank natural length means 0, so such a spring is at its natural length only when the
        // two points coincide.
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
        // Only the force law is an expression; the velocity and acceleration are plain constants,
        // so a variable's name in them is not looked up.
        actuator = new Actuator(law, NumberText(velocity), NumberText(acceleration));
        m_mechanics_engine->AddMechanicsObject(actuator);
    }
    // With no part at all there is nothing to exert a force, and since parts are registered only
    // when built, the engine has not been touched at this point.
    if (!spring && !damper && !actuator) return CEString();
    SCGObject force(new SpringDamperActuatorForceObject(p, q, new SpringDamperActuator(spring, damper, actuator)));
    m_mechanics_engine->AddForceObject(static_cast<ForceObject*>(force.get()));
    SetMechanicsObjectName(force);
    return nbi::NameOf(force);
}

// ---- simulation of free coordinates ----

namespace {

// Gives a borrowed pointer: the local handle ends with the call, so the result is valid only while
// something else holds the object. Null stands for an unknown name as well as for an object of
// another type, which is why callers test it before use.
FreeConstraint* AsFree(GeometryEngine* engine, CEString const& name) {
    SCGObject object;
    if (!nbi::Lookup(engine, name, object) || object->type() != kFreeConstraintType) return nullptr;
    return static_cast<FreeConstraint*>(object.get());
}

// The free constraints among the names, in name order.
std::vector<FreeConstraint*> FreeList(GeometryEngine* engine, std::vector<CEString> const& names) {
    std::vector<FreeConstraint*> result;
    for (CEString const& name : names) {
        // Names that are not free constraints are dropped, so positions in the result need not
        // match positions in names: for A, B, C with B not free, C moves from index 2 to index 1.
        // A name given twice appears twice.
        if (FreeConstraint* f = AsFree(engine, name)) result.push_back(f);
    }
    return result;
}

// A vector takes two places, x and then y, and a scalar one, so a scalar, a vector and a scalar
// need 1 + 2 + 1 = 4 numbers. The loops that read or write flat lists must advance by the same
// steps.
std::size_t Coordinates(std::vector<FreeConstraint*> const& list) {
    std::size_t n = 0;
    for (FreeConstraint* f : list) n += f->IsVector() ? 2 : 1;
    return n;
}

// To be called after the override values are written and before results are read, so that the
// results belong to the new values.
void MarkStale(MechanicsEngine& mechanics) { mechanics.OnChangedNumeric(); }

// Ends a temporary override. A function that raises overrideFlag has to come through here before
// it returns, or the constraint would go on standing at the trial value.
void Release(std::vector<FreeConstraint*> const& list) {
    for (FreeConstraint* f : list) {
        f->overrideFlag = false;
        f->underlyingValue = SCReal(0);
    }
}

} // namespace

// False covers an unknown name too, so it does not prove that the name is a scalar free
// constraint.
bool GeometryEngineNameBasedInterface::FreeConstraintIsVector(CEString const& name) {
    FreeConstraint* f = AsFree(m_engine, name);
    return f && f->IsVector();
}

// Gives the length that the state and acceleration lists need for these names. One scalar, one
// vector and one unknown name make 1 + 2 + 0 = 3.
int GeometryEngineNameBasedInterface::FreeCoordinateCount(std::vector<CEString> const& names) {
    return static_cast<int>(Coordinates(FreeList(m_engine, names)));
}

SCReal GeometryEngineNameBasedInterface::FreeConstraintAccelerationReal(CEString const& name) {
    FreeConstraint* f = AsFree(m_engine, name);
    // The 0 returned here also answers for an unknown name, a vector constraint or an absent
    // engine, so it cannot be told apart from a real acceleration of zero.
    if (!f || f->IsVector() || !m_mechanics_engine) return SCReal(0);
    return m_mechanics_engine->NumericResultantAcceleration(f);
}

s_vector GeometryEngineNameBasedInterface::FreeConstraintVectorAccelerationReal(CEString const& name) {
    FreeConstraint* f = AsFree(m_engine, name);
    // The mirror of the scalar query: a scalar free constraint gets the zero vector here, so the
    // caller should ask FreeConstraintIsVector first.
    if (!f || !f->IsVector() || !m_mechanics_engine) return s_vector(SCReal(0), SCReal(0));
    return m_mechanics_engine->NumericResultantVectorAcceleration(f);
}

void GeometryEngineNameBasedInterface::FreeConstraintStartValues(std::vector<CEString> const& names,
                                                                 std::vector<double>& positions,
                                                                 std::vector<double>& velocities) {
    // Values are appended and the lists are not cleared, so indices match the coordinates only if
    // the caller passes empty lists. Both lists grow in step: a scalar s followed by a vector
    // gives positions s, x, y and three velocities in the same order.
    for (FreeConstraint* f : FreeList(m_engine, names)) {
        if (f->IsVector()) {
            s_vector const v = f->StartVectorValue();
            positions.push_back(v.x.AsDouble());
            positions.push_back(v.y.AsDouble());
            // The start value carries its time derivative along with it, and that derivative is
            // the starting velocity.
            velocities.push_back(SCReal(v.x.FirstDerivative()).AsDouble());
            velocities.push_back(SCReal(v.y.FirstDerivative()).AsDouble());
        } else {
            SCReal const s = f->StartValue();
            positions.push_back(s.AsDouble());
            // A motor on the freed quantity launches it: the free coordinate starts at the
            // motor's velocity, as its initial condition in the equations of motion says.
            Motor* motor = m_mechanics_engine ? m_mechanics_engine->AsMotor(f->Constraint()) : nullptr;
            velocities.push_back(motor ? motor->VelocityValue().AsDouble() : SCReal(s.FirstDerivative()).AsDouble());
        }
    }
}

// Lists the live free constraints in the order the mechanics engine holds them. The result can be
// passed as the names argument of the methods here, and keeping one such list for a whole run
// keeps the coordinate order fixed.
std::vector<CEString> GeometryEngineNameBasedInterface::FreeConstraintNames() {
    std::vector<CEString> names;
    if (!m_mechanics_engine) return names;
    for_each_live(m_mechanics_engine->MechanicsObjects(), [&names](gobject* g) {
        if (g->type() == kFreeConstraintType) names.push_back(g->get_name().AsString());
    });
    return names;
}

int GeometryEngineNameBasedInterface::DriveMotorsAt(double time) {
    // Returning before the variable values are loaded spares a model without driving motors that
    // work.
    if (!m_mechanics_engine || m_mechanics_engine->DrivingMotors().empty()) return 0;
    // As for the free coordinates: values the variable engine still owes the figure are loaded
    // first, or the next full solve would overwrite the driven values with them.
    if (m_engine) {
        m_engine->ForgetRefreshedMembers();
        m_engine->ComputeVariableValues(false);
    }
    return m_mechanics_engine->DriveMotorsAt(time);
}

// The lists are sized by coordinates, not by names, so that a vector free
// constraint or a skipped name never reads past them.
void GeometryEngineNameBasedInterface::FreeConstraintAccelerationsReal(std::vector<CEString> const& names,
                                                                       std::vector<SCReal>& states,
                                                                       std::vector<SCReal>& accelerations) {
    if (!m_mechanics_engine) return;
    std::vector<FreeConstraint*> const list = FreeList(m_engine, names);
    // With nothing free there is no state to impose: the model is evaluated as it stands and
    // accelerations is left untouched.
    if (list.empty()) {
        MarkStale(*m_mechanics_engine);
        m_mechanics_engine->NumericEvaluateModel();
        return;
    }
    std::size_t const n = Coordinates(list);
    // This has to come before the first override is set, since returning later would leave flags
    // raised. Longer lists are accepted and their extra entries ignored.
    if (states.size() < n || accelerations.size() < n) return;
    // The cursor counts coordinates, not constraints. For a scalar followed by a vector, the
    // scalar takes states[0] and the vector takes states[1] and states[2], leaving k at 3, which
    // equals n.
    std::size_t k = 0;
    for (FreeConstraint* f : list) {
        f->overrideFlag = true;
        if (f->IsVector()) {
            f->underlyingVectorValue = s_vector(states[k], states[k + 1]);
            k += 2;
        } else {
            f->underlyingValue = states[k];
            k += 1;
        }
    }
    // All the overrides are in place before the first acceleration is read, because the
    // acceleration of one coordinate can depend on the state of the others.
    MarkStale(*m_mechanics_engine);
    // The second pass takes the same list in the same steps, so accelerations[i] belongs to the
    // coordinate whose value was states[i].
    std::size_t b = 0;
    for (FreeConstraint* f : list) {
        if (f->IsVector()) {
            s_vector const a = m_mechanics_engine->NumericResultantVectorAcceleration(f);
            accelerations[b] = a.x;
            accelerations[b + 1] = a.y;
            b += 2;
        } else {
            accelerations[b] = m_mechanics_engine->NumericResultantAcceleration(f);
            b += 1;
        }
    }
    // No solve of the whole figure at the state: an integrator asks for many states per step
    // and sets the positions it accepts itself.
    Release(list);
}

// Evaluates the model once with the named free constraints held at the given values, then lets
// them go. Values are matched by position in names, one for each name, unlike the lists counted by
// coordinates elsewhere.
void GeometryEngineNameBasedInterface::ResolveGeometryAt(std::vector<CEString> const& names,
                                                         std::vector<SCReal>& values) {
    if (!m_mechanics_engine || values.size() < names.size()) return;
    if (names.empty()) {
        m_mechanics_engine->NumericEvaluateModel();
        return;
    }
    std::vector<FreeConstraint*> held;
    for (std::size_t i = 0; i < names.size(); ++i) {
        FreeConstraint* f = AsFree(m_engine, names[i]);
        // A skipped name still uses up its value: with names A, B, C, values 1, 2, 3 and B not
        // free, A gets 1 and C gets 3.
        if (!f) continue;
        f->overrideFlag = true;
        f->underlyingValue = values[i];
        // Only constraints that were really overridden are remembered, so Release touches no
        // others.
        held.push_back(f);
    }
    // The evaluation must run while the flags are up; after Release it would no longer see the
    // given values.
    m_mechanics_engine->NumericEvaluateModel();
    Release(held);
}

// Stores the values in the constraints themselves through SetConstraintValue, with no override to
// release, so they remain after the call. This is how an integrator can put an accepted state into
// the figure.
void GeometryEngineNameBasedInterface::SetFreeConstraintUnderlyingValues(std::vector<CEString> const& names,
                                                                         std::vector<double>& values) {
    std::vector<FreeConstraint*> const list = FreeList(m_engine, names);
    // Too few values change nothing, not even the variables, because the test precedes the loading
    // below.
    if (values.size() < Coordinates(list)) return;
    // Values the variable engine still owes the figure (after mechanics were added, say) are
    // loaded now; loaded by the next full solve they would overwrite the values set here.
    if (m_engine && !list.empty()) {
        m_engine->ForgetRefreshedMembers();
        m_engine->ComputeVariableValues(false);
    }
    // Skipped names use up no values here, in contrast to ResolveGeometryAt. With a scalar and
    // then a vector, the values 3, 4, 5 set the scalar to 3 and the vector to (4, 5).
    std::size_t i = 0;
    for (FreeConstraint* f : list) {
        if (f->IsVector()) {
            f->SetConstraintValue(s_vector(SCReal(values[i]), SCReal(values[i + 1])));
            i += 2;
        } else {
            f->SetConstraintValue(SCReal(values[i]));
            i += 1;
        }
    }
}
