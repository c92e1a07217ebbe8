/*
 * Supplies the shared base behaviour of mechanical objects and the virtual work of forces and
 * torques. Work is a generalised force times the rate of its matching coordinate: the symbolic
 * path multiplies two WorkFactors in WorkOf, the numeric path fills two small arrays for
 * NumericWork. The four families below choose the coordinate (a point's position, a line's
 * direction, the distance of two points, the angle of two lines) and ask Force or Torque for the
 * other factor. DoCache stores that coordinate and must come before EvaluateCacheAt. The
 * variable-engine methods carry an object's quantity to and from its vertex.
 */
#include "mechanics/MechanicsObject.h"

#include "algebra/RValue.h"
#include "geometry/VariableEngine.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymGeomModel.h"

namespace {

SymBasicGeomObj* SymbolicPart(SCGObject const& g) { return SymGeomModel::AsSymBasicGeomObj(g.get()); }

SymPoint SymbolicPoint(SCGObject const& g) {
    SymBasicGeomObj* b = SymbolicPart(g);
    return b ? b->AsPoint() : SymPoint(SymScalar(0), SymScalar(0));
}

SymLine SymbolicLine(SCGObject const& g) {
    SymBasicGeomObj* b = SymbolicPart(g);
    return b ? b->AsLine() : SymLine();
}

s_point NumericPoint(SCGObject const& g) { return g ? g->as_point() : s_point(); }
s_line NumericLine(SCGObject const& g) { return g ? g->as_line() : s_line(); }

// The derivative of the cleaned expression with respect to q.
SymScalar Rate(SymScalar const& e, SymScalar q) { return e.Clean().DerivativeTop(q); }

SymVector Rate(SymVector const& v, SymScalar q) { return SymVector(Rate(v.x(), q), Rate(v.y(), q), false); }

// The first time derivative carried by a number, as a plain number.
SCReal FirstRate(SCReal const& x) { return SCReal(x.FirstDerivative()); }

SymScalar EvaluatedAt(SymScalar const& e, SymScalar variable, SymScalar value) {
    SymScalar copy(e);
    return copy.EvaluateAt(variable, value, true);
}

} // namespace

// ---- MechanicsObject ----

MechanicsObject::MechanicsObject() = default;
MechanicsObject::~MechanicsObject() = default;

bool MechanicsObject::Preprocess(MechanicsEngine*, bool) { return false; }
bool MechanicsObject::Postprocess(MechanicsEngine*) { return false; }
bool MechanicsObject::SetTimeDependent(MechanicsEngine* engine) { return Preprocess(engine, true); }
bool MechanicsObject::SetInstantaneous(MechanicsEngine* engine) { return Postprocess(engine); }
bool MechanicsObject::NumericPreprocess(MechanicsEngine*, bool) { return false; }
bool MechanicsObject::NumericPostprocess(MechanicsEngine*) { return false; }
void MechanicsObject::OnMechanicsEngineChanged(MechanicsEngine*) {}
void MechanicsObject::OnNumericMechanicsEngineChanged(MechanicsEngine*) {}
void MechanicsObject::SetQuantityRealValue(SCReal const&) {}
bool MechanicsObject::ForceOnPinContribution(MechanicsEnvironment*, SCGObject, SCGObject, SymVector&) { return false; }
bool MechanicsObject::NumericForceOnPinContribution(MechanicsEnvironment*, SCGObject, SCGObject, s_vector&) {
    return false;
}
bool MechanicsObject::SubstituteInitialVelocity(MechanicsEngine*, SymExpression&) { return false; }
int MechanicsObject::AddToDifferentialEquations(MechanicsEngine*, SymScalarList&, int, SymScalarList&, SymScalarList&) {
    return 0;
}
void MechanicsObject::PostprocessDifferentialEquations(MechanicsEngine*, VariableOccurrences&) {}
void MechanicsObject::InitializeNames(GeometryEngine*) {}

void MechanicsObject::AddQuantityToVariableEngine(VariableEngine& engine, SymScalar& quantity) {
    CVAddToVariableEngine(engine);
    engine.ConsolidateVariables(quantity);
    SCGObject handle;
    // An expression without variables keeps the handle null: the refreshes
    // then recompute the value from the expression.
    engine.AddExpression(quantity, handle, false);
    // Assigned even when null, so a quantity that has become constant drops the vertex of its
    // previous expression.
    quantityHandle = handle;
    RefreshVariableEngine(engine);
}

