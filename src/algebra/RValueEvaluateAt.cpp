// Substitution into the nodes that do not simply rebuild themselves over
// substituted operands.

#include "algebra/RValueKinds.h"

SymScalar DelayedEvaluationDerivativeRValue::EvaluateAt(SymScalar& x, SymScalar& value, bool) {
    // Left side x, right side value; not an ellipse, a whole equation.
    SymScalar equation(new EqualRValue(x, value, false, true));
    return SymScalar(new EvaluateAtRValue(SymScalar(this), equation));
}
