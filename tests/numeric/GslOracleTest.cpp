// Elimination and Newton iteration checked against GSL's LU solver and its
// Newton root finder.

#ifdef LUMBRA_HAVE_GSL

#include <gsl/gsl_linalg.h>
#include <gsl/gsl_multiroots.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "numeric/SCMatrix.h"
#include "numeric/SSolve.h"

namespace {

// GSL's solution of A x = b (A row-major n x n).
std::vector<double> GslSolve(int n, std::vector<double> A, std::vector<double> b) {
    // The views wrap the vectors' own storage without copying. Both parameters are taken by value
    // because the decomposition overwrites the matrix, and the caller still needs its A and b for
    // our solvers.
    gsl_matrix_view m = gsl_matrix_view_array(A.data(), n, n);
    gsl_vector_view v = gsl_vector_view_array(b.data(), n);
    gsl_vector* x = gsl_vector_alloc(n);
    gsl_permutation* p = gsl_permutation_alloc(n);
    // GSL insists on storing the sign of the permutation; it matters for determinants and is not
    // used here.
    int sign = 0;
    gsl_linalg_LU_decomp(&m.matrix, p, &sign);
    gsl_linalg_LU_solve(&m.matrix, p, &v.vector, x);
    // Copied out before x is freed. Reading x->data directly is right because a freshly allocated
    // vector has stride 1.
    std::vector<double> out(x->data, x->data + n);
    gsl_permutation_free(p);
    gsl_vector_free(x);
    return out;
}

TEST(GslOracle, EliminationAgreesWithLU) {
    // The fixed seed gives the same matrices on every run, so a failure can be repeated.
    std::mt19937 rng(2025);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n = 2; n <= 20; ++n)
        for (int trial = 0; trial < 3; ++trial) {
            // Diagonally dominant, hence well conditioned.
            std::vector<double> A(n * n), b(n);
            for (int i = 0; i < n; ++i) {
                // Adding n puts the diagonal entry at n - 1 or more, while the other n - 1 entries
                // of the row are at most 1 in size. For n = 2 a row may be {1.3, -0.8}.
                for (int j = 0; j < n; ++j) A[i * n + j] = u(rng) + (i == j ? n : 0);
                b[i] = 10 * u(rng);
            }
            std::vector<double> expected = GslSolve(n, A, b);

            // Separate copies for s_newgauss, made from A and b, which the matrix solver further
            // down reads again.
            std::vector<SCReal> a(A.begin(), A.end()), rhs(b.begin(), b.end()), x(n);
            // Starts at the value the test does not expect, so the check below also shows that the
            // solver has set it. status starts at -1 for the same reason.
            int singular = 1;
            ASSERT_EQ(s_newgauss(n, a.data(), rhs.data(), x.data(), &singular, n), 0) << n;
            EXPECT_EQ(singular, 0);

            // The same system once more for the matrix class. The raw pointers are handed to
            // SCMatrix below and are not deleted here.
            auto* body = new DenseSCMatrix(n, n);
            auto* column = new DenseSCMatrix(n, 1);
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) body->SetElement(i, j, SCReal(A[i * n + j]));
                column->SetElement(i, 0, SCReal(b[i]));
            }
            int status = -1;
            SCMatrix solution = SCMatrix(body).Solve(SCMatrix(column), status);
            EXPECT_EQ(status, 0);

            for (int i = 0; i < n; ++i) {
                // Relative for large entries, with a floor for small ones: an expected 5 allows
                // 5e-9, an expected 0.02 still allows 1e-9.
                double tolerance = 1e-9 * std::max(1.0, std::fabs(expected[i]));
                EXPECT_NEAR(x[i].AsDouble(), expected[i], tolerance) << n << ":" << i;
                EXPECT_NEAR(solution->Element(i, 0).AsDouble(), expected[i], tolerance) << n << ":" << i;
            }
        }
}

// One test system given twice: as expressions for our solver and as plain
// functions with their Jacobian for GSL.
struct NewtonSystem {
    char const* name;
    // Its size is the number of unknowns and also of equations, since Newton's method needs a
    // square Jacobian. Both solvers start here, so that they head for the same root where a system
    // has several.
    std::vector<double> start;
    std::function<std::vector<SymScalar>(std::vector<SymScalar> const&)> expressions;
    std::function<std::vector<double>(double const*)> values;
    // Entry i * n + j is the derivative of equation i by variable j. GslDF reads it in that order,
    // so a transposed table would mislead GSL's iteration.
    std::function<std::vector<double>(double const*)> jacobian; // row-major
};

// x->data is passed on as a plain array, which needs a vector with stride 1. The length of f
// follows from the number of values returned.
int GslF(gsl_vector const* x, void* params, gsl_vector* f) {
    auto* s = static_cast<NewtonSystem*>(params);
    std::vector<double> v = s->values(x->data);
    for (size_t i = 0; i < v.size(); ++i) gsl_vector_set(f, i, v[i]);
    return GSL_SUCCESS;
}

int GslDF(gsl_vector const* x, void* params, gsl_matrix* J) {
    auto* s = static_cast<NewtonSystem*>(params);
    std::vector<double> v = s->jacobian(x->data);
    size_t n = x->size;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) gsl_matrix_set(J, i, j, v[i * n + j]);
    return GSL_SUCCESS;
}

