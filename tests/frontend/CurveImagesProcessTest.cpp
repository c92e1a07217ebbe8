// The image of a graph, a polar curve, a locus or an envelope under a transformation is an object later lines
// name: a point put on it and on a line stands where the image meets the line, a second meeting
// with other= at the other place, a measure reads it, and the "svg" and "dxf" drawings draw the
// image through those points. A graph without a range has no ends, nor has its image: it is met,
// touched and drawn however far out. One row per program, at seeds 1 to 20 and 1 to 10 without
// the fit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

using Place = std::pair<double, double>;

struct Row {
    const char* what;
    const char* program;
    // The diagnostics as "line message", joined by "; ".
    const char* errors;
    // The named points take these places, one each, in some order.
    std::vector<std::string> points;
    std::vector<Place> places;
    // The measure's value, NaN for none.
    double measure = std::numeric_limits<double>::quiet_NaN();
};

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        // (x, y) to (-y, x): the graph y = x^2 becomes x = -y^2, which x = -4 meets at y = 2 and -2.
        {"a point of a parabola turned a quarter turn, on a line",
         "function f x^2\ncoordinates O 0 0\nrotationtransform r O pi/2\ntransformimage g r f\npoint P\n"
         "incident P g\nline m\ncoefficients m 1 0 4\nincident P m\nmeasure distance(O,P)\n",
         "",
         {"P"},
         {{-4, 2}, {-4, -2}},
         std::sqrt(20.0)},
        // Reflected in y = x the graph is x = y^2; x = 4 meets it twice.
        {"both meetings of a line with a reflected graph",
         "function f x^2\nline w\ncoefficients w 1 -1 0\nreflectiontransform r w\ntransformimage g r f\nline m\n"
         "coefficients m 1 0 -4\nintersection X m g\nintersection Y m g other=X\n",
         "",
         {"X", "Y"},
         {{4, 2}, {4, -2}}},
        // Moved by (3, 1), y = x^2 over [-1, 1] is y = (x - 3)^2 + 1 over [2, 4]; y = 5/4 meets it at
        // x = 5/2 and 7/2, and only there.
        {"a point of a moved graph over its range, on a line",
         "function f x^2 -1 1\ncoordinates A 0 0\ncoordinates B 3 1\nvector v A B\ntranslationtransform t v\n"
         "transformimage g t f\npoint P\nincident P g\nline m\ncoefficients m 0 1 -1.25\nincident P m\n",
         "",
         {"P"},
         {{2.5, 1.25}, {3.5, 1.25}}},
        // (5, 5) lies on y = (x - 3)^2 + 1 beyond the image of the range.
        {"a point of a moved graph beyond the image of its range",
         "function f x^2 -1 1\ncoordinates A 0 0\ncoordinates B 3 1\nvector v A B\ntranslationtransform t v\n"
         "transformimage g t f\npoint Q\nincident Q g\ncoordinates Q 5 5\n",
         "8 incident Q g causes an overconstraint.",
         {},
         {}},
        // Stretched by 2 about the origin, y = x^2 is y = x^2 / 2.
        {"a point of a stretched graph, on a line",
         "function f x^2\ncoordinates O 0 0\ndilationtransform d O 2\ntransformcurve g d f\npoint P\nincident P g\n"
         "line m\ncoefficients m 1 0 -2\nincident P m\n",
         "",
         {"P"},
         {{2, 2}}},
        // The unit circle r = 1 moved by (2, 0) meets x = 2 at y = 1 and -1.
        {"both meetings of a line with a moved polar curve",
         "polarfunction o 1+0*theta 0 6.2831853\ncoordinates A 0 0\ncoordinates B 2 0\nvector v A B\n"
         "translationtransform t v\ntransformimage g t o\nline m\ncoefficients m 1 0 -2\nintersection X m g\n"
         "intersection Y m g other=X\n",
         "",
         {"X", "Y"},
         {{2, -1}, {2, 1}}},
        // The midpoints of (4, 0) and the circle of radius 2 about the origin: the circle of radius 1
        // about (2, 0), turned a quarter turn to the one about (0, 2), which y = 5/2 meets at
        // x = -sqrt(3)/2 and sqrt(3)/2.
        {"a point of a turned locus, on a line",
         "coordinates O 0 0\ncircle k O\nradius k 2\ncoordinates Q 4 0\nparametric M k t\nmidpoint N M Q\n"
         "locus L N t 0 6.2831853\nrotationtransform r O pi/2\ntransformimage g r L\npoint P\nincident P g\n"
         "line m\ncoefficients m 0 1 -2.5\nincident P m\nmeasure distance(O,P)\n",
         "",
         {"P"},
         {{-std::sqrt(0.75), 2.5}, {std::sqrt(0.75), 2.5}},
         std::sqrt(7.0)},
        // The circles of radius 1 about the points of the circle of radius 3 about (1, 0) touch the
        // circles of radius 4 and 2 about it, one on each side; the image of either is the circle
        // of the same radius about the image of (1, 0), times the factor of a dilation, which the
        // line through the image of (1, 0) meets either side of it. A mirror keeps the side the
        // circle lies on though it turns the way the moving circle runs.
        {"a point of a turned envelope of circles, on a line",
         "coordinates O 1 0\ncircle k O\nradius k 3\nparametric P k t\ncircle c P\nradius c 1\n"
         "envelope E c t 0 6.2831853\ncoordinates Z 0 0\nrotationtransform r Z pi/2\ntransformcurve g r E\n"
         "point X\nincident X g\nline m\ncoefficients m 0 1 -1\nincident X m\ncoordinates C 0 1\n"
         "measure distance(C,X)\n",
         "",
         {"X"},
         {{-4, 1}, {4, 1}},
         4.0},
        {"both meetings of a line with a stretched envelope of circles on its other side",
         "coordinates O 1 0\ncircle k O\nradius k 3\nparametric P k t\ncircle c P\nradius c 1\n"
         "envelope E c t 0 6.2831853 position=negative\ncoordinates Z 0 0\ndilationtransform r Z 2\n"
         "transformcurve g r E\nline m\ncoefficients m 0 1 0\nintersection X m g\nintersection Y m g other=X\n",
         "",
         {"X", "Y"},
         {{-2, 0}, {6, 0}}},
        {"a point of a moved envelope of circles, on a line",
         "coordinates O 1 0\ncircle k O\nradius k 3\nparametric P k t\ncircle c P\nradius c 1\n"
         "envelope E c t 0 6.2831853 position=negative\ncoordinates A 0 0\ncoordinates B 0 2\nvector v A B\n"
         "translationtransform r v\ntransformcurve g r E\npoint X\nincident X g\nline m\ncoefficients m 0 1 -2\n"
         "incident X m\n",
         "",
         {"X"},
         {{-1, 2}, {3, 2}}},
        {"a point of a reflected envelope of circles, on a line",
         "coordinates O 1 0\ncircle k O\nradius k 3\nparametric P k t\ncircle c P\nradius c 1\n"
         "envelope E c t 0 6.2831853\nline w\ncoefficients w 1 -1 0\nreflectiontransform r w\n"
         "transformcurve g r E\npoint X\nincident X g\nline m\ncoefficients m 0 1 -1\nincident X m\n",
         "",
         {"X"},
         {{-4, 1}, {4, 1}}},
        {"a point of a turned image of a reflected envelope of circles, on a line",
         "coordinates O 1 0\ncircle k O\nradius k 3\nparametric P k t\ncircle c P\nradius c 1\n"
         "envelope E c t 0 6.2831853 position=negative\nline w\ncoefficients w 1 -1 0\nreflectiontransform r w\n"
         "transformcurve h r E\ncoordinates Z 0 0\nrotationtransform q Z pi/2\ntransformcurve g q h\npoint X\n"
         "incident X g\nline m\ncoefficients m 0 1 0\nincident X m\n",
         "",
         {"X"},
         {{-3, 0}, {1, 0}}},
        // A graph with bends, reflected far from the origin: the point the figure puts on the image
        // lies on it, though the nearest point a search of the image's parameter finds first may
        // lie on another bend.
        {"a point of a reflected graph with bends, far from the origin",
         "point U\ncoordinates U 500*sqrt(7) 750*sqrt(5)\ncoordinates Q8 -1500.546750653732 1317.887214384607\n"
         "point U8\nangle U8 Q8 U pi/9\nangle Q8 U U8 1.222876985479857\nline l1\nincident Q8 l1\nparallel UU8 l1\n"
         "line l2\nincident l2 U8\nperpendicular l1 l2\nfunction f3 1/2*cos(1*(x/1000))*1000+1/4*1000 -713 2669\n"
         "reflectiontransform r5 l1\ntransformcurve g6 r5 f3\npoint K\nincident K g6\ndistance Q8 K 9000/7\n",
         "",
         {},
         {}},
        // A graph without a range has no ends, and neither has its image: the line x = -40 meets
        // y = x/4 at (-40, -10), the circle of radius 5 about (100, 25) meets it at 100 +- 20/sqrt(17),
        // y = 100 meets y = x^2/100 at x = 100 and -100, and turned a quarter turn that graph is
        // x = -y^2/100, which y = 40 meets at x = -16.
        {"a graph without a range met by a line far beyond the origin",
         "function g x/4\nline m\ncoefficients m 1 0 40\nintersection X m g\n",
         "",
         {"X"},
         {{-40, -10}}},
        {"both meetings of a graph without a range with a circle far out",
         "function g x/4\ncoordinates O 100 25\ncoordinates A 100 30\ncircle c O A\nintersection X c g\n"
         "intersection Y c g other=X\nmeasure distance(X,Y)\n",
         "",
         {"X", "Y"},
         {{100 + 20 / std::sqrt(17.0), 25 + 5 / std::sqrt(17.0)},
          {100 - 20 / std::sqrt(17.0), 25 - 5 / std::sqrt(17.0)}},
         10.0},
        {"both meetings of a line with a parabola without a range, a hundred out",
         "function g x^2/100\nline m\ncoefficients m 0 1 -100\nintersection X m g\nintersection Y m g other=X\n",
         "",
         {"X", "Y"},
         {{100, 100}, {-100, 100}}},
        {"a point of a turned graph without a range, on a line far along it",
         "function f x^2/100\ncoordinates O 0 0\nrotationtransform r O pi/2\ntransformimage g r f\npoint P\n"
         "incident P g\nline m\ncoefficients m 0 1 -40\nincident P m\n",
         "",
         {"P"},
         {{-16, 40}}},
        // y = x^2/100 runs at slope 2 at x = 100; turned a quarter turn, that tangent has slope -1/2
        // at (-100, 100).
        {"the point of a graph without a range where its tangent has a slope, far out",
         "function g x^2/100\nline l\ncurvetangent g l P\nslope l 2\n",
         "",
         {"P"},
         {{100, 100}}},
        {"the point of a turned graph without a range where its tangent has a slope, far out",
         "function f x^2/100\ncoordinates O 0 0\nrotationtransform r O pi/2\ntransformimage g r f\nline l\n"
         "curvetangent g l P\nslope l -0.5\n",
         "",
         {"P"},
         {{-100, 100}}},
    };
    return rows;
}

