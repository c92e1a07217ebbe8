/*
 * Estimates a limit by sampling a function at offsets that halve towards the point and
 * extrapolating the samples to offset 0. Limit first tries the point itself and samples the sides
 * only when that value is not finite. The derivatives rely on this: a chord slope has no finite
 * value at its own base point, so the search falls through to the samples.
 */
#include "numeric/SLimit.h"

#include <algorithm>

#include "numeric/interpolate.h"

namespace {

// Ten halvings bring the offset from 1e-4 down to about 1e-7.
constexpr double kFirstStep = 1e-4;
constexpr int kHalvings = 10;
// At most this many earlier samples join the newest one in an extrapolation.
constexpr int kExtrapolationDepth = 5;
constexpr double kSettled = 1e-5;

} // namespace

SCReal limit_finder::Limit(numeric_result& result) {
    if (!point.IsFinite()) {
        result = numeric_not_found;
        return SCReal(nt_indeterminate);
    }
    SCReal v = (*function)(point);
    if (v.IsFinite()) {
        result = numeric_found;
        return v;
    }
    if (side != 0) return OneSidedLimit(result, side);
    numeric_result from_below = numeric_not_found;
    numeric_result from_above = numeric_not_found;
    SCReal left = OneSidedLimit(from_below, -1);
    SCReal right = OneSidedLimit(from_above, +1);
    if (from_below != numeric_found || from_above != numeric_found || left.Kind() != right.Kind()) {
        result = numeric_not_found;
        return SCReal(nt_indeterminate);
    }
    result = numeric_found;
    if (left.IsInfinite()) return left;
    // The two sides are not compared in value, so a jump gives its midpoint: the chord slopes of
    // |x| at 0 are -1 and 1, and the result is 0.
    return SCReal(0.5) * (left + right);
}

SCReal limit_finder::OneSidedLimit(numeric_result& result, int from_side) {
    if (!point.IsFinite()) {
        result = numeric_not_found;
        return SCReal(nt_indeterminate);
    }
    SCReal h[kHalvings + 1];
    SCReal v[kHalvings + 1];
    h[0] = SCReal(static_cast<double>(from_side)) * SCReal(kFirstStep);
    v[0] = (*function)(point + h[0]);
    if (!v[0].IsFinite()) {
        result = numeric_not_found;
        return v[0];
    }
    for (int i = 1; i <= kHalvings; ++i) {
        h[i] = h[i - 1] * SCReal(0.5);
        v[i] = (*function)(point + h[i]);
        if (!v[i].IsFinite()) {
            result = numeric_not_found;
            return v[i];
        }
        // Takes the newest k + 1 samples, at most six: step 1 uses samples 0 and 1, step 7 uses
        // samples 2 to 7. The abscissas are offsets from the point, which is why the estimate is
        // read at 0.
        int k = std::min(i, kExtrapolationDepth);
        SCLagrange extrapolation(h + (i - k), v + (i - k), k + 1);
        SCReal estimate = extrapolation(SCReal(0));
        if (fabs(extrapolation.ErrorEstimate()) < SCReal(kSettled)) {
            result = numeric_found;
            return estimate;
        }
        // Signed on purpose: falling samples count as settled.
        if (v[i] - v[i - 1] < SCReal(kSettled)) {
            result = numeric_found;
            return v[i];
        }
    }
    result = numeric_not_found;
    return v[kHalvings - 1];
}

// ---- chord gradient ----

SCChordGradient::SCChordGradient(SCFunction* function, SCReal x0)
    : m_function(function), m_x0(x0), m_f_x0((*function)(x0)) {}

SCReal SCChordGradient::operator()(SCReal x) { return ((*m_function)(x)-m_f_x0) * (x - m_x0).inverse(); }

// Runs the constructor again, so f(x0) is evaluated once more. Both objects share the function,
// which has to outlive them.
std::unique_ptr<SCFunction> SCChordGradient::clone() const {
    return std::make_unique<SCChordGradient>(m_function, m_x0);
}

// ---- approximate derivative ----

SCReal SCApproximateDerivative::operator()(SCReal x) {
    if (m_order == 1) return Evaluate1(x);
    return EvaluateN(x, m_order);
}

std::unique_ptr<SCFunction> SCApproximateDerivative::clone() const {
    return std::make_unique<SCApproximateDerivative>(m_function, 1);
}

SCReal SCApproximateDerivative::Evaluate1(SCReal x) {
    SCChordGradient chord(m_function, x);
    limit_finder finder{&chord, x, 0};
    numeric_result result = numeric_not_found;
    return finder.Limit(result);
}

SCReal SCApproximateDerivative::EvaluateN(SCReal x, int n) {
    // Only order 1 ends the descent through the orders.
    if (n < 1) return SCReal(nt_indeterminate);
    if (n == 1) return Evaluate1(x);
    // Each chord sample evaluates the whole order below. One level needs up to 24 evaluations: the
    // chord's base value, the point itself and eleven samples per side. Order 2 can therefore cost
    // 24 * 24 = 576 calls of the function.
    SCApproximateDerivative lower(m_function, n - 1);
    SCChordGradient chord(&lower, x);
    limit_finder finder{&chord, x, 0};
    numeric_result result = numeric_not_found;
    return finder.Limit(result);
}
