#include "symgeometry/SymDraggableCurve.h"

#include "algebra/SymScalarList.h"
#include "geometry/geometry_type.h"
#include "geometry/goblist.h"
#include "numeric/SCFunction.h"

SymDraggableCurve* SymDraggableCurve::AsSymDraggableCurve(gobject* g) {
    if (!g) return nullptr;
    switch (g->type()) {
    case kTypeFunction:
    case kTypePolarFunction:
    case kTypeDraggableParametricCurve: return dynamic_cast<SymDraggableCurve*>(g);
    default: return nullptr;
    }
}

SCReal SymDraggableCurve::ComponentValue(int i) const {
    if (i < 0 || i >= ComponentCount()) return SCReal(0);
    // The variable's own value: the engine sets it through other handles.
    return components[std::size_t(i)]->AsSCReal();
}

void SymDraggableCurve::SetComponentValue(int i, SCReal const& value) {
    if (i < 0 || i >= ComponentCount()) return;
    components[std::size_t(i)].SetRealValueOnDrag(value);
}

int SymDraggableCurve::ComponentIndex(SymScalar const& e) const {
    CanonicalComparison canonical;
    for (int i = 0; i < ComponentCount(); ++i)
        if (components[std::size_t(i)].Compare(e, canonical) == 0) return i;
    return -1;
}

void SymDraggableCurve::MakeZeroComponentValuesUnit() {
    for (SymScalar& k : components)
        if (k.RealValue() == SCReal(0)) k.SetRealValue(SCReal(1));
}

// ---- solving (bodies follow) ----

SCReal SymDraggableCurve::SolveComponent(int, SCReal, SCReal, numeric_result& r) {
    r = numeric_not_found;
    return SCReal(0);
}

SCReal SymDraggableCurve::SolveComponent(int, SCReal start, SCReal, SCReal, numeric_result& r) {
    r = numeric_not_found;
    return start;
}

SCReal SymDraggableCurve::SolveComponent(int, SCReal start, SCReal, SCReal, SCReal, SCReal, numeric_result& r) {
    r = numeric_not_found;
    return start;
}

int SymDraggableCurve::MostSensitiveComponent(SCReal, SymScalarList const&) { return 0; }

SymScalar SymDraggableCurve::ObjectiveFunction(SCReal, SCReal) { return SymScalar(0); }

SCReal SymDraggableCurve::SolveComponentRecursive(int, SCReal, SCReal vb, SCReal, SCReal, SCReal, SCReal,
                                                  numeric_result&, int) {
    return vb;
}

void SymDraggableCurve::PassCurveThrough(SCReal, SCReal) {}

SymScalar SymDraggableCurve::UnwrapFunctionApplication(SymScalar const& e, SymScalar) { return e; }

void SymDraggableCurve::SetComponents(OrderedSymScalarSet&) { components.clear(); }

void ReplaceGenericFunctionsFunctional::Apply(SymScalar&) {}
