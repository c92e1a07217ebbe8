#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/GeometryEngineNameBasedInterfaceSupport.h"
#include "geometry/figure_unit.h"
#include "geometry/vertex.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionDerived.h"
#include "model/CFModel.h"
#include "model/CFModelScoreParts.h"
#include "model/LocationRule.h"
#include "model/ModelFitter.h"
#include "model/SolvedPlaces.h"
#include "numeric/random_number_generator.h"
#include "symgeometry/SymGPoint.h"

void CFModel::CreateWeights(double low, double high) {
    const std::size_t count = m_inputs.size() + m_outputs.size();
    m_weights.clear();
    m_weights.reserve(count);
    for (std::size_t k = 0; k < count; ++k) m_weights.push_back(low + (high - low) * (randEquivalent() / 32767.0));
}

void CFModel::SetTimeBudget(int seconds) {
    m_time_budget = seconds;
    m_given_budget = seconds;
    m_layout_budget.Start(seconds);
}

void CFModel::ReportSpentBudget() {
    if (m_budget_reported) return;
    BudgetError::Cuts cuts;
    // A run that took longer than the guard allows is told so even when no step the guard
    // bounds was left: the machine was too busy for the budget.
    cuts.clock = m_layout_budget.ClockRanOut() || m_measure_clock_ran_out || m_layout_budget.ClockPassed();
    cuts.search = m_layout_budget.CountedRanOut();
    cuts.measurements = m_measure_budget_ran_out;
    cuts.memory = m_measure_memory_ran_out;
    cuts.page = m_page_budget_ran_out;
    cuts.motion = m_page_motion_ran_out;
    cuts.unmet = m_lines_left_unmet;
    if (!cuts.clock && !cuts.search && !cuts.measurements && !cuts.memory && !cuts.page && !cuts.motion) return;
    m_budget_reported = true;
    m_errors.push_back(std::make_unique<CFErrorWithContext>(std::make_unique<BudgetError>(m_given_budget, cuts), 0,
                                                            CEString(L"timeout=") + CEString::FromInt(m_given_budget)));
}

namespace {

// The measures of the figure the score reads, in the figure's unit to 20 bits: they are taken
// from the placed figure, whose solve leaves a copy at another size off by some ten-billionths,
// and the fit reads its score to a precision those would cross. A length keeps 20 bits of its
// own; the centre lies on a grid of 2^-20 of the figure's size.
constexpr int kMeasureBits = 20;

double LengthInUnitSteps(double length) {
    const double unit = figure_unit();
    const double in_unit = length / unit;
    if (!std::isfinite(in_unit) || in_unit == 0.0) return length;
    int exponent = 0;
    std::frexp(in_unit, &exponent);
    return unit * std::ldexp(std::round(std::ldexp(in_unit, kMeasureBits - exponent)), exponent - kMeasureBits);
}

double PlaceInUnitSteps(double place, double size) {
    const double unit = figure_unit();
    int exponent = 0;
    std::frexp(size / unit, &exponent);
    const double in_steps = std::ldexp(place / unit, kMeasureBits - exponent);
    if (!std::isfinite(in_steps) || !std::isfinite(size / unit) || size == 0.0) return place;
    return unit * std::ldexp(std::round(in_steps), exponent - kMeasureBits);
}

// The fitter's entries as the model holds them now, with the model's sketch.
CFModel::Placement PlacementOf(CFModel& model, CFModelFitter& fitter) {
    CFModel::Placement placement;
    auto* values = new DenseSCMatrix(fitter.m_parameter_count, 1);
    SCMatrix keep(values);
    fitter.GetParameters(*values);
    for (int i = 0; i < fitter.m_parameter_count; ++i) placement.entries.push_back(values->Element(i, 0).AsDouble());
    placement.sketch = model.SketchPlacement();
    placement.meetings = model.MeetingStarts();
    return placement;
}

// How the pass after one that met everything but left elements too close starts.
struct NextPass {
    // The placement it starts from: the last pass's, with the parts of the close elements moved
    // each as a whole, or with those parts to be placed again at random (placed_again).
    CFModel::Placement placement;
    bool placed_again = false;
    // Per entry, set where the fit leaves it as it stands.
    std::vector<char> kept;
};

// The rated points' and circles' box (a circle with its radius), of one part or of all (part -1).
struct Box {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    bool empty = true;
};

Box BoxOf(std::vector<CFRatedValue> const& values, std::vector<int> const& part_of, int part) {
    Box box;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const CFRatedValue& v = values[i];
        if ((part >= 0 && part_of[i] != part) || (v.type != kPointGeometryType && v.type != kCircleGeometryType))
            continue;
        const double r = v.type == kCircleGeometryType ? std::fabs(v.r) : 0.0;
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(r)) continue;
        box.x0 = box.empty ? v.x - r : std::min(box.x0, v.x - r);
        box.y0 = box.empty ? v.y - r : std::min(box.y0, v.y - r);
        box.x1 = box.empty ? v.x + r : std::max(box.x1, v.x + r);
        box.y1 = box.empty ? v.y + r : std::max(box.y1, v.y + r);
        box.empty = false;
    }
    return box;
}

