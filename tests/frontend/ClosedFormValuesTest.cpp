// A closed form is the run's quantity wherever its variables stand: every term of the
// program's numbers stays however small they are, and a notation that real readers evaluate
// gives the real value where the figure is real. Each form is read back by python, node and
// gcc at the values of the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

const char* const kPython = "/usr/bin/python3";
const char* const kNode = "/usr/bin/node";
const char* const kGcc = "/usr/bin/gcc";

std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\n";
    return text;
}

std::string Field(const std::string& json, const std::string& filter) {
    const std::vector<std::string> fields = JqFields(json, {filter});
    return fields.empty() ? std::string() : fields[0];
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// A file in a folder of this process's own: the suite's tests run side by side as processes of
// their own, and the readers' files keep their names.
std::string TmpPath(const std::string& name) {
    const std::string dir = std::string(LUMBRA_TEST_TMPDIR) + "/" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

using Bindings = std::vector<std::pair<std::string, double>>;

// The values a reader prints for a form of its notation, the program's values bound first; a
// point's form (statements that set _x and _y) gives two. Empty with the reader's words in log
// when it fails.
std::vector<double> ReadBack(const std::string& notation, const std::string& form, const Bindings& bindings,
                             const std::string& name, std::string& log) {
    const bool point = form.find("_x=") != std::string::npos;
    std::string text;
    ProcessResult r;
    const std::string file = TmpPath(name);
    if (notation == "python") {
        text = "import math\n";
        for (const auto& [variable, value] : bindings) text += variable + " = " + Number(value) + "\n";
        text += point ? form + "print(repr(_x))\nprint(repr(_y))\n" : "print(repr(float(" + form + ")))\n";
        std::ofstream(file + ".py") << text;
        r = RunProcess(kPython, {file + ".py"}, "");
    } else if (notation == "javascript") {
        for (const auto& [variable, value] : bindings) text += "const " + variable + " = " + Number(value) + ";\n";
        text += point ? "let _x, _y;\n" + form + "console.log(String(_x));\nconsole.log(String(_y));\n"
                      : "console.log(String(" + form + "));\n";
        std::ofstream(file + ".js") << text;
        r = RunProcess(kNode, {file + ".js"}, "");
    } else if (notation == "java") {
        text = "public class Forms {\n    public static void main(String[] args) {\n";
        for (const auto& [variable, value] : bindings)
            text += "        double " + variable + " = " + Number(value) + ";\n";
        text += "        System.out.println(Double.toString(" + form + "));\n    }\n}\n";
        std::filesystem::create_directories(file);
        std::ofstream(file + "/Forms.java") << text;
        const ProcessResult built = RunProcess("/usr/bin/javac", {"-nowarn", file + "/Forms.java"}, "");
        r = built.exitStatus == 0 ? RunProcess("/usr/bin/java", {"-cp", file, "Forms"}, "") : built;
    } else {
        text = "#include <math.h>\n#include <stdio.h>\nint main(void)\n{\n";
        for (const auto& [variable, value] : bindings) text += "    double " + variable + " = " + Number(value) + ";\n";
        text += point ? "    double _x, _y;\n" + form + "    printf(\"%.17g\\n%.17g\\n\", _x, _y);\n"
                      : "    printf(\"%.17g\\n\", (double)(" + form + "));\n";
        std::ofstream(file + ".c") << text + "    return 0;\n}\n";
        const ProcessResult built = RunProcess(kGcc, {"-w", "-o", file + ".exe", file + ".c", "-lm"}, "");
        r = built.exitStatus == 0 ? RunProcess(file + ".exe", {}, "") : built;
    }
    log = text + r.out + r.err;
    std::vector<double> values;
    if (r.exitStatus != 0) return values;
    std::size_t at = 0;
    while (at < r.out.size()) {
        const std::size_t end = r.out.find('\n', at);
        const std::string line = r.out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty()) values.push_back(std::strtod(line.c_str(), nullptr));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return values;
}

struct Row {
    const char* name;
    std::string program;
    Bindings bindings;
    // The value of each measurement, a point's coordinates one after the other.
    std::vector<double> values;
    // Whether only the values' magnitudes are the figure's: a mirror image's coordinates differ in sign.
    bool magnitudes = false;
    // The relative error each value may have.
    double tolerance = 1e-9;
};

// The runs of the program at seeds 1 to seeds, with the notations the readers read.
std::vector<ProcessResult> Runs(const std::string& program, int seeds, bool nooptimize = false) {
    std::vector<ProcessResult> runs(static_cast<std::size_t>(seeds));
    ForEachInParallel(runs.size(), [&](std::size_t k) {
        std::vector<std::string> args = {"equationformats=string,python,javascript,c", "seed=" + std::to_string(k + 1)};
        if (nooptimize) args.push_back("nooptimize");
        runs[k] = RunProcess(LUMBRA_BIN, args, program, false, 300);
    });
    return runs;
}

// The runs of the program at the given seeds.
std::vector<ProcessResult> Runs(const std::string& program, const std::vector<int>& seeds, bool nooptimize) {
    std::vector<ProcessResult> runs(seeds.size());
    ForEachInParallel(runs.size(), [&](std::size_t k) {
        std::vector<std::string> args = {"equationformats=string,python,javascript,c",
                                         "seed=" + std::to_string(seeds[k])};
        if (nooptimize) args.push_back("nooptimize");
        runs[k] = RunProcess(LUMBRA_BIN, args, program, false, 300);
    });
    return runs;
}

// Every notation a real reader evaluates, read back, gives the values in each run (made at the
// given seeds, or else at seeds 1, 2, …).
void ExpectReadersGiveTheValues(const Row& row, const std::vector<ProcessResult>& runs,
                                const std::vector<int>& seeds = {}) {
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const std::string seed = std::to_string(k < seeds.size() ? seeds[k] : static_cast<int>(k + 1));
        SCOPED_TRACE(std::string(row.name) + ", seed=" + seed);
        const ProcessResult& run = runs[k];
        if (run.exitStatus != 0 || Field(run.out, ".errors | length") != "0") {
            ADD_FAILURE() << run.err << run.out.substr(0, 2000);
            continue;
        }
        for (const char* notation : {"python", "javascript", "c"}) {
            SCOPED_TRACE(notation);
            std::vector<double> got;
            std::string log;
            const int count = std::atoi(Field(run.out, ".equations | length").c_str());
            for (int i = 0; i < count; ++i) {
                const std::string form = Field(run.out, ".equations[" + std::to_string(i) + "]." + notation);
                const std::vector<double> values =
                    ReadBack(notation, form, row.bindings, "closed_form_" + seed + "_" + std::to_string(i), log);
                if (values.empty()) ADD_FAILURE() << log;
                got.insert(got.end(), values.begin(), values.end());
            }
            if (got.size() != row.values.size()) {
                ADD_FAILURE() << got.size() << " values for " << row.values.size() << "\n" << log;
                continue;
            }
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_NEAR(row.magnitudes ? std::fabs(got[i]) : got[i],
                            row.magnitudes ? std::fabs(row.values[i]) : row.values[i],
                            row.tolerance * std::max(std::fabs(row.values[i]), 1e-9))
                    << "value " << i << ": " << Field(run.out, "[.equations[].string]");
        }
    }
}

class ClosedFormValues : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {kPython, kNode, kGcc, "/usr/bin/jq"})
            if (access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed";
    }
};

