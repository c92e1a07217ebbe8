#include "symgeometry/SymbolicEdgeReplacer.h"

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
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
    add_pattern(new gdependency(m, a));
    add_pattern(new gdependency(m, b));
    add_pattern(new gdependency(m, c));
    edge_to_replace = SCGObject(add_pattern(new gincidence(a, l)));
    add_pattern(new gincidence(b, l));
    replacement_end1 = m_c;
    replacement_end2 = m_l;
}

midpoint_online_replacement_rule::~midpoint_online_replacement_rule() {
    m_l.reset();
    m_c.reset();
}

bool midpoint_online_replacement_rule::CreateReplacementEdge() {
    return MakeIncidence(real(m_c), real(m_l), replacement_edge);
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
            new distpp_distpL_rule()} {
    for (edge_replacement_rule* r : rules) r->set_link_record(&m_links);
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
    gob_list_iterator it(engine->members());
    while (gobject* g = it.next()) {
        if (!g->is_edge() || g->eliminated()) continue;
        SCGObject hold(g);
        if (ReplaceEdge(engine, As<edge>(g))) return true;
    }
    return false;
}

bool SymbolicEdgeReplacer::ReplaceEdge(constraint_engine* engine, edge* e) {
    for (edge_replacement_rule* r : rules)
        if (r->ApplyRule(engine, e)) return true;
    return false;
}
