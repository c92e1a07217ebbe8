/*
 * Evaluates elementary functions, angle comparisons and a cubic root, first for plain numbers that
 * may also be infinite or indeterminate, then for numbers carrying a first and second derivative.
 * The plain functions settle tolerances, domain limits and special values; the derivative versions
 * call them for the value and apply the chain rule for the rest, so a change to a plain function
 * reaches both. Roots and powers also depend on the figure's unit, read afresh at each call, so
 * the same argument near zero can give different results under different units.
 */
#include "algebra/SCPrimitiveReal.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <type_traits>

#include "base/figure_unit.h"

static_assert(std::is_trivially_copyable_v<SCPrimitiveReal>);
static_assert(std::is_trivially_copyable_v<SCReal>);

namespace {

using P = SCPrimitiveReal;

constexpr double kPi = SCPrimitiveReal::pi;
constexpr double kHalfPi = SCPrimitiveReal::half_pi;
constexpr double kTwoPi = SCPrimitiveReal::two_pi;

// Applies a library function to a finite value; special values map to the
// given results.
template <class F>
P Apply(P a, F f, P plus_infinity, P minus_infinity) {
    // Only a finite kind reaches the library function. Each caller supplies the limits for the two
    // infinities, as exp gives 0 at minus infinity and tanh gives 1 and -1; an indeterminate
    // argument stays indeterminate.
    switch (a.Kind()) {
    case nt_finite: return P(f(a.Value()));
    case nt_plus_infinity: return plus_infinity;
    case nt_minus_infinity: return minus_infinity;
    default: return P(nt_indeterminate);
    }
}

const P kPlusInf(nt_plus_infinity);
const P kMinusInf(nt_minus_infinity);
const P kIndet(nt_indeterminate);

// The zero tolerance of a root's argument in the figure's unit, where it is below 1 and above it:
// the squares of a figure's lengths carry its unit twice, so that a figure a thousand times
// smaller has squared lengths a million times smaller, whose roots are lengths of its own, and one
// a thousand times larger rounding errors a million times larger. At unit size both are the zero
// tolerance.
double ZeroFloorBelow() {
    const double unit = figure_unit();
    return SCPrimitiveReal::zero_tolerance * std::min(1.0, unit * unit);
}
double ZeroFloorAbove() {
    const double unit = figure_unit();
    return SCPrimitiveReal::zero_tolerance * std::max(1.0, unit * unit);
}

// A value that a root or a fractional power takes as 0: a tiny value of either sign, and a
// negative one that in the figure's unit is no more than a rounding error of a sum of squares
// that cancels.
bool RootOfNothing(P a) {
    // The two sides scale differently. With a unit of 0.001 the positive margin shrinks to a
    // millionth of the zero tolerance while the negative one keeps the full tolerance; with a unit
    // of 1000 the positive margin stays at the tolerance and the negative one grows a millionfold.
    const double v = a.Value();
    return v >= 0 ? v < ZeroFloorBelow() : v > -ZeroFloorAbove();
}

// Beyond this many turns the angle is first reduced with an exact remainder;
// within it the step-by-step rule runs as written.
constexpr double kStepwiseLimit = 64 * kTwoPi;

// Both bounds belong to the range, so an angle already equal to high or low is returned unchanged.
// For the range -pi to pi, 7 becomes about 0.717 after one subtraction; 450 is past the stepwise
// limit of about 402, so fmod first leaves about 3.894 and one step then gives about -2.389. The
// bounds must lie at least a full turn apart, or the second loop could lift the angle above high
// again.
double ReduceToward(double a, double high, double low) {
    if (a > kStepwiseLimit || a < -kStepwiseLimit) a = std::fmod(a, kTwoPi);
    while (a > high) a -= kTwoPi;
    while (a < low) a += kTwoPi;
    return a;
}

P ReduceAngle(P a, double high, double low) {
    // The double is tested as well as the kind, because fmod of an infinite double would give NaN
    // instead of an angle.
    if (!a.IsFinite() || !std::isfinite(a.Value())) return kIndet;
    return P(ReduceToward(a.Value(), high, low));
}

// Cardano's formula, shared by both number types so that the order of every
// operation is the same.
template <class T>
T Cardano(T const& a, T const& b, T const& c, T const& d) {
    // Returns one real root of a x^3 + b x^2 + c x + d, with a not zero. For x^3 - 8, R is 1728, D
    // is 864 + 864 = 1728, K is 12, and the root is 12/6 = 2.
    T const n4(4.0), n18(18.0), n27(27.0), n36(36.0), n108(108.0), n8(8.0), n1(1.0), n3(3.0), n6(6.0);
    // R is the negated discriminant. Three distinct real roots make it negative, and sqrt then
    // gives indeterminate unless R lies within the rounding margin.
    T R = (n4 * a * c * c * c - c * c * b * b) - n18 * c * b * a * d + n27 * d * d * a * a + n4 * d * b * b * b;
    T s = sqrt(R);
    // The decimal factor is 12 times the square root of 3.
    T D = (n36 * c * b * a - n108 * d * a * a) - n8 * b * b * b + (T(20.784609690826528) * s) * a;
    T K = pow(D, T(0.3333333333333333));
    T ia = a.inverse();
    // The grouping, the first term plus the difference of the other two, is part of the fixed
    // order of operations; regrouping can change the last bits of the result.
    return (n1 * ia) * K * n6.inverse() +
           ((T(-0.6666666666666666) * ((n3 * a) * c - b * b)) * ia * K.inverse() - (b * ia) * n3.inverse());
}

} // namespace

