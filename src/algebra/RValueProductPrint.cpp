// Printing of products: fully parenthesised joins in the text and code
// notations; content MathML and the layout show quotients as fractions, and
// the layout puts the numeric multiplier (stored last) in front.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "mathlayout/MathUIObject.h"

void ProductRValue::PrintNode(PrintContext const& context) const {
    if (context.notation != Notation::MathML) {
        PrintJoined(context, L"(", L"*", L")");
        return;
    }
    SymScalar numerator;
    SymScalar denominator;
    NumeratorDenominatorOf(m_operands, numerator, denominator, false);
    if (denominator.IsOne()) {
        NaryRValue::PrintNode(context);
        return;
    }
    context.out += L"<apply><divide/>";
    numerator->Print(context);
    denominator->Print(context);
    context.out += L"</apply>";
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
