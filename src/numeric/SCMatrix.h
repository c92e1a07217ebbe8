#pragma once

// Small numeric matrices over SCReal for the damped normal equations of the
// layout fitting: a counted handle SCMatrix over a dense, a diagonal or a
// transposed body. Operations return new bodies and never change their
// operands; products with a diagonal operand skip the inner product.
//
// Sizes are checked: an operation on operands of mismatched sizes returns a
// matrix of its nominal size filled with indeterminate values (Solve reports
// status 1 instead), and nothing is read outside a body.

#include <vector>

#include "algebra/SCPrimitiveReal.h"
#include "base/Downcast.h"
#include "base/RefCountObject.h"

class BaseSCMatrix : public RefCountObject {
public:
    ~BaseSCMatrix() override = default;
    // 0-based; the caller keeps indices in range.
    virtual SCReal Element(int i, int j) const = 0;
    virtual int NRows() const = 0;
    virtual int NCols() const = 0;
    // A new body of the same kind with the same elements.
    virtual BaseSCMatrix* Clone() const = 0;
    virtual bool IsDiagonal() const { return false; }
};

class SCMatrix : public PRefCountObject {
public:
    SCMatrix() = default;
    // Takes the new body (count 0) into its first handle.
    explicit SCMatrix(BaseSCMatrix* body) : PRefCountObject(body) {}
    SCMatrix(SCMatrix const&) = default;
    SCMatrix& operator=(SCMatrix const&) = default;
    virtual ~SCMatrix() = default;

    BaseSCMatrix* Body() const { return As<BaseSCMatrix>(m_object); }
    BaseSCMatrix* operator->() const { return Body(); }

    SCMatrix operator*(SCMatrix const& b) const;
    SCMatrix operator*(SCReal const& s) const;
    SCMatrix operator+(SCMatrix const& b) const;
    SCMatrix operator-(SCMatrix const& b) const;
    // Solution x of A x = b (column 0 of b) as a dense n x 1 matrix. For n > 1
    // status is 0, or 1 with a zero solution when the system is singular, an
    // entry is not finite or the sizes do not fit. For n = 1 the quotient is
    // returned and status is left alone unless an input is not finite.
    SCMatrix Solve(SCMatrix const& b, int& status) const;
    SCMatrix Diagonal() const;
    SCMatrix Transpose() const;
    // The larger of |a_00| and the largest element with its sign (not the
    // largest magnitude); 0 for an empty matrix.
    SCReal BiggestElement() const;
};

class DenseSCMatrix : public BaseSCMatrix {
public:
    // rows x cols zeros; a negative size counts as 0.
    DenseSCMatrix(int rows, int cols);
    // Every element of any matrix, through Element.
    explicit DenseSCMatrix(SCMatrix const& matrix);

    SCReal Element(int i, int j) const override { return m_elements[j + i * m_cols]; }
    int NRows() const override { return m_rows; }
    int NCols() const override { return m_cols; }
    BaseSCMatrix* Clone() const override;
    void SetElement(int i, int j, SCReal const& v) { m_elements[j + i * m_cols] = v; }
    SCReal const* Data() const { return m_elements.data(); }

private:
    std::vector<SCReal> m_elements; // row-major
    int m_rows;
    int m_cols;
};

class DiagonalSCMatrix : public BaseSCMatrix {
public:
    explicit DiagonalSCMatrix(int n);

    SCReal Element(int i, int j) const override { return i == j ? m_diagonal[i] : SCReal(0.0); }
    int NRows() const override { return m_n; }
    int NCols() const override { return m_n; }
    BaseSCMatrix* Clone() const override;
    bool IsDiagonal() const override { return true; }
    void SetElement(int i, SCReal const& v) { m_diagonal[i] = v; }
    SCReal const& Diagonal(int i) const { return m_diagonal[i]; }

    // D * M, M * D and D * D (both diagonal); a new body.
    SCMatrix ThisTimesMatrix(SCMatrix const& m) const;
    SCMatrix MatrixTimesThis(SCMatrix const& m) const;
    SCMatrix ThisTimesDiagonalMatrix(SCMatrix const& m) const;

private:
    std::vector<SCReal> m_diagonal;
    int m_n;
};

// A view of another matrix with rows and columns exchanged. It holds a handle
// on the matrix it shows, so writes into that body show through.
class TransposedSCMatrix : public BaseSCMatrix {
public:
    explicit TransposedSCMatrix(SCMatrix const& inner);

    SCReal Element(int i, int j) const override;
    int NRows() const override;
    int NCols() const override;
    BaseSCMatrix* Clone() const override;

private:
    SCMatrix m_inner;
};

SCMatrix operator*(SCReal const& s, SCMatrix const& m);

class SCMatrixTester {
public:
    // Self test of one damped normal-equation step on a fixed 6 x 3 system;
    // the result is the BiggestElement of the residual N x - r.
    static SCReal TestMatrices();
};
