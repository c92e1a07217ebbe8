#include "engine/GeometryEngineEvaluator.h"

#include "algebra/RValueLeaves.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"

namespace {

SymScalar Error() { return SymScalar(new RVError()); }
SymVector ErrorVector() { return SymVector(Error(), Error(), false); }
} // namespace

SymVector GeometryEngineEvaluator::ParametricEquations(SymScalar) { return ErrorVector(); }
