/*
 * Pins down the behaviour of a real number type that pairs a stored double with a kind: finite,
 * plus or minus infinity, or indeterminate. Table-driven tests build rows of computed and expected
 * values, pass them to CheckAll, and rely on Same to compare kind and stored double exactly; Show
 * renders both sides when a row fails. Other tests check predicates, comparisons, angles, text
 * output and parsing with direct expectations or small local row types. The operands and angle
 * constants at the top are shared read-only, so the tests do not depend on running order.
 */
#include "algebra/SCPrimitiveReal.h"

#include "base/CEString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using P = SCPrimitiveReal;

// The infinities and the indeterminate value are tagged, not IEEE specials. Comparing against PINF
// through Same therefore demands both the plus-infinity kind and a stored 1.0.
const P F0(0.0);
const P PINF(nt_plus_infinity);
const P MINF(nt_minus_infinity);
const P IND(nt_indeterminate);
// As doubles these three differ only by exact factors of two, so sums and limits built from them
// hit range ends precisely. They are still roundings of the true angles: std::tan(kHalfPi) is
// large but finite.
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kTwoPi = 6.283185307179586;

// The stored double is printed for special kinds too, because a row can fail on that value alone
// while the kind matches.
std::string Show(P p) {
    switch (p.Kind()) {
    case nt_plus_infinity: return "+inf(" + std::to_string(p.Value()) + ")";
    case nt_minus_infinity: return "-inf(" + std::to_string(p.Value()) + ")";
    case nt_indeterminate: return "ind(" + std::to_string(p.Value()) + ")";
    default: {
        char buf[64];
        // Seventeen significant digits tell any two different doubles apart, so a last-bit
        // mismatch shows in the message. The longest such text is about 24 characters, well within
        // the buffer.
        std::snprintf(buf, sizeof buf, "F(%.17g)", p.Value());
        return buf;
    }
    }
}

// Same kind and bit-for-bit the same stored double (NaN equals NaN).
testing::AssertionResult Same(P actual, P expected) {
    // NaN never equals itself under ==, so it needs its own branch. Its sign and payload bits are
    // ignored.
    bool both_nan = std::isnan(actual.Value()) && std::isnan(expected.Value());
    // Equality alone treats 0.0 and -0.0 as the same; the signbit test separates them, which the
    // negation and ceil rows depend on.
    bool same_value = both_nan || (actual.Value() == expected.Value() &&
                                   std::signbit(actual.Value()) == std::signbit(expected.Value()));
    // The kind must match as well: P(1.0) and PINF both store 1.0 and still count as different.
    if (actual.Kind() == expected.Kind() && same_value) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << Show(actual) << ", expected " << Show(expected);
}

// The actual value is computed while the table is being built, so every expression in a table runs
// before its first row is checked.
struct Case {
    const char* what;
    P actual;
    P expected;
};

// EXPECT lets the remaining rows run after a failure. All failures report this one source
// position, so the label is what identifies the row and should stay distinct within a table.
void CheckAll(std::vector<Case> const& cases) {
    for (auto const& c : cases) EXPECT_TRUE(Same(c.actual, c.expected)) << c.what;
}

TEST(SCPrimitiveReal, SpecialValuesStoreFixedDoubles) {
    EXPECT_EQ(PINF.Value(), 1.0);
    EXPECT_EQ(MINF.Value(), -1.0);
    EXPECT_EQ(IND.Value(), 0.0);
    EXPECT_EQ(P(nt_finite).Value(), 0.0);
    // The two-argument constructor keeps the given double instead of the usual 1.0, so a kind
    // cannot be deduced from the stored value.
    P explicit_pair(7.5, nt_plus_infinity);
    EXPECT_EQ(explicit_pair.Kind(), nt_plus_infinity);
    EXPECT_EQ(explicit_pair.Value(), 7.5);
    EXPECT_TRUE(Same(P(3), P(3.0)));
    EXPECT_TRUE(Same(P(), F0));
}

