// Time rates of measured quantities, and results fixed at the present instant.

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/GeometryEngine.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsEnvironment.h"
#include "mechanics/MechanicsObject.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymGeomModel.h"

// Takes first and second time derivatives of coordinates, distances, angles, directions and custom
// quantities, symbolically or numerically, and decides into how many pieces a stiff motion's
// interval is cut. On the symbolic path a measurement is built between Preprocess and Postprocess,
// differentiated by a time variable, and then passed to PostprocessResult, which sets time to 0.
// On the numeric path the figure is solved first, and the rates are read from the derivatives that
// the measured SCReal carries. The symbolic acceleration path also turns on the environment's
// dummy time, which has to stay on until the results are postprocessed.
SymScalar MechanicsEngine::MeasureVelocity(SymScalar expression, SymScalar variable) {
    return expression.Clean().DerivativeTop(variable);
}

SymVector MechanicsEngine::MeasureVelocity(SymVector const& vector, SymScalar variable) {
    return SymVector(MeasureVelocity(vector.x(), variable), MeasureVelocity(vector.y(), variable), false);
}

// The expression is cleaned once and the acceleration is derived from the finished velocity, so
// velocity must be written first and the two outputs must be different objects. For 3t² the
// velocity is 6t and the acceleration 6.
void MechanicsEngine::MeasureVelocityAcceleration(SymScalar expression, SymScalar& velocity, SymScalar& acceleration,
                                                  SymScalar variable) {
    SymScalar const cleaned = expression.Clean();
    velocity = SymScalar(cleaned).DerivativeTop(variable);
    acceleration = SymScalar(velocity).DerivativeTop(variable);
}

// Both components are read and differentiated into locals before either output is written, so the
// input vector may be the same object as one of the outputs.
void MechanicsEngine::MeasureVelocityAcceleration(SymVector const& vector, SymVector& velocity, SymVector& acceleration,
                                                  SymScalar variable) {
    SymScalar vx, ax, vy, ay;
    MeasureVelocityAcceleration(vector.x(), vx, ax, variable);
    MeasureVelocityAcceleration(vector.y(), vy, ay, variable);
    velocity = SymVector(vx, vy, false);
    acceleration = SymVector(ax, ay, false);
}

// The current time variable shares one instance, is made the constant 0 for
// a deep copy, and is left free again.
void MechanicsEngine::SetTimeZero(SymScalar& expression) {
    // Without an environment, an expression or a time variable there is nothing to substitute, and
    // the expression keeps its present form.
    if (!environment || !expression.GetRValue()) return;
    SymScalar v = environment->CurrentTime();
    if (!v.GetRValue()) return;
    expression.UseVariableInstance(v);
    v.MakeZero();
    SymScalar copy(expression);
    // The copy must own its contents before UndoMakeZero runs: anything still shared with v would
    // become free again with it. For 3t + 5 the copy keeps 5, while v itself goes back to being a
    // variable.
    copy.DeepOwnContents();
    v.UndoMakeZero();
    expression = copy;
}

// Each component goes through its own round of zeroing and undoing, and the vector is then rebuilt
// from the two results.
void MechanicsEngine::SetTimeZero(SymVector& vector) {
    SymScalar x = vector.x();
    SymScalar y = vector.y();
    SetTimeZero(x);
    SetTimeZero(y);
    vector = SymVector(x, y, false);
}

// Callers have to use the returned value; the vector overload instead rewrites its argument.
SymScalar MechanicsEngine::PostprocessResult(SymScalar expression) {
    SetTimeZero(expression);
    return expression;
}

// Works in place. The result is true in each case, so it does not tell whether a time variable was
// there to replace.
bool MechanicsEngine::PostprocessResult(SymVector& vector) {
    SetTimeZero(vector);
    return true;
}

