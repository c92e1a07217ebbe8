/*
 * Builds the hybrid Bezout matrix of two polynomials and expands its determinant row by row. The
 * constructor puts the polynomial of higher degree first, since that degree fixes the size and the
 * lower one is padded with shifted copies. The expansion recurses over rows, handing each level
 * its own table of column signs.
 */
#include "numeric/sparsematrix.h"

// ---- signs -----------------------------------------------------------------------

DeterminantSignAllocator::DeterminantSignAllocator(int n) : m_count(n < 0 ? 0 : n), m_signs(m_count) {
    for (int c = 0; c < m_count; ++c) m_signs[c] = (c % 2 == 0) ? 1 : -1;
}

void DeterminantSignAllocator::EliminateColumn(int c) {
    if (c < 0 || c >= m_count) return;
    // s becomes the sign due to the next available column: the opposite of the nearest one before
    // c, or +1 if there is none. Eliminating column 1 from +1, -1, +1, -1 gives +1, 0, -1, +1.
    int s = 1;
    for (int k = 0; k < c; ++k)
        if (m_signs[k] != 0) s = -m_signs[k];
    m_signs[c] = 0;
    for (int k = c + 1; k < m_count; ++k)
        if (m_signs[k] != 0) {
            m_signs[k] = s;
            s = -s;
        }
}

// ---- matrix ------------------------------------------------------------------------

SparseMatrix::SparseMatrix(int n) : m_rows(n < 0 ? 0 : n), m_n(n < 0 ? 0 : n) {}

SparseMatrix::SparseMatrix(Polynomial const& P, Polynomial const& Q) : m_n(0) {
    bool p_first = P.Degree() >= Q.Degree();
    InitializeImplicitizationMatrix(p_first ? P : Q, p_first ? Q : P);
}

void SparseMatrix::SetRow(int k, SCoefficientList const& list) {
    if (k >= 0 && k < m_n) m_rows[k] = list;
}

SymScalar SparseMatrix::Determinant() const { return Determinant(0, DeterminantSignAllocator(m_n)); }

SymScalar SparseMatrix::Determinant(int row, DeterminantSignAllocator const& signs) const {
    if (row >= m_n) return SymScalar(1);
    SymScalar sum(0);
    CoefficientListIterator it(m_rows[row].List());
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) {
        int p = t->m_power;
        int sign = p < m_n ? signs.Sign(p) : 0;
        if (sign == 0) continue;
        // Each term works on a copy, so the columns used in one branch remain available to the
        // next.
        DeterminantSignAllocator rest(signs);
        rest.EliminateColumn(p);
        SymScalar minor = Determinant(row + 1, rest);
        sum += (SymScalar(sign) * t->m_coefficient) * minor;
    }
    return sum;
}

void SparseMatrix::InitializeImplicitizationMatrix(Polynomial const& F, Polynomial const& G) {
    int f = F.Degree();
    int g = G.Degree();
    int d = f - g;
    m_n = f;
    m_rows.assign(m_n, SCoefficientList());
    int first_bezout_row = 0;
    Polynomial shifted(G);
    if (d > 0) {
        // Shifted copies G x^k make up for the difference in degree.
        SetRow(0, G);
        for (int k = 1; k < d; ++k) SetRow(k, G.Shift(k));
        shifted = G.Shift(d);
        first_bezout_row = d;
    }
    // With degrees 3 and 1, rows 0 and 1 hold G and G x, and the single Bezout row 2 uses G x^2.
    for (int i = 0; i < m_n - first_bezout_row; ++i) BezoutRow(F, shifted, i, first_bezout_row + i, d);
}

void SparseMatrix::BezoutRow(Polynomial const& F, Polynomial const& G, int i, int k, int) {
    // A and B hold the i + 1 highest true coefficients of F and G, shifted down.
    Polynomial A(F.Variable());
    Polynomial B(F.Variable());
    for (int j = 0; j <= i; ++j) {
        // Power m_n - i + j runs from m_n - i to m_n. For F = x^2 + 3x + 2, G = x^2 - 1 and i = 0,
        // A and B are both 1 and the row is F - G = 3x + 3.
        auto power = static_cast<uint16_t>(m_n - i + j);
        SymScalar a = F.RationalCoefficient(power);
        SymScalar b = G.RationalCoefficient(power);
        if (!a.IsZero()) A.List().add(a, j);
        if (!b.IsZero()) B.List().add(b, j);
    }
    // The coefficients of x^n and above cancel; Clean drops them.
    Polynomial R = F * B - G * A;
    R.OwnContents();
    R.List().Clean();
    SetRow(k, R);
}
