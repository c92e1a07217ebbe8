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
            if (!EngineConstraintHolds(object, tolerance)) return false;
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
            if (EngineConstraintHolds(direction.get(), tolerance)) ++count;
        return count;
    };
    for (SCGObject const& object : directions) {
        if (EngineConstraintHolds(object.get(), tolerance)) continue;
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
    const constraint_engine::placement kept = engine.ConstraintEngine().save_placement();
    point.value().set_point(s_point(from.x + from.x - was.x, from.y + from.y - was.y));
    if (engine.ResolveConstraints(false) == 0 && wanted() && met() > before) return true;
    // The turned run moved other steps' branches too: the whole placement goes back.
    engine.ConstraintEngine().restore_placement(kept);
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
        if (!EngineConstraintHolds(object.get(), tolerance)) directions_met = false;
    }
    if (!directions_met && !MeetByBranches(nbi, directions)) TurnDirectedSegments(nbi, directions);
}