void MechanicsEngine::MeasureCoordinatesVelocityAcceleration(SCGObject point, SymVector& velocity,
                                                             SymVector& acceleration) {
    // The outputs are left untouched here, so a caller that may lack an environment has to preset
    // them.
    if (!environment) return;
    // The flag stays on through Preprocess, the derivatives and the four PostprocessResult calls,
    // because SetTimeZero asks the environment for its current time in each of them.
    environment->SetUseDummyTime(true);
    Preprocess(false);
    SymBasicGeomObj* symbolic = SymGeomModel::AsSymBasicGeomObj(point.get());
    // A point with no symbolic form is measured as the constant (0, 0), which makes both of its
    // rates 0.
    SymPoint p = symbolic ? symbolic->AsPoint() : SymPoint(SymScalar(0), SymScalar(0));
    // Expansion has to come before differentiation, since a derivative by the dummy time sees just
    // the time that is written out in the expression.
    SymVector expanded(ExpandExplicitTimeVariable(p.x()), ExpandExplicitTimeVariable(p.y()), false);
    MeasureVelocityAcceleration(expanded, velocity, acceleration, environment->DummyTime());
    Postprocess();
    // Time is set to 0 only after both derivatives exist. For x = 5 + 2t + 3t² the velocity 2 + 6t
    // becomes 2 and the acceleration is 6; zeroing time in the velocity before the second
    // derivative would have lost that 6.
    SymScalar const vx = PostprocessResult(velocity.x());
    SymScalar const ax = PostprocessResult(acceleration.x());
    SymScalar const vy = PostprocessResult(velocity.y());
    SymScalar const ay = PostprocessResult(acceleration.y());
    velocity = SymVector(vx, vy, false);
    acceleration = SymVector(ax, ay, false);
    environment->SetUseDummyTime(false);
}

void MechanicsEngine::NumericMeasureCoordinatesVelocityAcceleration(SCGObject point, s_vector& velocity,
                                                                    s_vector& acceleration) {
    // The free accelerations come first and the solve second, so that the coordinates read below
    // come from a figure solved with current accelerations.
    EnsureNumericFreeAccelerationsUpToDate();
    if (engine) engine->ResolveConstraints(false);
    NumericPreprocess(false);
    s_point const p = point ? point->as_point() : s_point();
    // Nothing is differentiated here: the solved coordinates carry their first and second
    // derivatives, and each one is wrapped as the value of a new SCReal.
    velocity = s_vector(SCReal(p.x.FirstDerivative()), SCReal(p.y.FirstDerivative()));
    acceleration = s_vector(SCReal(p.x.SecondDerivative()), SCReal(p.y.SecondDerivative()));
    NumericPostprocess();
}

// ---- rates of measured quantities ----

namespace {

// A measurement of the figure as it stands, in radians.
using ScalarMeasure = std::function<SymScalar()>;
using NumericMeasure = std::function<SCReal()>;

// A null object and one without a symbolic form both give the constant origin, so their velocity
// is 0 and no caller has to check.
SymPoint SymbolicPoint(SCGObject const& object) {
    SymBasicGeomObj* symbolic = object ? SymGeomModel::AsSymBasicGeomObj(object.get()) : nullptr;
    return symbolic ? symbolic->AsPoint() : SymPoint(SymScalar(0), SymScalar(0));
}

} // namespace

// A first derivative is taken by the current time directly, without the dummy time or the
// expansion that the acceleration path uses. Without an environment the answer is the zero vector.
SymVector MechanicsEngine::MeasureCoordinatesVelocity(SCGObject object) {
    if (!environment) return SymVector(SymScalar(0), SymScalar(0), false);
    Preprocess(false);
    SymPoint const p = SymbolicPoint(object);
    SymVector velocity = MeasureVelocity(SymVector(p.x(), p.y(), false), environment->CurrentTime());
    Postprocess();
    PostprocessResult(velocity);
    return velocity;
}

