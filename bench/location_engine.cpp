// The location engine on a chain of n free points with n - 1 sidedness rules against one
// line: one Energy evaluation and one full engine-only search, n = 5, 20, 80. Before the
// benchmarks, the growth exponents of both are fitted and printed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>

#include "BenchSupport.h"
#include "model/LocationEngine.h"
#include "numeric/random_number_generator.h"

namespace {

// The n points take indices 0 to n - 1 and the line takes index n. The engine holds the address of
// the sibling member generator, so a Chain must stay where it was built: a copy's engine would
// still point at the source's generator.
struct Chain {
    LocationEngine engine;
    random_number_generator generator;

    explicit Chain(int n) {
        // Seeded before the geometry is created, so that chains of one size start from the same
        // seed.
        seedRand(7);
        engine.generator = &generator;
        basic_geomobj point, line;
        point.set_point(s_point(SCReal(0.0), SCReal(0.0)));
        line.set_line(s_line(SCReal(0.0), SCReal(1.0), SCReal(0.0)));
        for (int k = 0; k < n; ++k) engine.AddObject(point, false);
        // Added after the points because the rules below name the line by index n: for n = 5 they
        // are {0, 1, 5} to {3, 4, 5}.
        engine.AddObject(line, true);
        engine.CreateNewGeometry(1.0);
        // Neighbours alternate sides of the line y = 0.
        for (int k = 0; k + 1 < n; ++k) engine.AddRule(new SidednessPointsLine({k, k + 1, n}, false));
        engine.AddDistinctPointsRule();
        engine.phase = 3;
    }
};

void BM_Energy(benchmark::State& state) {
    Chain chain(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(chain.engine.Energy());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Energy)->Arg(5)->Arg(20)->Arg(80)->Complexity();

void BM_Search(benchmark::State& state) {
    for (auto _ : state) {
        // Each round searches a newly built chain, since a second search on the same one would
        // start from the first one's outcome; building it is kept off the clock.
        state.PauseTiming();
        Chain chain(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(chain.engine.FindValidGeometry(false));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Search)->Arg(5)->Arg(20)->Arg(80)->Complexity();

// Mean wall time of one call of f. It divides by repeats, which must therefore be positive.
template <class F>
double Seconds(int repeats, F f) {
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < repeats; ++r) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::int64_t, double> energy, search;
    bool found = true;
    for (int n : {5, 20, 80}) {
        Chain chain(n);
        energy[n] = Seconds(2000, [&] { benchmark::DoNotOptimize(chain.engine.Energy()); });
        double total = 0.0;
        for (int r = 0; r < 3; ++r) {
            Chain fresh(n);
            // The search stands left of &&, so it still runs, and is timed, after an earlier one
            // has failed.
            total += Seconds(1, [&] { found = fresh.engine.FindValidGeometry(false) && found; });
        }
        search[n] = total / 3;
    }
    const double e = benchsupport::GrowthExponent(energy), s = benchsupport::GrowthExponent(search);
    std::printf("growth exponent: Energy %.2f (limit 2.2), search %.2f (limit 3.2); every search %s\n", e, s,
                found ? "found a placement" : "FAILED");
    // An exponent e means that time grows as n^e: from one size to the next n quadruples, so 2.2
    // allows about 21 times the time and 3.2 about 84.
    return benchsupport::RunChecked(found && e < 2.2 && s < 3.2, argc, argv);
}
