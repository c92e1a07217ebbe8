#include "algebra/LongInteger.h"

#include "algebra/LongIntegerWords.h"
#include "algebra/SCPrimitiveReal.h"
#include "base/CEString.h"
#include "base/SCFile.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

static_assert(std::endian::native == std::endian::little,
              "the stream form reads the words' bytes as little-endian base-65536 digits");

#if defined(__SANITIZE_ADDRESS__)
#define LUMBRA_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMBRA_POOL_POISON 1
#endif
#endif
#ifdef LUMBRA_POOL_POISON
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {
using u128 = unsigned __int128;

// Heap word arrays of up to kPooledWords are all of that size and are kept
// for reuse in a short per-thread list: products and sums of small values
// would otherwise pay malloc and free for every temporary. The list is an
// array of the pooled arrays, so that a leak check made while the thread runs
// (after each input of a fuzzer or of a long-lived caller) finds them held;
// under the address sanitizer the array is a root of that check and each
// pooled array stays poisoned, so a use after free is still reported. The
// list is freed when its thread ends; arrays freed after that (values with
// static storage) go straight back to the heap.
constexpr unsigned kPooledWords = 8;
constexpr unsigned kPoolLimit = 64;

thread_local bool t_word_pool_closed = false;

class WordPool {
public:
    WordPool() {
#ifdef LUMBRA_POOL_POISON
        __lsan_register_root_region(m_pooled, sizeof m_pooled);
#endif
    }
    WordPool(const WordPool&) = delete;
    WordPool& operator=(const WordPool&) = delete;
    ~WordPool() {
        t_word_pool_closed = true;
        while (uint64_t* words = Take()) delete[] words;
#ifdef LUMBRA_POOL_POISON
        __lsan_unregister_root_region(m_pooled, sizeof m_pooled);
#endif
    }

    uint64_t* Take() {
        if (m_count == 0) return nullptr;
        uint64_t* words = m_pooled[--m_count];
        m_pooled[m_count] = nullptr;
#ifdef LUMBRA_POOL_POISON
        ASAN_UNPOISON_MEMORY_REGION(words, kPooledWords * sizeof(uint64_t));
#endif
        return words;
    }
    // False when the pool is full.
    bool Put(uint64_t* words) {
        if (m_count >= kPoolLimit) return false;
#ifdef LUMBRA_POOL_POISON
        ASAN_POISON_MEMORY_REGION(words, kPooledWords * sizeof(uint64_t));
#endif
        m_pooled[m_count++] = words;
        return true;
    }

private:
    uint64_t* m_pooled[kPoolLimit] = {};
    unsigned m_count = 0;
};
thread_local WordPool t_word_pool;

// Raises capacity to the pooled size when it is below it.
uint64_t* AllocateWords(unsigned& capacity) {
    if (capacity > kPooledWords) return new uint64_t[capacity];
    capacity = kPooledWords;
    if (!t_word_pool_closed) {
        if (uint64_t* words = t_word_pool.Take()) return words;
    }
    return new uint64_t[kPooledWords];
}

void FreeWords(uint64_t* words, unsigned capacity) noexcept {
    if (capacity == kPooledWords && !t_word_pool_closed && t_word_pool.Put(words)) return;
    delete[] words;
}
} // namespace

// ---------------------------------------------------------------- storage

void LongInteger::FreeHeap() noexcept {
    if (m_capacity > kInlineWords) FreeWords(m_heap, m_capacity);
}

void LongInteger::ReserveWords(unsigned n) {
    if (n <= m_capacity) return;
    unsigned capacity = std::max(n, m_capacity * 2);
    uint64_t* fresh = AllocateWords(capacity);
    std::memcpy(fresh, Words(), size_t(m_size) * 8);
    FreeHeap();
    m_heap = fresh;
    m_capacity = capacity;
}

void LongInteger::ReserveWordsDiscarding(unsigned n) {
    if (n <= m_capacity) return;
    unsigned capacity = std::max(n, m_capacity * 2);
    uint64_t* fresh = AllocateWords(capacity);
    FreeHeap();
    m_heap = fresh;
    m_capacity = capacity;
}

void LongInteger::Reserve(unsigned n) { ReserveWords((n + 3) / 4); }

void LongInteger::SetSize(unsigned n) {
    ReserveWords(n);
    if (n > m_size) std::memset(Words() + m_size, 0, size_t(n - m_size) * 8);
    m_size = n;
}

void LongInteger::Trim() { m_size = TrimWords(Words(), m_size); }

