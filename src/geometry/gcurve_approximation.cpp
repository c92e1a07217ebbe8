/*
 * Keeps a chain of evenly stepped points on a curve in agreement with the points that define it.
 * match_construction looks at the graph edges and picks a fitting step by how many chain points
 * are already fixed: none, one or two. That step projects points onto the curve to get their
 * parameters and solves for the shared start and step, which the approximation stores. A separate
 * step then reads start and step to place a dependent point. In these steps prepare_construction
 * has to run before inputs_exist, because it looks up the vertices that inputs_exist tests.
 */
#include "geometry/gcurve_approximation.h"

#include "base/Downcast.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeCurve.h"
#include "geometry/gcurve.h"

namespace {

// One full period of a circle's parameter, used to divide a closed chain evenly and to carry a
// parameter across the seam.
constexpr double kTwoPi = 6.283185307179586;

// The type test comes before the cast because the adjacency list also holds other edges, such as
// the dependency on the curve. Callers skip a null result.
gcurve_approximation_point* as_approximation_point(gobject* g) {
    return g && g->type() == kTypeCurveApproximationPoint ? As<gcurve_approximation_point>(g) : nullptr;
}

} // namespace

// ---- gcurve_approximation -----------------------------------------------------------------------------

gcurve_approximation::gcurve_approximation(gobject* curve, int point_count, SCReal start, SCReal step, bool closed,
                                           bool is_arc)
    : m_curve(curve), m_point_count(point_count), m_start(start), m_step(step), m_closed(closed), m_is_arc(is_arc) {}

gcurve_approximation::gcurve_approximation(gobject* curve, int point_count, bool closed, bool is_arc)
    : gcurve_approximation(curve, point_count, SCReal(0), SCReal(0), closed, is_arc) {}

// An open chain counts its end point as index point_count, while a closed chain ends one earlier
// because the next point is the first again. With a count of 10, index -1 becomes 10 when open and
// 9 when closed. Indices of zero or more pass through without an upper check.
int gcurve_approximation::rectify_index(int i) const {
    if (i >= 0) return i;
    return m_closed ? i + m_point_count : i + m_point_count + 1;
}

gcurve_approximation_point* gcurve_approximation::find_approximation_point(int k) {
    if (!adjacent_list()) return nullptr;
    gob_list_iterator it(*adjacent_list());
    while (gobject* g = it.next()) {
        gcurve_approximation_point* e = as_approximation_point(g);
        if (e && e->point_index() != k) return e;
    }
    return nullptr;
}

// One pass keeps the lowest and highest index seen; for indices 3, 0 and 7 it reports the points
// at 0 and 7. A lone point fills both ends but still returns false, and with no points the two
// pointers are left untouched, so test the result before using them.
bool gcurve_approximation::get_end_points(gpoint*& first, gpoint*& last, int& first_index, int& last_index) {
    int found = 0;
    first_index = last_index = 0;
    if (!adjacent_list()) return false;
    gob_list_iterator it(*adjacent_list());
    while (gobject* g = it.next()) {
        gcurve_approximation_point* e = as_approximation_point(g);
        if (!e) continue;
        auto* p = As<gpoint>(e->first());
        int const i = e->point_index();
        if (found == 0 || i < first_index) {
            first = p;
            first_index = i;
        }
        if (found == 0 || i > last_index) {
            last = p;
            last_index = i;
        }
        ++found;
    }
    return found >= 2;
}

// The type test on the curve must precede the cast to gellipse. A parabola is excluded, so its
// parameters are never shifted by a full turn.
bool gcurve_approximation::has_periodic_parametrization() const {
    if (!m_curve) return false;
    if (m_curve->type() == kTypeCircle) return true;
    if (m_curve->type() != kTypeCentralConic) return false;
    conic_type const k = As<gellipse>(m_curve.get())->ellipse().type;
    return k == ellipse_type || k == hyperbola_type;
}

// Only the parameter of the projection is kept, so a point lying off the curve still yields one.
// Without a curve the result is 0.
SCReal gcurve_approximation::parameter_of(gobject* point) const {
    SCReal t(0);
    if (m_curve) m_curve->project_point_on_curve(point, t);
    return t;
}

s_point gcurve_approximation::point_at(SCReal t) const {
    return m_curve ? m_curve->evaluate(t) : s_point(SCReal(0), SCReal(0));
}

