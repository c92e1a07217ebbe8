// Curves through the engine: fitting a x^2 + b x + c to a sketch of n
// samples, and carrying a graph's domain along a chain of n images.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "model/FunctionFitter.h"
#include "symgeometry/SymGParametricCurve.h"

namespace {

SymScalar Var(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

void BM_SketchFit(benchmark::State& state) {
    InstallFunctionFitter();
    int const n = static_cast<int>(state.range(0));
    std::vector<double> samples;
    for (int i = 0; i < n; ++i) {
        // Sample abscissas run evenly over [-2, 2], both ends included: n = 10 gives steps of 4/9.
        // The division needs n of at least 2.
        double const x = -2 + 4.0 * i / (n - 1);
        samples.push_back(x);
        // The small sine ripple keeps the samples off an exact parabola, so the fit has a residual
        // left over.
        samples.push_back(1.5 * x * x - 0.5 * x + 2 + 0.01 * std::sin(37.0 * i));
    }
    for (auto _ : state) {
        // A fresh engine and fresh variables per iteration start each fit from 0.5 rather than
        // from fitted values; building them is timed too.
        GeometryEngine engine;
        SymScalar const x = Var("x", 0), a = Var("a", 0.5), b = Var("b", 0.5), c = Var("c", 0.5);
        SCGObject const graph = engine.AddFunction(x, x, false);
        bool ok = false;
        // The samples lie flat as x, y pairs, so n counts pairs and the array holds 2n doubles.
        SCGObject edge = engine.AddFunctionEquationWithSketch(graph, a * x * x + b * x + c, x, ok, samples.data(), n);
        benchmark::DoNotOptimize(edge);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_SketchFit)->RangeMultiplier(10)->Range(10, 10000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_ImageDomainChain(benchmark::State& state) {
    int const n = static_cast<int>(state.range(0));
    GeometryEngine engine;
    SymScalar ax = Var("ax", 0), ay = Var("ay", 0), bx = Var("bx", 1), by = Var("by", 0);
    // The vector from (0, 0) to (1, 0) shifts by one along x, so k shifts take [0, 2] to [k, k +
    // 2].
    SCGObject const shift =
        engine.AddTranslation(engine.AddVector(engine.AddPoint(ax, ay, false), engine.AddPoint(bx, by, false), false));
    SymScalar const x = Var("x", 0);
    std::vector<SCGObject> graphs;
    graphs.push_back(engine.AddFunctionRestrictedDomain(x * x, x, SCReal(0), SCReal(2), false));
    for (int i = 0; i < n; ++i) {
        graphs.push_back(engine.AddFunction(x * x, x, false));
        // The new graph is already appended, so size() - 2 is its predecessor; the restricted
        // graph pushed first makes that valid at i = 0.
        engine.AddTransformationImage(shift, graphs[graphs.size() - 2], graphs.back());
    }
    engine.ResolveConstraints(false);
    // This is a borrowed pointer; graphs keeps its handle through the timed loop.
    auto* first = dynamic_cast<SymGAbstractParametricCurve*>(graphs.front().get());
    for (auto _ : state) engine.UpdateCurveImageDomains(first, nullptr, nullptr);
    state.SetComplexityN(n);
}
BENCHMARK(BM_ImageDomainChain)->RangeMultiplier(4)->Range(16, 1024)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
