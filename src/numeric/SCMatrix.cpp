/*
 * Carries out small matrix arithmetic through counted handles over dense, diagonal and transposed
 * bodies. Sizes are read through Rows and Cols, which count an empty handle as 0 x 0. A product
 * then picks its route: a diagonal operand only scales, two dense operands multiply straight from
 * their arrays, and other pairs go through the virtual Element. Solve copies its input into
 * scratch arrays for s_newgauss.
 */
#include "numeric/SCMatrix.h"

#include <vector>

#include "numeric/SSolve.h"

namespace {

int Rows(SCMatrix const& m) { return m ? m->NRows() : 0; }
int Cols(SCMatrix const& m) { return m ? m->NCols() : 0; }
bool IsDiagonalMatrix(SCMatrix const& m) { return m && m->IsDiagonal(); }

// Null for a diagonal or transposed body as well, which sends operator* to its Element loop.
DenseSCMatrix const* AsDense(SCMatrix const& m) { return m ? dynamic_cast<DenseSCMatrix const*>(m.Body()) : nullptr; }

DiagonalSCMatrix const* AsDiagonalBody(SCMatrix const& m) { return As<DiagonalSCMatrix>(m.Body()); }

// The answer to operands of mismatched sizes: the nominal size, indeterminate.
SCMatrix Indeterminate(int rows, int cols) {
    auto* body = new DenseSCMatrix(rows, cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) body->SetElement(i, j, SCReal(nt_indeterminate));
    return SCMatrix(body);
}

// The result is dense even for two diagonal operands. Reading through Element lets the kinds mix,
// so a diagonal matrix contributes zeros off its diagonal.
SCMatrix ElementWise(SCMatrix const& a, SCMatrix const& b, bool subtract) {
    int rows = Rows(a);
    int cols = Cols(a);
    if (Rows(b) != rows || Cols(b) != cols) return Indeterminate(rows, cols);
    auto* body = new DenseSCMatrix(rows, cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            SCReal x = a->Element(i, j);
            SCReal y = b->Element(i, j);
            body->SetElement(i, j, subtract ? x - y : x + y);
        }
    return SCMatrix(body);
}

} // namespace

// ---- bodies ----------------------------------------------------------------------

DenseSCMatrix::DenseSCMatrix(int rows, int cols) : m_rows(rows < 0 ? 0 : rows), m_cols(cols < 0 ? 0 : cols) {
    m_elements.assign(static_cast<size_t>(m_rows) * m_cols, SCReal(0.0));
}

DenseSCMatrix::DenseSCMatrix(SCMatrix const& matrix) : DenseSCMatrix(Rows(matrix), Cols(matrix)) {
    for (int i = 0; i < m_rows; ++i)
        for (int j = 0; j < m_cols; ++j) SetElement(i, j, matrix->Element(i, j));
}

BaseSCMatrix* DenseSCMatrix::Clone() const { return new DenseSCMatrix(*this); }

DiagonalSCMatrix::DiagonalSCMatrix(int n) : m_n(n < 0 ? 0 : n) { m_diagonal.assign(m_n, SCReal(0.0)); }

BaseSCMatrix* DiagonalSCMatrix::Clone() const { return new DiagonalSCMatrix(*this); }

// Scales row i of m by diagonal entry i. Only a diagonal shorter than the row count is refused;
// entries past the last row are not read. Diagonal (2, 3) times the rows (1, 4) and (5, 6) gives
// (2, 8) and (15, 18).
SCMatrix DiagonalSCMatrix::ThisTimesMatrix(SCMatrix const& m) const {
    int rows = Rows(m);
    int cols = Cols(m);
    if (m_n < rows) return Indeterminate(rows, cols);
    auto* body = new DenseSCMatrix(rows, cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) body->SetElement(i, j, m_diagonal[i] * m->Element(i, j));
    return SCMatrix(body);
}

SCMatrix DiagonalSCMatrix::MatrixTimesThis(SCMatrix const& m) const {
    int rows = Rows(m);
    int cols = Cols(m);
    if (m_n < cols) return Indeterminate(rows, cols);
    auto* body = new DenseSCMatrix(rows, cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) body->SetElement(i, j, m->Element(i, j) * m_diagonal[j]);
    return SCMatrix(body);
}

