// Whole runs of mechanisms at growing size, each in process, pinned by the caller to one core:
//   - many mechanics objects: n copies of a mass on a damped spring whose length is freed beside
//     a crank turned by a motor, with the default outputs (n = 16 ... 512);
//   - a simulated page: one pendulum under "simulate theta" beside k masses on springs whose
//     lengths are freed, with "app" (k = 4 ... 128).
// Each program is checked first (a complete answer, no diagnostic); its time is the least CPU
// time of three runs. After the runs, the growth exponent of each series up to 128 (least squares,
// log-log), printed beside its bound of 1.2; one past its bound makes the exit status 1.
//
//   taskset -c 14 build-rel/bench/bench_mechanics_scaling [--benchmark_filter=Page]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "frontend/ConsoleQZ.h"

namespace {

// A pendulum whose direction is simulated, beside k hanging masses on freed springs.
std::string SimulatedPage(int k) {
    std::ostringstream p;
    p << "point O sketch=(0,0)\npoint B sketch=(0.644217687237691,-0.764842187284489)\ncoordinates O 0 0\n";
    p << "distance O B 1 name=rod\nsegment OB\ndirection OB 2.27079632679490 name=theta\nmass B 1\n";
    for (int i = 1; i <= k; ++i) {
        const int x = 3 * i;
        const std::string s = std::to_string(i);
        p << "point A" << s << " sketch=(" << x << ",0)\ncoordinates A" << s << " " << x << " 0\n";
        p << "point M" << s << " sketch=(" << x << ",-1.2)\n";
        p << "distance A" << s << " M" << s << " 1.2 name=stretch" << s << "\n";
        p << "direction A" << s << "M" << s << " -1.5707963267949 name=plumb" << s << "\n";
        p << "spring A" << s << " M" << s << " springconstant=20 naturallength=1 dampingcoefficient=0.5\n";
        p << "mass M" << s << " 0.5\nfreeconstraint stretch" << s << "\n";
    }
    p << "simulate theta duration=2 vertical=true\n";
    return p.str();
}

using benchsupport::CpuSeconds;

struct Run {
    bool ok = false;
    double seconds = 0;
};

Run RunWhole(std::string const& program, std::vector<std::string> const& args) {
    std::istringstream in(program);
    std::ostringstream out, err;
    const double start = CpuSeconds();
    int const status = RunLumbra(args, in, out, err);
    Run run;
    run.seconds = CpuSeconds() - start;
    run.ok = status == 0 && out.str().find("\"errors\": []") != std::string::npos;
    return run;
}

struct Series {
    const char* name;
    std::string (*program)(int);
    std::vector<std::string> args;
    std::vector<int> sizes;
};

const std::vector<Series>& AllSeries() {
    static const std::vector<Series> series = {
        {"MechanicsObjects/default", benchsupport::SpringMotorMechanisms, {"seed=1"}, {16, 32, 64, 128, 256, 512}},
        {"SimulatedPage/app", SimulatedPage, {"seed=1", "app"}, {4, 8, 16, 32, 64, 128}},
    };
    return series;
}

// Per series, the least time at each size.
std::map<std::string, std::map<std::int64_t, double>> g_times;

void BM_Whole(benchmark::State& state, Series const* series) {
    int const n = static_cast<int>(state.range(0));
    const std::string program = series->program(n);
    for (auto _ : state) {
        Run const run = RunWhole(program, series->args);
        if (!run.ok) {
            state.SkipWithError("the run failed or raised a diagnostic");
            return;
        }
        state.SetIterationTime(run.seconds);
        auto [at, added] = g_times[series->name].emplace(n, run.seconds);
        if (!added && run.seconds < at->second) at->second = run.seconds;
    }
}

} // namespace

int main(int argc, char** argv) {
    for (Series const& series : AllSeries()) {
        auto* b = benchmark::RegisterBenchmark((std::string("BM_") + series.name).c_str(), BM_Whole, &series);
        for (int n : series.sizes) b->Arg(n);
        b->Repetitions(3)->ReportAggregatesOnly(true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nLeast CPU seconds of three, by size:\n");
    for (auto const& [name, points] : g_times) {
        std::printf("  %-26s", name.c_str());
        for (auto const& [n, t] : points) std::printf("  %lld: %.3f", static_cast<long long>(n), t);
        std::printf("\n");
    }
    std::printf("\nGrowth exponents up to 128 (least squares, log-log):\n");
    benchsupport::Bounds bounds;
    for (auto const& [name, points] : g_times) {
        std::map<std::int64_t, double> upto;
        for (auto const& [n, t] : points)
            if (n <= 128) upto[n] = t;
        if (upto.size() < 2) continue;
        const std::string what = "growth exponent, " + name;
        bounds.AtMost(what.c_str(), benchsupport::GrowthExponent(upto), 1.2);
    }
    return bounds.ExitStatus();
}
