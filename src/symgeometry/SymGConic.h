#pragma once

// A conic of the figure defined by points, with its exact value: two foci and
// a point on it (ellipse, hyperbola), or a focus and a vertex (parabola).
// Parameters: t in [0, 2pi) on an ellipse, (-pi/2, pi/2) on a hyperbola's
// branch through the first axis end, twice the abscissa along a parabola's
// standard frame.

#include "geometry/gcurve.h"
#include "geometry/goblist.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGBasicEllipse.h"
#include "symgeometry/SymGCurve.h"

class SymGPoint;

class SymGCentralConic : public gcentral_conic, public SymGBasicEllipse, public SymGCurve {
public:
    SymGCentralConic(SymGeometryConstructor* constructor, SymGPoint* f1, SymGPoint* f2, SymGPoint* p, conic_type t);
    // The parabola with this focus and vertex.
    SymGCentralConic(SymGeometryConstructor* constructor, SymGPoint* focus, SymGPoint* vertex);

    bool match_construction(construction*& step, bool make) override;
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGCentralConic(*this); }

    // The exact value from the defining points' current symbolic values.
    SymEllipse const& SymConic() override;
    SymScalar SymParameter(SymPoint const& p) override;
    SymPoint SymEvaluate(SymScalar t) const override;
    // The gradient of the equation at p as normal, through p.
    SymLine Tangent(SymPoint p) override;
    using SymGCurve::Tangent;
    bool ParametricEquations(SymScalar& x, SymScalar& y, bool symbolic) override;
    // A x^2 + B xy + C y^2 + D x + E y + F, the numeric conic's when not symbolic.
    bool ImplicitEquation(SymScalar& e, bool symbolic) override;

    LUMBRA_SYM_VISIBILITY_FAMILY
};
