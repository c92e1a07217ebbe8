// What the derived constructions draw in the "svg" drawing: their points,
// lines and circles, with the marks of the relations that define them
// (incidence extensions and right angles).

#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstructionDerived.h"
#include "model/CFModel.h"
#include "output/ConstructionSVG.h"
#include "output/EngineSVGGenerator.h"

// ---- points ----

SvgFragment CFConstructMidpoint::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    if (!Style().visible) return SvgFragment();
    return GetPointSVG(nbi, generator, Name(), Style(), true);
}

SvgFragment CFConstructPointOnSegment::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator,
                                           CFModel& model) {
    if (!Style().visible) return SvgFragment();
    const CEString name = Name();
    SvgFragment f = GetPointSVG(nbi, generator, name, Style(), true);
    f += GetIncidenceSVG(nbi, generator, model, name, m_segment, Style());
    return f;
}

// The incidence mark draws nothing for a circle; it is asked all the same.
SvgFragment CFConstructPointOnCircle::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator,
                                          CFModel& model) {
    if (!Style().visible) return SvgFragment();
    const CEString name = Name();
    SvgFragment f = GetPointSVG(nbi, generator, name, Style(), true);
    f += GetIncidenceSVG(nbi, generator, model, name, m_circle, Style());
    return f;
}

// Also the other intersection, which derives from it.
SvgFragment CFConstructIntersection::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator,
                                         CFModel& model) {
    if (!Style().visible) return SvgFragment();
    const CEString name = Name();
    SvgFragment f = GetPointSVG(nbi, generator, name, Style(), true);
    f += GetIncidenceSVG(nbi, generator, model, name, m_first, m_constraint_style);
    f += GetIncidenceSVG(nbi, generator, model, name, m_second, m_second_mark_style);
    return f;
}

// The own style is the foot's; the segment has its own, the marks the constraint's.
SvgFragment CFConstructAltitude::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator,
                                     CFModel& model) {
    if (!Style().visible) return SvgFragment();
    SvgFragment f = GetSegmentSVG(nbi, generator, m_segment, m_segment_style);
    f += GetPointSVG(nbi, generator, m_foot, Style(), true);
    f += GetIncidenceSVG(nbi, generator, model, m_foot, m_base_side, m_constraint_style);
    f += GetPerpendicularSVG(nbi, generator, model, m_segment, m_base_side, m_constraint_style);
    return f;
}

// ---- lines ----

SvgFragment CFConstructAngleBisector::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator,
                                          CFModel&) {
    if (!Style().visible) return SvgFragment();
    return GetLineSVG(nbi, generator, Name(), Style());
}

SvgFragment CFConstructAngleBisectorBetweenLines::SVG(GeometryEngineNameBasedInterface& nbi,
                                                      EngineSVGGenerator& generator, CFModel&) {
    if (!Style().visible) return SvgFragment();
    return GetLineSVG(nbi, generator, Name(), Style());
}

// The right angle is marked only where a segment of the two points is registered.
SvgFragment CFConstructPerpendicularBisector::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator,
                                                  CFModel& model) {
    if (!Style().visible) return SvgFragment();
    const CEString name = Name();
    SvgFragment f = GetLineSVG(nbi, generator, name, Style());
    f += GetPerpendicularSVG(nbi, generator, model, name, CFCreateSegmentNamePermissive(m_first, m_second),
                             m_constraint_style);
    return f;
}

// ---- circles and curves ----

// No test of its own style: the centre and touching point draw by their own styles.
SvgFragment CFConstructTritangentCircle::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator,
                                             CFModel&) {
    SvgFragment f = GetCircleSVG(nbi, generator, m_circle, Style());
    if (m_centre_style.visible) f += GetPointSVG(nbi, generator, m_centre, m_centre_style, true);
    if (m_touching_style.visible) f += GetPointSVG(nbi, generator, m_touching, m_touching_style, true);
    return f;
}

// A graph with a domain is sampled over it; without one across the overdrawn window.
SvgFragment CFConstructFunction::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    if (m_high > m_low)
        return SvgFragment(SvgLayer::Curves,
                           generator.Curve(nbi, Name(), m_low, m_high, Style(), m_kind == CEString(L"0")));
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    generator.OverdrawnWindow(xmin, ymin, xmax, ymax);
    return SvgFragment(SvgLayer::Curves, generator.Curve(nbi, Name(), xmin, xmax, Style(), false));
}

// ---- the neighbour map: every side's midpoint under both of its ends ----

void CFConstructPolygon::AddToNeighborMap(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator) {
    const std::size_t k = m_vertices.size();
    for (std::size_t i = 0; i < k; ++i) AddSegmentNeighbors(nbi, generator, m_vertices[i], m_vertices[(i + 1) % k]);
}
