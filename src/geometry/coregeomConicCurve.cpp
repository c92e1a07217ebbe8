/*
 * Measures, evaluates and prints a conic held both as the equation A x^2 + B y^2 + 2C x y + 2D x +
 * 2E y + F = 0 and as points with a type. Work along the curve goes through get_transform, which
 * carries a standard conic (unit circle, x^2 - y^2 = 1 or y = x^2) onto this one. Nothing here
 * changes the conic, so coefficients, points and type must already agree.
 */
#include "base/CEString.h"
#include "geometry/coregeom.h"
#include "geometry/edge.h"

namespace {

constexpr double kCoefficientZero = 1e-8;
constexpr double kPi = 3.141592653589793;

SCReal const kOne(1);

bool is_small(SCReal const& value) { return fabs(value) < SCReal(kCoefficientZero); }

} // namespace

SCReal s_ellipse::semi_major_axis() const {
    SCReal a, b;
    semi_principal_axes(a, b);
    // A hyperbola's axes keep the order semi_principal_axes gives them, whichever is longer: a =
    // 1, b = 3 yields 1 here and 3 from semi_minor_axis.
    if (type == hyperbola_type) return a;
    return b > a ? b : a;
}

SCReal s_ellipse::semi_minor_axis() const {
    SCReal a, b;
    semi_principal_axes(a, b);
    if (type == hyperbola_type) return b;
    return b > a ? a : b;
}

SCReal s_ellipse::area() const {
    if (type != ellipse_type) return SCReal(0);
    SCReal a, b;
    semi_principal_axes(a, b);
    return SCReal(kPi) * a * b;
}

SCReal s_ellipse::trace() const {
    SCReal a, b;
    semi_principal_axes(a, b);
    SCReal const tolerance(kCoefficientZero);
    // Only b keeps its sign through the squaring, so a = 2, b = -1 gives 0.25 - 1 = -0.75. An axis
    // below the tolerance is added as it stands, since its inverse square would blow up.
    SCReal ta = fabs(a) >= tolerance ? kOne * (a * a).inverse() : a;
    SCReal tb = b;
    if (b >= tolerance) tb = kOne * (b * b).inverse();
    else if (b <= -tolerance) tb = SCReal(-1) * (b * b).inverse();
    return ta + tb;
}

SCReal s_ellipse::evaluate_equation_at(s_point const& p) const {
    SCReal const two(2);
    return A * p.x * p.x + B * p.y * p.y + two * C * p.x * p.y + two * D * p.x + two * E * p.y + F;
}

int s_ellipse::classify_point(s_point const& p) const {
    SCReal value = evaluate_equation_at(p);
    if (is_small(value)) return 2;
    return value > SCReal(0) ? 1 : 0;
}

s_line s_ellipse::join_point_to_center(s_point const& p) const {
    if (type == parabola_type) {
        // A parabola has no centre to join, so the line through p runs parallel to p1p2.
        s_vector n = line_tp_tp(p1, p2, s_line()).normal;
        return s_line(n.x, n.y, -(n * p));
    }
    return line_tp_tp(p, p1, s_line());
}

s_point s_ellipse::evaluate(SCReal const& t, int& err) const {
    err = 0;
    s_point standard;
    switch (type) {
    case ellipse_type: standard = s_point(cos(t), sin(t)); break;
    case hyperbola_type: standard = s_point(kOne * cos(t).inverse(), tan(t)); break;
    case parabola_type: standard = s_point(t * SCReal(0.5), t * t * SCReal(0.25)); break;
    default: break;
    }
    return get_transform() * standard;
}

SCReal s_ellipse::get_parameter(s_point const& p) const {
    s_point q = get_transform().inverse() * p;
    switch (type) {
    case hyperbola_type: {
        SCReal t = asinh(q.y);
        SCReal const limit(3);
        // Clamping before the shift keeps the branches apart: the right one maps to [0, 6] and the
        // left one to [-6, 0].
        if (t < -limit) t = -limit;
        if (t > limit) t = limit;
        return q.x > SCReal(0) ? t + limit : t - limit;
    }
    case parabola_type: return q.x;
    case ellipse_type: {
        // A fraction of a turn in [0, 1], where evaluate takes radians; a quarter turn backwards,
        // -0.25, wraps to 0.75.
        SCReal t = angle(q) * (kOne * SCReal(2 * kPi).inverse());
        if (t < SCReal(0)) t = t + kOne;
        if (t > kOne) t = t - kOne;
        return t;
    }
    default: return SCReal(0);
    }
}

s_point s_ellipse::project_point_on_curve(s_point p) const {
    switch (type) {
    case hyperbola_type: {
        transform t = get_transform();
        s_point q = t.inverse() * p;
        SCReal s = sqrt(kOne + q.y * q.y);
        return t * s_point(q.x < SCReal(0) ? -s : s, q.y);
    }
    case parabola_type: {
        transform t = get_transform();
        s_point q = t.inverse() * p;
        return t * s_point(q.x, q.x * q.x);
    }
    case ellipse_type: {
        // Radially from the centre.
        s_vector u = p - p1;
        u.normalise();
        SCReal k = A * u.x * u.x + B * u.y * u.y + SCReal(2) * C * u.x * u.y;
        // The quadratic terms scale as one over the conic's size squared: k is told from zero
        // against their own magnitude, not a fixed one that every conic some thousands across
        // falls below.
        SCReal scale = fabs(A);
        if (fabs(B) > scale) scale = fabs(B);
        if (fabs(C) > scale) scale = fabs(C);
        if (!(fabs(k) > SCReal(kCoefficientZero) * scale)) return p;
        // n is the equation's value at the centre, and k s + n = 0 gives the squared distance s.
        // With A = 0.25, B = 1, F = -1, the centre at the origin and u along x, k = 0.25, s = 4
        // and the point lies 2 away.
        SCReal n = F + D * p1.x + E * p1.y;
        SCReal s = (-n) * k.inverse();
        if (s > SCReal(0)) return p1 + sqrt(s) * u;
        return p;
    }
    default: return p;
    }
}

CEString s_ellipse::equation_as_string(int precision) const {
    SCReal const two(2);
    SCReal terms[6] = {A, B, two * C, two * D, two * E, F};
    SCReal a, b;
    semi_principal_axes(a, b);
    // Clears the denominators of x^2/a^2 +- y^2/b^2 = 1.
    SCReal k = (a * b) * (a * b);
    // For x^2/4 + y^2 - 1 = 0, k = 4 turns the coefficients into 1, 4 and -4. A tiny k would wipe
    // out the terms, so they then stay unscaled.
    if (fabs(k) >= SCReal(kCoefficientZero))
        for (SCReal& term : terms) term = term * k;
    CEString const variables[6] = {CEString(L"x^2"), CEString(L"y^2"), CEString(L"x") + CEString(L"*") + CEString(L"y"),
                                   CEString(L"x"),   CEString(L"y"),   CEString()};
    CEString text;
    bool first = true;
    for (int i = 0; i < 6; ++i) add_term_to_string(text, terms[i], variables[i], first, precision);
    text += L"=0";
    return text;
}
