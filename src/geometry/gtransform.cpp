/*
 * Keeps the matrix of a geometric transformation in step with the values that define it, such as a
 * centre and scalar, a mirror line or a vector. Each recompute_transform builds the matrix from
 * those values and hands it to set_transform, while match_construction picks the step that can
 * determine them from the remaining edges. Saving, undoing and keeping values treat matrix and
 * defining values together, with each subclass adding its own fields to the base method. Image
 * edges come in source and image pairs, from which a rotation or dilatation can measure its scalar
 * and which are marked and unlinked together.
 */
#include "geometry/gtransform.h"

#include <utility>

#include "base/Downcast.h"
#include "geometry/conobjTransform.h"
#include "geometry/edge.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Compared with a squared length, so it stands for a distance of 1e-4.
constexpr double kTinyNorm = 1e-8;

// The first two uneliminated edges, walked without the list's cursor.
void first_two_edges(gobject* v, edge*& e1, edge*& e2) {
    // Both results are cleared first, so a vertex with no list or a single edge leaves null in
    // what was not found.
    e1 = e2 = nullptr;
    gob_list* adjacent = v->adjacent_list();
    if (!adjacent) return;
    gob_list_iterator it(*adjacent);
    if (gobject* g = it.unelim_next()) e1 = As<edge>(g);
    if (gobject* g = e1 ? it.unelim_next() : nullptr) e2 = As<edge>(g);
}

bool is_point(gobject const* g) { return g && g->type() == kTypePoint; }

// Demands the exact type, so a segment or vector does not pass as a line.
bool is_plain_line(gobject const* g) { return g && g->type() == kTypeLine; }

// Degree 0: nothing left to satisfy; the common first row of every matcher.
bool match_free(gobject* v, construction*& step, bool make) {
    if (make) step = new null_construction(v);
    return true;
}

// Degree 2 through the definition edge; the step is made by the caller.
edge* definition_edge_at_degree_2(gobject* v) {
    if (v->graph_degree() != 2) return nullptr;
    edge *e1, *e2;
    first_two_edges(v, e1, e2);
    // Only the first uneliminated edge is considered; null tells the matcher to refuse.
    return code_of(e1) == kCeTransformDefinition ? e1 : nullptr;
}

} // namespace

// ---- gtransform -----------------------------------------------------------------------------

void gtransform::set_transform(transform const& t) {
    m_transform = t;
    set_state_bit(kBitExists, true);
    // The transformation exists from now on, but its value counts only while the determinant is
    // finite.
    set_state_bit(kBitValueExists, t.determinant().IsFinite());
}

// Changes the matrix alone. The defining values of a subclass stay as they are, so its next
// recompute_transform replaces this product.
void gtransform::apply_transform(transform const& t) { set_transform(t * m_transform); }

// A live definition edge found once is kept (the image edges sort before it,
// so a scan per image lookup would grow with the images); deletion sweeps and
// undo make the transformation look again. Without one, the scan is repeated
// whenever the number of adjacent edges changed.
gobject* gtransform::definition_object() {
    std::uint32_t count = adjacent_list() ? std::uint32_t(adjacent_list()->count()) : 0;
    // With an edge in hand, the edge count plays no part. Without one, the stamp is the count at
    // the last scan: if nothing was found among 3 edges, a fourth makes 3 differ from 4 and the
    // scan runs again.
    bool kept = m_definition ? m_definition->is_live() && m_definition_stamp != kNoStamp : m_definition_stamp == count;
    if (!kept) {
        m_definition = get_adjacent_object(kCeTransformDefinition);
        m_definition_stamp = count;
    }
    return m_definition ? m_definition->other_vertex(this) : nullptr;
}

bool gtransform::perhaps_mark_for_deletion() {
    // Deletions may take edges away: look again next time.
    m_definition_stamp = kNoStamp;
    if (marked_for_deletion()) return false;
    gob_list* adjacent = adjacent_list();
    if (!adjacent) return false;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next()) {
        // Only the defining object takes the transformation with it; marked sources or images on
        // other edges do not.
        if (g->type() != kTypeTransformDefinition) continue;
        gobject* definer = As<edge>(g)->second();
        if (definer && definer->marked_for_deletion()) {
            set_state_bit(kBitMarkedForDeletion, true);
            return true;
        }
    }
    return false;
}

void gtransform::on_mark_constraints_for_deletion() {
    m_definition_stamp = kNoStamp;
    set_state_bit(kBitTentativelyMarked, true);
}

void gtransform::save_state_for_undo() {
    m_previous = m_transform;
    set_old_ui_properties();
}

// Exchanges current and previous values rather than overwriting, so a second call brings the
// undone state back.
int gtransform::undo() {
    m_definition_stamp = kNoStamp;
    swap_old_and_new_values();
    swap_old_and_new_ui_properties();
    return 0;
}

void gtransform::swap_old_and_new_values() { std::swap(m_transform, m_previous); }

