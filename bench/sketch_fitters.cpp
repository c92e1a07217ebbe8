// Shape identification of sketches of growing size: one pass for the extent,
// one for the turning points and short scans of the ends, so linear in n. Run
// with --benchmark_format=json and fit log(time) against log(n) for the exponent.
// Beside it, sine and quadratic fits of one sketch by the function fitter and
// by GSL's nonlinear least squares from the same start.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "model/FunctionFitter.h"
#include "numeric/FunctionIdentifier.h"

#ifdef LUMBRA_HAVE_GSL
#include <gsl/gsl_multifit_nlinear.h>
#endif

namespace {

// A noisy wave of a few periods: every sample passes through the state machine.
std::vector<double> NoisyWave(int n) {
    std::mt19937 random(97);
    std::normal_distribution<double> noise(0, 0.02);
    std::vector<double> samples;
    samples.reserve(2 * n);
    for (int i = 0; i < n; ++i) {
        double x = 20.0 * i / (n - 1);
        samples.push_back(x);
        samples.push_back(std::sin(x) + noise(random));
    }
    return samples;
}

void BM_IdentifyFunction(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    std::vector<double> samples = NoisyWave(n);
    FunctionIdentifier identifier(samples.data(), n);
    for (auto _ : state) benchmark::DoNotOptimize(identifier.IdentifyFunction());
    state.SetComplexityN(n);
}
BENCHMARK(BM_IdentifyFunction)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

constexpr int kFitSamples = 200;

// 3 sin(2x + 1) + 4 over three periods, or 1.5x^2 - 0.5x + 2, with noise.
std::vector<double> FitSketch(bool sine) {
    std::mt19937 random(116);
    std::normal_distribution<double> noise(0, 0.05);
    std::vector<double> samples;
    for (int i = 0; i < kFitSamples; ++i) {
        double const x = sine ? 3 * M_PI * i / (kFitSamples - 1) : -2 + 4.0 * i / (kFitSamples - 1);
        samples.push_back(x);
        samples.push_back((sine ? 3 * std::sin(2 * x + 1) + 4 : 1.5 * x * x - 0.5 * x + 2) + noise(random));
    }
    return samples;
}

double Model(bool sine, double const* p, double x) {
    return sine ? p[0] * std::sin(p[1] * x + p[2]) + p[3] : p[0] * x * x + p[1] * x + p[2];
}

// The plain sum of squared residuals of coefficients, reported beside each time.
double SumOfSquares(bool sine, double const* p, std::vector<double> const& samples) {
    double sum = 0;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        double const r = samples[i + 1] - Model(sine, p, samples[i]);
        sum += r * r;
    }
    return sum;
}

double NodeValue(SymScalar const& s) { return As<RVVariable>(s.GetRValue())->Value().AsDouble(); }

// A fresh fitter per fit: building the derivative functions is part of the cost.
void BM_FunctionFitter(benchmark::State& state) {
    bool const sine = state.range(0) != 0;
    std::vector<double> const samples = FitSketch(sine);
    double fitted[4] = {0, 0, 0, 0};
    for (auto _ : state) {
        SymScalar const x(CEString("x"), SCReal(0.0), false);
        SymScalar const a(CEString("a"), SCReal(1.0), false), b(CEString("b"), SCReal(1.0), false);
        SymScalar const c(CEString("c"), SCReal(1.0), false), d(CEString("d"), SCReal(1.0), false);
        SymScalar const f = sine ? a * sin(b * x + c) + d : a * x * x + b * x + c;
        FunctionFitter fitter(f, x, samples.data(), kFitSamples);
        SCReal values[4];
        benchmark::DoNotOptimize(fitter.DoFit(values));
        SymScalar const coefficients[4] = {a, b, c, d};
        for (int i = 0; i < 4; ++i) fitted[i] = NodeValue(coefficients[i]);
    }
    state.counters["rss"] = SumOfSquares(sine, fitted, samples);
    state.SetLabel(sine ? "sine" : "quadratic");
}
BENCHMARK(BM_FunctionFitter)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

#ifdef LUMBRA_HAVE_GSL
struct GslSketch {
    bool sine;
    std::vector<double> samples;
};

int GslResiduals(gsl_vector const* p, void* data, gsl_vector* f) {
    auto const* sketch = static_cast<GslSketch const*>(data);
    for (int i = 0; i < kFitSamples; ++i)
        gsl_vector_set(f, static_cast<std::size_t>(i),
                       Model(sketch->sine, p->data, sketch->samples[2 * static_cast<std::size_t>(i)]) -
                           sketch->samples[2 * static_cast<std::size_t>(i) + 1]);
    return GSL_SUCCESS;
}

// GSL's trust-region Levenberg-Marquardt from all ones, with finite-difference Jacobians.
void BM_GslFit(benchmark::State& state) {
    GslSketch sketch{state.range(0) != 0, FitSketch(state.range(0) != 0)};
    std::size_t const n = sketch.sine ? 4 : 3;
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = GslResiduals;
    fdf.n = kFitSamples;
    fdf.p = n;
    fdf.params = &sketch;
    gsl_multifit_nlinear_parameters params = gsl_multifit_nlinear_default_parameters();
    double fitted[4] = {0, 0, 0, 0};
    for (auto _ : state) {
        gsl_multifit_nlinear_workspace* w =
            gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &params, kFitSamples, n);
        gsl_vector* x0 = gsl_vector_alloc(n);
        gsl_vector_set_all(x0, 1.0);
        gsl_multifit_nlinear_init(x0, &fdf, w);
        int info = 0;
        benchmark::DoNotOptimize(gsl_multifit_nlinear_driver(200, 1e-8, 1e-8, 1e-8, nullptr, nullptr, &info, w));
        for (std::size_t i = 0; i < n; ++i) fitted[i] = gsl_vector_get(gsl_multifit_nlinear_position(w), i);
        gsl_vector_free(x0);
        gsl_multifit_nlinear_free(w);
    }
    state.counters["rss"] = SumOfSquares(sketch.sine, fitted, sketch.samples);
    state.SetLabel(sketch.sine ? "sine" : "quadratic");
}
BENCHMARK(BM_GslFit)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
#endif

} // namespace

BENCHMARK_MAIN();
