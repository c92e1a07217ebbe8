/*
 * Builds and combines affine maps of the plane, each holding a 3x3 matrix for the forward map and
 * a second for its inverse. The builders write both directions in closed form, and the compound
 * maps are products of these, read right to left, so the rightmost factor acts first. Products
 * carry the inverse along, which makes inverting a map a mere swap. Points and vectors go through
 * the forward matrix, but lines go through the inverse. The determinant and scale are derived from
 * the forward matrix, so code that writes its entries must finish with setdetandscale().
 */
#include <utility>

#include "geometry/coregeom.h"
#include "geometry/edge.h"

namespace {

constexpr double kZero = 1e-12;
constexpr double kCoefficientZero = 1e-8;

SCReal const kOne(1);

// A map given by its linear rows and translation, for both directions.
transform make_transform(SCReal m00, SCReal m01, SCReal m02, SCReal m10, SCReal m11, SCReal m12, SCReal i00, SCReal i01,
                         SCReal i02, SCReal i10, SCReal i11, SCReal i12) {
    return transform(s_vector(m00, m01), s_vector(m10, m11), s_vector(m02, m12), s_vector(i00, i01), s_vector(i10, i11),
                     s_vector(i02, i12));
}

} // namespace

transform::transform() {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) matrix[i][j] = inverse_matrix[i][j] = SCReal(i == j ? 1 : 0);
    setdetandscale();
}

transform::transform(s_vector const& r1, s_vector const& r2, s_vector const& t, s_vector const& ir1,
                     s_vector const& ir2, s_vector const& it)
    : matrix{{r1.x, r1.y, t.x}, {r2.x, r2.y, t.y}, {SCReal(0), SCReal(0), SCReal(1)}},
      inverse_matrix{{ir1.x, ir1.y, it.x}, {ir2.x, ir2.y, it.y}, {SCReal(0), SCReal(0), SCReal(1)}} {
    setdetandscale();
}

// Must run after any change to matrix. The determinant keeps its sign, negative for a map that
// mirrors, while the scale is the root of its size: factors 2 and 8 give det 16 and scale 4. A
// magnitude of at most kZero gives scale 0.
void transform::setdetandscale() {
    det = matrix[0][0] * matrix[1][1] - matrix[0][1] * matrix[1][0];
    SCReal magnitude = fabs(det);
    scalefactor = magnitude > SCReal(kZero) ? sqrt(magnitude) : SCReal(0);
}

// Swapping involves no division, so inverting twice restores the same entries.
void transform::invert() {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) std::swap(matrix[i][j], inverse_matrix[i][j]);
    setdetandscale();
}

transform transform::inverse() const {
    transform t = *this;
    t.invert();
    return t;
}

// Row by row, so out needs room for nine values, with the translation at indices 2 and 5.
void transform::getarray(SCReal* out) const {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[3 * i + j] = matrix[i][j];
}

void transform::getinversearray(SCReal* out) const {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[3 * i + j] = inverse_matrix[i][j];
}

// ---- builders ----------------------------------------------------------------------------

transform rotate(SCReal c, SCReal s) {
    SCReal const zero(0);
    // The inverse is written as the transpose, which holds only when c and s are the cosine and
    // sine of one angle, that is c * c + s * s = 1.
    return make_transform(c, -s, zero, s, c, zero, c, s, zero, -s, c, zero);
}

transform rotate(SCReal angle) { return rotate(cos(angle), sin(angle)); }

transform rotate(SCReal angle, s_point centre) {
    transform t = translate(-centre);
    // Moves the centre to the origin, turns there, then moves it back, so the centre stays fixed.
    return t.inverse() * rotate(angle) * t;
}

transform scalexy(SCReal sx, SCReal sy) {
    SCReal const zero(0);
    // Both factors must be nonzero for the inverse to exist.
    return make_transform(sx, zero, zero, zero, sy, zero, kOne * sx.inverse(), zero, zero, zero, kOne * sy.inverse(),
                          zero);
}

transform dilate(SCReal k) { return scalexy(k, k); }

transform dilate(SCReal k, s_point centre) {
    transform t = translate(-centre);
    return t.inverse() * dilate(k) * t;
}

transform translate(s_vector v) {
    SCReal const zero(0), one(1);
    return make_transform(one, zero, v.x, zero, one, v.y, one, zero, -v.x, zero, one, -v.y);
}

