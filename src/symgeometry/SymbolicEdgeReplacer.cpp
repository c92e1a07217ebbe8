#include "symgeometry/SymbolicEdgeReplacer.h"

#include <cmath>

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/gcurve.h"
#include "geometry/gcurve_tangent.h"
#include "geometry/gmidpoint.h"
#include "geometry/vertex.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEquationEdges.h"
#include "symgeometry/SymIncidenceEdges.h"

namespace {

// The exact incidence of the matched circle or point and line; false when
// either is missing from the figure.
bool MakeIncidence(gobject* c, gobject* l, SCGObject& replacement) {
    replacement.reset();
    if (!c || !l) return false;
    replacement = SCGObject(new SymIncidence(c, l));
    return true;
}

} // namespace

// ---- curve tangents ----

namespace {

// A pattern stand-in for a traced curve of one kind; the real curve must be of that kind.
class traced_curve_pattern : public gcurve {
public:
    explicit traced_curve_pattern(int curve_type) : m_type(curve_type) {}
    int type() const override { return m_type; }
    s_point project_point_on_curve(s_point p) override { return p; }
    using gcurve::project_point_on_curve;

private:
    int m_type;
};

// The range the program gave the curve, else the curve's own, else where an unranged curve is
// drawn; false for a graph without a range, or its image, which has no ends and is sought over
// widening spans from -10 to 10 out, the first that holds the contact.
bool SearchRange(gcurve* f, gcurve_tangent* relation, SCReal& from, SCReal& to) {
    bool const ranged = relation && relation->search_range(from, to) && to > from;
    bool const own = !ranged && f->parameter_range(from, to) && to > from;
    bool const endless = !ranged && (f->endless() || (!own && f->type() == kTypeFunction));
    if (endless || (!ranged && !own)) {
        from = SCReal(-10);
        to = SCReal(10);
    }
    return !endless;
}

} // namespace

curve_tangent_direction_rule::curve_tangent_direction_rule(int curve_type, bool by_other_line) {
    auto* f = add_pattern(new traced_curve_pattern(curve_type));
    auto* p = add_pattern(new gpoint());
    auto* l = add_pattern(new gline());
    m_curve = SCGObject(f);
    m_point = SCGObject(p);
    // Joins the three by its dependency edges as it enters the pattern.
    m_relation = SCGObject(add_pattern(new gcurve_tangent(f, p, l)));
    add_pattern(new gon_curve(p, f));
    if (by_other_line) {
        auto* m = add_pattern(new gline());
        m_other_line = SCGObject(m);
        m_direction = SCGObject(add_pattern(new gangle(l, m, SCReal(0), false, false)));
        replacement_end2 = m_other_line;
    } else {
        m_direction = SCGObject(add_pattern(new gdirection(l, s_vector(SCReal(1), SCReal(0)), false)));
    }
    edge_to_replace = m_direction;
    replacement_end1 = m_point;
}

curve_tangent_direction_rule::~curve_tangent_direction_rule() {
    m_relation.reset();
    m_direction.reset();
    m_other_line.reset();
    m_point.reset();
    m_curve.reset();
}

bool curve_tangent_direction_rule::GraphOkToReplace() {
    gobject* p = real(m_point);
    gobject* f = real(m_curve);
    // A point already held another way (fixed, or by more than the curve and the relation) is
    // left to the other rules.
    if (m_other_line && !edge_replacement_rule::GraphOkToReplace()) return false;
    return p && f && !p->eliminated() && !f->eliminated() && !p->pinned() && p->type() == kTypePoint &&
           p->graph_degree() == 3 + (p->temporarily_fixed() ? 2 : 0);
}

