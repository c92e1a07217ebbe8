/*
 * Keeps an index from variable names to the expressions that hold them, so that a substitution is
 * evaluated only where it can matter. The constructor fills the index by walking each expression
 * once. Substitute uses it to pick expressions, rewrites them in the caller's list and adds the
 * names each value brings in. Finish relies on the stamps Substitute leaves, so it comes last.
 */
#include "mechanics/MechanicsSubstitution.h"

#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"

namespace {

// Collects the name of every plain variable reached, entering each shared node and each
// intermediate definition once: the variables a dependency mark is set from.
template <class Names>
class HeldNamesFunctional : public RecurseFirstSymScalarFunctional {
public:
    explicit HeldNamesFunctional(Names* names) : m_names(names) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    bool RecurseIntoIntermediateVariableNames() override { return false; }
    void ApplyRecursive(SymScalar& handle) override {
        if (m_memo.FirstArrival(handle)) RecurseFirstSymScalarFunctional::ApplyRecursive(handle);
    }
    void Apply(SymScalar& handle) override {
        if (handle->IsNonIntermediateVariable()) m_names->insert(As<RVVariable>(handle.GetRValue())->Name());
    }

private:
    Names* m_names;
    SharedNodeMemo m_memo;
};

template <class Names>
Names NamesIn(SymScalar e) {
    Names names;
    // A null handle gives an empty set; Keeps is false for it, so it still lands in m_rebuilt.
    if (!e.GetRValue()) return names;
    HeldNamesFunctional<Names> collect(&names);
    collect.ApplyRecursive(e);
    return names;
}

} // namespace

VariableOccurrences::VariableOccurrences(SymScalarList& expressions)
    : m_expressions(expressions),
      m_held(static_cast<size_t>(expressions.Count())),
      m_walked(static_cast<size_t>(expressions.Count()), 0) {
    for (int i = 0; i < expressions.Count(); ++i) {
        Hold(i, NamesIn<Names>(*expressions[i]));
        if (!Keeps(i)) m_rebuilt.insert(i);
    }
}

// Names are only added, never taken out when substituted away. A stale name costs a needless walk,
// while a lost one would skip a needed substitution.
void VariableOccurrences::Hold(int i, Names const& names) {
    for (SCName const& name : names)
        if (m_held[static_cast<size_t>(i)].insert(name).second) m_holders[name].insert(i);
}

bool VariableOccurrences::Keeps(int i) const {
    RValue const* top = m_expressions[i]->GetRValue();
    return top && !top->IsVariable() && !dynamic_cast<FunctionApplication const*>(top);
}

void VariableOccurrences::Substitute(std::vector<Substitution> const& substitutions) {
    // A variable matched by identity or structure rather than by name may be anywhere.
    std::set<int> touched = m_rebuilt;
    std::vector<Names> values;
    for (Substitution const& s : substitutions) {
        // Pushed before the continue below, so that values[k] stays in step with substitutions[k].
        values.push_back(NamesIn<Names>(s.second));
        RValue const* x = s.first.GetRValue();
        if (!x || !x->IsNonIntermediateVariable()) {
            for (int i = 0; i < m_expressions.Count(); ++i) touched.insert(i);
            continue;
        }
        auto const found = m_holders.find(As<RVVariable>(x)->Name());
        if (found != m_holders.end()) touched.insert(found->second.begin(), found->second.end());
    }
    for (int i : touched) {
        SymScalar e = *m_expressions[i];
        for (size_t k = 0; k < substitutions.size(); ++k) {
            SymScalar variable = substitutions[k].first;
            SymScalar value = substitutions[k].second;
            RValue const* x = variable.GetRValue();
            bool const named = x && x->IsNonIntermediateVariable();
            // Tested afresh for each k because earlier values add names. With x -> y+1 then y ->
            // 2, an expression holding only x gains y in the first step and so is walked in the
            // second.
            bool const held = !named || m_held[static_cast<size_t>(i)].count(As<RVVariable>(x)->Name()) > 0;
            if (!held && Keeps(i)) continue;
            e = e.EvaluateAt(variable, value, true);
            *m_expressions[i] = e;
            ++m_walks;
            // The stamp is the running number of the substitution. With m_made at 3 and two
            // substitutions, the walks stamp 4 and 5, and m_made then becomes 5: only a walk by
            // the last one matches in Finish.
            m_walked[static_cast<size_t>(i)] = m_made + static_cast<std::int64_t>(k) + 1;
            Hold(i, values[k]);
            // A walk can change the top node, and the next call starts from this set.
            if (Keeps(i)) m_rebuilt.erase(i);
            else m_rebuilt.insert(i);
        }
    }
    m_made += static_cast<std::int64_t>(substitutions.size());
}

void VariableOccurrences::Finish() {
    if (m_made == 0) return;
    for (int i = 0; i < m_expressions.Count(); ++i)
        if (RValue* node = m_expressions[i]->GetRValue(); node && m_walked[static_cast<size_t>(i)] != m_made)
            *m_expressions[i] = SymScalar(node);
}
