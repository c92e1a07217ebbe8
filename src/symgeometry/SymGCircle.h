#pragma once

// A circle of the graph that carries a symbolic value: the numeric circle
// about a centre point through a point on it, joined with its symbolic part,
// bound to the construction solver.

#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"

class SymGPoint;

class SymGCircle : public gcircle, public SymBasicGeomObj {
public:
    // The symbolic radius is the distance between the two points' values.
    SymGCircle(SymGeometryConstructor* constructor, SymGPoint* centre, SymGPoint* through);

    // The direction angle from the centre to p, in [0, 2pi) by its value.
    SymScalar SymParameter(SymPoint const& p) const;

    void AddToVariableEngine(VariableEngine& e) override { CVAddToVariableEngine(e); }
    void RefreshFromVariableEngine(VariableEngine& e) override { CVRefreshFromVariableEngine(e); }
    void RefreshVariableEngine(VariableEngine& e) override { CVRefreshVariableEngine(e); }
    void AgeAssociatedExpressions(VariableEngine& e) override { CVAgeAssociatedExpressions(e); }
    void RegisterVariableValues(VariableValueStore& s) override { CVRegisterVariableValues(s); }
    bool HaveVariable() override { return CVHaveVariable(); }
    bool IsVisible() override { return CVIsVisible(); }
    void SetVisibility(SymScalar& v) override { CVSetVisibility(v); }
    void ClearVisibility() override { CVClearVisibility(); }
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGCircle(*this); }
};
