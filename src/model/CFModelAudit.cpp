#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "algebra/GeometryRValue.h"
#include "algebra/SymScalarList.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/conengn.h"
#include "geometry/coregeom.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionDerived.h"
#include "model/CFConstructionTransform.h"
#include "model/CFLocationConstraint.h"
#include "model/CFModel.h"
#include "model/FigureAudit.h"
#include "model/SolvedPlaces.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymGLocus.h"
#include "symgeometry/SymGeomModel.h"

void CFModel::ReportUnmadeConstructions(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    std::vector<CEString> unmade;
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) {
        if (element->IsDisabled()) continue;
        // An intersection of objects that do not meet is no point, nor is a point the solve put
        // beyond the numbers (a meeting at infinity): it is said against its line and left out
        // of every output.
        const CEString& name = element->NameField();
        if (name.empty()) continue;
        SCGObject point = engine->LookupObject(name);
        if (!point) continue;
        const bool meeting = dynamic_cast<CFConstructIntersection*>(element) != nullptr;
        const bool unplaced = meeting && !point->exists();
        const bool beyond = point->type() == kTypePoint && point->exists() &&
                            !(is_finite_value(point->as_point().x) && is_finite_value(point->as_point().y));
        if (!unplaced && !beyond) continue;
        OverconstraintError(nbi, element, LineFailure::not_made);
        unmade.push_back(name);
    }
    // The page and the measurements read the engine: what is not made leaves it too.
    for (const CEString& name : unmade) nbi.RemoveObject(name, NullObjectNotificationCallBack, true);
}

bool CFModel::ElementHoldsOnFigure(GeometryEngineNameBasedInterface& nbi, CFConstruction* element,
                                   SCReal const& tolerance) {
    return element->HoldsOnFigure(nbi, tolerance.AsDouble());
}