// ---- SCPrimitiveReal functions ---------------------------------------------------

SCPrimitiveReal fabs(SCPrimitiveReal a) { return a.IsNegative() ? -a : a; }

SCPrimitiveReal log(SCPrimitiveReal a) {
    if (a.IsFinite()) {
        // Tested before the sign, so a tiny negative argument counts as zero and gives minus
        // infinity, not indeterminate.
        if (a.IsTiny()) return kMinusInf;
        if (a.Value() < 0) return kIndet;
        return P(std::log(a.Value()));
    }
    return a.Kind() == nt_plus_infinity ? kPlusInf : kIndet;
}

SCPrimitiveReal sqrt(SCPrimitiveReal a) {
    if (a.IsFinite()) {
        // Must come before the sign test: a sum of squares that cancelled to slightly below zero
        // has the root 0, where the next line would make it indeterminate.
        if (RootOfNothing(a)) return P(0.0);
        if (a.Value() < 0) return kIndet;
        return P(std::sqrt(a.Value()));
    }
    return a.Kind() == nt_plus_infinity ? kPlusInf : kIndet;
}

SCPrimitiveReal exp(SCPrimitiveReal a) {
    return Apply(
        a, [](double x) { return std::exp(x); }, kPlusInf, P(0.0));
}
SCPrimitiveReal sinh(SCPrimitiveReal a) {
    return Apply(
        a, [](double x) { return std::sinh(x); }, kPlusInf, kMinusInf);
}
SCPrimitiveReal cosh(SCPrimitiveReal a) {
    return Apply(
        a, [](double x) { return std::cosh(x); }, kPlusInf, kPlusInf);
}
SCPrimitiveReal asinh(SCPrimitiveReal a) {
    return Apply(
        a, [](double x) { return std::asinh(x); }, kPlusInf, kMinusInf);
}
SCPrimitiveReal acosh(SCPrimitiveReal a) {
    return Apply(
        a, [](double x) { return std::acosh(x); }, kPlusInf, kIndet);
}
// Both infinities lie outside the domain of atanh, which is -1 to 1, so neither has a limit to
// return.
SCPrimitiveReal atanh(SCPrimitiveReal a) {
    return Apply(
        a, [](double x) { return std::atanh(x); }, kIndet, kIndet);
}
SCPrimitiveReal ceil(SCPrimitiveReal a) {
    return Apply(
        a, [](double x) { return std::ceil(x); }, kPlusInf, kMinusInf);
}
SCPrimitiveReal floor(SCPrimitiveReal a) {
    return Apply(
        a, [](double x) { return std::floor(x); }, kPlusInf, kMinusInf);
}
SCPrimitiveReal sin(SCPrimitiveReal a) {
    return Apply(
        a, [](double x) { return std::sin(x); }, kIndet, kIndet);
}
SCPrimitiveReal cos(SCPrimitiveReal a) {
    return Apply(
        a, [](double x) { return std::cos(x); }, kIndet, kIndet);
}
SCPrimitiveReal tanh(SCPrimitiveReal a) {
    return Apply(
        a, [](double x) { return std::tanh(x); }, P(1.0), P(-1.0));
}
SCPrimitiveReal atan(SCPrimitiveReal a) {
    return Apply(
        a, [](double x) { return std::atan(x); }, P(kHalfPi), P(-kHalfPi));
}

