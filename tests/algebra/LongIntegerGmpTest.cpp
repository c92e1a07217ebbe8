// Differential test of LongInteger against GMP on random operands.
#include "algebra/LongInteger.h"
#include "algebra/LongIntegerWords.h"

#include <gtest/gtest.h>

#ifdef LUMBRA_HAVE_GMP
#include <gmpxx.h>

#include "GmpTestSupport.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using gmptest::ToGmpBinary;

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

// Conversions through the binary digits, linear in the size, for operands too
// large to pass through decimal text often.
LongInteger FromGmpBinary(const mpz_class& x) {
    std::vector<uint64_t> words((mpz_sizeinbase(x.get_mpz_t(), 2) + 63) / 64 + 1);
    size_t count = 0;
    mpz_export(words.data(), &count, 1, sizeof(uint64_t), 0, 0, x.get_mpz_t());
    const LongInteger shift = LongInteger(1UL, 0UL, false) * LongInteger(1UL, 0UL, false); // 2^64
    LongInteger result;
    for (size_t i = 0; i < count; ++i) {
        result *= shift;
        result += LongInteger(static_cast<unsigned long>(words[i] >> 32),
                              static_cast<unsigned long>(words[i] & 0xFFFFFFFFu), false);
    }
    if (sgn(x) < 0) result.Negate();
    return result;
}

int Code(int cmp) { return cmp == 0 ? 0 : (cmp > 0 ? 1 : 2); }

// remainder with the quotient's sign rule: negative when exactly one operand is
mpz_class ExpectedRemainder(const mpz_class& a, const mpz_class& b) {
    mpz_class r = abs(a) % abs(b);
    return (sgn(a) < 0) != (sgn(b) < 0) ? mpz_class(-r) : r;
}

