// Function graphs, polar curves and parametric curves tied to their
// expressions by equation edges, and adapted to sketched samples.

#include <cmath>
#include <vector>

#include "algebra/RValueVariables.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarList.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/VariableEngine.h"
#include "symgeometry/SymCurveEquationEdges.h"
#include "symgeometry/SymGDraggableParametricCurve.h"
#include "symgeometry/SymGFunction.h"
#include "symgeometry/SymGPolarFunction.h"

namespace {

// One pointer for the whole program, shared by all engines. While it is null, parameter and scale
// fits are skipped, but equations are still added.
GeometryEngine::SketchFitter g_sketch_fitter = nullptr;

// The variable node's own value; a handle keeps a cached copy that a fit
// through other handles does not refresh.
SCReal NodeValue(SymScalar const& s) {
    auto* v = dynamic_cast<RVVariable*>(s.GetRValue());
    return v ? v->Value() : s.RealValue();
}

SymScalar Named(char const* name) { return SymScalar(CEString(name), SCReal(0), false); }

SymScalar Substituted(SymScalar e, char const* from, char const* to) {
    SymScalar a = Named(from), b = Named(to);
    // Works on a by-value copy, so the caller's expression keeps its own variable. Replacing x by
    // X turns x^2 + a into X^2 + a.
    return e.EvaluateAt(a, b, true);
}

// Lists the variables an expression holds besides the given one: for a*x + b with variable x,
// these are a and b. The order matters, because FitParameters returns its values by position in
// this list.
std::vector<SymScalar> FreeParameters(SymScalar expression, SymScalar const& variable) {
    OrderedSymScalarSet set;
    expression.VarListExcept(&set, variable);
    std::vector<SymScalar> out;
    for (SymScalar* v = set.head(); v; v = set.next()) out.push_back(*v);
    return out;
}

// Fits the free parameters of f to the samples; the values come back in
// list order and the parameters keep their start values. False when there
// is no fitter or nothing was fitted.
bool FitParameters(SymScalar const& f, SymScalar const& x, double const* samples, int n,
                   std::vector<SymScalar> const& parameters, std::vector<SCReal>& fitted) {
    if (!g_sketch_fitter || parameters.empty()) return false;
    std::vector<SCReal> start;
    // Start values are recorded before the fitter runs, because the fitter leaves its results in
    // the variables themselves.
    for (SymScalar const& p : parameters) start.push_back(NodeValue(p));
    bool const done = g_sketch_fitter(f, x, samples, n);
    fitted.clear();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        fitted.push_back(NodeValue(parameters[i]));
        SymScalar p = parameters[i];
        // Puts the start value back once the fitted one is saved. If a starts at 1 and is fitted
        // to 2.5, fitted gets 2.5 and a reads 1 again, so a failed fit leaves no trace and the
        // caller decides how to apply a good one.
        p.SetRealValue(start[i]);
    }
    return done;
}

bool FiniteSamples(double const* samples, long count) {
    // One NaN or infinity disqualifies the whole sketch; the callers then keep the equation and
    // ignore the samples.
    for (long i = 0; i < count; ++i)
        if (!std::isfinite(samples[i])) return false;
    return true;
}

} // namespace

void GeometryEngine::SetSketchFitter(SketchFitter fitter) { g_sketch_fitter = fitter; }

GeometryEngine::SketchFitter GeometryEngine::GetSketchFitter() { return g_sketch_fitter; }

SCGObject GeometryEngine::AddFunctionEquation(SCGObject const& object, SymScalar expression, SymScalar variable,
                                              bool& ok) {
    ok = false;
    if (!object || !expression.GetRValue() || !variable.GetRValue()) return SCGObject();
    expression.OwnContents();
    SCRealReevaluateFunctional reevaluate;
    reevaluate.ApplyRecursive(expression);
    int const type = object->type();
    // Function graphs use X and polar curves use T as their variable. Expression and variable must
    // be changed together, or the expression would no longer depend on the variable handed to the
    // edge. Objects of other types keep their letters.
    if (type == kTypeFunction) {
        expression = Substituted(expression, "x", "X");
        variable = Substituted(variable, "x", "X");
    } else if (type == kTypePolarFunction) {
        expression = Substituted(expression, "t", "T");
        variable = Substituted(variable, "t", "T");
    }
    if (type == kTypeFunction || type == kTypePolarFunction) {
        FreshVariableEngine(*this).ConsolidateVariables(expression);
        FreshVariableEngine(*this).ConsolidateVariables(variable);
    }
    // Comes before the edge is built and inserted, so a pending regeneration is not left until
    // after the new equation is in.
    if (m_regenerate_variables) RegenerateVariableEngine();
    auto* edge = new SymFunctionEquation(object.get(), expression, variable);
    SCGObject handle(edge);
    ok = InsertEquationEdge(edge, edge, false);
    // The curve takes the expressions only once the graph holds the edge.
    if (!ok) return handle;
    if (type == kTypeFunction) {
        // The unchecked cast relies on the type code tested just above; a type code shared with
        // another class would break it.
        auto* graph = static_cast<SymGFunction*>(object.get());
        graph->SetX(variable);
        graph->SetY(expression);
        graph->ResetComponentValues();
        graph->MakeZeroComponentValuesUnit();
    } else if (type == kTypePolarFunction) {
        auto* polar = static_cast<SymGPolarFunction*>(object.get());
        polar->SetThetaR(variable, expression);
        polar->MakeZeroComponentValuesUnit();
    }
    return handle;
}

