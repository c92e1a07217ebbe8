// The exact measurement of a family of figures that grows: a point P on the
// circumcircle of a free triangle and its feet on the first n sides, measuring
// the sum of the squared distances from P to the feet. Each run reads the
// program, places the figure and simplifies the measurement in its timed
// child, as lumbra does; the counters give the closed form's length. Beside
// it GiNaC's normal() on the same sum in Cartesian coordinates (P free, the
// circle left out): the rational part of the same work.
//
// Run: taskset -c 2 ./bench_measure_figures --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "frontend/ConsoleQZ.h"

#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif

namespace {

const char* const kSides[3][3] = {{"bc", "B", "C"}, {"ca", "C", "A"}, {"ab", "A", "B"}};

std::string FeetProgram(int n) {
    std::ostringstream program;
    std::ostringstream measure;
    program << "point A\npoint B\npoint C\ncircumcircle k O A B C\npoint P\nincident P k\n";
    measure << "measure 0";
    for (int i = 0; i < n; ++i) {
        const char* line = kSides[i][0];
        program << "line " << line << "\nincident " << line << " " << kSides[i][1] << "\nincident " << line << " "
                << kSides[i][2] << "\nproject X" << i << " P " << line << "\n";
        measure << "+distance(P,X" << i << ")^2";
    }
    program << measure.str() << "\n";
    return program.str();
}

// The length of the "string" member of the first measurement.
size_t ClosedFormLength(std::string const& json) {
    const std::string key = "\"string\": \"";
    size_t start = json.find(key);
    if (start == std::string::npos) return 0;
    start += key.size();
    size_t end = json.find('"', start);
    return end == std::string::npos ? 0 : end - start;
}

void BM_FeetOnTheSides(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::string program = FeetProgram(n);
    size_t length = 0;
    for (auto _ : state) {
        std::istringstream in(program);
        std::ostringstream out, err;
        RunLumbra({"equationformats=string", "seed=1"}, in, out, err);
        length = ClosedFormLength(out.str());
        benchmark::DoNotOptimize(length);
    }
    state.counters["form_chars"] = static_cast<double>(length);
    state.SetComplexityN(n);
}
BENCHMARK(BM_FeetOnTheSides)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Complexity();

#ifdef LUMBRA_HAVE_GINAC
// The feet of P = (px, py) on the lines through the triangle's sides, the sum
// of the squared distances normalised to one fraction.
void BM_FeetOnTheSidesGinac(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GiNaC::symbol ax("ax"), ay("ay"), bx("bx"), by("by"), cx("cx"), cy("cy"), px("px"), py("py");
    const GiNaC::ex corners[3][2] = {{bx, by}, {cx, cy}, {ax, ay}};
    size_t length = 0;
    for (auto _ : state) {
        GiNaC::ex sum = 0;
        for (int i = 0; i < n; ++i) {
            const GiNaC::ex ux = corners[(i + 1) % 3][0] - corners[i][0], uy = corners[(i + 1) % 3][1] - corners[i][1];
            const GiNaC::ex t = ((px - corners[i][0]) * ux + (py - corners[i][1]) * uy) / (ux * ux + uy * uy);
            const GiNaC::ex fx = corners[i][0] + t * ux, fy = corners[i][1] + t * uy;
            sum += GiNaC::pow(px - fx, 2) + GiNaC::pow(py - fy, 2);
        }
        GiNaC::ex normal = sum.normal();
        std::ostringstream text;
        text << normal;
        length = text.str().size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["form_chars"] = static_cast<double>(length);
    state.SetComplexityN(n);
}
BENCHMARK(BM_FeetOnTheSidesGinac)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Complexity();
#endif

} // namespace

BENCHMARK_MAIN();
