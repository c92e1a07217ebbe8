#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "numeric/RungeKutta.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One classical step of y' = -y multiplies y by this polynomial in h.
double Rk4Factor(double h) { return 1 - h + h * h / 2 - h * h * h / 6 + h * h * h * h / 24; }

// y' = -y, counting the evaluations.
struct Decay {
    int* calls;
    void operator()(double, std::vector<double> const& y, std::vector<double>& dydt) const {
        ++*calls;
        dydt[0] = -y[0];
    }
};

TEST(RungeKutta, AdaptiveIntervalsOfDecay) {
    struct Case {
        double H;
        int steps;
        double expected; // the product of the accepted classical steps
        int stepsAfter;
        int calls; // 12 per attempt, 4 per extra growth step, 1 for the returned derivative
    };
    const Case cases[] = {
        // One attempt; the candidates agree within 1e-7; no growth below 3 sub-steps.
        {0.1, 1, std::pow(Rk4Factor(0.05), 2), 1, 13},
        // The first attempt differs by more than 0.001: two attempts of 0.5, each two 0.25 steps.
        {1.0, 1, std::pow(Rk4Factor(0.25), 4), 2, 37},
        // Grows 8 -> 4 -> 2 with one extra step of 0.00125 while remaining is odd:
        // sub-steps 0.00125 (two halves), 0.00125, 0.0025 (two halves), 0.005 (two halves).
        {0.01, 8,
         std::pow(Rk4Factor(0.000625), 2) * Rk4Factor(0.00125) * std::pow(Rk4Factor(0.00125), 2) *
             std::pow(Rk4Factor(0.0025), 2),
         2, 41},
    };
    for (Case const& c : cases) {
        int calls = 0;
        RungeKutta rk;
        RungeKutta::StepInfo info;
        info.time = 0;
        info.steps = c.steps;
        info.maxSteps = 64;
        std::vector<double> y{1.0};
        const std::vector<double> out = rk.solve(1, Decay{&calls}, y, c.H, info);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_NEAR(y[0], c.expected, 1e-15) << "H " << c.H;
        EXPECT_EQ(out[0], y[0]);
        EXPECT_EQ(out[1], -y[0]);
        EXPECT_EQ(info.steps, c.stepsAfter) << "H " << c.H;
        EXPECT_DOUBLE_EQ(info.time, c.H);
        EXPECT_EQ(calls, c.calls) << "H " << c.H;
    }
    // The worked value for H = 0.1.
    int calls = 0;
    RungeKutta rk;
    RungeKutta::StepInfo info;
    std::vector<double> y{1.0};
    rk.solve(1, Decay{&calls}, y, 0.1, info);
    EXPECT_NEAR(y[0], 0.90483742295, 5e-12);
}

// y' = t^3 is integrated exactly by every classical step, so the end value shows whether the
// sub-steps, however they grow, cover the interval from its true start time.
TEST(RungeKutta, SubStepsCoverTheInterval) {
    for (int steps : {1, 2, 3, 5, 8, 13, 64}) {
        RungeKutta rk;
        RungeKutta::StepInfo info;
        info.time = 1.0;
        info.steps = steps;
        std::vector<double> y{0.0};
        auto cubic = [](double t, std::vector<double> const&, std::vector<double>& dydt) { dydt[0] = t * t * t; };
        for (int interval = 0; interval < 3; ++interval) rk.solve(1, cubic, y, 0.01, info);
        EXPECT_NEAR(y[0], (std::pow(1.03, 4) - 1) / 4, 1e-13) << "steps " << steps;
        EXPECT_NEAR(info.time, 1.03, 1e-15);
        EXPECT_GE(info.steps, 1);
        EXPECT_LE(info.steps, 2) << "grows while the steps agree";
    }
}

