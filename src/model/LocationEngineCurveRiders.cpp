/*
 * Proposes places to try for points that ride on curves, circles and lines, either as plain places
 * or as one-point moves put at the front of a candidate list. The curve code first asks whether
 * the curve still stands where it was first sampled, and failing that whether it runs through the
 * rider now; a curve that passes neither test yields nothing. That first sampling is remembered in
 * the curve record itself, so the methods share it even though they are const. Borders and gap
 * functions gathered from the active rules cut each carrier into stretches, whose middles become
 * candidates.
 */
#include <algorithm>
#include <cmath>
#include <memory>

#include "model/LocationEngine.h"

namespace {

// Whether the curve stands where the first sweep found it: not once the search has moved it.
bool Stands(const LocationEngine::CurveRiders& curve, double reach) {
    // Once set, the flag stays set here: a curve found moved is not sampled again to see whether
    // it came back.
    if (curve.moves) return false;
    // A first reach of 0 means that no sampling has been recorded yet.
    if (curve.first_reach == 0.0) {
        curve.first_reach = reach;
        curve.first = curve.samples(reach);
        return !curve.first.empty();
    }
    // Sampled at the first reach, not the present one: samples depend on the reach, so a figure
    // that merely grew would otherwise pass for a moved curve.
    const std::vector<s_point> now = curve.samples(curve.first_reach);
    bool same = now.size() == curve.first.size();
    // The tolerance scales with the figure: at a first reach of 200 a sample may drift by 2e-7. A
    // distance that is not a number fails the test and counts as a move.
    for (std::size_t i = 0; same && i < now.size(); ++i)
        same = FigureLength(now[i] - curve.first[i]) <= 1e-9 * curve.first_reach;
    curve.moves = !same;
    return same;
}

// Whether the curve runs through the rider's place, as the curve stands now.
bool ThroughRider(const LocationEngine::CurveRiders& curve, s_point const& rider) {
    return curve.through && curve.through(rider);
}

} // namespace

// Twice the largest coordinate plus the larger side of the bounding box. Points (1, 2) and (5, -3)
// give 2 * 5 + max(4, 5) = 15; with no finite point the result is 0.
double LocationEngine::CurveReach() const {
    // A span without ends is sampled as far as the placement reaches and as far again.
    double far = 0.0, low_x = 0.0, high_x = 0.0, low_y = 0.0, high_y = 0.0;
    // The box starts from the first finite point rather than from the origin, which would widen
    // the box of a figure lying far away.
    bool first = true;
    for (const basic_geomobj& object : objects) {
        if (object.kind() != 7) continue;
        const s_point p = object.as_point();
        const double x = p.x.AsDouble(), y = p.y.AsDouble();
        // One unplaced point would otherwise make the reach infinite or not a number for all
        // curves.
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        far = std::max({far, std::fabs(x), std::fabs(y)});
        low_x = first ? x : std::min(low_x, x);
        high_x = first ? x : std::max(high_x, x);
        low_y = first ? y : std::min(low_y, y);
        high_y = first ? y : std::max(high_y, y);
        first = false;
    }
    return 2.0 * far + std::max(high_x - low_x, high_y - low_y);
}

// Answers from the first curve that lists the rider; later curves are not consulted. An index out
// of range, or an object that does not place itself, gets an empty list.
std::vector<s_point> LocationEngine::RiderCurvePlaces(int index) const {
    if (index < 0 || index >= static_cast<int>(objects.size()) || objects[index].kind() != 7 || !PlacesItself(index))
        return {};
    for (const CurveRiders& curve : curve_riders) {
        if (std::find(curve.riders.begin(), curve.riders.end(), index) == curve.riders.end()) continue;
        const double reach = CurveReach();
        if (!Stands(curve, reach) && !ThroughRider(curve, objects[index].as_point())) return {};
        return curve.samples(reach);
    }
    return {};
}

