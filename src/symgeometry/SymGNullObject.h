#pragma once

// A placeholder vertex whose only symbolic content is its visibility.

#include "geometry/vertex.h"
#include "symgeometry/ControlledVisibilityVertex.h"

class SymGNullObject : public gnull_gobject, public ControlledVisibilityVertex {
public:
    void AddToVariableEngine(VariableEngine& engine) override { CVAddToVariableEngine(engine); }
    void RefreshFromVariableEngine(VariableEngine& engine) override { CVRefreshFromVariableEngine(engine); }
    void RefreshVariableEngine(VariableEngine& engine) override { CVRefreshVariableEngine(engine); }
    void AgeAssociatedExpressions(VariableEngine& engine) override { CVAgeAssociatedExpressions(engine); }
    void RegisterVariableValues(VariableValueStore& store) override { CVRegisterVariableValues(store); }
    bool HaveVariable() override { return CVHaveVariable(); }
    void ApplyFunctional(SymScalarFunctional& functional) override { CVApplyFunctional(functional); }
    bool IsVisible() override { return CVIsVisible(); }
    void SetVisibility(SymScalar& visibility) override { CVSetVisibility(visibility); }
    void ClearVisibility() override { CVClearVisibility(); }
};
