// Known distances: a constraint or record of the distance class between two
// objects, read as a distance between centres, and the triangle quantities
// that three known sides give.

#include "base/Downcast.h"
#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

bool SymGeomModelIsCircle(gobject* g) { return g && g->actual_type() == kTypeCircle; }

// The signed distance of g's numeric position (a circle's centre) from line's
// numeric line.
double SymGeomModelSignedDistance(gobject* g, gobject* line) {
    return distance(g->as_point(), line->as_line()).AsDouble();
}

} // namespace

void SymGeomModel::AddDistance(gobject* a, gobject* b, SymScalar const& value) {
    if (!a || !b) return;
    SCGObject record(new SymDistance(a, b, value, true));
    AddConstraint(As<edge>(record.get()));
}

SymScalar SymGeomModel::RadiusCorrectedSymbolicValue(edge* e) {
    if (!e) return SymScalar(0);
    SymScalar v = SymbolicValue(e);
    gobject* first = e->first();
    gobject* second = e->second();
    auto radius = [&](gobject* g) {
        SymBasicGeomObj* part = AsSymBasicGeomObj(g);
        return part ? part->Radius() : SymScalar(0);
    };
    bool first_circle = SymGeomModelIsCircle(first), second_circle = SymGeomModelIsCircle(second);
    switch (e->type()) {
    case kTypeIncidence: return second_circle ? v + radius(second) : v;
    case kTypeTangency:
        if (first_circle && second_circle) {
            SymScalar r1 = radius(first), r2 = radius(second);
            if (circles_are_exterior(first->as_circle(), second->as_circle())) return (v + r1) + r2;
            return r1.RealValue() > r2.RealValue() ? r1 - r2 : r2 - r1;
        }
        if (first_circle) {
            if (!second) return v;
            return SymGeomModelSignedDistance(first, second) > 0 ? v + radius(first) : v - radius(first);
        }
        if (!first || !second) return v;
        return SymGeomModelSignedDistance(second, first) > 0 ? v + radius(second) : v - radius(second);
    default: return v;
    }
}

bool SymGeomModel::FindDistance(gobject* a, gobject* b, SymScalar& result) {
    if (edge* e = FindDistanceConstraint(a, b)) {
        SymScalar value = RadiusCorrectedSymbolicValue(e);
        int ka = a->type(), kb = b->type();
        if ((ka == kTypeCircle || ka == kTypePoint) && (kb == kTypeLine || kb == kTypeSegment)) {
            double s = SymGeomModelSignedDistance(a, b);
            if (s * value.RealValue().AsDouble() < -1e-12) value = -value;
        }
        result = value;
        return true;
    }
    if (a && a->type() == kTypeCircle) {
        auto* circle = dynamic_cast<gcircle*>(a);
        if (edge* e = FindDistanceConstraint(circle ? circle->centre_point() : nullptr, b)) {
            result = RadiusCorrectedSymbolicValue(e);
            return true;
        }
    }
    return false;
}

bool SymGeomModel::TriangleSides(gobject* a, gobject* b, gobject* c, SymScalar& sa, SymScalar& sb, SymScalar& sc) {
    return FindDistance(a, b, sa) && FindDistance(b, c, sb) && FindDistance(c, a, sc);
}

namespace {

// Sixteen times the squared area, by Heron, in the fixed product order.
SymScalar SymGeomModelHeronProduct(SymScalar const& a, SymScalar const& b, SymScalar const& c) {
    SymScalar p = (a + b + c) * (a + b - c);
    p = p * (a - b + c);
    p = p * (-a + b + c);
    return p;
}

} // namespace

bool SymGeomModel::FindCircumcircleRadius(gobject* a, gobject* b, gobject* c, SymScalar& result) {
    SymScalar sa, sb, sc;
    if (!TriangleSides(a, b, c, sa, sb, sc)) return false;
    SymScalar k = CreateIntermediateParameter(sqrt(SymGeomModelHeronProduct(sa, sb, sc)), 0);
    result = (sa * sb * sc) / k;
    return true;
}

bool SymGeomModel::FindArea(gobject* a, gobject* b, gobject* c, SymScalar& result) {
    SymScalar sa, sb, sc;
    if (!TriangleSides(a, b, c, sa, sb, sc)) return false;
    SymScalar area = CreateIntermediateParameter(sqrt(SymGeomModelHeronProduct(sa, sb, sc)), 0);
    result = area / SymScalar(4);
    return true;
}
