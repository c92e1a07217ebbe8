// The contact of a tangent written as a point on both the line and the conic. The line and the
// conic meet there twice over: solved as two meetings, the plan cannot order the point and the
// line, each needing the other, and the numeric hold finds no root or two. Read as the line
// touching the conic at the point, the engine's tangent steps construct it.

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <set>
#include <vector>

#include "geometry/geometry_type.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionDerived.h"
#include "model/CFConstructionTransform.h"
#include "model/CFModel.h"

namespace {

bool IsConicKind(geometry_type kind) { return kind == kCentralConicGeometryType || kind == kParabolaGeometryType; }

bool IsLineKind(geometry_type kind) {
    return kind == kLineGeometryType || kind == kSegmentGeometryType || kind == kVectorGeometryType;
}

// The point an incidence puts on the object, or empty when it puts none on it.
CEString PointOn(CFModel& model, CFConstrainIncident const& incident, const CEString& object) {
    if (incident.m_second == object && model.GeneratesType(incident.m_first) == kPointGeometryType)
        return incident.m_first;
    if (incident.m_first == object && model.GeneratesType(incident.m_second) == kPointGeometryType)
        return incident.m_second;
    return CEString();
}

} // namespace

void CFModel::MarkGivenMeetings() {
    // The points put on each free line, in the order of the program.
    std::map<CEString, std::vector<CEString>> on_line;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();)
        if (auto* incidence = dynamic_cast<CFConstrainIncident*>(element); incidence && incidence->m_free_line) {
            const bool point_first = GeneratesType(incidence->m_first) == kPointGeometryType;
            on_line[point_first ? incidence->m_second : incidence->m_first].push_back(
                point_first ? incidence->m_first : incidence->m_second);
        }
    // The radius each circle is given in numbers, by whichever line: the radius of a circle of
    // its own hidden point, or of one through a free point that nothing else places, or that
    // point's distance from the centre. A meeting with the circle is read at that radius.
    std::map<CEString, double> radii, radius_lines;
    std::map<std::pair<CEString, CEString>, std::pair<double, CFConstruction*>> distances;
    std::map<CEString, int> references;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        if (element->IsDisabled()) continue;
        for (const CEString& name : element->ReferencedObjects()) ++references[name];
        double r = 0.0;
        if (auto* radius = dynamic_cast<CFConstrainRadius*>(element);
            radius && isGivenNumber(radius->m_value, r) && r > 0.0)
            radius_lines.emplace(radius->m_circle, r);
        else if (auto* distance = dynamic_cast<CFConstrainDistance*>(element);
                 distance && isGivenNumber(distance->m_value, r) && r > 0.0) {
            distances.emplace(std::pair(distance->m_first, distance->m_second), std::pair(r, element));
            distances.emplace(std::pair(distance->m_second, distance->m_first), std::pair(r, element));
        }
    }
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        auto* circle = dynamic_cast<CFConstructCircle*>(element);
        if (!circle || element->IsDisabled()) continue;
        const auto radius = radius_lines.find(circle->NameField());
        if (circle->m_own_point) {
            if (radius != radius_lines.end()) radii.emplace(circle->NameField(), radius->second);
            continue;
        }
        auto* point = dynamic_cast<CFConstructPoint*>(ConstructionFor(circle->m_point));
        const auto distance = distances.find(std::pair(circle->m_centre, circle->m_point));
        if (!point || point->m_coordinates_fixed || point->m_sketched) continue;
        // The point's own line, the circle's and the distance's name it, and no other.
        auto counts = [&](CFConstruction* e) {
            const std::vector<CEString> names = e->ReferencedObjects();
            return static_cast<int>(std::count(names.begin(), names.end(), circle->m_point));
        };
        const auto named = references.find(circle->m_point);
        const int others = (named == references.end() ? 0 : named->second) - counts(point) - counts(circle);
        if (distance != distances.end() && others == counts(distance->second.second))
            radii.emplace(circle->NameField(), distance->second.first);
        else if (radius != radius_lines.end() && others == 0) radii.emplace(circle->NameField(), radius->second);
    }
    // The direction in radians each free line is given in numbers, by a slope or a direction on
    // whichever line: one point put on it places it.
    std::map<CEString, double> turns;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        if (element->IsDisabled()) continue;
        double number = 0.0;
        if (auto* direction = dynamic_cast<CFConstrainDirection*>(element);
            direction && IsFreeLine(direction->m_line) && isGivenNumber(direction->m_value, number))
            turns.emplace(direction->m_line, m_degrees ? number * std::numbers::pi / 180.0 : number);
        else if (auto* slope = dynamic_cast<CFConstrainSlope*>(element);
                 slope && IsFreeLine(slope->m_line) && isGivenNumber(slope->m_value, number))
            turns.emplace(slope->m_line, std::atan(number));
    }
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();)
        if (auto* incidence = dynamic_cast<CFConstrainIncident*>(element); incidence && incidence->m_free_line) {
            const bool point_first = GeneratesType(incidence->m_first) == kPointGeometryType;
            const auto turn = turns.find(point_first ? incidence->m_second : incidence->m_first);
            incidence->m_line_turn = turn != turns.end() ? turn->second : std::numeric_limits<double>::quiet_NaN();
        }
    // The points given so far, by numbers or a sketch: a place a later line gives is not yet
    // where the point stands when the meeting or the centre is made.
    std::set<CEString> given;
    auto unsized = [&](const CEString& curve) { return IsCircleOfGivenRadius(curve) && !radii.contains(curve); };
    auto all_given = [&](const std::vector<CEString>& points) {
        return std::all_of(points.begin(), points.end(), [&](const CEString& p) { return given.contains(p); });
    };
    auto placed_by_given = [&](const CEString& curve) {
        CEString a, b;
        if (GeneratesSegment(curve, a, b) || GeneratesCircle(curve, a, b)) return all_given({a, b});
        if (!IsFreeLine(curve)) return true;
        const auto points = on_line.find(curve);
        return points != on_line.end() && all_given(points->second);
    };
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        double x = 0.0, y = 0.0;
        if (auto* point = dynamic_cast<CFConstructPoint*>(element);
            point && !element->IsDisabled() &&
            (point->m_coordinates_fixed || point->m_sketched || m_placed_by_lines.contains(point->NameField())))
            given.insert(point->NameField());
        else if (auto* at = dynamic_cast<CFConstrainCoordinates*>(element);
                 at && !element->IsDisabled() && isGivenNumber(at->m_x, x) && isGivenNumber(at->m_y, y))
            given.insert(at->m_point);
        else if (auto* meeting = dynamic_cast<CFConstructIntersection*>(element)) {
            meeting->m_unplaced = unsized(meeting->m_first) || unsized(meeting->m_second);
            auto radius_of = [&](const CEString& curve) {
                const auto radius = radii.find(curve);
                return radius != radii.end() ? radius->second : std::numeric_limits<double>::quiet_NaN();
            };
            meeting->m_first_radius = radius_of(meeting->m_first);
            meeting->m_second_radius = radius_of(meeting->m_second);
            for (int k : {0, 1}) {
                CEString centre, point;
                if (!GeneratesCircle(k == 0 ? meeting->m_first : meeting->m_second, centre, point))
                    centre = point = CEString();
                meeting->m_circle_points[k] = {centre, point};
            }
            meeting->m_first_turned = turns.contains(meeting->m_first);
            meeting->m_second_turned = turns.contains(meeting->m_second);
            meeting->m_given = meeting->m_foot_of.empty()
                                   ? placed_by_given(meeting->m_first) && placed_by_given(meeting->m_second)
                                   : placed_by_given(meeting->m_first) && given.contains(meeting->m_foot_of);
        } else if (auto* circle = dynamic_cast<CFConstructCircle*>(element)) {
            circle->m_centre_given = all_given(circle->m_centre_of);
            // A meeting reads the circle at its radius: the circle's point, hidden or free, is
            // as good as given.
            if (radii.contains(circle->NameField())) given.insert(circle->m_point);
        } else if (auto* image = dynamic_cast<CFConstrainTransformImage*>(element)) {
            // The turn or the factor may be a value a later line gives: the variable holds it
            // before any line is inserted.
            CFConstruction* defining = ConstructionFor(image->m_transformation);
            if (auto* reflection = dynamic_cast<CFConstructReflectionTransform*>(defining))
                image->m_mirror_turned = turns.contains(reflection->m_mirror);
            double number = 0.0;
            if (auto* rotation = dynamic_cast<CFConstructRotationTransform*>(defining))
                image->m_map_given = isGivenNumber(rotation->m_angle, number);
            else if (auto* dilation = dynamic_cast<CFConstructDilationTransform*>(defining))
                image->m_map_given = isGivenNumber(dilation->m_factor, number);
        }
    }
}