bool CFModel::EveryLineMet(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return false;
    // The trial judges an order of insertion before the layout places the figure, and the
    // layout moves what the plan leaves free until the relations hold: a constraint is taken as
    // the engine measures it, and of the constructions only the branch of an angle or of a
    // circle touching three sides, which no later step changes.
    auto holds = [&](CFConstruction* element, FigureView const& view) {
        const SCReal tolerance(view.scale.length());
        bool met = true;
        if (element->isConstraint()) {
            if (SCGObject held = HeldConstraint(element))
                met = engine->ConstraintEngine().held_constraint_met(held.get(), tolerance);
            else if (SCGObject object = engine->LookupObject(ConstraintObjectName(element)))
                met = EngineConstraintHolds(object.get(), tolerance);
        }
        const AuditKind kind = element->FigureRelation();
        if (kind == AuditKind::angle || kind == AuditKind::tritangent_circle)
            met = met && AuditLine(*element, view) != AuditVerdict::missed;
        return met;
    };
    auto met = [&]() {
        if (engine->ResolveConstraints(false) != 0) return false;
        MeetByOtherSolutions(nbi);
        const FigureView view = ViewOf(*engine, m_constructions);
        CFConstructionList::Walk walk(m_constructions);
        while (CFConstruction* element = walk.next()) {
            if (element->IsDisabled()) continue;
            // An intersection the figure has no point for would be said against its line.
            if (auto* meeting = dynamic_cast<CFConstructIntersection*>(element)) {
                SCGObject point = engine->LookupObject(meeting->NameField());
                if (point && !point->exists()) return false;
            }
            if (!holds(element, view)) return false;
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

std::vector<CFModel::FigureFinding> CFModel::AuditFigure(GeometryEngineNameBasedInterface& nbi) {
    std::vector<FigureFinding> found;
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return found;
    const FigureView view = ViewOf(*engine, m_constructions);
    // An element left out with a line it refers to, its own line not said against, is judged too:
    // the figure the other lines give may miss it.
    std::set<std::int32_t> said;
    for (auto const& entry : m_errors)
        if (entry->error->typeCode == kConstraintError || entry->error->typeCode == kPlacementError)
            said.insert(entry->line);
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) {
        if (element->IsDisabled() && said.count(element->GetLine())) continue;
        if (AuditLine(*element, view) == AuditVerdict::missed) found.push_back({element->GetLine(), element, nullptr});
    }
    // Where things were asked to lie is judged too, a search the budget cut short among them: the
    // budget's report names those its figure misses.
    for (CFLocationConstraint* location : m_location_constraints.All())
        if (location->GetLine() >= 0 && AuditLocation(*location, view) == AuditVerdict::missed)
            found.push_back({location->GetLine(), nullptr, location});
    // A figure that meets every line may still lack an object that a line made: that line is said.
    if (found.empty()) {
        CFConstructionList::Walk made(m_constructions);
        while (CFConstruction* element = made.next()) {
            const CEString& name = element->NameField();
            if (element->IsDisabled() || name.empty()) continue;
            const geometry_type type = element->GeneratesType(name);
            if (type == 0 || type == kConstraintGeometryType) continue;
            SCGObject object = engine->LookupObject(name);
            if (object && !object->exists()) found.push_back({element->GetLine(), element, nullptr});
        }
    }
    // A contact no tangent of its curve has is no point of the figure: its tangency's line is
    // said, and a line that only puts that missing point on a line or curve is not said beside it.
    auto missed_contact = [&](CEString const& name) {
        SCGObject point = engine->LookupObject(name);
        if (!point || point->type() != kTypePoint || point->exists()) return false;
        return std::any_of(found.begin(), found.end(), [&](FigureFinding const& other) {
            auto* tangency = dynamic_cast<CFConstrainCurveTangent*>(other.element);
            return tangency && tangency->m_point == name;
        });
    };
    found.erase(std::remove_if(found.begin(), found.end(),
                               [&](FigureFinding const& finding) {
                                   auto* incidence = dynamic_cast<CFConstrainIncident*>(finding.element);
                                   return incidence &&
                                          (missed_contact(incidence->m_first) || missed_contact(incidence->m_second));
                               }),
                found.end());
    std::stable_sort(found.begin(), found.end(),
                     [](FigureFinding const& a, FigureFinding const& b) { return a.line < b.line; });
    // One command may make several elements: its line is reported once.
    found.erase(std::unique(found.begin(), found.end(),
                            [](FigureFinding const& a, FigureFinding const& b) { return a.line == b.line; }),
                found.end());
    return found;
}

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// How the numbers of a traced curve's object moved from one reading to another; a line's unit
// normal and offset are taken in the sense of the first.
std::vector<double> MovedBy(std::vector<double> const& from, std::vector<double> to, bool line) {
    if (from.size() != to.size() || to.size() < 2) return {kInfinity};
    if (line && from[0] * to[0] + from[1] * to[1] < 0)
        for (double& v : to) v = -v;
    for (std::size_t i = 0; i < to.size(); ++i) to[i] -= from[i];
    return to;
}

// The kinds of traced curve that the engine holds as expressions of the figure: a line said
// against leaves its expression behind, which nothing then checks.
bool IsTracedCurveKind(geometry_type type) {
    return type == kLocusGeometryType || type == kEnvelopeGeometryType || type == kCircleEnvelopeGeometryType ||
           type == kFamilyGeometryType || type == kFunctionGeometryType || type == kPolarFunctionGeometryType ||
           type == kParametricCurveGeometryType;
}

// Puts every point of the figure where its closed form has it at the value u of the traced
// curve's parameter; a point without a finite closed form there keeps its numbers.
void StartFromClosedForms(GeometryEngine& engine, gobject* curve, double u) {
    auto* traced = dynamic_cast<SymGAbstractLocus*>(curve);
    if (!traced) return;
    SymScalar t = traced->T();
    gob_list_iterator walk(engine.ConstraintEngine().members());
    while (gobject* g = walk.next()) {
        auto* point = dynamic_cast<gpoint*>(g);
        SymBasicGeomObj* part = point && point->exists() ? SymGeomModel::AsSymBasicGeomObj(g) : nullptr;
        if (!part || part->m_type != SymBasicGeomObj::kTypePoint) continue;
        SymPoint p = part->AsPoint();
        const SCReal x = p.x().EvaluateAtReal(t, SCReal(u)), y = p.y().EvaluateAtReal(t, SCReal(u));
        if (!x.IsFinite() || !y.IsFinite()) continue;
        point->value().set_point(s_point(x, y));
        point->previous_value() = point->value();
    }
}

} // namespace

void CFModel::AddLinesOnCurvesSaid(std::vector<FigureFinding>& findings, std::set<std::int32_t> const& said) {
    // The curves whose own line is said against, before or in this audit.
    std::set<std::int32_t> against = said;
    for (FigureFinding const& finding : findings) against.insert(finding.line);
    std::set<CEString> curves;
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) {
        const CEString& name = element->NameField();
        if (!name.empty() && against.count(element->GetLine()) && IsTracedCurveKind(element->GeneratesType(name)))
            curves.insert(name);
    }
    if (curves.empty()) return;
    // A line that puts something on such a curve, or measures it, was met on numbers no drawing
    // shows: it is said on its own line too. A curve such a line makes (an image of the curve)
    // is drawn from those numbers as well, and so on down the chain.
    for (bool grew = true; grew;) {
        grew = false;
        CFConstructionList::Walk lines(m_constructions);
        while (CFConstruction* element = lines.next()) {
            if (element->IsDisabled() || against.count(element->GetLine())) continue;
            std::vector<CEString> named = element->ReferencedObjects();
            if (auto* incident = dynamic_cast<CFConstrainIncident*>(element))
                named = {incident->m_first, incident->m_second};
            if (auto* parametric = dynamic_cast<CFConstrainParametric*>(element))
                named = {parametric->m_point, parametric->m_object};
            if (std::none_of(named.begin(), named.end(), [&](CEString const& n) { return curves.count(n) > 0; }))
                continue;
            findings.push_back({element->GetLine(), element, nullptr});
            against.insert(element->GetLine());
            const CEString& name = element->NameField();
            if (!name.empty() && IsTracedCurveKind(element->GeneratesType(name)) && curves.insert(name).second)
                grew = true;
        }
    }
    std::stable_sort(findings.begin(), findings.end(),
                     [](FigureFinding const& a, FigureFinding const& b) { return a.line < b.line; });
}

