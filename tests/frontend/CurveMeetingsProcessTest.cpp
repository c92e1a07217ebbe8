// Where two curves meet: a graph meets another graph, a parametric or polar curve, a conic, a locus
// or a turned graph, and two parametric curves or two conics meet, with ranges or without, near the
// origin or a hundred out, crossing or touching without crossing. The point is placed by
// `intersection` or by two `incident` lines, `other=` places it at a second meeting (or at one other
// than a given point), and the closed form of its coordinates reads its place. The points are read
// from the "xml" with xmllint, the closed forms run as Python. One row per program at seeds 1 to 20
// and 1 to 10 without the fit; beside the rows, a table of pairs of graphs whose crossings and
// contacts the test finds for itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

using Place = std::pair<double, double>;

double Apart(Place a, Place b) { return std::hypot(a.first - b.first, a.second - b.second); }

bool Near(Place a, Place b) { return Apart(a, b) <= 1e-7 * (1 + std::fabs(b.first) + std::fabs(b.second)); }

bool HaveReaders() { return access("/usr/bin/xmllint", X_OK) == 0 && access("/usr/bin/python3", X_OK) == 0; }

// What a run says: its diagnostics as "line message" joined by "; ", the named points' places in
// its "xml" (NaN where it has none) and the values of its closed forms of those points'
// coordinates, in the order of the points.
struct Said {
    std::string failure;
    std::string errors;
    std::vector<Place> points;
    std::vector<Place> closed;
};

Said Meet(const std::string& program, const std::vector<std::string>& names, std::vector<std::string> args) {
    Said said;
    std::string text = program;
    for (const std::string& name : names) text += "measure coordinates(" + name + ")\n";
    args.push_back("xml");
    args.push_back("equationformats=python");
    const ProcessResult result = RunProcess(LUMBRA_BIN, args, text, false, 300);
    if (result.exitStatus != 0) {
        said.failure = "exit " + std::to_string(result.exitStatus);
        return said;
    }
    const std::vector<std::string> fields =
        JqFields(result.out, {R"jq(.errors | map("\(.line) \(.message)") | join("; "))jq", ".xml",
                              R"jq([.equations[]? | .python] | tojson)jq"});
    said.errors = fields[0];
    if (names.empty()) return said;
    std::string xpath = "concat(''";
    for (const std::string& name : names)
        xpath += ", //point[@id='" + name + "']/@x, ' ', //point[@id='" + name + "']/@y, ' '";
    xpath += ")";
    std::istringstream places(RunProcess("/usr/bin/xmllint", {"--xpath", xpath, "-"}, fields[1], false, 60).out);
    // Each closed form sets _x and _y.
    const std::string script =
        "import json, math\nfor code in json.loads(input()):\n    space = {'math': math}\n"
        "    exec(code, space)\n    print(repr(space.get('_x')), repr(space.get('_y')))\n";
    std::istringstream values(RunProcess("/usr/bin/python3", {"-c", script}, fields[2] + "\n", false, 60).out);
    auto read = [](std::istringstream& in) {
        std::string x, y;
        in >> x >> y;
        try {
            return Place(std::stod(x), std::stod(y));
        } catch (...) {
            return Place(NAN, NAN);
        }
    };
    for (std::size_t k = 0; k < names.size(); ++k) {
        said.points.push_back(read(places));
        said.closed.push_back(read(values));
    }
    return said;
}

std::string Show(Place p) { return "(" + std::to_string(p.first) + ", " + std::to_string(p.second) + ")"; }

// Judges a run whose points each take one of the places, no two the same one: also where their
// closed forms say.
std::string Judge(const Said& said, const std::string& errors, const std::vector<std::string>& names,
                  const std::vector<Place>& places) {
    if (!said.failure.empty()) return said.failure;
    std::string answer;
    if (said.errors != errors) answer += "errors: " + said.errors + "; ";
    std::vector<bool> taken(places.size(), false);
    for (std::size_t k = 0; k < names.size(); ++k) {
        const Place p = said.points[k];
        bool placed = false;
        for (std::size_t i = 0; i < places.size() && !placed; ++i)
            if (!taken[i] && Near(p, places[i])) taken[i] = placed = true;
        if (!placed) answer += names[k] + " at " + Show(p) + "; ";
        if (!Near(said.closed[k], p))
            answer += "the closed form of " + names[k] + " reads " + Show(said.closed[k]) + "; ";
    }
    return answer;
}

