// The exact measurement of a family of figures that grows: a point P on the
// circumcircle of a free triangle and its feet on the first n sides, measuring
// the sum of the squared distances from P to the feet. Each run reads the
// program, places the figure and simplifies the measurement in its timed
// child, as lumbra does; the counters give the closed form's length. Beside
// it GiNaC's normal() on the same sum in Cartesian coordinates (P free, the
// circle left out): the rational part of the same work.
//
// Circumcircles of sub-triangles meeting at a point: Miquel's figure on a
// triangle with two fixed corners, where the first n of the points on the
// sides are free and the others are the sides' midpoints, measuring the
// distance from the third circle's centre to the common point of the first
// two; beside it GiNaC's normal() on the same squared distance in the same
// Cartesian parameters.
//
// Points on a conic and the lines through them: six points on an ellipse
// given by its foci and a point, the first n meeting points of the opposite
// sides of their hexagon, measuring the sum of their squared distances from
// the first focus.
//
// Each figure is checked once before it is timed: no closed form is "error"
// and each gives the figure's value at the drawn placement.
//
// Two more figures, each on its own: the regular n-gon held by equal sides,
// equal angles and convexity alone, measuring the diagonal from its first
// corner to the opposite one (n from 4 to 8); and Morley's figure, the
// trisectors of a triangle with angles 3b and 3c at B and C, measuring a side
// of the inner triangle and the differences of its sides; Miquel's figure and
// Pascal's line through six points of an ellipse.
//
// Run: taskset -c 2 ./bench_measure_figures --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

// Why the program's closed forms are not to be timed: one is "error", or
// (with check_values) one does not give the value the drawing has (the
// tests' placement check, run by python3 on the JSON); empty when they are
// right.
std::string FigureProblem(std::string const& program, bool check_values) {
    std::istringstream in(program);
    std::ostringstream out, err;
    RunLumbra({"xml", "app", "equationformats=string,python", "seed=1"}, in, out, err);
    const std::string json = out.str();
    if (json.find("\"string\": \"error\"") != std::string::npos) return "a closed form is \"error\"";
    if (!check_values) return "";
    char path[] = "/tmp/bench_measure_figuresXXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return "no temporary file for the check";
    close(fd);
    std::ofstream(path) << json;
    const std::string command =
        std::string("/usr/bin/python3 ") + LUMBRA_SOURCE_DIR + "/tests/frontend/placement_check.py < " + path + " 2>&1";
    std::string verdict;
    if (FILE* check = popen(command.c_str(), "r")) {
        std::array<char, 256> chunk{};
        while (fgets(chunk.data(), chunk.size(), check)) verdict += chunk.data();
        pclose(check);
    }
    std::remove(path);
    return verdict == "agree\n" ? "" : "closed form against the figure: " + verdict;
}

// Reads, places and measures a program as lumbra does; the counter gives the
// length of the first closed form.
void RunFigure(benchmark::State& state, std::string const& program, bool check_values = true) {
    if (const std::string problem = FigureProblem(program, check_values); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    size_t length = 0;
    for (auto _ : state) {
        std::istringstream in(program);
        std::ostringstream out, err;
        RunLumbra({"equationformats=string", "seed=1"}, in, out, err);
        length = ClosedFormLength(out.str());
        benchmark::DoNotOptimize(length);
    }
    state.counters["form_chars"] = static_cast<double>(length);
}

void BM_FeetOnTheSides(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RunFigure(state, FeetProgram(n));
    state.SetComplexityN(n);
}
BENCHMARK(BM_FeetOnTheSides)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Complexity();

std::string RegularPolygonProgram(int n) {
    std::ostringstream program;
    std::string corners;
    for (int i = 0; i < n; ++i) corners += std::string(i ? " " : "") + static_cast<char>('A' + i);
    program << "polygon " << corners << "\n";
    for (int i = 0; i + 2 < n; ++i) {
        const char a = static_cast<char>('A' + i), b = static_cast<char>(a + 1), c = static_cast<char>(a + 2);
        program << "congruent " << a << b << " " << b << c << "\nangle " << a << " " << b << " " << c << " " << n - 2
                << "*pi/" << n << "\n";
    }
    program << "convex " << corners << "\nmeasure distance(A," << static_cast<char>('A' + n / 2) << ")\n";
    return program.str();
}

void BM_RegularPolygonByConstraints(benchmark::State& state) {
    RunFigure(state, RegularPolygonProgram(static_cast<int>(state.range(0))));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RegularPolygonByConstraints)->DenseRange(4, 8)->Unit(benchmark::kMillisecond)->Complexity();

void BM_MorleyTrisectors(benchmark::State& state) {
    static const char* const kProgram = R"(value b 0.3
value c 0.4
point B
point C
coordinates B 0 0
coordinates C 1 0
line ab
incident ab B
direction ab 3*b
line ac
incident ac C
direction ac pi-3*c
intersection A ab ac
line b1
incident b1 B
direction b1 b
line b2
incident b2 B
direction b2 2*b
line c1
incident c1 C
direction c1 pi-c
line c2
incident c2 C
direction c2 pi-2*c
line a1
incident a1 A
direction a1 4*pi/3+2*b-c
line a2
incident a2 A
direction a2 5*pi/3+b-2*c
intersection X b1 c1
intersection Y c2 a2
intersection Z b2 a1
measure distance(X,Y)
measure distance(X,Y)-distance(Y,Z)
measure distance(Y,Z)-distance(Z,X)
)";
    RunFigure(state, kProgram);
}
BENCHMARK(BM_MorleyTrisectors)->Unit(benchmark::kMillisecond);

