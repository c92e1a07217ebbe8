// Symbolic objects of a figure: N points, lines, segments and circles are
// created, each copied once (copy_data of a twin) and visited once; a plain
// numeric gpoint pass beside it gives the cost of the numeric half alone.
// Every object is independent, so both passes should grow linearly in N.

#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/vertex.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"

namespace {

SCReal R(double x) { return SCReal(x); }

struct Counter : gobjectVisitor {
    long count = 0;
    void VisitOtherObject(gobject*) override { ++count; }
    void VisitSymGPoint(gobject&) override { ++count; }
    void VisitSymGLine(gobject&) override { ++count; }
    void VisitSymGCircle(gobject&) override { ++count; }
    void VisitSymGSegment(gobject&) override { ++count; }
};

// Four objects per step: a point, a line, a segment and a circle on two new points.
void BM_SymbolicObjects(benchmark::State& state) {
    int n = int(state.range(0));
    for (auto _ : state) {
        std::vector<SCGObject> objects;
        objects.reserve(size_t(n) * 2);
        Counter visitor;
        for (int k = 0; k < n / 4; ++k) {
            double x = k % 97, y = k % 89;
            auto* p = new SymGPoint(nullptr, s_point(R(x), R(y)));
            auto* q = new SymGPoint(nullptr, s_point(R(x + 1), R(y)));
            p->SetPoint(SymPoint(SymScalar(R(x)), SymScalar(R(y))));
            objects.emplace_back(p);
            objects.emplace_back(q);
            objects.emplace_back(new SymGLine(nullptr, s_line(R(0), R(1), R(-y))));
            objects.emplace_back(new SymGSegment(nullptr, p, q));
            objects.emplace_back(new SymGCircle(nullptr, p, q));
            q->copy_data(p);
        }
        for (SCGObject const& g : objects) g->Accept(visitor);
        benchmark::DoNotOptimize(visitor.count);
    }
    state.SetComplexityN(n);
    state.counters["per_object"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The numeric half alone: N plain points created, copied and visited.
void BM_PlainPoints(benchmark::State& state) {
    int n = int(state.range(0));
    for (auto _ : state) {
        std::vector<SCGObject> objects;
        objects.reserve(size_t(n));
        Counter visitor;
        for (int k = 0; k < n; ++k) {
            auto* p = new gpoint(s_point(R(k % 97), R(k % 89)));
            objects.emplace_back(p);
            if (k > 0) p->copy_data(objects[size_t(k) - 1].get());
        }
        for (SCGObject const& g : objects) g->Accept(visitor);
        benchmark::DoNotOptimize(visitor.count);
    }
    state.SetComplexityN(n);
    state.counters["per_object"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_SymbolicObjects)->RangeMultiplier(10)->Range(100, 100000)->Complexity();
BENCHMARK(BM_PlainPoints)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

BENCHMARK_MAIN();
