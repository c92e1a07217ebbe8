/*
 * Builds polygons from a selection, measures them, and passes deletion and selection marks between
 * a figure and the points or sides it lists. The create functions sort the selected objects into a
 * ring in which neighbours share something, and they write to the polygon only after the last
 * check has passed and only with the create flag set. A failed attempt therefore leaves the
 * polygon as it was, and the next kind of attempt can follow on the same one. Deletion runs in
 * stages: a figure first takes a mark from its elements, a marked figure then marks its elements
 * tentatively, and an unmarked one withdraws that mark from the elements it still uses.
 */
#include "geometry/gpolygon.h"

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "geometry/edge.h"
#include "geometry/gngon.h"

namespace {

// Takes a snapshot, so that a loop body can call methods that walk or change the same list while
// no iterator is open here. The vector holds plain pointers and keeps nothing alive.
std::vector<gobject*> live_items(gob_list const& list) {
    std::vector<gobject*> items;
    gob_list_iterator it(list);
    while (gobject* g = it.next()) items.push_back(g);
    return items;
}

// An empty list gives true, so a polygon without corners exists as soon as its own state bit is
// set.
bool all_exist(gob_list const& list) {
    gob_list_iterator it(list);
    while (gobject* g = it.next())
        if (!g->exists()) return false;
    return true;
}

bool visible(gobject* g) { return g->state_bit(gobject::kBitVisible); }

// Chains the points so that neighbours, and the last and the first, share a side.
template <class Shares>
bool chain_points(std::vector<gpoint*>& points, Shares shares) {
    // Fewer than three points cannot enclose anything, whatever they share.
    if (points.size() < 3) return false;
    // Any three points make a triangle, so shares is not asked and the points need no lines
    // between them.
    if (points.size() == 3) return true;
    // Position k receives the first remaining point that shares a side with position k - 1, and
    // the choice is not revisited. With sides AB, BC, CD and DA, the order A, C, B, D becomes A,
    // B, C, D after one swap at k = 1.
    for (std::size_t k = 1; k < points.size(); ++k) {
        std::size_t found = k;
        while (found < points.size() && !shares(points[k - 1], points[found])) ++found;
        if (found == points.size()) return false;
        std::swap(points[k], points[found]);
    }
    // The loop only proves an open chain; this last pair closes the ring.
    return shares(points.back(), points.front());
}

// The selected points in list order; false when a selected object is not a point.
bool selected_points(gob_list* list, std::vector<gpoint*>& points) {
    for (gobject* g : live_items(*list)) {
        if (!g->selected()) continue;
        // Points gathered before this stay in the vector, so a caller has to drop it on false.
        if (g->type() != kTypePoint) return false;
        points.push_back(As<gpoint>(g));
    }
    return true;
}

// Sets any only when an element is newly marked and never resets it, so the caller must start it
// at false. The result tells whether this pass changed something, and elements marked earlier are
// not entered again.
void mark_elements_tentative(gob_list const& list, bool& any) {
    for (gobject* g : live_items(list)) {
        if (g->tentatively_marked()) continue;
        g->set_state_bit(gobject::kBitTentativelyMarked, true);
        g->mark_tentative_deletions();
        any = true;
    }
}

// Clears the mark without testing it, then lets each element do the same for what it depends on in
// turn.
void unmark_elements_tentative(gob_list const& list) {
    for (gobject* g : live_items(list)) {
        g->set_state_bit(gobject::kBitTentativelyMarked, false);
        g->unmark_used_tentative_deletions();
    }
}

// Starts only from an owner that is itself selected. The bit must be set before the nested call,
// because a polygon side tests that very bit to decide whether to pass the selection on to its two
// end points.
void imply_selection(gobject* owner, gob_list const& list) {
    if (!owner->selected()) return;
    for (gobject* g : live_items(list)) {
        g->set_state_bit(gobject::kBitSelectedInConsequence, true);
        g->set_implied_selections();
    }
}

// A figure with any graph degree left has no matching step here. Without make, the answer is given
// and step stays untouched.
bool match_free(gobject* polygon, construction*& step, bool make) {
    if (polygon->graph_degree() != 0) return false;
    if (make) step = new null_construction(polygon);
    return true;
}

} // namespace

