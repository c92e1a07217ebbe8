// Harvest and exact solve of the angle engine on figures of n lines: every
// line carries two points, consecutive lines meet at a given angle, and every
// third line is parallel to its predecessor; 20 angles are measured per figure.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "algebra/SymScalar.h"
#include "engine/AngleEngine.h"
#include "engine/GeometryEngine.h"

namespace {

struct LineFigure {
    GeometryEngine engine;
    std::vector<SCGObject> lines;

    explicit LineFigure(int n) {
        for (int i = 0; i < n; ++i) {
            double t = 0.3 + 0.7 * i;
            SymScalar a{SCReal(std::cos(t))}, b{SCReal(std::sin(t))}, c{SCReal(-0.1 * i)};
            SCGObject line = engine.AddLine(a, b, c, false);
            lines.push_back(line);
            for (int k = 0; k < 2; ++k) {
                // Two points on the line: its foot point moved along it.
                double s = 0.5 * k + 0.01 * i;
                double fx = 0.1 * i * std::cos(t) - s * std::sin(t);
                double fy = 0.1 * i * std::sin(t) + s * std::cos(t);
                SymScalar x{SCReal(fx)}, y{SCReal(fy)};
                SCGObject p = engine.AddPoint(x, y, false);
                bool ok = false;
                engine.AddIncidence(p, line, ok);
            }
            if (i > 0) {
                bool ok = false;
                if (i % 3 == 0) engine.AddParallelConstraint(lines[i - 1], line, ok);
                else
                    engine.AddAngle(lines[i - 1], line, SymScalar(CEString("a"), SCReal(0.7), false), ok, 1, 1, false,
                                    false);
            }
        }
        engine.ResolveConstraints(false);
    }
};

void BM_AngleEngineHarvestAndSolve(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    LineFigure figure(n);
    int settled = 0;
    for (auto _ : state) {
        AngleEngine angles(figure.engine.SymbolicConstructor(), &figure.engine.SymbolicModel());
        angles.CreateModel(figure.engine.ConstraintEngine());
        for (int k = 0; k < 20; ++k) {
            SymScalar r;
            gobject* p = figure.lines[(k * 7) % n].get();
            gobject* q = figure.lines[(k * 13 + 1) % n].get();
            if (angles.MeasureAngle(p, q, r)) ++settled;
        }
        benchmark::DoNotOptimize(settled);
    }
    state.counters["settled"] = settled;
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_AngleEngineHarvestAndSolve)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(80)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
