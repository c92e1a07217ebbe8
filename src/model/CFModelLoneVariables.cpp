// A free variable that one line reads whole and nothing else names: `distance A B d` with A and B
// fixed, `radius c r` of a circle through three given points, an angle of three given points, `coordinates P 1 y` with
// P on a circle. The line then says only what the variable is, so where the rest of the figure fixes the quantity
// already the variable is the figure's value, not a second demand on it.
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "algebra/RValueKinds.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/conengn.h"
#include "geometry/coregeom.h"
#include "geometry/gcurve.h"
#include "geometry/geometry_type.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionMeasurement.h"
#include "model/CFModel.h"
#include "model/FigureAudit.h"

namespace {

constexpr int kVariableNameFormat = 15;

} // namespace

std::vector<CFModel::LoneVariableLine> CFModel::FindLoneVariableLines(GeometryEngineNameBasedInterface& nbi,
                                                                      std::vector<CFConstruction*> const& refused) {
    std::vector<LoneVariableLine> found;
    // The free variable a value reads whole, empty for any other value.
    auto free_variable = [&](CEString const& value) {
        SymScalar read;
        if (value.empty() || !std::iswalpha(static_cast<wint_t>(value.c_str()[0])) || !nbi.ParseScalar(value, read) ||
            !read.GetRValue() || read.type() != rv_variable)
            return CEString();
        const CEString name = read.AsString(kVariableNameFormat);
        double given = 0.0;
        return GivenValueNamed(name, given) ? CEString() : name;
    };
    std::vector<LoneVariableLine> candidates;
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* element = all.next();) {
        // A named line is one a motor or a simulation may drive: it stays as written.
        // A refused line was disabled where it was refused.
        const bool was_refused = std::find(refused.begin(), refused.end(), element) != refused.end();
        if ((element->IsDisabled() && !was_refused) || !element->ProgramName().empty() || SharedDistanceOf(element))
            continue;
        LoneVariableLine lone;
        lone.line = element;
        if (auto* distance = dynamic_cast<CFConstrainDistance*>(element)) {
            lone.variable = free_variable(distance->m_value);
            lone.reading =
                CEString(L"distance(") + distance->m_first + CEString(L",") + distance->m_second + CEString(L")");
        } else if (auto* radius = dynamic_cast<CFConstrainRadius*>(element)) {
            lone.variable = free_variable(radius->m_value);
            lone.reading = CEString(L"radius(") + radius->m_circle + CEString(L")");
        } else if (auto* angle = dynamic_cast<CFConstrainAngle*>(element)) {
            lone.variable = free_variable(angle->m_value);
        } else if (auto* lines = dynamic_cast<CFConstrainAngleBetweenLines*>(element)) {
            // The angle the measure reads, or its supplement where the quadrant turns one line
            // round.
            lone.variable = free_variable(lines->m_value);
            const CEString plain =
                CEString(L"angle(") + lines->m_first + CEString(L",") + lines->m_second + CEString(L")");
            const bool supplement = lines->m_requested_quadrant == 1 || lines->m_requested_quadrant == 2;
            lone.reading = supplement ? CEString(m_degrees ? L"180-" : L"pi-") + plain : plain;
        } else if (auto* slope = dynamic_cast<CFConstrainSlope*>(element)) {
            lone.variable = free_variable(slope->m_value);
            lone.reading = CEString(L"slope(") + slope->m_line + CEString(L")");
        } else if (auto* direction = dynamic_cast<CFConstrainDirection*>(element)) {
            // The sense the measure reads the line's direction in, so that a measure of the
            // variable and of the direction agree.
            lone.variable = free_variable(direction->m_value);
            lone.reading = CEString(L"direction(") + direction->m_line + CEString(L")");
        } else if (auto* parametric = dynamic_cast<CFConstrainParametric*>(element)) {
            // The place of a point along its object: the point then only stands on the object.
            lone.variable = free_variable(parametric->m_value);
        } else if (auto* at = dynamic_cast<CFConstrainCoordinates*>(element)) {
            const CEString x = free_variable(at->m_x), y = free_variable(at->m_y);
            double number = 0.0;
            if (!x.empty() && !y.empty() && x != y) {
                lone.variable = x;
                lone.other_variable = y;
                lone.coordinate = 2;
            } else if (!x.empty() && isGivenNumber(at->m_y, number)) {
                lone.variable = x;
                lone.coordinate = 0;
            } else if (!y.empty() && isGivenNumber(at->m_x, number)) {
                lone.variable = y;
                lone.coordinate = 1;
            }
        }
        if (!lone.variable.empty()) candidates.push_back(lone);
    }
    if (candidates.empty()) return found;
    // Lone: no other line of the program names the variable (a measure reads it from the figure).
    auto named_elsewhere = [&](CEString const& variable, CFConstruction const* line) {
        const std::wstring word(variable.c_str());
        for (CFConstructionList::Walk all(m_constructions); CFConstruction* e = all.next();) {
            if (e->GetLine() == line->GetLine() || dynamic_cast<CFConstructMeasurement*>(e)) continue;
            if (NamesWord(e->GetCommand(), word)) return true;
        }
        return false;
    };
    std::set<std::wstring> seen;
    for (LoneVariableLine const& lone : candidates) {
        if (named_elsewhere(lone.variable, lone.line) ||
            (!lone.other_variable.empty() && named_elsewhere(lone.other_variable, lone.line)))
            continue;
        if (!seen.insert(std::wstring(lone.variable.c_str())).second) continue;
        found.push_back(lone);
    }
    return found;
}

