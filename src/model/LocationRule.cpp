#include "model/LocationRule.h"

#include <algorithm>
#include <cmath>

#include "geometry/edge.h"
#include "geometry/geometry_type.h"

double radian_clearance = 5.0 * M_PI / 180.0;

void dbl_dir(s_point a, s_point b, double& dx, double& dy) {
    double x = b.x.AsDouble() - a.x.AsDouble();
    double y = b.y.AsDouble() - a.y.AsDouble();
    double length = std::sqrt(x * x + y * y);
    if (!(length >= 1e-8 * figure_unit())) {
        dx = 1.0;
        dy = 0.0;
        return;
    }
    dx = x / length;
    dy = y / length;
}

std::vector<double> SignChanges(std::function<double(double)> const& value, double from, double to, int samples) {
    std::vector<double> changes;
    if (!std::isfinite(from) || !std::isfinite(to) || !(from < to) || samples < 2) return changes;
    std::vector<std::pair<double, double>> read;
    for (int i = 0; i < samples; ++i) {
        const double u = i + 1 < samples ? from + (to - from) * i / (samples - 1) : to;
        const double v = value(u);
        if (std::isfinite(v)) read.emplace_back(u, v);
    }
    // Each dip towards zero between a sample's neighbours, by golden sections.
    std::vector<std::pair<double, double>> dips;
    for (std::size_t i = 1; i + 1 < read.size(); ++i) {
        const double v = read[i].second;
        const bool low = v > 0.0 && v <= read[i - 1].second && v <= read[i + 1].second;
        const bool high = v < 0.0 && v >= read[i - 1].second && v >= read[i + 1].second;
        if (!low && !high) continue;
        const double sense = low ? 1.0 : -1.0, ratio = 0.5 * (std::sqrt(5.0) - 1.0);
        double a = read[i - 1].first, b = read[i + 1].first;
        double c = b - ratio * (b - a), d = a + ratio * (b - a), vc = sense * value(c), vd = sense * value(d);
        for (int k = 0; k < 60 && std::isfinite(vc) && std::isfinite(vd); ++k) {
            if (vc < vd) {
                b = d;
                d = c;
                vd = vc;
                c = b - ratio * (b - a);
                vc = sense * value(c);
            } else {
                a = c;
                c = d;
                vc = vd;
                d = a + ratio * (b - a);
                vd = sense * value(d);
            }
            if (vc < 0.0 || vd < 0.0) break;
        }
        const double u = vc < vd ? c : d, v2 = value(u);
        if (std::isfinite(v2) && (v2 < 0.0) != (v < 0.0)) dips.emplace_back(u, v2);
    }
    read.insert(read.end(), dips.begin(), dips.end());
    std::sort(read.begin(), read.end());
    for (std::size_t i = 1; i < read.size(); ++i) {
        const bool before = read[i - 1].second < 0.0;
        if (before == (read[i].second < 0.0)) continue;
        double low = read[i - 1].first, high = read[i].first;
        for (int k = 0; k < 50; ++k) {
            const double middle = 0.5 * (low + high), there = value(middle);
            if (!std::isfinite(there)) break;
            ((there < 0.0) == before ? low : high) = middle;
        }
        changes.push_back(0.5 * (low + high));
    }
    return changes;
}

void LocationTransform::AddPoint(int index, s_point p) {
    basic_geomobj value;
    value.set_point(p);
    Add(index, value);
}

void LocationTransform::AddLine(int index, s_line l) {
    basic_geomobj value;
    value.set_line(l);
    Add(index, value);
}

void LocationTransform::Apply(LocationObjects& objects) const {
    for (auto const& [index, value] : moves) {
        if (index >= 0 && index < static_cast<int>(objects.size())) objects[index] = value;
    }
}

s_point LocationRule::Point(LocationObjects const& objects, int k) const {
    int index = k >= 0 && k < Size() ? m_indexes[k] : -1;
    if (index < 0 || index >= static_cast<int>(objects.size())) return s_point(0.0, 0.0);
    return objects[index].as_point();
}

void LocationRule::ReadPoints(LocationObjects const& objects, std::initializer_list<s_point*> places) const {
    int k = 0;
    for (s_point* place : places) *place = Point(objects, k++);
}

s_line LocationRule::Line(LocationObjects const& objects, int k) const {
    int index = k >= 0 && k < Size() ? m_indexes[k] : -1;
    if (index < 0 || index >= static_cast<int>(objects.size())) return s_line();
    basic_geomobj const& value = objects[index];
    return s_line(value.slot(1), value.slot(2), value.slot(3));
}