SCPrimitiveReal tan(SCPrimitiveReal a) {
    if (!a.IsFinite()) return kIndet;
    double x = a.Value();
    // The pole window lies at and just above each odd multiple of pi/2.
    double k = std::floor(x / kHalfPi);
    // An odd k puts x in the quarter turn that starts at a pole. The comparison is with 0 and not
    // 1 because fmod keeps the sign: at x = -pi/2, k is -1 and the remainder is -1. Just below a
    // pole k is even, so the large library value is returned there.
    if (std::fmod(k, 2.0) != 0.0 && std::fabs(x - k * kHalfPi) < SCPrimitiveReal::zero_tolerance) return kPlusInf;
    return P(std::tan(x));
}

SCPrimitiveReal asin(SCPrimitiveReal a) {
    if (!a.IsFinite()) return kIndet;
    double x = a.Value();
    // Arguments between the two guards are snapped to the end value pi/2, so rounding just past
    // the domain does not lose the angle; from the upper guard on the result is indeterminate. The
    // negative side mirrors this.
    if (x > SCPrimitiveReal::inverse_trig_guard_low)
        return x < SCPrimitiveReal::inverse_trig_guard_high ? P(kHalfPi) : kIndet;
    if (x < -SCPrimitiveReal::inverse_trig_guard_low)
        return x > -SCPrimitiveReal::inverse_trig_guard_high ? P(-kHalfPi) : kIndet;
    return P(std::asin(x));
}

SCPrimitiveReal acos(SCPrimitiveReal a) {
    if (!a.IsFinite()) return kIndet;
    double x = a.Value();
    if (x > SCPrimitiveReal::inverse_trig_guard_low)
        return x < SCPrimitiveReal::inverse_trig_guard_high ? P(0.0) : kIndet;
    if (x < -SCPrimitiveReal::inverse_trig_guard_low)
        return x > -SCPrimitiveReal::inverse_trig_guard_high ? P(kPi) : kIndet;
    return P(std::acos(x));
}

SCPrimitiveReal atan2(SCPrimitiveReal y, SCPrimitiveReal x) { return P(std::atan2(y.Value(), x.Value())); }

SCPrimitiveReal pow(SCPrimitiveReal base, SCPrimitiveReal exponent) {
    if (!base.IsFinite() || !exponent.IsFinite()) return base;
    double r = std::pow(base.Value(), exponent.Value());
    // An ordinary result is taken first, so a tiny positive base keeps its computed power here,
    // unlike in sqrt. What remains is NaN or overflow: a slightly negative base to the power 0.5
    // becomes 0, while -8 to a fractional power, or 0 to a negative one, is indeterminate.
    if (!std::isnan(r) && std::fabs(r) <= DBL_MAX) return P(r);
    if (RootOfNothing(base) && exponent.Value() > 0) return P(0.0);
    return kIndet;
}

SCPrimitiveReal angle_2pi(SCPrimitiveReal a) { return ReduceAngle(a, kTwoPi, 0.0); }

SCPrimitiveReal angle_plus_minus_pi(SCPrimitiveReal a) { return ReduceAngle(a, kPi, -kPi); }

// Returns 0 for equal directions, -2 for opposite ones, and otherwise 1 or -1 as a lies ahead of
// or behind b along the shorter way round. For 0.1 and 6.2 the difference -6.1 reduces to about
// 0.183, giving 1.
int angle_compare(SCPrimitiveReal a, SCPrimitiveReal b) {
    P d = angle_plus_minus_pi(a - b);
    P m = fabs(d);
    if (m <= P(SCPrimitiveReal::angle_tolerance)) return 0;
    // Must precede the sign test, since at half a turn rounding alone would decide the sign.
    if (fabs(m - P(kPi)) <= P(SCPrimitiveReal::angle_tolerance)) return -2;
    return d > P(0.0) ? 1 : -1;
}

bool angle_is_between(SCPrimitiveReal x, SCPrimitiveReal a, SCPrimitiveReal b) {
    int c = angle_compare(a, b);
    // Opposite ends leave no shorter arc to be inside, so the answer is false even when x
    // coincides with an end.
    if (c == -2) return false;
    int c1 = angle_compare(a, x);
    int c2 = angle_compare(x, b);
    if (c1 == 0 || c2 == 0) return true;
    // Going from a to x and from x to b must turn the same way as from a to b. With a = 0 and b =
    // 1, x = 0.5 gives -1 three times and is inside; x = 2 gives c2 = 1 and is outside.
    return c == c1 && c1 == c2;
}

SCPrimitiveReal cubic_solution(SCPrimitiveReal a, SCPrimitiveReal b, SCPrimitiveReal c, SCPrimitiveReal d) {
    return Cardano<P>(a, b, c, d);
}

// ---- SCReal functions ------------------------------------------------------------

namespace {
const P kOne(1.0);
const P kTwo(2.0);
const P kFour(4.0);
} // namespace

