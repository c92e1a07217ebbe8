// Every line of a program is placed and met on the drawn figure, measured from the points the
// model document writes: after a line left out as redundant or contradicting, with the option
// nooptimize, and where an angle comes before the points it names. Each row runs at seeds 1 to
// 20 and at seeds 1 to 10 with nooptimize; the only lines reported are those the row names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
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

struct Point {
    double x;
    double y;
};
using Points = std::map<std::string, Point>;
using Measure = std::function<double(const Points&)>;

// A relation a line asks of the figure, as how far the figure is from it.
struct Relation {
    int line;
    Measure miss;
};

struct Row {
    const char* what;
    std::string program;
    // The lines the run reports, ascending; every other line is met.
    std::string said;
    std::vector<Relation> relations;
};

constexpr double kTolerance = 1e-8;
const double kMissing = std::numeric_limits<double>::infinity();

double Length(const Points& p, const std::string& a, const std::string& b) {
    return std::hypot(p.at(a).x - p.at(b).x, p.at(a).y - p.at(b).y);
}

// The cross and dot products of b - a and d - c.
std::pair<double, double> Products(const Points& p, const std::string& a, const std::string& b, const std::string& c,
                                   const std::string& d) {
    const double ux = p.at(b).x - p.at(a).x, uy = p.at(b).y - p.at(a).y;
    const double vx = p.at(d).x - p.at(c).x, vy = p.at(d).y - p.at(c).y;
    return {ux * vy - uy * vx, ux * vx + uy * vy};
}

// Each measure reads points that may be missing from the document: a missing one misses.
Measure Guarded(std::vector<std::string> names, Measure measure) {
    return [names, measure](const Points& p) {
        for (const std::string& name : names)
            if (!p.count(name)) return kMissing;
        return measure(p);
    };
}

Measure At(std::string a, double x, double y) {
    return Guarded({a}, [=](const Points& p) { return std::hypot(p.at(a).x - x, p.at(a).y - y); });
}

Measure Distance(std::string a, std::string b, double value) {
    return Guarded({a, b}, [=](const Points& p) { return std::fabs(Length(p, a, b) - value); });
}

Measure Congruent(std::string a, std::string b, std::string c, std::string d) {
    return Guarded({a, b, c, d}, [=](const Points& p) { return std::fabs(Length(p, a, b) - Length(p, c, d)); });
}

// The angle at b between the rays to a and to c.
Measure Angle(std::string a, std::string b, std::string c, double value) {
    return Guarded({a, b, c}, [=](const Points& p) {
        const auto [cross, dot] = Products(p, b, a, b, c);
        return std::fabs(std::fabs(std::atan2(cross, dot)) - value);
    });
}

// The sine of the angle between ab and cd; a side of no length misses.
Measure Parallel(std::string a, std::string b, std::string c, std::string d) {
    return Guarded({a, b, c, d}, [=](const Points& p) {
        const double lengths = Length(p, a, b) * Length(p, c, d);
        return lengths > 0 ? std::fabs(Products(p, a, b, c, d).first) / lengths : kMissing;
    });
}

// a, b, c counterclockwise as the language reads it: clockwise in the figure's coordinates.
Measure Counterclockwise(std::string a, std::string b, std::string c) {
    return Guarded({a, b, c}, [=](const Points& p) { return Products(p, a, b, b, c).first < 0 ? 0.0 : 1.0; });
}

