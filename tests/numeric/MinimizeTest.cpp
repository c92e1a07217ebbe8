/*
 * Runs a search for the smallest value and a scan for approximate extremes on functions whose
 * answers can be worked out by hand. CountingFunction wraps the functions, so a test can also
 * check that refused input costs no evaluation. The finders are given a pointer to that wrapper,
 * which is therefore declared first and outlives them. GoldenSectionMinFinder gets its settings
 * through fields filled before FindMin, ApproximateMaxMinFinder through its constructor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "CountingFunction.h"
#include "mathlayout/SWInterval.h"
#include "numeric/Minimize.h"

namespace {

TEST(MinFinder, BestOfBracketsAndEnds) {
    struct Row {
        char const* name;
        double (*f)(double);
        // numeric_not_found does not mean empty outputs: for f = x the better end still comes
        // back, as x = 0 and value 0.
        int result;
        double x, value;
        double within;
    };
    Row const rows[] = {
        {"(x-0.3)^2", [](double x) { return (x - 0.3) * (x - 0.3); }, numeric_found, 0.3, 0, 5e-4},
        {"x", [](double x) { return x; }, numeric_not_found, 0, 0, 0},
        // Equal end values: the upper end wins.
        {"1-x", [](double x) { return 1 - x; }, numeric_not_found, 1, 0, 0},
        // The leftover first value 0 makes the first triple a bracket.
        {"x-0.5", [](double x) { return x - 0.5; }, numeric_found, 0, -0.5, 0},
        // Two local minima; the deeper at 0.75.
        {"two wells",
         [](double x) { return std::pow(x - 0.25, 2) * std::pow(x - 0.75, 2) + 0.1 * (x - 0.75) * (x - 0.75); },
         numeric_found, 0.75, 0, 5e-4},
        // Every ripple's well lies above the value at the upper end.
        {"ends win", [](double x) { return 0.01 * std::cos(20 * std::numbers::pi * x) - (x - 0.45) * (x - 0.45); },
         numeric_found, 1, -0.2925, 1e-12},
    };
    for (Row const& row : rows) {
        CountingFunction f([&row](SCReal x) { return SCReal(row.f(x.AsDouble())); });
        GoldenSectionMinFinder finder;
        finder.m_function = &f;
        finder.m_tolerance = SCReal(5e-4);
        finder.m_domain_low = SCReal(0);
        finder.m_domain_high = SCReal(1);
        finder.m_sign = -1;
        SCReal x, value;
        EXPECT_EQ(finder.FindMin(x, value), row.result) << row.name;
        EXPECT_NEAR(x.AsDouble(), row.x, row.within) << row.name;
        // Around a smooth minimum the value error grows with the square of the x error, so 5e-4 in
        // x allows 2.5e-7 here; the 1e-12 leaves room for rounding where within is 0.
        EXPECT_NEAR(value.AsDouble(), row.value, row.within * row.within + 1e-12) << row.name;
    }
}

TEST(MinFinder, RefusesWhatCouldNeverEnd) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        SCReal low, high, tolerance;
    };
    Row const rows[] = {
        {SCReal(nt_indeterminate), SCReal(1), SCReal(5e-4)},
        {SCReal(0), SCReal(nan), SCReal(5e-4)},
        {SCReal(0), SCReal(1), SCReal(0)},
    };
    for (Row const& row : rows) {
        CountingFunction f([](SCReal x) { return x * x; });
        GoldenSectionMinFinder finder;
        finder.m_function = &f;
        finder.m_tolerance = row.tolerance;
        finder.m_domain_low = row.low;
        finder.m_domain_high = row.high;
        // Starting at 5 shows that a refusal overwrites both outputs, unlike the scan below, which
        // leaves them alone.
        SCReal x(5), value(5);
        EXPECT_EQ(finder.FindMin(x, value), numeric_not_found);
        EXPECT_TRUE(x.IsIndeterminate());
        EXPECT_TRUE(value.IsIndeterminate());
        EXPECT_EQ(f.calls, 0);
    }
}

TEST(ApproximateMaxMinFinder, ScansAndSkipsSteepStretches) {
    CountingFunction wave([](SCReal x) { return sin(x); });
    ApproximateMaxMinFinder scan(&wave, SWInterval(SCReal(0), SCReal(2 * std::numbers::pi)), SCReal(0.05),
                                 SCReal(0.001), SCReal(0.1), SCReal(1e-4));
    // 7 lies outside the sine's range, so a start value kept as a running maximum would survive
    // and fail the check.
    SCReal smallest(7), largest(7);
    scan.FindMaxMin(smallest, largest);
    EXPECT_NEAR(smallest.AsDouble(), -1, 0.01);
    EXPECT_NEAR(largest.AsDouble(), 1, 0.01);

    // Coinciding points and slopes steeper than 100 are skipped.
    struct Row {
        double x0, x1, y0, y1;
        bool acceptable;
    };
    Row const rows[] = {
        {0, 0.1, 0, 10, true},     {0, 0.1, 0, 10.01, false},      {0, 0.1, 5, -5, true},
        {0, 0.1, 5, -5.01, false}, {0.5, 0.5 + 1e-9, 0, 0, false},
    };
    for (Row const& row : rows) {
        // All four slots are replaced, so nothing left by the earlier scan reaches the check. A
        // rise of 10 over 0.1 gives 100 and passes, 10.01 gives 100.1 and fails; the last row is
        // flat and fails for its 1e-9 gap alone.
        scan.m_points[0] = SCReal(row.x0);
        scan.m_points[1] = SCReal(row.x1);
        scan.m_values[0] = SCReal(row.y0);
        scan.m_values[1] = SCReal(row.y1);
        EXPECT_EQ(scan.AcceptableSlope(), row.acceptable) << row.x1 << " " << row.y1;
    }

    // Tolerance 0, or an interval that is not finite, changes nothing.
    for (SWInterval interval : {SWInterval(SCReal(0), SCReal(1)), SWInterval(SCReal(nt_indeterminate), SCReal(1))}) {
        CountingFunction f([](SCReal x) { return x; });
        // The finite interval gets tolerance 0 and the other one 1e-4, so each pass has a single
        // reason to change nothing.
        bool const finite = interval.Low().IsFinite();
        ApproximateMaxMinFinder none(&f, interval, SCReal(0.1), SCReal(0.001), SCReal(0.1),
                                     SCReal(finite ? 0.0 : 1e-4));
        SCReal a(7), b(8);
        none.FindMaxMin(a, b);
        EXPECT_EQ(a.AsDouble(), 7);
        EXPECT_EQ(b.AsDouble(), 8);
    }
}

} // namespace
