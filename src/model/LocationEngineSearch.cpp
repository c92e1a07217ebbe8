#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/PointGenerator.h"
#include "geometry/figure_unit.h"
#include "model/CFModel.h"
#include "model/FigureAudit.h"
#include "model/LocationEngine.h"
#include "numeric/random_number_generator.h"

namespace {

// Whether two places are the same, to the last bit of their numbers.
bool SamePlace(const s_point& a, const s_point& b) {
    return a.x.AsDouble() == b.x.AsDouble() && a.y.AsDouble() == b.y.AsDouble();
}

// Whether two places are one to within a rounding error of the figure's size: a move of a point
// on a rule's mirror line is then judged alike at every size of the figure.
bool StaysPut(const s_point& from, const s_point& to) {
    const double hair = 1e-13 * figure_unit();
    return std::fabs(from.x.AsDouble() - to.x.AsDouble()) <= hair &&
           std::fabs(from.y.AsDouble() - to.y.AsDouble()) <= hair;
}

// How far apart two lines are: the turn between their unit normals, as a length on the figure's
// unit, and the shift between them.
double LineGap(const basic_geomobj& first, const basic_geomobj& second) {
    s_line a(first.slot(1), first.slot(2), first.slot(3)), b(second.slot(1), second.slot(2), second.slot(3));
    a.normalise();
    b.normalise();
    if ((a.normal.x * b.normal.x + a.normal.y * b.normal.y).AsDouble() < 0.0) b = -b;
    const double turn = std::hypot((a.normal.x - b.normal.x).AsDouble(), (a.normal.y - b.normal.y).AsDouble());
    return turn * figure_unit() + std::fabs((a.c - b.c).AsDouble());
}

// Whether the move turns a line and moves points besides.
bool TurnsLine(const LocationTransform& move) {
    const auto kind = [&move](int k) {
        return std::any_of(move.moves.begin(), move.moves.end(),
                           [k](const auto& entry) { return entry.second.kind() == k; });
    };
    return kind(8) && kind(7);
}

// Whether two places a re-solve gives are one: a point it puts back where it stood, a move
// proposed again from a placement it solved. The solve places points only to its own tolerance,
// and a move that mirrors a point in a short side magnifies that, so that the same place comes
// back some thousand roundings apart; within the length in which the engine takes two objects
// for one, it is judged alike at every size of the figure.
bool SolvedAlike(const s_point& a, const s_point& b) {
    const double length = LocationEngine::CloseLength();
    return std::fabs(a.x.AsDouble() - b.x.AsDouble()) <= length && std::fabs(a.y.AsDouble() - b.y.AsDouble()) <= length;
}

// Where the move puts the object at the index; null when it leaves it.
const basic_geomobj* MovedTo(const LocationTransform& move, int index) {
    for (const auto& [i, value] : move.moves)
        if (i == index) return &value;
    return nullptr;
}

// Whether every object of one placement stands where it does in the other.
bool SameObjects(const LocationObjects& a, const LocationObjects& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!a[i].is_close(b[i], LocationEngine::CloseLength())) return false;
    return true;
}

} // namespace

// ---- queries and moves ----

bool LocationEngine::FixedPointBounds(s_point& centre, double& extent) const {
    bool found = false;
    double min_x = 0.0, min_y = 0.0, max_x = 0.0, max_y = 0.0;
    ForActiveObjects([&](int index) {
        const std::size_t i = static_cast<std::size_t>(index);
        if (i >= fixed.size() || !fixed[i] || objects[i].kind() != 7 || IsFollowed(index)) return;
        const s_point p = objects[i].as_point();
        const double x = p.x.AsDouble(), y = p.y.AsDouble();
        if (!found) {
            min_x = max_x = x;
            min_y = max_y = y;
            found = true;
        } else {
            min_x = std::min(min_x, x);
            max_x = std::max(max_x, x);
            min_y = std::min(min_y, y);
            max_y = std::max(max_y, y);
        }
    });
    if (!found) return false;
    centre = s_point(SCReal(0.5 * (min_x + max_x)), SCReal(0.5 * (min_y + max_y)));
    extent = std::max(max_x - min_x, max_y - min_y);
    return true;
}

bool LocationEngine::ActivePointBounds(s_point& centre, double& extent) const {
    FigureBox points;
    ForActiveObjects([&](int index) {
        const std::size_t i = static_cast<std::size_t>(index);
        if (objects[i].kind() != 7) return;
        const s_point p = objects[i].as_point();
        points.Extend(p.x.AsDouble(), p.y.AsDouble());
    });
    if (points.Empty()) return false;
    const FigureScale box = points.Scale();
    centre = s_point(SCReal(0.5 * (box.low_x + box.high_x)), SCReal(0.5 * (box.low_y + box.high_y)));
    extent = std::max(box.high_x - box.low_x, box.high_y - box.low_y);
    return true;
}

void LocationEngine::SetReach() {
    reach = 0.0;
    double extent = 0.0;
    if (!ActivePointBounds(reach_centre, extent)) return;
    reach = kReachFactor * std::max(extent, figure_unit());
}

bool LocationEngine::WithinReach(const LocationTransform& move) const {
    if (!(reach > 0.0)) return true;
    return std::all_of(move.moves.begin(), move.moves.end(), [this](const auto& entry) {
        if (entry.second.kind() != 7) return true;
        const s_vector off = entry.second.as_point() - reach_centre;
        return std::fabs(off.x.AsDouble()) <= reach && std::fabs(off.y.AsDouble()) <= reach;
    });
}

bool LocationEngine::IsFollowed(int index) const {
    return std::any_of(followed.begin(), followed.end(), [index](auto const& entry) { return entry.second == index; });
}

LocationTransform LocationEngine::RemoveFixedObjects(const LocationTransform& t) const {
    LocationTransform kept;
    kept.asked = t.asked;
    kept.led = t.led;
    for (const auto& [index, value] : t.moves) {
        const bool is_fixed = index >= 0 && index < static_cast<int>(fixed.size()) && fixed[index];
        if (!is_fixed) kept.Add(index, value);
        else if (IsFollowed(index) && value.kind() == 7) kept.asked.emplace_back(index, value);
    }
    return kept;
}

std::vector<LocationTransform> LocationEngine::GetAtomicTransform(const std::vector<LocationRule*>& violated, int k,
                                                                  double T) {
    int before = 0;
    for (LocationRule* rule : violated) {
        const int count = rule->CountAtomicRules(objects);
        if (before + count > k) return rule->Flips(objects, k - before, T);
        before += count;
    }
    return {};
}