void CFModel::AddCurvesWithoutClosedForm(GeometryEngineNameBasedInterface& nbi, std::vector<FigureFinding>& findings,
                                         std::set<std::int32_t> const& said) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    std::set<std::int32_t> found = said;
    for (FigureFinding const& finding : findings) found.insert(finding.line);
    // The curves to judge, with what their closed forms give at the two values either side.
    struct Probe {
        CFConstructRanged* element;
        gobject* curve;
        double at[2];
        std::vector<double> closed[2];
        bool read[2];
        // The closed form and the figure at the present value: each is judged by how far it moves.
        std::vector<double> closed_now, now;
        // A present value outside the range: the figure is first followed to the range's nearer
        // end, which the values judged lie beside, since the curve is drawn over its range only.
        bool from_end;
        double from;
    };
    std::vector<Probe> probes;
    const double tolerance = 1e-6 * MeasureFigure(*engine).size;
    CFConstructionList::Walk walk(m_constructions);
    while (CFConstruction* element = walk.next()) {
        auto* ranged = dynamic_cast<CFConstructRanged*>(element);
        if (!ranged || element->IsDisabled() || found.count(element->GetLine())) continue;
        const AuditKind kind = element->FigureRelation();
        if (kind != AuditKind::locus && kind != AuditKind::envelope && kind != AuditKind::circle_envelope) continue;
        SCGObject curve = engine->LookupObject(element->NameField());
        auto* traced = dynamic_cast<SymGAbstractLocus*>(curve.get());
        if (!traced || !traced->exists()) continue;
        const double t = traced->MeasureQuantityRealValue().AsDouble();
        std::vector<double> now;
        if (!std::isfinite(t) || !MovingNumbers(traced, now)) continue;
        // A step of a hundredth of the range (of the value itself without one), kept inside it.
        double low = ranged->m_low, high = ranged->m_high;
        if (!ranged->m_range_given || !(low < high)) {
            low = -kInfinity;
            high = kInfinity;
        }
        const double width = std::isfinite(high - low) ? high - low : std::max(1.0, std::fabs(t));
        const double step = 1e-2 * width;
        const double from = std::clamp(t, low, high);
        Probe probe{ranged, traced, {from - step, from + step}, {}, {false, false}, {}, now, from != t, from};
        for (double& u : probe.at) u = std::clamp(u, low, high);
        if (!(probe.at[0] < probe.at[1]) || !MovingClosedFormAt(traced, from, probe.closed_now)) continue;
        for (int i = 0; i < 2; ++i) probe.read[i] = MovingClosedFormAt(traced, probe.at[i], probe.closed[i]);
        probes.push_back(std::move(probe));
    }
    if (probes.empty()) return;
    KeptFigure solved;
    nbi.KeepFigure(solved);
    std::set<CFConstructRanged*> missed;
    for (Probe& probe : probes) {
        // The figure at the range's end, where the present value lies beyond it.
        if (probe.from_end && (!nbi.SolveAtVariableValue(probe.element->m_parameter, probe.from) ||
                               !MovingNumbers(probe.curve, probe.now))) {
            nbi.RestoreFigure(solved);
            continue;
        }
        // A line's closed form is read in the sense the figure holds it.
        if (MovesLine(probe.curve) && probe.closed_now[0] * probe.now[0] + probe.closed_now[1] * probe.now[1] < 0)
            for (std::vector<double>* numbers : {&probe.closed_now, &probe.closed[0], &probe.closed[1]})
                for (double& v : *numbers) v = -v;
        for (int i = 0; i < 2 && !missed.count(probe.element); ++i) {
            if (!nbi.SolveAtVariableValue(probe.element->m_parameter, probe.at[i])) continue;
            std::vector<double> there;
            if (!MovingNumbers(probe.curve, there)) continue;
            // A closed form without a value where the figure has the object draws none of it.
            const bool line = MovesLine(probe.curve);
            const auto follows = [&] {
                return probe.read[i] && MovingApart(MovedBy(probe.closed_now, probe.closed[i], line),
                                                    MovedBy(probe.now, there, line)) <= tolerance;
            };
            if (follows()) continue;
            // A placement the program leaves free (the turn of an arm about its pivot) is held in
            // the closed form as it stands, while the solve from the figure's numbers slides it
            // to the nearest figure: the figure the closed forms draw there, solved from itself,
            // is the one they follow.
            nbi.RestoreFigure(solved);
            StartFromClosedForms(*engine, probe.curve, probe.at[i]);
            if (!nbi.SolveAtVariableValue(probe.element->m_parameter, probe.at[i]) ||
                !MovingNumbers(probe.curve, there) || !follows())
                missed.insert(probe.element);
        }
        nbi.RestoreFigure(solved);
    }
    for (Probe const& probe : probes)
        if (missed.count(probe.element)) findings.push_back({probe.element->GetLine(), probe.element, nullptr});
    std::stable_sort(findings.begin(), findings.end(),
                     [](FigureFinding const& a, FigureFinding const& b) { return a.line < b.line; });
}

CFConstruction* CFModel::LengthBeyondCircle(GeometryEngine& engine, CFConstruction* incidence, double tolerance) {
    auto* on = dynamic_cast<CFConstrainIncident*>(incidence);
    if (!on || !on->m_contact.empty()) return nullptr;
    SCGObject circle = engine.LookupObject(on->m_second);
    SCGObject point = engine.LookupObject(on->m_first);
    if (!circle || !point || point->type() != kTypePoint ||
        (circle->actual_type() != kTypeCircle && circle->actual_type() != kTypeArc))
        return nullptr;
    const s_circle round = circle->as_circle();
    const double cx = round.centre.x.AsDouble(), cy = round.centre.y.AsDouble(), r = round.radius.AsDouble();
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) return nullptr;
    // A point the solve could not place (on the circle and at the length from a point of it) has
    // no place to measure the length from: the length is the one its line asks.
    const bool placed = point->exists();
    const double px = placed ? point->as_point().x.AsDouble() : 0, py = placed ? point->as_point().y.AsDouble() : 0;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        auto* length = dynamic_cast<CFConstrainDistance*>(element);
        if (!length || element->IsDisabled() || element->GetLine() <= incidence->GetLine()) continue;
        CEString other;
        if (length->m_first == on->m_first) other = length->m_second;
        else if (length->m_second == on->m_first) other = length->m_first;
        else continue;
        SCGObject end = engine.LookupObject(other);
        if (!end || !end->exists() || end->type() != kTypePoint) continue;
        const double qx = end->as_point().x.AsDouble(), qy = end->as_point().y.AsDouble();
        // The other end is on the circle in the figure, or asked there by a line before the length.
        auto asked_on = [&](CFConstruction* candidate) {
            auto* also = dynamic_cast<CFConstrainIncident*>(candidate);
            return also && !candidate->IsDisabled() && also->m_contact.empty() && also->m_first == other &&
                   also->m_second == on->m_second && candidate->GetLine() < element->GetLine();
        };
        bool on_circle = std::fabs(std::hypot(qx - cx, qy - cy) - r) <= tolerance;
        CFConstructionList::Walk others(m_constructions);
        for (CFConstruction* candidate = nullptr; !on_circle && (candidate = others.next());)
            on_circle = asked_on(candidate);
        if (!on_circle) continue;
        double span = std::hypot(px - qx, py - qy);
        if (!placed) {
            const CEString name = ConstraintObjectName(element);
            SCGObject asked = name.empty() ? SCGObject() : engine.LookupObject(name);
            auto* quantity = asked ? dynamic_cast<QuantitativeSymEdge*>(asked.get()) : nullptr;
            span = quantity ? std::fabs(quantity->SymbolicQuantity().RealValue().AsDouble()) : std::nan("");
        }
        if (span > 2.0 * r + tolerance) return element;
    }
    return nullptr;
}

