// A measure's closed form is its number: the figures whose closed form once took another value
// (an angle in degrees with its arctangent left in radians, the angle of three points on one line
// taken as a half turn, the value of a constraint the solved figure does not meet) give a closed
// form that Python evaluates to the figure's own number, to a billionth of its size, at every seed.
// A form in placement variables that the figure fixes (a constraint its plan could not construct,
// met by moving them, takes up their freedom) is written with each such variable as the number the
// figure gives it; a form in variables the figure leaves free is kept.
// A locus's equation vanishes on the curve that the construction traces, computed here from the
// construction itself, is not identically zero, and keeps no factor off that curve (sympy).
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

const char* const kPython = "/usr/bin/python3";

// Prints, for each measure, "met" when its closed form is written, its line says nothing, and the
// form evaluates (Python's math, radians) to the figure's own value, which argv[1] computes from
// the points of the "xml" to a billionth of its size (the number beside the form has six digits);
// else what is wrong.
const char* const kFormIsNumber = R"PY(
import json, math, sys
import xml.etree.ElementTree as ET
d = json.load(sys.stdin)
P = {p.get('id'): (float(p.get('x')), float(p.get('y'))) for p in ET.fromstring(d['xml']).iter('point')}
def dist(p, q):
    return math.hypot(P[p][0] - P[q][0], P[p][1] - P[q][1])
def direction(p, q):
    # In [0, 2pi): a direction a hair below the axis is the axis.
    a = math.atan2(P[q][1] - P[p][1], P[q][0] - P[p][0]) % (2 * math.pi)
    return 0.0 if a > 2 * math.pi - 1e-12 else a
def angle(a, b, c):
    u = (P[a][0] - P[b][0], P[a][1] - P[b][1])
    w = (P[c][0] - P[b][0], P[c][1] - P[b][1])
    return abs(math.atan2(u[0] * w[1] - u[1] * w[0], u[0] * w[0] + u[1] * w[1]))
truth = eval(sys.argv[1])
lines = {e['line'] for e in d['errors'] if e['type'] == 'unevaluated_function_error'}
if lines:
    print('said on lines %s' % sorted(lines))
for q in d['equations']:
    if q['python'] == 'error':
        print('no form for %s' % q['expression'])
        continue
    value = float(eval(q['python'], dict(vars(math), math=math)))
    number = float(q['valueRealAsTex'])
    size = max(abs(value), abs(truth), 1.0)
    near = abs(value - number) <= 1e-5 * max(abs(number), 1.0)
    print('met' if near and abs(value - truth) <= 1e-9 * size else 'form %r beside %r' % (value, truth))
)PY";

std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\n";
    return text;
}

struct Row {
    const char* name;
    std::string program;
    // The measure's value from the solved points, in Python (dist, angle of the points' names).
    const char* truth;
    // Lines that the figure rightly reports, beside a closed form that must still be its number.
    const char* expected_errors;
};

// A program's run at a seed, plain or with nooptimize.
struct Job {
    std::size_t row;
    int seed;
    bool nooptimize;
};

// Runs each program at a sample of seeds 1 to 20 and, with nooptimize, of seeds 1 to 10 (every
// seed with LUMBRA_TEST_SEEDS=all), with the options given; the runs stand beside their jobs.
std::vector<Job> RunAtSeeds(const std::vector<std::string>& programs, int plainSample, int nooptimizeSample,
                            const std::vector<std::string>& options, std::vector<ProcessResult>& runs) {
    std::vector<Job> jobs;
    for (std::size_t row = 0; row < programs.size(); ++row) {
        for (int seed : RowSeeds(row, 20, plainSample)) jobs.push_back({row, seed, false});
        for (int seed : RowSeeds(row, 10, nooptimizeSample)) jobs.push_back({row, seed, true});
    }
    runs.assign(jobs.size(), ProcessResult{});
    ForEachInParallel(jobs.size(), [&](std::size_t k) {
        std::vector<std::string> args = options;
        args.push_back("seed=" + std::to_string(jobs[k].seed));
        if (jobs[k].nooptimize) args.push_back("nooptimize");
        runs[k] = RunProcess(LUMBRA_BIN, args, programs[jobs[k].row], false, 300);
    });
    return jobs;
}

