/*
 * Integrates a system of first-order equations, choosing the sub-step size as it goes. solve hands
 * an interval to rungeKuttaAdaptiveStep, which computes a sub-step once whole and once as two
 * halves, lets rungeKuttaTest compare them, and then accepts the halves, retries smaller or falls
 * back to a pairwise Euler step. The sub-step count left in StepInfo is where the next interval
 * starts. The steps share the member scratch vectors, so the derivative function must not call
 * back into the same object, and two threads must not use one object at once.
 */
#include "numeric/RungeKutta.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Tests the sign first: a negative n cast to size_t would become a huge size.
bool fits(int n, std::vector<double> const& y) { return n >= 0 && y.size() >= static_cast<std::size_t>(n); }

} // namespace

// With fine at or above coarse the middle answer 0 of rungeKuttaTest cannot occur, so a sub-step
// is either refused or counts as fine.
void RungeKutta::setAccuracyThresholds(double fine, double coarse) {
    m_fine = fine;
    m_coarse = coarse;
}

void RungeKutta::ClassicalStepInto(int n, Derivative const& f, std::vector<double> const& y, double t, double h,
                                   std::vector<double>& out) {
    m_dydt.resize(static_cast<std::size_t>(n));
    f(t, y, m_dydt);
    ClassicalStepFrom(n, f, y, m_dydt, t, h, out);
}

void RungeKutta::ClassicalStepFrom(int n, Derivative const& f, std::vector<double> const& y,
                                   std::vector<double> const& first, double t, double h, std::vector<double>& out) {
    const auto size = static_cast<std::size_t>(n);
    m_arg.resize(size);
    m_sum.resize(size);
    out.resize(size);
    // The sum is built as (((2 k2 + k1) + 2 k3) + k4) / 6 in this order of operations.
    // first may be m_dydt itself: it is read in full before the next evaluation.
    for (std::size_t i = 0; i < size; ++i) {
        // For y' = y with y = 1 and h = 1 the slopes are k1 = 1, k2 = 1.5, k3 = 1.75 and k4 =
        // 2.75, so the sum is 10.25 and the result 1 + 10.25 / 6 = 2.7083.
        const double k1 = h * first[i];
        m_sum[i] = k1;
        m_arg[i] = y[i] + 0.5 * k1;
    }
    m_dydt.resize(size);
    f(t + 0.5 * h, m_arg, m_dydt);
    for (std::size_t i = 0; i < size; ++i) {
        const double k2 = h * m_dydt[i];
        m_sum[i] = 2 * k2 + m_sum[i];
        m_arg[i] = y[i] + 0.5 * k2;
    }
    f(t + 0.5 * h, m_arg, m_dydt);
    for (std::size_t i = 0; i < size; ++i) {
        const double k3 = h * m_dydt[i];
        m_sum[i] = m_sum[i] + 2 * k3;
        m_arg[i] = y[i] + k3;
    }
    f(t + h, m_arg, m_dydt);
    for (std::size_t i = 0; i < size; ++i) {
        const double k4 = h * m_dydt[i];
        out[i] = (m_sum[i] + k4) / 6 + y[i];
    }
}

void RungeKutta::PairEulerStepInto(int n, Derivative const& f, std::vector<double> const& y, double t, double h,
                                   std::vector<double>& out) {
    const auto size = static_cast<std::size_t>(n);
    m_dydt.resize(size);
    f(t, y, m_dydt);
    // Copies just the first n entries, then steps in place by passing out as both source and
    // target. out must not be y itself, since assign may not read from its own vector.
    out.assign(y.begin(), y.begin() + n);
    PairEulerStepFrom(out, m_dydt, h, out);
}

