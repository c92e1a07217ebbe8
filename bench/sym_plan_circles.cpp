// One run of a planned strip of distance triangles with exact values: the
// first point is pinned, the second placed at a distance from it (one
// circle-at-a-distance step) and every later point at distances from the two
// before it (one two-loci step each), N = 10 to 1000 points. The same strip
// solved by libslvs from the same start is the peer. Before timing, every
// run is checked: a failed plan, a missing output or an exact value that
// misses its numeric one by more than 1e-9 is reported as an error.
//
// Measured (Release, one pinned core, least CPU time of three repetitions,
// on a loaded machine):
//   exact run: 10: 0.048 ms, 30: 0.17 ms, 100: 0.63 ms, 300: 1.9 ms,
//              1000: 13.7 ms (exponent 1.19 to 1.20 over two runs)
// and on an otherwise idle machine: 10: 0.045 ms, 30: 0.16 ms, 100: 0.62 ms,
// 300: 3.2 ms, 1000: 14.0 ms (exponent 1.25 and 1.26 over two runs); libslvs
// took 6.9, 6.8, 14, 28 and 260 times as long as the exact run.
// Before the small-integer leaves were shared, the same machine gave 0.055,
// 0.22, 0.80, 2.9 and 16.6 ms (exponent 1.21 to 1.26 over three runs), and
// an earlier measurement found libslvs taking 11.5, 6.5, 14, 33 and 133
// times as long as the exact run.
// Before expression nodes were carved from pages of their own, the run took
// 0.053, 0.23, 1.03, 7.4 and 39 ms (exponent 1.43): counted instructions per
// point hardly grow (about 40 000 per run at 10 points, 52 000 at 1000), but
// a run holds kilobytes of nodes per point and replaces the last run's, and
// releasing nodes last touched a whole run ago costs misses whose price grows
// with the depth of memory they reach. The pages keep a run's nodes together
// and keep freed nodes out of the heap's bins, which halves the cost at 1000
// points. A quarter of the nodes a run kept were small-integer leaves (zeros
// of variables' defaults, -1, 2 and the 1/2 of each square root); those are
// now one shared leaf per value, so a point keeps about 75 node blocks
// instead of 103.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../tests/geometry/SlvsSketch.h"
#include "BenchSupport.h"
#include "algebra/RValue.h"
#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

class ClearingHooks : public SymbolicModelHooks {
public:
    void ClearAddedVariables(SymGeomModel& model) override { model.ClearAddedVariables(); }
    // Every run records the distances it names between placed points, which
    // marks the model, so each Clear empties the last run's records.
    void Clear(SymGeomModel& model) override { model.Clear(); }
    void ClaimDirection(SymGeomModel&) override {}
};

// The strip's exact placement: points zig-zag along the x axis.
std::vector<std::pair<double, double>> Placement(int n) {
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < n; ++i) p.emplace_back(i * 1.0, i % 2 == 0 ? 0.0 : 1.5);
    return p;
}

double Length(std::vector<std::pair<double, double>> const& p, int i, int j) {
    return std::hypot(p[std::size_t(i)].first - p[std::size_t(j)].first,
                      p[std::size_t(i)].second - p[std::size_t(j)].second);
}

struct Strip {
    constraint_engine engine;
    SymGeomModel model{nullptr, &engine};
    SymGeometryConstructor k{&model};
    std::vector<SCGObject> held;
    std::vector<SymGPoint*> points;