// Points the figure keeps on one line: P the image of U in a dilation about T by a negative factor,
// R and I on the segments UT and PT, W the image of P in the perpendicular bisector of IR.
const char* const kOneLine =
    "point U\npoint T\ndilationtransform d T -1.1\ntransformimage P d U\npointonsegment R UT\n"
    "pointonsegment I PT\nperpendicularbisector m I R\nreflectiontransform r m\ntransformimage W r P";

// Points on a level line: A and C on it, D the image of C in a dilation about A by a negative
// factor, F on the segment AD.
const char* const kLevelLine =
    "point A\npoint C\nline l\nincident A l\nincident C l\nslope l 0\n"
    "dilationtransform d A -1.3\ntransformimage D d C\npointonsegment F AD";

TEST(ClosedFormCauses, EachFormIsTheNumberBesideIt) {
    const std::vector<Row> rows = {
        {"an obtuse angle in degrees",
         Lines({"coordinates Hb2 0.20122810636418348 1.64*sqrt(5)*0.1",
                "coordinates U 0.67*sqrt(3)*0.1 0.590647964017393", "anglemode degrees",
                "coordinates K 0.3536680750819137 -0.26965618396650326", "measure angle(U,Hb2,K)"}),
         "math.degrees(angle('U', 'Hb2', 'K'))", ""},
        {"the angle of three points on a ray",
         Lines({"angle A B C 0", "coordinates C 1 0", "distance B A 1", "measure angle(A,B,C)"}),
         "angle('A', 'B', 'C')", ""},
        {"the angle at an end of a segment to its midpoint",
         Lines({"congruent TU1 R9T", "midpoint R7 T U1", "measure angle(U1,T,R7)"}), "angle('U1', 'T', 'R7')", ""},
        // A dilation by a negative factor and a reflection in a perpendicular bisector keep every
        // point on one line, in free placement variables: the closed forms once took the other
        // branch of their arctangents and gave a half turn or a full one where the rays run
        // together.
        {"three points on one line, the rays together", Lines({kOneLine, "measure angle(W,T,U)"}),
         "angle('W', 'T', 'U')", ""},
        {"three points on one line, at the image of a point, in degrees",
         Lines({"anglemode degrees", kOneLine, "measure angle(T,U,P)"}), "math.degrees(angle('T', 'U', 'P'))", ""},
        {"three points on one line, together or apart as the placement puts W",
         Lines({kOneLine, "measure angle(P,W,I)"}), "angle('P', 'W', 'I')", ""},
        // Segments on that line run the same way: the angle where they meet is a half turn.
        {"two segments on one line", Lines({kOneLine, "segment PU", "segment RI", "measure angle(PU,RI)"}), "math.pi",
         ""},
        // The direction of a run along a line the figure keeps level: a full turn beside the
        // figure's 0, or 0 beside its full turn, once; the number is in [0, 2pi) too.
        {"a direction along a level line, from the image of a point", Lines({kLevelLine, "measure direction(D,C)"}),
         "direction('D', 'C')", ""},
        {"a direction along a level line, from a point on a segment", Lines({kLevelLine, "measure direction(F,C)"}),
         "direction('F', 'C')", ""},
        // A direction the program gives below 0 is the same direction a full turn on.
        {"a direction given below 0",
         Lines({"coordinates S 2 1.75", "point W", "segment S W", "distance SW 2.64", "direction SW -1.8",
                "measure direction(S,W)"}),
         "direction('S', 'W')", ""},
        {"a direction given below 0, in degrees",
         Lines({"anglemode degrees", "coordinates S -1/500 0.00175", "point W", "segment S W", "distance SW 0.00264",
                "direction SW -529/5", "measure direction(S,W)"}),
         "math.degrees(direction('S', 'W'))", ""},
        // Two distances from a fixed point and a turn fix the triangle: its angle, in degrees, is
        // a decimal, which once kept the radians its arctangent reads.
        {"an angle in degrees the figure fixes as a decimal",
         Lines({"anglemode degrees", "coordinates A 0.00235354 1/3000*sqrt(7)", "point U", "distance A U 0.000980363",
                "point T", "distance U T 0.00163164", "distance T A 0.002527973326420645", "pointonsegment S UT",
                "distance U S 0.000947463", "rotationtransform r U 122.70805", "transformimage W r S",
                "measure angle(T,W,U)"}),
         "math.degrees(angle('T', 'W', 'U'))", ""},
        // A turn by a decimal number of degrees off a direction an arccosine gives: the sum of the
        // two, written in degrees, was folded to a decimal with the arccosine's radians read as
        // degrees, and S6 stood at another angle.
        {"a point turned by a decimal off a direction an arccosine gives, in degrees",
         Lines({"anglemode degrees", "coordinates R5 0 0", "point P5", "distance R5 P5 1", "direction R5P5 arccos(2/9)",
                "angle S6 R5 P5 125.8", "distance R5 S6 10", "measure distance(P5,S6)"}),
         "dist('P5', 'S6')", ""},
        // A distance along a level line, from a point to its meeting with a circle: the two ends'
        // heights are one long sum apart, which once took the root of the squares to a ratio over
        // 0 and the form to infinity; the perimeter through them read "indeterminate" so.
        {"a distance along a level line to its meeting with a circle",
         Lines({"coordinates T1 2965.71 1000*sqrt(5)", "point P5", "segment T1 P5", "distance P5T1 3000",
                "direction T1P5 -7*pi/11", "point R5", "angle R5 P5 T1 arccos(2/9)", "distance P5 R5 1250*sqrt(5)",
                "point S6", "angle S6 R5 P5 2.196", "distance R5 S6 1347.64", "circle k1 P5",
                "radius k1 1000/3*sqrt(3)", "line l2", "incident l2 S6", "direction l2 0", "intersection V6 k1 l2",
                "measure distance(S6,V6)"}),
         "dist('S6', 'V6')", ""},
        // Decimal slopes and angles beside roots of 2: rewrites that multiplied the coefficients out
        // into terms of 1e20 summing to a few units once gave 0, or 1e36, or a number a billionth
        // off, each shorter than the form it replaced.
        {"a distance from a point a line and a circle place to the circle's centre",
         Lines({"coordinates W1 -9/4 0.0874832", "coordinates J 1 5/3", "pointonsegment L W1J",
                "distance W1 L 2*sqrt(2)", "line l1", "incident l1 L", "slope l1 -0.38", "point C",
                "angle C L J 2.084133970359014", "distance L C 1.315752825926338", "circumcircle k2 P2 W1 C J",
                "point Q9", "incident Q9 l1", "distance k2 Q9 3/4*sqrt(3)", "measure distance(Q9,P2)"}),
         "dist('Q9', 'P2')", ""},
        {"a ratio of distances to the other meeting of two circles",
         Lines({"coordinates T2 -3/2000 -0.00209", "point V1", "distance T2 V1 1/800", "slope V1T2 1",
                "coordinates K 0.002905617258710699 -1/500", "pointonsegment U8 V1K", "distance V1 U8 9/8000",
                "coordinates F -0.00108784 1/500", "circle k6 U8 F", "circle k7 K F", "intersection U6 k6 k7 other=F",
                "measure distance(T2,U6)/distance(K,F)"}),
         "dist('T2', 'U6') / dist('K', 'F')", ""},
        {"a distance the figure does not meet",
         Lines({"triangle A B C", "coordinates A 0 0", "coordinates B 4 0", "distance A C 1", "distance B C 2",
                "measure distance(A,C)"}),
         "dist('A', 'C')", "4 5"},
    };
    std::vector<std::string> programs;
    for (const auto& row : rows) programs.push_back(row.program);
    std::vector<ProcessResult> runs;
    const std::vector<Job> jobs = RunAtSeeds(programs, 4, 2, {"equationformats=python,tex", "xml"}, runs);
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        const Row& row = rows[jobs[k].row];
        SCOPED_TRACE(std::string(row.name) + ", seed=" + std::to_string(jobs[k].seed) +
                     (jobs[k].nooptimize ? " nooptimize" : ""));
        ASSERT_EQ(runs[k].exitStatus, 0) << runs[k].err;
        const ProcessResult judged = RunProcess(kPython, {"-c", kFormIsNumber, row.truth}, runs[k].out);
        ASSERT_EQ(judged.exitStatus, 0) << judged.err << runs[k].out.substr(0, 2000);
        EXPECT_EQ(judged.out, "met\n") << runs[k].out.substr(0, 2000);
        const std::vector<std::string> said =
            JqFields(runs[k].out, {"[.errors[] | select(.type != \"unevaluated_function_error\") | .line] | "
                                   "map(tostring) | join(\" \")"});
        EXPECT_EQ(said.at(0), row.expected_errors);
    }
}