void MechanicsObject::RefreshVariableEngine(VariableEngine& engine) {
    CVRefreshVariableEngine(engine);
    if (quantityHandle) engine.SetRealValue(quantityHandle, MeasureQuantityRealValue());
}

void MechanicsObject::RefreshFromVariableEngine(VariableEngine& engine) {
    CVRefreshFromVariableEngine(engine);
    if (!quantityHandle) RefreshRealValue();
    else SetQuantityRealValue(engine.RealValue(quantityHandle));
}

void MechanicsObject::RefreshRealValue() {
    CVRefreshRealValue();
    SymScalar q = Quantity();
    q.RefreshRealValue();
    SetQuantityRealValue(q.RealValue());
}

// Deletion spreads from a referenced object to this one. A null reference counts as unmarked, and
// an unmarked one does not clear a bit that is already set.
bool MechanicsObject::MarkWith(gobject* referenced) {
    bool const marked = referenced && referenced->marked_for_deletion();
    if (marked) set_state_bit(kBitMarkedForDeletion, true);
    return marked;
}

bool MechanicsObject::MarkWith(gobject* first, gobject* second) {
    bool const marked = (first && first->marked_for_deletion()) || (second && second->marked_for_deletion());
    if (marked) set_state_bit(kBitMarkedForDeletion, true);
    return marked;
}

// The expression is replaced in any case, the number just when the given scalar is numeric: 5 sets
// value to 5, while a symbolic k leaves the previous value. The node test comes first because
// given-> needs a node.
void MechanicsObject::SetWithValue(SymScalar& expression, SCReal& value, SymScalar const& given) {
    expression = given;
    if (given.GetRValue() && given->IsNumeric()) value = given.RealValue();
}

// ---- ForceObject ----

SymScalar ForceObject::VirtualWork(SymScalar parameter, MechanicsEnvironment* environment) {
    // The force is asked first so that an absent one returns before the derivative for the
    // displacement is taken.
    WorkFactor const force = ForceFactor(environment);
    if (!force.present) return SymScalar(0);
    return WorkOf(force, DisplacementFactor(parameter));
}
// No parameter is passed: the rates are the first derivatives carried by the figure's numbers, so
// those must already be evaluated with derivatives for the wanted motion. A count of 0 ends the
// work before the forces are computed.
SCReal ForceObject::NumericVirtualWork(MechanicsEnvironment* environment) {
    SCReal rates[2];
    int const count = NumericRates(rates);
    if (count == 0) return SCReal(0);
    SCReal forces[2];
    NumericGeneralisedForces(environment, forces);
    return NumericWork(forces, rates, count);
}

int ForceObject::NumericRates(SCReal[2]) { return 0; }
void ForceObject::NumericGeneralisedForces(MechanicsEnvironment*, SCReal[2]) {}

// Slot 1 is read when count is above 1, so a one-component force may leave it unset. Forces (0,
// -20) with rates (0.5, 2) give 0 * 0.5 + -20 * 2 = -40.
SCReal ForceObject::NumericWork(SCReal const forces[2], SCReal const rates[2], int count) {
    if (count <= 0) return SCReal(0);
    if (count == 1) return forces[0] * rates[0];
    return forces[0] * rates[0] + forces[1] * rates[1];
}
void ForceObject::DoCache(SymGeomModel&) {}
void ForceObject::DoNumericCache() {}
void ForceObject::EvaluateCacheAt(SymScalar, SymScalar) {}
// Unlike VirtualWork, two variables take part: accelerated shapes the force and parameter the
// displacement. They may differ, which gives the cross term between two coordinates.
SymScalar ForceObject::WorkFromUnitParameterAcceleration(MechanicsEnvironment* environment, SymScalar parameter,
                                                         SymScalar accelerated) {
    WorkFactor const force = UnitAccelerationFactor(environment, accelerated);
    if (!force.present) return SymScalar(0);
    return WorkOf(force, DisplacementFactor(parameter));
}