// An offset that carries the part's points and circles, together, at least margin from every
// rated element outside it and within the figure's box, so that the figure keeps its size and
// with it the distance that counts as too close: the first of a number of random draws that
// does; false when none does.
bool ClearingOffset(std::vector<CFRatedValue> const& values, std::vector<char> const& sketched,
                    std::vector<int> const& part_of, std::vector<std::pair<double, double>> const& offsets, int part,
                    Box const& figure, double margin, std::pair<double, double>& offset) {
    constexpr int kTries = 48;
    const Box own = BoxOf(values, part_of, part);
    if (own.empty || figure.empty) return false;
    std::size_t own_count = 0;
    for (int p : part_of) own_count += p == part ? 1 : 0;
    const double lx = figure.x0 - own.x0, hx = std::max(lx, figure.x1 - own.x1);
    const double ly = figure.y0 - own.y0, hy = std::max(ly, figure.y1 - own.y1);
    for (int t = 0; t < kTries; ++t) {
        const double dx = lx + (hx - lx) * (randEquivalent() / 32767.0);
        const double dy = ly + (hy - ly) * (randEquivalent() / 32767.0);
        // Each try costs what the pair terms of the part's elements with the figure do.
        CountLayoutWork(kLayoutStepsPerPairTerm * own_count * values.size());
        bool clear = true;
        for (std::size_t u = 0; u < values.size() && clear; ++u) {
            const CFRatedValue& a = values[u];
            if (part_of[u] != part || (a.type != kPointGeometryType && a.type != kCircleGeometryType)) continue;
            const double ax = a.x + dx, ay = a.y + dy;
            for (std::size_t v = 0; v < values.size() && clear; ++v) {
                const CFRatedValue& b = values[v];
                if (part_of[v] == part || b.type != a.type || (sketched[u] && sketched[v])) continue;
                const auto [bx_off, by_off] = part_of[v] >= 0 ? offsets[static_cast<std::size_t>(part_of[v])]
                                                              : std::pair<double, double>{0.0, 0.0};
                const double d = std::hypot(ax - b.x - bx_off, ay - b.y - by_off);
                if (a.type == kPointGeometryType) {
                    clear = !(d < margin);
                } else if (!a.object->is_tangent_to(b.object)) {
                    clear = !(std::fabs(a.r + b.r - d) < margin) && !(std::fabs(d - std::fabs(a.r - b.r)) < margin);
                }
            }
        }
        if (clear) {
            offset = {dx, dy};
            return true;
        }
    }
    return false;
}

