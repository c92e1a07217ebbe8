#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "numeric/SymGauss.h"
#include "numeric/SymMatrix.h"

namespace {

SymScalar Var(std::string const& name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

bool SameTree(SymScalar const& a, SymScalar const& b) { return a.Compare(b, CanonicalComparison()) == 0; }

std::string Narrow(CEString const& text) { return std::string(text.begin(), text.end()); }

// Stands in for the symbolic model: records the values it was asked for and
// hands out variables p0, p1, ...
struct FakeModel {
    std::vector<double> values;
};

SymScalar FakeCreateParameter(SymGeomModel* model, SCReal value) {
    auto* fake = reinterpret_cast<FakeModel*>(model);
    std::string name = "p" + std::to_string(fake->values.size());
    fake->values.push_back(value.AsDouble());
    return SymScalar(CEString(name), value, true);
}

// One system: coefficient rows, right-hand sides, seed values.
struct System {
    std::vector<std::vector<int>> M;
    std::vector<SymScalar> R;
    std::vector<double> seeds;
};

class AngleGaussTest : public ::testing::Test {
protected:
    void SetUp() override { SetAngleParameterFactory(FakeCreateParameter); }
    void TearDown() override { SetAngleParameterFactory(nullptr); }

    // Solves the system; X holds the variables' values afterwards.
    bool Solve(System const& s) {
        int rows = static_cast<int>(s.M.size());
        int cols = static_cast<int>(s.seeds.size());
        M = std::make_unique<IntegerMatrix>(rows, cols);
        R = std::make_unique<DenseMatrix>(rows, 1);
        S = std::make_unique<DenseMatrix>(1, cols);
        X = std::make_unique<DenseMatrix>(cols, 1);
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < cols; ++j) (*M)(i, j) = s.M[i][j];
            (*R)(i, 0) = s.R[i];
        }
        for (int j = 0; j < cols; ++j) (*S)(0, j) = SymScalar(SCReal(s.seeds[j]));
        AngleGauss gauss(reinterpret_cast<SymGeomModel*>(&model), &parameters, M.get(), R.get(), S.get());
        return gauss.Solve(*X);
    }

    // The solution for variable j at the current values of a, b and the parameters.
    double Value(int j) { return X->Element(j, 0)->Evaluate().RealValue().AsDouble(); }
    // The solution for variable j with a and b set to the given values.
    double ValueAt(int j, double a_value, double b_value) {
        SymScalar variables[2] = {a, b};
        SCReal values[2] = {SCReal(a_value), SCReal(b_value)};
        return X->Element(j, 0).EvaluateAtReals(variables, values, 2).AsDouble();
    }

    FakeModel model;
    SymScalarList parameters;
    std::unique_ptr<IntegerMatrix> M;
    std::unique_ptr<DenseMatrix> R, S, X;
    SymScalar a = Var("a", 1.25);
    SymScalar b = Var("b", 0.5);
};

TEST_F(AngleGaussTest, OneRelationLeavesOneDirectionFree) {
    // theta0 - theta1 = a: the first entry of magnitude 1 is the pivot and
    // theta1 becomes a parameter with its seed value.
    ASSERT_TRUE(Solve({{{1, -1}}, {a}, {0.3, 0.7}}));
    ASSERT_EQ(model.values, (std::vector<double>{0.7}));
    ASSERT_EQ(parameters.Count(), 1);
    SymScalar p = parameters.Element(0);
    EXPECT_EQ(X->Element(1, 0).GetRValue(), p.GetRValue());
    EXPECT_TRUE(SameTree(X->Element(0, 0)->Evaluate(), (a + p)->Evaluate()));
    EXPECT_DOUBLE_EQ(Value(0), 1.25 + 0.7);
}

TEST_F(AngleGaussTest, UnitPivotIsChosenBeforeSmallerRows) {
    // 2 theta0 = a, theta0 + theta1 = b: the 1 in row 1 is taken before the 2.
    ASSERT_TRUE(Solve({{{2, 0}, {1, 1}}, {a, b}, {0, 0}}));
    EXPECT_TRUE(model.values.empty());
    for (auto [av, bv] : {std::pair{1.25, 0.5}, std::pair{-3.0, 7.0}}) {
        EXPECT_DOUBLE_EQ(ValueAt(0, av, bv), av / 2);
        EXPECT_DOUBLE_EQ(ValueAt(1, av, bv), bv - av / 2);
    }
}

TEST_F(AngleGaussTest, DependentRowsAreDropped) {
    struct Case {
        char const* name;
        System system;
        int rank;
        std::vector<double> seeds_used;
        std::vector<double> values; // with p taking its seed value
    };
    std::vector<Case> const cases = {
        // The third row is the sum of the first two.
        {"dependent row",
         {{{1, -1, 0}, {0, 1, -1}, {1, 0, -1}}, {a, b, a + b}, {0.1, 0.2, 0.3}},
         2,
         {0.3},
         {1.25 + 0.5 + 0.3, 0.5 + 0.3, 0.3}},
        // More equations than variables: elimination stops at the variable count.
        {"more equations than variables", {{{2}, {1}, {3}}, {a + a, a, a * SymScalar(3)}, {0.9}}, 1, {}, {1.25}},
        // A direction no equation mentions becomes a parameter, and the
        // solution comes back in the caller's column order.
        {"unmentioned column", {{{0, 1}}, {b}, {0.4, 0.8}}, 1, {0.4}, {0.4, 0.5}},
        {"zero system", {{{0, 0}}, {a}, {0.25, 0.75}}, 0, {0.25, 0.75}, {0.25, 0.75}},
    };
    for (Case const& c : cases) {
        model.values.clear();
        parameters.clear();
        ASSERT_TRUE(Solve(c.system)) << c.name;
        EXPECT_EQ(M->NRows(), c.rank) << c.name;
        EXPECT_EQ(R->NRows(), c.rank) << c.name;
        EXPECT_EQ(model.values, c.seeds_used) << c.name;
        EXPECT_EQ(parameters.Count(), static_cast<int>(c.seeds_used.size())) << c.name;
        for (size_t j = 0; j < c.values.size(); ++j)
            EXPECT_NEAR(Value(static_cast<int>(j)), c.values[j], 1e-12) << c.name << " theta" << j;
    }
}

