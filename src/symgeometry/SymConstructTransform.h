#pragma once

// Steps that place a transformation vertex: each fixes the defining data of
// the transformation's symbolic part from figure objects and rebuilds its
// exact transform, after the numeric twin placed the numeric vertex.

#include "geometry/conobjTransform.h"
#include "symgeometry/SymConstruction.h"

class SymGTranslation;
class SymVector;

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

// The exact displacement of a vector object, end point minus start point;
// false when the object carries no exact value.
bool SymDisplacementOf(gobject* vector, SymVector& out);
