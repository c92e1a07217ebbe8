#pragma once

// Polar curves r = r(theta) over an angle range, drawn as the parametric
// curve (r cos theta, r sin theta); the variables of r other than theta are
// draggable components, solved through the distance from the pole.

#include "symgeometry/SymDraggableCurve.h"
#include "symgeometry/SymGParametricCurve.h"

class SymGPolarFunction : public SymGParametricCurve, public SymDraggableCurve {
public:
    // In degree mode theta is read as degrees.
    SymGPolarFunction(SymGeometryConstructor* constructor, SymScalar const& r, SymScalar const& theta,
                      SCReal const& from, SCReal const& to, bool degree_mode);

    int type() const override { return kTypePolarFunction; }
    // Only from its function equation.
    bool match_construction(construction*& step, bool make) override;
    bool delete_if_image() override { return true; }

    // r(theta0) - r0 on the sketch radius.
    SymScalar ObjectiveFunction(SCReal theta0, SCReal r0) override;
    // The point's angle by projection and its distance from the pole.
    SCReal SolveComponent(int i, SCReal x, SCReal y, numeric_result& r) override;
    SCReal SolveComponent(int i, SCReal start, SCReal x, SCReal y, numeric_result& r) override;
    using SymDraggableCurve::SolveComponent;

    // A new variable and radius; domain and mode stay.
    void SetThetaR(SymScalar const& theta, SymScalar const& r);
    // The mode is fixed at creation.
    void SetDegreeMode(bool) {}
    bool DegreeMode() const { return degree_mode; }
    SymScalar const& Radius() const { return radius; }
    void ComputeSketchR();
    void ResetComponentValues();

private:
    // (r cos a, r sin a) in theta, a in radians.
    void SetCurve(SymScalar const& theta, SymScalar const& r);
    // Angle and distance of (x, y) as the solves use them.
    void PolarTarget(SCReal x, SCReal y, SCReal& theta0, SCReal& r0, numeric_result& r);

    SymScalar sketch_r;
    SymScalar radius;
    bool degree_mode;
};
