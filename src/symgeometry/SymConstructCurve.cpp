// Points on curves, animated points, loci and curves from their equations.

#include "symgeometry/SymConstructCurve.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "base/Downcast.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"
#include "symgeometry/AddedVariableNotifier.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymCurveEquationEdges.h"
#include "symgeometry/SymGDraggableParametricCurve.h"
#include "symgeometry/SymGFunction.h"
#include "symgeometry/SymGLocus.h"
#include "symgeometry/SymGPolarFunction.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

// An animated point whose parameter shifts by less than this keeps its stored parameter and
// previous value.
constexpr double kParameterTolerance = 1e-8;

void MarkConstructed(gobject* g) { g->set_state_bit(gobject::kBitConstructed, true); }

// The kinds that evaluate through a curve part; a circle uses its basic part here.
SymGCurve* CurvePart(gobject* curve) {
    // Null sends the animated point to the basic part's evaluation, while the slope step stops on
    // it, so each caller must test the result.
    return curve->type() == kTypeCircle ? nullptr : SymGeomModel::AsSymGCurve(curve);
}

// The numeric point follows the symbolic one when it and the parameter are finite.
bool FollowSymbolicPoint(gobject* output, SymPoint const& P, SymScalar const& t) {
    SCReal x = P.x().RealValue(), y = P.y().RealValue();
    // On a value that is not finite the numeric point keeps the place it had, and false tells the
    // caller not to store the parameter either.
    if (!x.IsFinite() || !y.IsFinite() || !t.RealValue().IsFinite()) return false;
    As<gbasic_geomobj>(output)->set_point_if_different(s_point(x, y));
    return true;
}

} // namespace

// ---- point on a curve ----

SymConstructPOnCurve::SymConstructPOnCurve(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* on_curve)
    : construct_p_on_curve(output, on_curve), SymConstruction(constructor) {}

// The base step must run first: it settles the numeric point, whose slot 4 seeds the symbolic
// parameter. Each early return below leaves that numeric result standing, without a symbolic place
// and without the constructed bit.
void SymConstructPOnCurve::do_construction() {
    construct_p_on_curve::do_construction();
    gobject* curve = m_curve.get();
    gobject* point = m_output.get();
    SymGeomModel* model = Model();
    if (!curve || !curve->exists() || !model) return;
    // Only the curve kinds evaluate themselves through a curve part.
    SymGCurve* part = SymGeomModel::AsSymGCurve(curve);
    SymBasicGeomObj* value = SymGeomModel::AsSymBasicGeomObj(point);
    if (!part || !value) return;
    SymScalar t = model->CreateParameter(As<gbasic_geomobj>(point)->value().slot(4));
    // The notifier hears of the parameter, if it wants it, before the point's symbolic value is
    // built from it.
    if (AddedVariableNotifier* notifier = model->Notifier())
        if (notifier->WantNotified(t)) notifier->NotifyPointProportionAlongCurve(m_output, m_curve, t);
    SymPoint P = part->SymEvaluate(t);
    value->SetPoint(P);
    // Index 3 on the symbolic side and slot 4 on the numeric side name the same fourth component,
    // the curve parameter.
    value->m_value[3] = t;
    FollowSymbolicPoint(point, P, t);
    MarkConstructed(point);
}

// ---- point of a curve in a given direction ----

