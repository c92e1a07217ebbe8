#include "model/PageRelations.h"

#include "model/CFConstraint.h"
#include "model/CFConstruction.h"

bool PageMeasures(AuditKind kind) {
    return kind == AuditKind::distance || kind == AuditKind::angle || kind == AuditKind::direction ||
           kind == AuditKind::radius || kind == AuditKind::incident || kind == AuditKind::tangent;
}

std::vector<PageRelation> PageRelationsOf(CFConstructionList& constructions) {
    std::vector<PageRelation> relations;
    for (CFConstruction* element : constructions) {
        if (!element || element->IsDisabled() || !PageMeasures(element->FigureRelation())) continue;
        PageRelation relation;
        relation.kind = element->FigureRelation();
        relation.held = element->NameField();
        if (auto* distance = dynamic_cast<CFConstrainDistance*>(element)) {
            relation.points = {distance->m_first, distance->m_second};
        } else if (auto* angle = dynamic_cast<CFConstrainAngle*>(element)) {
            relation.points = {angle->m_first, angle->m_vertex, angle->m_third};
            relation.quadrant = angle->m_quadrant;
        } else if (auto* direction = dynamic_cast<CFConstrainDirection*>(element)) {
            relation.line = direction->m_line;
        } else if (auto* radius = dynamic_cast<CFConstrainRadius*>(element)) {
            relation.objects = {radius->m_circle};
        } else if (auto* incident = dynamic_cast<CFConstrainIncident*>(element)) {
            relation.objects = {incident->m_first, incident->m_second};
        } else if (auto* tangent = dynamic_cast<CFConstrainTangent*>(element)) {
            relation.objects = {tangent->m_first, tangent->m_second};
        } else {
            continue;
        }
        relations.push_back(relation);
    }
    return relations;
}