// ---- gpolygon -------------------------------------------------------------------------------------------

bool gpolygon::exists() const { return state_bit(kBitExists) && all_exist(m_points); }

bool gpolygon::match_construction(construction*& step, bool make) { return match_free(this, step, make); }

// Copies the corners before the polygon, so they precede it in the list. The index pointer
// remembers the copy: while it is set, later calls return that copy instead of making a second
// one, even when list is null.
gobject* gpolygon::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    if (!list) return nullptr;
    SCGObject copy(new gpolygon);
    gpolygon* polygon = As<gpolygon>(copy.get());
    // A corner that yields no copy is left out, so the new polygon can have fewer corners than
    // this one.
    for (gobject* corner : live_items(m_points))
        if (gobject* c = corner->copy_to_list(list)) polygon->m_points.add(c);
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

void gpolygon::get_point_list(gob_list& list) {
    for (gobject* corner : live_items(m_points)) list.add(corner);
}

// Compares the corners as a set of objects, without regard to order or direction: A, B, C, D and
// A, C, B, D count as the same polygon.
bool gpolygon::same_polygon(gpolygon* other) {
    if (m_points.count_live() != other->m_points.count_live()) return false;
    for (gobject* corner : live_items(m_points))
        if (!other->m_points.contains(corner)) return false;
    return true;
}

std::vector<s_point> gpolygon::get_points() {
    std::vector<s_point> out;
    for (gobject* corner : live_items(m_points)) out.push_back(corner->as_point());
    // Repeating the first corner lets the measuring loops use the pair k, k + 1 for the closing
    // side too. An empty polygon stays empty.
    if (!out.empty()) out.push_back(out.front());
    return out;
}

// Adds the signed trapezoid between each side and the x axis; fabs removes the sign that comes
// from the direction of travel. The unit square (0,0), (1,0), (1,1), (0,1) gives 0 + 0 - 1 + 0, so
// the area is 1. Where the outline crosses itself, parts run in opposite directions cancel: (0,0),
// (1,1), (1,0), (0,1) gives 0.
SCReal gpolygon::area() {
    std::vector<s_point> p = get_points();
    SCReal sum(0);
    for (std::size_t k = 0; k + 1 < p.size(); ++k) sum += SCReal(0.5) * (p[k + 1].x - p[k].x) * (p[k].y + p[k + 1].y);
    return fabs(sum);
}

// Two corners give twice their distance, since the closing side runs back; a single corner gives
// 0.
SCReal gpolygon::perimeter() {
    std::vector<s_point> p = get_points();
    SCReal sum(0);
    for (std::size_t k = 0; k + 1 < p.size(); ++k) sum += distance(p[k], p[k + 1]);
    return sum;
}

s_point gpolygon::centroid() {
    s_point result(SCReal(0), SCReal(0));
    std::vector<s_point> p = get_points();
    // Drops the repeated first corner from the count, because the loop below reaches the closing
    // side through the index of the previous corner.
    std::size_t n = p.empty() ? 0 : p.size() - 1;
    if (n <= 2) return result;
    SCReal a(0), cx(0), cy(0);
    for (std::size_t k = 0; k < n; ++k) {
        s_point const& pj = p[k == 0 ? n - 1 : k - 1];
        s_point const& pk = p[k];
        SCReal cross = pj.x * pk.y - pk.x * pj.y;
        a += cross;
        cx += (pk.x + pj.x) * cross;
        cy += (pk.y + pj.y) * cross;
    }
    // Here a is twice the signed area, hence the divisor 3a where the usual formula has six times
    // the area. The sums change sign together with a, so direction does not matter. For the square
    // (0,0), (2,0), (2,2), (0,2), a is 8 and cx and cy are 24, which gives (1,1).
    if (a != SCReal(0)) result = s_point(cx / (SCReal(3) * a), cy / (SCReal(3) * a));
    return result;
}

