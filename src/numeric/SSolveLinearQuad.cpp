// The intersection of a line, given as linear equations in up to four
// unknowns, with a quadric: the line is parametrised by one free variable and
// the quadric becomes a quadratic in it. All arrays are 1-based.

#include <cmath>
#include <utility>

#include "base/figure_unit.h"
#include "numeric/SSolve.h"

namespace {

constexpr double kTolerance = 1e-12;

using Rows5 = SCReal (*)[5];
using Rows6 = SCReal (*)[6];

// Column exchanges made on the way, undone on the solutions at the end. At most
// n - 1 exchanges happen for n <= 4.
struct ColumnSwaps {
    int pairs[8][2];
    int count = 0;
};

void swaps_scalar(SCReal& a, SCReal& b) { std::swap(a, b); }
void dswapint(int& a, int& b) { std::swap(a, b); }

bool IsTiny(SCReal const& v) { return fabs(v) < SCReal(kTolerance); }

// The entry of largest magnitude among rows i..e, row r searched from column r
// on; the first one found wins ties. False when it is below the tolerance.
bool dfullpivot(Rows5 A, int i, int e, int n, int& prow, int& pcol) {
    SCReal biggest(0.0);
    prow = i;
    pcol = i;
    for (int r = i; r <= e; ++r)
        for (int col = r; col <= n; ++col) {
            SCReal magnitude = fabs(A[r][col]);
            if (magnitude > biggest) {
                biggest = magnitude;
                prow = r;
                pcol = col;
            }
        }
    return !(biggest < SCReal(kTolerance));
}

// Rows and columns p and q of the quadric, over indices 1..n+1.
void dswaprowcol(Rows6 Q, int n, int p, int q) {
    if (p == q) return;
    for (int j = 1; j <= n + 1; ++j) swaps_scalar(Q[p][j], Q[q][j]);
    for (int i = 1; i <= n + 1; ++i) swaps_scalar(Q[i][p], Q[i][q]);
}

// Columns p and q of rows 1..e, their prescribed values and the quadric.
void dswapcols(Rows5 A, int e, int n, int p, int q, SCReal* c, Rows6 Q, ColumnSwaps& swaps) {
    if (p == q) return;
    for (int r = 1; r <= e; ++r) swaps_scalar(A[r][p], A[r][q]);
    swaps.pairs[swaps.count][0] = p;
    swaps.pairs[swaps.count][1] = q;
    ++swaps.count;
    if (c) swaps_scalar(c[p], c[q]);
    dswaprowcol(Q, n, p, q);
}

void dswaprows(Rows5 A, SCReal* b, int n, int i, int prow) {
    if (i == prow) return;
    for (int j = i; j <= n; ++j) swaps_scalar(A[i][j], A[prow][j]);
    swaps_scalar(b[i], b[prow]);
}

// One step below pivot (i, i); the entries under it are left as they are,
// nothing reads them again.
void deliminate(Rows5 A, SCReal* b, int i, int e, int n) {
    SCReal inverse = A[i][i].inverse();
    for (int r = i + 1; r <= e; ++r) b[r] = b[r] - (A[r][i] * b[i]) * inverse;
    for (int j = i + 1; j <= n; ++j) {
        SCReal f = A[i][j] * inverse;
        for (int r = i + 1; r <= e; ++r) A[r][j] = A[r][j] - A[r][i] * f;
    }
}

// The column of the count-th smallest magnitude in row e (columns e..n): count
// passes of a bubble sort that carries the smaller neighbour to the right.
// Among equal magnitudes the higher column counts as smaller.
int dmininrow(Rows5 A, int e, int n, int count) {
    SCReal magnitude[6];
    int column[6];
    for (int j = e; j <= n; ++j) {
        magnitude[j] = fabs(A[e][j]);
        column[j] = j;
    }
    for (int pass = 0; pass < count; ++pass)
        for (int j = e; j < n - pass; ++j)
            if (magnitude[j] < magnitude[j + 1]) {
                swaps_scalar(magnitude[j], magnitude[j + 1]);
                dswapint(column[j], column[j + 1]);
            }
    return column[n - count + 1];
}

// x~_j = alpha_j * lambda + beta_j, lambda the variable in column m.
bool s_getalphabeta(Rows5 A, SCReal* b, SCReal* c, int n, int k, int m, int e, SCReal* alpha, SCReal* beta) {
    alpha[n + 1] = SCReal(0.0);
    beta[n + 1] = SCReal(1.0);
    if (k > 0)
        for (int j = m; j <= n; ++j) {
            alpha[j] = SCReal(0.0);
            beta[j] = c[j];
        }
    alpha[m] = SCReal(1.0);
    beta[m] = SCReal(0.0);
    for (int j = e; j >= 1; --j) {
        if (IsTiny(A[j][j])) return false;
        SCReal inverse = A[j][j].inverse();
        alpha[j] = SCReal(0.0);
        beta[j] = b[j] * inverse;
        for (int col = j + 1; col <= n; ++col) {
            alpha[j] = alpha[j] - (A[j][col] * alpha[col]) * inverse;
            beta[j] = beta[j] - (A[j][col] * beta[col]) * inverse;
        }
    }
    return true;
}

void s_getquadcoeffs(Rows6 Q, int n, SCReal const* alpha, SCReal const* beta, SCReal& qa, SCReal& qb, SCReal& qc) {
    qa = qb = qc = SCReal(0.0);
    for (int i = 1; i <= n + 1; ++i)
        for (int j = 1; j <= n + 1; ++j) {
            qa += Q[i][j] * alpha[i] * alpha[j];
            qb += Q[i][j] * (alpha[i] * beta[j] + beta[i] * alpha[j]);
            qc += Q[i][j] * beta[i] * beta[j];
        }
}

void dbacksubstitute(Rows5 A, SCReal* b, SCReal* x, int e, int n) {
    for (int j = e; j >= 1; --j) {
        SCReal sum(0.0);
        for (int col = j + 1; col <= n; ++col) sum += A[j][col] * x[col];
        x[j] = (b[j] - sum) * A[j][j].inverse();
    }
}

void dreswapcols(SCReal* x, ColumnSwaps const& swaps) {
    for (int s = swaps.count - 1; s >= 0; --s) swaps_scalar(x[swaps.pairs[s][0]], x[swaps.pairs[s][1]]);
}

bool AllFinite(SCReal const* v, int from, int to) {
    for (int i = from; i <= to; ++i)
        if (!s_isfinite(v[i])) return false;
    return true;
}

bool InputsFinite(int n, Rows5 A, SCReal* b, Rows6 Q, int k, SCReal* c, int e) {
    for (int r = 1; r <= e; ++r)
        if (!AllFinite(A[r], 1, n) || !s_isfinite(b[r])) return false;
    for (int r = 1; r <= n + 1; ++r)
        if (!AllFinite(Q[r], 1, n + 1)) return false;
    return k == 0 || AllFinite(c, 1, n);
}

} // namespace

