// Mechanisms with the page: n copies (n = 1, 2, 4, ... 64) of a mass hanging on a damped spring
// whose length is freed, beside a crank turned by a motor, each run in process with the default
// outputs and with "app". Counters: CPU time, the peak of the heap during the run, and whether
// the run raised a diagnostic. After the runs, the growth exponent of the time and of the heap
// against n for each output; the page's time must grow at most linearly (exponent 1.2), and a
// run with "timeout=5" of the 64 copies must end within 15 s.
//
//   taskset -c 2 build-rel/bench/bench_mechanism_page [--benchmark_filter=app]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "CountedHeap.h"
#include "frontend/ConsoleQZ.h"

namespace {

using benchsupport::CpuSeconds;

struct Run {
    bool ok = false;
    bool clean = false;
    double seconds = 0, peak = 0;
};

Run RunWhole(std::string const& program, std::vector<std::string> const& args) {
    std::istringstream in(program);
    std::ostringstream out, err;
    long long const base = g_live.load();
    g_peak.store(base);
    const double start = CpuSeconds();
    int const status = RunLumbra(args, in, out, err);
    Run run;
    run.seconds = CpuSeconds() - start;
    run.peak = static_cast<double>(g_peak.load() - base);
    run.clean = out.str().find("\"errors\": []") != std::string::npos;
    run.ok = status == 0 && out.str().find("\"seed\"") != std::string::npos;
    return run;
}

// Per output and counter, the value at each n.
std::map<std::string, std::map<std::string, std::map<std::int64_t, double>>> g_series;

void BM_Mechanisms(benchmark::State& state, char const* output) {
    int const n = static_cast<int>(state.range(0));
    std::vector<std::string> args = {"seed=1"};
    if (*output) args.emplace_back(output);
    const std::string program = benchsupport::SpringMotorMechanisms(n);
    for (auto _ : state) {
        Run const run = RunWhole(program, args);
        if (!run.ok) {
            state.SkipWithError("the run failed");
            return;
        }
        state.SetIterationTime(run.seconds);
        state.counters["peak_heap"] = run.peak;
        state.counters["diagnostics"] = run.clean ? 0 : 1;
        auto& series = g_series[*output ? output : "default"];
        auto [at, added] = series["time"].emplace(n, run.seconds);
        if (!added && run.seconds < at->second) at->second = run.seconds;
        series["peak_heap"][n] = run.peak;
    }
}

} // namespace

int main(int argc, char** argv) {
    for (char const* output : {"", "app"})
        benchmark::RegisterBenchmark((std::string("BM_Mechanisms/") + (*output ? output : "default")).c_str(),
                                     BM_Mechanisms, output)
            ->RangeMultiplier(2)
            ->Range(1, 64)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nGrowth exponents against the number of copies (least squares, log-log; least time of 3):\n");
    for (auto const& [output, series] : g_series)
        for (auto const& [counter, points] : series)
            if (points.size() >= 2)
                std::printf("  %-8s %-10s %5.2f\n", output.c_str(), counter.c_str(),
                            benchsupport::GrowthExponent(points));
    benchsupport::Bounds bounds;
    auto const app = g_series.find("app");
    if (app != g_series.end() && app->second["time"].size() >= 2)
        bounds.AtMost("growth exponent of the page's time", benchsupport::GrowthExponent(app->second["time"]), 1.2);
    if (app != g_series.end() && app->second["time"].count(16))
        bounds.AtMost("16 copies with app, CPU seconds", app->second["time"][16], 5);
    Run const cut = RunWhole(benchsupport::SpringMotorMechanisms(64), {"seed=1", "app", "timeout=5"});
    bounds.AtMost("64 copies with app timeout=5, CPU seconds", cut.ok ? cut.seconds : 1e9, 15);
    return bounds.ExitStatus();
}