namespace {

constexpr double kPlainLimit = 1e100;

bool Plain(SCReal const& value) { return value.IsFinite() && std::fabs(value.AsDouble()) <= kPlainLimit; }

bool Plain(s_point const& p) { return Plain(p.x) && Plain(p.y); }

// A length above 1e-6 of the figure's unit gives 1 / length times the vector; a shorter one
// whose larger component is above 1e-12 of the unit its direction, read from the components
// over that component, as the geometry's vectors read it; anything else (1, 0). The rules read
// only the figure's points, so that the floors are lengths at every size: one of 1e-6 would take
// a side of a figure a thousandth across for a point where its copy at unit size has a direction,
// and give a side a thousand times larger a direction its copy lacks.
void PlainNormalise(double& x, double& y) {
    const double squared = x * x + y * y;
    const double floor = 1e-6 * figure_unit();
    if (squared > floor * floor) {
        const double k = 1.0 / std::sqrt(squared);
        x = x * k;
        y = y * k;
    } else if (const double m = std::max(std::fabs(x), std::fabs(y)); m > 1e-12 * figure_unit()) {
        const double scale = 1.0 / m;
        const double u = x * scale, v = y * scale;
        const double k = 1.0 / std::sqrt(u * u + v * v);
        x = u * k;
        y = v * k;
    } else {
        x = 1.0;
        y = 0.0;
    }
}

} // namespace

bool LocationRule::PlainPoints(LocationObjects const& objects, double* xy, int count) const {
    for (int k = 0; k < count; ++k) {
        const int index = k < Size() ? m_indexes[k] : -1;
        if (index < 0 || index >= static_cast<int>(objects.size())) {
            xy[2 * k] = xy[2 * k + 1] = 0.0;
            continue;
        }
        const SCReal &x = objects[index].slot(1), &y = objects[index].slot(2);
        if (!Plain(x) || !Plain(y)) return false;
        xy[2 * k] = x.AsDouble();
        xy[2 * k + 1] = y.AsDouble();
    }
    return true;
}

namespace {

// The sign of the turn at b, 0 where the sine of the turn is within the clearance.
int PlainTurn(double ax, double ay, double bx, double by, double cx, double cy, double clearance) {
    double ux = bx - ax, uy = by - ay, vx = cx - bx, vy = cy - by;
    PlainNormalise(ux, uy);
    PlainNormalise(vx, vy);
    const double s = ux * vy - uy * vx;
    if (s > clearance) return 1;
    if (s < -clearance) return -1;
    return 0;
}

} // namespace

int LocationRule::PlainCW(double ax, double ay, double bx, double by, double cx, double cy) {
    return PlainTurn(ax, ay, bx, by, cx, cy, radian_clearance);
}

void LocationRule::PlainLine(double x1, double y1, double x2, double y2, double& a, double& b, double& c) {
    const double dx = x2 - x1, dy = y2 - y1;
    if (std::fabs(dx) < 1e-12 && std::fabs(dy) < 1e-12) {
        a = 1.0;
        b = 0.0;
    } else {
        // A quarter turn anticlockwise, negated as SCReal negates: 0 - y.
        a = 0.0 - dy;
        b = dx;
        PlainNormalise(a, b);
    }
    c = (0.0 - a) * x1 + (0.0 - b) * y1;
}

int LocationRule::CW(s_point a, s_point b, s_point c) {
    if (Plain(a) && Plain(b) && Plain(c))
        return PlainCW(a.x.AsDouble(), a.y.AsDouble(), b.x.AsDouble(), b.y.AsDouble(), c.x.AsDouble(), c.y.AsDouble());
    s_vector u = b - a;
    s_vector v = c - b;
    u.normalise();
    v.normalise();
    double s = (u ^ v).AsDouble();
    if (s > radian_clearance) return 1;
    if (s < -radian_clearance) return -1;
    return 0;
}

int LocationRule::Turn(LocationObjects const& objects, int a, int b, int c) const {
    const s_point pa = Point(objects, a), pb = Point(objects, b), pc = Point(objects, c);
    if (!IsExact(a) || !IsExact(b) || !IsExact(c)) return CW(pa, pb, pc);
    return PlainTurn(pa.x.AsDouble(), pa.y.AsDouble(), pb.x.AsDouble(), pb.y.AsDouble(), pc.x.AsDouble(),
                     pc.y.AsDouble(), kExactClearance);
}

bool LocationRule::HoldsInFigure(LocationObjects const& objects) {
    std::vector<bool> kept(m_indexes.size(), true);
    m_exact.swap(kept);
    const bool holds = Holds(objects);
    m_exact.swap(kept);
    return holds;
}

