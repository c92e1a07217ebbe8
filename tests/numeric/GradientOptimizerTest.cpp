#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "numeric/SteepestDescentOptimizer.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using CostFunction = std::function<double(const double*)>;
using FeasibleFunction = std::function<bool(const double*)>;

// A conjugate-gradient optimiser over a given cost that records what it is asked.
class FakeCG : public ConjugateGradientOptimizer {
public:
    FakeCG(int n, CostFunction cost, FeasibleFunction feasible = nullptr, int maxIterations = 100,
           double relTolerance = 0.002)
        : ConjugateGradientOptimizer(n, 1.0, 1e-4, relTolerance, maxIterations),
          m_cost(std::move(cost)),
          m_feasible(std::move(feasible)) {}

    double Cost(const double* x) override {
        ++costCalls;
        return m_cost(x);
    }
    double CostAndFeasibility(const double* x, bool& feasible) override {
        trials.emplace_back(x, x + n);
        if (m_feasible && !m_feasible(x)) feasible = false;
        return m_cost(x);
    }
    void CommitToModel(std::vector<double> const& x) override { commits.push_back(x); }

    int costCalls = 0;
    std::vector<std::vector<double>> trials;
    std::vector<std::vector<double>> commits;

private:
    CostFunction m_cost;
    FeasibleFunction m_feasible;
};

double Bowl(const double* x) { return (x[0] - 1) * (x[0] - 1) + 4 * (x[1] + 2) * (x[1] + 2); }

TEST(ConjugateGradient, ClipsOutlyingComponentsToTenMedians) {
    struct Case {
        std::vector<double> g, expected;
    };
    const Case cases[] = {
        {{1, 2, 3, 100}, {1, 2, 3, 30}},
        {{-100, 1, 2, 3}, {-30, 1, 2, 3}},
        // The upper median of an even count: 100 itself.
        {{-100, 1}, {-100, 1}},
        // Zeros do not count.
        {{0, 0, 5}, {0, 0, 5}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 1, 0, -50, 2}, {0, 1, 0, -20, 2}},
    };
    for (Case const& c : cases) {
        const int n = static_cast<int>(c.g.size());
        FakeCG opt(n, Bowl);
        std::vector<double> g = c.g;
        opt.ClipGradient(g.data());
        EXPECT_EQ(g, c.expected);
    }
}

TEST(ConjugateGradient, GradientSanityAndBeta) {
    FakeCG opt(2, Bowl);
    struct Sanity {
        double a, b;
        bool ok;
    };
    for (Sanity s : {Sanity{1, -10000, true}, Sanity{20000, 0, false}, Sanity{0, -10000.5, false},
                     Sanity{kNaN, 0, false}, Sanity{0, std::numeric_limits<double>::infinity(), false}}) {
        const double g[] = {s.a, s.b};
        EXPECT_EQ(opt.GradientSanityCheck(g), s.ok) << s.a << " " << s.b;
    }

    struct Beta {
        std::vector<double> g, gPrev;
        bool havePrevious;
        double expected;
    };
    const Beta betas[] = {
        {{1, 2}, {1, 1}, false, 0},       // before the first accepted iteration
        {{1, 2}, {1, 1}, true, 1.0},      // (0 + 2) / 2
        {{1, 0}, {2, 0}, true, 0},        // negative: (1 * -1) / 4
        {{1, 2}, {0, 0}, true, 0},        // no previous gradient to divide by
        {{3, 4}, {1, 2}, true, 14.0 / 5}, // (3 * 2 + 4 * 2) / 5
    };
    for (Beta const& b : betas) {
        opt.g = b.g;
        opt.gPrev = b.gPrev;
        opt.havePrevious = b.havePrevious;
        EXPECT_DOUBLE_EQ(opt.ComputeBetaPR(), b.expected);
    }

    // d = g + beta d, reset to g on a restart or when it does not descend.
    struct Direction {
        std::vector<double> d;
        double beta;
        bool restart;
        std::vector<double> expected;
    };
    const Direction directions[] = {
        {{1, 1}, 0.5, false, {1.5, 2.5}},
        {{1, 1}, 0.5, true, {1, 2}},
        {{-10, -10}, 1.0, false, {1, 2}},
    };
    for (Direction const& d : directions) {
        opt.g = {1, 2};
        opt.d = d.d;
        opt.UpdateDirection(d.beta, d.restart);
        EXPECT_EQ(opt.d, d.expected);
    }
}

TEST(ConjugateGradient, ForwardDifferenceGradient) {
    FakeCG opt(2, Bowl);
    const double x[] = {3, 0};
    double g[2];
    opt.ComputeGradient(x, Bowl(x), g);
    EXPECT_EQ(opt.costCalls, 2);
    // -(f(x + e e_i) - f(x)) / e = -(f'_i + e f''_i / 2) for a quadratic.
    EXPECT_NEAR(g[0], -(4 + 1e-4), 1e-9);
    EXPECT_NEAR(g[1], -(16 + 4e-4), 1e-9);
}

