#pragma once

// Functionals that read an expression graph without changing it: node counts
// and complexity, counts of trigonometric and exponential nodes, searches for a
// subexpression or a node kind, variable lists, the intermediate variables, the
// names of applied user functions and the use counts of intermediate variables.
// Collections are the caller's, passed by pointer and never freed here.
//
// Walks that count or collect at every arrival compute the same answer as a
// walk through every path, but enter each shared node once, so a heavily
// shared graph costs time linear in its distinct nodes.

#include <climits>

#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarList.h"

class CEStringList;

// Counts every node at every arrival; intermediate variables count one each.
// An expression with assumptions counts as its expression, an either-or node
// as its smaller alternative.
class NodeCountFunctional : public RecurseFirstSymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;

    // The count, saturated to int.
    int Count() const { return m_count > INT_MAX ? INT_MAX : static_cast<int>(m_count); }
    int64_t m_count = 0;

protected:
    // The node's own weight.
    virtual int Weight(SymScalar& handle);
    // Walks the subtree and returns its total.
    int64_t SubtreeCount(SymScalar& handle);

private:
    SharedNodeTotals m_totals;
};

// As the node count, but a product whose last factor is -1 costs nothing.
class ComputeComplexityFunctional : public NodeCountFunctional {
protected:
    int Weight(SymScalar& handle) override;
};

// Counts the handles it is applied to that are sines or cosines.
class CountTrigsFunctional : public SymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;
    int m_count = 0;
};

// Counts the handles it is applied to that are exponentials.
class CountExpsFunctional : public SymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;
    int m_count = 0;
};

// Counts sines and cosines over the whole tree, at every arrival.
class RecursiveCountTrigsFunctional : public RecurseFirstSymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;
    int64_t m_count = 0;

protected:
    virtual bool Counts(SymScalar& handle);

private:
    SharedNodeTotals m_totals;
};

// Counts exponentials over the whole tree.
class RecursiveCountExpsFunctional : public RecursiveCountTrigsFunctional {
protected:
    bool Counts(SymScalar& handle) override;
};

// Whether a subexpression equal to the target occurs; intermediate variables
// are compared as wholes.
class ContainsFunctional : public OrSymScalarFunctional {
public:
    explicit ContainsFunctional(SymScalar const& target) : m_target(target) {}
    void ApplyRecursive(SymScalar& handle) override;
    bool Test(SymScalar& handle) override;

private:
    SymScalar m_target;
    SharedNodeMemo m_memo;
};

// The same search, also through intermediate-variable definitions.
class RecursiveContainsFunctional : public RecursiveOrSymScalarFunctional {
public:
    explicit RecursiveContainsFunctional(SymScalar const& target) : m_target(target) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    bool Test(SymScalar& handle) override;

private:
    SymScalar m_target;
};

// The search through sums, products and positive integer powers only.
class PolyContainsFunctional : public PolyOrSymScalarFunctional {
public:
    explicit PolyContainsFunctional(SymScalar const& target) : m_target(target) {}
    void ApplyRecursive(SymScalar& handle) override;
    bool Test(SymScalar& handle) override;

private:
    SymScalar m_target;
    SharedNodeMemo m_memo;
};

// Whether a node of the kind occurs.
class ContainsTypeFunctional : public OrSymScalarFunctional {
public:
    explicit ContainsTypeFunctional(int code) : m_code(code) {}
    void ApplyRecursive(SymScalar& handle) override;
    bool Test(SymScalar& handle) override;

private:
    int m_code;
    SharedNodeMemo m_memo;
};

class PolyContainsTypeFunctional : public PolyOrSymScalarFunctional {
public:
    explicit PolyContainsTypeFunctional(int code) : m_code(code) {}
    void ApplyRecursive(SymScalar& handle) override;
    bool Test(SymScalar& handle) override;

private:
    int m_code;
    SharedNodeMemo m_memo;
};

// Adds every variable (plain, dimension, intermediate) to the set;
// intermediate variables are not entered.
class VarListFunctional : public RecurseFirstSymScalarFunctional {
public:
    explicit VarListFunctional(OrderedSymScalarSet* set) : m_set(set) {}
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;

protected:
    OrderedSymScalarSet* m_set;

private:
    SharedNodeMemo m_memo;
};

