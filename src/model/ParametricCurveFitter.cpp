/*
 * Fits curve coefficients by least squares, with two residuals per sample. The constructor shifts
 * the curve by an offset, gathers the free variables and prepares the derivative and speed
 * functions once. DoFit then runs annealing followed by Marquadt, for which this class supplies
 * residuals, Jacobian, weights and parameter updates. All of them share m_map, which turns a
 * sample's s into a curve parameter and matches the coefficients only after UpdateParameters has
 * run.
 */
#include "model/ParametricCurveFitter.h"

#include <cmath>

#include "algebra/RValueVariables.h"
#include "algebra/SymScalarList.h"
#include "numeric/SymScalarFunction.h"
#include "numeric/interpolate.h"

namespace {

// The variable node's own value, not a handle's cached copy.
double NodeValue(SymScalar const& s) {
    auto* v = dynamic_cast<RVVariable*>(s.GetRValue());
    return (v ? v->Value() : s.RealValue()).AsDouble();
}

double At(SymScalarFunction& f, double t) { return f(SCReal(t)).AsDouble(); }

} // namespace

ParametricCurveFitter::ParametricCurveFitter(SymScalar const& X, SymScalar const& Y, SymScalar const& t,
                                             double const* samples, int n)
    : m_variable(t),
      m_offset(CEString("DUMMY0"), SCReal(0.0), false),
      m_samples(samples),
      m_count(samples && n > 0 ? n : 0),
      m_first_s(0.0),
      m_last_s(0.0) {
    m_residual_count = 2 * m_count;
    SymScalar shifted = m_variable - m_offset;
    m_x = SymScalar(X).EvaluateAt(m_variable, shifted, false);
    m_y = SymScalar(Y).EvaluateAt(m_variable, shifted, false);
    OrderedSymScalarSet set;
    // Both curves add to one set, so a variable occurring in X and Y is fitted as a single
    // parameter.
    m_x.VarListExcept(&set, m_variable);
    m_y.VarListExcept(&set, m_variable);
    set.add(m_offset);
    for (SymScalar* v = set.head(); v; v = set.next()) m_parameters.push_back(*v);
    int const count = static_cast<int>(m_parameters.size());
    // Keeps fewer parameters than residuals. Two samples give 4 residuals, so 4 variables are cut
    // to 3 and the last one keeps its value. With no samples the count is 0 and DoFit skips the
    // search.
    m_parameter_count = count < m_residual_count ? count : std::max(m_residual_count - 1, 0);
    if (m_count > 0) {
        m_first_s = SCReal(m_samples[0]);
        // Samples are stored as s, x, y triples, so the last s lies at 3 * (n - 1).
        m_last_s = SCReal(m_samples[3 * (m_count - 1)]);
    }
    m_x_function = std::make_unique<SymScalarFunction>(m_x, m_variable);
    m_y_function = std::make_unique<SymScalarFunction>(m_y, m_variable);
    // Needs the shifted curves, the parameter list and its final count, so it runs after all of
    // them are set.
    SetupJacobians();
    m_weights = CreateW();
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
ParametricCurveFitter::~ParametricCurveFitter() = default;

void ParametricCurveFitter::SetupJacobians() {
    m_x_derivatives.clear();
    m_y_derivatives.clear();
    for (int i = 0; i < m_parameter_count; ++i) {
        SymScalar p = m_parameters[static_cast<std::size_t>(i)];
        SymScalar x = m_x, y = m_y;
        m_x_derivatives.push_back(std::make_unique<SymScalarFunction>(x.DerivativeTop(p).Clean(), m_variable));
        m_y_derivatives.push_back(std::make_unique<SymScalarFunction>(y.DerivativeTop(p).Clean(), m_variable));
    }
    SymScalar x = m_x, y = m_y;
    SymScalar const dx = x.DerivativeTop(m_variable).Clean();
    SymScalar const dy = y.DerivativeTop(m_variable).Clean();
    // Speed is arc length per unit of curve parameter, the quantity GetT integrates.
    m_speed = std::make_unique<SymScalarFunction>(sqrt(dx * dx + dy * dy), m_variable);
}

SCMatrix ParametricCurveFitter::CreateW() {
    auto* w = new DiagonalSCMatrix(m_residual_count);
    for (int k = 0; k < m_residual_count; ++k) w->SetElement(k, SCReal(1.0));
    return SCMatrix(w);
}

// Without a map, s itself serves as the curve parameter. That is the state before the first update
// and after a walk that failed.
double ParametricCurveFitter::CurveParameter(double s) const { return m_map ? (*m_map)(SCReal(s)).AsDouble() : s; }

SCMatrix ParametricCurveFitter::GetDY(SCReal const& fallback) {
    auto* dy = new DenseSCMatrix(m_residual_count, 1);
    for (int i = 0; i < m_count; ++i) {
        double const t = CurveParameter(m_samples[3 * i]);
        double const gaps[2] = {m_samples[3 * i + 1] - At(*m_x_function, t),
                                m_samples[3 * i + 2] - At(*m_y_function, t)};
        // Sample i owns rows 2i (x) and 2i + 1 (y), the layout GetJ must match. A gap that is not
        // finite, as where the curve is undefined, takes the fallback so it cannot spoil the whole
        // system.
        for (int j = 0; j < 2; ++j) dy->SetElement(2 * i + j, 0, std::isfinite(gaps[j]) ? SCReal(gaps[j]) : fallback);
    }
    return SCMatrix(dy);
}

SCMatrix ParametricCurveFitter::GetJ() {
    auto* jacobian = new DenseSCMatrix(m_residual_count, m_parameter_count);
    for (int i = 0; i < m_count; ++i) {
        double const t = CurveParameter(m_samples[3 * i]);
        for (int k = 0; k < m_parameter_count; ++k) {
            std::size_t const at = static_cast<std::size_t>(k);
            double const dx = At(*m_x_derivatives[at], t), dy = At(*m_y_derivatives[at], t);
            // A derivative that is not finite becomes 0, so this row says nothing about that
            // parameter.
            jacobian->SetElement(2 * i, k, SCReal(std::isfinite(dx) ? dx : 0.0));
            jacobian->SetElement(2 * i + 1, k, SCReal(std::isfinite(dy) ? dy : 0.0));
        }
    }
    return SCMatrix(jacobian);
}

void ParametricCurveFitter::UpdateParameters(SCMatrix const& p) {
    for (int i = 0; i < m_parameter_count; ++i)
        m_parameters[static_cast<std::size_t>(i)].SetRealValue(p->Element(i, 0));
    // Rebuilt after the new values are stored, since the speed depends on them.
    m_map = GetT(*m_speed, NodeValue(m_offset), m_first_s.AsDouble(), m_last_s.AsDouble());
}

// The caller passes in the speed at t and gets back the speed at t + h, so each step costs two
// evaluations. At a constant speed of 2 with h = 3 the result is 3/6 * (2 + 8 + 2) = 6.
double ParametricCurveFitter::Simpson(SCFunction& speed, double t, double vt, double h, double& vEnd) {
    double const middle = speed(SCReal(t + h / 2)).AsDouble();
    vEnd = speed(SCReal(t + h)).AsDouble();
    return h / 6 * (vt + 4 * middle + vEnd);
}

std::unique_ptr<SCLinearInterpolation> ParametricCurveFitter::GetT(SCFunction& speed, double t0, double first,
                                                                   double last) {
    // With s from 0 to 148, d is 1 and the target 2.5; a speed of 5 gives a first step of 0.5. A
    // single sample makes d zero, which yields no map.
    double const d = (last - first) / 148;
    if (!std::isfinite(d) || !(d > 0) || !std::isfinite(t0)) return nullptr;
    double const target = 2.5 * d;
    double vt = speed(SCReal(t0)).AsDouble();
    if (!std::isfinite(vt)) return nullptr;
    // Dividing by a speed near zero would give a huge step, so the walk tries 1 instead.
    double h = std::fabs(vt) < 1e-8 ? 1 : target / vt;
    std::vector<SCReal> s_table{SCReal(first)}, t_table{SCReal(t0)};
    double s = first, t = t0;
    bool lengthened = false;
    int adjustments = 0;
    // Every accepted step adds at least d, so 149 steps pass the end; a walk
    // that has not by then, or meets a value that is not a number, has no map.
    while (static_cast<int>(s_table.size()) < kMaxPairs) {
        double v_end = 0;
        double const r = Simpson(speed, t, vt, h, v_end);
        if (!std::isfinite(r) || !std::isfinite(h)) return nullptr;
        // Once any step has been lengthened, long steps are accepted for the rest of the walk, so
        // lengthening and shortening cannot alternate.
        bool const too_short = r < d, too_long = !lengthened && r > 4 * d;
        if (too_short || too_long) {
            // Four adjustments in a row are allowed; an accepted step resets the count.
            if (++adjustments > 4) return nullptr;
            if (too_short) lengthened = true;
            // The step is scaled towards the target arc length.
            h = std::fabs(r) < 1e-8 ? 2 * h : h * target / r;
            continue;
        }
        s += r;
        t += h;
        vt = v_end;
        adjustments = 0;
        s_table.push_back(SCReal(s));
        t_table.push_back(SCReal(t));
        // The table ends beyond the last sample, so every s in the range lies between two entries.
        if (s > last) return std::make_unique<SCLinearInterpolation>(std::move(s_table), std::move(t_table));
    }
    return nullptr;
}

SCMatrix ParametricCurveFitter::CurrentParameters() const {
    auto* p = new DenseSCMatrix(m_parameter_count, 1);
    for (int i = 0; i < m_parameter_count; ++i)
        p->SetElement(i, 0, SCReal(NodeValue(m_parameters[static_cast<std::size_t>(i)])));
    return SCMatrix(p);
}

int ParametricCurveFitter::DoFit(SCReal& t0, SCReal& tEnd) {
    int failure = 0;
    if (m_parameter_count > 0) {
        SCMatrix p = CurrentParameters();
        m_fallback_residual = SCReal(0.0);
        p = DoSimulatedAnnealing(p);
        p = DoMarquadt(p, failure);
        // Stores the returned solution and rebuilds the map, which the two results below are read
        // from.
        UpdateParameters(p);
    }
    t0 = SCReal(NodeValue(m_offset));
    tEnd = SCReal(CurveParameter(m_last_s.AsDouble()));
    return failure;
}
