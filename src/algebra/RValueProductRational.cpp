// The rational forms of the product node (expansion of numerator and
// denominator, rational simplification, integer coefficients, root factors),
// and the integer-coefficient protocol of the node base and integer leaves.

#include <cassert>

#include "algebra/LongInteger.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "algebra/polynomial.h"

// ---- integer coefficients ----

void RValue::VisitIntegerCoefficients(IntegerVisitor&) {}

void RVInteger::VisitIntegerCoefficients(IntegerVisitor& visitor) {
    visitor.Visit(m_value);
    if (!visitor.HaveReplacement()) return;
    assert(!IsSharedConstant());
    m_value = visitor.Replacement();
    SetCachedValue(AsSCReal());
}

void ProductRValue::VisitIntegerCoefficients(IntegerVisitor& visitor) {
    SymScalar m = GetNumericMultiplier();
    bool integer = m.type() == rv_integer;
    // The multiplier leaf may be shared: the visit changes a new one.
    if (integer) m = SymScalar(new RVInteger(As<RVInteger>(m.GetRValue())->Value()));
    m->VisitIntegerCoefficients(visitor);
    if (!visitor.HaveReplacement() || !integer) return;
    *LastPtr() = SymScalar(m.GetRValue());
    SetCachedValue(AsSCReal());
}

// ---- expansion and rational simplification ----

SymScalar ProductRValue::ExpandNumDen() {
    SymScalar numerator;
    SymScalar denominator;
    ExtractNumeratorDenominator(numerator, denominator, false);
    return numerator->Expand() / denominator->Expand();
}

SymScalar ProductRValue::RationalSimplify() {
    SymScalar numerator;
    SymScalar denominator;
    ExtractNumeratorDenominator(numerator, denominator, false);
    SymScalar g;
    numerator = numerator->RemoveGCD(denominator, g, false);
    return (numerator * pow(denominator, SymScalar(-1)))->EvaluateNode();
}

// ---- root factors ----

bool ProductRValue::ContainsTermsSqrtT(SymScalar const& t) const {
    SymScalarListIterator it(m_operands);
    for (SymScalar* factor = it.Head(); factor; factor = it.Next()) {
        int code = factor->type();
        if (((code == rv_power && (*factor)->IsSqrt()) || code == rv_fabs) && factor->Contains(t)) return true;
    }
    return false;
}
