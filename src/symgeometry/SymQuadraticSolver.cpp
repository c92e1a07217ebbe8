/*
 * Solves a quadratic in one unknown, and meets a line, given by linear equations in two to four
 * unknowns, with a quadric, building symbolic expressions while cached numbers steer the pivoting.
 * The chord methods write their quadric as a matrix and pass it to SymLinearquad, which makes the
 * equations triangular, writes every unknown as alpha t + beta and solves the quadratic left in t.
 * Column exchanges renumber the unknowns, so A, Q, the fixed values and the swap log must change
 * together until the exchanges are undone on the solutions.
 */
#include "symgeometry/SymQuadraticSolver.h"

#include <cmath>
#include <utility>

#include "algebra/RValueKinds.h"
#include "base/figure_unit.h"
#include "symgeometry/SymGeomModel.h"

namespace {

// Pivot tests are written as !(x >= tolerance), so that a NaN magnitude counts as a failed pivot.
constexpr double kPivotTolerance = 1e-12;
constexpr double kNearZero = 1e-8;
// The share of b^2 within which a negative discriminant is naught.
constexpr double kDoubleRoot = 1e-9;

// The cached value; an indeterminate value is NaN, so every "below" test on it
// fails and every "not below" test succeeds.
double Magnitude(SymScalar const& x) { return std::fabs(x.RealValue().AsDouble()); }

bool Below(SymScalar const& x, double tolerance) { return Magnitude(x) < tolerance; }

} // namespace

void SwapSymScalar(SymScalar& a, SymScalar& b) {
    SymScalar t = a;
    a = b;
    b = t;
}

void sdswapint(int& a, int& b) { std::swap(a, b); }

// Without a model the expression comes back as it is, so the same steps run with nothing named.
SymScalar SymQuadraticSolver::Named(SymScalar const& e) {
    return m_model ? m_model->CreateIntermediateParameter(e, 0) : e;
}

int SymQuadraticSolver::SymSolvequad(SymScalar a, SymScalar b, SymScalar c, SymScalar* x1, SymScalar* x2, bool single) {
    // With a and b both exactly zero the root is given as 0, whatever c is. Both outputs are
    // written on this path even when single is set, so x2 must be a valid pointer.
    if (a.IsZero()) {
        SymScalar root = b.IsZero() ? SymScalar(0) : (-c) / b;
        *x1 = root;
        *x2 = root;
        return 1;
    }
    bool nearly_linear = Below(a, kNearZero);
    SymScalar linear_root;
    if (nearly_linear) {
        if (single) {
            *x1 = (-c) / b;
            return 1;
        }
        linear_root = (-c) / b;
    }
    SymScalar h = SymScalar(1) / (SymScalar(2) * a);
    SymScalar D = b * b - SymScalar(4) * a * c;
    // The unknown is a length of the figure and a a pure number: the discriminant is a squared
    // length, told from zero in the figure's unit.
    if (single && Below(D, kNearZero * figure_unit() * figure_unit())) {
        *x1 = (-b) * h;
        return 1;
    }
    // A double root (a circle through a point of a line it touches) has a discriminant of naught,
    // which the rounding of the numbers before it may take a hair below it. Beside b^2 it is read
    // alike whatever scale the equation's coefficients come in (a line's normal is as long as
    // its equation writes it): naught there, not the root of a negative.
    const double d = D.RealValue().AsDouble(), bb = Magnitude(b) * Magnitude(b);
    // With b = 2 the limit is 4e-9: a discriminant of -1e-9 gives two equal roots, while -1e-6
    // goes on to the square root. With b = 0 no negative discriminant is taken as naught.
    if (d < 0.0 && -d <= kDoubleRoot * bb) {
        *x1 = (-b) * h;
        *x2 = *x1;
        return 2;
    }
    SymScalar R = Named(sqrt(D));
    // x1 is the root with +R, which is not always the larger: t^2 - 3t + 2 gives 2 then 1, but
    // -t^2 + 3t - 2 has h = -1/2 and gives 1 then 2.
    SymScalar r1 = (-b + R) * h;
    SymScalar r2 = (-b - R) * h;
    if (nearly_linear) {
        // a is tiny here but may vanish exactly for other values of the figure.
        r1 = SymScalar(new IfZeroRValue(a, linear_root, r1, true));
        r2 = SymScalar(new IfZeroRValue(a, linear_root, r2, true));
    }
    *x1 = r1;
    *x2 = r2;
    return 2;
}

