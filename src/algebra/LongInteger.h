#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CEString;
class SCReal;
class SCReadFile;
class SCWriteFile;

// Exact signed integer: a flags byte (bit 0 sign, bits 1-3 status) and the
// magnitude in 64-bit words, least significant first. Outside it reads as
// base-65536 digits (GetLength, GetDigit, the stream form), at most kMaxLength
// of them.
//
// Invariants after every normalising operation: at least one word, no zero
// word above the lowest, and zero never carries the sign bit. A value whose
// status is overflow is "too large to form": arithmetic only carries the mark,
// and it is never printed or converted through its (stale) digits.
class LongInteger {
public:
    static constexpr unsigned char kSignBit = 0x01;
    static constexpr unsigned char kStatusMask = 0x0E;
    static constexpr unsigned char kStatusOverflow = 4;
    static constexpr unsigned kMaxLength = 0xFFFF;
    // Base-65536 digits of the longest number that can have a floating value:
    // 65536^64 is 2^1024, above the largest double.
    static constexpr unsigned kMaxFloatingDigits = 64;

    LongInteger() noexcept : m_flags(0), m_size(1), m_capacity(kInlineWords), m_inline{} {}
    LongInteger(short value);
    LongInteger(unsigned short digit, bool negative);
    LongInteger(int value);
    // The full magnitude of the value is kept; the flag is not used.
    LongInteger(long value, bool unused_flag = false);
    // low 32 bits of `high` above the low 32 bits of `low`
    LongInteger(unsigned long high, unsigned long low, bool negative);
    // Decimal text with an optional leading "-"; other characters are skipped.
    explicit LongInteger(const CEString& text);
    explicit LongInteger(std::string_view decimal_text);

    LongInteger(const LongInteger& other);
    LongInteger(LongInteger&& other) noexcept;
    LongInteger& operator=(const LongInteger& other);
    LongInteger& operator=(LongInteger&& other) noexcept;
    ~LongInteger();

    // Decimal text; an overflow value prints as "indeterminate".
    CEString AsString() const;
    std::string AsStdString() const;
    void AppendDecimal(std::string& out) const;
    // Indeterminate at or above 2^1024, the double range, and for an overflow value.
    SCReal AsSCReal() const;
    double AsDouble() const;
    short AsShort() const;
    bool IsShort() const;
    long AsLong() const;
    unsigned short GetBit(unsigned short n) const;

    // Flags byte, 4-byte digit count, then the digits little-endian.
    void Read(SCReadFile& file);
    void Write(SCWriteFile& file) const;

    int Compare(const LongInteger& other) const;
    int Compare(short other) const;
    int UnsignedCompare(const LongInteger& other) const;
    int UnsignedCompare(short other) const;
    bool operator==(const LongInteger& other) const { return Compare(other) == 0; }

    LongInteger& operator+=(const LongInteger& other);
    LongInteger& operator-=(const LongInteger& other);
    LongInteger& operator*=(const LongInteger& other);

    // Quotient truncated toward zero; the remainder is negative exactly when
    // the quotient's sign rule says so (7 / -2 = -3 rem -1).
    LongInteger QuotientRemainder(const LongInteger& divisor, LongInteger& remainder) const;
    void Double();
    void Half();
    // 0^0 = 1.
    LongInteger Power(unsigned short exponent) const;
    // Receiver choose k; a receiver of more than one digit gives 1 marked overflow.
    LongInteger Binomial(unsigned short k) const;
    // n! for 0 <= n <= 65535; otherwise 1 marked overflow.
    LongInteger Factorial() const;
    // The residue in (-|m|/2, |m|/2] congruent to the receiver.
    LongInteger SymmetricModulo(const LongInteger& modulus) const;

    // Flips the sign unless the value is zero.
    void Negate();
    void ClearSign() { m_flags &= static_cast<unsigned char>(~kSignBit); }
    // Clears the sign of a zero (halving does not).
    void RemoveMinusZero();

