// Building the app page of a chain of n exact points joined by n - 1 segments,
// n = 20, 100 and 300: the visits make the applet objects (every segment
// looks its end points up by engine object) and the page is written from the
// model. Complexity() fits the exponent of the whole build: it should stay at
// or below 1.3.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/AppCreationVisitor.h"
#include "app/GeometryAppletModel.h"
#include "app/appgen.h"
#include "engine/GeometryEngine.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"

namespace {

struct Chain {
    std::vector<SCGObject> held;
    std::vector<SymGPoint*> points;
    std::vector<SymGSegment*> segments;

    explicit Chain(int n) {
        for (int i = 0; i < n; ++i) {
            auto* p = new SymGPoint(nullptr, s_point(SCReal(i), SCReal(i % 7)));
            held.emplace_back(p);
            std::string const index = std::to_string(i);
            p->SetPoint(SymPoint(SymScalar(CEString("x") + CEString(index.c_str()), SCReal(i), false),
                                 SymScalar(CEString("y") + CEString(index.c_str()), SCReal(i % 7), false)));
            points.push_back(p);
        }
        for (int i = 1; i < n; ++i) {
            auto* s = new SymGSegment(nullptr, points[i - 1], points[i]);
            held.emplace_back(s);
            segments.push_back(s);
        }
    }
};

void BM_AppVisitorChain(benchmark::State& state) {
    int const n = static_cast<int>(state.range(0));
    Chain chain(n);
    GeometryEngine engine;
    size_t chars = 0;
    for (auto _ : state) {
        AppCreationVisitor visitor(&engine, nullptr, nullptr, 0, false, -10, 10);
        // Segments first: each looks up (and makes) its end points.
        for (SymGSegment* s : chain.segments) visitor.VisitSymGSegment(*s);
        for (SymGPoint* p : chain.points) visitor.VisitSymGPoint(*p);
        CEString head, tail, style;
        nullURLEncoder encoder;
        CEString const script = engine.GenerateJavaScript(visitor.Model(), head, tail, style, true,
                                                          CEString("QZWeb App"), &encoder, true, true, true);
        chars = head.size() + script.size() + tail.size();
        benchmark::DoNotOptimize(chars);
    }
    state.counters["chars"] = static_cast<double>(chars);
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_AppVisitorChain)->Arg(20)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
