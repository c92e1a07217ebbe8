#include "symgeometry/SymCurveEquationEdges.h"

#include "algebra/SymScalarFunctional.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarList.h"
#include "geometry/VariableEngine.h"
#include "symgeometry/SymDraggableCurve.h"

namespace {

std::vector<SymScalar> SymCurveEquationEdgesList(OrderedSymScalarSet& set) {
    std::vector<SymScalar> out;
    for (SymScalar* k = set.head(); k; k = set.next()) out.push_back(*k);
    return out;
}

SymScalar SymCurveEquationEdgesAt(std::vector<SymScalar> const& parameters, int i) {
    if (i < 0 || i >= int(parameters.size())) return SymScalar(0);
    return parameters[std::size_t(i)];
}

// Shared variables take the values; the cached values of the expressions
// are then recomputed from them.
void SymCurveEquationEdgesSetValues(std::vector<SymScalar>& parameters, int count, SCReal const* values,
                                    std::initializer_list<SymScalar*> expressions) {
    for (int i = 0; i < count && i < int(parameters.size()); ++i) parameters[std::size_t(i)].SetRealValue(values[i]);
    for (SymScalar* e : expressions) {
        SCRealReevaluateFunctional reevaluate;
        reevaluate.ApplyRecursive(*e);
    }
}

SCReal SymCurveEquationEdgesMeasure(gobject* curve, int i) {
    SymDraggableCurve* d = SymDraggableCurve::AsSymDraggableCurve(curve);
    return d ? d->ComponentValue(i) : SCReal(0);
}

} // namespace

// ---- SymFunctionEquation ----

SymFunctionEquation::SymFunctionEquation(gobject* function, SymScalar const& f, SymScalar const& x)
    : edge(function, nullptr), VectorSymEdge(0), m_function(f), m_variable(x) {
    ResetLength(int(Parameters().size()));
}

std::vector<SymScalar> SymFunctionEquation::Parameters() {
    OrderedSymScalarSet set;
    m_function.VarListExcept(&set, m_variable);
    return SymCurveEquationEdgesList(set);
}

SymScalar SymFunctionEquation::SymbolicComponentValue(int i) { return SymCurveEquationEdgesAt(Parameters(), i); }

void SymFunctionEquation::SetSymbolicComponent(int i, SymScalar k) {
    std::vector<SymScalar> parameters = Parameters();
    if (i < 0 || i >= int(parameters.size())) return;
    m_function = m_function.EvaluateAt(parameters[std::size_t(i)], k, true);
}

void SymFunctionEquation::SetRealValue(SCReal* values) {
    std::vector<SymScalar> parameters = Parameters();
    SymCurveEquationEdgesSetValues(parameters, m_component_count, values, {&m_function});
}

SCReal SymFunctionEquation::MeasureComponentRealValue(int i) { return SymCurveEquationEdgesMeasure(first(), i); }

void SymFunctionEquation::AddToVariableEngine(VariableEngine& e) {
    VectorSymEdge::AddToVariableEngine(e);
    e.ConsolidateVariables(m_function);
}

void SymFunctionEquation::ApplyFunctional(SymScalarFunctional& f) { f.ApplyRecursive(m_function); }

// ---- SymParametricEquations ----

SymParametricEquations::SymParametricEquations(gobject* curve, SymScalar const& x, SymScalar const& y,
                                               SymScalar const& t)
    : edge(curve, nullptr), VectorSymEdge(0), m_x(x), m_y(y), m_parameter(t) {
    ResetLength(int(Parameters().size()));
}

std::vector<SymScalar> SymParametricEquations::Parameters() {
    OrderedSymScalarSet set;
    m_x.VarListExcept(&set, m_parameter);
    m_y.VarListExcept(&set, m_parameter);
    return SymCurveEquationEdgesList(set);
}

SymScalar SymParametricEquations::SymbolicComponentValue(int i) { return SymCurveEquationEdgesAt(Parameters(), i); }

void SymParametricEquations::SetSymbolicComponent(int i, SymScalar k) {
    std::vector<SymScalar> parameters = Parameters();
    if (i < 0 || i >= int(parameters.size())) return;
    SymScalar member = parameters[std::size_t(i)];
    m_x = m_x.EvaluateAt(member, k, true);
    m_y = m_y.EvaluateAt(member, k, true);
}

void SymParametricEquations::SetRealValue(SCReal* values) {
    std::vector<SymScalar> parameters = Parameters();
    SymCurveEquationEdgesSetValues(parameters, m_component_count, values, {&m_x, &m_y});
}

SCReal SymParametricEquations::MeasureComponentRealValue(int i) { return SymCurveEquationEdgesMeasure(first(), i); }

void SymParametricEquations::AddToVariableEngine(VariableEngine& e) {
    VectorSymEdge::AddToVariableEngine(e);
    e.ConsolidateVariables(m_x);
    e.ConsolidateVariables(m_y);
}

void SymParametricEquations::ApplyFunctional(SymScalarFunctional& f) {
    f.ApplyRecursive(m_x);
    f.ApplyRecursive(m_y);
}