void LongInteger::LimitToMaxLength() {
    if (m_size * 64 <= kMaxBits || BitLength(Words(), m_size) <= kMaxBits) return;
    MarkOverflow();
    const unsigned full = kMaxBits / 64, rest = kMaxBits % 64;
    m_size = full + 1;
    Words()[full] &= (uint64_t(1) << rest) - 1;
    Trim();
}

unsigned LongInteger::GetLength() const {
    const unsigned bits = BitLength(Words(), m_size);
    return bits == 0 ? 1 : (bits + 15) / 16;
}

void LongInteger::RemoveMinusZero() {
    if (IsZeroMagnitude()) ClearSign();
}

void LongInteger::SetMagnitude(uint64_t magnitude) {
    m_size = 1;
    Words()[0] = magnitude;
}

// Takes count words (at least one) and trims them.
void LongInteger::SetFromWords(const uint64_t* words, unsigned count) {
    ReserveWords(count);
    std::memcpy(Words(), words, size_t(count) * 8);
    m_size = count;
    Trim();
}

// ---------------------------------------------------------------- construction

LongInteger::LongInteger(short value) : LongInteger() {
    Words()[0] = uint64_t(value < 0 ? -int(value) : int(value));
    SetNegative(value < 0);
}

LongInteger::LongInteger(unsigned short digit, bool negative) : LongInteger() {
    Words()[0] = digit;
    SetNegative(negative);
    RemoveMinusZero();
}

LongInteger::LongInteger(int value) : LongInteger() {
    SetMagnitude(value < 0 ? uint64_t(-int64_t(value)) : uint64_t(value));
    SetNegative(value < 0);
}

LongInteger::LongInteger(long value, bool) : LongInteger() {
    SetMagnitude(value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value));
    SetNegative(value < 0);
}

LongInteger::LongInteger(unsigned long high, unsigned long low, bool negative) : LongInteger() {
    SetMagnitude((uint64_t(high & 0xFFFFFFFFu) << 32) | uint64_t(low & 0xFFFFFFFFu));
    SetNegative(negative);
    RemoveMinusZero();
}

LongInteger LongInteger::FromMagnitudeWords(const uint64_t* words, unsigned count, bool negative) {
    LongInteger value;
    if (count == 0) return value;
    value.SetFromWords(words, count);
    value.LimitToMaxLength();
    value.SetNegative(negative);
    value.RemoveMinusZero();
    return value;
}

LongInteger::LongInteger(std::string_view decimal_text) : LongInteger() { ParseDecimal(decimal_text); }

LongInteger::LongInteger(const CEString& text) : LongInteger() {
    // Only ASCII characters can be digits or the sign; anything else is skipped.
    std::string narrow;
    narrow.reserve(text.size());
    for (wchar_t c : text) narrow += (c > 0 && c < 128) ? char(c) : '?';
    ParseDecimal(narrow);
}

LongInteger::LongInteger(const LongInteger& other) : LongInteger() { *this = other; }

LongInteger::LongInteger(LongInteger&& other) noexcept
    : m_flags(other.m_flags), m_size(other.m_size), m_capacity(other.m_capacity) {
    if (other.m_capacity > kInlineWords) {
        m_heap = other.m_heap;
        other.m_capacity = kInlineWords;
    } else {
        std::memcpy(m_inline, other.m_inline, sizeof m_inline);
    }
    other.m_flags = 0;
    other.m_size = 1;
    other.m_inline[0] = 0;
}

// Values of one or two words are copied word by word, without a call.
LongInteger& LongInteger::operator=(const LongInteger& other) {
    if (this == &other) return *this;
    const uint64_t* from = other.Words();
    if (other.m_size <= kInlineWords) {
        uint64_t* to = Words();
        to[0] = from[0];
        if (other.m_size == 2) to[1] = from[1];
    } else {
        ReserveWords(other.m_size);
        std::memcpy(Words(), from, size_t(other.m_size) * 8);
    }
    m_size = other.m_size;
    m_flags = other.m_flags;
    return *this;
}

LongInteger& LongInteger::operator=(LongInteger&& other) noexcept {
    if (this == &other) return *this;
    FreeHeap();
    m_flags = other.m_flags;
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    if (other.m_capacity > kInlineWords) {
        m_heap = other.m_heap;
        other.m_capacity = kInlineWords;
    } else {
        std::memcpy(m_inline, other.m_inline, sizeof m_inline);
    }
    other.m_flags = 0;
    other.m_size = 1;
    other.m_inline[0] = 0;
    return *this;
}

LongInteger::~LongInteger() { FreeHeap(); }

LongInteger LongInteger::Overflow() {
    LongInteger r(short(1));
    r.MarkOverflow();
    return r;
}

