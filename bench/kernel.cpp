// The numeric kernel's hot constructions: our SCReal solvers, the same steps in
// plain double (the price of carrying derivatives), Boost.Geometry where it has
// the operation, and GSL's quadratic solver beside ours.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "numeric/SSolve.h"

#ifdef LUMBRA_HAVE_GSL
#include <gsl/gsl_poly.h>
#endif

#ifdef LUMBRA_HAVE_BOOST_GEOMETRY
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>
#endif

namespace {

// Times geometric constructions and a quadratic solver on a fixed set of random inputs. Each
// benchmark calls Inputs before its timed loop and runs one construction per record, so the
// variants of an operation work on identical data, and items per second means constructions per
// second. The Double functions repeat the steps without derivatives, and the GSL and
// Boost.Geometry variants compile only under their macros. Results go to DoNotOptimize and are not
// compared with each other.
constexpr int kSize = 1024;

// Eight plain numbers whose meaning depends on the benchmark: the ends of two segments, two
// centres, or the coefficients of a polynomial or conic.
struct Quad {
    double x1, y1, x2, y2, x3, y3, x4, y4;
};

std::vector<Quad> Inputs() {
    std::mt19937 random(29);
    // The range is twice the half-width of the clip box, so segments fall inside it, across it and
    // outside it. The fixed seed repeats the same records on each call, and the braces below draw
    // the fields strictly from left to right.
    std::uniform_real_distribution<double> coordinate(-2, 2);
    std::vector<Quad> v(kSize);
    for (Quad& q : v)
        q = {coordinate(random), coordinate(random), coordinate(random), coordinate(random),
             coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
    return v;
}

// ---- the same steps in plain double ------------------------------------------------------

struct P {
    double x, y;
};

// Finds the point at distance d1 from p1 and d2 from p2. Two such points usually exist, and side,
// +1 or -1, picks the one to the left or right of the direction from p1 to p2. Status becomes -1
// when no point fits.
P DoublePointDpDp(P p1, double d1, P p2, double d2, int side, int& status) {
    status = 0;
    double dx = p2.x - p1.x, dy = p2.y - p1.y;
    double squared = dx * dx + dy * dy;
    double dist = squared > 1e-12 ? std::sqrt(squared) : 0;
    // With coinciding centres there is no direction to normalise. If the distances agree, any
    // direction fits and +x is taken.
    if (std::fabs(dist) < 1e-12) {
        if (std::fabs(d1 - d2) > 1e-12) status = -1;
        return {p1.x + d1, p1.y};
    }
    double ux = dx / dist, uy = dy / dist;
    // The circles touch, so the answer lies on the line of centres and no square root is needed.
    // With distances 2 and 1.5 this happens at dist 3.5 and 0.5, and p1 + 2u is right for both.
    if (std::fabs(dist - d1 - d2) < 1e-12 || std::fabs(dist - std::fabs(d1 - d2)) < 1e-12)
        return {p1.x + d1 * ux, p1.y + d1 * uy};
    // Subtracting the two circle equations gives a, the distance from p1 along the line of centres
    // to the foot of the wanted point. For dist 2.5, d1 2 and d2 1.5, a is 1.6, h2 is 1.44 and h
    // is 1.2, so from p1 at the origin towards +x the point is (1.6, 1.2).
    double a = (dist + (d1 * d1 - d2 * d2) / dist) * 0.5;
    double h2 = d1 * d1 - a * a;
    if (h2 < 1e-12) {
        status = -1;
        return {0, 0};
    }
    double h = side * std::sqrt(h2);
    return {p1.x + a * ux - h * uy, p1.y + a * uy + h * ux};
}

// Projects p onto the line through a and b and clamps the parameter to the segment. For p (3, 1),
// a (0, 0) and b (2, 0), t is 1.5, clamped to 1, and the distance is the square root of 2. A
// segment of almost no length counts as the point a, which avoids dividing by zero.
double DoubleSegmentDistance(P p, P a, P b) {
    double ex = a.x - p.x, ey = a.y - p.y, dx = b.x - a.x, dy = b.y - a.y;
    double dd = dx * dx + dy * dy;
    if (dd < 1e-12) return std::sqrt(ex * ex + ey * ey);
    double t = std::clamp(-(ex * dx + ey * dy) / dd, 0.0, 1.0);
    return std::hypot(ex + t * dx, ey + t * dy);
}

// Rejects by bounding boxes first, then crosses the two infinite lines and checks that the point
// lies on both segments. The crossing is written only when the result is 1. Both segments need
// some length, since their normals are divided by it.
int DoubleSegmentsIntersect(Quad const& q, P& crossing) {
    if (std::max(q.x1, q.x2) < std::min(q.x3, q.x4) || std::max(q.x3, q.x4) < std::min(q.x1, q.x2)) return 0;
    if (std::max(q.y1, q.y2) < std::min(q.y3, q.y4) || std::max(q.y3, q.y4) < std::min(q.y1, q.y2)) return 0;
    double ax = q.x2 - q.x1, ay = q.y2 - q.y1, bx = q.x4 - q.x3, by = q.y4 - q.y3;
    double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    double n1x = -ay / la, n1y = ax / la, n2x = -by / lb, n2y = bx / lb;
    double c1 = -(n1x * q.x1 + n1y * q.y1), c2 = -(n2x * q.x3 + n2y * q.y3);
    // With unit normals this is the sine of the angle between the lines, so the threshold below
    // does not depend on segment length. Parallel segments give 0, even when they overlap.
    double det = n1x * n2y - n1y * n2x;
    if (std::fabs(det) < 1e-6) return 0;
    double k = 1 / det;
    // Cramer's rule for n1·p = -c1 and n2·p = -c2.
    P p{k * (n1y * c2 - n2y * c1), k * (c1 * n2x - c2 * n1x)};
    // Overlapping boxes do not ensure a crossing: the lines may meet beyond the end of either
    // segment.
    if (DoubleSegmentDistance(p, {q.x1, q.y1}, {q.x2, q.y2}) > 1e-12) return 0;
    if (DoubleSegmentDistance(p, {q.x3, q.y3}, {q.x4, q.y4}) > 1e-12) return 0;
    crossing = p;
    return 1;
}

// One bit for each side the point lies beyond: 8 left, 4 right, 2 below, 1 above. The point (-1.5,
// 2) gives 9. The small slack keeps a point on the border inside.
int Outcode(double x, double y) {
    return (x < -1 - 1e-12 ? 8 : 0) | (x > 1 + 1e-12 ? 4 : 0) | (y < -1 - 1e-12 ? 2 : 0) | (y > 1 + 1e-12 ? 1 : 0);
}

// The outcode clipper against the box [-1, 1] x [-1, 1].
bool DoubleClip(double& x1, double& y1, double& x2, double& y2) {
    int c1 = Outcode(x1, y1), c2 = Outcode(x2, y2);
    struct Side {
        int bit;
        bool vertical;
        double bound;
    } const sides[4] = {{8, true, -1}, {4, true, 1}, {2, false, -1}, {1, false, 1}};
    // Each pass tests for a finished result before it handles one side, so a fifth pass is needed
    // to judge the outcome of the fourth. The k == 4 test must come before sides[k] is read.
    for (int k = 0;; ++k) {
        // A shared bit means both ends lie beyond the same side, so nothing is visible. Past this
        // test at most one end is outside any side, and moving one end per side is enough.
        if (c1 & c2) return false;
        if (c1 == 0 && c2 == 0) return true;
        if (k == 4) return false;
        Side const& s = sides[k];
        bool move_start = (c1 & s.bit) != 0;
        if (!move_start && (c2 & s.bit) == 0) continue;
        // u is the coordinate measured against the side and v the one along it, for the end being
        // moved; uo and vo belong to the other end. u and v are references, so the caller's
        // endpoint itself changes.
        double& u = s.vertical ? (move_start ? x1 : x2) : (move_start ? y1 : y2);
        double& v = s.vertical ? (move_start ? y1 : y2) : (move_start ? x1 : x2);
        double uo = s.vertical ? (move_start ? x2 : x1) : (move_start ? y2 : y1);
        double vo = s.vertical ? (move_start ? y2 : y1) : (move_start ? x2 : x1);
        // Uses the old u, so it must run before u is set to the bound. Clipping (-2, 0) to (2, 2)
        // at x = -1 gives v = 0 + 2 * 1 / 4 = 0.5.
        if (std::fabs(uo - u) > 1e-12) v = v + (vo - v) * (s.bound - u) / (uo - u);
        u = s.bound;
        // Moving the end also changed v, so its whole code is computed again rather than just
        // clearing one bit.
        if (move_start) c1 = Outcode(x1, y1);
        else c2 = Outcode(x2, y2);
    }
}

// ---- point_dp_dp ------------------------------------------------------------------------

void PointDpDpSCReal(benchmark::State& state) {
    auto in = Inputs();
    for (auto _ : state) {
        for (Quad const& q : in) {
            int status = 0;
            // Centres in this range lie up to about 5.7 apart, while circles of radius 2 and 1.5
            // meet only from 0.5 to 3.5, so both solvable and unsolvable records are timed.
            s_point p =
                point_dp_dp(s_point(q.x1, q.y1), SCReal(2.0), s_point(q.x2, q.y2), SCReal(1.5), 1, status, s_point());
            benchmark::DoNotOptimize(p);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSize);
}

void PointDpDpDouble(benchmark::State& state) {
    auto in = Inputs();
    for (auto _ : state) {
        for (Quad const& q : in) {
            int status = 0;
            P p = DoublePointDpDp({q.x1, q.y1}, 2.0, {q.x2, q.y2}, 1.5, 1, status);
            benchmark::DoNotOptimize(p);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSize);
}

// ---- segments_intersect ------------------------------------------------------------------

void SegmentsIntersectSCReal(benchmark::State& state) {
    auto in = Inputs();
    for (auto _ : state) {
        for (Quad const& q : in) {
            s_point crossing;
            int meets = segments_intersect(s_point(q.x1, q.y1), s_point(q.x2, q.y2), s_point(q.x3, q.y3),
                                           s_point(q.x4, q.y4), crossing);
            benchmark::DoNotOptimize(meets);
            benchmark::DoNotOptimize(crossing);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSize);
}

void SegmentsIntersectDouble(benchmark::State& state) {
    auto in = Inputs();
    for (auto _ : state) {
        for (Quad const& q : in) {
            P crossing{0, 0};
            int meets = DoubleSegmentsIntersect(q, crossing);
            benchmark::DoNotOptimize(meets);
            benchmark::DoNotOptimize(crossing);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSize);
}

// ---- clipping to a box ---------------------------------------------------------------------

void ClipSCReal(benchmark::State& state) {
    auto in = Inputs();
    // The same box that Outcode and the sides of DoubleClip have written in as constants; a change
    // here must be made there too.
    s_region const box(SCReal(-1), SCReal(-1), SCReal(1), SCReal(1));
    for (auto _ : state) {
        for (Quad const& q : in) {
            bool visible = false;
            s_line_segment s =
                s_line_segment(SCReal(q.x1), SCReal(q.y1), SCReal(q.x2), SCReal(q.y2)).Clip(box, visible);
            benchmark::DoNotOptimize(visible);
            benchmark::DoNotOptimize(s);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSize);
}

void ClipDouble(benchmark::State& state) {
    auto in = Inputs();
    for (auto _ : state) {
        for (Quad const& q : in) {
            // DoubleClip moves the ends in place, so it works on copies and every iteration starts
            // from the original segment.
            double x1 = q.x1, y1 = q.y1, x2 = q.x2, y2 = q.y2;
            bool visible = DoubleClip(x1, y1, x2, y2);
            benchmark::DoNotOptimize(visible);
            benchmark::DoNotOptimize(x1);
            benchmark::DoNotOptimize(y2);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSize);
}

// ---- quadratic roots, conics from coefficients, projection onto a conic -------------------

void SolveQuadSCReal(benchmark::State& state) {
    auto in = Inputs();
    for (auto _ : state) {
        for (Quad const& q : in) {
            SCReal r1, r2;
            int n = s_solvequad(SCReal(q.x1), SCReal(q.y1), SCReal(q.x2), &r1, &r2);
            benchmark::DoNotOptimize(n);
            benchmark::DoNotOptimize(r1);
            benchmark::DoNotOptimize(r2);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSize);
}

#ifdef LUMBRA_HAVE_GSL
void SolveQuadGsl(benchmark::State& state) {
    auto in = Inputs();
    for (auto _ : state) {
        for (Quad const& q : in) {
            // GSL leaves the roots untouched when there are no real ones, so they start from a
            // defined value.
            double r1 = 0, r2 = 0;
            int n = gsl_poly_solve_quadratic(q.x1, q.y1, q.x2, &r1, &r2);
            benchmark::DoNotOptimize(n);
            benchmark::DoNotOptimize(r1);
            benchmark::DoNotOptimize(r2);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSize);
}
BENCHMARK(SolveQuadGsl);
#endif

void ConicFromCoefficients(benchmark::State& state) {
    auto in = Inputs();
    for (auto _ : state) {
        for (Quad const& q : in) {
            s_ellipse e(SCReal(q.x1), SCReal(q.y1), SCReal(q.x2), SCReal(q.y2), SCReal(q.x3), SCReal(-1.0));
            benchmark::DoNotOptimize(e);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSize);
}

// Onto an ellipse, a hyperbola and a parabola in turn.
void ProjectPointOnConic(benchmark::State& state) {
    auto in = Inputs();
    s_ellipse const conics[3] = {s_ellipse(s_point(0.5, -0.2), s_point(2.5, 0.3), s_point(0.3, 1.0), ellipse_type),
                                 s_ellipse(SCReal(1), SCReal(-2), SCReal(0.3), SCReal(0.1), SCReal(0), SCReal(-1)),
                                 s_ellipse(s_point(0.2, 0.5), s_point(-0.1, 0.1))};
    for (auto _ : state) {
        // Restarting at 0 gives each record the same conic in every iteration. Of 1024 records the
        // first conic gets 342 and the others 341 each.
        int k = 0;
        for (Quad const& q : in) {
            s_point p = conics[k].project_point_on_curve(s_point(q.x1, q.y1));
            k = k == 2 ? 0 : k + 1;
            benchmark::DoNotOptimize(p);
        }
    }
    state.SetItemsProcessed(state.iterations() * kSize);
}

BENCHMARK(SolveQuadSCReal);
BENCHMARK(ConicFromCoefficients);
BENCHMARK(ProjectPointOnConic);
BENCHMARK(PointDpDpSCReal);
BENCHMARK(PointDpDpDouble);
BENCHMARK(SegmentsIntersectSCReal);
BENCHMARK(SegmentsIntersectDouble);
BENCHMARK(ClipSCReal);
BENCHMARK(ClipDouble);

#ifdef LUMBRA_HAVE_BOOST_GEOMETRY
namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;

void SegmentsIntersectBoost(benchmark::State& state) {
    auto in = Inputs();
    for (auto _ : state) {
        for (Quad const& q : in) {
            bg::model::segment<BPoint> a(BPoint(q.x1, q.y1), BPoint(q.x2, q.y2)),
                b(BPoint(q.x3, q.y3), BPoint(q.x4, q.y4));
            // Boost.Geometry appends to its output, so each record needs an empty vector, and any
            // allocation it makes is part of the time.
            std::vector<BPoint> points;
            bg::intersection(a, b, points);
            benchmark::DoNotOptimize(points.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kSize);
}

void ClipBoost(benchmark::State& state) {
    auto in = Inputs();
    bg::model::box<BPoint> const box(BPoint(-1, -1), BPoint(1, 1));
    for (auto _ : state) {
        for (Quad const& q : in) {
            bg::model::linestring<BPoint> line{BPoint(q.x1, q.y1), BPoint(q.x2, q.y2)};
            // The output type allows several pieces, but a straight segment meets a box in one
            // piece at most.
            bg::model::multi_linestring<bg::model::linestring<BPoint>> parts;
            bg::intersection(box, line, parts);
            benchmark::DoNotOptimize(parts.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kSize);
}

BENCHMARK(SegmentsIntersectBoost);
BENCHMARK(ClipBoost);
#endif

} // namespace

BENCHMARK_MAIN();
