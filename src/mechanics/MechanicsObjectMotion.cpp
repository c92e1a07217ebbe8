// Motors, applied velocities and free constraints: the objects that drive or
// free the value of a constraint, with their differential equations.

#include <cmath>
#include <vector>

#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SCPrimitiveReal.h"
#include "algebra/SymExpression.h"
#include "algebra/SymFunction.h"
#include "engine/GeometryEngine.h"
#include "geometry/VariableEngine.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsEnvironment.h"
#include "mechanics/MechanicsObject.h"
#include "mechanics/MechanicsSubstitution.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymVectorEdges.h"

namespace {

// Callers test the result for null, which is how the code below tells a one-number quantity from a
// two-component vector and skips a constraint that is neither.
QuantitativeSymEdge* Quantitative(SCGObject const& c) { return MechanicsEngine::AsQuantitativeSymEdge(c.get()); }
VectorSymEdge* VectorEdge(SCGObject const& c) { return MechanicsEngine::AsVectorSymEdge(c.get()); }

// Without an engine or environment the time is the constant 0, so the velocity and acceleration
// terms that Preprocess multiplies by it add nothing to the position.
SymScalar CurrentTime(MechanicsEngine* engine) {
    MechanicsEnvironment* environment = engine ? engine->GetEnvironment() : nullptr;
    return environment ? environment->CurrentTime() : SymScalar(0);
}

// The differential equations are written in Time(), while the Preprocess methods write positions
// in CurrentTime(). Keep the two apart: PostprocessAccelerations sets only CurrentTime() to 0.
SymScalar PlainTime(MechanicsEngine* engine) {
    MechanicsEnvironment* environment = engine ? engine->GetEnvironment() : nullptr;
    return environment ? environment->Time() : SymScalar(0);
}

SCReal ValueOnly(SCReal const& x) { return SCReal(x.Value()); }
// Packs three plain numbers into one SCReal as value, first and second derivative. Derivatives
// that the arguments carry are dropped: a value of 3 that has its own rate 7, with 2 and 0.5,
// gives 3 with rates 2 and 0.5.
SCReal Rates(SCReal const& value, SCReal const& first, SCReal const& second) {
    return SCReal(value.Value(), first.Value(), second.Value());
}

// A function of time named name whose sketch is the constant c.
SymFunction TimeFunction(SCName const& name, SCReal const& c) {
    return SymFunction(new SymGenericFunction(name, SymGenericFunction::CreateConstantFunction(c), false));
}

SymScalar Apply(SymFunction const& f, SymScalar const& t) {
    return SymScalar(std::make_unique<FunctionApplication>(f, t));
}

// The derivative function is taken first and then applied to t, so a rate at a fixed time such as
// 0 is still f'(0) and not the derivative of a constant.
SymScalar Rate(SymFunction const& f, SymScalar const& t) {
    return SymScalar(std::make_unique<FunctionApplication>(f->Derivative(), t));
}

// The initial flag is true for conditions stated at time 0 and false for the equations of motion
// that hold at a general t.
SymScalar Equation(SymScalar const& left, SymScalar const& right, bool initial) {
    return SymScalar(std::make_unique<EqualRValue>(left, right, false, initial));
}

// The arguments are taken as copies, so a caller may pass a const time and the expression it is
// about to overwrite.
SymScalar Substituted(SymScalar e, SymScalar variable, SymScalar value) { return e.EvaluateAt(variable, value, true); }

// The planar motion of a vector: terms holds x, x', vx, vx', y, y', vy, vy' at
// time t, and the four first-order equations x' = vx, vx' = ax, y' = vy, vy' = ay
// are appended.
void AddPlanarMotionEquations(SymScalar (&terms)[8], SymScalar const& t, SymFunction const& x, SymFunction const& vx,
                              SymFunction const& y, SymFunction const& vy, SymScalar const& ax, SymScalar const& ay,
                              SymScalarList& equations) {
    // The order of the eight terms is a contract: PostprocessDifferentialEquations later reads
    // positions from 0 and 4 and velocities from 2 and 6.
    terms[0] = Apply(x, t);
    terms[1] = Rate(x, t);
    terms[2] = Apply(vx, t);
    terms[3] = Rate(vx, t);
    terms[4] = Apply(y, t);
    terms[5] = Rate(y, t);
    terms[6] = Apply(vy, t);
    terms[7] = Rate(vy, t);
    // Each second-order motion is split into two first-order equations. With ax = 3 the x pair
    // reads x' = vx and vx' = 3.
    equations.add(Equation(terms[1], terms[2], false));
    equations.add(Equation(terms[3], ax, false));
    equations.add(Equation(terms[5], terms[6], false));
    equations.add(Equation(terms[7], ay, false));
}

// Two components' symbolic values, numbers and velocity of a vector edge.
s_vector NumbersOf(VectorSymEdge* e) {
    // The numbers are taken whole, derivatives included, so writing them back through SetNumbers
    // restores the rates as well as the position.
    return s_vector(e->SymbolicComponentValue(0).RealValue(), e->SymbolicComponentValue(1).RealValue());
}

void SetNumbers(VectorSymEdge* e, SCReal x, SCReal y) {
    SCReal values[2] = {x, y};
    e->SetRealValue(values);
}

} // namespace

// ---- Motor ----

Motor::Motor(MechanicsEngine* engine, SCGObject c, SymScalar v, SymScalar a)
    : constraint(c), velocity(v), acceleration(a), velocityValue(v.RealValue()), accelerationValue(a.RealValue()) {
    // Runs after the initializers, which have already cached the numbers of v and a. With no
    // geometry engine the names are not drawn and velocityVariable is not set up here.
    InitializeNames(engine ? engine->GetGeometryEngine() : nullptr);
}

