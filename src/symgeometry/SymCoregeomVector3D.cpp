// Three-component symbolic vectors.

#include "symgeometry/SymCoregeom.h"

namespace {

// Compared with the squared length in length(), so vectors of length up to about 1e-6 count as
// zero there.
constexpr double kSquaredLengthTolerance = 1e-12;

// Branches in this file are taken on the numbers the expressions hold at the time of the call; the
// results stay symbolic and do not revisit the choice when values change.
double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }

// The walk of mincomponent and maxcomponent: index and absolute value.
int PickComponent(SymVector3D const& v, bool smallest, SymScalar& picked) {
    // For (3, -5, 2) the magnitudes are 3, 5 and 2: the smallest is at index 2, the largest at
    // index 1 with picked = |-5|. The comparisons are strict, so on a tie the lower index wins.
    SymScalar magnitudes[3] = {fabs(v.x), fabs(v.y), fabs(v.z)};
    int index = 0;
    for (int i = 1; i < 3; ++i) {
        double candidate = Value(magnitudes[i]);
        double current = Value(magnitudes[index]);
        if (smallest ? candidate < current : candidate > current) index = i;
    }
    picked = magnitudes[index];
    return index;
}

} // namespace

SymScalar SymVector3D::component(int index) const {
    if (index == 0) return x;
    if (index == 1) return y;
    if (index == 2) return z;
    return SymScalar(0);
}

SymScalar SymVector3D::length() const {
    SymScalar squared = (x * x + y * y) + z * z;
    if (Value(squared) > kSquaredLengthTolerance) return sqrt(squared);
    return SymScalar(0);
}

void SymVector3D::normalise() {
    SymScalar l = length();
    // A vector that length() treats as zero, such as (1e-7, 0, 0), is left unchanged instead of
    // being divided by zero.
    if (!(Value(l) > kSquaredLengthTolerance)) return;
    SymScalar k = SymScalar(1) / l;
    x = x * k;
    y = y * k;
    z = z * k;
}

int SymVector3D::mincomponent() const {
    SymScalar picked;
    return PickComponent(*this, true, picked);
}

int SymVector3D::maxcomponent() const {
    SymScalar picked;
    return PickComponent(*this, false, picked);
}

SymScalar SymVector3D::infinitynorm() const {
    SymScalar picked;
    PickComponent(*this, false, picked);
    return picked;
}

// The axis of the smallest component is the one furthest from the vector's direction, which keeps
// the cross product well away from zero. For (0, 0, 5) index 0 wins the tie, (1, 0, 0) ^ (0, 0, 5)
// is (0, -5, 0), and the result is (0, -1, 0). A zero vector gives zero.
SymVector3D SymVector3D::perpendicular() const {
    int i = mincomponent();
    SymVector3D axis(SymScalar(i == 0 ? 1 : 0), SymScalar(i == 1 ? 1 : 0), SymScalar(i == 2 ? 1 : 0));
    SymVector3D result = axis ^ *this;
    result.normalise();
    return result;
}

SymVector3D SymVector3D::operator-() const { return SymVector3D(-x, -y, -z); }

SymVector3D operator+(SymVector3D const& a, SymVector3D const& b) {
    return SymVector3D(a.x + b.x, a.y + b.y, a.z + b.z);
}

SymVector3D operator-(SymVector3D const& a, SymVector3D const& b) {
    return SymVector3D(a.x - b.x, a.y - b.y, a.z - b.z);
}

SymVector3D operator*(SymVector3D const& v, SymScalar const& k) { return SymVector3D(k * v.x, k * v.y, k * v.z); }
SymVector3D operator*(SymScalar const& k, SymVector3D const& v) { return SymVector3D(k * v.x, k * v.y, k * v.z); }

SymScalar operator*(SymVector3D const& a, SymVector3D const& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }

// Cross product, so the order of operands sets the sign. In C++ ^ binds more loosely than + and *,
// so mixed expressions need parentheses.
SymVector3D operator^(SymVector3D const& a, SymVector3D const& b) {
    return SymVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The compound operators return the integer 1, not the vector, so they can't be chained.
int operator+=(SymVector3D& v, SymVector3D const& w) {
    v.x = v.x + w.x;
    v.y = v.y + w.y;
    v.z = v.z + w.z;
    return 1;
}

int operator-=(SymVector3D& v, SymVector3D const& w) {
    v.x = v.x - w.x;
    v.y = v.y - w.y;
    v.z = v.z - w.z;
    return 1;
}

int operator*=(SymVector3D& v, SymScalar const& k) {
    v.x = v.x * k;
    v.y = v.y * k;
    v.z = v.z * k;
    return 1;
}
