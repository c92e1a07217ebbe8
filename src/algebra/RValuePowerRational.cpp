// Rational simplification of the power node: the base over its reduced
// denominator, raised to the exponent.

#include "algebra/RValueArithmetic.h"
#include "algebra/SymScalar.h"

// ---- rational simplification ----

SymScalar PowerRValue::RationalSimplifyArgument() {
    SymScalar numerator;
    SymScalar denominator;
    m_operand[0]->ExtractNumeratorDenominator(numerator, denominator, false);
    SymScalar g;
    SymScalar reduced = numerator->RemoveGCD(denominator, g, false);
    SymScalar inverse = pow(denominator, SymScalar(-1))->EvaluateNode();
    return reduced * inverse;
}

SymScalar PowerRValue::RationalSimplify() { return pow(RationalSimplifyArgument(), m_operand[1]); }
