// A figure the program determines is the same, and right, at every seed, fitted or not:
// an incircle is the circle inside its triangle and an excircle the one beyond its side,
// also where a vertex is irrational or given by variables, and an obtuse angle at a vertex
// is that angle, not its supplement, also where the vertex is the crossing of two lines.
// Each was once wrong at some seeds, the crossing's angles with a diagnostic, the others
// with none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

const char* const kJq = "/usr/bin/jq";

// The figures side by side in one program, so that one run per seed checks them all.
const char* const kProgram =
    "coordinates A 0 0\n"
    "coordinates B 4 0\n"
    "coordinates C 1 sqrt(8)\n"
    "incircle i I T A B C\n"
    "coordinates D 0 -20\n"
    "coordinates E 14 -20\n"
    "coordinates F p q-20\n"
    "value p 5\n"
    "value q 12\n"
    "incircle j J U D E F\n"
    "excircle e X V D E F\n"
    "point P\n"
    "point Q\n"
    "point R\n"
    "angle P Q R 2\n"
    "point K\n"
    "point L\n"
    "point M\n"
    "angle K L M 2.8\n"
    // Angles whose vertex is the crossing of two lines, placed after the ends of its sides.
    "line g\n"
    "line h\n"
    "point G\n"
    "incident G g\n"
    "point H\n"
    "incident H h\n"
    "intersection W g h\n"
    "angle G W H 2\n"
    "line m\n"
    "line n\n"
    "point S\n"
    "incident S m\n"
    "point Y\n"
    "incident Y n\n"
    "intersection Z m n\n"
    "angle Y Z S 2.8\n";

struct Tritangent {
    const char* circle;
    const char* centre;
    const char* touching;
    double x, y, radius;
};

// The triangle (0, 0), (4, 0), (1, sqrt 8) has sides sqrt 17, 3 and 4; the triangle
// (0, -20), (14, -20), (5, -8) has sides 15, 13 and 14, area 84.
const double kRootSeventeen = std::sqrt(17.0);
const Tritangent kTritangents[] = {
    {"i", "I", "T", 16 / (7 + kRootSeventeen), 8 * std::sqrt(2.0) / (7 + kRootSeventeen),
     8 * std::sqrt(2.0) / (7 + kRootSeventeen)},
    {"j", "J", "U", 6, -16, 4},
    {"e", "X", "V", 21, -6, 14},
};

const struct {
    const char *first, *vertex, *third;
    double value;
} kAngles[] = {{"P", "Q", "R", 2}, {"K", "L", "M", 2.8}, {"G", "W", "H", 2}, {"Y", "Z", "S", 2.8}};

using Points = std::map<std::string, std::pair<double, double>>;

// id -> (x, y) of every match of the pattern, whose groups are the id, x and y.
Points Read(const std::string& text, const std::regex& pattern) {
    Points found;
    for (std::sregex_iterator m(text.begin(), text.end(), pattern), end; m != end; ++m)
        found[(*m)[1]] = {std::stod((*m)[2]), std::stod((*m)[3])};
    return found;
}

double Distance(std::pair<double, double> const& p, std::pair<double, double> const& q) {
    return std::hypot(p.first - q.first, p.second - q.second);
}

TEST(DeterminedFigures, IncirclesExcirclesAndObtuseAnglesAtEverySeed) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    const std::regex point(R"(<point id='[^']*' name='([^']*)' x='([^']*)' y='([^']*)')");
    const std::regex drawn(R"(<circle id='([^']*)' cx='([^']*)' cy='([^']*)' r='([^']*)' stroke=)");
    // The runs side by side, a few at a time; then each is judged.
    const std::vector<const char*> fittings = {"", "nooptimize"};
    constexpr int kSeeds = 20;
    std::vector<ProcessResult> runs(fittings.size() * kSeeds);
    ForEachInParallel(runs.size(), [&](std::size_t k) {
        std::vector<std::string> args = {"xml", "svg", "seed=" + std::to_string(k % kSeeds + 1)};
        if (*fittings[k / kSeeds]) args.push_back(fittings[k / kSeeds]);
        runs[k] = RunProcess(LUMBRA_BIN, args, kProgram);
    });
    for (std::size_t f = 0; f < fittings.size(); ++f) {
        for (int seed = 1; seed <= kSeeds; ++seed) {
            SCOPED_TRACE(std::string(fittings[f]) + " seed=" + std::to_string(seed));
            const ProcessResult& run = runs[f * kSeeds + std::size_t(seed - 1)];
            ASSERT_EQ(run.exitStatus, 0) << run.err;
            const std::vector<std::string> members = JqFields(run.out, {".errors", ".xml", ".svg"});
            EXPECT_EQ(members[0], "[]");
            const Points at = Read(members[1], point);
            const std::string& svg = members[2];
            std::map<std::string, double> radius;
            for (std::sregex_iterator m(svg.begin(), svg.end(), drawn), end; m != end; ++m)
                radius[(*m)[1]] = std::stod((*m)[4]);
            const Points drawn_centre = Read(svg, drawn);
            for (const Tritangent& t : kTritangents) {
                SCOPED_TRACE(t.circle);
                ASSERT_EQ(at.count(t.centre), 1u);
                ASSERT_EQ(at.count(t.touching), 1u);
                EXPECT_NEAR(at.at(t.centre).first, t.x, 1e-9);
                EXPECT_NEAR(at.at(t.centre).second, t.y, 1e-9);
                EXPECT_NEAR(Distance(at.at(t.centre), at.at(t.touching)), t.radius, 1e-9);
                ASSERT_EQ(radius.count(t.circle), 1u) << "the circle is not drawn";
                EXPECT_NEAR(radius.at(t.circle), t.radius, 1e-9);
                EXPECT_NEAR(Distance(drawn_centre.at(t.circle), {t.x, t.y}), 0, 1e-9);
            }
            for (const auto& a : kAngles) {
                SCOPED_TRACE(a.vertex);
                for (const char* name : {a.first, a.vertex, a.third}) ASSERT_EQ(at.count(name), 1u) << name;
                const auto &p = at.at(a.first), &v = at.at(a.vertex), &q = at.at(a.third);
                const double ux = p.first - v.first, uy = p.second - v.second;
                const double wx = q.first - v.first, wy = q.second - v.second;
                EXPECT_NEAR(std::atan2(std::fabs(ux * wy - uy * wx), ux * wx + uy * wy), a.value, 1e-9);
            }
        }
    }
}

} // namespace

#endif
