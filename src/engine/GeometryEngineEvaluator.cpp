#include "engine/GeometryEngineEvaluator.h"

#include "algebra/RValueLeaves.h"
#include "engine/GeometryEngine.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"

namespace {

SymScalar Error() { return SymScalar(new RVError()); }
SymVector ErrorVector() { return SymVector(Error(), Error(), false); }
} // namespace

// ---- parametric equations (the curves' block) ----
// Any object but a point; kinds the engine gives no equations for keep (0, 0).
SymVector GeometryEngineEvaluator::ParametricEquations(SymScalar a) {
    SCGObject object;
    if (!GeometryObject(a, object) || !object || object->type() == kTypePoint) return ErrorVector();
    SymScalar x(0), y(0);
    m_engine->ParametricEquations(object, x, y, m_symbolic, true);
    SymVector equations(x, y, false);
    PostProcess(equations);
    return equations;
}
// ---- end of the curves' block ----
