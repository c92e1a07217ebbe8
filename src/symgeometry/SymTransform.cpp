// Exact affine maps: construction, composition and the images of vectors,
// points, lines and circles.

#include "symgeometry/SymTransform.h"

#include <utility>

#include "geometry/coregeom.h"

namespace {

// Tested against the cached numeric value of |det|, so the size test never looks at the exact
// expression.
constexpr double kSingularDeterminant = 1e-12;

// The indices divisible by 4 are 0, 4 and 8, the diagonal of a row-major 3x3 matrix.
void SetIdentity(SymScalar* m) {
    for (int i = 0; i < 9; ++i) m[i] = SymScalar(i % 4 == 0 ? 1 : 0);
}

// The translation fills column 2, entries 2 and 5, not a row. The bottom row is fixed at 0 0 1,
// which keeps products of these matrices affine.
void SetRows(SymScalar* m, SymVector const& r1, SymVector const& r2, SymVector const& t) {
    m[0] = r1.component(0);
    m[1] = r1.component(1);
    m[2] = t.component(0);
    m[3] = r2.component(0);
    m[4] = r2.component(1);
    m[5] = t.component(1);
    m[6] = SymScalar(0);
    m[7] = SymScalar(0);
    m[8] = SymScalar(1);
}

// A rotation, stored with scale 1, keeps the flag; a dilation by 2 drops it, since the image of a
// unit vector then has length 2.
bool KeepsUnitFlag(SymVector const& v, SymTransform const& t) {
    return v.representation()->type() == 1 && t.scale_factor.IsOne();
}

} // namespace

SymTransform::SymTransform() : det(1), scale_factor(1) {
    SetIdentity(forward_matrix);
    SetIdentity(inverse_matrix);
}

// The base is default-built, so a copy takes the matrices, det and scale but nothing the source
// holds as a SymGeometry.
SymTransform::SymTransform(SymTransform const& other)
    : SymGeometry(), det(other.det), scale_factor(other.scale_factor) {
    for (int i = 0; i < 9; ++i) {
        forward_matrix[i] = other.forward_matrix[i];
        inverse_matrix[i] = other.inverse_matrix[i];
    }
}

// Nothing here checks that the inverse rows, det and scale agree with the forward rows. The caller
// must pass a consistent set, because products and images later read whichever of them they need.
SymTransform::SymTransform(SymVector const& r1, SymVector const& r2, SymVector const& t, SymVector const& ir1,
                           SymVector const& ir2, SymVector const& it, SymScalar det_value, SymScalar scale)
    : det(det_value), scale_factor(scale) {
    SetRows(forward_matrix, r1, r2, t);
    SetRows(inverse_matrix, ir1, ir2, it);
}

SymTransform::SymTransform(SymVector const& r1, SymVector const& r2, SymVector const& t, SymVector const& ir1,
                           SymVector const& ir2, SymVector const& it) {
    SetRows(forward_matrix, r1, r2, t);
    SetRows(inverse_matrix, ir1, ir2, it);
    // Reads forward_matrix, so it has to follow SetRows.
    setdetandscale();
}

SymTransform::SymTransform(SymScalar const* forward, SymScalar const* inverse, SymScalar det_value, SymScalar scale)
    : det(det_value), scale_factor(scale) {
    for (int i = 0; i < 9; ++i) {
        forward_matrix[i] = forward[i];
        inverse_matrix[i] = inverse[i];
    }
}

SymTransform& SymTransform::operator=(SymTransform const& other) {
    for (int i = 0; i < 9; ++i) {
        forward_matrix[i] = other.forward_matrix[i];
        inverse_matrix[i] = other.inverse_matrix[i];
    }
    det = other.det;
    scale_factor = other.scale_factor;
    return *this;
}

// The caller's buffer must have room for nine entries.
void SymTransform::getarray(SymScalar* out) const {
    for (int i = 0; i < 9; ++i) out[i] = forward_matrix[i];
}

void SymTransform::getinversearray(SymScalar* out) const {
    for (int i = 0; i < 9; ++i) out[i] = inverse_matrix[i];
}

