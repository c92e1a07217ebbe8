// The mechanical functions of expressions: velocities, accelerations, angular
// rates, reaction forces, forces on pins and accelerations of free
// coordinates. The mechanics engine is read through the geometry engine at
// each call; without one, every operation answers its error value.

#include "algebra/RValueLeaves.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineEvaluator.h"
#include "geometry/coregeom.h"
#include "geometry/geometry_type.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsObject.h"
#include "symgeometry/SymCoregeom.h"

namespace {

// The symbolic operations report a failure as this value inside the result, with no flag or
// exception. Their Real counterparts answer zero instead, so a zero from those can mean either a
// true zero or an argument that was refused.
SymScalar Error() { return SymScalar(new RVError()); }
// Both coordinates carry the error, so a caller that reads only one of them still meets it.
SymVector ErrorVector() { return SymVector(Error(), Error(), false); }
// Serves both as the failure answer of the numeric vector operations and as the starting value of
// their output arguments.
s_vector ZeroVector() { return s_vector(SCReal(0), SCReal(0)); }

// The handle is tested before its type is read, so an empty one answers false instead of being
// dereferenced; the other kind tests here do the same.
bool IsPointKind(SCGObject const& g) { return g && g->type() == kTypePoint; }
// A line or a segment: the kind with its value-4 bit cleared is a line.
bool IsLineKind(SCGObject const& g) { return g && (g->type() & ~4) == kTypeLine; }
// A reaction force is asked only of a distance or an angle object; for another kind both reaction
// operations stop before they call the mechanics engine.
bool IsReactionKind(SCGObject const& g) { return g && (g->type() == kTypeDistance || g->type() == kTypeAngle); }
// The resultant operations cast to FreeConstraint without a runtime check, so this test is what
// makes that cast valid. Keep the two in step.
bool IsFreeKind(SCGObject const& g) { return g && g->type() == kFreeConstraintType; }

} // namespace

SymVector GeometryEngineEvaluator::Velocity(SymScalar a) {
    // A null m_engine also ends as a null mechanics, so the single test below covers both missing
    // links.
    MechanicsEngine* mechanics = m_engine ? m_engine->GetMechanicsEngine() : nullptr;
    SCGObject p;
    // The order matters: GeometryObject fills p from the argument, and only then can the kind of p
    // be tested. The short circuit also leaves the argument unresolved when there is no mechanics
    // engine.
    if (!mechanics || !GeometryObject(a, p) || !IsPointKind(p)) return ErrorVector();
    SymVector result = mechanics->MeasureCoordinatesVelocity(p);
    // PostProcess works on the symbolic result in place, so it has to run before the return. The
    // numeric versions skip it.
    PostProcess(result);
    return result;
}

SymVector GeometryEngineEvaluator::Acceleration(SymScalar a) {
    MechanicsEngine* mechanics = m_engine ? m_engine->GetMechanicsEngine() : nullptr;
    SCGObject p;
    if (!mechanics || !GeometryObject(a, p) || !IsPointKind(p)) return ErrorVector();
    // The engine hands back velocity and acceleration together, so both need a place to go; the
    // velocity is then dropped and only the acceleration is post-processed.
    SymVector velocity(SymScalar(0), SymScalar(0), false);
    SymVector acceleration(SymScalar(0), SymScalar(0), false);
    mechanics->MeasureCoordinatesVelocityAcceleration(p, velocity, acceleration);
    PostProcess(acceleration);
    return acceleration;
}

s_vector GeometryEngineEvaluator::VelocityReal(SymScalar a) {
    MechanicsEngine* mechanics = m_engine ? m_engine->GetMechanicsEngine() : nullptr;
    SCGObject p;
    if (!mechanics || !GeometryObject(a, p) || !IsPointKind(p)) return ZeroVector();
    // One numeric call yields both vectors. This operation and AccelerationReal make the same call
    // and differ only in which one they return.
    s_vector velocity = ZeroVector(), acceleration = ZeroVector();
    mechanics->NumericMeasureCoordinatesVelocityAcceleration(p, velocity, acceleration);
    return velocity;
}

s_vector GeometryEngineEvaluator::AccelerationReal(SymScalar a) {
    MechanicsEngine* mechanics = m_engine ? m_engine->GetMechanicsEngine() : nullptr;
    SCGObject p;
    if (!mechanics || !GeometryObject(a, p) || !IsPointKind(p)) return ZeroVector();
    s_vector velocity = ZeroVector(), acceleration = ZeroVector();
    mechanics->NumericMeasureCoordinatesVelocityAcceleration(p, velocity, acceleration);
    return acceleration;
}

SymScalar GeometryEngineEvaluator::AngularVelocity(SymScalar a) {
    MechanicsEngine* mechanics = m_engine ? m_engine->GetMechanicsEngine() : nullptr;
    SCGObject line;
    // Segments pass as well as lines; a point or any other kind gives the error value.
    if (!mechanics || !GeometryObject(a, line) || !IsLineKind(line)) return Error();
    SymScalar result = mechanics->MeasureDirectionVelocity(line);
    PostProcess(result);
    return result;
}

