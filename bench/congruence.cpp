// Planning and running a class of N congruent segments and a regular n-gon
// with N sides, N from 10 to 2000; beside them Boost.Geometry measuring the
// n-gon's vertices as a polygon, as our polygon does.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/gcongruence.h"
#include "geometry/gngon.h"
#include "geometry/gpolygon.h"

#ifdef LUMBRA_HAVE_BOOST_GEOMETRY
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/ring.hpp>
#endif

namespace {

// Each engine benchmark builds a fresh figure through figure_of, whose second argument picks
// congruent segments or the regular polygon, resolves it once untimed, then times either planning
// alone or the whole resolve. Objects enter through add, which stores a handle in held before
// giving the engine the raw pointer. Because engine is declared after held, it is destroyed first,
// while those handles still exist. The polygon measures use no engine: they time area and centroid
// over vertices computed beforehand.
struct Figure {
    std::vector<SCGObject> held;
    constraint_engine engine;

    template <class T>
    T* add(T* g) {
        held.push_back(SCGObject(g));
        engine.add(g, false);
        return g;
    }
    gpoint* point(double x, double y, bool pinned) {
        gpoint* p = add(new gpoint(s_point(SCReal(x), SCReal(y))));
        if (pinned) engine.set_draggable(p, 1);
        return p;
    }
};

// Segment 0 pinned with length 5; segment i runs from a pinned C_i to a D_i
// that also lies at distance 3 from a pinned E_i.
std::unique_ptr<Figure> congruent_segments(int n) {
    auto f = std::make_unique<Figure>();
    auto* cls = f->add(new gcongruenceN(1));
    // As after an earlier run: a first plan with the length still 0 finds no
    // free point constructible in the strict pass and tries every candidate.
    cls->set_common_length(SCReal(5));
    auto member = [&](gpoint* a, gpoint* b) {
        SCGObject segment(new gsegment(a, b));
        // The segment goes into held directly, not through add, so the engine is never given it.
        // The handle is still needed, because the local one ends with this lambda while m was
        // built from the raw pointer.
        f->held.push_back(segment);
        auto* m = f->add(new gcongruencesegment(As<gsegment>(segment.get())));
        f->add(new gdependency(m, cls));
        f->add(new gdistance(m, a, SCReal(0)));
        f->add(new gdistance(m, b, SCReal(0)));
    };
    // The pinned ends (0,0) and (3,4) are exactly 5 apart, matching the common length set above.
    member(f->point(0, 0, true), f->point(3, 4, true));
    for (int i = 1; i < n; ++i) {
        double y = 10.0 * i;
        gpoint* c = f->point(10, y, true);
        gpoint* e = f->point(15, y + 3, true);
        // D starts off its solution: about 4.03 from C and 2.69 from E, where 5 and 3 are wanted.
        // The point (15, y) meets both distances.
        gpoint* d = f->point(14, y + 0.5, false);
        f->add(new gdistance(e, d, SCReal(3)));
        member(c, d);
    }
    return f;
}

std::unique_ptr<Figure> regular_polygon(int n) {
    auto f = std::make_unique<Figure>();
    gpoint* c = f->point(1, 1, true);
    gpoint* v0 = f->point(1, 3, true);
    auto* ngon = f->add(new gngon(c, v0, n));
    f->add(new gngon_center(c, ngon));
    f->add(new gngon_point(v0, ngon, 0));
    // Starts at 1 because v0 already holds index 0. The free vertices all start at the origin, so
    // only their index k tells them apart.
    for (int k = 1; k < n; ++k) f->add(new gngon_point(f->point(0, 0, false), ngon, k));
    return f;
}

std::unique_ptr<Figure> figure_of(benchmark::State const& state) {
    int n = int(state.range(0));
    return state.range(1) == 0 ? congruent_segments(n) : regular_polygon(n);
}

// Re-planning a solved figure.
void BM_LumbraPlan(benchmark::State& state) {
    std::unique_ptr<Figure> f = figure_of(state);
    // Skipping before the loop makes it run zero iterations, so no return is needed here.
    if (f->engine.resolve_constraints() != 0) state.SkipWithError("planning failed");
    for (auto _ : state) {
        // The reset is inside the loop, so its cost counts towards the planning time.
        f->engine.reset_temporary_fixed_points(1);
        if (f->engine.create_construction_sequence(false) != 0) state.SkipWithError("planning failed");
    }
    state.SetComplexityN(state.range(0));
}

void BM_LumbraRun(benchmark::State& state) {
    std::unique_ptr<Figure> f = figure_of(state);
    if (f->engine.resolve_constraints() != 0) state.SkipWithError("planning failed");
    for (auto _ : state) benchmark::DoNotOptimize(f->engine.resolve_constraints());
    state.SetComplexityN(state.range(0));
}

// The polygon of the n-gon's vertices: area and centroid.
void BM_LumbraPolygonMeasures(benchmark::State& state) {
    int n = int(state.range(0));
    std::vector<SCGObject> held;
    SCGObject c(new gpoint(s_point(SCReal(1), SCReal(1)))), v0(new gpoint(s_point(SCReal(1), SCReal(3))));
    SCGObject ngon(new gngon(As<gpoint>(c.get()), As<gpoint>(v0.get()), n));
    SCGObject polygon(new gpolygon);
    for (int k = 0; k < n; ++k) {
        // held keeps a handle to every vertex for the whole run, since the polygon's list is
        // handed only the raw pointer.
        held.push_back(SCGObject(new gpoint(As<gngon>(ngon.get())->vertex_position(k))));
        As<gpolygon>(polygon.get())->points().add(held.back().get());
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(As<gpolygon>(polygon.get())->area());
        benchmark::DoNotOptimize(As<gpolygon>(polygon.get())->centroid());
    }
    state.SetComplexityN(n);
}

#ifdef LUMBRA_HAVE_BOOST_GEOMETRY
void BM_BoostGeometryPolygonMeasures(benchmark::State& state) {
    namespace bg = boost::geometry;
    using BPoint = bg::model::d2::point_xy<double>;
    int n = int(state.range(0));
    bg::model::ring<BPoint> ring;
    // Runs to k = n so that k % n repeats the first vertex exactly, as Boost's default closed ring
    // expects. The angle falls from 90 degrees, giving the default clockwise order: for n = 4 the
    // points are about (1,3), (3,1), (1,-1), (-1,1), (1,3).
    for (int k = 0; k <= n; ++k) {
        double a = M_PI / 2 - 2 * M_PI * (k % n) / n;
        ring.push_back(BPoint(1 + 2 * std::cos(a), 1 + 2 * std::sin(a)));
    }
    for (auto _ : state) {
        BPoint centre;
        benchmark::DoNotOptimize(bg::area(ring));
        bg::centroid(ring, centre);
        benchmark::DoNotOptimize(centre);
    }
    state.SetComplexityN(n);
}
#endif

void sizes(benchmark::internal::Benchmark* b, int kind) {
    // n arrives as range(0) and kind as range(1); kind must match the test in figure_of, 0 for
    // segments and 1 for the polygon.
    for (int n : {10, 100, 500, 1000, 2000}) b->Args({n, kind});
    b->Complexity();
}
// Apply takes a function of the benchmark alone, so these two wrappers fix the kind.
void segments(benchmark::internal::Benchmark* b) { sizes(b, 0); }
void ngons(benchmark::internal::Benchmark* b) { sizes(b, 1); }

} // namespace

BENCHMARK(BM_LumbraPlan)->Name("CongruentSegments/Plan")->Apply(segments);
BENCHMARK(BM_LumbraRun)->Name("CongruentSegments/Run")->Apply(segments);
BENCHMARK(BM_LumbraPlan)->Name("Ngon/Plan")->Apply(ngons);
BENCHMARK(BM_LumbraRun)->Name("Ngon/Run")->Apply(ngons);
BENCHMARK(BM_LumbraPolygonMeasures)->Name("NgonPolygon/Lumbra")->Apply(ngons);
#ifdef LUMBRA_HAVE_BOOST_GEOMETRY
BENCHMARK(BM_BoostGeometryPolygonMeasures)->Name("NgonPolygon/BoostGeometry")->Apply(ngons);
#endif

BENCHMARK_MAIN();
