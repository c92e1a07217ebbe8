/*
 * Compares solved figures with the exact answers of sympy, which a Python script computes in a
 * separate process. Each test draws seeded random figures, drops badly conditioned ones and writes
 * the rest as numbered text lines. RunOracle() sends all lines in one run and returns the answers
 * indexed by those numbers, so the numbers must match the positions in the test's own list.
 * Without Python or sympy the tests skip themselves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFModel.h"
#include "numeric/random_number_generator.h"

namespace {

char const* const kPython = "/usr/bin/python3";

CEString S(const std::wstring& text) { return CEString(text.c_str()); }

struct Figure {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};
    int line = 0;

    Figure() { model.SetNameBasedInterface(&nbi); }
    void End() { model.UpdateNewConstructions(++line, S(L"command"), S(L"")); }
    // Coordinates come in thousandths, so 1500 means 1.5. The intersection test writes the same
    // quotient into the script's input, so both sides work on the same figure.
    void Fixed(const wchar_t* name, int x, int y) {
        model.AddPointWithCoordinates(S(name), x / 1000.0, y / 1000.0);
        End();
    }
    // Inserts the model and solves it in one step, so it is called once, after the last command.
    // The triangle test makes the two calls itself because it adds constraints between them.
    bool Solve() {
        model.CreateNameBasedModel(nbi);
        return nbi.NumericalResolveConstraints() == 0 && model.GetErrors().empty();
    }
    SCGObject Object(const wchar_t* name) { return engine.LookupObject(S(name)); }
};

// Exit status 3 is the script's sign that the comparison cannot be made; the callers report it as
// sympy missing. Another nonzero status fails the expectation, though the lines printed so far are
// still read.
std::vector<std::vector<double>> RunOracle(const std::string& input, bool& skipped) {
    skipped = false;
    std::vector<std::vector<double>> answers;
    ProcessResult result =
        RunProcess(kPython, {std::string(LUMBRA_SOURCE_DIR) + "/tests/model/derived_oracle.py"}, input, false, 600);
    if (result.exitStatus == 3) {
        skipped = true;
        return answers;
    }
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string tag;
        // An empty line or one with just a tag leaves id at -1 and is passed over.
        int id = -1;
        fields >> tag >> id;
        if (id < 0) continue;
        // The answers may come in any order. An id of 4 grows an empty list to five entries, and
        // ids that never arrive stay empty, which the callers notice by the number of values.
        if (answers.size() <= static_cast<std::size_t>(id)) answers.resize(id + 1);
        double v;
        while (fields >> v) answers[id].push_back(v);
    }
    return answers;
}

// A vertex on the circle of radius r about (cx, cy) at the angle 4 atan(n / 10), as
// numerator and denominator: such vertices give triangles with rational sides, so
// sympy's exact answers stay fast.
struct Fraction {
    long long num, den;
    // Both parts are converted before dividing, as an integer division would cut off the fraction.
    double value() const { return static_cast<double>(num) / static_cast<double>(den); }
};
void Vertex(int n, int r, int cx, int cy, Fraction& x, Fraction& y) {
    // With t = n / 10, doubling the angle twice gives the cosine 1 - 800 n^2 / d^2 and the sine 40
    // n (100 - n^2) / d^2. For n = 5, d is 125 and d2 is 15625, so the cosine is -4375 / 15625 =
    // -0.28 and the sine 15000 / 15625 = 0.96. The denominator is at least 10000, so it cannot be
    // zero.
    const long long d = 100 + n * n, d2 = d * d;
    x = {cx * d2 + r * (d2 - 800LL * n * n), d2};
    y = {cy * d2 + 40LL * r * n * (100 - n * n), d2};
}

// 500 seeded triangles: incircle, excircle, altitude, median and bisector of our solved
// figures against sympy's Triangle (1e-9); the bisector from A must pass through
// sympy's incentre. Coordinate constraints pin the vertices at their exact values.
TEST(DerivedOracle, TriangleCentresAndCevians) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 not installed";
    const int kTriangles = 500;
    std::mt19937 random(890);
    std::uniform_int_distribution<int> tangent(-30, 30), radius(2, 9), centre(-5, 5);
    struct Solved {
        double vertices[6];
        // The order of these ten numbers has to match the script's answer and the labels in what[]
        // below.
        double got[10];
        double bisector[3];
    };
    std::vector<Solved> solved;
    std::ostringstream input;
    input.precision(17);
    int tries = 0;
    // Rejected triangles count as tries too. The limit keeps the loop finite, and the assertion
    // after it fails if too few were found.
    while (static_cast<int>(solved.size()) < kTriangles && ++tries < 4 * kTriangles) {
        const int r = radius(random), cx = centre(random), cy = centre(random);
        double v[6];
        Fraction exact[6];
        for (int i = 0; i < 3; ++i) {
            Vertex(tangent(random), r, cx, cy, exact[2 * i], exact[2 * i + 1]);
            v[2 * i] = exact[2 * i].value();
            v[2 * i + 1] = exact[2 * i + 1].value();
        }
        // Thin triangles give ill-conditioned centres; keep angles well away from 0.
        const double a = std::hypot(v[2] - v[4], v[3] - v[5]), b = std::hypot(v[4] - v[0], v[5] - v[1]),
                     c = std::hypot(v[0] - v[2], v[1] - v[3]);
        const double area2 = std::fabs((v[2] - v[0]) * (v[5] - v[1]) - (v[3] - v[1]) * (v[4] - v[0]));
        const double longest = std::max({a, b, c});
        // area2 / longest is the height over the longest side, so a triangle with a longest side
        // of 10 needs a height of at least 2. Vertices that coincide have no area and drop out
        // here as well.
        if (longest < 1 || area2 < 0.2 * longest * longest) continue;
        Figure f;
        const wchar_t* names[] = {L"A", L"B", L"C"};
        for (int i = 0; i < 3; ++i) {
            f.model.AddPointWithCoordinates(S(names[i]), v[2 * i], v[2 * i + 1]);
            f.End();
        }
        f.model.AddIncircle(S(L"ci"), S(L"I"), S(L"T"), S(L"A"), S(L"B"), S(L"C"));
        f.End();
        f.model.AddExcircle(S(L"ce"), S(L"E"), S(L"U"), S(L"A"), S(L"B"), S(L"C"));
        f.End();
        f.model.AddAltitude(S(L"H"), S(L"A"), S(L"B"), S(L"C"));
        f.End();
        f.model.AddMedian(S(L"M"), S(L"A"), S(L"B"), S(L"C"));
        f.End();
        f.model.AddAngleBisector(S(L"b"), S(L"B"), S(L"A"), S(L"C"), false);
        f.End();
        f.model.CreateNameBasedModel(f.nbi);
        // The points must be in the engine before they can be constrained, and the constraints
        // must be there before the solve. Passing the fractions as text, such as (3/4,5/2), gives
        // our solver the same rational coordinates as the script, where the doubles above are
        // rounded.
        for (int i = 0; i < 3; ++i) {
            bool added = false;
            const std::string at = "(" + std::to_string(exact[2 * i].num) + "/" + std::to_string(exact[2 * i].den) +
                                   "," + std::to_string(exact[2 * i + 1].num) + "/" +
                                   std::to_string(exact[2 * i + 1].den) + ")";
            f.nbi.AddCoordinates(S(names[i]), CEString(std::wstring(at.begin(), at.end()).c_str()), added);
            ASSERT_TRUE(added) << at;
        }
        ASSERT_EQ(f.nbi.NumericalResolveConstraints(), 0) << "triangle " << solved.size();
        ASSERT_TRUE(f.model.GetErrors().empty()) << "triangle " << solved.size();
        Solved s{};
        for (int i = 0; i < 3; ++i) {
            const s_point p = f.Object(names[i])->as_point();
            s.vertices[2 * i] = p.x.AsDouble();
            s.vertices[2 * i + 1] = p.y.AsDouble();
        }
        const s_circle in = f.Object(L"ci")->as_circle(), ex = f.Object(L"ce")->as_circle();
        const s_point h = f.Object(L"H")->as_point(), m = f.Object(L"M")->as_point();
        const double got[] = {in.centre.x.AsDouble(), in.centre.y.AsDouble(), in.radius.AsDouble(),
                              ex.centre.x.AsDouble(), ex.centre.y.AsDouble(), ex.radius.AsDouble(),
                              h.x.AsDouble(),         h.y.AsDouble(),         m.x.AsDouble(),
                              m.y.AsDouble()};
        std::copy(std::begin(got), std::end(got), s.got);
        // With a normal of length 1, normal * point + c is a distance, which the comparison with
        // the incentre below needs.
        s_line unit = f.Object(L"b")->as_line();
        unit.normalise();
        s.bisector[0] = unit.normal.x.AsDouble();
        s.bisector[1] = unit.normal.y.AsDouble();
        s.bisector[2] = unit.c.AsDouble();
        // The size before push_back is the index this triangle is about to get, and the answers
        // are matched by it.
        input << "T " << solved.size();
        for (const Fraction& x : exact) input << " " << x.num << "/" << x.den;
        input << "\n";
        solved.push_back(s);
    }
    ASSERT_EQ(static_cast<int>(solved.size()), kTriangles);
    bool skipped = false;
    const auto answers = RunOracle(input.str(), skipped);
    if (skipped) GTEST_SKIP() << "sympy not installed";
    ASSERT_EQ(answers.size(), solved.size());
    const char* what[] = {"incentre x", "incentre y",      "inradius",        "excentre x", "excentre y",
                          "exradius",   "altitude foot x", "altitude foot y", "midpoint x", "midpoint y"};
    int failures = 0;
    // Stops after five bad triangles, so that a general failure does not flood the log.
    for (int k = 0; k < kTriangles && failures < 5; ++k) {
        const Solved& s = solved[k];
        const std::vector<double>& want = answers[k];
        ASSERT_EQ(want.size(), 10u) << "triangle " << k;
        bool ok = true;
        for (int i = 0; i < 10; ++i) {
            if (std::fabs(s.got[i] - want[i]) > 1e-9) {
                ADD_FAILURE() << "triangle " << k << " " << what[i] << ": " << s.got[i] << " sympy " << want[i];
                ok = false;
            }
        }
        // The internal bisectors meet at the incentre.
        const double off = s.bisector[0] * want[0] + s.bisector[1] * want[1] + s.bisector[2];
        if (std::fabs(off) > 1e-9) {
            ADD_FAILURE() << "triangle " << k << " bisector misses sympy's incentre by " << off;
            ok = false;
        }
        failures += ok ? 0 : 1;
    }
}

// Seeded pairs of lines and circles: sympy's intersection holds our point, and the
// "other" intersection is sympy's second point.
TEST(DerivedOracle, IntersectionsAndTheOtherIntersection) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 not installed";
    const int kPairs = 150;
    std::mt19937 random(8901);
    std::uniform_int_distribution<int> thousandths(-8000, 8000);
    struct Pair {
        char kind;
        std::vector<int> v; // four points as thousandths
    };
    std::vector<Pair> pairs;
    std::ostringstream input;
    auto length = [](const std::vector<int>& v, int i, int j) {
        return std::hypot(v[2 * i] - v[2 * j], v[2 * i + 1] - v[2 * j + 1]) / 1000.0;
    };
    while (static_cast<int>(pairs.size()) < kPairs) {
        // L is two lines, C a line and a circle, K two circles. The kind follows from the number
        // accepted so far, so a rejected draw is repeated with the same kind and the 150 pairs
        // hold 50 of each.
        const char kind = "LCK"[pairs.size() % 3];
        std::vector<int> v(8);
        for (int& x : v) x = thousandths(random);
        if (length(v, 0, 1) < 1 || length(v, 2, 3) < 1) continue;
        if (kind == 'L') {
            // The cross product of the two directions over both lengths is the sine of the angle
            // between the lines. Coordinates are in thousandths, so the product is divided by 1e6.
            // Below 0.2, about 11.5 degrees, the meeting point is too sensitive to small errors.
            const double sine = std::fabs(static_cast<double>(v[2] - v[0]) * (v[7] - v[5]) -
                                          static_cast<double>(v[3] - v[1]) * (v[6] - v[4])) /
                                (1e6 * length(v, 0, 1) * length(v, 2, 3));
            if (sine < 0.2) continue;
        } else if (kind == 'C') {
            // The line passes well inside the circle.
            const double r = length(v, 2, 3);
            // The cross product over the length of PQ is the distance from the centre R to the
            // line. At 0.8 of the radius or less, half the chord is at least 0.6 of the radius, so
            // the two meetings stay well apart.
            const double cross = std::fabs(static_cast<double>(v[2] - v[0]) * (v[5] - v[1]) -
                                           static_cast<double>(v[3] - v[1]) * (v[4] - v[0])) /
                                 1e6;
            if (cross / length(v, 0, 1) > 0.8 * r) continue;
        } else {
            const double r1 = length(v, 0, 1), r2 = length(v, 2, 3), d = length(v, 0, 2);
            // Two circles meet twice when the distance of their centres lies between the
            // difference and the sum of the radii. The margin of 0.5 keeps them from nearly
            // touching: radii 3 and 5 need a distance from 2.5 to 7.5.
            if (d < std::fabs(r1 - r2) + 0.5 || d > r1 + r2 - 0.5) continue;
        }
        input << kind << " " << pairs.size();
        // The stream's six digits lose nothing, as the values have at most three decimals and one
        // digit before the point.
        for (int x : v) input << " " << x / 1000.0;
        input << "\n";
        pairs.push_back({kind, v});
    }
    bool skipped = false;
    const auto answers = RunOracle(input.str(), skipped);
    if (skipped) GTEST_SKIP() << "sympy not installed";
    ASSERT_EQ(answers.size(), pairs.size());
    int failures = 0;
    for (int k = 0; k < kPairs && failures < 5; ++k) {
        const Pair& pair = pairs[k];
        const std::vector<double>& want = answers[k];
        Figure f;
        const wchar_t* names[] = {L"P", L"Q", L"R", L"T"};
        for (int i = 0; i < 4; ++i) f.Fixed(names[i], pair.v[2 * i], pair.v[2 * i + 1]);
        // The names stand for the lines through the points. For the circle kinds they are replaced
        // by d, about R through T, and c, about P through Q.
        CEString first = S(L"PQ"), second = S(L"RT");
        if (pair.kind != 'L') {
            f.model.AddCircle(S(L"d"), S(L"R"), S(L"T"));
            second = S(L"d");
        }
        if (pair.kind == 'K') {
            f.model.AddCircle(S(L"c"), S(L"P"), S(L"Q"));
            first = S(L"c");
        }
        f.End();
        f.model.AddIntersection(S(L"X"), first, second);
        f.End();
        // Two lines have a single meeting, so there is no other one to ask for.
        if (pair.kind != 'L') {
            f.model.AddOtherIntersection(S(L"Y"), first, second, S(L"X"));
            f.End();
        }
        // One value comes before the coordinates, then two per point: 1 + 2 for two lines and 1 +
        // 4 for the others. That is why near() starts reading at index 1.
        ASSERT_EQ(want.size(), pair.kind == 'L' ? 3u : 5u) << "pair " << k;
        if (!f.Solve()) {
            ADD_FAILURE() << "pair " << k << " did not solve";
            ++failures;
            continue;
        }
        auto near = [&](const wchar_t* name, int i) {
            const s_point p = f.Object(name)->as_point();
            return std::hypot(p.x.AsDouble() - want[1 + 2 * i], p.y.AsDouble() - want[2 + 2 * i]) < 1e-9;
        };
        bool ok = true;
        if (pair.kind == 'L') {
            ok = near(L"X", 0);
        } else {
            // X is one of sympy's points and Y the other.
            ok = (near(L"X", 0) && near(L"Y", 1)) || (near(L"X", 1) && near(L"Y", 0));
        }
        if (!ok) {
            ADD_FAILURE() << "pair " << k << " kind " << pair.kind << " is not sympy's intersection";
            ++failures;
        }
    }
}

} // namespace
