// A measurement that is a constant only because of constraints the numeric solve meets (held
// outside the graph, so the symbolic values of the figure do not meet them) keeps every free
// variable of those constraints in its closed form: no simplification can see that the
// expression does not change on the figure. Here the expression is moved within the figure's
// solutions, in the variables it and the held constraints share, and answered as its number
// when it stays put.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "algebra/RValueVariables.h"
#include "algebra/SymScalarList.h"
#include "engine/GeometryEngine.h"
#include "geometry/SegmentEnds.h"
#include "geometry/conengn.h"
#include "geometry/gcongruence.h"
#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymCoregeom.h"

namespace {

using Vector = std::vector<double>;
using Matrix = std::vector<Vector>;

// Enough variables and constraints for a figure of a few dozen objects; beyond that the test
// costs more than it can save and the closed form stays as it is.
constexpr std::size_t kMaxVariables = 64;
constexpr std::size_t kMaxHeld = 16;

// Solves a small symmetric positive system in place by elimination with partial pivoting;
// false when it is singular.
bool SolveSmall(Matrix a, Vector& b) {
    const std::size_t n = b.size();
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        for (std::size_t row = col + 1; row < n; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
        if (!(std::fabs(a[pivot][col]) > 1e-300)) return false;
        std::swap(a[pivot], a[col]);
        std::swap(b[pivot], b[col]);
        for (std::size_t row = col + 1; row < n; ++row) {
            const double factor = a[row][col] / a[col][col];
            for (std::size_t k = col; k < n; ++k) a[row][k] -= factor * a[col][k];
            b[row] -= factor * b[col];
        }
    }
    for (std::size_t col = n; col-- > 0;) {
        for (std::size_t k = col + 1; k < n; ++k) b[col] -= a[col][k] * b[k];
        b[col] /= a[col][col];
    }
    return true;
}

// y with J^T y the part of v in the row space of J, by the regularised normal equations.
bool RowSpaceCoefficients(Matrix const& jacobian, Vector const& v, Vector& y) {
    const std::size_t m = jacobian.size();
    Matrix normal(m, Vector(m, 0));
    y.assign(m, 0);
    double trace = 0;
    for (std::size_t a = 0; a < m; ++a) {
        for (std::size_t b = 0; b < m; ++b)
            for (std::size_t j = 0; j < v.size(); ++j) normal[a][b] += jacobian[a][j] * jacobian[b][j];
        for (std::size_t j = 0; j < v.size(); ++j) y[a] += jacobian[a][j] * v[j];
        trace += normal[a][a];
    }
    if (!(trace > 0)) return false;
    for (std::size_t a = 0; a < m; ++a) normal[a][a] += 1e-14 * trace;
    return SolveSmall(normal, y);
}

Vector MinusRowSpace(Matrix const& jacobian, Vector v) {
    Vector y;
    if (!RowSpaceCoefficients(jacobian, v, y)) return v;
    for (std::size_t a = 0; a < jacobian.size(); ++a)
        for (std::size_t j = 0; j < v.size(); ++j) v[j] -= jacobian[a][j] * y[a];
    return v;
}

double Norm(Vector const& v) {
    double sum = 0;
    for (double x : v) sum += x * x;
    return std::sqrt(sum);
}

// The measured expression and the held constraints' residuals as functions of the variables.
class HeldSystem {
public:
    HeldSystem(SymScalar measured, std::vector<SymScalar> residuals)
        : m_measured(std::move(measured)), m_residuals(std::move(residuals)) {}

    bool Collect() {
        SymScalarList list;
        m_measured.DeepVarList(&list, false);
        for (SymScalar& r : m_residuals) r.DeepVarList(&list, false);
        for (int i = 0; i < list.Count(); ++i) {
            SymScalar const& v = *list.Item(i);
            bool seen = false;
            for (SymScalar const& w : m_variables) seen = seen || w.GetRValue() == v.GetRValue();
            if (seen) continue;
            m_variables.push_back(v);
            m_start.push_back(v->AsSCReal().AsDouble());
            if (!std::isfinite(m_start.back())) return false;
        }
        return !m_variables.empty() && m_variables.size() <= kMaxVariables;
    }

    std::size_t Size() const { return m_variables.size(); }
    SymScalar& Variable(std::size_t j) { return m_variables[j]; }
    std::size_t HeldCount() const { return m_residuals.size(); }
    Vector const& Start() const { return m_start; }

