// Whole runs of four figures of a few hundred objects, written as the drawing ("xml") and as the
// app page ("app"): 300 free points joined by 299 segments; 100 free points with the midpoints of
// neighbours round the ring, 100 points at distance 1 from them and the segments to those; the
// same ring with the points at distance 1 from the midpoints and the segments to those, where a
// move of a ring point moves its two midpoints and what hangs on them; and 600 free points with
// the midpoints of 300 pairs, whose every move of a point moves its midpoint too. The page's own
// cost is the app run against the xml run of the same figure. Then rings of 25, 50 and 100
// points whose midpoints carry circles, radii, lines or angles (RingOfMidpoints).
//
//   taskset -c 2 build-rel/bench_large_figures [google benchmark flags]
//
// Each run is checked before its time counts: exit status 0, no diagnostic, the last point in
// the output, and every point of the figure with a drag handle on the page.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "frontend/ConsoleQZ.h"

namespace {

std::string Chain() {
    std::string s;
    for (int i = 0; i < 300; ++i) s += "point P" + std::to_string(i) + "\n";
    for (int i = 0; i + 1 < 300; ++i) s += "segment P" + std::to_string(i) + " P" + std::to_string(i + 1) + "\n";
    return s;
}

std::string Ring() {
    std::string s;
    for (int i = 0; i < 100; ++i) s += "point P" + std::to_string(i) + "\n";
    for (int i = 0; i < 100; ++i)
        s += "midpoint M" + std::to_string(i) + " P" + std::to_string(i) + " P" + std::to_string((i + 1) % 100) + "\n";
    for (int i = 0; i < 100; ++i) s += "point Q" + std::to_string(i) + "\n";
    for (int i = 0; i < 100; ++i) s += "distance P" + std::to_string(i) + " Q" + std::to_string(i) + " 1\n";
    for (int i = 0; i < 100; ++i) s += "segment P" + std::to_string(i) + " Q" + std::to_string(i) + "\n";
    return s;
}

std::string MidpointRing() {
    std::string s;
    for (int i = 0; i < 100; ++i) s += "point P" + std::to_string(i) + "\n";
    for (int i = 0; i < 100; ++i)
        s += "midpoint M" + std::to_string(i) + " P" + std::to_string(i) + " P" + std::to_string((i + 1) % 100) + "\n";
    for (int i = 0; i < 100; ++i) s += "point Q" + std::to_string(i) + "\n";
    for (int i = 0; i < 100; ++i) s += "distance M" + std::to_string(i) + " Q" + std::to_string(i) + " 1\n";
    for (int i = 0; i < 100; ++i) s += "segment M" + std::to_string(i) + " Q" + std::to_string(i) + "\n";
    return s;
}

std::string Pairs() {
    std::string s;
    for (int i = 0; i < 600; ++i) s += "point P" + std::to_string(i) + "\n";
    for (int i = 0; i < 600; i += 2)
        s += "midpoint M" + std::to_string(i) + " P" + std::to_string(i) + " P" + std::to_string(i + 1) + "\n";
    return s;
}

// n free points round a ring with the midpoints of neighbours, and on each midpoint: a circle
// about it through the ring point, a circle about it of radius 1, a free point with the line
// through it and the midpoint, or a free point with the segments from the midpoint to it and to
// the ring point at 60 degrees. A move of a ring point moves its two midpoints and what hangs on
// them alone.
std::string RingOfMidpoints(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "point P" + std::to_string(i) + "\n";
    for (int i = 0; i < n; ++i)
        s += "midpoint M" + std::to_string(i) + " P" + std::to_string(i) + " P" + std::to_string((i + 1) % n) + "\n";
    return s;
}

template <int N>
std::string CircleRing() {
    std::string s = RingOfMidpoints(N);
    for (int i = 0; i < N; ++i)
        s += "circle c" + std::to_string(i) + " M" + std::to_string(i) + " P" + std::to_string(i) + "\n";
    return s;
}

template <int N>
std::string RadiusRing() {
    std::string s = RingOfMidpoints(N);
    for (int i = 0; i < N; ++i) {
        const std::string k = std::to_string(i);
        s += "circle c" + k + " M" + k + "\nradius c" + k + " 1\n";
    }
    return s;
}

template <int N>
std::string LineRing() {
    std::string s = RingOfMidpoints(N);
    for (int i = 0; i < N; ++i) {
        const std::string k = std::to_string(i);
        s += "point Q" + k + "\nline l" + k + "\nincident M" + k + " l" + k + "\nincident Q" + k + " l" + k + "\n";
    }
    return s;
}

template <int N>
std::string AngleRing() {
    std::string s = "anglemode degrees\n" + RingOfMidpoints(N);
    for (int i = 0; i < N; ++i) {
        const std::string k = std::to_string(i);
        s += "point Q" + k + "\nsegment M" + k + " Q" + k + "\nsegment M" + k + " P" + k + "\nangle P" + k + " M" + k +
             " Q" + k + " 60\n";
    }
    return s;
}

struct Figure {
    const char* name;
    std::string (*program)();
    const char* last_point;
    int handles;
    double most_seconds; // the app run's bound; the page of an angle ring costs some times its drawing
};

const Figure kFigures[] = {{"chain", Chain, "P299", 300, 2},
                           {"ring", Ring, "Q99", 300, 2},
                           {"midring", MidpointRing, "Q99", 300, 2},
                           {"pairs", Pairs, "M598", 900, 2},
                           {"circles25", CircleRing<25>, "M24", 50, 2},
                           {"circles50", CircleRing<50>, "M49", 100, 2},
                           {"circles100", CircleRing<100>, "M99", 200, 4},
                           {"radii25", RadiusRing<25>, "M24", 50, 2},
                           {"radii50", RadiusRing<50>, "M49", 100, 2},
                           {"radii100", RadiusRing<100>, "M99", 200, 4},
                           {"lines25", LineRing<25>, "Q24", 75, 2},
                           {"lines50", LineRing<50>, "Q49", 150, 2},
                           {"lines100", LineRing<100>, "Q99", 300, 4},
                           {"angles25", AngleRing<25>, "Q24", 75, 3},
                           {"angles50", AngleRing<50>, "Q49", 150, 6},
                           {"angles100", AngleRing<100>, "Q99", 300, 12}};

int Count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

using benchsupport::CpuSeconds;

std::map<std::string, double> g_seconds;

void BM_Whole(benchmark::State& state, const Figure* figure, const char* output) {
    const std::string program = figure->program();
    for (auto _ : state) {
        std::istringstream in(program);
        std::ostringstream out, err;
        const double start = CpuSeconds();
        const int status = RunLumbra({"seed=1", output}, in, out, err);
        const double seconds = CpuSeconds() - start;
        const std::string json = out.str();
        if (status != 0 || json.find("\"errors\": []") == std::string::npos) {
            state.SkipWithError("the run failed or raised a diagnostic");
            return;
        }
        const bool app = std::string(output) == "app";
        // The page labels the point; the drawing names it.
        const std::string last =
            app ? std::string("\\\"") + figure->last_point + "\\\"" : std::string("id='") + figure->last_point + "'";
        if (json.find(last) == std::string::npos) {
            state.SkipWithError("the last point is missing");
            return;
        }
        if (app && Count(json, "new Circle(") != figure->handles) {
            state.SkipWithError("not every point has a drag handle");
            return;
        }
        state.SetIterationTime(seconds);
        // Of the repetitions, the least time: on a shared machine it is the least disturbed.
        double& least = g_seconds[std::string(figure->name) + " " + output];
        if (!(least > 0) || seconds < least) least = seconds;
    }
}

} // namespace

int main(int argc, char** argv) {
    for (const Figure& figure : kFigures)
        for (const char* output : {"xml", "app"})
            benchmark::RegisterBenchmark((std::string("BM_Whole/") + figure.name + "/" + output).c_str(), BM_Whole,
                                         &figure, output)
                ->Iterations(1)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    benchsupport::Bounds bounds;
    std::printf("\nThe page's cost, app run against xml run of the same figure (least CPU time of the repetitions):\n");
    for (const Figure& figure : kFigures) {
        const std::string name = figure.name;
        const double xml = g_seconds[name + " xml"], app = g_seconds[name + " app"];
        if (xml > 0 && app > 0)
            std::printf("  %-10s xml %7.3f s  app %7.3f s  ratio %.2f\n", figure.name, xml, app, app / xml);
        bounds.AtMost((name + " with app, CPU seconds").c_str(), app > 0 ? app : 1e9, figure.most_seconds);
    }
    return bounds.ExitStatus();
}