// The distance of two points a ten-thousandth apart keeps W's 0.00003, the perimeter of the
// orthic triangle of (0,0), (14,0), (p,q) has no root of a number negative on the figure, and a
// measure in variables the figure fixes reads them as its numbers.
TEST_F(ClosedFormValues, EveryReaderGivesTheRunsValue) {
    const double a = 2, p = 5, q = 12;
    const double orthic = 28 * q * q / (std::sqrt(p * p + q * q) * std::sqrt((14 - p) * (14 - p) + q * q));
    const Row rows[] = {
        {"a term of small numbers",
         Lines({"value a 2", "coordinates F 0.0001 a*0.0001", "coordinates W 0 0.00003", "measure distance(F,W)"}),
         {{"a", a}},
         {std::hypot(0.0001, a * 0.0001 - 0.00003)}},
        {"the orthic triangle's perimeter",
         Lines({"value p 5", "value q 12", "coordinates A 0 0", "coordinates B 14 0", "coordinates C p q",
                "altitude D A B C", "altitude E B C A", "altitude F C A B", "measure perimeter(D,E,F)",
                "measure distance(D,E)+distance(E,F)+distance(F,D)"}),
         {{"p", p}, {"q", q}},
         {orthic, orthic}},
        // The foci of an ellipse through five given points are free placement variables that the
        // held incidences fix: each is the number the figure gives it, a focus on either side.
        {"the foci of an ellipse five points fix",
         Lines({"coordinates P 0 3", "coordinates Q 5 0", "coordinates R -5 0", "coordinates S 3 2.4",
                "coordinates U -3 -2.4", "point F", "point G", "ellipse e F G P", "incident Q e", "incident R e",
                "incident S e", "incident U e", "measure coordinates(F)", "measure distance(F,G)"}),
         {},
         {4, 0, 8},
         true},
    };
    for (const Row& row : rows) ExpectReadersGiveTheValues(row, Runs(row.program, 5));
}

// A size is its number wherever the figure's values stand: the radii of the circumcircle, the
// incircle and the excircle of the triangle (0,0), (14,0), (p,q), its area, C's distance from AB,
// B's from the line AC, the incircle's centre's from its contact and the second moment about the
// horizontal axis through the centroid, read at the program's values and at q = -12, the
// triangle turned over. Written from the triangle's signed cross product, each had kept the sign
// it had at the figure, and read negative turned over.
TEST_F(ClosedFormValues, ASizeIsItsNumberWhenTheFigureTurnsOver) {
    const std::string program = Lines({"value p 5",
                                       "value q 12",
                                       "coordinates A 0 0",
                                       "coordinates B 14 0",
                                       "coordinates C p q",
                                       "circumcircle c O A B C",
                                       "incircle i I T A B C",
                                       "excircle e E S A B C",
                                       "polygon A B C",
                                       "line l",
                                       "incident l A",
                                       "incident l C",
                                       "measure radius(c)",
                                       "measure radius(i)",
                                       "measure radius(e)",
                                       "measure area(ABC)",
                                       "measure distance(C,AB)",
                                       "measure distance(B,l)",
                                       "measure distance(I,T)",
                                       "measure Ix(A,B,C)"});
    std::vector<Row> rows;
    for (const double q : {12.0, -12.0}) {
        const double p = 5, ab = 14, bc = std::hypot(14 - p, q), ca = std::hypot(p, q);
        const double area = ab * std::fabs(q) / 2, half = (ab + bc + ca) / 2, inradius = area / half;
        rows.push_back({q > 0 ? "at the figure" : "turned over",
                        program,
                        {{"p", p}, {"q", q}},
                        {ab * bc * ca / (4 * area), inradius, area / (half - bc), area, std::fabs(q), 2 * area / ca,
                         inradius, ab * std::pow(std::fabs(q), 3) / 36}});
    }
    for (const bool nooptimize : {false, true}) {
        const std::vector<int> seeds = nooptimize ? RowSeeds(1, 10, 1) : RowSeeds(0, 20, 1);
        SCOPED_TRACE(nooptimize ? "nooptimize" : "fitted");
        const std::vector<ProcessResult> runs = Runs(program, seeds, nooptimize);
        for (const Row& row : rows) ExpectReadersGiveTheValues(row, runs, seeds);
    }
}