namespace {

// Shared path of the scalar velocities. The measurement is passed as a function because it must be
// evaluated after Preprocess and before Postprocess, not when the caller builds its arguments.
SymScalar ScalarVelocity(MechanicsEngine& mechanics, ScalarMeasure const& measure) {
    MechanicsEnvironment* environment = mechanics.GetEnvironment();
    if (!environment) return SymScalar(0);
    mechanics.Preprocess(false);
    SymScalar const velocity = MechanicsEngine::MeasureVelocity(measure(), environment->CurrentTime());
    mechanics.Postprocess();
    return mechanics.PostprocessResult(velocity);
}

// Shared path of the scalar accelerations. Without an environment it returns with both outputs
// unchanged, which is why the callers that return just the acceleration preset them to 0.
void ScalarVelocityAcceleration(MechanicsEngine& mechanics, ScalarMeasure const& measure, SymScalar& velocity,
                                SymScalar& acceleration) {
    MechanicsEnvironment* environment = mechanics.GetEnvironment();
    if (!environment) return;
    // Runs before the dummy time is switched on and before Preprocess, so a recomputation of the
    // free accelerations does not happen inside this measurement's own setup.
    mechanics.EnsureFreeAccelerationsUpToDate();
    environment->SetUseDummyTime(true);
    mechanics.Preprocess(false);
    SymScalar const expanded = mechanics.ExpandExplicitTimeVariable(measure());
    MechanicsEngine::MeasureVelocityAcceleration(expanded, velocity, acceleration, environment->DummyTime());
    mechanics.Postprocess();
    velocity = mechanics.PostprocessResult(velocity);
    acceleration = mechanics.PostprocessResult(acceleration);
    environment->SetUseDummyTime(false);
}

// The derivatives of the measure that the numeric solve carries, as plain numbers.
void NumericRates(MechanicsEngine& mechanics, NumericMeasure const& measure, SCReal& velocity, SCReal& acceleration) {
    mechanics.EnsureNumericFreeAccelerationsUpToDate();
    if (GeometryEngine* engine = mechanics.GetGeometryEngine()) engine->ResolveConstraints(false);
    mechanics.NumericPreprocess(false);
    // The measured number brings its rates along: a quantity that moves as 2 + 3t + 4t² has, at t
    // = 0, the value 2, the first derivative 3 and the second derivative 8. The value itself is
    // dropped.
    SCReal const value = measure();
    velocity = SCReal(value.FirstDerivative());
    acceleration = SCReal(value.SecondDerivative());
    mechanics.NumericPostprocess();
}

} // namespace

// The lambda captures the arguments by reference, which holds because ScalarVelocity calls it
// before returning and does not keep it.
SymScalar MechanicsEngine::MeasureDistanceVelocity(SCGObject first, SCGObject second) {
    return ScalarVelocity(*this, [&] { return engine->MeasureDistance(first, second); });
}

SymScalar MechanicsEngine::MeasureAngleVelocity(SCGObject first, SCGObject second, int s1, int s2) {
    return ScalarVelocity(*this, [&] { return engine->MeasureAngle(first, second, s1, s2, false); });
}

SymScalar MechanicsEngine::MeasureDirectionVelocity(SCGObject line) {
    return ScalarVelocity(*this, [&] { return engine->MeasureDirection(line, false); });
}

void MechanicsEngine::MeasureDistanceVelocityAcceleration(SCGObject first, SCGObject second, SymScalar& velocity,
                                                          SymScalar& acceleration) {
    ScalarVelocityAcceleration(
        *this, [&] { return engine->MeasureDistance(first, second); }, velocity, acceleration);
}

void MechanicsEngine::MeasureAngleVelocityAcceleration(SCGObject first, SCGObject second, int s1, int s2,
                                                       SymScalar& velocity, SymScalar& acceleration) {
    ScalarVelocityAcceleration(
        *this, [&] { return engine->MeasureAngle(first, second, s1, s2, false); }, velocity, acceleration);
}

void MechanicsEngine::MeasureDirectionVelocityAcceleration(SCGObject line, SymScalar& velocity,
                                                           SymScalar& acceleration) {
    ScalarVelocityAcceleration(
        *this, [&] { return engine->MeasureDirection(line, false); }, velocity, acceleration);
}