// Miquel's figure: points on the three sides of a triangle with two fixed
// corners, the circumcircles of the three corner triangles, and the distance
// from the third circle's centre to the common point of the first two.
void BM_MiquelPoint(benchmark::State& state) {
    static const char* const kProgram = R"(point A
point B
point C
coordinates A 0 0
coordinates B 1 0
pointonsegment D AB
pointonsegment E BC
pointonsegment F CA
circumcircle k1 O1 A D F
circumcircle k2 O2 B D E
circumcircle k3 O3 C E F
intersection M k1 k2 other=D
measure distance(O3,M)
)";
    RunFigure(state, kProgram);
}
BENCHMARK(BM_MiquelPoint)->Unit(benchmark::kMillisecond);

// Pascal's line: six points on an ellipse, the three meeting points of the
// opposite sides of the hexagon, and the area of their triangle (0).
void BM_PascalLine(benchmark::State& state) {
    std::ostringstream program;
    program << "ellipse e F1 F2 Q\n";
    for (int i = 1; i <= 6; ++i) program << "point P" << i << "\n";
    for (int i = 1; i <= 6; ++i) program << "incident P" << i << " e\n";
    const char* const kSidePairs[3][2] = {{"12", "45"}, {"23", "56"}, {"34", "61"}};
    const char* const kMeets[3] = {"X", "Y", "Z"};
    for (int k = 0; k < 3; ++k) {
        for (const char* side : kSidePairs[k])
            program << "line l" << side << "\nincident l" << side << " P" << side[0] << "\nincident l" << side << " P"
                    << side[1] << "\n";
    }
    for (int k = 0; k < 3; ++k)
        program << "intersection " << kMeets[k] << " l" << kSidePairs[k][0] << " l" << kSidePairs[k][1] << "\n";
    program << "measure area(X,Y,Z)\n";
    RunFigure(state, program.str());
}
BENCHMARK(BM_PascalLine)->Unit(benchmark::kMillisecond);

// D, E, F on AB, BC, CA: the first n of them free on their side, the others
// the side's midpoint.
const char* const kMiquelSides[3][2] = {{"D", "AB"}, {"E", "BC"}, {"F", "CA"}};

std::string MiquelProgram(int n) {
    std::ostringstream program;
    program << "point A\npoint B\npoint C\ncoordinates A 0 0\ncoordinates B 1 0\n";
    for (int i = 0; i < 3; ++i) {
        const std::string side = kMiquelSides[i][1];
        if (i < n) program << "pointonsegment " << kMiquelSides[i][0] << " " << side << "\n";
        else program << "midpoint " << kMiquelSides[i][0] << " " << side[0] << " " << side[1] << "\n";
    }
    program << "circumcircle k1 O1 A D F\ncircumcircle k2 O2 B D E\ncircumcircle k3 O3 C E F\n"
               "intersection M k1 k2 other=D\nmeasure distance(O3,M)\n";
    return program.str();
}

void BM_MiquelFreeSidePoints(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RunFigure(state, MiquelProgram(n));
    state.SetComplexityN(n);
}
BENCHMARK(BM_MiquelFreeSidePoints)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Complexity();