// Tests each pair of sides that have no corner in common. Side i runs from p[i] to p[i + 1], so m
// starts at i + 2 to pass over the neighbour.
bool gpolygon::self_intersects() {
    std::vector<s_point> p = get_points();
    std::size_t n = p.empty() ? 0 : p.size() - 1;
    if (n < 3) return false;
    bool any = false;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t m = i + 2; m < n; ++m) {
            // The first and last sides meet at corner 0 and would otherwise be taken for a
            // crossing. A triangle has no pair left after this, while four sides leave 0 with 2
            // and 1 with 3.
            if (i == 0 && m == n - 1) continue;
            if (line_intersects_line(p[i], p[i + 1], p[m], p[m + 1])) any = true;
        }
    return any;
}

// Marks the polygon when a corner, or the line or arc joining two neighbouring corners, is marked.
// Returns true only if this call set the mark, so a repeated call reports no change.
bool gpolygon::perhaps_mark_for_deletion() {
    if (marked_for_deletion()) return false;
    std::vector<gobject*> corners = live_items(m_points);
    bool marked = false;
    for (std::size_t k = 0; k < corners.size() && !marked; ++k) {
        gobject* corner = corners[k];
        gobject* previous = corners[k == 0 ? corners.size() - 1 : k - 1];
        // The corner first brings its own mark up to date, since the test below reads the result.
        corner->perhaps_mark_for_deletion();
        if (corner->marked_for_deletion()) marked = true;
        else if (corner->type() == kTypePoint && previous->type() == kTypePoint) {
            // The result can be null, because three corners are accepted without joining lines;
            // such a side cannot cause a mark.
            gobject* side = As<gpoint>(previous)->shares_line_or_arc(As<gpoint>(corner));
            marked = side && side->marked_for_deletion();
        }
    }
    if (marked) set_state_bit(kBitMarkedForDeletion, true);
    return marked;
}

bool gpolygon::mark_tentative_deletions() {
    if (!marked_for_deletion()) return false;
    bool any = false;
    mark_elements_tentative(m_points, any);
    return any;
}

// Belongs after the marking pass: a corner shared with a marked polygon is released here because
// this one still needs it, and a later marking would set the bit again.
void gpolygon::unmark_used_tentative_deletions() {
    if (!marked_for_deletion()) unmark_elements_tentative(m_points);
}

void gpolygon::set_implied_selections() { imply_selection(this, m_points); }

bool gpolygon::create_from_point_selection(gob_list* list, gpolygon* polygon, bool create) {
    std::vector<gpoint*> points;
    if (!list || !selected_points(list, points)) return false;
    if (!chain_points(points, [](gpoint* p, gpoint* q) { return p->shares_line_or_arc(q) != nullptr; })) return false;
    if (create)
        for (gpoint* p : points) polygon->m_points.add(p);
    return true;
}

// Builds the corner list from selected segments and vectors that form a ring. Selected points may
// be present too, as long as they fit the ends of the sides.
bool gpolygon::create_from_segment_selection(gob_list* list, gpolygon* polygon, bool create) {
    if (!list) return false;
    std::vector<gsegment*> sides;
    int point_count = 0, end_count = 0;
    for (gobject* g : live_items(*list)) {
        if (!g->selected()) continue;
        int t = g->type();
        if (t == kTypePoint) {
            ++point_count;
        } else if ((t == kTypeSegment || t == kTypeVector) && dynamic_cast<gsegment*>(g)) {
            auto* s = As<gsegment>(g);
            sides.push_back(s);
            // Counts the selected ends of the selected sides, for comparison with the number of
            // selected points below.
            end_count += int(s->point1()->selected()) + int(s->point2()->selected());
        } else if (t == kTypeCongruence3 || t == kTypeCongruence4) {
            continue;
        } else if (visible(g)) {
            // Only a visible object of another type spoils the selection; a hidden one is ignored.
            return false;
        }
    }
    // In a ring each corner ends two sides, so a triangle with its corners selected has 6 = 2 * 3.
    // One stray selected point would make that 6 against 8 and fail. Sides selected without their
    // corners pass with 0 on both counts.
    if (end_count != 2 * point_count || sides.size() < 3) return false;
    for (std::size_t k = 1; k < sides.size(); ++k) {
        std::size_t found = k;
        while (found < sides.size() && !sides[k - 1]->shared_point(sides[found])) ++found;
        if (found == sides.size()) return false;
        std::swap(sides[k], sides[found]);
    }
    // The first corner is the one that the first and last sides share, and its absence means the
    // chain is open. Sides AB, BC, CA start at A, and the shared points of successive sides then
    // add B and C.
    gpoint* start = sides.front()->shared_point(sides.back());
    if (!start) return false;
    if (create) {
        polygon->m_points.add(start);
        for (std::size_t k = 0; k + 1 < sides.size(); ++k) polygon->m_points.add(sides[k]->shared_point(sides[k + 1]));
    }
    return true;
}

