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
void MechanicsObject::PostprocessDifferentialEquations(MechanicsEngine*, SymScalarList&) {}
void MechanicsObject::InitializeNames(GeometryEngine*) {}

void MechanicsObject::AddQuantityToVariableEngine(VariableEngine& engine, SymScalar& quantity) {
    CVAddToVariableEngine(engine);
    engine.ConsolidateVariables(quantity);
    SCGObject handle;
    // An expression without variables keeps the handle null: the refreshes
    // then recompute the value from the expression.
    engine.AddExpression(quantity, handle, false);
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

void MechanicsObject::SetWithValue(SymScalar& expression, SCReal& value, SymScalar const& given) {
    expression = given;
    if (given.GetRValue() && given->IsNumeric()) value = given.RealValue();
}

// ---- ForceObject ----

SymScalar ForceObject::VirtualWork(SymScalar, MechanicsEnvironment*) { return SymScalar(0); }
SCReal ForceObject::NumericVirtualWork(MechanicsEnvironment*) { return SCReal(0); }
void ForceObject::DoCache(SymGeomModel&) {}
void ForceObject::DoNumericCache() {}
void ForceObject::EvaluateCacheAt(SymScalar, SymScalar) {}
SymScalar ForceObject::WorkFromUnitParameterAcceleration(MechanicsEnvironment*, SymScalar, SymScalar) {
    return SymScalar(0);
}

// ---- PointForce ----

PointForce::PointForce() : cachedPosition(SymScalar(0), SymScalar(0)) {}

SymPoint PointForce::P() const { return SymbolicPoint(point); }
s_point PointForce::NumericP() const { return NumericPoint(point); }
SymVector PointForce::VirtualDisplacement(SymScalar parameter) const { return Rate(SymVector(P()), parameter); }

SymScalar PointForce::VirtualWork(SymScalar parameter, MechanicsEnvironment* environment) {
    return Force(environment) * VirtualDisplacement(parameter);
}

SCReal PointForce::NumericVirtualWork(MechanicsEnvironment* environment) {
    s_point const p = NumericP();
    s_vector const f = NumericForce(environment);
    return f.x * FirstRate(p.x) + f.y * FirstRate(p.y);
}

void PointForce::DoCache(SymGeomModel& model) {
    cachedPosition = P();
    Simplify(model, cachedPosition);
}

void PointForce::DoNumericCache() { numericCachedPosition = NumericP(); }

void PointForce::EvaluateCacheAt(SymScalar variable, SymScalar value) {
    cachedPosition =
        SymPoint(EvaluatedAt(cachedPosition.x(), variable, value), EvaluatedAt(cachedPosition.y(), variable, value));
}

SymScalar PointForce::WorkFromUnitParameterAcceleration(MechanicsEnvironment* environment, SymScalar parameter,
                                                        SymScalar accelerated) {
    return ForceFromUnitParameterAcceleration(environment, accelerated) * VirtualDisplacement(parameter);
}

SymVector PointForce::ForceFromUnitParameterAcceleration(MechanicsEnvironment*, SymScalar) {
    return SymVector(SymScalar(0), SymScalar(0), false);
}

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
SymScalar LineTorque::VirtualDisplacement(SymScalar parameter) const { return Rate(Angle(), parameter); }

SymScalar LineTorque::VirtualWork(SymScalar parameter, MechanicsEnvironment* environment) {
    return Torque(environment) * VirtualDisplacement(parameter);
}

// One sign for both works: the numeric work is the torque times the rate of
// the direction angle, as the symbolic work is the torque times its virtual
// displacement; the torques of the subclasses carry the signs.
SCReal LineTorque::NumericVirtualWork(MechanicsEnvironment* environment) {
    return NumericTorque(environment) * FirstRate(NumericAngle());
}

void LineTorque::DoCache(SymGeomModel& model) {
    cachedAngle = Angle();
    Simplify(model, cachedAngle);
}

void LineTorque::DoNumericCache() { numericCachedAngle = NumericAngle(); }

void LineTorque::EvaluateCacheAt(SymScalar variable, SymScalar value) {
    cachedAngle = EvaluatedAt(cachedAngle, variable, value);
}

SymScalar LineTorque::WorkFromUnitParameterAcceleration(MechanicsEnvironment* environment, SymScalar parameter,
                                                        SymScalar accelerated) {
    return TorqueFromUnitParameterAcceleration(environment, accelerated) * VirtualDisplacement(parameter);
}

SymScalar LineTorque::TorqueFromUnitParameterAcceleration(MechanicsEnvironment*, SymScalar) { return SymScalar(0); }

// ---- TwoPointForce ----

SymPoint TwoPointForce::P0() const { return SymbolicPoint(firstPoint); }
SymPoint TwoPointForce::P1() const { return SymbolicPoint(secondPoint); }
s_point TwoPointForce::NumericP0() const { return NumericPoint(firstPoint); }
s_point TwoPointForce::NumericP1() const { return NumericPoint(secondPoint); }
SymScalar TwoPointForce::Distance() const { return distance(P0(), P1()); }
SCReal TwoPointForce::NumericDistance() const { return distance(NumericP0(), NumericP1()); }
SymScalar TwoPointForce::VirtualDisplacement(SymScalar parameter) const { return Rate(Distance(), parameter); }

SymScalar TwoPointForce::VirtualWork(SymScalar parameter, MechanicsEnvironment* environment) {
    return Force(environment) * VirtualDisplacement(parameter);
}

SCReal TwoPointForce::NumericVirtualWork(MechanicsEnvironment* environment) {
    return NumericForce(environment) * FirstRate(NumericDistance());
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
    if (pin == firstPoint) other = secondPoint;
    else if (pin == secondPoint) other = firstPoint;
    else return false;
    // A force between two points of one body is internal to it.
    if (body && body->is_rigidly_attached(other.get())) return false;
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
SymScalar TwoLineTorque::Angle() const { return angle(L0(), L1()); }
SCReal TwoLineTorque::NumericAngle() const { return angle(NumericL0(), NumericL1()); }
SymScalar TwoLineTorque::VirtualDisplacement(SymScalar parameter) const { return Rate(Angle(), parameter); }

SymScalar TwoLineTorque::VirtualWork(SymScalar parameter, MechanicsEnvironment* environment) {
    return Torque(environment) * VirtualDisplacement(parameter);
}

SCReal TwoLineTorque::NumericVirtualWork(MechanicsEnvironment* environment) {
    return NumericTorque(environment) * FirstRate(NumericAngle());
}

void TwoLineTorque::DoCache(SymGeomModel& model) {
    cachedAngle = Angle();
    Simplify(model, cachedAngle);
}

void TwoLineTorque::DoNumericCache() { numericCachedAngle = NumericAngle(); }

void TwoLineTorque::EvaluateCacheAt(SymScalar variable, SymScalar value) {
    cachedAngle = EvaluatedAt(cachedAngle, variable, value);
}