void SymQuadraticSolver::SymFullPivot(SymScalar (*A)[5], int i, int e, int n, int& prow, int& pcol, int* status) {
    double biggest = 0.0;
    prow = i;
    pcol = i;
    for (int r = i; r <= e; ++r)
        for (int col = r; col <= n; ++col) {
            double magnitude = Magnitude(A[r][col]);
            if (magnitude > biggest) {
                biggest = magnitude;
                prow = r;
                pcol = col;
            }
        }
    // status is raised here but not cleared, so the caller sets it to 0 first. A NaN entry never
    // exceeds biggest and so is never picked.
    if (!(biggest >= kPivotTolerance)) *status = 1;
}

// Only the local copies are sorted; A stays as it is. For row values 5, 1, 3 in columns 1 to 3,
// one pass leaves 5, 3, 1, so count 1 returns column 2 and count 2 returns column 3.
int SymQuadraticSolver::SymMininrow(SymScalar (*A)[5], int e, int n, int count) {
    double magnitude[6];
    int column[6];
    for (int j = e; j <= n; ++j) {
        magnitude[j] = Magnitude(A[e][j]);
        column[j] = j;
    }
    // Each pass carries the smaller neighbour to the right.
    for (int pass = 0; pass < count; ++pass)
        for (int j = e; j < n - pass; ++j)
            if (magnitude[j] < magnitude[j + 1]) {
                std::swap(magnitude[j], magnitude[j + 1]);
                sdswapint(column[j], column[j + 1]);
            }
    return column[n - count + 1];
}

void SymQuadraticSolver::SymDSwaprows(SymScalar (*A)[5], SymScalar* b, int n, int i, int prow) {
    if (i == prow) return;
    // Entries left of column i are left behind, because the later steps do not read below the
    // diagonal.
    for (int j = i; j <= n; ++j) SwapSymScalar(A[i][j], A[prow][j]);
    SwapSymScalar(b[i], b[prow]);
}

void SymQuadraticSolver::SymDSwaprowcol(SymScalar (*Q)[6], int n, int p, int q) {
    if (p == q) return;
    // Exchanging rows and then columns keeps Q symmetric. The range runs to n + 1 so that the
    // linear terms move with their unknowns.
    for (int j = 1; j <= n + 1; ++j) SwapSymScalar(Q[p][j], Q[q][j]);
    for (int i = 1; i <= n + 1; ++i) SwapSymScalar(Q[i][p], Q[i][q]);
}

void SymQuadraticSolver::SymDSwapcols(SymScalar (*A)[5], int e, int n, int p, int q, SymScalar* w, SymScalar (*Q)[6],
                                      SwapLog& log) {
    if (p == q) return;
    for (int r = 1; r <= e; ++r) SwapSymScalar(A[r][p], A[r][q]);
    log.pairs[log.count][0] = p;
    log.pairs[log.count][1] = q;
    ++log.count;
    if (w) SwapSymScalar(w[p], w[q]);
    SymDSwaprowcol(Q, n, p, q);
}

void SymQuadraticSolver::SymDReswapcols(SymScalar* x, SwapLog const& log) {
    // The exchanges overlap, so they are undone last first: after (1, 3) and then (1, 2), undoing
    // (1, 3) first would put values in the wrong places.
    for (int s = log.count - 1; s >= 0; --s) SwapSymScalar(x[log.pairs[s][0]], x[log.pairs[s][1]]);
}