// Line search: trial steps 1, 1/2, ..., 2^-19 and then failure; after a success the next
// search starts at twice the accepted step.
TEST(ConjugateGradient, BacktrackingLineSearch) {
    FakeCG refusing(
        1, [](const double* x) { return x[0] * x[0]; }, [](const double*) { return false; });
    const double x[] = {1};
    const double d[] = {-2};
    double t = -1, c = -1;
    EXPECT_FALSE(refusing.BacktrackingLineSearch(x, d, 1.0, t, c));
    ASSERT_EQ(refusing.trials.size(), 20u);
    for (std::size_t k = 0; k < 20; ++k) EXPECT_EQ(refusing.trials[k][0], 1 - 2 * std::ldexp(1.0, -int(k))) << k;
    EXPECT_EQ(refusing.step, 1.0);
    EXPECT_EQ(t, -1);

    // Along d = -2 from 1 the cost (1 - 2t)^2 must fall to 1 - 4e-4 t: t = 1 fails (cost 1),
    // t = 1/2 succeeds.
    FakeCG cg(1, [](const double* x) { return x[0] * x[0]; });
    EXPECT_TRUE(cg.BacktrackingLineSearch(x, d, 1.0, t, c));
    EXPECT_EQ(t, 0.5);
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(cg.step, 1.0);
    cg.trials.clear();
    const double x2[] = {0.25};
    EXPECT_TRUE(cg.BacktrackingLineSearch(x2, d, 0.0625, t, c));
    EXPECT_EQ(cg.trials.front()[0], 0.25 - 2 * 1.0);

    // A search that starts below 2^-19 of the initial step fails without a trial.
    cg.trials.clear();
    cg.step = std::ldexp(1.0, -20);
    EXPECT_FALSE(cg.BacktrackingLineSearch(x, d, 1.0, t, c));
    EXPECT_TRUE(cg.trials.empty());
}

// A non-positive or non-finite initial step cannot halve below its floor: the search fails
// instead of looping.
TEST(ConjugateGradient, DegenerateStepsEndTheSearch) {
    for (double initial : {0.0, -1.0, kNaN, std::numeric_limits<double>::infinity()}) {
        FakeCG cg(1, [](const double* x) { return x[0] * x[0]; });
        cg.initialStep = initial;
        cg.step = initial;
        const double x[] = {1};
        const double d[] = {-2};
        double t = 0, c = 0;
        EXPECT_FALSE(cg.BacktrackingLineSearch(x, d, 1.0, t, c)) << initial;
    }
}

TEST(ConjugateGradient, StopsWithoutIterating) {
    struct Case {
        int maxIterations;
        bool feasible;
        bool result;
    };
    for (Case c : {Case{0, true, true}, Case{0, false, false}, Case{-3, true, true}}) {
        FakeCG cg(
            2, Bowl, [&](const double*) { return c.feasible; }, c.maxIterations);
        double x[] = {4, 5};
        EXPECT_EQ(cg.Optimize(x), c.result);
        ASSERT_EQ(cg.trials.size(), 1u);
        EXPECT_EQ(cg.trials[0], (std::vector<double>{4, 5}));
        if (c.feasible) EXPECT_EQ(cg.commits, (std::vector<std::vector<double>>{{4, 5}}));
        else EXPECT_TRUE(cg.commits.empty());
        EXPECT_EQ(x[0], 4);
        EXPECT_EQ(x[1], 5);
    }
    // A constant cost has a zero gradient: the start point is checked and committed.
    FakeCG flat(2, [](const double*) { return 7.0; });
    double x[] = {1, 2};
    EXPECT_TRUE(flat.Optimize(x));
    EXPECT_EQ(flat.commits, (std::vector<std::vector<double>>{{1, 2}}));
    EXPECT_EQ(flat.trials.size(), 1u);
}

// A gradient that is not finite or too steep ends the search before anything is committed.
TEST(ConjugateGradient, InsaneGradientCommitsNothing) {
    const CostFunction costs[] = {
        [](const double* x) { return 20000 * x[0]; },
        [](const double* x) { return x[0] == 0 ? 0.0 : kNaN; },
        [](const double* x) { return x[1] > 0 ? std::numeric_limits<double>::infinity() : 0.0; },
    };
    for (CostFunction const& cost : costs) {
        FakeCG cg(2, cost);
        double x[] = {0, 0};
        EXPECT_FALSE(cg.Optimize(x));
        EXPECT_TRUE(cg.commits.empty());
        EXPECT_TRUE(cg.trials.empty());
    }
}

TEST(ConjugateGradient, InfeasibleEndIsAFailure) {
    // Every trial off the start is infeasible, and so is the start: false after the search.
    FakeCG cg(2, Bowl, [](const double*) { return false; });
    double x[] = {0, 0};
    EXPECT_FALSE(cg.Optimize(x));
    EXPECT_TRUE(cg.commits.empty());
    // 20 trials along g; d equals g at k = 0, so no second search; then the final check.
    EXPECT_EQ(cg.trials.size(), 21u);
}

