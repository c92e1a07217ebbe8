#include "algebra/Rational.h"

#include "algebra/LongIntegerWords.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>
#include <utility>

Rational::Rational(const LongInteger& numerator, const LongInteger& denominator)
    : m_numerator(numerator), m_denominator(denominator) {
    MakeCanonical();
}

Rational::Rational(short numerator, short denominator) : m_numerator(numerator), m_denominator(denominator) {
    MakeCanonical();
}

void Rational::MakeCanonical() {
    if (m_numerator.IsZero()) {
        if (!m_denominator.IsZero()) m_denominator = LongInteger(short(1));
        return;
    }
    if (m_numerator.IsOverflow() || m_denominator.IsOverflow()) return;
    if (m_denominator.IsNegative()) {
        m_numerator.Negate();
        m_denominator.ClearSign();
    }
    if (m_denominator.IsOne()) return;
    // A unit numerator (1/k) has nothing in common with the denominator.
    if (m_numerator.m_size == 1 && m_numerator.Words()[0] == 1) return;
    const LongInteger g = GCD(m_numerator, m_denominator);
    if (g.IsOne()) return;
    m_numerator = ExactQuotient(m_numerator, g);
    m_denominator = ExactQuotient(m_denominator, g);
    assert(IsCanonical());
}

void Rational::Invert() {
    std::swap(m_numerator, m_denominator);
    if (m_denominator.IsNegative()) {
        m_numerator.Negate();
        m_denominator.ClearSign();
    }
}

int Rational::Compare(const Rational& other) const {
    if (m_denominator.IsOne() && other.m_denominator.IsOne()) return m_numerator.Compare(other.m_numerator);
    return (m_numerator * other.m_denominator).Compare(other.m_numerator * m_denominator);
}

Rational Rational::Power(short exponent) const {
    if (exponent == 0) return Rational(short(1), short(1));
    const unsigned short e = static_cast<unsigned short>(exponent < 0 ? -int(exponent) : int(exponent));
    Rational r;
    if (exponent > 0) {
        r.m_numerator = m_numerator.Power(e);
        r.m_denominator = m_denominator.Power(e);
    } else {
        r.m_numerator = m_denominator.Power(e);
        r.m_denominator = m_numerator.Power(e);
    }
    r.MakeCanonical();
    return r;
}

void Rational::AddInteger(const LongInteger& integer) {
    if (m_denominator.IsOne()) {
        m_numerator += integer;
    } else {
        m_numerator += integer * m_denominator;
    }
}

bool Rational::IsCanonical() const {
    if (m_numerator.IsOverflow() || m_denominator.IsOverflow()) return true;
    if (!m_numerator.IsNormalised() || !m_denominator.IsNormalised()) return false;
    if (m_denominator.IsNegative()) return false;
    if (m_numerator.IsZero()) return m_denominator.IsOne() || m_denominator.IsZero();
    return GCD(m_numerator, m_denominator).IsOne();
}

void Rational::Write(SCWriteFile& file) const {
    m_numerator.Write(file);
    m_denominator.Write(file);
}

// Made canonical again, so a damaged stream cannot give a fraction that
// breaks the canonical form the callers rely on.
void Rational::Read(SCReadFile& file) {
    m_numerator.Read(file);
    m_denominator.Read(file);
    MakeCanonical();
}

Rational Rational::FromReduced(LongInteger&& numerator, LongInteger&& denominator) {
    Rational r;
    r.m_numerator = std::move(numerator);
    r.m_denominator = std::move(denominator);
    assert(r.IsCanonical());
    return r;
}

bool Rational::IsFinite() const {
    return !m_numerator.IsOverflow() && !m_denominator.IsOverflow() && !m_denominator.IsZero();
}

namespace {

// The bits of the magnitude; 0 for zero.
unsigned BitLength(const LongInteger& x) {
    const unsigned length = x.GetLength();
    return 16 * (length - 1) + static_cast<unsigned>(std::bit_width(x.GetDigit(length - 1)));
}

// The low 64 bits of the magnitude.
uint64_t LowWord(const LongInteger& x) {
    uint64_t word = 0;
    for (unsigned i = 0; i < 4; ++i) word |= uint64_t(x.GetDigit(i)) << (16 * i);
    return word;
}

} // namespace

