/*
 * Supplies the per-node actions that maintain intermediate variables and the data kept on nodes:
 * substituting, simplifying, evaluating, comparing and renaming. The traversal policy brings each
 * handle to Apply; most actions ignore handles that hold no intermediate variable. An action
 * either puts another node in the handle, which affects that one occurrence, or changes the
 * variable itself, which every handle sharing it sees. Several actions keep a record of handled
 * variables, so that a definition reached by many paths is processed once.
 */
#include "algebra/SymScalarFunctionalMaintenance.h"

#include "algebra/ExpressionMorpher.h"
#include "algebra/RValue.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarFunctionalQuery.h"

namespace {

// Compares by canonical order and not by address, so separate nodes with the same content count as
// equal. The comparison object is built once, on first use.
bool Equal(SymScalar const& a, SymScalar const& b) {
    static CanonicalComparison const canonical;
    return a.Compare(b, canonical) == 0;
}

RVIntermediateVariable* AsIV(SymScalar const& handle) {
    if (handle.type() != rv_intermediate_variable) return nullptr;
    return As<RVIntermediateVariable>(handle.GetRValue());
}

void SimplifyDefinition(RVIntermediateVariable* iv, ExpressionMorpher* morpher) {
    iv->SetDefinition(morpher->Apply(iv->Definition()));
}

} // namespace

// ---- substitution ----

void SubstituteIVFunctional::Apply(SymScalar& handle) {
    RVIntermediateVariable* iv = AsIV(handle);
    if (!iv || !ShouldSubstitute(iv)) return;
    // Copied out first: the handle may be the variable's last owner, and assigning to it could
    // destroy the variable together with its definition.
    SymScalar definition = iv->Definition();
    handle = definition;
    // Counts replaced occurrences, so one variable met three times adds three.
    ++m_count;
}

// Stickiness 99 is still substituted; 100 keeps the variable.
bool SubstituteIVFunctional::ShouldSubstitute(RVIntermediateVariable* iv) { return iv->Stickiness() <= 99; }

bool SubstituteIVContainingFunctional::ShouldSubstitute(RVIntermediateVariable* iv) {
    return ExpressionContains(iv->Definition(), m_target);
}

void SimplifyAndSubstituteIVFunctional::Apply(SymScalar& handle) {
    RVIntermediateVariable* iv = AsIV(handle);
    if (!iv || !ShouldSubstitute(iv)) return;
    // iv is a bare pointer, so this copy keeps the variable alive through the simplification and
    // the assignment to handle.
    SymScalar keep(handle);
    // The first arrival simplifies and stores the definition; later arrivals substitute the stored
    // result without running the morpher again.
    if (!m_handled.contains(handle)) {
        SimplifyDefinition(iv, m_morpher);
        m_handled.add(handle);
    }
    SymScalar definition = iv->Definition();
    handle = definition;
}

bool SimplifyAndSubstituteIVFunctional::ShouldSubstitute(RVIntermediateVariable* iv) { return iv->Stickiness() <= 99; }

void SelectivelySimplifyAndSubstituteIVFunctional::Apply(SymScalar& handle) {
    RVIntermediateVariable* iv = AsIV(handle);
    if (!iv) return;
    SymScalar keep(handle);
    bool handled = m_handled.contains(handle);
    if (ShouldSubstitute(iv)) {
        if (!handled) {
            m_handled.add(handle);
            SimplifyDefinition(iv, m_morpher);
        }
        SymScalar definition = iv->Definition();
        handle = definition;
    } else if (!handled) {
        // The variable is not added to m_handled here, so this hook runs at each arrival unless an
        // override records it.
        OnDidntSubstitute(iv);
    }
}

// The base substitutes nothing; a derived class selects the variables.
bool SelectivelySimplifyAndSubstituteIVFunctional::ShouldSubstitute(RVIntermediateVariable*) { return false; }

void SelectivelySimplifyAndSubstituteIVFunctional::OnDidntSubstitute(RVIntermediateVariable*) {}

// Returns d unchanged if the test declines it. Otherwise the variables used in it are replaced one
// level deep and the result is simplified; storing it is left to the caller.
SymScalar SelectivelySimplifyAndSubstituteIntoIVFunctional::PerhapsSubstituteInto(SymScalar const& d) {
    SymScalar copy(d);
    if (!ShouldSubstituteInto(copy)) return copy;
    // The one-level substitution rewrites handles in place: work on nodes of
    // our own. Intermediate variables stay shared (a deep copy would make
    // twins of the inner variables, with the same names).
    copy.OwnContents();
    NonRecursiveSubstituteIVFunctional substitute;
    substitute.ApplyRecursive(copy);
    return m_morpher->Apply(copy);
}

void SelectivelySimplifyAndSubstituteIntoIVFunctional::Apply(SymScalar& handle) {
    RVIntermediateVariable* iv = AsIV(handle);
    if (!iv) return;
    SymScalar keep(handle);
    SymScalar definition = iv->Definition();
    // PerhapsSubstituteInto asks the same question again, so an override must answer alike both
    // times for the same definition. A declined variable is not recorded and is asked about again
    // at its next arrival.
    if (!ShouldSubstituteInto(definition) || m_handled.contains(handle)) return;
    m_handled.add(handle);
    iv->SetDefinition(PerhapsSubstituteInto(definition));
}

bool SelectivelySimplifyAndSubstituteIntoIVFunctional::ShouldSubstituteInto(SymScalar&) { return false; }

