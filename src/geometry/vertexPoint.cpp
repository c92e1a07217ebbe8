/*
 * Implements points as vertices of a constraint graph. A point holds its position in its value,
 * while its relations to lines, curves, midpoints and ngons are adjacent edges, so the queries
 * scan the adjacency list instead of comparing coordinates. The sharing tests build on each other:
 * a line or segment is tried first, then a curve approximation, then an ngon. Copying and
 * transforming create new points through handles.
 */
#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeCurve.h"
#include "geometry/edgeEquation.h"
#include "geometry/gcurve_approximation.h"
#include "geometry/gmidpoint.h"
#include "geometry/gngon.h"
#include "geometry/gtransform.h"
#include "geometry/vertex.h"

namespace {

// The first adjacent edge of p that answers true, eliminated ones included.
template <class Test>
edge* find_edge(gpoint* p, Test test) {
    // A point may have no adjacency list at all, which counts as having no matching edge.
    gob_list* adjacent = p->adjacent_list();
    if (!adjacent) return nullptr;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next())
        if (test(As<edge>(g))) return As<edge>(g);
    return nullptr;
}

// Vectors and rays have type codes of their own and do not pass this test.
bool is_line_or_segment(gobject* g) { return g && (g->type() == kTypeLine || g->type() == kTypeSegment); }

// Two points are neighbours on an approximation by their edges' indices.
bool neighbours_on(gcurve_approximation* x, edge* mine, edge* theirs) {
    if (x->is_arc()) return true;
    // The indices exist only on approximation-point edges, so both types must be checked before
    // the casts below.
    if (mine->type() != kTypeCurveApproximationPoint || theirs->type() != kTypeCurveApproximationPoint) return false;
    int b = As<gcurve_approximation_point>(mine)->point_index();
    int a = As<gcurve_approximation_point>(theirs)->point_index();
    // Indices 3 and 4 are neighbours on any approximation. The pair 0 and -1 also differs by one,
    // but it counts only when the curve is closed.
    if (a - b == 1 || b - a == 1) return x->closed() || !((a == 0 && b == -1) || (a == -1 && b == 0));
    // Indices that are not consecutive can still count when the approximation reports the stretch
    // between them as indeterminate.
    return x->IsIndeterminateSegment(b, a);
}

} // namespace

// The delegated constructor sets the may-be-temporarily-fixed bit, so it has to be cleared
// afterwards, in the body. The temporarily-fixed bit stays set.
gpoint::gpoint() : gpoint(s_point(SCReal(0), SCReal(0))) { set_state_bit(kBitMayBeTemporarilyFixed, false); }

gpoint::gpoint(s_point const& position) {
    value().set_point(position);
    set_state_bit(kBitTemporarilyFixed, true);
    set_state_bit(kBitMayBeTemporarilyFixed, true);
    set_state_bit(kBitDisplayMark, true);
    set_display_code(1);
}

void gpoint::move(s_point v) { value().set_point(as_point() + v); }

gobject* gpoint::add_transformed_object(constraint_engine* engine, gtransform* t,
                                        TransformedObjectCreationHandler* handler) {
    // Without an engine no image is made and the result is null.
    return engine ? engine->create_or_get_transformed_object(t, this, handler, true) : nullptr;
}

SCGObject gpoint::create_transformed_object(gtransform* t) { return create_transformed_point(t); }

SCGObject gpoint::create_transformed_point(gtransform* t) {
    // A null transform yields a new point at the same position.
    s_point p = t ? t->get_transform() * as_point() : as_point();
    return SCGObject(new gpoint(p));
}

bool gpoint::has_bounding_box(s_region& box) {
    // The box has no extent: both corners are the point itself.
    box = s_region(as_point(), as_point());
    return true;
}

// Tests for an incidence edge to this very line object. A point whose coordinates merely happen to
// satisfy the line's equation gives false.
bool gpoint::on_line(gline* line) {
    gob_list* adjacent = adjacent_list();
    if (!adjacent || !line) return false;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next())
        if (g->type() == kTypeIncidence && As<edge>(g)->second() == line) return true;
    return false;
}

SCGObject gpoint::create_same_type() { return SCGObject(new gpoint(as_point())); }

