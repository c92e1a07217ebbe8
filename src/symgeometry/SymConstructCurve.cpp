// Points on curves, animated points, loci and curves from their equations.

#include "symgeometry/SymConstructCurve.h"

#include "geometry/edgeConstraint.h"
#include "symgeometry/SymGLocus.h"

SymConstructPOnCurve::SymConstructPOnCurve(SymGeometryConstructor* constructor, gbasic_geomobj* output, edge* on_curve)
    : construct_p_on_curve(output, on_curve), SymConstruction(constructor) {}

void SymConstructPOnCurve::do_construction() { construct_p_on_curve::do_construction(); }

SymConstructPAnimation::SymConstructPAnimation(SymGeometryConstructor* constructor, gbasic_geomobj* output,
                                               edge* animation)
    : construct_p_animation(output, animation), SymConstruction(constructor) {}

void SymConstructPAnimation::do_construction() { construct_p_animation::do_construction(); }

SymConstructLocus::SymConstructLocus(SymGeometryConstructor* constructor, SymGAbstractLocus* locus, edge* driving)
    : SymConstruction(constructor), m_edge(driving), m_locus(locus) {}

void SymConstructLocus::prepare_construction() {}

bool SymConstructLocus::inputs_exist() { return true; }

void SymConstructLocus::make_outputs_non_existant() {}

void SymConstructLocus::do_construction() {}

void SymConstructLocus::set_output_dof() {}

SymConstructFunctionEquation::SymConstructFunctionEquation(SymGeometryConstructor* constructor, edge* equation,
                                                           gobject* curve)
    : SymConstruction(constructor), m_equation(equation), m_curve(curve) {}

void SymConstructFunctionEquation::make_outputs_non_existant() {}

void SymConstructFunctionEquation::do_construction() {}

void SymConstructFunctionEquation::set_output_dof() {}

bool SymUpdateCurveImage(gobject*, gobject*, SymTransform const&, gobject*, int) { return false; }
