// Masses, moments, applied forces and torques, friction; springs, dampers and
// actuators with the force objects that feed them a distance or an angle.

#include "algebra/RValue.h"
#include "geometry/VariableEngine.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsEnvironment.h"
#include "mechanics/MechanicsObject.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"

namespace {

// Turns masses, moments, applied loads, friction and spring-damper-actuator groups into forces and
// torques, as symbolic expressions and as real numbers. Symbolic methods mostly work on a cached
// position, direction, distance or angle and differentiate it by the environment's time. Numeric
// ones read rates from derivatives carried by the numeric cache, so the matching cache has to be
// filled before a force is asked for. Quantities are kept as a symbolic scalar beside a plain real
// value, and the refresh methods carry those values to and from the variable engine. Force objects
// for a combination measure a distance or angle and hand it, with its rate, to the shared law.
SymScalar CurrentTime(MechanicsEnvironment* environment) {
    return environment ? environment->CurrentTime() : SymScalar(0);
}

// The law with the variable put for itself, so that intermediate variables
// that depend on it are renewed over their own definitions.
SymScalar RenewedIn(SymScalar law, SymScalar variable) {
    // The null test has to come first, because IsVariable is reached through the pointer. An
    // actuator or friction law built without a variable passes through here unchanged.
    if (!variable.GetRValue() || !variable->IsVariable()) return law;
    SymScalar value(variable);
    return law.EvaluateAt(variable, value, true);
}

// The law with value put for the variable; unchanged when the variable is not
// a plain variable.
SymScalar SubstitutedIn(SymScalar law, SymScalar variable, SymScalar value) {
    if (!variable.GetRValue() || !variable->IsVariable()) return law;
    return law.EvaluateAt(variable, value, true);
}

SCReal Times(SCReal const& k, SCReal const& x) { return k * x; }

} // namespace

// ---- MassObject ----

MassObject::MassObject(SCGObject p, SymScalar const& m) : mass(m), massValue(m.RealValue()) { point = p; }

// The real value lives in two places, inside the symbolic mass and in massValue, so both are
// written together.
void MassObject::SetQuantityRealValue(SCReal const& value) {
    mass.SetRealValue(value);
    massValue = value;
}

// Gives the body force minus inertia, so a freely moving mass yields zero: with inertial mass 2,
// body force (0, -20) and acceleration (0, -10) the result is (0, 0). Without an environment there
// is no body force and the mass itself serves as the inertial mass.
SymVector MassObject::Force(MechanicsEnvironment* environment) {
    SymVector velocity(SymScalar(0), SymScalar(0), false);
    SymVector acceleration(SymScalar(0), SymScalar(0), false);
    // The measurement fills both vectors; velocity is needed just as an output argument, and the
    // acceleration alone enters the force.
    MechanicsEngine::MeasureVelocityAcceleration(SymVector(cachedPosition), velocity, acceleration,
                                                 CurrentTime(environment));
    SymVector const body = environment ? environment->BodyForce(mass) : SymVector(SymScalar(0), SymScalar(0), false);
    SymScalar const inertial = environment ? environment->InertialMass(mass) : mass;
    return body - inertial * acceleration;
}

s_vector MassObject::NumericForce(MechanicsEnvironment* environment) {
    SCReal const m0 = mass.RealValue();
    s_vector body(SCReal(0), SCReal(0));
    SCReal inertial = m0;
    if (environment) {
        body = environment->NumericBodyForce(m0);
        inertial = environment->NumericInertialMass(m0);
    }
    // The coordinates carry their own time derivatives, so acceleration is read off them rather
    // than computed from stored samples. A position cached as bare numbers would lose the inertia
    // term.
    SCReal const ax(numericCachedPosition.x.SecondDerivative());
    SCReal const ay(numericCachedPosition.y.SecondDerivative());
    return s_vector(body.x - inertial * ax, body.y - inertial * ay);
}

