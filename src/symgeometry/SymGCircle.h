#pragma once

// Circles of the graph that carry a symbolic value: the circle about a centre
// point through a point on it (also a curve), the circle value without
// defining points, and the arc from a start to an end point anticlockwise.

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
    // The direction angle from the centre to p, in [0, 2pi) by its value.
    SymScalar SymParameter(SymPoint const& p) const;
    // Centre + r (cos t, sin t), t in radians.
    SymPoint SymEvaluate(SymScalar t) const override;
    // Normal p - centre, through p.
    SymLine Tangent(SymPoint p) override;
    using SymGCurve::Tangent;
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
    // Centre + r (cos 2 pi t, sin 2 pi t): t in turns.
    SymPoint SymEvaluate(SymScalar t) const override;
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
    // t from 0 at the start to 1 at the end, anticlockwise.
    SymPoint SymEvaluate(SymScalar t) const override;
    // Only the symbolic part is transformed.
    void ApplyTransform(SymTransform const& t) override { SymGCirc::ApplyTransform(t); }

    void copy_data(gobject* other) override;
    LUMBRA_SYM_VISIBILITY_FAMILY
    // No operation of its own: the visitor's VisitOtherObject.
};
