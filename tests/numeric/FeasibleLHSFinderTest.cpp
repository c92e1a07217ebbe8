#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/FeasibleLHSFinder.h"
#include "numeric/random_number_generator.h"

namespace {

// Every point a predicate was asked about; accepts none.
struct Recorder {
    std::vector<std::vector<double>>* seen;
    bool operator()(std::vector<double> const& x) const {
        seen->push_back(x);
        return false;
    }
};

TEST(FeasibleLHSFinder, SinglePointIsUniformInTheBox) {
    // With N = 1 no shuffle draws: the point is lower + (upper - lower) u per variable, u from
    // two outputs of the finder's generator, low half first.
    for (unsigned seed : {5489u, 3u, 77u}) {
        seedRand(seed);
        std::mt19937 reference(static_cast<std::mt19937::result_type>(randEquivalent()));
        const std::vector<double> lower{-10, 0, 2};
        const std::vector<double> upper{10, 1, 2};
        seedRand(seed);
        FeasibleLHSFinder finder(1, lower, upper, FeasibleLHSFinder::myFeasibilityCheck);
        std::vector<double> out;
        ASSERT_TRUE(finder.findFeasiblePoint(out));
        ASSERT_EQ(out.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            const std::uint64_t low = reference();
            const std::uint64_t high = reference();
            const double u = static_cast<double>((high << 32) | low) / 18446744073709551616.0;
            EXPECT_EQ(out[i], lower[i] + (upper[i] - lower[i]) * u) << "seed " << seed << " variable " << i;
        }
    }
}

TEST(FeasibleLHSFinder, EveryStratumOnceAndNothingAccepted) {
    struct Case {
        int N;
        std::vector<double> lower, upper;
    };
    const Case cases[] = {
        {10, {0, -5, 100}, {1, 5, 101}},
        {7, {-1}, {1}},
        {1, {2, 3}, {4, 9}},
        {64, {0, 0, 0, 0}, {1, 2, 3, 4}},
    };
    seedRand(2024);
    for (Case const& c : cases) {
        std::vector<std::vector<double>> seen;
        FeasibleLHSFinder finder(c.N, c.lower, c.upper, Recorder{&seen});
        std::vector<double> out{42};
        EXPECT_FALSE(finder.findFeasiblePoint(out));
        EXPECT_EQ(out, std::vector<double>{42}) << "left untouched";
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(c.N)) << "one predicate call per point";
        for (std::size_t i = 0; i < c.lower.size(); ++i) {
            std::vector<int> strata;
            for (auto const& x : seen) {
                const double r = (x[i] - c.lower[i]) / (c.upper[i] - c.lower[i]);
                ASSERT_GE(r, 0.0);
                ASSERT_LT(r, 1.0);
                strata.push_back(static_cast<int>(std::floor(r * c.N)));
            }
            std::sort(strata.begin(), strata.end());
            for (int k = 0; k < c.N; ++k) EXPECT_EQ(strata[static_cast<std::size_t>(k)], k) << "N " << c.N;
        }
    }
}

TEST(FeasibleLHSFinder, ReturnsTheFirstAcceptedPoint) {
    seedRand(9);
    std::vector<std::vector<double>> seen;
    const int N = 20;
    // Accepts the first point whose x exceeds 0.8.
    auto predicate = [&](std::vector<double> const& x) {
        seen.push_back(x);
        return x[0] > 0.8;
    };
    FeasibleLHSFinder finder(N, {0, 0}, {1, 1}, predicate);
    std::vector<double> out;
    ASSERT_TRUE(finder.findFeasiblePoint(out));
    EXPECT_EQ(out, seen.back());
    for (std::size_t k = 0; k + 1 < seen.size(); ++k) EXPECT_LE(seen[k][0], 0.8);

    // Without points there is nothing to ask.
    for (int count : {0, -3}) {
        int calls = 0;
        FeasibleLHSFinder empty(count, {0}, {1}, [&](std::vector<double> const&) { return ++calls > 0; });
        std::vector<double> untouched{5};
        EXPECT_FALSE(empty.findFeasiblePoint(untouched));
        EXPECT_EQ(untouched, std::vector<double>{5});
        EXPECT_EQ(calls, 0);
    }
}

// The sample follows the run's seed and nothing else: the shuffle uses the finder's own draws.
TEST(FeasibleLHSFinder, SameSeedSameSample) {
    auto sample = [](unsigned seed) {
        seedRand(seed);
        std::vector<std::vector<double>> seen;
        FeasibleLHSFinder finder(50, {-10, -10, -10}, {10, 10, 10}, Recorder{&seen});
        std::vector<double> out;
        finder.findFeasiblePoint(out);
        std::vector<double> flat;
        for (auto const& x : seen) flat.insert(flat.end(), x.begin(), x.end());
        return flat;
    };
    const std::vector<double> first = sample(31337);
    const std::vector<double> second = sample(31337);
    ASSERT_EQ(first.size(), 150u);
    ASSERT_EQ(second.size(), first.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(double)), 0);
    EXPECT_NE(sample(31338), first);

    // Pinned strata for seed 5489 guard the draws across platforms: the finder's generator is
    // seeded with 15196 and each variable is shuffled by Fisher-Yates from the last position
    // down, drawing below k + 1 by rejection on whole 32-bit outputs.
    seedRand(5489);
    std::vector<std::vector<double>> seen;
    FeasibleLHSFinder finder(4, {0, 0}, {4, 4}, Recorder{&seen});
    std::vector<double> out;
    finder.findFeasiblePoint(out);
    ASSERT_EQ(seen.size(), 4u);
    std::vector<int> strata0, strata1;
    for (auto const& x : seen) {
        strata0.push_back(static_cast<int>(x[0]));
        strata1.push_back(static_cast<int>(x[1]));
    }
    EXPECT_EQ(strata0, (std::vector<int>{2, 3, 1, 0}));
    EXPECT_EQ(strata1, (std::vector<int>{2, 0, 1, 3}));
}

TEST(FeasibleLHSFinder, SelfTestWritesTheFirstPoint) {
    // The self-test's point is the first of its sample: the same finder run on the same seed.
    seedRand(91);
    FeasibleLHSFinder reference(500, std::vector<double>(40, -10.0), std::vector<double>(40, 10.0),
                                FeasibleLHSFinder::myFeasibilityCheck);
    std::vector<double> expected;
    ASSERT_TRUE(reference.findFeasiblePoint(expected));
    std::ostringstream want;
    want << "Feasible point found:\n";
    for (double x : expected) want << x << ' ';
    want << '\n';

    seedRand(91);
    testing::internal::CaptureStdout();
    EXPECT_EQ(FeasibleLHSFinder::mainTest(), 0);
    const std::string text = testing::internal::GetCapturedStdout();
    EXPECT_EQ(text, want.str());

    std::istringstream read(text.substr(std::strlen("Feasible point found:\n")));
    int count = 0;
    for (double x; read >> x; ++count) {
        EXPECT_GE(x, -10.0);
        EXPECT_LE(x, 10.0);
    }
    EXPECT_EQ(count, 40);
}

} // namespace
