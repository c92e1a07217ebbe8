// Differential test of LongInteger against GMP on random operands.
#include "algebra/LongInteger.h"

#include <gtest/gtest.h>

#ifdef LUMBRA_HAVE_GMP
#include <gmpxx.h>

#include <random>
#include <string>

namespace {

// Random operands of 1 to 2000 bits, with a share of shapes that stress
// carries and quotient-digit corrections: runs of ones, powers of two and
// values just around them.
class OperandSource {
public:
    explicit OperandSource(unsigned seed, unsigned max_bits = 2000) : m_engine(seed), m_max_bits(max_bits) {}

    mpz_class Next() {
        const unsigned bits = 1 + unsigned(m_engine() % m_max_bits);
        mpz_class x;
        switch (m_engine() % 8) {
        case 0: // 2^bits - 1
            mpz_ui_pow_ui(x.get_mpz_t(), 2, bits);
            x -= 1;
            break;
        case 1: // 2^bits +- small
            mpz_ui_pow_ui(x.get_mpz_t(), 2, bits);
            x += long(m_engine() % 5) - 2;
            break;
        default:
            for (unsigned filled = 0; filled < bits; filled += 64) {
                x <<= 64;
                x += mpz_class(std::to_string(m_engine()));
            }
            x >>= (bits + 63) / 64 * 64 - bits;
            break;
        }
        if (m_engine() % 2) x = -x;
        return x;
    }

    // A divisor whose length relates to the dividend's, so that every branch
    // of the division (one digit, shorter, equal length, longer) is reached.
    mpz_class DivisorFor(const mpz_class& a) {
        mpz_class b = Next();
        const size_t abits = mpz_sizeinbase(a.get_mpz_t(), 2);
        switch (m_engine() % 4) {
        case 0: b = long(m_engine() % 65535) + 1; break;
        case 1: b >>= unsigned(m_engine() % m_max_bits); break;
        case 2:
            if (abits > 1) b = a / (long(m_engine() % 1000) + 2) + long(m_engine() % 3);
            break;
        default: break;
        }
        if (b == 0) b = 1;
        if (m_engine() % 2) b = -b;
        return b;
    }

private:
    std::mt19937_64 m_engine;
    unsigned m_max_bits;
};

LongInteger FromGmp(const mpz_class& x) { return LongInteger(std::string_view(x.get_str())); }
std::string Text(const LongInteger& x) { return x.AsStdString(); }

int Code(int cmp) { return cmp == 0 ? 0 : (cmp > 0 ? 1 : 2); }

// remainder with the quotient's sign rule: negative when exactly one operand is
mpz_class ExpectedRemainder(const mpz_class& a, const mpz_class& b) {
    mpz_class r = abs(a) % abs(b);
    return (sgn(a) < 0) != (sgn(b) < 0) ? mpz_class(-r) : r;
}

void CheckArithmetic(OperandSource& source, int count) {
    for (int i = 0; i < count; ++i) {
        const mpz_class a = source.Next();
        const mpz_class b = source.DivisorFor(a);
        const LongInteger la = FromGmp(a), lb = FromGmp(b);
        const std::string label = a.get_str() + " , " + b.get_str();
        ASSERT_EQ(Text(la), a.get_str()) << "decimal round trip";
        ASSERT_TRUE(la.IsNormalised() && lb.IsNormalised()) << label;

        EXPECT_EQ(Text(la + lb), mpz_class(a + b).get_str()) << "sum of " << label;
        EXPECT_EQ(Text(la - lb), mpz_class(a - b).get_str()) << "difference of " << label;
        EXPECT_EQ(Text(la * lb), mpz_class(a * b).get_str()) << "product of " << label;
        EXPECT_EQ(la.Compare(lb), Code(cmp(a, b))) << "comparison of " << label;

        LongInteger remainder;
        const LongInteger quotient = la.QuotientRemainder(lb, remainder);
        EXPECT_EQ(Text(quotient), mpz_class(a / b).get_str()) << "quotient of " << label;
        EXPECT_EQ(Text(remainder), ExpectedRemainder(a, b).get_str()) << "remainder of " << label;
        EXPECT_TRUE(quotient.IsNormalised() && remainder.IsNormalised()) << label;

        mpz_class g;
        mpz_gcd(g.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        EXPECT_EQ(Text(GCD(la, lb)), g.get_str()) << "gcd of " << label;
        mpz_class l;
        mpz_lcm(l.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        if ((sgn(a) < 0) != (sgn(b) < 0)) l = -l;
        EXPECT_EQ(Text(LCM(la, lb)), l.get_str()) << "lcm of " << label;

        LongInteger x, y;
        const LongInteger eg = ExtendedGCD(la, lb, x, y);
        EXPECT_EQ(Text(eg), g.get_str()) << "extended gcd of " << label;
        const mpz_class bezout = abs(a) * mpz_class(Text(x)) + abs(b) * mpz_class(Text(y));
        EXPECT_EQ(bezout, g) << "Bezout identity for " << label;
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(LongIntegerGmp, ArithmeticMatchesGmp) {
    OperandSource source(20261213);
    CheckArithmetic(source, 3000);
}

// Operands past the sizes kept in stack buffers.
TEST(LongIntegerGmp, LargeOperandsMatchGmp) {
    OperandSource source(99, 20000);
    CheckArithmetic(source, 40);
}

TEST(LongIntegerGmp, PowersAndShiftsMatchGmp) {
    OperandSource source(7);
    for (int i = 0; i < 500; ++i) {
        mpz_class a = source.Next();
        a >>= unsigned(mpz_sizeinbase(a.get_mpz_t(), 2) * 7 / 8); // keep powers small
        const unsigned e = unsigned(i % 13);
        mpz_class p;
        mpz_pow_ui(p.get_mpz_t(), a.get_mpz_t(), e);
        const LongInteger la = FromGmp(a);
        EXPECT_EQ(Text(la.Power(static_cast<unsigned short>(e))), p.get_str()) << a.get_str() << " ^ " << e;

        LongInteger d = la;
        d.Double();
        EXPECT_EQ(Text(d), mpz_class(a * 2).get_str());
        LongInteger h = la;
        h.Half();
        h.RemoveMinusZero();
        EXPECT_EQ(Text(h), mpz_class(a / 2).get_str()); // truncation toward zero
    }
}

} // namespace
#endif
