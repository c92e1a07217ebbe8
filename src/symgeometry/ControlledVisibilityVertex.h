#pragma once

// Visibility of a drawn object controlled by an expression in the figure's
// variables: the object is visible while the expression's cached value is
// nonzero. A virtual base, so an object reaching it through several bases
// holds one copy. Copies of an object never copy this part.

#include "algebra/SymScalar.h"
#include "geometry/goblist.h"

class SymScalarFunctional;
class VariableEngine;
class VariableValueStore;

class ControlledVisibilityVertex {
public:
    ControlledVisibilityVertex() = default;
    // A copy starts fresh: uncontrolled, expression 0, unregistered.
    ControlledVisibilityVertex(ControlledVisibilityVertex const&) : ControlledVisibilityVertex() {}
    ControlledVisibilityVertex& operator=(ControlledVisibilityVertex const&) { return *this; }
    virtual ~ControlledVisibilityVertex() = default;

    virtual SymScalar& CVSymbolicQuantity() { return m_visibility; }
    virtual void CVSetQuantityRealValue(SCReal const& v) { m_visibility.SetRealValue(v); }
    // The engine side of a visible object is the value 1.
    virtual SCReal CVMeasureQuantityRealValue() { return SCReal(1.0); }

    void CVSetVisibility(SymScalar const& e);
    void CVClearVisibility() { m_visibility_controlled = false; }
    bool CVIsVisible() const;
    void CVAddToVariableEngine(VariableEngine& engine);
    void CVRefreshVariableEngine(VariableEngine& engine);
    void CVForceVariableEngineValue(VariableEngine& engine, SCReal v);
    void CVRefreshFromVariableEngine(VariableEngine& engine);
    void CVRefreshRealValue();
    bool CVHaveVariable() const { return bool(m_engine_expression); }
    void CVAgeAssociatedExpressions(VariableEngine& engine);
    void CVApplyFunctional(SymScalarFunctional& functional);
    // Stores the value of the expression's single variable that makes it 1.
    void CVRegisterVariableValues(VariableValueStore& store);

    bool VisibilityControlled() const { return m_visibility_controlled; }
    SymScalar const& Visibility() const { return m_visibility; }
    SCGObject const& EngineExpression() const { return m_engine_expression; }

protected:
    bool m_visibility_controlled = false;
    SymScalar m_visibility = SymScalar(0);
    SCGObject m_engine_expression;
};

// The visibility and variable-engine operations of a graph object, each
// passed to its visibility part (the engine's first pass keeps the default).
#define LUMBRA_SYM_VISIBILITY_FAMILY                                                               \
    void AddToVariableEngine(VariableEngine& e) override { CVAddToVariableEngine(e); }             \
    void RefreshFromVariableEngine(VariableEngine& e) override { CVRefreshFromVariableEngine(e); } \
    void RefreshVariableEngine(VariableEngine& e) override { CVRefreshVariableEngine(e); }         \
    void AgeAssociatedExpressions(VariableEngine& e) override { CVAgeAssociatedExpressions(e); }   \
    void RegisterVariableValues(VariableValueStore& s) override { CVRegisterVariableValues(s); }   \
    bool HaveVariable() override { return CVHaveVariable(); }                                      \
    void ApplyFunctional(SymScalarFunctional& f) override { CVApplyFunctional(f); }                \
    bool IsVisible() override { return CVIsVisible(); }                                            \
    void SetVisibility(SymScalar& v) override { CVSetVisibility(v); }                              \
    void ClearVisibility() override { CVClearVisibility(); }
