/*
 * Finds circles held at given distances from three points or lines by solving in (x, y, r) space,
 * where r is the radius. Two linear conditions become planes that meet in a line, and
 * gspecialhchord cuts that line with the quadric of a remaining point condition; three lines go
 * straight to solvelinears. The cut can give two candidates, between which pick_circle decides
 * with a disc_c function, the caller's sign and an optional guide. Failure travels as a nonzero
 * status or a root count of zero, so status must be read before the circle is used.
 */
#include "geometry/edge.h"
#include "numeric/SSolve.h"

namespace {

constexpr double kZero = 1e-12;
constexpr double kCollinear = 1e-6;

SCReal const kTwo(2);

// A plane N . v = e of the (x, y, r) space.
struct Plane {
    s_vector3D normal;
    SCReal e;
};

// The difference of the conditions of two points: linear in (x, y, r).
Plane point_pair_plane(s_point pi, SCReal di, int ki, s_point pj, SCReal dj, int kj) {
    // With k of 1 or -1 a point's condition is |c - p|^2 = (r + k d)^2. Subtracting two of them
    // cancels the squares of x, y and r, which leaves this plane.
    return {s_vector3D(kTwo * (pj.x - pi.x), kTwo * (pj.y - pi.y), kTwo * (SCReal(kj) * dj - SCReal(ki) * di)),
            (di - dj) * (di + dj) + (pj - pi) * (pj + pi)};
}

Plane line_plane(s_line const& line, SCReal dl, int s, int t) {
    SCReal const side(t);
    // The condition reads N . c + line.c = side (r + dl). For the line y = 0 with normal (0, 1),
    // side 1 and dl 2, a circle of radius 3 has its centre at y = 5. With s of 0 the radius drops
    // out.
    s_vector3D normal(line.normal.x, line.normal.y, s != 0 ? -side : SCReal(0));
    return {normal, side * dl - line.c};
}

s_circle default_circle() { return s_circle(s_point(), SCReal(1)); }

// Of two candidates with the given count: the one the discriminant and the sign
// choose when both radii pass, else the one that passes; status 1 when none.
// Where the discriminant gives both the same sign it tells them apart by the
// order of the roots alone, which a small move of the givens can swap: with a
// guide the one nearer the guide is taken then.
template <typename Disc>
s_circle pick_circle(int n, s_vector3D const& o1, s_vector3D const& o2, SCReal const& min_radius, int sign, int& status,
                     Disc disc, s_circle const* guide) {
    if (n <= 0) {
        status = 1;
        return default_circle();
    }
    if (n == 1) {
        if (o1.z < SCReal(0)) {
            status = 1;
            return default_circle();
        }
        return s_circle(o1);
    }
    bool ok1 = o1.z > min_radius, ok2 = o2.z > min_radius;
    if (ok1 && ok2) {
        int d1 = disc(o1);
        if (guide && d1 == disc(o2))
            return second_nearer(s_circle(o1), s_circle(o2), *guide) ? s_circle(o2) : s_circle(o1);
        // Only o1 is tested: d1 = -1 with sign 1 gives o2, and a sign of 0 keeps o1.
        return d1 * sign < 0 ? s_circle(o2) : s_circle(o1);
    }
    if (ok1) return s_circle(o1);
    if (ok2) return s_circle(o2);
    status = 1;
    return default_circle();
}

} // namespace

s_vector3D solvelinears(s_vector3D N1, SCReal e1, s_vector3D N2, SCReal e2, s_vector3D N3, SCReal e3, int& status) {
    SCReal m[9] = {N1.x, N1.y, N1.z, N2.x, N2.y, N2.z, N3.x, N3.y, N3.z};
    SCReal rhs[3] = {e1, e2, e3};
    SCReal x[3];
    status = 0;
    // Elimination reads an indeterminate pivot as zero; such a system has no answer.
    if (!is_finite_vector(N1) || !is_finite_vector(N2) || !is_finite_vector(N3) || !is_finite_value(e1) ||
        !is_finite_value(e2) || !is_finite_value(e3)) {
        status = 1;
        return s_vector3D();
    }
    if (s_newgauss(3, m, rhs, x, &status, 3) != 0) status = 1;
    if (status != 0) return s_vector3D();
    return s_vector3D(x[0], x[1], x[2]);
}

void s_parametric_line(s_vector3D N1, SCReal e1, s_vector3D N2, SCReal e2, s_vector3D& point, s_vector3D& direction,
                       int& status) {
    direction = N1 ^ N2;
    // The third plane passes through the origin at right angles to the line, so point is the
    // line's nearest point to the origin. Parallel planes give a zero direction, hence a zero
    // third row and no unique solution.
    point = solvelinears(N1, e1, N2, e2, direction, SCReal(0), status);
}

