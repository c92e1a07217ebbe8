// Printing of powers. The text notations write one form, "(b)^(e)" or the
// notation's power function, from the table of notation words; code and
// content MathML recognise reciprocals (negative exponents), square roots
// (exponent 1/2) and, in code, small integer powers of a variable. Those
// shapes are printed directly: the denominator of 1/b^m is printed from b and
// m, and m itself, for a negative number exponent, is printed from the
// number's negated value without a node of its own.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValuePrint.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathUIObject.h"

namespace {

// The exponent of a power as printed: a node, or the negation of a negative
// number leaf (the exponent m of the denominator of 1/b^m).
class Exponent {
public:
    explicit Exponent(SymScalar const& handle) : m_handle(&handle), m_negated(false) {}
    static Exponent Negation(SymScalar const& number) { return Exponent(number, true); }

    RValue* Node() const { return m_handle->GetRValue(); }
    SymScalar const& Handle() const { return *m_handle; }
    bool IsNegation() const { return m_negated; }

    bool IsOne() const {
        if (!m_negated) return m_handle->IsOne();
        switch (Node()->type()) {
        case rv_integer: return Integer().Compare(static_cast<short>(-1)) == 0;
        case rv_real: {
            SCReal value = -Real();
            return value.IsFinite() && value.AsDouble() - 1.0 < 1e-8 && value.AsDouble() - 1.0 > -1e-8;
        }
        default: return false;
        }
    }

    bool IsHalf() const {
        if (!m_negated) return Node()->IsHalf();
        return Node()->type() == rv_rational && Node()->IsMinusHalf();
    }

    bool IsNumeric() const { return m_negated || Node()->IsNumeric(); }

    // An integer that fits 16 bits, with its value.
    bool ShortInteger(long& value) const {
        if (Node()->type() != rv_integer) return false;
        LongInteger integer = Integer();
        if (m_negated) integer.Negate();
        if (!integer.IsShort()) return false;
        value = integer.AsLong();
        return true;
    }

    // The value of the exponent, a number leaf.
    SCReal Value() const {
        if (!m_negated) return Node()->AsSCReal();
        switch (Node()->type()) {
        case rv_integer: return Negated(Integer()).AsSCReal();
        case rv_rational: return RVRational::ValueOf(NegatedFraction());
        case rv_real: return -Real();
        default: return SCReal(As<RVInfiniteNumber>(Node())->IsPlus() ? nt_minus_infinity : nt_plus_infinity);
        }
    }

    void Print(PrintContext const& context) const {
        if (!m_negated) {
            Node()->Print(context);
            return;
        }
        switch (Node()->type()) {
        case rv_integer: RVInteger::PrintValue(context, Negated(Integer())); return;
        case rv_rational: RVRational::PrintValue(context, NegatedFraction()); return;
        case rv_real: RVReal::PrintValue(context, -Real()); return;
        default: RVInfiniteNumber::PrintValue(context, !As<RVInfiniteNumber>(Node())->IsPlus()); return;
        }
    }

private:
    Exponent(SymScalar const& handle, bool negated) : m_handle(&handle), m_negated(negated) {}

    LongInteger const& Integer() const { return As<RVInteger>(Node())->Value(); }
    SCReal const& Real() const { return As<RVReal>(Node())->Value(); }

    static LongInteger Negated(LongInteger value) {
        value.Negate();
        return value;
    }

    Rational NegatedFraction() const {
        Rational const& value = As<RVRational>(Node())->Value();
        return Rational(Negated(value.Numerator()), value.Denominator());
    }

