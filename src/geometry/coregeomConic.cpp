#include <cmath>
#include <utility>

#include "geometry/coregeom.h"
#include "geometry/figure_unit.h"

namespace {

constexpr double kZero = 1e-12;
constexpr double kCoefficientZero = 1e-8;

SCReal const kOne(1);
SCReal const kHalf(0.5);

bool is_small(SCReal const& value) { return fabs(value) < SCReal(kCoefficientZero); }

// The standard conic of each type, which get_transform maps onto the conic.
quadratic_form standard_form(conic_type type) {
    SCReal const zero(0), one(1), minus_one(-1);
    switch (type) {
    case hyperbola_type: return quadratic_form(one, minus_one, zero, zero, zero, minus_one);
    case parabola_type: return quadratic_form(one, zero, zero, zero, SCReal(-0.5), zero);
    default: return quadratic_form();
    }
}

quadratic_form mapped_form(s_ellipse const& e, transform const& t) {
    quadratic_form q;
    e.get_quadratic_form(q);
    q.apply_transform(t);
    return q;
}

void take_coefficients(s_ellipse& e, quadratic_form const& q) {
    SCReal const(&m)[3][3] = q.matrix;
    e.A = m[0][0];
    e.B = m[1][1];
    e.C = m[0][1];
    e.D = m[0][2];
    e.E = m[1][2];
    e.F = m[2][2];
}

s_line translated(s_line const& line, s_vector const& v) {
    return s_line(line.normal.x, line.normal.y, line.c - line.normal * v);
}

} // namespace

s_ellipse s_circle::as_ellipse() const {
    SCReal const cx = centre.x, cy = centre.y;
    return s_ellipse(kOne, kOne, SCReal(0), -cx, -cy, cx * cx + cy * cy - radius * radius);
}

// ---- construction ------------------------------------------------------------------------------

s_ellipse::s_ellipse() : p2(SCReal(1), SCReal(0)), p3(SCReal(0), SCReal(1)) { set_coefficients(); }

s_ellipse::s_ellipse(SCReal a, SCReal b, SCReal c, SCReal d, SCReal e, SCReal f) {
    if (!set_points(a, b, c, d, e, f)) type = undefined_type;
    A = a;
    B = b;
    C = c;
    D = d;
    E = e;
    F = f;
    defined_by_points = false;
}

s_ellipse::s_ellipse(quadratic_form const& q)
    : s_ellipse(q.matrix[0][0], q.matrix[1][1], q.matrix[0][1], q.matrix[0][2], q.matrix[1][2], q.matrix[2][2]) {}

s_ellipse::s_ellipse(s_point const& focus, s_point const& vertex) : p1(vertex), p2(focus), type(parabola_type) {
    set_coefficients();
}

s_ellipse::s_ellipse(s_point q1, s_point q2, s_point q3, conic_type t) : p1(q1), p2(q2), p3(q3), type(t) {
    set_coefficients();
}

s_ellipse::s_ellipse(s_line const& l1, s_line const& l2) : line1(l1), line2(l2), type(line_pair_type) {
    set_coefficients();
}

s_ellipse operator*(transform const& t, s_ellipse const& e) { return s_ellipse(mapped_form(e, t)); }

// ---- derivations -------------------------------------------------------------------------------

