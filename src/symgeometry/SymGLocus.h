#pragma once

// Loci of points and envelopes of moving lines and circles: parametric curves
// whose value is computed in closed form from the moving object's symbolic
// value, the figure's parameter variable becoming the curve parameter. The
// locus is also a quantitative edge whose quantity is that parameter.

#include "symgeometry/SymEdge.h"
#include "symgeometry/SymGParametricCurve.h"

class SymGAbstractLocus : public SymGParametricCurve, public QuantitativeSymEdge {
public:
    // Matched to the locus construction through its dependency edge, with an
    // image edge besides for the image of a locus.
    bool match_construction(construction*& step, bool make) override;
    // Rebuilds x(t), y(t) from the moving object's current symbolic value.
    virtual void ComputeCurve() = 0;

    // The parameter, its cached value refreshed.
    SymScalar& SymbolicQuantity() override;
    // The parameter's value is not set through the locus.
    void SetQuantityRealValue(SCReal const&) override {}
    SCReal MeasureQuantityRealValue() override;
    bool Exists() override { return exists(); }

    // Both the quantity and the visibility part.
    void AddToVariableEnginePass0(VariableEngine& e) override { QuantitativeSymEdge::AddToVariableEnginePass0(e); }
    void AddToVariableEngine(VariableEngine& e) override;
    void RefreshFromVariableEngine(VariableEngine& e) override;
    void AgeAssociatedExpressions(VariableEngine& e) override;
    bool HaveVariable() override;

    // The moving object: traced point, line or circle.
    gobject* MovingObject() const { return m_moving.get(); }

protected:
    SymGAbstractLocus(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to, SymScalar const& t,
                      gobject* moving);
    // Marks the curve when the moving object carries the deletion mark.
    bool FollowMovingObjectDeletion();
    // The new curve of the same class on the image of the moving object under t, with
    // the same parameter and domain, added with its dependency edge.
    gobject* AddImageCurve(constraint_engine* engine, gtransform* t, TransformedObjectCreationHandler* handler,
                           gobject* moving_image, bool link_image);
    virtual SymGAbstractLocus* CreateSameType(gobject* moving, gtransform* t) const = 0;

    SCGObject m_moving;
};

class SymGLocus : public SymGAbstractLocus {
public:
    SymGLocus(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to, SymScalar const& t,
              gobject* point);

    int type() const override { return kTypeLocus; }
    void ComputeCurve() override;
    bool perhaps_mark_for_deletion() override { return FollowMovingObjectDeletion(); }
    // The locus of the point's image.
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    // False for the traced point only.
    bool can_add_animation(gpoint* p) override;
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGLocus(*this); }

    gobject* TracedPoint() const { return m_moving.get(); }

protected:
    SymGAbstractLocus* CreateSameType(gobject* moving, gtransform* t) const override;
};

class SymGEnvelope : public SymGAbstractLocus {
public:
    SymGEnvelope(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to, SymScalar const& t,
                 gobject* line);

    int type() const override { return kTypeEnvelope; }
    // The intersection of the line with its derivative in t.
    void ComputeCurve() override;
    bool perhaps_mark_for_deletion() override { return FollowMovingObjectDeletion(); }
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGEnvelope(*this); }

protected:
    SymGAbstractLocus* CreateSameType(gobject* moving, gtransform* t) const override;
};

class SymGCircleEnvelope : public SymGAbstractLocus {
public:
    // side +1 or -1 picks the branch.
    SymGCircleEnvelope(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to, SymScalar const& t,
                       gobject* circle, int side);

    int type() const override { return kTypeCircleEnvelope; }
    // The point of the circle on its derivative line, on the chosen side.
    void ComputeCurve() override;
    bool perhaps_mark_for_deletion() override { return FollowMovingObjectDeletion(); }
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    // No visit operation of its own: the visitor's VisitOtherObject.
    void Accept(gobjectVisitor& visitor) override { visitor.VisitOtherObject(this); }

    int Side() const { return m_side; }

protected:
    SymGAbstractLocus* CreateSameType(gobject* moving, gtransform* t) const override;

private:
    int m_side;
};
