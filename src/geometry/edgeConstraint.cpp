/*
 * Implements the edges of a constraint graph, each tying one object or a pair of objects together
 * by incidence, tangency, distance, angle, radius or direction. An edge enters its ends' adjacency
 * lists when it is added to the engine or restored from a file, and clean_for_deletion takes it
 * out again. The scalar edges record in a state bit whether their value is usable, measure the
 * current geometry and compare the two within a tolerance. Copying goes through copy_to_list,
 * which copies the ends first and then calls the class's copy_edge. Subgraph matching pairs edges
 * and vertices through mutual links that must be undone afterwards with the same list.
 */
#include "geometry/edgeConstraint.h"

#include <cmath>

#include "base/Downcast.h"
#include "geometry/SegmentEnds.h"
#include "geometry/edge.h"
#include "geometry/figure_unit.h"
#include "geometry/vertex.h"

// The square of a length at this bound is 1e300, which still fits in a double. The sign is not
// judged here; set_scalar of each edge class does that.
bool is_usable_length(SCReal const& value) { return is_finite_value(value) && fabs(value) <= SCReal(1e150); }

SCReal least_scaling_length() { return SCReal(1e-8 * figure_unit()); }

void first_edges(gobject* v, edge* (&e)[3]) {
    e[0] = e[1] = e[2] = nullptr;
    gob_list* adjacent = v->adjacent_list();
    if (!adjacent) return;
    gob_list_iterator it(*adjacent);
    for (int i = 0; i < 3; ++i) {
        gobject* g = it.unelim_next();
        if (!g) return;
        e[i] = As<edge>(g);
    }
}

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

bool is_line_kind(gobject const* g) { return g->actual_type() == kTypeLine || g->actual_type() == kTypeSegment; }
bool is_point_kind(gobject const* g) { return g->actual_type() == kTypePoint; }
bool is_circle_kind(gobject const* g) { return g->actual_type() == kTypeArc || g->actual_type() == kTypeCircle; }

// A line object's seed point and line; objects of other classes reporting a
// line kind fall back to their value.
s_point seed_point_of(gobject const* g) {
    if (auto const* line = dynamic_cast<gline const*>(g)) return line->seed_point();
    return projectpointonline(s_point(SCReal(0), SCReal(0)), g->as_line());
}

s_line recomputed_line_of(gobject const* g) {
    if (auto const* line = dynamic_cast<gline const*>(g)) return line->recomputed_line();
    return g->as_line();
}

s_vector vector_along_line_of(gobject const* g) {
    if (auto const* line = dynamic_cast<gline const*>(g)) return line->vector_along_line();
    s_line l = g->as_line();
    s_vector v(l.normal.y, -l.normal.x);
    v.normalise();
    return v;
}

// Into [0, 2pi].
SCReal wrap_angle(SCReal a) {
    // Taking 2pi from an infinite angle leaves it infinite, so the loops below would not end.
    if (!a.IsFinite()) return a;
    while (a < SCReal(0)) a = a + SCReal(kTwoPi);
    while (a > SCReal(kTwoPi)) a = a - SCReal(kTwoPi);
    return a;
}

// |d| with d reduced by 2pi while above pi.
SCReal angle_difference(SCReal d) {
    d = fabs(d);
    if (!d.IsFinite()) return d;
    while (d > SCReal(kPi)) d = d - SCReal(kTwoPi);
    // The loop can leave a negative remainder: 4.712 becomes -1.571, which is 1.571 away. Angles
    // of 0 and 2pi therefore count as equal.
    return fabs(d);
}

bool below(SCReal value, SCReal tolerance) { return fabs(value) < tolerance; }

// The length between two points as a distance edge measures it: the kernel's length
// counts anything below 1e-6 as 0, yet a distance that small is still one the
// program may ask for, so there the length is taken from the coordinates outright.
SCReal point_separation(s_point const& from, s_point const& to) {
    const SCReal kernel = distance(from, to);
    if (kernel > SCReal(0)) return kernel;
    const double dx = (to.x - from.x).AsDouble(), dy = (to.y - from.y).AsDouble();
    return SCReal(std::hypot(dx, dy));
}

