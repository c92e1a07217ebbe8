// Symbolic objects of a figure: N/4 steps each create two points, a line, a
// segment and a circle (5N/4 objects), copy one point onto the other and
// visit every object; a plain numeric gpoint pass (N points) beside it gives
// the cost of the numeric half alone. Every object is independent, so both
// passes grow linearly in N; the fitted exponents are printed at the end.
//
// The first pass of a size takes its memory from the system, a page fault per
// new 4 KB page: then about 2 KB per symbolic object (60 allocations per
// step), and on a virtual machine a fault can cost more than making the object. When
// every size was timed from its first pass, the larger sizes ran fewer
// iterations and so paid more of those faults per object (1.3, 2.3, 3.2 and
// 20 us per object at 10^2 ... 10^5: exponent 1.5); without the program's
// allocator setting, freed memory also went back to the system between
// passes. Here the first pass is untimed and reported as first_pass (CPU time
// per object), and the allocator keeps freed memory as the program sets it
// up, so the timed passes measure making the objects.
//
// Measured (Release, one pinned core, least of three) on a machine at load
// 8-25, so from run to run: 0.41-0.71, 0.51-1.1, 0.85-1.7 and 0.96-1.7 us per
// symbolic object at 10^2 ... 10^5, exponent 1.06-1.16 (1.11-1.14 most
// often); plain gpoint 0.09-0.18 us, exponent 1.0. The code before the
// objects were made smaller, run alternately with it, gave exponent
// 1.17-1.19 (0.45-0.75, 0.64-1.3, 1.2-2.2 and 1.5-2.4 us); an earlier, quieter
// run of that code recorded 0.48, 0.74, 1.46 and 1.52 us. Cachegrind, which
// the load does not move, counts per object 5600 instructions at 10^3 and
// 5800 at 10^5 (6700 and 7000 before) and, with an 8 MB last-level cache, 42
// last-level misses at 10^5 (62 before) and none at 10^3; what grows is
// memory.
//
// A step of five objects leaves 6.3 KB behind, 8.8 KB before. The objects
// take 2.9 KB: SymGPoint 568 bytes (was 832), SymGLine 576 (904), SymGSegment
// and SymGCircle 616 (944, 880), gpoint 352 (496). The parts most objects
// never use are out of line and made on first use (the undo value, the name,
// the visibility control, a line's seed reference, the curve parameter), and
// fresh values share one zero leaf for the whole program instead of one per
// object. The rest is 22 blocks of 112-128 bytes of expression nodes and
// operand rows (2.9 KB) and two larger blocks. Timed apart, making the
// objects stays at 0.37 us per object at every size while destroying them
// goes from 0.09 us at 10^3 to 0.47 at 10^4 and 0.56 at 10^5, once they no
// longer fit in the cache; cachegrind puts the misses of destroying about 40%
// in the objects, 30% in the expression nodes and their operand rows and 25%
// in glibc merging the freed 112-byte node blocks (malloc_consolidate, run
// whenever a free leaves 64 KB or more in one piece).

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
