// Selection, snapping and polygon totals of an object list: services for an
// interactive editor, read from the objects' current positions.

#include "base/Downcast.h"
#include "geometry/goblist.h"
#include "geometry/gpolygon.h"
#include "geometry/vertex.h"

namespace {

bool finite_region(s_region const& r) {
    return is_finite_value(r.xmin) && is_finite_value(r.xmax) && is_finite_value(r.ymin) && is_finite_value(r.ymax);
}

bool shown(gobject* g) { return g->exists() && g->state_bit(gobject::kBitVisible); }

bool is_point(gobject* g) { return g->type() == kTypePoint; }
bool is_round(gobject* g) { return g->type() == kTypeArc || g->type() == kTypeBasicCircle || g->type() == kTypeCircle; }
bool is_straight(gobject* g) {
    int t = g->type();
    return t == kTypeLine || t == kTypeSegment || t == kTypeRay || t == kTypeVector;
}
bool is_curve(gobject* g) {
    int t = g->type();
    return is_round(g) || t == kTypeEllipse || t == kTypeCurve || t == kTypeFunction || t == kTypeCurveOther;
}

// Points have no region test of their own: a shown point meets the region that contains it.
bool meets(gobject* g, s_region const& region) {
    if (!shown(g)) return false;
    if (is_point(g)) return region.contains(g->as_point());
    return g->intersects_region(region);
}

// Averages the two end points: ends (2, 4) and (6, 8) give (4, 6), which must lie in the region.
// The type test comes first because the downcast is valid only for segments and vectors, and a
// missing end point means no midpoint.
bool midpoint_in(gobject* g, s_region const& region) {
    if (g->type() != kTypeSegment && g->type() != kTypeVector) return false;
    auto* s = As<gsegment>(g);
    gpoint* p1 = s->point1();
    gpoint* p2 = s->point2();
    if (!p1 || !p2) return false;
    s_point a = p1->as_point();
    s_point b = p2->as_point();
    return region.contains(s_point((a.x + b.x) * SCReal(0.5), (a.y + b.y) * SCReal(0.5)));
}

} // namespace

// Maps the type to a bit of m_selectable, so a mask of binary 1010 admits points and segments. Bit
// 0 stands for no type here; the linear snap search reads it instead. Types without a case, such
// as polygons, cannot be picked, and they return before the -1 could be used as a shift count.
bool gob_list::type_selectable(gobject* g) const {
    if (!g) return false;
    int bit = -1;
    switch (g->type()) {
    case kTypePoint: bit = 1; break;
    case kTypeLine: bit = 2; break;
    case kTypeSegment: bit = 3; break;
    case kTypeArc:
    case kTypeBasicCircle:
    case kTypeCircle: bit = 4; break;
    case kTypeEllipse:
    case kTypeCurve:
    case kTypeFunction:
    case kTypeCurveOther: bit = 5; break;
    case kTypeVector: bit = 6; break;
    default: return false;
    }
    return (m_selectable >> bit) & 1u;
}

// A point beats everything else, and the first one found is kept. Between two other objects the
// newcomer wins only if its midpoint is in the region and the current one's is not, so ties go to
// the earlier object in the list.
bool gob_list::prefer_to_select(gobject* candidate, gobject* current, s_region const& region) {
    if (!current) return true;
    if (is_point(current)) return false;
    if (is_point(candidate)) return true;
    return midpoint_in(candidate, region) && !midpoint_in(current, region);
}

gobject* gob_list::select_object(s_region const& region) {
    if (!finite_region(region)) return nullptr;
    gobject* best = nullptr;
    gob_list_iterator it(*this);
    while (gobject* g = it.next())
        if (type_selectable(g) && meets(g, region) && prefer_to_select(g, best, region)) best = g;
    return best;
}

// Returns the full count, which may exceed the two objects handed out. From the third object on,
// only a polygon can displace an earlier one: selecting a point, a segment and then polygon P
// gives 3, with P first and the segment second.
int gob_list::get_selected(gobject*& first, gobject*& second) {
    first = second = nullptr;
    int n = 0;
    gob_list_iterator it(*this);
    while (gobject* g = it.next()) {
        if (!g->selected() || !g->state_bit(gobject::kBitVisible)) continue;
        ++n;
        if (n == 1) first = g;
        else if (n == 2) second = g;
        else if (g->type() == kTypePolygon) {
            if (first->type() != kTypePolygon) first = g;
            else second = g;
        }
    }
    return n;
}