bool s_ellipse::set_points(SCReal const& a0, SCReal const& b0, SCReal const& c0, SCReal const& d0, SCReal const& e0,
                           SCReal const& f0) {
    // The fixed thresholds that tell the kind of conic take the quadratic terms at magnitude 1:
    // coefficients at another scale (a conic a transformation mapped, or one thousands or
    // thousandths across) are brought to it first, so that an ellipse of small coefficients is not
    // taken for a parabola, nor a parabola of large ones for an ellipse.
    SCReal scale = fabs(a0);
    if (fabs(b0) > scale) scale = fabs(b0);
    if (fabs(c0) > scale) scale = fabs(c0);
    if (!(scale > SCReal(0)) || !(scale < SCReal(INFINITY))) scale = kOne;
    SCReal const a = a0 / scale, b = b0 / scale, c = c0 / scale, d = d0 / scale, e = e0 / scale, f = f0 / scale;
    SCReal t = a * b - c * c;
    if (fabs(t) < SCReal(kZero)) {
        type = parabola_type;
        return set_parabola_points(a, b, c, d, e, f);
    }
    type = t < SCReal(0) ? hyperbola_type : ellipse_type;
    SCReal const inverse_t = t.inverse();
    SCReal const x0 = (c * e - b * d) * inverse_t, y0 = (c * d - a * e) * inverse_t;
    p1 = s_point(x0, y0);

    SCReal const two(2);
    SCReal r2 = (a * a + b * b + SCReal(4) * c * c) - two * a * b;
    SCReal root = is_small(r2) ? SCReal(0) : sqrt(r2);
    s_vector v(kOne, SCReal(0));
    SCReal lambda1 = a, lambda2 = b;
    if (!is_small(c)) {
        v = s_vector((a - b + root) * (two * c).inverse(), kOne);
        v.normalise();
        lambda1 = (a + b + root) * kHalf;
        lambda2 = (a + b - root) * kHalf;
    }
    if (is_small(lambda1) || is_small(lambda2)) return false;

    // A pair of lines is still told at the coefficients' own scale, and, the quadratic terms at
    // magnitude 1 making the value at the centre a squared length, in the figure's unit: an
    // ellipse some hundred-thousandths across, written with its quadratic terms at magnitude 1,
    // is no pair of lines.
    SCReal const value_at_centre = f + d * x0 + e * y0;
    double const unit = figure_unit();
    if (is_small(value_at_centre * scale) && is_small(value_at_centre * SCReal(1.0 / (unit * unit)))) {
        type = line_pair_type;
        quadratic_form(a, b, c, d, e, f).split_into_lines(line1, line2);
        return true;
    }
    // Squared semi-axes along v and w, negative for an imaginary axis.
    SCReal const pa = (-value_at_centre) * lambda1.inverse(), pb = (-value_at_centre) * lambda2.inverse();
    SCReal const axis_a = sqrt(fabs(pa)), axis_b = sqrt(fabs(pb));
    s_vector w(-v.y, v.x);
    if (foci_flipped) {
        v = -v;
        w = -w;
    }
    if (pa < SCReal(0)) {
        p2 = p1 + axis_b * w;
        p3 = p1 + axis_a * v;
    } else if (pb > pa) {
        p2 = p1 + axis_b * w;
        p3 = p1 - axis_a * v;
    } else {
        p2 = p1 + axis_a * v;
        p3 = p1 + axis_b * w;
    }
    return true;
}

bool s_ellipse::set_parabola_points(SCReal const& a, SCReal const& b, SCReal const& c, SCReal const& d, SCReal const& e,
                                    SCReal const& f) {
    quadratic_form q(a, b, c, d, e, f);
    // R turns the axis vertical.
    transform r;
    SCReal const zero(0);
    if (is_small(c)) {
        if (is_small(a))
            r = transform(s_vector(zero, kOne), s_vector(SCReal(-1), zero), s_vector(), s_vector(zero, SCReal(-1)),
                          s_vector(kOne, zero), s_vector());
    } else {
        SCReal phi = -atan(b * c.inverse());
        r = rotate(cos(phi), sin(phi));
    }
    q.apply_transform(r);
    SCReal const a2 = q.matrix[0][0], d2 = q.matrix[0][2], e2 = q.matrix[1][2], f2 = q.matrix[2][2];
    if (is_small(a2)) return false;
    SCReal const inverse_a = a2.inverse();
    SCReal const m = d2 * inverse_a, o = e2 * inverse_a, rest = f2 * inverse_a;
    // Parallel lines or nothing. With the quadratic terms at magnitude 1, o is a length (twice
    // the focal distance), told from zero in the figure's unit.
    if (fabs(o) < SCReal(kCoefficientZero * figure_unit())) return false;
    // (x + m)^2 = -2 o (y - yv) in the turned frame.
    SCReal const yv = (m * m - rest) * (SCReal(2) * o).inverse();
    s_point vertex(-m, yv), focus(-m, yv - o * kHalf);
    r.invert();
    p1 = r * vertex;
    p2 = r * focus;
    return true;
}

void s_ellipse::set_coefficients() {
    if (type == line_pair_type) {
        line_product(line1, line2, A, B, C, D, E, F);
        return;
    }
    quadratic_form q = standard_form(type);
    q.apply_transform(get_transform());
    take_coefficients(*this, q);
}

transform s_ellipse::get_transform() const {
    s_vector u = p2 - p1;
    u.normalise();
    if (type == parabola_type)
        return translate(p1) * aligndirections(u, s_vector(SCReal(0), kOne)) * dilate(SCReal(4) * distance(p1, p2));
    return translate(p1) * aligndirections(u, s_vector(kOne, SCReal(0))) * scalexy(distance(p1, p2), distance(p1, p3));
}

// ---- coefficients ---------------------------------------------------------------------------------

SCReal s_ellipse::coefficient(int i) const {
    switch (i) {
    case 0: return A;
    case 1: return B;
    case 2: return C;
    case 3: return D;
    case 4: return E;
    case 5: return F;
    default: return SCReal(0);
    }
}

void s_ellipse::get_coefficients(SCReal& a, SCReal& b, SCReal& c, SCReal& d, SCReal& e, SCReal& f) const {
    a = A;
    b = B;
    c = C;
    d = D;
    e = E;
    f = F;
}

