#pragma once

// Line-like objects of the graph that carry a symbolic value: the infinite
// line, the segment between two points and the vector from its first point
// to its second, each joined with the line symbolic part.

#include "geometry/vertex.h"
#include "geometry/vertexRay.h"
#include "symgeometry/SymGBasicLine.h"

class SymGPoint;

class SymGLine : public gline, public SymGBasicLine {
public:
    SymGLine(SymGeometryConstructor* constructor, s_line const& line);

    bool match_construction(construction*& step, bool make) override {
        return sym_match_construction(this, step, make);
    }
    void NumericValuesChanged() override { move_to(as_line()); }
    // The point nearest the origin plus t (b, -a).
    SymPoint SymEvaluate(SymScalar t) const override;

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
    void NumericValuesChanged() override { move_to(as_line()); }
    // t from 0 at the first point to 1 at the second.
    SymPoint SymEvaluate(SymScalar t) const override;

    void copy_data(gobject* other) override;
    LUMBRA_SYM_VISIBILITY_FAMILY
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGSegment(*this); }
};

class SymGVector : public gvector, public SymGBasicLine {
public:
    SymGVector(SymGeometryConstructor* constructor, SymGPoint* p1, SymGPoint* p2);

    bool match_construction(construction*& step, bool make) override {
        return sym_match_construction(this, step, make);
    }
    void NumericValuesChanged() override { move_to(as_line()); }
    SymPoint SymEvaluate(SymScalar t) const override;

    void copy_data(gobject* other) override;
    LUMBRA_SYM_VISIBILITY_FAMILY
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGVector(*this); }
};
