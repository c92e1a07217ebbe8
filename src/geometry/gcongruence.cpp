#include "geometry/gcongruence.h"

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"

namespace {

bool chosen(gobject* g) { return g && (g->selected() || g->state_bit(gobject::kBitSelectedInConsequence)); }

void mark(SCGObject const& g) {
    if (g) g->set_state_bit(gobject::kBitMarkedForDeletion, true);
}

void add_edge(constraint_engine* engine, SCGObject& slot, edge* e) {
    slot = SCGObject(e);
    if (engine) engine->add_no_display(e, true, true);
}

} // namespace

// ---- gcongruence ----------------------------------------------------------------------------

bool gcongruence::exists() const {
    gobject* a = l0();
    gobject* b = l1();
    return a && b && a->exists() && b->exists() && state_bit(kBitExists);
}

bool gcongruence::perhaps_mark_for_deletion() {
    if (marked_for_deletion()) return false;
    gobject* a = l0();
    gobject* b = l1();
    if (!((a && a->marked_for_deletion()) || (b && b->marked_for_deletion()))) return false;
    set_state_bit(kBitMarkedForDeletion, true);
    return true;
}

void gcongruence::perhaps_select() {
    if (chosen(l0()) && chosen(l1())) set_state_bit(kBitSelectedInConsequence, true);
}

gobject* gcongruence::defining_gpoint() {
    return m_defining && m_defining->type() == kTypePoint ? m_defining : nullptr;
}

int gcongruence::congruence_class() const {
    gobject* a = l0();
    return a && a->type() == kTypeSegment ? As<gsegment>(a)->congruence_number() : 0;
}

// ---- gcongruence3 ------------------------------------------------------------------------------

gcongruence3::gcongruence3(gsegment* first, gsegment* second, gpoint* shared)
    : m_first(first), m_second(second), m_shared(shared) {
    m_far1 = first->point1() == shared ? first->point2() : first->point1();
    m_far2 = second->point1() == shared ? second->point2() : second->point1();
}

void gcongruence3::clean_for_deletion() {
    m_incidence.reset();
    m_distance1.reset();
    m_distance2.reset();
}

void gcongruence3::on_mark_constraints_for_deletion() {
    set_state_bit(kBitMarkedForDeletion, true);
    mark(m_incidence);
    mark(m_distance1);
    mark(m_distance2);
}

void gcongruence3::on_added_to_constraint_engine(constraint_engine* engine) {
    add_edge(engine, m_incidence, new gincidence(m_shared, this));
    add_edge(engine, m_distance1, new gdistance(m_far1, this, SCReal(0)));
    add_edge(engine, m_distance2, new gdistance(m_far2, this, SCReal(0)));
}

gobject* gcongruence3::partner(gobject* object) { return object == m_shared ? m_far1 : m_shared; }

// ---- gcongruence4 ------------------------------------------------------------------------------

gcongruence4::gcongruence4(gsegment* first, gsegment* second) : m_first(first), m_second(second) {}

void gcongruence4::clean_for_deletion() {
    for (SCGObject& e : m_distances) e.reset();
}

void gcongruence4::on_mark_constraints_for_deletion() {
    set_state_bit(kBitMarkedForDeletion, true);
    for (SCGObject& e : m_distances) mark(e);
}

void gcongruence4::on_added_to_constraint_engine(constraint_engine* engine) {
    gsegment* a = As<gsegment>(m_first.get());
    gsegment* b = As<gsegment>(m_second.get());
    gpoint* ends[4] = {a->point1(), a->point2(), b->point1(), b->point2()};
    for (int i = 0; i < 4; ++i) add_edge(engine, m_distances[i], new gdistance(ends[i], this, SCReal(0)));
}

gobject* gcongruence4::partner(gobject* object) {
    for (gobject* s : {m_first.get(), m_second.get()}) {
        gsegment* segment = As<gsegment>(s);
        if (segment->point1() == object) return segment->point2();
        if (segment->point2() == object) return segment->point1();
    }
    return nullptr;
}

bool gcongruence4::constrains_segment(gpoint* p, gpoint* q) {
    for (gobject* s : {m_first.get(), m_second.get()}) {
        gsegment* segment = As<gsegment>(s);
        if ((segment->point1() == p && segment->point2() == q) || (segment->point1() == q && segment->point2() == p))
            return true;
    }
    return false;
}