// Sides are tried before points. The order matters for a selection that holds segments, because
// the point variant refuses anything that is not a point.
bool gpolygon::create_from_selection(gob_list* list, gpolygon* polygon) {
    return create_from_segment_selection(list, polygon, true) || create_from_point_selection(list, polygon, true);
}

bool gpolygon::can_create_from_selection(gob_list* list) {
    // The create functions need a polygon argument; with create false this one receives no corners
    // and goes away on return.
    SCGObject scratch(new gpolygon);
    auto* polygon = As<gpolygon>(scratch.get());
    return create_from_segment_selection(list, polygon, false) || create_from_point_selection(list, polygon, false);
}

// ---- gpolygon_segment -------------------------------------------------------------------------------------

gpolygon_segment::gpolygon_segment(gpoint* p1, gpoint* p2) : m_point1(p1), m_point2(p2) {}

gpoint* gpolygon_segment::point1() const { return As<gpoint>(m_point1.get()); }
gpoint* gpolygon_segment::point2() const { return As<gpoint>(m_point2.get()); }

// Both ends are used without a null test, here and in the measures and mark methods, so a side
// must be constructed with two points.
bool gpolygon_segment::exists() const { return state_bit(kBitExists) && m_point1->exists() && m_point2->exists(); }

// The value is signed by direction: from (1,2) to (4,6) it is 0.5 * 3 * 8 = 12, and the reverse
// gives -12. A sum over a ring is therefore an area only if each side starts where the one before
// it ends.
SCReal gpolygon_segment::area_contribution() {
    s_point a = m_point1->as_point(), b = m_point2->as_point();
    return SCReal(0.5) * (b.x - a.x) * (a.y + b.y);
}

SCReal gpolygon_segment::perimeter_contribution() { return distance(m_point1->as_point(), m_point2->as_point()); }

void gpolygon_segment::change_direction() { std::swap(m_point1, m_point2); }

// Compares point objects, not coordinates, so two distinct points at the same place do not join
// sides. If both ends are shared, the one now stored as point1 is returned, which depends on the
// direction.
gpoint* gpolygon_segment::shared_point(gpolygon_segment* other) {
    for (gpoint* p : {point1(), point2()})
        if (p == other->point1() || p == other->point2()) return p;
    return nullptr;
}

// Gives the free end of a side that touches the other at exactly one end. Null covers both
// remaining cases, no common point and two common points.
gpoint* gpolygon_segment::non_shared_point(gpolygon_segment* other) {
    auto on_other = [&](gpoint* p) { return p == other->point1() || p == other->point2(); };
    bool first = on_other(point1()), second = on_other(point2());
    if (first == second) return nullptr;
    return first ? point2() : point1();
}

bool gpolygon_segment::shares_both_points(gpolygon_segment* other) {
    return (point1() == other->point1() && point2() == other->point2()) ||
           (point1() == other->point2() && point2() == other->point1());
}

// One marked end is enough. The marks of the ends are read as they stand, so the points have to be
// decided before the side is asked.
bool gpolygon_segment::perhaps_mark_for_deletion() {
    if (marked_for_deletion()) return false;
    if (!m_point1->marked_for_deletion() && !m_point2->marked_for_deletion()) return false;
    set_state_bit(kBitMarkedForDeletion, true);
    return true;
}

