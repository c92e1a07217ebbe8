/*
 * Checks Rational on small hand-worked values by comparing its printed numerator and denominator
 * with literal text. The helpers build operands from decimal text or shorts and print results, and
 * tables of cases feed them to construction, arithmetic, powers, ordering and serialisation. Zero
 * denominators are ordinary expected results here (1/0, -1/0 and 0/0), not errors. Parts marked as
 * overflowed are the exception to reduction and sign normalisation.
 */
#include "algebra/Rational.h"

#include "base/SCFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

LongInteger L(const char* text) { return LongInteger(std::string_view(text)); }

// Prints the denominator even when it is 1, so an integer reads "2/1" and the expected strings
// must spell it out.
std::string S(const Rational& r) { return r.Numerator().AsStdString() + "/" + r.Denominator().AsStdString(); }

Rational Q(short n, short d) { return Rational(n, d); }

TEST(Rational, CanonicalForm) {
    struct Case {
        const char *n, *d, *expected;
    };
    // The sign moves to the numerator, zero becomes 0/1, and a nonzero numerator over zero keeps
    // only its sign. The last row is -2^128 over 2^100, which leaves -2^28 over 1.
    const Case cases[] = {
        {"6", "-4", "-3/2"},
        {"0", "-5", "0/1"},
        {"-3", "0", "-1/0"},
        {"7", "0", "1/0"},
        {"0", "0", "0/0"},
        {"-6", "-4", "3/2"},
        {"10", "5", "2/1"},
        {"123456789012345678901234567890", "-987654321098765432109876543210", "-13717421/109739369"},
        {"-340282366920938463463374607431768211456", "1267650600228229401496703205376", "-268435456/1"},
    };
    for (const Case& c : cases) {
        Rational r(L(c.n), L(c.d));
        EXPECT_EQ(S(r), c.expected) << c.n << " / " << c.d;
        EXPECT_TRUE(r.IsCanonical()) << c.n << " / " << c.d;
    }
    EXPECT_EQ(S(Q(-1, 2)), "-1/2");
    EXPECT_EQ(S(Rational(L("-42"))), "-42/1");
}

TEST(Rational, Arithmetic) {
    struct Case {
        Rational a, b;
        const char *sum, *difference, *product, *quotient;
    };
    const Case cases[] = {
        {Q(1, 2), Q(1, 3), "5/6", "1/6", "1/6", "3/2"},     {Q(1, 2), Q(1, 2), "1/1", "0/1", "1/4", "1/1"},
        {Q(3, 1), Q(1, 2), "7/2", "5/2", "3/2", "6/1"},     {Q(1, 2), Q(3, 1), "7/2", "-5/2", "3/2", "1/6"},
        {Q(-2, 3), Q(5, 6), "1/6", "-3/2", "-5/9", "-4/5"}, {Q(5, 6), Q(1, 6), "1/1", "2/3", "5/36", "5/1"},
        {Q(0, 1), Q(-7, 3), "-7/3", "7/3", "0/1", "0/1"},
    };
    for (const Case& c : cases) {
        const std::string label = S(c.a) + " and " + S(c.b);
        EXPECT_EQ(S(c.a + c.b), c.sum) << label;
        EXPECT_EQ(S(c.a - c.b), c.difference) << label;
        EXPECT_EQ(S(c.a * c.b), c.product) << label;
        EXPECT_EQ(S(c.a / c.b), c.quotient) << label;
        EXPECT_TRUE((c.a + c.b).IsCanonical() && (c.a * c.b).IsCanonical() && (c.a / c.b).IsCanonical()) << label;
    }
    Rational r = Q(3, 4);
    r.AddInteger(L("-2"));
    EXPECT_EQ(S(r), "-5/4");
}

TEST(Rational, ZeroDenominatorsPropagate) {
    Rational zero = Q(0, 1);
    // Inverting 0/1 swaps the parts to 1/0; multiplying that by 0/1 then gives 0 over 0.
    zero.Invert();
    EXPECT_EQ(S(zero), "1/0");
    EXPECT_EQ(S(zero * Q(0, 1)), "0/0");
    EXPECT_EQ(S(Q(1, 2) / Q(0, 1)), "1/0");
    EXPECT_EQ(S(Q(-1, 2) / Q(0, 1)), "-1/0");
    EXPECT_EQ(S(Q(1, 0) + Q(3, 1)), "1/0");
    EXPECT_EQ(S(Q(1, 0) + Q(-1, 0)), "0/0");
    EXPECT_EQ(S(Q(0, 0) + Q(1, 2)), "0/0");
}

