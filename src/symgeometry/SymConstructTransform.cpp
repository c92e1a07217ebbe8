#include "symgeometry/SymConstructTransform.h"

#include "base/Downcast.h"
#include "geometry/gtransform.h"
#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// Entries other than 0 and 1 become intermediate variables of the model.
void NameEntries(SymGTransform* t, SymGeomModel* model) {
    if (!model) return;
    SymTransform named(t->m_transform);
    model->CreateIntermediateTransform(named);
    t->m_transform = named;
}

} // namespace

bool SymDisplacementOf(gobject* vector, SymVector& out) {
    if (!vector) return false;
    if (auto* segment = dynamic_cast<gsegment*>(vector)) {
        SymBasicGeomObj* start = SymGeomModel::AsSymBasicGeomObj(segment->point1());
        SymBasicGeomObj* end = SymGeomModel::AsSymBasicGeomObj(segment->point2());
        if (!start || !end) return false;
        out = end->AsPoint() - start->AsPoint();
        return true;
    }
    SymBasicGeomObj* value = SymGeomModel::AsSymBasicGeomObj(vector);
    if (!value) return false;
    out = value->AsVector();
    return true;
}

// ---- free translation ----

SymNullTranslationConstruction::SymNullTranslationConstruction(SymGeometryConstructor* constructor,
                                                               SymGTranslation* translation)
    : null_construction(translation), SymConstruction(constructor) {}

void SymNullTranslationConstruction::do_construction() {
    auto* t = dynamic_cast<SymGTranslation*>(output().get());
    SymGeomModel* model = Model();
    if (!t || !model) return;
    s_vector v = t->as_vector();
    t->m_vector = model->CreatePoint(s_point(v.x, v.y));
    // Rebuilt at once, so images never read the transform of the old vector.
    t->recompute_transform();
}

// ---- translation by a vector ----

SymConstructTranslationV::SymConstructTranslationV(SymGeometryConstructor* constructor, gobject* vector,
                                                   gtranslation* translation)
    : construct_translation_v(vector, translation), SymConstruction(constructor) {}

void SymConstructTranslationV::do_construction() {
    construct_translation_v::do_construction();
    auto* t = dynamic_cast<SymGTranslation*>(m_translation.get());
    if (!t) return;
    SymVector displacement = t->m_vector;
    if (SymDisplacementOf(m_vector.get(), displacement)) t->m_vector = displacement;
    t->recompute_transform();
}

// ---- central transforms ----

SymConstructCentralTransformP::SymConstructCentralTransformP(SymGeometryConstructor* constructor,
                                                             gbasic_geomobj* centre, gcentral_transform* transformation)
    : construct_central_transform_p(centre, transformation), SymConstruction(constructor) {}

void SymConstructCentralTransformP::do_construction() {
    construct_central_transform_p::do_construction();
    auto* t = dynamic_cast<SymGCentralTransform*>(m_transformation.get());
    SymBasicGeomObj* centre = SymGeomModel::AsSymBasicGeomObj(m_centre.get());
    if (!t || !centre) return;
    t->m_center = centre->AsPoint();
    t->RecomputeSymTransform();
    NameEntries(t, Model());
}

// ---- reflections ----

SymConstructReflectionPP::SymConstructReflectionPP(SymGeometryConstructor* constructor, gbasic_geomobj* first,
                                                   gbasic_geomobj* second, greflection* reflection)
    : construct_reflection_p_p(first, second, reflection), SymConstruction(constructor) {}

void SymConstructReflectionPP::do_construction() {
    construct_reflection_p_p::do_construction();
    auto* t = dynamic_cast<SymGReflection*>(m_reflection.get());
    SymBasicGeomObj* first = SymGeomModel::AsSymBasicGeomObj(m_first.get());
    SymBasicGeomObj* second = SymGeomModel::AsSymBasicGeomObj(m_second.get());
    if (!t || !first || !second || !m_constructor) return;
    t->m_line = m_constructor->perpendicular_bisector(first->AsPoint(), second->AsPoint());
    t->RecomputeSymTransform();
    NameEntries(t, Model());
}

SymConstructReflectionL::SymConstructReflectionL(SymGeometryConstructor* constructor, gbasic_geomobj* line,
                                                 greflection* reflection)
    : construct_reflection_l(line, reflection), SymConstruction(constructor) {}

void SymConstructReflectionL::do_construction() {
    construct_reflection_l::do_construction();
    auto* t = dynamic_cast<SymGReflection*>(m_reflection.get());
    SymBasicGeomObj* line = SymGeomModel::AsSymBasicGeomObj(m_line.get());
    if (!t || !line) return;
    t->m_line = line->AsLine();
    t->RecomputeSymTransform();
    NameEntries(t, Model());
}
