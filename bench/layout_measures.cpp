// The shape measures of the layout score over growing point sets: the hull sorts
// a copy (n log n), the crossing count tests every pair of sides (n^2). Run with
// --benchmark_format=json and fit log(time) against log(n) for the exponents.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "geometry/coregeom.h"
#include "model/CFModel.h"

namespace {

std::vector<s_point> RandomPolygon(int n) {
    std::mt19937 random(81 + n);
    std::uniform_real_distribution<double> coordinate(-10, 10);
    std::vector<s_point> points;
    points.reserve(n);
    for (int i = 0; i < n; ++i) points.emplace_back(coordinate(random), coordinate(random));
    return points;
}

void BM_convexHull(benchmark::State& state) {
    std::vector<s_point> points = RandomPolygon(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(CFModel::convexHull(points));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_convexHull)->RangeMultiplier(2)->Range(8, 512)->Complexity(benchmark::oNLogN);

void BM_lineCrossings(benchmark::State& state) {
    std::vector<s_point> points = RandomPolygon(static_cast<int>(state.range(0)));
    std::vector<bool> flags;
    for (auto _ : state) benchmark::DoNotOptimize(CFModel::lineCrossings(points, flags));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_lineCrossings)->RangeMultiplier(2)->Range(8, 512)->Complexity(benchmark::oNSquared);

} // namespace

BENCHMARK_MAIN();
