/*
 * Gives circles and arcs an exact centre and radius beside their numeric ones, converts between
 * points and parameters, and builds images under transformations. Constructors fill the three
 * value slots, centre x, centre y and radius, and the evaluating methods read them back through
 * AsCircle. When the numeric side changes, its numbers are written into those slots. An image is
 * first looked up in the engine; a new object is created, added and announced only when none is
 * known.
 */
#include "symgeometry/SymGCircle.h"

#include "algebra/RValue.h"
#include "algebra/RValueVariables.h"
#include "geometry/conengn.h"
#include "geometry/gtransform.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymIncidenceEdges.h"
#include "symgeometry/SymKnownImage.h"
#include "symgeometry/SymTransform.h"

namespace {

// Kept as an exact multiple of pi, so that changing between turns and radians brings no rounding
// into an expression.
SymScalar TwoPi() { return SymScalar(2) * SymPi(); }

// Makes self the circle about c through p. Only the centre and radius are
// stored, so the coefficients a SymCircle would derive are never built.
void SetCircleThrough(SymBasicGeomObj& self, SymPoint const& c, SymPoint const& p) {
    // For c = (1, 2) and p = (4, 6) the radius is 5. Constructors pass the centre as p when the
    // defining point is missing, which gives radius 0.
    self.SetCenter(c);
    self.m_value[2] = distance(c, p);
    self.m_type = SymBasicGeomObj::kTypeCircle;
}

// The angle is in radians, so callers that work in turns multiply by TwoPi first. Centre (1, 2),
// radius 5 and angle pi/2 give (1, 7).
SymPoint OnCircle(SymCircle const& c, SymScalar const& angle) {
    return SymPoint(c.radius * cos(angle) + c.center.x(), c.radius * sin(angle) + c.center.y());
}

// Both conditions are needed: the mark says that the radius is meant to stay, the second test that
// its value is a locked number and not an expression that can still change.
bool FixedRadius(gobject* self, SymBasicGeomObj const& value) {
    return self->state_bit(gobject::kBitRadiusFixed) && IsLockedNumber(value.Radius());
}

SymGPoint* AsSymPoint(gpoint* p) { return dynamic_cast<SymGPoint*>(p); }

// After the numeric circle was transformed (a rescale of the figure): the
// centre and radius go into the cached values, so that a variable the exact
// value rests on takes the new number. A radius built from the defining
// points follows those points, which are transformed alike.
void SyncCaches(SymBasicGeomObj& self, gbasic_geomobj const& numeric) {
    s_point c = numeric.as_point();
    self.m_value[0].SetRealValue(c.x);
    self.m_value[1].SetRealValue(c.y);
    self.m_value[2].SetRealValue(numeric.radius());
}

} // namespace

// ---- circle about a centre through a point ----

SymGCircle::SymGCircle(SymGeometryConstructor* constructor, SymGPoint* centre, SymGPoint* through)
    : gcircle(centre, through), SymGCirc(constructor, SymBasicGeomObj::kTypeCircle), SymGCurve(constructor) {
    SymPoint C = SymPointOf(centre);
    SetCircleThrough(*this, C, through ? through->AsPoint() : C);
}

// The object is passed twice, once for its symbolic base and once for its numeric base, from which
// the numbers are read.
void SymGCircle::NumericValuesChanged() { SyncCaches(*this, *this); }

bool SymGCircle::numerically_fixed_distance() { return FixedRadius(this, *this); }

// Only the direction of p counts, not its distance. With centre (1, 2) both (1, 7) and (1, 9) give
// pi/2.
SymScalar SymGCircle::SymParameter(SymPoint const& p) const { return angle(p - AsCircle().center); }

SymPoint SymGCircle::SymEvaluate(SymScalar t) const { return OnCircle(AsCircle(), t); }

// For centre (1, 2) and p = (4, 6) the normal is (3, 4) and the tangent 3x + 4y = 36. Nothing
// checks that p lies on the circle; another p gives the line through it at right angles to its
// radius direction.
SymLine SymGCircle::Tangent(SymPoint p) { return SymLine(SymVector(p - AsCircle().center), p); }

SCGObject SymGCircle::make_incidence(gpoint* point) { return SCGObject(new SymIncidence(point, this)); }

SCGObject SymGArc::make_incidence(gpoint* point) { return SCGObject(new SymIncidence(point, this)); }

void SymGArc::NumericValuesChanged() { SyncCaches(*this, *this); }

SymLine SymGCircle::Tangent(SymGPoint* q) { return q ? Tangent(q->AsPoint()) : SymLine(); }

// The flag is ignored, here and in ImplicitEquation: the result is built from the exact circle
// either way.
bool SymGCircle::ParametricEquations(SymScalar& x, SymScalar& y, bool) {
    SymScalar T(CEString("T"), SCReal(1), false);
    AsCircle().parametric_equations(T, x, y);
    return true;
}

