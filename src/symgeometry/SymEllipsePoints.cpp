// The point form of a conic derived from its coefficients.

#include <algorithm>
#include <cmath>

#include "geometry/coregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }

constexpr double kParabolaTolerance = 1e-6;
constexpr double kSignTolerance = 1e-12;

// By copies: the handles share their nodes.
void Exchange(SymScalar& a, SymScalar& b) {
    SymScalar kept(a);
    a = b;
    b = kept;
}

} // namespace

// Gives a usable constructor even to a conic that has none of its own, so callers need no null
// check.
SymGeometryConstructor* SymEllipse::Solver() const {
    return constructor ? constructor : &SymGeometryConstructor::Unmodelled();
}

int SymEllipse::set_points(SymScalar a, SymScalar b, SymScalar c, SymScalar d, SymScalar e, SymScalar f) {
    focal_known = false;
    SymScalar delta = a * b - c * c;
    // The quadratic terms scale as one over the conic's size squared: the discriminant is told
    // against their own magnitude, so that an ellipse hundreds across is not taken for a parabola
    // nor a parabola thousandths across for an ellipse.
    const double scale = std::max({std::fabs(Value(a)), std::fabs(Value(b)), std::fabs(Value(c))});
    // The negated >= also sends a delta that is not a number to the parabola. With a = b = 1e-6
    // and c = 0, delta is 1e-12 against a bound of 1e-18, so the conic stays an ellipse.
    if (!(std::fabs(Value(delta)) >= kParabolaTolerance * scale * scale)) {
        type = parabola_type;
        return set_parabola_points(a, b, c, d, e, f);
    }
    type = Value(delta) < 0 ? hyperbola_type : ellipse_type;
    return set_points(type, a, b, c, d, e, f);
}

// Trusts t and leaves the type member alone. Outside the parabola case it divides by delta, which
// must not be zero; the centre solves a x + c y + d = 0 and c x + b y + e = 0.
int SymEllipse::set_points(conic_type t, SymScalar a, SymScalar b, SymScalar c, SymScalar d, SymScalar e, SymScalar f) {
    focal_known = false;
    if (t == parabola_type) return set_parabola_points(a, b, c, d, e, f);
    SymScalar delta = CreateIntermediateParameter(a * b - c * c);
    SymScalar x0 = CreateIntermediateParameter((c * e - b * d) / delta);
    SymScalar y0 = CreateIntermediateParameter((c * d - a * e) / delta);
    origin = SymPoint(x0, y0);
    SymScalar two(2);
    SymScalar root = CreateIntermediateParameter(sqrt(((a * a + b * b) + (SymScalar(4) * c) * c) - (two * a) * b));
    SymVector u(SymScalar(1), SymScalar(0), false);
    SymScalar lambda1, lambda2;
    if (c.IsZero()) {
        lambda1 = a;
        lambda2 = b;
    } else {
        // (tau, 1) is the eigenvector of lambda1. The division by c is why an equation without an
        // xy term takes the other branch, where u stays (1, 0).
        SymScalar tau = CreateIntermediateParameter(((a - b) + root) / (c * two));
        u = SymVector(tau, SymScalar(1), false);
        u.representation()->normalise();
        lambda1 = ((a + b) + root) / two;
        lambda2 = ((a + b) - root) / two;
    }
    // The equation's value at the centre; about the principal axes the conic is lambda1 X^2 +
    // lambda2 Y^2 + constant = 0. For 2x^2 + 2y^2 + 2xy - 3 = 0 the lambdas are 3 and 1, so s1 = 1
    // and s2 = 3, and the exchange below makes the longer axis the first.
    SymScalar constant = CreateIntermediateParameter(f + ((d * x0) + (e * y0)));
    SymScalar s1 = (-constant) / lambda1;
    SymScalar s2 = (-constant) / lambda2;
    SymVector v(-u.y(), u.x(), false);
    // The squared semi-axes' signs, told at their own magnitude.
    const double sign_zero = kSignTolerance * std::max(std::fabs(Value(s1)), std::fabs(Value(s2)));
    // On a hyperbola the real axis has to come first, since its root is taken below: x^2 - y^2 =
    // -1 gives s1 = -1 and s2 = 1, which change places while u turns to (0, 1).
    if (Value(s1) < -sign_zero) {
        s1 = -s1;
        if (Value(s2) < -sign_zero) {
            s2 = -s2;
        } else {
            Exchange(s1, s2);
            u = v;
        }
    } else if (Value(s2) > Value(s1)) {
        Exchange(s1, s2);
        u = v;
    }
    SymScalar semi = sqrt(s1);
    axis_point = reversed ? SymPoint(origin - semi * u) : SymPoint(origin + semi * u);
    size_parameter = s2;
    // The other methods recognise a hyperbola's second semi-axis by this minus sign.
    if (t == hyperbola_type && Value(size_parameter) > 0) size_parameter = -size_parameter;
    return 1;
}

int SymEllipse::set_points() { return set_points(A, B, C, D, E, F); }

int SymEllipse::set_points(conic_type t) { return set_points(t, A, B, C, D, E, F); }

int SymEllipse::set_parabola_points(SymScalar a, SymScalar b, SymScalar c, SymScalar d, SymScalar e, SymScalar f) {
    focal_known = false;
    if (Value(a) < 0) {
        a = -a;
        b = -b;
        c = -c;
        d = -d;
        e = -e;
        f = -f;
    }
    if (Value(b) < 0) return 0;
    SymScalar sa = sqrt(a);
    SymScalar sb = sqrt(b);
    // The quadratic terms are (sa x + sb y)^2, so sa * sb has to equal c, sign included.
    if (Value(c) < 0) sb = -sb;
    SymScalar sum = a + b;
    SymScalar two(2);
    SymScalar tau = CreateIntermediateParameter(((sa * d) + (sb * e)) / sum);
    SymLine axis(sa, sb, tau, false);
    SymScalar alpha = ((b * d - c * e) * two) / sum;
    SymScalar beta = ((a * e - c * d) * two) / sum;
    SymLine tangent(alpha, beta, f - pow(tau, two), false);
    origin = Solver()->point_tl_tl(tangent, axis);
    // A quarter of p, measured along w, leads from the vertex to the focus; w is not a unit
    // vector, and p allows for its length. For x^2 - 4y = 0, p = -4 and w = (0, 1), so the focus
    // is (0, 1).
    SymScalar p = CreateIntermediateParameter(((e * sa - d * sb) * two) / pow(sum, two));
    SymVector w(-sb, sa, false);
    axis_point = SymPoint(origin - w * (p / SymScalar(4)));
    return 1;
}

void SymEllipse::SetConicType(conic_type t) {
    if (t == type) return;
    type = t;
    set_points(t);
    foci_valid = false;
}

// Puts axis_point at the other end of the first axis by deriving the points again; a conic given
// by points keeps them.
void SymEllipse::flip_foci() {
    if (defined_by_points) return;
    reversed = !reversed;
    set_points();
}
