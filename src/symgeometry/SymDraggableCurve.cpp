#include "symgeometry/SymDraggableCurve.h"

#include "algebra/SymScalarList.h"
#include "geometry/geometry_type.h"
#include "geometry/goblist.h"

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