namespace {

// The quantity of a constraint's line whose value measures the figure (a length given as twice
// another); null for any other line.
QuantitativeSymEdge* ReadingQuantity(GeometryEngine& engine, CFConstruction* element) {
    if (!element || !element->isConstraint() || element->IsDisabled()) return nullptr;
    const CEString name = ConstraintObjectName(element);
    SCGObject object = name.empty() ? SCGObject() : engine.LookupObject(name);
    auto* quantity = object ? dynamic_cast<QuantitativeSymEdge*>(object.get()) : nullptr;
    if (!quantity) return nullptr;
    SymScalarList values;
    values.add(quantity->SymbolicQuantity());
    return HoldMeasurements({&values}) ? quantity : nullptr;
}

// Whether a line's value stands where its figure folds flat: a length between two points or a
// radius of naught, an angle at three points of naught or of a half turn.
bool ValueAtFold(GeometryEngine& engine, CFConstruction* element, QuantitativeSymEdge* quantity, double length) {
    const double value = quantity->SymbolicQuantity().RealValue().AsDouble();
    auto point = [&engine](CEString const& name) {
        SCGObject object = engine.LookupObject(name);
        return object && object->type() == kTypePoint;
    };
    if (auto* distance = dynamic_cast<CFConstrainDistance*>(element))
        return point(distance->m_first) && point(distance->m_second) && std::fabs(value) <= length;
    if (dynamic_cast<CFConstrainRadius*>(element)) return std::fabs(value) <= length;
    if (dynamic_cast<CFConstrainAngle*>(element))
        return std::fabs(value) <= 1e-9 || std::fabs(value - M_PI) <= 1e-9 || std::fabs(value + M_PI) <= 1e-9;
    return false;
}

// The places of the figure's named points, for a part of it to start again from.
std::map<CEString, s_point> NamedPointPlaces(GeometryEngine& engine) {
    std::map<CEString, s_point> places;
    gob_list_iterator walk(engine.ConstraintEngine().members());
    while (gobject* g = walk.next())
        if (g->type() == kTypePoint && g->exists() && !g->get_name().AsString().empty())
            places.emplace(g->get_name().AsString(), g->as_point());
    return places;
}

// The value each line that reads the figure holds, which a figure kept and given back does not
// carry. Kept by the line: a search of the placements in between makes the figure's objects anew.
using HeldReading = std::pair<CFConstruction*, SCReal>;

std::vector<HeldReading> HeldReadings(GeometryEngine& engine, CFConstructionList& model) {
    std::vector<HeldReading> values;
    for (CFConstructionList::Walk walk(model); CFConstruction* element = walk.next();)
        if (QuantitativeSymEdge* quantity = ReadingQuantity(engine, element))
            values.emplace_back(element, quantity->SymbolicQuantity().RealValue());
    return values;
}

void GiveBack(GeometryEngine& engine, std::vector<HeldReading> const& values) {
    for (auto const& [element, value] : values)
        if (QuantitativeSymEdge* quantity = ReadingQuantity(engine, element)) quantity->SetQuantityRealValue(value);
}

// Puts the free points the lines reach through the figure they name, where no line of away
// reaches them too, back at their places, and measures there the values of the model's lines
// that read the points moved: false where none moves.
bool StartPartAt(GeometryEngine& engine, CFConstructionList& model, std::map<CEString, s_point> const& places,
                 std::vector<CFConstruction*> const& lines, std::vector<CFConstruction*> const& away) {
    constraint_engine& graph = engine.ConstraintEngine();
    // What the lines name, and what the elements of their lines make (the corners of a triangle).
    auto reach = [&](std::vector<CFConstruction*> const& from) {
        std::vector<gobject*> named;
        auto add = [&](CEString const& name) {
            if (SCGObject object = name.empty() ? SCGObject() : engine.LookupObject(name))
                named.push_back(object.get());
        };
        for (CFConstruction* element : from) {
            for (const CEString& name : element->ReferencedObjects()) add(name);
            for (CFConstructionList::Walk walk(model); CFConstruction* same = walk.next();)
                if (same->GetLine() == element->GetLine()) add(same->NameField());
        }
        return graph.free_points_linked(named);
    };
    const std::vector<gpoint*> others = reach(away);
    std::vector<gpoint*> moved;
    for (gpoint* point : reach(lines)) {
        if (std::find(others.begin(), others.end(), point) != others.end()) continue;
        const auto place = places.find(point->get_name().AsString());
        if (place == places.end()) continue;
        point->value().set_center(place->second);
        point->previous_value() = point->value();
        moved.push_back(point);
    }
    if (moved.empty()) return false;
    for (CFConstructionList::Walk walk(model); CFConstruction* element = walk.next();) {
        QuantitativeSymEdge* quantity = ReadingQuantity(engine, element);
        if (!quantity) continue;
        const std::vector<gpoint*> read = reach({element});
        if (std::none_of(read.begin(), read.end(),
                         [&](gpoint* p) { return std::find(moved.begin(), moved.end(), p) != moved.end(); }))
            continue;
        SymScalar& value = quantity->SymbolicQuantity();
        if (RemeasureGeometry(value) && value.RealValue().IsFinite()) quantity->SetQuantityRealValue(value.RealValue());
    }
    return true;
}

} // namespace

