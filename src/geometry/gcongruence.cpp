/*
 * Ties two segments to one length through an extra vertex, whose value is worked out anew for the
 * edge that asks: the position of a segment end, or the perpendicular bisector of two far ends.
 * Adding such a vertex to the engine creates its edges to the end points. Once one of these edges
 * has been eliminated, match_construction offers a step that places that edge's end point from the
 * remaining ones. prepare_contents sets the value for the edge passed to it, so the value can't be
 * read apart from that edge.
 */
#include "geometry/gcongruence.h"

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/conobjCongruence.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"

namespace {

void mark(SCGObject const& g) {
    if (g) g->set_state_bit(gobject::kBitMarkedForDeletion, true);
}

// The slot takes the edge before the engine is asked, so the edge is held even where engine is
// null and nothing gets registered.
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

// Returns true just on the change from unmarked to marked; a second call finds the mark and
// reports no change. One marked segment is enough, since the congruence has no meaning without
// both.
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

void gcongruence::take_line(s_line const& line) {
    // Must come before set_line, or the previous value would already be the new line.
    previous_value() = value();
    value().set_line(line);
    set_exists_bits(true);
}

void gcongruence::take_position_of(gobject* object) {
    set_point(object->as_point());
    m_defining = object;
}

int gcongruence::kind_along(edge const*) const { return actual_type(); }

// Gives 0 when l0() is null or not a segment; l1() is not consulted.
int gcongruence::congruence_class() const {
    gobject* a = l0();
    return a && a->type() == kTypeSegment ? As<gsegment>(a)->congruence_number() : 0;
}

// ---- gcongruence3 ------------------------------------------------------------------------------

gcongruence3::gcongruence3(gsegment* first, gsegment* second, gpoint* shared)
    : m_first(first), m_second(second), m_shared(shared) {
    // The shared point must be an end of both segments: if it is not point1() it is taken to be
    // point2() without a check. For segments (A, S) and (S, B) the far ends come out as A and B.
    // They are picked once here and do not follow later changes to the segments.
    m_far1 = first->point1() == shared ? first->point2() : first->point1();
    m_far2 = second->point1() == shared ? second->point2() : second->point1();
}

// The segment handles stay, so l0() and l1() still answer afterwards.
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

// Three edges join the vertex to the shared end and to each far end. match_construction counts on
// this: a degree of 2 means that one of the three is gone.
void gcongruence3::on_added_to_constraint_engine(constraint_engine* engine) {
    add_edge(engine, m_incidence, new gincidence(m_shared, this));
    add_edge(engine, m_distance1, new gdistance(m_far1, this, SCReal(0)));
    add_edge(engine, m_distance2, new gdistance(m_far2, this, SCReal(0)));
}

// The shared end has two partners, of which the first far end is given. Any object other than the
// shared end yields the shared end, even one that belongs to neither segment.
gobject* gcongruence3::partner(gobject* object) { return object == m_shared ? m_far1 : m_shared; }

// A distance edge sees the shared end, from which its far end is measured; the incidence edge sees
// the line on which the shared end must lie. The current line is handed to perpendicular_bisector
// before take_line replaces it.
void gcongruence3::prepare_contents(gobject* e) {
    if (!e) return;
    if (e == m_distance1.get() || e == m_distance2.get()) set_point(m_shared->as_point());
    else if (e == m_incidence.get())
        take_line(perpendicular_bisector(m_far1->as_point(), m_far2->as_point(), as_line()));
}

// The segments are copied first and the shared point is looked up again between the copies,
// because m_shared belongs to the original drawing. The index pointer makes a later call return
// the same copy.
gobject* gcongruence3::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    if (!list) return nullptr;
    gobject* a = m_first->copy_to_list(list);
    gobject* b = m_second->copy_to_list(list);
    if (!a || !b || a->type() != kTypeSegment || b->type() != kTypeSegment) return nullptr;
    gpoint* shared = As<gsegment>(a)->shared_point(As<gsegment>(b));
    if (!shared) return nullptr;
    SCGObject copy = create_same_type(As<gsegment>(a), As<gsegment>(b), shared);
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

SCGObject gcongruence3::create_same_type(gsegment* first, gsegment* second, gpoint* shared) {
    return SCGObject(new gcongruence3(first, second, shared));
}

// With make false this is a plain query and step is left alone. With make true the result is true
// even if create_construction gives null, so step can be null.
bool gcongruence3::match_construction(construction*& step, bool make) {
    if (graph_degree() != 2) return false;
    if (make) step = create_construction();
    return true;
}

int gcongruence3::kind_along(edge const* e) const {
    // The step follows the edge eliminated first: the incidence gives the bisector of the far
    // ends, a length the shared end.
    return e && e == m_incidence.get() ? kTypeLine : kTypePoint;
}

// The eliminated edge names the point to place later. If it led to the first far end, that point
// goes at the length from the shared end to the second far end, measured from the shared end. The
// second distance is the fallback and its eliminated state is not tested.
construction* gcongruence3::create_construction() {
    if (m_incidence && m_incidence->eliminated()) return new construct_congruence_midpoint(m_far1, m_far2, this);
    if (m_distance1 && m_distance1->eliminated())
        return new construct_congruence_endpoint(m_shared, m_far2, m_shared, As<gdistance>(m_distance1.get()), this);
    if (!m_distance2) return nullptr;
    return new construct_congruence_endpoint(m_shared, m_far1, m_shared, As<gdistance>(m_distance2.get()), this);
}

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
    // This order is the index used by m_distances, end(), kOther and kRows: 0 and 1 are the first
    // segment, 2 and 3 the second.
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

// Asks the edge first and falls back on the segment when there is no edge or its far side is not a
// point. In the fallback i = 2 means point1() of the second segment, i = 1 point2() of the first.
gpoint* gcongruence4::end(int i) const {
    // Each edge stays on the end it was joined to; a segment turned round since swaps its ends.
    if (auto* e = dynamic_cast<edge*>(m_distances[i].get())) {
        gobject* far = e->first() == this ? e->second() : e->first();
        if (far && far->type() == kTypePoint) return As<gpoint>(far);
    }
    gsegment* segment = As<gsegment>((i < 2 ? m_first : m_second).get());
    return i % 2 == 0 ? segment->point1() : segment->point2();
}

void gcongruence4::prepare_contents(gobject* e) {
    // The edge to each end sees the other end of the same segment.
    static constexpr int kOther[4] = {1, 0, 3, 2};
    // For the edge at index 2 the value becomes the position of end 3, so the edge measures the
    // second segment's own length.
    for (int i = 0; i < 4; ++i)
        if (e && e == m_distances[i].get()) set_point(end(kOther[i])->as_point());
}

gobject* gcongruence4::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    if (!list) return nullptr;
    gobject* a = m_first->copy_to_list(list);
    gobject* b = m_second->copy_to_list(list);
    if (!a || !b || a->type() != kTypeSegment || b->type() != kTypeSegment) return nullptr;
    SCGObject copy = create_same_type(As<gsegment>(a), As<gsegment>(b));
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

SCGObject gcongruence4::create_same_type(gsegment* first, gsegment* second) {
    return SCGObject(new gcongruence4(first, second));
}

// All four edges give degree 4, so 3 means that one has been eliminated and its end can be placed
// from the other three.
bool gcongruence4::match_construction(construction*& step, bool make) {
    if (graph_degree() != 3) return false;
    if (make) step = create_construction();
    return true;
}

construction* gcongruence4::create_construction() {
    // The eliminated edge's end is placed later at the length of the other
    // segment from the position of its own segment's other end.
    struct Row {
        int p, q, c;
    } static constexpr kRows[4] = {{2, 3, 1}, {2, 3, 0}, {0, 1, 3}, {0, 1, 2}};
    // Stops at 3 without testing that edge, which makes the last one the default. With i = 0 the
    // row {2, 3, 1} takes the length between ends 2 and 3 and measures it from end 1, which places
    // end 0.
    int i = 0;
    while (i < 3 && !(m_distances[i] && m_distances[i]->eliminated())) ++i;
    if (!m_distances[i]) return nullptr;
    Row const& r = kRows[i];
    return new construct_congruence_endpoint(end(r.p), end(r.q), end(r.c), As<gdistance>(m_distances[i].get()), this);
}

// Compares the segments' current ends in either order and needs no edges, so it also answers
// before the vertex joins an engine.
bool gcongruence4::constrains_segment(gpoint* p, gpoint* q) {
    for (gobject* s : {m_first.get(), m_second.get()}) {
        gsegment* segment = As<gsegment>(s);
        if ((segment->point1() == p && segment->point2() == q) || (segment->point1() == q && segment->point2() == p))
            return true;
    }
    return false;
}

// A pair that is not two segments counts as satisfied, while a segment that does not exist counts
// as a failure. The comparison is strict: lengths 5 and 5 fail at tolerance 0.
bool gcongruence::is_numerically_satisfied(SCReal tolerance) {
    auto* first = dynamic_cast<gsegment*>(l0());
    auto* second = dynamic_cast<gsegment*>(l1());
    if (!first || !second) return true;
    if (!first->exists() || !second->exists()) return false;
    return fabs(first->as_vector().length() - second->as_vector().length()) < tolerance;
}
