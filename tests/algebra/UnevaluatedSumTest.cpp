// The symbolic sum node: term-by-term sums of short ranges, closed forms of
// powers, exponentials and trigonometric and hyperbolic summands, what stays
// unevaluated, the bounded numeric value, the derivative and every text.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"
#include "algebra/LongInteger.h"
#include "algebra/MathMLWriter.h"
#include "algebra/RValueUnevaluatedSum.h"
#include "algebra/simplify.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

using namespace arithtest;

namespace {

using S = SymScalar const&;

// Builds the node without evaluating it, so each test decides when summing happens. The argument
// order is summand, index, lower limit, upper limit; the limits come back later as Third and
// Fourth.
SymScalar SumNode(S f, S k, S l, S u) { return SymScalar(new UnevaluatedSumRValue(f, k, l, u)); }

// The pointer is borrowed from the handle, so the handle must outlive its use.
UnevaluatedSumRValue* Node(S sum) { return As<UnevaluatedSumRValue>(sum.GetRValue()); }

// DoSum of the summand in normal form.
SymScalar Summed(S f, S k, S l, S u) {
    // Only the summand is evaluated; the index and the limits go in as given. The named handle
    // keeps the node alive while DoSum runs.
    SymScalar node = SumNode(Eval(f), k, l, u);
    return Node(node)->DoSum();
}

// Puts value in place of n. The copy is needed because e is a const reference, while the
// evaluation is called on a non-const handle.
double At(S e, S n, double value) { return SymScalar(e).EvaluateAtReal(n, SCReal(value)).AsDouble(); }

double Value(S e) {
    // Starts a new evaluation round before the refresh, and the cached value is read only
    // afterwards. The result uses the numbers stored in the variables, unlike At, which sets n
    // itself.
    RValue::m_current_evaluation++;
    e->Refresh();
    return e->CachedValue().AsDouble();
}

bool Same(S a, S b) { return SameTree(a, b); }

} // namespace

TEST(UnevaluatedSum, TermByTermUpToFifteenTerms) {
    SymScalar k = Var("k", 1), a = Var("a", 0.3);
    EXPECT_TRUE(Same(Summed(k, k, Int(1), Int(10)), Int(55)));
    // What counts is upper minus lower, which has to be an integer: 14 means 15 terms and is
    // summed, 15 means 16 terms and is not. A negative difference is an empty range and gives
    // zero, with -32767 as the lowest one accepted in this table; at -32768 the node stays.
    struct Row {
        char const* name;
        SymScalar lower, upper;
        bool summed;
    } rows[] = {
        {"difference 14", Int(1), Int(15), true},
        {"difference 15", Int(1), Int(16), false},
        {"difference 5/2", Int(0), Frac(5, 2), false},
        {"difference -32768", Int(0), Int(-32768), false},
        {"difference -32767", Int(0), Int(-32767), true},
        {"difference -5", Int(0), Int(-5), true},
        {"empty range", Int(4), Int(3), true},
        {"symbolic n", Int(1), Var("n", 4), false},
    };
    // tan(k) has no closed form: only the term-by-term route sums it.
    for (Row const& row : rows) {
        SymScalar got = Summed(tan(k), k, row.lower, row.upper);
        EXPECT_EQ(!got.Contains(rv_unevaluated_sum), row.summed) << row.name << ": " << Text(got);
    }
    EXPECT_TRUE(Same(Summed(tan(k), k, Int(4), Int(3)), Int(0)));
    EXPECT_TRUE(Same(Summed(tan(k), k, Int(0), Int(-5)), Int(0)));
    // Symbolic limits a and a + 3: four terms.
    SymScalar four = Summed(tan(k), k, a, a + Int(3));
    SymScalar expected = Eval(tan(a) + tan(a + Int(1)) + tan(a + Int(2)) + tan(a + Int(3)));
    EXPECT_TRUE(Same(four, expected)) << Text(four);
}

