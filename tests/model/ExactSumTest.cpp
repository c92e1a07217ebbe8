#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "model/CFModelScoreParts.h"

namespace {

double SumOf(const std::vector<double>& terms) {
    ExactSum sum;
    for (double t : terms) sum.Add(t);
    return sum.Value();
}

} // namespace

// The sum is the exact sum of the terms rounded once to the nearest double, ties to even.
TEST(ExactSum, RoundsTheExactSumOnce) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double huge = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        std::vector<double> terms;
        double expected;
    };
    const Case cases[] = {
        {"nothing", {}, 0.0},
        {"one term", {0.1}, 0.1},
        {"naive order gives 0.6000000000000001", {0.1, 0.2, 0.3}, 0.6},
        {"a small term between cancelling large ones", {1e16, 1.0, -1e16, 1.0}, 2.0},
        {"across the whole range", {huge, tiny, -huge}, tiny},
        {"negative total", {-3.5, 1.25, -0.75}, -3.0},
        {"a tie rounds to even", {1.0, std::ldexp(1.0, -53)}, 1.0},
        {"a tie broken by a lower term",
         {1.0, std::ldexp(1.0, -53), std::ldexp(1.0, -200)},
         1.0 + std::ldexp(1.0, -52)},
        {"a tie from odd rounds up", {1.0 + std::ldexp(1.0, -52), std::ldexp(1.0, -53)}, 1.0 + std::ldexp(1.0, -51)},
        {"cancels to exactly zero", {0.1, -0.1, 0.7, -0.7}, 0.0},
        {"many equal terms", std::vector<double>(1000, 0.1), 100.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SumOf(c.terms), c.expected) << c.name;
    }
    // Zero is +0 whatever the signs of the zeros added.
    EXPECT_FALSE(std::signbit(SumOf({-0.0, -0.0})));
}

// The same terms give the same bits in any order, and taking terms out leaves the sum of the rest.
TEST(ExactSum, OrderAndRemovalDoNotChangeTheBits) {
    std::mt19937_64 generator(11);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-60, 60);
    std::vector<double> kept, removed;
    for (int i = 0; i < 400; ++i) kept.push_back(std::ldexp(unit(generator), exponent(generator)));
    for (int i = 0; i < 50; ++i) removed.push_back(std::ldexp(unit(generator), exponent(generator)));
    const double expected = SumOf(kept);
    for (int round = 0; round < 3; ++round) {
        std::vector<double> all = kept;
        all.insert(all.end(), removed.begin(), removed.end());
        std::shuffle(all.begin(), all.end(), generator);
        ExactSum sum;
        for (double t : all) sum.Add(t);
        std::shuffle(removed.begin(), removed.end(), generator);
        for (double t : removed) sum.Subtract(t);
        EXPECT_EQ(sum.Value(), expected) << "round " << round;
        // The removed terms taken out as one sum, settled or not.
        ExactSum whole, part;
        for (double t : all) whole.Add(t);
        for (double t : removed) part.Add(t);
        if (round == 1) part.Settle();
        whole.Subtract(part);
        EXPECT_EQ(whole.Value(), expected) << "round " << round;
        whole.Add(part);
        EXPECT_EQ(whole.Value(), SumOf(all)) << "round " << round;
    }
    // A sum that is not a number or infinite comes back when the term that made it so is taken out.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    ExactSum sum;
    sum.Add(0.5);
    sum.Add(inf);
    EXPECT_EQ(sum.Value(), inf);
    sum.Add(-inf);
    EXPECT_TRUE(std::isnan(sum.Value()));
    sum.Subtract(inf);
    EXPECT_EQ(sum.Value(), -inf);
    sum.Subtract(-inf);
    sum.Add(nan);
    EXPECT_TRUE(std::isnan(sum.Value()));
    sum.Subtract(nan);
    EXPECT_EQ(sum.Value(), 0.5);
}
