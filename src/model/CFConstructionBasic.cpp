/*
 * Creates the basic objects of a figure in the geometry engine and, for points and lines, copies
 * their numbers back from it. The name field ties an element to its engine object: the Generates
 * queries answer only to that name, and UpdateModel looks the object up by it. AddToModel settles
 * that name, so an element made without one has to be added before it can be found. Points and
 * lines carry coordinates of their own, while segments, vectors, circles and conics hold the names
 * of the points that define them.
 */
#include "model/CFConstructionBasic.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/edge.h"
#include "geometry/goblist.h"
#include "geometry/vertex.h"
#include "model/CFModel.h"
#include "symgeometry/SymGPoint.h"

namespace {

// The live engine object of that name, or a null handle.
SCGObject LookupExisting(GeometryEngineNameBasedInterface& nbi, const CEString& name) {
    // The engine may be absent, and an object it still finds may report that it no longer exists.
    // Both cases come back as an empty handle, so callers have a single test to make.
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return SCGObject();
    SCGObject object = engine->LookupObject(name);
    if (!object.get() || !object->exists()) return SCGObject();
    return object;
}

// The engine's name for the new object; an element without a name takes it,
// otherwise the engine object takes the element's name.
CEString AdoptOrImpose(GeometryEngineNameBasedInterface& nbi, const CEString& returned, const CEString& own) {
    // For example, if the engine returns P1 for an element named A, the engine object is renamed
    // to A and A is returned; for an unnamed element P1 stays the name on both sides.
    const CEString name = own.empty() ? returned : own;
    nbi.SetName(returned, name);
    return name;
}

} // namespace

// ---- CFConstructPoint ----

CFConstructPoint::CFConstructPoint(const CEString& name, double x, double y, bool coordinatesFixed, bool sketched,
                                   const CFStyle* style)
    : CFConstruction(name, style),
      m_x(x),
      m_y(y),
      m_sketch_x(x),
      m_sketch_y(y),
      m_coordinates_fixed(coordinatesFixed),
      m_sketched(sketched) {}

// Zero means that the name is not this element's.
geometry_type CFConstructPoint::GeneratesType(const CEString& name) {
    return name == NameField() ? kPointGeometryType : 0;
}

void CFConstructPoint::debugPrint(GeometryEngineNameBasedInterface& nbi) {
    std::wcerr << NameField() << L" = " << m_x << L" , " << m_y << L"\n";
    SCGObject object = LookupExisting(nbi, NameField());
    if (object.get()) {
        const s_point p = object->as_point();
        std::fprintf(stderr, "nbi version = %.17g , %.17g\n", p.x.AsDouble(), p.y.AsDouble());
    }
}

void CFConstructPoint::SetCoordinatesFixed(bool fixed) { m_coordinates_fixed = fixed; }

// Moves the current place and the sketched place together. UpdateModel later changes only the
// current one, so the sketched place survives a solve.
void CFConstructPoint::SetFixedLocation(double x, double y) {
    m_x = m_sketch_x = x;
    m_y = m_sketch_y = y;
    m_sketched = true;
}

bool CFConstructPoint::IsSketched() { return m_sketched; }

// Answers with the stored coordinates, not the engine's, so after the engine moves the point they
// are current only once UpdateModel has run. The output is left untouched when the name differs.
bool CFConstructPoint::haveLocation(const CEString& name, s_point& point) {
    if (name != NameField()) return false;
    point = s_point(m_x, m_y);
    return true;
}

bool CFConstructPoint::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    const CEString returned = nbi.AddPoint(m_x, m_y);
    // The name has to be stored before the lookup below, since a point made without a name can be
    // found only under the one the engine gave it.
    SetNameField(AdoptOrImpose(nbi, returned, NameField()));
    // A page builds a meeting of two circles the sketched point lies on as a run does, on the
    // one nearer the sketch.
    GeometryEngine const* engine = nbi.GetGeometryEngine();
    // The sketch coordinates are passed rather than m_x and m_y, which UpdateModel may have
    // overwritten. An engine object of another class is passed over by the cast.
    if (m_sketched && engine && engine->WritesPage())
        if (auto* point = dynamic_cast<SymGPoint*>(LookupExisting(nbi, NameField()).get()))
            point->set_sketched_start(s_point(m_sketch_x, m_sketch_y));
    return true;
}

// If the object is missing, or the name now belongs to something other than a point, the last
// known coordinates are kept.
void CFConstructPoint::UpdateModel(GeometryEngineNameBasedInterface& nbi) {
    SCGObject object = LookupExisting(nbi, NameField());
    if (!object.get() || object->type() != kPointGeometryType) return;
    const s_point p = object->as_point();
    m_x = p.x.AsDouble();
    m_y = p.y.AsDouble();
}

