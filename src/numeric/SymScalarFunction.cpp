#include "numeric/SymScalarFunction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "algebra/RValueKinds.h"
#include "mathlayout/SWInterval.h"
#include "numeric/RootFinder.h"
#include "numeric/SLimit.h"

SymScalarFunction::SymScalarFunction(SymScalar const& expression, SymScalar const& variable) : m_variable(variable) {
    SymScalar own = expression;
    SymScalar v = variable;
    m_expression = own.EvaluateAt(v, v, true);
}

SCReal SymScalarFunction::operator()(SCReal x) { return m_expression.EvaluateAtReal(m_variable, x); }

std::unique_ptr<SCFunction> SymScalarFunction::clone() const {
    return std::make_unique<SymScalarFunction>(m_expression, m_variable);
}

// The samples move the variable's cached value and the evaluation passes
// on: they run on a copy of the variable, so that the variable keeps the
// value the expression around the derivative is being evaluated at.
SCReal ApproximateDerivativeAt(SymScalar const& f, SymScalar const& x, SCReal const& at) {
    SymScalar variable = x;
    SymScalar sampled = f;
    if (x.type() == rv_variable) {
        variable = x->DeepClone();
        SymScalar original = x;
        sampled = sampled.EvaluateAt(original, variable, true);
    }
    SymScalarFunction function(sampled, variable);
    SCApproximateDerivative derivative(&function, 1);
    return derivative(at);
}

namespace {

// The bisection stops within its tolerance of the root; a few Newton steps on a central difference
// take it to the precision of the numbers. A step is kept only while the residual falls, the
// point stays within a few tolerances of the bisection's root and on the side the sign type allows.
SCReal PolishedRoot(SCFunction& function, SCReal const& root, int sign_type) {
    if (!root.IsFinite()) return root;
    const double found = root.AsDouble();
    const double reach = 4 * INITIAL_XTOL * std::max(1.0, std::fabs(found));
    const auto allowed = [&](double x) {
        if (sign_type == 1) return x >= 0;
        if (sign_type == 2) return x <= 0;
        if (sign_type == 3) return x >= 0 && x <= std::numbers::pi;
        return true;
    };
    double x = found;
    double fx = function(SCReal(x)).AsDouble();
    if (!std::isfinite(fx)) return root;
    for (int step = 0; step < 8 && fx != 0; ++step) {
        const double h = 1e-7 * std::max(1.0, std::fabs(x));
        const double slope = (function(SCReal(x + h)).AsDouble() - function(SCReal(x - h)).AsDouble()) / (2 * h);
        if (!std::isfinite(slope) || slope == 0) break;
        const double next = x - fx / slope;
        if (!std::isfinite(next) || std::fabs(next - found) > reach || !allowed(next)) break;
        const double fnext = function(SCReal(next)).AsDouble();
        if (!std::isfinite(fnext) || std::fabs(fnext) >= std::fabs(fx)) break;
        x = next;
        fx = fnext;
    }
    return x == found ? root : SCReal(x);
}

} // namespace

// The solve node's search: one unit either side of the last root, widened
// tenfold up to five times.
bool SolveRootNear(SymScalar const& objective, SymScalar const& variable, SCReal const& start, int sign_type,
                   SCReal& root) {
    if (!start.IsFinite()) return false;
    SymScalarFunction function(objective, variable);
    UnknownDomainBisectionRootFinder finder(&function, SWInterval(start - SCReal(1), start + SCReal(1)),
                                            SCReal(INITIAL_XTOL), SCReal(INITIAL_YTOL), 5, SCReal(10), sign_type);
    if (finder.FindRoot(root) != numeric_found) return false;
    root = PolishedRoot(function, root, sign_type);
    return true;
}
