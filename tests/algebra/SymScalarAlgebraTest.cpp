/*
 * Builds small expressions in a few variables and checks how symbolic scalars behave as
 * polynomials: variable lists, expansion, common divisors, exact quotients, linearity and degree.
 * Operands mostly pass through N, which evaluates a freshly built tree, or Expanded, which then
 * also multiplies it out. Expected results are prepared the same way, so SameTree can compare
 * structure instead of numeric values.
 */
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

// n distinct variables v0 + v1 + ... with the given prefix.
SymScalar SumOfVariables(char const* prefix, int n) {
    // The starting 0 leaves no term of its own, since adding to 0 hands back the other operand.
    // With prefix a and n = 3 the sum is a0 + a1 + a2.
    SymScalar s(0);
    for (int i = 0; i < n; ++i) s = s + Var((std::string(prefix) + std::to_string(i)).c_str());
    return N(s);
}

} // namespace

TEST(SymScalarQueries, VariableListsAndContainment) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    SymScalar e = N(Int(2) * x + sin(y));
    OrderedSymScalarSet vars;
    e.VarList(&vars);
    ASSERT_EQ(vars.Count(), 2);
    EXPECT_TRUE(SameTree(*vars.first(), x));
    OrderedSymScalarSet poly;
    // Here sin(y) counts as one indeterminate, so the entries are x and sin(y), and y by itself is
    // not contained in the polynomial sense.
    e.PolyVarList(&poly);
    ASSERT_EQ(poly.Count(), 2);
    EXPECT_TRUE(SameTree(*poly.first(), x));
    EXPECT_TRUE(SameTree(*poly.tail(), sin(y)));

    EXPECT_TRUE(e.Contains(y));
    EXPECT_FALSE(e.PolyContains(y));
    EXPECT_TRUE(e.Contains(rv_sin));
    EXPECT_FALSE(e.Contains(rv_cos));
    EXPECT_TRUE(SameTree(e.CommonVariable(x), x));
    // Having no common variable is reported by a scalar of type rv_error, not by an exception, so
    // callers have to test the type.
    EXPECT_EQ(N(x + Int(1)).CommonVariable(y).type(), rv_error);
}

TEST(SymScalarQueries, ExpandTopMultipliesOutAndLeavesSharersAlone) {
    SymScalar x = Var("x");
    SymScalar s = N(x + Int(1));
    SymScalar square = N(pow(s, Int(2)));
    SymScalar holder = N(square * Var("z"));
    std::string before = Text(holder);
    // e and square are two handles on one node, so the expansion must give e a new node and leave
    // the shared one as it was.
    SymScalar e = square;
    e.ExpandTop();
    EXPECT_TRUE(SameTree(e, N(pow(x, Int(2)) + Int(2) * x + Int(1))));
    EXPECT_EQ(Text(holder), before);
    EXPECT_EQ(Text(square), Text(N(pow(s, Int(2)))));
}

TEST(SymScalarQueries, ExpandTopTermLimit) {
    // The variables are all distinct, so no products merge: 100 * 200 gives 20000 terms and
    // passes, while 100 * 201 = 20100 throws.
    SymScalar at_limit = N(SumOfVariables("a", 100) * SumOfVariables("b", 200));
    EXPECT_NO_THROW(at_limit.ExpandTop());
    EXPECT_EQ(at_limit->Length(), 20000);
    SymScalar over = N(SumOfVariables("a", 100) * SumOfVariables("b", 201));
    EXPECT_THROW(over.ExpandTop(), AlgebraException);
}

