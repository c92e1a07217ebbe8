// Implicit equations of the documented curves and of two Lissajous curves,
// beside GiNaC's resultant of the same rational parametrisations; and n
// transforms composed and applied to a point, beside GiNaC 3x3 matrices.

#include <benchmark/benchmark.h>

#include <vector>

#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymParametricCurve.h"
#include "symgeometry/SymTransform.h"

#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif

namespace {

// Times two symbolic jobs, finding a curve's implicit equation and composing plane transforms,
// each with a GiNaC counterpart when LUMBRA_HAVE_GINAC is defined. An implicitization benchmark
// takes a CurveCase index, which LumbraCurve and the switch in BM_GinacImplicitize map to the same
// curve, so the two switches must agree case by case. A transform benchmark takes the number of
// steps instead and builds every step inside the timed loop.
SymScalar Var(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

// kCurveCount must stay last, because both DenseRange calls end at kCurveCount - 1. A new curve
// goes before it and needs a case in both switches, or it falls to their default, the 3:4
// Lissajous curve.
enum CurveCase { kParabola, kCircle, kRoot, kLine, kCubic, kLissajous23, kLissajous34, kCurveCount };

SymParametricCurve LumbraCurve(int which) {
    SymScalar t = Var("t", 0.3);
    SymParametricCurve c;
    c.parameter = t;
    switch (which) {
    case kParabola: c.x_expression = t, c.y_expression = t * t; break;
    case kCircle: c.x_expression = cos(t), c.y_expression = sin(t); break;
    case kRoot: c.x_expression = sqrt(t), c.y_expression = t; break;
    case kLine: c.x_expression = SymScalar(2) * t + SymScalar(1), c.y_expression = SymScalar(3) * t; break;
    case kCubic: c.x_expression = t * t + SymScalar(1), c.y_expression = t * t * t - t; break;
    case kLissajous23: c.x_expression = cos(SymScalar(2) * t), c.y_expression = sin(SymScalar(3) * t); break;
    default: c.x_expression = cos(SymScalar(3) * t), c.y_expression = sin(SymScalar(4) * t); break;
    }
    return c;
}

void BM_LumbraImplicitize(benchmark::State& state) {
    SymParametricCurve curve = LumbraCurve(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SymScalar result;
        bool ok = curve.ImplicitEquation(result);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(result.GetRValue());
    }
}
BENCHMARK(BM_LumbraImplicitize)->DenseRange(0, kCurveCount - 1)->Unit(benchmark::kMicrosecond);

SymTransform Step(int i) {
    SymScalar theta = Var("theta", 0.1 * i);
    SymPoint centre(Var("px", 1.0 + i), Var("py", 2.0 - i));
    return rotate(theta, centre) * dilate(Var("k", 1.5), centre);
}

void BM_LumbraTransforms(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SymTransform all;
        // Each new step multiplies from the left. The steps differ by index: Step(3) has angle 0.3
        // and centre (4, -1).
        for (int i = 0; i < n; ++i) all = Step(i % 4) * all;
        SymPoint image = all * SymPoint(Var("x", 1), Var("y", 2));
        benchmark::DoNotOptimize(image.x().GetRValue());
    }
}
BENCHMARK(BM_LumbraTransforms)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

#ifdef LUMBRA_HAVE_GINAC

// The same curves in w = tan(t/2); the square root curve as x^2 = t.
void BM_GinacImplicitize(benchmark::State& state) {
    using namespace GiNaC;
    int which = static_cast<int>(state.range(0));
    symbol X("X"), Y("Y"), w("w");
    // These half-angle forms make cosine and sine rational in w, which the resultant needs. At w =
    // 1 they give c = 0 and s = 1.
    ex c = (1 - w * w) / (1 + w * w);
    ex s = 2 * w / (1 + w * w);
    ex x, y;
    switch (which) {
    case kParabola: x = w, y = w * w; break;
    case kCircle: x = c, y = s; break;
    case kRoot: x = w, y = w * w; break;
    case kLine: x = 2 * w + 1, y = 3 * w; break;
    case kCubic: x = w * w + 1, y = w * w * w - w; break;
    // Multiple angles are expanded into powers of c and s: cos 2t = 2c^2 - 1 and sin 3t = 3s -
    // 4s^3.
    case kLissajous23: x = 2 * c * c - 1, y = 3 * s - 4 * s * s * s; break;
    default: x = 4 * c * c * c - 3 * c, y = 4 * s * c * (2 * c * c - 1); break;
    }
    for (auto _ : state) {
        // The numerator over a common denominator is a polynomial that vanishes where X = x.
        // Eliminating w from both then leaves a relation in X and Y alone: for the parabola, X - w
        // and Y - w^2 give Y - X^2 up to sign.
        ex f = (X - x).normal().numer().expand();
        ex g = (Y - y).normal().numer().expand();
        ex r = resultant(f, g, w).expand();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_GinacImplicitize)->DenseRange(0, kCurveCount - 1)->Unit(benchmark::kMicrosecond);

GiNaC::matrix GinacStep(int i) {
    using namespace GiNaC;
    // GiNaC symbols made by separate calls are distinct even under equal names, so no two steps
    // share a variable.
    symbol theta("theta"), px("px"), py("py"), k("k");
    (void)i;
    ex c = cos(theta), s = sin(theta);
    // The last column is the centre minus its rotated image, which keeps (px, py) fixed.
    matrix rotation = {{c, -s, px * (1 - c) + py * s}, {s, c, py * (1 - c) - px * s}, {0, 0, 1}};
    matrix scaling = {{k, 0, px * (1 - k)}, {0, k, py * (1 - k)}, {0, 0, 1}};
    return rotation.mul(scaling);
}

void BM_GinacTransforms(benchmark::State& state) {
    using namespace GiNaC;
    int n = static_cast<int>(state.range(0));
    symbol x("x"), y("y");
    for (auto _ : state) {
        matrix all = ex_to<matrix>(unit_matrix(3));
        for (int i = 0; i < n; ++i) all = GinacStep(i % 4).mul(all);
        matrix image = all.mul(matrix{{x}, {y}, {1}});
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_GinacTransforms)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

#endif

} // namespace

BENCHMARK_MAIN();
