// Two-dimensional layout of the node base, the one-operand base and the
// leaves.

#include "algebra/RValue.h"
#include "algebra/RValueBases.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

namespace {
CEString Decimal(LongInteger const& value) { return CEString(value.AsStdString()); }
} // namespace

SCMUIObject RValue::AsMUIObject(MathDisplayStyle const& style) { return SCMUIObject(AsString(style.format)); }

SCMUIObject UnaryRValue::AsMUIObject(MathDisplayStyle const& style) {
    SCMUIObject argument = m_operand[0]->AsMUIObject(style);
    return SCMUIObject(FunctionName()) + argument->Parenthesize();
}

SCMUIObject RVInteger::AsMUIObject(MathDisplayStyle const&) { return SCMUIObject(Decimal(m_value)); }

SCMUIObject RVRational::AsMUIObject(MathDisplayStyle const&) {
    return SCMUIObject(
        new MUIDivide(SCMUIObject(Decimal(m_value.Numerator())), SCMUIObject(Decimal(m_value.Denominator()))));
}

SCMUIObject RVReal::AsMUIObject(MathDisplayStyle const& style) {
    return SCMUIObject(RealLeafText(m_value, style.format));
}

SCMUIObject RVIntermediateVariable::AsMUIObject(MathDisplayStyle const& style) {
    return m_name_variable->AsMUIObject(style);
}

SCMUIObject RVIntermediateVariable::DefinitionAsMUIObject(MathDisplayStyle const& style) {
    return m_name_variable->AsMUIObject(style) + SCMUIObject(CEString("=")) + m_definition->AsMUIObject(style);
}