bool SymGCircle::ImplicitEquation(SymScalar& e, bool) {
    // The expression is the side that equals zero on the circle. Centre (1, 2) and radius 5 give
    // X^2 + Y^2 - 2X - 4Y - 20.
    e = AsCircle().equation_as_symscalar();
    return true;
}

bool SymGCircle::EvaluateCircleAt(SymScalar const& variable, SCReal value, s_point& centre, s_point& through) {
    // Works from the two defining points and not from the stored centre and radius, so a caller
    // gets the radius as the distance between the two results.
    centre = EvaluatePoint(centre_point(), variable, value);
    through = EvaluatePoint(through_point(), variable, value);
    return is_finite_value(centre.x) && is_finite_value(centre.y) && is_finite_value(through.x) &&
           is_finite_value(through.y);
}

SCGObject SymGCircle::create_same_type(gpoint* centre, gpoint* through) {
    SymGPoint* c = AsSymPoint(centre);
    SymGPoint* p = AsSymPoint(through);
    // One point without a symbolic part is enough to fall back to the numeric circle, since the
    // exact radius needs both.
    if (!c || !p) return gcircle::create_same_type(centre, through);
    return SCGObject(new SymGCircle(Constructor(), c, p));
}

gobject* SymGCircle::add_transformed_object(constraint_engine* engine, gtransform* t,
                                            TransformedObjectCreationHandler* handler) {
    if (!engine || !t) return nullptr;
    if (gobject* known = engine->find_transformed_object(t, this)) return known;
    gpoint* c = PointImage(engine, t, centre_point(), handler);
    gpoint* p = PointImage(engine, t, through_point(), handler);
    if (!c || !p) return nullptr;
    // Compares the defining points by identity. A circle that merely coincides in place but is
    // defined by other points does not count as the image.
    auto same = [c, p](gobject* g) {
        auto* circle = dynamic_cast<gcircle*>(g);
        return circle && circle->centre_point() == c && circle->through_point() == p;
    };
    if (gobject* known = FindObjectAt(p, type(), same)) return known;
    // The reference owns the new circle until the engine has taken it, so a refusal by add
    // releases it. The same holds for the other two kinds of image below.
    SCGObject image = create_same_type(c, p);
    image->copy_properties(this);
    if (!engine->add(image.get(), true)) return nullptr;
    if (handler) handler->Notify(SCGObject(this), image, false);
    return image.get();
}

void SymGCircle::ApplyTransform(SymTransform const& t) {
    // The exact and the numeric circle are separate copies, so both must be transformed or they
    // would drift apart.
    ApplySymTransform(t);
    apply_transform(t.RealTransform());
}

void SymGCircle::copy_data(gobject* other) { SymCopyData(this, this, other); }

// ---- circle value ----

SymGBasicCircle::SymGBasicCircle(SymGeometryConstructor* constructor, SymCircle& circle)
    : gbasic_circle(s_circle(circle.center.RealPoint(), circle.radius.RealValue())),
      SymGCirc(constructor, SymBasicGeomObj::kTypeCircle) {
    // The numeric base was built from the real values of the same circle, so both sides start out
    // in agreement.
    SetCircle(circle);
}

void SymGBasicCircle::NumericValuesChanged() { SyncCaches(*this, *this); }

bool SymGBasicCircle::numerically_fixed_distance() { return FixedRadius(this, *this); }

// A quarter turn, t = 1/4, becomes the angle pi/2. SymParameter divides by the same factor to come
// back to turns.
SymPoint SymGBasicCircle::SymEvaluate(SymScalar t) const { return OnCircle(AsCircle(), TwoPi() * t); }

SymScalar SymGBasicCircle::SymParameter(SymPoint const& p) const { return angle(p - AsCircle().center) / TwoPi(); }

gobject* SymGBasicCircle::add_transformed_object(constraint_engine* engine, gtransform* t,
                                                 TransformedObjectCreationHandler* handler) {
    // The image is stored as a centre and a radius, which only a similarity is sure to preserve; a
    // general affine map can make an ellipse of a circle. SymGCircle needs no such test because it
    // rebuilds its image from two points.
    if (!engine || !t || !t->is_similarity()) return nullptr;
    if (gobject* known = engine->find_transformed_object(t, this)) return known;
    SymGTransform* st = SymGeomModel::AsSymGTransform(t);
    if (!st) return gbasic_circle::add_transformed_object(engine, t, handler);
    // The result needs a name: the constructor takes a non-const reference, to which a temporary
    // cannot bind.
    SymCircle mapped = st->m_transform * AsCircle();
    auto* circle = new SymGBasicCircle(SymGCirc::m_constructor, mapped);
    SCGObject image(circle);
    circle->copy_properties(this);
    if (!engine->add(circle, true)) return nullptr;
    // This image has no defining points by which it could be recognised, so its link to the source
    // is recorded with the engine explicitly.
    engine->add_transformation_image(t, this, circle, 2);
    if (handler) handler->Notify(SCGObject(this), image, true);
    return circle;
}

