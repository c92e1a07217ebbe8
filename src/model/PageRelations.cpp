/*
 * Flattens program lines of many classes into uniform PageRelation records. A line must pass two
 * gates: PageMeasures has to accept its audit row, and its concrete class has to match a branch
 * that knows which names to copy. Lines failing either are left out, so a position in the result
 * is not a position in the program. The overload with locations runs the other one first and
 * appends its own records, which keeps the two groups in sequence.
 */
#include "model/PageRelations.h"

#include "model/CFConstraint.h"
#include "model/CFConstruction.h"
#include "model/CFConstructionDerived.h"
#include "model/CFLocationConstraint.h"

// Works as an allow-list, so a kind not named here, such as unlisted, is rejected. Adding a kind
// here is not enough by itself: a line whose class has no branch in PageRelationsOf is still
// dropped.
bool PageMeasures(AuditKind kind) {
    return kind == AuditKind::distance || kind == AuditKind::angle || kind == AuditKind::angle_of_lines ||
           kind == AuditKind::direction || kind == AuditKind::slope || kind == AuditKind::radius ||
           kind == AuditKind::incident || kind == AuditKind::tangent || kind == AuditKind::point_on_segment ||
           kind == AuditKind::same_side || kind == AuditKind::clockwise || kind == AuditKind::inside_curve ||
           kind == AuditKind::angle_kind || kind == AuditKind::inside_triangle || kind == AuditKind::between ||
           kind == AuditKind::convex || kind == AuditKind::simple_polygon || kind == AuditKind::circle_outside ||
           kind == AuditKind::circle_inside || kind == AuditKind::circle_overlaps ||
           kind == AuditKind::tritangent_circle || kind == AuditKind::coordinates || kind == AuditKind::intersection ||
           kind == AuditKind::other_intersection;
}

std::vector<PageRelation> PageRelationsOf(CFConstructionList& constructions, HeldConstraintOf const& held) {
    std::vector<PageRelation> relations;
    for (CFConstruction* element : constructions) {
        // The null test has to come first, since the other two tests call through the pointer.
        if (!element || element->IsDisabled() || !PageMeasures(element->FigureRelation())) continue;
        PageRelation relation;
        relation.kind = element->FigureRelation();
        relation.held = element->NameField();
        // The object is looked up only for a line without a name. The default callback is empty,
        // and calling an empty std::function throws, so it is tested first; held_object then stays
        // null.
        if (relation.held.empty() && held) relation.held_object = held(element);
        // The first cast that succeeds decides the record, so a class must be tested ahead of any
        // base class it derives from. Each branch fills only the fields its relation uses and
        // leaves the others at their defaults.
        if (auto* distance = dynamic_cast<CFConstrainDistance*>(element)) {
            relation.points = {distance->m_first, distance->m_second};
        } else if (auto* angle = dynamic_cast<CFConstrainAngle*>(element)) {
            relation.points = {angle->m_first, angle->m_vertex, angle->m_third};
            relation.quadrant = angle->m_quadrant;
        } else if (auto* sides = dynamic_cast<CFConstrainAngleBetweenLines*>(element)) {
            relation.objects = {sides->m_first, sides->m_second};
            relation.quadrant = sides->m_quadrant;
        } else if (auto* direction = dynamic_cast<CFConstrainDirection*>(element)) {
            relation.line = direction->m_line;
        } else if (auto* slope = dynamic_cast<CFConstrainSlope*>(element)) {
            relation.line = slope->m_line;
        } else if (auto* radius = dynamic_cast<CFConstrainRadius*>(element)) {
            relation.objects = {radius->m_circle};
        } else if (auto* incident = dynamic_cast<CFConstrainIncident*>(element)) {
            relation.objects = {incident->m_first, incident->m_second};
        } else if (auto* tangent = dynamic_cast<CFConstrainTangent*>(element)) {
            relation.objects = {tangent->m_first, tangent->m_second};
        } else if (auto* coordinates = dynamic_cast<CFConstrainCoordinates*>(element)) {
            relation.points = {coordinates->m_point};
        } else if (auto* tritangent = dynamic_cast<CFConstructTritangentCircle*>(element)) {
            // Readers depend on these positions: the three points come first, then the centre,
            // then the touching point. The sense field carries m_incircle here.
            relation.points = {tritangent->m_a, tritangent->m_b, tritangent->m_c, tritangent->m_centre,
                               tritangent->m_touching};
            relation.sense = tritangent->m_incircle;
        } else if (auto* other = dynamic_cast<CFConstructOtherIntersection*>(element)) {
            // The line's own name is the point being constructed and comes first; the excluded
            // point follows it. A plain intersection stores only the first of these.
            relation.points = {element->NameField(), other->m_excluded};
            relation.objects = {other->m_first, other->m_second};
        } else if (auto* meeting = dynamic_cast<CFConstructIntersection*>(element)) {
            relation.points = {element->NameField()};
            relation.objects = {meeting->m_first, meeting->m_second};
        } else if (auto* on = dynamic_cast<CFConstructPointOnSegment*>(element)) {
            relation.points = {element->NameField()};
            relation.objects = {on->m_segment};
        } else {
            // Skips the push below, so a record with a kind but no operands never reaches the
            // result.
            continue;
        }
        relations.push_back(relation);
    }
    return relations;
}