// Parts of at most 53 bits are doubles as they stand, and IEEE division rounds their quotient
// correctly. Otherwise q = floor(|n| 2^k / d) is formed with 54 or 55 bits, the remainder telling
// whether anything lies below them, and rounded to the precision the result's exponent leaves.
double Rational::NearestDouble() const {
    if (!IsFinite()) return std::numeric_limits<double>::quiet_NaN();
    const unsigned n_bits = BitLength(m_numerator), d_bits = BitLength(m_denominator);
    if (n_bits > 1024 || d_bits > 1024) return std::numeric_limits<double>::quiet_NaN();
    if (n_bits == 0) return 0.0;
    const bool negative = m_numerator.IsNegative();
    if (n_bits <= 53 && d_bits <= 53) {
        const double quotient = double(LowWord(m_numerator)) / double(LowWord(m_denominator));
        return negative ? -quotient : quotient;
    }
    const int k = 54 - (int(n_bits) - int(d_bits));
    LongInteger numerator = m_numerator, denominator = m_denominator;
    numerator.ClearSign();
    const LongInteger scale = LongInteger(short(2)).Power(static_cast<unsigned short>(k >= 0 ? k : -k));
    if (k >= 0) numerator *= scale;
    else denominator *= scale;
    LongInteger remainder;
    const uint64_t q = LowWord(numerator.QuotientRemainder(denominator, remainder));
    const bool below = !remainder.IsZero();
    const int q_bits = std::bit_width(q);
    // The exponent of the leading bit; below -1022 the subnormal grid keeps fewer bits.
    const int exponent = q_bits - 1 - k;
    const int precision = exponent < -1022 ? 53 - (-1022 - exponent) : 53;
    const int drop = q_bits - precision;
    uint64_t m = q >> drop;
    const uint64_t rest = q & ((uint64_t(1) << drop) - 1), half = uint64_t(1) << (drop - 1);
    if (rest > half || (rest == half && (below || (m & 1)))) ++m;
    const double value = std::ldexp(double(m), drop - k);
    return negative ? -value : value;
}

namespace {

// t += x y, without forming the product when x is 1 or -1 (unit fractions).
void AddProduct(LongInteger& t, const LongInteger& x, const LongInteger& y) {
    if (x.GetLength() == 1 && x.GetDigit(0) == 1) {
        if (x.IsNegative()) {
            t -= y;
        } else {
            t += y;
        }
        return;
    }
    t += x * y;
}

} // namespace

// Henrici's sum below with s and r of one word: t and q' s are formed in one
// pass, which also gives the residue of t for gcd(t, g); only when that gcd is
// not 1 are both divided by it.
bool Rational::AddOverWordDenominator(const Rational& a, const Rational& b, Rational& sum) {
    const LongInteger &p = a.m_numerator, &q = a.m_denominator;
    const LongInteger &r = b.m_numerator, &s = b.m_denominator;
    if (s.m_size != 1 || r.m_size != 1 || p.m_size == 0 || p.IsNegative() != r.IsNegative()) return false;
    const unsigned np = p.m_size, nq = q.m_size, n = std::max(np, nq);
    // Far below the largest digit count, so no part can overflow.
    if (n + 2 >= LongInteger::kMaxBits / 64) return false;
    const Word sw = s.Words()[0];
    const Word g = nq == 1 ? GcdOfWords(q.Words()[0], sw) : GcdWithWord(q.Words(), nq, sw);
    LongInteger& t = sum.m_numerator;
    LongInteger& d = sum.m_denominator;
    t.ReserveWordsDiscarding(n + 2);
    d.ReserveWordsDiscarding(n + 1);
    const Word residue = AddFractionOverWord(t.Words(), d.Words(), p.Words(), np, q.Words(), nq, sw, r.Words()[0], g);
    unsigned nt = TrimWords(t.Words(), n + 2), nd = TrimWords(d.Words(), n + 1);
    if (g != 1) {
        const unsigned e = unsigned(std::countr_zero(g));
        const Word odd = g >> e;
        const Word two_part = Word(1) << std::min(e, unsigned(std::countr_zero(t.Words()[0])));
        const Word g2 = two_part * (odd == 1 ? 1 : GcdOfWords(odd, residue));
        if (g2 != 1) {
            DivideExactByWord(t.Words(), t.Words(), nt, g2);
            DivideExactByWord(d.Words(), d.Words(), nd, g2);
            nt = TrimWords(t.Words(), nt);
            nd = TrimWords(d.Words(), nd);
        }
    }
    t.m_size = nt;
    d.m_size = nd;
    t.m_flags = p.IsNegative() ? LongInteger::kSignBit : 0;
    d.m_flags = 0;
    assert(sum.IsCanonical());
    return true;
}

// Written here rather than through a LongInteger setter: a call costs as much
// as the rest of a one-word sum.
void Rational::SetWords(LongInteger& x, unsigned __int128 magnitude, bool negative) {
    uint64_t* w = x.Words();
    w[0] = uint64_t(magnitude);
    w[1] = uint64_t(magnitude >> 64);
    x.m_size = w[1] != 0 ? 2 : 1;
    x.m_flags = negative ? LongInteger::kSignBit : 0;
}

