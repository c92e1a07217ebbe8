// Whether the outputs and the memory of a run stay in proportion to the figure: n copies of a
// small figure of each kind (constructions, constraints, location, mechanics), n = 1, 2, 4, 8, 16,
// each run in process with the page ("app") and the drawing ("svg"). Counters: the page's and the
// drawing's bytes, the page's bytes beyond the script every page carries, the peak of the heap
// during the run (what operator new holds) and whether the run raised a diagnostic. After the
// runs, the growth exponent of each counter against n (least squares on log-log): 1 is in
// proportion.
//
//   taskset -c 2 build-rel/bench/bench_output_proportion [--benchmark_filter=location]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/ProgramCopies.h"
#include "BenchSupport.h"
#include "CountedHeap.h"
#include "frontend/ConsoleQZ.h"

namespace {

// The mark of copy i's names.
std::string Suffix(int i) {
    std::string suffix(1, 'x');
    suffix += std::to_string(i);
    return suffix;
}

std::string Replaced(std::string text, std::string const& mark, std::string const& by) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

// The centroid of a triangle from two medians.
std::string Constructions(int i) {
    return Replaced(
        "triangle A# B# C#\nmedian Ma# A# B# C#\nmedian Mb# B# C# A#\nsegment A# Ma#\nsegment B# Mb#\n"
        "intersection G# A#Ma# B#Mb#\n",
        "#", Suffix(i));
}

// A square of given side, a point at a given distance and direction, a parallel through it and a
// circle of given radius; angles in degrees.
std::string Constraints(int i) {
    return std::string(i == 0 ? "anglemode degrees\n" : "") +
           Replaced(
               "polygon A# B# C# D#\nvalue s# 5\ndistance A# B# s#\ncongruent A#B# B#C#\n"
               "perpendicular A#B# B#C#\ncongruent A#B# C#D#\nangle B# C# D# 90\nslope A#B# 0\npoint E#\n"
               "distance A# E# 3\ndirection A#E# 30\nline n#\nincident n# E#\nparallel n# C#D#\ncircle k# C#\n"
               "radius k# 2\n",
               "#", Suffix(i));
}

// The location example, every name marked with the copy's suffix (a segment's two points each).
std::string Location(int i) {
    static std::string const example =
        lumbra_copies::ProgramLines(std::string(LUMBRA_SOURCE_DIR) + "/examples/location.lmb");
    return lumbra_copies::Renamed(example, Suffix(i));
}

// A pendulum on a rod, side by side; only one variable may be animated, that of the first.
std::string Mechanics(int i) {
    std::string const x = std::to_string(3 * i);
    std::string out = Replaced(
        "point O# sketch=(@,0)\npoint B# sketch=(@.0998334166468282,-0.995004165278026)\ncoordinates O# @ 0\n"
        "distance O# B# 1 name=rod#\nsegment O#B#\nvalue a# 1.67079632679490\n"
        "direction O#B# a# name=swing#\nmass B# 1\n",
        "@", x);
    out = Replaced(out, "#", Suffix(i));
    if (i == 0) out += "simulate swingx0 duration=2 vertical=true\n";
    return out;
}

struct Kind {
    char const* name;
    std::string (*copy)(int);
};

Kind const kKinds[] = {
    {"constructions", Constructions}, {"constraints", Constraints}, {"location", Location}, {"mechanics", Mechanics}};

using lumbra_copies::Member;

struct Run {
    bool ok = false;
    bool clean = false;
    double page = 0, svg = 0, peak = 0;
};

Run RunWhole(std::string const& program) {
    std::istringstream in(program);
    std::ostringstream out, err;
    long long const base = g_live.load();
    g_peak.store(base);
    int const status = RunLumbra({"seed=1", "app", "svg"}, in, out, err);
    Run run;
    run.peak = static_cast<double>(g_peak.load() - base);
    std::string const json = out.str();
    run.page = static_cast<double>(Member(json, "app").size());
    run.svg = static_cast<double>(Member(json, "svg").size());
    // A large figure may end its search on the budget, which says so: its outputs still count.
    run.clean = json.find("\"errors\": []") != std::string::npos;
    run.ok = status == 0 && run.page > 0 && run.svg > 0;
    return run;
}

double g_fixed_page = 0;

// Per kind and counter, the value at each n.
std::map<std::string, std::map<std::string, std::map<std::int64_t, double>>> g_series;

void BM_Proportion(benchmark::State& state, Kind const* kind) {
    int const n = static_cast<int>(state.range(0));
    std::string program;
    for (int i = 0; i < n; ++i) program += kind->copy(i);
    for (auto _ : state) {
        Run const run = RunWhole(program);
        if (!run.ok) {
            state.SkipWithError("the run failed or wrote no page or drawing");
            return;
        }
        state.counters["page"] = run.page;
        state.counters["svg"] = run.svg;
        state.counters["own_page"] = run.page - g_fixed_page;
        state.counters["own_page/svg"] = (run.page - g_fixed_page) / run.svg;
        state.counters["peak_heap"] = run.peak;
        state.counters["diagnostics"] = run.clean ? 0 : 1;
        auto& series = g_series[kind->name];
        series["page"][n] = run.page;
        series["own_page"][n] = run.page - g_fixed_page;
        series["svg"][n] = run.svg;
        series["peak_heap"][n] = run.peak;
    }
}

} // namespace

int main(int argc, char** argv) {
    // The script every page carries: the page of one free point.
    Run const plain = RunWhole("point A\n");
    if (!plain.ok) {
        std::fprintf(stderr, "the page of one point could not be written\n");
        return 1;
    }
    g_fixed_page = plain.page;
    for (Kind const& kind : kKinds)
        benchmark::RegisterBenchmark((std::string("BM_Proportion/") + kind.name).c_str(), BM_Proportion, &kind)
            ->RangeMultiplier(2)
            ->Range(1, 16)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nFixed script of every page: %.0f bytes\n", g_fixed_page);
    std::printf("Growth exponents against the number of copies (least squares, log-log):\n");
    std::printf("  %-14s %9s %9s %9s %9s\n", "kind", "page", "own_page", "svg", "peak_heap");
    for (auto const& [kind, series] : g_series) {
        std::printf("  %-14s", kind.c_str());
        for (char const* counter : {"page", "own_page", "svg", "peak_heap"}) {
            auto const found = series.find(counter);
            if (found == series.end() || found->second.size() < 2) std::printf(" %9s", "-");
            else std::printf(" %9.2f", benchsupport::GrowthExponent(found->second));
        }
        std::printf("\n");
    }
    return 0;
}
