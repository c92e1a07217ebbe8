// Dense linear algebra beside GSL and GiNaC: Gaussian elimination of n x n
// systems (GSL's LU decomposition and solve), Newton iteration on small
// nonlinear systems (GSL's Newton root finder with the analytic Jacobian),
// and the determinant of a matrix of distinct symbols: GiNaC's
// matrix::determinant, whose result is expanded, beside ours expanded (the
// same work, checked term by term to agree first) and ours as the unexpanded
// Laplace expansion. Measured (CPU time, one pinned core of a loaded
// machine): the unexpanded row stood at 0.05x (4x4) and 0.06x (5x5) of GiNaC;
// expanded, like with like, ours went from 1.9x (4x4) and 3.8x (5x5), when
// more than eight symbols sent the expansion through the tree level by level,
// to 0.30x and 0.49x, multiplied out as a whole on wide exponent keys.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "algebra/RValueArithmetic.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "numeric/SSolve.h"
#include "numeric/SymMatrix.h"

#ifdef LUMBRA_HAVE_GSL
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_multiroots.h>
#endif

#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif

namespace {

// "a12" and the like. (Built by appending: GCC 12 warns falsely on the
// concatenation of temporaries at -O2.)
std::string Name(char const* stem, int i, int j = -1) {
    std::string name(stem);
    name.append(std::to_string(i));
    if (j >= 0) name.append(std::to_string(j));
    return name;
}

// A diagonally dominant system, hence well conditioned.
struct LinearSystem {
    std::vector<double> A;
    std::vector<double> b;
};

LinearSystem MakeLinear(int n) {
    std::mt19937 rng(50 + n);
    std::uniform_real_distribution<double> u(-1, 1);
    LinearSystem s{std::vector<double>(n * n), std::vector<double>(n)};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) s.A[i * n + j] = u(rng) + (i == j ? n : 0);
        s.b[i] = u(rng);
    }
    return s;
}

void BM_Gauss_Lumbra(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    LinearSystem s = MakeLinear(n);
    std::vector<SCReal> const A0(s.A.begin(), s.A.end());
    std::vector<SCReal> const b0(s.b.begin(), s.b.end());
    std::vector<SCReal> A, b, x(n);
    for (auto _ : state) {
        A = A0; // the elimination destroys its inputs
        b = b0;
        int singular = 0;
        benchmark::DoNotOptimize(s_newgauss(n, A.data(), b.data(), x.data(), &singular, n));
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_Gauss_Lumbra)->Arg(3)->Arg(10)->Arg(50);

#ifdef LUMBRA_HAVE_GSL
void BM_Gauss_GSL(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    LinearSystem s = MakeLinear(n);
    std::vector<double> A;
    gsl_vector* x = gsl_vector_alloc(n);
    gsl_permutation* p = gsl_permutation_alloc(n);
    for (auto _ : state) {
        A = s.A;
        gsl_matrix_view m = gsl_matrix_view_array(A.data(), n, n);
        gsl_vector_const_view v = gsl_vector_const_view_array(s.b.data(), n);
        int sign = 0;
        gsl_linalg_LU_decomp(&m.matrix, p, &sign);
        gsl_linalg_LU_solve(&m.matrix, p, &v.vector, x);
        benchmark::DoNotOptimize(x->data);
    }
    gsl_permutation_free(p);
    gsl_vector_free(x);
}
BENCHMARK(BM_Gauss_GSL)->Arg(3)->Arg(10)->Arg(50);
#endif

// f_i(x) = x_i^3 + sum_j a_ij x_j - c_i with a diagonally dominant a, whose
// root lies near the start 0.5 (the same few Newton steps for both solvers).
struct NewtonSystem {
    int n;
    std::vector<double> a;
    std::vector<double> c;
};

NewtonSystem MakeNewton(int n) {
    std::mt19937 rng(70 + n);
    std::uniform_real_distribution<double> u(-0.5, 0.5);
    NewtonSystem s{n, std::vector<double>(n * n), std::vector<double>(n)};
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) s.a[i * n + j] = u(rng) + (i == j ? n : 0);
        s.c[i] = 1 + u(rng);
    }
    return s;
}

constexpr int kNewtonIterations = 20;
constexpr double kNewtonTolerance = 1e-12;

