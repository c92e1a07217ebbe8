// Distances, gaps and angles between symbolic points, vectors, lines and
// circles. Branches are chosen by the cached values, never by signs of the
// expressions.

#include "algebra/SCPrimitiveReal.h"
#include "symgeometry/SymCoregeom.h"

namespace {

// An absolute slack, not scaled to the size of the figure.
constexpr double kContainmentTolerance = 1e-12;

double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }

SymScalar TwoPi() { return SymPi() * SymScalar(2); }

} // namespace

SymScalar distance(SymPoint p, SymPoint q) {
    SymVector difference = q - p;
    return difference.representation()->length();
}

// The result is signed, positive on the side the normal points to. Dividing by the length allows a
// normal that is not unit: normal (0, 2), constant -4 and point (0, 5) give (10 - 4) / 2 = 3.
SymScalar distance(SymPoint p, SymLine l) { return (p * l.normal + l.constant) / l.normal.representation()->length(); }

SymScalar distance(SymLine l, SymLine m) {
    // Constants can be compared only over unit normals. The lines are taken to be parallel with
    // normals pointing the same way, and the result keeps its sign.
    l.normalise();
    m.normalise();
    return m.constant - l.constant;
}

SymScalar distance(SymLine l, SymCircle c) {
    SymScalar d = distance(c.center, l);
    // The two branches subtract the radius from |d|, so a line that cuts the circle gives a
    // negative gap: d = 2 and radius 5 give -3.
    if (Value(d) > 0) return d - c.radius;
    return (-d) - c.radius;
}

SymScalar distance(SymPoint p, SymCircle c) {
    SymScalar d = distance(p, c.center);
    if (Value(d) > Value(c.radius)) return d - c.radius;
    return c.radius - d;
}

SymScalar distance(SymCircle a, SymCircle b) {
    SymScalar d = distance(a.center, b.center);
    SymScalar r1 = a.radius;
    SymScalar r2 = b.radius;
    // Separate circles are settled first, then one inside the other, and what remains is a partial
    // overlap with a negative result. Radii 5 and 1 with centres 2 apart give 5 - (2 + 1) = 2.
    if (Value(d) > Value(r1 + r2) + kContainmentTolerance) return d - (r1 + r2);
    if (Value(r1) > Value(d + r2) - kContainmentTolerance) return r1 - (d + r2);
    if (Value(r2) > Value(d + r1) - kContainmentTolerance) return r2 - (d + r1);
    return d - (r1 + r2);
}

// Tests whether p, the first argument, lies on the segment from q to r: the detour through p must
// add no length.
bool between(SymPoint p, SymPoint q, SymPoint r) {
    SymScalar d1 = distance(p, q);
    SymScalar d2 = distance(p, r);
    SymScalar d3 = distance(q, r);
    return Value(fabs((d1 + d2) - d3)) <= kContainmentTolerance;
}

SymScalar angle(SymVector v) {
    SymScalar theta = v.representation()->angle();
    if (Value(theta) < 0) return theta + TwoPi();
    return theta;
}

SymScalar angle(SymLine l) { return angle(l.normal); }

SymScalar angle(SymVector a, SymVector b) {
    constexpr int kPolar = 2;
    if (a.representation()->type() == kPolar && b.representation()->type() == kPolar) {
        SymScalar theta = b.representation()->angle() - a.representation()->angle();
        // Angles of 300 and 30 degrees differ by -270, which one added turn makes 90.
        if (Value(theta) < 0) theta = theta + TwoPi();
        if (Value(theta) > SCPrimitiveReal::two_pi) theta = theta - TwoPi();
        return theta;
    }
    return atan2(a ^ b, a * b);
}

SymScalar angle(SymLine l, SymLine m) { return angle(l.normal, m.normal); }

SymScalar angle(SymPoint p, SymPoint q, SymPoint r) {
    SymVector u = p - q;
    SymVector w = r - q;
    SymScalar lu = u.representation()->length();
    SymScalar lw = w.representation()->length();
    // An arm of almost no length has no direction, and this return also keeps the division below
    // away from zero.
    if (istiny(lu) || istiny(lw)) return SymScalar(0);
    SymScalar k = (u * w) / (lu * lw);
    // Rounding can push the cached cosine just past 1 or -1, where acos has no real value, so the
    // straight cases return constants.
    if (Value(k) >= 1) return SymScalar(0);
    if (Value(k) <= -1) return SymPi();
    return acos(k);
}
