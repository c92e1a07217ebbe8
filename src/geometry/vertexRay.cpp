/*
 * Implements the vector, a segment with its own type, and the ray, a carrier line plus a handle on
 * its start point. The line's normal fixes which way the ray runs. Existence, deletion marks,
 * selection and copying all involve the start as well. Joining an engine creates the incidence
 * edge between start and ray, and cleaning for deletion releases it.
 */
#include "geometry/vertexRay.h"

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"

// ---- gvector ------------------------------------------------------------------------------------------

gvector::gvector(gpoint* p1, gpoint* p2) : gsegment(p1, p2) { set_state_bit(kBitDisplayMark, true); }

SCGObject gvector::create_same_type(gpoint* p1, gpoint* p2) { return SCGObject(new gvector(p1, p2)); }

// ---- gray ---------------------------------------------------------------------------------------------

gray::gray(gpoint* start, s_vector const& direction) : m_start(start) {
    // The constant term makes the line pass through the start. With normal (0, 1) and start (2, 3)
    // it is -3, and 0*2 + 1*3 - 3 = 0.
    s_vector n = direction.perpendicular();
    s_point s = start ? start->as_point() : s_point(SCReal(0), SCReal(0));
    previous_value() = value();
    value().set_line(s_line(n.x, n.y, -(n * s)));
    set_exists_bits(true);
}

gpoint* gray::start() const { return As<gpoint>(m_start.get()); }

bool gray::exists() const { return m_start && m_start->exists() && state_bit(kBitExists); }

// A ray cannot outlive its start. True reports a new mark, so a repeated call returns false.
bool gray::perhaps_mark_for_deletion() {
    if (marked_for_deletion() || !m_start || !m_start->marked_for_deletion()) return false;
    set_state_bit(kBitMarkedForDeletion, true);
    return true;
}

// A ray being deleted proposes its start for deletion too. A surviving ray withdraws the proposal
// in unmark_used_tentative_deletions, which therefore has to run after this marking.
bool gray::mark_tentative_deletions() {
    if (!marked_for_deletion() || !m_start || m_start->tentatively_marked()) return false;
    m_start->set_state_bit(kBitTentativelyMarked, true);
    return true;
}

void gray::unmark_used_tentative_deletions() {
    if (!marked_for_deletion() && m_start) m_start->set_state_bit(kBitTentativelyMarked, false);
}

void gray::clean_for_deletion() { m_start_incidence.reset(); }

gobject* gray::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    if (!list || !start()) return nullptr;
    // The start is copied first because the new ray is built on the copy. If another object has
    // already copied that point, the same copy is reused.
    gobject* start_copy = start()->copy_to_list(list);
    if (!start_copy) return nullptr;
    SCGObject copy(new gray(As<gpoint>(start_copy), vector_along_line()));
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

void gray::on_added_to_constraint_engine(constraint_engine* engine) {
    // The member keeps a handle on the edge until clean_for_deletion resets it.
    m_start_incidence = SCGObject(new gincidence(start(), this));
    if (engine) engine->add_no_display(m_start_incidence.get(), true, true);
}

// Covers the start only, as the ray itself has no finite box.
s_region gray::bounding_box() const { return s_region(seed_point(), seed_point()); }

bool gray::has_bounding_box(s_region& box) {
    box = bounding_box();
    return true;
}

void gray::extend_extreme_point(s_point& e, s_point corner) const {
    s_line l = as_line();
    s_point q = projectpointonline(corner, l);
    if (((q - e) ^ l.normal) > SCReal(0)) e = q;
}

// Cuts the ray to a segment reaching the farthest foot of the four corners. From (0, 0) along +x,
// a region with x from 2 to 5 and y from -1 to 1 gives the end (5, 0). If the region lies behind
// the start, the end stays at the start.
bool gray::intersects_region(s_region const& region) {
    if (!exists() || !state_bit(kBitVisible)) return false;
    s_point s = seed_point();
    s_point e = s;
    extend_extreme_point(e, s_point(region.xmin, region.ymax));
    extend_extreme_point(e, s_point(region.xmin, region.ymin));
    extend_extreme_point(e, s_point(region.xmax, region.ymax));
    extend_extreme_point(e, s_point(region.xmax, region.ymin));
    return region.intersects(s, e);
}

void gray::set_implied_selections() {
    if (selected() && m_start) m_start->set_state_bit(kBitSelectedInConsequence, true);
}

bool gray::requires_incidence_with(gpoint* p) { return p && p == start(); }

s_point gray::seed_point() const { return m_start ? m_start->as_point() : gline::seed_point(); }
