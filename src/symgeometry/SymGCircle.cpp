#include "symgeometry/SymGCircle.h"

#include "symgeometry/SymGPoint.h"

SymGCircle::SymGCircle(SymGeometryConstructor* constructor, SymGPoint* centre, SymGPoint* through)
    : gcircle(centre, through), SymBasicGeomObj(constructor, SymBasicGeomObj::kTypeCircle) {
    SymPoint C = centre ? centre->AsPoint() : SymPoint(SymScalar(0), SymScalar(0));
    SymPoint P = through ? through->AsPoint() : C;
    SymCircle circle;
    circle.center = C;
    circle.radius = distance(C, P);
    circle.ComputeCoefficients();
    SetCircle(circle);
}

SymScalar SymGCircle::SymParameter(SymPoint const& p) const { return angle(p - AsCircle().center); }
