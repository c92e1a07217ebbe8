#include "algebra/RValueFunctions.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"

namespace {

SymScalar Int(int value) { return SymScalar(value); }
SymScalar EN(SymScalar const& h) { return h->EvaluateNode(); }
SymScalar Squared(SymScalar const& u) { return pow(u, Int(2)); }

} // namespace

// ---- exact evaluation ----

SymScalar SinhRValue::EvaluateNode() {
    if (!CheckArguments()) return ArgumentError();
    SymScalar const& u = m_operand[0];
    if (u.IsZero()) return Int(0);
    if (u.type() == rv_asinh) return u->First();
    // Odd.
    SymScalar s;
    if (NegationLeadsPositive(u, s)) return EN(-sinh(s));
    return sinh(u);
}

SymScalar CoshRValue::EvaluateNode() {
    if (!CheckArguments()) return ArgumentError();
    SymScalar const& u = m_operand[0];
    if (u.IsZero()) return Int(1);
    if (u.type() == rv_acosh) return u->First();
    // Even.
    if (SymScalar s; NegationLeadsPositive(u, s)) return cosh(s);
    return cosh(u);
}

// ---- derivatives ----

SymScalar SinhRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return Int(0);
    return m_operand[0]->Derivative(x) * cosh(m_operand[0]);
}

SymScalar CoshRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return Int(0);
    return m_operand[0]->Derivative(x) * sinh(m_operand[0]);
}

SymScalar TanhRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return Int(0);
    return m_operand[0]->Derivative(x) / Squared(cosh(m_operand[0]));
}

SymScalar ASinhRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return Int(0);
    SymScalar const& u = m_operand[0];
    return u->Derivative(x) / sqrt(Int(1) + Squared(u));
}

SymScalar ACoshRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return Int(0);
    SymScalar const& u = m_operand[0];
    return u->Derivative(x) / sqrt(Int(-1) + Squared(u));
}

SymScalar ATanhRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return Int(0);
    SymScalar const& u = m_operand[0];
    return (-u->Derivative(x)) / (Int(-1) + Squared(u));
}

// ---- through exponentials and logarithms, for targets without them ----

SymScalar SinhRValue::InTermsOfExp() const {
    SymScalar const& u = m_operand[0];
    return ((exp(u) - exp(-u)) / Int(2))->Evaluate();
}

SymScalar CoshRValue::InTermsOfExp() const {
    SymScalar const& u = m_operand[0];
    return ((exp(u) + exp(-u)) / Int(2))->Evaluate();
}

SymScalar TanhRValue::InTermsOfExp() const {
    SymScalar const& u = m_operand[0];
    return (Int(2) / (Int(1) + exp((-Int(2)) * u)) - Int(1))->Evaluate();
}

SymScalar ASinhRValue::InTermsOfLog() const {
    SymScalar const& u = m_operand[0];
    return log(u + sqrt(Int(1) + u * u))->Evaluate();
}

SymScalar ACoshRValue::InTermsOfLog() const {
    SymScalar const& u = m_operand[0];
    return log(u + sqrt(u * u - Int(1)))->Evaluate();
}

SymScalar ATanhRValue::InTermsOfLog() const {
    SymScalar const& u = m_operand[0];
    return log(sqrt((Int(1) + u) / (Int(1) - u)))->Evaluate();
}
