// Polar curves: the parametric form of r(theta), sketch, components and the
// solves through the distance from the pole.

#include "symgeometry/SymGPolarFunction.h"

SymGPolarFunction::SymGPolarFunction(SymGeometryConstructor* constructor, SymScalar const& r, SymScalar const& theta,
                                     SCReal const& from, SCReal const& to, bool degree)
    : SymGParametricCurve(constructor, from, to, SymScalar(0), SymScalar(0), theta),
      sketch_r(0),
      radius(r),
      degree_mode(degree) {
    SetCurve(theta, r);
    ResetComponentValues();
}

bool SymGPolarFunction::match_construction(construction*&, bool) { return false; }

SymScalar SymGPolarFunction::ObjectiveFunction(SCReal, SCReal) { return SymScalar(0); }

SCReal SymGPolarFunction::SolveComponent(int i, SCReal x, SCReal y, numeric_result& r) {
    return SymDraggableCurve::SolveComponent(i, x, y, r);
}

SCReal SymGPolarFunction::SolveComponent(int i, SCReal start, SCReal x, SCReal y, numeric_result& r) {
    return SymDraggableCurve::SolveComponent(i, start, x, y, r);
}

void SymGPolarFunction::SetThetaR(SymScalar const& theta, SymScalar const& r) {
    SetCurve(theta, r);
    radius = r;
    ResetComponentValues();
}

void SymGPolarFunction::ComputeSketchR() { sketch_r = radius; }

void SymGPolarFunction::ResetComponentValues() { ComputeSketchR(); }

void SymGPolarFunction::SetCurve(SymScalar const& theta, SymScalar const&) { value.parameter = theta; }

void SymGPolarFunction::PolarTarget(SCReal, SCReal, SCReal& theta0, SCReal& r0, numeric_result& r) {
    theta0 = SCReal(0);
    r0 = SCReal(0);
    r = numeric_not_found;
}
