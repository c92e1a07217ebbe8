// Writing the "dxf" drawing of n traced curves, n from 1 to 32, each a sine
// graph of 2000 pieces as the tracer hands them over; time and size should
// grow linearly (Complexity() fits the exponent). Beside it, the fixed
// 8-decimal number text written with std::to_chars and with snprintf.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "model/CFStyle.h"
#include "output/EngineDXFGenerator.h"

namespace {

constexpr int kPieces = 2000;
int g_phase = 0;

void SineGraph(DXFCurveLineCallback line) {
    double x0 = -100.0, y0 = std::sin(x0 + g_phase);
    for (int k = 1; k <= kPieces; ++k) {
        const double x = -100.0 + 200.0 * k / kPieces, y = std::sin(x + g_phase);
        line(x0, y0, x, y, x0, x);
        x0 = x;
        y0 = y;
    }
}

void BM_DxfCurves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const CFStyle style;
    std::size_t chars = 0;
    for (auto _ : state) {
        EngineDXFGenerator generator;
        generator.minX = generator.minY = -100.0;
        generator.maxX = generator.maxY = 100.0;
        CEString document = generator.Introduction();
        for (g_phase = 0; g_phase < n; ++g_phase) document += generator.Curve(SineGraph, style);
        document += generator.EndMatter();
        chars = document.size();
        benchmark::DoNotOptimize(chars);
    }
    state.counters["chars"] = static_cast<double>(chars);
    state.SetComplexityN(n);
}

constexpr int kNumbers = 10000;

double Value(int i) { return (i - kNumbers / 2) * 0.0137 + std::sin(i); }

void BM_FormatToChars(benchmark::State& state) {
    for (auto _ : state) {
        std::string out;
        for (int i = 0; i < kNumbers; ++i) EngineDXFGenerator::AppendReal(out, Value(i));
        benchmark::DoNotOptimize(out.size());
    }
}

void BM_FormatSnprintf(benchmark::State& state) {
    for (auto _ : state) {
        std::string out;
        char buffer[400];
        for (int i = 0; i < kNumbers; ++i) out.append(buffer, std::snprintf(buffer, sizeof buffer, "%.8f", Value(i)));
        benchmark::DoNotOptimize(out.size());
    }
}

} // namespace

BENCHMARK(BM_DxfCurves)->RangeMultiplier(2)->Range(1, 32)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FormatToChars)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatSnprintf)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