bool Rational::AddOfWords(const Rational& a, const Rational& b, Rational& sum) {
    const LongInteger &p = a.m_numerator, &q = a.m_denominator;
    const LongInteger &r = b.m_numerator, &s = b.m_denominator;
    if (!AllOneWord(a, b)) return false;
    using U128 = unsigned __int128;
    const Word qw = q.Words()[0], sw = s.Words()[0];
    const Word g = GcdOfWords(qw, sw);
    const U128 x = U128(p.Words()[0]) * (sw / g), y = U128(r.Words()[0]) * (qw / g);
    U128 t;
    bool negative = p.IsNegative();
    if (p.IsNegative() == r.IsNegative()) {
        t = x + y;
        if (t < x) return false;
    } else if (x >= y) {
        t = x - y;
    } else {
        t = y - x;
        negative = r.IsNegative();
    }
    if (t == 0) {
        sum = Rational();
        return true;
    }
    Word s_reduced = sw;
    if (g != 1) {
        const Word g2 = GcdOfWords(g, Word(t % g));
        if (g2 != 1) {
            t /= g2;
            s_reduced /= g2;
        }
    }
    SetWords(sum.m_numerator, t, negative);
    SetWords(sum.m_denominator, U128(qw / g) * s_reduced, false);
    assert(sum.IsCanonical());
    return true;
}

void Rational::MultiplyOfWords(const Rational& a, const Rational& b, Rational& product) {
    using U128 = unsigned __int128;
    const Word p = a.m_numerator.Words()[0], q = a.m_denominator.Words()[0];
    const Word r = b.m_numerator.Words()[0], s = b.m_denominator.Words()[0];
    const Word g1 = GcdOfWords(p, s), g2 = GcdOfWords(r, q);
    SetWords(product.m_numerator, U128(p / g1) * (r / g2), a.m_numerator.IsNegative() != b.m_numerator.IsNegative());
    SetWords(product.m_denominator, U128(q / g2) * (s / g1), false);
    assert(product.IsCanonical());
}

// Henrici's sum: with g = gcd(q, s), p/q + r/s = t / (q/g * s) for
// t = p (s/g) + r (q/g), and only gcd(t, g) can still divide out. So the
// gcds are of the denominators' size, never of the result's.
Rational operator+(const Rational& a, const Rational& b) {
    if (a.Denominator().IsOne()) {
        Rational r(b);
        r.AddInteger(a.Numerator());
        return r;
    }
    if (b.Denominator().IsOne()) {
        Rational r(a);
        r.AddInteger(b.Numerator());
        return r;
    }
    if (!a.IsFinite() || !b.IsFinite()) {
        if (a.Denominator() == b.Denominator()) return Rational(a.Numerator() + b.Numerator(), a.Denominator());
        return Rational(a.Numerator() * b.Denominator() + b.Numerator() * a.Denominator(),
                        a.Denominator() * b.Denominator());
    }
    Rational sum;
    if (Rational::AddOfWords(a, b, sum)) return sum;
    if (Rational::AddOverWordDenominator(a, b, sum) || Rational::AddOverWordDenominator(b, a, sum)) return sum;
    const LongInteger g = GCD(a.Denominator(), b.Denominator());
    if (g.IsOne()) {
        LongInteger t = a.Numerator() * b.Denominator();
        AddProduct(t, b.Numerator(), a.Denominator());
        return Rational::FromReduced(std::move(t), a.Denominator() * b.Denominator());
    }
    const LongInteger q = ExactQuotient(a.Denominator(), g);
    const LongInteger s = ExactQuotient(b.Denominator(), g);
    LongInteger t = a.Numerator() * s;
    AddProduct(t, b.Numerator(), q);
    if (t.IsZero()) return Rational();
    const LongInteger g2 = GCD(t, g);
    if (g2.IsOne()) return Rational::FromReduced(std::move(t), q * b.Denominator());
    return Rational::FromReduced(ExactQuotient(t, g2), q * ExactQuotient(b.Denominator(), g2));
}

Rational operator-(const Rational& a, const Rational& b) {
    Rational negated(b);
    negated.Negate();
    return a + negated;
}

// Henrici's product: (p/q)(r/s) = (p/g1 * r/g2) / (q/g2 * s/g1) with
// g1 = gcd(p, s) and g2 = gcd(r, q), which leaves nothing to reduce.
Rational operator*(const Rational& a, const Rational& b) {
    if (!a.IsFinite() || !b.IsFinite()) {
        return Rational(a.Numerator() * b.Numerator(), a.Denominator() * b.Denominator());
    }
    if (a.Numerator().IsZero() || b.Numerator().IsZero()) return Rational();
    if (Rational::AllOneWord(a, b)) {
        Rational product;
        Rational::MultiplyOfWords(a, b, product);
        return product;
    }
    const LongInteger g1 = GCD(a.Numerator(), b.Denominator());
    const LongInteger g2 = GCD(b.Numerator(), a.Denominator());
    if (g1.IsOne() && g2.IsOne())
        return Rational::FromReduced(a.Numerator() * b.Numerator(), a.Denominator() * b.Denominator());
    auto reduced = [](const LongInteger& x, const LongInteger& g) { return g.IsOne() ? x : ExactQuotient(x, g); };
    return Rational::FromReduced(reduced(a.Numerator(), g1) * reduced(b.Numerator(), g2),
                                 reduced(a.Denominator(), g2) * reduced(b.Denominator(), g1));
}

Rational operator/(const Rational& a, const Rational& b) {
    Rational inverted(b);
    inverted.Invert();
    return a * inverted;
}