// The derivatives returned by solve are taken with the end state at the start time.
TEST(RungeKutta, SolveReturnsDerivativesAtTheStartTime) {
    RungeKutta rk;
    RungeKutta::StepInfo info;
    info.time = 2.0;
    std::vector<double> y{1.0, 0.5};
    auto f = [](double t, std::vector<double> const& s, std::vector<double>& dydt) {
        dydt[0] = -s[0] * (1 + t);
        dydt[1] = t;
    };
    const std::vector<double> out = rk.solve(2, f, y, 0.1, info);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], y[0]);
    EXPECT_EQ(out[1], y[1]);
    EXPECT_DOUBLE_EQ(out[2], -y[0] * 3.0);
    EXPECT_DOUBLE_EQ(out[3], 2.0);
    // The candidates differ by less than 0.001, so two half steps are accepted unrefined.
    EXPECT_NEAR(y[0], std::exp(-(2.1 + 2.1 * 2.1 / 2 - 2 - 2)), 5e-6);
    EXPECT_NEAR(y[1], 0.5 + (2.1 * 2.1 - 4) / 2, 1e-12);
}

// One classical step hands the same dydt to its four evaluations, holding the previous values.
TEST(RungeKutta, ClassicalStepReusesTheDerivativeVector) {
    RungeKutta rk;
    const std::vector<double>* seen = nullptr;
    double last = kNaN;
    int calls = 0;
    auto f = [&](double t, std::vector<double> const& y, std::vector<double>& dydt) {
        if (calls > 0) {
            EXPECT_EQ(seen, &dydt);
            EXPECT_EQ(dydt[0], last);
        }
        seen = &dydt;
        dydt[0] = last = t - y[0];
        ++calls;
    };
    const std::vector<double> out = rk.rungeKuttaStep(1, f, {0.0}, 0.0, 0.2, false);
    EXPECT_EQ(calls, 4);
    // y' = t - y from y(0) = 0 is z' = -z for z = y - t + 1, and the classical step commutes
    // with that shift.
    EXPECT_NEAR(out[0], Rk4Factor(0.2) - 0.8, 1e-15);
}

TEST(RungeKutta, PairwiseEulerStep) {
    struct Case {
        std::vector<double> y;
        std::vector<double> d;
        std::vector<double> expected; // h = 0.5
    };
    const Case cases[] = {
        // d at even positions is unused; velocity first, then position with the new velocity.
        {{1, 2}, {99, 4}, {1 + 0.5 * (2 + 0.5 * 4), 2 + 0.5 * 4}},
        // Odd n: the last entry keeps its value.
        {{1, 2, 7}, {0, -2, 5}, {1 + 0.5 * (2 - 1), 1, 7}},
        // n = 1: nothing moves.
        {{3}, {8}, {3}},
        {{0, 0, 1, -1}, {0, 1, 0, 2}, {0.25, 0.5, 1 + 0.5 * 0, 0}},
    };
    for (Case const& c : cases) {
        RungeKutta rk;
        int calls = 0;
        auto f = [&](double, std::vector<double> const&, std::vector<double>& dydt) {
            ++calls;
            dydt = c.d;
        };
        const int n = static_cast<int>(c.y.size());
        EXPECT_EQ(rk.rungeKuttaStep(n, f, c.y, 0.0, 0.5, true), c.expected) << "n " << n;
        EXPECT_EQ(calls, 1);
    }
}