// A null measurer leaves both outputs as they were. The measurer is given the engine and builds
// its expression inside the same bracket as the built-in measurements.
void MechanicsEngine::MeasureQuantityVelocityAcceleration(SCQuantityMeasurer* measurer, SymScalar& velocity,
                                                          SymScalar& acceleration) {
    if (!measurer) return;
    ScalarVelocityAcceleration(
        *this, [&] { return measurer->Measure(engine); }, velocity, acceleration);
}

// The velocity is computed along the way and dropped, so a caller that needs both rates saves a
// whole pass with the combined form. The zero presets are what comes back without an environment.
SymVector MechanicsEngine::MeasureCoordinatesAcceleration(SCGObject object) {
    SymVector velocity(SymScalar(0), SymScalar(0), false);
    SymVector acceleration(SymScalar(0), SymScalar(0), false);
    MeasureCoordinatesVelocityAcceleration(object, velocity, acceleration);
    return acceleration;
}

SymScalar MechanicsEngine::MeasureDistanceAcceleration(SCGObject first, SCGObject second) {
    SymScalar velocity(0), acceleration(0);
    MeasureDistanceVelocityAcceleration(first, second, velocity, acceleration);
    return acceleration;
}

SymScalar MechanicsEngine::MeasureAngleAcceleration(SCGObject first, SCGObject second, int s1, int s2) {
    SymScalar velocity(0), acceleration(0);
    MeasureAngleVelocityAcceleration(first, second, s1, s2, velocity, acceleration);
    return acceleration;
}

SymScalar MechanicsEngine::MeasureDirectionAcceleration(SCGObject line) {
    SymScalar velocity(0), acceleration(0);
    MeasureDirectionVelocityAcceleration(line, velocity, acceleration);
    return acceleration;
}

// The engine is checked here because the lambda dereferences it; NumericRates by itself accepts a
// missing engine and merely skips the solve. On that early return the outputs keep their old
// values.
void MechanicsEngine::NumericMeasureDistanceVelocityAcceleration(SCGObject first, SCGObject second, SCReal& velocity,
                                                                 SCReal& acceleration) {
    if (!engine) return;
    NumericRates(
        *this, [&] { return engine->NumericMeasureDistance(first, second); }, velocity, acceleration);
}

void MechanicsEngine::NumericMeasureAngleVelocityAcceleration(SCGObject first, SCGObject second, int s1, int s2,
                                                              SCReal& velocity, SCReal& acceleration) {
    if (!engine) return;
    NumericRates(
        *this, [&] { return engine->NumericMeasureAngle(first, second, s1, s2, false); }, velocity, acceleration);
}

void MechanicsEngine::NumericMeasureDirectionVelocityAcceleration(SCGObject line, SCReal& velocity,
                                                                  SCReal& acceleration) {
    if (!engine) return;
    NumericRates(
        *this, [&] { return engine->NumericMeasureDirection(line, false); }, velocity, acceleration);
}

void MechanicsEngine::NumericMeasureQuantityVelocityAcceleration(SCQuantityMeasurer* measurer, SCReal& velocity,
                                                                 SCReal& acceleration) {
    if (!engine || !measurer) return;
    NumericRates(
        *this, [&] { return measurer->NumericMeasure(engine); }, velocity, acceleration);
}

// ---- accelerations of free coordinates ----

SymScalar MechanicsEngine::ResultantAcceleration(FreeConstraint* free) {
    EnsureFreeAccelerationsUpToDate();
    // A null constraint reads as 0, though the accelerations have been brought up to date by then
    // all the same.
    return free ? free->Acceleration() : SymScalar(0);
}

SymVector MechanicsEngine::ResultantVectorAcceleration(FreeConstraint* free) {
    EnsureFreeAccelerationsUpToDate();
    return free ? free->VectorAcceleration() : SymVector(SymScalar(0), SymScalar(0), false);
}

SCReal MechanicsEngine::NumericResultantAcceleration(FreeConstraint* free) {
    // The stale mark is not cleared here, so as long as it stays set each read computes again.
    if (numericAccelerationsStale) NumericComputeFreeAccelerations();
    return free ? free->NumericAcceleration() : SCReal(0);
}

