// The variable engine on a chain of 10 to 2000 expressions, each using the
// previous variable (2 x_k + x_(k-1) = k + 1), planned and solved; beside GSL
// solving the same bidiagonal system directly.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "geometry/VariableEngine.h"
#include "geometry/gvariable.h"

#ifdef LUMBRA_HAVE_GSL
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_vector.h>
#endif

namespace {

struct Chain {
    std::vector<SymScalar> variables;
    std::vector<SymScalar> expressions;

    explicit Chain(int n) {
        for (int k = 0; k < n; ++k) {
            std::string name = "x" + std::to_string(k);
            variables.push_back(SymScalar(CEString(name.c_str()), SCReal(1), false));
        }
        for (int k = 0; k < n; ++k) {
            SymScalar e = SymScalar(2) * variables[k];
            if (k > 0) e = e + variables[k - 1];
            expressions.push_back(e);
        }
    }

    void add_to(VariableEngine& engine) const {
        for (std::size_t k = 0; k < expressions.size(); ++k) {
            SCGObject vertex;
            engine.AddExpression(expressions[k], vertex, true);
            engine.SetRealValue(vertex, SCReal(double(k + 1)));
        }
    }
};

// Regenerating the engine and solving, as the geometry engine does on every resolve.
void BM_VariableChainBuildAndSolve(benchmark::State& state) {
    Chain chain(int(state.range(0)));
    VariableEngine engine;
    for (auto _ : state) {
        engine.Clear();
        chain.add_to(engine);
        if (engine.ResolveVariableValues() != 0) state.SkipWithError("planning failed");
    }
    state.SetComplexityN(state.range(0));
}

// Planning again and running the plan on an engine already built.
void BM_VariableChainReplanAndSolve(benchmark::State& state) {
    Chain chain(int(state.range(0)));
    VariableEngine engine;
    chain.add_to(engine);
    for (auto _ : state) {
        engine.set_replan(true);
        if (engine.ResolveVariableValues() != 0) state.SkipWithError("planning failed");
    }
    state.SetComplexityN(state.range(0));
}

#ifdef LUMBRA_HAVE_GSL
void BM_GslBidiagonalSolve(benchmark::State& state) {
    int n = int(state.range(0));
    for (auto _ : state) {
        gsl_vector* diag = gsl_vector_alloc(n);
        gsl_vector* above = gsl_vector_calloc(n > 1 ? n - 1 : 1);
        gsl_vector* below = gsl_vector_alloc(n > 1 ? n - 1 : 1);
        gsl_vector* rhs = gsl_vector_alloc(n);
        gsl_vector* x = gsl_vector_alloc(n);
        gsl_vector_set_all(diag, 2);
        gsl_vector_set_all(below, 1);
        for (int k = 0; k < n; ++k) gsl_vector_set(rhs, k, k + 1);
        gsl_linalg_solve_tridiag(diag, above, below, rhs, x);
        benchmark::DoNotOptimize(gsl_vector_get(x, n - 1));
        for (gsl_vector* v : {diag, above, below, rhs, x}) gsl_vector_free(v);
    }
    state.SetComplexityN(state.range(0));
}
#endif

void sizes(benchmark::internal::Benchmark* b) {
    for (int n : {10, 50, 100, 250, 500, 1000, 2000}) b->Arg(n);
    b->Complexity();
}

} // namespace

BENCHMARK(BM_VariableChainBuildAndSolve)->Apply(sizes);
BENCHMARK(BM_VariableChainReplanAndSolve)->Apply(sizes);
#ifdef LUMBRA_HAVE_GSL
BENCHMARK(BM_GslBidiagonalSolve)->Apply(sizes);
#endif
BENCHMARK_MAIN();
