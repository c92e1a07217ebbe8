// Products of sums multiplied out: the result of Distribute must be the sum
// of all products of a term of each side, brought to normal form by the sum
// itself (sorting and merging like terms), whatever route the product takes.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"
#include "algebra/LongInteger.h"
#include "algebra/RValueLeaves.h"

using namespace arithtest;

namespace {

// An expression that is not a sum counts as one term, so monomials and plain numbers can stand on
// either side of a product.
std::vector<SymScalar> TermsOf(SymScalar const& x) {
    std::vector<SymScalar> terms;
    if (x.type() != rv_sum) return {x};
    for (int i = 0; i < x->Length(); ++i)
        terms.push_back(*static_cast<SymScalar*>(As<NaryRValue>(x.GetRValue())->Operands()[i]));
    return terms;
}

// Every product t·u as its own term of one raw sum, then normalised.
SymScalar TermByTerm(SymScalar const& left, SymScalar const& right) {
    // The expected value never calls Distribute: each product is normalised alone, and like terms
    // first meet in the final Eval of the raw sum. This keeps it an independent measure of the
    // result.
    SymScalarList products;
    for (SymScalar const& t : TermsOf(left))
        for (SymScalar const& u : TermsOf(right)) products.add(Eval(t * u));
    return Eval(SymScalar(new SumRValue(products)));
}

SymScalar Big(long value) { return SymScalar(new RVInteger(LongInteger(value))); }

TEST(Expansion, DistributeEqualsTheNormalisedSumOfAllProducts) {
    SymScalar x = Var("x", 0.5), y = Var("y", -1.25), z = Var("z", 2.0);
    SymScalar a = Eval(x + Int(2) * y - Int(3));
    SymScalar b = Eval(x - y + Int(5));
    // This square is itself an output of Distribute, so the first case also checks that such a
    // result can serve as an operand again.
    SymScalar a2 = a->Distribute(a);
    // Two of these coefficients multiply to 2^80, and the factor 3 in one case takes that further,
    // so the products need more than a 64-bit word.
    SymScalar big = Big(1L << 40);
    struct Case {
        char const* name;
        SymScalar left, right;
    } cases[] = {
        {"square times a sum with constants", a2, b},
        {"difference of squares cancels the mixed terms", Eval(x + y), Eval(x - y)},
        {"cubes: all but two classes cancel", Eval(x * x + x * y + y * y), Eval(x - y)},
        {"sum times a monomial", Eval(x * x + Int(3) * x * y - Int(1)), Eval(Int(4) * y * y)},
        {"sum times a number", Eval(x * x - y + Int(7)), Int(-6)},
        {"coefficients beyond 64 bits", Eval(big * x + big * y), Eval(big * x - Int(3) * big * y + big)},
        {"coefficients beyond 64 bits cancelling", Eval(big * x + big * y), Eval(big * x - big * y)},
        {"three variables and powers", Eval(pow(x, Int(3)) * z - Int(2) * y * z + Int(1)),
         Eval(z * z - pow(y, Int(2)) * x + Int(2) * x)},
        {"non-polynomial terms take the general route", Eval(sin(x) + Frac(1, 2) * y), Eval(x + Real(0.25))},
    };
    for (Case const& c : cases) {
        SymScalar expected = TermByTerm(c.left, c.right);
        SymScalar got = c.left->Distribute(c.right);
        // The shape comparison is the exact test, covering order, merged terms and coefficients.
        // The numeric one below is scaled by the expected value, because the large cases reach
        // about 1e24, where a fixed tolerance would be meaningless.
        EXPECT_EQ(Shape(got), Shape(expected)) << c.name;
        EXPECT_NEAR(got.RealValue().AsDouble(), expected.RealValue().AsDouble(),
                    1e-9 * (1 + std::abs(expected.RealValue().AsDouble())))
            << c.name;
    }
}

TEST(Expansion, MultinomialCoefficientsOfAPowerOfASum) {
    // (x + y + z + 1)^6: the coefficient of x^a y^b z^c is 6!/(a! b! c! d!).
    SymScalar x = Var("x"), y = Var("y"), z = Var("z");
    SymScalar expanded = Eval(pow(Eval(x + y + z + Int(1)), Int(6))->Expand());
    std::vector<SymScalar> terms = TermsOf(expanded);
    // The terms correspond to the exponent triples with a + b + c <= 6, of which there are C(9, 3)
    // = 84.
    ASSERT_EQ(terms.size(), 84u);
    int factorial[7] = {1, 1, 2, 6, 24, 120, 720};
    int checked = 0;
    for (int a = 0; a <= 6; ++a)
        for (int b = 0; a + b <= 6; ++b)
            for (int c = 0; a + b + c <= 6; ++c) {
                int d = 6 - a - b - c;
                // The division is exact. For a = 2, b = 2, c = 1 the unit term has d = 1, and 720
                // / (2 * 2 * 1 * 1) = 180.
                int coefficient = factorial[6] / (factorial[a] * factorial[b] * factorial[c] * factorial[d]);
                SymScalar monomial = Int(coefficient);
                // Zero exponents add no factor, so a = b = c = 0 leaves the constant 1. The Eval
                // below then gives the monomial the normal form that SameTree needs in order to
                // match a term.
                if (a) monomial = monomial * pow(x, Int(a));
                if (b) monomial = monomial * pow(y, Int(b));
                if (c) monomial = monomial * pow(z, Int(c));
                monomial = Eval(monomial);
                bool found = false;
                for (SymScalar const& term : terms) found = found || SameTree(term, monomial);
                EXPECT_TRUE(found) << Text(monomial);
                ++checked;
            }
    // The triples give 84 different monomials; with each one found among exactly 84 terms, the
    // expansion has no room for a stray or unmerged term.
    EXPECT_EQ(checked, 84);
}

} // namespace

