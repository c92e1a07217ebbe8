#include "engine/GeometryEngineEvaluator.h"

#include "algebra/RValueLeaves.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"

namespace {

SymScalar Error() { return SymScalar(new RVError()); }
SymVector ErrorVector() { return SymVector(Error(), Error(), false); }
s_vector ZeroVector() { return s_vector(SCReal(0), SCReal(0)); }
} // namespace

SymScalar GeometryEngineEvaluator::AngularVelocity(SymScalar) { return Error(); }
SymScalar GeometryEngineEvaluator::AngularAcceleration(SymScalar) { return Error(); }
SymScalar GeometryEngineEvaluator::ReactionForce(SymScalar) { return Error(); }
SymScalar GeometryEngineEvaluator::ResultantAcceleration(SymScalar) { return Error(); }

SCReal GeometryEngineEvaluator::AngularVelocityReal(SymScalar) { return SCReal(0); }
SCReal GeometryEngineEvaluator::AngularAccelerationReal(SymScalar) { return SCReal(0); }
SCReal GeometryEngineEvaluator::ReactionForceReal(SymScalar) { return SCReal(0); }
SCReal GeometryEngineEvaluator::ResultantAccelerationReal(SymScalar) { return SCReal(0); }

SymVector GeometryEngineEvaluator::ParametricEquations(SymScalar) { return ErrorVector(); }
SymVector GeometryEngineEvaluator::Velocity(SymScalar) { return ErrorVector(); }
SymVector GeometryEngineEvaluator::Acceleration(SymScalar) { return ErrorVector(); }
SymVector GeometryEngineEvaluator::ForceOnPin(SymScalar, SymScalar) { return ErrorVector(); }

s_vector GeometryEngineEvaluator::VelocityReal(SymScalar) { return ZeroVector(); }
s_vector GeometryEngineEvaluator::AccelerationReal(SymScalar) { return ZeroVector(); }
s_vector GeometryEngineEvaluator::ForceOnPinReal(SymScalar, SymScalar) { return ZeroVector(); }
