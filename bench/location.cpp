// The feasibility test of the location constraints: n constraints over a figure of
// 2n points, n = 10 to 10^4. Each test looks its objects up by name, so the whole
// pass should grow about linearly. Run with --benchmark_format=json and fit
// log(time) against log(n) for the exponent.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFLocationConstraint.h"

namespace {

CEString PointName(int k) { return CEString(L"P") + CEString::FromInt(k); }

void BM_LocationFeasibility(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi(&engine);
    // Points along a gentle arc: every kind of constraint below holds, so the pass
    // asks all of them.
    for (int k = 0; k < 2 * n; ++k) nbi.SetName(nbi.AddPoint(k, 0.001 * k * k), PointName(k));
    CFLocationConstraintList list;
    for (int i = 0; i + 2 < 2 * n && i / 2 < n; i += 2) {
        const CEString a = PointName(i), b = PointName(i + 1), c = PointName(i + 2);
        if ((i / 2) % 2 == 0) {
            list.add(new CFLocationObtuseAngle(a, b, c, true));
        } else {
            list.add(new CFLocationBetweenPoints(b, a, c));
        }
    }
    bool feasible = true;
    for (auto _ : state) {
        feasible = list.isFeasible(nbi);
        benchmark::DoNotOptimize(feasible);
    }
    if (!feasible) state.SkipWithError("the figure should be feasible");
    state.SetComplexityN(n);
}
BENCHMARK(BM_LocationFeasibility)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
