// The variable engine on a chain of 10 to 2000 expressions, each using the
// previous variable (2 x_k + x_(k-1) = k + 1), planned and solved; beside GSL
// solving the same bidiagonal system directly. The like-for-like pair is the
// run of a plan made once against GSL's one solve; each checks its values
// against the exact recurrence before it is timed.

#include <benchmark/benchmark.h>

#include <cmath>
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
            // Appended: GCC 12 warns falsely on the concatenation of temporaries at -O3.
            std::string name("x");
            name += std::to_string(k);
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

// x_k from the recurrence itself.
std::vector<double> exact_values(int n) {
    std::vector<double> x;
    for (int k = 0; k < n; ++k) x.push_back((k + 1 - (k > 0 ? x.back() : 0.0)) / 2);
    return x;
}

bool near_exact(std::vector<double> const& x) {
    std::vector<double> want = exact_values(int(x.size()));
    for (std::size_t k = 0; k < x.size(); ++k)
        if (!(std::fabs(x[k] - want[k]) <= 1e-9 * (1 + std::fabs(want[k])))) return false;
    return true;
}

std::vector<double> engine_values(VariableEngine& engine, Chain const& chain) {
    std::vector<double> x;
    for (SymScalar const& v : chain.variables) {
        SCGObject g;
        x.push_back(engine.FindGVariable(v, g) ? engine.RealValue(g).AsDouble() : NAN);
    }
    return x;
}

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

// Running a plan made once: the same work as GSL's one solve.
void BM_VariableChainSolve(benchmark::State& state) {
    Chain chain(int(state.range(0)));
    VariableEngine engine;
    chain.add_to(engine);
    if (engine.ResolveVariableValues() != 0) return state.SkipWithError("planning failed");
    if (!near_exact(engine_values(engine, chain))) return state.SkipWithError("values differ from the recurrence");
    for (auto _ : state) benchmark::DoNotOptimize(engine.ResolveVariableValues());
    state.SetComplexityN(state.range(0));
}

#ifdef LUMBRA_HAVE_GSL
// The system set up and solved by GSL, as one timed iteration does it; the
// values are kept when out is given.
double gsl_solve(int n, std::vector<double>* out) {
    gsl_vector* diag = gsl_vector_alloc(n);
    gsl_vector* above = gsl_vector_calloc(n > 1 ? n - 1 : 1);
    gsl_vector* below = gsl_vector_alloc(n > 1 ? n - 1 : 1);
    gsl_vector* rhs = gsl_vector_alloc(n);
    gsl_vector* x = gsl_vector_alloc(n);
    gsl_vector_set_all(diag, 2);
    gsl_vector_set_all(below, 1);
    for (int k = 0; k < n; ++k) gsl_vector_set(rhs, k, k + 1);
    double last = NAN;
    if (gsl_linalg_solve_tridiag(diag, above, below, rhs, x) == 0) {
        last = gsl_vector_get(x, n - 1);
        if (out)
            for (int k = 0; k < n; ++k) out->push_back(gsl_vector_get(x, k));
    }
    for (gsl_vector* v : {diag, above, below, rhs, x}) gsl_vector_free(v);
    return last;
}

void BM_GslBidiagonalSolve(benchmark::State& state) {
    int n = int(state.range(0));
    std::vector<double> checked;
    gsl_solve(n, &checked);
    if (int(checked.size()) != n || !near_exact(checked))
        return state.SkipWithError("GSL values differ from the recurrence");
    for (auto _ : state) benchmark::DoNotOptimize(gsl_solve(n, nullptr));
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
BENCHMARK(BM_VariableChainSolve)->Apply(sizes);
#ifdef LUMBRA_HAVE_GSL
BENCHMARK(BM_GslBidiagonalSolve)->Apply(sizes);
#endif
BENCHMARK_MAIN();