// The digits of an overflow value are stale and need no normal form.
bool LongInteger::IsNormalised() const {
    if (m_size < 1 || m_size > m_capacity) return false;
    if (IsOverflow()) return GetStatus() == kStatusOverflow;
    if (m_size > 1 && Words()[m_size - 1] == 0) return false;
    if (IsZeroMagnitude() && IsNegative()) return false;
    if (BitLength(Words(), m_size) > kMaxBits) return false;
    return GetStatus() == 0;
}

// ---------------------------------------------------------------- queries

short LongInteger::AsShort() const {
    if (IsOverflow()) return 0;
    const int v = int(Words()[0] & 0xFFFF);
    return short(IsNegative() ? -v : v);
}

bool LongInteger::IsShort() const { return !IsOverflow() && m_size == 1 && Words()[0] <= 32767; }

long LongInteger::AsLong() const {
    if (IsOverflow()) return 0;
    const long v = long(Words()[0] & 0xFFFFFFFFu);
    return IsNegative() ? -v : v;
}

unsigned short LongInteger::GetBit(unsigned short n) const {
    const unsigned word = n / 64u;
    if (word >= m_size) return 0;
    return (Words()[word] >> (n % 64u)) & 1u;
}

// Digit by digit in SCReal arithmetic, as the floating value has always been
// formed, so that every rounding stays where it was.
// The digits summed from the lowest, each times its power of 65536. SCReal's
// operations on finite values are the plain double ones with zero derivatives:
// the sum is formed in doubles. Every number below the largest double has a
// value (up to 64 digits); a sum that reaches infinity has none.
SCReal LongInteger::AsSCReal() const {
    const unsigned length = GetLength();
    if (length > kMaxFloatingDigits || IsOverflow()) return SCReal(nt_indeterminate);
    double value = GetDigit(0);
    double p = 65536.0;
    for (unsigned i = 1; i < length; ++i) {
        value += p * GetDigit(i);
        p *= 65536.0;
    }
    if (!std::isfinite(value)) return SCReal(nt_indeterminate);
    return SCReal(IsNegative() ? 0.0 - value : value);
}

double LongInteger::AsDouble() const {
    const unsigned length = GetLength();
    if (length > kMaxFloatingDigits || IsOverflow()) return std::numeric_limits<double>::quiet_NaN();
    double value = GetDigit(0);
    double p = 65536.0;
    for (unsigned i = 1; i < length; ++i) {
        value += p * GetDigit(i);
        p *= 65536.0;
    }
    if (!std::isfinite(value)) return std::numeric_limits<double>::quiet_NaN();
    return IsNegative() ? -value : value;
}

int LongInteger::UnsignedCompare(const LongInteger& other) const {
    const int c = CompareWords(Words(), m_size, other.Words(), other.m_size);
    return c == 0 ? 0 : (c > 0 ? 1 : 2);
}

int LongInteger::UnsignedCompare(short other) const { return UnsignedCompare(LongInteger(other)); }

int LongInteger::Compare(const LongInteger& other) const {
    unsigned sa = GetStatus(), sb = other.GetStatus();
    if (sa || sb) {
        if (sa == sb) return 0;
        return sa > sb ? 1 : 2;
    }
    bool na = IsNegative(), nb = other.IsNegative();
    if (na != nb) return na ? 2 : 1;
    int c = UnsignedCompare(other);
    if (na && c) c = 3 - c;
    return c;
}

int LongInteger::Compare(short other) const { return Compare(LongInteger(other)); }

// ---------------------------------------------------------------- byte stream

// The words' bytes are the digits, lowest first, each little-endian.
void LongInteger::Write(SCWriteFile& file) const {
    const unsigned length = GetLength();
    file.WriteByte(char(m_flags & (kSignBit | kStatusMask)));
    file.WriteInt(int(length));
    file.WriteBytes(Words(), int(length) * 2);
}

// A count no writer produces fails the stream; the value is then zero. A read
// value is normalised, and any status read counts as overflow.
void LongInteger::Read(SCReadFile& file) {
    const unsigned flags = file.ReadByte();
    const int count = file.ReadInt();
    m_flags = 0;
    SetMagnitude(0);
    if (count < 0 || count > int(kMaxLength)) {
        file.Fail();
        return;
    }
    if (count == 0 || file.Failed()) return;
    SetSize((unsigned(count) + 3) / 4);
    std::memset(Words(), 0, size_t(m_size) * 8);
    if (file.ReadBytes(Words(), count * 2) != 0 || file.Failed()) {
        SetMagnitude(0);
        return;
    }
    Trim();
    SetNegative((flags & kSignBit) != 0);
    RemoveMinusZero();
    if (flags & kStatusMask) MarkOverflow();
}

