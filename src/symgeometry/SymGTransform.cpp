/*
 * Pairs each numeric transform vertex with its exact counterpart and recognises, from the edges
 * still uneliminated around a vertex, which construction step can define it. A constructor gives
 * the numeric base plain real values, stores the symbolic data, and then rebuilds m_transform from
 * that data. The matching methods branch on graph_degree() and allocate a step only when make is
 * set, so the same call can test a pattern without building anything. FirstEdges filters the
 * adjacency before a matcher looks at edge codes or at the objects beyond them.
 */
#include "symgeometry/SymGTransform.h"

#include <cmath>

#include "base/Downcast.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "symgeometry/SymConstructTransform.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// Compared strictly with the absolute value, so a measured -3e-9 counts as tiny just as 3e-9 does.
constexpr double kTinyFactor = 1e-8;

// The first n uneliminated edges in adjacency order; false when there are
// fewer or one has no object at its far end.
bool FirstEdges(gobject* v, edge** out, int n) {
    gob_list* adjacent = v->adjacent_list();
    if (!adjacent) return false;
    gob_list_iterator it(*adjacent);
    for (int i = 0; i < n; ++i) {
        gobject* g = it.unelim_next();
        // The cast gives null both for a null g and for an object that is not an edge, so one test
        // covers either case. Entries already written to out stay there on failure, so out is
        // meaningful only after true.
        auto* e = dynamic_cast<edge*>(g);
        if (!e || !e->other_vertex(v)) return false;
        out[i] = e;
    }
    return true;
}

// Matches unconditionally; callers check first that the degree is 0. Without make, step keeps its
// old value.
bool Free(gobject* v, construction*& step, bool make) {
    if (make) step = new null_construction(v);
    return true;
}

SymGeomModel* ModelOf(SymGeometryConstructor* constructor) { return constructor ? constructor->m_model : nullptr; }

} // namespace

// ---- central transforms ----

bool SymGCentralTransform::SymMatchConstruction(gcentral_transform* numeric, construction*& step, bool make) {
    switch (numeric->graph_degree()) {
    case 0: return Free(numeric, step, make);
    case 2: {
        edge* e = nullptr;
        // FirstEdges has to come first: when it fails, e is still null and code_of is not reached.
        if (!FirstEdges(numeric, &e, 1) || code_of(e) != kCeTransformDefinition) return false;
        auto* centre = dynamic_cast<gbasic_geomobj*>(e->other_vertex(numeric));
        if (!centre) return false;
        if (make) step = new SymConstructCentralTransformP(m_constructor, centre, numeric);
        return true;
    }
    default: return false;
    }
}

SymGRotation::SymGRotation(SymGeometryConstructor* constructor, SymPoint centre, SymScalar angle)
    : grotation(centre.RealPoint(), angle.RealValue()), SymGCentralTransform(constructor, centre, angle) {
    // Has to be called from this constructor: while the base is being constructed, a virtual call
    // would reach the empty RecomputeSymTransform of SymGTransform.
    RecomputeSymTransform();
}

// Rebuilds the exact transform, then copies the angle's real value into m_scalar before
// recompute_transform(), so that both sides stand for the same angle.
void SymGRotation::RecomputeSymTransform() {
    SymPoint c = m_center;
    // Only an exactly zero centre drops the translation part.
    SymGTransform::m_transform = c.x().IsZero() && c.y().IsZero() ? rotate(m_quantity) : rotate(m_quantity, c);
    m_scalar = m_quantity.RealValue();
    recompute_transform();
}

// Changes the two stored copies of the angle together; no transform is rebuilt here.
void SymGRotation::SetQuantityRealValue(SCReal const& v) {
    m_quantity.SetRealValue(v);
    m_scalar = v;
}

SymGDilatation::SymGDilatation(SymGeometryConstructor* constructor, SymPoint centre, SymScalar factor)
    : gdilatation(centre.RealPoint(), factor.RealValue()), SymGCentralTransform(constructor, centre, factor) {
    RecomputeSymTransform();
}

void SymGDilatation::RecomputeSymTransform() {
    SymGTransform::m_transform = dilate(m_quantity, m_center);
    m_scalar = m_quantity.RealValue();
    recompute_transform();
}

void SymGDilatation::SetQuantityRealValue(SCReal const& v) {
    m_quantity.SetRealValue(v);
    m_scalar = v;
}