    // The measured value and the residuals at x; false where any is not a finite number.
    bool Evaluate(Vector const& x, double& value, Vector& residuals) {
        std::vector<SCReal> values;
        for (double v : x) values.emplace_back(v);
        value = m_measured.EvaluateAtReals(m_variables.data(), values.data(), static_cast<int>(x.size())).AsDouble();
        residuals.assign(m_residuals.size(), 0);
        for (std::size_t k = 0; k < m_residuals.size(); ++k)
            residuals[k] = m_residuals[k]
                               .EvaluateAtReals(m_variables.data(), values.data(), static_cast<int>(x.size()))
                               .AsDouble();
        if (!std::isfinite(value)) return false;
        for (double r : residuals)
            if (!std::isfinite(r)) return false;
        return true;
    }

    // Gradient of the value and Jacobian of the residuals by central differences.
    bool Derivatives(Vector const& x, Vector& gradient, Matrix& jacobian) {
        const std::size_t n = x.size();
        gradient.assign(n, 0);
        jacobian.assign(m_residuals.size(), Vector(n, 0));
        double value_plus = 0, value_minus = 0;
        Vector plus, minus;
        for (std::size_t j = 0; j < n; ++j) {
            const double h = 1e-6 * std::max(1.0, std::fabs(x[j]));
            Vector moved = x;
            moved[j] = x[j] + h;
            if (!Evaluate(moved, value_plus, plus)) return false;
            moved[j] = x[j] - h;
            if (!Evaluate(moved, value_minus, minus)) return false;
            gradient[j] = (value_plus - value_minus) / (2 * h);
            for (std::size_t k = 0; k < m_residuals.size(); ++k) jacobian[k][j] = (plus[k] - minus[k]) / (2 * h);
        }
        return true;
    }

    // Gauss-Newton by least steps from x back onto the residuals' zeros.
    bool Project(Vector& x) {
        double value = 0;
        Vector residuals, gradient;
        Matrix jacobian;
        for (int iteration = 0; iteration < 30; ++iteration) {
            if (!Evaluate(x, value, residuals)) return false;
            double worst = 0;
            for (double r : residuals) worst = std::max(worst, std::fabs(r));
            if (worst < 1e-13) return true;
            if (!Derivatives(x, gradient, jacobian)) return false;
            // The least step -J^T (J J^T)^-1 r.
            Matrix normal(residuals.size(), Vector(residuals.size(), 0));
            double trace = 0;
            for (std::size_t a = 0; a < residuals.size(); ++a) {
                for (std::size_t b = 0; b < residuals.size(); ++b)
                    for (std::size_t j = 0; j < x.size(); ++j) normal[a][b] += jacobian[a][j] * jacobian[b][j];
                trace += normal[a][a];
            }
            if (!(trace > 0)) return false;
            for (std::size_t a = 0; a < residuals.size(); ++a) normal[a][a] += 1e-14 * trace;
            Vector multipliers = residuals;
            if (!SolveSmall(normal, multipliers)) return false;
            for (std::size_t a = 0; a < residuals.size(); ++a)
                for (std::size_t j = 0; j < x.size(); ++j) x[j] -= jacobian[a][j] * multipliers[a];
        }
        return false;
    }

private:
    SymScalar m_measured;
    std::vector<SymScalar> m_residuals;
    std::vector<SymScalar> m_variables;
    Vector m_start;
};

SymPoint PointValue(gobject* g) { return SymGeomModel::AsSymBasicGeomObj(g)->AsPoint(); }

// The number to twelve significant digits: the last digits of a numeric solve follow the
// seed's start, these do not.
double Rounded(double x) {
    if (!std::isfinite(x) || x == 0) return x;
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", x);
    return std::strtod(text, nullptr);
}

// The largest denominator of the multiples of pi and the rationals a fixed variable is read as.
constexpr int kMaxDenominator = 60;

// p/q * unit with the least q that gives x to within the rounding of a solve; false where none does.
bool NearestFraction(double x, double unit, int& p, int& q) {
    const double t = x / unit;
    for (q = 1; q <= kMaxDenominator; ++q) {
        const double n = std::round(t * q);
        if (std::fabs(n) > 1e6) return false;
        if (std::fabs(n / q - t) * std::fabs(unit) <= 1e-10 * std::max(1.0, std::fabs(x))) {
            p = static_cast<int>(n);
            return true;
        }
    }
    return false;
}

// The exact number a fixed variable stands at, read from its value: a rational multiple of pi
// (an angle) or a rational, to be confirmed by the held constraints.
bool ExactCandidate(double x, SymScalar& exact) {
    int p = 0, q = 1;
    if (NearestFraction(x, std::numbers::pi, p, q)) {
        exact = ((SymScalar(p) * SymPi()) / SymScalar(q))->Evaluate();
        return true;
    }
    if (NearestFraction(x, 1.0, p, q)) {
        exact = (SymScalar(p) / SymScalar(q))->Evaluate();
        return true;
    }
    return false;
}

} // namespace

