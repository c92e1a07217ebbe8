// The integrator and the conjugate-gradient optimiser against the GNU Scientific Library.
#ifdef LUMBRA_HAVE_GSL

#include <gsl/gsl_errno.h>
#include <gsl/gsl_multimin.h>
#include <gsl/gsl_odeiv2.h>
#include <gsl/gsl_vector.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numeric/RungeKutta.h"
#include "numeric/SteepestDescentOptimizer.h"

namespace {

// ---- systems --------------------------------------------------------------------------

struct System {
    const char* name;
    // Must equal y0.size(). It is passed to GSL as the dimension and to RungeKutta as the number
    // of equations, and the derivative functions index that many entries.
    int n;
    void (*f)(double t, const double* y, double* dydt);
    std::vector<double> y0;
};

void Decay(double, const double* y, double* dydt) { dydt[0] = -y[0]; }
// The equation y'' = -4 y as two first-order ones. From {1, 0} its solution is cos 2t for y[0] and
// -2 sin 2t for y[1].
void Oscillator(double, const double* y, double* dydt) {
    dydt[0] = y[1];
    dydt[1] = -4.0 * y[0];
}
void VanDerPol(double, const double* y, double* dydt) {
    dydt[0] = y[1];
    dydt[1] = (1 - y[0] * y[0]) * y[1] - y[0];
}

const System kSystems[] = {
    {"decay", 1, Decay, {1.0}},
    {"oscillator", 2, Oscillator, {1.0, 0.0}},
    {"van der Pol", 2, VanDerPol, {2.0, 0.0}},
};

// GSL's callback carries no type, so params brings the System back. The const_cast where sys is
// filled is needed because params is a plain void*; the cast here restores const, and the table is
// not written.
int GslRhs(double t, const double y[], double dydt[], void* params) {
    static_cast<const System*>(params)->f(t, y, dydt);
    return GSL_SUCCESS;
}

RungeKutta::Derivative Ours(System const& s) {
    // The callable holds a reference to s, so it must not outlive it; the entries of kSystems last
    // for the whole run. It writes through dydt.data() without resizing, so dydt must already have
    // n entries when it is called.
    return [&s](double t, std::vector<double> const& y, std::vector<double>& dydt) { s.f(t, y.data(), dydt.data()); };
}

double Norm(std::vector<double> const& v) {
    double sum = 0;
    for (double x : v) sum += x * x;
    return std::sqrt(sum);
}

// GSL's rk4 returns two half steps and, as its error, 4/15 of their difference from one full
// step; both the full step and the halves are compared with ours.
TEST(GslComparison, ClassicalStepMatchesRk4) {
    for (System const& s : kSystems) {
        // The Jacobian may be null because rk4 is an explicit method and does not ask for one.
        gsl_odeiv2_system sys{GslRhs, nullptr, static_cast<std::size_t>(s.n), const_cast<System*>(&s)};
        gsl_odeiv2_step* step = gsl_odeiv2_step_alloc(gsl_odeiv2_step_rk4, static_cast<std::size_t>(s.n));
        for (double h : {0.01, 0.1, 0.5}) {
            const double t = 0.3;
            // GSL advances y in place, so each step size needs a fresh copy of the start values.
            std::vector<double> y = s.y0;
            std::vector<double> err(y.size());
            // The two null pointers are the optional derivatives at the start and end of the step;
            // without them GSL evaluates the start derivative itself and hands none back.
            ASSERT_EQ(gsl_odeiv2_step_apply(step, t, h, y.data(), err.data(), nullptr, nullptr, &sys), GSL_SUCCESS);

            RungeKutta rk;
            const std::vector<double> full = rk.rungeKuttaStep(s.n, Ours(s), s.y0, t, h, false);
            const std::vector<double> half = rk.rungeKuttaStep(s.n, Ours(s), s.y0, t, h / 2, false);
            // Starts from the first half's result and at its end time, t + h / 2, so that the two
            // halves together cover the same span as the full step.
            const std::vector<double> twice = rk.rungeKuttaStep(s.n, Ours(s), half, t + h / 2, h / 2, false);
            for (std::size_t i = 0; i < y.size(); ++i) {
                EXPECT_NEAR(twice[i], y[i], 1e-12) << s.name << " h " << h << " entry " << i;
                // Recovers GSL's full step from its error estimate. For decay with h = 0.5 the
                // halves give 0.606543 and the full step 0.606771; err is 4/15 of -0.000228, so
                // subtracting 15/4 of it leads back to 0.606771.
                EXPECT_NEAR(full[i], y[i] - 15.0 / 4.0 * err[i], 1e-12) << s.name << " h " << h << " entry " << i;
            }
            // One stepper serves all three step sizes, and each run restarts from y0, so nothing
            // may carry over from the previous one.
            gsl_odeiv2_step_reset(step);
        }
        gsl_odeiv2_step_free(step);
    }
}

// Integrated over [0, 10] in intervals of 0.01, as the mechanics integrator calls it. Two
// candidates that differ by less than the coarse threshold are accepted without refinement, so
// the accuracy follows the interval: intervals of 0.1 leave errors near 1e-5 here.
TEST(GslComparison, IntegratedEndValuesMatchRkf45) {
    for (System const& s : kSystems) {
        gsl_odeiv2_system sys{GslRhs, nullptr, static_cast<std::size_t>(s.n), const_cast<System*>(&s)};
        // The first step is 1e-3 and both the absolute and the relative error limits are 1e-12.
        // That is six orders below the 1e-6 allowed further down, so GSL's own error hardly counts
        // in the comparison.
        gsl_odeiv2_driver* driver = gsl_odeiv2_driver_alloc_y_new(&sys, gsl_odeiv2_step_rkf45, 1e-3, 1e-12, 1e-12);
        std::vector<double> expected = s.y0;
        double t = 0;
        ASSERT_EQ(gsl_odeiv2_driver_apply(driver, &t, 10.0, expected.data()), GSL_SUCCESS);
        gsl_odeiv2_driver_free(driver);

        RungeKutta rk;
        RungeKutta::StepInfo info;
        std::vector<double> y = s.y0;
        // solve advances y in place, and info stays outside the loop because its time adds up over
        // the calls: 1000 intervals of 0.01 reach 10.
        for (int k = 0; k < 1000; ++k) rk.solve(s.n, Ours(s), y, 0.01, info);
        // 0.01 has no exact binary form, so a sum of 1000 of them may miss 10 by rounding.
        EXPECT_NEAR(info.time, 10.0, 1e-11);
        // The tolerance follows the length of the whole vector, not the single entry, because an
        // oscillating entry may happen to be near zero at the end. For decay the end value is
        // exp(-10), about 4.5e-5, which allows an error of about 4.5e-11.
        const double scale = Norm(expected);
        for (std::size_t i = 0; i < y.size(); ++i)
            EXPECT_NEAR(y[i], expected[i], 1e-6 * scale) << s.name << " entry " << i;
    }
}

// ---- minimisation ---------------------------------------------------------------------

struct Problem {
    const char* name;
    int n;
    double (*f)(const double* x, int n);
    void (*df)(const double* x, int n, double* g);
    std::vector<double> start;
    // Increment for the numerical differences of our optimiser; GSL uses df instead and is not
    // affected by it.
    double gradientEpsilon;
};

// Diagonal bowls sum a_i (x_i - c_i)^2 with a_i = i + 1, c_i = (-1)^i (i + 1) / 2.
double BowlCentre(int i) { return (i % 2 ? -0.5 : 0.5) * (i + 1); }
// The minimum is 0 at the centres. For n = 2 they are 0.5 and -1, so the start {3, 3} costs 1 *
// 2.5^2 + 2 * 4^2 = 38.25 and has the gradient {5, 16}.
double Bowl(const double* x, int n) {
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += (i + 1) * (x[i] - BowlCentre(i)) * (x[i] - BowlCentre(i));
    return sum;
}
void BowlGradient(const double* x, int n, double* g) {
    for (int i = 0; i < n; ++i) g[i] = 2 * (i + 1) * (x[i] - BowlCentre(i));
}
// Uses two variables whatever the count says. The minimum is 0 at (1, 1); the start (-1.2, 1)
// costs 4.84 + 19.36 = 24.2.
double Rosenbrock(const double* x, int) {
    return (1 - x[0]) * (1 - x[0]) + 100 * (x[1] - x[0] * x[0]) * (x[1] - x[0] * x[0]);
}
void RosenbrockGradient(const double* x, int, double* g) {
    g[0] = -2 * (1 - x[0]) - 400 * x[0] * (x[1] - x[0] * x[0]);
    g[1] = 200 * (x[1] - x[0] * x[0]);
}

// With the default increment of 1e-4 a forward difference stops half an increment short of a
// bowl's minimum, well within the tolerance; in Rosenbrock's narrow valley the same bias moves
// the stationary point by about 0.03, so that comparison differences with 1e-7.
const Problem kProblems[] = {
    {"bowl 2", 2, Bowl, BowlGradient, {3, 3}, 1e-4},
    {"bowl 5", 5, Bowl, BowlGradient, {1, 2, 3, 4, 5}, 1e-4},
    {"rosenbrock", 2, Rosenbrock, RosenbrockGradient, {-1.2, 1}, 1e-7},
};

class ProblemOptimizer : public ConjugateGradientOptimizer {
public:
    explicit ProblemOptimizer(Problem const& p) : ConjugateGradientOptimizer(p.n, 1.0, 1e-9, 0.0, 20000), m_problem(p) {
        // An inherited member cannot appear in this class's initialiser list, so it is set once
        // the base has been constructed.
        gradientEpsilon = p.gradientEpsilon;
    }
    double Cost(const double* x) override { return m_problem.f(x, n); }
    // The problems have no constraints, so the flag is left as the caller set it and the value is
    // the same as that of Cost.
    double CostAndFeasibility(const double* x, bool&) override { return m_problem.f(x, n); }

private:
    // A reference, so the Problem must outlive the optimiser; the entries of kProblems do.
    Problem const& m_problem;
};

// Reads v->data as a plain array, which holds only for a vector with stride 1, such as
// gsl_vector_alloc makes. GslDf relies on the same for both of its vectors.
double GslF(const gsl_vector* v, void* params) {
    auto const* p = static_cast<const Problem*>(params);
    return p->f(v->data, p->n);
}
void GslDf(const gsl_vector* v, void* params, gsl_vector* g) {
    auto const* p = static_cast<const Problem*>(params);
    p->df(v->data, p->n, g->data);
}
void GslFdf(const gsl_vector* v, void* params, double* f, gsl_vector* g) {
    *f = GslF(v, params);
    GslDf(v, params, g);
}

TEST(GslComparison, ConjugateGradientMinimaMatchPolakRibiere) {
    for (Problem const& p : kProblems) {
        gsl_multimin_function_fdf fdf{GslF, GslDf, GslFdf, static_cast<std::size_t>(p.n), const_cast<Problem*>(&p)};
        gsl_vector* x = gsl_vector_alloc(static_cast<std::size_t>(p.n));
        for (int i = 0; i < p.n; ++i)
            gsl_vector_set(x, static_cast<std::size_t>(i), p.start[static_cast<std::size_t>(i)]);
        gsl_multimin_fdfminimizer* s =
            gsl_multimin_fdfminimizer_alloc(gsl_multimin_fdfminimizer_conjugate_pr, static_cast<std::size_t>(p.n));
        // The first trial step is 0.01 and the line search tolerance 1e-4. The start point is
        // copied into the minimiser, which from then on moves s->x and leaves x alone.
        gsl_multimin_fdfminimizer_set(s, &fdf, x, 0.01, 1e-4);
        int status = GSL_CONTINUE;
        for (int iter = 0; iter < 10000 && status == GSL_CONTINUE; ++iter) {
            // GSL also returns an error when it can make no further progress, which may happen
            // close to the minimum. The point reached so far is then used as it is.
            if (gsl_multimin_fdfminimizer_iterate(s) != GSL_SUCCESS) break;
            status = gsl_multimin_test_gradient(s->gradient, 1e-8);
        }
        // s->x belongs to the minimiser, so its values must be copied out before that is freed.
        std::vector<double> expected(s->x->data, s->x->data + p.n);
        gsl_multimin_fdfminimizer_free(s);
        gsl_vector_free(x);

        ProblemOptimizer ours(p);
        std::vector<double> y = p.start;
        // Works in place: y goes in as the start point and comes out as the minimum found.
        EXPECT_TRUE(ours.Optimize(y.data())) << p.name;
        for (int i = 0; i < p.n; ++i)
            EXPECT_NEAR(y[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)], 1e-4)
                << p.name << " variable " << i;
    }
}

} // namespace

#endif