// Inertia force when the coordinate named by accelerated has unit acceleration: the point then
// accelerates by the derivative of its position with respect to that coordinate. For x = 3q and an
// inertial mass of 2 the x component is -6. Body force is left out, and the live position P() is
// used, not the cached one.
SymVector MassObject::ForceFromUnitParameterAcceleration(MechanicsEnvironment* environment, SymScalar accelerated) {
    SymPoint const p = P();
    SymScalar const dx = p.x().Clean().DerivativeTop(accelerated);
    SymScalar const dy = p.y().Clean().DerivativeTop(accelerated);
    SymScalar const inertial = environment ? environment->InertialMass(mass) : mass;
    return SymVector(-inertial * dx, -inertial * dy, false);
}

// ---- MomentObject ----

MomentObject::MomentObject(SCGObject l, SymScalar const& m) : moment(m), momentValue(m.RealValue()) { line = l; }

void MomentObject::SetQuantityRealValue(SCReal const& value) {
    moment.SetRealValue(value);
    momentValue = value;
}

// Rotational counterpart of the mass: the cached angle takes the place of the position and the
// moment that of the mass. There is no body term, so a constant angular velocity gives zero
// torque.
SymScalar MomentObject::Torque(MechanicsEnvironment* environment) {
    SymScalar velocity;
    SymScalar acceleration;
    MechanicsEngine::MeasureVelocityAcceleration(cachedAngle, velocity, acceleration, CurrentTime(environment));
    SymScalar const inertial = environment ? environment->InertialMass(moment) : moment;
    return -inertial * acceleration;
}

// The inertia torque opposes the angular acceleration in both works.
SCReal MomentObject::NumericTorque(MechanicsEnvironment* environment) {
    SCReal const i0 = moment.RealValue();
    SCReal const inertial = environment ? environment->NumericInertialMass(i0) : i0;
    return -Times(inertial, SCReal(numericCachedAngle.SecondDerivative()));
}

// With an angle of 2q and an inertial moment of 4, unit acceleration of q gives a torque of -8.
SymScalar MomentObject::TorqueFromUnitParameterAcceleration(MechanicsEnvironment* environment, SymScalar accelerated) {
    SymScalar const rate = Angle().Clean().DerivativeTop(accelerated);
    SymScalar const inertial = environment ? environment->InertialMass(moment) : moment;
    return -inertial * rate;
}

// ---- AppliedTorque ----

AppliedTorque::AppliedTorque(SCGObject l, SymScalar const& t) : torque(t), torqueValue(t.RealValue()) { line = l; }

void AppliedTorque::SetQuantityRealValue(SCReal const& value) {
    torque.SetRealValue(value);
    torqueValue = value;
}

// An applied torque is the same whatever the environment or motion, which is why the argument is
// unnamed and no cache is read.
SymScalar AppliedTorque::Torque(MechanicsEnvironment*) { return torque; }

SCReal AppliedTorque::NumericTorque(MechanicsEnvironment*) { return torque.RealValue(); }

// ---- AppliedForce ----

AppliedForce::AppliedForce(SCGObject p, SymVector const& f)
    : force(f), forceValue(f.x().RealValue(), f.y().RealValue()) {
    point = p;
}

// A vector load needs two engine expressions, one for each component: quantityHandle stands for x
// and yHandle for y.
void AppliedForce::AddToVariableEngine(VariableEngine& engine) {
    CVAddToVariableEngine(engine);
    SymScalar x = force.x();
    engine.ConsolidateVariables(x);
    SCGObject xh;
    engine.AddExpression(x, xh, false);
    quantityHandle = xh;
    SymScalar y = force.y();
    engine.ConsolidateVariables(y);
    SCGObject yh;
    engine.AddExpression(y, yh, false);
    yHandle = yh;
    // Consolidation worked on local scalars, so they are stored back to keep the force in step
    // with the expressions given to the engine.
    force.setxy(x, y);
    // Comes last because the refresh skips a component whose handle is still empty; now both
    // handles exist and receive their starting values.
    RefreshVariableEngine(engine);
}

void AppliedForce::RefreshVariableEngine(VariableEngine& engine) {
    CVRefreshVariableEngine(engine);
    s_vector const v = MeasureVectorRealValue();
    if (quantityHandle) engine.SetRealValue(quantityHandle, v.x);
    if (yHandle) engine.SetRealValue(yHandle, v.y);
}

