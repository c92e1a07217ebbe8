#include "symgeometry/SymGLine.h"

#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymIncidenceEdges.h"

namespace {

SymPoint SymPointOf(gpoint* p) {
    auto* s = dynamic_cast<SymGPoint*>(p);
    return s ? s->AsPoint() : SymPoint(SymScalar(0), SymScalar(0));
}

// The line through p and q, normal (p.y - q.y, q.x - p.x).
SymLine LineThrough(SymPoint const& p, SymPoint const& q) {
    return SymLine(SymVector(p.y() - q.y(), q.x() - p.x(), false), p);
}

SymPoint Between(gpoint* p1, gpoint* p2, SymScalar const& t) {
    SymPoint a = SymPointOf(p1);
    SymPoint b = SymPointOf(p2);
    return SymPoint(a + t * (b - a));
}

} // namespace

// ---- line ----

SymGLine::SymGLine(SymGeometryConstructor* constructor, s_line const& line) : gline(line), SymGBasicLine(constructor) {
    s_line l = as_line();
    SetLine(SymLine(SymScalar(l.normal.x), SymScalar(l.normal.y), SymScalar(l.c), false));
}

SymPoint SymGLine::SymEvaluate(SymScalar t) const {
    // The parameter is the signed distance along the line from its point nearest the origin, as
    // the line's numbers read it: a normal not of unit length would stretch it.
    SymLine unit = AsLine();
    unit.normalise();
    SymScalar x, y;
    unit.parametric_equations(t, x, y);
    return SymPoint(x, y);
}

void SymGLine::copy_data(gobject* other) { SymCopyData(this, this, other); }

// ---- segment ----

SymGSegment::SymGSegment(SymGeometryConstructor* constructor, SymGPoint* p1, SymGPoint* p2)
    : gsegment(p1, p2), SymGBasicLine(constructor) {
    SetLine(LineThrough(SymPointOf(p1), SymPointOf(p2)));
}

SCGObject SymGSegment::make_incidence(gpoint* point) { return SCGObject(new SymIncidence(point, this)); }

SymPoint SymGSegment::SymEvaluate(SymScalar t) const { return Between(point1(), point2(), t); }

void SymGSegment::copy_data(gobject* other) { SymCopyData(this, this, other); }

// ---- vector ----

SymGVector::SymGVector(SymGeometryConstructor* constructor, SymGPoint* p1, SymGPoint* p2)
    : gvector(p1, p2), SymGBasicLine(constructor) {
    SetLine(SymLine(SymScalar(0), SymScalar(0), SymScalar(0), false));
}

SCGObject SymGVector::make_incidence(gpoint* point) { return SCGObject(new SymIncidence(point, this)); }

SymPoint SymGVector::SymEvaluate(SymScalar t) const { return Between(point1(), point2(), t); }

void SymGVector::copy_data(gobject* other) { SymCopyData(this, this, other); }