TEST(UnevaluatedSum, UnsummableSummandsStayUnchanged) {
    // The symbolic upper limit shuts out the term-by-term route, so each summand here depends on a
    // closed form alone. The 20 stored in n is not used as a limit.
    SymScalar k = Var("k", 1), n = Var("n", 20);
    struct Row {
        char const* name;
        SymScalar summand;
    } rows[] = {
        {"tan k", tan(k)},
        {"k^256", pow(k, Int(256))},
        {"1/k", pow(k, Int(-1))},
        {"k^(1/2)", pow(k, Frac(1, 2))},
        {"(k+1)^2", pow(k + Int(1), Int(2))},
        {"k 2^k", k * pow(Int(2), k)},
        {"k sin k", k * sin(k)},
        {"sin(k^2)", sin(k * k)},
        {"k^k", pow(k, k)},
    };
    for (Row const& row : rows) {
        SymScalar node = SumNode(Eval(row.summand), k, Int(1), n);
        SymScalar got = Node(node)->DoSum();
        // DoSum hands back the node itself when nothing can be summed, so a caller can detect
        // failure by comparing pointers.
        EXPECT_EQ(got.GetRValue(), node.GetRValue()) << row.name << ": " << Text(got);
        // Plain evaluation must not alter such a node either.
        EXPECT_TRUE(Same(Eval(node), node)) << row.name;
    }
}

// Closed forms against the direct sums at several upper limits.
TEST(UnevaluatedSum, ClosedFormsAgreeWithDirectSums) {
    SymScalar k = Var("k", 1), n = Var("n", 20), c = Var("c", 0.7);
    struct Row {
        char const* name;
        SymScalar summand;
        int lower;
        // The same summand in plain double arithmetic, so the reference sum does not pass through
        // the library under test.
        std::function<double(double)> term;
    };
    std::vector<Row> rows = {
        {"k", k, 1, [](double j) { return j; }},
        {"c", c, 1, [](double) { return 0.7; }},
        {"k^2", pow(k, Int(2)), 1, [](double j) { return j * j; }},
        {"k^3", pow(k, Int(3)), 1, [](double j) { return j * j * j; }},
        {"3k^2", Int(3) * pow(k, Int(2)), 1, [](double j) { return 3 * j * j; }},
        {"2^k", pow(Int(2), k), 0, [](double j) { return std::pow(2.0, j); }},
        {"exp(2k+1)", exp(Int(2) * k + Int(1)), 0, [](double j) { return std::exp(2 * j + 1); }},
        {"sin(3k+2)", sin(Int(3) * k + Int(2)), 0, [](double j) { return std::sin(3 * j + 2); }},
        {"cos(k/2)", cos(k / Int(2)), 1, [](double j) { return std::cos(j / 2); }},
        {"sinh k", sinh(k), 0, [](double j) { return std::sinh(j); }},
        {"cosh(k/3+1)", cosh(k / Int(3) + Int(1)), 0, [](double j) { return std::cosh(j / 3 + 1); }},
        {"k + 2^k", k + pow(Int(2), k), 1, [](double j) { return j + std::pow(2.0, j); }},
    };
    for (Row const& row : rows) {
        SymScalar got = Summed(row.summand, k, Int(row.lower), n);
        EXPECT_FALSE(got.Contains(rv_unevaluated_sum)) << row.name << ": " << Text(got);
        // Both limits differ from the 20 stored in n, so a closed form that had picked up the
        // stored number instead of the symbol would fail.
        for (int upper : {17, 25}) {
            double direct = 0;
            for (int j = row.lower; j <= upper; ++j) direct += row.term(j);
            // The tolerance is relative for large sums: the exp(2k+1) row reaches the order of
            // e^51 at 25, where an absolute 1e-9 could not be met.
            EXPECT_NEAR(At(got, n, upper), direct, 1e-9 * std::max(1.0, std::fabs(direct)))
                << row.name << " to " << upper << ": " << Text(got);
        }
    }
    // The sum of sinh k from 0 is positive.
    SymScalar sinh_sum = Summed(sinh(k), k, Int(0), n);
    EXPECT_GT(At(sinh_sum, n, 1), 0.0);
}

