// Printing of sums: fully parenthesised joins in the text and code
// notations; the layout turns negative terms into subtraction.

#include "algebra/RValueKinds.h"
#include "algebra/RValuePrintSupport.h"
#include "mathlayout/MathUIObject.h"

using rv_print::Join;

CEString SumRValue::AsString(int format) {
    return Join(*this, "(", "+", ")", [&](SymScalar const& x) { return x.AsString(format); });
}

#define LUMBRA_SUM_FLAG_PRINTER(Name)                                                             \
    CEString SumRValue::Name(bool index_form) {                                                   \
        return Join(*this, "(", "+", ")", [&](SymScalar const& x) { return x->Name(index_form); }); \
    }
LUMBRA_FOR_EACH_FLAG_NOTATION(LUMBRA_SUM_FLAG_PRINTER)
#undef LUMBRA_SUM_FLAG_PRINTER

CEString SumRValue::AsCString() {
    return Join(*this, "(", "+", ")", [](SymScalar const& x) { return x->AsCString(); });
}

CEString SumRValue::AsCodeString(CodeGenerator& generator) {
    return Join(*this, "(", "+", ")", [&](SymScalar const& x) { return x->AsCodeString(generator); });
}

CEString SumRValue::AsCSharpString() {
    return Join(*this, "(", "+", ")", [](SymScalar const& x) { return x->AsCSharpString(); });
}

CEString SumRValue::AsVBString(VBStyle style) {
    return Join(*this, "(", "+", ")", [&](SymScalar const& x) { return x->AsVBString(style); });
}

SCMUIObject SumRValue::AsMUIObject(MathDisplayStyle const& style) {
    SymScalarListIterator it(m_operands);
    SymScalar* term = it.Head();
    if (!term) return SCMUIObject();
    // The first term shows its own sign.
    SCMUIObject result = (*term)->AsMUIObject(style);
    for (term = it.Next(); term; term = it.Next()) {
        SymScalar negated;
        if ((*term)->TermIsMinus(negated)) {
            SCMUIObject layout = negated->AsMUIObject(style);
            if (negated.type() == rv_sum) layout = layout->Parenthesize();
            result = result + SCMUIObject(CEString("-")) + layout;
        } else {
            result = result + SCMUIObject(CEString("+")) + (*term)->AsMUIObject(style);
        }
    }
    return result;
}
