// Simulated annealing of a fitter's parameter vector, ahead of a local
// search where the cost has many local minima.

#include <cmath>

#include "model/ModelFitter.h"

namespace {

SCMatrix WithEntry(SCMatrix const& p, int i, double value) {
    auto* copy = new DenseSCMatrix(p);
    copy->SetElement(i, 0, SCReal(value));
    return SCMatrix(copy);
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
        SCMatrix const probe = WithEntry(p, i, kProbes[value]);
        double const c = Cost(probe, true).AsDouble();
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
    T = SCReal(sum / 9 / std::log(10.0));
    return result;
}

SCMatrix ModelFitter::DoSimulatedAnnealing(SCMatrix const& p) {
    SCReal T(0.0);
    SCMatrix const start = InitializeSimulatedAnnealing(p, T);
    ModelFitterAnnealStep step(this, start, T);
    annealer run(&step);
    run.checker = &step;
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
    if (m_stagnation > m_parameter_count) {
        m_current = m_best;
        m_stagnation = 0;
    }
    m_trial = RandomModification(m_current);
    SCReal const c = m_fitter->Cost(m_trial, false);
    if (c < m_best_cost) {
        m_best_cost = c;
        m_best = m_trial;
        m_improved = 1;
        m_stagnation = 0;
    } else {
        ++m_stagnation;
    }
    ++m_attempts;
    return c.AsDouble();
}

void ModelFitterAnnealStep::commit_rearrangement() { m_current = m_trial; }

bool ModelFitterAnnealStep::should_continue() { return m_attempts < m_attempt_limit; }

SCMatrix ModelFitterAnnealStep::RandomModification(SCMatrix const& v) {
    if (m_parameter_count <= 0 || !m_generator) return v;
    int const k = m_generator->random(0, m_parameter_count - 1);
    SCMatrix const copy = WithEntry(v, k, RandomParameterValue().AsDouble());
    return m_fitter->Feasible(copy) ? copy : v;
}

SCReal ModelFitterAnnealStep::RandomParameterValue() {
    double r = 1 + 9 * m_generator->random_double();
    if (m_generator->random_double() < 0.5) r = 1 / r;
    if (m_generator->random_double() < 0.5) r = -r;
    return SCReal(r);
}