CFModel::LoneVariableLine const* CFModel::LoneLineOf(CFConstruction const* element) const {
    for (LoneVariableLine const& lone : m_lone_lines)
        if (lone.line == element) return &lone;
    return nullptr;
}

bool CFModel::InsertLoneLine(GeometryEngineNameBasedInterface& nbi, LoneVariableLine const& lone) {
    lone.line->SetConstraintName(CEString());
    if (auto* parametric = dynamic_cast<CFConstrainParametric*>(lone.line)) {
        // The point on its object, where the other lines put it along the object.
        GeometryEngine* engine = nbi.GetGeometryEngine();
        bool on = false;
        const CEString incidence = nbi.AddIncidence(parametric->m_point, parametric->m_object, on);
        if (on && !incidence.empty() && !(engine && engine->IsOverConstrained())) {
            // On a segment the share of the way runs from 0 to 1: the point stays between the ends.
            CEString first, second;
            if (CFIsValidSegmentNameFormat(parametric->m_object, first, second))
                nbi.SetIncidenceBetweenEnds(incidence, 0.5);
            lone.line->SetConstraintName(incidence);
            return true;
        }
        if (!incidence.empty()) nbi.RemoveObject(incidence, NullObjectNotificationCallBack, true);
        return false;
    }
    auto* at = dynamic_cast<CFConstrainCoordinates*>(lone.line);
    if (!at || lone.coordinate > 1) return true;
    // The coordinate given as a number: the point on the line x = a (or y = b).
    double number = 0.0;
    if (!isGivenNumber(lone.coordinate == 0 ? at->m_y : at->m_x, number)) return false;
    const bool vertical = lone.coordinate == 1;
    const CEString line = nbi.AddLine(vertical ? 1.0 : 0.0, vertical ? 0.0 : 1.0, -number);
    if (line.empty()) return false;
    bool fixed = false;
    const CEString& given = vertical ? at->m_x : at->m_y;
    nbi.AddObjectEquation(line, CEString(vertical ? L"X-(" : L"Y-(") + given + CEString(L")=0"), fixed);
    if (!fixed) return false;
    // A point the other lines build from parts that are free still, which the plan cannot put on
    // the line: the figure may give up a freedom of those parts to meet it, as it meets an
    // incidence it holds.
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (engine) engine->ConstraintEngine().forget_last_refused();
    if (engine && !nbi.OkToAddIncidenceOrTangency(at->m_point, line)) {
        if (SCGObject held = engine->ConstraintEngine().hold_last_refused()) {
            m_held_constraints.emplace_back(lone.line, held);
            lone.line->SetConstraintName(line);
            return true;
        }
    } else {
        bool on = false;
        const CEString incidence = nbi.AddIncidence(at->m_point, line, on);
        if (on && !(engine && engine->IsOverConstrained())) {
            lone.line->SetConstraintName(line);
            return true;
        }
        if (on && !incidence.empty()) nbi.RemoveObject(incidence, NullObjectNotificationCallBack, true);
    }
    // A point the other lines place whole: the coordinate is only judged on the figure.
    nbi.RemoveObject(line, NullObjectNotificationCallBack, true);
    return true;
}

