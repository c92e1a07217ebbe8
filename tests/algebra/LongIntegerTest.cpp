/*
 * Checks LongInteger against fixed expected results, from construction and text through
 * arithmetic, comparison and floating conversion to the byte stream and copying. Values mostly
 * enter as decimal text through L and leave as text through S, so a fault in parsing or printing
 * shows up in nearly every test. Many tests also look below the text, at the sign, the normal form
 * and the base-65536 digits, which GetDigit numbers from the lowest. Results too long for the
 * 16-bit digit count become a marked overflow value, and several tests follow that mark through
 * later operations. The tests share no state, and the one that uses random numbers has a fixed
 * seed, so a failure repeats.
 */
#include "algebra/LongInteger.h"

#include "algebra/SCPrimitiveReal.h"
#include "base/CEString.h"
#include "base/SCFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Text lets a test name operands wider than any machine integer. The explicit string_view picks
// the same constructor for every literal.
LongInteger L(const char* text) { return LongInteger(std::string_view(text)); }
std::string S(const LongInteger& x) { return x.AsStdString(); }

// 2^bits as a long integer.
LongInteger Pow2(unsigned bits) { return LongInteger(short(2)).Power(static_cast<unsigned short>(bits)); }

TEST(LongInteger, ConstructorsFromMachineIntegers) {
    // The magnitude 32768 does not fit in a short, so the constructor cannot simply negate its
    // argument in that type.
    EXPECT_EQ(S(LongInteger(short(-32768))), "-32768");
    EXPECT_EQ(LongInteger(short(-32768)).GetDigit(0), 32768);
    EXPECT_EQ(S(LongInteger(static_cast<unsigned short>(65535), true)), "-65535");
    EXPECT_EQ(S(LongInteger(2147483647)), "2147483647");
    // Written as a difference because 2147483648 is no int literal: its negation would have a
    // wider type and select another constructor.
    EXPECT_EQ(S(LongInteger(-2147483647 - 1)), "-2147483648");
    EXPECT_EQ(S(LongInteger(4294967295L)), "4294967295");
    // 4294967295 is 65535 * 65536 + 65535, hence two digits.
    EXPECT_EQ(LongInteger(4294967295L).GetLength(), 2u);
    EXPECT_EQ(S(LongInteger(-9223372036854775807L - 1)), "-9223372036854775808");
    // high word above the low word; only the low 32 bits of each count
    EXPECT_EQ(S(LongInteger(1UL, 2UL, false)), "4294967298");
    // Cut to 32 bits the words are 1 and 4294967295, so the magnitude is 2^32 + 4294967295 =
    // 8589934591.
    EXPECT_EQ(S(LongInteger(0x100000001UL, 0x1FFFFFFFFUL, true)), "-8589934591");
    EXPECT_EQ(S(LongInteger(0UL, 0UL, true)), "0");
    // a zero built with the sign flag is still an ordinary zero
    EXPECT_EQ(LongInteger(static_cast<unsigned short>(0), true).Compare(LongInteger()), 0);
    EXPECT_FALSE(LongInteger(0UL, 0UL, true).IsNegative());
    // A zero high word adds no leading zero digits; the length counts only up to the highest
    // nonzero digit.
    EXPECT_EQ(LongInteger(0UL, 7UL, false).GetLength(), 1u);
}

// Input and expected output are separate columns because printing gives one canonical form: no
// leading zeros, no sign on zero, and 0 for text without digits.
TEST(LongInteger, DecimalTextRoundTrip) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"123456789012345678901234567890", "123456789012345678901234567890"},
        {"-0042", "-42"},
        {"0", "0"},
        {"", "0"},
        {"-", "0"},
        {"-0", "0"},
        {"000000000000000000000", "0"},
        {"65536", "65536"},
        {"-4294967296", "-4294967296"},
        {"1000000000", "1000000000"},
        {"999999999999999999", "999999999999999999"},
        {"100000000000000000000", "100000000000000000000"},
        {"-1000000000000000000000000000000000000001", "-1000000000000000000000000000000000000001"},
    };
    for (const Case& c : cases) {
        LongInteger x = L(c.in);
        EXPECT_EQ(S(x), c.out) << "parsing \"" << c.in << "\"";
        EXPECT_TRUE(x.IsNormalised()) << c.in;
    }
    // A zero read from "-" or "-0" equals an ordinary zero.
    EXPECT_EQ(L("-").Compare(short(0)), 0);
    EXPECT_EQ(L("-0").Compare(LongInteger()), 0);
    // The digits of 2^64 + 1 are 1, 0, 0, 0, 1.
    LongInteger big = L("18446744073709551617");
    // Fatal on a mismatch, so that digit 4 is not read from a shorter number.
    ASSERT_EQ(big.GetLength(), 5u);
    EXPECT_EQ(big.GetDigit(0), 1);
    EXPECT_EQ(big.GetDigit(4), 1);
    EXPECT_EQ(big.GetDigit(2), 0);
}

