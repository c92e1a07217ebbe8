// The Runge-Kutta integrator and the conjugate-gradient optimiser beside GSL: three systems
// integrated over [0, 10], and the chained Rosenbrock function minimised in 2, 10 and 50
// variables. Counters give the function evaluations and the error or the final cost.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "numeric/RungeKutta.h"
#include "numeric/SteepestDescentOptimizer.h"

#ifdef LUMBRA_HAVE_GSL
#include <gsl/gsl_errno.h>
#include <gsl/gsl_multimin.h>
#include <gsl/gsl_odeiv2.h>
#include <gsl/gsl_vector.h>
#endif

namespace {

// ---- integration ------------------------------------------------------------------------

struct System {
    int n;
    void (*f)(double t, const double* y, double* dydt);
    std::vector<double> y0;
};

void Decay(double, const double* y, double* dydt) { dydt[0] = -y[0]; }
void Oscillator(double, const double* y, double* dydt) {
    dydt[0] = y[1];
    dydt[1] = -4.0 * y[0];
}
void VanDerPol(double, const double* y, double* dydt) {
    dydt[0] = y[1];
    dydt[1] = (1 - y[0] * y[0]) * y[1] - y[0];
}

const System kSystems[] = {{1, Decay, {1.0}}, {2, Oscillator, {1.0, 0.0}}, {2, VanDerPol, {2.0, 0.0}}};
constexpr double kEnd = 10.0;
constexpr double kInterval = 0.01; // the mechanics integrator's time step
constexpr double kTolerance = 1e-8;

long g_evaluations = 0;

#ifdef LUMBRA_HAVE_GSL
int GslRhs(double t, const double y[], double dydt[], void* params) {
    ++g_evaluations;
    static_cast<const System*>(params)->f(t, y, dydt);
    return GSL_SUCCESS;
}

std::vector<double> GslIntegrate(System const& s, const gsl_odeiv2_step_type* type, double eps) {
    gsl_odeiv2_system sys{GslRhs, nullptr, static_cast<std::size_t>(s.n), const_cast<System*>(&s)};
    gsl_odeiv2_driver* driver = gsl_odeiv2_driver_alloc_y_new(&sys, type, kInterval, eps, 0.0);
    std::vector<double> y = s.y0;
    double t = 0;
    gsl_odeiv2_driver_apply(driver, &t, kEnd, y.data());
    gsl_odeiv2_driver_free(driver);
    return y;
}
#endif

std::vector<double> LumbraIntegrate(System const& s) {
    RungeKutta rk;
    RungeKutta::StepInfo info;
    std::vector<double> y = s.y0;
    auto f = [&s](double t, std::vector<double> const& v, std::vector<double>& dydt) {
        ++g_evaluations;
        s.f(t, v.data(), dydt.data());
    };
    const int intervals = static_cast<int>(std::lround(kEnd / kInterval));
    for (int k = 0; k < intervals; ++k) rk.solve(s.n, f, y, kInterval, info);
    return y;
}

// The end state to 1e-12, for the error counter.
std::vector<double> Reference(System const& s) {
#ifdef LUMBRA_HAVE_GSL
    return GslIntegrate(s, gsl_odeiv2_step_rkf45, 1e-13);
#else
    RungeKutta rk;
    rk.setAccuracyThresholds(1e-13, 1e-11);
    RungeKutta::StepInfo info;
    info.maxSteps = 4096;
    std::vector<double> y = s.y0;
    auto f = [&s](double t, std::vector<double> const& v, std::vector<double>& dydt) { s.f(t, v.data(), dydt.data()); };
    for (int k = 0; k < 1000; ++k) rk.solve(s.n, f, y, kEnd / 1000, info);
    return y;
#endif
}

double Error(std::vector<double> const& a, std::vector<double> const& b) {
    double e = 0;
    for (std::size_t i = 0; i < a.size(); ++i) e = std::max(e, std::fabs(a[i] - b[i]));
    return e;
}

template <class Integrate>
void RunIntegration(benchmark::State& state, Integrate integrate) {
    System const& s = kSystems[state.range(0)];
    const std::vector<double> reference = Reference(s);
    std::vector<double> end;
    long evaluations = 0;
    for (auto _ : state) {
        g_evaluations = 0;
        end = integrate(s);
        evaluations = g_evaluations;
        benchmark::DoNotOptimize(end.data());
    }
    state.counters["evals"] = static_cast<double>(evaluations);
    state.counters["error"] = Error(end, reference);
}

void IntegrateLumbra(benchmark::State& state) { RunIntegration(state, LumbraIntegrate); }
BENCHMARK(IntegrateLumbra)->DenseRange(0, 2)->ArgName("system");

#ifdef LUMBRA_HAVE_GSL
void IntegrateGslRk4(benchmark::State& state) {
    RunIntegration(state, [](System const& s) { return GslIntegrate(s, gsl_odeiv2_step_rk4, kTolerance); });
}
void IntegrateGslRkf45(benchmark::State& state) {
    RunIntegration(state, [](System const& s) { return GslIntegrate(s, gsl_odeiv2_step_rkf45, kTolerance); });
}
BENCHMARK(IntegrateGslRk4)->DenseRange(0, 2)->ArgName("system");
BENCHMARK(IntegrateGslRkf45)->DenseRange(0, 2)->ArgName("system");
#endif

// ---- minimisation -----------------------------------------------------------------------

// sum over i of 100 (x[i+1] - x[i]^2)^2 + (1 - x[i])^2; minimum 0 at (1, ..., 1).
double Rosenbrock(const double* x, int n) {
    ++g_evaluations;
    double sum = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const double a = x[i + 1] - x[i] * x[i];
        sum += 100 * a * a + (1 - x[i]) * (1 - x[i]);
    }
    return sum;
}

