// Knowledge lookups of the symbolic model over a figure of N points with N
// distance constraints in the graph (a chain) and N derived distance records
// in the store (every second neighbour): FindDistance over N pairs, a third of
// them found in the graph, a third in the store and a third in neither, and
// FindDirection over the N points, none of which has a direction. Each lookup
// goes through the indexes, so the whole pass should grow linearly in N.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "geometry/conengn.h"
#include "geometry/vertex.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

struct Figure {
    explicit Figure(int n) : model(nullptr, &engine) {
        for (int k = 0; k < n; ++k) {
            SCGObject p(new SymGPoint(nullptr, s_point(SCReal(k), SCReal(k % 7))));
            engine.add(p.get(), false);
            points.push_back(p);
        }
        for (int k = 0; k < n; ++k) {
            SCGObject e(new SymDistance(points[k].get(), points[(k + 1) % n].get(), SymScalar(1 + k % 5), false));
            engine.add(e.get(), false);
            edges.push_back(e);
            model.AddDistance(points[k].get(), points[(k + 2) % n].get(), SymScalar(2 + k % 3));
        }
    }
    ~Figure() { engine.clear(); }

    constraint_engine engine;
    SymGeomModel model;
    std::vector<SCGObject> points;
    std::vector<SCGObject> edges;
};

void BM_FindDistance(benchmark::State& state) {
    int n = int(state.range(0));
    Figure f(n);
    for (auto _ : state) {
        int found = 0;
        SymScalar d;
        for (int k = 0; k < n; ++k) {
            // Graph, store, neither, in turn.
            int step = 1 + k % 3;
            found += f.model.FindDistance(f.points[(k + step) % n].get(), f.points[k].get(), d);
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(n);
}

void BM_FindDirection(benchmark::State& state) {
    int n = int(state.range(0));
    Figure f(n);
    for (auto _ : state) {
        int found = 0;
        SymScalar angle;
        for (int k = 0; k < n; ++k) found += f.model.FindDirection(f.points[k].get(), angle);
        benchmark::DoNotOptimize(found);
    }
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_FindDistance)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Complexity();
BENCHMARK(BM_FindDirection)->Arg(10)->Arg(100)->Arg(1000)->Arg(5000)->Complexity();

BENCHMARK_MAIN();
