// What the basic constructions draw in the "svg" drawing, and the midpoints of
// segments and vectors that the drawing keeps per end point.

#include <cmath>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/vertex.h"
#include "model/CFConstructionBasic.h"
#include "model/CFModel.h"
#include "output/ConicDrawing.h"
#include "output/ConstructionSVG.h"
#include "output/EngineSVGGenerator.h"

namespace {

// Returns the object whether or not it exists in the current figure; an empty handle means there
// is no engine or the lookup found nothing. AddSegmentNeighbors relies on this looser form, while
// the drawing functions use LookupExisting.
SCGObject Lookup(GeometryEngineNameBasedInterface& nbi, const CEString& name) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    if (!engine) return SCGObject();
    return engine->LookupObject(name);
}

// Folds "not registered" and "registered but not existing now" into one empty handle, so callers
// need a single test.
SCGObject LookupExisting(GeometryEngineNameBasedInterface& nbi, const CEString& name) {
    SCGObject object = Lookup(nbi, name);
    if (!object.get() || !object->exists()) return SCGObject();
    return object;
}

// A value that is not finite becomes NaN, which the std::isfinite tests below then catch; Value()
// is asked only of finite numbers.
double Real(const SCReal& v) { return v.IsFinite() ? v.Value().Value() : std::nan(""); }

} // namespace

SvgFragment GetPointSVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& svg, const CEString& name,
                        const CFStyle& style, bool label) {
    SCGObject object = LookupExisting(nbi, name);
    if (!object.get()) return SvgFragment();
    const s_point p = object->as_point();
    // The coordinates go on without a finiteness test here, so svg.Point can receive NaN, whereas
    // segments and circles stop before calling the generator.
    return svg.Point(name, Real(p.x), Real(p.y), style, label);
}

SvgFragment GetLineSVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& svg, const CEString& name,
                       const CFStyle& style) {
    SCGObject object = LookupExisting(nbi, name);
    if (!object.get()) return SvgFragment();
    const s_line line = object->as_line();
    return SvgFragment(SvgLayer::Curves,
                       svg.InfiniteLine(name, Real(line.normal.x), Real(line.normal.y), Real(line.c), style));
}

SvgFragment GetSegmentSVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& svg, const CEString& name,
                          const CFStyle& style) {
    SCGObject object = LookupExisting(nbi, name);
    if (!object.get()) return SvgFragment();
    // The cast doubles as the type test: an object that is not a gsegment gives null and draws
    // nothing.
    auto* segment = dynamic_cast<gsegment*>(object.get());
    if (!segment) return SvgFragment();
    gpoint* first = segment->point1();
    gpoint* second = segment->point2();
    // Both end points must be there and exist before their coordinates are read.
    if (!first || !second || !first->exists() || !second->exists()) return SvgFragment();
    const s_point p1 = first->as_point(), p2 = second->as_point();
    // A segment without a finite end cannot be drawn.
    if (!std::isfinite(Real(p1.x)) || !std::isfinite(Real(p1.y)) || !std::isfinite(Real(p2.x)) ||
        !std::isfinite(Real(p2.y))) {
        return SvgFragment();
    }
    // Reached only with four finite numbers. Real() served for the test; the values drawn are
    // converted afresh by Coordinate().
    return SvgFragment(SvgLayer::Curves,
                       svg.Segment(name, EngineSVGGenerator::Coordinate(p1.x), EngineSVGGenerator::Coordinate(p1.y),
                                   EngineSVGGenerator::Coordinate(p2.x), EngineSVGGenerator::Coordinate(p2.y), style));
}

SvgFragment GetVectorSVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& svg, const CEString& name,
                         const CFStyle& style) {
    // A vector goes the same way as a segment, from its first end to its second.
    return GetSegmentSVG(nbi, svg, name, style);
}

SvgFragment GetCircleSVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& svg, const CEString& name,
                         const CFStyle& style) {
    SCGObject object = LookupExisting(nbi, name);
    if (!object.get()) return SvgFragment();
    const s_circle circle = object->as_circle();
    const SCReal radius = object->radius();
    const double cx = Real(circle.centre.x), cy = Real(circle.centre.y), r = Real(radius);
    // One bad value among centre and radius is enough to drop the whole circle.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r)) return SvgFragment();
    return SvgFragment(SvgLayer::Curves, svg.Circle(name, EngineSVGGenerator::Coordinate(circle.centre.x),
                                                    EngineSVGGenerator::Coordinate(circle.centre.y),
                                                    EngineSVGGenerator::Coordinate(radius), style));
}

