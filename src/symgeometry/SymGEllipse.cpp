/*
 * Pairs a numeric conic with an exact symbolic one. The constructor fills only the numeric side
 * from its argument, so whoever creates the object sets the exact conic afterwards. Images go the
 * other way round: the exact conic is mapped first and the numbers are read from the result.
 */
#include "symgeometry/SymGEllipse.h"

#include "geometry/conengn.h"
#include "geometry/gtransform.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymTransform.h"

SymGEllipse::SymGEllipse(SymGeometryConstructor* constructor, s_ellipse const& value) : SymGCurve(constructor) {
    ellipse() = value;
    m_conic = SymEllipse(constructor);
}

bool SymGEllipse::match_construction(construction*& step, bool make) {
    return sym_match_construction(this, step, make) != 0;
}

bool SymGEllipse::ImplicitEquation(SymScalar& e, bool symbolic) {
    e = EquationOf(m_conic, symbolic);
    return true;
}

gobject* SymGEllipse::add_transformed_object(constraint_engine* engine, gtransform* t,
                                             TransformedObjectCreationHandler* handler) {
    if (!engine || !t) return nullptr;
    if (gobject* known = engine->find_transformed_object(t, this)) return known;
    SymGTransform* st = SymGeomModel::AsSymGTransform(t);
    // Without a symbolic transformation there is no exact map to apply, so the numeric base class
    // makes the image.
    if (!st) return gellipse::add_transformed_object(engine, t, handler);
    SymEllipse mapped(m_constructor);
    mapped = SymConic();
    mapped.apply_transform(st->m_transform);
    auto* conic = new SymGEllipse(m_constructor, mapped.RealEllipse());
    SCGObject image(conic);
    // The constructor put a default conic here; the mapped one must replace it before the engine
    // sees the object.
    conic->SetSymConic(mapped);
    conic->copy_properties(this);
    if (!engine->add(conic, true)) return nullptr;
    engine->add_transformation_image(t, this, conic, 2);
    if (handler) handler->Notify(SCGObject(this), image, true);
    return conic;
}
