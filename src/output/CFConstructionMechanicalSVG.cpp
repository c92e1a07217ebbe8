// What the mechanical constructions draw: a disc for a mass, a zigzag for a spring.

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/geometry_type.h"
#include "model/CFConstructionMechanical.h"
#include "output/EngineSVGGenerator.h"

namespace {

SCGObject Lookup(GeometryEngineNameBasedInterface& nbi, const CEString& name) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    return engine ? engine->LookupObject(name) : SCGObject();
}

} // namespace

// The disc sits where the point object is, whether or not it exists now.
SvgFragment CFConstructMass::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    const SCGObject point = Lookup(nbi, m_point);
    if (!point.get()) return SvgFragment();
    const s_point p = point->as_point();
    if (!p.x.IsFinite() || !p.y.IsFinite()) return SvgFragment();
    return SvgFragment(SvgLayer::Curves, generator.Mass(m_mass, EngineSVGGenerator::Coordinate(p.x),
                                                        EngineSVGGenerator::Coordinate(p.y), Style()));
}

// A damper or an actuator without a spring draws nothing.
SvgFragment CFConstructSDA::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    const SCGObject a = Lookup(nbi, m_first), b = Lookup(nbi, m_second);
    if (!a.get() || !b.get() || a->type() != kTypePoint || b->type() != kTypePoint) return SvgFragment();
    if (m_spring_constant.empty()) return SvgFragment();
    const s_point p1 = a->as_point(), p2 = b->as_point();
    if (!p1.x.IsFinite() || !p1.y.IsFinite() || !p2.x.IsFinite() || !p2.y.IsFinite()) return SvgFragment();
    return SvgFragment(SvgLayer::Curves, generator.Spring(p1, p2, Style()));
}