transform reflect_in_y_axis() {
    SCReal const zero(0), one(1), minus_one(-1);
    return make_transform(minus_one, zero, zero, zero, one, zero, minus_one, zero, zero, zero, one, zero);
}

transform reflect_in_x_axis() {
    SCReal const zero(0), one(1), minus_one(-1);
    return make_transform(one, zero, zero, zero, minus_one, zero, one, zero, zero, zero, minus_one, zero);
}

// The rotation that carries v onto u, not u onto v. Both must be unit vectors, since d and s serve
// as cosine and sine: u = (1, 0), v = (0, 1) give d = 0, s = 1, and the rows (0, 1), (-1, 0) send
// v to (1, 0).
transform aligndirections(s_vector u, s_vector v) {
    SCReal d = u * v, s = u ^ v;
    SCReal const zero(0);
    return make_transform(d, s, zero, -s, d, zero, d, -s, zero, s, d, zero);
}

transform createtransform(s_vector const& r1, s_vector const& r2, s_vector const& t, int& singular) {
    singular = 1;
    // The inverse before division by the determinant. For rows (2, 0), (0, 4) and t = (6, 8) these
    // are (4, 0), (0, 2) and (-24, -16); dividing by 8 gives (0.5, 0), (0, 0.25) and (-3, -2).
    // When singular stays 1 they are stored undivided and are not an inverse.
    s_vector ir1(r2.y, -r1.y), ir2(-r2.x, r1.x);
    s_vector it(r1.y * t.y - r2.y * t.x, r2.x * t.x - r1.x * t.y);
    SCReal det = r1.x * r2.y - r1.y * r2.x;
    if (fabs(det) >= SCReal(kCoefficientZero)) {
        singular = 0;
        SCReal k = kOne * det.inverse();
        ir1 *= k;
        ir2 *= k;
        it *= k;
    }
    return transform(r1, r2, t, ir1, ir2, it);
}

// Lengths are kept: p1 lands on q1, but p2 only lands on the ray from q1 through q2, at its old
// distance.
transform alignpointpairs(s_point p1, s_point p2, s_point q1, s_point q2) {
    s_vector u = p2 - p1, v = q2 - q1;
    u.normalise();
    v.normalise();
    return translate(q1) * aligndirections(v, u) * translate(-p1);
}

transform alignpointandline(s_point p, s_line l, s_point q, s_line m) {
    return translate(q) * aligndirections(m.normal, l.normal) * translate(-p);
}

transform align_with_y_axis(s_line line) {
    SCReal a = line.normal.x, b = line.normal.y;
    // Sliding by c times the unit normal brings the line through the origin; the rotation then
    // takes its normal to (1, 0), so the line becomes x = 0.
    return rotate(a, -b) * translate(line.c * line.normal);
}

transform reflect(s_line line) {
    transform a = align_with_y_axis(line);
    return a.inverse() * reflect_in_y_axis() * a;
}

transform similarity(s_point p1, s_point p2, s_point q1, s_point q2, int& failed) {
    failed = 0;
    s_vector u = p2 - p1, v = q2 - q1;
    SCReal lu = u.length(), lv = v.length();
    SCReal const tolerance(kCoefficientZero);
    // Tested before lu is inverted and the directions are normalised; a pair closer than the
    // tolerance yields the identity with failed set.
    if (fabs(lu) < tolerance || fabs(lv) < tolerance) {
        failed = 1;
        return transform();
    }
    u.normalise();
    v.normalise();
    return translate(q1) * dilate(lv * lu.inverse()) * aligndirections(v, u) * translate(-p1);
}

// Scales along the axes without turning, so each pair must differ in both x and y. Taking (0, 0),
// (2, 4) to (1, 1), (5, -1) uses factors 2 and -0.5, the negative one mirroring.
transform affine(s_point p1, s_point p2, s_point q1, s_point q2, int& failed) {
    SCReal dx1 = p2.x - p1.x, dy1 = p2.y - p1.y, dx2 = q2.x - q1.x, dy2 = q2.y - q1.y;
    SCReal const tolerance(kCoefficientZero);
    for (SCReal const* d : {&dx1, &dx2, &dy1, &dy2}) {
        if (fabs(*d) < tolerance) {
            failed = 1;
            return transform();
        }
    }
    return translate(q1) * scalexy(dx2 * dx1.inverse(), dy2 * dy1.inverse()) * translate(-p1);
}

