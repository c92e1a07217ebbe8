#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "numeric/annealer.h"

namespace {

// Proposes the costs of a script in turn (repeating the last) and records the verdicts.
class ScriptedStep : public anneal_step, public numeric_progress_checker {
public:
    double attempt_rearrangement() override {
        const double v = script.empty() ? 0.0 : script[std::min(next, script.size() - 1)];
        ++next;
        return v;
    }
    bool should_quit(double cost) override { return cost <= quitBelow; }
    void commit_rearrangement() override { log.push_back('c'); }
    void reject_rearrangement() override { log.push_back('r'); }
    double current_cost() override { return startCost; }
    double start_T() override { return startT; }
    void get_limits(int& maxAttempts, int& maxAccepted) override {
        maxAttempts = attemptsPerStage;
        maxAccepted = acceptedPerStage;
    }
    bool should_continue() override { return ++checks < stopAfterChecks; }

    std::vector<double> script;
    std::size_t next = 0;
    double quitBelow = -1e300;
    double startCost = 10;
    double startT = 1;
    int attemptsPerStage = 10;
    int acceptedPerStage = 10;
    int checks = 0;
    int stopAfterChecks = 1 << 30;
    std::string log;
};

TEST(Annealer, MetropolisTest) {
    ScriptedStep step;
    annealer a(&step);
    EXPECT_EQ(a.generator.state, 30000);
    a.T = 2;
    // Decreases and rises above 50 T are decided without a draw.
    EXPECT_TRUE(a.should_accept(-5));
    EXPECT_FALSE(a.should_accept(100.5));
    EXPECT_EQ(a.generator.state, 30000);
    // A tie is accepted, with one draw.
    EXPECT_TRUE(a.should_accept(0));
    EXPECT_NE(a.generator.state, 30000);
    // Otherwise exp(-delta / T) is compared with the next draw.
    for (double delta : {0.1, 1.0, 3.0, 10.0, 100.0}) {
        random_number_generator copy = a.generator;
        const bool expected = std::exp(-delta / 2) > copy.random_double();
        EXPECT_EQ(a.should_accept(delta), expected) << delta;
        EXPECT_EQ(a.generator.state, copy.state);
    }
}

TEST(Annealer, CoolingByAcceptanceRate) {
    struct Case {
        int attempts, accepted;
        double factor;
    };
    const Case cases[] = {{10, 7, 0.98}, {10, 6, 0.95}, {10, 3, 0.95}, {10, 2, 0.9}, {10, 0, 0.9}, {0, 0, 0.9}};
    ScriptedStep step;
    annealer a(&step);
    for (Case const& c : cases) {
        a.T = 0.5;
        a.attempts = c.attempts;
        a.accepted = c.accepted;
        a.reduce_T();
        EXPECT_DOUBLE_EQ(a.T, 0.5 * c.factor) << c.accepted << "/" << c.attempts;
    }
    // The floor.
    a.T = 1.05e-12;
    a.attempts = 10;
    a.accepted = 0;
    a.reduce_T();
    EXPECT_EQ(a.T, 1e-12);
    a.reduce_T();
    EXPECT_EQ(a.T, 1e-12);
}

TEST(Annealer, OneProposal) {
    struct Case {
        double proposal;
        double quitBelow;
        int result;
        int flag; // the flag as do_anneal_step leaves it, starting from 7
        double cost;
        const char* log;
    };
    const Case cases[] = {
        {4.0, -1e300, 1, 0, 4.0, "c"},                   // decrease
        {10.0 + 1e-13, -1e300, 1, 1, 10.0 + 1e-13, "c"}, // a near-tie counts as unchanged
        {200.0, -1e300, 0, 7, 10.0, "r"},                // rise above 50 T
        {12.0, 15.0, -1, 0, 12.0, "c"},                  // should_quit wins even over a rise
    };
    for (Case const& c : cases) {
        ScriptedStep step;
        step.script = {c.proposal};
        step.quitBelow = c.quitBelow;
        annealer a(&step);
        int flag = 7;
        EXPECT_EQ(a.do_anneal_step(flag), c.result) << c.proposal;
        EXPECT_EQ(flag, c.flag) << c.proposal;
        EXPECT_EQ(a.cost, c.cost);
        EXPECT_EQ(step.log, c.log);
    }
}

TEST(Annealer, StageLimits) {
    // Stops on the acceptance limit.
    ScriptedStep step;
    step.script = {9, 8, 7, 6, 5, 4};
    step.acceptedPerStage = 3;
    annealer a(&step);
    a.anneal_fixed_T();
    EXPECT_EQ(a.accepted, 3);
    EXPECT_EQ(a.attempts, 3);
    EXPECT_EQ(a.cost, 7);

    // Stops on the attempt limit; rejections count as attempts.
    ScriptedStep rising;
    rising.script = {9, 1000, 1000, 1000};
    rising.attemptsPerStage = 4;
    annealer b(&rising);
    b.anneal_fixed_T();
    EXPECT_EQ(b.accepted, 1);
    EXPECT_EQ(b.attempts, 4);
    EXPECT_EQ(rising.log, "crrr");

    // A quit ends the stage with accepted = 0.
    ScriptedStep quitting;
    quitting.script = {9, 8, -1};
    quitting.quitBelow = 0;
    annealer q(&quitting);
    q.anneal_fixed_T();
    EXPECT_EQ(q.accepted, 0);
    EXPECT_EQ(q.attempts, 2);
    EXPECT_EQ(q.cost, -1);
}

TEST(Annealer, RunEndings) {
    // should_quit on the first proposal: committed, and the run stops after that stage.
    {
        ScriptedStep step;
        step.script = {-1};
        step.quitBelow = 0;
        annealer a(&step);
        a.do_anneal();
        EXPECT_EQ(step.next, 1u);
        EXPECT_EQ(step.log, "c");
        EXPECT_EQ(a.cost, -1);
        EXPECT_EQ(a.T, 1.0) << "no cooling after a quit";
    }
    // maxAttempts 0: empty stages; the run stops after the first cooling.
    {
        ScriptedStep step;
        step.attemptsPerStage = 0;
        annealer a(&step);
        a.do_anneal();
        EXPECT_EQ(step.next, 0u);
        EXPECT_DOUBLE_EQ(a.T, 0.9);
    }
    // Every accepted proposal leaves the cost unchanged: one stage, one cooling.
    {
        ScriptedStep step;
        step.script = {10};
        annealer a(&step);
        a.do_anneal();
        EXPECT_EQ(step.next, 10u);
        EXPECT_EQ(a.unchanged, 10);
        EXPECT_EQ(a.accepted, 0);
        EXPECT_DOUBLE_EQ(a.T, 0.98);
    }
    // A checker that answers false stops the run after its first stage.
    {
        ScriptedStep step;
        step.script = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4};
        step.attemptsPerStage = 2;
        step.stopAfterChecks = 1;
        annealer a(&step);
        a.checker = &step;
        a.do_anneal();
        EXPECT_EQ(step.checks, 1);
        EXPECT_EQ(step.next, 2u);
    }
}