// ---------------------------------------------------------------- addition

void LongInteger::SetSumOfWords(uint64_t x, bool x_negative, uint64_t y, bool y_negative) {
    uint64_t* w = Words();
    bool negative = x_negative;
    m_size = 1;
    if (x_negative == y_negative) {
        w[0] = x + y;
        if (w[0] < x) {
            w[1] = 1;
            m_size = 2;
        }
    } else if (x >= y) {
        w[0] = x - y;
    } else {
        w[0] = y - x;
        negative = y_negative;
    }
    SetNegative(negative && !IsZeroMagnitude());
}

void LongInteger::AddSigned(const LongInteger& other, bool negate_other) {
    if (BothOneWord(*this, other)) {
        SetSumOfWords(Words()[0], IsNegative(), other.Words()[0], other.IsNegative() != negate_other);
        return;
    }
    if (IsOverflow()) return;
    if (other.IsOverflow()) {
        SetStatus(other.GetStatus());
        return;
    }
    const bool other_negative = other.IsNegative() != negate_other;
    if (other.IsZeroMagnitude()) return;
    const unsigned n = other.m_size;
    if (IsNegative() == other_negative) {
        if (m_size < n) SetSize(n);
        const uint64_t carry = AddWords(Words(), Words(), m_size, other.Words(), n);
        if (carry) {
            SetSize(m_size + 1);
            Words()[m_size - 1] = carry;
        }
        LimitToMaxLength();
        return;
    }
    const int c = CompareWords(Words(), m_size, other.Words(), n);
    if (c == 0) {
        SetMagnitude(0);
        ClearSign();
        return;
    }
    if (c > 0) {
        SubtractWords(Words(), Words(), m_size, other.Words(), n);
    } else {
        const unsigned mine = m_size;
        SetSize(n);
        // |other| - |this|, into this: the borrow runs through other's words.
        uint64_t* a = Words();
        const uint64_t* b = other.Words();
        uint64_t borrow = 0;
        for (unsigned i = 0; i < n; ++i) {
            const uint64_t x = b[i], y = i < mine ? a[i] : 0;
            const uint64_t d = x - y;
            a[i] = d - borrow;
            borrow = uint64_t(x < y) | uint64_t(d < borrow);
        }
        SetNegative(other_negative);
    }
    Trim();
}

LongInteger& LongInteger::operator+=(const LongInteger& other) {
    if (this == &other) {
        LongInteger copy(other);
        AddSigned(copy, false);
    } else {
        AddSigned(other, false);
    }
    assert(IsNormalised());
    return *this;
}

LongInteger& LongInteger::operator-=(const LongInteger& other) {
    if (this == &other) {
        LongInteger copy(other);
        AddSigned(copy, true);
    } else {
        AddSigned(other, true);
    }
    assert(IsNormalised());
    return *this;
}

void LongInteger::Negate() {
    if (IsZeroMagnitude()) return;
    m_flags ^= kSignBit;
}

// ---------------------------------------------------------------- multiplication

// |this| := |a| * |b|, either of which may be this; the sign is left alone.
void LongInteger::MultiplyMagnitudes(const LongInteger& a, const LongInteger& b) {
    const unsigned na = a.m_size, nb = b.m_size;
    if (na == 1 && nb == 1) {
        const u128 p = u128(a.Words()[0]) * b.Words()[0];
        ReserveWords(2);
        Words()[0] = uint64_t(p);
        Words()[1] = uint64_t(p >> 64);
        m_size = 2;
        Trim();
        return;
    }
    const LongInteger& x = na >= nb ? a : b;
    const LongInteger& y = na >= nb ? b : a;
    if (this != &a && this != &b) {
        ReserveWordsDiscarding(na + nb);
        if (y.m_size == 1) {
            Words()[x.m_size] = MultiplyByWord(Words(), x.Words(), x.m_size, y.Words()[0]);
        } else {
            MultiplyWords(Words(), x.Words(), x.m_size, y.Words(), y.m_size);
        }
        m_size = na + nb;
    } else {
        WordScratch<uint64_t, 64> p(size_t(na) + nb);
        MultiplyWords(p.data(), x.Words(), x.m_size, y.Words(), y.m_size);
        ReserveWordsDiscarding(na + nb);
        std::memcpy(Words(), p.data(), size_t(na + nb) * 8);
        m_size = na + nb;
    }
    Trim();
}

