// Loci and envelopes: matching, the closed-form curves, deletion with the
// moving object, images and the quantity of the parameter.

#include "symgeometry/SymGLocus.h"

#include "geometry/VariableEngine.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/gtransform.h"
#include "symgeometry/SymConstructCurve.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// The derivative in t of the evaluated copy of e.
SymScalar DerivativeInT(SymScalar const& e, SymScalar t) { return e.Clean().DerivativeTop(t); }

// Members other than these three keep the type's defaults, so assigning the result to value
// replaces the whole curve, not just its expressions.
SymParametricCurve CurveOf(SymScalar const& x, SymScalar const& y, SymScalar const& t) {
    SymParametricCurve curve;
    curve.x_expression = x;
    curve.y_expression = y;
    curve.parameter = t;
    return curve;
}

} // namespace

// ---- SymGAbstractLocus ----

SymGAbstractLocus::SymGAbstractLocus(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to,
                                     SymScalar const& t, gobject* moving)
    : SymGParametricCurve(constructor, from, to, SymScalar(0), SymScalar(0), t), m_moving(moving) {}

// With degree 2 the dependency edge alone decides the match; degree 4 also requires an image edge
// in second place. step is written only when the match holds and make is set, so a trial call
// leaves it untouched.
bool SymGAbstractLocus::match_construction(construction*& step, bool make) {
    int degree = graph_degree();
    if (degree != 2 && degree != 4) return false;
    edge* e[3];
    first_edges(this, e);
    // The locus must be the second end of the edge. A dependency edge that starts at the locus
    // belongs to something that depends on it and does not define it.
    if (code_of(e[0]) != kCeDependency || e[0]->second() != this) return false;
    if (degree == 4 && code_of(e[1]) != kCeImage) return false;
    if (make) step = new SymConstructLocus(m_constructor, this, e[0]);
    return true;
}

// Returns the member itself, not a copy, so AddToVariableEngine can hand it to the engine and have
// the curve's own parameter replaced by the shared instance.
SymScalar& SymGAbstractLocus::SymbolicQuantity() {
    value.parameter.RefreshRealValue();
    return value.parameter;
}

SCReal SymGAbstractLocus::MeasureQuantityRealValue() { return SymbolicQuantity().RealValue(); }

void SymGAbstractLocus::AddToVariableEngine(VariableEngine& e) {
    CVAddToVariableEngine(e);
    // The parameter becomes the engine's shared instance; it is no expression of the engine.
    e.ConsolidateVariables(SymbolicQuantity());
}

// Both base classes bring a version of this call, and the override runs the two in turn; dropping
// either would leave the quantity or the visibility part with stale expressions.
void SymGAbstractLocus::RefreshFromVariableEngine(VariableEngine& e) {
    QuantitativeSymEdge::RefreshFromVariableEngine(e);
    CVRefreshFromVariableEngine(e);
}

void SymGAbstractLocus::AgeAssociatedExpressions(VariableEngine& e) {
    QuantitativeSymEdge::AgeAssociatedExpressions(e);
    CVAgeAssociatedExpressions(e);
}

bool SymGAbstractLocus::HaveVariable() { return QuantitativeSymEdge::HaveVariable() || CVHaveVariable(); }

// True means the mark was set by this very call. A curve already marked answers false, so a pass
// repeated until nothing changes comes to an end.
bool SymGAbstractLocus::FollowMovingObjectDeletion() {
    if (marked_for_deletion()) return false;
    if (!m_moving || !m_moving->marked_for_deletion()) return false;
    set_state_bit(kBitMarkedForDeletion, true);
    return true;
}

// Returns null when the engine, the transformation or the moving object's image is absent, before
// anything is added. Otherwise the curve enters the engine ahead of the dependency edge that ends
// on it, and the handler is told last, when both are in place.
gobject* SymGAbstractLocus::AddImageCurve(constraint_engine* engine, gtransform* t,
                                          TransformedObjectCreationHandler* handler, gobject* moving_image,
                                          bool link_image) {
    if (!engine || !t || !moving_image) return nullptr;
    SCGObject image(CreateSameType(moving_image, t));
    image->copy_properties(this);
    engine->add(image.get(), true);
    engine->add_no_display(new gdependency(moving_image, image.get()), true, true);
    if (link_image) engine->add_transformation_image(t, this, image.get(), 2);
    if (handler) handler->Notify(SCGObject(this), image, true);
    return image.get();
}

// ---- SymGLocus ----

SymGLocus::SymGLocus(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to, SymScalar const& t,
                     gobject* point)
    : SymGAbstractLocus(constructor, from, to, t, point) {}

// Reads the traced point's coordinates as expressions in the parameter and makes them the curve.
// Without a symbolic part the old curve stays as it was.
void SymGLocus::ComputeCurve() {
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(m_moving.get());
    if (!part) return;
    SymPoint P = part->AsPoint();
    SymScalar x = P.x(), y = P.y();
    // Only the velocity is kept: evaluation on the locus adds it to the point.
    SCReal vx(SCPrimitiveReal(0), x.RealValue().FirstDerivative(), SCPrimitiveReal(0));
    // The velocities are taken before the refresh below, which recomputes the cached values they
    // are read from. A coordinate with value 3 and first derivative 2 gives the triple (0, 2, 0).
    SCReal vy(SCPrimitiveReal(0), y.RealValue().FirstDerivative(), SCPrimitiveReal(0));
    x.RefreshRealValue();
    y.RefreshRealValue();
    // The handles' own cached values only: a coordinate that is a bare
    // variable (the traced point's own) keeps its value.
    x.SetRealValueShallow(vx);
    y.SetRealValueShallow(vy);
    value = CurveOf(x, y, value.parameter);
}

