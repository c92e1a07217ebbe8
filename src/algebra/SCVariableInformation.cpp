/*
 * Holds arrays of variable and function handles addressed by index, and copies variable values
 * into expressions by name. SetN sizes a record with empty or zero entries, the filler then stores
 * the real handles, and the accessors pass each request on to the node behind the handle.
 * ApplyVariablesFunctional takes its values from a filled record when it is built, so the record
 * must be complete by then.
 */
#include "algebra/SCVariableInformation.h"

#include <cassert>

#include "algebra/RValueVariables.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalar.h"
#include "base/SCName.h"

namespace {

// Name, range and mark queries exist on variable nodes only, so the handle is cast down here. The
// check is an assert and vanishes in builds with NDEBUG; callers must keep to variable entries.
RVVariable* VariableNode(SymScalar const& handle) {
    assert(handle->IsNonIntermediateVariable());
    return As<RVVariable>(handle.GetRValue());
}

} // namespace

SCVariableInformation::SCVariableInformation(int n) { SetN(n); }

SCVariableInformation::~SCVariableInformation() = default;

void SCVariableInformation::SetN(int n) {
    m_variables.reset();
    m_locked.reset();
    m_count = n > 0 ? n : 0;
    m_variables = std::make_unique<SymScalar[]>(m_count);
    // make_unique zeroes the array, so every entry starts unlocked, and resizing drops earlier
    // lock marks along with the handles.
    m_locked = std::make_unique<uint8_t[]>(m_count);
}

SymScalar& SCVariableInformation::Variable(int i) {
    assert(i >= 0 && i < m_count);
    return m_variables[i];
}

SCName SCVariableInformation::Name(int i) const {
    assert(i >= 0 && i < m_count);
    return VariableNode(m_variables[i])->Name();
}

// Reads through the general node interface without the cast in VariableNode, so an entry still
// holding its initial 0 can be asked for its value.
SCReal SCVariableInformation::Value(int i) { return Variable(i)->AsSCReal(); }

bool SCVariableInformation::GetRange(int i, SCReal& low, SCReal& high) const {
    assert(i >= 0 && i < m_count);
    return VariableNode(m_variables[i])->GetRange(low, high);
}

void SCVariableInformation::SetRange(int i, SCReal low, SCReal high) { VariableNode(Variable(i))->SetRange(low, high); }

void SCVariableInformation::SetValue(int i, SCReal value) { Variable(i).SetRealValue(value); }

bool SCVariableInformation::IsPositive(int i) { return Variable(i)->IsPositive(); }

bool SCVariableInformation::IsConstant(int i) const {
    assert(i >= 0 && i < m_count);
    return VariableNode(m_variables[i])->ConstantParameter();
}

bool SCVariableInformation::IsGlobalVariable(int i) const {
    assert(i >= 0 && i < m_count);
    return VariableNode(m_variables[i])->IsGlobal();
}

// ---- functions ----

SCFunctionInformation::SCFunctionInformation(int n) { SetN(n); }

SCFunctionInformation::~SCFunctionInformation() = default;

void SCFunctionInformation::SetN(int n) {
    m_functions.reset();
    m_count = n > 0 ? n : 0;
    m_functions = std::make_unique<SymFunction[]>(m_count);
}

SymFunction& SCFunctionInformation::Function(int i) {
    assert(i >= 0 && i < m_count);
    return m_functions[i];
}

SCName SCFunctionInformation::Name(int i) {
    SymFunction const& f = Function(i);
    // An entry the filler has not set is an empty handle and yields an empty name instead of a
    // dereference.
    return f ? f->Name() : SCName();
}

SymFunction SCFunctionInformation::Sketch(int i) {
    SymFunction const& f = Function(i);
    return f ? f->Sketch() : SymFunction();
}

void SCFunctionInformation::SetSketch(int i, SymFunction const& sketch) {
    SymFunction const& f = Function(i);
    if (f.type() == sym_function_generic) f->SetSketch(sketch);
}

// ---- applying values by name ----

ApplyVariablesFunctional::ApplyVariablesFunctional(SCVariableInformation& information) {
    // Assignment through operator[] lets a repeated name overwrite: x = 1 followed by x = 2 leaves
    // 2. Values are copied, so later changes to the record do not reach this map.
    for (int i = 0; i < information.Count(); ++i) m_values[information.Name(i).AsString()] = information.Value(i);
}

void ApplyVariablesFunctional::Apply(SymScalar& s) {
    if (s.type() != rv_variable) return;
    // Matching is by the text of the name, not by node, so a separate variable node with the same
    // name is set too. A name absent from the map keeps its value.
    auto found = m_values.find(As<RVVariable>(s.GetRValue())->Name().AsString());
    if (found != m_values.end()) s.SetRealValue(found->second);
}
