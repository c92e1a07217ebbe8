#pragma once

// Functionals that replace every node they reach by the result of one node
// operation: expansion, expansion of numerators and denominators, conversions
// between degree and radian trigonometric functions, and the half-angle
// substitution of sines and cosines of one angle.
//
// They rewrite the handles they are applied to. Except for the half-angle
// walk, which rewrites in place, a node held by more than one handle is
// copied (OwnContents) before its operands are replaced, so trees that share
// it keep their own shape.

#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarFunctionalSimplify.h"

// Children first over every node, intermediate variables not entered, copying
// shared nodes before their operands are rewritten.
class CopyOnWriteRecurseFirstSymScalarFunctional : public RecurseFirstSymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
};

// The same through sums, products and positive integer powers only.
class CopyOnWritePolyRecurseFirstSymScalarFunctional : public PolyRecurseFirstSymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
};

// Multiplies out every polynomial operator, function arguments included.
class RecursiveExpandFunctional : public CopyOnWriteRecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;
};

class ExpandNumDenFunctional : public CopyOnWritePolyRecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;
};

class DegreeTrigsToRadianTrigsFunctional : public CopyOnWriteRecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;
};

class RadianTrigsToDegreeTrigsFunctional : public CopyOnWriteRecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;
};

// A degree-to-radian wrapper of u becomes u * pi / 180.
class RemoveDegreeToRadianFunctional : public CopyOnWriteRecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;
};

// The half-angle substitution (t = tan(u/2), tanh(u/2) for the hyperbolic
// functions) of the sines and cosines whose argument u contains the angle.
class SpecificAngleTanHalfAngleSubstitutionFunctional : public TanHalfAngleSubstitutionFunctional {
public:
    explicit SpecificAngleTanHalfAngleSubstitutionFunctional(SymScalar const& angle);
    void Apply(SymScalar& handle) override;

private:
    SymScalar m_angle;
};

// Every subexpression reached through polynomial operators that equals the
// target (canonical comparison) becomes the replacement.
class PolyReplaceSubexpressionFunctional : public CopyOnWritePolyRecurseFirstSymScalarFunctional {
public:
    PolyReplaceSubexpressionFunctional(SymScalar const& target, SymScalar const& replacement)
        : m_target(target), m_replacement(replacement) {}
    void Apply(SymScalar& handle) override;

private:
    SymScalar m_target;
    SymScalar m_replacement;
};
