#include <cmath>

#include "geometry/edge.h"

namespace {

constexpr double kZero = 1e-12;

SCReal const kHalf(0.5);

// Six coefficients in the order A to F.
struct Coefficients {
    SCReal v[6];

    quadratic_form form() const { return quadratic_form(v[0], v[1], v[2], v[3], v[4], v[5]); }
    s_ellipse conic() const { return s_ellipse(v[0], v[1], v[2], v[3], v[4], v[5]); }
    // The same curve with the largest of A, B, C at magnitude 1. A member of
    // a pencil has no scale of its own, and near a degenerate pair of line
    // pairs it comes out tiny: the fixed thresholds that tell a circle or a
    // parabola from the coefficients would then misjudge it.
    s_ellipse unit_conic() const {
        SCReal scale = fabs(v[0]);
        for (int i = 1; i < 3; ++i)
            if (fabs(v[i]) > scale) scale = fabs(v[i]);
        if (!(scale > SCReal(0)) || !(scale < SCReal(INFINITY))) return conic();
        Coefficients scaled;
        for (int i = 0; i < 6; ++i) scaled.v[i] = v[i] / scale;
        return scaled.conic();
    }
};

Coefficients product(s_line const& l1, s_line const& l2) {
    Coefficients c;
    line_product(l1, l2, c.v[0], c.v[1], c.v[2], c.v[3], c.v[4], c.v[5]);
    return c;
}

// The sides p1p2, p2p3, p3p4, p4p1 of the quadrilateral of four points.
void quadrilateral(s_point const& p1, s_point const& p2, s_point const& p3, s_point const& p4, s_line out[4]) {
    s_line const fallback;
    out[0] = line_tp_tp(p1, p2, fallback);
    out[1] = line_tp_tp(p2, p3, fallback);
    out[2] = line_tp_tp(p3, p4, fallback);
    out[3] = line_tp_tp(p4, p1, fallback);
}

// The six distinct entries of a form, each once.
void entries(quadratic_form const& q, SCReal out[6]) {
    SCReal const(&m)[3][3] = q.matrix;
    out[0] = m[0][0];
    out[1] = m[1][1];
    out[2] = m[0][1];
    out[3] = m[0][2];
    out[4] = m[1][2];
    out[5] = m[2][2];
}

bool mirror_of(s_point const& p, s_point const& q) { return (p - q).infinitynorm() < SCReal(kZero); }

} // namespace

s_ellipse ellipse_foci_semi_minor_axis(s_point f1, s_point f2, SCReal b, conic_type t) {
    s_point m = (f1 + f2) * kHalf;
    s_vector u = f2 - f1;
    u.normalise();
    s_vector v = u.perpendicular();
    SCReal c = distance(f1, m);
    SCReal a = t == ellipse_type ? sqrt(b * b + c * c) : sqrt(c * c - b * b);
    return s_ellipse(m, m + a * u, m + b * v, t);
}

s_ellipse ellipse_foci_point(s_point const& f1, s_point const& f2, s_point const& p, conic_type t) {
    SCReal d1 = distance(p, f1), d2 = distance(p, f2), c = distance(f2, f1) * kHalf;
    SCReal b;
    if (t == ellipse_type) {
        SCReal a = (d1 + d2) * kHalf;
        b = sqrt(a * a - c * c);
    } else {
        SCReal a = fabs(d1 - d2) * kHalf;
        b = sqrt(c * c - a * a);
    }
    return ellipse_foci_semi_minor_axis(f1, f2, b, t);
}

s_ellipse ellipse_foci_tangent(s_point const& f1, s_point const& f2, s_line const& L, conic_type t, int& flag) {
    flag = 0;
    // The tangent meets the line from the mirrored first focus to the second at the point of contact.
    s_point r = reflect_point_in_line(f1, L);
    s_line k = line_tp_tp(r, f2, s_line());
    s_point q = point_tl_tl(L, k, flag, s_point());
    if (flag != 0) return s_ellipse();
    return ellipse_foci_point(f1, f2, q, t);
}