// Solves t = start + i * step for two samples. With t1 = 1 at index 2 and t2 = 4 at index 8, step
// is 3 / 6 = 0.5 and start is 1 - 2 * 0.5 = 0. Nothing is stored on failure.
bool gcurve_approximation::fit_parameters(SCReal t1, int i1, SCReal t2, int i2) {
    // Equal indices leave the step undetermined: the fit fails softly.
    if (i1 == i2) return false;
    SCReal step = (t2 - t1) * SCReal(double(i2) - double(i1)).inverse();
    m_step = step;
    m_start = t1 - SCReal(double(i1)) * step;
    return true;
}

bool gcurve_approximation::fit(gobject* p1, int i1, gobject* p2, int i2) {
    return fit_parameters(parameter_of(p1), rectify_index(i1), parameter_of(p2), rectify_index(i2));
}

// Returns true just when this call sets the mark, so an approximation already marked reports no
// change. Losing the curve or an in-range chain point takes the whole approximation along.
bool gcurve_approximation::perhaps_mark_for_deletion() {
    if (marked_for_deletion()) return false;
    bool mark = m_curve && m_curve->marked_for_deletion();
    if (!mark && adjacent_list()) {
        gob_list_iterator it(*adjacent_list());
        while (gobject* g = it.next()) {
            gcurve_approximation_point* e = as_approximation_point(g);
            if (e && IndexInRange(e->point_index()) && e->first() && e->first()->marked_for_deletion()) {
                mark = true;
                break;
            }
        }
    }
    if (mark) set_state_bit(kBitMarkedForDeletion, true);
    return mark;
}

// An approximation that survives still needs its curve, so the curve's tentative mark is lifted.
void gcurve_approximation::unmark_used_tentative_deletions() {
    if (!marked_for_deletion() && m_curve) m_curve->set_state_bit(kBitTentativelyMarked, false);
}

// The index pointer remembers the copy, so a repeated call returns the same object instead of
// adding a second one to the list.
gobject* gcurve_approximation::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    if (!list) return nullptr;
    SCGObject copy(new gcurve_approximation(m_curve.get(), m_point_count, m_start, m_step, m_closed, false));
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

// With make false this is a pure test and step is left alone. The first edge must be the
// dependency on the curve; the degree then tells how many chain points are fixed.
bool gcurve_approximation::match_construction(construction*& step, bool make) {
    edge* e[3];
    first_edges(this, e);
    if (code_of(e[0]) != kCeDependency) return false;
    switch (graph_degree()) {
    case 1:
        if (make) step = new construct_curve_approximation(this);
        return true;
    case 2:
        if (code_of(e[1]) != kCeCurveApproximationPoint) return false;
        if (make) step = new construct_curve_approximation_p(this, e[1]);
        return true;
    case 3:
        // Two fixed points already settle both start and step. A closed chain is refused here
        // because its step comes from the full turn and the count, leaving just one point to fit.
        if (code_of(e[1]) != kCeCurveApproximationPoint || code_of(e[2]) != kCeCurveApproximationPoint || m_closed)
            return false;
        if (make) step = new construct_curve_approximation_p_p(this, e[1], e[2]);
        return true;
    default: return false;
    }
}

// ---- fitting steps ------------------------------------------------------------------------------------

gcurve_approximation* curve_approximation_fit::approximation() const {
    return As<gcurve_approximation>(m_output.get());
}

// Start and step are the two free numbers: the weight is 2 with no fixed point, 1 with one and 0
// with two.
void curve_approximation_fit::set_output_dof() { m_output->set_dof_weight(output_weight()); }

// Unlike fail_softly, this also clears the exists bits on the approximation itself.
void curve_approximation_fit::make_outputs_non_existant() {
    m_output->set_exists_bits(false);
    record_output_exists(false);
}

void curve_approximation_fit::make_outputs_exist() {
    m_output->set_exists_bits(true);
    record_output_exists(true);
}

void construct_curve_approximation::do_construction() {
    gcurve_approximation* a = approximation();
    gcurve_approximation_point* e1 = a->find_approximation_point(a->point_count());
    // Searching again with the first edge's index as the one to skip guarantees a second edge with
    // a different index.
    gcurve_approximation_point* e2 = e1 ? a->find_approximation_point(e1->point_index()) : nullptr;
    if (!e2 || !a->fit(e1->first(), e1->point_index(), e2->first(), e2->point_index())) {
        fail_softly();
        return;
    }
    make_outputs_exist();
}

construct_curve_approximation_p::construct_curve_approximation_p(gcurve_approximation* output, edge* e)
    : curve_approximation_fit(output), m_edge(e) {}

bool construct_curve_approximation_p::inputs_exist() {
    return m_point && m_point->value_exists() && m_edge->value_exists();
}

void construct_curve_approximation_p::prepare_construction() {
    auto* e = As<gcurve_approximation_point>(m_edge.get());
    m_point = SCGObject(e->other_vertex(m_output.get()));
    m_index = e->point_index();
}