// The returned object holds the transformation as well as its values, so the target is still there
// when they are put back.
std::shared_ptr<kept_object_value const> gtransform::keep_value() {
    struct kept final : kept_object_value {
        explicit kept(gtransform* t) : transformation(t) { t->carry_values(values, false); }
        void put_back() const override { As<gtransform>(transformation.get())->carry_values(values, true); }
        SCGObject transformation;
        // Written once, when kept; only read when put back.
        mutable kept_values values;
    };
    return std::make_shared<kept>(this);
}

// One list of fields serves both directions, with back choosing between keeping and restoring. A
// new value field in a subclass needs a line in its version of this method, and one each in its
// save and swap methods.
void gtransform::carry_values(kept_values& kept, bool back) {
    carry(m_transform, kept.now, back);
    carry(m_previous, kept.previous, back);
}

bool gtransform::match_construction(construction*& step, bool make) {
    return graph_degree() == 0 && match_free(this, step, make);
}

// ---- central transformations -----------------------------------------------------------------------

void gcentral_transform::save_state_for_undo() {
    // The defining values must be saved along with the matrix, or an undo would restore one and
    // leave the other behind.
    m_previous_centre = m_centre;
    m_previous_scalar = m_scalar;
    gtransform::save_state_for_undo();
}

void gcentral_transform::swap_old_and_new_values() {
    gtransform::swap_old_and_new_values();
    std::swap(m_centre, m_previous_centre);
    std::swap(m_scalar, m_previous_scalar);
}

void gcentral_transform::carry_values(kept_values& kept, bool back) {
    gtransform::carry_values(kept, back);
    carry(m_centre, kept.centre, back);
    carry(m_previous_centre, kept.previous_centre, back);
    carry(m_scalar, kept.scalar, back);
    carry(m_previous_scalar, kept.previous_scalar, back);
}

// Solvable when nothing constrains it, or when the definition edge accounts for the whole
// remaining degree.
bool gcentral_transform::match_construction(construction*& step, bool make) {
    if (graph_degree() == 0) return match_free(this, step, make);
    edge* e1 = definition_edge_at_degree_2(this);
    if (!e1) return false;
    if (make) step = new construct_central_transform_p(As<gbasic_geomobj>(e1->second()), this);
    return true;
}

// Averages what the image pairs say about the scalar, for example 2.1 from pairs measuring 2.0 and
// 2.2. With no usable pair the current scalar is returned.
SCReal gcentral_transform::measured_value() {
    SCReal sum(0);
    int n = 0;
    gob_list* adjacent = adjacent_list();
    if (adjacent) {
        gob_list_iterator it(*adjacent);
        while (gobject* g = it.next()) {
            // Only the source edge of a pair is taken, so each pair counts once; an edge without a
            // partner has nothing to be measured against.
            if (g->type() != kTypeImage || !As<gimage>(g)->is_source() || !As<gimage>(g)->partner()) continue;
            auto* e = As<gimage>(g);
            bool ok = false;
            SCReal v = measure_value(e->other_vertex(this), e->partner()->other_vertex(this), ok);
            if (!ok) continue;
            sum += v;
            ++n;
        }
    }
    return n > 0 ? sum * SCReal(1.0 / n) : m_scalar;
}

grotation::grotation(s_point centre, SCReal angle) : gcentral_transform(centre, angle) { recompute_transform(); }

void grotation::recompute_transform() { set_transform(rotate(m_scalar, m_centre)); }

// Points are measured as seen from the centre, lines by the difference of their directions. For
// other kinds ok stays false and the pair is left out of the average.
SCReal grotation::measure_value(gobject* source, gobject* image, bool& ok) {
    ok = false;
    if (is_point(source) && is_point(image)) {
        ok = true;
        return angle(source->as_point() - m_centre, image->as_point() - m_centre);
    }
    if (is_plain_line(source) && is_plain_line(image)) {
        ok = true;
        SCReal a = angle(image->as_line()) - angle(source->as_line());
        // Brings a negative difference up by a full turn: from direction 3.0 to 1.0 gives -2.0,
        // returned as about 4.283.
        return a < SCReal(0) ? a + SCReal(kTwoPi) : a;
    }
    return SCReal(0);
}

gdilatation::gdilatation(s_point centre, SCReal factor) : gcentral_transform(centre, factor) { recompute_transform(); }

void gdilatation::recompute_transform() { set_transform(dilate(m_scalar, m_centre)); }

SCReal gdilatation::measure_value(gobject* source, gobject* image, bool& ok) {
    ok = false;
    s_vector u, v;
    if (is_point(source) && is_point(image)) {
        u = source->as_point() - m_centre;
        v = image->as_point() - m_centre;
    } else if (is_plain_line(source) && is_plain_line(image)) {
        // A line is represented by the foot of the perpendicular from the centre, which reduces
        // the case to that of two points.
        u = projectpointonline(m_centre, source->as_line()) - m_centre;
        v = projectpointonline(m_centre, image->as_line()) - m_centre;
    } else {
        return SCReal(1);
    }
    ok = true;
    SCReal uu = u * u;
    // Projects the image vector onto the source vector: u = (2,0) and v = (3,1) give 6 / 4 = 1.5,
    // and an image on the opposite side gives a negative factor. A source practically at the
    // centre says nothing about the factor; it yields 1 and, with ok set, still enters the
    // average.
    return fabs(uu) >= SCReal(kTinyNorm) ? (u * v) * uu.inverse() : SCReal(1);
}