// The direction is g itself at k = 0 and k = 10, and conjugate in between.
TEST(ConjugateGradient, RestartsEveryTenthIteration) {
    auto rosenbrock = [](const double* x) {
        return (1 - x[0]) * (1 - x[0]) + 100 * (x[1] - x[0] * x[0]) * (x[1] - x[0] * x[0]);
    };
    std::vector<bool> alongG;
    for (int iterations = 1; iterations <= 12; ++iterations) {
        FakeCG cg(2, rosenbrock, nullptr, iterations, 0.0);
        cg.gradTolerance = 0;
        double x[] = {-1.2, 1};
        cg.Optimize(x);
        ASSERT_EQ(cg.commits.size(), static_cast<std::size_t>(iterations) + 1) << "every iteration accepted";
        alongG.push_back(cg.d == cg.g);
    }
    EXPECT_TRUE(alongG[0]);
    EXPECT_TRUE(alongG[10]);
    EXPECT_FALSE(alongG[9]);
    EXPECT_FALSE(alongG[11]);
}

TEST(ConjugateGradient, MinimisesABowlAndCommitsEveryStep) {
    FakeCG cg(2, Bowl, nullptr, 200, 1e-12);
    double x[] = {-3, 4};
    EXPECT_TRUE(cg.Optimize(x));
    // The forward-difference gradient vanishes half an increment before the true minimum.
    EXPECT_NEAR(x[0], 1 - 5e-5, 1e-5);
    EXPECT_NEAR(x[1], -2 - 5e-5, 1e-5);
    ASSERT_FALSE(cg.commits.empty());
    EXPECT_NEAR(cg.commits.back()[0], x[0], 1e-4);
    // Costs of the committed points never rise.
    for (std::size_t k = 1; k < cg.commits.size(); ++k)
        EXPECT_LE(Bowl(cg.commits[k].data()), Bowl(cg.commits[k - 1].data()) + 1e-15) << k;
}

// The relative-change stop: the cost changes by less than relTolerance between two accepted
// steps, and x stays at the point before the last step (which is still committed).
TEST(ConjugateGradient, StopsOnSmallRelativeChange) {
    FakeCG cg(2, Bowl, nullptr, 200, 0.5);
    double x[] = {-3, 4};
    EXPECT_TRUE(cg.Optimize(x));
    ASSERT_GE(cg.commits.size(), 2u);
    const double last = Bowl(cg.commits.back().data());
    EXPECT_LT(std::fabs(cg.previousCost - last) / (std::fabs(cg.previousCost) + 1e-12), 0.5);
    EXPECT_EQ(Bowl(x), cg.previousCost);
}

// A steepest-descent optimiser over a given cost.
class FakeSD : public SteepestDescentOptimizer {
public:
    FakeSD(int n, CostFunction cost, FeasibleFunction feasible = nullptr, int maxIterations = 100,
           double relTolerance = 1e-12)
        : SteepestDescentOptimizer(n, 1.0, 1e-6, relTolerance, maxIterations),
          m_cost(std::move(cost)),
          m_feasible(std::move(feasible)) {}

    double Cost(const double* x) override {
        ++costCalls;
        return m_cost(x);
    }
    double CostAndFeasibility(const double* x, bool& feasible) override {
        checks.emplace_back(x, x + n);
        if (m_feasible && !m_feasible(x)) feasible = false;
        return m_cost(x);
    }

    int costCalls = 0;
    std::vector<std::vector<double>> checks;

private:
    CostFunction m_cost;
    FeasibleFunction m_feasible;
};

TEST(SteepestDescent, MinimisesABowl) {
    FakeSD sd(2, Bowl, nullptr, 500);
    double x[] = {-3, 4};
    EXPECT_TRUE(sd.Optimize(x));
    EXPECT_NEAR(x[0], 1, 1e-3);
    EXPECT_NEAR(x[1], -2, 1e-3);
}

TEST(SteepestDescent, LineSearchAndFeasibility) {
    // A cost that rises in every direction but has a nonzero difference gradient: 20 trial
    // steps, then the start is checked and the result is true.
    FakeSD rising(1, [](const double* x) { return x[0] == 0 ? 0.0 : 1.0 + std::fabs(x[0]); });
    double x[] = {0};
    EXPECT_TRUE(rising.Optimize(x));
    EXPECT_EQ(rising.costCalls, 2 + SteepestDescentOptimizer::kLineSearchTrials);
    EXPECT_EQ(rising.checks, (std::vector<std::vector<double>>{{0}}));
    EXPECT_EQ(x[0], 0);

    // An accepted step into an infeasible point: false, x unchanged.
    // From (-3, 4) along (8, -48) the steps 1 and 1/2 do not decrease the cost; 1/4 does.
    FakeSD fenced(2, Bowl, [](const double* p) { return p[0] < -1.5; });
    double y[] = {-3, 4};
    EXPECT_FALSE(fenced.Optimize(y));
    ASSERT_EQ(fenced.checks.size(), 1u);
    EXPECT_NEAR(fenced.checks[0][0], -1, 1e-3);
    EXPECT_EQ(y[0], -3);

    // No iterations: true, nothing evaluated.
    FakeSD idle(2, Bowl, nullptr, 0);
    double z[] = {1, 1};
    EXPECT_TRUE(idle.Optimize(z));
    EXPECT_EQ(idle.costCalls, 0);
}

} // namespace