// Prints, for each equation measured of a circle or of the line through S and T, on the lines
// argv[1] names, "said" when its closed
// form reads "error" and its line says the form does not vanish on the figure's curve, "on" when
// the form vanishes at points of the solved curve (from the "xml") to a hundred-millionth of its
// size off it; else what is wrong.
const char* const kEquationOnCurve = R"PY(
import json, math, sys
import xml.etree.ElementTree as ET
d = json.load(sys.stdin)
doc = ET.fromstring(d['xml'])
P = {p.get('id'): (float(p.get('x')), float(p.get('y'))) for p in doc.iter('point')}
C = {c.get('id'): (P[c.get('center')], math.dist(P[c.get('center')], P[c.get('radius')])) for c in doc.iter('circle')}
said = {e['line']: e['message'] for e in d['errors'] if e['type'] == 'unevaluated_function_error'}
def curve(name):
    if name in C:
        (x, y), r = C[name]
        on = [(x + r * math.cos(t), y + r * math.sin(t)) for t in (0.3, 1.9, 4.1)]
        return on, [(x, y)] + [(x + 2 * r * math.cos(t), y + 2 * r * math.sin(t)) for t in (0.3, 1.9)]
    (ax, ay), (bx, by) = P['S'], P['T']
    n = (ay - by, bx - ax)
    return [P['S'], P['T']], [(ax + n[0], ay + n[1]), (ax - n[0], ay - n[1])]