SymScalar GeometryEngineEvaluator::AngularAcceleration(SymScalar a) {
    MechanicsEngine* mechanics = m_engine ? m_engine->GetMechanicsEngine() : nullptr;
    SCGObject line;
    if (!mechanics || !GeometryObject(a, line) || !IsLineKind(line)) return Error();
    // The angular velocity is needed only as an output argument here and is not returned.
    SymScalar velocity(0), acceleration(0);
    mechanics->MeasureDirectionVelocityAcceleration(line, velocity, acceleration);
    PostProcess(acceleration);
    return acceleration;
}

SCReal GeometryEngineEvaluator::AngularVelocityReal(SymScalar a) {
    MechanicsEngine* mechanics = m_engine ? m_engine->GetMechanicsEngine() : nullptr;
    SCGObject line;
    if (!mechanics || !GeometryObject(a, line) || !IsLineKind(line)) return SCReal(0);
    // Both start at zero, the same number that a refused argument answers.
    SCReal velocity(0), acceleration(0);
    mechanics->NumericMeasureDirectionVelocityAcceleration(line, velocity, acceleration);
    return velocity;
}

SCReal GeometryEngineEvaluator::AngularAccelerationReal(SymScalar a) {
    MechanicsEngine* mechanics = m_engine ? m_engine->GetMechanicsEngine() : nullptr;
    SCGObject line;
    if (!mechanics || !GeometryObject(a, line) || !IsLineKind(line)) return SCReal(0);
    SCReal velocity(0), acceleration(0);
    mechanics->NumericMeasureDirectionVelocityAcceleration(line, velocity, acceleration);
    return acceleration;
}

SymScalar GeometryEngineEvaluator::ReactionForce(SymScalar a) {
    MechanicsEngine* mechanics = m_engine ? m_engine->GetMechanicsEngine() : nullptr;
    SCGObject c;
    if (!mechanics || !GeometryObject(a, c) || !IsReactionKind(c)) return Error();
    // Starts true, so the result becomes an error only if the engine sets it to false.
    bool found = true;
    SymScalar result = mechanics->ReactionForce(c, found);
    // Tested ahead of PostProcess, so a force that was not found is replaced by a new error value
    // and never processed.
    if (!found) return Error();
    PostProcess(result);
    return result;
}

SCReal GeometryEngineEvaluator::ReactionForceReal(SymScalar a) {
    MechanicsEngine* mechanics = m_engine ? m_engine->GetMechanicsEngine() : nullptr;
    SCGObject c;
    if (!mechanics || !GeometryObject(a, c) || !IsReactionKind(c)) return SCReal(0);
    bool found = true;
    SCReal const result = mechanics->NumericReactionForce(c, found);
    // The number that came with a failed lookup is discarded in favour of zero.
    return found ? result : SCReal(0);
}

SymVector GeometryEngineEvaluator::ForceOnPin(SymScalar pin, SymScalar body) {
    MechanicsEngine* mechanics = m_engine ? m_engine->GetMechanicsEngine() : nullptr;
    SCGObject p, object;
    // Both arguments must resolve to objects, but only the pin is held to a kind: the body is
    // passed on whatever its type.
    if (!mechanics || !GeometryObject(pin, p) || !GeometryObject(body, object) || !IsPointKind(p)) return ErrorVector();
    bool found = false;
    SymVector result = mechanics->ForceOnPin(p, object, found);
    PostProcess(result);
    return result;
}

s_vector GeometryEngineEvaluator::ForceOnPinReal(SymScalar pin, SymScalar body) {
    MechanicsEngine* mechanics = m_engine ? m_engine->GetMechanicsEngine() : nullptr;
    SCGObject p, object;
    // The same conditions as in ForceOnPin, so the two accept the same pairs of arguments.
    if (!mechanics || !GeometryObject(pin, p) || !GeometryObject(body, object) || !IsPointKind(p)) return ZeroVector();
    bool found = false;
    return mechanics->NumericForceOnPin(p, object, found);
}

SymScalar GeometryEngineEvaluator::ResultantAcceleration(SymScalar a) {
    MechanicsEngine* mechanics = m_engine ? m_engine->GetMechanicsEngine() : nullptr;
    SCGObject f;
    if (!mechanics || !GeometryObject(a, f) || !IsFreeKind(f)) return Error();
    // The cast relies on IsFreeKind having passed just above. The engine gets a raw pointer, while
    // the handle f stays in scope for the whole call.
    SymScalar result = mechanics->ResultantAcceleration(static_cast<FreeConstraint*>(f.get()));
    PostProcess(result);
    return result;
}

SCReal GeometryEngineEvaluator::ResultantAccelerationReal(SymScalar a) {
    MechanicsEngine* mechanics = m_engine ? m_engine->GetMechanicsEngine() : nullptr;
    SCGObject f;
    if (!mechanics || !GeometryObject(a, f) || !IsFreeKind(f)) return SCReal(0);
    // The number goes back exactly as the engine gives it; the cast rests on the same kind test as
    // in the symbolic version.
    return mechanics->NumericResultantAcceleration(static_cast<FreeConstraint*>(f.get()));
}