TEST_F(AngleGaussTest, FailuresLeaveTheSolutionAlone) {
    SymScalar marker = Var("untouched", 0);
    struct Case {
        char const* name;
        System system;
        bool with_factory;
    };
    std::vector<Case> const cases = {
        // The pivot 60000 against 70001: 60000 * -60000 - 70001 * 70001 does not
        // fit in 32 bits.
        {"overflow", {{{60000, 70001}, {70001, -60000}}, {a, b}, {0, 0}}, true},
        // Pivot 2 against INT_MIN: w = -2^30, and 5 + 3 * 2^30 does not fit.
        {"overflow from INT_MIN", {{{2, 3}, {INT_MIN, 5}}, {a, b}, {0, 0}}, true},
        {"free direction without a model", {{{1, -1}}, {a}, {0, 0}}, false},
    };
    for (Case const& c : cases) {
        model.values.clear();
        parameters.clear();
        SetAngleParameterFactory(c.with_factory ? FakeCreateParameter : nullptr);
        int rows = static_cast<int>(c.system.M.size());
        int cols = static_cast<int>(c.system.seeds.size());
        IntegerMatrix m(rows, cols);
        DenseMatrix r(rows, 1), s(1, cols), x(cols, 1);
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < cols; ++j) m(i, j) = c.system.M[i][j];
            r(i, 0) = c.system.R[i];
        }
        x(0, 0) = marker;
        AngleGauss gauss(reinterpret_cast<SymGeomModel*>(&model), &parameters, &m, &r, &s);
        EXPECT_FALSE(gauss.Solve(x)) << c.name;
        EXPECT_TRUE(SameTree(x.Element(0, 0), marker)) << c.name;
        EXPECT_TRUE(model.values.empty()) << c.name;
        EXPECT_EQ(parameters.Count(), 0) << c.name;
    }
    // Without a factory a system with no free direction still solves.
    SetAngleParameterFactory(nullptr);
    EXPECT_TRUE(Solve({{{1, 0}, {0, 2}}, {a, b}, {0, 0}}));
    EXPECT_DOUBLE_EQ(Value(1), 0.25);

    // Sizes that do not fit: X of the wrong height, S of the wrong width.
    IntegerMatrix m(1, 2);
    m(0, 0) = 1;
    m(0, 1) = 1;
    DenseMatrix r(1, 1), s(1, 2), wrong_x(3, 1), wrong_s(1, 3), x(2, 1);
    x(0, 0) = marker;
    EXPECT_FALSE(AngleGauss(nullptr, &parameters, &m, &r, &s).Solve(wrong_x));
    EXPECT_FALSE(AngleGauss(nullptr, &parameters, &m, &r, &wrong_s).Solve(x));
    EXPECT_TRUE(SameTree(x.Element(0, 0), marker));
}

TEST_F(AngleGaussTest, IntegerHelpersAndDebugText) {
    struct Case {
        int a, b, gcd, lcm;
    };
    for (Case const& c : {Case{12, 18, 6, 36}, Case{0, 5, 1, 0}, Case{7, 0, 1, 0}, Case{1, 1, 1, 1},
                          Case{65536, 65537, 1, 0}}) // the last lcm does not fit
    {
        EXPECT_EQ(AngleGauss::gcd(c.a, c.b), c.gcd) << c.a << "," << c.b;
        EXPECT_EQ(AngleGauss::lcm(c.a, c.b), c.lcm) << c.a << "," << c.b;
    }
    IntegerMatrix m(2, 3);
    int const entries[2][3] = {{4, -6, 0}, {0, 0, 0}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) m(i, j) = entries[i][j];
    DenseMatrix r(2, 1), s(1, 3);
    r(0, 0) = a;
    r(1, 0) = b;
    AngleGauss gauss(nullptr, &parameters, &m, &r, &s);
    EXPECT_EQ(gauss.RowGCD(0), 2);
    EXPECT_EQ(gauss.RowGCD(1), 0);
    EXPECT_EQ(Narrow(AngleGauss::DebugPrintMatrix(m)), "[[4,-6,0],[0,0,0]]");
    gauss.RemoveRowContent(0);
    gauss.RemoveRowContent(1);
    EXPECT_EQ(m(0, 0), 2);
    EXPECT_EQ(m(0, 1), -3);
    EXPECT_DOUBLE_EQ(r.Element(0, 0)->Evaluate().RealValue().AsDouble(), 0.625);
    EXPECT_TRUE(SameTree(r.Element(1, 0), b));
    DenseMatrix v(1, 2);
    v(0, 0) = SymScalar(3);
    v(0, 1) = (a + b) * SymScalar(2);
    EXPECT_EQ(Narrow(AngleGauss::DebugPrintVector(v)), "[3,((a*2)+(b*2))]");
    EXPECT_EQ(Narrow(AngleGauss::DebugPrintVector(DenseMatrix(0, 1))), "[]");
    EXPECT_EQ(Narrow(AngleGauss::DebugPrintMatrix(IntegerMatrix(0, 0))), "[]");
}

} // namespace