// Held while an edge unhooks itself, in case the lists held its last references.
SCGObject keep_alive(gobject* g) { return g->m_count > 0 ? SCGObject(g) : SCGObject(); }

} // namespace

// ---- edge ---------------------------------------------------------------------------------

edge::edge() { set_dof_weight(1); }

edge::edge(gobject* first, gobject* second) : m_first(first), m_second(second) { set_dof_weight(1); }

edge::~edge() = default;

// Only the handles change. An edge already in adjacency lists has to be unhooked first, because
// clean_for_deletion looks only at the current ends.
void edge::set_ends(gobject* first, gobject* second) {
    m_first = SCGObject(first);
    m_second = SCGObject(second);
}

// An object that is neither end also gets first() back, so the caller must pass an end.
gobject* edge::other_vertex(gobject* object) const { return object == first() ? second() : first(); }

void edge::add_to_adjacent_lists() {
    if (first()) first()->add_adjacent_edge(this);
    if (second()) second()->add_adjacent_edge(this);
}

void edge::on_added_to_constraint_engine(constraint_engine*) { add_to_adjacent_lists(); }

void edge::on_restored_from_file() { add_to_adjacent_lists(); }

void edge::clean_for_deletion() {
    // Must come before the removals, since dropping the last reference would destroy the edge
    // while this method still runs.
    SCGObject self = keep_alive(this);
    if (first()) first()->remove_from_adjacent_list(this);
    if (second()) second()->remove_from_adjacent_list(this);
}

bool edge::perhaps_mark_for_deletion() {
    // True is returned only when this call sets the mark, so a caller sweeping the edges can tell
    // when a pass changes nothing.
    if (marked_for_deletion()) return false;
    bool end_marked = (first() && first()->marked_for_deletion()) || (second() && second()->marked_for_deletion());
    if (!end_marked) return false;
    set_state_bit(kBitMarkedForDeletion, true);
    return true;
}

void edge::on_mark_constraints_for_deletion() { set_state_bit(kBitTentativelyMarked, true); }

// An edge that survives rescues its ends from tentative deletion. Final marks must be set before
// this runs, or an edge about to go would still keep its ends.
void edge::unmark_used_tentative_deletions() {
    if (marked_for_deletion()) return;
    if (first()) first()->set_state_bit(kBitTentativelyMarked, false);
    if (second()) second()->set_state_bit(kBitTentativelyMarked, false);
}

void edge::perhaps_select() {
    auto chosen = [](gobject* g) { return g->selected() || g->state_bit(kBitSelectedInConsequence); };
    if (!first() || !chosen(first())) return;
    if (second() && !chosen(second())) return;
    set_state_bit(kBitSelectedInConsequence, true);
}