void CFModel::MarkTangentContacts() {
    std::vector<CFConstrainTangent*> tangents;
    std::vector<CFConstrainIncident*> incidences;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        if (auto* tangent = dynamic_cast<CFConstrainTangent*>(element)) {
            tangent->m_contact.clear();
            if (!element->IsDisabled()) tangents.push_back(tangent);
        } else if (auto* incident = dynamic_cast<CFConstrainIncident*>(element)) {
            incident->m_contact.clear();
            if (!element->IsDisabled()) incidences.push_back(incident);
        }
    }
    for (CFConstrainTangent* tangent : tangents) {
        if (!IsLineKind(GeneratesType(tangent->m_first)) || !IsConicKind(GeneratesType(tangent->m_second))) continue;
        // The first point in program order on both; a second such point is left to its lines.
        for (CFConstrainIncident* on_line : incidences) {
            if (!on_line->m_contact.empty()) continue;
            const CEString point = PointOn(*this, *on_line, tangent->m_first);
            if (point.empty()) continue;
            const bool on_conic = std::any_of(incidences.begin(), incidences.end(), [&](CFConstrainIncident* other) {
                return other != on_line && PointOn(*this, *other, tangent->m_second) == point;
            });
            if (!on_conic) continue;
            tangent->m_contact = point;
            on_line->m_contact = point;
            break;
        }
    }
}

