#pragma once

// A symbolic expression evaluated numerically in one of its variables.

#include "algebra/SymScalar.h"
#include "numeric/SCFunction.h"

class SymScalarFunction : public SCFunction {
public:
    // Holds its own tree: the expression with the variable substituted by
    // itself.
    SymScalarFunction(SymScalar const& expression, SymScalar const& variable);

    // The expression's value with the variable at x; 0 when the variable is
    // not a variable node. The variable keeps x in the shared tree.
    SCReal operator()(SCReal x) override;
    using SCFunction::operator();
    std::unique_ptr<SCFunction> clone() const override;

    SymScalar const& Expression() const { return m_expression; }
    SymScalar const& Variable() const { return m_variable; }

private:
    SymScalar m_expression;
    SymScalar m_variable;
};
