// Conics and lines: a quadratic form met by a linear equation.

#include "algebra/SymScalar.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// The form's matrix in rows and columns 1..3 of a quadric over n unknowns;
// everything else 0.
void FormQuadric(SymQuadraticForm const& form, int n, SymScalar (*Q)[6]) {
    for (int i = 1; i <= n + 1; ++i)
        for (int j = 1; j <= n + 1; ++j) Q[i][j] = SymScalar(0);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) Q[i][j] = form.entry(i - 1, j - 1);
}

} // namespace

int SymGeometryConstructor::solve_quadratic_form_linear(SymQuadraticForm& form, SymScalar a, SymScalar b, SymScalar c,
                                                        SymVector& P1, SymVector& P2, int& status) {
    SymScalar A[5][5], rhs[5], x1[5], x2[5], Q[6][6], w[5];
    A[1][1] = a;
    A[1][2] = b;
    rhs[1] = -c;
    for (SymScalar& v : w) v = SymScalar(0);
    FormQuadric(form, 2, Q);
    int count = m_quadratic_solver.SymLinearquad(2, A, rhs, x1, x2, &status, Q, 0, w);
    if (status != 0) return count;
    if (count == 2) P2 = SymVector(x2[1], x2[2], false);
    if (count == 1 || count == 2) P1 = SymVector(x1[1], x1[2], false);
    return count;
}

int SymGeometryConstructor::solve_quadratic_form_linear(SymQuadraticForm& form, SymScalar a, SymScalar b, SymScalar c,
                                                        SymScalar d, SymVector3D& P1, SymVector3D& P2, int& status) {
    SymScalar A[5][5], rhs[5], x1[5], x2[5], Q[6][6], w[5];
    A[1][1] = a;
    A[1][2] = b;
    A[1][3] = c;
    rhs[1] = d;
    w[0] = SymScalar(0);
    for (int i = 1; i <= 3; ++i) w[i] = SymScalar(1);
    w[4] = SymScalar(0);
    FormQuadric(form, 3, Q);
    int count = m_quadratic_solver.SymLinearquad(3, A, rhs, x1, x2, &status, Q, 1, w);
    if (status != 0) return count;
    if (count == 2) P2 = SymVector3D(x2[1], x2[2], x2[3]);
    if (count == 1 || count == 2) P1 = SymVector3D(x1[1], x1[2], x1[3]);
    return count;
}