namespace {

// The sine of the angle from d to the curve's exact tangent at s; not finite where the tangent is not.
double ExactMismatch(SymGCurve* part, s_vector const& d, SCReal s) {
    // The unit normal dotted with d is zero when d runs along the tangent, and its sign tells the
    // side, which the secant steps need. With normal (0, 2) and d (0.6, 0.8) the length is 2 and
    // the result 1.6 / 2 = 0.8.
    SymVector const n = part->Tangent(SymScalar(s)).normal;
    SymScalar x = n.x(), y = n.y();
    x.RefreshRealValue();
    y.RefreshRealValue();
    double const nx = x.RealValue().AsDouble(), ny = y.RealValue().AsDouble();
    double const length = std::hypot(nx, ny);
    // Written as a negation so that a NaN length is caught along with zero; the NaN returned makes
    // the polishing stop.
    if (!(length > 0) || !std::isfinite(length)) return std::nan("");
    return (nx * d.x.AsDouble() + ny * d.y.AsDouble()) / length;
}

// The distance from a to the curve's exact tangent line at s; not finite where the tangent is not.
double ExactThroughMismatch(SymGCurve* part, s_point const& a, SCReal s) {
    // The offset from a to the curve point, projected on the unit normal, is a signed distance.
    // With normal (0, 2), curve point (3, 5) and a (1, 1), the offset is (2, 4) and the result 8 /
    // 2 = 4.
    SymVector const n = part->Tangent(SymScalar(s)).normal;
    SymPoint const p = part->SymEvaluate(SymScalar(s));
    SymScalar x = n.x(), y = n.y(), px = p.x(), py = p.y();
    for (SymScalar* v : {&x, &y, &px, &py}) v->RefreshRealValue();
    double const nx = x.RealValue().AsDouble(), ny = y.RealValue().AsDouble();
    double const length = std::hypot(nx, ny);
    if (!(length > 0) || !std::isfinite(length)) return std::nan("");
    double const dx = px.RealValue().AsDouble() - a.x.AsDouble(), dy = py.RealValue().AsDouble() - a.y.AsDouble();
    return (nx * dx + ny * dy) / length;
}

// Secant steps on the exact tangent from the root of the sampled one; the root only moves to a
// place nearer a zero and within a small step of where it was found.
SCReal PolishedParameter(std::function<double(SCReal)> const& mismatch, SCReal t) {
    double const start = t.AsDouble();
    // The allowed move grows with the parameter: 1e-6 for a start of size up to 1, 5e-5 for a
    // start of 50. It keeps the steps from running off to another root.
    double const reach = 1e-6 * std::max(1.0, std::fabs(start));
    double a = start, fa = mismatch(SCReal(a));
    // A secant needs two places, so the second lies a hundredth of the reach beyond the start. If
    // the mismatch is not finite at either, the sampled root is returned unchanged.
    double b = start + reach * 0.01, fb = mismatch(SCReal(b));
    if (!std::isfinite(fa) || !std::isfinite(fb)) return t;
    double best = a, best_value = std::fabs(fa);
    // Equal values would divide by zero in the step, and a best value of zero leaves nothing to
    // gain; twelve rounds bound the work otherwise.
    for (int k = 0; k < 12 && fb != fa && best_value > 0; ++k) {
        // The zero of the line through both places: a = 0 with 2e-7 and b = 1e-8 with 1.9e-7 give
        // c = 2e-7, which is within a reach of 1e-6.
        double const c = b - fb * (b - a) / (fb - fa);
        if (!std::isfinite(c) || std::fabs(c - start) > reach) break;
        double const fc = mismatch(SCReal(c));
        if (!std::isfinite(fc)) break;
        // The best place is kept apart from the two running ones, since a secant step may land
        // farther from zero than an earlier one.
        if (std::fabs(fc) < best_value) {
            best = c;
            best_value = std::fabs(fc);
        }
        a = b;
        fa = fb;
        b = c;
        fb = fc;
    }
    return SCReal(best);
}

} // namespace

SymConstructPCurveSlope::SymConstructPCurveSlope(SymGeometryConstructor* constructor, gbasic_geomobj* output,
                                                 gcurve_slope_point* slope)
    : construct_p_curve_slope(output, slope), SymConstruction(constructor) {}