namespace {

// Whether a coefficient is nought beside the largest of the conic's: the coefficients of one conic
// scale together, the quadratic ones as one over its size squared, so a fixed zero would take every
// coefficient of a conic some thousands across for nought.
bool small_beside(SCReal const& value, s_ellipse const& conic) {
    SCReal largest(0);
    for (int i = 0; i < 6; ++i)
        if (fabs(conic.coefficient(i)) > largest) largest = fabs(conic.coefficient(i));
    return !(fabs(value) > SCReal(kCoefficientZero) * largest);
}

} // namespace

SCReal s_ellipse::leading_coefficient() const {
    for (int i = 0; i < 5; ++i)
        if (!small_beside(coefficient(i), *this)) return coefficient(i);
    return F;
}

void s_ellipse::get_coefficients_positive_lc(SCReal& a, SCReal& b, SCReal& c, SCReal& d, SCReal& e, SCReal& f) const {
    get_coefficients(a, b, c, d, e, f);
    if (!(leading_coefficient() < SCReal(0))) return;
    a = -a;
    b = -b;
    c = -c;
    d = -d;
    e = -e;
    f = -f;
}

void s_ellipse::get_quadratic_form(quadratic_form& q) const { q = quadratic_form(A, B, C, D, E, F); }

SCReal s_ellipse::scale_factor(s_ellipse const& other) const {
    SCReal k = kOne;
    int count = 0;
    bool negative = false;
    for (int i = 0; i < 6; ++i) {
        SCReal o = other.coefficient(i), s = coefficient(i);
        if (small_beside(o, other) || small_beside(s, *this)) continue;
        SCReal ratio = s * o.inverse();
        if (i < 3 && ratio < SCReal(0)) negative = true;
        k = k * ratio;
        ++count;
    }
    if (count == 0 || is_small(k)) return k;
    k = pow(fabs(k), SCReal(1.0 / count));
    return negative ? -k : k;
}

void s_ellipse::apply_scale_factor_to_coefficients(SCReal k) {
    A = A * k;
    B = B * k;
    C = C * k;
    D = D * k;
    E = E * k;
    F = F * k;
}

// ---- comparison and shape ----------------------------------------------------------------------------

bool s_ellipse::operator==(s_ellipse const& e) const { return p1 == e.p1 && p2 == e.p2 && p3 == e.p3; }

bool s_ellipse::is_close_to(s_ellipse const& e, SCReal tol) const {
    quadratic_form mine, theirs;
    get_quadratic_form(mine);
    e.get_quadratic_form(theirs);
    return mine.is_close_to(theirs, tol);
}

void s_ellipse::principal_axes(s_vector& u, s_vector& v) const {
    u = p2 - p1;
    v = p3 - p1;
}

void s_ellipse::semi_principal_axes(SCReal& a, SCReal& b) const {
    a = distance(p1, p2);
    b = distance(p1, p3);
    if (type == hyperbola_type) b = -b;
}

void s_ellipse::get_focus_vertex(s_point& focus, s_point& vertex) const {
    focus = p2;
    vertex = p1;
}

void s_ellipse::get_foci(s_point& f1, s_point& f2) const {
    if (type == parabola_type) {
        f1 = p1;
        f2 = p2;
        return;
    }
    SCReal a = distance(p1, p2), b = distance(p1, p3);
    s_vector u = p2 - p1;
    u.normalise();
    SCReal c(0);
    if (type == hyperbola_type) {
        c = sqrt(a * a + b * b);
    } else if (type == ellipse_type) {
        if (b > a) {
            std::swap(a, b);
            u = u.perpendicular();
        }
        c = sqrt(a * a - b * b);
    }
    f1 = p1 - c * u;
    f2 = p1 + c * u;
}

// ---- whole-conic changes ---------------------------------------------------------------------------------

void s_ellipse::move(s_point v) {
    p1 += v;
    p2 += v;
    p3 += v;
    if (type == line_pair_type) {
        line1 = translated(line1, v);
        line2 = translated(line2, v);
    }
    // The coefficients follow the points, at their own scale.
    take_coefficients(*this, mapped_form(*this, translate(v)));
}

void s_ellipse::apply_transform(transform const& t) {
    quadratic_form q = mapped_form(*this, t);
    SCReal const(&m)[3][3] = q.matrix;
    if (!set_points(m[0][0], m[1][1], m[0][1], m[0][2], m[1][2], m[2][2])) type = undefined_type;
    // The points now derive from the mapped coefficients, which are kept with them.
    take_coefficients(*this, q);
    defined_by_points = false;
}

void s_ellipse::flip_foci() {
    if (defined_by_points) return;
    foci_flipped = !foci_flipped;
    if (!set_points(A, B, C, D, E, F)) type = undefined_type;
}
