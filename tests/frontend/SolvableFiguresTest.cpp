// Figures that have a solution are solved at every seed, whatever the order of their lines,
// and the listing of a solved figure runs again to the same points.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

const char* const kJq = "/usr/bin/jq";

using Points = std::map<std::string, std::pair<double, double>>;

// The run's diagnostics as "line: message" joined by "; " (empty when there are none), and its
// listing; both read by one run of jq.
std::pair<std::string, std::string> DiagnosticsAndListing(const ProcessResult& run) {
    if (run.exitStatus != 0) return {"lumbra failed: " + run.err, ""};
    int status = 0;
    const std::vector<std::string> members =
        JqFields(run.out, {R"jq(.errors | map("\(.line): \(.message)") | join("; "))jq", ".lmb"}, &status);
    if (status != 0) return {"invalid: " + run.out.substr(0, 400), ""};
    return {members[0], members[1]};
}

// The solved points as the listing writes them: "point A sketch=(x,y)".
Points ListedPoints(const std::string& listing) {
    Points points;
    static const std::regex kPoint(R"(^point (\S+) sketch=\(([^,]+),([^)]+)\))");
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, kPoint))
            points[m[1]] = {std::strtod(m[2].str().c_str(), nullptr), std::strtod(m[3].str().c_str(), nullptr)};
    }
    return points;
}

// The points of `got` that are missing or further than the tolerance from those of `want`.
std::string Differences(const Points& want, const Points& got, double tolerance) {
    std::string out;
    for (const auto& [name, at] : want) {
        const auto found = got.find(name);
        if (found == got.end()) {
            out += name + " missing; ";
        } else if (!(std::hypot(found->second.first - at.first, found->second.second - at.second) <= tolerance)) {
            out += name + " at (" + std::to_string(found->second.first) + ", " + std::to_string(found->second.second) +
                   ") instead of (" + std::to_string(at.first) + ", " + std::to_string(at.second) + "); ";
        }
    }
    return out;
}

std::string ReadSource(const std::string& path) {
    std::ifstream in(std::string(LUMBRA_SOURCE_DIR) + "/" + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Row {
    const char* what;
    std::string program;
    // The points the figure must have; empty where the figure is free to move.
    Points expected;
};

std::vector<Row> Rows() {
    // Side 3 and the angle pi/3 at A.
    const Points kRhombus = {
        {"A", {0, 0}}, {"B", {3, 0}}, {"C", {4.5, 1.5 * std::sqrt(3.0)}}, {"D", {1.5, 1.5 * std::sqrt(3.0)}}};
    // Seven corners on a circle of radius 2 about the origin, the first straight above it;
    // which way round the others go is the figure's choice.
    const Points kHeptagon = {{"O", {0, 0}}, {"P1", {0, 2}}};
    const std::string equal_sides =
        "congruent P1P2 P2P3\ncongruent P2P3 P3P4\ncongruent P3P4 P4P5\n"
        "congruent P4P5 P5P6\ncongruent P5P6 P6P7\ncongruent P6P7 P7P1\n";
    return {
        {"a rhombus whose equal sides come before its measures",
         "polygon A B C D\ncongruent AB BC\ncongruent BC CD\ncongruent CD AD\ncoordinates A 0 0\n"
         "coordinates B 3 0\ndirection AD pi/3\n",
         kRhombus},
        {"the rhombus example", ReadSource("tests/examples/rhombus.lmb"), kRhombus},
        {"circles touching from outside",
         "coordinates O1 0 0\ncircle c1 O1\nradius c1 2\ncircle c2 O2\nradius c2 1\ntangent c1 c2\n"
         "circleoutside c2 c1\n",
         {{"O1", {0, 0}}}},
        {"a heptagon on its circle whose equal sides come before its centre, radius and direction",
         "cyclicpolygon w O P1 P2 P3 P4 P5 P6 P7\n" + equal_sides +
             "coordinates O 0 0\nradius w 2\ndirection OP1 pi/2\n",
         kHeptagon},
    };
}

class SolvableFigures : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    }
};

TEST_F(SolvableFigures, SolvedAtEverySeedAndTheirListingsRunAgainToTheSamePoints) {
    constexpr int kSeeds = 10;
    const std::vector<Row> rows = Rows();
    const std::size_t runs = rows.size() * kSeeds;
    std::vector<std::string> answers(runs);
    // The runs are independent processes: a few at a time keep the test short.
    ForEachInParallel(runs, [&](std::size_t k) {
        const Row& row = rows[k / kSeeds];
        const std::vector<std::string> args = {"lumbra_export_test", "seed=" + std::to_string(k % kSeeds + 1)};
        const ProcessResult run = RunProcess(LUMBRA_BIN, args, row.program, false, 300);
        auto [answer, listing] = DiagnosticsAndListing(run);
        const Points solved = ListedPoints(listing);
        if (solved.empty()) answer += " no points listed";
        answer += Differences(row.expected, solved, 1e-8);
        const ProcessResult again = RunProcess(LUMBRA_BIN, args, listing, false, 300);
        const auto [diagnostics, relisted] = DiagnosticsAndListing(again);
        if (!diagnostics.empty()) answer += " listing: " + diagnostics;
        const std::string moved = Differences(solved, ListedPoints(relisted), 1e-9);
        if (!moved.empty()) answer += " listing moves " + moved;
        answers[k] = answer;
    });
    for (std::size_t k = 0; k < runs; ++k)
        EXPECT_EQ(answers[k], "") << rows[k / kSeeds].what << " at seed=" << k % kSeeds + 1;
}

} // namespace

#endif
