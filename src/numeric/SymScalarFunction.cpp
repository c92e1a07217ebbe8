#include "numeric/SymScalarFunction.h"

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

// The solve node's search: one unit either side of the last root, widened
// tenfold up to five times.
bool SolveRootNear(SymScalar const& objective, SymScalar const& variable, SCReal const& start, int sign_type,
                   SCReal& root) {
    if (!start.IsFinite()) return false;
    SymScalarFunction function(objective, variable);
    UnknownDomainBisectionRootFinder finder(&function, SWInterval(start - SCReal(1), start + SCReal(1)),
                                            SCReal(INITIAL_XTOL), SCReal(INITIAL_YTOL), 5, SCReal(10), sign_type);
    return finder.FindRoot(root) == numeric_found;
}