ForceObject::WorkFactor ForceObject::UnitAccelerationFactor(MechanicsEnvironment*, SymScalar) { return WorkFactor(); }
ForceObject::WorkFactor ForceObject::DisplacementFactor(SymScalar) { return WorkFactor(); }
ForceObject::WorkFactor ForceObject::ForceFactor(MechanicsEnvironment*) { return WorkFactor(); }

namespace {

// Requires the symbolic test and the cached number to agree on zero, after checking that there is
// a node at all.
bool IsTheNumberZero(SymScalar const& x) { return x.GetRValue() && x.IsZero() && x.RealValue().AsDouble() == 0; }

ForceObject::WorkFactor VectorFactor(SymVector const& v) {
    ForceObject::WorkFactor factor;
    factor.present = true;
    factor.is_vector = true;
    factor.vector = v;
    return factor;
}

// is_vector is left at its initial value, which has to be false for WorkOf to take the scalar
// product.
ForceObject::WorkFactor ScalarFactor(SymScalar const& s) {
    ForceObject::WorkFactor factor;
    factor.present = true;
    factor.scalar = s;
    return factor;
}

} // namespace

// A polar vector is left out: the product of two polar vectors is taken from their lengths
// and angles.
bool ForceObject::WorkFactor::ExactlyZero() const {
    // An absent factor counts as zero because WorkOf returns 0 for it. A false result means that
    // zero was not established, not that the factor is nonzero: a polar vector or one without a
    // representation also ends there.
    if (!present) return true;
    if (!is_vector) return IsTheNumberZero(scalar);
    return vector.representation() && vector.representation()->type() != 2 && IsTheNumberZero(vector.x()) &&
           IsTheNumberZero(vector.y());
}

SymScalar ForceObject::WorkOf(WorkFactor const& force, WorkFactor const& displacement) {
    // A vector paired with a scalar has no product here, so mismatched shapes give 0 like an
    // absent factor. Two vectors multiply to a scalar: (0, -20) and (1, 2) give -40.
    if (!force.present || !displacement.present || force.is_vector != displacement.is_vector) return SymScalar(0);
    return force.is_vector ? force.vector * displacement.vector : force.scalar * displacement.scalar;
}

// ---- PointForce ----

PointForce::PointForce() : cachedPosition(SymScalar(0), SymScalar(0)) {}

SymPoint PointForce::P() const { return SymbolicPoint(point); }
s_point PointForce::NumericP() const { return NumericPoint(point); }
// The position differentiated by the parameter: a point at (q, q*q) gives (1, 2*q), the weights
// with which the force components enter the work.
SymVector PointForce::VirtualDisplacement(SymScalar parameter) const { return Rate(SymVector(P()), parameter); }

ForceObject::WorkFactor PointForce::ForceFactor(MechanicsEnvironment* environment) {
    return VectorFactor(Force(environment));
}

// Slot 0 is x and slot 1 is y, and NumericGeneralisedForces must use the same order because
// NumericWork pairs them by index.
int PointForce::NumericRates(SCReal rates[2]) {
    s_point const p = NumericP();
    rates[0] = FirstRate(p.x);
    rates[1] = FirstRate(p.y);
    return 2;
}

void PointForce::NumericGeneralisedForces(MechanicsEnvironment* environment, SCReal forces[2]) {
    s_vector const f = NumericForce(environment);
    forces[0] = f.x;
    forces[1] = f.y;
}

void PointForce::DoCache(SymGeomModel& model) {
    cachedPosition = P();
    Simplify(model, cachedPosition);
}

void PointForce::DoNumericCache() { numericCachedPosition = NumericP(); }

// Reads and overwrites the cache, so successive calls add up: one can fix one variable and the
// next another. DoCache has to run again to regain the unevaluated position.
void PointForce::EvaluateCacheAt(SymScalar variable, SymScalar value) {
    cachedPosition =
        SymPoint(EvaluatedAt(cachedPosition.x(), variable, value), EvaluatedAt(cachedPosition.y(), variable, value));
}

ForceObject::WorkFactor PointForce::UnitAccelerationFactor(MechanicsEnvironment* environment, SymScalar accelerated) {
    return VectorFactor(ForceFromUnitParameterAcceleration(environment, accelerated));
}

ForceObject::WorkFactor PointForce::DisplacementFactor(SymScalar parameter) {
    return VectorFactor(VirtualDisplacement(parameter));
}

