/*
 * Decides whether a value involves one of a set of wanted variables, which the object owns and
 * deletes. A bare variable is looked up directly; for any other value the variables are collected
 * from a copy into a temporary set and intersected with the wanted one.
 */
#include "symgeometry/AddedVariableNotifier.h"

#include "algebra/RValueKinds.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"

AddedVariableInExpressionNotifier::AddedVariableInExpressionNotifier()
    : m_variables(new OrderedSymScalarSet(new CanonicalComparison)) {}

AddedVariableInExpressionNotifier::~AddedVariableInExpressionNotifier() { delete m_variables; }

void AddedVariableInExpressionNotifier::AddVariable(SymScalar const& variable) { m_variables->add(variable); }

bool AddedVariableInExpressionNotifier::WantNotified(SymScalar const& value) {
    if (value.type() == rv_variable) return m_variables->contains_identical_entity(value);
    OrderedSymScalarSet variables(new CanonicalComparison);
    SymScalar copy(value);
    copy.VarList(&variables);
    return variables.CommonMember(*m_variables).type() != rv_error;
}
