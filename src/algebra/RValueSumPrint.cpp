// Printing of sums: fully parenthesised joins in the text and code
// notations; the layout turns negative terms into subtraction.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValuePagePrint.h"
#include "mathlayout/MathUIObject.h"

void SumRValue::PrintNode(PrintContext const& context) const {
    if (PrintPageSum(context, m_operands)) return;
    if (context.notation == Notation::MathML) NaryRValue::PrintNode(context);
    else PrintJoined(context, L"(", L"+", L")");
}

SCMUIObject SumRValue::AsMUIObject(MathDisplayStyle const& style) {
    SymScalarListIterator it(m_operands);
    SymScalar* term = it.Head();
    if (!term) return SCMUIObject();
    // The first term shows its own sign.
    MUIRowBuilder result;
    result.Append((*term)->AsMUIObject(style));
    for (term = it.Next(); term; term = it.Next()) {
        SymScalar negated;
        if ((*term)->TermIsMinus(negated)) {
            SCMUIObject layout = negated->AsMUIObject(style);
            if (negated.type() == rv_sum) layout = layout->Parenthesize();
            result.Append(SCMUIObject(CEString("-")));
            result.Append(layout);
        } else {
            result.Append(SCMUIObject(CEString("+")));
            result.Append((*term)->AsMUIObject(style));
        }
    }
    return result.Result();
}
