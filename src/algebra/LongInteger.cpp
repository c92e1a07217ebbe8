#include "algebra/LongInteger.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>

static_assert(std::endian::native == std::endian::little,
              "the digit kernels read base-65536 digits as little-endian machine words");

namespace {

using u128 = unsigned __int128;

// A buffer on the stack for the sizes geometry produces, on the heap beyond.
template <class T, unsigned N>
class Scratch {
public:
    explicit Scratch(size_t n) {
        if (n > N) {
            m_heap.reset(new T[n]);
            m_data = m_heap.get();
        } else {
            m_data = m_local;
        }
    }
    T* data() { return m_data; }
    T& operator[](size_t i) { return m_data[i]; }

private:
    T m_local[N];
    std::unique_ptr<T[]> m_heap;
    T* m_data;
};

inline uint16_t AddWithCarry(uint16_t a, uint16_t b, uint32_t& c) {
    uint32_t t = uint32_t(a) + b + c;
    c = t >> 16;
    return uint16_t(t);
}

inline uint16_t SubtractWithBorrow(uint16_t a, uint16_t b, uint32_t& c) {
    uint32_t t = uint32_t(a) - b - c;
    c = (t >> 16) & 1;
    return uint16_t(t);
}

inline uint16_t DoubleWithCarry(uint16_t a, uint32_t& c) {
    uint32_t t = (uint32_t(a) << 1) | c;
    c = a >> 15;
    return uint16_t(t);
}

inline uint16_t HalfWithCarry(uint16_t a, uint32_t& c) {
    uint16_t t = uint16_t((a >> 1) | (c << 15));
    c = a & 1;
    return t;
}

// Number of 64-bit words needed for n digits.
inline unsigned Words64(unsigned n) { return (n + 3) / 4; }
inline unsigned Words32(unsigned n) { return (n + 1) / 2; }

template <class W>
inline void LoadWords(const uint16_t* digits, unsigned n, W* words) {
    unsigned count = (n * 2 + sizeof(W) - 1) / sizeof(W);
    words[count - 1] = 0;
    std::memcpy(words, digits, size_t(n) * 2);
}

uint64_t LowWord(const uint16_t* d, unsigned n) {
    uint64_t w = 0;
    std::memcpy(&w, d, std::min(n, 4u) * 2);
    return w;
}

unsigned TrimWords(const uint64_t* w, unsigned n) {
    while (n > 1 && w[n - 1] == 0) --n;
    return n;
}

// a >= b, both trimmed; a -= b.
unsigned SubtractWords(uint64_t* a, unsigned na, const uint64_t* b, unsigned nb) {
    uint64_t borrow = 0;
    unsigned i = 0;
    for (; i < nb; ++i) {
        uint64_t ai = a[i], bi = b[i];
        uint64_t d = ai - bi - borrow;
        borrow = (ai < bi) || (ai - bi < borrow) ? 1 : 0;
        a[i] = d;
    }
    for (; borrow && i < na; ++i) {
        borrow = a[i] == 0 ? 1 : 0;
        a[i] -= 1;
    }
    return TrimWords(a, na);
}

int CompareWords(const uint64_t* a, unsigned na, const uint64_t* b, unsigned nb) {
    if (na != nb) return na > nb ? 1 : -1;
    for (unsigned i = na; i-- > 0;) {
        if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
    }
    return 0;
}

// Shift right by s bits, s smaller than the bit length of a.
unsigned ShiftRightWords(uint64_t* a, unsigned n, unsigned s) {
    unsigned words = s / 64, bits = s % 64;
    if (words) {
        for (unsigned i = 0; i + words < n; ++i) a[i] = a[i + words];
        n -= words;
    }
    if (bits) {
        for (unsigned i = 0; i + 1 < n; ++i) a[i] = (a[i] >> bits) | (a[i + 1] << (64 - bits));
        a[n - 1] >>= bits;
    }
    return TrimWords(a, n);
}

unsigned CountTrailingZeroBits(const uint64_t* a, unsigned n) {
    unsigned s = 0;
    for (unsigned i = 0; i < n; ++i) {
        if (a[i]) return s + unsigned(std::countr_zero(a[i]));
        s += 64;
    }
    return s;
}

} // namespace

