/*
 * Checks univariate and bivariate polynomials on small inputs whose results can be worked out by
 * hand. Expressions are evaluated, turned into a polynomial in a chosen variable, and compared
 * through the printed form or by converting back to an expression. The printed form shows an
 * optional scale factor, then [coefficient,power] pairs from the highest power down, then the
 * variable. Several tests look again at an operand or a neighbouring expression after an
 * operation, because lists and nodes are shared and a change must not leak into other holders.
 */
#include <gtest/gtest.h>

#include "RValueTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/polynomial.h"

using namespace rvtest;

namespace {

SymScalar N(SymScalar const& e) { return e->Evaluate(); }

// Evaluated expression in normal form, for comparing polynomial results.
SymScalar Expanded(SymScalar e) {
    e = e->Evaluate();
    e.ExpandTop();
    return e;
}

// Builds a polynomial from its coefficients, highest power first.
Polynomial FromCoefficients(SymScalar const& x, std::vector<int> const& c) {
    // The first entry gets power n = size - 1: {1, 0, 5} becomes x^2 + 5. Zero entries leave no
    // term in the list, and an empty vector gives the zero polynomial.
    SymScalar e(0);
    int n = static_cast<int>(c.size()) - 1;
    for (int i = 0; i <= n; ++i) e = e + SymScalar(c[i]) * pow(x, SymScalar(n - i));
    return Polynomial(N(e), x);
}

} // namespace

TEST(Polynomial, ConstructionScalesOutDenominatorsAndPrints) {
    SymScalar x = Var("x");
    // (x + 1)/2 + x^2/3
    SymScalar e = N((x + Int(1)) / Int(2) + pow(x, Int(2)) / Int(3));
    // The common denominator of 1/3 and 1/2 is 6, so the coefficients 1/3, 1/2, 1/2 are stored as
    // 2, 3, 3 with the scale factor 1/6.
    Polynomial p(e, x);
    EXPECT_EQ(Utf8(p.AsString(15)), "1/6 ; {[2,2][3,1][3,0]} ; x");
    EXPECT_TRUE(SameTree(p.AsSymScalar(), Expanded(e)));
    // Takes the power and puts the scale factor back: the stored 2 times 1/6 is 1/3.
    EXPECT_TRUE(SameTree(p.RationalCoefficient(2), Frac(1, 3)));
    EXPECT_TRUE(p.IsCanonical());

    Polynomial q(N(Int(2) * pow(x, Int(2)) + Int(5)), x);
    // Without denominators no scale factor is printed, and the missing power 1 has no entry.
    EXPECT_EQ(Utf8(q.AsString(15)), "{[2,2][5,0]} ; x");

    // Free of x: one term of power 0.
    SymScalar y = Var("y");
    // y counts as part of a coefficient here, so 3y + 1 stays together in one term.
    Polynomial c(N(y * Int(3) + Int(1)), x);
    ASSERT_EQ(c.List().Count(), 1);
    EXPECT_EQ(c.Degree(), 0);
    EXPECT_TRUE(SameTree(c.LeadingCoefficient(), N(y * Int(3) + Int(1))));

    // Zero: the empty list.
    EXPECT_TRUE(Polynomial(Int(0), x).IsEmpty());
}

TEST(Polynomial, SharedListsCopyOnWriteWithWideShareCount) {
    SymScalar x = Var("x");
    Polynomial p = FromCoefficients(x, {1, 2, 3});
    // More copies than a 16-bit count holds: the count must not wrap.
    std::vector<Polynomial> copies(70000, p);
    // The 70000 copies and p itself share one list. A 16-bit count would show 70001 - 65536 =
    // 4465.
    EXPECT_EQ(p.ShareCount(), 70001);
    copies.clear();
    EXPECT_EQ(p.ShareCount(), 1);

    Polynomial q(p);
    // Shift hands back a new polynomial; q shares its list with p and must print as before.
    Polynomial s = q.Shift(2);
    EXPECT_EQ(Utf8(q.AsString(15)), "{[1,2][2,1][3,0]} ; x");
    EXPECT_EQ(Utf8(s.AsString(15)), "{[1,4][2,3][3,2]} ; x");
    EXPECT_EQ(Utf8(s.ShiftToMakeLowestTermConstant().AsString(15)), "{[1,2][2,1][3,0]} ; x");
    // Halving the powers 4, 2, 0 gives 2, 1, 0. It relies on all powers being even.
    EXPECT_EQ(Utf8(FromCoefficients(x, {1, 0, 5, 0, 7}).DivideIndicesBy(2).AsString(15)), "{[1,2][5,1][7,0]} ; x");
}

TEST(Polynomial, AdditionBringsScaleFactorsTogetherAndCancels) {
    SymScalar x = Var("x");
    Polynomial a(N(x / Int(2)), x);
    Polynomial b(N(x / Int(3) + Int(1) / Int(3)), x);
    Polynomial sum = a + b;
    // Over the common factor 1/6, x/2 is 3x and x/3 + 1/3 is 2x + 2, which add up to 5x + 2.
    EXPECT_EQ(Utf8(sum.AsString(15)), "1/6 ; {[5,1][2,0]} ; x");
    EXPECT_TRUE(SameTree(sum.AsSymScalar(), Expanded(x * Frac(5, 6) + Frac(1, 3))));
    // a was not changed by the addition.
    EXPECT_EQ(Utf8(a.AsString(15)), "1/2 ; {[1,1]} ; x");

    Polynomial d = b - b;
    // Terms that cancel are dropped from the list, not kept with coefficient 0.
    EXPECT_TRUE(d.IsEmpty());

    Polynomial prod = FromCoefficients(x, {1, 1}) * FromCoefficients(x, {1, -1});
    EXPECT_EQ(Utf8(prod.AsString(15)), "{[1,2][(-1),0]} ; x");
}