TEST(SCPrimitiveReal, Predicates) {
    EXPECT_TRUE(MINF.IsNegative());
    EXPECT_TRUE(P(-0.5).IsNegative());
    // Negative zero is not below zero, so it counts as not negative; inverse gives plus infinity
    // for it in the arithmetic table.
    EXPECT_FALSE(P(-0.0).IsNegative());
    EXPECT_FALSE(PINF.IsNegative());
    EXPECT_FALSE(IND.IsNegative());
    EXPECT_TRUE(IND.IsNotANumber());
    EXPECT_TRUE(IND.IsIndeterminate());
    EXPECT_FALSE(P(std::nan("")).IsIndeterminate()); // a bare NaN keeps kind finite
    EXPECT_TRUE(PINF.IsInfinite());
    EXPECT_TRUE(MINF.IsInfinite());
    EXPECT_FALSE(IND.IsInfinite());
    // The limit of ten million is inclusive on both sides. The infinities store 1.0 and -1.0, well
    // inside it, so rejecting them has to depend on the kind.
    EXPECT_TRUE(P(10000000.0).IsAcceptableNumber());
    EXPECT_TRUE(P(-10000000.0).IsAcceptableNumber());
    EXPECT_FALSE(P(10000000.5).IsAcceptableNumber());
    EXPECT_FALSE(PINF.IsAcceptableNumber());
    EXPECT_FALSE(IND.IsAcceptableNumber());
}

// Opposing infinities cancel to indeterminate, and an indeterminate operand makes the result
// indeterminate. Otherwise an infinity absorbs the finite operand in sums and differences, and
// signs multiply in products.
TEST(SCPrimitiveReal, ArithmeticTables) {
    // Finite operands very near zero are treated as zero when they meet an infinity or are
    // inverted. So 1e-13 times infinity is indeterminate instead of infinite, and the inverse of
    // -1e-13 is minus infinity instead of -1e13, with the operand's sign choosing the infinity.
    CheckAll({
        {"2 + 3", P(2) + P(3), P(5)},
        {"F + +inf", P(2) + PINF, PINF},
        {"F + -inf", P(2) + MINF, MINF},
        {"+inf + F", PINF + P(2), PINF},
        {"+inf + +inf", PINF + PINF, PINF},
        {"+inf + -inf", PINF + MINF, IND},
        {"-inf + +inf", MINF + PINF, IND},
        {"-inf + -inf", MINF + MINF, MINF},
        {"I + F", IND + P(1), IND},
        {"F + I", P(1) + IND, IND},
        {"2 - 3", P(2) - P(3), P(-1)},
        {"5 - +inf", P(5) - PINF, MINF},
        {"5 - -inf", P(5) - MINF, PINF},
        {"+inf - +inf", PINF - PINF, IND},
        {"+inf - -inf", PINF - MINF, PINF},
        {"-inf - +inf", MINF - PINF, MINF},
        {"-inf - -inf", MINF - MINF, IND},
        {"+inf - F", PINF - P(5), PINF},
        {"I - +inf", IND - PINF, IND},
        {"2 * 3", P(2) * P(3), P(6)},
        {"1e-13 * +inf", P(1e-13) * PINF, IND},
        {"-2 * +inf", P(-2) * PINF, MINF},
        {"2 * +inf", P(2) * PINF, PINF},
        {"2 * -inf", P(2) * MINF, MINF},
        {"-2 * -inf", P(-2) * MINF, PINF},
        {"-1e-13 * -inf", P(-1e-13) * MINF, IND},
        {"+inf * -3", PINF * P(-3), MINF},
        {"-inf * 3", MINF * P(3), MINF},
        {"-inf * -3", MINF * P(-3), PINF},
        {"+inf * 0", PINF * P(0.0), IND},
        {"+inf * +inf", PINF * PINF, PINF},
        {"+inf * -inf", PINF * MINF, MINF},
        {"-inf * -inf", MINF * MINF, PINF},
        {"I * 2", IND * P(2), IND},
        {"inverse 0", F0.inverse(), PINF},
        {"inverse -0", P(-0.0).inverse(), PINF},
        {"inverse -1e-13", P(-1e-13).inverse(), MINF},
        {"inverse 4", P(4).inverse(), P(0.25)},
        {"inverse +inf", PINF.inverse(), F0},
        {"inverse -inf", MINF.inverse(), F0},
        {"inverse I", IND.inverse(), IND},
        {"-F", -P(2.5), P(-2.5)},
        {"negation is 0 - x, so -0 is +0", -F0, F0},
        {"-+inf", -PINF, MINF},
        {"--inf", -MINF, PINF},
        {"-I", -IND, IND},
        {"fabs -inf", fabs(MINF), PINF},
        {"fabs +inf", fabs(PINF), PINF},
        {"fabs -3", fabs(P(-3)), P(3)},
        {"fabs I", fabs(IND), IND},
    });
    P x(1.0);
    EXPECT_TRUE(x += P(2));
    EXPECT_TRUE(Same(x, P(3)));
    // The operator still yields true when the result stops being finite: 3 minus plus infinity
    // leaves x as minus infinity, with stored value -1.
    EXPECT_TRUE(x -= PINF);
    EXPECT_TRUE(Same(x, MINF));
}