void AppliedForce::RefreshFromVariableEngine(VariableEngine& engine) {
    CVRefreshFromVariableEngine(engine);
    // Both components are taken from the engine or neither is. If either handle is missing, the
    // values are recomputed from the symbolic components instead, so x and y never come from
    // different sources.
    if (quantityHandle && yHandle) {
        SCReal const x = engine.RealValue(quantityHandle);
        SCReal const y = engine.RealValue(yHandle);
        force.setrealxy(x, y);
        forceValue = s_vector(x, y);
        return;
    }
    RefreshRealValue();
}

void AppliedForce::RefreshRealValue() {
    CVRefreshRealValue();
    SymScalar x = force.x();
    SymScalar y = force.y();
    x.RefreshRealValue();
    y.RefreshRealValue();
    // Both components are refreshed before either is written back, so the force and forceValue
    // receive the same pair.
    force.setrealxy(x.RealValue(), y.RealValue());
    forceValue = s_vector(x.RealValue(), y.RealValue());
}

SymVector AppliedForce::Force(MechanicsEnvironment*) { return force; }

s_vector AppliedForce::NumericForce(MechanicsEnvironment*) { return force.RealVector(); }

// The symbolic force is replaced whole, but forceValue changes just for numeric components.
// Setting (5, a) over a stored value of (1, 2) leaves forceValue at (5, 2), as a symbol gives no
// number here.
void AppliedForce::SetForce(SymVector const& f) {
    force = f;
    SymScalar const x = f.x();
    SymScalar const y = f.y();
    if (x.GetRValue() && x->IsNumeric()) forceValue.x = x.RealValue();
    if (y.GetRValue() && y->IsNumeric()) forceValue.y = y.RealValue();
}

// ---- AppliedForceAlongVector ----

AppliedForceAlongVector::AppliedForceAlongVector(SymGVector* v, SymScalar m)
    : magnitude(m), magnitudeValue(m.RealValue()), vector(v), cachedDirection(SymScalar(0), SymScalar(0), false) {
    // The force acts at the vector's second point.
    if (v) point = SCGObject(v->point2());
}

void AppliedForceAlongVector::SetQuantityRealValue(SCReal const& value) {
    magnitude.SetRealValue(value);
    magnitudeValue = value;
}

SymVector AppliedForceAlongVector::V() const {
    SymBasicGeomObj* b = SymGeomModel::AsSymBasicGeomObj(vector.get());
    // The fallback is a unit vector rather than a zero one because Force divides by the length of
    // the direction.
    if (!b) return SymVector(SymScalar(1), SymScalar(0), false);
    return -b->AsVector().perpendicular();
}

s_vector AppliedForceAlongVector::NumericV() const { return vector ? vector->as_vector() : s_vector(); }

// Midpoint of the vector's end points, for example (2, 1) for ends (0, 0) and (4, 2). The cast
// also covers an empty or non-segment vector, which yields a default point.
s_point AppliedForceAlongVector::NumericVectorCenter() const {
    auto* segment = dynamic_cast<gsegment*>(vector.get());
    if (!segment) return s_point();
    s_point const a = segment->point1()->as_point();
    s_point const b = segment->point2()->as_point();
    return s_point(SCReal(0.5) * (a.x + b.x), SCReal(0.5) * (a.y + b.y));
}

// Force reads cachedDirection, not the geometry, so this has to run again after the vector
// changes. The direction is simplified like the position because it is later divided by its own
// length.
void AppliedForceAlongVector::DoCache(SymGeomModel& model) {
    cachedPosition = P();
    cachedDirection = V();
    Simplify(model, cachedPosition);
    Simplify(model, cachedDirection);
}

void AppliedForceAlongVector::DoNumericCache() {
    numericCachedPosition = NumericP();
    numericCachedDirection = NumericV();
}