s_ellipse parabola_focus_vertex(s_point const& focus, s_point const& vertex) { return s_ellipse(focus, vertex); }

s_ellipse conic_five_points(s_line const& L1, s_line const& L2, s_line const& L3, s_line const& L4, s_point const& p) {
    SCReal s = distance(p, L2) * distance(p, L4), r = distance(p, L1) * distance(p, L3);
    Coefficients q1 = product(L1, L3), q2 = product(L2, L4), result;
    for (int i = 0; i < 6; ++i) result.v[i] = s * q1.v[i] - r * q2.v[i];
    return result.unit_conic();
}

s_ellipse conic_five_points(s_point const& p1, s_point const& p2, s_point const& p3, s_point const& p4,
                            s_point const& p5) {
    s_line l[4];
    quadrilateral(p1, p2, p3, p4, l);
    return conic_five_points(l[0], l[1], l[2], l[3], p5);
}

namespace {

// The roots of a t^2 + b t + c in the pencil's parameter, the coefficients of the given size: one
// where the square's coefficient vanishes, two otherwise; -1 where they are complex.
int PencilRoots(SCReal const& a, SCReal const& b, SCReal const& c, SCReal const& scale, SCReal roots[2]) {
    int found = 0;
    if (fabs(a) <= SCReal(kZero) * scale) {
        if (fabs(b) > SCReal(kZero) * scale) roots[found++] = -c / b;
        return found;
    }
    const SCReal disc = b * b - SCReal(4) * a * c;
    if (disc < SCReal(0)) return -1;
    const SCReal root = sqrt(disc);
    roots[found++] = (-b + root) / (SCReal(2) * a);
    roots[found++] = (-b - root) / (SCReal(2) * a);
    return found;
}

} // namespace

int parabolas_four_points(s_point const& p1, s_point const& p2, s_point const& p3, s_point const& p4,
                          s_ellipse out[2]) {
    s_line l[4];
    quadrilateral(p1, p2, p3, p4, l);
    const Coefficients q1 = product(l[0], l[2]), q2 = product(l[1], l[3]);
    // Q1 + t Q2 is a parabola where its quadratic part is singular: A B - C^2 = 0, with A and B the
    // squares' coefficients and C half the product's.
    const SCReal a = q2.v[0] * q2.v[1] - q2.v[2] * q2.v[2];
    const SCReal b = q1.v[0] * q2.v[1] + q2.v[0] * q1.v[1] - SCReal(2) * q1.v[2] * q2.v[2];
    const SCReal c = q1.v[0] * q1.v[1] - q1.v[2] * q1.v[2];
    const SCReal scale = fabs(a) + fabs(b) + fabs(c);
    if (!(scale > SCReal(0))) return 0;
    SCReal roots[2];
    const int found = PencilRoots(a, b, c, scale, roots);
    if (found < 0) return 0;
    int count = 0;
    for (int k = 0; k < found; ++k) {
        const SCReal t = roots[k];
        Coefficients member;
        for (int i = 0; i < 6; ++i) member.v[i] = q1.v[i] + t * q2.v[i];
        const s_ellipse conic = member.unit_conic();
        if (conic.type == parabola_type) out[count++] = conic;
    }
    return count;
}

namespace {

// The product of two lines given as (a, b, c), either of them the line at infinity.
Coefficients product(s_vector3D const& l1, s_vector3D const& l2) {
    return {{l1.x * l2.x, l1.y * l2.y, kHalf * (l1.x * l2.y + l2.x * l1.y), kHalf * (l1.x * l2.z + l2.x * l1.z),
             kHalf * (l1.y * l2.z + l2.y * l1.z), l1.z * l2.z}};
}

// The line's value on the dual of the conic: naught where the line touches it.
SCReal dual_value(Coefficients const& conic, s_vector3D const& line) {
    quadratic_form dual;
    conic.form().dual(dual);
    return dual.evaluate(line);
}

} // namespace

