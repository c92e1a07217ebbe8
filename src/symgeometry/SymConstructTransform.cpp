/*
 * Computes the exact side of transformations and of the objects they place. Apart from the free
 * translation, each step runs its numeric twin first and then works on the symbolic parts; where a
 * needed part is missing, the numeric result stands alone. Steps for a transformation set its
 * defining vector, centre or mirror line, and then rebuild the transform from it. Image steps
 * later read that stored transform, so the transformation has to be placed before its images.
 * SymMatchTransformationEdge picks the step for an object whose one remaining edge is an image or
 * vector-difference edge.
 */
#include "symgeometry/SymConstructTransform.h"

#include "base/Downcast.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gtransform.h"
#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymConstructCurve.h"
#include "symgeometry/SymGBasicEllipse.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymTransform.h"
#include "symgeometry/SymVectorEdges.h"

namespace {

// Entries other than 0 and 1 become intermediate variables of the model.
void NameEntries(SymGTransform* t, SymGeomModel* model) {
    // Call this after the transform has been rebuilt, since it names the entries present at that
    // moment. Without a model they stay as plain expressions.
    if (!model) return;
    SymTransform named(t->m_transform);
    model->CreateIntermediateTransform(named);
    t->m_transform = named;
}

void MarkConstructed(gobject* g) {
    if (g) g->set_state_bit(gobject::kBitConstructed, true);
}

// A circle value's part too, which the model's lookup by kind leaves out.
SymBasicGeomObj* ValueOf(gobject* g) { return dynamic_cast<SymBasicGeomObj*>(g); }

// Segments count as lines here because their mirror image is stored through the line they lie on.
// g must not be null.
bool IsLineLike(gobject* g) { return g->actual_type() == kTypeLine || g->actual_type() == kTypeSegment; }

} // namespace