std::vector<PageRelation> PageRelationsOf(CFConstructionList& constructions, CFLocationConstraintList& locations,
                                          HeldConstraintOf const& held) {
    // The records of the other lines are built first and the locations appended, so a caller can
    // rely on that order.
    std::vector<PageRelation> relations = PageRelationsOf(constructions, held);
    for (CFLocationConstraint* location : locations.All()) {
        if (!location || !PageMeasures(location->FigureRelation())) continue;
        PageRelation relation;
        // Locations leave held and held_object at their defaults; the record is described by its
        // kind, operands and sense alone.
        relation.kind = location->FigureRelation();
        if (auto* sides = dynamic_cast<CFLocationSameSideOfLine*>(location)) {
            relation.points = {sides->m_first, sides->m_second};
            relation.objects = {sides->m_line};
            relation.sense = sides->sameSide;
        } else if (auto* turn = dynamic_cast<CFLocationClockwise*>(location)) {
            relation.points = {turn->m_first, turn->m_second, turn->m_third};
            relation.sense = turn->clockwise;
        } else if (auto* inside = dynamic_cast<CFLocationInsideCurve*>(location)) {
            relation.points = {inside->m_point};
            relation.objects = {inside->m_curve};
            relation.sense = inside->inside;
        } else if (auto* angle = dynamic_cast<CFLocationObtuseAngle*>(location)) {
            relation.points = {angle->m_first, angle->m_vertex, angle->m_third};
            relation.sense = angle->obtuse;
        } else if (auto* triangle = dynamic_cast<CFLocationInsideTriangle*>(location)) {
            // The tested point leads and the corners follow. No sense is written, so it keeps its
            // default of true, as it also does for between, simple polygon and circle pair
            // records.
            relation.points = {triangle->m_point, triangle->m_a, triangle->m_b, triangle->m_c};
        } else if (auto* between = dynamic_cast<CFLocationBetweenPoints*>(location)) {
            relation.points = {between->m_point, between->m_a, between->m_b};
        } else if (auto* convex = dynamic_cast<CFLocationConvex*>(location)) {
            // The corners keep their order around the polygon, because a different order would
            // describe a different polygon.
            relation.points = convex->m_vertices;
            relation.sense = convex->convex;
        } else if (auto* simple = dynamic_cast<CFLocationSimplePolygon*>(location)) {
            relation.points = simple->m_vertices;
        } else if (auto* pair = dynamic_cast<CFLocationCircleCircle*>(location)) {
            // One class serves several arrangements of two circles. The record tells them apart
            // only by the kind set above, so the order of the two names must be kept for a
            // relation in which the circles play different parts.
            relation.objects = {pair->m_first, pair->m_second};
        } else {
            continue;
        }
        relations.push_back(relation);
    }
    return relations;
}
