// The entities of the derived constructions. Kept apart from the basic ones:
// the linker takes this file only with the classes themselves.

#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstructionDerived.h"
#include "output/EngineDXFGenerator.h"

CEString CFConstructMidpoint::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    // The midpoint is read from the engine by name rather than computed from its two ends, so it
    // shows whatever the last solve produced.
    return GetPointDXF(nbi.GetGeometryEngine(), generator, Name(), Style());
}

CEString CFConstructPointOnSegment::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    // Only the point itself is written; the segment that carries it is not drawn from here.
    return GetPointDXF(nbi.GetGeometryEngine(), generator, Name(), Style());
}

CEString CFConstructPointOnCircle::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    return GetPointDXF(nbi.GetGeometryEngine(), generator, Name(), Style());
}

// Also the other intersection, which derives from it.
CEString CFConstructIntersection::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    return GetPointDXF(nbi.GetGeometryEngine(), generator, Name(), Style());
}

CEString CFConstructPerpendicularBisector::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    // Needs the line object registered under this construction's name; if it is missing or does
    // not exist, GetLineDXF returns empty text.
    return GetLineDXF(nbi.GetGeometryEngine(), generator, Name(), Style());
}

CEString CFConstructAngleBisector::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    return GetLineDXF(nbi.GetGeometryEngine(), generator, Name(), Style());
}

CEString CFConstructAngleBisectorBetweenLines::DXF(GeometryEngineNameBasedInterface& nbi,
                                                   EngineDXFGenerator& generator) {
    return GetLineDXF(nbi.GetGeometryEngine(), generator, Name(), Style());
}

CEString CFConstructAltitude::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    // Segment and foot are looked up separately, so if one of them gives empty text the other is
    // still written. The segment has a style of its own, and Style() belongs to the foot.
    CEString text = GetSegmentDXF(engine, generator, m_segment, m_segment_style);
    text += GetPointDXF(engine, generator, m_foot, Style());
    return text;
}

CEString CFConstructTritangentCircle::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    // Circle, centre and touching point each have their own name and style, and a part that cannot
    // be found leaves the others untouched.
    CEString text = GetCircleDXF(engine, generator, m_circle, Style());
    text += GetPointDXF(engine, generator, m_centre, m_centre_style);
    text += GetPointDXF(engine, generator, m_touching, m_touching_style);
    return text;
}

CEString CFConstructFunction::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    // A domain counts only when m_high is greater than m_low. Bounds of 0 and 0, or reversed ones,
    // fall through to the generator's whole range from minX to maxX. The last argument can be true
    // only with a domain, and then only for the kind "0".
    if (m_high > m_low) return generator.Curve(nbi, Name(), m_low, m_high, Style(), m_kind == L"0");
    return generator.Curve(nbi, Name(), generator.minX, generator.maxX, Style(), false);
}
