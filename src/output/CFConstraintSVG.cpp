// What the constraints draw in the "svg" drawing: chevrons on parallel lines,
// ticks on equal segments, right-angle squares with the extensions of segments
// that do not reach the corner, incidence extensions, and the dimensions of
// distances, radii and angles labelled with their value texts.

#include <cmath>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/edge.h"
#include "geometry/vertex.h"
#include "model/CFConstraint.h"
#include "model/CFModel.h"
#include "output/EngineSVGGenerator.h"

namespace {

// Gives an empty object when there is no engine, so callers test get() or go through LineExists
// before using the result.
SCGObject Lookup(GeometryEngineNameBasedInterface& nbi, const CEString& name) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return SCGObject();
    return engine->LookupObject(name);
}

gsegment* AsSegment(const SCGObject& object) { return dynamic_cast<gsegment*>(object.get()); }
gline* AsLine(const SCGObject& object) { return dynamic_cast<gline*>(object.get()); }

// Plain double distance, good enough for choosing the farther endpoint but not meant for exact
// tests.
double Distance(const s_point& a, const s_point& b) {
    return std::hypot((a.x - b.x).Value().Value(), (a.y - b.y).Value().Value());
}

} // namespace

// A segment counts only if both of its endpoints are present and exist too, because the drawing
// code reads their coordinates. Other lines need just their own existence, and an empty object or
// another kind gives false.
bool LineExists(const SCGObject& object) {
    if (!object.get()) return false;
    if (gsegment* segment = AsSegment(object)) {
        return segment->exists() && segment->point1() && segment->point1()->exists() && segment->point2() &&
               segment->point2()->exists();
    }
    if (AsLine(object)) return object->exists();
    return false;
}

// Sorting the two names makes the result independent of the order in which they are passed.
CEString CFCreateSegmentNamePermissive(const CEString& first, const CEString& second) {
    return first < second ? first + second : second + first;
}

// Draws the right-angle mark where the two lines meet, plus the extension of each visible segment
// towards that corner. Missing objects or parallel lines give an empty fragment.
SvgFragment GetPerpendicularSVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model,
                                const CEString& first, const CEString& second, const CFStyle& style) {
    SvgFragment f;
    if (!nbi.ObjectExists(first) || !nbi.ObjectExists(second)) return f;
    const SCGObject o1 = Lookup(nbi, first), o2 = Lookup(nbi, second);
    if (!LineExists(o1) || !LineExists(o2)) return f;
    const s_line l1 = o1->as_line(), l2 = o2->as_line();
    int parallel = 0;
    const s_point P = point_tl_tl(l1, l2, parallel, s_point(SCReal(0), SCReal(0)));
    if (parallel == 1) return f;
    // Each arm starts as the bare direction of its line. This value remains for an object that is
    // not a segment, or for a segment that is hidden.
    s_vector d[2] = {l1.normal.perpendicular(), l2.normal.perpendicular()};
    const SCGObject objects[2] = {o1, o2};
    const CEString* names[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        gsegment* segment = AsSegment(objects[i]);
        if (!segment || !segment->point1() || !segment->point2() || !model.IsVisibleAndExists(*names[i])) continue;
        const s_point A = segment->point1()->as_point(), B = segment->point2()->as_point();
        // The arm points to the endpoint farther from the corner, so the square lies on the side
        // where most of the segment is. With endpoints at distances 2 and 5 the second is chosen;
        // if the corner is itself an endpoint, the other one is taken and the arm does not vanish.
        const s_point F = Distance(A, P) > Distance(B, P) ? A : B;
        d[i] = F - P;
        f += ExtendLineToPoint(generator, P, *segment, style, CEString());
    }
    f += generator.DrawPerpendicularSymbol(P, d[0], d[1], style);
    return f;
}

// Extends a segment or vector towards a point lying on its line. The kinds are checked before any
// geometry is read, and a hidden or incomplete segment yields an empty fragment.
SvgFragment GetIncidenceSVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel& model,
                            const CEString& pointName, const CEString& segmentName, const CFStyle& style) {
    const SCGObject point = Lookup(nbi, pointName), line = Lookup(nbi, segmentName);
    if (!point.get() || !line.get() || point->type() != kTypePoint ||
        (line->type() != kTypeSegment && line->type() != kTypeVector))
        return SvgFragment();
    if (!model.IsVisibleAndExists(segmentName)) return SvgFragment();
    // The cast result is tested below in addition to the type, since a null pointer must not be
    // dereferenced.
    gsegment* segment = AsSegment(line);
    if (!segment || !point->exists() || !segment->exists() || !segment->point1() || !segment->point1()->exists() ||
        !segment->point2() || !segment->point2()->exists())
        return SvgFragment();
    return ExtendLineToPoint(generator, point->as_point(), *segment, style, segmentName);
}