namespace {

// A variable the held constraints fix, with the number it stands at there.
struct FixedVariable {
    SymScalar variable;
    SymScalar value;
    bool rounded;
};

// The variables that the held constraints fix where the figure stands: moving along the
// solutions leaves them where they are. Each is read as an exact number where one meets every
// held constraint to the last digits a double holds, else as its number rounded.
std::vector<FixedVariable> HeldFixedVariables(GeometryEngine& engine) {
    std::vector<FixedVariable> out;
    std::vector<SymScalar> residuals;
    if (!engine.ResidualsOfHeldConstraints(residuals) || residuals.empty() || residuals.size() > kMaxHeld) return out;
    HeldSystem system(SymScalar(0), residuals);
    if (!system.Collect()) return out;
    const Vector start = system.Start();
    double value = 0;
    Vector at_start, gradient;
    Matrix jacobian;
    const bool measured = system.Evaluate(start, value, at_start) && system.Derivatives(start, gradient, jacobian);
    // The nodes' cached values are those of the figure again.
    if (!system.Evaluate(start, value, at_start) || !measured) return out;
    double scale = 1;
    for (double x : start) scale = std::max(scale, std::fabs(x));
    // A figure that does not meet them is fixed by nothing.
    for (double r : at_start)
        if (!(std::fabs(r) <= 1e-7 * scale)) return out;
    // A variable is fixed where its own direction lies in the span of the residuals' gradients.
    std::vector<std::size_t> fixed;
    for (std::size_t j = 0; j < start.size(); ++j) {
        Vector unit(start.size(), 0);
        unit[j] = 1;
        if (Norm(MinusRowSpace(jacobian, unit)) < 1e-6) fixed.push_back(j);
    }
    if (fixed.empty()) return out;
    std::vector<SymScalar> exact(fixed.size());
    Vector candidate = start;
    bool all_exact = true;
    for (std::size_t k = 0; k < fixed.size() && all_exact; ++k) {
        all_exact = ExactCandidate(start[fixed[k]], exact[k]);
        if (all_exact) candidate[fixed[k]] = exact[k]->AsSCReal().AsDouble();
    }
    // Read as exact, the held constraints are met to their last digits, where the solve's own
    // values meet them only to its tolerance; an exact number a little off the root is not.
    Vector at_candidate;
    if (all_exact) {
        all_exact = system.Evaluate(candidate, value, at_candidate);
        for (double r : at_candidate) all_exact = all_exact && std::fabs(r) <= 1e-13 * scale;
        system.Evaluate(start, value, at_start);
    }
    for (std::size_t k = 0; k < fixed.size(); ++k)
        out.push_back({system.Variable(fixed[k]), all_exact ? exact[k] : SymScalar(SCReal(Rounded(start[fixed[k]]))),
                       !all_exact});
    return out;
}

bool SameVariable(SymScalar const& a, SymScalar const& b) {
    auto const* x = dynamic_cast<RVVariable const*>(a.GetRValue());
    auto const* y = dynamic_cast<RVVariable const*>(b.GetRValue());
    return x && y && (x == y || x->SameVariable(y));
}

} // namespace

bool GeometryEngine::ResidualsOfHeldConstraints(std::vector<SymScalar>& residuals) {
    residuals.clear();
    for (constraint_engine::held_view const& held : m_constraint_engine.held_constraints()) {
        // A held constraint is unhooked from the graph, so it is not a live member.
        if (!held.object) continue;
        if (auto* congruence = dynamic_cast<gcongruence*>(held.object)) {
            auto* first = dynamic_cast<gsegment*>(congruence->l0());
            auto* second = dynamic_cast<gsegment*>(congruence->l1());
            if (!first || !second || !first->exists() || !second->exists()) return false;
            gobject* ends[4] = {segment_named_first(first), segment_named_second(first), segment_named_first(second),
                                segment_named_second(second)};
            for (gobject* end : ends)
                if (!end || !SymGeomModel::AsSymBasicGeomObj(end)) return false;
            residuals.push_back(distance(PointValue(ends[0]), PointValue(ends[1])) -
                                distance(PointValue(ends[2]), PointValue(ends[3])));
            continue;
        }
        // The numeric solve holds no other kind the symbolic values can follow: leave the closed form.
        return false;
    }
    return true;
}

