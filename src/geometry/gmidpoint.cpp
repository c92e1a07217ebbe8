/*
 * Keeps one point tied to two others, at their middle or at a set proportion between them, and
 * builds the step that recomputes whichever of the three is dependent. Joining a constraint engine
 * gives the relation one dependency edge per point. match_construction accepts the relation at
 * graph degree 4, and create_construction then picks the output from the eliminated edge and takes
 * the other two points as inputs. The step reads its inputs when it runs, writes the output point
 * and records whether it exists.
 */
#include "geometry/gmidpoint.h"

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"

namespace {

SCGObject join(constraint_engine* engine, gobject* relation, gobject* object) {
    // The edge is made even when engine is null; it is then returned without being added to a
    // graph.
    SCGObject e(new gdependency(relation, object));
    if (engine) engine->add_no_display(e.get(), true, true);
    return e;
}

// A null edge counts as not eliminated.
bool dependency_eliminated(edge const* e) { return e && e->eliminated(); }

} // namespace

// ---- gmidpoint --------------------------------------------------------------------------------------

gmidpoint::gmidpoint(gpoint* a, gpoint* b, gpoint* m) : m_first(a), m_second(b), m_midpoint(m) {}

gpoint* gmidpoint::first_point() const { return As<gpoint>(m_first.get()); }
gpoint* gmidpoint::second_point() const { return As<gpoint>(m_second.get()); }
gpoint* gmidpoint::midpoint() const { return As<gpoint>(m_midpoint.get()); }
edge* gmidpoint::first_dependency() const { return As<edge>(m_first_dependency.get()); }
edge* gmidpoint::second_dependency() const { return As<edge>(m_second_dependency.get()); }
edge* gmidpoint::midpoint_dependency() const { return As<edge>(m_midpoint_dependency.get()); }

gobject* gmidpoint::shares_line(gpoint* p, gpoint* q) const {
    if ((p != midpoint() && q != midpoint()) || !first_point() || !second_point()) return nullptr;
    return first_point()->shares_line(second_point());
}

bool gmidpoint::perhaps_mark_for_deletion() {
    // True is returned for a new mark only, so a repeated call reports no change.
    if (marked_for_deletion()) return false;
    if (!is_marked(m_first) && !is_marked(m_second) && !is_marked(m_midpoint)) return false;
    set_state_bit(kBitMarkedForDeletion, true);
    return true;
}

void gmidpoint::perhaps_select() {
    if (chosen(m_first.get()) && chosen(m_second.get()) && chosen(m_midpoint.get()))
        set_state_bit(kBitSelectedInConsequence, true);
}

void gmidpoint::clean_for_deletion() {
    // Only the edges are let go here; the three points stay referenced.
    m_first_dependency.reset();
    m_second_dependency.reset();
    m_midpoint_dependency.reset();
}

SCGObject gmidpoint::create_copy(gpoint* a, gpoint* b, gpoint* m) { return SCGObject(new gmidpoint(a, b, m)); }

