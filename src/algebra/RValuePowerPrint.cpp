// Printing of powers. The algebra-system and direct C, C# and Java printers
// use one fixed form; code, content MathML and the layout recognise
// reciprocals (negative exponents), square roots (exponent 1/2) and, in code,
// small integer powers of a variable.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathUIObject.h"

namespace {

CEString OperatorForm(CEString const& base, CEString const& exponent) {
    return CEString("(") + base + CEString(")^(") + exponent + CEString(")");
}

CEString FunctionForm(char const* name, CEString const& base, CEString const& exponent) {
    return CEString(name) + base + CEString(",") + exponent + CEString(")");
}

// With a negative exponent -m, the denominator of 1 / base^m: the base itself
// when m is 1, else a power node made directly (no normal form).
bool Reciprocal(SymScalar const& base, SymScalar const& exponent, SymScalar& denominator) {
    SymScalar m;
    if (!exponent->TermIsMinus(m)) return false;
    denominator = m.IsOne() ? base : SymScalar(new PowerRValue(base, m));
    return true;
}

SymScalar OneOver(SymScalar const& denominator) { return SymScalar(new DivideRValue(SymScalar(1), denominator)); }

// The base needs brackets in the layout when it is compound, or when a
// superscript on it would read as applying to part of it: a negative number
// (-2 to the x would read as -(2^x)) or a fraction.
bool LayoutBaseNeedsParentheses(SymScalar const& base) {
    switch (base.type()) {
    case rv_sum:
    case rv_product:
    case rv_power:
    case rv_divide:
    case rv_rational:
    case rv_uminus:
        return true;
    case rv_integer:
    case rv_real:
    case rv_infinity:
        return base->Sign() == rv_sign_negative;
    default:
        return false;
    }
}

}  // namespace

CEString PowerRValue::AsString(int format) {
    return OperatorForm(m_operand[0].AsString(format), m_operand[1].AsString(format));
}

#define LUMBRA_POWER_FLAG_PRINTER(Name)                                                         \
    CEString PowerRValue::Name(bool index_form) {                                               \
        return OperatorForm(m_operand[0]->Name(index_form), m_operand[1]->Name(index_form));    \
    }
LUMBRA_POWER_FLAG_PRINTER(AsMathematicaString)
LUMBRA_POWER_FLAG_PRINTER(AsMapleString)
LUMBRA_POWER_FLAG_PRINTER(AsMupadString)
LUMBRA_POWER_FLAG_PRINTER(AsDeriveString)
LUMBRA_POWER_FLAG_PRINTER(AsMaximaString)
LUMBRA_POWER_FLAG_PRINTER(AsNSpireString)
#undef LUMBRA_POWER_FLAG_PRINTER

CEString PowerRValue::AsVBString(VBStyle style) {
    return OperatorForm(m_operand[0]->AsVBString(style), m_operand[1]->AsVBString(style));
}

CEString PowerRValue::AsCString() {
    return FunctionForm("pow(", m_operand[0]->AsCString(), m_operand[1]->AsCString());
}

CEString PowerRValue::AsCSharpString() {
    return FunctionForm("Math.Pow(", m_operand[0]->AsCSharpString(), m_operand[1]->AsCSharpString());
}

CEString PowerRValue::AsJavaString(bool index_form) {
    return FunctionForm(index_form ? "safePow(" : "Math.pow(", m_operand[0]->AsJavaString(index_form),
                        m_operand[1]->AsJavaString(index_form));
}

CEString PowerRValue::AsCodeString(CodeGenerator& generator) {
    SymScalar const& base = m_operand[0];
    SymScalar const& exponent = m_operand[1];
    SymScalar denominator;
    if (Reciprocal(base, exponent, denominator)) return OneOver(denominator)->AsCodeString(generator);
    if (exponent->IsHalf()) return SymScalar(new SqrtRValue(base))->AsCodeString(generator);
    if (exponent.type() == rv_integer && base->IsVariable() && exponent->IsShort()) {
        long count = static_cast<RVInteger*>(exponent.GetRValue())->Value().AsLong();
        // x^0 is 1, not x: only positive counts become products.
        if (count >= 1 && count <= 5) {
            CEString factor = base->AsCodeString(generator);
            CEString text = factor;
            for (long i = 1; i < count; ++i) text += CEString("*") + factor;
            return text;
        }
    }
    return generator.Power(base->AsCodeString(generator), exponent->AsCodeString(generator));
}

CEString PowerRValue::AsMathML(MathMLWriter* writer) {
    SymScalar const& base = m_operand[0];
    SymScalar denominator;
    if (Reciprocal(base, m_operand[1], denominator)) return OneOver(denominator)->AsMathML(writer);
    if (m_operand[1]->IsHalf()) return SymScalar(new SqrtRValue(base))->AsMathML(writer);
    return BinaryRValue::AsMathML(writer);
}

SCMUIObject PowerRValue::AsMUIObject(MathDisplayStyle const& style) {
    SymScalar const& base = m_operand[0];
    SymScalar denominator;
    if (Reciprocal(base, m_operand[1], denominator)) return OneOver(denominator)->AsMUIObject(style);
    if (m_operand[1]->IsHalf()) return SCMUIObject(new MUISqrt(base->AsMUIObject(style)));
    SCMUIObject base_layout = base->AsMUIObject(style);
    if (LayoutBaseNeedsParentheses(base)) base_layout = base_layout->Parenthesize();
    return SCMUIObject(new MUISuperscript(base_layout, m_operand[1]->AsMUIObject(style)));
}
