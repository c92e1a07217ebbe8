// Implicit equations of solved objects in X and Y, exact or with the
// object's current numbers as coefficients.

#include "engine/GeometryEngine.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGConic.h"
#include "symgeometry/SymGCurve.h"

SymScalar GeometryEngine::CircleEquation(SCGObject const& object, bool symbolic) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    SymBasicGeomObj* value = SymGeomModel::AsSymBasicGeomObj(object.get());
    if (!value) return SymScalar(0);
    SymCircle circle = value->AsCircle();
    if (!symbolic) {
        // Constant nodes: cached values alone would be lost when the
        // coefficients are recomputed from the centre and radius.
        s_circle const numeric = circle.RealCircle();
        circle.center = SymPoint(SymScalar(numeric.centre.x), SymScalar(numeric.centre.y));
        circle.radius = SymScalar(numeric.radius);
    }
    circle.ComputeCoefficients();
    SymScalar result = circle.equation_as_symscalar();
    result.DeepOwnContents();
    return CleanScalarOutput(result);
}

SymScalar GeometryEngine::LineEquation(SCGObject const& object, int style, bool symbolic) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    SymBasicGeomObj* value = SymGeomModel::AsSymBasicGeomObj(object.get());
    if (!value) return SymScalar(0);
    SymLine line = value->AsLine();
    if (!symbolic) {
        line.normal = SymVector(SymScalar(line.normal.x().RealValue()), SymScalar(line.normal.y().RealValue()), false);
        line.constant = SymScalar(line.constant.RealValue());
    }
    SymScalar result = line.equation_as_symscalar(style);
    result.DeepOwnContents();
    return CleanScalarOutput(result);
}

SymScalar GeometryEngine::EllipseEquation(SCGObject const& object) {
    m_symbolic_model.UndoZeroArbitraryConstants();
    // Central conics are the conics that carry an exact value.
    auto* conic = dynamic_cast<SymGCentralConic*>(SymGeomModel::AsSymGBasicEllipse(object.get()));
    if (!conic) return SymScalar(0);
    const SymEllipse copy = conic->SymConic();
    SymScalar result = copy.equation_as_symscalar();
    result.DeepOwnContents();
    return CleanScalarOutput(result);
}

bool GeometryEngine::ImplicitCurveEquation(SCGObject const& object, SymScalar& result, int style, bool symbolic) {
    if (!object) return false;
    switch (object->type()) {
    case kTypeEllipse:
        // An ellipse without an exact conic value answers from its curve part below.
        if (dynamic_cast<SymGCentralConic*>(SymGeomModel::AsSymGBasicEllipse(object.get()))) {
            result = EllipseEquation(object);
            return true;
        }
        break;
    case kTypeBasicCircle:
    case kTypeCircle: result = CircleEquation(object, symbolic); return true;
    case kTypeLine:
    case kTypeSegment:
    case kTypeVector: result = LineEquation(object, style, symbolic); return true;
    default: break;
    }
    SymGCurve* curve = SymGeomModel::AsSymGCurve(object.get());
    SymScalar equation;
    if (!curve || !curve->ImplicitEquation(equation, symbolic)) return false;
    equation.DeepOwnContents();
    result = CleanScalarOutput(equation);
    return true;
}
