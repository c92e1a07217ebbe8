#pragma once

// Simulated annealing over a problem described by an anneal_step: Metropolis acceptance,
// stages at a fixed temperature, cooling by the acceptance rate.

#include "numeric/random_number_generator.h"

// The problem: proposes random rearrangements and reports their costs.
class anneal_step {
public:
    virtual ~anneal_step() = default;

    virtual double attempt_rearrangement() = 0;
    virtual double attempt_rearrangement(double T);
    virtual bool should_quit(double cost);
    virtual void commit_rearrangement();
    virtual void reject_rearrangement();
    virtual double current_cost() = 0;
    virtual double start_T() = 0;
    virtual void get_limits(int& maxAttempts, int& maxAccepted) = 0;
};

class numeric_progress_checker {
public:
    virtual ~numeric_progress_checker() = default;
    virtual bool should_continue();
    // Asked before every proposal: true ends the annealing where it stands, whatever the stage.
    virtual bool out_of_time();
};

class annealer {
public:
    // Does not own step.
    explicit annealer(anneal_step* step);

    void initialize();
    // Metropolis: decreases always, rises above 50 T never (without a draw), otherwise
    // exp(-delta / T) against one draw of generator.
    bool should_accept(double delta);
    // One proposal: 1 accepted, 0 rejected, -1 quit. Sets unchangedFlag on an accepted
    // proposal whose cost moved by less than kUnchangedCost.
    int do_anneal_step(int& unchangedFlag);
    void anneal_fixed_T();
    void reduce_T();
    void do_anneal();

    static constexpr double kUnchangedCost = 1e-12;
    static constexpr double kMinimumT = 1e-12;

    double T = 0;
    double cost = 0;
    int accepted = 0;
    int attempts = 0;
    int maxAttempts = 0;
    int maxAccepted = 0;
    int unchanged = 0;
    anneal_step* annealStep;
    numeric_progress_checker* checker = nullptr;
    // Starts from its fixed initial state whatever the run's seed.
    random_number_generator generator;
};
