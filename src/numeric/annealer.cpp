/*
 * Runs simulated annealing on the problem behind annealStep: do_anneal resets the state, then
 * alternates a stage at one temperature with a cooling step. do_anneal_step commits or rejects one
 * proposal, and the stage leaves its tallies in accepted, attempts and unchanged for reduce_T and
 * the main loop to read. An accepted of 0 doubles as the stop signal, so a stage cut short by the
 * checker or by a quit sets it.
 */
#include "numeric/annealer.h"

#include <algorithm>
#include <cmath>

#include "numeric/LayoutWork.h"

double anneal_step::attempt_rearrangement(double) { return attempt_rearrangement(); }
bool anneal_step::should_quit(double) { return false; }
void anneal_step::commit_rearrangement() {}
void anneal_step::reject_rearrangement() {}

bool numeric_progress_checker::should_continue() { return true; }
bool numeric_progress_checker::out_of_time() { return false; }

annealer::annealer(anneal_step* step) : annealStep(step) { initialize(); }

void annealer::initialize() {
    T = annealStep->start_T();
    cost = annealStep->current_cost();
    annealStep->get_limits(maxAttempts, maxAccepted);
    accepted = 0;
    attempts = 0;
    unchanged = 0;
}

bool annealer::should_accept(double delta) {
    if (delta < 0) return true;
    // exp(-50) is about 2e-22, so past this bound a draw of exactly 0 alone could still accept.
    if (delta > 50 * T) return false;
    return std::exp(-delta / T) > generator.random_double();
}

int annealer::do_anneal_step(int& unchangedFlag) {
    CountLayoutWork(1);
    const double v = annealStep->attempt_rearrangement(T);
    if (annealStep->should_quit(v)) {
        annealStep->commit_rearrangement();
        unchangedFlag = 0;
        cost = v;
        return -1;
    }
    const double delta = v - cost;
    if (should_accept(delta)) {
        annealStep->commit_rearrangement();
        unchangedFlag = std::fabs(delta) < kUnchangedCost ? 1 : 0;
        cost = v;
        return 1;
    }
    annealStep->reject_rearrangement();
    return 0;
}

void annealer::anneal_fixed_T() {
    accepted = 0;
    attempts = 0;
    unchanged = 0;
    if (maxAttempts <= 0) return;
    for (int i = 0;; ++i) {
        if (checker && checker->out_of_time()) {
            accepted = 0;
            return;
        }
        int flag = 0;
        const int result = do_anneal_step(flag);
        if (result == -1) {
            accepted = 0;
            return;
        }
        if (result == 1) {
            ++accepted;
            if (flag) ++unchanged;
        }
        ++attempts;
        if (accepted >= maxAccepted || i + 1 >= maxAttempts) return;
    }
}

void annealer::reduce_T() {
    double factor = 0.9;
    if (attempts != 0) {
        const double rate = static_cast<double>(accepted) / attempts;
        // With 30 of 100 proposals accepted the rate is 0.3 and T is multiplied by 0.95.
        factor = rate > 0.6 ? 0.98 : rate > 0.2 ? 0.95 : 0.9;
    }
    // The floor keeps T positive, because should_accept divides by it.
    T = std::max(T * factor, kMinimumT);
}

void annealer::do_anneal() {
    initialize();
    while (true) {
        anneal_fixed_T();
        if (annealStep->should_quit(cost)) return;
        // Cooling reads accepted, so it has to run before the test below may clear it.
        reduce_T();
        // A stage whose accepted proposals all left the cost as it was brings no change.
        if (accepted > 0 && accepted == unchanged) accepted = 0;
        const bool go_on = checker ? checker->should_continue() : true;
        if (!(accepted > 0 && go_on)) return;
    }
}
