// The exact sum the model score adds its terms with.

#include <cmath>
#include <cstring>

#include "model/CFModelScoreParts.h"

namespace {

constexpr int kDigitBits = 32;
constexpr std::int64_t kDigit = std::int64_t{1} << kDigitBits;
// Before this many additions a limb could leave the range of its 64 bits.
constexpr std::int32_t kCarryEvery = 1 << 29;

} // namespace

void ExactSum::Clear() {
    std::memset(m_limbs, 0, sizeof m_limbs);
    m_pending = m_nan = m_up = m_down = 0;
}

void ExactSum::Take(double x, int count) {
    if (x == 0.0) return;
    if (std::isnan(x)) {
        m_nan += count;
        return;
    }
    if (std::isinf(x)) {
        // A subtracted +inf arrives negated.
        ((x > 0) == (count > 0) ? m_up : m_down) += count;
        return;
    }
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    // x = mantissa * 2^(position - 1074).
    int position = 0;
    if (biased == 0) {
        position = 0;
    } else {
        mantissa |= std::uint64_t{1} << 52;
        position = biased - 1;
    }
    const int limb = position / kDigitBits, shift = position % kDigitBits;
    const unsigned __int128 wide = static_cast<unsigned __int128>(mantissa) << shift;
    for (int k = 0; k < 3; ++k) {
        const auto digit = static_cast<std::int64_t>((wide >> (kDigitBits * k)) & (kDigit - 1));
        m_limbs[limb + k] += negative ? -digit : digit;
    }
    if (++m_pending >= kCarryEvery) Settle();
}

void ExactSum::Take(const ExactSum& other, int sign) {
    if (other.m_pending > 0) {
        ExactSum settled = other;
        settled.Settle();
        Take(settled, sign);
        return;
    }
    // Settled digits each lie within 32 bits: one more pending addition.
    for (int k = 0; k < kLimbs; ++k) m_limbs[k] += sign * other.m_limbs[k];
    m_nan += sign * other.m_nan;
    m_up += sign * other.m_up;
    m_down += sign * other.m_down;
    if (++m_pending >= kCarryEvery) Settle();
}

void ExactSum::Settle() {
    for (int k = 0; k + 1 < kLimbs; ++k) {
        const std::int64_t carry = m_limbs[k] >> kDigitBits; // floor division
        m_limbs[k] -= carry * kDigit;
        m_limbs[k + 1] += carry;
    }
    m_pending = 0;
}

double ExactSum::Value() const {
    if (m_nan > 0 || (m_up > 0 && m_down > 0)) return std::nan("");
    if (m_up > 0) return HUGE_VAL;
    if (m_down > 0) return -HUGE_VAL;
    ExactSum digits = *this;
    digits.Settle();
    // Every digit but the top one now lies in [0, 2^32); the top one carries the sign.
    const bool negative = digits.m_limbs[kLimbs - 1] < 0;
    if (negative) {
        for (std::int64_t& limb : digits.m_limbs) limb = -limb;
        digits.Settle();
    }
    int top = kLimbs - 1;
    while (top >= 0 && digits.m_limbs[top] == 0) --top;
    if (top < 0) return 0.0;
    // The top three digits, and whether anything below them is set.
    unsigned __int128 head = 0;
    for (int k = top; k >= top - 2; --k) {
        head = (head << kDigitBits) | static_cast<std::uint64_t>(k >= 0 ? digits.m_limbs[k] : 0);
    }
    bool sticky = false;
    for (int k = top - 3; k >= 0 && !sticky; --k) sticky = digits.m_limbs[k] != 0;
    int lead = 0;
    while (!(head >> 127)) {
        head <<= 1;
        ++lead;
    }
    std::uint64_t high = static_cast<std::uint64_t>(head >> 64);
    // Bits below the 64 kept lie far below the rounding bit of a double: one sticky bit stands for them.
    if (static_cast<std::uint64_t>(head) != 0 || sticky) high |= 1;
    const int exponent = kDigitBits * (top - 2) - 1074 + 64 - lead;
    const double magnitude = std::ldexp(static_cast<double>(high), exponent);
    return negative ? -magnitude : magnitude;
}