bool CFModel::PlaceUnfittedWhere(GeometryEngineNameBasedInterface& nbi, std::function<bool()> const& holds) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    const Placement before = PlacementNow(nbi);
    if (!engine || before.entries.empty()) return false;
    // What the search rewrites besides the placement, and makes anew with the figure's objects:
    // the places its solve left each object at, the values the reading lines measured, the
    // model's sketch and the starts of its meetings. Solved again from the placement, the figure
    // would stand where the values the search measured put it, or where no two rounds of values
    // that read each other back agree.
    const SolvedPlaces solved = SolvedPlacesOf(nbi);
    const std::vector<HeldReading> values = HeldReadings(*engine, m_constructions);
    const std::vector<double> sketch = SketchPlacement();
    const std::vector<s_point> meetings = MeetingStarts();
    if (PlaceUnfitted(nbi) == 0 && holds()) return true;
    TakePlacement(nbi, before);
    GiveBack(*engine, values);
    TakeSolvedPlaces(nbi, solved);
    TakeSketchPlacement(sketch);
    TakeMeetingStarts(meetings);
    return false;
}

namespace {

// The part of the figure each line's element belongs to, by the free points it is joined to
// through the figure it names: lines that share no free point, directly or through others, are
// of different parts, each numbered by its first line. All of part 0 where a line reaches no
// free point.
std::vector<std::size_t> ReadingParts(GeometryEngine& engine, std::vector<CFModel::FigureFinding> const& lines) {
    constraint_engine& graph = engine.ConstraintEngine();
    std::vector<std::vector<gpoint*>> reached;
    for (CFModel::FigureFinding const& finding : lines) {
        std::vector<gobject*> named;
        for (const CEString& name : finding.element->ReferencedObjects())
            if (SCGObject object = name.empty() ? SCGObject() : engine.LookupObject(name))
                named.push_back(object.get());
        reached.push_back(graph.free_points_linked(named));
        if (reached.back().empty()) return std::vector<std::size_t>(lines.size(), 0);
        std::sort(reached.back().begin(), reached.back().end());
    }
    std::vector<std::size_t> part(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        part[i] = i;
        for (std::size_t j = 0; j < i; ++j) {
            std::vector<gpoint*> shared;
            std::set_intersection(reached[i].begin(), reached[i].end(), reached[j].begin(), reached[j].end(),
                                  std::back_inserter(shared));
            if (shared.empty() || part[i] == part[j]) continue;
            const std::size_t from = std::max(part[i], part[j]), into = std::min(part[i], part[j]);
            for (std::size_t& p : part)
                if (p == from) p = into;
        }
    }
    return part;
}

} // namespace

void CFModel::TryReadingPartsBack(GeometryEngineNameBasedInterface& nbi, std::vector<FigureFinding>& reading,
                                  std::map<CEString, s_point> const& unsearched) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    constraint_engine& graph = engine->ConstraintEngine();
    const std::vector<std::size_t> part = ReadingParts(*engine, reading);
    if (std::all_of(part.begin(), part.end(), [](std::size_t p) { return p == 0; })) return;
    // Lines of parts of the figure that share no free point were left out together: a part
    // beside values that have no figure may have one of its own. Each part is put back on the
    // figure made without them, its values measured there anew, and kept where the figure then
    // meets every line it met and the part's own.
    std::vector<char> kept(reading.size(), 0);
    for (std::size_t first = 0; first < reading.size(); ++first) {
        if (part[first] != first) continue;
        const std::vector<FigureFinding> before = AuditFigure(nbi);
        const figure_state placed(graph);
        KeptFigure unmoved;
        nbi.KeepFigure(unmoved);
        const std::vector<HeldReading> values = HeldReadings(*engine, m_constructions);
        const Placement start = PlacementNow(nbi);
        std::vector<CFConstruction*> lines;
        for (std::size_t i = 0; i < reading.size(); ++i)
            if (part[i] == first) lines.push_back(reading[i].element);
        bool added = true;
        for (CFConstruction* element : lines) {
            element->SetDisabled(false);
            added = element->AddToModel(nbi) && added;
        }
        // Whether the figure meets the part's lines and misses none it met before.
        auto meets = [&]() {
            for (FigureFinding const& finding : AuditFigure(nbi))
                if (std::find(lines.begin(), lines.end(), finding.element) != lines.end() ||
                    std::none_of(before.begin(), before.end(),
                                 [&](FigureFinding const& b) { return b.line == finding.line; }))
                    return false;
            return true;
        };
        bool met = added && engine->ResolveConstraints(false) == 0;
        // The figure made without the part may stand where its values find no figure of their
        // own (a triangle laid flat, its third corner far off): other solutions may unfold it.
        if (met && !meets()) MeetByOtherSolutions(nbi);
        // The search beside the values left out may have laid the part flat where its values
        // read the fold: the part starts again where it stood before that search.
        if (met && !meets()) {
            KeptFigure folded;
            nbi.KeepFigure(folded);
            std::vector<CFConstruction*> others;
            for (std::size_t i = 0; i < reading.size(); ++i)
                if (part[i] != first) others.push_back(reading[i].element);
            if (!StartPartAt(*engine, m_constructions, unsearched, lines, others) ||
                engine->ResolveConstraints(false) != 0 || !meets())
                nbi.RestoreFigure(folded);
        }
        // Nor there: the placements are searched again with the part in, as the program without
        // the lines left out is placed, the parts kept before held with it.
        if (met && !meets() && !LayoutOutOfTime()) PlaceUnfittedWhere(nbi, meets);
        met = met && meets();
        if (met) {
            for (std::size_t i = 0; i < reading.size(); ++i)
                if (part[i] == first) kept[i] = 1;
            continue;
        }
        for (CFConstruction* element : lines) {
            DisableConstruction(element);
            const CEString name = ConstraintObjectName(element);
            if (!name.empty() && engine->LookupObject(name))
                nbi.RemoveObject(name, NullObjectNotificationCallBack, true);
        }
        // The figure goes back as it stood, with the values the figure's lines read there: a
        // part kept before is met where it was.
        nbi.RestoreFigure(unmoved);
        placed.restore();
        if (!start.entries.empty()) TakePlacement(nbi, start);
        GiveBack(*engine, values);
        engine->ResolveConstraints(false);
    }
    std::vector<FigureFinding> left;
    for (std::size_t i = 0; i < reading.size(); ++i)
        if (!kept[i]) left.push_back(reading[i]);
    reading = left;
    // A part put back and left out again is not always given back the figure it found, whose
    // solutions the search chose: where the figure now misses a line beyond those left out, the
    // placements are searched once more without them.
    auto only_left = [&]() {
        const std::vector<FigureFinding> now = AuditFigure(nbi);
        return std::all_of(now.begin(), now.end(), [&](FigureFinding const& f) {
            return f.element && std::any_of(left.begin(), left.end(),
                                            [&](FigureFinding const& l) { return l.element == f.element; });
        });
    };
    if (!only_left() && !LayoutOutOfTime()) PlaceUnfittedWhere(nbi, only_left);
}

