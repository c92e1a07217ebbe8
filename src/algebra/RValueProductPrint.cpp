// Printing of products: fully parenthesised joins in the text and code
// notations; content MathML and the layout show quotients as fractions, and
// the layout puts the numeric multiplier (stored last) in front.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValuePagePrint.h"
#include "algebra/RValuePrint.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathUIObject.h"

#include <cwctype>
#include <string>
#include <vector>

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

bool IsPageScript(PrintContext const& context) {
    return context.notation == Notation::Code && dynamic_cast<JavaScriptAppletCodeGenerator*>(context.generator);
}

// Writes factor, or its negation when negative, cancelling the nested negations of single factors.
void PrintSigned(PrintContext const& context, SymScalar factor, bool negative) {
    // The chain is as deep as the tree.
    SymScalar inner;
    while (NegatedFactor(factor.GetRValue(), inner)) {
        negative = !negative;
        factor = inner;
    }
    if (!negative) {
        factor->Print(context);
        return;
    }
    context.out += L"(-";
    factor->Print(context);
    context.out += L")";
}

// Whether text is "(1.0)/(" + d + ")", the reciprocal of d, with its first parenthesis closed last.
bool IsReciprocalText(CEString const& text) {
    static std::wstring const kOne = L"(1.0)/(";
    if (text.size() <= kOne.size() || text.compare(0, kOne.size(), kOne) != 0 || text.back() != L')') return false;
    int depth = 0;
    for (size_t i = kOne.size() - 1; i < text.size(); ++i) {
        if (text[i] == L'(') ++depth;
        else if (text[i] == L')' && --depth == 0) return i + 1 == text.size();
    }
    return false;
}

bool IsNameChar(wchar_t c) { return std::iswalnum(c) || c == L'_' || c == L'$'; }

// Whether the sign at text[at] is that of a number's exponent, as in 1.5e-7.
bool IsExponentSign(CEString const& text, size_t at) {
    if (at < 2 || (text[at - 1] != L'e' && text[at - 1] != L'E')) return false;
    size_t start = at - 1;
    while (start > 0 && (std::iswdigit(text[start - 1]) || text[start - 1] == L'.')) --start;
    return start < at - 1 && (start == 0 || !IsNameChar(text[start - 1]));
}

// The text a term "(-x)" negates, when x binds at least as tightly as a product, so that "a-x"
// subtracts all of it; empty otherwise.
CEString NegatedTermText(CEString const& text) {
    if (text.size() < 4 || text.compare(0, 2, L"(-") != 0 || text.back() != L')') return CEString();
    int depth = 0;
    for (size_t i = 2; i + 1 < text.size(); ++i) {
        wchar_t const c = text[i];
        if (c == L'(' || c == L'[') ++depth;
        else if (c == L')' || c == L']') {
            // The opening parenthesis closes before the end: not one negated term.
            if (--depth < 0) return CEString();
        } else if (depth == 0 && !IsNameChar(c) && c != L'.' && c != L'*' && c != L'/' &&
                   !((c == L'+' || c == L'-') && IsExponentSign(text, i)))
            return CEString();
    }
    if (depth != 0) return CEString();
    return CEString(text.substr(2, text.size() - 3));
}

} // namespace

bool PrintAsMinusSign(PrintContext const& context, RValue const* node) {
    // Only the page's script: its assignments are read on every redraw, and
    // -x is exactly (-1)*x in floating point.
    if (!IsPageScript(context)) return false;
    SymScalar factor;
    if (!NegatedFactor(node, factor)) return false;
    PrintSigned(context, factor, true);
    return true;
}

// The page's script writes a product without its factors -1, negated when they are odd in number,
// and a later factor 1/d as a division by d: in floating point a*(-1)*b is -(a*b) and a*1/d is
// a/d, to the last bit, so the page computes what it computed before in fewer characters.
bool PrintPageProduct(PrintContext const& context, SymScalarList const& operands) {
    if (!IsPageScript(context)) return false;
    std::vector<SymScalar> factors;
    bool negative = false;
    SymScalarListIterator it(operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next()) {
        if (IsFactorMinusOne(*operand)) negative = !negative;
        else factors.push_back(*operand);
    }
    if (factors.empty()) return false;
    if (factors.size() == 1) {
        PrintSigned(context, factors.front(), negative);
        return true;
    }
    context.out += negative ? L"(-(" : L"(";
    for (size_t i = 0; i < factors.size(); ++i) {
        CEString text;
        PrintContext inner{text,           context.notation, context.format, context.index_form, context.generator,
                           context.writer, context.read_back};
        factors[i]->Print(inner);
        if (i > 0 && IsReciprocalText(text)) {
            context.out += L"/";
            context.out.append(text, 6, std::wstring::npos);
            continue;
        }
        if (i > 0) context.out += L"*";
        context.out += text;
    }
    context.out += negative ? L"))" : L")";
    return true;
}

// The page's script writes a later term -x of a sum as a subtraction of x: a+(-x) is a-x in
// floating point, to the last bit.
bool PrintPageSum(PrintContext const& context, SymScalarList const& operands) {
    if (!IsPageScript(context)) return false;
    context.out += L"(";
    bool first = true;
    SymScalarListIterator it(operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next()) {
        CEString text;
        PrintContext inner{text,           context.notation, context.format, context.index_form, context.generator,
                           context.writer, context.read_back};
        (*operand)->Print(inner);
        CEString const negated = first ? CEString() : NegatedTermText(text);
        if (!negated.empty()) {
            context.out += L"-";
            context.out += negated;
        } else {
            if (!first) context.out += L"+";
            context.out += text;
        }
        first = false;
    }
    context.out += L")";
    return true;
}

void ProductRValue::PrintNode(PrintContext const& context) const {
    if (PrintPageProduct(context, m_operands)) return;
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
