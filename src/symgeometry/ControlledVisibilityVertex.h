#pragma once

// Visibility of a drawn object controlled by an expression in the figure's
// variables: the object is visible while the expression's cached value is
// nonzero. A virtual base, so an object reaching it through several bases
// holds one copy. Copies of an object never copy this part.

#include <memory>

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

    // Makes the control part when the object has none yet.
    virtual SymScalar& CVSymbolicQuantity() { return Control().visibility; }
    virtual void CVSetQuantityRealValue(SCReal const& v) { Control().visibility.SetRealValue(v); }
    // The engine side of a visible object is the value 1.
    virtual SCReal CVMeasureQuantityRealValue() { return SCReal(1.0); }

    void CVSetVisibility(SymScalar const& e);
    void CVClearVisibility() {
        if (m_control) m_control->controlled = false;
    }
    bool CVIsVisible() const;
    void CVAddToVariableEngine(VariableEngine& engine);
    void CVRefreshVariableEngine(VariableEngine& engine);
    void CVForceVariableEngineValue(VariableEngine& engine, SCReal v);
    void CVRefreshFromVariableEngine(VariableEngine& engine);
    void CVRefreshRealValue();
    bool CVHaveVariable() const { return m_control && m_control->engine_expression; }
    void CVAgeAssociatedExpressions(VariableEngine& engine);
    void CVApplyFunctional(SymScalarFunctional& functional);
    // Stores the value of the expression's single variable that makes it 1.
    void CVRegisterVariableValues(VariableValueStore& store);

    bool VisibilityControlled() const { return m_control && m_control->controlled; }
    // An object without a control part reads the shared fresh 0.
    SymScalar const& Visibility() const { return m_control ? m_control->visibility : FreshZero(); }
    SCGObject const& EngineExpression() const;

    // The leaf 0 that fresh objects start from, shared by all of them and
    // never released (so never changed in place: a change copies it first).
    static SymScalar const& FreshZero();

private:
    // What an object needs once its visibility is set or registered with the
    // variable engine; most objects never need it, so it is made then.
    struct ControlPart {
        bool controlled = false;
        SymScalar visibility = FreshZero();
        SCGObject engine_expression;
    };
    ControlPart& Control();

    std::unique_ptr<ControlPart> m_control;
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
