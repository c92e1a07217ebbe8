#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"

namespace {

s_point position_of(SCGObject const& p) { return p ? p->as_point() : s_point(SCReal(0), SCReal(0)); }

void set_tentative(SCGObject const& g, bool on) {
    if (g) g->set_state_bit(gobject::kBitTentativelyMarked, on);
}

} // namespace

// ---- gline --------------------------------------------------------------------------------------

gline::gline() { value().set_line(s_line(SCReal(0), SCReal(1), SCReal(0))); }

gline::gline(s_line const& line) {
    s_line unit = line;
    unit.normalise();
    value().set_line(unit);
}

s_point gline::evaluate(SCReal t) {
    s_line l = as_line();
    s_vector foot = -l.c * l.normal;
    return foot + t * s_vector(l.normal.y, -l.normal.x);
}

s_point gline::seed_point() const { return projectpointonline(m_reference, as_line()); }

s_vector gline::vector_along_line() const {
    s_line l = as_line();
    s_vector v(l.normal.y, -l.normal.x);
    v.normalise();
    return v;
}

gpoint* gline::shares_point(gline* other) {
    gob_list* adjacent = adjacent_list();
    if (!adjacent || !other) return nullptr;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next()) {
        if (g->type() != kTypeIncidence) continue;
        gobject* end = As<edge>(g)->first();
        if (end && end->type() == kTypePoint && As<gpoint>(end)->on_line(other)) return As<gpoint>(end);
    }
    return nullptr;
}

// ---- gsegment -------------------------------------------------------------------------------------

gsegment::gsegment(gpoint* p1, gpoint* p2) : m_point1(p1), m_point2(p2) { refresh_line_equation(); }

gpoint* gsegment::point1() const { return As<gpoint>(m_point1.get()); }
gpoint* gsegment::point2() const { return As<gpoint>(m_point2.get()); }

void gsegment::refresh_line_equation() {
    s_line line = line_tp_tp(position_of(m_point1), position_of(m_point2), s_line());
    previous_value() = value();
    value().set_line(line);
    set_exists_bits(true);
}

bool gsegment::exists() const { return state_bit(kBitExists) && m_point2 && m_point2->exists(); }

bool gsegment::perhaps_mark_for_deletion() {
    if (marked_for_deletion()) return false;
    bool end_marked = (m_point1 && m_point1->marked_for_deletion()) || (m_point2 && m_point2->marked_for_deletion());
    if (!end_marked) return false;
    set_state_bit(kBitMarkedForDeletion, true);
    return true;
}

bool gsegment::mark_tentative_deletions() {
    if (!marked_for_deletion()) return false;
    bool both = m_point1 && m_point1->tentatively_marked() && m_point2 && m_point2->tentatively_marked();
    if (both) return false;
    set_tentative(m_point1, true);
    set_tentative(m_point2, true);
    return true;
}

void gsegment::unmark_used_tentative_deletions() {
    if (marked_for_deletion()) return;
    set_tentative(m_point1, false);
    set_tentative(m_point2, false);
}

void gsegment::clean_for_deletion() {
    m_incidence1.reset();
    m_incidence2.reset();
}

void gsegment::unmark_used_constraints() {
    set_tentative(m_incidence1, false);
    set_tentative(m_incidence2, false);
}

void gsegment::on_added_to_constraint_engine(constraint_engine* engine) {
    m_incidence1 = SCGObject(new gincidence(point1(), this));
    m_incidence2 = SCGObject(new gincidence(point2(), this));
    if (!engine) return;
    engine->add_no_display(m_incidence1.get(), true, true);
    engine->add_no_display(m_incidence2.get(), true, true);
}

bool gsegment::can_add_animation(gpoint* p) { return p != point1() && p != point2(); }

s_vector gsegment::as_vector() const { return position_of(m_point2) - position_of(m_point1); }

bool gsegment::has_bounding_box(s_region& box) {
    box = s_region(position_of(m_point1), position_of(m_point2));
    return true;
}

void gsegment::set_implied_selections() {
    if (!selected()) return;
    if (m_point1) m_point1->set_state_bit(kBitSelectedInConsequence, true);
    if (m_point2) m_point2->set_state_bit(kBitSelectedInConsequence, true);
}

bool gsegment::requires_incidence_with(gpoint* p) { return p && (p == point1() || p == point2()); }

void gsegment::clear_index_pointers() {
    gobject::clear_index_pointers();
    if (m_point1) m_point1->clear_index_pointers();
    if (m_point2) m_point2->clear_index_pointers();
}

s_point gsegment::evaluate(SCReal t) { return (SCReal(1) - t) * position_of(m_point1) + t * position_of(m_point2); }

s_point gsegment::seed_point() const { return (position_of(m_point1) + position_of(m_point2)) * SCReal(0.5); }

s_line gsegment::recomputed_line() const { return line_tp_tp(position_of(m_point1), position_of(m_point2), as_line()); }

s_vector gsegment::vector_along_line() const { return position_of(m_point2) - position_of(m_point1); }

gpoint* gsegment::shared_point(gsegment* other) {
    if (!other) return nullptr;
    if (point1() == other->point1()) return point1();
    if (point1() == other->point2()) return point1();
    if (point2() == other->point2()) return point2();
    if (other->point1() == point2()) return point2();
    return nullptr;
}

void gsegment::reverse_direction() {
    std::swap(m_point1, m_point2);
    std::swap(m_incidence1, m_incidence2);
}
