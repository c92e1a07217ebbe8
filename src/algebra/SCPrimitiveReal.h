#pragma once

// The system's number types. SCPrimitiveReal is a double with a kind tag, so
// that poles, overflows and domain errors travel as +infinity, -infinity or
// indeterminate instead of raising; SCReal carries a value together with its
// first and second time derivative. Both are plain trivially copyable values
// that never allocate: they sit on the innermost loop of every evaluation.

#include <bit>
#include <numbers>

class CEString;
class SCWriteFile;
class SCReadFile;

enum number_type : int { nt_finite = 0, nt_plus_infinity = 1, nt_minus_infinity = 2, nt_indeterminate = 3 };

class SCPrimitiveReal {
public:
    enum Sign { not_negative = 0, negative = 1 };

    static constexpr double zero_tolerance = 1e-12;
    static constexpr double angle_tolerance = 1e-8;
    static constexpr double acceptable_magnitude = 10000000.0;
    static constexpr double pi = std::numbers::pi;
    static constexpr double half_pi = std::numbers::pi / 2;
    static constexpr double two_pi = 2 * std::numbers::pi;
    static constexpr double inverse_trig_guard_low = 0.999999999999;
    static constexpr double inverse_trig_guard_high = 1.000000000001;

    constexpr SCPrimitiveReal() = default;
    constexpr SCPrimitiveReal(double value) : m_value(value) {}
    constexpr SCPrimitiveReal(double value, number_type kind) : m_kind(kind), m_value(value) {}
    constexpr SCPrimitiveReal(int value) : m_value(static_cast<double>(value)) {}
    // A special value stores 1.0 for +infinity, -1.0 for -infinity and 0.0 otherwise;
    // the comparisons that look at the stored double rely on this.
    constexpr SCPrimitiveReal(number_type kind)
        : m_kind(kind),
          m_value(kind == nt_plus_infinity    ? 1.0
                  : kind == nt_minus_infinity ? -1.0
                                              : 0.0) {}
    explicit SCPrimitiveReal(CEString const& text);

    constexpr number_type Kind() const { return m_kind; }
    constexpr double Value() const { return m_value; }
    constexpr bool IsFinite() const { return m_kind == nt_finite; }
    constexpr bool IsTiny() const { return m_value < zero_tolerance && m_value > -zero_tolerance; }

    constexpr bool IsNegative() const { return m_kind == nt_minus_infinity || (m_kind == nt_finite && m_value < 0); }
    constexpr bool IsNotANumber() const { return m_kind == nt_indeterminate; }
    constexpr bool IsIndeterminate() const { return m_kind == nt_indeterminate; }
    constexpr bool IsInfinite() const { return m_kind == nt_plus_infinity || m_kind == nt_minus_infinity; }
    constexpr bool IsAcceptableNumber() const {
        return m_kind == nt_finite && !(m_value > acceptable_magnitude || m_value < -acceptable_magnitude);
    }

    constexpr SCPrimitiveReal inverse() const;
    constexpr bool operator+=(SCPrimitiveReal other);
    constexpr bool operator-=(SCPrimitiveReal other);

    CEString AsString(int format) const;
    CEString AsString(Sign& sign, int format) const;

private:
    number_type m_kind = nt_finite;
    double m_value = 0.0;
};

// The significant digits to write value with when digits are asked for: digits, or where
// a text of 15 or more digits would read back as another double, the fewest (at most 17)
// that read back as value. Fewer than 15 digits are a rounding asked for and stay.
int RoundTripDigits(double value, int digits);

// ---- comparisons -----------------------------------------------------------

constexpr bool operator==(SCPrimitiveReal a, SCPrimitiveReal b) {
    return a.Kind() == b.Kind() && a.Value() == b.Value();
}
// !=, > and >= compare the stored doubles only, whatever the kinds.
constexpr bool operator!=(SCPrimitiveReal a, SCPrimitiveReal b) { return a.Value() != b.Value(); }
constexpr bool operator>(SCPrimitiveReal a, SCPrimitiveReal b) { return a.Value() > b.Value(); }
constexpr bool operator>=(SCPrimitiveReal a, SCPrimitiveReal b) { return a.Value() >= b.Value(); }