// A regular hexagon and a regular heptagon fixed by equal chords of a unit circle: the numeric
// solve meets the last chord, so the symbolic figure keeps free angles, yet every measure is
// fixed. Each is the same text at every seed, fitted and with nooptimize, in no variable: the
// hexagon's exact values, the heptagon's numbers rounded where the seed cannot reach them, and
// the distances that free variables read where the figure fixes them.
TEST_F(ClosedFormValues, AQuantityTheFigureFixesIsTheSameTextAtEverySeed) {
    const double pi = std::acos(-1.0);
    const Row rows[] = {
        {"the regular hexagon",
         Lines({"cyclicpolygon c O A B C D E F", "coordinates O 0 0", "radius c 1", "direction OA 0", "congruent AB BC",
                "congruent BC CD", "congruent CD DE", "congruent DE EF", "congruent EF AF", "measure area(A,B,C,D,E,F)",
                "measure angle(A,B,C)", "measure coordinates(B)"}),
         {},
         {1.5 * std::sqrt(3.0), 2 * pi / 3, -0.5, std::sqrt(3.0) / 2},
         true},
        {"the regular heptagon",
         Lines({"coordinates O 0 0", "cyclicpolygon w O P1 P2 P3 P4 P5 P6 P7", "radius w 1", "congruent P1P2 P2P3",
                "congruent P2P3 P3P4", "congruent P3P4 P4P5", "congruent P4P5 P5P6", "congruent P5P6 P6P7",
                "congruent P6P7 P7P1", "convex P1 P2 P3 P4 P5 P6 P7", "measure area(P1,P2,P3,P4,P5,P6,P7)",
                "measure distance(P1,P2)", "anglemode degrees"}),
         {},
         {3.5 * std::sin(2 * pi / 7), 2 * std::sin(pi / 7)}},
        // A free variable that two distances alone read is the distance the figure gives it,
        // not a name of its own.
        {"free variables two distances fix",
         Lines({"coordinates F 0 1", "coordinates G 0 -3", "line d", "coefficients d 0 1 1", "line m",
                "coefficients m 1 0 -2", "point P", "incident P m", "distance P F s", "distance P G s", "point Q",
                "incident Q m", "distance Q F t", "distance Q d t", "measure s", "measure 2*t+1"}),
         {},
         {2 * std::sqrt(2.0), 5}},
        {"free variables distances from lines fix",
         Lines({"line l1",
                "coefficients l1 0 1 0",
                "line l2",
                "coefficients l2 1 0 0",
                "line m",
                "coefficients m 1 1 -6",
                "point P",
                "incident P m",
                "distance P l1 s",
                "distance P l2 s",
                "line k",
                "coefficients k 0 1 -10",
                "line n",
                "coefficients n 1 -1 -20",
                "point Q",
                "incident Q n",
                "distance Q l1 t",
                "distance Q k t",
                "coordinates A 0 -30",
                "coordinates B 4 -30",
                "coordinates C 0 -27",
                "segment A B",
                "segment B C",
                "segment C A",
                "point R",
                "distance R AB u",
                "distance R BC u",
                "distance R CA u",
                "insidetriangle R A B C",
                "measure s",
                "measure t",
                "measure u"}),
         {},
         {3, 5, 1}},
        {"a free variable a circle and a line fix",
         Lines({"coordinates O 0 0", "circle c O", "radius c 1", "line l", "coefficients l 0 1 3", "line m",
                "coefficients m 1 0 -2", "point P", "incident P m", "distance P c s", "distance P l s", "measure s",
                "measure 2*s"}),
         {},
         {1.5, 3}},
        // From a circle and a point outside it (a hyperbola's branch), a circle and a point inside
        // it (an ellipse), two circles, and two points and a circle (where the branch meets the
        // points' perpendicular bisector).
        {"free variables a circle and points, or two circles, fix",
         Lines({"coordinates O 0 0",
                "circle c O",
                "radius c 1",
                "coordinates F 5 0",
                "line m",
                "coefficients m 1 -1 -1",
                "point P",
                "incident P m",
                "distance P c s",
                "distance P F s",
                "circle k O",
                "radius k 5",
                "coordinates G 3 0",
                "line n",
                "coefficients n 1 0 0",
                "point Q",
                "incident Q n",
                "distance Q k t",
                "distance Q G t",
                "coordinates O2 10 0",
                "circle c2 O2",
                "radius c2 2",
                "coordinates O3 15 0",
                "circle c3 O3",
                "radius c3 1",
                "line p",
                "coefficients p 0 1 -4*sqrt(3)",
                "point R",
                "incident R p",
                "distance R c2 u",
                "distance R c3 u",
                "coordinates H 0 5",
                "point S",
                "distance S F v",
                "distance S H v",
                "distance S c v",
                "measure s",
                "measure t",
                "measure u",
                "measure v"}),
         {},
         {(40 * std::sqrt(3.0) - 4) / 23, 3.4, 6, (1 + 60 * std::sqrt(2.0)) / 23}},
        // Two angles read their variable as the first's angle: at the base of an isosceles
        // triangle, arccos(2/5), and at a vertex whose side bisects a right angle, pi/4. About one
        // centre the point stands on the circle midway between two circles, or between a circle and
        // its centre; two tangent circles of one radius about fixed centres 6 apart have radius 3.
        {"free variables two angles, circles about one centre and tangent circles fix",
         Lines({"coordinates A 0 0",
                "coordinates B 4 0",
                "point C",
                "distance A C 5",
                "angle C A B s",
                "angle A B C s",
                "coordinates O 10 0",
                "coordinates D 14 0",
                "coordinates E 10 4",
                "line m",
                "coefficients m 1 0 -11",
                "point X",
                "incident X m",
                "angle D O X t",
                "angle X O E t",
                "coordinates K 0 20",
                "circle c K",
                "radius c 1",
                "circle k K",
                "radius k 3",
                "line n",
                "coefficients n 1 0 -1",
                "point P",
                "incident P n",
                "distance P k u",
                "distance P c u",
                "circle w K",
                "radius w 4",
                "line q",
                "coefficients q 0 1 -21",
                "point Q",
                "incident Q q",
                "distance Q K v",
                "distance Q w v",
                "coordinates G 20 0",
                "coordinates H 26 0",
                "circle g G",
                "circle h H",
                "radius g r",
                "radius h r",
                "tangent g h",
                "measure s",
                "measure t",
                "measure u",
                "measure v",
                "measure distance(K,P)",
                "measure r"}),
         {},
         {std::acos(0.4), pi / 4, 1, 2, 2, 3}},
        // A radius read beside another radius or a distance is the length the figure gives it.
        {"a free radius two tangent circles fix",
         Lines({"line l", "coefficients l 0 1 0", "point A", "point B", "circle c A", "radius c s", "circle d B",
                "radius d s", "tangent c l", "tangent d l", "tangent c d", "coordinates A 0 2", "measure s",
                "measure distance(A,B)"}),
         {},
         {2, 4}},
        {"a free radius a given segment fixes",
         Lines({"coordinates A 0 0", "coordinates B 3 4", "distance A B s", "coordinates O 10 0", "circle c O",
                "radius c s", "measure s", "measure 2*s"}),
         {},
         {5, 10}},
        {"a free radius a distance from a point fixes",
         Lines({"coordinates O 0 0", "circle c O", "radius c s", "line m", "coefficients m 0 1 0", "point P",
                "incident P m", "incident P c", "coordinates F 4 0", "distance P F s", "measure s"}),
         {},
         {2}},
    };
    constexpr int kSeeds = 20, kUnfittedSeeds = 10, kReadSeeds = 5;
    // The names in the python forms but the library's and the point's two components.
    const std::string kFreeNames =
        "[.equations[].python | gsub(\"[0-9]+([.][0-9]*)?(e[-+]?[0-9]+)?\"; \"\") | scan(\"[A-Za-z_][A-Za-z_0-9]*\")"
        " | select(IN(\"math\", \"sqrt\", \"atan\", \"pi\", \"pow\", \"_x\", \"_y\") | not)]";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<ProcessResult> runs = Runs(row.program, kSeeds);
        const std::vector<ProcessResult> unfitted = Runs(row.program, kUnfittedSeeds, true);
        ExpectReadersGiveTheValues(row, std::vector<ProcessResult>(runs.begin(), runs.begin() + kReadSeeds));
        ExpectReadersGiveTheValues(row, std::vector<ProcessResult>(unfitted.begin(), unfitted.begin() + 2));
        runs.insert(runs.end(), unfitted.begin(), unfitted.end());
        // The scalar measures read the same at every seed; a point's form only where the seed
        // draws the same mirror image, and never a free name.
        const std::string scalars =
            "[.equations[] | select(.expression | startswith(\"coordinates\") | not) | .string]";
        const std::string first = Field(runs[0].out, scalars);
        for (std::size_t k = 0; k < runs.size(); ++k) {
            SCOPED_TRACE(k < kSeeds ? "seed=" + std::to_string(k + 1)
                                    : "nooptimize seed=" + std::to_string(k + 1 - kSeeds));
            EXPECT_EQ(Field(runs[k].out, ".errors | length"), "0") << runs[k].out.substr(0, 1000);
            EXPECT_EQ(Field(runs[k].out, scalars), first);
            EXPECT_EQ(Field(runs[k].out, kFreeNames), "[]") << Field(runs[k].out, "[.equations[].string]");
        }
    }
}

