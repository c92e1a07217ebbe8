#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "numeric/SymMatrix.h"

namespace {

SymScalar Var(std::string const& name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

bool SameTree(SymScalar const& a, SymScalar const& b) { return a.Compare(b, CanonicalComparison()) == 0; }

// The value of an expression at the variables' current values.
double Value(SymScalar const& e) { return e->Evaluate().RealValue().AsDouble(); }

// An n x n matrix of variables a<i><j> holding the given values.
DenseMatrix Variables(std::vector<std::vector<double>> const& values) {
    int n = static_cast<int>(values.size());
    DenseMatrix m(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) m(i, j) = Var("a" + std::to_string(i) + std::to_string(j), values[i][j]);
    return m;
}

TEST(SymMatrix, DeterminantShapes) {
    SymScalar a = Var("a", 1), b = Var("b", 2), c = Var("c", 3), d = Var("d", 4);
    DenseMatrix m2(2, 2);
    m2(0, 0) = a;
    m2(0, 1) = b;
    m2(1, 0) = c;
    m2(1, 1) = d;
    EXPECT_TRUE(SameTree(m2.Determinant(), a * d - b * c));
    DenseMatrix m1(1, 1);
    m1(0, 0) = b;
    EXPECT_TRUE(SameTree(m1.Determinant(), b));
    EXPECT_TRUE(SameTree(DenseMatrix(0, 0).Determinant(), SymScalar(1)));
    EXPECT_EQ(DenseMatrix(2, 3).Determinant().type(), rv_error);

    // A zero first row: three terms 0 * minor, which fold to 0.
    DenseMatrix z = Variables({{0, 0, 0}, {1, 2, 3}, {4, 5, 7}});
    for (int j = 0; j < 3; ++j) z(0, j) = SymScalar(0);
    EXPECT_TRUE(z.Determinant()->Evaluate().IsZero());

    // 4x4 and 5x5 against the numeric value.
    DenseMatrix m4 = Variables({{2, -1, 0, 3}, {1, 4, 2, -2}, {0, 5, -3, 1}, {7, 0, 1, 2}});
    EXPECT_DOUBLE_EQ(Value(m4.Determinant()), 296.0);
    DenseMatrix m5 = Variables({{1, 2, 0, 0, 1}, {0, 1, 3, 0, 0}, {2, 0, 1, 1, 0}, {0, 0, 2, 1, 3}, {1, 1, 0, 0, 2}});
    EXPECT_DOUBLE_EQ(Value(m5.Determinant()), 26.0);
}

// The Laplace expansion along row 0 with every term built, as a reference.
SymScalar FullExpansion(SymMatrix const& m) {
    int n = m.NRows();
    if (n == 1) return m.Element(0, 0);
    if (n == 2) return m.Element(0, 0) * m.Element(1, 1) - m.Element(0, 1) * m.Element(1, 0);
    SymScalar sum(0);
    for (int j = 0; j < n; ++j) {
        SymScalar term = m.Element(0, j) * FullExpansion(MinorMatrix(&m, 0, j));
        sum += (j % 2 == 1) ? -term : term;
    }
    return sum;
}

// Sparse matrices give the expansion's value, whatever their pattern of zeros: independent
// blocks in any order of rows and columns, blocks that are not square, a replaced column that
// joins the blocks; a matrix without zeros gives the expansion's own tree.
TEST(SymMatrix, DeterminantOfSparseMatricesIsTheExpansionsValue) {
    std::uint32_t state = 12345;
    auto next = [&]() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 3 + trial % 4;
        std::vector<std::vector<double>> values(n, std::vector<double>(n));
        for (auto& row : values)
            for (double& v : row) v = double(int(next() % 9) - 4) / 2;
        DenseMatrix m = Variables(values);
        const int density = trial % 3;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                if (density > 0 && int(next() % 4) < density + 1) m(i, j) = SymScalar(0);
        const double expected = Value(FullExpansion(m));
        EXPECT_NEAR(Value(m.Determinant()), expected, 1e-9) << "trial " << trial;
        if (density == 0) {
            EXPECT_TRUE(SameTree(m.Determinant(), FullExpansion(m))) << "trial " << trial;
        }
    }
    // Two blocks that are not square: rows {0, 1} meet only column 0.
    DenseMatrix odd = Variables({{1, 0, 0}, {2, 0, 0}, {3, 4, 5}});
    for (int i = 0; i < 2; ++i)
        for (int j = 1; j < 3; ++j) odd(i, j) = SymScalar(0);
    EXPECT_TRUE(odd.Determinant().IsZero());
}

// Twelve independent 2 x 2 parts, rows and columns interleaved: a Laplace expansion over every
// term would take 24! products. Cramer's rule with a full right-hand side joins the parts
// through the replaced column, and each unknown is still that of its own part.
TEST(SymMatrix, IndependentPartsCostTheirSum) {
    const int parts = 12, n = 2 * parts;
    DenseMatrix m(n, n), rhs(n, 1);
    auto at = [&](int part, int k) { return k == 0 ? part : n - 1 - part; };
    double product = 1;
    std::vector<double> solution(n);
    for (int p = 0; p < parts; ++p) {
        const double a = 2 + p, b = 1, c = -1, d = 3 + 0.5 * p, f = 1 + p, g = -2;
        const int r0 = at(p, 0), r1 = at(p, 1);
        m(r0, r0) = Var("a" + std::to_string(p), a);
        m(r0, r1) = Var("b" + std::to_string(p), b);
        m(r1, r0) = Var("c" + std::to_string(p), c);
        m(r1, r1) = Var("d" + std::to_string(p), d);
        rhs(r0, 0) = Var("f" + std::to_string(p), f);
        rhs(r1, 0) = Var("g" + std::to_string(p), g);
        const double det = a * d - b * c;
        product *= det;
        solution[r0] = (f * d - b * g) / det;
        solution[r1] = (a * g - f * c) / det;
    }
    EXPECT_NEAR(Value(m.Determinant()) / product, 1.0, 1e-12);
    DenseMatrix x(n, 1);
    m.Solve(rhs, x);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(Value(x.Element(i, 0)), solution[i], 1e-9) << i;
}

TEST(SymMatrix, CramerSolveAndAdjugate) {
    SymScalar a = Var("a", 1), b = Var("b", 2), c = Var("c", 3), d = Var("d", 4);
    SymScalar p = Var("p", 5), q = Var("q", 6);
    DenseMatrix A(2, 2);
    A(0, 0) = a;
    A(0, 1) = b;
    A(1, 0) = c;
    A(1, 1) = d;
    DenseMatrix B(2, 1);
    B(0, 0) = p;
    B(1, 0) = q;
    DenseMatrix X(2, 1);
    A.SolveTimesDeterminant(B, X);
    // Column j replaced by the right-hand side.
    EXPECT_TRUE(SameTree(X.Element(0, 0), p * d - b * q));
    EXPECT_TRUE(SameTree(X.Element(1, 0), a * q - p * c));

    DenseMatrix D(2, 2);
    D(0, 0) = SymScalar(2);
    D(1, 1) = SymScalar(4);
    DenseMatrix rhs(2, 1);
    rhs(0, 0) = SymScalar(2);
    rhs(1, 0) = SymScalar(8);
    DenseMatrix solution(2, 1);
    D.Solve(rhs, solution);
    EXPECT_TRUE(SameTree(solution.Element(0, 0)->Evaluate(), SymScalar(1)));
    EXPECT_TRUE(SameTree(solution.Element(1, 0)->Evaluate(), SymScalar(2)));

    // adj(M) M = det(M) I, and M^-1 M = I, for 2x2 to 4x4.
    std::vector<std::vector<std::vector<double>>> const values = {
        {{3, 1}, {2, 5}},
        {{2, -1, 4}, {0, 3, 1}, {5, 2, -2}},
        {{1, 2, 0, 1}, {3, -1, 2, 0}, {0, 4, 1, -2}, {2, 0, 3, 1}},
    };
    for (auto const& v : values) {
        DenseMatrix M = Variables(v);
        int n = M.NRows();
        double det = Value(M.Determinant());
        DenseMatrix adjugate(n, n), inverse(n, n), product(n, n), identity(n, n);
        M.InverseTimesDeterminant(adjugate);
        M.Inverse(inverse);
        adjugate.MultiplyMatrix(M, product);
        inverse.MultiplyMatrix(M, identity);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                EXPECT_NEAR(Value(product.Element(i, j)), i == j ? det : 0.0, 1e-9) << n << ": " << i << j;
                EXPECT_NEAR(Value(identity.Element(i, j)), i == j ? 1.0 : 0.0, 1e-12) << n << ": " << i << j;
            }
    }
    DenseMatrix one(1, 1), adjugate1(1, 1);
    one(0, 0) = a;
    one.InverseTimesDeterminant(adjugate1);
    EXPECT_TRUE(SameTree(adjugate1.Element(0, 0), SymScalar(1)));
}

