// Shape identification of sketches of growing size: one pass for the extent,
// one for the turning points and short scans of the ends, so linear in n. Run
// with --benchmark_format=json and fit log(time) against log(n) for the exponent.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "numeric/FunctionIdentifier.h"

namespace {

// A noisy wave of a few periods: every sample passes through the state machine.
std::vector<double> NoisyWave(int n) {
    std::mt19937 random(97);
    std::normal_distribution<double> noise(0, 0.02);
    std::vector<double> samples;
    samples.reserve(2 * n);
    for (int i = 0; i < n; ++i) {
        double x = 20.0 * i / (n - 1);
        samples.push_back(x);
        samples.push_back(std::sin(x) + noise(random));
    }
    return samples;
}

void BM_IdentifyFunction(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    std::vector<double> samples = NoisyWave(n);
    FunctionIdentifier identifier(samples.data(), n);
    for (auto _ : state) benchmark::DoNotOptimize(identifier.IdentifyFunction());
    state.SetComplexityN(n);
}
BENCHMARK(BM_IdentifyFunction)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
