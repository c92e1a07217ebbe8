// Substitution of an expression for a variable, shared variable instances and
// values of variables taken from a record.

#include <map>

#include "algebra/RValueVariables.h"
#include "algebra/SCVariableInformation.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarList.h"
#include "base/SCName.h"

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
    // The substituted intermediate variables of this tree remember the ones
    // made for them; forget them now, so that this tree does not keep the
    // result alive (a cycle when the value holds such a variable).
    {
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
        OrderedSymScalarSet set;
        VarList(&set);
        variables += set;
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