// Locations on a ring of 100 sites; the cost is the distance to site 37. Moves are drawn from
// the annealer's own generator, as the fitting's steps do.
class RingStep : public anneal_step {
public:
    double attempt_rearrangement() override {
        m_trial = (m_site + gen->random(1, 99)) % 100;
        return Cost(m_trial);
    }
    void commit_rearrangement() override { m_site = m_trial; }
    bool should_quit(double cost) override { return cost <= 0; }
    double current_cost() override { return Cost(m_site); }
    double start_T() override { return 5; }
    void get_limits(int& maxAttempts, int& maxAccepted) override {
        maxAttempts = 40;
        maxAccepted = 8;
    }
    static double Cost(int site) { return std::abs(site - 37); }

    random_number_generator* gen = nullptr;
    int m_site = 90;
    int m_trial = 90;
};

TEST(Annealer, SamePathWhateverTheSeed) {
    auto run = [](unsigned seed) {
        seedRand(seed);
        RingStep step;
        annealer a(&step);
        step.gen = &a.generator;
        std::vector<double> path;
        a.initialize();
        while (true) {
            a.anneal_fixed_T();
            path.push_back(a.cost);
            path.push_back(a.T);
            if (step.should_quit(a.cost) || path.size() > 2000) break;
            a.reduce_T();
        }
        return path;
    };
    const std::vector<double> first = run(1);
    const std::vector<double> second = run(987654);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(double)), 0);
    EXPECT_EQ(first[first.size() - 2], 0.0) << "reaches the goal";
    // The temperature only falls.
    for (std::size_t k = 3; k < first.size(); k += 2) EXPECT_LE(first[k], first[k - 2]);
}

} // namespace