bool LocationRule::Flat(LocationObjects const& objects, int a, int b, int c) const {
    const s_point pa = Point(objects, a), pb = Point(objects, b), pc = Point(objects, c);
    double ux = (pb.x - pa.x).AsDouble(), uy = (pb.y - pa.y).AsDouble();
    double vx = (pc.x - pb.x).AsDouble(), vy = (pc.y - pb.y).AsDouble();
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (!(lu > 0.0) || !(lv > 0.0) || !std::isfinite(lu) || !std::isfinite(lv)) return false;
    // Straight on, not doubling back.
    return ux * vx + uy * vy > 0.0 && std::fabs((ux * vy - uy * vx) / (lu * lv)) <= kExactClearance;
}

bool LocationRule::PositiveSide(s_point p, s_line l) { return distance(p, l) > SCReal(0); }

void LocationRule::SetExactFlags(std::vector<bool> const& engine_exact) {
    m_exact.clear();
    for (int index : m_indexes)
        m_exact.push_back(index >= 0 && index < static_cast<int>(engine_exact.size()) && engine_exact[index]);
}

void LocationRule::SetFixedFlags(std::vector<bool> const& engine_fixed) {
    ++m_fixed_version;
    m_fixed.clear();
    for (int index : m_indexes) {
        m_fixed.push_back(index >= 0 && index < static_cast<int>(engine_fixed.size()) && engine_fixed[index]);
    }
}

LocationTransform LocationRule::ReversedChain(LocationObjects const& objects, int a, int j) const {
    LocationTransform move;
    for (int i = a + 1; i <= j; ++i) {
        const int from = a + 1 + j - i;
        if (from == i) continue;
        const int source = Index(from);
        if (source >= 0 && source < static_cast<int>(objects.size())) move.Add(Index(i), objects[source]);
    }
    return move;
}

// ---- simple polygon ----

SimplePolygonLocationRule::SimplePolygonLocationRule(std::vector<int> indexes) : LocationRule(std::move(indexes)) {
    SetPhase(1);
}

void SimplePolygonLocationRule::Survey(LocationObjects const& objects) {
    m_stale = false;
    m_crossings.clear();
    m_cut_short = false;
    int n = Size();
    if (n <= 3) return;
    // segments_intersect refuses sides whose boxes are apart and sides with an end that is not
    // finite, so only sides whose x ranges overlap are tried: swept in the order of their left
    // ends, each side meets the sides that start before its right end. The pairs found are
    // sorted into the order of the test of every pair.
    struct Side {
        int s;
        double lo_x, hi_x, lo_y, hi_y;
    };
    std::vector<s_point> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i) points.push_back(Point(objects, i));
    // Each box is widened by the slack within which segments_intersect takes sides for meeting.
    double largest = 0.0;
    for (s_point const& p : points)
        if (is_finite_value(p.x) && is_finite_value(p.y))
            largest = std::max({largest, std::fabs(p.x.AsDouble()), std::fabs(p.y.AsDouble())});
    const double slack = meeting_slack(largest);
    std::vector<Side> sides;
    sides.reserve(n);
    for (int s = 0; s < n; ++s) {
        s_point const &p = points[s], &q = points[(s + 1) % n];
        if (!is_finite_value(p.x) || !is_finite_value(p.y) || !is_finite_value(q.x) || !is_finite_value(q.y)) continue;
        double const px = p.x.AsDouble(), qx = q.x.AsDouble(), py = p.y.AsDouble(), qy = q.y.AsDouble();
        sides.push_back({s, std::min(px, qx) - slack, std::max(px, qx) + slack, std::min(py, qy) - slack,
                         std::max(py, qy) + slack});
    }
    std::sort(sides.begin(), sides.end(),
              [](Side const& u, Side const& v) { return u.lo_x < v.lo_x || (u.lo_x == v.lo_x && u.s < v.s); });
    for (std::size_t u = 0; u < sides.size(); ++u) {
        if (u % 8 == 0 && BudgetSpent()) {
            m_cut_short = true;
            break;
        }
        Side const& first = sides[u];
        std::size_t v = u + 1;
        uint64_t tested = 0;
        for (; v < sides.size() && !(first.hi_x < sides[v].lo_x); ++v) {
            Side const& second = sides[v];
            if (first.hi_y < second.lo_y || second.hi_y < first.lo_y) continue;
            int const a = std::min(first.s, second.s), j = std::max(first.s, second.s);
            if (j < a + 2 || (a == 0 && j == n - 1)) continue;
            int const ends[4] = {a, a + 1, j, (j + 1) % n};
            if (IsFixed(ends[0]) && IsFixed(ends[1]) && IsFixed(ends[2]) && IsFixed(ends[3])) continue;
            s_point crossing;
            ++tested;
            if (segments_intersect(points[ends[0]], points[ends[1]], points[ends[2]], points[ends[3]], crossing)) {
                m_crossings.emplace_back(a, j);
            }
        }
        // The sides of a large figure placed at random are long: most pairs reach the whole
        // test, which costs several steps of the sweep.
        CountLayoutWork(v - u + kLayoutStepsPerCrossingTest * tested);
    }
    std::sort(m_crossings.begin(), m_crossings.end());
}

