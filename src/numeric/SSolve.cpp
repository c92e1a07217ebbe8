/*
 * Solves dense linear systems by Gaussian elimination and uses that solver inside a Newton
 * iteration for nonlinear ones. s_newgauss checks its input, then for each column but the last
 * picks a pivot, swaps rows and eliminates, and finishes with back substitution. The Newton loop
 * asks its evaluator for values and a row-major Jacobian, passes both to s_newgauss as work space,
 * and steps by the solution.
 */
#include "numeric/SSolve.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"

namespace {

// An absolute bound, not scaled by the size of the entries: a matrix whose entries are all near
// 1e-13 counts as singular.
constexpr double kPivotTolerance = 1e-12;

inline SCReal& At(SCReal* A, int i, int j, int stride) { return A[i * stride + j]; }

} // namespace

bool s_isfinite(SCReal const& value) { return value.IsFinite() && std::isfinite(value.AsDouble()); }

// ---- Gaussian elimination ----------------------------------------------------

void s_maxincol(int n, SCReal* A, int k, int* row, int* singular, int stride) {
    // The strict comparison keeps the first of equal magnitudes, so a column -2, 5, -5 picks the
    // 5. *singular is set here but not cleared, so the caller clears it beforehand.
    SCReal biggest(0.0);
    *row = k;
    for (int r = k; r < n; ++r) {
        SCReal magnitude = fabs(At(A, r, k, stride));
        if (magnitude > biggest) {
            biggest = magnitude;
            *row = r;
        }
    }
    if (biggest < SCReal(kPivotTolerance)) *singular = 1;
}

void s_swaprows(int n, SCReal* A, SCReal* b, int k, int p, int stride) {
    // Columns left of k hold leftovers that s_eliminate does not clear and no later step reads, so
    // they need not move.
    for (int j = k; j < n; ++j) std::swap(At(A, k, j, stride), At(A, p, j, stride));
    std::swap(b[k], b[p]);
}

void s_eliminate(int n, SCReal* A, SCReal* b, int k, int stride) {
    SCReal q = SCReal(-1) * At(A, k, k, stride).inverse();
    for (int r = k + 1; r < n; ++r) {
        SCReal f = At(A, r, k, stride) * q;
        b[r] += b[k] * f;
        for (int j = k + 1; j < n; ++j) At(A, r, j, stride) += At(A, k, j, stride) * f;
    }
}

void s_backsubstitute(int n, SCReal* A, SCReal* b, SCReal* x, int stride) {
    // Runs from the last row up, since row i needs x[j] for j > i. b[i] is read just before x[i]
    // is written and not needed afterwards, which is what lets x and b be the same array.
    for (int i = n - 1; i >= 0; --i) {
        SCReal s(0.0);
        for (int j = i + 1; j < n; ++j) s += x[j] * At(A, i, j, stride);
        x[i] = (b[i] - s) * At(A, i, i, stride).inverse();
    }
}

void clean_inputs(int n, SCReal* A, SCReal* b, int stride) {
    SCReal const tolerance(1e-8);
    for (int i = 0; i < n; ++i) {
        if (fabs(b[i]) < tolerance) b[i] = SCReal(0.0);
        for (int j = 0; j < n; ++j)
            if (fabs(At(A, i, j, stride)) < tolerance) At(A, i, j, stride) = SCReal(0.0);
    }
}

int s_newgauss(int n, SCReal* A, SCReal* b, SCReal* x, int* singular, int stride) {
    int flag = 0;
    auto fail = [&] {
        if (singular) *singular = 1;
        return 1;
    };
    if (singular) *singular = 0;
    if (n <= 0) return 0;
    if (stride < n) return fail();
    // Checked before anything is changed, so an input rejected here leaves A and b as they were.
    for (int i = 0; i < n; ++i) {
        if (!s_isfinite(b[i])) return fail();
        for (int j = 0; j < n; ++j)
            if (!s_isfinite(At(A, i, j, stride))) return fail();
    }
    // For 2x + y = 3 and 4x + 5y = 9 the rows are swapped to bring 4 onto the diagonal. The factor
    // f is then -0.5, which leaves -1.5y = -1.5, so y = 1 and x = (9 - 5) / 4 = 1.
    for (int k = 0; k + 1 < n; ++k) {
        int p = k;
        s_maxincol(n, A, k, &p, &flag, stride);
        if (flag) return fail();
        if (p != k) s_swaprows(n, A, b, k, p, stride);
        s_eliminate(n, A, b, k, stride);
    }
    // The last pivot is tested like the others: a singularity that shows only
    // there must not come back as infinite components.
    if (fabs(At(A, n - 1, n - 1, stride)) < SCReal(kPivotTolerance)) return fail();
    // Solved in place in b (destroyed anyway), so that x stays untouched when
    // the solution overflows.
    s_backsubstitute(n, A, b, b, stride);
    for (int i = 0; i < n; ++i)
        if (!s_isfinite(b[i])) return fail();
    for (int i = 0; i < n; ++i) x[i] = b[i];
    return 0;
}

// ---- NVector -------------------------------------------------------------------

NVector::NVector(int n, SCReal const* values) : m_count(n) {
    if (n < 0) throw std::length_error("NVector: negative length");
    m_components.assign(values, values + n);
}

int NVector::operator-=(NVector const& other) {
    for (int i = 0; i < m_count; ++i) m_components[i] -= other.m_components[i];
    return 1;
}

