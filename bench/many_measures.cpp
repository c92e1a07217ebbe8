// Many small figures side by side, each with one measure: block k is a point at (k, 0), a point
// at distance 1 from it and the measure of that distance. Whole default runs in process (the fit
// of the layout, then the measures simplified by the child that serves them), 125 to 2,000
// blocks, and the same blocks without the measure lines; each time is the least CPU time of
// three runs, the children's included. Each series' growth exponent (least squares on log time against log
// blocks) is bounded by 1.2: the layout fit's pair terms reach a neighbourhood of each point,
// and a measure's work does not grow with the rest of the figure.
//
//   taskset -c 14 build-rel/bench/bench_many_measures

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "frontend/ConsoleQZ.h"

namespace {

std::string Blocks(int count, bool measured) {
    std::ostringstream out;
    for (int k = 1; k <= count; ++k) {
        const std::string p = "P_" + std::to_string(k), q = "Q_" + std::to_string(k);
        out << "coordinates " << p << " " << k << " 0\npoint " << q << "\ndistance " << p << " " << q << " 1\n";
        if (measured) out << "measure distance(" << p << "," << q << ")\n";
    }
    return out.str();
}

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); }

// CPU seconds of this process and of the children it waited for.
double CpuSeconds() {
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return Seconds(self.ru_utime) + Seconds(self.ru_stime) + Seconds(children.ru_utime) + Seconds(children.ru_stime);
}

// The least time by series (measured or not) and blocks.
std::map<bool, std::map<std::int64_t, double>> g_times;

void BM_Blocks(benchmark::State& state, bool measured) {
    const int blocks = static_cast<int>(state.range(0));
    const std::string program = Blocks(blocks, measured);
    const std::vector<std::string> args = {"seed=1", "equationformats=string"};
    for (auto _ : state) {
        std::istringstream in(program);
        std::ostringstream out, err;
        const double start = CpuSeconds();
        const int status = RunLumbra(args, in, out, err);
        const double seconds = CpuSeconds() - start;
        // Every measure gives its closed form, 1, and the run raises no diagnostic.
        const std::string text = out.str();
        std::size_t ones = 0;
        for (std::size_t at = text.find("\"string\": \"1\""); at != std::string::npos;
             at = text.find("\"string\": \"1\"", at + 1))
            ++ones;
        if (status != 0 || text.find("\"errors\": []") == std::string::npos ||
            (measured && ones != static_cast<std::size_t>(blocks))) {
            state.SkipWithError("the run failed, raised a diagnostic or left a measure without its closed form");
            return;
        }
        state.SetIterationTime(seconds);
        auto [at, added] = g_times[measured].emplace(blocks, seconds);
        if (!added && seconds < at->second) at->second = seconds;
    }
}

} // namespace

int main(int argc, char** argv) {
    for (bool measured : {true, false}) {
        auto* b = benchmark::RegisterBenchmark(measured ? "BM_Blocks/measured" : "BM_Blocks/plain",
                                               [measured](benchmark::State& s) { BM_Blocks(s, measured); });
        for (int blocks : {125, 250, 500, 1000, 2000}) b->Arg(blocks);
        b->ArgName("blocks");
        b->Repetitions(3)->ReportAggregatesOnly(true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nLeast CPU seconds of three, children included:\n");
    for (const auto& [measured, times] : g_times) {
        for (const auto& [blocks, t] : times)
            std::printf("  %-8s %5lld blocks %9.3f s\n", measured ? "measured" : "plain",
                        static_cast<long long>(blocks), t);
    }
    benchsupport::Bounds bounds;
    for (const auto& [measured, times] : g_times) {
        if (times.size() >= 2)
            bounds.AtMost(measured ? "growth exponent, one measure a block" : "growth exponent, no measures",
                          benchsupport::GrowthExponent(times), 1.2);
    }
    return bounds.ExitStatus();
}
