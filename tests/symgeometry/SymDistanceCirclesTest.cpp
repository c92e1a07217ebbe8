// Circles at given distances from three points, or from points and lines.

#include <gtest/gtest.h>

#include <array>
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

struct Expected {
    int status;
    double x, y, r;
};

void ExpectCircle(SymCircle const& c, int status, int want_status, double x, double y, double r,
                  std::string const& what) {
    EXPECT_EQ(status, want_status) << what;
    EXPECT_NEAR(Value(c.center.x()), x, 1e-12) << what;
    EXPECT_NEAR(Value(c.center.y()), y, 1e-12) << what;
    EXPECT_NEAR(Value(c.radius), r, 1e-12) << what;
    // The equation belongs to the same circle.
    EXPECT_NEAR(Value(c.F), x * x + y * y - r * r, 1e-9) << what;
}

TEST(SymDistanceCircles, ThreePoints) {
    double const r2 = std::sqrt(2.0);
    struct Case {
        char const* what;
        SymScalar d[3];
        int s[3];
        int status;
        double x, y, r;
    };
    // The points (0, 0), (2, 0), (0, 2) of the circle about (1, 1) of radius
    // sqrt 2. Side +1 puts a point inside the circle, -1 outside.
    std::vector<Case> cases = {
        {"through the three points", {I(0), I(0), I(0)}, {1, 1, 1}, 0, 1, 1, r2},
        {"through them, sides -1", {I(0), I(0), I(0)}, {-1, -1, -1}, 0, 1, 1, r2},
        {"all outside at 1/2: the concentric circle", {Q(1, 2), Q(1, 2), Q(1, 2)}, {-1, -1, -1}, 0, 1, 1, r2 - 0.5},
        {"all inside at 1/2", {Q(1, 2), Q(1, 2), Q(1, 2)}, {1, 1, 1}, 0, 1, 1, r2 + 0.5},
        {"all outside at 2: both radii negative", {I(2), I(2), I(2)}, {-1, -1, -1}, 1, 0, 0, 1},
        // sqrt(-1) is indeterminate: no radius compares above 0.
        {"an indeterminate distance", {sqrt(I(-1)), sqrt(I(-1)), sqrt(I(-1))}, {-1, -1, -1}, 1, 0, 0, 1},
    };
    for (Case const& c : cases) {
        for (int root : {1, -1}) {
            std::string what = std::string(c.what) + ", root " + std::to_string(root);
            Solver s;
            int status = 1; // reset before the chord
            SymCircle got = s.g.circle_dp_dp_dp(P(0, 0), c.d[0], c.s[0], P(2, 0), c.d[1], c.s[1], P(0, 2), c.d[2],
                                                c.s[2], root, 99, status, false);
            ExpectCircle(got, status, c.status, c.x, c.y, c.r, what);
        }
    }
}

// |C - Pi| = r - si di for every point of a circle that circle_dp_dp_dp gave.
void ExpectKeepsDistances(SymCircle const& c, std::vector<std::array<double, 4>> const& conditions,
                          std::string const& what) {
    double x = Value(c.center.x()), y = Value(c.center.y()), r = Value(c.radius);
    for (auto const& [px, py, d, side] : conditions)
        EXPECT_NEAR(std::hypot(x - px, y - py), r - side * d, 1e-12) << what << " at (" << px << ", " << py << ")";
}

TEST(SymDistanceCircles, RootSelectorSwapsTwoPositiveCandidates) {
    // The conditions as (x, y, d, side): the candidates are about
    // (0.42, 0.43) with r 1.60 and (-260.4, -231.4) with r 349.4.
    std::vector<std::array<double, 4>> conditions = {{0, 0, 1, 1}, {4, 0, 2, -1}, {0, 3, 1, -1}};
    auto make = [&](Solver& s, int root, int& status) {
        return s.g.circle_dp_dp_dp(P(0, 0), I(1), 1, P(4, 0), I(2), -1, P(0, 3), I(1), -1, root, 0, status, false);
    };
    Solver s;
    int status = 0;
    SymCircle a = make(s, 1, status);
    ASSERT_EQ(status, 0);
    SymCircle b = make(s, -1, status);
    ASSERT_EQ(status, 0);
    ExpectKeepsDistances(a, conditions, "root 1");
    ExpectKeepsDistances(b, conditions, "root -1");
    EXPECT_GT(std::fabs(Value(a.center.x()) - Value(b.center.x())) + std::fabs(Value(a.radius) - Value(b.radius)),
              1e-3);
    EXPECT_GT(Value(a.radius), 0);
    EXPECT_GT(Value(b.radius), 0);
}