constexpr bool operator<(SCPrimitiveReal a, SCPrimitiveReal b) {
    switch (a.Kind()) {
    case nt_finite: return b.Kind() == nt_finite ? a.Value() < b.Value() : b.Kind() == nt_plus_infinity;
    case nt_minus_infinity: return b.Kind() == nt_finite || b.Kind() == nt_plus_infinity;
    default: return false;
    }
}

constexpr bool operator<=(SCPrimitiveReal a, SCPrimitiveReal b) {
    switch (a.Kind()) {
    case nt_finite: return b.Kind() == nt_finite ? a.Value() <= b.Value() : b.Kind() == nt_plus_infinity;
    case nt_plus_infinity: return b.Kind() == nt_plus_infinity;
    case nt_minus_infinity: return b.Kind() != nt_indeterminate;
    default: return false;
    }
}

// ---- arithmetic --------------------------------------------------------------

constexpr SCPrimitiveReal operator-(SCPrimitiveReal a) {
    switch (a.Kind()) {
    case nt_finite: return SCPrimitiveReal(0.0 - a.Value());
    case nt_plus_infinity: return SCPrimitiveReal(nt_minus_infinity);
    case nt_minus_infinity: return SCPrimitiveReal(nt_plus_infinity);
    default: return SCPrimitiveReal(nt_indeterminate);
    }
}

constexpr SCPrimitiveReal operator+(SCPrimitiveReal a, SCPrimitiveReal b) {
    if (a.Kind() == nt_finite && b.Kind() == nt_finite) return SCPrimitiveReal(a.Value() + b.Value());
    if (a.Kind() == nt_indeterminate || b.Kind() == nt_indeterminate) return SCPrimitiveReal(nt_indeterminate);
    if (a.Kind() == nt_finite) return SCPrimitiveReal(b.Kind());
    if (b.Kind() == nt_finite || a.Kind() == b.Kind()) return SCPrimitiveReal(a.Kind());
    return SCPrimitiveReal(nt_indeterminate); // +inf + -inf
}

constexpr SCPrimitiveReal operator-(SCPrimitiveReal a, SCPrimitiveReal b) {
    if (a.Kind() == nt_finite && b.Kind() == nt_finite) return SCPrimitiveReal(a.Value() - b.Value());
    if (a.Kind() == nt_indeterminate || b.Kind() == nt_indeterminate) return SCPrimitiveReal(nt_indeterminate);
    if (a.Kind() == nt_finite)
        return SCPrimitiveReal(b.Kind() == nt_plus_infinity ? nt_minus_infinity : nt_plus_infinity);
    if (b.Kind() == nt_finite || a.Kind() != b.Kind()) return SCPrimitiveReal(a.Kind());
    return SCPrimitiveReal(nt_indeterminate); // inf - inf of the same sign
}

namespace sc_real_detail {
// A finite factor times an infinity: indeterminate when the factor is tiny,
// otherwise the infinity with the product's sign.
constexpr SCPrimitiveReal ScaleInfinity(double factor, number_type infinity) {
    if (factor < SCPrimitiveReal::zero_tolerance && factor > -SCPrimitiveReal::zero_tolerance)
        return SCPrimitiveReal(nt_indeterminate);
    bool positive = (infinity == nt_plus_infinity) != (factor < 0);
    return SCPrimitiveReal(positive ? nt_plus_infinity : nt_minus_infinity);
}
} // namespace sc_real_detail

constexpr SCPrimitiveReal operator*(SCPrimitiveReal a, SCPrimitiveReal b) {
    if (a.Kind() == nt_finite && b.Kind() == nt_finite) return SCPrimitiveReal(a.Value() * b.Value());
    if (a.Kind() == nt_indeterminate || b.Kind() == nt_indeterminate) return SCPrimitiveReal(nt_indeterminate);
    if (a.Kind() == nt_finite) return sc_real_detail::ScaleInfinity(a.Value(), b.Kind());
    if (b.Kind() == nt_finite) return sc_real_detail::ScaleInfinity(b.Value(), a.Kind());
    return SCPrimitiveReal(a.Kind() == b.Kind() ? nt_plus_infinity : nt_minus_infinity);
}

