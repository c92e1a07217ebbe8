#include "algebra/LongInteger.h"

#include "algebra/SCPrimitiveReal.h"
#include "base/CEString.h"
#include "base/SCFile.h"

#include <algorithm>
#include <bit>
#include <cassert>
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

int CompareWords(const uint64_t* a, unsigned na, const uint64_t* b, unsigned nb) {
    if (na != nb) return na > nb ? 1 : -1;
    for (unsigned i = na; i-- > 0;) {
        if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
    }
    return 0;
}

// Knuth's Algorithm D on 64-bit words. u has m >= n words, v has n >= 2 words
// and a nonzero top word. un (m + 1 words) and vn (n words) are workspace; q
// receives m - n + 1 quotient words unless null; the remainder is left in
// un[0..n-1].
void DivideWords(const uint64_t* u, unsigned m, const uint64_t* v, unsigned n, uint64_t* un, uint64_t* vn,
                 uint64_t* q) {
    const unsigned s = unsigned(std::countl_zero(v[n - 1]));
    if (s) {
        for (unsigned i = n - 1; i > 0; --i) vn[i] = (v[i] << s) | (v[i - 1] >> (64 - s));
        vn[0] = v[0] << s;
        un[m] = u[m - 1] >> (64 - s);
        for (unsigned i = m - 1; i > 0; --i) un[i] = (u[i] << s) | (u[i - 1] >> (64 - s));
        un[0] = u[0] << s;
    } else {
        std::memcpy(vn, v, sizeof(uint64_t) * n);
        std::memcpy(un, u, sizeof(uint64_t) * m);
        un[m] = 0;
    }
    const uint64_t vtop = vn[n - 1], vnext = vn[n - 2];
    for (unsigned j = m - n + 1; j-- > 0;) {
        const u128 num = (u128(un[j + n]) << 64) | un[j + n - 1];
        u128 qhat = num / vtop;
        u128 rhat = num - qhat * vtop;
        while ((qhat >> 64) != 0 || u128(uint64_t(qhat)) * vnext > ((rhat << 64) | un[j + n - 2])) {
            --qhat;
            rhat += vtop;
            if ((rhat >> 64) != 0) break;
        }
        const uint64_t qd = uint64_t(qhat);
        uint64_t carry = 0;
        for (unsigned i = 0; i < n; ++i) {
            const u128 p = u128(qd) * vn[i] + carry;
            const uint64_t low = uint64_t(p);
            carry = uint64_t(p >> 64);
            const uint64_t ui = un[i + j];
            un[i + j] = ui - low;
            carry += ui < low ? 1 : 0;
        }
        const uint64_t top = un[j + n];
        un[j + n] = top - carry;
        uint64_t digit = qd;
        if (top < carry) {
            // q-hat was one too large: add the divisor back.
            --digit;
            uint64_t c = 0;
            for (unsigned i = 0; i < n; ++i) {
                const u128 sum = u128(un[i + j]) + vn[i] + c;
                un[i + j] = uint64_t(sum);
                c = uint64_t(sum >> 64);
            }
            un[j + n] += c;
        }
        if (q) q[j] = digit;
    }
    if (s) {
        for (unsigned i = 0; i + 1 < n; ++i) un[i] = (un[i] >> s) | (un[i + 1] << (64 - s));
        un[n - 1] >>= s;
    }
}

// u mod d for one word d; u is divided in place when q is u.
uint64_t DivideByWord(const uint64_t* u, unsigned m, uint64_t d, uint64_t* q) {
    uint64_t r = 0;
    for (unsigned i = m; i-- > 0;) {
        const u128 t = (u128(r) << 64) | u[i];
        const uint64_t qi = uint64_t(t / d);
        r = uint64_t(t - u128(qi) * d);
        if (q) q[i] = qi;
    }
    return r;
}

