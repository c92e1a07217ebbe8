// Math labels of the "svg" drawing: n distinct value texts (10 to 1000), each
// placed twice. Every text is parsed and typeset once, its second placement is a
// cache hit, so time should grow linearly with n; the counter "typeset" must
// equal n. Run with --benchmark_format=json and fit log(time) against log(n).
#include <benchmark/benchmark.h>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "output/EngineSVGGenerator.h"

namespace {

void BM_SvgLabels(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi(&engine);
    std::vector<CEString> texts;
    for (int k = 0; k < n; ++k) texts.push_back(CEString::FromInt(k + 1) + CEString(L"*pi/7"));
    const CFStyle style;
    std::size_t typeset = 0;
    for (auto _ : state) {
        EngineSVGGenerator g;
        SvgFragment f;
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 0; k < n; ++k) {
                const MathLabel label = BuildMathLabel(nbi, g, texts[k], false, k + 1, CEString(L"distance"));
                f += g.Math(k, pass, g.MeasureMath(label), style);
            }
        }
        typeset = g.mathCache.size();
        benchmark::DoNotOptimize(f);
    }
    state.counters["typeset"] = static_cast<double>(typeset);
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_SvgLabels)->RangeMultiplier(10)->Range(10, 1000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
