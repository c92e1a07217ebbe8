// Parametric curve objects: evaluation, projection, tangents, equations,
// matching and images.

#include "symgeometry/SymGParametricCurve.h"

bool SymGAbstractParametricCurve::match_construction(construction*&, bool) { return false; }

s_point SymGAbstractParametricCurve::project_point_on_curve(s_point p, SCReal& t, numeric_result& result) {
    result = numeric_not_found;
    t = domain_start;
    return p;
}

s_point SymGAbstractParametricCurve::project_point_on_curve(s_point p) {
    SCReal t(0);
    numeric_result result = numeric_not_found;
    return project_point_on_curve(p, t, result);
}

bool SymGAbstractParametricCurve::parameter_range(SCReal& from, SCReal& to) const {
    from = domain_start;
    to = domain_end;
    return true;
}

SymLine SymGAbstractParametricCurve::Tangent(SymPoint) { return SymLine(); }

bool SymGAbstractParametricCurve::ParametricEquations(SymScalar& x, SymScalar& y, bool) {
    x = X();
    y = Y();
    return true;
}

void SymGAbstractParametricCurve::EquationCopies(SymScalar& x, SymScalar& y, bool) {
    x = X();
    y = Y();
}

SymGParametricCurve::SymGParametricCurve(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to,
                                         SymScalar const& x, SymScalar const& y, SymScalar const& t)
    : SymGAbstractParametricCurve(constructor, from, to) {
    value.x_expression = x;
    value.y_expression = y;
    value.parameter = t;
}

bool SymGParametricCurve::match_construction(construction*& step, bool make) {
    return SymGAbstractParametricCurve::match_construction(step, make);
}

gobject* SymGParametricCurve::add_transformed_object(constraint_engine*, gtransform*,
                                                     TransformedObjectCreationHandler*) {
    return nullptr;
}

s_point SymGParametricCurve::evaluate(SCReal) { return s_point(SCReal(0), SCReal(0)); }

s_line SymGParametricCurve::tangent(s_point, SCReal t) { return ApproximateTangent(t); }

bool SymGParametricCurve::ImplicitEquation(SymScalar&, bool) { return false; }

s_line SymGParametricCurve::ApproximateTangent(SCReal) { return s_line(SCReal(1), SCReal(0), SCReal(0)); }

void SymGParametricCurve::UpdateTransformedObject(SymGParametricCurve*, SymTransform const&, int) {}

DistanceFromParametricCurveFunction::DistanceFromParametricCurveFunction(SymPoint const& point,
                                                                         SymScalar const& parameter,
                                                                         s_point const& target)
    : m_point(point), m_parameter(parameter), m_target(target) {}

SCReal DistanceFromParametricCurveFunction::operator()(SCReal) { return SCReal(0); }

std::unique_ptr<SCFunction> DistanceFromParametricCurveFunction::clone() const {
    return std::make_unique<DistanceFromParametricCurveFunction>(m_point, m_parameter, m_target);
}
