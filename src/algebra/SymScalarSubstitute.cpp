// Substitution of an expression for a variable, shared variable instances and
// values of variables taken from a record.

#include <map>
#include <unordered_set>

#include "algebra/RValueVariables.h"
#include "algebra/SCVariableInformation.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarList.h"
#include "base/SCName.h"

namespace {

// Appends every variable node (plain, dimension, intermediate) once, in the
// order first met; intermediate-variable definitions are not entered. Unlike a
// set of variables, two nodes of the same name are both listed.
class VariableNodesFunctional : public RecurseFirstSymScalarFunctional {
public:
    explicit VariableNodesFunctional(SymScalarList* list) : m_list(list) {}
    void ApplyRecursive(SymScalar& handle) override {
        if (m_memo.FirstArrival(handle)) RecurseFirstSymScalarFunctional::ApplyRecursive(handle);
    }
    void Apply(SymScalar& handle) override {
        if (handle->IsVariable() && m_listed.insert(handle.GetRValue()).second) m_list->add(handle);
    }

private:
    SymScalarList* m_list;
    SharedNodeMemo m_memo;
    // Identity only; the list keeps the order.
    std::unordered_set<RValue const*> m_listed;
};

} // namespace

SymScalar SymScalar::EvaluateAt(SymScalar& variable, SymScalar& value, bool into_intermediates) {
    SymScalar c = *this;
    SymScalar x = variable;
    {
        ClearDependenciesAndCorrespondinIVFunctional clear;
        clear.ApplyRecursive(c);
    }
    c->SetDependsOn(x);
    SymScalar result = c->EvaluateAt(variable, value, into_intermediates);
    {
        ClearDependenciesAndCorrespondinIVFunctional clear;
        clear.ApplyRecursive(result);
    }
    // With the flag, the substituted intermediate variables of this tree
    // remember the ones made for them; forget them now, so that this tree does
    // not keep the result alive (a cycle when the value holds such a variable).
    if (into_intermediates) {
        ClearDependenciesAndCorrespondinIVFunctional clear;
        clear.ApplyRecursive(c);
    }
    return result;
}

void SymScalar::UseVariableInstance(SymScalar const& instance) {
    if (Compare(instance, CanonicalComparison()) == 0) {
        *this = instance;
        return;
    }
    UseVariableInstanceFunctional use(instance);
    use.ApplyRecursive(*this);
}

SymScalar SymScalar::EvaluateAtVariables(SCVariableInformation& information, bool deep) {
    std::map<CEString, SCReal> values;
    for (int i = 0; i < information.Count(); ++i) values[information.Name(i).AsString()] = information.Value(i);

    SymScalarList variables;
    if (deep) {
        DeepVarList(&variables, false);
    } else {
        // Every node, not one per name: each copy of a variable of that name
        // takes the value.
        VariableNodesFunctional collect(&variables);
        collect.ApplyRecursive(*this);
    }
    SymScalarListIterator it(variables);
    for (SymScalar* v = it.Head(); v; v = it.Next()) {
        if (!(*v)->IsVariable()) continue;
        auto found = values.find((*v)->AsString(15));
        if (found != values.end()) v->SetRealValue(found->second);
    }
    RefreshRealValue();
    return *this;
}
