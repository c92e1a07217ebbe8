// Interpolant evaluation and numeric derivatives beside GSL: 10^6 linear
// interpolations over 1000 samples, at random probes (GSL without an
// accelerator, which random probes only defeat) and at sorted probes (GSL with
// its accelerator), and 10^4 first derivatives of sin (gsl_deriv_central).
// Both sides are checked against each other before they are timed.

#include <benchmark/benchmark.h>

#include <algorithm>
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

// Times linear interpolation and numeric first derivatives, ours and GSL's, on the same data.
// Samples holds one table of knots and probes for both interpolation benchmarks, whose argument
// picks random (0) or sorted (1) probes, while DerivativePoints supplies both derivative
// benchmarks. Each pass sums its results so that the work cannot be optimised away. The comparison
// with GSL sits in the GSL benchmarks, ahead of their timed loops, and a mismatch skips the
// timing.
constexpr int kSamples = 1000;
constexpr int kEvaluations = 1000000;
constexpr int kDerivatives = 10000;

struct Table {
    // probes at random, sorted the same probes in ascending order.
    std::vector<double> x, y, probes, sorted;
    Table() {
        std::mt19937 random(1);
        std::uniform_real_distribution<double> step(0.1, 1.0), value(-10, 10);
        double at = 0;
        for (int i = 0; i < kSamples; ++i) {
            // Steps of at least 0.1 keep x strictly increasing, which gsl_interp_init requires.
            at += step(random);
            x.push_back(at);
            y.push_back(value(random));
        }
        // Probes are drawn between the first and last knot because gsl_interp_eval accepts no
        // point outside the table.
        std::uniform_real_distribution<double> inside(x.front(), x.back());
        for (int i = 0; i < kEvaluations; ++i) probes.push_back(inside(random));
        sorted = probes;
        std::sort(sorted.begin(), sorted.end());
    }
    // Reads the benchmark's first argument, so a benchmark that calls this must be registered with
    // Arg.
    std::vector<double> const& order(benchmark::State const& state) const { return state.range(0) ? sorted : probes; }
};

Table const& Samples() {
    // Built on the first call and then kept. Callers fetch it before their timed loop, so drawing
    // and sorting the million probes is never timed.
    static Table const table;
    return table;
}

double OurSum(SCLinearInterpolation& f, std::vector<double> const& probes) {
    double sum = 0;
    for (double p : probes) sum += f(SCReal(p)).AsDouble();
    return sum;
}

SCLinearInterpolation OurInterpolant(Table const& t) {
    return SCLinearInterpolation(std::vector<SCReal>(t.x.begin(), t.x.end()),
                                 std::vector<SCReal>(t.y.begin(), t.y.end()));
}

void BM_LinearInterpolation(benchmark::State& state) {
    Table const& t = Samples();
    SCLinearInterpolation f = OurInterpolant(t);
    for (auto _ : state) benchmark::DoNotOptimize(OurSum(f, t.order(state)));
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_LinearInterpolation)->ArgName("sorted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The override of operator() would hide the base class's other overloads, so the using declaration
// brings them back. The class has no state, and a clone is simply a new Sine.
class Sine : public SCFunction {
public:
    SCReal operator()(SCReal x) override { return sin(x); }
    using SCFunction::operator();
    std::unique_ptr<SCFunction> clone() const override { return std::make_unique<Sine>(); }
};

std::vector<double> DerivativePoints() {
    std::vector<double> points;
    // The points run from -3 up to but not including 3, the last being 2.9994. The 6.0 keeps the
    // division in floating point; in integers it would yield only whole numbers.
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

// With accel null GSL searches by bisection, as it does anyway on a miss.
double GslSum(gsl_interp* interp, Table const& t, std::vector<double> const& probes, gsl_interp_accel* accel) {
    double sum = 0;
    for (double p : probes) sum += gsl_interp_eval(interp, t.x.data(), t.y.data(), p, accel);
    return sum;
}

void BM_GslInterpLinear(benchmark::State& state) {
    Table const& t = Samples();
    gsl_interp* interp = gsl_interp_alloc(gsl_interp_linear, kSamples);
    gsl_interp_init(interp, t.x.data(), t.y.data(), kSamples);
    // An accelerator remembers the last interval found, and a sorted probe usually falls in that
    // one or the next.
    gsl_interp_accel* accel = state.range(0) ? gsl_interp_accel_alloc() : nullptr;
    SCLinearInterpolation ours = OurInterpolant(t);
    double want = OurSum(ours, t.order(state)), got = GslSum(interp, t, t.order(state), accel);
    // The tolerance grows with the sum: for a sum of 1000 it is about 1e-6. Both sums add in the
    // same probe order, so rounding builds up alike. A NaN fails the negated test too. A mismatch
    // skips only the loop, and the two GSL objects are still freed below.
    if (!(std::fabs(want - got) <= 1e-9 * (1 + std::fabs(want)))) state.SkipWithError("GSL and ours differ");
    else
        for (auto _ : state) benchmark::DoNotOptimize(GslSum(interp, t, t.order(state), accel));
    if (accel) gsl_interp_accel_free(accel);
    gsl_interp_free(interp);
    state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_GslInterpLinear)->ArgName("sorted")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

double GslSine(double x, void*) { return std::sin(x); }

void BM_GslDerivCentral(benchmark::State& state) {
    std::vector<double> points = DerivativePoints();
    gsl_function f{&GslSine, nullptr};
    Sine sine;
    SCApproximateDerivative derivative(&sine, 1);
    // Every point is checked before timing starts, and the first failure returns without entering
    // the timed loop.
    for (double p : points) {
        double result = 0, error = 0;
        gsl_deriv_central(&f, p, 1e-4, &result, &error);
        double ours = derivative(SCReal(p)).AsDouble();
        // Ours takes a wider step than GSL's 1e-4: both within 1e-4 of cos.
        if (!(std::fabs(result - std::cos(p)) <= 1e-4 && std::fabs(ours - std::cos(p)) <= 1e-4))
            return state.SkipWithError(("derivatives at " + std::to_string(p) + ": GSL " + std::to_string(result) +
                                        ", ours " + std::to_string(ours))
                                           .c_str());
    }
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
