// The adders of the basic objects: points, lines, segments, vectors, circles and conics.

#include <string>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/goblist.h"
#include "geometry/vertex.h"
#include "model/CFConstructionBasic.h"
#include "model/CFModel.h"

// Turns requests for named objects into constructions on the model. Points and lines are recorded
// as inputs, while the segment names of segments and vectors are recorded as outputs. Dependent
// objects call AddPoint for their points before adding their own construction, so a point not yet
// known is made on the spot at a generated position, and a known one is reused. A name already
// held by another type is reported through AddError here and nothing is added. Generated
// coordinates are centred and scaled: with m_scale 10, a generated 0.75 becomes 5 and 0.5 becomes
// 0.
void CFModel::AddPoint(const CEString& name, const CFStyle* style) {
    if (GeneratesPoint(name)) return;
    if (HaveObject(name)) {
        AddError(new TypeError(name, GeneratesType(name), kPointGeometryType));
        return;
    }
    checkPointName(name);
    const s_point g = m_point_generator.GeneratePoint();
    const double s2 = 2.0 * m_scale;
    const double x = (g.x.AsDouble() - 0.5) * s2;
    const double y = (g.y.AsDouble() - 0.5) * s2;
    AddConstruction(new CFConstructPoint(name, x, y, false, false, style));
    AddInput(name);
}

// The coordinates are used as given, without m_scale, and there is no early return for a name that
// is already a point.
void CFModel::AddPointWithCoordinates(const CEString& name, double x, double y) {
    checkPointName(name);
    AddConstruction(new CFConstructPoint(name, x, y, true, true));
    AddInput(name);
}

void CFModel::AddLine(const CEString& name, const CFStyle* style) {
    if (GeneratesLine(name)) return;
    if (HaveObject(name)) {
        AddError(new TypeError(name, GeneratesType(name), kLineGeometryType));
        return;
    }
    checkLineName(name);
    SCReal a, b, c;
    m_point_generator.GenerateLine(a, b, c);
    // Only c takes the scale: enlarging the line ax + by + c = 0 about the origin by a factor
    // leaves its direction a, b unchanged and multiplies c by that factor.
    AddConstruction(new CFConstructLine(name, a.AsDouble(), b.AsDouble(), c.AsDouble() * m_scale, false, false, style));
    AddInput(name);
}

void CFModel::AddLineWithCoefficients(const CEString& name, double a, double b, double c) {
    checkLineName(name);
    AddConstruction(new CFConstructLine(name, a, b, c, true, true));
    AddInput(name);
}

// The endpoints are sorted by code point, so the pairs (B, A) and (A, B) give one segment under
// one name. Asking again for an existing segment adds nothing. The name is also returned after a
// type conflict, so a non-empty result does not prove that a segment exists.
CEString CFModel::AddSegment(const CEString& first, const CEString& second) {
    const bool in_order = !CodePointLess(second, first);
    const CEString& smaller = in_order ? first : second;
    const CEString& larger = in_order ? second : first;
    const CEString name = CreateSegmentName(smaller, larger);
    // Two equal names: CreateSegmentName has reported them and there is no segment.
    if (name.empty()) return name;
    const geometry_type t = GeneratesType(name);
    if (t == kSegmentGeometryType) return name;
    // Zero means that nothing generates the name yet; any other type here is a conflict.
    if (t != 0) {
        AddError(new TypeError(name, t, kSegmentGeometryType));
        return name;
    }
    AddPoint(smaller);
    AddPoint(larger);
    AddConstruction(new CFConstructSegment(smaller, larger));
    AddOutput(name);
    return name;
}

// Adds the segment only if its canonical name is unused and splits into two endpoint names.
// Otherwise it stays silent, unlike AddSegmentFromName, and the caller still gets the canonical
// name.
CEString CFModel::PerhapsAddSegment(const CEString& name) {
    const CEString n = CanonicalSegmentName(name);
    CEString first, second;
    if (GeneratesType(n) == 0 && CFIsValidSegmentNameFormat(n, first, second)) {
        AddPoint(first);
        AddPoint(second);
        AddSegment(first, second);
    }
    return n;
}

CEString CFModel::AddSegmentFromName(const CEString& name) {
    const CEString n = CanonicalSegmentName(name);
    CEString first, second;
    if (CFIsValidSegmentNameFormat(n, first, second)) {
        AddSegment(first, second);
    } else {
        // The error carries the name as the caller wrote it, not the canonical form.
        AddError(new InvalidNameError(name, kSegmentGeometryType));
    }
    return n;
}

