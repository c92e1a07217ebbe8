/*
 * Turns the coordinates of a figure's points into numbers that score its shape: area, flatness,
 * hull, crossings, symmetry and outliers. Points are first looked up by name in a
 * LayoutPointSource, and the measures then work on plain vectors of points, taken as closed
 * polygons where order matters. The polygon measures check for finite coordinates before
 * computing, so a bad point yields zero and not a NaN that would spread through a score. Lengths
 * and areas are compared with figure_unit(), which keeps the small thresholds in proportion to the
 * figure. The penalties build on the simpler measures, as non-convexity does on area and hull.
 */
#include <algorithm>
#include <cmath>

#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "geometry/figure_unit.h"
#include "model/CFModel.h"
#include "model/CFModelScoreParts.h"
#include "model/CFPointOnMedian.h"
#include "model/LayoutPointSource.h"
#include "model/geometric_median.h"

double const CFModel::m_outlier_penalty_scale = 0.1;
double const CFModel::flatness_penalty_scale = 0.8;
double const CFModel::m_triangle_symmetry_penalty_scale = 0.1;
double const CFModel::m_non_convexity_penalty_scale = 0.1;

namespace {

struct XY {
    double x;
    double y;
};

bool AllFinite(std::vector<s_point> const& points) {
    return std::all_of(points.begin(), points.end(), [](s_point const& p) { return is_finite_vector(p); });
}

double PointDistance(s_point const& p, s_point const& q) {
    return std::hypot(p.x.AsDouble() - q.x.AsDouble(), p.y.AsDouble() - q.y.AsDouble());
}

// Twice the signed area: positive for a counterclockwise polygon.
double TwiceSignedArea(std::vector<s_point> const& points) {
    double sum = 0.0;
    size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        s_point const& p = points[i];
        // The modulo closes the polygon: after the last vertex comes the first.
        s_point const& q = points[(i + 1) % n];
        sum += p.x.AsDouble() * q.y.AsDouble() - q.x.AsDouble() * p.y.AsDouble();
    }
    return sum;
}

// Twice the signed area of the triangle a, b, p, positive when p lies left of the direction from a
// to b. For (0,0), (1,0), (0,1) it is 1.
double Cross(XY const& a, XY const& b, XY const& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Takes its vector by value because nth_element reorders it. The vector must not be empty. An even
// count gives the upper of the two middle values: 1, 2, 3, 4 gives 3.
double MiddleValue(std::vector<double> values) {
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

} // namespace

// Only grows the output, so entries past names.size() keep their old contents. When a name has no
// coordinates it returns false with the earlier entries already overwritten.
bool CFModel::polygonPoints(LayoutPointSource const& source, std::vector<CEString> const& names,
                            std::vector<s_point>& points) {
    if (points.size() < names.size()) points.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        s_point p;
        if (!source.PointCoordinates(names[i], p)) return false;
        points[i] = p;
    }
    return true;
}

bool CFModel::CenterContribution(LayoutPointSource const& source, CEString const& name, s_point& point) {
    // The lookup goes into a local, so the caller's point stays unchanged on failure.
    s_point p;
    if (!source.PointCoordinates(name, p)) return false;
    point = p;
    return true;
}

double CFModel::polygonArea(std::vector<s_point> const& points) {
    if (points.empty() || !AllFinite(points)) return 0.0;
    return 0.5 * std::fabs(TwiceSignedArea(points));
}

double CFModel::polygonPerimeter(std::vector<s_point> const& points) {
    if (!AllFinite(points)) return 0.0;
    double sum = 0.0;
    size_t n = points.size();
    // Includes the closing side, so two points count their distance twice.
    for (size_t i = 0; i < n; ++i) sum += PointDistance(points[i], points[(i + 1) % n]);
    return sum;
}

double CFModel::FlatnessPenalty(std::vector<s_point> const& points) {
    double area = polygonArea(points);
    double perimeter = polygonPerimeter(points);
    // Also covers the zero that polygonPerimeter returns for non-finite points, and keeps the
    // division below from being by zero.
    if (perimeter < 1e-8 * figure_unit()) return 0.0;
    // The floor bounds the result for a polygon of no area. A unit square has q = 1/16, whose root
    // term is 4, so the result is about -0.36: compact shapes score below zero.
    double q = std::max(area / (perimeter * perimeter), 1e-9);
    return flatness_penalty_scale * (std::sqrt(1.0 / q) - 4.449014);
}

