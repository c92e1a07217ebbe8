// Loci and envelopes: matching, the closed-form curves, deletion with the
// moving object, images and the quantity of the parameter.

#include "symgeometry/SymGLocus.h"

SymGAbstractLocus::SymGAbstractLocus(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to,
                                     SymScalar const& t, gobject* moving)
    : SymGParametricCurve(constructor, from, to, SymScalar(0), SymScalar(0), t), m_moving(moving) {}

bool SymGAbstractLocus::match_construction(construction*&, bool) { return false; }

SymScalar& SymGAbstractLocus::SymbolicQuantity() { return value.parameter; }

SCReal SymGAbstractLocus::MeasureQuantityRealValue() { return value.parameter.RealValue(); }

void SymGAbstractLocus::AddToVariableEngine(VariableEngine& e) { CVAddToVariableEngine(e); }

void SymGAbstractLocus::RefreshFromVariableEngine(VariableEngine& e) { CVRefreshFromVariableEngine(e); }

void SymGAbstractLocus::AgeAssociatedExpressions(VariableEngine& e) { CVAgeAssociatedExpressions(e); }

bool SymGAbstractLocus::HaveVariable() { return QuantitativeSymEdge::HaveVariable() || CVHaveVariable(); }

bool SymGAbstractLocus::FollowMovingObjectDeletion() { return false; }

gobject* SymGAbstractLocus::AddImageCurve(constraint_engine*, gtransform*, TransformedObjectCreationHandler*, gobject*,
                                          bool) {
    return nullptr;
}

SymGLocus::SymGLocus(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to, SymScalar const& t,
                     gobject* point)
    : SymGAbstractLocus(constructor, from, to, t, point) {}

void SymGLocus::ComputeCurve() {}

gobject* SymGLocus::add_transformed_object(constraint_engine*, gtransform*, TransformedObjectCreationHandler*) {
    return nullptr;
}

bool SymGLocus::can_add_animation(gpoint* p) { return static_cast<gobject*>(p) != m_moving.get(); }

SymGAbstractLocus* SymGLocus::CreateSameType(gobject* moving) const {
    return new SymGLocus(m_constructor, domain_start, domain_end, value.parameter, moving);
}

SymGEnvelope::SymGEnvelope(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to,
                           SymScalar const& t, gobject* line)
    : SymGAbstractLocus(constructor, from, to, t, line) {}

void SymGEnvelope::ComputeCurve() {}

gobject* SymGEnvelope::add_transformed_object(constraint_engine*, gtransform*, TransformedObjectCreationHandler*) {
    return nullptr;
}

SymGAbstractLocus* SymGEnvelope::CreateSameType(gobject* moving) const {
    return new SymGEnvelope(m_constructor, domain_start, domain_end, value.parameter, moving);
}

SymGCircleEnvelope::SymGCircleEnvelope(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to,
                                       SymScalar const& t, gobject* circle, int side)
    : SymGAbstractLocus(constructor, from, to, t, circle), m_side(side) {}

void SymGCircleEnvelope::ComputeCurve() {}

gobject* SymGCircleEnvelope::add_transformed_object(constraint_engine*, gtransform*,
                                                    TransformedObjectCreationHandler*) {
    return nullptr;
}

SymGAbstractLocus* SymGCircleEnvelope::CreateSameType(gobject* moving) const {
    return new SymGCircleEnvelope(m_constructor, domain_start, domain_end, value.parameter, moving, m_side);
}
