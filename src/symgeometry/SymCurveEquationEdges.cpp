/*
 * Treats the free parameters in a curve's equations as the components of an edge. Reads and writes
 * both start by collecting the parameters from the current expressions, so an index has meaning
 * only for the expressions as they stand. Symbolic writes replace a parameter in the trees, while
 * numeric writes set the shared variables and then re-evaluate.
 */
#include "symgeometry/SymCurveEquationEdges.h"

#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarList.h"
#include "geometry/VariableEngine.h"
#include "symgeometry/SymDraggableCurve.h"

// ---- SymCurveEquationEdge ----

std::vector<SymScalar> SymCurveEquationEdge::Parameters() {
    OrderedSymScalarSet set;
    for (SymScalar* e : Expressions()) e->VarListExcept(&set, OwnVariable());
    std::vector<SymScalar> out;
    for (SymScalar* k = set.head(); k; k = set.next()) out.push_back(*k);
    return out;
}

SymScalar SymCurveEquationEdge::SymbolicComponentValue(int i) {
    std::vector<SymScalar> parameters = Parameters();
    if (i < 0 || i >= int(parameters.size())) return SymScalar(0);
    return parameters[std::size_t(i)];
}

void SymCurveEquationEdge::SetSymbolicComponent(int i, SymScalar k) {
    std::vector<SymScalar> parameters = Parameters();
    if (i < 0 || i >= int(parameters.size())) return;
    // Substitution can shift the indices: with a*x + b, putting 2 for a leaves b as the only
    // parameter, now at index 0, though the component count is still 2.
    SymScalar member = parameters[std::size_t(i)];
    for (SymScalar* e : Expressions()) *e = e->EvaluateAt(member, k, true);
}

void SymCurveEquationEdge::SetRealValue(SCReal* values) {
    std::vector<SymScalar> parameters = Parameters();
    // Shared variables: every expression that holds one sees the value.
    for (int i = 0; i < m_component_count && i < int(parameters.size()); ++i)
        parameters[std::size_t(i)].SetRealValue(values[i]);
    // Runs after all values are set, so no expression is re-evaluated with a mix of old and new
    // parameters.
    for (SymScalar* e : Expressions()) {
        SCRealReevaluateFunctional reevaluate;
        reevaluate.ApplyRecursive(*e);
    }
}

SCReal SymCurveEquationEdge::MeasureComponentRealValue(int i) {
    SymDraggableCurve* curve = SymDraggableCurve::AsSymDraggableCurve(first());
    return curve ? curve->ComponentValue(i) : SCReal(0);
}

void SymCurveEquationEdge::AddToVariableEngine(VariableEngine& e) {
    VectorSymEdge::AddToVariableEngine(e);
    for (SymScalar* expression : Expressions()) e.ConsolidateVariables(*expression);
}

void SymCurveEquationEdge::ApplyFunctional(SymScalarFunctional& f) {
    for (SymScalar* e : Expressions()) f.ApplyRecursive(*e);
}

// ---- SymFunctionEquation, SymParametricEquations ----

SymFunctionEquation::SymFunctionEquation(gobject* function, SymScalar const& f, SymScalar const& x)
    : SymCurveEquationEdge(function), m_function(f), m_variable(x) {
    // Called here and not in the base constructor because it reaches the pure virtual Expressions
    // and OwnVariable, and needs the members they return to be initialised.
    CountComponents();
}

SymParametricEquations::SymParametricEquations(gobject* curve, SymScalar const& x, SymScalar const& y,
                                               SymScalar const& t)
    : SymCurveEquationEdge(curve), m_x(x), m_y(y), m_parameter(t) {
    CountComponents();
}