std::vector<s_point> CFModel::convexHull(std::vector<s_point> points) {
    // A non-finite coordinate would break the strict weak order of the sort.
    points.erase(std::remove_if(points.begin(), points.end(), [](s_point const& p) { return !is_finite_vector(p); }),
                 points.end());
    size_t n = points.size();
    // Up to three points come back in their input order, which may be clockwise; larger sets come
    // back counterclockwise.
    if (n <= 3) return points;
    std::vector<XY> sorted(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = {points[i].x.AsDouble(), points[i].y.AsDouble()};
    std::sort(sorted.begin(), sorted.end(),
              [](XY const& a, XY const& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // A turn of less than this twice-area, in the figure's unit, is no corner of the hull.
    const double flat = 1e-8 * figure_unit() * figure_unit();
    std::vector<XY> hull;
    hull.reserve(2 * n);
    for (XY const& p : sorted) {
        while (hull.size() >= 2 && Cross(hull[hull.size() - 2], hull.back(), p) < flat) hull.pop_back();
        hull.push_back(p);
    }
    // The upper chain may not pop below this size, which protects the finished lower chain and its
    // last point, where the upper one starts.
    size_t lower = hull.size() + 1;
    // Starts at n - 2, since the rightmost point already ends the lower chain, and runs down to
    // index 0.
    for (size_t i = n - 1; i-- > 0;) {
        XY const& p = sorted[i];
        while (hull.size() >= lower && Cross(hull[hull.size() - 2], hull.back(), p) < flat) hull.pop_back();
        hull.push_back(p);
    }
    // The upper chain ends on the leftmost point, which already opens the hull.
    hull.pop_back();
    std::vector<s_point> result;
    result.reserve(hull.size());
    for (XY const& p : hull) result.emplace_back(p.x, p.y);
    return result;
}

double CFModel::nonConvexity(std::vector<s_point> const& points) {
    if (!AllFinite(points)) return 0.0;
    double area = polygonArea(points);
    double hull_area = polygonArea(convexHull(points));
    if (hull_area == 0.0) return 0.0;
    double r = (hull_area - area) / hull_area;
    // The root makes small dents count: area 3 in a hull of 4 gives r = 0.25 and a penalty of
    // 0.05. Near zero r stays linear, so rounding noise is not magnified and a slightly negative r
    // never reaches sqrt.
    return m_non_convexity_penalty_scale * (r > 1e-7 ? std::sqrt(r) : r);
}

// Returns the smallest sine of the turns at the vertices: positive when each measured turn follows
// the orientation, negative when one turns back. A square gives 1.
double CFModel::distanceFromNonConvexity(std::vector<s_point> const& points) {
    size_t n = points.size();
    if (n <= 2 || !AllFinite(points)) return 0.0;
    // Turns count relative to the orientation, so a convex polygon listed
    // clockwise is convex too; without an orientation there is no measure.
    double orientation = TwiceSignedArea(points);
    const double unit = figure_unit();
    if (std::fabs(orientation) <= 1e-12 * unit * unit) return 0.0;
    double sense = orientation > 0.0 ? 1.0 : -1.0;
    bool found = false;
    double smallest = 0.0;
    for (size_t i = 0; i < n; ++i) {
        s_vector u = points[i] - points[(i + n - 1) % n];
        s_vector v = points[(i + 1) % n] - points[i];
        double lu = u.length().AsDouble(), lv = v.length().AsDouble();
        // A side of almost no length has no usable direction, so turns next to it are skipped.
        if (lu < 1e-8 * unit || lv < 1e-8 * unit) continue;
        double s = sense * (u ^ v).AsDouble() / (lu * lv);
        // The found flag lets the first turn replace the initial 0, which would otherwise hide a
        // positive minimum.
        if (!found || s < smallest) smallest = s;
        found = true;
    }
    return smallest;
}

// Counts pairs of non-adjacent sides that meet, stopping once limit is reached. Side i runs from
// vertex i to the next.
std::int32_t CFModel::lineCrossings(std::vector<s_point> const& points, std::vector<bool> const& flags,
                                    std::int32_t limit) {
    int n = static_cast<int>(points.size());
    if (n < 4 || !AllFinite(points)) return 0;
    // Flags of any other length than one per vertex are ignored.
    bool use_flags = static_cast<int>(flags.size()) == n;
    // The boxes of the sides reject most pairs before the exact test, as that test would: swept
    // in the order of their left ends, each side meets only the sides that start before its
    // right end, so that a polygon of many vertices spread apart is not tested pair by pair.
    struct Box {
        int i;
        double min_x, max_x, min_y, max_y;
    };
    // Each box is widened by the slack within which the test takes sides for meeting.
    double largest = 0.0;
    for (s_point const& p : points) largest = std::max({largest, std::fabs(p.x.AsDouble()), std::fabs(p.y.AsDouble())});
    const double slack = meeting_slack(largest);
    std::vector<Box> boxes(n);
    for (int i = 0; i < n; ++i) {
        s_point const& p = points[i];
        s_point const& q = points[(i + 1) % n];
        boxes[i] = {i, std::min(p.x.AsDouble(), q.x.AsDouble()) - slack,
                    std::max(p.x.AsDouble(), q.x.AsDouble()) + slack, std::min(p.y.AsDouble(), q.y.AsDouble()) - slack,
                    std::max(p.y.AsDouble(), q.y.AsDouble()) + slack};
    }
    std::sort(boxes.begin(), boxes.end(),
              [](Box const& u, Box const& v) { return u.min_x < v.min_x || (u.min_x == v.min_x && u.i < v.i); });
    std::int32_t count = 0;
    for (int u = 0; u < n && count < limit; ++u) {
        Box const& a = boxes[u];
        int v = u + 1;
        uint64_t tested = 0;
        for (; v < n && !(a.max_x < boxes[v].min_x) && count < limit; ++v) {
            Box const& b = boxes[v];
            if (a.max_y < b.min_y || b.max_y < a.min_y) continue;
            // With i below j, i + 1 is at most n - 1 and needs no wrap; only the end of side j
            // does.
            const int i = std::min(a.i, b.i), j = std::max(a.i, b.i);
            int next = (j + 1) % n;
            // Neighbouring sides share a vertex and would count as meeting. With five vertices,
            // sides 0 and 4 are caught by next == i.
            if (j == i + 1 || next == i) continue;
            if (use_flags && flags[i] && flags[i + 1] && flags[j] && flags[next]) continue;
            s_point crossing;
            ++tested;
            if (segments_intersect(points[i], points[i + 1], points[j], points[next], crossing)) ++count;
        }
        // Charges the sweep steps as well as the costlier exact tests, at least one per side
        // visited.
        CountLayoutWork(static_cast<uint64_t>(v - u) + kLayoutStepsPerCrossingTest * tested);
    }
    return count;
}

// A raised cosine: w at x = 0, w/2 at x = w/2, falling smoothly to 0 at both ends. The negated
// test also sends NaN to 0.
double CFModel::internalSmoother(double w, double x) {
    if (!(-w < x && x < w)) return 0.0;
    return 0.5 * w * (1.0 + std::cos(M_PI * x / w));
}

double CFModel::triangleSymmetryPenalty(std::vector<s_point> const& points) {
    if (points.size() < 3 || !AllFinite(points)) return 0.0;
    double a = PointDistance(points[0], points[1]);
    double b = PointDistance(points[1], points[2]);
    double c = PointDistance(points[0], points[2]);
    const double shortest = 1e-8 * figure_unit();
    if (a < shortest || b < shortest || c < shortest) return 0.0;
    // The relative difference of the most nearly equal pair of sides, 0 for an isosceles triangle,
    // where the penalty peaks. Sides 3, 4, 5 give 1/9, which is inside the 0.15 window and costs
    // about 0.0024.
    double m = std::min({std::fabs(b - c) / (b + c), std::fabs(a - b) / (a + b), std::fabs(c - a) / (c + a)});
    return m_triangle_symmetry_penalty_scale * internalSmoother(0.15, m);
}

// Takes the middle x and middle y separately, so a few distant points hardly move it; the result
// need not be one of the points.
s_point CFModel::Center(std::vector<s_point> const& points) {
    if (points.empty() || !AllFinite(points)) return s_point(0.0, 0.0);
    std::vector<double> xs, ys;
    xs.reserve(points.size());
    ys.reserve(points.size());
    for (s_point const& p : points) {
        xs.push_back(p.x.AsDouble());
        ys.push_back(p.y.AsDouble());
    }
    return s_point(MiddleValue(std::move(xs)), MiddleValue(std::move(ys)));
}

double CFModel::TypicalRadius(std::vector<s_point> const& points, s_point const& centre) {
    if (points.empty() || !AllFinite(points) || !is_finite_vector(centre)) return 0.0;
    std::vector<double> distances;
    distances.reserve(points.size());
    for (s_point const& p : points) distances.push_back(PointDistance(p, centre));
    return MiddleValue(std::move(distances));
}

double CFModel::OutlierTerm(double distance, double radius) {
    // At radius 1 and unit 1, a distance of 6 costs nothing and 8 costs 0.1 * 2 * 2 = 0.4.
    if (!(distance > 6.0 * radius)) return 0.0;
    // The excess in figure units: a figure a thousand times larger is scored as its copy at unit size.
    const double excess = (distance - 6.0 * radius) / figure_unit();
    return m_outlier_penalty_scale * excess * excess;
}

double CFModel::OutlierPenalty(std::vector<s_point> const& points, bool exactly) {
    if (points.size() < 2 || !AllFinite(points)) return 0.0;
    s_point centre = Center(points);
    double r = TypicalRadius(points, centre);
    // When more than half the points coincide with the centre the radius is 0, and there is no
    // scale to judge outliers by.
    if (r <= 0.0) return 0.0;
    // Both branches add the same terms; the plain sum below can differ in its last digits with the
    // order of the points.
    if (exactly) {
        ExactSum sum;
        for (s_point const& p : points) {
            const double term = OutlierTerm(PointDistance(p, centre), r);
            if (term != 0.0) sum.Add(term);
        }
        return sum.Value();
    }
    double sum = 0.0;
    for (s_point const& p : points) {
        const double d = PointDistance(p, centre);
        if (d > 6.0 * r) sum += OutlierTerm(d, r);
    }
    return sum;
}

// Repeatedly replaces the estimate by the average of the points weighted by 1/distance, until a
// step is shorter than the tolerance. If limit runs out, the last estimate is returned.
s_point geometric_median(std::vector<s_point> const& points, s_point start, SCReal tolerance, int limit) {
    if (points.empty()) return s_point(0.0, 0.0);
    if (points.size() == 1) return points.front();
    double const tol = tolerance.AsDouble();
    double yx = start.x.AsDouble(), yy = start.y.AsDouble();
    for (int step = 0; step < limit; ++step) {
        double nx = 0.0, ny = 0.0, total = 0.0;
        for (s_point const& p : points) {
            double px = p.x.AsDouble(), py = p.y.AsDouble();
            double d = std::hypot(px - yx, py - yy);
            // Returning here keeps the weight 1/d from growing without bound as the estimate
            // reaches a point.
            if (d < tol) return p;
            nx += px / d;
            ny += py / d;
            total += 1.0 / d;
        }
        double next_x = nx / total, next_y = ny / total;
        // Division by a vanishing or infinite distance: keep the last finite iterate.
        if (!std::isfinite(next_x) || !std::isfinite(next_y)) break;
        if (std::hypot(next_x - yx, next_y - yy) < tol) return s_point(next_x, next_y);
        yx = next_x;
        yy = next_y;
    }
    return s_point(yx, yy);
}

// Parameter 0 gives the first point, 1 the midpoint of the other two, and 2/3 the centroid; t is
// not clamped.
s_point CFPointOnMedian::GetPoint(SCReal t) const {
    s_point a(0.0, 0.0), b(0.0, 0.0), c(0.0, 0.0);
    if (m_source != nullptr) {
        // A name that is not a point keeps its (0, 0).
        m_source->PointCoordinates(m_a, a);
        m_source->PointCoordinates(m_b, b);
        m_source->PointCoordinates(m_c, c);
    }
    s_point m = SCReal(0.5) * (b + c);
    return a + t * (m - a);
}