TEST(UnevaluatedSum, ShapesOfThePartsExamples) {
    SymScalar k = Var("k", 1), n = Var("n", 20), c = Var("c", 0.7);
    SymScalar n1 = n + Int(1);
    // Small cases confirm the formulas: for n = 3 the cubes give 1 + 8 + 27 = 36 = (3 * 4 / 2)^2,
    // and the powers of two from k = 0 give 1 + 2 + 4 + 8 = 15 = 2^4 - 1. The constant row
    // subtracts c because the sum starts at 1 and not at 0.
    struct Row {
        char const* name;
        SymScalar summand;
        int lower;
        SymScalar expected;
    } rows[] = {
        {"k: n(n+1)/2", k, 1, n * n1 / Int(2)},
        {"c: c(n+1) - c", c, 1, c * n1 - c},
        {"k^2: n(n+1)(2n+1)/6", pow(k, Int(2)), 1, n * n1 * (Int(2) * n + Int(1)) / Int(6)},
        {"k^3: (n(n+1)/2)^2", pow(k, Int(3)), 1, pow(n * n1 / Int(2), Int(2))},
        {"2^k: 2^(n+1) - 1", pow(Int(2), k), 0, pow(Int(2), n1) - Int(1)},
    };
    for (Row const& row : rows) {
        SymScalar got = Summed(row.summand, k, Int(row.lower), n);
        SymScalar expected = row.expected;
        // Both sides are multiplied out before comparing, so the test fixes the formula and not
        // the way it is factored.
        EXPECT_TRUE(Same(Eval(got.ExpandTop()), Eval(expected.ExpandTop()))) << row.name << ": " << Text(got);
    }
}

TEST(UnevaluatedSum, PartlySummableSumKeepsTheRestAsSumNodes) {
    SymScalar k = Var("k", 1), n = Var("n", 20);
    SymScalar got = Summed(k + tan(k), k, Int(1), n);
    EXPECT_TRUE(got.Contains(rv_unevaluated_sum)) << Text(got);
    // The part with no closed form must come back as a sum node with the same index and limits,
    // next to the closed form for k.
    SymScalar rest = SumNode(tan(k), k, Int(1), n);
    SymScalar expected = Eval(Summed(k, k, Int(1), n) + rest);
    EXPECT_TRUE(Same(got, expected)) << Text(got) << " vs " << Text(expected);
    // Expand sums each term, not only distributes.
    SymScalar node = SumNode(Eval(k + pow(k, Int(2))), k, Int(1), n);
    // The node reports itself as expandable because its summand is a sum, and as not fully
    // expanded until that has been done.
    EXPECT_TRUE(node->CanExpand());
    EXPECT_FALSE(node->IsFullyExpanded());
    SymScalar expanded = node->Expand();
    EXPECT_FALSE(expanded.Contains(rv_unevaluated_sum)) << Text(expanded);
    // For n = 10 the two parts are 1 + ... + 10 = 55 and 1 + 4 + ... + 100 = 385.
    EXPECT_NEAR(At(expanded, n, 10), 55 + 385, 1e-9);
}

