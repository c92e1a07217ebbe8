// Where the program's lines put points, read from the whole program before the figure is built.
// A point a `coordinates` line puts at numbers stands there, whichever line gives them; a free
// point a distance and a direction in numbers put from a placed point, or a distance in numbers
// from a placed point and a line the program places, stands where they put it. A made point that
// reads them when its start is made, or an angle that reads its sides, reads them from there,
// not from where a line inserted before theirs moved them.
//
// An unsketched point so put is sketched there. Where the lines leave two places, on a line or at
// a slope from a point, a sketched point takes the one nearer its sketch, and an unsketched point
// the one on the right (the upper one where the line is upright), whichever way the line runs:
// it stands there at every seed, not at the one nearer the random start it was given.

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFModel.h"

namespace {

bool IsLineKind(geometry_type kind) { return kind == kLineGeometryType || kind == kSegmentGeometryType; }

struct Run {
    double x, y, dx, dy; // a point of the line and its direction, of unit length
};

// The run turned rightwards, or upwards where it is upright.
void TurnRightwards(Run& run) {
    if (run.dx < 0.0 || (run.dx == 0.0 && run.dy < 0.0)) run.dx = -run.dx, run.dy = -run.dy;
}

} // namespace

void CFModel::TakeLinePlaces() {
    // Once, before the first insertion: a rebuild starts from the solved figure.
    if (m_line_places_taken) return;
    m_line_places_taken = true;
    m_fixed_places.clear();
    m_placed_by_lines.clear();
    auto free_point = [&](const CEString& name) { return dynamic_cast<CFConstructPoint*>(ConstructionFor(name)); };
    // Where each point stands by the program: at its numbers, or at its sketch (which the solve
    // may move, and so holds nothing put from it).
    std::map<CEString, FixedPlace> at;
    std::map<CEString, bool> held;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        if (element->IsDisabled()) continue;
        double x = 0.0, y = 0.0;
        if (auto* coordinates = dynamic_cast<CFConstrainCoordinates*>(element);
            coordinates && free_point(coordinates->m_point) && isGivenNumber(coordinates->m_x, x) &&
            isGivenNumber(coordinates->m_y, y) && std::isfinite(x) && std::isfinite(y) && !held[coordinates->m_point]) {
            at.insert_or_assign(coordinates->m_point, FixedPlace{x, y, {element}});
            held[coordinates->m_point] = true;
        } else if (auto* point = dynamic_cast<CFConstructPoint*>(element); point && point->m_sketched) {
            at.emplace(point->NameField(), FixedPlace{point->m_x, point->m_y, {}});
        }
    }
    // The directions in radians given in numbers: of the run from one point to another, and of
    // a free line, with the lines that give them.
    // A slope of a run gives its line, either way along it, in the slopes.
    std::map<std::pair<CEString, CEString>, std::pair<double, CFConstruction*>> runs, slopes;
    std::map<CEString, std::pair<double, CFConstruction*>> turns;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        if (element->IsDisabled()) continue;
        double turn = 0.0;
        CEString from, to;
        if (auto* direction = dynamic_cast<CFConstrainDirection*>(element);
            direction && isGivenNumber(direction->m_value, turn)) {
            turn = m_degrees ? turn * std::numbers::pi / 180.0 : turn;
            if (GeneratesSegment(direction->m_line, from, to) || GeneratesVector(direction->m_line, from, to))
                runs.emplace(std::pair(from, to), std::pair(turn, element));
            else if (IsFreeLine(direction->m_line)) turns.emplace(direction->m_line, std::pair(turn, element));
        } else if (auto* slope = dynamic_cast<CFConstrainSlope*>(element);
                   slope && isGivenNumber(slope->m_value, turn)) {
            if (GeneratesSegment(slope->m_line, from, to) || GeneratesVector(slope->m_line, from, to))
                slopes.emplace(std::pair(from, to), std::pair(std::atan(turn), element));
            else if (IsFreeLine(slope->m_line)) turns.emplace(slope->m_line, std::pair(std::atan(turn), element));
        }
    }
    // The points each free line is put through, with the incidences that put them.
    std::map<CEString, std::vector<std::pair<CEString, CFConstruction*>>> through, lines_of;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        auto* incidence = dynamic_cast<CFConstrainIncident*>(element);
        if (!incidence || element->IsDisabled()) continue;
        const bool point_first = GeneratesType(incidence->m_first) == kPointGeometryType;
        const CEString& point = point_first ? incidence->m_first : incidence->m_second;
        const CEString& line = point_first ? incidence->m_second : incidence->m_first;
        if (GeneratesType(point) == kPointGeometryType && IsLineKind(GeneratesType(line))) {
            through[line].emplace_back(point, element);
            lines_of[point].emplace_back(line, element);
        }
    }
    // Where the program places a line, leaving out the point to be put on it: through two placed
    // points, or through one at a given direction, or at its own numbers; with the lines that
    // place it and whether they hold it.
    auto run_of = [&](const CEString& line, const CEString& leaving, std::vector<CFConstruction*>& lines,
                      bool& holds) -> std::optional<Run> {
        auto unit = [](double x, double y, double dx, double dy) -> std::optional<Run> {
            const double n = std::hypot(dx, dy);
            if (!(n > 0.0) || !std::isfinite(n) || !std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
            return Run{x, y, dx / n, dy / n};
        };
        CEString a, b;
        if (GeneratesSegment(line, a, b) && a != leaving && b != leaving && at.contains(a) && at.contains(b)) {
            for (const CEString& end : {a, b}) {
                lines.insert(lines.end(), at.at(end).lines.begin(), at.at(end).lines.end());
                holds = holds && held[end];
            }
            return unit(at.at(a).x, at.at(a).y, at.at(b).x - at.at(a).x, at.at(b).y - at.at(a).y);
        }
        if (auto* given = dynamic_cast<CFConstructLine*>(ConstructionFor(line)); given && given->IsSketched()) {
            holds = holds && given->m_coordinates_fixed;
            const double n2 = given->m_a * given->m_a + given->m_b * given->m_b;
            if (!(n2 > 0.0)) return std::nullopt;
            return unit(-given->m_a * given->m_c / n2, -given->m_b * given->m_c / n2, -given->m_b, given->m_a);
        }
        if (!IsFreeLine(line)) return std::nullopt;
        std::vector<std::pair<CEString, CFConstruction*>> placed;
        for (const auto& [point, incidence] : through[line])
            if (point != leaving && at.contains(point)) placed.emplace_back(point, incidence);
        const auto turn = turns.find(line);
        if (placed.empty() || (placed.size() < 2 && turn == turns.end())) return std::nullopt;
        auto take = [&](std::size_t k) {
            const FixedPlace& p = at.at(placed[k].first);
            lines.insert(lines.end(), p.lines.begin(), p.lines.end());
            lines.push_back(placed[k].second);
            holds = holds && held[placed[k].first];
        };
        take(0);
        const FixedPlace& p = at.at(placed[0].first);
        if (turn != turns.end()) {
            lines.push_back(turn->second.second);
            return unit(p.x, p.y, std::cos(turn->second.first), std::sin(turn->second.first));
        }
        take(1);
        const FixedPlace& q = at.at(placed[1].first);
        return unit(p.x, p.y, q.x - p.x, q.y - p.y);
    };
    auto put = [&](CFConstructPoint* point, double x, double y, std::vector<CFConstruction*> lines, bool holds) {
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        const CEString& name = point->NameField();
        if (!point->m_sketched) {
            point->m_x = x;
            point->m_y = y;
        }
        at.insert_or_assign(name, FixedPlace{x, y, std::move(lines)});
        held[name] = holds;
        m_placed_by_lines.insert(name);
        return true;
    };
    // Of two places (or one given twice), the one nearer the sketch (the other first) for a
    // sketched point. An unsketched point takes the one on the right, and is sketched there: the
    // searches that draw new places for what is unsketched, and the solves and the angles' sides
    // read from them, would take it anywhere.
    auto put_at_one = [&](CFConstructPoint* point, std::pair<double, double> right, std::pair<double, double> left,
                          std::vector<CFConstruction*> lines, bool holds) {
        if (point->m_sketched) {
            const double to_right = std::hypot(right.first - point->m_x, right.second - point->m_y);
            const double to_left = std::hypot(left.first - point->m_x, left.second - point->m_y);
            const auto [x, y] = to_right < to_left ? right : left;
            return put(point, x, y, std::move(lines), holds);
        }
        if (!put(point, right.first, right.second, std::move(lines), holds)) return false;
        point->SetFixedLocation(right.first, right.second);
        point->SetCoordinatesFixed(true);
        point->m_sketched_by_numbers = holds;
        // The right-hand place is the first tried; the search may turn the point to the left.
        point->m_has_other_place = right != left && std::isfinite(left.first) && std::isfinite(left.second);
        point->m_other_x = left.first;
        point->m_other_y = left.second;
        return true;
    };
    // A free point stands where a distance from a placed point puts it together with a direction
    // or a slope of the run between them, or on a line the program places, at one of its two
    // meetings with the circle about the placed point; a point so put may place another in turn.
    for (bool more = true; more;) {
        more = false;
        for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
            auto* distance = dynamic_cast<CFConstrainDistance*>(element);
            double length = 0.0;
            if (!distance || element->IsDisabled() || !isGivenNumber(distance->m_value, length) || !(length > 0.0) ||
                !std::isfinite(length))
                continue;
            for (const auto& [from, to] :
                 {std::pair(distance->m_first, distance->m_second), std::pair(distance->m_second, distance->m_first)}) {
                const auto source = at.find(from);
                CFConstructPoint* point = free_point(to);
                if (source == at.end() || !point || point->m_coordinates_fixed != point->m_sketched ||
                    m_placed_by_lines.contains(to) || held[to])
                    continue;
                std::vector<CFConstruction*> lines = source->second.lines;
                lines.push_back(element);
                bool holds = held[from];
                const double sx = source->second.x, sy = source->second.y;
                auto slope = slopes.find(std::pair(from, to));
                if (slope == slopes.end()) slope = slopes.find(std::pair(to, from));
                // A direction runs from the first end of the segment's name to the second: the
                // first end is put back along it.
                double sense = 1.0;
                auto directed = runs.find(std::pair(from, to));
                if (directed == runs.end() && (directed = runs.find(std::pair(to, from))) != runs.end()) sense = -1.0;
                if (directed != runs.end() || slope != slopes.end()) {
                    bool stands = false;
                    if (directed != runs.end()) {
                        lines.push_back(directed->second.second);
                        const double x = sx + sense * length * std::cos(directed->second.first);
                        const double y = sy + sense * length * std::sin(directed->second.first);
                        stands = put_at_one(point, {x, y}, {x, y}, lines, holds);
                    } else {
                        // Either way along the slope's line; the angle of the slope runs rightwards.
                        lines.push_back(slope->second.second);
                        const double dx = length * std::cos(slope->second.first);
                        const double dy = length * std::sin(slope->second.first);
                        stands = put_at_one(point, {sx + dx, sy + dy}, {sx - dx, sy - dy}, lines, holds);
                    }
                    if (!stands) continue;
                    more = true;
                    // Put from a point the layout leaves where it is, the point is left where it
                    // is too.
                    if (CFConstructPoint* placed = free_point(from); placed && placed->m_coordinates_fixed)
                        point->SetCoordinatesFixed(true);
                    continue;
                }
                // On a line: a meeting of the line with the circle about the source.
                for (const auto& [line, incidence] : lines_of[to]) {
                    std::vector<CFConstruction*> placing = lines;
                    bool holding = holds;
                    std::optional<Run> run = run_of(line, to, placing, holding);
                    if (!run) continue;
                    TurnRightwards(*run);
                    const double ax = run->x - sx, ay = run->y - sy;
                    const double along = -(ax * run->dx + ay * run->dy);
                    const double off2 = ax * ax + ay * ay - along * along;
                    if (!(off2 < length * length)) continue;
                    const double half = std::sqrt(length * length - off2);
                    auto at_t = [&](double t) { return std::pair(run->x + t * run->dx, run->y + t * run->dy); };
                    placing.push_back(incidence);
                    more |= put_at_one(point, at_t(along + half), at_t(along - half), placing, holding);
                    break;
                }
            }
        }
    }
    for (const auto& [name, place] : at)
        if (held[name]) m_fixed_places.emplace(name, place);
}

void CFModel::HoldFixedPlaces(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    for (const auto& [name, place] : m_fixed_places) {
        if (std::any_of(place.lines.begin(), place.lines.end(), [](CFConstruction* e) { return e->IsDisabled(); }))
            continue;
        SCGObject object = engine->LookupObject(name);
        auto* value = dynamic_cast<gbasic_geomobj*>(object.get());
        if (!value || !object->exists() || object->type() != kTypePoint) continue;
        const s_point p = object->as_point();
        if (p.x.AsDouble() == place.x && p.y.AsDouble() == place.y) continue;
        value->value().set_point(s_point(SCReal(place.x), SCReal(place.y)));
    }
}

void CFModel::TurnToOtherPlace(CFConstructPoint& point) {
    if (!point.m_has_other_place) return;
    std::swap(point.m_sketch_x, point.m_other_x);
    std::swap(point.m_sketch_y, point.m_other_y);
    point.m_x = point.m_sketch_x;
    point.m_y = point.m_sketch_y;
    if (const auto held = m_fixed_places.find(point.NameField()); held != m_fixed_places.end()) {
        held->second.x = point.m_sketch_x;
        held->second.y = point.m_sketch_y;
    }
}