// Both matrices are at hand, so swapping them is enough. The reciprocals need a nonzero det and
// scale: a dilation by 2 goes from det 4, scale 2 to det 1/4, scale 1/2.
void SymTransform::invert() {
    for (int i = 0; i < 9; ++i) std::swap(forward_matrix[i], inverse_matrix[i]);
    det = det.inverse();
    scale_factor = scale_factor.inverse();
}

SymTransform SymTransform::inverse() const {
    SymTransform result(*this);
    result.invert();
    return result;
}

void SymTransform::setdetandscale() {
    det = (forward_matrix[0] * forward_matrix[4]) - (forward_matrix[3] * forward_matrix[1]);
    // The sign stays in det alone: a reflection has det -1 but scale 1. For scalexy(2, 8) det is
    // 16 and scale 4, the geometric mean of the two factors.
    SymScalar m = fabs(det);
    if (m.RealValue() > kSingularDeterminant) scale_factor = sqrt(m);
    else scale_factor = SymScalar(0);
}

transform SymTransform::RealTransform() const {
    auto row = [](SymScalar const* m, int a, int b) { return s_vector(m[a].RealValue(), m[b].RealValue()); };
    return transform(row(forward_matrix, 0, 1), row(forward_matrix, 3, 4), row(forward_matrix, 2, 5),
                     row(inverse_matrix, 0, 1), row(inverse_matrix, 3, 4), row(inverse_matrix, 2, 5));
}

SymTransform operator*(SymTransform const& a, SymTransform b) {
    SymTransform result;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            SymScalar forward(0);
            SymScalar inverse(0);
            for (int k = 0; k < 3; ++k) {
                forward += a.forward_matrix[3 * i + k] * b.forward_matrix[3 * k + j];
                // The factors stand in reverse order because the inverse of ab is b's inverse
                // times a's. This keeps the stored inverse right without inverting anything.
                inverse += b.inverse_matrix[3 * i + k] * a.inverse_matrix[3 * k + j];
            }
            result.forward_matrix[3 * i + j] = forward;
            result.inverse_matrix[3 * i + j] = inverse;
        }
    }
    result.scale_factor = a.scale_factor * b.scale_factor;
    result.det = a.det * b.det;
    return result;
}

SymVector operator*(SymTransform const& t, SymVector v) {
    SymScalar const* m = t.forward_matrix;
    SymScalar x = v.x();
    SymScalar y = v.y();
    SymScalar xi = (m[0] * x) + (m[1] * y);
    SymScalar yi = (m[3] * x) + (m[4] * y);
    return SymVector(xi, yi, KeepsUnitFlag(v, t));
}

SymPoint operator*(SymTransform const& t, SymPoint p) {
    SymPoint result(t * static_cast<SymVector const&>(p));
    // The product above used only the linear part, so the translation column is added here. Under
    // a translation by (3, 4) the point (1, 2) goes to (4, 6).
    result += SymVector(t.forward_matrix[2], t.forward_matrix[5], false);
    return result;
}

// Putting the inverse map into n.p + c = 0 gives the new normal as the transposed inverse times n,
// and adds n times the inverse translation to c. Moving x - 1 = 0 by (3, 0) gives c = -3 - 1 = -4,
// the line x = 4.
SymLine operator*(SymTransform const& t, SymLine l) {
    SymScalar const* m = t.inverse_matrix;
    SymScalar nx = l.normal.x();
    SymScalar ny = l.normal.y();
    SymScalar a = (m[0] * nx) + (m[3] * ny);
    SymScalar b = (m[1] * nx) + (m[4] * ny);
    SymScalar c = ((m[2] * nx) + (m[5] * ny)) + l.constant;
    return SymLine(SymVector(a, b, KeepsUnitFlag(l.normal, t)), c);
}

SymCircle operator*(SymTransform const& t, SymCircle c) {
    SymCircle result;
    result.center = t * c.center;
    // A dilation by a negative factor stores a negative scale, hence fabs: scale -2 and radius 3
    // give 6.
    result.radius = fabs(t.scale_factor * c.radius);
    // Comes last, once centre and radius are those of the image.
    result.ComputeCoefficients();
    return result;
}