namespace {

// Files the midpoint under both end names, so each end learns of the segment: ends (0, 0) and (4,
// 2) give (2, 1), stored once for the first name and once for the second.
void addPointsToNeighborMap(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& svg, const s_point& p1,
                            const s_point& p2, const CEString& first, const CEString& second) {
    (void)nbi;
    const s_point m((p1.x + p2.x) * SCReal(0.5), (p1.y + p2.y) * SCReal(0.5));
    svg.AddSegmentNeighbor(first, m);
    svg.AddSegmentNeighbor(second, m);
}

} // namespace

// Both names must be points the engine knows; existence is not asked.
void AddSegmentNeighbors(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& svg, const CEString& first,
                         const CEString& second) {
    const s_point p1 = GetPointCoordinates(nbi, first), p2 = GetPointCoordinates(nbi, second);
    SCGObject a = Lookup(nbi, first), b = Lookup(nbi, second);
    // The type is read only after both handles are known to be filled. The coordinates fetched
    // above are used only if both names turn out to be points; otherwise nothing is added to the
    // map.
    if (!a.get() || !b.get() || a->type() != kPointGeometryType || b->type() != kPointGeometryType) return;
    addPointsToNeighborMap(nbi, svg, p1, p2, first, second);
}

SvgFragment CFConstructPoint::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    // A hidden point returns before any lookup, so neither the point nor its label is drawn.
    if (!Style().visible) return SvgFragment();
    return GetPointSVG(nbi, generator, Name(), Style(), true);
}

SvgFragment CFConstructLine::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    if (!Style().visible) return SvgFragment();
    return GetLineSVG(nbi, generator, Name(), Style());
}

SvgFragment CFConstructSegment::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    if (!Style().visible) return SvgFragment();
    return GetSegmentSVG(nbi, generator, Name(), Style());
}

void CFConstructSegment::AddToNeighborMap(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator) {
    // The style is not consulted, so a hidden segment still adds its midpoint to the map.
    AddSegmentNeighbors(nbi, generator, m_first, m_second);
}

SvgFragment CFConstructVector::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    if (!Style().visible) return SvgFragment();
    return GetVectorSVG(nbi, generator, Name(), Style());
}

void CFConstructVector::AddToNeighborMap(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator) {
    // Same as for a segment, with the start and the tip of the vector as the two ends.
    AddSegmentNeighbors(nbi, generator, m_from, m_to);
}

SvgFragment CFConstructCircle::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    // Style().visible is not tested at this point; the style is handed on with the circle.
    return GetCircleSVG(nbi, generator, Name(), Style());
}

SvgFragment CFConstructParabola::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    const s_point focus = GetPointCoordinates(nbi, m_focus);
    const s_point vertex = GetPointCoordinates(nbi, m_vertex);
    const std::vector<s_point> p = parabolaControlPoints(focus, vertex, SCReal(3));
    // The curve needs exactly three control points. Any other count means none could be found for
    // this focus and vertex, and the test also guards the indexing below.
    if (p.size() != 3) return SvgFragment();
    return SvgFragment(SvgLayer::Curves, generator.Parabola(Name(), p[0], p[1], p[2], Style()));
}

SvgFragment CFConstructCentralConic::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator,
                                         CFModel&) {
    const s_point f1 = GetPointCoordinates(nbi, m_focus1);
    const s_point f2 = GetPointCoordinates(nbi, m_focus2);
    const s_point p = GetPointCoordinates(nbi, m_point);
    // The foci and the point on the curve are read once above and serve both kinds of conic; only
    // the type decides how they are used.
    if (m_type == ellipse_type) {
        return SvgFragment(SvgLayer::Curves, generator.Ellipse(Name(), ellipseFromFociAndPoint(f1, f2, p), Style()));
    }
    if (m_type == hyperbola_type) {
        // A hyperbola has two separate branches, so it is drawn as two curves under the same name
        // and style. The two calls differ only in the last argument, 1 and -1, which picks the
        // branch; the other arguments must stay equal for the branches to match.
        SvgFragment f(SvgLayer::Curves,
                      generator.Hyperbola(Name(), hyperbolaPoints(f1, f2, p, 50, SCReal(4), 1), Style()));
        f += SvgFragment(SvgLayer::Curves,
                         generator.Hyperbola(Name(), hyperbolaPoints(f1, f2, p, 50, SCReal(4), -1), Style()));
        return f;
    }
    // A type that is neither ellipse nor hyperbola draws nothing.
    return SvgFragment();
}