LocationTransform LocationEngine::GetRandomTransform(double T) {
    m_drawn_kept = false;
    m_drawn_met = false;
    // The k-th atomic rule among the violated rules, in the order of the rules.
    RefreshViolatedCounts();
    const int total = static_cast<int>(m_violated_total);
    const int k = total > 0 && generator ? generator->random(0, total - 1) : 0;
    std::vector<LocationTransform> candidates;
    // Without an atomic rule the draw has no rule: it is kept as the rule past the last.
    long long offset = 0;
    const std::size_t r = k < total ? FindAtomicRule(k, offset) : rules.size();
    const bool resolved = phase > plain_phases && !futile.empty();
    if (const Draw* kept = KeptDraw(r, offset, T); kept && !(resolved && IsFutile(kept->move))) {
        m_drawn_move = kept->move;
        m_drawn_energies = kept->energies;
        m_drawn_kept = kept->kept;
        return kept->move;
    }
    if (k < total) candidates = rules[r]->Flips(objects, static_cast<int>(offset), T);
    // A re-solve follows each move from the fourth phase on: there a point held by the others of
    // its group moves only with them.
    if (k < total && rules[r]->moves_groups && phase > plain_phases) AddGroupMoves(candidates);
    if (!circle_riders.empty()) {
        AddCircleTurns(candidates);
        for (LocationTransform& c : candidates) CarryCircleRiders(c);
        // Without a re-solve after the move nothing keeps a point on its circle: there the rule's
        // own moves serve. The rules the figure brings by itself move single points, and keep to
        // their own moves.
        if (k < total && rules[r]->moves_groups && phase > plain_phases) AddCircleSweeps(*rules[r], candidates);
    }
    if (k < total && rules[r]->moves_groups && phase > plain_phases && !curve_riders.empty())
        AddCurveSweeps(*rules[r], candidates);
    if (k < total && rules[r]->moves_groups && phase > plain_phases &&
        (!curve_riders.empty() || !circle_riders.empty() || !line_riders.empty()))
        AddStretchMiddles(*rules[r], candidates);
    if (k < total && rules[r]->moves_groups && phase > plain_phases && !line_pivots.empty())
        AddHalfTurns(*rules[r], static_cast<int>(offset), T, candidates);
    if (k < total && rules[r]->moves_groups && phase > plain_phases && !segment_riders.empty())
        AddSegmentSweeps(*rules[r], candidates);
    if (k < total && rules[r]->moves_groups && phase > plain_phases && !line_turns.empty())
        AddLineTurns(*rules[r], candidates);
    // Fixed objects stay where they are; a candidate left without a move is dropped, and so is
    // an empty one when any object is fixed.
    std::vector<LocationTransform> movable;
    for (LocationTransform& c : candidates) {
        bool moves_fixed = false;
        for (const auto& entry : c.moves) {
            moves_fixed =
                moves_fixed || (entry.first >= 0 && entry.first < static_cast<int>(fixed.size()) && fixed[entry.first]);
        }
        if (moves_fixed) {
            LocationTransform kept = RemoveFixedObjects(c);
            if (!kept.empty()) movable.push_back(std::move(kept));
        } else if (!c.empty() || !HaveFixedObjects()) {
            movable.push_back(std::move(c));
        }
    }
    // A move that leaves every point where it stands changes nothing: a rule whose points lie
    // on its mirror line gives one.
    movable.erase(
        std::remove_if(movable.begin(), movable.end(), [this](const LocationTransform& c) { return MovesNothing(c); }),
        movable.end());
    if (phase > plain_phases)
        movable.erase(std::remove_if(movable.begin(), movable.end(),
                                     [this](const LocationTransform& c) { return !WithinReach(c); }),
                      movable.end());
    if (resolved)
        movable.erase(
            std::remove_if(movable.begin(), movable.end(), [this](const LocationTransform& c) { return IsFutile(c); }),
            movable.end());
    candidates = std::move(movable);
    if (candidates.empty()) {
        KeepDraw(r, offset, T, LocationTransform());
        return LocationTransform();
    }
    // Each candidate is tried in place: the local rules it reaches answer for the moved objects,
    // and the rules that keep a survey are told of the trial move and of its undoing.
    std::size_t best = 0;
    double best_energy = 0.0;
    // A move of held points alone is likely undone by the re-solve after it: between moves that
    // the trials rate alike, one that moves another point goes first.
    const bool judge_held = k < total && rules[r]->moves_groups && phase > plain_phases && !held.empty();
    auto held_only = [this](const LocationTransform& move) {
        return !move.moves.empty() && std::all_of(move.moves.begin(), move.moves.end(), [this](const auto& entry) {
            return entry.first >= 0 && entry.first < static_cast<int>(held.size()) && held[entry.first];
        });
    };
    bool best_held = false;
    // Between moves the trials rate alike, one after which the drawn rule holds in the figure, missing
    // only the margin the search keeps, goes first: where no placement of the points the search
    // moves widens the turn past that margin, the search's end is the figure, and it is one only
    // where the rule holds there.
    const bool judge_figure = k < total && rules[r]->moves_groups && phase > plain_phases && rules[r]->Local();
    bool best_drawn = false, best_met = false;
    // The trials count identical pairs from the count kept for the placement as it stands.
    KeepIdentical();
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        LocationTransform& undo = m_trial_undo;
        undo.moves.clear();
        for (const auto& move : candidates[c].moves) {
            if (move.first >= 0 && move.first < static_cast<int>(objects.size())) {
                undo.Add(move.first, objects[move.first]);
            }
        }
        candidates[c].Apply(objects);
        MarkTrial(candidates[c], 1);
        const double e = Energy();
        const bool is_held = judge_held && held_only(candidates[c]);
        // Read as the figure reads it only where that can decide between moves the trials rate alike.
        const bool is_drawn =
            judge_figure && e > 0.0 && (c == 0 || e <= best_energy) && rules[r]->HoldsInFigure(objects);
        // Whether every rule holds after the move as the figure reads it, though some miss the
        // margin the search keeps: a stretch too thin as seen from a rule's points for any turn
        // there to clear the margin is met only so, and such a move goes ahead of any after which
        // a rule fails, whatever the energies.
        // A move that meets every rule with the margin meets it so too.
        const bool is_met = !(e > 0.0) || (judge_figure && !(c > 0 && best_met && e >= best_energy) && MetInFigure(e));
        // Restored in reverse so that an index moved twice gets its first value back.
        for (auto it = undo.moves.rbegin(); it != undo.moves.rend(); ++it) objects[it->first] = it->second;
        MarkTrial(candidates[c], 0);
        if (c == 0 || (is_met && !best_met) ||
            (is_met == best_met &&
             (e < best_energy || (e == best_energy && (is_drawn != best_drawn ? is_drawn : best_held && !is_held))))) {
            best = c;
            best_energy = e;
            best_held = is_held;
            best_drawn = is_drawn;
            best_met = is_met;
            m_drawn_energies = m_trial_energies;
        }
    }
    m_drawn_move = candidates[best];
    m_drawn_kept = true;
    m_drawn_met = best_met && best_energy > 0.0;
    KeepDraw(r, offset, T, candidates[best]);
    return candidates[best];
}

bool LocationEngine::MetInFigure(double e) {
    // The energy is all the trial's: every rule it does not reach holds.
    double reached = 0.0;
    for (const auto& [rule, energy] : m_trial_energies) reached += energy;
    if (!(std::fabs(e - reached) <= 1e-12 * (1.0 + e))) return false;
    for (const auto& [rule, energy] : m_trial_energies)
        if (energy > 0.0 && !(rules[rule]->Local() && rules[rule]->HoldsInFigure(objects))) return false;
    return true;
}

