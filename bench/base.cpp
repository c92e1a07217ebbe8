// Hot paths of the base types: decoding input text, encoding output, escaping, list sorting.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "base/CEString.h"
#include "base/SCList.h"
#include "base/Utility.h"

namespace {

// Mostly ASCII, with two quotation marks for the escaper and two characters of two UTF-8 bytes
// each, so decoding and encoding also meet multi-byte text.
const char* const kLine = "circumcircle c O A B C color=red name=\"circle \xCE\xB1\" # caf\xC3\xA9";

void BM_DecodeUtf8(benchmark::State& state) {
    for (auto _ : state) {
        CEString s(kLine);
        benchmark::DoNotOptimize(s.data());
    }
}
BENCHMARK(BM_DecodeUtf8);

void BM_EncodeUtf8(benchmark::State& state) {
    // Decoded once before the loop, so that only the encoding is timed.
    const CEString s(kLine);
    for (auto _ : state) {
        std::string out = toUTF8(s);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_EncodeUtf8);

void BM_JsonEscape(benchmark::State& state) {
    const CEString s(kLine);
    for (auto _ : state) {
        CEString out = jsonEscape(s);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_JsonEscape);

class IntComparison : public EntityComparison {
public:
    // The result is a code, not a sign: 7 against 3 gives 1, 3 against 7 gives 2, equal values
    // give 0.
    int Compare(void* a, void* b) override {
        const int x = *static_cast<int*>(a), y = *static_cast<int*>(b);
        return x > y ? 1 : (x < y ? 2 : 0);
    }
};

void BM_SCListSort(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // The fixed seed gives every run the same values.
    std::mt19937 gen(1);
    std::vector<int> values(static_cast<std::size_t>(n));
    for (int& v : values) v = static_cast<int>(gen() % 100000u);
    IntComparison cmp;
    for (auto _ : state) {
        // Sorting changes the list, so each iteration fills a new one with the clock stopped.
        state.PauseTiming();
        SCList list;
        // The list receives addresses into values, which Compare casts back to int*.
        for (int& v : values) list.Append(&v);
        state.ResumeTiming();
        list.Sort(&cmp);
        benchmark::DoNotOptimize(list.Head());
    }
}
BENCHMARK(BM_SCListSort)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
