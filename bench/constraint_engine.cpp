// Planning and running the constraint engine on chains and grids of distance
// triangles, from 10 to 5000 points, beside libslvs solving the same figures;
// and on polylines: the chain with a segment joining each point to the next.
//
// Fitted growth exponent of planning, 1000 to 5000 points (Release, shared machine):
//   grid:  1.81 while remedy 1 walked every candidate that did not relax yet;
//          1.25 (median of three runs; 1.38 in a single run) once a point that failed
//          is walked again only after one of its edges is eliminated;
//   chain: 1.04 before, 1.01 after.
// Plan and run against libslvs: chain of 100 points 0.34 ms vs 5.2 ms, of 1000
// points 4.2 ms vs 91 ms; grid of 100 points 0.47 ms vs 13.6 ms.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "../tests/geometry/DistanceFigures.h"
#include "base/Downcast.h"

using namespace distance_figures;

namespace {

Figure figure_of(benchmark::State const& state) {
    int n = int(state.range(0));
    if (state.range(1) == 0) return chain(n, 7);
    int cols = std::max(2, int(std::lround(std::sqrt(double(n)))));
    return grid(std::max(2, n / cols), cols, 7);
}

void BM_LumbraPlan(benchmark::State& state) {
    Figure f = figure_of(state);
    EngineFigure ours(f);
    for (auto _ : state) {
        ours.engine.reset_temporary_fixed_points(1);
        benchmark::DoNotOptimize(ours.engine.create_construction_sequence(false));
    }
    state.SetComplexityN(state.range(0));
}

void BM_LumbraRun(benchmark::State& state) {
    Figure f = figure_of(state);
    EngineFigure ours(f);
    if (ours.engine.resolve_constraints() != 0) state.SkipWithError("planning failed");
    for (auto _ : state) benchmark::DoNotOptimize(ours.engine.resolve_constraints());
    state.SetComplexityN(state.range(0));
}

// The chain of range(0) points with its n - 1 segments joined end to end.
struct Polyline : EngineFigure {
    std::vector<SCGObject> segments;
    explicit Polyline(Figure const& f) : EngineFigure(f) {
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            segments.push_back(SCGObject(new gsegment(As<gpoint>(points[i].get()), As<gpoint>(points[i + 1].get()))));
            engine.add(segments.back().get(), false);
        }
    }
};

void BM_LumbraPolylinePlan(benchmark::State& state) {
    Polyline ours(chain(int(state.range(0)), 7));
    for (auto _ : state) {
        ours.engine.reset_temporary_fixed_points(1);
        benchmark::DoNotOptimize(ours.engine.create_construction_sequence(false));
    }
    state.SetComplexityN(state.range(0));
}

void BM_LumbraPolylineRun(benchmark::State& state) {
    Polyline ours(chain(int(state.range(0)), 7));
    if (ours.engine.resolve_constraints() != 0) state.SkipWithError("planning failed");
    for (auto _ : state) benchmark::DoNotOptimize(ours.engine.resolve_constraints());
    state.SetComplexityN(state.range(0));
}

#ifdef LUMBRA_HAVE_SLVS
void BM_LibslvsSolve(benchmark::State& state) {
    Figure f = figure_of(state);
    for (auto _ : state) {
        state.PauseTiming();
        SlvsFigure peer(f);
        state.ResumeTiming();
        peer.solve();
        benchmark::DoNotOptimize(peer.result);
    }
    state.SetComplexityN(state.range(0));
}
#endif

void chains(benchmark::internal::Benchmark* b) {
    for (int n : {10, 100, 500, 1000, 2000, 5000}) b->Args({n, 0});
    b->Complexity();
}

void grids(benchmark::internal::Benchmark* b) {
    for (int n : {10, 100, 500, 1000, 2000, 5000}) b->Args({n, 1});
    b->Complexity();
}

} // namespace

BENCHMARK(BM_LumbraPlan)->Name("LumbraPlan/chain")->Apply(chains);
BENCHMARK(BM_LumbraPlan)->Name("LumbraPlan/grid")->Apply(grids);
BENCHMARK(BM_LumbraRun)->Name("LumbraRun/chain")->Apply(chains);
BENCHMARK(BM_LumbraRun)->Name("LumbraRun/grid")->Apply(grids);
BENCHMARK(BM_LumbraPolylinePlan)->Name("LumbraPlan/polyline")->Apply(chains);
BENCHMARK(BM_LumbraPolylineRun)->Name("LumbraRun/polyline")->Apply(chains);
#ifdef LUMBRA_HAVE_SLVS
BENCHMARK(BM_LibslvsSolve)->Name("LibslvsSolve/chain")->Apply(chains);
BENCHMARK(BM_LibslvsSolve)->Name("LibslvsSolve/grid")->Apply(grids);
#endif

BENCHMARK_MAIN();