bool curve_tangent_direction_rule::CreateReplacementEdge() {
    replacement_edge.reset();
    auto* f = dynamic_cast<gcurve*>(real(m_curve));
    auto* d = dynamic_cast<edge*>(real(m_direction));
    gobject* p = real(m_point);
    if (!f || !d || !p) return false;
    SCReal from, to;
    bool const endless = !SearchRange(f, dynamic_cast<gcurve_tangent*>(real(m_relation)), from, to);
    gangle* angle = dynamic_cast<gangle*>(d);
    gobject* other = m_other_line ? real(m_other_line) : nullptr;
    // An angle of a finite size to the other line gives the tangent its direction.
    if (m_other_line && (!angle || !other || !std::isfinite(angle->value().AsDouble()))) return false;
    auto* made = other ? new gcurve_slope_point(p, other, f, d, from, to) : new gcurve_slope_point(p, f, d, from, to);
    replacement_edge = SCGObject(made);
    s_vector wanted;
    if (!made->wanted_direction(wanted)) {
        replacement_edge.reset();
        return false;
    }
    if (construct_p_curve_slope::has_place_along(f, wanted, from, to)) return true;
    for (double w = 100; endless && w <= 1e6; w *= 10) {
        if (!construct_p_curve_slope::has_place_along(f, wanted, SCReal(-w), SCReal(w))) continue;
        auto* wider = other ? new gcurve_slope_point(p, other, f, d, SCReal(-w), SCReal(w))
                            : new gcurve_slope_point(p, f, d, SCReal(-w), SCReal(w));
        replacement_edge = SCGObject(wider);
        return true;
    }
    // A conic or an image is read here as it stands, which while its points are still to be
    // placed is only their sketch: the step is kept, and where the solved curve has no such
    // point the step leaves it unplaced and the run says so. A direction a graph never takes in
    // its range leaves the constraint refused, rather than a plan whose point cannot be placed.
    if (dynamic_cast<gellipse*>(f) || f->is_transformation_image()) return true;
    replacement_edge.reset();
    return false;
}

curve_tangent_through_point_rule::curve_tangent_through_point_rule(int curve_type, bool by_distance) {
    auto* f = add_pattern(new traced_curve_pattern(curve_type));
    auto* p = add_pattern(new gpoint());
    auto* l = add_pattern(new gline());
    auto* a = add_pattern(new gpoint());
    m_curve = SCGObject(f);
    m_point = SCGObject(p);
    m_through = SCGObject(a);
    m_relation = SCGObject(add_pattern(new gcurve_tangent(f, p, l)));
    add_pattern(new gon_curve(p, f));
    m_incidence = SCGObject(add_pattern(by_distance ? static_cast<edge*>(new gdistance(a, l, SCReal(0)))
                                                    : static_cast<edge*>(new gincidence(a, l))));
    edge_to_replace = m_incidence;
    replacement_end1 = m_point;
    replacement_end2 = m_through;
}

curve_tangent_through_point_rule::~curve_tangent_through_point_rule() {
    m_relation.reset();
    m_incidence.reset();
    m_through.reset();
    m_point.reset();
    m_curve.reset();
}

bool curve_tangent_through_point_rule::GraphOkToReplace() {
    gobject* p = real(m_point);
    gobject* f = real(m_curve);
    gobject* a = real(m_through);
    if (!edge_replacement_rule::GraphOkToReplace()) return false;
    auto* held = dynamic_cast<edge*>(real(m_incidence));
    if (!held || (held->type() == kTypeDistance && held->value() != SCReal(0))) return false;
    return p && f && a && p != a && !p->eliminated() && !f->eliminated() && !p->pinned() && p->type() == kTypePoint &&
           p->graph_degree() == 3 + (p->temporarily_fixed() ? 2 : 0);
}

bool curve_tangent_through_point_rule::CreateReplacementEdge() {
    replacement_edge.reset();
    auto* f = dynamic_cast<gcurve*>(real(m_curve));
    auto* incidence = dynamic_cast<edge*>(real(m_incidence));
    gobject* p = real(m_point);
    gobject* a = real(m_through);
    if (!f || !incidence || !p || !a) return false;
    SCReal from, to;
    bool const endless = !SearchRange(f, dynamic_cast<gcurve_tangent*>(real(m_relation)), from, to);
    auto* made = new gcurve_slope_point(p, a, f, incidence, from, to);
    replacement_edge = SCGObject(made);
    s_point place;
    if (!made->through_point(place)) {
        replacement_edge.reset();
        return false;
    }
    if (construct_p_curve_slope::has_place_through(f, place, from, to)) return true;
    for (double w = 100; endless && w <= 1e6; w *= 10) {
        if (!construct_p_curve_slope::has_place_through(f, place, SCReal(-w), SCReal(w))) continue;
        replacement_edge = SCGObject(new gcurve_slope_point(p, a, f, incidence, SCReal(-w), SCReal(w)));
        return true;
    }
    // A point inside a conic has no tangent through it: the step is kept as for a direction the
    // conic does not take, and leaves the contact unplaced where the solved point is still inside,
    // with the line through the point, so that the run says the tangency and not the point.
    if (dynamic_cast<gellipse*>(f)) return true;
    replacement_edge.reset();
    return false;
}