void CFModel::TryLoneVariableLines(GeometryEngineNameBasedInterface& nbi,
                                   std::vector<std::pair<CFConstruction*, SCGObject>> const& held_before,
                                   std::vector<CFConstruction*>& refused, std::function<void()> const& start_again) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine || !m_lone_lines.empty() || m_structure_checked) return;
    // Refused lines, lines the engine took that leave it over-constrained (one is then taken out
    // as redundant), or relations it holds to meet numerically, which a variable of the program
    // cannot move.
    const bool over = engine->IsOverConstrained();
    const std::size_t held = m_held_constraints.size();
    std::vector<LoneVariableLine> lone = FindLoneVariableLines(nbi, refused);
    if (lone.empty()) return;
    // Or lines the figure as planned does not meet: the plan leaves the variable's quantity to a
    // solve that cannot move a program's variable.
    const bool met = EveryLineMet(nbi);
    // Or points on segments that the figure as planned puts beyond an end: the variable's drawn
    // value chose where they stand, and nothing later moves it.
    const std::size_t off = PointsOffTheirSegments(nbi);
    // Or a direction that turns a side ending at such a point: its drawn value, which the fit
    // may move too, decides where the point meets its segment.
    const bool turns = std::any_of(lone.begin(), lone.end(), [&](auto const& l) { return TurnsSegmentPoint(l); });
    if (refused.empty() && !over && held == 0 && met && off == 0 && !turns) return;
    const std::vector<CFConstruction*> before = refused;
    start_again();
    m_lone_lines = lone;
    std::vector<CFConstruction*> again = InsertElements(nbi, held_before);
    const bool within = RefusesOnlyLinesOf(again, before);
    const bool over_again = engine->IsOverConstrained();
    // A coordinate held on its line is the line's own demand, not one the first insertion took.
    const auto held_again =
        static_cast<std::size_t>(std::count_if(m_held_constraints.begin(), m_held_constraints.end(),
                                               [&](auto const& entry) { return LoneLineOf(entry.first) == nullptr; }));
    const bool no_worse = within && (over || !over_again) && held_again <= held;
    bool better = again.size() < before.size() || (over && !over_again) || held_again < held;
    if (!better && again.size() == before.size() && (!met || off > 0 || turns)) {
        const bool met_again = EveryLineMet(nbi);
        const std::size_t off_again = PointsOffTheirSegments(nbi);
        better = (!met && met_again) || ((met_again || !met) && (off_again < off || (turns && off_again == 0)));
    }
    if (no_worse && better) {
        refused = again;
        return;
    }
    start_again();
    m_lone_lines.clear();
    refused = InsertElements(nbi, held_before);
}

bool CFModel::RefusesOnlyLinesOf(std::vector<CFConstruction*> const& again,
                                 std::vector<CFConstruction*> const& before) {
    return std::all_of(again.begin(), again.end(),
                       [&](CFConstruction* e) { return std::find(before.begin(), before.end(), e) != before.end(); });
}

std::size_t CFModel::PointsOffTheirSegments(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return 0;
    const FigureView view = ViewOf(*engine, m_constructions);
    std::size_t off = 0;
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* element = all.next();)
        if (!element->IsDisabled() && element->FigureRelation() == AuditKind::point_on_segment &&
            AuditLine(*element, view) == AuditVerdict::missed)
            ++off;
    return off;
}

