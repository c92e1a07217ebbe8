// Editing and measuring figures through the engine.
//
// BM_RemoveObject: removing one point, with the segment and distance that
// hang on it, from a chain of N points joined by segments (about 3 N
// objects); the deletion walks the members a bounded number of times, so
// the time grows about linearly with N.
// BM_Moments: the exact Ix, Iy and Ixy of a simple N-gon with small integer
// vertices; one pass over the edges each, linear in N.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/MomentCalculator.h"

namespace {

SCGObject Point(GeometryEngine& engine, int x, int y) {
    SymScalar sx(x), sy(y);
    return engine.AddPoint(sx, sy, true);
}

void BM_RemoveObject(benchmark::State& state) {
    int const n = static_cast<int>(state.range(0));
    // The figure is built and dropped while the clock is stopped.
    std::unique_ptr<GeometryEngine> engine;
    std::vector<SCGObject> points;
    for (auto _ : state) {
        state.PauseTiming();
        points.clear();
        engine = std::make_unique<GeometryEngine>();
        for (int i = 0; i < n; ++i) {
            points.push_back(Point(*engine, i, i % 7));
            if (i > 0) engine->AddSegment(points[i - 1], points[i], true);
        }
        bool ok = false;
        engine->AddDistance(points[n / 2], points[0], SymScalar(SCReal(5)), ok);
        state.ResumeTiming();
        engine->RemoveObject(points[n / 2], nullptr, false);
        benchmark::DoNotOptimize(engine->ConstraintEngine().members().count());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_RemoveObject)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN);

void BM_Moments(benchmark::State& state) {
    int const n = static_cast<int>(state.range(0));
    GeometryEngine engine;
    gob_list polygon;
    std::vector<SCGObject> held;
    // A saw-tooth top over a flat bottom: simple, with coordinates that
    // grow only as n, so that the numbers stay small.
    int const top = n / 2;
    for (int i = 0; i < n; ++i) {
        held.push_back(i < top ? Point(engine, i, 1 + i % 2) : Point(engine, n - 1 - i, 0));
        polygon.add(held.back().get());
    }
    IxCalculator ix;
    IyCalculator iy;
    IxyCalculator ixy;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.MeasureMoment(polygon, &ix));
        benchmark::DoNotOptimize(engine.MeasureMoment(polygon, &iy));
        benchmark::DoNotOptimize(engine.MeasureMoment(polygon, &ixy));
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_Moments)->RangeMultiplier(4)->Range(4, 256)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
