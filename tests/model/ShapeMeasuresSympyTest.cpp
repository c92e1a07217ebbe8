/*
 * Cross-checks CFModel's area, crossing and hull routines against an external Python script. Each
 * polygon is kept in memory as doubles and also written to the script's input as one line of
 * fractions behind its id. The id on each answer line picks the polygon to compare with, so the
 * answers may come in another order.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "geometry/coregeom.h"
#include "model/CFModel.h"

namespace {

char const* const kPython = "/usr/bin/python3";

// 200 seeded random polygons of 4 to 6 vertices with coordinates in thousandths,
// sent to sympy in one process: areas, hulls and crossing counts must agree.
TEST(ShapeMeasuresSympy, AreasHullsAndCrossings) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 not installed";
    std::mt19937 random(81);
    std::uniform_int_distribution<int> thousandths(-10000, 10000), size(4, 6);
    std::vector<std::vector<s_point>> polygons;
    std::ostringstream input;
    for (int k = 0; k < 200; ++k) {
        std::vector<s_point> polygon;
        input << k;
        for (int n = size(random), i = 0; i < n; ++i) {
            int x = thousandths(random), y = thousandths(random);
            polygon.emplace_back(x / 1000.0, y / 1000.0);
            // The fraction carries the integers themselves, so the script gets the decimal value
            // free of the rounding that x / 1000.0 brings in here.
            input << " " << x << "/1000 " << y << "/1000";
        }
        input << "\n";
        polygons.push_back(polygon);
    }
    ProcessResult result =
        RunProcess(kPython, {std::string(LUMBRA_SOURCE_DIR) + "/tests/model/shape_oracle.py"}, input.str(), false, 600);
    // Status 3 must be tested before the check for 0, or a machine without sympy would fail
    // instead of skipping.
    if (result.exitStatus == 3) GTEST_SKIP() << "sympy not installed";
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    std::istringstream lines(result.out);
    std::string line;
    int answered = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int id = -1, crossings = -1;
        size_t corners = 0;
        double area = 0;
        fields >> id >> area >> crossings >> corners;
        // A blank line leaves id at -1 and ends the test here, before id is used as an index.
        ASSERT_GE(id, 0);
        ASSERT_LT(id, 200);
        std::vector<s_point> const& polygon = polygons[id];
        EXPECT_NEAR(CFModel::polygonArea(polygon), area, 1e-9) << "polygon " << id;
        EXPECT_EQ(CFModel::lineCrossings(polygon, {}), crossings) << "polygon " << id;
        std::vector<s_point> hull = CFModel::convexHull(polygon);
        // This has to be an ASSERT, since the loop below reads hull[i] up to the script's corner
        // count.
        ASSERT_EQ(hull.size(), corners) << "polygon " << id;
        for (size_t i = 0; i < corners; ++i) {
            double x = 0, y = 0;
            fields >> x >> y;
            EXPECT_NEAR(hull[i].x.AsDouble(), x, 1e-12) << "polygon " << id << " corner " << i;
            EXPECT_NEAR(hull[i].y.AsDouble(), y, 1e-12) << "polygon " << id << " corner " << i;
        }
        ++answered;
    }
    // Catches a script that exits with 0 but answers for too few polygons.
    EXPECT_EQ(answered, 200);
}

} // namespace
