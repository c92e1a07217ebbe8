// Printing of products: fully parenthesised joins in the text and code
// notations; content MathML and the layout show quotients as fractions, and
// the layout puts the numeric multiplier (stored last) in front.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValuePrint.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathUIObject.h"

namespace {

bool IsFactorMinusOne(SymScalar const& factor) { return factor.GetRValue() && factor->IsMinusOne(); }

// The factor a two-factor product multiplies by -1, or null.
RValue const* NegatedFactor(RValue const* node, SymScalar& factor) {
    if (!node || (node->type() != rv_product && node->type() != rv_binary_product) || node->Length() != 2)
        return nullptr;
    SymScalar first = node->First();
    SymScalar second = node->Second();
    if (IsFactorMinusOne(first)) factor = second;
    else if (IsFactorMinusOne(second)) factor = first;
    else return nullptr;
    return factor.GetRValue();
}

} // namespace

bool PrintAsMinusSign(PrintContext const& context, RValue const* node) {
    // Only the page's script: its assignments are read on every redraw, and
    // -x is exactly (-1)*x in floating point.
    if (context.notation != Notation::Code || !dynamic_cast<JavaScriptAppletCodeGenerator*>(context.generator))
        return false;
    SymScalar factor;
    if (!NegatedFactor(node, factor)) return false;
    // Nested negations cancel in pairs; the chain is as deep as the tree.
    bool negative = true;
    SymScalar inner;
    while (NegatedFactor(factor.GetRValue(), inner)) {
        negative = !negative;
        factor = inner;
    }
    if (!negative) {
        factor->Print(context);
        return true;
    }
    context.out += L"(-";
    factor->Print(context);
    context.out += L")";
    return true;
}

void ProductRValue::PrintNode(PrintContext const& context) const {
    if (PrintAsMinusSign(context, this)) return;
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
