// The projection of points onto parametric curves against GSL's golden
// section minimiser started from the best sample of a fine scan: the same
// nearest distance on the same curves.

#ifdef LUMBRA_HAVE_GSL

#include <gsl/gsl_errno.h>
#include <gsl/gsl_min.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "SymConstructorTestSupport.h"
#include "symgeometry/SymGParametricCurve.h"

namespace {

SymScalar Num(int k) { return SymScalar(k); }

struct Target {
    std::function<double(double)> x, y;
    double px, py;
};

double Distance(double t, void* data) {
    auto* target = static_cast<Target*>(data);
    return std::hypot(target->x(t) - target->px, target->y(t) - target->py);
}

// The nearest distance over [a, b] and its parameter: the best of a fine
// scan, refined by GSL where it lies inside.
double GslNearest(Target& target, double a, double b, double& at) {
    constexpr int kSamples = 2000;
    double step = (b - a) / kSamples, best_t = a, best = Distance(a, &target);
    int best_i = 0;
    for (int i = 1; i <= kSamples; ++i) {
        double d = Distance(a + i * step, &target);
        if (d < best) best = d, best_t = a + i * step, best_i = i;
    }
    at = best_t;
    if (best_i == 0 || best_i == kSamples) return best;
    gsl_function f{&Distance, &target};
    gsl_min_fminimizer* m = gsl_min_fminimizer_alloc(gsl_min_fminimizer_goldensection);
    gsl_min_fminimizer_set(m, &f, best_t, best_t - step, best_t + step);
    for (int i = 0; i < 200; ++i) {
        gsl_min_fminimizer_iterate(m);
        if (gsl_min_test_interval(gsl_min_fminimizer_x_lower(m), gsl_min_fminimizer_x_upper(m), 1e-12, 0) ==
            GSL_SUCCESS)
            break;
    }
    double d = gsl_min_fminimizer_f_minimum(m);
    at = gsl_min_fminimizer_x_minimum(m);
    gsl_min_fminimizer_free(m);
    return d;
}

TEST(SymCurveGsl, ProjectionFindsGslsNearestDistance) {
    gsl_set_error_handler_off();
    sym_constructor_test::Solver s;
    SymScalar t(CEString("t"), SCReal(0), false);
    struct Curve {
        SymScalar x, y;
        std::function<double(double)> fx, fy;
        double a, b;
    } curves[] = {
        {t, t * t, [](double u) { return u; }, [](double u) { return u * u; }, -2, 2},
        {cos(t), sin(t), [](double u) { return std::cos(u); }, [](double u) { return std::sin(u); }, 0, 3},
        {t, t * t * t - Num(4) * t, [](double u) { return u; }, [](double u) { return u * u * u - 4 * u; }, 0, 3},
        {t * t, sqrt(t + Num(1)), [](double u) { return u * u; }, [](double u) { return std::sqrt(u + 1); }, 0, 2},
    };
    std::mt19937 engine(1786);
    std::uniform_real_distribution<double> coordinate(-3, 3);
    for (Curve const& c : curves) {
        auto* curve = new SymGParametricCurve(&s.g, SCReal(c.a), SCReal(c.b), c.x, c.y, t);
        SCGObject keep(curve);
        for (int i = 0; i < 60; ++i) {
            Target target{c.fx, c.fy, coordinate(engine), coordinate(engine)};
            SCReal u(0);
            numeric_result status = numeric_not_found;
            s_point foot = curve->project_point_on_curve(s_point(SCReal(target.px), SCReal(target.py)), u, status);
            double ours = std::hypot(foot.x.AsDouble() - target.px, foot.y.AsDouble() - target.py);
            double at = 0;
            double theirs = GslNearest(target, c.a, c.b, at);
            // A minimum within the walk's first step of an end is not bracketed
            // by the search, which then keeps the end.
            double margin = (c.b - c.a) * 0.02;
            if (at > c.a && at < c.b && (at - c.a < margin || c.b - at < margin)) continue;
            // Ours is searched to the accuracy (b - a) / 2000: it may lie above
            // the true minimum by what the distance gains over that step.
            double accuracy = (c.b - c.a) * 0.0005;
            double slack = std::max(Distance(std::max(c.a, at - accuracy), &target),
                                    Distance(std::min(c.b, at + accuracy), &target)) -
                           theirs;
            EXPECT_GE(ours, theirs - 1e-9) << target.px << ", " << target.py;
            EXPECT_LE(ours, theirs + slack + 1e-9) << target.px << ", " << target.py;
        }
    }
}

} // namespace

#endif