Points DocumentPoints(const std::string& xml) {
    Points points;
    static const std::regex kPoint(R"(<point id='([^']+)' name='[^']*' x='([^']+)' y='([^']+)')");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), kPoint); it != std::sregex_iterator(); ++it)
        points[(*it)[1]] = {std::strtod((*it)[2].str().c_str(), nullptr), std::strtod((*it)[3].str().c_str(), nullptr)};
    return points;
}

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"an angle after a distance given twice",
         "point A\npoint B\ndistance A B 1\ndistance B A 1\npoint C\nangle A B C 1\n",
         "4",
         {{3, Distance("A", "B", 1)}, {6, Angle("A", "B", "C", 1)}}},
        {"an angle after a point placed twice",
         "coordinates A 1 2\ncoordinates A 1 -1\ntriangle C D E\nangle C D E 2.8\n",
         "2",
         {{1, At("A", 1, 2)}, {4, Angle("C", "D", "E", 2.8)}}},
        {"seventeen lines stating one figure",
         "point P1\npoint P2\npoint P3\npoint P4\npoint P5\npoint P6\npoint P7\n"
         "coordinates P1 0.9569984988309592 3.9930323675979054\ncircle k4 P1 P3\nincident P3 P1P2\n"
         "incident P4 k4\nparallel P1P4 P3P6\ndistance P3 P5 1.2105622274391938\n"
         "angle P5 P4 P1 0.6162594665277302\nangle P1 P5 P6 1.7560421806265845\n"
         "distance P1 P7 5.263811858214004\ndistance P4 P1 3.8980293052142043\n",
         "",
         {{8, At("P1", 0.9569984988309592, 3.9930323675979054)},
          {10, Parallel("P1", "P2", "P1", "P3")},
          {11, Congruent("P1", "P4", "P1", "P3")},
          {12, Parallel("P1", "P4", "P3", "P6")},
          {13, Distance("P3", "P5", 1.2105622274391938)},
          {14, Angle("P5", "P4", "P1", 0.6162594665277302)},
          {15, Angle("P1", "P5", "P6", 1.7560421806265845)},
          {16, Distance("P1", "P7", 5.263811858214004)},
          {17, Distance("P4", "P1", 3.8980293052142043)}}},
        {"the last equal side of a square on its circle",
         "cyclicpolygon w W A B C D\ncoordinates W 0 0\nradius w 2\ndirection AW pi\ncongruent AB BC\n"
         "congruent BC CD\ncongruent CD AD\n",
         "",
         {{1, Distance("W", "B", 2)},
          {1, Distance("W", "C", 2)},
          {1, Distance("W", "D", 2)},
          {4, At("A", 2, 0)},
          {5, Congruent("A", "B", "B", "C")},
          {6, Congruent("B", "C", "C", "D")},
          {7, Congruent("C", "D", "A", "D")}}},
        {"a rhombus of equal sides",
         "polygon A B C D\ncongruent AB BC\ncongruent BC CD\ncongruent CD AD\ncoordinates A 0 0\n"
         "coordinates B 3 0\ndirection AD pi/3\n",
         "",
         {{2, Congruent("A", "B", "B", "C")},
          {3, Congruent("B", "C", "C", "D")},
          {4, Congruent("C", "D", "A", "D")},
          {7, At("D", 1.5, 1.5 * std::sqrt(3.0))},
          {7, At("C", 4.5, 1.5 * std::sqrt(3.0))}}},
        {"a parallel and a congruent beside a counterclockwise line",
         "point P1\npoint P2\npoint P3\npoint P4\ncoordinates P1 3.34228382439514 3.1640488202344548\n"
         "parallel P2P3 P1P2\ncongruent P3P4 P1P2\nangle P4 P2 P3 1.0606490953122782\n"
         "angle P2 P4 P3 1.8121641368739858\ncounterclockwise P1 P4 P2\n",
         "",
         {{5, At("P1", 3.34228382439514, 3.1640488202344548)},
          {6, Parallel("P2", "P3", "P1", "P2")},
          {7, Congruent("P3", "P4", "P1", "P2")},
          {8, Angle("P4", "P2", "P3", 1.0606490953122782)},
          {9, Angle("P2", "P4", "P3", 1.8121641368739858)},
          {10, Counterclockwise("P1", "P4", "P2")}}},
        {"an angle written before its points",
         "angle C D A 1\ncircle c0 B A\nradius c0 1\ndistance B D 10\nmeasure angle(C,D,A)\n",
         "",
         {{1, Angle("C", "D", "A", 1)}, {3, Distance("B", "A", 1)}, {4, Distance("B", "D", 10)}}},
        {"an angle beside small circles",
         "angle C D A 0.05\ncircle c0 B A\nradius c0 0.001\ncircle c1 B C\nradius c1 0.1\n",
         "",
         {{1, Angle("C", "D", "A", 0.05)}, {3, Distance("B", "A", 0.001)}, {5, Distance("B", "C", 0.1)}}},
    };
    return rows;
}

struct Trial {
    std::size_t row;
    int seed;
    bool unfitted;
};

// "" when the run reports the row's lines and meets every other one, else what it did.
std::string Judge(const Row& row, const ProcessResult& result) {
    if (result.exitStatus != 0) return "lumbra failed: " + result.err;
    int status = 0;
    const std::vector<std::string> members =
        JqFields(result.out, {R"jq([.errors[].line] | unique | map(tostring) | join(" "))jq", ".xml"}, &status);
    if (status != 0) return "invalid: " + result.out.substr(0, 400);
    std::ostringstream out;
    if (members[0] != row.said) out << "reports lines [" << members[0] << "]; ";
    const Points points = DocumentPoints(members[1]);
    for (const Relation& relation : row.relations) {
        const double miss = relation.miss(points);
        if (!(miss <= kTolerance)) out << "line " << relation.line << " misses by " << miss << "; ";
    }
    return out.str();
}

class PlacedLines : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kJq, X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    }
};

TEST_F(PlacedLines, EveryRowAtSeedsOneToTwentyAndUnfittedOneToTen) {
    const std::vector<Row>& rows = Rows();
    std::vector<Trial> runs;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (int seed = 1; seed <= 20; ++seed) runs.push_back({r, seed, false});
        for (int seed = 1; seed <= 10; ++seed) runs.push_back({r, seed, true});
    }
    std::vector<std::string> answers(runs.size());
    // The runs are independent processes: a few at a time keep the test short.
    ForEachInParallel(runs.size(), [&](std::size_t k) {
        std::vector<std::string> args = {"xml", "seed=" + std::to_string(runs[k].seed)};
        if (runs[k].unfitted) args.push_back("nooptimize");
        answers[k] = Judge(rows[runs[k].row], RunProcess(LUMBRA_BIN, args, rows[runs[k].row].program));
    });
    for (std::size_t k = 0; k < runs.size(); ++k)
        EXPECT_EQ(answers[k], "") << rows[runs[k].row].what << " at seed=" << runs[k].seed
                                  << (runs[k].unfitted ? " with nooptimize" : "");
}

} // namespace

#endif