constexpr SCPrimitiveReal SCPrimitiveReal::inverse() const {
    switch (m_kind) {
    case nt_finite:
        if (IsTiny()) return SCPrimitiveReal(m_value < 0 ? nt_minus_infinity : nt_plus_infinity);
        return SCPrimitiveReal(1.0 / m_value);
    case nt_plus_infinity:
    case nt_minus_infinity: return SCPrimitiveReal(0.0);
    default: return SCPrimitiveReal(nt_indeterminate);
    }
}

constexpr bool SCPrimitiveReal::operator+=(SCPrimitiveReal other) {
    *this = *this + other;
    return true;
}

constexpr bool SCPrimitiveReal::operator-=(SCPrimitiveReal other) {
    *this = *this - other;
    return true;
}

// ---- functions -----------------------------------------------------------------

SCPrimitiveReal fabs(SCPrimitiveReal a);
SCPrimitiveReal log(SCPrimitiveReal a);
SCPrimitiveReal exp(SCPrimitiveReal a);
SCPrimitiveReal sin(SCPrimitiveReal a);
SCPrimitiveReal cos(SCPrimitiveReal a);
SCPrimitiveReal tan(SCPrimitiveReal a);
SCPrimitiveReal sinh(SCPrimitiveReal a);
SCPrimitiveReal cosh(SCPrimitiveReal a);
SCPrimitiveReal tanh(SCPrimitiveReal a);
SCPrimitiveReal asin(SCPrimitiveReal a);
SCPrimitiveReal acos(SCPrimitiveReal a);
SCPrimitiveReal atan(SCPrimitiveReal a);
SCPrimitiveReal asinh(SCPrimitiveReal a);
SCPrimitiveReal acosh(SCPrimitiveReal a);
SCPrimitiveReal atanh(SCPrimitiveReal a);
SCPrimitiveReal sqrt(SCPrimitiveReal a);
SCPrimitiveReal ceil(SCPrimitiveReal a);
SCPrimitiveReal floor(SCPrimitiveReal a);
SCPrimitiveReal pow(SCPrimitiveReal base, SCPrimitiveReal exponent);
SCPrimitiveReal atan2(SCPrimitiveReal y, SCPrimitiveReal x);

// Angle normalisation to [0, 2pi] and [-pi, pi]; a special or non-finite angle
// gives indeterminate.
SCPrimitiveReal angle_2pi(SCPrimitiveReal a);
SCPrimitiveReal angle_plus_minus_pi(SCPrimitiveReal a);
// 0 same direction, -2 opposite, 1 when a lies counter-clockwise of b by less
// than pi, -1 otherwise (tolerance 1e-8).
int angle_compare(SCPrimitiveReal a, SCPrimitiveReal b);
// Whether x lies on the shorter arc from b to a, its ends included.
bool angle_is_between(SCPrimitiveReal x, SCPrimitiveReal a, SCPrimitiveReal b);

// One real root of a*x^3 + b*x^2 + c*x + d = 0 by Cardano's formula.
SCPrimitiveReal cubic_solution(SCPrimitiveReal a, SCPrimitiveReal b, SCPrimitiveReal c, SCPrimitiveReal d);

// ================================================================================

class SCReal;

namespace sc_real_detail {
// The operators' paths: an inline one for plain finite values, an inline one
// for finite values with derivatives, and the general rules out of line.
struct Arithmetic;
} // namespace sc_real_detail

class SCReal {
public:
    enum Sign { not_negative = 0, negative = 1 };

    constexpr SCReal() = default;
    constexpr SCReal(SCPrimitiveReal value) : m_state(value.Kind()), m_value(value.Value()) {}
    constexpr SCReal(SCPrimitiveReal value, SCPrimitiveReal first, SCPrimitiveReal second)
        : m_state(value.Kind() | first.Kind() << kFirstShift | second.Kind() << kSecondShift |
                  MovingBit(first.Value(), second.Value())),
          m_value(value.Value()),
          m_first(first.Value()),
          m_second(second.Value()) {}
    constexpr SCReal(double value) : m_value(value) {}
    constexpr SCReal(double value, number_type kind) : m_state(kind), m_value(value) {}
    constexpr SCReal(int value) : m_value(static_cast<double>(value)) {}
    constexpr SCReal(number_type kind) : SCReal(SCPrimitiveReal(kind)) {}
    explicit SCReal(CEString const& text);

