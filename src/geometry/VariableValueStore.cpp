/*
 * Stores variable values by name in three lists, searched in a fixed order with the variable's own
 * value as the last resort. One of the lists is also filled by solving an equation in a single
 * unknown.
 */
#include "geometry/VariableValueStore.h"

#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "base/Downcast.h"
#include "mathlayout/SWInterval.h"
#include "numeric/RootFinder.h"
#include "numeric/SymScalarFunction.h"

namespace {

constexpr double kExpansionFactor = 100;
constexpr int kNumberOfExpansions = 3;

} // namespace

// Stores a new variable of the same name carrying x, so v itself is not changed. Anything but a
// variable is ignored.
void VariableValueStore::AddValue(SymScalarList& list, SymScalar const& v, SCReal x) {
    if (v.GetRValue() == nullptr || v.type() != rv_variable) return;
    list.add(SymScalar(As<RVVariable>(v.GetRValue())->Name(), x, false));
}

// Runs through to the end, so of several entries with the name the last in the list decides. x is
// untouched when none matches.
bool VariableValueStore::FindValue(SymScalarList& list, SCName const& name, SCReal& x) {
    bool found = false;
    for (SymScalar* s = list.head(); s; s = list.next()) {
        if (s->GetRValue() == nullptr || s->type() != rv_variable) continue;
        auto* v = As<RVVariable>(s->GetRValue());
        if (!(v->Name() == name)) continue;
        x = v->AsSCReal();
        found = true;
    }
    return found;
}

SCReal VariableValueStore::FindValue(SymScalar const& v) {
    SCReal x = v.RealValue();
    if (v.GetRValue() == nullptr || v.type() != rv_variable) return x;
    SCName const& name = As<RVVariable>(v.GetRValue())->Name();
    // A name in m_first hides the same name in m_second, and that one hides m_third.
    if (!FindValue(m_first, name, x) && !FindValue(m_second, name, x)) FindValue(m_third, name, x);
    return x;
}

// Solves q = target: for q = 2x + 1 and target 2 the residual is 2x - 1, and x is stored at 0.5.
void VariableValueStore::RegisterRoot(SymScalar const& q, SCReal const& target) {
    OrderedSymScalarSet variables(new CanonicalComparison);
    SymScalar expression(q);
    expression.VarList(&variables);
    // With no unknown or with several there is no single root to look for.
    if (variables.Count() != 1) return;
    SymScalar x = variables.Element(0);
    SymScalar residual = expression - SymScalar(target);
    residual = residual.EvaluateAt(x, x, true);
    SymScalarFunction function(residual, x);
    UnknownDomainBisectionRootFinder finder(&function, SWInterval(SCReal(0), SCReal(1)), SCReal(INITIAL_XTOL),
                                            SCReal(INITIAL_YTOL), kNumberOfExpansions, SCReal(kExpansionFactor), 0);
    SCReal root(0);
    // Without a root nothing is stored, so lookups fall through as before.
    if (finder.FindRoot(root) != numeric_found) return;
    AddValue(m_second, x, root);
}
