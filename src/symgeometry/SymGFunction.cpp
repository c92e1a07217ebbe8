// Function graphs: evaluation, projection, tangents, sketch and components,
// matching and images.

#include "symgeometry/SymGFunction.h"

#include <cmath>
#include <utility>

#include "algebra/RValueKinds.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "base/CEString.h"
#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gtransform.h"
#include "symgeometry/SymConstructCurve.h"
#include "symgeometry/SymConstructTransform.h"
#include "symgeometry/SymGDraggableParametricCurve.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymTransform.h"

namespace {

// Step in x between the two points of the approximate tangent. For x^2 at 1 the chord's slope is
// 2.00001 instead of 2.
constexpr double kTangentStep = 0.00001;

SymScalar NewVariable(char const* name) { return SymScalar(CEString(name), SCReal(0), false); }

// e with variable put to value, intermediate variables that depend on it made anew.
SymScalar Substitute(SymScalar e, SymScalar variable, SymScalar value) { return e.EvaluateAt(variable, value, true); }

} // namespace

SymGFunction::SymGFunction(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to)
    : SymGAbstractParametricCurve(constructor, from, to), sketch_y(0), y_expression(0), x_variable(0) {}

SymGFunction::SymGFunction(SymGeometryConstructor* constructor, SymScalar const& y, SymScalar const& x,
                           SCReal const& from, SCReal const& to)
    : SymGFunction(constructor, from, to) {
    x_variable = x;
    y_expression = y;
    // Needs both x_variable and y_expression in place: the sketch is made from the expression, and
    // x must be known to be kept out of the components.
    ResetComponentValues();
}

bool SymGFunction::match_construction(construction*& step, bool make) {
    edge* e[3];
    first_edges(this, e);
    switch (graph_degree()) {
    case 1:
        if (code_of(e[0]) != kCeEquation) return false;
        if (make) step = new SymConstructFunctionEquation(m_constructor, e[0], this);
        return true;
    case 2: {
        // Of the two edges, the first must be an image edge; its first vertex is the
        // transformation, and its partner edge leads to the other graph. The final 1 or 0 passed
        // to the construction tells whether this graph stands at the source end, and so is found
        // backwards from its image.
        if (code_of(e[0]) != kCeImage) return false;
        auto* image_edge = As<gimage>(e[0]);
        gimage* partner = image_edge->partner();
        auto* t = dynamic_cast<gtransform*>(e[0]->first());
        if (!partner || !t) return false;
        // Only translations and dilatations map a graph back to a graph.
        if (image_edge->is_source() && t->type() != kTypeTranslation && t->type() != kTypeDilatation) return false;
        if (make)
            step = new SymConstructTransformationImage(m_constructor, t, partner->other_vertex(t), this,
                                                       image_edge->is_source() ? 1 : 0);
        return true;
    }
    default: return false;
    }
}

s_point SymGFunction::evaluate(SCReal t) {
    SymScalar y = y_expression;
    return s_point(t, y.EvaluateAtReal(x_variable, t));
}

s_line SymGFunction::ApproximateTangent(SCReal t) {
    s_point p0 = evaluate(t);
    s_point p1 = evaluate(t + SCReal(kTangentStep));
    return line_tp_tp(p0, p1, s_line(SCReal(1), SCReal(0), SCReal(0)));
}

// Takes the foot straight above or below p rather than the nearest point: on y = x^2 the point (2,
// 7) gives t = 2 and (2, 4). On this path t is not limited to the domain.
s_point SymGFunction::project_point_on_curve(s_point p, SCReal& t, numeric_result& result) {
    if (!p.x.IsFinite() || !p.y.IsFinite()) return SymGAbstractParametricCurve::project_point_on_curve(p, t, result);
    s_point q = evaluate(p.x);
    // Where f is undefined the vertical foot does not exist.
    if (!q.y.IsFinite()) return SymGAbstractParametricCurve::project_point_on_curve(p, t, result);
    result = numeric_found;
    t = p.x;
    return q;
}

SymPoint SymGFunction::SymEvaluate(SymScalar s) const { return SymPoint(s, Substitute(y_expression, x_variable, s)); }

SymLine SymGFunction::Tangent(SymScalar s) {
    SymScalar x = x_variable;
    // The derivative is taken in x before s goes in; after the substitution there would be no x
    // left to differentiate by. For x^2 at s = 3 the normal is (6, -1) through (3, 9).
    SymScalar slope = Substitute(y_expression.DerivativeTop(x), x_variable, s);
    return SymLine(SymVector(slope, SymScalar(-1), false), SymEvaluate(s));
}

