#pragma once

// Parametric curves (x(t), y(t)) whose free parameters besides t are
// draggable components; a component is solved through a point by Newton
// iteration on the parameter and the component together.

#include "symgeometry/SymDraggableCurve.h"
#include "symgeometry/SymGParametricCurve.h"

class SymGDraggableParametricCurve : public SymGParametricCurve, public SymDraggableCurve {
public:
    SymGDraggableParametricCurve(SymGeometryConstructor* constructor, SymScalar const& x, SymScalar const& y,
                                 SymScalar const& t, SCReal const& from, SCReal const& to);

    int type() const override { return kTypeDraggableParametricCurve; }
    // Free, from its parametric equations, or as an image in either direction.
    bool match_construction(construction*& step, bool make) override;

    // From the current value of component i.
    SCReal SolveComponent(int i, SCReal x, SCReal y, numeric_result& r) override;
    // Newton from the nearest point; start when it does not converge. r keeps
    // the projection's status.
    SCReal SolveComponent(int i, SCReal start, SCReal x, SCReal y, numeric_result& r) override;
    using SymDraggableCurve::SolveComponent;
    // The component that moves the point at t furthest across the curve.
    int MostSensitiveComponent(SCReal t, SymScalarList const& excluded) override;

    // New expressions and parameter; the domain stays.
    void SetXYT(SymScalar const& x, SymScalar const& y, SymScalar const& t);
    void ComputeSketchCurve();
    void ResetComponentValues();
    SymParametricCurve const& SketchCurve() const { return sketch_curve; }

private:
    SymParametricCurve sketch_curve;
};
