#include "algebra/RValueFunctionApplication.h"

#include "algebra/RValueKinds.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "base/SCFile.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

// ---- function application ----

FunctionApplication::FunctionApplication(SymFunction const& function, SymScalar const& argument)
    : UnaryRValue(argument), m_function(function) {}

FunctionApplication::~FunctionApplication() = default;

void FunctionApplication::Write(SCWriteFile& file) {
    UnaryRValue::Write(file);
    m_function.Write(file);
}

void FunctionApplication::Read(SCReadFile& file) {
    UnaryRValue::Read(file);
    // An unknown kind leaves no function: the node then has an empty name and
    // an indeterminate value.
    m_function.Read(file);
}

SymScalar FunctionApplication::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return SymScalar(0);
    SymFunction derivative = m_function ? m_function->Derivative() : SymFunction();
    SymScalar outer(new FunctionApplication(derivative, m_operand[0]));
    SymScalar inner = m_operand[0]->Derivative(x);
    return outer * inner;
}

bool FunctionApplication::Matches(SymScalar const& x) const {
    if (x.type() != rv_function_application) return false;
    auto* other = As<FunctionApplication>(x.GetRValue());
    if (other->FunctionName() != FunctionName()) return false;
    return other->m_operand[0].Compare(m_operand[0], CanonicalComparison()) == 0;
}

SymScalar FunctionApplication::EvaluateAt(SymScalar& x, SymScalar& value, bool into_intermediates) {
    if (Matches(x)) return value;
    SymScalar argument = m_operand[0]->EvaluateAt(x, value, into_intermediates);
    return SymScalar(CreateSameType(argument));
}

SymScalar FunctionApplication::DeepClone() const {
    SymScalar copy = UnaryRValue::DeepClone();
    As<FunctionApplication>(copy.GetRValue())->m_function = m_function.DeepCopy();
    return copy;
}

int FunctionApplication::CanonicalCompareNodes(RValue const* other) const {
    if (other->type() != type()) return UnaryRValue::CanonicalCompareNodes(other);
    SymFunction const& theirs = As<FunctionApplication>(other)->m_function;
    if (!m_function || !theirs) return m_function ? 1 : theirs ? 2 : 0;
    return m_function->CanonicalCompare(theirs.Get());
}

void FunctionApplication::SetDependsOn(SymScalar& x) const {
    // Asked even when a mark is set: the application itself may be the variable.
    if (Matches(x)) {
        SetDependsOnMark(rv_depends_yes);
        return;
    }
    UnaryRValue::SetDependsOn(x);
}

std::unique_ptr<RValue> FunctionApplication::CreateSameType(SymScalar const& argument) const {
    return std::make_unique<FunctionApplication>(m_function, argument);
}

SCReal FunctionApplication::EvaluateNodeReal(SCReal const& argument) const {
    return m_function ? m_function->EvaluateAtReal(argument) : SCReal(nt_indeterminate);
}

CEString FunctionApplication::FunctionName() const { return m_function ? m_function->Name().AsString() : CEString(); }

CEString FunctionApplication::MathematicaFunctionName() const { return FunctionName(); }

CEString FunctionApplication::MapleFunctionName() const { return m_function ? m_function->AsMaple() : CEString(); }

// name(parameters argument): only an interpolating function has parameters.
SCMUIObject FunctionApplication::AsMUIObject(MathDisplayStyle const& style) {
    CEString parameters = m_function ? m_function->ParameterString() : CEString();
    SCMUIObject inside = SCMUIObject(parameters) + m_operand[0]->AsMUIObject(style);
    return SCMUIObject(FunctionName()) + inside->Parenthesize();
}

void FunctionApplication::PrepareForWriting() { m_function.PrepareForWriting(); }

// ---- interpolation ----

InterpolationFunction::~InterpolationFunction() = default;

std::unique_ptr<RValue> InterpolationFunction::CreateSameType(SymScalar const& argument) const {
    return std::make_unique<InterpolationFunction>(m_function, argument);
}

CEString InterpolationFunction::MathMLTag() const { return CEString("interpolate"); }

// ---- definition ----

FunctionDefinition::~FunctionDefinition() = default;

SymScalar FunctionDefinition::Derivative(SymScalar& x) { return m_operand[0]->Derivative(x); }

std::unique_ptr<RValue> FunctionDefinition::CreateSameType(SymScalar const& left, SymScalar const& right) const {
    return std::make_unique<FunctionDefinition>(left, right);
}

CEString FunctionDefinition::MathMLTag() const { return CEString("eq"); }

SCMUIObject FunctionDefinition::AsMUIObject(MathDisplayStyle const& style) {
    return m_operand[0]->AsMUIObject(style) + SCMUIObject(CEString("=")) + m_operand[1]->AsMUIObject(style);
}
