/*
 * Holds a conic as a numeric value and lets it be copied, transformed, undone and rebuilt. A
 * gellipse carries the value alone; a gcentral_conic also holds the points that define it and the
 * edges that tie it to them. The points supply the value at construction and again in
 * refresh_coefficients, while the edges stay null until on_added_to_constraint_engine makes them.
 * Deletion spreads through state bits: a marked point marks the conic, which tentatively marks its
 * points and edges, and a surviving conic takes such marks back.
 */
#include "geometry/gcurve.h"

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "geometry/conobjTransform.h"
#include "geometry/edge.h"
#include "geometry/edgeCurve.h"
#include "geometry/gtransform.h"

namespace {

// A null handle counts as the origin, so the conic can be computed even when a defining point is
// absent.
s_point position_of(SCGObject const& g) { return g ? g->as_point() : s_point(SCReal(0), SCReal(0)); }
// Sets the tentative mark; true when it was not set before.
bool set_tentative(SCGObject const& g) {
    if (!g || g->tentatively_marked()) return false;
    g->set_state_bit(gobject::kBitTentativelyMarked, true);
    return true;
}

void clear_tentative(SCGObject const& g) {
    if (g) g->set_state_bit(gobject::kBitTentativelyMarked, false);
}

} // namespace

// ---- gellipse ----------------------------------------------------------------------------------------

void gellipse::move(s_point v) { m_value.move(v); }

// There is one level of undo: a second save overwrites the first.
void gellipse::save_state_for_undo() {
    m_undo = m_value;
    set_old_ui_properties();
}

// Swapping instead of assigning keeps the replaced value in m_undo, so a second call redoes what
// the first undid.
int gellipse::undo() {
    std::swap(m_value, m_undo);
    swap_old_and_new_ui_properties();
    return 0;
}

