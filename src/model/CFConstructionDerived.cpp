// Derived points and lines: midpoints, altitudes, angle bisectors, perpendicular
// bisectors and points on segments.

#include "model/CFConstructionDerived.h"

#include <cmath>

#include "algebra/SymScalar.h"
#include "geometry/SegmentEnds.h"
#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "geometry/vertex.h"
#include "model/CFConstructionDerivedSupport.h"
#include "model/CFModel.h"

using derived::Adopt;
using derived::Find;
using derived::UnderCategory;

// ---- CFConstructMidpoint ----

CFConstructMidpoint::CFConstructMidpoint(const CEString& name, const CEString& first, const CEString& second)
    : CFConstruction(name), m_first(first), m_second(second) {}
CFConstructMidpoint::~CFConstructMidpoint() = default;

geometry_type CFConstructMidpoint::GeneratesType(const CEString& name) {
    return name == NameField() ? kPointGeometryType : 0;
}

// The ends the midpoint is made from: a location line on the midpoint is met by moving them.
std::vector<CEString> CFConstructMidpoint::ReferencedObjects() { return {m_first, m_second}; }

bool CFConstructMidpoint::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    CEString name = NameField();
    Adopt(nbi, nbi.AddMidpoint(m_first, m_second), name);
    SetNameField(name);
    return true;
}

// ---- CFConstructAltitude ----

CFConstructAltitude::CFConstructAltitude(const CEString& segmentName, const CEString& vertex, const CEString& first,
                                         const CEString& second, const CEString& foot)
    : CFConstructionAndConstraint(segmentName),
      m_vertex(vertex),
      m_first(first),
      m_second(second),
      m_foot(foot),
      m_segment(segmentName) {
    m_answers_for_other_names = true;
}
CFConstructAltitude::~CFConstructAltitude() = default;

geometry_type CFConstructAltitude::GeneratesType(const CEString& name) {
    if (name == m_foot) return kPointGeometryType;
    if (name == m_segment) return kSegmentGeometryType;
    return 0;
}

// The altitude is a segment like any other: its ends come in the order of its name, as a
// segment's do.
bool CFConstructAltitude::GeneratesSegment(const CEString& name, CEString& end1, CEString& end2) {
    if (name != m_segment) return false;
    const bool vertexFirst = !CFModel::CodePointLess(m_foot, m_vertex);
    end1 = vertexFirst ? m_vertex : m_foot;
    end2 = vertexFirst ? m_foot : m_vertex;
    return true;
}

bool CFConstructAltitude::DefinesObject(const CEString& name) { return name == m_foot || name == m_segment; }

std::vector<CEString> CFConstructAltitude::ReferencedObjects() { return {m_base_side}; }

void CFConstructAltitude::ApplyOver(const CEString& name, const CFStyle& style) {
    const bool all = name == L"all";
    if (all || name == m_foot) Style().ApplyOver(style);
    if (all || name == m_segment) m_segment_style.ApplyOver(style);
    if (all) m_mark_style.ApplyOver(style);
}

void CFConstructAltitude::ApplyDefaults(const CFStyleMap& defaults, CFModel&) {
    UnderCategory(defaults, CFStyleCategory::point, Style());
    UnderCategory(defaults, CFStyleCategory::segment, m_segment_style);
    UnderCategory(defaults, CFStyleCategory::constraint, m_mark_style);
    // A hidden altitude hides its marks unless they were shown explicitly.
    if (!m_segment_style.visible && !m_mark_style.visible_set) m_mark_style.visible = false;
}

bool CFConstructAltitude::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    SCGObject vertex = Find(nbi, m_vertex), p1 = Find(nbi, m_first), p2 = Find(nbi, m_second);
    if (!vertex.get() || !p1.get() || !p2.get()) return false;
    // The foot starts at the middle of the side, so the solve finds the foot there. A foot an angle
    // reads starts where the vertex drops onto the side's line as the points stand, so that the
    // angle reads its sides from there before the figure is solved: from the middle, when the
    // foot lies beyond an end, the run from the foot to that end is turned round. Ends on one
    // place leave the middle.
    const s_point a = p1->as_point(), b = p2->as_point(), v = vertex->as_point();
    const s_vector run = b - a;
    const double run2 = (run * run).AsDouble();
    s_point start = SCReal(0.5) * (a + b);
    if (m_read_by_angle && std::isfinite(run2) && run2 > 0) {
        const s_point foot = a + ((v - a) * run / SCReal(run2)) * run;
        if (has_finite_doubles(foot)) start = foot;
    }
    Adopt(nbi, nbi.AddPoint(derived::X(start), derived::Y(start)), m_foot);
    // The engine's segment runs as the model's does, in the order of its name: an angle that reads
    // the altitude by its name reads the segment the engine holds.
    CEString end1, end2;
    GeneratesSegment(m_segment, end1, end2);
    Adopt(nbi, nbi.AddSegment(end1, end2), m_segment);
    SetNameField(m_segment);
    std::int32_t orientation = 0;
    m_base_side = CFModel::FindOrAddSegment(nbi, m_first, m_second, orientation);
    // The right angle is given in radians whatever the angle mode of the program.
    bool ok1 = false;
    GeometryEngine* engine = nbi.GetGeometryEngine();
    SCGObject altitude = Find(nbi, m_segment), side = Find(nbi, m_base_side);
    if (engine && altitude.get() && side.get()) {
        SymScalar right_angle;
        if (nbi.ParseScalar(L"pi/2", right_angle)) {
            SCGObject constraint = engine->AddAngle(altitude, side, right_angle, ok1, 1, 1, false, false);
            if (constraint.get()) nbi.SetConstraintName(constraint);
            if (ok1) engine->MarkFootAngle(altitude, side);
        }
    }
    bool ok2 = false;
    nbi.AddIncidence(m_foot, m_base_side, ok2);
    return ok1 && ok2;
}