// The derivatives change sign together with the value; at zero they are kept as they are.
SCReal fabs(SCReal const& u) {
    if (!u.IsNegative()) return u;
    return SCReal(-u.Value(), -u.FirstDerivative(), -u.SecondDerivative());
}

SCReal exp(SCReal const& u) {
    P f = exp(u.Value()), u1 = u.FirstDerivative(), u2 = u.SecondDerivative();
    // In these functions u1 and u2 are the derivatives of the argument, so the second derivative
    // of f(u) is f''(u) u1^2 + f'(u) u2; here f and both its derivatives are the same number.
    return SCReal(f, u1 * f, (u2 + u1 * u1) * f);
}

SCReal log(SCReal const& u) {
    P x = u.Value(), u1 = u.FirstDerivative(), u2 = u.SecondDerivative();
    return SCReal(log(x), u1 * x.inverse(), (x * u2 - u1 * u1) * (x * x).inverse());
}

SCReal sin(SCReal const& u) {
    P x = u.Value(), u1 = u.FirstDerivative(), u2 = u.SecondDerivative();
    P s = sin(x), c = cos(x);
    return SCReal(s, u1 * c, u2 * c - (u1 * u1) * s);
}

SCReal cos(SCReal const& u) {
    P x = u.Value(), u1 = u.FirstDerivative(), u2 = u.SecondDerivative();
    P c = cos(x), s = sin(x);
    return SCReal(c, (-u1) * s, (-u2) * s - (u1 * u1) * c);
}

SCReal tan(SCReal const& u) {
    P u1 = u.FirstDerivative(), u2 = u.SecondDerivative();
    P t = tan(u.Value());
    // The derivative of the tangent is 1 + t^2, so it is formed from the value already found. At
    // pi/4 with u1 = 1 and u2 = 0, g is 2 and the derivatives are 2 and 4.
    P g = kOne + t * t;
    return SCReal(t, g * u1, g * (u2 + ((kTwo * t) * u1) * u1));
}

SCReal sinh(SCReal const& u) {
    P x = u.Value(), u1 = u.FirstDerivative(), u2 = u.SecondDerivative();
    P f = sinh(x), C = cosh(x);
    return SCReal(f, u1 * C, u2 * C + (u1 * u1) * f);
}

SCReal cosh(SCReal const& u) {
    P x = u.Value(), u1 = u.FirstDerivative(), u2 = u.SecondDerivative();
    P f = cosh(x), S = sinh(x);
    return SCReal(f, u1 * S, u2 * S + (u1 * u1) * f);
}

SCReal tanh(SCReal const& u) {
    P u1 = u.FirstDerivative(), u2 = u.SecondDerivative();
    P t = tanh(u.Value());
    P g = kOne - t * t;
    return SCReal(t, g * u1, g * (u2 - ((kTwo * t) * u1) * u1));
}

SCReal asin(SCReal const& u) {
    P x = u.Value(), u1 = u.FirstDerivative(), u2 = u.SecondDerivative();
    P w = kOne - x * x, r = sqrt(w);
    // Both terms of the second derivative are brought over w^(3/2), written as r * w. For x = 0.6,
    // u1 = 1 and u2 = 0, w is 0.64 and r is 0.8, giving 1.25 and 0.6 / 0.512, about 1.17.
    return SCReal(asin(x), u1 * r.inverse(), (u2 * w + (u1 * u1) * x) * (r * w).inverse());
}

SCReal acos(SCReal const& u) {
    P x = u.Value(), u1 = u.FirstDerivative(), u2 = u.SecondDerivative();
    P w = kOne - x * x, r = sqrt(w);
    return SCReal(acos(x), (-u1) * r.inverse(), ((-u2) * w - (u1 * u1) * x) * (r * w).inverse());
}

SCReal atan(SCReal const& u) {
    P x = u.Value(), u1 = u.FirstDerivative(), u2 = u.SecondDerivative();
    P w = kOne + x * x;
    return SCReal(atan(x), u1 * w.inverse(), (u2 * w - ((kTwo * u1) * u1) * x) * (w * w).inverse());
}

SCReal asinh(SCReal const& u) {
    P x = u.Value(), u1 = u.FirstDerivative(), u2 = u.SecondDerivative();
    P w = x * x + kOne, r = sqrt(w);
    return SCReal(asinh(x), u1 * r.inverse(), (u2 * w - (u1 * u1) * x) * (r * w).inverse());
}

SCReal acosh(SCReal const& u) {
    P x = u.Value(), u1 = u.FirstDerivative(), u2 = u.SecondDerivative();
    P w = x * x - kOne, r = sqrt(w);
    return SCReal(acosh(x), u1 * r.inverse(), (u2 * w - (u1 * u1) * x) * (r * w).inverse());
}

