// Printing of applied functions: the generator writes the call in code, the
// function itself in Maxima and content MathML; an interpolation shows its
// data before the argument; a definition prints its right side (its equation
// in plain text).

#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValuePrint.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"

void FunctionApplication::PrintNode(PrintContext const& context) const {
    switch (context.notation) {
    case Notation::Code: context.generator->ApplyFunction(context, *this); return;
    case Notation::Maxima:
        if (m_function) {
            m_function->PrintMaximaApplication(context, m_operand[0]);
            return;
        }
        break;
    case Notation::MathML:
        context.out += L"<apply>";
        if (m_function) context.out += m_function->AsMathML(context.writer);
        m_operand[0]->Print(context);
        context.out += L"</apply>";
        return;
    default: break;
    }
    UnaryRValue::PrintNode(context);
}

void InterpolationFunction::PrintNode(PrintContext const& context) const {
    if (context.notation != Notation::Text) {
        FunctionApplication::PrintNode(context);
        return;
    }
    context.out += L"interpolate(";
    if (m_function) context.out += m_function->ParameterString();
    m_operand[0]->Print(context);
    context.out += L')';
}

void FunctionDefinition::PrintNode(PrintContext const& context) const {
    switch (context.notation) {
    case Notation::Text:
        m_operand[0]->Print(context);
        context.out += L" = ";
        m_operand[1]->Print(context);
        return;
    case Notation::MathML: BinaryRValue::PrintNode(context); return;
    default: m_operand[1]->Print(context);
    }
}
