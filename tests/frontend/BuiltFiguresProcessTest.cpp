// Figures that exist are built at every seed, fitted or not, with no diagnostic, and where the
// program determines a point it stands where it must. Each row was once refused at some seeds
// or at all of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

const char* const kJq = "/usr/bin/jq";

using Points = std::map<std::string, std::pair<double, double>>;

struct Row {
    const char* what;
    std::string program;
    // What the built figure must show, "" when it does; checked on the points of the drawing.
    std::function<std::string(const Points&)> check;
};

// The points of the model document, by name.
Points ReadPoints(const std::string& xml) {
    static const std::regex point(R"(<point id='[^']*' name='([^']*)' x='([^']*)' y='([^']*)')");
    Points found;
    for (std::sregex_iterator m(xml.begin(), xml.end(), point), end; m != end; ++m)
        found[(*m)[1]] = {std::stod((*m)[2]), std::stod((*m)[3])};
    return found;
}

// "" when the point is within 1e-6 of (x, y).
std::string At(const Points& points, const std::string& name, double x, double y) {
    const auto found = points.find(name);
    if (found == points.end()) return name + " missing";
    if (std::hypot(found->second.first - x, found->second.second - y) <= 1e-6) return "";
    return name + " at (" + std::to_string(found->second.first) + ", " + std::to_string(found->second.second) + ")";
}

// Twice the signed area of p, q, r.
double Turn(const std::pair<double, double>& p, const std::pair<double, double>& q,
            const std::pair<double, double>& r) {
    return (q.first - p.first) * (r.second - p.second) - (q.second - p.second) * (r.first - p.first);
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    rows.push_back({"a point inside a triangle beside a point given on one of its corners",
                    "triangle A B C\ncoordinates A 0 0\ncoordinates B 14 0\ncoordinates C 5 12\npoint P\n"
                    "insidetriangle P A B C\ncoordinates U 0 0\n",
                    [](const Points& at) -> std::string {
                        for (const char* name : {"A", "B", "C", "P", "U"})
                            if (!at.count(name)) return std::string(name) + " missing";
                        const auto &a = at.at("A"), &b = at.at("B"), &c = at.at("C"), &p = at.at("P");
                        if (!(Turn(a, b, p) > 0 && Turn(b, c, p) > 0 && Turn(c, a, p) > 0)) return "P is not inside";
                        return At(at, "U", 0, 0);
                    }});
    return rows;
}

TEST(BuiltFigures, BuiltAtEverySeedFittedOrNot) {
    if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    struct Run {
        std::size_t row;
        int seed;
        bool nooptimize;
    };
    const std::vector<Row> rows = Rows();
    std::vector<Run> plan;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int seed : RowSeeds(r, 20, 4)) plan.push_back({r, seed, false});
        for (int seed : RowSeeds(r, 10, 2)) plan.push_back({r, seed, true});
    }
    std::vector<std::string> answers(plan.size());
    ForEachInParallel(plan.size(), [&](std::size_t k) {
        const Run& run = plan[k];
        std::vector<std::string> args = {"xml", "seed=" + std::to_string(run.seed)};
        if (run.nooptimize) args.push_back("nooptimize");
        const ProcessResult result = RunProcess(LUMBRA_BIN, args, rows[run.row].program, false, 300);
        if (result.exitStatus != 0) {
            answers[k] = "lumbra failed: " + result.err;
            return;
        }
        const std::vector<std::string> members =
            JqFields(result.out, {R"jq(.errors | map("\(.line): \(.message)") | join("; "))jq", ".xml"});
        answers[k] = members[0];
        if (answers[k].empty()) answers[k] = rows[run.row].check(ReadPoints(members[1]));
    });
    for (std::size_t k = 0; k < plan.size(); ++k)
        EXPECT_EQ(answers[k], "") << rows[plan[k].row].what << " at seed=" << plan[k].seed
                                  << (plan[k].nooptimize ? " nooptimize" : "");
}

} // namespace

#endif