// The operands are chosen so that one carry or borrow crosses every digit. 4294967295 has the
// digits 65535, 65535; adding 1 clears both and appends a third digit, while subtracting 1 from
// 4294967296 undoes this and has to drop the emptied top digit.
TEST(LongInteger, CarryRunsThroughWholeDigits) {
    const LongInteger max32 = L("4294967295");
    const LongInteger one(short(1));
    EXPECT_EQ(S(max32 + one), "4294967296");
    EXPECT_EQ(S(one + max32), "4294967296");
    EXPECT_EQ((one + max32).GetLength(), 3u);
    LongInteger x = L("4294967296");
    x -= one;
    EXPECT_EQ(S(x), "4294967295");
    EXPECT_EQ(x.GetLength(), 2u);
    LongInteger self = L("65535");
    // Source and target are one object here, so each digit has to be read before it is
    // overwritten. 65535 + 65535 = 131070 also grows the number by a digit in the middle of the
    // operation.
    self += self;
    EXPECT_EQ(S(self), "131070");
    LongInteger const& same = self; // a reference, so the deliberate self-subtraction draws no warning
    self -= same;
    EXPECT_TRUE(self.IsZero());
}

// With unlike signs an addition subtracts the smaller magnitude from the larger and takes the sign
// of the larger: 7 + -10 gives 10 - 7 = 3, then -3. The table has either operand as the larger
// one, in both sign combinations, and the equal case, which ends in zero.
TEST(LongInteger, SignedAdditionAndZero) {
    struct Case {
        const char *a, *b, *sum, *difference;
    };
    const Case cases[] = {
        {"-5", "5", "0", "-10"},
        {"5", "5", "10", "0"},
        {"7", "-10", "-3", "17"},
        {"-7", "10", "3", "-17"},
        {"-7", "-10", "-17", "3"},
        {"100000000000000000000", "-1", "99999999999999999999", "100000000000000000001"},
        {"-1", "100000000000000000000", "99999999999999999999", "-100000000000000000001"},
    };
    for (const Case& c : cases) {
        LongInteger sum = L(c.a) + L(c.b);
        LongInteger diff = L(c.a) - L(c.b);
        EXPECT_EQ(S(sum), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(S(diff), c.difference) << c.a << " - " << c.b;
        EXPECT_TRUE(sum.IsNormalised());
        EXPECT_TRUE(diff.IsNormalised());
    }
    // Opposite operands cancel to an unsigned zero. A sign left over from -5 would make IsNegative
    // true for a value that prints as 0.
    LongInteger z = L("-5") + L("5");
    EXPECT_FALSE(z.IsNegative());
    EXPECT_EQ(z.Compare(LongInteger(short(0))), 0);
    LongInteger z2 = L("5") - L("5");
    EXPECT_EQ(z2, LongInteger(short(0)));
}

TEST(LongInteger, Multiplication) {
    struct Case {
        const char *a, *b, *product;
    };
    // 65535 * 65535 = 65534 * 65536 + 1 is the largest product of two digits. The row after it
    // does the same with 64-bit operands, (2^64 - 1)^2 = 2^128 - 2^65 + 1.
    const Case cases[] = {
        {"0", "-5", "0"},
        {"-3", "7", "-21"},
        {"-3", "-7", "21"},
        {"65535", "65535", "4294836225"},
        {"18446744073709551615", "18446744073709551615", "340282366920938463426481119284349108225"},
        {"-123456789012345678901234567890", "987654321098765432109876543210",
         "-121932631137021795226185032733622923332237463801111263526900"},
    };
    for (const Case& c : cases) {
        LongInteger p = L(c.a) * L(c.b);
        EXPECT_EQ(S(p), c.product) << c.a << " * " << c.b;
        EXPECT_TRUE(p.IsNormalised());
    }
    LongInteger sq = L("-99999999999999999999");
    // Both factors and the target are the same object, so the product cannot be built over the
    // operand's digits while they are still needed. The expected value is (10^20 - 1)^2 = 10^40 -
    // 2 * 10^20 + 1.
    sq *= sq;
    EXPECT_EQ(S(sq), "9999999999999999999800000000000000000001");
}

// The quotient is cut toward zero, and the remainder is negative when exactly one operand is,
// which differs from the % of C++. 7 by -2 gives -3 and -1, so a = q * b + r does not hold with
// signs: -3 * -2 - 1 is 5. What holds is the identity of magnitudes, 7 = 3 * 2 + 1. Code that
// rebuilds a dividend has to work with magnitudes.
TEST(LongInteger, DivisionSignsAndQuotients) {
    struct Case {
        const char *a, *b, *q, *r;
    };
    const Case cases[] = {
        {"7", "-2", "-3", "-1"},
        {"-7", "2", "-3", "-1"},
        {"-7", "-2", "3", "1"},
        {"3", "5", "0", "3"},
        {"-3", "5", "0", "-3"},
        {"6", "-3", "-2", "0"},
        // (2^31 - 1) * 2^16 by 2^31 + 2^16 - 1: the trial quotient digit 65535 is corrected downward
        {"140737488289792", "2147549183", "65534", "131070"},
        {"340282366920938463463374607431768211455", "18446744073709551617", "18446744073709551615", "0"},
        // a trial quotient word that survives the estimate test but is one too large: the divisor is added back
        {"57896044618658097708646941636650613544717097621216448811677614281724547563520",
         "3138550867693340381917894711603833208051177722232017256449", "18446744073709551614",
         "3138550867693340381917894711603833208032730978158307704834"},
        {"-340282366920938463463374607431768211456", "65537", "-5192217631581220737344928932233215", "-1"},
        {"123456789012345678901234567890123456789", "-98765432109876543210", "-1249999988609375000",
         "-15297067891529706789"},
    };
    for (const Case& c : cases) {
        LongInteger r;
        LongInteger q = L(c.a).QuotientRemainder(L(c.b), r);
        EXPECT_EQ(S(q), c.q) << c.a << " / " << c.b;
        EXPECT_EQ(S(r), c.r) << c.a << " % " << c.b;
        // The two operators have to agree with the combined call, including its sign rule for the
        // remainder.
        EXPECT_EQ(S(L(c.a) / L(c.b)), c.q);
        EXPECT_EQ(S(L(c.a) % L(c.b)), c.r);
        EXPECT_TRUE(q.IsNormalised());
        EXPECT_TRUE(r.IsNormalised());
    }
}

// The remainder argument may be the dividend or the divisor itself.
TEST(LongInteger, RemainderMayAliasAnOperand) {
    const char* dividends[] = {"-7", "123456789", "340282366920938463463374607431768211457",
                               "-98765432109876543210987654321"};
    // The divisors run from one digit up to one longer than three of the four dividends. In those
    // three cases the quotient is 0 and the remainder takes the dividend's magnitude, so the
    // aliased object is rewritten without any real division.
    const char* divisors[] = {"2", "-65537", "4294967311", "-18446744073709551629",
                              "1000000000000000000000000000000007"};
    for (const char* a : dividends) {
        for (const char* b : divisors) {
            LongInteger expected_r;
            // Reference results come from a call whose remainder is a separate object; the aliased
            // calls below are compared with them.
            const LongInteger expected_q = L(a).QuotientRemainder(L(b), expected_r);
            LongInteger x = L(a);
            // The remainder overwrites x, the dividend, so everything needed from it, its sign
            // included, has to be taken before the remainder is stored.
            LongInteger q = x.QuotientRemainder(L(b), x);
            EXPECT_EQ(S(q), S(expected_q)) << a << " / " << b << " into the dividend";
            EXPECT_EQ(S(x), S(expected_r)) << a << " / " << b << " into the dividend";
            LongInteger y = L(b);
            // The same with the divisor as the target; its sign decides the signs of both results
            // and must outlive the write.
            q = L(a).QuotientRemainder(y, y);
            EXPECT_EQ(S(q), S(expected_q)) << a << " / " << b << " into the divisor";
            EXPECT_EQ(S(y), S(expected_r)) << a << " / " << b << " into the divisor";
        }
    }
    LongInteger marked = LongInteger::Overflow();
    // With a marked dividend the remainder receives the divisor, here 5. As that write also erases
    // the mark, the quotient's own mark has to be decided from the operand's earlier state.
    LongInteger q = marked.QuotientRemainder(L("5"), marked);
    EXPECT_TRUE(q.IsOverflow());
    EXPECT_EQ(S(marked), "5");
}

// Division by zero neither throws nor marks the result: the quotient is 0 and the remainder
// argument keeps what it held before the call. The starting value -17 makes this visible. A caller
// has to test the divisor itself, since a quotient of 0 also arises from ordinary operands.
TEST(LongInteger, DivisionByZeroLeavesRemainderMagnitude) {
    LongInteger r = L("-17");
    LongInteger q = L("123456789012345678901").QuotientRemainder(LongInteger(), r);
    EXPECT_TRUE(q.IsZero());
    EXPECT_EQ(S(r), "-17");
}

TEST(LongInteger, GcdAndLcm) {
    struct Case {
        const char *a, *b, *gcd, *lcm;
    };
    // The gcd has no sign, while the lcm is negative when exactly one operand is: -12 and 18 give
    // 6 and -(12 * 18 / 6) = -36. A zero operand makes the lcm 0, also for the pair 0, 0, where
    // dividing by the gcd would mean dividing by zero. The long rows are 2^128 with 2^80, and a
    // product with one of its factors.
    const Case cases[] = {
        {"-12", "18", "6", "-36"},
        {"0", "7", "7", "0"},
        {"4", "6", "2", "12"},
        {"-4", "6", "2", "-12"},
        {"-4", "-6", "2", "12"},
        {"1", "-9", "1", "-9"},
        {"96", "1", "1", "96"},
        {"0", "0", "0", "0"},
        {"340282366920938463463374607431768211456", "1208925819614629174706176", "1208925819614629174706176",
         "340282366920938463463374607431768211456"},
        {"-121932631137021795226185032733622923332237463801111263526900", "987654321098765432109876543210",
         "987654321098765432109876543210", "-121932631137021795226185032733622923332237463801111263526900"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S(GCD(L(c.a), L(c.b))), c.gcd) << "gcd " << c.a << ", " << c.b;
        EXPECT_EQ(S(LCM(L(c.a), L(c.b))), c.lcm) << "lcm " << c.a << ", " << c.b;
    }
}

TEST(LongInteger, ExtendedGcdGivesBezoutCoefficients) {
    const char* pairs[][2] = {
        {"240", "46"}, {"-240", "46"},
        {"17", "5"},   {"5", "17"},
        {"12", "18"},  {"1024", "96"},
        {"7", "1"},    {"1", "7"},
        {"0", "9"},    {"123456789012345678901234567890", "9876543210987654321"},
    };
    for (auto& p : pairs) {
        LongInteger x, y;
        LongInteger a = L(p[0]), b = L(p[1]);
        LongInteger g = ExtendedGCD(a, b, x, y);
        // The coefficients belong to the magnitudes, not to the signed operands, so the signs are
        // cleared before the identity is checked. For -240 and 46 it reads 240 * x + 46 * y = 2,
        // which x = -9, y = 47 satisfies.
        LongInteger abs_a = a, abs_b = b;
        abs_a.ClearSign();
        abs_b.ClearSign();
        EXPECT_EQ(S(g), S(GCD(a, b))) << p[0] << ", " << p[1];
        // Only the identity is tested, because the coefficients are not unique: for 240 and 46,
        // adding 23 to x and taking 120 from y gives another valid pair.
        EXPECT_EQ(S(abs_a * x + abs_b * y), S(g)) << p[0] << ", " << p[1];
    }
    // A zero operand gives the other's magnitude, not 0.
    LongInteger x(short(9)), y(short(9));
    EXPECT_EQ(S(ExtendedGCD(L("0"), L("-9"), x, y)), "9");
    // x and y went in as 9, so the 0 and 1 prove that both outputs are written even when no
    // reduction step is needed.
    EXPECT_EQ(S(x), "0");
    EXPECT_EQ(S(y), "1");
    EXPECT_EQ(S(ExtendedGCD(L("-12"), L("0"), x, y)), "12");
    EXPECT_EQ(S(x), "1");
    EXPECT_EQ(S(y), "0");
    EXPECT_TRUE(ExtendedGCD(L("0"), L("0"), x, y).IsZero());
    // Here the exact pair is fixed, although others such as -8 and 1 would satisfy the identity
    // too.
    ExtendedGCD(L("1"), L("9"), x, y);
    EXPECT_EQ(S(x), "1");
    EXPECT_EQ(S(y), "0");
}

TEST(LongInteger, PowerBinomialFactorial) {
    // 0^0 counts as 1, so a zero exponent has to be handled before a zero base.
    EXPECT_EQ(S(LongInteger().Power(0)), "1");
    EXPECT_EQ(S(LongInteger().Power(3)), "0");
    EXPECT_EQ(S(LongInteger(short(-3)).Power(3)), "-27");
    EXPECT_EQ(S(LongInteger(short(-3)).Power(4)), "81");
    EXPECT_EQ(S(Pow2(100)), "1267650600228229401496703205376");
    EXPECT_EQ(S(LongInteger(short(10)).Power(30)), "1000000000000000000000000000000");
    EXPECT_EQ(S(LongInteger(short(5)).Binomial(2)), "10");
    // Choosing more elements than there are gives 0, not an overflow mark.
    EXPECT_EQ(S(LongInteger(short(5)).Binomial(7)), "0");
    EXPECT_EQ(S(LongInteger(short(5)).Binomial(5)), "1");
    EXPECT_EQ(S(LongInteger(short(100)).Binomial(50)), "100891344545564193334812497256");
    EXPECT_EQ(S(LongInteger(static_cast<unsigned short>(65535), false).Binomial(2)), "2147385345");
    // Binomial and Factorial accept only a non-negative value of one digit, at most 65535. The
    // limit is on the argument, not the result: 65536 over 2 would be just 2147450880, yet it is
    // marked.
    EXPECT_TRUE(L("65536").Binomial(2).IsOverflow());
    EXPECT_EQ(S(LongInteger(short(0)).Factorial()), "1");
    EXPECT_EQ(S(LongInteger(short(20)).Factorial()), "2432902008176640000");
    EXPECT_EQ(S(LongInteger(short(30)).Factorial()), "265252859812191058636308480000000");
    EXPECT_TRUE(L("65536").Factorial().IsOverflow());
    EXPECT_TRUE(LongInteger(short(-3)).Factorial().IsOverflow());
    // 1000! / 999! = 1000 checks the split product on larger ranges
    EXPECT_EQ(S(LongInteger(short(1000)).Factorial() / LongInteger(short(999)).Factorial()), "1000");
}

// The result lies above -|m|/2 and at most at |m|/2. 9 mod 5 leaves 4, which exceeds 2.5, so 5 is
// taken off to give -1. An exact half stays positive: 6 and -6 mod 4 both give 2. The sign of the
// modulus has no effect.
TEST(LongInteger, SymmetricModuloIsCongruentAndCentred) {
    struct Case {
        const char *x, *m, *r;
    };
    const Case cases[] = {
        {"7", "5", "2"}, {"9", "5", "-1"}, {"8", "5", "-2"}, {"-9", "5", "1"}, {"-7", "5", "-2"},
        {"6", "4", "2"}, {"7", "4", "-1"}, {"-6", "4", "2"}, {"5", "1", "0"},  {"9", "-5", "-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(S(L(c.x).SymmetricModulo(L(c.m))), c.r) << c.x << " mod " << c.m;
}

TEST(LongInteger, ShortAndBitQueries) {
    // The short range is symmetric, -32767 to 32767. -32768 is refused although a short could hold
    // it, as its magnitude is the same digit 32768 that is refused for the positive number.
    EXPECT_FALSE(LongInteger(short(-32768)).IsShort());
    EXPECT_FALSE(L("32768").IsShort());
    EXPECT_TRUE(LongInteger(short(32767)).IsShort());
    EXPECT_TRUE(LongInteger(short(-32767)).IsShort());
    EXPECT_EQ(LongInteger(short(-32767)).AsShort(), -32767);
    EXPECT_EQ(L("-4294967295").AsLong(), -4294967295L);
    EXPECT_EQ(L("65537").AsLong(), 65537L);
    LongInteger x = L("65538"); // digits 2, 1
    EXPECT_EQ(x.GetBit(0), 0);
    EXPECT_EQ(x.GetBit(1), 1);
    // Bit i is bit i % 16 of digit i / 16, so bit 16 is the lowest bit of digit 1.
    EXPECT_EQ(x.GetBit(16), 1);
    EXPECT_EQ(x.GetBit(17), 0);
    // A position past the top digit reads as 0, so callers need not check the length first.
    EXPECT_EQ(x.GetBit(200), 0);
}

TEST(LongInteger, DoubleAndHalf) {
    LongInteger x = L("32768");
    // The top bit of the only digit moves into a new one, and Half then has to give that digit up
    // again.
    x.Double();
    EXPECT_EQ(S(x), "65536");
    EXPECT_EQ(x.GetLength(), 2u);
    x.Half();
    EXPECT_EQ(S(x), "32768");
    EXPECT_EQ(x.GetLength(), 1u);
    LongInteger m = L("-3");
    m.Half();
    EXPECT_EQ(S(m), "-1"); // magnitude shifted, sign kept
    m.Half();
    EXPECT_TRUE(m.IsNegative()); // halving leaves the sign bit of a zero alone
    // Half can leave a zero that still carries a minus sign, so code that halves down to zero has
    // to call this before relying on the sign.
    m.RemoveMinusZero();
    EXPECT_EQ(S(m), "0");
    EXPECT_FALSE(m.IsNegative());
}

TEST(LongInteger, CompareOrdersSignsAndLengths) {
    const char* ascending[] = {"-4294967296", "-65536", "-65535", "-1", "0", "1", "65535", "65536", "4294967296"};
    const unsigned n = sizeof ascending / sizeof ascending[0];
    for (unsigned i = 0; i < n; ++i) {
        for (unsigned j = 0; j < n; ++j) {
            // Compare returns 0 for equal, 1 for greater and 2 for less. There is no negative
            // result, so a test such as Compare(x) < 0 would never be true.
            int expected = i == j ? 0 : (i > j ? 1 : 2);
            EXPECT_EQ(L(ascending[i]).Compare(L(ascending[j])), expected) << ascending[i] << " vs " << ascending[j];
        }
    }
    EXPECT_EQ(L("-1").Compare(short(0)), 2);
    EXPECT_EQ(L("1").Compare(short(0)), 1);
    EXPECT_EQ(L("65536").Compare(short(32767)), 1);
    // Only magnitudes count here: 65536 against 65535 gives 1, where the signed Compare puts the
    // negative number below.
    EXPECT_EQ(L("-65536").UnsignedCompare(L("65535")), 1);
    EXPECT_EQ(L("-7").UnsignedCompare(short(7)), 0);
}

// The wide constructor follows the same rules as the narrow one. In the last literal the escapes
// take exactly four and eight hex digits, so the 2 and the 3 after them are characters of their
// own.
TEST(LongInteger, WideTextRoundTrip) {
    EXPECT_EQ(LongInteger(CEString("-0042")).AsString(), CEString("-42"));
    EXPECT_EQ(LongInteger(CEString("123456789012345678901234567890")).AsString(),
              CEString("123456789012345678901234567890"));
    EXPECT_EQ(LongInteger(CEString("")).AsString(), CEString("0"));
    // characters that are not digits are skipped, wide ones included
    EXPECT_EQ(LongInteger(CEString(L"1\u00e92\U0001F6003")).AsString(), CEString("123"));
}

TEST(LongInteger, FloatingValue) {
    EXPECT_DOUBLE_EQ(L("-123456789").AsSCReal().AsDouble(), -123456789.0);
    EXPECT_DOUBLE_EQ(L("18446744073709551616").AsSCReal().AsDouble(), 18446744073709551616.0);
    EXPECT_EQ(L("0").AsSCReal().AsDouble(), 0.0);
    // Every number below 2^1024 has its value: 10^300 (63 digits) and 65536^63 (64);
    // 65536^64 is 2^1024, beyond every double, and a 64-digit number can reach it too.
    EXPECT_DOUBLE_EQ(L("10").Power(300).AsSCReal().AsDouble(), 1e300);
    EXPECT_DOUBLE_EQ(L("65536").Power(63).AsDouble(), std::ldexp(1.0, 1008));
    LongInteger top = L("65536").Power(64);
    EXPECT_EQ(top.GetLength(), 65u);
    // A value out of range turns into an indeterminate number, and into NaN as a plain double, not
    // into infinity.
    EXPECT_TRUE(top.AsSCReal().IsIndeterminate());
    EXPECT_TRUE(std::isnan(top.AsDouble()));
    LongInteger just_below = top - LongInteger(short(1));
    // The digit count alone cannot decide the range: 65536^63 has 64 digits and converts, while
    // this number has 64 digits too and rounds up to 2^1024.
    EXPECT_EQ(just_below.GetLength(), 64u);
    EXPECT_TRUE(just_below.AsSCReal().IsIndeterminate()) << "rounds to 2^1024";
    EXPECT_TRUE(std::isnan(just_below.AsDouble()));
    // 65536^60 - 1 has 60 digits and rounds to 2^960.
    LongInteger big = L("65536").Power(60);
    EXPECT_EQ(big.GetLength(), 61u);
    EXPECT_DOUBLE_EQ(big.AsSCReal().AsDouble(), std::ldexp(1.0, 960));
    LongInteger below = big - LongInteger(short(1));
    EXPECT_EQ(below.GetLength(), 60u);
    EXPECT_TRUE(below.AsSCReal().IsFinite());
    EXPECT_DOUBLE_EQ(below.AsSCReal().AsDouble(), std::ldexp(1.0, 960));
    EXPECT_DOUBLE_EQ(below.AsDouble(), std::ldexp(1.0, 960));
    LongInteger negative = below;
    negative.Negate();
    EXPECT_DOUBLE_EQ(negative.AsSCReal().AsDouble(), -std::ldexp(1.0, 960));
}

// The floating value is the sum of the digits from the lowest, each times its
// power of 65536, in SCReal arithmetic: the same bits to the last place
// (another order of summation rounds long values differently), and zero
// derivatives of positive sign.
TEST(LongInteger, FloatingValueRoundsAsTheDigitSum) {
    // Adds digit i times 65536^i from the lowest digit up, and applies the sign last, so that a
    // number and its negative round alike. p is multiplied once more after the top digit; for the
    // 60-digit limit asserted below it ends at 2^960, still within a double.
    auto reference = [](const LongInteger& x) {
        SCReal value{double(x.GetDigit(0))};
        SCReal p(65536.0);
        for (unsigned i = 1; i < x.GetLength(); ++i) {
            value += p * SCReal(double(x.GetDigit(i)));
            p = p * SCReal(65536.0);
        }
        return x.IsNegative() ? -value : value;
    };
    // Compares bit patterns instead of values: == would treat 0.0 and -0.0 as equal, and a
    // tolerance would hide a difference in the last place. The kind and both derivatives are part
    // of the text.
    auto bits = [](SCReal const& r) {
        auto one = [](SCPrimitiveReal v) {
            uint64_t b;
            const double d = v.Value();
            std::memcpy(&b, &d, sizeof b);
            return std::to_string(int(v.Kind())) + ":" + std::to_string(b);
        };
        return one(r.Value()) + " " + one(r.FirstDerivative()) + " " + one(r.SecondDerivative());
    };
    // A top digit of 65535 in the 60th place, with lower digits filled in, so that many additions
    // round.
    LongInteger sixty = L("65536").Power(59) * L("65535") + L("123456789123456789123456789");
    for (const LongInteger& x :
         {L("0"), L("1"), L("-1"), L("65535"), L("9007199254740993"), L("-9007199254740993"), L("18446744073709551615"),
          L("1267650600228229401496703205377"), L("-340282366920938463463374607431768211455"), sixty, L("0") - sixty,
          // values that the sum from the top digit or the
          // correctly rounded value would round otherwise
          L("607076888410727187573"), L("-886851920579451622398307383693"),
          L("1337554832799765699027188394048750327717331737985296600483651")}) {
        ASSERT_LE(x.GetLength(), 60u);
        EXPECT_EQ(bits(x.AsSCReal()), bits(reference(x))) << S(x);
    }
}

TEST(LongInteger, OverflowMarkIsCarriedAndNeverPrintedAsDigits) {
    // 65536^65535 would need 65536 digits, one more than the count can express.
    LongInteger huge = L("65536").Power(65535);
    ASSERT_TRUE(huge.IsOverflow());
    EXPECT_EQ(S(huge), "indeterminate");
    EXPECT_EQ(huge.AsString(), CEString("indeterminate"));
    EXPECT_TRUE(huge.AsSCReal().IsIndeterminate());
    EXPECT_TRUE(std::isnan(huge.AsDouble()));
    EXPECT_FALSE(huge.IsShort());
    // The mark has no short value; AsShort gives 0, so IsShort has to be asked first to tell it
    // from a real zero.
    EXPECT_EQ(huge.AsShort(), 0);

    LongInteger five(short(5));
    EXPECT_TRUE((five + huge).IsOverflow());
    EXPECT_TRUE((huge - five).IsOverflow());
    EXPECT_TRUE((five * huge).IsOverflow());
    EXPECT_TRUE(GCD(five, huge).IsOverflow());
    LongInteger r;
    LongInteger q = huge.QuotientRemainder(five, r);
    EXPECT_TRUE(q.IsOverflow());
    EXPECT_EQ(S(r), "5");
    q = five.QuotientRemainder(huge, r);
    EXPECT_TRUE(q.IsOverflow());
    EXPECT_EQ(S(r), "5");

    // marked values sort above all ordinary ones and equal each other
    EXPECT_EQ(huge.Compare(five), 1);
    EXPECT_EQ(five.Compare(huge), 2);
    EXPECT_EQ(huge.Compare(short(32767)), 1);
    EXPECT_EQ(huge.Compare(LongInteger::Overflow()), 0);
}

// The digit count is 16 bits: results that would need a 65536th digit are
// marked instead of wrapping the count.
TEST(LongInteger, DigitCountLimitMarksOverflow) {
    // Multiplication goes by the sum of the operand lengths. This square adds up to 65534 and
    // passes.
    const LongInteger base = L("65536").Power(32766); // 32767 digits
    LongInteger x = base * base;                      // 65536^65532: 65533 digits
    ASSERT_FALSE(x.IsOverflow());
    ASSERT_EQ(x.GetLength(), 65533u);
    // 47 is 2 * 16 + 15: the doublings add two digits and then move the single set bit to the top
    // of the last one, so one more doubling needs a new digit.
    for (int i = 0; i < 47; ++i) x.Double(); // 2^15 * 65536^65534: 65535 digits, top digit 32768
    ASSERT_FALSE(x.IsOverflow());
    ASSERT_EQ(x.GetLength(), 65535u);
    EXPECT_EQ(x.GetDigit(65534), 32768);

    LongInteger doubled = x;
    doubled.Double();
    EXPECT_TRUE(doubled.IsOverflow());
    LongInteger sum = x;
    sum += x;
    EXPECT_TRUE(sum.IsOverflow());
    EXPECT_EQ(S(sum), "indeterminate");
    // The sum of lengths is 65535 and the result is marked, although 65536^65533 itself would take
    // only 65534 digits. For the same reason even a product with 1 is marked below.
    EXPECT_TRUE((base * L("65536").Power(32767)).IsOverflow()); // 32767 + 32768 digits
    EXPECT_TRUE((x * LongInteger(short(1))).IsOverflow());
    // The borrow runs through 65534 zero digits up to the top one, which drops from 32768 to
    // 32767, so the length stays the same.
    LongInteger fits = x - LongInteger(short(1));
    EXPECT_FALSE(fits.IsOverflow());
    EXPECT_EQ(fits.GetLength(), 65535u);

    // decimal text: 10^315000 has 65401 digits, 10^316000 would need 65609
    const LongInteger below = L(("1" + std::string(315000, '0')).c_str());
    EXPECT_FALSE(below.IsOverflow());
    EXPECT_EQ(below.GetLength(), 65401u);
    EXPECT_TRUE(L(("1" + std::string(316000, '0')).c_str()).IsOverflow());
    // leading zeros do not count
    EXPECT_EQ(S(L((std::string(400000, '0') + "17").c_str())), "17");
}

using Bytes = std::vector<unsigned char>;

// Counting pass, then the writing pass; returns the body after the 12-byte header.
Bytes Serialize(const std::function<void(SCWriteFile&)>& write) {
    SCMemWriteFile file;
    // The callback runs twice and has to produce the same bytes each time, because the first run
    // settles the size of the buffer that the second one fills.
    write(file);
    file.Realize();
    write(file);
    SCBufObject* buffer = file.BufferObject();
    // The whole buffer is copied, header included; a caller that wants only the body skips the
    // first 12 bytes itself.
    return Bytes(buffer->m_data, buffer->m_data + buffer->m_size);
}

TEST(LongInteger, ByteStreamForm) {
    const Bytes bytes = Serialize([](SCWriteFile& f) { L("-65537").Write(f); });
    const Bytes body(bytes.begin() + 12, bytes.end());
    // flags (sign), count 2, digits 1 and 1, each little-endian
    EXPECT_EQ(body, (Bytes{0x01, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00}));

    const char* values[] = {"0", "-1", "65535", "-123456789012345678901234567890", "18446744073709551616"};
    for (const char* v : values) {
        const Bytes b = Serialize([&](SCWriteFile& f) { L(v).Write(f); });
        SCMemReadFile reader(b.data(), nullptr);
        // Starts at 77 so that reading back 0 proves the old value was replaced.
        LongInteger back(short(77));
        back.Read(reader);
        EXPECT_FALSE(reader.Failed()) << v;
        EXPECT_EQ(S(back), v);
        EXPECT_TRUE(back.IsNormalised()) << v;
    }
    const Bytes marked = Serialize([](SCWriteFile& f) { L("65536").Power(65535).Write(f); });
    SCMemReadFile reader(marked.data(), nullptr);
    LongInteger back;
    back.Read(reader);
    EXPECT_TRUE(back.IsOverflow());
}

TEST(LongInteger, DamagedStreamGivesZeroAndFails) {
    auto header_and = [](const Bytes& body) {
        Bytes out(12, 0);
        // The leading 64-bit size covers the header as well as the body; a 32-bit field follows it
        // and completes the 12 bytes.
        const int64_t total = int64_t(12 + body.size());
        const int32_t table = 1;
        std::memcpy(out.data(), &total, 8);
        std::memcpy(out.data() + 8, &table, 4);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    };
    struct Case {
        Bytes body;
        bool fails;
        const char* why;
    };
    // A body is one flag byte, a 32-bit count and then two bytes per digit. FF FF FF FF is a count
    // of -1, and 00 00 01 00 is 65536, one past the limit. The last two rows are odd but readable:
    // they do not fail the reader, and they are brought to a plain zero without sign or leading
    // digits.
    const Case cases[] = {
        {{0x00, 0xFF, 0xFF, 0xFF, 0xFF}, true, "negative count"},
        {{0x00, 0x00, 0x00, 0x01, 0x00}, true, "count beyond 16 bits"},
        {{0x00, 0x03, 0x00, 0x00, 0x00, 0x01, 0x00}, true, "digits missing"},
        {{0x01, 0x00, 0x00, 0x00, 0x00}, false, "no digits at all"},
        {{0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, false, "a zero with a sign and a leading zero digit"},
    };
    for (const Case& c : cases) {
        const Bytes bytes = header_and(c.body);
        SCMemReadFile reader(bytes.data(), int64_t(bytes.size()), nullptr);
        // Begins with a long nonzero value, so a failed read that left old digits or half of the
        // new ones would be seen.
        LongInteger x = L("12345678901234567890");
        x.Read(reader);
        EXPECT_EQ(reader.Failed(), c.fails) << c.why;
        EXPECT_TRUE(x.IsZero()) << c.why;
        EXPECT_TRUE(x.IsNormalised()) << c.why;
    }
}

TEST(LongInteger, CopiesAreDeep) {
    LongInteger a = L("123456789012345678901234567890");
    LongInteger b = a;
    b += LongInteger(short(1));
    EXPECT_EQ(S(a), "123456789012345678901234567890");
    LongInteger c = std::move(b);
    EXPECT_EQ(S(c), "123456789012345678901234567891");
    a = c;
    // Assigning to c after a = c would change a as well if the two shared their digits.
    c = LongInteger(short(4));
    EXPECT_EQ(S(a), "123456789012345678901234567891");
    LongInteger const& same = a; // a reference, so the deliberate self-assignment draws no warning
    // Self-assignment must not release or clear the digits before they are copied.
    a = same;
    EXPECT_EQ(S(a), "123456789012345678901234567891");
}

// Values of a few words reuse freed word arrays. Seeded churn over many slots
// (products that grow and shrink, copies, moves, assignments between slots,
// destruction) must leave every value its own words: each slot is checked
// against its decimal text after every step.
TEST(LongInteger, SmallValuesKeepTheirOwnWords) {
    std::mt19937_64 engine(8128);
    constexpr size_t kSlots = 96;
    std::vector<LongInteger> values(kSlots);
    std::vector<std::string> texts(kSlots, "0");
    auto random_value = [&] {
        LongInteger x(short(1));
        // Up to nine 64-bit factors give at most 576 bits, or 36 digits, so the slots hold arrays
        // of many different small sizes.
        const unsigned factors = 1 + unsigned(engine() % 9);
        for (unsigned i = 0; i < factors; ++i)
            x *= LongInteger(static_cast<unsigned long>(engine() >> 32), static_cast<unsigned long>(engine()), false);
        if (engine() % 3 == 0) x.Negate();
        return x;
    };
    for (int step = 0; step < 2000; ++step) {
        const size_t i = engine() % kSlots, j = engine() % kSlots;
        switch (engine() % 6) {
        case 0: values[i] = random_value(); break;
        case 1: values[i] = values[j]; break;
        case 2: values[i] = std::move(values[j]); break;
        case 3:
            values[i] = values[i] * values[j];
            // Products of products would keep growing; anything over 48 digits is replaced, which
            // keeps the values small enough for their arrays to be reused.
            if (values[i].GetLength() > 48) values[i] = random_value();
            break;
        case 4: values[i] = LongInteger(short(engine() % 100)); break;
        default: {
            // The copy dies at the end of this case, so its words are freed while the new sum and
            // all other slots live on.
            LongInteger copy(values[j]);
            values[i] = copy + values[i];
            break;
        }
        }
        // A moved-from value is zero.
        if (i != j) texts[j] = S(values[j]);
        // The expected text is taken from the value just computed, so this test does not judge the
        // arithmetic. It detects a slot that changes later, when some other slot is written.
        texts[i] = S(values[i]);
        // Every slot is checked after every step, so the first stray write is reported with the
        // step that caused it.
        for (size_t k = 0; k < kSlots; ++k) ASSERT_EQ(S(values[k]), texts[k]) << "slot " << k << " at step " << step;
    }
}

} // namespace
