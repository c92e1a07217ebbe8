/*
 * Walks the graph's live members, keeps each parametric curve with a hold on its object, and later
 * sets the kept values back.
 */
#include "symgeometry/SymCurveState.h"

#include "geometry/conengn.h"
#include "symgeometry/SymGParametricCurve.h"

SymCurveState::SymCurveState(constraint_engine& graph) {
    for_each_live(graph.members(), [&](gobject* g) {
        if (auto* curve = dynamic_cast<SymGParametricCurve*>(g))
            m_curves.push_back({SCGObject(g), curve, curve->Value()});
    });
}

void SymCurveState::Restore() const {
    for (Kept const& kept : m_curves) kept.curve->SetValue(kept.value);
}
