// Power nodes: tests and term splitting, sign, derivatives checked against
// numbers, degree, expansion, numerator and denominator, common divisors.

#include <cmath>

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"

using namespace arithtest;

namespace {

TEST(PowerQueries, SquareRootsAndPolynomialOperators) {
    SymScalar x = Var("x");
    // An exact fraction with an even denominator counts as a square root, so 1/4 and 5/6 do while
    // 1/3 and the real number 0.5 do not. Only positive whole exponents are polynomial; any whole
    // exponent, 0 and negatives included, is rational.
    struct Row {
        SymScalar exponent;
        bool sqrt, polynomial, rational;
    } rows[] = {
        {Frac(1, 2), true, false, false}, {Frac(-1, 2), true, false, false}, {Frac(3, 2), true, false, false},
        {Frac(1, 4), true, false, false}, {Frac(5, 6), true, false, false},  {Frac(1, 3), false, false, false},
        {Real(0.5), false, false, false}, {Int(0), false, false, true},      {Int(3), false, true, true},
        {Int(-2), false, false, true},    {Var("n"), false, false, false},
    };
    for (Row const& row : rows) {
        SymScalar power = Pow(x, row.exponent);
        EXPECT_EQ(power->IsSqrt(), row.sqrt) << Shape(power);
        EXPECT_EQ(power->IsPolynomialOperator(), row.polynomial) << Shape(power);
        EXPECT_EQ(power->IsRationalOperator(), row.rational) << Shape(power);
    }
    EXPECT_TRUE(Pow(x, Int(2))->IsPositiveIntegerPowerOfX(Var("x")));
    EXPECT_FALSE(Pow(x, Int(2))->IsPositiveIntegerPowerOfX(Var("y")));
}

TEST(PowerQueries, SignDegreeAndExpandability) {
    SymScalar x = Var("x"), p = Positive("p");
    // An even power is positive whatever the base. An odd power takes the sign of its base,
    // unknown for x and negative for n, and a square root has a known sign only over a positive
    // base.
    EXPECT_EQ(Pow(x, Int(2))->Sign(), rv_sign_positive);
    EXPECT_EQ(Pow(x, Int(3))->Sign(), rv_sign_unknown);
    SymScalar n = Var("n");
    n->SetSignCode(rv_sign_negative);
    EXPECT_EQ(Pow(n, Int(3))->Sign(), rv_sign_negative);
    EXPECT_EQ(Pow(x, Frac(1, 2))->Sign(), rv_sign_unknown);
    EXPECT_EQ(Pow(p, Frac(1, 2))->Sign(), rv_sign_positive);

    // The inner degree 1 times the exponent 3. A fractional power counts as degree 0.
    EXPECT_EQ(Pow(Sum({x, Int(1)}), Int(3))->PolynomialDegree(x), 3);
    EXPECT_EQ(Pow(x, Frac(1, 2))->PolynomialDegree(x), 0);

    EXPECT_TRUE(Pow(Sum({x, Int(1)}), Int(2))->CanExpand());
    EXPECT_FALSE(Pow(Sum({x, Int(1)}), Int(-2))->CanExpand());
    // 65536 is 2^16, an exponent too large to multiply out. The last line is refused for another
    // reason: x^2 has no sum to expand.
    SymScalar big(new RVInteger(LongInteger(65536L)));
    EXPECT_FALSE(Pow(Sum({x, Int(1)}), big)->CanExpand());
    EXPECT_FALSE(Pow(x, Int(2))->CanExpand());
}

TEST(PowerSplitting, NumericExponentsOnly) {
    SymScalar x = Var("x"), y = Var("y");
    SymScalar base;
    // The exponent is the return value and the base comes back through the argument.
    EXPECT_EQ(Shape(Pow(x, Int(3))->SplitNumericPower(base)), "3");
    EXPECT_EQ(Shape(base), "x");
    SymScalar symbolic = Pow(x, y);
    // A symbolic exponent cannot be split off: the number is 1 and the base is the very same node,
    // compared by pointer.
    EXPECT_TRUE(symbolic->SplitNumericPower(base).IsOne());
    EXPECT_EQ(base.GetRValue(), symbolic.GetRValue());
    EXPECT_TRUE(symbolic->GetNumericPower().IsOne());
}

// d/dx of e at x = v, numerically, for comparison with the symbolic derivative.
double Slope(SymScalar e, SymScalar x, double v) {
    // The central difference has an error of order h^2, about 1e-12, and rounding adds roughly
    // 1e-10 for values near 1. Both stay well below the 1e-6 allowed in the test.
    double h = 1e-6;
    return (e.EvaluateAtReal(x, SCReal(v + h)).AsDouble() - e.EvaluateAtReal(x, SCReal(v - h)).AsDouble()) / (2 * h);
}

TEST(PowerDerivative, AgreesWithDifferenceQuotients) {
    // The point 1.3 for x is repeated in the calls below and must stay the same there.
    SymScalar x = Var("x", 1.3), y = Var("y", 0.6);
    // Puts x in the base, in the exponent and in both, since each needs a different part of the
    // derivative rule.
    SymScalar cases[] = {
        Pow(x, Int(3)), Pow(Int(2), x), Pow(x, x), Pow(Sum({x, y}), Frac(1, 2)), Pow(x, Int(-2)), Pow(y, x),
    };
    for (SymScalar& e : cases) {
        SymScalar d = Eval(e->Derivative(x));
        double want = Slope(e, x, 1.3);
        double got = d.EvaluateAtReal(x, SCReal(1.3)).AsDouble();
        // The tolerance is relative for slopes above 1 and absolute below, so a small slope does
        // not demand more than the difference quotient can give.
        EXPECT_NEAR(got, want, 1e-6 * std::fmax(1.0, std::fabs(want))) << Shape(e) << " -> " << Shape(d);
    }
    SymScalar independent = Pow(y, Int(2));
    // The mark is set by hand here; with it, the derivative by x is zero.
    independent->SetDependsOnMark(rv_depends_no);
    EXPECT_TRUE(independent->Derivative(x).IsZero());
    EXPECT_EQ(Shape(Eval(Pow(Sum({x, Int(1)}), Int(3))->PolynomialDerivative(x))), "(* (^ (+ 1 x) 2) 3)");
}

TEST(PowerExpansion, OnlySmallNonNegativeIntegerPowers) {
    SymScalar x = Var("x", 2.0), y = Var("y", 3.0);
    EXPECT_EQ(Shape(Eval(Pow(Sum({x, Int(1)}), Int(2))->Expand())), "(+ 1 (* x 2) (^ x 2))");
    EXPECT_EQ(Shape(Pow(Prod({x, y}), Int(2))->Expand()), "(* (^ x 2) (^ y 2))");
    SymScalar negative = Pow(Sum({x, Int(1)}), Int(-2));
    // A power that is not expanded comes back as the same node, so the pointers must match and not
    // just the values.
    EXPECT_EQ(negative->Expand().GetRValue(), negative.GetRValue());
    SymScalar big = Pow(Sum({x, Int(1)}), SymScalar(new RVInteger(LongInteger(65536L))));
    EXPECT_EQ(big->Expand().GetRValue(), big.GetRValue());
    SymScalar cube = Eval(Pow(Sum({x, y, Int(1)}), Int(3))->Expand());
    // A cube of three terms has C(5, 2) = 10 distinct monomials; at x = 2 and y = 3 its value is
    // (2 + 3 + 1)^3 = 216.
    EXPECT_EQ(cube->Length(), 10);
    EXPECT_DOUBLE_EQ(cube->AsSCReal().AsDouble(), 216.0);
}

TEST(PowerNumeratorDenominator, NegativeExponentsSwap) {
    SymScalar x = Var("x", 2.0), y = Var("y", 3.0);
    SymScalar n, d;
    // (x/y)^-2 equals y^2/x^2: the negative exponent turns the fraction over before its parts are
    // raised.
    Pow(Prod({x, Pow(y, Int(-1))}), Int(-2))->ExtractNumeratorDenominator(n, d, false);
    EXPECT_EQ(Shape(n), "(^ y 2)");
    EXPECT_EQ(Shape(d), "(^ x 2)");
    SymScalar ratio = Pow(Sum({x, Int(1)}), Int(-1))->ExpandNumDen();
    EXPECT_DOUBLE_EQ(ratio->AsSCReal().AsDouble(), 1.0 / 3.0);
}

TEST(PowerGCD, CommonPowersComeOut) {
    SymScalar x = Var("x", 2.0), y = Var("y", 3.0), z = Var("z", 5.0);
    // (x*y)^3 against x^2*z: x comes out twice, y^3 and x stay.
    SymScalar other = Prod({Pow(x, Int(2)), z});
    SymScalar gcd;
    // Three results come out of one call: the return value is what remains of the power, gcd
    // receives the common part, and other is itself replaced by its remainder.
    SymScalar reduced = Pow(Prod({x, y}), Int(3))->RemoveGCD(other, gcd, false);
    EXPECT_EQ(Shape(Eval(gcd)), "(^ x 2)");
    EXPECT_EQ(Shape(Eval(reduced)), "(* (^ y 3) x)");
    EXPECT_EQ(Shape(Eval(other)), "z");

    SymScalar p = Positive("p", 2.0);
    SymScalar higher = Pow(p, Frac(5, 2));
    SymScalar g;
    // The smaller exponent is the common one: 1/2 against 5/2 takes out p^(1/2) and leaves 1 and
    // p^2. The base is declared positive for this case.
    SymScalar rest = Pow(p, Frac(1, 2))->RemoveGCD(higher, g, false);
    EXPECT_TRUE(rest.IsOne());
    EXPECT_EQ(Shape(g), "(^ p 1/2)");
    EXPECT_EQ(Shape(higher), "(^ p 2)");
}

TEST(PowerExpCombine, PowerOfExponential) {
    SymScalar x = Var("x", 0.5);
    // (e^x)^3 becomes e^(3x), so the node turns from a power into an exponential. A base that is
    // no exponential gives the same node back.
    SymScalar combined = Pow(SymScalar(new ExpRValue(x)), Int(3))->ExpCombine();
    ASSERT_EQ(combined.type(), rv_exp);
    EXPECT_EQ(Shape(combined->First()), "(* x 3)");
    SymScalar plain = Pow(x, Int(3));
    EXPECT_EQ(plain->ExpCombine().GetRValue(), plain.GetRValue());
}

// An exponent that is a fraction over zero (infinite or indeterminate) has no
// root to take: a whole-number base keeps the power instead of dividing by zero.
TEST(PowerNumeric, ExponentOverZeroStaysAPower) {
    for (int base : {2, -1, 5}) {
        // Built directly from its two integers, so the zero denominator is still there when
        // NumericPower sees it.
        SymScalar exponent(new RVRational(LongInteger(1), LongInteger(0)));
        SymScalar power = As<RVInteger>(Int(base).GetRValue())->NumericPower(exponent);
        EXPECT_EQ(power.type(), rv_power) << base;
        EXPECT_EQ(power->Second().type(), rv_rational) << base;
        EXPECT_TRUE(As<RVRational>(power->Second().GetRValue())->Value().Denominator().IsZero()) << base;
    }
}

} // namespace