// The variable takes the velocity's place in the symbolic position and gets the real expression
// back in SubstituteInitialVelocity. Its number starts at 1 and is overwritten with the motor's
// velocity in RefreshFromVariableEngine.
void Motor::InitializeNames(GeometryEngine* engine) {
    if (!engine) return;
    positionName = engine->GetConstraintName(cnt_mechanics, false);
    velocityName = engine->GetConstraintName(cnt_mechanics, false);
    velocityVariable = SymScalar(velocityName, SCReal(1), false);
}

// A constraint that is not a quantity yields an empty scalar, so a caller must check GetRValue()
// before using it, as AddToDifferentialEquations does.
SymScalar Motor::GetConstraintValue() {
    QuantitativeSymEdge* e = Quantitative(constraint);
    return e ? e->SymbolicQuantity() : SymScalar();
}

// Each expression is consolidated before it is added, so it is registered in its consolidated
// form. The refresh comes last because it skips handles that are still null and would otherwise
// send no numbers.
void Motor::AddToVariableEngine(VariableEngine& engine) {
    CVAddToVariableEngine(engine);
    engine.ConsolidateVariables(velocity);
    SCGObject vh;
    engine.AddExpression(velocity, vh, false);
    quantityHandle = vh;
    engine.ConsolidateVariables(acceleration);
    SCGObject ah;
    engine.AddExpression(acceleration, ah, false);
    accelerationHandle = ah;
    RefreshVariableEngine(engine);
}

// Pushes the cached numbers into the engine; RefreshFromVariableEngine is the opposite direction.
// An expression without a handle is skipped.
void Motor::RefreshVariableEngine(VariableEngine& engine) {
    CVRefreshVariableEngine(engine);
    if (quantityHandle) engine.SetRealValue(quantityHandle, velocityValue);
    if (accelerationHandle) engine.SetRealValue(accelerationHandle, accelerationValue);
}

void Motor::RefreshFromVariableEngine(VariableEngine& engine) {
    CVRefreshFromVariableEngine(engine);
    if (quantityHandle) {
        // One number goes to three places: the cache used by the numeric methods, the velocity
        // expression, and the variable that replaces it in Preprocess. Updating only some of them
        // would let the numeric and symbolic motion disagree.
        velocityValue = engine.RealValue(quantityHandle);
        velocity.SetRealValue(velocityValue);
        velocityVariable.SetRealValue(velocityValue);
    }
    if (accelerationHandle) {
        accelerationValue = engine.RealValue(accelerationHandle);
        acceleration.SetRealValue(accelerationValue);
    }
}

// Here the expressions are the source: they are re-evaluated first, and the cached numbers are
// then read from them. Reading the cache before the refresh would keep the old figures.
void Motor::RefreshRealValue() {
    CVRefreshRealValue();
    velocity.RefreshRealValue();
    acceleration.RefreshRealValue();
    velocityValue = velocity.RealValue();
    accelerationValue = acceleration.RealValue();
    velocity.SetRealValue(velocityValue);
    acceleration.SetRealValue(accelerationValue);
}

// Rewrites the quantity as a function of time, q + w*t + a*t*t/2, where w is velocityVariable.
// With q = 10 and a = 2 it becomes 10 + w*t + (2*t*t)/2. A freed constraint is left alone because
// FreeConstraint::Preprocess writes its motion.
bool Motor::Preprocess(MechanicsEngine* engine, bool) {
    if (engine && engine->AsFreeConstraint(constraint)) return false;
    QuantitativeSymEdge* e = Quantitative(constraint);
    if (!e) return false;
    SymScalar const q = e->SymbolicQuantity();
    // The old quantity is pushed before it is overwritten. Each successful call needs one matching
    // Postprocess, or the stack and the edge fall out of step.
    savedValues.add(q);
    SymScalar const t = CurrentTime(engine);
    SymScalar value = q;
    // The test looks at the real velocity but the term uses the variable, so a motor without
    // velocity brings no variable into the solution.
    if (!velocity.IsZero()) value = value + velocityVariable * t;
    if (!acceleration.IsZero()) value = value + (acceleration * t * t) / SymScalar(2);
    e->SetSymbolicQuantity(value);
    return true;
}

bool Motor::Postprocess(MechanicsEngine* engine) {
    // Must be the same test as in Preprocess: a call that pushed nothing must not pop a value that
    // belongs to another call.
    if (engine && engine->AsFreeConstraint(constraint)) return false;
    QuantitativeSymEdge* e = Quantitative(constraint);
    SymScalar saved;
    if (!e || !savedValues.pop(saved)) return false;
    e->SetSymbolicQuantity(saved);
    return true;
}

// Swaps velocityVariable for the velocity expression in a finished result, undoing the replacement
// made by Preprocess. An empty expression has nothing to replace and counts as success.
bool Motor::SubstituteInitialVelocity(MechanicsEngine*, SymExpression& expression) {
    if (!expression.GetObject()) return true;
    SymScalar variable = velocityVariable;
    SymScalar value = velocity;
    expression = expression.GetObject()->EvaluateAsExpressionAt(variable, value, true);
    return true;
}

