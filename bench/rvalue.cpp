// The expression core on a layered DAG of 10^5 shared nodes (1000 nodes wide,
// 100 layers deep; every node is an operand of two nodes of the next layer):
// building it, copying handles, numeric evaluation after a variable changes
// (each node once per pass) and the deep copy through the byte stream.
#include <benchmark/benchmark.h>

#include <vector>

#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kLayers = 100;

struct Dag {
    SymScalar x;
    std::vector<SymScalar> nodes;
    SymScalar root;
};

// Layer k, node i: (a + b) * h, with a and b the nodes i and i+1 of layer k-1;
// the values stay bounded whatever the depth.
Dag BuildDag() {
    Dag dag;
    dag.x = SymScalar(CEString("x"), SCReal(1.0), false);
    SymScalar half(SCReal(0.5));
    dag.nodes.reserve(static_cast<size_t>(kWidth) * kLayers);
    std::vector<SymScalar> layer;
    for (int i = 0; i < kWidth; ++i) layer.push_back(i % 2 ? dag.x : SymScalar(i));
    for (int k = 0; k < kLayers / 2; ++k) {
        std::vector<SymScalar> sums, next;
        sums.reserve(kWidth);
        next.reserve(kWidth);
        for (int i = 0; i < kWidth; ++i) sums.emplace_back(new BinarySumRValue(layer[i], layer[(i + 1) % kWidth]));
        for (int i = 0; i < kWidth; ++i) next.emplace_back(new BinaryProductRValue(sums[i], half));
        dag.nodes.insert(dag.nodes.end(), sums.begin(), sums.end());
        dag.nodes.insert(dag.nodes.end(), next.begin(), next.end());
        layer.swap(next);
    }
    // One root over the whole last layer.
    SymScalarList top;
    for (SymScalar const& node : layer) top.add(node);
    dag.root = SymScalar(new SumRValue(top));
    return dag;
}

void BM_BuildSharedDag(benchmark::State& state) {
    for (auto _ : state) {
        Dag dag = BuildDag();
        benchmark::DoNotOptimize(dag.root.GetRValue());
    }
    state.counters["nodes"] = static_cast<double>(kWidth) * kLayers;
}
BENCHMARK(BM_BuildSharedDag)->Unit(benchmark::kMillisecond);

void BM_CopyHandles(benchmark::State& state) {
    Dag dag = BuildDag();
    for (auto _ : state) {
        std::vector<SymScalar> copies(dag.nodes);
        benchmark::DoNotOptimize(copies.data());
    }
    state.counters["handles"] = static_cast<double>(dag.nodes.size());
}
BENCHMARK(BM_CopyHandles)->Unit(benchmark::kMillisecond);

void BM_EvaluateSharedDag(benchmark::State& state) {
    Dag dag = BuildDag();
    double v = 0.0;
    for (auto _ : state) {
        v += 0.001;
        benchmark::DoNotOptimize(dag.root.EvaluateAtReal(dag.x, SCReal(v)));
    }
    state.counters["nodes"] = static_cast<double>(kWidth) * kLayers;
}
BENCHMARK(BM_EvaluateSharedDag)->Unit(benchmark::kMillisecond);

void BM_DeepCopySharedDag(benchmark::State& state) {
    Dag dag = BuildDag();
    for (auto _ : state) {
        SymScalar copy = dag.root;
        copy.DeepOwnContents();
        benchmark::DoNotOptimize(copy.GetRValue());
    }
    state.counters["nodes"] = static_cast<double>(kWidth) * kLayers;
}
BENCHMARK(BM_DeepCopySharedDag)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