std::vector<std::pair<int, int>> const& SimplePolygonLocationRule::Crossings(LocationObjects const& objects) {
    if (m_stale) Survey(objects);
    return m_crossings;
}

int SimplePolygonLocationRule::CountAtomicRules(LocationObjects const& objects) {
    return static_cast<int>(Crossings(objects).size());
}

double SimplePolygonLocationRule::Energy(LocationObjects const& objects) {
    const double found = static_cast<double>(Crossings(objects).size());
    return m_cut_short ? found + 1.0 : found;
}

bool SimplePolygonLocationRule::Holds(LocationObjects const& objects) {
    return Crossings(objects).empty() && !m_cut_short;
}

std::vector<LocationTransform> SimplePolygonLocationRule::Flips(LocationObjects const& objects, int k, double) {
    auto const& crossings = Crossings(objects);
    if (k < 0 || k >= static_cast<int>(crossings.size())) return {};
    auto [a, j] = crossings[k];
    return {ReversedChain(objects, a, j)};
}

// ---- convex polygon ----

ConvexPolygonLocationRule::ConvexPolygonLocationRule(std::vector<int> indexes, bool convex_value)
    : LocationRule(std::move(indexes)), convex(convex_value) {
    SetPhase(1);
}

void ConvexPolygonLocationRule::Survey(LocationObjects const& objects) {
    m_stale = false;
    m_changes.clear();
    m_straight.clear();
    m_degenerate = false;
    int n = Size();
    if (n <= 2) return;
    std::vector<int> turns(n);
    int left = 0, right = 0;
    for (int i = 0; i < n; ++i) {
        turns[i] = Turn(objects, i, (i + 1) % n, (i + 2) % n);
        if (turns[i] > 0) ++left;
        if (turns[i] < 0) ++right;
    }
    int majority = left < right ? -1 : 1;
    m_majority = majority;
    for (int i = 0; i < n; ++i) {
        // A corner the figure holds straight is one a polygon of either sense may have.
        if (turns[i] == 0 && Flat(objects, i, (i + 1) % n, (i + 2) % n)) continue;
        if (turns[i] == 0) {
            m_degenerate = true;
            m_straight.push_back(i);
        } else if (turns[i] != majority) {
            m_changes.push_back(i);
        }
    }
    m_wound = false;
    if (n >= 5 && m_changes.empty() && m_straight.empty()) {
        // The turns of a convex polygon add up to one whole turn, those of a star to two or more.
        double total = 0.0;
        for (int i = 0; i < n; ++i) {
            const s_point a = Point(objects, i), b = Point(objects, (i + 1) % n), c = Point(objects, (i + 2) % n);
            const double ux = (b.x - a.x).AsDouble(), uy = (b.y - a.y).AsDouble();
            const double vx = (c.x - b.x).AsDouble(), vy = (c.y - b.y).AsDouble();
            total += std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
        }
        m_wound = std::isfinite(total) && std::fabs(total) > 3.0 * M_PI;
    }
}

bool ConvexPolygonLocationRule::WantsReflexCorner() const { return !convex && m_changes.empty() && Size() > 3; }

int ConvexPolygonLocationRule::CountAtomicRules(LocationObjects const& objects) {
    if (m_stale) Survey(objects);
    // A corner that runs straight on is a defect of either sense, and so is a polygon
    // without a reflex corner in the concave sense: each needs a move of its own, or the
    // search could only hope that a new random placement happens to be right.
    const int straight = static_cast<int>(m_straight.size());
    if (!convex) return straight + (WantsReflexCorner() ? 1 : 0);
    return static_cast<int>(m_changes.size()) + straight + (m_wound ? 1 : 0);
}

double ConvexPolygonLocationRule::Energy(LocationObjects const& objects) {
    if (m_stale) Survey(objects);
    const double straight = static_cast<double>(m_straight.size());
    if (convex) return static_cast<double>(m_changes.size()) + straight + (m_wound ? 1.0 : 0.0);
    return (m_changes.empty() ? 1.0 : 0.0) + straight;
}

bool ConvexPolygonLocationRule::Holds(LocationObjects const& objects) {
    if (m_stale) Survey(objects);
    if (m_degenerate) return false;
    return convex ? m_changes.empty() && !m_wound : !m_changes.empty() || m_wound;
}

