// The objects and relations the derived constructions contribute to the "xml"
// document: their points, segments, lines and circles, then the relations that
// define them (id "foo" throughout).

#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstructionDerived.h"
#include "output/EngineXMLGenerator.h"

namespace {

// Local to this file through the unnamed namespace, so it does not clash with the constant of the
// same name used for the constraints.
const CEString kFoo(L"foo");

// Shortens the calls below by fetching the engine from nbi; the name and style are passed
// separately because some constructions own several points, each with its own style.
CEString PointOf(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator, const CEString& name,
                 const CFStyle& style) {
    return GetPointXML(nbi.GetGeometryEngine(), generator, name, style);
}

CEString LineOf(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator, const CEString& name,
                const CFStyle& style) {
    return GetLineXML(nbi.GetGeometryEngine(), generator, name, style);
}

} // namespace

// ---- function graphs and curves ----

CEString CFConstructFunction::CircleXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    // The graph is written through the circle step, the one this class uses for its object. The
    // bounds go out as stored, without the test for m_high above m_low that the drawings make.
    return generator.Function(Name(), m_kind, m_low, m_high, Style());
}

CEString CFConstructFunction::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    // Refers to the graph by the same Name() that CircleXML writes, which is what ties the
    // equation to its object.
    return generator.Equation(kFoo, Name(), m_expression, Style());
}

// ---- points ----

CEString CFConstructMidpoint::PointXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    return PointOf(nbi, generator, Name(), Style());
}

CEString CFConstructMidpoint::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    // The midpoint goes first and the two ends after it, the same order CFConstrainMidpoint uses.
    return generator.Midpoint(kFoo, Name(), m_first, m_second);
}

CEString CFConstructPointOnSegment::PointXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    return PointOf(nbi, generator, Name(), Style());
}

CEString CFConstructPointOnSegment::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    // The point goes first and its carrier second, as in the other incidence elements here.
    return generator.Incidence(kFoo, Name(), m_segment);
}

CEString CFConstructPointOnCircle::PointXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    return PointOf(nbi, generator, Name(), Style());
}

CEString CFConstructPointOnCircle::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    return generator.Incidence(kFoo, Name(), m_circle);
}

// Also the other intersection, which derives from it.
CEString CFConstructIntersection::PointXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    return PointOf(nbi, generator, Name(), Style());
}

CEString CFConstructIntersection::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    // An intersection is described by two incidences, one with each parent object. They do not say
    // which of several crossings is meant; the place of the point is written by PointXML.
    return generator.Incidence(kFoo, Name(), m_first) + generator.Incidence(kFoo, Name(), m_second);
}

// ---- the altitude: its foot, its segment, incidence and right angle ----

CEString CFConstructAltitude::PointXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    return PointOf(nbi, generator, m_foot, Style());
}

CEString CFConstructAltitude::SegmentXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    // Built from names alone, running from the vertex to the foot, with no look at the engine. The
    // foot named here is the point PointXML writes.
    return generator.Segment(m_segment, m_vertex, m_foot, m_segment_style);
}

CEString CFConstructAltitude::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    // Two relations define the altitude: the foot lies on the base side, and the segment is
    // perpendicular to that side. The visibility text follows them and is taken from Style(), the
    // foot's style, not from m_segment_style.
    return generator.Incidence(kFoo, m_foot, m_base_side) + generator.Perpendicular(kFoo, m_segment, m_base_side) +
           EngineXMLGenerator::VisibleChild(Style().visible);
}

// ---- lines ----

CEString CFConstructPerpendicularBisector::LineXML(GeometryEngineNameBasedInterface& nbi,
                                                   EngineXMLGenerator& generator) {
    return LineOf(nbi, generator, Name(), Style());
}

CEString CFConstructPerpendicularBisector::ConstraintXML(GeometryEngineNameBasedInterface&,
                                                         EngineXMLGenerator& generator) {
    // This construction is itself the bisecting line, so its own name fills the last place, after
    // the two points.
    return generator.PerpendicularBisector(kFoo, m_first, m_second, Name());
}

CEString CFConstructAngleBisector::LineXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    return LineOf(nbi, generator, Name(), Style());
}

CEString CFConstructAngleBisector::ConstraintXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    const CEString name = Name();
    // Two crossing lines have two bisectors, so the arms alone do not settle which one is meant.
    // The quadrant is found through nbi from the arms and the bisector's name, and therefore
    // depends on the figure at the time of writing.
    const std::int32_t quadrant = GetQuadrantOfBisector(nbi, m_first_arm, m_second_arm, name);
    return generator.AngleBisector(kFoo, m_first_arm, m_second_arm, name, CEString::FromInt(quadrant));
}

CEString CFConstructAngleBisectorBetweenLines::LineXML(GeometryEngineNameBasedInterface& nbi,
                                                       EngineXMLGenerator& generator) {
    return LineOf(nbi, generator, Name(), Style());
}

CEString CFConstructAngleBisectorBetweenLines::ConstraintXML(GeometryEngineNameBasedInterface& nbi,
                                                             EngineXMLGenerator& generator) {
    const CEString name = Name();
    // Works as for the bisector at a vertex, with the two given lines in place of the arms.
    const std::int32_t quadrant = GetQuadrantOfBisector(nbi, m_first, m_second, name);
    return generator.AngleBisector(kFoo, m_first, m_second, name, CEString::FromInt(quadrant));
}

// ---- the tritangent circle: centre and touching point, circle, tangencies ----

CEString CFConstructTritangentCircle::PointXML(GeometryEngineNameBasedInterface& nbi, EngineXMLGenerator& generator) {
    // Centre and touching point are written in this order, each with its own style; CircleXML then
    // refers to both by name.
    return PointOf(nbi, generator, m_centre, m_centre_style) + PointOf(nbi, generator, m_touching, m_touching_style);
}

CEString CFConstructTritangentCircle::CircleXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    // The circle is fixed by its centre and a point it passes through, so no radius is written.
    // The touching point serves as that second point.
    return generator.Circle(m_circle, m_centre, m_touching, Style());
}

CEString CFConstructTritangentCircle::ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& generator) {
    // One tangency for each side of the triangle, with the side before the circle. The touching
    // point is the one on side bc, so the closing incidence names that side and no other.
    return generator.Tangency(kFoo, m_side_ab, m_circle) + generator.Tangency(kFoo, m_side_bc, m_circle) +
           generator.Tangency(kFoo, m_side_ca, m_circle) + generator.Incidence(kFoo, m_touching, m_side_bc);
}
