// Dragging: objects move numerically, the variable engine learns what
// moved, and a trial starts in which the moved objects come last and hold
// their new places until the next resolve.

#include <vector>

#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcurve.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "symgeometry/SymGBasicLine.h"
#include "symgeometry/SymGConic.h"
#include "symgeometry/SymGeomModel.h"

namespace {

// True for objects the user selected and for those that follow from the selection. The second flag
// is current only after DragSelectedObjects has recomputed it.
bool Moving(gobject* g) { return g->selected() || g->state_bit(gobject::kBitSelectedInConsequence); }

bool IsCircle(int type) { return type == kTypeBasicCircle || type == kTypeCircle; }

} // namespace

// Refreshes the object, its adjacent edges and, across image and dependency edges, the object at
// the other end. It goes one step only, so objects further away are not reached from here.
void GeometryEngine::AdjustVariableDefinitionsOnDrag(gobject* object) {
    ForgetRefreshedMembers();
    if (!object) return;
    auto push = [this](gobject* g) {
        g->AgeAssociatedExpressions(FreshVariableEngine(*this));
        g->RefreshVariableEngine(FreshVariableEngine(*this));
    };
    push(object);
    if (object->adjacent_list()) {
        gob_list_iterator it(*object->adjacent_list());
        while (gobject* g = it.next()) {
            if (g->type() == kTypeImage || g->type() == kTypeDependency)
                if (gobject* other = As<edge>(g)->other_vertex(object)) push(other);
            push(g);
        }
    }
    // Set last, after the pushes have gone through FreshVariableEngine, so the mark still stands
    // on return.
    m_variables_stale = true;
}

void GeometryEngine::Drag(SCGObject const& object, SCReal dx, SCReal dy) {
    ForgetRefreshedMembers();
    if (!object) return;
    // The order is saved before make_vertex_old changes it, so that RestoreMemberList has the
    // earlier order to return to.
    m_constraint_engine.SaveMemberList();
    m_constraint_engine.make_vertex_old(object.get());
    object->move(s_point(dx, dy));
    m_constraint_engine.make_vertex_old(object.get());
    AdjustVariableDefinitionsOnDrag(object.get());
}

bool GeometryEngine::DragLine(SCGObject const& line, s_line const& target) {
    ForgetRefreshedMembers();
    if (!line || line->type() != kTypeLine) return false;
    s_line const current = line->as_line();
    s_line moved = target;
    // A line and its negative are the same set of points, so the sign nearer to the current normal
    // is kept and the line does not flip sides. With current normal (0, 1), the target -Y + 2 = 0
    // gives a product of -1 and becomes Y - 2 = 0.
    if (current.normal * target.normal < SCReal(0)) moved = -target;
    m_constraint_engine.SaveMemberList();
    m_constraint_engine.make_vertex_old(line.get());
    auto* numeric = As<gbasic_geomobj>(line.get());
    s_line unit = moved;
    unit.normalise();
    // The old value has to be stored before set_line overwrites it. The numeric side gets the
    // normalised line, while the symbolic side below gets the coefficients as they came.
    numeric->previous_value() = numeric->value();
    numeric->value().set_line(unit);
    if (auto* symbolic = dynamic_cast<SymGBasicLine*>(line.get())) symbolic->move_to(moved);
    m_constraint_engine.make_vertex_old(line.get());
    AdjustVariableDefinitionsOnDrag(line.get());
    return true;
}

bool GeometryEngine::DragLine(SCGObject const& line, s_line const& target, s_point const& point) {
    ForgetRefreshedMembers();
    if (!line || line->type() != kTypeLine) return false;
    // The type is checked above, ahead of the other overload's own check, because this cast needs
    // a line. The reference point is set before the drag begins.
    As<gline>(line.get())->set_seed_reference(point);
    return DragLine(line, target);
}

