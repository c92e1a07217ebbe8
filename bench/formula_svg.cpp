// Rendering formulas as SVG: 1000 drawing labels, each rendered and wrapped
// as a document, and one formula of 1000 glyph uses drawn from 1 to 151
// distinct glyphs. Each distinct glyph adds an outline definition; the time
// per use must stay flat as they grow, which it does only when finding a
// glyph's id is not a scan over the definitions so far. The "uses" rate
// gives the time per glyph use, the "labels" rate the time per label.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/CEString.h"
#include "codegen/MathSvgDisplaySystem.h"
#include "codegen/MathSvgRenderer.h"
#include "mathlayout/MathUIObject.h"

namespace {

// Code points whose one-character text draws a glyph of its own: lone
// letters are italic, the rest upright.
std::vector<wchar_t> DistinctGlyphTexts() {
    std::vector<wchar_t> texts;
    // Hyphen-minus is drawn as the minus sign, which comes later.
    for (wchar_t c = 0x21; c <= 0x7E; ++c) {
        if (c != L'-') texts.push_back(c);
    }
    for (wchar_t c = 0x391; c <= 0x3A9; ++c) {
        if (c != 0x3A2) texts.push_back(c);
    }
    for (wchar_t c = 0x3B1; c <= 0x3C9; ++c) texts.push_back(c);
    for (wchar_t c : {0x2202, 0x2207, 0x2212, 0x221E, 0x2248, 0x2260, 0x2264, 0x2265, 0x22C5}) texts.push_back(c);
    return texts;
}

// A row of `uses` one-character texts cycling through `distinct` glyphs.
SCMUIObject GlyphRow(int uses, int distinct) {
    static const std::vector<wchar_t> pool = DistinctGlyphTexts();
    SCMUIObject row;
    for (int i = 0; i < uses; ++i) {
        wchar_t text[2] = {pool[static_cast<size_t>(i % distinct)], 0};
        SCMUIObject cell{CEString(text)};
        row = row.IsNull() ? cell : row + cell;
    }
    return row;
}

void BM_FormulaGlyphUses(benchmark::State& state) {
    const int distinct = static_cast<int>(state.range(0));
    constexpr int kUses = 1000;
    SCMUIObject formula = GlyphRow(kUses, distinct);
    size_t bytes = 0;
    for (auto _ : state) {
        MathSvgRendering r = MathSvgRenderer::RenderTree(formula, "f_");
        bytes = r.body.size() + r.defs.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["uses"] = benchmark::Counter(kUses, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FormulaGlyphUses)->Arg(1)->Arg(10)->Arg(40)->Arg(151)->Unit(benchmark::kMicrosecond);

// The display system alone: the glyph emission and id lookup, without the
// layout tree around it.
void BM_DisplaySystemGlyphUses(benchmark::State& state) {
    static const std::vector<wchar_t> pool = DistinctGlyphTexts();
    const int distinct = static_cast<int>(state.range(0));
    constexpr int kUses = 1000;
    for (auto _ : state) {
        MathSvgDisplaySystem system("d_");
        for (int i = 0; i < kUses; ++i) {
            wchar_t text[2] = {pool[static_cast<size_t>(i % distinct)], 0};
            system.DisplayText(text, 0, i * 500, 0);
        }
        benchmark::DoNotOptimize(system.body.data());
    }
    state.counters["uses"] = benchmark::Counter(kUses, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DisplaySystemGlyphUses)->Arg(1)->Arg(10)->Arg(40)->Arg(151)->Unit(benchmark::kMicrosecond);

// 1000 labels of a drawing, each with its own id prefix, wrapped as documents.
void BM_Labels(benchmark::State& state) {
    constexpr int kLabels = 1000;
    static char const* const kTexts[] = {"A", "B", "P1", "x", "\xCE\xB1", "d=2.5", "r_1", "AB", "\xCF\x86=45\xC2\xB0"};
    std::vector<CEString> labels;
    for (int i = 0; i < kLabels; ++i) labels.emplace_back(kTexts[i % std::size(kTexts)]);
    const CEString colour("black");
    for (auto _ : state) {
        size_t total = 0;
        for (int i = 0; i < kLabels; ++i) {
            std::string prefix("m");
            prefix += std::to_string(i);
            prefix += '_';
            MathSvgRendering r = MathSvgRenderer::RenderLiteral(labels[static_cast<size_t>(i)], prefix);
            total += MathSvgRenderer::Document(r, colour).size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["labels"] = benchmark::Counter(kLabels, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Labels)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
