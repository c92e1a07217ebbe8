#pragma once

// Equation edges of curves: a function graph y = f(x) and a parametric curve
// (x(t), y(t)). Their components are the free parameters of the expressions,
// the variables other than the curve's own, in canonical order; they are
// collected afresh from the current expressions on every access, while the
// component count stays as it was at construction.

#include <vector>

#include "geometry/edgeConstraint.h"
#include "symgeometry/SymEdge.h"

// What the two curve equations share; each names its expressions and its own
// variable. One-ended, on the curve.
class SymCurveEquationEdge : public edge, public VectorSymEdge {
public:
    int ce_type() const override { return kCeEquation; }

    // The i-th parameter; the integer 0 beyond the parameters.
    SymScalar SymbolicComponentValue(int i) override;
    // The i-th parameter is replaced by k in every expression, in order.
    void SetSymbolicComponent(int i, SymScalar k) override;
    // The parameters take the values; the expressions' cached values follow.
    void SetRealValue(SCReal* values) override;
    // The value of the curve's i-th draggable component.
    SCReal MeasureComponentRealValue(int i) override;

    // The parameters, then every other variable of the expressions, become
    // the engine's.
    void AddToVariableEngine(VariableEngine& e) override;
    void RefreshFromVariableEngine(VariableEngine& e) override { VectorSymEdge::RefreshFromVariableEngine(e); }
    void RefreshVariableEngine(VariableEngine& e) override { VectorSymEdge::RefreshVariableEngine(e); }
    void AgeAssociatedExpressions(VariableEngine& e) override { VectorSymEdge::AgeAssociatedExpressions(e); }
    bool HaveVariable() override { return VectorSymEdge::HaveVariable(); }
    void ApplyFunctional(SymScalarFunctional& f) override;
    // The parameters are free: they never fix the figure by a number.
    bool numerically_fixed_coordinates() const { return false; }

protected:
    explicit SymCurveEquationEdge(gobject* curve) : edge(curve, nullptr), VectorSymEdge(0) {}
    // Sets the component count from the parameters the expressions have now.
    void CountComponents() { ResetLength(int(Parameters().size())); }

private:
    virtual std::vector<SymScalar*> Expressions() = 0;
    virtual SymScalar const& OwnVariable() const = 0;
    // Those of the first expression, then those of the next not yet held.
    std::vector<SymScalar> Parameters();
};

class SymFunctionEquation : public SymCurveEquationEdge {
public:
    SymFunctionEquation(gobject* function, SymScalar const& f, SymScalar const& x);

    int type() const override { return kTypeFunctionEquation; }

    SymScalar const& Function() const { return m_function; }
    SymScalar const& Variable() const { return m_variable; }

private:
    std::vector<SymScalar*> Expressions() override { return {&m_function}; }
    SymScalar const& OwnVariable() const override { return m_variable; }

    SymScalar m_function;
    SymScalar m_variable;
};

class SymParametricEquations : public SymCurveEquationEdge {
public:
    SymParametricEquations(gobject* curve, SymScalar const& x, SymScalar const& y, SymScalar const& t);

    int type() const override { return kTypeParametricEquations; }

    SymScalar const& X() const { return m_x; }
    SymScalar const& Y() const { return m_y; }
    SymScalar const& Parameter() const { return m_parameter; }

private:
    std::vector<SymScalar*> Expressions() override { return {&m_x, &m_y}; }
    SymScalar const& OwnVariable() const override { return m_parameter; }

    SymScalar m_x;
    SymScalar m_y;
    SymScalar m_parameter;
};