int conics_points_touching(std::vector<s_point> const& on, std::vector<s_vector3D> const& touching, s_ellipse out[4]) {
    int count = 0;
    // A line through one of the points touches the conic there: the conic crosses any other line
    // through a point of it. How far a point is from a line, against the spread of the points.
    SCReal spread(0);
    for (s_point const& p : on) spread = std::max(spread, distance(p, on[0]));
    auto lies_on = [&](s_point const& p, s_vector3D const& line) {
        const SCReal across = sqrt(line.x * line.x + line.y * line.y);
        return across > SCReal(0) && fabs(line.x * p.x + line.y * p.y + line.z) <= SCReal(1e-9) * across * spread;
    };
    if (on.size() >= 4 && !touching.empty()) {
        // The pencil Q1 + t Q2 through the four points; the line's dual value is quadratic in t.
        s_line l[4];
        quadrilateral(on[0], on[1], on[2], on[3], l);
        const Coefficients q1 = product(l[0], l[2]), q2 = product(l[1], l[3]);
        auto member = [&](SCReal const& t) {
            Coefficients m;
            for (int i = 0; i < 6; ++i) m.v[i] = q1.v[i] + t * q2.v[i];
            return m;
        };
        for (int k = 0; k < 4; ++k) {
            if (!lies_on(on[k], touching[0])) continue;
            // Touching at that point, every member's dual value has a double root, which rounding
            // may leave complex: the member whose gradient there is the line's normal is linear in t.
            const s_point& p = on[k];
            auto across = [&](Coefficients const& q) {
                const SCReal gx = q.v[0] * p.x + q.v[2] * p.y + q.v[3], gy = q.v[2] * p.x + q.v[1] * p.y + q.v[4];
                return gx * touching[0].y - gy * touching[0].x;
            };
            const SCReal h1 = across(q1), h2 = across(q2);
            if (!(fabs(h1) + fabs(h2) > SCReal(0))) return 0;
            out[count++] = fabs(h2) <= SCReal(kZero) * fabs(h1) ? q2.unit_conic() : member(-h1 / h2).unit_conic();
            return count;
        }
        const SCReal at0 = dual_value(q1, touching[0]), at1 = dual_value(member(SCReal(1)), touching[0]),
                     at_minus = dual_value(member(SCReal(-1)), touching[0]);
        const SCReal a = kHalf * (at1 + at_minus) - at0, b = kHalf * (at1 - at_minus), c = at0;
        const SCReal scale = fabs(a) + fabs(b) + fabs(c);
        if (!(scale > SCReal(0))) return 0;
        SCReal roots[2];
        const int found = PencilRoots(a, b, c, scale, roots);
        if (found < 0) return 0;
        for (int k = 0; k < found; ++k) out[count++] = member(roots[k]).unit_conic();
        return count;
    }
    if (on.size() < 3 || touching.size() < 2) return 0;
    // A conic touching l1 and l2 is l1 l2 - s m^2, m the line through the two contacts: through
    // the points where m = +-w, w^2 = s l1 l2 at each, the signs of l1 l2 there all s. Each
    // choice of the signs of w but for the first gives one m.
    // A point on one of the lines is where the conic touches it: m passes through it, w = 0 there.
    const s_vector3D &l1 = touching[0], &l2 = touching[1];
    SCReal w[3];
    SCReal sign(0);
    int contacts = 0;
    for (int i = 0; i < 3; ++i) {
        const s_vector3D p(on[i].x, on[i].y, SCReal(1));
        if (lies_on(on[i], l1) || lies_on(on[i], l2)) {
            w[i] = SCReal(0);
            ++contacts;
            continue;
        }
        const SCReal value = (l1.x * p.x + l1.y * p.y + l1.z) * (l2.x * p.x + l2.y * p.y + l2.z);
        if (!(value != SCReal(0))) return 0;
        const SCReal s = value > SCReal(0) ? SCReal(1) : SCReal(-1);
        if (sign != SCReal(0) && s != sign) return 0;
        sign = s;
        w[i] = sqrt(fabs(value));
    }
    if (contacts == 3) return 0;
    const SCReal &x1 = on[0].x, &y1 = on[0].y, &x2 = on[1].x, &y2 = on[1].y, &x3 = on[2].x, &y3 = on[2].y;
    const SCReal det = x1 * (y2 - y3) - y1 * (x2 - x3) + (x2 * y3 - x3 * y2);
    if (!(det != SCReal(0))) return 0;
    const Coefficients pair = product(l1, l2);
    for (int signs = 0; signs < 4; ++signs) {
        const SCReal r1 = w[0], r2 = (signs & 1) ? -w[1] : w[1], r3 = (signs & 2) ? -w[2] : w[2];
        // Cramer's rule for a x_i + b y_i + c = r_i.
        const SCReal a = (r1 * (y2 - y3) - y1 * (r2 - r3) + (r2 * y3 - r3 * y2)) / det;
        const SCReal b = (x1 * (r2 - r3) - r1 * (x2 - x3) + (x2 * r3 - x3 * r2)) / det;
        const SCReal c = (x1 * (y2 * r3 - y3 * r2) - y1 * (x2 * r3 - x3 * r2) + r1 * (x2 * y3 - x3 * y2)) / det;
        const s_vector3D m(a, b, c);
        const Coefficients square = product(m, m);
        Coefficients conic;
        for (int i = 0; i < 6; ++i) conic.v[i] = pair.v[i] - sign * square.v[i];
        out[count++] = conic.unit_conic();
    }
    return count;
}

