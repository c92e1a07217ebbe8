#pragma once

// Line-like objects of the graph that carry a symbolic value: the infinite
// line, the segment between two points and the vector from its first point
// to its second, each joined with the line symbolic part.

#include "geometry/vertex.h"
#include "geometry/vertexRay.h"
#include "symgeometry/SymGBasicLine.h"

class SymGPoint;
class SymTransform;
class TransformedObjectCreationHandler;
class constraint_engine;
class gtransform;

class SymGLine : public gline, public SymGBasicLine {
public:
    SymGLine(SymGeometryConstructor* constructor, s_line const& line);

    bool match_construction(construction*& step, bool make) override {
        return sym_match_construction(this, step, make);
    }
    void NumericValuesChanged() override { move_to(as_line()); }
    // The point nearest the origin plus t (b, -a).
    SymPoint SymEvaluate(SymScalar t) const override;

    // ---- evaluation, images and transforms (SymGLineEvaluate.cpp) ----
    // a x + b y + c = 0 with variable = value, not normalised; false when a
    // coefficient is not finite, out written either way.
    bool EvaluateLineAt(SymScalar const& variable, SCReal value, s_line& out);
    // A copy outside the engine: the same symbolic line, its numeric value
    // from the cached numbers.
    SCGObject create_same_type() override;
    // The known image, else the mapped symbolic line, registered as an image.
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    void ApplyTransform(SymTransform const& t) override;

    void copy_data(gobject* other) override;
    LUMBRA_SYM_VISIBILITY_FAMILY
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGLine(*this); }
};

class SymGSegment : public gsegment, public SymGBasicLine {
public:
    // The symbolic line through the two points' values.
    SymGSegment(SymGeometryConstructor* constructor, SymGPoint* p1, SymGPoint* p2);

    bool match_construction(construction*& step, bool make) override {
        return sym_match_construction(this, step, make);
    }
    SCGObject make_incidence(gpoint* point) override;
    void NumericValuesChanged() override { move_to(as_line()); }
    // t from 0 at the first point to 1 at the second.
    SymPoint SymEvaluate(SymScalar t) const override;

    // ---- evaluation, images and transforms (SymGLineEvaluate.cpp) ----
    // The end points with variable = value; false when a coordinate is not
    // finite, both written either way.
    bool EvaluateSegmentAt(SymScalar const& variable, SCReal value, s_point& a, s_point& b);
    // Non-symbolic points give the numeric segment.
    SCGObject create_same_type(gpoint* p1, gpoint* p2) override;
    using gsegment::create_same_type;
    // The known image, else the segment between the end points' images.
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    void ApplyTransform(SymTransform const& t) override;

    void copy_data(gobject* other) override;
    LUMBRA_SYM_VISIBILITY_FAMILY
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGSegment(*this); }
};

class SymGVector : public gvector, public SymGBasicLine {
public:
    // The symbolic line stays 0, 0, 0 until the vector's construction runs.
    SymGVector(SymGeometryConstructor* constructor, SymGPoint* p1, SymGPoint* p2);

    bool match_construction(construction*& step, bool make) override {
        return sym_match_construction(this, step, make);
    }
    SCGObject make_incidence(gpoint* point) override;
    void NumericValuesChanged() override { move_to(as_line()); }
    SymPoint SymEvaluate(SymScalar t) const override;

    // ---- evaluation, images and transforms (SymGLineEvaluate.cpp) ----
    // End point minus start point.
    SymVector DisplacementAsVector() const;
    SCGObject create_same_type(gpoint* p1, gpoint* p2) override;
    using gsegment::create_same_type;
    // The known image, else the vector between the end points' images.
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    void ApplyTransform(SymTransform const& t) override;

    void copy_data(gobject* other) override;
    LUMBRA_SYM_VISIBILITY_FAMILY
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGVector(*this); }
};
