// Printing deep and wide expressions with the symbolic scalar and with GiNaC
// side by side: sin nested 1000 to 8000 deep, and sums of 10^3 to 10^5
// symbols, as plain text, C, Mathematica and content MathML (GiNaC: its
// plain output and its C source output). The trees are built once; only the
// printing is timed. The "chars" counter is the length of one printed text,
// so time per character shows whether printing stays linear. The sums are also
// laid out as a formula (the tree the drawing's labels and the formula picture
// are typeset from; the layout once joined each term to a copy of the row so far,
// quadratic in the terms), and written as TeX from that layout, beside GiNaC's
// LaTeX text of the same sum: the TeX row and GiNaC's are the same work. A tree past the
// printer's bounds (RValuePrint.h) is refused: its row is reported as skipped.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "algebra/MathMLWriter.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctions.h"
#include "algebra/RValuePrint.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "base/Utility.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif

namespace {

SymScalar Variable(std::string const& name) { return SymScalar(CEString(name.c_str()), SCReal(0.5), false); }

// "x" followed by the index.
std::string IndexedName(int i) {
    std::string name("x");
    name += std::to_string(i);
    return name;
}

// sin(sin(...sin(x)...)), built node by node without evaluation.
SymScalar NestedSin(int depth) {
    SymScalar e = Variable("x");
    for (int i = 0; i < depth; ++i) e = SymScalar(new SinRValue(e));
    return e;
}

// x0 + x1 + ... as one sum node.
SymScalar WideSum(int terms) {
    SymScalarList operands;
    for (int i = 0; i < terms; ++i) operands.add(Variable(IndexedName(i)));
    return SymScalar(new SumRValue(operands));
}

enum class Form { Text, C, Mathematica, MathML };

CEString Print(SymScalar const& e, Form form) {
    switch (form) {
    case Form::Text: return e->AsString(15);
    case Form::C: return e->AsCString();
    case Form::Mathematica: return e->AsMathematicaString(false);
    case Form::MathML: {
        MathMLWriter writer(15, false);
        return e->AsMathML(&writer);
    }
    }
    return CEString();
}

// False when the printer refuses the tree (AlgebraException past its bounds).
bool Printable(SymScalar const& e, Form form) {
    try {
        Print(e, form);
        return true;
    } catch (AlgebraException const&) {
        return false;
    }
}

template <Form form>
void LumbraDeep(benchmark::State& state) {
    SymScalar e = NestedSin(static_cast<int>(state.range(0)));
    if (!Printable(e, form)) return state.SkipWithError("refused: past the printer's bounds");
    size_t chars = 0;
    for (auto _ : state) {
        CEString text = Print(e, form);
        chars = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["chars"] = static_cast<double>(chars);
}

template <Form form>
void LumbraWide(benchmark::State& state) {
    SymScalar e = WideSum(static_cast<int>(state.range(0)));
    if (!Printable(e, form)) return state.SkipWithError("refused: past the printer's bounds");
    size_t chars = 0;
    for (auto _ : state) {
        CEString text = Print(e, form);
        chars = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["chars"] = static_cast<double>(chars);
}

void LumbraWideLayout(benchmark::State& state) {
    SymScalar e = WideSum(static_cast<int>(state.range(0)));
    MathDisplayStyle const style;
    int length = 0;
    for (auto _ : state) {
        SCMUIObject layout = e->AsMUIObject(style);
        length = layout.Length();
        benchmark::DoNotOptimize(layout.get());
    }
    state.counters["chars"] = static_cast<double>(length);
}

// The TeX text of the sum, laid out first as every TeX text is: the same work as GiNaC's LaTeX.
void LumbraWideTex(benchmark::State& state) {
    SymScalar e = WideSum(static_cast<int>(state.range(0)));
    MathDisplayStyle const style;
    size_t chars = 0;
    for (auto _ : state) {
        CEString text = e->AsMUIObject(style)->AsTex();
        chars = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["chars"] = static_cast<double>(chars);
}

#ifdef LUMBRA_HAVE_GINAC
GiNaC::ex GinacNestedSin(int depth) {
    GiNaC::symbol x("x");
    GiNaC::ex e = x;
    for (int i = 0; i < depth; ++i) e = GiNaC::sin(e);
    return e;
}

GiNaC::ex GinacWideSum(int terms) {
    GiNaC::exvector operands;
    operands.reserve(static_cast<size_t>(terms));
    for (int i = 0; i < terms; ++i) operands.push_back(GiNaC::symbol(IndexedName(i)));
    return GiNaC::add(operands);
}

std::string GinacPrint(GiNaC::ex const& e, bool c_source) {
    std::ostringstream out;
    if (c_source) e.print(GiNaC::print_csrc_double(out));
    else out << e;
    return out.str();
}

template <bool c_source>
void GinacDeep(benchmark::State& state) {
    GiNaC::ex e = GinacNestedSin(static_cast<int>(state.range(0)));
    size_t chars = 0;
    for (auto _ : state) {
        std::string text = GinacPrint(e, c_source);
        chars = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["chars"] = static_cast<double>(chars);
}

template <bool c_source>
void GinacWide(benchmark::State& state) {
    GiNaC::ex e = GinacWideSum(static_cast<int>(state.range(0)));
    size_t chars = 0;
    for (auto _ : state) {
        std::string text = GinacPrint(e, c_source);
        chars = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["chars"] = static_cast<double>(chars);
}
void GinacWideLatex(benchmark::State& state) {
    GiNaC::ex e = GinacWideSum(static_cast<int>(state.range(0)));
    size_t chars = 0;
    for (auto _ : state) {
        std::ostringstream out;
        e.print(GiNaC::print_latex(out));
        chars = out.str().size();
        benchmark::DoNotOptimize(chars);
    }
    state.counters["chars"] = static_cast<double>(chars);
}
#endif

void DeepSizes(benchmark::internal::Benchmark* b) {
    // The deepest tree the printer takes (a sin per level above the variable), and twice the bound.
    for (int depth : {1000, 2000, kMaxPrintDepth - 1, 2 * kMaxPrintDepth}) b->Arg(depth);
    b->Unit(benchmark::kMicrosecond);
}

void WideSizes(benchmark::internal::Benchmark* b) {
    for (int terms : {1000, 10000, 100000}) b->Arg(terms);
    b->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(LumbraDeep<Form::Text>)->Name("Lumbra/DeepSin/Text")->Apply(DeepSizes);
BENCHMARK(LumbraDeep<Form::C>)->Name("Lumbra/DeepSin/C")->Apply(DeepSizes);
BENCHMARK(LumbraDeep<Form::Mathematica>)->Name("Lumbra/DeepSin/Mathematica")->Apply(DeepSizes);
BENCHMARK(LumbraDeep<Form::MathML>)->Name("Lumbra/DeepSin/MathML")->Apply(DeepSizes);
BENCHMARK(LumbraWide<Form::Text>)->Name("Lumbra/WideSum/Text")->Apply(WideSizes);
BENCHMARK(LumbraWide<Form::C>)->Name("Lumbra/WideSum/C")->Apply(WideSizes);
BENCHMARK(LumbraWide<Form::Mathematica>)->Name("Lumbra/WideSum/Mathematica")->Apply(WideSizes);
BENCHMARK(LumbraWide<Form::MathML>)->Name("Lumbra/WideSum/MathML")->Apply(WideSizes);
BENCHMARK(LumbraWideLayout)->Name("Lumbra/WideSum/Layout")->Apply(WideSizes);
BENCHMARK(LumbraWideTex)->Name("Lumbra/WideSum/Tex")->Apply(WideSizes);
#ifdef LUMBRA_HAVE_GINAC
BENCHMARK(GinacWideLatex)->Name("GiNaC/WideSum/Latex")->Apply(WideSizes);
BENCHMARK(GinacDeep<false>)->Name("GiNaC/DeepSin/Text")->Apply(DeepSizes);
BENCHMARK(GinacDeep<true>)->Name("GiNaC/DeepSin/C")->Apply(DeepSizes);
BENCHMARK(GinacWide<false>)->Name("GiNaC/WideSum/Text")->Apply(WideSizes);
BENCHMARK(GinacWide<true>)->Name("GiNaC/WideSum/C")->Apply(WideSizes);
#endif

// The allocator set up as the program sets it up, for both libraries.
int main(int argc, char** argv) {
    KeepLargeAllocations();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
