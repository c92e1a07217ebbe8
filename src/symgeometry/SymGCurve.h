#pragma once

// The symbolic part of a curve object: the point at a parameter, tangents,
// offset curves and the curve's equations. The defaults answer for a curve
// that knows none of them.

#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymParametricCurve.h"

class SymGPoint;

class SymGCurve : public SymGeomObj {
public:
    explicit SymGCurve(SymGeometryConstructor* constructor) : SymGeomObj(constructor) {}

    virtual SymPoint SymEvaluate(SymScalar t) const = 0;
    // The line with normal (1, 0) through the origin.
    virtual SymLine Tangent(SymPoint p);
    // The tangent at the point of parameter t.
    virtual SymLine Tangent(SymScalar t);
    // At the parameter q stores as a point on a curve.
    virtual SymLine Tangent(SymGPoint* q);
    // The point at t moved by d along the unit normal of the tangent there.
    virtual SymParametricCurve OffsetCurve(SymScalar t, SymScalar d);
    virtual int SymType() const { return kSymTypeCurve; }
    // Not available: the outputs stay untouched.
    virtual bool ParametricEquations(SymScalar&, SymScalar&, bool) { return false; }
    virtual bool ImplicitEquation(SymScalar&, bool) { return false; }

    static constexpr int kSymTypeCurve = 22;

protected:
    // Destroyed only as a part of its object.
    ~SymGCurve() = default;
};