// ---- relations ----

SvgFragment CFConstrainParallel::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    const SCGObject o1 = Lookup(nbi, m_first), o2 = Lookup(nbi, m_second);
    if (!o1.get() || !o2.get() || !nbi.ObjectExists(m_first) || !nbi.ObjectExists(m_second)) return SvgFragment();
    gline* l1 = AsLine(o1);
    gline* l2 = AsLine(o2);
    if (!l1 || !l2) return SvgFragment(); // another kind of object is left unmarked
    const s_vector n = l1->as_line().normal;
    // Rotates the first line's normal by a quarter turn to get the direction along the line. This
    // one direction serves both lines, so the marks agree even if the second line's normal points
    // the other way.
    s_vector D(-n.y, n.x);
    D.normalise();
    // Settles which of the two opposite directions is used: (-1, 0) has sum -1 and becomes (1, 0).
    // A sum of exactly 0 is left as it is.
    if ((D.x + D.y).Value().Value() < 0) D = -D;
    SvgFragment f = generator.DrawParallelMarks(D, *l1, m_parallel_class, Style());
    f += generator.DrawParallelMarks(D, *l2, m_parallel_class, Style());
    return f;
}

SvgFragment CFConstrainCongruent::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    // One count goes to both segments, so the two carry matching ticks.
    const std::int32_t count = CongruenceClass(nbi);
    const SCGObject o1 = Lookup(nbi, m_first), o2 = Lookup(nbi, m_second);
    if (!o1.get() || !o2.get() || !nbi.ObjectExists(m_first) || !nbi.ObjectExists(m_second)) return SvgFragment();
    SvgFragment f;
    if (gsegment* s = AsSegment(o1)) f += generator.DrawCongruenceTicks(*s, count, Style());
    // The two objects are handled independently: if one is not a segment, the other still gets its
    // ticks.
    if (gsegment* s = AsSegment(o2)) f += generator.DrawCongruenceTicks(*s, count, Style());
    return f;
}

SvgFragment CFConstrainPerpendicular::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator,
                                          CFModel& model) {
    return GetPerpendicularSVG(nbi, generator, model, m_first, m_second, Style());
}

SvgFragment CFConstrainIncident::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator,
                                     CFModel& model) {
    // An invisible style returns here, before the objects are looked up.
    if (!Style().visible) return SvgFragment();
    return GetIncidenceSVG(nbi, generator, model, m_first, m_second, Style());
}

// ---- dimensions ----

SvgFragment CFConstrainDistance::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    const SCGObject o1 = Lookup(nbi, m_first), o2 = Lookup(nbi, m_second);
    if (!o1.get() || !o2.get() || !nbi.ObjectExists(m_first) || !nbi.ObjectExists(m_second)) return SvgFragment();
    // Kind 1 joins two points. Kinds 2 and 3 have the point first and the line second, and 4 and 5
    // the reverse. The odd kinds 3 and 5 also ask for delta, which is passed on to the drawing
    // call. Unlisted kinds draw nothing.
    const std::int32_t kind = getDistanceObjectTypes(nbi, m_first, m_second);
    s_point P, Q;
    s_vector delta(SCReal(0), SCReal(0));
    bool offset = false;
    switch (kind) {
    case 1:
        P = GetPointCoordinates(nbi, m_first);
        Q = GetPointCoordinates(nbi, m_second);
        break;
    case 2:
    case 3:
        P = GetPointCoordinates(nbi, m_first);
        offset = kind == 3;
        // P must be set first, because the nearest point is measured from it.
        Q = GetNearestPointOnLine(nbi, m_second, P, offset ? &delta : nullptr);
        break;
    case 4:
    case 5:
        P = GetPointCoordinates(nbi, m_second);
        offset = kind == 5;
        Q = GetNearestPointOnLine(nbi, m_first, P, offset ? &delta : nullptr);
        break;
    default: return SvgFragment();
    }
    const double dx = (Q.x - P.x).Value().Value(), dy = (Q.y - P.y).Value().Value();
    const double L = std::hypot(dx, dy);
    int side = 1;
    // Coincident ends have no normal and would divide by zero, so they keep side 1.
    if (!(L < 1e-10)) {
        const double nx = -dy / L, ny = dx / L;
        // S adds the signed distances of the neighbouring midpoints from the line PQ, measured
        // along its unit normal (nx, ny).
        double S = 0;
        for (const CEString* name : {&m_first, &m_second}) {
            for (const s_point& M : generator.GetNeighborMidpoints(*name))
                S += nx * (M.x - P.x).Value().Value() + ny * (M.y - P.y).Value().Value();
        }
        // Chooses the side away from the neighbours. For P = (0,0) and Q = (4,0) the normal is
        // (0,1); a midpoint at (2,3) gives S = 3 and side -1. Without neighbours S is 0, which
        // also gives -1.
        side = S < 0 ? 1 : -1;
    }
    const MathLabel label = BuildMathLabel(nbi, generator, m_value, false, GetLine(), GetCommand());
    return generator.DrawDistanceSymbol(P, Q, side, Style(), offset ? &delta : nullptr, label);
}