// A distance from a circle is its centre's less the radius, negative within it, also where a
// line of the program gives a point's distance from a point of the circle; a tangent's direction
// and angle, which the figure fixes, are the tangent's in radians and in degrees. Beside a known
// distance the form was the centre's; in degrees the tangent's slope gave its arctangent in
// radians beside a half turn in degrees. A direction at a decimal number of degrees, beside a
// value, kept the arctangent its degrees fold to as that many degrees instead of radians.
TEST_F(ClosedFormValues, ADistanceFromACircleAndATangentsDirectionAreTheirValues) {
    const double pi = std::acos(-1.0);
    // W at 2000/3 from V in the direction the program gives; Q a third of the way from V to U.
    const double turn = -161.3193903814926 * pi / 180;
    const double from_q = std::atan2(2000.0 / 3 * std::sin(turn), -1000.0 / 3 + 2000.0 / 3 * std::cos(turn));
    const double q_to_w = from_q * 180 / pi + (from_q < 0 ? 360 : 0);
    const std::string decimal_turn =
        Lines({"anglemode degrees", "coordinates V -568 -736", "point U", "distance V U 1000", "slope UV 0",
               "pointonsegment T UV", "distance U T 2000/3", "midpoint Q T U", "congruent Q V T W",
               "direction TW -161.3193903814926", "circle k1 W Q", "circle k2 V", "distance k2 k1 250", "value s 108",
               "measure direction(Q,W)-s", "measure angle(W,Q,V)+s"});
    const std::string tangent =
        Lines({"coordinates F 0 1", "coordinates V 0 0", "parabola p F V", "line n", "coefficients n 1 0 -2", "point W",
               "incident W p", "incident W n", "line t", "curvetangent p t W", "measure direction(t)",
               "measure angle(t,n)", "measure slope(t)", "measure direction(W,F)"});
    const Row rows[] = {
        {"distances from a circle",
         Lines({"coordinates O 0 0", "circle c O", "radius c 1", "coordinates R 3 4", "coordinates S 0.3 0.4",
                "point K", "incident K c", "distance K R 4", "measure distance(R,c)", "measure distance(S,c)",
                "measure distance(c,S)", "measure distance(K,R)"}),
         {},
         {4, -0.5, -0.5, 4}},
        {"a tangent in radians", tangent, {}, {5 * pi / 4, 3 * pi / 4, 1, pi}},
        {"a tangent in degrees", "anglemode degrees\n" + tangent, {}, {225, 135, 1, 180}},
        {"a decimal direction beside a value", decimal_turn, {{"s", 108}}, {q_to_w - 108, q_to_w - 180 + 108}},
    };
    for (std::size_t k = 0; k < std::size(rows); ++k) {
        for (const bool nooptimize : {false, true}) {
            const std::vector<int> seeds = nooptimize ? RowSeeds(k, 10, 1) : RowSeeds(k, 20, 2);
            SCOPED_TRACE(nooptimize ? "nooptimize" : "fitted");
            ExpectReadersGiveTheValues(rows[k], Runs(rows[k].program, seeds, nooptimize), seeds);
        }
    }
}