bool Motor::NumericPreprocess(MechanicsEngine* engine, bool instantaneous) {
    QuantitativeSymEdge* e = Quantitative(constraint);
    if (!e) return false;
    // Saved before either branch below writes to the edge, so NumericPostprocess can restore it
    // whichever one is taken.
    savedNumericValue = e->SymbolicQuantity().RealValue();
    SCReal alpha = ValueOnly(accelerationValue);
    // Unlike the symbolic Preprocess, this one also handles a freed constraint, because
    // FreeConstraint::NumericPreprocess steps back when a motor or applied velocity is present.
    FreeConstraint* free = engine ? engine->AsFreeConstraint(constraint) : nullptr;
    // A freed quantity is launched and let go: its acceleration is the one the forces give it
    // (none while the instantaneous accelerations are solved for), never the motor's.
    if (free) alpha = instantaneous ? SCReal(0) : free->NumericAcceleration();
    // A freed quantity held at a simulated state moves as that state says: the motor only
    // launched it (its velocity is the free coordinate's start velocity).
    if (free && free->overrideFlag) {
        SCReal const& state = free->underlyingValue;
        // The state's rate is wrapped in its own SCReal because Rates reads only the value of each
        // argument and would otherwise lose it.
        e->SetQuantityRealValue(Rates(state, SCReal(state.FirstDerivative()), alpha));
        return true;
    }
    e->SetQuantityRealValue(Rates(savedNumericValue, velocityValue, alpha));
    return true;
}

// Places the quantity at an absolute time since the first call, not one step further. With start
// 5, velocity 2 and acceleration 1, time 4 gives 5 + 8 + 8 = 21, moving at rate 6.
bool Motor::DriveAt(double time) {
    QuantitativeSymEdge* e = Quantitative(constraint);
    if (!e || !std::isfinite(time)) return false;
    // The start is read only once. This method overwrites the quantity, so reading it again on the
    // next call would add the motion on top of motion already made.
    if (!drivenStartKnown) {
        drivenStart = e->SymbolicQuantity().RealValue();
        drivenStartKnown = true;
    }
    double const v = velocityValue.AsDouble(), a = accelerationValue.AsDouble();
    double const value = drivenStart.AsDouble() + v * time + a * time * time / 2.0;
    // A velocity or acceleration that is no number leaves the quantity where it stands.
    if (!std::isfinite(value) || !std::isfinite(v + a * time)) return false;
    e->SetQuantityRealValue(SCReal(SCPrimitiveReal(value), SCPrimitiveReal(v + a * time), SCPrimitiveReal(a)));
    return true;
}

// Puts back the number saved by NumericPreprocess, so it has to follow a successful call of that
// method.
bool Motor::NumericPostprocess(MechanicsEngine*) {
    QuantitativeSymEdge* e = Quantitative(constraint);
    if (!e) return false;
    e->SetQuantityRealValue(savedNumericValue);
    return true;
}

// Stops the quantity but keeps its position and second derivative. The moving number goes into a
// field of its own, so this can run between NumericPreprocess and NumericPostprocess without
// losing the number saved there.
void Motor::NumericZeroConstraintVelocity() {
    QuantitativeSymEdge* e = Quantitative(constraint);
    if (!e) return;
    unzeroedNumericValue = e->SymbolicQuantity().RealValue();
    e->SetQuantityRealValue(SCReal(unzeroedNumericValue.Value(), 0.0, unzeroedNumericValue.SecondDerivative()));
}

// Restores what NumericZeroConstraintVelocity saved and has no flag of its own, so it must only be
// called after that method.
void Motor::NumericUnzeroConstraintVelocity() {
    QuantitativeSymEdge* e = Quantitative(constraint);
    if (e) e->SetQuantityRealValue(unzeroedNumericValue);
}

// States the motion as theta' = omega and omega' = acceleration. It returns 0 because the
// acceleration is already known and no entry of the acceleration list is used; FreeConstraint
// returns 1 or 2 for the entries it reads.
int Motor::AddToDifferentialEquations(MechanicsEngine* engine, SymScalarList&, int, SymScalarList& equations,
                                      SymScalarList& initialConditions) {
    if (engine && engine->AsFreeConstraint(constraint)) return 0;
    SymScalar const v0 = GetConstraintValue();
    SymScalar const t = PlainTime(engine);
    // The number only gives the function its constant sketch. The exact start value enters through
    // the initial condition below, with 0 used in both places when the constraint has no value.
    SymFunction const theta = TimeFunction(positionName, v0.GetRValue() ? v0.RealValue() : SCReal(0));
    SymFunction const omega = TimeFunction(velocityName, velocity.RealValue());
    positionTerm = Apply(theta, t);
    positionRateTerm = Rate(theta, t);
    velocityTerm = Apply(omega, t);
    velocityRateTerm = Rate(omega, t);
    equations.add(Equation(positionRateTerm, velocityTerm, false));
    equations.add(Equation(velocityRateTerm, acceleration, false));
    SymScalar const zero(0);
    initialConditions.add(Equation(Apply(theta, zero), v0.GetRValue() ? v0 : SymScalar(0), true));
    // The start velocity is the motor's own expression and not velocityVariable, so this condition
    // needs no later substitution.
    initialConditions.add(Equation(Apply(omega, zero), velocity, true));
    return 0;
}

// ---- AppliedVelocity ----

AppliedVelocity::AppliedVelocity(MechanicsEngine* engine, SCGObject c, SymVector v)
    : AppliedVelocity(engine, c, v, SymVector(SymScalar(0), SymScalar(0), false)) {}

AppliedVelocity::AppliedVelocity(MechanicsEngine* engine, SCGObject c, SymVector v, SymVector a)
    : constraint(c),
      velocity(v),
      acceleration(a),
      numericVelocity(v.x().RealValue(), v.y().RealValue()),
      numericAcceleration(a.x().RealValue(), a.y().RealValue()) {
    // The names feed only the functions in AddToDifferentialEquations. The position and velocity
    // numbers were already cached by the initializers.
    InitializeNames(engine ? engine->GetGeometryEngine() : nullptr);
}

AppliedVelocity::~AppliedVelocity() = default;

void AppliedVelocity::InitializeNames(GeometryEngine* engine) {
    if (!engine) return;
    positionXName = engine->GetConstraintName(cnt_mechanics, false);
    positionYName = engine->GetConstraintName(cnt_mechanics, false);
    velocityXName = engine->GetConstraintName(cnt_mechanics, false);
    velocityYName = engine->GetConstraintName(cnt_mechanics, false);
}

