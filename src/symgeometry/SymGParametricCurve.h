#pragma once

// Curve objects given by x(t), y(t) in one parameter over a domain from
// domain_start to domain_end (not reordered: the end may lie below the
// start). The abstract base is shared by function graphs, polar curves,
// draggable parametric curves, loci and envelopes; SymGParametricCurve
// stores its value as a SymParametricCurve.

#include "geometry/coregeom.h"
#include "geometry/gcurve.h"
#include "numeric/SCFunction.h"
#include "symgeometry/ControlledVisibilityVertex.h"
#include "symgeometry/SymGCurve.h"
#include "symgeometry/SymParametricCurve.h"

class SymTransform;

class SymGAbstractParametricCurve : public gcurve, public SymGCurve {
public:
    // ---- virtual operations added to the curve's ----
    virtual SymScalar X() = 0;
    virtual SymScalar Y() = 0;
    virtual SymScalar T() = 0;

    // A null construction when free; the image construction when only an
    // image edge is left.
    bool match_construction(construction*& step, bool make) override;
    s_point evaluate(SCReal t) override = 0;
    // The nearest point on the defined part of the domain by golden-section
    // search; t receives its parameter, result 2 for an interior minimum and
    // 1 for an end of the domain. A domain of no width gives its start.
    s_point project_point_on_curve(s_point p, SCReal& t, numeric_result& result) override;
    s_point project_point_on_curve(s_point p) override;
    using gobject::project_point_on_curve;
    bool parameter_range(SCReal& from, SCReal& to) const override;

    // The nearest point with its parameter from from to to, as project_point_on_curve finds it.
    s_point ProjectOver(s_point p, SCReal& t, numeric_result& result, SCReal const& from, SCReal const& to);

    // The tangent at the curve point nearest to q's numeric value.
    SymLine Tangent(SymPoint q) override;
    using SymGCurve::Tangent;
    int SymType() const override { return type(); }
    // x(t), y(t); with symbolic false every other variable becomes its value
    // and the intermediate variables their definitions.
    bool ParametricEquations(SymScalar& x, SymScalar& y, bool symbolic) override;

    void SetDomain(SCReal const& from, SCReal const& to) {
        domain_start = from;
        domain_end = to;
    }
    SCReal DomainStart() const { return domain_start; }
    SCReal DomainEnd() const { return domain_end; }
    SymGeometryConstructor* Constructor() const { return m_constructor; }

    LUMBRA_SYM_VISIBILITY_FAMILY

    SCReal domain_start;
    SCReal domain_end;

    // Every golden-section search stops after this many steps.
    static constexpr int kMaxSearchSteps = 200;

protected:
    SymGAbstractParametricCurve(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to)
        : SymGCurve(constructor), domain_start(from), domain_end(to) {}
    // The variables other than the parameter replaced by their values, on
    // deep copies of x and y (or owned tops when symbolic).
    void EquationCopies(SymScalar& x, SymScalar& y, bool symbolic);
};

class SymGParametricCurve : public SymGAbstractParametricCurve {
public:
    SymGParametricCurve(SymGeometryConstructor* constructor, SCReal const& from, SCReal const& to, SymScalar const& x,
                        SymScalar const& y, SymScalar const& t);

    int type() const override { return kTypeParametricCurve; }
    bool match_construction(construction*& step, bool make) override;
    bool delete_if_image() override { return true; }
    // The curve mapped by the transformation, with the same parameter and
    // domain, linked as the image.
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    // With the velocity cached in the x and y handles.
    s_point evaluate(SCReal t) override;
    // Keeps the parts of x and y without the parameter while held, where evaluations with them
    // kept give the values of the full ones.
    void hold_still(bool held) override;
    void Accept(gobjectVisitor& visitor) override { visitor.VisitSymGParametricCurve(*this); }
    // The chord to the point a thousandth of the domain further on.
    s_line tangent(s_point p, SCReal t) override;
    SymScalar X() override { return value.x_expression; }
    SymScalar Y() override { return value.y_expression; }
    SymScalar T() override { return value.parameter; }
    SymPoint SymEvaluate(SymScalar t) const override { return value.Evaluate(t); }
    SymLine Tangent(SymScalar t) override { return value.Tangent(t); }
    using SymGAbstractParametricCurve::Tangent;
    // An implicitisation node over x, y and t, eliminated when simplified.
    bool ImplicitEquation(SymScalar& e, bool symbolic) override;

    s_line ApproximateTangent(SCReal t);
    // The image's value becomes this one mapped by the transform (by its
    // inverse when inverse is nonzero); its domain becomes this one's.
    void UpdateTransformedObject(SymGParametricCurve* image, SymTransform const& s, int inverse);

    // The equations and domain a step wrote, which a figure kept puts back.
    std::shared_ptr<kept_object_value const> keep_value() override;

    SymParametricCurve const& Value() const { return value; }
    void SetValue(SymParametricCurve const& curve) { value = curve; }
    // The parameter of the value is replaced; x and y stay.
    void SetParameter(SymScalar const& t) { value.parameter = t; }

protected:
    SymParametricCurve value;

private:
    // While held: the handles evaluated and their parts kept.
    bool m_held = false;
    SymScalar m_held_x, m_held_y, m_held_t;
    std::vector<RValue const*> m_held_parts;
};

// The distance from a target point to the curve point at a parameter value;
// not a number where the curve is undefined.
class DistanceFromParametricCurveFunction : public SCFunction {
public:
    DistanceFromParametricCurveFunction(SymPoint const& point, SymScalar const& parameter, s_point const& target);

    SCReal operator()(SCReal t) override;
    using SCFunction::operator();
    std::unique_ptr<SCFunction> clone() const override;

private:
    SymPoint m_point;
    SymScalar m_parameter;
    s_point m_target;
};
