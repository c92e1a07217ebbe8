#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Downcast.h"
#include "base/figure_unit.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/SegmentEnds.h"
#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "geometry/conobjEquation.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gbisector.h"
#include "geometry/gcongruence.h"
#include "geometry/gcurve.h"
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

// The other solutions are tried in rounds, each trying every move from the figure the round
// before kept. The solves are the work: the search gives up past an allowance of solves and of
// steps run, so that a large figure costs no more than a small one's search.
constexpr int kMostOtherSolutionRounds = 4;
constexpr int kMostOtherSolutionSolves = 480;
constexpr std::size_t kMostOtherSolutionSteps = 40000;
// The most moves taken together when no one move mends the figure. A meeting put on its other
// branch moves what is made from it: a chain of meetings, each made from the one before (a point
// at two distances from one that is itself at two distances, and a point of a line through it),
// needs the move of each at once, and the allowance above bounds the sets tried.
constexpr int kMostCombinedMoves = 4;
// Past this many points and circles a doubled one is not looked for.
constexpr std::size_t kMostComparedPlaces = 400;

// How far apart two places are, however near: the geometry's lengths read one below a millionth as
// none, yet a small figure measures its places against its own size.
double PlaceDistance(s_point const& a, s_point const& b) {
    return std::hypot((a.x - b.x).AsDouble(), (a.y - b.y).AsDouble());
}

// A congruence's vertex takes the place of the point that defines it: it is no second point there.
bool CopiesAPlace(gobject* g) { return dynamic_cast<gcongruence*>(g) != nullptr; }

// The pairs of points and of circles of the figure that stand on one another: such a figure
// may meet every line, yet shows less than was drawn.
std::set<std::pair<gobject*, gobject*>> DoubledPlaces(constraint_engine& graph, SCReal const& tolerance) {
    std::vector<gobject*> places;
    for_each_live(graph.members(), [&](gobject* g) {
        const int type = g->actual_type();
        if ((type == kTypePoint || type == kTypeCircle) && g->is_vertex() && g->exists() && !CopiesAPlace(g))
            places.push_back(g);
    });
    std::set<std::pair<gobject*, gobject*>> doubled;
    if (places.size() > kMostComparedPlaces) return doubled;
    for (std::size_t i = 0; i < places.size(); ++i) {
        for (std::size_t j = i + 1; j < places.size(); ++j) {
            gobject* a = places[i];
            gobject* b = places[j];
            if (a->actual_type() != b->actual_type()) continue;
            if (!(PlaceDistance(a->as_point(), b->as_point()) < tolerance.AsDouble())) continue;
            if (a->actual_type() == kTypeCircle && !(fabs(a->radius() - b->radius()) < tolerance)) continue;
            doubled.emplace(a, b);
        }
    }
    return doubled;
}

// The objects a line names, and the ends of its constraint and of each segment among them,
// in the order first found.
std::vector<gobject*> NamedObjects(GeometryEngine& engine, CFConstruction* element) {
    std::vector<gobject*> named;
    auto add = [&](gobject* g) {
        if (!g || std::find(named.begin(), named.end(), g) != named.end()) return;
        named.push_back(g);
        if (auto* segment = dynamic_cast<gsegment*>(g)) {
            for (gobject* end : {static_cast<gobject*>(segment->point1()), static_cast<gobject*>(segment->point2())})
                if (end && std::find(named.begin(), named.end(), end) == named.end()) named.push_back(end);
        }
    };
    const CEString constraint = ConstraintObjectName(element);
    if (auto* joined = dynamic_cast<edge*>(constraint.empty() ? nullptr : engine.LookupObject(constraint).get())) {
        add(joined->first());
        add(joined->second());
    }
    for (const CEString& name : element->ReferencedObjects()) add(engine.LookupObject(name).get());
    return named;
}

// The given objects and every object they are made from: a step of the plan reads the relations
// that join its output to objects placed before it. An object no step places is read as made
// from everything it is joined to.
std::set<gobject*> MadeFrom(construction_list const& plan, std::vector<gobject*> const& objects) {
    std::map<gobject*, std::size_t> placed_at;
    std::size_t index = 0;
    for (construction* step : plan.steps_in_order()) {
        ++index;
        if (SCGObject output = step->output()) placed_at[output.get()] = index;
    }
    std::set<gobject*> found;
    std::vector<gobject*> open(objects.begin(), objects.end());
    while (!open.empty()) {
        gobject* object = open.back();
        open.pop_back();
        if (!object || !found.insert(object).second) continue;
        const auto at = placed_at.find(object);
        const std::size_t rank = at == placed_at.end() ? index + 1 : at->second;
        auto reads = [&](gobject* other) {
            if (!other || other == object || found.contains(other)) return;
            const auto other_at = placed_at.find(other);
            if (other_at == placed_at.end() || other_at->second < rank) open.push_back(other);
        };
        if (auto* joined = dynamic_cast<edge*>(object)) {
            reads(joined->first());
            reads(joined->second());
        }
        // A segment's line runs from one end to the other, wherever the ends are placed: what
        // reads its sense reads both ends.
        if (auto* segment = dynamic_cast<gsegment*>(object)) {
            open.push_back(segment->point1());
            open.push_back(segment->point2());
        }
        if (gob_list* adjacent = object->adjacent_list()) {
            gob_list_iterator it(*adjacent);
            while (gobject* relation = it.next()) {
                auto* joined = dynamic_cast<edge*>(relation);
                if (!joined) continue;
                reads(joined->first());
                reads(joined->second());
            }
        }
    }
    return found;
}

