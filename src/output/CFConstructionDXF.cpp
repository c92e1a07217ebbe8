#include <cmath>

#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/vertex.h"
#include "model/CFConstructionBasic.h"
#include "output/EngineDXFGenerator.h"

namespace {

// The object registered under the name when it exists; null otherwise.
gobject* ExistingObject(GeometryEngine* engine, const CEString& name) {
    if (!engine) return nullptr;
    SCGObject object = engine->LookupObject(name);
    gobject* g = object.get();
    return g && g->exists() ? g : nullptr;
}

bool IsSegmentLike(int type) { return type == kTypeSegment || type == kTypeVector; }

} // namespace

s_point DXFPointCoordinates(GeometryEngine* engine, const CEString& name) {
    SCGObject object = engine ? engine->LookupObject(name) : SCGObject();
    return object ? object->as_point() : s_point(0.0, 0.0);
}

CEString GetPointDXF(GeometryEngine* engine, EngineDXFGenerator& generator, const CEString& name,
                     const CFStyle& style) {
    gobject* g = ExistingObject(engine, name);
    if (!g) return {};
    const s_point p = g->as_point();
    return generator.Point(p.x.AsDouble(), p.y.AsDouble(), style);
}

CEString GetSegmentDXF(GeometryEngine* engine, EngineDXFGenerator& generator, const CEString& name,
                       const CFStyle& style) {
    gobject* g = ExistingObject(engine, name);
    if (!g || !IsSegmentLike(g->type())) return {};
    auto* segment = As<gsegment>(g);
    gpoint* a = segment->point1();
    gpoint* b = segment->point2();
    if (!a || !b || !a->exists() || !b->exists()) return {};
    return generator.Segment(a->as_point(), b->as_point(), style);
}

CEString GetLineDXF(GeometryEngine* engine, EngineDXFGenerator& generator, const CEString& name, const CFStyle& style) {
    gobject* g = ExistingObject(engine, name);
    if (!g) return {};
    const s_line line = g->as_line();
    return generator.InfiniteLine(line.normal.x.AsDouble(), line.normal.y.AsDouble(), line.c.AsDouble(), style);
}

CEString GetCircleDXF(GeometryEngine* engine, EngineDXFGenerator& generator, const CEString& name,
                      const CFStyle& style) {
    gobject* g = ExistingObject(engine, name);
    if (!g || g->type() != kTypeCircle) return {};
    gpoint* centre_point = As<gcircle>(g)->centre_point();
    if (!centre_point) return {};
    const s_point centre = centre_point->as_point();
    const double r = g->radius().AsDouble();
    return generator.Circle(centre, s_point(centre.x.AsDouble() + r, centre.y.AsDouble()), style);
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
    GeometryEngine* engine = nbi.GetGeometryEngine();
    const s_point f1 = DXFPointCoordinates(engine, m_focus1);
    const s_point f2 = DXFPointCoordinates(engine, m_focus2);
    const s_point p = DXFPointCoordinates(engine, m_point);
    switch (static_cast<int>(m_type)) {
    case 0: return generator.Ellipse(f1, f2, p, Style());
    case 1: return generator.Hyperbola(f1, f2, p, Style());
    default: return {};
    }
}

CEString CFConstructParabola::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    return generator.Parabola(DXFPointCoordinates(engine, m_focus), DXFPointCoordinates(engine, m_vertex), Style());
}