// Unlike the scalar form this clears the stale mark even when the computation
// is blocked, so a second vector read at the same state costs nothing.
s_vector MechanicsEngine::NumericResultantVectorAcceleration(FreeConstraint* free) {
    if (numericAccelerationsStale) {
        // Cleared before the computation starts, so a vector read made while it runs would not
        // start another one.
        numericAccelerationsStale = false;
        NumericComputeFreeAccelerations();
    }
    return free ? free->NumericVectorAcceleration() : s_vector(SCReal(0), SCReal(0));
}

// ---- the stiffest motion ----

double MechanicsEngine::StiffestRate() {
    // The three extremes are gathered over all live force objects, whether or not they act on each
    // other, so the lightest mass may be paired with a spring that is not attached to it. A
    // lightest of 0 means that no usable mass has been met yet.
    double lightest = 0, spring = 0, damper = 0;
    for_each_live(forceObjects, [&](gobject* g) {
        if (auto* mass = dynamic_cast<MassObject*>(g)) {
            double const m = mass->MassValue().AsDouble();
            // Masses that are zero, negative, infinite or not a number are passed over, which
            // keeps the divisions at the end finite in their divisor.
            if (std::isfinite(m) && m > 0 && (lightest == 0 || m < lightest)) lightest = m;
            return;
        }
        auto* force = dynamic_cast<SpringDamperActuatorForceObject*>(g);
        SpringDamperActuator* parts = force ? force->Combination() : nullptr;
        if (!parts) return;
        if (Spring* s = parts->SpringPart()) {
            // The magnitude is what counts for the rate, and a negative constant would also break
            // the square root below.
            double const k = std::fabs(s->SpringConstant().RealValue().AsDouble());
            if (std::isfinite(k)) spring = std::max(spring, k);
        }
        if (Damper* d = parts->DamperPart()) {
            double const c = std::fabs(d->Quantity().RealValue().AsDouble());
            if (std::isfinite(c)) damper = std::max(damper, c);
        }
    });
    // With no usable mass there is no rate to give; 0 makes StiffPieces fall back on its count per
    // second.
    if (!(lightest > 0)) return 0;
    // The larger of the oscillation rate √(k/m) and the damping rate c/m. With masses 2 and 0.5, a
    // spring of 200 and a damper of 3 this is max(√400, 6) = 20.
    return std::max(std::sqrt(spring / lightest), damper / lightest);
}

namespace {

// The pieces the rate asks for over the interval, not bounded.
double PiecesAsked(double rate, double interval) {
    // Written as a negated comparison so that a rate that is not a number is caught too. Such
    // input asks for no pieces.
    if (!(rate > 0) || !std::isfinite(rate * interval)) return 0;
    // Sixty-four pieces for each period 2π/rate. A rate of 20 has a period of about 0.314, so an
    // interval of 0.1 asks for 20.4 pieces, rounded up to 21.
    return std::ceil(64 * interval / (2 * std::acos(-1.0) / rate));
}

} // namespace

// The answer lies between 1 and kMaxStiffPieces, and an interval that is zero, negative or not
// finite gives 1.
int MechanicsEngine::StiffPieces(double rate, double interval) {
    if (!(interval > 0) || !std::isfinite(interval)) return 1;
    double pieces = std::ceil(interval * kPiecesPerSecond);
    // A rate beyond the limit is left out altogether, not capped, so the count per second alone
    // decides. Callers that need to know this have to ask TooStiff.
    if (!TooStiff(rate, interval)) pieces = std::max(pieces, PiecesAsked(rate, interval));
    if (!(pieces > 1)) return 1;
    // The limit is compared while the count is still a double, because converting a double too
    // large for an int is undefined.
    return pieces >= kMaxStiffPieces ? kMaxStiffPieces : static_cast<int>(pieces);
}

// The comparison is strict: a motion that asks for exactly kMaxStiffPieces is still followed at
// its own rate.
bool MechanicsEngine::TooStiff(double rate, double interval) {
    return interval > 0 && std::isfinite(interval) && PiecesAsked(rate, interval) > kMaxStiffPieces;
}
