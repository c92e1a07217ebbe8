// The drawing extent and the "xml" document of a solved model of n groups of
// elements (two points, a segment, a circle, an ellipse and a line), n = 1 to
// 64. Each element answers its box once per extent, so both should grow
// linearly; run with --benchmark_format=json and fit log(time) against log(n).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFModel.h"

namespace {

CEString Name(const wchar_t* stem, int k) { return CEString(stem) + CEString::FromInt(k); }

struct Figure {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};

    explicit Figure(int n) {
        for (int k = 0; k < n; ++k) {
            model.AddPointWithCoordinates(Name(L"A", k), k, k % 7);
            model.AddPointWithCoordinates(Name(L"B", k), k + 3, k % 5 - 2);
            model.AddSegment(Name(L"A", k), Name(L"B", k));
            model.AddCircle(Name(L"c", k), Name(L"A", k), Name(L"B", k));
            model.AddCentralConic(Name(L"e", k), Name(L"A", k), Name(L"B", k), Name(L"E", k), ellipse_type);
            model.AddLineWithCoefficients(Name(L"l", k), 1, k % 3 + 1, -k);
            model.UpdateNewConstructions(k + 1, CEString(L"group"), CEString());
        }
        model.CreateNameBasedModel(nbi);
    }
};

void BM_Extent(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Figure figure(n);
    double x0, y0, x1, y1;
    for (auto _ : state) {
        figure.model.GetBounds(figure.nbi, x0, y0, x1, y1);
        benchmark::DoNotOptimize(x1);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_Extent)->RangeMultiplier(2)->Range(1, 64)->Complexity(benchmark::oN);

// n traced curves: the locus of P_k = (t, k) for t in [0, 8]. Each is sampled in
// windows widening about the extent found so far, so the cost per curve is
// bounded and the extent should grow linearly in n.
struct TracedFigure {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};

    explicit TracedFigure(int n) {
        model.SetNameBasedInterface(&nbi);
        for (int k = 0; k < n; ++k) {
            model.AddPoint(Name(L"P", k));
            model.AddCoordinatesConstraint(Name(L"P", k), CEString(L"t"), CEString::FromInt(k), CEString());
            model.AddLocus(Name(L"L", k), Name(L"P", k), CEString(L"t"), CEString(L"0"), CEString(L"8"));
            model.UpdateNewConstructions(k + 1, CEString(L"group"), CEString());
        }
        model.CreateNameBasedModel(nbi);
        nbi.NumericalResolveConstraints();
    }
};

void BM_ExtentOfTracedCurves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TracedFigure figure(n);
    double x0, y0, x1, y1;
    for (auto _ : state) {
        figure.model.GetBounds(figure.nbi, x0, y0, x1, y1);
        benchmark::DoNotOptimize(x1);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ExtentOfTracedCurves)->RangeMultiplier(2)->Range(1, 64)->Complexity(benchmark::oN);

void BM_XmlDocument(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Figure figure(n);
    for (auto _ : state) benchmark::DoNotOptimize(figure.model.CreateXML(figure.nbi));
    state.SetComplexityN(n);
}
BENCHMARK(BM_XmlDocument)->RangeMultiplier(2)->Range(1, 64)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