curve_tangent_held_line_rule::curve_tangent_held_line_rule(int curve_type) {
    auto* f = add_pattern(new traced_curve_pattern(curve_type));
    auto* p = add_pattern(new gpoint());
    auto* l = add_pattern(new gline());
    m_curve = SCGObject(f);
    m_point = SCGObject(p);
    m_line = SCGObject(l);
    auto* relation = new gcurve_tangent(f, p, l);
    m_relation = SCGObject(add_pattern(relation));
    add_pattern(new gon_curve(p, f));
    edge_to_replace = SCGObject(relation->tangent_dependency());
    replacement_end1 = m_point;
    replacement_end2 = m_line;
}

curve_tangent_held_line_rule::~curve_tangent_held_line_rule() {
    m_relation.reset();
    m_line.reset();
    m_point.reset();
    m_curve.reset();
}

bool curve_tangent_held_line_rule::GraphOkToReplace() {
    if (!edge_replacement_rule::GraphOkToReplace()) return false;
    gobject* p = real(m_point);
    gobject* f = real(m_curve);
    gobject* l = real(m_line);
    if (!p || !f || !l || p->eliminated() || f->eliminated() || l->eliminated() || p->pinned()) return false;
    if (p->type() != kTypePoint || p->graph_degree() != 3 + (p->temporarily_fixed() ? 2 : 0)) return false;
    // Both the line's freedoms held by its own edges besides the relation's, none by a fixing
    // of the planner's.
    return !l->temporarily_fixed() && l->graph_degree() >= 4;
}

bool curve_tangent_held_line_rule::CreateReplacementEdge() {
    replacement_edge.reset();
    auto* f = dynamic_cast<gcurve*>(real(m_curve));
    auto* dependency = dynamic_cast<edge*>(real(edge_to_replace));
    gobject* p = real(m_point);
    gobject* l = real(m_line);
    if (!f || !dependency || !p || !l) return false;
    SCReal from, to;
    bool const endless = !SearchRange(f, dynamic_cast<gcurve_tangent*>(real(m_relation)), from, to);
    // A graph without a range is sought over widening spans, the first that holds a contact of
    // the line's direction on the line as it stands.
    auto* held = dynamic_cast<gbasic_geomobj*>(l);
    for (double w = 10; endless && held && !dynamic_cast<gellipse*>(f) && w <= 1e6; w *= 10) {
        s_line const now = held->as_line();
        SCReal const length = sqrt(now.normal * now.normal);
        if (!(length > SCReal(0))) break;
        s_vector const d(-now.normal.y / length, now.normal.x / length);
        bool const touches = [&] {
            for (SCReal const& t : construct_p_curve_slope::parameters_along(f, d, SCReal(-w), SCReal(w))) {
                s_point const q = f->evaluate(t);
                SCReal const off = fabs(now.normal * s_vector(q.x, q.y) + now.c) / length;
                if (off <= SCReal(1e-9) * (fabs(q.x) + fabs(q.y) + SCReal(1))) return true;
            }
            return false;
        }();
        if (!touches) continue;
        from = SCReal(-w);
        to = SCReal(w);
        break;
    }
    // Kept whether the line touches the curve as the figure stands or not: where the solved line
    // misses or crosses it, the step leaves the point unplaced and the run says so.
    replacement_edge = SCGObject(new gcurve_slope_point(p, l, f, dependency, from, to));
    return true;
}

// ---- incidences ----