// out is written only on success, so a caller can preset it with a fallback, as
// SymConstructTranslationV does.
bool SymDisplacementOf(gobject* vector, SymVector& out) {
    if (!vector) return false;
    // A segment is measured from its end points, not from a value of its own: from (1, 2) to (4,
    // 6) it gives (3, 4). If either end has no symbolic part the call fails without trying the
    // segment's own value.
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

// Needs both a symbolic translation and a model; if either is absent, the step changes nothing.
void SymNullTranslationConstruction::do_construction() {
    auto* t = dynamic_cast<SymGTranslation*>(output().get());
    SymGeomModel* model = Model();
    if (!t || !model) return;
    s_vector v = t->as_vector();
    // The numeric components are passed as coordinates: a vector (3, 4) becomes a model point
    // created at (3, 4), whose coordinates then serve as the vector.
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
    // Starts from the vector the translation already holds, which stays in force when the vector
    // object has no exact value. The transform is rebuilt in both cases.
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
    // The centre has to be set before the rebuild, and the rebuild has to come before the naming;
    // otherwise the named entries would belong to the old centre.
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
    // The constructor is required as well, because it computes the bisector. Without it the
    // reflection keeps only its numeric mirror.
    if (!t || !first || !second || !m_constructor) return;
    // For a point at (0, 0) with its image at (4, 0) the mirror is the line x = 2.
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
    // The mirror takes over the line's exact value, so the reflection's entries are expressions in
    // the same variables as the line.
    t->m_line = line->AsLine();
    t->RecomputeSymTransform();
    NameEntries(t, Model());
}

// ---- vector difference ----

SymConstructPVectorDifference::SymConstructPVectorDifference(SymGeometryConstructor* constructor, gobject* output,
                                                             edge* difference)
    : construct_p_vector_difference(output, difference),
      SymConstruction(constructor),
      m_difference(difference),
      m_given(difference->other_vertex(output)),
      m_placed(output),
      m_negate(difference->second() != output) {}

void SymConstructPVectorDifference::do_construction() {
    construct_p_vector_difference::do_construction();
    SymBasicGeomObj* given = SymGeomModel::AsSymBasicGeomObj(m_given);
    SymBasicGeomObj* placed = SymGeomModel::AsSymBasicGeomObj(m_placed);
    if (!given || !placed) return;
    // The edge's numeric vector is only the fallback; an edge that carries an exact difference
    // replaces it on the next lines.
    s_vector numeric = m_difference->as_vector();
    SymVector v(SymScalar(numeric.x), SymScalar(numeric.y), false);
    if (auto* d = dynamic_cast<SymVectorDifference*>(m_difference)) v = d->Difference();
    // The vector runs from the edge's first end to its second. With a given point (1, 1) and
    // vector (3, 4), a placed second end lands on (4, 5) and a placed first end on (-2, -3).
    if (m_negate) v = -v;
    SymPoint p = given->AsPoint();
    p += v;
    placed->SetPoint(p);
    MarkConstructed(m_placed);
}

// ---- images ----

SymConstructTransformationImage::SymConstructTransformationImage(SymGeometryConstructor* constructor,
                                                                 gtransform* transformation, gobject* source,
                                                                 gobject* image, int inverse)
    : construct_transformation_image(transformation, source, image, inverse),
      SymConstruction(constructor),
      m_transform(transformation),
      m_from(source),
      m_to(image),
      m_inverse_flag(inverse) {}

void SymConstructTransformationImage::do_construction() {
    construct_transformation_image::do_construction();
    SymGTransform* t = SymGeomModel::AsSymGTransform(m_transform);
    // Curves are tried first, then conics, then plain values. A true result means the curve image
    // is complete, so the later branches must not run on it.
    if (t && SymUpdateCurveImage(m_from, m_to, t->m_transform, m_transform, m_inverse_flag)) return;
    // A conic image: the source's exact conic carried through the map.
    SymGBasicEllipse* conic_from = SymGeomModel::AsSymGBasicEllipse(m_from);
    SymGBasicEllipse* conic_to = SymGeomModel::AsSymGBasicEllipse(m_to);
    if (t && conic_from && conic_to) {
        // The orientation argument is 0 here, while the general case below passes
        // orientation_sign().
        conic_from->UpdateTransformedObject(conic_to, t->m_transform, m_inverse_flag, 0);
        return;
    }
    SymBasicGeomObj* from = ValueOf(m_from);
    SymBasicGeomObj* to = ValueOf(m_to);
    if (!t || !from || !to) return;
    SymTransform T(t->m_transform);
    // m_from is the object already known, even when it is the image and its source is being
    // placed; the inverse flag tells which way the map is applied.
    from->UpdateTransformedObject(to, T, m_inverse_flag, orientation_sign());
    int kind = m_from->actual_type();
    // The source's centre is named, so that images of images stay short.
    if ((kind == kTypeCircle || kind == kTypePoint) && Model()) Model()->CreateIntermediateVariablesForCirc(m_from);
}

SymConstructReflection::SymConstructReflection(SymGeometryConstructor* constructor, gbasic_geomobj* source,
                                               gline* mirror, gbasic_geomobj* image)
    : construct_reflection(source, mirror, image),
      SymConstruction(constructor),
      m_from(source),
      m_mirror_line(mirror),
      m_to(image) {}

void SymConstructReflection::do_construction() {
    construct_reflection::do_construction();
    SymBasicGeomObj* mirror = SymGeomModel::AsSymBasicGeomObj(m_mirror_line);
    SymBasicGeomObj* from = SymGeomModel::AsSymBasicGeomObj(m_from);
    SymBasicGeomObj* to = SymGeomModel::AsSymBasicGeomObj(m_to);
    if (!mirror || !from || !to) return;
    // The reflection is built afresh from the mirror line on each run, unlike the image step,
    // which reads a transform stored in its transformation.
    SymTransform T = reflect(mirror->AsLine(), Model());
    if (IsLineLike(m_from)) {
        SymLine l = T * from->AsLine();
        // Negating a line keeps its points and reverses its orientation, so the sign decides only
        // which way the image faces.
        to->SetLine(orientation_sign() == -1 ? -l : l);
    } else if (m_from->actual_type() == kTypePoint) {
        to->SetPoint(T * from->AsPoint());
    }
}

SymConstructLReflection::SymConstructLReflection(SymGeometryConstructor* constructor, greflection* reflection,
                                                 gbasic_geomobj* line)
    : construct_l_reflection(reflection, line), SymConstruction(constructor), m_mirror_of(reflection), m_placed(line) {}

void SymConstructLReflection::do_construction() {
    construct_l_reflection::do_construction();
    auto* r = dynamic_cast<SymGReflection*>(m_mirror_of);
    SymBasicGeomObj* line = SymGeomModel::AsSymBasicGeomObj(m_placed);
    if (!r || !line) return;
    // Any sign other than 1 yields the reversed mirror line, whereas SymConstructReflection
    // reverses only for -1.
    line->SetLine(orientation_sign() == 1 ? r->m_line : -r->m_line);
    MarkConstructed(m_placed);
}

// ---- the matcher rows ----

bool SymMatchTransformationEdge(SymGeometryConstructor* constructor, gobject* object, construction*& step, bool make) {
    // Pinned and temporarily fixed objects are refused, since a step would move them.
    if (!object || object->graph_degree() != 2 || object->pinned() || object->temporarily_fixed()) return false;
    edge* e[3];
    first_edges(object, e);
    // Exactly one edge may remain; a second one would be a condition that these steps do not take
    // into account.
    if (!e[0] || e[1]) return false;
    switch (code_of(e[0])) {
    case kCeImage: {
        auto* image_edge = As<gimage>(e[0]);
        // The partner is the edge joining the same transformation to the other object of the pair,
        // so its far end is the object to map from.
        gimage* partner = image_edge->partner();
        auto* t = dynamic_cast<gtransform*>(e[0]->first());
        // The transformation must be the edge's first end and the object its second. When the
        // object is the source of the pair, the step is made with inverse = 1, so the source is
        // recovered from its image.
        if (!partner || !t || e[0]->second() != object) return false;
        if (make)
            step = new SymConstructTransformationImage(constructor, t, partner->other_vertex(t), object,
                                                       image_edge->is_source() ? 1 : 0);
        return true;
    }
    case kCeVectorDifference:
        // The step places its output by adding a vector to a point, which a line has no use for.
        if (object->is_line()) return false;
        // With make false the call only tests the pattern and leaves step untouched; with make
        // true the caller receives a newly allocated step.
        if (make) step = new SymConstructPVectorDifference(constructor, object, e[0]);
        return true;
    default: return false;
    }
}
