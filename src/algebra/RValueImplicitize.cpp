// The implicitize node: a call of the implicitize function until the
// simplifier eliminates the parameter.

#include "algebra/GeometryRValue.h"
#include "algebra/RValueKinds.h"
#include "mathlayout/MathUIObject.h"

namespace {

void PrintCall(PrintContext const& context, SymScalar const* operands, wchar_t const* open, wchar_t const* close) {
    context.out += open;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) context.out += L',';
        operands[i]->Print(context);
    }
    context.out += close;
}

} // namespace

void ImplicitizeRValue::PrintNode(PrintContext const& context) const {
    switch (context.notation) {
    case Notation::Text:
    case Notation::Maple:
    case Notation::Mupad:
    case Notation::Maxima:
    case Notation::NSpire: PrintCall(context, m_operand, L"implicitize(", L")"); return;
    case Notation::Mathematica: PrintCall(context, m_operand, L"Implicitize[", L"]"); return;
    // Derive takes the call as a string.
    case Notation::Derive: PrintCall(context, m_operand, L"\"implicitize(", L")\""); return;
    default: TernaryRValue::PrintNode(context);
    }
}

SymScalar ImplicitizeRValue::Derivative(SymScalar& x) { return UnevaluatedDerivative(this, x); }

SCMUIObject ImplicitizeRValue::AsMUIObject(MathDisplayStyle const& style) {
    // Every comma its own object: a layout object has one place in the tree.
    SCMUIObject arguments = m_operand[0]->AsMUIObject(style);
    for (int i = 1; i < 3; ++i) arguments = arguments + SCMUIObject(CEString(",")) + m_operand[i]->AsMUIObject(style);
    return SCMUIObject(CEString("implicitize")) + arguments->Parenthesize();
}
