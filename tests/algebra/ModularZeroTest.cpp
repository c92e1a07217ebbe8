// The modular test of identically zero expressions: identities that need
// sin^2 + cos^2 = 1, multiple and half angles, squared roots or squared
// absolute values are zero; an
// expression zero on one branch of a root or of an absolute value only, a
// nonzero expression and nodes the test does not model are not.

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"
#include "algebra/ModularZeroTest.h"

using namespace arithtest;

namespace {

TEST(ModularZero, IdentitiesAndNonIdentities) {
    SymScalar a = Var("a", 1.5), b = Var("b", 0.7), t = Var("t", 0.3), u = Var("u", 1.1);
    SymScalar r = sqrt(a * a + b * b);
    SymScalar half(new RVRational(1, 2)), third(new RVRational(1, 3));
    // A point on the circle of radius r about (a, b), as the figures place it.
    SymScalar px = a + r * cos(t), py = b + r * sin(t);
    struct Row {
        char const* label;
        SymScalar x;
        bool zero;
    };
    const Row rows[] = {
        {"sin^2+cos^2-1", sin(t) * sin(t) + cos(t) * cos(t) - Int(1), true},
        {"the point is at distance r", (px - a) * (px - a) + (py - b) * (py - b) - r * r, true},
        {"(a+b)^2 expanded", pow(a + b, Int(2)) - a * a - Int(2) * a * b - b * b, true},
        {"sqrt(a)^2-a", pow(sqrt(a), Int(2)) - a, true},
        {"|a-b|^2-(a-b)^2", pow(fabs(a - b), Int(2)) - pow(a - b, Int(2)), true},
        {"tan*cos-sin", tan(u) * cos(u) - sin(u), true},
        {"a fraction that cancels", (a * a - b * b) / (a - b) - a - b, true},
        {"two roots of one radicand", sqrt(a * a + b * b) - sqrt(b * b + a * a), true},
        {"sin(t) through t/2", sin(t) - Int(2) * sin(half * t) * cos(t * half), true},
        {"cos(t+u) through (t+u)/2", cos(t + u) - Int(1) + Int(2) * pow(sin(Prod({t + u, half})), Int(2)), true},
        {"cos(t) through t/3", cos(t) - Int(4) * pow(cos(third * t), Int(3)) + Int(3) * cos(third * t), true},
        {"sin(t-u) through t and u", sin(t - u) - sin(t) * cos(u) + cos(t) * sin(u), true},
        {"a half angle in degrees", sin(t, true) - Int(2) * sin(half * t, true) * cos(half * t, true), true},
        {"sin(t/2)^2 is no sin(t)/2", pow(sin(half * t), Int(2)) - half * sin(t), false},
        {"cos(t/2) is no cos(t)", cos(half * t) - cos(t), false},
        {"degrees apart from radians", sin(t, true) - sin(t), false},
        {"sqrt(a^2)-a, one branch", sqrt(a * a) - a, false},
        {"|a|-a, one sign", fabs(a) - a, false},
        {"sin^2+cos^2", sin(t) * sin(t) + cos(t) * cos(t), false},
        {"a-b", a - b, false},
        {"1/(a-a) is no zero", Int(1) / (a - a), false},
        {"a floating-point number", Real(0.5) * a - a / Int(2), false},
        {"sqrt(a)*sqrt(b)-sqrt(a*b), one branch", sqrt(a) * sqrt(b) - sqrt(a * b), false},
    };
    for (Row const& row : rows) EXPECT_EQ(IsIdenticallyZeroModular(row.x), row.zero) << row.label;
}

} // namespace
