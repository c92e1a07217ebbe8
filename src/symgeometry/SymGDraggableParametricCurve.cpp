// Draggable parametric curves: sketch, components, the Newton solve through a
// point and the ranking of components.

#include "symgeometry/SymGDraggableParametricCurve.h"

#include "algebra/RValueKinds.h"
#include "base/Downcast.h"
#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gtransform.h"
#include "numeric/SSolve.h"
#include "symgeometry/SymConstructCurve.h"
#include "symgeometry/SymConstructTransform.h"

namespace {

// Newton's cap on steps; a search that has not converged by then falls back to the start value.
constexpr int kNewtonIterations = 10;
constexpr double kNewtonTolerance = 1e-8;

// The argument arrives by value and takes ownership of its contents before the functional rewrites
// them, so the curve's own expression keeps its generic functions while the sketch gets
// replacements.
SymScalar Sketch(SymScalar e) {
    e.OwnContents();
    ReplaceGenericFunctionsFunctional sketches;
    e.ApplyFunctional(sketches);
    return e->Evaluate();
}

// A variable of its own for a search, so that the shared one keeps its value.
SymScalar PrivateCopy(SymScalar const& v) { return v.type() == rv_variable ? SymScalar(v->DeepClone()) : v; }

} // namespace

SymGDraggableParametricCurve::SymGDraggableParametricCurve(SymGeometryConstructor* constructor, SymScalar const& x,
                                                           SymScalar const& y, SymScalar const& t, SCReal const& from,
                                                           SCReal const& to)
    : SymGParametricCurve(constructor, from, to, x, y, t) {
    // Runs after the base has stored x, y and t in value, because the sketch and the components
    // are both derived from it.
    ResetComponentValues();
}

bool SymGDraggableParametricCurve::match_construction(construction*& step, bool make) {
    edge* e[3];
    first_edges(this, e);
    // The number of edges picks the candidate: none means free, one must be an equation edge, two
    // are left to the base class. With make false this is only a test and step stays untouched.
    switch (graph_degree()) {
    case 0:
        if (make) step = new null_construction(this);
        return true;
    case 1:
        if (code_of(e[0]) != kCeEquation) return false;
        if (make) step = new SymConstructFunctionEquation(m_constructor, e[0], this);
        return true;
    case 2: return SymGAbstractParametricCurve::match_construction(step, make);
    default: return false;
    }
}

void SymGDraggableParametricCurve::SetXYT(SymScalar const& x, SymScalar const& y, SymScalar const& t) {
    value = SymParametricCurve();
    value.x_expression = x;
    value.y_expression = y;
    value.parameter = t;
    ResetComponentValues();
}

void SymGDraggableParametricCurve::ComputeSketchCurve() {
    sketch_curve = SymParametricCurve();
    sketch_curve.x_expression = Sketch(value.x_expression);
    sketch_curve.y_expression = Sketch(value.y_expression);
    sketch_curve.parameter = value.parameter;
}

void SymGDraggableParametricCurve::ResetComponentValues() {
    ComputeSketchCurve();
    // Both coordinates feed one set, so a variable used in x and in y becomes a single component.
    // With x = a t and y = a + b the components are a and b; t is left out. The names come from
    // the sketch, which must therefore be rebuilt first.
    OrderedSymScalarSet set(new CanonicalComparison);
    sketch_curve.x_expression.VarListExcept(&set, value.parameter);
    sketch_curve.y_expression.VarListExcept(&set, value.parameter);
    SetComponents(set);
}

SCReal SymGDraggableParametricCurve::SolveComponent(int i, SCReal x, SCReal y, numeric_result& r) {
    return SolveComponent(i, ComponentValue(i), x, y, r);
}

// Solves X(t, c) = x and Y(t, c) = y for t and c together. For the curve (t, c t), start 1 and the
// point (2, 6), the projection gives t = 4, and Newton goes from (4, 1) over (2, 2) to (2, 3), so
// the result is 3.
SCReal SymGDraggableParametricCurve::SolveComponent(int i, SCReal start, SCReal x, SCReal y, numeric_result& r) {
    SCReal t0(0);
    // Done before the index check, so r is filled in even when i is out of range; t0 becomes
    // Newton's first guess for the parameter.
    project_point_on_curve(s_point(x, y), t0, r);
    if (i < 0 || i >= ComponentCount()) return start;
    SymScalar t = value.parameter;
    SymScalar c = Component(i);
    SymScalar X = UnwrapFunctionApplication(sketch_curve.x_expression, t);
    SymScalar Y = UnwrapFunctionApplication(sketch_curve.y_expression, t);
    // The search runs on private copies of t and the component.
    SymScalar tp = PrivateCopy(t), cp = PrivateCopy(c);
    // X and Y must receive the same two copies, since these are the unknowns the solver varies.
    X = X.EvaluateAt(t, tp, true).EvaluateAt(c, cp, true);
    Y = Y.EvaluateAt(t, tp, true).EvaluateAt(c, cp, true);
    SymScalarList equations, unknowns;
    equations.add(X);
    equations.add(Y);
    unknowns.add(tp);
    unknowns.add(cp);
    SymScalarMVEvaluator evaluator(equations, unknowns);
    MVNewtonRaphsonSolver solver(&evaluator);
    // The target follows the order of the equations and the guess that of the unknowns, so
    // guess[1] is the component.
    SCReal target[2] = {x, y};
    SCReal guess[2] = {t0, start};
    if (solver.Solve(target, guess, kNewtonIterations, SCReal(kNewtonTolerance), SCReal(kNewtonTolerance)) != 2)
        return start;
    return guess[1];
}

// Ranks components by the cross product of the point's shift per unit of c with the tangent (dx,
// dy). For (t, a t^2 + b) at t = 2, a scores 4 and b scores 1, so a wins; at t = 0.5 the scores
// are 0.25 and 1, and b wins. The tangent's length scales all scores alike and does not affect the
// order.
int SymGDraggableParametricCurve::MostSensitiveComponent(SCReal t, SymScalarList const& excluded) {
    SymScalar u = value.parameter;
    SymScalar X = UnwrapFunctionApplication(sketch_curve.x_expression, u);
    SymScalar Y = UnwrapFunctionApplication(sketch_curve.y_expression, u);
    X.OwnContents();
    Y.OwnContents();
    SymScalar at(t);
    // The parameter is fixed here so that the later derivatives in c belong to this one point,
    // while dx and dy need X and Y with the parameter still free.
    SymScalar X0 = X.EvaluateAt(u, at, true)->Evaluate();
    SymScalar Y0 = Y.EvaluateAt(u, at, true)->Evaluate();
    SCReal dx = DerivativeIn(X, u, t);
    SCReal dy = DerivativeIn(Y, u, t);
    SCReal best(0);
    int answer = 0;
    for (int i = 0; i < ComponentCount(); ++i) {
        SymScalar const& c = Component(i);
        if (excluded.contains_identical_entity(c)) continue;
        SCReal value_now = ComponentValue(i);
        SCReal a = DerivativeIn(X0, c, value_now);
        SCReal b = DerivativeIn(Y0, c, value_now);
        // The point's displacement per unit of c, across the tangent.
        SCReal score = fabs(a * dy - b * dx);
        // Strictly greater: on a tie the lower index stays, and 0 is returned when no component
        // scores above zero.
        if (score > best) {
            best = score;
            answer = i;
        }
    }
    return answer;
}