void AppliedVelocity::AddToVariableEngine(VariableEngine& engine) {
    CVAddToVariableEngine(engine);
    // These are copies of the components, so consolidation changes the copies and not the vectors.
    // The setxy calls after the loop carry the result back, and they must come before the refresh.
    SymScalar components[4] = {velocity.x(), velocity.y(), acceleration.x(), acceleration.y()};
    // The order has to match components. The x velocity uses quantityHandle, and the other three
    // have handles of their own.
    SCGObject* handles[4] = {&quantityHandle, &velocityYHandle, &accelerationXHandle, &accelerationYHandle};
    for (int i = 0; i < 4; ++i) {
        engine.ConsolidateVariables(components[i]);
        SCGObject h;
        engine.AddExpression(components[i], h, false);
        *handles[i] = h;
    }
    velocity.setxy(components[0], components[1]);
    acceleration.setxy(components[2], components[3]);
    RefreshVariableEngine(engine);
}

void AppliedVelocity::RefreshVariableEngine(VariableEngine& engine) {
    CVRefreshVariableEngine(engine);
    if (quantityHandle) engine.SetRealValue(quantityHandle, numericVelocity.x);
    if (velocityYHandle) engine.SetRealValue(velocityYHandle, numericVelocity.y);
    if (accelerationXHandle) engine.SetRealValue(accelerationXHandle, numericAcceleration.x);
    if (accelerationYHandle) engine.SetRealValue(accelerationYHandle, numericAcceleration.y);
}

void AppliedVelocity::RefreshFromVariableEngine(VariableEngine& engine) {
    CVRefreshFromVariableEngine(engine);
    if (quantityHandle) numericVelocity.x = engine.RealValue(quantityHandle);
    if (velocityYHandle) numericVelocity.y = engine.RealValue(velocityYHandle);
    if (accelerationXHandle) numericAcceleration.x = engine.RealValue(accelerationXHandle);
    if (accelerationYHandle) numericAcceleration.y = engine.RealValue(accelerationYHandle);
    // Both components are written back together. One without a handle keeps its cached number, so
    // the vectors and the cache still agree.
    velocity.setrealxy(numericVelocity.x, numericVelocity.y);
    acceleration.setrealxy(numericAcceleration.x, numericAcceleration.y);
}

void AppliedVelocity::RefreshRealValue() {
    CVRefreshRealValue();
    // The components are refreshed through local scalars, and setrealxy then stores their numbers
    // in the vectors, so the cache and the expressions end up with the same figures.
    SymScalar vx = velocity.x(), vy = velocity.y(), ax = acceleration.x(), ay = acceleration.y();
    vx.RefreshRealValue();
    vy.RefreshRealValue();
    ax.RefreshRealValue();
    ay.RefreshRealValue();
    numericVelocity = s_vector(vx.RealValue(), vy.RealValue());
    numericAcceleration = s_vector(ax.RealValue(), ay.RealValue());
    velocity.setrealxy(numericVelocity.x, numericVelocity.y);
    acceleration.setrealxy(numericAcceleration.x, numericAcceleration.y);
}

// Rewrites the vector as p + v*t + a*(t*t/2). With p = (1, 2), v = (3, 0) and a = (0, 4) the
// components become 1 + 3t and 2 + 4*(t*t/2). Unlike in Motor, the velocity goes in directly and
// not as a variable.
bool AppliedVelocity::Preprocess(MechanicsEngine* engine, bool) {
    if (engine && engine->AsFreeConstraint(constraint)) return false;
    VectorSymEdge* e = VectorEdge(constraint);
    if (!e) return false;
    SymScalar const c0 = e->SymbolicComponentValue(0);
    SymScalar const c1 = e->SymbolicComponentValue(1);
    // Two entries are pushed per call, x and then y, so Postprocess must take them back as y and
    // then x.
    savedComponents.add(c0);
    savedComponents.add(c1);
    SymVector p(c0, c1, false);
    SymScalar const t = CurrentTime(engine);
    // The term is left out only when both components are zero; a vector with one zero component is
    // still added whole.
    if (!(velocity.x().IsZero() && velocity.y().IsZero())) p = p + velocity * t;
    if (!(acceleration.x().IsZero() && acceleration.y().IsZero())) p = p + acceleration * (t * t / SymScalar(2));
    e->SetSymbolicComponent(0, p.x());
    e->SetSymbolicComponent(1, p.y());
    return true;
}

bool AppliedVelocity::Postprocess(MechanicsEngine* engine) {
    if (engine && engine->AsFreeConstraint(constraint)) return false;
    VectorSymEdge* e = VectorEdge(constraint);
    SymScalar x, y;
    // The pops run from left to right and stop at the first failure. The edge is tested before
    // them, so a missing edge leaves the stack untouched.
    if (!e || !savedComponents.pop(y) || !savedComponents.pop(x)) return false;
    e->SetSymbolicComponent(0, x);
    e->SetSymbolicComponent(1, y);
    return true;
}

// There is no test for a freed constraint. FreeConstraint's own numeric methods step back when a
// motor or applied velocity is present, so just one of the two objects saves and overwrites the
// numbers.
bool AppliedVelocity::NumericPreprocess(MechanicsEngine*, bool) {
    VectorSymEdge* e = VectorEdge(constraint);
    if (!e) return false;
    savedNumericValue = NumbersOf(e);
    SetNumbers(e, Rates(savedNumericValue.x, numericVelocity.x, numericAcceleration.x),
               Rates(savedNumericValue.y, numericVelocity.y, numericAcceleration.y));
    return true;
}