// ---- composition and application ----------------------------------------------------------

transform operator*(transform const& a, transform const& b) {
    transform c;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            SCReal m(0), inv(0);
            for (int k = 0; k < 3; ++k) {
                m += a.matrix[i][k] * b.matrix[k][j];
                // The inverse of a product is the product of the inverses in reverse order, hence
                // b before a.
                inv += b.inverse_matrix[i][k] * a.inverse_matrix[k][j];
            }
            c.matrix[i][j] = m;
            c.inverse_matrix[i][j] = inv;
        }
    }
    c.setdetandscale();
    return c;
}

// A vector is a displacement, so the translation column is left out.
s_vector operator*(transform const& t, s_vector v) {
    return s_vector(t.matrix[0][0] * v.x + t.matrix[0][1] * v.y, t.matrix[1][0] * v.x + t.matrix[1][1] * v.y);
}

s_point operator*(transform const& t, s_point p) {
    return s_point(t.matrix[0][0] * p.x + t.matrix[0][1] * p.y + t.matrix[0][2],
                   t.matrix[1][0] * p.x + t.matrix[1][1] * p.y + t.matrix[1][2]);
}

s_line operator*(transform const& t, s_line line) {
    SCReal const(&i)[3][3] = t.inverse_matrix;
    SCReal a = line.normal.x, b = line.normal.y;
    s_vector normal(a * i[0][0] + b * i[1][0], a * i[0][1] + b * i[1][1]);
    SCReal c = a * i[0][2] + b * i[1][2] + line.c;
    // The length is read before normalising because c must be divided by it too. Dilating x = 3 by
    // 2 turns (1, 0, -3) into (0.5, 0, -3), which rescales to (1, 0, -6), the line x = 6.
    SCReal n = normal.length();
    normal.normalise();
    if (fabs(n) > SCReal(kZero)) c = c * (kOne * n.inverse());
    return s_line(normal.x, normal.y, c);
}

s_circle operator*(transform const& t, s_circle circle) {
    // The true image is a circle only under a similarity.
    return s_circle(t * circle.centre, fabs(t.scale() * circle.radius));
}

// ---- alignment, similarity and boxes ----------------------------------------------------------

bool transform::is_similarity() const {
    quadratic_form circle;
    circle.apply_transform(*this);
    SCReal const a = circle.matrix[0][0], b = circle.matrix[1][1], c = circle.matrix[0][1];
    SCReal v = (a + b) * (a + b) - SCReal(4) * (a * b - c * c);
    return fabs(v) < SCReal(kCoefficientZero);
}

transform align(s_line l1, s_line l2) {
    int parallel = 0;
    s_point p = point_tl_tl(l1, l2, parallel, s_point());
    if (parallel == 0) return rotate(angle(l1, l2), p);
    if (l1.normal * l2.normal > SCReal(0)) return translate((l1.c - l2.c) * l1.normal);
    // Opposed normals need a mirror in the line midway, which also flips the normal. For x = 1
    // with c = -1 and x = 5 with normal (-1, 0) and c = 5, the midline has c = -3, so x = 3.
    return reflect(s_line(l1.normal.x, l1.normal.y, (l1.c - l2.c) * SCReal(0.5)));
}

// Carries the corner of l1 and l2 to that of m1 and m2 and lays l1 along m1; l2 falls on m2 only
// if the angles agree. Without both corners only l1 is aligned.
transform alignlinepairs(s_line l1, s_line l2, s_line m1, s_line m2) {
    int f1 = 0, f2 = 0;
    s_point p = point_tl_tl(l1, l2, f1, s_point());
    s_point q = point_tl_tl(m1, m2, f2, s_point());
    if (f1 != 0 || f2 != 0) return align(l1, m1);
    return alignpointandline(p, l1, q, m1);
}

// An affine map takes its extremes over a box at the corners, so four points suffice. After a
// rotation the result can be larger than the image itself.
s_region operator*(transform const& t, s_region const& region) {
    s_region box;
    box.augment(t * s_point(region.xmin, region.ymax));
    box.augment(t * s_point(region.xmin, region.ymin));
    box.augment(t * s_point(region.xmax, region.ymax));
    box.augment(t * s_point(region.xmax, region.ymin));
    return box;
}
