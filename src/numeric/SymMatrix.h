#pragma once

// Exact linear algebra over symbolic scalars: determinants by Laplace
// expansion, Cramer's rule without division, adjugates and products. Minors
// and column-replaced matrices are views, so no submatrix is ever copied.
// Nothing is simplified beyond what SymScalar arithmetic does.
//
// Result matrices are supplied by the caller; an operation whose operands or
// result do not have the sizes it needs leaves the result unchanged.

#include <vector>

#include "algebra/SymScalar.h"

class DenseMatrix;

class SymMatrix {
public:
    SymMatrix(int rows, int cols) : m_rows(rows < 0 ? 0 : rows), m_cols(cols < 0 ? 0 : cols) {}
    // 0-based; the caller keeps indices in range.
    virtual SymScalar Element(int i, int j) const = 0;
    virtual int NRows() const { return m_rows; }
    virtual int NCols() const { return m_cols; }
    virtual ~SymMatrix() = default;

    // The determinant of a square matrix; 1 for the empty matrix, an error
    // leaf for a matrix that is not square.
    SymScalar Determinant() const;
    // X(j, i) = det(A with column j replaced by column i of B); X is
    // NCols(A) x NCols(B).
    void SolveTimesDeterminant(SymMatrix const& B, DenseMatrix& X) const;
    // X = A^-1 B.
    void Solve(SymMatrix const& B, DenseMatrix& X) const;
    // X = adjugate of A (NRows(A) x NCols(A)).
    void InverseTimesDeterminant(DenseMatrix& X) const;
    void Inverse(DenseMatrix& X) const;
    // X = A B, formed only when A is square, B has at least NRows(A) rows, and
    // X has B's row and column counts.
    void MultiplyMatrix(SymMatrix const& B, DenseMatrix& X) const;

protected:
    int m_rows;
    int m_cols;
};

// Stored elements, row-major, with a column index map that records column
// exchanges.
class DenseMatrix : public SymMatrix {
public:
    // rows x cols integer zeros; the map starts as 0, 1, ..., cols - 1.
    DenseMatrix(int rows, int cols);

    SymScalar Element(int i, int j) const override { return m_elements[j + i * m_cols]; }
    // The stored handle, for assignment in place.
    SymScalar& operator()(int i, int j) { return m_elements[j + i * m_cols]; }
    int const* ColumnIndexMap() const { return m_index_map.data(); }
    int* ColumnIndexMap() { return m_index_map.data(); }

    void MultiplyByScalar(SymScalar const& s);
    // Exchanges two rows (the map is not changed); indices out of range do nothing.
    void SwapRows(int a, int b);
    // Exchanges two columns and their entries of the map.
    void SwapColumns(int a, int b);
    // Drops the rows from count on (their storage stays); a count outside
    // 0 .. NRows() does nothing.
    void LowerRowCount(int count);

private:
    std::vector<SymScalar> m_elements;
    std::vector<int> m_index_map;
};

// m without one row and one column; m must outlive the view.
class MinorMatrix : public SymMatrix {
public:
    MinorMatrix(SymMatrix const* m, int row, int col);
    SymScalar Element(int i, int j) const override {
        return m_matrix->Element(i < m_row ? i : i + 1, j < m_col ? j : j + 1);
    }

private:
    SymMatrix const* m_matrix;
    int m_row;
    int m_col;
};

// m with column col taken from column other_col of B; both outlive the view.
class ColumnReplacedMatrix : public SymMatrix {
public:
    ColumnReplacedMatrix(SymMatrix const* m, int col, SymMatrix const* B, int other_col);
    SymScalar Element(int i, int j) const override {
        return j == m_col ? m_replacement->Element(i, m_other_col) : m_matrix->Element(i, j);
    }

private:
    SymMatrix const* m_matrix;
    int m_col;
    SymMatrix const* m_replacement;
    int m_other_col;
};