TEST(UnevaluatedSum, PowerOfDegree255AgreesInExactIntegers) {
    SymScalar k = Var("k", 1), n = Var("n", 10);
    SymScalar closed = Summed(pow(k, Int(255)), k, Int(1), n);
    ASSERT_FALSE(closed.Contains(rv_unevaluated_sum));
    SymScalar ten = Int(10);
    // Substitutes an exact integer, so the rational coefficients must cancel to an integer leaf,
    // which the ASSERT below requires before the value is read.
    SymScalar at_ten = Eval(closed.EvaluateAt(n, ten, true));
    ASSERT_EQ(at_ten.type(), rv_integer) << Text(at_ten).substr(0, 200);
    LongInteger direct(0);
    for (int j = 1; j <= 10; ++j) {
        LongInteger power(1);
        // Plain repeated multiplication gives an independent exact reference. The largest term,
        // 10^255, has 256 digits, far beyond what a double can hold exactly.
        for (int e = 0; e < 255; ++e) power *= LongInteger(j);
        direct += power;
    }
    EXPECT_TRUE(As<RVInteger>(at_ten.GetRValue())->Value() == direct);
    // The indefinite sums are exact: F(k+1) - F(k) = k^d.
    SymScalar node = SumNode(k, k, Int(1), n);
    for (int d : {1, 2, 5, 12}) {
        // The result is an expression in k, the node's index, fixed up to a constant. For d = 1 it
        // is (k^2 - k)/2 plus that constant, and the difference (k+1)k/2 - k(k-1)/2 is k, so the
        // constant drops out.
        SymScalar F = Node(node)->InverseDifference(d);
        SymScalar k1 = k + Int(1);
        SymScalar difference = F.EvaluateAt(k, k1, true) - F - pow(k, Int(d));
        EXPECT_TRUE(Eval(difference.ExpandTop()).IsZero()) << d << ": " << Text(F);
    }
    EXPECT_TRUE(Same(Node(node)->BernoulliPolynomial(2), Eval(k * k - k + Frac(1, 6))));
    // A negative degree is answered with zero.
    EXPECT_TRUE(Node(node)->BernoulliPolynomial(-1).IsZero());
}

TEST(UnevaluatedSum, NumericValueIsBounded) {
    SymScalar k = Var("k", 1);
    // A fractional upper limit stops at the last whole step: 1..3.5 sums 1 + 2 + 3 = 6, and 3 -
    // 1e-13 still counts as 3. One million terms are added up, 1000000 * 1000001 / 2 =
    // 500000500000, while one term more is indeterminate. A lower limit above the upper gives 0
    // even when it is infinite. At 1e20 adding 1 does not change a double, so stepping the index
    // could not move past the limit; the single term must still come out.
    struct Row {
        char const* name;
        SymScalar lower, upper;
        double expected; // NaN: indeterminate
    } rows[] = {
        {"1..3.5", Int(1), Real(3.5), 6},
        {"1..3-1e-13", Int(1), Real(3 - 1e-13), 6},
        {"empty", Int(4), Int(3), 0},
        {"10^6 terms", Int(1), Int(1000000), 500000500000.0},
        {"10^6 + 1 terms", Int(1), Int(1000001), NAN},
        {"10^12 terms", Int(1), pow(Int(10), Int(12)), NAN},
        {"to infinity", Int(1), Infinity(1), NAN},
        {"from minus infinity", Infinity(-1), Int(1), NAN},
        {"from infinity", Infinity(1), Int(1), 0},
        {"huge lower", Real(1e20), Real(1e20), 1e20},
    };
    for (Row const& row : rows) {
        SCReal value = SumNode(k, k, row.lower, row.upper)->AsSCReal();
        // NaN never equals itself, so the indeterminate rows need their own branch. The others can
        // be compared exactly, because the integer sums lie far below 2^53.
        if (std::isnan(row.expected)) EXPECT_TRUE(value.IsIndeterminate()) << row.name;
        else EXPECT_EQ(value.AsDouble(), row.expected) << row.name;
    }
}

