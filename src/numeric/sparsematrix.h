#pragma once

// Square matrices whose rows are coefficient lists (term power p of row k is
// the element in column p; absent powers are zero), the hybrid Bezout matrix of
// two polynomials in one variable, and its determinant by a Laplace expansion
// that follows only the stored terms of each row.

#include <vector>

#include "algebra/polynomial.h"

// The cofactor signs of the columns still available at one level of the
// expansion: +1 or -1 for an available column, 0 for a used one. The nonzero
// entries, by increasing column, alternate +1, -1, ... starting with +1.
class DeterminantSignAllocator {
public:
    explicit DeterminantSignAllocator(int n);

    // Marks column c used and re-signs the columns after it.
    void EliminateColumn(int c);
    // 0 for a used column or one outside the table.
    int Sign(int c) const { return c >= 0 && c < m_count ? m_signs[c] : 0; }
    int Count() const { return m_count; }

private:
    int m_count;
    std::vector<int> m_signs;
};

class SparseMatrix {
public:
    // n empty rows.
    explicit SparseMatrix(int n);
    // The Bezout matrix of two polynomials in the same variable; its size is the
    // larger degree.
    SparseMatrix(Polynomial const& P, Polynomial const& Q);

    // Row k shares the list (copy on write); k out of range does nothing.
    void SetRow(int k, SCoefficientList const& list);
    SCoefficientList const& Row(int k) const { return m_rows[k]; }
    int Size() const { return m_n; }

    // 1 for the empty matrix.
    SymScalar Determinant() const;
    // The determinant of rows row..n-1 over the columns signs marks available.
    // Terms of power n or more lie outside the matrix and are ignored.
    SymScalar Determinant(int row, DeterminantSignAllocator const& signs) const;

    // Fills the rows from F (the higher degree) and G.
    void InitializeImplicitizationMatrix(Polynomial const& F, Polynomial const& G);
    // Row k becomes Bezout row i of F and G (G already raised to F's degree);
    // d is not used.
    void BezoutRow(Polynomial const& F, Polynomial const& G, int i, int k, int d);

private:
    std::vector<SCoefficientList> m_rows;
    int m_n;
};
