// Adding n points and n segments by name through the name-based interface, n
// from 10^3 to 10^5: each addition draws a fresh name, registers it and looks
// its arguments up, so the whole should grow linearly. The fitted growth
// exponent (least squares on log CPU time against log n) is printed after the
// runs and should stay below 1.15.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "base/CEString.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"

namespace {

// n points, then n segments each joining a point to the next.
void AddPointsAndSegments(GeometryEngineNameBasedInterface& nbi, int n, std::vector<CEString>& names) {
    for (int i = 0; i < n; ++i) names.push_back(nbi.AddPoint(i, i % 7));
    for (int i = 0; i < n; ++i) {
        CEString segment = nbi.AddSegment(names[static_cast<size_t>(i)], names[static_cast<size_t>((i + 1) % n)]);
        benchmark::DoNotOptimize(segment);
    }
}

void BM_PointsAndSegments(benchmark::State& state) {
    int const n = static_cast<int>(state.range(0));
    // One untimed round first: every size then runs on a heap that has already
    // grown to it, so first-touch page faults do not tilt the fit.
    {
        GeometryEngine engine;
        GeometryEngineNameBasedInterface nbi(&engine);
        std::vector<CEString> names;
        AddPointsAndSegments(nbi, n, names);
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<GeometryEngine>();
        auto nbi = std::make_unique<GeometryEngineNameBasedInterface>(engine.get());
        std::vector<CEString> names;
        names.reserve(static_cast<size_t>(n));
        state.ResumeTiming();
        AddPointsAndSegments(*nbi, n, names);
        state.PauseTiming();
        if (names.back().empty()) state.SkipWithError("a point was not named");
        nbi.reset();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * 2 * n);
}

// Prints the fitted exponent of the series once all sizes have run.
class FittingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(std::vector<Run> const& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (Run const& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration && r.complexity_n > 0)
                m_points[r.complexity_n] = r.GetAdjustedCPUTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (m_points.size() < 2) return;
        double const slope = benchsupport::GrowthExponent(m_points);
        std::printf("\nGrowth exponent of points and segments by name, %d sizes: %.2f\n",
                    static_cast<int>(m_points.size()), slope);
    }

private:
    std::map<std::int64_t, double> m_points;
};

} // namespace

// From base/Utility.h, whose geometry_type clashes with the geometry headers'.
void KeepLargeAllocations();

BENCHMARK(BM_PointsAndSegments)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The allocator set up as the program sets it up.
int main(int argc, char** argv) {
    KeepLargeAllocations();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FittingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