TEST(RungeKutta, ComparisonOfCandidates) {
    struct Case {
        std::vector<double> a, b;
        int expected;
    };
    const Case cases[] = {
        {{1, 2}, {1, 2}, 1},
        {{1, 2}, {1 + 5e-8, 2 - 5e-8}, 1},
        {{1, 2}, {1, 2 + 1e-5}, 0},
        {{1, 2}, {1 + 1e-5, 2.01}, -1},
        // Not-a-number in b ends the comparison, whatever came before.
        {{1, 2}, {3, kNaN}, -2},
        {{1, 2}, {kNaN, 2}, -2},
        // Not-a-number in a counts as within both thresholds.
        {{kNaN, 2}, {1, 2}, 1},
        {{kNaN, 2}, {1, 2.5}, -1},
    };
    RungeKutta rk;
    for (Case const& c : cases) EXPECT_EQ(rk.rungeKuttaTest(2, c.a, c.b), c.expected) << c.b[0] << " " << c.b[1];
    EXPECT_EQ(rk.rungeKuttaTest(0, {}, {}), 1);

    // Wider thresholds move the verdicts.
    rk.setAccuracyThresholds(1e-3, 0.1);
    EXPECT_EQ(rk.rungeKuttaTest(1, {1}, {1.0005}), 1);
    EXPECT_EQ(rk.rungeKuttaTest(1, {1}, {1.05}), 0);
    EXPECT_EQ(rk.rungeKuttaTest(1, {1}, {1.5}), -1);
}

TEST(RungeKutta, AdvanceKeepsValuesWhereTheCandidateIsNaN) {
    RungeKutta rk;
    RungeKutta::State s;
    s.dimension = 3;
    s.values = {1, 2, 3};
    s.time = 0.5;
    s.remaining = 4;
    s.stepSize = 0.25;
    rk.rungeKuttaAdvance(s, {7, kNaN, 9});
    EXPECT_EQ(s.values, (std::vector<double>{7, 2, 9}));
    EXPECT_EQ(s.remaining, 3);
    EXPECT_EQ(s.time, 0.75);
}

// At maxSteps a step that yields not-a-number falls back to pairwise Euler steps; their
// not-a-number entries leave the previous values in place.
TEST(RungeKutta, NaNAtTheStepLimitFallsBackToEuler) {
    struct Case {
        double d0, d1;
        std::vector<double> expected;
    };
    // Four Euler steps of 0.25 from (0, 1) with acceleration 2: v += 0.5, x += 0.25 v.
    const Case cases[] = {
        {kNaN, 2.0, {0.25 * (1.5 + 2 + 2.5 + 3), 3, 5}},
        {kNaN, kNaN, {0, 1, 5}},
    };
    for (Case const& c : cases) {
        RungeKutta rk;
        RungeKutta::StepInfo info;
        info.steps = 4;
        info.maxSteps = 4;
        std::vector<double> y{0, 1, 5};
        auto f = [&](double, std::vector<double> const&, std::vector<double>& dydt) {
            dydt[0] = c.d0;
            dydt[1] = c.d1;
            dydt[2] = 0;
        };
        rk.solve(3, f, y, 1.0, info);
        EXPECT_EQ(y, c.expected) << c.d1;
        EXPECT_EQ(info.steps, 4);
        EXPECT_EQ(info.time, 1.0);
    }
}

// maxSteps near the int range: steps stop doubling at 2^30, so nothing overflows, and the
// interval still ends.
TEST(RungeKutta, StepCountNeverOverflows) {
    RungeKutta rk;
    RungeKutta::StepInfo info;
    info.steps = RungeKutta::kStepLimit;
    info.maxSteps = std::numeric_limits<int>::max();
    int calls = 0;
    double timeOfSecondAttempt = kNaN;
    // Not-a-number during the first attempt only; zero afterwards.
    auto f = [&](double t, std::vector<double> const&, std::vector<double>& dydt) {
        ++calls;
        if (calls == 14) timeOfSecondAttempt = t;
        dydt[0] = calls <= 12 ? kNaN : 0.0;
    };
    std::vector<double> y{4.0};
    rk.solve(1, f, y, 1.0, info);
    EXPECT_EQ(y[0], 4.0);
    // The first attempt fell back to Euler at the limit instead of doubling.
    EXPECT_EQ(timeOfSecondAttempt, std::ldexp(1.0, -30));
    EXPECT_GE(info.steps, 1);
    EXPECT_LE(info.steps, RungeKutta::kStepLimit);
    EXPECT_EQ(info.time, 1.0);
}