// The base class handles its own cache, while the direction belongs to this class and needs the
// same substitution. Leaving it out would keep the old variable in the direction after it had gone
// from the position.
void AppliedForceAlongVector::EvaluateCacheAt(SymScalar variable, SymScalar value) {
    PointForce::EvaluateCacheAt(variable, value);
    // Both components are taken out before cachedDirection is overwritten.
    SymScalar x = cachedDirection.x();
    SymScalar y = cachedDirection.y();
    cachedDirection = SymVector(x.EvaluateAt(variable, value, true), y.EvaluateAt(variable, value, true), false);
}

// Dividing by the length makes the vector supply direction alone, so stretching it does not change
// the load. A cached direction of (3, 4) with magnitude 10 gives (6, 8).
SymVector AppliedForceAlongVector::Force(MechanicsEnvironment*) {
    SymVector const unit = cachedDirection / cachedDirection.representation()->length();
    return magnitude * unit;
}

s_vector AppliedForceAlongVector::NumericForce(MechanicsEnvironment*) {
    // Normalises a copy, so the cached direction keeps its length for later calls.
    s_vector unit = numericCachedDirection;
    unit.normalise();
    return s_vector(magnitudeValue * unit.x, magnitudeValue * unit.y);
}

// ---- FrictionForce ----

FrictionForce::FrictionForce(SymGPoint* p, SymScalar given, SymScalar speed)
    : law(RenewedIn(given, speed)),
      speedVariable(speed),
      lawValue(given.RealValue()),
      velocity(SymScalar(0), SymScalar(0), false) {
    point = SCGObject(p);
}

void FrictionForce::SetQuantityRealValue(SCReal const& value) {
    law.SetRealValue(value);
    lawValue = value;
}

// Velocity comes from differentiating the cached position by time, so the position must still be
// expressed in time when this runs. The overload taking a vector then applies the law.
SymVector FrictionForce::Force(MechanicsEnvironment* environment) {
    SymVector v(SymScalar(0), SymScalar(0), false);
    v = MechanicsEngine::MeasureVelocity(SymVector(cachedPosition), CurrentTime(environment));
    return Force(v);
}

s_vector FrictionForce::NumericForce(MechanicsEnvironment*) {
    s_vector const v(SCReal(numericCachedPosition.x.FirstDerivative()),
                     SCReal(numericCachedPosition.y.FirstDerivative()));
    return NumericForce(v);
}

// Scales the reversed velocity so that its length equals the law's value at the current speed.
// With a law of 2s and v = (3, 4), the speed is 5, the law gives 10 and the force is (-6, -8).
SymVector FrictionForce::Force(SymVector v) {
    SymScalar copy(law);
    // The copy gets its own contents before the substitution, so the stored law stays a function
    // of the speed variable and can be used at another speed.
    copy.OwnContents();
    SymScalar const s = v.representation()->length();
    SymScalar const f = SubstitutedIn(copy, speedVariable, s);
    SymVector result = (-v) * (f / s);
    result.representation()->EvaluateSelf();
    return result;
}

// At rest the direction is undefined: no friction acts below a speed of 1e-12.
s_vector FrictionForce::NumericForce(s_vector v) {
    SCReal const s = v.length();
    // Written as a negated comparison so that a NaN speed also ends here, and the division by s
    // below never sees zero.
    if (!(s.AsDouble() > 1e-12)) return s_vector(SCReal(0), SCReal(0));
    SymScalar copy(law);
    copy.OwnContents();
    SCReal f = copy.RealValue();
    // Without a plain speed variable the law does not depend on speed, and the real value read
    // above is the friction magnitude.
    if (speedVariable.GetRValue() && speedVariable->IsVariable()) f = copy.EvaluateAtReal(speedVariable, s);
    SCReal const k = f * (SCReal(1) / s);
    return s_vector(-(k * v.x), -(k * v.y));
}

// Stores the velocity the engine measures at the point; the acceleration is dropped. A null engine
// leaves the previous velocity in place.
void FrictionForce::ComputeVelocityVector(MechanicsEngine* engine) {
    if (!engine) return;
    SymVector acceleration(SymScalar(0), SymScalar(0), false);
    engine->MeasureCoordinatesVelocityAcceleration(point, velocity, acceleration);
}