// Stays diagonal, so later products with the result keep the cheap route. Unlike the two methods
// above, it needs equal sizes.
SCMatrix DiagonalSCMatrix::ThisTimesDiagonalMatrix(SCMatrix const& m) const {
    if (!IsDiagonalMatrix(m) || Rows(m) != m_n) return Indeterminate(m_n, m_n);
    DiagonalSCMatrix const* other = AsDiagonalBody(m);
    auto* body = new DiagonalSCMatrix(m_n);
    for (int i = 0; i < m_n; ++i) body->SetElement(i, m_diagonal[i] * other->Diagonal(i));
    return SCMatrix(body);
}

TransposedSCMatrix::TransposedSCMatrix(SCMatrix const& inner) : m_inner(inner) {}

SCReal TransposedSCMatrix::Element(int i, int j) const { return m_inner->Element(j, i); }
int TransposedSCMatrix::NRows() const { return Cols(m_inner); }
int TransposedSCMatrix::NCols() const { return Rows(m_inner); }

// Clones the inner body too, so later writes to the original matrix do not show in the copy;
// copying the handle alone would share it.
BaseSCMatrix* TransposedSCMatrix::Clone() const {
    return new TransposedSCMatrix(m_inner ? SCMatrix(m_inner->Clone()) : SCMatrix());
}

// ---- handle operations ---------------------------------------------------------------

SCMatrix SCMatrix::operator*(SCMatrix const& b) const {
    if (IsDiagonalMatrix(*this)) {
        DiagonalSCMatrix const* d = AsDiagonalBody(*this);
        return IsDiagonalMatrix(b) ? d->ThisTimesDiagonalMatrix(b) : d->ThisTimesMatrix(b);
    }
    if (IsDiagonalMatrix(b)) return AsDiagonalBody(b)->MatrixTimesThis(*this);
    int rows = Rows(*this);
    int inner = Cols(*this);
    int cols = Cols(b);
    if (Rows(b) != inner) return Indeterminate(rows, cols);
    auto* body = new DenseSCMatrix(rows, cols);
    DenseSCMatrix const* x = AsDense(*this);
    DenseSCMatrix const* y = AsDense(b);
    if (x && y) {
        // Both stored: the same sums straight from the arrays.
        SCReal const* p = x->Data();
        SCReal const* q = y->Data();
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                SCReal sum(0.0);
                // Row i of the left factor starts at i * inner, and going down a column of the
                // right factor advances by cols. For 2 x 3 times 3 x 4, element (1, 2) sums p[3] *
                // q[2], p[4] * q[6] and p[5] * q[10].
                for (int k = 0; k < inner; ++k) sum += p[k + i * inner] * q[j + k * cols];
                body->SetElement(i, j, sum);
            }
        return SCMatrix(body);
    }
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            SCReal sum(0.0);
            for (int k = 0; k < inner; ++k) sum += (*this)->Element(i, k) * b->Element(k, j);
            body->SetElement(i, j, sum);
        }
    return SCMatrix(body);
}

SCMatrix SCMatrix::operator*(SCReal const& s) const {
    int rows = Rows(*this);
    int cols = Cols(*this);
    if (IsDiagonalMatrix(*this)) {
        DiagonalSCMatrix const* d = AsDiagonalBody(*this);
        auto* body = new DiagonalSCMatrix(rows);
        for (int i = 0; i < rows; ++i) body->SetElement(i, d->Diagonal(i) * s);
        return SCMatrix(body);
    }
    auto* body = new DenseSCMatrix(rows, cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) body->SetElement(i, j, (*this)->Element(i, j) * s);
    return SCMatrix(body);
}

SCMatrix operator*(SCReal const& s, SCMatrix const& m) { return m * s; }

SCMatrix SCMatrix::operator+(SCMatrix const& b) const { return ElementWise(*this, b, false); }
SCMatrix SCMatrix::operator-(SCMatrix const& b) const { return ElementWise(*this, b, true); }

