#pragma once

// The system's number types. SCPrimitiveReal is a double with a kind tag, so
// that poles, overflows and domain errors travel as +infinity, -infinity or
// indeterminate instead of raising; SCReal carries a value together with its
// first and second time derivative. Both are plain trivially copyable values
// that never allocate: they sit on the innermost loop of every evaluation.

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

class SCReal {
public:
    enum Sign { not_negative = 0, negative = 1 };

    constexpr SCReal() = default;
    constexpr SCReal(SCPrimitiveReal value) : m_value(value) {}
    constexpr SCReal(SCPrimitiveReal value, SCPrimitiveReal first, SCPrimitiveReal second)
        : m_value(value), m_first(first), m_second(second) {}
    constexpr SCReal(double value) : m_value(value) {}
    constexpr SCReal(double value, number_type kind) : m_value(value, kind) {}
    constexpr SCReal(int value) : m_value(value) {}
    constexpr SCReal(number_type kind) : m_value(kind) {}
    explicit SCReal(CEString const& text);

    constexpr SCPrimitiveReal Value() const { return m_value; }
    constexpr SCPrimitiveReal FirstDerivative() const { return m_first; }
    constexpr SCPrimitiveReal SecondDerivative() const { return m_second; }
    constexpr double AsDouble() const { return m_value.Value(); }
    constexpr number_type Kind() const { return m_value.Kind(); }
    constexpr bool IsFinite() const { return m_value.IsFinite(); }
    constexpr bool AllFinite() const { return (m_value.Kind() | m_first.Kind() | m_second.Kind()) == nt_finite; }

    constexpr bool IsNegative() const { return m_value.IsNegative(); }
    constexpr bool IsNotANumber() const { return m_value.IsNotANumber(); }
    constexpr bool IsIndeterminate() const { return m_value.IsIndeterminate(); }
    constexpr bool IsInfinite() const { return m_value.IsInfinite(); }
    constexpr bool IsAcceptableNumber() const { return m_value.IsAcceptableNumber(); }

    constexpr SCReal inverse() const;
    constexpr bool operator+=(SCReal const& other);
    constexpr bool operator-=(SCReal const& other);

    CEString AsString(int format) const;
    CEString AsString(Sign& sign, int format) const;

    void Write(SCWriteFile& file) const;
    void Read(SCReadFile& file);

private:
    SCPrimitiveReal m_value;
    SCPrimitiveReal m_first;
    SCPrimitiveReal m_second;
};

// Comparisons look at the value component only, by the primitive rules.
constexpr bool operator==(SCReal const& a, SCReal const& b) { return a.Value() == b.Value(); }
constexpr bool operator!=(SCReal const& a, SCReal const& b) { return a.Value() != b.Value(); }
constexpr bool operator<(SCReal const& a, SCReal const& b) { return a.Value() < b.Value(); }
constexpr bool operator<=(SCReal const& a, SCReal const& b) { return a.Value() <= b.Value(); }
constexpr bool operator>(SCReal const& a, SCReal const& b) { return a.Value() > b.Value(); }
constexpr bool operator>=(SCReal const& a, SCReal const& b) { return a.Value() >= b.Value(); }

constexpr SCReal operator-(SCReal const& u) {
    switch (u.Kind()) {
    case nt_plus_infinity: return SCReal(nt_minus_infinity);
    case nt_minus_infinity: return SCReal(nt_plus_infinity);
    case nt_indeterminate: return u;
    default: return SCReal(-u.Value(), -u.FirstDerivative(), -u.SecondDerivative());
    }
}

constexpr SCReal operator+(SCReal const& a, SCReal const& b) {
    if (a.AllFinite() && b.AllFinite())
        return SCReal(SCPrimitiveReal(a.AsDouble() + b.AsDouble()),
                      SCPrimitiveReal(a.FirstDerivative().Value() + b.FirstDerivative().Value()),
                      SCPrimitiveReal(a.SecondDerivative().Value() + b.SecondDerivative().Value()));
    return SCReal(a.Value() + b.Value(), a.FirstDerivative() + b.FirstDerivative(),
                  a.SecondDerivative() + b.SecondDerivative());
}

constexpr SCReal operator-(SCReal const& a, SCReal const& b) {
    if (a.AllFinite() && b.AllFinite())
        return SCReal(SCPrimitiveReal(a.AsDouble() - b.AsDouble()),
                      SCPrimitiveReal(a.FirstDerivative().Value() - b.FirstDerivative().Value()),
                      SCPrimitiveReal(a.SecondDerivative().Value() - b.SecondDerivative().Value()));
    return SCReal(a.Value() - b.Value(), a.FirstDerivative() - b.FirstDerivative(),
                  a.SecondDerivative() - b.SecondDerivative());
}

constexpr SCReal operator*(SCReal const& a, SCReal const& b) {
    if (a.AllFinite() && b.AllFinite()) {
        // Same operations in the same order as below, without the kind dispatch.
        double u = a.AsDouble(), u1 = a.FirstDerivative().Value(), u2 = a.SecondDerivative().Value();
        double v = b.AsDouble(), v1 = b.FirstDerivative().Value(), v2 = b.SecondDerivative().Value();
        return SCReal(SCPrimitiveReal(u * v), SCPrimitiveReal((u * v1) + (u1 * v)),
                      SCPrimitiveReal(((u * v2) + ((2.0 * u1) * v1)) + (u2 * v)));
    }
    SCPrimitiveReal u = a.Value(), u1 = a.FirstDerivative(), u2 = a.SecondDerivative();
    SCPrimitiveReal v = b.Value(), v1 = b.FirstDerivative(), v2 = b.SecondDerivative();
    return SCReal(u * v, (u * v1) + (u1 * v), ((u * v2) + ((SCPrimitiveReal(2) * u1) * v1)) + (u2 * v));
}

constexpr SCReal SCReal::inverse() const {
    if (AllFinite()) {
        double u = m_value.Value(), u1 = m_first.Value(), u2 = m_second.Value();
        double uu = u * u, uuu = uu * u;
        // Away from the zero tolerance every primitive inverse is a plain division.
        if (!SCPrimitiveReal(u).IsTiny() && !SCPrimitiveReal(uu).IsTiny() && !SCPrimitiveReal(uuu).IsTiny()) {
            // Without derivatives (zeros of either sign) and with u a finite
            // double, the derivative formulas reduce to +0 and a zero with the
            // sign of u: two divisions saved.
            if (u1 == 0.0 && u2 == 0.0 && uuu - uuu == 0.0)
                return SCReal(SCPrimitiveReal(1.0 / u), SCPrimitiveReal(0.0), SCPrimitiveReal(u < 0 ? -0.0 : 0.0));
            return SCReal(SCPrimitiveReal(1.0 * (1.0 / u)), SCPrimitiveReal((0.0 - u1) * (1.0 / uu)),
                          SCPrimitiveReal(((2.0 * u1) * u1 - u2 * u) * (1.0 / uuu)));
        }
    }
    SCPrimitiveReal u = m_value, u1 = m_first, u2 = m_second;
    SCPrimitiveReal uu = u * u;
    return SCReal(SCPrimitiveReal(1) * u.inverse(), (-u1) * uu.inverse(),
                  ((SCPrimitiveReal(2) * u1) * u1 - u2 * u) * (uu * u).inverse());
}

constexpr SCReal operator/(SCReal const& a, SCReal const& b) { return a * b.inverse(); }

constexpr bool SCReal::operator+=(SCReal const& other) {
    *this = *this + other;
    return true;
}

constexpr bool SCReal::operator-=(SCReal const& other) {
    *this = *this - other;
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