// A direction the figure gives at the whole turn, to within its rounding, reads 0 in the figure and
// a whole turn in its form: the same direction, which the run writes rather than saying it.
TEST_F(ClosedFormValues, ADirectionAtTheWholeTurnIsItsForm) {
    const std::string program = Lines(
        {"anglemode degrees", "coordinates V5 -1000 726.96", "point W", "distance V5 W 1000", "slope WV5 2/3*sqrt(3)",
         "perpendicularbisector m1 W V5", "circle k2 W", "radius k2 2000/3", "parametric S9 k2 t3", "midpoint Q S9 V5",
         "locus L4 Q t3 0 360", "point U2", "incident U2 L4", "incident U2 m1", "measure direction(S9,W)"});
    for (const bool nooptimize : {false, true}) {
        for (const int seed : RowSeeds(0, nooptimize ? 10 : 20, 2)) {
            SCOPED_TRACE((nooptimize ? "nooptimize seed " : "seed ") + std::to_string(seed));
            std::vector<std::string> args = {"all", "seed=" + std::to_string(seed)};
            if (nooptimize) args.push_back("nooptimize");
            const ProcessResult run = RunProcess(LUMBRA_BIN, args, program, false, 300);
            EXPECT_EQ(Field(run.out, ".errors | length"), "0") << Field(run.out, ".errors");
            EXPECT_EQ(Field(run.out, ".equations[0].string"), "(180+t3)");
        }
    }
}

// A fraction whose decimal rounds to a whole number's digits, as the sums of a conic's points
// some thousandths across hold: Java takes no integer literal beyond 2^31, and read the whole
// class as no program.
TEST_F(ClosedFormValues, AFractionOfAWholeNumbersDigitsReadsInJava) {
    if (access("/usr/bin/javac", X_OK) != 0) GTEST_SKIP() << "javac is not installed";
    const double a = 2, big = 6750000000000000.0 / 7;
    const std::string program =
        Lines({"value a 2", "measure -6750000000000000/7*sqrt(2)+a", "measure 6750000000000000/7+a"});
    const ProcessResult run =
        RunProcess(LUMBRA_BIN, {"equationformats=string,java,c,python", "seed=1"}, program, false, 300);
    ASSERT_EQ(Field(run.out, ".errors | length"), "0") << run.out;
    const double values[] = {-big * std::sqrt(2.0) + a, big + a};
    for (const char* notation : {"java", "c", "python"}) {
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(std::string(notation) + " " + std::to_string(i));
            std::string log;
            const std::string form = Field(run.out, ".equations[" + std::to_string(i) + "]." + notation);
            const std::vector<double> got =
                ReadBack(notation, form, {{"a", a}}, "whole_" + std::string(notation) + std::to_string(i), log);
            ASSERT_EQ(got.size(), 1u) << log;
            EXPECT_NEAR(got[0], values[i], 1e-12 * std::fabs(values[i])) << form;
        }
    }
}

// The heptagon fixed by chords, with nooptimize and a budget of two seconds, once wrote a
// formula of some three million characters in two free angles, 71 MB in all: its area is
// the constant, and the whole run is in proportion to it.
TEST_F(ClosedFormValues, WithoutTheFitAFixedQuantityIsStillItsConstant) {
    const std::string program =
        Lines({"coordinates O 0 0", "cyclicpolygon w O P1 P2 P3 P4 P5 P6 P7", "radius w 1", "congruent P1P2 P2P3",
               "congruent P2P3 P3P4", "congruent P3P4 P4P5", "congruent P4P5 P5P6", "congruent P5P6 P6P7",
               "congruent P6P7 P7P1", "convex P1 P2 P3 P4 P5 P6 P7", "measure area(P1,P2,P3,P4,P5,P6,P7)",
               "measure distance(P1,P2)", "anglemode degrees"});
    const ProcessResult run = RunProcess(LUMBRA_BIN, {"seed=4", "all", "timeout=2", "nooptimize"}, program, false, 600);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(Field(run.out, "[.errors[].type]"), "[]");
    EXPECT_LT(run.out.size(), 1000000u);
    const double pi = std::acos(-1.0);
    EXPECT_NEAR(std::strtod(Field(run.out, ".equations[0].string").c_str(), nullptr), 3.5 * std::sin(2 * pi / 7), 1e-9);
    EXPECT_NEAR(std::strtod(Field(run.out, ".equations[1].string").c_str(), nullptr), 2 * std::sin(pi / 7), 1e-9);
}

// A decimal m * 10^e as a program writes it, without an exponent.
std::string Decimal(long mantissa, int exponent) {
    std::string digits = std::to_string(std::labs(mantissa));
    if (exponent >= 0) {
        digits.append(static_cast<std::size_t>(exponent), '0');
    } else {
        const std::size_t places = static_cast<std::size_t>(-exponent);
        if (digits.size() <= places) digits.insert(0, places - digits.size() + 1, '0');
        digits.insert(digits.size() - places, ".");
        while (digits.back() == '0') digits.pop_back();
        if (digits.back() == '.') digits.pop_back();
    }
    return (mantissa < 0 ? "-" : "") + digits;
}

