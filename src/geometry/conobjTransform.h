#pragma once

// Steps that compute a transformation from its defining object, an object
// from a transformation, the image of an object under a transformation, a
// point from a vector-difference edge, and a reflection made by bisectors.

#include "geometry/conobj.h"

class edge;
class gbasic_geomobj;
class gcentral_transform;
class gline;
class greflection;
class gdefinition;
class gtransform;
class gtranslation;

// The mirror image of a point, line or segment in a line; other sources leave the output as it is.
class construct_reflection : public construction {
public:
    construct_reflection(gbasic_geomobj* source, gline* mirror, gbasic_geomobj* output);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    void prepare_construction() override;
    SCGObject output() override { return m_output; }
    int orientation_sign() const { return m_orientation; }

protected:
    // For a step that knows which orientation its output line must take.
    void set_orientation_sign(int sign) { m_orientation = sign < 0 ? -1 : 1; }

private:
    SCGObject m_mirror;
    SCGObject m_source;
    SCGObject m_output;
    // +1 keeps the computed line's normal, -1 reverses it.
    std::int32_t m_orientation = 1;
};

// A reflection in the line input.
class construct_reflection_l : public construction {
public:
    construct_reflection_l(gbasic_geomobj* line, greflection* reflection);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    SCGObject output() override { return m_reflection; }

protected:
    SCGObject m_line;
    SCGObject m_reflection;
};

// The reflection that maps the first point onto the second.
class construct_reflection_p_p : public construction {
public:
    construct_reflection_p_p(gbasic_geomobj* first, gbasic_geomobj* second, greflection* reflection);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    SCGObject output() override { return m_reflection; }

protected:
    SCGObject m_first;
    SCGObject m_second;
    SCGObject m_reflection;
};

// The mirror line of a reflection.
class construct_l_reflection : public construction {
public:
    construct_l_reflection(greflection* reflection, gbasic_geomobj* line);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    void prepare_construction() override;
    SCGObject output() override { return m_line; }
    int orientation_sign() const { return m_orientation; }

private:
    SCGObject m_reflection;
    SCGObject m_line;
    std::int32_t m_orientation = 1;
};

// The image of the source; with the inverse flag set, the source from the image.
class construct_transformation_image : public construction {
public:
    construct_transformation_image(gtransform* transformation, gobject* source, gobject* image, int inverse);
    bool seek_early_resolution() override { return false; }
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    void prepare_construction() override;
    SCGObject output() override { return m_image; }
    int orientation_sign() const { return m_orientation; }

private:
    SCGObject m_transformation;
    SCGObject m_source;
    SCGObject m_image;
    std::int32_t m_inverse;
    std::int32_t m_orientation = 1;
};

// A rotation's or dilatation's centre from the centre point.
class construct_central_transform_p : public construction {
public:
    construct_central_transform_p(gbasic_geomobj* centre, gcentral_transform* transformation);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    SCGObject output() override { return m_transformation; }

protected:
    SCGObject m_centre;
    SCGObject m_transformation;
};

// The centre point from its rotation or dilatation.
class construct_p_central_transform : public construction {
public:
    construct_p_central_transform(gcentral_transform* transformation, gbasic_geomobj* centre);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    SCGObject output() override { return m_centre; }

private:
    SCGObject m_transformation;
    SCGObject m_centre;
};

// A translation by the vector input (any object answering as_vector).
class construct_translation_v : public construction {
public:
    construct_translation_v(gobject* vector, gtranslation* translation);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    SCGObject output() override { return m_translation; }

protected:
    SCGObject m_vector;
    SCGObject m_translation;
};

// A point at the other end of a vector-difference edge (second = first + vector).
class construct_p_vector_difference : public construction {
public:
    construct_p_vector_difference(gobject* output, edge* difference);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    SCGObject output() override { return m_output; }

private:
    SCGObject m_edge;
    SCGObject m_other;
    SCGObject m_output;
    // 1 when the output is the edge's first end.
    std::int32_t m_first_end;
};

// The object (output) takes the value stored in its definition edge.
class construct_ob_definition : public construction {
public:
    construct_ob_definition(gdefinition* definition, gobject* output);
    bool inputs_exist() override { return true; }
    void make_outputs_non_existant() override;
    void do_construction() override;
    SCGObject output() override { return m_output; }

private:
    SCGObject m_edge;
    SCGObject m_output;
};

// A point or circle whose one remaining edge is an image, transformation-definition or
// vector-difference edge: the step that places it, made when asked.
bool match_point_transformation_edge(gobject* vertex, edge* e, construction*& step, bool make);