gobject* edge::copy_to_list(gob_list* list) {
    // The index pointer remembers the copy already made, so an edge reached twice is copied once.
    // One left over from an earlier copy would be returned in place of a new one.
    if (index_pointer()) return index_pointer();
    if (!list || !first()) return nullptr;
    gobject* first_copy = first()->copy_to_list(list);
    gobject* second_copy = second() ? second()->copy_to_list(list) : nullptr;
    if (!first_copy || (second() && !second_copy)) return nullptr;
    SCGObject copy = copy_edge(first_copy, second_copy);
    if (!copy) return nullptr;
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

// The base makes no copy, and copy_to_list then returns null, so a class that can be copied has to
// override this.
SCGObject edge::copy_edge(gobject*, gobject*) { return SCGObject(); }
void edge::get_first_candidates(SCReal, s_point&, s_point&) {}
void edge::get_second_candidates(SCReal, s_point&, s_point&) {}
bool edge::has_two_points() { return false; }
SCReal edge::value() const { return SCReal(0); }

void edge::offset_perpendicular(s_point p1, s_point p2, SCReal d, s_point& out1, s_point& out2) {
    s_vector o(d, SCReal(0));
    // Coincident points define no perpendicular, so the offset stays along x: both points at (1,
    // 1) with d = 3 move to (4, 1).
    if (distance(p1, p2) > SCReal(1e-12) && fabs(d) > SCReal(1e-12)) o = d * (p2 - p1).perpendicular();
    out1 = p1 + o;
    out2 = p2 + o;
}

// ---- subgraph matching ----

int edge::number_of_linked_vertices() const {
    return (first() && first()->link() ? 1 : 0) + (second() && second()->link() ? 1 : 0);
}

// Tells whether other can stand for this edge given the vertex links made so far. It changes no
// link; link_to_similar does that once an edge is accepted.
bool edge::similar(edge* other) {
    if (!other || !MatchesType(other)) return false;
    gobject* a = first();
    gobject* b = second();
    gobject* x = other->first();
    gobject* y = other->second();
    // A one-ended pattern edge only places its first end.
    if (!b) {
        if (!a) return false;
        if (a->link()) return (x && x->link() == a) || (y && y->link() == a);
        return (x && !x->link()) || (y && !y->link());
    }
    // A linked end of other must be partnered with one of this edge's own ends, otherwise the
    // match would tear an earlier pairing apart.
    for (gobject* o : {x, y})
        if (o && o->link() && o->link() != a && o->link() != b) return false;
    bool x_free = x && !x->link();
    bool y_free = y && !y->link();
    bool a_free = a && !a->link();
    bool b_free = b && !b->link();
    // Free ends must have free partners. With both ends of other free, an end of this edge that is
    // already linked has its partner elsewhere, so the match fails; with one free, one free end
    // here is enough.
    if (x_free && y_free) return a_free && b_free;
    if (x_free || y_free) return a_free || b_free;
    return true;
}

bool edge::link_vertex(gobject* object, gob_list& list) {
    for (gobject* mine : {first(), second()}) {
        // The first unlinked end of matching type is taken. The object goes on the list so that
        // unlink_to_similar can undo the pairing.
        if (mine && !mine->link() && mine->MatchesType(object)) {
            list.add(object);
            mine->set_link(object);
            object->set_link(mine);
            return true;
        }
    }
    return false;
}

// A false return can leave the edges and some vertices linked, so the caller must then pass the
// same list to unlink_to_similar before trying another edge.
bool edge::link_to_similar(edge* other, gob_list& list) {
    if (other->edit_state() == kDeleted) return false;
    set_link(other);
    other->set_link(this);
    for (gobject* mine : {first(), second()})
        if (mine && !mine->link() && !other->link_vertex(mine, list)) return false;
    return true;
}

bool edge::unlink_to_similar(edge* other, gob_list& list) {
    set_link(nullptr);
    if (other) other->set_link(nullptr);
    gob_list_iterator it(list);
    // Deleted vertices are visited as well, so that their links do not outlive the match. The
    // partner's link is cleared first because the vertex's own link is the way to reach it.
    while (gobject* g = it.next_including_deleted_items()) {
        if (g->link()) g->link()->set_link(nullptr);
        g->set_link(nullptr);
    }
    return true;
}

// ---- incidence, tangency, concentricity ----

gincidence::gincidence(gobject* first, gobject* second) : edge(first, second) {}

SCGObject gincidence::copy_edge(gobject* first, gobject* second) {
    auto* copy = new gincidence(first, second);
    copy->set_share(m_share);
    return SCGObject(copy);
}

bool gincidence::is_numerically_satisfied(SCReal tolerance) {
    // Incidence is measured as a distance of 0. The probe is never put in the ends' adjacency
    // lists, so the graph does not see it.
    SCGObject probe(new gdistance(first(), second(), SCReal(0)));
    return probe->is_numerically_satisfied(tolerance);
}

gtangency::gtangency(gobject* first, gobject* second) : edge(first, second) {}

SCGObject gtangency::copy_edge(gobject* first, gobject* second) {
    auto* copy = new gtangency(first, second);
    copy->set_triangle_side(m_triangle_side);
    return SCGObject(copy);
}

SCReal gtangency::measured_distance() const {
    gobject* a = first();
    gobject* b = second();
    if (!a || !b) return SCReal(0);
    if (is_circle_kind(a) && is_circle_kind(b)) return fabs(distance(a->as_circle(), b->as_circle()));
    if (is_circle_kind(a) && is_line_kind(b)) return fabs(distance(b->as_line(), a->as_circle()));
    if (is_line_kind(a) && is_circle_kind(b)) return fabs(distance(a->as_line(), b->as_circle()));
    return SCReal(0);
}

bool gtangency::is_numerically_satisfied(SCReal tolerance) { return below(measured_distance(), tolerance); }

// Sharing a centre fixes two coordinates, so the weight of 1 set by edge is replaced.
gconcentric::gconcentric(gobject* first, gobject* second) : edge(first, second) { set_dof_weight(2); }

SCGObject gconcentric::copy_edge(gobject* first, gobject* second) { return SCGObject(new gconcentric(first, second)); }

bool gconcentric::is_numerically_satisfied(SCReal tolerance) {
    if (!first() || !second()) return false;
    return distance(first()->as_point(), second()->as_point()) < tolerance;
}

// ---- distance ----

gdistance::gdistance(gobject* first, gobject* second, SCReal value) : edge(first, second) {
    // Two lines at a distance must be parallel as well as a given gap apart, which makes two
    // conditions.
    bool both_lines = first && second && first->ce_type() == kCeLine && second->ce_type() == kCeLine;
    set_dof_weight(both_lines ? 2 : 1);
    set_scalar(value);
}

void gdistance::set_scalar(SCReal value) {
    m_value = value;
    // A negative distance is signed only when a line takes part.
    bool point_or_circle_pair =
        first() && second() && first()->ce_basic_type() == kCeCircle && second()->ce_basic_type() == kCeCircle;
    // The ends must be set before this is worked out, and set_ends does not refresh it. A value of
    // -5 between two points clears the bit, while -5 between a point and a line keeps it.
    set_state_bit(kBitValueExists, is_usable_length(value) && !(value < SCReal(0) && point_or_circle_pair));
}

bool gdistance::exists() const { return first() && second() && first()->exists() && second()->exists(); }

bool gdistance::ok_to_add() {
    auto line_like = [](gobject* g) {
        int t = g ? g->type() : 0;
        return t == kTypeLine || t == kTypeSegment || t == kTypeVector;
    };
    // Only pairs of line-like objects can be refused: two lines through a shared point meet there
    // and cannot keep a distance apart.
    if (!line_like(first()) || !line_like(second())) return true;
    gline* a = dynamic_cast<gline*>(first());
    gline* b = dynamic_cast<gline*>(second());
    return !(a && b && a->shares_point(b));
}

bool gdistance::numerically_fixed_distance() { return fabs(m_value) >= least_scaling_length(); }

SCReal gdistance::measured_distance() const {
    gobject* a = first();
    gobject* b = second();
    if (!a || !b) return SCReal(0);
    if (is_line_kind(a) && is_line_kind(b)) {
        SCReal d1 = fabs(distance(seed_point_of(a), recomputed_line_of(b)));
        SCReal d2 = fabs(distance(seed_point_of(b), recomputed_line_of(a)));
        // Averaging makes the result independent of the order of the ends when the lines are not
        // quite parallel: 2.0 one way and 2.2 the other give 2.1.
        return (d1 + d2) * SCReal(0.5);
    }
    if (is_line_kind(a) && is_point_kind(b)) return fabs(distance(b->as_point(), a->as_line()));
    if (is_point_kind(a) && is_line_kind(b)) return fabs(distance(a->as_point(), b->as_line()));
    if (is_point_kind(a) && is_point_kind(b)) return point_separation(b->as_point(), a->as_point());
    return SCReal(0);
}

bool gdistance::is_numerically_satisfied(SCReal tolerance) { return below(value() - measured_distance(), tolerance); }

SCGObject gdistance::copy_edge(gobject* first, gobject* second) {
    return SCGObject(new gdistance(first, second, m_value));
}

gdistance_along_line::gdistance_along_line(gobject* first, gobject* second, gobject* line, SCReal)
    : edge(first, second), m_line(line) {}

// ---- angle ----

gangle::gangle() = default;

gangle::gangle(gobject* first, gobject* second, SCReal value, bool reverse, bool compute)
    : edge(first, second), m_reverse(reverse) {
    set_scalar(value);
    if (compute) set_flags();
    else set_default_flags();
    note_first_ends();
}

gangle::gangle(gobject* first, gobject* second, SCReal value, int s1, int s2, bool reverse)
    : edge(first, second), m_reverse(reverse) {
    set_scalar(value);
    set_flags(s1, s2);
    note_first_ends();
}

void gangle::note_first_ends() {
    // Records whether point1 is the end that segment_named_first gives. first_end_when_made can
    // then find the original first end even if the segment's two points are swapped later. Sides
    // without two ends count as being in order.
    auto named_order = [](gobject const* side) {
        if (!has_two_ends(side)) return true;
        auto const* segment = As<gsegment>(side);
        return segment->point1() == segment_named_first(segment);
    };
    m_first_side_named_order = named_order(first());
    m_second_side_named_order = named_order(second());
}

gpoint* gangle::first_end_when_made(gobject const* side) const {
    if (!has_two_ends(side) || (side != first() && side != second())) return nullptr;
    auto const* segment = As<gsegment>(side);
    const bool named_order = side == first() ? m_first_side_named_order : m_second_side_named_order;
    return named_order ? segment_named_first(segment) : segment_named_second(segment);
}

void gangle::set_scalar(SCReal value) {
    m_value = value;
    // A NaN carried with the finite tag is no angle either.
    set_state_bit(kBitValueExists, is_finite_value(value));
}

bool gangle::exists() const { return first() && second() && first()->exists() && second()->exists(); }

void gangle::compute_flags(gobject* l1, gobject* l2, int s1, int s2, bool& same, bool& turn, bool reverse) {
    // s1 and s2 are the sides of the two lines on which a common point lies. Normals (1, 0) and
    // (0, 1) have a positive cross product, so turn starts true; equal sides flip it to false, and
    // reverse flips it back.
    same = s1 * s2 > 0;
    s_vector p = l1->as_line().normal;
    s_vector q = l2->as_line().normal;
    turn = (p ^ q) > SCReal(0);
    if (same) turn = !turn;
    if (reverse) turn = !turn;
}

void gangle::compute_flags(gobject* l1, gobject* l2, bool& same, bool& turn, bool reverse) {
    // With no sides given, the midpoint of the two seed points serves as the common point. If it
    // lies on a line, that side counts as -1.
    s_point m = SCReal(0.5) * (seed_point_of(l1) + seed_point_of(l2));
    int s1 = distance(m, l1->as_line()) > SCReal(0) ? 1 : -1;
    int s2 = distance(m, l2->as_line()) > SCReal(0) ? 1 : -1;
    compute_flags(l1, l2, s1, s2, same, turn, reverse);
}

void gangle::set_flags() {
    if (!first() || !second()) return set_default_flags();
    bool same = false, turn = false;
    compute_flags(first(), second(), same, turn, m_reverse);
    m_flags = (same ? kSameDirection : 0u) | (turn ? kTurningSense : 0u);
}

void gangle::set_flags(int s1, int s2) {
    if (!first() || !second()) return set_default_flags();
    bool same = false, turn = false;
    compute_flags(first(), second(), s1, s2, same, turn, m_reverse);
    m_flags = (same ? kSameDirection : 0u) | (turn ? kTurningSense : 0u);
}

SCReal gangle::measured_angle() const {
    if (!first() || !second()) return SCReal(0);
    return measured_angle(first()->as_line(), second()->as_line());
}

SCReal gangle::measured_angle(s_line const& first_line, s_line const& second_line) const {
    SCReal a = angle(first_line, second_line);
    // The order matters: the sense is applied before the half turn. A raw angle of 2.0 with only
    // kSameDirection set becomes -2.0, then -5.14, and wraps to 1.14, which is pi - 2.
    if (!(m_flags & kTurningSense)) a = -a;
    if (m_flags & kSameDirection) a = a - SCReal(kPi);
    return wrap_angle(a);
}

SCReal gangle::measured_angle_on_sides() const {
    if (!first() || !second()) return SCReal(0);
    // Rebuilds the side's line in the direction its ends had when the angle was made, so swapping
    // the segment's points does not turn the measurement by pi. Sides without two named ends use
    // their own line.
    auto line_of = [](gobject const* side, bool named_order) {
        if (!has_two_ends(side)) return side->as_line();
        auto const* segment = As<gsegment>(side);
        gpoint const* from = named_order ? segment_named_first(segment) : segment_named_second(segment);
        gpoint const* to = named_order ? segment_named_second(segment) : segment_named_first(segment);
        if (!from || !to) return side->as_line();
        return line_tp_tp(from->as_point(), to->as_point(), side->as_line());
    };
    return measured_angle(line_of(first(), m_first_side_named_order), line_of(second(), m_second_side_named_order));
}

SCReal gangle::off_value(SCReal const& measured) const {
    const SCReal off = angle_difference(value() - measured);
    if (!m_either_way) return off;
    // An angle that holds either way also accepts the opposite direction: value 0.5 against a
    // measured 3.64 is about pi off directly but about 0 off after the half turn.
    const SCReal turned = angle_difference(value() + SCReal(kPi) - measured);
    return turned < off ? turned : off;
}

bool gangle::is_numerically_satisfied(SCReal tolerance) { return off_value(measured_angle()) < tolerance; }

bool gangle::is_met_by(s_line const& first_line, s_line const& second_line, SCReal tolerance) const {
    return off_value(measured_angle(first_line, second_line)) < tolerance;
}

SCGObject gangle::copy_edge(gobject* first, gobject* second) {
    // The flags are worked out afresh from the new ends, so the copied objects must already have
    // their geometry. The either-way setting is not a constructor argument and has to be carried
    // over.
    auto* copy = new gangle(first, second, m_value, m_reverse, true);
    copy->set_either_way(m_either_way);
    return SCGObject(copy);
}

// ---- radius ----

gradius::gradius(gobject* circle, SCReal value) : edge(circle, nullptr) { set_scalar(value); }

void gradius::set_scalar(SCReal value) {
    m_value = value;
    set_state_bit(kBitValueExists, is_usable_length(value) && !(value < SCReal(0)));
}

bool gradius::exists() const { return first() && first()->exists(); }

bool gradius::numerically_fixed_distance() { return fabs(m_value) >= least_scaling_length(); }

SCReal gradius::measured_radius() const { return first() ? first()->radius() : SCReal(0); }

bool gradius::is_numerically_satisfied(SCReal tolerance) { return below(value() - measured_radius(), tolerance); }

// ---- direction ----

gdirection::gdirection(gobject* line, s_vector direction, bool reverse)
    : edge(line, nullptr), m_direction(direction), m_reverse(reverse) {}

bool gdirection::exists() const { return first() && first()->exists(); }

SCReal gdirection::measured_angle() const {
    if (!first()) return SCReal(0);
    return wrap_angle(angle(vector_along_line_of(first())));
}

SCReal gdirection::measured_slope() const {
    if (!first()) return SCReal(0);
    s_line l = first()->as_line();
    // A nearly vertical line has no usable slope and would divide by almost zero. Otherwise a
    // normal of (-0.6, 0.8) gives 0.75.
    if (fabs(l.normal.y) < SCReal(1e-8)) return SCReal(nt_plus_infinity);
    return -l.normal.x * l.normal.y.inverse();
}

bool gdirection::is_numerically_satisfied(SCReal tolerance) {
    // Slopes are compared directly, while angles go through angle_difference so that directions
    // just either side of 0 count as close.
    SCReal d = HaveSlope() ? fabs(value() - measured_slope()) : angle_difference(value() - measured_angle());
    return d < tolerance;
}

SCGObject gdirection::copy_edge(gobject* first, gobject*) {
    return SCGObject(new gdirection(first, m_direction, m_reverse));
}
