/*
 * Checks the linear, polynomial and rational interpolants, first on small tables whose answers can
 * be worked out by hand and then, where GSL is available, on random tables against GSL's own
 * interpolation. The tests share no state; small helpers turn lists of doubles into the SCReal
 * tables that the interpolants take. Results may be special numbers instead of finite ones, so
 * several tests check the kind of a result as well as its value. Besides values, the tests fix the
 * interval search, the slopes, copying, and what happens with empty, single or coincident samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <random>
#include <vector>

#include "numeric/interpolate.h"

#ifdef LUMBRA_HAVE_GSL
#include <gsl/gsl_errno.h>
#include <gsl/gsl_interp.h>
#endif

namespace {

constexpr SCReal kIndeterminate(nt_indeterminate);

// The braces choose the vector's iterator-pair constructor, which converts each double to an
// SCReal. An empty list gives an empty vector.
std::vector<SCReal> Reals(std::vector<double> const& values) { return {values.begin(), values.end()}; }

SCLinearInterpolation Linear(std::vector<double> const& x, std::vector<double> const& y) {
    return SCLinearInterpolation(Reals(x), Reals(y));
}

// Expected value: a number, or a special kind.
struct Expected {
    // Ignored unless kind is nt_finite, so the 0 in {0, nt_indeterminate} is a mere filler.
    double value;
    number_type kind = nt_finite;
};

void ExpectValue(SCReal actual, Expected expected, char const* what) {
    // The kind comes first, since a special number has no value worth comparing. A failed ASSERT
    // leaves this helper but not the caller's loop, so the remaining rows are still tested.
    ASSERT_EQ(actual.Kind(), expected.kind) << what;
    if (expected.kind == nt_finite) {
        EXPECT_NEAR(actual.AsDouble(), expected.value, 1e-12) << what;
    }
}

TEST(LinearInterpolation, ValuesInsideAtTheMarginsAndOutside) {
    SCLinearInterpolation f = Linear({0, 1}, {0, 10});
    // The rows place the margin somewhere between 5e-9 and 1e-7. Inside it the result is the
    // ordinate of the end sample, not an extrapolation: at -5e-9 the line would give -5e-8, which
    // the tolerance of 1e-12 would reject.
    struct Row {
        double x;
        Expected y;
    } rows[] = {
        {0.5, {5}},                     // between the samples
        {-5e-9, {0}},                   // within the margin below the first sample
        {-1e-7, {0, nt_indeterminate}}, // beyond it
        {1 + 5e-9, {10}},               // within the margin above the last sample
        {1.1, {0, nt_indeterminate}},   // beyond it
        {0, {0}},
        {1, {10}},
    };
    // std::to_string prints six decimals, so the two rows just below 0 both appear as -0.000000 in
    // a message.
    for (Row const& row : rows) ExpectValue(f(SCReal(row.x)), row.y, std::to_string(row.x).c_str());
    EXPECT_TRUE(f(kIndeterminate).IsIndeterminate());
}

TEST(LinearInterpolation, FewSamplesNeedNoInterval) {
    // With fewer than two samples there is no range to be outside of: an empty table gives 0 and a
    // single sample gives its ordinate, however far away x is.
    SCLinearInterpolation none = Linear({}, {});
    SCLinearInterpolation one = Linear({2}, {7});
    for (double x : {-1e9, 0.0, 2.0, 1e9}) {
        EXPECT_EQ(none(SCReal(x)).AsDouble(), 0) << x;
        EXPECT_EQ(one(SCReal(x)).AsDouble(), 7) << x;
    }
}

TEST(LinearInterpolation, IntervalSearchByProportionAndByWalk) {
    // 25 samples go through the proportional guess, 5 through the walk.
    for (int n : {25, 5}) {
        std::vector<double> x, y;
        for (int i = 0; i < n; ++i) {
            x.push_back(i);
            y.push_back(i * i);
        }
        SCLinearInterpolation f = Linear(x, y);
        int middle = n / 2;
        // Interval j runs from sample j to sample j + 1. With 25 samples middle is 12, so 12.5
        // lies in interval 12; with 5 samples 2.5 lies in interval 2.
        EXPECT_EQ(f.IntervalContainingX(SCReal(middle + 0.5)), middle) << n;
        // A value on a sample lands on a neighbouring interval; both give the sample.
        EXPECT_EQ(f.IntervalContainingX(SCReal(middle)), middle - 1) << n;
        EXPECT_DOUBLE_EQ(f(SCReal(middle)).AsDouble(), middle * middle) << n;
        // The value lies on the chord from middle^2 to (middle + 1)^2, whose slope is 2 * middle +
        // 1. For middle = 2 this is 4 + 0.25 * 5 = 5.25, while the square itself would be 5.0625.
        EXPECT_DOUBLE_EQ(f(SCReal(middle + 0.25)).AsDouble(), middle * middle + 0.25 * (2 * middle + 1)) << n;
    }
}

TEST(LinearInterpolation, IntervalStaysOnTheTableWhateverTheData) {
    std::vector<double> rising, level, falling, few;
    for (int i = 0; i < 25; ++i) {
        rising.push_back(i);
        // Equal abscissas span no width, so a guess in proportion to the width has nothing to
        // divide by.
        level.push_back(3);
        falling.push_back(-i);
    }
    few = {0, 1, 2};
    // The infinities, the indeterminate value and the NaN matter because a guess computed from
    // them has no valid integer form; the index must still come out in range.
    std::vector<SCReal> const probes = {SCReal(-1e9),
                                        SCReal(-5),
                                        SCReal(0),
                                        SCReal(100),
                                        SCReal(1e9),
                                        SCReal(nt_plus_infinity),
                                        SCReal(nt_minus_infinity),
                                        kIndeterminate,
                                        SCReal(std::nan(""))};
    struct Table {
        char const* what;
        std::vector<double> const& x;
    } tables[] = {{"rising", rising}, {"all equal", level}, {"falling", falling}, {"three", few}};
    for (Table const& table : tables) {
        SCLinearInterpolation f = Linear(table.x, table.x);
        // The last interval begins at the last sample but one, so that entry j + 1 exists too: 23
        // for 25 samples, 1 for three.
        int last = f.Count() - 2;
        for (SCReal x : probes) {
            int j = f.IntervalContainingX(x);
            EXPECT_GE(j, 0) << table.what << " at " << x.AsDouble();
            EXPECT_LE(j, last) << table.what << " at " << x.AsDouble();
        }
    }
    // Tables without any interval also answer 0. The result alone therefore does not prove that
    // entry j + 1 exists, and the number of samples has to be checked before it is read.
    EXPECT_EQ(Linear({1}, {1}).IntervalContainingX(SCReal(5)), 0);
    EXPECT_EQ(Linear({}, {}).IntervalContainingX(SCReal(5)), 0);
    // Below the first of a few samples the walk ends before the table.
    EXPECT_EQ(Linear(few, few).IntervalContainingX(SCReal(-3)), 0);
}

TEST(LinearInterpolation, ClosestIndexKeepsTheFirstOfEquallyNearSamples) {
    // 1.5 is equally far from 1 and 2, and the first index wins. Points outside the table get the
    // nearer end. The empty table yields 0 as well, although it has no entry 0.
    struct Row {
        std::vector<double> x;
        double at;
        int index;
    } rows[] = {
        {{1, 2}, 1.5, 0}, {{1, 2, 3}, 2.6, 2}, {{1, 2, 3}, -10, 0}, {{1, 2, 3}, 10, 2}, {{4}, 100, 0}, {{}, 1, 0},
    };
    for (Row const& row : rows) {
        SCLinearInterpolation f = Linear(row.x, row.x);
        EXPECT_EQ(f.closest_index(SCReal(row.at)), row.index) << row.at;
    }
}

TEST(Lagrange, NevilleThroughThreeSquares) {
    // Three points fix a parabola, so x^2 is reproduced everywhere, even outside the samples at 0
    // and 4. Before the first evaluation the estimate is 0.
    SCLagrange f(Reals({1, 2, 3}), Reals({1, 4, 9}));
    EXPECT_EQ(f.ErrorEstimate().AsDouble(), 0);
    struct Row {
        // last_correction is what the final stage adds to the straight line before it. At 4 the
        // line through 2 and 3 gives 14, and 2 more makes 16; at 2.5 the line through 1 and 2
        // gives 5.5, and 0.75 more makes 6.25.
        double x, y, last_correction;
    } rows[] = {{0, 0, 2}, {4, 16, 2}, {2.5, 6.25, 0.75}};
    for (Row const& row : rows) {
        EXPECT_NEAR(f(SCReal(row.x)).AsDouble(), row.y, 1e-12) << row.x;
        // The estimate belongs to the latest evaluation, so it has to be read after the call above
        // and before the next one.
        EXPECT_NEAR(f.ErrorEstimate().AsDouble(), row.last_correction, 1e-12) << row.x;
    }
    // A copy starts without an estimate.
    auto copy = f.clone();
    // The cast to a reference throws if the copy is not an SCLagrange, so this line checks the
    // class of the copy as well.
    EXPECT_EQ(dynamic_cast<SCLagrange&>(*copy).ErrorEstimate().AsDouble(), 0);
    EXPECT_NEAR((*copy)(SCReal(5)).AsDouble(), 25, 1e-12);
}

TEST(Lagrange, NoSamplesIsIndeterminateAndOneSampleIsItsOrdinate) {
    SCLagrange none(Reals({}), Reals({}));
    // Differs from the linear interpolant, which gives 0 for an empty table.
    EXPECT_TRUE(none(SCReal(1)).IsIndeterminate());
    SCLagrange one(Reals({3}), Reals({8}));
    for (double x : {-4.0, 3.0, 40.0}) EXPECT_EQ(one(SCReal(x)).AsDouble(), 8) << x;
    EXPECT_EQ(one.ErrorEstimate().AsDouble(), 0) << "one sample makes no correction";
    SCRationalInterpolant rational_none(Reals({}), Reals({}));
    EXPECT_TRUE(rational_none(SCReal(1)).IsIndeterminate());
}

TEST(Lagrange, CoincidentAbscissasGiveSpecialValuesNotErrors) {
    // Two samples at x = 1 with different ordinates make a difference of abscissas zero, and the
    // scheme divides by such differences. The outcome must be a special number and not an
    // exception.
    SCLagrange f(Reals({1, 1, 2}), Reals({1, 2, 3}));
    EXPECT_FALSE(f(SCReal(1.5)).IsFinite());
}

TEST(RationalInterpolant, ReproducesARationalFunction) {
    // 1 / (1 + x) is reproduced by the diagonal rational scheme, not by a polynomial.
    std::vector<double> x = {0, 1, 2, 3, 4}, y;
    for (double v : x) y.push_back(1 / (1 + v));
    SCRationalInterpolant rational(Reals(x), Reals(y));
    SCLagrange polynomial(Reals(x), Reals(y));
    for (double at : {0.5, 1.5, 3.5}) {
        EXPECT_NEAR(rational(SCReal(at)).AsDouble(), 1 / (1 + at), 1e-7) << at;
        // The polynomial has to miss clearly, which shows that the data can tell the two schemes
        // apart. At 0.5 the quartic through the five points is off by about 0.018.
        EXPECT_GT(std::fabs(polynomial(SCReal(at)).AsDouble() - 1 / (1 + at)), 1e-4) << at;
    }
}

TEST(InterpolantSlopes, ChordAndThreePointSlopes) {
    using F = SCInterpolatingFunction;
    // For x^2 at 1 the expected 4/3 is neither the derivative 2 nor the mean of the chords 1 and
    // 3. It is the slope at (1, 1) of the circle through the three points: the centre is (-3, 4),
    // the radius runs along (4, -3), and the tangent is perpendicular to it.
    struct Row {
        char const* what;
        SCReal slope;
        Expected expected;
    } rows[] = {
        {"straight line", F::Slope(0, 0, 1, 1, 2, 2), {1}},
        {"peak", F::Slope(0, 0, 1, 1, 2, 0), {0}},
        {"x^2 at 1", F::Slope(0, 0, 1, 1, 2, 4), {4.0 / 3.0}},
        {"steep line", F::Slope(0, 0, 1, 5, 2, 10), {5}},
        {"coincident points", F::Slope(1, 1, 1, 1, 1, 1), {0, nt_indeterminate}},
        {"chord", F::Slope(1, 2, 3, 8), {3}},
    };
    for (Row const& row : rows) ExpectValue(row.slope, row.expected, row.what);
}

TEST(InterpolantSlopes, DerivativeFunctionKeepsTheClassAndTheAbscissas) {
    std::vector<SCReal> x = Reals({0, 1, 2}), y = Reals({0, 1, 4});
    SCLinearInterpolation linear(x, y);
    SCLagrange lagrange(x, y);
    SCRationalInterpolant rational(x, y);
    // Base pointers, so that the calls below go through the common interface and each class has to
    // supply its own kind of object.
    SCInterpolatingFunction* kinds[] = {&linear, &lagrange, &rational};
    for (SCInterpolatingFunction* f : kinds) {
        auto derivative = f->CreateDerivativeFunction();
        auto copy = f->clone();
        SCFunction const& original = *f;
        SCFunction const& derived = *derivative;
        SCFunction const& copied = *copy;
        EXPECT_EQ(typeid(derived), typeid(original));
        EXPECT_EQ(typeid(copied), typeid(original));
        ASSERT_EQ(derivative->Count(), 3);
        // An end sample has one neighbour and takes the chord to it: 1 from (0, 0) to (1, 1) and 3
        // from (1, 1) to (2, 4). The middle one takes the three-point slope 4/3.
        double const slopes[] = {1, 4.0 / 3.0, 3};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(derivative->X(i).AsDouble(), i);
            EXPECT_NEAR(derivative->Y(i).AsDouble(), slopes[i], 1e-15) << i;
        }
    }
    // The linear derivative evaluates to the slopes at the samples.
    auto derivative = linear.CreateDerivativeFunction();
    EXPECT_NEAR((*derivative)(SCReal(1)).AsDouble(), 4.0 / 3.0, 1e-15);
    EXPECT_NEAR((*derivative)(SCReal(2)).AsDouble(), 3, 1e-15);
}

TEST(InterpolantSlopes, FewerThanTwoSamplesStayInsideTheTables) {
    std::vector<SCReal> x, slopes;
    SCLinearInterpolation one(Reals({2}), Reals({5}));
    one.CreateDerivativeArrays(x, slopes);
    ASSERT_EQ(slopes.size(), 1u);
    // A single sample has no neighbour and thus no slope, yet its abscissa is kept and the two
    // arrays stay equally long.
    EXPECT_TRUE(slopes[0].IsIndeterminate());
    EXPECT_EQ(x[0].AsDouble(), 2);
    // The derivative has one sample too, and the linear interpolant returns that sample's
    // ordinate, here the indeterminate slope.
    EXPECT_TRUE((*one.CreateDerivativeFunction())(SCReal(2)).IsIndeterminate());

    SCLagrange none(Reals({}), Reals({}));
    // The vectors still hold one entry each from the call above, so this also checks that old
    // contents are removed.
    none.CreateDerivativeArrays(x, slopes);
    EXPECT_TRUE(x.empty());
    EXPECT_TRUE(slopes.empty());
    EXPECT_TRUE((*none.CreateDerivativeFunction())(SCReal(0)).IsIndeterminate());

    std::vector<SCReal> two_x, two_slopes;
    // With two samples both ends share one chord: (5 - 1) / (2 - 0) = 2.
    SCLinearInterpolation(Reals({0, 2}), Reals({1, 5})).CreateDerivativeArrays(two_x, two_slopes);
    EXPECT_EQ(two_slopes[0].AsDouble(), 2);
    EXPECT_EQ(two_slopes[1].AsDouble(), 2);
}

TEST(InterpolatingFunction, ConstructionCopiesAndCounts) {
    SCReal x[] = {0, 1, 2}, y[] = {5, 6, 7};
    SCLinearInterpolation f(x, y, 3);
    x[1] = SCReal(100);
    EXPECT_EQ(f.X(1).AsDouble(), 1) << "the samples are copied";
    // Without abscissas the samples are placed at their indices 0, 1 and 2, so 1.5 lies halfway
    // between the ordinates 6 and 7.
    SCLinearInterpolation indexed(y, 3);
    EXPECT_EQ(indexed.X(2).AsDouble(), 2);
    EXPECT_DOUBLE_EQ(indexed(SCReal(1.5)).AsDouble(), 6.5);
    // A negative count is reported as an exception before any sample could be read.
    EXPECT_THROW(SCLinearInterpolation(x, y, -1), std::bad_array_new_length);
    // Tables of unequal length are cut to the shorter one: three abscissas and two ordinates leave
    // two samples.
    SCLinearInterpolation cut(Reals({0, 1, 2}), Reals({4, 5}));
    EXPECT_EQ(cut.Count(), 2);
    std::vector<SCReal> cx, cy;
    f.CloneData(cx, cy);
    EXPECT_EQ(cx.size(), 3u);
    EXPECT_EQ(cy[2].AsDouble(), 7);
}

#ifdef LUMBRA_HAVE_GSL

TEST(InterpolationOracle, LinearAgreesWithGslInsideTheSamples) {
    std::mt19937 random(20240521);
    std::uniform_real_distribution<double> step(0.01, 1.0), value(-50, 50);
    std::vector<double> x(200), y(200);
    double at = -3;
    for (size_t i = 0; i < x.size(); ++i) {
        // The gaps are at least 0.01, so the abscissas rise strictly, as GSL requires.
        at += step(random);
        x[i] = at;
        y[i] = value(random);
    }
    SCLinearInterpolation ours = Linear(x, y);
    gsl_interp* theirs = gsl_interp_alloc(gsl_interp_linear, x.size());
    gsl_interp_init(theirs, x.data(), y.data(), x.size());
    gsl_interp_accel* accel = gsl_interp_accel_alloc();
    // Stays between the first and last sample, because outside them ours gives an indeterminate
    // result and GSL reports a domain error.
    std::uniform_real_distribution<double> inside(x.front(), x.back());
    for (int k = 0; k < 1000; ++k) {
        double p = inside(random);
        double expected = gsl_interp_eval(theirs, x.data(), y.data(), p, accel);
        double actual = ours(SCReal(p)).AsDouble();
        // An absolute limit of 1e-12 for values up to 1 in size and a relative one above: an
        // expected 40 allows 4e-11.
        ASSERT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << p;
    }
    gsl_interp_accel_free(accel);
    gsl_interp_free(theirs);
}

TEST(InterpolationOracle, NevilleAgreesWithGslPolynomial) {
    std::mt19937 random(77);
    std::uniform_real_distribution<double> step(0.2, 1.0), value(-5, 5);
    // Starts at 3 because GSL's polynomial type accepts no fewer points. Few points and gaps of at
    // least 0.2 keep rounding errors small.
    for (size_t n = 3; n <= 8; ++n) {
        std::vector<double> x(n), y(n);
        double at = value(random);
        for (size_t i = 0; i < n; ++i) {
            at += step(random);
            x[i] = at;
            y[i] = value(random);
        }
        SCLagrange ours(Reals(x), Reals(y));
        gsl_interp* theirs = gsl_interp_alloc(gsl_interp_polynomial, n);
        gsl_interp_init(theirs, x.data(), y.data(), n);
        std::uniform_real_distribution<double> inside(x.front(), x.back());
        for (int k = 0; k < 50; ++k) {
            double p = inside(random);
            double expected = gsl_interp_eval(theirs, x.data(), y.data(), p, nullptr);
            double actual = ours(SCReal(p)).AsDouble();
            // Wider than the limit for the linear case, since the polynomial adds and subtracts
            // larger terms that partly cancel, and the two libraries do so in different orders.
            ASSERT_NEAR(actual, expected, 1e-10 * std::max(1.0, std::fabs(expected))) << n << " points at " << p;
        }
        gsl_interp_free(theirs);
    }
}

#endif

} // namespace
