#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/edgeConstraint.h"
#include "geometry/geometry_type.h"
#include "model/CFConstraint.h"
#include "model/CFLocationConstraint.h"
#include "model/CFModel.h"

namespace {

// A constraint that fixes a point or a radius at numbers the program wrote: it
// says most plainly what the user wants, so it is the last to be taken as redundant.
bool FixesOutright(CFConstruction* element) {
    double value = 0;
    if (auto* coordinates = dynamic_cast<CFConstrainCoordinates*>(element))
        return CFModel::isPlainNumber(coordinates->m_x, value) && CFModel::isPlainNumber(coordinates->m_y, value);
    if (auto* radius = dynamic_cast<CFConstrainRadius*>(element)) return CFModel::isPlainNumber(radius->m_value, value);
    return false;
}

// The engine's name of the constraint an element holds, empty for none.
CEString ConstraintObjectName(CFConstruction* element) {
    if (auto* constraint = dynamic_cast<CFConstraint*>(element)) return constraint->NameField();
    if (auto* both = dynamic_cast<CFConstructionAndConstraint*>(element)) return both->m_constraint_name;
    return CEString();
}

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

// Whether the solved figure meets the engine constraint. Only kinds whose measure
// reads the figure itself are judged; the others (a point on a function graph, an
// equation, a parameter) have no numeric measure of their own and count as met.
bool Holds(gobject* object, SCReal const& tolerance) {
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
        return std::fabs((x * std::sin(angle) - y * std::cos(angle)) / length) < tolerance.AsDouble();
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

CEString CFModel::RedundantConstraint(GeometryEngineNameBasedInterface& nbi) {
    // The last candidate in command order, passing over those that fix a point or a
    // radius outright while another candidate remains: among constraints that are only
    // consistent together the choice is open, and a fixed number is what the user meant.
    CEString found, fixed;
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) {
        // A held constraint is not in the graph: removing it frees nothing.
        if (element->IsDisabled() || HeldConstraint(element) || element->IsEliminated(nbi)) continue;
        (FixesOutright(element) ? fixed : found) = element->Name();
    }
    return found.empty() ? fixed : found;
}

void CFModel::RemoveRedundantConstraints(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    for (int pass = 0; pass < 100; ++pass) {
        if (!engine->IsOverConstrained()) return;
        const CEString name = RedundantConstraint(nbi);
        if (name.empty()) return;
        nbi.RemoveObject(name, NullObjectNotificationCallBack, true);
        // A removal that did not take leaves the engine as it was: a further
        // pass would only take constraints the engine still uses.
        const bool removed = !engine->LookupObject(name);
        if (CFConstruction* element = ConstructionFor(name)) {
            DisableConstruction(element);
            OverconstraintError(nbi, element);
        } else {
            m_errors.push_back(std::make_unique<CFErrorWithContext>(std::make_unique<ConstraintError>(CEString(), name),
                                                                    0, CEString(L"RemoveRedundantConstraints")));
        }
        if (!removed) return;
    }
}

void CFModel::CheckSolvedConstraints(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    double box[4] = {0, 0, 0, 0};
    bool any = false;
    {
        CFConstructionList::Walk walk(m_constructions);
        while (CFConstruction* element = walk.next()) {
            if (element->IsDisabled() || element->NameField().empty()) continue;
            Extend(engine->LookupObject(element->NameField()).get(), box, any);
        }
    }
    // A figure smaller than a unit is measured against a unit: the solver's own
    // precision does not shrink with the drawing.
    const double size = std::max({1.0, box[2] - box[0], box[3] - box[1]});
    const SCReal tolerance(1e-9 * size);
    // One command may put several constraints into the engine: it is reported once.
    std::set<std::pair<std::int32_t, std::wstring>> reported;
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) {
        if (element->IsDisabled() || !element->isConstraint()) continue;
        if (SCGObject held = HeldConstraint(element)) {
            if (engine->ConstraintEngine().held_constraint_met(held.get(), tolerance)) continue;
        } else {
            const CEString name = ConstraintObjectName(element);
            if (name.empty()) continue;
            SCGObject object = engine->LookupObject(name);
            if (!object) continue;
            if (Holds(object.get(), tolerance)) continue;
        }
        if (!reported.emplace(element->GetLine(), element->GetCommand()).second) continue;
        CEString label = element->Label();
        if (label.empty()) label = element->GetCommand();
        m_errors.push_back(std::make_unique<CFErrorWithContext>(
            std::make_unique<ConstraintError>(element->EquivalentEquation(), label), element->GetLine(),
            element->GetCommand()));
    }
    // Where things were asked to lie holds on the solved figure too, or is said.
    for (CFLocationConstraint* location : m_location_constraints.All()) {
        if (location->GetLine() < 0 || location->HoldsOnFigure(nbi)) continue;
        if (!reported.emplace(location->GetLine(), location->GetCommand()).second) continue;
        m_errors.push_back(
            std::make_unique<CFErrorWithContext>(std::make_unique<ConstraintError>(CEString(), location->GetCommand()),
                                                 location->GetLine(), location->GetCommand()));
    }
}
