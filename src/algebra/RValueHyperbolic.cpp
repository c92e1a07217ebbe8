#include "algebra/RValueFunctions.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"

namespace {

SymScalar Int(int value) { return SymScalar(value); }
SymScalar EN(SymScalar const& h) { return h->EvaluateNode(); }
SymScalar Squared(SymScalar const& u) { return pow(u, Int(2)); }
bool IsVBA(VBStyle style) { return static_cast<int>(style) == 1; }

}  // namespace

// ---- exact evaluation ----

SymScalar SinhRValue::EvaluateNode() {
    if (!CheckArguments()) return ArgumentError();
    SymScalar const& u = m_operand[0];
    if (u.IsZero()) return Int(0);
    if (u.type() == rv_asinh) return u->First();
    // Odd.
    if (u->LeadingCoefficientSign() < 0) {
        SymScalar s = EN(-u);
        return EN(-sinh(s));
    }
    return sinh(u);
}

SymScalar CoshRValue::EvaluateNode() {
    if (!CheckArguments()) return ArgumentError();
    SymScalar const& u = m_operand[0];
    if (u.IsZero()) return Int(1);
    if (u.type() == rv_acosh) return u->First();
    // Even.
    if (u->LeadingCoefficientSign() < 0) return cosh(EN(-u));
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

SymScalar SinhRValue::InTermsOfExp() {
    SymScalar const& u = m_operand[0];
    return ((exp(u) - exp(-u)) / Int(2))->Evaluate();
}

SymScalar CoshRValue::InTermsOfExp() {
    SymScalar const& u = m_operand[0];
    return ((exp(u) + exp(-u)) / Int(2))->Evaluate();
}

SymScalar TanhRValue::InTermsOfExp() {
    SymScalar const& u = m_operand[0];
    return (Int(2) / (Int(1) + exp((-Int(2)) * u)) - Int(1))->Evaluate();
}

SymScalar ASinhRValue::InTermsOfLog() {
    SymScalar const& u = m_operand[0];
    return log(u + sqrt(Int(1) + u * u))->Evaluate();
}

SymScalar ACoshRValue::InTermsOfLog() {
    SymScalar const& u = m_operand[0];
    return log(u + sqrt(u * u - Int(1)))->Evaluate();
}

SymScalar ATanhRValue::InTermsOfLog() {
    SymScalar const& u = m_operand[0];
    return log(sqrt((Int(1) + u) / (Int(1) - u)))->Evaluate();
}

// ---- printers: Java and VBA lack the hyperbolic functions ----

#define LUMBRA_FORWARD_HYPERBOLIC_PRINTERS(Class)                                              \
    CEString Class::AsJavaString(bool index_form) {                                           \
        return Parenthesize(InTermsOfExp()->AsJavaString(index_form));                        \
    }                                                                                         \
    CEString Class::AsVBString(VBStyle style) {                                               \
        if (IsVBA(style)) return Parenthesize(InTermsOfExp()->AsVBString(style));             \
        return UnaryRValue::AsVBString(style);                                                \
    }                                                                                         \
    CEString Class::AsCodeString(CodeGenerator& generator) {                                  \
        if (generator.HandleHyperbolics()) return UnaryRValue::AsCodeString(generator);       \
        return Parenthesize(InTermsOfExp()->AsCodeString(generator));                         \
    }

LUMBRA_FORWARD_HYPERBOLIC_PRINTERS(SinhRValue)
LUMBRA_FORWARD_HYPERBOLIC_PRINTERS(CoshRValue)
LUMBRA_FORWARD_HYPERBOLIC_PRINTERS(TanhRValue)

// C, C#, Java and both Visual Basic dialects lack the inverse hyperbolic functions.
#define LUMBRA_INVERSE_HYPERBOLIC_PRINTERS(Class)                                                       \
    CEString Class::AsCString() { return Parenthesize(InTermsOfLog()->AsCString()); }                   \
    CEString Class::AsCSharpString() { return Parenthesize(InTermsOfLog()->AsCSharpString()); }         \
    CEString Class::AsJavaString(bool index_form) {                                                    \
        return Parenthesize(InTermsOfLog()->AsJavaString(index_form));                                 \
    }                                                                                                  \
    CEString Class::AsVBString(VBStyle style) { return Parenthesize(InTermsOfLog()->AsVBString(style)); } \
    CEString Class::AsCodeString(CodeGenerator& generator) {                                           \
        if (generator.HandleArcHyperbolics()) return UnaryRValue::AsCodeString(generator);             \
        return Parenthesize(InTermsOfLog()->AsCodeString(generator));                                  \
    }

LUMBRA_INVERSE_HYPERBOLIC_PRINTERS(ASinhRValue)
LUMBRA_INVERSE_HYPERBOLIC_PRINTERS(ACoshRValue)
LUMBRA_INVERSE_HYPERBOLIC_PRINTERS(ATanhRValue)