CEString CFConstructPoint::Name() { return NameField(); }
void CFConstructPoint::SetName(const CEString& name) { SetNameField(name); }

// ---- CFConstructLine ----

CFConstructLine::CFConstructLine(const CEString& name, double a, double b, double c, bool coordinatesFixed,
                                 bool sketched, const CFStyle* style)
    : CFConstruction(name, style),
      m_a(a),
      m_b(b),
      m_c(c),
      m_coordinates_fixed(coordinatesFixed),
      m_sketched(sketched) {}

geometry_type CFConstructLine::GeneratesType(const CEString& name) {
    return name == NameField() ? kLineGeometryType : 0;
}

void CFConstructLine::SetCoordinatesFixed(bool fixed) { m_coordinates_fixed = fixed; }

// Scales the equation to a normal of length one, which leaves the line itself unchanged: 3, 4, 10
// has norm 5 and is stored as 0.6, 0.8, 2. The caller must not pass a and b both zero, as there
// would be no normal to scale.
void CFConstructLine::SetFixedLine(double a, double b, double c) {
    const double norm = std::hypot(a, b);
    m_a = a / norm;
    m_b = b / norm;
    m_c = c / norm;
    m_sketched = true;
}
bool CFConstructLine::IsSketched() { return m_sketched; }

bool CFConstructLine::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    const CEString returned = nbi.AddLine(m_a, m_b, m_c);
    SetNameField(AdoptOrImpose(nbi, returned, NameField()));
    return true;
}

void CFConstructLine::UpdateModel(GeometryEngineNameBasedInterface& nbi) {
    SCGObject object = LookupExisting(nbi, NameField());
    if (!object.get() || object->type() != kLineGeometryType) return;
    const s_line l = object->as_line();
    m_a = l.normal.x.AsDouble();
    m_b = l.normal.y.AsDouble();
    m_c = l.c.AsDouble();
}

void CFConstructLine::SetName(const CEString& name) { SetNameField(name); }

// ---- CFConstructSegment ----

CFConstructSegment::CFConstructSegment(const CEString& first, const CEString& second)
    : CFConstruction(CFModel::JoinInCodePointOrder(first, second)), m_first(first), m_second(second) {}

geometry_type CFConstructSegment::GeneratesType(const CEString& name) {
    return name == NameField() ? kSegmentGeometryType : 0;
}

// The ends come back in the order the constructor received them, which need not be the order in
// the name: a segment made from B and A has A first in its name, yet end1 is B.
bool CFConstructSegment::GeneratesSegment(const CEString& name, CEString& end1, CEString& end2) {
    if (name != NameField()) return false;
    end1 = m_first;
    end2 = m_second;
    return true;
}

bool CFConstructSegment::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    // Unlike the other elements, a segment always takes the engine's name in place of the one
    // joined in the constructor, and never imposes its own.
    SetNameField(nbi.AddSegment(m_first, m_second));
    return true;
}

// ---- CFConstructVector ----

CFConstructVector::CFConstructVector(const CEString& name, const CEString& from, const CEString& to)
    : CFConstruction(name), m_from(from), m_to(to) {}

geometry_type CFConstructVector::GeneratesType(const CEString& name) {
    return name == NameField() ? kVectorGeometryType : 0;
}

// The order of the two names is the direction of the vector, so it must not be swapped or sorted.
bool CFConstructVector::GeneratesVector(const CEString& name, CEString& from, CEString& to) {
    if (name != NameField()) return false;
    from = m_from;
    to = m_to;
    return true;
}

bool CFConstructVector::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    const CEString returned = nbi.AddVector(m_from, m_to);
    SetNameField(AdoptOrImpose(nbi, returned, NameField()));
    return true;
}

// ---- CFConstructCircle ----

CFConstructCircle::CFConstructCircle(const CEString& name, const CEString& centre, const CEString& point)
    : CFConstruction(name), m_centre(centre), m_point(point) {}

geometry_type CFConstructCircle::GeneratesType(const CEString& name) {
    return name == NameField() ? kCircleGeometryType : 0;
}

bool CFConstructCircle::GeneratesCircle(const CEString& name, CEString& a, CEString& b) {
    if (name != NameField()) return false;
    a = m_centre;
    b = m_point;
    return true;
}

bool CFConstructCircle::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    // This has to come before AddCircle, so that the circle is added with its centre already
    // moved.
    if (m_centre_of.size() == 3 && m_centre_given) StartCentreAtCircumcentre(nbi);
    bool added = false;
    const CEString returned = nbi.AddCircle(m_centre, m_point, &added);
    SetNameField(AdoptOrImpose(nbi, returned, NameField()));
    // The name is adopted whatever the outcome; the flag set by the engine call tells the caller
    // whether the circle was added.
    return added;
}

