/*
 * Chooses the step that constructs a line from the edges attached to it, and moves a line's values
 * during a drag. The matching starts from the line's degree in the graph, then looks at the kinds
 * of its first one or two edges. The same code answers two questions: with make false it only
 * tells whether a step exists, and with make true it also creates that step and hands it out
 * through step. A false result means that no step fits these edges in this order.
 */
#include "symgeometry/SymGBasicLine.h"

#include "base/Downcast.h"
#include "geometry/conobj.h"
#include "geometry/conobjTransform.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/vertex.h"
#include "symgeometry/SymConobj.h"
#include "symgeometry/SymConobjLine.h"
#include "symgeometry/SymConstructTransform.h"
// Conic tangents.
#include "symgeometry/SymConstructLTangentEllipse.h"

namespace {

// The free-line step for a free or pinned line.
bool FreeLine(SymGeometryConstructor* constructor, gline* object, construction*& step, bool make) {
    // step is left untouched when make is false, so a caller must not read it after a mere query.
    if (make) step = new SymNullLineConstruction(constructor, object);
    return true;
}

// Whether the distance edge puts a point on the line: a point at distance naught from it.
bool ThroughPoint(gline* line, edge* distance) {
    // The distance has to be exactly 0, with no tolerance; a missing other end or one that is not
    // a point gives false.
    gobject* point = distance->other_vertex(line);
    return point && point->type() == kTypePoint && distance->value() == SCReal(0);
}

} // namespace

// A line has two degrees of freedom, so a degree above 2 has no step here. The degree is not the
// number of edges: several cases of sym_match_line2 accept a single edge that fixes the line
// alone.
bool SymGBasicLine::sym_match_construction(gline* object, construction*& step, bool make) {
    if (!object) return false;
    switch (object->graph_degree()) {
    case 0: return FreeLine(m_constructor, object, step, make);
    case 1: return sym_match_line1(object, step, make);
    case 2: return sym_match_line2(object, step, make);
    default: return false;
    }
}

// One edge leaves the line one freedom, so each step here takes that edge alone.
bool SymGBasicLine::sym_match_line1(gline* object, construction*& step, bool make) {
    edge* e[3];
    first_edges(object, e);
    switch (code_of(e[0])) {
    case kCeDistance:
        if (make) step = new SymConstructLD(m_constructor, object, e[0]);
        return true;
    case kCeAngle:
        if (make) step = new SymConstructLA(m_constructor, object, As<gangle>(e[0]));
        return true;
    case kCeDirection:
        if (make) step = new SymConstructLDir(m_constructor, object, As<gdirection>(e[0]));
        return true;
    // Conic tangents.
    case kCeEllipseTangency:
        if (make) step = new SymConstructLTangentEllipse(m_constructor, object, e[0]);
        return true;
    default: return false;
    }
}

// Only E1 and E2 decide; a row that fails does not fall through.
bool SymGBasicLine::sym_match_line2(gline* object, construction*& step, bool make) {
    // Comes before the edges are looked at: a pinned or temporarily fixed line gets the free-line
    // step whatever is attached to it.
    if (object->pinned() || object->temporarily_fixed()) return FreeLine(m_constructor, object, step, make);
    edge* e[3];
    first_edges(object, e);
    edge* e1 = e[0];
    edge* e2 = e[1];
    switch (code_of(e1)) {
    case kCeDistance:
        // A distance edge of weight 2 uses up both freedoms by itself, so e2 is not consulted.
        if (e1->dof_weight() == 2) {
            if (make) step = new SymConstructLParallelD(m_constructor, object, e1);
            return true;
        }
        // The angle or direction edge comes before the distance edge.
        switch (code_of(e2)) {
        // These pairs match only with the distance as e1; an angle or direction in first place has
        // no case in the outer switch and gives false.
        case kCeAngle:
            if (make) step = new SymConstructLAD(m_constructor, object, As<gangle>(e2), e1);
            return true;
        case kCeDirection:
            if (make) step = new SymConstructLDirD(m_constructor, object, As<gdirection>(e2), e1);
            return true;
        case kCeDistance:
            if (make) step = new SymConstructLDD(m_constructor, object, e1, e2);
            return true;
        default: return false;
        }
    case kCeDependency:
        // The line has to be the second end of the dependency and have no other edge.
        if (e2 || e1->second() != object) return false;
        if (make) step = new null_construction(object);
        return true;
    case kCeImage:
        if (e2) return false;
        // The second matcher is tried only when the first finds nothing, so at most one of them
        // reports a step.
        return SymMatchTransformationEdge(m_constructor, object, step, make) ||
               match_point_transformation_edge(object, e1, step, make);
    case kCeDefinition:
        if (e2) return false;
        if (make) step = new construct_ob_definition(As<gdefinition>(e1), object);
        return true;
    case kCeEquation:
        // Only a line-equation edge can place a line.
        if (e2 || e1->type() != kTypeLineEquation) return false;
        if (make) step = new SymConstructLEquation(m_constructor, object, As<gline_equation>(e1));
        return true;
    // Conic tangents.
    case kCeEllipseTangency:
        // Tangency to a conic takes one freedom, so a second edge has to settle which tangent is
        // meant. An angle, a direction or a point on the line can do that; a second tangency has
        // no case and gives false.
        if (!e2) return false;
        switch (e2->type()) {
        case kTypeAngle:
            if (make) step = new SymConstructLTangentEllipseAngle(m_constructor, object, e1, e2);
            return true;
        case kTypeDirection:
            if (make) step = new SymConstructLTangentEllipseDirection(m_constructor, object, e1, e2);
            return true;
        case kTypeIncidence:
            if (make) step = new SymConstructLTangentEllipseTP(m_constructor, object, e1, e2);
            return true;
        case kTypeDistance:
            // A point at no distance from the line is one it passes through: the form in which
            // an incidence is tried before it goes in.
            if (!ThroughPoint(object, e2)) return false;
            if (make) step = new SymConstructLTangentEllipseTP(m_constructor, object, e1, e2);
            return true;
        default: return false;
        }
    default: return false;
    }
}

// Form 2 keeps the normal as length and angle, the other forms as x and y, so the same line is
// written differently: normal (0, 2) becomes 2 and pi/2 in form 2, but 0 and 2 otherwise. The
// normal is not scaled to unit length, and the constant goes in as given, so the three values stay
// in proportion.
void SymGBasicLine::move_to(s_line const& l) {
    if (m_form == 2) {
        m_value[0].SetRealValueOnDrag(l.normal.length());
        m_value[1].SetRealValueOnDrag(angle(l.normal));
    } else {
        m_value[0].SetRealValueOnDrag(l.normal.x);
        m_value[1].SetRealValueOnDrag(l.normal.y);
    }
    m_value[2].SetRealValueOnDrag(l.c);
}
