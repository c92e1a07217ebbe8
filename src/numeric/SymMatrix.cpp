#include "numeric/SymMatrix.h"

#include <utility>

#include "algebra/RValueLeaves.h"

namespace {

bool HasSize(SymMatrix const& m, int rows, int cols) { return m.NRows() == rows && m.NCols() == cols; }

} // namespace

// ---- determinant and Cramer's rule -------------------------------------------------

SymScalar SymMatrix::Determinant() const {
    int n = NRows();
    if (n != NCols()) return SymScalar(new RVError());
    if (n == 0) return SymScalar(1);
    if (n == 1) return Element(0, 0);
    if (n == 2) {
        SymScalar a = Element(0, 0) * Element(1, 1);
        SymScalar b = Element(0, 1) * Element(1, 0);
        return a - b;
    }
    // Laplace expansion along row 0, every term built whatever its value.
    SymScalar sum(0);
    for (int j = 0; j < n; ++j) {
        MinorMatrix minor(this, 0, j);
        SymScalar term = Element(0, j) * minor.Determinant();
        sum += (j % 2 == 1) ? -term : term;
    }
    return sum;
}

void SymMatrix::SolveTimesDeterminant(SymMatrix const& B, DenseMatrix& X) const {
    int n = NCols();
    if (NRows() != n || B.NRows() != n || !HasSize(X, n, B.NCols())) return;
    for (int i = 0; i < B.NCols(); ++i)
        for (int j = 0; j < n; ++j) X(j, i) = ColumnReplacedMatrix(this, j, &B, i).Determinant();
}

void SymMatrix::Solve(SymMatrix const& B, DenseMatrix& X) const {
    int n = NCols();
    if (NRows() != n || B.NRows() != n || !HasSize(X, n, B.NCols())) return;
    SolveTimesDeterminant(B, X);
    SymScalar d = Determinant();
    X.MultiplyByScalar(SymScalar(1) / d);
}

void SymMatrix::InverseTimesDeterminant(DenseMatrix& X) const {
    int n = NRows();
    if (NCols() != n || !HasSize(X, n, n)) return;
    if (n == 1) {
        X(0, 0) = SymScalar(1);
    } else if (n == 2) {
        X(0, 0) = Element(1, 1);
        X(0, 1) = -Element(0, 1);
        X(1, 0) = -Element(1, 0);
        X(1, 1) = Element(0, 0);
    } else {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                SymScalar minor = MinorMatrix(this, j, i).Determinant();
                X(i, j) = ((i + j) % 2 == 1) ? -minor : minor;
            }
    }
}

void SymMatrix::Inverse(DenseMatrix& X) const {
    int n = NRows();
    if (NCols() != n || !HasSize(X, n, n)) return;
    SymScalar d = Determinant();
    InverseTimesDeterminant(X);
    for (int i = 0; i < X.NRows(); ++i)
        for (int j = 0; j < X.NCols(); ++j) X(i, j) = X.Element(i, j) / d;
}

void SymMatrix::MultiplyMatrix(SymMatrix const& B, DenseMatrix& X) const {
    int n = NRows();
    if (NCols() != n || B.NRows() != X.NRows() || B.NRows() < n || X.NCols() != B.NCols()) return;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < B.NCols(); ++j) {
            SymScalar sum(0);
            for (int k = 0; k < n; ++k) sum += Element(i, k) * B.Element(k, j);
            X(i, j) = sum;
        }
}

// ---- stored matrix and views ------------------------------------------------------------

DenseMatrix::DenseMatrix(int rows, int cols) : SymMatrix(rows, cols) {
    m_elements.assign(static_cast<size_t>(m_rows) * m_cols, SymScalar(0));
    m_index_map.resize(m_cols);
    for (int j = 0; j < m_cols; ++j) m_index_map[j] = j;
}

void DenseMatrix::MultiplyByScalar(SymScalar const& s) {
    for (int i = 0; i < m_rows; ++i)
        for (int j = 0; j < m_cols; ++j) (*this)(i, j) = s * Element(i, j);
}

void DenseMatrix::SwapRows(int a, int b) {
    if (a < 0 || b < 0 || a >= m_rows || b >= m_rows || a == b) return;
    for (int j = 0; j < m_cols; ++j) {
        SymScalar t = Element(a, j);
        (*this)(a, j) = Element(b, j);
        (*this)(b, j) = t;
    }
}

void DenseMatrix::SwapColumns(int a, int b) {
    if (a < 0 || b < 0 || a >= m_cols || b >= m_cols || a == b) return;
    for (int i = 0; i < m_rows; ++i) {
        SymScalar t = Element(i, a);
        (*this)(i, a) = Element(i, b);
        (*this)(i, b) = t;
    }
    std::swap(m_index_map[a], m_index_map[b]);
}

void DenseMatrix::LowerRowCount(int count) {
    if (count >= 0 && count <= m_rows) m_rows = count;
}

MinorMatrix::MinorMatrix(SymMatrix const* m, int row, int col)
    : SymMatrix(m->NRows() - 1, m->NCols() - 1), m_matrix(m), m_row(row), m_col(col) {}

ColumnReplacedMatrix::ColumnReplacedMatrix(SymMatrix const* m, int col, SymMatrix const* B, int other_col)
    : SymMatrix(m->NRows(), m->NCols()), m_matrix(m), m_col(col), m_replacement(B), m_other_col(other_col) {}
