#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "algebra/polynomial.h"
#include "base/CEString.h"
#include "numeric/sparsematrix.h"

namespace {

SymScalar Var(char const* name, double value = 0.0) { return SymScalar(CEString(name), SCReal(value), false); }

bool SameTree(SymScalar const& a, SymScalar const& b) { return a.Compare(b, CanonicalComparison()) == 0; }

// Integer coefficients, highest power first.
Polynomial Poly(SymScalar const& x, std::vector<int> const& c) {
    SymScalar e(0);
    int n = static_cast<int>(c.size()) - 1;
    for (int i = 0; i <= n; ++i) e = e + SymScalar(c[i]) * pow(x, SymScalar(n - i));
    return Polynomial(e->Evaluate(), x);
}

// A row as (power, integer coefficient) pairs in stored order.
std::vector<std::pair<int, int>> Terms(SCoefficientList const& row) {
    std::vector<std::pair<int, int>> out;
    CoefficientListIterator it(row.List());
    for (PolynomialTerm* t = it.Head(); t; t = it.Next()) {
        SymScalar c = t->m_coefficient->Evaluate();
        out.emplace_back(t->m_power, static_cast<int>(c.RealValue().AsDouble()));
        EXPECT_EQ(c.type(), SymScalar(1).type()) << "coefficient is not an integer";
    }
    return out;
}

double Value(SymScalar const& e) { return e->Evaluate().RealValue().AsDouble(); }

TEST(DeterminantSignAllocator, ResignsAfterEachElimination) {
    DeterminantSignAllocator signs(4);
    std::vector<int> start = {1, -1, 1, -1};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(signs.Sign(c), start[c]);
    DeterminantSignAllocator copy(signs);
    signs.EliminateColumn(1);
    std::vector<int> after_one = {1, 0, -1, 1};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(signs.Sign(c), after_one[c]);
    signs.EliminateColumn(0);
    std::vector<int> after_two = {0, 0, 1, -1};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(signs.Sign(c), after_two[c]);
    // The copy is independent; columns outside the table have no sign.
    EXPECT_EQ(copy.Sign(1), -1);
    EXPECT_EQ(copy.Sign(4), 0);
    EXPECT_EQ(copy.Sign(-1), 0);
}

TEST(SparseMatrix, BezoutRows) {
    SymScalar x = Var("x");
    // Degrees 3 and 1: rows G and G x, then Bezout row 0 of F and G x^2:
    // F * 5 - (5x^3 + 6x^2) * 1 = 4x^2 + 15x + 20.
    Polynomial F = Poly(x, {1, 2, 3, 4});
    Polynomial G = Poly(x, {5, 6});
    SparseMatrix m(G, F); // the higher degree is found whichever comes first
    ASSERT_EQ(m.Size(), 3);
    using T = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Terms(m.Row(0)), (T{{1, 5}, {0, 6}}));
    EXPECT_TRUE(m.Row(0).SharesListWith(G));
    EXPECT_EQ(Terms(m.Row(1)), (T{{2, 5}, {1, 6}}));
    EXPECT_EQ(Terms(m.Row(2)), (T{{2, 4}, {1, 15}, {0, 20}}));

    // Equal degrees: two Bezout rows and no shifted ones. F = x^2 + 1,
    // G = 2x^2 + x: row 0 is 2F - G = -x + 2, row 1 is F (2x + 1) - G x = 2x + 1.
    SparseMatrix e(Poly(x, {1, 0, 1}), Poly(x, {2, 1, 0}));
    ASSERT_EQ(e.Size(), 2);
    EXPECT_EQ(Terms(e.Row(0)), (T{{1, -1}, {0, 2}}));
    EXPECT_EQ(Terms(e.Row(1)), (T{{1, 2}, {0, 1}}));
    EXPECT_DOUBLE_EQ(Value(e.Determinant()), 5.0);
}

