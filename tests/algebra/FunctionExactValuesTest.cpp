/*
 * Pins down which function values are found exactly and which expressions are left alone. Most
 * checks run a node through Evaluate() and compare the kind, text or tree of the result, then its
 * number where there is one; some use EasySimplify(), which applies rewrites that Evaluate()
 * leaves out. Variables are given current values on purpose, because several rules must ignore
 * them while the two-argument arctangent depends on them. The last test covers vector operands,
 * which lead to an error node.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RValueTestSupport.h"

using namespace rvtest;

namespace {

constexpr double kPi = 3.141592653589793;

SymScalar Full(SymScalar const& h) { return h->Evaluate(); }
double Value(SymScalar const& h) { return h->AsSCReal().AsDouble(); }
SymScalar Half() { return Frac(1, 2); }

// A leaf standing for a vector value.
class VectorLeaf : public RValue {
public:
    bool IsVector() const override { return true; }
};

// Exact values of the inverse functions: (label, result, expected value, the
// kind the result must not be).
TEST(FunctionExactValues, InverseTrigonometric) {
    // Both checks on a row are needed. An untouched asin(1/2) would also have the value pi/6, so
    // the kind shows that a rewrite took place, and the number shows that it was the right one.
    struct Case {
        char const* label;
        SymScalar result;
        double expected;
        int not_kind;
    } const cases[] = {
        {"asin(1/2)", Full(asin(Half())), kPi / 6, rv_asin},
        {"asin(sqrt(3)/2)", Full(asin(sqrt(Int(3)) / Int(2))), kPi / 3, rv_asin},
        {"asin(1/sqrt(2))", Full(asin(Int(1) / sqrt(Int(2)))), kPi / 4, rv_asin},
        {"asin(-1)", Full(asin(Int(-1))), -kPi / 2, rv_asin},
        {"asin(-1/2)", Full(asin(Frac(-1, 2))), -kPi / 6, rv_asin},
        {"asin(0)", Full(asin(Int(0))), 0, rv_asin},
        {"acos(-1)", Full(acos(Int(-1))), kPi, rv_acos},
        {"acos(0)", Full(acos(Int(0))), kPi / 2, rv_acos},
        {"acos(1)", Full(acos(Int(1))), 0, rv_acos},
        {"acos(1/2)", Full(acos(Half())), kPi / 3, rv_acos},
        {"acos(-1/2)", Full(acos(Frac(-1, 2))), 2 * kPi / 3, rv_acos},
        {"acos(sqrt(3)/2)", Full(acos(sqrt(Int(3)) / Int(2))), kPi / 6, rv_acos},
        {"atan(1)", Full(atan(Int(1))), kPi / 4, rv_atan},
        {"atan(-1)", Full(atan(Int(-1))), -kPi / 4, rv_atan},
        {"atan(sqrt(3))", Full(atan(sqrt(Int(3)))), kPi / 3, rv_atan},
        {"atan(1/sqrt(3))", Full(atan(Int(1) / sqrt(Int(3)))), kPi / 6, rv_atan},
        {"atan(2-sqrt(3))", Full(atan(Int(2) - sqrt(Int(3)))), kPi / 12, rv_atan},
        {"atan(2+sqrt(3))", Full(atan(Int(2) + sqrt(Int(3)))), 5 * kPi / 12, rv_atan},
        {"atan(+inf)", Full(atan(Infinity(1))), kPi / 2, rv_atan},
        {"atan(-inf)", Full(atan(Infinity(-1))), -kPi / 2, rv_atan},
        {"asin(0.5 real)", Full(asin(Real(0.5))), std::asin(0.5), rv_asin},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NE(c.result.type(), c.not_kind);
        EXPECT_NEAR(Value(c.result), c.expected, 1e-14);
    }
    // No domain check for exact arguments, and symbols stay.
    EXPECT_EQ(Full(asin(Int(2))).type(), rv_asin);
    // The variable's value 0.1 lies within the domain of acos, yet the node stays: a current value
    // is not a reason to replace a symbol by a number.
    EXPECT_EQ(Full(acos(Var("x", 0.1))).type(), rv_acos);
    // An exact argument without a special angle is kept as it is instead of becoming a rounded
    // real.
    EXPECT_EQ(Full(atan(Int(3))).type(), rv_atan);
}

TEST(FunctionExactValues, ArctangentSignNormalisation) {
    SymScalar x = Var("x", 0.7);
    SymScalar minus = Full(atan(-x));
    ASSERT_EQ(minus.type(), rv_atan); // no known sign: stays
    // The minus sign is moved out of the arctangent here and not by Evaluate(): atan(-x) becomes
    // -atan(x). The expected tree is evaluated first so that both sides have the same form.
    SymScalar normalised = minus->EasySimplify();
    EXPECT_NE(normalised.type(), rv_atan);
    EXPECT_TRUE(SameTree(normalised, Full(-atan(x))));
    // Without a minus sign there is nothing to move, and the rewrite must leave the tree
    // unchanged.
    EXPECT_TRUE(SameTree(atan(x)->EasySimplify(), atan(x)));
}

TEST(FunctionExactValues, LogarithmAndExponential) {
    SymScalar v = Var("v", -2.0);
    EXPECT_EQ(Text(Full(log(Int(1)))), "0");
    EXPECT_TRUE(SameTree(Full(log(exp(v))), v));
    EXPECT_EQ(Text(Full(exp(Int(0)))), "1");
    // v is -2, for which log(v) has no real value, yet the pair still cancels to v. The rewrite
    // works on the form and does not look at the current value.
    EXPECT_TRUE(SameTree(Full(exp(log(v))), v));
    SymScalar log2 = Full(log(Int(2)));
    ASSERT_EQ(log2.type(), rv_log);
    EXPECT_NEAR(Value(log2), std::log(2.0), 1e-15);
    EXPECT_EQ(Full(exp(v)).type(), rv_exp);
    // Even with 180 as the variable's value the conversion stays a node and is not turned into pi.
    SymScalar marker(new DegreeToRadianRValue(Var("d", 180.0)));
    EXPECT_EQ(Full(marker).type(), rv_degree_to_radian);
}

TEST(FunctionExactValues, AbsoluteValueSignFloorCeiling) {
    SymScalar x = Var("x", -1.5); // no sign determined
    SymScalar p = Var("p", 2.0);
    // The sign has to be set explicitly. abs(p) reduces to p because of this code, not because p
    // is currently 2; x below has a value but no sign and stays inside its functions.
    p->SetSignCode(rv_sign_positive);
    struct Case {
        char const* label;
        SymScalar result;
        char const* text;
    } const cases[] = {
        {"abs(-3)", Full(fabs(Int(-3))), "3"},
        {"abs(0)", Full(fabs(Int(0))), "0"},
        {"abs(p)", Full(fabs(p)), "p"},
        {"signum(-2)", Full(signum(Int(-2))), "(-1)"},
        {"signum(0)", Full(signum(Int(0))), "1"},
        {"signum(5)", Full(signum(Int(5))), "1"},
        {"floor(7/2)", Full(floor(Frac(7, 2))), "3"},
        {"ceil(7/2)", Full(ceil(Frac(7, 2))), "4"},
        {"floor(-7/2)", Full(floor(Frac(-7, 2))), "(-4)"},
        {"ceil(-7/2)", Full(ceil(Frac(-7, 2))), "(-3)"},
        {"floor(pi)", Full(floor(SymPi())), "3"},
        {"ceil(pi)", Full(ceil(SymPi())), "4"},
        {"floor(5)", Full(floor(Int(5))), "5"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Text(c.result), c.text);
    }
    EXPECT_EQ(Full(fabs(x)).type(), rv_fabs);
    EXPECT_EQ(Full(signum(x)).type(), rv_signum);
    EXPECT_EQ(Full(floor(x)).type(), rv_floor);
    EXPECT_EQ(Full(ceil(x)).type(), rv_ceil);
    // A real argument gives a real result, not an integer node: floor(2.5) is 2.0 and ceil(-2.5)
    // is -2.0.
    SymScalar real_floor = Full(floor(Real(2.5)));
    ASSERT_EQ(real_floor.type(), rv_real);
    EXPECT_EQ(Value(real_floor), 2.0);
    EXPECT_EQ(Value(Full(ceil(Real(-2.5)))), -2.0);
}

TEST(FunctionExactValues, Hyperbolic) {
    SymScalar x = Var("x", 0.8);
    SymScalar v = Var("v", 0.2); // below 1: cosh(arccosh(v)) is still v
    EXPECT_EQ(Text(Full(sinh(Int(0)))), "0");
    EXPECT_EQ(Text(Full(cosh(Int(0)))), "1");
    EXPECT_TRUE(SameTree(Full(sinh(asinh(v))), v));
    EXPECT_TRUE(SameTree(Full(cosh(acosh(v))), v));
    // Evaluated once up front so that the trees compared below contain 2x in the same form. The
    // checks then use that sinh is odd, sinh(-2x) = -sinh(2x), and cosh even, cosh(-2x) =
    // cosh(2x).
    SymScalar two_x = Full(Int(2) * x);
    EXPECT_TRUE(SameTree(Full(sinh(-two_x)), Full(-sinh(two_x))));
    EXPECT_TRUE(SameTree(Full(cosh(-two_x)), cosh(two_x)));
    // These arguments have simple values, such as tanh(0) = 0, but Evaluate() has no rewrite for
    // them and each node keeps its kind.
    for (SymScalar node : {tanh(Int(0)), asinh(Int(0)), acosh(Int(1)), atanh(Int(0))})
        EXPECT_EQ(Full(node).type(), node.type());
}

TEST(FunctionExactValues, TwoArgumentArctangent) {
    SymScalar y = Var("y", 0.0), x = Var("x", 1.0);
    // Two reals: a real.
    SymScalar numeric = Full(atan2(Real(1.0), Real(-1.0)));
    ASSERT_EQ(numeric.type(), rv_real);
    EXPECT_NEAR(Value(numeric), 3 * kPi / 4, 1e-15);
    // A symbolic zero x: the sign of y's current value decides.
    SymScalar up = Full(atan2(y, Int(0)));
    // y is 0 here, and zero counts as not negative, so the result is +pi/2. With y = -3 below it
    // is -pi/2, from Evaluate() and EasySimplify() alike.
    EXPECT_NEAR(Value(up), kPi / 2, 1e-15);
    SymScalar down = Full(atan2(Var("y", -3.0), Int(0)));
    EXPECT_NEAR(Value(down), -kPi / 2, 1e-15);
    EXPECT_NEAR(Value(atan2(Var("y", -3.0), Int(0))->EasySimplify()), -kPi / 2, 1e-15);
    // Any nonzero x: unchanged.
    EXPECT_EQ(Full(atan2(y, x)).type(), rv_atan2);
    // Two exact integers are left symbolic, unlike the two reals at the top of the test.
    EXPECT_EQ(Full(atan2(Int(1), Int(2))).type(), rv_atan2);
}

// The one-argument form with the quadrant of the current values: equal to
// atan2 at the current point.
TEST(FunctionExactValues, TwoArgumentArctangentQuadrants) {
    struct Case {
        double y, x;
        int kind; // the kind of the result's node
    } const cases[] = {
        {1.0, 2.0, rv_atan}, {1.0, -1.0, rv_sum},  {-1.0, -1.0, rv_sum},    {0.0, -1.0, rv_sum},
        {2.0, 1e-9, rv_sum}, {-2.0, 1e-9, rv_sum}, {-1.0, 3.0, rv_product},
    };
    // For y = 1, x = -1 the plain atan(y/x) gives -pi/4, while atan2 gives 3 pi/4, so a half turn
    // has to be added. For y = x = -1 it is pi/4 and the half turn is subtracted, giving -3 pi/4.
    for (auto const& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + ", " + std::to_string(c.x));
        SymScalar y = Var("y", c.y), x = Var("x", c.x);
        SymScalar node = atan2(y, x);
        // The quadrant is fixed at this moment from the values of y and x, so the result need not
        // equal atan2 once they move to another quadrant.
        SymScalar simplified = node->EasySimplify();
        SymScalar copy = simplified;
        copy.RefreshRealValue();
        EXPECT_NEAR(copy.RealValue().AsDouble(), std::atan2(c.y, c.x), 1e-12);
        EXPECT_NE(simplified.type(), rv_atan2);
    }
}

TEST(FunctionExactValues, GreatestCommonDivisor) {
    SymScalar p = Var("p", 3.0);
    // 1 divides everything, so the answer is 1 without knowing p, and it must not matter on which
    // side the 1 stands.
    EXPECT_EQ(Text(Full(SymScalar(new GCDRValue(Int(1), p)))), "1");
    EXPECT_EQ(Text(Full(SymScalar(new GCDRValue(p, Int(1))))), "1");
    // A vector operand is an error with code 99.
    SymScalar vector(new VectorLeaf);
    // The vector stands in the first place of the gcd and in the second of atan2, so either
    // operand has to be checked. EvaluateNode() is called directly on the node under test.
    for (SymScalar node : {SymScalar(new GCDRValue(vector, p)), atan2(p, vector), sin(vector), floor(vector)}) {
        SymScalar value = node->EvaluateNode();
        // Stops the test before the cast below, which is meaningful only for an error node.
        ASSERT_EQ(value.type(), rv_error);
        EXPECT_EQ(As<RVError>(value.GetRValue())->Code(), 99);
    }
}

} // namespace
