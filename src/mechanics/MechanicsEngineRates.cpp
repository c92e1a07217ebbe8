// Time rates of measured quantities, and results fixed at the present instant.

#include "engine/GeometryEngine.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsEnvironment.h"
#include "mechanics/MechanicsObject.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymGeomModel.h"

SymScalar MechanicsEngine::MeasureVelocity(SymScalar expression, SymScalar variable) {
    return expression.Clean().DerivativeTop(variable);
}

SymVector MechanicsEngine::MeasureVelocity(SymVector const& vector, SymScalar variable) {
    return SymVector(MeasureVelocity(vector.x(), variable), MeasureVelocity(vector.y(), variable), false);
}

void MechanicsEngine::MeasureVelocityAcceleration(SymScalar expression, SymScalar& velocity, SymScalar& acceleration,
                                                  SymScalar variable) {
    SymScalar const cleaned = expression.Clean();
    velocity = SymScalar(cleaned).DerivativeTop(variable);
    acceleration = SymScalar(velocity).DerivativeTop(variable);
}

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
    if (!environment || !expression.GetRValue()) return;
    SymScalar v = environment->CurrentTime();
    if (!v.GetRValue()) return;
    expression.UseVariableInstance(v);
    v.MakeZero();
    SymScalar copy(expression);
    copy.DeepOwnContents();
    v.UndoMakeZero();
    expression = copy;
}

void MechanicsEngine::SetTimeZero(SymVector& vector) {
    SymScalar x = vector.x();
    SymScalar y = vector.y();
    SetTimeZero(x);
    SetTimeZero(y);
    vector = SymVector(x, y, false);
}

SymScalar MechanicsEngine::PostprocessResult(SymScalar expression) {
    SetTimeZero(expression);
    return expression;
}

bool MechanicsEngine::PostprocessResult(SymVector& vector) {
    SetTimeZero(vector);
    return true;
}

void MechanicsEngine::MeasureCoordinatesVelocityAcceleration(SCGObject point, SymVector& velocity,
                                                             SymVector& acceleration) {
    if (!environment) return;
    environment->SetUseDummyTime(true);
    Preprocess(false);
    SymBasicGeomObj* symbolic = SymGeomModel::AsSymBasicGeomObj(point.get());
    SymPoint p = symbolic ? symbolic->AsPoint() : SymPoint(SymScalar(0), SymScalar(0));
    SymVector expanded(ExpandExplicitTimeVariable(p.x()), ExpandExplicitTimeVariable(p.y()), false);
    MeasureVelocityAcceleration(expanded, velocity, acceleration, environment->DummyTime());
    Postprocess();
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
    if (engine) engine->ResolveConstraints(false);
    NumericPreprocess(false);
    s_point const p = point ? point->as_point() : s_point();
    velocity = s_vector(SCReal(p.x.FirstDerivative()), SCReal(p.y.FirstDerivative()));
    acceleration = s_vector(SCReal(p.x.SecondDerivative()), SCReal(p.y.SecondDerivative()));
    NumericPostprocess();
}
