#include "symgeometry/SymGCurve.h"

#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

SymLine SymGCurve::Tangent(SymPoint) { return SymLine(); }

SymLine SymGCurve::Tangent(SymScalar t) { return Tangent(SymEvaluate(t)); }

// A circle's part names no numeric curve, so the parameter the point-on-curve
// step stored on q is the one asked for.
SymLine SymGCurve::Tangent(SymGPoint* q) {
    if (!q) return SymLine();
    return Tangent(q->SymBasicGeomObj::m_value[3]);
}

SymParametricCurve SymGCurve::OffsetCurve(SymScalar t, SymScalar d) {
    SymGeomModel* model = m_constructor ? m_constructor->m_model : nullptr;
    SymVector n = Tangent(t).normal;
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