void LongInteger::SetProductOfWords(uint64_t x, uint64_t y, bool negative) {
    const u128 p = u128(x) * y;
    uint64_t* w = Words();
    w[0] = uint64_t(p);
    w[1] = uint64_t(p >> 64);
    m_size = w[1] != 0 ? 2 : 1;
    SetNegative(negative && p != 0);
}

LongInteger& LongInteger::operator*=(const LongInteger& other) {
    if (BothOneWord(*this, other)) {
        SetProductOfWords(Words()[0], other.Words()[0], IsNegative() != other.IsNegative());
        return *this;
    }
    if (IsOverflow()) return *this;
    const bool other_negative = other.IsNegative();
    if (other.IsOverflow()) {
        SetStatus(other.GetStatus());
    } else if (4 * (m_size + other.m_size) >= kMaxLength && GetLength() + other.GetLength() >= kMaxLength) {
        MarkOverflow();
    } else {
        MultiplyMagnitudes(*this, other);
    }
    if (other_negative) m_flags ^= kSignBit;
    RemoveMinusZero();
    assert(IsNormalised());
    return *this;
}

// ---------------------------------------------------------------- division

LongInteger LongInteger::QuotientRemainder(const LongInteger& divisor, LongInteger& remainder) const {
    // A marked operand: the quotient is the marked one, the remainder the
    // other (copied first, since the remainder may be either operand).
    if (IsOverflow()) {
        LongInteger quotient(*this);
        remainder = divisor;
        return quotient;
    }
    if (divisor.IsOverflow()) {
        LongInteger quotient(divisor);
        remainder = *this;
        return quotient;
    }
    LongInteger quotient;
    if (divisor.IsZeroMagnitude()) return quotient;
    const bool s = IsNegative() != divisor.IsNegative();
    const unsigned m = m_size, n = divisor.m_size;
    // Operands are read before the remainder is written: it may be either one.
    if (m == 1 && n == 1) {
        const uint64_t a = Words()[0], b = divisor.Words()[0];
        quotient.SetMagnitude(a / b);
        remainder.m_flags = 0;
        remainder.SetMagnitude(a % b);
    } else if (m <= 2 && n <= 2) {
        const u128 a = u128(Words()[0]) | (m > 1 ? u128(Words()[1]) << 64 : 0);
        const u128 b = u128(divisor.Words()[0]) | (n > 1 ? u128(divisor.Words()[1]) << 64 : 0);
        const u128 qv = a / b, rv = a - qv * b;
        const uint64_t qw[2] = {uint64_t(qv), uint64_t(qv >> 64)};
        const uint64_t rw[2] = {uint64_t(rv), uint64_t(rv >> 64)};
        quotient.SetFromWords(qw, 2);
        remainder.m_flags = 0;
        remainder.SetFromWords(rw, 2);
    } else if (m < n) {
        remainder = *this;
        remainder.ClearSign();
    } else if (n == 1) {
        quotient.SetSize(m);
        const uint64_t r = DivideByWord(Words(), m, divisor.Words()[0], quotient.Words());
        quotient.Trim();
        remainder.m_flags = 0;
        remainder.SetMagnitude(r);
    } else {
        WordScratch<uint64_t, 32> r(n);
        quotient.SetSize(m - n + 1);
        DivideWords(Words(), m, divisor.Words(), n, quotient.Words(), r.data());
        quotient.Trim();
        remainder.m_flags = 0;
        remainder.SetFromWords(r.data(), n);
    }
    quotient.SetNegative(s);
    quotient.RemoveMinusZero();
    remainder.SetNegative(s);
    remainder.RemoveMinusZero();
    assert(quotient.IsNormalised() && remainder.IsNormalised());
    return quotient;
}

// ---------------------------------------------------------------- shifts

void LongInteger::Double() {
    if (IsOverflow()) return;
    uint64_t* w = Words();
    const uint64_t top = w[m_size - 1] >> 63;
    for (unsigned i = m_size; i-- > 1;) w[i] = (w[i] << 1) | (w[i - 1] >> 63);
    w[0] <<= 1;
    if (top) {
        SetSize(m_size + 1);
        Words()[m_size - 1] = 1;
    }
    LimitToMaxLength();
}

// The sign bit is left as it is, also on a zero.
void LongInteger::Half() {
    if (IsOverflow()) return;
    uint64_t* w = Words();
    for (unsigned i = 0; i + 1 < m_size; ++i) w[i] = (w[i] >> 1) | (w[i + 1] << 63);
    w[m_size - 1] >>= 1;
    Trim();
}

// ---------------------------------------------------------------- powers and products