std::vector<LocationTransform> ConvexPolygonLocationRule::Flips(LocationObjects const& objects, int k, double) {
    if (m_stale) Survey(objects);
    const int n = Size();
    if (k < 0 || n <= 2) return {};
    const int changes = convex ? static_cast<int>(m_changes.size()) : 0;
    const int straight = static_cast<int>(m_straight.size());
    if (k < changes) {
        // The turn at b changes its sense when any of its three points crosses the line of the
        // other two: b across ac, or a neighbour across the line through b and the other one.
        // Where b is fixed, or held by the solve, only its neighbours can mend it.
        const int j = m_changes[k];
        const int ia = j, ib = (j + 1) % n, ic = (j + 2) % n;
        const s_point a = Point(objects, ia), b = Point(objects, ib), c = Point(objects, ic);
        const s_line fallback(1.0, 0.0, 0.0);
        std::vector<LocationTransform> moves(3);
        moves[0].AddPoint(Index(ib), reflect_point_in_line(b, line_tp_tp(a, c, fallback)));
        moves[1].AddPoint(Index(ia), reflect_point_in_line(a, line_tp_tp(b, c, fallback)));
        moves[2].AddPoint(Index(ic), reflect_point_in_line(c, line_tp_tp(a, b, fallback)));
        // Or b, or a neighbour, just off the middle of the chord of its own neighbours on the
        // side the other corners turn: the turns at the chord's ends become those of the polygon
        // without that corner, so a polygon convex without it becomes convex. Where b is fixed,
        // a neighbour taken off lets b turn as the polygon without the neighbour turns there.
        for (const int corner : {ib, ia, ic}) {
            const s_point u = Point(objects, (corner + n - 1) % n), w = Point(objects, (corner + 1) % n);
            const double ux = u.x.AsDouble(), uy = u.y.AsDouble(), wx = w.x.AsDouble(), wy = w.y.AsDouble();
            const double dx = wx - ux, dy = wy - uy;
            if (!std::isfinite(dx) || !std::isfinite(dy) || (dx == 0.0 && dy == 0.0)) continue;
            const double side = -m_majority;
            LocationTransform bulge;
            bulge.AddPoint(Index(corner), s_point(SCReal(0.5 * (ux + wx) - side * 0.1 * dy),
                                                  SCReal(0.5 * (uy + wy) + side * 0.1 * dx)));
            moves.push_back(bulge);
        }
        return moves;
    }
    if (k < changes + straight) {
        // A straight corner leaves its line by a tenth of the span of its neighbours: in the
        // convex sense to the side the other corners turn, in the concave sense either way.
        const int j = m_straight[k - changes];
        const s_point a = Point(objects, j), b = Point(objects, (j + 1) % n), c = Point(objects, (j + 2) % n);
        const double dx = c.x.AsDouble() - a.x.AsDouble(), dy = c.y.AsDouble() - a.y.AsDouble();
        const double bx = b.x.AsDouble(), by = b.y.AsDouble();
        if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(bx) || !std::isfinite(by)) return {};
        // The left normal of a to c, a tenth of its length (a tenth of a unit upwards when
        // a and c coincide): a left turn at b puts b to the right of a to c.
        const bool apart = dx != 0.0 || dy != 0.0;
        const double ux = apart ? -0.1 * dy : 0.0, uy = apart ? 0.1 * dx : 0.1;
        std::vector<LocationTransform> moves;
        for (int side : {-1, 1}) {
            if (convex && side != -m_majority) continue;
            LocationTransform move;
            move.AddPoint(Index((j + 1) % n), s_point(SCReal(bx + side * ux), SCReal(by + side * uy)));
            moves.push_back(move);
        }
        // A fixed b, or one the solve holds, leaves the line when a neighbour does; which side
        // turns the right way depends on whether b lies between them, so both are offered.
        for (const int end : {j, (j + 2) % n}) {
            const s_point e = Point(objects, end);
            const double ex = e.x.AsDouble(), ey = e.y.AsDouble();
            if (!std::isfinite(ex) || !std::isfinite(ey)) continue;
            for (int side : {-1, 1}) {
                LocationTransform move;
                move.AddPoint(Index(end), s_point(SCReal(ex + side * ux), SCReal(ey + side * uy)));
                moves.push_back(move);
            }
        }
        return moves;
    }
    if (convex && m_wound && k == changes + straight) {
        // A star: a corner taken across the chord of its neighbours turns the other way and
        // leaves the others as they were, or two crossing sides uncrossed by reversing the corners
        // between them. The engine keeps the candidate that costs least.
        std::vector<LocationTransform> moves;
        for (int i = 0; i < n; ++i) {
            const s_point a = Point(objects, (i + n - 1) % n), b = Point(objects, i), c = Point(objects, (i + 1) % n);
            LocationTransform move;
            move.AddPoint(Index(i), reflect_point_in_line(b, line_tp_tp(a, c, s_line(1.0, 0.0, 0.0))));
            moves.push_back(move);
        }
        for (int a = 0; a < n; ++a) {
            for (int j = a + 2; j < n; ++j) {
                if (a == 0 && j == n - 1) continue;
                s_point crossing;
                if (!segments_intersect(Point(objects, a), Point(objects, a + 1), Point(objects, j),
                                        Point(objects, (j + 1) % n), crossing))
                    continue;
                moves.push_back(ReversedChain(objects, a, j));
            }
        }
        return moves;
    }
    if (k != changes + straight || !WantsReflexCorner()) return {};
    // A convex polygon gets its reflex corner from one vertex taken a little across the
    // chord of its neighbours, into the polygon: the sides stay apart. Every vertex is a
    // candidate; the engine keeps the one that costs least.
    std::vector<LocationTransform> moves;
    for (int i = 0; i < n; ++i) {
        const s_point a = Point(objects, (i + n - 1) % n), b = Point(objects, i), c = Point(objects, (i + 1) % n);
        const double mx = 0.5 * (a.x.AsDouble() + c.x.AsDouble()), my = 0.5 * (a.y.AsDouble() + c.y.AsDouble());
        const double x = mx + 0.25 * (mx - b.x.AsDouble()), y = my + 0.25 * (my - b.y.AsDouble());
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        LocationTransform move;
        move.AddPoint(Index(i), s_point(SCReal(x), SCReal(y)));
        moves.push_back(move);
    }
    return moves;
}

