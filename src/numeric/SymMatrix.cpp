/*
 * Computes determinants of symbolic matrices and builds linear solving and inversion on them.
 * Determinant copies the cells into one flat array and passes CellDeterminant lists of row and
 * column indices, so the recursion narrows the lists and leaves the cells in place. At each level
 * from size 3 up, a CellGraph of the nonzero cells tells whether the matrix falls into independent
 * blocks and, if not, which line to expand along. SolveTimesDeterminant and
 * InverseTimesDeterminant take determinants of views over the operands, and Solve and Inverse then
 * divide by the determinant.
 */
#include "numeric/SymMatrix.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "algebra/RValueLeaves.h"

namespace {

bool HasSize(SymMatrix const& m, int rows, int cols) { return m.NRows() == rows && m.NCols() == cols; }

// Only the integer zero is a zero of the structure: a small decimal is a value like any other.
bool ExactZero(SymScalar const& s) { return s.type() == rv_integer && s.IsZero(); }

// The rows and columns of a square submatrix as the vertices of one graph, rows first, joined
// where a cell is not an exact zero. The determinant is the signed product of the determinants
// of the graph's components (zero when a component is not square), and a Laplace expansion along
// a line whose removal splits the graph gives minors that split: independent parts of a system
// (a block-diagonal matrix, or one with a replaced column) then cost the sum of their parts
// rather than their product.
class CellGraph {
public:
    // rows and cols pick the submatrix out of cells, whose full rows are stride long. Vertex i
    // below m_size is the i-th listed row and m_size + j the j-th listed column, so vertices are
    // positions in the lists and not indices of the full matrix.
    CellGraph(std::vector<SymScalar> const& cells, int stride, std::vector<int> const& rows,
              std::vector<int> const& cols)
        : m_size(static_cast<int>(rows.size())), m_adjacent(2 * rows.size()) {
        for (int i = 0; i < m_size; ++i)
            for (int j = 0; j < m_size; ++j) {
                if (ExactZero(cells[static_cast<std::size_t>(rows[i]) * stride + cols[j]])) continue;
                m_adjacent[i].push_back(m_size + j);
                // Each cell is entered from both ends, so the degree of a vertex is the number of
                // nonzero cells in that row or column.
                m_adjacent[m_size + j].push_back(i);
                ++m_nonzero;
            }
    }

    int Size() const { return m_size; }
    bool Dense() const { return m_nonzero == m_size * m_size; }
    // A vertex without neighbours is a row or column of exact zeros, which makes the determinant
    // zero.
    bool HasEmptyLine() const {
        for (auto const& around : m_adjacent)
            if (around.empty()) return true;
        return false;
    }
    std::size_t Degree(int vertex) const { return m_adjacent[vertex].size(); }

    // The component of each vertex, numbered in order of their first vertex.
    std::vector<int> Components(int& count) const {
        // -1 marks a vertex not reached yet. Vertices are numbered when pushed, not when popped,
        // so none is pushed twice.
        std::vector<int> component(m_adjacent.size(), -1);
        count = 0;
        std::vector<int> stack;
        for (int start = 0; start < static_cast<int>(m_adjacent.size()); ++start) {
            if (component[start] >= 0) continue;
            component[start] = count;
            stack.push_back(start);
            while (!stack.empty()) {
                const int v = stack.back();
                stack.pop_back();
                for (int w : m_adjacent[v])
                    if (component[w] < 0) {
                        component[w] = count;
                        stack.push_back(w);
                    }
            }
            ++count;
        }
        return component;
    }

