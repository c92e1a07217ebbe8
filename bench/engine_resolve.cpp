// The engine's main road at growing figure sizes.
//
// BM_Resolve: ResolveConstraints of a rigid chain of N points (each at two
// distances from the two before it, the first two fixed), planned afresh
// every time; the time should grow about linearly in N (exponent at most 1.3).
// BM_ResolveKeepPlan: the same, keeping the plan.
// BM_LookupNamed: LookupObject among N points named by the adders, hits and
// misses; per call at most logarithmic in N.
// BM_CheckedIncidences: N free points put on lines one by one, each
// incidence preceded by OkToAddIncidenceOrTangency with a trial plan; every
// trial plans the whole figure, so the total grows about as N squared
// (exponent at most 2.2).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"

namespace {

SymScalar Number(double v) { return SymScalar(SCReal(v)); }

SCGObject Point(GeometryEngine& engine, double x, double y, bool name = false) {
    SymScalar sx = Number(x), sy = Number(y);
    return engine.AddPoint(sx, sy, name);
}

// A chain zig-zagging along the x axis: point k at two distances from
// points k - 1 and k - 2.
std::unique_ptr<GeometryEngine> Chain(int n) {
    auto engine = std::make_unique<GeometryEngine>();
    std::vector<SCGObject> points;
    std::vector<std::pair<double, double>> truth;
    for (int k = 0; k < n; ++k) {
        double const x = k, y = (k % 2) ? 1.0 : 0.0;
        truth.push_back({x, y});
        points.push_back(Point(*engine, x + 0.01, y - 0.01));
        bool ok = false;
        if (k < 2) {
            engine->AddCoordinates(points.back(), Number(x), Number(y), ok);
            continue;
        }
        for (int back : {1, 2}) {
            auto const& other = truth[std::size_t(k - back)];
            engine->AddDistance(points[std::size_t(k - back)], points.back(),
                                Number(std::hypot(x - other.first, y - other.second)), ok);
        }
    }
    return engine;
}

void Resolve(benchmark::State& state, bool keep_plan) {
    int const n = int(state.range(0));
    auto engine = Chain(n);
    engine->ResolveConstraints(false);
    for (auto _ : state) benchmark::DoNotOptimize(engine->ResolveConstraints(keep_plan));
    state.SetComplexityN(n);
}

void BM_Resolve(benchmark::State& state) { Resolve(state, false); }
BENCHMARK(BM_Resolve)->RangeMultiplier(10)->Range(10, 1000)->Arg(300)->Arg(30)->Complexity();

void BM_ResolveKeepPlan(benchmark::State& state) { Resolve(state, true); }
BENCHMARK(BM_ResolveKeepPlan)->RangeMultiplier(10)->Range(10, 1000)->Arg(300)->Arg(30)->Complexity();

void BM_LookupNamed(benchmark::State& state) {
    int const n = int(state.range(0));
    GeometryEngine engine;
    std::vector<CEString> names;
    for (int k = 0; k < n; ++k) {
        SCGObject p = Point(engine, k, 0, true);
        names.push_back(p->get_name().AsString());
    }
    // One probe in four misses.
    std::vector<CEString> probes;
    for (int i = 0; i < 4096; ++i)
        probes.push_back(i % 4 == 3 ? CEString(("missing" + std::to_string(i)).c_str())
                                    : names[std::size_t((i * 7919) % n)]);
    std::size_t next = 0;
    int found = 0;
    for (auto _ : state) {
        found += bool(engine.LookupObject(probes[next]));
        next = (next + 1) & 4095;
    }
    benchmark::DoNotOptimize(found);
    state.SetComplexityN(n);
}
BENCHMARK(BM_LookupNamed)->RangeMultiplier(10)->Range(10, 10000)->Complexity(benchmark::oLogN);

void BM_CheckedIncidences(benchmark::State& state) {
    int const n = int(state.range(0));
    int accepted = 0;
    for (auto _ : state) {
        GeometryEngine engine;
        std::vector<SCGObject> lines, points;
        for (int j = 0; j < (n + 7) / 8; ++j) {
            SymScalar a = Number(0), b = Number(1), c = Number(-j);
            lines.push_back(engine.AddLine(a, b, c, false));
        }
        for (int k = 0; k < n; ++k) points.push_back(Point(engine, k, (k / 8) + 0.5));
        for (int k = 0; k < n; ++k) {
            SCGObject const& line = lines[std::size_t(k / 8)];
            if (!engine.OkToAddIncidenceOrTangency(points[std::size_t(k)], line, true)) continue;
            bool ok = false;
            engine.AddIncidence(points[std::size_t(k)], line, ok);
            accepted += ok;
        }
    }
    benchmark::DoNotOptimize(accepted);
    state.SetComplexityN(n);
}
BENCHMARK(BM_CheckedIncidences)->RangeMultiplier(10)->Range(10, 1000)->Arg(300)->Arg(30)->Complexity();

} // namespace
BENCHMARK_MAIN();