c_concentric_incidentl_rule::c_concentric_incidentl_rule() {
    gobject* c = add_pattern(new gbasic_circle());
    gobject* p = add_pattern(new gpoint());
    gobject* l = add_pattern(new gline());
    m_c = SCGObject(c);
    m_p = SCGObject(p);
    m_l = SCGObject(l);
    edge_to_replace = SCGObject(add_pattern(new gincidence(p, l)));
    add_pattern(new gconcentric(p, c));
    replacement_end1 = m_c;
    replacement_end2 = m_l;
}

c_concentric_incidentl_rule::~c_concentric_incidentl_rule() {
    m_l.reset();
    m_p.reset();
    m_c.reset();
}

bool c_concentric_incidentl_rule::GraphOkToReplace() {
    if (!edge_replacement_rule::GraphOkToReplace()) return false;
    gobject* p = real(m_p);
    return p && p->state_bit(gobject::kBitRadiusFixed);
}

bool c_concentric_incidentl_rule::CreateReplacementEdge() {
    return MakeIncidence(real(m_c), real(m_l), replacement_edge);
}

midpoint_online_replacement_rule::midpoint_online_replacement_rule() {
    gobject* a = add_pattern(new gpoint());
    gobject* b = add_pattern(new gpoint());
    gobject* c = add_pattern(new gpoint());
    gobject* m = add_pattern(new gmidpoint(nullptr, nullptr, nullptr));
    gobject* l = add_pattern(new gline());
    m_c = SCGObject(c);
    m_l = SCGObject(l);
    m_m = SCGObject(m);
    add_pattern(new gdependency(m, a));
    add_pattern(new gdependency(m, b));
    add_pattern(new gdependency(m, c));
    edge_to_replace = SCGObject(add_pattern(new gincidence(a, l)));
    add_pattern(new gincidence(b, l));
    replacement_end1 = m_c;
    replacement_end2 = m_l;
}

midpoint_online_replacement_rule::~midpoint_online_replacement_rule() {
    m_m.reset();
    m_l.reset();
    m_c.reset();
}

bool midpoint_online_replacement_rule::CreateReplacementEdge() {
    return MakeIncidence(real(m_c), real(m_l), replacement_edge);
}

bool midpoint_online_replacement_rule::MakesProgress() {
    auto* m = dynamic_cast<gmidpoint*>(real(m_m));
    return m && real(m_c) && real(m_c) == m->midpoint();
}

remove_axes_incidence_with_compatible_coordinates_rule::remove_axes_incidence_with_compatible_coordinates_rule() {
    gobject* l = add_pattern(new gline());
    gobject* p = add_pattern(new gpoint());
    add_pattern(new gcoordinates(p, s_vector(SCReal(0), SCReal(0))));
    edge_to_replace = SCGObject(add_pattern(new gincidence(p, l)));
    m_equation = SCGObject(add_pattern(new SymLineEquation(l, SymLine(), SymScalar(0), true)));
    replacement_end1 = SCGObject(p);
}

remove_axes_incidence_with_compatible_coordinates_rule::~remove_axes_incidence_with_compatible_coordinates_rule() {
    m_equation.reset();
}

bool remove_axes_incidence_with_compatible_coordinates_rule::GraphOkToReplace() {
    auto* e = dynamic_cast<gline_equation*>(real(m_equation));
    return e && e->IsAxis();
}

bool remove_axes_incidence_with_compatible_coordinates_rule::CreateReplacementEdge() {
    replacement_edge.reset();
    return true;
}

// ---- the replacer ----