void SymConstructPCurveSlope::do_construction() {
    construct_p_curve_slope::do_construction();
    auto* slope = As<gcurve_slope_point>(m_edge.get());
    gobject* curve = slope->curve();
    gobject* point = m_output.get();
    if (!output_exists() || !curve) return;
    SymGCurve* part = CurvePart(curve);
    SymBasicGeomObj* value = SymGeomModel::AsSymBasicGeomObj(point);
    s_vector d;
    s_point through;
    std::function<double(SCReal)> mismatch;
    // A point to pass through takes precedence over a direction. The lambdas hold part, through
    // and d by reference, so they may only be called within this method.
    if (slope->through_point(through)) mismatch = [&](SCReal s) { return ExactThroughMismatch(part, through, s); };
    else if (slope->wanted_direction(d)) mismatch = [&](SCReal s) { return ExactMismatch(part, d, s); };
    // The part may still be null when the lambdas are made; this test stands before the first call
    // of either, and also stops when neither condition was given.
    if (!part || !value || !mismatch) return;
    SCReal const t = PolishedParameter(mismatch, As<gbasic_geomobj>(point)->value().slot(4));
    SymPoint P = part->SymEvaluate(SymScalar(t));
    value->SetPoint(P);
    // The parameter goes in as a plain number, with no new free parameter made in the model as for
    // a point on a curve, because the tangent condition fixes it.
    value->m_value[3] = SymScalar(t);
    // The polished place itself, however near the sampled one: the tangent is taken there.
    SCReal const x = P.x().RealValue(), y = P.y().RealValue();
    if (x.IsFinite() && y.IsFinite()) {
        auto* numeric = As<gbasic_geomobj>(point);
        numeric->set_point(s_point(x, y));
        // Place and parameter are replaced together, so that slot 4 still names the point stored
        // beside it.
        numeric->value().set_slot(4, t);
    }
    MarkConstructed(point);
}

// ---- animated point ----

SymConstructPAnimation::SymConstructPAnimation(SymGeometryConstructor* constructor, gbasic_geomobj* output,
                                               edge* animation)
    : construct_p_animation(output, animation), SymConstruction(constructor) {}

void SymConstructPAnimation::do_construction() {
    construct_p_animation::do_construction();
    gobject* curve = m_curve.get();
    gobject* point = m_output.get();
    if (!curve || !curve->exists() || !point->exists()) return;
    auto* animation = dynamic_cast<SymAnimation*>(m_edge.get());
    SymBasicGeomObj* value = SymGeomModel::AsSymBasicGeomObj(point);
    if (!animation || !value) return;
    // The parameter belongs to the animation, so the point follows that expression and no
    // parameter is created here.
    SymScalar t = animation->SymT();
    SymPoint P(SymScalar(0), SymScalar(0));
    if (SymGCurve* part = CurvePart(curve)) {
        P = part->SymEvaluate(t);
    } else {
        // Reached for a circle and for any other object without a curve part; with no basic part
        // either, the point keeps its numeric place.
        SymBasicGeomObj* basic = SymGeomModel::AsSymBasicGeomObj(curve);
        if (!basic) return;
        P = basic->SymEvaluate(t);
    }
    value->SetPoint(P);
    if (FollowSymbolicPoint(point, P, t)) {
        auto* numeric = As<gbasic_geomobj>(point);
        SCReal now = t.RealValue();
        // A move from 0.5 to 0.5 + 1e-9 is passed over, one to 0.51 is stored.
        if (!(fabs(now - numeric->value().slot(4)) < SCReal(kParameterTolerance))) {
            // The copy must come before the new parameter is written, or the previous value would
            // carry the new one.
            numeric->previous_value() = numeric->value();
            numeric->value().set_slot(4, now);
        }
    }
    MarkConstructed(point);
}

// ---- locus ----

SymConstructLocus::SymConstructLocus(SymGeometryConstructor* constructor, SymGAbstractLocus* locus, edge* driving)
    : SymConstruction(constructor), m_edge(driving), m_locus(locus) {}

// This has to run before inputs_exist, which reads the driving object found here; without an edge
// that object is not set.
void SymConstructLocus::prepare_construction() {
    if (m_edge) m_driving = SCGObject(As<edge>(m_edge.get())->other_vertex(m_locus.get()));
}

bool SymConstructLocus::inputs_exist() { return m_driving && m_driving->exists(); }

void SymConstructLocus::make_outputs_non_existant() { m_locus->set_exists_bits(false); }