TEST(SymScalarPolynomial, CommonVariableAndDivisors) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    // Both variables score 3: the first in canonical order wins.
    SymScalar a = N(pow(x, Int(2)) + y);
    SymScalar b = N(x + pow(y, Int(2)));
    EXPECT_TRUE(SameTree(a.CommonVariableLeastDegree(b), x));
    // The score adds the degrees in both expressions: x now has 3 + 1 = 4 and y has 1 + 2 = 3, so
    // the lower score wins over the canonical order.
    SymScalar c = N(pow(x, Int(3)) + y);
    EXPECT_TRUE(SameTree(c.CommonVariableLeastDegree(b), y));

    SymScalar p = Expanded(Int(2) * pow(x, Int(2)) - Int(2));
    SymScalar q = Expanded(Int(4) * x + Int(4));
    // p is 2(x - 1)(x + 1) and q is 4(x + 1), so the divisor keeps the numeric factor 2 as well as
    // x + 1.
    EXPECT_TRUE(SameTree(p.PolynomialGCD(q), Expanded(Int(2) * x + Int(2))));

    SymScalar with_indeterminate = N(x + SymScalar(new RVIndeterminate));
    EXPECT_TRUE(p.PolynomialGCD(with_indeterminate).IsOne());
    SymScalar other = N(y + Int(1));
    EXPECT_TRUE(p.PolynomialGCD(other).IsOne());
}

TEST(SymScalarPolynomial, ExactPolyQuotientShortCuts) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    SymScalar e = N(x + y);
    SymScalar same = N(x + y);
    SymScalar one(1);
    SymScalar two(2);
    EXPECT_TRUE(e.ExactPolyQuotient(same).IsOne());
    EXPECT_TRUE(SameTree(e.ExactPolyQuotient(one), e));
    EXPECT_TRUE(SameTree(e.ExactPolyQuotient(two), N(e / Int(2))));
    // Exact: the quotient comes back expanded.
    SymScalar p = Expanded(pow(N(x + Int(1)), Int(3)));
    SymScalar d = N(x + Int(1));
    EXPECT_TRUE(SameTree(p.ExactPolyQuotient(d), Expanded(pow(d, Int(2)))));
}

TEST(SymScalarPolynomial, HeuristicGcdOfExpressions) {
    uint32_t outcome = 0;
    SymScalar a(12);
    SymScalar b(18);
    EXPECT_TRUE(SameTree(a.HeuristicPolynomialGCD(b, outcome), Int(6)));
    EXPECT_EQ(outcome, 0u);
    SymScalar half = Frac(1, 2);
    EXPECT_TRUE(a.HeuristicPolynomialGCD(half, outcome).IsOne());
    EXPECT_EQ(outcome, 2u);

    // Coprime in two variables: decided through evaluation in both.
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    SymScalar p = Expanded(x * y + Int(1));
    SymScalar q = Expanded(x + y + Int(3));
    // The call with 1/2 left 2 here, so the variable is cleared before it is used again.
    outcome = 0;
    EXPECT_TRUE(p.HeuristicPolynomialGCD(q, outcome).IsOne());
    EXPECT_EQ(outcome, 0u);
    // A common factor: undecided, 1.
    SymScalar r = Expanded((x + y) * (x + Int(2)));
    SymScalar s = Expanded((x + y) * (y + Int(5)));
    outcome = 0;
    // x + y divides both, so this 1 is not the greatest common divisor. Outcome 1 tells it apart
    // from the proven 1 above, which came with outcome 0.
    EXPECT_TRUE(r.HeuristicPolynomialGCD(s, outcome).IsOne());
    EXPECT_EQ(outcome, 1u);
}

TEST(SymScalarAlgebra, LinearityAndDegree) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    struct Row {
        char const* name;
        SymScalar e;
        bool linear;
        unsigned short degree;
    };
    Row rows[] = {
        {"3x + y", N(Int(3) * x + y), true, 1},
        {"x sin(x)", N(x * sin(x)), false, 0},
        {"x^2 y + 1", N(pow(x, Int(2)) * y + Int(1)), false, 2},
        {"y", y, false, 0},
    };
    for (Row& r : rows) {
        EXPECT_EQ(r.e.IsLinear(x), r.linear) << r.name;
        // A degree of 0 in the table means that no degree is claimed, as for x sin(x), which is no
        // polynomial in x.
        if (r.degree > 0) {
            EXPECT_TRUE(r.e.IsPolynomialSpecificDegree(x, r.degree)) << r.name;
        }
        EXPECT_FALSE(r.e.IsPolynomialSpecificDegree(x, 3)) << r.name;
    }
}
