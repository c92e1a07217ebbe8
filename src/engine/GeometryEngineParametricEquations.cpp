// Parametric equations x(t), y(t) of solved objects, exact or with the
// object's current numbers as coefficients. Every builder makes its own
// variable "t", shared with nothing else.

#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/simplify.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGConic.h"
#include "symgeometry/SymGCurve.h"

namespace {

// Each builder calls this once and puts the one result into both x and y, so the two equations run
// on the same parameter.
SymScalar NewParameter() { return SymScalar(CEString("t"), SCReal(1), false); }

// Starts from a copy and swaps the normal and the constant for constant nodes holding their
// current real values. What else the line carries stays as copied, so only those two may be read
// as numeric afterwards.
SymLine NumericLine(SymLine const& line) {
    SymLine result = line;
    result.normal = SymVector(SymScalar(line.normal.x().RealValue()), SymScalar(line.normal.y().RealValue()), false);
    result.constant = SymScalar(line.constant.RealValue());
    return result;
}

// Decides which objects are asked for their own equations as curves. A type with neither a case in
// the ParametricEquations switch nor an entry here is refused before the cast to SymGCurve.
bool IsCurveType(int type) {
    switch (type) {
    case kTypeFunction:
    case kTypePolarFunction:
    case kTypeLocus:
    case kTypeEnvelope:
    case kTypeCircleEnvelope:
    case kTypeParametricCurve:
    case kTypeDraggableParametricCurve: return true;
    default: return false;
    }
}

} // namespace

// Picks a builder by the object's type. A null object, a type without equations or a failed cast
// answers false and leaves x and y untouched. With symbolic false the coefficients are the
// object's current numbers instead of its expressions.
bool GeometryEngine::ParametricEquations(SCGObject const& object, SymScalar& x, SymScalar& y, bool symbolic, bool) {
    if (!object) return false;
    int const type = object->type();
    switch (type) {
    case kTypeCircle:
        // Tested here because the builder uses the result of the same cast without a check; the
        // line and segment cases do likewise.
        if (!SymGeomModel::AsSymBasicGeomObj(object.get())) return false;
        CircleParametricEquations(object, x, y, symbolic);
        return true;
    case kTypeLine:
        if (!SymGeomModel::AsSymBasicGeomObj(object.get())) return false;
        LineParametricEquations(object, x, y, symbolic);
        return true;
    case kTypeSegment:
    case kTypeVector:
        // The segment builder reads two objects, the segment for its direction and its first point
        // for the start, so both must pass the cast.
        if (!SymGeomModel::AsSymBasicGeomObj(object.get()) ||
            !SymGeomModel::AsSymBasicGeomObj(As<gsegment>(object.get())->point1()))
            return false;
        SegmentParametricEquations(object, x, y, symbolic);
        return true;
    case kTypeCentralConic: CentralConicParametricEquations(object, x, y, symbolic); return true;
    default: break;
    }
    // A basic circle, a point, a ray, an arc or a polygon has no equations
    // here: it answers false like the ellipse objects.
    if (!IsCurveType(type)) return false;
    SymGCurve* curve = SymGeomModel::AsSymGCurve(object.get());
    if (!curve) return false;
    // The caller's values go into the curve through these locals, and x and y are written only
    // after the clean-up steps below have run.
    SymScalar cx = x, cy = y;
    bool const answer = curve->ParametricEquations(cx, cy, symbolic);
    cx.OwnContents();
    cy.OwnContents();
    cx = CleanScalarOutput(cx);
    cy = CleanScalarOutput(cy);
    EvaluateIVFunctional evaluate;
    cx.ApplyFunctional(evaluate);
    cy.ApplyFunctional(evaluate);
    if (!symbolic) {
        QuickSimplifyMorpher quick;
        cx = quick.Apply(cx);
        cy = quick.Apply(cy);
    }
    x = cx;
    y = cy;
    // The clean-up runs whatever the curve answered, so a false from here comes with x and y
    // rewritten, unlike the false returns above.
    return answer;
}