struct Row {
    const char* what;
    const char* program;
    std::vector<std::string> points;
    std::vector<Place> places;
};

const std::vector<Row>& Rows() {
    const double r2 = std::sqrt(2.0), r23 = std::sqrt(2.0 / 3), r5 = std::sqrt(5.0), r1211 = std::sqrt(12.0 / 11);
    static const std::vector<Row> rows = {
        // y = x/4 meets y = 3 - x at x = 12/5, y = 50 - x/4 at x = 100 and y = -50 - x/4 at x = -100.
        {"two graphs without ranges", "function f x/4\nfunction g 3-x\nintersection X f g\n", {"X"}, {{2.4, 0.6}}},
        {"two graphs with ranges",
         "function f x/4 -10 10\nfunction g 3-x 0 5\nintersection X f g\n",
         {"X"},
         {{2.4, 0.6}}},
        {"two graphs meeting a hundred out",
         "function f x/4\nfunction g 50-x/4\nintersection X f g\n",
         {"X"},
         {{100, 25}}},
        {"a point on two graphs a hundred out the other way",
         "function f x/4\nfunction g -50-x/4\npoint X\nincident X f\nincident X g\n",
         {"X"},
         {{-100, -25}}},
        // y = x^2 meets y = x + 2 at x = 2 and -1, y = x at x = 0 and (over 100) at x = 100.
        {"both meetings of x^2 with a straight graph",
         "function f x^2\nfunction g x+2\nintersection X f g\nintersection Y f g other=X\n",
         {"X", "Y"},
         {{2, 4}, {-1, 1}}},
        {"both meetings of x^2/100 with y = x, a hundred apart",
         "function f x^2/100\nfunction g x\nintersection X f g\nintersection Y f g other=X\n",
         {"X", "Y"},
         {{0, 0}, {100, 100}}},
        {"a point on two graphs, one of them a parabola",
         "function f x^2/100\nfunction g x\npoint X\nincident X f\nincident X g\n",
         {"X"},
         {{0, 0}, {100, 100}}},
        // y = x/2 meets the unit circle at +-(2, 1)/sqrt(5); y = x the circle r = 2 at +-(sqrt(2), sqrt(2)).
        {"both meetings of a graph with a parametric curve",
         "function f x/2\nparametriccurve g cos(t) sin(t) 0 6.2831853\nintersection X f g\n"
         "intersection Y f g other=X\n",
         {"X", "Y"},
         {{2 / r5, 1 / r5}, {-2 / r5, -1 / r5}}},
        {"both meetings of a graph with a polar curve",
         "function f x\npolarfunction g 2+0*theta 0 6.2831853\nintersection X f g\nintersection Y f g other=X\n",
         {"X", "Y"},
         {{r2, r2}, {-r2, -r2}}},
        // x^2 = 4y meets y = x + 1 at x = 2 +- 2 sqrt(2); x^2/2 + y^2 = 1 meets y = x at +-sqrt(2/3);
        // x^2 - y^2/3 = 1 meets y = x/2 at x = +-sqrt(12/11).
        {"both meetings of a graph with a parabola",
         "function f x+1\nparabola g F V\ncoordinates F 0 1\ncoordinates V 0 0\nintersection X f g\n"
         "intersection Y f g other=X\n",
         {"X", "Y"},
         {{2 + 2 * r2, 3 + 2 * r2}, {2 - 2 * r2, 3 - 2 * r2}}},
        {"both meetings of a graph with an ellipse",
         "function f x\nellipse g F G P\ncoordinates F -1 0\ncoordinates G 1 0\ncoordinates P 0 1\n"
         "intersection X f g\nintersection Y f g other=X\n",
         {"X", "Y"},
         {{r23, r23}, {-r23, -r23}}},
        // About (100, 25) the ellipse (x - 100)^2/2 + (y - 25)^2 = 1 meets y = x/4 at 100 +- 4/3.
        {"both meetings of a graph with an ellipse a hundred out",
         "function f x/4\nellipse g F G P\ncoordinates F 99 25\ncoordinates G 101 25\ncoordinates P 100 26\n"
         "intersection X f g\nintersection Y f g other=X\n",
         {"X", "Y"},
         {{100 + 4.0 / 3, 25 + 1.0 / 3}, {100 - 4.0 / 3, 25 - 1.0 / 3}}},
        {"a point on a graph and an ellipse",
         "function f x\nellipse g F G P\ncoordinates F -1 0\ncoordinates G 1 0\ncoordinates P 0 1\npoint X\n"
         "incident X f\nincident X g\n",
         {"X"},
         {{r23, r23}, {-r23, -r23}}},
        {"both meetings of a graph with a hyperbola",
         "function f x/2\nhyperbola g F G P\ncoordinates F -2 0\ncoordinates G 2 0\ncoordinates P 1 0\n"
         "intersection X f g\nintersection Y f g other=X\n",
         {"X", "Y"},
         {{r1211, r1211 / 2}, {-r1211, -r1211 / 2}}},
        // The locus is the unit circle about (2, 0); y = x - 2 meets it at (2, 0) +- (1, 1)/sqrt(2).
        {"both meetings of a graph with a locus",
         "coordinates O 2 0\ncircle k O\nradius k 1\nparametric P k t\nlocus g P t 0 6.2831853\nfunction f x-2\n"
         "intersection X f g\nintersection Y f g other=X\n",
         {"X", "Y"},
         {{2 + 1 / r2, 1 / r2}, {2 - 1 / r2, -1 / r2}}},
        // x^2/100 turned a quarter turn is x = -y^2/100, which y = 40 meets at x = -16.
        {"a graph meeting a turned graph without a range far along it",
         "function h x^2/100\ncoordinates O 0 0\nrotationtransform r O pi/2\ntransformimage g r h\nfunction f 40\n"
         "intersection X g f\n",
         {"X"},
         {{-16, 40}}},
        // y = 1000 x^2 + x - 0.0005 meets y = 4x - 0.0015 where 1000 x^2 - 3x + 0.001 = 0: x = (3 +- sqrt 5)/2000,
        // in a figure a thousandth across.
        {"both meetings of a graph without a range with a line, a thousandth across",
         "function f 1000*x^2+x-0.0005\nline l\ncoefficients l 4 -1 -0.0015\nintersection X f l\n"
         "intersection Y f l other=X\n",
         {"X", "Y"},
         {{(3 + r5) / 2000, (3 + r5) / 500 - 0.0015}, {(3 - r5) / 2000, (3 - r5) / 500 - 0.0015}}},
        // The unit circle meets the line (t, t) at +-(1, 1)/sqrt(2), and x^2/2 + y^2 = 1 meets
        // x^2 + y^2/2 = 1 at (+-1, +-1) sqrt(2/3).
        {"both meetings of two parametric curves",
         "parametriccurve f cos(t) sin(t) 0 6.2831853\nparametriccurve g t t -3 3\nintersection X f g\n"
         "intersection Y f g other=X\n",
         {"X", "Y"},
         {{1 / r2, 1 / r2}, {-1 / r2, -1 / r2}}},
        {"a point on two parametric curves",
         "parametriccurve f cos(t) sin(t) 0 6.2831853\nparametriccurve g t t -3 3\npoint X\nincident X f\n"
         "incident X g\n",
         {"X"},
         {{1 / r2, 1 / r2}, {-1 / r2, -1 / r2}}},
        // x^2 = 4y and x^2 = 12(2 - y) meet at (+-sqrt(6), 3/2).
        {"both meetings of two parabolas",
         "parabola f F V\ncoordinates F 0 1\ncoordinates V 0 0\nparabola g G W\ncoordinates G 0 -1\n"
         "coordinates W 0 2\nintersection X f g\nintersection Y f g other=X\n",
         {"X", "Y"},
         {{std::sqrt(6.0), 1.5}, {-std::sqrt(6.0), 1.5}}},
        {"two meetings of two ellipses",
         "ellipse f F G P\ncoordinates F -1 0\ncoordinates G 1 0\ncoordinates P 0 1\nellipse g H K Q\n"
         "coordinates H 0 -1\ncoordinates K 0 1\ncoordinates Q 1 0\nintersection X f g\nintersection Y f g other=X\n",
         {"X", "Y"},
         {{r23, r23}, {-r23, r23}, {r23, -r23}, {-r23, -r23}}},
        // Curves that touch without crossing. y = 2x - 1 touches y = x^2 at (1, 1), and so do the line
        // 2x - y - 1 = 0 and the curve (t, 2t - 1); y = x - 1 and (t, t - 1) touch x^2 = 4y at (2, 1).
        {"a graph touching a graph", "function f x^2\nfunction g 2*x-1\nintersection X f g\n", {"X"}, {{1, 1}}},
        {"a graph touching a line",
         "function f x^2\nline l\ncoefficients l 2 -1 -1\nintersection X f l\n",
         {"X"},
         {{1, 1}}},
        {"a graph touching a parametric curve",
         "function f x^2\nparametriccurve g t 2*t-1 -5 5\nintersection X f g\n",
         {"X"},
         {{1, 1}}},
        {"a graph touching a parabola",
         "function f x-1\nparabola g F V\ncoordinates F 0 1\ncoordinates V 0 0\nintersection X f g\n",
         {"X"},
         {{2, 1}}},
        {"a parametric curve touching a parabola",
         "coordinates F 0 1\ncoordinates V 0 0\nparabola g F V\nparametriccurve f t t-1 -5 5\nintersection X f g\n",
         {"X"},
         {{2, 1}}},
        // x^2 - y^2/3 = 1 has the tangent 2x - y = 1 at (2, 3).
        {"a graph touching a hyperbola",
         "function f 2*x-1\nhyperbola g F G P\ncoordinates F -2 0\ncoordinates G 2 0\ncoordinates P 1 0\n"
         "intersection X f g\n",
         {"X"},
         {{2, 3}}},
        // The circle of radius 1 about (1, 1/2) + (-1, 1)/sqrt(2) touches y = x^2/2 at (1, 1/2), where
        // its normal points; the unit circle touches x^2/2 + y^2 = 1 at (0, +-1).
        {"a circle touching a graph",
         "function f x^2/2\ncoordinates O 0.29289321881345254 1.2071067811865475\ncircle k O\nradius k 1\n"
         "intersection X f k\n",
         {"X"},
         {{1, 0.5}}},
        {"a circle touching an ellipse twice",
         "coordinates O 0 0\ncircle k O\nradius k 1\nellipse g F G P\ncoordinates F -1 0\ncoordinates G 1 0\n"
         "coordinates P 0 1\nintersection X g k\nintersection Y g k other=X\n",
         {"X", "Y"},
         {{0, 1}, {0, -1}}},
        // The unit circle, traced from 0.1 on, touches the line (t, 1) and the circle r = 1 the line
        // (t + 0.3, 1) at (0, 1); the locus, a unit circle about (2, 0), touches x = 3 at (3, 0).
        {"two parametric curves touching",
         "parametriccurve f cos(t) sin(t) 0.1 6.3831853\nparametriccurve g t 1 -3.1 2.9\nintersection X f g\n",
         {"X"},
         {{0, 1}}},
        {"a polar curve touching a parametric curve",
         "polarfunction f 1+0*theta 0.1 6.3831853\nparametriccurve g t+0.3 1 -3.1 2.9\nintersection X f g\n",
         {"X"},
         {{0, 1}}},
        {"a locus touching a parametric curve",
         "coordinates O 2 0\ncircle k O\nradius k 1\nparametric P k t\nlocus g P t 0.1 6.3831853\n"
         "parametriccurve f 3 t -2.1 2.9\nintersection X f g\n",
         {"X"},
         {{3, 0}}},
        // (x - 0.3)^2 turned a half turn is -(x + 0.3)^2, which (x + 0.3)^2 touches at (-0.3, 0).
        {"a turned graph touching a graph",
         "function h (x-0.3)^2\ncoordinates O 0 0\nrotationtransform r O pi\ntransformimage g r h\n"
         "function f (x+0.3)^2\nintersection X g f\n",
         {"X"},
         {{-0.3, 0}}},
        // y = 1 - t^2 touches the unit circle at (0, 1) and crosses it at (+-1, 0).
        {"a touch and two crossings of two parametric curves",
         "parametriccurve f cos(t) sin(t) 0.1 6.3831853\nparametriccurve h t 1-t^2 -3 3\nintersection X f h\n"
         "intersection Y f h other=X\n",
         {"X", "Y"},
         {{0, 1}, {1, 0}, {-1, 0}}},
        // The other meeting of a point the program places where the curves meet.
        {"the meeting of two parametric curves other than a given point",
         "coordinates A 1 0\nparametriccurve f cos(t) sin(t) 0.1 6.3831853\nparametriccurve g t 0 -3.1 2.9\n"
         "intersection X f g other=A\n",
         {"X"},
         {{-1, 0}}},
    };
    return rows;
}