// Column i below the pivot is not set to zero; its old entries serve as the row factors
// throughout. For rows 2, 4 | 6 and 3, 5 | 7, b[2] becomes 7 - 3 * 6 / 2 = -2 and A[2][2] becomes
// 5 - 3 * 2 = -1.
void SymQuadraticSolver::SymDeliminate(SymScalar (*A)[5], SymScalar* b, int i, int e, int n) {
    for (int r = i + 1; r <= e; ++r) b[r] = b[r] - A[r][i] * b[i] / A[i][i];
    for (int j = i + 1; j <= n; ++j) {
        SymScalar ratio = Named(A[i][j] / A[i][i]);
        for (int r = i + 1; r <= e; ++r) A[r][j] = A[r][j] - A[r][i] * ratio;
    }
}

// x[e+1..n] must be filled before the call, since each row reads the unknowns to its right. The
// diagonal is divided by without a test here; SymLinearquad has it checked by SymGetalphabeta
// first.
void SymQuadraticSolver::SymDbacksubstitute(SymScalar (*A)[5], SymScalar* b, SymScalar* x, int e, int n) {
    for (int r = e; r >= 1; --r) {
        SymScalar s(0);
        for (int c = r + 1; c <= n; ++c) s = s + A[r][c] * x[c];
        s = Named(s);
        x[r] = (b[r] - s) / A[r][r];
    }
}

bool SymQuadraticSolver::SymGetalphabeta(SymScalar (*A)[5], SymScalar* b, SymScalar* w, int n, int k, int f,
                                         SymScalar* alpha, SymScalar* beta, int* status) {
    // Index n + 1 stands for the constant 1 that goes with the last row and column of Q.
    alpha[n + 1] = SymScalar(0);
    beta[n + 1] = SymScalar(1);
    if (k > 0)
        for (int j = f + 1; j <= n; ++j) {
            alpha[j] = SymScalar(0);
            beta[j] = w[j];
        }
    alpha[f] = SymScalar(1);
    beta[f] = SymScalar(0);
    // Rows are taken from the bottom up because each needs the alpha and beta of the columns to
    // its right. The row 2, 4 | 6 with t in column 2 gives alpha -2 and beta 3, that is x_1 = 3 -
    // 2t.
    for (int r = f - 1; r >= 1; --r) {
        if (!(Magnitude(A[r][r]) >= kPivotTolerance)) {
            *status = 1;
            return false;
        }
        SymScalar a(0);
        SymScalar be = b[r] / A[r][r];
        for (int c = r + 1; c <= n; ++c) {
            a = a - A[r][c] * alpha[c] / A[r][r];
            be = be - A[r][c] * beta[c] / A[r][r];
        }
        alpha[r] = Named(a);
        beta[r] = Named(be);
    }
    return true;
}

void SymQuadraticSolver::SymGetquadcoeffs(SymScalar (*Q)[6], int n, SymScalar const* alpha, SymScalar const* beta,
                                          SymScalar& qa, SymScalar& qb, SymScalar& qc) {
    qa = SymScalar(0);
    qb = SymScalar(0);
    qc = SymScalar(0);
    // The full double sum counts both halves of each mixed term. With x_1 = 3 - 2t, x_2 = t and
    // x_1^2 + x_2^2 = 9 it gives 5, -12 and 0, hence t = 2.4 or 0.
    for (int i = 1; i <= n + 1; ++i)
        for (int j = 1; j <= n + 1; ++j) {
            qa = qa + Q[i][j] * alpha[i] * alpha[j];
            qb = qb + Q[i][j] * (alpha[i] * beta[j] + alpha[j] * beta[i]);
            qc = qc + Q[i][j] * beta[i] * beta[j];
        }
}

