/*
 * Provides the arithmetic under the geometry: vectors in two and three dimensions, lines and
 * circles, their equations as text, and the distances, angles and intersections between them. Most
 * results rest on s_vector::length and normalise, which decide when a vector counts as nought; in
 * two dimensions that limit shrinks with figure_unit() for small figures. A line is the set of
 * points where normal * p + c is 0, and its distances are true lengths only while the normal has
 * unit length.
 */
#include "geometry/coregeom.h"

#include <algorithm>
#include <cmath>

#include "base/CEString.h"
#include "geometry/figure_unit.h"

namespace {

// Serves as a bound on squared lengths as well as on plain differences; as a square it stands for
// a length of 1e-6.
constexpr double kZero = 1e-12;
constexpr double kCoefficientZero = 1e-8;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

SCReal const kOne(1);

// The test is made on the printed text, so whether a term is dropped follows from the precision
// asked for.
bool is_zero_text(CEString const& text) { return text == L"0"; }

// Below unit size a length under 1e-6 of the figure's unit is nought, as 1e-6 is at unit size;
// above it the floor stays at 1e-6, since the same vectors carry directions and other numbers of
// no length, which a floor grown with the figure would take for nought.
double ZeroLength() { return 1e-6 * std::min(1.0, figure_unit()); }

} // namespace

char const* const TimesString = "*";

// The value must be finite in its own type and also after conversion, as later code may go on in
// plain doubles.
bool is_finite_value(SCReal const& value) { return value.IsFinite() && std::isfinite(value.AsDouble()); }

bool is_finite_vector(s_vector const& v) { return is_finite_value(v.x) && is_finite_value(v.y); }

bool has_finite_doubles(s_vector const& v) { return std::isfinite(v.x.AsDouble()) && std::isfinite(v.y.AsDouble()); }

bool is_finite_vector(s_vector3D const& v) {
    return is_finite_value(v.x) && is_finite_value(v.y) && is_finite_value(v.z);
}

// ---- s_geometry ----------------------------------------------------------------------

void s_geometry::add_term_to_string(CEString& text, SCReal coefficient, CEString const& variable, bool& first,
                                    int precision) {
    SCReal::Sign sign = SCReal::not_negative;
    CEString magnitude = coefficient.AsString(sign, precision);
    // Returning before first is cleared means that a dropped leading term does not leave the next
    // one with a stray plus sign.
    if (is_zero_text(magnitude)) return;
    if (first) {
        if (sign == SCReal::negative) text += L"-";
        first = false;
    } else {
        text += sign == SCReal::negative ? L"-" : L"+";
    }
    // A constant is written before the test for a coefficient of one, which would otherwise
    // swallow it. Coefficients -1 for x, 2 for y and a constant 5 give -x+2*y+5.
    if (variable.empty()) {
        text += magnitude;
        return;
    }
    if (fabs(fabs(coefficient) - kOne) >= SCReal(kCoefficientZero)) {
        text += magnitude;
        text += CEString(TimesString);
    }
    text += variable;
}

// ---- s_vector ------------------------------------------------------------------------

SCReal s_vector::component(int index) const {
    if (index == 0) return x;
    if (index == 1) return y;
    return SCReal(0);
}

// Compares squares, so no root is taken for a vector that counts as nought. At unit size (3e-7,0)
// has length 0, while in a figure of unit 0.01 the floor is 1e-8 and its length is kept.
SCReal s_vector::length() const {
    SCReal squared = x * x + y * y;
    const double floor = ZeroLength();
    if (squared > SCReal(floor * floor)) return sqrt(squared);
    return SCReal(0);
}

