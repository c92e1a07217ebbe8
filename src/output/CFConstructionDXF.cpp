/*
 * Turns the basic constructions into text for the DXF drawing by reading the solved figure out of
 * the geometry engine. Each DXF method of a point, line, segment, vector or circle passes its name
 * and style to a matching Get...DXF function, which looks the object up and returns empty text
 * when it is missing or does not exist at present. Conics instead hand the coordinates of their
 * defining points to the generator. Families of objects are drawn by setting a variable, solving
 * again and drawing the member, once for each value. That changes the shared figure, so the family
 * function keeps it beforehand and restores it at the end.
 */
#include <cmath>

#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/vertex.h"
#include "model/CFConstructionBasic.h"
#include "model/CFModel.h"
#include "output/EngineDXFGenerator.h"

namespace {

// The object registered under the name when it exists; null otherwise.
gobject* ExistingObject(GeometryEngine* engine, const CEString& name) {
    // Without an engine nothing can be looked up; the callers treat the null like a missing object
    // and write empty text.
    if (!engine) return nullptr;
    SCGObject object = engine->LookupObject(name);
    gobject* g = object.get();
    // An object can be registered and yet not exist in the current figure, for instance an
    // intersection of circles that do not meet, so both conditions are tested.
    return g && g->exists() ? g : nullptr;
}

bool IsSegmentLike(int type) { return type == kTypeSegment || type == kTypeVector; }

} // namespace

CEString GetPointDXF(GeometryEngine* engine, EngineDXFGenerator& generator, const CEString& name,
                     const CFStyle& style) {
    gobject* g = ExistingObject(engine, name);
    if (!g) return {};
    const s_point p = g->as_point();
    return generator.Point(EngineDXFGenerator::Number(p.x), EngineDXFGenerator::Number(p.y), style);
}

CEString GetSegmentDXF(GeometryEngine* engine, EngineDXFGenerator& generator, const CEString& name,
                       const CFStyle& style) {
    gobject* g = ExistingObject(engine, name);
    // The type test has to come before the cast to gsegment below; vectors pass it too, which lets
    // CFConstructVector share this function.
    if (!g || !IsSegmentLike(g->type())) return {};
    auto* segment = As<gsegment>(g);
    gpoint* a = segment->point1();
    gpoint* b = segment->point2();
    // The ends are tested apart from the segment, since their coordinates are read next.
    if (!a || !b || !a->exists() || !b->exists()) return {};
    return generator.Segment(a->as_point(), b->as_point(), style);
}

CEString GetLineDXF(GeometryEngine* engine, EngineDXFGenerator& generator, const CEString& name, const CFStyle& style) {
    gobject* g = ExistingObject(engine, name);
    if (!g) return {};
    const s_line line = g->as_line();
    return generator.InfiniteLine(EngineDXFGenerator::Number(line.normal.x), EngineDXFGenerator::Number(line.normal.y),
                                  EngineDXFGenerator::Number(line.c), style);
}

CEString GetCircleDXF(GeometryEngine* engine, EngineDXFGenerator& generator, const CEString& name,
                      const CFStyle& style) {
    gobject* g = ExistingObject(engine, name);
    if (!g || g->type() != kTypeCircle) return {};
    gpoint* centre_point = As<gcircle>(g)->centre_point();
    if (!centre_point) return {};
    const s_point centre = centre_point->as_point();
    const double r = EngineDXFGenerator::Number(g->radius());
    // The circle is given by its centre and a point on it, taken straight to the right of the
    // centre: centre (2, 1) with radius 3 gives the point (5, 1).
    return generator.Circle(
        centre, s_point(EngineDXFGenerator::Number(centre.x) + r, EngineDXFGenerator::Number(centre.y)), style);
}

CEString CFConstructPoint::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    return GetPointDXF(nbi.GetGeometryEngine(), generator, Name(), Style());
}

CEString CFConstructLine::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    return GetLineDXF(nbi.GetGeometryEngine(), generator, Name(), Style());
}

CEString CFConstructSegment::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    return GetSegmentDXF(nbi.GetGeometryEngine(), generator, Name(), Style());
}

CEString CFConstructVector::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    return GetSegmentDXF(nbi.GetGeometryEngine(), generator, Name(), Style());
}

CEString CFConstructCircle::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    return GetCircleDXF(nbi.GetGeometryEngine(), generator, Name(), Style());
}

CEString CFConstructCentralConic::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    const s_point f1 = GetPointCoordinates(nbi, m_focus1);
    const s_point f2 = GetPointCoordinates(nbi, m_focus2);
    const s_point p = GetPointCoordinates(nbi, m_point);
    // The type is compared as a plain number, 0 for an ellipse and 1 for a hyperbola; any other
    // value gives empty text.
    switch (static_cast<int>(m_type)) {
    case 0: return generator.Ellipse(f1, f2, p, Style());
    case 1: return generator.Hyperbola(f1, f2, p, Style());
    default: return {};
    }
}

CEString CFConstructParabola::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    return generator.Parabola(GetPointCoordinates(nbi, m_focus), GetPointCoordinates(nbi, m_vertex), Style());
}

// Returns n evenly spaced values from v0 to v1 with both ends included: n = 5 over 0 to 1 has step
// 0.25 and gives 0, 0.25, 0.5, 0.75, 1. A count of zero or less gives an empty list, and n = 1
// gives v0 alone, which also keeps the division by n - 1 away from zero.
std::vector<double> DXFFamilyValues(int n, double v0, double v1) {
    std::vector<double> values;
    if (n <= 0) return values;
    values.reserve(static_cast<std::size_t>(n));
    double v = v0;
    values.push_back(v);
    if (n > 1) {
        const double step = (v1 - v0) / (n - 1);
        // Each value is the previous one plus the step, so rounding can leave the last one
        // slightly off v1.
        for (int i = 1; i < n; ++i) values.push_back(v += step);
    }
    return values;
}

CEString DXFSingleMember(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator,
                         const CEString& memberName, int memberKind, const CEString& parameterName, double value,
                         const CFStyle& style) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    // The variable must be set and the constraints solved before the member is read, or the text
    // would show the member at the previous value. The change is left in place; DXFFamily undoes
    // it after its last member.
    nbi.SetVariableValue(parameterName, value);
    if (engine) engine->ResolveConstraints(false);
    switch (memberKind) {
    case kTypeCircle: return GetCircleDXF(engine, generator, memberName, style);
    case kTypePoint: return GetPointDXF(engine, generator, memberName, style);
    case kTypeLine: return GetLineDXF(engine, generator, memberName, style);
    case kTypeSegment: return GetSegmentDXF(engine, generator, memberName, style);
    default: return {};
    }
}

CEString DXFFamily(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator, const CEString& memberName,
                   int memberKind, const CEString& parameterName, double v0, double v1, int n, const CFStyle& style) {
    // Kept before the first member moves anything. With n of zero or less the loop does not run
    // and the text stays empty.
    KeptFigure solved;
    nbi.KeepFigure(solved);
    CEString text;
    for (double value : DXFFamilyValues(n, v0, v1))
        text += DXFSingleMember(nbi, generator, memberName, memberKind, parameterName, value, style);
    // The members are drawn at their own values; what is written after them shows the solved figure.
    nbi.RestoreFigure(solved);
    return text;
}
