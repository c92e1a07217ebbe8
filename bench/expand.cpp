// Expansion and differentiation of large polynomials with the symbolic
// scalar, GiNaC and FLINT side by side:
//   FirstProduct  ((x+y+z+w)^15 + w) * (x+y+z+w)^15
//   PowerTwenty   (x+y+z+1)^20
//   FiveTen       (x+y+z+w+v)^10
//   Derivative    d/dx of the expanded (x+y+z+1)^20
//   LargeK        (x+y+z+k)^20 for k = 2, 101 and 1000003: coefficients of one,
//                 three and seven machine words
// Each run checks that the libraries give the same number of terms; the
// large-coefficient cases also that both take the same value at the
// variables' values (x = 0.1, y = 0.2, z = 0.3).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "PolyBenchSupport.h"

using namespace polybench;

namespace {

// p^n multiplied out and in normal form.
SymScalar ExpandedPower(SymScalar const& p, int n) { return pow(p, SymScalar(n))->Expand()->Evaluate(); }

// The power is expanded once and used in both factors. It has C(18,3) = 816 terms, and 817 with w
// added, so Distribute faces 817 * 816 = 666672 pairs. They collect into 5456 terms of degree 30
// and 816 of degree 16, 6272 in all.
int LumbraFirst() {
    SymScalar x = Variable(0), y = Variable(1), z = Variable(2), w = Variable(3);
    SymScalar p = (x + y + z + w)->Evaluate();
    SymScalar p15 = ExpandedPower(p, 15);
    SymScalar left = (p15 + w)->Evaluate();
    SymScalar product = left->Distribute(p15);
    // The length is read straight from the result of Distribute, so it agrees with the other
    // libraries only if like terms are already collected there.
    return product->Length();
}

// The constant 1 lets every monomial of degree 0 to 20 in three variables appear, which gives
// C(23,3) = 1771 terms.
int LumbraSecond() {
    SymScalar x = Variable(0), y = Variable(1), z = Variable(2);
    SymScalar q = (x + y + z + SymScalar(1))->Evaluate();
    return ExpandedPower(q, 20)->Length();
}

// All terms have degree 10 in five variables, so the result has C(14,4) = 1001 of them.
int LumbraFive() {
    SymScalar q = (Variable(0) + Variable(1) + Variable(2) + Variable(3) + Variable(4))->Evaluate();
    return ExpandedPower(q, 10)->Length();
}

// k is a template parameter so that each value yields a plain function without arguments, which
// Expand takes as its own template argument. A nonzero k changes only the coefficients, not the
// number of terms.
template <int k>
int LumbraLarge() {
    SymScalar q = (Variable(0) + Variable(1) + Variable(2) + SymScalar(k))->Evaluate();
    return ExpandedPower(q, 20)->Length();
}

// The expansion is done on the first call and kept, so LumbraDerivative can be timed without it.
SymScalar const& LumbraPowerTwenty() {
    static SymScalar const e = ExpandedPower((Variable(0) + Variable(1) + Variable(2) + SymScalar(1))->Evaluate(), 20);
    return e;
}

int LumbraDerivative() {
    SymScalar x = Variable(0);
    SymScalar e = LumbraPowerTwenty();
    // Differentiating lowers the degree limit from 20 to 19, so C(22,3) = 1540 terms remain once
    // the result is normalised.
    return e.DerivativeTop(x)->Evaluate()->Length();
}

#ifdef LUMBRA_HAVE_GINAC
// The symbols are local, and GiNaC treats each symbol object as distinct even under the same name.
// Expressions from different calls therefore must not be mixed; only the count leaves the
// function.
int GinacFirst() {
    GiNaC::symbol x("x"), y("y"), z("z"), w("w");
    GiNaC::ex p = x + y + z + w;
    GiNaC::ex p15 = GiNaC::expand(GiNaC::pow(p, 15));
    return static_cast<int>(GiNaC::expand((p15 + w) * p15).nops());
}

int GinacSecond() {
    GiNaC::symbol x("x"), y("y"), z("z");
    return static_cast<int>(GiNaC::expand(GiNaC::pow(x + y + z + 1, 20)).nops());
}

int GinacFive() {
    GiNaC::symbol x("x"), y("y"), z("z"), w("w"), v("v");
    return static_cast<int>(GiNaC::expand(GiNaC::pow(x + y + z + w + v, 10)).nops());
}

template <int k>
int GinacLarge() {
    GiNaC::symbol x("x"), y("y"), z("z");
    return static_cast<int>(GiNaC::expand(GiNaC::pow(x + y + z + k, 20)).nops());
}

// The expanded power at x = 0.1, y = 0.2, z = 0.3 on both sides, relative difference.
double LargeValueMismatch(int k) {
    SymScalar q = (Variable(0) + Variable(1) + Variable(2) + SymScalar(k))->Evaluate();
    // The value is taken from the expanded form, so every coefficient contributes. All terms are
    // positive, so nothing cancels and rounding errors stay small relative to the sum. For k = 2
    // the result is 2.6^20, about 1.99e8.
    double ours = ExpandedPower(q, 20).RealValue().AsDouble();
    GiNaC::symbol x("x"), y("y"), z("z");
    GiNaC::ex e = GiNaC::expand(GiNaC::pow(x + y + z + k, 20));
    // ex_to does not check the type, so the expression must be a plain number by then: subs
    // replaces all three symbols and evalf makes the result numeric.
    double theirs =
        GiNaC::ex_to<GiNaC::numeric>(GiNaC::evalf(e.subs(GiNaC::lst{x == 0.1, y == 0.2, z == 0.3}))).to_double();
    // A relative difference lets one tolerance serve all k, although the values range from about
    // 1e8 to about 1e120.
    return std::fabs(ours - theirs) / std::fabs(theirs);
}

int GinacDerivative() {
    // The symbols must be static along with e: a fresh x on a later call would be a different
    // symbol, and the derivative with respect to it would be zero.
    static GiNaC::symbol const x("x"), y("y"), z("z");
    static GiNaC::ex const e = GiNaC::expand(GiNaC::pow(x + y + z + 1, 20));
    return static_cast<int>(e.diff(x).nops());
}
#endif

#ifdef LUMBRA_HAVE_FLINT
// p^n (or p^n·(p^n + w) when `first`) in FLINT; the number of terms.
int FlintPower(int variables, char const* base, int n, bool first) {
    // The context uses the first `variables` names, so base may mention only those; `first` needs
    // w and hence at least four variables.
    char const* names[] = {"x", "y", "z", "w", "v"};
    fmpz_mpoly_ctx_t ctx;
    fmpz_mpoly_ctx_init(ctx, variables, ORD_LEX);
    fmpz_mpoly_t p, r, t;
    fmpz_mpoly_init(p, ctx);
    fmpz_mpoly_init(r, ctx);
    fmpz_mpoly_init(t, ctx);
    fmpz_mpoly_set_str_pretty(p, base, names, ctx);
    fmpz_mpoly_pow_ui(r, p, static_cast<ulong>(n), ctx);
    // r holds p^n here. t becomes w + p^n, and r is then overwritten with the product, which FLINT
    // allows when an output is also an input.
    if (first) {
        fmpz_mpoly_set_str_pretty(t, "w", names, ctx);
        fmpz_mpoly_add(t, t, r, ctx);
        fmpz_mpoly_mul(r, r, t, ctx);
    }
    // The length is read before the polynomials are cleared, and the context goes last because
    // each clear call still needs it.
    int terms = static_cast<int>(fmpz_mpoly_length(r, ctx));
    fmpz_mpoly_clear(p, ctx);
    fmpz_mpoly_clear(r, ctx);
    fmpz_mpoly_clear(t, ctx);
    fmpz_mpoly_ctx_clear(ctx);
    return terms;
}

int FlintFirst() { return FlintPower(4, "x+y+z+w", 15, true); }
int FlintSecond() { return FlintPower(3, "x+y+z+1", 20, false); }
int FlintFive() { return FlintPower(5, "x+y+z+w+v", 10, false); }

int FlintDerivative() {
    // Keeps the context, the expanded power and a result polynomial alive between calls, so that
    // only the first call pays for the set-up.
    struct Held {
        fmpz_mpoly_ctx_t ctx;
        fmpz_mpoly_t e, d;
        Held() {
            char const* names[] = {"x", "y", "z"};
            fmpz_mpoly_ctx_init(ctx, 3, ORD_LEX);
            fmpz_mpoly_init(e, ctx);
            fmpz_mpoly_init(d, ctx);
            fmpz_mpoly_set_str_pretty(e, "x+y+z+1", names, ctx);
            fmpz_mpoly_pow_ui(e, e, 20, ctx);
        }
    };
    static Held held;
    // Variable 0 is x, the first name given to the parser. The result overwrites held.d at each
    // call.
    fmpz_mpoly_derivative(held.d, held.e, 0, held.ctx);
    return static_cast<int>(fmpz_mpoly_length(held.d, held.ctx));
}
#endif

// Run is a template argument, so each instantiation is a benchmark of its own. The term count of
// the last iteration is shown beside the time.
template <int (*Run)()>
void Expand(benchmark::State& state) {
    int terms = 0;
    for (auto _ : state) {
        terms = Run();
        benchmark::DoNotOptimize(terms);
    }
    state.counters["terms"] = terms;
}

// Every library must agree on the size of each result.
void CheckTermCounts() {
    // The order matters: the arrays below are compared by index, GiNaC's over all seven entries
    // and FLINT's over the first four.
    int ours[] = {LumbraFirst(),    LumbraSecond(),     LumbraFive(),          LumbraDerivative(),
                  LumbraLarge<2>(), LumbraLarge<101>(), LumbraLarge<1000003>()};
    std::printf("terms: %d %d %d %d %d %d %d\n", ours[0], ours[1], ours[2], ours[3], ours[4], ours[5], ours[6]);
#ifdef LUMBRA_HAVE_GINAC
    int ginac[] = {GinacFirst(),    GinacSecond(),     GinacFive(),          GinacDerivative(),
                   GinacLarge<2>(), GinacLarge<101>(), GinacLarge<1000003>()};
    for (int i = 0; i < 7; ++i)
        if (ours[i] != ginac[i]) {
            std::fprintf(stderr, "term count %d differs from GiNaC: %d, %d\n", i, ours[i], ginac[i]);
            std::exit(1);
        }
    // The negated comparison also rejects a NaN mismatch, which a plain >= test would let pass.
    for (int k : {2, 101, 1000003})
        if (!(LargeValueMismatch(k) < 1e-12)) {
            std::fprintf(stderr, "(x+y+z+%d)^20 differs from GiNaC in value\n", k);
            std::exit(1);
        }
#endif
#ifdef LUMBRA_HAVE_FLINT
    int flint[] = {FlintFirst(), FlintSecond(), FlintFive(), FlintDerivative()};
    for (int i = 0; i < 4; ++i)
        if (ours[i] != flint[i]) {
            std::fprintf(stderr, "term count %d differs from FLINT: %d, %d\n", i, ours[i], flint[i]);
            std::exit(1);
        }
#endif
}

} // namespace

