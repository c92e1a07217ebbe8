// Product nodes: the product rule, the numeric multiplier, sign, expansion,
// numerator and denominator, common divisors and multiples of pi.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ArithmeticTestSupport.h"

using namespace arithtest;

namespace {

// The derivative is inspected before Eval, so the raw form is visible: a sum with one product per
// factor. Only line by line comparison after Eval would hide which factor was moved.
TEST(ProductDerivative, ProductRuleKeepsFactorOrder) {
    SymScalar x = Var("x", 2.0), y = Var("y", 3.0);
    SymScalar f = Pow(x, Int(2));
    SymScalar g = SymScalar(new SinRValue(x));
    SymScalar d = Prod({f, g})->Derivative(x);
    ASSERT_EQ(d.type(), rv_sum);
    ASSERT_EQ(d->Length(), 2);
    // [g, f'] and [f, g']: each factor in turn moved to the end, differentiated.
    EXPECT_TRUE(SameTree(d->First()->First(), g));
    EXPECT_TRUE(SameTree(d->Second()->First(), f));
    // The repeated factor counts once per occurrence: y*x*1 + x*x*0 + x*y*1 evaluates to 2xy,
    // printed with the number last.
    EXPECT_EQ(Shape(Eval(Prod({x, y, x})->Derivative(x))), "(* y x 2)");

    // The mark is set by hand on a product that does not hold x. The zero is checked without Eval,
    // so it must come straight from Derivative and not from simplifying a sum of zero terms.
    SymScalar independent = Prod({y, Int(3)});
    independent->SetDependsOnMark(rv_depends_no);
    EXPECT_TRUE(independent->Derivative(x).IsZero());
}

TEST(ProductMultiplier, SplitAndGet) {
    SymScalar x = Var("x"), y = Var("y");
    // Eval moves the 3 to the end of the product, which is why LastFactor finds it further down.
    SymScalar with = Eval(Int(3) * x * y);
    SymScalar rest;
    EXPECT_EQ(Shape(with->GetNumericMultiplier()), "3");
    EXPECT_EQ(Shape(with->SplitNumericMultiplier(rest)), "3");
    EXPECT_EQ(Shape(rest), "(* y x)");
    SymScalar without = Eval(x * y);
    EXPECT_TRUE(without->GetNumericMultiplier().IsOne());
    // With no number among the factors the multiplier is 1, and rest is a different node of the
    // same shape rather than a second handle on the product.
    EXPECT_TRUE(without->SplitNumericMultiplier(rest).IsOne());
    EXPECT_EQ(Shape(rest), "(* y x)");
    EXPECT_NE(rest.GetRValue(), without.GetRValue());
    EXPECT_EQ(Shape(with->LastFactor()), "3");
    EXPECT_EQ(with->IntegerCoefficientGCD().AsShort(), 3);
}

// A factor of -1 disappears when the sign is taken out, while -3 leaves its magnitude behind:
// x*(-3) gives x*3.
TEST(ProductMultiplier, TermIsMinus) {
    SymScalar x = Var("x");
    SymScalar negated;
    EXPECT_TRUE(Prod({x, Int(-1)})->TermIsMinus(negated));
    EXPECT_EQ(Shape(negated), "x");
    EXPECT_TRUE(Prod({x, Int(-3)})->TermIsMinus(negated));
    EXPECT_EQ(Shape(negated), "(* x 3)");
    // On a false answer negated is still written. It held x*3 from the call before, so the
    // comparison of node addresses shows that it now refers to the product itself.
    SymScalar positive = Prod({x, Int(3)});
    EXPECT_FALSE(positive->TermIsMinus(negated));
    EXPECT_EQ(negated.GetRValue(), positive.GetRValue());
}

// Negative factors are counted: one gives a negative sign and two cancel. A single factor of
// unknown sign makes the whole unknown, and the empty product stands for 1, hence positive.
TEST(ProductSign, CountsNegativeFactors) {
    SymScalar p = Positive("p"), x = Var("x");
    EXPECT_EQ(Prod({Int(-2), p})->Sign(), rv_sign_negative);
    EXPECT_EQ(Prod({Int(-2), x})->Sign(), rv_sign_unknown);
    EXPECT_EQ(Prod({Int(-2), Int(-3), p})->Sign(), rv_sign_positive);
    EXPECT_EQ(Prod({})->Sign(), rv_sign_positive);
}

// Multiples of pi are taken modulo 2, so the result lies in [0, 2): 3 becomes 1, -1/2 becomes 3/2,
// and -30001/20000 + 2 gives 9999/20000.
TEST(ProductPi, RationalMultiplesReduceIntoOneTurn) {
    SymScalar pi(new RVPi());
    struct Row {
        SymScalar multiple;
        bool is_multiple;
        // Both parts are returned as short, so a reduced fraction counts only if each part is at
        // most 32767. 30001/20000 just fits.
        short numerator, denominator;
    } rows[] = {
        {Int(3), true, 1, 1},
        {Int(-4), true, 0, 1},
        {Frac(-1, 2), true, 3, 2},
        {Frac(5, 2), true, 1, 2},
        {Frac(30001, 20000), true, 30001, 20000},
        {Frac(-30001, 20000), true, 9999, 20000},
        // -1/20000 reduces to 39999/20000, whose numerator needs more than 16 bits.
        {Frac(-1, 20000), false, 0, 0},
        {Var("x"), false, 0, 0},
    };
    for (Row const& row : rows) {
        // The start value -7 occurs in no row, so a call that answers true without writing its
        // outputs is caught.
        short n = -7, d = -7;
        SymScalar product = Prod({pi, row.multiple});
        EXPECT_EQ(product->IsRationalMultipleOfPi(n, d), row.is_multiple) << Shape(product);
        if (row.is_multiple) {
            EXPECT_EQ(n, row.numerator) << Shape(product);
            EXPECT_EQ(d, row.denominator) << Shape(product);
        }
    }
    short n = 0, d = 0;
    // One factor that is not a number is enough for a false answer, even next to pi and 2.
    EXPECT_FALSE(Prod({pi, Int(2), Var("x")})->IsRationalMultipleOfPi(n, d));
}

// (x + 1)(y + 2) gives xy + 2x + y + 2. At x = 2 and y = 3 that is 6 + 4 + 3 + 2 = 15, the same as
// 3 * 5, so the value check guards the expansion independently of the printed order.
TEST(ProductExpansion, ExpandDistributesFactorByFactor) {
    SymScalar x = Var("x", 2.0), y = Var("y", 3.0);
    SymScalar product = Prod({Sum({x, Int(1)}), Sum({y, Int(2)})});
    EXPECT_TRUE(product->CanExpand());
    SymScalar expanded = product->Expand();
    EXPECT_EQ(Shape(expanded), "(+ 2 (* x 2) y (* y x))");
    EXPECT_TRUE(expanded->IsFullyExpanded());
    EXPECT_DOUBLE_EQ(expanded->AsSCReal().AsDouble(), 15.0);
}

TEST(ProductExpansion, NumeratorAndDenominator) {
    SymScalar x = Var("x", 2.0), y = Var("y", 3.0);
    // Eval folds y*y into a power with a negative exponent. The extraction turns that exponent
    // positive in the denominator and splits 3/4 into a 3 above and a 4 below.
    SymScalar quotient = Eval(x / (y * y) * Frac(3, 4));
    SymScalar n, d;
    quotient->ExtractNumeratorDenominator(n, d, false);
    EXPECT_EQ(Shape(n), "(* x 3)");
    EXPECT_EQ(Shape(d), "(* (^ y 2) 4)");
}

TEST(ProductGCD, CommonFactorsComeOut) {
    SymScalar x = Var("x", 2.0), y = Var("y", 3.0), z = Var("z", 5.0);
    SymScalar a = Eval(x * y);
    SymScalar other = Eval(x * z);
    SymScalar gcd;
    // RemoveGCD returns the reduced left side and rewrites its argument in place: other goes from
    // x*z to z. Pass a handle whose old value is no longer needed.
    SymScalar reduced = a->RemoveGCD(other, gcd, false);
    EXPECT_EQ(Shape(gcd), "x");
    EXPECT_EQ(Shape(reduced), "y");
    EXPECT_EQ(Shape(other), "z");
    // The 2 stands in one operand only, so the common divisor is y alone.
    EXPECT_EQ(Shape(GCD(Eval(x * y * Int(2)), Eval(y * z))), "y");
}

TEST(ProductSplit, PositiveAndNegativeFactors) {
    SymScalar p = Positive("p"), x = Var("x");
    SymScalar n = Var("n");
    // The sign code is all that makes n negative here, and it must be set before the factors are
    // sorted by sign below.
    n->SetSignCode(rv_sign_negative);
    SymScalar rest;
    // held owns the node; product below is a bare pointer that is valid only as long as this
    // handle lives.
    SymScalar held = Prod({p, x, n});
    auto* product = As<ProductRValue>(held.GetRValue());
    EXPECT_EQ(Shape(product->SplitPositiveOperands(rest)), "p");
    EXPECT_EQ(Shape(rest), "(* x n)");
    int sign = 0;
    // Factors of known sign are gathered whatever that sign is, and sign receives the sign of
    // their product: p positive and n negative give -1. Only x, of unknown sign, stays in rest.
    EXPECT_EQ(Shape(product->SplitPositiveAndNegativeOperands(rest, sign)), "(* p n)");
    EXPECT_EQ(sign, -1);
    EXPECT_EQ(Shape(rest), "x");
}

// Whether every product in x is in normal form: no product among its factors,
// and a number only as its last factor, neither 0 nor 1.
bool ProductsNormal(SymScalar const& x) {
    // A number ends the descent, so a bare 0 or 1 outside a product is accepted. Inside a product
    // the loop below judges it first.
    if (x->IsNumericType()) return true;
    std::vector<SymScalar> operands;
    // A node that matches none of the three casts leaves the list empty and passes as a leaf,
    // unless it is a product.
    if (auto const* node = dynamic_cast<NaryRValue const*>(x.GetRValue())) {
        SymScalarListIterator it(node->Operands());
        for (SymScalar* operand = it.Head(); operand; operand = it.Next()) operands.push_back(*operand);
    } else if (dynamic_cast<BinaryRValue const*>(x.GetRValue())) {
        operands = {x->First(), x->Second()};
    } else if (dynamic_cast<UnaryRValue const*>(x.GetRValue())) {
        operands = {x->First()};
    }
    const size_t n = operands.size();
    if (x.type() == rv_product) {
        if (n < 2) return false;
        for (size_t i = 0; i < n; ++i) {
            SymScalar const& factor = operands[i];
            if (factor.type() == rv_product) return false;
            // Only the last place may hold a number: x*2 passes, while 2*x, x*1 and x*0 fail.
            if (factor->IsNumericType() && (i != n - 1 || factor.IsZero() || factor.IsOne())) return false;
        }
    }
    for (SymScalar const& operand : operands)
        if (!ProductsNormal(operand)) return false;
    return true;
}

// An odd function of a negative rational, times a number, once gave a product
// holding a product (2*asin(-1/2) as ((pi*6^-1)*(-1))*2): each odd function,
// at exact and other arguments, gives a normal product with the value of the
// function of the positive argument times the negated number; where the
// function takes the sign out, the same product.
TEST(ProductNormalForm, OddFunctionsOfNegativeRationalsTimesANumber) {
    using Function = SymScalar (*)(SymScalar const&);
    // The functions whose normal form takes the sign out of the argument.
    struct Row {
        char const* name;
        Function f;
        // When true, both routes must end in the same tree; when false, only normal form and value
        // are compared.
        bool takes_sign_out;
    };
    const Row functions[] = {
        {"sin", [](SymScalar const& u) { return sin(u); }, true},
        {"tan", [](SymScalar const& u) { return tan(u); }, false},
        {"asin", [](SymScalar const& u) { return asin(u); }, true},
        {"atan", [](SymScalar const& u) { return atan(u); }, true},
        {"sinh", [](SymScalar const& u) { return sinh(u); }, true},
        {"tanh", [](SymScalar const& u) { return tanh(u); }, false},
        {"asinh", [](SymScalar const& u) { return asinh(u); }, false},
        {"atanh", [](SymScalar const& u) { return atanh(u); }, false},
    };
    // Every argument lies in (0, 1], so asin and atanh stay within their real range; atanh reaches
    // infinity at 1.
    const std::pair<short, short> arguments[] = {{1, 2}, {1, 1}, {3, 4}, {1, 3}, {2, 7}};
    const SymScalar multipliers[] = {Int(2), Int(-3), Frac(1, 2), Frac(-5, 6)};
    for (auto const& [name, f, takes_sign_out] : functions) {
        for (auto const& [p, q] : arguments) {
            for (SymScalar const& k : multipliers) {
                const std::string label =
                    Text(k) + "*" + name + "(-" + std::to_string(p) + "/" + std::to_string(q) + ")";
                // The two routes are k*f(-p/q) and (-k)*f(p/q). For asin with k = 2 and 1/2 both
                // are -pi/3. Negating a short yields an int, hence the cast.
                SymScalar negative = Eval(k * f(Frac(short(-p), q)));
                SymScalar mirrored = Eval((-k)->Evaluate() * f(Frac(p, q)));
                EXPECT_TRUE(ProductsNormal(negative)) << label << " = " << Shape(negative);
                EXPECT_TRUE(ProductsNormal(mirrored)) << label << " mirrored = " << Shape(mirrored);
                if (takes_sign_out) {
                    EXPECT_TRUE(SameTree(negative, mirrored))
                        << label << ": " << Shape(negative) << " vs " << Shape(mirrored);
                }
                // Cached values are reused within one pass. Advancing the counter makes the older
                // ones stale, so both trees are computed anew.
                ++RValue::m_current_evaluation;
                negative.RefreshRealValue();
                mirrored.RefreshRealValue();
                const double value = negative.RealValue().AsDouble(), expected = mirrored.RealValue().AsDouble();
                // atanh(-1) is an infinity, equal to its mirror.
                if (std::isinf(expected)) EXPECT_EQ(value, expected) << label;
                else EXPECT_NEAR(value, expected, 1e-12) << label;
            }
        }
    }
}

} // namespace