int SymQuadraticSolver::SymLinearquad(int n, SymScalar (*A)[5], SymScalar* b, SymScalar* x1, SymScalar* x2, int* status,
                                      SymScalar (*Q)[6], int k, SymScalar* w) {
    *status = 0;
    // The arrays hold at most four unknowns; fixed values need w.
    if (n < 2 || n > 4 || k < 0 || k > n - 2 || (k > 0 && !w)) {
        *status = 1;
        return 0;
    }
    int f = n - k;
    int e = n - k - 1;
    SwapLog log;
    // The last row, e, has no row below it to clear, so the loop stops one short of it.
    for (int i = 1; i <= n - k - 2; ++i) {
        int prow = i;
        int pcol = i;
        SymFullPivot(A, i, e, n, prow, pcol, status);
        if (*status == 1) return 0;
        SymDSwapcols(A, e, n, pcol, i, w, Q, log);
        SymDSwaprows(A, b, n, i, prow);
        SymDeliminate(A, b, i, e, n);
    }
    // Row e has k + 2 candidate columns. The k + 1 smallest move to the right end, which leaves
    // the largest as the pivot. With n = 3, k = 1 and the row 2, 5, 1 the result is 5, 2, 1:
    // column 3 is fixed, column 2 carries t.
    for (int i = 0; i <= k; ++i) {
        int p = SymMininrow(A, e, n, i + 1);
        SymDSwapcols(A, e, n, p, n - i, w, Q, log);
    }
    SymScalar alpha[6];
    SymScalar beta[6];
    if (!SymGetalphabeta(A, b, w, n, k, f, alpha, beta, status)) return 0;
    SymScalar qa, qb, qc;
    SymGetquadcoeffs(Q, n, alpha, beta, qa, qb, qc);
    int count = SymSolvequad(qa, qb, qc, &x1[f], &x2[f], false);
    for (int j = f + 1; j <= n; ++j) {
        x1[j] = w[j];
        x2[j] = w[j];
    }
    SymDbacksubstitute(A, b, x1, e, n);
    SymDbacksubstitute(A, b, x2, e, n);
    SymDReswapcols(x1, log);
    SymDReswapcols(x2, log);
    return count;
}

int SymQuadraticSolver::QuadricChord(int n, SymScalar (*A)[5], SymScalar* b, SymScalar* x1, SymScalar* x2, int* status,
                                     int k, int m, SymScalar* c, SymScalar r, bool hyperboloid) {
    if (n < 2 || n > 4 || m < 1 || m > n || !c) {
        *status = 1;
        return 0;
    }
    SymScalar Q[6][6];
    for (int i = 1; i <= n + 1; ++i)
        for (int j = 1; j <= n + 1; ++j) Q[i][j] = SymScalar(0);
    SymScalar constant(0);
    for (int i = 1; i <= m; ++i) {
        // Expanding (x - c)^2 gives 1, -c and c^2 for the matrix; the negated square flips all
        // three signs.
        bool negative = hyperboloid && i == m;
        Q[i][i] = SymScalar(negative ? -1 : 1);
        Q[i][n + 1] = negative ? c[i] : -c[i];
        Q[n + 1][i] = Q[i][n + 1];
        constant = negative ? constant - c[i] * c[i] : constant + c[i] * c[i];
    }
    // c goes on as w, so an unknown outside the quadric is fixed at 0 and one inside it at its
    // centre value. Column exchanges then permute c, so its order after the call is not the
    // caller's.
    for (int i = m + 1; i <= n; ++i) c[i] = SymScalar(0);
    Q[n + 1][n + 1] = constant - r * r;
    return SymLinearquad(n, A, b, x1, x2, status, Q, k, c);
}

int SymQuadraticSolver::SymSSpherechord(int n, SymScalar (*A)[5], SymScalar* b, SymScalar* x1, SymScalar* x2,
                                        int* status, int k, int m, SymScalar* c, SymScalar r) {
    return QuadricChord(n, A, b, x1, x2, status, k, m, c, r, false);
}

int SymQuadraticSolver::SymHyperboloidchord(int n, SymScalar (*A)[5], SymScalar* b, SymScalar* x1, SymScalar* x2,
                                            int* status, int k, int m, SymScalar* c, SymScalar r) {
    return QuadricChord(n, A, b, x1, x2, status, k, m, c, r, true);
}