// The point of that name in the run's "xml"; NaN where it has none.
Place PointIn(const std::string& xml, const std::string& name) {
    const std::regex point("<point id='" + name + "' name='[^']*' x='([^']*)' y='([^']*)'");
    std::smatch found;
    if (!std::regex_search(xml, found, point)) return {NAN, NAN};
    return {std::stod(found[1]), std::stod(found[2])};
}

double Apart(Place a, Place b) { return std::hypot(a.first - b.first, a.second - b.second); }

// How far p lies from the polyline through the points.
double FromPolyline(const std::vector<Place>& line, Place p) {
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
        const double dx = line[k + 1].first - line[k].first, dy = line[k + 1].second - line[k].second;
        const double length = dx * dx + dy * dy;
        double s = length > 0 ? ((p.first - line[k].first) * dx + (p.second - line[k].second) * dy) / length : 0;
        s = std::clamp(s, 0.0, 1.0);
        least = std::min(least, Apart(p, {line[k].first + s * dx, line[k].second + s * dy}));
    }
    return least;
}

// The LWPOLYLINE entities of a DXF drawing, each as its vertices.
std::vector<std::vector<Place>> DxfPolylines(const std::string& dxf) {
    std::vector<std::string> lines;
    std::istringstream in(dxf);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        lines.push_back(line);
    }
    std::vector<std::vector<Place>> polylines;
    for (std::size_t k = 0; k + 1 < lines.size(); k += 2) {
        if (lines[k] != "0" || lines[k + 1] != "LWPOLYLINE") continue;
        std::vector<Place> vertices;
        double x = NAN;
        for (std::size_t j = k + 2; j + 1 < lines.size() && lines[j] != "0"; j += 2) {
            if (lines[j] == "10") x = std::stod(lines[j + 1]);
            if (lines[j] == "20") vertices.emplace_back(x, std::stod(lines[j + 1]));
        }
        polylines.push_back(std::move(vertices));
    }
    return polylines;
}