void LocationEngine::AddGroupMoves(std::vector<LocationTransform>& candidates) const {
    std::vector<LocationTransform> grouped;
    for (const LocationTransform& candidate : candidates) {
        if (candidate.moves.size() != 1) continue;
        const auto& [moved, value] = candidate.moves.front();
        if (moved < 0 || moved >= static_cast<int>(objects.size()) || moved >= static_cast<int>(group.size()) ||
            group[moved] < 0 || value.kind() != 7 || objects[moved].kind() != 7 ||
            !((moved < static_cast<int>(held.size()) && held[moved]) || IsFollowed(moved)))
            continue;
        const s_vector asked = value.as_point() - objects[moved].as_point();
        s_vector shift = asked;
        if (moved < static_cast<int>(response.size()) && response[moved] != std::complex<double>(1.0, 0.0)) {
            const std::complex<double> divided =
                std::complex<double>(asked.x.AsDouble(), asked.y.AsDouble()) / response[moved];
            shift = s_vector(SCReal(divided.real()), SCReal(divided.imag()));
        }
        // Within the trust region of the walk: the shift's way, at most kShiftBound times the
        // placement the walk started from.
        const double length = FigureLength(shift), bound = kShiftBound * walk_extent;
        if (bound > 0.0 && length > bound) shift = SCReal(bound / length) * shift;
        LocationTransform together, sliding[2];
        together.led = sliding[0].led = sliding[1].led = moved;
        bool others = false, slides = false;
        for (std::size_t j = 0; j < objects.size() && j < group.size(); ++j) {
            if (group[j] != group[moved] || objects[j].kind() != 7) continue;
            if (static_cast<int>(j) == moved) {
                together.AddPoint(moved, value.as_point());
                for (LocationTransform& slide : sliding) slide.AddPoint(moved, value.as_point());
                continue;
            }
            if (j < fixed.size() && fixed[j]) continue;
            const s_point shifted = objects[j].as_point() + shift;
            together.AddPoint(static_cast<int>(j), shifted);
            for (int sense = 0; sense < 2; ++sense) {
                const s_point along = Shifted(static_cast<int>(j), shift, sense == 0);
                sliding[sense].AddPoint(static_cast<int>(j), along);
                slides = slides || !SamePlace(along, shifted);
            }
            others = true;
        }
        // The group shifted with its riders taken along their curves first, the way the shift
        // leans along each and then the other way: where the curves stay, the re-solve keeps the
        // riders where the move took them. Where the move carries a curve with the group, the
        // plain shift keeps its riders on it.
        if (others && slides)
            for (LocationTransform& slide : sliding) grouped.push_back(std::move(slide));
        if (others) grouped.push_back(std::move(together));
    }
    if (grouped.empty()) return;
    grouped.insert(grouped.end(), std::make_move_iterator(candidates.begin()),
                   std::make_move_iterator(candidates.end()));
    candidates = std::move(grouped);
}

s_point LocationEngine::Shifted(int index, s_vector const& shift, bool leaning) const {
    const s_point at = objects[index].as_point();
    for (const CurveRiders& curve : curve_riders) {
        if (!curve.along || std::find(curve.riders.begin(), curve.riders.end(), index) == curve.riders.end()) continue;
        s_point to;
        if (curve.along(at, shift, leaning, to)) return to;
    }
    for (const CircleRiders& circle : circle_riders) {
        if (std::find(circle.riders.begin(), circle.riders.end(), index) == circle.riders.end()) continue;
        s_point c;
        double r = 0.0;
        if (!CircleStands(circle, c, r)) continue;
        // Turned round the centre by the shift's length, the way the shift leans along the circle
        // where the point stands or the other way.
        const s_vector away = at - c;
        const double d = FigureLength(away), length = FigureLength(shift);
        if (!(d > 0.0) || !std::isfinite(d) || !std::isfinite(length)) continue;
        const double ux = away.x.AsDouble() / d, uy = away.y.AsDouble() / d;
        const double lean = -uy * shift.x.AsDouble() + ux * shift.y.AsDouble();
        const double sense = (lean < 0.0) == leaning ? -1.0 : 1.0;
        const double turn = std::atan2(uy, ux) + sense * length / r;
        return s_point(c.x + SCReal(r * std::cos(turn)), c.y + SCReal(r * std::sin(turn)));
    }
    return at + shift;
}

void LocationEngine::CarryCircleRiders(LocationTransform& move) const {
    auto point_of = [this](int index) -> const basic_geomobj* {
        if (index < 0 || index >= static_cast<int>(objects.size()) || objects[index].kind() != 7) return nullptr;
        return &objects[index];
    };
    for (const CircleRiders& circle : circle_riders) {
        const basic_geomobj *c = point_of(circle.centre), *x = point_of(circle.point);
        if (!c || !x) continue;
        // A fixed object's move is dropped from the candidate: the riders do not follow it.
        auto moved_to = [this, &move](int index) -> const basic_geomobj* {
            if (index < static_cast<int>(fixed.size()) && fixed[index]) return nullptr;
            return MovedTo(move, index);
        };
        const basic_geomobj *c_to = moved_to(circle.centre), *x_to = moved_to(circle.point);
        if (!c_to && !x_to) continue;
        if ((c_to && c_to->kind() != 7) || (x_to && x_to->kind() != 7)) continue;
        const s_point c0 = c->as_point(), x0 = x->as_point();
        const s_point c1 = c_to ? c_to->as_point() : c0, x1 = x_to ? x_to->as_point() : x0;
        const double r0 = FigureLength(x0 - c0), r1 = FigureLength(x1 - c1);
        if (!(r0 > 0.0) || !std::isfinite(r1)) continue;
        const SCReal ratio(r1 / r0);
        for (int rider : circle.riders) {
            const basic_geomobj* p = point_of(rider);
            if (!p || MovedTo(move, rider) || !PlacesItself(rider)) continue;
            move.AddPoint(rider, c1 + ratio * (p->as_point() - c0));
        }
    }
}

void LocationEngine::AddCircleTurns(std::vector<LocationTransform>& candidates) const {
    const std::size_t n = candidates.size();
    for (std::size_t k = 0; k < n; ++k) {
        LocationTransform turned = candidates[k];
        bool changed = false;
        auto moves = [&turned](int index) { return MovedTo(turned, index) != nullptr; };
        for (const CircleRiders& circle : circle_riders) {
            s_point c;
            double r = 0.0;
            if (moves(circle.centre) || !CircleStands(circle, c, r)) continue;
            // The riders keep the circle's radius, or, where none of them moves, its point does.
            const bool point_moved = moves(circle.point);
            const bool riders_moved = std::any_of(circle.riders.begin(), circle.riders.end(), moves);
            for (auto& [index, value] : turned.moves) {
                const bool rider = std::find(circle.riders.begin(), circle.riders.end(), index) != circle.riders.end();
                if (value.kind() != 7 || !((rider && !point_moved) || (index == circle.point && !riders_moved)))
                    continue;
                const s_vector away = value.as_point() - c;
                const double d = FigureLength(away);
                if (!(d > 0.0) || !std::isfinite(d)) continue;
                const s_point on = c + SCReal(r / d) * away;
                // A rider the move puts on the circle already, to the rounding of its numbers,
                // is not turned again: a copy of the move a rounding apart would be one more
                // candidate at one size of the figure and none at another.
                if (StaysPut(on, value.as_point())) continue;
                value.set_point(on);
                changed = true;
            }
        }
        if (changed) candidates.push_back(std::move(turned));
    }
}

