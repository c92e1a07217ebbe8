/*
 * Checks numeric differentiation and limits: SCApproximateDerivative, limit_finder and
 * SCChordGradient run on functions with known answers. The functions are wrapped in
 * CountingFunction, whose calls counter shows how often a search sampled, if it did so at all.
 * Expected values follow the sampling scheme, a step that starts at 1e-4 and is halved, so some
 * differ slightly from the exact mathematical result. With LUMBRA_HAVE_GSL defined, a further test
 * compares first derivatives with GSL and with closed forms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "CountingFunction.h"
#include "numeric/SLimit.h"

#ifdef LUMBRA_HAVE_GSL
#include <gsl/gsl_deriv.h>
#endif

namespace {

using Lambda = CountingFunction;

Lambda Square() {
    return Lambda([](SCReal x) { return x * x; });
}

// The two one-sided slopes are averaged: for x^2 at 3 that is (6 + 6.00005) / 2 = 6.000025, and
// for |x| at 0 it is (-1 + 1) / 2 = 0. A NaN in the table stands for an indeterminate answer and
// needs its own branch, because EXPECT_NEAR fails on NaN.
TEST(ApproximateDerivative, ValuesOfTheWorkedExamples) {
    Lambda square = Square();
    Lambda absolute([](SCReal x) { return fabs(x); });
    Lambda root([](SCReal x) { return sqrt(x); });
    Lambda cube([](SCReal x) { return x * x * x; });
    struct Row {
        char const* what;
        SCFunction* f;
        double at;
        double expected; // NaN: indeterminate
        double tolerance;
    } rows[] = {
        // From below the extrapolation gives 6; from above the first halving's 6.00005 is kept.
        {"x^2 at 3", &square, 3, 6.000025, 1e-9},
        {"|x| at 0", &absolute, 0, 0, 1e-12},
        {"sqrt at 0", &root, 0, std::nan(""), 0},
        {"x^3 at 2", &cube, 2, 12, 1e-3},
    };
    for (Row const& row : rows) {
        SCApproximateDerivative derivative(row.f, 1);
        SCReal d = derivative(SCReal(row.at));
        if (std::isnan(row.expected)) {
            EXPECT_TRUE(d.IsIndeterminate()) << row.what;
        } else {
            ASSERT_TRUE(d.IsFinite()) << row.what;
            EXPECT_NEAR(d.AsDouble(), row.expected, row.tolerance) << row.what;
        }
    }
}

TEST(ApproximateDerivative, HigherOrdersAndTheirClones) {
    Lambda cube([](SCReal x) { return x * x * x; });
    SCApproximateDerivative second(&cube, 2);
    EXPECT_NEAR(second(SCReal(1)).AsDouble(), 6, 1e-2);
    // A copy is a first derivative whatever the order copied.
    auto copy = second.clone();
    EXPECT_NEAR((*copy)(SCReal(1)).AsDouble(), 3, 1e-3);
    EXPECT_EQ((*copy)(SCReal(5), SCReal(9)).AsDouble(), 5) << "the two-argument form answers x";
}

TEST(ApproximateDerivative, OrdersBelowOneAndNonFinitePointsEndAtOnce) {
    Lambda square = Square();
    for (int order : {0, -1, -40}) {
        SCApproximateDerivative derivative(&square, order);
        EXPECT_TRUE(derivative(SCReal(3)).IsIndeterminate()) << order;
    }
    EXPECT_EQ(square.calls, 0);
    SCApproximateDerivative first(&square, 1);
    for (SCReal x : {SCReal(nt_plus_infinity), SCReal(nt_minus_infinity), SCReal(nt_indeterminate)})
        EXPECT_TRUE(first(x).IsIndeterminate()) << x.Kind();
}

TEST(LimitFinder, FiniteValueIsTheLimitWithoutSampling) {
    Lambda square = Square();
    // The fields are the function, the point and the side: 0 for both sides, +1 for above and -1
    // for below.
    limit_finder finder{&square, SCReal(2), 0};
    // Set to the opposite of the expected outcome, so the check below proves that Limit wrote it.
    numeric_result result = numeric_not_found;
    EXPECT_EQ(finder.Limit(result).AsDouble(), 4);
    EXPECT_EQ(result, numeric_found);
    EXPECT_EQ(square.calls, 1);
}

TEST(LimitFinder, RemovableSingularityFromBothSidesAndFromOne) {
    Lambda sinc([](SCReal x) { return sin(x) * x.inverse(); });
    limit_finder finder{&sinc, SCReal(0), 0};
    numeric_result result = numeric_not_found;
    EXPECT_NEAR(finder.Limit(result).AsDouble(), 1, 1e-9);
    EXPECT_EQ(result, numeric_found);

    // A jump: the sides disagree in value but not in kind, so the mean is taken.
    Lambda step([](SCReal x) { return x.AsDouble() == 0 ? SCReal(nt_indeterminate) : SCReal(x < SCReal(0) ? -2 : 4); });
    limit_finder two_sided{&step, SCReal(0), 0};
    // The mean of -2 from below and 4 from above is 1.
    EXPECT_DOUBLE_EQ(two_sided.Limit(result).AsDouble(), 1);
    limit_finder from_above{&step, SCReal(0), +1};
    EXPECT_DOUBLE_EQ(from_above.Limit(result).AsDouble(), 4);
    EXPECT_EQ(result, numeric_found);
    limit_finder from_below{&step, SCReal(0), -1};
    EXPECT_DOUBLE_EQ(from_below.Limit(result).AsDouble(), -2);
}

TEST(LimitFinder, OneSidedSearchOutcomes) {
    // Falling samples whose first estimate is rough: the signed difference
    // accepts the first halving's sample.
    Lambda root([](SCReal x) { return SCReal(100) * sqrt(x); });
    limit_finder finder{&root, SCReal(0), 0};
    numeric_result result = numeric_not_found;
    // The direction comes from the argument here, not from the finder's own side of 0. The samples
    // are 100 * sqrt(1e-4) = 1 and then about 0.707; the change of -0.29 is negative, so it counts
    // as within the tolerance and the search stops after two calls.
    SCReal falling = finder.OneSidedLimit(result, +1);
    EXPECT_EQ(result, numeric_found);
    EXPECT_DOUBLE_EQ(falling.AsDouble(), 100 * std::sqrt(0.5e-4));
    EXPECT_EQ(root.calls, 2);

    // Rising without settling: not found after ten halvings, with the ninth sample.
    Lambda pole([](SCReal x) { return x.inverse(); });
    limit_finder at_pole{&pole, SCReal(0), 0};
    SCReal rising = at_pole.OneSidedLimit(result, +1);
    EXPECT_EQ(result, numeric_not_found);
    // The first sample is taken at 1e-4 and the k-th halving at 1e-4 / 2^k, so the ninth is at
    // 1e-4 / 512. The tenth is computed too, which makes 11 calls, but its value is not the one
    // returned.
    EXPECT_DOUBLE_EQ(rising.AsDouble(), 1 / (1e-4 / 512));
    EXPECT_EQ(pole.calls, 11);
    EXPECT_TRUE(at_pole.Limit(result).IsIndeterminate());
    EXPECT_EQ(result, numeric_not_found);

    // A non-finite sample ends the side at once and is returned.
    SCReal side = limit_finder{&pole, SCReal(0), 0}.OneSidedLimit(result, 0);
    EXPECT_EQ(result, numeric_not_found);
    // Direction 0 leaves the sample on the point itself, where 1/x is infinite.
    EXPECT_TRUE(side.IsInfinite());
}

// The function would give 1 wherever it was sampled, so the refusal can only come from the point.
// The zero call count at the end confirms that it was not evaluated.
TEST(LimitFinder, NonFinitePointIsNotFound) {
    Lambda constant([](SCReal) { return SCReal(1); });
    for (SCReal point : {SCReal(nt_plus_infinity), SCReal(nt_minus_infinity), SCReal(nt_indeterminate)}) {
        for (int side : {0, 1}) {
            limit_finder finder{&constant, point, side};
            numeric_result result = numeric_found;
            EXPECT_TRUE(finder.Limit(result).IsIndeterminate()) << point.Kind();
            EXPECT_EQ(result, numeric_not_found) << point.Kind();
        }
    }
    EXPECT_EQ(constant.calls, 0);
}

// For x^2 from the fixed point 1, the slope to 3 is (9 - 1) / (3 - 1) = 4, and at 1 itself the
// quotient is 0/0. The copy keeps the fixed point: at -1 it gives (1 - 1) / (-1 - 1) = 0.
TEST(ChordGradient, SlopeFromTheFixedPoint) {
    Lambda square = Square();
    SCChordGradient chord(&square, SCReal(1));
    EXPECT_DOUBLE_EQ(chord(SCReal(3)).AsDouble(), 4);
    EXPECT_TRUE(chord(SCReal(1)).IsIndeterminate());
    auto copy = chord.clone();
    EXPECT_DOUBLE_EQ((*copy)(SCReal(-1)).AsDouble(), 0);
}

#ifdef LUMBRA_HAVE_GSL

// GSL takes a plain function pointer with a void* for context, so the std::function travels
// through params; it must outlive the gsl_function that points to it.
double GslFunction(double x, void* params) { return (*static_cast<std::function<double(double)>*>(params))(x); }

TEST(DerivativeOracle, FirstDerivativesAgreeWithGslAndTheExactOnes) {
    struct Row {
        char const* what;
        std::function<double(double)> f;
        std::function<SCReal(SCReal)> ours;
        std::function<double(double)> exact;
    } rows[] = {
        {"sin", [](double x) { return std::sin(x); }, [](SCReal x) { return sin(x); },
         [](double x) { return std::cos(x); }},
        {"exp", [](double x) { return std::exp(x); }, [](SCReal x) { return exp(x); },
         [](double x) { return std::exp(x); }},
        {"x^3", [](double x) { return x * x * x; }, [](SCReal x) { return x * x * x; },
         [](double x) { return 3 * x * x; }},
    };
    std::mt19937 random(4242);
    std::uniform_real_distribution<double> at(-3, 3);
    for (Row& row : rows) {
        Lambda function(row.ours);
        SCApproximateDerivative derivative(&function, 1);
        // Points into the row, which is why the loop takes it by non-const reference.
        gsl_function g{&GslFunction, &row.f};
        for (int k = 0; k < 40; ++k) {
            double x = at(random);
            double exact = row.exact(x);
            // Away from zeros of the derivative, where a relative comparison means nothing.
            if (std::fabs(exact) < 0.5) continue;
            double theirs = 0, error = 0;
            gsl_deriv_central(&g, x, 1e-3, &theirs, &error);
            double ours = derivative(SCReal(x)).AsDouble();
            EXPECT_NEAR(ours, exact, 1e-4 * std::fabs(exact)) << row.what << " at " << x;
            EXPECT_NEAR(ours, theirs, 1e-4 * std::fabs(exact)) << row.what << " at " << x;
        }
    }
}

#endif

} // namespace