// A figure of the given size (10^exponent) whose points stand at decimals and multiples of two
// values, with a midpoint, a foot and a meeting point, and three of its measures.
std::string ScaledFigure(std::uint32_t& state, int exponent) {
    auto draw = [&](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    std::string program =
        "value a 1." + std::to_string(10 + draw(80)) + "\nvalue b 0." + std::to_string(50 + draw(49)) + "\n";
    auto coordinate = [&] {
        const long k = static_cast<long>(draw(61)) - 30;
        const std::string v = draw(2) ? "a" : "b";
        const std::string multiple = v + "*" + Decimal(static_cast<long>(draw(19)) + 2, exponent - 1);
        switch (draw(3)) {
        case 0: return Decimal(k == 0 ? 7 : k, exponent - 1);
        case 1: return multiple;
        default: return Decimal(k == 0 ? -3 : k, exponent - 1) + "+" + multiple;
        }
    };
    for (const char* point : {"A", "B", "C", "D"})
        program += std::string("coordinates ") + point + " " + coordinate() + " " + coordinate() + "\n";
    program += Lines({"midpoint M A B", "line l", "incident l C", "incident l D", "project H A l", "line m",
                      "incident m A", "incident m B", "intersection X l m"});
    const char* measures[] = {"distance(A,B)",  "distance(C,H)", "area(A,B,C)", "distance(M,D)",
                              "coordinates(X)", "angle(A,C,B)",  "area(A,H,D)"};
    const std::uint32_t first = draw(7);
    for (std::uint32_t k = 0; k < 3; ++k) program += std::string("measure ") + measures[(first + 2 * k) % 7] + "\n";
    return program;
}

// Generated figures a thousandth, one and a thousand in size: each closed form, at the page's
// values, is the run's own number. At a thousandth the terms of products of small numbers once
// went as rounding noise.
TEST_F(ClosedFormValues, GeneratedFiguresOfEverySizeGiveTheirNumbers) {
    const std::string check = std::string(LUMBRA_SOURCE_DIR) + "/tests/frontend/closed_form_number_check.py";
    constexpr int kPerSize = 8;
    const int exponents[] = {-3, 0, 3};
    std::vector<std::string> programs;
    std::uint32_t state = 158;
    for (int exponent : exponents)
        for (int k = 0; k < kPerSize; ++k) programs.push_back(ScaledFigure(state, exponent));
    std::vector<std::string> verdicts(programs.size());
    ForEachInParallel(programs.size(), [&](std::size_t k) {
        const ProcessResult run =
            RunProcess(LUMBRA_BIN, {"app", "equationformats=python,tex", "seed=" + std::to_string(k % 5 + 1)},
                       programs[k], false, 300);
        if (run.exitStatus != 0) {
            verdicts[k] = "lumbra failed: " + run.err;
            return;
        }
        const ProcessResult verdict = RunProcess(kPython, {check}, run.out, false, 300);
        verdicts[k] = verdict.out + verdict.err;
    });
    for (std::size_t k = 0; k < programs.size(); ++k)
        EXPECT_EQ(verdicts[k], "agree\n") << "size 1e" << exponents[k / kPerSize] << ":\n" << programs[k];
}

// A right triangle of variable legs, turned either way, with a measure of every kind: each
// closed form, at the values the page gives the variables, is the run's own number. The product
// moment's sign reads as python's conditional, which a check by names once took for variables.
TEST_F(ClosedFormValues, EveryMeasureKindAtThePagesValuesIsItsNumber) {
    const std::string check = std::string(LUMBRA_SOURCE_DIR) + "/tests/frontend/closed_form_number_check.py";
    const std::string figure = Lines({"value a 4",
                                      "value r 1",
                                      "coordinates A 0 0",
                                      "coordinates B a 0",
                                      "coordinates C 0 b",
                                      "segment AB",
                                      "segment BC",
                                      "segment CA",
                                      "line l",
                                      "incident l B",
                                      "incident l C",
                                      "circumcircle k O A B C",
                                      "incircle i I T A B C",
                                      "coordinates P a b",
                                      "circle q P",
                                      "radius q r",
                                      "measure distance(B,C)",
                                      "measure distance(A,BC)",
                                      "measure distance(A,l)",
                                      "measure angle(A,B,C)",
                                      "measure angle(AB,BC)",
                                      "measure area(A,B,C)",
                                      "measure perimeter(A,B,C)",
                                      "measure centroid(A,B,C)",
                                      "measure Ix(A,B,C)",
                                      "measure Iy(A,B,C)",
                                      "measure Ixy(A,B,C)",
                                      "measure slope(BC)",
                                      "measure direction(BC)",
                                      "measure direction(C,B)",
                                      "measure coefficients(BC)",
                                      "measure radius(k)",
                                      "measure area(k)",
                                      "measure perimeter(i)",
                                      "measure coordinates(I)",
                                      "measure distance(O,q)",
                                      "measure distance(I,q)"});
    std::vector<std::string> programs;
    for (const char* b : {"value b 3\n", "value b -3\n"})
        for (const char* unit : {"", "anglemode degrees\n"}) programs.push_back(unit + std::string(b) + figure);
    // The polygon kinds of a triangle the run places itself: the centroid moves with the
    // placement, whose variables its form once set to zero; a thousandth in size and nearly flat,
    // its area is below the smallest divisor a number takes, and its centroid once read as no number.
    const std::string measures = Lines({"measure centroid(A,B,C)", "measure Ix(A,B,C)", "measure Iy(A,B,C)",
                                        "measure Ixy(A,B,C)", "measure area(A,B,C)"});
    const char* placings[] = {"distance A B 4\ndistance A C 3\nangle B A C pi/2\n",
                              "anglemode degrees\ndistance A B 4\ndistance A C 3\nangle B A C 90\n",
                              "distance A B 1/1000\ndistance A C 1/1000\nangle B A C pi-1/10000000\n"};
    for (const char* placing : placings) programs.push_back("point A\npoint B\npoint C\n" + (placing + measures));
    for (std::size_t k = 0; k < programs.size(); ++k) {
        SCOPED_TRACE(programs[k].substr(0, 30));
        for (const bool nooptimize : {false, true}) {
            const std::vector<int> seeds = nooptimize ? RowSeeds(k, 10, 1) : RowSeeds(k, 20, 2);
            std::vector<std::string> verdicts(seeds.size());
            ForEachInParallel(seeds.size(), [&](std::size_t j) {
                std::vector<std::string> args = {"app", "equationformats=python,tex",
                                                 "seed=" + std::to_string(seeds[j])};
                if (nooptimize) args.push_back("nooptimize");
                const ProcessResult run = RunProcess(LUMBRA_BIN, args, programs[k], false, 300);
                const ProcessResult verdict = RunProcess(kPython, {check}, run.out, false, 300);
                verdicts[j] = verdict.out + verdict.err;
            });
            for (std::size_t j = 0; j < seeds.size(); ++j)
                EXPECT_EQ(verdicts[j], "agree\n") << (nooptimize ? "nooptimize " : "") << "seed=" << seeds[j];
        }
    }
}

// A decimal of the whole number n times ten to the power e.
std::string Decimal(long long n, int e) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (e >= 0) {
        digits += std::string(static_cast<std::size_t>(e), '0');
    } else {
        const std::size_t point = static_cast<std::size_t>(-e);
        if (digits.size() <= point) digits = std::string(point + 1 - digits.size(), '0') + digits;
        digits.insert(digits.size() - point, ".");
    }
    return (n < 0 ? "-" : "") + digits;
}

