/*
 * Checks SCMatrix handles over dense, diagonal and transposed bodies: products and sums, sharing
 * and cloning, size mismatches, linear solving and the largest element. Small literal matrices go
 * in through Dense and Diagonal, and results come back as nested vectors through Values, which
 * reads by Element and so works for whatever body a result has. The test cases share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numeric/SCMatrix.h"

namespace {

using Rows = std::vector<std::vector<double>>;

// The column count comes from the first row, so later rows must be at least as long; no rows at
// all gives a 0x0 matrix. The new body is handed to the returned handle and is not deleted here.
SCMatrix Dense(Rows const& rows) {
    int r = static_cast<int>(rows.size());
    int c = r ? static_cast<int>(rows[0].size()) : 0;
    auto* body = new DenseSCMatrix(r, c);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j) body->SetElement(i, j, SCReal(rows[i][j]));
    return SCMatrix(body);
}

SCMatrix Diagonal(std::vector<double> const& d) {
    auto* body = new DiagonalSCMatrix(static_cast<int>(d.size()));
    for (size_t i = 0; i < d.size(); ++i) body->SetElement(static_cast<int>(i), SCReal(d[i]));
    return SCMatrix(body);
}

Rows Values(SCMatrix const& m) {
    Rows out(m->NRows(), std::vector<double>(m->NCols()));
    for (int i = 0; i < m->NRows(); ++i)
        for (int j = 0; j < m->NCols(); ++j) out[i][j] = m->Element(i, j).AsDouble();
    return out;
}

// True for a matrix without elements too, so a caller has to check the shape as well.
bool AllIndeterminate(SCMatrix const& m) {
    for (int i = 0; i < m->NRows(); ++i)
        for (int j = 0; j < m->NCols(); ++j)
            if (!m->Element(i, j).IsIndeterminate()) return false;
    return true;
}

TEST(SCMatrix, ProductsKeepTheirKindAndValues) {
    SCMatrix D = Diagonal({2, 3});
    SCMatrix E = Diagonal({5, 7});
    SCMatrix M = Dense({{1, 2}, {3, 4}});
    struct Case {
        char const* name;
        SCMatrix product;
        bool diagonal;
        Rows values;
    };
    // A diagonal factor on the left scales rows and on the right scales columns: with D = diag(2,
    // 3), row 1 of D*M is 3 * (3, 4) = (9, 12), while column 1 of M*D is 3 * (2, 4) = (6, 12). A
    // sum of two diagonals is not of the diagonal kind, even though its off-diagonal values are
    // zero.
    std::vector<Case> const cases = {
        {"D*D", D * E, true, {{10, 0}, {0, 21}}},
        {"D*M", D * M, false, {{2, 4}, {9, 12}}},
        {"M*D", M * D, false, {{2, 6}, {6, 12}}},
        {"M*M", M * M, false, {{7, 10}, {15, 22}}},
        // A view of a diagonal matrix is not diagonal: the inner-product path.
        {"D^T*M", D.Transpose() * M, false, {{2, 4}, {9, 12}}},
        {"M^T*M", M.Transpose() * M, false, {{10, 14}, {14, 20}}},
        {"D+E", D + E, false, {{7, 0}, {0, 10}}},
        {"M-D", M - D, false, {{-1, 2}, {3, 1}}},
        {"D*2", D * SCReal(2.0), true, {{4, 0}, {0, 6}}},
        {"2*M", SCReal(2.0) * M, false, {{2, 4}, {6, 8}}},
        {"diag(M)", M.Diagonal(), true, {{1, 0}, {0, 4}}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(c.product->IsDiagonal(), c.diagonal) << c.name;
        EXPECT_EQ(Values(c.product), c.values) << c.name;
    }
    EXPECT_FALSE(D.Transpose()->IsDiagonal());
    EXPECT_EQ(Values(M * SCReal(3.0)), Values(SCReal(3.0) * M));

    // Rectangular: (2x3)(3x1), and the transposed view's shape.
    SCMatrix A = Dense({{1, 0, 2}, {0, 1, -1}});
    SCMatrix v = Dense({{1}, {2}, {3}});
    EXPECT_EQ(Values(A * v), (Rows{{7}, {-1}}));
    EXPECT_EQ(A.Transpose()->NRows(), 3);
    EXPECT_EQ(Values(A.Transpose()), (Rows{{1, 0}, {0, 1}, {2, -1}}));
}

TEST(SCMatrix, ViewsShareTheirBodyAndClonesDoNot) {
    auto* body = new DenseSCMatrix(2, 2);
    SCMatrix M(body);
    SCMatrix T = M.Transpose();
    // Both clones are taken before the write below, so they must still read the 0 of the new
    // matrix; T, a view, must show the 5 with its indices swapped.
    SCMatrix copy(M->Clone());
    SCMatrix view_clone(T->Clone());
    body->SetElement(0, 1, SCReal(5.0));
    EXPECT_EQ(T->Element(1, 0).AsDouble(), 5.0);
    EXPECT_EQ(copy->Element(0, 1).AsDouble(), 0.0);
    EXPECT_EQ(view_clone->Element(1, 0).AsDouble(), 0.0);
    // The view keeps the body alive after the last other handle goes.
    M = SCMatrix();
    EXPECT_EQ(T->Element(1, 0).AsDouble(), 5.0);
    // A dense copy of any matrix through its elements.
    SCMatrix dense(new DenseSCMatrix(T));
    EXPECT_EQ(Values(dense), (Rows{{0, 0}, {5, 0}}));
}

TEST(SCMatrix, MismatchedSizesGiveIndeterminateResults) {
    SCMatrix A = Dense({{1, 2, 3}, {4, 5, 6}});
    SCMatrix B = Dense({{1, 2}, {3, 4}});
    SCMatrix D3 = Diagonal({1, 2, 3});
    SCMatrix D1 = Diagonal({1});
    struct Case {
        char const* name;
        SCMatrix result;
        int rows;
        int cols;
    };
    // A mismatched product still has a shape: rows from the left factor and columns from the right
    // for two dense ones, the dense operand's shape when one factor is diagonal, the left factor's
    // when both are. Sums and differences take the left operand's shape.
    std::vector<Case> const cases = {
        {"(2x3)(2x2)", A * B, 2, 2}, {"(2x3)+(2x2)", A + B, 2, 3}, {"(2x2)-(2x3)", B - A, 2, 2},
        {"D1*(2x2)", D1 * B, 2, 2},  {"(2x2)*D1", B * D1, 2, 2},   {"D1*D3", D1 * D3, 1, 1},
        {"(2x3)*D1", A * D1, 2, 3},  {"D3*D1", D3 * D1, 3, 3},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(c.result->NRows(), c.rows) << c.name;
        EXPECT_EQ(c.result->NCols(), c.cols) << c.name;
        EXPECT_TRUE(AllIndeterminate(c.result)) << c.name;
    }
    // A large enough diagonal operand is fine.
    EXPECT_EQ(Values(D3 * A.Transpose()), (Rows{{1, 4}, {4, 10}, {9, 18}}));
}

TEST(SCMatrix, Solve) {
    double const inf = std::numeric_limits<double>::infinity();
    struct Case {
        char const* name;
        Rows A;
        Rows b;
        int status;
        std::vector<double> x;
    };
    // Status 0 means solved and 1 means refused, with x then filled with zeros. The row count of A
    // fixes the number of unknowns, so in the 2x3 case the column of nines and the second
    // right-hand column are ignored: x = 3 and 2y = 4 give {3, 2}.
    std::vector<Case> const cases = {
        {"3x3", {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}}, {{3}, {5}, {5}}, 0, {1, 1, 1}},
        {"uses the leading columns", {{1, 0, 9}, {0, 2, 9}}, {{3, 7}, {4, 7}}, 0, {3, 2}},
        {"singular 3x3", {{1, 2, 3}, {2, 4, 6}, {1, 1, 1}}, {{1}, {2}, {3}}, 1, {0, 0, 0}},
        {"singular in the last pivot", {{1, 2}, {2, 4}}, {{1}, {1}}, 1, {0, 0}},
        {"infinite entry", {{1, 0}, {0, inf}}, {{1}, {1}}, 1, {0, 0}},
        {"right-hand side too short", {{1, 0}, {0, 1}}, {{1}}, 1, {0, 0}},
        {"too few columns", {{1}, {1}}, {{1}, {1}}, 1, {0, 0}},
        {"1x1", {{4}}, {{2}}, -1, {0.5}}, // status left as the caller set it
    };
    for (Case const& c : cases) {
        // Starts at a value that is neither 0 nor 1, so the 1x1 case can show that Solve did not
        // write it.
        int status = -1;
        SCMatrix x = Dense(c.A).Solve(Dense(c.b), status);
        EXPECT_EQ(status, c.status) << c.name;
        ASSERT_EQ(x->NRows(), static_cast<int>(c.x.size())) << c.name;
        ASSERT_EQ(x->NCols(), 1) << c.name;
        for (size_t k = 0; k < c.x.size(); ++k)
            EXPECT_NEAR(x->Element(static_cast<int>(k), 0).AsDouble(), c.x[k], 1e-12) << c.name << " " << k;
    }
    // 0 x = 2: the quotient is an infinite value, the status untouched.
    int status = 7;
    SCMatrix x = Dense({{0}}).Solve(Dense({{2}}), status);
    EXPECT_EQ(status, 7);
    EXPECT_TRUE(x->Element(0, 0).IsInfinite());
    // An empty system is refused.
    SCMatrix empty(new DenseSCMatrix(0, 0));
    EXPECT_EQ(empty.Solve(Dense({{1}}), status)->NRows(), 0);
    EXPECT_EQ(status, 1);
}

TEST(SCMatrix, BiggestElementIsSignedAboveTheFirstMagnitude) {
    struct Case {
        Rows m;
        double biggest;
    };
    // The search starts from the magnitude of the first element and then compares signed values:
    // in {1, -7} the -7 is not above 1, while in {{0, -1}, {-2, 0.5}} the start is 0 and 0.5 wins.
    std::vector<Case> const cases = {
        {{{1, -7}}, 1}, {{{-3, -5}}, 3}, {{{2, 9}}, 9}, {{{-8}, {2}}, 8}, {{{0, -1}, {-2, 0.5}}, 0.5},
    };
    for (Case const& c : cases) EXPECT_EQ(Dense(c.m).BiggestElement().AsDouble(), c.biggest);
    EXPECT_EQ(SCMatrix(new DenseSCMatrix(0, 3)).BiggestElement().AsDouble(), 0.0);
}

TEST(SCMatrix, SelfTestSolvesTheDampedNormalEquations) {
    // The residual of the solved system: zero up to rounding.
    SCReal residual = SCMatrixTester::TestMatrices();
    EXPECT_TRUE(residual.IsFinite());
    EXPECT_LT(std::fabs(residual.AsDouble()), 1e-12);
}

} // namespace