    constexpr SCPrimitiveReal Value() const { return SCPrimitiveReal(m_value, Kind()); }
    constexpr SCPrimitiveReal FirstDerivative() const {
        return SCPrimitiveReal(m_first, static_cast<number_type>(m_state >> kFirstShift & kKindMask));
    }
    constexpr SCPrimitiveReal SecondDerivative() const {
        return SCPrimitiveReal(m_second, static_cast<number_type>(m_state >> kSecondShift & kKindMask));
    }
    constexpr double AsDouble() const { return m_value; }
    constexpr number_type Kind() const { return static_cast<number_type>(m_state & kKindMask); }
    constexpr bool IsFinite() const { return Kind() == nt_finite; }
    constexpr bool AllFinite() const { return (m_state & kKinds) == 0; }

    constexpr bool IsNegative() const { return Value().IsNegative(); }
    constexpr bool IsNotANumber() const { return Value().IsNotANumber(); }
    constexpr bool IsIndeterminate() const { return Value().IsIndeterminate(); }
    constexpr bool IsInfinite() const { return Value().IsInfinite(); }
    constexpr bool IsAcceptableNumber() const { return Value().IsAcceptableNumber(); }

    constexpr SCReal inverse() const;
    constexpr bool operator+=(SCReal const& other);
    constexpr bool operator-=(SCReal const& other);

    CEString AsString(int format) const;
    CEString AsString(Sign& sign, int format) const;

    void Write(SCWriteFile& file) const;
    void Read(SCReadFile& file);

private:
    friend struct sc_real_detail::Arithmetic;

    // The three kinds, two bits each, and whether the derivatives differ from
    // the finite +0. A zero state is a finite value with +0 derivatives, on
    // which arithmetic needs the values alone.
    static constexpr unsigned kKindMask = 3;
    static constexpr unsigned kFirstShift = 2;
    static constexpr unsigned kSecondShift = 4;
    static constexpr unsigned kKinds = 63;
    static constexpr unsigned kMoving = 64;

    // Only read together with the kinds: any derivative double but +0 sets it.
    static constexpr unsigned MovingBit(double first, double second) {
        return (std::bit_cast<unsigned long long>(first) | std::bit_cast<unsigned long long>(second)) != 0 ? kMoving
                                                                                                           : 0;
    }

    // A result of zero state whose derivative fields are copied from an operand
    // of zero state: the same +0, but taken from the registers the operand's
    // fields already occupy, where a fresh zero would need a register of its own.
    static constexpr SCReal Plain(double value, SCReal const& from) {
        SCReal r;
        r.m_value = value;
        r.m_first = from.m_first;
        r.m_second = from.m_second;
        return r;
    }

    // A finite value with finite derivatives, as the derivative formulas give them.
    struct FiniteParts {};
    constexpr SCReal(FiniteParts, double value, double first, double second)
        : m_state(MovingBit(first, second)), m_value(value), m_first(first), m_second(second) {}

    constexpr void AssignFields(SCReal const& other) {
        m_state = other.m_state;
        m_value = other.m_value;
        m_first = other.m_first;
        m_second = other.m_second;
    }

    unsigned m_state = 0;
    double m_value = 0.0;
    double m_first = 0.0;
    double m_second = 0.0;
};

// Comparisons look at the value component only, by the primitive rules.
constexpr bool operator==(SCReal const& a, SCReal const& b) { return a.Value() == b.Value(); }
constexpr bool operator!=(SCReal const& a, SCReal const& b) { return a.Value() != b.Value(); }
constexpr bool operator<(SCReal const& a, SCReal const& b) { return a.Value() < b.Value(); }
constexpr bool operator<=(SCReal const& a, SCReal const& b) { return a.Value() <= b.Value(); }
constexpr bool operator>(SCReal const& a, SCReal const& b) { return a.Value() > b.Value(); }
constexpr bool operator>=(SCReal const& a, SCReal const& b) { return a.Value() >= b.Value(); }

