// The contact of a tangent written as a point on both the line and the conic. The line and the
// conic meet there twice over: solved as two meetings, the plan cannot order the point and the
// line, each needing the other, and the numeric hold finds no root or two. Read as the line
// touching the conic at the point, the engine's tangent steps construct it.

#include <algorithm>
#include <vector>

#include "geometry/geometry_type.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionBasic.h"
#include "model/CFModel.h"

namespace {

bool IsConicKind(geometry_type kind) { return kind == kCentralConicGeometryType || kind == kParabolaGeometryType; }

bool IsLineKind(geometry_type kind) {
    return kind == kLineGeometryType || kind == kSegmentGeometryType || kind == kVectorGeometryType;
}

// The point an incidence puts on the object, or empty when it puts none on it.
CEString PointOn(CFModel& model, CFConstrainIncident const& incident, const CEString& object) {
    if (incident.m_second == object && model.GeneratesType(incident.m_first) == kPointGeometryType)
        return incident.m_first;
    if (incident.m_first == object && model.GeneratesType(incident.m_second) == kPointGeometryType)
        return incident.m_second;
    return CEString();
}

} // namespace

void CFModel::MarkTangentContacts() {
    std::vector<CFConstrainTangent*> tangents;
    std::vector<CFConstrainIncident*> incidences;
    for (CFConstructionList::Walk walk(m_constructions); CFConstruction* element = walk.next();) {
        if (auto* tangent = dynamic_cast<CFConstrainTangent*>(element)) {
            tangent->m_contact.clear();
            if (!element->IsDisabled()) tangents.push_back(tangent);
        } else if (auto* incident = dynamic_cast<CFConstrainIncident*>(element)) {
            incident->m_contact.clear();
            if (!element->IsDisabled()) incidences.push_back(incident);
        }
    }
    for (CFConstrainTangent* tangent : tangents) {
        if (!IsLineKind(GeneratesType(tangent->m_first)) || !IsConicKind(GeneratesType(tangent->m_second))) continue;
        // The first point in program order on both; a second such point is left to its lines.
        for (CFConstrainIncident* on_line : incidences) {
            if (!on_line->m_contact.empty()) continue;
            const CEString point = PointOn(*this, *on_line, tangent->m_first);
            if (point.empty()) continue;
            const bool on_conic = std::any_of(incidences.begin(), incidences.end(), [&](CFConstrainIncident* other) {
                return other != on_line && PointOn(*this, *other, tangent->m_second) == point;
            });
            if (!on_conic) continue;
            tangent->m_contact = point;
            on_line->m_contact = point;
            break;
        }
    }
}
