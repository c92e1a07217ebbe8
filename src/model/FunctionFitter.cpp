/*
 * Adjusts the free variables of an expression in x until its curve follows a sketch. The
 * constructor builds the model, picks the parameters, then makes the derivatives and weights, an
 * order that matters because later steps use the counts set by earlier ones. DoFit reads a sine or
 * cosine straight off the sketch or runs the inherited search, to which the overrides supply
 * weights, residuals and derivatives. The results live in the variables themselves, and FitSketch
 * offers all this to the geometry engine as a callback.
 */
#include "model/FunctionFitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "algebra/RValue.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarList.h"
#include "algebra/polynomial.h"
#include "engine/GeometryEngine.h"
#include "numeric/FunctionIdentifier.h"
#include "numeric/SymScalarFunction.h"

namespace {

double Value(SCReal const& r) { return r.AsDouble(); }

// The variable node's own value, not a handle's cached copy.
SCReal NodeValue(SymScalar const& s) {
    auto* v = dynamic_cast<RVVariable*>(s.GetRValue());
    return v ? v->Value() : s.RealValue();
}

bool IsVariable(SymScalar const& s) { return s.GetRValue() && s.type() == rv_variable; }

// A coefficient that is a number or a compound expression is left as it is: in 3*sin(b*x) + d the
// 3 stays, while b and d are written.
void SetIfVariable(SymScalar s, double value) {
    if (IsVariable(s)) s.SetRealValue(SCReal(value));
}

bool FitSketch(SymScalar const& f, SymScalar const& x, double const* samples, int n) {
    FunctionFitter fitter(f, x, samples, n);
    if (fitter.m_parameter_count <= 0) return false;
    std::vector<SCReal> values(static_cast<std::size_t>(fitter.m_parameter_count));
    fitter.DoFit(values.data());
    return true;
}

} // namespace

FunctionFitter::FunctionFitter(SymScalar const& f, SymScalar const& x, double const* samples, int n)
    : m_expression(f), m_variable(x), m_samples(samples), m_count(samples && n > 0 ? n : 0) {
    m_model = std::make_unique<SymScalarFunction>(m_expression, m_variable);
    OrderedSymScalarSet set;
    m_expression.VarListExcept(&set, m_variable);
    for (SymScalar* v = set.head(); v; v = set.next()) m_parameters.push_back(*v);
    // The number fitted stays below the number of samples: with 3 samples, 5 free variables give 2
    // fitted ones and the other 3 keep their values.
    int const count = static_cast<int>(m_parameters.size());
    // With too few samples only the first parameters in canonical order are fitted.
    m_parameter_count = count < m_count ? count : std::max(m_count - 1, 0);
    SetupJacobian(m_expression, m_variable);
    m_weights = CreateW();
}

FunctionFitter::~FunctionFitter() = default;

// Derivative i belongs to m_parameters[i], the pairing GetJ relies on for its columns.
void FunctionFitter::SetupJacobian(SymScalar const& f, SymScalar const& x) {
    m_derivatives.clear();
    for (int i = 0; i < m_parameter_count; ++i) {
        SymScalar e = f;
        SymScalar p = m_parameters[static_cast<std::size_t>(i)];
        SymScalar const d = e.DerivativeTop(p).Clean();
        m_derivatives.push_back(std::make_unique<SymScalarFunction>(d, x));
    }
}

// The weight is 1 / (1 + s * s) for the slope s to the next sample: 1 on a flat stretch, 0.5 at
// slope 1, 0.1 at slope 3. Nearly equal x values count as slope 1e8, which avoids dividing by
// zero.
SCMatrix FunctionFitter::CreateW() {
    auto* w = new DiagonalSCMatrix(m_count);
    double last = 1;
    for (int k = 0; k + 1 < m_count; ++k) {
        double const dx = m_samples[2 * k + 2] - m_samples[2 * k];
        double const dy = m_samples[2 * k + 3] - m_samples[2 * k + 1];
        double const s = std::fabs(dx) < 1e-8 ? 1e8 : dy / dx;
        last = std::isfinite(s) ? 1 / (1 + s * s) : 1;
        w->SetElement(k, SCReal(last));
    }
    // The last sample has no successor and repeats the weight before it; a lone sample gets 1.
    if (m_count > 0) w->SetElement(m_count - 1, SCReal(last));
    return SCMatrix(w);
}

