// C generated for chains of 10 to 5000 intermediate variables, t0 = x*y + 1
// and ti = t(i-1)*x + y, returning the last: one local declaration and one
// code line per link. The chain is built once; only the generation is timed.
// The "chars" counter is the length of the generated text, so time per
// character shows whether generation stays linear. The peer, sympy's cse
// and ccode, is a Python library: it is timed outside this binary.

#include <benchmark/benchmark.h>

#include <string>

#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"

namespace {

SymScalar Variable(char const* name) { return SymScalar(CEString(name), SCReal(0.5), false); }

SymScalar Chain(int links) {
    SymScalar x = Variable("x");
    SymScalar y = Variable("y");
    SymScalar link(new RVIntermediateVariable(CEString("t0"), MakeSum(MakeProduct(x, y), SymScalar(1))));
    for (int i = 1; i < links; ++i) {
        std::string name = std::string("t").append(std::to_string(i));
        link = SymScalar(new RVIntermediateVariable(CEString(name.c_str()), MakeSum(MakeProduct(link, x), y)));
    }
    return link;
}

void BM_CChain(benchmark::State& state) {
    SymScalar chain = Chain(static_cast<int>(state.range(0)));
    size_t chars = 0;
    for (auto _ : state) {
        CCodeGenerator generator;
        CEString text = generator.GenerateFunctionOrInline(CEString("f"), chain);
        chars = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["chars"] = static_cast<double>(chars);
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_CChain)->Arg(10)->Arg(100)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Complexity();

} // namespace

BENCHMARK_MAIN();
