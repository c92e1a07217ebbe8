/*
 * Carries out the steps that link transformations with the objects that define them or are moved
 * by them, and places points from vector differences and objects from stored definitions. A step's
 * inputs_exist says whether it can run, do_construction writes the output, and
 * make_outputs_non_existant clears it. Where the output may be a line, prepare_construction first
 * compares the computed line with the output's present one and keeps a sign, which do_construction
 * then applies so that the output's normal does not flip. The function at the end chooses a step
 * for an object from the kind of its one edge.
 */
#include "geometry/conobjTransform.h"

#include "base/Downcast.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/gtransform.h"
#include "geometry/vertex.h"

namespace {

// The steps hold their objects through the general handle, while the stored value and the previous
// value are reached through gbasic_geomobj.
gbasic_geomobj* geom(SCGObject const& g) { return As<gbasic_geomobj>(g.get()); }

// A segment is handled through its carrying line, so both kinds need the orientation sign.
bool is_line_like(gobject* g) { return g->actual_type() == kTypeLine || g->actual_type() == kTypeSegment; }

// An empty handle counts as not existing, so inputs_exist needs no null test of its own.
bool value_exists(SCGObject const& g) { return g && g->value_exists(); }

bool object_exists(SCGObject const& g) { return g && g->exists(); }

// +1 when the line keeps the orientation of the current line, else -1.
int orientation_towards(s_line const& computed, gobject* current) {
    // Opposed normals give -1: (0,1) against (0,-1) has product -1. Perpendicular normals, with
    // product 0, also give -1, whereas construct_l_reflection takes that case as +1.
    return computed.normal * current->as_line().normal > SCReal(0) ? 1 : -1;
}

void set_line_value(gbasic_geomobj* output, s_line const& line) {
    // The old value has to be saved before set_line overwrites it.
    output->previous_value() = output->value();
    output->value().set_line(line);
    output->set_exists_bits(true);
}

} // namespace

// ---- reflections ------------------------------------------------------------------------------------------

construct_reflection::construct_reflection(gbasic_geomobj* source, gline* mirror, gbasic_geomobj* output)
    : m_mirror(mirror), m_source(source), m_output(output) {}

bool construct_reflection::inputs_exist() { return value_exists(m_source) && value_exists(m_mirror); }

void construct_reflection::make_outputs_non_existant() {
    record_output_exists(false);
    m_output->set_exists_bits(false);
}

void construct_reflection::set_output_dof() { m_output->set_dof_weight(0); }

// Reads the sign while the output still holds its earlier line; do_construction then repeats the
// same reflection and applies that sign. A point source has no normal and leaves the sign as it
// was.
void construct_reflection::prepare_construction() {
    if (is_line_like(m_source.get())) {
        s_line l = reflect(m_mirror->as_line()) * m_source->as_line();
        m_orientation = orientation_towards(l, m_output.get());
    }
    // The sign just read is kept without being reported as a change, unlike in
    // construct_l_reflection.
    set_sign_changed(false);
}

void construct_reflection::do_construction() {
    gobject* source = m_source.get();
    if (is_line_like(source)) {
        s_line l = reflect(m_mirror->as_line()) * source->as_line();
        // Negating a line turns its normal round but leaves the same set of points, so the sign
        // affects orientation only.
        set_line_value(geom(m_output), m_orientation == -1 ? -l : l);
    } else if (source->actual_type() == kTypePoint) {
        geom(m_output)->set_point(reflect_point_in_line(source->as_point(), m_mirror->as_line()));
    }
    record_output_exists(true);
}

construct_reflection_l::construct_reflection_l(gbasic_geomobj* line, greflection* reflection)
    : m_line(line), m_reflection(reflection) {}

bool construct_reflection_l::inputs_exist() { return object_exists(m_line); }

void construct_reflection_l::make_outputs_non_existant() { m_reflection->set_exists_bits(false); }

void construct_reflection_l::do_construction() {
    auto* reflection = As<greflection>(m_reflection.get());
    // The mirror is stored first because the transform is recomputed from it; the other order
    // would work from the former mirror.
    reflection->set_mirror(m_line->as_line());
    reflection->recompute_transform();
    record_output_exists(true);
}

construct_reflection_p_p::construct_reflection_p_p(gbasic_geomobj* first, gbasic_geomobj* second,
                                                   greflection* reflection)
    : m_first(first), m_second(second), m_reflection(reflection) {}

bool construct_reflection_p_p::inputs_exist() { return value_exists(m_first) && value_exists(m_second); }

