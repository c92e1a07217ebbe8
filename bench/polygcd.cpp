// Greatest common divisor of two products of random dense integer polynomials
// g·f1 and g·f2 of total degree n in one and in two variables, with SymScalar
// and with GiNaC side by side. (Two variables stop at total degree 10: our
// subresultant GCD over polynomial coefficients takes tens of seconds at 20.)
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "algebra/RValueArithmetic.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"

#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif

namespace {

// Coefficients of x^i y^j with i + j <= degree (j = 0 only in one variable).
struct Dense {
    std::vector<std::vector<int>> c;
};

Dense RandomDense(std::mt19937& rng, int degree, bool two) {
    std::uniform_int_distribution<int> coefficient(-9, 9);
    Dense d;
    d.c.assign(degree + 1, std::vector<int>(two ? degree + 1 : 1, 0));
    for (int i = 0; i <= degree; ++i)
        for (int j = 0; j <= (two ? degree - i : 0); ++j) d.c[i][j] = coefficient(rng);
    d.c[degree][0] = 1 + (rng() % 9);
    return d;
}

struct Problem {
    Dense g, f1, f2;
};

Problem MakeProblem(int n, bool two) {
    std::mt19937 rng(1000 + n + (two ? 1 : 0));
    return Problem{RandomDense(rng, n / 2, two), RandomDense(rng, n - n / 2, two), RandomDense(rng, n - n / 2, two)};
}

SymScalar Ours(Dense const& d, SymScalar const& x, SymScalar const& y) {
    SymScalar e(0);
    for (size_t i = 0; i < d.c.size(); ++i)
        for (size_t j = 0; j < d.c[i].size(); ++j)
            if (d.c[i][j] != 0)
                e = e + SymScalar(d.c[i][j]) * pow(x, SymScalar(static_cast<int>(i))) *
                            pow(y, SymScalar(static_cast<int>(j)));
    return e->Evaluate();
}

SymScalar ExpandedProduct(SymScalar const& a, SymScalar const& b) {
    SymScalar p = (a * b)->Evaluate();
    p.ExpandTop();
    return p;
}

void BM_PolyGCD_Lumbra(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    bool two = state.range(1) != 0;
    Problem p = MakeProblem(n, two);
    SymScalar x(CEString("x"), SCReal(0), false);
    SymScalar y(CEString("y"), SCReal(0), false);
    SymScalar g = Ours(p.g, x, y);
    SymScalar a = ExpandedProduct(g, Ours(p.f1, x, y));
    SymScalar b = ExpandedProduct(g, Ours(p.f2, x, y));
    for (auto _ : state) {
        SymScalar gcd = a.PolynomialGCD(b);
        benchmark::DoNotOptimize(gcd.GetRValue());
    }
}

#ifdef LUMBRA_HAVE_GINAC
GiNaC::ex Theirs(Dense const& d, GiNaC::symbol const& x, GiNaC::symbol const& y) {
    GiNaC::ex e = 0;
    for (size_t i = 0; i < d.c.size(); ++i)
        for (size_t j = 0; j < d.c[i].size(); ++j) e += d.c[i][j] * GiNaC::pow(x, i) * GiNaC::pow(y, j);
    return e.expand();
}

void BM_PolyGCD_GiNaC(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    bool two = state.range(1) != 0;
    Problem p = MakeProblem(n, two);
    GiNaC::symbol x("x");
    GiNaC::symbol y("y");
    GiNaC::ex g = Theirs(p.g, x, y);
    GiNaC::ex a = (g * Theirs(p.f1, x, y)).expand();
    GiNaC::ex b = (g * Theirs(p.f2, x, y)).expand();
    for (auto _ : state) {
        GiNaC::ex gcd = GiNaC::gcd(a, b);
        benchmark::DoNotOptimize(gcd);
    }
}
BENCHMARK(BM_PolyGCD_GiNaC)->Args({10, 0})->Args({20, 0})->Args({40, 0})->Args({10, 1})->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_PolyGCD_Lumbra)->Args({10, 0})->Args({20, 0})->Args({40, 0})->Args({10, 1})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