TEST(Polynomial, IndexAndIntegerGcdOfLists) {
    SymScalar x = Var("x");
    struct Row {
        std::vector<int> coefficients;
        int index_gcd;
        int integer_gcd;
    };
    // The index gcd is taken over the powers present: 6, 2, 0 give 2, and a lone power 0 gives 0.
    // The integer gcd is positive even where a coefficient is negative, as for -9 and 3.
    Row rows[] = {
        {{1, 0, 0, 0, 3, 0, 1}, 2, 1}, // x^6 + 3x^2 + 1
        {{1, 0, 1, 0}, 1, 1},          // x^3 + x
        {{5}, 0, 5},                   // the constant 5
        {{6, 0, -4, 0, 0}, 2, 2},      // 6x^4 - 4x^2
        {{-9, 3}, 1, 3},
    };
    for (Row const& r : rows) {
        Polynomial p = FromCoefficients(x, r.coefficients);
        EXPECT_EQ(p.List().IndexGCD(), r.index_gcd) << Utf8(p.AsString(15));
        EXPECT_EQ(p.List().IntegerCoefficientGCD().AsLong(), r.integer_gcd) << Utf8(p.AsString(15));
    }
    // The maximum goes by absolute value but is returned with its sign, hence -7 and not 3.
    EXPECT_EQ(FromCoefficients(x, {2, -7, 3}).List().MaximumIntegerCoefficient().AsLong(), -7);
}

TEST(Polynomial, RemovingIntegerContentLeavesSharedNodesAlone) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    // The coefficient 6y + 4 is also held by an unrelated expression.
    SymScalar shared = N(y * Int(6) + Int(4));
    SymScalar other = N(shared * Var("z"));
    std::string before = Text(other);
    Polynomial p(N(shared * x + Int(2)), x);
    // The content is the gcd of 6, 4 and 2. Dividing inside the existing node for 6y + 4 would
    // also change shared and other, which the checks below rule out.
    LongInteger g = p.RemoveIntegerContent();
    EXPECT_EQ(g.AsLong(), 2);
    EXPECT_EQ(Utf8(p.AsString(15)), "{[" + Text(N(y * Int(3) + Int(2))) + ",1][1,0]} ; x");
    EXPECT_EQ(Text(other), before);
    EXPECT_EQ(Text(shared), Text(N(y * Int(6) + Int(4))));
    // Exponents are not coefficients: x^2 keeps its power.
    Polynomial q(N(Int(4) * pow(y, Int(2)) * x + Int(2)), x);
    q.RemoveIntegerContent();
    EXPECT_TRUE(SameTree(q.LeadingCoefficient(), N(Int(2) * pow(y, Int(2)))));
}

TEST(BivariatePolynomial, DiagonalIndexRoundTripAndRefusal) {
    struct Row {
        uint16_t i, j, index;
    };
    // The index runs along diagonals of equal i + j: (i + j)(i + j + 1)/2 + j. For 200 and 150
    // that is 350 * 351 / 2 + 150 = 61575.
    Row rows[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {2, 0, 3}, {1, 1, 4}, {0, 2, 5}, {200, 150, 61575}, {361, 0, 65341}};
    for (Row const& r : rows) {
        uint16_t index = 0;
        ASSERT_TRUE(BivariatePolynomial::DiagonalIndex(r.i, r.j, index));
        EXPECT_EQ(index, r.index);
        // Preset to a value that occurs in no row, so an output left unwritten is noticed.
        uint16_t i = 99, j = 99;
        BivariatePolynomial::ExponentsFromIndex(index, i, j);
        EXPECT_EQ(i, r.i);
        EXPECT_EQ(j, r.j);
    }
    // 362 + 0 would wrap in 16 bits onto a small index.
    uint16_t index = 7;
    // The index would be 362 * 363 / 2 = 65703, which wraps to 167. A refusal must also leave the
    // output argument as it was.
    EXPECT_FALSE(BivariatePolynomial::DiagonalIndex(362, 0, index));
    EXPECT_EQ(index, 7);
}

TEST(BivariatePolynomial, StoresTermsByDiagonalIndex) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    SymScalar e = N(x * y + Int(2) * pow(y, Int(2)));
    BivariatePolynomial b(e, x, y);
    EXPECT_TRUE(b.Fits());
    // x*y has exponents (1, 1) and index 4; y^2 has (0, 2) and index 5.
    EXPECT_TRUE(SameTree(b.List().Coefficient(4), Int(1)));
    EXPECT_TRUE(SameTree(b.List().Coefficient(5), Int(2)));
    EXPECT_TRUE(SameTree(b.AsSymScalar(), e));

    // The denominator is multiplied out, leaving x + 2y. Unlike Polynomial above, the conversion
    // back gives this scaled form and not the original halves.
    BivariatePolynomial h(N(x / Int(2) + y), x, y);
    EXPECT_TRUE(SameTree(h.List().Coefficient(1), Int(1)));
    EXPECT_TRUE(SameTree(h.List().Coefficient(2), Int(2)));
    EXPECT_TRUE(SameTree(h.AsSymScalar(), N(x + Int(2) * y)));

    // x^400 would need index 80200, past 16 bits. The whole polynomial is then refused, and the
    // list stays empty although y alone would fit.
    BivariatePolynomial big(N(pow(x, Int(400)) + y), x, y);
    EXPECT_FALSE(big.Fits());
    EXPECT_EQ(big.List().Count(), 0);
}