// A factor near zero would shrink the figure onto the centre and leave no usable inverse, so the
// stored value stands in. A measured 0.5 is returned as it is, while a measured 3e-9 gives the
// real value of m_quantity.
SCReal SymGDilatation::MeasureQuantityRealValue() {
    SCReal v = measured_value();
    return std::fabs(v.AsDouble()) < kTinyFactor ? m_quantity.RealValue() : v;
}

// ---- reflection ----

SymGReflection::SymGReflection(SymGeometryConstructor* constructor, SymLine mirror)
    : greflection(mirror.NormalisedRealLine()), SymGTransform(constructor), m_line(mirror) {
    RecomputeSymTransform();
}

void SymGReflection::RecomputeSymTransform() { SymGTransform::m_transform = reflect(m_line, ModelOf(m_constructor)); }

bool SymGReflection::match_construction(construction*& step, bool make) {
    switch (graph_degree()) {
    case 0: return Free(this, step, make);
    case 2: return match_construction2(step, make);
    case 4: return match_construction4(step, make);
    default: return false;
    }
}

// The mirror is given directly, as the object at the far end of a definition edge.
bool SymGReflection::match_construction2(construction*& step, bool make) {
    edge* e = nullptr;
    if (!FirstEdges(this, &e, 1) || code_of(e) != kCeTransformDefinition) return false;
    auto* line = dynamic_cast<gbasic_geomobj*>(e->other_vertex(this));
    if (!line) return false;
    if (make) step = new SymConstructReflectionL(m_constructor, line, this);
    return true;
}

// A point and its image fix the mirror, so two image edges leading to points are enough.
// FirstEdges has already ruled out null far ends, which is why a and b are used unchecked.
bool SymGReflection::match_construction4(construction*& step, bool make) {
    edge* e[2] = {nullptr, nullptr};
    if (!FirstEdges(this, e, 2)) return false;
    auto* first = dynamic_cast<gimage*>(e[0]);
    auto* second = dynamic_cast<gimage*>(e[1]);
    if (!first || !second || code_of(first) != kCeImage || code_of(second) != kCeImage) return false;
    gobject* a = first->other_vertex(this);
    gobject* b = second->other_vertex(this);
    if (a->type() != kTypePoint || b->type() != kTypePoint) return false;
    // The flag of the first edge settles both roles, so adjacency order does not matter: if first
    // leads to the image, b becomes the source and a the image.
    gobject* source = first->is_source() ? a : b;
    gobject* image = first->is_source() ? b : a;
    if (make)
        step = new SymConstructReflectionPP(m_constructor, As<gbasic_geomobj>(source), As<gbasic_geomobj>(image), this);
    return true;
}

// ---- translation ----

SymGTranslation::SymGTranslation(SymGeometryConstructor* constructor, SymVector& vector)
    : gtranslation(s_vector(vector.x().RealValue(), vector.y().RealValue())),
      SymGTransform(constructor),
      m_vector(vector) {
    recompute_transform();
}

// Here the numeric recompute carries the symbolic one along, the reverse of the central
// transforms. RecomputeSymTransform is not overridden for translations and does nothing on them.
void SymGTranslation::recompute_transform() {
    gtranslation::recompute_transform();
    SymGTransform::m_transform = translate(m_vector);
}

bool SymGTranslation::match_construction(construction*& step, bool make) {
    switch (graph_degree()) {
    case 0:
        if (make) step = new SymNullTranslationConstruction(m_constructor, this);
        return true;
    case 3: return match_construction3(step, make);
    default: return false;
    }
}

bool SymGTranslation::match_construction3(construction*& step, bool make) {
    edge* e[3] = {nullptr, nullptr, nullptr};
    if (!FirstEdges(this, e, 3)) return false;
    // One edge of another kind rejects the whole pattern, before any far object is examined.
    for (edge* x : e)
        if (code_of(x) != kCeTransformDefinition) return false;
    // The vector wherever it stands among the three; else the first object.
    gobject* vector = e[0]->other_vertex(this);
    for (edge* x : e) {
        if (x->other_vertex(this)->type() == kTypeVector) {
            vector = x->other_vertex(this);
            break;
        }
    }
    if (make) step = new SymConstructTranslationV(m_constructor, vector, this);
    return true;
}

// ---- general ----

bool SymGGeneralTransform::match_construction(construction*& step, bool make) {
    // The short circuit keeps Free from allocating a step while edges remain.
    return graph_degree() == 0 && Free(this, step, make);
}
