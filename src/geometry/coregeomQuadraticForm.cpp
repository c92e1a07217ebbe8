/*
 * Represents a conic as a symmetric 3x3 matrix and derives from it transforms, the dual, the
 * inverse, a split into two lines and intersections with lines. A plane point takes part as the
 * homogeneous vector (x, y, 1). The solve_linear methods forward to free functions, which load
 * LinearQuadArrays, run s_linearquad and pass the result through hand_out. Solutions may be read
 * only when the status is 0, because the count comes back even after a failure.
 */
#include "geometry/coregeom.h"
#include "geometry/edge.h"
#include "numeric/SSolve.h"

namespace {

constexpr double kCoefficientZero = 1e-8;

SCReal const kOne(1);
SCReal const kHalf(0.5);

bool is_small(SCReal const& value) { return fabs(value) < SCReal(kCoefficientZero); }

// The work arrays of s_linearquad (1-based) for a quadric in n unknowns whose
// last homogeneous coordinate is either 1 (n = 2) or absent (n = 3, the
// fourth row and column left zero).
struct LinearQuadArrays {
    explicit LinearQuadArrays(quadratic_form const& q) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) quadric[i + 1][j + 1] = q.matrix[i][j];
    }

    int solve(int n, int k, SCReal fixed_value, int& status) {
        for (int i = 1; i <= n; ++i) fixed[i] = fixed_value;
        return s_linearquad(n, rows, rhs, x1, x2, &status, quadric, k, fixed);
    }

    SCReal rows[5][5];
    SCReal rhs[5];
    SCReal quadric[6][6];
    SCReal fixed[5];
    SCReal x1[5];
    SCReal x2[5];
};

// out = L R, or L^T R; out is neither input.
void multiply(SCReal const (&l)[3][3], bool transpose_left, SCReal const (&r)[3][3], SCReal (&out)[3][3]) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            SCReal sum(0);
            for (int k = 0; k < 3; ++k) sum += (transpose_left ? l[k][i] : l[i][k]) * r[k][j];
            out[i][j] = sum;
        }
}

// Writes the solutions as the line-conic solvers hand them out: nothing on a
// failure, second before first for two.
template <typename Out, typename Make>
int hand_out(int count, int status, Out& first, Out& second, Make make) {
    if (status != 0) return count;
    if (count == 2) {
        // Solution 1 is written last, so it survives if first and second name the same object.
        second = make(2);
        first = make(1);
    } else if (count == 1) {
        first = make(1);
    }
    return count;
}

} // namespace

quadratic_form::quadratic_form() { set_coefficients(kOne, kOne, SCReal(0), SCReal(0), SCReal(0), SCReal(-1)); }

quadratic_form::quadratic_form(SCReal A, SCReal B, SCReal C, SCReal D, SCReal E, SCReal F) {
    set_coefficients(A, B, C, D, E, F);
}

// C, D and E are half the coefficients of x y, x and y, because each fills two mirrored entries:
// x^2 + y^2 - 2x = 0 is passed with D = -1. The matrix must stay symmetric, as evaluate reads only
// the upper entries.
void quadratic_form::set_coefficients(SCReal A, SCReal B, SCReal C, SCReal D, SCReal E, SCReal F) {
    matrix[0][0] = A;
    matrix[1][1] = B;
    matrix[2][2] = F;
    matrix[0][1] = matrix[1][0] = C;
    matrix[0][2] = matrix[2][0] = D;
    matrix[1][2] = matrix[2][1] = E;
}

// Compares entries, not curves: the unit circle and the same equation doubled differ by 1 on the
// diagonal, although they describe one conic.
bool quadratic_form::is_close_to(quadratic_form const& q, SCReal tol) const {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (fabs(matrix[i][j] - q.matrix[i][j]) > tol) return false;
    return true;
}

SCReal quadratic_form::evaluate(s_point p) const { return evaluate(s_vector3D(p.x, p.y, kOne)); }

SCReal quadratic_form::evaluate(s_vector3D v) const {
    SCReal const(&m)[3][3] = matrix;
    SCReal const two(2);
    return m[0][0] * v.x * v.x + m[1][1] * v.y * v.y + m[2][2] * v.z * v.z + two * m[0][1] * v.x * v.y +
           two * m[1][2] * v.y * v.z + two * m[0][2] * v.x * v.z;
}

void quadratic_form::apply_transform(transform const& t) {
    // M <- N^T (M N) with N the inverse map: X on the old conic exactly when T X is on the new.
    SCReal half[3][3];
    // The product goes through half because multiply must not write into its own input. Moving the
    // unit circle one unit along x gives D = -1 and F = 0.
    multiply(matrix, false, t.inverse_matrix, half);
    multiply(t.inverse_matrix, true, half, matrix);
}

