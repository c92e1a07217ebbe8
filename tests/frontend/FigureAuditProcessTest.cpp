// Figures that the solver drew otherwise than their lines ask are said against those lines, at
// every seed, with and without the fit; one row per program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

struct Row {
    const char* what;
    const char* program;
    // The diagnostics as "line type message", one a line, then the measures' "string" texts.
    const char* expected;
};

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        // No point of the segment is 6 from A: the point is drawn off the segment.
        {"a point on a segment held 6 from an end of a segment of length 4",
         "coordinates A 0 0\ncoordinates B 4 0\npointonsegment P AB\ndistance A P 6\n",
         "3 overconstraint_error P causes an overconstraint.\n"},
        // |CB| is at most 2: a circle about C through B has no radius 4.
        {"an impossible radius",
         "triangle A B C\ndistance C A 1\ncircle c0 A B\nradius c0 1\ncircle c1 C B\nradius c1 4\n",
         "5 overconstraint_error c1 causes an overconstraint.\n"
         "6 overconstraint_error radius c1 4 causes an overconstraint.\n"},
        // An arm of no length has no bisector.
        {"a bisector of coincident points", "anglebisector b A B C\ncoordinates B 0 0\ncoordinates C 0 0\n",
         "1 overconstraint_error b causes an overconstraint.\n"},
        // At 1e16 the coordinates are two apart at best: no length of 1 can be shown there.
        {"a length below what the numbers tell apart far from the origin",
         "point A sketch=(1e16,0)\npoint B\ndistance A B 1\n",
         "3 overconstraint_error distance A B 1 causes an overconstraint.\n"},
        // The tangent at T touches the circle at T.
        {"a tangent to a circle at a named point",
         "coordinates O 0 0\ncircle c O\nradius c 1\nline l\ncurvetangent c l T\nmeasure distance(O,l)\n"
         "measure distance(T,l)\nmeasure distance(O,T)\n",
         "1\n0\n1\n"},
    };
    return rows;
}