void LocationEngine::AddCircleSweeps(const LocationRule& rule, std::vector<LocationTransform>& candidates) const {
    for (const CircleRiders& circle : circle_riders) {
        s_point c;
        double r = 0.0;
        if (!CircleStands(circle, c, r)) continue;
        for (int index : rule.Indexes()) {
            const bool on = index == circle.point ||
                            std::find(circle.riders.begin(), circle.riders.end(), index) != circle.riders.end();
            if (!on || !PlacesItself(index) || objects[index].kind() != 7) continue;
            const s_point at = objects[index].as_point();
            const double start = std::atan2((at.y - c.y).AsDouble(), (at.x - c.x).AsDouble());
            for (int j = 1; j < kCircleSweep; ++j) {
                const double angle = start + 2.0 * M_PI * j / kCircleSweep;
                LocationTransform move;
                move.AddPoint(index, s_point(c.x + SCReal(r * std::cos(angle)), c.y + SCReal(r * std::sin(angle))));
                candidates.push_back(std::move(move));
            }
        }
    }
}

void LocationEngine::AddHalfTurns(LocationRule& rule, int k, double T,
                                  std::vector<LocationTransform>& candidates) const {
    if (!rule.Local() || k >= rule.CountAtomicRules(objects)) return;
    const int n = static_cast<int>(objects.size());
    // Whether the re-solve places the object itself: the trial cannot see where it takes it.
    auto placed = [this](int i) { return (i >= 0 && i < static_cast<int>(held.size()) && held[i]) || IsFollowed(i); };
    for (int index : rule.Indexes()) {
        if (!PlacesItself(index) || objects[index].kind() != 7) continue;
        for (const LinePivot& line : line_pivots) {
            if (line.rider != index || line.pivot < 0 || line.pivot >= n || objects[line.pivot].kind() != 7) continue;
            LocationTransform turn;
            turn.AddPoint(index, SCReal(2.0) * objects[line.pivot].as_point() - objects[index].as_point());
            // The points the re-solve places from the rider (a circle's crossing drawn about it)
            // stand where they were until it runs, and the trial would judge the turn by them: the
            // turn comes with each of the rule's own moves of such points made from where it
            // leaves the rider, as the re-solve will place them.
            LocationObjects turned = objects;
            turn.Apply(turned);
            for (const LocationTransform& own : rule.Flips(turned, k, T)) {
                if (own.empty() || MovedTo(own, index) ||
                    !std::all_of(own.moves.begin(), own.moves.end(), [&](const auto& e) { return placed(e.first); }))
                    continue;
                LocationTransform both = turn;
                both.moves.insert(both.moves.end(), own.moves.begin(), own.moves.end());
                candidates.push_back(std::move(both));
            }
        }
    }
}

void LocationEngine::AddSegmentSweeps(const LocationRule& rule, std::vector<LocationTransform>& candidates) const {
    const int n = static_cast<int>(objects.size());
    auto point = [this, n](int index) { return index >= 0 && index < n && objects[index].kind() == 7; };
    for (const SegmentRider& segment : segment_riders) {
        const auto& ix = rule.Indexes();
        if (std::find(ix.begin(), ix.end(), segment.rider) == ix.end()) continue;
        if (!point(segment.rider) || !point(segment.first) || !point(segment.second)) continue;
        const s_point rider = objects[segment.rider].as_point();
        for (const auto& [end, pivot] :
             {std::pair{segment.second, segment.first}, std::pair{segment.first, segment.second}}) {
            if (!PlacesItself(end)) continue;
            const s_point at = objects[pivot].as_point(), from = objects[end].as_point();
            const double length = FigureLength(from - at);
            if (!(length > 0.0) || !std::isfinite(length)) continue;
            // The point keeps its share of the way from the pivot.
            const double share = FigureLength(rider - at) / length;
            auto add = [&](s_point const& to, double kept) {
                const s_point placed = at + SCReal(kept) * (to - at);
                LocationTransform move;
                move.AddPoint(end, to);
                move.AddPoint(segment.rider, placed);
                // The rest of the point's group goes with it, as the re-solve takes it: the point
                // a circle about it is drawn through.
                const s_vector shift = placed - rider;
                for (int j = 0; j < n && j < static_cast<int>(group.size()); ++j) {
                    if (j == segment.rider || j == end || j == pivot ||
                        segment.rider >= static_cast<int>(group.size()) || group[j] < 0 ||
                        group[j] != group[segment.rider] || objects[j].kind() != 7 || !PlacesItself(j))
                        continue;
                    move.AddPoint(j, objects[j].as_point() + shift);
                }
                candidates.push_back(std::move(move));
            };
            // An end that rides a curve goes along it: turned about the pivot it would stand off
            // the curve, and the re-solve, putting it back, would leave the point elsewhere than
            // the trial judged it.
            const std::vector<s_point> along = RiderCurvePlaces(end);
            if (!along.empty()) {
                // With the point also put where the rule would have it on the segment to each
                // place: where the rule holds on a short stretch of a segment that turns with
                // the end, a sweep of the end and a slide of the point, each alone, rarely meet
                // on it.
                for (const s_point& place : along) {
                    if (!SamePlace(place, from)) add(place, share);
                    for (const double best : rule.SegmentShares(objects, segment.rider, at, place))
                        if (std::isfinite(best) && std::fabs(best - share) > 1e-9) add(place, best);
                }
                // And the end taken to where the line from the pivot through the place the rule
                // aims the point at meets the curve: a window too narrow for the samples to see.
                if (s_point aim; rule.Aim(objects, segment.rider, aim))
                    for (const s_point& place : RiderCurveAims(end, at, aim))
                        for (const double best : rule.SegmentShares(objects, segment.rider, at, place))
                            if (std::isfinite(best)) add(place, best);
                continue;
            }
            const double start = std::atan2((from.y - at.y).AsDouble(), (from.x - at.x).AsDouble());
            for (int k = 1; k < kCircleSweep; ++k) {
                const double angle = start + 2.0 * M_PI * k / kCircleSweep;
                add(at + s_vector(SCReal(length * std::cos(angle)), SCReal(length * std::sin(angle))), share);
            }
        }
        // The point itself slid to each share of the way along the segment as it stands, with its
        // group alike: where the rule holds only on a short stretch of the segment, the rule's
        // own moves, which the re-solve takes back to the segment, rarely land on it.
        const s_point first = objects[segment.first].as_point(), second = objects[segment.second].as_point();
        if (!(FigureLength(second - first) > CloseLength())) continue;
        // First to where the rule itself puts the point on the segment: a stretch narrower than
        // the shares' spacing is found there, and where the rule's margin fits nowhere on the
        // segment it is the place that keeps furthest from its edges.
        // Those go ahead of the rule's own moves: of moves the trials rate alike the search takes
        // the first, and a move of the point alone off its segment, which the re-solve takes back
        // to the segment, only seems to meet the rule.
        std::vector<double> shares = rule.SegmentShares(objects, segment.rider, first, second);
        shares.erase(
            std::remove_if(shares.begin(), shares.end(), [](double share) { return !(share > 0.0 && share < 1.0); }),
            shares.end());
        const std::size_t aimed = shares.size();
        for (int k = 1; k < kSegmentShares; ++k) shares.push_back(static_cast<double>(k) / kSegmentShares);
        std::vector<LocationTransform> ahead;
        for (std::size_t i = 0; i < shares.size(); ++i) {
            const double share = shares[i];
            const s_point placed = first + SCReal(share) * (second - first);
            if (SamePlace(placed, rider)) continue;
            LocationTransform move;
            move.AddPoint(segment.rider, placed);
            const s_vector shift = placed - rider;
            for (int j = 0; j < n && j < static_cast<int>(group.size()); ++j) {
                if (j == segment.rider || j == segment.first || j == segment.second ||
                    segment.rider >= static_cast<int>(group.size()) || group[j] < 0 ||
                    group[j] != group[segment.rider] || objects[j].kind() != 7 || !PlacesItself(j))
                    continue;
                move.AddPoint(j, objects[j].as_point() + shift);
            }
            (i < aimed ? ahead : candidates).push_back(std::move(move));
        }
        candidates.insert(candidates.begin(), std::make_move_iterator(ahead.begin()),
                          std::make_move_iterator(ahead.end()));
    }
}