// ---- distinct points ----

DistinctPoints::DistinctPoints(std::vector<int> indexes) : LocationRule(std::move(indexes)) { SetPhase(1); }

bool DistinctPoints::CellOf(double x, double y, Cell& cell) const {
    const double side = 2.0 * min_distance;
    const double u = std::floor(x / side), v = std::floor(y / side);
    if (!(std::fabs(u) < 1e15 && std::fabs(v) < 1e15)) return false;
    cell = {static_cast<long long>(u), static_cast<long long>(v)};
    return true;
}

void DistinctPoints::KeepSurvey(LocationObjects const& objects) {
    m_kept = false;
    m_cells.clear();
    // The whole survey sees every point where it stands.
    m_told_moved.clear();
    m_all_moved = false;
    const int n = Size();
    if (n <= 3 || !(min_distance > 0.0)) return;
    m_xs.resize(n);
    m_ys.resize(n);
    m_kept_fixed_version = FixedFlagsVersion();
    for (int i = 0; i < n; ++i) {
        const s_point p = Point(objects, i);
        m_xs[i] = p.x.AsDouble();
        m_ys[i] = p.y.AsDouble();
        Cell cell;
        if (!std::isfinite(m_xs[i]) || !std::isfinite(m_ys[i]) || !CellOf(m_xs[i], m_ys[i], cell)) {
            m_cells.clear();
            return;
        }
        m_cells[cell].push_back(i);
    }
    m_kept_distance = min_distance;
    m_kept = true;
}