void RungeKutta::PairEulerStepFrom(std::vector<double> const& y, std::vector<double> const& d, double h,
                                   std::vector<double>& out) {
    if (&out != &y) out = y;
    const std::size_t size = std::min(out.size(), d.size());
    // Entries (j - 1, j) are a position and its velocity; d[j] is the acceleration.
    for (std::size_t j = 1; j < size; j += 2) {
        // The position moves with the new velocity, so the velocity has to be updated first.
        // Position 1, velocity 2, acceleration -1 and h = 0.5 give velocity 1.5 and position 1.75.
        // With an odd size the last entry has no partner and stays as it was.
        const double velocity = out[j] + h * d[j];
        out[j] = velocity;
        out[j - 1] = out[j - 1] + h * velocity;
    }
}

std::vector<double> RungeKutta::rungeKuttaStep(int n, Derivative const& f, std::vector<double> const& y, double t,
                                               double h, bool pairEuler) {
    // A y that is too short comes back whole and unchanged; otherwise the result has exactly n
    // entries.
    if (!fits(n, y)) return y;
    std::vector<double> out;
    if (pairEuler) PairEulerStepInto(n, f, y, t, h, out);
    else ClassicalStepInto(n, f, y, t, h, out);
    return out;
}

int RungeKutta::rungeKuttaTest(int n, std::vector<double> const& a, std::vector<double> const& b) const {
    if (n <= 0) return 1;
    if (!fits(n, a) || !fits(n, b)) return -2;
    bool fine = true;
    bool coarse = false;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        // Only b decides -2, so callers pass the result they mean to accept as b. This answer wins
        // even when an earlier entry already exceeded the coarse threshold.
        if (std::isnan(b[i])) return -2;
        // A not-a-number entry of a gives a not-a-number difference, which exceeds neither.
        const double d = std::fabs(a[i] - b[i]);
        if (d > m_fine) fine = false;
        if (d > m_coarse) coarse = true;
    }
    if (coarse) return -1;
    return fine ? 1 : 0;
}

void RungeKutta::rungeKuttaAdvance(State& s, std::vector<double> const& v) const {
    --s.remaining;
    const std::size_t size = std::min(s.values.size(), v.size());
    for (std::size_t i = 0; i < size; ++i)
        if (!std::isnan(v[i])) s.values[i] = v[i];
    // Uses the current stepSize, so a caller must advance before it doubles or halves the step
    // that produced v.
    s.time += s.stepSize;
}