// The points of an SVG path's data, read as a polyline (the drawing's curves run through their
// control points).
std::vector<Place> PathPoints(const std::string& data) {
    std::vector<double> numbers;
    const std::regex number(R"([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)");
    for (std::sregex_iterator it(data.begin(), data.end(), number), end; it != end; ++it)
        numbers.push_back(std::stod(it->str()));
    std::vector<Place> points;
    for (std::size_t k = 0; k + 1 < numbers.size(); k += 2) points.emplace_back(numbers[k], numbers[k + 1]);
    return points;
}

TEST(CurveImages, AnImageLaterLinesNameIsMetWhereItsSourceMapsAndDrawnThere) {
    if (access("/usr/bin/xmllint", X_OK) != 0) GTEST_SKIP() << "xmllint is not installed";
    struct Run {
        const Row* row;
        std::vector<std::string> args;
        std::string answer;
    };
    std::vector<Run> runs;
    for (std::size_t r = 0; r < Rows().size(); ++r) {
        const std::vector<std::string> formats = {"xml", "svg", "dxf", "equationformats=string"};
        for (int seed : RowSeeds(r, 20, 5)) {
            runs.push_back({&Rows()[r], formats, ""});
            runs.back().args.push_back("seed=" + std::to_string(seed));
        }
        for (int seed : RowSeeds(r, 10, 3)) {
            runs.push_back({&Rows()[r], formats, ""});
            runs.back().args.push_back("nooptimize");
            runs.back().args.push_back("seed=" + std::to_string(seed));
        }
    }
    ForEachInParallel(runs.size(), [&](std::size_t k) {
        Run& run = runs[k];
        const Row& row = *run.row;
        const ProcessResult result = RunProcess(LUMBRA_BIN, run.args, row.program, false, 300);
        std::string& answer = run.answer;
        if (result.exitStatus != 0) {
            answer = "exit " + std::to_string(result.exitStatus);
            return;
        }
        const std::vector<std::string> fields =
            JqFields(result.out, {R"jq(.errors | map("\(.line) \(.message)") | join("; "))jq", ".xml", ".svg", ".dxf",
                                  R"jq([.equations[]?.string] | join(" "))jq"});
        if (fields[0] != row.errors) answer += "errors: " + fields[0] + "; ";
        // Each point at one of the places, no two at one.
        std::vector<bool> taken(row.places.size(), false);
        std::vector<Place> found;
        for (const std::string& name : row.points) {
            const Place p = PointIn(fields[1], name);
            found.push_back(p);
            bool placed = false;
            for (std::size_t i = 0; i < row.places.size() && !placed; ++i)
                if (!taken[i] && Apart(p, row.places[i]) <= 1e-7) taken[i] = placed = true;
            if (!placed) answer += name + " at (" + std::to_string(p.first) + ", " + std::to_string(p.second) + "); ";
        }
        if (!std::isnan(row.measure) &&
            !(fields[4].size() && std::fabs(std::stod(fields[4]) - row.measure) <= 1e-9 * row.measure))
            answer += "the measure reads " + fields[4] + "; ";
        if (found.empty()) return;
        // The image is drawn through the points: the svg's path of g, and a polyline of the dxf.
        const std::string data =
            RunProcess("/usr/bin/xmllint", {"--xpath", "string(//*[@id='g']/@d)", "-"}, fields[2], false, 60).out;
        const std::vector<Place> path = PathPoints(data);
        // Within a hundredth of the point's size beyond 10: the drawings sample the curve, by the
        // pixels of a view that grows with the figure.
        const auto near = [](Place p) {
            return 1e-2 * std::max({1.0, std::fabs(p.first) / 10, std::fabs(p.second) / 10});
        };
        for (const Place& p : found)
            if (!(FromPolyline(path, p) <= near(p))) answer += "the svg draws no g through a point; ";
        const std::vector<std::vector<Place>> polylines = DxfPolylines(fields[3]);
        if (std::none_of(polylines.begin(), polylines.end(), [&](const std::vector<Place>& line) {
                return std::all_of(found.begin(), found.end(),
                                   [&](Place p) { return FromPolyline(line, p) <= near(p); });
            }))
            answer += "the dxf draws no curve through the points; ";
    });
    for (const Run& run : runs)
        EXPECT_EQ(run.answer, "") << run.row->what << " with " << run.args.back()
                                  << (run.args.size() > 5 ? " nooptimize" : "");
}