// The diagnostics, then the measures, of a run's output.
std::string Answer(const std::string& out) {
    std::string answer;
    const std::regex error(
        R"re("line": (-?\d+),\s*"command": "(?:[^"\\]|\\.)*",\s*"type": "([a-z_]+)",\s*"message": "((?:[^"\\]|\\.)*)")re");
    for (std::sregex_iterator it(out.begin(), out.end(), error), end; it != end; ++it)
        answer += (*it)[1].str() + " " + (*it)[2].str() + " " + (*it)[3].str() + "\n";
    const std::regex measure(R"re("string": "((?:[^"\\]|\\.)*)")re");
    for (std::sregex_iterator it(out.begin(), out.end(), measure), end; it != end; ++it)
        answer += (*it)[1].str() + "\n";
    return answer;
}

// The arguments of a row's runs: seeds 1 to 20 fitted and 1 to 10 with nooptimize, as CI
// samples them, each asking for the "xml".
std::vector<std::vector<std::string>> RowRunArguments(std::size_t row) {
    std::vector<std::vector<std::string>> runs;
    for (int seed : RowSeeds(row, 20, 6)) runs.push_back({"xml", "seed=" + std::to_string(seed)});
    for (int seed : RowSeeds(row, 10, 3)) runs.push_back({"xml", "nooptimize", "seed=" + std::to_string(seed)});
    return runs;
}

// Runs each row at its seeds and judges each run's output, the judgement empty where the run is
// right; a run that exits otherwise than with 0 is wrong as such.
template <class Case, class Judge>
void ExpectEveryRunJudgedRight(const std::vector<Case>& cases, Judge judge) {
    struct Run {
        const Case* row;
        std::vector<std::string> args;
        std::string answer;
    };
    std::vector<Run> runs;
    for (std::size_t r = 0; r < cases.size(); ++r)
        for (std::vector<std::string>& args : RowRunArguments(r)) runs.push_back({&cases[r], std::move(args), ""});
    ForEachInParallel(runs.size(), [&](std::size_t k) {
        Run& run = runs[k];
        const ProcessResult result = RunProcess(LUMBRA_BIN, run.args, run.row->program, false, 300);
        if (result.exitStatus != 0) {
            run.answer = "exit " + std::to_string(result.exitStatus);
            return;
        }
        judge(*run.row, result.out, run.answer);
    });
    for (const Run& run : runs)
        EXPECT_EQ(run.answer, "") << run.row->what << " with " << run.args.back()
                                  << (run.args.size() > 2 ? " nooptimize" : "");
}

TEST(FigureAuditProcess, EveryProgramAtSeedsOneToTwentyAndOneToTenWithoutTheFit) {
    struct Run {
        const Row* row;
        std::vector<std::string> args;
        std::string answer;
    };
    std::vector<Run> runs;
    for (const Row& row : Rows()) {
        for (int seed = 1; seed <= 20; ++seed)
            runs.push_back({&row, {"equationformats=string", "seed=" + std::to_string(seed)}, ""});
        for (int seed = 1; seed <= 10; ++seed)
            runs.push_back({&row, {"equationformats=string", "nooptimize", "seed=" + std::to_string(seed)}, ""});
    }
    ForEachInParallel(runs.size(), [&](std::size_t k) {
        const ProcessResult result = RunProcess(LUMBRA_BIN, runs[k].args, runs[k].row->program, false, 300);
        runs[k].answer = result.exitStatus == 0 ? Answer(result.out) : "exit " + std::to_string(result.exitStatus);
    });
    for (const Run& run : runs)
        EXPECT_EQ(run.answer, run.row->expected)
            << run.row->what << " with " << run.args.back() << (run.args.size() > 2 ? " nooptimize" : "");
}

// The point of that name in the run's "xml"; NaN where it has none.
std::pair<double, double> PointIn(const std::string& xml, const std::string& name) {
    const std::regex point("<point id='" + name + "' name='[^']*' x='([^']*)' y='([^']*)'");
    std::smatch found;
    if (!std::regex_search(xml, found, point)) return {NAN, NAN};
    return {std::stod(found[1]), std::stod(found[2])};
}

// A line whose figure the solve may draw otherwise: at every seed, fitted or not, the drawn figure
// meets it (a distance of two points, or the angle at the second of three), or "errors" names it.
// Each case runs at a sample of seeds 1 to 20, and of 1 to 10 without the fit (every seed with
// LUMBRA_TEST_SEEDS=all).
TEST(FigureAuditProcess, ALineTheFigureMissesIsSaid) {
    struct Case {
        const char* what;
        const char* program;
        int line;
        std::vector<std::string> points; // two for a distance, three for an angle at the middle one
        double value;
        // Of the points, where the line asks neither: the sum of the distances from the first to
        // the others (a point on an ellipse, its foci).
        bool focal_sum = false;
    };
    const std::vector<Case> cases = {
        {"an angle after a dropped line",
         "point A\npoint B\ndistance A B 1\ndistance B A 1\npoint C\nangle A B C 1\n",
         6,
         {"A", "B", "C"},
         1.0},
        // The angle's first side lies along a segment the point is on, in a small figure.
        {"an angle on a side through a point on a segment",
         "value s1 0.001783382621433043\ncoordinates T3 s1 -0.0005293037506811089\nvalue s2 1/500\n"
         "value s3 arccos(-3/5)\npoint S\ndistance ST3 s2\ndirection T3S s3\npointonsegment R5 ST3\n"
         "angle R5 T3 T5 5*pi/9\ndistance T3 T5 0.000617549\npoint Q5\ndistance R5 Q5 1/800*sqrt(5)\n"
         "slope Q5R5 -0.5088007914333113\npointonsegment W T5T3\n",
         9,
         {"R5", "T3", "T5"},
         5 * M_PI / 9},
        // The solve may move a value the program gave; the line still asks the given value.
        {"a distance of a given value beside a line that names no transformation",
         "coordinates S3 -1.95 -5/2\ncoordinates V3 4*cos(-0.73205599) 4*sin(-0.73205599)\nvalue s1 7/4*sqrt(3)\n"
         "value s2 2.36\npoint R3\ndistance V3 R3 s1\ndistance R3 S3 s2\npointonsegment U1 V3R3\n"
         "distance V3 U1 7/8\npointonsegment A R3V3\ntransformimage Q9 t3 S3\ncoordinates S7 0 1/3\n"
         "value s6 4\npoint T9\ndistance S7 T9 1/4*sqrt(5)\ndistance T9 U1 s6\n",
         16,
         {"T9", "U1"},
         4.0},
        {"a distance of a given value after a reflection",
         "value s1 2.11652\ncoordinates P1 3 s1\npoint W7\ndistance P1 W7 5/2\nslope W7P1 -1\n"
         "angle P1 W7 B 4*pi/9\ndistance W7 B 1.67506\npoint Q9\ndistance W7 Q9 3/2\ndistance Q9 B 1.01043\n"
         "value s3 1\npoint R\ndistance P1R s3\nslope RP1 -3/2\nline l4\nreflectiontransform r5 P1R\n"
         "transformimage T1 r5 Q9\npoint P2\ncircle k6 W7\nvalue s7 0.771296\npoint Q3\ndistance Q9 Q3 2.2176\n"
         "distance Q3 R s7\n",
         23,
         {"Q3", "R"},
         0.771296},
        // An ellipse tens of thousands across: the squared terms of its equation fall below the
        // kernel's zero, and a point placed far off it was taken to lie on it.
        {"a point at a distance from a line on an ellipse tens of thousands across",
         "coordinates F1 -10000 0\ncoordinates F2 10000 0\ncoordinates E 0 10000\nellipse X F1 F2 E\n"
         "coordinates A 30000 25000\ncoordinates B -20000 30000\nline m\ncoefficients m 0.3 1 -40000\npoint P\n"
         "distance P m 29034.466103800023\nincident P X\n",
         11,
         {"P", "F1", "F2"},
         20000 * std::sqrt(2.0),
         true},
        // The ellipse is drawn through its free points; the equation asks one whose focal sum is 5000.
        {"an ellipse through its foci and a point, held to an equation",
         "ellipse elq3 R9 Q5 P8\nequation elq3 \"(x-(-1000))^2/1000000+(y-(-1875))^2/6250000=1\"\n",
         2,
         {"P8", "R9", "Q5"},
         5000.0,
         true},
    };
    ExpectEveryRunJudgedRight(cases, [](const Case& row, const std::string& out, std::string& answer) {
        const std::vector<std::string> fields =
            JqFields(out, {"any(.errors[]; .line == " + std::to_string(row.line) + ")", ".xml"});
        if (fields[0] == "true") return;
        std::vector<std::pair<double, double>> p;
        for (const std::string& name : row.points) p.push_back(PointIn(fields[1], name));
        double measured = std::hypot(p[0].first - p[1].first, p[0].second - p[1].second);
        if (row.focal_sum) {
            measured += std::hypot(p[0].first - p[2].first, p[0].second - p[2].second);
        } else if (p.size() == 3) {
            const double ux = p[0].first - p[1].first, uy = p[0].second - p[1].second;
            const double vx = p[2].first - p[1].first, vy = p[2].second - p[1].second;
            measured = std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy);
        }
        // The figure is written to 15 digits.
        if (!(std::fabs(measured - row.value) <= 1e-7 * std::max(1.0, std::fabs(row.value))))
            answer = "unsaid, and measured " + std::to_string(measured);
    });
}

// A conic its equation gives exists at every size: the figure meets the equation at every seed,
// fitted or not, its free point on the curve (the sum of its distances from the foci is the major
// axis), and "errors" is empty. The quadratic terms of an ellipse some thousands across are
// millionths and less.
TEST(FigureAuditProcess, AConicItsEquationGivesIsMetAtEverySize) {
    struct Case {
        const char* what;
        const char* program;
        double major_axis;
    };
    const std::vector<Case> cases = {
        {"an ellipse 5,000 across",
         "ellipse elq3 R9 Q5 P8\nequation elq3 \"(x-(-1000))^2/1000000+(y-(-1875))^2/6250000=1\"\n", 5000.0},
        {"an ellipse 150,000 across",
         "ellipse e F G P\nequation e \"(x-30000)^2/900000000+(y-20000)^2/5625000000=1\"\n", 150000.0},
    };
    ExpectEveryRunJudgedRight(cases, [](const Case& row, const std::string& out, std::string& answer) {
        const std::vector<std::string> fields =
            JqFields(out, {R"jq(.errors | map("\(.line) \(.message)") | join("; "))jq", ".xml"});
        if (!fields[0].empty()) answer = "errors: " + fields[0] + "; ";
        // The conic's points, in the order its line names them: two foci and the point on it.
        const std::regex conic("<conic id='[^']*' type='0' focus0='([^']*)' focus1='([^']*)' perimeter0='([^']*)'");
        std::smatch names;
        if (!std::regex_search(fields[1], names, conic)) {
            answer += "no conic in the xml";
            return;
        }
        const auto f = PointIn(fields[1], names[1]), g = PointIn(fields[1], names[2]), p = PointIn(fields[1], names[3]);
        const double sum =
            std::hypot(p.first - f.first, p.second - f.second) + std::hypot(p.first - g.first, p.second - g.second);
        if (!(std::fabs(sum - row.major_axis) <= 1e-7 * row.major_axis))
            answer += "the focal sum is " + std::to_string(sum);
    });
}

// The POINT entities of a DXF drawing, as (x, y).
std::vector<std::pair<double, double>> DxfPoints(const std::string& dxf) {
    std::vector<std::string> lines;
    std::istringstream in(dxf);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::vector<std::pair<double, double>> points;
    for (std::size_t k = 0; k + 1 < lines.size(); k += 2) {
        if (lines[k] != "0" || lines[k + 1] != "POINT") continue;
        std::pair<double, double> p{NAN, NAN};
        for (std::size_t j = k + 2; j + 1 < lines.size() && lines[j] != "0"; j += 2) {
            if (lines[j] == "10") p.first = std::stod(lines[j + 1]);
            if (lines[j] == "20") p.second = std::stod(lines[j + 1]);
        }
        points.push_back(p);
    }
    return points;
}

// A line along an asymptote meets the hyperbola nowhere: the meeting is said, and no output draws
// it, the model document naming no such point and no number beyond the finite ones.
TEST(FigureAuditProcess, AMeetingAtInfinityIsSaidAndDrawnNowhere) {
    if (access("/usr/bin/xmllint", X_OK) != 0) GTEST_SKIP() << "xmllint is not installed";
    const std::string program =
        "coordinates F1 -5 0\ncoordinates F2 5 0\ncoordinates P 5 16/3\nhyperbola h F1 F2 P\n"
        "line a\ncoefficients a 4 -3 0\nintersection X a h\n";
    std::vector<std::vector<std::string>> runs;
    for (int seed : RowSeeds(0, 20, 4)) runs.push_back({"xml", "dxf", "svg", "app", "seed=" + std::to_string(seed)});
    for (int seed : RowSeeds(0, 10, 2))
        runs.push_back({"xml", "dxf", "svg", "app", "nooptimize", "seed=" + std::to_string(seed)});
    std::vector<std::string> answers(runs.size());
    ForEachInParallel(runs.size(), [&](std::size_t k) {
        const ProcessResult result = RunProcess(LUMBRA_BIN, runs[k], program, false, 300);
        if (result.exitStatus != 0) {
            answers[k] = "exit " + std::to_string(result.exitStatus);
            return;
        }
        const std::vector<std::string> fields = JqFields(
            result.out, {R"jq(.errors | map("\(.line) \(.message)") | join("; "))jq", ".xml", ".dxf", ".svg", ".app"});
        std::string& answer = answers[k];
        if (fields[0] != "7 X causes an overconstraint.") answer += "errors: " + fields[0] + "; ";
        auto xpath = [](const std::string& document, const std::string& path) {
            std::string out = RunProcess("/usr/bin/xmllint", {"--xpath", path, "-"}, document, false, 60).out;
            while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back()))) out.pop_back();
            return out;
        };
        if (xpath(fields[1], "count(//point[@id='X'])") != "0") answer += "the xml holds X; ";
        if (xpath(fields[1], "count(//@*[contains(., 'infinity')])") != "0") answer += "the xml holds infinity; ";
        if (xpath(fields[3], "count(//*[normalize-space(text())='X'])") != "0") answer += "the svg labels X; ";
        const std::vector<std::pair<double, double>> drawn = DxfPoints(fields[2]);
        const std::vector<std::pair<double, double>> own = {{-5, 0}, {5, 0}, {5, 16.0 / 3}};
        for (auto [x, y] : drawn)
            if (std::none_of(own.begin(), own.end(),
                             [x, y](auto p) { return std::hypot(p.first - x, p.second - y) < 1e-6; }))
                answer += "the dxf draws a point at (" + std::to_string(x) + ", " + std::to_string(y) + "); ";
        if (drawn.size() != own.size()) answer += "the dxf draws " + std::to_string(drawn.size()) + " points; ";
        if (std::regex_search(fields[4], std::regex(R"(drawString\([^;]*"X")"))) answer += "the page labels X; ";
    });
    for (std::size_t k = 0; k < runs.size(); ++k) EXPECT_EQ(answers[k], "") << runs[k].back();
}

} // namespace

#endif