TEST(CurveMeetings, EveryPairOfCurveKindsMeetsWhereItsCurvesCross) {
    if (!HaveReaders()) GTEST_SKIP() << "xmllint or python3 is not installed";
    struct Case {
        const Row* row;
        std::vector<std::string> args;
        std::string answer;
    };
    std::vector<Case> cases;
    for (std::size_t r = 0; r < Rows().size(); ++r) {
        for (int seed : RowSeeds(r, 20, 3)) cases.push_back({&Rows()[r], {"seed=" + std::to_string(seed)}, ""});
        for (int seed : RowSeeds(r, 10, 2))
            cases.push_back({&Rows()[r], {"nooptimize", "seed=" + std::to_string(seed)}, ""});
    }
    ForEachInParallel(cases.size(), [&](std::size_t k) {
        Case& c = cases[k];
        c.answer = Judge(Meet(c.row->program, c.row->points, c.args), "", c.row->points, c.row->places);
    });
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, "") << c.row->what << " with " << c.args.front() << " " << c.args.back();
}

// ---- crossings of graphs the test finds itself ----

struct Graph {
    const char* body;
    std::function<double(double)> f;
    // The range the program gives the graph; none where low is NaN.
    double low = NAN, high = NAN;
};

struct Pair {
    Graph f, g;
};

