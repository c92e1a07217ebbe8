// Plane vectors, points and three-component vectors: thresholds, fallbacks
// and the orientation of the operators.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "KernelTestSupport.h"

using namespace kerneltest;

namespace {

// Runs tables of small cases through s_vector, s_point and s_vector3D and compares the results
// with values worked out by hand. Many rows sit close to a limit, because tiny input is where the
// methods switch from arithmetic to a fixed answer. The plane and the three-component vector
// differ there: the first falls back to the x axis, the second stays zero. Components are SCReal
// numbers that carry a first and second derivative, so some tests check those beside the value.
struct LengthCase {
    double x, y, length;
};

TEST(Vector, LengthIsZeroBelowTheSquaredThreshold) {
    LengthCase const cases[] = {
        {3e-7, 4e-7, 0},    // squared length 2.5e-13
        {3e-6, 4e-6, 5e-6}, // above the threshold
        {3, 4, 5},          //
        {1e-6, 0, 0},       // exactly 1e-12: not above it
        {0, -2, 2},         //
    };
    for (auto const& c : cases) {
        SCReal l = s_vector(c.x, c.y).length();
        EXPECT_TRUE(Near(l, c.length, 1e-18)) << c.x << "," << c.y;
        if (c.length == 0) {
            // Exactly zero, derivatives included.
            EXPECT_EQ(l.FirstDerivative().Value(), 0.0);
            EXPECT_EQ(l.SecondDerivative().Value(), 0.0);
        }
    }
}

// An input with its expected unit vector and perpendicular. The perpendicular is the unit vector
// turned a quarter counterclockwise, (-y, x), except in the fallback, where both are (1, 0).
struct UnaryCase {
    double x, y;
    double unit_x, unit_y;
    double perp_x, perp_y;
};

TEST(Vector, NormaliseAndPerpendicularFallBackToTheXAxis) {
    double const r = 1 / std::sqrt(2.0);
    UnaryCase const cases[] = {
        {0, 0, 1, 0, 1, 0},                // zero vector: (1, 0) for both
        {2, 0, 1, 0, 0, 1},                //
        {0, -3, 0, -1, 1, 0},              //
        {1, 1, r, r, -r, r},               //
        {3e-7, 4e-7, 0.6, 0.8, -0.8, 0.6}, // below the floor of a length, still a direction
        {3e-13, 4e-13, 1, 0, 1, 0},        // below the zero: none
        {-6, 8, -0.6, 0.8, -0.8, -0.6},
    };
    // The direction can't be taken from length() alone: for (3e-7, 4e-7) length() gives 0, yet
    // (0.6, 0.8) is expected.
    for (auto const& c : cases) {
        s_vector v(c.x, c.y);
        EXPECT_TRUE(PointNear(v.normalvector(), c.unit_x, c.unit_y)) << c.x << "," << c.y;
        EXPECT_TRUE(PointNear(v.perpendicular(), c.perp_x, c.perp_y)) << c.x << "," << c.y;
        // normalise() works in place, so it gets a copy; it has to agree with normalvector().
        s_vector w = v;
        w.normalise();
        EXPECT_TRUE(PointNear(w, c.unit_x, c.unit_y));
    }
}

TEST(Vector, RotationCarriesComponentDerivativesOnly) {
    // SCReal takes value, first and second derivative: v = (1, 0), v' = (2, 5), v'' = (3, 7). A
    // quarter turn maps (x, y) to (-y, x), which gives (-5, 2) and (-7, 3) below.
    s_vector v(SCReal(1, 2, 3), SCReal(0, 5, 7));
    s_vector r = v.rotated(std::numbers::pi / 2);
    EXPECT_TRUE(PointNear(r, 0, 1, 1e-15));
    // (x cos a - y sin a)' with a fixed is x' cos a - y' sin a.
    EXPECT_NEAR(r.x.FirstDerivative().Value(), -5, 1e-12);
    EXPECT_NEAR(r.y.FirstDerivative().Value(), 2, 1e-12);
    EXPECT_NEAR(r.x.SecondDerivative().Value(), -7, 1e-12);
    EXPECT_NEAR(r.y.SecondDerivative().Value(), 3, 1e-12);
}

TEST(Vector, ComponentIndexAndMagnitudeQueries) {
    s_vector v(3, -4);
    EXPECT_EQ(V(v.component(0)), 3);
    EXPECT_EQ(V(v.component(1)), -4);
    // An index outside the vector yields 0 instead of failing.
    EXPECT_EQ(V(v.component(2)), 0);
    EXPECT_EQ(V(v.component(-1)), 0);
    EXPECT_EQ(V(v.infinitynorm()), 4);
    // min and max are component indices chosen by magnitude, so -4 outranks 3. A tie goes to index
    // 0 in both queries, which can therefore return the same index.
    struct {
        double x, y;
        int min, max;
    } const cases[] = {{1, 1, 0, 0}, {3, -4, 0, 1}, {-5, 2, 1, 0}, {0, 0, 0, 0}};
    for (auto const& c : cases) {
        EXPECT_EQ(s_vector(c.x, c.y).mincomponent(), c.min) << c.x << "," << c.y;
        EXPECT_EQ(s_vector(c.x, c.y).maxcomponent(), c.max) << c.x << "," << c.y;
    }
}

TEST(Vector, OperatorsAndOrientation) {
    s_vector a(1, 0), b(0, 1);
    // In the plane ^ is the scalar cross product, positive when the second vector lies
    // counterclockwise from the first. It binds more loosely than + and == in C++, so it needs
    // parentheses inside larger expressions.
    EXPECT_EQ(V(a ^ b), 1);
    EXPECT_EQ(V(b ^ a), -1);
    // The dot product: 2 * 4 + 3 * (-5) = -7.
    EXPECT_EQ(V(s_vector(2, 3) * s_vector(4, -5)), -7);
    EXPECT_TRUE(PointNear(s_vector(2, 3) - s_vector(4, -5), -2, 8));
    EXPECT_TRUE(PointNear(SCReal(2) * s_vector(1, -1), 2, -2));
    EXPECT_TRUE(PointNear(s_vector(1, -1) * SCReal(-3), -3, 3));
    EXPECT_TRUE(PointNear(-s_vector(1, -1), -1, 1));
    s_vector c(1, 1);
    // In turn: (2, 3), then (2, 2), then (4, 4).
    c += s_vector(1, 2);
    c -= s_vector(0, 1);
    c *= SCReal(2);
    EXPECT_TRUE(PointNear(c, 4, 4));
    // The difference of two points points from the second to the first.
    s_point p(5, 1), q(2, 3);
    EXPECT_TRUE(PointNear(p - q, 3, -2));
}

TEST(Vector, EqualityComparesValuesNotDerivatives) {
    // Equal vectors may still differ in their derivatives, so one can't stand in for the other
    // where those matter.
    EXPECT_TRUE(s_vector(SCReal(1, 2, 0), SCReal(3)) == s_vector(SCReal(1, -9, 4), SCReal(3, 1, 1)));
    EXPECT_FALSE(s_vector(1, 3) == s_vector(1, 3.0000001));
}

TEST(Vector, AsStringUsesPrecisionAndZeroText) {
    EXPECT_EQ(Text(s_vector(1, 2).as_string(2)), "(1,2)");
    // A component as small as 1e-13 prints as a plain 0.
    EXPECT_EQ(Text(s_vector(1e-13, -2.5).as_string(6)), "(0,-2.5)");
    // With 32 + 3 both components show three decimals, 2.000 included; the plain precisions 2 and
    // 6 above leave out trailing zeros.
    EXPECT_EQ(Text(s_vector(1.0 / 3, 2).as_string(32 + 3)), "(0.333,2.000)");
}

TEST(Point, IntegerPointTestHasOneSidedTolerance) {
    // 4.000000001 passes at 1e-9 above an integer, while 2.9999999999 fails though it is only
    // 1e-10 below one. The 1e15 row lies outside the range of a 32-bit int.
    struct {
        double x, y;
        bool integral;
    } const cases[] = {
        {3, 4.000000001, true}, {2.9999999999, 0, false}, {-2, -7, true}, {0.5, 1, false}, {1e15, -1e15, true},
    };
    for (auto const& c : cases) EXPECT_EQ(s_point(c.x, c.y).IsIntegerPoint(), c.integral) << c.x << "," << c.y;
}

TEST(Vector3D, ThresholdsAndFallbacks) {
    s_vector3D zero;
    // The zero vector has no fallback direction here, so a caller can't count on unit length after
    // normalise().
    zero.normalise();
    EXPECT_EQ(V(zero.x), 0);
    EXPECT_EQ(V(zero.y), 0);
    EXPECT_EQ(V(zero.z), 0);
    EXPECT_TRUE(Near(s_vector3D(1, 2, 2).length(), 3));
    EXPECT_TRUE(Near(s_vector3D(3e-7, 4e-7, 0).length(), 0, 0));
    s_vector3D u(0, 3, 4);
    u.normalise();
    EXPECT_TRUE(Near(u.y, 0.6));
    EXPECT_TRUE(Near(u.z, 0.8));
    EXPECT_EQ(V(s_vector3D(1, 2, 3).component(2)), 3);
    EXPECT_EQ(V(s_vector3D(1, 2, 3).component(3)), 0);
}

TEST(Vector3D, ComponentQueriesBreakTiesToTheLowerIndex) {
    struct {
        double x, y, z;
        int min, max;
        double norm;
    } const cases[] = {
        {1, -1, 1, 0, 0, 1},
        {3, -5, 4, 0, 1, 5},
        {2, 1, -1, 1, 0, 2},
        {0, 0, -7, 0, 2, 7},
    };
    for (auto const& c : cases) {
        s_vector3D v(c.x, c.y, c.z);
        EXPECT_EQ(v.mincomponent(), c.min);
        EXPECT_EQ(v.maxcomponent(), c.max);
        EXPECT_EQ(V(v.infinitynorm()), c.norm);
    }
}

TEST(Vector3D, PerpendicularUsesTheAxisOfTheSmallestComponent) {
    // 1/sqrt(5) normalises (2, 0, -1). In the z axis row it is divided by sqrt(5) again, giving
    // 1/5 for (-4, 3, 0), whose length is 5.
    double const k = 1 / std::sqrt(5.0);
    struct {
        double x, y, z;
        double px, py, pz;
    } const cases[] = {
        {0, 0, 5, 0, -1, 0},     // x axis: (1,0,0) ^ (0,0,5)
        {1, 0, 2, 2 * k, 0, -k}, // y axis: (0,1,0) ^ (1,0,2) = (2,0,-1) normalised
        {3, 4, -1, -4 * k / std::sqrt(5.0), 3 * k / std::sqrt(5.0), 0}, // z axis
        {0, 0, 0, 0, 0, 0},                                             // stays zero
    };
    for (auto const& c : cases) {
        // The axis of the smallest component is never parallel to a non-zero vector, so the cross
        // product doesn't vanish. For (0, 0, 5) x and y tie and x is taken.
        s_vector3D p = s_vector3D(c.x, c.y, c.z).perpendicular();
        EXPECT_TRUE(Near(p.x, c.px)) << c.x << "," << c.y << "," << c.z;
        EXPECT_TRUE(Near(p.y, c.py)) << c.x << "," << c.y << "," << c.z;
        EXPECT_TRUE(Near(p.z, c.pz)) << c.x << "," << c.y << "," << c.z;
    }
}

TEST(Vector3D, Operators) {
    s_vector3D a(1, 2, 3), b(-1, 0, 2);
    // (2*2 - 3*0, 3*(-1) - 1*2, 1*0 - 2*(-1)) = (4, -5, 2).
    s_vector3D cross = a ^ b;
    EXPECT_EQ(V(cross.x), 4);
    EXPECT_EQ(V(cross.y), -5);
    EXPECT_EQ(V(cross.z), 2);
    EXPECT_EQ(V(a * b), 5);
    s_vector3D s = a + b - SCReal(2) * b;
    EXPECT_EQ(V(s.x), 2);
    EXPECT_EQ(V(s.y), 2);
    EXPECT_EQ(V(s.z), 1);
    s_vector3D n = -a;
    EXPECT_EQ(V(n.z), -3);
    // In turn: (0, 2, 5), then (0, 1, 5), then (0, 3, 15).
    a += b;
    a -= s_vector3D(0, 1, 0);
    a *= SCReal(3);
    EXPECT_EQ(V(a.x), 0);
    EXPECT_EQ(V(a.y), 3);
    EXPECT_EQ(V(a.z), 15);
}

} // namespace