void construct_reflection_p_p::make_outputs_non_existant() {
    record_output_exists(false);
    m_reflection->set_exists_bits(false);
}

// The mirror is the perpendicular bisector of the two points: (0,0) and (4,0) give the line x = 2.
// The former mirror is read as an argument before set_mirror replaces it.
void construct_reflection_p_p::do_construction() {
    auto* reflection = As<greflection>(m_reflection.get());
    // Coincident points keep the previous mirror's normal.
    reflection->set_mirror(perpendicular_bisector(m_first->as_point(), m_second->as_point(), reflection->mirror()));
    reflection->recompute_transform();
    record_output_exists(true);
}

construct_l_reflection::construct_l_reflection(greflection* reflection, gbasic_geomobj* line)
    : m_reflection(reflection), m_line(line) {}

bool construct_l_reflection::inputs_exist() { return object_exists(m_reflection); }

void construct_l_reflection::make_outputs_non_existant() { m_line->set_exists_bits(false); }

void construct_l_reflection::set_output_dof() { m_line->set_dof_weight(0); }

// Compares the mirror with the output line as it stands. With mirror normal (0,1) and line normal
// (0,-1) the product is -1, so the sign becomes -1 and do_construction writes the negated mirror.
// A product of 0 gives +1.
void construct_l_reflection::prepare_construction() {
    s_line mirror = As<greflection>(m_reflection.get())->mirror();
    int sign = mirror.normal * m_line->as_line().normal < SCReal(0) ? -1 : 1;
    // The comparison needs the old sign, so it comes before the assignment.
    set_sign_changed(sign != m_orientation);
    m_orientation = sign;
}

void construct_l_reflection::do_construction() {
    s_line mirror = As<greflection>(m_reflection.get())->mirror();
    set_line_value(geom(m_line), m_orientation == 1 ? mirror : -mirror);
    record_output_exists(true);
}

// ---- images -------------------------------------------------------------------------------------------------

construct_transformation_image::construct_transformation_image(gtransform* transformation, gobject* source,
                                                               gobject* image, int inverse)
    : m_transformation(transformation), m_source(source), m_image(image), m_inverse(inverse) {}

bool construct_transformation_image::inputs_exist() { return value_exists(m_transformation) && value_exists(m_source); }

void construct_transformation_image::make_outputs_non_existant() {
    record_output_exists(false);
    m_image->set_exists_bits(false);
}

void construct_transformation_image::set_output_dof() { m_image->set_dof_weight(0); }

void construct_transformation_image::prepare_construction() {
    // Starts from +1 so that a source without a normal does not carry over a sign from an earlier
    // run.
    m_orientation = 1;
    if (is_line_like(m_source.get())) {
        transform M = As<gtransform>(m_transformation.get())->get_transform();
        // The inverse is taken here to get the line that will be compared; do_construction instead
        // passes the forward transform together with the inverse flag.
        if (m_inverse) M = M.inverse();
        m_orientation = orientation_towards(M * m_source->as_line(), m_image.get());
    }
    set_sign_changed(false);
}

void construct_transformation_image::do_construction() {
    auto* t = As<gtransform>(m_transformation.get());
    // The source object writes the image itself, so this step needs no branch on the kind of
    // object; the sign from prepare_construction goes along for lines.
    m_source->update_transformed_object(m_image.get(), t->get_transform(), m_inverse, m_orientation);
    m_image->set_exists_bits(true);
    record_output_exists(true);
}

// ---- transformations from their defining objects -------------------------------------------------------

construct_central_transform_p::construct_central_transform_p(gbasic_geomobj* centre, gcentral_transform* transformation)
    : m_centre(centre), m_transformation(transformation) {}

bool construct_central_transform_p::inputs_exist() { return object_exists(m_centre); }

void construct_central_transform_p::make_outputs_non_existant() { m_transformation->set_exists_bits(false); }

void construct_central_transform_p::do_construction() {
    auto* t = As<gcentral_transform>(m_transformation.get());
    // As with a mirror, the centre is stored before the transform is recomputed from it.
    t->set_centre(m_centre->as_point());
    t->recompute_transform();
    record_output_exists(true);
}

construct_p_central_transform::construct_p_central_transform(gcentral_transform* transformation, gbasic_geomobj* centre)
    : m_transformation(transformation), m_centre(centre) {}

bool construct_p_central_transform::inputs_exist() { return object_exists(m_transformation); }

void construct_p_central_transform::make_outputs_non_existant() { m_centre->set_exists_bits(false); }