// Finds where the line from one place through another meets the rider's curve, keeping the
// meetings that lie past the second place.
std::vector<s_point> LocationEngine::RiderCurveAims(int index, s_point const& from, s_point const& through) const {
    std::vector<s_point> aims;
    if (index < 0 || index >= static_cast<int>(objects.size()) || objects[index].kind() != 7 || !PlacesItself(index))
        return aims;
    const s_vector way = through - from;
    const double length = FigureLength(way);
    // Written as a negation so that a length that is not a number is refused too; the division
    // below needs a length above zero.
    if (!(length > CloseLength()) || !std::isfinite(length)) return aims;
    for (const CurveRiders& curve : curve_riders) {
        if (std::find(curve.riders.begin(), curve.riders.end(), index) == curve.riders.end()) continue;
        const bool stands = Stands(curve, CurveReach());
        if (!curve.meets || (!stands && !ThroughRider(curve, objects[index].as_point()))) return aims;
        const double dx = way.x.AsDouble(), dy = way.y.AsDouble();
        // The normal is the way turned a quarter, and c puts the starting place on the line. From
        // (1, 2) along (3, 4): a = -4, b = 3, c = -2, and -4 * 1 + 3 * 2 - 2 = 0.
        const double a = -dy, b = dx, c = -(a * from.x.AsDouble() + b * from.y.AsDouble());
        for (const s_point& place : curve.meets(s_line(SCReal(a), SCReal(b), SCReal(c)))) {
            const s_vector out = place - from;
            // The share of the way covered, 0 at the start and 1 at the second place. With the way
            // (3, 4), a place (6, 8) from the start gives 50 / 25 = 2 and is kept; places behind
            // or between are dropped.
            const double ahead = (out.x.AsDouble() * dx + out.y.AsDouble() * dy) / (length * length);
            if (std::isfinite(ahead) && ahead > 1.0) aims.push_back(place);
        }
        return aims;
    }
    return aims;
}