    // The line with the fewest cells among those whose removal splits the graph (the lowest
    // vertex on a tie), or -1 when none does. The graph is connected.
    int SplittingLine() const {
        // Depth-first search for cut vertices with an explicit stack. order is the time a vertex
        // was reached, and low the earliest time reachable from its subtree using one edge outside
        // the search tree. The search starts at vertex 0 and would miss anything not connected to
        // it, so CellDeterminant calls this after ruling out several components.
        const int vertices = static_cast<int>(m_adjacent.size());
        std::vector<int> order(vertices, -1), low(vertices, 0), parent(vertices, -1), children(vertices, 0);
        std::vector<char> splits(vertices, 0);
        std::vector<std::pair<int, std::size_t>> stack{{0, 0}};
        int time = 0;
        order[0] = low[0] = time++;
        while (!stack.empty()) {
            auto& [v, next] = stack.back();
            if (next < m_adjacent[v].size()) {
                // next is advanced before the push because emplace_back can move the stack's
                // storage and leave v and next dangling; neither is used after it.
                const int w = m_adjacent[v][next++];
                if (order[w] < 0) {
                    parent[w] = v;
                    ++children[v];
                    order[w] = low[w] = time++;
                    stack.emplace_back(w, 0);
                } else if (w != parent[v]) {
                    low[v] = std::min(low[v], order[w]);
                }
                continue;
            }
            // Copied out, since v refers to the entry about to be popped.
            const int done = v;
            stack.pop_back();
            const int up = parent[done];
            if (up < 0) continue;
            low[up] = std::min(low[up], low[done]);
            // Nothing below done reaches above up, so removing up cuts that subtree off. The root
            // has nothing above it and would pass this test for any child, so it is left out here
            // and judged by its number of children.
            if (parent[up] >= 0 && low[done] >= order[up]) splits[up] = 1;
        }
        if (children[0] > 1) splits[0] = 1;
        int best = -1;
        for (int v = 0; v < vertices; ++v)
            if (splits[v] && (best < 0 || Degree(v) < Degree(best))) best = v;
        return best;
    }

private:
    int m_size;
    std::size_t m_nonzero = 0;
    std::vector<std::vector<int>> m_adjacent;
};

// The parity of the permutation that lists the indices in this order.
bool OddOrder(std::vector<int> const& order) {
    // Counts inversions: 1, 0, 2 has one pair out of order and is odd, while 2, 0, 1 has two and
    // is even.
    bool odd = false;
    for (std::size_t a = 0; a < order.size(); ++a)
        for (std::size_t b = a + 1; b < order.size(); ++b)
            if (order[a] > order[b]) odd = !odd;
    return odd;
}

// Needs at least one row and as many columns as rows. The recursion keeps to this: a minor is
// taken from size 3 or more, and a component has at least one row and one column because empty
// lines were ruled out first.
SymScalar CellDeterminant(std::vector<SymScalar> const& cells, int stride, std::vector<int> const& rows,
                          std::vector<int> const& cols) {
    auto cell = [&](int i, int j) -> SymScalar const& {
        return cells[static_cast<std::size_t>(rows[i]) * stride + cols[j]];
    };
    const int n = static_cast<int>(rows.size());
    if (n == 1) return cell(0, 0);
    if (n == 2) {
        SymScalar a = cell(0, 0) * cell(1, 1);
        SymScalar b = cell(0, 1) * cell(1, 0);
        return a - b;
    }
    CellGraph graph(cells, stride, rows, cols);
    int line = 0;
    // In a full matrix no line splits the graph and all lines have equal cost, so the search is
    // skipped and the first row is used.
    if (!graph.Dense()) {
        if (graph.HasEmptyLine()) return SymScalar(0);
        int count = 0;
        const std::vector<int> component = graph.Components(count);
        if (count > 1) {
            // Rows and columns regrouped by component, each group in its own order.
            std::vector<int> row_order, col_order;
            SymScalar product(1);
            bool first = true;
            for (int c = 0; c < count; ++c) {
                std::vector<int> part_rows, part_cols;
                for (int i = 0; i < n; ++i)
                    if (component[i] == c) {
                        part_rows.push_back(rows[i]);
                        row_order.push_back(i);
                    }
                for (int j = 0; j < n; ++j)
                    if (component[n + j] == c) {
                        part_cols.push_back(cols[j]);
                        col_order.push_back(j);
                    }
                // A block with more rows than columns, or the reverse, has dependent lines, so the
                // whole determinant is zero.
                if (part_rows.size() != part_cols.size()) return SymScalar(0);
                SymScalar part = CellDeterminant(cells, stride, part_rows, part_cols);
                // The first part replaces the initial 1, so no factor of 1 is multiplied into the
                // expression.
                product = first ? part : product * part;
                first = false;
            }
            // Grouping the blocks permutes rows and columns, and each odd permutation flips the
            // sign. With cells only at (0,1), (1,0) and (2,2), the rows come out as 0, 1, 2 and
            // the columns as 1, 0, 2, so the product is negated.
            return OddOrder(row_order) != OddOrder(col_order) ? -product : product;
        }
        line = graph.SplittingLine();
        // No line splits the graph, so the one with the fewest nonzero cells is taken, as it needs
        // the fewest minors; the strict comparison keeps the lowest vertex on a tie.
        if (line < 0) {
            line = 0;
            for (int v = 1; v < 2 * n; ++v)
                if (graph.Degree(v) < graph.Degree(line)) line = v;
        }
    }
    // Laplace expansion along the line, over its cells that are not exact zeros.
    const bool along_row = line < n;
    // Turns the vertex back into a position: with n = 4, vertex 6 is column 2.
    const int at = along_row ? line : line - n;
    SymScalar sum(0);
    for (int k = 0; k < n; ++k) {
        SymScalar const& element = along_row ? cell(at, k) : cell(k, at);
        if (ExactZero(element)) continue;
        std::vector<int> minor_rows, minor_cols;
        minor_rows.reserve(n - 1);
        minor_cols.reserve(n - 1);
        for (int i = 0; i < n; ++i)
            if (i != (along_row ? at : k)) minor_rows.push_back(rows[i]);
        for (int j = 0; j < n; ++j)
            if (j != (along_row ? k : at)) minor_cols.push_back(cols[j]);
        SymScalar term = element * CellDeterminant(cells, stride, minor_rows, minor_cols);
        // The sign follows the positions within the current submatrix. Indices of the full matrix
        // would give wrong signs once earlier lines are removed. The sum at + k serves for a row
        // and for a column alike.
        sum += ((at + k) % 2 == 1) ? -term : term;
    }
    return sum;
}

} // namespace