// The start of the pass after one whose fit met everything and left the close pairs: the parts of
// a pair that lie apart are moved, one part of each pair as a whole, where they are clear; where
// a pair lies within one part, or a part cannot be moved clear, the parts of every pair are placed
// again at random instead. Empty when the figure is one part, or every part or none would move.
NextPass PlanNextPass(CFModel& model, GeometryEngineNameBasedInterface& nbi, CFModelFitter& fitter,
                      std::vector<std::pair<gobject*, gobject*>> const& close) {
    // So many close pairs that the figure is crowded throughout: it is placed again as a whole.
    if (close.size() >= CFModel::kMostClosePairs) return {};
    std::vector<char> sketched;
    const std::vector<CFRatedValue> values = model.RatedValues(nbi, sketched);
    std::vector<gobject*> objects;
    for (const CFRatedValue& value : values) objects.push_back(value.object);
    std::vector<int> part_of_entry, part_of_rated;
    if (!fitter.FigureParts(objects, part_of_entry, part_of_rated)) return {};
    std::size_t parts = 0;
    for (int part : part_of_entry) parts = std::max(parts, static_cast<std::size_t>(part + 1));
    std::unordered_map<gobject*, int> part_of_object;
    std::unordered_map<gobject*, char> sketched_object;
    for (std::size_t i = 0; i < values.size(); ++i) {
        part_of_object.emplace(values[i].object, part_of_rated[i]);
        if (sketched[i]) sketched_object.emplace(values[i].object, 1);
    }
    auto part_of = [&](gobject* g) {
        const auto at = part_of_object.find(g);
        return at == part_of_object.end() ? -1 : at->second;
    };
    // A part the program placed an element of stays where the program put it.
    std::vector<char> pinned(parts, 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (sketched[i] && part_of_rated[i] >= 0) pinned[static_cast<std::size_t>(part_of_rated[i])] = 1;
    }
    std::vector<char> moving(parts, 0), touched(parts, 0);
    bool movable = true;
    for (auto [a, b] : close) {
        const int pa = part_of(a), pb = part_of(b);
        if (pa >= 0) touched[static_cast<std::size_t>(pa)] = 1;
        if (pb >= 0) touched[static_cast<std::size_t>(pb)] = 1;
        if (pa < 0 || pb < 0 || pa == pb) {
            movable = false;
            continue;
        }
        if (moving[static_cast<std::size_t>(pa)] || moving[static_cast<std::size_t>(pb)]) continue;
        const int part = pinned[static_cast<std::size_t>(std::max(pa, pb))] ? std::min(pa, pb) : std::max(pa, pb);
        if (pinned[static_cast<std::size_t>(part)]) movable = false;
        else moving[static_cast<std::size_t>(part)] = 1;
    }
    NextPass next;
    next.placement = PlacementOf(model, fitter);
    std::vector<std::pair<double, double>> offsets(parts, {0.0, 0.0});
    const double margin = 0.02 * model.m_model_size;
    const Box figure = BoxOf(values, part_of_rated, -1);
    for (std::size_t part = 0; part < parts && movable; ++part) {
        if (model.LayoutOutOfTime()) return {};
        if (!moving[part]) continue;
        movable = ClearingOffset(values, sketched, part_of_rated, offsets, static_cast<int>(part), figure, margin,
                                 offsets[part]);
    }
    const std::vector<char>& chosen = movable ? moving : touched;
    next.kept.assign(part_of_entry.size(), 1);
    bool some = false, all = true;
    for (std::size_t i = 0; i < part_of_entry.size(); ++i) {
        const bool moves = part_of_entry[i] >= 0 && chosen[static_cast<std::size_t>(part_of_entry[i])];
        next.kept[i] = moves ? 0 : 1;
        some = some || moves;
        all = all && moves;
    }
    if (!some || all || next.placement.entries.size() != part_of_entry.size()) return {};
    next.placed_again = !movable;
    if (!movable) return next;
    // Moved as a whole: a point by the offset, a line's constant against its normal, and the
    // scalars, which say where on its own part an object lies, as they were.
    CFModelParametersSettable writer(nullptr);
    for (CFConstructionList::Walk walk(model.m_constructions); CFConstruction* element = walk.next();) {
        const std::size_t before = static_cast<std::size_t>(writer.m_index);
        element->GetParameterValues(writer);
        const std::size_t count = static_cast<std::size_t>(writer.m_index) - before;
        if (count == 0 || before + count > part_of_entry.size() || next.kept[before]) continue;
        const auto [dx, dy] = offsets[static_cast<std::size_t>(part_of_entry[before])];
        std::vector<double>& p = next.placement.entries;
        if (count == 2) {
            p[before] += dx;
            p[before + 1] += dy;
        } else if (count == 3) {
            p[before + 2] -= p[before] * dx + p[before + 1] * dy;
        } else if (count != 1) {
            return {};
        }
    }
    return next;
}

} // namespace

SolvedPlaces SolvedPlacesOf(GeometryEngineNameBasedInterface& nbi) {
    SolvedPlaces places;
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return places;
    const constraint_engine::placement kept = engine->ConstraintEngine().save_placement();
    for (std::size_t i = 0; i < kept.objects.size(); ++i) {
        const CEString name = kept.objects[i]->get_name().AsString();
        if (name.empty() || engine->LookupObject(name).get() != kept.objects[i].get()) continue;
        places.names.push_back(name);
        places.values.push_back(kept.values[i]);
        places.previous.push_back(kept.previous[i]);
    }
    return places;
}

bool TakeSolvedPlaces(GeometryEngineNameBasedInterface& nbi, SolvedPlaces const& places) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine || places.names.empty()) return false;
    std::vector<gbasic_geomobj*> objects;
    for (std::size_t i = 0; i < places.names.size(); ++i) {
        auto* object = dynamic_cast<gbasic_geomobj*>(engine->LookupObject(places.names[i]).get());
        if (!object || object->value().kind() != places.values[i].kind()) return false;
        objects.push_back(object);
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        objects[i]->value() = places.values[i];
        objects[i]->previous_value() = places.previous[i];
    }
    return true;
}

std::vector<double> CFModel::SketchPlacement() {
    std::vector<double> values;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        if (auto* point = dynamic_cast<CFConstructPoint*>(element)) {
            values.insert(values.end(), {point->m_x, point->m_y});
        } else if (auto* line = dynamic_cast<CFConstructLine*>(element)) {
            values.insert(values.end(), {line->m_a, line->m_b, line->m_c});
        }
    }
    return values;
}

void CFModel::TakeSketchPlacement(std::vector<double> const& values) {
    std::size_t at = 0;
    auto next = [&](double& value) {
        if (at < values.size()) value = values[at++];
    };
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        if (auto* point = dynamic_cast<CFConstructPoint*>(element)) {
            next(point->m_x);
            next(point->m_y);
        } else if (auto* line = dynamic_cast<CFConstructLine*>(element)) {
            next(line->m_a);
            next(line->m_b);
            next(line->m_c);
        }
    }
}

std::vector<s_point> CFModel::MeetingStarts() {
    std::vector<s_point> starts;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();)
        if (auto* meeting = dynamic_cast<CFConstructIntersection*>(element)) starts.push_back(meeting->m_sketch);
    return starts;
}