// The default puts no force against acceleration, yet the factor built from it is present, so the
// displacement is still derived and the work comes out as 0.
SymVector PointForce::ForceFromUnitParameterAcceleration(MechanicsEnvironment*, SymScalar) {
    return SymVector(SymScalar(0), SymScalar(0), false);
}

// The force counts for the pin it acts on; for another pin out is untouched. The body plays no
// part because a single-point force has no second end that could make it internal.
bool PointForce::ForceOnPinContribution(MechanicsEnvironment* environment, SCGObject pin, SCGObject, SymVector& out) {
    if (!(pin == point)) return false;
    out = Force(environment);
    return true;
}

bool PointForce::NumericForceOnPinContribution(MechanicsEnvironment* environment, SCGObject pin, SCGObject,
                                               s_vector& out) {
    if (!(pin == point)) return false;
    out = NumericForce(environment);
    return true;
}

// ---- LineTorque ----

LineTorque::LineTorque() = default;

SymScalar LineTorque::Angle() const { return angle(SymbolicLine(line)); }
SCReal LineTorque::NumericAngle() const { return angle(NumericLine(line)); }
// The turning rate of the line: a direction angle of 2*q gives 2, so a torque of 3 adds 3 * 2 = 6
// to the work.
SymScalar LineTorque::VirtualDisplacement(SymScalar parameter) const { return Rate(Angle(), parameter); }

ForceObject::WorkFactor LineTorque::ForceFactor(MechanicsEnvironment* environment) {
    return ScalarFactor(Torque(environment));
}

// One sign for both works: the numeric work is the torque times the rate of
// the direction angle, as the symbolic work is the torque times its virtual
// displacement; the torques of the subclasses carry the signs.
int LineTorque::NumericRates(SCReal rates[2]) {
    rates[0] = FirstRate(NumericAngle());
    return 1;
}

void LineTorque::NumericGeneralisedForces(MechanicsEnvironment* environment, SCReal forces[2]) {
    forces[0] = NumericTorque(environment);
}

void LineTorque::DoCache(SymGeomModel& model) {
    cachedAngle = Angle();
    Simplify(model, cachedAngle);
}

void LineTorque::DoNumericCache() { numericCachedAngle = NumericAngle(); }

void LineTorque::EvaluateCacheAt(SymScalar variable, SymScalar value) {
    cachedAngle = EvaluatedAt(cachedAngle, variable, value);
}

ForceObject::WorkFactor LineTorque::UnitAccelerationFactor(MechanicsEnvironment* environment, SymScalar accelerated) {
    return ScalarFactor(TorqueFromUnitParameterAcceleration(environment, accelerated));
}

ForceObject::WorkFactor LineTorque::DisplacementFactor(SymScalar parameter) {
    return ScalarFactor(VirtualDisplacement(parameter));
}

SymScalar LineTorque::TorqueFromUnitParameterAcceleration(MechanicsEnvironment*, SymScalar) { return SymScalar(0); }

// ---- TwoPointForce ----

SymPoint TwoPointForce::P0() const { return SymbolicPoint(firstPoint); }
SymPoint TwoPointForce::P1() const { return SymbolicPoint(secondPoint); }
s_point TwoPointForce::NumericP0() const { return NumericPoint(firstPoint); }
s_point TwoPointForce::NumericP1() const { return NumericPoint(secondPoint); }
SymScalar TwoPointForce::Distance() const { return distance(P0(), P1()); }
SCReal TwoPointForce::NumericDistance() const { return distance(NumericP0(), NumericP1()); }
// The derivative of the distance, so a motion that keeps the two points equally far apart yields
// no work, such as carrying both along together.
SymScalar TwoPointForce::VirtualDisplacement(SymScalar parameter) const { return Rate(Distance(), parameter); }

ForceObject::WorkFactor TwoPointForce::ForceFactor(MechanicsEnvironment* environment) {
    return ScalarFactor(Force(environment));
}

ForceObject::WorkFactor TwoPointForce::DisplacementFactor(SymScalar parameter) {
    return ScalarFactor(VirtualDisplacement(parameter));
}

int TwoPointForce::NumericRates(SCReal rates[2]) {
    // With points at (0, 0) and (3, 4) and the second moving at (1, 0), the distance 5 grows at 3
    // / 5 = 0.6; a force of 10 then gives work 6.
    rates[0] = FirstRate(NumericDistance());
    return 1;
}

