// The kinds that the arithmetic never builds: the quotient and negation nodes
// (printers and stored trees) and the two-operand sum, product and
// difference of stored trees. They keep their shape through evaluation.

#include "algebra/RValueArithmetic.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"

CEString DivideRValue::MathMLTag() { return CEString("divide"); }

CEString DivideRValue::AsString(int format) {
    return Parenthesize(m_operand[0].AsString(format)) + CEString("/") + Parenthesize(m_operand[1].AsString(format));
}

CEString DivideRValue::AsCodeString(CodeGenerator& generator) {
    CEString a = m_operand[0]->AsCodeString(generator);
    CEString b = m_operand[1]->AsCodeString(generator);
    if (m_operand[0]->IsNumeric() && m_operand[1]->IsNumeric()) {
        SCReal va = m_operand[0]->AsSCReal();
        SCReal vb = m_operand[1]->AsSCReal();
        // A denominator near zero is left to the generated code.
        if (!(fabs(vb) < SCReal(1e-8))) return (va * vb.inverse()).AsString(15);
    }
    return Parenthesize(a) + CEString("/") + Parenthesize(b);
}

SymScalar DivideRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return SymScalar(0);
    SymScalar const& a = m_operand[0];
    SymScalar const& b = m_operand[1];
    SymScalar da = a->Derivative(x);
    SymScalar db = b->Derivative(x);
    return (da * b - a * db) / pow(b, SymScalar(2));
}

CEString UMinusRValue::FunctionName() { return CEString("-"); }
CEString UMinusRValue::MathMLTag() { return CEString("minus"); }
CEString UMinusRValue::AsString(int format) { return CEString("-(") + m_operand[0].AsString(format) + CEString(")"); }
SymScalar UMinusRValue::Derivative(SymScalar& x) { return -m_operand[0]->Derivative(x); }

CEString DifferenceRValue::MathMLTag() { return CEString("minus"); }

CEString DifferenceRValue::AsString(int format) {
    return Parenthesize(m_operand[0].AsString(format)) + CEString("-") + Parenthesize(m_operand[1].AsString(format));
}

SymScalar DifferenceRValue::Derivative(SymScalar& x) {
    return m_operand[0]->Derivative(x) - m_operand[1]->Derivative(x);
}

CEString BinarySumRValue::AsString(int format) {
    return m_operand[0].AsString(format) + CEString("+") + m_operand[1].AsString(format);
}

SymScalar BinarySumRValue::Derivative(SymScalar& x) {
    return m_operand[0]->Derivative(x) + m_operand[1]->Derivative(x);
}

CEString BinaryProductRValue::AsString(int format) {
    return Parenthesize(m_operand[0].AsString(format)) + CEString("*") + Parenthesize(m_operand[1].AsString(format));
}

SymScalar BinaryProductRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return SymScalar(0);
    SymScalar const& a = m_operand[0];
    SymScalar const& b = m_operand[1];
    return a->Derivative(x) * b + a * b->Derivative(x);
}
