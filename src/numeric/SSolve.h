#pragma once

// Dense numeric solvers over SCReal values: Gaussian elimination with partial
// pivoting, multivariate Newton iteration over an evaluator of values and
// Jacobian, and the intersection of a line (a few linear equations) with a
// quadric. Pivots below 1e-12 in magnitude count as zero.

#include <memory>
#include <vector>

#include "algebra/SCPrimitiveReal.h"

class SymScalar;
class SymScalarList;

// True when the value is of the finite kind and its stored double is a
// number (arithmetic on the finite kind can overflow to a stored inf or NaN).
bool s_isfinite(SCReal const& value);

// ---- Gaussian elimination ----------------------------------------------------
//
// A is n x n, row-major with row length stride (A[i][j] at A[i * stride + j]).
// A and b are destroyed. Result 0 when solved (every x[i] then finite); 1 with
// *singular = 1 when a pivot is below 1e-12, the last one included, when an
// entry of A or b is not finite, when the solution overflows or when stride < n.
// x is written only on success.

int s_newgauss(int n, SCReal* A, SCReal* b, SCReal* x, int* singular, int stride);
// Pivot row of column k (first row from k of largest magnitude) into *row;
// *singular = 1 when that magnitude is below 1e-12.
void s_maxincol(int n, SCReal* A, int k, int* row, int* singular, int stride);
// Exchanges rows k and p of A from column k on, and b[k] with b[p].
void s_swaprows(int n, SCReal* A, SCReal* b, int k, int p, int stride);
// Clears column k below the pivot (A[r][k] itself is not rewritten).
void s_eliminate(int n, SCReal* A, SCReal* b, int k, int stride);
// Solves the upper triangle; x may be b itself.
void s_backsubstitute(int n, SCReal* A, SCReal* b, SCReal* x, int stride);
// Sets every b[i] and A[i][j] (j < n) below 1e-8 in magnitude to 0.
void clean_inputs(int n, SCReal* A, SCReal* b, int stride);

// ---- Newton iteration -----------------------------------------------------------

// The small vector of the Newton iteration.
class NVector {
public:
    // Copies n values; a negative n throws std::length_error.
    NVector(int n, SCReal const* values);

    // Component-wise over this vector's count; return 1.
    int operator-=(NVector const& other);
    int operator+=(NVector const& other);
    int operator*=(SCReal const& k);
    // The sum of the magnitudes of the components (not the largest); 0 when empty.
    SCReal infinitynorm() const;
    void GetVector(SCReal* out) const;
    // Every component finite (s_isfinite).
    bool IsFinite() const;

    SCReal* Values() { return m_components.data(); }
    int Count() const { return m_count; }

private:
    std::vector<SCReal> m_components;
    int m_count;
};

// Values F(x) and the row-major Jacobian of a square system.
class MVEvaluator {
public:
    virtual ~MVEvaluator() = default;
    virtual void Evaluate(SCReal* x, SCReal* values, SCReal* jacobian);
    virtual void Evaluate(SCReal* x, SCReal* values);
    // The number of variables.
    virtual int N();
    // The number of equations.
    virtual int M() = 0;
};

// Equations (each meaning expression = target) in a list of variables; the
// Jacobian is differentiated symbolically once, at setup.
class SymScalarMVEvaluator : public MVEvaluator {
public:
    SymScalarMVEvaluator(SymScalarList const& equations, SymScalarList const& variables);
    // Every variable of the equations, through the intermediate variables, in
    // canonical order.
    explicit SymScalarMVEvaluator(SymScalarList const& equations);
    ~SymScalarMVEvaluator() override;
    SymScalarMVEvaluator(SymScalarMVEvaluator const&) = delete;
    SymScalarMVEvaluator& operator=(SymScalarMVEvaluator const&) = delete;

    // Square from here on: surplus equations or variables at the end are ignored.
    void setup(SymScalarList const& equations, SymScalarList const& variables);

    using MVEvaluator::Evaluate;
    void Evaluate(SCReal* x, SCReal* values, SCReal* jacobian) override;
    int N() override { return m_variable_count; }
    int M() override { return m_equation_count; }

    void GetCurrentParameterValues(SCReal* out) const;
    void GetVariables(SymScalar* out) const;

private:
    int m_equation_count = 0;
    int m_variable_count = 0;
    int m_entries = 0;
    std::unique_ptr<SymScalar[]> m_variables;
    std::unique_ptr<SymScalar[]> m_equations;
    // Entry i * n + j: derivative of equation i in variable j.
    std::unique_ptr<SymScalar[]> m_jacobian;
};

class MVNewtonRaphsonSolver {
public:
    explicit MVNewtonRaphsonSolver(MVEvaluator* evaluator) : m_evaluator(evaluator) {}

    // Newton iteration from x towards F(x) = target. 2 when it converges, with
    // x overwritten by the (finite) solution; 1 otherwise (iteration limit, a
    // singular Jacobian, or a value that is not finite), with x untouched.
    int Solve(SCReal* target, SCReal* x, int iterations, SCReal value_tolerance, SCReal step_tolerance);

    // Not owned.
    MVEvaluator* m_evaluator;
};

// ---- line and quadric --------------------------------------------------------------
//
// Every array is 1-based (index 0 is never used) and sized for n <= 4: A rows of
// 5 values, n + 2 rows Q of 6 values (a symmetric (n+1) x (n+1) quadric whose
// index n+1 is the homogeneous coordinate fixed to 1), b, c, x1, x2 of 5 values. A, b,
// Q and c are work space. Requires 2 <= n <= 4 and 0 <= k <= n - 2; the first
// n - k - 1 rows of A are linear equations, k variables take prescribed values
// from c. The result is the number of solutions (0, 1 or 2); status 1 and the
// result 0 report a pivot below 1e-12, an input outside those bounds, an input
// that is not finite, or a solution that overflows.

int s_linearquad(int n, SCReal (*A)[5], SCReal* b, SCReal* x1, SCReal* x2, int* status, SCReal (*Q)[6], int k,
                 SCReal* c);
// Real roots of a*t^2 + b*t + c = 0: 0, 1 (r1 set; r2 too in the linear case)
// or 2; 0 when a coefficient is not finite.
int s_solvequad(SCReal a, SCReal b, SCReal c, SCReal* r1, SCReal* r2);
// The sphere sum over i <= p of (x_i - m_i)^2 = r^2; m[p+1 .. n] are set to 0
// and m serves as the prescribed values.
int s_spherechord(int n, SCReal (*A)[5], SCReal* b, SCReal* x1, SCReal* x2, int* status, int k, int p, SCReal* m,
                  SCReal r);
// The hyperboloid sum over i < p of (x_i - m_i)^2 - (x_p - m_p)^2 = r^2.
int s_hyperboloidchord(int n, SCReal (*A)[5], SCReal* b, SCReal* x1, SCReal* x2, int* status, int k, int p, SCReal* m,
                       SCReal r);
