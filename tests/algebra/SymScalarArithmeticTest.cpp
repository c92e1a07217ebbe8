// The operators and elementary functions of symbolic scalars: their
// short-cuts, the nodes and operand orders they build, and the values they
// cache.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"
#include "base/figure_unit.h"

using namespace arithtest;

namespace {

// Comparing GetRValue results checks for the very same node: a neutral operand must hand back the
// other one, not an equal copy.
TEST(SymScalarOperators, ShortCutsReuseOrReplaceOperands) {
    SymScalar x = Var("x", 2.0);
    EXPECT_EQ((Int(0) + x).GetRValue(), x.GetRValue());
    EXPECT_EQ((x + Int(0)).GetRValue(), x.GetRValue());
    EXPECT_EQ((x - Int(0)).GetRValue(), x.GetRValue());
    EXPECT_EQ((Int(1) * x).GetRValue(), x.GetRValue());
    EXPECT_EQ((x * Int(1)).GetRValue(), x.GetRValue());
    EXPECT_EQ((x / Int(1)).GetRValue(), x.GetRValue());
    EXPECT_EQ(pow(x, Int(1)).GetRValue(), x.GetRValue());

    SymScalar zero = x * Int(0);
    EXPECT_EQ(zero.type(), rv_integer);
    EXPECT_TRUE(zero.IsZero());
    // The zero exponent decides over the zero base, so the result is 1.
    SymScalar one = pow(Int(0), Int(0));
    EXPECT_TRUE(one.IsOne());
    // A zero on the left of a difference cannot simply be dropped, because the sign has to survive
    // as a factor of -1.
    EXPECT_EQ(Shape(Int(0) - x), "(* (-1) x)");
}

TEST(SymScalarOperators, NodesAndOperandOrders) {
    SymScalar a = Var("a", 1.0), b = Var("b", 2.0), c = Var("c", 4.0);
    // A sum that meets a single operand is flattened with that operand put in front, whichever
    // side it came from, so c leads here although it was written last. Products do the same.
    EXPECT_EQ(Shape((a + b) + c), "(+ c a b)");
    EXPECT_EQ(Shape(a + (b + c)), "(+ a b c)");
    // Differences are not flattened: each one is a new sum of its left side and -1 times its right
    // side.
    EXPECT_EQ(Shape((a - b) - c), "(+ (+ a (* (-1) b)) (* (-1) c))");
    EXPECT_EQ(Shape((a * b) * c), "(* c a b)");
    EXPECT_EQ(Shape(Int(1) / a), "(* 1 (^ a (-1)))");
    EXPECT_EQ(Shape(a / b), "(* a (^ b (-1)))");
    EXPECT_EQ(Shape(sqrt(a)), "(^ a 1/2)");
    EXPECT_EQ(Shape(a.inverse()), "(* 1 (^ a (-1)))");
    // d starts as a second handle on a. The last step multiplies by a, and the plain a at the end
    // of the shape shows that the earlier steps changed d alone.
    SymScalar d = a;
    d += b;
    d -= c;
    d *= a;
    EXPECT_EQ(Shape(d), "(* (+ (+ a b) (* (-1) c)) a)");
}

TEST(SymScalarOperators, CachedValuesComeFromTheOperands) {
    SymScalar a = Var("a", 3.0), b = Var("b", 4.0);
    // With a = 3 and b = 4 the quotient is 0.75, so floor gives 0 and ceil gives 1, and a - b = -1
    // hands signum a negative argument.
    struct Row {
        SymScalar built;
        double value;
    } rows[] = {
        {a + b, 7.0},
        {a - b, -1.0},
        {a * b, 12.0},
        {a / b, 0.75},
        {-a, -3.0},
        {pow(a, b), 81.0},
        {sqrt(b), 2.0},
        {log(b), std::log(4.0)},
        {exp(a), std::exp(3.0)},
        {sin(a), std::sin(3.0)},
        {cos(a), std::cos(3.0)},
        {atan2(a, b), std::atan2(3.0, 4.0)},
        {fabs(-a), 3.0},
        {floor(a / b), 0.0},
        {ceil(a / b), 1.0},
        {signum(a - b), -1.0},
        {SymPi(), 3.141592653589793},
        {DegreesToRadians(Int(90)), 1.5707963267948966},
    };
    for (Row const& row : rows) {
        // RealValue reads the number stored when the node was built, so a wrong cached value shows
        // up here even if the node itself computes correctly.
        EXPECT_NEAR(row.built.RealValue().AsDouble(), row.value, 1e-12) << Shape(row.built);
        // The node computes the same value from scratch.
        EXPECT_NEAR(row.built->AsSCReal().AsDouble(), row.value, 1e-12) << Shape(row.built);
    }
    // The builder caches the sign of 0 as +1.
    EXPECT_EQ(signum(a - a).RealValue().AsDouble(), 1.0);
}

// Numbers below the zero tolerance are numbers when they meet numbers: they
// add, multiply and raise to their true value. Beside a symbol a tiny number
// is a term or a factor of its own: at a small value of the symbol it is as
// large as the rest.
TEST(SymScalarOperators, TinyNumbersKeepTheirValueAmongNumbers) {
    struct Row {
        char const* label;
        SymScalar built;
        double value;
    };
    const Row rows[] = {
        {"1e-15+2e-15", Real(1e-15) + Real(2e-15), 3e-15},
        {"2e-15+1e-15", Real(2e-15) + Real(1e-15), 3e-15},
        {"1e-9+2e-9", Real(1e-9) + Real(2e-9), 3e-9},
        {"3e-15-1e-15", Real(3e-15) - Real(1e-15), 2e-15},
        {"1e-15-3e-15", Real(1e-15) - Real(3e-15), -2e-15},
        {"3*1e-13", Int(3) * Real(1e-13), 3e-13},
        {"1e-13*3+1e-13", Real(1e-13) * Int(3) + Real(1e-13), 4e-13},
        {"1e-13^2", pow(Real(1e-13), Int(2)), 1e-26},
        {"1/1e-13", Int(1) / Real(1e-13), 1e13},
        {"1e-13^-1", pow(Real(1e-13), Int(-1)), 1e13},
        {"0*1e-13", Int(0) * Real(1e-13), 0},
        {"1+1e-20", Int(1) + Real(1e-20), 1},
    };
    for (Row const& row : rows) {
        SymScalar value = Eval(row.built);
        // The evaluation has to fold the tree to a single number; an unfolded sum with the right
        // value would not do.
        ASSERT_TRUE(value->IsNumericType()) << row.label << ": " << Shape(value);
        // The tolerance is relative. For 3e-15 it allows an error of 3e-27, whereas a fixed 1e-12
        // would also accept 0, the very loss this test looks for. The row with value 0 has to
        // match exactly.
        EXPECT_NEAR(value->AsSCReal().AsDouble(), row.value, std::fabs(row.value) * 1e-12) << row.label;
    }
    SymScalar x = Var("x", 2.0);
    // Both ways of writing the sum evaluate to the same order, with the number first, and a
    // subtraction moves its sign into the number.
    EXPECT_EQ(Shape(Eval(x + Real(1e-15))), "(+ 0.000000000000001 x)");
    EXPECT_EQ(Shape(Eval(Real(1e-15) + x)), "(+ 0.000000000000001 x)");
    EXPECT_EQ(Shape(Eval(x - Real(1e-15))), "(+ (-0.000000000000001) x)");
    EXPECT_EQ(Shape(Eval(x * Real(1e-15))), "(* x 0.000000000000001)");
}

TEST(SymScalarOperators, TimeDerivativesTravelWithTheCachedValue) {
    SymScalar a = Var("a");
    // The value is set before the product is built, because the product takes its cached value
    // from the operands at that moment. With value 2 and first derivative 1, the square has the
    // derivative 2 * 2 * 1 = 4.
    a.SetRealValue(SCReal(SCPrimitiveReal(2.0), SCPrimitiveReal(1.0), SCPrimitiveReal(0.0)));
    SymScalar square = a * a;
    EXPECT_DOUBLE_EQ(square.RealValue().AsDouble(), 4.0);
    EXPECT_DOUBLE_EQ(square.RealValue().FirstDerivative().Value(), 4.0);
}

TEST(SymScalarFunctions, DegreeFlagOfTrigonometry) {
    SymScalar ninety = Var("t", 90.0);
    SymScalar in_degrees = sin(ninety, true);
    EXPECT_NEAR(in_degrees.RealValue().AsDouble(), 1.0, 1e-15);
    // The unit is kept in the node itself, since the operand is a plain 90 in both cases and does
    // not tell degrees from radians.
    EXPECT_TRUE(As<TrigRValue>(in_degrees.GetRValue())->InDegrees());
    EXPECT_NEAR(sin(ninety, false).RealValue().AsDouble(), std::sin(90.0), 1e-15);
    EXPECT_NEAR(cos(Var("u", 180.0), true).RealValue().AsDouble(), -1.0, 1e-15);
    EXPECT_EQ(log(Int(1)).type(), rv_log); // no short-cut for functions
}

TEST(SymScalarFunctions, ElementaryFunctionsBuildTheirKinds) {
    SymScalar x = Var("x", 0.5);
    struct Row {
        SymScalar built;
        int kind;
    } rows[] = {
        {log(x), rv_log},
        {exp(x), rv_exp},
        {sin(x), rv_sin},
        {cos(x), rv_cos},
        {tan(x), rv_tan},
        {sinh(x), rv_sinh},
        {cosh(x), rv_cosh},
        {tanh(x), rv_tanh},
        {asin(x), rv_asin},
        {acos(x), rv_acos},
        {atan(x), rv_atan},
        {asinh(x), rv_asinh},
        {acosh(x + Int(1)), rv_acosh},
        {atanh(x), rv_atanh},
        {fabs(x), rv_fabs},
        {signum(x), rv_signum},
        {floor(x), rv_floor},
        {ceil(x), rv_ceil},
        {atan2(x, x), rv_atan2},
        {SymPi(), rv_pi},
    };
    for (Row const& row : rows) {
        EXPECT_EQ(row.built.type(), row.kind);
        // Pi has no operand to look at. For acosh the argument is x + 1 = 1.5, because x = 0.5
        // lies below 1, where the real function starts.
        if (row.kind != rv_pi) {
            EXPECT_TRUE(SameTree(row.built->First(), row.kind == rv_acosh ? x + Int(1) : x));
        }
    }
}

TEST(SymScalarFunctions, IsTinyBelowTheTolerance) {
    // The sign plays no part, and 1e-8 is no longer tiny, so the tolerance lies above 1e-9 and not
    // above 1e-8.
    EXPECT_TRUE(istiny(SymScalar(SCReal(1e-9))));
    EXPECT_TRUE(istiny(SymScalar(SCReal(-1e-9))));
    EXPECT_FALSE(istiny(SymScalar(SCReal(1e-8))));
}

// A root of a squared length at three sizes of figure: a sum of squares that cancels to a few of
// its rounding errors has the root 0, as a power of one half or a square root, and a small squared
// length keeps its root, a length of the figure's own size.
TEST(SymScalarFunctions, RootsOfSquaredLengthsAtTheFiguresSize) {
    for (double scale : {1e-3, 1.0, 1e3}) {
        set_figure_unit(scale);
        // Both radicands grow with the square of the scale. The cancelled one is about -8.9e-10 at
        // scale 1e3, while the true squared length is 1e-14 at scale 1e-3, so no fixed threshold
        // could separate them and the figure unit has to take part.
        const double cancelled = -4 * scale * scale * std::numeric_limits<double>::epsilon();
        const double length = 1e-4 * scale;
        struct Row {
            const char* what;
            double radicand, root;
        } rows[] = {
            {"a cancelled difference of squares", cancelled, 0.0},
            {"a small squared length", length * length, length},
        };
        for (Row const& row : rows) {
            SymScalar r = Var("r", row.radicand);
            const SCReal numeric = sqrt(SCReal(row.radicand));
            for (double root : {pow(r, SymScalar(1) / Int(2)).RealValue().AsDouble(), numeric.AsDouble()}) {
                // An ordinary square root of the slightly negative radicand would be NaN, so a
                // finite result shows that the rounding error was taken as 0.
                EXPECT_TRUE(numeric.IsFinite()) << row.what << " at scale " << scale;
                EXPECT_NEAR(root, row.root, 1e-12 * length) << row.what << " at scale " << scale;
            }
        }
    }
    // The loop ends with the unit at 1e3, and the setting outlives this test, so it is put back
    // for whatever runs next.
    set_figure_unit(1.0);
}

TEST(SymScalarFunctions, GreatestCommonDivisor) {
    SymScalar x = Var("x", 2.0), y = Var("y", 3.0);
    EXPECT_TRUE(GCD(x, Int(1)).IsOne());
    EXPECT_TRUE(GCD(Int(1), x).IsOne());
    EXPECT_TRUE(SameTree(GCD(x, x), x));
    EXPECT_TRUE(GCD(x, y).IsOne());
}

TEST(SymScalarFunctions, IfConditionBuildsAPiecewiseNode) {
    SymScalar x = Var("x", 2.0);
    // Reads as 5 when x is greater than 1 and 7 otherwise. The first piece pairs the value 5 with
    // its inequality, and the otherwise node covers the remaining case.
    SymScalar p = ifcondition(x, Int(1), Int(5), Int(7), condition_greater);
    ASSERT_EQ(p.type(), rv_piecewise);
    ASSERT_EQ(p->Length(), 2);
    SymScalar piece = p->First();
    ASSERT_EQ(piece.type(), rv_piece);
    EXPECT_TRUE(SameTree(piece->First(), Int(5)));
    ASSERT_EQ(piece->Second().type(), rv_inequality);
    EXPECT_EQ(As<InequalityRValue>(piece->Second().GetRValue())->Relation(), 3);
    EXPECT_EQ(p->Second().type(), rv_otherwise);
}

TEST(SymScalarAngles, SimpleAngleIsTheNearestMultipleOfHalfPi) {
    double const pi = 3.141592653589793;
    struct Row {
        double angle;
        char const* shape;
    } rows[] = {
        {-0.1, "0"},       {3.0, "pi"}, {4.0, "(* (* 3 pi) (^ 2 (-1)))"}, {3 * pi / 4, "(* pi (^ 2 (-1)))"},
        {7 * pi / 4, "0"}, {7.0, "0"},  {1.0, "(* pi (^ 2 (-1)))"},       {-1.0, "(* (* 3 pi) (^ 2 (-1)))"},
        {1e300, "0"}, // far angles end quickly
    };
    // Angles are taken within one full turn: -1.0 becomes about 5.28, which is nearest to 3 pi /
    // 2, and -0.1 becomes about 6.18, which rounds to the full turn and so to 0. The halfway cases
    // in the table go to pi / 2 for 3 pi / 4 and to 0 for 7 pi / 4.
    for (Row const& row : rows) EXPECT_EQ(Shape(SymScalar::SimpleAngle(SCReal(row.angle))), row.shape) << row.angle;
}

TEST(SymScalarAngles, MakeAngleSimpleFixesTheNodeToTheExactAngle) {
    SymScalar t = Var("t", 1.6);
    // The nearest multiple of pi / 2 to 1.6 is pi / 2 itself, about 1.5708. The old value is not
    // lost, as undoing the step brings 1.6 back.
    t.MakeAngleSimple();
    EXPECT_NEAR(t->AsSCReal().AsDouble(), 3.141592653589793 / 2, 1e-15);
    t.UndoMakeConstant();
    EXPECT_NEAR(t->AsSCReal().AsDouble(), 1.6, 1e-15);
}

TEST(SymScalarContent, FactorContentTakesOutTheCommonDivisor) {
    SymScalar x = Var("x", 2.0);
    // With nothing to take out, the call returns the node it was given. A product is also returned
    // as it stands, even with a number among its factors.
    SymScalar plain = x + Int(1);
    EXPECT_EQ(plain.FactorContent().GetRValue(), plain.GetRValue());
    SymScalar product = x * Int(3);
    EXPECT_EQ(product.FactorContent().GetRValue(), product.GetRValue());
    // x*y + x*z: the common factor x comes out in front of y + z.
    SymScalar y = Var("y", 3.0), z = Var("z", 5.0);
    SymScalar sum = Eval(x * y + x * z);
    SymScalar factored = sum.FactorContent();
    EXPECT_EQ(Shape(factored), "(* (+ y z) x)");
    // Factoring must not change the value: 2 * 3 + 2 * 5 and (3 + 5) * 2 are both 16.
    EXPECT_DOUBLE_EQ(factored->AsSCReal().AsDouble(), 16.0);
}

} // namespace