// Polygons of decimal corners, small or thin, upright, turned by the angle whose cosine is 3/5 or
// turned and mirrored, a thousandth, one and a thousand in size, at the origin or far from it:
// each closed form of the area, the centroid and the moments is the measure of the corners,
// worked in fractions. A thin polygon far from the origin once lost its sums' leading digits
// to the products of its corners' coordinates.
TEST_F(ClosedFormValues, PolygonMeasuresOfThinFarPolygonsAreTheCornersMeasures) {
    const std::string check = std::string(LUMBRA_SOURCE_DIR) + "/tests/frontend/polygon_measure_check.py";
    struct Shape {
        const char* name;
        std::vector<std::pair<long long, long long>> corners; // in units of 10^unit
        int unit;
    };
    const Shape shapes[] = {
        {"thin triangle", {{0, 0}, {1000000, 0}, {2000000, 1}}, -6},
        {"thinner triangle", {{0, 0}, {10000000, 0}, {20000000, 1}}, -7},
        {"sliver", {{0, 0}, {2000000, 0}, {2000000, 1}, {0, 1}}, -6},
    };
    struct Placing {
        const char* name;
        int turn;      // 0 upright, 1 turned, -1 turned and mirrored
        int size;      // a power of ten
        long long far; // the offset of the corners, in the shape's own size
    };
    const Placing placings[] = {{"far", 0, 0, 100},        {"turned far", 1, 0, 100}, {"mirrored far", -1, 3, 100},
                                {"small far", 1, -3, 100}, {"large far", -1, 3, 40},  {"small turned", -1, -3, 7}};
    std::vector<std::string> programs;
    for (const Shape& shape : shapes)
        for (const Placing& placing : placings) {
            std::string program, names;
            for (std::size_t k = 0; k < shape.corners.size(); ++k) {
                // Five times the corner, turned by (3, 4) / 5, in units of a tenth of the shape's.
                auto [x, y] = shape.corners[k];
                long long X = 10 * x, Y = 10 * y;
                if (placing.turn != 0) {
                    const long long m = placing.turn;
                    X = 2 * (3 * x - 4 * m * y);
                    Y = 2 * (4 * x + 3 * m * y);
                }
                long long offset = placing.far * 10;
                for (int j = shape.unit; j < 0; ++j) offset *= 10;
                const std::string name(1, static_cast<char>('A' + k));
                program += "coordinates " + name + " " + Decimal(X + offset, shape.unit - 1 + placing.size) + " " +
                           Decimal(Y - offset / 2, shape.unit - 1 + placing.size) + "\n";
                names += (k ? "," : "") + name;
            }
            for (const char* kind : {"area", "centroid", "Ix", "Iy", "Ixy"})
                program += std::string("measure ") + kind + "(" + names + ")\n";
            programs.push_back(program);
        }
    std::vector<std::string> verdicts(programs.size());
    ForEachInParallel(programs.size(), [&](std::size_t k) {
        const std::string file = TmpPath("polygon" + std::to_string(k) + ".lmb");
        std::ofstream(file) << programs[k];
        const ProcessResult run = RunProcess(
            LUMBRA_BIN, {"equationformats=python", "seed=" + std::to_string(k % 5 + 1)}, programs[k], false, 300);
        const ProcessResult verdict = RunProcess(kPython, {check, file}, run.out, false, 300);
        verdicts[k] = verdict.out + verdict.err;
    });
    for (std::size_t k = 0; k < programs.size(); ++k)
        EXPECT_EQ(verdicts[k], "agree\n")
            << shapes[k / std::size(placings)].name << ", " << placings[k % std::size(placings)].name << ":\n"
            << programs[k];
}