bool gpolygon_segment::mark_tentative_deletions() {
    if (!marked_for_deletion()) return false;
    // Reports a change only when at least one end was still without the mark.
    if (m_point1->tentatively_marked() && m_point2->tentatively_marked()) return false;
    m_point1->set_state_bit(kBitTentativelyMarked, true);
    m_point2->set_state_bit(kBitTentativelyMarked, true);
    return true;
}

void gpolygon_segment::unmark_used_tentative_deletions() {
    if (marked_for_deletion()) return;
    m_point1->set_state_bit(kBitTentativelyMarked, false);
    m_point2->set_state_bit(kBitTentativelyMarked, false);
}

void gpolygon_segment::set_implied_selections() {
    // The consequence bit counts as well, because a side usually gets its selection through the
    // polygon that lists it.
    if (!selected() && !state_bit(kBitSelectedInConsequence)) return;
    m_point1->set_state_bit(kBitSelectedInConsequence, true);
    m_point2->set_state_bit(kBitSelectedInConsequence, true);
}

// Apart from its own ends, a side is attached to whatever the real segment between the same two
// points is attached to. That segment is sought through the incidences of the first end.
bool gpolygon_segment::is_rigidly_attached(gobject* object) {
    if (object == m_point1.get() || object == m_point2.get()) return true;
    gpoint* p = point1();
    gpoint* q = point2();
    if (!p->adjacent_list()) return false;
    gob_list_iterator it(*p->adjacent_list());
    while (gobject* g = it.next()) {
        if (g->type() != kTypeIncidence) continue;
        gobject* s = As<edge>(g)->second();
        if (!s || (s->type() != kTypeSegment && s->type() != kTypeVector) || !dynamic_cast<gsegment*>(s)) continue;
        auto* segment = As<gsegment>(s);
        bool joins =
            (segment->point1() == p && segment->point2() == q) || (segment->point1() == q && segment->point2() == p);
        // The first segment found to join the ends, in either direction, settles the answer; the
        // search does not go on to another.
        if (joins) return segment == object || segment->is_rigidly_attached(object);
    }
    return false;
}

// The image of a side is a new side between the images of its ends, so both must come out as
// points before anything is built. The properties are copied before the engine receives the side,
// and the handler, which may be null, is told last.
gobject* gpolygon_segment::add_transformed_object(constraint_engine* engine, gtransform* t,
                                                  TransformedObjectCreationHandler* handler) {
    gobject* a = engine->create_or_get_transformed_object(t, m_point1.get(), handler, true);
    gobject* b = engine->create_or_get_transformed_object(t, m_point2.get(), handler, true);
    if (!a || !b || a->type() != kTypePoint || b->type() != kTypePoint) return nullptr;
    SCGObject side(new gpolygon_segment(As<gpoint>(a), As<gpoint>(b)));
    side->copy_properties(this);
    engine->add(side.get(), true);
    if (handler) handler->Notify(SCGObject(this), side, true);
    return side.get();
}

// ---- gcurvilinear_polygon -------------------------------------------------------------------------------

bool gcurvilinear_polygon::exists() const { return state_bit(kBitExists) && all_exist(m_segments); }

bool gcurvilinear_polygon::match_construction(construction*& step, bool make) { return match_free(this, step, make); }

// Follows the same scheme as the corner polygon: sides first, then the figure, with the index
// pointer preventing a second copy.
gobject* gcurvilinear_polygon::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    if (!list) return nullptr;
    SCGObject copy(new gcurvilinear_polygon);
    auto* polygon = As<gcurvilinear_polygon>(copy.get());
    for (gobject* side : live_items(m_segments))
        if (gobject* c = side->copy_to_list(list)) polygon->m_segments.add(c);
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

void gcurvilinear_polygon::get_point_list(gob_list& list) {
    // Taking only the start of each side lists each corner once, which relies on the sides running
    // head to tail.
    for (gobject* side : live_items(m_segments)) list.add(As<gpolygon_segment>(side)->point1());
}

// The sign is dropped only after summing, since single sides may count negatively. The calls are
// virtual, so a derived side can add its own share.
SCReal gcurvilinear_polygon::area() {
    SCReal sum(0);
    for (gobject* side : live_items(m_segments)) sum += As<gpolygon_segment>(side)->area_contribution();
    return fabs(sum);
}

