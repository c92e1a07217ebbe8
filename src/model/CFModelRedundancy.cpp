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

// Intersections with two branches; past this many the search is not tried. The
// runs of the plan are the search's work: it gives up past an allowance of them.
constexpr std::size_t kMostSearchedBranches = 10;
constexpr int kMostBranchRuns = 2000;

} // namespace

bool CFModel::MeetByBranches(GeometryEngineNameBasedInterface& nbi, std::vector<SCGObject> const& constraints) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine || constraints.empty()) return false;
    constraint_engine& graph = engine->ConstraintEngine();
    construction_list* plan = graph.current_plan();
    if (!plan) return false;
    // Only a constraint still joining two objects of the figure can be measured on it.
    std::vector<gobject*> measured;
    for (SCGObject const& object : constraints) {
        auto* joined = dynamic_cast<edge*>(object.get());
        if (!joined) continue;
        bool joins = true;
        for (gobject* end : {joined->first(), joined->second()})
            if (end && !graph.members().contains(end)) joins = false;
        if (joins && joined->first()) measured.push_back(joined);
    }
    if (measured.empty()) return false;
    auto all_met = [&]() {
        if (graph.missing_outputs() != 0) return false;
        const SCReal tolerance = FigureTolerance(m_constructions, *engine);
        for (gobject* object : measured)
            if (!Holds(object, tolerance)) return false;
        return true;
    };
    graph.do_constructions(true);
    std::vector<construct_c_d_d*> steps;
    for (construction* step = plan->head(); step; step = plan->next())
        if (auto* two_loci = dynamic_cast<construct_c_d_d*>(step)) steps.push_back(two_loci);
    if (steps.empty() || steps.size() > kMostSearchedBranches) return false;
    std::vector<int> start;
    for (construct_c_d_d* step : steps) start.push_back(step->branch_sign());
    // A branch may put a circle or point on another one just like it (a ring folded back
    // on itself): such a figure meets the constraints, yet shows less than was drawn.
    auto doubled = [&]() {
        const SCReal tolerance = FigureTolerance(m_constructions, *engine);
        for (construct_c_d_d* step : steps) {
            gobject* placed = step->output().get();
            if (!placed || !placed->exists()) continue;
            const int type = placed->actual_type();
            if (type != kTypePoint && type != kTypeCircle) continue;
            bool found = false;
            for_each_live(graph.members(), [&](gobject* other) {
                if (found || other == placed || other->actual_type() != type || !other->exists()) return;
                if (distance(other->as_point(), placed->as_point()) >= tolerance) return;
                found = type == kTypePoint || fabs(other->radius() - placed->radius()) < tolerance;
            });
            if (found) return true;
        }
        return false;
    };
    // Each step reads its branch from where its output lies, after the steps before it
    // have run: the branches are set in plan order, one run after each move.
    int runs = 0;
    auto take = [&](std::vector<int> const& wanted) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i]->branch_sign() == wanted[i]) continue;
            if (!steps[i]->move_to_other_branch()) continue;
            graph.do_constructions(true);
            ++runs;
        }
    };
    // The fewest changes from the figure the fitting chose come first; a figure that
    // doubles nothing is taken before one that does.
    const std::uint32_t combinations = 1u << steps.size();
    std::vector<int> met;
    for (std::size_t changes = 0; changes <= steps.size(); ++changes) {
        for (std::uint32_t mask = 0; mask < combinations && runs < kMostBranchRuns; ++mask) {
            if (std::size_t(std::popcount(mask)) != changes) continue;
            std::vector<int> wanted = start;
            for (std::size_t i = 0; i < steps.size(); ++i)
                if (mask & (1u << i)) wanted[i] = -wanted[i];
            take(wanted);
            if (!all_met()) continue;
            if (!doubled()) return true;
            if (met.empty()) met = wanted;
        }
    }
    take(met.empty() ? start : met);
    return !met.empty();
}

void CFModel::TurnDirectedSegments(GeometryEngineNameBasedInterface& nbi, std::vector<SCGObject> const& directions) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    const SCReal tolerance = FigureTolerance(m_constructions, *engine);
    auto met = [&]() {
        std::size_t count = 0;
        for (SCGObject const& direction : directions)
            if (Holds(direction.get(), tolerance)) ++count;
        return count;
    };
    for (SCGObject const& object : directions) {
        if (Holds(object.get(), tolerance)) continue;
        auto* segment = dynamic_cast<gsegment*>(As<gdirection>(object.get())->first());
        gpoint* near = segment ? segment_named_first(segment) : nullptr;
        gpoint* far = segment ? segment_named_second(segment) : nullptr;
        if (!near || !far || !near->exists() || !far->exists()) continue;
        // A far end the plan places exactly goes back where it was; one left free stays
        // turned when the turn meets more directions than before.
        KeepMirrored(*engine, *far, *near, met, []() { return true; });
    }
}

