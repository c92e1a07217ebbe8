/*
 * Supplies default tangents and offset curves for a curve: a tangent request goes from a stored
 * point to its parameter, then to the evaluated point, where a derived curve can override the
 * answer. Offsetting takes its normal from that same chain.
 */
#include "symgeometry/SymGCurve.h"

#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

SymLine SymGCurve::Tangent(SymPoint) { return SymLine(); }

SymLine SymGCurve::Tangent(SymScalar t) { return Tangent(SymEvaluate(t)); }

// The parameter an on-curve constraint (or a locus) gives q on the owning
// curve; else the one the point-on-curve step stored on q.
SymLine SymGCurve::Tangent(SymGPoint* q) {
    if (!q) return SymLine();
    SymScalar t = q->SymBasicGeomObj::m_value[3];
    SymGeomModel* model = m_constructor ? m_constructor->m_model : nullptr;
    gobject* owner = SymGeomModel::as_gcurve(this);
    SymScalar found;
    if (model && owner && model->FindCurveParameter(q, owner, found)) t = found;
    return Tangent(t);
}

SymParametricCurve SymGCurve::OffsetCurve(SymScalar t, SymScalar d) {
    SymGeomModel* model = m_constructor ? m_constructor->m_model : nullptr;
    SymVector n = Tangent(t).normal;
    // Each vector goes to the model before the next expression builds on it, so n is passed again
    // after it is scaled to length 1.
    if (model) model->CreateIntermediateVector(n, 0);
    n = n / sqrt(n * n);
    if (model) model->CreateIntermediateVector(n, 0);
    SymVector p = SymEvaluate(t);
    if (model) model->CreateIntermediateVector(p, 0);
    p = p + d * n;
    SymParametricCurve curve;
    curve.x_expression = p.x();
    curve.y_expression = p.y();
    curve.parameter = t;
    return curve;
}
