/*
 * Pins down the behaviour of the number leaves: how they print for several output languages and
 * how they add, multiply, take powers, round, compare and handle infinities. Test values come from
 * the short builders Int, Frac, Real, Infinity and Big; Times, Plus and Power then call the
 * arithmetic rule of the left operand directly, without building an expression and evaluating it.
 * Results are mostly compared as text, through Text or Describe, with a separate check of the node
 * type where the same value could be held in another kind of leaf. Most tests are tables of cases,
 * so a new case is usually one more row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "RValueTestSupport.h"
#include "algebra/MathMLWriter.h"

using namespace rvtest;

namespace {

// Gives a plain pointer to the node behind x, so it is used only while x still holds that node.
// Infinities and the indeterminate go through here as well as integers, fractions and reals.
RVNumeric* Num(SymScalar const& x) { return As<RVNumeric>(x.GetRValue()); }

// The left operand is the receiver and its kind selects the rule, so swapping the arguments
// exercises other code. That is why the tables list mixed pairs in both orders, such as 2 + 1/2
// and 1/2 + 2.
SymScalar Times(SymScalar const& a, SymScalar const& b) { return Num(a)->NumericTimes(b); }
SymScalar Plus(SymScalar const& a, SymScalar const& b) { return Num(a)->NumericPlus(b); }
// The base is the receiver; the exponent may be of another kind, as in Power(Int(2), Frac(1, 2)).
SymScalar Power(SymScalar const& a, SymScalar const& b) { return Num(a)->NumericPower(b); }

// Leaves by their text, infinities by their sign (they print the same).
std::string Describe(SymScalar const& x) {
    // Any sign other than rv_sign_positive is reported as "-inf".
    if (x.type() == rv_infinity) return x->Sign() == rv_sign_positive ? "+inf" : "-inf";
    return Text(x);
}

// Takes decimal text because values such as 10^20 do not fit a 64-bit integer, whose unsigned
// limit is about 1.8 * 10^19.
SymScalar Big(char const* decimal) { return SymScalar(new RVInteger(LongInteger(std::string_view(decimal)))); }

TEST(Leaf, TextOfNumbersInPlainCAndJava) {
    struct Case {
        SymScalar value;
        char const *plain, *c, *java;
    };
    // Whole numbers get a decimal point in C, since 1/2 between C integers would be 0. C has 1e99
    // in place of infinity, with its sign, while the plain and Java texts are the same for both
    // infinities. Java reals show 18 significant digits, so 0.1 appears as 0.100000000000000006.
    Case const cases[] = {
        {Int(-3), "(-3)", "(-3.0)", "-3"},
        {Int(3), "3", "3.0", "3"},
        {Big("100000000000000000000"), "100000000000000000000", "100000000000000000000.0", "1e+20"},
        {Frac(1, 2), "1/2", "0.5", "0.5"},
        {Frac(-1, 2), "(-1/2)", "-0.5", "-0.5"},
        {Frac(1, 3), "1/3", "0.3333333333333333", "0.333333333333333315"},
        {Real(2.5), "2.5", "2.5", "2.5"},
        {Real(-2.5), "(-2.5)", "(-2.5)", "(-2.5)"},
        {Real(0.1), "0.1", "0.1", "0.100000000000000006"},
        // A real leaf below the zero tolerance keeps its digits: it was written or measured.
        {Real(1e-13), "0.0000000000001", "0.0000000000001", "0.000000000000100000000000000003"},
        {SymScalar(new RVPi()), "\u03C0", "3.1415926535897932", "Math.PI"},
        {Infinity(1), "\u221E", "1e99", "\u221E"},
        {Infinity(-1), "\u221E", "-1e99", "\u221E"},
        {SymScalar(new RVIndeterminate()), "indeterminate", "indeterminate", "indeterminate"},
        {SymScalar(new RVError(0)), "error", "error", "error"},
    };
    // The trace names the failing row by its plain text; the two infinity rows share that text, so
    // there the C string tells them apart.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(Text(c.value), c.plain);
        EXPECT_EQ(Utf8(c.value->AsCString()), c.c);
        EXPECT_EQ(Utf8(c.value->AsJavaString(false)), c.java);
    }
}

// An exact fraction is never cut to 0 in code, however small: a real's text
// rule (0 below 1e-12) must not apply to it. Its text reads back as the double
// nearest the fraction, which is the fraction's short decimal where it has one.
TEST(Leaf, SmallAndLargeFractionsKeepTheirValueInCode) {
    struct Case {
        char const* numerator;
        char const* denominator;
        char const* c;
        double value;
    };
    // 1152921504606846976 is 2^60, hence the value 0x1p-60. In the rows with a quotient as value,
    // 3e20 and 1e20 are exact doubles, because 3 * 5^20 is below 2^53, so the division rounds just
    // once and gives the double nearest the fraction.
    Case const cases[] = {
        {"1", "100000000000000", "1e-14", 1e-14},
        {"1", "1152921504606846976", "8.673617379884035e-19", 0x1p-60},
        {"-3", "100000000000000000000", "-3e-20", -3e-20},
        {"7", "10000000000000", "7e-13", 7e-13},
        {"1", "3", "0.3333333333333333", 1.0 / 3},
        {"-1", "300000000000000000000", "-3.3333333333333333e-21", -1 / 3e20},
        {"123456789", "1000000000000000000000000000000", "1.23456789e-22", 1.23456789e-22},
        {"100000000000000000000", "7", "1.4285714285714287e+19", 1e20 / 7},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.numerator) + "/" + c.denominator);
        SymScalar q(
            new RVRational(LongInteger(std::string_view(c.numerator)), LongInteger(std::string_view(c.denominator))));
        EXPECT_EQ(Utf8(q->AsCString()), c.c);
        // Reads back the expected text, not the output of q. Together with the check above, it
        // proves that the C text of q yields exactly this double.
        EXPECT_EQ(std::strtod(c.c, nullptr), c.value);
        std::string java = Utf8(q->AsJavaString(false));
        // The tolerance is relative because the values go down to about 1e-22, where a fixed one
        // such as 1e-15 would accept 0. If only the equality below fails, the Java text is off by
        // mere rounding.
        EXPECT_NEAR(std::strtod(java.c_str(), nullptr), c.value, 1e-15 * std::fabs(c.value)) << java;
        EXPECT_EQ(std::strtod(java.c_str(), nullptr), c.value) << java;
    }
}

TEST(Leaf, ContentMathML) {
    MathMLWriter writer(15, false);
    // A sign inside a number element, never brackets.
    EXPECT_EQ(Utf8(Int(-3)->AsMathML(&writer)), "<cn type = 'integer'>-3</cn>");
    // The separator element stands between numerator and denominator, and a minus sign goes with
    // the numerator, as in -1<sep/>2 below.
    EXPECT_EQ(Utf8(Frac(1, 2)->AsMathML(&writer)), "<cn type = 'rational'>1<sep/>2</cn>");
    EXPECT_EQ(Utf8(Real(-2.5)->AsMathML(&writer)), "<cn type = 'real'>-2.5</cn>");
    EXPECT_EQ(Utf8(Frac(-1, 2)->AsMathML(&writer)), "<cn type = 'rational'>-1<sep/>2</cn>");
    // Pi is written as a numeric character reference, 960 being its code point U+03C0, so the
    // markup stays plain ASCII.
    EXPECT_EQ(Utf8(SymScalar(new RVPi())->AsMathML(&writer)), "<cn type = 'constant'>&#960;</cn>");
    EXPECT_EQ(Utf8(Infinity(-1)->AsMathML(&writer)), "<cn type = 'constant'>&#8734;</cn>");
    // The indeterminate writes no element at all.
    EXPECT_EQ(Utf8(SymScalar(new RVIndeterminate())->AsMathML(&writer)), "");
}

TEST(Leaf, AlgebraSystemTextOfPiAndInfinity) {
    SymScalar pi(new RVPi());
    SymScalar inf = Infinity(1);
    EXPECT_EQ(Utf8(pi->AsMapleString(false)), "Pi");
    EXPECT_EQ(Utf8(pi->AsMathematicaString(false)), "Pi");
    EXPECT_EQ(Utf8(pi->AsMupadString(false)), "PI");
    EXPECT_EQ(Utf8(pi->AsDeriveString(false)), "PI");
    EXPECT_EQ(Utf8(pi->AsMaximaString(false)), "%pi");
    EXPECT_EQ(Utf8(pi->AsNSpireString(false)), "pi");
    EXPECT_EQ(Utf8(pi->AsCSharpString()), "Math.PI");
    // The style decides the form: 1 writes the digits, 0 the library constant.
    EXPECT_EQ(Utf8(pi->AsVBString(static_cast<VBStyle>(1))), "3.1415926535897932");
    EXPECT_EQ(Utf8(pi->AsVBString(static_cast<VBStyle>(0))), "Math.PI");
    EXPECT_EQ(Utf8(inf->AsMupadString(false)), "infinity");
    EXPECT_EQ(Utf8(inf->AsDeriveString(false)), "inf");
    EXPECT_EQ(Utf8(inf->AsMaximaString(false)), "inf");
    EXPECT_EQ(Utf8(inf->AsNSpireString(false)), "infinity");
    short p = 0, q = 0;
    // The multiple comes back through p and q as p/q, here 1/1. Both start at 0 so that the checks
    // prove they were written.
    EXPECT_TRUE(pi->IsRationalMultipleOfPi(p, q));
    EXPECT_EQ(p, 1);
    EXPECT_EQ(q, 1);
    // Pi counts as numeric but not as a numeric type, so the two questions cannot be swapped for
    // each other.
    EXPECT_FALSE(pi->IsNumericType());
    EXPECT_TRUE(pi->IsNumeric());
}

TEST(Leaf, ExactSumsAndProducts) {
    struct Case {
        SymScalar result;
        char const* text;
        int type;
    };
    // Exact results are reduced and then take the simplest kind: 1/2 + 1/2 is the integer 1, not a
    // fraction 1/1, and 2/3 * -3/4 = -6/12 becomes -1/2. One real operand makes the result real,
    // so 2 + 0.5 prints as 2.5 and not as 5/2.
    Case const cases[] = {
        {Times(Int(2), Int(3)), "6", rv_integer},
        {Plus(Int(2), Frac(1, 2)), "5/2", rv_rational},
        {Plus(Frac(1, 2), Int(2)), "5/2", rv_rational},
        {Plus(Frac(1, 2), Frac(1, 2)), "1", rv_integer},
        {Times(Frac(1, 2), Int(2)), "1", rv_integer},
        {Times(Int(2), Frac(1, 2)), "1", rv_integer},
        {Times(Frac(2, 3), Frac(-3, 4)), "(-1/2)", rv_rational},
        {Plus(Int(2), Real(0.5)), "2.5", rv_real},
        {Times(Real(0.5), Frac(1, 2)), "0.25", rv_real},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Text(c.result), c.text);
        EXPECT_EQ(c.result.type(), c.type) << c.text;
    }
}

TEST(Leaf, ExactIntegerAndRationalPowers) {
    struct Case {
        SymScalar result;
        char const* text;
        int type;
    };
    // A negative exponent inverts the base first: (2/3)^-2 = (3/2)^2 = 9/4. When the inverse has
    // denominator 1 the result is an integer, as in (-1/3)^-1 = -3.
    Case const cases[] = {
        {Power(Int(2), Int(-1)), "1/2", rv_rational},
        {Power(Int(-1), Int(-3)), "(-1)", rv_integer},
        {Power(Int(-2), Int(-1)), "(-1/2)", rv_rational},
        {Power(Int(3), Int(4)), "81", rv_integer},
        {Power(Frac(2, 3), Int(-2)), "9/4", rv_rational},
        {Power(Frac(-1, 3), Int(-1)), "(-3)", rv_integer},
        {Power(Frac(-2, 3), Int(3)), "(-8/27)", rv_rational},
        {Power(Int(2), Infinity(1)), "+inf", rv_infinity},
        {Power(Int(2), Infinity(-1)), "-inf", rv_infinity},
        {Power(Int(-2), Infinity(1)), "indeterminate", rv_indeterminate},
        {Power(Frac(1, 2), Infinity(1)), "+inf", rv_infinity},
        {Power(Frac(-1, 2), Infinity(1)), "indeterminate", rv_indeterminate},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Describe(c.result), c.text);
        EXPECT_EQ(c.result.type(), c.type) << c.text;
    }
    // Too large an exponent for the exact rule: the power stays unevaluated.
    SymScalar huge = Power(Int(2), Int(70000));
    // Written out, 2^70000 would have about 21,000 decimal digits. The result is a power node
    // instead, with the exponent kept as its second operand.
    EXPECT_EQ(huge.type(), rv_power);
    EXPECT_EQ(Text(huge->Second()), "70000");
}

// Joins base and exponent without adding brackets, so "3^1/2" means 3 to the power 1/2. A negative
// base brings its own brackets from Text, as in "(-1)^1/3".
std::string FactorText(SymScalar const& factor) {
    if (factor.type() == rv_power) return Text(factor->First()) + "^" + Text(factor->Second());
    return Text(factor);
}

// The factors of a product, by text, in any order.
std::multiset<std::string> Factors(SymScalar const& x) {
    // A multiset ignores the order of the factors but still counts repeated ones, which a set
    // would merge.
    std::multiset<std::string> factors;
    // Anything but a product is its own single factor, so 8^(2/3) gives just {"4"}.
    if (x.type() != rv_product) {
        factors.insert(FactorText(x));
        return factors;
    }
    SymScalarList const& operands = As<NaryRValue>(x.GetRValue())->Operands();
    for (int i = 0; i < operands.Count(); ++i) factors.insert(FactorText(operands.Element(i)));
    return factors;
}

TEST(Leaf, ExactRootsTakeOutPerfectPowers) {
    struct Case {
        SymScalar result;
        std::multiset<std::string> factors;
        double value;
    };
    // The whole part of the exponent moves out and a fraction from 0 up to 1 stays: 2^(7/2) = 2^3
    // * 2^(1/2), and 2^(-1/2) = 2^-1 * 2^(1/2). Likewise 12 = 2^2 * 3 gives 2 * 3^(1/2). For base
    // -1 the exponent is reduced by multiples of 2, since (-1)^2 = 1: 7/3 becomes 1/3, -4/3
    // becomes 2/3, and 5/3 stays.
    Case const cases[] = {
        {Power(Int(12), Frac(1, 2)), {"2", "3^1/2"}, std::sqrt(12.0)},
        {Power(Int(2), Frac(7, 2)), {"8", "2^1/2"}, std::pow(2.0, 3.5)},
        {Power(Int(2), Frac(-1, 2)), {"1/2", "2^1/2"}, std::pow(2.0, -0.5)},
        {Power(Int(8), Frac(2, 3)), {"4"}, 4.0},
        {Power(Int(-8), Frac(1, 3)), {"2", "(-1)^1/3"}, 0.0},
        {Power(Int(-1), Frac(7, 3)), {"(-1)^1/3"}, 0.0},
        {Power(Int(-1), Frac(5, 3)), {"(-1)^5/3"}, 0.0},
        {Power(Int(-1), Frac(-4, 3)), {"(-1)^2/3"}, 0.0},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(Factors(c.result), c.factors);
        // A value of 0.0 marks the rows that keep a fractional power of -1; those are compared by
        // their factors only.
        if (c.value != 0.0) {
            EXPECT_NEAR(c.result.RealValue().AsDouble(), c.value, 1e-12);
        }
    }
}

TEST(Leaf, InfinitiesAndIndeterminate) {
    SymScalar ind(new RVIndeterminate());
    struct Case {
        SymScalar result;
        char const* expected;
    };
    // Zero times infinity is indeterminate, but 1e-9 is not zero and leaves the infinity intact.
    // Mixed pairs appear in both orders because either operand can be the receiver. For a whole
    // exponent of minus infinity parity sets the sign: 3 gives "-inf", 2 gives "+inf".
    Case const cases[] = {
        {Times(Infinity(1), Int(0)), "indeterminate"},
        {Times(Infinity(1), Real(0.0)), "indeterminate"},
        {Times(Infinity(1), Real(1e-9)), "+inf"},
        {Times(Infinity(1), Int(-2)), "-inf"},
        {Times(Infinity(-1), Frac(-1, 2)), "+inf"},
        {Times(Frac(-1, 2), Infinity(-1)), "+inf"},
        {Times(Frac(1, 2), Infinity(-1)), "-inf"},
        {Plus(Infinity(1), Infinity(-1)), "indeterminate"},
        {Plus(Infinity(1), Int(5)), "+inf"},
        {Plus(Int(5), Infinity(1)), "+inf"},
        {Times(Infinity(1), ind), "indeterminate"},
        {Times(ind, Infinity(1)), "indeterminate"},
        {Plus(Infinity(1), ind), "indeterminate"},
        {Plus(ind, Infinity(1)), "indeterminate"},
        {Power(Infinity(-1), Int(3)), "-inf"},
        {Power(Infinity(-1), Int(2)), "+inf"},
        {Power(Infinity(-1), Frac(1, 2)), "indeterminate"},
        {Power(Infinity(1), Int(-1)), "0"},
        {Power(Infinity(1), Infinity(1)), "+inf"},
        {Power(Infinity(1), Infinity(-1)), "indeterminate"},
        {Power(Infinity(1), Int(0)), "1"},
    };
    for (Case const& c : cases) EXPECT_EQ(Describe(c.result), c.expected);

    EXPECT_EQ(Infinity(-1)->AsSCReal().Kind(), nt_minus_infinity);
    EXPECT_EQ(Describe(Infinity(1)->Negative()), "-inf");
    // A real receiver keeps its kind and carries the special value in its number.
    SymScalar real_times_inf = Times(Real(2.0), Infinity(1));
    // The node type alone therefore does not show that a real is finite; the kind of its number
    // has to be asked as well.
    EXPECT_EQ(real_times_inf.type(), rv_real);
    EXPECT_EQ(real_times_inf->AsSCReal().Kind(), nt_plus_infinity);
    EXPECT_FALSE(real_times_inf->IsOne());
}

TEST(Leaf, IndeterminateAbsorbsEverything) {
    SymScalar ind(new RVIndeterminate());
    // Comparing pointers is stricter than comparing text: each operation must hand back the very
    // same node, not a new indeterminate.
    RValue* node = ind.GetRValue();
    EXPECT_EQ(ind->Negative().GetRValue(), node);
    EXPECT_EQ(Times(ind, Int(3)).GetRValue(), node);
    EXPECT_EQ(Plus(ind, Frac(1, 2)).GetRValue(), node);
    EXPECT_EQ(Power(ind, Int(2)).GetRValue(), node);
    EXPECT_EQ(ind->AsSCReal().Kind(), nt_indeterminate);
}

TEST(Leaf, NegationSignsAndTolerantTests) {
    SymScalar zero = Int(0)->Negative();
    EXPECT_EQ(Text(zero), "0");
    // Zero counts as positive, so code that branches on the sign treats it like a positive number.
    EXPECT_EQ(zero->Sign(), rv_sign_positive);
    EXPECT_EQ(Text(Int(7)->Negative()), "(-7)");
    EXPECT_EQ(Text(Frac(1, 3)->Negative()), "(-1/3)");
    EXPECT_EQ(Text(Real(2.5)->Negative()), "(-2.5)");
    EXPECT_EQ(Int(-4)->LeadingCoefficientSign(), -1);
    EXPECT_EQ(Frac(-1, 4)->Sign(), rv_sign_negative);

    // A real is zero only at 0 and one within its rounding of 1: 1e-9 and 1.000000001 are numbers of a program.
    EXPECT_TRUE(Real(0.0)->IsZero());
    // Even the tiniest nonzero real is not zero, so a product or quotient with it must not be
    // simplified as if it were.
    EXPECT_FALSE(Real(1e-9)->IsZero());
    EXPECT_FALSE(Real(-1e-300)->IsZero());
    // Doubles just above 1 are about 2.22e-16 apart, so this is the next double after 1, a single
    // rounding step away.
    EXPECT_TRUE(Real(1.0 + 2.2e-16)->IsOne());
    EXPECT_FALSE(Real(1.000000001)->IsOne());
    EXPECT_FALSE(Real(1.1)->IsOne());
    EXPECT_TRUE(Frac(1, 2)->IsHalf());
    EXPECT_TRUE(Frac(-1, 2)->IsMinusHalf());
    EXPECT_FALSE(Frac(1, 2)->IsOne());
    EXPECT_TRUE(Int(-1)->IsMinusOne());

    SymScalar minus;
    // The out parameter is set in both outcomes: a negative term gives true and its negation, -5
    // becoming 5, while any other term gives false and is passed on unchanged, as 1/5 below.
    EXPECT_TRUE(Int(-5)->TermIsMinus(minus));
    EXPECT_EQ(Text(minus), "5");
    EXPECT_FALSE(Frac(1, 5)->TermIsMinus(minus));
    EXPECT_EQ(Text(minus), "1/5");
}

TEST(Leaf, FloorCeilingAndShortParts) {
    struct Case {
        short n, d;
        char const *floor, *ceil;
    };
    // Fractions whose reduced denominator is 1 are whole: both roundings are
    // the number itself.
    Case const cases[] = {{7, 2, "3", "4"},        {-7, 2, "(-4)", "(-3)"}, {-1, 2, "(-1)", "0"},
                          {1, 3, "0", "1"},        {3, 1, "3", "3"},        {6, 2, "3", "3"},
                          {-6, 2, "(-3)", "(-3)"}, {0, 5, "0", "0"},        {-9, 3, "(-3)", "(-3)"}};
    // Negative fractions matter most here: C++ integer division cuts -7/2 to -3, which is the
    // ceiling, while the floor is -4.
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.d));
        // Keeps the fraction alive while the plain pointer q is in use.
        SymScalar hold = Frac(c.n, c.d);
        auto* q = As<RVRational>(hold.GetRValue());
        EXPECT_EQ(Text(q->floor()), c.floor);
        EXPECT_EQ(Text(q->ceil()), c.ceil);
        // The floor and ceiling nodes agree with the values they cached when built.
        double value = double(c.n) / c.d;
        // For -1/2 std::ceil returns -0.0, which compares equal to 0, so that row needs no special
        // case.
        EXPECT_EQ(floor(hold)->Evaluate().RealValue().AsDouble(), std::floor(value));
        EXPECT_EQ(ceil(hold)->Evaluate().RealValue().AsDouble(), std::ceil(value));
        // Read without Evaluate, so this checks the value held by the newly built node itself.
        EXPECT_EQ(ceil(hold).RealValue().AsDouble(), std::ceil(value));
    }
    short p = 0, q = 0;
    SymScalar third = Frac(-1, 3);
    // The sign is carried by the numerator, giving -1 and 3 rather than 1 and -3.
    EXPECT_TRUE(As<RVRational>(third.GetRValue())->ExtractShortNumeratorDenominator(p, q));
    EXPECT_EQ(p, -1);
    EXPECT_EQ(q, 3);
}

TEST(Leaf, IntegerGreatestCommonDivisor) {
    SymScalar twelve = Int(12);
    SymScalar other = Int(18);
    SymScalar gcd;
    // Three results come back: the receiver's quotient as the return value, the other quotient
    // written over the argument, and the divisor in gcd. Here 12 = 6 * 2 and 18 = 6 * 3. The
    // argument is changed, so a caller that still needs it must keep a copy.
    SymScalar result = twelve->RemoveGCD(other, gcd, false);
    EXPECT_EQ(Text(result), "2");
    EXPECT_EQ(Text(other), "3");
    EXPECT_EQ(Text(gcd), "6");
    // Two zeros: any divisor fits; the division must stay defined.
    SymScalar zero = Int(0);
    SymScalar other_zero = Int(0);
    // gcd still holds 6 from the call above, so finding 1 afterwards shows that it was set again.
    result = zero->RemoveGCD(other_zero, gcd, false);
    EXPECT_EQ(Text(result), "0");
    EXPECT_EQ(Text(gcd), "1");
}

TEST(Leaf, CanonicalOrderOfNumbers) {
    CanonicalComparison canonical;
    // The result 2 means the receiver comes first, 1 that the argument does, and 0 that they are
    // equal. Within one kind the smaller number comes first.
    EXPECT_EQ(Int(2).Compare(Int(3), canonical), 2);
    EXPECT_EQ(Int(3).Compare(Int(3), canonical), 0);
    EXPECT_EQ(Frac(1, 2).Compare(Frac(1, 3), canonical), 1);
    EXPECT_EQ(Real(2.0).Compare(Real(1.0), canonical), 1);
    EXPECT_EQ(Real(1.0).Compare(Real(2.0), canonical), 2);
    // Different kinds: integers before fractions before reals.
    EXPECT_EQ(Int(100).Compare(Frac(1, 2), canonical), 2);
    // Kind is decided before value: 0.5 and 1/2 are the same number, yet they do not compare as
    // equal.
    EXPECT_EQ(Real(0.5).Compare(Frac(1, 2), canonical), 1);
}

} // namespace
