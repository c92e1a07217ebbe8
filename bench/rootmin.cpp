// One-dimensional root and minimum searches beside GSL: our bracketing walk
// with bisection against gsl_root_fsolver_brent, and our walk with
// golden-section refinement against gsl_min_fminimizer_goldensection, on the
// same functions and brackets. The counter "evaluations" is the number of
// function calls per search.

#include <benchmark/benchmark.h>

#include <cmath>

#include "numeric/Minimize.h"
#include "numeric/RootFinder.h"
#include "numeric/SCFunction.h"

#ifdef LUMBRA_HAVE_GSL
#include <gsl/gsl_errno.h>
#include <gsl/gsl_min.h>
#include <gsl/gsl_roots.h>
#endif

namespace {

using Plain = double (*)(double);

// Shared by both tables, so our searches and GSL's start from identical brackets. Only the GSL
// minimizer reads guess; the root searches ignore it, and kRoots leaves it at 0 even where that
// lies outside the bracket, as in [2, 3].
struct Problem {
    Plain f;
    double low, guess, high;
};

// Roots: cos x - x, x^3 - 2x - 5, e^-x - x, x^2 - 2.
Problem const kRoots[] = {
    {[](double x) { return std::cos(x) - x; }, 0, 0, 1},
    {[](double x) { return x * x * x - 2 * x - 5; }, 2, 0, 3},
    {[](double x) { return std::exp(-x) - x; }, 0, 0, 1},
    {[](double x) { return x * x - 2; }, 0, 0, 3},
};

// Minima: (x - 0.3)^2, cos x, x^4 - 3x, e^x - 2x.
Problem const kMinima[] = {
    {[](double x) { return (x - 0.3) * (x - 0.3); }, 0, 0.5, 1},
    {[](double x) { return std::cos(x); }, 2, 3, 4},
    {[](double x) { return x * x * x * x - 3 * x; }, 0, 1, 2},
    {[](double x) { return std::exp(x) - 2 * x; }, 0, 1, 2},
};

// An absolute width in x. GSL tests its bracket against it with a relative tolerance of 0, and our
// finder also takes it as the tolerance on the function value.
constexpr double kRootTolerance = 1e-4;

// Adapts a plain function to the finder's interface and counts the calls made through this object.
// A clone starts again at zero, and its calls are not added to the original's count.
class Counted : public SCFunction {
public:
    explicit Counted(Plain f) : m_f(f) {}
    SCReal operator()(SCReal x) override {
        ++calls;
        // The argument is narrowed to double, so both libraries evaluate exactly the same double
        // function.
        return SCReal(m_f(x.AsDouble()));
    }
    using SCFunction::operator();
    std::unique_ptr<SCFunction> clone() const override { return std::make_unique<Counted>(m_f); }
    long calls = 0;

private:
    Plain m_f;
};

void BM_RootBisectionWalk(benchmark::State& state) {
    long calls = 0, searches = 0;
    for (auto _ : state)
        for (Problem const& p : kRoots) {
            Counted f(p.f);
            BisectionRootFinder finder;
            finder.m_function = &f;
            finder.m_x_tolerance = SCReal(kRootTolerance);
            finder.m_value_tolerance = SCReal(kRootTolerance);
            finder.m_domain_low = SCReal(p.low);
            finder.m_domain_high = SCReal(p.high);
            SCReal root;
            benchmark::DoNotOptimize(finder.FindRoot(root));
            calls += f.calls;
            ++searches;
        }
    // An average over the whole table: each pass of the timing loop adds four searches, so the
    // figure does not grow with the number of passes.
    state.counters["evaluations"] = double(calls) / double(searches);
}
BENCHMARK(BM_RootBisectionWalk);

void BM_MinGoldenSectionWalk(benchmark::State& state) {
    long calls = 0, searches = 0;
    for (auto _ : state)
        for (Problem const& p : kMinima) {
            Counted f(p.f);
            GoldenSectionMinFinder finder;
            finder.m_function = &f;
            // Scaled to the bracket, as in the GSL test below: 5e-4 for [0, 1], 1e-3 for [2, 4].
            finder.m_tolerance = SCReal(5e-4 * (p.high - p.low));
            finder.m_domain_low = SCReal(p.low);
            finder.m_domain_high = SCReal(p.high);
            finder.m_sign = -1;
            SCReal x, value;
            benchmark::DoNotOptimize(finder.FindMin(x, value));
            calls += f.calls;
            ++searches;
        }
    state.counters["evaluations"] = double(calls) / double(searches);
}
BENCHMARK(BM_MinGoldenSectionWalk);

#ifdef LUMBRA_HAVE_GSL
struct GslCounted {
    Plain f;
    long calls = 0;
};

// GSL hands back the params pointer of gsl_function as data, so the GslCounted must outlive every
// iteration on that function.
double GslCall(double x, void* data) {
    auto* c = static_cast<GslCounted*>(data);
    ++c->calls;
    return c->f(x);
}

void BM_GslBrentRoot(benchmark::State& state) {
    long calls = 0, searches = 0;
    // Allocated once, outside the timed loop, and pointed at each problem in turn by the set call.
    gsl_root_fsolver* s = gsl_root_fsolver_alloc(gsl_root_fsolver_brent);
    for (auto _ : state)
        for (Problem const& p : kRoots) {
            GslCounted counted{p.f};
            gsl_function g{&GslCall, &counted};
            // Needs values of opposite sign at the two ends: x^3 - 2x - 5 gives -1 at 2 and 16 at
            // 3. The evaluations made here are counted too.
            gsl_root_fsolver_set(s, &g, p.low, p.high);
            // The cap bounds a search whose bracket stays wide; the latest root estimate is then
            // used.
            for (int i = 0; i < 200; ++i) {
                gsl_root_fsolver_iterate(s);
                if (gsl_root_test_interval(gsl_root_fsolver_x_lower(s), gsl_root_fsolver_x_upper(s), kRootTolerance,
                                           0) == GSL_SUCCESS)
                    break;
            }
            benchmark::DoNotOptimize(gsl_root_fsolver_root(s));
            calls += counted.calls;
            ++searches;
        }
    gsl_root_fsolver_free(s);
    state.counters["evaluations"] = double(calls) / double(searches);
}
BENCHMARK(BM_GslBrentRoot);

void BM_GslGoldenSectionMin(benchmark::State& state) {
    long calls = 0, searches = 0;
    gsl_min_fminimizer* s = gsl_min_fminimizer_alloc(gsl_min_fminimizer_goldensection);
    for (auto _ : state)
        for (Problem const& p : kMinima) {
            GslCounted counted{p.f};
            gsl_function g{&GslCall, &counted};
            // Needs guess strictly inside the bracket with a value below both ends: x^4 - 3x gives
            // 0, -2 and 10 at 0, 1 and 2.
            gsl_min_fminimizer_set(s, &g, p.guess, p.low, p.high);
            // Golden section keeps about 0.618 of the bracket per step, so reaching 5e-4 of its
            // width takes roughly sixteen steps, far below the cap.
            for (int i = 0; i < 500; ++i) {
                gsl_min_fminimizer_iterate(s);
                if (gsl_min_test_interval(gsl_min_fminimizer_x_lower(s), gsl_min_fminimizer_x_upper(s),
                                          5e-4 * (p.high - p.low), 0) == GSL_SUCCESS)
                    break;
            }
            benchmark::DoNotOptimize(gsl_min_fminimizer_x_minimum(s));
            calls += counted.calls;
            ++searches;
        }
    gsl_min_fminimizer_free(s);
    state.counters["evaluations"] = double(calls) / double(searches);
}
BENCHMARK(BM_GslGoldenSectionMin);
#endif

} // namespace

BENCHMARK_MAIN();
