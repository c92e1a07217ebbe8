#include "symgeometry/SymGPoint.h"

SymGPoint::SymGPoint(SymGeometryConstructor* constructor, s_point const& position)
    : gpoint(position), SymBasicGeomObj(constructor, SymBasicGeomObj::kTypePoint) {}