void s_vector::normalise() {
    SCReal l = length();
    // This limit shrinks with the figure as the length floor does, and lies far below it, which
    // leaves room for the second branch.
    SCReal const least(kZero * std::min(1.0, figure_unit()));
    if (l > least) {
        SCReal k = kOne * l.inverse();
        x = x * k;
        y = y * k;
    } else if (SCReal const m = infinitynorm(); m > least) {
        // Shorter than the floor of a length (a short side of a figure far from the origin), the
        // vector still has a direction: read from the components scaled by one constant, the
        // inverse of the larger of them in plain doubles, as their squares would fall below the
        // number type's zero and so might that larger one.
        SCReal const scale(1.0 / m.AsDouble());
        // For (3e-8,4e-8) the scale is 2.5e7, giving (0.75,1) of length 1.25 and so the direction
        // (0.6,0.8).
        SCReal const u = x * scale, v = y * scale;
        SCReal const k = kOne * sqrt(u * u + v * v).inverse();
        x = u * k;
        y = v * k;
    } else {
        // A vector with no usable direction becomes the x direction, so callers such as
        // perpendicular() still get a unit vector.
        x = SCReal(1);
        y = SCReal(0);
    }
}

s_vector s_vector::normalvector() const {
    s_vector v(x, y);
    v.normalise();
    return v;
}

// A quarter turn anticlockwise with the length dropped: (3,4) gives (-0.8,0.6).
s_vector s_vector::perpendicular() const { return s_vector(-y, x).normalvector(); }

s_vector s_vector::rotated(double angle) const {
    // The sine and cosine come from plain doubles, so the turn is no more accurate than they are.
    SCReal c(std::cos(angle)), s(std::sin(angle));
    return s_vector(x * c - y * s, x * s + y * c);
}

SCReal s_vector::infinitynorm() const {
    SCReal ax = fabs(x), ay = fabs(y);
    return ay > ax ? ay : ax;
}

// Gives the index of the component, not its value; when both are equally large, this and
// maxcomponent both give 0.
int s_vector::mincomponent() const { return fabs(y) < fabs(x) ? 1 : 0; }

int s_vector::maxcomponent() const { return fabs(y) > fabs(x) ? 1 : 0; }

CEString s_vector::as_string(int precision) const {
    CEString text(L"(");
    text += x.AsString(precision);
    text += L",";
    text += y.AsString(precision);
    text += L")";
    return text;
}

void s_vector::print(char**) const {}

bool s_point::IsIntegerPoint() const {
    // A non-finite coordinate is never integral; checking first keeps it away
    // from any rounding.
    if (!is_finite_value(x) || !is_finite_value(y)) return false;
    SCReal const tolerance(kCoefficientZero);
    return fabs(x - floor(x)) < tolerance && fabs(y - floor(y)) < tolerance;
}

// ---- s_vector3D ------------------------------------------------------------------------

SCReal s_vector3D::component(int index) const {
    switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    default: return SCReal(0);
    }
}

SCReal s_vector3D::length() const {
    SCReal squared = x * x + y * y + z * z;
    // The bound applies to the square, so lengths up to 1e-6 read as 0; unlike in two dimensions,
    // it does not follow the figure's unit.
    if (squared > SCReal(kZero)) return sqrt(squared);
    return SCReal(0);
}

void s_vector3D::normalise() {
    SCReal l = length();
    // A vector too short to have a direction stays as it is, where the two-dimensional version
    // gives (1,0). Written as a negated test, this also catches a length that is not a number.
    if (!(l > SCReal(kZero))) return;
    SCReal k = kOne * l.inverse();
    x = x * k;
    y = y * k;
    z = z * k;
}

int s_vector3D::mincomponent() const {
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (fabs(component(i)) < fabs(component(best))) best = i;
    return best;
}

int s_vector3D::maxcomponent() const {
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (fabs(component(i)) > fabs(component(best))) best = i;
    return best;
}

SCReal s_vector3D::infinitynorm() const { return fabs(component(maxcomponent())); }

s_vector3D s_vector3D::perpendicular() const {
    int k = mincomponent();
    // The axis of the smallest component is the one furthest from parallel, which keeps the cross
    // product away from nought. For (0,0,5) it is the x axis, and the result is (0,-1,0).
    s_vector3D axis(SCReal(k == 0 ? 1 : 0), SCReal(k == 1 ? 1 : 0), SCReal(k == 2 ? 1 : 0));
    s_vector3D p = axis ^ *this;
    p.normalise();
    return p;
}