bool AppliedVelocity::NumericPostprocess(MechanicsEngine*) {
    VectorSymEdge* e = VectorEdge(constraint);
    if (!e) return false;
    SetNumbers(e, savedNumericValue.x, savedNumericValue.y);
    return true;
}

// Zeroes both rates and keeps positions and second derivatives. savedMovingValue is separate from
// savedNumericValue, so the number from before NumericPreprocess survives.
void AppliedVelocity::NumericZeroConstraintVelocity() {
    VectorSymEdge* e = VectorEdge(constraint);
    if (!e) return;
    savedMovingValue = NumbersOf(e);
    SCReal const& x = savedMovingValue.x;
    SCReal const& y = savedMovingValue.y;
    SetNumbers(e, SCReal(x.Value(), 0.0, x.SecondDerivative()), SCReal(y.Value(), 0.0, y.SecondDerivative()));
}

void AppliedVelocity::NumericUnzeroConstraintVelocity() {
    VectorSymEdge* e = VectorEdge(constraint);
    if (e) SetNumbers(e, savedMovingValue.x, savedMovingValue.y);
}

// Returns 0 because the accelerations are given and none is read from the list. A freed constraint
// is skipped, since FreeConstraint adds its equations.
int AppliedVelocity::AddToDifferentialEquations(MechanicsEngine* engine, SymScalarList&, int, SymScalarList& equations,
                                                SymScalarList& initialConditions) {
    if (engine && engine->AsFreeConstraint(constraint)) return 0;
    VectorSymEdge* e = VectorEdge(constraint);
    if (!e) return 0;
    SymScalar const x0 = e->SymbolicComponentValue(0);
    SymScalar const y0 = e->SymbolicComponentValue(1);
    SymScalar const t = PlainTime(engine);
    SymFunction const fx = TimeFunction(positionXName, x0.RealValue());
    SymFunction const fvx = TimeFunction(velocityXName, velocity.x().RealValue());
    SymFunction const fy = TimeFunction(positionYName, y0.RealValue());
    SymFunction const fvy = TimeFunction(velocityYName, velocity.y().RealValue());
    // The terms are kept in the member array, and the two accelerations are the given expressions.
    AddPlanarMotionEquations(terms, t, fx, fvx, fy, fvy, acceleration.x(), acceleration.y(), equations);
    SymScalar const zero(0);
    initialConditions.add(Equation(Apply(fx, zero), x0, true));
    initialConditions.add(Equation(Apply(fy, zero), y0, true));
    initialConditions.add(Equation(Apply(fvx, zero), velocity.x(), true));
    initialConditions.add(Equation(Apply(fvy, zero), velocity.y(), true));
    return 0;
}

// ---- FreeConstraint ----

FreeConstraint::FreeConstraint(SCGObject c, MechanicsEngine* engine)
    : constraint(c),
      acceleration(0),
      velocityVariable(0),
      vectorAcceleration(SymScalar(0), SymScalar(0), false),
      velocityVariables(SymScalar(0), SymScalar(0), false) {
    // InitializeNames asks IsVector, which reads constraint, so the constraint must already be set
    // by the initializer list. The variables start as the constant 0 and keep that value when
    // there is no engine.
    InitializeNames(engine ? engine->GetGeometryEngine() : nullptr);
}

FreeConstraint::~FreeConstraint() = default;

// Whatever is not a one-number quantity counts as a vector, even if it is no vector edge at all.
// That is why the vector branches still check the VectorEdge result for null.
bool FreeConstraint::IsVector(SCGObject const& c) { return Quantitative(c) == nullptr; }
bool FreeConstraint::IsVector() const { return IsVector(constraint); }

// A scalar uses only the X name fields. Unlike a motor's variable, the velocity variables start
// with the number 0, so a freed constraint begins at rest.
void FreeConstraint::InitializeNames(GeometryEngine* engine) {
    if (!engine) return;
    if (IsVector()) {
        positionXName = engine->GetConstraintName(cnt_mechanics, false);
        positionYName = engine->GetConstraintName(cnt_mechanics, false);
        velocityXName = engine->GetConstraintName(cnt_mechanics, false);
        velocityYName = engine->GetConstraintName(cnt_mechanics, false);
        velocityVariables =
            SymVector(SymScalar(velocityXName, SCReal(0), false), SymScalar(velocityYName, SCReal(0), false), false);
    } else {
        positionXName = engine->GetConstraintName(cnt_mechanics, false);
        velocityXName = engine->GetConstraintName(cnt_mechanics, false);
        velocityVariable = SymScalar(velocityXName, SCReal(0), false);
    }
}

// Only a scalar quantity is zeroed here; for a vector nothing is saved and the flag stays as it
// was.
void FreeConstraint::NumericZeroConstraintVelocity() {
    QuantitativeSymEdge* e = Quantitative(constraint);
    if (!e) return;
    unzeroedNumericValue = e->SymbolicQuantity().RealValue();
    e->SetQuantityRealValue(SCReal(unzeroedNumericValue.Value(), 0.0, unzeroedNumericValue.SecondDerivative()));
    zeroed = true;
}

void FreeConstraint::NumericUnzeroConstraintVelocity() {
    // The flag limits the restore to a quantity that was really zeroed. It is cleared in either
    // case, so a second call changes nothing.
    QuantitativeSymEdge* e = zeroed ? Quantitative(constraint) : nullptr;
    zeroed = false;
    if (e) e->SetQuantityRealValue(unzeroedNumericValue);
}

void FreeConstraint::RefreshFromVariableEngine(VariableEngine& engine) {
    CVRefreshFromVariableEngine(engine);
    engine.ConsolidateVariables(acceleration);
}

// Clears the scalar and vector forms, both symbolic and numeric, so the caller need not know which
// form this constraint uses.
void FreeConstraint::ZeroAcceleration() {
    acceleration = SymScalar(0);
    vectorAcceleration = SymVector(SymScalar(0), SymScalar(0), false);
    numericAcceleration = SCReal(0);
    numericVectorAcceleration = s_vector(SCReal(0), SCReal(0));
}

