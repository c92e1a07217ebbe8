// Circles touching three mutually touching circles.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }
SymScalar I(int k) { return SymScalar(k); }

struct Solver {
    Solver() : names(new NameSpaceArray(1)), model(names.get(), nullptr), g(&model) {}
    std::unique_ptr<NameSpaceArray> names;
    SymGeomModel model;
    SymGeometryConstructor g;
};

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

} // namespace
