// What image curves, loci, envelopes and families draw in the "svg" drawing,
// and their entities in the "dxf" drawing.

#include <cmath>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/gcurve.h"
#include "geometry/geometry_type.h"
#include "model/CFConstructionTransform.h"
#include "model/CFModel.h"
#include "output/ConstructionSVG.h"
#include "output/EngineDXFGenerator.h"
#include "output/EngineSVGGenerator.h"

namespace {

SCGObject Lookup(GeometryEngineNameBasedInterface& nbi, const CEString& name) {
    GeometryEngine* engine = nbi.GetGeometryEngine();
    return engine ? engine->LookupObject(name) : SCGObject();
}

// The member's engine type as recorded at insertion, else as the engine has it now.
int MemberKind(GeometryEngineNameBasedInterface& nbi, std::int32_t recorded, const CEString& member) {
    if (recorded != 0) return recorded;
    const SCGObject object = Lookup(nbi, member);
    return object.get() ? object->type() : 0;
}

SvgFragment TracedCurveSVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, const CEString& name,
                           double low, double high, const CFStyle& style) {
    return SvgFragment(SvgLayer::Curves, generator.Curve(nbi, name, low, high, style, false));
}

} // namespace

// ---- image curves ----

SvgFragment CFConstructTransformedObject::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator,
                                              CFModel&) {
    double t0 = 0, t1 = 0;
    if (!Style().visible || !ImageCurveRange(nbi, Name(), t0, t1)) return SvgFragment();
    if (!m_traced_over_view) return TracedCurveSVG(nbi, generator, Name(), t0, t1, Style());
    const TracedDomainKept kept(nbi, Name());
    return TracedCurveSVG(nbi, generator, Name(), m_view_low, m_view_high, Style());
}

CEString CFConstructTransformedObject::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    double t0 = 0, t1 = 0;
    if (!Style().visible || !ImageCurveRange(nbi, Name(), t0, t1)) return CEString();
    if (!m_traced_over_view) return generator.Curve(nbi, Name(), t0, t1, Style(), false);
    const TracedDomainKept kept(nbi, Name());
    return generator.Curve(nbi, Name(), m_view_low, m_view_high, Style(), false);
}

// ---- traced curves over their parameter range ----

SvgFragment CFConstructLocus::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    return TracedCurveSVG(nbi, generator, Name(), m_low, m_high, Style());
}

SvgFragment CFConstructEnvelope::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    return TracedCurveSVG(nbi, generator, Name(), m_low, m_high, Style());
}

SvgFragment CFConstructCircleEnvelope::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator,
                                           CFModel&) {
    return TracedCurveSVG(nbi, generator, Name(), m_low, m_high, Style());
}

CEString CFConstructLocus::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    return generator.Locus(nbi, Name(), m_low, m_high, Style());
}

CEString CFConstructEnvelope::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    return generator.Curve(nbi, Name(), m_low, m_high, Style(), false);
}

CEString CFConstructCircleEnvelope::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    return generator.Curve(nbi, Name(), m_low, m_high, Style(), false);
}

// ---- families: the parameter is set and the figure re-solved per member, then given back
// the values it was solved with ----

SvgFragment CFConstructFamily::SVGSingleMember(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator,
                                               const CEString& parameter, double value) {
    nbi.SetVariableValue(parameter, value);
    nbi.NumericalResolveConstraints();
    switch (MemberKind(nbi, m_curve_kind, m_curve)) {
    case kTypeCircle: return GetCircleSVG(nbi, generator, m_curve, Style());
    case kTypePoint: return GetPointSVG(nbi, generator, m_curve, Style(), true);
    case kTypeLine: return GetLineSVG(nbi, generator, m_curve, Style());
    case kTypeSegment: return GetSegmentSVG(nbi, generator, m_curve, Style());
    default: return SvgFragment();
    }
}

SvgFragment CFConstructFamily::SVG(GeometryEngineNameBasedInterface& nbi, EngineSVGGenerator& generator, CFModel&) {
    KeptFigure solved;
    nbi.KeepFigure(solved);
    SvgFragment f;
    for (double value : DXFFamilyValues(m_count, m_low, m_high))
        f += SVGSingleMember(nbi, generator, m_parameter, value);
    // What is drawn after the members shows the solved figure, as the other outputs do.
    nbi.RestoreFigure(solved);
    return f;
}

CEString CFConstructFamily::DXF(GeometryEngineNameBasedInterface& nbi, EngineDXFGenerator& generator) {
    return DXFFamily(nbi, generator, m_curve, MemberKind(nbi, m_curve_kind, m_curve), m_parameter, m_low, m_high,
                     m_count, Style());
}