void construct_curve_approximation_p::do_construction() {
    gcurve_approximation* a = approximation();
    if (a->closed()) {
        SCReal t = a->parameter_of(m_point.get());
        // For 8 points the step is about 0.785; a point of index 2 at parameter 2 then puts start
        // at about 0.429.
        SCReal step = SCReal(kTwoPi) * SCReal(double(a->point_count())).inverse();
        a->set_start_and_step(t - SCReal(double(a->rectify_index(m_index))) * step, step);
        make_outputs_exist();
        return;
    }
    // An open chain has no fixed step, so a second point is borrowed from the adjacent edges and
    // its present position supplies the missing parameter.
    gcurve_approximation_point* e2 = a->find_approximation_point(m_index);
    if (!e2 || !a->fit(m_point.get(), m_index, e2->first(), e2->point_index())) {
        fail_softly();
        return;
    }
    make_outputs_exist();
}

construct_curve_approximation_p_p::construct_curve_approximation_p_p(gcurve_approximation* output, edge* e1, edge* e2)
    : curve_approximation_fit(output), m_first_edge(e1), m_second_edge(e2) {}

bool construct_curve_approximation_p_p::inputs_exist() {
    return m_first_point && m_first_point->value_exists() && m_second_point && m_second_point->value_exists() &&
           m_first_edge->value_exists() && m_second_edge->value_exists();
}

void construct_curve_approximation_p_p::prepare_construction() {
    auto* e1 = As<gcurve_approximation_point>(m_first_edge.get());
    auto* e2 = As<gcurve_approximation_point>(m_second_edge.get());
    m_first_point = SCGObject(e1->other_vertex(m_output.get()));
    m_second_point = SCGObject(e2->other_vertex(m_output.get()));
    m_first_index = e1->point_index();
    m_second_index = e2->point_index();
}

void construct_curve_approximation_p_p::do_construction() {
    gcurve_approximation* a = approximation();
    int const i1 = a->rectify_index(m_first_index);
    int const i2 = a->rectify_index(m_second_index);
    SCReal t1 = a->parameter_of(m_first_point.get());
    SCReal t2 = a->parameter_of(m_second_point.get());
    // On a closed curve the parameter grows with the index across the seam.
    SCReal const seam(1e-8);
    // At most one of these two shifts applies, as the index tests exclude each other. With index 0
    // at 6.0 and index 4 at 0.5, t2 becomes about 6.783 and the step about 0.196; unshifted, the
    // step would be -1.375 and the chain would run backwards. The seam margin also catches equal
    // parameters, giving a full turn instead of a zero step.
    if (i2 < i1 && t1 < t2 + seam && a->has_periodic_parametrization()) t1 = t1 + SCReal(kTwoPi);
    if (i1 < i2 && t2 < t1 + seam && a->has_periodic_parametrization()) t2 = t2 + SCReal(kTwoPi);
    if (!a->fit_parameters(t1, i1, t2, i2)) {
        fail_softly();
        return;
    }
    make_outputs_exist();
}

// ---- construct_c_curve_approximation_point -------------------------------------------------------------

construct_c_curve_approximation_point::construct_c_curve_approximation_point(gbasic_geomobj* point, edge* e)
    : m_edge(e), m_point(point) {}

bool construct_c_curve_approximation_point::inputs_exist() {
    return m_approximation && m_approximation->value_exists();
}

void construct_c_curve_approximation_point::make_outputs_non_existant() {
    m_point->set_exists_bits(false);
    record_output_exists(false);
}

void construct_c_curve_approximation_point::prepare_construction() {
    auto* e = As<edge>(m_edge.get());
    m_approximation = SCGObject(e->other_vertex(m_point.get()));
    if (m_approximation) m_approximation->prepare_contents(e);
}

// Reads the fitted values, so the approximation has to be up to date first. With start 0.5, step
// 0.25 and an open count of 4, index -1 becomes 4 and the point lands at parameter 1.5.
void construct_c_curve_approximation_point::do_construction() {
    auto* a = As<gcurve_approximation>(m_approximation.get());
    int const i = a->rectify_index(As<gcurve_approximation_point>(m_edge.get())->point_index());
    SCReal t = a->start_parameter() + SCReal(double(i)) * a->step();
    As<gbasic_geomobj>(m_point.get())->set_point(a->point_at(t));
    record_output_exists(true);
}

// The index and the approximation fix the point completely, so no freedom remains.
void construct_c_curve_approximation_point::set_output_dof() { m_point->set_dof_weight(0); }
