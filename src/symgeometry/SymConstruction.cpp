/*
 * Turns incidence, tangency and distance edges into exact symbolic distances between circle
 * centres, points and lines. One dispatcher sorts an edge's two ends by kind and hands them to a
 * circle-circle or circle-line helper; a second one serves the case of a circle whose radius is
 * still unknown. Edge values come from the constructor's model, radii from the symbolic parts of
 * the objects. Failures are reported through status rather than the result, because 0 is also a
 * valid distance, so a caller that reads status must set it to 0 before the call.
 */
#include "symgeometry/SymConstruction.h"

#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

bool IsCircleOrPoint(gobject* g) { return g && (g->actual_type() == kTypeCircle || g->actual_type() == kTypePoint); }
// A ray carries a line value but is no line here; a vector is a segment with an order, so
// distances to it are distances to its carrier line.
bool IsLine(gobject* g) {
    return g && (g->actual_type() == kTypeLine || g->actual_type() == kTypeSegment) && g->type() != kTypeRay;
}

void Fail(int* status) {
    if (status) *status = 1;
}

// The symbolic part of g, or null with status 1.
SymBasicGeomObj* PartOf(gobject* g, int* status) {
    SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(g);
    if (!part) Fail(status);
    return part;
}

// A point is a circle of radius 0.
SymScalar RadiusOf(gobject* g, int* status) {
    // The symbolic part is looked up before the point test, so a point without one still sets
    // status, although its radius would be 0 either way.
    SymBasicGeomObj* part = PartOf(g, status);
    if (!part || g->actual_type() == kTypePoint) return SymScalar(0);
    return part->Radius();
}

} // namespace

SymGeomModel* SymConstruction::Model() const { return m_constructor ? m_constructor->m_model : nullptr; }

SymScalar SymConstruction::EdgeValue(edge* e, int* status) const {
    SymGeomModel* model = Model();
    if (!model || !e) {
        Fail(status);
        return SymScalar(0);
    }
    return model->SymbolicValue(e);
}

// Radii 5 and 3 in tangency give 5 - 3 = 2 for side +1 and 5 + 3 = 8 for side -1. A distance edge
// of value 1 turns these into 2 - 1 = 1 and 8 + 1 = 9.
SymScalar SymConstruction::sym_distance_c_c_value(edge* e, gobject* a, gobject* b, int side, int* status) const {
    if (!e || !IsCircleOrPoint(a) || !IsCircleOrPoint(b)) {
        Fail(status);
        return SymScalar(0);
    }
    SymScalar ra = RadiusOf(a, status);
    SymScalar rb = RadiusOf(b, status);
    // Inside, the larger radius minus the smaller, chosen by the cached values.
    auto difference = [&] { return rb.RealValue() > ra.RealValue() ? rb - ra : ra - rb; };
    switch (e->type()) {
    case kTypeTangency: return side > 0 ? difference() : ra + rb;
    case kTypeDistance: {
        SymScalar v = EdgeValue(e, status);
        return side > 0 ? difference() - v : (ra + rb) + v;
    }
    // A point on a circle lies one radius from the centre, whichever end the circle is. Two
    // incident points give 0, the radius of a point.
    case kTypeIncidence: return a->actual_type() == kTypeCircle ? ra : rb;
    default: return SymScalar(0);
    }
}

SymScalar SymConstruction::sym_distance_c_l_value(edge* e, gobject* c, gobject* l, int side, int* status) const {
    if (!e || !IsCircleOrPoint(c) || !IsLine(l)) {
        Fail(status);
        return SymScalar(0);
    }
    // The size is built first and the side then only picks its sign. With radius 5 and a distance
    // edge of value 2 the centre is 7 from the line: -7 for side +1, 7 for side -1.
    SymScalar r = RadiusOf(c, status);
    switch (e->type()) {
    case kTypeTangency: return side > 0 ? -r : r;
    case kTypeDistance: {
        SymScalar d = EdgeValue(e, status) + r;
        return side > 0 ? -d : d;
    }
    default: return EdgeValue(e, status);
    }
}

SymScalar SymConstruction::sym_c_distance_value(edge* e, int side, int* status) const {
    gobject* first = e ? e->first() : nullptr;
    gobject* second = e ? e->second() : nullptr;
    if (IsCircleOrPoint(first)) {
        if (IsCircleOrPoint(second)) return sym_distance_c_c_value(e, first, second, side, status);
        if (IsLine(second)) return sym_distance_c_l_value(e, first, second, side, status);
    } else if (IsLine(first)) {
        // The ends are swapped here because the helper takes the circle or point first, whatever
        // order the edge stores.
        if (IsCircleOrPoint(second)) return sym_distance_c_l_value(e, second, first, side, status);
        if (IsLine(second)) {
            SymScalar v = EdgeValue(e, status);
            return side != 0 ? -v : v;
        }
    }
    Fail(status);
    return SymScalar(0);
}

// constraint_is_exterior reads the edge's other end, so both ends must be there.
bool SymConstruction::sym_is_external_incidence(edge* e, gobject* object) const {
    return e && object && e->other_vertex(object) && e->type() == kTypeIncidence &&
           constraint_is_exterior(e, object) == 1;
}

SymScalar SymConstruction::sym_adjust_for_exterior_distance(edge* e, gobject* object, int side, int* status) const {
    SymScalar v = EdgeValue(e, status);
    if (!e || !object || !e->other_vertex(object)) {
        Fail(status);
        return v;
    }
    // With an edge value of 2 and a radius of 5, side +1 gives -2 + 5 = 3 and side -1 gives 2 + 5
    // = 7. When the constraint is not exterior to object, the edge's value is returned unchanged
    // and side plays no part.
    if (constraint_is_exterior(e, object) == 1) {
        if (side >= 0) v = -v;
        SymBasicGeomObj* part = PartOf(object, status);
        if (part) v = v + part->AsCircle().radius;
    }
    return v;
}

SymScalar SymConstruction::sym_exterior_distance_c_l_value(edge* e, gobject*, gobject*, int, int* status) const {
    return EdgeValue(e, status);
}

SymScalar SymConstruction::sym_c_exterior_distance_value(edge* e, gobject* circle, gobject* other, int side,
                                                         int* status) const {
    // Only the kind of the other end decides the form. A null other fails both kind tests and ends
    // in the failure below.
    if (IsCircleOrPoint(other)) return sym_adjust_for_exterior_distance(e, other, side, status);
    if (IsLine(other)) return sym_exterior_distance_c_l_value(e, circle, other, side, status);
    Fail(status);
    return SymScalar(0);
}
