// The exact second moment of an n-gon whose vertices are free points (so its
// value is a sum over 2n coordinates), beside GiNaC building the same sum;
// and one trivial measurement simplified in a forked child beside the direct
// call, with a small and a large heap in the parent.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/TimedChild.h"
#include "engine/GeometryEngine.h"
#include "engine/MomentCalculator.h"

#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif

namespace {

constexpr double kPi = 3.14159265358979323846;

// A convex n-gon of free points on a circle of radius 3.
struct FreePolygon {
    GeometryEngine engine;
    std::vector<SCGObject> points;
    gob_list list;

    explicit FreePolygon(int n) {
        for (int i = 0; i < n; ++i) {
            SymScalar x{SCReal(3 * std::cos(2 * kPi * i / n))}, y{SCReal(3 * std::sin(2 * kPi * i / n))};
            points.push_back(engine.AddPoint(x, y, false));
            list.add(points.back().get());
        }
        engine.ResolveConstraints(false);
    }
};

void BM_MomentOfFreePolygon(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    FreePolygon polygon(n);
    IxCalculator ix;
    double value = 0;
    for (auto _ : state) {
        SymScalar moment = polygon.engine.MeasureMoment(polygon.list, &ix);
        // The handle, not the double: this library's DoNotOptimize may hand a
        // double lvalue back through an integer register and clobber it.
        benchmark::DoNotOptimize(moment);
        value = moment.RealValue().AsDouble();
    }
    state.counters["Ix"] = value;
    state.SetComplexityN(n);
}

#ifdef LUMBRA_HAVE_GINAC
// The same edge sum of the moment about the centroid's horizontal axis, in
// 2n GiNaC symbols, evaluated at the same points.
void BM_MomentOfFreePolygonGinac(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<GiNaC::symbol> xs, ys;
    GiNaC::exmap at;
    for (int i = 0; i < n; ++i) {
        xs.emplace_back(std::string("x").append(std::to_string(i)));
        ys.emplace_back(std::string("y").append(std::to_string(i)));
        at[xs.back()] = 3 * std::cos(2 * kPi * i / n);
        at[ys.back()] = 3 * std::sin(2 * kPi * i / n);
    }
    double value = 0;
    for (auto _ : state) {
        GiNaC::ex m = 0, a = 0, cy = 0;
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            GiNaC::ex t = xs[i] * ys[j] - xs[j] * ys[i];
            m += t * (ys[i] * ys[i] + ys[i] * ys[j] + ys[j] * ys[j]);
            a += t;
            cy += (ys[i] + ys[j]) * t;
        }
        GiNaC::ex moment = GiNaC::abs(m / 12 - cy * cy / (18 * a));
        double const result = GiNaC::ex_to<GiNaC::numeric>(moment.subs(at).evalf()).to_double();
        benchmark::DoNotOptimize(result);
        value = result;
    }
    state.counters["Ix"] = value;
    state.SetComplexityN(n);
}
BENCHMARK(BM_MomentOfFreePolygonGinac)->RangeMultiplier(2)->Range(8, 512)->Complexity()->Unit(benchmark::kMillisecond);
#endif

// A parent heap of the given size, touched so that its pages are mapped.
std::vector<char>& Heap(size_t bytes) {
    static std::vector<char> heap;
    heap.assign(bytes, 1);
    return heap;
}

struct TwoPoints {
    GeometryEngine engine;
    SCGObject p, q;
    TwoPoints() {
        SymScalar x0(0), y0(0), x1(3), y1(4);
        p = engine.AddPoint(x0, y0, false);
        q = engine.AddPoint(x1, y1, false);
    }
    CEString Measure() { return engine.MeasureDistance(p, q).AsString(15); }
};

void BM_TrivialMeasurementDirect(benchmark::State& state) {
    std::vector<char>& heap = Heap(static_cast<size_t>(state.range(0)) << 20);
    TwoPoints figure;
    for (auto _ : state) {
        CEString text = figure.Measure();
        benchmark::DoNotOptimize(text);
    }
    benchmark::DoNotOptimize(heap.data());
}

void BM_TrivialMeasurementInChild(benchmark::State& state) {
    std::vector<char>& heap = Heap(static_cast<size_t>(state.range(0)) << 20);
    TwoPoints figure;
    int failed = 0;
    for (auto _ : state) {
        TimedChildResult result = RunTimedChild(10, [&] { return figure.Measure(); });
        if (!result.ok) ++failed;
        benchmark::DoNotOptimize(result);
    }
    benchmark::DoNotOptimize(heap.data());
    state.counters["failed"] = failed;
}

} // namespace

BENCHMARK(BM_MomentOfFreePolygon)->RangeMultiplier(2)->Range(8, 512)->Complexity()->Unit(benchmark::kMillisecond);
// Heap sizes in MiB.
BENCHMARK(BM_TrivialMeasurementDirect)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrivialMeasurementInChild)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
