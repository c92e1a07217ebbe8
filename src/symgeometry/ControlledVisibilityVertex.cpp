#include "symgeometry/ControlledVisibilityVertex.h"

#include "algebra/SymScalarFunctional.h"
#include "geometry/VariableEngine.h"
#include "geometry/VariableValueStore.h"

SymScalar const& ControlledVisibilityVertex::FreshZero() {
    static SymScalar const* const zero = new SymScalar(0);
    return *zero;
}

SCGObject const& ControlledVisibilityVertex::EngineExpression() const {
    static SCGObject const none;
    return m_control ? m_control->engine_expression : none;
}

ControlledVisibilityVertex::ControlPart& ControlledVisibilityVertex::Control() {
    if (!m_control) m_control = std::make_unique<ControlPart>();
    return *m_control;
}

void ControlledVisibilityVertex::CVSetVisibility(SymScalar const& e) {
    ControlPart& control = Control();
    control.visibility = e;
    control.controlled = true;
}

bool ControlledVisibilityVertex::CVIsVisible() const {
    if (!VisibilityControlled()) return true;
    // No tolerance: any nonzero value, NaN included, is visible.
    double v = m_control->visibility.RealValue().AsDouble();
    return !(v == 0.0);
}

// Without a control part the expression is the constant 0: it has no
// variable, so the engine takes no expression for it.
void ControlledVisibilityVertex::CVAddToVariableEngine(VariableEngine& engine) {
    if (!m_control) return;
    SymScalar& q = CVSymbolicQuantity();
    engine.ConsolidateVariables(q);
    // A handle into the engine before this one would read a value measured on an older figure.
    m_control->engine_expression.reset();
    SCGObject handle;
    if (!engine.AddExpression(q, handle, true)) return;
    m_control->engine_expression = handle;
    CVRefreshVariableEngine(engine);
}

void ControlledVisibilityVertex::CVRefreshVariableEngine(VariableEngine& engine) {
    if (CVHaveVariable()) engine.SetRealValue(m_control->engine_expression, CVMeasureQuantityRealValue());
}

void ControlledVisibilityVertex::CVForceVariableEngineValue(VariableEngine& engine, SCReal v) {
    if (CVHaveVariable()) engine.SetRealValue(m_control->engine_expression, v);
}

void ControlledVisibilityVertex::CVRefreshFromVariableEngine(VariableEngine& engine) {
    if (!CVHaveVariable()) {
        CVRefreshRealValue();
        return;
    }
    CVSetQuantityRealValue(engine.RealValue(m_control->engine_expression));
}

// The constant 0 of an object without a control part keeps its value.
void ControlledVisibilityVertex::CVRefreshRealValue() {
    if (!m_control) return;
    SymScalar copy(CVSymbolicQuantity());
    copy.RefreshRealValue();
    CVSetQuantityRealValue(copy.RealValue());
}

void ControlledVisibilityVertex::CVAgeAssociatedExpressions(VariableEngine& engine) {
    if (CVHaveVariable()) engine.MakeExpressionOld(m_control->engine_expression);
}

// Without a control part the functional sees a fresh 0; the part is made
// only when the functional turns it into something else.
void ControlledVisibilityVertex::CVApplyFunctional(SymScalarFunctional& functional) {
    if (m_control) {
        functional.ApplyRecursive(m_control->visibility);
        return;
    }
    SymScalar zero(0);
    functional.ApplyRecursive(zero);
    if (zero.type() == rv_integer && zero.IsZero() && zero.RealValue() == SCReal(0)) return;
    Control().visibility = zero;
}

// The constant 0 has no variable, so it has no root to register.
void ControlledVisibilityVertex::CVRegisterVariableValues(VariableValueStore& store) {
    if (m_control) store.RegisterRoot(CVSymbolicQuantity(), CVMeasureQuantityRealValue());
}