void CFModel::TakeMeetingStarts(std::vector<s_point> const& starts) {
    std::size_t at = 0;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();)
        if (auto* meeting = dynamic_cast<CFConstructIntersection*>(element); meeting && at < starts.size())
            meeting->m_sketch = starts[at++];
}

void CFModel::TakePlacement(GeometryEngineNameBasedInterface& nbi, Placement const& placement) {
    CFModelFitter fitter(this, nbi.GetGeometryEngine(), &nbi, m_max_iterations);
    if (fitter.m_parameter_count != static_cast<std::int32_t>(placement.entries.size())) return;
    if (!placement.sketch.empty()) TakeSketchPlacement(placement.sketch);
    if (!placement.meetings.empty()) TakeMeetingStarts(placement.meetings);
    auto* values = new DenseSCMatrix(fitter.m_parameter_count, 1);
    SCMatrix keep(values);
    for (int i = 0; i < fitter.m_parameter_count; ++i) values->SetElement(i, 0, SCReal(placement.entries[i]));
    fitter.UpdateParameters(keep);
    UpdateModel(nbi);
}

bool CFModel::MendSolved(GeometryEngineNameBasedInterface& nbi) {
    if (nbi.NumericalResolveConstraints() != 0) return false;
    if (!(LocationsHold(nbi) && LinesHold(nbi)) && !(MeetByOtherSolutions(nbi) && LocationsHold(nbi) && LinesHold(nbi)))
        return false;
    // The solves after read the model's sketch: it follows the figure the search mended.
    UpdateModel(nbi);
    return true;
}

bool CFModel::MendPlacements(GeometryEngineNameBasedInterface& nbi, std::vector<Placement> const& placements) {
    for (Placement const& placement : placements) {
        if (LayoutOutOfTime()) break;
        TakePlacement(nbi, placement);
        if (MendSolved(nbi)) return true;
    }
    return false;
}

bool CFModel::PlaceWithoutClearance(GeometryEngineNameBasedInterface& nbi) {
    if (LayoutOutOfTime() || m_location_constraints.All().empty() || LocationsHold(nbi)) return false;
    Placement before;
    {
        CFModelFitter fitter(this, nbi.GetGeometryEngine(), &nbi, m_max_iterations);
        if (fitter.m_parameter_count < 1) return false;
        before = PlacementOf(*this, fitter);
    }
    // A side that the figure gives only narrowly (a point close to the line seen from the line's
    // end) is never met with the dead zone: without it the search may meet it.
    // The search starts from the figure as it stands, then from a new placement.
    const double clearance = radian_clearance;
    radian_clearance = kNarrowRadianClearance;
    bool met = false;
    for (bool new_geometry : {false, true}) {
        if (LayoutOutOfTime()) break;
        const std::int32_t status = EstablishInitialFeasibility(nbi, true, new_geometry, nullptr);
        met = status == 0 && LocationsHold(nbi) && LinesHold(nbi);
        if (met) break;
    }
    radian_clearance = clearance;
    if (!met) TakePlacement(nbi, before);
    return met;
}

namespace {

// Every point of the engine whose meeting was searched from a start, in member order.
class MeetingStartsWalk : public SCGObjectNotificationHandler {
public:
    std::vector<SymGPoint*> points;
    void Notify(SCGObject object) override {
        auto* point = dynamic_cast<SymGPoint*>(object.get());
        if (point && point->meeting_start()) points.push_back(point);
    }
};

// Where the placement sketched a point the solve places in closed form on the root nearest its
// sketch: a meeting the intersection word makes of two lines or curves (not the other meeting,
// which is read off the known one), or a sketched point of two incidences. False for any other.
bool ClosedMeetingSketch(CFConstructionList& constructions, CEString const& name, SymGPoint* point, s_point& at,
                         bool* of_incidences = nullptr) {
    if (!point || point->meets_by_parameter()) return false;
    int incidences = 0;
    CFConstruction* made = nullptr;
    for (CFConstructionList::Walk walk(constructions); CFConstruction* element = walk.next();) {
        if (auto* incident = dynamic_cast<CFConstrainIncident*>(element))
            incidences += (incident->m_first == name) + (incident->m_second == name);
        else if (!made && element->NameField() == name) made = element;
    }
    if (auto* meeting = dynamic_cast<CFConstructIntersection*>(made)) {
        if (dynamic_cast<CFConstructOtherIntersection*>(made)) return false;
        at = meeting->m_sketch;
    } else if (auto* sketched = dynamic_cast<CFConstructPoint*>(made); sketched && incidences >= 2) {
        at = s_point(SCReal(sketched->m_x), SCReal(sketched->m_y));
        if (of_incidences) *of_incidences = true;
    } else {
        return false;
    }
    return at.x.IsFinite() && at.y.IsFinite();
}

} // namespace

