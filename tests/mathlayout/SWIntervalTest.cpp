/*
 * Checks interval arithmetic on scalars that can carry time derivatives: scaling about the centre,
 * intersection, union, and the search for round numbers inside an interval. Most tests build
 * intervals from plain doubles and compare both ends. The two searches run over tables of cases,
 * where an interval whose low end exceeds its high end is a legal input with a defined answer.
 */
#include "mathlayout/SWInterval.h"

#include <gtest/gtest.h>

namespace {

SWInterval I(double low, double high) { return SWInterval(SCReal(low), SCReal(high)); }

void ExpectEnds(const SWInterval& x, double low, double high, const char* what) {
    EXPECT_DOUBLE_EQ(x.Low().AsDouble(), low) << what;
    EXPECT_DOUBLE_EQ(x.High().AsDouble(), high) << what;
}

TEST(SWInterval, ScalingAboutTheCentre) {
    // The centre 5 stays and the half width 5 becomes 6.5, giving -1.5 and 11.5.
    ExpectEnds(I(0, 10) * SCReal(1.3), -1.5, 11.5, "widened by 1.3");
    ExpectEnds(I(0, 10) * SCReal(0), 5, 5, "collapsed");
    ExpectEnds(I(0, 10) * SCReal(0.5), 2.5, 7.5, "narrowed");
    ExpectEnds(I(0, 10) * SCReal(-1), 10, 0, "negative factor swaps the ends");
    ExpectEnds(I(-4, -2) * SCReal(3), -6, 0, "off the origin");
}

TEST(SWInterval, ScalingCarriesTimeDerivatives) {
    // the low end moves at speed 1
    const SWInterval moving(SCReal(SCPrimitiveReal(0.0), SCPrimitiveReal(1.0), SCPrimitiveReal(0.0)), SCReal(10.0));
    const SWInterval scaled = moving * SCReal(2);
    ExpectEnds(scaled, -5, 15, "values");
    // The centre moves at 0.5. The scaled low end is twice the low end minus the centre, so its
    // speed is 2 - 0.5 = 1.5; the high end stands still and gets 0 - 0.5.
    EXPECT_DOUBLE_EQ(scaled.Low().FirstDerivative().Value(), 1.5);
    EXPECT_DOUBLE_EQ(scaled.High().FirstDerivative().Value(), -0.5);
}

TEST(SWInterval, IntersectionAndUnion) {
    // The larger low end wins, and a high end below it is raised to it, so disjoint intervals
    // collapse to a point in either order.
    ExpectEnds(Intersection(I(3, 4), I(0, 1)), 3, 3, "disjoint, second below");
    ExpectEnds(Intersection(I(0, 1), I(3, 4)), 3, 3, "disjoint, second above");
    ExpectEnds(Intersection(I(-200000, 5), I(-100000, 100000)), -100000, 5, "clamped range");
    ExpectEnds(Intersection(I(0, 10), I(2, 3)), 2, 3, "nested");
    ExpectEnds(Union(I(0, 1), I(3, 4)), 0, 4, "gap covered");
    ExpectEnds(Union(I(3, 4), I(0, 1)), 0, 4, "gap covered, other order");
    ExpectEnds(Union(I(0, 10), I(2, 3)), 0, 10, "nested");
}

TEST(SWInterval, FindMember) {
    struct Case {
        double low, high, step;
        bool found;
        double member;
    };
    const Case cases[] = {
        {0, 10, 1, true, 6},                            // ten members, the upper middle
        {3.2, 3.7, 0.5, true, 3.5},                     // a single member
        {1, 1.5, 1, false, 0},                          // 1 equals the low end and does not count
        {0.2, 0.8, 1, false, 0},    {0, 3, 1, true, 2}, // three members, the middle one
        {-7, -1, 2, true, -4},                          // -6, -4, -2
        {5, 1, 1, false, 0},                            // swapped ends hold nothing
    };
    for (const Case& c : cases) {
        // A failed search must leave the output argument alone, so it starts at -99, which is no
        // expected member. The high end does count: 0 to 3 with step 1 holds 1, 2 and 3.
        SCReal member(-99.0);
        const bool found = I(c.low, c.high).FindMember(SCReal(c.step), member);
        EXPECT_EQ(found, c.found) << "[" << c.low << ", " << c.high << "] step " << c.step;
        EXPECT_DOUBLE_EQ(member.AsDouble(), c.found ? c.member : -99.0)
            << "[" << c.low << ", " << c.high << "] step " << c.step;
    }
}

TEST(SWInterval, CleanestMember) {
    struct Case {
        double low, high, expected;
        const char* why;
    };
    const Case cases[] = {
        {3.2, 3.7, 3.5, "step 1 finds nothing, step 0.5 finds 3.5"},
        {0, 1000000, 600000, "the step stops at 100000"},
        {12, 13, 12.5, "width exactly 1 gives step 10, then 2.5 fits"},
        {12.01, 13.0, 13, "width 0.99 gives step 1"},
        {15, 25, 20, "width exactly 10 gives step 10"},
        {5, 1, 3, "swapped ends give the centre"},
        {2.0000001, 2.0000002, 2.00000015, "no candidate step fits: the centre"},
    };
    for (const Case& c : cases) {
        // For 0 to 1000000 the step 100000 gives ten multiples above the low end, and the upper
        // middle one is 600000.
        EXPECT_NEAR(I(c.low, c.high).CleanestMember().AsDouble(), c.expected, 1e-12) << c.why;
    }
}

} // namespace
