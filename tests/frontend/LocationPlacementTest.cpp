// A figure whose location lines can all be met is placed so that they are, at every seed: the
// search that places free points by where they lie must not give up on a feasible figure, even
// when the figure holds the same requirements twice over.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../ProgramCopies.h"
#include "ProcessRunner.h"

#ifdef LUMBRA_BIN

namespace {

// The example with its comments left out.
std::string ExampleLines() {
    return lumbra_copies::ProgramLines(std::string(LUMBRA_SOURCE_DIR) + "/examples/location.lmb");
}

using lumbra_copies::Renamed;

// One run of a table's row at a seed, fitted or not.
struct RowRun {
    std::size_t row;
    int seed;
    bool nooptimize;
};

// The runs of a table of rows: each row at plain of the seeds 1 to 20 and, with nooptimize, at
// unfitted of the seeds 1 to 10, as RowSeeds samples them.
std::vector<RowRun> RunsOfRows(std::size_t rows, int plain, int unfitted) {
    std::vector<RowRun> plan;
    for (std::size_t r = 0; r < rows; ++r) {
        for (int seed : RowSeeds(r, 20, plain)) plan.push_back({r, seed, false});
        for (int seed : RowSeeds(r, 10, unfitted)) plan.push_back({r, seed, true});
    }
    return plan;
}

TEST(LocationPlacement, TwoCopiesOfTheLocationExampleMeetEveryLineAtSeedsOneToTen) {
    const std::string example = ExampleLines();
    ASSERT_NE(example.find("concave H J K L"), std::string::npos);
    const std::string program = example + Renamed(example, "9");
    ASSERT_NE(program.find("sameside P9 C9 A9B9"), std::string::npos);
    constexpr int kSeeds = 10;
    std::vector<ProcessResult> results(kSeeds);
    ForEachInParallel(kSeeds, [&](std::size_t k) {
        // One pass of fitting is enough: the placement search runs before any fitting, and
        // the runs stay short under the sanitizers.
        results[k] =
            RunProcess(LUMBRA_BIN, {"svg", "maxiterations=1", "seed=" + std::to_string(k + 1)}, program, false, 300);
    });
    for (int k = 0; k < kSeeds; ++k) {
        EXPECT_EQ(results[k].exitStatus, 0) << "seed=" << k + 1 << results[k].err;
        EXPECT_NE(results[k].out.find("\"errors\": []"), std::string::npos) << "seed=" << k + 1 << "\n"
                                                                            << results[k].out.substr(0, 2000);
    }
}

// The points of the figure as the program written back gives them: "point A sketch=(x,y)".
std::map<std::string, std::pair<double, double>> WrittenPoints(const std::string& json) {
    std::map<std::string, std::pair<double, double>> points;
    const std::regex point(R"(point ([A-Z]) sketch=\(([-0-9.e]+),([-0-9.e]+)\))");
    for (std::sregex_iterator it(json.begin(), json.end(), point), end; it != end; ++it)
        points[(*it)[1]] = {std::stod((*it)[2]), std::stod((*it)[3])};
    return points;
}

// The cam macro turns its arm by a variable that the layout leaves free and the macro's own
// value then fixes at 0: the fixed turn must not flip the arm's orientation.
TEST(LocationPlacement, TheOscillatingFlatFollowerKeepsItsTurnsAtSeedsOneToTwenty) {
    const std::string program = "@osc_flat(1.2, 50, 8, a, b)\n";
    constexpr int kSeeds = 20;
    std::vector<ProcessResult> results(kSeeds);
    ForEachInParallel(kSeeds, [&](std::size_t k) {
        results[k] =
            RunProcess(LUMBRA_BIN, {"lumbra_export_test", "seed=" + std::to_string(k + 1)}, program, false, 300);
    });
    for (int k = 0; k < kSeeds; ++k) {
        const std::string& out = results[k].out;
        ASSERT_EQ(results[k].exitStatus, 0) << "seed=" << k + 1 << results[k].err;
        // The cam's profile, the envelope of the follower's face, holds no closed form in the
        // turn: it may be said on its line, and nothing else is.
        const auto said = [&](const std::string& what) {
            std::size_t n = 0;
            for (std::size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
            return n;
        };
        EXPECT_EQ(said("\"command\":"), said("\"command\": \"envelope cam ")) << "seed=" << k + 1 << "\n"
                                                                              << out.substr(0, 2000);
        EXPECT_NE(out.find("value theta 0 "), std::string::npos) << "seed=" << k + 1;
        auto points = WrittenPoints(out);
        ASSERT_EQ(points.size(), 6u) << "seed=" << k + 1;
        // The arm keeps the direction its value gives it.
        EXPECT_NEAR(points["B"].first, 50.0, 1e-6) << "seed=" << k + 1;
        EXPECT_NEAR(points["B"].second, 0.0, 1e-6) << "seed=" << k + 1;
        // Each of A B C, B C D and C D E turns to the side its line asks, by more than the
        // five degrees that make a turn.
        for (const char* turn : {"ABC", "BCD", "CDE"}) {
            const auto [x1, y1] = points[std::string(1, turn[0])];
            const auto [x2, y2] = points[std::string(1, turn[1])];
            const auto [x3, y3] = points[std::string(1, turn[2])];
            const double cross = ((x2 - x1) * (y3 - y2) - (y2 - y1) * (x3 - x2)) /
                                 (std::hypot(x2 - x1, y2 - y1) * std::hypot(x3 - x2, y3 - y2));
            EXPECT_GT(cross, 0.0872) << turn << " at seed=" << k + 1;
        }
    }
}

// A location line never reaches the equations, so nothing contradicts it there: when the
// search finds no figure that meets it, the failed placement is said against that line, and
// a search the budget cut says that the budget ran out, naming in that one message the line
// its figure had not yet met.
TEST(LocationPlacement, ALineTheSearchCannotMeetIsAFailedPlacement) {
    const std::string program = "point A\npoint B\npoint C\nclockwise A B C\nclockwise A C B\n";
    constexpr int kSeeds = 3;
    std::vector<ProcessResult> results(2 * kSeeds);
    ForEachInParallel(results.size(), [&](std::size_t k) {
        std::vector<std::string> args = {"seed=" + std::to_string(k % kSeeds + 1)};
        if (k >= kSeeds) args.push_back("timeout=0");
        results[k] = RunProcess(LUMBRA_BIN, args, program, false, 300);
    });
    const std::regex entry(
        R"re(\{\s*"line": (\d+),\s*"command": "([^"]*)",\s*"type": "([a-z_]+)",\s*"message": "([^"]*)")re");
    for (std::size_t k = 0; k < results.size(); ++k) {
        const std::string& out = results[k].out;
        const bool cut = k >= kSeeds;
        ASSERT_EQ(results[k].exitStatus, 0) << results[k].err;
        std::vector<std::string> said;
        for (std::sregex_iterator it(out.begin(), out.end(), entry), end; it != end; ++it) {
            const std::smatch& m = *it;
            said.push_back(m[1].str() + " " + m[3].str());
            if (m[3] != "placement_error") continue;
            EXPECT_EQ(m[4].str(),
                      m[2].str() + " could not be met: the placement search found no figure that meets it.");
            EXPECT_EQ(m[2].str(), m[1] == "4" ? "clockwise A B C" : "clockwise A C B");
        }
        // No figure turns both ways: the cut one misses at least one of the two lines.
        if (cut) {
            const bool named_four = out.find("\"clockwise A B C\\\" (line 4)") != std::string::npos;
            const bool named_five = out.find("\"clockwise A C B\\\" (line 5)") != std::string::npos;
            EXPECT_TRUE(named_four || named_five) << "seed=" << k % kSeeds + 1 << " timeout=0\n" << out.substr(0, 2000);
        }
        const std::vector<std::string> expected =
            cut ? std::vector<std::string>{"0 budget_error"}
                : std::vector<std::string>{said.empty() || said[0][0] == '4' ? "4 placement_error"
                                                                             : "5 placement_error"};
        EXPECT_EQ(said, expected) << "seed=" << k % kSeeds + 1 << (cut ? " timeout=0" : "") << "\n"
                                  << out.substr(0, 2000);
    }
}

// A point the figure holds on the wrong side of a line: no placement meets that line, while the
// figure's other lines of location are met by every attempt. The search that runs out keeps its
// best attempt, so that the one line is said and the others stay met, whatever their word.
TEST(LocationPlacement, ALineNoPlacementMeetsIsSaidAloneBesideTheLinesMet) {
    if (access("/usr/bin/jq", X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    // S rides a circle about A at 0.6 from D, above AB and inside the circle about D.
    const std::string held =
        "coordinates A 0 0\ncoordinates B 3 0\ncoordinates D 0 1.5\ncircle k A\nradius k 1\n"
        "point S\nincident S k\ndistance D S 0.6\n";
    const struct {
        std::string program, unmet;
    } rows[] = {
        {held + "coordinates C 1 2\noppositeside S C AB\npoint Q\nincident Q k\nsameside Q C AB\n",
         "oppositeside S C AB"},
        {held + "coordinates E 1.5 -2\ninsidetriangle S A B E\npoint Q\ninsidetriangle Q A B E\npoint R\n"
                "incident R k\nclockwise A B R\n",
         "insidetriangle S A B E"},
        {held + "circle k2 D\nradius k2 1\noutside S k2\npoint Q\ninside Q k\nconvex P1 P2 P3 P4 P5\n"
                "between Q A D\n",
         "outside S k2"},
    };
    const std::vector<RowRun> plan = RunsOfRows(std::size(rows), 2, 1);
    std::vector<std::string> said(plan.size());
    ForEachInParallel(plan.size(), [&](std::size_t k) {
        std::vector<std::string> args = {"seed=" + std::to_string(plan[k].seed)};
        if (plan[k].nooptimize) args.push_back("nooptimize");
        const ProcessResult result = RunProcess(LUMBRA_BIN, args, rows[plan[k].row].program, false, 300);
        said[k] = result.exitStatus != 0 ? "lumbra failed: " + result.err
                                         : JqFields(result.out, {R"jq([.errors[].command] | join("; "))jq"})[0];
    });
    for (std::size_t k = 0; k < plan.size(); ++k)
        EXPECT_EQ(said[k], rows[plan[k].row].unmet)
            << "seed=" << plan[k].seed << (plan[k].nooptimize ? " nooptimize" : "") << "\n"
            << rows[plan[k].row].program;
}

// A program whose point P a narrow stretch of its carrier holds, and the x of the stretch's ends.
struct NarrowStretch {
    std::string program;
    double low_x, high_x;
};

// Each row run at its sampled seeds, plain and with nooptimize: every line met, and P put on the
// stretch.
void ExpectEachPutOnItsStretch(const std::vector<NarrowStretch>& rows) {
    const std::vector<RowRun> plan = RunsOfRows(rows.size(), 4, 2);
    std::vector<std::vector<std::string>> got(plan.size());
    ForEachInParallel(plan.size(), [&](std::size_t k) {
        std::vector<std::string> args = {"seed=" + std::to_string(plan[k].seed)};
        if (plan[k].nooptimize) args.push_back("nooptimize");
        const ProcessResult result = RunProcess(LUMBRA_BIN, args, rows[plan[k].row].program, false, 300);
        got[k] = result.exitStatus != 0
                     ? std::vector<std::string>{"lumbra failed: " + result.err, "", ""}
                     : JqFields(result.out, {R"jq([.errors[].command] | join("; "))jq",
                                             R"jq(.xml | capture("<point id='P' name='P' x='(?<x>[^']*)'").x)jq"});
    });
    for (std::size_t k = 0; k < plan.size(); ++k) {
        const auto& row = rows[plan[k].row];
        const std::string where =
            "seed=" + std::to_string(plan[k].seed) + (plan[k].nooptimize ? " nooptimize\n" : "\n");
        ASSERT_EQ(got[k].size(), 2u) << where << row.program;
        EXPECT_EQ(got[k][0], "") << where << row.program;
        const double x = std::strtod(got[k][1].c_str(), nullptr);
        EXPECT_TRUE(x >= row.low_x - 1e-4 && x <= row.high_x + 1e-4)
            << "x(P)=" << got[k][1] << " " << where << row.program;
    }
}

// A point on a curve that side lines hold to a stretch a few hundredths long, narrower than the
// spacing of the places the search sweeps the curve at: the stretch lies between the places where
// the lines cross the curve, and the point is put there at every seed. So too a point on a segment
// held inside a circle to a stretch narrower than the spacing of the shares it is slid to. A
// stretch too thin, as seen from a side line's points, for the turn there to clear the margin
// the search keeps is met as the figure reads it, and the point is left there.
TEST(LocationPlacement, APointOnACurveHeldToANarrowStretchBySideLinesIsPutThere) {
    if (access("/usr/bin/jq", X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    ExpectEachPutOnItsStretch({
        {"function k x^2/4-1 -3 3\ncoordinates A -3.153 -1.616\ncoordinates B -0.71 1.551\n"
         "coordinates R -2.9 0.715\ncoordinates D 3.843 -0.206\ncoordinates E -0.155 -0.094\n"
         "coordinates S 1.787 -2.196\npoint P\nincident P k\nsameside P R AB\nsameside P S DE\n",
         -1.95597, -1.94687},
        {"coordinates F 0 0.43\ncoordinates V 0 0\nparabola k F V\ncoordinates A -1.408 -0.681\n"
         "coordinates B -0.389 3.187\ncoordinates R 1.652 0.581\ncoordinates D -0.671 -1.246\n"
         "coordinates E -1.445 2.678\ncoordinates S 0.234 0.971\npoint P\nincident P k\nsameside P R AB\n"
         "oppositeside P S DE\n",
         -1.05735, -1.04107},
        {"coordinates F1 -1.72 0\ncoordinates F2 1.72 0\ncoordinates G 0 2.6389581277466303\n"
         "ellipse k F1 F2 G\ncoordinates A 2.708 -3.248\ncoordinates B -0.915 -1.553\n"
         "coordinates R 0.242 -3.799\ncoordinates D 0.108 -3.614\ncoordinates E 2.674 -0.544\n"
         "coordinates S -0.312 -0.655\npoint P\nincident P k\nsameside P R AB\noppositeside P S DE\n",
         1.04884, 1.07047},
        // The stretch at the end of the graph's range, P there a fiftieth of a degree off the
        // line A0B0 as seen from A0.
        {"function k x^2/4-1 -3 3\ncoordinates A0 -4.096 0.932\ncoordinates B0 -0.1 1.108\n"
         "coordinates R0 -2.153 2.262\ncoordinates A1 -3.089 -1.504\ncoordinates B1 -0.803 1.778\n"
         "coordinates R1 -3.787 1.419\npoint P\nincident P k\nsameside P R0 A0B0\noppositeside P R1 A1B1\n",
         2.99625, 3.0},
        // A point on a segment held inside a circle that the segment's line barely cuts.
        {"coordinates A 0 0\ncoordinates B 6 0.2\ncoordinates O 3 0.8\ncircle k O\nradius k 0.6998\n"
         "pointonsegment P AB\ninside P k\n",
         3.00707, 3.03954},
        {"coordinates A -0.12 0.51\ncoordinates B -2.76 4.75\ncoordinates O -2.402449 1.092966\ncircle k O\n"
         "radius k 1.629448\npointonsegment P AB\ninside P k\n",
         -1.02301, -1.01545},
    });
}

// A point on a curve, a line or a segment that a circle or a conic holds to a stretch a few
// hundredths long, inside or outside it: the stretch lies between the places where the curved
// border crosses the carrier, found where the gap to the border changes sign along it, and the
// point is put there at every seed.
TEST(LocationPlacement, APointOnACarrierHeldToANarrowStretchByACurvedBorderIsPutThere) {
    if (access("/usr/bin/jq", X_OK) != 0) GTEST_SKIP() << "jq is not installed";
    ExpectEachPutOnItsStretch({
        // A graph, an ellipse and a hyperbola held inside a circle that dips just across them; a
        // circle outside a circle about a point near its centre, but for a cap.
        {"function k x^2/4-1 -3 3\ncoordinates O 0.776393 -0.302786\ncircle c O\nradius c 0.50005\n"
         "point P\nincident P k\ninside P c\n",
         0.99305, 1.00694},
        {"coordinates O -0.69 0.17\ncircle k O\nradius k 1.93\ncoordinates Q -0.610214 0.462843\n"
         "circle c Q\nradius c 2.233513\npoint P\nincident P k\noutside P c\n",
         -1.20813, -1.18651},
        {"coordinates F1 -1.69 0\ncoordinates F2 1.69 0\ncoordinates E 0 3.13328900677866\n"
         "ellipse k F1 F2 E\ncoordinates Q -0.175279 4.259071\ncircle c Q\nradius c 1.128757\n"
         "point P\nincident P k\ninside P c\n",
         -0.13988, -0.13418},
        {"coordinates F1 -1.18 0\ncoordinates F2 1.18 0\ncoordinates E 0.56 0\nhyperbola k F1 F2 E\n"
         "coordinates Q 2.126011 1.481531\ncircle c Q\nradius c 1.045447\npoint P\nincident P k\n"
         "inside P c\n",
         1.1772, 1.18609},
        // A hyperbola and a parabola held inside an ellipse that they brush.
        {"coordinates F1 -1.3 0\ncoordinates F2 1.3 0\ncoordinates E 0.41 0\nhyperbola k F1 F2 E\n"
         "coordinates G1 1.277614 -2.051186\ncoordinates G2 1.590787 1.67074\n"
         "coordinates H 0.537731 -0.114791\nellipse c G1 G2 H\npoint P\nincident P k\ninside P c\n",
         0.61942, 0.62476},
        {"coordinates F 0 1.32\ncoordinates V 0 0\nparabola k F V\ncoordinates G1 1.371575 0.473943\n"
         "coordinates G2 0.986022 1.501073\ncoordinates H 0.849208 0.86379\nellipse c G1 G2 H\n"
         "point P\nincident P k\ninside P c\n",
         1.42766, 1.43598},
        // A line the program draws held inside a circle, and outside a hyperbola, beside its vertex.
        {"coordinates A -0.57 -1.72\ncoordinates B 4.42 -1.86\nline l\nincident A l\nincident B l\n"
         "coordinates Q 3.767746 -1.349943\ncircle c Q\nradius c 0.491622\npoint P\nincident P l\n"
         "inside P c\n",
         3.74642, 3.76144},
        {"coordinates A -0.95 -0.64\ncoordinates B -5.23 -3.34\nline l\nincident A l\nincident B l\n"
         "coordinates G1 -1.045228 -3.486614\ncoordinates G2 -2.676481 -0.879163\n"
         "coordinates H -2.295186 -1.488638\nhyperbola c G1 G2 H\npoint P\nincident P l\noutside P c\n",
         -2.30048, -2.27681},
        // A segment held inside an ellipse, and inside a parabola, near its vertex.
        {"coordinates A -1.04 -0.92\ncoordinates B -2.92 -4.8\ncoordinates G1 -2.789787 -4.233302\n"
         "coordinates G2 -3.605597 -2.626434\ncoordinates H -3.600868 -3.634561\nellipse c G1 G2 H\n"
         "pointonsegment P AB\ninside P c\n",
         -2.64546, -2.62672},
        {"coordinates A -0.68 -0.37\ncoordinates B -0.06 -5.68\ncoordinates G1 -1.520968 -2.518791\n"
         "coordinates H -0.444478 -2.387136\nparabola c G1 H\npointonsegment P AB\ninside P c\n",
         -0.44447, -0.44174},
    });
}

} // namespace

#endif