TEST(SymMatrix, SizeMismatchLeavesTheResultUnchanged) {
    DenseMatrix A = Variables({{1, 2}, {3, 4}});
    DenseMatrix rect(2, 3);
    DenseMatrix B(2, 1);
    SymScalar marker = Var("unchanged", 9);
    struct Case {
        char const* name;
        int rows;
        int cols;
        void (*run)(DenseMatrix const& A, DenseMatrix const& rect, DenseMatrix const& B, DenseMatrix& X);
    };
    std::vector<Case> const cases = {
        {"non-square A times B", 2, 1, [](auto&, auto& r, auto& b, auto& x) { r.MultiplyMatrix(b, x); }},
        {"X of the wrong width", 2, 2, [](auto& a, auto&, auto& b, auto& x) { a.MultiplyMatrix(b, x); }},
        {"Solve into the wrong height", 3, 1, [](auto& a, auto&, auto& b, auto& x) { a.Solve(b, x); }},
        {"Solve with a non-square A", 3, 1, [](auto&, auto& r, auto& b, auto& x) { r.SolveTimesDeterminant(b, x); }},
        {"adjugate of the wrong size", 3, 3, [](auto& a, auto&, auto&, auto& x) { a.InverseTimesDeterminant(x); }},
        {"inverse of a non-square A", 2, 3, [](auto&, auto& r, auto&, auto& x) { r.Inverse(x); }},
    };
    for (Case const& c : cases) {
        DenseMatrix X(c.rows, c.cols);
        X(0, 0) = marker;
        c.run(A, rect, B, X);
        EXPECT_TRUE(SameTree(X.Element(0, 0), marker)) << c.name;
    }
}

