// Printing of the quotient and negation nodes, which only printers and read
// back streams make.

#include <cmath>

#include "algebra/RValueKinds.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathUIObject.h"

CEString DivideRValue::AsString(int format) {
    return CEString("(") + m_operand[0].AsString(format) + CEString(")/(") + m_operand[1].AsString(format) +
           CEString(")");
}

CEString DivideRValue::AsCodeString(CodeGenerator& generator) {
    CEString numerator = m_operand[0]->AsCodeString(generator);
    CEString denominator = m_operand[1]->AsCodeString(generator);
    if (m_operand[0]->IsNumeric() && m_operand[1]->IsNumeric()) {
        SCReal a = m_operand[0]->AsSCReal();
        SCReal b = m_operand[1]->AsSCReal();
        // A numeric quotient folds into one number unless the denominator is
        // (nearly) zero.
        if (!(std::fabs(b.AsDouble()) < 1e-8)) return (a * b.inverse()).AsString(15);
    }
    return CEString("(") + numerator + CEString(")/(") + denominator + CEString(")");
}

SCMUIObject DivideRValue::AsMUIObject(MathDisplayStyle const& style) {
    return SCMUIObject(new MUIDivide(m_operand[0]->AsMUIObject(style), m_operand[1]->AsMUIObject(style)));
}

CEString UMinusRValue::AsString(int format) {
    return CEString("-(") + m_operand[0].AsString(format) + CEString(")");
}

CEString UMinusRValue::AsMathematicaString(bool index_form) {
    return CEString("-(") + m_operand[0]->AsMathematicaString(index_form) + CEString(")");
}

CEString UMinusRValue::FunctionName() { return CEString("-"); }
CEString UMinusRValue::CSharpFunctionName() { return FunctionName(); }
CEString UMinusRValue::VBFunctionName(VBStyle) { return FunctionName(); }
CEString UMinusRValue::JavaFunctionName() { return FunctionName(); }
CEString UMinusRValue::LuaFunctionName() { return FunctionName(); }
CEString UMinusRValue::PythonFunctionName() { return FunctionName(); }
