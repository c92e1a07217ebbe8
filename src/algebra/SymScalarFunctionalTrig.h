#pragma once

// Rewriting functionals of trigonometric expansion and of trigonometric and
// exponential combination. Each replaces the handles it reaches by the
// result of a node operation; a node whose operands it rewrites is made
// private first, so trees sharing it keep their own shape.

#include "algebra/SymScalarFunctional.h"

// Children first: a radian sine or cosine becomes its argument's TrigExpand
// with the sine or cosine expander. Nodes just produced are not revisited,
// so sin(2 (a + b)) gives 2 sin(a + b) cos(a + b). Sines and cosines of
// angles in degrees are left alone.
class TrigExpandFunctional : public RecurseFirstSymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;
};

// Through sums, products and positive integer powers, children first: each
// node reached becomes the TrigCombine of its Expand.
class TrigCombineFunctional : public PolyRecurseFirstSymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;
};

// The same action on every node, children first.
class RecursiveTrigCombineFunctional : public RecurseFirstSymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;
};

// Through sums, products and positive integer powers, children first: each
// node reached becomes the ExpCombine of its Expand.
class ExpCombineFunctional : public PolyRecurseFirstSymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;
};

// The same action on every node, children first.
class RecursiveExpCombineFunctional : public RecurseFirstSymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
    void Apply(SymScalar& handle) override;
};