// The same value bit for bit: kinds, signs of zero and both derivatives.
inline bool SameValueBits(SCReal const& a, SCReal const& b) {
    auto same = [](SCPrimitiveReal x, SCPrimitiveReal y) {
        return x.Kind() == y.Kind() &&
               std::bit_cast<unsigned long long>(x.Value()) == std::bit_cast<unsigned long long>(y.Value());
    };
    return same(a.Value(), b.Value()) && same(a.FirstDerivative(), b.FirstDerivative()) &&
           same(a.SecondDerivative(), b.SecondDerivative());
}

struct sc_real_detail::Arithmetic {
    static constexpr bool BothPlain(SCReal const& a, SCReal const& b) { return a.m_state == 0 && b.m_state == 0; }
    static constexpr bool BothFinite(SCReal const& a, SCReal const& b) {
        return ((a.m_state | b.m_state) & SCReal::kKinds) == 0;
    }
    static constexpr double kLargestFinite = 1.7976931348623157e308;
    // Positive doubles order as their bit patterns: one unsigned comparison
    // takes [1e-4, largest finite] and rejects signs, infinities and NaNs.
    static constexpr unsigned long long kInverseLow = std::bit_cast<unsigned long long>(1e-4);
    static constexpr unsigned long long kLargestFiniteBits = std::bit_cast<unsigned long long>(kLargestFinite);
    static constexpr unsigned long long kSignBit = 1ull << 63;
    // Integer tests on the bit patterns: shifted past the sign, a finite double
    // lies below the exponent of infinities and NaNs.
    static constexpr bool IsFiniteDouble(double x) {
        return std::bit_cast<unsigned long long>(x) << 1 < 0xffeull << 52;
    }
    // Both sign bits set, zeros and NaNs included.
    static constexpr bool BothNegative(double u, double v) {
        return static_cast<long long>(std::bit_cast<unsigned long long>(u) & std::bit_cast<unsigned long long>(v)) < 0;
    }

    // ---- the general rules, component by component ----------------------------
    // They take the components, which travel in registers, so that the inline
    // paths keep their operands and results out of memory.

    using P = SCPrimitiveReal;

    // Copies a general result field by field. Returned directly, the call's
    // result slot would become the inline paths' result too and pull every
    // temporary of an expression into memory.
    static constexpr SCReal Fields(SCReal const& general) {
        SCReal out;
        out.AssignFields(general);
        return out;
    }

    [[gnu::cold, gnu::noinline]] static constexpr SCReal GeneralNegate(P u, P u1, P u2) {
        switch (u.Kind()) {
        case nt_plus_infinity: return SCReal(nt_minus_infinity);
        case nt_minus_infinity: return SCReal(nt_plus_infinity);
        case nt_indeterminate: return SCReal(u, u1, u2);
        default: return SCReal(-u, -u1, -u2);
        }
    }
    [[gnu::cold, gnu::noinline]] static constexpr SCReal GeneralAdd(P u, P u1, P u2, P v, P v1, P v2) {
        return SCReal(u + v, u1 + v1, u2 + v2);
    }
    [[gnu::cold, gnu::noinline]] static constexpr SCReal GeneralSubtract(P u, P u1, P u2, P v, P v1, P v2) {
        return SCReal(u - v, u1 - v1, u2 - v2);
    }
    [[gnu::cold, gnu::noinline]] static constexpr SCReal GeneralMultiply(P u, P u1, P u2, P v, P v1, P v2) {
        return SCReal(u * v, (u * v1) + (u1 * v), ((u * v2) + ((P(2) * u1) * v1)) + (u2 * v));
    }
    [[gnu::cold, gnu::noinline]] static constexpr SCReal GeneralInverse(P u, P u1, P u2) {
        P uu = u * u;
        return SCReal(P(1) * u.inverse(), (-u1) * uu.inverse(), ((P(2) * u1) * u1 - u2 * u) * (uu * u).inverse());
    }

    // ---- the inline paths ---------------------------------------------------------
    // Each gives bit for bit what the general rules give for the operands it takes.

