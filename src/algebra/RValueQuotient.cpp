// The kinds that the arithmetic never builds: the quotient and negation nodes
// (printers and stored trees) and the two-operand sum, product and
// difference of stored trees. They keep their shape through evaluation.

#include "algebra/RValueArithmetic.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"

// Differentiates the quotient, the negation and the two-operand sum, difference and product, and
// makes new nodes of the same kinds. Each derivative asks the operands for theirs and joins the
// results with the ordinary operators. The quotient and the product first read the dependence
// mark, which must already be set for the x passed in.
CEString DivideRValue::MathMLTag() const { return CEString("divide"); }

SymScalar DivideRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return SymScalar(0);
    SymScalar const& a = m_operand[0];
    SymScalar const& b = m_operand[1];
    SymScalar da = a->Derivative(x);
    SymScalar db = b->Derivative(x);
    // The order in the numerator fixes the sign. For x over 3, da is 1 and db is 0, giving (1·3 -
    // x·0)/3^2, which is 1/3.
    return (da * b - a * db) / pow(b, SymScalar(2));
}

SymScalar UMinusRValue::Derivative(SymScalar& x) { return -m_operand[0]->Derivative(x); }

CEString DifferenceRValue::MathMLTag() const { return CEString("minus"); }

SymScalar DifferenceRValue::Derivative(SymScalar& x) {
    return m_operand[0]->Derivative(x) - m_operand[1]->Derivative(x);
}

SymScalar BinarySumRValue::Derivative(SymScalar& x) {
    return m_operand[0]->Derivative(x) + m_operand[1]->Derivative(x);
}

SymScalar BinaryProductRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return SymScalar(0);
    SymScalar const& a = m_operand[0];
    SymScalar const& b = m_operand[1];
    return a->Derivative(x) * b + a * b->Derivative(x);
}

std::unique_ptr<RValue> DivideRValue::CreateSameType(SymScalar const& a, SymScalar const& b) const {
    // Built directly and not with the division operator, so 6 over 3 stays a quotient node with
    // its numerator first.
    return std::make_unique<DivideRValue>(a, b);
}

std::unique_ptr<RValue> UMinusRValue::CreateSameType(SymScalar const& a) const {
    return std::make_unique<UMinusRValue>(a);
}

std::unique_ptr<RValue> DifferenceRValue::CreateSameType(SymScalar const& a, SymScalar const& b) const {
    return std::make_unique<DifferenceRValue>(a, b);
}

std::unique_ptr<RValue> BinarySumRValue::CreateSameType(SymScalar const& a, SymScalar const& b) const {
    return std::make_unique<BinarySumRValue>(a, b);
}

std::unique_ptr<RValue> BinaryProductRValue::CreateSameType(SymScalar const& a, SymScalar const& b) const {
    return std::make_unique<BinaryProductRValue>(a, b);
}