LongInteger LongInteger::Power(unsigned short exponent) const {
    if (exponent == 0) return LongInteger(short(1));
    int top = 15 - std::countl_zero(exponent);
    LongInteger result(*this);
    for (int bit = top - 1; bit >= 0; --bit) {
        if (result.IsOverflow()) break;
        result *= result;
        if ((exponent >> bit) & 1u) result *= *this;
    }
    return result;
}

LongInteger LongInteger::Binomial(unsigned short k) const {
    if (GetLength() > 1) return Overflow();
    const unsigned n = unsigned(Words()[0]);
    if (n < k) return LongInteger();
    unsigned m = (n / 2 < k) ? n - k : k;
    LongInteger value(short(1));
    for (unsigned i = 1; i <= m; ++i) {
        const uint64_t carry = MultiplyWordInPlace(value.Words(), value.m_size, n - i + 1, 0);
        if (carry) {
            value.SetSize(value.m_size + 1);
            value.Words()[value.m_size - 1] = carry;
        }
        DivideByWord(value.Words(), value.m_size, i, value.Words());
        value.Trim();
    }
    return value;
}

namespace {
// Product of lo..hi by splitting in halves, so the big multiplications are few.
LongInteger RangeProduct(unsigned lo, unsigned hi) {
    if (hi - lo < 8) {
        LongInteger r(short(1));
        uint64_t acc = 1;
        for (unsigned i = lo; i <= hi; ++i) {
            if (acc > (uint64_t(1) << 47)) {
                r *= LongInteger(long(acc));
                acc = 1;
            }
            acc *= i;
        }
        r *= LongInteger(long(acc));
        return r;
    }
    unsigned mid = lo + (hi - lo) / 2;
    LongInteger left = RangeProduct(lo, mid);
    left *= RangeProduct(mid + 1, hi);
    return left;
}
} // namespace

// n! for a one-digit non-negative receiver; a negative receiver has no
// factorial and, like a receiver too large, gives 1 marked overflow.
LongInteger LongInteger::Factorial() const {
    if (GetLength() > 1 || IsOverflow() || IsNegative()) return Overflow();
    const unsigned n = unsigned(Words()[0]);
    if (n < 2) return LongInteger(short(1));
    return RangeProduct(2, n);
}

// The residue in (-|m|/2, |m|/2], congruent to the receiver modulo m.
LongInteger LongInteger::SymmetricModulo(const LongInteger& modulus) const {
    LongInteger m(modulus);
    m.ClearSign();
    LongInteger r;
    QuotientRemainder(m, r);
    if (r.IsOverflow() || m.IsOverflow() || m.IsZero()) return r;
    if (r.IsNegative()) r += m;
    LongInteger h(m);
    h.Half();
    if (r.Compare(h) == 1) r -= m;
    return r;
}

// ---------------------------------------------------------------- decimal text

void LongInteger::AppendDecimal(std::string& out) const {
    if (IsOverflow()) {
        out += "indeterminate";
        return;
    }
    if (IsZeroMagnitude()) {
        out += '0';
        return;
    }
    // Chunks of nineteen decimal digits, lowest first, by repeated division
    // of the magnitude by 10^19.
    constexpr uint64_t kChunk = 10000000000000000000ull;
    unsigned n = m_size;
    WordScratch<uint64_t, 66> words(n);
    std::memcpy(words.data(), Words(), size_t(n) * 8);
    WordScratch<uint64_t, 72> chunks(size_t(n) * 64 / 63 + 2);
    unsigned count = 0;
    while (n > 1 || words[0] != 0) {
        chunks[count++] = DivideByWord(words.data(), n, kChunk, words.data());
        n = TrimWords(words.data(), n);
    }
    if (IsNegative()) out += '-';
    char buffer[20];
    int len = 0;
    for (uint64_t v = chunks[count - 1]; v; v /= 10) buffer[len++] = char('0' + v % 10);
    while (len) out += buffer[--len];
    for (unsigned i = count - 1; i-- > 0;) {
        uint64_t v = chunks[i];
        for (int k = 18; k >= 0; --k) {
            buffer[k] = char('0' + v % 10);
            v /= 10;
        }
        out.append(buffer, 19);
    }
}

CEString LongInteger::AsString() const {
    std::string narrow;
    AppendDecimal(narrow);
    return CEString(std::wstring(narrow.begin(), narrow.end()));
}

std::string LongInteger::AsStdString() const {
    std::string s;
    AppendDecimal(s);
    return s;
}

