// The variable-engine passes of symbolic edges over 10 to 10^4 edges, each
// with a quantity a v + b in its own variable: the add pass (pass 0, then
// registration with the measured value pushed) on an emptied engine, and the
// refresh pass that takes the solved values back. Both should grow linearly.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/VariableEngine.h"
#include "symgeometry/SymEdge.h"

namespace {

class BenchEdge : public QuantitativeSymEdge {
public:
    BenchEdge(SymScalar q, double measured) : m_quantity(q), m_measured(measured) {}
    SymScalar& SymbolicQuantity() override { return m_quantity; }
    void SetQuantityRealValue(SCReal const& v) override { m_quantity.SetRealValue(v); }
    SCReal MeasureQuantityRealValue() override { return SCReal(m_measured); }
    bool Exists() override { return true; }

private:
    SymScalar m_quantity;
    double m_measured;
};

struct Edges {
    std::vector<std::unique_ptr<BenchEdge>> edges;

    explicit Edges(int n) {
        for (int k = 0; k < n; ++k) {
            std::string name("v");
            name += std::to_string(k);
            SymScalar v(CEString(name.c_str()), SCReal(1), false);
            SymScalar q = SymScalar(2 + k % 5) * v + SymScalar(k % 7);
            edges.push_back(std::make_unique<BenchEdge>(q, 0.25 * (k % 11)));
        }
    }
    void add_to(VariableEngine& engine) {
        engine.Clear();
        for (auto& e : edges) {
            e->ClearEngineExpression();
            e->AddToVariableEnginePass0(engine);
        }
        for (auto& e : edges) e->AddToVariableEngine(engine);
    }
};

void BM_SymEdgeAddPass(benchmark::State& state) {
    Edges edges(int(state.range(0)));
    VariableEngine engine;
    for (auto _ : state) edges.add_to(engine);
    state.SetComplexityN(state.range(0));
}

void BM_SymEdgeRefreshPass(benchmark::State& state) {
    Edges edges(int(state.range(0)));
    VariableEngine engine;
    edges.add_to(engine);
    if (engine.ResolveVariableValues() != 0) state.SkipWithError("planning failed");
    for (auto _ : state) {
        for (auto& e : edges.edges) e->RefreshVariableEngine(engine);
        for (auto& e : edges.edges) e->RefreshFromVariableEngine(engine);
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_SymEdgeAddPass)->RangeMultiplier(10)->Range(10, 10000)->Complexity();
BENCHMARK(BM_SymEdgeRefreshPass)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

BENCHMARK_MAIN();