std::vector<CEString> CFModel::PointsOnlyReachedBy(GeometryEngine& engine, std::vector<FigureFinding> const& left) {
    constraint_engine& graph = engine.ConstraintEngine();
    auto reach = [&](CFConstruction* element) {
        std::vector<gobject*> named;
        for (const CEString& name : element->ReferencedObjects())
            if (SCGObject object = name.empty() ? SCGObject() : engine.LookupObject(name))
                named.push_back(object.get());
        return graph.free_points_linked(named);
    };
    std::vector<gpoint*> points;
    for (FigureFinding const& finding : left)
        if (finding.element)
            for (gpoint* point : reach(finding.element))
                if (std::find(points.begin(), points.end(), point) == points.end()) points.push_back(point);
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        if (points.empty()) break;
        if (!element->isConstraint() || element->IsDisabled() ||
            std::any_of(left.begin(), left.end(), [&](FigureFinding const& f) { return f.element == element; }))
            continue;
        const std::vector<gpoint*> held = reach(element);
        std::erase_if(points, [&](gpoint* p) { return std::find(held.begin(), held.end(), p) != held.end(); });
    }
    std::vector<CEString> names;
    for (gpoint* point : points) names.push_back(point->get_name().AsString());
    return names;
}

void CFModel::PlaceAnew(GeometryEngineNameBasedInterface& nbi, std::vector<CEString> const& names,
                        std::map<CEString, s_point> const& places, std::set<std::int32_t> const& missed) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine || names.empty()) return;
    auto put = [&](CEString const& name, s_point const& at) {
        SCGObject object = engine->LookupObject(name);
        auto* point = dynamic_cast<gpoint*>(object.get());
        if (!point) return;
        point->value().set_center(at);
        point->previous_value() = point->value();
    };
    auto met = [&]() {
        for (FigureFinding const& finding : AuditFigure(nbi))
            if (!missed.count(finding.line)) return false;
        return true;
    };
    // Fresh places are drawn again where the figure misses a line there (the sides of a polygon
    // that cross), as the search draws other placements; then the placements are searched from
    // the last.
    bool placed = false;
    for (int pass = 0; pass < kPlacementPasses && !placed; ++pass) {
        for (CEString const& name : names) {
            const s_point g = m_point_generator.GeneratePoint();
            put(name, s_point(SCReal((g.x.AsDouble() - 0.5) * 2.0 * m_scale),
                              SCReal((g.y.AsDouble() - 0.5) * 2.0 * m_scale)));
        }
        placed = engine->ResolveConstraints(false) == 0 && met();
    }
    // The solves and the search after start from the model's sketch: it follows the points
    // placed anew.
    UpdateModel(nbi);
    if (!placed && !LayoutOutOfTime()) placed = PlaceUnfitted(nbi) == 0 && met();
    if (placed) {
        UpdateModel(nbi);
        return;
    }
    for (CEString const& name : names)
        if (const auto place = places.find(name); place != places.end()) put(name, place->second);
    engine->ResolveConstraints(false);
    UpdateModel(nbi);
}

