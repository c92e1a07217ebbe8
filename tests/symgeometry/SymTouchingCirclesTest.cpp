// Circles touching three mutually touching circles.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SymConstructorTestSupport.h"
#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

using namespace sym_constructor_test;

namespace {

SymCircle Circle(SymScalar x, SymScalar y, SymScalar r) { return SymCircle(SymVector3D(x, y, r)); }

TEST(SymTouchingCircles, ThreeCirclesByFlags) {
    double const r3 = std::sqrt(3.0);
    struct Case {
        char const* what;
        int flags[3];
        int status;
        double x, y, r;
    };
    // Unit circles about (0, 0), (2, 0), (1, sqrt 3), anticlockwise.
    std::vector<Case> cases = {
        {"all outside: the small circle between", {1, 1, 1}, 0, 1, r3 / 3, 1 / (3 + 2 * r3)},
        {"all inside: the enclosing circle", {0, 0, 0}, 0, 1, r3 / 3, 1 / (2 * r3 - 3)},
        {"one outside: no such circle", {1, 0, 0}, 1, 0, 0, 1},
        {"another single flag", {0, 0, 1}, 1, 0, 0, 1},
    };
    for (Case const& c : cases) {
        Solver s;
        SymCircle c1 = Circle(I(0), I(0), I(1)), c2 = Circle(I(2), I(0), I(1)), c3 = Circle(I(1), sqrt(I(3)), I(1));
        int status = 7;
        SymCircle got = s.g.circle_tangent_to_three_circles(c1, c.flags[0], c2, c.flags[1], c3, c.flags[2], 0,
                                                            s_point(SCReal(1.0), SCReal(0.5)), status);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_NEAR(Value(got.center.x()), c.x, 1e-12) << c.what;
        EXPECT_NEAR(Value(got.center.y()), c.y, 1e-12) << c.what;
        EXPECT_NEAR(Value(got.radius), c.r, 1e-12) << c.what;
        // The coefficients belong to the same circle.
        EXPECT_NEAR(Value(got.F), c.x * c.x + c.y * c.y - c.r * c.r, 1e-9) << c.what;
    }
}

// A circle of radius 2 holding two unit circles that touch at its centre:
// both roots are 2/3 and the numeric solution picks the side.
TEST(SymTouchingCircles, CollinearCentresFollowTheNumericSolution) {
    for (double side : {1.0, -1.0}) {
        for (int root : {0, 1, -1}) {
            Solver s;
            SymCircle big = Circle(I(0), I(0), I(2)), left = Circle(I(-1), I(0), I(1)),
                      right = Circle(I(1), I(0), I(1));
            s_point N(SCReal(0.0), SCReal(side));
            int status = 7;
            SymCircle got = s.g.circle_tangent_to_three_circles(big, 0, left, 1, right, 1, root, N, status);
            std::string where = "side " + std::to_string(side) + " root " + std::to_string(root);
            EXPECT_EQ(status, 0) << where;
            EXPECT_NEAR(Value(got.radius), 2.0 / 3.0, 1e-12) << where;
            EXPECT_NEAR(Value(got.center.x()), 0.0, 1e-12) << where;
            EXPECT_NEAR(Value(got.center.y()), side * 4.0 / 3.0, 1e-12) << where;
            // Flags (1, 1, 0) are the same problem with the circles reordered.
            int status2 = 7;
            SymCircle same = s.g.circle_tangent_to_three_circles(left, 1, right, 1, big, 0, root, N, status2);
            EXPECT_EQ(status2, 0);
            EXPECT_NEAR(Value(same.center.y()), Value(got.center.y()), 1e-12) << where;
            EXPECT_NEAR(Value(same.radius), Value(got.radius), 1e-12) << where;
        }
    }
}

// Two unit circles and one of radius 1/3 in their notch above: the circle
// holding all three touches the small one on its top, so its centre lies
// below the line of the unit circles' centres, across from the small one.
TEST(SymTouchingCircles, HoldingCircleCentreAcrossFromTheSmallCircle) {
    double const R = (2 * std::sqrt(7.0) + 5) / 3;
    double const below = -std::sqrt((R - 1) * (R - 1) - 1);
    SymScalar third = I(1) / I(3);
    for (int order : {0, 1}) {
        Solver s;
        SymCircle left = Circle(I(-1), I(0), I(1)), right = Circle(I(1), I(0), I(1));
        SymCircle small = Circle(I(0), sqrt(I(7) / I(9)), third);
        int status = 7;
        SymCircle got = order == 0
                            ? s.g.circle_tangent_to_three_circles(left, 0, right, 0, small, 0, 0, s_point(), status)
                            : s.g.circle_tangent_to_three_circles(right, 0, left, 0, small, 0, 0, s_point(), status);
        std::string where = "order " + std::to_string(order);
        EXPECT_EQ(status, 0) << where;
        EXPECT_NEAR(Value(got.radius), R, 1e-12) << where;
        EXPECT_NEAR(Value(got.center.x()), 0, 1e-12) << where;
        EXPECT_NEAR(Value(got.center.y()), below, 1e-12) << where;
    }
}

TEST(SymTouchingCircles, RadiusOperations) {
    Solver s;
    SymScalar R, R2(I(42));
    EXPECT_EQ(s.g.ttc_radius_external(I(1), I(1), I(1), R, R2), 1);
    EXPECT_NEAR(Value(R), 1 / (3 + 2 * std::sqrt(3.0)), 1e-12);
    EXPECT_EQ(Value(R2), 42.0);
    EXPECT_EQ(s.g.ttc_all_inside_me(I(1), I(1), I(1), R, R2), 1);
    EXPECT_NEAR(Value(R), 1 / (2 * std::sqrt(3.0) - 3), 1e-12);
    EXPECT_EQ(Value(R2), 42.0);
    // Inside a circle of radius 3 touching circles of radii 2 and 1 whose
    // centres lie on one line with its own: k = (-1/3 + 1/2 + 1) +- 2 s, s = 0.
    EXPECT_EQ(s.g.ttc_radius_inside_first(I(3), I(2), I(1), R, R2), 2);
    EXPECT_NEAR(Value(R), 6.0 / 7.0, 1e-12);
    EXPECT_NEAR(Value(R2), 6.0 / 7.0, 1e-12);
    // Circles that cannot touch that way: the root is indeterminate and never
    // counts as a second radius.
    EXPECT_EQ(s.g.ttc_radius_inside_first(I(1), I(10), I(10), R, R2), 1);
}

// Circles standing on y = 0 (normal (0, 1)).
TEST(SymTouchingCircles, TwoCirclesAndALine) {
    struct Case {
        char const* what;
        int x1, y1, r1, x2, y2, r2;
        int flag1, flag2;
        int status;
        double x, y, r;
    };
    std::vector<Case> cases = {
        {"two unit circles", 0, 1, 1, 2, 1, 1, 1, 1, 0, 1, 0.25, 0.25},
        {"the same, given right to left", 2, 1, 1, 0, 1, 1, 1, 1, 0, 1, 0.25, 0.25},
        {"radii 4 and 1", 0, 4, 4, 4, 1, 1, 1, 1, 0, 8.0 / 3.0, 4.0 / 9.0, 4.0 / 9.0},
        {"below the line", 0, -1, 1, 2, -1, 1, 1, 1, 0, 1, -0.25, 0.25},
        {"a flag of 0", 0, 1, 1, 2, 1, 1, 0, 1, 1, 0, 0, 1},
        {"a centre on the line", 0, 0, 1, 2, 1, 1, 1, 1, 1, 0, 0, 1},
        {"centres on both sides", 0, 1, 1, 2, -1, 1, 1, 1, 1, 0, 0, 1},
    };
    for (Case const& c : cases) {
        Solver s;
        int status = 7;
        SymCircle got = s.g.circle_tangent_to_two_circles_and_line(Circle(I(c.x1), I(c.y1), I(c.r1)), c.flag1,
                                                                   Circle(I(c.x2), I(c.y2), I(c.r2)), c.flag2,
                                                                   SymLine(I(0), I(1), I(0), false), status);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_NEAR(Value(got.center.x()), c.x, 1e-12) << c.what;
        EXPECT_NEAR(Value(got.center.y()), c.y, 1e-12) << c.what;
        EXPECT_NEAR(Value(got.radius), c.r, 1e-12) << c.what;
        EXPECT_NEAR(Value(got.F), c.x * c.x + c.y * c.y - c.r * c.r, 1e-9) << c.what;
    }
}

TEST(SymTouchingCircles, NextCircleBetweenTwoLines) {
    double const r2 = std::sqrt(2.0);
    double const larger = (2 + r2) / (2 - r2);
    struct Case {
        char const* what;
        bool parallel;
        int k;
        double x, y, r;
    };
    std::vector<Case> cases = {
        // x - y = 0 and x + y = 0, the circle about (2, 0) of radius sqrt 2;
        // the quarter turn of (1, -1) is (1, 1), away from the vertex.
        {"away from the vertex", false, 1, 2 * larger, 0, r2 * larger},
        {"towards the vertex", false, -1, 2 / larger, 0, r2 / larger},
        // y = 0 and y = 2, the unit circle about (0, 1).
        {"strip, along (-1, 0)", true, 1, -2, 1, 1},
        {"strip, along (1, 0)", true, -1, 2, 1, 1},
    };
    for (Case const& c : cases) {
        Solver s;
        SymCircle given = c.parallel ? Circle(I(0), I(1), I(1)) : Circle(I(2), I(0), sqrt(I(2)));
        SymLine line1 = c.parallel ? SymLine(I(0), I(1), I(0), false) : SymLine(I(1), I(-1), I(0), false);
        SymLine line2 = c.parallel ? SymLine(I(0), I(1), I(-2), false) : SymLine(I(1), I(1), I(0), false);
        int status = 7;
        SymCircle got = s.g.circle_tangent_to_circle_and_two_lines(given, line1, c.k, line2, status);
        EXPECT_EQ(status, 0) << c.what;
        EXPECT_NEAR(Value(got.center.x()), c.x, 1e-12) << c.what;
        EXPECT_NEAR(Value(got.center.y()), c.y, 1e-12) << c.what;
        EXPECT_NEAR(Value(got.radius), c.r, 1e-12) << c.what;
        EXPECT_NEAR(Value(got.F), c.x * c.x + c.y * c.y - c.r * c.r, 1e-9) << c.what;
    }
}

} // namespace
