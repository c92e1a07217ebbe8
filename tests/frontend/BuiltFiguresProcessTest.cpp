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

// "" when the point stands at one of the places.
std::string AtOneOf(const Points& points, const std::string& name,
                    const std::vector<std::pair<double, double>>& places) {
    std::string last;
    for (const auto& [x, y] : places) {
        last = At(points, name, x, y);
        if (last.empty()) return "";
    }
    return last;
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    // Two points the figure itself puts at one place, not corners of one polygon.
    rows.push_back({"a point inside a triangle beside two midpoints of one side",
                    "triangle A B C\ncoordinates A 0 0\ncoordinates B 14 0\ncoordinates C 5 12\npoint P\n"
                    "insidetriangle P A B C\nmidpoint M A B\nmidpoint N B A\n",
                    [](const Points& at) -> std::string {
                        for (const char* name : {"A", "B", "C", "P"})
                            if (!at.count(name)) return std::string(name) + " missing";
                        const auto &a = at.at("A"), &b = at.at("B"), &c = at.at("C"), &p = at.at("P");
                        if (!(Turn(a, b, p) > 0 && Turn(b, c, p) > 0 && Turn(c, a, p) > 0)) return "P is not inside";
                        const std::string m = At(at, "M", 7, 0);
                        return m.empty() ? At(at, "N", 7, 0) : m;
                    }});
    // The ellipse with foci (-4, 0) and (4, 0) through (0, 3): semi-axes 5 and 3.
    const std::string ellipse = "coordinates F1 -4 0\ncoordinates F2 4 0\ncoordinates P 0 3\nellipse e F1 F2 P\n";
    const std::string hyperbola = "coordinates F1 -5 0\ncoordinates F2 5 0\ncoordinates P 4 0\nhyperbola h F1 F2 P\n";
    rows.push_back({"a tangent of given slope to an ellipse", ellipse + "line t\ncurvetangent e t T\nslope t 0\n",
                    [](const Points& at) {
                        return AtOneOf(at, "T", {{0, 3}, {0, -3}});
                    }});
    rows.push_back({"a tangent of given slope to an ellipse, its contact on the side a location line names",
                    ellipse + "line t\ncurvetangent e t T\nslope t 0\ncoordinates Q 0 10\nsameside T Q F1F2\n",
                    [](const Points& at) { return At(at, "T", 0, 3); }});
    // x^2/25 + y^2/9 = 1 runs along (1, 1) where y = -9x/25.
    rows.push_back({"a tangent of given direction to an ellipse",
                    ellipse + "line t\ncurvetangent e t T\ndirection t pi/4\n", [](const Points& at) {
                        const double x = 25 / std::sqrt(34.0);
                        return AtOneOf(at, "T", {{x, -0.36 * x}, {-x, 0.36 * x}});
                    }});
    // x^2/16 - y^2/9 = 1 runs along (1, 2) at (32, 9)/sqrt(55) and its opposite.
    rows.push_back({"a tangent of given slope to a hyperbola", hyperbola + "line t\ncurvetangent h t T\nslope t 2\n",
                    [](const Points& at) {
                        const double r = std::sqrt(55.0);
                        return AtOneOf(at, "T", {{32 / r, 9 / r}, {-32 / r, -9 / r}});
                    }});
    // y = x^2/4 has slope 1 at x = 2.
    rows.push_back({"a tangent of given slope to a parabola",
                    "coordinates F 0 1\ncoordinates V 0 0\nparabola p F V\nline t\ncurvetangent p t T\nslope t 1\n",
                    [](const Points& at) { return At(at, "T", 2, 1); }});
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
    // The parameter of a point on a line is the distance along it from its point nearest the
    // origin, whether an equation or two points give the line.
    rows.push_back({"points on lines at a parameter",
                    "line l\ncoefficients l 1 -1 0\nvalue t 2\nparametric P l t\ncoordinates A 1 1\n"
                    "coordinates B 3 2\nline m\nincident A m\nincident B m\nparametric Q m 1\n",
                    [](const Points& at) -> std::string {
                        const std::string p = At(at, "P", -std::sqrt(2.0), -std::sqrt(2.0));
                        return p.empty() ? At(at, "Q", -0.2 + 2 / std::sqrt(5.0), 0.4 + 1 / std::sqrt(5.0)) : p;
                    }});
    // The point on the parabola may be placed at its vertex, where the dilation about the vertex
    // leaves it: two corners of the concave pentagon then stand at one place.
    rows.push_back({"a concave pentagon through the image of a point on a parabola under a dilation about its vertex",
                    "value s1 2.73478\npoint P7\npoint U7\npointonsegment Q9 U7P7\npointonsegment R5 P7Q9\n"
                    "parabola p2 R5 Q9\npoint U\nincident U p2\npoint J\npoint R7\nangle R7 P7 U 3*pi/8\n"
                    "distance P7 R7 1/2*sqrt(2)\ndilationtransform d3 Q9 sqrt(3)\ntransformimage R d3 U\n"
                    "concave R7 P7 R U J\npoint W2\ncongruent U7J R5W2\ndirection R5W2 0\npoint T4\n"
                    "congruent P7 Q9 U7 T4\n",
                    [](const Points& at) -> std::string {
                        const std::vector<std::string> corners = {"R7", "P7", "R", "U", "J"};
                        for (const std::string& name : corners)
                            if (!at.count(name)) return name + " missing";
                        for (std::size_t i = 0; i < corners.size(); ++i)
                            for (std::size_t j = i + 1; j < corners.size(); ++j) {
                                const auto &p = at.at(corners[i]), &q = at.at(corners[j]);
                                if (std::hypot(p.first - q.first, p.second - q.second) <= 1e-6)
                                    return corners[i] + " and " + corners[j] + " at one place";
                            }
                        return "";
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
        for (int seed : RowSeeds(r, 20, 2)) plan.push_back({r, seed, false});
        for (int seed : RowSeeds(r, 10, 1)) plan.push_back({r, seed, true});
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
