#pragma once

// Circles of the graph that carry a symbolic value: the circle about a centre
// point through a point on it (also a curve), the circle value without
// defining points, and the arc from a start to an end point anticlockwise.
// Parameters: radians on a circle, turns on a circle value, 0 to 1 from
// start to end on an arc.

#include "geometry/vertex.h"
#include "symgeometry/SymGCirc.h"
#include "symgeometry/SymGCurve.h"

class SymGPoint;

class SymGCircle : public gcircle, public SymGCirc, public SymGCurve {
public:
    // The symbolic radius is the distance between the two points' values.
    SymGCircle(SymGeometryConstructor* constructor, SymGPoint* centre, SymGPoint* through);

    bool match_construction(construction*& step, bool make) override {
        return sym_match_construction(this, step, make);
    }
    SCGObject make_incidence(gpoint* point) override;
    // Writes the numeric centre and radius into the exact value's leaves.
    void NumericValuesChanged() override;
    // The radius mark, and a radius that is a plain number.
    bool numerically_fixed_distance() override;
    // The direction angle from the centre to p, in [0, 2pi) by its value.
    SymScalar SymParameter(SymPoint const& p) const;
    // Centre + r (cos t, sin t), t in radians.
    SymPoint SymEvaluate(SymScalar t) const override;
    // Normal p - centre, through p.
    SymLine Tangent(SymPoint p) override;
    // The tangent at q's own symbolic point.
    SymLine Tangent(SymGPoint* q) override;
    using SymGCurve::Tangent;
    // x = cx + r cos T, y = cy + r sin T.
    bool ParametricEquations(SymScalar& x, SymScalar& y, bool symbolic) override;
    // X^2 + Y^2 + D X + E Y + F.
    bool ImplicitEquation(SymScalar& e, bool symbolic) override;
    // Centre and defining point with variable = value; false when a
    // coordinate is not finite, both written either way.
    bool EvaluateCircleAt(SymScalar const& variable, SCReal value, s_point& centre, s_point& through);
    // Non-symbolic points give the numeric circle.
    SCGObject create_same_type(gpoint* centre, gpoint* through) override;
    // The known image, else the circle about the centre's image through the
    // defining point's image, for any transformation.
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    void ApplyTransform(SymTransform const& t) override;
    SymGeometryConstructor* Constructor() const { return SymGCirc::m_constructor; }

    void copy_data(gobject* other) override;
    LUMBRA_SYM_VISIBILITY_FAMILY
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGCircle(*this); }
};

class SymGBasicCircle : public gbasic_circle, public SymGCirc {
public:
    SymGBasicCircle(SymGeometryConstructor* constructor, SymCircle& circle);

    bool match_construction(construction*& step, bool make) override {
        return sym_match_construction(this, step, make);
    }
    void NumericValuesChanged() override;
    bool numerically_fixed_distance() override;
    // Centre + r (cos 2 pi t, sin 2 pi t): t in turns.
    SymPoint SymEvaluate(SymScalar t) const override;
    // The direction angle from the centre to p in turns, in [0, 1).
    SymScalar SymParameter(SymPoint const& p) const;
    // The known image, else the mapped circle value, registered as an image;
    // null for a transformation that is not a similarity.
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    void ApplyTransform(SymTransform const& t) override;

    // Always visible and without engine expressions: the graph object's defaults.
    void copy_data(gobject* other) override;
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGBasicCircle(*this); }
};

class SymGArc : public garc, public SymGCirc {
public:
    SymGArc(SymGeometryConstructor* constructor, SymGPoint* start, SymGPoint* end, SymGPoint* centre);

    bool match_construction(construction*& step, bool make) override {
        return sym_match_construction(this, step, make);
    }
    SCGObject make_incidence(gpoint* point) override;
    void NumericValuesChanged() override;
    // t from 0 at the start to 1 at the end, anticlockwise.
    SymPoint SymEvaluate(SymScalar t) const override;
    // The directions (radians) from the centre to the start and to the end,
    // known angles of the model first; a1 is brought below a2 by a whole turn.
    void EndPointAngles(SymScalar& a1, SymScalar& a2) const;
    // Arc parameter to circle parameter in turns, in [0, 1) by its value.
    SymScalar AdjustTToCircle(SymScalar t) const;
    // Circle parameter in turns to arc parameter; a degenerate arc gives a1.
    SymScalar AdjustTToArc(SymScalar t) const;
    // The angle the arc spans, radians.
    SymScalar Angle() const;
    // The known image, else the arc between the images of its points, its
    // ends exchanged when the transformation reverses orientation; null for
    // a transformation that is not a similarity.
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    // Only the symbolic part is transformed.
    void ApplyTransform(SymTransform const& t) override { SymGCirc::ApplyTransform(t); }

    void copy_data(gobject* other) override;
    LUMBRA_SYM_VISIBILITY_FAMILY
    // No operation of its own: the visitor's VisitOtherObject.
};