// ---------------------------------------------------------------- storage

void LongInteger::FreeHeap() noexcept {
    if (m_capacity > kInlineDigits) delete[] m_heap;
}

void LongInteger::Reserve(unsigned n) {
    if (n <= m_capacity) return;
    unsigned capacity = std::max(n, std::min(m_capacity * 2, kMaxLength + 1));
    uint16_t* fresh = new uint16_t[capacity];
    std::memcpy(fresh, Digits(), size_t(m_length) * 2);
    FreeHeap();
    m_heap = fresh;
    m_capacity = capacity;
}

// New digits above the old count are zero.
void LongInteger::SetLength(unsigned n) {
    Reserve(n);
    if (n > m_length) std::memset(Digits() + m_length, 0, size_t(n - m_length) * 2);
    m_length = uint16_t(n);
}

void LongInteger::ChangeLength(unsigned n) { SetLength(n); }

void LongInteger::ReduceLengthForInitialZeros() {
    const uint16_t* d = Digits();
    unsigned n = m_length;
    while (n > 1 && d[n - 1] == 0) --n;
    if (n == 0) {
        SetLength(1);
        return;
    }
    m_length = uint16_t(n);
}

void LongInteger::RemoveMinusZero() {
    if (m_length == 1 && Digits()[0] == 0) ClearSign();
}

void LongInteger::SetMagnitude(uint64_t magnitude) {
    SetLength(4);
    std::memcpy(Digits(), &magnitude, 8);
    ReduceLengthForInitialZeros();
}

// ---------------------------------------------------------------- construction

LongInteger::LongInteger(short value) : LongInteger() {
    Digits()[0] = uint16_t(value < 0 ? -int(value) : int(value));
    SetNegative(value < 0);
}