// A non-finite interval leaves the state, the time and the sub-step count as they were.
TEST(RungeKutta, NonFiniteIntervalLeavesTheStateAlone) {
    for (double H : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), kNaN}) {
        RungeKutta rk;
        RungeKutta::StepInfo info;
        info.time = 3.0;
        info.steps = 2;
        int calls = 0;
        std::vector<double> y{1.5, -0.5};
        auto f = [&](double t, std::vector<double> const& s, std::vector<double>& dydt) {
            ++calls;
            dydt[0] = s[1];
            dydt[1] = -s[0] * t;
        };
        const std::vector<double> out = rk.solve(2, f, y, H, info);
        EXPECT_EQ(y, (std::vector<double>{1.5, -0.5})) << H;
        EXPECT_EQ(out, (std::vector<double>{1.5, -0.5, -0.5, -4.5})) << H;
        EXPECT_EQ(info.time, 3.0);
        EXPECT_EQ(info.steps, 2);
        EXPECT_EQ(calls, 1);
    }
}

// A solver told that f depends on the state alone reaches the same states and sub-step counts
// as one that is not, interval after interval; it only evaluates less. Where the derivative is
// not a number at the state and nothing can move, an interval costs one evaluation whatever
// the step limit, plus the one solve returns: the cost of a stuck simulation frame.
TEST(RungeKutta, AStateOnlyDerivativeGivesTheSameMotionWithFewerEvaluations) {
    struct Case {
        const char* name;
        std::function<void(std::vector<double> const&, std::vector<double>&)> f;
        int stuckCalls; // evaluations of each interval of the autonomous solver, or -1 to skip
    };
    const Case cases[] = {
        {"oscillator",
         [](std::vector<double> const& y, std::vector<double>& d) {
             d[0] = y[1];
             d[1] = -4 * y[0];
         },
         -1},
        {"stiff",
         [](std::vector<double> const& y, std::vector<double>& d) {
             d[0] = y[1];
             d[1] = -4e6 * y[0];
         },
         -1},
        {"stuck",
         [](std::vector<double> const& y, std::vector<double>& d) {
             d[0] = y[1];
             d[1] = kNaN;
         },
         2},
        {"one pair stuck",
         [](std::vector<double> const& y, std::vector<double>& d) {
             d[0] = y[1];
             d[1] = kNaN;
             d[2] = y[3];
             d[3] = -y[2];
         },
         -1},
        {"stuck beyond x = 0.3",
         [](std::vector<double> const& y, std::vector<double>& d) {
             d[0] = y[1];
             d[1] = y[0] > 0.3 ? kNaN : 1.0;
         },
         -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = c.name == std::string("one pair stuck") ? 4 : 2;
        RungeKutta plain, autonomous;
        autonomous.setAutonomous(true);
        RungeKutta::StepInfo plainInfo, autonomousInfo;
        std::vector<double> plainY(static_cast<std::size_t>(n), 0.25), autonomousY = plainY;
        int plainCalls = 0, autonomousCalls = 0;
        auto counted = [&c](int& calls) {
            return [&c, &calls](double, std::vector<double> const& y, std::vector<double>& d) {
                ++calls;
                c.f(y, d);
            };
        };
        for (int interval = 0; interval < 6; ++interval) {
            const int before = autonomousCalls;
            const std::vector<double> a = plain.solve(n, counted(plainCalls), plainY, 0.1, plainInfo);
            const std::vector<double> b =
                autonomous.solve(n, counted(autonomousCalls), autonomousY, 0.1, autonomousInfo);
            ASSERT_EQ(plainY, autonomousY) << "interval " << interval;
            EXPECT_EQ(a.size(), b.size());
            EXPECT_EQ(plainInfo.steps, autonomousInfo.steps);
            EXPECT_EQ(plainInfo.time, autonomousInfo.time);
            if (c.stuckCalls >= 0) {
                EXPECT_EQ(autonomousCalls - before, c.stuckCalls) << "interval " << interval;
            }
        }
        EXPECT_LT(autonomousCalls, plainCalls);
    }
}

} // namespace