SCGObject GeometryEngine::AddParametricEquations(SCGObject const& object, SymScalar x, SymScalar y, SymScalar parameter,
                                                 bool& ok) {
    ok = false;
    if (!object || !x.GetRValue() || !y.GetRValue() || !parameter.GetRValue()) return SCGObject();
    // The renaming is applied whatever the object's type, and to both coordinates and the
    // parameter alike, so that x and y still depend on the same parameter afterwards.
    x = Substituted(x, "t", "T");
    y = Substituted(y, "t", "T");
    parameter = Substituted(parameter, "t", "T");
    FreshVariableEngine(*this).ConsolidateVariables(parameter);
    FreshVariableEngine(*this).ConsolidateVariables(x);
    FreshVariableEngine(*this).ConsolidateVariables(y);
    x.OwnContents();
    y.OwnContents();
    if (m_regenerate_variables) RegenerateVariableEngine();
    auto* edge = new SymParametricEquations(object.get(), x, y, parameter);
    SCGObject handle(edge);
    ok = InsertEquationEdge(edge, edge, false);
    // Only a draggable parametric curve takes the expressions, and only once
    // the graph holds the edge.
    auto* curve = dynamic_cast<SymGDraggableParametricCurve*>(object.get());
    if (ok && curve) {
        curve->SetXYT(x, y, parameter);
        curve->MakeZeroComponentValuesUnit();
    }
    return handle;
}

SCGObject GeometryEngine::AddFunctionEquationWithSketch(SCGObject const& object, SymScalar expression,
                                                        SymScalar variable, bool& ok, double const* samples, int n) {
    SCGObject handle = AddFunctionEquation(object, expression, variable, ok);
    // Each sample is two doubles, hence the count of 2 * n. A bad sketch does not undo the
    // equation: the handle comes back with ok still true.
    if (!ok || !samples || n < 1 || !FiniteSamples(samples, 2L * n)) return handle;
    auto* edge = static_cast<SymFunctionEquation*>(handle.get());
    // Function and variable are read back from the edge, since AddFunctionEquation worked on its
    // own copies and may have renamed x to X there; the arguments here still hold the old letters.
    SymScalar f = edge->Function();
    SymScalar const x = edge->Variable();
    CEString name;
    // For a bare application such as f(x) of an unspecified function, the sketch itself becomes
    // the shape of f, so there is nothing to fit.
    if (IsGenericFunctionApplication(f, x, name)) {
        SetFunctionSketchFromSketch(name, samples, n);
        return handle;
    }
    std::vector<SymScalar> const parameters = FreeParameters(f, x);
    std::vector<SCReal> fitted;
    if (!parameters.empty()) {
        if (!FitParameters(f, x, samples, n, parameters, fitted)) return handle;
        // The fit has put the start values back, so the new ones are entered here through the
        // variable engine. The refresh follows once, after the last of them, so the figure is not
        // updated with only some parameters changed.
        for (std::size_t i = 0; i < parameters.size(); ++i)
            FreshVariableEngine(*this).SetVariableValue(parameters[i], fitted[i]);
        RefreshFromVariableEngine();
        return handle;
    }
    // No parameter: fit a scale s in s * f(x / s) and scale the figure by 1/|s|.
    SymScalar const scale(CEString("scale"), SCReal(1), false);
    SymScalar argument = x / scale;
    SymScalar v = x;
    // With f = x^2 this is s * (x/s)^2 = x^2 / s. Samples along 0.5 * x^2 thus give s = 2, and the
    // figure is scaled by 1/2 while the equation stays as written.
    SymScalar const scaled = scale * f.EvaluateAt(v, argument, true);
    if (!FitParameters(scaled, x, samples, n, {scale}, fitted)) return handle;
    double const s = std::fabs(fitted[0].AsDouble());
    // The bounds are strict and apply to the absolute value: -2 counts as 2, while 0.2, 20 and
    // anything beyond them leave the figure alone. This also keeps 1 / s from dividing by zero.
    if (s > 0.2 && s < 20) m_constraint_engine.perhaps_transform_geometry(SCReal(1 / s), SCReal(1), false);
    return handle;
}

SCGObject GeometryEngine::AddParametricEquationsWithSketch(SCGObject const& object, SymScalar x, SymScalar y,
                                                           SymScalar parameter, bool& ok, double const* samples, int n,
                                                           double* range) {
    SCGObject handle = AddParametricEquations(object, x, y, parameter, ok);
    // Three doubles per sample here, with the parameter first in each triple.
    if (!ok || !samples || n < 1 || !FiniteSamples(samples, 3L * n)) return handle;
    auto* edge = static_cast<SymParametricEquations*>(handle.get());
    SymScalar fx = edge->X(), fy = edge->Y();
    SymScalar const t = edge->Parameter();
    CEString x_name, y_name;
    // Both coordinates must be bare applications of unspecified functions to the parameter; if
    // either is a concrete expression, the sketch is not used and range stays unwritten.
    if (!IsGenericFunctionApplication(fx, t, x_name) || !IsGenericFunctionApplication(fy, t, y_name)) return handle;
    SetParametricFunctionSketchFromSketch(x_name, y_name, samples, n);
    if (range) {
        range[0] = samples[0];
        // The parameter of the last triple: with n = 4 there are 12 doubles, and index 9 starts
        // the fourth sample. With n = 1 both ends of the range are the same value.
        range[1] = samples[3L * n - 3];
        // Passing a null range therefore also leaves the curve's domain as it was. The cast is
        // wider than the one in AddParametricEquations, so a curve that is not draggable can get
        // its domain here too.
        if (auto* curve = dynamic_cast<SymGAbstractParametricCurve*>(object.get()))
            curve->SetDomain(SCReal(range[0]), SCReal(range[1]));
    }
    return handle;
}