void LocationEngine::AddCurveSweeps(const LocationRule& rule, std::vector<LocationTransform>& candidates) const {
    const double reach = CurveReach();
    for (const CurveRiders& curve : curve_riders) {
        std::vector<s_point> samples;
        // The samples are taken at most once per curve, and not at all when the rule has no
        // movable rider on it.
        bool sampled = false;
        for (int index : rule.Indexes()) {
            if (std::find(curve.riders.begin(), curve.riders.end(), index) == curve.riders.end()) continue;
            if (!PlacesItself(index) || objects[index].kind() != 7) continue;
            if (!sampled) {
                sampled = true;
                // A curve the search has moved is swept only where the rider stands on it: a
                // re-solve whose move was undone leaves the curve where that move put it.
                if (!Stands(curve, reach) && !ThroughRider(curve, objects[index].as_point())) break;
                samples = curve.samples(reach);
            }
            // Nearest first: of places the trial rates alike, the search takes the first, and the
            // rule's own moves, off the curve, come after.
            const s_point at = objects[index].as_point();
            std::vector<std::pair<double, s_point>> order;
            for (const s_point& p : samples) {
                const double d = FigureLength(p - at);
                // A distance of 0 would be a move to where the point already is.
                if (std::isfinite(d) && d > 0.0) order.emplace_back(d, p);
            }
            // Stable, so samples equally far from the rider keep their order along the curve.
            std::stable_sort(order.begin(), order.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<LocationTransform> swept;
            for (const auto& entry : order) {
                LocationTransform move;
                move.AddPoint(index, entry.second);
                swept.push_back(std::move(move));
            }
            // Each batch goes before what is already there: riders 3 and then 5 of one curve leave
            // the moves of 5 first, then those of 3, then the earlier candidates.
            candidates.insert(candidates.begin(), std::make_move_iterator(swept.begin()),
                              std::make_move_iterator(swept.end()));
        }
    }
}

std::vector<s_line> LocationEngine::BordersOf(int index) const {
    std::vector<s_line> borders;
    for (const std::unique_ptr<LocationRule>& rule : rules) {
        const auto& ix = rule->Indexes();
        if (!rule->Active(phase) || std::find(ix.begin(), ix.end(), index) == ix.end()) continue;
        for (const s_line& line : rule->Borders(objects, index)) {
            const double a = line.normal.x.AsDouble(), b = line.normal.y.AsDouble(), c = line.c.AsDouble();
            // Callers divide by the length of the normal, so a border with a zero normal must not
            // get through.
            if (std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::hypot(a, b) > 0.0)
                borders.push_back(line);
        }
    }
    return borders;
}

// Gathers a gap function from each active rule on the object that can give a gap at its present
// place.
std::vector<std::function<double(s_point const&)>> LocationEngine::BorderGapsOf(int index) const {
    std::vector<std::function<double(s_point const&)>> gaps;
    for (const std::unique_ptr<LocationRule>& rule : rules) {
        const auto& ix = rule->Indexes();
        if (!rule->Active(phase) || std::find(ix.begin(), ix.end(), index) == ix.end()) continue;
        double gap = 0.0;
        if (!rule->BorderGap(objects, index, objects[index].as_point(), gap)) continue;
        const LocationRule* of = rule.get();
        // The function holds bare pointers to the engine and the rule, and reads the objects when
        // called, so it must outlive neither. Not-a-number marks a place where the rule gives no
        // gap.
        gaps.push_back([this, of, index](s_point const& place) {
            double there = 0.0;
            return of->BorderGap(objects, index, place, there) ? there : NAN;
        });
    }
    return gaps;
}

// Offers the middle of each stretch between neighbouring borders, on each circle, line or curve
// the point rides, so a trial can land in a stretch the point is not in now.
void LocationEngine::AddStretchMiddles(const LocationRule& rule, std::vector<LocationTransform>& candidates) const {
    std::vector<LocationTransform> middles;
    const int n = static_cast<int>(objects.size());
    // An index the rule lists twice is handled once.
    std::vector<int> done;
    for (int index : rule.Indexes()) {
        if (index < 0 || index >= n || objects[index].kind() != 7 || !PlacesItself(index) ||
            std::find(done.begin(), done.end(), index) != done.end())
            continue;
        done.push_back(index);
        const std::vector<s_line> borders = BordersOf(index);
        const std::vector<std::function<double(s_point const&)>> gaps = BorderGapsOf(index);
        if (borders.empty() && gaps.empty()) continue;
        const s_point at = objects[index].as_point();
        std::vector<s_point> places;
        for (const CircleRiders& circle : circle_riders) {
            const bool on = index == circle.point ||
                            std::find(circle.riders.begin(), circle.riders.end(), index) != circle.riders.end();
            s_point c;
            double r = 0.0;
            if (!on || !CircleStands(circle, c, r)) continue;
            const double cx = c.x.AsDouble(), cy = c.y.AsDouble();
            // The angles about the centre at which each border crosses the circle.
            std::vector<double> angles;
            for (const s_line& line : borders) {
                const double a = line.normal.x.AsDouble(), b = line.normal.y.AsDouble();
                const double norm = std::hypot(a, b);
                // The signed distance of the centre from the border. A border that misses the
                // circle or just touches it cuts off no arc and is skipped.
                const double gap = (a * cx + b * cy + line.c.AsDouble()) / norm;
                if (!std::isfinite(gap) || !(std::fabs(gap) < r)) continue;
                // From the centre towards the border's place nearest it, and half the arc it cuts off.
                const double towards = std::atan2(b, a) + (gap > 0.0 ? M_PI : 0.0);
                const double half = std::acos(std::fabs(gap) / r);
                for (const double angle : {towards - half, towards + half}) {
                    // The remainder keeps the sign of the angle, so negatives gain a full turn;
                    // sorting needs all crossings within one turn.
                    double turned = std::fmod(angle, 2.0 * M_PI);
                    if (turned < 0.0) turned += 2.0 * M_PI;
                    angles.push_back(turned);
                }
            }
            // And where each curved border's gap changes sign round the circle.
            for (const auto& gap : gaps) {
                const auto round = [&](double angle) {
                    return gap(s_point(c.x + SCReal(r * std::cos(angle)), c.y + SCReal(r * std::sin(angle))));
                };
                for (const double angle : SignChanges(round, 0.0, 2.0 * M_PI, kCircleGapSamples))
                    angles.push_back(angle);
            }
            std::sort(angles.begin(), angles.end());
            for (std::size_t k = 0; k < angles.size(); ++k) {
                // The last stretch wraps past the full turn to the first crossing. Crossings at 60
                // and 300 degrees give middles at 180 and 360; a single crossing gives the point
                // opposite it.
                const double low = angles[k], high = k + 1 < angles.size() ? angles[k + 1] : angles[0] + 2.0 * M_PI;
                // Borders crossing at the same place leave a stretch of no width.
                if (!(high - low > 1e-12)) continue;
                const double middle = 0.5 * (low + high);
                places.push_back(s_point(c.x + SCReal(r * std::cos(middle)), c.y + SCReal(r * std::sin(middle))));
            }
        }
        const double reach = CurveReach();
        for (const LineRiders& line : line_riders) {
            s_line drawn;
            if (!line.line || std::find(line.riders.begin(), line.riders.end(), index) == line.riders.end() ||
                !line.line(drawn))
                continue;
            const double a = drawn.normal.x.AsDouble(), b = drawn.normal.y.AsDouble(), norm = std::hypot(a, b);
            const double off = (a * at.x.AsDouble() + b * at.y.AsDouble() + drawn.c.AsDouble()) / norm;
            // Only a line that runs through the point as it stands: one the search has moved
            // since the solve is left to that move.
            if (!(norm > 0.0) || !std::isfinite(off) || !(std::fabs(off) <= CloseLength())) continue;
            // The line from its place nearest the origin, by the distance along it.
            const double fx = -a * drawn.c.AsDouble() / (norm * norm), fy = -b * drawn.c.AsDouble() / (norm * norm);
            const double ux = -b / norm, uy = a / norm;
            const auto along = [&](double t) { return s_point(SCReal(fx + t * ux), SCReal(fy + t * uy)); };
            // The ends close the outer stretches, so a line no border crosses still offers its
            // middle, at distance 0.
            std::vector<double> cuts{-reach, reach};
            for (const s_line& border : borders) {
                const double ba = border.normal.x.AsDouble(), bb = border.normal.y.AsDouble();
                // A parallel border has slant 0, which makes t infinite or not a number, and the
                // next test drops it.
                const double slant = ba * ux + bb * uy, t = -(ba * fx + bb * fy + border.c.AsDouble()) / slant;
                if (std::isfinite(t) && std::fabs(t) < reach) cuts.push_back(t);
            }
            for (const auto& gap : gaps) {
                const auto read = [&](double t) { return gap(along(t)); };
                for (const double t : SignChanges(read, -reach, reach, kLineGapSamples)) cuts.push_back(t);
            }
            std::sort(cuts.begin(), cuts.end());
            for (std::size_t k = 0; k + 1 < cuts.size(); ++k)
                if (cuts[k + 1] - cuts[k] > 1e-12 * reach) places.push_back(along(0.5 * (cuts[k] + cuts[k + 1])));
        }
        for (const CurveRiders& curve : curve_riders) {
            if (!curve.stretches || std::find(curve.riders.begin(), curve.riders.end(), index) == curve.riders.end())
                continue;
            if (!Stands(curve, reach) && !ThroughRider(curve, at)) continue;
            // The curve works out its own middles, given the same borders and gaps.
            for (const s_point& place : curve.stretches(reach, borders, gaps)) places.push_back(place);
        }
        for (const s_point& place : places) {
            if (FigureLength(place - at) <= CloseLength()) continue;
            LocationTransform move;
            move.AddPoint(index, place);
            middles.push_back(std::move(move));
        }
    }
    // Inserted once for all points, so the middles keep the order in which they were found, ahead
    // of the earlier candidates.
    candidates.insert(candidates.begin(), std::make_move_iterator(middles.begin()),
                      std::make_move_iterator(middles.end()));
}