namespace {

TEST(Expansion, PowersAndProductsExpandAsRepeatedDistribution) {
    SymScalar x = Var("x", 0.5), y = Var("y", -1.25), z = Var("z", 2.0);
    // Squaring gives a coefficient of 2^90 and cubing 2^135, so the cube passes 128 bits as well.
    SymScalar big = Big(1L << 45);
    struct PowerCase {
        char const* name;
        SymScalar base;
        int n;
    } powers[] = {
        {"trinomial to the fifth", Eval(x + Int(2) * y - Int(3)), 5},
        {"large coefficients squared and cubed", Eval(big * x - y + Int(1)), 3},
        {"square of a difference", Eval(x - y), 2},
        {"non-polynomial term", Eval(sin(x) + y), 3},
    };
    for (PowerCase const& c : powers) {
        SymScalar expected = c.base;
        // The loop starts at 1 because expected already holds one factor: a fifth power takes four
        // distributions.
        for (int i = 1; i < c.n; ++i) expected = expected->Distribute(c.base);
        // Expand acts on the unevaluated power and its result is compared without a further Eval,
        // so it must come out in the same form that Distribute gives.
        SymScalar got = Pow(c.base, Int(c.n))->Expand();
        EXPECT_EQ(Shape(got), Shape(expected)) << c.name;
    }
    struct ProductCase {
        char const* name;
        SymScalar product;
    } products[] = {
        {"three sums", Prod({Eval(x + y), Eval(x - Int(2) * z), Eval(y * z + Int(4))})},
        {"sum, monomial and number", Prod({Eval(x + Int(1)), Eval(Int(3) * y * y), Int(-2)})},
        {"no sum at all", Prod({x, y, Int(5)})},
        {"sum with a function", Prod({Eval(sin(y) + x), Eval(x - Int(1))})},
    };
    for (ProductCase const& c : products) {
        std::vector<SymScalar> factors;
        for (int i = 0; i < c.product->Length(); ++i)
            factors.push_back(*static_cast<SymScalar*>(As<NaryRValue>(c.product.GetRValue())->Operands()[i]));
        SymScalar expected = factors[0];
        // Factors are multiplied in from left to right, including plain variables and numbers, so
        // the product without a sum has a reference result too.
        for (size_t i = 1; i < factors.size(); ++i) expected = expected->Distribute(factors[i]);
        EXPECT_EQ(Shape(c.product->Expand()), Shape(expected)) << c.name;
    }
}

} // namespace