std::vector<double> RosenbrockStart(int n) {
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = i % 2 ? 1.0 : -1.2;
    return x;
}

constexpr double kGradientTolerance = 1e-6;
constexpr int kMaxIterations = 100000;

class RosenbrockOptimizer : public ConjugateGradientOptimizer {
public:
    explicit RosenbrockOptimizer(int n) : ConjugateGradientOptimizer(n, 1.0, kGradientTolerance, 0.0, kMaxIterations) {
        gradientEpsilon = 1e-7;
    }
    double Cost(const double* x) override { return Rosenbrock(x, n); }
    double CostAndFeasibility(const double* x, bool&) override { return Rosenbrock(x, n); }
};

void MinimiseLumbra(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> x;
    long evaluations = 0;
    for (auto _ : state) {
        x = RosenbrockStart(n);
        g_evaluations = 0;
        RosenbrockOptimizer opt(n);
        opt.Optimize(x.data());
        evaluations = g_evaluations;
    }
    state.counters["evals"] = static_cast<double>(evaluations);
    state.counters["final"] = Rosenbrock(x.data(), n);
}
BENCHMARK(MinimiseLumbra)->Arg(2)->Arg(10)->Arg(50)->ArgName("n");

#ifdef LUMBRA_HAVE_GSL
long g_gradients = 0;

double GslF(const gsl_vector* v, void* params) { return Rosenbrock(v->data, *static_cast<int*>(params)); }
void GslDf(const gsl_vector* v, void* params, gsl_vector* g) {
    ++g_gradients;
    const int n = *static_cast<int*>(params);
    const double* x = v->data;
    for (int i = 0; i < n; ++i) {
        double gi = 0;
        if (i + 1 < n) gi += -400 * x[i] * (x[i + 1] - x[i] * x[i]) - 2 * (1 - x[i]);
        if (i > 0) gi += 200 * (x[i] - x[i - 1] * x[i - 1]);
        gsl_vector_set(g, static_cast<std::size_t>(i), gi);
    }
}
void GslFdf(const gsl_vector* v, void* params, double* f, gsl_vector* g) {
    *f = GslF(v, params);
    GslDf(v, params, g);
}

void MinimiseGsl(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    double final = 0;
    long evaluations = 0, gradients = 0;
    for (auto _ : state) {
        g_evaluations = 0;
        g_gradients = 0;
        gsl_multimin_function_fdf fdf{GslF, GslDf, GslFdf, static_cast<std::size_t>(n), &n};
        gsl_vector* x = gsl_vector_alloc(static_cast<std::size_t>(n));
        const std::vector<double> start = RosenbrockStart(n);
        for (int i = 0; i < n; ++i) gsl_vector_set(x, static_cast<std::size_t>(i), start[static_cast<std::size_t>(i)]);
        gsl_multimin_fdfminimizer* s =
            gsl_multimin_fdfminimizer_alloc(gsl_multimin_fdfminimizer_conjugate_pr, static_cast<std::size_t>(n));
        gsl_multimin_fdfminimizer_set(s, &fdf, x, 0.01, 1e-4);
        int status = GSL_CONTINUE;
        for (int iter = 0; iter < kMaxIterations && status == GSL_CONTINUE; ++iter) {
            if (gsl_multimin_fdfminimizer_iterate(s) != GSL_SUCCESS) break;
            status = gsl_multimin_test_gradient(s->gradient, kGradientTolerance);
        }
        final = s->f;
        gsl_multimin_fdfminimizer_free(s);
        gsl_vector_free(x);
        evaluations = g_evaluations;
        gradients = g_gradients;
    }
    state.counters["evals"] = static_cast<double>(evaluations);
    state.counters["gradients"] = static_cast<double>(gradients);
    state.counters["final"] = final;
}
BENCHMARK(MinimiseGsl)->Arg(2)->Arg(10)->Arg(50)->ArgName("n");
#endif

} // namespace

BENCHMARK_MAIN();
