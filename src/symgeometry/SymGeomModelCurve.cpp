// The parameter of a point on a curve: stated by a point-on-curve constraint,
// read from the curve's own parametrisation, or a new free parameter.

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "numeric/SCFunction.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymGBasicEllipse.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGLocus.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymQuantitativeEdges.h"

SymGBasicEllipse* SymGeomModel::AsSymGBasicEllipse(gobject* g) {
    if (!g || (g->type() != kTypeEllipse && g->type() != kTypeCentralConic)) return nullptr;
    return dynamic_cast<SymGBasicEllipse*>(g);
}

bool SymGeomModel::FindCurveParameter(gobject* point, gobject* curve, SymScalar& t) {
    if (!point || !curve || !point->is_live() || !curve->is_live()) return false;
    // The traced point of a locus sits on it at the locus's own parameter.
    if (curve->type() == kTypeLocus) {
        auto* locus = dynamic_cast<SymGLocus*>(curve);
        if (locus && locus->TracedPoint() == point) {
            t = locus->T();
            return true;
        }
    }
    if (!m_engine) return false;
    SCGObject probe(new SymAnimation(point, curve, SymScalar(0)));
    auto* found = dynamic_cast<SymAnimation*>(m_engine->HaveConstraint(As<edge>(probe.get())));
    if (!found) return false;
    t = found->SymT();
    return true;
}

SymScalar SymGeomModel::FindOrCreateParametricLocation(gobject* point, gobject* curve) {
    if (!point || !curve || !point->is_live() || !curve->is_live()) return SymScalar(0);
    if (auto* animation = dynamic_cast<SymAnimation*>(FindAnimationConstraint(point, curve))) return animation->SymT();
    // A curve or point without its symbolic part is placed numerically below.
    if (SymBasicGeomObj* part = AsSymBasicGeomObj(point)) {
        int kind = curve->type();
        if (kind == kTypeEllipse || kind == kTypeCentralConic) {
            if (SymGBasicEllipse* conic = AsSymGBasicEllipse(curve)) return conic->SymParameter(part->AsPoint());
        } else if (kind == kTypeCircle) {
            if (auto* circle = dynamic_cast<SymGCircle*>(curve)) return circle->SymParameter(part->AsPoint());
        }
    }
    SCReal t(0);
    numeric_result result = numeric_not_found;
    curve->project_point_on_curve(point->as_point(), t, result);
    return CreateParameter(t);
}
