#pragma once

// The symbolic quadratic solver of a construction solver: a quadratic in one
// unknown, and a line (linear equations in up to four unknowns) meeting a
// quadric, in exact expressions. Every pivot choice and near-zero test is made
// on the cached values, in the order of the numeric s_linearquad, so both give
// the same root in the same place. Long intermediates become intermediate
// parameters of the model. All arrays are 1-based; index 0 is never touched.

#include "algebra/SymScalar.h"

class SymGeomModel;

void SwapSymScalar(SymScalar& a, SymScalar& b);
void sdswapint(int& a, int& b);

class SymQuadraticSolver {
public:
    explicit SymQuadraticSolver(SymGeomModel* model = nullptr) : m_model(model) {}

    // a t^2 + b t + c = 0; returns the number of roots written (1 or 2). With
    // single set a nearly linear or nearly double equation gives one root and
    // x2 is left alone; otherwise two roots unless a is exactly zero. A
    // negative discriminant is not rejected.
    int SymSolvequad(SymScalar a, SymScalar b, SymScalar c, SymScalar* x1, SymScalar* x2, bool single);
    // Rows 1..n-k-1 of A x = b with the quadric of Q, k unknowns fixed at
    // their values in w. Returns 0, 1 or 2 solutions in x1, x2 in the order
    // of the unknowns before the call; status 1 (and 0 solutions) for a
    // numerically singular system or n, k out of 2 <= n <= 4, 0 <= k <= n - 2.
    // A, b, Q and w are work space.
    int SymLinearquad(int n, SymScalar (*A)[5], SymScalar* b, SymScalar* x1, SymScalar* x2, int* status,
                      SymScalar (*Q)[6], int k, SymScalar* w);
    // The sphere sum over i <= m of (x_i - c_i)^2 = r^2; c[m+1..n] are set to
    // 0 and c serves as the fixed values.
    int SymSSpherechord(int n, SymScalar (*A)[5], SymScalar* b, SymScalar* x1, SymScalar* x2, int* status, int k, int m,
                        SymScalar* c, SymScalar r);
    // The same with the m-th square negated: a hyperboloid.
    int SymHyperboloidchord(int n, SymScalar (*A)[5], SymScalar* b, SymScalar* x1, SymScalar* x2, int* status, int k,
                            int m, SymScalar* c, SymScalar r);

    // ---- the steps ----
    // Column exchanges, undone on the solutions at the end.
    struct SwapLog {
        int pairs[9][2];
        int count = 0;
    };
    // The entry of largest value among rows i..e, row r from column r on; the
    // first met wins ties. Sets status to 1 when it is below 1e-12.
    void SymFullPivot(SymScalar (*A)[5], int i, int e, int n, int& prow, int& pcol, int* status);
    // The column of the count-th smallest value of row e over columns e..n.
    int SymMininrow(SymScalar (*A)[5], int e, int n, int count);
    void SymDSwaprows(SymScalar (*A)[5], SymScalar* b, int n, int i, int prow);
    // Columns p and q of rows 1..e, w and Q alike; logged.
    void SymDSwapcols(SymScalar (*A)[5], int e, int n, int p, int q, SymScalar* w, SymScalar (*Q)[6], SwapLog& log);
    void SymDReswapcols(SymScalar* x, SwapLog const& log);
    void SymDSwaprowcol(SymScalar (*Q)[6], int n, int p, int q);
    void SymDeliminate(SymScalar (*A)[5], SymScalar* b, int i, int e, int n);
    void SymDbacksubstitute(SymScalar (*A)[5], SymScalar* b, SymScalar* x, int e, int n);
    // x_j = alpha_j t + beta_j with t the unknown in column f; false (status
    // 1) on a pivot below 1e-12.
    bool SymGetalphabeta(SymScalar (*A)[5], SymScalar* b, SymScalar* w, int n, int k, int f, SymScalar* alpha,
                         SymScalar* beta, int* status);
    void SymGetquadcoeffs(SymScalar (*Q)[6], int n, SymScalar const* alpha, SymScalar const* beta, SymScalar& qa,
                          SymScalar& qb, SymScalar& qc);

    // Not owned; null names nothing.
    SymGeomModel* m_model;

private:
    SymScalar Named(SymScalar const& e);
    int QuadricChord(int n, SymScalar (*A)[5], SymScalar* b, SymScalar* x1, SymScalar* x2, int* status, int k, int m,
                     SymScalar* c, SymScalar r, bool hyperboloid);
};