void CFModel::SolveWithoutMissedReadings(GeometryEngineNameBasedInterface& nbi, std::vector<FigureFinding>& findings) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    std::vector<FigureFinding> reading;
    bool other = false;
    for (FigureFinding const& finding : findings) {
        if (ReadingQuantity(*engine, finding.element)) reading.push_back(finding);
        else other = true;
    }
    // Missed lines that all read the figure are said together, unless they fall into parts that
    // share no free point: one part may have no figure (values that read each other back) and
    // another a figure the rounds beside the first never reached.
    const std::vector<std::size_t> parts = ReadingParts(*engine, reading);
    // The findings once the readings are left out: the reading lines, and the lines the figure
    // then misses beside them, in line order.
    auto say_readings = [&] {
        std::vector<FigureFinding> found = reading;
        for (FigureFinding const& finding : AuditFigure(nbi))
            if (std::none_of(reading.begin(), reading.end(),
                             [&](FigureFinding const& r) { return r.line == finding.line; }))
                found.push_back(finding);
        std::stable_sort(found.begin(), found.end(),
                         [](FigureFinding const& a, FigureFinding const& b) { return a.line < b.line; });
        findings = found;
        m_readings_left_out.clear();
        for (FigureFinding const& finding : reading) {
            std::size_t nth = 0;
            for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
                if (element == finding.element) {
                    m_readings_left_out.push_back({element->GetLine(), nth});
                    break;
                }
                if (element->GetLine() == finding.element->GetLine()) ++nth;
            }
        }
        std::stable_sort(m_readings_left_out.begin(), m_readings_left_out.end(),
                         [](ElementOfLine const& a, ElementOfLine const& b) { return a.line < b.line; });
    };
    // Values that read each other back (a length twice another that is twice the first) run
    // the points only they place far off, round after round: left out, those points are placed
    // anew, as the program without them would place them.
    if (!other && std::all_of(parts.begin(), parts.end(), [](std::size_t p) { return p == 0; })) {
        const std::vector<CEString> alone = PointsOnlyReachedBy(*engine, reading);
        if (alone.empty()) return;
        const std::map<CEString, s_point> places = NamedPointPlaces(*engine);
        std::set<std::int32_t> missed;
        for (FigureFinding const& finding : findings) missed.insert(finding.line);
        for (FigureFinding const& finding : reading) {
            DisableConstruction(finding.element);
            const CEString name = ConstraintObjectName(finding.element);
            if (!name.empty() && engine->LookupObject(name))
                nbi.RemoveObject(name, NullObjectNotificationCallBack, true);
        }
        PlaceAnew(nbi, alone, places, missed);
        say_readings();
        return;
    }
    // Values that read each other back (a length twice another that is twice the first) may
    // have no figure but one folded flat, or none at all: the rounds that measure them anew leave
    // the figure where the lines beside them fail too, the reading lines missed or met only at
    // the fold. Those lines are not the ones that cannot be met where the figure without the
    // readings meets them.
    const double length = ViewOf(*engine, m_constructions).scale.length();
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        QuantitativeSymEdge* quantity = ReadingQuantity(*engine, element);
        if (quantity && ValueAtFold(*engine, element, quantity, length) &&
            std::none_of(reading.begin(), reading.end(), [&](FigureFinding const& r) { return r.element == element; }))
            reading.push_back({element->GetLine(), element, nullptr});
    }
    if (reading.empty()) return;
    const std::vector<CEString> alone = PointsOnlyReachedBy(*engine, reading);
    const std::map<CEString, s_point> places = NamedPointPlaces(*engine);
    std::set<std::int32_t> missed;
    for (FigureFinding const& finding : findings) missed.insert(finding.line);
    for (FigureFinding const& finding : reading) missed.insert(finding.line);
    for (FigureFinding const& finding : reading) {
        DisableConstruction(finding.element);
        const CEString name = ConstraintObjectName(finding.element);
        if (!name.empty() && engine->LookupObject(name)) nbi.RemoveObject(name, NullObjectNotificationCallBack, true);
    }
    PlaceAnew(nbi, alone, places, missed);
    // Where the figure stands before the layout search beside the values left out.
    std::map<CEString, s_point> unsearched;
    if (engine->ResolveConstraints(false) == 0 && !AuditFigure(nbi).empty()) {
        unsearched = NamedPointPlaces(*engine);
        const std::vector<FigureFinding> before = AuditFigure(nbi);
        // The layout is searched as the program without those lines is placed: from other
        // placements too, where the first misses a line.
        PlaceUnfitted(nbi);
        // The search solves its layout with the values the other lines read as they stood on the
        // figure before it: one that reads a part the search moved is measured anew and met there.
        auto reading_missed = [&]() {
            const std::vector<FigureFinding> after = AuditFigure(nbi);
            return std::any_of(after.begin(), after.end(), [&](FigureFinding const& f) {
                return f.element && !f.element->IsDisabled() && ReadingQuantity(*engine, f.element);
            });
        };
        if (reading_missed()) engine->ResolveConstraints(false);
        // The searches made beside the values left out may have left a part that reads its own
        // figure where the rounds find none (a triangle laid flat): other solutions unfold it.
        if (reading_missed()) MeetByOtherSolutions(nbi);
        // A part of the figure that met its lines before the search and misses one now, where it
        // shares no free point with a line missed there, starts again where it stood.
        const std::vector<FigureFinding> after = AuditFigure(nbi);
        std::vector<CFConstruction*> lines, away;
        for (FigureFinding const& f : before)
            if (f.element) away.push_back(f.element);
        for (FigureFinding const& f : after)
            if (f.element && !f.element->IsDisabled() &&
                std::none_of(before.begin(), before.end(), [&](FigureFinding const& b) { return b.line == f.line; }))
                lines.push_back(f.element);
        if (!lines.empty()) {
            KeptFigure searched;
            nbi.KeepFigure(searched);
            const std::vector<HeldReading> values = HeldReadings(*engine, m_constructions);
            // Kept where the figure then misses fewer lines, and none it met.
            auto fewer = [&]() {
                const std::vector<FigureFinding> now = AuditFigure(nbi);
                return now.size() < after.size() && std::all_of(now.begin(), now.end(), [&](FigureFinding const& f) {
                           return std::any_of(after.begin(), after.end(),
                                              [&](FigureFinding const& a) { return a.line == f.line; });
                       });
            };
            if (!StartPartAt(*engine, m_constructions, unsearched, lines, away) ||
                engine->ResolveConstraints(false) != 0 || !fewer()) {
                nbi.RestoreFigure(searched);
                GiveBack(*engine, values);
            }
        }
    }
    TryReadingPartsBack(nbi, reading, unsearched);
    say_readings();
}

