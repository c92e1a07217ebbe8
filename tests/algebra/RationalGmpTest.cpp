// Differential test of Rational arithmetic against GMP's mpq on fractions
// whose denominators share factors, so that every reduction step is reached.
#include "algebra/Rational.h"

#include <gtest/gtest.h>

#ifdef LUMBRA_HAVE_GMP
#include <gmpxx.h>

#include "GmpTestSupport.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using gmptest::ToGmpBinary;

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

// a + b, a - b, a b and, for a nonzero b, a / b as mpq gives them, each in
// canonical form.
void ExpectArithmeticMatches(const mpq_class& a, const mpq_class& b) {
    const Rational ra = FromGmp(a), rb = FromGmp(b);
    const std::string label = a.get_str() + " and " + b.get_str();
    struct Case {
        const char* name;
        Rational ours;
        mpq_class theirs;
    };
    std::vector<Case> cases = {{"sum", ra + rb, a + b}, {"difference", ra - rb, a - b}, {"product", ra * rb, a * b}};
    if (b != 0) cases.push_back({"quotient", ra / rb, a / b});
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.ours), c.theirs.get_str()) << c.name << " of " << label;
        EXPECT_TRUE(c.ours.IsCanonical()) << c.name << " of " << label;
    }
}

TEST(RationalGmp, ArithmeticMatchesMpq) {
    FractionSource source(4242);
    for (int i = 0; i < 2000 && !::testing::Test::HasFailure(); ++i) {
        const mpq_class a = source.Next(), b = source.Next();
        ExpectArithmeticMatches(a, b);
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

mpz_class FromWord(uint64_t w) { return mpz_class(std::to_string(w)); }

mpq_class Canonical(const mpz_class& numerator, const mpz_class& denominator) {
    mpq_class q{numerator, denominator};
    q.canonicalize();
    return q;
}

// A random value of exactly the given number of 64-bit words.
mpz_class RandomWords(unsigned words, std::mt19937_64& engine) {
    mpz_class x = 1;
    for (unsigned i = 0; i < words; ++i) {
        x <<= 64;
        x += FromWord(engine());
    }
    return x >> 63;
}

// p/q + r/s with a one-word s and r, in both orders, for s at the edges of a
// word (2, 2^63, 2^64 - 1, a prime, products of small primes and powers of
// two) and q that shares all of s, its power of two or nothing with it; p
// shorter, as long and longer than q, of either sign. Sums built as X - r/s
// cancel back to X, so that a large factor is left to divide out of the sum.
TEST(RationalGmp, OneWordDenominatorSumsMatchMpq) {
    std::mt19937_64 engine(8128);
    const uint64_t denominators[] = {
        2, 3, 12, uint64_t(1) << 63, ~uint64_t(0), 18446744073709551557ull, 10000000000000000000ull, uint64_t(3) << 61};
    const long numerators[] = {1, -1, 7, -9223372036854775807L - 1, 9223372036854775807L};
    for (const uint64_t s : denominators) {
        const mpz_class sz = FromWord(s), two_part = FromWord(s & (~s + 1));
        for (const long r : numerators) {
            const mpq_class b = Canonical(mpz_class(r), sz);
            for (unsigned words : {1u, 2u, 3u, 17u, 45u}) {
                const mpz_class base = RandomWords(words, engine);
                const mpq_class firsts[] = {
                    Canonical(RandomWords(words / 2 + 1, engine), base),
                    Canonical(-RandomWords(words, engine), base * sz),
                    Canonical(RandomWords(words + 3, engine), base * two_part),
                    Canonical(RandomWords(words, engine), base * sz) - b,
                    Canonical(5, sz) - b,
                    Canonical(-RandomWords(words, engine), 3 * two_part) - b,
                };
                for (const mpq_class& a : firsts) {
                    const Rational ra = FromGmp(a), rb = FromGmp(b);
                    const std::string expected = mpq_class(a + b).get_str();
                    const std::string label = a.get_str() + " and " + b.get_str();
                    for (const Rational& sum : {ra + rb, rb + ra}) {
                        ASSERT_EQ(Text(sum), expected) << "sum of " << label;
                        ASSERT_TRUE(sum.IsCanonical()) << "sum of " << label;
                    }
                }
            }
        }
    }
}

// Fractions whose parts are all one word: numerators and denominators at the
// edges of a word, so that the 128-bit sum can carry out of two words (left to
// the general steps), cancel to zero or to an integer, and the gcd of the sum
// with the denominators' common factor is a power of two or odd.
TEST(RationalGmp, OneWordFractionsMatchMpq) {
    const uint64_t numerators[] = {1, 5, 7, 12, 12345, uint64_t(1) << 63, ~uint64_t(0)};
    const uint64_t denominators[] = {2,
                                     3,
                                     12,
                                     18,
                                     uint64_t(1) << 63,
                                     ~uint64_t(0),
                                     ~uint64_t(0) - 1,
                                     18446744073709551557ull,
                                     10000000000000000000ull,
                                     uint64_t(3) << 61};
    std::vector<mpq_class> fractions;
    for (const uint64_t p : numerators) {
        for (const uint64_t q : denominators) {
            fractions.push_back(Canonical(FromWord(p), FromWord(q)));
            fractions.push_back(-fractions.back());
        }
    }
    for (const mpq_class& a : fractions) {
        for (const mpq_class& b : fractions) {
            ExpectArithmeticMatches(a, b);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// 2^bits + 1, through powers below the exponent limit.
LongInteger PowerOfTwoPlusOne(unsigned bits) {
    LongInteger x(short(1));
    for (; bits > 60000; bits -= 60000) x = x * LongInteger(short(2)).Power(60000);
    x = x * LongInteger(short(2)).Power(static_cast<unsigned short>(bits));
    x += LongInteger(short(1));
    return x;
}

// Denominators of the largest sizes: on both sides of the size from which a
// sum over a one-word denominator is left to the general steps, and one of the
// largest digit count, whose sum is too large to form and carries the mark.
TEST(RationalGmp, OneWordDenominatorSumsOfTheLargestSizes) {
    const struct {
        unsigned bits; // the denominator is 2^bits + 1
        uint64_t s;
        bool overflow;
    } cases[] = {
        {64 * 16380 - 1, 6, false},
        {64 * 16381 - 1, 6, false},
        // 16384 words, near the largest power products form (they mark a
        // product whose digit counts add up to the limit).
        {64 * 16383 + 15, ~uint64_t(0), true},
    };
    for (const auto& c : cases) {
        mpz_class q;
        mpz_ui_pow_ui(q.get_mpz_t(), 2, c.bits);
        q += 1;
        const mpq_class expected = Canonical(5, q) + Canonical(1, FromWord(c.s));
        const Rational a(LongInteger(short(5)), PowerOfTwoPlusOne(c.bits));
        const Rational b(LongInteger(short(1)), LongInteger(std::string_view(std::to_string(c.s))));
        for (const Rational& sum : {a + b, b + a}) {
            const bool marked = sum.Numerator().IsOverflow() || sum.Denominator().IsOverflow();
            ASSERT_EQ(marked, c.overflow) << c.bits << " bits";
            if (marked) continue;
            EXPECT_EQ(ToGmpBinary(sum.Numerator()), expected.get_num()) << c.bits << " bits";
            EXPECT_EQ(ToGmpBinary(sum.Denominator()), expected.get_den()) << c.bits << " bits";
        }
    }
}

} // namespace
#endif
