// Curve tracing for the drawings: a graph of the named curve walked onto a
// target that hands each clipped piece to the caller.

#include <cmath>

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/Graph.h"
#include "geometry/geometry_type.h"
#include "numeric/SymScalarFunction.h"
#include "symgeometry/SymGParametricCurve.h"

namespace {

bool IsParametricKind(int type) {
    return type == kTypePolarFunction || (type >= 22 && type <= kTypeDraggableParametricCurve);
}

} // namespace

std::unique_ptr<Graph> GeometryEngineNameBasedInterface::CreateGraph(SCGObject const& curve, double start, double end) {
    auto* parametric = dynamic_cast<SymGAbstractParametricCurve*>(curve.get());
    if (!parametric) return nullptr;
    const SymScalar t = parametric->T();
    if (curve->type() == kTypeFunction)
        return std::make_unique<SimpleGraph>(std::make_unique<SymScalarFunction>(parametric->Y(), t));
    if (!IsParametricKind(curve->type())) return nullptr;
    auto x = std::make_unique<SymScalarFunction>(parametric->X(), t);
    auto y = std::make_unique<SymScalarFunction>(parametric->Y(), t);
    const SWInterval whole{SCReal(start), SCReal(end)};
    const SCReal resolution(5e-4 * (end - start));
    const SWInterval domain =
        Intersection(x->ValidDomainSubset(whole, resolution), y->ValidDomainSubset(whole, resolution));
    return std::make_unique<ParametricGraph>(std::move(x), std::move(y), domain);
}

void GeometryEngineNameBasedInterface::DrawCurve(CEString const& name, double left, double bottom, double width,
                                                 double height, double pixel,
                                                 void (*callback)(double, double, double, double, double, double),
                                                 double t0, double t1) {
    if (!m_engine || !callback || !std::isfinite(t0) || !std::isfinite(t1)) return;
    const SCGObject object = m_engine->LookupObject(name);
    if (!object) return;
    if (object->type() != kTypeFunction)
        if (auto* parametric = dynamic_cast<SymGAbstractParametricCurve*>(object.get()))
            parametric->SetDomain(SCReal(t0), SCReal(t1));
    std::unique_ptr<Graph> graph = CreateGraph(object, t0, t1);
    if (!graph) return;
    NBICurveDrawTarget target(callback, left, bottom, width, height, pixel);
    graph->DrawGraph(target);
}