gobject* gpoint::copy_to_list(gob_list* list) {
    // The index pointer remembers the copy already made, so a point reached through several
    // objects is copied once. It must be cleared before a new round of copying, or the earlier
    // copy is returned.
    if (index_pointer()) return index_pointer();
    if (!list) return nullptr;
    SCGObject copy = create_same_type();
    copy->set_state(state());
    copy->name(get_name());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

bool gpoint::has_numerical_coordinate_constraint() {
    // The type is tested before the cast, so only coordinate edges are asked whether both numbers
    // are fixed.
    return find_edge(this, [](edge* e) {
        return e->type() == kTypeCoordinates && As<gcoordinates>(e)->numerically_fixed_both_coordinates();
    });
}

ganimation* gpoint::get_animation() {
    edge* e = find_edge(this, [](edge* e) { return e->type() == kTypeAnimation; });
    return e ? As<ganimation>(e) : nullptr;
}

// Searches this point's incidence edges, so a segment or vector that is not joined to it by such
// an edge is never considered.
gsegment* gpoint::common_endpoint_of_segment(gpoint* q) {
    edge* found = find_edge(this, [&](edge* e) {
        if (e->type() != kTypeIncidence) return false;
        gobject* s = e->second();
        if (!s || (s->type() != kTypeSegment && s->type() != kTypeVector)) return false;
        gpoint* p1 = As<gsegment>(s)->point1();
        gpoint* p2 = As<gsegment>(s)->point2();
        if (p1 == this) return q == p2;
        return q == p1 && p2 != nullptr;
    });
    return found ? As<gsegment>(found->second()) : nullptr;
}

gobject* gpoint::shares_line(gpoint* q) {
    gob_list* adjacent = adjacent_list();
    if (!adjacent || !q) return nullptr;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next()) {
        auto* e = As<edge>(g);
        if (e->type() == kTypeIncidence && is_line_or_segment(e->second()) && q->on_line(As<gline>(e->second())))
            return e->second();
        // A midpoint hangs on its points by a dependency edge. The first one met ends the scan
        // with the midpoint's own answer, even if that is null.
        gobject* far = e->other_vertex(this);
        if (e->type() == kTypeDependency && far && far->type() == kTypeMidpoint)
            return As<gmidpoint>(far)->shares_line(this, q);
    }
    return nullptr;
}

// Pairs each edge of this point with each edge of q that leads to the same approximation. Sharing
// the curve is not enough: the two edges must also pass neighbours_on.
gobject* gpoint::shares_arc(gpoint* q) {
    gob_list* mine = adjacent_list();
    gob_list* theirs = q ? q->adjacent_list() : nullptr;
    if (!mine || !theirs) return nullptr;
    gob_list_iterator it(*mine);
    while (gobject* g = it.next()) {
        gobject* x = As<edge>(g)->other_vertex(this);
        if (!x || x->type() != kTypeCurveApproximation) continue;
        gob_list_iterator jt(*theirs);
        while (gobject* h = jt.next())
            if (As<edge>(h)->other_vertex(q) == x &&
                neighbours_on(As<gcurve_approximation>(x), As<edge>(g), As<edge>(h)))
                return x;
    }
    return nullptr;
}

gngon* gpoint::shares_ngon(gpoint* q) {
    gobject* a = get_adjacent_vertex_of_type(kTypeNgon);
    // The test on a keeps two points without an ngon from matching as null equal to null.
    return a && q && a == q->get_adjacent_vertex_of_type(kTypeNgon) ? As<gngon>(a) : nullptr;
}

gobject* gpoint::shares_line_or_arc(gpoint* q) {
    gobject* line = shares_line(q);
    return line ? line : shares_arc(q);
}

gobject* gpoint::shares_line_or_arc_or_ngon(gpoint* q) {
    gobject* side = shares_line_or_arc(q);
    return side ? side : shares_ngon(q);
}

bool gpoint::is_on_both_axes() {
    int axes = 0;
    // The search serves as a counting loop: the test answers true at the second axis incidence,
    // which stops the scan. The edge it returns is ignored because the count holds the answer.
    find_edge(this, [&](edge* e) {
        gobject* line = e->second();
        if (e->type() == kTypeIncidence && line && line->type() == kTypeLine && As<gline>(line)->is_axis()) ++axes;
        return axes >= 2;
    });
    return axes >= 2;
}