void FrictionForce::ComputeNumericVelocityVector(MechanicsEngine* engine) {
    if (!engine) return;
    s_vector acceleration;
    engine->NumericMeasureCoordinatesVelocityAcceleration(point, numericVelocity, acceleration);
}

// ---- Spring ----

Spring::Spring(SymScalar const& constant, SymScalar const& length)
    : naturalLength(length),
      springConstant(constant),
      naturalLengthValue(length.RealValue()),
      springConstantValue(constant.RealValue()) {}

// The spring has two quantities, so the constant uses quantityHandle and the natural length a
// handle of its own. The closing refresh needs both handles and pushes the current real values
// into the engine.
void Spring::AddToVariableEngine(VariableEngine& engine) {
    CVAddToVariableEngine(engine);
    engine.ConsolidateVariables(springConstant);
    SCGObject kh;
    engine.AddExpression(springConstant, kh, false);
    quantityHandle = kh;
    engine.ConsolidateVariables(naturalLength);
    SCGObject lh;
    engine.AddExpression(naturalLength, lh, false);
    naturalLengthHandle = lh;
    RefreshVariableEngine(engine);
}

void Spring::RefreshVariableEngine(VariableEngine& engine) {
    CVRefreshVariableEngine(engine);
    if (quantityHandle) engine.SetRealValue(quantityHandle, springConstantValue);
    if (naturalLengthHandle) engine.SetRealValue(naturalLengthHandle, naturalLengthValue);
}

void Spring::RefreshFromVariableEngine(VariableEngine& engine) {
    CVRefreshFromVariableEngine(engine);
    if (quantityHandle) springConstantValue = engine.RealValue(quantityHandle);
    if (naturalLengthHandle) naturalLengthValue = engine.RealValue(naturalLengthHandle);
}

// The expressions are refreshed before their values are read; reading first would copy the old
// numbers into the plain members.
void Spring::RefreshRealValue() {
    CVRefreshRealValue();
    springConstant.RefreshRealValue();
    naturalLength.RefreshRealValue();
    springConstantValue = springConstant.RealValue();
    naturalLengthValue = naturalLength.RealValue();
    springConstant.SetRealValue(springConstantValue);
    naturalLength.SetRealValue(naturalLengthValue);
}

// The force is negative when the spring is longer than its natural length and positive when
// shorter. With constant 10 and natural length 2, x = 3 gives -10 and x = 1.5 gives 5.
SymScalar Spring::Force(SymScalar x) { return (-springConstant) * (x - naturalLength); }

// Reads the numbers held by the symbolic scalars, not the plain members, so it relies on those
// scalars having been refreshed.
SCReal Spring::NumericForce(SCReal x) { return -springConstant.RealValue() * (x - naturalLength.RealValue()); }

// ---- Damper ----

Damper::Damper(SymScalar const& c) : coefficient(c), coefficientValue(c.RealValue()) {}

void Damper::SetQuantityRealValue(SCReal const& value) {
    coefficient.SetRealValue(value);
    coefficientValue = value;
}

// Opposes the rate: a coefficient of 4 and a rate of 0.5 give -2.
SymScalar Damper::Force(SymScalar v) { return (-coefficient) * v; }

SCReal Damper::NumericForce(SCReal v) { return -coefficient.RealValue() * v; }

// ---- Actuator ----

Actuator::Actuator(SymScalar given, SymScalar length, SymScalar rate)
    : law(given), lengthVariable(length), rateVariable(rate), forceValue(SCReal(0)) {
    // Renews the law in the length first and then in the rate. Either variable may be missing, in
    // which case that step returns the law as it was.
    law = RenewedIn(RenewedIn(given, lengthVariable), rateVariable);
    forceValue = given.RealValue();
}

void Actuator::SetQuantityRealValue(SCReal const& value) {
    law.SetRealValue(value);
    forceValue = value;
}

// Puts the actual length and rate into a private copy of the law. For a law of 2L + 3R, with L and
// R as its variables, x = 4 and v = 5 give 23. Unlike the spring and damper, no sign is added: the
// law's own sign decides the direction.
SymScalar Actuator::Force(SymScalar x, SymScalar v) {
    SymScalar copy(law);
    copy.OwnContents();
    SymScalar result = SubstitutedIn(SubstitutedIn(copy, lengthVariable, x), rateVariable, v);
    return result->Evaluate();
}