    explicit Strip(int n) {
        engine.set_symbolic_model(&model);
        std::vector<std::pair<double, double>> p = Placement(n);
        std::mt19937 rng(66);
        std::uniform_real_distribution<double> jitter(-0.05, 0.05);
        for (int i = 0; i < n; ++i) {
            s_point start(SCReal(p[std::size_t(i)].first + (i ? jitter(rng) : 0)),
                          SCReal(p[std::size_t(i)].second + (i ? jitter(rng) : 0)));
            auto* g = add(new SymGPoint(&k, start));
            points.push_back(g);
            if (i == 0) {
                g->SetPoint(
                    SymPoint(SymScalar(CEString("x0"), start.x, false), SymScalar(CEString("y0"), start.y, false)));
                engine.set_draggable(g, 1);
            }
            for (int j = std::max(0, i - 2); j < i; ++j)
                add(new SymDistance(points[std::size_t(j)], g, SymScalar(SCReal(Length(p, i, j))), false));
        }
    }
    ~Strip() { engine.clear(); }
    template <class T>
    T* add(T* g) {
        held.emplace_back(g);
        engine.add(g, false);
        return g;
    }
    // Empty when every point exists and its exact value is its numeric one.
    std::string Check() {
        if (engine.missing_outputs() != 0) return "missing outputs";
        ++RValue::m_current_evaluation;
        for (SymGPoint* p : points) {
            SymPoint v = p->AsPoint();
            SymScalar x = v.x(), y = v.y();
            x.RefreshRealValue();
            y.RefreshRealValue();
            if (std::fabs((x.RealValue() - p->as_point().x).AsDouble()) > 1e-9 ||
                std::fabs((y.RealValue() - p->as_point().y).AsDouble()) > 1e-9)
                return "exact value misses the numeric one";
        }
        return "";
    }
};

void BM_ExactStripRun(benchmark::State& state) {
    ClearingHooks hooks;
    SymbolicModelHooks::Install(&hooks);
    int n = int(state.range(0));
    Strip strip(n);
    if (strip.engine.resolve_constraints() != 0) {
        state.SkipWithError("planning failed");
        SymbolicModelHooks::Install(nullptr);
        return;
    }
    std::string problem = strip.Check();
    if (!problem.empty()) {
        state.SkipWithError(problem.c_str());
        SymbolicModelHooks::Install(nullptr);
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(strip.engine.resolve_constraints());
    state.SetComplexityN(n);
    SymbolicModelHooks::Install(nullptr);
}

#ifdef LUMBRA_HAVE_SLVS
void BM_LibslvsStrip(benchmark::State& state) {
    int n = int(state.range(0));
    std::vector<std::pair<double, double>> p = Placement(n);
    std::mt19937 rng(66);
    std::uniform_real_distribution<double> jitter(-0.05, 0.05);
    std::vector<std::pair<double, double>> start = p;
    for (int i = 1; i < n; ++i) {
        start[std::size_t(i)].first += jitter(rng);
        start[std::size_t(i)].second += jitter(rng);
    }
    for (auto _ : state) {
        state.PauseTiming();
        SlvsSketch sketch(start);
        sketch.hold(0);
        for (int i = 1; i < n; ++i)
            for (int j = std::max(0, i - 2); j < i; ++j) sketch.dist(j, i, Length(p, i, j));
        state.ResumeTiming();
        sketch.solve();
        if (sketch.result != SLVS_RESULT_OKAY) {
            state.SkipWithError("libslvs failed");
            return;
        }
    }
    state.SetComplexityN(n);
}
#endif

void StripLengths(benchmark::internal::Benchmark* b) {
    for (int n : {10, 30, 100, 300, 1000}) b->Arg(n);
    b->Complexity();
}

#ifdef LUMBRA_HAVE_SLVS
BENCHMARK(BM_LibslvsStrip)->Apply(StripLengths);
#endif
BENCHMARK(BM_ExactStripRun)->Apply(StripLengths);

// The growth exponents, then how many times as long libslvs takes as the
// exact run at each length.
class StripReporter : public benchsupport::FittingReporter {
public:
    StripReporter() : FittingReporter("N = 10..1000") {}
    void Finalize() override {
        FittingReporter::Finalize();
        auto exact = Series().find("BM_ExactStripRun");
        auto peer = Series().find("BM_LibslvsStrip");
        if (exact == Series().end() || peer == Series().end()) return;
        std::printf("\nlibslvs CPU time / exact run's:\n");
        for (auto const& [n, t] : exact->second)
            if (peer->second.count(n) && t > 0)
                std::printf("  N = %-5lld %8.1f\n", (long long)n, peer->second.at(n) / t);
    }
};

} // namespace

int main(int argc, char** argv) {
    StripReporter reporter;
    return benchsupport::RunChecked(true, argc, argv, &reporter);
}