void BM_Newton_Lumbra(benchmark::State& state) {
    NewtonSystem s = MakeNewton(static_cast<int>(state.range(0)));
    int n = s.n;
    SymScalarList variables, equations;
    std::vector<SymScalar> v;
    for (int i = 0; i < n; ++i) {
        v.emplace_back(CEString(Name("x", i)), SCReal(0.0), false);
        variables.add(v.back());
    }
    for (int i = 0; i < n; ++i) {
        SymScalar e = v[i] * v[i] * v[i] - SymScalar(SCReal(s.c[i]));
        for (int j = 0; j < n; ++j) e = e + SymScalar(SCReal(s.a[i * n + j])) * v[j];
        equations.add(e);
    }
    SymScalarMVEvaluator evaluator(equations, variables);
    MVNewtonRaphsonSolver solver(&evaluator);
    std::vector<SCReal> target(n, SCReal(0.0)), x(n);
    for (auto _ : state) {
        x.assign(n, SCReal(0.5));
        int result = solver.Solve(target.data(), x.data(), kNewtonIterations, SCReal(kNewtonTolerance),
                                  SCReal(kNewtonTolerance));
        if (result != 2) state.SkipWithError("no convergence");
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_Newton_Lumbra)->DenseRange(2, 6);

#ifdef LUMBRA_HAVE_GSL
int NewtonF(gsl_vector const* x, void* params, gsl_vector* f) {
    auto* s = static_cast<NewtonSystem*>(params);
    for (int i = 0; i < s->n; ++i) {
        double xi = gsl_vector_get(x, i);
        double sum = xi * xi * xi - s->c[i];
        for (int j = 0; j < s->n; ++j) sum += s->a[i * s->n + j] * gsl_vector_get(x, j);
        gsl_vector_set(f, i, sum);
    }
    return GSL_SUCCESS;
}

int NewtonDF(gsl_vector const* x, void* params, gsl_matrix* J) {
    auto* s = static_cast<NewtonSystem*>(params);
    for (int i = 0; i < s->n; ++i)
        for (int j = 0; j < s->n; ++j) {
            double xi = gsl_vector_get(x, i);
            gsl_matrix_set(J, i, j, s->a[i * s->n + j] + (i == j ? 3 * xi * xi : 0));
        }
    return GSL_SUCCESS;
}

int NewtonFDF(gsl_vector const* x, void* params, gsl_vector* f, gsl_matrix* J) {
    NewtonF(x, params, f);
    return NewtonDF(x, params, J);
}

void BM_Newton_GSL(benchmark::State& state) {
    NewtonSystem s = MakeNewton(static_cast<int>(state.range(0)));
    size_t n = s.n;
    gsl_multiroot_function_fdf fdf = {&NewtonF, &NewtonDF, &NewtonFDF, n, &s};
    gsl_vector* start = gsl_vector_alloc(n);
    gsl_vector_set_all(start, 0.5);
    gsl_multiroot_fdfsolver* solver = gsl_multiroot_fdfsolver_alloc(gsl_multiroot_fdfsolver_newton, n);
    for (auto _ : state) {
        gsl_multiroot_fdfsolver_set(solver, &fdf, start);
        bool converged = false;
        for (int i = 0; i < kNewtonIterations && !converged; ++i) {
            if (gsl_multiroot_fdfsolver_iterate(solver) != GSL_SUCCESS) break;
            converged = gsl_multiroot_test_residual(solver->f, kNewtonTolerance) == GSL_SUCCESS ||
                        gsl_multiroot_test_delta(solver->dx, solver->x, kNewtonTolerance, 0) == GSL_SUCCESS;
        }
        if (!converged) state.SkipWithError("no convergence");
        benchmark::DoNotOptimize(solver->x->data);
    }
    gsl_multiroot_fdfsolver_free(solver);
    gsl_vector_free(start);
}
BENCHMARK(BM_Newton_GSL)->DenseRange(2, 6);
#endif

// The symbols' values of the check: random, so that the determinant is not 0.
double SymbolValue(int i, int j) {
    std::mt19937 rng(static_cast<unsigned>(100 + 10 * i + j));
    return std::uniform_real_distribution<double>(-1, 1)(rng);
}

DenseMatrix LumbraSymbols(int n) {
    DenseMatrix m(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m(i, j) = SymScalar(CEString(Name("a", i, j)), SCReal(SymbolValue(i, j)), false);
    return m;
}

// The determinant multiplied out into its n! signed products, as GiNaC answers it.
SymScalar LumbraExpandedDeterminant(DenseMatrix const& m) {
    SymScalar d = m.Determinant();
    d.ExpandTop();
    return d;
}

// Ours unexpanded: the Laplace expansion as it stands; not the same work as GiNaC's.
void BM_SymDeterminant_Lumbra(benchmark::State& state) {
    DenseMatrix m = LumbraSymbols(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SymScalar d = m.Determinant();
        benchmark::DoNotOptimize(d.GetRValue());
    }
}
BENCHMARK(BM_SymDeterminant_Lumbra)->Arg(4)->Arg(5);

// Ours expanded: the same result as GiNaC's.
void BM_SymDeterminantExpanded_Lumbra(benchmark::State& state) {
    DenseMatrix m = LumbraSymbols(static_cast<int>(state.range(0)));
    int terms = 0;
    for (auto _ : state) {
        SymScalar d = LumbraExpandedDeterminant(m);
        terms = d->Length();
        benchmark::DoNotOptimize(d.GetRValue());
    }
    state.counters["terms"] = terms;
}
BENCHMARK(BM_SymDeterminantExpanded_Lumbra)->Arg(4)->Arg(5);

#ifdef LUMBRA_HAVE_GINAC
struct GinacSymbols {
    GiNaC::matrix m;
    explicit GinacSymbols(int n) : m(n, n) {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) m(i, j) = GiNaC::symbol(Name("a", i, j));
    }
};

// GiNaC's determinant of a symbolic matrix comes out expanded.
void BM_SymDeterminant_GiNaC(benchmark::State& state) {
    GinacSymbols s(static_cast<int>(state.range(0)));
    int terms = 0;
    for (auto _ : state) {
        GiNaC::ex d = s.m.determinant();
        terms = static_cast<int>(d.nops());
        benchmark::DoNotOptimize(d);
    }
    state.counters["terms"] = terms;
}
BENCHMARK(BM_SymDeterminant_GiNaC)->Arg(4)->Arg(5);
#endif

// A term of an expanded determinant: the column of each row's symbol, then
// the term's sign.
using SignedPermutation = std::vector<int>;

// The sign of the permutation of the columns.
int PermutationSign(SignedPermutation const& columns, int n) {
    int sign = 1;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (columns[i] > columns[j]) sign = -sign;
    return sign;
}

// The terms of our expanded determinant, sorted; empty when some term is not
// a product of one symbol of each row, times 1 or -1.
std::vector<SignedPermutation> LumbraTerms(DenseMatrix const& m, int n, SymScalar const& d) {
    std::map<RValue const*, std::pair<int, int>> place;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) place[m.Element(i, j).GetRValue()] = {i, j};
    std::vector<SignedPermutation> terms;
    if (d.type() != rv_sum) return terms;
    SymScalarListIterator it(As<NaryRValue>(d.GetRValue())->Operands());
    for (SymScalar* term = it.Head(); term; term = it.Next()) {
        if (term->type() != rv_product) return {};
        SignedPermutation t(n + 1, -1);
        t[n] = 1;
        SymScalarListIterator factors(As<NaryRValue>(term->GetRValue())->Operands());
        for (SymScalar* f = factors.Head(); f; f = factors.Next()) {
            auto found = place.find(f->GetRValue());
            if (found != place.end() && t[found->second.first] < 0) t[found->second.first] = found->second.second;
            else if (f->type() == rv_integer && f->GetRValue()->IsMinusOne()) t[n] = -t[n];
            else return {};
        }
        terms.push_back(t);
    }
    std::sort(terms.begin(), terms.end());
    return terms;
}

