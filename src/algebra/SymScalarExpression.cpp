// The symbolic scalar as an expression object: its evaluated and numeric
// counterparts wrapped as expressions.

#include "algebra/RValue.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctionalSimplify.h"
#include "algebra/simplify.h"

SymExpression SymScalar::EvaluateAsExpression() { return SymExpression(m_rvalue->Evaluate()); }

// RealExpression makes a vector for a vector-valued node: it is defined with
// the vector types (symgeometry/SymCoregeomExpression.cpp).

SymExpression SymScalar::DoEvaluationsNumeric() {
    RefreshRealValue();
    return SymExpression(SymScalar(m_value));
}

SymExpression SymScalar::EvaluateAsExpressionAt(SymScalar& variable, SymScalar& value, bool into_intermediates) {
    SymScalar copy(*this);
    SymScalar substituted = copy.EvaluateAt(variable, value, into_intermediates);
    return SymExpression(substituted->Evaluate());
}

SymExpression SymScalar::DoEvaluations() {
    // The walk replaces operands in place: on a shared tree it would carry
    // out the operations below the receiver's top node but not at it, leaving
    // the receiver half rewritten. It works on a private copy.
    SymScalar copy(*this);
    copy.OwnContents();
    DoEvaluationMorpher morpher;
    RecursiveApplyMorpherFunctional walk(&morpher, true);
    walk.ApplyRecursive(copy);
    return SymExpression(copy);
}