// Orientation tells how the segment found runs against the requested order: 1 if it starts at
// first, -1 if it starts at second, 0 if its start is neither or is missing. For a request (B, A)
// that finds a segment starting at A, the result is -1.
CEString CFModel::FindOrAddSegment(GeometryEngineNameBasedInterface& nbi, const CEString& first, const CEString& second,
                                   std::int32_t& orientation) {
    const CEString name = JoinInCodePointOrder(first, second);
    GeometryEngine* engine = nbi.GetGeometryEngine();
    // Without an engine the lookup counts as finding nothing, and the segment is requested through
    // nbi.
    SCGObject object = engine ? engine->LookupObject(name) : SCGObject();
    if (object.get() && object->type() == kSegmentGeometryType) {
        gpoint* end = As<gsegment>(object.get())->point1();
        const CEString end_name = end ? end->get_name().AsString() : CEString();
        orientation = end_name == first ? 1 : (end_name == second ? -1 : 0);
        return name;
    }
    nbi.AddSegment(first, second);
    orientation = 1;
    return name;
}

// Returns the name of the segment between the two points, not the vector's own name.
CEString CFModel::AddVector(const CEString& name, const CEString& first, const CEString& second) {
    checkNotSegmentName(name, kVectorGeometryType);
    checkNotAmong(name, {first, second});
    AddPoint(first);
    AddPoint(second);
    AddConstruction(new CFConstructVector(name, first, second));
    const CEString r = CreateSegmentName(first, second);
    AddOutput(r);
    return r;
}

void CFModel::AddCircle(const CEString& name, const CEString& centre, const CEString& point) {
    checkNotSegmentName(name, kCircleGeometryType);
    checkNotAmong(name, {centre, point});
    AddPoint(centre);
    AddPoint(point);
    AddConstruction(new CFConstructCircle(name, centre, point));
}

// The radius comes from a hidden point made for this circle alone, as no second point is given.
void CFModel::AddCircle(const CEString& name, const CEString& centre) {
    checkNotSegmentName(name, kCircleGeometryType);
    checkNotAmong(name, {centre});
    CEString p = uniqueName(centre + CEString(L"_r"));
    // The circle's own name is free until the circle is made: the hidden point takes the
    // next name of its series instead.
    for (long counter = 0; p == name || HaveObject(p); ++counter)
        p = centre + CEString(L"_r") + CEString(std::to_wstring(counter));
    AddPoint(centre);
    CFStyle hidden;
    hidden.visible = false;
    hidden.visible_set = true;
    // The name has to be new: for an existing point AddPoint returns early and the hidden style
    // would be ignored.
    AddPoint(p, &hidden);
    auto* circle = new CFConstructCircle(name, centre, p);
    circle->m_own_point = true;
    AddConstruction(circle);
}

void CFModel::AddCentralConic(const CEString& name, const CEString& focus1, const CEString& focus2,
                              const CEString& point, conic_type type) {
    checkNotSegmentName(name, kCentralConicGeometryType);
    checkNotAmong(name, {focus1, focus2, point});
    AddPoint(focus1);
    AddPoint(focus2);
    AddPoint(point);
    AddConstruction(new CFConstructCentralConic(name, focus1, focus2, point, type));
}

void CFModel::AddParabola(const CEString& name, const CEString& focus, const CEString& vertex) {
    checkNotSegmentName(name, kParabolaGeometryType);
    checkNotAmong(name, {focus, vertex});
    AddPoint(focus);
    AddPoint(vertex);
    AddConstruction(new CFConstructParabola(name, focus, vertex));
}

namespace {
// True and the name when one name occurs twice in an angle.
bool RepeatedAngleName(const CEString& first, const CEString& vertex, const CEString& second, CEString& repeated) {
    if (first == vertex || first == second) {
        repeated = first;
        return true;
    }
    if (vertex == second) {
        repeated = vertex;
        return true;
    }
    return false;
}
} // namespace

// A repeated name is reported, but the sides that still have two different ends are added. For (A,
// A, B) only the side AB is made; for (A, B, A) both calls name the same segment and the second
// adds nothing.
void CFModel::checkAngleAddLines(const CEString& first, const CEString& vertex, const CEString& second) {
    CEString repeated;
    if (RepeatedAngleName(first, vertex, second, repeated)) AddError(new InvalidAngleError(repeated));
    // A side from a point to itself is said as the repeated point, not by its segment name.
    if (first != vertex) AddSegment(first, vertex);
    if (vertex != second) AddSegment(vertex, second);
}

// Works on after the error as well; a repeated name adds its point once, because AddPoint returns
// early for a known point.
void CFModel::checkAngleAddPoints(const CEString& first, const CEString& vertex, const CEString& second) {
    CEString repeated;
    if (RepeatedAngleName(first, vertex, second, repeated)) AddError(new InvalidAngleError(repeated));
    AddPoint(first);
    AddPoint(vertex);
    AddPoint(second);
}
