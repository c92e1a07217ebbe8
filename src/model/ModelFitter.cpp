#include "model/ModelFitter.h"

#include <cmath>
#include <limits>

// ---- ModelFitter ----

ModelFitter::~ModelFitter() = default;

SCReal ModelFitter::Cost(SCMatrix const& p, bool) {
    UpdateParameters(p);
    const SCMatrix dy = GetDY(m_fallback_residual);
    return SCReal(std::sqrt(ChiSquared(dy).AsDouble()));
}

SCReal ModelFitter::CostAndFeasibility(SCMatrix const& p, bool flag, bool& feasible) {
    feasible = true;
    return Cost(p, flag);
}

void ModelFitter::CommitToModel(std::vector<double>) {}

bool ModelFitter::Feasible(SCMatrix const&) { return true; }

void ModelFitter::ReturnToStart(SCMatrix const& p) { Cost(p, false); }

bool ModelFitter::ForwardCosts(std::vector<double> const&, std::vector<double> const&, std::vector<double>&) {
    return false;
}

SCReal ModelFitter::ChiSquared(SCMatrix const& dy) {
    const SCMatrix product = dy.Transpose() * (m_weights * dy);
    return product->Element(0, 0);
}

SCMatrix ModelFitter::GetH(SCMatrix const& J, SCMatrix const& dy, SCReal const& lambda, int& failure) {
    const SCMatrix jt = J.Transpose();
    const SCMatrix a = jt * (m_weights * J);
    const SCMatrix damped = a + a.Diagonal() * lambda;
    return damped.Solve(jt * (m_weights * dy), failure);
}

namespace {

bool Finite(SCReal const& v) { return std::isfinite(v.AsDouble()); }

// Every entry finite.
bool FiniteMatrix(SCMatrix const& m) {
    for (int i = 0; i < m->NRows(); ++i) {
        for (int j = 0; j < m->NCols(); ++j) {
            if (!Finite(m->Element(i, j))) return false;
        }
    }
    return true;
}

} // namespace

SCMatrix ModelFitter::DoMarquadt(SCMatrix const& start, int& failure) {
    SCMatrix p = start;
    UpdateParameters(p);
    SCMatrix dy = GetDY(m_fallback_residual);
    double chi = ChiSquared(dy).AsDouble();
    double lambda = 0.001;
    failure = 0;
    SCMatrix J = GetJ();
    for (int iteration = 0; iteration < kMarquadtIterations; ++iteration) {
        if (failure != 0) break;
        const SCMatrix delta = GetH(J, dy, SCReal(lambda), failure);
        if (failure != 0) break;
        const SCMatrix candidate = p + delta;
        bool rejected = !FiniteMatrix(delta);
        SCMatrix candidate_dy;
        double candidate_chi = 0.0;
        if (!rejected) {
            UpdateParameters(candidate);
            candidate_dy = GetDY(m_fallback_residual);
            candidate_chi = ChiSquared(candidate_dy).AsDouble();
            // A cost that cannot be evaluated is no improvement.
            rejected = !std::isfinite(candidate_chi) || candidate_chi > chi - 1e-8;
        }
        if (rejected) {
            lambda *= 10.0;
            if (lambda > 1e7) break;
            continue;
        }
        lambda *= 0.1;
        dy = candidate_dy;
        J = GetJ();
        p = candidate;
        const bool done = candidate_chi < 0.001 || (chi - candidate_chi) / chi < 0.001;
        chi = candidate_chi;
        if (done) break;
    }
    UpdateParameters(p);
    m_final_cost = SCReal(std::sqrt(chi));
    return p;
}

// ---- ModelFitterSDOptimizer ----

namespace {

// A moved entry's cost within this many machine epsilons of the score from the unmoved one is
// the score's rounding: the score sums many terms, each rounded, and a figure drawn at another
// size rounds them otherwise by some tens of units in the sum's last place.
constexpr double kSlopelessEpsilons = 64.0;

// The fit reads the score to this many bits. A figure and its copy at another size score alike
// only to their rounding; the minimiser's differences over 1e-4 raise that ten thousand times,
// and a step from a gradient so read lands a little elsewhere, which the next steps widen: after
// some tens of steps a copy stops at another step than the figure, on another figure (a start
// moved by a few units in its last place already does). Read to 2^-20 of its size, the score of
// the copies at one entry is one number, but where it lies within a rounding of a step of that
// grid, so that their fits take the same steps and stop together.
constexpr int kScoreBits = 20;

double ReadScore(double cost) {
    if (!std::isfinite(cost) || cost == 0.0) return cost;
    int exponent = 0;
    std::frexp(cost, &exponent);
    return std::ldexp(std::round(std::ldexp(cost, kScoreBits - exponent)), exponent - kScoreBits);
}

} // namespace

