// Lines and circles: normalising, equation texts, distances, angles,
// betweenness and the segment-circle crossings.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "KernelTestSupport.h"

using namespace kerneltest;

namespace {

double const kPi = std::numbers::pi;

TEST(Line, NormaliseMakesTheSignedDistance) {
    // The normal (3, 4) has length 5, so all three coefficients are divided by 5. At (4, 4) the
    // result is 0.6*4 + 0.8*4 - 2 = 3.6, and at the origin only the constant -2 remains.
    s_line l(3, 4, -10);
    l.normalise();
    EXPECT_TRUE(LineNear(l, 0.6, 0.8, -2));
    EXPECT_TRUE(Near(distance(s_point(0, 0), l), -2));
    EXPECT_TRUE(Near(distance(s_point(4, 4), l), 3.6));
    // The negated line has the opposite signed distance and a normal a half turn away.
    s_line m = -l;
    EXPECT_TRUE(Near(distance(s_point(4, 4), m), -3.6));
    EXPECT_TRUE(Near(angle(l, m), kPi, 1e-15));
    // A normal shorter than 1e-8 is left alone.
    s_line tiny(1e-9, 0, 5);
    tiny.normalise();
    EXPECT_TRUE(LineNear(tiny, 1e-9, 0, 5, 0));
    // A default line is x = 0, already of unit length. The tolerance of 0 makes this an exact
    // comparison.
    EXPECT_TRUE(LineNear(s_line(), 1, 0, 0, 0));
}

// Precision 6 gives short texts such as 1e-09, while 32 + 2 keeps two decimals, as in 0.50.
struct EquationCase {
    double a, b, c;
    int precision;
    char const* homogeneous;
    char const* slope_intercept;
};

TEST(Line, EquationTexts) {
    // The second text solves for y: 2x - y + 3 = 0 has slope -2/-1 = 2 and intercept -3/-1 = 3.
    // With b = 0 there is no slope and the text becomes x = -c/a, so 2x - 4 = 0 reads x=2.
    EquationCase const cases[] = {
        {2, -1, 3, 6, "2*x-1*y+3=0", "y=2*x+3"},
        {1, 1, -1, 6, "1*x+1*y-1=0", "y=-x+1"},
        {2, 0, -4, 6, "2*x-4=0", "x=2"},
        {0, 1, -5, 6, "1*y-5=0", "y=5"},
        {-1, 1, 1e-9, 6, "-1*x+1*y+1e-09=0", "y=x"}, // intercept below 1e-8 is dropped
        {0, 0, 5, 6, "+5=0", "x=-infinity"},         // -5 * inverse(0)
        {0, -2, 0, 6, "-2*y=0", "y=0"},
        {0.5, -0.25, 0.3, 32 + 2, "0.50*x-0.25*y+0.30=0", "y=2.00*x+1.20"},
    };
    for (auto const& c : cases) {
        s_line l(c.a, c.b, c.c);
        EXPECT_EQ(Text(l.homogeneous_equation(c.precision)), c.homogeneous);
        EXPECT_EQ(Text(l.slope_intercept_equation(c.precision)), c.slope_intercept);
        // The first argument selects the form: 0 is the homogeneous equation, 1 the
        // slope-intercept one.
        EXPECT_EQ(Text(l.equation_as_string(0, c.precision)), c.homogeneous);
        EXPECT_EQ(Text(l.equation_as_string(1, c.precision)), c.slope_intercept);
    }
}

TEST(Line, EquationTextHoldsOnlyPrintableAscii) {
    // The product sign must not be a stray control or replacement character.
    std::string text = Text(s_line(1.5, -2.5, 0.5).homogeneous_equation(6));
    EXPECT_EQ(text, "1.5*x-2.5*y+0.5=0");
    // The cast keeps the reported code positive for bytes from 0x80 up where char is signed.
    for (char ch : text) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << int(static_cast<unsigned char>(ch));
}

TEST(Circle, EquationAndVectorForms) {
    struct {
        double cx, cy, r;
        char const* text;
    } const cases[] = {
        {1, 2, 3, "x^2+y^2-2*x-4*y-4=0"},
        {0, 0, 1, "x^2+y^2-1=0"},
        {-0.5, 0, 0.5, "x^2+y^2+1*x=0"},
        {3, -4, 5, "x^2+y^2-6*x+8*y=0"},
    };
    // The constant term is cx^2 + cy^2 - r^2. Centre (1, 2) with radius 3 gives 1 + 4 - 9 = -4;
    // centre (3, -4) with radius 5 gives 0, and the term is left out.
    for (auto const& c : cases) EXPECT_EQ(Text(s_circle(s_point(c.cx, c.cy), c.r).equation_as_string(0, 6)), c.text);
    // The third component is that same constant term of the equation, 1 + 4 - 9 = -4, not the
    // radius.
    s_vector3D v = s_circle(s_point(1, 2), 3).as_vector3D();
    EXPECT_EQ(V(v.x), 1);
    EXPECT_EQ(V(v.y), 2);
    EXPECT_EQ(V(v.z), -4);
    // In this direction the third component is taken as the radius, so the constructor does not
    // undo as_vector3D.
    s_circle from_triple(s_vector3D(4, 5, 6));
    EXPECT_TRUE(PointNear(from_triple.centre, 4, 5));
    EXPECT_EQ(V(from_triple.radius), 6);
    s_circle unit;
    EXPECT_TRUE(PointNear(unit.centre, 0, 0));
    EXPECT_EQ(V(unit.radius), 1);
}

TEST(Geometry, AddTermToStringBuildsASignedSum) {
    CEString text;
    // The flag is passed by reference and carries state from one call to the next: while it is
    // set, a positive term gets no leading plus. The caller must start each new sum with it true.
    bool first = true;
    s_geometry::add_term_to_string(text, SCReal(-1), CEString("x"), first, 6);
    s_geometry::add_term_to_string(text, SCReal(2), CEString("y"), first, 6);
    s_geometry::add_term_to_string(text, SCReal(0), CEString("z"), first, 6);
    EXPECT_EQ(Text(text), "-x+2*y");
    EXPECT_FALSE(first);
    // A zero term keeps first set; a constant term takes no product sign.
    CEString constant;
    bool fresh = true;
    // A coefficient as small as 1e-13 already counts as zero.
    s_geometry::add_term_to_string(constant, SCReal(1e-13), CEString("x"), fresh, 6);
    EXPECT_TRUE(fresh);
    s_geometry::add_term_to_string(constant, SCReal(1), CEString(""), fresh, 6);
    s_geometry::add_term_to_string(constant, SCReal(-1.5), CEString(""), fresh, 6);
    EXPECT_EQ(Text(constant), "1-1.5");
}

struct PointSegmentCase {
    double px, py, ax, ay, bx, by, distance;
};

TEST(Distance, PointToSegmentClampsToTheEnds) {
    // Outside the ends the nearer end decides: (3, 0) is 2 from (1, 0), and (-4, 3) is hypot(3, 3)
    // from (-1, 0). Only the first row has its foot inside the segment.
    PointSegmentCase const cases[] = {
        {0, 1, -1, 0, 1, 0, 1},
        {3, 0, -1, 0, 1, 0, 2},
        {-4, 3, -1, 0, 1, 0, std::hypot(3.0, 3.0)},
        {0, 2, 5, 5, 5, 5, std::hypot(5.0, 3.0)}, // a point segment
        // A segment 1e-7 long is its first end, not an overflow of the parameter.
        {1, 0, 0, 0, 1e-7, 0, 1},
        {-1, 0, 0, 0, 1e-7, 1e-8, 1},
    };
    // The tolerance is wider than the 1e-7 length of the short segments, so those rows check that
    // the result stays near 1, not which end was used.
    for (auto const& c : cases)
        EXPECT_TRUE(Near(distance(s_point(c.px, c.py), s_point(c.ax, c.ay), s_point(c.bx, c.by)), c.distance, 1e-6))
            << c.px << "," << c.py;
}

TEST(Distance, PointsLinesAndCircles) {
    EXPECT_TRUE(Near(distance(s_point(1, 1), s_point(4, 5)), 5));
    // The points are 5e-7 apart, yet the distance must come out as exactly 0, hence the tolerance
    // of 0.
    EXPECT_TRUE(Near(distance(s_point(0, 0), s_point(3e-7, 4e-7)), 0, 0));
    // Unscaled: the line 2y - 2 = 0 gives twice the true distance.
    EXPECT_TRUE(Near(distance(s_point(0, 3), s_line(0, 2, -2)), 4));
    EXPECT_TRUE(Near(distance(s_point(0, 0), s_circle(s_point(3, 4), 2)), 3));
    // Inside the circle the distance stays positive: the point is 0.5 from the centre, so 2 - 0.5
    // = 1.5 from the circumference.
    EXPECT_TRUE(Near(distance(s_point(3, 4.5), s_circle(s_point(3, 4), 2)), 1.5));
    EXPECT_TRUE(Near(distance(s_line(0, 1, -1), s_circle(s_point(0, 5), 2)), 2));
    // A line that cuts the circle gives a negative value: the centre is 1 away and the radius is
    // 2, so 1 - 2 = -1.
    EXPECT_TRUE(Near(distance(s_line(0, 1, -1), s_circle(s_point(0, 2), 2)), -1));
    // Apart or crossing circles give d - r1 - r2, so 4 - 3 - 3 = -2. For one inside the other it
    // is the gap between them, larger radius minus d minus smaller radius: 5 - 1 - 2 = 2. The
    // order of the circles does not matter.
    struct {
        double d, r1, r2, distance;
    } const circles[] = {
        {10, 3, 4, 3}, // apart
        {1, 5, 2, 2},  // second inside the first
        {1, 2, 5, 2},  // first inside the second
        {4, 3, 3, -2}, // crossing
        {7, 3, 4, 0},  // touching outside
    };
    for (auto const& c : circles)
        EXPECT_TRUE(Near(distance(s_circle(s_point(0, 0), c.r1), s_circle(s_point(c.d, 0), c.r2)), c.distance))
            << c.d << "," << c.r1 << "," << c.r2;
    // Touching inside in a figure thousands across, the radii some units in their last place across:
    // touching to the rounding of the lengths, not crossing (a gap of minus twice the inner radius).
    const double inner = 600.000000000005;
    // 2400 + inner exceeds 3000 by about 5e-12, so an exact comparison would call the circles
    // crossing and return 2400 - 3000 - 600 = -1200. Both orders are tried, since either circle
    // may be the outer one.
    EXPECT_TRUE(Near(distance(s_circle(s_point(0, 0), 3000), s_circle(s_point(2400, 0), inner)), 0, 1e-10));
    EXPECT_TRUE(Near(distance(s_circle(s_point(0, 0), inner), s_circle(s_point(2400, 0), 3000)), 0, 1e-10));
}

TEST(Distance, BetweenHasAnAbsoluteTolerance) {
    // Both ends count as between. A sideways offset of 1e-9 is accepted and one of 1e-5 is not, so
    // the bound lies somewhere between these two.
    s_point a(-1, 0), b(1, 0);
    struct {
        double x, y;
        bool between;
    } const cases[] = {{0, 0, true}, {0, 1e-9, true}, {0, 1e-5, false}, {2, 0, false}, {1, 0, true}};
    for (auto const& c : cases) EXPECT_EQ(between(s_point(c.x, c.y), a, b), c.between) << c.x << "," << c.y;
}

TEST(Angle, DirectionsAndVertexAngles) {
    // Angles run anticlockwise and are never negative: turning from (1, 0) to (0, -1) is three
    // quarter turns, not minus one. Swapping the vectors therefore does not just change the sign.
    struct {
        double ux, uy, vx, vy, from_u_to_v, of_v;
    } const directions[] = {
        {1, 0, 0, -1, 3 * kPi / 2, 3 * kPi / 2},
        {1, 0, 0, 1, kPi / 2, kPi / 2},
        {0, 1, 1, 0, 3 * kPi / 2, 0},
        {1, 0, 0, 0, 0, 0}, // zero vector: atan2(0, 0)
        {-1, -1, 1, 1, kPi, kPi / 4},
    };
    for (auto const& c : directions) {
        EXPECT_TRUE(Near(angle(s_vector(c.ux, c.uy), s_vector(c.vx, c.vy)), c.from_u_to_v, 1e-15));
        EXPECT_TRUE(Near(angle(s_vector(c.vx, c.vy)), c.of_v, 1e-15));
    }
    // A line's angle is that of its normal, so the constant 3 has no effect. From normal (0, 1)
    // anticlockwise to (1, 0) is again 3*pi/2.
    EXPECT_TRUE(Near(angle(s_line(0, 1, 3)), kPi / 2, 1e-15));
    EXPECT_TRUE(Near(angle(s_line(0, 1, 3), s_line(1, 0, 0)), 3 * kPi / 2, 1e-15));
    // The middle point is the vertex and the result has no sense of turning. At (1, 1) the legs
    // (1, -1) and (-1, -1) have dot product 0, which gives pi/2.
    struct {
        double px, py, qx, qy, rx, ry, angle;
    } const vertices[] = {
        {1, 0, 0, 0, -1, 0, kPi},    {0, 0, 0, 0, -1, 0, 0}, // a leg of length 0
        {2, 0, 1, 1, 0, 0, kPi / 2},                         //
        {5, 0, 0, 0, 3, 0, 0},                               // cosine 1
        {1, 0, 0, 0, 1, 1, kPi / 4},
    };
    for (auto const& c : vertices)
        EXPECT_TRUE(Near(angle(s_point(c.px, c.py), s_point(c.qx, c.qy), s_point(c.rx, c.ry)), c.angle, 1e-15));
}

TEST(Interpolate, IsAffineInTheParameter) {
    EXPECT_TRUE(PointNear(interpolate(s_point(0, 2), s_point(4, 6), 0.25), 1, 3));
    // The parameter is not clamped: -1 goes one whole step back from the first point, (0, 2) - (4,
    // 4) = (-4, -2).
    EXPECT_TRUE(PointNear(interpolate(s_point(0, 2), s_point(4, 6), -1), -4, -2));
    // Here the x coordinates carry first derivatives 1 and 3. Interpolating at 0.5 must treat them
    // like the values, giving 2.
    s_point p(SCReal(0, 1, 0), SCReal(0)), q(SCReal(2, 3, 0), SCReal(0));
    EXPECT_NEAR(interpolate(p, q, 0.5).x.FirstDerivative().Value(), 2, 1e-15);
}

// The point (fx, fy) is compared only when there is a crossing and (sx, sy) only when there are
// two; otherwise the zeros are fillers.
struct SegmentCircleCase {
    double x1, y1, x2, y2;
    int count;
    double fx, fy, sx, sy;
};

TEST(Intersects, SegmentAndCircle) {
    s_circle unit;
    SegmentCircleCase const cases[] = {
        {-2, 0, 2, 0, 2, -1, 0, 1, 0}, {2, 0, -2, 0, 2, 1, 0, -1, 0}, // order along the segment
        {0, 0, 2, 0, 1, 1, 0, 0, 0},   {2, 0, 3, 0, 0, 0, 0, 0, 0},   {-1, 1, 1, 1, 1, 0, 1, 0, 0}, // touching
        {-1, 2, 1, 2, 0, 0, 0, 0, 0},                                                               // line misses
        {0, 0, 0, 0, 0, 0, 0, 0, 0}, // a point segment meets nothing
        {1, 0, 1, 0, 0, 0, 0, 0, 0}, // even on the circle
    };
    for (auto const& c : cases) {
        // The outputs start far from the unit circle, so a point that was counted but not written
        // fails the comparison.
        s_point first(99, 99), second(99, 99);
        int n = intersects(s_point(c.x1, c.y1), s_point(c.x2, c.y2), unit, first, second);
        ASSERT_EQ(n, c.count) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
        if (n >= 1) {
            EXPECT_TRUE(PointNear(first, c.fx, c.fy, 1e-12));
        }
        if (n == 2) {
            EXPECT_TRUE(PointNear(second, c.sx, c.sy, 1e-12));
        }
    }
}

} // namespace