bool CFModel::TurnsSegmentPoint(LoneVariableLine const& lone) {
    const CEString* line = nullptr;
    if (auto* slope = dynamic_cast<CFConstrainSlope*>(lone.line)) line = &slope->m_line;
    else if (auto* direction = dynamic_cast<CFConstrainDirection*>(lone.line)) line = &direction->m_line;
    if (!line) return false;
    std::set<std::wstring> sliding;
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* element = all.next();)
        if (!element->IsDisabled() && element->FigureRelation() == AuditKind::point_on_segment)
            sliding.insert(std::wstring(element->NameField().c_str()));
    if (sliding.empty()) return false;
    for (CFConstructionList::Walk all(m_constructions); CFConstruction* element = all.next();) {
        if (element == lone.line || element->IsDisabled() || !element->isConstraint()) continue;
        const std::vector<CEString> named = element->ReferencedObjects();
        if (std::find(named.begin(), named.end(), *line) == named.end()) continue;
        for (CEString const& other : named) {
            CEString first, second;
            if (other != *line && CFIsValidSegmentNameFormat(other, first, second) &&
                (sliding.count(std::wstring(first.c_str())) || sliding.count(std::wstring(second.c_str()))))
                return true;
        }
    }
    return false;
}

std::vector<CEString> CFModel::LoneVariableNames() const {
    std::vector<CEString> names;
    for (LoneVariableLine const& lone : m_lone_lines) {
        if (lone.line->IsDisabled()) continue;
        for (CEString const& name : {lone.variable, lone.other_variable})
            if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

void CFModel::MeasureLoneVariables(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    for (LoneVariableLine const& lone : m_lone_lines) {
        if (lone.line->IsDisabled()) continue;
        double measured[2] = {std::nan(""), std::nan("")};
        if (auto* radius = dynamic_cast<CFConstrainRadius*>(lone.line)) {
            const SCGObject circle = engine->LookupObject(radius->m_circle);
            if (circle && circle->exists() && circle->type() == kTypeCircle)
                measured[0] = circle->as_circle().radius.AsDouble();
        } else if (!lone.reading.empty()) {
            SymScalar read;
            if (nbi.ParseScalar(lone.reading, read)) measured[0] = read.RealValue().AsDouble();
        } else if (auto* angle = dynamic_cast<CFConstrainAngle*>(lone.line)) {
            // The angle between the arms, or its supplement where the line's quadrant turns an
            // arm round, as the line asks it.
            const SCGObject p = engine->LookupObject(angle->m_first), o = engine->LookupObject(angle->m_vertex),
                            q = engine->LookupObject(angle->m_third);
            auto placed = [](SCGObject const& x) { return x && x->exists() && x->type() == kTypePoint; };
            if (placed(p) && placed(o) && placed(q)) {
                const s_vector u = p->as_point() - o->as_point(), v = q->as_point() - o->as_point();
                const double cross = (u.x * v.y - u.y * v.x).AsDouble(), dot = (u.x * v.x + u.y * v.y).AsDouble();
                if (std::hypot(cross, dot) > 0.0) {
                    const double pi = std::acos(-1.0), arms = std::atan2(std::fabs(cross), dot);
                    const double asked = angle->m_quadrant == 1 || angle->m_quadrant == 2 ? pi - arms : arms;
                    measured[0] = m_degrees ? asked * 180.0 / pi : asked;
                }
            }
        } else if (auto* parametric = dynamic_cast<CFConstrainParametric*>(lone.line)) {
            measured[0] = FigureParameter(*engine, *parametric);
        } else if (auto* at = dynamic_cast<CFConstrainCoordinates*>(lone.line)) {
            const SCGObject point = engine->LookupObject(at->m_point);
            if (point && point->exists() && point->type() == kTypePoint) {
                const s_point p = point->as_point();
                measured[0] = lone.coordinate == 1 ? p.y.AsDouble() : p.x.AsDouble();
                measured[1] = p.y.AsDouble();
            }
        }
        if (!std::isfinite(measured[0])) continue;
        nbi.DeclareVariable(lone.variable);
        nbi.SetVariableValue(lone.variable, measured[0]);
        if (lone.coordinate == 2 && std::isfinite(measured[1])) {
            nbi.DeclareVariable(lone.other_variable);
            nbi.SetVariableValue(lone.other_variable, measured[1]);
        }
    }
}

double CFModel::FigureParameter(GeometryEngine& engine, CFConstrainParametric const& parametric) const {
    const SCGObject point = engine.LookupObject(parametric.m_point), object = engine.LookupObject(parametric.m_object);
    if (!point || !object || !point->exists() || !object->exists() || point->type() != kTypePoint) return std::nan("");
    const s_point p = point->as_point();
    CEString first, second;
    if (CFIsValidSegmentNameFormat(parametric.m_named, first, second) &&
        CanonicalSegmentName(parametric.m_named) == parametric.m_object) {
        // The share of the way from the first end point the line names to the second.
        const SCGObject a = engine.LookupObject(first), b = engine.LookupObject(second);
        if (!a || !b || !a->exists() || !b->exists()) return std::nan("");
        const s_vector along = b->as_point() - a->as_point(), from = p - a->as_point();
        const double length2 = (along * along).AsDouble();
        if (!(length2 > 0.0)) return std::nan("");
        const double t = (from * along).AsDouble() / length2;
        const s_vector off = from - SCReal(t) * along;
        return std::sqrt((off * off).AsDouble() / length2) <= 1e-7 ? t : std::nan("");
    }
    // The object's own parameter of the point, where the object has the point at it.
    SCReal t(0);
    numeric_result status{};
    object->project_point_on_curve(p, t, status);
    const s_point at = object->evaluate(t);
    const s_vector off = at - p;
    const double size = std::max({1.0, std::fabs(p.x.AsDouble()), std::fabs(p.y.AsDouble())});
    if (!std::isfinite(t.AsDouble()) || !(std::sqrt((off * off).AsDouble()) <= 1e-7 * size)) return std::nan("");
    double value = t.AsDouble();
    // On a circle, an ellipse or a hyperbola the parameter is an angle.
    auto* conic = object->type() == kTypeCentralConic ? dynamic_cast<gcentral_conic*>(object.get()) : nullptr;
    const bool angle = object->type() == kTypeCircle || (conic && int(conic->central_type()) < 2);
    if (angle && m_degrees) value *= 180.0 / std::acos(-1.0);
    return value;
}

AuditVerdict CFModel::AuditLoneLine(LoneVariableLine const& lone, FigureView const& view) {
    if (auto* parametric = dynamic_cast<CFConstrainParametric*>(lone.line)) {
        const double t = FigureParameter(view.engine, *parametric);
        CEString first, second;
        const bool segment = CFIsValidSegmentNameFormat(parametric->m_object, first, second);
        return std::isfinite(t) && (!segment || (t >= -1e-9 && t <= 1 + 1e-9)) ? AuditVerdict::met
                                                                               : AuditVerdict::missed;
    }
    auto* at = dynamic_cast<CFConstrainCoordinates*>(lone.line);
    if (!at || lone.coordinate > 1) return AuditVerdict::met;
    double number = 0.0;
    const SCGObject point = view.engine.LookupObject(at->m_point);
    if (!point || !point->exists() || point->type() != kTypePoint ||
        !isGivenNumber(lone.coordinate == 0 ? at->m_y : at->m_x, number))
        return AuditVerdict::missed;
    const s_point p = point->as_point();
    const double given = lone.coordinate == 0 ? p.y.AsDouble() : p.x.AsDouble();
    return std::isfinite(given) && std::fabs(given - number) <= view.scale.length() ? AuditVerdict::met
                                                                                    : AuditVerdict::missed;
}