gobject* gellipse::copy_to_list(gob_list* list) {
    // The index pointer remembers the copy made earlier, so repeated requests give the same
    // object. With a null list the call is a mere lookup and creates nothing.
    if (index_pointer()) return index_pointer();
    if (!list) return nullptr;
    SCGObject copy(new gellipse);
    As<gellipse>(copy.get())->m_value = m_value;
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

void gellipse::apply_transform(transform const& t) { m_value.apply_transform(t); }

gobject* gellipse::add_transformed_object(constraint_engine* engine, gtransform* t,
                                          TransformedObjectCreationHandler* handler) {
    if (!engine || !t) return nullptr;
    SCGObject image(new gellipse);
    As<gellipse>(image.get())->m_value = t->get_transform() * m_value;
    image->copy_properties(this);
    engine->add(image.get(), true);
    // The handler hears of the image last, when the engine already has both the image and its link
    // to this conic.
    engine->add_transformation_image(t, this, image.get(), 2);
    if (handler) handler->Notify(SCGObject(this), image, true);
    return image.get();
}

// The image is computed afresh from this conic's value, so repeated updates do not pile up
// rounding. The image must be a gellipse.
void gellipse::update_transformed_object(gobject* image, transform const& t, int, int) {
    auto* other = As<gellipse>(image);
    other->m_value = t * m_value;
    other->set_exists_bits(true);
}

bool gellipse::intersects_region(s_region const& region) { return region.intersects(m_value); }

s_point gellipse::evaluate(SCReal t) {
    int unused = 0;
    return m_value.evaluate(t, unused);
}

// With make false this only answers whether the conic can be placed; step is written only when
// make is true.
bool gellipse::match_construction(construction*& step, bool make) {
    bool const fixed = pinned() || temporarily_fixed();
    edge* e1 = unelim_adjacent_head();
    edge* e2 = e1 ? unelim_adjacent_next() : nullptr;
    switch (graph_degree()) {
    case 0:
        if (make) step = new null_construction(this);
        return true;
    case 2:
        if (fixed) {
            if (make) step = new null_construction(this);
            return true;
        }
        // A missing e2 means that the single edge accounts for the whole degree of 2. If that edge
        // is a dependency ending here, the other object determines the conic and nothing is left
        // to construct.
        if (e1 && !e2 && e1->ce_basic_type() == kCeDependency && e1->second() == this) {
            if (make) step = new null_construction(this);
            return true;
        }
        if (e1 && !e2 && e1->ce_basic_type() == kCeImage) return match_point_transformation_edge(this, e1, step, make);
        return false;
    default:
        // The focus, on-curve and equation edges are matched by the symbolic
        // subclasses; centre and axis relations have no edge class.
        return false;
    }
}

// ---- gcentral_conic -----------------------------------------------------------------------------------

gcentral_conic::gcentral_conic(gpoint* f1, gpoint* f2, gpoint* p, conic_type t)
    : m_first_focus(f1), m_second_focus(f2), m_point_on_curve(p), m_type(t) {
    ellipse() =
        ellipse_foci_point(position_of(m_first_focus), position_of(m_second_focus), position_of(m_point_on_curve), t);
    set_exists_bits(true);
}

// The focus fills two slots so that all three are in use, as copying and transforming require.
// With focus (0,1) and vertex (0,0), the first slot holds (0,0) and the other two hold (0,1).
gcentral_conic::gcentral_conic(gpoint* a, gpoint* b)
    : m_first_focus(b), m_second_focus(a), m_point_on_curve(a), m_type(parabola_type) {
    ellipse() = parabola_focus_vertex(position_of(m_second_focus), position_of(m_first_focus));
    set_exists_bits(true);
}

bool gcentral_conic::perhaps_mark_for_deletion() {
    // The result is true only on the call that sets the mark, so a caller repeating the pass can
    // tell when nothing changes any more.
    if (marked_for_deletion()) return false;
    if (!(is_marked(m_first_focus) || is_marked(m_second_focus) || is_marked(m_point_on_curve))) return false;
    set_state_bit(kBitMarkedForDeletion, true);
    return true;
}

bool gcentral_conic::mark_tentative_deletions() {
    if (!marked_for_deletion()) return false;
    bool newly = set_tentative(m_first_focus_edge);
    // The call stands before || on purpose: written the other way round, a true value in newly
    // would skip the marking of the remaining objects.
    newly = set_tentative(m_second_focus_edge) || newly;
    if (m_type != parabola_type) newly = set_tentative(m_on_curve_edge) || newly;
    newly = set_tentative(m_first_focus) || newly;
    newly = set_tentative(m_second_focus) || newly;
    newly = set_tentative(m_point_on_curve) || newly;
    return newly;
}

void gcentral_conic::unmark_used_tentative_deletions() {
    // The marks sit on the points themselves and another object may have set them, so only a conic
    // that survives clears them.
    if (marked_for_deletion()) return;
    clear_tentative(m_first_focus);
    clear_tentative(m_second_focus);
    clear_tentative(m_point_on_curve);
}

void gcentral_conic::clean_for_deletion() {
    m_first_focus_edge.reset();
    m_second_focus_edge.reset();
    m_on_curve_edge.reset();
}

void gcentral_conic::unmark_used_constraints() {
    clear_tentative(m_first_focus_edge);
    clear_tentative(m_second_focus_edge);
    if (m_type != parabola_type) clear_tentative(m_on_curve_edge);
}

gobject* gcentral_conic::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    if (!list) return nullptr;
    // The points are copied before the conic because its copy is built on their copies. If one of
    // them fails, no conic is added, though points copied before it stay in the list.
    gobject* f1 = m_first_focus ? m_first_focus->copy_to_list(list) : nullptr;
    gobject* f2 = m_second_focus ? m_second_focus->copy_to_list(list) : nullptr;
    gobject* p = m_point_on_curve ? m_point_on_curve->copy_to_list(list) : nullptr;
    if (!f1 || !f2 || !p) return nullptr;
    SCGObject copy(create_same_type(f1, f2, p));
    // The constructor has just computed a value from the copied points; this one replaces it so
    // that the copy has exactly the current coefficients.
    As<gellipse>(copy.get())->ellipse() = ellipse();
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

void gcentral_conic::on_added_to_constraint_engine(constraint_engine* engine) {
    // The edges are made even without an engine; the null test below only skips registering them.
    // A parabola gets no on-curve edge, as its third slot is the focus, which does not lie on the
    // curve.
    m_first_focus_edge = SCGObject(new gconic_focus(first_focus(), this, 0));
    m_second_focus_edge = SCGObject(new gconic_focus(second_focus(), this, 1));
    if (m_type != parabola_type) m_on_curve_edge = SCGObject(new gon_curve(point_on_curve(), this));
    if (!engine) return;
    engine->add_no_display(m_first_focus_edge.get(), true, true);
    engine->add_no_display(m_second_focus_edge.get(), true, true);
    if (m_on_curve_edge) engine->add_no_display(m_on_curve_edge.get(), true, true);
}

gobject* gcentral_conic::add_transformed_object(constraint_engine* engine, gtransform* t,
                                                TransformedObjectCreationHandler* handler) {
    if (!engine || !t) return nullptr;
    // The image is built on the images of the defining points, unlike that of a plain gellipse,
    // which only receives a transformed value. When one of them cannot be had, the result is null
    // and images already obtained remain in the engine.
    gobject* f1 = engine->create_or_get_transformed_object(t, first_focus(), handler, true);
    gobject* f2 = engine->create_or_get_transformed_object(t, second_focus(), handler, true);
    gobject* p = engine->create_or_get_transformed_object(t, point_on_curve(), handler, true);
    if (!f1 || !f2 || !p) return nullptr;
    SCGObject image(create_same_type(f1, f2, p));
    image->copy_properties(this);
    engine->add(image.get(), true);
    engine->add_transformation_image(t, this, image.get(), 0);
    if (handler) handler->Notify(SCGObject(this), image, true);
    return image.get();
}

void gcentral_conic::set_implied_selections() {
    if (!selected()) return;
    if (m_first_focus) m_first_focus->set_state_bit(kBitSelectedInConsequence, true);
    if (m_second_focus) m_second_focus->set_state_bit(kBitSelectedInConsequence, true);
    // For a parabola the third slot repeats the second focus, which the line above has already
    // marked.
    if (m_type != parabola_type && m_point_on_curve) m_point_on_curve->set_state_bit(kBitSelectedInConsequence, true);
}

bool gcentral_conic::requires_incidence_with(gpoint* p) {
    return m_type != parabola_type && p && p == point_on_curve();
}

// Undoes the bookkeeping of copy_to_list for the conic and its points. Without it the next copy
// would return the object from the previous round.
void gcentral_conic::clear_index_pointers() {
    set_index_pointer(nullptr);
    if (m_first_focus) m_first_focus->clear_index_pointers();
    if (m_second_focus) m_second_focus->clear_index_pointers();
    if (m_point_on_curve) m_point_on_curve->clear_index_pointers();
}

// The slots are passed on in their stored order along with the type, so a parabola keeps its
// vertex, focus, focus layout.
gcentral_conic* gcentral_conic::create_same_type(gobject* f1, gobject* f2, gobject* p) {
    return new gcentral_conic(As<gpoint>(f1), As<gpoint>(f2), As<gpoint>(p), m_type);
}

void gcentral_conic::refresh_coefficients() {
    s_point f1, f2;
    // The foci of the old value must be read before it is overwritten, as they give the direction
    // to be kept. With old foci (-1,0) and (1,0) and points now at (2,0) and (1,0), the product
    // below is 2 * -1 = -2, so the points are swapped and the direction stays positive.
    ellipse().get_foci(f1, f2);
    s_point p0 = position_of(m_first_focus);
    s_point p1 = position_of(m_second_focus);
    // Keeps the orientation when one focus is dragged past the other.
    if ((f2 - f1) * (p1 - p0) < SCReal(0)) std::swap(p0, p1);
    s_point p2 = position_of(m_point_on_curve);
    if (m_type == parabola_type) {
        s_ellipse fresh = parabola_focus_vertex(p1, p0);
        // The factor relates the old coefficients to the fresh ones, so it has to be taken before
        // the assignment below discards the old value.
        fresh.apply_scale_factor_to_coefficients(ellipse().scale_factor(fresh));
        ellipse() = fresh;
    } else {
        ellipse() = ellipse_foci_point(p0, p1, p2, m_type);
    }
    set_exists_bits(true);
}

// Only the slot changes: the engine is not told of the new edge or of the one it replaces.
void gcentral_conic::replace_on_curve(gon_curve* e) { m_on_curve_edge = SCGObject(e); }