bool SubstituteIntoTooSimpleIVFunctional::ShouldSubstituteInto(SymScalar& definition) {
    ContainsTypeFunctional uses_iv(rv_intermediate_variable);
    // The search takes a modifiable handle, so it gets a copy and the caller's stays as it is.
    SymScalar walked(definition);
    uses_iv.ApplyRecursive(walked);
    // Nodes are counted only when a variable was found. The limit is exclusive: with m_limit 10, a
    // definition of 9 nodes qualifies and one of 10 does not.
    return uses_iv.m_result && NodeCountOf(definition) < m_limit;
}

void SimplifyIVFunctional::Apply(SymScalar& handle) {
    RVIntermediateVariable* iv = AsIV(handle);
    if (!iv || m_handled.contains(handle)) return;
    SymScalar keep(handle);
    SimplifyDefinition(iv, m_morpher);
    m_handled.add(handle);
}

// ---- definitions ----

void EvaluateIVFunctional::Apply(SymScalar& handle) {
    RVIntermediateVariable* iv = AsIV(handle);
    if (!iv || m_handled.contains(handle)) return;
    SymScalar keep(handle);
    // The evaluated form replaces the definition inside the variable, so all its occurrences see
    // it while the variable itself stays in the expression.
    iv->SetDefinition(iv->Definition()->Evaluate());
    m_handled.add(handle);
}

void FindIdenticalIVsFunctional::Apply(SymScalar& handle) {
    RVIntermediateVariable* iv = AsIV(handle);
    if (!iv || m_seen.contains(handle)) return;
    SymScalar keep(handle);
    SymScalarListIterator it(m_seen);
    // Each new variable is compared with all those seen before, so the time grows with the square
    // of their number.
    for (SymScalar* earlier = it.Head(); earlier; earlier = it.Next()) {
        auto* other = As<RVIntermediateVariable>(earlier->GetRValue());
        if (Equal(other->Definition(), iv->Definition())) {
            // Gives both variables the definition of the earlier one, in place of two equal ones
            // built separately.
            iv->SetDefinition(other->Definition());
            m_result->add(handle);
        }
    }
    // Added after the loop, so a variable is never compared with itself.
    m_seen.add(handle);
}

// ---- housekeeping ----

void ClearDependenciesFunctional::Apply(SymScalar& handle) { handle->SetDependsOnMark(rv_depends_unknown); }

void ClearDependenciesAndCorrespondinIVFunctional::Apply(SymScalar& handle) {
    if (RVIntermediateVariable* iv = AsIV(handle)) iv->ClearCorrespondingVariable();
    // The qualified call runs the base action directly; a virtual call would come back to this
    // method.
    ClearDependenciesFunctional::Apply(handle);
}

void ZeroIndexesFunctional::Apply(SymScalar& handle) {
    handle->ResetStreamIndex();
    if (handle.type() == rv_function_application) As<FunctionApplication>(handle.GetRValue())->PrepareForWriting();
    // The constant value of an intermediate variable is written with it, so
    // it is numbered afresh as well.
    if (RVIntermediateVariable* iv = AsIV(handle)) {
        SymScalar keep(handle);
        SymScalar constant = iv->ConstantValue();
        // Walked through a local handle with this same functional, then written back in case the
        // walk replaced its node.
        ApplyRecursive(constant);
        iv->SetConstantValue(constant);
    }
}

void UseVariableInstanceFunctional::Apply(SymScalar& handle) {
    // The handle already holds an equal variable; assigning makes the occurrences refer to the
    // caller's chosen instance.
    if (handle.type() == rv_variable && Equal(handle, m_instance)) handle = m_instance;
}

void SCRealReevaluateFunctional::Apply(SymScalar& handle) { handle.SetRealValue(handle->AsSCReal()); }

// The number belongs to the handle, not only to the node. Another handle to a variable already
// walked still needs its own value refreshed, though the definition need not be entered again.
void SCRealReevaluateFunctional::ApplyToOldIV(SymScalar& handle) { Apply(handle); }

void SCReplaceVariablesExceptFunctional::Apply(SymScalar& handle) {
    if (handle.type() != rv_variable || Kept(handle)) return;
    // Takes the number held by this handle, so the values must be up to date before the walk.
    SymScalar number(handle.RealValue());
    handle = number;
}

bool SCReplaceVariablesExceptFunctional::Kept(SymScalar const& variable) { return Equal(variable, m_kept); }

bool SCReplaceVariablesExcept2Functional::Kept(SymScalar const& variable) {
    return Equal(variable, m_kept) || Equal(variable, m_kept2);
}

void AppendToJavaIVNameFunctional::Apply(SymScalar& handle) {
    RVIntermediateVariable* iv = AsIV(handle);
    if (!iv) return;
    // Each call appends, so the walk must bring a variable here only once: with suffix _1, t
    // becomes t_1, and a second call would give t_1_1.
    CEString name = NameText(iv) + m_suffix;
    iv->SetNameVariable(SymScalar(SCName(new StringName(name)), SCReal(0), false));
}

CEString AppendToJavaIVNameFunctional::NameText(RVIntermediateVariable* iv) {
    return iv->NameVariable()->AsJavaString(false);
}

CEString AppendToMathematicaIVNameFunctional::NameText(RVIntermediateVariable* iv) {
    // Asks the variable itself for its text, where the Java form asks its name variable; the
    // renaming in Apply is shared.
    return iv->AsMathematicaString(false);
}

void SetUseThisFunctional::Apply(SymScalar& handle) { handle->UseThisOnName(m_flag); }
