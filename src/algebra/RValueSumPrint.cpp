// Printing of sums: fully parenthesised joins in the text and code
// notations; the layout turns negative terms into subtraction.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "mathlayout/MathUIObject.h"

namespace {
CEString const kOpen("(");
CEString const kSeparator("+");
CEString const kClose(")");
}  // namespace

CEString SumRValue::AsString(int format) { return NaryRValue::AsString(format, kOpen, kSeparator, kClose); }
CEString SumRValue::AsCString() { return NaryRValue::AsCString(kOpen, kSeparator, kClose); }
CEString SumRValue::AsCSharpString() { return NaryRValue::AsCSharpString(kOpen, kSeparator, kClose); }

CEString SumRValue::AsCodeString(CodeGenerator& generator) {
    return NaryRValue::AsCodeString(generator, kOpen, kSeparator, kClose);
}

CEString SumRValue::AsVBString(VBStyle style) { return NaryRValue::AsVBString(style, kOpen, kSeparator, kClose); }

#define LUMBRA_JOINED_FLAG_PRINTER(Name) \
    CEString SumRValue::Name(bool index_form) { return NaryRValue::Name(index_form, kOpen, kSeparator, kClose); }
LUMBRA_JOINED_FLAG_PRINTER(AsMathematicaString)
LUMBRA_JOINED_FLAG_PRINTER(AsJavaString)
LUMBRA_JOINED_FLAG_PRINTER(AsMapleString)
LUMBRA_JOINED_FLAG_PRINTER(AsMupadString)
LUMBRA_JOINED_FLAG_PRINTER(AsDeriveString)
LUMBRA_JOINED_FLAG_PRINTER(AsMaximaString)
LUMBRA_JOINED_FLAG_PRINTER(AsNSpireString)
#undef LUMBRA_JOINED_FLAG_PRINTER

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