bool GeometryEngine::ConstantOnSolutions(SymScalar const& value, SCReal& constant) {
    if (!value.GetRValue() || value->IsNumeric()) return false;
    std::vector<SymScalar> residuals;
    if (!ResidualsOfHeldConstraints(residuals) || residuals.empty() || residuals.size() > kMaxHeld) return false;
    HeldSystem system(value, residuals);
    if (!system.Collect() || system.HeldCount() >= system.Size()) return false;
    const Vector start = system.Start();
    double start_value = 0;
    Vector start_residuals, gradient;
    Matrix jacobian;
    if (!system.Evaluate(start, start_value, start_residuals) || !system.Derivatives(start, gradient, jacobian))
        return false;
    // The expression must be the one the figure's value came from.
    const double own = value.RealValue().AsDouble();
    if (!(std::fabs(own - start_value) <= 1e-9 * std::max(1.0, std::fabs(own)))) return false;
    double scale = 1;
    for (double x : start) scale = std::max(scale, std::fabs(x));
    const double size = std::max(1.0, std::fabs(start_value));
    // On the solutions the value moves, to first order, only as the held constraints' residuals do.
    if (Norm(MinusRowSpace(jacobian, gradient)) > 1e-6 * size) return false;
    // A value that does not move with the variables at all is the simplification's to find; only one
    // that moves off the solutions is taken here. At a regular figure the value is often stationary,
    // so the steps are finite ones across the solutions, along each residual's gradient.
    bool moves = false;
    for (Vector const& row : jacobian) {
        const double length = Norm(row);
        if (!(length > 0)) continue;
        for (double sign : {1.0, -1.0}) {
            Vector x = start;
            for (std::size_t j = 0; j < x.size(); ++j) x[j] += sign * 1e-2 * scale * row[j] / length;
            double moved_value = 0;
            Vector moved_residuals;
            if (system.Evaluate(x, moved_value, moved_residuals) && std::fabs(moved_value - start_value) > 1e-7 * size)
                moves = true;
        }
    }
    if (!moves) return false;
    // First order says nothing where the value is stationary: step a finite way along the
    // solutions in several directions and look again. The directions are fixed, not drawn, so the
    // model's random numbers stay as they were.
    uint32_t state = 2463534242u;
    for (int trial = 0; trial < 4; ++trial) {
        Vector direction(start.size());
        for (double& d : direction) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            d = static_cast<double>(state) / 4294967296.0 - 0.5;
        }
        direction = MinusRowSpace(jacobian, direction);
        const double length = Norm(direction);
        if (!(length > 0)) return false;
        Vector x = start;
        for (std::size_t j = 0; j < x.size(); ++j) x[j] += 1e-2 * scale * direction[j] / length;
        double moved_value = 0;
        Vector moved_residuals;
        if (!system.Project(x) || !system.Evaluate(x, moved_value, moved_residuals)) return false;
        if (std::fabs(moved_value - start_value) > 1e-9 * size) return false;
    }
    // The nodes' cached values are those of the figure again.
    if (!system.Evaluate(start, start_value, start_residuals)) return false;
    constant = SCReal(Rounded(start_value));
    return true;
}

SymScalar GeometryEngine::EvaluateWithHeldFixed(SymScalar const& value) {
    const std::vector<FixedVariable> fixed = HeldFixedVariables(*this);
    if (fixed.empty()) return value.GetRValue()->Evaluate();
    SymScalarList list;
    SymScalar walked(value);
    walked.DeepVarList(&list, false);
    SymScalar result(value);
    bool rounded = false;
    for (FixedVariable const& f : fixed) {
        bool used = false;
        for (int i = 0; i < list.Count() && !used; ++i) used = SameVariable(*list.Item(i), f.variable);
        if (!used) continue;
        // The value may hold copies of the variable, inside definitions too: each stands at the number.
        SymScalar variable(f.variable);
        SymScalar number(f.value);
        result = result.EvaluateAt(variable, number, true);
        rounded = rounded || f.rounded;
    }
    result = result.GetRValue()->Evaluate();
    if (rounded && result.type() == rv_real) result = SymScalar(SCReal(Rounded(result->AsSCReal().AsDouble())));
    return result;
}