LongInteger::LongInteger(unsigned short digit, bool negative) : LongInteger() {
    Digits()[0] = digit;
    SetNegative(negative);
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

LongInteger::LongInteger(std::string_view decimal_text) : LongInteger() { ParseDecimal(decimal_text); }

LongInteger::LongInteger(const LongInteger& other)
    : m_flags(other.m_flags), m_length(1), m_capacity(kInlineDigits), m_inline{0, 0, 0, 0} {
    Reserve(other.m_length);
    std::memcpy(Digits(), other.Digits(), size_t(other.m_length) * 2);
    m_length = other.m_length;
}

LongInteger::LongInteger(LongInteger&& other) noexcept
    : m_flags(other.m_flags), m_length(other.m_length), m_capacity(other.m_capacity) {
    if (other.m_capacity > kInlineDigits) {
        m_heap = other.m_heap;
        other.m_capacity = kInlineDigits;
    } else {
        std::memcpy(m_inline, other.m_inline, sizeof m_inline);
    }
    other.m_flags = 0;
    other.m_length = 1;
    other.m_inline[0] = 0;
}

LongInteger& LongInteger::operator=(const LongInteger& other) {
    if (this == &other) return *this;
    Reserve(other.m_length);
    std::memcpy(Digits(), other.Digits(), size_t(other.m_length) * 2);
    m_length = other.m_length;
    m_flags = other.m_flags;
    return *this;
}

LongInteger& LongInteger::operator=(LongInteger&& other) noexcept {
    if (this == &other) return *this;
    FreeHeap();
    m_flags = other.m_flags;
    m_length = other.m_length;
    m_capacity = other.m_capacity;
    if (other.m_capacity > kInlineDigits) {
        m_heap = other.m_heap;
        other.m_capacity = kInlineDigits;
    } else {
        std::memcpy(m_inline, other.m_inline, sizeof m_inline);
    }
    other.m_flags = 0;
    other.m_length = 1;
    other.m_inline[0] = 0;
    return *this;
}

LongInteger::~LongInteger() { FreeHeap(); }

LongInteger LongInteger::Overflow() {
    LongInteger r(short(1));
    r.MarkOverflow();
    return r;
}

bool LongInteger::IsNormalised() const {
    if (m_length < 1 || m_length > m_capacity) return false;
    if (m_length > 1 && Digits()[m_length - 1] == 0) return false;
    if (m_length == 1 && Digits()[0] == 0 && IsNegative()) return false;
    unsigned status = GetStatus();
    return status == 0 || status == kStatusOverflow;
}

// ---------------------------------------------------------------- queries

short LongInteger::AsShort() const {
    if (IsOverflow() || m_length == 0) return 0;
    int v = Digits()[0];
    return short(IsNegative() ? -v : v);
}

bool LongInteger::IsShort() const {
    if (IsOverflow()) return false;
    return m_length == 0 || (m_length == 1 && Digits()[0] <= 32767);
}

long LongInteger::AsLong() const {
    if (IsOverflow()) return 0;
    const uint16_t* d = Digits();
    long v = long(d[0]) | (m_length > 1 ? long(d[1]) << 16 : 0L);
    return IsNegative() ? -v : v;
}

unsigned short LongInteger::GetBit(unsigned short n) const {
    unsigned digit = n / 16u;
    if (digit >= m_length) return 0;
    return (Digits()[digit] >> (n % 16u)) & 1u;
}

double LongInteger::AsDouble() const {
    if (m_length > 60 || IsOverflow()) return std::numeric_limits<double>::quiet_NaN();
    const uint16_t* d = Digits();
    double value = d[0];
    double p = 65536.0;
    for (unsigned i = 1; i < m_length; ++i) {
        value += p * d[i];
        p *= 65536.0;
    }
    return IsNegative() ? -value : value;
}

int LongInteger::UnsignedCompare(const LongInteger& other) const {
    if (m_length != other.m_length) return m_length > other.m_length ? 1 : 2;
    const uint16_t* a = Digits();
    const uint16_t* b = other.Digits();
    for (unsigned i = m_length; i-- > 0;) {
        if (a[i] != b[i]) return a[i] > b[i] ? 1 : 2;
    }
    return 0;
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

// ---------------------------------------------------------------- addition

void LongInteger::UnsignedAdd(const LongInteger& other) {
    unsigned lo = other.m_length;
    if (m_length < lo) SetLength(lo);
    uint16_t* a = Digits();
    const uint16_t* b = other.Digits();
    uint32_t c = 0;
    unsigned i = 0;
    for (; i < lo; ++i) a[i] = AddWithCarry(a[i], b[i], c);
    for (; c && i < m_length; ++i) a[i] = AddWithCarry(a[i], 0, c);
    if (c) {
        if (m_length >= kMaxLength) {
            MarkOverflow();
            return;
        }
        SetLength(m_length + 1u);
        Digits()[m_length - 1] = 1;
    }
}

// |this| := | |this| - |other| |; other_is_larger tells which side is larger.
void LongInteger::UnsignedSubtractSmallerNumber(const LongInteger& other, bool other_is_larger) {
    uint32_t c = 0;
    if (!other_is_larger) {
        uint16_t* a = Digits();
        const uint16_t* b = other.Digits();
        unsigned i = 0;
        for (; i < other.m_length; ++i) a[i] = SubtractWithBorrow(a[i], b[i], c);
        for (; c && i < m_length; ++i) a[i] = SubtractWithBorrow(a[i], 0, c);
    } else {
        unsigned la = m_length;
        SetLength(other.m_length);
        uint16_t* a = Digits();
        const uint16_t* b = other.Digits();
        unsigned i = 0;
        for (; i < la; ++i) a[i] = SubtractWithBorrow(b[i], a[i], c);
        for (; i < other.m_length; ++i) a[i] = SubtractWithBorrow(b[i], 0, c);
    }
    ReduceLengthForInitialZeros();
}

void LongInteger::AddSigned(const LongInteger& other, bool negate_other) {
    if (IsOverflow()) return;
    if (other.IsOverflow()) {
        SetStatus(other.GetStatus());
        return;
    }
    bool other_negative = other.IsNegative() != negate_other;
    if (other.m_length == 1 && other.Digits()[0] == 0) return;
    if (IsNegative() == other_negative) {
        UnsignedAdd(other);
        return;
    }
    int c = UnsignedCompare(other);
    if (c == 0) {
        SetLength(1);
        Digits()[0] = 0;
        ClearSign();
        return;
    }
    UnsignedSubtractSmallerNumber(other, c == 2);
    if (c == 2) SetNegative(other_negative);
}

LongInteger& LongInteger::operator+=(const LongInteger& other) {
    if (this == &other) {
        LongInteger copy(other);
        AddSigned(copy, false);
    } else {
        AddSigned(other, false);
    }
    return *this;
}

LongInteger& LongInteger::operator-=(const LongInteger& other) {
    if (this == &other) {
        LongInteger copy(other);
        AddSigned(copy, true);
    } else {
        AddSigned(other, true);
    }
    return *this;
}

void LongInteger::Negate() {
    if (m_length == 1 && Digits()[0] == 0) return;
    m_flags ^= kSignBit;
}

// ---------------------------------------------------------------- multiplication

// Schoolbook product on 64-bit words: the digit array read four digits at a
// time, so each word product replaces sixteen digit products.
void LongInteger::UnsignedMultiply(const LongInteger& other) {
    unsigned la = m_length, lb = other.m_length;
    if (la + lb >= kMaxLength) {
        MarkOverflow();
        return;
    }
    if (la <= 4 && lb <= 4) {
        u128 p = u128(LowWord(Digits(), la)) * LowWord(other.Digits(), lb);
        SetLength(8);
        std::memcpy(Digits(), &p, 16);
        ReduceLengthForInitialZeros();
        return;
    }
    unsigned na = Words64(la), nb = Words64(lb);
    Scratch<uint64_t, 64> x(na), y(nb);
    Scratch<uint64_t, 128> p(na + nb);
    LoadWords(Digits(), la, x.data());
    LoadWords(other.Digits(), lb, y.data());
    std::memset(p.data(), 0, sizeof(uint64_t) * (na + nb));
    for (unsigned j = 0; j < nb; ++j) {
        uint64_t yj = y[j];
        if (yj == 0) continue;
        uint64_t carry = 0;
        uint64_t* pj = p.data() + j;
        for (unsigned i = 0; i < na; ++i) {
            u128 t = u128(x[i]) * yj + pj[i] + carry;
            pj[i] = uint64_t(t);
            carry = uint64_t(t >> 64);
        }
        pj[na] = carry;
    }
    SetLength(la + lb);
    std::memcpy(Digits(), p.data(), size_t(la + lb) * 2);
    ReduceLengthForInitialZeros();
}

LongInteger& LongInteger::operator*=(const LongInteger& other) {
    if (IsOverflow()) return *this;
    bool other_negative = other.IsNegative();
    if (other.IsOverflow()) {
        SetStatus(other.GetStatus());
    } else if (this == &other) {
        LongInteger copy(other);
        UnsignedMultiply(copy);
    } else {
        UnsignedMultiply(other);
    }
    if (other_negative) m_flags ^= kSignBit;
    RemoveMinusZero();
    return *this;
}

void LongInteger::UnsignedMultiplyShort(uint16_t m) { UnsignedMultiplyAddWord(m, 0); }

// |this| := |this| * m + add.
void LongInteger::UnsignedMultiplyAddWord(uint32_t m, uint32_t add) {
    if (IsOverflow()) return;
    uint16_t* d = Digits();
    uint64_t carry = add;
    for (unsigned i = 0; i < m_length; ++i) {
        uint64_t t = uint64_t(d[i]) * m + carry;
        d[i] = uint16_t(t);
        carry = t >> 16;
    }
    while (carry) {
        if (m_length >= kMaxLength) {
            MarkOverflow();
            return;
        }
        SetLength(m_length + 1u);
        Digits()[m_length - 1] = uint16_t(carry);
        carry >>= 16;
    }
    ReduceLengthForInitialZeros();
}

// ---------------------------------------------------------------- division

uint16_t LongInteger::UnsignedQRByte(uint16_t d) {
    if (d == 1) return 0;
    uint16_t* x = Digits();
    uint32_t r = 0;
    for (unsigned i = m_length; i-- > 0;) {
        uint32_t t = (r << 16) | x[i];
        x[i] = uint16_t(t / d);
        r = t % d;
    }
    ReduceLengthForInitialZeros();
    return uint16_t(r);
}

uint32_t LongInteger::UnsignedQRWord(uint32_t d) {
    uint16_t* x = Digits();
    uint64_t r = 0;
    for (unsigned i = m_length; i-- > 0;) {
        uint64_t t = (r << 16) | x[i];
        x[i] = uint16_t(t / d);
        r = t % d;
    }
    ReduceLengthForInitialZeros();
    return uint32_t(r);
}

// Knuth's Algorithm D on 32-bit words (two digits each), normalised by a shift.
// Requires a divisor of at least two digits and a dividend at least as long.
void LongInteger::UnsignedQR(const LongInteger& divisor, LongInteger& quotient, LongInteger& remainder) const {
    const unsigned m = Words32(m_length);
    const unsigned n = Words32(divisor.m_length);
    Scratch<uint32_t, 130> u(m + 1), v(n), un(m + 1), vn(n), q(m + 1);
    LoadWords(Digits(), m_length, u.data());
    LoadWords(divisor.Digits(), divisor.m_length, v.data());
    unsigned qn;
    if (n == 1) {
        uint64_t r = 0;
        for (unsigned i = m; i-- > 0;) {
            uint64_t t = (r << 32) | u[i];
            q[i] = uint32_t(t / v[0]);
            r = t % v[0];
        }
        qn = m;
        un[0] = uint32_t(r);
    } else {
        const uint64_t b = uint64_t(1) << 32;
        const unsigned s = unsigned(std::countl_zero(v[n - 1]));
        for (unsigned i = n - 1; i > 0; --i) vn[i] = uint32_t((uint64_t(v[i]) << s) | (uint64_t(v[i - 1]) >> (32 - s)));
        vn[0] = v[0] << s;
        un[m] = uint32_t(uint64_t(u[m - 1]) >> (32 - s));
        for (unsigned i = m - 1; i > 0; --i) un[i] = uint32_t((uint64_t(u[i]) << s) | (uint64_t(u[i - 1]) >> (32 - s)));
        un[0] = u[0] << s;
        if (m < n) {
            qn = 1;
            q[0] = 0;
        } else {
            qn = m - n + 1;
            for (unsigned j = m - n + 1; j-- > 0;) {
                uint64_t num = (uint64_t(un[j + n]) << 32) | un[j + n - 1];
                uint64_t qhat = num / vn[n - 1];
                uint64_t rhat = num % vn[n - 1];
                while (qhat >= b || qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
                    --qhat;
                    rhat += vn[n - 1];
                    if (rhat >= b) break;
                }
                int64_t t;
                uint64_t k = 0;
                for (unsigned i = 0; i < n; ++i) {
                    uint64_t p = qhat * vn[i];
                    t = int64_t(un[i + j]) - int64_t(k) - int64_t(p & 0xFFFFFFFFu);
                    un[i + j] = uint32_t(t);
                    k = (p >> 32) - uint64_t(t >> 32);
                }
                t = int64_t(un[j + n]) - int64_t(k);
                un[j + n] = uint32_t(t);
                if (t < 0) {
                    --qhat;
                    uint64_t c = 0;
                    for (unsigned i = 0; i < n; ++i) {
                        uint64_t sum = uint64_t(un[i + j]) + vn[i] + c;
                        un[i + j] = uint32_t(sum);
                        c = sum >> 32;
                    }
                    un[j + n] = uint32_t(un[j + n] + c);
                }
                q[j] = uint32_t(qhat);
            }
        }
        for (unsigned i = 0; i + 1 < n; ++i) un[i] = uint32_t((un[i] >> s) | (uint64_t(un[i + 1]) << (32 - s)));
        un[n - 1] >>= s;
    }
    quotient.SetLength(qn * 2);
    std::memcpy(quotient.Digits(), q.data(), size_t(qn) * 4);
    quotient.ReduceLengthForInitialZeros();
    remainder.SetLength(n * 2);
    std::memcpy(remainder.Digits(), un.data(), size_t(n) * 4);
    remainder.ReduceLengthForInitialZeros();
}

LongInteger LongInteger::QuotientRemainder(const LongInteger& divisor, LongInteger& remainder) const {
    if (IsOverflow()) {
        remainder = divisor;
        return *this;
    }
    if (divisor.IsOverflow()) {
        remainder = *this;
        return divisor;
    }
    LongInteger quotient;
    if (divisor.m_length == 1 && divisor.Digits()[0] == 0) return quotient;
    const bool s = IsNegative() != divisor.IsNegative();
    if (m_length <= 4 && divisor.m_length <= 4) {
        uint64_t a = LowWord(Digits(), m_length), b = LowWord(divisor.Digits(), divisor.m_length);
        quotient.SetMagnitude(a / b);
        LongInteger r;
        r.SetMagnitude(a % b);
        remainder = std::move(r);
    } else if (divisor.m_length == 1) {
        quotient = *this;
        quotient.ClearSign();
        uint16_t r = quotient.UnsignedQRByte(divisor.Digits()[0]);
        remainder = LongInteger(r, false);
    } else if (m_length < divisor.m_length) {
        remainder = *this;
        remainder.ClearSign();
    } else {
        LongInteger r;
        UnsignedQR(divisor, quotient, r);
        remainder = std::move(r);
    }
    quotient.SetNegative(s);
    quotient.RemoveMinusZero();
    remainder.SetNegative(s);
    remainder.RemoveMinusZero();
    return quotient;
}

// ---------------------------------------------------------------- shifts

void LongInteger::Double() {
    if (IsOverflow()) return;
    uint16_t* d = Digits();
    uint32_t c = 0;
    for (unsigned i = 0; i < m_length; ++i) d[i] = DoubleWithCarry(d[i], c);
    if (c) {
        if (m_length >= kMaxLength) {
            MarkOverflow();
            return;
        }
        SetLength(m_length + 1u);
        Digits()[m_length - 1] = 1;
    }
}

void LongInteger::Half() {
    if (IsOverflow()) return;
    uint16_t* d = Digits();
    uint32_t c = 0;
    for (unsigned i = m_length; i-- > 0;) d[i] = HalfWithCarry(d[i], c);
    ReduceLengthForInitialZeros();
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
    if (m_length > 1) return Overflow();
    const unsigned n = Digits()[0];
    if (n < k) return LongInteger();
    unsigned m = (n / 2 < k) ? n - k : k;
    LongInteger value(short(1));
    for (unsigned i = 1; i <= m; ++i) {
        value.UnsignedMultiplyShort(uint16_t(n - i + 1));
        value.UnsignedQRByte(uint16_t(i));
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
    if (m_length > 1 || IsOverflow() || IsNegative()) return Overflow();
    unsigned n = Digits()[0];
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
    if (m_length == 1 && Digits()[0] == 0) {
        out += '0';
        return;
    }
    // Base 10^9 chunks, lowest first.
    LongInteger copy(*this);
    copy.ClearSign();
    Scratch<uint32_t, 64> chunks(size_t(m_length) * 241 / 200 / 2 + 2);
    unsigned count = 0;
    while (!(copy.m_length == 1 && copy.Digits()[0] == 0)) chunks[count++] = copy.UnsignedQRWord(1000000000u);
    if (IsNegative()) out += '-';
    char buffer[16];
    int len = 0;
    for (uint32_t v = chunks[count - 1]; v; v /= 10) buffer[len++] = char('0' + v % 10);
    while (len) out += buffer[--len];
    for (unsigned i = count - 1; i-- > 0;) {
        uint32_t v = chunks[i];
        for (int k = 8; k >= 0; --k) {
            buffer[k] = char('0' + v % 10);
            v /= 10;
        }
        out.append(buffer, 9);
    }
}

std::string LongInteger::AsStdString() const {
    std::string s;
    AppendDecimal(s);
    return s;
}

// Horner's rule on chunks of nine decimal digits. Characters other than
// decimal digits after the optional leading "-" are skipped.
void LongInteger::ParseDecimal(std::string_view text) {
    SetLength(1);
    Digits()[0] = 0;
    m_flags = 0;
    size_t i = 0;
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        i = 1;
    }
    uint32_t chunk = 0, scale = 1;
    for (; i < text.size(); ++i) {
        char ch = text[i];
        if (ch < '0' || ch > '9') continue;
        chunk = chunk * 10 + uint32_t(ch - '0');
        scale *= 10;
        if (scale == 1000000000u) {
            UnsignedMultiplyAddWord(scale, chunk);
            if (IsOverflow()) break;
            chunk = 0;
            scale = 1;
        }
    }
    if (scale > 1 && !IsOverflow()) UnsignedMultiplyAddWord(scale, chunk);
    SetNegative(negative);
    RemoveMinusZero();
}

// ---------------------------------------------------------------- free operators

LongInteger operator+(const LongInteger& a, const LongInteger& b) {
    LongInteger r(a);
    r += b;
    return r;
}

LongInteger operator-(const LongInteger& a, const LongInteger& b) {
    LongInteger r(a);
    r -= b;
    return r;
}

LongInteger operator*(const LongInteger& a, const LongInteger& b) {
    LongInteger r(a);
    r *= b;
    return r;
}

LongInteger operator/(const LongInteger& a, const LongInteger& b) {
    LongInteger r;
    return a.QuotientRemainder(b, r);
}

LongInteger operator%(const LongInteger& a, const LongInteger& b) {
    LongInteger r;
    a.QuotientRemainder(b, r);
    return r;
}

// ---------------------------------------------------------------- gcd

// Binary gcd on 64-bit words: remove the common power of two, then subtract
// the smaller odd value from the larger and strip its trailing zeros.
LongInteger GCD(LongInteger u, LongInteger v) {
    if (u.IsOverflow()) return u;
    if (v.IsOverflow()) return v;
    u.ClearSign();
    v.ClearSign();
    if (u.IsZero()) return v;
    if (v.IsZero()) return u;
    if (u.m_length <= 4 && v.m_length <= 4) {
        uint64_t a = LowWord(u.Digits(), u.m_length), b = LowWord(v.Digits(), v.m_length);
        int k = std::countr_zero(a | b);
        a >>= std::countr_zero(a);
        do {
            b >>= std::countr_zero(b);
            if (a > b) std::swap(a, b);
            b -= a;
        } while (b);
        LongInteger r;
        r.SetMagnitude(a << k);
        return r;
    }
    unsigned na = Words64(u.m_length), nb = Words64(v.m_length);
    Scratch<uint64_t, 64> a(na), b(nb);
    LoadWords(u.Digits(), u.m_length, a.data());
    LoadWords(v.Digits(), v.m_length, b.data());
    na = TrimWords(a.data(), na);
    nb = TrimWords(b.data(), nb);
    unsigned za = CountTrailingZeroBits(a.data(), na), zb = CountTrailingZeroBits(b.data(), nb);
    unsigned k = std::min(za, zb);
    na = ShiftRightWords(a.data(), na, za);
    uint64_t* pa = a.data();
    uint64_t* pb = b.data();
    // pa is odd from here on; pb is made odd at the top of each round.
    for (;;) {
        nb = ShiftRightWords(pb, nb, CountTrailingZeroBits(pb, nb));
        if (CompareWords(pa, na, pb, nb) > 0) {
            std::swap(pa, pb);
            std::swap(na, nb);
        }
        nb = SubtractWords(pb, nb, pa, na);
        if (nb == 1 && pb[0] == 0) break;
    }
    LongInteger r;
    r.SetLength(na * 4);
    std::memcpy(r.Digits(), pa, size_t(na) * 8);
    r.ReduceLengthForInitialZeros();
    for (; k >= 16; k -= 16) {
        // A whole digit of zeros at the bottom.
        r.SetLength(r.m_length + 1u);
        std::memmove(r.Digits() + 1, r.Digits(), size_t(r.m_length - 1) * 2);
        r.Digits()[0] = 0;
    }
    for (; k > 0; --k) r.Double();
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