// Adds the variables in which the target occurs.
class VarListContainingFunctional : public VarListFunctional {
public:
    VarListContainingFunctional(OrderedSymScalarSet* set, SymScalar const& target)
        : VarListFunctional(set), m_target(target) {}
    void Apply(SymScalar& handle) override;

private:
    SymScalar m_target;
};

// Adds the variables other than the excluded one, and the variables of every
// applied function.
class VarListExceptFunctional : public VarListFunctional {
public:
    VarListExceptFunctional(OrderedSymScalarSet* set, SymScalar const& excluded)
        : VarListFunctional(set), m_excluded(excluded) {}
    void Apply(SymScalar& handle) override;

private:
    SymScalar m_excluded;
};

// Adds the atoms of the expression taken as a polynomial: every node reached
// through polynomial operators that is neither one nor a number.
class PolyVarListFunctional : public PolyRecurseFirstSymScalarFunctional {
public:
    explicit PolyVarListFunctional(OrderedSymScalarSet* set) : m_set(set) {}
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;

protected:
    bool IsAtom(SymScalar& handle);

    OrderedSymScalarSet* m_set;

private:
    SharedNodeMemo m_memo;
};

// Adds the atoms that contain the target.
class PolyVarListContainingFunctional : public PolyVarListFunctional {
public:
    PolyVarListContainingFunctional(OrderedSymScalarSet* set, SymScalar const& target)
        : PolyVarListFunctional(set), m_target(target) {}
    void Apply(SymScalar& handle) override;

private:
    SymScalar m_target;
};

// Appends, in first-reached order and each node once, the plain and dimension
// variables the expression depends on through its intermediate variables; with
// the flag, every kind of variable.
class DeepVarListFunctional : public ConservativeRecurseFirstSymScalarFunctional {
public:
    DeepVarListFunctional(SymScalarList* list, bool every_kind) : m_list(list), m_every_kind(every_kind) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    bool RecurseIntoIntermediateVariableNames() override { return false; }
    void Apply(SymScalar& handle) override;

private:
    SymScalarList* m_list;
    bool m_every_kind;
};

// Appends each variable that contains the target or an element already listed.
class DeepVarListContainingFunctional : public ConservativeRecurseFirstSymScalarFunctional {
public:
    DeepVarListContainingFunctional(SymScalarList* list, SymScalar const& target) : m_list(list), m_target(target) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    bool RecurseIntoIntermediateVariableNames() override { return false; }
    void Apply(SymScalar& handle) override;

private:
    SymScalarList* m_list;
    SymScalar m_target;
};

// Appends each intermediate variable once (node identity), an outer variable
// before those inside its definition.
class IntermediateVarListFunctional : public RecurseLastSymScalarFunctional {
public:
    explicit IntermediateVarListFunctional(SymScalarList* list) : m_list(list) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;

private:
    SymScalarList* m_list;
    SharedNodeMemo m_memo;
};

// Appends each intermediate variable not canonically equal to one listed,
// inner variables first.
class IntermediateVarListNoDupsFunctional : public OnceIntoEachIVRecurseFirstSymScalarFunctional {
public:
    explicit IntermediateVarListNoDupsFunctional(SymScalarList* list) : m_list(list) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;

private:
    SymScalarList* m_list;
    SharedNodeMemo m_memo;
};

// Appends the plain-text names of the applied user functions, each once.
class FunctionNameListFunctional : public RecurseFirstSymScalarFunctional {
public:
    explicit FunctionNameListFunctional(CEStringList* names) : m_names(names) {}
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;

private:
    CEStringList* m_names;
    SharedNodeMemo m_memo;
};

// Counts every arrival at each intermediate variable, definitions and names
// entered once per pass.
class IVUseCountFunctional : public ConservativeRecurseFirstSymScalarFunctional {
public:
    bool RecurseIntoIntermediateVariables() override { return true; }
    void Apply(SymScalar& handle) override;
    void VisitedAgain(SymScalar& handle) override;

    // The entry of least use count times definition size, and the entry of
    // smallest definition; ties keep the earlier entry. False when empty.
    bool BestSubstitutionCandidate(SymScalar& cheapest, int& cost, SymScalar& smallest, int& size);

    SymScalarListWithUseCounts m_uses;
};

// Node count of an expression (every arrival counted).
int NodeCountOf(SymScalar const& expression);
// Whether the target occurs in the expression; with the flag, also inside
// intermediate-variable definitions.
bool ExpressionContains(SymScalar const& expression, SymScalar const& target, bool recursive = false);
