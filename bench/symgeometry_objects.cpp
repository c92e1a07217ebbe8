// Symbolic objects of a figure: N/4 steps each create two points, a line, a
// segment and a circle (5N/4 objects), copy one point onto the other and
// visit every object; a plain numeric gpoint pass (N points) beside it gives
// the cost of the numeric half alone. Every object is independent, so both
// passes grow linearly in N; the fitted exponents are printed at the end.
//
// The first pass of a size takes its memory from the system, a page fault per
// new 4 KB page: about 2 KB per symbolic object (60 allocations per step),
// and on a virtual machine a fault can cost more than making the object. When
// every size was timed from its first pass, the larger sizes ran fewer
// iterations and so paid more of those faults per object (1.3, 2.3, 3.2 and
// 20 us per object at 10^2 ... 10^5: exponent 1.5); without the program's
// allocator setting, freed memory also went back to the system between
// passes. Here the first pass is untimed and reported as first_pass (CPU time
// per object), and the allocator keeps freed memory as the program sets it
// up, so the timed passes measure making the objects.
//
// Measured (Release, one pinned core, load 8-9, least of three): 0.48, 0.74,
// 1.46 and 1.52 us per symbolic object at 10^2 ... 10^5, exponent 1.18; plain
// gpoint 0.11-0.16 us, exponent 1.05. Before a fresh object shared one zero
// leaf among its values and visibility, and before the circle through a point
// stopped building the coefficients it dropped, the same run gave 0.83, 1.35,
// 2.44 and 2.11 us (exponent 1.15): 9300 instructions per object then, 6900
// now, the same at every size. A step of five objects still leaves 8.8 KB
// behind (4.4 KB of objects, 28 blocks of 112-128 bytes holding expression
// nodes and operand rows, two larger blocks and five names), laid out one
// step after the other; what grows is destroying them once they no longer
// fit in the cache (0.28 us per object at 10^3, 0.83 at 10^5) and glibc
// merging the freed small blocks when the list of handles is freed (0 at
// 10^3, 0.4-0.6 us at 10^5). Without that deferred merging
// (GLIBC_TUNABLES=glibc.malloc.mxfast=0) the run gives 0.55, 0.66, 1.14 and
// 1.12 us, exponent 1.12.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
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

// Five objects per step: two points, a line, a segment and a circle on the points; the number visited.
long SymbolicPass(int n) {
    std::vector<SCGObject> objects;
    objects.reserve(size_t(n / 4) * 5);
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
    return visitor.count;
}
long SymbolicObjects(int n) { return long(n / 4) * 5; }

// The numeric half alone: n plain points created, copied and visited.
long PlainPass(int n) {
    std::vector<SCGObject> objects;
    objects.reserve(size_t(n));
    Counter visitor;
    for (int k = 0; k < n; ++k) {
        auto* p = new gpoint(s_point(R(k % 97), R(k % 89)));
        objects.emplace_back(p);
        if (k > 0) p->copy_data(objects[size_t(k) - 1].get());
    }
    for (SCGObject const& g : objects) g->Accept(visitor);
    return visitor.count;
}
long PlainObjects(int n) { return n; }

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

template <long (*Pass)(int), long (*Objects)(int)>
void BM_Objects(benchmark::State& state) {
    int n = int(state.range(0));
    long objects = Objects(n);
    double start = CpuSeconds();
    long visited = Pass(n);
    double first = CpuSeconds() - start;
    if (visited != objects) return state.SkipWithError("an object was not visited");
    for (auto _ : state) {
        visited = Pass(n);
        benchmark::DoNotOptimize(visited);
    }
    state.SetComplexityN(n);
    state.counters["objects"] = double(objects);
    state.counters["per_object"] = benchmark::Counter(
        double(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["first_pass"] = first / double(objects);
}

} // namespace

BENCHMARK(BM_Objects<SymbolicPass, SymbolicObjects>)->Name("SymbolicObjects")->RangeMultiplier(10)->Range(100, 100000);
BENCHMARK(BM_Objects<PlainPass, PlainObjects>)->Name("PlainPoints")->RangeMultiplier(10)->Range(100, 100000);

// From base/Utility.h, whose geometry_type clashes with the geometry headers'.
void KeepLargeAllocations();

// The allocator set up as the program sets it up.
int main(int argc, char** argv) {
    KeepLargeAllocations();
    benchsupport::FittingReporter reporter;
    return benchsupport::RunChecked(true, argc, argv, &reporter);
}