// Treats the line as nx*x + ny*y + constant = 0. With normal (0, 2) and constant -4, k is 4/4 = 1,
// which gives x = 2t and y = 2, the horizontal line at height 2. The normal need not have unit
// length, but it must not be zero, as k divides by its squared length. One step of t moves by the
// length of the normal.
void GeometryEngine::LineParametricEquations(SCGObject const& line, SymScalar& x, SymScalar& y, bool symbolic) {
    SymLine value = SymGeomModel::AsSymBasicGeomObj(line.get())->AsLine();
    if (!symbolic) value = NumericLine(value);
    SymScalar const t = NewParameter();
    SymScalar const nx = value.normal.x(), ny = value.normal.y();
    // The point of the line nearest the origin, then along (ny, -nx).
    SymScalar const k = -value.constant / (nx * nx + ny * ny);
    x = k * nx + t * ny;
    y = k * ny - t * nx;
    x.DeepOwnContents();
    y.DeepOwnContents();
    x = CleanScalarOutput(x);
    y = CleanScalarOutput(y);
}

// Runs from the first point along (ny, -nx), so t = 0 is that point; the line's constant plays no
// part. Start (1, 2) with normal (0, 1) gives x = 1 + t and y = 2. The range of t that covers the
// segment is not reported.
void GeometryEngine::SegmentParametricEquations(SCGObject const& segment, SymScalar& x, SymScalar& y, bool symbolic) {
    SymLine value = SymGeomModel::AsSymBasicGeomObj(segment.get())->AsLine();
    SymPoint start = SymGeomModel::AsSymBasicGeomObj(As<gsegment>(segment.get())->point1())->AsPoint();
    if (!symbolic) {
        value = NumericLine(value);
        start = SymPoint(SymScalar(start.x().RealValue()), SymScalar(start.y().RealValue()));
    }
    SymScalar const t = NewParameter();
    x = start.x() + t * value.normal.y();
    y = start.y() - t * value.normal.x();
    x.DeepOwnContents();
    y.DeepOwnContents();
    x = CleanScalarOutput(x);
    y = CleanScalarOutput(y);
}

// Start and direction are fixed: t = 0 is the rightmost point and t grows counter-clockwise.
// Centre (1, 2) with radius 3 gives (4, 2) at t = 0 and (1, 5) at a quarter turn.
void GeometryEngine::CircleParametricEquations(SCGObject const& circle, SymScalar& x, SymScalar& y, bool symbolic) {
    SymCircle value = SymGeomModel::AsSymBasicGeomObj(circle.get())->AsCircle();
    if (!symbolic) {
        // Constant nodes: a circle's cached values alone would not survive
        // the re-evaluation of the expressions built from it.
        s_circle const numeric = value.RealCircle();
        value.center = SymPoint(SymScalar(numeric.centre.x), SymScalar(numeric.centre.y));
        value.radius = SymScalar(numeric.radius);
        value.ComputeCoefficients();
    }
    SymScalar const t = NewParameter();
    x = value.center.x() + value.radius * cos(t);
    y = value.center.y() + value.radius * sin(t);
    x.DeepOwnContents();
    y.DeepOwnContents();
    x = CleanScalarOutput(x);
    y = CleanScalarOutput(y);
}

void GeometryEngine::CentralConicParametricEquations(SCGObject const& conic, SymScalar& x, SymScalar& y,
                                                     bool symbolic) {
    auto* object = As<SymGCentralConic>(conic.get());
    SymEllipse value = object->SymConic();
    if (!symbolic) {
        SCReal a, b, c, d, e, f;
        // The numeric form is rebuilt from the six current coefficients of the numeric ellipse.
        // They are filled and passed on in the same order, which must stay so.
        object->ellipse().get_coefficients(a, b, c, d, e, f);
        value = SymEllipse(m_symbolic_constructor.get(), SymScalar(a), SymScalar(b), SymScalar(c), SymScalar(d),
                           SymScalar(e), SymScalar(f));
    }
    SymScalar const t = NewParameter();
    value.ParametricEquations(t, x, y);
    x.DeepOwnContents();
    y.DeepOwnContents();
    x = CleanScalarOutput(x);
    y = CleanScalarOutput(y);
}