void LocationEngine::AddLineTurns(const LocationRule& rule, std::vector<LocationTransform>& candidates) const {
    const int n = static_cast<int>(objects.size());
    auto point = [this, n](int index) { return index >= 0 && index < n && objects[index].kind() == 7; };
    const auto& ix = rule.Indexes();
    auto named = [&ix](int index) { return std::find(ix.begin(), ix.end(), index) != ix.end(); };
    const double reach = CurveReach();
    // Nearest first, ahead of the rule's own moves: of places the trial rates alike the search
    // takes the first, and a move of the meeting alone, which the re-solve takes back to the
    // line as it stands, only seems to meet the rule.
    std::vector<std::pair<double, LocationTransform>> turns;
    for (const LineTurn& turn : line_turns) {
        if (!PlacesItself(turn.line) || objects[turn.line].kind() != 8 || !point(turn.pivot)) continue;
        const s_point pivot = objects[turn.pivot].as_point();
        const double px = pivot.x.AsDouble(), py = pivot.y.AsDouble();
        // The line through the pivot whose normal makes the angle with the x axis.
        auto through = [px, py](double angle) {
            const double a = std::cos(angle), b = std::sin(angle);
            return s_line(SCReal(a), SCReal(b), SCReal(-(a * px + b * py)));
        };
        // The turned line with the meeting at the place, and the line's other meetings where it
        // makes them: the meeting drawn other than a point on the same curve at the place apart
        // from it, the rest at the place nearest where they stand.
        auto add = [&](const LineTurn::Meeting& meeting, s_line const& line, s_point const& place) {
            const s_point from = objects[meeting.point].as_point();
            if (SamePlace(place, from)) return;
            LocationTransform move;
            move.AddLine(turn.line, line);
            move.AddPoint(meeting.point, place);
            for (const LineTurn::Meeting& next : turn.meetings) {
                if (next.point == meeting.point || !point(next.point) || !next.meets) continue;
                const bool apart =
                    next.curve == meeting.curve && (next.other == meeting.point || meeting.other == next.point);
                const s_point at = objects[next.point].as_point();
                bool found = false;
                s_point best;
                double best_gap = 0.0;
                for (const s_point& p : next.meets(line)) {
                    const double gap = apart ? -FigureLength(p - place) : FigureLength(p - at);
                    if (!std::isfinite(gap) || (found && !(gap < best_gap))) continue;
                    best = p;
                    best_gap = gap;
                    found = true;
                }
                if (found) move.AddPoint(next.point, best);
            }
            turns.emplace_back(FigureLength(place - from), std::move(move));
        };
        const basic_geomobj& now = objects[turn.line];
        const double start = std::atan2(now.slot(2).AsDouble(), now.slot(1).AsDouble());
        for (const LineTurn::Meeting& meeting : turn.meetings) {
            if (!point(meeting.point) || !named(meeting.point)) continue;
            if (meeting.meets) {
                // Half a turn of directions in even steps, and turns either way of the line's own
                // by halves of a step, at each place the turned line meets the curve.
                std::vector<double> angles;
                const double step = std::numbers::pi / kLineTurnSweep;
                for (int k = 1; k < kLineTurnSweep; ++k) angles.push_back(start + step * k);
                for (const double slight : {1.0 / 2.0, 1.0 / 4.0, 1.0 / 8.0, 1.0 / 16.0})
                    for (const double sense : {1.0, -1.0}) angles.push_back(start + sense * slight * step);
                for (const double angle : angles) {
                    const s_line line = through(angle);
                    for (const s_point& place : meeting.meets(line)) add(meeting, line, place);
                }
                continue;
            }
            if (!meeting.samples) continue;
            // A curve the meeting cannot be worked out on: the line through the pivot and each of
            // its samples.
            for (const s_point& place : meeting.samples(reach)) {
                const s_vector along = place - pivot;
                const double length = FigureLength(along);
                if (!(length > CloseLength()) || !std::isfinite(length)) continue;
                add(meeting, through(std::atan2(along.y.AsDouble(), along.x.AsDouble()) + 0.5 * std::numbers::pi),
                    place);
            }
        }
    }
    std::stable_sort(turns.begin(), turns.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LocationTransform> ordered;
    ordered.reserve(turns.size() + candidates.size());
    for (auto& entry : turns) ordered.push_back(std::move(entry.second));
    ordered.insert(ordered.end(), std::make_move_iterator(candidates.begin()),
                   std::make_move_iterator(candidates.end()));
    candidates = std::move(ordered);
}

bool LocationEngine::CircleStands(const CircleRiders& circle, s_point& centre, double& radius) const {
    const int n = static_cast<int>(objects.size());
    if (circle.centre < 0 || circle.centre >= n || circle.point < 0 || circle.point >= n ||
        objects[circle.centre].kind() != 7 || objects[circle.point].kind() != 7)
        return false;
    centre = objects[circle.centre].as_point();
    radius = FigureLength(objects[circle.point].as_point() - centre);
    return radius > 0.0 && std::isfinite(radius);
}

bool LocationEngine::PlacesItself(int index) const {
    if (index < 0 || index >= static_cast<int>(objects.size())) return false;
    return !(index < static_cast<int>(fixed.size()) && fixed[index]) && !IsFollowed(index);
}

void LocationEngine::MarkHeld(const LocationTransform& move, const LocationObjects& before) {
    for (const auto& [index, value] : move.moves) {
        if (index < 0 || index >= static_cast<int>(objects.size()) || index >= static_cast<int>(before.size()) ||
            value.kind() != 7 || objects[index].kind() != 7 || before[index].kind() != 7)
            continue;
        const double asked = FigureLength(value.as_point() - before[index].as_point());
        const double back = FigureLength(objects[index].as_point() - value.as_point());
        if (held.size() < objects.size()) held.resize(objects.size(), false);
        held[index] = back > 0.5 * asked;
    }
}

void LocationEngine::MarkResponse(const LocationTransform& move, const LocationObjects& before) {
    if (move.moves.size() + move.asked.size() < 2) return;
    std::vector<std::pair<int, basic_geomobj>> all = move.moves;
    all.insert(all.end(), move.asked.begin(), move.asked.end());
    for (const auto& [index, value] : all) {
        if (index < 0 || index >= static_cast<int>(group.size()) || group[index] < 0 ||
            index >= static_cast<int>(objects.size()) || index >= static_cast<int>(before.size()) ||
            value.kind() != 7 || objects[index].kind() != 7 || before[index].kind() != 7)
            continue;
        const s_vector asked = value.as_point() - before[index].as_point();
        const s_vector went = objects[index].as_point() - before[index].as_point();
        const std::complex<double> a(asked.x.AsDouble(), asked.y.AsDouble()), w(went.x.AsDouble(), went.y.AsDouble());
        // Only a clear answer counts: the point taken between a quarter of the way and four times
        // as far as asked, and well off where the move asked.
        // A move under the figure's floor of lengths asked nothing, at every size.
        if (!(FigureLength(asked) > 0.0) || !(std::abs(w) >= 0.25 * std::abs(a) && std::abs(w) <= 4.0 * std::abs(a)))
            continue;
        const std::complex<double> ratio = w / a;
        if (!(std::abs(ratio - 1.0) > 0.2) || !std::isfinite(ratio.real()) || !std::isfinite(ratio.imag())) continue;
        if (response.size() < objects.size()) response.resize(objects.size(), std::complex<double>(1.0, 0.0));
        // Only the point a group followed was asked its move times its factor: the others were
        // asked the shift itself, and where they went over it is their factor.
        const std::complex<double> factor = index == move.led ? response[index] * ratio : ratio;
        // A factor far from a map's own is no answer to keep.
        if (std::abs(factor) >= 0.1 && std::abs(factor) <= 10.0) response[index] = factor;
    }
}

bool LocationEngine::IsPinned(int index) const {
    return index >= 0 && index < static_cast<int>(pinned_moves.size()) && pinned_moves[index] >= kPinnedAfter;
}

void LocationEngine::MarkPinned(const LocationTransform& move, const LocationObjects& before, int level) {
    if (level != pinned_level) {
        const bool had = std::any_of(pinned_moves.begin(), pinned_moves.end(), [](int n) { return n >= kPinnedAfter; });
        pinned_moves.assign(objects.size(), 0);
        pinned_level = level;
        if (had && pins_used) SetRuleExactFlags(true);
    }
    if (pinned_moves.size() < objects.size()) pinned_moves.resize(objects.size(), 0);
    // A circle's riders carried with its centre or its point come back because the circle did.
    auto carried = [&](int index) {
        return std::any_of(circle_riders.begin(), circle_riders.end(), [&](const CircleRiders& circle) {
            return (MovedTo(move, circle.centre) || MovedTo(move, circle.point)) &&
                   std::find(circle.riders.begin(), circle.riders.end(), index) != circle.riders.end();
        });
    };
    bool changed = false;
    for (const auto& [index, value] : move.moves) {
        if (index < 0 || index >= static_cast<int>(objects.size()) || index >= static_cast<int>(before.size()) ||
            value.kind() != 7 || objects[index].kind() != 7 || before[index].kind() != 7)
            continue;
        const s_point was = before[index].as_point();
        if (StaysPut(was, value.as_point()) || carried(index)) continue;
        const bool pinned = IsPinned(index);
        const bool back = SolvedAlike(was, objects[index].as_point());
        pinned_moves[index] = back ? std::min(pinned_moves[index] + 1, kPinnedAfter) : 0;
        changed = changed || pinned != IsPinned(index);
    }
    if (changed && pins_used) SetRuleExactFlags(true);
}

bool LocationEngine::PutBack(const LocationTransform& move, const LocationObjects& before) const {
    if (move.empty()) return false;
    bool point_moved = false;
    for (const auto& [index, value] : move.moves) {
        if (index < 0 || index >= static_cast<int>(objects.size()) || index >= static_cast<int>(before.size()))
            return false;
        const basic_geomobj& now = objects[index];
        const basic_geomobj& was = before[index];
        double asked = 0.0, back = 0.0;
        if (value.kind() == 7 && now.kind() == 7 && was.kind() == 7) {
            asked = FigureLength(value.as_point() - was.as_point());
            back = FigureLength(now.as_point() - value.as_point());
            point_moved = true;
        } else if (value.kind() == 8 && now.kind() == 8 && was.kind() == 8) {
            asked = LineGap(value, was);
            back = LineGap(now, value);
        } else {
            return false;
        }
        if (!(back > 0.5 * asked)) return false;
    }
    // A turn of lines alone is not judged here: the points the turn carries show whether the
    // re-solve took it back to where the other lines draw them.
    return point_moved;
}

bool LocationEngine::MovesNothing(const LocationTransform& move) const {
    if (move.empty()) return false;
    return std::all_of(move.moves.begin(), move.moves.end(), [this](const auto& entry) {
        const auto& [index, value] = entry;
        if (index < 0 || index >= static_cast<int>(objects.size()) || value.kind() != 7 || objects[index].kind() != 7)
            return false;
        return StaysPut(objects[index].as_point(), value.as_point());
    });
}

bool LocationEngine::IsFutile(const LocationTransform& move) const {
    auto same = [](const LocationTransform& a, const LocationTransform& b) {
        if (a.moves.size() != b.moves.size()) return false;
        // A line the re-solve took back from one turn is drawn by the other lines: it takes it
        // back from any turn, with the points on it wherever the turn put them.
        const bool turn = TurnsLine(a);
        for (std::size_t i = 0; i < a.moves.size(); ++i) {
            const auto& [ia, va] = a.moves[i];
            const auto& [ib, vb] = b.moves[i];
            if (ia != ib || va.kind() != vb.kind()) return false;
            if (turn && (va.kind() == 7 || va.kind() == 8)) continue;
            if (va.kind() != 7 || !SolvedAlike(va.as_point(), vb.as_point())) return false;
        }
        return true;
    };
    return std::any_of(futile.begin(), futile.end(), [&](const LocationTransform& f) { return same(f, move); });
}

void LocationEngine::CreateNewGeometry(double scale) {
    s_point centre(SCReal(0.0), SCReal(0.0));
    double extent = 0.0;
    const bool has_fixed = FixedPointBounds(centre, extent);
    const double used = has_fixed && 2.0 * extent > scale ? 2.0 * extent : scale;
    const double cx = has_fixed ? centre.x.AsDouble() : 0.0, cy = has_fixed ? centre.y.AsDouble() : 0.0;
    futile.clear();
    ++m_placements;
    CFPointGenerator points;
    ForActiveObjects([&](int index) {
        const std::size_t i = static_cast<std::size_t>(index);
        if (i < fixed.size() && fixed[i]) return;
        basic_geomobj& value = objects[i];
        if (value.kind() == 7) {
            const s_point g = points.GeneratePoint();
            value.set_point(
                s_point(SCReal((g.x.AsDouble() - 0.5) * used + cx), SCReal((g.y.AsDouble() - 0.5) * used + cy)));
        } else if (value.kind() == 8) {
            SCReal drawn_a, drawn_b, c;
            points.GenerateLine(drawn_a, drawn_b, c);
            // The generator draws both parts of the normal from [0, 2 pi], so that its lines all run
            // within one quarter turn, half the directions a line can take. The solve reads a free
            // line's direction from the line the search places (a line through one given point
            // keeps it), and a rule on a point that line places cannot turn it: such a rule is met
            // only from a start that does. Each random placement after the first takes the
            // same draws about the middle of that range, which give a line of any direction.
            const double middle = m_placements > 1 ? std::numbers::pi : 0.0;
            double a = drawn_a.AsDouble() - middle, b = drawn_b.AsDouble() - middle;
            if (!(std::hypot(a, b) > 1e-8)) {
                a = drawn_a.AsDouble();
                b = drawn_b.AsDouble();
            }
            double constant = c.AsDouble() * used;
            if (has_fixed) {
                // The line's point nearest the origin, -c'(a, b), moved by the centre.
                const double px = -constant * a + cx, py = -constant * b + cy;
                constant = -(a * px + b * py);
            }
            value.set_line(s_line(SCReal(a), SCReal(b), SCReal(constant)));
        }
    });
    OnChangedGeometry();
}

// ---- anneal steps ----

double LocationEngineAnnealStep::attempt_rearrangement(double T) {
    const LocationTransform move = engine->GetRandomTransform(T);
    saved_moves = LocationTransform();
    for (const auto& [index, value] : move.moves) {
        if (index >= 0 && index < static_cast<int>(engine->objects.size())) {
            saved_moves.Add(index, engine->objects[index]);
        }
    }
    move.Apply(engine->objects);
    engine->OnChangedGeometry(move);
    return engine->Energy();
}

void LocationEngineAnnealStep::reject_rearrangement() { engine->UndoMove(saved_moves); }

void LocationEngineAnnealStep::get_limits(int& attempts, int& accepted) {
    attempts = 20 * engine->EstimateAtomicRules();
    accepted = attempts / 5;
}

int AnnealStepWithConstraintReolution::Unmade() const {
    return level >= engine->last_resolve_level ? engine->unmade : 0;
}

double AnnealStepWithConstraintReolution::Cost() const { return engine->Energy() + Unmade(); }

double AnnealStepWithConstraintReolution::attempt_rearrangement(double T) {
    // Once the re-solves are spent every proposal leaves the placement as it is.
    if (engine->ResolveBudgetSpent()) {
        saved_objects = engine->objects;
        saved_unmade = engine->unmade;
        return Cost();
    }
    const double before = Cost();
    const LocationTransform move = engine->GetRandomTransform(T);
    saved_objects = engine->objects;
    saved_unmade = engine->unmade;
    // No move left to draw: the same placement solves to the same figure, or, where the last
    // re-solve still moved it, may settle further.
    saved_settled = settled;
    if (move.empty() && (!engine->futile.empty() || settled)) return before;
    move.Apply(engine->objects);
    engine->OnChangedGeometry();
    Resolve();
    if (!engine->group.empty()) {
        engine->MarkHeld(move, saved_objects);
        engine->MarkResponse(move, saved_objects);
    }
    engine->MarkPinned(move, saved_objects, level);
    const double after = Cost();
    if (after < before) {
        engine->futile.clear();
    } else if (engine->futile.size() < LocationEngine::kFutileKept && engine->PutBack(move, saved_objects)) {
        engine->futile.push_back(move);
    }
    return after;
}

void AnnealStepWithConstraintReolution::Resolve() {
    if (!model || !interface || !name_map) return;
    solved_from = engine->objects;
    model->ResolveForLocationEngine(*interface, engine, *name_map, level);
    settled = SameObjects(engine->objects, solved_from);
}

bool AnnealStepWithConstraintReolution::MetInFigure() {
    figure_met = Unmade() == 0 && engine->FigureMisses() == 0 && !engine->FoldedPolygon();
    return figure_met;
}

bool AnnealStepWithConstraintReolution::should_quit(double cost) {
    return cost <= 0.0 || (engine->m_drawn_met && MetInFigure());
}

double AnnealStepWithConstraintReolution::initialize() {
    engine->futile.clear();
    // Even with the re-solves spent, a fresh placement is solved once and judged: one that meets
    // every rule is taken.
    Resolve();
    return Cost();
}

// ---- searches ----

bool LocationEngine::FindValidGeometry(CFModel* model_value, GeometryEngineNameBasedInterface& nbi, CEStringIntMap& map,
                                       int first_level, int last_level) {
    if (!HaveMovableObjects()) return true;
    model = model_value;
    interface = &nbi;
    name_map = &map;
    phase = 0;
    resolve_steps = 0;
    resolve_with_model = true;
    first_resolve_level = first_level;
    last_resolve_level = last_level;
    if (CountParts() > 1) return FindValidGeometryByParts(nbi, map);
    return FindValidGeometry(nbi, map);
}

bool LocationEngine::FindValidGeometryByParts(GeometryEngineNameBasedInterface& nbi, CEStringIntMap& map) {
    const int parts = CountParts();
    auto part_at = [this](int index) { return index >= 0 && index < static_cast<int>(part.size()) ? part[index] : -1; };
    // Each rule by the part of its objects; the rule that keeps every point apart from every
    // other is made again for each part over that part's points.
    std::vector<std::unique_ptr<LocationRule>> all = std::move(rules);
    std::vector<int> rule_part(all.size(), -1);
    bool distinct = false;
    for (std::size_t r = 0; r < all.size(); ++r) {
        if (dynamic_cast<DistinctPoints*>(all[r].get())) {
            distinct = true;
            rule_part[r] = -2;
            continue;
        }
        for (int index : all[r]->Indexes())
            if (part_at(index) >= 0) {
                rule_part[r] = part_at(index);
                break;
            }
    }
    std::vector<std::vector<int>> corners = std::move(polygon_corners);
    // The rules and polygons of each part, in their order.
    std::vector<std::vector<std::size_t>> part_rules(static_cast<std::size_t>(parts)),
        part_corners(static_cast<std::size_t>(parts));
    for (std::size_t r = 0; r < all.size(); ++r)
        if (rule_part[r] >= 0) part_rules[static_cast<std::size_t>(rule_part[r])].push_back(r);
    for (std::size_t c = 0; c < corners.size(); ++c)
        if (!corners[c].empty() && part_at(corners[c].front()) >= 0)
            part_corners[static_cast<std::size_t>(part_at(corners[c].front()))].push_back(c);
    // Takes in the rules and polygons of part p, or with p -1 puts every rule back in its place.
    std::vector<std::size_t> taken;
    auto take = [&](int p) {
        for (std::size_t k = 0; k < taken.size(); ++k) all[taken[k]] = std::move(rules[k]);
        taken.clear();
        rules.clear();
        polygon_corners.clear();
        active_part = p;
        if (p >= 0) {
            for (std::size_t r : part_rules[static_cast<std::size_t>(p)]) {
                taken.push_back(r);
                rules.push_back(std::move(all[r]));
            }
            for (std::size_t c : part_corners[static_cast<std::size_t>(p)]) polygon_corners.push_back(corners[c]);
        } else {
            rules = std::move(all);
            polygon_corners = corners;
        }
        m_indexed_rules = static_cast<std::size_t>(-1);
        m_identical_kept = false;
        m_draws.clear();
        futile.clear();
        NewVersion();
        atomic_rules = CountAtomicRules();
    };
    std::vector<char> movable(static_cast<std::size_t>(parts), 0);
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (part_at(static_cast<int>(i)) >= 0 && PlacesItself(static_cast<int>(i)))
            movable[static_cast<std::size_t>(part[i])] = 1;
    const int last_phase = last_resolve_level + plain_phases - first_resolve_level + 1;
    bool all_met = true;
    for (int p = 0; p < parts; ++p) {
        // A spent budget leaves the parts not yet searched where they stand, unmet.
        if (OutOfTime()) {
            all_met = false;
            break;
        }
        take(p);
        if (rules.empty()) continue;
        // A part with nothing to move is judged as it stands, as the last phase judges.
        if (!movable[static_cast<std::size_t>(p)]) {
            phase = last_phase;
            if (!pins_used) SetRuleExactFlags(true);
            all_met = all_met && !HasViolatedRule() && !FoldedPolygon();
            continue;
        }
        if (distinct) {
            std::vector<int> points;
            ForActiveObjects([&](int i) {
                if (objects[i].kind() == 7) points.push_back(i);
            });
            AddRule(new DistinctPoints(std::move(points)));
        }
        phase = 0;
        resolve_steps = 0;
        pinned_level = -1;
        all_met = FindValidGeometry(nbi, map) && all_met;
        if (distinct) rules.pop_back();
    }
    take(-1);
    phase = last_phase;
    OnChangedGeometry();
    return all_met;
}

bool LocationEngine::FindValidGeometry(GeometryEngineNameBasedInterface& nbi, CEStringIntMap& map) {
    // Requirements that no placement meets end with the last random placement, never a loop.
    // A search the budget stops keeps the placement of the attempt that came furthest: the
    // attempt it cut may have just begun from a random placement.
    // Among attempts that reached one phase, the one that misses fewest lines of the figure, then
    // the one of least energy: an attempt whose rules fail only by their margins is a figure.
    LocationObjects furthest;
    int furthest_phase = -1, furthest_misses = 0;
    double furthest_energy = 0.0;
    // An attempt whose phases give up early leaves re-solves unspent: while some are left, the
    // search goes on from further random placements, up to kResolvedAttempts in all.
    auto another = [this](int attempt) {
        return attempt < kAttempts || (attempt < kResolvedAttempts && resolve_with_model && !ResolvesSpent());
    };
    for (int attempt = 0; another(attempt); ++attempt) {
        attempt_step_end = std::min(resolve_steps + kAttemptResolveSteps, kResolveStepLimit);
        if (FindValidGeometryAllPhases(nbi, map)) return true;
        if (OutOfTime()) {
            if (furthest_phase >= 0 && phase <= furthest_phase) {
                objects = furthest;
                OnChangedGeometry();
            }
            return false;
        }
        const double energy = Energy();
        const int misses = FigureMisses();
        if (phase > furthest_phase ||
            (phase == furthest_phase &&
             (misses < furthest_misses || (misses == furthest_misses && energy < furthest_energy)))) {
            furthest = objects;
            furthest_phase = phase;
            furthest_misses = misses;
            furthest_energy = energy;
        }
        CreateNewGeometry(retry_scale);
    }
    // A search that runs out keeps the attempt that came furthest too: the last random placement
    // would leave unmet the rules that every attempt met, beside the one none could.
    if (furthest_phase >= 0) {
        objects = furthest;
        OnChangedGeometry();
    }
    return false;
}

bool LocationEngine::FindValidGeometryAllPhases(GeometryEngineNameBasedInterface& nbi, CEStringIntMap& map) {
    const int n = last_resolve_level + plain_phases - first_resolve_level;
    if (n < 0) return true;
    reach = 0.0;
    walk_extent = 0.0;
    // What the re-solves told of the points of another placement says nothing of this one's.
    response.clear();
    held.clear();
    bool missed = false;
    for (int p = 1; p <= n + 1; ++p) {
        phase = p;
        if (CountActiveRules() == 0) continue;
        // A level judged again after a lower one missed a rule searches briefly: a fresh
        // placement meets the rules sooner than a long search from one that missed them.
        resolve_step_end =
            missed ? std::min(resolve_steps + kSecondChanceResolveSteps, attempt_step_end) : attempt_step_end;
        // A level below the whole model takes at most half the re-solves left: what it misses the
        // whole model judges again, and a search spent there would leave the whole model none,
        // nor any further placement.
        if (p > plain_phases && p <= n)
            resolve_step_end = std::min(resolve_step_end, resolve_steps + (attempt_step_end - resolve_steps) / 2);
        if (p == plain_phases + 1) SetReach();
        const bool met = FindValidGeometryOneShot(nbi, map);
        resolve_step_end = attempt_step_end;
        // A re-solve below the whole model leaves out the constraints of the later levels, which
        // may be what places a rule's points: a rule it cannot meet is judged again at the next.
        // A plain phase that misses only rules on points a re-solve places from the moved ones
        // hands its placement to the phases that re-solve, which move those points with them.
        if (!met && p == plain_phases && resolve_with_model && MissesOnlyFollowing()) continue;
        if (!met && (p <= plain_phases || p == n + 1)) return false;
        if (!met) missed = true;
    }
    return true;
}

bool LocationEngine::FindValidGeometryOneShot(GeometryEngineNameBasedInterface& nbi, CEStringIntMap& map) {
    if (pins_used != (phase > plain_phases)) SetRuleExactFlags(phase > plain_phases);
    if (phase <= plain_phases) {
        LocationEngineAnnealStep step(this);
        annealer anneal(&step);
        anneal.checker = &step;
        anneal.do_anneal();
        return !HasViolatedRule();
    }
    AnnealStepWithConstraintReolution step(this, model, &nbi, &map, phase - plain_phases + 1);
    const double start = step.initialize();
    // The walk starts from the first solved placement of the attempt, not from the sketch the
    // plain phases left, which the solve may draw far tighter.
    s_point centre;
    double extent = 0.0;
    if (!(walk_extent > 0.0) && ActivePointBounds(centre, extent)) walk_extent = std::max(extent, figure_unit());
    if (start <= 0.0) return true;
    // A placement that an earlier phase left met in the figure is kept.
    if (m_drawn_met && step.MetInFigure()) return true;
    annealer anneal(&step);
    anneal.checker = &step;
    anneal.do_anneal();
    if (step.figure_met && step.MetInFigure()) return true;
    // Corners of a polygon the solve put on one place (drawn to where their sketches meet the
    // circle) are no figure the final check keeps either.
    return !HasViolatedRule() && step.Unmade() == 0 && !FoldedPolygon();
}

bool LocationEngine::FindValidGeometry(bool resolve) {
    resolve_with_model = resolve;
    bool result = true;
    int previous = 0;
    for (int p = 1; p <= 3; ++p) {
        phase = p;
        const int active = CountActiveRules();
        if (active > previous) result = FindValidGeometryOnePass();
        previous = active;
    }
    return result;
}

bool LocationEngine::FindValidGeometryOnePass() {
    bool result = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        result = FindValidGeometryOneShot(5);
        if (result || OutOfTime()) break;
        CreateNewGeometry(retry_scale);
    }
    return result;
}

bool LocationEngine::FindValidGeometryOneShot(int level) {
    const bool resolves = resolve_with_model && model && interface && name_map;
    if (pins_used != resolves) SetRuleExactFlags(resolves);
    if (resolves) {
        AnnealStepWithConstraintReolution step(this, model, interface, name_map, level);
        if (step.initialize() <= 0.0) return true;
        annealer anneal(&step);
        anneal.checker = &step;
        anneal.do_anneal();
    } else {
        LocationEngineAnnealStep step(this);
        annealer anneal(&step);
        anneal.checker = &step;
        anneal.do_anneal();
    }
    return !HasViolatedRule();
}