SCReal best_fit_pencil_member(quadratic_form const& Q1, quadratic_form const& Q2, quadratic_form const& Q3) {
    SCReal q1[6], q2[6], q3[6];
    entries(Q1, q1);
    entries(Q2, q2);
    entries(Q3, q3);
    SCReal s22(0), s33(0), s23(0), s12(0), s13(0);
    for (int i = 0; i < 6; ++i) {
        s22 += q2[i] * q2[i];
        s33 += q3[i] * q3[i];
        s23 += q2[i] * q3[i];
        s12 += q1[i] * q2[i];
        s13 += q1[i] * q3[i];
    }
    SCReal den = s23 * s23 - s22 * s33;
    // Relative to the forms' sizes: a conic of small coefficients is still a
    // conic, and Q2 parallel to Q3 makes den vanish whatever their scale.
    if (!(fabs(den) > SCReal(kZero) * s22 * s33)) return SCReal(1);
    return (s12 * s33 - s13 * s23) * den.inverse();
}

s_ellipse conic_four_points(s_line const& L1, s_line const& L2, s_line const& L3, s_line const& L4,
                            quadratic_form const& Q) {
    Coefficients q1 = product(L1, L3), q2 = product(L2, L4), result;
    SCReal t = best_fit_pencil_member(q1.form(), q2.form(), Q);
    for (int i = 0; i < 6; ++i) result.v[i] = q1.v[i] + t * q2.v[i];
    return result.unit_conic();
}

s_ellipse conic_four_points(s_point const& p1, s_point const& p2, s_point const& p3, s_point const& p4,
                            quadratic_form const& Q) {
    s_line l[4];
    quadrilateral(p1, p2, p3, p4, l);
    return conic_four_points(l[0], l[1], l[2], l[3], Q);
}

