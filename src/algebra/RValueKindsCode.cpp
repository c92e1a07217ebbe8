// The code printers of the calculus and conditional kinds: each prints its
// operands in code and hands them to the generator, or hands the generator
// the whole node. Every other notation prints as the node's base does.

#include "algebra/RValueKinds.h"
#include "algebra/RValuePrint.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"

namespace {

// The operand in the context's notation, into a buffer of its own.
CEString Printed(SymScalar const& operand, PrintContext const& context) {
    CEString text;
    operand->Print({text, context.notation, context.format, context.index_form, context.generator, context.writer});
    return text;
}

wchar_t const* RelationSymbol(int relation) {
    switch (relation) {
    case 1: return L"<=";
    case 2: return L">=";
    case 3: return L">";
    default: return L"<";
    }
}

} // namespace

void IfZeroRValue::PrintNode(PrintContext const& context) const {
    if (context.notation != Notation::Code) {
        TernaryRValue::PrintNode(context);
        return;
    }
    CEString test = Printed(m_operand[0], context);
    CEString value_if_zero = Printed(m_operand[1], context);
    CEString otherwise = Printed(m_operand[2], context);
    context.out += context.generator->IfZero(test, value_if_zero, otherwise);
}

void PieceRValue::PrintNode(PrintContext const& context) const {
    if (context.notation != Notation::Code) {
        BinaryRValue::PrintNode(context);
        return;
    }
    // The value is the first operand, the condition the second.
    CEString condition = Printed(m_operand[1], context);
    CEString value = Printed(m_operand[0], context);
    context.out += context.generator->Piece(condition, value);
}

void OtherwiseRValue::PrintNode(PrintContext const& context) const {
    if (context.notation == Notation::Code) m_operand[0]->Print(context);
    else UnaryRValue::PrintNode(context);
}

void PiecewiseRValue::PrintNode(PrintContext const& context) const {
    if (context.notation == Notation::Code) context.generator->Piecewise(context, *this);
    else NaryRValue::PrintNode(context);
}

void EqualRValue::PrintNode(PrintContext const& context) const {
    if (context.notation != Notation::Code) {
        BinaryRValue::PrintNode(context);
        return;
    }
    m_operand[0]->Print(context);
    context.out += L"==";
    m_operand[1]->Print(context);
}

void InequalityRValue::PrintNode(PrintContext const& context) const {
    if (context.notation != Notation::Code) {
        BinaryRValue::PrintNode(context);
        return;
    }
    m_operand[0]->Print(context);
    context.out += RelationSymbol(m_relation);
    m_operand[1]->Print(context);
}

void UnevaluatedSumRValue::PrintNode(PrintContext const& context) const {
    if (context.notation == Notation::Code) context.generator->Sum(context, *this);
    else QuaternaryRValue::PrintNode(context);
}

void IntegralRValue::PrintNode(PrintContext const& context) const {
    if (context.notation == Notation::Code) context.generator->Integral(context, *this);
    else QuaternaryRValue::PrintNode(context);
}