gobject* gmidpoint::copy_to_list(gob_list* list) {
    // The index pointer remembers the copy, so a relation reached twice yields one object.
    if (index_pointer()) return index_pointer();
    if (!list || !m_first || !m_second || !m_midpoint) return nullptr;
    gobject* a = m_first->copy_to_list(list);
    gobject* b = m_second->copy_to_list(list);
    gobject* m = m_midpoint->copy_to_list(list);
    if (!a || !b || !m) return nullptr;
    // create_copy is virtual so that a proportional point is not copied as a plain midpoint.
    SCGObject copy = create_copy(As<gpoint>(a), As<gpoint>(b), As<gpoint>(m));
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

void gmidpoint::on_added_to_constraint_engine(constraint_engine* engine) {
    m_first_dependency = join(engine, this, m_first.get());
    m_second_dependency = join(engine, this, m_second.get());
    m_midpoint_dependency = join(engine, this, m_midpoint.get());
}

bool gmidpoint::match_construction(construction*& step, bool make) {
    // With make false this is a pure test: the answer is the same and step is left untouched.
    if (graph_degree() != 4) return false;
    if (make) step = create_construction();
    return true;
}

construction* gmidpoint::create_construction() {
    if (dependency_eliminated(midpoint_dependency()))
        return new construct_mid_point(first_point(), second_point(), midpoint(), 1);
    // Input order matters in mode 0: the midpoint comes first and the known end second, because
    // the step computes 2 * first - second. The last return takes the first point as output
    // without testing its edge.
    if (dependency_eliminated(second_dependency()))
        return new construct_mid_point(midpoint(), first_point(), second_point(), 0);
    return new construct_mid_point(midpoint(), second_point(), first_point(), 0);
}

// ---- gproportionalpoint ------------------------------------------------------------------------------

SCGObject gproportionalpoint::create_copy(gpoint* a, gpoint* b, gpoint* m) {
    auto* copy = new gproportionalpoint(a, b, m);
    // The constructor takes no proportion and the field starts at 0, which would put the copied
    // relation's P on A.
    copy->set_proportion(m_proportion);
    return SCGObject(copy);
}

bool gproportionalpoint::match_construction(construction*& step, bool make) {
    if (graph_degree() != 4) return false;
    // create_construction is not virtual, so without this override the inherited match would build
    // a midpoint step that ignores the proportion.
    if (make) step = create_construction();
    return true;
}

construction* gproportionalpoint::create_construction() {
    if (dependency_eliminated(midpoint_dependency()))
        return new construct_proportional_point(first_point(), second_point(), midpoint(), this, 2);
    if (dependency_eliminated(second_dependency()))
        return new construct_proportional_point(midpoint(), first_point(), second_point(), this, 1);
    return new construct_proportional_point(midpoint(), second_point(), first_point(), this, 0);
}

bool gproportionalpoint::accept_incidence(gincidence* e) {
    if (!e) return false;
    gobject* v = e->first();
    gobject* w = e->second();
    gobject* a = first_point();
    gobject* b = second_point();
    gobject* p = midpoint();
    gobject* others[2];
    if (v == a) {
        others[0] = b;
        others[1] = p;
    } else if (v == b) {
        others[0] = a;
        others[1] = p;
    } else if (v == p) {
        others[0] = a;
        others[1] = b;
    } else {
        return false;
    }
    // Two distinct points on a line already fix it, and the third point of the relation lies on
    // that same line.
    return others[0]->is_incident_to(w) && others[1]->is_incident_to(w);
}

// ---- steps -------------------------------------------------------------------------------------------

construct_mid_point::construct_mid_point(gpoint* first, gpoint* second, gbasic_geomobj* output, int mode)
    : m_first(first), m_second(second), m_output(output), m_mode(mode) {}

bool construct_mid_point::inputs_exist() { return m_first->value_exists() && m_second->value_exists(); }

void construct_mid_point::make_outputs_non_existant() {
    record_output_exists(false);
    m_output->set_exists_bits(false);
}

void construct_mid_point::store_point(s_point p) {
    As<gbasic_geomobj>(m_output.get())->set_point(p);
    record_output_exists(true);
}

void construct_mid_point::do_construction() {
    s_point p1 = m_first->as_point();
    s_point p2 = m_second->as_point();
    // With ends (0,0) and (4,2), mode 1 gives (2,1). Mode 0 with midpoint (2,1) and end (0,0)
    // gives back (4,2).
    store_point(m_mode != 0 ? s_point((p1 + p2) * SCReal(0.5)) : s_point(SCReal(2) * p1 - p2));
}

void construct_mid_point::set_output_dof() { m_output->set_dof_weight(0); }

construct_proportional_point::construct_proportional_point(gpoint* first, gpoint* second, gbasic_geomobj* output,
                                                           gproportionalpoint* vertex, int role)
    : construct_mid_point(first, second, output, role == 2 ? 1 : 0), m_vertex(vertex), m_role(role) {}

void construct_proportional_point::do_construction() {
    // Read through the vertex on each run, so a proportion changed after the step was built takes
    // effect.
    SCReal t = As<gproportionalpoint>(m_vertex.get())->proportion();
    SCReal one(1);
    // NaN has to be caught here: it compares false in the tolerance tests below and would reach
    // the output.
    if (!is_finite_value(t)) {
        make_outputs_non_existant();
        return;
    }
    s_point p1 = m_first->as_point();
    s_point p2 = m_second->as_point();
    switch (m_role) {
    // On one axis with t = 0.25, A = 0 and B = 8, role 2 gives P = 2. Role 1 solves the same
    // equation for B: 4 * 2 - 3 * 0 = 8.
    case 2: store_point(t * p2 + (one - t) * p1); return;
    case 1:
        // Near t = 0, P falls on A wherever B is, so B cannot be recovered and the division would
        // blow up. Role 0 meets the same limit near t = 1, where P falls on B.
        if (fabs(t) < SCReal(1e-8)) break;
        store_point((one / t) * p1 - ((one - t) / t) * p2);
        return;
    default:
        if (fabs(one - t) < SCReal(1e-8)) break;
        store_point((one / (one - t)) * p1 - (t / (one - t)) * p2);
        return;
    }
    make_outputs_non_existant();
}