// Horner's rule on 64-bit words, nineteen decimal digits at a time.
// Characters other than decimal digits after the optional leading "-" are
// skipped. A value that needs more than the largest digit count is marked
// overflow.
void LongInteger::ParseDecimal(std::string_view text) {
    m_flags = 0;
    SetMagnitude(0);
    size_t start = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) start = 1;
    size_t decimal_digits = 0;
    for (size_t i = start; i < text.size(); ++i) decimal_digits += (text[i] >= '0' && text[i] <= '9') ? 1 : 0;
    // 64 bits hold more than 19.2 decimal digits; one word more than the
    // largest value needs is enough to detect one that is too large.
    constexpr unsigned kMaxWords = (kMaxBits + 63) / 64 + 1;
    const unsigned capacity = unsigned(std::min<size_t>(decimal_digits / 19 + 2, kMaxWords));
    ReserveWords(capacity);
    uint64_t* words = Words();
    unsigned n = 1;
    uint64_t chunk = 0, scale = 1;
    bool overflow = false;
    auto push = [&]() {
        const uint64_t carry = MultiplyWordInPlace(words, n, scale, chunk);
        if (carry) {
            if (n == capacity) {
                overflow = true;
                return;
            }
            words[n++] = carry;
        }
    };
    for (size_t i = start; i < text.size() && !overflow; ++i) {
        const char ch = text[i];
        if (ch < '0' || ch > '9') continue;
        chunk = chunk * 10 + uint64_t(ch - '0');
        scale *= 10;
        if (scale == 10000000000000000000ull) {
            push();
            chunk = 0;
            scale = 1;
        }
    }
    if (scale > 1 && !overflow) push();
    m_size = n;
    Trim();
    if (overflow || BitLength(Words(), m_size) > kMaxBits) {
        SetMagnitude(0);
        MarkOverflow();
        return;
    }
    SetNegative(negative);
    RemoveMinusZero();
}

// ---------------------------------------------------------------- free operators

// The result's array is sized once for the longest possible result.
LongInteger operator+(const LongInteger& a, const LongInteger& b) {
    LongInteger r;
    if (LongInteger::BothOneWord(a, b)) {
        r.SetSumOfWords(a.Words()[0], a.IsNegative(), b.Words()[0], b.IsNegative());
        return r;
    }
    r.ReserveWords(std::max(a.m_size, b.m_size) + 1);
    r = a;
    r += b;
    return r;
}

LongInteger operator-(const LongInteger& a, const LongInteger& b) {
    LongInteger r;
    if (LongInteger::BothOneWord(a, b)) {
        r.SetSumOfWords(a.Words()[0], a.IsNegative(), b.Words()[0], !b.IsNegative());
        return r;
    }
    r.ReserveWords(std::max(a.m_size, b.m_size) + 1);
    r = a;
    r -= b;
    return r;
}

LongInteger operator*(const LongInteger& a, const LongInteger& b) {
    LongInteger r;
    if (LongInteger::BothOneWord(a, b)) {
        r.SetProductOfWords(a.Words()[0], b.Words()[0], a.IsNegative() != b.IsNegative());
        return r;
    }
    // Four digits a word: the digit count is needed only near the limit.
    if (a.IsOverflow() || b.IsOverflow() ||
        (4 * (a.m_size + b.m_size) >= LongInteger::kMaxLength &&
         a.GetLength() + b.GetLength() >= LongInteger::kMaxLength)) {
        r = a;
        r *= b;
        return r;
    }
    // the product is formed straight into the result, without a copy of a
    r.MultiplyMagnitudes(a, b);
    r.SetNegative(a.IsNegative() != b.IsNegative());
    r.RemoveMinusZero();
    return r;
}

LongInteger operator/(const LongInteger& a, const LongInteger& b) {
    LongInteger r;
    return a.QuotientRemainder(b, r);
}

LongInteger ExactQuotient(const LongInteger& a, const LongInteger& b) {
    if (b.m_size != 1 || a.IsOverflow() || b.IsOverflow() || b.IsZeroMagnitude()) return a / b;
    LongInteger q;
    if (a.m_size == 1) {
        // one division instruction; the 2-adic inverse pays only over several words
        q.Words()[0] = a.Words()[0] / b.Words()[0];
    } else {
        q.SetSize(a.m_size);
        DivideExactByWord(q.Words(), a.Words(), a.m_size, b.Words()[0]);
        q.Trim();
    }
    q.SetNegative(a.IsNegative() != b.IsNegative());
    q.RemoveMinusZero();
    assert(q.IsNormalised());
    return q;
}

LongInteger operator%(const LongInteger& a, const LongInteger& b) {
    LongInteger r;
    a.QuotientRemainder(b, r);
    return r;
}

// ---------------------------------------------------------------- gcd