    unsigned char GetFlags() const { return m_flags; }
    unsigned GetStatus() const { return (m_flags & kStatusMask) >> 1; }
    bool IsOverflow() const { return GetStatus() != 0; }
    void MarkOverflow() { SetStatus(kStatusOverflow); }
    bool IsNegative() const { return (m_flags & kSignBit) != 0; }
    bool IsZero() const { return IsZeroMagnitude() && !IsOverflow(); }
    bool IsOne() const { return m_size == 1 && Words()[0] == 1 && !IsNegative() && !IsOverflow(); }
    bool IsOdd() const { return (Words()[0] & 1) != 0; }
    bool IsEven() const { return !IsOdd(); }
    // The number of base-65536 digits, at least 1.
    unsigned GetLength() const;
    unsigned short GetDigit(unsigned i) const {
        return i / 4 < m_size ? static_cast<unsigned short>(Words()[i / 4] >> (16 * (i % 4))) : 0;
    }

    // Makes room for n digits without changing the value.
    void Reserve(unsigned n);

    // Checks the normal-form invariants; meant for debug assertions and tests.
    bool IsNormalised() const;

    static LongInteger Overflow();
    // The value of `count` little-endian 64-bit magnitude words with a sign.
    static LongInteger FromMagnitudeWords(const uint64_t* words, unsigned count, bool negative);

private:
    static constexpr unsigned kInlineWords = 2;
    static constexpr unsigned kMaxBits = kMaxLength * 16;

    const uint64_t* Words() const { return m_capacity > kInlineWords ? m_heap : m_inline; }
    uint64_t* Words() { return m_capacity > kInlineWords ? m_heap : m_inline; }
    void SetStatus(unsigned status) {
        m_flags = static_cast<unsigned char>((m_flags & ~kStatusMask) | ((status << 1) & kStatusMask));
    }
    void SetNegative(bool negative) {
        m_flags =
            negative ? static_cast<unsigned char>(m_flags | kSignBit) : static_cast<unsigned char>(m_flags & ~kSignBit);
    }
    bool IsZeroMagnitude() const { return m_size == 1 && Words()[0] == 0; }
    void ReserveWords(unsigned n);
    // Room for n words where the old words are about to be overwritten: they
    // are not kept.
    void ReserveWordsDiscarding(unsigned n);
    // New words above the old count are zero.
    void SetSize(unsigned n);
    void Trim();
    // A magnitude past the largest digit count is marked overflow and cut to
    // that count.
    void LimitToMaxLength();
    void SetMagnitude(uint64_t magnitude);
    // One-word operands without a status: the signed sum or product is formed
    // straight in the (at least two) words.
    static bool BothOneWord(const LongInteger& a, const LongInteger& b) {
        return a.m_size == 1 && b.m_size == 1 && ((a.m_flags | b.m_flags) & kStatusMask) == 0;
    }
    void SetSumOfWords(uint64_t x, bool x_negative, uint64_t y, bool y_negative);
    void SetProductOfWords(uint64_t x, uint64_t y, bool negative);
    void SetFromWords(const uint64_t* words, unsigned count);
    void AddSigned(const LongInteger& other, bool negate_other);
    void MultiplyMagnitudes(const LongInteger& a, const LongInteger& b);
    void ParseDecimal(std::string_view text);
    void FreeHeap() noexcept;

    // Sums over a one-word denominator are formed straight in the words.
    friend class Rational;
    friend LongInteger GCD(const LongInteger& u, const LongInteger& v);
    friend LongInteger ExactQuotient(const LongInteger& a, const LongInteger& b);
    friend LongInteger operator*(const LongInteger& a, const LongInteger& b);
    friend LongInteger operator+(const LongInteger& a, const LongInteger& b);
    friend LongInteger operator-(const LongInteger& a, const LongInteger& b);

    unsigned char m_flags;
    uint32_t m_size;
    uint32_t m_capacity;
    union {
        uint64_t* m_heap;
        uint64_t m_inline[kInlineWords];
    };
};

LongInteger operator+(const LongInteger& a, const LongInteger& b);
LongInteger operator-(const LongInteger& a, const LongInteger& b);
LongInteger operator*(const LongInteger& a, const LongInteger& b);
LongInteger operator/(const LongInteger& a, const LongInteger& b);
LongInteger operator%(const LongInteger& a, const LongInteger& b);

// a / b when b divides a; faster than the general quotient for a one-word b.
LongInteger ExactQuotient(const LongInteger& a, const LongInteger& b);
// Never negative.
LongInteger GCD(const LongInteger& u, const LongInteger& v);
// Negative when exactly one operand is.
LongInteger LCM(LongInteger a, LongInteger b);
// Returns g and sets x, y with |a|*x + |b|*y = g.
LongInteger ExtendedGCD(LongInteger a, LongInteger b, LongInteger& x, LongInteger& y);
