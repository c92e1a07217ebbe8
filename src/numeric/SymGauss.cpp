/*
 * Solves linear equations with integer coefficients and symbolic right-hand sides by Gaussian
 * elimination that keeps the coefficients integers. For each pivot position the solver picks an
 * entry, swaps it into place and clears the column below it, applying the same row operations to
 * the right-hand sides. Column swaps are recorded in the matrix's index map and repeated on the
 * row of starting values, so that free unknowns get the right value and the solution can be put
 * back in its original order. The matrices are changed in place, and a failed solve leaves them
 * partly reduced.
 */
#include "numeric/SymGauss.h"

#include <climits>
#include <cstdint>
#include <string>
#include <utility>

#include "algebra/RValueLeaves.h"
#include "algebra/Rational.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "numeric/SymMatrix.h"

namespace {

// Shared by all solves and null until set; a system with free unknowns cannot be solved without
// it.
AngleParameterFactory g_parameter_factory = nullptr;

// Magnitudes in 64 bits: the magnitude of INT_MIN does not fit in an int.
int64_t Magnitude(int v) { return v < 0 ? -static_cast<int64_t>(v) : v; }

// Euclid's algorithm on magnitudes. A zero argument gives 1 rather than the other number, so the
// result can be divided by without a check.
int64_t Gcd64(int64_t a, int64_t b) {
    if (a == 0 || b == 0) return 1;
    while (b != 0) {
        int64_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

bool FitsInt(int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

// Replaces a trailing comma by the closing bracket, or appends it.
void Close(CEString& text, wchar_t bracket) {
    if (!text.empty() && text.back() == L',') text.back() = bracket;
    else text.push_back(bracket);
}

} // namespace

void SetAngleParameterFactory(AngleParameterFactory factory) { g_parameter_factory = factory; }
AngleParameterFactory GetAngleParameterFactory() { return g_parameter_factory; }

// ---- integer matrix ----------------------------------------------------------------

IntegerMatrix::IntegerMatrix(int rows, int cols)
    : m_rows(rows < 0 ? 0 : rows),
      m_cols(cols < 0 ? 0 : cols),
      m_coefficients(static_cast<size_t>(m_rows) * m_cols, 0),
      m_index_map(m_cols) {
    // Entry j names the original column now standing at position j, which at the start is j
    // itself.
    for (int j = 0; j < m_cols; ++j) m_index_map[j] = j;
}

void IntegerMatrix::SwapRows(int a, int b) {
    if (a < 0 || b < 0 || a >= m_rows || b >= m_rows || a == b) return;
    for (int j = 0; j < m_cols; ++j) std::swap((*this)(a, j), (*this)(b, j));
}

void IntegerMatrix::SwapColumns(int a, int b) {
    if (a < 0 || b < 0 || a >= m_cols || b >= m_cols || a == b) return;
    for (int i = 0; i < m_rows; ++i) std::swap((*this)(i, a), (*this)(i, b));
    // The map moves with the coefficients. After swapping columns 0 and 2 of three it reads 2, 1,
    // 0, and the value solved at position 0 belongs to unknown 2.
    std::swap(m_index_map[a], m_index_map[b]);
}

void IntegerMatrix::LowerRowCount(int count) {
    // The count can only shrink; the coefficients of the dropped rows stay in storage.
    if (count >= 0 && count <= m_rows) m_rows = count;
}

// ---- elimination ---------------------------------------------------------------------

bool AngleGauss::Solve(DenseMatrix& X) {
    IntegerMatrix& M = *m_M;
    int cols = M.NCols();
    // The starting values in m_S need one entry for each unknown, because they are swapped along
    // with the columns and read when free unknowns get their parameters.
    if (m_R->NRows() != M.NRows() || m_R->NCols() < 1 || m_S->NRows() < 1 || m_S->NCols() != cols ||
        X.NRows() != cols || X.NCols() < 1)
        return false;
    for (int k = 0; k < M.NRows(); ++k) {
        int row = 0;
        int col = 0;
        if (!BestPivot(k, row, col)) {
            // The remaining equations are zero in every remaining column.
            M.LowerRowCount(k);
            m_R->LowerRowCount(k);
            break;
        }
        DoPivot(k, row, col);
        if (!Eliminate(k)) return false;
    }
    // Fewer rows than columns leaves free unknowns, and back substitution calls the factory for
    // each of them without testing it. A system of full column rank gets by without a factory.
    if (M.NRows() < cols && !g_parameter_factory) return false;
    DenseMatrix Y(X.NRows(), 1);
    Backsubstitute(Y);
    SwapSolutionIndexes(M.ColumnIndexMap(), Y, X);
    return true;
}

// Searches the block from (k, k) on, column by column, for the smallest nonzero magnitude; the
// first one found wins ties. Small pivots keep the multipliers and so the growth of the integers
// down, and since nothing can beat 1, the search ends there. Returns 0 when the block is all zero
// or empty, as when k has reached the column count.
int AngleGauss::BestPivot(int k, int& row, int& col) const {
    IntegerMatrix const& M = *m_M;
    int64_t best = 0;
    for (int c = k; c < M.NCols(); ++c)
        for (int r = k; r < M.NRows(); ++r) {
            int64_t magnitude = Magnitude(M(r, c));
            if (magnitude == 0) continue;
            if (magnitude == 1) {
                row = r;
                col = c;
                return 1;
            }
            if (best == 0 || magnitude < best) {
                best = magnitude;
                row = r;
                col = c;
            }
        }
    return best != 0 ? 1 : 0;
}

// The right-hand sides must follow the row swap and the starting values the column swap, or they
// would belong to other equations and unknowns.
void AngleGauss::DoPivot(int k, int row, int col) {
    m_M->SwapRows(k, row);
    m_R->SwapRows(k, row);
    m_M->SwapColumns(k, col);
    m_S->SwapColumns(k, col);
}

// Clears column k below the pivot without fractions: row b becomes v times itself minus w times
// row k. With pivot 4 and entry 6 the divisor is 2, so w = 3 and v = 2, and the entry becomes 2 *
// 6 - 3 * 4 = 0. Returns false when a new coefficient would not fit in an int.
bool AngleGauss::Eliminate(int k) {
    IntegerMatrix& M = *m_M;
    int64_t pivot = M(k, k);
    for (int b = k + 1; b < M.NRows(); ++b) {
        int64_t g = Gcd64(Magnitude(M(b, k)), Magnitude(M(k, k)));
        int64_t w = M(b, k) / g;
        int64_t v = w != 0 ? pivot / g : 1;
        if (w == 0) continue; // v = 1, w = 0: the row stays as it is
        // Every entry of the row is checked before any is written.
        for (int c = k; c < M.NCols(); ++c) {
            int64_t value = 0;
            // Each product is at most 2^62 in magnitude and fits in 64 bits, but their difference
            // can reach 2^63, hence the checked subtraction.
            if (__builtin_sub_overflow(v * M(b, c), w * M(k, c), &value) || !FitsInt(value)) return false;
        }
        for (int c = k; c < M.NCols(); ++c) M(b, c) = static_cast<int>(v * M(b, c) - w * M(k, c));
        SymScalar sv(static_cast<int>(v));
        SymScalar sw(static_cast<int>(w));
        for (int i = 0; i < m_R->NCols(); ++i)
            (*m_R)(b, i) = (m_R->Element(b, i) * sv - m_R->Element(k, i) * sw)->Evaluate();
    }
    return true;
}

// Columns from r on have no pivot; each gets a fresh parameter, created with the starting value of
// that unknown. The pivot unknowns then follow from the last row upwards, since each row needs the
// values to its right. Dividing by M(k, k) is possible because a pivot is never zero. Only column
// 0 of the right-hand sides is used.
void AngleGauss::Backsubstitute(DenseMatrix& Y) {
    IntegerMatrix const& M = *m_M;
    int r = M.NRows();
    int c = M.NCols();
    for (int j = r; j < c; ++j) {
        SymScalar p = g_parameter_factory(m_model, m_S->Element(0, j).RealValue());
        Y(j, 0) = p;
        if (m_parameters) m_parameters->add(p);
    }
    for (int k = (r < c ? r : c) - 1; k >= 0; --k) {
        SymScalar sum(0);
        for (int j = k + 1; j < c; ++j) sum += SymScalar(M(k, j)) * Y.Element(j, 0);
        Y(k, 0) = (m_R->Element(k, 0) - sum) / SymScalar(M(k, k));
    }
}

void AngleGauss::SwapSolutionIndexes(int const* map, DenseMatrix& Y, DenseMatrix& X) {
    // Y is in the swapped column order and X in the original one, so X must be a separate matrix.
    for (int i = 0; i < Y.NRows(); ++i) X(map[i], 0) = Y.Element(i, 0);
}

// ---- integer helpers ------------------------------------------------------------------

int AngleGauss::gcd(int a, int b) {
    int64_t g = Gcd64(Magnitude(a), Magnitude(b));
    // The result is 0 only when the divisor is 2^31, as for INT_MIN with itself, which does not
    // fit in an int.
    return FitsInt(g) ? static_cast<int>(g) : 0;
}

int AngleGauss::lcm(int a, int b) {
    int64_t g = Gcd64(Magnitude(a), Magnitude(b));
    // Dividing first keeps the product within 64 bits. The sign follows the arguments: -4 and 6
    // give -2 * 6 = -12. A result too large for an int is reported as 0, which is also the answer
    // when an argument is 0.
    int64_t l = (static_cast<int64_t>(a) / g) * b;
    return FitsInt(l) ? static_cast<int>(l) : 0;
}

int AngleGauss::RowGCD(int r) const {
    IntegerMatrix const& M = *m_M;
    int64_t g = 0;
    for (int c = 0; c < M.NCols(); ++c) {
        int64_t magnitude = Magnitude(M(r, c));
        // Zeros have to be skipped, because Gcd64 would answer 1 for them. The row 0, 6, -9 gives
        // 3, and a row of zeros gives 0.
        if (magnitude == 0) continue;
        g = g == 0 ? magnitude : Gcd64(g, magnitude);
    }
    return FitsInt(g) ? static_cast<int>(g) : 0;
}

// Divides an equation by the common divisor of its coefficients. The row 6, -9 becomes 2, -3 and
// its right-hand side is multiplied by the exact fraction 1/3, so the solutions stay the same. A
// divisor of 0 or 1 leaves the row alone.
void AngleGauss::RemoveRowContent(int r) {
    int g = RowGCD(r);
    if (g <= 1) return;
    IntegerMatrix& M = *m_M;
    for (int c = 0; c < M.NCols(); ++c) M(r, c) /= g;
    SymScalar factor = RVRational::Simplify(Rational(LongInteger(1), LongInteger(g)));
    for (int i = 0; i < m_R->NCols(); ++i) (*m_R)(r, i) = m_R->Element(r, i) * factor;
}

// ---- debugging text -----------------------------------------------------------------------

CEString AngleGauss::DebugPrintVector(DenseMatrix const& V) {
    // Entries are listed row after row in one flat list, whatever the shape; an empty matrix
    // prints as [].
    CEString text("[");
    for (int i = 0; i < V.NRows(); ++i)
        for (int j = 0; j < V.NCols(); ++j) {
            SymScalar e = V.Element(i, j);
            e.OwnContents();
            e.ExpandTop();
            text += e.AsMaple();
            text.push_back(L',');
        }
    Close(text, L']');
    return text;
}

// Each row gets its own brackets, so rows 1, 2 and 3, 4 print as [[1,2],[3,4]].
CEString AngleGauss::DebugPrintMatrix(IntegerMatrix const& M) {
    CEString text("[");
    for (int i = 0; i < M.NRows(); ++i) {
        text.push_back(L'[');
        for (int j = 0; j < M.NCols(); ++j) {
            text += CEString(std::to_string(M(i, j)));
            text.push_back(L',');
        }
        Close(text, L']');
        text.push_back(L',');
    }
    Close(text, L']');
    return text;
}