const std::vector<Pair>& Pairs() {
    auto line = [](double a, double b) { return [a, b](double x) { return a * x + b; }; };
    auto power = [](double k, int n) { return [k, n](double x) { return k * std::pow(x, n); }; };
    const auto sine = [](double x) { return std::sin(x); };
    const auto cosine = [](double x) { return std::cos(x); };
    const auto growth = [](double x) { return std::exp(x); };
    const auto inverse = [](double x) { return 1 / x; };
    static const std::vector<Pair> pairs = {
        {{"x/4", line(0.25, 0)}, {"3-x", line(-1, 3)}},
        {{"x^2", power(1, 2)}, {"x+2", line(1, 2)}},
        {{"x^2", power(1, 2)}, {"3-x", line(-1, 3)}},
        {{"x^2", power(1, 2)}, {"4-x^2", [](double x) { return 4 - x * x; }}},
        {{"x^3", power(1, 3)}, {"x", line(1, 0)}},
        {{"x^3", power(1, 3)}, {"x^2", power(1, 2)}},
        {{"x^3", power(1, 3)}, {"3-x", line(-1, 3)}},
        {{"x^3", power(1, 3)}, {"8", line(0, 8)}},
        {{"x^3-3*x", [](double x) { return x * x * x - 3 * x; }}, {"x/4", line(0.25, 0)}},
        {{"sin(x)", sine}, {"x/4", line(0.25, 0)}},
        {{"sin(x)", sine}, {"cos(x)", cosine}},
        {{"cos(x)", cosine}, {"x", line(1, 0)}},
        {{"cos(x)", cosine}, {"x^2", power(1, 2)}},
        {{"exp(x)", growth}, {"x+2", line(1, 2)}},
        {{"exp(-x)", [](double x) { return std::exp(-x); }}, {"x", line(1, 0)}},
        {{"exp(x)", growth}, {"4-x^2", [](double x) { return 4 - x * x; }}},
        {{"exp(x)", growth}, {"1/x", inverse}},
        {{"1/x", inverse}, {"x", line(1, 0)}},
        {{"1/x", inverse}, {"x/4", line(0.25, 0)}},
        {{"1/x", inverse}, {"3-x", line(-1, 3)}},
        {{"2/x", [](double x) { return 2 / x; }}, {"x^2", power(1, 2)}},
        {{"sin(x)", sine}, {"1/x", inverse}},
        {{"sqrt(x)", [](double x) { return std::sqrt(x); }}, {"x/4", line(0.25, 0)}},
        {{"ln(x)", [](double x) { return std::log(x); }}, {"x-2", line(1, -2)}},
        // A hundred out and beyond.
        {{"x^2/100", power(0.01, 2)}, {"x", line(1, 0)}},
        {{"x/4", line(0.25, 0)}, {"50-x/4", line(-0.25, 50)}},
        {{"x/4", line(0.25, 0)}, {"-50-x/4", line(-0.25, -50)}},
        {{"x^2/100", power(0.01, 2)}, {"100-x^2/100", [](double x) { return 100 - x * x / 100; }}},
        {{"x/100", line(0.01, 0)}, {"2-x/200", line(-0.005, 2)}},
        // With ranges.
        {{"x^2", power(1, 2), -3, 0}, {"x+2", line(1, 2)}},
        {{"sin(x)", sine, 0.5, 3}, {"x/4", line(0.25, 0)}},
        {{"1/x", inverse, 0.1, 10}, {"x", line(1, 0)}},
        {{"x/4", line(0.25, 0), -10, 10}, {"3-x", line(-1, 3), 0, 5}},
        {{"x^3", power(1, 3), -1, 1}, {"x^2", power(1, 2), -1, 1}},
        {{"x/4", line(0.25, 0), 90, 110}, {"50-x/4", line(-0.25, 50)}},
        // Touching without crossing, alone, beside a crossing, and with ranges.
        {{"x^2", power(1, 2)}, {"2*x-1", line(2, -1)}},
        {{"(x-0.3)^2", [](double x) { return (x - 0.3) * (x - 0.3); }},
         {"-(x-0.3)^2", [](double x) { return -(x - 0.3) * (x - 0.3); }}},
        {{"(x-0.3)^3-(x-0.3)^2", [](double x) { return (x - 0.3) * (x - 0.3) * (x - 1.3); }}, {"0", line(0, 0)}},
        {{"cos(x)", cosine, -1, 7}, {"1", line(0, 1)}},
        {{"x^2/100", power(0.01, 2)}, {"x-25", line(1, -25)}},
        {{"exp(x-0.3)", [](double x) { return std::exp(x - 0.3); }}, {"x+0.7", line(1, 0.7)}},
        // None: the point is said against its line.
        {{"x^2+1", [](double x) { return x * x + 1; }}, {"-x^2", [](double x) { return -x * x; }}},
        {{"x/4", line(0.25, 0), 0, 1}, {"3-x", line(-1, 3), 0, 1}},
        {{"exp(x)", growth}, {"x", line(1, 0)}},
    };
    return pairs;
}