BENCHMARK(Expand<LumbraFirst>)->Name("Lumbra/FirstProduct")->Unit(benchmark::kMillisecond);
BENCHMARK(Expand<LumbraSecond>)->Name("Lumbra/PowerTwenty")->Unit(benchmark::kMillisecond);
BENCHMARK(Expand<LumbraFive>)->Name("Lumbra/FiveTen")->Unit(benchmark::kMillisecond);
BENCHMARK(Expand<LumbraDerivative>)->Name("Lumbra/Derivative")->Unit(benchmark::kMillisecond);
BENCHMARK(Expand<LumbraLarge<2>>)->Name("Lumbra/LargeK/2")->Unit(benchmark::kMillisecond);
BENCHMARK(Expand<LumbraLarge<101>>)->Name("Lumbra/LargeK/101")->Unit(benchmark::kMillisecond);
BENCHMARK(Expand<LumbraLarge<1000003>>)->Name("Lumbra/LargeK/1000003")->Unit(benchmark::kMillisecond);
#ifdef LUMBRA_HAVE_GINAC
BENCHMARK(Expand<GinacFirst>)->Name("GiNaC/FirstProduct")->Unit(benchmark::kMillisecond);
BENCHMARK(Expand<GinacSecond>)->Name("GiNaC/PowerTwenty")->Unit(benchmark::kMillisecond);
BENCHMARK(Expand<GinacFive>)->Name("GiNaC/FiveTen")->Unit(benchmark::kMillisecond);
BENCHMARK(Expand<GinacDerivative>)->Name("GiNaC/Derivative")->Unit(benchmark::kMillisecond);
BENCHMARK(Expand<GinacLarge<2>>)->Name("GiNaC/LargeK/2")->Unit(benchmark::kMillisecond);
BENCHMARK(Expand<GinacLarge<101>>)->Name("GiNaC/LargeK/101")->Unit(benchmark::kMillisecond);
BENCHMARK(Expand<GinacLarge<1000003>>)->Name("GiNaC/LargeK/1000003")->Unit(benchmark::kMillisecond);
#endif
#ifdef LUMBRA_HAVE_FLINT
BENCHMARK(Expand<FlintFirst>)->Name("FLINT/FirstProduct")->Unit(benchmark::kMillisecond);
BENCHMARK(Expand<FlintSecond>)->Name("FLINT/PowerTwenty")->Unit(benchmark::kMillisecond);
BENCHMARK(Expand<FlintFive>)->Name("FLINT/FiveTen")->Unit(benchmark::kMillisecond);
BENCHMARK(Expand<FlintDerivative>)->Name("FLINT/Derivative")->Unit(benchmark::kMillisecond);
#endif

int main(int argc, char** argv) {
    // Besides checking, this call fills the function-level statics, so the derivative benchmarks
    // later time the differentiation and not the expansion of the power.
    CheckTermCounts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