uint64_t BinaryGcd(uint64_t a, uint64_t b) {
    if (a == 0) return b;
    if (b == 0) return a;
    const int k = std::countr_zero(a | b);
    a >>= std::countr_zero(a);
    do {
        b >>= std::countr_zero(b);
        if (a > b) std::swap(a, b);
        b -= a;
    } while (b);
    return a << k;
}

// The top 60 bits of a from bit `shift` upward, and the same bits of b.
uint64_t BitsFrom(const uint64_t* a, unsigned n, unsigned shift) {
    const unsigned w = shift / 64, bits = shift % 64;
    if (w >= n) return 0;
    uint64_t x = a[w] >> bits;
    if (bits && w + 1 < n) x |= a[w + 1] << (64 - bits);
    return x;
}

unsigned BitLength(const uint64_t* a, unsigned n) { return n * 64 - unsigned(std::countl_zero(a[n - 1])); }

// Lehmer's gcd: cofactors from 60-bit leading parts replace many Euclid steps
// by one linear combination; a full division step when they cannot. a and b
// are trimmed, a >= b; both are overwritten. Returns the gcd in a[0..result).
unsigned GcdWords(uint64_t* a, unsigned na, uint64_t* b, unsigned nb, uint64_t* un, uint64_t* vn) {
    while (nb > 1) {
        const unsigned shift = BitLength(a, na) - 60;
        int64_t ah = int64_t(BitsFrom(a, na, shift));
        int64_t bh = int64_t(BitsFrom(b, nb, shift));
        int64_t A = 1, B = 0, C = 0, D = 1;
        for (;;) {
            if (bh + C == 0 || bh + D == 0) break;
            const int64_t q = (ah + A) / (bh + C);
            if (q != (ah + B) / (bh + D)) break;
            int64_t t = A - q * C;
            A = C;
            C = t;
            t = B - q * D;
            B = D;
            D = t;
            t = ah - q * bh;
            ah = bh;
            bh = t;
        }
        if (B == 0) {
            // a, b := b, a mod b
            DivideWords(a, na, b, nb, un, vn, nullptr);
            std::memcpy(a, b, sizeof(uint64_t) * nb);
            na = nb;
            std::memcpy(b, un, sizeof(uint64_t) * nb);
            nb = TrimWords(b, nb);
        } else {
            __int128 ca = 0, cb = 0;
            for (unsigned i = 0; i < na; ++i) {
                const __int128 ai = a[i], bi = i < nb ? b[i] : 0;
                const __int128 ta = A * ai + B * bi + ca;
                const __int128 tb = C * ai + D * bi + cb;
                a[i] = uint64_t(ta);
                b[i] = uint64_t(tb);
                ca = ta >> 64;
                cb = tb >> 64;
            }
            nb = TrimWords(b, na);
            na = TrimWords(a, na);
            if (CompareWords(a, na, b, nb) < 0) {
                std::swap_ranges(a, a + std::max(na, nb), b);
                std::swap(na, nb);
            }
        }
    }
    if (b[0] != 0) a[0] = BinaryGcd(b[0], DivideByWord(a, na, b[0], nullptr));
    else return na;
    return 1;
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

LongInteger::LongInteger(std::string_view decimal_text) : LongInteger() { ParseDecimal(decimal_text); }

LongInteger::LongInteger(const CEString& text) : LongInteger() {
    // Only ASCII characters can be digits or the sign; anything else is skipped.
    std::string narrow;
    narrow.reserve(text.size());
    for (wchar_t c : text) narrow += (c > 0 && c < 128) ? char(c) : '?';
    ParseDecimal(narrow);
}

LongInteger::LongInteger(const LongInteger& other)
    : m_flags(other.m_flags), m_length(1), m_capacity(kInlineDigits), m_inline{} {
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

// The digits of an overflow value are stale and need no normal form.
bool LongInteger::IsNormalised() const {
    if (m_length < 1 || m_length > m_capacity) return false;
    if (IsOverflow()) return GetStatus() == kStatusOverflow;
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

SCReal LongInteger::AsSCReal() const {
    if (m_length > 60 || IsOverflow()) return SCReal(nt_indeterminate);
    const uint16_t* d = Digits();
    SCReal value{double(d[0])};
    SCReal p(65536.0);
    const SCReal base(65536.0);
    for (unsigned i = 1; i < m_length; ++i) {
        value += p * SCReal(double(d[i]));
        p = p * base;
    }
    return IsNegative() ? -value : value;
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

// ---------------------------------------------------------------- byte stream

void LongInteger::Write(SCWriteFile& file) const {
    file.WriteByte(char(m_flags & (kSignBit | kStatusMask)));
    file.WriteInt(int(m_length));
    file.WriteBytes(Digits(), int(m_length) * 2);
}

// A count no writer produces fails the stream; the value is then zero. A read
// value is normalised, and any status read counts as overflow.
void LongInteger::Read(SCReadFile& file) {
    const unsigned flags = file.ReadByte();
    const int count = file.ReadInt();
    m_flags = 0;
    SetLength(1);
    Digits()[0] = 0;
    if (count < 0 || count > int(kMaxLength)) {
        file.Fail();
        return;
    }
    if (count == 0 || file.Failed()) return;
    SetLength(unsigned(count));
    std::memset(Digits(), 0, size_t(count) * 2);
    if (file.ReadBytes(Digits(), count * 2) != 0 || file.Failed()) {
        SetLength(1);
        Digits()[0] = 0;
        return;
    }
    ReduceLengthForInitialZeros();
    SetNegative((flags & kSignBit) != 0);
    RemoveMinusZero();
    if (flags & kStatusMask) MarkOverflow();
}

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
    if (m_length == 1 && Digits()[0] == 0) return;
    m_flags ^= kSignBit;
}

// ---------------------------------------------------------------- multiplication

void LongInteger::UnsignedMultiply(const LongInteger& other) {
    if (m_length + other.m_length >= kMaxLength) {
        MarkOverflow();
        return;
    }
    MultiplyMagnitudes(*this, other);
}

// |this| := |a| * |b|, either of which may be this; the sign is left alone.
// Schoolbook product on 64-bit words: the digit arrays read four digits at a
// time, so each word product replaces sixteen digit products.
void LongInteger::MultiplyMagnitudes(const LongInteger& a, const LongInteger& b) {
    const unsigned la = a.m_length, lb = b.m_length;
    if (la <= 4 && lb <= 4) {
        const u128 p = u128(LowWord(a.Digits(), la)) * LowWord(b.Digits(), lb);
        Reserve(8);
        std::memcpy(Digits(), &p, 16);
        m_length = 8;
        ReduceLengthForInitialZeros();
        return;
    }
    const unsigned na = Words64(la), nb = Words64(lb);
    Scratch<uint64_t, 64> x(na), y(nb);
    Scratch<uint64_t, 128> p(na + nb);
    LoadWords(a.Digits(), la, x.data());
    LoadWords(b.Digits(), lb, y.data());
    std::memset(p.data(), 0, sizeof(uint64_t) * (na + nb));
    for (unsigned j = 0; j < nb; ++j) {
        const uint64_t yj = y[j];
        if (yj == 0) continue;
        uint64_t carry = 0;
        uint64_t* pj = p.data() + j;
        for (unsigned i = 0; i < na; ++i) {
            const u128 t = u128(x[i]) * yj + pj[i] + carry;
            pj[i] = uint64_t(t);
            carry = uint64_t(t >> 64);
        }
        pj[na] = carry;
    }
    Reserve(la + lb);
    std::memcpy(Digits(), p.data(), size_t(la + lb) * 2);
    m_length = uint16_t(la + lb);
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
    assert(IsNormalised());
    return *this;
}

// |this| := |this| * m; a carry past the largest digit count marks overflow.
void LongInteger::UnsignedMultiplyShort(uint16_t m) {
    if (IsOverflow()) return;
    uint16_t* d = Digits();
    uint32_t carry = 0;
    for (unsigned i = 0; i < m_length; ++i) {
        const uint32_t t = uint32_t(d[i]) * m + carry;
        d[i] = uint16_t(t);
        carry = t >> 16;
    }
    if (carry) {
        if (m_length >= kMaxLength) {
            MarkOverflow();
            return;
        }
        SetLength(m_length + 1u);
        Digits()[m_length - 1] = uint16_t(carry);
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

// Stores a little-endian word array, keeping at most max_digits digits (the
// words above them are zero) so the 16-bit count cannot wrap.
void LongInteger::SetFromWords(const uint64_t* words, unsigned count, unsigned max_digits) {
    const unsigned n = std::max(1u, std::min(count * 4, max_digits));
    SetLength(n);
    std::memcpy(Digits(), words, size_t(n) * 2);
    ReduceLengthForInitialZeros();
}

// Magnitudes only; the divisor has at least two digits and the dividend at
// least as many.
void LongInteger::UnsignedQR(const LongInteger& divisor, LongInteger& quotient, LongInteger& remainder) const {
    const unsigned m = Words64(m_length);
    const unsigned n = Words64(divisor.m_length);
    Scratch<uint64_t, 66> u(m + 1), v(n), un(m + 1), vn(n), q(m + 1);
    LoadWords(Digits(), m_length, u.data());
    LoadWords(divisor.Digits(), divisor.m_length, v.data());
    if (n == 1) {
        un[0] = DivideByWord(u.data(), m, v[0], q.data());
        quotient.SetFromWords(q.data(), m, m_length);
        remainder.SetFromWords(un.data(), 1, 4);
        return;
    }
    DivideWords(u.data(), m, v.data(), n, un.data(), vn.data(), q.data());
    quotient.SetFromWords(q.data(), m - n + 1, m_length);
    remainder.SetFromWords(un.data(), n, divisor.m_length);
}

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
    if (divisor.m_length == 1 && divisor.Digits()[0] == 0) return quotient;
    const bool s = IsNegative() != divisor.IsNegative();
    // Operands are read before the remainder is written: it may be either one.
    if (m_length <= 4 && divisor.m_length <= 4) {
        const uint64_t a = LowWord(Digits(), m_length), b = LowWord(divisor.Digits(), divisor.m_length);
        quotient.SetMagnitude(a / b);
        remainder.m_flags = 0;
        remainder.SetMagnitude(a % b);
    } else if (m_length <= 8 && divisor.m_length <= 8) {
        u128 a = 0, b = 0;
        std::memcpy(&a, Digits(), size_t(m_length) * 2);
        std::memcpy(&b, divisor.Digits(), size_t(divisor.m_length) * 2);
        const u128 qv = a / b, rv = a - qv * b;
        uint64_t words[2];
        std::memcpy(words, &qv, 16);
        quotient.SetFromWords(words, 2, 8);
        std::memcpy(words, &rv, 16);
        remainder.m_flags = 0;
        remainder.SetFromWords(words, 2, 8);
    } else if (divisor.m_length == 1) {
        quotient = *this;
        quotient.ClearSign();
        const uint16_t r = quotient.UnsignedQRByte(divisor.Digits()[0]);
        remainder.m_flags = 0;
        remainder.SetLength(1);
        remainder.Digits()[0] = r;
    } else if (m_length < divisor.m_length) {
        remainder = *this;
        remainder.ClearSign();
    } else if (&remainder != this && &remainder != &divisor) {
        remainder.m_flags = 0;
        UnsignedQR(divisor, quotient, remainder);
    } else {
        LongInteger r;
        UnsignedQR(divisor, quotient, r);
        remainder = std::move(r);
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
    // Chunks of nineteen decimal digits, lowest first, by repeated division
    // of the magnitude's 64-bit words by 10^19.
    constexpr uint64_t kChunk = 10000000000000000000ull;
    unsigned n = Words64(m_length);
    Scratch<uint64_t, 66> words(n);
    LoadWords(Digits(), m_length, words.data());
    Scratch<uint64_t, 72> chunks(size_t(n) * 64 / 63 + 2);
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
    SetLength(1);
    Digits()[0] = 0;
    size_t start = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) start = 1;
    size_t decimal_digits = 0;
    for (size_t i = start; i < text.size(); ++i) decimal_digits += (text[i] >= '0' && text[i] <= '9') ? 1 : 0;
    // 64 bits hold more than 19.2 decimal digits; one word more than the
    // largest value needs is enough to detect one that is too large.
    constexpr unsigned kMaxWords = (kMaxLength + 3) / 4 + 1;
    const unsigned capacity = unsigned(std::min<size_t>(decimal_digits / 19 + 2, kMaxWords));
    Scratch<uint64_t, 66> words(capacity);
    unsigned n = 1;
    words[0] = 0;
    uint64_t chunk = 0, scale = 1;
    bool overflow = false;
    auto push = [&]() {
        uint64_t carry = chunk;
        for (unsigned w = 0; w < n; ++w) {
            const u128 t = u128(words[w]) * scale + carry;
            words[w] = uint64_t(t);
            carry = uint64_t(t >> 64);
        }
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
    n = TrimWords(words.data(), n);
    if (overflow || BitLength(words.data(), n) > kMaxLength * 16) {
        MarkOverflow();
        return;
    }
    SetFromWords(words.data(), n, kMaxLength);
    SetNegative(negative);
    RemoveMinusZero();
}

// ---------------------------------------------------------------- free operators

// The result's array is sized once for the longest possible result.
LongInteger operator+(const LongInteger& a, const LongInteger& b) {
    LongInteger r;
    r.Reserve(std::max(a.GetLength(), b.GetLength()) + 1);
    r = a;
    r += b;
    return r;
}

LongInteger operator-(const LongInteger& a, const LongInteger& b) {
    LongInteger r;
    r.Reserve(std::max(a.GetLength(), b.GetLength()) + 1);
    r = a;
    r -= b;
    return r;
}

LongInteger operator*(const LongInteger& a, const LongInteger& b) {
    LongInteger r;
    if (a.IsOverflow() || b.IsOverflow() || a.GetLength() + b.GetLength() >= LongInteger::kMaxLength) {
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

LongInteger operator%(const LongInteger& a, const LongInteger& b) {
    LongInteger r;
    a.QuotientRemainder(b, r);
    return r;
}

// ---------------------------------------------------------------- gcd

LongInteger GCD(LongInteger u, LongInteger v) {
    if (u.IsOverflow()) return u;
    if (v.IsOverflow()) return v;
    u.ClearSign();
    v.ClearSign();
    if (u.IsZero()) return v;
    if (v.IsZero()) return u;
    if (u.m_length <= 4 && v.m_length <= 4) {
        LongInteger r;
        r.SetMagnitude(BinaryGcd(LowWord(u.Digits(), u.m_length), LowWord(v.Digits(), v.m_length)));
        return r;
    }
    if (u.UnsignedCompare(v) == 2) std::swap(u, v);
    unsigned na = Words64(u.m_length), nb = Words64(v.m_length);
    Scratch<uint64_t, 66> a(na), b(na), un(na + 1), vn(na);
    LoadWords(u.Digits(), u.m_length, a.data());
    LoadWords(v.Digits(), v.m_length, b.data());
    const unsigned n = GcdWords(a.data(), na, b.data(), nb, un.data(), vn.data());
    LongInteger r;
    r.SetFromWords(a.data(), n, v.m_length);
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