bool DistinctPoints::SurveyMoved(LocationObjects const& objects) {
    const int n = Size();
    if (!m_kept || n != static_cast<int>(m_xs.size()) || min_distance != m_kept_distance ||
        FixedFlagsVersion() != m_kept_fixed_version)
        return false;
    struct Move {
        int i;
        double x, y;
        Cell cell;
    };
    std::vector<Move> moves;
    m_moved.resize(n, 0);
    // The told positions may repeat: each is taken once, in the order of the positions.
    const bool told = m_tracked && !m_all_moved;
    if (told) {
        std::sort(m_told_moved.begin(), m_told_moved.end());
        m_told_moved.erase(std::unique(m_told_moved.begin(), m_told_moved.end()), m_told_moved.end());
    }
    const int candidates = told ? static_cast<int>(m_told_moved.size()) : n;
    for (int c = 0; c < candidates; ++c) {
        const int i = told ? m_told_moved[c] : c;
        const s_point p = Point(objects, i);
        const double x = p.x.AsDouble(), y = p.y.AsDouble();
        if (x == m_xs[i] && y == m_ys[i]) continue;
        Move move{i, x, y, {}};
        if (!std::isfinite(x) || !std::isfinite(y) || !CellOf(x, y, move.cell)) return false;
        // Many moved points: the sweep of all of them costs less.
        if (moves.size() > static_cast<std::size_t>(n / 8 + 8)) return false;
        moves.push_back(move);
    }
    m_told_moved.clear();
    if (m_tracked) m_all_moved = false;
    if (moves.empty()) return true;
    for (const Move& move : moves) {
        Cell old_cell;
        CellOf(m_xs[move.i], m_ys[move.i], old_cell);
        std::vector<int>& members = m_cells[old_cell];
        members.erase(std::find(members.begin(), members.end(), move.i));
        if (members.empty()) m_cells.erase(old_cell);
        m_xs[move.i] = move.x;
        m_ys[move.i] = move.y;
        m_cells[move.cell].push_back(move.i);
        m_moved[move.i] = 1;
    }
    std::erase_if(m_too_close,
                  [&](const std::pair<int, int>& pair) { return m_moved[pair.first] || m_moved[pair.second]; });
    for (const Move& move : moves) {
        for (long long du = -1; du <= 1; ++du) {
            for (long long dv = -1; dv <= 1; ++dv) {
                const auto at = m_cells.find({move.cell.first + du, move.cell.second + dv});
                if (at == m_cells.end()) continue;
                for (int j : at->second) {
                    // A pair of two moved points is met once, from its first point.
                    if (j == move.i || (m_moved[j] && j < move.i)) continue;
                    const int a = std::min(move.i, j), b = std::max(move.i, j);
                    if (IsFixed(a) && IsFixed(b)) continue;
                    const double dx = std::fabs(m_xs[b] - m_xs[a]), dy = std::fabs(m_ys[b] - m_ys[a]);
                    if (std::max(dx, dy) < min_distance) m_too_close.emplace_back(a, b);
                }
            }
        }
    }
    for (const Move& move : moves) m_moved[move.i] = 0;
    std::sort(m_too_close.begin(), m_too_close.end());
    return true;
}

void DistinctPoints::TrackMoves() {
    m_tracked = false;
    m_all_moved = true;
    m_told_moved.clear();
    int top = -1;
    for (int index : Indexes()) {
        if (index < 0) return;
        top = std::max(top, index);
    }
    m_position_of.assign(static_cast<std::size_t>(top + 1), -1);
    for (int k = 0; k < Size(); ++k) {
        // An object at two positions is not tracked: every survey compares all of them.
        if (m_position_of[Index(k)] >= 0) return;
        m_position_of[Index(k)] = k;
    }
    m_tracked = true;
}

void DistinctPoints::ObjectMoved(int index) {
    if (!m_tracked || m_all_moved || index < 0 || index >= static_cast<int>(m_position_of.size())) return;
    const int k = m_position_of[index];
    if (k < 0) return;
    // Past the point where the survey tests every point anyway, the list is not kept.
    if (m_told_moved.size() > static_cast<std::size_t>(Size() / 4 + 16)) {
        AllObjectsMoved();
        return;
    }
    m_told_moved.push_back(k);
}

void DistinctPoints::AllObjectsMoved() {
    m_all_moved = true;
    m_told_moved.clear();
}

void DistinctPoints::Survey(LocationObjects const& objects) {
    m_stale = false;
    if (SurveyMoved(objects)) return;
    KeepSurvey(objects);
    m_too_close.clear();
    int n = Size();
    if (n <= 3) return;
    std::vector<s_point> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i) points.push_back(Point(objects, i));
    auto too_close = [&](int i, int j) {
        if (IsFixed(i) && IsFixed(j)) return false;
        double dx = std::fabs(points[j].x.AsDouble() - points[i].x.AsDouble());
        double dy = std::fabs(points[j].y.AsDouble() - points[i].y.AsDouble());
        return std::max(dx, dy) < min_distance;
    };
    // Only points whose x lie less than min_distance apart can be too close: swept in the order
    // of x, each point meets the run that follows it within that distance. Points with a
    // coordinate that is not finite cannot be ordered and meet every other point. The pairs
    // are sorted into the order of the test of every pair.
    std::vector<int> unordered;
    std::vector<char> plain(n, 0);
    std::vector<double> xs(n);
    for (int i = 0; i < n; ++i) {
        xs[i] = points[i].x.AsDouble();
        plain[i] = std::isfinite(xs[i]) && std::isfinite(points[i].y.AsDouble());
        if (!plain[i]) unordered.push_back(i);
    }
    // A step moves few points: the last survey's order is nearly right.
    SortFromKept(m_order, plain, [&](int u, int v) { return xs[u] < xs[v] || (xs[u] == xs[v] && u < v); });
    const std::vector<int>& order = m_order;
    for (std::size_t u = 0; u < order.size(); ++u) {
        const double x = points[order[u]].x.AsDouble();
        for (std::size_t v = u + 1; v < order.size() && points[order[v]].x.AsDouble() - x < min_distance; ++v) {
            const int i = std::min(order[u], order[v]), j = std::max(order[u], order[v]);
            if (too_close(i, j)) m_too_close.emplace_back(i, j);
        }
    }
    std::vector<char> is_unordered(n, 0);
    for (int i : unordered) is_unordered[i] = 1;
    for (int i : unordered) {
        for (int j = 0; j < n; ++j) {
            // A pair of two such points is met once, from its first point.
            if (j == i || (is_unordered[j] && j < i)) continue;
            if (too_close(std::min(i, j), std::max(i, j))) m_too_close.emplace_back(std::min(i, j), std::max(i, j));
        }
    }
    std::sort(m_too_close.begin(), m_too_close.end());
}

