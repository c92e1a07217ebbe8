#include "symgeometry/ControlledVisibilityVertex.h"

#include "algebra/SymScalarFunctional.h"
#include "geometry/VariableEngine.h"
#include "geometry/VariableValueStore.h"

void ControlledVisibilityVertex::CVSetVisibility(SymScalar const& e) {
    m_visibility = e;
    m_visibility_controlled = true;
}

bool ControlledVisibilityVertex::CVIsVisible() const {
    if (!m_visibility_controlled) return true;
    // No tolerance: any nonzero value, NaN included, is visible.
    double v = m_visibility.RealValue().AsDouble();
    return !(v == 0.0);
}

void ControlledVisibilityVertex::CVAddToVariableEngine(VariableEngine& engine) {
    SymScalar& q = CVSymbolicQuantity();
    engine.ConsolidateVariables(q);
    SCGObject handle;
    if (!engine.AddExpression(q, handle, true)) return;
    m_engine_expression = handle;
    CVRefreshVariableEngine(engine);
}

void ControlledVisibilityVertex::CVRefreshVariableEngine(VariableEngine& engine) {
    if (m_engine_expression) engine.SetRealValue(m_engine_expression, CVMeasureQuantityRealValue());
}

void ControlledVisibilityVertex::CVForceVariableEngineValue(VariableEngine& engine, SCReal v) {
    if (m_engine_expression) engine.SetRealValue(m_engine_expression, v);
}

void ControlledVisibilityVertex::CVRefreshFromVariableEngine(VariableEngine& engine) {
    if (!m_engine_expression) {
        CVRefreshRealValue();
        return;
    }
    CVSetQuantityRealValue(engine.RealValue(m_engine_expression));
}

void ControlledVisibilityVertex::CVRefreshRealValue() {
    SymScalar copy(CVSymbolicQuantity());
    copy.RefreshRealValue();
    CVSetQuantityRealValue(copy.RealValue());
}

void ControlledVisibilityVertex::CVAgeAssociatedExpressions(VariableEngine& engine) {
    if (m_engine_expression) engine.MakeExpressionOld(m_engine_expression);
}

void ControlledVisibilityVertex::CVApplyFunctional(SymScalarFunctional& functional) {
    functional.ApplyRecursive(CVSymbolicQuantity());
}

void ControlledVisibilityVertex::CVRegisterVariableValues(VariableValueStore& store) {
    store.RegisterRoot(CVSymbolicQuantity(), CVMeasureQuantityRealValue());
}
