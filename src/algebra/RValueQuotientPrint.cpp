// Printing of the quotient and negation nodes, which only printers and
// read-back streams make, and of the two-operand arithmetic of stored trees.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValuePrint.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathUIObject.h"

namespace {

// open a middle b close, the operands in the context's notation.
void PrintBetween(PrintContext const& context, SymScalar const& a, SymScalar const& b, wchar_t const* open,
                  wchar_t const* middle, wchar_t const* close) {
    // The operands write straight into the same output, so these statements must run in reading
    // order.
    context.out += open;
    a->Print(context);
    context.out += middle;
    b->Print(context);
    context.out += close;
}

} // namespace

SCMUIObject DivideRValue::AsMUIObject(MathDisplayStyle const& style) {
    // The fraction layout separates the operands itself, so neither is parenthesised. Products
    // with a denominator are laid out through here too.
    return SCMUIObject(new MUIDivide(m_operand[0]->AsMUIObject(style), m_operand[1]->AsMUIObject(style)));
}

void DivideRValue::PrintNode(PrintContext const& context) const {
    switch (context.notation) {
    // Each operand gets its own parentheses: 1 over x is written (1)/(x).
    case Notation::Text: PrintBetween(context, m_operand[0], m_operand[1], L"(", L")/(", L")"); return;
    case Notation::Code:
        if (m_operand[0]->IsNumeric() && m_operand[1]->IsNumeric()) {
            SCReal a = m_operand[0]->AsSCReal();
            SCReal b = m_operand[1]->AsSCReal();
            // A denominator near zero is left to the generated code.
            if (!(fabs(b) < SCReal(1e-8))) {
                // Two constants become one literal, divided as doubles: 1 over 4 is written as the
                // number text of 0.25.
                context.out += context.generator->NumberText(SCReal(a.AsDouble() / b.AsDouble()));
                return;
            }
        }
        // Reached when an operand is not numeric or the denominator is too close to zero to divide
        // here.
        PrintBetween(context, m_operand[0], m_operand[1], L"(", L")/(", L")");
        return;
    default: BinaryRValue::PrintNode(context);
    }
}

void UMinusRValue::PrintNode(PrintContext const& context) const {
    switch (context.notation) {
    case Notation::Text:
    case Notation::Mathematica:
        // The parentheses make the minus apply to the whole operand, as in -(a+b).
        context.out += L"-(";
        m_operand[0]->Print(context);
        context.out += L')';
        return;
    default: UnaryRValue::PrintNode(context);
    }
}

// The language variants below return this name, so it is set in one place.
CEString UMinusRValue::FunctionName() const { return CEString("-"); }
CEString UMinusRValue::CSharpFunctionName() const { return FunctionName(); }
CEString UMinusRValue::VBFunctionName(VBStyle) const { return FunctionName(); }
CEString UMinusRValue::JavaFunctionName() const { return FunctionName(); }
CEString UMinusRValue::LuaFunctionName() const { return FunctionName(); }
CEString UMinusRValue::PythonFunctionName() const { return FunctionName(); }
// Content MathML uses the same element for negation and subtraction; the number of arguments tells
// them apart.
CEString UMinusRValue::MathMLTag() const { return CEString("minus"); }

void DifferenceRValue::PrintNode(PrintContext const& context) const {
    // Without parentheses around the second operand, a minus a sum b+c would read as a-b+c.
    if (context.notation == Notation::Text) PrintBetween(context, m_operand[0], m_operand[1], L"(", L")-(", L")");
    else BinaryRValue::PrintNode(context);
}

void BinarySumRValue::PrintNode(PrintContext const& context) const {
    // Written without any parentheses, so the enclosing printer must supply them, as the
    // difference, product and quotient here do.
    if (context.notation == Notation::Text) PrintBetween(context, m_operand[0], m_operand[1], L"", L"+", L"");
    else BinaryRValue::PrintNode(context);
}

void BinaryProductRValue::PrintNode(PrintContext const& context) const {
    // Must come first: when it returns true the node is already written, for example x·(-1) as
    // (-x) in the page's script; when false, nothing has been written yet.
    if (PrintAsMinusSign(context, this)) return;
    if (context.notation == Notation::Text) PrintBetween(context, m_operand[0], m_operand[1], L"(", L")*(", L")");
    else BinaryRValue::PrintNode(context);
}