// Moves the existing centre object to the point equally far from the three named points. Whenever
// something is missing or the result is unusable it returns early and leaves the centre where it
// is.
void CFConstructCircle::StartCentreAtCircumcentre(GeometryEngineNameBasedInterface& nbi) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return;
    auto point = [&](const CEString& name) {
        SCGObject object = engine->LookupObject(name);
        return object && object->exists() && object->type() == kTypePoint ? object : SCGObject();
    };
    const SCGObject centre = point(m_centre), a = point(m_centre_of[0]), b = point(m_centre_of[1]),
                    c = point(m_centre_of[2]);
    // The place can be written only through an object that stores a basic geometric value, hence
    // the cast.
    auto* value = dynamic_cast<gbasic_geomobj*>(centre.get());
    if (!value || !a || !b || !c) return;
    const s_point pa = a->as_point(), pb = b->as_point(), pc = c->as_point();
    // Three points in a line have no circle: the centre stays where it was made.
    const double turn = ((pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x)).AsDouble();
    // The product of the two side lengths from pa. Since turn is that product times the sine of
    // the angle at pa, comparing the two makes the test independent of the figure's scale.
    const double size = std::hypot((pb.x - pa.x).AsDouble(), (pb.y - pa.y).AsDouble()) *
                        std::hypot((pc.x - pa.x).AsDouble(), (pc.y - pa.y).AsDouble());
    // With points (0,0), (4,0) and (0,2), turn and size are both 8 and the test passes. Coinciding
    // points give a turn of 0 and return here. Writing the test negated also sends NaN to the
    // return, because a comparison with NaN is false.
    if (!(std::fabs(turn) > 1e-9 * size)) return;
    int status = 0;
    const s_line fallback;
    // Two bisectors are enough, as their meeting point is equally far from all three points. For
    // (0,0), (4,0) and (0,2) they are x = 2 and y = 1, so the centre goes to (2,1).
    const s_point at =
        point_tl_tl(perpendicular_bisector(pa, pb, fallback), perpendicular_bisector(pa, pc, fallback), status, pa);
    if (status != 0 || !std::isfinite(at.x.AsDouble()) || !std::isfinite(at.y.AsDouble())) return;
    // The value is changed inside the engine's own object, so the centre keeps its name and
    // AddCircle can still refer to it by that name.
    value->value().set_point(at);
}

// ---- CFConstructCentralConic ----

CFConstructCentralConic::CFConstructCentralConic(const CEString& name, const CEString& focus1, const CEString& focus2,
                                                 const CEString& point, conic_type type)
    : CFConstruction(name), m_focus1(focus1), m_focus2(focus2), m_point(point), m_type(type) {}

geometry_type CFConstructCentralConic::GeneratesType(const CEString& name) {
    return name == NameField() ? kCentralConicGeometryType : 0;
}

// The type is handed out with the points because two foci and a point do not settle the curve: an
// ellipse and a hyperbola can share all three.
bool CFConstructCentralConic::GeneratesCentralConic(const CEString& name, CEString& a, CEString& b, CEString& c,
                                                    conic_type& type) {
    if (name != NameField()) return false;
    a = m_focus1;
    b = m_focus2;
    c = m_point;
    type = m_type;
    return true;
}

bool CFConstructCentralConic::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    bool added = false;
    const CEString returned = nbi.AddCentralConic(m_focus1, m_focus2, m_point, m_type, &added);
    SetNameField(AdoptOrImpose(nbi, returned, NameField()));
    return added;
}

// ---- CFConstructParabola ----

CFConstructParabola::CFConstructParabola(const CEString& name, const CEString& focus, const CEString& vertex)
    : CFConstruction(name), m_focus(focus), m_vertex(vertex) {}

geometry_type CFConstructParabola::GeneratesType(const CEString& name) {
    return name == NameField() ? kParabolaGeometryType : 0;
}

bool CFConstructParabola::GeneratesParabola(const CEString& name, CEString& a, CEString& b) {
    if (name != NameField()) return false;
    a = m_focus;
    b = m_vertex;
    return true;
}

// A focus and a vertex determine a parabola, so no type or further point is passed. This call has
// no added flag, and the result is true in every case.
bool CFConstructParabola::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    const CEString returned = nbi.AddParabola(m_focus, m_vertex);
    SetNameField(AdoptOrImpose(nbi, returned, NameField()));
    return true;
}

CEString CFConstructParabola::Name() { return NameField(); }
