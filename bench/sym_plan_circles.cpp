// One run of a planned strip of distance triangles with exact values: the
// first point is pinned, the second placed at a distance from it (one
// circle-at-a-distance step) and every later point at distances from the two
// before it (one two-loci step each), N = 10 to 1000 points. The same strip
// solved by libslvs from the same start is the peer. Before timing, every
// run is checked: a failed plan, a missing output or an exact value that
// misses its numeric one by more than 1e-9 is reported as an error.
//
// Measured (Release, one pinned core, least CPU time of three repetitions,
// on a shared host whose speed drifts by half from minute to minute; the
// figures are of runs where every length ran in one quiet spell):
//   exact run: 10: 0.043 ms, 30: 0.161 ms, 100: 0.594 ms, 300: 2.39 ms,
//              1000: 10.7 ms (exponent 1.19; 1.19 and 1.20 in the other
//              quiet runs); libslvs took 7.9, 7.8, 22, 44 and 202 times as
//              long as the exact run.
// Counted instructions per point hardly grow (about 70 000 per point at
// 300 and at 1000 points): what grows is the price of memory. Each point
// keeps about 72 node blocks, some 10 KB, and a run lets the last run's
// nodes go all at once, when the last point takes its new value, since
// each point's value holds the two before it. The next run then carves its
// nodes from the pages those emptied, in address order, rather than from
// the holes of pages still in use; the free list's next block is fetched
// ahead; and the plain variables (the names of intermediate variables
// among them) no longer carry room for a constant value and a range. On the
// same machine the run took before these: 0.045, 0.162, 0.603, 2.41 and
// 14.7 ms (exponent 1.24 to 1.26).
// Earlier steps: expression nodes are carved from pages of their own
// (before, 0.053, 0.23, 1.03, 7.4 and 39 ms, exponent 1.43), and small
// integers and the 1/2 of each square root are one shared leaf per value.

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
