// Layout of the quotient node and the notations of the negation node, which
// only printers and read-back streams make.

#include "algebra/RValueArithmetic.h"
#include "mathlayout/MathUIObject.h"

SCMUIObject DivideRValue::AsMUIObject(MathDisplayStyle const& style) {
    return SCMUIObject(new MUIDivide(m_operand[0]->AsMUIObject(style), m_operand[1]->AsMUIObject(style)));
}

CEString UMinusRValue::AsMathematicaString(bool index_form) {
    return CEString("-(") + m_operand[0]->AsMathematicaString(index_form) + CEString(")");
}

CEString UMinusRValue::CSharpFunctionName() { return FunctionName(); }
CEString UMinusRValue::VBFunctionName(VBStyle) { return FunctionName(); }
CEString UMinusRValue::JavaFunctionName() { return FunctionName(); }
CEString UMinusRValue::LuaFunctionName() { return FunctionName(); }
CEString UMinusRValue::PythonFunctionName() { return FunctionName(); }
