// Resizing a regular n-gon through the engine.
//
// BM_NgonResize: an n-gon of n vertices with a plain-number count grows to
// 2n vertices and shrinks back to n: n new vertices and sides are made, then
// removed with what depends on them. Each step walks the vertices and the
// members a bounded number of times, so the time grows about linearly with n.

#include <benchmark/benchmark.h>

#include <memory>

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "symgeometry/SymGNgon.h"

namespace {

void BM_NgonResize(benchmark::State& state) {
    int const n = static_cast<int>(state.range(0));
    GeometryEngine engine;
    engine.SetObjectCreationHandler(std::make_unique<SCObjectCreationHandler>());
    SymScalar zero(0), one(1);
    SCGObject centre = engine.AddPoint(zero, zero, false);
    SCGObject vertex = engine.AddPoint(one, zero, false);
    bool added = false;
    SCGObject made = engine.AddNgon(centre, vertex, SymScalar(n), added);
    auto* ngon = dynamic_cast<SymGNgon*>(made.get());
    if (!ngon) {
        state.SkipWithError("no n-gon");
        return;
    }
    auto resize = [&] {
        ngon->SetCountRealValue(SCReal(2 * n));
        ngon->PerhapsAddOrRemoveGeometry(&engine);
        ngon->SetCountRealValue(SCReal(n));
        ngon->PerhapsAddOrRemoveGeometry(&engine);
        benchmark::DoNotOptimize(ngon->highest_created_index);
    };
    // Once untimed, so that every size is timed in memory the process already
    // holds: the largest sizes run a single iteration, and fresh pages would
    // otherwise be counted there alone.
    resize();
    for (auto _ : state) resize();
    state.SetComplexityN(n);
}
BENCHMARK(BM_NgonResize)->RangeMultiplier(4)->Range(8, 4096)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