void construct_p_central_transform::set_output_dof() { m_centre->set_dof_weight(0); }

// The reverse of construct_central_transform_p: the centre is read off the transformation, with
// nothing to solve.
void construct_p_central_transform::do_construction() {
    geom(m_centre)->set_point(As<gcentral_transform>(m_transformation.get())->centre());
    record_output_exists(true);
}

construct_translation_v::construct_translation_v(gobject* vector, gtranslation* translation)
    : m_vector(vector), m_translation(translation) {}

bool construct_translation_v::inputs_exist() { return object_exists(m_vector); }

void construct_translation_v::make_outputs_non_existant() { m_translation->set_exists_bits(false); }

void construct_translation_v::do_construction() {
    auto* t = As<gtranslation>(m_translation.get());
    // The vector is stored before recomputing, so that the transform is built from the new one.
    t->set_vector(m_vector->as_vector());
    t->recompute_transform();
    record_output_exists(true);
}

// ---- vector difference --------------------------------------------------------------------------------------

construct_p_vector_difference::construct_p_vector_difference(gobject* output, edge* difference)
    : m_edge(difference),
      m_other(difference->other_vertex(output)),
      m_output(output),
      m_first_end(difference->second() != output ? 1 : 0) {}

bool construct_p_vector_difference::inputs_exist() { return value_exists(m_other); }

void construct_p_vector_difference::make_outputs_non_existant() {
    record_output_exists(false);
    m_output->set_exists_bits(false);
}

void construct_p_vector_difference::set_output_dof() { m_output->set_dof_weight(0); }

// The edge's vector runs from its first end to its second, so the output is the other end plus the
// vector, or minus it when the output is the first end.
void construct_p_vector_difference::do_construction() {
    s_vector v = m_edge->as_vector();
    // A vector that is not finite would spoil the output's coordinates, so the output is marked as
    // not existing and its value is left alone.
    if (!is_finite_value(v.x) || !is_finite_value(v.y)) {
        make_outputs_non_existant();
        return;
    }
    // For example, with the second end at (5,3) and the vector (2,1), the first end comes out at
    // (3,2).
    if (m_first_end == 1) v = s_vector(-v.x, -v.y);
    gbasic_geomobj* out = geom(m_output);
    out->value().set_center(m_other->as_point() + v);
    out->set_exists_bits(true);
    record_output_exists(true);
}

// ---- matching of the placed object ----------------------------------------------------------------------------

construct_ob_definition::construct_ob_definition(gdefinition* definition, gobject* output)
    : m_edge(definition), m_output(output) {}

void construct_ob_definition::make_outputs_non_existant() {
    record_output_exists(false);
    m_output->set_exists_bits(false);
}

// Overwrites the whole value from the definition edge, so nothing of the old one survives except
// the copy saved just before.
void construct_ob_definition::do_construction() {
    gbasic_geomobj* out = geom(m_output);
    out->previous_value() = out->value();
    out->value() = As<gdefinition>(m_edge.get())->definition();
    out->set_exists_bits(true);
    record_output_exists(true);
}

// With make false this only answers whether a step would fit, and step is left untouched. With
// make true a match stores a newly allocated step in it, which the caller receives as a plain
// pointer.
bool match_point_transformation_edge(gobject* vertex, edge* e, construction*& step, bool make) {
    switch (e->ce_basic_type()) {
    case kCeImage: {
        auto* image_edge = As<gimage>(e);
        gimage* partner = image_edge->partner();
        auto* t = dynamic_cast<gtransform*>(e->first());
        // Both are needed: the partner edge leads to the object at the other side of the mapping,
        // and the first end must be a transformation.
        if (!partner || !t) return false;
        // When the object being placed is the source of the mapping, the inverse flag is set, and
        // the step works back from the image.
        if (make)
            step = new construct_transformation_image(t, partner->other_vertex(t), vertex,
                                                      image_edge->is_source() ? 1 : 0);
        return true;
    }
    case kCeTransformDefinition: {
        // Only a rotation's or dilatation's centre is a point placed by its transformation.
        auto* t = dynamic_cast<gcentral_transform*>(e->first());
        // The centre must be the edge's second end; asked about the transformation itself, the
        // match fails.
        if (!t || e->second() != vertex) return false;
        if (make) step = new construct_p_central_transform(t, As<gbasic_geomobj>(vertex));
        return true;
    }
    case kCeVectorDifference:
        // Either end can be placed, since the step works out for itself which end the output is.
        if (make) step = new construct_p_vector_difference(vertex, e);
        return true;
    default: return false;
    }
}