// The x where f and g cross or touch over both their ranges and -1000 to 1000: where f - g
// changes sign between steps of a hundredth, closed in by halving, and small there (a pole
// changes the sign too); or where |f - g| is least between steps of one sign, closed in by thirds,
// and naught there. A crossing on a range's end counts.
std::vector<double> Crossings(const Pair& pair) {
    double low = -1000, high = 1000;
    for (const Graph* graph : {&pair.f, &pair.g})
        if (!std::isnan(graph->low)) low = std::max(low, graph->low), high = std::min(high, graph->high);
    const auto h = [&](double x) { return pair.f.f(x) - pair.g.f(x); };
    std::vector<double> found;
    const int steps = static_cast<int>(std::ceil((high - low) / 0.01));
    double x0 = low, h0 = h(x0);
    if (h0 == 0) found.push_back(x0);
    for (int i = 1; i <= steps; ++i) {
        const double x1 = i == steps ? high : low + (high - low) * i / steps, h1 = h(x1);
        if (h1 == 0) found.push_back(x1);
        else if (std::isfinite(h0) && std::isfinite(h1) && h0 != 0 && (h0 < 0) != (h1 < 0)) {
            double a = x0, b = x1;
            for (int k = 0; k < 100; ++k) {
                const double m = 0.5 * (a + b);
                ((h(m) < 0) == (h0 < 0) ? a : b) = m;
            }
            const double x = 0.5 * (a + b);
            if (std::fabs(h(x)) < 1e-6 * (1 + std::fabs(pair.f.f(x)))) found.push_back(x);
        }
        x0 = x1, h0 = h1;
    }
    const double step = (high - low) / steps;
    const std::vector<double> crossings = found;
    for (int i = 1; i < steps; ++i) {
        const double x = low + step * i, before = h(x - step), here = h(x), after = h(x + step);
        if (!(std::fabs(here) < std::fabs(before) && std::fabs(here) <= std::fabs(after))) continue;
        // The sign about the least value may be a rounding's; a crossing is found above.
        if (!(before * after > 0) ||
            std::any_of(crossings.begin(), crossings.end(), [&](double c) { return std::fabs(c - x) <= 2 * step; }))
            continue;
        double a = x - step, b = x + step;
        for (int k = 0; k < 200; ++k) {
            const double m1 = a + (b - a) / 3, m2 = b - (b - a) / 3;
            if (std::fabs(h(m1)) < std::fabs(h(m2))) b = m2;
            else a = m1;
        }
        const double least = 0.5 * (a + b);
        if (std::fabs(h(least)) < 1e-12 * (1 + std::fabs(pair.f.f(least)))) found.push_back(least);
    }
    return found;
}

