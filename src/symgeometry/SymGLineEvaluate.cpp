// Lines, segments and vectors evaluated at a variable's value, their
// displacement, copies of the same kind, images under a transformation and
// exact transforms applied in place.

#include "geometry/conengn.h"
#include "geometry/coregeom.h"
#include "geometry/gtransform.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymKnownImage.h"
#include "symgeometry/SymTransform.h"

namespace {

// The segment or vector image: the known one, else one of the same kind
// between the images of the end points. Not registered as an image: its end
// points are.
gobject* SegmentImage(gsegment* self, constraint_engine* engine, gtransform* t,
                      TransformedObjectCreationHandler* handler) {
    if (!engine || !t) return nullptr;
    if (gobject* known = engine->find_transformed_object(t, self)) return known;
    // The end points come first, since the image is defined by them; PointImage gets the handler
    // too. If either has no image, neither has the segment.
    gpoint* a = PointImage(engine, t, self->point1(), handler);
    gpoint* b = PointImage(engine, t, self->point2(), handler);
    if (!a || !b) return nullptr;
    // Matches only the same order of end points, because a vector from b to a is a different
    // object.
    auto between = [a, b](gobject* g) {
        auto* s = dynamic_cast<gsegment*>(g);
        return s && s->point1() == a && s->point2() == b;
    };
    // An image made here on an earlier call is not registered with the transformation, so the
    // lookup above cannot find it; searching at its end point prevents a duplicate.
    if (gobject* known = FindObjectAt(a, self->type(), between)) return known;
    // A virtual call, so a segment yields a segment and a vector a vector, though both share this
    // helper.
    SCGObject image = self->create_same_type(a, b);
    if (!image) return nullptr;
    image->copy_properties(self);
    if (!engine->add(image.get(), true)) return nullptr;
    if (handler) handler->Notify(SCGObject(self), image, false);
    return image.get();
}

} // namespace

// ---- line ----

bool SymGLine::EvaluateLineAt(SymScalar const& variable, SCReal value, s_line& out) {
    // Each coefficient is evaluated separately: for a x - y = 0 with a = 2, out has normal (2, -1)
    // and constant 0.
    SymLine l = AsLine();
    SymScalar a = l.normal.x();
    SymScalar b = l.normal.y();
    SymScalar c = l.constant;
    out =
        s_line(a.EvaluateAtReal(variable, value), b.EvaluateAtReal(variable, value), c.EvaluateAtReal(variable, value));
    // Tests finiteness alone; a normal that comes out as (0, 0) still returns true.
    return is_finite_value(out.normal.x) && is_finite_value(out.normal.y) && is_finite_value(out.c);
}

SCGObject SymGLine::create_same_type() {
    SymLine l = AsLine();
    auto* copy =
        new SymGLine(m_constructor, s_line(l.normal.x().RealValue(), l.normal.y().RealValue(), l.constant.RealValue()));
    SCGObject handle(copy);
    // The constructor builds its symbolic line from the plain numbers it is given, so the exact
    // line has to be put back afterwards or the copy would lose its variables.
    copy->SetLine(l);
    return handle;
}

gobject* SymGLine::add_transformed_object(constraint_engine* engine, gtransform* t,
                                          TransformedObjectCreationHandler* handler) {
    if (!engine || !t) return nullptr;
    if (gobject* known = engine->find_transformed_object(t, this)) return known;
    SymGTransform* st = SymGeomModel::AsSymGTransform(t);
    // A transformation without symbolic data is handled by the numeric base class.
    if (!st) return gline::add_transformed_object(engine, t, handler);
    // The exact line is mapped first and the numbers are read from the result, so both values
    // describe the same image.
    SymLine l = st->m_transform * AsLine();
    auto* line =
        new SymGLine(m_constructor, s_line(l.normal.x().RealValue(), l.normal.y().RealValue(), l.constant.RealValue()));
    SCGObject image(line);
    // Replaces the number-only line set by the constructor, and does so before the engine receives
    // the object.
    line->SetLine(l);
    line->copy_properties(this);
    if (!engine->add(line, true)) return nullptr;
    engine->add_transformation_image(t, this, line, 2);
    if (handler) handler->Notify(SCGObject(this), image, true);
    return line;
}

void SymGLine::ApplyTransform(SymTransform const& t) {
    // The symbolic and the numeric value are stored apart, so both must be transformed; moving
    // only one would leave them describing different lines.
    ApplySymTransform(t);
    apply_transform(t.RealTransform());
}

// ---- segment ----

bool SymGSegment::EvaluateSegmentAt(SymScalar const& variable, SCReal value, s_point& a, s_point& b) {
    // Both points are computed before either is tested, so b is written even when a is not finite.
    a = EvaluatePoint(point1(), variable, value);
    b = EvaluatePoint(point2(), variable, value);
    return is_finite_vector(a) && is_finite_vector(b);
}

SCGObject SymGSegment::create_same_type(gpoint* p1, gpoint* p2) {
    auto* a = dynamic_cast<SymGPoint*>(p1);
    auto* b = dynamic_cast<SymGPoint*>(p2);
    // A symbolic segment needs two symbolic end points; if one is purely numeric, the whole
    // segment becomes numeric.
    if (!a || !b) return gsegment::create_same_type(p1, p2);
    return SCGObject(new SymGSegment(m_constructor, a, b));
}

gobject* SymGSegment::add_transformed_object(constraint_engine* engine, gtransform* t,
                                             TransformedObjectCreationHandler* handler) {
    return SegmentImage(this, engine, t, handler);
}

void SymGSegment::ApplyTransform(SymTransform const& t) {
    ApplySymTransform(t);
    apply_transform(t.RealTransform());
}

// ---- vector ----

SymVector SymGVector::DisplacementAsVector() const { return SymPointOf(point2()) - SymPointOf(point1()); }

SCGObject SymGVector::create_same_type(gpoint* p1, gpoint* p2) {
    auto* a = dynamic_cast<SymGPoint*>(p1);
    auto* b = dynamic_cast<SymGPoint*>(p2);
    if (!a || !b) return gvector::create_same_type(p1, p2);
    return SCGObject(new SymGVector(m_constructor, a, b));
}

gobject* SymGVector::add_transformed_object(constraint_engine* engine, gtransform* t,
                                            TransformedObjectCreationHandler* handler) {
    return SegmentImage(this, engine, t, handler);
}

void SymGVector::ApplyTransform(SymTransform const& t) {
    // Takes the exact transformation for the symbolic line and its real counterpart for the
    // numbers, keeping the two in step.
    ApplySymTransform(t);
    apply_transform(t.RealTransform());
}