SvgFragment CFConstrainRadius::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    const SCGObject object = Lookup(nbi, m_circle);
    // An empty lookup result also ends up as a null circle here, so one test covers a missing
    // object and one of another kind.
    gcircle* circle = dynamic_cast<gcircle*>(object.get());
    if (!circle || !circle->centre_point() || !circle->through_point()) return SvgFragment();
    const CEString centre = circle->centre_point()->get_name().AsString();
    const CEString through = circle->through_point()->get_name().AsString();
    if (!nbi.ObjectExists(centre) || !nbi.ObjectExists(through)) return SvgFragment();
    const s_point C = GetPointCoordinates(nbi, centre), P = GetPointCoordinates(nbi, through);
    // Turning by 2 pi - 0.5 equals turning by -0.5 radians, about 28.6 degrees. The length stays
    // that of the radius, while the line keeps clear of the one from the centre to the through
    // point.
    const s_point E = C + (P - C).rotated(2 * M_PI - 0.5);
    const MathLabel label = BuildMathLabel(nbi, generator, m_value, false, GetLine(), GetCommand());
    return generator.DrawMeasurementLine(C, E, Style(), label);
}

SvgFragment CFConstrainAngle::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    if (!nbi.ObjectExists(m_first) || !nbi.ObjectExists(m_vertex) || !nbi.ObjectExists(m_third)) return SvgFragment();
    const s_point A = GetPointCoordinates(nbi, m_first), V = GetPointCoordinates(nbi, m_vertex),
                  B = GetPointCoordinates(nbi, m_third);
    const bool inside = AngleSymbolIsInside(m_value, generator);
    const MathLabel label = BuildMathLabel(nbi, generator, m_value, true, GetLine(), GetCommand());
    // The arms are passed as vectors from the vertex. The last argument is false here and true for
    // an angle between two lines.
    return generator.DrawAngleSymbol(V, A - V, B - V, Style(), inside, label, false);
}

SvgFragment CFConstrainAngleBetweenLines::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator,
                                              CFModel&) {
    if (!nbi.ObjectExists(m_first) || !nbi.ObjectExists(m_second)) return SvgFragment();
    const SCGObject o1 = Lookup(nbi, m_first), o2 = Lookup(nbi, m_second);
    gline* g1 = AsLine(o1);
    gline* g2 = AsLine(o2);
    if (!g1 || !g2 || !o1->exists() || !o2->exists()) return SvgFragment();
    const s_line l1 = g1->as_line(), l2 = g2->as_line();
    int parallel = 0;
    s_point V = point_tl_tl(l1, l2, parallel, s_point(SCReal(0), SCReal(0)));
    // Parallel lines have no crossing, so the symbol is placed halfway between their seed points:
    // (0,0) and (4,2) give (2,1).
    if (parallel == 1) V = (g1->seed_point() + g2->seed_point()) * SCReal(0.5);
    // The quadrant the constraint holds, chosen at insertion when the command gave none.
    const std::int32_t bits = m_quadrant >= 0 && m_quadrant <= 3 ? m_quadrant : 0;
    s_vector u = l1.normal, w = l2.normal;
    // Both normals need unit length so that their sum s bisects them and neither outweighs the
    // other in the sign tests below.
    u.normalise();
    w.normalise();
    // Bit 2 reverses the first normal and bit 1 the second, so the values 0 to 3 select the four
    // sectors around V.
    if (bits & 2) u = -u;
    if (bits & 1) w = -w;
    const s_vector s = u + w;
    s_vector a = u.perpendicular(), b = w.perpendicular();
    // Each arm runs along its line and is turned to the side of s. With normals (0,1) and (1,0)
    // and quadrant 0, s is (1,1) and the arms are (1,0) and (0,1). Quadrant 2 makes s (1,-1), so
    // the second arm becomes (0,-1) and the sector below is marked.
    if ((a * s).Value().Value() < 0) a = -a;
    if ((b * s).Value().Value() < 0) b = -b;
    const bool inside = AngleSymbolIsInside(m_value, generator);
    const MathLabel label = BuildMathLabel(nbi, generator, m_value, true, GetLine(), GetCommand());
    return generator.DrawAngleSymbol(V, a, b, Style(), inside, label, true);
}