// The curve is computed from the driving object before the locus is declared to exist.
void SymConstructLocus::do_construction() {
    As<SymGAbstractLocus>(m_locus.get())->ComputeCurve();
    m_locus->set_exists_bits(true);
    MarkConstructed(m_locus.get());
}

void SymConstructLocus::set_output_dof() { m_locus->set_dof_weight(0); }

// ---- curve from its equation ----

SymConstructFunctionEquation::SymConstructFunctionEquation(SymGeometryConstructor* constructor, edge* equation,
                                                           gobject* curve)
    : SymConstruction(constructor), m_equation(equation), m_curve(curve) {}

void SymConstructFunctionEquation::make_outputs_non_existant() {
    m_curve->set_exists_bits(false);
    record_output_exists(false);
}

// The curve's type selects which class the equation edge must have. If the cast fails, or the type
// is none of these, the curve keeps its expressions and is still marked constructed.
void SymConstructFunctionEquation::do_construction() {
    gobject* curve = m_curve.get();
    switch (curve->type()) {
    case kTypeFunction:
        if (auto* e = dynamic_cast<SymFunctionEquation*>(m_equation.get())) {
            auto* f = As<SymGFunction>(curve);
            f->SetY(e->Function());
            f->SetX(e->Variable());
            // The reset waits until both expressions are in place, so it does not work from a new
            // y beside an old x.
            f->ResetComponentValues();
        }
        break;
    case kTypePolarFunction:
        // The edge's variable serves as the angle and its function as the radius, so the variable
        // is passed first.
        if (auto* e = dynamic_cast<SymFunctionEquation*>(m_equation.get()))
            As<SymGPolarFunction>(curve)->SetThetaR(e->Variable(), e->Function());
        break;
    case kTypeParametricCurve:
    case kTypeDraggableParametricCurve: {
        auto* e = dynamic_cast<SymParametricEquations*>(m_equation.get());
        auto* c = dynamic_cast<SymGDraggableParametricCurve*>(curve);
        // Both parametric types go through the draggable class here; a curve object not of that
        // class is left as it is.
        if (e && c) c->SetXYT(e->X(), e->Y(), e->Parameter());
        break;
    }
    default: break;
    }
    MarkConstructed(curve);
}

void SymConstructFunctionEquation::set_output_dof() { m_curve->set_dof_weight(0); }

// ---- images of curves ----

bool SymUpdateCurveImage(gobject* source, gobject* image, SymTransform const& s, gobject* transformation, int inverse) {
    // False means that no update was made, so the caller still has to deal with the image itself.
    if (!source || !image) return false;
    auto* target = dynamic_cast<SymGParametricCurve*>(image);
    if (source->type() == kTypeFunction) {
        auto* f = As<SymGFunction>(source);
        auto* t = dynamic_cast<SymGTransform*>(transformation);
        auto* graph = dynamic_cast<SymGFunction*>(image);
        // A translation or dilatation turns the graph of a function into another graph, so an
        // image that is itself a function stays one. A null transformation fails the cast and
        // falls through to the general case.
        if (t && graph && t->IsTranslation()) {
            f->UpdateTranslatedObject(graph, As<SymGTranslation>(transformation)->m_vector, inverse);
        } else if (t && graph && t->IsDilatation()) {
            auto* d = As<SymGDilatation>(transformation);
            f->UpdateDilatedObject(graph, d->m_center, d->m_quantity, inverse);
        } else if (target) {
            // Other transformations can break the graph form, as a quarter turn of y = x * x does,
            // so the image must be able to hold a parametric curve.
            f->UpdateTransformedObject(target, s, inverse);
        } else {
            return false;
        }
    } else {
        auto* from = dynamic_cast<SymGParametricCurve*>(source);
        // A source that is not a function has only the parametric route, which needs both ends to
        // be parametric curves.
        if (!from || !target) return false;
        from->UpdateTransformedObject(target, s, inverse);
    }
    // Runs after whichever update was made, since the components of a draggable image must match
    // its new expressions.
    if (auto* draggable = dynamic_cast<SymGDraggableParametricCurve*>(image)) draggable->ResetComponentValues();
    return true;
}