SCMatrix FunctionFitter::GetDY(SCReal const& fallback) {
    auto* dy = new DenseSCMatrix(m_count, 1);
    for (int k = 0; k < m_count; ++k) {
        double const y = m_samples[2 * k + 1];
        double const model = Value((*m_model)(SCReal(m_samples[2 * k])));
        dy->SetElement(k, 0, std::isfinite(y) && std::isfinite(model) ? SCReal(y - model) : fallback);
    }
    return SCMatrix(dy);
}

SCMatrix FunctionFitter::GetJ() {
    auto* j = new DenseSCMatrix(m_count, m_parameter_count);
    for (int k = 0; k < m_count; ++k)
        for (int i = 0; i < m_parameter_count; ++i) {
            double const d = Value((*m_derivatives[static_cast<std::size_t>(i)])(SCReal(m_samples[2 * k])));
            // A derivative that is not finite counts as 0, as if the parameter had no effect at
            // this sample.
            j->SetElement(k, i, SCReal(std::isfinite(d) ? d : 0.0));
        }
    return SCMatrix(j);
}

void FunctionFitter::UpdateParameters(SCMatrix const& p) {
    for (int i = 0; i < m_parameter_count; ++i)
        m_parameters[static_cast<std::size_t>(i)].SetRealValue(p->Element(i, 0));
}

// Reads the nodes because the trig setup writes through the handles of the polynomial
// coefficients, not through those in m_parameters.
SCMatrix FunctionFitter::CurrentParameters() const {
    auto* p = new DenseSCMatrix(m_parameter_count, 1);
    for (int i = 0; i < m_parameter_count; ++i)
        p->SetElement(i, 0, NodeValue(m_parameters[static_cast<std::size_t>(i)]));
    return SCMatrix(p);
}

SCReal FunctionFitter::MaxAbsSketchY() const {
    double m = 0;
    for (int k = 0; k < m_count; ++k)
        if (std::isfinite(m_samples[2 * k + 1])) m = std::max(m, std::fabs(m_samples[2 * k + 1]));
    return SCReal(m);
}

// Works from the outside in: the expression must be linear in a single sin or cos term holding x,
// and that term's argument linear in x. Height 4 and middle 3 give amplitude 2 and offset 3.
bool FunctionFitter::InitializeTrigParameterValues() {
    OrderedSymScalarSet terms;
    m_expression.PolyVarListContaining(&terms, m_variable);
    if (terms.Count() != 1) return false;
    SymScalar const term = *terms.head();
    bool const sine = term.type() == rv_sin;
    if (!sine && term.type() != rv_cos) return false;
    Polynomial const in_term(m_expression, term);
    if (in_term.Degree() != 1) return false;
    double period = 0, height = 0, middle = 0, phase = 0;
    if (!FunctionIdentifier(m_samples, m_count).GetPeriodicParameters(period, height, middle, phase)) return false;
    SetIfVariable(in_term.RationalCoefficient(1), height / 2);
    SetIfVariable(in_term.RationalCoefficient(0), middle);
    SymScalar const argument = term->First();
    Polynomial const in_x(argument, m_variable);
    if (in_x.Degree() != 1) return false;
    double const two_pi = 2 * std::numbers::pi;
    // With period 4 and the first maximum at x = 1, the frequency is pi/2; a sine then gets phase
    // 0, as sin(pi/2) = 1, and a cosine -pi/2, as cos(0) = 1.
    SetIfVariable(in_x.RationalCoefficient(1), two_pi / period);
    // The first maximum of the sketch becomes a maximum of the equation.
    SetIfVariable(in_x.RationalCoefficient(0), sine ? -two_pi * (phase / period - 0.25) : -two_pi * phase / period);
    SCRealReevaluateFunctional reevaluate;
    reevaluate.ApplyRecursive(m_expression);
    return true;
}

int FunctionFitter::DoFit(SCReal* values) {
    if (m_parameter_count <= 0) return 0;
    bool const direct = InitializeTrigParameterValues();
    SCMatrix p = CurrentParameters();
    m_fallback_residual = MaxAbsSketchY();
    int failure = 0;
    if (!direct) {
        p = DoSimulatedAnnealing(p);
        p = DoMarquadt(p, failure);
    }
    for (int i = 0; i < m_parameter_count; ++i) values[i] = p->Element(i, 0);
    // Written last, so the variables end at p whatever values the search tried through
    // UpdateParameters.
    UpdateParameters(p);
    return failure;
}

void InstallFunctionFitter() { GeometryEngine::SetSketchFitter(&FitSketch); }