TEST(Rational, PowersAndInverse) {
    EXPECT_EQ(S(Q(2, 3).Power(-2)), "9/4");
    EXPECT_EQ(S(Q(-2, 3).Power(-3)), "-27/8");
    EXPECT_EQ(S(Q(-2, 3).Power(3)), "-8/27");
    EXPECT_EQ(S(Q(-2, 3).Power(0)), "1/1");
    // Exponent zero gives 1/1 even for a zero base, while a negative exponent on zero gives 1/0.
    EXPECT_EQ(S(Q(0, 1).Power(0)), "1/1");
    EXPECT_EQ(S(Q(0, 1).Power(-1)), "1/0");
    EXPECT_EQ(S(Q(1, 2).Power(100)), "1/1267650600228229401496703205376");
    Rational r = Q(-2, 3);
    r.Invert();
    EXPECT_EQ(S(r), "-3/2");
    Rational i = Q(5, 1);
    i.Invert();
    EXPECT_EQ(S(i), "1/5");
}

TEST(Rational, Compare) {
    // Compare returns 0 for equal, 1 when the left side is greater and 2 when it is smaller; it is
    // not a negative/positive result. For example, 2/3 against 3/5 compares 10 with 9 and gives 1.
    EXPECT_EQ(Q(1, 3).Compare(Rational(L("2"), L("6"))), 0);
    EXPECT_EQ(Q(-1, 2).Compare(Q(1, 3)), 2);
    EXPECT_EQ(Q(1, 3).Compare(Q(-1, 2)), 1);
    EXPECT_EQ(Q(2, 3).Compare(Q(3, 5)), 1);
    EXPECT_EQ(Q(-2, 3).Compare(Q(-3, 5)), 2);
    EXPECT_EQ(Q(7, 1).Compare(Q(-7, 1)), 1);
    EXPECT_EQ(Q(1, 0).Compare(Q(1000, 1)), 1);
}

TEST(Rational, OverflowPartsAreLeftUnreduced) {
    LongInteger huge = L("65536").Power(65535);
    ASSERT_TRUE(huge.IsOverflow());
    Rational r(huge, L("-4"));
    EXPECT_TRUE(r.Numerator().IsOverflow());
    // The denominator keeps its minus sign, which a reduced fraction would have moved to the
    // numerator.
    EXPECT_EQ(r.Denominator().AsStdString(), "-4");
    EXPECT_TRUE((r + Q(1, 3)).Numerator().IsOverflow());
}

TEST(Rational, ByteStreamRoundTripStaysCanonical) {
    const Rational values[] = {Q(-3, 2), Q(0, 1), Q(1, 0), Q(0, 0), Rational(L("-123456789012345678901"), L("7"))};
    for (const Rational& v : values) {
        SCMemWriteFile file;
        v.Write(file);
        // The same value is written before and after Realize, and the buffer is read only after
        // the second pass, so keep both writes identical.
        file.Realize();
        v.Write(file);
        SCBufObject* buffer = file.BufferObject();
        SCMemReadFile reader(buffer->m_data, nullptr);
        // Starts at 5/7, which is not among the values, so a Read that changed nothing would fail
        // the comparison.
        Rational back(short(5), short(7));
        back.Read(reader);
        EXPECT_FALSE(reader.Failed());
        EXPECT_EQ(S(back), S(v));
    }
    // A fraction written out of canonical form (6 over -4) reads back canonical.
    SCMemWriteFile file;
    // Writes the two integers directly, numerator first, because building a Rational would already
    // reduce them. Reading them back must do the reduction: 6 over -4 becomes -3/2.
    auto write = [](SCWriteFile& f) {
        L("6").Write(f);
        L("-4").Write(f);
    };
    write(file);
    file.Realize();
    write(file);
    SCMemReadFile reader(file.BufferObject()->m_data, nullptr);
    Rational back;
    back.Read(reader);
    EXPECT_EQ(S(back), "-3/2");
}

} // namespace