void CFModel::OrderTangentsAfterTheirContacts(std::vector<CFConstruction*>& order, bool after_lines) {
    std::vector<CFConstrainTangent*> tangents;
    for (CFConstruction* element : order)
        if (auto* tangent = dynamic_cast<CFConstrainTangent*>(element); tangent && !tangent->m_contact.empty())
            tangents.push_back(tangent);
    for (CFConstrainTangent* tangent : tangents) {
        const auto at = std::find(order.begin(), order.end(), tangent);
        if (at == order.end()) continue;
        const std::ptrdiff_t was = at - order.begin();
        order.erase(at);
        // The tangent goes in after the incidences that put its contact on the conic and on the
        // line; every other point put on the line earlier goes in after it. The plan builds the
        // line from the contact, and a point through which the line then passes picks the
        // contact: taken first, it leaves the line turning about it, which the conic's steps
        // do not take. Where two points or more put the line where it is, the tangent goes in
        // once its contact, its line and its conic are made, before the contact's incidences
        // too (the tangent puts the contact on both): a conic still to be placed is then sought
        // as the one that touches the line, not the one whose tangent through the line's first
        // point the sketch gives.
        auto places_contact = [&](CFConstruction* element) {
            auto* incident = dynamic_cast<CFConstrainIncident*>(element);
            if (!incident) return false;
            const CEString& point = tangent->m_contact;
            return (incident->m_first == point &&
                    (incident->m_second == tangent->m_first || incident->m_second == tangent->m_second)) ||
                   (incident->m_second == point &&
                    (incident->m_first == tangent->m_first || incident->m_first == tangent->m_second));
        };
        auto on_line = [&](CFConstruction* element) {
            auto* incident = dynamic_cast<CFConstrainIncident*>(element);
            return incident && !places_contact(element) &&
                   (incident->m_first == tangent->m_first || incident->m_second == tangent->m_first);
        };
        std::size_t last = 0, made = 0;
        bool contact_made = false;
        for (std::size_t j = 0; j < order.size(); ++j) {
            if (places_contact(order[j])) last = j + 1;
            const CEString& name = order[j]->NameField();
            if (name.empty()) continue;
            if (name == tangent->m_contact) contact_made = true;
            if (name == tangent->m_contact || name == tangent->m_first || name == tangent->m_second) made = j + 1;
        }
        // Two points or more that the program puts on the line fix it: the tangent then goes in
        // as soon as it can.
        const auto points_on_line = std::count_if(order.begin(), order.end(), on_line);
        if (after_lines && points_on_line >= 2) {
            // Or, with its contact's incidences, after the last of those points: the plan then
            // places the contact where the line as they fix it touches the conic.
            std::size_t line_fixed = 0;
            for (std::size_t j = 0; j < order.size(); ++j)
                if (on_line(order[j])) line_fixed = j + 1;
            if (line_fixed <= static_cast<std::size_t>(was)) {
                order.insert(order.begin() + was, tangent);
                continue;
            }
            std::vector<CFConstruction*> contact, rest;
            for (std::size_t j = 0; j < order.size(); ++j) {
                if (j < line_fixed && places_contact(order[j])) contact.push_back(order[j]);
                else rest.push_back(order[j]);
                if (j + 1 == line_fixed) {
                    rest.insert(rest.end(), contact.begin(), contact.end());
                    rest.push_back(tangent);
                }
            }
            order = std::move(rest);
            continue;
        }
        if (contact_made && points_on_line >= 2) last = made;
        if (last == 0) {
            order.insert(order.begin() + was, tangent);
            continue;
        }
        std::vector<CFConstruction*> moved;
        std::vector<CFConstruction*> kept;
        for (std::size_t j = 0; j < order.size(); ++j) {
            if (j < last && on_line(order[j])) moved.push_back(order[j]);
            else kept.push_back(order[j]);
        }
        const std::size_t before = last - moved.size();
        kept.insert(kept.begin() + std::ptrdiff_t(before), tangent);
        kept.insert(kept.begin() + std::ptrdiff_t(before + 1), moved.begin(), moved.end());
        order = std::move(kept);
        if (!(contact_made && points_on_line >= 2)) continue;
        // The contact's incidences follow the points that fix the line, wherever the program
        // wrote those: the line is then made from them before the contact is put on it.
        std::size_t line_fixed = 0;
        for (std::size_t j = 0; j < order.size(); ++j)
            if (on_line(order[j])) line_fixed = j + 1;
        std::vector<CFConstruction*> contact, rest;
        for (std::size_t j = 0; j < order.size(); ++j) {
            if (j < line_fixed && places_contact(order[j])) contact.push_back(order[j]);
            else rest.push_back(order[j]);
            if (j + 1 == line_fixed) rest.insert(rest.end(), contact.begin(), contact.end());
        }
        order = std::move(rest);
    }
}

