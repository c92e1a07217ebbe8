// Resizing a regular n-gon through the engine.
//
// BM_NgonResize: an n-gon of n vertices with a plain-number count grows to
// 2n vertices and shrinks back to n: n new vertices and sides are made, then
// removed with what depends on them. Each step walks the vertices and the
// members a bounded number of times, so the time grows about linearly with n.
// The growth exponent over n = 8..4096 is printed after the runs.
//
// Before the runs, an n-gon taken from n to 2n and back must have the area,
// perimeter and vertex places of a fresh one; otherwise nothing is timed.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "symgeometry/SymGNgon.h"

namespace {

struct Figure {
    GeometryEngine engine;
    SymGNgon* ngon = nullptr;

    explicit Figure(int n) {
        engine.SetObjectCreationHandler(std::make_unique<SCObjectCreationHandler>());
        SymScalar zero(0), one(1);
        SCGObject centre = engine.AddPoint(zero, zero, false);
        SCGObject vertex = engine.AddPoint(one, zero, false);
        bool added = false;
        ngon = dynamic_cast<SymGNgon*>(engine.AddNgon(centre, vertex, SymScalar(n), added).get());
    }
    void Resize(int count) {
        ngon->SetCountRealValue(SCReal(count));
        ngon->PerhapsAddOrRemoveGeometry(&engine);
    }
    // Area, perimeter and the coordinates of every vertex, in index order.
    std::vector<double> Values() {
        auto value = [](SymScalar s) {
            s.RefreshRealValue();
            return s.RealValue().AsDouble();
        };
        std::vector<double> values{value(ngon->Area()), value(ngon->Perimeter())};
        for (gpoint* p : ngon->GetPoints()) {
            // A missing vertex leaves nothing to compare with.
            if (!p) return {};
            s_point at = p->as_point();
            values.push_back(at.x.AsDouble());
            values.push_back(at.y.AsDouble());
        }
        return values;
    }
};

bool ResizedEqualsFresh() {
    for (int n : {8, 64}) {
        Figure fresh(n), resized(n);
        if (!fresh.ngon || !resized.ngon) return false;
        resized.Resize(2 * n);
        resized.Resize(n);
        if (fresh.Values() != resized.Values()) {
            std::fprintf(stderr, "an n-gon of %d taken to %d and back differs from a fresh one\n", n, 2 * n);
            return false;
        }
    }
    return true;
}

void BM_NgonResize(benchmark::State& state) {
    int const n = static_cast<int>(state.range(0));
    Figure figure(n);
    if (!figure.ngon) {
        state.SkipWithError("no n-gon");
        return;
    }
    auto resize = [&] {
        figure.Resize(2 * n);
        figure.Resize(n);
        benchmark::DoNotOptimize(figure.ngon->highest_created_index);
    };
    // Once untimed, so that every size is timed in memory the process already
    // holds: the largest sizes run a single iteration, and fresh pages would
    // otherwise be counted there alone.
    resize();
    for (auto _ : state) resize();
    state.SetComplexityN(n);
}
BENCHMARK(BM_NgonResize)->RangeMultiplier(4)->Range(8, 4096)->Complexity(benchmark::oN);

} // namespace

// From base/Utility.h, whose geometry_type clashes with the geometry headers'.
void KeepLargeAllocations();

// The allocator set up as the program sets it up.
int main(int argc, char** argv) {
    KeepLargeAllocations();
    benchsupport::FittingReporter reporter("n = 8..4096");
    return benchsupport::RunChecked(ResizedEqualsFresh(), argc, argv, &reporter);
}
