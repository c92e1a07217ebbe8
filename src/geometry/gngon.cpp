/*
 * Represents a regular polygon by a centre, a vertex 0 and a side count, and derives everything
 * else by rotation. Vertex k is vertex 0 turned by -2*pi*k/n, so the steps that start from a known
 * vertex k turn it by +2*pi*k/n to recover vertex 0. match_construction chooses a step from the
 * edges not yet eliminated. A step's prepare_construction must run first, because it resolves
 * edges to the objects at their far ends; inputs_exist and do_construction then work on those.
 * Results go through place, which writes the centre and vertex 0 points.
 */
#include "geometry/gngon.h"

#include <cmath>
#include <numbers>

#include "base/Downcast.h"
#include "geometry/edge.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// An unset reference counts as having no value, so inputs_exist is false on a step that has not
// been prepared.
bool has_value(SCGObject const& g) { return g && g->value_exists(); }

gobject* far_end(edge* e, gobject* from) { return e->other_vertex(from); }

s_point rotated_about(s_point p, s_point centre, double angle) { return rotate(SCReal(angle), centre) * p; }

// The points joined by n-gon point edges, with their indices.
template <class F>
void for_each_vertex_point(gobject* ngon, F f) {
    // Without an adjacency list the callback is never called.
    if (!ngon->adjacent_list()) return;
    gob_list_iterator it(*ngon->adjacent_list());
    while (gobject* g = it.next())
        if (g->type() == kTypeNgonPoint) {
            auto* e = As<gngon_point>(g);
            // The point is the first end of the edge by the way gngon_point is constructed; the
            // n-gon is the second.
            f(e->first(), e->vertex_index());
        }
}

} // namespace

// ---- gngon ----------------------------------------------------------------------------------------------

gngon::gngon(gpoint* centre, gpoint* first_vertex, int side_count)
    : m_center(centre), m_first_vertex(first_vertex), m_side_count(side_count) {}

gpoint* gngon::center() const { return As<gpoint>(m_center.get()); }
gpoint* gngon::first_vertex() const { return As<gpoint>(m_first_vertex.get()); }

SCReal gngon::radius() const { return distance(center()->as_point(), first_vertex()->as_point()); }

SCReal gngon::perimeter() const {
    if (!has_valid_side_count()) return SCReal(0);
    double n = m_side_count;
    // Each side is a chord of length 2r sin(pi/n). For n = 6 and r = 1 that is 2 * 0.5 = 1, so the
    // perimeter is 6.
    return SCReal(n) * (SCReal(2) * radius() * SCReal(std::sin(std::numbers::pi / n)));
}

SCReal gngon::area() const {
    if (!has_valid_side_count()) return SCReal(0);
    double n = m_side_count;
    SCReal r = radius();
    // Sums n triangles with apex at the centre, each r*r*sin(2*pi/n)/2. For n = 4 and r = 1 this
    // gives 4 * 0.5 = 2.
    return SCReal(n) * (r * r * SCReal(std::sin(kTwoPi / n)) * SCReal(0.5));
}

s_point gngon::vertex_position(int k) const {
    s_point v0 = first_vertex()->as_point();
    // Also keeps a side count of 0 out of the division below.
    if (!has_valid_side_count()) return v0;
    // The index needs no wrapping, since a full turn changes nothing: for n = 5, k = -1 and k = 4
    // name the same vertex.
    return rotated_about(v0, center()->as_point(), -kTwoPi * k / m_side_count);
}

void gngon::copy_data(gobject* other) {
    // Only the side count is taken over; the centre and vertex 0 references stay as they are.
    if (other && other->type() == kTypeNgon) m_side_count = As<gngon>(other)->m_side_count;
}

