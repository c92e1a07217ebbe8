#pragma once

// Traversal policies over expression graphs. A policy decides the order of
// visits, which children are entered, whether a shared node is entered once or
// at every arrival, and whether intermediate-variable definitions and names are
// entered. Concrete functionals add the per-node action (Apply).
//
// Every policy reads the node again from the handle after Apply or after the
// children, since Apply may have replaced it. Exceptions thrown by Apply or by
// the cancellation point pass through unchanged; handles rewritten before the
// throw stay rewritten.

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "algebra/SymScalarFunctionalBase.h"
#include "algebra/SymScalarList.h"
#include "base/AddressSet.h"
#include "base/RefCountObject.h"

class RValue;

// Children first. Entered intermediate-variable definitions are walked twice:
// in place, then as a copy written back with SetDefinition.
class RecurseFirstSymScalarFunctional : public SymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
    virtual bool KeepRecursing(SymScalar& handle);

protected:
    // Children, the intermediate-variable extras, then Apply (no KeepRecursing).
    void WalkPostOrder(SymScalar& handle);
};

// Children first, each node once per pass: a node stamped with the current pass
// is not entered again and only reaches VisitedAgain. Constructing one starts a
// new pass (every cached numeric value becomes stale).
class ConservativeRecurseFirstSymScalarFunctional : public RecurseFirstSymScalarFunctional {
public:
    ConservativeRecurseFirstSymScalarFunctional();
    void ApplyRecursive(SymScalar& handle) override;
    virtual void VisitedAgain(SymScalar& handle);
};

// Children first; each intermediate variable is entered once per walk, later
// arrivals reach ApplyToOldIV. Ordinary shared nodes are walked at every arrival.
class OnceIntoEachIVRecurseFirstSymScalarFunctional : public RecurseFirstSymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
    virtual void ApplyToOldIV(SymScalar& handle);

protected:
    // Handle copies of the variables entered, in entering order; they keep the
    // nodes alive, so the identity set never sees a reused address.
    SymScalarList m_visited_list;

private:
    AddressSet m_visited;
};

// Parent first. Entered definitions and names are walked in place, then as
// copies whose results are dropped.
class RecurseLastSymScalarFunctional : public SymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
};

// Children first, entering only sums, products and positive integer powers.
class PolyRecurseFirstSymScalarFunctional : public SymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
};

// Parent first, entering only polynomial operators.
class PolyRecurseLastSymScalarFunctional : public SymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
};

// Apply reaches exactly the direct operands of nodes that are not polynomial
// operators, each after its own subtree.
class NonPolyRecurseFirstSymScalarFunctional : public SymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
};

// Parent-first search that stops at the first node passing Test.
class OrSymScalarFunctional : public SymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;
    virtual bool Test(SymScalar& handle) = 0;

    bool m_result = false;
};

// The same search through polynomial operators only.
class PolyOrSymScalarFunctional : public SymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;
    virtual bool Test(SymScalar& handle) = 0;

    bool m_result = false;
};

// True when every node reached passes Test; stops at the first failure.
class AndSymScalarFunctional : public SymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;
    virtual bool Test(SymScalar& handle) = 0;

    bool m_result = true;
};

// Parent-first search testing each shared node once per pass.
class RecursiveOrSymScalarFunctional : public ConservativeRecurseFirstSymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;
    virtual bool Test(SymScalar& handle) = 0;

    bool m_result = false;
};

// Calls another functional's Apply on the handle it is applied to, nothing more.
class NonRecursiveHelperFunctional : public SymScalarFunctional {
public:
    explicit NonRecursiveHelperFunctional(SymScalarFunctional* wrapped) : m_wrapped(wrapped) {}
    void Apply(SymScalar& handle) override;

private:
    SymScalarFunctional* m_wrapped;
};

// Calls the children walk of the node in the handle, after the cancellation point.
void WalkChildren(SymScalar& handle, SymScalarFunctional* functional);

// Remembers the nodes a read-only walk has already entered, so that a walk
// whose answer does not change on a second arrival enters each node once. A
// node held by a single handle can only be reached again through a shared
// ancestor, so only shared nodes and intermediate variables are recorded:
// walks of trees without sharing allocate nothing.
class SharedNodeMemo {
public:
    // True at the first arrival at the node (and always for unshared nodes).
    bool FirstArrival(SymScalar const& handle);

private:
    AddressSet m_seen;
};

// Subtree totals of a counting walk, keyed by shared node, so that a count
// over every arrival is computed in time linear in the distinct nodes.
class SharedNodeTotals {
public:
    // The recorded total of a shared node, or false.
    bool Find(SymScalar const& handle, int64_t& total) const;
    void Record(SymScalar const& handle, int64_t total);

private:
    std::unordered_map<RValue const*, int64_t> m_totals;
};

// Saturating addition of counts.
int64_t AddCounts(int64_t a, int64_t b);

// The cancellation point of long algebra. No canceller is installed in a run;
// Check then returns at once.
class AlgebraCancel : public RefCountObject {
public:
    struct Exception {};

    // True when the running algebra must stop.
    virtual bool ShouldCancel() = 0;

    static void Check();
    // Installs the canceller (shared; null installs none).
    static void Register(AlgebraCancel* canceller);
    static void Destroy();

private:
    static PRefCountObject m_instance;
};