// Where the line meets the conics and circles the point is incident with, held or drawn, apart
// from where the point stands.
std::vector<s_point> CurveMeetings(gobject* point, s_line const& line) {
    std::vector<s_point> found;
    gob_list* adjacent = point->adjacent_list();
    if (!adjacent || !point->exists()) return found;
    const s_point here = point->as_point();
    const SCReal apart = SCReal(1e-9) * (fabs(here.x) + fabs(here.y) + SCReal(figure_unit()));
    gob_list_iterator it(*adjacent);
    while (gobject* relation = it.next()) {
        auto* joined = dynamic_cast<edge*>(relation);
        if (!joined || (relation->type() != kTypeIncidence && relation->type() != kTypeOnCurve)) continue;
        gobject* curve = joined->first() == point ? joined->second() : joined->first();
        if (!curve || curve == point || !curve->exists()) continue;
        s_ellipse conic;
        if (auto* ellipse = dynamic_cast<gellipse*>(curve)) {
            conic = ellipse->ellipse();
            if (conic.type != ellipse_type && conic.type != hyperbola_type && conic.type != parabola_type) continue;
        } else if (curve->actual_type() == kTypeCircle) {
            conic = curve->as_circle().as_ellipse();
        } else {
            continue;
        }
        quadratic_form form;
        conic.get_quadratic_form(form);
        s_vector first, second;
        int status = 0;
        const int count = form.solve_linear(line.normal.x, line.normal.y, line.c, first, second, status);
        if (status != 0) continue;
        for (int k = 0; k < count && k < 2; ++k) {
            const s_point meeting = k == 0 ? s_point(first.x, first.y) : s_point(second.x, second.y);
            if (!is_finite_value(meeting.x) || !is_finite_value(meeting.y) || !(distance(meeting, here) > apart))
                continue;
            if (std::none_of(found.begin(), found.end(),
                             [&](s_point const& seen) { return !(distance(seen, meeting) > apart); }))
                found.push_back(meeting);
        }
    }
    return found;
}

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
                if (found || other == placed || other->actual_type() != type || !other->exists() || CopiesAPlace(other))
                    return;
                if (!(PlaceDistance(other->as_point(), placed->as_point()) < tolerance.AsDouble())) return;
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

FigureView CFModel::LinesView(GeometryEngine& engine, SCReal const& tolerance) {
    FigureView view = ViewOf(engine, m_constructions);
    view.scale.size = tolerance.AsDouble() / FigureScale::kPrecision;
    return view;
}

bool CFModel::LineMet(CFConstruction& element, FigureView const& view) {
    // An intersection the figure has no point for is said against its line.
    if (auto* meeting = dynamic_cast<CFConstructIntersection*>(&element)) {
        SCGObject point = view.engine.LookupObject(meeting->NameField());
        if (point && !point->exists()) return false;
    }
    return AuditLine(element, view) != AuditVerdict::missed;
}

std::size_t CFModel::LinesUnmet(GeometryEngineNameBasedInterface& nbi, SCReal const& tolerance,
                                std::vector<CFConstruction*>* unmet) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    std::size_t count = 0;
    // The lines are judged as the check after the solve judges them, on one view of the figure.
    const FigureView view = LinesView(*engine, tolerance);
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) {
        if (element->IsDisabled() || LineMet(*element, view)) continue;
        ++count;
        if (unmet) unmet->push_back(element);
    }
    for (CFLocationConstraint* location : m_location_constraints.All())
        if (location->GetLine() >= 0 && AuditLocation(*location, view) == AuditVerdict::missed) ++count;
    return count;
}

bool CFModel::TurnReachesLines(GeometryEngineNameBasedInterface& nbi, std::vector<CFConstruction*> const& lines,
                               std::vector<CFLocationConstraint*> const& locations,
                               std::vector<CEString> const& points) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    construction_list* plan = engine ? engine->ConstraintEngine().current_plan() : nullptr;
    if (!plan) return true;
    std::map<gobject*, std::size_t> placed_at;
    std::size_t index = 0;
    for (construction* step : plan->steps_in_order()) {
        ++index;
        if (SCGObject output = step->output()) placed_at[output.get()] = index;
    }
    // The turn moves the point the plan places last, from the others; one no step places
    // stands where it is given or where the search puts it.
    gobject* moved = nullptr;
    std::size_t last = 0;
    for (const CEString& name : points) {
        SCGObject point = engine->LookupObject(name);
        if (!point) return true;
        const auto at = placed_at.find(point.get());
        if (at != placed_at.end() && at->second > last) {
            last = at->second;
            moved = point.get();
        }
    }
    if (!moved) return true;
    std::vector<gobject*> read;
    for (CFConstruction* element : lines) {
        if (HeldConstraint(element) || LoneLineOf(element) || ImageLineOf(element)) return true;
        std::vector<gobject*> named = NamedObjects(*engine, element);
        if (SCGObject own = engine->LookupObject(element->NameField())) named.push_back(own.get());
        if (named.empty()) return true;
        read.insert(read.end(), named.begin(), named.end());
    }
    for (CFLocationConstraint* location : locations) {
        const std::vector<CEString> names = location->Names();
        if (names.empty()) return true;
        for (const CEString& name : names) {
            SCGObject named = engine->LookupObject(name);
            if (!named) return true;
            read.push_back(named.get());
        }
    }
    return MadeFrom(*plan, read).contains(moved);
}

