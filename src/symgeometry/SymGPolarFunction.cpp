// Polar curves: the parametric form of r(theta), sketch, components and the
// solves through the distance from the pole.

#include "symgeometry/SymGPolarFunction.h"

#include "geometry/edgeConstraint.h"
#include "symgeometry/SymConstructCurve.h"

SymGPolarFunction::SymGPolarFunction(SymGeometryConstructor* constructor, SymScalar const& r, SymScalar const& theta,
                                     SCReal const& from, SCReal const& to, bool degree)
    : SymGParametricCurve(constructor, from, to, SymScalar(0), SymScalar(0), theta),
      sketch_r(0),
      radius(r),
      degree_mode(degree) {
    // The base was built with zero expressions because the real ones depend on degree_mode, which
    // is set only after the base. SetCurve supplies them here.
    SetCurve(theta, r);
    ResetComponentValues();
}

bool SymGPolarFunction::match_construction(construction*& step, bool make) {
    // With make false this only tests, leaving step untouched.
    if (graph_degree() != 1) return false;
    edge* e[3];
    first_edges(this, e);
    if (code_of(e[0]) != kCeEquation) return false;
    if (make) step = new SymConstructFunctionEquation(m_constructor, e[0], this);
    return true;
}

void SymGPolarFunction::SetCurve(SymScalar const& theta, SymScalar const& r) {
    // In degree mode 90 becomes 90 * pi / 180 = pi / 2, putting the point at (0, r). The parameter
    // itself stays theta, so the range is in degrees too.
    SymScalar angle = degree_mode ? theta * SymPi() / SymScalar(180) : theta;
    value = SymParametricCurve();
    value.x_expression = r * cos(angle);
    value.y_expression = r * sin(angle);
    value.parameter = theta;
}

void SymGPolarFunction::SetThetaR(SymScalar const& theta, SymScalar const& r) {
    SetCurve(theta, r);
    // Must precede the reset, which rebuilds the sketch radius from this field.
    radius = r;
    ResetComponentValues();
}

void SymGPolarFunction::ComputeSketchR() {
    sketch_r = radius;
    // The copy is detached before the substitution below changes it in place, so radius keeps its
    // generic functions.
    sketch_r.OwnContents();
    ReplaceGenericFunctionsFunctional sketches;
    sketch_r.ApplyFunctional(sketches);
    sketch_r = sketch_r->Evaluate();
}

void SymGPolarFunction::ResetComponentValues() {
    ComputeSketchR();
    OrderedSymScalarSet set(new CanonicalComparison);
    SymScalar theta = T();
    // Theta runs along the curve and is no component: r = a * cos(theta) leaves a alone to drag.
    sketch_r.VarListExcept(&set, theta);
    SetComponents(set);
}

// With r = a * theta, theta0 = 2 and r0 = 6 this gives 2a - 6, which is zero at a = 3.
SymScalar SymGPolarFunction::ObjectiveFunction(SCReal theta0, SCReal r0) {
    SymScalar theta = T();
    SymScalar f = UnwrapFunctionApplication(sketch_r, theta);
    f.OwnContents();
    SymScalar at(theta0);
    f = f.EvaluateAt(theta, at, true);
    return f - SymScalar(r0);
}

void SymGPolarFunction::PolarTarget(SCReal x, SCReal y, SCReal& theta0, SCReal& r0, numeric_result& r) {
    theta0 = SCReal(0);
    project_point_on_curve(s_point(x, y), theta0, r);
    // A distance, so never negative: (3, 4) gives 5. The angle comes from the projection instead,
    // in the curve's own parameter.
    r0 = sqrt(x * x + y * y);
}

SCReal SymGPolarFunction::SolveComponent(int i, SCReal x, SCReal y, numeric_result& r) {
    SCReal theta0, r0;
    PolarTarget(x, y, theta0, r0, r);
    return SymDraggableCurve::SolveComponent(i, theta0, r0, r);
}

SCReal SymGPolarFunction::SolveComponent(int i, SCReal start, SCReal x, SCReal y, numeric_result& r) {
    SCReal theta0, r0;
    PolarTarget(x, y, theta0, r0, r);
    return SymDraggableCurve::SolveComponent(i, start, theta0, r0, r);
}