int conic_four_points_of_kind(s_point const& p1, s_point const& p2, s_point const& p3, s_point const& p4,
                              quadratic_form const& Q, conic_type kind, s_ellipse& out) {
    out = conic_four_points(p1, p2, p3, p4, Q);
    if (out.type == kind || (kind != ellipse_type && kind != hyperbola_type)) return 0;
    // The members c q1 + s q2: the discriminant A C - B^2 of their squared terms is (c, s) D (c, s)
    // and the squares' size A^2 + 2 B^2 + C^2 is (c, s) M (c, s). Their ratio, the same wherever
    // the figure stands and at any size, is at most 1/2, at a circle, and at least -1/2, at a
    // rectangular hyperbola: the member of the kind asked that goes furthest that way is the
    // largest root of det(sign D - l M) = 0.
    s_line l[4];
    quadrilateral(p1, p2, p3, p4, l);
    const Coefficients q1 = product(l[0], l[2]), q2 = product(l[1], l[3]);
    const SCReal sign(kind == ellipse_type ? 1 : -1);
    const SCReal d11 = sign * (q1.v[0] * q1.v[1] - q1.v[2] * q1.v[2]),
                 d12 = sign * kHalf * (q1.v[0] * q2.v[1] + q2.v[0] * q1.v[1] - SCReal(2) * q1.v[2] * q2.v[2]),
                 d22 = sign * (q2.v[0] * q2.v[1] - q2.v[2] * q2.v[2]);
    const SCReal two(2);
    const SCReal m11 = q1.v[0] * q1.v[0] + two * q1.v[2] * q1.v[2] + q1.v[1] * q1.v[1],
                 m12 = q1.v[0] * q2.v[0] + two * q1.v[2] * q2.v[2] + q1.v[1] * q2.v[1],
                 m22 = q2.v[0] * q2.v[0] + two * q2.v[2] * q2.v[2] + q2.v[1] * q2.v[1];
    const SCReal a = m11 * m22 - m12 * m12, b = -(d11 * m22 + d22 * m11 - two * d12 * m12), c = d11 * d22 - d12 * d12;
    if (!(a > SCReal(kZero) * (m11 * m22))) return 1;
    const SCReal root = b * b - SCReal(4) * a * c;
    const SCReal largest = (-b + sqrt(root > SCReal(0) ? root : SCReal(0))) * (two * a).inverse();
    if (!(largest > SCReal(kZero))) return 1;
    // (c, s) is in the kernel of sign D - l M: across the larger of its rows.
    const SCReal r11 = d11 - largest * m11, r12 = d12 - largest * m12, r22 = d22 - largest * m22;
    SCReal c0 = -r12, s0 = r11;
    if (fabs(r22) + fabs(r12) > fabs(r11) + fabs(r12) || !(fabs(c0) + fabs(s0) > SCReal(0))) {
        c0 = r22;
        s0 = -r12;
    }
    Coefficients member;
    for (int i = 0; i < 6; ++i) member.v[i] = c0 * q1.v[i] + s0 * q2.v[i];
    out = member.unit_conic();
    return out.type == kind ? 0 : 1;
}

s_ellipse conic_center_three_points(s_point const& c, s_point const& p1, s_point const& p2, s_point const& p3,
                                    s_ellipse const& E) {
    // A central conic is symmetric about its centre: the mirrored points lie on it too.
    SCReal const two(2);
    s_point m1 = two * c - p1, m2 = two * c - p2, m3 = two * c - p3;
    quadratic_form q;
    E.get_quadratic_form(q);
    if (mirror_of(p2, m1)) return conic_four_points(p1, p2, p3, m3, q);
    if (mirror_of(p3, m1)) return conic_four_points(p1, p2, p3, m2, q);
    if (mirror_of(p3, m2)) return conic_four_points(p1, p2, p3, m1, q);
    return conic_five_points(p1, p2, p3, m1, m2);
}

s_ellipse conic_center_two_points(s_point const& c, s_point const& p1, s_point const& p2, s_ellipse const& E) {
    SCReal const two(2);
    s_point m1 = two * c - p1, m2 = two * c - p2;
    if (!mirror_of(p2, m1)) {
        quadratic_form q;
        E.get_quadratic_form(q);
        return conic_four_points(p1, p2, m2, m1, q);
    }
    // Only two distinct points: keep the reference's focal vector about the new centre.
    s_point g1, g2;
    E.get_foci(g1, g2);
    s_vector d = g1 - E.p1;
    return ellipse_foci_point(c + d, c - d, p1, E.type);
}