// ---- CFConstructAngleBisector ----

CFConstructAngleBisector::CFConstructAngleBisector(const CEString& name, const CEString& first, const CEString& vertex,
                                                   const CEString& second, bool external)
    : CFConstruction(name), m_first(first), m_vertex(vertex), m_second(second), m_external(external) {}
CFConstructAngleBisector::~CFConstructAngleBisector() = default;

geometry_type CFConstructAngleBisector::GeneratesType(const CEString& name) {
    return name == NameField() ? kLineGeometryType : 0;
}

// The line hangs on the three points of its angle: it moves with any of them.
std::vector<CEString> CFConstructAngleBisector::ReferencedObjects() { return {m_first, m_vertex, m_second}; }

bool CFConstructAngleBisector::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    std::int32_t orientation = 0;
    m_first_arm = CFModel::FindOrAddSegment(nbi, m_vertex, m_first, orientation);
    m_second_arm = CFModel::FindOrAddSegment(nbi, m_vertex, m_second, orientation);
    CEString name = NameField();
    Adopt(nbi, nbi.AddAngleBisector(m_first_arm, m_second_arm, m_external ? 1 : -1), name);
    SetNameField(name);
    return true;
}

// ---- CFConstructAngleBisectorBetweenLines ----

CFConstructAngleBisectorBetweenLines::CFConstructAngleBisectorBetweenLines(const CEString& name, const CEString& first,
                                                                           const CEString& second, bool external)
    : m_first(first), m_second(second), m_external(external) {
    SetNameField(name);
}
CFConstructAngleBisectorBetweenLines::~CFConstructAngleBisectorBetweenLines() = default;

geometry_type CFConstructAngleBisectorBetweenLines::GeneratesType(const CEString& name) {
    return name == NameField() ? kLineGeometryType : 0;
}

bool CFConstructAngleBisectorBetweenLines::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    CEString name = NameField();
    Adopt(nbi, nbi.AddAngleBisector(m_first, m_second, m_external ? 1 : -1), name);
    SetNameField(name);
    return true;
}

// ---- CFConstructPerpendicularBisector ----

CFConstructPerpendicularBisector::CFConstructPerpendicularBisector(const CEString& name, const CEString& first,
                                                                   const CEString& second)
    : CFConstructionAndConstraint(name), m_first(first), m_second(second) {}
CFConstructPerpendicularBisector::~CFConstructPerpendicularBisector() = default;

geometry_type CFConstructPerpendicularBisector::GeneratesType(const CEString& name) {
    return name == NameField() ? kLineGeometryType : 0;
}

std::vector<CEString> CFConstructPerpendicularBisector::ReferencedObjects() {
    return {CFModel::JoinInCodePointOrder(m_first, m_second)};
}

bool CFConstructPerpendicularBisector::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    SCGObject a = Find(nbi, m_first), b = Find(nbi, m_second);
    if (!a.get() || !b.get()) return true;
    // The line starts where the points put it: a solve that chooses between answers (the line
    // through a point the program places on it) takes the one nearest the start.
    const s_line start = perpendicular_bisector(a->as_point(), b->as_point(), s_line(SCReal(1), SCReal(0), SCReal(0)));
    CEString name = NameField();
    Adopt(nbi, nbi.AddLine(start.normal.x.AsDouble(), start.normal.y.AsDouble(), start.c.AsDouble()), name);
    SetNameField(name);
    nbi.AddPerpendicularBisectorConstraint(m_first, m_second, name);
    return true;
}

// ---- CFConstructPointOnSegment ----

CFConstructPointOnSegment::CFConstructPointOnSegment(const CEString& name, const CEString& segment, double proportion)
    : CFConstruction(name), m_segment(segment), m_angle(std::asin(2.0 * proportion - 1.0)) {}
CFConstructPointOnSegment::~CFConstructPointOnSegment() = default;

geometry_type CFConstructPointOnSegment::GeneratesType(const CEString& name) {
    return name == NameField() ? kPointGeometryType : 0;
}

double CFConstructPointOnSegment::Proportion() const { return 0.5 + 0.5 * std::sin(m_angle); }

s_point CFConstructPointOnSegment::Location(GeometryEngineNameBasedInterface& nbi) {
    SCGObject object = Find(nbi, m_segment);
    auto* segment = object.get() ? dynamic_cast<gsegment*>(object.get()) : nullptr;
    if (!segment || !segment->point1() || !segment->point2()) return derived::Point(0.0, 0.0);
    const double u = Proportion();
    const s_point p1 = segment->point1()->as_point();
    const s_point p2 = segment->point2()->as_point();
    return SCReal(1.0 - u) * p1 + SCReal(u) * p2;
}

bool CFConstructPointOnSegment::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    const s_point p = Location(nbi);
    CEString name = NameField();
    Adopt(nbi, nbi.AddPoint(derived::X(p), derived::Y(p)), name);
    SetNameField(name);
    bool ok = false;
    const CEString incidence = nbi.AddIncidence(name, m_segment, ok);
    // The point is put at its share of the way wherever its place would leave the segment.
    SCGObject object = Find(nbi, m_segment);
    auto* segment = object.get() ? dynamic_cast<gsegment*>(object.get()) : nullptr;
    if (ok && segment && segment->point1()) {
        const double u = Proportion();
        nbi.SetIncidenceBetweenEnds(incidence, segment->point1() == segment_named_first(segment) ? u : 1.0 - u);
    }
    return ok;
}
