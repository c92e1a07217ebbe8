// Sum nodes and the n-ary machinery under them: term combining, flattening,
// member extraction, distribution with its term limit, collection, the
// coefficient GCD, sign and the removal of multiples of pi.

#include <string>

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"

using namespace arithtest;

namespace {

// Setting the flag to true first makes the later EXPECT_FALSE checks meaningful: CombineTerms
// itself has to clear it when no operands merge.
SymScalar Combined(SymScalar const& node, TermDecomposer& decomposer, bool& changed) {
    changed = true;
    return As<NaryRValue>(node.GetRValue())->CombineTerms(&decomposer, changed);
}

TEST(CombineTerms, MergesRunsOfNeighbours) {
    SymScalar x = Var("x"), y = Var("y");
    NumberTimesExpressionDecomposer terms;
    NumericPowerDecomposer powers;
    bool changed = false;

    // The two x's are adjacent and merge with coefficients 1 + 1 = 2. The number is written behind
    // the expression, giving (* x 2).
    EXPECT_EQ(Shape(Combined(Sum({x, x, y}), terms, changed)), "(+ (* x 2) y)");
    EXPECT_TRUE(changed);
    // Coefficients 1 and -1 add to 0, so the merged term disappears and the emptied sum comes back
    // as plain 0.
    EXPECT_EQ(Shape(Combined(Sum({x, Prod({x, Int(-1)})}), terms, changed)), "0");
    EXPECT_TRUE(changed);
    EXPECT_EQ(Shape(Combined(Sum({x}), terms, changed)), "x");
    EXPECT_FALSE(changed);
    // With the power decomposer the exponents add, 1 + 2 = 3. The one remaining factor is returned
    // bare, without a product around it.
    EXPECT_EQ(Shape(Combined(Prod({x, Pow(x, Int(2))}), powers, changed)), "(^ x 3)");
    // The bases x and 2 differ, so both factors stay in their order and the flag is cleared.
    EXPECT_EQ(Shape(Combined(Prod({Pow(x, Int(2)), Int(2)}), powers, changed)), "(* (^ x 2) 2)");
    EXPECT_FALSE(changed);
    // Only neighbours are compared: separated like terms stay apart.
    EXPECT_EQ(Shape(Combined(Sum({x, y, x}), terms, changed)), "(+ x y x)");
    EXPECT_FALSE(changed);
}

// The flag starts as true and is still true afterwards, unlike in the cases above, where a run
// without merges clears it. A caller therefore has to look at the result's type and not rely on
// the flag.
TEST(CombineTerms, ErrorOperandGivesAnErrorAndKeepsTheFlag) {
    NumberTimesExpressionDecomposer terms;
    bool changed = true;
    SymScalar node = Sum({Var("x"), SymScalar(new RVError())});
    SymScalar result = As<NaryRValue>(node.GetRValue())->CombineTerms(&terms, changed);
    EXPECT_EQ(result.type(), rv_error);
    EXPECT_TRUE(changed);
}

// The folded number goes last in a product and first in a sum: 2 * 3 gives (* x 6), while 2 + 1/2
// gives (+ 5/2 x). A zero factor wipes out the product, and a zero total is dropped from a sum,
// leaving x alone. A sum without numbers keeps its wrapper, as (+ x) shows.
TEST(CombineNumerics, FoldsNumbersToTheKindsEnd) {
    SymScalar x = Var("x");
    struct Row {
        SymScalar node;
        char const* shape;
    } rows[] = {
        {Prod({Int(2), x, Int(0)}), "0"},         {Sum({Int(1), x, Int(-1)}), "x"},
        {Prod({Int(2), x, Int(3)}), "(* x 6)"},   {Sum({Int(2), x, Frac(1, 2)}), "(+ 5/2 x)"},
        {Sum({x, Infinity(-1)}), "\xE2\x88\x9E"}, {Sum({x}), "(+ x)"},
    };
    for (Row const& row : rows)
        EXPECT_EQ(Shape(As<NaryRValue>(row.node.GetRValue())->CombineNumerics()), row.shape) << Shape(row.node);
}

TEST(NaryOperands, FlattenExtractAndCoefficientOfLast) {
    SymScalar a = Var("a"), b = Var("b"), c = Var("c"), d = Var("d"), e = Var("e");
    // Flatten works in place. The nested sums are taken out and their terms appended at the end in
    // order, so c moves to the front: (+ c a b d e).
    SymScalar sum = Sum({Sum({a, b}), c, Sum({d, e})});
    As<NaryRValue>(sum.GetRValue())->Flatten();
    EXPECT_EQ(Shape(sum), "(+ c a b d e)");

    SymScalar three = Sum({a, b, c});
    SymScalar rest;
    // ExtractMember returns the chosen operand and writes what is left into rest. Three operands
    // leave a sum; two leave the other operand bare.
    SymScalar member = As<NaryRValue>(three.GetRValue())->ExtractMember(1, rest);
    EXPECT_EQ(Shape(member), "b");
    EXPECT_EQ(Shape(rest), "(+ a c)");
    SymScalar two = Sum({a, b});
    EXPECT_EQ(Shape(As<NaryRValue>(two.GetRValue())->ExtractMember(0, rest)), "a");
    EXPECT_EQ(Shape(rest), "b");
    // Index 5 is beyond the two operands, and the last one, b, is extracted.
    EXPECT_EQ(Shape(As<NaryRValue>(two.GetRValue())->ExtractMember(5, rest)), "b");
    EXPECT_EQ(Shape(rest), "a");

    // The coefficient of the last factor is the product of the factors before it. One factor
    // before it comes back bare, and none gives 1, the empty product.
    EXPECT_EQ(Shape(Prod({a, b, c})->CoefficientOfLast()), "(* a b)");
    EXPECT_EQ(Shape(Prod({a, b})->CoefficientOfLast()), "a");
    EXPECT_EQ(Shape(Prod({a})->CoefficientOfLast()), "1");
    // The first two operands agree, so the length decides, and the longer sum ranks after the
    // shorter one.
    EXPECT_EQ(Sum({a, b, c})->CompareChildren(Sum({a, b}).GetRValue(), CanonicalComparison()), 1);
}

TEST(NaryOperands, IgnoringNumbersComparesTheRest) {
    SymScalar x = Var("x"), y = Var("y");
    CanonicalComparison canonical;
    // The handle keeps the node alive while the raw pointer taken from it is in use.
    SymScalar held = Prod({x, y, Int(2)});
    auto* twice = As<NaryRValue>(held.GetRValue());
    EXPECT_EQ(twice->CompareIgnoringNumbers(Prod({x, y, Int(3)}).GetRValue(), canonical), 0);
    EXPECT_NE(twice->CompareIgnoringNumbers(Prod({x, x, Int(3)}).GetRValue(), canonical), 0);
    // A product whose one non-numeric factor is x compares equal to a bare x, although x is not a
    // product itself.
    SymScalar x_times_two = Prod({x, Int(2)});
    EXPECT_EQ(As<NaryRValue>(x_times_two.GetRValue())->CompareIgnoringNumbers(x.GetRValue(), canonical), 0);
}

TEST(SumDistribute, MultipliesTermByTermAndExpands) {
    SymScalar x = Var("x", 2.0), y = Var("y", 3.0);
    SymScalar sum = Eval(x + Int(1));
    // (1 + x) * y is multiplied out to y + y*x.
    EXPECT_EQ(Shape(sum->Distribute(y)), "(+ y (* y x))");
    // (1 + x) * (x - 1) gives x, -1, x^2 and -x. The two x terms cancel, so the result has been
    // combined as well as expanded.
    EXPECT_EQ(Shape(sum->Distribute(Eval(x - Int(1)))), "(+ (-1) (^ x 2))");
    EXPECT_EQ(Shape(sum), "(+ 1 x)"); // the receiver is untouched
}

// A sum of n distinct terms a_1 + ... + a_n.
SymScalar ManyTerms(int n) {
    SymScalarList terms;
    // The names run from a0 to a(n-1). No two terms are alike, so nothing can combine and the
    // sum's length stays n.
    for (int i = 0; i < n; ++i) terms.add(SymScalar(CEString(("a" + std::to_string(i)).c_str()), SCReal(1.0), false));
    return SymScalar(new SumRValue(terms));
}

TEST(SumDistribute, TermLimitThrowsAboveTwentyThousand) {
    SymScalar z = Var("z", 1.0);
    // Multiplying by the single term z keeps the number of terms, so the sum's own length is what
    // meets the limit. The limit is inclusive: a result of exactly kMaxExpansionTerms passes and
    // one more throws.
    SymScalar at_limit = ManyTerms(kMaxExpansionTerms);
    SymScalar distributed;
    EXPECT_NO_THROW(distributed = at_limit->Distribute(z));
    EXPECT_EQ(distributed->Length(), kMaxExpansionTerms);
    SymScalar above = ManyTerms(kMaxExpansionTerms + 1);
    EXPECT_THROW(above->Distribute(z), AlgebraException);
    // The refused call leaves its receiver whole, with its full number of terms.
    EXPECT_EQ(above->Length(), kMaxExpansionTerms + 1);
}

// Each factor alone is below the limit, but the product would have 10000 * 10000 = 100,000,000
// terms. The refusal has to come from the two lengths; building the terms first would exhaust time
// or memory.
TEST(SumDistribute, HugeProductOfSumsIsRefusedBeforeTheWork) {
    SymScalar left = ManyTerms(10000);
    SymScalar right = ManyTerms(10000);
    EXPECT_THROW(left->Distribute(right), AlgebraException);
}

TEST(SumCollect, GroupsTermsByPowersOfX) {
    SymScalar x = Var("x", 2.0), a = Var("a", 3.0), b = Var("b", 5.0);
    SymScalar sum = Sum({Prod({a, x}), Prod({b, x}), Prod({a, Pow(x, Int(2))}), Int(1)});
    SymScalar collected = sum->Collect(x);
    ASSERT_EQ(collected.type(), rv_sum);
    // a*x and b*x share one term in x, next to the term in x^2 and the constant: three terms from
    // four.
    EXPECT_EQ(collected->Length(), 3);
    // Collecting must not change the value: 1 + 6 + 10 + 12 = 29 with x = 2, a = 3, b = 5.
    EXPECT_DOUBLE_EQ(collected->AsSCReal().AsDouble(), 1 + 3 * 2 + 5 * 2 + 3 * 4);

    CollectDecomposer decomposer(x);
    int degree = -1;
    // Coefficient splits a term in two: it returns the factor without x and writes the power of x
    // into degree.
    EXPECT_EQ(Shape(decomposer.Coefficient(Prod({a, Pow(x, Int(3))}), degree)), "a");
    EXPECT_EQ(degree, 3);
    EXPECT_EQ(Shape(decomposer.Coefficient(Prod({a, x}), degree)), "a");
    EXPECT_EQ(degree, 1);
    // An exponent this large is not taken as a degree. The whole product then counts as a
    // coefficient of degree 0, so the term is kept unsplit.
    SymScalar huge(new RVInteger(LongInteger(70000L)));
    EXPECT_EQ(Shape(decomposer.Coefficient(Prod({a, Pow(x, huge)}), degree)), "(* a (^ x 70000))");
    EXPECT_EQ(degree, 0);
}

TEST(SumQueries, IntegerCoefficientGCDAndSign) {
    SymScalar x = Var("x");
    // gcd(6, 4) = 2. In the next case the constant 1 takes part as well and brings the result down
    // to 1.
    EXPECT_EQ(Eval(Int(6) * x + Int(4))->IntegerCoefficientGCD().AsShort(), 2);
    EXPECT_EQ(Eval(Int(1) + Int(6) * x)->IntegerCoefficientGCD().AsShort(), 1);
    // A negative first coefficient does not end the search.
    EXPECT_EQ(Eval(Int(-6) - Int(4) * x)->IntegerCoefficientGCD().AsShort(), 2);
    // The denominators 2 and 3 have the least common multiple 6.
    EXPECT_EQ(Eval(x * Frac(1, 2) + Frac(1, 3))->NumericDenominatorLCM().AsShort(), 6);

    SymScalar p = Positive("p");
    // A sum has a known sign when its terms agree: p^2 and 1 are both positive, -1 and -2p both
    // negative. In 1 - x the sign of x is unknown, and so is the sum's. The empty sum counts as
    // positive.
    EXPECT_EQ(Sum({Pow(p, Int(2)), Int(1)})->Sign(), rv_sign_positive);
    EXPECT_EQ(Sum({Int(1), Prod({x, Int(-1)})})->Sign(), rv_sign_unknown);
    EXPECT_EQ(Sum({Int(-1), Prod({p, Int(-2)})})->Sign(), rv_sign_negative);
    EXPECT_EQ(Sum({})->Sign(), rv_sign_positive);
}

TEST(SumQueries, DegreeAndExpansionState) {
    SymScalar x = Var("x");
    EXPECT_EQ(Eval(pow(x, Int(3)) + x)->PolynomialDegree(x), 3);
    // A power whose base is a sum can still be multiplied out, so the expression is not fully
    // expanded. A power of a plain variable does not count against it.
    EXPECT_FALSE(Sum({Pow(Sum({x, Int(1)}), Int(2)), x})->IsFullyExpanded());
    EXPECT_TRUE(Sum({Pow(x, Int(2)), x})->IsFullyExpanded());
}

// The multiple of pi is reduced modulo 2: 5/2 becomes 1/2, -1/2 becomes 3/2, and -1 counts as odd.
// One third is not a multiple of one half, so that angle keeps its pi term. When a single operand
// is left it is returned bare, otherwise the rest remains a sum.
TEST(SumRemovePi, StripsMultiplesOfHalfPi) {
    SymScalar x = Var("x");
    SymScalar pi(new RVPi());
    struct Row {
        SymScalar angle;
        remove_pi_result kind;
        char const* rest;
    } rows[] = {
        {Sum({x, Prod({pi, Frac(1, 2)})}), remove_pi_half, "x"},
        {Sum({x, Prod({pi, Frac(5, 2)})}), remove_pi_half, "x"},
        {Sum({x, Prod({pi, Int(-1)})}), remove_pi_odd, "x"},
        {Sum({x, Prod({pi, Int(4)})}), remove_pi_even, "x"},
        {Sum({x, Prod({pi, Frac(-1, 2)})}), remove_pi_three_halves, "x"},
        {Sum({x, Var("y"), Prod({pi, Frac(1, 3)})}), remove_pi_none, "(+ x y (* pi 1/3))"},
        {Sum({x, Var("y"), Prod({pi, Frac(3, 2)})}), remove_pi_three_halves, "(+ x y)"},
    };
    for (Row const& row : rows) {
        // Reset for each row, so that a kind from the row before cannot make this one pass.
        remove_pi_result kind = remove_pi_none;
        SymScalar rest = As<SumRValue>(row.angle.GetRValue())->RemovePi(kind);
        EXPECT_EQ(kind, row.kind) << Shape(row.angle);
        EXPECT_EQ(Shape(rest), row.rest);
    }
}

TEST(SumDerivative, SumRuleAndIndependence) {
    SymScalar x = Var("x", 2.0), y = Var("y", 3.0);
    SymScalar sum = Sum({Pow(x, Int(2)), y});
    // y contributes nothing when differentiating by x, and Eval reduces what is left to 2x.
    SymScalar d = Eval(sum->Derivative(x));
    EXPECT_EQ(Shape(d), "(* x 2)");
    SymScalar independent = Sum({y, Int(1)});
    // With the mark set, the derivative is zero as returned, without a pass through Eval.
    independent->SetDependsOnMark(rv_depends_no);
    EXPECT_TRUE(independent->Derivative(x).IsZero());
}

} // namespace