// ---- determinant and Cramer's rule -------------------------------------------------

SymScalar SymMatrix::Determinant() const {
    int n = NRows();
    if (n != NCols()) return SymScalar(new RVError());
    // The empty matrix is answered here because CellDeterminant has no case for it.
    if (n == 0) return SymScalar(1);
    std::vector<SymScalar> cells;
    cells.reserve(static_cast<std::size_t>(n) * n);
    // Each element is fetched once through the virtual Element, so a view's index mapping is not
    // repeated during the recursion.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) cells.push_back(Element(i, j));
    std::vector<int> lines(n);
    std::iota(lines.begin(), lines.end(), 0);
    return CellDeterminant(cells, n, lines, lines);
}

// Cramer's rule with the division left out. For A with rows (2, 1) and (1, 3) and B = (3, 5), the
// replaced determinants are 4 and 7; Solve then divides by det A = 5 to get 4/5 and 7/5. X is
// written while A and B are still being read, so it must be a separate matrix.
void SymMatrix::SolveTimesDeterminant(SymMatrix const& B, DenseMatrix& X) const {
    int n = NCols();
    if (NRows() != n || B.NRows() != n || !HasSize(X, n, B.NCols())) return;
    for (int i = 0; i < B.NCols(); ++i)
        for (int j = 0; j < n; ++j) X(j, i) = ColumnReplacedMatrix(this, j, &B, i).Determinant();
}

void SymMatrix::Solve(SymMatrix const& B, DenseMatrix& X) const {
    int n = NCols();
    // Repeats the callee's test because that one returns silently, and X would then be scaled
    // without having been computed.
    if (NRows() != n || B.NRows() != n || !HasSize(X, n, B.NCols())) return;
    SolveTimesDeterminant(B, X);
    SymScalar d = Determinant();
    X.MultiplyByScalar(SymScalar(1) / d);
}

// The adjugate is the transposed matrix of signed minors. Sizes 1 and 2 are written out directly.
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
                // Row j and column i are removed for the entry at (i, j); the swapped indices do
                // the transposing.
                SymScalar minor = MinorMatrix(this, j, i).Determinant();
                X(i, j) = ((i + j) % 2 == 1) ? -minor : minor;
            }
    }
}

void SymMatrix::Inverse(DenseMatrix& X) const {
    int n = NRows();
    // Tested here as well, since otherwise an X that the next call rejects would still be divided
    // by d.
    if (NCols() != n || !HasSize(X, n, n)) return;
    SymScalar d = Determinant();
    InverseTimesDeterminant(X);
    for (int i = 0; i < X.NRows(); ++i)
        for (int j = 0; j < X.NCols(); ++j) X(i, j) = X.Element(i, j) / d;
}

// Only the first NRows(A) rows of B are read and of X written; when B is taller, the further rows
// of X keep their values.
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
    // Uses the members rather than the arguments because the base constructor has already turned
    // negative sizes into 0.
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
    // Entry j names the original column now standing at j: after exchanging columns 0 and 2 of
    // three, the map reads 2, 1, 0.
    std::swap(m_index_map[a], m_index_map[b]);
}

void DenseMatrix::LowerRowCount(int count) {
    // Elements are found by j + i * m_cols, so lowering the row count moves none of the remaining
    // ones.
    if (count >= 0 && count <= m_rows) m_rows = count;
}

// Element skips the removed lines: with row 1 removed, view rows 0, 1, 2 read rows 0, 2, 3 of m.
// Values are read from m at each call, so later changes to m show through.
MinorMatrix::MinorMatrix(SymMatrix const* m, int row, int col)
    : SymMatrix(m->NRows() - 1, m->NCols() - 1), m_matrix(m), m_row(row), m_col(col) {}

// Takes its size from m alone, so B needs at least as many rows as m; column col of m itself is
// not read.
ColumnReplacedMatrix::ColumnReplacedMatrix(SymMatrix const* m, int col, SymMatrix const* B, int other_col)
    : SymMatrix(m->NRows(), m->NCols()), m_matrix(m), m_col(col), m_replacement(B), m_other_col(other_col) {}