int s_solvequad(SCReal a, SCReal b, SCReal c, SCReal* r1, SCReal* r2) {
    if (!s_isfinite(a) || !s_isfinite(b) || !s_isfinite(c)) return 0;
    // The unknown is a length of the figure and a a pure number: b is a length and the
    // discriminant a squared one, each told from zero in the figure's unit.
    const SCReal length_zero(kTolerance * figure_unit());
    if (fabs(a) > SCReal(kTolerance)) {
        SCReal disc = b * b - (SCReal(4) * a) * c;
        SCReal h = SCReal(0.5) * a.inverse();
        SCReal bound = length_zero * fabs(b);
        if (disc < -bound) return 0;
        if (fabs(disc) < bound) {
            *r1 = (-b) * h;
            return 1;
        }
        // In a figure below unit size the root is taken of the discriminant in the figure's unit:
        // the number type's zero would take a small figure's chord for a tangent. Above it the
        // discriminant is left as it is, whatever power of length the caller's unknown has.
        const double unit = std::fmin(figure_unit(), 1.0);
        SCReal s = sqrt(disc * SCReal(1.0 / (unit * unit))) * SCReal(unit);
        // q = -(b + sign(b) s) / 2 adds magnitudes; the other root c / q then
        // avoids the cancellation in -b +- s. r1 stays the root of -b + s.
        bool b_negative = b < SCReal(0);
        SCReal q = SCReal(-0.5) * (b_negative ? b - s : b + s);
        if (fabs(q) > length_zero) {
            SCReal far = q * a.inverse(), near = c * q.inverse();
            *r1 = b_negative ? far : near;
            *r2 = b_negative ? near : far;
            return 2;
        }
        *r1 = (-b + s) * h;
        *r2 = (-b - s) * h;
        return 2;
    }
    SCReal t = fabs(b) > length_zero ? (-c) * b.inverse() : SCReal(0.0);
    *r2 = t;
    *r1 = t;
    return 1;
}

