/*
 * Checks range sampling, the search for defined points, and the bisection and golden-section
 * searchers on small functions with known answers. A searcher is built from two ends, a function
 * and an evaluator; the evaluator carries the tolerance and sign and must be filled in before
 * Search runs. Search returns a result code, and the position is then read from the searcher's own
 * fields. CountingFunction adds a call count, which shows how many samples a search or a range
 * took.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CountingFunction.h"
#include "mathlayout/SWInterval.h"
#include "numeric/SCFunctionSearch.h"

namespace {

SCReal Undefined() { return SCReal(nt_indeterminate); }

// Undefined left of 0 and defined from 0 on, so a search over -1 to 1 meets the boundary exactly
// at its middle.
CountingFunction SquareRoot() {
    return CountingFunction([](SCReal x) { return x < SCReal(0) ? Undefined() : sqrt(x); });
}

TEST(SCFunctionAnalysis, ApproximateRangeSamples) {
    CountingFunction square([](SCReal x) { return x * x; });
    struct Row {
        double low, high, step;
        double smallest, largest;
        int samples;
    };
    // Both ends are sampled: 3 / 0.5 + 1 = 7 and 3 / 0.075 + 1 = 41. The smallest value comes from
    // the samples alone, so the second row expects (-0.025)^2 = 0.000625 and not the true minimum
    // 0.
    Row const rows[] = {
        {-1, 2, 0.5, 0, 4, 7},
        // Step 0 becomes 0.075; the sample nearest 0 is -0.025.
        {-1, 2, 0, 0.000625, 4, 41},
    };
    for (Row const& row : rows) {
        square.calls = 0;
        SWInterval r = square.ApproximateRange(SWInterval(SCReal(row.low), SCReal(row.high)), SCReal(row.step));
        EXPECT_NEAR(r.Low().AsDouble(), row.smallest, 1e-12) << row.step;
        EXPECT_NEAR(r.High().AsDouble(), row.largest, 1e-12) << row.step;
        EXPECT_EQ(square.calls, row.samples) << row.step;
    }
    // With no defined sample the range comes back as 0 to 0.
    CountingFunction nowhere([](SCReal) { return Undefined(); });
    SWInterval none = nowhere.ApproximateRange(SWInterval(SCReal(-1), SCReal(2)), SCReal(0));
    EXPECT_EQ(none.Low().AsDouble(), 0);
    EXPECT_EQ(none.High().AsDouble(), 0);
}

TEST(SCFunctionAnalysis, ValidPointAndDomainSubset) {
    CountingFunction root = SquareRoot();
    numeric_result result = numeric_not_found;
    // The middle, 0, is already a defined point. With 0 as the second argument, as below, nothing
    // is found and the low end -1 comes back.
    SCReal p = root.FindValidPoint(SWInterval(SCReal(-1), SCReal(1)), 3, result);
    EXPECT_EQ(result, numeric_found);
    EXPECT_EQ(p.AsDouble(), 0);
    p = root.FindValidPoint(SWInterval(SCReal(-1), SCReal(1)), 0, result);
    EXPECT_EQ(result, numeric_not_found);
    EXPECT_EQ(p.AsDouble(), -1);

    SWInterval v = root.ValidDomainSubset(SWInterval(SCReal(-1), SCReal(1)), SCReal(1e-4));
    EXPECT_EQ(v.Low().AsDouble(), 0);
    EXPECT_EQ(v.High().AsDouble(), 1);

    // Defined from 0 to 1 only, so both ends of -1 to 2 have to be cut.
    CountingFunction cap([](SCReal x) {
        SCReal u = x * (SCReal(1) - x);
        return u < SCReal(0) ? Undefined() : sqrt(u);
    });
    v = cap.ValidDomainSubset(SWInterval(SCReal(-1), SCReal(2)), SCReal(1e-4));
    EXPECT_NEAR(v.Low().AsDouble(), 0, 1e-4);
    EXPECT_NEAR(v.High().AsDouble(), 1, 1e-4);
    // An end slightly outside 0 to 1 would pass the 1e-4 comparison, so the returned ends are also
    // checked to lie on the defined side.
    EXPECT_FALSE(cap(v.Low()).IsIndeterminate());
    EXPECT_FALSE(cap(v.High()).IsIndeterminate());

    // Infinite values count as defined: nothing to cut.
    CountingFunction pole([](SCReal x) { return x.AsDouble() == 0 ? SCReal(nt_plus_infinity) : x.inverse(); });
    v = pole.ValidDomainSubset(SWInterval(SCReal(0), SCReal(1)), SCReal(1e-4));
    EXPECT_EQ(v.Low().AsDouble(), 0);
    EXPECT_EQ(v.High().AsDouble(), 1);
}

TEST(SCFunctionSearch, GoldenSectionOptimum) {
    CountingFunction bowl([](SCReal x) { return (x - SCReal(0.3)) * (x - SCReal(0.3)); });
    OptimumEvaluator minimum;
    minimum.m_tolerance = SCReal(1e-4);
    minimum.m_sign = SCReal(-1);
    GoldenSectionSearcher searcher(SCReal(0), SCReal(1), &bowl, &minimum);
    // The constructor already places this interior point, at 1 - 0.61803 = 0.38197. The ratio has
    // five digits: the exact golden section, 0.381966, would miss the expected value by about
    // 4e-6.
    EXPECT_NEAR(searcher.m_x[1].AsDouble(), 0.38197, 1e-12);
    EXPECT_EQ(searcher.Search(), numeric_found);
    EXPECT_NEAR(searcher.m_x[1].AsDouble(), 0.3, 1e-4);
}

TEST(SCFunctionSearch, TwoSidedAsymptote) {
    struct Row {
        double pole;
        // Expected number of calls, or -1 to skip that check.
        int evaluations;
    };
    // A pole at 0.5 is the first middle itself.
    for (Row row : {Row{0.3, -1}, Row{0.5, 3}}) {
        CountingFunction f([&row](SCReal x) {
            SCReal d = x - SCReal(row.pole);
            return d.AsDouble() == 0 ? SCReal(nt_plus_infinity) : d.inverse();
        });
        TwoSidedAsymptoteEvaluator jump;
        // The evaluator is built anew for each pole with this field at 0, so nothing carries over
        // from the previous search.
        jump.m_last_slope = SCReal(0);
        jump.m_tolerance = SCReal(1e-6);
        jump.m_sign = SCReal(1);
        BisectionSearcher searcher(SCReal(0), SCReal(1), &f, &jump);
        EXPECT_EQ(searcher.Search(), numeric_found) << row.pole;
        EXPECT_NEAR(searcher.m_middle.AsDouble(), row.pole, 1e-6) << row.pole;
        if (row.evaluations > 0) {
            EXPECT_EQ(f.calls, row.evaluations);
        }
    }
}

// Tolerances that are not positive and ends that are not finite would keep
// every search going for ever: they fail at once.
TEST(SCFunctionSearch, RefusesWhatCouldNeverEnd) {
    CountingFunction line([](SCReal x) { return x - SCReal(0.25); });
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        SCReal low, high, tolerance;
    };
    // The first three rows have a tolerance that is zero, negative or undefined; the other three
    // have a good tolerance but an end that is undefined or infinite.
    Row const rows[] = {
        {SCReal(0), SCReal(1), SCReal(0)},      {SCReal(0), SCReal(1), SCReal(-1e-4)},
        {SCReal(0), SCReal(1), Undefined()},    {Undefined() - SCReal(1), Undefined() + SCReal(1), SCReal(1e-4)},
        {SCReal(nan), SCReal(1), SCReal(1e-4)}, {SCReal(0), SCReal(nt_plus_infinity), SCReal(1e-4)},
    };
    for (Row const& row : rows) {
        DomainBoundaryEvaluator boundary;
        boundary.m_tolerance = row.tolerance;
        BisectionSearcher bisection(row.low, row.high, &line, &boundary);
        EXPECT_EQ(bisection.Search(), numeric_not_found);
        RootEvaluator root;
        root.m_x_tolerance = row.tolerance;
        // Held at 0 in all rows, so only the x tolerance and the ends differ between them.
        root.m_value_tolerance = SCReal(0);
        BisectionSearcher rooted(row.low, row.high, &line, &root);
        EXPECT_EQ(rooted.Search(), numeric_not_found);
        OptimumEvaluator optimum;
        optimum.m_tolerance = row.tolerance;
        optimum.m_sign = SCReal(-1);
        GoldenSectionSearcher golden(row.low, row.high, &line, &optimum);
        EXPECT_EQ(golden.Search(), numeric_not_found);
        SignChangeEvaluator dip;
        dip.m_tolerance = row.tolerance;
        dip.m_sign = SCReal(1);
        GoldenSectionSearcher dipped(row.low, row.high, &line, &dip);
        EXPECT_EQ(dipped.Search(), numeric_not_found);
    }
    // A negative step over an ordered interval, and unbounded intervals.
    SWInterval const ranges[] = {
        line.ApproximateRange(SWInterval(SCReal(0), SCReal(1)), SCReal(-0.5)),
        line.ApproximateRange(SWInterval(SCReal(0), SCReal(nt_plus_infinity)), SCReal(0.5)),
        line.ApproximateRange(SWInterval(SCReal(nan), SCReal(1)), SCReal(0.5)),
    };
    // Over 0 to 1 the line runs from -0.25 to 0.75, so 0 to 0 is not a sampled range but the
    // refusal, the same pair a function without defined samples gives.
    for (SWInterval const& r : ranges) {
        EXPECT_EQ(r.Low().AsDouble(), 0);
        EXPECT_EQ(r.High().AsDouble(), 0);
    }
}

} // namespace
