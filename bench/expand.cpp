// Expansion of large polynomials with the symbolic scalar and with GiNaC side
// by side: ((x+y+z+w)^15 + w) * (x+y+z+w)^15 and (x+y+z+1)^20. Each run
// checks that both give the same number of terms.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "algebra/RValueArithmetic.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"

#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif

namespace {

SymScalar Variable(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

// p^n multiplied out and in normal form.
SymScalar ExpandedPower(SymScalar const& p, int n) { return pow(p, SymScalar(n))->Expand()->Evaluate(); }

int LumbraFirst() {
    SymScalar x = Variable("x", 0.1), y = Variable("y", 0.2), z = Variable("z", 0.3), w = Variable("w", 0.4);
    SymScalar p = (x + y + z + w)->Evaluate();
    SymScalar p15 = ExpandedPower(p, 15);
    SymScalar left = (p15 + w)->Evaluate();
    SymScalar product = left->Distribute(p15);
    return product->Length();
}

int LumbraSecond() {
    SymScalar x = Variable("x", 0.1), y = Variable("y", 0.2), z = Variable("z", 0.3);
    SymScalar q = (x + y + z + SymScalar(1))->Evaluate();
    return ExpandedPower(q, 20)->Length();
}

#ifdef LUMBRA_HAVE_GINAC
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
#endif

template <int (*Run)()>
void Expand(benchmark::State& state) {
    int terms = 0;
    for (auto _ : state) {
        terms = Run();
        benchmark::DoNotOptimize(terms);
    }
    state.counters["terms"] = terms;
}

// Both libraries must agree on the size of each expansion.
void CheckTermCounts() {
#ifdef LUMBRA_HAVE_GINAC
    int ours_first = LumbraFirst(), theirs_first = GinacFirst();
    int ours_second = LumbraSecond(), theirs_second = GinacSecond();
    std::printf("terms: first %d (GiNaC %d), second %d (GiNaC %d)\n", ours_first, theirs_first, ours_second,
                theirs_second);
    if (ours_first != theirs_first || ours_second != theirs_second) {
        std::fprintf(stderr, "term counts differ from GiNaC\n");
        std::exit(1);
    }
#endif
}

} // namespace

BENCHMARK(Expand<LumbraFirst>)->Name("Lumbra/FirstProduct")->Unit(benchmark::kMillisecond);
BENCHMARK(Expand<LumbraSecond>)->Name("Lumbra/PowerTwenty")->Unit(benchmark::kMillisecond);
#ifdef LUMBRA_HAVE_GINAC
BENCHMARK(Expand<GinacFirst>)->Name("GiNaC/FirstProduct")->Unit(benchmark::kMillisecond);
BENCHMARK(Expand<GinacSecond>)->Name("GiNaC/PowerTwenty")->Unit(benchmark::kMillisecond);
#endif

int main(int argc, char** argv) {
    CheckTermCounts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
