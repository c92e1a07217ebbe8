// Growing fractions and growing sums, side by side with GMP's mpq and GiNaC:
// the harmonic number H(2000) summed with Rational and through expressions,
// a sum of 2000 symbols built one term at a time and normalised at each step,
// and a sum of 10^5 symbols built and normalised in one step. Each run first
// checks that both sides agree.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "algebra/LongInteger.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/Rational.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "base/Utility.h"

#ifdef LUMBRA_HAVE_GMP
#include <gmp.h>
#endif
#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif

namespace {

constexpr int kHarmonicTerms = 2000;
constexpr int kStepTerms = 2000;
constexpr int kOneStepTerms = 100000;

// Adds 1/k from k = 1 upwards, so the running value goes 1, 3/2, 11/6 and so on. The loop relies
// on a default-constructed Rational being zero.
Rational HarmonicRational() {
    Rational sum;
    for (int k = 1; k <= kHarmonicTerms; ++k) sum = sum + Rational(LongInteger(short(1)), LongInteger(k));
    return sum;
}

SymScalar HarmonicExpression() {
    SymScalar sum(0);
    // Both operands of the division are SymScalar, since 1 / k on plain ints would truncate to 0
    // for k > 1. Evaluating at each step folds the new fraction into the sum, so the next addition
    // does not start from an ever deeper expression.
    for (int k = 1; k <= kHarmonicTerms; ++k) sum = (sum + SymScalar(1) / SymScalar(k))->Evaluate();
    return sum;
}

std::string SymbolName(int i) {
    std::string name = "x";
    name += std::to_string(i);
    return name;
}

std::vector<SymScalar> Symbols(int count) {
    std::vector<SymScalar> symbols;
    symbols.reserve(count);
    // The index makes each name different, so a sum over all the symbols should keep one term per
    // symbol, the count CheckAgreement expects.
    for (int i = 0; i < count; ++i) symbols.emplace_back(CEString(SymbolName(i)), SCReal(0.5), false);
    return symbols;
}

// Symbols are added in an order that is not canonical, so each new term lands
// inside the sum rather than at its end.
int Scrambled(int i, int count) { return int((long(i) * 7919) % count); }

int SumByStepsLumbra(std::vector<SymScalar> const& symbols) {
    SymScalar sum(0);
    const int n = int(symbols.size());
    // Scrambled visits each index exactly once because 7919 shares no factor with n = 2000 or n =
    // 100000: for 2000 the order starts 0, 1919, 1838. A count divisible by 7919 would repeat
    // indices, and repeated symbols would merge into fewer terms.
    for (int i = 0; i < n; ++i) sum = (sum + symbols[Scrambled(i, n)])->Evaluate();
    return sum->Length();
}

// Collects the terms in a list first and wraps them in a single SumRValue, so Evaluate sees the
// whole unordered sum at once instead of n partial sums as in SumByStepsLumbra.
int SumInOneStepLumbra(std::vector<SymScalar> const& symbols) {
    SymScalarList terms;
    const int n = int(symbols.size());
    terms.Reserve(n);
    for (int i = 0; i < n; ++i) terms.add(symbols[Scrambled(i, n)]);
    SymScalar sum(std::make_unique<SumRValue>(terms));
    return sum->Evaluate()->Length();
}

void BM_Harmonic_Rational(benchmark::State& state) {
    for (auto _ : state) {
        Rational h = HarmonicRational();
        benchmark::DoNotOptimize(h);
    }
}

void BM_Harmonic_Expression(benchmark::State& state) {
    for (auto _ : state) {
        SymScalar h = HarmonicExpression();
        benchmark::DoNotOptimize(h.GetRValue());
    }
}

void BM_SumBySteps_Lumbra(benchmark::State& state) {
    // The symbols are made before the loop, so their construction is not timed; the sum is rebuilt
    // from them in each iteration.
    std::vector<SymScalar> symbols = Symbols(kStepTerms);
    for (auto _ : state) benchmark::DoNotOptimize(SumByStepsLumbra(symbols));
}

void BM_SumInOneStep_Lumbra(benchmark::State& state) {
    std::vector<SymScalar> symbols = Symbols(kOneStepTerms);
    for (auto _ : state) benchmark::DoNotOptimize(SumInOneStepLumbra(symbols));
}

BENCHMARK(BM_Harmonic_Rational)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Harmonic_Expression)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumBySteps_Lumbra)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumInOneStep_Lumbra)->Unit(benchmark::kMillisecond);

#ifdef LUMBRA_HAVE_GMP
// H(n) in sum, which the caller has initialised; only the sum is timed, as on our side.
void HarmonicMpq(mpq_t sum) {
    // One term variable serves the whole loop, so it is initialised and cleared once rather than
    // for each k.
    mpq_t term;
    mpq_init(term);
    mpq_set_ui(sum, 0, 1);
    for (int k = 1; k <= kHarmonicTerms; ++k) {
        // 1/k is already in lowest terms with a positive denominator, the form mpq_add requires,
        // so no mpq_canonicalize is needed.
        mpq_set_ui(term, 1, static_cast<unsigned long>(k));
        mpq_add(sum, sum, term);
    }
    mpq_clear(term);
}

