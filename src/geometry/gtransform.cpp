#include "geometry/gtransform.h"

#include <utility>

#include "base/Downcast.h"

// ---- gtransform -----------------------------------------------------------------------------

void gtransform::set_transform(transform const& t) {
    m_transform = t;
    set_state_bit(kBitExists, true);
    set_state_bit(kBitValueExists, t.determinant().IsFinite());
}

void gtransform::apply_transform(transform const& t) { set_transform(t * m_transform); }

gobject* gtransform::definition_object() {
    edge* e = get_adjacent_object(kCeTransformDefinition);
    return e ? e->other_vertex(this) : nullptr;
}

bool gtransform::perhaps_mark_for_deletion() {
    if (marked_for_deletion()) return false;
    gob_list* adjacent = adjacent_list();
    if (!adjacent) return false;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next()) {
        if (g->type() != kTypeTransformDefinition) continue;
        gobject* definer = As<edge>(g)->second();
        if (definer && definer->marked_for_deletion()) {
            set_state_bit(kBitMarkedForDeletion, true);
            return true;
        }
    }
    return false;
}

void gtransform::on_mark_constraints_for_deletion() { set_state_bit(kBitTentativelyMarked, true); }

void gtransform::save_state_for_undo() {
    m_previous = m_transform;
    set_old_ui_properties();
}

int gtransform::undo() {
    swap_old_and_new_values();
    swap_old_and_new_ui_properties();
    return 0;
}

void gtransform::swap_old_and_new_values() { std::swap(m_transform, m_previous); }

// ---- central transformations -----------------------------------------------------------------------

void gcentral_transform::save_state_for_undo() {
    m_previous_centre = m_centre;
    m_previous_scalar = m_scalar;
    gtransform::save_state_for_undo();
}

void gcentral_transform::swap_old_and_new_values() {
    gtransform::swap_old_and_new_values();
    std::swap(m_centre, m_previous_centre);
    std::swap(m_scalar, m_previous_scalar);
}

grotation::grotation(s_point centre, SCReal angle) : gcentral_transform(centre, angle) { recompute_transform(); }

void grotation::recompute_transform() { set_transform(rotate(m_scalar, m_centre)); }

gdilatation::gdilatation(s_point centre, SCReal factor) : gcentral_transform(centre, factor) { recompute_transform(); }

void gdilatation::recompute_transform() { set_transform(dilate(m_scalar, m_centre)); }

// ---- reflection and translation -----------------------------------------------------------------------

greflection::greflection(s_line mirror) : m_mirror(mirror) { recompute_transform(); }

void greflection::save_state_for_undo() {
    m_previous_mirror = m_mirror;
    gtransform::save_state_for_undo();
}

void greflection::recompute_transform() { set_transform(reflect(m_mirror)); }

void greflection::swap_old_and_new_values() {
    gtransform::swap_old_and_new_values();
    std::swap(m_mirror, m_previous_mirror);
}

gtranslation::gtranslation(s_vector v) : m_vector(v), m_previous_vector(SCReal(0), SCReal(0)) { recompute_transform(); }

void gtranslation::save_state_for_undo() {
    m_previous_vector = m_vector;
    gtransform::save_state_for_undo();
}

void gtranslation::recompute_transform() { set_transform(translate(m_vector)); }

void gtranslation::swap_old_and_new_values() {
    gtransform::swap_old_and_new_values();
    std::swap(m_vector, m_previous_vector);
}

// ---- gimage ------------------------------------------------------------------------------------------------

gimage::gimage(gtransform* t, gobject* object, int source, int weight) : edge(t, object), m_source(source) {
    set_dof_weight(weight & 0xF);
}

void gimage::set_image(gimage* partner) {
    m_partner = partner;
    if (partner) add_adjacent_edge(partner);
}

bool gimage::mark_tentative_deletions() {
    if (!marked_for_deletion()) return false;
    if (m_partner) m_partner->set_state_bit(kBitMarkedForDeletion, true);
    if (m_source != 0) return false;
    gobject* image = second();
    if (image && image->delete_if_image() && !image->marked_for_deletion()) {
        image->set_state_bit(kBitMarkedForDeletion, true);
        return true;
    }
    return false;
}

void gimage::clean_for_deletion() {
    SCGObject self = m_count > 0 ? SCGObject(this) : SCGObject();
    if (gimage* partner = m_partner) {
        partner->remove_from_adjacent_list(this);
        if (partner->m_partner == this) {
            remove_from_adjacent_list(partner);
            partner->m_partner = nullptr;
        }
    }
    m_partner = nullptr;
    edge::clean_for_deletion();
}

void gimage::Accept(gobjectVisitor& visitor) { visitor.VisitGImage(*this); }
