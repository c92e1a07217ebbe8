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

    // The value the last construction set; until one has, the value of the
    // defining points' current symbolic values.
    SymEllipse const& SymConic() override;
    SymScalar SymParameter(SymPoint const& p) override;
    SymPoint SymEvaluate(SymScalar t) const override;
    // The gradient of the equation at p as normal, through p.
    SymLine Tangent(SymPoint p) override;
    using SymGCurve::Tangent;
    bool ParametricEquations(SymScalar& x, SymScalar& y, bool symbolic) override;
    // A x^2 + B xy + C y^2 + D x + E y + F, the numeric conic's when not symbolic.
    bool ImplicitEquation(SymScalar& e, bool symbolic) override;

    // The known image when t already has one of this conic; otherwise the
    // image on the images of the defining points, tied by weight-0 edges.
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    // A new exact conic of this kind on the three points (a parabola: vertex,
    // focus, focus), not added to any engine.
    gcentral_conic* create_same_type(gobject* f1, gobject* f2, gobject* p) override;

    // The cached numbers of the exact value follow the numeric conic, scaled
    // so that the first coefficient not near 0 keeps its exact value.
    void refresh_symbolic_coefficients();
    // The defining points' exact values with v set to value; p3 is (0, 0) on
    // a parabola. False when a coordinate is not finite.
    bool EvaluateConicAt(SymScalar const& v, SCReal value, s_point& p1, s_point& p2, s_point& p3);

    LUMBRA_SYM_VISIBILITY_FAMILY
};