SCReal Actuator::NumericForce(SCReal x, SCReal v) {
    SymScalar copy(law);
    copy.OwnContents();
    SymScalar const xs(x);
    // The length goes in symbolically first, which leaves at most the rate variable for the real
    // evaluation below.
    SymScalar evaluated = SubstitutedIn(copy, lengthVariable, xs)->Evaluate();
    // With no rate variable to fill in, the law is already complete once the length is known.
    if (!rateVariable.GetRValue() || !rateVariable->IsVariable()) return evaluated.RealValue();
    return evaluated.EvaluateAtReal(rateVariable, v);
}

// ---- SpringDamperActuator ----

SpringDamperActuator::SpringDamperActuator(Spring* s, Damper* d, Actuator* a)
    : spring(s), damper(d), actuator(a), hasSpring(s != nullptr), hasDamper(d != nullptr), hasActuator(a != nullptr) {}

// Visits the parts that are present, in a fixed order. Each pointer is cast to its concrete class
// before going up to MechanicsObject; the casts are unchecked and rely on the constructor having
// put each kind of part in its own member.
template <class F>
void SpringDamperActuator::ForEachPart(F f) {
    if (hasSpring) f(static_cast<MechanicsObject*>(static_cast<Spring*>(spring.get())));
    if (hasDamper) f(static_cast<MechanicsObject*>(static_cast<Damper*>(damper.get())));
    if (hasActuator) f(static_cast<MechanicsObject*>(static_cast<Actuator*>(actuator.get())));
}

void SpringDamperActuator::AddToVariableEngine(VariableEngine& engine) {
    CVAddToVariableEngine(engine);
    ForEachPart([&engine](MechanicsObject* part) { part->AddToVariableEngine(engine); });
}

void SpringDamperActuator::RefreshVariableEngine(VariableEngine& engine) {
    CVRefreshVariableEngine(engine);
    ForEachPart([&engine](MechanicsObject* part) { part->RefreshVariableEngine(engine); });
}

void SpringDamperActuator::RefreshFromVariableEngine(VariableEngine& engine) {
    CVRefreshFromVariableEngine(engine);
    ForEachPart([&engine](MechanicsObject* part) { part->RefreshFromVariableEngine(engine); });
}

void SpringDamperActuator::RefreshRealValue() {
    CVRefreshRealValue();
    ForEachPart([](MechanicsObject* part) { part->RefreshRealValue(); });
}

// Parts act in parallel, so their forces add: the spring sees the length, the damper the rate and
// the actuator both. A spring of constant 10 and natural length 2 with a damper of 4, at x = 3 and
// v = 0.5, gives -10 - 2 = -12. With no parts the total is zero.
SymScalar SpringDamperActuator::Force(SymScalar x, SymScalar v) {
    SymScalar total(0);
    if (hasSpring) total = total + static_cast<Spring*>(spring.get())->Force(x);
    if (hasDamper) total = total + static_cast<Damper*>(damper.get())->Force(v);
    if (hasActuator) total = total + static_cast<Actuator*>(actuator.get())->Force(x, v);
    return total;
}

SCReal SpringDamperActuator::NumericForce(SCReal x, SCReal v) {
    // The spring and damper compute from the real values inside their symbolic scalars, so those
    // are renewed before the sum. This makes a numeric evaluation change the state of the parts.
    RefreshRealValue();
    SCReal total(0);
    if (hasSpring) total = total + static_cast<Spring*>(spring.get())->NumericForce(x);
    if (hasDamper) total = total + static_cast<Damper*>(damper.get())->NumericForce(v);
    if (hasActuator) total = total + static_cast<Actuator*>(actuator.get())->NumericForce(x, v);
    return total;
}

// ---- the force objects of a combination ----

SpringDamperActuatorForceObject::SpringDamperActuatorForceObject(SCGObject first, SCGObject second,
                                                                 SpringDamperActuator* c)
    : combination(c) {
    SetPoints(first, second);
}