for q, line in zip(d['equations'], (int(n) for n in sys.argv[1].split())):
    if q['python'] == 'error':
        print('said' if 'does not vanish' in said.get(line, '') else 'error: %s' % said.get(line))
        continue
    left, right = q['python'].split('==')
    side = lambda p: abs(eval('(%s)-(%s)' % (left, right), dict(vars(math), math=math, s=1.0, X=p[0], Y=p[1])))
    on, off = curve(q['expression'][9:-1])
    scale = max(side(p) for p in off)
    print('on' if all(side(p) <= 1e-8 * scale for p in on) else 'off: %s' % q['python'])
)PY";

// An equation has no number beside it: its closed form is judged on the solved curve. A circle at a
// given distance from a circle through a midpoint once had, at some seeds, an equation whose X and
// Y terms were scaled apart (its terms in Y were of four times the equation, a root's radicand
// holding quarters), written with nothing said and later said on its line. Collected by powers
// of X and Y, every term stands at one multiple of the equation: each of the three equations
// vanishes on its curve at every seed.
TEST(ClosedFormCauses, AnEquationIsOnItsCurveOrSaid) {
    const std::string program =
        Lines({"coordinates S 2 1", "value s 1", "coordinates Y s -2", "midpoint T Y S", "circle k Y T", "circle c S",
               "distance c k 1.01974", "line l", "incident l S", "incident l T", "measure equation(c)",
               "measure equation(k)", "measure equation(l)"});
    // In degrees a form reads its sines and cosines in degrees, and is judged so: these vanish on
    // their curves at every seed.
    const std::string degrees =
        Lines({"anglemode degrees", "coordinates S 0 0", "point T", "distance S T 2.5", "direction ST 37+arccos(8/9)",
               "circle c T", "radius c 1.25", "circle k S T", "line l", "incident l S", "measure equation(c)",
               "measure equation(k)", "measure equation(l)", "incident l T"});
    std::vector<ProcessResult> runs;
    const std::vector<Job> jobs = RunAtSeeds({program, degrees}, 4, 2, {"equationformats=python", "xml"}, runs);
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        SCOPED_TRACE(std::string(jobs[k].row == 0 ? "radians" : "degrees") + ", seed=" + std::to_string(jobs[k].seed) +
                     (jobs[k].nooptimize ? " nooptimize" : ""));
        ASSERT_EQ(runs[k].exitStatus, 0) << runs[k].err;
        const ProcessResult judged = RunProcess(kPython, {"-c", kEquationOnCurve, "11 12 13"}, runs[k].out);
        ASSERT_EQ(judged.exitStatus, 0) << judged.err << runs[k].out.substr(0, 2000);
        EXPECT_EQ(judged.out, "on\non\non\n");
    }
}

