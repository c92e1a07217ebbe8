#pragma once

// Functionals over intermediate variables and whole-graph housekeeping:
// substituting intermediate variables by their definitions, evaluating their
// definitions once each, merging variables with equal definitions, clearing
// stream indexes and dependency marks, recomputing cached numbers, replacing
// variables by numbers or by one shared instance, renaming intermediate
// variables for generated pages and switching the name-printing mode.

#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"

class ExpressionMorpher;
class RVIntermediateVariable;

// Replaces the first arrival at each qualifying intermediate variable by its
// definition, to full depth; later arrivals at the same node keep it.
class SubstituteIVFunctional : public ConservativeRecurseFirstSymScalarFunctional {
public:
    bool RecurseIntoIntermediateVariables() override { return true; }
    void Apply(SymScalar& handle) override;
    // Default: stickiness at most 99.
    virtual bool ShouldSubstitute(RVIntermediateVariable* iv);

    int m_count = 0;
};

// Substitutes the variables whose definition contains the target.
class SubstituteIVContainingFunctional : public SubstituteIVFunctional {
public:
    explicit SubstituteIVContainingFunctional(SymScalar const& target) : m_target(target) {}
    bool ShouldSubstitute(RVIntermediateVariable* iv) override;

private:
    SymScalar m_target;
};

// Substitutes one level: definitions are neither entered nor walked.
class NonRecursiveSubstituteIVFunctional : public SubstituteIVFunctional {
public:
    bool RecurseIntoIntermediateVariables() override { return false; }
};

// Replaces every arrival at a qualifying intermediate variable by its
// definition, simplifying each definition once first.
class SimplifyAndSubstituteIVFunctional : public RecurseFirstSymScalarFunctional {
public:
    explicit SimplifyAndSubstituteIVFunctional(ExpressionMorpher* morpher) : m_morpher(morpher) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    void Apply(SymScalar& handle) override;
    // Default: stickiness at most 99.
    virtual bool ShouldSubstitute(RVIntermediateVariable* iv);

protected:
    ExpressionMorpher* m_morpher;
    OrderedSymScalarSet m_handled;
};

// Parent first: substitutes the variables a rule selects (none by default),
// simplifying each definition once; the substituted definition is walked next.
class SelectivelySimplifyAndSubstituteIVFunctional : public RecurseLastSymScalarFunctional {
public:
    explicit SelectivelySimplifyAndSubstituteIVFunctional(ExpressionMorpher* morpher) : m_morpher(morpher) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    void Apply(SymScalar& handle) override;
    virtual bool ShouldSubstitute(RVIntermediateVariable* iv);
    // Called for a variable that is kept and not yet handled.
    virtual void OnDidntSubstitute(RVIntermediateVariable* iv);

protected:
    ExpressionMorpher* m_morpher;
    OrderedSymScalarSet m_handled;
};

// Rewrites the definitions (not the expression) that a rule selects: their
// directly used intermediate variables are substituted one level and the
// result simplified.
class SelectivelySimplifyAndSubstituteIntoIVFunctional : public RecurseLastSymScalarFunctional {
public:
    explicit SelectivelySimplifyAndSubstituteIntoIVFunctional(ExpressionMorpher* morpher) : m_morpher(morpher) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    void Apply(SymScalar& handle) override;
    virtual bool ShouldSubstituteInto(SymScalar& definition);
    // A private copy of d, substituted into and simplified when the rule holds.
    SymScalar PerhapsSubstituteInto(SymScalar const& d);

protected:
    ExpressionMorpher* m_morpher;
    OrderedSymScalarSet m_handled;
};

// Substitutes into definitions that still use intermediate variables and are
// smaller than the node-count limit.
class SubstituteIntoTooSimpleIVFunctional : public SelectivelySimplifyAndSubstituteIntoIVFunctional {
public:
    SubstituteIntoTooSimpleIVFunctional(ExpressionMorpher* morpher, int limit)
        : SelectivelySimplifyAndSubstituteIntoIVFunctional(morpher), m_limit(limit) {}
    bool ShouldSubstituteInto(SymScalar& definition) override;

private:
    int m_limit;
};

// Simplifies each intermediate variable's definition once; the expression
// keeps its intermediate variables.
class SimplifyIVFunctional : public RecurseFirstSymScalarFunctional {
public:
    explicit SimplifyIVFunctional(ExpressionMorpher* morpher) : m_morpher(morpher) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    void Apply(SymScalar& handle) override;

private:
    OrderedSymScalarSet m_handled;
    ExpressionMorpher* m_morpher;
};