    [[gnu::always_inline]] static constexpr SCReal Negate(SCReal const& u) {
        // 0 - x, so a zero of either sign negates to +0.
        if (u.m_state == 0) [[likely]]
            return SCReal::Plain(0.0 - u.m_value, u);
        return Fields(GeneralNegate(u.Value(), u.FirstDerivative(), u.SecondDerivative()));
    }

    [[gnu::always_inline]] static constexpr SCReal Add(SCReal const& a, SCReal const& b) {
        if (BothPlain(a, b)) [[likely]]
            return SCReal::Plain(a.m_value + b.m_value, a);
        if (BothFinite(a, b))
            return SCReal(SCReal::FiniteParts{}, a.m_value + b.m_value, a.m_first + b.m_first, a.m_second + b.m_second);
        return Fields(GeneralAdd(a.Value(), a.FirstDerivative(), a.SecondDerivative(), b.Value(), b.FirstDerivative(),
                                 b.SecondDerivative()));
    }

    [[gnu::always_inline]] static constexpr SCReal Subtract(SCReal const& a, SCReal const& b) {
        if (BothPlain(a, b)) [[likely]]
            return SCReal::Plain(a.m_value - b.m_value, a);
        if (BothFinite(a, b))
            return SCReal(SCReal::FiniteParts{}, a.m_value - b.m_value, a.m_first - b.m_first, a.m_second - b.m_second);
        return Fields(GeneralSubtract(a.Value(), a.FirstDerivative(), a.SecondDerivative(), b.Value(),
                                      b.FirstDerivative(), b.SecondDerivative()));
    }

    [[gnu::always_inline]] static constexpr SCReal Multiply(SCReal const& a, SCReal const& b) {
        double u = a.m_value, v = b.m_value, uv = u * v;
        // With +0 derivatives the first derivative is u*0 + 0*v: -0 when both
        // signs are negative, NaN when a factor is not a finite double. When it
        // is +0 both factors are finite, and the second derivative
        // (u*0 + 0) + 0*v is +0 too. A finite product has finite factors; an
        // overflowing one takes the finite path, which gives the same.
        if (BothPlain(a, b) && !BothNegative(u, v) && IsFiniteDouble(uv)) [[likely]]
            return SCReal::Plain(uv, a);
        if (BothFinite(a, b)) {
            // Same operations in the same order as the general rules.
            double u1 = a.m_first, u2 = a.m_second;
            double v1 = b.m_first, v2 = b.m_second;
            return SCReal(SCReal::FiniteParts{}, uv, (u * v1) + (u1 * v), ((u * v2) + ((2.0 * u1) * v1)) + (u2 * v));
        }
        return Fields(GeneralMultiply(a.Value(), a.FirstDerivative(), a.SecondDerivative(), b.Value(),
                                      b.FirstDerivative(), b.SecondDerivative()));
    }

    [[gnu::always_inline]] static constexpr SCReal Divide(SCReal const& a, SCReal const& b);

    [[gnu::always_inline]] static constexpr SCReal Inverse(SCReal const& a) {
        double u = a.m_value;
        // From 1e-4, the least double whose cube clears the zero tolerance, every
        // primitive inverse is a plain division, and for a finite u the
        // derivatives of 1/u stay +0 (an overflowing u^2 or u^3 inverts to +0).
        if (a.m_state == 0 && std::bit_cast<unsigned long long>(u) - kInverseLow <= kLargestFiniteBits - kInverseLow)
            [[likely]]
            return SCReal::Plain(1.0 / u, a);
        if (a.AllFinite()) {
            double u1 = a.m_first, u2 = a.m_second;
            double uu = u * u, uuu = uu * u;
            // Away from the zero tolerance every primitive inverse is a plain division:
            // u, u^2 and u^3 all clear it exactly when |u| >= 1e-4 or u is a NaN.
            if ((std::bit_cast<unsigned long long>(u) & ~kSignBit) >= kInverseLow) {
                // Without derivatives (zeros of either sign) and with u a finite
                // double, the derivative formulas reduce to +0 and a zero with the
                // sign of u: two divisions saved.
                if (u1 == 0.0 && u2 == 0.0 && uuu - uuu == 0.0)
                    return SCReal(SCReal::FiniteParts{}, 1.0 / u, 0.0, u < 0 ? -0.0 : 0.0);
                return SCReal(SCReal::FiniteParts{}, 1.0 * (1.0 / u), (0.0 - u1) * (1.0 / uu),
                              ((2.0 * u1) * u1 - u2 * u) * (1.0 / uuu));
            }
        }
        return Fields(GeneralInverse(a.Value(), a.FirstDerivative(), a.SecondDerivative()));
    }
};