int NVector::operator+=(NVector const& other) {
    for (int i = 0; i < m_count; ++i) m_components[i] += other.m_components[i];
    return 1;
}

int NVector::operator*=(SCReal const& k) {
    for (SCReal& v : m_components) v = v * k;
    return 1;
}

// As a sum it is no smaller than the largest magnitude, so a Newton tolerance met by it holds for
// every component: (3, -4) gives 7.
SCReal NVector::infinitynorm() const {
    SCReal sum(0.0);
    for (SCReal const& v : m_components) sum += fabs(v);
    return sum;
}

void NVector::GetVector(SCReal* out) const {
    for (int i = 0; i < m_count; ++i) out[i] = m_components[i];
}

bool NVector::IsFinite() const {
    for (SCReal const& v : m_components)
        if (!s_isfinite(v)) return false;
    return true;
}

// ---- evaluators ------------------------------------------------------------------

void MVEvaluator::Evaluate(SCReal*, SCReal*, SCReal*) {}
void MVEvaluator::Evaluate(SCReal*, SCReal*) {}
int MVEvaluator::N() { return 0; }

SymScalarMVEvaluator::SymScalarMVEvaluator(SymScalarList const& equations, SymScalarList const& variables) {
    setup(equations, variables);
}

SymScalarMVEvaluator::SymScalarMVEvaluator(SymScalarList const& equations) {
    OrderedSymScalarSet set;
    for (int i = 0; i < equations.Count(); ++i) {
        SymScalarList found;
        equations.Element(i).DeepVarList(&found, false);
        set.add(&found);
    }
    SymScalarList variables;
    for (int i = 0; i < set.Count(); ++i) variables.add(set.Element(i));
    setup(equations, variables);
}

// Defined here because the header only declares SymScalar, and destroying the arrays needs the
// complete type.
SymScalarMVEvaluator::~SymScalarMVEvaluator() = default;

void SymScalarMVEvaluator::setup(SymScalarList const& equations, SymScalarList const& variables) {
    m_equation_count = equations.Count();
    m_variable_count = variables.Count();
    // Cuts both counts to the smaller one, so the Jacobian is square as s_newgauss needs; 3
    // equations in 2 variables keep the first 2 equations.
    if (m_variable_count < m_equation_count) m_equation_count = m_variable_count;
    else if (m_equation_count < m_variable_count) m_variable_count = m_equation_count;
    int n = m_variable_count;
    m_entries = n * n;
    m_variables = std::make_unique<SymScalar[]>(n);
    m_equations = std::make_unique<SymScalar[]>(n);
    m_jacobian = std::make_unique<SymScalar[]>(m_entries);
    for (int i = 0; i < n; ++i) {
        m_variables[i] = variables.Element(i);
        m_equations[i] = equations.Element(i);
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m_jacobian[i * n + j] = m_equations[i]->Derivative(m_variables[j])->Evaluate();
}

void SymScalarMVEvaluator::Evaluate(SCReal* x, SCReal* values, SCReal* jacobian) {
    int n = m_variable_count;
    // x is matched to the variables by position, in the order GetVariables reports; values needs n
    // slots and jacobian n * n.
    for (int i = 0; i < n; ++i) values[i] = m_equations[i].EvaluateAtReals(m_variables.get(), x, n);
    for (int k = 0; k < m_entries; ++k) jacobian[k] = m_jacobian[k].EvaluateAtReals(m_variables.get(), x, n);
}

void SymScalarMVEvaluator::GetCurrentParameterValues(SCReal* out) const {
    for (int i = 0; i < m_variable_count; ++i) out[i] = m_variables[i]->CachedValue();
}

void SymScalarMVEvaluator::GetVariables(SymScalar* out) const {
    for (int i = 0; i < m_variable_count; ++i) out[i] = m_variables[i];
}

// ---- Newton iteration ---------------------------------------------------------------

int MVNewtonRaphsonSolver::Solve(SCReal* target, SCReal* x, int iterations, SCReal value_tolerance,
                                 SCReal step_tolerance) {
    int n = m_evaluator->N();
    if (iterations < 1) return 1;
    std::vector<SCReal> jacobian(static_cast<size_t>(n) * n, SCReal(0.0));
    std::vector<SCReal> zeros(n, SCReal(0.0));
    NVector X(n, x);
    NVector T(n, target);
    NVector F(n, zeros.data());
    NVector d(n, zeros.data());
    for (int iteration = 0; iteration < iterations; ++iteration) {
        m_evaluator->Evaluate(X.Values(), F.Values(), jacobian.data());
        // From here F holds the residual F(x) - target, so d solves J d = F and is subtracted. For
        // x * x = 4 from x = 3 the residual is 5 and the slope 6; the step 5 / 6 leads to about
        // 2.1667.
        F -= T;
        if (F.infinitynorm() < value_tolerance) {
            if (!X.IsFinite()) return 1;
            X.GetVector(x);
            return 2;
        }
        // s_newgauss destroys the Jacobian and F, which is why both are evaluated anew in the next
        // pass.
        int singular = 0;
        // A singular Jacobian ends the search: a zero step would meet the step
        // tolerance and report an unmoved start as a solution.
        if (s_newgauss(n, jacobian.data(), F.Values(), d.Values(), &singular, n) != 0) return 1;
        X -= d;
        // A small step ends the search without evaluating F at the new X.
        if (d.infinitynorm() < step_tolerance) {
            if (!X.IsFinite()) return 1;
            X.GetVector(x);
            return 2;
        }
    }
    return 1;
}
