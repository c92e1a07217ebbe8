#pragma once

// The symbolic side of constraint edges. A concrete edge derives from its
// numeric edge class and then from one of these bases, and forwards the graph
// object's variable-engine operations to them. The value expressions are
// registered with the variable engine as expression vertices; the values the
// constraint has in the numeric figure are pushed into them, and the solved
// values come back as the constraint's numeric value.

#include <vector>

#include "algebra/SymScalar.h"
#include "geometry/goblist.h"

class SymScalarFunctional;
class VariableEngine;
class VariableValueStore;

class SymEdge {
public:
    virtual SymScalar SymValue() { return SymScalar(0); }
    virtual ~SymEdge() = default;
};

// An edge whose value is one expression in the figure's variables.
class QuantitativeSymEdge : public SymEdge {
public:
    virtual SymScalar& SymbolicQuantity() = 0;
    virtual void SetSymbolicQuantity(SymScalar) {}
    virtual void SetQuantityRealValue(SCReal const& v) = 0;
    virtual SCReal MeasureQuantityRealValue() = 0;
    virtual bool Exists() = 0;

    // Registers the quantity's node when it is a function definition.
    void AddToVariableEnginePass0(VariableEngine& engine);
    // The quantity is consolidated always, registered only while the edge exists.
    void AddToVariableEngine(VariableEngine& engine);
    // The measured value, without time derivatives, becomes the vertex's target.
    void RefreshVariableEngine(VariableEngine& engine);
    void RefreshFromVariableEngine(VariableEngine& engine);
    void RefreshRealValue();
    void ForceVariableEngineValue(VariableEngine& engine, SCReal v);
    void AgeAssociatedExpressions(VariableEngine& engine);
    bool HaveVariable() const { return bool(m_engine_expression); }
    void ApplyFunctional(SymScalarFunctional& functional);
    // Stores the value of the quantity's single variable that gives the
    // measured value.
    void RegisterVariableValues(VariableValueStore& store);

    SCGObject const& EngineExpression() const { return m_engine_expression; }
    // Before a new quantity is registered.
    void ClearEngineExpression() { m_engine_expression.reset(); }

protected:
    SCGObject m_engine_expression;
};

// An edge whose value has a fixed number of components.
class VectorSymEdge : public SymEdge {
public:
    explicit VectorSymEdge(int n);

    virtual void SetSymbolicComponent(int i, SymScalar k) = 0;
    virtual SymScalar SymbolicComponentValue(int i) = 0;
    // values[0] to values[count - 1] become the constraint's numeric value.
    virtual void SetRealValue(SCReal* values) = 0;
    virtual SCReal MeasureComponentRealValue(int i) = 0;
    // Whether the components are defined only up to a common factor.
    virtual bool CanScale() { return false; }

    void AddToVariableEngine(VariableEngine& engine);
    void RefreshVariableEngine(VariableEngine& engine);
    void RefreshFromVariableEngine(VariableEngine& engine);
    void AgeAssociatedExpressions(VariableEngine& engine);
    bool HaveVariable() const;
    void ApplyFunctional(SymScalarFunctional& functional);
    // The factor s that brings the measured components to the symbolic ones;
    // false, with s = 1, when there is none. Components of magnitude below
    // 1e-8 or not finite never set it.
    bool ShouldScale(SCReal& s);
    void RemoveExpressions();
    void ResetLength(int n);

    int ComponentCount() const { return m_component_count; }
    SCGObject const& EngineExpression(int i) const { return m_engine_expressions[std::size_t(i)]; }

protected:
    int m_component_count;
    std::vector<SCGObject> m_engine_expressions;
};