// The excircle of a triangle a few thousand across, whose centre and radius are long roots of the
// figure's numbers: collecting its equation by powers of X and Y once multiplied those out past
// the memory the measure's share allows, and the equation read "error" with the budget said. The
// collection stops at a trial's allowance and the equation is written as it stands, on its curve.
TEST(ClosedFormCauses, AnEquationTooLongToMultiplyOutIsWrittenAsItStands) {
    const std::string program =
        Lines({"coordinates P2 -1000/3*sqrt(7) 2875",
               "coordinates U5 988.9445629420478*cos(-1/8) 988.9445629420478*sin(-1/8)", "point T8",
               "distance U5 T8 875", "distance T8 P2 2739.42", "point L", "congruent P2T8 U5L", "direction U5L -0.3437",
               "circle k1 L", "radius k1 2000", "excircle k2 Q4 K P2 L T8", "measure equation(k2)"});
    std::vector<ProcessResult> runs;
    const std::vector<Job> jobs = RunAtSeeds({program}, 2, 1, {"equationformats=python", "xml"}, runs);
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        SCOPED_TRACE("seed=" + std::to_string(jobs[k].seed) + (jobs[k].nooptimize ? " nooptimize" : ""));
        ASSERT_EQ(runs[k].exitStatus, 0) << runs[k].err;
        EXPECT_EQ(JqFields(runs[k].out, {"[.errors[].message] | join(\" \")"}).at(0), "");
        const ProcessResult judged = RunProcess(kPython, {"-c", kEquationOnCurve, "12"}, runs[k].out);
        ASSERT_EQ(judged.exitStatus, 0) << judged.err;
        EXPECT_EQ(judged.out, "on\n");
    }
}

// An excircle of a triangle a few thousand across, with points K, L and T8 on it whose area is 0
// to the digits the points hold: its form, in free placement variables, once read a few billionths
// beside a number of a few billionths the other way, and was said off its number. An area is judged
// to a billionth of the square of the figure's size; the form is written.
TEST(ClosedFormCauses, AnAreaIsJudgedToTheDigitsItsPointsHold) {
    const std::string program = Lines({"coordinates P2 -1000/3*sqrt(7) 2875", "point T8", "distance T8 P2 2739.42",
                                       "excircle k2 Q4 K P2 L T8", "measure area(L,T8,K)"});
    std::vector<ProcessResult> runs;
    const std::vector<Job> jobs = RunAtSeeds({program}, 4, 2, {"equationformats=python"}, runs);
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        SCOPED_TRACE("seed=" + std::to_string(jobs[k].seed) + (jobs[k].nooptimize ? " nooptimize" : ""));
        ASSERT_EQ(runs[k].exitStatus, 0) << runs[k].err;
        const std::vector<std::string> fields =
            JqFields(runs[k].out, {"[.errors[].message] | join(\" \")", ".equations[0].python == \"error\""});
        EXPECT_EQ(fields.at(0), "");
        EXPECT_EQ(fields.at(1), "false");
    }
}

// Prints, for each measure, "fixed" when its closed form reads "error" and its line says that the
// form names a variable the figure fixes (or may fix, where the solve missed a held line), "free" when the form is
// written in variables Python does not know (the figure's free placement variables), "number" when it evaluates; else
// what is wrong.
const char* const kFixedOrFree = R"PY(
import json, math, sys
d = json.load(sys.stdin)
said = {e['line']: e['message'] for e in d['errors'] if e['type'] == 'unevaluated_function_error'}
for q, line in zip(d['equations'], (int(n) for n in sys.argv[1].split())):
    if q['python'] == 'error':
        print('fixed' if 'the figure fixes' in said.get(line, '') or 'the figure may fix' in said.get(line, '')
              else 'error: %s' % said.get(line))
        continue
    env = dict(vars(math), math=math)
    try:
        exec(q['python'] if q['python'].startswith('_x') else '_v=' + q['python'], env)
        print('number')
    except NameError:
        print('free' if line not in said else 'free but said: %s' % said[line])
)PY";

struct FixedRow {
    const char* name;
    std::string program;
    // The lines of the measures, and what each measure's closed form is.
    const char* lines;
    const char* expected;
};