std::string HarmonicMpqText() {
    mpq_t sum;
    mpq_init(sum);
    HarmonicMpq(sum);
    // Given a null buffer, mpq_get_str allocates the text with GMP's current allocator. It must go
    // back through the matching free function, fetched below, and not through a plain free or
    // delete.
    char* text = mpq_get_str(nullptr, 10, sum);
    std::string result(text);
    void (*release)(void*, size_t);
    mp_get_memory_functions(nullptr, nullptr, &release);
    // GMP's free function also takes the block size, which is the text length plus one for the
    // terminating zero. The text has already been copied into result.
    release(text, result.size() + 1);
    mpq_clear(sum);
    return result;
}

void BM_Harmonic_Mpq(benchmark::State& state) {
    for (auto _ : state) {
        mpq_t sum;
        mpq_init(sum);
        HarmonicMpq(sum);
        // The value has to be used before mpq_clear releases its storage.
        benchmark::DoNotOptimize(sum);
        mpq_clear(sum);
    }
}
BENCHMARK(BM_Harmonic_Mpq)->Unit(benchmark::kMillisecond);
#endif

#ifdef LUMBRA_HAVE_GINAC
GiNaC::ex HarmonicGinac() {
    GiNaC::ex sum = 0;
    // numeric(1, k) is an exact fraction, and GiNaC combines numbers as it adds them, so no
    // separate evaluation call is needed here.
    for (int k = 1; k <= kHarmonicTerms; ++k) sum += GiNaC::numeric(1, k);
    return sum;
}

// GiNaC tells symbols apart by object identity, not by name, so one vector is built and shared by
// all iterations.
std::vector<GiNaC::symbol> GinacSymbols(int count) {
    std::vector<GiNaC::symbol> symbols;
    symbols.reserve(count);
    for (int i = 0; i < count; ++i) symbols.emplace_back(SymbolName(i));
    return symbols;
}

int SumByStepsGinac(std::vector<GiNaC::symbol> const& symbols) {
    GiNaC::ex sum = 0;
    const int n = int(symbols.size());
    for (int i = 0; i < n; ++i) sum += symbols[Scrambled(i, n)];
    return int(sum.nops());
}

int SumInOneStepGinac(std::vector<GiNaC::symbol> const& symbols) {
    GiNaC::exvector terms;
    const int n = int(symbols.size());
    terms.reserve(n);
    for (int i = 0; i < n; ++i) terms.push_back(symbols[Scrambled(i, n)]);
    // Wrapping the add in an ex triggers GiNaC's evaluation. The operand count equals the number
    // of symbols, as there is no numeric term to add one more.
    return int(GiNaC::ex(GiNaC::add(terms)).nops());
}

void BM_Harmonic_Ginac(benchmark::State& state) {
    for (auto _ : state) {
        GiNaC::ex h = HarmonicGinac();
        benchmark::DoNotOptimize(h);
    }
}

void BM_SumBySteps_Ginac(benchmark::State& state) {
    std::vector<GiNaC::symbol> symbols = GinacSymbols(kStepTerms);
    for (auto _ : state) benchmark::DoNotOptimize(SumByStepsGinac(symbols));
}

void BM_SumInOneStep_Ginac(benchmark::State& state) {
    std::vector<GiNaC::symbol> symbols = GinacSymbols(kOneStepTerms);
    for (auto _ : state) benchmark::DoNotOptimize(SumInOneStepGinac(symbols));
}

BENCHMARK(BM_Harmonic_Ginac)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumBySteps_Ginac)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SumInOneStep_Ginac)->Unit(benchmark::kMillisecond);
#endif

// The two sides must compute the same thing.
void CheckAgreement() {
    const Rational ours = HarmonicRational();
    // The comparison is by text, so both sides must print the same fully reduced
    // numerator/denominator form; 22/12 would not match 11/6.
    const std::string text = ours.Numerator().AsStdString() + "/" + ours.Denominator().AsStdString();
    const SymScalar expression = HarmonicExpression();
    if (toUTF8(expression->AsString(15)) != text) {
        std::fprintf(stderr, "the expression sum differs from the Rational sum\n");
        std::exit(1);
    }
#ifdef LUMBRA_HAVE_GMP
    if (text != HarmonicMpqText()) {
        std::fprintf(stderr, "H(%d) differs from GMP\n", kHarmonicTerms);
        std::exit(1);
    }
#endif
    const int steps = SumByStepsLumbra(Symbols(kStepTerms));
    const int one_step = SumInOneStepLumbra(Symbols(kOneStepTerms));
    if (steps != kStepTerms || one_step != kOneStepTerms) {
        std::fprintf(stderr, "symbol sums have %d and %d terms\n", steps, one_step);
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv) {
    // The check runs ahead of any flag handling, so a disagreement ends the program with status 1
    // before anything is timed.
    CheckAgreement();
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv; whatever remains is reported and stops the
    // run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