// Puts dummy variables in place of the constraint's value so that a solver can treat it as
// unknown. The position keeps the names apart: a vector at position 3 uses "3x" and "3y". The old
// values are kept for ResetOldConstraintValue and ReplaceOldConstraintValue.
void FreeConstraint::ReplaceConstraintValue(MechanicsEngine*, int position, SymScalarList& unknowns) {
    CEString const p = SymScalar(position).AsString(15);
    if (QuantitativeSymEdge* e = Quantitative(constraint)) {
        replacementVariable = MechanicsEngine::DummyVariable(p, e->MeasureQuantityRealValue());
        replacedValue = MechanicsEngine::ReplaceConstraintValue(e, replacementVariable);
        unknowns.add(replacementVariable);
    } else if (VectorSymEdge* v = VectorEdge(constraint)) {
        replacementVariable = MechanicsEngine::DummyVariable(p + CEString("x"), v->MeasureComponentRealValue(0));
        replacementVariableY = MechanicsEngine::DummyVariable(p + CEString("y"), v->MeasureComponentRealValue(1));
        replacedValue = MechanicsEngine::ReplaceComponentValue(v, 0, replacementVariable);
        replacedValueY = MechanicsEngine::ReplaceComponentValue(v, 1, replacementVariableY);
        // A vector adds two unknowns, x before y, the same order in which PopAcceleration takes
        // its results.
        unknowns.add(replacementVariable);
        unknowns.add(replacementVariableY);
    }
}

// Writes the position as q + w*t + a*t*t/2, with w the velocity variable. An instantaneous pass
// leaves out the acceleration term, since the accelerations are what is being solved for.
bool FreeConstraint::Preprocess(MechanicsEngine* engine, bool instantaneous) {
    SymScalar const t = CurrentTime(engine);
    if (VectorSymEdge* v = IsVector() ? VectorEdge(constraint) : nullptr) {
        SymScalar const c0 = v->SymbolicComponentValue(0);
        SymScalar const c1 = v->SymbolicComponentValue(1);
        // Scalars and vectors share one stack: a vector pushes two entries and a scalar one, and
        // Postprocess must pop the same number.
        savedComponents.add(c0);
        savedComponents.add(c1);
        SymVector p(c0, c1, false);
        if (!(velocityVariables.x().IsZero() && velocityVariables.y().IsZero())) p = p + velocityVariables * t;
        if (!instantaneous && !(vectorAcceleration.x().IsZero() && vectorAcceleration.y().IsZero()))
            p = p + vectorAcceleration * (t * t / SymScalar(2));
        v->SetSymbolicComponent(0, p.x());
        v->SetSymbolicComponent(1, p.y());
        return true;
    }
    QuantitativeSymEdge* e = Quantitative(constraint);
    if (!e) return true;
    SymScalar const q = e->SymbolicQuantity();
    savedComponents.add(q);
    SymScalar p = q;
    if (!velocityVariable.IsZero()) p = p + velocityVariable * t;
    // A scalar acceleration whose number is not a number is left out, so a failed solution does
    // not spread into the position.
    if (!instantaneous && !acceleration.IsZero() && !acceleration.RealValue().IsNotANumber())
        p = p + (acceleration * t) * t / SymScalar(2);
    e->SetSymbolicQuantity(p);
    return true;
}

bool FreeConstraint::Postprocess(MechanicsEngine*) {
    if (VectorSymEdge* v = IsVector() ? VectorEdge(constraint) : nullptr) {
        SymScalar x, y;
        // y was pushed last and so comes off first; swapping the pops would exchange the
        // components.
        if (savedComponents.pop(y) && savedComponents.pop(x)) {
            v->SetSymbolicComponent(0, x);
            v->SetSymbolicComponent(1, y);
        }
        return true;
    }
    SymScalar q;
    // The edge is tested before the pop, so a constraint without a quantity does not remove an
    // entry.
    if (QuantitativeSymEdge* e = Quantitative(constraint); e && savedComponents.pop(q)) e->SetSymbolicQuantity(q);
    return true;
}

// Preprocess made positions depend on the current time, so the solved accelerations may contain
// it. Setting it to 0 gives the value at the start: a + 2*t becomes a. The entries are replaced in
// place.
void FreeConstraint::PostprocessAccelerations(MechanicsEngine* engine, SymScalarList& accelerations) {
    SymScalar const t = CurrentTime(engine);
    for (int i = 0; i < accelerations.Count(); ++i) *accelerations[i] = Substituted(*accelerations[i], t, SymScalar(0));
}

void FreeConstraint::ResetOldConstraintValue(VariableOccurrences& accelerations) {
    // An empty replacement variable means ReplaceConstraintValue has not set one, so there is
    // nothing to put back.
    if (!replacementVariable.GetRValue()) return;
    std::vector<VariableOccurrences::Substitution> put = {{replacementVariable, replacedValue}};
    if (IsVector() && replacementVariableY.GetRValue()) put.emplace_back(replacementVariableY, replacedValueY);
    accelerations.Substitute(put);
}

// Takes one entry for a scalar or two for a vector, so objects must pop in the same order in which
// their unknowns were added. If the list runs out, the former acceleration stays; a vector is
// assigned only once both entries have arrived.
void FreeConstraint::PopAcceleration(MechanicsEngine*, SymScalarList& accelerations) {
    if (Quantitative(constraint)) {
        SymScalar a;
        if (!accelerations.get(a)) return;
        a.RefreshRealValue();
        acceleration = a;
    } else if (VectorEdge(constraint)) {
        SymScalar ax, ay;
        if (!accelerations.get(ax)) return;
        if (!accelerations.get(ay)) return;
        ax.RefreshRealValue();
        ay.RefreshRealValue();
        vectorAcceleration = SymVector(ax, ay, false);
    }
}

