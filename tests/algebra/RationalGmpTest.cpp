// Differential test of Rational arithmetic against GMP's mpq on fractions
// whose denominators share factors, so that every reduction step is reached.
#include "algebra/Rational.h"

#include <gtest/gtest.h>

#ifdef LUMBRA_HAVE_GMP
#include <gmpxx.h>

#include <random>
#include <string>

namespace {

std::string Text(const Rational& q) {
    if (q.Denominator().IsOne()) return q.Numerator().AsStdString();
    return q.Numerator().AsStdString() + "/" + q.Denominator().AsStdString();
}

Rational FromGmp(const mpq_class& q) {
    return Rational(LongInteger(std::string_view(q.get_num().get_str())),
                    LongInteger(std::string_view(q.get_den().get_str())));
}

// Numerators and denominators built from a few small primes and a random
// cofactor, so that gcds of denominators, of numerators with the other
// denominator, and of the sum with the common factor are often not 1.
class FractionSource {
public:
    explicit FractionSource(unsigned seed) : m_engine(seed) {}

    mpz_class Part(bool allow_zero) {
        static const unsigned long kPrimes[] = {2, 3, 5, 7, 11, 13};
        mpz_class x = 1;
        for (unsigned long p : kPrimes) {
            for (unsigned e = unsigned(m_engine() % 4); e > 0; --e) x *= p;
        }
        switch (m_engine() % 4) {
        case 0: break;
        case 1: x *= mpz_class(std::to_string(m_engine())); break;
        case 2:
            x *= mpz_class(std::to_string(m_engine()));
            x *= mpz_class(std::to_string(m_engine()));
            break;
        default: x = mpz_class(std::to_string(m_engine() % 5)); break;
        }
        if (x == 0 && !allow_zero) x = 1;
        return x;
    }

    mpq_class Next() {
        mpq_class q(Part(true), Part(false));
        q.canonicalize();
        if (m_engine() % 2) q = -q;
        return q;
    }

private:
    std::mt19937_64 m_engine;
};

TEST(RationalGmp, ArithmeticMatchesMpq) {
    FractionSource source(4242);
    for (int i = 0; i < 2000; ++i) {
        const mpq_class a = source.Next(), b = source.Next();
        const Rational ra = FromGmp(a), rb = FromGmp(b);
        const std::string label = a.get_str() + " and " + b.get_str();
        struct Case {
            const char* name;
            Rational ours;
            mpq_class theirs;
        };
        const Case cases[] = {{"sum", ra + rb, a + b}, {"difference", ra - rb, a - b}, {"product", ra * rb, a * b}};
        for (const Case& c : cases) {
            EXPECT_EQ(Text(c.ours), c.theirs.get_str()) << c.name << " of " << label;
            EXPECT_TRUE(c.ours.IsCanonical()) << c.name << " of " << label;
        }
        if (b != 0) {
            const Rational quotient = ra / rb;
            EXPECT_EQ(Text(quotient), mpq_class(a / b).get_str()) << "quotient of " << label;
            EXPECT_TRUE(quotient.IsCanonical()) << "quotient of " << label;
        }
        if (::testing::Test::HasFailure()) break;
    }
}

mpq_class Fraction(long numerator, long denominator) {
    mpq_class q{mpz_class(numerator), mpz_class(denominator)};
    q.canonicalize();
    return q;
}

// Long chains keep growing denominators: the harmonic sum, the alternating
// one (numerators -1 and 1, which skip a product), a sum of terms whose
// denominators are large powers of two and three (common factors of many
// words), and a product of fractions that cancel in part.
TEST(RationalGmp, GrowingChainsMatchMpq) {
    Rational sum, alternating, powers, product(short(1), short(1));
    mpq_class expected_sum = 0, expected_alternating = 0, expected_powers = 0, expected_product = 1;
    for (int k = 1; k <= 400; ++k) {
        sum = sum + Rational(LongInteger(short(1)), LongInteger(k));
        expected_sum += Fraction(1, k);
        alternating = alternating + Rational(LongInteger(short(k % 2 ? -1 : 1)), LongInteger(k));
        expected_alternating += Fraction(k % 2 ? -1 : 1, k);
        const LongInteger power = LongInteger(short(k % 2 ? 2 : 3)).Power(static_cast<unsigned short>(k * 4));
        powers = powers + Rational(LongInteger(k % 5 - 2), power);
        mpz_class expected_power;
        mpz_ui_pow_ui(expected_power.get_mpz_t(), k % 2 ? 2 : 3, (unsigned long)(k * 4));
        mpq_class term{mpz_class(k % 5 - 2), expected_power};
        term.canonicalize();
        expected_powers += term;
        const Rational factor(LongInteger(k + 1), LongInteger(2 * k + 3));
        product = product * factor;
        expected_product *= Fraction(k + 1, 2 * k + 3);
    }
    EXPECT_EQ(Text(sum), expected_sum.get_str());
    EXPECT_EQ(Text(alternating), expected_alternating.get_str());
    EXPECT_EQ(Text(powers), expected_powers.get_str());
    EXPECT_TRUE(sum.IsCanonical() && alternating.IsCanonical() && powers.IsCanonical());
    EXPECT_EQ(Text(product), expected_product.get_str());
}

} // namespace
#endif