gobject* SymGLocus::add_transformed_object(constraint_engine* engine, gtransform* t,
                                           TransformedObjectCreationHandler* handler) {
    if (!engine || !t || !m_moving) return nullptr;
    gobject* point_image = engine->create_or_get_transformed_object(t, m_moving.get(), handler, true);
    return AddImageCurve(engine, t, handler, point_image, true);
}

bool SymGLocus::can_add_animation(gpoint* p) { return static_cast<gobject*>(p) != m_moving.get(); }

// The new curve starts with zero for x and y, set by the base constructor, and gets its real
// expressions when ComputeCurve runs on it. The transformation is not needed here, since the
// moving object passed in is already the image.
SymGAbstractLocus* SymGLocus::CreateSameType(gobject* moving, gtransform*) const {
    return new SymGLocus(m_constructor, domain_start, domain_end, value.parameter, moving);
}

// ---- SymGEnvelope ----

SymGEnvelope::SymGEnvelope(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to,
                           SymScalar const& t, gobject* line)
    : SymGAbstractLocus(constructor, from, to, t, line) {}

// A point of the envelope satisfies the line's equation and that equation's derivative in t at
// once. For normal (2t, -1) and constant -t^2 the derivative line is 2X - 2t = 0, so X = t and Y =
// t^2, a parabola.
void SymGEnvelope::ComputeCurve() {
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(m_moving.get());
    if (!part || !m_constructor) return;
    SymLine L = part->AsLine();
    SymScalar t = value.parameter;
    SymScalar da = DerivativeInT(L.normal.x(), t);
    SymScalar db = DerivativeInT(L.normal.y(), t);
    SymScalar dc = DerivativeInT(L.constant, t);
    SymLine derivative(da, db, dc, false);
    SymPoint P = m_constructor->point_tl_tl(L, derivative);
    value = CurveOf(P.x(), P.y(), t);
}

// The line's image comes from the line's own add_transformed_object, and the curve is not linked
// as a transformation image here, unlike in SymGLocus.
gobject* SymGEnvelope::add_transformed_object(constraint_engine* engine, gtransform* t,
                                              TransformedObjectCreationHandler* handler) {
    if (!engine || !t || !m_moving) return nullptr;
    gobject* line_image = m_moving->add_transformed_object(engine, t, handler);
    return AddImageCurve(engine, t, handler, line_image, false);
}

SymGAbstractLocus* SymGEnvelope::CreateSameType(gobject* moving, gtransform*) const {
    return new SymGEnvelope(m_constructor, domain_start, domain_end, value.parameter, moving);
}

// ---- SymGCircleEnvelope ----

SymGCircleEnvelope::SymGCircleEnvelope(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to,
                                       SymScalar const& t, gobject* circle, int side)
    : SymGAbstractLocus(constructor, from, to, t, circle), m_side(side) {}

// Intersects the circle with the derivative of its equation in t. For radius 1 and centre (t, 0)
// the derivative is -2X + 2t = 0, which meets the circle at (t, 1) and (t, -1); m_side picks one
// of them.
void SymGCircleEnvelope::ComputeCurve() {
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(m_moving.get());
    if (!part || !m_constructor) return;
    SymCircle C = part->AsCircle();
    SymScalar t = value.parameter;
    SymEllipse Q = C.aSymEllipse(m_constructor);
    SymScalar a, b, c, d, e, f;
    Q.get_coefficients(a, b, c, d, e, f);
    // Differentiating just d, e and f gives a straight line because the squared terms of a
    // circle's equation do not vary with t; a, b and c are therefore read but left out.
    SymScalar dd = DerivativeInT(d, t);
    SymScalar de = DerivativeInT(e, t);
    SymScalar df = DerivativeInT(f, t);
    // D' X + E' Y + F' = 0: the derivative of the circle's equation in t.
    SymLine l(SymScalar(2) * dd, SymScalar(2) * de, df, false);
    SymScalar dr = DerivativeInT(C.radius, t);
    SymScalar h(0);
    // With a constant radius the derivative line passes through the centre, so h stays 0. With
    // centre (t, 0) and radius t/2 the line is X = 3t/4 and h is t/4: at t = 4 the radius is 2, h
    // is 1 and the half chord is the square root of 3.
    if (!dr.IsZero()) {
        h = distance(C.center, l);
        if (SymGeomModel* model = m_constructor->m_model) h = model->CreateIntermediateDistance(h, 1);
    }
    int status = 0;
    SymPoint P = m_constructor->point_dp_tl(C.center, C.radius, l, h, m_side, status);
    value = CurveOf(P.x(), P.y(), t);
}

gobject* SymGCircleEnvelope::add_transformed_object(constraint_engine* engine, gtransform* t,
                                                    TransformedObjectCreationHandler* handler) {
    if (!engine || !t || !m_moving) return nullptr;
    gobject* circle_image = m_moving->add_transformed_object(engine, t, handler);
    return AddImageCurve(engine, t, handler, circle_image, false);
}

SymGAbstractLocus* SymGCircleEnvelope::CreateSameType(gobject* moving, gtransform* t) const {
    // The side is taken across the centre's path, which a mirror turns the other way round.
    const int side = t && t->type() == kTypeReflection ? -m_side : m_side;
    return new SymGCircleEnvelope(m_constructor, domain_start, domain_end, value.parameter, moving, side);
}