// The least and greatest x of a drawn polyline.
Place XExtent(const std::vector<Place>& line) {
    Place extent = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const Place& p : line) extent = {std::min(extent.first, p.first), std::max(extent.second, p.first)};
    return extent;
}

// An image of a graph that no range bounds has no ends either: the "svg" and the "dxf" trace it
// across the whole view, as they trace the graph itself, whatever the view's size and whichever
// transformations make it. The graph f spans the view by its own rule; the image h must span it
// too, in the svg's path (read with xmllint) and in a polyline of the dxf.
TEST(CurveImages, AnImageOfAGraphWithoutARangeSpansTheView) {
    if (access("/usr/bin/xmllint", X_OK) != 0) GTEST_SKIP() << "xmllint is not installed";
    struct Case {
        const char* what;
        const char* program;
    };
    const std::vector<Case> cases = {
        {"a half turn, the figure 40 wide",
         "function f sin(x)+3\ncoordinates O 0 0\nrotationtransform r O pi\ntransformcurve h r f\n"
         "coordinates A 20 0\ncoordinates B -20 0\n"},
        {"a half turn in a view the program gives",
         "viewbox -30 -8 30 8\nfunction f sin(x)+3\ncoordinates O 0 0\nrotationtransform r O pi\n"
         "transformcurve h r f\n"},
        {"a reflection in the x axis",
         "function f x/4+3\nline m\ncoefficients m 0 1 0\nreflectiontransform r m\ntransformcurve h r f\n"
         "coordinates A 15 0\ncoordinates B -15 0\n"},
        {"a half turn of the graph's translate",
         "function f sin(x)+3\nvector v P Q\ncoordinates P 0 0\ncoordinates Q 1 0\ntranslationtransform t v\n"
         "transformcurve g t f\ncoordinates O 0 0\nrotationtransform r O pi\ntransformcurve h r g\n"
         "coordinates A 20 0\ncoordinates B -20 0\n"},
    };
    std::vector<std::string> answers(cases.size());
    ForEachInParallel(cases.size(), [&](std::size_t k) {
        const ProcessResult result = RunProcess(LUMBRA_BIN, {"seed=1", "svg", "dxf"}, cases[k].program, false, 300);
        std::string& answer = answers[k];
        if (result.exitStatus != 0) {
            answer = "exit " + std::to_string(result.exitStatus);
            return;
        }
        const std::vector<std::string> fields = JqFields(result.out, {R"jq(.errors | length)jq", ".svg", ".dxf"});
        if (fields[0] != "0") answer += fields[0] + " diagnostics; ";
        auto drawn = [&](const char* id) {
            const std::string xpath = std::string("string(//*[@id='") + id + "']/@d)";
            return XExtent(
                PathPoints(RunProcess("/usr/bin/xmllint", {"--xpath", xpath, "-"}, fields[1], false, 60).out));
        };
        const Place view = drawn("f"), image = drawn("h");
        if (!(view.second - view.first > 20)) answer += "the graph spans no view; ";
        if (!(image.first <= view.first + 1e-6 && image.second >= view.second - 1e-6))
            answer += "the svg draws h over " + std::to_string(image.first) + " to " + std::to_string(image.second) +
                      " of " + std::to_string(view.first) + " to " + std::to_string(view.second) + "; ";
        // The graph's polyline and the image's each span the view.
        int spanning = 0;
        for (const std::vector<Place>& line : DxfPolylines(fields[2])) {
            const Place extent = XExtent(line);
            if (extent.first <= view.first + 1e-6 && extent.second >= view.second - 1e-6) ++spanning;
        }
        if (spanning < 2) answer += "the dxf spans the view with " + std::to_string(spanning) + " polylines; ";
    });
    for (std::size_t k = 0; k < cases.size(); ++k) EXPECT_EQ(answers[k], "") << cases[k].what;
}

} // namespace

#endif
