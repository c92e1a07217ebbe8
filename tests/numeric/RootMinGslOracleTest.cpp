// Roots and golden-section minima checked against GSL's Brent root solver
// and golden-section minimiser.

#ifdef LUMBRA_HAVE_GSL

#include <gsl/gsl_errno.h>
#include <gsl/gsl_min.h>
#include <gsl/gsl_roots.h>
#include <gtest/gtest.h>

#include <cmath>

#include "CountingFunction.h"
#include "numeric/Minimize.h"
#include "numeric/RootFinder.h"

namespace {

using Plain = double (*)(double);

// GSL hands its callbacks a void pointer; here it is the plain function itself, cast back before
// the call.
double Call(double x, void* f) { return reinterpret_cast<Plain>(f)(x); }

// The ends must bracket a sign change, which Brent's method requires. The loop ends once the
// bracket is within 1e-12 absolute, the relative part being 0, or after 200 steps, and the current
// estimate is returned either way.
double GslBrentRoot(Plain f, double low, double high) {
    gsl_function g{&Call, reinterpret_cast<void*>(f)};
    gsl_root_fsolver* s = gsl_root_fsolver_alloc(gsl_root_fsolver_brent);
    // The solver keeps the address of g, so g has to outlive the iterations.
    gsl_root_fsolver_set(s, &g, low, high);
    for (int i = 0; i < 200; ++i) {
        gsl_root_fsolver_iterate(s);
        if (gsl_root_test_interval(gsl_root_fsolver_x_lower(s), gsl_root_fsolver_x_upper(s), 1e-12, 0) == GSL_SUCCESS)
            break;
    }
    double root = gsl_root_fsolver_root(s);
    gsl_root_fsolver_free(s);
    return root;
}

// The guess must lie between low and high and have a smaller value than both ends, or GSL rejects
// the start. The interval shrinks by a roughly constant ratio, so 1e-10 is reached long before the
// cap of 500 steps.
double GslGoldenMin(Plain f, double guess, double low, double high, double tolerance) {
    gsl_function g{&Call, reinterpret_cast<void*>(f)};
    gsl_min_fminimizer* s = gsl_min_fminimizer_alloc(gsl_min_fminimizer_goldensection);
    gsl_min_fminimizer_set(s, &g, guess, low, high);
    for (int i = 0; i < 500; ++i) {
        gsl_min_fminimizer_iterate(s);
        if (gsl_min_test_interval(gsl_min_fminimizer_x_lower(s), gsl_min_fminimizer_x_upper(s), tolerance, 0) ==
            GSL_SUCCESS)
            break;
    }
    double x = gsl_min_fminimizer_x_minimum(s);
    gsl_min_fminimizer_free(s);
    return x;
}

TEST(RootMinGslOracle, RootsAgreeWithBrent) {
    struct Row {
        char const* name;
        Plain f;
        double low, high;
    };
    // Each function has opposite signs at low and high, as the Brent solver needs: x^2 - 2 is -2
    // at 0 and 7 at 3.
    Row const rows[] = {
        {"cos x - x", [](double x) { return std::cos(x) - x; }, 0, 1},
        {"x^3 - 2x - 5", [](double x) { return x * x * x - 2 * x - 5; }, 2, 3},
        {"e^-x - x", [](double x) { return std::exp(-x) - x; }, 0, 1},
        {"x^2 - 2", [](double x) { return x * x - 2; }, 0, 3},
        {"log x - 1", [](double x) { return std::log(x) - 1; }, 1, 4},
        {"sin x", [](double x) { return std::sin(x); }, 2, 4},
        {"tanh(x - 0.7)", [](double x) { return std::tanh(x - 0.7); }, -1, 5},
    };
    double const tolerance = 1e-4;
    for (Row const& row : rows) {
        double peer = GslBrentRoot(row.f, row.low, row.high);
        CountingFunction f([&row](SCReal x) { return SCReal(row.f(x.AsDouble())); });
        BisectionRootFinder finder;
        finder.m_function = &f;
        finder.m_x_tolerance = SCReal(tolerance);
        finder.m_value_tolerance = SCReal(tolerance);
        finder.m_domain_low = SCReal(row.low);
        finder.m_domain_high = SCReal(row.high);
        SCReal root;
        ASSERT_EQ(finder.FindRoot(root), numeric_found) << row.name;
        // Either the bracket or the value closes the search.
        double slope = std::fabs((row.f(peer + 1e-6) - row.f(peer - 1e-6)) / 2e-6);
        // A value within the tolerance can still be tolerance / slope away from the root in x, so
        // that distance is added to the bracket's share. For x^2 - 2 the slope at the root is
        // about 2.83, which allows 1e-4 + 3.5e-5 = 1.35e-4.
        EXPECT_NEAR(root.AsDouble(), peer, tolerance + tolerance / slope) << row.name;
    }
}

TEST(RootMinGslOracle, MinimaAgreeWithGoldenSection) {
    struct Row {
        char const* name;
        Plain f;
        double low, guess, high;
    };
    // Each guess is lower than both ends: (x-0.3)^2 is 0.04 at 0.5, against 0.09 at 0 and 0.49 at
    // 1.
    Row const rows[] = {
        {"(x-0.3)^2", [](double x) { return (x - 0.3) * (x - 0.3); }, 0, 0.5, 1},
        {"cos x", [](double x) { return std::cos(x); }, 2, 3, 4},
        {"x^4 - 3x", [](double x) { return x * x * x * x - 3 * x; }, 0, 1, 2},
        {"e^x - 2x", [](double x) { return std::exp(x) - 2 * x; }, 0, 1, 2},
        {"x log x", [](double x) { return x * std::log(x); }, 0.1, 0.5, 2},
        {"cosh(x - 1.3)", [](double x) { return std::cosh(x - 1.3); }, -1, 1, 4},
    };
    for (Row const& row : rows) {
        // Scales with the domain: 5e-4 for a width of 1, 2.5e-3 for the cosh row, which is 5 wide.
        double const tolerance = 5e-4 * (row.high - row.low);
        double peer = GslGoldenMin(row.f, row.guess, row.low, row.high, 1e-10);
        CountingFunction f([&row](SCReal x) { return SCReal(row.f(x.AsDouble())); });
        GoldenSectionMinFinder finder;
        finder.m_function = &f;
        finder.m_tolerance = SCReal(tolerance);
        finder.m_domain_low = SCReal(row.low);
        finder.m_domain_high = SCReal(row.high);
        finder.m_sign = -1;
        SCReal x, value;
        ASSERT_EQ(finder.FindMin(x, value), numeric_found) << row.name;
        EXPECT_NEAR(x.AsDouble(), peer, tolerance) << row.name;
        // The reported value must belong to the returned x itself and not to a neighbouring
        // sample.
        EXPECT_DOUBLE_EQ(value.AsDouble(), row.f(x.AsDouble())) << row.name;
    }
}

} // namespace

#endif
