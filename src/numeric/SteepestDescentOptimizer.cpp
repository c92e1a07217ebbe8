/*
 * Minimises a cost by stepping along negated gradients estimated from forward differences, in two
 * variants that share the helpers below. Both keep g as the downhill direction, so a step adds a
 * positive multiple of it to x, and both build candidate points in xTrial, copying them back to x
 * only when the iteration goes on. The conjugate gradient variant checks and clips g, mixes it
 * with the previous direction and carries its step length from one line search to the next. The
 * plain variant follows g itself and starts each search from the same step.
 */
#include "numeric/SteepestDescentOptimizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

constexpr double kSufficientDecrease = 1e-4;
constexpr double kGradientLimit = 10000.0;
constexpr int kRestartPeriod = 10;

// A negative n would turn into a huge unsigned size; here it gives empty vectors and loops that do
// nothing.
std::size_t count_of(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

double dot(const double* a, const double* b, std::size_t size) {
    double sum = 0;
    for (std::size_t i = 0; i < size; ++i) sum += a[i] * b[i];
    return sum;
}

// out[i] = -(cost(x + eps e_i) - fx) / eps, perturbing work (a copy of x) one coordinate at a time.
template <class CostFunction>
void negated_forward_difference(CostFunction&& cost, const double* x, double fx, double eps, std::vector<double>& work,
                                double* out) {
    // The length comes from work, so x and out must hold at least that many values.
    const std::size_t size = work.size();
    std::copy(x, x + size, work.begin());
    for (std::size_t i = 0; i < size; ++i) {
        work[i] = x[i] + eps;
        out[i] = -(cost(work.data()) - fx) / eps;
        // Restored from x rather than by subtracting eps, which could leave a rounding error
        // behind in the later evaluations.
        work[i] = x[i];
    }
}

void step_along(const double* x, const double* direction, double t, std::vector<double>& out) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = x[i] + t * direction[i];
}

// A NaN previous cost means there is nothing to compare with yet, so the first call cannot stop
// the iteration. The small addend keeps the division defined when the previous cost is 0. Going
// from 100 to 99.95 is a relative change of 5e-4.
bool relative_change_below(double previous, double current, double tolerance) {
    return !std::isnan(previous) && std::fabs(previous - current) / (std::fabs(previous) + 1e-12) < tolerance;
}

} // namespace

// ---- conjugate gradient -----------------------------------------------------------------

ConjugateGradientOptimizer::ConjugateGradientOptimizer(int n_, double initialStep_, double gradTolerance_,
                                                       double relTolerance_, int maxIterations_)
    : n(n_),
      maxIterations(maxIterations_),
      gradTolerance(gradTolerance_),
      previousCost(std::numeric_limits<double>::quiet_NaN()),
      relTolerance(relTolerance_),
      initialStep(initialStep_),
      step(initialStep_),
      gradientEpsilon(1e-4),
      g(count_of(n_)),
      gPrev(count_of(n_)),
      d(count_of(n_)),
      xTrial(count_of(n_)),
      work(count_of(n_)),
      havePrevious(false) {}

void ConjugateGradientOptimizer::CommitToModel(std::vector<double> const&) {}

void ConjugateGradientOptimizer::ComputeGradient(const double* x, double fx, double* out) {
    // Once time is up the lambda returns fx itself, so the remaining differences come out as zero
    // without any further cost evaluation.
    negated_forward_difference([this, fx](const double* p) { return OutOfTime() ? fx : Cost(p); }, x, fx,
                               gradientEpsilon, work, out);
}

bool ConjugateGradientOptimizer::GradientSanityCheck(const double* gradient) const {
    for (std::size_t i = 0; i < count_of(n); ++i)
        if (!std::isfinite(gradient[i]) || std::fabs(gradient[i]) > kGradientLimit) return false;
    return true;
}