    SymScalar const* m_handle;
    bool m_negated;
};

// Whether the exponent is negative, -m; m goes to minus. A negative number
// is negated without a node; another exponent through TermIsMinus, whose
// result held keeps.
bool Reciprocal(Exponent const& exponent, SymScalar& held, Exponent& minus) {
    // The negation of a negative number is not negative.
    if (exponent.IsNegation()) return false;
    RValue* node = exponent.Node();
    switch (node->type()) {
    case rv_integer:
    case rv_rational:
    case rv_real:
    case rv_infinity:
        if (!node->IsNegative()) return false;
        minus = Exponent::Negation(exponent.Handle());
        return true;
    default:
        if (!node->TermIsMinus(held)) return false;
        minus = Exponent(held);
        return true;
    }
}

void PrintPowerCode(PrintContext const& context, SymScalar const& base, Exponent const& exponent);

// 1/(base^m) as code: the number when the denominator is numeric and not
// near zero, else "(1.0)/(denominator)".
void PrintReciprocalCode(PrintContext const& context, SymScalar const& base, Exponent const& m) {
    bool whole_base = m.IsOne();
    if (base->IsNumeric() && (whole_base || m.IsNumeric())) {
        SCReal denominator = whole_base ? base->AsSCReal() : pow(base->AsSCReal(), m.Value());
        // A denominator near zero is left to the generated code.
        if (!(fabs(denominator) < SCReal(1e-8))) {
            context.out += context.generator->NumberText(LongInteger(1).AsSCReal() * denominator.inverse());
            return;
        }
    }
    context.out += L'(';
    RVInteger::PrintValue(context, LongInteger(1));
    context.out += L")/(";
    if (whole_base) base->Print(context);
    else PrintPowerCode(context, base, m);
    context.out += L')';
}

void PrintPowerCode(PrintContext const& context, SymScalar const& base, Exponent const& exponent) {
    SymScalar held;
    Exponent m = exponent;
    if (Reciprocal(exponent, held, m)) {
        PrintReciprocalCode(context, base, m);
        return;
    }
    CodeGenerator& generator = *context.generator;
    if (exponent.IsHalf()) {
        context.out += generator.FunctionName(rv_sqrt);
        context.out += L'(';
        base->Print(context);
        context.out += L')';
        return;
    }
    long count = 0;
    // x^0 is 1, not x: only positive counts become products.
    if (base->IsVariable() && exponent.ShortInteger(count) && count >= 1 && count <= 5) {
        base->Print(context);
        for (long i = 1; i < count; ++i) {
            context.out += L'*';
            base->Print(context);
        }
        return;
    }
    CodeGenerator::CodeForm form = generator.PowerForm();
    context.out += form.open;
    base->Print(context);
    context.out += form.middle;
    exponent.Print(context);
    context.out += form.close;
}

void PrintPowerMathML(PrintContext const& context, SymScalar const& base, Exponent const& exponent) {
    SymScalar held;
    Exponent m = exponent;
    CEString& out = context.out;
    if (Reciprocal(exponent, held, m)) {
        out += L"<apply><divide/>";
        RVInteger::PrintValue(context, LongInteger(1));
        if (m.IsOne()) base->Print(context);
        else PrintPowerMathML(context, base, m);
        out += L"</apply>";
        return;
    }
    if (exponent.IsHalf()) {
        out += L"<apply><root/>";
        base->Print(context);
        out += L"</apply>";
        return;
    }
    out += L"<apply><power/>";
    base->Print(context);
    exponent.Print(context);
    out += L"</apply>";
}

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
    case rv_uminus: return true;
    case rv_integer:
    case rv_real:
    case rv_infinity: return base->Sign() == rv_sign_negative;
    default: return false;
    }
}

// With a negative exponent -m, the denominator of 1 / base^m: the base itself
// when m is 1, else a power node made directly (no normal form).
bool LayoutReciprocal(SymScalar const& base, SymScalar const& exponent, SymScalar& denominator) {
    SymScalar m;
    if (!exponent->TermIsMinus(m)) return false;
    denominator = m.IsOne() ? base : SymScalar(new PowerRValue(base, m));
    return true;
}

} // namespace

void PowerRValue::PrintNode(PrintContext const& context) const {
    SymScalar const& base = m_operand[0];
    switch (context.notation) {
    case Notation::Code: PrintPowerCode(context, base, Exponent(m_operand[1])); return;
    case Notation::MathML: PrintPowerMathML(context, base, Exponent(m_operand[1])); return;
    default: break;
    }
    NotationWords const& words = WordsOf(context.notation);
    context.out += context.index_form && words.power_index_open ? words.power_index_open : words.power_open;
    base->Print(context);
    context.out += words.power_middle;
    m_operand[1]->Print(context);
    context.out += words.power_close;
}

SCMUIObject PowerRValue::AsMUIObject(MathDisplayStyle const& style) {
    SymScalar const& base = m_operand[0];
    SymScalar denominator;
    if (LayoutReciprocal(base, m_operand[1], denominator))
        return SymScalar(new DivideRValue(SymScalar(1), denominator))->AsMUIObject(style);
    if (m_operand[1]->IsHalf()) return SCMUIObject(new MUISqrt(base->AsMUIObject(style)));
    SCMUIObject base_layout = base->AsMUIObject(style);
    if (LayoutBaseNeedsParentheses(base)) base_layout = base_layout->Parenthesize();
    return SCMUIObject(new MUISuperscript(base_layout, m_operand[1]->AsMUIObject(style)));
}