// The extended gcd is checked for operands up to extended_gcd_bits: its
// shift-and-subtract loop is quadratic with a large constant.
void CheckArithmetic(OperandSource& source, int count, size_t extended_gcd_bits) {
    for (int i = 0; i < count; ++i) {
        const mpz_class a = source.Next();
        const mpz_class b = source.DivisorFor(a);
        const LongInteger la = FromGmp(a), lb = FromGmp(b);
        const std::string label = a.get_str() + " , " + b.get_str();
        ASSERT_EQ(Text(la), a.get_str()) << "decimal round trip";
        ASSERT_TRUE(la.IsNormalised() && lb.IsNormalised()) << label;

        EXPECT_EQ(ToGmpBinary(la + lb), mpz_class(a + b)) << "sum of " << label;
        EXPECT_EQ(ToGmpBinary(la - lb), mpz_class(a - b)) << "difference of " << label;
        EXPECT_EQ(ToGmpBinary(la * lb), mpz_class(a * b)) << "product of " << label;
        EXPECT_EQ(la.Compare(lb), Code(cmp(a, b))) << "comparison of " << label;

        LongInteger remainder;
        const LongInteger quotient = la.QuotientRemainder(lb, remainder);
        EXPECT_EQ(ToGmpBinary(quotient), mpz_class(a / b)) << "quotient of " << label;
        EXPECT_EQ(ToGmpBinary(remainder), ExpectedRemainder(a, b)) << "remainder of " << label;
        EXPECT_TRUE(quotient.IsNormalised() && remainder.IsNormalised()) << label;

        mpz_class g;
        mpz_gcd(g.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        EXPECT_EQ(ToGmpBinary(GCD(la, lb)), g) << "gcd of " << label;
        mpz_class l;
        mpz_lcm(l.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        if ((sgn(a) < 0) != (sgn(b) < 0)) l = -l;
        EXPECT_EQ(ToGmpBinary(LCM(la, lb)), l) << "lcm of " << label;

        if (std::max(mpz_sizeinbase(a.get_mpz_t(), 2), mpz_sizeinbase(b.get_mpz_t(), 2)) <= extended_gcd_bits) {
            LongInteger x, y;
            const LongInteger eg = ExtendedGCD(la, lb, x, y);
            EXPECT_EQ(ToGmpBinary(eg), g) << "extended gcd of " << label;
            const mpz_class bezout = abs(a) * ToGmpBinary(x) + abs(b) * ToGmpBinary(y);
            EXPECT_EQ(bezout, g) << "Bezout identity for " << label;
        }
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(LongIntegerGmp, ArithmeticMatchesGmp) {
    OperandSource source(20261213);
    CheckArithmetic(source, 3000, 2000);
}

// One-word operands take their own path for sums, products and exact
// quotients, in place and not: every pair of a table of edge magnitudes, both
// signs, zero, a carry into a second word, a borrow, and an operand added to
// itself.
TEST(LongIntegerGmp, OneWordOperandsMatchGmp) {
    const char* magnitudes[] = {"0",
                                "1",
                                "2",
                                "12345",
                                "4294967296",
                                "9223372036854775807",
                                "9223372036854775808",
                                "18446744073709551614",
                                "18446744073709551615"};
    std::vector<mpz_class> values;
    for (const char* m : magnitudes) {
        values.emplace_back(m);
        if (std::string(m) != "0") values.emplace_back(std::string("-") + m);
    }
    for (const mpz_class& a : values) {
        for (const mpz_class& b : values) {
            const LongInteger la = FromGmp(a), lb = FromGmp(b);
            const std::string label = a.get_str() + " , " + b.get_str();
            const LongInteger results[] = {la + lb, la - lb, la * lb};
            const mpz_class expected[] = {a + b, a - b, a * b};
            LongInteger in_place[] = {la, la, la};
            in_place[0] += lb;
            in_place[1] -= lb;
            in_place[2] *= lb;
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(Text(results[k]), expected[k].get_str()) << "operation " << k << " of " << label;
                EXPECT_EQ(Text(in_place[k]), expected[k].get_str()) << "in place, operation " << k << " of " << label;
                EXPECT_TRUE(results[k].IsNormalised() && in_place[k].IsNormalised()) << label;
            }
            // a one-word multiple divided exactly by one word
            const mpz_class multiple = a * b;
            if (b != 0 && mpz_sizeinbase(multiple.get_mpz_t(), 2) <= 64) {
                const LongInteger q = ExactQuotient(FromGmp(multiple), lb);
                EXPECT_EQ(Text(q), a.get_str()) << "exact quotient of " << multiple << " by " << b;
                EXPECT_TRUE(q.IsNormalised()) << label;
            }
        }
        LongInteger twice = FromGmp(a), square = FromGmp(a), none = FromGmp(a);
        twice += twice;
        square *= square;
        none -= none;
        EXPECT_EQ(Text(twice), mpz_class(2 * a).get_str());
        EXPECT_EQ(Text(square), mpz_class(a * a).get_str());
        EXPECT_EQ(Text(none), "0");
        EXPECT_FALSE(none.IsNegative());
        if (::testing::Test::HasFailure()) break;
    }
}

// Operands of up to 20,000 decimal digits: past the stack buffers and deep
// into the fast multiplication and division.
TEST(LongIntegerGmp, LargeOperandsMatchGmp) {
    OperandSource source(99, 66440);
    CheckArithmetic(source, 40, 4096);
}

// Runs a check once with each set of multiplication kernels the processor
// offers (the mulx/adcx/adox ones where present, then the portable ones) and
// restores the setting.
template <class Check>
void ForEachKernelSet(Check check) {
    const bool initial = WordKernelsUseAdx();
    for (bool adx : {true, false}) {
        SetWordKernelsUseAdx(adx);
        if (adx && !WordKernelsUseAdx()) continue;
        SCOPED_TRACE(adx ? "mulx/adx kernels" : "portable kernels");
        check();
        if (::testing::Test::HasFatalFailure()) break;
    }
    SetWordKernelsUseAdx(initial);
}

// Word rows in the shapes that break carry chains: random words, all bits
// set (a carry out of every word in both chains), zero words, and both mixed
// with a zero top word.
std::vector<Word> WordShape(unsigned n, int shape, std::mt19937_64& engine) {
    std::vector<Word> w(n);
    for (unsigned i = 0; i < n; ++i) {
        switch (shape) {
        case 0: w[i] = engine(); break;
        case 1: w[i] = ~Word(0); break;
        case 2: w[i] = 0; break;
        default: w[i] = engine() % 2 ? ~Word(0) : (engine() % 2 ? 0 : engine()); break;
        }
    }
    if (shape == 3) w[n - 1] = 0;
    return w;
}

// Operands of a given number of 64-bit words in the shapes that stress the
// kernels: random words, all bits set (every carry and every quotient
// correction), and a lone top bit over zeros.
mpz_class Shaped(unsigned words, int shape, std::mt19937_64& engine) {
    mpz_class x;
    switch (shape) {
    case 0:
        for (unsigned i = 0; i < words; ++i) {
            x <<= 64;
            x += mpz_class(std::to_string(engine()));
        }
        if (x == 0) x = 1;
        break;
    case 1:
        mpz_ui_pow_ui(x.get_mpz_t(), 2, 64 * words);
        x -= 1;
        break;
    default: mpz_ui_pow_ui(x.get_mpz_t(), 2, 64 * words - 1); break;
    }
    return x;
}

// Sizes on both sides of the thresholds of Karatsuba and Toom-3
// multiplication and of recursive division, balanced and unbalanced (Toom-3
// takes over only while the shorter operand exceeds two thirds of the longer,
// for each length modulo 3): each product, and the product plus a remainder
// divided again by one factor, must match.
TEST(LongIntegerGmp, KernelThresholdsMatchGmp) {
    const unsigned k = kKaratsubaThreshold, d = kRecursiveDivisionThreshold, t = kToom3Threshold;
    const unsigned sizes[][2] = {{k - 1, k - 1},
                                 {k, k},
                                 {k + 1, k},
                                 {2 * k - 1, k},
                                 {2 * k, k},
                                 {2 * k + 1, k + 1},
                                 {5 * k, k},
                                 {4 * k, 3 * k},
                                 {d - 1, d - 1},
                                 {d, d},
                                 {2 * d + 1, d + 1},
                                 {3 * d, 2 * d},
                                 {9 * d, d + 7},
                                 {4 * d, d},
                                 {20 * d, 9 * d},
                                 {t - 1, t - 1},
                                 {t, t},
                                 {t + 1, t},
                                 {t + 2, t + 2},
                                 {3 * t, 2 * t},
                                 {3 * t, 2 * t + 1},
                                 {3 * t + 1, 2 * t + 2},
                                 {3 * t + 1, 2 * t + 3},
                                 {3 * t + 2, 2 * t + 3},
                                 {10 * t, 9 * t}};
    std::mt19937_64 engine(31337);
    ForEachKernelSet([&] {
        for (const auto& size : sizes) {
            for (int shape_a = 0; shape_a < 3; ++shape_a) {
                for (int shape_b = 0; shape_b < 3; ++shape_b) {
                    const mpz_class a = Shaped(size[0], shape_a, engine), b = Shaped(size[1], shape_b, engine);
                    const std::string label = std::to_string(size[0]) + "x" + std::to_string(size[1]) +
                                              " words, shapes " + std::to_string(shape_a) + std::to_string(shape_b);
                    const mpz_class product = a * b;
                    const LongInteger la = FromGmpBinary(a), lb = FromGmpBinary(b);
                    ASSERT_EQ(ToGmpBinary(la * lb), product) << "product " << label;
                    ASSERT_EQ(ToGmpBinary(lb * la), product) << "product " << label;
                    const mpz_class r = Shaped(size[1], shape_b, engine) % b;
                    for (const mpz_class& dividend :
                         {mpz_class(product + r), mpz_class(product - 1), mpz_class(a * a)}) {
                        if (dividend < b) continue;
                        LongInteger remainder;
                        const LongInteger quotient = FromGmpBinary(dividend).QuotientRemainder(lb, remainder);
                        ASSERT_EQ(ToGmpBinary(quotient), mpz_class(dividend / b)) << "quotient " << label;
                        ASSERT_EQ(ToGmpBinary(remainder), mpz_class(dividend % b)) << "remainder " << label;
                    }
                }
            }
        }
    });
}

// The word kernels straight against mpn_mul and mpn_mul_1 for every size pair
// of the basecase (each length modulo 4, the four-word kernel and the rows
// around it) and across the Karatsuba threshold; the one-word product also in
// place.
TEST(LongIntegerGmp, WordProductsMatchMpn) {
    static_assert(sizeof(mp_limb_t) == sizeof(Word));
    std::mt19937_64 engine(1337);
    ForEachKernelSet([&] {
        for (unsigned na = 1; na <= kKaratsubaThreshold + 9; ++na) {
            for (unsigned nb = 1; nb <= na; ++nb) {
                for (int shape_a = 0; shape_a < 4; ++shape_a) {
                    for (int shape_b = 0; shape_b < 4; ++shape_b) {
                        if ((shape_a == 2 || shape_b == 2) && na > 6) continue;
                        const std::vector<Word> a = WordShape(na, shape_a, engine), b = WordShape(nb, shape_b, engine);
                        std::vector<Word> ours(na + nb + 1, 0x5A5A5A5A5A5A5A5Au), theirs(na + nb);
                        MultiplyWords(ours.data(), a.data(), na, b.data(), nb);
                        mpn_mul(theirs.data(), a.data(), na, b.data(), nb);
                        ASSERT_EQ(std::vector<Word>(ours.begin(), ours.begin() + na + nb), theirs)
                            << na << "x" << nb << " words, shapes " << shape_a << shape_b;
                        ASSERT_EQ(ours[na + nb], 0x5A5A5A5A5A5A5A5Au)
                            << "written past the product, " << na << "x" << nb;
                    }
                }
            }
            for (int shape = 0; shape < 4; ++shape) {
                const std::vector<Word> a = WordShape(na, shape, engine);
                for (Word m : {Word(0), Word(1), ~Word(0), Word(engine())}) {
                    std::vector<Word> ours(na), theirs(na), in_place = a;
                    const Word carry = MultiplyByWord(ours.data(), a.data(), na, m);
                    const Word expected = mpn_mul_1(theirs.data(), a.data(), na, m);
                    ASSERT_EQ(ours, theirs) << na << " words times " << m;
                    ASSERT_EQ(carry, expected) << na << " words times " << m;
                    ASSERT_EQ(MultiplyByWord(in_place.data(), in_place.data(), na, m), expected) << "in place";
                    ASSERT_EQ(in_place, theirs) << na << " words times " << m << " in place";
                }
            }
        }
    });
}

// One-word divisors with every normalising shift, by quotient and remainder,
// by exact division and through the gcd, which reduces by a word (by folding
// from kFoldedModuloWords words for an odd part below kFoldedModuloBound, so
// both sides of the size and of the bound are taken, times powers of two).
TEST(LongIntegerGmp, WordDivisorsMatchGmp) {
    std::mt19937_64 engine(2718);
    const unsigned f = kFoldedModuloWords;
    const uint64_t bound = kFoldedModuloBound;
    std::vector<uint64_t> divisors;
    for (unsigned shift = 0; shift < 64; ++shift) divisors.push_back((engine() | (uint64_t(1) << 63)) >> shift);
    for (uint64_t odd : {bound - 1, bound + 1, bound - 3, bound + 3, uint64_t(3), uint64_t(2001)}) {
        for (unsigned power : {0u, 1u, 2u}) {
            if (odd < (uint64_t(1) << (63 - power))) divisors.push_back(odd << power);
        }
    }
    for (const uint64_t divisor_word : divisors) {
        const mpz_class divisor = mpz_class(std::to_string(divisor_word));
        for (unsigned words : {1u, 2u, 3u, f - 1, f, f + 1, f + 2, f + 3, 40u}) {
            const mpz_class dividend = Shaped(words, int(engine() % 3), engine);
            LongInteger remainder;
            const LongInteger quotient = FromGmpBinary(dividend).QuotientRemainder(FromGmpBinary(divisor), remainder);
            ASSERT_EQ(ToGmpBinary(quotient), mpz_class(dividend / divisor)) << dividend << " / " << divisor;
            ASSERT_EQ(ToGmpBinary(remainder), mpz_class(dividend % divisor)) << dividend << " % " << divisor;
            const mpz_class multiple = -(dividend * divisor);
            ASSERT_EQ(ToGmpBinary(ExactQuotient(FromGmpBinary(multiple), FromGmpBinary(divisor))), -dividend)
                << multiple << " / " << divisor << " exactly";
            // A multiple, and one off by a third of the divisor, have a gcd
            // that any wrong residue changes.
            for (const mpz_class& u : {dividend, multiple, mpz_class(multiple - divisor / 3)}) {
                mpz_class g;
                mpz_gcd(g.get_mpz_t(), u.get_mpz_t(), divisor.get_mpz_t());
                ASSERT_EQ(ToGmpBinary(GCD(FromGmpBinary(u), FromGmpBinary(divisor))), g) << u << ", " << divisor;
            }
        }
    }
}

// Gcds from two words to 20,000 decimal digits in the shapes that stress
// Lehmer's steps: random pairs, a large common factor (the reduction runs to
// its end), every quotient 1 (consecutive Fibonacci numbers), a first quotient
// of many words, equal operands, one operand dividing the other, and all bits
// set.
TEST(LongIntegerGmp, LargeGcdsMatchGmp) {
    std::mt19937_64 engine(4242);
    for (unsigned words : {2u, 3u, 17u, 66u, 100u, 201u, 520u, 1040u}) {
        auto random = [&](unsigned n) { return Shaped(n, 0, engine); };
        const mpz_class g = random(words / 3 + 1), x = random(words);
        mpz_class fib_high, fib_low;
        mpz_fib2_ui(fib_high.get_mpz_t(), fib_low.get_mpz_t(), (unsigned long)(words * 64 * 1.44));
        const std::pair<mpz_class, mpz_class> pairs[] = {
            {random(words), random(words)},
            {g * random(words - words / 3), g * random(words - words / 3 - 1)},
            {fib_high, fib_low},
            {random(2 * words), random(words)},
            {x, x},
            {x * random(words / 2), x},
            {x, 1},
            {x, 0},
            {Shaped(words, 1, engine), Shaped(words > 7 ? words - 7 : 1, 1, engine)},
        };
        for (const auto& [a, b] : pairs) {
            mpz_class expected;
            mpz_gcd(expected.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
            const LongInteger la = FromGmpBinary(a), lb = FromGmpBinary(b);
            const std::string label = std::to_string(words) + " words, gcd of " +
                                      std::to_string(mpz_sizeinbase(expected.get_mpz_t(), 2)) + " bits";
            ASSERT_EQ(ToGmpBinary(GCD(la, lb)), expected) << label;
            ASSERT_EQ(ToGmpBinary(GCD(lb, la)), expected) << label << ", operands swapped";
            LongInteger negative = la;
            negative.Negate();
            ASSERT_EQ(ToGmpBinary(GCD(negative, lb)), expected) << label << ", negative operand";
        }
    }
}

// Pairs built back from their continued fractions, so that the quotients of
// Euclid's steps are chosen: runs of small ones, ones just below and above the
// largest a double-word step takes (2^62) and quotients of more than a word,
// at every position of a step; and leading parts at the cut of 125 bits.
TEST(LongIntegerGmp, ChosenQuotientsGcdsMatchGmp) {
    std::mt19937_64 engine(1618);
    mpz_class big_quotients[6];
    const unsigned long exponents[] = {61, 62, 62, 63, 64, 130};
    for (int i = 0; i < 6; ++i) mpz_ui_pow_ui(big_quotients[i].get_mpz_t(), 2, exponents[i]);
    big_quotients[1] -= 1;
    big_quotients[2] += 1;
    big_quotients[4] += 3;
    for (int round = 0; round < 60; ++round) {
        mpz_class x = mpz_class(std::to_string(engine() % 1000 + 1)), y = mpz_class(std::to_string(engine() % 1000));
        const unsigned target_bits = 64 + unsigned(engine() % 3000);
        while (mpz_sizeinbase(x.get_mpz_t(), 2) < target_bits) {
            const uint64_t pick = engine() % 16;
            const mpz_class q = pick < 10 ? mpz_class(std::to_string(pick % 4 + 1)) : big_quotients[pick - 10];
            const mpz_class next = q * x + y;
            y = x;
            x = next;
        }
        mpz_class expected;
        mpz_gcd(expected.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
        ASSERT_EQ(ToGmpBinary(GCD(FromGmpBinary(x), FromGmpBinary(y))), expected) << x << ", " << y;
    }
    for (unsigned bits : {124u, 125u, 126u, 127u, 128u, 129u}) {
        for (unsigned lower : {bits, bits - 1, bits - 40, bits - 64}) {
            const mpz_class x = Shaped(2, 0, engine) >> (128 - bits) | (mpz_class(1) << (bits - 1));
            const mpz_class y = Shaped(2, 0, engine) >> (128 - lower);
            mpz_class expected;
            mpz_gcd(expected.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
            ASSERT_EQ(ToGmpBinary(GCD(FromGmpBinary(x), FromGmpBinary(y))), expected) << x << ", " << y;
        }
    }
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
