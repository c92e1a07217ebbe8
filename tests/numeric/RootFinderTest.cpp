/*
 * Runs the bisection root finders on functions whose roots are known and checks the result code,
 * the root and the work done. Each table row supplies a plain function, a CountingFunction wraps
 * it, and FindRoot answers through its return value and the root argument. The fixed-domain finder
 * is set up through fields that must be filled before FindRoot. The widening one is set up by its
 * constructor and changes its own domain and tolerances as it goes, so each row gets a new finder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include "CountingFunction.h"
#include "mathlayout/SWInterval.h"
#include "numeric/RootFinder.h"

namespace {

// Records the domain and tolerances of every attempt.
class RecordingRootFinder : public UnknownDomainBisectionRootFinder {
public:
    using UnknownDomainBisectionRootFinder::UnknownDomainBisectionRootFinder;
    // FindRoot of the base class reaches this override for each domain it tries. The entry is
    // stored before the call is passed on, so attempts that find nothing are recorded too, in the
    // order they were made.
    int FindRootFixedDomain(SWInterval domain, SCReal x_tolerance, SCReal value_tolerance, SCReal& root) override {
        attempts.push_back(
            {domain.Low().AsDouble(), domain.High().AsDouble(), x_tolerance.AsDouble(), value_tolerance.AsDouble()});
        return UnknownDomainBisectionRootFinder::FindRootFixedDomain(domain, x_tolerance, value_tolerance, root);
    }
    std::vector<std::vector<double>> attempts;
};

TEST(RootFinder, FixedDomainRoots) {
    struct Row {
        char const* name;
        double (*f)(double);
        double low, high;
        double root;
        double within;
    };
    // The root expected for x is 0.01 / 2^7 = 7.8125e-5; one halving earlier, 0.01 / 2^6 =
    // 1.5625e-4 is still above the tolerance of 1e-4.
    Row const rows[] = {
        {"x^2-2", [](double x) { return x * x - 2; }, 0, 3, std::sqrt(2.0), 1e-4},
        // The lower half is kept each time: the first midpoint below 1e-4.
        {"x", [](double x) { return x; }, 0, 1, 7.8125e-5, 1e-18},
        {"cos x - x", [](double x) { return std::cos(x) - x; }, -2, 2, 0.7390851332151607, 1e-4},
        // A double root: no sign change, found through the dip search.
        {"(x-0.5)^2", [](double x) { return (x - 0.5) * (x - 0.5); }, 0, 2, 0.5, 1e-2},
    };
    for (Row const& row : rows) {
        CountingFunction f([&row](SCReal x) { return SCReal(row.f(x.AsDouble())); });
        BisectionRootFinder finder;
        finder.m_function = &f;
        finder.m_x_tolerance = SCReal(1e-4);
        finder.m_value_tolerance = SCReal(1e-4);
        finder.m_domain_low = SCReal(row.low);
        finder.m_domain_high = SCReal(row.high);
        // -7 lies outside the domains above, so a root left unassigned fails the comparison.
        SCReal root(-7);
        ASSERT_EQ(finder.FindRoot(root), numeric_found) << row.name;
        EXPECT_NEAR(root.AsDouble(), row.root, row.within) << row.name;
    }
}

TEST(RootFinder, WideningAttemptsAndSignTypes) {
    struct Row {
        char const* name;
        double (*f)(double);
        double low, high;
        int attempts;
        double factor;
        int sign_type;
        int result;
        std::vector<std::vector<double>> tried;
    };
    // With sign type 0, widening keeps the centre and multiplies the half-width and both
    // tolerances by the factor: 0 to 2 has centre 1 and half-width 1, so factor 10 gives 1 - 10 =
    // -9 and 1 + 10 = 11. Sign types 1 and 2 use half the width on one side of zero: -3 to 1 is 4
    // wide and becomes 0 to 2. The angle row makes a single attempt although five are allowed.
    Row const rows[] = {
        {"no real root",
         [](double x) { return x * x + 1; },
         -1,
         1,
         3,
         100,
         0,
         numeric_not_found,
         {{-1, 1, 1e-4, 1e-4}, {-100, 100, 1e-2, 1e-2}, {-1e4, 1e4, 1, 1}}},
        {"non-negative", [](double x) { return x - 1.5; }, -3, 1, 3, 100, 1, numeric_found, {{0, 2, 1e-4, 1e-4}}},
        {"non-positive", [](double x) { return x + 1.5; }, -1, 3, 3, 100, 2, numeric_found, {{-2, 0, 1e-4, 1e-4}}},
        {"angle",
         [](double x) { return x * x + 1; },
         5,
         9,
         5,
         10,
         3,
         numeric_not_found,
         {{0, std::numbers::pi, 1e-4, 1e-4}}},
        {"root at 50", [](double x) { return x - 50; }, 0, 2, 5, 10, 0, numeric_found, {{0, 2}, {-9, 11}, {-99, 101}}},
        {"no attempts", [](double x) { return x; }, -1, 1, 0, 10, 0, numeric_not_found, {}},
    };
    for (Row const& row : rows) {
        CountingFunction f([&row](SCReal x) { return SCReal(row.f(x.AsDouble())); });
        RecordingRootFinder finder(&f, SWInterval(SCReal(row.low), SCReal(row.high)), SCReal(1e-4), SCReal(1e-4),
                                   row.attempts, SCReal(row.factor), row.sign_type);
        SCReal root(-7);
        EXPECT_EQ(finder.FindRoot(root), row.result) << row.name;
        if (row.result == numeric_not_found) {
            EXPECT_EQ(root.AsDouble(), -7) << row.name;
        }
        // Stops the test on a count mismatch, since the loop below indexes finder.attempts by the
        // expected rows.
        ASSERT_EQ(finder.attempts.size(), row.tried.size()) << row.name;
        // Only the items a row lists are compared, so the row with its root at 50 checks the ends
        // and not the tolerances. The margin is relative, with 1e-15 left for an expected 0.
        for (size_t i = 0; i < row.tried.size(); ++i)
            for (size_t k = 0; k < row.tried[i].size(); ++k)
                EXPECT_NEAR(finder.attempts[i][k], row.tried[i][k], 1e-9 * std::fabs(row.tried[i][k]) + 1e-15)
                    << row.name << " attempt " << i << " item " << k;
    }
}

TEST(RootFinder, ValuesOfTheSolveNodeConfiguration) {
    CountingFunction f([](SCReal x) { return x - SCReal(50); });
    UnknownDomainBisectionRootFinder finder(&f, SWInterval(SCReal(0), SCReal(2)), SCReal(1e-4), SCReal(1e-4), 5,
                                            SCReal(10), 0);
    SCReal root(1);
    ASSERT_EQ(finder.FindRoot(root), numeric_found);
    // The third attempt's tolerances are 1e-2.
    EXPECT_NEAR(root.AsDouble(), 50, 1e-2);
    // The domain and tolerances are widened after the successful attempt too.
    EXPECT_NEAR(finder.m_domain_low.AsDouble(), -999, 1e-9);
    // Three widenings by 10 take the tolerance from 1e-4 to 0.1 and the half-width from 1 to 1000,
    // which puts the low end at 1 - 1000 = -999.
    EXPECT_NEAR(finder.m_x_tolerance.AsDouble(), 0.1, 1e-12);
}

// Domains that are not finite and tolerances that are not positive never
// reach a walk or a search that could not end.
TEST(RootFinder, RefusesWhatCouldNeverEnd) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    SCReal const undefined(nt_indeterminate);
    struct Row {
        SCReal low, high, tolerance;
    };
    Row const rows[] = {
        {undefined - SCReal(1), undefined + SCReal(1), SCReal(1e-4)},
        {SCReal(nan), SCReal(1), SCReal(1e-4)},
        {SCReal(-1), SCReal(nt_plus_infinity), SCReal(1e-4)},
        {SCReal(-1), SCReal(1), SCReal(0)},
        {SCReal(-1), SCReal(1), SCReal(-1)},
    };
    for (Row const& row : rows) {
        // The root 0.5 lies between -1 and 1, so the last two rows fail because of their tolerance
        // and not for lack of a root.
        CountingFunction f([](SCReal x) { return x - SCReal(0.5); });
        BisectionRootFinder finder;
        finder.m_function = &f;
        finder.m_x_tolerance = row.tolerance;
        finder.m_value_tolerance = row.tolerance;
        finder.m_domain_low = row.low;
        finder.m_domain_high = row.high;
        SCReal root(3);
        EXPECT_EQ(finder.FindRoot(root), numeric_not_found);
        EXPECT_EQ(root.AsDouble(), 3);
        EXPECT_EQ(f.calls, 0);
    }
    // A step below the spacing of doubles at the domain never moves the walk.
    CountingFunction f([](SCReal x) { return x * x + SCReal(1); });
    // Doubles near 1e22 are 2^21 apart, about 2.1e6, so adding a step smaller than half of that
    // gives the same number back.
    BisectionRootFinder far;
    far.m_function = &f;
    far.m_x_tolerance = SCReal(1e-4);
    far.m_value_tolerance = SCReal(1e-4);
    far.m_domain_low = SCReal(1e22);
    far.m_domain_high = SCReal(1e22 + 1e5);
    SCReal root(3);
    EXPECT_EQ(far.FindRoot(root), numeric_not_found);
    EXPECT_LE(f.calls, 3 * kFunctionWalkerMaxSteps + 10);
}

} // namespace