int s_linearquad(int n, SCReal (*A)[5], SCReal* b, SCReal* x1, SCReal* x2, int* status, SCReal (*Q)[6], int k,
                 SCReal* c) {
    *status = 0;
    int m = n - k;
    int e = m - 1;
    auto fail = [&] {
        *status = 1;
        return 0;
    };
    if (n < 2 || n > 4 || k < 0 || k > n - 2 || (k > 0 && !c)) return fail();
    if (!InputsFinite(n, A, b, Q, k, c, e)) return fail();

    ColumnSwaps swaps;
    SCReal alpha[6];
    SCReal beta[6];

    for (int i = 1; i <= e - 1; ++i) {
        int prow = i;
        int pcol = i;
        if (!dfullpivot(A, i, e, n, prow, pcol)) return fail();
        dswapcols(A, e, n, pcol, i, c, Q, swaps);
        dswaprows(A, b, n, i, prow);
        deliminate(A, b, i, e, n);
    }

    for (int t = 0; t <= k; ++t) {
        int p = dmininrow(A, e, n, t + 1);
        dswapcols(A, e, n, p, n - t, c, Q, swaps);
        x1[n - t] = x2[n - t] = SCReal(1.0);
    }

    if (!s_getalphabeta(A, b, c, n, k, m, e, alpha, beta)) return fail();
    SCReal qa, qb, qc;
    s_getquadcoeffs(Q, n, alpha, beta, qa, qb, qc);
    int count = s_solvequad(qa, qb, qc, &x1[m], &x2[m]);

    for (int j = m + 1; j <= n; ++j) x1[j] = x2[j] = c[j];
    dbacksubstitute(A, b, x1, e, n);
    dbacksubstitute(A, b, x2, e, n);
    dreswapcols(x1, swaps);
    dreswapcols(x2, swaps);

    if (count >= 1 && !AllFinite(x1, 1, n)) return fail();
    if (count == 2 && !AllFinite(x2, 1, n)) return fail();
    return count;
}

namespace {

// Shared by the sphere and the hyperboloid: sign is -1 for the last squared
// coordinate of a hyperboloid, +1 everywhere else.
int QuadricChord(int n, Rows5 A, SCReal* b, SCReal* x1, SCReal* x2, int* status, int k, int p, SCReal* m, SCReal r,
                 bool hyperboloid) {
    if (n < 2 || n > 4 || p < 1 || p > n || !m) {
        *status = 1;
        return 0;
    }
    SCReal Q[6][6];
    for (auto& row : Q)
        for (SCReal& v : row) v = SCReal(0.0);
    SCReal constant(0.0);
    for (int i = 1; i <= p; ++i) {
        bool negative = hyperboloid && i == p;
        Q[i][i] = SCReal(negative ? -1.0 : 1.0);
        Q[i][n + 1] = Q[n + 1][i] = negative ? m[i] : -m[i];
        if (negative) constant -= m[i] * m[i];
        else constant += m[i] * m[i];
    }
    for (int i = p + 1; i <= n; ++i) m[i] = SCReal(0.0);
    Q[n + 1][n + 1] = constant - r * r;
    return s_linearquad(n, A, b, x1, x2, status, Q, k, m);
}

} // namespace

int s_spherechord(int n, SCReal (*A)[5], SCReal* b, SCReal* x1, SCReal* x2, int* status, int k, int p, SCReal* m,
                  SCReal r) {
    return QuadricChord(n, A, b, x1, x2, status, k, p, m, r, false);
}

int s_hyperboloidchord(int n, SCReal (*A)[5], SCReal* b, SCReal* x1, SCReal* x2, int* status, int k, int p, SCReal* m,
                       SCReal r) {
    return QuadricChord(n, A, b, x1, x2, status, k, p, m, r, true);
}