TEST(UnevaluatedSum, DerivativeIsTheSumOfTheDerivative) {
    SymScalar k = Var("k", 1), n = Var("n", 4), x = Var("x", 1.5);
    SymScalar node = SumNode(Eval(pow(x, k)), k, Int(1), n);
    SymScalar d = node.DerivativeTop(x);
    ASSERT_EQ(d.type(), rv_unevaluated_sum);
    // Differentiation goes into the summand and leaves both limits as they were.
    EXPECT_TRUE(Same(d->Third(), Int(1)));
    EXPECT_TRUE(Same(d->Fourth(), n));
    double direct = 0;
    // With x = 1.5 the terms are 1 + 3 + 6.75 + 13.5 = 24.25.
    for (int j = 1; j <= 4; ++j) direct += j * std::pow(1.5, j - 1);
    EXPECT_NEAR(Value(d), direct, 1e-12);
    SymScalar y = Var("y");
    // The summand does not contain y, so the result is a plain zero and not a sum node over zeros.
    EXPECT_TRUE(SumNode(Eval(pow(x, k)), k, Int(1), n).DerivativeTop(y).IsZero());
}

TEST(UnevaluatedSum, MorpherSumsAPrivateCopy) {
    SymScalar k = Var("k", 1), n = Var("n", 4);
    SymScalar node = SumNode(k, k, Int(1), n);
    SymScalar got = DoIntegralMorpher().Apply(node);
    EXPECT_FALSE(got.Contains(rv_unevaluated_sum));
    EXPECT_NEAR(At(got, n, 10), 55, 1e-12);
    // The morpher returns a new tree; the node given to it must still be an unevaluated sum.
    EXPECT_EQ(node.type(), rv_unevaluated_sum);
}

TEST(UnevaluatedSumPrinters, TextsMathMLLayoutAndCode) {
    SymScalar k = Var("k"), n = Var("n");
    SymScalar node = SumNode(k, k, Int(1), n);
    RValue* r = node.GetRValue();
    EXPECT_EQ(Utf8(r->AsString(15)), "sum(k,k=1,n)");
    EXPECT_EQ(Utf8(r->AsMapleString(false)), "sum(k,k=1..n)");
    EXPECT_EQ(Utf8(r->AsMathematicaString(false)), "Sum[k,{k,1,n}]");
    for (CEString text :
         {r->AsMupadString(false), r->AsDeriveString(false), r->AsMaximaString(false), r->AsNSpireString(false)})
        EXPECT_EQ(Utf8(text), "sum(k,k,1,n)");
    EXPECT_EQ(Utf8(r->AsCString()), "sum(k,k=1,n)");
    MathMLWriter writer;
    // The fragments for the parts come from the parts themselves, so only the order and nesting of
    // the sum's own elements are fixed here. The last vk is the summand, which happens to be k as
    // well.
    std::string vk = Utf8(k->AsMathML(&writer)), vn = Utf8(n->AsMathML(&writer));
    std::string one = Utf8(Int(1)->AsMathML(&writer));
    EXPECT_EQ(Utf8(r->AsMathML(&writer)), "<apply><sum/><bvar>" + vk + "</bvar><lowlimit>" + one +
                                              "</lowlimit><uplimit>" + vn + "</uplimit>" + vk + "</apply>");
    MathDisplayStyle style;
    std::string tex;
    {
        CEString out;
        node->AsMUIObject(style)->Print(out, MUINotation::Tex);
        tex = Utf8(out);
    }
    // Searches for the sum sign with its limits only, so the layout of the summand after it is
    // left open.
    EXPECT_NE(tex.find("\\sum_{k=1}^{n}"), std::string::npos) << tex;
    class Recorder : public CodeGenerator {
    public:
        void AddCodeLine(RVIntermediateVariable*, codefragment&) override {}
        // Replaces the generated code by a single letter, so the check below shows that
        // AsCodeString passes the node to the generator's Sum and adds nothing of its own.
        void Sum(PrintContext const& context, UnevaluatedSumRValue const&) override { context.out += L"S"; }
    } recorder;
    EXPECT_EQ(Utf8(r->AsCodeString(recorder)), "S");
}
