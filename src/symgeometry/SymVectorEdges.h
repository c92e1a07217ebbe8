#pragma once

// Edges whose value is a symbolic vector: the coordinates of a point, and the
// difference from one point to another. Their two components are solved from
// the figure like any other vector edge.

#include "geometry/edgeEquation.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEdge.h"

// The graph object's variable-engine operations of a vector edge.
#define LUMBRA_SYM_VECTOR_ENGINE_OPS                                                                            \
    void AddToVariableEngine(VariableEngine& e) override { VectorSymEdge::AddToVariableEngine(e); }             \
    void RefreshFromVariableEngine(VariableEngine& e) override { VectorSymEdge::RefreshFromVariableEngine(e); } \
    void RefreshVariableEngine(VariableEngine& e) override { VectorSymEdge::RefreshVariableEngine(e); }         \
    void AgeAssociatedExpressions(VariableEngine& e) override { VectorSymEdge::AgeAssociatedExpressions(e); }   \
    bool HaveVariable() override { return VectorSymEdge::HaveVariable(); }                                      \
    void ApplyFunctional(SymScalarFunctional& f) override { VectorSymEdge::ApplyFunctional(f); }

class SymCoordinates : public gcoordinates, public VectorSymEdge {
public:
    SymCoordinates(gobject* point, SymVector const& coordinates);

    // Index 1 is y; every other index is x.
    SymScalar SymbolicComponentValue(int i) override;
    // Index 0 sets x, 1 sets y; any other index is ignored.
    void SetSymbolicComponent(int i, SymScalar k) override;
    void SetRealValue(SCReal* values) override { SetRealValue(values[0], values[1]); }
    void SetRealValue(SCReal const& x, SCReal const& y);
    SCReal MeasureComponentRealValue(int i) override;

    LUMBRA_SYM_VECTOR_ENGINE_OPS
    void ResetRealValues() override;
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymCoordinates(*this); }
    bool numerically_fixed_coordinates() override;
    bool numerically_fixed_both_coordinates() override;

    SymVector const& Coordinates() const { return m_coordinates; }

private:
    SymVector m_coordinates;
};

class SymVectorDifference : public gvector_difference, public VectorSymEdge {
public:
    // second = first + difference.
    SymVectorDifference(gobject* first, gobject* second, SymVector const& difference);

    SymScalar SymbolicComponentValue(int i) override;
    void SetSymbolicComponent(int i, SymScalar k) override;
    void SetRealValue(SCReal* values) override;
    // Of second - first in the numeric figure.
    SCReal MeasureComponentRealValue(int i) override;

    LUMBRA_SYM_VECTOR_ENGINE_OPS
    void ResetRealValues() override;
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymVectorDifference(*this); }
    bool numerically_fixed_coordinates() override;

    SymVector const& Difference() const { return m_difference; }

private:
    SymVector m_difference;
};