// A one-word operand needs no copy of the other: its residue is taken in
// place. Otherwise the kernel works in private copies of both.
LongInteger GCD(const LongInteger& u, const LongInteger& v) {
    if (u.IsOverflow()) return u;
    if (v.IsOverflow()) return v;
    LongInteger r;
    if (u.IsZeroMagnitude() || v.IsZeroMagnitude()) {
        r = u.IsZeroMagnitude() ? v : u;
        r.ClearSign();
        return r;
    }
    if (u.m_size == 1 || v.m_size == 1) {
        const LongInteger& word = u.m_size == 1 ? u : v;
        const LongInteger& other = u.m_size == 1 ? v : u;
        const uint64_t w = word.Words()[0];
        r.SetMagnitude(other.m_size == 1 ? GcdOfWords(w, other.Words()[0])
                                         : GcdWithWord(other.Words(), other.m_size, w));
        return r;
    }
    const bool u_larger = CompareWords(u.Words(), u.m_size, v.Words(), v.m_size) >= 0;
    const LongInteger& a = u_larger ? u : v;
    const LongInteger& b = u_larger ? v : u;
    r.ReserveWords(a.m_size);
    std::memcpy(r.Words(), a.Words(), size_t(a.m_size) * 8);
    WordScratch<uint64_t, 66> other(a.m_size);
    std::memcpy(other.data(), b.Words(), size_t(b.m_size) * 8);
    std::memset(other.data() + b.m_size, 0, size_t(a.m_size - b.m_size) * 8);
    r.m_size = GcdWords(r.Words(), a.m_size, other.data(), b.m_size);
    r.Trim();
    return r;
}

LongInteger LCM(LongInteger a, LongInteger b) {
    if (a.IsOne()) return b;
    if (b.IsOne()) return a;
    LongInteger g = GCD(a, b);
    LongInteger r = a / g;
    r *= b;
    return r;
}

// Shift-and-subtract extended gcd keeping three triples (p, r, t) with
// p1*a + p2*b = p3 and likewise for r and t.
LongInteger ExtendedGCD(LongInteger a, LongInteger b, LongInteger& x, LongInteger& y) {
    a.ClearSign();
    b.ClearSign();
    // gcd(0, b) = |b| = 0*0 + 1*|b|
    if (a.IsZero() || b.IsZero()) {
        x = LongInteger(short(a.IsZero() ? 0 : 1));
        y = LongInteger(short(a.IsZero() && !b.IsZero() ? 1 : 0));
        return a.IsZero() ? b : a;
    }
    if (a.IsOne()) {
        x = LongInteger(short(1));
        y = LongInteger();
        return a;
    }
    if (b.IsOne()) {
        x = LongInteger();
        y = LongInteger(short(1));
        return b;
    }
    if (a.IsOverflow() || b.IsOverflow()) {
        x = LongInteger();
        y = LongInteger();
        return a.IsOverflow() ? a : b;
    }
    unsigned k = 0;
    while (a.IsEven() && b.IsEven()) {
        a.Half();
        b.Half();
        ++k;
    }
    const LongInteger one(short(1));
    LongInteger p1(one), p2, p3(a);
    LongInteger r1(b), r2(one - a), r3(b);
    LongInteger t1, t2, t3;
    if (a.IsOdd()) {
        t1 = LongInteger();
        t2 = LongInteger(short(-1));
        t3 = b;
        t3.Negate();
    } else {
        t1 = one + b;
        t1.Half();
        t2 = a;
        t2.Half();
        t2.Negate();
        t3 = a;
        t3.Half();
    }
    for (;;) {
        while (t3.IsEven()) {
            if (t1.IsOdd() || t2.IsOdd()) {
                t1 += b;
                t2 -= a;
            }
            t1.Half();
            t2.Half();
            t3.Half();
            t1.RemoveMinusZero();
            t2.RemoveMinusZero();
            t3.RemoveMinusZero();
            if (t3.IsZero()) break;
        }
        if (t3.IsZero()) break;
        // Assignments below reuse the digit arrays already held.
        if (!t3.IsNegative()) {
            p1 = t1;
            p2 = t2;
            p3 = t3;
        } else {
            r1 = b;
            r1 -= t1;
            r2 = a;
            r2 += t2;
            r2.Negate();
            r3 = t3;
            r3.Negate();
        }
        t1 = p1;
        t1 -= r1;
        t2 = p2;
        t2 -= r2;
        t3 = p3;
        t3 -= r3;
        if (t1.IsNegative()) {
            t1 += b;
            t2 -= a;
        }
        if (t3.IsZero()) break;
    }
    x = p1;
    y = p2;
    for (; k > 0; --k) p3.Double();
    return p3;
}