// Limits outliers so that one steep coordinate does not dominate the direction. Zeros are left out
// of the median, since many flat coordinates would otherwise pull the limit down to 0 and wipe out
// the rest. Magnitudes 1, 2 and 50 have the median 2 and the limit 20, so a component of -50
// becomes -20.
void ConjugateGradientOptimizer::ClipGradient(double* gradient) const {
    std::vector<double> magnitudes;
    for (std::size_t i = 0; i < count_of(n); ++i)
        if (gradient[i] != 0) magnitudes.push_back(std::fabs(gradient[i]));
    if (magnitudes.empty()) return;
    // The upper median of the nonzero magnitudes, by selection.
    const auto middle = magnitudes.begin() + static_cast<std::ptrdiff_t>(magnitudes.size() / 2);
    std::nth_element(magnitudes.begin(), middle, magnitudes.end());
    const double limit = 10 * *middle;
    for (std::size_t i = 0; i < count_of(n); ++i)
        if (std::fabs(gradient[i]) > limit) gradient[i] = gradient[i] < 0 ? -limit : limit;
}

// Weight of the old direction, from the current and previous clipped gradients. With g = (1, 2)
// and gPrev = (2, 0) the numerator is -1 + 4 = 3, the denominator 4 and the result 0.75. A
// negative weight becomes 0, which makes the next direction plain steepest descent.
double ConjugateGradientOptimizer::ComputeBetaPR() const {
    if (!havePrevious || n <= 0) return 0;
    double numerator = 0;
    double denominator = 0;
    for (std::size_t i = 0; i < count_of(n); ++i) {
        numerator += g[i] * (g[i] - gPrev[i]);
        denominator += gPrev[i] * gPrev[i];
    }
    // Written as a negation so that a NaN denominator is caught along with zero.
    if (!(denominator > 0)) return 0;
    const double beta = numerator / denominator;
    return beta < 0 ? 0 : beta;
}

void ConjugateGradientOptimizer::UpdateDirection(double beta, bool restart) {
    const std::size_t size = count_of(n);
    for (std::size_t i = 0; i < size; ++i) d[i] = g[i] + beta * d[i];
    // As g points downhill, a product of zero or less means that d no longer descends, and it is
    // replaced just as on a restart.
    if (restart || dot(d.data(), g.data(), size) <= 0) d = g;
}

bool ConjugateGradientOptimizer::BacktrackingLineSearch(const double* x, const double* direction, double fx,
                                                        double& stepOut, double& costOut) {
    // The floor is initialStep / 2^19, so a search starting at initialStep makes at most 20
    // trials; one starting from a doubled step can make more.
    const double minStep = std::ldexp(initialStep, -19);
    const double dd = dot(direction, direction, count_of(n));
    double t = step;
    // A step that is not positive and finite could halve for ever without reaching minStep.
    if (!(minStep > 0) || !std::isfinite(minStep)) return false;
    while (t >= minStep && std::isfinite(t)) {
        // Each trial costs a whole evaluation, which in a large figure is much of the budget.
        if (OutOfTime()) return false;
        step_along(x, direction, t, xTrial);
        bool feasible = true;
        const double c = CostAndFeasibility(xTrial.data(), feasible);
        // An infeasible point is treated like too small a decrease: the step is halved. A NaN cost
        // fails the comparison and does the same.
        if (feasible && c <= fx - kSufficientDecrease * t * dd) {
            stepOut = t;
            costOut = c;
            // The next search starts at twice this length, so steps can grow again after a stretch
            // of short ones. A failed search leaves step alone, and a retry starts from the same
            // length.
            step = 2 * t;
            return true;
        }
        t /= 2;
    }
    return false;
}

