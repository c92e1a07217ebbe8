#include "numeric/SymScalarFunction.h"

SymScalarFunction::SymScalarFunction(SymScalar const& expression, SymScalar const& variable) : m_variable(variable) {
    SymScalar own = expression;
    SymScalar v = variable;
    m_expression = own.EvaluateAt(v, v, true);
}

SCReal SymScalarFunction::operator()(SCReal x) { return m_expression.EvaluateAtReal(m_variable, x); }

std::unique_ptr<SCFunction> SymScalarFunction::clone() const {
    return std::make_unique<SymScalarFunction>(m_expression, m_variable);
}