// Nearly flat triangles of decimal corners, a thousandth, one and a thousand in size, at the
// origin or far from it: the angle at each corner, a millionth or a ten millionth of a radian or
// nearly a half turn, is the closed form of the figure's number. The angle at three points was once read
// from its cosine alone, which is 1 for an angle of a millionth, and its form was said to be no
// number of the figure.
TEST_F(ClosedFormValues, AnAngleOfAMillionthAtThreePointsIsItsForm) {
    const std::string check = std::string(LUMBRA_SOURCE_DIR) + "/tests/frontend/closed_form_number_check.py";
    // The corners P, Q and A as (x, y) decimals: A lies off the middle of PQ by the last digit.
    const char* const rows[][3] = {
        {"0 0", "600 800", "300 400.001"},
        {"0 0", "600 800", "300 400.0001"},
        {"100000 50000", "100600 50800", "100300 50400.001"},
        {"0.1 0.05", "0.1006 0.0508", "0.1003 0.050400001"},
        {"-70000 20000", "530000 820000", "230000 420001"},
    };
    std::vector<std::string> programs;
    for (const auto& row : rows)
        programs.push_back(std::string("coordinates P ") + row[0] + "\ncoordinates Q " + row[1] + "\ncoordinates A " +
                           row[2] + "\nmeasure angle(A,P,Q)\nmeasure angle(P,Q,A)\nmeasure angle(Q,A,P)\n");
    std::vector<std::string> verdicts(programs.size());
    ForEachInParallel(programs.size(), [&](std::size_t k) {
        const ProcessResult run =
            RunProcess(LUMBRA_BIN, {"app", "equationformats=python,tex", "seed=" + std::to_string(k % 5 + 1)},
                       programs[k], false, 300);
        const ProcessResult verdict = RunProcess(kPython, {check}, run.out, false, 300);
        verdicts[k] = verdict.out + verdict.err + Field(run.out, ".errors[].message");
    });
    for (std::size_t k = 0; k < programs.size(); ++k) EXPECT_EQ(verdicts[k], "agree\n") << programs[k];
}

// Corners a millionth off a line: each angle at P is the difference of two directions that
// agree to nine digits, and each form reads the figure's number, not the one its printed
// directions were rounded to. A real was written with 15 digits however many were lost: the
// form was ten times further off than the directions' own rounding, a unit in the last place of pi.
TEST_F(ClosedFormValues, AFormOfNearlyEqualNumbersReadsItsNumber) {
    // The angle between (x, y) and (600, 800), from the cross and dot products.
    auto angle = [](double x, double y) { return std::atan2(std::fabs(x * 800 - y * 600), x * 600 + y * 800); };
    const Row rows[] = {
        {"a millionth above the line",
         Lines({"coordinates P 0 0", "coordinates Q 600 800", "coordinates A 300 400.000001", "measure angle(A,P,Q)"}),
         {},
         {angle(300, 400.000001)},
         false,
         1e-6},
        {"a millionth to the side of the line",
         Lines({"coordinates P 0 0", "coordinates Q 600 800", "coordinates A 300.000001 400", "measure angle(Q,P,A)"}),
         {},
         {angle(300.000001, 400)},
         false,
         1e-6},
    };
    for (const bool nooptimize : {false, true}) {
        const std::vector<int> seeds = nooptimize ? RowSeeds(1, 10, 1) : RowSeeds(0, 20, 1);
        SCOPED_TRACE(nooptimize ? "nooptimize" : "fitted");
        for (const Row& row : rows) ExpectReadersGiveTheValues(row, Runs(row.program, seeds, nooptimize), seeds);
    }
}

// Arms a ten-thousandth of a radian or less off one line, some thousands from the origin: the
// bisector along them passes within a few hundredths of the far end C, at 1300 sin(d / 2) for
// the arms' turn d; so does a bisector of two lines through A, at sqrt(10) sin(d / 2). The
// bisector's normal was read from the sum of the arms' normals, nearly opposite, which kept only
// the digits their difference had: the form read the distance off in its seventh digit, and
// where the figure's line had been turned by its own rounding the two disagreed and the measure
// read "error".
TEST_F(ClosedFormValues, ABisectorAlongArmsNearlyOnOneLineIsItsForm) {
    const Row rows[] = {
        {"the external bisector of a nearly straight angle far from the origin",
         Lines({"coordinates A 40400 -19300", "coordinates B 40400+3400*cos(2.9) -19300+3400*sin(2.9)",
                "coordinates C 40400+1300*cos(2.9+pi+0.00003) -19300+1300*sin(2.9+pi+0.00003)",
                "anglebisector b B A C external=true", "measure distance(C,b)"}),
         {},
         {1300 * std::sin(0.000015)}},
        {"the bisector of an angle of two millionths",
         Lines({"coordinates A 400 700", "coordinates B 400+3400*cos(2.9) 700+3400*sin(2.9)",
                "coordinates C 400+1300*cos(2.9-0.000002) 700+1300*sin(2.9-0.000002)", "anglebisector b B A C",
                "measure distance(C,b)"}),
         {},
         {1300 * std::sin(0.000001)}},
        // Lines whose cosine is 1 to nine digits were taken for one line, and their bisectors for none.
        {"the bisectors of two lines a ten-thousandth of a radian apart",
         Lines({"coordinates A 0 0", "coordinates B 3 1",
                "coordinates C -3*cos(0.0001)+sin(0.0001) -cos(0.0001)-3*sin(0.0001)", "line l", "incident A l",
                "incident B l", "line m", "incident A m", "incident C m", "anglebisector b l m external=true",
                "measure distance(C,b)", "anglebisector c l m", "measure distance(C,c)"}),
         {},
         {std::sqrt(10.0) * std::cos(0.00005), std::sqrt(10.0) * std::sin(0.00005)}},
    };
    for (std::size_t k = 0; k < std::size(rows); ++k) {
        for (const bool nooptimize : {false, true}) {
            const std::vector<int> seeds = nooptimize ? RowSeeds(k, 10, 1) : RowSeeds(k, 20, 2);
            SCOPED_TRACE(nooptimize ? "nooptimize" : "fitted");
            ExpectReadersGiveTheValues(rows[k], Runs(rows[k].program, seeds, nooptimize), seeds);
        }
    }
}

} // namespace

#endif