int DistinctPoints::CountAtomicRules(LocationObjects const& objects) {
    if (m_stale) Survey(objects);
    return static_cast<int>(m_too_close.size());
}

double DistinctPoints::Energy(LocationObjects const& objects) {
    if (m_stale) Survey(objects);
    return static_cast<double>(m_too_close.size());
}

bool DistinctPoints::Holds(LocationObjects const& objects) {
    if (m_stale) Survey(objects);
    return m_too_close.empty();
}

std::vector<LocationTransform> DistinctPoints::Flips(LocationObjects const& objects, int k, double T) {
    if (m_stale) Survey(objects);
    if (k < 0 || k >= static_cast<int>(m_too_close.size())) return {};
    auto [i, j] = m_too_close[k];
    s_point p = Point(objects, i);
    // The temperature is a share of the figure's unit, as the distance is.
    double s = 10.0 * min_distance + T * figure_unit();
    LocationTransform horizontal, vertical;
    horizontal.AddPoint(Index(i), p - s_vector(s, 0.0));
    horizontal.AddPoint(Index(j), p + s_vector(s, 0.0));
    vertical.AddPoint(Index(i), p - s_vector(0.0, s));
    vertical.AddPoint(Index(j), p + s_vector(0.0, s));
    return {horizontal, vertical};
}

double DistinctPoints::diameter(LocationObjects const& objects) const {
    int n = Size();
    if (n < 2) return 10.0;
    s_point first = Point(objects, 0);
    double min_x = first.x.AsDouble(), max_x = min_x, min_y = first.y.AsDouble(), max_y = min_y;
    for (int i = 1; i < n; ++i) {
        s_point p = Point(objects, i);
        min_x = std::min(min_x, p.x.AsDouble());
        max_x = std::max(max_x, p.x.AsDouble());
        min_y = std::min(min_y, p.y.AsDouble());
        max_y = std::max(max_y, p.y.AsDouble());
    }
    return std::max(max_x - min_x, max_y - min_y);
}

// ---- nondegenerate polygon ----

namespace {

// The sine of the turn at b, or a negative value when a side is shorter than 1e-8 of the figure's
// unit.
double TurnSine(s_point a, s_point b, s_point c, s_vector& u, s_vector& v) {
    u = b - a;
    v = c - b;
    double lu = FigureLength(u), lv = FigureLength(v);
    if (lu < 1e-8 * figure_unit() || lv < 1e-8 * figure_unit()) return -1.0;
    return std::fabs((u ^ v).AsDouble()) / (lu * lv);
}

} // namespace

bool NondegeneratePolygon::Holds(LocationObjects const& objects) {
    int n = Size();
    if (n <= 2) return false;
    for (int i = 0; i < n; ++i) {
        s_vector u, v;
        double sine = TurnSine(Point(objects, i), Point(objects, (i + 1) % n), Point(objects, (i + 2) % n), u, v);
        if (sine < 0.0 || sine < min_sine) return false;
    }
    return true;
}

std::vector<LocationTransform> NondegeneratePolygon::Flips(LocationObjects const& objects, int, double) {
    int n = Size();
    if (n <= 2) return {};
    for (int i = 0; i < n; ++i) {
        s_point a = Point(objects, i), b = Point(objects, (i + 1) % n), c = Point(objects, (i + 2) % n);
        s_vector u, v;
        double sine = TurnSine(a, b, c, u, v);
        if (sine < 0.0) return {};
        if (sine >= min_sine) continue;
        int side = CW(a, b, c);
        if ((u * v).AsDouble() < 0.0) side = -side;
        double r = distance(a, c).AsDouble() / (2.0 * min_sine);
        int status = 0;
        s_point o = point_dp_dp(a, r, c, r, side, status, b);
        s_vector ob = b - o;
        double d = FigureLength(ob);
        if (!(d > 0.0) || !std::isfinite(r)) return {};
        LocationTransform move;
        move.AddPoint(Index((i + 1) % n), o + (r * r / d) * (ob * SCReal(1.0 / d)));
        return {move};
    }
    return {};
}