int GslFDF(gsl_vector const* x, void* params, gsl_vector* f, gsl_matrix* J) {
    GslF(x, params, f);
    return GslDF(x, params, J);
}

// Takes a non-const reference because its address goes into GSL's untyped, non-const params
// pointer.
std::vector<double> GslNewton(NewtonSystem& s) {
    size_t n = s.start.size();
    gsl_multiroot_function_fdf fdf = {&GslF, &GslDF, &GslFDF, n, &s};
    gsl_vector* x = gsl_vector_alloc(n);
    for (size_t i = 0; i < n; ++i) gsl_vector_set(x, i, s.start[i]);
    gsl_multiroot_fdfsolver* solver = gsl_multiroot_fdfsolver_alloc(gsl_multiroot_fdfsolver_newton, n);
    gsl_multiroot_fdfsolver_set(solver, &fdf, x);
    for (int i = 0; i < 100; ++i) {
        // An error, for example from a singular Jacobian, ends the loop, and the last point
        // reached is returned without any sign of failure. The comparison in the test then has to
        // show it.
        if (gsl_multiroot_fdfsolver_iterate(solver) != GSL_SUCCESS) break;
        // GSL adds up the absolute values of all residuals and compares the sum with 1e-13.
        if (gsl_multiroot_test_residual(solver->f, 1e-13) == GSL_SUCCESS) break;
    }
    std::vector<double> out(solver->x->data, solver->x->data + n);
    gsl_multiroot_fdfsolver_free(solver);
    gsl_vector_free(x);
    return out;
}

TEST(GslOracle, NewtonAgreesWithGslNewton) {
    using S = std::vector<SymScalar>;
    using D = std::vector<double>;
    std::vector<NewtonSystem> systems = {
        {"Himmelblau",
         {1, 1},
         [](S const& v) {
             // This system has four real roots, so the start decides which one is found. From (1,
             // 1) the residuals are -9 and -5, and the first Newton step leads to about (5.33,
             // 1.33).
             return S{v[0] * v[0] + v[1] - SymScalar(11), v[0] + v[1] * v[1] - SymScalar(7)};
         },
         [](double const* x) {
             return D{x[0] * x[0] + x[1] - 11, x[0] + x[1] * x[1] - 7};
         },
         [](double const* x) {
             return D{2 * x[0], 1, 1, 2 * x[1]};
         }},
        {"sphere, hyperbola, plane",
         {1.2, 1.7, 3.2},
         [](S const& v) {
             // (1, 2, 3) is a root: 1 + 4 + 9 = 14, 1 * 2 = 2 and 2 + 3 = 5. The start lies close
             // to it.
             return S{v[0] * v[0] + v[1] * v[1] + v[2] * v[2] - SymScalar(14), v[0] * v[1] - SymScalar(2),
                      v[1] + v[2] - SymScalar(5)};
         },
         [](double const* x) {
             return D{x[0] * x[0] + x[1] * x[1] + x[2] * x[2] - 14, x[0] * x[1] - 2, x[1] + x[2] - 5};
         },
         [](double const* x) { return D{2 * x[0], 2 * x[1], 2 * x[2], x[1], x[0], 0, 0, 1, 1}; }},
        {"transcendental",
         {0.5, 0.5},
         [](S const& v) {
             return S{sin(v[0]) + v[1] - SymScalar(1), exp(v[1]) - v[0] - SymScalar(1)};
         },
         [](double const* x) {
             return D{std::sin(x[0]) + x[1] - 1, std::exp(x[1]) - x[0] - 1};
         },
         [](double const* x) {
             return D{std::cos(x[0]), 1, -1, std::exp(x[1])};
         }},
    };
    for (NewtonSystem& s : systems) {
        int n = static_cast<int>(s.start.size());
        S variables;
        SymScalarList variable_list;
        for (int i = 0; i < n; ++i) {
            // Names the variables x, y and z. A fourth would be called '{', the character after z,
            // so larger systems need another naming scheme.
            variables.push_back(SymScalar(CEString(std::string(1, static_cast<char>('x' + i))), SCReal(0.0), false));
            // The list must keep the order of start, because the results are compared with GSL's
            // by index.
            variable_list.add(variables.back());
        }
        SymScalarList equations;
        for (SymScalar const& e : s.expressions(variables)) equations.add(e);
        // The solver is given the evaluator's address, so the evaluator is declared first and is
        // destroyed after it.
        SymScalarMVEvaluator evaluator(equations, variable_list);
        MVNewtonRaphsonSolver solver(&evaluator);
        // All zeros, because the expressions already contain their constants: the solver looks for
        // the point where they vanish.
        std::vector<SCReal> target(n, SCReal(0.0));
        // Holds the start on entry and the solution afterwards.
        std::vector<SCReal> x(s.start.begin(), s.start.end());
        ASSERT_EQ(solver.Solve(target.data(), x.data(), 50, SCReal(1e-13), SCReal(1e-13)), 2) << s.name;
        std::vector<double> expected = GslNewton(s);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(x[i].AsDouble(), expected[i], 1e-9) << s.name << " x" << i;
    }
}

} // namespace

#endif