SCReal gcurvilinear_polygon::perimeter() {
    SCReal sum(0);
    for (gobject* side : live_items(m_segments)) sum += As<gpolygon_segment>(side)->perimeter_contribution();
    return fabs(sum);
}

gpolygon_segment* gcurvilinear_polygon::create_segment(gpoint* a, gpoint* b) { return new gpolygon_segment(a, b); }

// The base version ignores the curve and makes a straight side; an override can use it to build a
// curved one.
gpolygon_segment* gcurvilinear_polygon::create_approximation_segment(gpoint* a, gpoint* b, gobject*) {
    return create_segment(a, b);
}

gpolygon_segment* gcurvilinear_polygon::create_ngon_segment(gpoint* a, gpoint* b, gngon*) {
    return create_segment(a, b);
}

gpolygon_segment* gcurvilinear_polygon::create_segment_or_approximation_segment(gpoint* a, gpoint* b) {
    if (gobject* arc = a->shares_arc(b)) return create_approximation_segment(a, b, arc);
    return create_segment(a, b);
}

// A common arc takes precedence over a common ngon, and a straight side is the fallback. The
// points need not be joined by anything.
gpolygon_segment* gcurvilinear_polygon::create_appropriate_segment(gpoint* a, gpoint* b, bool) {
    if (gobject* arc = a->shares_arc(b)) return create_approximation_segment(a, b, arc);
    if (gngon* ngon = a->shares_ngon(b)) return create_ngon_segment(a, b, ngon);
    return create_segment(a, b);
}

// Makes one side per point, the last leading back to the first: three points give 0-1, 1-2 and
// 2-0. This order already runs head to tail, so no side needs turning.
void gcurvilinear_polygon::populate_from_point_list(gpoint** points, int count) {
    if (count < 1) return;
    auto append = [&](gpolygon_segment* side) {
        // Holds the new side while the list takes it over.
        SCGObject hold(side);
        m_segments.add(side);
    };
    for (int k = 0; k + 1 < count; ++k) append(create_appropriate_segment(points[k], points[k + 1], true));
    append(create_appropriate_segment(points[count - 1], points[0], true));
}

// Accepts neighbours joined by an ngon as well as by a line or arc, which is wider than the test
// for corner polygons.
bool gcurvilinear_polygon::create_from_point_selection(gob_list* list, gcurvilinear_polygon* polygon, bool create) {
    std::vector<gpoint*> points;
    if (!list || !selected_points(list, points)) return false;
    if (!chain_points(points, [](gpoint* p, gpoint* q) { return p->shares_line_or_arc_or_ngon(q) != nullptr; }))
        return false;
    if (create) polygon->populate_from_point_list(points.data(), int(points.size()));
    return true;
}

