#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/SegmentEnds.h"
#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionDerived.h"
#include "model/CFLocationConstraint.h"
#include "model/CFModel.h"
#include "model/FigureAudit.h"

namespace {

// Whether an object the constraint joins is missing from the solved figure.
bool EndMissing(gobject* object) {
    edge* e = dynamic_cast<edge*>(object);
    if (!e) return false;
    for (gobject* end : {e->first(), e->second()})
        if (end && !end->exists()) return true;
    return false;
}

bool IsCircle(gobject* object) {
    return object && (object->actual_type() == kTypeCircle || object->actual_type() == kTypeArc);
}

// A segment's direction runs from the first end point of its name to the second: the
// run must not point against the wanted direction (x, y). A line runs either way.
bool RunsAlong(gobject* object, double x, double y) {
    if (!object || object->type() != kTypeSegment) return true;
    auto* segment = As<gsegment>(object);
    gpoint* first = segment_named_first(segment);
    gpoint* second = segment_named_second(segment);
    if (!first || !second) return true;
    const s_vector run = second->as_point() - first->as_point();
    return run.x.AsDouble() * x + run.y.AsDouble() * y >= 0;
}

// Widens [low, high] in both coordinates by the points and circles the element names.
void Extend(gobject* object, double (&box)[4], bool& any) {
    if (!object || !object->exists()) return;
    s_point centre;
    double reach = 0;
    const int type = object->actual_type();
    if (type == kTypePoint) {
        centre = object->as_point();
    } else if (type == kTypeCircle || type == kTypeArc) {
        s_circle circle = object->as_circle();
        centre = circle.centre;
        reach = fabs(circle.radius).AsDouble();
    } else {
        return;
    }
    const double x = centre.x.AsDouble(), y = centre.y.AsDouble();
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(reach)) return;
    if (!any) {
        box[0] = box[2] = x;
        box[1] = box[3] = y;
        any = true;
    }
    box[0] = std::min(box[0], x - reach);
    box[1] = std::min(box[1], y - reach);
    box[2] = std::max(box[2], x + reach);
    box[3] = std::max(box[3], y + reach);
}

} // namespace

CEString ConstraintObjectName(CFConstruction* element) {
    if (auto* constraint = dynamic_cast<CFConstraint*>(element)) return constraint->NameField();
    if (auto* both = dynamic_cast<CFConstructionAndConstraint*>(element)) return both->m_constraint_name;
    return CEString();
}

// Whether the solved figure meets the engine constraint. Only kinds whose measure
// reads the figure itself are judged; the others (a point on a function graph, an
// equation, a parameter) have no numeric measure of their own and count as met.
bool EngineConstraintHolds(gobject* object, SCReal const& tolerance) {
    switch (object->type()) {
    case kTypeDirection: {
        auto* direction = dynamic_cast<gdirection*>(object);
        if (!direction || direction->HaveSlope()) return true;
        if (EndMissing(object)) return false;
        const s_vector wanted = direction->direction();
        const double x = wanted.x.AsDouble(), y = wanted.y.AsDouble(), length = std::hypot(x, y);
        if (!(length > 0) || !std::isfinite(length)) return true;
        // The sine between the wanted direction and the line's, either way along it.
        const double angle = direction->measured_angle().AsDouble();
        if (!(std::fabs((x * std::sin(angle) - y * std::cos(angle)) / length) < tolerance.AsDouble())) return false;
        return RunsAlong(direction->first(), x, y);
    }
    case kTypeTangency: {
        // Two circles on one another share every point: that is no tangency.
        auto* e = dynamic_cast<edge*>(object);
        gobject* a = e ? e->first() : nullptr;
        gobject* b = e ? e->second() : nullptr;
        if (IsCircle(a) && IsCircle(b) && a->exists() && b->exists()) {
            const s_circle first = a->as_circle(), second = b->as_circle();
            if (distance(first.centre, second.centre) < tolerance && fabs(first.radius - second.radius) < tolerance)
                return false;
        }
        return !EndMissing(object) && object->is_numerically_satisfied(tolerance);
    }
    case kTypeIncidence:
    case kTypeConcentric:
    case kTypeDistance:
    case kTypeRadius:
    case kTypeAngle:
    case kTypeCoordinates:
    case kTypeCongruence3:
    case kTypeCongruence4:
    case kTypeCurveTangent: return !EndMissing(object) && object->is_numerically_satisfied(tolerance);
    default: return true;
    }
}

// The tolerance of the figure's checks: 1e-9 of its size, a unit at least.
SCReal FigureTolerance(CFConstructionList& constructions, GeometryEngine& engine) {
    double box[4] = {0, 0, 0, 0};
    bool any = false;
    CFConstructionList::Walk walk(constructions);
    while (CFConstruction* element = walk.next()) {
        if (element->IsDisabled() || element->NameField().empty()) continue;
        Extend(engine.LookupObject(element->NameField()).get(), box, any);
    }
    // A figure smaller than a unit is measured against a unit: the solver's own
    // precision does not shrink with the drawing.
    return SCReal(1e-9 * std::max({1.0, box[2] - box[0], box[3] - box[1]}));
}