// Returns 0 for nothing, 3 for one straight object, 4 for two, and 5 as soon as a round one is
// involved. With bit 0 clear, a line L followed by a segment that merely crosses the region gives
// 3; if the segment's midpoint lies inside, the result is 4.
int gob_list::perhaps_get_linear_snap_object(s_region const& region, gobject*& first, gobject*& second) {
    first = second = nullptr;
    bool const round_too = m_selectable & 1u;
    auto linear = [&](gobject* g) { return is_straight(g) || (round_too && is_round(g)); };
    gob_list_iterator it(*this);
    while (gobject* g = it.next()) {
        if (!linear(g) || !meets(g, region)) continue;
        if (!first) {
            first = g;
            continue;
        }
        // Without the bit only a segment's midpoint makes a second snap object.
        if (round_too || midpoint_in(g, region)) {
            second = g;
            break;
        }
    }
    if (!first) return 0;
    if (second) return is_round(first) || is_round(second) ? 5 : 4;
    return is_round(first) ? 5 : 3;
}

// Tries points, then linear objects, then curves, so a point wins wherever it stands in the list.
// A circle passed over by the linear search because bit 0 is clear is still found by the last
// pass.
int gob_list::get_snap_objects(s_region const& region, gobject*& first, gobject*& second) {
    first = second = nullptr;
    if (!finite_region(region)) return 0;
    gob_list_iterator points(*this);
    while (gobject* g = points.next())
        if (is_point(g) && meets(g, region)) {
            first = g;
            return 1;
        }
    if (int code = perhaps_get_linear_snap_object(region, first, second)) return code;
    gob_list_iterator curves(*this);
    while (gobject* g = curves.next())
        if (is_curve(g) && meets(g, region)) {
            first = g;
            return 5;
        }
    return 0;
}

void gob_list::copy_selected_entities(gob_list* target) {
    clear_index_pointers();
    gob_list_iterator it(*this);
    // Objects selected in consequence are copied along with the directly selected ones. The
    // copying itself is left to the virtual copy_to_list, whose default adds nothing.
    while (gobject* g = it.next())
        if (g->selected() || g->state_bit(gobject::kBitSelectedInConsequence)) g->copy_to_list(target);
}

void gob_list::draw(SCWorldWindow* window) {
    gob_list_iterator it(*this);
    while (gobject* g = it.next()) g->draw(window);
}

void gob_list::draw_highlights(SCWorldWindow* window) {
    gob_list_iterator it(*this);
    while (gobject* g = it.next()) g->draw_highlights(window);
}

namespace {

bool finite_corners(gpolygon* p) {
    for (s_point const& c : p->get_points())
        if (!is_finite_value(c.x) || !is_finite_value(c.y)) return false;
    return true;
}

// A polygon with a corner at a non-finite position counts but adds nothing to the sums.
template <class F>
void for_each_shown_polygon(gob_list const& list, F f) {
    gob_list_iterator it(list);
    while (gobject* g = it.next())
        if (g->type() == kTypePolygon && shown(g)) f(As<gpolygon>(g));
}

} // namespace

int gob_list::number_of_polygons() {
    int n = 0;
    for_each_shown_polygon(*this, [&](gpolygon*) { ++n; });
    return n;
}

SCReal gob_list::total_polygon_area() {
    SCReal sum(0);
    for_each_shown_polygon(*this, [&](gpolygon* p) {
        // Corners are checked before the area is computed; the test on the result then catches
        // finite but huge corners whose products overflow. One such polygon therefore cannot spoil
        // the whole sum.
        SCReal a = finite_corners(p) ? p->area() : SCReal(0);
        if (is_finite_value(a)) sum += a;
    });
    return sum;
}

SCReal gob_list::total_polygon_perimeter() {
    SCReal sum(0);
    for_each_shown_polygon(*this, [&](gpolygon* p) {
        SCReal a = finite_corners(p) ? p->perimeter() : SCReal(0);
        if (is_finite_value(a)) sum += a;
    });
    return sum;
}

// Only bit 0 of the argument counts, so 2 acts like 0. With weights 1 and 2 and a degree of 5 at
// v, switching on leaves 2 and switching off restores 5. The old flag is not consulted, so
// repeating a call with the same value shifts the degree again; calls have to alternate. Deleted
// items are included both ways, which keeps the two adjustments equal.
void gob_list::eliminated(gobject* v, unsigned on) {
    gob_list_iterator it(*this);
    while (gobject* g = it.next_including_deleted_items()) {
        g->set_state_bit(gobject::kBitEliminated, on & 1u);
        if (v) v->add_graph_degree((on & 1u) ? -g->dof_weight() : g->dof_weight());
    }
}