void CFModel::LeaveOutReadings(std::vector<ElementOfLine> const& lines) {
    for (ElementOfLine const& left : lines) {
        std::size_t nth = 0;
        for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
            if (element->GetLine() != left.line) continue;
            if (nth++ != left.nth) continue;
            DisableConstruction(element);
            m_readings_said.push_back(element);
            break;
        }
    }
}

void CFModel::CheckSolvedConstraints(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    // A line whose figure takes another solution of a construction than it asks (an angle's
    // supplement, the other meeting of two curves, the other side of a line) is first solved
    // again on the solutions that meet every line.
    MeetByOtherSolutions(nbi);
    ReportUnmadeConstructions(nbi);
    // The repairs are done: from here the figure is only read (or solved again and put back as
    // it stood, to follow a traced curve's object). A line already said against
    // (refused, dropped, not made, or a value read only once every line was in that does not
    // parse) is not said again.
    std::set<std::int32_t> said;
    for (auto const& entry : m_errors)
        if (entry->error->typeCode == kConstraintError || entry->error->typeCode == kPlacementError ||
            entry->error->typeCode == kParseError)
            said.insert(entry->line);
    // A search the budget cut short never finished meeting the lines: one its figure misses is
    // said as cut, in the budget's report, not as a contradiction of the program.
    const bool cut = m_layout_budget.CountedRanOut() || m_layout_budget.ClockRanOut();
    m_lines_left_unmet.clear();
    std::vector<FigureFinding> findings = AuditFigure(nbi);
    if (!cut) {
        SolveWithoutMissedReadings(nbi, findings);
        AddCurvesWithoutClosedForm(nbi, findings, said);
        AddLinesOnCurvesSaid(findings, said);
    }
    // The lines left out before the figure was made have no figure: they are said in their
    // place among the rest.
    for (CFConstruction* element : m_readings_said)
        if (std::none_of(findings.begin(), findings.end(),
                         [&](FigureFinding const& f) { return f.element == element; }))
            findings.push_back({element->GetLine(), element, nullptr});
    if (!m_readings_said.empty())
        std::stable_sort(findings.begin(), findings.end(),
                         [](FigureFinding const& a, FigureFinding const& b) { return a.line < b.line; });
    for (std::size_t n = 0; n < findings.size(); ++n) {
        const FigureFinding finding = findings[n];
        if (!said.insert(finding.line).second) continue;
        if (CFConstruction* element = finding.element) {
            // A line left out before the figure was made has no figure for more time to meet: it
            // is said as on a run the budget did not cut.
            const bool left_out =
                std::find(m_readings_said.begin(), m_readings_said.end(), element) != m_readings_said.end();
            const bool cut_line = cut && !left_out;
            // A point on a circle asked a length from another of its points beyond the diameter:
            // the length is the line that cannot be met.
            const double tolerance = ViewOf(*engine, m_constructions).scale.length();
            // Any point the line puts on its circle may be the one (a circle through three points,
            // one of them asked too far from another), whichever of them the audit found off it.
            CFConstruction* beyond = nullptr;
            if (!cut_line) {
                beyond = LengthBeyondCircle(*engine, element, tolerance);
                CFConstructionList::Walk same(m_constructions);
                for (CFConstruction* other = nullptr; !beyond && (other = same.next());)
                    if (other != element && !other->IsDisabled() && other->GetLine() == element->GetLine())
                        beyond = LengthBeyondCircle(*engine, other, tolerance);
            }
            if (beyond) {
                // The length is left out and the figure solved without it; the incidence is
                // said too where that figure still misses it.
                CFConstruction* incidence = element;
                said.insert(beyond->GetLine());
                element = beyond;
                DisableConstruction(beyond);
                const CEString length_name = ConstraintObjectName(beyond);
                if (!length_name.empty() && engine->LookupObject(length_name))
                    nbi.RemoveObject(length_name, NullObjectNotificationCallBack, true);
                if (engine->ResolveConstraints(false) == 0 &&
                    AuditLine(*incidence, ViewOf(*engine, m_constructions)) == AuditVerdict::missed)
                    EstablishInitialFeasibility(nbi, true, false, nullptr);
                // The lines after are judged on the figure made without the length, the
                // incidence again among them.
                findings.resize(n + 1);
                for (FigureFinding const& found : AuditFigure(nbi)) findings.push_back(found);
                said.erase(incidence->GetLine());
            }
            // The figure does not meet the line: no closed form takes its value.
            if (SCGObject constraint = engine->LookupObject(element->Name()))
                if (constraint->is_edge()) engine->SymbolicModel().DisregardConstraint(constraint);
            if (cut_line) {
                m_lines_left_unmet.emplace_back(element->GetLine(), element->GetCommand());
                continue;
            }
            CEString label = element->Label();
            if (label.empty()) label = element->GetCommand();
            if (!SaySharedQuantityLimit(nbi, element))
                m_errors.push_back(std::make_unique<CFErrorWithContext>(
                    std::make_unique<ConstraintError>(element->EquivalentEquation(), label), element->GetLine(),
                    element->GetCommand()));
            m_errors.back()->cause = static_cast<std::int32_t>(LineFailure::missed);
        } else {
            // Such a line never reaches the equations, so nothing contradicts it there: the
            // search failed to find the figure.
            CFLocationConstraint* location = finding.location;
            if (cut) {
                m_lines_left_unmet.emplace_back(location->GetLine(), location->GetCommand());
                continue;
            }
            m_errors.push_back(std::make_unique<CFErrorWithContext>(
                std::make_unique<PlacementError>(location->GetCommand()), location->GetLine(), location->GetCommand()));
            m_errors.back()->cause = static_cast<std::int32_t>(LineFailure::misplaced);
        }
    }
}