void CFModel::NoteMeetingStarts(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine || !engine->WritesPage()) return;
    MeetingStartsWalk walk;
    engine->NotifyObjects(walk);
    for (SymGPoint* point : walk.points) {
        const CEString name = nbi::NameOf(SCGObject(point));
        if (name.empty()) continue;
        auto entry = std::find_if(m_meeting_starts.begin(), m_meeting_starts.end(),
                                  [&name](auto const& e) { return e.first == name; });
        if (entry == m_meeting_starts.end()) entry = m_meeting_starts.insert(m_meeting_starts.end(), {name, {}});
        // The model's sketch of the point is where this placement put it, and so where its
        // search started: a point the placement did not sketch anew keeps its first start. A
        // meeting the intersection word makes is sketched by its own start, which each placement
        // draws anew as it draws a point's sketch.
        s_point at = *point->meeting_start();
        for (CFConstructionList::Walk sketches(m_constructions); CFConstruction* element = sketches.next();) {
            if (element->NameField() != name) continue;
            if (auto* sketched = dynamic_cast<CFConstructPoint*>(element)) {
                if (std::isfinite(sketched->m_x) && std::isfinite(sketched->m_y))
                    at = s_point(SCReal(sketched->m_x), SCReal(sketched->m_y));
                break;
            }
            if (auto* meeting = dynamic_cast<CFConstructIntersection*>(element)) {
                if (meeting->m_sketch.x.IsFinite() && meeting->m_sketch.y.IsFinite()) at = meeting->m_sketch;
                break;
            }
        }
        // A placement that kept the point's part searched from where the one before did.
        if (entry->second.empty() || !(entry->second.back().x == at.x && entry->second.back().y == at.y))
            entry->second.push_back(at);
    }
    // A meeting solved in closed form takes the root nearest where the placement sketched it: a
    // run at another value takes the one nearest its first placement's sketch, and places the
    // figure again from the next where that root falls on a given place.
    std::vector<CEString> names;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();)
        if (!element->NameField().empty() && std::find(names.begin(), names.end(), element->NameField()) == names.end())
            names.push_back(element->NameField());
    for (CEString const& name : names) {
        auto* point = dynamic_cast<SymGPoint*>(engine->LookupObject(name).get());
        s_point at;
        if (!point || point->meeting_start() || !ClosedMeetingSketch(m_constructions, name, point, at)) continue;
        auto entry = std::find_if(m_meeting_starts.begin(), m_meeting_starts.end(),
                                  [&name](auto const& e) { return e.first == name; });
        if (entry == m_meeting_starts.end()) entry = m_meeting_starts.insert(m_meeting_starts.end(), {name, {}});
        if (entry->second.empty() || !(entry->second.back().x == at.x && entry->second.back().y == at.y))
            entry->second.push_back(at);
    }
}

void CFModel::HoldMeetingStarts(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    double const clearance = 0.01 * m_model_size;
    // Whether the named point stands within the clearance of another named point.
    auto crowded = [&](CEString const& name, gobject* point) {
        s_point const p = point->as_point();
        for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
            if (element->NameField() == name || element->NameField().empty()) continue;
            SCGObject const other = engine->LookupObject(element->NameField());
            if (!other || other.get() == point || other->type() != kPointGeometryType || !other->exists()) continue;
            s_point const q = other->as_point();
            if (std::hypot((p.x - q.x).AsDouble(), (p.y - q.y).AsDouble()) < clearance) return true;
        }
        return false;
    };
    s_point at;
    for (auto const& [name, starts] : m_meeting_starts) {
        auto* point = dynamic_cast<SymGPoint*>(engine->LookupObject(name).get());
        if (!point) continue;
        if (point->meeting_start()) {
            point->hold_meeting_starts(starts, clearance);
        } else if (ClosedMeetingSketch(m_constructions, name, point, at)) {
            // A meeting solved in closed form that the placements again left on another point
            // (a root every placement takes, as where the curves meet at a given point) stands
            // on the first placement's root: a run at another value takes that one too.
            if (crowded(name, point)) point->hold_meeting_starts({starts.front()}, clearance);
            else point->hold_meeting_starts(starts, clearance);
        }
    }
}