gobject* gngon::copy_to_list(gob_list* list) {
    // A polygon already copied returns that copy, so repeated calls add nothing to the list.
    if (index_pointer()) return index_pointer();
    if (!list) return nullptr;
    gobject* centre = m_center->copy_to_list(list);
    gobject* v0 = m_first_vertex->copy_to_list(list);
    // Only point copies can define an n-gon.
    if (!centre || !v0 || centre->type() != kTypePoint || v0->type() != kTypePoint) return nullptr;
    SCGObject copy(new gngon(As<gpoint>(centre), As<gpoint>(v0), m_side_count));
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

bool gngon::match_construction(construction*& step, bool make) {
    edge* e[2] = {nullptr, nullptr};
    if (adjacent_list()) {
        gob_list_iterator it(*adjacent_list());
        // Takes the first two uneliminated edges in list order. Slots that stay null get code -1
        // below, which matches no edge kind.
        for (edge*& slot : e) {
            gobject* g = it.unelim_next();
            slot = g ? As<edge>(g) : nullptr;
        }
    }
    auto code = [](edge* x) { return x ? x->ce_type() : -1; };
    // The n-gon's edges have weight 2, and the cases follow that: no edge at degree 0, one at 2,
    // two at 4. Other degrees have no step.
    switch (graph_degree()) {
    case 0:
        if (make) step = new null_construction(this);
        return true;
    case 2:
        if (code(e[0]) == kCeNgonCenter) {
            if (make) step = new null_construction(this);
            return true;
        }
        if (code(e[0]) == kCeNgonPoint) {
            if (make) step = new construct_ngon_p(this, e[0]);
            return true;
        }
        return false;
    case 4:
        if (!e[1]) return false;
        if (code(e[0]) == kCeNgonCenter) {
            // Only a point edge places the polygon with its centre here; a side edge has no step.
            if (code(e[1]) != kCeNgonPoint) return false;
            if (make) step = new construct_ngon_p(this, e[1]);
            return true;
        }
        if (code(e[0]) == kCeNgonPoint) {
            if (make) step = new construct_ngon_p_p(this, e[0], e[1]);
            return true;
        }
        return false;
    default: return false;
    }
}

bool gngon::perhaps_mark_for_deletion() {
    if (marked_for_deletion()) return false;
    // Both defining points must be set, as they are dereferenced without a test.
    bool marked = center()->marked_for_deletion() || first_vertex()->marked_for_deletion();
    if (!marked)
        for_each_vertex_point(this, [&](gobject* p, int k) {
            // IndexInRange accepts every index here; it is virtual, so a derived class can make
            // some vertex points not count.
            if (IndexInRange(k) && p->marked_for_deletion()) marked = true;
        });
    if (marked) set_state_bit(kBitMarkedForDeletion, true);
    return marked;
}

bool gngon::mark_tentative_deletions() {
    // Returns true only when the centre gets a new mark; an n-gon that is not being deleted leaves
    // it alone.
    if (!marked_for_deletion() || center()->tentatively_marked()) return false;
    center()->set_state_bit(kBitTentativelyMarked, true);
    return true;
}

void gngon::unmark_used_tentative_deletions() {
    if (marked_for_deletion()) return;
    // A surviving n-gon still needs both points, so it clears marks that a deleted n-gon sharing
    // them may have set. This must therefore run after the marking pass.
    center()->set_state_bit(kBitTentativelyMarked, false);
    first_vertex()->set_state_bit(kBitTentativelyMarked, false);
}

void gngon::perhaps_select() {
    bool all = true;
    // One vertex point that is not chosen is enough to prevent selection.
    for_each_vertex_point(this, [&](gobject* p, int) { all = all && chosen(p); });
    if (all) set_state_bit(kBitSelectedInConsequence, true);
}

// ---- edges ------------------------------------------------------------------------------------------------

gngon_center::gngon_center(gobject* centre, gobject* ngon) : edge(centre, ngon) { set_dof_weight(2); }

gngon_point::gngon_point(gobject* point, gobject* ngon, int index) : edge(point, ngon), m_index(index) {
    set_dof_weight(2);
}

SCGObject gngon_center::copy_edge(gobject* first, gobject* second) {
    return SCGObject(new gngon_center(first, second));
}

SCGObject gngon_point::copy_edge(gobject* first, gobject* second) {
    // The index must go along, because it alone says which vertex the point stands for.
    return SCGObject(new gngon_point(first, second, m_index));
}

gngon_side::gngon_side(gobject* side, gobject* ngon, int first_index, int second_index)
    : edge(side, ngon), m_first_index(first_index), m_second_index(second_index) {
    set_dof_weight(2);
}

SCGObject gngon_side::copy_edge(gobject* first, gobject* second) {
    return SCGObject(new gngon_side(first, second, m_first_index, m_second_index));
}

// ---- n-gon steps ----------------------------------------------------------------------------------------

gngon* ngon_construction::ngon() const { return As<gngon>(m_ngon.get()); }

void ngon_construction::make_outputs_non_existant() {
    // The object and the step each keep an existence state; both are changed together here and in
    // place.
    m_ngon->set_exists_bits(false);
    record_output_exists(false);
}

void ngon_construction::set_output_dof() { m_ngon->set_dof_weight(0); }

bool ngon_construction::usable_side_count() {
    // On failure the output is already marked non-existent, so a caller only has to return.
    if (ngon()->has_valid_side_count()) return true;
    make_outputs_non_existant();
    return false;
}

void ngon_construction::place(s_point centre, s_point first_vertex) {
    // The n-gon has no coordinates of its own: radius, area and vertex positions are all computed
    // from these two points.
    ngon()->center()->value().set_point(centre);
    ngon()->first_vertex()->value().set_point(first_vertex);
    m_ngon->set_exists_bits(true);
    record_output_exists(true);
}

construct_ngon_p::construct_ngon_p(gngon* ngon, edge* point_edge) : ngon_construction(ngon), m_edge(point_edge) {}

void construct_ngon_p::prepare_construction() {
    auto* e = As<gngon_point>(m_edge.get());
    // Point and index are cached here, so a later change of the edge's index is not seen until the
    // step is prepared again.
    m_point = far_end(e, m_ngon.get());
    m_index = e->vertex_index();
}

bool construct_ngon_p::inputs_exist() { return has_value(m_edge) && has_value(m_point); }

void construct_ngon_p::do_construction() {
    if (!usable_side_count()) return;
    gngon* g = ngon();
    // Read both positions before place is called, since it may overwrite the very point that
    // m_point refers to.
    s_point c = g->center()->as_point();
    s_point p = m_point->as_point();
    if (m_point.get() == g->first_vertex()) place(c, rotated_about(p, c, kTwoPi * m_index / g->side_count()));
    else place(p, g->first_vertex()->as_point());
}

construct_ngon_p_p::construct_ngon_p_p(gngon* ngon, edge* first, edge* second)
    : ngon_construction(ngon), m_first_edge(first), m_second_edge(second) {}

void construct_ngon_p_p::prepare_construction() {
    auto* a = As<gngon_point>(m_first_edge.get());
    auto* b = As<gngon_point>(m_second_edge.get());
    m_first_point = far_end(a, m_ngon.get());
    m_second_point = far_end(b, m_ngon.get());
    m_first_index = a->vertex_index();
    m_second_index = b->vertex_index();
}

bool construct_ngon_p_p::inputs_exist() {
    return has_value(m_first_edge) && has_value(m_second_edge) && has_value(m_first_point) && has_value(m_second_point);
}

void construct_ngon_p_p::do_construction() {
    if (!usable_side_count()) return;
    int n = ngon()->side_count();
    int a = m_second_index - m_first_index;
    // Counts the steps from the first vertex to the second going upwards, for indices within one
    // turn. With n = 4, indices 3 and 0 give -3, which becomes 1.
    if (a < 0) a += n;
    double theta = kTwoPi * a / n;
    // The centre and the two points form an isosceles triangle: theta is its angle at the centre
    // and alpha each angle at the chord. Above half a turn alpha is negative, which moves the
    // centre to the other side of the chord.
    double alpha = (std::numbers::pi - theta) * 0.5;
    s_point p1 = m_first_point->as_point();
    s_point p2 = m_second_point->as_point();
    s_vector h = (p2 - p1) * SCReal(0.5);
    SCReal length = h.length();
    s_vector u = h.perpendicular();
    // Alpha reaches pi/2 when both edges have the same index, where the tangent has no usable
    // value; the distance is then taken as 0.
    bool flat = std::fabs(alpha - std::numbers::pi / 2) < 1e-8 || std::fabs(alpha + std::numbers::pi / 2) < 1e-8;
    // Height of the centre above the chord, from half the chord and alpha. For n = 4 and indices 0
    // and 1, alpha is pi/4, so points 2 apart put the centre 1 away from the chord. Opposite
    // corners give alpha = 0 and a centre at the chord's middle.
    SCReal dist = flat ? SCReal(0) : length * SCReal(std::tan(alpha));
    s_point c = p1 + h - dist * u;
    place(c, rotated_about(p2, c, kTwoPi * m_second_index / n));
}

construct_ngon_center::construct_ngon_center(gngon* ngon, edge* centre_edge)
    : ngon_construction(ngon), m_edge(centre_edge) {}

void construct_ngon_center::prepare_construction() { m_centre = far_end(As<edge>(m_edge.get()), m_ngon.get()); }

bool construct_ngon_center::inputs_exist() { return has_value(m_edge) && has_value(m_centre); }

void construct_ngon_center::do_construction() {
    if (!usable_side_count()) return;
    // Vertex 0 keeps its position, so moving the centre changes both the radius and the
    // orientation.
    place(m_centre->as_point(), ngon()->first_vertex()->as_point());
}

construct_ngon_center_p::construct_ngon_center_p(gngon* ngon, edge* centre_edge, edge* point_edge)
    : ngon_construction(ngon), m_centre_edge(centre_edge), m_point_edge(point_edge) {}

void construct_ngon_center_p::prepare_construction() {
    m_centre = far_end(As<edge>(m_centre_edge.get()), m_ngon.get());
    auto* e = As<gngon_point>(m_point_edge.get());
    m_point = far_end(e, m_ngon.get());
    m_index = e->vertex_index();
}

bool construct_ngon_center_p::inputs_exist() {
    return has_value(m_centre_edge) && has_value(m_point_edge) && has_value(m_centre) && has_value(m_point);
}

void construct_ngon_center_p::do_construction() {
    if (!usable_side_count()) return;
    int n = ngon()->side_count();
    int k = m_index < 0 ? m_index + n : m_index;
    s_point c = m_centre->as_point();
    s_point p = m_point->as_point();
    // Index 0 uses the point directly, with no rounding from a rotation. For n = 5, index -1
    // becomes 4 and the point is turned by 8*pi/5.
    place(c, k == 0 ? p : rotated_about(p, c, kTwoPi * k / n));
}

construct_ngon_center_side::construct_ngon_center_side(gngon* ngon, edge* centre_edge, edge* side_edge)
    : ngon_construction(ngon), m_centre_edge(centre_edge), m_side_edge(side_edge) {}

void construct_ngon_center_side::prepare_construction() {
    m_centre = far_end(As<edge>(m_centre_edge.get()), m_ngon.get());
    auto* e = As<gngon_side>(m_side_edge.get());
    m_side = far_end(e, m_ngon.get());
    m_first_index = e->first_index();
    m_second_index = e->second_index();
}

bool construct_ngon_center_side::inputs_exist() {
    return has_value(m_centre_edge) && has_value(m_side_edge) && has_value(m_centre) && has_value(m_side);
}

void construct_ngon_center_side::do_construction() {
    if (!usable_side_count()) return;
    int n = ngon()->side_count();
    // The smaller index is chosen before negative values are wrapped. A side with indices -1 and 0
    // thus gives -1 and then n - 1; wrapping first would pick 0.
    int k = m_first_index < m_second_index ? m_first_index : m_second_index;
    s_point c = m_centre->as_point();
    s_line side = m_side->as_line();
    s_line perpendicular = line_al_tp(side, SCReal(std::numbers::pi / 2), c);
    // The perpendicular from the centre meets the side at its middle, halfway between vertices k
    // and k+1. Turning it by pi/n, 30 degrees for a hexagon, aims it at vertex k, so its crossing
    // with the side line is that vertex.
    s_line turned = rotate(SCReal(std::numbers::pi / n), c) * perpendicular;
    int status = 0;
    s_point x = point_tl_tl(turned, side, status, c);
    if (k < 0) k += n;
    place(c, k == 0 ? x : rotated_about(x, c, kTwoPi * k / n));
}

// ---- the vertex point ------------------------------------------------------------------------------------

construct_c_ngon_special_point::construct_c_ngon_special_point(gbasic_geomobj* point, edge* point_edge, bool skip)
    : m_skip(skip), m_edge(point_edge), m_point(point) {}

void construct_c_ngon_special_point::prepare_construction() {
    edge* e = As<edge>(m_edge.get());
    m_ngon = far_end(e, m_point.get());
    // The n-gon is made ready for this edge before its value is tested or read.
    if (m_ngon) m_ngon->prepare_contents(e);
}

bool construct_c_ngon_special_point::inputs_exist() { return has_value(m_ngon); }

void construct_c_ngon_special_point::make_outputs_non_existant() {
    m_point->set_exists_bits(false);
    record_output_exists(false);
}

void construct_c_ngon_special_point::set_output_dof() { m_point->set_dof_weight(0); }

void construct_c_ngon_special_point::do_construction() {
    // A skipped step changes neither the point nor the recorded existence.
    if (m_skip) return;
    auto* g = As<gngon>(m_ngon.get());
    // Needed although vertex_position accepts any side count: below 3 it returns vertex 0, and the
    // point would be placed there as if it existed.
    if (!g->has_valid_side_count()) {
        make_outputs_non_existant();
        return;
    }
    // The index is read from the edge on each run, so set_vertex_index takes effect without
    // preparing the step again.
    As<gbasic_geomobj>(m_point.get())->set_point(g->vertex_position(As<gngon_point>(m_edge.get())->vertex_index()));
    record_output_exists(true);
}
