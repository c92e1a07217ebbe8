// Writing the program listing of a figure of n points and n segments (each
// point joined to the next), n from 10 to 10^4: visiting the engine, naming,
// sorting and writing. Complexity() fits the exponent; it should stay near 1
// (n log n from the sort).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "frontend/LumbraProgramVisitor.h"

namespace {

struct Figure {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
};

std::unique_ptr<Figure> Build(int n) {
    auto figure = std::make_unique<Figure>();
    CEString previous;
    for (int i = 0; i < n; ++i) {
        const CEString point = figure->nbi.AddPoint(i, (i * 7) % 13);
        if (i > 0) figure->nbi.AddSegment(previous, point);
        previous = point;
    }
    return figure;
}

void BM_LmbListing(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<Figure> figure = Build(n);
    std::size_t chars = 0;
    for (auto _ : state) {
        lumbraProgramVisitor visitor;
        visitor.createModel(&figure->engine, figure->nbi.GetMechanicsEngine());
        chars = visitor.generateProgramString().size();
        benchmark::DoNotOptimize(chars);
    }
    state.counters["chars"] = static_cast<double>(chars);
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_LmbListing)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
