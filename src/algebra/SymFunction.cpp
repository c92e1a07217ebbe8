#include "algebra/SymFunction.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "algebra/MathMLWriter.h"
#include "algebra/RValue.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/SymScalarFunctionalQuery.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "base/SCFile.h"

namespace {

// Clears the stream indexes of a held expression, each node once, without
// starting an evaluation pass (this runs inside the writer's own pass).
class ClearIndexesWalk : public SymScalarFunctional {
public:
    bool RecurseIntoIntermediateVariables() override { return true; }
    void ApplyRecursive(SymScalar& handle) override {
        RValue* node = handle.GetRValue();
        if (!m_seen.insert(node).second) return;
        node->ApplyFunctionalToChildren(this);
        Apply(handle);
    }
    void Apply(SymScalar& handle) override {
        handle->ResetStreamIndex();
        if (handle.type() == rv_function_application)
            static_cast<FunctionApplication*>(handle.GetRValue())->PrepareForWriting();
    }

private:
    // Identity only, never iterated.
    std::unordered_set<RValue const*> m_seen;
};

}  // namespace

// ---- base ----

void SymBaseFunction::VarList(OrderedSymScalarSet*) {}

CEString SymBaseFunction::ParameterString() { return CEString(); }

CEString SymBaseFunction::AsMathML(MathMLWriter*) {
    return CEString("<ci>") + Name().GetAbstractName()->AsMathML() + CEString("</ci>");
}

CEString SymBaseFunction::AsMaple() { return Name().AsString(); }

CEString SymBaseFunction::MaximaApplyFunctionTo(SymScalar const& argument, bool index_form) {
    return Name().AsString() + CEString("(") + argument->AsMaximaString(index_form) + CEString(")");
}

SCReal SymBaseFunction::EvaluateAtReal(SCReal const&) { return SCReal(nt_indeterminate); }

SymFunction SymBaseFunction::Derivative() {
    // A handle to this function itself, sharing it.
    SymFunction of(this);
    return SymFunction(new SymDerivativeFunction(of));
}

int SymBaseFunction::CanonicalCompare(SymBaseFunction* other) {
    if (type() != other->type()) return type() < other->type() ? 2 : 1;
    return Name().Compare(other->Name());
}

void SymBaseFunction::PrepareForWriting() {}

// ---- handle ----

void SymFunction::PrepareForWriting() const {
    if (Get()) Get()->PrepareForWriting();
}

void SymFunction::Write(SCWriteFile& file) const {
    file.WriteInt(type());
    if (Get()) Get()->Write(file);
}

bool SymFunction::Read(SCReadFile& file) {
    SymBaseFunction* function = nullptr;
    switch (file.ReadInt()) {
        case sym_function_generic: function = new SymGenericFunction(); break;
        case sym_function_derivative: function = new SymDerivativeFunction(); break;
        default: m_function = PRefCountObject(); return false;
    }
    m_function = PRefCountObject(function);
    function->Read(file);
    return true;
}

// ---- generic user function ----

void SymGenericFunction::VarList(OrderedSymScalarSet* set) {
    if (!m_has_body) return;
    VarListExceptFunctional variables(set, m_parameter);
    SymScalar body(m_body);
    variables.ApplyRecursive(body);
}

SCReal SymGenericFunction::EvaluateAtReal(SCReal const& x) {
    if (!m_has_body) return SCReal(nt_indeterminate);
    return m_body->EvaluateAtReal(m_parameter, x);
}

void SymGenericFunction::PrepareForWriting() {
    if (!m_has_body) return;
    ClearIndexesWalk walk;
    walk.ApplyRecursive(m_parameter);
    walk.ApplyRecursive(m_body);
}

void SymGenericFunction::Write(SCWriteFile& file) {
    m_name.Write(file);
    file.WriteInt(m_has_body ? 1 : 0);
    if (!m_has_body) return;
    m_parameter.Write(file);
    m_body.Write(file);
}

void SymGenericFunction::Read(SCReadFile& file) {
    m_name.Read(file);
    m_has_body = file.ReadInt() != 0;
    if (!m_has_body) return;
    m_parameter.Read(file);
    m_body.Read(file);
    // A damaged stream can leave a hole; a held expression is never null.
    if (!m_parameter.GetRValue() || !m_body.GetRValue() || m_parameter.type() != rv_variable) {
        m_has_body = false;
        m_parameter = SymScalar();
        m_body = SymScalar();
    }
}

// ---- derivative function ----

SCName SymDerivativeFunction::Name() const {
    CEString base = m_of ? m_of->Name().AsString() : CEString();
    return SCName(base + CEString("'"));
}

void SymDerivativeFunction::VarList(OrderedSymScalarSet* set) {
    if (m_of) m_of->VarList(set);
}

CEString SymDerivativeFunction::AsMaple() {
    return CEString("D(") + (m_of ? m_of->AsMaple() : CEString()) + CEString(")");
}

SCReal SymDerivativeFunction::EvaluateAtReal(SCReal const& x) {
    if (!m_of) return SCReal(nt_indeterminate);
    double step = 1e-5 * std::max(1.0, std::fabs(x.AsDouble()));
    SCReal h(step);
    return (m_of->EvaluateAtReal(x + h) - m_of->EvaluateAtReal(x - h)) / SCReal(2 * step);
}

int SymDerivativeFunction::CanonicalCompare(SymBaseFunction* other) {
    if (other->type() != type() || !m_of) return SymBaseFunction::CanonicalCompare(other);
    auto* derivative = static_cast<SymDerivativeFunction*>(other);
    if (!derivative->m_of) return 1;
    return m_of->CanonicalCompare(derivative->m_of.Get());
}

void SymDerivativeFunction::PrepareForWriting() { m_of.PrepareForWriting(); }

void SymDerivativeFunction::Write(SCWriteFile& file) { m_of.Write(file); }

void SymDerivativeFunction::Read(SCReadFile& file) { m_of.Read(file); }
