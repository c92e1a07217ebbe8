/*
 * Checks that sampled curves are sorted into shape codes and that a wave's turning points yield
 * its period, height, middle and phase. Curves are flat arrays of x, y pairs, and the classes
 * under test take a raw pointer with a count of pairs, not of doubles. Unusable samples must give
 * code 0 from IdentifyFunction and leave the outputs of GetPeriodicParameters alone. The last test
 * reads the fields that CountExtrema leaves behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "numeric/FunctionIdentifier.h"

namespace {

// n samples of f on [a, b], flat x, y pairs.
std::vector<double> Sketch(std::function<double(double)> const& f, double a, double b, int n) {
    std::vector<double> samples;
    for (int i = 0; i < n; ++i) {
        // Both ends are sampled: on [-1, 1] with n = 101 the spacing is 2 / 100 = 0.02. n must be
        // at least 2, since n = 1 divides 0 by 0 and gives a NaN x.
        double x = a + (b - a) * i / (n - 1);
        samples.push_back(x);
        samples.push_back(f(x));
    }
    return samples;
}

unsigned Identify(std::vector<double> const& samples) {
    return FunctionIdentifier(samples.data(), static_cast<int>(samples.size() / 2)).IdentifyFunction();
}

// The cubic and the last sine both turn twice inside their range. The cubic ends at -8.125 and
// 8.125, far beyond its turning values 2 and -2, and gets 2; the sine ends at -1 and 1, level with
// its turning values, and gets 9. The shallow wave swings by only 0.4 over an x extent of 10 and
// gets 0 like a line.
TEST(FunctionIdentifier, ShapeCodes) {
    struct Case {
        char const* name;
        std::function<double(double)> f;
        double a, b;
        unsigned code;
    } const cases[] = {
        {"shallow wave", [](double x) { return 0.2 * std::sin(x); }, 0, 10, 0},
        {"steep line", [](double x) { return 3 * x + 1; }, -2, 2, 0},
        {"parabola", [](double x) { return x * x; }, -1, 1, 1},
        {"v shape", [](double x) { return std::fabs(x); }, -1, 1, 10},
        {"cubic, ends outside the band", [](double x) { return x * x * x - 3 * x; }, -2.5, 2.5, 2},
        {"rise flat on the left", [](double x) { return 10 * std::exp(x); }, -10, 0, 5},
        {"fall flat on the right", [](double x) { return 10 * std::exp(-x); }, 0, 10, 6},
        {"step flat at both ends", [](double x) { return 10 / (1 + std::exp(-2 * x)); }, -10, 10, 8},
        {"bell", [](double x) { return 10 * std::exp(-x * x); }, -5, 5, 7},
        {"wave", [](double x) { return std::sin(x); }, 0, 6 * M_PI, 9},
        {"two turns, ends level", [](double x) { return std::sin(x); }, -0.5 * M_PI, 2.5 * M_PI, 9},
    };
    for (auto const& c : cases) EXPECT_EQ(Identify(Sketch(c.f, c.a, c.b, 401)), c.code) << c.name;
}

TEST(FunctionIdentifier, PeriodicParametersOfASine) {
    std::vector<double> samples = Sketch([](double x) { return 2 * std::sin(x) + 1; }, 0, 6 * M_PI, 2001);
    FunctionIdentifier identifier(samples.data(), 2001);
    double period = 0, height = 0, middle = 0, phase = 0;
    ASSERT_TRUE(identifier.GetPeriodicParameters(period, height, middle, phase));
    // The spacing is 6 pi / 2000, about 0.0094, so 1e-2 allows period and phase an error of
    // roughly one sample. The curve runs from -1 to 3, hence height 4 and middle 1, and first
    // peaks at pi / 2.
    EXPECT_NEAR(period, 2 * M_PI, 1e-2);
    EXPECT_NEAR(phase, M_PI / 2, 1e-2);
    EXPECT_NEAR(height, 4, 1e-3);
    EXPECT_NEAR(middle, 1, 1e-3);
}

TEST(FunctionIdentifier, FewTurningPointsOrBadSamplesWriteNothing) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> parabola = Sketch([](double x) { return x * x; }, -1, 1, 101);
    std::vector<double> wave_with_nan = Sketch([](double x) { return std::sin(x); }, 0, 6 * M_PI, 101);
    // Index 51 is odd, so this spoils the y of sample 25 and leaves its x intact.
    wave_with_nan[51] = nan;
    for (auto const* samples : {&parabola, &wave_with_nan}) {
        double period = -7, height = -7, middle = -7, phase = -7;
        FunctionIdentifier identifier(samples->data(), static_cast<int>(samples->size() / 2));
        EXPECT_FALSE(identifier.GetPeriodicParameters(period, height, middle, phase));
        EXPECT_EQ(period, -7);
        EXPECT_EQ(height, -7);
        EXPECT_EQ(middle, -7);
        EXPECT_EQ(phase, -7);
    }
}

TEST(FunctionIdentifier, BadSamplesAreALine) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    struct Case {
        char const* name;
        std::vector<double> samples;
    } const cases[] = {
        {"empty", {}},
        {"one sample", {1, 5}},
        {"nan y", {0, 0, 1, nan, 2, 4}},
        {"infinite x", {0, 0, inf, 3, 2, 4}},
        {"zero x extent", {1, 0, 1, 5, 1, -3}},
        {"x running backwards", {2, 0, 1, 5, 0, -3}},
        {"constant", {0, 2, 1, 2, 2, 2}},
    };
    for (auto const& c : cases) EXPECT_EQ(Identify(c.samples), 0u) << c.name;
    EXPECT_EQ(FunctionIdentifier(nullptr, 5).IdentifyFunction(), 0u);
}

TEST(FunctionIdentifier, YRangeAndIsLine) {
    std::vector<double> samples = {0, 1, 1, 4, 2, 2, 3, 9};
    FunctionIdentifier identifier(samples.data(), 4);
    // Counting the sample at x = 3 as well would give 9 - 2 = 7.
    EXPECT_EQ(identifier.YRange(0.5, 3), 2); // samples 1 and 2, the last excluded
    EXPECT_EQ(identifier.YRange(4, 5), 0);   // no sample reaches x1
    EXPECT_EQ(identifier.YRange(1, 1), 0);   // the first sample already reaches x2
    EXPECT_FALSE(identifier.IsLine());

    // The middle sample lies 0.02 above the chord, which still counts as straight.
    std::vector<double> line = {0, 0, 1, 1.02, 2, 2};
    EXPECT_TRUE(FunctionIdentifier(line.data(), 3).IsLine());
    EXPECT_TRUE(FunctionIdentifier(line.data(), 3).IsLine(0, 2));
    EXPECT_FALSE(FunctionIdentifier(line.data(), 3).IsLine(2, 6)); // past the end
    std::vector<double> closed = {0, 0, 1, 0.01, 0, 0};
    EXPECT_FALSE(FunctionIdentifier(closed.data(), 3).IsLine()); // chord of length 0
}

TEST(ExtremumFinder, FirstMinimumSeedsBothExtremes) {
    // Falls to -1 at x = 1, rises to 2 at x = 2, falls to 0 at x = 3.
    std::vector<double> samples = {0, 0, 1, -1, 2, 2, 3, 0};
    ExtremumFinder finder(samples.data(), 4, 3, 3);
    EXPECT_DOUBLE_EQ(finder.threshold, 0.3);
    ASSERT_EQ(finder.CountExtrema(), 2);
    EXPECT_EQ(finder.largest_maximum, 2);
    EXPECT_EQ(finder.smallest_minimum, -1);
    EXPECT_EQ(finder.first_x, 1);
    // 2 is the offset of the turning sample's x in the flat array, not its sample number 1.
    EXPECT_EQ(finder.first_position, 2);
    EXPECT_EQ(finder.last_x, 2);
    EXPECT_EQ(finder.first_minimum_x, 1);
    EXPECT_EQ(finder.first_maximum_x, 2);

    // Three samples end while the curve is still rising, so the 2 at x = 2 is never confirmed as a
    // maximum. The single minimum -1 then stands in both extremes.
    ExtremumFinder falling(samples.data(), 3, 2, 3);
    ASSERT_EQ(falling.CountExtrema(), 1);
    EXPECT_EQ(falling.largest_maximum, -1);
    EXPECT_EQ(falling.smallest_minimum, -1);

    ExtremumFinder one(samples.data(), 2, 1, 1);
    EXPECT_EQ(one.CountExtrema(), 0);
    EXPECT_EQ(one.largest_maximum, 0); // untouched: no turning point confirmed
    // A flat sketch takes its threshold from the x extent.
    EXPECT_DOUBLE_EQ(ExtremumFinder(samples.data(), 4, 10, 0.1).threshold, 0.5);
}

} // namespace