std::int32_t CFModel::PlaceUnfitted(GeometryEngineNameBasedInterface& nbi) {
    std::int32_t status = EstablishInitialFeasibility(nbi, true, false, nullptr);
    // Placed without the passes, a sketched point of two incidences solved in closed form takes
    // the root nearest its first placement's sketch, which a run at another value starts from
    // too, and where that figure does not hold (its root on a given place), the next placement's:
    // the page reads them there (a meeting the intersection word makes keeps the start it was
    // made with). The passes note their own starts; a placement after them keeps theirs.
    const bool noting = m_meeting_starts.empty() && nbi.GetGeometryEngine();
    struct HoldAtEnd {
        std::function<void()> hold;
        ~HoldAtEnd() { hold(); }
    } const noted{[&]() {
        GeometryEngine* engine = nbi.GetGeometryEngine();
        if (!noting || !engine) return;
        s_point at;
        for (auto const& [name, starts] : m_meeting_starts) {
            bool of_incidences = false;
            if (auto* point = dynamic_cast<SymGPoint*>(engine->LookupObject(name).get());
                point && !point->meeting_start() &&
                ClosedMeetingSketch(m_constructions, name, point, at, &of_incidences) && of_incidences)
                point->hold_meeting_starts(starts, 1e-7 * figure_unit());
        }
    }};
    if (noting) NoteMeetingStarts(nbi);
    if (status != 0 || (LocationsHold(nbi) && LinesHold(nbi))) return status;
    // A search from other random placements may find one on which the plan makes every object
    // and every line holds, as the fitting's passes do; where none does, the placement whose
    // figure misses the fewest lines stands, the first among equals: lines that no figure meets
    // (values that read each other back to naught) miss at every placement, and a part beside
    // them that one search left folded is made at another.
    auto misses = [this, &nbi]() {
        GeometryEngine* geometry = nbi.GetGeometryEngine();
        if (!geometry) return std::numeric_limits<std::size_t>::max();
        return geometry->ConstraintEngine().missing_outputs() +
               LinesUnmet(nbi, FigureTolerance(m_constructions, *geometry), nullptr);
    };
    Placement first;
    {
        CFModelFitter fitter(this, nbi.GetGeometryEngine(), &nbi, m_max_iterations);
        if (fitter.m_parameter_count < 1) return status;
        first = PlacementOf(*this, fitter);
    }
    std::vector<Placement> placements = {first};
    std::size_t best = 0, fewest = misses();
    for (int pass = 1; pass < kPlacementPasses && !LayoutOutOfTime(); ++pass) {
        status = EstablishInitialFeasibility(nbi, true, true, nullptr);
        if (noting) NoteMeetingStarts(nbi);
        if (status == 0 && LocationsHold(nbi) && LinesHold(nbi)) return status;
        if (status == 0) {
            CFModelFitter fitter(this, nbi.GetGeometryEngine(), &nbi, m_max_iterations);
            if (static_cast<std::size_t>(fitter.m_parameter_count) == first.entries.size()) {
                placements.push_back(PlacementOf(*this, fitter));
                if (const std::size_t missed = misses(); missed < fewest) {
                    fewest = missed;
                    best = placements.size() - 1;
                }
            }
        }
    }
    // None holds as placed. The search of other solutions, which the figure meets at the end,
    // may mend one: what the plan leaves free (a point on a line, on either side of another)
    // decides which solutions there are. The first placement it mends is taken, the first
    // placement's own tried first.
    if (MendPlacements(nbi, placements)) return 0;
    TakePlacement(nbi, placements[best]);
    if (PlaceWithoutClearance(nbi)) return 0;
    return nbi.NumericalResolveConstraints();
}

CFModel::Placement CFModel::PlacementNow(GeometryEngineNameBasedInterface& nbi) {
    CFModelFitter fitter(this, nbi.GetGeometryEngine(), &nbi, m_max_iterations);
    if (fitter.m_parameter_count < 1) return Placement();
    // The model's sketch lags behind a figure solved or searched since it was last read: the
    // rebuild starts from the figure's own places, and the model keeps the sketch it had.
    const std::vector<double> sketch = SketchPlacement();
    UpdateModel(nbi);
    Placement placement = PlacementOf(*this, fitter);
    TakeSketchPlacement(sketch);
    return placement;
}

