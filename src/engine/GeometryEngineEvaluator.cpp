#include "engine/GeometryEngineEvaluator.h"

#include "algebra/RValueLeaves.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"

namespace {

SymScalar Error() { return SymScalar(new RVError()); }
SymVector ErrorVector() { return SymVector(Error(), Error(), false); }
SCReal Indeterminate() { return SCReal(nt_indeterminate); }
s_vector IndeterminateVector() { return s_vector(Indeterminate(), Indeterminate()); }
s_vector ZeroVector() { return s_vector(SCReal(0), SCReal(0)); }

bool IsMomentKind(moment_type kind) { return kind == moment_ix || kind == moment_iy || kind == moment_ixy; }

} // namespace

SymScalar GeometryEngineEvaluator::Distance(SymScalar, SymScalar) { return Error(); }
SymScalar GeometryEngineEvaluator::Slope(SymScalar) { return Error(); }
SymScalar GeometryEngineEvaluator::Slope(SymScalar, SymScalar) { return Error(); }
SymScalar GeometryEngineEvaluator::Direction(SymScalar) { return Error(); }
SymScalar GeometryEngineEvaluator::Direction(SymScalar, SymScalar) { return Error(); }
SymScalar GeometryEngineEvaluator::Angle(SymScalar, SymScalar) { return Error(); }
SymScalar GeometryEngineEvaluator::Angle(SymScalar, SymScalar, SymScalar) { return Error(); }
SymScalar GeometryEngineEvaluator::Length(SymScalar) { return Error(); }
SymScalar GeometryEngineEvaluator::Radius(SymScalar) { return Error(); }
SymScalar GeometryEngineEvaluator::Area(SymScalar) { return Error(); }
SymScalar GeometryEngineEvaluator::Perimeter(SymScalar) { return Error(); }
SymScalar GeometryEngineEvaluator::Moment(SymScalar, moment_type kind) {
    return IsMomentKind(kind) ? Error() : SymScalar(0);
}
SymScalar GeometryEngineEvaluator::AngularVelocity(SymScalar) { return Error(); }
SymScalar GeometryEngineEvaluator::AngularAcceleration(SymScalar) { return Error(); }
SymScalar GeometryEngineEvaluator::ReactionForce(SymScalar) { return Error(); }
SymScalar GeometryEngineEvaluator::ResultantAcceleration(SymScalar) { return Error(); }

SCReal GeometryEngineEvaluator::DistanceReal(SymScalar, SymScalar) { return Indeterminate(); }
SCReal GeometryEngineEvaluator::SlopeReal(SymScalar) { return Indeterminate(); }
SCReal GeometryEngineEvaluator::SlopeReal(SymScalar, SymScalar) { return Indeterminate(); }
SCReal GeometryEngineEvaluator::DirectionReal(SymScalar) { return Indeterminate(); }
SCReal GeometryEngineEvaluator::DirectionReal(SymScalar, SymScalar) { return Indeterminate(); }
SCReal GeometryEngineEvaluator::AngleReal(SymScalar, SymScalar) { return Indeterminate(); }
SCReal GeometryEngineEvaluator::AngleReal(SymScalar, SymScalar, SymScalar) { return Indeterminate(); }
SCReal GeometryEngineEvaluator::LengthReal(SymScalar) { return Indeterminate(); }
SCReal GeometryEngineEvaluator::RadiusReal(SymScalar) { return Indeterminate(); }
SCReal GeometryEngineEvaluator::AreaReal(SymScalar) { return Indeterminate(); }
SCReal GeometryEngineEvaluator::PerimeterReal(SymScalar) { return Indeterminate(); }
SCReal GeometryEngineEvaluator::MomentReal(SymScalar, moment_type kind) {
    return IsMomentKind(kind) ? Indeterminate() : SCReal(0);
}
SCReal GeometryEngineEvaluator::AngularVelocityReal(SymScalar) { return SCReal(0); }
SCReal GeometryEngineEvaluator::AngularAccelerationReal(SymScalar) { return SCReal(0); }
SCReal GeometryEngineEvaluator::ReactionForceReal(SymScalar) { return SCReal(0); }
SCReal GeometryEngineEvaluator::ResultantAccelerationReal(SymScalar) { return SCReal(0); }

SymVector GeometryEngineEvaluator::Coordinates(SymScalar) { return ErrorVector(); }
SymVector GeometryEngineEvaluator::Coefficients(SymScalar) { return ErrorVector(); }
SymVector GeometryEngineEvaluator::Centroid(SymScalar) { return ErrorVector(); }
SymVector GeometryEngineEvaluator::ParametricEquations(SymScalar) { return ErrorVector(); }
SymVector GeometryEngineEvaluator::Velocity(SymScalar) { return ErrorVector(); }
SymVector GeometryEngineEvaluator::Acceleration(SymScalar) { return ErrorVector(); }
SymVector GeometryEngineEvaluator::ForceOnPin(SymScalar, SymScalar) { return ErrorVector(); }

s_vector GeometryEngineEvaluator::CoordinatesReal(SymScalar) { return IndeterminateVector(); }
s_vector GeometryEngineEvaluator::CoefficientsReal(SymScalar) { return IndeterminateVector(); }
s_vector GeometryEngineEvaluator::CentroidReal(SymScalar) { return IndeterminateVector(); }
s_vector GeometryEngineEvaluator::VelocityReal(SymScalar) { return ZeroVector(); }
s_vector GeometryEngineEvaluator::AccelerationReal(SymScalar) { return ZeroVector(); }
s_vector GeometryEngineEvaluator::ForceOnPinReal(SymScalar, SymScalar) { return ZeroVector(); }

SymScalar GeometryEngineEvaluator::ImplicitEquation(SymScalar) { return Error(); }
