#pragma once

#include "algebra/LongInteger.h"

class SCReadFile;
class SCWriteFile;

// Exact fraction. Canonical form: the sign lives in the numerator, numerator
// and denominator are coprime, zero is 0/1; a zero denominator is carried as a
// value (1/0, -1/0, 0/0); a fraction with a part marked overflow is left as is.
class Rational {
public:
    Rational() : m_numerator(short(0)), m_denominator(short(1)) {}
    Rational(const Rational& other) = default;
    Rational(Rational&& other) noexcept = default;
    Rational(const LongInteger& integer) : m_numerator(integer), m_denominator(short(1)) {}
    Rational(const LongInteger& numerator, const LongInteger& denominator);
    Rational(short numerator, short denominator);
    Rational& operator=(const Rational& other) = default;
    Rational& operator=(Rational&& other) noexcept = default;

    void MakeCanonical();
    void Invert();
    int Compare(const Rational& other) const;
    Rational Power(short exponent) const;
    void AddInteger(const LongInteger& integer);
    // Flips the numerator's sign unless it is zero.
    void Negate() { m_numerator.Negate(); }

    const LongInteger& Numerator() const { return m_numerator; }
    const LongInteger& Denominator() const { return m_denominator; }
    bool IsInteger() const { return m_denominator.IsOne(); }
    bool IsCanonical() const;
    // The double nearest the fraction, a tie to the even one; a result below the normal range
    // rounds on the subnormal grid. Only for an ordinary fraction (no part marked overflow, a
    // nonzero denominator) whose parts are below 2^1024; NaN otherwise.
    double NearestDouble() const;

    // The numerator's stream form followed by the denominator's.
    void Read(SCReadFile& file);
    void Write(SCWriteFile& file) const;

private:
    // Takes parts already in canonical form.
    static Rational FromReduced(LongInteger&& numerator, LongInteger&& denominator);
    // Both parts ordinary and the denominator not zero: the fractions Henrici's
    // method may take.
    bool IsFinite() const;
    // a + b in one pass over the words when b's denominator and numerator are
    // one word each, with b's numerator of a's sign; false when they are not.
    static bool AddOverWordDenominator(const Rational& a, const Rational& b, Rational& sum);
    // a + b and a b when all four parts are one word, formed in 128-bit words;
    // the sum declines (false) when its numerator needs more than two words.
    static bool AllOneWord(const Rational& a, const Rational& b) {
        return (a.m_numerator.m_size | a.m_denominator.m_size | b.m_numerator.m_size | b.m_denominator.m_size) == 1;
    }
    static bool AddOfWords(const Rational& a, const Rational& b, Rational& sum);
    static void MultiplyOfWords(const Rational& a, const Rational& b, Rational& product);
    static void SetWords(LongInteger& x, unsigned __int128 magnitude, bool negative);

    friend Rational operator+(const Rational& a, const Rational& b);
    friend Rational operator*(const Rational& a, const Rational& b);

    LongInteger m_numerator;
    LongInteger m_denominator;
};

Rational operator+(const Rational& a, const Rational& b);
Rational operator-(const Rational& a, const Rational& b);
Rational operator*(const Rational& a, const Rational& b);
Rational operator/(const Rational& a, const Rational& b);