// ---- reflection and translation -----------------------------------------------------------------------

greflection::greflection(s_line mirror) : m_mirror(mirror) { recompute_transform(); }

void greflection::save_state_for_undo() {
    m_previous_mirror = m_mirror;
    gtransform::save_state_for_undo();
}

// A mirror can be free, given by its definition object, or fixed by two image edges that lead to
// points, one the source and the other its image.
bool greflection::match_construction(construction*& step, bool make) {
    switch (graph_degree()) {
    case 0: return match_free(this, step, make);
    case 2: {
        edge* e1 = definition_edge_at_degree_2(this);
        if (!e1) return false;
        if (make) step = new construct_reflection_l(As<gbasic_geomobj>(e1->second()), this);
        return true;
    }
    case 4: {
        edge *e1, *e2;
        first_two_edges(this, e1, e2);
        if (code_of(e1) != kCeImage || code_of(e2) != kCeImage) return false;
        if (!is_point(e1->second()) || !is_point(e2->second())) return false;
        // The order of the two edges does not tell which is the source, so the roles are read from
        // the edge before the step is made.
        bool first_is_source = As<gimage>(e1)->is_source();
        gobject* source = first_is_source ? e1->second() : e2->second();
        gobject* image = first_is_source ? e2->second() : e1->second();
        if (make) step = new construct_reflection_p_p(As<gbasic_geomobj>(source), As<gbasic_geomobj>(image), this);
        return true;
    }
    default: return false;
    }
}

void greflection::recompute_transform() { set_transform(reflect(m_mirror)); }

void greflection::carry_values(kept_values& kept, bool back) {
    gtransform::carry_values(kept, back);
    carry(m_mirror, kept.mirror, back);
    carry(m_previous_mirror, kept.previous_mirror, back);
}

void greflection::swap_old_and_new_values() {
    gtransform::swap_old_and_new_values();
    std::swap(m_mirror, m_previous_mirror);
}

gtranslation::gtranslation(s_vector v) : m_vector(v), m_previous_vector(SCReal(0), SCReal(0)) { recompute_transform(); }

void gtranslation::carry_values(kept_values& kept, bool back) {
    gtransform::carry_values(kept, back);
    carry(m_vector, kept.vector, back);
    carry(m_previous_vector, kept.previous_vector, back);
}

void gtranslation::save_state_for_undo() {
    m_previous_vector = m_vector;
    gtransform::save_state_for_undo();
}

bool gtranslation::match_construction(construction*& step, bool make) {
    if (graph_degree() == 0) return match_free(this, step, make);
    edge* e1 = definition_edge_at_degree_2(this);
    if (!e1) return false;
    if (make) step = new construct_translation_v(e1->second(), this);
    return true;
}

void gtranslation::recompute_transform() { set_transform(translate(m_vector)); }

void gtranslation::swap_old_and_new_values() {
    gtransform::swap_old_and_new_values();
    std::swap(m_vector, m_previous_vector);
}

// ---- gimage ------------------------------------------------------------------------------------------------

gimage::gimage(gtransform* t, gobject* object, int source, int weight) : edge(t, object), m_source(source) {
    // Only the low four bits survive, so a weight of 18 would be stored as 2.
    set_dof_weight(weight & 0xF);
}

// Links one direction only; the partner needs its own call to point back.
void gimage::set_image(gimage* partner) {
    m_partner = partner;
    if (partner) add_adjacent_edge(partner);
}

// Marks the partner so that the pair goes together, but returns true only when the image object is
// newly marked as well.
bool gimage::mark_tentative_deletions() {
    if (!marked_for_deletion()) return false;
    if (m_partner) m_partner->set_state_bit(kBitMarkedForDeletion, true);
    // Only the edge on the image side may take its object along; the source object is left alone.
    if (m_source != 0) return false;
    gobject* image = second();
    if (image && image->delete_if_image() && !image->marked_for_deletion()) {
        image->set_state_bit(kBitMarkedForDeletion, true);
        return true;
    }
    return false;
}

void gimage::clean_for_deletion() {
    // Removing this edge from the partner's list may drop a reference to it, so an edge that is
    // counted holds itself until the end of the call.
    SCGObject self = m_count > 0 ? SCGObject(this) : SCGObject();
    if (gimage* partner = m_partner) {
        partner->remove_from_adjacent_list(this);
        // The back link is undone only if the partner still points here, as it may have been
        // linked to another edge.
        if (partner->m_partner == this) {
            remove_from_adjacent_list(partner);
            partner->m_partner = nullptr;
        }
    }
    m_partner = nullptr;
    // Comes last, once neither edge refers to the other as partner.
    edge::clean_for_deletion();
}

void gimage::Accept(gobjectVisitor& visitor) { visitor.VisitGImage(*this); }