SCReal atanh(SCReal const& u) {
    P x = u.Value(), u1 = u.FirstDerivative(), u2 = u.SecondDerivative();
    P w = kOne - x * x;
    return SCReal(atanh(x), u1 * w.inverse(), (u2 * w + ((kTwo * u1) * u1) * x) * (w * w).inverse());
}

SCReal sqrt(SCReal const& u) {
    P x = u.Value(), u1 = u.FirstDerivative(), u2 = u.SecondDerivative();
    P r = sqrt(x);
    // For x = 4, u1 = 1 and u2 = 0 the root is 2 and the derivatives are 1/4 and -1/32.
    return SCReal(r, u1 * (kTwo * r).inverse(), ((kTwo * x) * u2 - u1 * u1) * ((kFour * x) * r).inverse());
}

SCReal ceil(SCReal const& u) { return SCReal(ceil(u.Value())); }

SCReal floor(SCReal const& u) { return SCReal(floor(u.Value())); }

SCReal atan2(SCReal const& y, SCReal const& x) {
    // The derivative of y is itself treated as a varying number, with y'' as its first derivative.
    // The third slot is filled with 0 because only the value and first derivative of q are read
    // below, and neither depends on it.
    SCReal dy(y.FirstDerivative(), y.SecondDerivative(), P(0.0));
    SCReal dx(x.FirstDerivative(), x.SecondDerivative(), P(0.0));
    SCReal n = x * dy - y * dx;
    SCReal s = x * x + y * y;
    // q is the first derivative of the angle, (x y' - y x') / (x^2 + y^2), so its own first
    // derivative is the angle's second.
    SCReal q = n * s.inverse();
    return SCReal(atan2(y.Value(), x.Value()), q.Value(), q.FirstDerivative());
}

SCReal pow(SCReal const& base, SCReal const& exponent) {
    const P zero(0.0);
    P a = base.Value(), a1 = base.FirstDerivative(), a2 = base.SecondDerivative();
    P b = exponent.Value(), b1 = exponent.FirstDerivative(), b2 = exponent.SecondDerivative();
    P p = pow(a, b);
    bool constant_exponent = b1 == zero && b2 == zero;
    // Leaving early for constants avoids the lower powers below: 0 to the power 0.5 is 0, but its
    // derivative would need 0 to the power -0.5, which is indeterminate.
    if (constant_exponent && a1 == zero && a2 == zero) return SCReal(p);
    // The power rule needs no logarithm, so a negative base with a whole exponent works: -2 cubed
    // with a1 = 1 and a2 = 0 gives -8, 12 and -12.
    if (constant_exponent) {
        P bm1 = b - kOne;
        P pm1 = pow(a, bm1);
        P first = (b * pm1) * a1;
        P second = b * ((((bm1 * pow(a, b - kTwo)) * a1) * a1) + pm1 * a2);
        return SCReal(p, first, second);
    }
    SCReal da(a1, a2, zero), db(b1, b2, zero);
    // L is the derivative of exponent * log(base), so this branch needs a positive base. With p
    // the power, the derivatives are p l and p (l1 + l^2).
    SCReal L = db * log(base) + (exponent * da) * base.inverse();
    P l = L.Value(), l1 = L.FirstDerivative();
    return SCReal(p, p * l, p * l1 + (p * l) * l);
}

// Reduction only adds or removes whole turns, which are constant, so the derivatives pass through
// unchanged.
SCReal angle_2pi(SCReal const& a) { return SCReal(angle_2pi(a.Value()), a.FirstDerivative(), a.SecondDerivative()); }

SCReal angle_plus_minus_pi(SCReal const& a) {
    return SCReal(angle_plus_minus_pi(a.Value()), a.FirstDerivative(), a.SecondDerivative());
}

int angle_compare(SCReal const& a, SCReal const& b) { return angle_compare(a.Value(), b.Value()); }

bool angle_is_between(SCReal const& x, SCReal const& a, SCReal const& b) {
    return angle_is_between(x.Value(), a.Value(), b.Value());
}

SCReal degrees_to_radians(SCReal const& u) { return (u * SCReal(kPi)) * SCReal(180.0).inverse(); }

SCReal radians_to_degrees(SCReal const& u) { return (u * SCReal(180.0)) * SCReal(kPi).inverse(); }

SCReal cubic_solution(SCReal const& a, SCReal const& b, SCReal const& c, SCReal const& d) {
    // Running the formula on these numbers carries the coefficients' derivatives through to the
    // root.
    return Cardano<SCReal>(a, b, c, d);
}
