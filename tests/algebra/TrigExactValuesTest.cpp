/*
 * Checks how sines and cosines evaluate: at rational multiples of pi, under quarter-turn shifts,
 * around inverse functions, in degree mode and with error arguments. Angles mostly come from
 * PiTimes, which returns an already evaluated multiple of pi, and Full then evaluates the function
 * node so that a test can look at the type and tree that come out. Numeric checks compare with the
 * C library or a known value, while tree checks go through SameTree. The tests share no state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>

#include "RValueTestSupport.h"

using namespace rvtest;

namespace {

constexpr double kPi = 3.141592653589793;

// A denominator of 1 gives an integer leaf instead of a rational n/1. The fraction is not reduced
// here, so callers pass it in lowest terms, and both parts must fit in a short because of the
// casts.
SymScalar PiTimes(int n, int d) {
    SymScalar multiple = d == 1 ? Int(n) : SymScalar(new RVRational(static_cast<short>(n), static_cast<short>(d)));
    return (multiple * SymPi())->Evaluate();
}

SymScalar Full(SymScalar const& h) { return h->Evaluate(); }

// Every entry of the sine and cosine tables, and the turns around them: an
// exact value that is no longer a sine or cosine, equal to the C library's.
TEST(TrigExactValues, EveryTableDenominatorOverTwoTurns) {
    for (int d : {1, 2, 3, 4, 5, 6, 8, 10, 12}) {
        // The angles run from -2 pi to 4 pi inclusive, so negative angles and angles past one turn
        // are covered; for d = 6, n goes from -12 to 24.
        for (int n = -2 * d; n <= 4 * d; ++n) {
            SCOPED_TRACE(std::to_string(n) + " pi / " + std::to_string(d));
            // std::gcd is never negative, so the sign stays in the numerator: -4/6 becomes -2/3.
            // For n = 0 it returns d, which gives 0/1 and takes the integer branch of PiTimes.
            int g = std::gcd(n, d);
            SymScalar angle = PiTimes(n / g, d / g);
            double radians = kPi * n / d;
            SymScalar s = Full(sin(angle));
            SymScalar c = Full(cos(angle));
            EXPECT_NE(s.type(), rv_sin);
            EXPECT_NE(c.type(), rv_cos);
            EXPECT_NEAR(s->AsSCReal().AsDouble(), std::sin(radians), 1e-12);
            EXPECT_NEAR(c->AsSCReal().AsDouble(), std::cos(radians), 1e-12);
            EXPECT_TRUE(s->IsNumeric());
        }
    }
}

TEST(TrigExactValues, HalvesAreRationalLeavesAndUnitsIntegers) {
    struct Case {
        int n, d;
        bool sine;
        int type;
        double value;
    } const cases[] = {
        {1, 6, true, rv_rational, 0.5},  {7, 6, true, rv_rational, -0.5}, {-1, 6, true, rv_rational, -0.5},
        {1, 3, false, rv_rational, 0.5}, {1, 1, true, rv_integer, 0},     {1, 1, false, rv_integer, -1},
        {2, 1, false, rv_integer, 1},    {1, 2, true, rv_integer, 1},     {3, 2, true, rv_integer, -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.d) + (c.sine ? " sin" : " cos"));
        SymScalar angle = PiTimes(c.n, c.d);
        SymScalar value = Full(c.sine ? sin(angle) : cos(angle));
        EXPECT_EQ(value.type(), c.type);
        // Exact comparison works because 0, 0.5 and the units have exact double representations.
        EXPECT_EQ(value->AsSCReal().AsDouble(), c.value);
    }
}

TEST(TrigExactValues, OtherDenominatorsReduceIntoOneTurn) {
    // 25/7 is not a table denominator: the angle becomes 11 pi / 7.
    SymScalar value = Full(sin(PiTimes(25, 7)));
    ASSERT_EQ(value.type(), rv_sin);
    short n = 0, d = 0;
    ASSERT_TRUE(value->First()->IsRationalMultipleOfPi(n, d));
    // One full turn is 14/7, and 25/7 - 14/7 = 11/7.
    EXPECT_EQ(n, 11);
    EXPECT_EQ(d, 7);
    EXPECT_NEAR(value->AsSCReal().AsDouble(), std::sin(25 * kPi / 7), 1e-12);
    // Evaluating again changes nothing.
    EXPECT_TRUE(SameTree(Full(value), value));
}

TEST(TrigExactValues, QuarterTurnsAndSymmetry) {
    SymScalar x = Var("x", 0.3);
    EXPECT_TRUE(SameTree(Full(sin(x + PiTimes(1, 2))), cos(x)));
    EXPECT_TRUE(SameTree(Full(sin(x + PiTimes(2, 1))), sin(x)));
    // The negated right-hand sides are evaluated too, so that both trees are in evaluated form
    // before they are compared.
    EXPECT_TRUE(SameTree(Full(cos(x + SymPi())), Full(-cos(x))));
    EXPECT_TRUE(SameTree(Full(cos(x + PiTimes(3, 2))), sin(x)));
    EXPECT_TRUE(SameTree(Full(sin(-x)), Full(-sin(x))));
    EXPECT_TRUE(SameTree(Full(cos(-x)), cos(x)));
}

TEST(TrigExactValues, InverseFunctionsInside) {
    // A real arcsine of 2.5 does not exist, so these two cases compare trees and take no numeric
    // value.
    SymScalar u = Var("u", 2.5); // also beyond [-1, 1]
    EXPECT_TRUE(SameTree(Full(sin(asin(u))), u));
    EXPECT_TRUE(SameTree(Full(cos(acos(u))), u));
    SymScalar v = Var("v", 0.4);
    // The negative w puts the atan2 angle in the second quadrant, where the sine is about 0.258
    // and the cosine about -0.966. A rule that ignored the quadrant would get the signs wrong.
    struct Case {
        char const* label;
        SymScalar value;
        double expected;
    } const cases[] = {
        {"cos asin", Full(cos(asin(v))), std::cos(std::asin(0.4))},
        {"sin acos", Full(sin(acos(v))), std::sin(std::acos(0.4))},
        {"sin atan", Full(sin(atan(v))), std::sin(std::atan(0.4))},
        {"cos atan", Full(cos(atan(v))), std::cos(std::atan(0.4))},
        {"sin atan2", Full(sin(atan2(v, Var("w", -1.5)))), std::sin(std::atan2(0.4, -1.5))},
        {"cos atan2", Full(cos(atan2(v, Var("w", -1.5)))), std::cos(std::atan2(0.4, -1.5))},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(c.value.type() == rv_sin || c.value.type() == rv_cos);
        // The array is const, so the refresh is done on a copy of the handle.
        SymScalar copy = c.value;
        copy.RefreshRealValue();
        EXPECT_NEAR(copy.RealValue().AsDouble(), c.expected, 1e-12);
    }
}

TEST(TrigExactValues, DegreeMode) {
    // No table in degrees: the integer 30 stays, the real 30.0 becomes a real.
    SymScalar integer = Full(sin(Int(30), true));
    ASSERT_EQ(integer.type(), rv_sin);
    EXPECT_TRUE(As<SinRValue>(integer.GetRValue())->InDegrees());
    SymScalar real = Full(sin(Real(30.0), true));
    ASSERT_EQ(real.type(), rv_real);
    EXPECT_NEAR(real->AsSCReal().AsDouble(), 0.5, 1e-15);
    // Zero is the same angle in both units, so here an integer argument does evaluate, unlike 30
    // above.
    EXPECT_EQ(Full(sin(Int(0), true)).type(), rv_integer);
    EXPECT_EQ(Text(Full(cos(Int(0), true))), "1");
    // The tangent has no exact rules at all.
    EXPECT_EQ(Full(tan(PiTimes(1, 4))).type(), rv_tan);
}

TEST(TrigExactValues, ConversionsKeepTheValue) {
    SymScalar thirty = Int(30);
    SymScalar in_degrees = sin(thirty, true);
    SymScalar in_radians = in_degrees->DegreeTrigToRadianTrig();
    // The converted node is still a sine and has not collapsed to 1/2, so its value is checked
    // numerically.
    ASSERT_EQ(in_radians.type(), rv_sin);
    EXPECT_FALSE(As<SinRValue>(in_radians.GetRValue())->InDegrees());
    EXPECT_NEAR(in_radians->AsSCReal().AsDouble(), 0.5, 1e-15);
    SymScalar u = Var("u", 1.1);
    for (SymScalar node : {sin(u), cos(u), tan(u)}) {
        SCOPED_TRACE(node.type());
        SymScalar converted = node->RadianTrigToDegreeTrig();
        ASSERT_EQ(converted.type(), node.type());
        EXPECT_TRUE(As<TrigRValue>(converted.GetRValue())->InDegrees());
        EXPECT_NEAR(converted->AsSCReal().AsDouble(), node.RealValue().AsDouble(), 1e-12);
    }
}

TEST(TrigExactValues, VectorOrErrorArgument) {
    SymScalar error(new RVError(3));
    for (SymScalar node : {sin(error), cos(error), asin(error), log(error), exp(error), sinh(error), fabs(error)}) {
        SymScalar value = node->EvaluateNode();
        ASSERT_EQ(value.type(), rv_error);
        // The code 3 of the argument is not passed on: each of these functions reports 99 instead.
        EXPECT_EQ(As<RVError>(value.GetRValue())->Code(), 99);
    }
}

} // namespace
