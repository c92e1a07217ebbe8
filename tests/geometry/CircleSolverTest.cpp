// Circles at distances from three points and lines, solved in (x, y, r)
// space, with their branch discriminants and failure values.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "geometry/edge.h"

using namespace kerneltest;

namespace {

// Both roots feed expected values below: kRoot2 scales the normal (h, h) to unit length, and
// kRoot3 is the height of the centres (1, +-sqrt(3)) two units away from (0, 0) and (2, 0).
double const kRoot2 = std::sqrt(2.0);
double const kRoot3 = std::sqrt(3.0);

::testing::AssertionResult CircleNear(s_circle const& c, double x, double y, double r, double tol = 1e-12) {
    // The same tol bounds the centre and the radius, and a radius that is infinite or not a number
    // is a mismatch before any difference is taken.
    if (PointNear(c.centre, x, y, tol) && c.radius.IsFinite() && std::fabs(V(c.radius) - r) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got centre (" << V(c.centre.x) << ", " << V(c.centre.y) << ") radius "
                                         << V(c.radius) << ", expected (" << x << ", " << y << ") radius " << r;
}

TEST(CircleSolver, ThreeLines) {
    // The sides x = 0, y = 0 and x + y = 4 make a right triangle with legs 4, so the inradius is
    // (4 + 4 - 4 sqrt(2)) / 2 = 4 / (2 + sqrt(2)), about 1.17.
    double const h = 1 / kRoot2, incircle = 4 / (2 + kRoot2);
    // The normals point into the triangle: at (1, 1) the three lines evaluate to 1, 1 and 2h. That
    // is why signs of +1 select the inscribed circle; turning a normal round means turning the
    // matching sign too.
    s_line const x0(1, 0, 0), y0(0, 1, 0), hyp(-h, -h, 4 * h);
    // -1 is neither the success value 0 nor the failure value 1, so the first status check also
    // shows that the solver wrote to it.
    int status = -1;
    EXPECT_TRUE(CircleNear(circle_dl_dl_dl(x0, SCReal(0), 1, 1, y0, SCReal(0), 1, 1, hyp, SCReal(0), 1, 1, status),
                           incircle, incircle, incircle));
    EXPECT_EQ(status, 0);
    // At distance 1 from each side, outside the circle: the radius shrinks by 1.
    EXPECT_TRUE(CircleNear(circle_dl_dl_dl(x0, SCReal(1), 1, 1, y0, SCReal(1), 1, 1, hyp, SCReal(1), 1, 1, status),
                           incircle, incircle, incircle - 1, 1e-12));
    // Centre only constrained by the third line (s = 0): on it, at distance 0.
    s_circle centred = circle_dl_dl_dl(x0, SCReal(0), 1, 1, y0, SCReal(0), 1, 1, hyp, SCReal(0), 0, 1, status);
    // The first two lines give x = y = r and the third, with the radius dropped, x + y = 4, hence
    // (2, 2) with radius 2.
    EXPECT_TRUE(CircleNear(centred, 2, 2, 2));
    // The radius is not tested: a negative one comes back as it is.
    s_circle negative =
        circle_dl_dl_dl(x0, SCReal(0), 1, -1, y0, SCReal(0), 1, 1, s_line(h, h, -4 * h), SCReal(0), 1, 1, status);
    EXPECT_EQ(status, 0);
    // The first line now reads x = -r and the second y = r, so x + y = 0 and the third line leaves
    // r = -4h, about -2.83. Callers that need a real circle have to test the radius themselves, as
    // status is 0 here.
    EXPECT_TRUE(Near(negative.radius, -4 * h, 1e-12));
    // Parallel lines: singular, the zero circle and status 1.
    s_circle none = circle_dl_dl_dl(x0, SCReal(0), 1, 1, s_line(1, 0, -1), SCReal(0), 1, 1, s_line(1, 0, -2), SCReal(0),
                                    1, 1, status);
    EXPECT_EQ(status, 1);
    // Singular input gives radius 0 here, whereas the quadric solvers return radius 1 when they
    // fail (see FailuresGiveTheUnitCircle).
    EXPECT_TRUE(CircleNear(none, 0, 0, 0));
}

TEST(CircleSolver, QuadricSolversPickTheBranchOfTheSign) {
    // A row pairs a solver with the discriminant that describes its branches. Running solve with a
    // sign and then disc on the result must give that sign back, which ties the two functions to
    // one convention.
    struct Case {
        std::string name;
        std::function<s_circle(int sign, int& status)> solve;
        std::function<int(s_circle const&)> disc;
        double x_plus, y_plus, r_plus;    // sign +1
        double x_minus, y_minus, r_minus; // sign -1
    };
    // The lambdas capture these points by reference, so the points have to stay declared ahead of
    // cases and in the same scope.
    s_point const a(-1, 0), b(1, 0), o(0, 0);
    std::vector<Case> const cases = {
        {"dp_dp_dp: through two points, inside the circle of radius 5",
         [&](int sign, int& status) {
             // The int -1 on a and b asks for |c - p| = r + d, and the +1 on the origin for |c -
             // o| = d - r. With centre (0, 2.4) and r = 2.6 that is sqrt(1 + 5.76) = 2.6 and 5 -
             // 2.6 = 2.4.
             return circle_dp_dp_dp(a, SCReal(0), -1, b, SCReal(0), -1, o, SCReal(5), 1, sign, 0, status);
         },
         [&](s_circle const& c) {
             return disc_c_dp_dp_dp(a, SCReal(0), b, SCReal(0), o, SCReal(5), c.centre, c.radius);
         },
         0, 2.4, 2.6, 0, -2.4, 2.6},
        {"dp_dp_dl: through (0, 0) and (2, 0), left of x = 3",
         [&](int sign, int& status) {
             // The last int of the line is -1 because the centre lies on its negative side: at x =
             // 1 the line evaluates to 1 - 3 = -2, which is minus the radius.
             return circle_dp_dp_dl(o, SCReal(0), 1, s_point(2, 0), SCReal(0), 1, s_line(1, 0, -3), SCReal(0), 1, -1,
                                    sign, status);
         },
         [&](s_circle const& c) { return disc_c_dp_dp_dl(o, s_point(2, 0), c.centre); }, 1, kRoot3, 2, 1, -kRoot3, 2},
        {"dp_dl_dl: through (1, 2), touching both axes",
         [&](int sign, int& status) {
             // Touching both axes from the positive side puts the centre at (r, r). Passing
             // through (1, 2) then gives r^2 - 6r + 5 = 0, so r is 1 or 5; the circle nearer the
             // crossing of the axes belongs to sign +1.
             return circle_dp_dl_dl(s_point(1, 2), SCReal(0), 1, s_line(0, 1, 0), SCReal(0), 1, 1, s_line(1, 0, 0),
                                    SCReal(0), 1, 1, sign, status);
         },
         [&](s_circle const& c) { return disc_c_dp_dl_dl(s_point(1, 2), s_line(0, 1, 0), s_line(1, 0, 0), c.centre); },
         1, 1, 1, 5, 5, 5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        int status = -1;
        s_circle plus = c.solve(1, status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(CircleNear(plus, c.x_plus, c.y_plus, c.r_plus, 1e-12));
        // The discriminant is taken from the computed circle rather than from the expected
        // numbers, so this checks solver and discriminant against each other.
        EXPECT_EQ(c.disc(plus), 1);
        s_circle minus = c.solve(-1, status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(CircleNear(minus, c.x_minus, c.y_minus, c.r_minus, 1e-12));
        EXPECT_EQ(c.disc(minus), -1);
    }
}

TEST(CircleSolver, ThreePointsWorkedCases) {
    // In this right triangle the circumcentre is the midpoint (2, 2) of the hypotenuse, at
    // distance sqrt(8) from the three corners.
    s_point const p1(0, 0), p2(4, 0), p3(0, 4);
    int status = -1;
    // Ints -1 are coefficients +1; at distance 0 the circumcircle.
    EXPECT_TRUE(CircleNear(circle_dp_dp_dp(p1, SCReal(0), -1, p2, SCReal(0), -1, p3, SCReal(0), -1, 1, 0, status), 2, 2,
                           std::sqrt(8.0)));
    EXPECT_EQ(status, 0);
    // Middle int 0: the cylinder of radius 0 about (4, 0) is met once, with radius 0.
    EXPECT_TRUE(
        CircleNear(circle_dp_dp_dp(p1, SCReal(0), -1, p2, SCReal(0), 0, p3, SCReal(0), -1, 1, 0, status), 2, 2, 0));
    EXPECT_EQ(status, 0);
    // Tangent externally to three unit circles about the corners: r + 1 from each centre.
    s_circle outer = circle_dp_dp_dp(p1, SCReal(1), -1, p2, SCReal(1), -1, p3, SCReal(1), -1, 1, 0, status);
    EXPECT_EQ(status, 0);
    // The centre stays at (2, 2) because the three distances are equal; r + 1 = sqrt(8) leaves a
    // radius of about 1.83.
    EXPECT_TRUE(CircleNear(outer, 2, 2, std::sqrt(8.0) - 1, 1e-12));
}

// The rows reach failure by different routes: parallel planes, roots with unusable radii, and
// input that is not finite. They share one outcome, status 1 with the circle (0, 0, 1), so callers
// must read status, since that circle looks like a valid answer.
TEST(CircleSolver, FailuresGiveTheUnitCircle) {
    struct Case {
        std::string name;
        std::function<s_circle(int& status)> solve;
    };
    double const nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<Case> const cases = {
        {"dp_dp_dp: collinear centres, parallel planes",
         [](int& status) {
             // The bisectors of neighbouring points are x = 0.5 and x = 1.5; they do not meet, so
             // there is no line of candidate centres to intersect.
             return circle_dp_dp_dp(s_point(0, 0), SCReal(0), -1, s_point(1, 0), SCReal(0), -1, s_point(2, 0),
                                    SCReal(0), -1, 1, 0, status);
         }},
        {"dp_dp_dp: both radii negative",
         [](int& status) {
             // Outside three unit circles at the corners of a tiny triangle: no positive radius.
             return circle_dp_dp_dp(s_point(0, 0), SCReal(1), 1, s_point(0.1, 0), SCReal(1), 1, s_point(0, 0.1),
                                    SCReal(5), -1, 1, 0, status);
         }},
        {"dp_dp_dl: centre on x = 5 and on the bisector x = 1",
         [](int& status) {
             // The 0 after the line's distance removes the radius from its equation, which leaves
             // x = 5 for the centre. Equal distances from the two points need x = 1, a parallel
             // plane.
             return circle_dp_dp_dl(s_point(0, 0), SCReal(0), 1, s_point(2, 0), SCReal(0), 1, s_line(1, 0, -5),
                                    SCReal(0), 0, 1, 1, status);
         }},
        {"dp_dl_dl: parallel lines on one side of the point",
         [](int& status) {
             // With both signs +1 the centre has to satisfy y = r and y - 1 = r at once, which no
             // radius does.
             return circle_dp_dl_dl(s_point(0, 5), SCReal(0), 1, s_line(0, 1, 0), SCReal(0), 1, 1, s_line(0, 1, -1),
                                    SCReal(0), 1, 1, 1, status);
         }},
        {"dp_dl_dl: a line that is not a number",
         [nan](int& status) {
             // Comparisons with a value that is not a number are false, so a solver testing just
             // for bad cases could let it through; the row requires status 1 instead of a circle
             // full of such values.
             return circle_dp_dl_dl(s_point(1, 2), SCReal(0), 1, s_line(SCReal(nan), SCReal(1), SCReal(0)), SCReal(0),
                                    1, 1, s_line(1, 0, 0), SCReal(0), 1, 1, 1, status);
         }},
        {"dp_dl_dl: an infinite constant",
         [](int& status) {
             return circle_dp_dl_dl(s_point(1, 2), SCReal(0), 1, s_line(SCReal(0), SCReal(1), SCReal(nt_plus_infinity)),
                                    SCReal(0), 1, 1, s_line(1, 0, 0), SCReal(0), 1, 1, 1, status);
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        int status = -1;
        s_circle circle = c.solve(status);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(CircleNear(circle, 0, 0, 1));
    }
}

TEST(CircleSolver, SpaceHelpersAndDiscriminants) {
    // The 7s are marker values: none of the expected results contains a 7, so an output left
    // unwritten would show.
    s_vector3D first(7, 7, 7), second(7, 7, 7);
    int status = -1;
    s_vector3D const ex(1, 0, 0), ez(0, 0, 1);
    // The planes x = 0 and z = 0 meet in the y axis, which cuts the cylinder of radius 2 at y = -2
    // and y = 2. The order counts: ex x ez is (0, -1, 0), and the first point is the one further
    // along it.
    EXPECT_EQ(s_cylinderchord(ex, SCReal(0), ez, SCReal(0), s_vector(0, 0), SCReal(2), first, second, status), 2);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(PointNear(s_vector(first.x, first.y), 0, -2) && Near(first.z, 0));
    EXPECT_TRUE(PointNear(s_vector(second.x, second.y), 0, 2) && Near(second.z, 0));
    // Parallel planes: nothing written.
    s_vector3D keep(7, 7, 7), keep2(7, 7, 7);
    EXPECT_EQ(s_cylinderchord(ex, SCReal(0), ex, SCReal(1), s_vector(0, 0), SCReal(2), keep, keep2, status), 0);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(Near(keep.x, 7) && Near(keep2.z, 7));
    // The cone x^2 + y^2 = r^2 cut by x = 3, y = 4: r = +-5.
    EXPECT_EQ(s_hyperboloidchord(ex, SCReal(3), s_vector3D(0, 1, 0), SCReal(4), s_vector3D(), SCReal(0), first, second,
                                 status),
              2);
    // The product is -25 whichever root comes first, so this case leaves the order of the two
    // points open.
    EXPECT_TRUE(Near(first.z * second.z, -25, 1e-12));
    // a = 0: the cylinder of radius sqrt(3^2 + 4^2) about (1, 0), whatever the radius.
    EXPECT_EQ(gspecialhchord(s_vector3D(0, 1, 0), SCReal(0), ez, SCReal(2), s_vector3D(1, 0, 3), SCReal(4), 0, first,
                             second, status),
              2);
    // On y = 0 the cylinder of radius 5 about x = 1 is met at x = 6 and x = -4, and either may be
    // first.
    EXPECT_TRUE(Near(fabs(first.x - SCReal(1)), 5, 1e-12));
    EXPECT_TRUE(Near(first.z, 2, 1e-12));
    // a != 0: the cone with apex (1, 0, a * 3).
    EXPECT_EQ(gspecialhchord(s_vector3D(0, 1, 0), SCReal(0), ez, SCReal(2), s_vector3D(1, 0, 3), SCReal(0), -1, first,
                             second, status),
              2);
    // The apex is at height -3 and the cutting plane at 2, so the cone's radius there is 2 + 3 =
    // 5, the same offset as in the cylinder case.
    EXPECT_TRUE(Near(fabs(first.x - SCReal(1)), 5, 1e-12));

    // The product behaves as (r1^2 + r2^2 - d^2) / 2. Here 9 + 16 - 25 = 0, the circles being
    // orthogonal; the concentric pair below gives (1 + 4 - 0) / 2 = 2.5.
    EXPECT_TRUE(Near(circle_inner_prod(s_circle(s_point(0, 0), SCReal(3)).as_vector3D(),
                                       s_circle(s_point(5, 0), SCReal(4)).as_vector3D()),
                     0, 1e-12));
    EXPECT_TRUE(Near(circle_inner_prod(s_circle(s_point(0, 0), SCReal(1)).as_vector3D(),
                                       s_circle(s_point(0, 0), SCReal(2)).as_vector3D()),
                     2.5, 1e-12));

    // The discriminant is evaluated while the table is built, so the loop at the end has just to
    // compare and name the row.
    struct Disc {
        std::string name;
        int got, expected;
    };
    s_point const o(0, 0);
    std::vector<Disc> const discs = {
        {"collinear centres, above", disc_c_dp_dp_dp(o, 0, s_point(1, 0), 0, s_point(2, 0), 0, s_point(1, 1), 1), 1},
        {"collinear centres, below", disc_c_dp_dp_dp(o, 0, s_point(1, 0), 0, s_point(2, 0), 0, s_point(1, -1), 1), -1},
        {"p1 = p2: the side of p3", disc_c_dp_dp_dp(o, 0, o, 0, s_point(0, 2), 0, s_point(-1, 1), 1), 1},
        // Radical centre of three point circles: the circumcentre (2, 2), power 8.
        {"outside the orthogonal circle", disc_c_dp_dp_dp(o, 0, s_point(4, 0), 0, s_point(0, 4), 0, s_point(6, 6), 1),
         1},
        {"inside the orthogonal circle", disc_c_dp_dp_dp(o, 0, s_point(4, 0), 0, s_point(0, 4), 0, s_point(3, 2), 1),
         -1},
        {"left of p1 to p2", disc_c_dp_dp_dl(o, s_point(1, 0), s_point(0, 1)), 1},
        {"right of p1 to p2", disc_c_dp_dp_dl(o, s_point(1, 0), s_point(0, -1)), -1},
        {"towards the crossing", disc_c_dp_dl_dl(s_point(2, 2), s_line(1, 0, 0), s_line(0, 1, 0), s_point(1, 1)), 1},
        {"away from the crossing", disc_c_dp_dl_dl(s_point(2, 2), s_line(1, 0, 0), s_line(0, 1, 0), s_point(3, 3)), -1},
        {"parallel lines, left", disc_c_dp_dl_dl(o, s_line(1, 0, 0), s_line(1, 0, -2), s_point(0, 1)), 1},
        {"parallel lines, right", disc_c_dp_dl_dl(o, s_line(1, 0, 0), s_line(1, 0, -2), s_point(0, -1)), -1},
    };
    for (Disc const& d : discs) EXPECT_EQ(d.got, d.expected) << d.name;
}

// Through (0, 1.5) and (4, 2.5) and touching y = 1 from above: the centres
// (-2 +- sqrt(51) / 2, x^2 + 1.25) both lie left of the line through the
// points, so the sign cannot choose; a guide near either solution keeps it.
TEST(CircleSolver, ATieOfTheDiscriminantGoesToTheGuide) {
    s_point const a(0, 1.5), b(4, 2.5);
    s_line const floor(0, 1, 0);
    // Touching y = 1 and passing through a gives y = x^2 + 1.25. Putting that into the condition
    // for b leaves x^2 + 4x - 8.75 = 0, with roots of about 1.57 and -5.57.
    double const xs[2] = {-2 + std::sqrt(51.0) / 2, -2 - std::sqrt(51.0) / 2};
    for (double x : xs) {
        double y = x * x + 1.25, r = y - 1;
        SCOPED_TRACE(r);
        // This is the premise of the test: both solutions must lie on the same side, or the sign
        // alone could separate them and the guide would prove nothing.
        ASSERT_EQ(disc_c_dp_dp_dl(a, b, s_point(x, y)), 1);
        // The guide is moved off the solution in centre and radius, but by far less than the gap
        // of about 7.1 between the two centres in x, so it is a hint and not the answer itself.
        s_circle guide(s_point(x + 0.3, y - 0.2), r + 0.1);
        // Both signs must end at the circle near the guide, including -1, which contradicts the
        // discriminant of both solutions.
        for (int sign : {1, -1}) {
            int status = -1;
            EXPECT_TRUE(CircleNear(
                circle_dp_dp_dl(a, SCReal(0), 1, b, SCReal(0), 1, floor, SCReal(1), 1, 1, sign, status, &guide), x, y,
                r, 1e-9));
            EXPECT_EQ(status, 0);
        }
    }
    // Without a guide the sign still takes one or the other, by the order of
    // the roots alone.
    int status = 0;
    s_circle plus = circle_dp_dp_dl(a, SCReal(0), 1, b, SCReal(0), 1, floor, SCReal(1), 1, 1, 1, status);
    s_circle minus = circle_dp_dp_dl(a, SCReal(0), 1, b, SCReal(0), 1, floor, SCReal(1), 1, 1, -1, status);
    // Just the difference of the two results is required; which sign yields which circle is left
    // open.
    EXPECT_FALSE(CircleNear(plus, V(minus.centre.x), V(minus.centre.y), V(minus.radius), 1e-9));
}

} // namespace