void TwoPointForce::NumericGeneralisedForces(MechanicsEnvironment* environment, SCReal forces[2]) {
    forces[0] = NumericForce(environment);
}

void TwoPointForce::DoCache(SymGeomModel& model) {
    cachedDistance = Distance();
    Simplify(model, cachedDistance);
}

void TwoPointForce::DoNumericCache() { numericCachedDistance = NumericDistance(); }

void TwoPointForce::EvaluateCacheAt(SymScalar variable, SymScalar value) {
    cachedDistance = EvaluatedAt(cachedDistance, variable, value);
}

bool TwoPointForce::ForceOnPinContribution(MechanicsEnvironment* environment, SCGObject pin, SCGObject body,
                                           SymVector& out) {
    SCGObject other;
    // The pin must be one of the two ends; other becomes the opposite one, and out stays untouched
    // for an unrelated pin.
    if (pin == firstPoint) other = secondPoint;
    else if (pin == secondPoint) other = firstPoint;
    else return false;
    // A force between two points of one body is internal to it.
    if (body && body->is_rigidly_attached(other.get())) return false;
    // u points from the other end to the pin, so a positive force pushes the ends apart, matching
    // the growing distance that counts as positive displacement. Pin (3, 4), other (0, 0) and
    // force 10 give u = (0.6, 0.8) and out = (6, 8).
    SymVector u = SymVector(SymbolicPoint(pin)) - SymVector(SymbolicPoint(other));
    u = u / u.representation()->length();
    out = Force(environment) * u;
    return true;
}

bool TwoPointForce::NumericForceOnPinContribution(MechanicsEnvironment* environment, SCGObject pin, SCGObject body,
                                                  s_vector& out) {
    SCGObject other;
    if (pin == firstPoint) other = secondPoint;
    else if (pin == secondPoint) other = firstPoint;
    else return false;
    if (body && body->is_rigidly_attached(other.get())) return false;
    s_point const p = NumericPoint(pin);
    s_point const q = NumericPoint(other);
    s_vector u(p.x - q.x, p.y - q.y);
    u.normalise();
    SCReal const f = NumericForce(environment);
    out = s_vector(f * u.x, f * u.y);
    return true;
}

// ---- TwoLineTorque ----

SymLine TwoLineTorque::L0() const { return SymbolicLine(firstLine); }
SymLine TwoLineTorque::L1() const { return SymbolicLine(secondLine); }
s_line TwoLineTorque::NumericL0() const { return NumericLine(firstLine); }
s_line TwoLineTorque::NumericL1() const { return NumericLine(secondLine); }
// NumericAngle takes the lines in the same order; swapping them in one of the two could put the
// symbolic and numeric work out of step.
SymScalar TwoLineTorque::Angle() const { return angle(L0(), L1()); }
SCReal TwoLineTorque::NumericAngle() const { return angle(NumericL0(), NumericL1()); }
// Relative turning alone does work: when both lines turn at the same rate, the angle is constant
// and its derivative is 0.
SymScalar TwoLineTorque::VirtualDisplacement(SymScalar parameter) const { return Rate(Angle(), parameter); }

ForceObject::WorkFactor TwoLineTorque::ForceFactor(MechanicsEnvironment* environment) {
    return ScalarFactor(Torque(environment));
}

ForceObject::WorkFactor TwoLineTorque::DisplacementFactor(SymScalar parameter) {
    return ScalarFactor(VirtualDisplacement(parameter));
}

int TwoLineTorque::NumericRates(SCReal rates[2]) {
    rates[0] = FirstRate(NumericAngle());
    return 1;
}

void TwoLineTorque::NumericGeneralisedForces(MechanicsEnvironment* environment, SCReal forces[2]) {
    forces[0] = NumericTorque(environment);
}

void TwoLineTorque::DoCache(SymGeomModel& model) {
    cachedAngle = Angle();
    Simplify(model, cachedAngle);
}

void TwoLineTorque::DoNumericCache() { numericCachedAngle = NumericAngle(); }

void TwoLineTorque::EvaluateCacheAt(SymScalar variable, SymScalar value) {
    // Needs the angle stored by DoCache, and leaves numericCachedAngle as it was.
    cachedAngle = EvaluatedAt(cachedAngle, variable, value);
}