TEST(SymDistanceCircles, OrientationSigns) {
    Solver s;
    int k = -1;
    EXPECT_EQ(s.g.disc_c_dp_dp_dp(P(0, 0), P(1, 0), P(3, 0), P(2, 1), k), 1);
    EXPECT_EQ(k, 1);
    k = -1; // |BC| = 1 is not longer than |AB| = 1: v = A - B
    EXPECT_EQ(s.g.disc_c_dp_dp_dp(P(0, 0), P(1, 0), P(2, 0), P(2, 1), k), -1);
    EXPECT_EQ(k, 0);
    k = 0; // kept: v = A - B = (-1, 0), w = (1, -1)
    EXPECT_EQ(s.g.disc_c_dp_dp_dp(P(0, 0), P(1, 0), P(3, 0), P(2, -1), k), 1);
    EXPECT_EQ(k, 0);
    k = 1; // a zero cross product gives -1
    EXPECT_EQ(s.g.disc_c_dp_dp_dp(P(0, 0), P(1, 0), P(3, 0), P(5, 0), k), -1);

    struct Case {
        SymPoint C;
        int want;
    };
    for (Case const& c : std::vector<Case>{{P(1, 1), 1}, {P(1, -1), -1}, {P(5, 0), 1}})
        EXPECT_EQ(s.g.disc_c_dp_dp_dl(P(0, 0), P(2, 0), c.C), c.want) << Value(c.C.x()) << ", " << Value(c.C.y());
    // Lines x = 2 and x + y = 2 meet at (2, 0).
    SymLine L1(I(1), I(0), I(-2), false), L2(I(1), I(1), I(-2), false);
    EXPECT_EQ(s.g.disc_c_dp_dl_dl(P(0, 0), L1, L2, P(1, 5)), 1);
    EXPECT_EQ(s.g.disc_c_dp_dl_dl(P(0, 0), L1, L2, P(-1, 0)), -1);
    EXPECT_EQ(s.g.disc_c_dp_dl_dl(P(0, 0), L1, L2, P(0, 7)), 1); // across: dot product 0
}

TEST(SymDistanceCircles, TwoPointsAndALine) {
    double const r3 = std::sqrt(3.0);
    struct Case {
        char const* what;
        int root;
        int entry_status;
        SymScalar line_constant;
        Expected want;
    };
    // (0, 0) and (2, 0) on the circle touching x = 3 from the left, or x = 1/2
    // where no such circle passes through both points.
    std::vector<Case> cases = {
        {"root 1: centre (1, sqrt 3)", 1, 0, I(-3), {0, 1, r3, 2}},
        {"root -1: centre (1, -sqrt 3)", -1, 0, I(-3), {0, 1, -r3, 2}},
        {"a nonzero status on entry", 1, 1, I(-3), {1, 0, 0, 1}},
        {"x = 1/2: both radii indeterminate", 1, 0, Q(-1, 2), {1, 0, 0, 1}},
    };
    for (Case const& c : cases) {
        Solver s;
        int status = c.entry_status;
        SymCircle got =
            s.g.circle_dp_dp_dl(P(0, 0), I(0), 1, P(2, 0), I(0), 1, SymLine(I(1), I(0), c.line_constant, false), I(0),
                                1, -1, c.root, status, false);
        ExpectCircle(got, status, c.want.status, c.want.x, c.want.y, c.want.r, c.what);
    }
}

TEST(SymDistanceCircles, PointAndTwoLines) {
    // y = 0 and x = 0; P = (1, 0) on the first.
    SymLine L1(I(0), I(1), I(0), false), L2(I(1), I(0), I(0), false);
    struct Case {
        char const* what;
        SymScalar dP, d1, d2;
        int sP;
        bool on1, on2;
        int root, entry_status;
        Expected want;
    };
    std::vector<Case> cases = {
        // Through P touching y = 0 there and touching x = 0: centres (1, +-1).
        {"direct, root 1", I(0), I(0), I(0), 1, true, false, 1, 0, {0, 1, 1, 1}},
        {"direct, root -1", I(0), I(0), I(0), 1, true, false, -1, 0, {0, 1, -1, 1}},
        // The direct case keeps a caller's status; 3 is left alone by
        // circles_tpl_tl and sends the call to the general case instead.
        {"status 3 on entry: the general case", I(0), I(0), I(0), 1, true, false, 1, 3, {0, 1, 1, 1}},
        // Neither flag: the chord of the planes y = r and x = r with P's
        // cone |C - P| = r gives (1, 1, 1) twice.
        {"general, no flag", I(0), I(0), I(0), 1, false, false, 1, 0, {0, 1, 1, 1}},
        // Distance 1 from P, P outside: |C - P| = r + 1 with y = r, x = r.
        // Distance 1 from P, P outside: |C - P| = r + 1 with y = r and x = r
        // gives r = 0 or 4.
        {"general, P outside at 1", I(1), I(0), I(0), 1, true, false, 1, 0, {0, 4, 4, 4}},
    };
    for (Case const& c : cases) {
        Solver s;
        int status = c.entry_status;
        SymCircle got = s.g.circle_dp_dl_dl(P(1, 0), c.dP, c.sP, L1, c.d1, 1, 1, c.on1, L2, c.d2, 1, 1, c.on2, c.root,
                                            status, false);
        ExpectCircle(got, status, c.want.status, c.want.x, c.want.y, c.want.r, c.what);
    }
}

} // namespace
