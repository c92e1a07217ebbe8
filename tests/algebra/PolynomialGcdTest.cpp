#include <gtest/gtest.h>

#include "RValueTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/polynomial.h"

using namespace rvtest;

namespace {

SymScalar N(SymScalar const& e) { return e->Evaluate(); }

SymScalar Expanded(SymScalar e) {
    e = e->Evaluate();
    e.ExpandTop();
    return e;
}

// Variables compare by name, so every call gives the same x.
SymScalar X() { return Var("x"); }

SymScalar Px(std::vector<int> const& c) {
    SymScalar e(0);
    int n = static_cast<int>(c.size()) - 1;
    for (int i = 0; i <= n; ++i) e = e + SymScalar(c[i]) * pow(X(), SymScalar(n - i));
    return N(e);
}

Polynomial P(std::vector<int> const& c) { return Polynomial(Px(c), X()); }

SymScalar Item(SymScalarList const& list, int i) {
    SymScalarListIterator it(list);
    SymScalar* item = it.Head();
    while (item && i-- > 0) item = it.Next();
    return *item;
}

bool Same(Polynomial const& p, SymScalar const& e) { return SameTree(p.AsSymScalar(), Expanded(e)); }

} // namespace

TEST(PolynomialDivision, QuotientReportsRemainder) {
    struct Row {
        std::vector<int> a, b, q;
        bool remainder;
    };
    Row rows[] = {
        {{1, 0, -1}, {1, -1}, {1, 1}, false}, // x^2 - 1 = (x - 1)(x + 1)
        {{1, 0, 1}, {1, -1}, {1, 1}, true},   // x^2 + 1 leaves 2
        {{1, 2}, {1, 0, 0}, {0}, true},       // divisor of higher degree
        {{2, 4, 2}, {1, 1}, {2, 2}, false},
    };
    for (Row const& r : rows) {
        bool flag = !r.remainder;
        Polynomial q = P(r.a).Quotient(P(r.b), flag);
        EXPECT_EQ(flag, r.remainder);
        EXPECT_TRUE(Same(q, Px(r.q))) << Text(q.AsSymScalar());
    }
    // A zero divisor leaves everything as remainder instead of looping.
    bool flag = false;
    Polynomial q = P({1, 1}).Quotient(Polynomial(X()), flag);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(q.IsEmpty());
}

TEST(PolynomialDivision, PseudoDivision) {
    // 4 (3x^2 + 1) = (6x - 3)(2x + 1) + 7
    Polynomial r(X());
    Polynomial q = P({3, 0, 1}).PseudoQR(P({2, 1}), r);
    EXPECT_TRUE(Same(q, Px({6, -3})));
    EXPECT_TRUE(Same(r, Int(7)));
    // Lower degree: remainder is the dividend, quotient empty.
    q = P({1, 1}).PseudoQR(P({1, 0, 1}), r);
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_TRUE(Same(r, Px({1, 1})));
}

TEST(PolynomialGcd, SubresultantGcd) {
    struct Row {
        std::vector<int> a, b, g;
    };
    Row rows[] = {
        {{2, 0, -2}, {4, 4}, {2, 2}},                      // content 2 times x + 1
        {{1, 0, 1}, {1, -1}, {1}},                         // coprime
        {{-1, 1}, {1, 0, -1}, {1, -1}},                    // leading coefficient made positive
        {{1, 0, 0, -1}, {1, 0, -1}, {1, -1}},              // x^3 - 1, x^2 - 1
        {{1, 2, 1}, {1, 3, 3, 1}, {1, 2, 1}},              // (x+1)^2, (x+1)^3
        {{1, -3, 3, -1, 0, 0}, {0}, {1, -3, 3, -1, 0, 0}}, // gcd with zero
        {{6}, {4}, {2}},
    };
    for (Row const& r : rows) {
        Polynomial a = P(r.a);
        Polynomial g = a.GCD(P(r.b));
        EXPECT_TRUE(Same(g, Px(r.g))) << Text(g.AsSymScalar());
    }
}