SCMatrix SCMatrix::Solve(SCMatrix const& b, int& status) const {
    int n = Rows(*this);
    auto* body = new DenseSCMatrix(n, 1);
    // The handle takes the body first, so the early returns hand back this zero column, and later
    // writes through body still show in result.
    SCMatrix result(body);
    if (n == 0 || Cols(*this) < n || Rows(b) < n || Cols(b) < 1) {
        status = 1;
        return result;
    }
    // A single equation is divided directly, without the 1e-12 pivot test. Success leaves status
    // alone, so the caller has to set it beforehand.
    if (n == 1) {
        SCReal a = (*this)->Element(0, 0);
        SCReal v = b->Element(0, 0);
        if (!s_isfinite(a) || !s_isfinite(v)) status = 1;
        else body->SetElement(0, 0, v * a.inverse());
        return result;
    }
    // s_newgauss destroys its matrix and right side, so it gets copies and the operands keep their
    // values. x starts at zero and is written only on success, which makes a failed solve return
    // zeros.
    std::vector<SCReal> work(static_cast<size_t>(n) * n);
    std::vector<SCReal> rhs(n);
    std::vector<SCReal> x(n, SCReal(0.0));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) work[i * n + j] = (*this)->Element(i, j);
        rhs[i] = b->Element(i, 0);
    }
    int singular = 0;
    status = s_newgauss(n, work.data(), rhs.data(), x.data(), &singular, n);
    for (int k = 0; k < n; ++k) body->SetElement(k, 0, x[k]);
    return result;
}

SCMatrix SCMatrix::Diagonal() const {
    int n = Rows(*this);
    auto* body = new DiagonalSCMatrix(n);
    // A matrix with fewer columns than rows leaves the last entries zero: 3 x 2 gives a 3 x 3
    // result whose entry 2 is 0.
    int available = n < Cols(*this) ? n : Cols(*this);
    for (int i = 0; i < available; ++i) body->SetElement(i, (*this)->Element(i, i));
    return SCMatrix(body);
}

// The transposed body does not report IsDiagonal, so even the transpose of a diagonal matrix takes
// the general product route.
SCMatrix SCMatrix::Transpose() const { return SCMatrix(new TransposedSCMatrix(*this)); }

SCReal SCMatrix::BiggestElement() const {
    int rows = Rows(*this);
    int cols = Cols(*this);
    if (rows == 0 || cols == 0) return SCReal(0.0);
    // Only the first element counts by magnitude: the row (-3, 2) gives 3, while (2, -3) gives 2.
    SCReal biggest = fabs((*this)->Element(0, 0));
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            SCReal e = (*this)->Element(i, j);
            if (e > biggest) biggest = e;
        }
    return biggest;
}

// ---- self test ---------------------------------------------------------------------------

SCReal SCMatrixTester::TestMatrices() {
    static constexpr double kA[6][3] = {{0.2, 0.3, 0},    {0.3, 0.2, -0.3}, {1, -1, 1.3},
                                        {-0.1, 0.1, 0.1}, {0.5, 0.6, 0.4},  {-0.6, -0.8, -0.3}};
    static constexpr double kB[6] = {1, 2, -1, 0, 3, -2};
    static constexpr double kW[6] = {1, 3, 4, 0.21, 1, 1};
    auto* a = new DenseSCMatrix(6, 3);
    auto* b = new DenseSCMatrix(6, 1);
    auto* w = new DiagonalSCMatrix(6);
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 3; ++j) a->SetElement(i, j, SCReal(kA[i][j]));
        b->SetElement(i, 0, SCReal(kB[i]));
        w->SetElement(i, SCReal(kW[i]));
    }
    SCMatrix A(a);
    SCMatrix B(b);
    SCMatrix W(w);
    // The leftmost product runs first: the view times the diagonal W gives a dense 3 x 6 matrix,
    // so multiplying by A uses the array loop.
    SCMatrix N = A.Transpose() * W * A;
    // The damping multiplies the diagonal by 1.5: entry (0, 0) goes from 4.9221 to 7.38315.
    N = N + SCReal(0.5) * N.Diagonal();
    SCMatrix r = A.Transpose() * W * B;
    int status = 0;
    SCMatrix x = N.Solve(r, status);
    return (N * x - r).BiggestElement();
}
