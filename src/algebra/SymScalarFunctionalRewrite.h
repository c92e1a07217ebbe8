#pragma once

// Functionals that replace every node they reach by the result of one node
// operation: expansion, expansion of numerators and denominators, rational
// simplification, conversions between degree and radian trigonometric
// functions, and the half-angle substitution of sines and cosines.
//
// They rewrite the handles they are applied to. A node held by more than one
// handle is copied (OwnContents) before its operands are replaced, so trees
// that share it keep their own shape.

#include "algebra/SymScalarFunctional.h"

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

// Each node becomes its rational simplification. The two sides of an
// equation that is not a whole equation are simplified apart, never together.
class RationalSimplifyFunctional : public CopyOnWriteRecurseFirstSymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override;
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

// sin u, cos u, sinh u and cosh u become rational functions of t = tan(u/2)
// (tanh(u/2) for the hyperbolic ones); the argument is rewritten first.
class TanHalfAngleSubstitutionFunctional : public CopyOnWriteRecurseFirstSymScalarFunctional {
public:
    void Apply(SymScalar& handle) override;

protected:
    virtual bool Substitutes(SymScalar& argument);
};

// The same, only for functions whose argument contains the angle.
class SpecificAngleTanHalfAngleSubstitutionFunctional : public TanHalfAngleSubstitutionFunctional {
public:
    explicit SpecificAngleTanHalfAngleSubstitutionFunctional(SymScalar const& angle);

protected:
    bool Substitutes(SymScalar& argument) override;

private:
    SymScalar m_angle;
};