// Turns the selected segments into sides, orders them into a ring, optionally adds the missing
// last side, and finally turns them head to tail. The chain grows only from its latest side, so an
// open chain is found only if the list starts with one of its end pieces: BC, AB, CD fails where
// AB, BC, CD succeeds.
bool gcurvilinear_polygon::create_from_segment_selection(gob_list* list, gcurvilinear_polygon* polygon, bool create,
                                                         bool close_open_chain) {
    if (!list) return false;
    // Curve approximations are not part of the graph yet, so every candidate is a segment or vector.
    std::vector<gsegment*> candidates;
    for (gobject* g : live_items(*list)) {
        if (!g->selected()) continue;
        int t = g->type();
        if ((t == kTypeSegment || t == kTypeVector) && dynamic_cast<gsegment*>(g))
            candidates.push_back(As<gsegment>(g));
        else if (t == kTypePoint || t == kTypeCongruence3 || t == kTypeCongruence4) continue;
        else if (visible(g)) return false;
    }
    if (candidates.size() < 2) return false;
    // Keeps the new sides alive until the function returns, so that each early return releases
    // them. They are needed even without create, because the checks work on sides.
    std::vector<SCGObject> held;
    std::vector<gpolygon_segment*> sides;
    for (gsegment* c : candidates) {
        sides.push_back(polygon->create_appropriate_segment(c->point1(), c->point2(), false));
        held.push_back(SCGObject(sides.back()));
    }
    std::size_t n = sides.size();
    for (std::size_t k = 1; k < n; ++k) {
        std::size_t found = k;
        while (found < n && !sides[k - 1]->shared_point(sides[found])) ++found;
        if (found == n) return false;
        bool both = sides[k - 1]->shares_both_points(sides[found]);
        // Two candidates must join the same two points and form a two-sided figure. With three or
        // more, neighbours that join the same two points are refused.
        if (both != (n == 2)) return false;
        std::swap(sides[k], sides[found]);
        // A new side may touch only the one before it, except that the last may meet the first to
        // close the ring. With n = 4, side 2 is tested against side 0, and side 3 only against
        // side 1.
        for (std::size_t j = 0; j + 1 < k; ++j) {
            if (j == 0 && k == n - 1) continue;
            if (sides[k]->shared_point(sides[j])) return false;
        }
    }
    if (!sides.front()->shared_point(sides.back())) {
        if (!close_open_chain) return false;
        // The free ends lie on the outer sides of the chain. For AB, BC, CD they are A and D, and
        // the side added from D to A makes four.
        gpoint* first_free = sides[0]->non_shared_point(sides[1]);
        gpoint* last_free = sides[n - 1]->non_shared_point(sides[n - 2]);
        if (first_free && last_free) {
            sides.push_back(polygon->create_appropriate_segment(last_free, first_free, false));
            held.push_back(SCGObject(sides.back()));
        } else if (n > 2) {
            return false;
        }
    }
    if (!create) return true;
    gpoint* start = sides.front()->shared_point(sides.back());
    if (!start) start = sides[0]->non_shared_point(sides[1]);
    // The first side must leave from start so that its far end is the corner it shares with the
    // second.
    if (sides[0]->point2() == start) sides[0]->change_direction();
    polygon->m_segments.add(sides[0]);
    for (std::size_t k = 1; k < sides.size(); ++k) {
        // Each side is turned to begin where the one before it ends. AB, CB, CA starts at A and
        // becomes AB, BC, CA.
        if (sides[k]->point1() != sides[k - 1]->point2()) sides[k]->change_direction();
        polygon->m_segments.add(sides[k]);
    }
    return true;
}

bool gcurvilinear_polygon::create_from_selection(gob_list* list, gcurvilinear_polygon* polygon, bool close_open_chain) {
    return create_from_segment_selection(list, polygon, true, close_open_chain) ||
           create_from_point_selection(list, polygon, true);
}

// Answers as if an open chain may be closed, so a yes for such a chain holds only for a create
// call that passes close_open_chain as true. The scratch polygon also makes the trial sides.
bool gcurvilinear_polygon::can_create_from_selection(gob_list* list) {
    SCGObject scratch(new gcurvilinear_polygon);
    auto* polygon = As<gcurvilinear_polygon>(scratch.get());
    return create_from_segment_selection(list, polygon, false, true) ||
           create_from_point_selection(list, polygon, false);
}

bool gcurvilinear_polygon::is_rigidly_attached(gobject* object) {
    for (gobject* side : live_items(m_segments))
        if (side->is_rigidly_attached(object)) return true;
    return false;
}

// Each side updates its own mark before it is read. The walk stops at the first marked side,
// leaving later ones unasked in this call.
bool gcurvilinear_polygon::perhaps_mark_for_deletion() {
    if (marked_for_deletion()) return false;
    for (gobject* side : live_items(m_segments)) {
        side->perhaps_mark_for_deletion();
        if (side->marked_for_deletion()) {
            set_state_bit(kBitMarkedForDeletion, true);
            return true;
        }
    }
    return false;
}

bool gcurvilinear_polygon::mark_tentative_deletions() {
    if (!marked_for_deletion()) return false;
    bool any = false;
    mark_elements_tentative(m_segments, any);
    return any;
}

void gcurvilinear_polygon::unmark_used_tentative_deletions() {
    if (!marked_for_deletion()) unmark_elements_tentative(m_segments);
}

void gcurvilinear_polygon::set_implied_selections() { imply_selection(this, m_segments); }
