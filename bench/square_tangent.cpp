// The square-and-tangent figure: a square given by a side, congruences and right corners, a
// point at given distances from two corners, and a tangent to a circle from a point, touching it
// at T (20 lines a copy). Whole runs in process, pinned by the caller to one core: with
// "nooptimize" 4 copies at seeds 1 to 5, 16 and 32 copies at seed 1, and the fitted run of 32
// copies at seed 1, each the least CPU time of three runs. The bounds are 1.5 times the times of
// the placement search before its re-solves below the whole model went on past a rule they could
// not meet (0.40 s for the five seeds of 4 copies, 0.89 s for 16 copies, least of three on one
// core of a shared machine; 3.5 s for 32 copies and 31 s for the fitted run of 32).
//
//   taskset -c 14 build-rel/bench/bench_square_tangent

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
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

using benchsupport::CpuSeconds;

// The least time by (copies, seed, fitted).
std::map<std::tuple<int, int, int>, double> g_times;
// The runs that failed or raised a diagnostic.
std::set<std::tuple<int, int, int>> g_failed;

void BM_SquareTangent(benchmark::State& state) {
    int const copies = static_cast<int>(state.range(0));
    int const seed = static_cast<int>(state.range(1));
    int const fitted = static_cast<int>(state.range(2));
    const std::string program = Program(copies);
    std::vector<std::string> args = {"seed=" + std::to_string(seed)};
    if (!fitted) args.emplace_back("nooptimize");
    for (auto _ : state) {
        std::istringstream in(program);
        std::ostringstream out, err;
        const double start = CpuSeconds();
        int const status = RunLumbra(args, in, out, err);
        const double seconds = CpuSeconds() - start;
        if (status != 0 || out.str().find("\"errors\": []") == std::string::npos) {
            g_failed.insert(std::make_tuple(copies, seed, fitted));
            state.SkipWithError("the run failed or raised a diagnostic");
            return;
        }
        state.SetIterationTime(seconds);
        auto [at, added] = g_times.emplace(std::make_tuple(copies, seed, fitted), seconds);
        if (!added && seconds < at->second) at->second = seconds;
    }
}

} // namespace

int main(int argc, char** argv) {
    auto* b = benchmark::RegisterBenchmark("BM_SquareTangent", BM_SquareTangent);
    for (int seed = 1; seed <= 5; ++seed) b->Args({4, seed, 0});
    b->Args({16, 1, 0});
    b->Args({32, 1, 0});
    b->Args({32, 1, 1});
    b->ArgNames({"copies", "seed", "fitted"});
    b->Repetitions(3)->ReportAggregatesOnly(true)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double four = 0;
    int seeds = 0;
    for (auto const& [key, t] : g_times)
        if (std::get<0>(key) == 4) four += t, ++seeds;
    std::printf("\nLeast CPU seconds of three:\n");
    benchsupport::Bounds bounds;
    // A run that failed or raised a diagnostic has no time: its figure is past any bound. A run
    // left out by a filter is not judged.
    const double failed = std::numeric_limits<double>::quiet_NaN();
    const bool four_failed =
        std::any_of(g_failed.begin(), g_failed.end(), [](auto const& key) { return std::get<0>(key) == 4; });
    if (seeds == 5 || four_failed) bounds.AtMost("4 copies, seeds 1-5 summed", four_failed ? failed : four, 1.5 * 0.40);
    auto bound = [&bounds, failed](const char* what, std::tuple<int, int, int> key, double seconds) {
        const auto at = g_times.find(key);
        if (at != g_times.end()) bounds.AtMost(what, at->second, 1.5 * seconds);
        else if (g_failed.count(key)) bounds.AtMost(what, failed, 1.5 * seconds);
    };
    bound("16 copies, seed 1", {16, 1, 0}, 0.89);
    bound("32 copies, seed 1", {32, 1, 0}, 3.5);
    bound("32 copies fitted, seed 1", {32, 1, 1}, 31.0);
    return bounds.ExitStatus();
}
