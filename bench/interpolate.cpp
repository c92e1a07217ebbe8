// Interpolant evaluation and numeric derivatives beside GSL: 10^6 linear
// interpolations over 1000 samples (gsl_interp_eval with an accelerator) and
// 10^4 first derivatives of sin (gsl_deriv_central).

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "numeric/SLimit.h"
#include "numeric/interpolate.h"

#ifdef LUMBRA_HAVE_GSL
#include <gsl/gsl_deriv.h>
#include <gsl/gsl_interp.h>
#endif

namespace {

constexpr int kSamples = 1000;
constexpr int kEvaluations = 1000000;
constexpr int kDerivatives = 10000;

struct Table {
    std::vector<double> x, y, probes;
    Table() {
        std::mt19937 random(1);
        std::uniform_real_distribution<double> step(0.1, 1.0), value(-10, 10);
        double at = 0;
        for (int i = 0; i < kSamples; ++i) {
            at += step(random);
            x.push_back(at);
            y.push_back(value(random));
        }
        std::uniform_real_distribution<double> inside(x.front(), x.back());
        for (int i = 0; i < kEvaluations; ++i) probes.push_back(inside(random));
    }
};

Table const& Samples() {
    static Table const table;
    return table;
}

void BM_LinearInterpolation(benchmark::State& state) {
    Table const& t = Samples();
    SCLinearInterpolation f(std::vector<SCReal>(t.x.begin(), t.x.end()), std::vector<SCReal>(t.y.begin(), t.y.end()));
    for (auto _ : state) {
        double sum = 0;
        for (double p : t.probes) sum += f(SCReal(p)).AsDouble();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_LinearInterpolation)->Unit(benchmark::kMillisecond);

class Sine : public SCFunction {
public:
    SCReal operator()(SCReal x) override { return sin(x); }
    using SCFunction::operator();
    std::unique_ptr<SCFunction> clone() const override { return std::make_unique<Sine>(); }
};

std::vector<double> DerivativePoints() {
    std::vector<double> points;
    for (int i = 0; i < kDerivatives; ++i) points.push_back(-3 + 6.0 * i / kDerivatives);
    return points;
}

void BM_ApproximateDerivative(benchmark::State& state) {
    std::vector<double> points = DerivativePoints();
    Sine sine;
    SCApproximateDerivative derivative(&sine, 1);
    for (auto _ : state) {
        double sum = 0;
        for (double p : points) sum += derivative(SCReal(p)).AsDouble();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDerivatives);
}
BENCHMARK(BM_ApproximateDerivative)->Unit(benchmark::kMillisecond);

#ifdef LUMBRA_HAVE_GSL

void BM_GslInterpLinear(benchmark::State& state) {
    Table const& t = Samples();
    gsl_interp* interp = gsl_interp_alloc(gsl_interp_linear, kSamples);
    gsl_interp_init(interp, t.x.data(), t.y.data(), kSamples);
    gsl_interp_accel* accel = gsl_interp_accel_alloc();
    for (auto _ : state) {
        double sum = 0;
        for (double p : t.probes) sum += gsl_interp_eval(interp, t.x.data(), t.y.data(), p, accel);
        benchmark::DoNotOptimize(sum);
    }
    gsl_interp_accel_free(accel);
    gsl_interp_free(interp);
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_GslInterpLinear)->Unit(benchmark::kMillisecond);

double GslSine(double x, void*) { return std::sin(x); }

void BM_GslDerivCentral(benchmark::State& state) {
    std::vector<double> points = DerivativePoints();
    gsl_function f{&GslSine, nullptr};
    for (auto _ : state) {
        double sum = 0;
        for (double p : points) {
            double result = 0, error = 0;
            gsl_deriv_central(&f, p, 1e-4, &result, &error);
            sum += result;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kDerivatives);
}
BENCHMARK(BM_GslDerivCentral)->Unit(benchmark::kMillisecond);

#endif

} // namespace

BENCHMARK_MAIN();