bool CFModel::MeetingOfTwoLoci(GeometryEngineNameBasedInterface& nbi, const CEString& point,
                               std::vector<CEString> const& centres) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    construction_list* plan = engine ? engine->ConstraintEngine().current_plan() : nullptr;
    SCGObject placed = engine ? engine->LookupObject(point) : SCGObject();
    if (!plan || !placed || placed->actual_type() != kTypePoint) return false;
    std::vector<gobject*> before;
    for (const CEString& name : centres) {
        SCGObject centre = engine->LookupObject(name);
        if (!centre) return false;
        before.push_back(centre.get());
    }
    // The centres stand before the meeting: a centre placed from the point is no input of it.
    for (construction* step : plan->steps_in_order()) {
        SCGObject output = step->output();
        if (output == placed) return dynamic_cast<construct_c_d_d*>(step) != nullptr;
        if (std::find(before.begin(), before.end(), output.get()) != before.end())
            before.erase(std::find(before.begin(), before.end(), output.get()));
    }
    return false;
}

bool CFModel::MeetByOtherSolutions(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return false;
    constraint_engine& graph = engine->ConstraintEngine();
    const SCReal tolerance = FigureTolerance(m_constructions, *engine);
    // A meeting named as the other one that stands on the point it is to be told from meets its
    // line where the two curves touch there. Yet where another solution parts them (an angle
    // turned the other way, so that two centres no longer line up with the point), the figure
    // shows the second meeting the line asks for: such a meeting counts as a part of a line
    // unmet, less than any whole line, and is listed with the lines unmet.
    std::vector<CFConstructOtherIntersection*> others;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();)
        if (auto* other = dynamic_cast<CFConstructOtherIntersection*>(element); other && !element->IsDisabled())
            others.push_back(other);
    const std::size_t whole = others.size() + 1;
    auto unmet_of = [&](std::vector<CFConstruction*>* lines) {
        std::size_t count = LinesUnmet(nbi, tolerance, lines) * whole;
        for (CFConstructOtherIntersection* other : others) {
            const SCGObject point = engine->LookupObject(other->NameField());
            const SCGObject known = engine->LookupObject(other->m_excluded);
            if (!point || !known || !point->exists() || !known->exists() || point->actual_type() != kTypePoint ||
                known->actual_type() != kTypePoint)
                continue;
            if (!(PlaceDistance(point->as_point(), known->as_point()) < tolerance.AsDouble())) continue;
            ++count;
            if (lines && std::find(lines->begin(), lines->end(), other) == lines->end()) lines->push_back(other);
        }
        return count;
    };
    std::vector<CFConstruction*> failing;
    std::size_t unmet = unmet_of(&failing);
    if (unmet == 0) return true;
    // A solve may plan again: the plan is read afresh each time.
    if (!graph.current_plan() || LayoutOutOfTime()) return unmet < whole;
    const figure_state start(graph);
    const std::vector<CFConstruction*> failing_at_start = failing;
    const std::size_t unmet_at_start = unmet;
    const std::set<std::pair<gobject*, gobject*>> doubled_at_start = DoubledPlaces(graph, tolerance);
    // A figure that puts a point or circle on another one it stood apart from counts a line more,
    // unless it parts as many that stood on one another: a meeting taken off the one it was to be
    // told from may land where the figure has a point already.
    auto judge = [&](std::vector<CFConstruction*>* lines) {
        const std::size_t count = unmet_of(lines);
        const std::set<std::pair<gobject*, gobject*>> doubled = DoubledPlaces(graph, tolerance);
        const auto added = std::count_if(doubled.begin(), doubled.end(),
                                         [&](auto const& pair) { return !doubled_at_start.contains(pair); });
        const auto parted = std::count_if(doubled_at_start.begin(), doubled_at_start.end(),
                                          [&](auto const& pair) { return !doubled.contains(pair); });
        const bool more = added > parted;
        return more ? count + whole : count;
    };
    // The objects the lines read, with the places the figure puts on one another that stood apart
    // at the start, and everything those are made from on the plan the engine holds: a move that
    // changes none of them leaves those lines as they stand. None where a line reads nothing the
    // figure holds or what the plan does not place, or where lines of location are counted beside
    // the lines: any move may reach those.
    using Reach = std::optional<std::set<gobject*>>;
    const std::vector<CFLocationConstraint*> locations = m_location_constraints.All();
    const bool located = std::any_of(locations.begin(), locations.end(),
                                     [](CFLocationConstraint* location) { return location->GetLine() >= 0; });
    auto reach_of = [&](std::vector<CFConstruction*> const& lines) -> Reach {
        construction_list* plan = graph.current_plan();
        if (!plan || located) return std::nullopt;
        std::vector<gobject*> read;
        for (CFConstruction* element : lines) {
            // A line the figure holds by a relation beside the plan's, or by one standing in for
            // it, reads what the plan shows no step of.
            if (HeldConstraint(element) || LoneLineOf(element) || ImageLineOf(element)) return std::nullopt;
            std::vector<gobject*> named = NamedObjects(*engine, element);
            if (SCGObject own = engine->LookupObject(element->NameField())) named.push_back(own.get());
            if (named.empty()) return std::nullopt;
            read.insert(read.end(), named.begin(), named.end());
        }
        for (auto const& pair : DoubledPlaces(graph, tolerance)) {
            if (doubled_at_start.contains(pair)) continue;
            read.push_back(pair.first);
            read.push_back(pair.second);
        }
        std::set<gobject*> reach = MadeFrom(*plan, read);
        // A relation held beside the plan is met by moving what the plan leaves free: where what
        // the lines read is made from an object it moves, a move of anything the relation reads
        // moves that object too, wherever its step stands in the plan. A meeting named as the
        // other one is told from its known point beside the plan too: a move of that point, or of
        // what it is made from, moves the meeting.
        std::vector<std::set<gobject*>> held_reads;
        for (constraint_engine::held_view const& held : graph.held_constraints())
            held_reads.push_back(MadeFrom(*plan, {held.first, held.second}));
        for (bool grown = true; grown;) {
            grown = false;
            for (std::set<gobject*>& held : held_reads) {
                if (held.empty() ||
                    std::none_of(held.begin(), held.end(), [&](gobject* object) { return reach.contains(object); }))
                    continue;
                const std::size_t before = reach.size();
                reach.insert(held.begin(), held.end());
                held.clear();
                grown = grown || reach.size() > before;
            }
            for (CFConstructOtherIntersection* other : others) {
                const SCGObject point = engine->LookupObject(other->NameField());
                const SCGObject known = engine->LookupObject(other->m_excluded);
                if (!point || !known || !reach.contains(point.get()) || reach.contains(known.get())) continue;
                const std::set<gobject*> made = MadeFrom(*plan, {known.get()});
                reach.insert(made.begin(), made.end());
                grown = true;
            }
        }
        // Every move starts a meeting named as the other one that stands on its known point
        // again from that point's mirror: whatever reads such a meeting, any move may reach.
        for (CFConstructOtherIntersection* other : others) {
            const SCGObject point = engine->LookupObject(other->NameField());
            const SCGObject known = engine->LookupObject(other->m_excluded);
            if (!point || !known || !reach.contains(point.get()) || !point->exists() || !known->exists()) continue;
            if (PlaceDistance(point->as_point(), known->as_point()) < tolerance.AsDouble()) return std::nullopt;
        }
        return reach;
    };
    int solves = 0;
    std::size_t steps_run = 0;
    // The run's budget bounds the search too: a solve of a figure with held relations may take long.
    // The allowance of the part of the search under way: the whole, or a share of what is left.
    int most_solves = kMostOtherSolutionSolves;
    std::size_t most_steps = kMostOtherSolutionSteps;
    auto spent = [&]() { return solves >= most_solves || steps_run >= most_steps || LayoutOutOfTime(); };
    auto solve = [&]() {
        ++solves;
        const bool solved = engine->ResolveConstraints(false) == 0;
        if (construction_list* plan = graph.current_plan()) steps_run += plan->size();
        return solved;
    };
    // Whether a move changes a step that what the lines read is made from.
    auto reaches = [](Reach const& reach, auto const& move) {
        if (!reach || move.changes.empty()) return true;
        return std::any_of(move.changes.begin(), move.changes.end(),
                           [&](SCGObject const& changed) { return reach->contains(changed.get()); });
    };
    // A change of the figure, and for a change of place the object moved. Each move is read
    // against the figure it is applied to: after another move, a meeting's other place or a
    // point's turn round another follows where that move left the objects it reads, and a move
    // that figure no longer offers is not taken. A solve may read the move against the figure
    // as it was: a branch read against a line that the same run turns round, as the order of a
    // segment's ends follows the moved end. Where the solve put the object back, the next solve
    // reads the move from the figure that one left.
    struct Move {
        // Changes the figure the engine holds, false where it offers no such change; for a
        // change of place, says where the object is put.
        std::function<bool(s_point&)> apply;
        SCGObject placed;
        // The objects whose steps the move changes: the move reaches no line that reads none of
        // them nor anything made from them.
        std::vector<SCGObject> changes;
    };
    auto take = [&](figure_state const& from, Move const& move) {
        from.restore();
        s_point where;
        if (!move.apply(where)) return false;
        if (!solve()) return false;
        // A meeting named as the other one, which the move brought onto its known point, starts
        // again from that point's mirror, as after the first solve.
        bool restarted = false;
        CFConstructionList::Walk walk(m_constructions);
        while (CFConstruction* element = walk.next())
            if (auto* other = dynamic_cast<CFConstructOtherIntersection*>(element); other && !element->IsDisabled())
                restarted = other->RestoreSketch(nbi) || restarted;
        if (restarted && !solve()) return false;
        if (!move.placed || !(PlaceDistance(move.placed->as_point(), where) > tolerance.AsDouble())) return true;
        return solve();
    };
    auto put = [](SCGObject const& object, basic_geomobj const& value, s_point& where) {
        auto* moved = As<gbasic_geomobj>(object.get());
        moved->previous_value() = moved->value();
        moved->value() = value;
        where = value.as_point();
    };
    // The n-th other solution of the ordinal-th step of the plan that places the object.
    auto other_solution = [&graph, put](SCGObject const& object, std::size_t ordinal, std::size_t n) {
        return [&graph, put, object, ordinal, n](s_point& where) {
            construction_list* plan = graph.current_plan();
            std::size_t seen = 0;
            for (construction* step : plan ? plan->steps_in_order() : std::vector<construction*>()) {
                if (step->output() != object || seen++ != ordinal) continue;
                const std::vector<basic_geomobj> values = step->other_solutions();
                if (n >= values.size()) return false;
                put(object, values[n], where);
                return true;
            }
            return false;
        };
    };
    // How many other solutions each step of the plan that places an object offers on the figure
    // the engine holds, in plan order; the ordinal tells the steps placing one object apart.
    struct Offer {
        SCGObject output;
        std::size_t ordinal;
        std::size_t count;
    };
    auto offers = [&graph]() {
        std::vector<Offer> found;
        construction_list* plan = graph.current_plan();
        std::map<gobject*, std::size_t> placing;
        for (construction* step : plan ? plan->steps_in_order() : std::vector<construction*>()) {
            SCGObject output = step->output();
            if (!dynamic_cast<gbasic_geomobj*>(output.get())) continue;
            const std::size_t ordinal = placing[output.get()]++;
            found.push_back(Offer{output, ordinal, step->other_solutions().size()});
        }
        return found;
    };
    // Every other solution the figure offers: an angle turned the other way (its mirror), a
    // step's output moved to another place its constraints allow (the other meeting of two
    // loci, the other contact, the other side of a line), and a point of an unmet line turned
    // round another point of that line (an end beyond the vertex shows the supplement). Those
    // of the unmet lines' own objects come first; the rest only when none of those helps.
    auto moves_of = [&](std::vector<Move>& near, std::vector<Move>& far) {
        std::set<gobject*> named;
        for (CFConstruction* element : failing)
            for (gobject* object : NamedObjects(*engine, element)) named.insert(object);
        // The angles of three points, by their points (compared as sets only).
        struct TriangleAngle {
            SCGObject angle;
            std::vector<gobject*> points;
            bool own;
        };
        std::vector<TriangleAngle> triangle_angles;
        // The move that reads an angle in the other turning sense.
        auto turned_round = [](SCGObject const& angle) {
            auto* relation = As<gangle>(angle.get());
            return Move{[angle](s_point&) {
                            auto* turned = As<gangle>(angle.get());
                            turned->set_flag_bits(turned->flags() ^ gangle::kTurningSense);
                            return true;
                        },
                        SCGObject(),
                        {SCGObject(relation->first()), SCGObject(relation->second())}};
        };
        std::vector<gobject*> offered;
        CFConstructionList::Walk walk(m_constructions);
        while (CFConstruction* element = walk.next()) {
            if (element->IsDisabled() || !element->isConstraint()) continue;
            if (!dynamic_cast<CFConstrainAngle*>(element) && !dynamic_cast<CFConstrainAngleBetweenLines*>(element))
                continue;
            SCGObject angle = engine->LookupObject(ConstraintObjectName(element));
            if (!dynamic_cast<gangle*>(angle.get())) continue;
            offered.push_back(angle.get());
            const bool own = std::find(failing.begin(), failing.end(), element) != failing.end();
            Move mirror = turned_round(angle);
            (own ? near : far).push_back(std::move(mirror));
            if (dynamic_cast<CFConstrainAngle*>(element)) {
                std::vector<gobject*> points;
                for (gobject* object : NamedObjects(*engine, element))
                    if (dynamic_cast<gpoint*>(object)) points.push_back(object);
                std::sort(points.begin(), points.end());
                triangle_angles.push_back(TriangleAngle{angle, std::move(points), own});
            }
        }
        // An angle that stands in for an image's line between the images' sources turns with it.
        for (ImageDirectionLine const& image : m_image_lines) {
            if (!dynamic_cast<CFConstrainAngleBetweenLines*>(image.stand_in.get())) continue;
            SCGObject angle = engine->LookupObject(ConstraintObjectName(image.stand_in.get()));
            if (!dynamic_cast<gangle*>(angle.get())) continue;
            offered.push_back(angle.get());
            const bool own = std::find(failing.begin(), failing.end(), image.line) != failing.end();
            Move mirror = turned_round(angle);
            (own ? near : far).push_back(std::move(mirror));
        }
        // The right angles that constructions hold (an altitude's, a foot's, a perpendicular's)
        // give the same lines either way round, but the way a side runs: a later angle read
        // against that side takes its sense from it. Each is offered turned too.
        for_each_live(graph.members(), [&](gobject* member) {
            auto* held = dynamic_cast<gangle*>(member);
            if (!held || member->type() != kTypeAngle || !held->first() || !held->second()) return;
            if (std::find(offered.begin(), offered.end(), member) != offered.end()) return;
            if (!(std::fabs(held->value().AsDouble() - std::numbers::pi / 2) < 1e-12)) return;
            const SCGObject angle(member);
            Move mirror = turned_round(angle);
            const bool own = named.contains(held->first()) || named.contains(held->second());
            (own ? near : far).push_back(std::move(mirror));
        });
        // Two angles of one triangle turned together: the point they place mirrored in the line
        // of their vertices, one move, not two.
        for (std::size_t i = 0; i < triangle_angles.size(); ++i) {
            for (std::size_t j = i + 1; j < triangle_angles.size(); ++j) {
                TriangleAngle const& a = triangle_angles[i];
                TriangleAngle const& b = triangle_angles[j];
                if (a.points.size() != 3 || a.points != b.points) continue;
                std::vector<SCGObject> changes;
                for (SCGObject const& angle : {a.angle, b.angle})
                    for (gobject* end : {As<gangle>(angle.get())->first(), As<gangle>(angle.get())->second()})
                        changes.emplace_back(end);
                Move both{[first = a.angle, second = b.angle](s_point&) {
                              for (SCGObject const& angle : {first, second}) {
                                  auto* turned = As<gangle>(angle.get());
                                  turned->set_flag_bits(turned->flags() ^ gangle::kTurningSense);
                              }
                              return true;
                          },
                          SCGObject(), std::move(changes)};
                (a.own || b.own ? near : far).push_back(std::move(both));
            }
        }
        // A bisector of two lines taken as the other one, perpendicular to it.
        construction_list* steps = graph.current_plan();
        for (construction* step : steps ? steps->steps_in_order() : std::vector<construction*>()) {
            auto* bisecting = dynamic_cast<construct_angle_bisector_mid_line*>(step);
            if (!bisecting || !bisecting->bisects_by_signs()) continue;
            const SCGObject relation = bisecting->relation();
            Move other{[relation](s_point&) {
                           As<gangle_bisector>(relation.get())->take_other_bisector();
                           return true;
                       },
                       SCGObject(),
                       {bisecting->output()}};
            (named.contains(bisecting->output().get()) ? near : far).push_back(std::move(other));
        }
        for (CFConstruction* element : failing) {
            std::vector<gpoint*> points;
            for (gobject* object : NamedObjects(*engine, element))
                if (auto* point = dynamic_cast<gpoint*>(object); point && point->exists()) points.push_back(point);
            for (gpoint* point : points) {
                for (gpoint* centre : points) {
                    if (point == centre) continue;
                    const SCGObject moved(point), about(centre);
                    auto turn = [moved, about, put](s_point& where) {
                        if (!moved->exists() || !about->exists()) return false;
                        const s_point from = about->as_point(), was = moved->as_point();
                        basic_geomobj turned = As<gbasic_geomobj>(moved.get())->value();
                        turned.set_point(s_point(from.x + from.x - was.x, from.y + from.y - was.y));
                        put(moved, turned, where);
                        return true;
                    };
                    near.push_back(Move{turn, moved, {moved}});
                }
            }
        }
        for (Offer const& offer : offers())
            for (std::size_t n = 0; n < offer.count; ++n)
                (named.contains(offer.output.get()) ? near : far)
                    .push_back(Move{other_solution(offer.output, offer.ordinal, n), offer.output, {offer.output}});
        // A point on a conic that the solve holds on a line, or at a distance from it, the line
        // drawn without the point: the solve finds the meeting nearest where the point starts, and
        // the others only from a start there.
        for (constraint_engine::held_view const& held : graph.held_constraints()) {
            const int relation = held.object ? held.object->type() : -1;
            if (relation != kTypeIncidence && relation != kTypeDistance) continue;
            for (gobject* point : {held.first, held.second}) {
                gobject* line = point == held.first ? held.second : held.first;
                if (!point || !line || point->actual_type() != kTypePoint) continue;
                const int kind = line->actual_type();
                if (kind != kTypeLine && kind != kTypeSegment && kind != kTypeRay && kind != kTypeVector) continue;
                const double apart =
                    relation == kTypeDistance ? std::fabs(As<edge>(held.object)->value().AsDouble()) : 0.0;
                const SCGObject moved(point), along(line);
                auto step_of = [&graph, moved]() -> construct_p_on_curve* {
                    construction_list* plan = graph.current_plan();
                    for (construction* step : plan ? plan->steps_in_order() : std::vector<construction*>())
                        if (step->output() == moved) return dynamic_cast<construct_p_on_curve*>(step);
                    return nullptr;
                };
                // The line, or the two lines beside it at the distance.
                for (const double side : apart > 0 ? std::vector<double>{apart, -apart} : std::vector<double>{0.0}) {
                    auto carrier = [along, side]() {
                        s_line l = along->as_line();
                        l.normalise();
                        l.c = l.c - SCReal(side);
                        return l;
                    };
                    construct_p_on_curve* step = step_of();
                    if (!along->exists()) continue;
                    // A point a step places from other objects (where a line through a free point
                    // meets a conic) is held on the line by moving what it is made from: the
                    // search is drawn toward each other place where its curves meet the line.
                    if (!step) {
                        const std::size_t count = CurveMeetings(point, carrier()).size();
                        for (std::size_t n = 0; n < count; ++n) {
                            auto pull = [&graph, moved, along, carrier, n](s_point& where) {
                                if (!moved->exists() || !along->exists()) return false;
                                const std::vector<s_point> places = CurveMeetings(moved.get(), carrier());
                                if (n >= places.size()) return false;
                                graph.pull_held_point(moved.get(), places[n]);
                                where = places[n];
                                return true;
                            };
                            (named.contains(point) || named.contains(line) ? near : far)
                                .push_back(Move{pull, moved, {moved}});
                        }
                        continue;
                    }
                    const std::size_t count = step->other_meetings(carrier()).size();
                    for (std::size_t n = 0; n < count; ++n) {
                        auto meet = [step_of, moved, along, carrier, n, put](s_point& where) {
                            construct_p_on_curve* on_curve = step_of();
                            if (!on_curve || !along->exists()) return false;
                            const std::vector<basic_geomobj> values = on_curve->other_meetings(carrier());
                            if (n >= values.size()) return false;
                            put(moved, values[n], where);
                            return true;
                        };
                        (named.contains(point) || named.contains(line) ? near : far)
                            .push_back(Move{meet, moved, {moved}});
                    }
                }
            }
        }
    };
    figure_state current = start;
    // Whether the engine holds the figure current was taken from, solved.
    bool at_current = true;
    for (int round = 0; round < kMostOtherSolutionRounds && unmet > 0 && !spent(); ++round) {
        // The moves are found on the figure kept, not on the last one tried.
        if (!at_current) current.restore();
        std::vector<Move> near, far;
        moves_of(near, far);
        const Reach reach = reach_of(failing);
        // Every move that leaves fewer lines unmet, by what it leaves; among equals, the figure
        // nearest where the search began first.
        struct Helping {
            const Move* move;
            std::size_t unmet;
            double moved;
        };
        std::vector<Helping> helping;
        for (const std::vector<Move>* moves : {&near, &far}) {
            for (const Move& move : *moves) {
                if (spent()) break;
                if (!reaches(reach, move)) continue;
                at_current = false;
                if (!take(current, move)) continue;
                const std::size_t now = judge(nullptr);
                if (now < unmet) helping.push_back(Helping{&move, now, start.moved()});
            }
            if (!helping.empty()) break;
        }
        if (helping.empty()) break;
        std::stable_sort(helping.begin(), helping.end(), [](Helping const& a, Helping const& b) {
            return a.unmet != b.unmet ? a.unmet < b.unmet : a.moved < b.moved;
        });
        take(current, *helping.front().move);
        failing.clear();
        unmet = judge(&failing);
        current = figure_state(graph);
        at_current = true;
        // The other moves that helped from the same figure are tried on the one kept, each kept
        // where it still leaves fewer lines unmet: lines of parts that share nothing are mended
        // in one round, however many there are.
        for (std::size_t i = 1; i < helping.size() && unmet > 0 && !spent(); ++i) {
            at_current = false;
            if (!take(current, *helping[i].move)) continue;
            std::vector<CFConstruction*> now_failing;
            const std::size_t now = judge(&now_failing);
            if (now >= unmet) continue;
            failing = std::move(now_failing);
            unmet = now;
            current = figure_state(graph);
            at_current = true;
        }
    }
    // No single move from the figure kept mends what is left: the figure may need several other
    // solutions at once, an angle turned and a meeting taken on its other side. The sets of up
    // to a few of the moves a figure offers are tried from it, each move of a set read on the
    // figure its first moves left; the set that leaves fewest lines unmet, and among those the
    // figure nearest where the search began, is kept. The sets are tried first from the figure
    // the rounds kept, which meets the most lines yet, then, where the rounds moved it, from
    // the start: a move the rounds took may be one a set from the start would not take. The
    // sets are bounded by the solves they may take: the sets of two moves are tried before those
    // of more, and those whose first move comes nearest alone first, so that a move more anywhere
    // in the figure does not put them out of reach.
    if (unmet > 0 && !spent()) {
        std::optional<figure_state> best;
        std::vector<CFConstruction*> best_failing;
        std::size_t best_unmet = unmet;
        double best_moved = 0;
        const std::vector<CFConstruction*> failing_kept = failing;
        std::vector<std::pair<figure_state, std::vector<CFConstruction*>>> bases = {{current, failing}};
        if (unmet < unmet_at_start) bases.emplace_back(start, failing_at_start);
        for (auto const& entry : bases) {
            // The first of two starts takes half of what is left, so that the sets from the other
            // are tried too.
            const bool shared = bases.size() > 1 && &entry == &bases.front();
            most_solves = shared ? solves + (kMostOtherSolutionSolves - solves) / 2 : kMostOtherSolutionSolves;
            most_steps = shared ? steps_run + (kMostOtherSolutionSteps - steps_run) / 2 : kMostOtherSolutionSteps;
            if (best_unmet == 0 || spent()) break;
            figure_state const& base = entry.first;
            base.restore();
            solve();
            failing = entry.second;
            std::vector<Move> near, far;
            moves_of(near, far);
            // Only the moves that reach a line unmet are taken into a set, and a set grows only by
            // those that reach a line the figure its moves left still leaves unmet.
            const Reach reach = reach_of(failing);
            std::vector<const Move*> moves;
            for (const std::vector<Move>* list : {&near, &far})
                for (const Move& move : *list)
                    if (reaches(reach, move)) moves.push_back(&move);
            // A set's moves are applied in the order of the plan: a move of a place is read on the
            // figure that the moves of the places it is built from left. Turns of relations, which
            // every place follows, come first.
            {
                std::map<gobject*, std::size_t> placed_at;
                construction_list* plan = graph.current_plan();
                for (construction* step : plan ? plan->steps_in_order() : std::vector<construction*>())
                    if (SCGObject output = step->output()) placed_at.emplace(output.get(), placed_at.size() + 1);
                auto rank = [&](const Move* move) {
                    if (!move->placed) return std::size_t(0);
                    const auto found = placed_at.find(move->placed.get());
                    return found == placed_at.end() ? placed_at.size() + 1 : found->second;
                };
                std::stable_sort(moves.begin(), moves.end(),
                                 [&](const Move* a, const Move* b) { return rank(a) < rank(b); });
            }
            // The figure the engine holds, kept where it leaves fewer lines unmet than the best so far;
            // the lines it leaves unmet.
            auto weigh = [&](std::vector<CFConstruction*>* lines) {
                std::vector<CFConstruction*> now_failing;
                const std::size_t now = judge(&now_failing);
                if (lines) *lines = now_failing;
                const double moved = start.moved();
                if (now < best_unmet || (now == best_unmet && best && moved < best_moved)) {
                    best.emplace(graph);
                    best_failing = std::move(now_failing);
                    best_unmet = now;
                    best_moved = moved;
                }
                return now;
            };
            // A step may offer a solution only once another move has changed the figure: a circle
            // about a given centre touches a circle from within only once that circle has grown, and
            // one moved away may stand apart from a circle it held inside. On the figure a set of moves
            // leaves, every solution of a step that offers more there than at the set's start ends the set.
            std::map<std::pair<gobject*, std::size_t>, std::size_t> offered_at_start;
            for (Offer const& offer : offers()) offered_at_start[{offer.output.get(), offer.ordinal}] = offer.count;
            auto opened = [&]() {
                std::vector<Move> more;
                for (Offer const& offer : offers()) {
                    const auto at_start = offered_at_start.find({offer.output.get(), offer.ordinal});
                    if (at_start != offered_at_start.end() && offer.count <= at_start->second) continue;
                    for (std::size_t n = 0; n < offer.count; ++n)
                        more.push_back(
                            Move{other_solution(offer.output, offer.ordinal, n), offer.output, {offer.output}});
                }
                return more;
            };
            auto end_with_opened = [&](figure_state const& here, std::vector<Move> const& more,
                                       Reach const& reach_here) {
                for (const Move& move : more) {
                    if (best_unmet == 0 || spent()) break;
                    if (!reaches(reach_here, move)) continue;
                    if (take(here, move)) weigh(nullptr);
                }
            };
            // Each move that the set's start offers alone, with the lines it leaves unmet, the figure it
            // leaves and the solutions it opens there; a set is tried from its first move in plan
            // order, each move after it read on the figure the moves before it left. The sets are
            // tried by what their first move leaves alone, fewest lines unmet first.
            struct Alone {
                std::size_t index;
                std::size_t unmet;
                figure_state after;
                std::vector<Move> opened;
                Reach reach;
            };
            // The figures the sets have reached, each with the first of the moves that may still be
            // added to it and how many more. A set that reaches a figure one reached before, which may
            // add every move this one may and as many, is not grown: it would try again the sets grown
            // from that one. So a move that changes nothing where it is taken (a point turned
            // that its step puts back, a right angle turned that no later step reads) does not make
            // every set again with one move more, nor do two moves that leave one figure.
            struct Reached {
                figure_state figure;
                std::size_t first;
                int more;
            };
            std::vector<Reached> reached;
            auto reached_before = [&](figure_state const& here, std::size_t first, int more) {
                for (Reached const& seen : reached)
                    if (seen.first <= first && seen.more >= more && seen.figure.same_places(here, tolerance.AsDouble()))
                        return true;
                reached.push_back(Reached{here, first, more});
                return false;
            };
            reached.push_back(Reached{figure_state(graph), 0, kMostCombinedMoves});
            std::vector<Alone> alone;
            at_current = false;
            for (std::size_t i = 0; i < moves.size() && best_unmet > 0 && !spent(); ++i) {
                if (!take(base, *moves[i])) continue;
                std::vector<CFConstruction*> now_failing;
                const std::size_t now = weigh(&now_failing);
                const figure_state after(graph);
                if (reached_before(after, i + 1, kMostCombinedMoves - 1)) continue;
                alone.push_back(Alone{i, now, after, opened(), reach_of(now_failing)});
            }
            std::stable_sort(alone.begin(), alone.end(),
                             [](Alone const& a, Alone const& b) { return a.unmet < b.unmet; });
            std::function<void(figure_state const&, std::size_t, int, Reach const&)> combine =
                [&](figure_state const& from, std::size_t first, int depth, Reach const& reach_from) {
                    for (std::size_t i = first; i < moves.size() && best_unmet > 0 && !spent(); ++i) {
                        if (!reaches(reach_from, *moves[i])) continue;
                        if (!take(from, *moves[i])) continue;
                        std::vector<CFConstruction*> now_failing;
                        weigh(&now_failing);
                        const figure_state here(graph);
                        if (reached_before(here, i + 1, depth - 1)) continue;
                        const std::vector<Move> more = opened();
                        const Reach reach_here = reach_of(now_failing);
                        if (depth > 1) combine(here, i + 1, depth - 1, reach_here);
                        end_with_opened(here, more, reach_here);
                    }
                };
            // The sets of two first, from every first move, then those of more: a first move whose
            // sets take the allowance would leave a pair of moves from a later one out of reach.
            for (const int most : {2, kMostCombinedMoves}) {
                for (Alone const& first : alone) {
                    if (best_unmet == 0 || spent()) break;
                    combine(first.after, first.index + 1, most - 1, first.reach);
                    if (most == 2) end_with_opened(first.after, first.opened, first.reach);
                }
            }
        }
        failing = failing_kept;
        if (best) {
            current = *best;
            failing = std::move(best_failing);
            unmet = best_unmet;
        }
    }
    // The figure kept is solved again, so that what the solve derives from it is its own.
    if (!at_current) {
        current.restore();
        engine->ResolveConstraints(false);
    }
    return unmet < whole;
}