bool ConjugateGradientOptimizer::Optimize(double* x) {
    const std::size_t size = count_of(n);
    step = initialStep;
    double f = Cost(x);
    for (int k = 0; k < maxIterations; ++k) {
        if (OutOfTime()) break;
        ComputeGradient(x, f, g.data());
        // Must come before clipping: a NaN among the magnitudes would break the ordering that the
        // median selection relies on.
        if (!GradientSanityCheck(g.data())) return false;
        ClipGradient(g.data());
        // Leaves the loop rather than returning, so that the final feasibility check below still
        // runs.
        if (std::sqrt(dot(g.data(), g.data(), size)) < gradTolerance) break;
        // Iteration 0 is a restart, so whatever d held before the call has no influence.
        UpdateDirection(ComputeBetaPR(), k % kRestartPeriod == 0);

        double t = 0;
        double c = 0;
        const bool found = BacktrackingLineSearch(x, d.data(), f, t, c);
        if (!found) {
            // Retry once along the steepest descent.
            if (d == g) break;
            d = g;
            if (!BacktrackingLineSearch(x, d.data(), f, t, c)) break;
        }
        step_along(x, d.data(), t, xTrial);
        CommitToModel(xTrial);
        // The search accepts c equal to f when the demanded decrease is so small that it is lost
        // in rounding; no further progress can be expected then.
        if (c >= f) return true;
        // Only steps found along the first direction take part in the relative test; a step from
        // the retry neither ends the loop here nor updates previousCost.
        if (found) {
            if (relative_change_below(previousCost, c, relTolerance)) return true;
            previousCost = c;
        }
        std::copy(xTrial.begin(), xTrial.end(), x);
        // Saved together with the move of x, so that the next weight compares gradients of two
        // successive points.
        gPrev = g;
        havePrevious = true;
        f = c;
    }
    // Reached by every break and when the iterations run out. A failed search leaves a rejected
    // trial in xTrial, so it is refilled from x before being committed, and x itself is evaluated
    // again for feasibility.
    std::copy(x, x + size, xTrial.begin());
    bool feasible = true;
    CostAndFeasibility(x, feasible);
    if (!feasible) return false;
    CommitToModel(xTrial);
    return true;
}

// ---- steepest descent -------------------------------------------------------------------

SteepestDescentOptimizer::SteepestDescentOptimizer(int n_, double initialStep_, double gradTolerance_,
                                                   double relTolerance_, int maxIterations_)
    : n(n_),
      initialStep(initialStep_),
      gradTolerance(gradTolerance_),
      maxIterations(maxIterations_),
      gradientEpsilon(1e-4),
      previousCost(std::numeric_limits<double>::quiet_NaN()),
      relTolerance(relTolerance_),
      g(count_of(n_)),
      xTrial(count_of(n_)),
      work(count_of(n_)) {}

// Costs n + 1 evaluations, one at x and one for each coordinate.
double SteepestDescentOptimizer::ComputeGradient(const double* x, double* out) {
    const double fx = Cost(x);
    negated_forward_difference([this](const double* p) { return Cost(p); }, x, fx, gradientEpsilon, work, out);
    return fx;
}

bool SteepestDescentOptimizer::Optimize(double* x) {
    const std::size_t size = count_of(n);
    for (int k = 0; k < maxIterations; ++k) {
        const double f = ComputeGradient(x, g.data());
        const double gg = dot(g.data(), g.data(), size);
        if (std::sqrt(gg) < gradTolerance) return true;

        bool found = false;
        double t = initialStep;
        double c = 0;
        // The lengths tried run from initialStep down to initialStep / 2^19, judged by cost alone;
        // feasibility is looked at only for the step finally chosen.
        for (int trial = 0; trial < kLineSearchTrials; ++trial, t /= 2) {
            step_along(x, g.data(), t, xTrial);
            c = Cost(xTrial.data());
            if (c <= f - kSufficientDecrease * t * gg) {
                found = true;
                break;
            }
        }
        bool feasible = true;
        // Finding no sufficient decrease counts as having converged, not as a failure.
        if (!found) {
            CostAndFeasibility(x, feasible);
            return true;
        }
        CostAndFeasibility(xTrial.data(), feasible);
        // x has not been overwritten yet, so on failure it still holds the point the step started
        // from.
        if (!feasible) return false;
        if (c >= f || relative_change_below(previousCost, c, relTolerance)) return true;
        previousCost = c;
        std::copy(xTrial.begin(), xTrial.end(), x);
    }
    return true;
}
