// Two-dimensional layout of the node base, the one-operand base and the
// leaves, and the code text of the one-operand base and real leaves.

#include "algebra/RValue.h"
#include "algebra/RValueBases.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

namespace {
CEString Decimal(LongInteger const& value) { return CEString(value.AsStdString()); }
}  // namespace

SCMUIObject RValue::AsMUIObject(MathDisplayStyle const& style) { return SCMUIObject(AsString(style.format)); }

SCMUIObject UnaryRValue::AsMUIObject(MathDisplayStyle const& style) {
    SCMUIObject argument = m_operand[0]->AsMUIObject(style);
    return SCMUIObject(FunctionName()) + argument->Parenthesize();
}

CEString UnaryRValue::AsCodeString(CodeGenerator& generator) {
    return generator.FunctionName(this) + CEString("(") + m_operand[0]->AsCodeString(generator) + CEString(")");
}

SCMUIObject RVInteger::AsMUIObject(MathDisplayStyle const&) { return SCMUIObject(Decimal(m_value)); }

SCMUIObject RVRational::AsMUIObject(MathDisplayStyle const&) {
    return SCMUIObject(new MUIDivide(SCMUIObject(Decimal(m_value.Numerator())),
                                     SCMUIObject(Decimal(m_value.Denominator()))));
}

SCMUIObject RVReal::AsMUIObject(MathDisplayStyle const& style) { return SCMUIObject(m_value.AsString(style.format)); }

CEString RVReal::AsCodeString(CodeGenerator& generator) {
    CEString text = m_value.AsString(generator.number_digits);
    return m_value.IsNegative() ? Parenthesize(text) : text;
}

SCMUIObject RVIntermediateVariable::AsMUIObject(MathDisplayStyle const& style) {
    return m_name_variable->AsMUIObject(style);
}

CEString RVIntermediateVariable::EquationAsCode(CodeGenerator& generator) {
    return m_name_variable->AsCodeString(generator) + generator.AssignmentOperator() +
           m_definition->AsCodeString(generator);
}

SCMUIObject RVIntermediateVariable::DefinitionAsMUIObject(MathDisplayStyle const& style) {
    return m_name_variable->AsMUIObject(style) + SCMUIObject(CEString("=")) + m_definition->AsMUIObject(style);
}
