// Function graphs: evaluation, projection, tangents, sketch and components,
// matching and images.

#include "symgeometry/SymGFunction.h"

SymGFunction::SymGFunction(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to)
    : SymGAbstractParametricCurve(constructor, from, to), sketch_y(0), y_expression(0), x_variable(0) {}

SymGFunction::SymGFunction(SymGeometryConstructor* constructor, SymScalar const& y, SymScalar const& x,
                           SCReal const& from, SCReal const& to)
    : SymGFunction(constructor, from, to) {
    x_variable = x;
    y_expression = y;
    ResetComponentValues();
}

bool SymGFunction::match_construction(construction*&, bool) { return false; }

gobject* SymGFunction::add_transformed_object(constraint_engine*, gtransform*, TransformedObjectCreationHandler*) {
    return nullptr;
}

s_point SymGFunction::evaluate(SCReal t) { return s_point(t, SCReal(0)); }

s_point SymGFunction::project_point_on_curve(s_point p, SCReal& t, numeric_result& result) {
    return SymGAbstractParametricCurve::project_point_on_curve(p, t, result);
}

SymPoint SymGFunction::SymEvaluate(SymScalar s) const { return SymPoint(s, SymScalar(0)); }

SymLine SymGFunction::Tangent(SymScalar) { return SymLine(); }

bool SymGFunction::ImplicitEquation(SymScalar&, bool) { return false; }

SymScalar SymGFunction::ObjectiveFunction(SCReal, SCReal) { return SymScalar(0); }

s_line SymGFunction::ApproximateTangent(SCReal) { return s_line(SCReal(1), SCReal(0), SCReal(0)); }

void SymGFunction::ComputeSketchY() { sketch_y = y_expression; }

void SymGFunction::ResetComponentValues() { ComputeSketchY(); }

SymScalar SymGFunction::TranslateY(SymVector const&) { return y_expression; }

SymScalar SymGFunction::DilateY(SymVector const&, SymScalar const&) { return y_expression; }

std::pair<SCReal, SCReal> SymGFunction::TransformDomain(transform const&) const { return {domain_start, domain_end}; }

void SymGFunction::UpdateTranslatedObject(SymGFunction*, SymVector const&, int) {}

void SymGFunction::UpdateDilatedObject(SymGFunction*, SymVector const&, SymScalar const&, int) {}

void SymGFunction::UpdateTransformedObject(SymGParametricCurve*, SymTransform const&, int) {}

SymParametricCurve SymGFunction::AsCurveInT() { return SymParametricCurve(); }