// Fills out with the adjugate, whose product with the matrix is Delta() times the identity.
// Nothing is divided, so a singular matrix works too. The arguments are computed before the
// assignment, so out may be this object.
void quadratic_form::dual(quadratic_form& out) const {
    SCReal const &A = matrix[0][0], &B = matrix[1][1], &C = matrix[0][1];
    SCReal const &D = matrix[0][2], &E = matrix[1][2], &F = matrix[2][2];
    out = quadratic_form(B * F - E * E, A * F - D * D, D * E - C * F, C * E - B * D, C * D - A * E, A * B - C * C);
}

// Determinant of the matrix, -1 for the unit circle. It grows with the cube of the coefficients,
// so the fixed threshold its callers apply depends on their scale.
SCReal quadratic_form::Delta() const {
    SCReal const &A = matrix[0][0], &B = matrix[1][1], &C = matrix[0][1];
    SCReal const &D = matrix[0][2], &E = matrix[1][2], &F = matrix[2][2];
    SCReal const two(2);
    return A * B * F + two * C * D * E - A * E * E - B * D * D - C * C * F;
}

int quadratic_form::find_inverse(quadratic_form& out) const {
    SCReal det = Delta();
    // A determinant below the threshold returns 0 and leaves out as it was.
    if (is_small(det)) return 0;
    SCReal k = kOne * det.inverse();
    quadratic_form adjugate;
    dual(adjugate);
    SCReal const(&m)[3][3] = adjugate.matrix;
    out = quadratic_form(k * m[0][0], k * m[1][1], k * m[0][1], k * m[0][2], k * m[1][2], k * m[2][2]);
    return 1;
}

// Trace of this form's adjugate times q's matrix, which is the coefficient of t in det(M + t N);
// off-diagonal entries count twice by symmetry. With q equal to this form the result is 3 Delta(),
// so -3 for the unit circle.
SCReal quadratic_form::Theta(quadratic_form const& q) const {
    quadratic_form adjugate;
    dual(adjugate);
    SCReal const(&m)[3][3] = adjugate.matrix;
    SCReal const(&n)[3][3] = q.matrix;
    SCReal const two(2);
    return m[0][0] * n[0][0] + m[1][1] * n[1][1] + two * m[0][1] * n[0][1] + two * m[0][2] * n[0][2] +
           two * m[1][2] * n[1][2] + m[2][2] * n[2][2];
}

bool quadratic_form::can_split_into_lines() const { return is_small(Delta()); }

// Needs a conic whose determinant vanishes and whose factors are real, so that the square roots
// exist. The first quadratic coefficient that is not small picks the factorisation.
void quadratic_form::split_into_lines(s_line& l1, s_line& l2) const {
    SCReal const &A = matrix[0][0], &B = matrix[1][1], &C = matrix[0][1];
    SCReal const &D = matrix[0][2], &E = matrix[1][2], &F = matrix[2][2];
    SCReal const two(2);
    if (!is_small(A)) {
        // A times the conic is (A x + (C + s1) y + (D -+ s2)) (A x + (C - s1) y + (D +- s2)).
        SCReal s1 = sqrt(C * C - A * B), s2 = sqrt(D * D - A * F);
        // Only the y coefficient depends on how the signs of s1 and s2 pair up, so it decides. For
        // x^2 - y^2 + 2y - 1 both roots are 1 and 1 + 1 - 2 = 0, giving x + y - 1 and x - y + 1.
        if (fabs((C + s1) * (D + s2) + (D - s2) * (C - s1) - two * A * E) < SCReal(kCoefficientZero)) {
            l1 = s_line(A, C + s1, D - s2);
            l2 = s_line(A, C - s1, D + s2);
        } else {
            l1 = s_line(A, C + s1, D + s2);
            l2 = s_line(A, C - s1, D - s2);
        }
    } else if (!is_small(B)) {
        // No x^2 term: the same factorisation with x and y exchanged, through B,
        // so that neither line loses its normal.
        SCReal s1 = sqrt(C * C - A * B), s2 = sqrt(E * E - B * F);
        // Here the x coefficient settles the pairing: y^2 - 1 has s1 = 0 and s2 = 1, passes the
        // test and gives y - 1 and y + 1.
        if (fabs((C + s1) * (E + s2) + (C - s1) * (E - s2) - two * B * D) < SCReal(kCoefficientZero)) {
            l1 = s_line(C + s1, B, E - s2);
            l2 = s_line(C - s1, B, E + s2);
        } else {
            l1 = s_line(C + s1, B, E + s2);
            l2 = s_line(C - s1, B, E - s2);
        }
    } else if (!is_small(C)) {
        // Only the x*y term is quadratic: 2C x y + 2D x + 2E y + F = (C x + E)(C y + D) * 2 / C
        // when the determinant vanishes.
        l1 = s_line(C, SCReal(0), E);
        // With A and B zero the determinant is C (2 D E - C F), so its vanishing makes the
        // product's constant term 2 D E / C equal F.
        l2 = s_line(SCReal(0), C, D);
    } else {
        // No quadratic part: the one line 2D x + 2E y + F = 0, twice.
        l1 = l2 = s_line(D, E, F * kHalf);
    }
    l1.normalise();
    l2.normalise();
}

