// Parametric curves: evaluation, tangent, transform and the half-angle
// substitution.

#include "symgeometry/SymParametricCurve.h"

#include "base/CEString.h"
#include "base/namegen.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymTransform.h"

namespace {

SimpleNameGenerator* NewAuxiliaryNames() { return new SimpleNameGenerator(nullptr, CEString("___")); }

} // namespace

SymParametricCurve::SymParametricCurve()
    : x_expression(0), y_expression(0), parameter(0), auxiliary_names(NewAuxiliaryNames()) {}

SymParametricCurve::SymParametricCurve(SymParametricCurve const& other)
    : SymGeometry(),
      x_expression(other.x_expression),
      y_expression(other.y_expression),
      parameter(other.parameter),
      auxiliary_names(NewAuxiliaryNames()) {}

SymParametricCurve& SymParametricCurve::operator=(SymParametricCurve const& other) {
    x_expression = other.x_expression;
    y_expression = other.y_expression;
    parameter = other.parameter;
    return *this;
}

SymParametricCurve::~SymParametricCurve() = default;

s_point SymParametricCurve::EvaluateReal(SCReal value) const {
    SCReal y = y_expression->EvaluateAtReal(parameter, value);
    SCReal x = x_expression->EvaluateAtReal(parameter, value);
    return s_point(x, y);
}

SymPoint SymParametricCurve::Evaluate(SymScalar s) const {
    SymScalar t = parameter;
    SymScalar y = y_expression;
    SymScalar x = x_expression;
    // y before x: intermediate variables made on the way are named in order.
    SymScalar yi = y.EvaluateAt(t, s, true);
    SymScalar xi = x.EvaluateAt(t, s, true);
    return SymPoint(xi, yi);
}

SymLine SymParametricCurve::Tangent(SymScalar s) const {
    SymScalar t = parameter;
    SymScalar dx = x_expression.Clean().DerivativeTop(t);
    SymScalar dy = y_expression.Clean().DerivativeTop(t);
    dx = dx.EvaluateAt(t, s, true);
    dy = dy.EvaluateAt(t, s, true);
    SymPoint p = Evaluate(s);
    return SymLine(SymVector(-dy, dx, false), p);
}

SymParametricCurve SymParametricCurve::ApplyTransform(SymTransform const& t) const {
    SymPoint p(x_expression, y_expression);
    SymPoint image = t * p;
    SymParametricCurve result;
    result.x_expression = image.x();
    result.y_expression = image.y();
    result.parameter = parameter;
    return result;
}

SymScalar SymParametricCurve::DoHalfAngleSubstitution(SymScalar e, SymScalar const& t) {
    // Both rewrites work in place: the caller's nodes must not change.
    e.OwnContents();
    e.TrigExpandTop();
    e.OwnContents();
    e = e.DoTanHalfAngleSubstitution(t);
    e = e->Evaluate();
    e.ExpandTop();
    return e->RationalSimplify();
}