TEST(ClosedFormCauses, AVariableTheFigureFixesIsItsNumberAndAFreeOneKept) {
    const std::vector<FixedRow> rows = {
        {"an ellipse of free foci through five given points",
         Lines({"coordinates P 0 3", "coordinates Q 5 0", "coordinates R -5 0", "coordinates S 3 2.4",
                "coordinates U -3 -2.4", "point F", "point G", "ellipse e F G P", "incident Q e", "incident R e",
                "incident S e", "incident U e", "measure coordinates(F)", "measure distance(F,G)",
                "measure distance(P,Q)"}),
         "13 14 15", "number\nnumber\nnumber\n"},
        {"a point on an ellipse at its parameter, held on a bisector",
         Lines({"coordinates F 0 0", "coordinates G 4 0", "coordinates P 2 3", "ellipse e F G P", "coordinates A 0 4",
                "anglebisector b A F G", "point S", "incident S e", "incident S b", "measure coordinates(S)",
                "measure distance(F,S)", "measure distance(F,P)"}),
         "10 11 12", "number\nnumber\nnumber\n"},
        {"an ellipse of free foci through three given points",
         Lines({"coordinates P 0 3", "coordinates Q 5 0", "coordinates R -5 0", "point F", "point G", "ellipse e F G P",
                "incident Q e", "incident R e", "measure coordinates(F)", "measure distance(F,G)"}),
         "9 10", "free\nfree\n"},
        // A distance from the fixed centre reads the same in any frame about it, but a form that
        // still names the free points' coordinates is the figure's own only in the figure's frame.
        {"a point outside a circle placed from a free point inside it",
         Lines({"circle c O", "point I", "inside I c", "point X", "outside X c", "coordinates O 0 0", "radius c 2",
                "measure distance(O,I)", "measure distance(O,X)", "measure distance(I,X)"}),
         "8 9 10", "free\nfree\nfree\n"},
        // A constraint the plan's constructions already meet fixes nothing: its residual vanishes
        // at every placement, and its differences are rounding alone. Once they read as a
        // residual the figure misses, and the forms were said to name variables it may fix.
        {"a point on a circle of given radius at that distance from the centre",
         Lines({"circle k O", "radius k 2", "point B", "incident B k", "distance O B 2", "measure coordinates(B)",
                "measure distance(O,B)", "measure equation(k)"}),
         "6 7 8", "free\nnumber\nfree\n"},
        {"a midpoint on its segment",
         Lines({"point A", "point B", "segment AB", "midpoint M A B", "incident M AB", "measure coordinates(M)",
                "measure length(AB)"}),
         "6 7", "free\nfree\n"},
        {"a right angle on a diameter",
         Lines({"point A", "point B", "midpoint O A B", "circle k O A", "point P", "incident P k", "segment PA",
                "segment PB", "perpendicular PA PB", "measure angle(A,P,B)", "measure distance(A,P)"}),
         "10 11", "number\nfree\n"},
        {"a centre on the perpendicular bisector of a chord",
         Lines({"point O", "circle k O A", "point B", "incident B k", "perpendicularbisector m A B", "incident O m",
                "measure equation(m)", "measure distance(O,B)"}),
         "7 8", "free\nfree\n"},
        {"an end of a diameter on the circle",
         Lines({"point A", "point B", "midpoint O A B", "circle k O A", "incident B k", "measure coordinates(A)",
                "measure radius(k)"}),
         "6 7", "free\nfree\n"},
    };
    std::vector<std::string> programs;
    for (const auto& row : rows) programs.push_back(row.program);
    std::vector<ProcessResult> runs;
    const std::vector<Job> jobs = RunAtSeeds(programs, 3, 2, {"equationformats=python"}, runs);
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        const FixedRow& row = rows[jobs[k].row];
        SCOPED_TRACE(std::string(row.name) + ", seed=" + std::to_string(jobs[k].seed) +
                     (jobs[k].nooptimize ? " nooptimize" : ""));
        ASSERT_EQ(runs[k].exitStatus, 0) << runs[k].err;
        const ProcessResult judged = RunProcess(kPython, {"-c", kFixedOrFree, row.lines}, runs[k].out);
        ASSERT_EQ(judged.exitStatus, 0) << judged.err << runs[k].out.substr(0, 2000);
        EXPECT_EQ(judged.out, row.expected) << runs[k].out.substr(0, 2000);
    }
}