// Puts the original value back into the constraint itself, whereas ResetOldConstraintValue puts it
// into the solved expressions. Both rely on ReplaceConstraintValue having run first.
void FreeConstraint::ReplaceOldConstraintValue(MechanicsEngine*) {
    if (QuantitativeSymEdge* e = Quantitative(constraint)) {
        MechanicsEngine::ReplaceConstraintValue(e, replacedValue);
    } else if (VectorSymEdge* v = VectorEdge(constraint)) {
        MechanicsEngine::ReplaceComponentValue(v, 0, replacedValue);
        MechanicsEngine::ReplaceComponentValue(v, 1, replacedValueY);
    }
}

// With overrideFlag set, position and rate come from the simulated state; otherwise the quantity
// stands at its own number with rate 0. For a = -1, a state of 2 with rate 5 gives (2, 5, -1), and
// a quantity of 3 without override gives (3, 0, -1).
bool FreeConstraint::NumericPreprocess(MechanicsEngine* engine, bool instantaneous) {
    if (engine && engine->HasMotorOrAppliedVelocity(constraint)) return false;
    if (VectorSymEdge* v = IsVector() ? VectorEdge(constraint) : nullptr) {
        savedNumericVectorValue = NumbersOf(v);
        s_vector const a = instantaneous ? s_vector(SCReal(0), SCReal(0)) : numericVectorAcceleration;
        SCReal x, y;
        if (overrideFlag) {
            x = Rates(underlyingVectorValue.x, SCReal(underlyingVectorValue.x.FirstDerivative()), a.x);
            y = Rates(underlyingVectorValue.y, SCReal(underlyingVectorValue.y.FirstDerivative()), a.y);
        } else {
            x = Rates(savedNumericVectorValue.x, SCReal(0), a.x);
            y = Rates(savedNumericVectorValue.y, SCReal(0), a.y);
        }
        SetNumbers(v, x, y);
        return true;
    }
    QuantitativeSymEdge* e = Quantitative(constraint);
    if (!e) return false;
    savedNumericValue = e->SymbolicQuantity().RealValue();
    SCReal const a = instantaneous ? SCReal(0) : numericAcceleration;
    SCReal const value = overrideFlag ? Rates(underlyingValue, SCReal(underlyingValue.FirstDerivative()), a)
                                      : Rates(savedNumericValue, SCReal(0), a);
    e->SetQuantityRealValue(value);
    return true;
}

bool FreeConstraint::NumericPostprocess(MechanicsEngine* engine) {
    // The same test as in NumericPreprocess, so a number that was not saved there is not written
    // over the driving object's result.
    if (engine && engine->HasMotorOrAppliedVelocity(constraint)) return false;
    if (VectorSymEdge* v = IsVector() ? VectorEdge(constraint) : nullptr) {
        SetNumbers(v, savedNumericVectorValue.x, savedNumericVectorValue.y);
        return true;
    }
    QuantitativeSymEdge* e = Quantitative(constraint);
    if (!e) return false;
    e->SetQuantityRealValue(savedNumericValue);
    return true;
}

// The index is shared by the objects reading this array and moves past the entries used. A vector
// called with index 4 reads 4 and 5 and leaves 6 for the next object. The array must hold those
// entries, as no length is checked.
void FreeConstraint::NumericPopAcceleration(MechanicsEngine*, SCReal* accelerations, int& index) {
    if (Quantitative(constraint)) {
        numericAcceleration = accelerations[index];
        index += 1;
    } else if (VectorEdge(constraint)) {
        numericVectorAcceleration = s_vector(accelerations[index], accelerations[index + 1]);
        index += 2;
    }
}

SCReal FreeConstraint::StartValue() {
    QuantitativeSymEdge* e = Quantitative(constraint);
    if (!e) return SCReal(0);
    // The figure was solved from the quantity's own number: a measure of it may read a segment's
    // direction from its ends as the plan ordered them, a half turn away from the one its name says.
    SCReal start = e->SymbolicQuantity().RealValue();
    // The measured value is only a fallback for a quantity whose own number is not finite.
    if (!start.IsFinite()) start = e->MeasureQuantityRealValue();
    // Value and start velocity are packed into one number with second derivative 0; the
    // acceleration is not part of a start state.
    return Rates(start, velocityVariable.RealValue(), SCReal(0));
}

s_vector FreeConstraint::StartVectorValue() {
    VectorSymEdge* v = VectorEdge(constraint);
    if (!v) return s_vector(SCReal(0), SCReal(0));
    // Here the measured components are used directly, each with the number of its velocity
    // variable as its rate.
    return s_vector(Rates(v->MeasureComponentRealValue(0), velocityVariables.x().RealValue(), SCReal(0)),
                    Rates(v->MeasureComponentRealValue(1), velocityVariables.y().RealValue(), SCReal(0)));
}

void FreeConstraint::SetConstraintValue(SCReal const& value) {
    if (QuantitativeSymEdge* e = Quantitative(constraint)) e->SetQuantityRealValue(value);
}

void FreeConstraint::SetConstraintValue(s_vector const& value) {
    // Only coordinates accept a vector value; for any other type of constraint the call does
    // nothing.
    if (!constraint || constraint->type() != kTypeCoordinates) return;
    if (VectorSymEdge* v = VectorEdge(constraint)) SetNumbers(v, value.x, value.y);
}