int quadratic_form::solve_linear(SCReal a, SCReal b, SCReal c, s_vector& r1, s_vector& r2, int& flag) const {
    return solve_quadratic_form_linear(*this, a, b, c, r1, r2, flag);
}

int quadratic_form::solve_linear(SCReal a, SCReal b, SCReal c, s_vector3D& r1, s_vector3D& r2, int& flag) const {
    return solve_quadratic_form_linear(*this, a, b, c, r1, r2, flag);
}

int quadratic_form::solve_linears(SCReal a1, SCReal b1, SCReal c1, SCReal e1, SCReal a2, SCReal b2, SCReal c2,
                                  SCReal e2, s_vector3D& r1, s_vector3D& r2, int& flag) const {
    return solve_quadratic_form_linears(*this, a1, b1, c1, e1, a2, b2, c2, e2, r1, r2, flag);
}

// Solves in the plane with the third coordinate fixed at 1, so the line's constant moves to the
// right side: 2x - 1 = 0 loads the row 2, 0 and the right side 1.
int solve_quadratic_form_linear(quadratic_form const& Q, SCReal a, SCReal b, SCReal c, s_vector& first,
                                s_vector& second, int& status) {
    LinearQuadArrays w(Q);
    w.rows[1][1] = a;
    w.rows[1][2] = b;
    w.rhs[1] = -c;
    int count = w.solve(2, 0, SCReal(0), status);
    return hand_out(count, status, first, second, [&](int k) {
        SCReal const* x = k == 1 ? w.x1 : w.x2;
        return s_vector(x[1], x[2]);
    });
}

// Here c multiplies a third unknown, so the right side is 0 and multiples of a solution satisfy
// the equations too.
int solve_quadratic_form_linear(quadratic_form const& Q, SCReal a, SCReal b, SCReal c, s_vector3D& first,
                                s_vector3D& second, int& status) {
    LinearQuadArrays w(Q);
    w.rows[1][1] = a;
    w.rows[1][2] = b;
    w.rows[1][3] = c;
    w.rhs[1] = SCReal(0);
    int count = w.solve(3, 1, kOne, status);
    return hand_out(count, status, first, second, [&](int k) {
        SCReal const* x = k == 1 ? w.x1 : w.x2;
        return s_vector3D(x[1], x[2], x[3]);
    });
}

// Meets Q = 0 with two planes a x + b y + c z = e; e1 and e2 go in unnegated, unlike c in the
// plane case.
int solve_quadratic_form_linears(quadratic_form const& Q, SCReal a1, SCReal b1, SCReal c1, SCReal e1, SCReal a2,
                                 SCReal b2, SCReal c2, SCReal e2, s_vector3D& first, s_vector3D& second, int& status) {
    LinearQuadArrays w(Q);
    w.rows[1][1] = a1;
    w.rows[1][2] = b1;
    w.rows[1][3] = c1;
    w.rhs[1] = e1;
    w.rows[2][1] = a2;
    w.rows[2][2] = b2;
    w.rows[2][3] = c2;
    w.rhs[2] = e2;
    int count = w.solve(3, 0, kOne, status);
    return hand_out(count, status, first, second, [&](int k) {
        SCReal const* x = k == 1 ? w.x1 : w.x2;
        return s_vector3D(x[1], x[2], x[3]);
    });
}

// Multiplies the two line equations out and halves the mixed terms to suit set_coefficients: x
// times y gives C = 0.5 and zeros elsewhere.
void line_product(s_line const& l1, s_line const& l2, SCReal& A, SCReal& B, SCReal& C, SCReal& D, SCReal& E,
                  SCReal& F) {
    SCReal const a1 = l1.normal.x, b1 = l1.normal.y, c1 = l1.c;
    SCReal const a2 = l2.normal.x, b2 = l2.normal.y, c2 = l2.c;
    A = a1 * a2;
    B = b1 * b2;
    C = (a1 * b2 + b1 * a2) * kHalf;
    D = (a1 * c2 + c1 * a2) * kHalf;
    E = (b1 * c2 + c1 * b2) * kHalf;
    F = c1 * c2;
}

// Cuts the whole line through p and q, then keeps the solutions that between accepts. Returns how
// many were kept; a lone hit goes to r1 whichever solution it was, and outputs beyond the count
// are left alone.
int intersects(s_point p, s_point q, quadratic_form const& Q, s_point& r1, s_point& r2) {
    s_line line = line_tp_tp(p, q, s_line());
    s_vector v1, v2;
    int flag = 0;
    int n = Q.solve_linear(line.normal.x, line.normal.y, line.c, v1, v2, flag);
    if (flag != 0) return 0;
    if (n == 2) {
        if (between(v2, p, q)) {
            if (between(v1, p, q)) {
                r1 = v1;
                r2 = v2;
                return 2;
            }
            r1 = v2;
            return 1;
        }
        if (!between(v1, p, q)) return 0;
        r1 = v1;
        return 1;
    }
    if (n == 1) {
        if (!between(v1, p, q)) return 0;
        r1 = v1;
        return 1;
    }
    return n;
}
