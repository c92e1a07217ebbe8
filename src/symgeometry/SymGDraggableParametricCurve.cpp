// Draggable parametric curves: sketch, components, the Newton solve through a
// point and the ranking of components.

#include "symgeometry/SymGDraggableParametricCurve.h"

SymGDraggableParametricCurve::SymGDraggableParametricCurve(SymGeometryConstructor* constructor, SymScalar const& x,
                                                           SymScalar const& y, SymScalar const& t, SCReal const& from,
                                                           SCReal const& to)
    : SymGParametricCurve(constructor, from, to, x, y, t) {
    ResetComponentValues();
}

bool SymGDraggableParametricCurve::match_construction(construction*&, bool) { return false; }

SCReal SymGDraggableParametricCurve::SolveComponent(int i, SCReal x, SCReal y, numeric_result& r) {
    return SolveComponent(i, ComponentValue(i), x, y, r);
}

SCReal SymGDraggableParametricCurve::SolveComponent(int, SCReal start, SCReal, SCReal, numeric_result& r) {
    r = numeric_not_found;
    return start;
}

int SymGDraggableParametricCurve::MostSensitiveComponent(SCReal, SymScalarList const&) { return 0; }

void SymGDraggableParametricCurve::SetXYT(SymScalar const& x, SymScalar const& y, SymScalar const& t) {
    value.x_expression = x;
    value.y_expression = y;
    value.parameter = t;
    ResetComponentValues();
}

void SymGDraggableParametricCurve::ComputeSketchCurve() { sketch_curve = value; }

void SymGDraggableParametricCurve::ResetComponentValues() { ComputeSketchCurve(); }