std::vector<double> RungeKutta::rungeKuttaAdaptiveStep(int n, Derivative const& f, std::vector<double> const& y,
                                                       double H, StepInfo& info) {
    const int m = info.steps;
    if (m <= 0 || !std::isfinite(H) || !fits(n, y)) return y;
    // remaining starts equal to steps and does not exceed it afterwards, so this one limit keeps
    // both doublings within an int.
    const int maxSteps = std::min(info.maxSteps, kStepLimit);

    State s;
    s.dimension = n;
    s.values.assign(y.begin(), y.begin() + n);
    s.time = info.time;
    s.remaining = m;
    // The loop counts sub-steps instead of comparing times, so a negative H integrates backwards
    // in the same way. Changes of step size keep remaining * stepSize equal to the rest of the
    // interval.
    s.stepSize = H / m;

    std::vector<double> full, half1, half2, extra;
    // For an autonomous f, m_first holds f(values) until a sub-step is accepted: a retry
    // with a smaller step starts from the same values.
    bool first_known = false;
    while (s.remaining >= 1) {
        const double t = s.time;
        const double h = s.stepSize;
        if (!m_autonomous) {
            ClassicalStepInto(n, f, s.values, t, h, full);
            ClassicalStepInto(n, f, s.values, t, h / 2, half1);
        } else {
            if (!first_known) {
                m_dydt.resize(static_cast<std::size_t>(n));
                f(t, s.values, m_dydt);
                // A copy is needed because the following evaluations overwrite m_dydt. It brings
                // an attempt down from 12 evaluations to 11, and a retry from the same values to
                // 10.
                m_first.assign(m_dydt.begin(), m_dydt.end());
                first_known = true;
            }
            if (std::any_of(m_first.begin(), m_first.end(), [](double v) { return std::isnan(v); })) {
                // Every step from these values carries the not-a-number into half2, at any
                // step size: the comparison would answer -2 until the sub-steps reach their
                // limit, and there the pairwise Euler step from the same derivative is taken.
                while (info.steps < maxSteps) {
                    info.steps *= 2;
                    s.remaining *= 2;
                    s.stepSize /= 2;
                }
                // The Euler step reads just the odd entries of m_first. A not-a-number there
                // spoils its pair, for which rungeKuttaAdvance then keeps the old values, so the
                // state may not move at all.
                const std::vector<double> before = s.values;
                PairEulerStepFrom(s.values, m_first, s.stepSize, extra);
                rungeKuttaAdvance(s, extra);
                first_known = false;
                // Nothing moved: every later sub-step of the interval would repeat this one.
                if (s.values == before) s.remaining = 0;
                continue;
            }
            ClassicalStepFrom(n, f, s.values, m_first, t, h, full);
            ClassicalStepFrom(n, f, s.values, m_first, t, h / 2, half1);
        }
        ClassicalStepInto(n, f, half1, t + h / 2, h / 2, half2);
        const int rc = rungeKuttaTest(n, full, half2);
        // The state is about to move in these cases. The flag concerns the next pass only: the
        // Euler fallback below still reads m_first, which belongs to the present values.
        if (rc >= 0 || info.steps >= maxSteps) first_known = false;
        if (rc == 0) {
            rungeKuttaAdvance(s, half2);
        } else if (rc == 1) {
            rungeKuttaAdvance(s, half2);
            // With H = 1 and steps = 4, a fine first sub-step leaves 3; one more of 0.25 leaves 2,
            // which become a single sub-step of 0.5 with steps = 2.
            if (info.steps >= 3) {
                // Make remaining even so that the doubled sub-steps still end at H.
                if (s.remaining % 2 != 0) {
                    ClassicalStepInto(n, f, half2, t + h, h, extra);
                    // This additional sub-step is not checked for accuracy; the test serves only
                    // to detect not-a-number entries.
                    if (rungeKuttaTest(n, half2, extra) == -2) PairEulerStepInto(n, f, half2, t + h, h, extra);
                    rungeKuttaAdvance(s, extra);
                }
                s.stepSize *= 2;
                info.steps /= 2;
                s.remaining /= 2;
            }
        } else if (info.steps < maxSteps) {
            info.steps *= 2;
            s.remaining *= 2;
            s.stepSize /= 2;
        } else if (rc == -2) {
            if (m_autonomous) PairEulerStepFrom(s.values, m_first, h, extra);
            else PairEulerStepInto(n, f, s.values, t, h, extra);
            rungeKuttaAdvance(s, extra);
        } else {
            // At the limit the halves are accepted although they differ too much, since otherwise
            // the loop would not end.
            rungeKuttaAdvance(s, half2);
        }
    }
    return s.values;
}

std::vector<double> RungeKutta::solve(int n, Derivative f, std::vector<double>& y, double H, StepInfo& info) {
    if (!fits(n, y)) return {};
    const double start = info.time;
    if (std::isfinite(H)) {
        const std::vector<double> next = rungeKuttaAdaptiveStep(n, f, y, H, info);
        std::copy(next.begin(), next.begin() + n, y.begin());
        // Adds H itself, so the rounding of the summed sub-steps does not build up in the caller's
        // time.
        info.time += H;
    }
    std::vector<double> result(y.begin(), y.begin() + n);
    std::vector<double> dydt(static_cast<std::size_t>(n));
    f(start, result, dydt);
    // For n = 2 the result holds the state in entries 0 and 1 and its derivative in entries 2 and
    // 3.
    result.insert(result.end(), dydt.begin(), dydt.end());
    return result;
}