// Replaces the velocity variable by the velocity of the motor or applied velocity on the same
// constraint, or by 0 when there is none. For 3 + w, a motor velocity of 2 gives 5, and no motor
// gives 3.
bool FreeConstraint::SubstituteInitialVelocity(MechanicsEngine* engine, SymExpression& expression) {
    if (!expression.GetObject()) return true;
    if (IsVector()) {
        AppliedVelocity* applied = engine ? engine->AsAppliedVelocity(constraint) : nullptr;
        SymScalar vx = velocityVariables.x(), vy = velocityVariables.y();
        SymScalar x0 = applied ? applied->Velocity().x() : SymScalar(0);
        SymScalar y0 = applied ? applied->Velocity().y() : SymScalar(0);
        expression = expression.GetObject()->EvaluateAsExpressionAt(vx, x0, true);
        // Checked again because the first replacement may leave the expression empty.
        if (expression.GetObject()) expression = expression.GetObject()->EvaluateAsExpressionAt(vy, y0, true);
    } else {
        Motor* motor = engine ? engine->AsMotor(constraint) : nullptr;
        SymScalar v = velocityVariable;
        SymScalar v0 = motor ? motor->Velocity() : SymScalar(0);
        expression = expression.GetObject()->EvaluateAsExpressionAt(v, v0, true);
    }
    return true;
}

// States the motion with the solved accelerations, starting at index, and returns how many entries
// it used: 1 for a scalar, 2 for a vector. This differs from the driven objects, which return 0.
int FreeConstraint::AddToDifferentialEquations(MechanicsEngine* engine, SymScalarList& accelerations, int index,
                                               SymScalarList& equations, SymScalarList& initialConditions) {
    SymScalar const t = PlainTime(engine);
    SymScalar const zero(0);
    // The initial velocity: the variable replaced by the driven or zero
    // velocity, the current time fixed at 0.
    auto initialVelocity = [this, engine](SymScalar const& equation) {
        SymExpression e(equation);
        SubstituteInitialVelocity(engine, e);
        // If the substitution leaves no expression, the original equation is used, so the
        // condition is not lost.
        SymScalar s = e.GetObject() ? e.GetObject()->AsScalar() : equation;
        return engine ? engine->PostprocessResult(s) : s;
    };
    auto entry = [&accelerations](int i) {
        // An index outside the list gives acceleration 0 and not a failure, so the constraint then
        // moves at constant velocity.
        SymScalar a = i >= 0 && i < accelerations.Count() ? *accelerations[i] : SymScalar(0);
        a.OwnContents();
        return a;
    };
    if (!IsVector()) {
        SymScalar const a = entry(index);
        // The start position comes from replacedValue, the value that ReplaceConstraintValue took
        // out, because the constraint may still hold its dummy variable.
        SymFunction const q =
            TimeFunction(positionXName, replacedValue.GetRValue() ? replacedValue.RealValue() : SCReal(0));
        SymFunction const v = TimeFunction(velocityXName, velocityVariable.RealValue());
        // The first four slots have the same meaning as the x part of a vector, so
        // PostprocessDifferentialEquations can read slots 0 and 2 in both cases.
        terms[0] = Apply(q, t);
        terms[1] = Rate(q, t);
        terms[2] = Apply(v, t);
        terms[3] = Rate(v, t);
        equations.add(Equation(terms[1], terms[2], false));
        equations.add(Equation(terms[3], a, false));
        initialConditions.add(Equation(Apply(q, zero), replacedValue.GetRValue() ? replacedValue : SymScalar(0), true));
        initialConditions.add(initialVelocity(Equation(Apply(v, zero), velocityVariable, true)));
        return 1;
    }
    SymScalar const ax = entry(index);
    // The y acceleration directly follows the x one, in the order the unknowns were added.
    SymScalar const ay = entry(index + 1);
    SymFunction const x =
        TimeFunction(positionXName, replacedValue.GetRValue() ? replacedValue.RealValue() : SCReal(0));
    SymFunction const vx = TimeFunction(velocityXName, velocityVariables.x().RealValue());
    SymFunction const y =
        TimeFunction(positionYName, replacedValueY.GetRValue() ? replacedValueY.RealValue() : SCReal(0));
    SymFunction const vy = TimeFunction(velocityYName, velocityVariables.y().RealValue());
    AddPlanarMotionEquations(terms, t, x, vx, y, vy, ax, ay, equations);
    initialConditions.add(Equation(Apply(x, zero), replacedValue.GetRValue() ? replacedValue : SymScalar(0), true));
    initialConditions.add(Equation(Apply(y, zero), replacedValueY.GetRValue() ? replacedValueY : SymScalar(0), true));
    initialConditions.add(initialVelocity(Equation(Apply(vx, zero), velocityVariables.x(), true)));
    initialConditions.add(initialVelocity(Equation(Apply(vy, zero), velocityVariables.y(), true)));
    return 2;
}

// Turns the solved equations into ones in functions of time: the dummy variable becomes the
// position function and the velocity variable the velocity function. With dummy d, v'(t) = -4*d
// becomes v'(t) = -4*q(t).
void FreeConstraint::PostprocessDifferentialEquations(MechanicsEngine*, VariableOccurrences& equations) {
    // Needs terms from AddToDifferentialEquations and the variable from ReplaceConstraintValue; if
    // either is empty, the equations stay as they are.
    if (!terms[0].GetRValue() || !replacementVariable.GetRValue()) return;
    std::vector<VariableOccurrences::Substitution> put = {{replacementVariable, terms[0]}};
    if (IsVector()) {
        put.emplace_back(velocityVariables.x(), terms[2]);
        // The y position is replaced only if it has a dummy variable, while both velocity
        // variables are replaced regardless.
        if (replacementVariableY.GetRValue()) put.emplace_back(replacementVariableY, terms[4]);
        put.emplace_back(velocityVariables.y(), terms[6]);
    } else {
        put.emplace_back(velocityVariable, terms[2]);
    }
    equations.Substitute(put);
}