// The cast is unchecked and holds because the constructor accepts just this type. Callers test
// combination for null before using the result.
SpringDamperActuator* SpringDamperActuatorForceObject::Combination() const {
    return static_cast<SpringDamperActuator*>(combination.get());
}

// The combination's quantities reach the engine through the force object that holds it, and the
// three refresh methods below forward in the same way.
void SpringDamperActuatorForceObject::AddToVariableEngine(VariableEngine& engine) {
    CVAddToVariableEngine(engine);
    if (combination) Combination()->AddToVariableEngine(engine);
}

void SpringDamperActuatorForceObject::RefreshVariableEngine(VariableEngine& engine) {
    CVRefreshVariableEngine(engine);
    if (combination) Combination()->RefreshVariableEngine(engine);
}

void SpringDamperActuatorForceObject::RefreshFromVariableEngine(VariableEngine& engine) {
    CVRefreshFromVariableEngine(engine);
    if (combination) Combination()->RefreshFromVariableEngine(engine);
}

void SpringDamperActuatorForceObject::RefreshRealValue() {
    CVRefreshRealValue();
    if (combination) Combination()->RefreshRealValue();
}

SymScalar SpringDamperActuatorForceObject::Force(MechanicsEnvironment* environment) {
    if (!combination) return SymScalar(0);
    SymScalar t = CurrentTime(environment);
    // The rate is the derivative of the cached distance by time, so the distance has to be cached
    // as an expression in time. Once a number has been put for time, the damper would see no
    // motion.
    SymScalar const rate = cachedDistance->Derivative(t);
    return Combination()->Force(cachedDistance, rate);
}

SCReal SpringDamperActuatorForceObject::NumericForce(MechanicsEnvironment*) {
    if (!combination) return SCReal(0);
    // The distance carries its first derivative, which supplies the rate without another
    // measurement.
    return Combination()->NumericForce(numericCachedDistance, SCReal(numericCachedDistance.FirstDerivative()));
}

RotationalSpringDamperActuatorForceObject::RotationalSpringDamperActuatorForceObject(SCGObject first, SCGObject second,
                                                                                     SpringDamperActuator* c)
    : combination(c) {
    SetLines(first, second);
}

SpringDamperActuator* RotationalSpringDamperActuatorForceObject::Combination() const {
    return static_cast<SpringDamperActuator*>(combination.get());
}

void RotationalSpringDamperActuatorForceObject::AddToVariableEngine(VariableEngine& engine) {
    CVAddToVariableEngine(engine);
    if (combination) Combination()->AddToVariableEngine(engine);
}

void RotationalSpringDamperActuatorForceObject::RefreshVariableEngine(VariableEngine& engine) {
    CVRefreshVariableEngine(engine);
    if (combination) Combination()->RefreshVariableEngine(engine);
}

void RotationalSpringDamperActuatorForceObject::RefreshFromVariableEngine(VariableEngine& engine) {
    CVRefreshFromVariableEngine(engine);
    if (combination) Combination()->RefreshFromVariableEngine(engine);
}

void RotationalSpringDamperActuatorForceObject::RefreshRealValue() {
    CVRefreshRealValue();
    if (combination) Combination()->RefreshRealValue();
}

// Uses the same combination with an angle in place of a distance, so the spring's natural length
// acts as a rest angle and the result is a torque. Constant 5, rest angle 0.5 and angle 0.75 give
// -1.25 from the spring.
SymScalar RotationalSpringDamperActuatorForceObject::Torque(MechanicsEnvironment* environment) {
    if (!combination) return SymScalar(0);
    SymScalar t = CurrentTime(environment);
    SymScalar const rate = cachedAngle->Derivative(t);
    return Combination()->Force(cachedAngle, rate);
}

SCReal RotationalSpringDamperActuatorForceObject::NumericTorque(MechanicsEnvironment*) {
    // Without a combination the object adds no torque, matching the symbolic method.
    if (!combination) return SCReal(0);
    return Combination()->NumericForce(numericCachedAngle, SCReal(numericCachedAngle.FirstDerivative()));
}
