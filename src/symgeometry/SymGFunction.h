#pragma once

// Function graphs y = f(x): a parametric curve whose parameter is its own
// variable x, with the other variables of f as draggable components. A
// translation or a dilatation maps a graph to a graph; every other
// transformation to a draggable parametric curve.

#include <utility>

#include "symgeometry/SymDraggableCurve.h"
#include "symgeometry/SymGParametricCurve.h"

class SymGParametricCurve;
class transform;

class SymGFunction : public SymGAbstractParametricCurve, public SymDraggableCurve {
public:
    // Without expression: the variable and the expression are set next, then
    // ResetComponentValues.
    SymGFunction(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to);
    // The graph of y in x, its components set up.
    SymGFunction(SymGeometryConstructor* constructor, SymScalar const& y, SymScalar const& x, SCReal const& from,
                 SCReal const& to);

    int type() const override { return kTypeFunction; }
    bool match_construction(construction*& step, bool make) override;
    bool delete_if_image() override { return true; }
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    // (t, f(t)), without cached velocity.
    s_point evaluate(SCReal t) override;
    // Vertically: (p.x, f(p.x)) with status 2; the general projection where
    // a coordinate of p is not finite.
    s_point project_point_on_curve(s_point p, SCReal& t, numeric_result& result) override;
    using SymGAbstractParametricCurve::project_point_on_curve;
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGFunction(*this); }
    s_line tangent(s_point, SCReal t) override { return ApproximateTangent(t); }
    SymScalar X() override { return x_variable; }
    SymScalar Y() override { return y_expression; }
    SymScalar T() override { return X(); }
    SymPoint SymEvaluate(SymScalar s) const override;
    // Through (s, f(s)) with normal (f'(s), -1).
    SymLine Tangent(SymScalar s) override;
    using SymGAbstractParametricCurve::Tangent;
    // Y = f, with the parameters as numbers unless symbolic.
    bool ImplicitEquation(SymScalar& e, bool symbolic) override;
    // f(x) - y on the sketch, with x put in; the components stay symbols.
    SymScalar ObjectiveFunction(SCReal x, SCReal y) override;

    // The chord to t + 0.00001; x = 0 when the two points coincide.
    s_line ApproximateTangent(SCReal t);

    void SetX(SymScalar const& x) { x_variable = x; }
    void SetY(SymScalar const& y) { y_expression = y; }
    void ComputeSketchY();
    // The sketch, then the components from its variables other than x.
    void ResetComponentValues();
    SymScalar const& SketchY() const { return sketch_y; }

    // f(x - vx) + vy.
    SymScalar TranslateY(SymVector const& v);
    // k f((x - (1 - k) cx) / k) + (1 - k) cy.
    SymScalar DilateY(SymVector const& c, SymScalar const& k);
    // The x range of the domain's ends mapped through m, smaller first.
    std::pair<SCReal, SCReal> TransformDomain(transform const& m) const;
    // Holds the image's points to the image under m of the range this graph's points are held to.
    void HoldImageRange(gcurve* image, transform const& m) const;
    void UpdateTranslatedObject(SymGFunction* image, SymVector const& v, int inverse);
    void UpdateDilatedObject(SymGFunction* image, SymVector const& c, SymScalar const& k, int inverse);
    void UpdateTransformedObject(SymGParametricCurve* image, SymTransform const& s, int inverse);

private:
    // The graph (T, f(T)) in a new parameter named "T".
    SymParametricCurve AsCurveInT();

    SymScalar sketch_y;
    SymScalar y_expression;
    SymScalar x_variable;
};
