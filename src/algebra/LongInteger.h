#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CEString;
class SCReal;
class SCReadFile;
class SCWriteFile;

// Exact signed integer: a flags byte (bit 0 sign, bits 1-3 status), a 16-bit
// digit count and base-65536 digits, least significant first.
//
// Invariants after every normalising operation: at least one digit, no zero
// digit above the lowest, and zero never carries the sign bit. A value whose
// status is overflow is "too large to form": arithmetic only carries the mark,
// and it is never printed or converted through its (stale) digits.
class LongInteger {
public:
    static constexpr unsigned char kSignBit = 0x01;
    static constexpr unsigned char kStatusMask = 0x0E;
    static constexpr unsigned char kStatusOverflow = 4;
    static constexpr unsigned kMaxLength = 0xFFFF;

    LongInteger() noexcept : m_flags(0), m_length(1), m_capacity(kInlineDigits), m_inline{} {}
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
    // Indeterminate beyond 60 digits and for an overflow value.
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
    bool IsZero() const { return m_length == 1 && Digits()[0] == 0 && !IsOverflow(); }
    bool IsOne() const { return m_length == 1 && Digits()[0] == 1 && !IsNegative() && !IsOverflow(); }
    bool IsOdd() const { return m_length > 0 && (Digits()[0] & 1) != 0; }
    bool IsEven() const { return !IsOdd(); }
    unsigned GetLength() const { return m_length; }
    unsigned short GetDigit(unsigned i) const { return i < m_length ? Digits()[i] : 0; }

    // Makes room for n digits without changing the value.
    void Reserve(unsigned n);

    // Checks the normal-form invariants; meant for debug assertions and tests.
    bool IsNormalised() const;

    static LongInteger Overflow();

private:
    static constexpr unsigned kInlineDigits = 8;

    const uint16_t* Digits() const { return m_capacity > kInlineDigits ? m_heap : m_inline; }
    uint16_t* Digits() { return m_capacity > kInlineDigits ? m_heap : m_inline; }
    void SetStatus(unsigned status) {
        m_flags = static_cast<unsigned char>((m_flags & ~kStatusMask) | ((status << 1) & kStatusMask));
    }
    void SetNegative(bool negative) {
        m_flags =
            negative ? static_cast<unsigned char>(m_flags | kSignBit) : static_cast<unsigned char>(m_flags & ~kSignBit);
    }
    void SetLength(unsigned n);
    void ReduceLengthForInitialZeros();
    void SetMagnitude(uint64_t magnitude);
    void AddSigned(const LongInteger& other, bool negate_other);
    void UnsignedAdd(const LongInteger& other);
    void UnsignedSubtractSmallerNumber(const LongInteger& other, bool other_is_larger);
    void UnsignedMultiply(const LongInteger& other);
    void MultiplyMagnitudes(const LongInteger& a, const LongInteger& b);
    void UnsignedMultiplyShort(uint16_t m);
    uint16_t UnsignedQRByte(uint16_t d);
    void UnsignedQR(const LongInteger& divisor, LongInteger& quotient, LongInteger& remainder) const;
    void SetFromWords(const uint64_t* words, unsigned count, unsigned max_digits);
    void ParseDecimal(std::string_view text);
    void FreeHeap() noexcept;

    friend LongInteger GCD(LongInteger u, LongInteger v);
    friend LongInteger operator*(const LongInteger& a, const LongInteger& b);

    unsigned char m_flags;
    uint16_t m_length;
    uint32_t m_capacity;
    union {
        uint16_t* m_heap;
        uint16_t m_inline[kInlineDigits];
    };
};

LongInteger operator+(const LongInteger& a, const LongInteger& b);
LongInteger operator-(const LongInteger& a, const LongInteger& b);
LongInteger operator*(const LongInteger& a, const LongInteger& b);
LongInteger operator/(const LongInteger& a, const LongInteger& b);
LongInteger operator%(const LongInteger& a, const LongInteger& b);

// Never negative.
LongInteger GCD(LongInteger u, LongInteger v);
// Negative when exactly one operand is.
LongInteger LCM(LongInteger a, LongInteger b);
// Returns g and sets x, y with |a|*x + |b|*y = g.
LongInteger ExtendedGCD(LongInteger a, LongInteger b, LongInteger& x, LongInteger& y);
