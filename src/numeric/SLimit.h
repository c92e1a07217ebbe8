#pragma once

// Numeric limits by extrapolation of samples approaching the point, and the
// numeric derivative built on them: the limit of the chord slope.

#include "numeric/SCFunction.h"

// A plain record; its users set the fields. The function is not owned.
struct limit_finder {
    SCFunction* function = nullptr;
    SCReal point;
    // 0: two-sided; otherwise the first step is side * 1e-4.
    int side = 0;

    // The value at the point when it is finite, else the limit from the side
    // (or the mean of both sides). Not found, and indeterminate, for a point
    // that is not finite.
    SCReal Limit(numeric_result& result);
    SCReal OneSidedLimit(numeric_result& result, int from_side);
};

// (f(x) - f(x0)) / (x - x0); indeterminate at x0 itself.
class SCChordGradient : public SCFunction {
public:
    // Evaluates f(x0).
    SCChordGradient(SCFunction* function, SCReal x0);

    SCReal operator()(SCReal x) override;
    using SCFunction::operator();
    std::unique_ptr<SCFunction> clone() const override;

private:
    SCFunction* m_function;
    SCReal m_x0;
    SCReal m_f_x0;
};

// The numeric derivative of the given order; order n > 1 takes the chord
// limit of the order n - 1 derivative. An order below 1 has no value:
// indeterminate.
class SCApproximateDerivative : public SCFunction {
public:
    SCApproximateDerivative(SCFunction* function, int order) : m_function(function), m_order(order) {}

    SCReal operator()(SCReal x) override;
    using SCFunction::operator();
    // Order 1 whatever the order of this one.
    std::unique_ptr<SCFunction> clone() const override;

    SCReal Evaluate1(SCReal x);
    SCReal EvaluateN(SCReal x, int n);

private:
    SCFunction* m_function;
    int m_order;
};