ModelFitterSDOptimizer::ModelFitterSDOptimizer(ModelFitter* fitter, double initialStep, double gradTolerance,
                                               double relTolerance, std::int32_t maxIterations)
    : ConjugateGradientOptimizer(fitter ? fitter->m_parameter_count : 0, initialStep, gradTolerance, relTolerance,
                                 maxIterations),
      m_fitter(fitter) {}

SCMatrix ModelFitterSDOptimizer::ToParameters(const double* x) const {
    auto* p = new DenseSCMatrix(n, 1);
    for (int i = 0; i < n; ++i) {
        const double scale = i < static_cast<int>(m_scales.size()) ? m_scales[i] : 1.0;
        p->SetElement(i, 0, SCReal(x[i] * scale));
    }
    return SCMatrix(p);
}

double ModelFitterSDOptimizer::Cost(const double* x) {
    return ReadScore(m_fitter->Cost(ToParameters(x), false).AsDouble());
}

double ModelFitterSDOptimizer::CostAndFeasibility(const double* x, bool& feasible) {
    return ReadScore(m_fitter->CostAndFeasibility(ToParameters(x), false, feasible).AsDouble());
}

void ModelFitterSDOptimizer::CommitToModel(std::vector<double> const& x) { m_fitter->CommitToModel(x); }

void ModelFitterSDOptimizer::ComputeGradient(const double* x, double fx, double* out) {
    const std::size_t size = n > 0 ? static_cast<std::size_t>(n) : 0;
    // The entries exactly as ToParameters makes them, unmoved and moved by the step.
    std::vector<double> base(size), moved(size), costs;
    for (std::size_t i = 0; i < size; ++i) {
        const double scale = i < m_scales.size() ? m_scales[i] : 1.0;
        base[i] = x[i] * scale;
        moved[i] = (x[i] + gradientEpsilon) * scale;
    }
    if (!m_fitter->ForwardCosts(base, moved, costs) || costs.size() != size) {
        ConjugateGradientOptimizer::ComputeGradient(x, fx, out);
    } else {
        for (std::size_t i = 0; i < size; ++i) out[i] = -(ReadScore(costs[i]) - fx) / gradientEpsilon;
    }
    // A move whose cost differs from the unmoved one by the rounding of the score has no slope:
    // taken as one, it would count among the gradient's magnitudes that bound its largest, and a
    // figure drawn at another size rounds its score otherwise.
    const double rounding = kSlopelessEpsilons * std::numeric_limits<double>::epsilon() * std::fabs(fx);
    for (std::size_t i = 0; i < size; ++i) {
        if (std::fabs(out[i]) * gradientEpsilon <= rounding) out[i] = 0.0;
    }
    // A kept entry stays where it stands: no direction of the search moves it.
    const std::vector<char>& kept = m_fitter->m_kept_entries;
    for (std::size_t i = 0; i < size && i < kept.size(); ++i) {
        if (kept[i]) out[i] = 0.0;
    }
}

SCMatrix ModelFitterSDOptimizer::FindOptimum(SCMatrix const& p) {
    std::vector<double> x(static_cast<std::size_t>(n > 0 ? n : 0), 0.0);
    for (int i = 0; i < n && i < p->NRows(); ++i) {
        const double scale = i < static_cast<int>(m_scales.size()) ? m_scales[i] : 1.0;
        x[i] = p->Element(i, 0).AsDouble() / scale;
    }
    m_success = Optimize(x.data());
    if (m_success) return ToParameters(x.data());
    m_fitter->ReturnToStart(p);
    return p;
}

void ModelFitterSDOptimizer::UpdateCategoryWeights(std::vector<double> const& shares) {
    const std::size_t k = shares.size();
    if (k == 0 || k != m_category_weights.size()) return;
    double sum = 0.0;
    for (double s : shares) sum += s;
    if (!(sum > 0.0)) return;
    std::size_t largest = 0;
    for (std::size_t i = 1; i < k; ++i) {
        if (shares[i] / sum > shares[largest] / sum) largest = i;
    }
    const double fraction = shares[largest] / sum;
    if (fraction < 0.55) {
        m_rebalanced = false;
    } else if (fraction >= 0.7 && !m_rebalanced) {
        m_rebalanced = true;
        for (std::size_t i = 0; i < k; ++i) {
            m_category_weights[i] *= i == largest ? 0.9 : 1.0 + 0.1 / static_cast<double>(k - 1);
        }
    }
}