TEST(PolynomialGcd, GcdInTwoVariables) {
    SymScalar x = X();
    SymScalar y = Var("y");
    // (x + y)(x - 2y) and (x + y)(x + 3)
    SymScalar a = Expanded((x + y) * (x - Int(2) * y));
    SymScalar b = Expanded((x + y) * (x + Int(3)));
    EXPECT_TRUE(SameTree(a.PolynomialGCD(b), Expanded(x + y)));
    SymScalar d = Expanded(x + y);
    SymScalar q = a.ExactPolyQuotient(d);
    EXPECT_TRUE(SameTree(q, Expanded(x - Int(2) * y)));
}

// The content of a polynomial with coefficients in other variables is the gcd
// of all integers in them: a coefficient sum whose first number is negative
// or below the running gcd must not cut the search short.
TEST(PolynomialGcd, ContentOfMultivariateCoefficients) {
    SymScalar x = X(), y = Var("y"), z = Var("z");
    struct Row {
        char const* name;
        SymScalar expression;
        SymScalar variable;
        int content;
        SymScalar primitive;
    };
    Row const rows[] = {
        {"2y + x - 4 in y", Expanded(Int(2) * y + x - Int(4)), y, 1, Expanded(Int(2) * y + x - Int(4))},
        {"6y + 4x - 6 in y", Expanded(Int(6) * y + Int(4) * x - Int(6)), y, 2,
         Expanded(Int(3) * y + Int(2) * x - Int(3))},
        {"4y^2 + 2y + x - 8 in y", Expanded(Int(4) * pow(y, Int(2)) + Int(2) * y + x - Int(8)), y, 1,
         Expanded(Int(4) * pow(y, Int(2)) + Int(2) * y + x - Int(8))},
        {"-6 - 4x + 8y in y", Expanded(Int(-6) - Int(4) * x + Int(8) * y), y, 2,
         Expanded(Int(-3) - Int(2) * x + Int(4) * y)},
        {"6xy - 9x + 3z in y", Expanded(Int(6) * x * y - Int(9) * x + Int(3) * z), y, 3,
         Expanded(Int(2) * x * y - Int(3) * x + z)},
        {"4x - 10 + 6y in x", Expanded(Int(4) * x - Int(10) + Int(6) * y), x, 2,
         Expanded(Int(2) * x - Int(5) + Int(3) * y)},
    };
    for (Row const& r : rows) {
        SCOPED_TRACE(r.name);
        Polynomial p(r.expression, r.variable);
        SymScalar content = p.RemoveContent();
        EXPECT_EQ(Text(content), std::to_string(r.content));
        EXPECT_TRUE(SameTree(Expanded(p.AsSymScalar()), r.primitive)) << Text(p.AsSymScalar());
    }
    // Sums: the magnitude of the gcd of all their integer coefficients.
    struct SumRow {
        SymScalar sum;
        int gcd;
    } const sums[] = {{Expanded(x - Int(4)), 1},          {Expanded(Int(-6) - Int(4) * x), 2},
                      {Expanded(Int(6) * x + Int(4)), 2}, {Expanded(Int(-9) * x - Int(6) * y + Int(12)), 3},
                      {Expanded(Int(1) + Int(6) * x), 1}, {Expanded(Int(-4) * x + Int(-8)), 4}};
    for (SumRow const& r : sums) EXPECT_EQ(r.sum->IntegerCoefficientGCD().AsLong(), r.gcd) << Text(r.sum);
}

