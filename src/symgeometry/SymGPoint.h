#pragma once

// A point of the graph that carries a symbolic value: the numeric point
// joined with its symbolic part, bound to the construction solver.

#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"

class SymGPoint : public gpoint, public SymBasicGeomObj {
public:
    SymGPoint(SymGeometryConstructor* constructor, s_point const& position);

    // The graph object's visibility and engine operations reach the visibility part.
    void AddToVariableEngine(VariableEngine& e) override { CVAddToVariableEngine(e); }
    void RefreshFromVariableEngine(VariableEngine& e) override { CVRefreshFromVariableEngine(e); }
    void RefreshVariableEngine(VariableEngine& e) override { CVRefreshVariableEngine(e); }
    void AgeAssociatedExpressions(VariableEngine& e) override { CVAgeAssociatedExpressions(e); }
    void RegisterVariableValues(VariableValueStore& s) override { CVRegisterVariableValues(s); }
    bool HaveVariable() override { return CVHaveVariable(); }
    bool IsVisible() override { return CVIsVisible(); }
    void SetVisibility(SymScalar& v) override { CVSetVisibility(v); }
    void ClearVisibility() override { CVClearVisibility(); }
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGPoint(*this); }
};