bool CFModel::KeepMirrored(GeometryEngine& engine, gpoint& point, gobject const& centre,
                           std::function<std::size_t()> const& met, std::function<bool()> const& wanted) {
    const std::size_t before = met();
    const s_point was = point.as_point(), from = centre.as_point();
    point.value().set_point(s_point(from.x + from.x - was.x, from.y + from.y - was.y));
    if (engine.ResolveConstraints(false) == 0 && wanted() && met() > before) return true;
    point.value().set_point(was);
    engine.ResolveConstraints(false);
    return false;
}

void CFModel::TurnAngleSides(GeometryEngineNameBasedInterface& nbi, SCReal const& tolerance) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    std::vector<CFConstrainAngle*> angles;
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next())
        if (auto* angle = dynamic_cast<CFConstrainAngle*>(element); angle && !angle->IsDisabled())
            angles.push_back(angle);
    // Every constraint is counted, so that a turn that meets an angle at the cost of
    // another is not kept.
    auto met = [&]() {
        std::size_t count = 0;
        CFConstructionList::Walk all(m_constructions);
        while (CFConstruction* element = all.next()) {
            if (element->IsDisabled() || !element->isConstraint()) continue;
            if (ElementHoldsOnFigure(nbi, element, tolerance)) ++count;
        }
        return count;
    };
    for (CFConstrainAngle* angle : angles) {
        if (angle->HoldsOnFigure(nbi, tolerance.AsDouble())) continue;
        SCGObject vertex = engine->LookupObject(angle->m_vertex);
        if (!vertex || !vertex->exists()) continue;
        for (const CEString& end_name : {angle->m_first, angle->m_third}) {
            SCGObject held = engine->LookupObject(end_name);
            auto* end = dynamic_cast<gpoint*>(held.get());
            if (!end || !end->exists()) continue;
            if (KeepMirrored(*engine, *end, *vertex, met,
                             [&]() { return angle->HoldsOnFigure(nbi, tolerance.AsDouble()); }))
                break;
        }
    }
}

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
    // The removed constraints, kept to be measured on the figure the rest gives.
    std::vector<SCGObject> removed_objects;
    for (int pass = 0; pass < 100; ++pass) {
        if (!engine->IsOverConstrained()) break;
        const CEString name = RedundantConstraint(nbi);
        if (name.empty()) break;
        if (SCGObject object = engine->LookupObject(name)) {
            // The ends are held too: a measure of the removed constraint reads them.
            if (auto* joined = dynamic_cast<edge*>(object.get())) {
                if (joined->first()) removed_objects.push_back(SCGObject(joined->first()));
                if (joined->second()) removed_objects.push_back(SCGObject(joined->second()));
            }
            removed_objects.push_back(object);
        }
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
        if (!removed) break;
    }
    if (removed_objects.empty() || engine->ResolveConstraints(false) != 0) return;
    MeetByBranches(nbi, removed_objects);
}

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

void CFModel::MeetDirections(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    const SCReal tolerance = FigureTolerance(m_constructions, *engine);
    // A direction of a segment runs from the first end point of its name to the second,
    // but the plan places the far end on whichever side of the line it started: where a
    // segment runs against its direction, the branches are searched for a figure in
    // which every segment with a direction runs along it.
    std::vector<SCGObject> directions;
    bool directions_met = true;
    CFConstructionList::Walk directed(m_constructions);
    while (CFConstruction* element = directed.next()) {
        if (element->IsDisabled() || !dynamic_cast<CFConstrainDirection*>(element)) continue;
        SCGObject object = engine->LookupObject(ConstraintObjectName(element));
        auto* direction = dynamic_cast<gdirection*>(object.get());
        if (!direction || direction->HaveSlope() || !direction->first() || direction->first()->type() != kTypeSegment)
            continue;
        directions.push_back(object);
        if (!Holds(object.get(), tolerance)) directions_met = false;
    }
    if (!directions_met && !MeetByBranches(nbi, directions)) TurnDirectedSegments(nbi, directions);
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
        if (object) holds = Holds(object.get(), tolerance);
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
