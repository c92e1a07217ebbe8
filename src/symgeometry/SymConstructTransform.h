#pragma once

// Steps that place a transformation vertex: each fixes the defining data of
// the transformation's symbolic part from figure objects and rebuilds its
// exact transform, after the numeric twin placed the numeric vertex.

#include "geometry/conobjTransform.h"
#include "symgeometry/SymConstruction.h"

class SymGTranslation;
class SymVector;
class edge;
class gline;

// A free translation: its vector becomes a new free point of the model at the
// numeric vector, and the transform follows it.
class SymNullTranslationConstruction : public null_construction, public SymConstruction {
public:
    SymNullTranslationConstruction(SymGeometryConstructor* constructor, SymGTranslation* translation);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// A translation by the displacement of a vector object.
class SymConstructTranslationV : public construct_translation_v, public SymConstruction {
public:
    SymConstructTranslationV(SymGeometryConstructor* constructor, gobject* vector, gtranslation* translation);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// A rotation's or dilatation's centre from a point.
class SymConstructCentralTransformP : public construct_central_transform_p, public SymConstruction {
public:
    SymConstructCentralTransformP(SymGeometryConstructor* constructor, gbasic_geomobj* centre,
                                  gcentral_transform* transformation);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// The mirror as the perpendicular bisector of a point and its image.
class SymConstructReflectionPP : public construct_reflection_p_p, public SymConstruction {
public:
    SymConstructReflectionPP(SymGeometryConstructor* constructor, gbasic_geomobj* first, gbasic_geomobj* second,
                             greflection* reflection);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// The mirror from a line object.
class SymConstructReflectionL : public construct_reflection_l, public SymConstruction {
public:
    SymConstructReflectionL(SymGeometryConstructor* constructor, gbasic_geomobj* line, greflection* reflection);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

// A point at the other end of a vector-difference edge: the given point plus
// the edge's exact vector (minus it for the edge's first end).
class SymConstructPVectorDifference : public construct_p_vector_difference, public SymConstruction {
public:
    SymConstructPVectorDifference(SymGeometryConstructor* constructor, gobject* output, edge* difference);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION

private:
    // Held by the numeric base.
    edge* m_difference;
    gobject* m_given;
    gobject* m_placed;
    bool m_negate;
};

// The image of an object under a transformation (the source from its image
// when inverse is set): the numeric image, then the exact one.
class SymConstructTransformationImage : public construct_transformation_image, public SymConstruction {
public:
    SymConstructTransformationImage(SymGeometryConstructor* constructor, gtransform* transformation, gobject* source,
                                    gobject* image, int inverse);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION

private:
    // Held by the numeric base.
    gtransform* m_transform;
    gobject* m_from;
    gobject* m_to;
    int m_inverse_flag;
};

// The mirror image of a point, line or segment in a line; other sources keep
// their exact value.
class SymConstructReflection : public construct_reflection, public SymConstruction {
public:
    SymConstructReflection(SymGeometryConstructor* constructor, gbasic_geomobj* source, gline* mirror,
                           gbasic_geomobj* image);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION

private:
    // Held by the numeric base.
    gobject* m_from;
    gobject* m_mirror_line;
    gobject* m_to;
};

// A line object placed on a reflection's mirror.
class SymConstructLReflection : public construct_l_reflection, public SymConstruction {
public:
    SymConstructLReflection(SymGeometryConstructor* constructor, greflection* reflection, gbasic_geomobj* line);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION

private:
    // Held by the numeric base.
    greflection* m_mirror_of;
    gobject* m_placed;
};

// The symbolic rows for a point, circle or line whose first remaining edge is
// an image edge or a vector-difference edge (alone): the step that places it,
// made when asked. False for every other pattern.
bool SymMatchTransformationEdge(SymGeometryConstructor* constructor, gobject* object, construction*& step, bool make);

// The exact displacement of a vector object, end point minus start point;
// false when the object carries no exact value.
bool SymDisplacementOf(gobject* vector, SymVector& out);