void CFModel::OrderCurveTangentsAfterTheirLines(std::vector<CFConstruction*>& order) {
    // A conic's tangent at a named point goes in after the points that the program puts on its
    // line, where two or more of them fix the line: the plan then builds the line from them and
    // seeks the conic that touches it there. Taken before them, the line is built as the tangent
    // at a point the sketch puts on the conic, and the points written after are held on it by a
    // numeric solve that finds no root from some starts.
    std::vector<CFConstrainCurveTangent*> curve_tangents;
    for (CFConstruction* element : order)
        if (auto* tangent = dynamic_cast<CFConstrainCurveTangent*>(element); tangent && !tangent->IsDisabled())
            curve_tangents.push_back(tangent);
    for (CFConstrainCurveTangent* tangent : curve_tangents) {
        const bool on_conic = std::any_of(order.begin(), order.end(), [&](CFConstruction* element) {
            return element->NameField() == tangent->m_curve &&
                   (dynamic_cast<CFConstructCentralConic*>(element) || dynamic_cast<CFConstructParabola*>(element));
        });
        if (!on_conic) continue;
        const auto at = std::find(order.begin(), order.end(), tangent);
        if (at == order.end()) continue;
        std::size_t points_on_line = 0, last = 0;
        for (std::size_t j = 0; j < order.size(); ++j) {
            auto* incident = dynamic_cast<CFConstrainIncident*>(order[j]);
            if (!incident || incident->IsDisabled()) continue;
            const CEString& other = incident->m_first == tangent->m_line    ? incident->m_second
                                    : incident->m_second == tangent->m_line ? incident->m_first
                                                                            : CEString();
            if (other.empty() || other == tangent->m_point) continue;
            ++points_on_line;
            last = j + 1;
        }
        const std::size_t was = static_cast<std::size_t>(at - order.begin());
        if (points_on_line < 2 || last <= was) continue;
        // The contact's incidence on the conic goes with the tangent, as the word wrote them.
        std::vector<CFConstruction*> moved;
        for (std::size_t j = 0; j < was; ++j) {
            auto* incident = dynamic_cast<CFConstrainIncident*>(order[j]);
            if (incident && !incident->IsDisabled() &&
                ((incident->m_first == tangent->m_point && incident->m_second == tangent->m_curve) ||
                 (incident->m_second == tangent->m_point && incident->m_first == tangent->m_curve)))
                moved.push_back(order[j]);
        }
        moved.push_back(tangent);
        std::vector<CFConstruction*> kept;
        for (std::size_t j = 0; j < order.size(); ++j) {
            if (std::find(moved.begin(), moved.end(), order[j]) == moved.end()) kept.push_back(order[j]);
            if (j + 1 == last) kept.insert(kept.end(), moved.begin(), moved.end());
        }
        order = std::move(kept);
    }
}