bool GeometryEngine::DragSelectedObjects(SCReal dx, SCReal dy) {
    ForgetRefreshedMembers();
    transform const shift = translate(s_vector(dx, dy));
    gob_list& members = m_constraint_engine.members();
    // Cleared before being derived again, so objects that followed an earlier selection do not
    // move with this one.
    members.set_selected_in_consequence(0);
    members.set_implied_selections();
    // The handles keep the objects alive, and the separate list lets the last loop reorder the
    // members without disturbing its own iteration.
    std::vector<SCGObject> moved_list;
    for_each_live(members, [&](gobject* g) {
        if (Moving(g)) moved_list.emplace_back(g);
    });

    bool moved_any = false;
    for_each_live(members, [&](gobject* g) {
        if (!Moving(g)) return;
        if (g->pinned()) {
            // A pinned object stays put but may depend on something that moved earlier in this
            // pass, so it is still refreshed.
            if (moved_any) AdjustVariableDefinitionsOnDrag(g);
            return;
        }
        int const type = g->type();
        bool moved = false;
        if (type == kTypeLine || IsCircle(type)) {
            g->apply_transform(shift);
            moved = true;
        } else if (type == kTypePoint) {
            if (!As<gpoint>(g)->has_numerical_coordinate_constraint()) {
                g->move(s_point(dx, dy));
                moved = true;
            }
        } else if (type == kTypeFunction) {
            // A graph counts as moved although no shift is applied to it here; it is only
            // refreshed.
            moved = true;
        } else {
            g->apply_transform(shift);
            // Edges are transformed too, but they do not count as movement by themselves.
            moved = !g->is_edge();
        }
        if (!moved && !moved_any) return;
        g->AgeAssociatedExpressions(FreshVariableEngine(*this));
        g->RefreshVariableEngine(FreshVariableEngine(*this));
        AdjustVariableDefinitionsOnDrag(g);
        moved_any = true;
    });

    if (moved_any) {
        // A second pass over all members, since a circle, segment or conic can change without
        // being selected when a point that defines it moves. It waits until every point has its
        // final place.
        for_each_live(members, [&](gobject* g) {
            int const type = g->type();
            if (type == kTypeCircle) {
                auto* circle = dynamic_cast<gcircle*>(g);
                if (!circle || !((circle->centre_point() && Moving(circle->centre_point())) ||
                                 (circle->through_point() && Moving(circle->through_point()))))
                    return;
                circle->refresh_center_and_radius();
                AdjustVariableDefinitionsOnDrag(g);
            } else if (type == kTypeSegment || type == kTypeVector) {
                auto* segment = As<gsegment>(g);
                // One moved end is enough: with ends (0, 0) and (4, 0), shifting the second by (0,
                // 4) turns the line Y = 0 into Y = X.
                if (!(Moving(segment->point1()) || Moving(segment->point2()))) return;
                segment->refresh_line_equation();
                g->AgeAssociatedExpressions(FreshVariableEngine(*this));
                g->RefreshVariableEngine(FreshVariableEngine(*this));
                AdjustVariableDefinitionsOnDrag(g);
            } else if (type == kTypeCentralConic) {
                auto* conic = As<gcentral_conic>(g);
                // Any of the three may be null, hence the test on d before Moving.
                gobject* defining[3] = {conic->first_focus(), conic->second_focus(), conic->point_on_curve()};
                bool any = false;
                for (gobject* d : defining) any = any || (d && Moving(d));
                if (!any) return;
                conic->refresh_coefficients();
                if (auto* exact = dynamic_cast<SymGCentralConic*>(conic)) exact->refresh_symbolic_coefficients();
                g->AgeAssociatedExpressions(FreshVariableEngine(*this));
                g->RefreshVariableEngine(FreshVariableEngine(*this));
                AdjustVariableDefinitionsOnDrag(g);
            }
        });
    }

    m_constraint_engine.SaveMemberList();
    // Covers everything the selection reached, pinned objects included, whether or not it moved.
    for (SCGObject const& g : moved_list) {
        AdjustVariableDefinitionsOnDrag(g.get());
        m_constraint_engine.make_vertex_old(g.get());
    }
    return moved_any;
}
