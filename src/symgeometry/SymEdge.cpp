/*
 * Links an edge's value expressions to the variable engine and carries numbers both ways.
 * Registration consolidates an expression's variables, hands it to the engine and keeps the
 * returned handle; a refresh then sends the values measured in the figure to that handle, and
 * after solving the engine's values are written back as the constraint's numeric value. The handle
 * is the shared state: while it is null, nothing is pushed, and reading back falls back on the
 * expression's own value. Registration therefore has to come before any push, and has to be
 * repeated for a new engine.
 */
#include "symgeometry/SymEdge.h"

#include <cmath>

#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymScalarFunctional.h"
#include "base/Downcast.h"
#include "geometry/VariableEngine.h"
#include "geometry/VariableValueStore.h"

namespace {

// Tiny or non-finite components cannot give a factor.
bool SymEdgeUsableComponent(SCReal const& v) {
    // The bound keeps the quotient r / m in ShouldScale from blowing up: a component of 1e-8 still
    // counts, one of 9e-9 or 0 does not.
    return v.IsFinite() && std::isfinite(v.AsDouble()) && std::fabs(v.AsDouble()) >= 1e-8;
}

} // namespace

// ---- one quantity ----

void QuantitativeSymEdge::AddToVariableEnginePass0(VariableEngine& engine) {
    SymScalar& q = SymbolicQuantity();
    if (q.GetRValue() && q.type() == rv_function_definition)
        engine.AddFunctionDefinition(As<FunctionDefinition>(q.GetRValue()));
}

void QuantitativeSymEdge::AddToVariableEngine(VariableEngine& engine) {
    // Consolidation works on the edge's own expression through the reference, so it must come
    // before AddExpression sees that expression.
    engine.ConsolidateVariables(SymbolicQuantity());
    // A handle into the engine before this one would read a value measured on an older figure.
    m_engine_expression.reset();
    // An edge that does not exist leaves with a null handle, which turns the later refresh, force
    // and age calls into no-ops.
    if (!Exists()) return;
    SCGObject handle;
    if (!engine.AddExpression(SymbolicQuantity(), handle, false)) return;
    m_engine_expression = handle;
    RefreshVariableEngine(engine);
}

void QuantitativeSymEdge::RefreshVariableEngine(VariableEngine& engine) {
    if (!m_engine_expression) return;
    SCReal v(MeasureQuantityRealValue().Value());
    engine.SetRealValue(m_engine_expression, v);
}

void QuantitativeSymEdge::RefreshFromVariableEngine(VariableEngine& engine) {
    // Without a vertex the engine has no solved value to give, so the number comes from evaluating
    // the expression itself.
    if (!m_engine_expression) {
        RefreshRealValue();
        return;
    }
    SetQuantityRealValue(engine.RealValue(m_engine_expression));
}

void QuantitativeSymEdge::RefreshRealValue() {
    SymScalar q(SymbolicQuantity());
    q.RefreshRealValue();
    SetQuantityRealValue(q.RealValue());
}

void QuantitativeSymEdge::ForceVariableEngineValue(VariableEngine& engine, SCReal v) {
    if (m_engine_expression) engine.SetRealValue(m_engine_expression, v);
}

void QuantitativeSymEdge::AgeAssociatedExpressions(VariableEngine& engine) {
    if (m_engine_expression) engine.MakeExpressionOld(m_engine_expression);
}

void QuantitativeSymEdge::ApplyFunctional(SymScalarFunctional& functional) {
    functional.ApplyRecursive(SymbolicQuantity());
}

void QuantitativeSymEdge::RegisterVariableValues(VariableValueStore& store) {
    store.RegisterRoot(SymbolicQuantity(), MeasureQuantityRealValue());
}

// ---- components ----

VectorSymEdge::VectorSymEdge(int n)
    : m_component_count(n < 0 ? 0 : n), m_engine_expressions(std::size_t(m_component_count)) {}

void VectorSymEdge::AddToVariableEngine(VariableEngine& engine) {
    bool registered = false;
    for (int i = 0; i < m_component_count; ++i) {
        SymScalar k = SymbolicComponentValue(i);
        engine.ConsolidateVariables(k);
        // Clearing first means a component whose registration fails keeps no handle from an
        // earlier engine.
        m_engine_expressions[std::size_t(i)].reset();
        SCGObject handle;
        if (engine.AddExpression(k, handle, false)) {
            m_engine_expressions[std::size_t(i)] = handle;
            registered = true;
        }
        // k is a local copy, so the consolidated expression has to be handed back to the edge.
        SetSymbolicComponent(i, k);
    }
    // Values are pushed after the whole loop because ShouldScale asks which components have a
    // handle, and that is settled only when all have been tried.
    if (registered) RefreshVariableEngine(engine);
}

bool VectorSymEdge::ShouldScale(SCReal& s) {
    s = SCReal(1);
    if (!CanScale()) return false;
    // Components without variables first: their symbolic values are fixed.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < m_component_count; ++i) {
            if (pass == 0 && m_engine_expressions[std::size_t(i)]) continue;
            SCReal r = SymbolicComponentValue(i).RealValue();
            SCReal m = MeasureComponentRealValue(i);
            if (!SymEdgeUsableComponent(r) || !SymEdgeUsableComponent(m)) continue;
            // A symbolic 2 measured as 4 gives s = 0.5; a registered component measured as 6 is
            // then pushed as 3.
            s = r * (SCReal(1) / m);
            return true;
        }
    return false;
}

void VectorSymEdge::RefreshVariableEngine(VariableEngine& engine) {
    SCReal s(1);
    bool scale = ShouldScale(s);
    for (int i = 0; i < m_component_count; ++i) {
        SCGObject const& handle = m_engine_expressions[std::size_t(i)];
        if (!handle) continue;
        SCReal v = MeasureComponentRealValue(i);
        if (scale) v = v * s;
        engine.SetRealValue(handle, v);
    }
}

void VectorSymEdge::RefreshFromVariableEngine(VariableEngine& engine) {
    std::vector<SCReal> values(static_cast<std::size_t>(m_component_count));
    for (int i = 0; i < m_component_count; ++i) {
        SCGObject const& handle = m_engine_expressions[std::size_t(i)];
        // Solved and constant components are both on the symbolic scale here, so the factor used
        // when pushing is not undone.
        values[std::size_t(i)] = handle ? engine.RealValue(handle) : SymbolicComponentValue(i).RealValue();
    }
    SetRealValue(values.data());
}

void VectorSymEdge::AgeAssociatedExpressions(VariableEngine& engine) {
    for (int i = m_component_count - 1; i >= 0; --i)
        if (m_engine_expressions[std::size_t(i)]) engine.MakeExpressionOld(m_engine_expressions[std::size_t(i)]);
}

bool VectorSymEdge::HaveVariable() const {
    for (SCGObject const& handle : m_engine_expressions)
        if (handle) return true;
    return false;
}

void VectorSymEdge::ApplyFunctional(SymScalarFunctional& functional) {
    for (int i = 0; i < m_component_count; ++i) {
        SymScalar k = SymbolicComponentValue(i);
        functional.ApplyRecursive(k);
    }
}

void VectorSymEdge::RemoveExpressions() {
    for (SCGObject& handle : m_engine_expressions) handle.reset();
}

void VectorSymEdge::ResetLength(int n) {
    m_component_count = n < 0 ? 0 : n;
    // Every handle is dropped, also those of components that remain, so the edge must be
    // registered again before values can flow.
    m_engine_expressions.assign(std::size_t(m_component_count), SCGObject());
}