bool SymGFunction::ImplicitEquation(SymScalar& e, bool symbolic) {
    SymScalar right = y_expression;
    if (symbolic) {
        right.OwnContents();
    } else {
        // The replacement reaches down into the expression, so the copy is owned in depth first
        // and y_expression keeps its symbols. With a = 3, a x^2 gives Y = 3 x^2 here and Y = a x^2
        // in the symbolic branch.
        right.DeepOwnContents();
        SCReplaceVariablesExceptFunctional numbers(x_variable);
        right.ApplyFunctional(numbers);
    }
    e = SymScalar(new EqualRValue(NewVariable("Y"), right, false, true));
    e = e->Evaluate();
    return true;
}

// Gives an expression in the components that vanishes when the graph passes through (x, y). For a
// x^2 and the point (2, 8) it is 4a - 8, zero at a = 2.
SymScalar SymGFunction::ObjectiveFunction(SCReal x, SCReal y) {
    SymScalar f = UnwrapFunctionApplication(sketch_y, x_variable);
    f.OwnContents();
    f = Substitute(f, x_variable, SymScalar(x));
    return f - SymScalar(y);
}

void SymGFunction::ComputeSketchY() { sketch_y = SketchOf(y_expression); }

void SymGFunction::ResetComponentValues() {
    ComputeSketchY();
    OrderedSymScalarSet set(new CanonicalComparison);
    sketch_y.VarListExcept(&set, x_variable);
    SetComponents(set);
}

// Reads f at the place the point came from, x - vx, then lifts it by vy: x^2 moved by (3, 1)
// becomes (x - 3)^2 + 1.
SymScalar SymGFunction::TranslateY(SymVector const& v) {
    SymScalar s = (x_variable - v.x())->Evaluate();
    SymScalar y = y_expression;
    y.OwnContents();
    return (Substitute(y, x_variable, s) + v.y())->Evaluate();
}

// A dilatation sends x to k x + (1 - k) cx; s is that solved for the old x, so k must not be zero.
// For x^2 with centre (1, 0) and k = 2, s = (x + 1) / 2 and the result is (x + 1)^2 / 2, which
// takes (1, 1) to (1, 2) as it should.
SymScalar SymGFunction::DilateY(SymVector const& c, SymScalar const& k) {
    SymScalar one_minus_k = SymScalar(1) - k;
    SymScalar s = (x_variable - one_minus_k * c.x()) / k;
    s.OwnContents();
    s = s->Evaluate();
    SymScalar y = y_expression;
    y.OwnContents();
    return (k * Substitute(y, x_variable, s) + one_minus_k * c.y())->Evaluate();
}

void SymGFunction::HoldImageRange(gcurve* image, transform const& m) const {
    SCReal from, to;
    // With no held range there is nothing to pass on, and the image keeps whatever it had.
    if (!image || !held_range(from, to)) return;
    // The ends are mapped at height 0, which is enough because the maps used here give an x that
    // does not depend on y. A negative factor reverses them: [1, 3] under factor -1 about the
    // origin yields -1 and -3, swapped to [-3, -1].
    SCReal a = (m * s_point(from, SCReal(0))).x, b = (m * s_point(to, SCReal(0))).x;
    if (b < a) std::swap(a, b);
    if (std::isfinite(a.AsDouble()) && std::isfinite(b.AsDouble()) && a.AsDouble() < b.AsDouble())
        image->set_held_range(a, b);
}

// Equal ends stand for an unrestricted domain in this class, and they remain equal after mapping:
// (0, 0) moved by 3 becomes (3, 3).
std::pair<SCReal, SCReal> SymGFunction::TransformDomain(transform const& m) const {
    SCReal a = (m * s_point(domain_start, SCReal(0))).x;
    SCReal b = (m * s_point(domain_end, SCReal(0))).x;
    if (b < a) return {b, a};
    return {a, b};
}

// Uses a fresh parameter so that both coordinates can be transformed freely. Reflecting x^2 in the
// line y = x turns (T, T^2) into (T^2, T), which is no longer a graph over x.
SymParametricCurve SymGFunction::AsCurveInT() {
    SymScalar T = NewVariable("T");
    SymParametricCurve curve;
    curve.x_expression = T;
    curve.y_expression = Substitute(y_expression, x_variable, T)->Evaluate();
    curve.parameter = T;
    return curve;
}

