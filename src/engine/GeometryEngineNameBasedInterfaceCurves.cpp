// Curve tracing and variable setting for the drawings.

#include <algorithm>
#include <cmath>

#include "algebra/SCVariableInformation.h"
#include "algebra/SymScalar.h"
#include "base/SCName.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/geometry_type.h"

namespace {

bool IsTracedCurve(int type) {
    return type == kTypeFunction || type == kTypePolarFunction || (type >= 22 && type <= kTypeDraggableParametricCurve);
}

// Samples per trace: ten per pixel width of the range, within fixed bounds so
// that a trace costs a bounded amount whatever the range.
constexpr int kMinSamples = 16;
constexpr int kMaxSamples = 2000;

} // namespace

void GeometryEngineNameBasedInterface::DrawCurve(CEString const& name, double left, double bottom, double width,
                                                 double height, double pixel,
                                                 void (*callback)(double, double, double, double, double, double),
                                                 double t0, double t1) {
    if (!m_engine || !callback) return;
    const SCGObject object = m_engine->LookupObject(name);
    if (!object || !IsTracedCurve(object->type())) return;
    double from = t0, to = t1;
    if (object->type() == kTypeFunction) {
        from = left;
        to = left + width;
    }
    if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(pixel)) return;
    const double range = std::fabs(to - from);
    double wanted = pixel > 0 ? 10 * range / pixel : kMinSamples;
    if (!std::isfinite(wanted)) wanted = kMaxSamples;
    const int n = std::clamp(static_cast<int>(wanted), kMinSamples, kMaxSamples);
    const double slack = 1e-9 * std::max({1.0, std::fabs(width), std::fabs(height)});
    auto inside = [&](const s_point& p) {
        const double x = p.x.AsDouble(), y = p.y.AsDouble();
        return std::isfinite(x) && std::isfinite(y) && x >= left - slack && x <= left + width + slack &&
               y >= bottom - slack && y <= bottom + height + slack;
    };
    double previousT = from;
    s_point previous = object->evaluate(SCReal(from));
    bool previousInside = inside(previous);
    for (int k = 1; k <= n; ++k) {
        const double t = from + (to - from) * k / n;
        const s_point p = object->evaluate(SCReal(t));
        const bool pInside = inside(p);
        if (previousInside && pInside)
            callback(previous.x.AsDouble(), previous.y.AsDouble(), p.x.AsDouble(), p.y.AsDouble(), previousT, t);
        previous = p;
        previousInside = pInside;
        previousT = t;
    }
}
