// Polynomial greatest common divisors with the symbolic scalar, GiNaC and
// FLINT side by side, on the inputs geometry produces: growing coefficients
// and several variables.
//
//   Coprime/40      two coprime dense degree-40 polynomials, 50-digit coefficients
//   Common/40       g·f1 and g·f2: g of degree 20, f1, f2 of degree 20, 50 digits
//   Dense2/10       g·f1 and g·f2 in two variables, total degree 10, one digit
//   Rational4/6     g·f1 and g·f2 in four variables, total degree 6, rational
//                   coefficients with 10-digit numerators and denominators
//   Random4/8       two random four-variable polynomials of total degree 8
//                   with 10-digit coefficients
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "PolyBenchSupport.h"

using namespace polybench;

namespace {

struct Problem {
    Terms a, b; // the factors of the first operand (b empty: a alone)
    Terms c, d; // the factors of the second operand
};

enum Case { kCoprime40, kCommon40, kDense2, kRational4, kRandom4 };

Problem MakeProblem(int which) {
    std::mt19937 rng(4242 + which);
    switch (which) {
    case kCoprime40: return {RandomDense(rng, 1, 40, 50), {}, RandomDense(rng, 1, 40, 50), {}};
    case kCommon40: {
        Terms g = RandomDense(rng, 1, 20, 50);
        return {g, RandomDense(rng, 1, 20, 50), g, RandomDense(rng, 1, 20, 50)};
    }
    case kDense2: {
        Terms g = RandomDense(rng, 2, 5, 1);
        return {g, RandomDense(rng, 2, 5, 1), g, RandomDense(rng, 2, 5, 1)};
    }
    case kRational4: {
        Terms g = RandomDense(rng, 4, 3, 10, true);
        return {g, RandomDense(rng, 4, 3, 10, true), g, RandomDense(rng, 4, 3, 10, true)};
    }
    default: return {RandomDense(rng, 4, 8, 10), {}, RandomDense(rng, 4, 8, 10), {}};
    }
}

int Variables(int which) { return which == kCoprime40 || which == kCommon40 ? 1 : which == kDense2 ? 2 : 4; }

SymScalar OursOperand(Terms const& f, Terms const& g) {
    return g.empty() ? Ours(f) : ExpandedProduct(Ours(f), Ours(g));
}

void Lumbra(benchmark::State& state) {
    Problem p = MakeProblem(static_cast<int>(state.range(0)));
    SymScalar a = OursOperand(p.a, p.b);
    SymScalar b = OursOperand(p.c, p.d);
    int length = 0;
    for (auto _ : state) {
        SymScalar gcd = a.PolynomialGCD(b);
        length = gcd->Length();
        benchmark::DoNotOptimize(gcd.GetRValue());
    }
    state.counters["terms"] = length;
}

#ifdef LUMBRA_HAVE_GINAC
GiNaC::ex TheirOperand(GinacVariables const& v, Terms const& f, Terms const& g) {
    return g.empty() ? Theirs(v, f) : (Theirs(v, f) * Theirs(v, g)).expand();
}

void Ginac(benchmark::State& state) {
    Problem p = MakeProblem(static_cast<int>(state.range(0)));
    GinacVariables v;
    GiNaC::ex a = TheirOperand(v, p.a, p.b);
    GiNaC::ex b = TheirOperand(v, p.c, p.d);
    size_t length = 0;
    for (auto _ : state) {
        GiNaC::ex gcd = GiNaC::gcd(a, b);
        length = GiNaC::is_a<GiNaC::add>(gcd) ? gcd.nops() : 1;
        benchmark::DoNotOptimize(gcd);
    }
    state.counters["terms"] = static_cast<double>(length);
}
#endif

#ifdef LUMBRA_HAVE_FLINT
void Flint(benchmark::State& state) {
    int which = static_cast<int>(state.range(0));
    Problem p = MakeProblem(which);
    int n = Variables(which);
    if (which == kRational4) {
        FlintQ q(n);
        fmpq_mpoly_t a, b, t, g;
        fmpq_mpoly_init(a, q.ctx());
        fmpq_mpoly_init(b, q.ctx());
        fmpq_mpoly_init(t, q.ctx());
        fmpq_mpoly_init(g, q.ctx());
        q.Set(a, p.a);
        q.Set(t, p.b);
        fmpq_mpoly_mul(a, a, t, q.ctx());
        q.Set(b, p.c);
        q.Set(t, p.d);
        fmpq_mpoly_mul(b, b, t, q.ctx());
        for (auto _ : state) {
            fmpq_mpoly_gcd(g, a, b, q.ctx());
            benchmark::DoNotOptimize(g);
        }
        state.counters["terms"] = static_cast<double>(fmpq_mpoly_length(g, q.ctx()));
        fmpq_mpoly_clear(a, q.ctx());
        fmpq_mpoly_clear(b, q.ctx());
        fmpq_mpoly_clear(t, q.ctx());
        fmpq_mpoly_clear(g, q.ctx());
        return;
    }
    FlintZ z(n);
    fmpz_mpoly_t a, b, t, g;
    fmpz_mpoly_init(a, z.ctx());
    fmpz_mpoly_init(b, z.ctx());
    fmpz_mpoly_init(t, z.ctx());
    fmpz_mpoly_init(g, z.ctx());
    z.Set(a, p.a);
    if (!p.b.empty()) {
        z.Set(t, p.b);
        fmpz_mpoly_mul(a, a, t, z.ctx());
    }
    z.Set(b, p.c);
    if (!p.d.empty()) {
        z.Set(t, p.d);
        fmpz_mpoly_mul(b, b, t, z.ctx());
    }
    for (auto _ : state) {
        fmpz_mpoly_gcd(g, a, b, z.ctx());
        benchmark::DoNotOptimize(g);
    }
    state.counters["terms"] = static_cast<double>(fmpz_mpoly_length(g, z.ctx()));
    fmpz_mpoly_clear(a, z.ctx());
    fmpz_mpoly_clear(b, z.ctx());
    fmpz_mpoly_clear(t, z.ctx());
    fmpz_mpoly_clear(g, z.ctx());
}
#endif

void Cases(benchmark::internal::Benchmark* b) {
    for (int which : {kCoprime40, kCommon40, kDense2, kRational4, kRandom4}) b->Arg(which);
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(Lumbra)->Apply(Cases);
#ifdef LUMBRA_HAVE_GINAC
BENCHMARK(Ginac)->Apply(Cases);
#endif
#ifdef LUMBRA_HAVE_FLINT
BENCHMARK(Flint)->Apply(Cases);
#endif

BENCHMARK_MAIN();