TEST(SparseMatrix, ResultantVanishesOnACommonRoot) {
    SymScalar x = Var("x");
    Polynomial F = Poly(x, {1, -3, 2}); // roots 1 and 2
    struct Case {
        std::vector<int> g;
        bool common_root;
    };
    for (Case const& c : {Case{{1, -1}, true}, Case{{1, -3}, false}, Case{{2, -4}, true}, Case{{1, 0, -9}, false},
                          Case{{1, -4, 4}, true}}) {
        double det = Value(SparseMatrix(F, Poly(x, c.g)).Determinant());
        if (c.common_root) EXPECT_EQ(det, 0.0) << c.g.size();
        else EXPECT_NE(det, 0.0) << c.g.size();
    }

    // Implicitisation of x = t^2, y = t^3: the resultant in t vanishes exactly
    // where X^3 = Y^2, and is a constant multiple of X^3 - Y^2.
    SymScalar t = Var("t");
    SymScalar X = Var("X");
    SymScalar Y = Var("Y");
    Polynomial P((t * t - X)->Evaluate(), t);
    Polynomial Q((t * t * t - Y)->Evaluate(), t);
    SymScalar implicit = SparseMatrix(P, Q).Determinant();
    SymScalar vars[2] = {X, Y};
    double ratio = 0;
    for (auto [a, b] : std::vector<std::pair<double, double>>{{4, 8}, {9, -27}, {1, 2}, {2, 5}, {-1, 3}}) {
        SCReal at[2] = {SCReal(a), SCReal(b)};
        double value = implicit.EvaluateAtReals(vars, at, 2).AsDouble();
        double expected = a * a * a - b * b;
        if (expected == 0) {
            EXPECT_EQ(value, 0.0) << a << "," << b;
            continue;
        }
        if (ratio == 0) ratio = value / expected;
        EXPECT_NEAR(value / expected, ratio, 1e-12) << a << "," << b;
    }
    EXPECT_NE(ratio, 0.0);
}

TEST(SparseMatrix, ExpansionFollowsStoredTerms) {
    SymScalar a = Var("a", 2), b = Var("b", 3), c = Var("c", 5), d = Var("d", 7);
    SparseMatrix m(2);
    SCoefficientList row0, row1;
    row0.List().add(a, 1);
    row0.List().add(b, 0);
    row1.List().add(c, 1);
    row1.List().add(d, 0);
    m.SetRow(0, row0);
    m.SetRow(1, row1);
    // The matrix [[b, a], [d, c]]: highest power first, column 1 signed -1.
    SymScalar det = m.Determinant();
    EXPECT_TRUE(SameTree(det, (SymScalar(-1) * a) * d + (SymScalar(1) * b) * c));
    EXPECT_DOUBLE_EQ(Value(det), 3 * 5 - 2 * 7);

    // A term outside the matrix is ignored; a row without an available term gives 0.
    SparseMatrix one(1);
    SCoefficientList wide;
    wide.List().add(SymScalar(5), 1);
    wide.List().add(SymScalar(3), 0);
    one.SetRow(0, wide);
    EXPECT_TRUE(SameTree(one.Determinant()->Evaluate(), SymScalar(3)));
    SparseMatrix gap(2);
    SCoefficientList only_zero;
    only_zero.List().add(SymScalar(1), 0);
    gap.SetRow(0, only_zero);
    gap.SetRow(1, only_zero);
    EXPECT_TRUE(gap.Determinant()->Evaluate().IsZero());

    // No terms, or two constants: the empty matrix, determinant 1.
    SymScalar x = Var("x");
    for (auto const& [p, q] : std::vector<std::pair<std::vector<int>, std::vector<int>>>{{{0}, {0}}, {{3}, {5}}}) {
        SparseMatrix empty(Poly(x, p), Poly(x, q));
        EXPECT_EQ(empty.Size(), 0);
        EXPECT_TRUE(SameTree(empty.Determinant(), SymScalar(1)));
    }
}

} // namespace