TEST(SCPrimitiveReal, Comparisons) {
    // Only == and < / <= look at kinds; !=, > and >= compare the stored doubles.
    EXPECT_TRUE(PINF == PINF);
    // Indeterminate equals itself by kind, unlike a finite-kind NaN, which follows the IEEE rule
    // in the checks below.
    EXPECT_TRUE(IND == IND);
    EXPECT_FALSE(P(1.0) == PINF);
    // Both sides store 1.0, so != is false although == is false too. Neither operator can be
    // replaced by the negation of the other.
    EXPECT_FALSE(P(1.0) != PINF);
    EXPECT_FALSE(P(std::nan("")) == P(std::nan("")));
    EXPECT_TRUE(P(std::nan("")) != P(std::nan("")));
    // This compares 1.0 with 5, so the answer is false, while the mirrored P(5) < PINF goes by
    // kind and is true. Swapping operands and operator changes results for special values.
    EXPECT_FALSE(PINF > P(5));
    EXPECT_TRUE(P(5) < PINF);
    EXPECT_TRUE(PINF >= P(1.0));
    EXPECT_TRUE(P(2) > P(1));

    // The rows cover every ordered pair of the four kinds. Indeterminate is unordered, so even IND
    // <= IND is false although IND == IND holds; <= is not simply "less or equal by ==".
    struct Row {
        P a;
        P b;
        bool less;
        bool less_equal;
    };
    const Row rows[] = {
        {P(1), P(2), true, true},   {P(2), P(2), false, true}, {P(3), P(2), false, false}, {P(1), PINF, true, true},
        {P(1), MINF, false, false}, {P(1), IND, false, false}, {PINF, P(1), false, false}, {PINF, PINF, false, true},
        {PINF, MINF, false, false}, {PINF, IND, false, false}, {MINF, P(1), true, true},   {MINF, PINF, true, true},
        {MINF, MINF, false, true},  {MINF, IND, false, false}, {IND, P(1), false, false},  {IND, PINF, false, false},
        {IND, MINF, false, false},  {IND, IND, false, false},
    };
    for (auto const& r : rows) {
        EXPECT_EQ(r.a < r.b, r.less) << Show(r.a) << " < " << Show(r.b);
        EXPECT_EQ(r.a <= r.b, r.less_equal) << Show(r.a) << " <= " << Show(r.b);
    }
}

