// Parsing long generated expressions with the expression parser and with
// GiNaC's parser side by side, on the same text: a sum of products, powers,
// quotients and function calls in a few variables.

#include <benchmark/benchmark.h>

#include <string>

#include "algebra/SymExpression.h"
#include "base/CEString.h"
#include "base/Utility.h"
#include "parser/MathParser.h"

#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif

namespace {

// Terms cycle through the variables and shapes; both parsers read all of them.
std::string Generated(int terms) {
    static char const* const shapes[] = {"3*x^2*y", "sin(y+1)", "x*y/(z+2)", "exp(z)*w", "(x-y)^3", "sqrt(w+4)"};
    std::string text = "1";
    for (int i = 0; i < terms; ++i) {
        text += i % 3 == 0 ? "-" : "+";
        text += shapes[i % 6];
    }
    return text;
}

void Lumbra(benchmark::State& state, bool evaluate) {
    CEString const text(Generated(int(state.range(0))).c_str());
    for (auto _ : state) {
        MathParser parser(false, false, false);
        SymExpression e = parser.Parse(text, evaluate);
        benchmark::DoNotOptimize(e.GetObject());
        if (parser.ErrorCode() != 0) state.SkipWithError("parse failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void LumbraTree(benchmark::State& state) { Lumbra(state, false); }
void LumbraEvaluated(benchmark::State& state) { Lumbra(state, true); }

#ifdef LUMBRA_HAVE_GINAC
void Ginac(benchmark::State& state) {
    std::string const text = Generated(int(state.range(0)));
    for (auto _ : state) {
        GiNaC::parser reader;
        GiNaC::ex e = reader(text);
        benchmark::DoNotOptimize(e);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
#endif

} // namespace

BENCHMARK(LumbraTree)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(LumbraEvaluated)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
#ifdef LUMBRA_HAVE_GINAC
BENCHMARK(Ginac)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
#endif

// As the program does: the allocator keeps large blocks.
int main(int argc, char** argv) {
    KeepLargeAllocations();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