TEST(SymMatrix, DenseEditing) {
    DenseMatrix d(2, 3);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) d(i, j) = SymScalar(10 * i + j);
    d.SwapColumns(0, 2);
    EXPECT_EQ(d.ColumnIndexMap()[0], 2);
    EXPECT_EQ(d.ColumnIndexMap()[1], 1);
    EXPECT_EQ(d.ColumnIndexMap()[2], 0);
    EXPECT_TRUE(SameTree(d.Element(1, 0), SymScalar(12)));
    d.SwapRows(0, 1);
    EXPECT_EQ(d.ColumnIndexMap()[0], 2); // rows do not touch the map
    EXPECT_TRUE(SameTree(d.Element(0, 0), SymScalar(12)));
    EXPECT_TRUE(SameTree(d.Element(1, 2), SymScalar(0)));
    d.SwapRows(0, 5); // out of range: nothing
    d.SwapColumns(-1, 0);
    EXPECT_TRUE(SameTree(d.Element(0, 0), SymScalar(12)));
    d.MultiplyByScalar(SymScalar(3));
    EXPECT_TRUE(SameTree(d.Element(0, 0)->Evaluate(), SymScalar(36)));
    d.LowerRowCount(1);
    EXPECT_EQ(d.NRows(), 1);
    EXPECT_TRUE(SameTree(d.Element(0, 1)->Evaluate(), SymScalar(33)));
}

} // namespace
