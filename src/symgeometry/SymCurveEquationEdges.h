#pragma once

// Equation edges of curves: a function graph y = f(x) and a parametric curve
// (x(t), y(t)). Their components are the free parameters of the expressions,
// the variables other than the curve's own, in canonical order; they are
// collected afresh from the current expressions on every access, while the
// component count stays as it was at construction.

#include <vector>

#include "geometry/edgeConstraint.h"
#include "symgeometry/SymEdge.h"

class SymFunctionEquation : public edge, public VectorSymEdge {
public:
    SymFunctionEquation(gobject* function, SymScalar const& f, SymScalar const& x);

    int type() const override { return kTypeFunctionEquation; }
    int ce_type() const override { return kCeEquation; }

    // The i-th parameter; the integer 0 beyond the parameters.
    SymScalar SymbolicComponentValue(int i) override;
    // The i-th parameter is replaced by k inside f.
    void SetSymbolicComponent(int i, SymScalar k) override;
    // The parameters take the values; f's cached values follow.
    void SetRealValue(SCReal* values) override;
    // The value of the curve's i-th draggable component.
    SCReal MeasureComponentRealValue(int i) override;

    // The parameters, then every other variable of f, become the engine's.
    void AddToVariableEngine(VariableEngine& e) override;
    void RefreshFromVariableEngine(VariableEngine& e) override { VectorSymEdge::RefreshFromVariableEngine(e); }
    void RefreshVariableEngine(VariableEngine& e) override { VectorSymEdge::RefreshVariableEngine(e); }
    void AgeAssociatedExpressions(VariableEngine& e) override { VectorSymEdge::AgeAssociatedExpressions(e); }
    bool HaveVariable() override { return VectorSymEdge::HaveVariable(); }
    void ApplyFunctional(SymScalarFunctional& f) override;
    // The parameters are free: they never fix the figure by a number.
    bool numerically_fixed_coordinates() const { return false; }

    SymScalar const& Function() const { return m_function; }
    SymScalar const& Variable() const { return m_variable; }

private:
    std::vector<SymScalar> Parameters();

    SymScalar m_function;
    SymScalar m_variable;
};

class SymParametricEquations : public edge, public VectorSymEdge {
public:
    SymParametricEquations(gobject* curve, SymScalar const& x, SymScalar const& y, SymScalar const& t);

    int type() const override { return kTypeParametricEquations; }
    int ce_type() const override { return kCeEquation; }

    SymScalar SymbolicComponentValue(int i) override;
    // The i-th parameter is replaced by k in x(t), then in y(t).
    void SetSymbolicComponent(int i, SymScalar k) override;
    void SetRealValue(SCReal* values) override;
    SCReal MeasureComponentRealValue(int i) override;

    void AddToVariableEngine(VariableEngine& e) override;
    void RefreshFromVariableEngine(VariableEngine& e) override { VectorSymEdge::RefreshFromVariableEngine(e); }
    void RefreshVariableEngine(VariableEngine& e) override { VectorSymEdge::RefreshVariableEngine(e); }
    void AgeAssociatedExpressions(VariableEngine& e) override { VectorSymEdge::AgeAssociatedExpressions(e); }
    bool HaveVariable() override { return VectorSymEdge::HaveVariable(); }
    void ApplyFunctional(SymScalarFunctional& f) override;
    bool numerically_fixed_coordinates() const { return false; }

    SymScalar const& X() const { return m_x; }
    SymScalar const& Y() const { return m_y; }
    SymScalar const& Parameter() const { return m_parameter; }

private:
    // Those of x(t), then those of y(t) not yet held.
    std::vector<SymScalar> Parameters();

    SymScalar m_x;
    SymScalar m_y;
    SymScalar m_parameter;
};
