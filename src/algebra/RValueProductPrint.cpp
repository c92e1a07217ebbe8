// Printing of products: fully parenthesised joins in the text and code
// notations; content MathML and the layout show quotients as fractions, and
// the layout puts the numeric multiplier (stored last) in front.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "mathlayout/MathUIObject.h"

namespace {
CEString const kOpen("(");
CEString const kSeparator("*");
CEString const kClose(")");
}  // namespace

CEString ProductRValue::AsString(int format) { return NaryRValue::AsString(format, kOpen, kSeparator, kClose); }
CEString ProductRValue::AsCString() { return NaryRValue::AsCString(kOpen, kSeparator, kClose); }
CEString ProductRValue::AsCSharpString() { return NaryRValue::AsCSharpString(kOpen, kSeparator, kClose); }

CEString ProductRValue::AsCodeString(CodeGenerator& generator) {
    return NaryRValue::AsCodeString(generator, kOpen, kSeparator, kClose);
}

CEString ProductRValue::AsVBString(VBStyle style) { return NaryRValue::AsVBString(style, kOpen, kSeparator, kClose); }

#define LUMBRA_JOINED_FLAG_PRINTER(Name) \
    CEString ProductRValue::Name(bool index_form) { return NaryRValue::Name(index_form, kOpen, kSeparator, kClose); }
LUMBRA_JOINED_FLAG_PRINTER(AsMathematicaString)
LUMBRA_JOINED_FLAG_PRINTER(AsJavaString)
LUMBRA_JOINED_FLAG_PRINTER(AsMapleString)
LUMBRA_JOINED_FLAG_PRINTER(AsMupadString)
LUMBRA_JOINED_FLAG_PRINTER(AsDeriveString)
LUMBRA_JOINED_FLAG_PRINTER(AsMaximaString)
LUMBRA_JOINED_FLAG_PRINTER(AsNSpireString)
#undef LUMBRA_JOINED_FLAG_PRINTER

CEString ProductRValue::AsMathML(MathMLWriter* writer) {
    SymScalar numerator;
    SymScalar denominator;
    ExtractNumeratorDenominator(numerator, denominator, false);
    if (denominator.IsOne()) return NaryRValue::AsMathML(writer);
    SymScalar quotient(new DivideRValue(numerator, denominator));
    return quotient->AsMathML(writer);
}

SCMUIObject ProductRValue::AsMUIObject(MathDisplayStyle const& style) {
    SymScalar numerator;
    SymScalar denominator;
    ExtractNumeratorDenominator(numerator, denominator, false);
    if (!denominator.IsOne()) {
        SymScalar quotient(new DivideRValue(numerator, denominator));
        return quotient->AsMUIObject(style);
    }
    SymScalar negated;
    if (TermIsMinus(negated)) {
        SCMUIObject layout = negated->AsMUIObject(style);
        if (negated.type() == rv_sum) layout = layout->Parenthesize();
        return SCMUIObject(CEString("-")) + layout;
    }
    auto factor_layout = [&](SymScalar const& factor) {
        SCMUIObject layout = factor->AsMUIObject(style);
        return factor.type() == rv_sum ? layout->Parenthesize() : layout;
    };
    SymScalarListIterator it(m_operands);
    SymScalar* factor = it.Head();
    if (!factor) return SCMUIObject();
    // Later factors go in front, so the multiplier stored last comes first.
    SCMUIObject result = factor_layout(*factor);
    for (factor = it.Next(); factor; factor = it.Next())
        result = factor_layout(*factor) + SCMUIObject(CEString(L"\u00B7")) + result;
    return result;
}
