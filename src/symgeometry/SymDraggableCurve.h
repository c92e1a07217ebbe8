#pragma once

// The part of a curve object whose free parameters (components) can be
// dragged: function graphs, polar curves and draggable parametric curves.
// The components are the variables of the curve's expressions other than its
// own variable or parameter, in canonical order.

#include <vector>

#include "algebra/SymScalar.h"

class gobject;

class SymDraggableCurve {
public:
    SymDraggableCurve() = default;
    virtual ~SymDraggableCurve() = default;

    // The part of a function graph, polar curve or draggable parametric
    // curve; null for any other object.
    static SymDraggableCurve* AsSymDraggableCurve(gobject* g);

    int ComponentCount() const { return int(components.size()); }
    // The current value of component i's variable; 0 when i is out of range.
    SCReal ComponentValue(int i) const;
    // As a drag sets it; nothing when i is out of range.
    void SetComponentValue(int i, SCReal const& value);
    // The first component canonically equal to e, or -1.
    int ComponentIndex(SymScalar const& e) const;
    // Every component whose value is 0 takes the value 1.
    void MakeZeroComponentValuesUnit();

protected:
    // The curve's ResetComponentValues rebuilds them.
    std::vector<SymScalar> components;
};