// Reads the equation of the first measure (Python notation) and points of the locus, which
// argv[1] computes as `points` from the construction; prints "vanishes" when the equation is no
// identity and every point lies on it to first order (its value over its gradient's length within
// a millionth of the size), then "factors" when each of its factors over the rationals holds
// some point.
const char* const kEquationOnLocus = R"PY(
import json, math, sys
import sympy as sp
d = json.load(sys.stdin)
said = [e['line'] for e in d['errors'] if e['type'] == 'unevaluated_function_error']
form = d['equations'][0]['python']
if said or form == 'error' or '==' not in form:
    sys.exit('no equation: %s %s' % (said, form))
X, Y = sp.symbols('X Y')
left, right = form.split('==')
poly = sp.expand(sp.nsimplify(sp.sympify(left.replace('math.pow', 'pow'), locals={'X': X, 'Y': Y}) -
                              sp.sympify(right), rational=True))
if poly == 0:
    sys.exit('identically zero')
def unit(u):
    n = math.hypot(*u)
    return (u[0] / n, u[1] / n)
points = []
exec(sys.argv[1])
def gap(f, p):
    value, fx, fy = (sp.lambdify((X, Y), e)(*p) for e in (f, sp.diff(f, X), sp.diff(f, Y)))
    return abs(value) / max(math.hypot(fx, fy), 1e-300)
size = max(max(abs(c) for p in points for c in p), 1.0)
off = [p for p in points if gap(poly, p) > 1e-6 * size]
print('vanishes' if not off else 'off at %s' % off[:3])
stray = [f for f, _ in sp.factor_list(poly)[1] if all(gap(f, p) > 1e-6 * size for p in points)]
print('factors' if not stray else 'stray factors %s' % stray)
)PY";

struct LocusRow {
    const char* name;
    std::string program;
    // Python that fills `points` with points of the traced curve.
    const char* points;
};

TEST(ClosedFormCauses, ALocusEquationVanishesOnTheTracedCurve) {
    const std::vector<LocusRow> rows = {
        {"a foot on a bisector that is degenerate where the parameter starts",
         Lines({"coordinates F1 -3 0", "coordinates F2 3 0", "coordinates P 2 t", "anglebisector b F1 P F2",
                "project N F1 b", "locus L N t -1 1", "measure equation(L)"}),
         "for k in range(1, 20):\n"
         "    t = -1 + k / 10\n"
         "    if abs(t) < 1e-9: continue\n"
         "    u, w = unit((-3 - 2, -t)), unit((3 - 2, -t))\n"
         "    b = unit((u[0] + w[0], u[1] + w[1]))\n"
         "    s = (-3 - 2) * b[0] - t * b[1]\n"
         "    points.append((2 + s * b[0], t + s * b[1]))\n"},
        {"the points at a distance from a moving point along its line through a fixed one",
         Lines({"coordinates O 0 0", "coordinates P 2 t", "circle c P", "radius c 3", "line l", "incident O l",
                "incident P l", "intersection Q l c", "locus L Q t -8 8", "measure equation(L)"}),
         "for k in range(-8, 9):\n"
         "    t = k + 0.25\n"
         "    u = unit((2, t))\n"
         "    points += [(2 + 3 * u[0], t + 3 * u[1]), (2 - 3 * u[0], t - 3 * u[1])]\n"},
    };
    std::vector<std::string> programs;
    for (const auto& row : rows) programs.push_back(row.program);
    std::vector<ProcessResult> runs;
    const std::vector<Job> jobs = RunAtSeeds(programs, 2, 1, {"equationformats=python"}, runs);
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        const LocusRow& row = rows[jobs[k].row];
        SCOPED_TRACE(std::string(row.name) + ", seed=" + std::to_string(jobs[k].seed) +
                     (jobs[k].nooptimize ? " nooptimize" : ""));
        ASSERT_EQ(runs[k].exitStatus, 0) << runs[k].err;
        const ProcessResult judged = RunProcess(kPython, {"-c", kEquationOnLocus, row.points}, runs[k].out);
        EXPECT_EQ(judged.exitStatus, 0) << judged.err << runs[k].out.substr(0, 2000);
        EXPECT_EQ(judged.out, "vanishes\nfactors\n") << runs[k].out.substr(0, 2000);
    }
}

} // namespace

#endif
