#include "symgeometry/SymGCircle.h"

#include <numbers>

#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymTransform.h"

namespace {

SymPoint SymPointOf(SymGPoint* p) { return p ? p->AsPoint() : SymPoint(SymScalar(0), SymScalar(0)); }

// The circle about c through p.
SymCircle CircleThrough(SymPoint const& c, SymPoint const& p) {
    SymCircle circle;
    circle.center = c;
    circle.radius = distance(c, p);
    circle.ComputeCoefficients();
    return circle;
}

SymPoint OnCircle(SymCircle const& c, SymScalar const& angle) {
    return SymPoint(c.center.x() + c.radius * cos(angle), c.center.y() + c.radius * sin(angle));
}

} // namespace

// ---- circle about a centre through a point ----

SymGCircle::SymGCircle(SymGeometryConstructor* constructor, SymGPoint* centre, SymGPoint* through)
    : gcircle(centre, through), SymGCirc(constructor, SymBasicGeomObj::kTypeCircle), SymGCurve(constructor) {
    SymPoint C = SymPointOf(centre);
    SetCircle(CircleThrough(C, through ? through->AsPoint() : C));
}

SymScalar SymGCircle::SymParameter(SymPoint const& p) const { return angle(p - AsCircle().center); }

SymPoint SymGCircle::SymEvaluate(SymScalar t) const { return OnCircle(AsCircle(), t); }

SymLine SymGCircle::Tangent(SymPoint p) { return SymLine(SymVector(p - AsCircle().center), p); }

void SymGCircle::ApplyTransform(SymTransform const& t) {
    ApplySymTransform(t);
    apply_transform(t.RealTransform());
}

void SymGCircle::copy_data(gobject* other) { SymCopyData(this, this, other); }

// ---- circle value ----

SymGBasicCircle::SymGBasicCircle(SymGeometryConstructor* constructor, SymCircle& circle)
    : gbasic_circle(s_circle(circle.center.RealPoint(), circle.radius.RealValue())),
      SymGCirc(constructor, SymBasicGeomObj::kTypeCircle) {
    SetCircle(circle);
}

SymPoint SymGBasicCircle::SymEvaluate(SymScalar t) const {
    return OnCircle(AsCircle(), SymScalar(SCReal(2 * std::numbers::pi)) * t);
}

void SymGBasicCircle::ApplyTransform(SymTransform const& t) {
    ApplySymTransform(t);
    apply_transform(t.RealTransform());
}

void SymGBasicCircle::copy_data(gobject* other) { SymCopyData(this, this, other); }

// ---- arc ----

SymGArc::SymGArc(SymGeometryConstructor* constructor, SymGPoint* start, SymGPoint* end, SymGPoint* centre)
    : garc(start, end, centre), SymGCirc(constructor, SymBasicGeomObj::kTypeCircle) {
    SymPoint C = SymPointOf(centre);
    SetCircle(CircleThrough(C, start ? start->AsPoint() : C));
}

SymPoint SymGArc::SymEvaluate(SymScalar t) const {
    SymCircle c = AsCircle();
    SymScalar a0 = ::angle(SymPointOf(dynamic_cast<SymGPoint*>(through_point())) - c.center);
    SymScalar a1 = ::angle(SymPointOf(dynamic_cast<SymGPoint*>(end_point())) - c.center);
    // Anticlockwise from the start: the end angle lies at or above the start angle.
    if (a1.RealValue() < a0.RealValue()) a1 = a1 + SymScalar(SCReal(2 * std::numbers::pi));
    return OnCircle(c, a0 + t * (a1 - a0));
}

void SymGArc::copy_data(gobject* other) { SymCopyData(this, this, other); }
