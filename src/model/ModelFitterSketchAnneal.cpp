// Simulated annealing of a fitter's parameter vector, ahead of a local
// search where the cost has many local minima.

#include <cmath>

#include "model/ModelFitter.h"

namespace {

// Writes into a fresh matrix, so other handles to p, such as m_current or m_best, keep their
// values.
SCMatrix WithEntry(SCMatrix const& p, int i, double value) {
    auto* copy = new DenseSCMatrix(p);
    copy->SetElement(i, 0, SCReal(value));
    return SCMatrix(copy);
}

// Shared by both steps: record the proposal, keep the best, count it.
double Propose(ModelFitterAnnealStep& step, SCMatrix const& trial) {
    step.m_trial = trial;
    SCReal const c = step.m_fitter->Cost(trial, false);
    // Strict comparison: a trial that only ties the best counts as stagnation. The best is stored
    // here whether or not the annealer later accepts the trial.
    if (c < step.m_best_cost) {
        step.m_best_cost = c;
        step.m_best = trial;
        step.m_improved = 1;
        step.m_stagnation = 0;
    } else {
        ++step.m_stagnation;
    }
    ++step.m_attempts;
    return c.AsDouble();
}

} // namespace

SCMatrix ModelFitter::InitializeSimulatedAnnealing(SCMatrix const& p, SCReal& T) {
    static constexpr double kProbes[] = {0.2, 5, 0.5, 2, -1, -2, -5, -0.5, -0.2};
    double const c0 = Cost(p, true).AsDouble();
    double best = c0;
    SCMatrix result = p;
    double sum = 0;
    int const n = p->NRows();
    int i = 0, value = 0;
    for (int k = 0; k < 9 && n > 0; ++k) {
        // Each probe changes one entry of the original p, never of the running result. All
        // parameters get one value before the next is used: with n = 4, k = 0 to 3 try 0.2, k = 4
        // to 7 try 5, and k = 8 tries 0.5 on parameter 0.
        SCMatrix const probe = WithEntry(p, i, kProbes[value]);
        double const c = Cost(probe, true).AsDouble();
        // Cost was called with the check off, so feasibility must be tested before a probe can
        // become the start. Infeasible probes still feed the temperature sum.
        if (c < best && Feasible(probe)) {
            best = c;
            result = probe;
        }
        sum += std::fabs(c0 - c);
        if (++i == n) {
            i = 0;
            ++value;
        }
    }
    // Under the usual exp(-d/T) rule, a rise equal to the mean change is accepted one time in ten:
    // a mean of 2.303 gives T = 1. With no parameters the sum stays 0, and so does T.
    T = SCReal(sum / 9 / std::log(10.0));
    return result;
}

SCMatrix ModelFitter::DoSimulatedAnnealing(SCMatrix const& p) {
    SCReal T(0.0);
    SCMatrix const start = InitializeSimulatedAnnealing(p, T);
    ModelFitterAnnealStep step(this, start, T);
    annealer run(&step);
    run.checker = &step;
    // The generator lives inside run, so it can be attached only once run exists, and must be
    // before do_anneal draws from it.
    step.m_generator = &run.generator;
    run.do_anneal();
    return step.m_best;
}

ModelFitterAnnealStep::ModelFitterAnnealStep(ModelFitter* fitter, SCMatrix const& start, SCReal const& T)
    : m_fitter(fitter),
      m_current(start),
      m_trial(start),
      m_best(start),
      m_parameter_count(start->NRows()),
      m_start_T(T) {
    // Runs in the body because current_cost reads m_fitter and m_current, which the initializers
    // have set by then.
    m_best_cost = SCReal(current_cost());
    m_attempt_limit = 2 * m_parameter_count;
}

void ModelFitterAnnealStep::get_limits(int& maxAttempts, int& maxAccepted) {
    maxAttempts = 2 * m_parameter_count;
    maxAccepted = m_parameter_count;
}

double ModelFitterAnnealStep::start_T() { return m_start_T.AsDouble(); }

double ModelFitterAnnealStep::current_cost() { return m_fitter->Cost(m_current, false).AsDouble(); }

double ModelFitterAnnealStep::attempt_rearrangement() {
    // With 3 parameters, the fourth proposal in a row without a new best brings the count to 4,
    // and the next call restarts from the best point.
    if (m_stagnation > m_parameter_count) {
        m_current = m_best;
        m_stagnation = 0;
    }
    return Propose(*this, RandomModification(m_current));
}

void ModelFitterAnnealStep::commit_rearrangement() { m_current = m_trial; }

bool ModelFitterAnnealStep::should_continue() { return m_attempts < m_attempt_limit; }

SCMatrix ModelFitterAnnealStep::RandomModification(SCMatrix const& v) {
    if (m_parameter_count <= 0 || !m_generator) return v;
    int const k = m_generator->random(0, m_parameter_count - 1);
    SCMatrix const copy = WithEntry(v, k, RandomParameterValue().AsDouble());
    // An infeasible draw yields v itself, so the attempt is still counted but proposes no move.
    return m_fitter->Feasible(copy) ? copy : v;
}

// Draws a replacement value, not an offset. For draws in 0 to 1 the magnitude lies between 0.1 and
// 10, so never zero: a first draw of 0.5 gives 5.5, or about 0.18 when inverted, with either sign.
// Callers must have checked m_generator.
SCReal ModelFitterAnnealStep::RandomParameterValue() {
    double r = 1 + 9 * m_generator->random_double();
    if (m_generator->random_double() < 0.5) r = 1 / r;
    if (m_generator->random_double() < 0.5) r = -r;
    return SCReal(r);
}

void CFModelFitterAnnealStep::get_limits(int& maxAttempts, int& maxAccepted) {
    maxAttempts = 100 * m_parameter_count;
    maxAccepted = 10 * m_parameter_count;
}

double CFModelFitterAnnealStep::attempt_rearrangement(double T) {
    if (m_stagnation > m_parameter_count) {
        m_current = m_best;
        m_stagnation = 0;
    }
    if (m_parameter_count <= 0 || !m_generator) return Propose(*this, m_current);
    int const k = m_generator->random(0, m_parameter_count - 1);
    // The step shrinks as the run cools; a zero start temperature moves nothing.
    double const T0 = m_start_T.AsDouble();
    // With scale 8, T at a quarter of T0 and a draw of 0.5, the shift is 1.
    double delta = T0 > 0 ? m_generator->random_double() * m_step_scale * T / T0 : 0.0;
    if (m_generator->random_double() < 0.5) delta = -delta;
    return Propose(*this, WithEntry(m_current, k, m_current->Element(k, 0).AsDouble() + delta));
}

SCMatrix CFModelFitter::InitializeSimulatedAnnealing(SCMatrix const& p, SCReal& T) {
    // The flag skips the feasibility check: the bare model score.
    double const c0 = Cost(p, true).AsDouble();
    // log(0.4) is negative, so the minus sign makes T positive for a positive score. A rise as
    // large as c0 then has acceptance chance 0.4 under exp(-d/T).
    T = SCReal(-c0 / std::log(0.4));
    return p;
}

SCMatrix CFModelFitter::DoSimulatedAnnealing(SCMatrix const& p) {
    SCReal T(0.0);
    SCMatrix const start = InitializeSimulatedAnnealing(p, T);
    CFModelFitterAnnealStep step(this, start, T);
    step.m_step_scale = 8.0;
    annealer run(&step);
    run.checker = &step;
    step.m_generator = &run.generator;
    run.do_anneal();
    return step.m_best;
}