gobject* SymGFunction::add_transformed_object(constraint_engine* engine, gtransform* g,
                                              TransformedObjectCreationHandler* handler) {
    SymGTransform* s = SymGeomModel::AsSymGTransform(g);
    if (!engine || !g || !s) return nullptr;
    transform m = s->m_transform.RealTransform();
    SCGObject image;
    // Two routes: these maps leave a graph, so only its expression and domain change; any other
    // map goes through the parametric form.
    if (s->IsTranslation() || s->IsDilatation()) {
        SymScalar y;
        if (auto* translation = dynamic_cast<SymGTranslation*>(s)) {
            y = TranslateY(translation->m_vector);
        } else {
            auto* dilatation = As<SymGDilatation>(g);
            y = DilateY(dilatation->m_center, dilatation->m_quantity);
        }
        std::pair<SCReal, SCReal> domain = TransformDomain(m);
        image = SCGObject(new SymGFunction(m_constructor, y, x_variable, domain.first, domain.second));
    } else {
        SymParametricCurve mapped = AsCurveInT().ApplyTransform(s->m_transform);
        // Traced over the range this graph's points are held to, else over its own domain.
        SCReal from, to;
        // The held range has priority, then a domain whose end exceeds its start, and -10 to 10
        // serves when neither exists.
        if (!held_range(from, to)) {
            bool restricted = (domain_end - domain_start) > SCReal(0);
            from = restricted ? domain_start : SCReal(-10);
            to = restricted ? domain_end : SCReal(10);
        }
        image = SCGObject(new SymGDraggableParametricCurve(m_constructor, mapped.x_expression, mapped.y_expression,
                                                           mapped.parameter, from, to));
        // Marked endless only in that last case, where -10 to 10 does not express a real limit.
        if (auto* traced = dynamic_cast<gcurve*>(image.get()))
            traced->set_endless(!held_range(from, to) && !((domain_end - domain_start) > SCReal(0)));
    }
    // A graph moved or stretched keeps x as its parameter, over the mapped ends; one turned or
    // reflected is traced by the source's x, over the same ends.
    HoldImageRange(dynamic_cast<gcurve*>(image.get()), s->IsTranslation() || s->IsDilatation() ? m : transform());
    image->copy_properties(this);
    engine->add(image.get(), true);
    engine->add_transformation_image(g, this, image.get(), 2);
    if (handler) handler->Notify(SCGObject(this), image, true);
    return image.get();
}

// Recomputes an existing image from this graph; with inverse set, this graph is the image and the
// other one is obtained by moving back by -v.
void SymGFunction::UpdateTranslatedObject(SymGFunction* image, SymVector const& v, int inverse) {
    if (!image) return;
    SymVector w = inverse ? -v : v;
    image->SetY(TranslateY(w));
    image->ResetComponentValues();
    image->SetX(x_variable);
    // The reset after SetX settles the components: after SetY alone the image may still hold a
    // different variable, and this graph's x would be listed as a component.
    image->ResetComponentValues();
    const transform m = translate(s_vector(w.x().RealValue(), w.y().RealValue()));
    std::pair<SCReal, SCReal> domain = TransformDomain(m);
    image->SetDomain(domain.first, domain.second);
    HoldImageRange(image, m);
}

void SymGFunction::UpdateDilatedObject(SymGFunction* image, SymVector const& c, SymScalar const& k, int inverse) {
    if (!image) return;
    // Undoing a factor k about the same centre is a dilatation by 1 / k, so 2 becomes 0.5; k must
    // not be zero.
    SymScalar q = inverse ? SymScalar(1) / k : k;
    image->SetY(DilateY(c, q));
    image->ResetComponentValues();
    image->SetX(x_variable);
    image->ResetComponentValues();
    const transform m = dilate(q.RealValue(), s_point(c.x().RealValue(), c.y().RealValue()));
    std::pair<SCReal, SCReal> domain = TransformDomain(m);
    image->SetDomain(domain.first, domain.second);
    HoldImageRange(image, m);
}

void SymGFunction::UpdateTransformedObject(SymGParametricCurve* image, SymTransform const& s, int inverse) {
    if (!image) return;
    SymTransform map = s;
    // Only the local copy is inverted; the caller's transformation stays as it was.
    if (inverse) map.invert();
    image->SetValue(AsCurveInT().ApplyTransform(map));
    // The parameter is still the source's x, so the ends are passed on unmapped. If there is no
    // held range and the domain's ends are equal, the image's domain is left alone.
    if (SCReal from, to; held_range(from, to)) image->SetDomain(from, to);
    else if (domain_start.AsDouble() != domain_end.AsDouble()) image->SetDomain(domain_start, domain_end);
    HoldImageRange(image, transform());
}
