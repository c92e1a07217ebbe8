#pragma once

// A simplification pass: Apply takes an expression and returns a new handle
// holding the rewritten expression. The passes themselves belong to the
// simplifier; the walks over intermediate variables only apply them.

class SymScalar;

class ExpressionMorpher {
public:
    virtual ~ExpressionMorpher() = default;
    virtual SymScalar Apply(SymScalar const& expression) = 0;
    virtual bool IsApplicable(SymScalar const& expression);
    virtual bool ShouldSplitNumeratorDenominator();
};
