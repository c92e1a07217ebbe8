#include "algebra/RValueFunctions.h"
#include "algebra/RValueLeaves.h"
#include "base/CEString.h"

// ---- exact evaluation ----

SymScalar LogRValue::EvaluateNode() {
    if (!CheckArguments()) return ArgumentError();
    SymScalar const& u = m_operand[0];
    if (u.IsOne()) return SymScalar(0);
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

// ---- square root printers ----

// Always bracketed, whatever the argument's precedence.
CEString SqrtRValue::AsString(int format) {
    return CEString("(") + m_operand[0].AsString(format) + CEString(")^(1/2)");
}

CEString SqrtRValue::AsMathML(MathMLWriter* writer) {
    return CEString("<apply><root/>") + m_operand[0].AsMathML(writer) + CEString("</apply>");
}