// a times the inverse of b. When b inverts on the plain path, its inverse is a
// positive finite double with +0 derivatives, and the product keeps +0
// derivatives when u is a finite double (u*0 + 0 is then +0), which a finite
// quotient ensures.
[[gnu::always_inline]] inline constexpr SCReal sc_real_detail::Arithmetic::Divide(SCReal const& a, SCReal const& b) {
    double u = a.m_value, v = b.m_value;
    double q = u * (1.0 / v);
    if (BothPlain(a, b) && std::bit_cast<unsigned long long>(v) - kInverseLow <= kLargestFiniteBits - kInverseLow &&
        IsFiniteDouble(q)) [[likely]]
        return SCReal::Plain(q, a);
    return Multiply(a, Inverse(b));
}

[[gnu::always_inline]] inline constexpr SCReal operator-(SCReal const& u) {
    return sc_real_detail::Arithmetic::Negate(u);
}
[[gnu::always_inline]] inline constexpr SCReal operator+(SCReal const& a, SCReal const& b) {
    return sc_real_detail::Arithmetic::Add(a, b);
}
[[gnu::always_inline]] inline constexpr SCReal operator-(SCReal const& a, SCReal const& b) {
    return sc_real_detail::Arithmetic::Subtract(a, b);
}
[[gnu::always_inline]] inline constexpr SCReal operator*(SCReal const& a, SCReal const& b) {
    return sc_real_detail::Arithmetic::Multiply(a, b);
}
[[gnu::always_inline]] inline constexpr SCReal SCReal::inverse() const {
    return sc_real_detail::Arithmetic::Inverse(*this);
}
[[gnu::always_inline]] inline constexpr SCReal operator/(SCReal const& a, SCReal const& b) {
    return sc_real_detail::Arithmetic::Divide(a, b);
}

// In place and field by field: an accumulator in memory is then not rebuilt
// through a temporary, whose narrow stores a whole-object copy would read back
// in wide loads.
[[gnu::always_inline]] inline constexpr bool SCReal::operator+=(SCReal const& other) {
    if (sc_real_detail::Arithmetic::BothPlain(*this, other)) m_value += other.m_value;
    else AssignFields(*this + other);
    return true;
}

[[gnu::always_inline]] inline constexpr bool SCReal::operator-=(SCReal const& other) {
    if (sc_real_detail::Arithmetic::BothPlain(*this, other)) m_value -= other.m_value;
    else AssignFields(*this - other);
    return true;
}

SCReal fabs(SCReal const& u);
SCReal log(SCReal const& u);
SCReal exp(SCReal const& u);
SCReal sin(SCReal const& u);
SCReal cos(SCReal const& u);
SCReal tan(SCReal const& u);
SCReal sinh(SCReal const& u);
SCReal cosh(SCReal const& u);
SCReal tanh(SCReal const& u);
SCReal asin(SCReal const& u);
SCReal acos(SCReal const& u);
SCReal atan(SCReal const& u);
SCReal asinh(SCReal const& u);
SCReal acosh(SCReal const& u);
SCReal atanh(SCReal const& u);
SCReal sqrt(SCReal const& u);
SCReal ceil(SCReal const& u);
SCReal floor(SCReal const& u);
SCReal pow(SCReal const& base, SCReal const& exponent);
SCReal atan2(SCReal const& y, SCReal const& x);

SCReal angle_2pi(SCReal const& a);
SCReal angle_plus_minus_pi(SCReal const& a);
int angle_compare(SCReal const& a, SCReal const& b);
bool angle_is_between(SCReal const& x, SCReal const& a, SCReal const& b);
SCReal degrees_to_radians(SCReal const& u);
SCReal radians_to_degrees(SCReal const& u);

SCReal cubic_solution(SCReal const& a, SCReal const& b, SCReal const& c, SCReal const& d);