// Domain errors are not handled uniformly. log and sqrt of -1 give the indeterminate kind, while
// acosh(0.5) keeps kind finite around a NaN and exp(1000) keeps kind finite around an IEEE
// infinity. Callers that test only the kind will not notice the last two.
TEST(SCPrimitiveReal, ElementaryFunctions) {
    // Inputs just past a domain edge are pulled back: acos(1.0000000000005) is 0, but 1.00001 is
    // indeterminate. The pole of tan is matched far more tightly, since 1e-13 below pi/2 already
    // gives the ordinary tangent, and both poles yield plus infinity. atan2 reads stored doubles
    // only, so PINF acts as 1.0 and the result is pi/4.
    CheckAll({
        {"log 0", log(F0), MINF},
        {"log -1", log(P(-1)), IND},
        {"log e", log(P(std::exp(1.0))), P(1.0)},
        {"log +inf", log(PINF), PINF},
        {"log -inf", log(MINF), IND},
        {"log I", log(IND), IND},
        {"sqrt -1e-13", sqrt(P(-1e-13)), F0},
        {"sqrt -1", sqrt(P(-1)), IND},
        {"sqrt 9", sqrt(P(9)), P(3)},
        {"sqrt +inf", sqrt(PINF), PINF},
        {"sqrt -inf", sqrt(MINF), IND},
        {"exp 0", exp(F0), P(1)},
        {"exp +inf", exp(PINF), PINF},
        {"exp -inf", exp(MINF), F0},
        {"exp 1000 stays finite-kind", exp(P(1000)), P(HUGE_VAL)},
        {"sinh -inf", sinh(MINF), MINF},
        {"cosh -inf", cosh(MINF), PINF},
        {"cosh +inf", cosh(PINF), PINF},
        {"asinh -inf", asinh(MINF), MINF},
        {"acosh +inf", acosh(PINF), PINF},
        {"acosh -inf", acosh(MINF), IND},
        {"acosh 0.5 is a finite-kind NaN", acosh(P(0.5)), P(std::nan(""))},
        {"atanh +inf", atanh(PINF), IND},
        {"atanh -inf", atanh(MINF), IND},
        {"atanh 0.5", atanh(P(0.5)), P(std::atanh(0.5))},
        {"ceil -0.5 keeps the sign of zero", ceil(P(-0.5)), P(-0.0)},
        {"floor 2.7", floor(P(2.7)), P(2)},
        {"floor -inf", floor(MINF), MINF},
        {"ceil I", ceil(IND), IND},
        {"sin +inf", sin(PINF), IND},
        {"cos -inf", cos(MINF), IND},
        {"sin 0", sin(F0), F0},
        {"tan pi/2", tan(P(kHalfPi)), PINF},
        {"tan -pi/2", tan(P(-kHalfPi)), PINF},
        {"tan just below pi/2", tan(P(kHalfPi - 1e-13)), P(std::tan(kHalfPi - 1e-13))},
        {"tan pi", tan(P(kPi)), P(-1.2246467991473532e-16)},
        {"tan 0", tan(F0), F0},
        {"tan +inf", tan(PINF), IND},
        {"tanh 0", tanh(F0), F0},
        {"tanh +inf", tanh(PINF), P(1)},
        {"tanh -inf", tanh(MINF), P(-1)},
        {"atan -inf", atan(MINF), P(-kHalfPi)},
        {"atan +inf", atan(PINF), P(kHalfPi)},
        {"acos 1.0000000000005", acos(P(1.0000000000005)), F0},
        {"acos 1.00001", acos(P(1.00001)), IND},
        {"acos -1.0000000000005", acos(P(-1.0000000000005)), P(kPi)},
        {"acos 0.5", acos(P(0.5)), P(std::acos(0.5))},
        {"asin -1.0000000000005", asin(P(-1.0000000000005)), P(-kHalfPi)},
        {"asin 1.0000000000005", asin(P(1.0000000000005)), P(kHalfPi)},
        {"asin -1.1", asin(P(-1.1)), IND},
        {"asin +inf", asin(PINF), IND},
        {"atan2 ignores kinds", atan2(PINF, P(1.0)), P(std::atan2(1.0, 1.0))},
        {"atan2 1,-1", atan2(P(1), P(-1)), P(std::atan2(1.0, -1.0))},
    });
}