#ifdef LUMBRA_HAVE_GINAC
// GiNaC's terms likewise.
std::vector<SignedPermutation> GinacTerms(int n, GiNaC::ex const& d) {
    std::map<std::string, std::pair<int, int>> place;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) place[Name("a", i, j)] = {i, j};
    std::vector<SignedPermutation> terms;
    if (!GiNaC::is_a<GiNaC::add>(d)) return terms;
    for (GiNaC::ex const& term : d) {
        if (!GiNaC::is_a<GiNaC::mul>(term)) return {};
        SignedPermutation t(n + 1, -1);
        t[n] = 1;
        for (GiNaC::ex const& f : term) {
            auto found =
                GiNaC::is_a<GiNaC::symbol>(f) ? place.find(GiNaC::ex_to<GiNaC::symbol>(f).get_name()) : place.end();
            if (found != place.end() && t[found->second.first] < 0) t[found->second.first] = found->second.second;
            else if (f.is_equal(GiNaC::ex(-1))) t[n] = -t[n];
            else return {};
        }
        terms.push_back(t);
    }
    std::sort(terms.begin(), terms.end());
    return terms;
}
#endif

// Both sides give the same n! signed products (each the sign of its
// permutation), and ours the value of the unexpanded determinant.
bool CheckDeterminants() {
    bool ok = true;
    for (int n : {4, 5}) {
        DenseMatrix m = LumbraSymbols(n);
        SymScalar d = LumbraExpandedDeterminant(m);
        double ours = d.RealValue().AsDouble();
        double unexpanded = m.Determinant().RealValue().AsDouble();
        std::vector<SignedPermutation> terms = LumbraTerms(m, n, d);
        size_t factorial = n == 4 ? 24 : 120;
        bool signs = std::adjacent_find(terms.begin(), terms.end()) == terms.end();
        for (SignedPermutation const& t : terms) signs = signs && t[n] == PermutationSign(t, n);
        if (terms.size() != factorial || !signs || std::fabs(ours - unexpanded) > 1e-12 * (1 + std::fabs(ours))) {
            std::fprintf(stderr, "%dx%d: expanded determinant of %zu signed products, value %.17g against %.17g\n", n,
                         n, terms.size(), ours, unexpanded);
            ok = false;
        }
#ifdef LUMBRA_HAVE_GINAC
        GinacSymbols s(n);
        if (GinacTerms(n, s.m.determinant()) != terms) {
            std::fprintf(stderr, "%dx%d: GiNaC's expanded determinant differs from ours\n", n, n);
            ok = false;
        }
#endif
    }
    return ok;
}

} // namespace

int main(int argc, char** argv) { return benchsupport::RunChecked(CheckDeterminants(), argc, argv); }