int s_cylinderchord(s_vector3D N1, SCReal e1, s_vector3D N2, SCReal e2, s_vector centre, SCReal R, s_vector3D& first,
                    s_vector3D& second, int& status) {
    s_vector3D P, D;
    s_parametric_line(N1, e1, N2, e2, P, D, status);
    if (status != 0) return 0;
    if (!is_finite_vector(centre) || !is_finite_value(R)) {
        status = 1;
        return 0;
    }
    s_vector u(P.x - centre.x, P.y - centre.y), dxy(D.x, D.y);
    SCReal t1(0), t2(0);
    int n = s_solvequad(dxy * dxy, kTwo * (u * dxy), u * u - R * R, &t1, &t2);
    first = P + t1 * D;
    second = P + t2 * D;
    return n;
}

int s_hyperboloidchord(s_vector3D N1, SCReal e1, s_vector3D N2, SCReal e2, s_vector3D apex, SCReal K, s_vector3D& first,
                       s_vector3D& second, int& status) {
    s_vector3D P, D;
    s_parametric_line(N1, e1, N2, e2, P, D, status);
    if (!is_finite_vector(P)) {
        status = 1;
        return 0;
    }
    if (status != 0) return 0;
    if (!is_finite_vector(apex) || !is_finite_value(K)) {
        status = 1;
        return 0;
    }
    s_vector u(P.x - apex.x, P.y - apex.y), dxy(D.x, D.y);
    SCReal w = P.z - apex.z;
    SCReal t1(0), t2(0);
    // This is P + t D put into |(x, y) - apex|^2 - (z - apex.z)^2 = K^2. The t^2 coefficient
    // vanishes when D is parallel to a side of the cone.
    int n = s_solvequad(dxy * dxy - D.z * D.z, kTwo * (u * dxy) - kTwo * D.z * w, u * u - w * w - K * K, &t1, &t2);
    first = P + t1 * D;
    second = P + t2 * D;
    return n;
}

// A nonzero a puts the apex at height a Q.z and makes the quadric a cone; K is read only when a is
// 0. With Q = (0, 0, -2) the centre (3, 4) is 5 away, so a = 1 gives 5 = r + 2 and r = 3, while a
// = -1 gives 5 = r - 2 and r = 7.
int gspecialhchord(s_vector3D N1, SCReal e1, s_vector3D N2, SCReal e2, s_vector3D Q, SCReal K, int a, s_vector3D& first,
                   s_vector3D& second, int& status) {
    if (a != 0)
        return s_hyperboloidchord(N1, e1, N2, e2, s_vector3D(Q.x, Q.y, SCReal(a) * Q.z), SCReal(0), first, second,
                                  status);
    SCReal rho = Q.z * Q.z + K * K;
    // rho is a square until here: a Q.z of -5 with K of 0 gives 25, then a cylinder of radius 5.
    if (rho > SCReal(kZero)) rho = sqrt(rho);
    return s_cylinderchord(N1, e1, N2, e2, s_vector(Q.x, Q.y), rho, first, second, status);
}

SCReal circle_inner_prod(s_vector3D u, s_vector3D v) { return u.x * v.x + u.y * v.y - SCReal(0.5) * (u.z + v.z); }

bool second_nearer(s_circle const& first, s_circle const& second, s_circle const& guide) {
    auto apart = [&](s_circle const& c) {
        SCReal dx = c.centre.x - guide.centre.x, dy = c.centre.y - guide.centre.y, dr = c.radius - guide.radius;
        return dx * dx + dy * dy + dr * dr;
    };
    SCReal a1 = apart(first);
    return is_finite_value(a1) && apart(second) < a1;
}

s_circle circle_dp_dp_dp(s_point p1, SCReal d1, int s1, s_point p2, SCReal d2, int s2, s_point p3, SCReal d3, int s3,
                         int sign, int, int& status, s_circle const* guide) {
    int const k1 = -s1, k2 = -s2, k3 = -s3;
    Plane const a = point_pair_plane(p1, d1, k1, p2, d2, k2);
    Plane const b = point_pair_plane(p2, d2, k2, p3, d3, k3);
    status = 0;
    s_vector3D o1, o2;
    // Both planes involve p2, so once the cone enforces p2's condition, the conditions of p1 and
    // p3 follow from the planes.
    int n = gspecialhchord(a.normal, a.e, b.normal, b.e, s_vector3D(p2.x, p2.y, -d2), SCReal(0), k2, o1, o2, status);
    return pick_circle(
        n, o1, o2, SCReal(0), sign, status,
        [&](s_vector3D const& o) { return disc_c_dp_dp_dp(p1, d1, p2, d2, p3, d3, s_point(o.x, o.y), o.z); }, guide);
}

