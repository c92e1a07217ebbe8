// The projection of points onto parametric curve objects beside GSL's golden
// section minimiser on the same distance (the ratio is printed), and the
// computation of a locus whose traced point ends a chain of N constructions,
// N = 10 ... 300, whose growth exponent is printed and checked (at most 1.3).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "base/Downcast.h"
#include "base/namegen.h"
#include "symgeometry/SymGLocus.h"
#include "symgeometry/SymGParametricCurve.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

#ifdef LUMBRA_HAVE_GSL
#include <gsl/gsl_errno.h>
#include <gsl/gsl_min.h>
#endif

namespace {

struct Solver {
    Solver() : names(new NameSpaceArray(1)), model(names.get(), nullptr), g(&model) {}
    std::unique_ptr<NameSpaceArray> names;
    SymGeomModel model;
    SymGeometryConstructor g;
};

SymScalar Var(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

// Targets around the parabola (t, t^2), t in [-2, 2].
std::vector<s_point> Targets() {
    std::vector<s_point> targets;
    for (int i = 0; i < 16; ++i) targets.emplace_back(SCReal(-2.5 + 0.33 * i), SCReal(-1 + 0.4 * (i % 7)));
    return targets;
}

void BM_ProjectParabola(benchmark::State& state) {
    Solver s;
    SymScalar t = Var("t", 0);
    SCGObject curve(new SymGParametricCurve(&s.g, SCReal(-2), SCReal(2), t, t * t, t));
    std::vector<s_point> targets = Targets();
    for (auto _ : state)
        for (s_point const& p : targets) {
            SCReal u(0);
            numeric_result status = numeric_not_found;
            s_point q = As<SymGParametricCurve>(curve.get())->project_point_on_curve(p, u, status);
            benchmark::DoNotOptimize(q);
        }
}
BENCHMARK(BM_ProjectParabola)->Unit(benchmark::kMicrosecond);

#ifdef LUMBRA_HAVE_GSL

struct Target {
    double x, y;
};

double Distance(double t, void* data) {
    auto* p = static_cast<Target*>(data);
    return std::hypot(t - p->x, t * t - p->y);
}

// The same search shape: a scan of 100 steps for a bracket, then golden
// section to the same accuracy (the domain's width / 2000).
void BM_GslProjectParabola(benchmark::State& state) {
    gsl_set_error_handler_off();
    std::vector<s_point> targets = Targets();
    gsl_min_fminimizer* m = gsl_min_fminimizer_alloc(gsl_min_fminimizer_goldensection);
    for (auto _ : state)
        for (s_point const& p : targets) {
            Target target{p.x.AsDouble(), p.y.AsDouble()};
            gsl_function f{&Distance, &target};
            double step = 0.04, best_t = -2, best = Distance(-2, &target);
            int best_i = 0;
            for (int i = 1; i <= 100; ++i) {
                double d = Distance(-2 + i * step, &target);
                if (d < best) best = d, best_t = -2 + i * step, best_i = i;
            }
            if (best_i > 0 && best_i < 100) {
                gsl_min_fminimizer_set(m, &f, best_t, best_t - step, best_t + step);
                for (int i = 0; i < 100; ++i) {
                    gsl_min_fminimizer_iterate(m);
                    if (gsl_min_test_interval(gsl_min_fminimizer_x_lower(m), gsl_min_fminimizer_x_upper(m), 0.002, 0) ==
                        GSL_SUCCESS)
                        break;
                }
                best = gsl_min_fminimizer_f_minimum(m);
            }
            benchmark::DoNotOptimize(best);
        }
    gsl_min_fminimizer_free(m);
}
BENCHMARK(BM_GslProjectParabola)->Unit(benchmark::kMicrosecond);

#endif

// A traced point at the end of n constructions: each halves the way to a new
// point that moves with t.
struct Chain {
    explicit Chain(int n) : t(Var("t", 0.5)) {
        SymScalar x = t, y = SymScalar(0);
        for (int k = 0; k < n; ++k) {
            SymScalar half(SCReal(0.5));
            x = (half * (x + SymScalar(k)))->Evaluate();
            y = (half * (y + t * t))->Evaluate();
        }
        auto* p = new SymGPoint(&s.g, s_point(x.RealValue(), y.RealValue()));
        point = SCGObject(p);
        p->SetPoint(SymPoint(x, y));
        locus = SCGObject(new SymGLocus(&s.g, SCReal(0), SCReal(1), t, p));
    }
    void Compute() {
        auto* l = As<SymGLocus>(locus.get());
        l->ComputeCurve();
        benchmark::DoNotOptimize(l->evaluate(SCReal(0.25)));
    }
    Solver s;
    SymScalar t;
    SCGObject point, locus;
};

void BM_LocusChain(benchmark::State& state) {
    Chain chain(static_cast<int>(state.range(0)));
    for (auto _ : state) chain.Compute();
}
BENCHMARK(BM_LocusChain)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// Seconds per computation of the chain of n.
double TimeChain(int n) {
    Chain chain(n);
    int rounds = 0;
    auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    do {
        chain.Compute();
        ++rounds;
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (elapsed < 0.2);
    return elapsed / rounds;
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::int64_t, double> times;
    for (int n : {10, 30, 100, 300}) times[n] = TimeChain(n);
    double exponent = benchsupport::GrowthExponent(times);
    std::printf("locus through a chain of N constructions: time grows as N^%.2f (at most 1.3)\n", exponent);
    return benchsupport::RunChecked(exponent <= 1.3, argc, argv);
}
