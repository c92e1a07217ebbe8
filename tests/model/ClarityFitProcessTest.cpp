// Runs lumbra on one figure through the placement and the clarity fit: the result is clean,
// keeps the figure's constraints and repeats byte for byte with the seed.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

// A triangle, a circle with a tangent line and a square from its metric constraints.
const char* const kProgram =
    "triangle A B C\n"
    "circle c O P\n"
    "line l\n"
    "tangent l c\n"
    "polygon D E F G\n"
    "distance D E 4\n"
    "distance E F 4\n"
    "distance F G 4\n"
    "distance G D 4\n"
    "perpendicular DE EF\n";

std::string Lumbra(std::vector<std::string> args) { return RunProcess(LUMBRA_BIN, args, kProgram).out; }

std::map<std::string, std::pair<double, double>> Points(const std::string& out) {
    std::map<std::string, std::pair<double, double>> points;
    const std::regex point("<point id='([A-Z])' name='[A-Z]' x='([^']*)' y='([^']*)'");
    for (std::sregex_iterator it(out.begin(), out.end(), point), end; it != end; ++it) {
        points[(*it)[1]] = {std::stod((*it)[2]), std::stod((*it)[3])};
    }
    return points;
}

} // namespace

TEST(ClarityFitProcess, PlacementAndFitRepeatWithTheSeed) {
    for (const char* path : {"nooptimize", "maxiterations=30"}) {
        SCOPED_TRACE(path);
        const std::string first = Lumbra({path, "seed=7"});
        EXPECT_NE(first.find("\"errors\": [],"), std::string::npos) << first.substr(0, 400);
        EXPECT_EQ(Lumbra({path, "seed=7"}), first);
        EXPECT_NE(Lumbra({path, "seed=8"}), first);
        auto p = Points(first);
        ASSERT_EQ(p.size(), 9u) << first.substr(0, 400);
        // The square keeps its sides after the placement and the fit.
        for (auto [a, b] : {std::pair{"D", "E"}, {"E", "F"}, {"F", "G"}, {"G", "D"}}) {
            EXPECT_NEAR(std::hypot(p[a].first - p[b].first, p[a].second - p[b].second), 4.0, 1e-6) << a << b;
        }
        EXPECT_NEAR(std::hypot(p["D"].first - p["F"].first, p["D"].second - p["F"].second), 4.0 * std::sqrt(2.0), 1e-6);
    }
}

// A random triangle has an obtuse angle at a given corner about one time in four, and the fit
// never leaves a feasible placement: the location search must supply the kind of angle asked for.
TEST(ClarityFitProcess, AngleKindsAskedForComeOut) {
    struct Case {
        const char* program;
        bool obtuse;
    };
    const Case cases[] = {{"triangle A B C\nobtuse B A C\n", true},
                          {"triangle A B C\npoint D\ninsidetriangle D A B C\nacute A D B\n", false}};
    for (const Case& c : cases) {
        for (const char* seed : {"seed=1", "seed=4", "seed=5"}) {
            SCOPED_TRACE(std::string(c.program) + seed);
            const std::string out = RunProcess(LUMBRA_BIN, {"xml", seed, "maxiterations=30"}, c.program).out;
            EXPECT_NE(out.find("\"errors\": [],"), std::string::npos) << out.substr(0, 400);
            auto p = Points(out);
            const char* vertex = c.obtuse ? "A" : "D";
            const char* first = c.obtuse ? "B" : "A";
            const char* third = c.obtuse ? "C" : "B";
            ASSERT_TRUE(p.count(vertex) && p.count(first) && p.count(third)) << out.substr(0, 400);
            const double dot = (p[first].first - p[vertex].first) * (p[third].first - p[vertex].first) +
                               (p[first].second - p[vertex].second) * (p[third].second - p[vertex].second);
            if (c.obtuse) EXPECT_LT(dot, 0.0);
            else EXPECT_GE(dot, 0.0);
        }
    }
}

// A length set through a value reaches the circle's radius only after the first solve; a later
// congruence must take the solved length, not a distance remembered from an earlier solve.
TEST(ClarityFitProcess, ACongruenceTakesTheLengthOfTheLatestSolve) {
    const char* program = "point A\npoint B\nvalue s 5\ncircle k A B\nradius k s\nsegment B C\ncongruent AB BC\n";
    for (const char* seed : {"seed=7", "seed=1"}) {
        SCOPED_TRACE(seed);
        const std::string out = RunProcess(LUMBRA_BIN, {"xml", seed, "maxiterations=30"}, program).out;
        EXPECT_NE(out.find("\"errors\": [],"), std::string::npos) << out.substr(0, 400);
        auto p = Points(out);
        ASSERT_TRUE(p.count("A") && p.count("B") && p.count("C")) << out.substr(0, 400);
        EXPECT_NEAR(std::hypot(p["A"].first - p["B"].first, p["A"].second - p["B"].second), 5.0, 1e-6);
        EXPECT_NEAR(std::hypot(p["B"].first - p["C"].first, p["B"].second - p["C"].second), 5.0, 1e-6);
    }
}

// The fit rebuilds the figure at every step and each rebuild asks again whether each equality of
// lengths may join the plan: the one the fixed sides of a triangle refuse stays refused, with the
// same single diagnostic, and the one a free angle takes stays met.
TEST(ClarityFitProcess, ACongruenceRefusedBeforeTheFitStaysRefusedThroughIt) {
    const char* program =
        "polygon A B C\ndistance A B 3\ndistance B C 4\ndistance C A 5\ncongruent AB BC\n"
        "point D\npoint E\npoint F\nsegment D E\nsegment E F\ncongruent DE EF\n";
    const std::string error =
        "[{\"line\":5,\"command\":\"congruent AB BC\",\"type\":\"overconstraint_error\","
        "\"message\":\"congruent AB BC causes an overconstraint.\",\"constraint\":"
        "\"congruent AB BC\",\"equation\":\"None\"}]";
    for (const char* seed : {"seed=1", "seed=2"}) {
        SCOPED_TRACE(seed);
        const std::string out = RunProcess(LUMBRA_BIN, {"xml", seed}, program).out;
        std::string compact;
        const std::size_t start = out.find("\"errors\": [");
        ASSERT_NE(start, std::string::npos) << out.substr(0, 400);
        // The error list up to its closing bracket, without the layout's white space.
        bool quoted = false;
        for (std::size_t i = start + 10; i < out.size(); ++i) {
            const char ch = out[i];
            if (ch == '"' && out[i - 1] != '\\') quoted = !quoted;
            if (!quoted && (ch == ' ' || ch == '\n')) continue;
            compact += ch;
            if (!quoted && ch == ']') break;
        }
        EXPECT_EQ(compact, error);
        auto p = Points(out);
        ASSERT_TRUE(p.count("A") && p.count("C") && p.count("D") && p.count("F")) << out.substr(0, 400);
        auto length = [&](const char* a, const char* b) {
            return std::hypot(p[a].first - p[b].first, p[a].second - p[b].second);
        };
        EXPECT_NEAR(length("A", "B"), 3.0, 1e-6);
        EXPECT_NEAR(length("B", "C"), 4.0, 1e-6);
        EXPECT_NEAR(length("D", "E"), length("E", "F"), 1e-6);
    }
}

#endif