// Replaces each intermediate variable's definition by its evaluated form, once.
class EvaluateIVFunctional : public ConservativeRecurseFirstSymScalarFunctional {
public:
    bool RecurseIntoIntermediateVariables() override { return true; }
    void Apply(SymScalar& handle) override;

private:
    OrderedSymScalarSet m_handled;
};

// Makes intermediate variables with canonically equal definitions share the
// earlier definition and reports the later variables in the caller's set.
class FindIdenticalIVsFunctional : public RecurseFirstSymScalarFunctional {
public:
    explicit FindIdenticalIVsFunctional(OrderedSymScalarSet* result) : m_result(result) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    void Apply(SymScalar& handle) override;

private:
    OrderedSymScalarSet m_seen;
    OrderedSymScalarSet* m_result;
};

// Clears every node's dependency mark once, definitions and names included.
class ClearDependenciesFunctional : public ConservativeRecurseFirstSymScalarFunctional {
public:
    bool RecurseIntoIntermediateVariables() override { return true; }
    void Apply(SymScalar& handle) override;
};

// Also forgets the corresponding variable cached by a substitution.
class ClearDependenciesAndCorrespondinIVFunctional : public ClearDependenciesFunctional {
public:
    void Apply(SymScalar& handle) override;
};

// Clears every node's stream index before a write pass, and prepares the
// functions of applications for it.
class ZeroIndexesFunctional : public ConservativeRecurseFirstSymScalarFunctional {
public:
    bool RecurseIntoIntermediateVariables() override { return true; }
    void Apply(SymScalar& handle) override;
};

// Replaces every plain variable equal to the instance by the instance itself.
class UseVariableInstanceFunctional : public OnceIntoEachIVRecurseFirstSymScalarFunctional {
public:
    explicit UseVariableInstanceFunctional(SymScalar const& instance) : m_instance(instance) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    bool RecurseIntoIntermediateVariableNames() override { return false; }
    void Apply(SymScalar& handle) override;

private:
    SymScalar m_instance;
};

// Recomputes every cached value from the operands, children first.
class SCRealReevaluateFunctional : public OnceIntoEachIVRecurseFirstSymScalarFunctional {
public:
    bool RecurseIntoIntermediateVariables() override { return true; }
    void Apply(SymScalar& handle) override;
    void ApplyToOldIV(SymScalar& handle) override;
};

// Replaces every plain variable except the kept one by its current number.
class SCReplaceVariablesExceptFunctional : public RecurseFirstSymScalarFunctional {
public:
    explicit SCReplaceVariablesExceptFunctional(SymScalar const& kept) : m_kept(kept) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    bool RecurseIntoIntermediateVariableNames() override { return false; }
    void Apply(SymScalar& handle) override;

protected:
    virtual bool Kept(SymScalar const& variable);

    SymScalar m_kept;
};

// The same, keeping two variables.
class SCReplaceVariablesExcept2Functional : public SCReplaceVariablesExceptFunctional {
public:
    SCReplaceVariablesExcept2Functional(SymScalar const& kept, SymScalar const& kept2)
        : SCReplaceVariablesExceptFunctional(kept), m_kept2(kept2) {}

protected:
    bool Kept(SymScalar const& variable) override;

private:
    SymScalar m_kept2;
};

// Appends a suffix to the Java form of each intermediate variable's name.
class AppendToJavaIVNameFunctional : public ConservativeRecurseFirstSymScalarFunctional {
public:
    explicit AppendToJavaIVNameFunctional(CEString const& suffix) : m_suffix(suffix) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    void Apply(SymScalar& handle) override;

protected:
    virtual CEString NameText(RVIntermediateVariable* iv);

    CEString m_suffix;
};

// The same with the Mathematica form of the name.
class AppendToMathematicaIVNameFunctional : public AppendToJavaIVNameFunctional {
public:
    using AppendToJavaIVNameFunctional::AppendToJavaIVNameFunctional;

protected:
    CEString NameText(RVIntermediateVariable* iv) override;
};

// Sets the this-prefix mode of every name outside intermediate-variable definitions.
class SetUseThisFunctional : public RecurseFirstSymScalarFunctional {
public:
    explicit SetUseThisFunctional(bool flag) : m_flag(flag) {}
    void Apply(SymScalar& handle) override;

private:
    bool m_flag;
};