// Special operands return the base unchanged, even 2 to the power of plus infinity. For finite
// operands, a result that overflows or is NaN becomes indeterminate: 1e200 squared exceeds the
// double range, and -8 to a fractional power has no real value in floating point. A base of -1e-13
// counts as zero.
TEST(SCPrimitiveReal, Power) {
    CheckAll({
        {"2^10", pow(P(2), P(10)), P(1024)},
        {"0^-1", pow(F0, P(-1)), IND},
        {"2^+inf returns the base", pow(P(2), PINF), P(2)},
        {"-inf^2 returns the base", pow(MINF, P(2)), MINF},
        {"(-1e-13)^0.5", pow(P(-1e-13), P(0.5)), F0},
        {"overflow", pow(P(1e200), P(2)), IND},
        {"negative base, fractional exponent", pow(P(-8), P(1.0 / 3.0)), IND},
        {"0^2", pow(F0, P(2)), F0},
    });
}

// Both ranges are closed at both ends: 2pi stays 2pi instead of folding to 0, and pi and -pi each
// stay as they are.
TEST(SCPrimitiveReal, AngleNormalisation) {
    // Same compares exactly, so the row for minus three turns adds one turn at a time in its
    // expected value to reproduce the rounding, going from about -17.85 to about 1.
    CheckAll({
        {"2pi of -pi/2", angle_2pi(P(-kHalfPi)), P(4.71238898038469)},
        {"2pi of 2pi", angle_2pi(P(kTwoPi)), P(kTwoPi)},
        {"2pi of 0", angle_2pi(F0), F0},
        {"2pi of 7", angle_2pi(P(7.0)), P(7.0 - kTwoPi)},
        {"2pi of -3 turns", angle_2pi(P(-3 * kTwoPi + 1.0)), P(((-3 * kTwoPi + 1.0) + kTwoPi + kTwoPi) + kTwoPi)},
        {"pm pi of 3pi/2", angle_plus_minus_pi(P(3 * kHalfPi)), P(-1.5707963267948966)},
        {"pm pi of pi", angle_plus_minus_pi(P(kPi)), P(kPi)},
        {"pm pi of -pi", angle_plus_minus_pi(P(-kPi)), P(-kPi)},
        {"pm pi of -4", angle_plus_minus_pi(P(-4.0)), P(-4.0 + kTwoPi)},
        // Special and non-finite angles have no direction.
        {"2pi of +inf", angle_2pi(PINF), IND},
        {"2pi of -inf", angle_2pi(MINF), IND},
        {"pm pi of -inf", angle_plus_minus_pi(MINF), IND},
        {"2pi of I", angle_2pi(IND), IND},
        {"2pi of IEEE inf", angle_2pi(P(HUGE_VAL)), IND},
        {"pm pi of IEEE -inf", angle_plus_minus_pi(P(-HUGE_VAL)), IND},
    });
    // Huge magnitudes are reduced in one step, into the range.
    for (double huge : {1e300, -1e300, 1e18, -7e15, 12345.678}) {
        // A loop subtracting single turns could not finish for 1e300: adjacent doubles there lie
        // much further apart than 2pi, so the subtraction would leave the value unchanged.
        P r = angle_2pi(P(huge));
        // The range checks alone would not be enough, because an indeterminate result stores 0.0
        // and passes both.
        EXPECT_TRUE(r.IsFinite()) << huge;
        EXPECT_GE(r.Value(), 0.0) << huge;
        EXPECT_LE(r.Value(), kTwoPi) << huge;
        P s = angle_plus_minus_pi(P(huge));
        EXPECT_GE(s.Value(), -kPi) << huge;
        EXPECT_LE(s.Value(), kPi) << huge;
    }
    // Near the range the one-step reduction agrees with subtracting turn by turn.
    double a = 40 * kTwoPi + 0.3;
    // Forty subtractions bring the value down to about 0.3. The strict comparison keeps an exact
    // 2pi, matching the closed upper end of the range.
    double stepwise = a;
    while (stepwise > kTwoPi) stepwise -= kTwoPi;
    EXPECT_TRUE(Same(angle_2pi(P(a)), P(stepwise)));
}

