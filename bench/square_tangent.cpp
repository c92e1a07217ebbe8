// The square-and-tangent figure with "nooptimize": a square given by a side, congruences and
// right corners, a point at given distances from two corners, and a tangent to a circle from a
// point, touching it at T (20 lines a copy). Whole runs in process, pinned by the caller to one
// core: 4 copies at seeds 1 to 5 and 16 copies at seed 1, each the least CPU time of three runs.
// The bounds are 1.5 times the times of the placement search before its re-solves below the
// whole model went on past a rule they could not meet (0.40 s for the five seeds of 4 copies,
// 0.89 s for 16 copies, least of three on one core of a shared machine).
//
//   taskset -c 14 build-rel/bench/bench_square_tangent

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

std::string Copy(int c) {
    const std::string k = std::to_string(c);
    auto n = [&k](const char* base) { return std::string(base) + k; };
    std::ostringstream p;
    p << "polygon " << n("A") << " " << n("B") << " " << n("C") << " " << n("D") << "\n";
    p << "distance " << n("A") << " " << n("B") << " 3\n";
    p << "congruent " << n("A") << n("B") << " " << n("B") << n("C") << "\n";
    p << "perpendicular " << n("A") << n("B") << " " << n("B") << n("C") << "\n";
    p << "perpendicular " << n("B") << n("C") << " " << n("C") << n("D") << "\n";
    p << "congruent " << n("B") << n("C") << " " << n("C") << n("D") << "\n";
    p << "point " << n("E") << "\ndistance " << n("A") << " " << n("E") << " 2\n";
    p << "distance " << n("C") << " " << n("E") << " 2.5\n";
    p << "point " << n("O") << "\ncircle " << n("k") << " " << n("O") << "\nradius " << n("k") << " 1\n";
    p << "point " << n("P") << "\ndistance " << n("O") << " " << n("P") << " 3\n";
    p << "line " << n("t") << "\ntangent " << n("t") << " " << n("k") << "\nincident " << n("t") << " " << n("P")
      << "\n";
    p << "point " << n("T") << "\nincident " << n("T") << " " << n("t") << "\nincident " << n("T") << " " << n("k")
      << "\n";
    return p.str();
}

std::string Program(int copies) {
    std::string program;
    for (int c = 1; c <= copies; ++c) program += Copy(c);
    return program;
}

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The least time by (copies, seed).
std::map<std::pair<int, int>, double> g_times;

void BM_SquareTangent(benchmark::State& state) {
    int const copies = static_cast<int>(state.range(0));
    int const seed = static_cast<int>(state.range(1));
    const std::string program = Program(copies);
    const std::vector<std::string> args = {"seed=" + std::to_string(seed), "nooptimize"};
    for (auto _ : state) {
        std::istringstream in(program);
        std::ostringstream out, err;
        const double start = CpuSeconds();
        int const status = RunLumbra(args, in, out, err);
        const double seconds = CpuSeconds() - start;
        if (status != 0 || out.str().find("\"errors\": []") == std::string::npos) {
            state.SkipWithError("the run failed or raised a diagnostic");
            return;
        }
        state.SetIterationTime(seconds);
        auto [at, added] = g_times.emplace(std::make_pair(copies, seed), seconds);
        if (!added && seconds < at->second) at->second = seconds;
    }
}

} // namespace

int main(int argc, char** argv) {
    auto* b = benchmark::RegisterBenchmark("BM_SquareTangent/nooptimize", BM_SquareTangent);
    for (int seed = 1; seed <= 5; ++seed) b->Args({4, seed});
    b->Args({16, 1});
    b->ArgNames({"copies", "seed"});
    b->Repetitions(3)->ReportAggregatesOnly(true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double four = 0;
    int seeds = 0;
    for (auto const& [key, t] : g_times)
        if (key.first == 4) four += t, ++seeds;
    std::printf("\nLeast CPU seconds of three:\n");
    benchsupport::Bounds bounds;
    if (seeds == 5) bounds.AtMost("4 copies, seeds 1-5 summed", four, 1.5 * 0.40);
    if (g_times.count({16, 1})) bounds.AtMost("16 copies, seed 1", g_times[{16, 1}], 1.5 * 0.89);
    return bounds.ExitStatus();
}
