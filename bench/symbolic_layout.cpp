// Mirroring a formula of n layout nodes into the symbolic layout and running
// its three passes (layout, placement, drawing) on a JavaScript canvas whose
// text widths are measured by the page. Two shapes: a wide row of fractions
// with powers, and a deep chain of nested fractions. The time per node must
// stay about flat from 10 to 10000 nodes (BigO fits about n).

#include <benchmark/benchmark.h>

#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"
#include "codegen/MathCanvas.h"
#include "mathlayout/MathUIObject.h"
#include "mathlayout/SymMathDisplaySystem.h"
#include "mathlayout/SymMathUIObject.h"

namespace {

SCMUIObject Text(int i) { return SCMUIObject(CEString(i % 2 == 0 ? "x" : "12")); }

// About n nodes: a row of fractions, each over a power.
SCMUIObject WideFormula(int n) {
    auto* row = new MUILinearObject();
    SCMUIObject handle(row);
    for (int made = 0; made < n; made += 5) {
        row->Append(
            SCMUIObject(new MUIDivide(Text(made), SCMUIObject(new MUISuperscript(Text(made + 1), Text(made))))));
    }
    return handle;
}

// About n nodes: fractions nested in their numerators, in rows.
SCMUIObject DeepFormula(int n) {
    SCMUIObject formula = Text(0);
    for (int made = 1; made < n; made += 3) {
        formula = Text(made) + SCMUIObject(new MUIDivide(formula, Text(made + 1)));
    }
    return formula;
}

void Typeset(benchmark::State& state, SCMUIObject (*make)(int)) {
    const int n = static_cast<int>(state.range(0));
    SCMUIObject formula = make(n);
    for (auto _ : state) {
        codefragment drawing;
        JavaScriptMathCanvas canvas(CEString("ctx"), &drawing, CEString("'black'"), CEString("0"), CEString("0"));
        SymMathDisplaySystem system(CEString("L"), &canvas);
        SymMUIObject::m_display_system = &system;
        SymSCMUIObject mirror = formula->CreateSymSCMUIObject();
        SymScalarList quantities;
        mirror->ComputeLocation(0);
        mirror->ComputeDisplayedLocation(0, SymScalar(0), SymScalar(0));
        mirror->Display(0, SymScalar(0), SymScalar(0), quantities);
        benchmark::DoNotOptimize(quantities.Count());
        SymMUIObject::m_display_system = nullptr;
    }
    state.SetComplexityN(n);
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}

void BM_SymbolicLayoutWide(benchmark::State& state) { Typeset(state, WideFormula); }
void BM_SymbolicLayoutDeep(benchmark::State& state) { Typeset(state, DeepFormula); }

BENCHMARK(BM_SymbolicLayoutWide)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Complexity(benchmark::oN);
BENCHMARK(BM_SymbolicLayoutDeep)->Arg(10)->Arg(100)->Arg(1000)->Arg(3000)->Arg(10000)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