void CFModel::OptimizeClarity(GeometryEngineNameBasedInterface& nbi) {
    // The seconds used are counted in work done, so that the time left to the measurements is
    // the same on an idle and on a busy machine.
    const uint64_t work_start = LayoutWorkDone();
    auto now = [this, work_start]() -> std::int64_t {
        return m_clarity_clock ? m_clarity_clock()
                               : static_cast<std::int64_t>((LayoutWorkDone() - work_start) / kLayoutWorkPerSecond);
    };
    const std::int64_t start = now();
    bool movable = true;
    m_clarity_passes = 0;
    m_meeting_starts.clear();
    // The placement of the first pass that met every location constraint: a later pass whose
    // search or fit broke one gives way to it, a clear figure counting less than a right one.
    // Before it, the first that also made every object and met every line, with its solved
    // places.
    Placement placement_held, placement_right;
    SolvedPlaces solved_right;
    bool have_held = false, have_right = false;
    // How many pairs of elements that first right pass left too close.
    std::size_t close_right = 0;
    auto close_count = [this, &nbi]() {
        std::vector<std::pair<gobject*, gobject*>> close;
        ElementsTooClose(nbi, &close);
        return close.size();
    };
    // The first start that met every location and line and whose fit broke one: where no pass is
    // right, it stands.
    Placement placement_unfitted;
    // Once a pass is clear and meets its locations, the passes after it look only for a figure
    // that meets every line: a search whose figure does not is not fitted. The fitted pass they
    // started from stands where none is found.
    bool seeking = false, fitted_last = true;
    Placement placement_fitted;
    // Each pass's start, as placed, but the one kept as placement_unfitted: where no pass is right,
    // the search of other solutions may mend one, as it mends the placements of an unfitted run.
    std::vector<Placement> starts;
    // After a pass that met everything but left some elements too close, the next moves only the
    // parts that hold them and fits only those: the clear parts keep that pass's placement, so that
    // a figure of many parts takes about the passes of one.
    NextPass next;
    for (int r = 0; r < kPlacementPasses; ++r) {
        ++m_clarity_passes;
        std::vector<char> kept;
        if (!next.placement.entries.empty() && !next.placed_again) {
            TakePlacement(nbi, next.placement);
            // The parts were not independent after all: the pass starts from a new placement.
            if (LocationsHold(nbi) && LinesHold(nbi)) kept = next.kept;
            else EstablishInitialFeasibility(nbi, true, true, &movable);
        } else {
            EstablishInitialFeasibility(nbi, true, r > 0, &movable);
        }
        if (!next.placement.entries.empty() && next.placed_again) {
            Placement fresh;
            {
                CFModelFitter probe(this, nbi.GetGeometryEngine(), &nbi, m_max_iterations);
                if (static_cast<std::size_t>(probe.m_parameter_count) == next.placement.entries.size())
                    fresh = PlacementOf(*this, probe);
            }
            if (!fresh.entries.empty()) {
                Placement mixed = fresh;
                for (std::size_t i = 0; i < mixed.entries.size(); ++i) {
                    if (next.kept[i]) mixed.entries[i] = next.placement.entries[i];
                }
                TakePlacement(nbi, mixed);
                if (LocationsHold(nbi) && LinesHold(nbi)) kept = next.kept;
                else TakePlacement(nbi, fresh);
            }
        }
        next = NextPass();
        NoteMeetingStarts(nbi);
        if (seeking && !(LocationsHold(nbi) && LinesHold(nbi))) {
            // Not fitted, its start is still one the search of other solutions may mend.
            {
                CFModelFitter probe(this, nbi.GetGeometryEngine(), &nbi, m_max_iterations);
                if (probe.m_parameter_count >= 1) starts.push_back(PlacementOf(*this, probe));
            }
            fitted_last = false;
            if (LayoutOutOfTime()) break;
            continue;
        }
        fitted_last = true;
        // A start that misses a line is first searched for the solution that meets it: the fit
        // keeps the lines its start meets, and from a start that misses one it ends on a figure
        // the passes refuse, whose mend at the end is not fitted.
        if (!LayoutOutOfTime() && LocationsHold(nbi) && !LinesHold(nbi)) MendSolved(nbi);
        CreateWeights(0.85, 1.15);
        CFModelFitter fitter(this, nbi.GetGeometryEngine(), &nbi, m_max_iterations);
        SCReal radius(0.0);
        const s_point centre = ModelCenter(nbi, radius);
        m_model_size = LengthInUnitSteps(2.0 * radius.AsDouble());
        m_model_centre = s_point(SCReal(PlaceInUnitSteps(centre.x.AsDouble(), m_model_size)),
                                 SCReal(PlaceInUnitSteps(centre.y.AsDouble(), m_model_size)));
        double rho = PointBoundsRadius(nbi);
        if (!(rho > 0.0)) rho = radius.AsDouble();
        m_preferred_separation = LengthInUnitSteps(0.2 * rho);
        m_half_separation = 0.5 * m_preferred_separation;
        m_pair_reach = LengthInUnitSteps(NeighbourhoodReach(nbi));
        bool again = false, ok = false;
        Placement placement_start;
        if (fitter.m_parameter_count >= 1) {
            if (placement_unfitted.entries.empty() && LocationsHold(nbi) && LinesHold(nbi))
                placement_start = PlacementOf(*this, fitter);
            else starts.push_back(PlacementOf(*this, fitter));
        }
        if (fitter.m_parameter_count >= 1) {
            if (kept.size() == static_cast<std::size_t>(fitter.m_parameter_count)) fitter.m_kept_entries = kept;
            ok = (m_clarity_fit ? m_clarity_fit(*this) : fitter.DoFit()) != 0;
            again = ElementsTooClose(nbi) || !ok;
        } else if (!movable) {
            break;
        } else {
            again = !isFeasible(nbi) || ElementsTooClose(nbi);
        }
        const bool held = LocationsHold(nbi);
        bool right = held && LinesHold(nbi);
        // The fit may leave its last points written in place, unsolved: a figure is judged as solved.
        if (held && !right && !LayoutOutOfTime()) {
            nbi.NumericalResolveConstraints();
            right = LocationsHold(nbi) && LinesHold(nbi);
        }
        if (held && !have_held && fitter.m_parameter_count >= 1) {
            placement_held = PlacementOf(*this, fitter);
            have_held = true;
        }
        if (right && !have_right && fitter.m_parameter_count >= 1) {
            placement_right = PlacementOf(*this, fitter);
            solved_right = SolvedPlacesOf(nbi);
            have_right = true;
            close_right = close_count();
        } else if (!right && !placement_start.entries.empty()) {
            placement_unfitted = std::move(placement_start);
        }
        const bool settled = !again && held;
        again = again || !right;
        if (settled && !right && !seeking && fitter.m_parameter_count >= 1)
            placement_fitted = PlacementOf(*this, fitter);
        seeking = seeking || (settled && !right);
        if (!again || LayoutOutOfTime()) break;
        if (ok && right && !seeking && r + 1 < kPlacementPasses) {
            // The next pass judges closeness by the size of the figure the fit left, which may
            // have grown: the pairs it will find too close are the ones to part.
            const double size = m_model_size;
            SCReal half(0.0);
            ModelCenter(nbi, half);
            m_model_size = 2.0 * half.AsDouble();
            std::vector<std::pair<gobject*, gobject*>> close;
            if (ElementsTooClose(nbi, &close)) next = PlanNextPass(*this, nbi, fitter, close);
            m_model_size = size;
        }
    }
    // A pass that broke a line the search and the fit of an earlier one met gives way to it.
    // Where none is, the figure the passes leave is searched first, as the final check would
    // search it, then the start that met every line as placed, then each other start. The first
    // the search mends stands.
    auto mend_from_starts = [&]() {
        if (!placement_unfitted.entries.empty()) starts.insert(starts.begin(), placement_unfitted);
        if (LayoutOutOfTime() || starts.empty()) return false;
        Placement end;
        {
            CFModelFitter fitter(this, nbi.GetGeometryEngine(), &nbi, m_max_iterations);
            if (static_cast<std::size_t>(fitter.m_parameter_count) != starts.front().entries.size()) return false;
            end = PlacementOf(*this, fitter);
        }
        if (MendSolved(nbi) || MendPlacements(nbi, starts)) return true;
        TakePlacement(nbi, end);
        return false;
    };
    // Passes after the first right one that part none of the pairs it left too close (a pair the
    // figure holds together: the crowded part placed afresh each time, its meetings drawn anew)
    // leave a figure no clearer than that pass's: it stands, as a run at a value beside this one
    // keeps it, rather than whichever branches the last fresh placement took.
    if (have_right && close_right > 0 && m_clarity_passes > 1 && !LayoutOutOfTime() && LocationsHold(nbi) &&
        LinesHold(nbi) && close_count() >= close_right) {
        Placement last;
        {
            CFModelFitter fitter(this, nbi.GetGeometryEngine(), &nbi, m_max_iterations);
            last = PlacementOf(*this, fitter);
        }
        SolvedPlaces const solved_last = SolvedPlacesOf(nbi);
        TakePlacement(nbi, placement_right);
        bool back = false;
        if (TakeSolvedPlaces(nbi, solved_right))
            back = nbi.NumericalResolveConstraints() == 0 && LocationsHold(nbi) && LinesHold(nbi);
        if (back) UpdateModel(nbi);
        else {
            TakePlacement(nbi, last);
            TakeSolvedPlaces(nbi, solved_last);
            nbi.NumericalResolveConstraints();
        }
    }
    const bool right_now = LocationsHold(nbi) && LinesHold(nbi);
    if (have_right && !right_now) {
        TakePlacement(nbi, placement_right);
        // The placement alone may solve to another figure than the pass that met every line
        // had: solved again from that pass's solved places it comes back to that figure, which
        // the solves after read from the model's sketch. Where it does not, the search of other
        // solutions and the other starts may mend it.
        if (!(LocationsHold(nbi) && LinesHold(nbi)) && TakeSolvedPlaces(nbi, solved_right)) {
            if (nbi.NumericalResolveConstraints() == 0 && LocationsHold(nbi) && LinesHold(nbi)) UpdateModel(nbi);
            else TakePlacement(nbi, placement_right);
        }
        if (!(LocationsHold(nbi) && LinesHold(nbi))) mend_from_starts();
    } else if (!right_now && mend_from_starts()) {
    } else if (!placement_unfitted.entries.empty() && !right_now) TakePlacement(nbi, placement_unfitted);
    else if (!fitted_last && !placement_fitted.entries.empty()) TakePlacement(nbi, placement_fitted);
    else if (have_held && !LocationsHold(nbi)) TakePlacement(nbi, placement_held);
    if (!(LocationsHold(nbi) && LinesHold(nbi))) PlaceWithoutClearance(nbi);
    // Once the budget is spent the solve that completes the model is the next one, and a solve
    // of a large figure costs what a whole step of the search does; the symbolic model is
    // still built anew by it.
    if (!LayoutOutOfTime()) nbi.NumericalResolveConstraints();
    else if (GeometryEngine* engine = nbi.GetGeometryEngine()) engine->SymbolicModel().SetChanged(true);
    HoldMeetingStarts(nbi);
    m_time_budget =
        static_cast<int>(std::trunc(static_cast<double>(m_time_budget) - static_cast<double>(now() - start)));
}