s_vector3D operator-(s_vector3D const& a) { return s_vector3D(-a.x, -a.y, -a.z); }
s_vector3D operator+(s_vector3D const& a, s_vector3D const& b) { return s_vector3D(a.x + b.x, a.y + b.y, a.z + b.z); }
s_vector3D operator-(s_vector3D const& a, s_vector3D const& b) { return s_vector3D(a.x - b.x, a.y - b.y, a.z - b.z); }

s_vector3D& operator+=(s_vector3D& a, s_vector3D const& b) {
    a = a + b;
    return a;
}

s_vector3D& operator-=(s_vector3D& a, s_vector3D const& b) {
    a = a - b;
    return a;
}

s_vector3D& operator*=(s_vector3D& a, SCReal const& k) {
    a = a * k;
    return a;
}

SCReal operator*(s_vector3D const& a, s_vector3D const& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
s_vector3D operator*(SCReal const& k, s_vector3D const& a) { return s_vector3D(k * a.x, k * a.y, k * a.z); }
s_vector3D operator*(s_vector3D const& a, SCReal const& k) { return s_vector3D(a.x * k, a.y * k, a.z * k); }

// The cross product, right-handed: x ^ y gives z. In C++ this operator binds more loosely than +,
// - and *, so mixed expressions need parentheses.
s_vector3D operator^(s_vector3D const& a, s_vector3D const& b) {
    return s_vector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// ---- s_line ------------------------------------------------------------------------------

void s_line::normalise() {
    SCReal n = normal.length();
    if (fabs(n) < SCReal(kCoefficientZero)) return;
    SCReal k = kOne * n.inverse();
    // Scaling c with the normal keeps the line in place: normal (3,4) with c = 10 becomes
    // (0.6,0.8) with c = 2. A normal too short to scale has already returned, leaving the line
    // unchanged.
    c = c * k;
    normal *= k;
}

CEString s_line::homogeneous_equation(int precision) const {
    CEString text;
    CEString const times(TimesString);
    SCReal::Sign sign = SCReal::not_negative;
    bool written = false;
    CEString ta = normal.x.AsString(sign, precision);
    if (!is_zero_text(ta)) {
        if (sign == SCReal::negative) text += L"-";
        text += ta + times + CEString(L"x");
        // Remembers that an x term stands in front, so that a positive y term gets a plus sign
        // only then.
        written = true;
    }
    CEString tb = normal.y.AsString(sign, precision);
    if (!is_zero_text(tb)) {
        if (sign == SCReal::negative) text += L"-";
        else if (written) text += L"+";
        text += tb + times + CEString(L"y");
    }
    CEString tc = c.AsString(sign, precision);
    if (!is_zero_text(tc)) {
        text += sign == SCReal::negative ? L"-" : L"+";
        text += tc;
    }
    text += L"=0";
    return text;
}

CEString s_line::slope_intercept_equation(int precision) const {
    SCReal const a = normal.x, b = normal.y;
    SCReal const tolerance(kCoefficientZero);
    // A line with no y part has no slope and is written as x = -c/a.
    if (fabs(b) < tolerance) return CEString(L"x=") + ((-c) * a.inverse()).AsString(precision);
    SCReal const inverse_b = b.inverse();
    // Solving for y divides by -b: normal (2,-1) with c = 3 gives slope 2 and intercept 3, written
    // y=2*x+3.
    SCReal m = (-a) * inverse_b;
    SCReal k = (-c) * inverse_b;
    if (fabs(m) < tolerance) return CEString(L"y=") + k.AsString(precision);
    CEString text(L"y=");
    // A slope of one writes nothing here, so that the equation reads y=x and not y=1*x.
    if (fabs(m - kOne) < tolerance) {
    } else if (fabs(m + kOne) < tolerance) {
        text += L"-";
    } else {
        text += m.AsString(precision);
        text += CEString(TimesString);
    }
    text += L"x";
    if (fabs(k) >= tolerance) {
        SCReal::Sign sign = SCReal::not_negative;
        CEString magnitude = k.AsString(sign, precision);
        text += sign == SCReal::negative ? L"-" : L"+";
        text += magnitude;
    }
    return text;
}

CEString s_line::equation_as_string(LineEquationStyle style, int precision) const {
    // Style 0 is the homogeneous form; any other value gives the slope form.
    return style == 0 ? homogeneous_equation(precision) : slope_intercept_equation(precision);
}

void s_line::print(char**) const {}

// ---- s_circle --------------------------------------------------------------------------------

s_vector3D s_circle::as_vector3D() const {
    // The third component is the constant term of the circle's equation, so it is 0 for a circle
    // through the origin, such as centre (3,4) with radius 5.
    return s_vector3D(centre.x, centre.y, centre.x * centre.x + centre.y * centre.y - radius * radius);
}

// The style is ignored, as there is one form. Centre (1,-2) with radius 3 gives
// x^2+y^2-2*x+4*y-4=0.
CEString s_circle::equation_as_string(CircleEquationStyle, int precision) const {
    SCReal const minus_two(-2);
    SCReal const d = minus_two * centre.x, e = minus_two * centre.y;
    SCReal const f = centre.x * centre.x + centre.y * centre.y - radius * radius;
    CEString text(L"x^2+y^2");
    auto term = [&](SCReal const& coefficient, wchar_t const* variable) {
        SCReal::Sign sign = SCReal::not_negative;
        CEString magnitude = coefficient.AsString(sign, precision);
        if (is_zero_text(magnitude)) return;
        text += sign == SCReal::negative ? L"-" : L"+";
        text += magnitude;
        if (variable) {
            text += CEString(TimesString);
            text += variable;
        }
    };
    term(d, L"x");
    term(e, L"y");
    term(f, nullptr);
    text += L"=0";
    return text;
}

void s_circle::print(char**) const {}

// ---- measurements ----------------------------------------------------------------------------

SCReal distance(s_point p, s_point q) { return (q - p).length(); }

// Signed: positive on the side the normal points to. Callers wanting a plain length take fabs, as
// the line and circle overload does.
SCReal distance(s_point p, s_line line) { return line.normal * p + line.c; }

// Measured to the circumference, so a point inside also gets a positive distance.
SCReal distance(s_point p, s_circle circle) { return fabs(distance(p, circle.centre) - circle.radius); }

SCReal distance(s_point p, s_point a, s_point b) {
    s_vector e = a - p;
    s_vector d = b - a;
    SCReal dd = d * d;
    // A segment shorter than 1e-6 is its first end: the inverse of a squared
    // length below 1e-12 would be infinite.
    if (dd < SCReal(kZero)) return sqrt(e * e);
    // t is the position of the foot of the perpendicular along the segment, held to 0..1 so that
    // beyond an end the end itself is used. For p = (5,3) and the segment (0,0) to (4,0), t is
    // 1.25, cut to 1, and the distance is the root of 10.
    SCReal t = -(e * d) * dd.inverse();
    if (t < SCReal(0)) t = SCReal(0);
    if (t > kOne) t = kOne;
    SCReal px = e.x + t * d.x, py = e.y + t * d.y;
    return sqrt(px * px + py * py);
}

// Negative when the line cuts the circle, down to minus the radius for a line through the centre.
SCReal distance(s_line line, s_circle circle) { return fabs(distance(circle.centre, line)) - circle.radius; }

// The gap between two circles: outside one another, or one inside the other; where they cross,
// less than naught. Which of them holds is read to the rounding of the lengths, a few units in
// their last place, so that two circles touching in a large figure are read as touching.
SCReal distance(s_circle c1, s_circle c2) {
    SCReal d = distance(c1.centre, c2.centre);
    SCReal r1 = c1.radius, r2 = c2.radius;
    SCReal const tolerance(kZero *
                           std::max({figure_unit(), fabs(d).AsDouble(), fabs(r1).AsDouble(), fabs(r2).AsDouble()}));
    if (d > r1 + r2 + tolerance) return d - (r1 + r2);
    // Subtracting the tolerance counts inner touching as inside. With radii 5 and 2 and centres 3
    // apart the gap is 0; a strict test would fall through to the last line and give -4.
    if (r1 > d + r2 - tolerance) return r1 - (d + r2);
    if (r2 > d + r1 - tolerance) return r2 - (d + r1);
    return d - (r1 + r2);
}

bool between(s_point p, s_point a, s_point b) {
    // On the segment, the two parts add up to the whole, so the ends count as between.
    return fabs(distance(p, a) + distance(p, b) - distance(a, b)) <= SCReal(kZero);
}

SCReal angle(s_vector v) {
    SCReal a = atan2(v.y, v.x);
    // atan2 gives negative angles below the x axis; adding a full turn brings them into 0 to two
    // pi, so (0,-1) reads as three quarters of a turn.
    if (a < SCReal(0)) a = a + SCReal(kTwoPi);
    return a;
}

SCReal angle(s_vector u, s_vector v) {
    // The anticlockwise turn from u to v, so swapping them gives the rest of the circle. Both
    // angles lie within one turn, so a single correction is enough.
    SCReal a = angle(v) - angle(u);
    if (a < SCReal(0)) a = a + SCReal(kTwoPi);
    return a;
}

// The angle is that of the normal, a quarter turn from the line's own direction.
SCReal angle(s_line line) { return angle(line.normal); }

SCReal angle(s_line l1, s_line l2) { return angle(l1.normal, l2.normal); }

SCReal angle(s_point p, s_point q, s_point r) {
    s_vector u = p - q, w = r - q;
    SCReal lu = u.length(), lw = w.length();
    SCReal const tolerance(kCoefficientZero);
    // An angle with a leg too short to have a direction is read as 0, which also keeps the inverse
    // below finite.
    if (lu < tolerance || lw < tolerance) return SCReal(0);
    SCReal c = (u * w) * (lw * lu).inverse();
    // Rounding can push the cosine just past 1 or -1, where acos has no value, so the ends are
    // answered directly.
    if (c >= kOne) return SCReal(0);
    if (c <= SCReal(-1)) return SCReal(kPi);
    return acos(c);
}

// t = 0 gives p and t = 1 gives q; values outside that range carry on along the line.
s_point interpolate(s_point const& p, s_point const& q, double t) {
    SCReal const a(1 - t), b(t);
    return s_point(a * p.x + b * q.x, a * p.y + b * q.y);
}

int intersects(s_point p1, s_point p2, s_circle circle, s_point& first, s_point& second) {
    s_vector d = p2 - p1;
    SCReal a = d * d;
    s_vector f = circle.centre - p1;
    SCReal s = d.x * f.y - d.y * f.x;
    // s squared over a is the squared distance of the centre from the line, so this is the radius
    // test multiplied by a, which avoids a division before it is known that they meet.
    SCReal disc = circle.radius * circle.radius * a - s * s;
    SCReal b = d * f;
    SCReal const tiny(1e-20), zero(0);
    if (disc < -tiny) return 0;
    // Within the tolerance the line only touches, and the single point is the foot of the
    // perpendicular from the centre.
    if (disc < tiny) {
        SCReal t = b * a.inverse();
        if (!(zero <= t && t <= kOne)) return 0;
        first = p1 + t * d;
        return 1;
    }
    SCReal q = sqrt(disc);
    SCReal k = kOne * a.inverse();
    // The smaller parameter comes first, so with two hits first is the one nearer p1.
    SCReal parameters[2] = {(b - q) * k, (b + q) * k};
    int count = 0;
    for (SCReal const& t : parameters) {
        // Hits beyond the segment's ends are dropped. From (0,0) to (4,0) with a unit circle about
        // (4,0), the parameters are 0.75 and 1.25, so only (3,0) is returned and second stays
        // unwritten.
        if (!(zero <= t && t <= kOne)) continue;
        (count == 0 ? first : second) = p1 + t * d;
        ++count;
    }
    return count;
}
