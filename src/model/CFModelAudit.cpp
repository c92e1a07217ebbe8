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

void CFModel::ReportUnmadeConstructions(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    std::vector<CEString> unmade;
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) {
        if (element->IsDisabled()) continue;
        // An intersection of objects that do not meet is no point: it is said against its
        // line and left out of the drawing.
        auto* meeting = dynamic_cast<CFConstructIntersection*>(element);
        if (!meeting) continue;
        SCGObject point = engine->LookupObject(meeting->NameField());
        if (!point || point->exists()) continue;
        OverconstraintError(nbi, element);
        unmade.push_back(meeting->NameField());
    }
    // The page and the measurements read the engine: what is not made leaves it too.
    for (const CEString& name : unmade) nbi.RemoveObject(name, NullObjectNotificationCallBack, true);
}

bool CFModel::ElementHoldsOnFigure(GeometryEngineNameBasedInterface& nbi, CFConstruction* element,
                                   SCReal const& tolerance) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    bool holds = true;
    if (!element->isConstraint()) {
        // Nothing in the engine: only what the construction itself asked is checked.
    } else if (SCGObject held = HeldConstraint(element)) {
        holds = engine->ConstraintEngine().held_constraint_met(held.get(), tolerance);
    } else {
        const CEString name = ConstraintObjectName(element);
        SCGObject object = name.empty() ? SCGObject() : engine->LookupObject(name);
        if (object) holds = EngineConstraintHolds(object.get(), tolerance);
    }
    return holds && element->HoldsOnFigure(nbi, tolerance.AsDouble());
}

bool CFModel::EveryLineMet(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return false;
    auto met = [&]() {
        if (engine->ResolveConstraints(false) != 0) return false;
        MeetDirections(nbi);
        const SCReal tolerance = FigureTolerance(m_constructions, *engine);
        CFConstructionList::Walk walk(m_constructions);
        while (CFConstruction* element = walk.next()) {
            if (element->IsDisabled()) continue;
            // An intersection the figure has no point for would be said against its line.
            if (auto* meeting = dynamic_cast<CFConstructIntersection*>(element)) {
                SCGObject point = engine->LookupObject(meeting->NameField());
                if (point && !point->exists()) return false;
            }
            if (!ElementHoldsOnFigure(nbi, element, tolerance)) return false;
        }
        return true;
    };
    if (met()) return true;
    // The held equal lengths and incidences are met by moving what the plan leaves free,
    // as the run's placement moves it before the figure is judged; the trial spends none
    // of the run's allowance.
    const LayoutBudget budget = m_layout_budget;
    EstablishInitialFeasibility(nbi, true, false, nullptr);
    m_layout_budget = budget;
    return met();
}

void CFModel::CheckSolvedConstraints(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    const SCReal tolerance = FigureTolerance(m_constructions, *engine);
    MeetDirections(nbi);
    TurnAngleSides(nbi, tolerance);
    ReportUnmadeConstructions(nbi);
    // One command may put several constraints into the engine: it is reported once.
    std::set<std::pair<std::int32_t, std::wstring>> reported;
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) {
        if (element->IsDisabled() || ElementHoldsOnFigure(nbi, element, tolerance)) continue;
        if (!reported.emplace(element->GetLine(), element->GetCommand()).second) continue;
        CEString label = element->Label();
        if (label.empty()) label = element->GetCommand();
        m_errors.push_back(std::make_unique<CFErrorWithContext>(
            std::make_unique<ConstraintError>(element->EquivalentEquation(), label), element->GetLine(),
            element->GetCommand()));
    }
    // Where things were asked to lie holds on the solved figure too, or is said. Such a line
    // never reaches the equations, so nothing contradicts it there: the search failed to find
    // the figure. A search the budget stopped says so itself, once.
    if (m_layout_budget.CountedRanOut() || m_layout_budget.ClockRanOut()) return;
    for (CFLocationConstraint* location : m_location_constraints.All()) {
        if (location->GetLine() < 0 || location->HoldsOnFigure(nbi)) continue;
        if (!reported.emplace(location->GetLine(), location->GetCommand()).second) continue;
        m_errors.push_back(std::make_unique<CFErrorWithContext>(
            std::make_unique<PlacementError>(location->GetCommand()), location->GetLine(), location->GetCommand()));
    }
}