// A conic's contact on a line through a point is sought along the conic as a curve's is, which
// finds it at the point itself, where the line meets the conic twice over and a held incidence
// has no change of sign to follow.
SymbolicEdgeReplacer::SymbolicEdgeReplacer()
    : rules{new sym_replace_dist_between_center_and_circumference_point(),
            new c_concentric_incidentl_rule(),
            new p_dp_dp_online_replacement_rule(),
            new line_angle_angle_replacement_rule(),
            new rectangle_side_length_replacement_rule(),
            new l_through_two_ngon_points_rule(),
            new angle_to_same_line_replacement_rule(),
            new congruent_distance_replacement_rule(),
            new l_angle_direction_rule(),
            new distpp_distpL_rule(),
            new curve_tangent_held_line_rule(kTypeFunction),
            new curve_tangent_held_line_rule(kTypePolarFunction),
            new curve_tangent_held_line_rule(kTypeParametricCurve),
            new curve_tangent_held_line_rule(kTypeDraggableParametricCurve),
            new curve_tangent_held_line_rule(kTypeEllipse),
            new curve_tangent_held_line_rule(kTypeCentralConic),
            new curve_tangent_direction_rule(kTypeFunction),
            new curve_tangent_direction_rule(kTypePolarFunction),
            new curve_tangent_direction_rule(kTypeParametricCurve),
            new curve_tangent_direction_rule(kTypeDraggableParametricCurve),
            new curve_tangent_direction_rule(kTypeEllipse),
            new curve_tangent_direction_rule(kTypeCentralConic),
            new curve_tangent_direction_rule(kTypeFunction, true),
            new curve_tangent_direction_rule(kTypePolarFunction, true),
            new curve_tangent_direction_rule(kTypeParametricCurve, true),
            new curve_tangent_direction_rule(kTypeDraggableParametricCurve, true),
            new curve_tangent_direction_rule(kTypeEllipse, true),
            new curve_tangent_direction_rule(kTypeCentralConic, true),
            new curve_tangent_through_point_rule(kTypeFunction),
            new curve_tangent_through_point_rule(kTypePolarFunction),
            new curve_tangent_through_point_rule(kTypeParametricCurve),
            new curve_tangent_through_point_rule(kTypeDraggableParametricCurve),
            new curve_tangent_through_point_rule(kTypeFunction, true),
            new curve_tangent_through_point_rule(kTypePolarFunction, true),
            new curve_tangent_through_point_rule(kTypeParametricCurve, true),
            new curve_tangent_through_point_rule(kTypeDraggableParametricCurve, true),
            new curve_tangent_through_point_rule(kTypeEllipse),
            new curve_tangent_through_point_rule(kTypeCentralConic),
            new curve_tangent_through_point_rule(kTypeEllipse, true),
            new curve_tangent_through_point_rule(kTypeCentralConic, true),
            new midpoint_distance_replacement_rule(),
            new midpoint_online_replacement_rule()} {
    for (edge_replacement_rule* r : rules) r->set_link_record(&m_links);
    // The midpoint rules, installed last, are the ones whose rewrite may be progress alone.
    m_progressing = {rules[kRuleCount - 2], rules[kRuleCount - 1]};
}

SymbolicEdgeReplacer::~SymbolicEdgeReplacer() {
    // No real object keeps a link into the patterns about to go.
    for (SCGObject& g : m_links.linked) g->set_link(nullptr);
    for (edge_replacement_rule*& r : rules) {
        delete r;
        r = nullptr;
    }
}

bool SymbolicEdgeReplacer::ReplaceEdge(constraint_engine* engine) {
    if (!engine) return false;
    // A rewrite that makes a vertex eliminable wherever the graph has one; only then one that
    // merely moves an edge nearer to a plan.
    gob_list_iterator it(engine->members());
    while (gobject* g = it.next()) {
        if (!g->is_edge() || g->eliminated()) continue;
        SCGObject hold(g);
        if (ReplaceEdge(engine, As<edge>(g))) return true;
    }
    for (edge_replacement_rule* r : m_progressing) r->set_accept_progress(true);
    bool replaced = false;
    gob_list_iterator again(engine->members());
    while (gobject* g = again.next()) {
        if (!g->is_edge() || g->eliminated()) continue;
        SCGObject hold(g);
        for (edge_replacement_rule* r : m_progressing)
            if ((replaced = r->ApplyRule(engine, As<edge>(g)))) break;
        if (replaced) break;
    }
    for (edge_replacement_rule* r : m_progressing) r->set_accept_progress(false);
    return replaced;
}

bool SymbolicEdgeReplacer::ReplaceEdge(constraint_engine* engine, edge* e) {
    for (edge_replacement_rule* r : rules)
        if (r->ApplyRule(engine, e)) return true;
    return false;
}
