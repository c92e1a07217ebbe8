/*
 * Evaluates logarithm and exponential nodes exactly and differentiates them, along with square
 * roots and degree conversions, by the chain rule. Evaluation rejects bad arguments first, then
 * folds exact cases, and otherwise builds a new node together with its numeric value. The
 * derivatives rely on dependence marks that must already reflect the variable passed in.
 */
#include "algebra/RValueFunctions.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"

// ---- exact evaluation ----

SymScalar LogRValue::EvaluateNode() {
    if (!CheckArguments()) return ArgumentError();
    SymScalar const& u = m_operand[0];
    if (u.IsOne()) return SymScalar(0);
    // The inverse pair cancels without rounding: log(exp(u)) gives u itself.
    if (u.type() == rv_exp) return u->First();
    return SymScalar(new LogRValue(u), log(u.RealValue()));
}

SymScalar ExpRValue::EvaluateNode() {
    if (!CheckArguments()) return ArgumentError();
    SymScalar const& u = m_operand[0];
    if (u.IsZero()) return SymScalar(1);
    if (u.type() == rv_log) return u->First();
    return SymScalar(new ExpRValue(u), exp(u.RealValue()));
}

// ---- derivatives ----

namespace {
SymScalar Int(int value) { return SymScalar(value); }
} // namespace

SymScalar LogRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return Int(0);
    return m_operand[0]->Derivative(x) / m_operand[0];
}

SymScalar ExpRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return Int(0);
    return m_operand[0]->Derivative(x) * exp(m_operand[0]);
}

SymScalar SqrtRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return Int(0);
    // For an operand 3x this gives 3 / (2 sqrt(3x)).
    return m_operand[0]->Derivative(x) / (Int(2) * sqrt(m_operand[0]));
}

SymScalar DegreeToRadianRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return Int(0);
    return (m_operand[0]->Derivative(x) * SymPi()) / Int(180);
}