std::string GraphLine(const char* name, const Graph& graph) {
    std::ostringstream line;
    line.precision(10);
    line << "function " << name << " " << graph.body;
    if (!std::isnan(graph.low)) line << " " << graph.low << " " << graph.high;
    return line.str() + "\n";
}

TEST(CurveMeetings, GraphsMeetAtTheCrossingsFoundApart) {
    if (!HaveReaders()) GTEST_SKIP() << "xmllint or python3 is not installed";
    struct Case {
        std::size_t pair;
        std::vector<std::string> args;
        std::string answer;
    };
    std::vector<std::vector<double>> crossings;
    for (const Pair& pair : Pairs()) crossings.push_back(Crossings(pair));
    std::vector<Case> cases;
    for (std::size_t r = 0; r < Pairs().size(); ++r) {
        for (int seed : RowSeeds(r, 20, 2)) cases.push_back({r, {"seed=" + std::to_string(seed)}, ""});
        for (int seed : RowSeeds(r, 10, 1)) cases.push_back({r, {"nooptimize", "seed=" + std::to_string(seed)}, ""});
    }
    ForEachInParallel(cases.size(), [&](std::size_t k) {
        Case& c = cases[k];
        const Pair& pair = Pairs()[c.pair];
        const std::vector<double>& xs = crossings[c.pair];
        std::string program = GraphLine("f", pair.f) + GraphLine("g", pair.g) + "intersection X f g\n";
        std::vector<std::string> names;
        if (!xs.empty()) names.push_back("X");
        if (xs.size() > 1) {
            program += "intersection Y f g other=X\n";
            names.push_back("Y");
        }
        std::vector<Place> places;
        for (double x : xs) places.emplace_back(x, pair.f.f(x));
        const std::string errors = xs.empty() ? "3 X causes an overconstraint." : "";
        c.answer = Judge(Meet(program, names, c.args), errors, names, places);
    });
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, "") << "y = " << Pairs()[c.pair].f.body << " and y = " << Pairs()[c.pair].g.body << " with "
                                << c.args.front() << " " << c.args.back() << " (" << crossings[c.pair].size()
                                << " crossings)";
}

} // namespace

#endif
