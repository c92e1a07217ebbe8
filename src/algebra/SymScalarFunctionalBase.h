#pragma once

// The abstract visitor over expression trees. A functional is applied to a
// handle; its traversal policy (ApplyRecursive) decides which children are
// entered and in which order, its action (Apply) inspects one handle and may
// replace the node it holds. Nodes hand their child handles to the functional
// through RValue::ApplyFunctionalToChildren.

class SymScalar;

class SymScalarFunctional {
public:
    // Whether the walk enters the definition of every intermediate variable.
    virtual bool RecurseIntoIntermediateVariables() { return false; }
    // Whether an entered intermediate variable's name variable is visited too.
    virtual bool RecurseIntoIntermediateVariableNames() { return true; }
    // The traversal; the base applies the action to the handle alone.
    virtual void ApplyRecursive(SymScalar& handle) { Apply(handle); }
    virtual void Apply(SymScalar& handle) = 0;
    virtual ~SymScalarFunctional() = default;
};