std::string HexagonMeetingsProgram(int n) {
    static const char* const kOpposite[3][2] = {{"12", "45"}, {"23", "56"}, {"34", "61"}};
    static const char* const kMeets[3] = {"X", "Y", "Z"};
    std::ostringstream program;
    std::ostringstream measure;
    program << "ellipse e F1 F2 Q\n";
    for (int i = 1; i <= 6; ++i) program << "point P" << i << "\nincident P" << i << " e\n";
    measure << "measure 0";
    for (int k = 0; k < n; ++k) {
        for (const char* side : kOpposite[k])
            program << "line l" << side << "\nincident l" << side << " P" << side[0] << "\nincident l" << side << " P"
                    << side[1] << "\n";
        program << "intersection " << kMeets[k] << " l" << kOpposite[k][0] << " l" << kOpposite[k][1] << "\n";
        measure << "+distance(F1," << kMeets[k] << ")^2";
    }
    program << measure.str() << "\n";
    return program.str();
}

// No GiNaC peer here: a point on an ellipse given by its foci and a point
// carries the ellipse's axes as radicals and its own position as an angle,
// so the closed form is no quotient of polynomials that normal() could take;
// a rational model of the ellipse would be another problem. Only "error" is
// checked: the page does not give the angles of the points on the ellipse
// their values, so the closed form cannot be evaluated from it.
void BM_HexagonMeetingsOnAnEllipse(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RunFigure(state, HexagonMeetingsProgram(n), false);
    state.SetComplexityN(n);
}
BENCHMARK(BM_HexagonMeetingsOnAnEllipse)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Complexity();

#ifdef LUMBRA_HAVE_GINAC
// The length of the printed normal form: the work of normalising and the
// size of its result.
size_t NormalFormChars(const GiNaC::ex& e) {
    std::ostringstream text;
    text << e.normal();
    return text.str().size();
}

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
        length = NormalFormChars(sum);
        benchmark::DoNotOptimize(length);
    }
    state.counters["form_chars"] = static_cast<double>(length);
    state.SetComplexityN(n);
}
BENCHMARK(BM_FeetOnTheSidesGinac)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Complexity();

// Miquel's figure with C = (p, q) and the free points at the fractions d, e,
// f along their sides (the others at 1/2): the circumcentres, M as D
// reflected in the line of the first two centres, and the squared distance
// from O3 to M normalised to one fraction.
void BM_MiquelFreeSidePointsGinac(benchmark::State& state) {
    using GiNaC::ex;
    const int n = static_cast<int>(state.range(0));
    GiNaC::symbol p("p"), q("q"), d("d"), e("e"), f("f");
    const ex half = GiNaC::numeric(1, 2);
    const ex fractions[3] = {n > 0 ? ex(d) : half, n > 1 ? ex(e) : half, n > 2 ? ex(f) : half};
    struct Point {
        ex x, y;
    };
    const auto cross = [](Point u, Point v) { return u.x * v.y - u.y * v.x; };
    const auto sub = [](Point u, Point v) { return Point{u.x - v.x, u.y - v.y}; };
    const auto centre = [&](Point a, Point b, Point c) {
        const Point u = sub(b, a), v = sub(c, a);
        const ex uu = u.x * u.x + u.y * u.y, vv = v.x * v.x + v.y * v.y, den = 2 * cross(u, v);
        return Point{a.x + (v.y * uu - u.y * vv) / den, a.y + (u.x * vv - v.x * uu) / den};
    };
    size_t length = 0;
    for (auto _ : state) {
        const Point A{0, 0}, B{1, 0}, C{p, q};
        const Point D{fractions[0], 0}, E{1 + fractions[1] * (p - 1), fractions[1] * q},
            F{p - fractions[2] * p, q - fractions[2] * q};
        const Point O1 = centre(A, D, F), O2 = centre(B, D, E), O3 = centre(C, E, F);
        const Point w = sub(O2, O1), dv = sub(D, O1);
        const ex t = (dv.x * w.x + dv.y * w.y) / (w.x * w.x + w.y * w.y);
        const Point M{2 * (O1.x + t * w.x) - D.x, 2 * (O1.y + t * w.y) - D.y};
        const Point gap = sub(M, O3);
        length = NormalFormChars(gap.x * gap.x + gap.y * gap.y);
        benchmark::DoNotOptimize(length);
    }
    state.counters["form_chars"] = static_cast<double>(length);
    state.SetComplexityN(n);
}
BENCHMARK(BM_MiquelFreeSidePointsGinac)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->Complexity();
#endif

} // namespace

BENCHMARK_MAIN();
