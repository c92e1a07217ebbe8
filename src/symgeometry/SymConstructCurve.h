#pragma once

// Steps that place points on curves and curves from symbolic data: a point on
// a curve at a fresh free parameter, an animated point at the animation's
// parameter, a locus or envelope that computes itself once its moving object
// is placed, and a curve given the expressions of its equation edge.

#include "geometry/conobjEquation.h"
#include "geometry/gcurve_tangent.h"
#include "symgeometry/SymConstruction.h"

class SymGAbstractLocus;
class SymGParametricCurve;
class SymTransform;

// The point of a curve where the tangent runs in a wanted direction: the numeric root, polished on
// the curve's exact tangent, stands as the point's parameter.
class SymConstructPCurveSlope : public construct_p_curve_slope, public SymConstruction {
public:
    SymConstructPCurveSlope(SymGeometryConstructor* constructor, gbasic_geomobj* output, gcurve_slope_point* slope);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

class SymConstructPOnCurve : public construct_p_on_curve, public SymConstruction {
public:
    SymConstructPOnCurve(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* on_curve);
    // The projection, then the curve's symbolic point at a new parameter,
    // which the point keeps as its fourth component.
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

class SymConstructPAnimation : public construct_p_animation, public SymConstruction {
public:
    SymConstructPAnimation(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* animation);
    // The curve's symbolic point at the animation's symbolic parameter.
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION
};

class SymConstructLocus : public construction, public SymConstruction {
public:
    SymConstructLocus(SymGeometryConstructor* constructor, SymGAbstractLocus* locus, edge* driving);

    // The moving object at the other end of the driving edge.
    void prepare_construction() override;
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    SCGObject output() override { return m_locus; }
    LUMBRA_SYM_POST_CONSTRUCTION

private:
    SCGObject m_edge;
    SCGObject m_driving;
    SCGObject m_locus;
};

class SymConstructFunctionEquation : public construction, public SymConstruction {
public:
    SymConstructFunctionEquation(SymGeometryConstructor* constructor, edge* equation, gobject* curve);

    void make_outputs_non_existant() override;
    // The curve takes the expressions of its equation by its kind.
    void do_construction() override;
    void set_output_dof() override;
    SCGObject output() override { return m_curve; }
    LUMBRA_SYM_POST_CONSTRUCTION

private:
    SCGObject m_equation;
    SCGObject m_curve;
};

// The exact image of a curve source under a transformation, when the source
// is a function graph or a parametric curve of any kind; false for any other
// pair.
bool SymUpdateCurveImage(gobject* source, gobject* image, SymTransform const& s, gobject* transformation, int inverse);