s_circle circle_dp_dp_dl(s_point p1, SCReal d1, int k1, s_point p2, SCReal d2, int k2, s_line L, SCReal dl, int s,
                         int t, int sign, int& status, s_circle const* guide) {
    Plane const a = point_pair_plane(p1, d1, k1, p2, d2, k2);
    Plane const b = line_plane(L, dl, s, t);
    s_vector3D o1, o2;
    int n = gspecialhchord(a.normal, a.e, b.normal, b.e, s_vector3D(p2.x, p2.y, -d2), SCReal(0), k2, o1, o2, status);
    // The chord's status can be dropped because a failure also returns n = 0, which pick_circle
    // turns back into status 1.
    status = 0;
    // Two solutions count here only with a radius above 1e-12.
    return pick_circle(
        n, o1, o2, SCReal(kZero), sign, status,
        [&](s_vector3D const& o) { return disc_c_dp_dp_dl(p1, p2, s_point(o.x, o.y)); }, guide);
}

s_circle circle_dp_dl_dl(s_point p, SCReal d, int k, s_line L1, SCReal dl1, int s1, int t1, s_line L2, SCReal dl2,
                         int s2, int t2, int sign, int& status, s_circle const* guide) {
    Plane const a = line_plane(L1, dl1, s1, t1);
    Plane const b = line_plane(L2, dl2, s2, t2);
    s_vector3D o1, o2;
    int n = gspecialhchord(a.normal, a.e, b.normal, b.e, s_vector3D(p.x, p.y, -d), SCReal(0), k, o1, o2, status);
    // pick_circle checks only the radius, so a centre that is not finite has to be stopped here.
    if (!is_finite_vector(o1)) {
        status = 1;
        return default_circle();
    }
    status = 0;
    return pick_circle(
        n, o1, o2, SCReal(0), sign, status,
        [&](s_vector3D const& o) { return disc_c_dp_dl_dl(p, L1, L2, s_point(o.x, o.y)); }, guide);
}

s_circle circle_dl_dl_dl(s_line L1, SCReal dl1, int s1, int t1, s_line L2, SCReal dl2, int s2, int t2, s_line L3,
                         SCReal dl3, int s3, int t3, int& status) {
    Plane const a = line_plane(L1, dl1, s1, t1), b = line_plane(L2, dl2, s2, t2), c = line_plane(L3, dl3, s3, t3);
    return s_circle(solvelinears(a.normal, a.e, b.normal, b.e, c.normal, c.e, status));
}

int disc_c_dp_dp_dp(s_point p1, SCReal d1, s_point p2, SCReal d2, s_point p3, SCReal d3, s_point centre, SCReal) {
    if (fabs((p2 - p1) ^ (p3 - p1)) < SCReal(kCollinear)) {
        // If p1 and p2 coincide, p3 gives the direction instead. The answer is the side of that
        // line the centre is on, and a centre on the line counts as -1.
        s_point q = (p2 - p1).infinitynorm() < SCReal(kZero) ? p3 : p2;
        return ((q - p1) ^ (centre - p1)) > SCReal(0) ? 1 : -1;
    }
    auto row = [](s_point const& p) { return s_vector3D(kTwo * p.x, kTwo * p.y, SCReal(-1)); };
    auto rhs = [](s_point const& p, SCReal const& d) { return p.x * p.x + p.y * p.y - d * d; };
    int status = 0;
    // Each row says 2 p . X - z = |p|^2 - d^2. For (0, 0), (4, 0), (0, 4) with zero distances, X
    // is (2, 2), z is 0 and rho is 8; a centre at (5, 2) has a squared offset of 9 and gives 1.
    s_vector3D x = solvelinears(row(p1), rhs(p1, d1), row(p2), rhs(p2, d2), row(p3), rhs(p3, d3), status);
    if (status != 0) return 1;
    // (X, Y) is the radical centre and rho its power with respect to the three circles.
    SCReal rho = x.x * x.x + x.y * x.y - x.z;
    s_vector offset = centre - s_point(x.x, x.y);
    return offset * offset > fabs(rho) ? 1 : -1;
}

int disc_c_dp_dp_dl(s_point p1, s_point p2, s_point centre) {
    s_vector n = line_tp_tp(p1, p2, s_line()).normal;
    return n * (centre - p1) < SCReal(0) ? -1 : 1;
}

int disc_c_dp_dl_dl(s_point p, s_line L1, s_line L2, s_point centre) {
    int status = 0;
    s_point x = point_tl_tl(L1, L2, status, s_point());
    if (status != 0) return (L1.normal ^ (centre - p)) < SCReal(0) ? -1 : 1;
    // Positive when the centre lies towards the lines' meeting point as seen from p: with p at the
    // origin and x = (4, 0), centre (1, 3) gives 1 and (-1, 3) gives -1.
    return (x - p) * (centre - p) < SCReal(0) ? -1 : 1;
}