void SymGBasicCircle::ApplyTransform(SymTransform const& t) {
    ApplySymTransform(t);
    apply_transform(t.RealTransform());
}

void SymGBasicCircle::copy_data(gobject* other) { SymCopyData(this, this, other); }

// ---- arc ----

SymGArc::SymGArc(SymGeometryConstructor* constructor, SymGPoint* start, SymGPoint* end, SymGPoint* centre)
    : garc(start, end, centre), SymGCirc(constructor, SymBasicGeomObj::kTypeCircle) {
    // The radius comes from the start point alone. The end point contributes just its direction,
    // so SymEvaluate stays on this circle even if the end lies off it.
    SymPoint C = SymPointOf(centre);
    SetCircleThrough(*this, C, start ? start->AsPoint() : C);
}

void SymGArc::EndPointAngles(SymScalar& a1, SymScalar& a2) const {
    SymGeomModel* model = SymGCirc::m_constructor ? SymGCirc::m_constructor->m_model : nullptr;
    SymPoint C = SymPointOf(centre_point());
    // Without a model, or when the model knows no such angle, the direction is worked out from the
    // coordinates.
    if (!model || !model->FindAngle(centre_point(), through_point(), a1)) a1 = ::angle(SymPointOf(through_point()) - C);
    if (!model || !model->FindAngle(centre_point(), end_point(), a2)) a2 = ::angle(SymPointOf(end_point()) - C);
    // Start direction 3 pi/2 and end direction pi/2 give a1 = -pi/2, a span of pi across the zero
    // direction. Equal directions are left alone, so they mean a span of 0 and not a full turn.
    if (a1.RealValue() > a2.RealValue()) a1 = a1 - TwoPi();
}

SymScalar SymGArc::AdjustTToCircle(SymScalar t) const {
    SymScalar a1, a2;
    EndPointAngles(a1, a2);
    a1 = a1 / TwoPi();
    a2 = a2 / TwoPi();
    // With the start at 3/4 turn and the end at 1/4, a1 is -1/4 and a2 is 1/4. Then t = 0 gives
    // -1/4, lifted to 3/4 below; t = 1/2 gives 0 and t = 1 gives 1/4.
    t = t * (a2 - a1) + a1;
    if (t.RealValue() < SCReal(0)) t = t + SymScalar(1);
    return t;
}

SymScalar SymGArc::AdjustTToArc(SymScalar t) const {
    SymScalar a1, a2;
    EndPointAngles(a1, a2);
    a1 = a1 / TwoPi();
    a2 = a2 / TwoPi();
    if (a1.RealValue() < SCReal(0) && t.RealValue() > (SymScalar(1) + a1).RealValue()) t = t - SymScalar(1);
    SymScalar d = a2 - a1;
    // Ends in the same direction make the span zero, which must not reach the division.
    if (d.IsZero()) return a1;
    return (t - a1) / d;
}

SymScalar SymGArc::Angle() const {
    SymScalar a1, a2;
    EndPointAngles(a1, a2);
    return a2 - a1;
}

SymPoint SymGArc::SymEvaluate(SymScalar t) const { return OnCircle(AsCircle(), TwoPi() * AdjustTToCircle(t)); }

gobject* SymGArc::add_transformed_object(constraint_engine* engine, gtransform* t,
                                         TransformedObjectCreationHandler* handler) {
    if (!engine || !t || !t->is_similarity()) return nullptr;
    if (gobject* known = engine->find_transformed_object(t, this)) return known;
    gpoint* start = PointImage(engine, t, through_point(), handler);
    gpoint* end = PointImage(engine, t, end_point(), handler);
    gpoint* centre = PointImage(engine, t, centre_point(), handler);
    // The cast turns a null image into null as well, so the one test below covers both a missing
    // image and one without a symbolic part. Unlike the circle, the arc has no numeric fallback.
    SymGPoint* s = AsSymPoint(start);
    SymGPoint* e = AsSymPoint(end);
    SymGPoint* c = AsSymPoint(centre);
    if (!s || !e || !c) return nullptr;
    // A reflection reverses the turn: the image still runs anticlockwise.
    if (t->get_transform().determinant() <= SCReal(0)) std::swap(s, e);
    // The lambda copies s, e and c, so it has to be made after the exchange above; otherwise the
    // search would look for the arc with its ends the wrong way round.
    auto same = [s, e, c](gobject* g) {
        auto* arc = dynamic_cast<garc*>(g);
        return arc && arc->through_point() == s && arc->end_point() == e && arc->centre_point() == c;
    };
    if (gobject* known = FindObjectAt(s, type(), same)) return known;
    auto* arc = new SymGArc(SymGCirc::m_constructor, s, e, c);
    SCGObject image(arc);
    arc->copy_properties(this);
    if (!engine->add(arc, true)) return nullptr;
    // The image's ends are bound through the transformation already.
    arc->drop_end_incidence(engine);
    if (handler) handler->Notify(SCGObject(this), image, false);
    return arc;
}

void SymGArc::copy_data(gobject* other) { SymCopyData(this, this, other); }