TEST(PolynomialGcd, GcdOfMultivariatePolynomialsHasIntegerCoefficients) {
    SymScalar x = X(), y = Var("y");
    // (x + 2y)(x + 4y - 4) and 3(x + 1)(x + 4y - 4)
    SymScalar a = Expanded(pow(x, Int(2)) - Int(4) * x - Int(8) * y + Int(6) * x * y + Int(8) * pow(y, Int(2)));
    SymScalar b = Expanded(Int(3) * pow(x, Int(2)) - Int(9) * x - Int(12) + Int(12) * y + Int(12) * x * y);
    SymScalar gcd = a.PolynomialGCD(b);
    EXPECT_TRUE(SameTree(gcd, Expanded(x + Int(4) * y - Int(4))) || SameTree(gcd, Expanded(Int(4) - x - Int(4) * y)))
        << Text(gcd);
    // With a common content 2 on top.
    SymScalar four_b = Expanded(Int(4) * b);
    SymScalar gcd2 = Expanded(Int(2) * a).PolynomialGCD(four_b);
    EXPECT_TRUE(SameTree(gcd2, Expanded(Int(2) * x + Int(8) * y - Int(8))) ||
                SameTree(gcd2, Expanded(Int(8) - Int(2) * x - Int(8) * y)))
        << Text(gcd2);
}

TEST(PolynomialGcd, HeuristicCoprimalityTest) {
    HGCD_result outcome = 7;
    Polynomial g = P({1, 1}).HeuristicPrimitiveGCD(P({1, 2}), outcome);
    EXPECT_EQ(outcome, 0u);
    EXPECT_TRUE(Same(g, Int(1)));

    g = P({1, 0, -1}).HeuristicPrimitiveGCD(P({1, -1}), outcome);
    EXPECT_EQ(outcome, 1u);
    EXPECT_TRUE(g.IsEmpty());

    // (x - 4)(x + 1) vanishes at the evaluation point 4 of x + 1: the zero
    // image must not pass for coprimality.
    g = P({1, -3, -4}).HeuristicPrimitiveGCD(P({1, 1}), outcome);
    EXPECT_EQ(outcome, 1u);
    EXPECT_TRUE(g.IsEmpty());

    // Integer contents: 2x + 2 and 4x + 6 are coprime up to the content 2.
    g = P({2, 2}).HeuristicPrimitiveGCD(P({4, 6}), outcome);
    EXPECT_EQ(outcome, 0u);
    EXPECT_TRUE(Same(g, Int(2)));

    // Degree times size of the point beyond the limit: not attempted.
    std::vector<int> big(6000, 0);
    big[0] = 1;
    big.back() = 1;
    g = P(big).HeuristicPrimitiveGCD(P({1, 1}), outcome);
    EXPECT_EQ(outcome, 2u);
}

TEST(PolynomialRoots, SolveInAPowerOfTheVariable) {
    SymScalarList roots;
    ASSERT_TRUE(P({1, 0, -4}).Solve(roots));
    ASSERT_EQ(roots.Count(), 2);
    EXPECT_TRUE(SameTree(Item(roots, 0), pow(Int(4), Int(1) / Int(2))));
    EXPECT_TRUE(SameTree(Item(roots, 1), -pow(Int(4), Int(1) / Int(2))));

    SymScalarList four;
    ASSERT_TRUE(P({1, 0, -5, 0, 4}).Solve(four));
    ASSERT_EQ(four.Count(), 4);
    double expected[] = {2, -2, 1, -1};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(N(Item(four, i))->AsSCReal().AsDouble(), expected[i], 1e-12) << i;
    // The first root is r1^(1/2) with r1 = (5 + sqrt(9))/2 = 4, unevaluated.
    SymScalar first = Item(four, 0);
    ASSERT_EQ(first.type(), rv_power);
    EXPECT_TRUE(SameTree(N(first->First()), Int(4)));
    EXPECT_TRUE(SameTree(N(first->Second()), Frac(1, 2)));

    SymScalarList cube;
    ASSERT_TRUE(P({1, 0, 0, -8}).Solve(cube));
    ASSERT_EQ(cube.Count(), 1);
    EXPECT_NEAR(N(Item(cube, 0))->AsSCReal().AsDouble(), 2.0, 1e-12);

    SymScalarList none;
    EXPECT_FALSE(P({1, 0, 1, 1}).Solve(none));
    EXPECT_FALSE(Polynomial(X()).Solve(none));
    EXPECT_EQ(none.Count(), 0);

    SymScalarList linear;
    ASSERT_TRUE(P({2, 3}).Solve(linear));
    EXPECT_TRUE(SameTree(N(Item(linear, 0)), Frac(-3, 2)));
}