TEST(SCPrimitiveReal, AngleCompareAndBetween) {
    // The expected sign is that of a minus b wrapped into plus or minus pi, with -2 for opposite
    // directions and 0 for nearly equal ones. For 3.0 and -3.0 the difference 6 wraps to about
    // -0.28, hence -1.
    struct Cmp {
        double a, b;
        int expected;
    };
    for (auto const& c : std::vector<Cmp>{{0.1, 0.1 + 5e-9, 0},
                                          {0, kPi, -2},
                                          {0.5, 0, 1},
                                          {0, 0.5, -1},
                                          {0.1, kTwoPi + 0.1, 0},
                                          {3.0, -3.0, -1},
                                          {-3.0, 3.0, 1}})
        EXPECT_EQ(angle_compare(P(c.a), P(c.b)), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(angle_compare(PINF, F0), -1); // terminates; no direction to report

    // Between means on the shorter arc joining a and b, ends included and in either order, even
    // across zero as in the last row. Bounds exactly pi apart have no shorter arc, and the answer
    // is false.
    struct Btw {
        double x, a, b;
        bool expected;
    };
    for (auto const& c : std::vector<Btw>{{0.5, 0, 1, true},
                                          {2, 0, 1, false},
                                          {0.5, 0, kPi, false},
                                          {0, 0, 1, true},
                                          {1, 0, 1, true},
                                          {0.5, 1, 0, true},
                                          {-0.1, 0.2, -0.4, true}})
        EXPECT_EQ(angle_is_between(P(c.x), P(c.a), P(c.b)), c.expected) << c.x << " between " << c.a << " and " << c.b;
}

// Coefficients run from the cubic term down to the constant. The row with roots 1, 2 and 3 is
// indeterminate because no single root can be chosen, as is a zero leading coefficient.
TEST(SCPrimitiveReal, CubicSolution) {
    // Roots are compared to the last bit, so 0.9999999999999998 is expected for x^3 - 1, two
    // representable steps below 1. Reordering the arithmetic may change such digits.
    CheckAll({
        {"x^3 - 1", cubic_solution(P(1), P(0), P(0), P(-1)), P(0.9999999999999998)},
        {"x^3 - 2x - 5", cubic_solution(P(1), P(0), P(-2), P(-5)), P(2.0945514815423265)},
        {"x^3 + x + 1", cubic_solution(P(1), P(0), P(1), P(1)), P(-0.6823278038280196)},
        {"three real roots", cubic_solution(P(1), P(-6), P(11), P(-6)), IND},
        {"x^3 + 1", cubic_solution(P(1), P(0), P(0), P(1)), IND},
        {"not a cubic", cubic_solution(P(0), P(1), P(2), P(3)), IND},
    });
}

TEST(SCPrimitiveReal, Text) {
    struct Row {
        P value;
        // Below 32 the format is a count of significant digits; from 32 up, the excess over 32 is
        // a count of fixed decimals. So 5 gives 1.2346e+08 and 34 gives 0.33. Finite values very
        // near zero print as a plain 0 without a sign.
        int format;
        const char* text;
    };
    const Row rows[] = {
        {P(0.1), 15, "0.1"},
        {P(1e-13), 15, "0"},
        {P(-1e-13), 15, "0"},
        {P(1.0 / 3.0), 15, "0.333333333333333"},
        {P(1.0 / 3.0), 34, "0.33"},
        {P(2.5), 32 + 3, "2.500"},
        {P(123456789.0), 5, "1.2346e+08"},
        {P(-2.5), 15, "-2.5"},
        {PINF, 15, "infinity"},
        {MINF, 15, "-infinity"},
        {IND, 15, "indeterminate"},
        {P(1e300), 18, "1.00000000000000005e+300"},
    };
    for (auto const& r : rows) EXPECT_EQ(r.value.AsString(r.format), CEString(r.text)) << r.text;
    // Fixed notation of a huge value is written in full, never cut.
    CEString huge = P(-1e300).AsString(32 + 31);
    // The terms are the minus sign, 301 integer digits, the decimal point and 31 decimals, 334
    // characters in total.
    EXPECT_EQ(huge.size(), 1u + 301u + 1u + 31u);
    EXPECT_EQ(huge.substr(0, 5), L"-1000");

    // This overload returns the text without its minus sign and reports the sign through the
    // reference argument. Indeterminate reports not_negative.
    struct Signed {
        P value;
        const char* text;
        SCPrimitiveReal::Sign sign;
    };
    for (auto const& r :
         {Signed{P(-2.5), "2.5", SCPrimitiveReal::negative}, Signed{P(2.5), "2.5", SCPrimitiveReal::not_negative},
          Signed{MINF, "infinity", SCPrimitiveReal::negative},
          Signed{IND, "indeterminate", SCPrimitiveReal::not_negative}}) {
        SCPrimitiveReal::Sign sign = SCPrimitiveReal::negative;
        // Starting from the opposite of the expected sign makes the check fail if AsString leaves
        // the argument untouched.
        if (r.sign == SCPrimitiveReal::negative) sign = SCPrimitiveReal::not_negative;
        EXPECT_EQ(r.value.AsString(sign, 15), CEString(r.text)) << r.text;
        EXPECT_EQ(sign, r.sign) << r.text;
    }

    SCReal::Sign sign = SCReal::not_negative;
    EXPECT_EQ(SCReal(-2.5).AsString(sign, 15), CEString("2.5"));
    EXPECT_EQ(sign, SCReal::negative);
    // The variable still holds negative from the previous call, so this also shows that a positive
    // value resets it.
    EXPECT_EQ(SCReal(2.5).AsString(sign, 15), CEString("2.5"));
    EXPECT_EQ(sign, SCReal::not_negative);
    EXPECT_EQ(SCReal(nt_minus_infinity).AsString(15), CEString("-infinity"));
}

TEST(SCPrimitiveReal, ParsingTakesTheNumericPrefix) {
    struct Row {
        const char* text;
        double value;
    };
    // Leading blanks are skipped and reading stops at the first character that cannot continue the
    // number: "  -3e2xyz" gives -300 and ".5.5" gives 0.5. Hexadecimal is accepted, and text
    // without a number gives 0 instead of an error.
    for (auto const& r : {Row{"2.5", 2.5}, Row{"  -3e2xyz", -300.0}, Row{"abc", 0.0}, Row{"", 0.0}, Row{"0x10", 16.0},
                          Row{".5.5", 0.5}}) {
        EXPECT_TRUE(Same(P(CEString(r.text)), P(r.value))) << r.text;
        SCReal full{CEString(r.text)};
        EXPECT_TRUE(Same(full.Value(), P(r.value))) << r.text;
        // A parsed number is a constant, so its first derivative is zero.
        EXPECT_TRUE(Same(full.FirstDerivative(), F0)) << r.text;
    }
    // Characters are narrowed to their low byte: U+0131 becomes '1'.
    CEString wide(1, static_cast<wchar_t>(0x0131));
    // The low byte of 0x0131 is 0x31, the character code of '1', so the text parses as 1.
    EXPECT_TRUE(Same(P(wide), P(1.0)));
    // Whatever strtod returns, the kind stays finite.
    EXPECT_EQ(P(CEString("inf")).Kind(), nt_finite);
    // 1e999 is beyond the double range, so strtod returns an infinity, which is stored under the
    // finite kind.
    EXPECT_EQ(P(CEString("1e999")).Kind(), nt_finite);
}

} // namespace
