// Rational forms of sums, products and powers: common divisors of sums,
// common denominators, rational simplification, expansion of numerator and
// denominator, integer coefficients and root terms; and a metamorphic check
// that every rational rewrite keeps the value of random rational expressions.

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"
#include "algebra/LongInteger.h"
#include "algebra/polynomial.h"

using namespace arithtest;

namespace {

// True when an rv_inert node sits anywhere in the tree. The divisor tests use it to check that no
// wrapper put around a root is left in a result.
bool HasWrapper(SymScalar x) { return x.Contains(rv_inert); }

// Brings a product and a sum to one comparable form: (x - 1) * (x + 1) and x^2 - 1 are different
// trees until both are expanded. ExpandTop changes the local e, which is why e is returned
// afterwards.
SymScalar Expanded(SymScalar e) {
    e = e->Evaluate();
    e.ExpandTop();
    return e;
}

// a equals b or -b.
bool SameUpToSign(SymScalar const& a, SymScalar const& b) { return SameTree(a, b) || SameTree(a, Eval(-b)); }

} // namespace

// RemoveGCD returns the receiver's quotient, overwrites its first argument with that argument's
// quotient and stores the divisor in g. For x^2 - 1 and (x + 1)^2 the divisor is x + 1, leaving x
// - 1 and x + 1. The divisor's sign is left open, since -(x + 1) with 1 - x is just as correct.
TEST(RationalForm, RemoveGCDOfSumsDividesBothByTheirPolynomialDivisor) {
    SymScalar x = Var("x", 0.3);
    SymScalar y = Var("y", 1.7);
    SymScalar ry = Eval(sqrt(y));
    struct Row {
        char const* name;
        SymScalar a;
        SymScalar b;
        SymScalar gcd;
    };
    // In the second row x*y + x = x(y + 1) and y*y + y = y(y + 1), so only y + 1 is shared. The
    // last two rows have nothing in common and must yield 1 or -1.
    Row rows[] = {
        {"x^2-1 and (x+1)^2", Eval(pow(x, Int(2)) - Int(1)), Eval(pow(x, Int(2)) + Int(2) * x + Int(1)),
         Eval(x + Int(1))},
        {"two variables", Eval(x * y + x), Eval(y * y + y), Eval(y + Int(1))},
        // The root is an atom to the polynomial divisor and comes back unwrapped.
        {"root coefficients", Eval(x * ry + ry), Eval(x + Int(1)), Eval(x + Int(1))},
        {"equal sums", Eval(x + y), Eval(x + y), Eval(x + y)},
        {"coprime", Eval(x + Int(1)), Eval(x + Int(2)), Int(1)},
        {"no common variable", Eval(x + Int(1)), Eval(y + Int(1)), Int(1)},
    };
    for (Row& r : rows) {
        SymScalar a = r.a;
        SymScalar before = Eval(r.a);
        // A separate variable, because the call overwrites it while r.b is still needed for the
        // product check.
        SymScalar other = r.b;
        SymScalar g;
        SymScalar quotient = a->RemoveGCD(other, g, false);
        EXPECT_TRUE(SameUpToSign(g, r.gcd)) << r.name << ": gcd " << Shape(g);
        // quotient * g = a and other * g = b, exactly.
        EXPECT_TRUE(SameTree(Expanded(quotient * g), Expanded(r.a))) << r.name << ": " << Shape(quotient);
        // Multiplying back holds for either sign of g, because the quotients change sign with it.
        EXPECT_TRUE(SameTree(Expanded(other * g), Expanded(r.b))) << r.name << ": " << Shape(other);
        EXPECT_FALSE(HasWrapper(quotient) || HasWrapper(other) || HasWrapper(g)) << r.name;
        EXPECT_TRUE(SameTree(a, before)) << r.name << ": the divided sum changed";
    }
    // The free GCD of two sums goes through the same path.
    SymScalar g = GCD(rows[0].a, rows[0].b);
    EXPECT_TRUE(SameUpToSign(g, rows[0].gcd)) << Shape(g);
}

// Only a factor found in every term of the sum counts here, not a polynomial factor. 6x + 4 has
// the term divisor 2, which also divides 10, leaving 3x + 2 and 5. Unlike the polynomial test
// above, the divisor's sign is fixed, so the trees are compared directly.
TEST(RationalForm, RemoveEZGCDTakesTheDivisorOfTheTerms) {
    SymScalar x = Var("x", 0.3);
    SymScalar y = Var("y", 1.7);
    SymScalar z = Var("z", 2.2);
    struct Row {
        char const* name;
        SymScalar sum;
        SymScalar other;
        SymScalar gcd;
        SymScalar quotient;
        SymScalar reduced_other;
    };
    // In the product row the terms share 2x, but x*z contributes only x, so the 2 stays in the
    // quotient 2y + 4. With divisor 1 both operands must come back as they were.
    Row rows[] = {
        {"integer", Eval(Int(6) * x + Int(4)), Int(10), Int(2), Eval(Int(3) * x + Int(2)), Int(5)},
        {"product", Eval(Int(2) * x * y + Int(4) * x), Eval(x * z), x, Eval(Int(2) * y + Int(4)), z},
        {"no common factor of the terms", Eval(x + y), Eval(x * z), Int(1), Eval(x + y), Eval(x * z)},
        // The roots are atoms while the terms' divisor is found, and come back.
        {"root terms", Eval(Int(2) * sqrt(y) * x + Int(4) * sqrt(y)), Int(6), Int(2),
         Eval(sqrt(y) * x + Int(2) * sqrt(y)), Int(3)},
    };
    for (Row& r : rows) {
        SymScalar other = r.other;
        SymScalar g;
        SymScalar q = As<SumRValue>(r.sum.GetRValue())->RemoveEZGCD(other, g);
        EXPECT_TRUE(SameTree(g, r.gcd)) << r.name << ": gcd " << Shape(g);
        EXPECT_TRUE(SameTree(q, r.quotient)) << r.name << ": quotient " << Shape(q);
        EXPECT_TRUE(SameTree(other, r.reduced_other)) << r.name << ": other " << Shape(other);
        EXPECT_FALSE(HasWrapper(q) || HasWrapper(g)) << r.name;
    }
}

TEST(RationalForm, CommonDenominatorOfSums) {
    SymScalar x = Var("x", 0.3);
    SymScalar y = Var("y", 1.7);
    SymScalar one = Int(1);
    struct Row {
        char const* name;
        SymScalar sum;
        SymScalar numerator;
        SymScalar denominator;
    };
    // The third row works out as (1 + (x - 1)) / ((x - 1)(x + 1)), hence the numerator x. The
    // fourth keeps x + 1 above and below: this step combines terms but does not cancel, whereas
    // RationalSimplify reduces the same sum to 1.
    Row rows[] = {
        {"1/x + 1/y", Eval(one / x + one / y), Eval(x + y), Eval(x * y)},
        {"x/2 + 1/3", Eval(x / Int(2) + Frac(1, 3)), Eval(Int(3) * x + Int(2)), Int(6)},
        // The common factor x + 1 of the denominators is taken once.
        {"1/(x^2-1) + 1/(x+1)", Eval(one / (pow(x, Int(2)) - one) + one / (x + one)), x, Eval((x - one) * (x + one))},
        {"x/(x+1) + 1/(x+1)", Eval(x / (x + one) + one / (x + one)), Eval(x + one), Eval(x + one)},
        {"polynomial", Eval(pow(x, Int(2)) + y), Eval(pow(x, Int(2)) + y), one},
    };
    for (Row& r : rows) {
        SymScalar n;
        SymScalar d;
        As<SumRValue>(r.sum.GetRValue())->PutOverCommonDenominator(n, d);
        EXPECT_TRUE(SameTree(Eval(n), r.numerator)) << r.name << ": numerator " << Shape(n);
        EXPECT_TRUE(SameTree(Eval(d), r.denominator)) << r.name << ": denominator " << Shape(d);
        SymScalar flagged_n;
        SymScalar flagged_d;
        // With true, a sum is split exactly as PutOverCommonDenominator splits it. With false, it
        // stays whole over the denominator 1, so the second call must overwrite both outputs of
        // the first.
        r.sum->ExtractNumeratorDenominator(flagged_n, flagged_d, true);
        EXPECT_TRUE(SameTree(flagged_n, n) && SameTree(flagged_d, d)) << r.name << ": flag true differs";
        r.sum->ExtractNumeratorDenominator(flagged_n, flagged_d, false);
        EXPECT_TRUE(SameTree(flagged_n, r.sum) && flagged_d.IsOne()) << r.name << ": flag false splits";
    }
}

TEST(RationalForm, RationalSimplifyCancelsCommonFactors) {
    SymScalar x = Var("x", 0.3);
    SymScalar y = Var("y", 1.7);
    SymScalar one = Int(1);
    SymScalar square = Eval(pow(x, Int(2)) - one);
    struct Row {
        char const* name;
        SymScalar input;
        SymScalar expected;
    };
    // The fourth row's numerator is (x + 1) - (x - 1) = 2, which shares no factor with the
    // denominator.
    Row rows[] = {
        {"product (x^2-1)/(x-1)", Eval(square / (x - one)), Eval(x + one)},
        {"product with a second variable", Eval(y * square / (y * (x + one))), Eval(x - one)},
        {"sum x/(x+1) + 1/(x+1)", Eval(x / (x + one) + one / (x + one)), one},
        // The common denominator stays a product of the denominators.
        {"sum 1/(x-1) - 1/(x+1)", Eval(one / (x - one) - one / (x + one)), Eval(Int(2) / ((x - one) * (x + one)))},
        {"power ((x^2-1)/(x-1))^(1/2)", Eval(pow(square / (x - one), Frac(1, 2))), Eval(sqrt(x + one))},
        {"already simplest", Eval(x / (x + y)), Eval(x / (x + y))},
    };
    for (Row& r : rows) {
        SymScalar s = Eval(r.input->RationalSimplify());
        EXPECT_TRUE(SameTree(s, r.expected)) << r.name << ": " << Shape(s);
    }
    // The power's argument on its own: numerator times reciprocal denominator.
    SymScalar power = Eval(pow(square / (x - one), Frac(1, 3)));
    // The cast below needs a power node, so the test stops here if evaluation produced another
    // kind.
    ASSERT_EQ(power.type(), rv_power);
    // Returns the simplified base without the exponent: (x^2 - 1)/(x - 1) becomes x + 1, and the
    // 1/3 does not appear.
    SymScalar argument = As<PowerRValue>(power.GetRValue())->RationalSimplifyArgument();
    EXPECT_TRUE(SameTree(Eval(argument), Eval(x + one))) << Shape(argument);
}

TEST(RationalForm, ExpandNumDenOfAProductExpandsBothParts) {
    SymScalar x = Var("x", 0.3);
    SymScalar y = Var("y", 1.7);
    SymScalar input = Eval((x + Int(1)) * (x + y) / pow(x - y, Int(2)));
    SymScalar result = Eval(input->ExpandNumDen());
    SymScalar n;
    SymScalar d;
    // The flag false leaves sums whole but still separates the two parts of a quotient, so n and d
    // show the expanded forms themselves: x^2 + x*y + x + y over x^2 - 2*x*y + y^2.
    result->ExtractNumeratorDenominator(n, d, false);
    EXPECT_TRUE(SameTree(n, Expanded((x + Int(1)) * (x + y)))) << Shape(n);
    EXPECT_TRUE(SameTree(d, Expanded(pow(x - y, Int(2))))) << Shape(d);
}

TEST(RationalForm, RootTermsAreSeparatedByTheVariableTheyHold) {
    SymScalar x = Var("x", 0.3);
    SymScalar y = Var("y", 1.7);
    // A term belongs to this group when x is inside a half-integer power or an absolute value; the
    // exponent 3/2 and the inner sum x + y both qualify. In the other group x appears only outside
    // such nodes, as in x^2 or fabs(y) * x.
    SymScalar with_x = Eval(sqrt(x) + x * fabs(x) + Int(3) * pow(x + y, Frac(3, 2)));
    SymScalar without_x = Eval(y + Int(2) * sqrt(y) + pow(x, Int(2)) + fabs(y) * x);
    SymScalar sum = Eval(with_x + without_x);
    SymScalar with;
    SymScalar without;
    As<SumRValue>(sum.GetRValue())->SplitTermsSqrtT(with, without, x);
    EXPECT_TRUE(SameTree(with, with_x)) << Shape(with);
    EXPECT_TRUE(SameTree(without, without_x)) << Shape(without);

    struct Row {
        char const* name;
        SymScalar product;
        bool contains;
    };
    // The cube root is rejected although it holds x, because its exponent is not a half. The last
    // row is rejected because x is a plain factor and the root holds only y.
    Row rows[] = {
        {"root of x", Eval(y * sqrt(x + Int(1))), true},
        {"absolute value of x", Eval(y * fabs(x)), true},
        {"cube root of x", Eval(y * pow(x, Frac(1, 3))), false},
        {"root of y only", Eval(x * sqrt(y)), false},
    };
    for (Row& r : rows) {
        ASSERT_EQ(r.product.type(), rv_product) << r.name;
        EXPECT_EQ(As<ProductRValue>(r.product.GetRValue())->ContainsTermsSqrtT(x), r.contains) << r.name;
    }
}

namespace {

class CountingVisitor : public IntegerVisitor {
public:
    // Appends each number with a trailing space, so m_text records the order of the visits as well
    // as the values. AsShort is enough for the small coefficients used here.
    void Visit(LongInteger const& value) override {
        ++m_count;
        m_text += std::to_string(value.AsShort()) + " ";
    }
    int m_count = 0;
    std::string m_text;
};

} // namespace

TEST(RationalForm, IntegerCoefficientsAreVisitedAndReplacedOnPrivateNodes) {
    SymScalar x = Var("x", 0.3);
    SymScalar y = Var("y", 1.7);
    SymScalar sum = Eval(Int(6) * x + Int(4) + Int(2) * y);
    // Another expression holding the same leaves and product nodes.
    SymScalar sharer = Eval(sum * Int(1));
    // Kept as text, so that a later change to nodes the sharer holds cannot change the reference
    // too.
    std::string shared_before = Shape(sharer);

    CountingVisitor counter;
    sum->VisitIntegerCoefficients(counter);
    // The constant comes first and then the coefficients of x and y, although the sum was written
    // with 6x in front.
    EXPECT_EQ(counter.m_text, "4 6 2 ");

    SymScalar copy = sum;
    // Must precede the divider, which replaces the coefficients inside the nodes it visits. The
    // checks on sharer and sum below depend on this step.
    copy.OwnContents();
    // Divides each visited coefficient by 2, so 4, 6 and 2 become 2, 3 and 1.
    IntegerCoefficientDivider halve{LongInteger(2)};
    copy->VisitIntegerCoefficients(halve);
    EXPECT_TRUE(SameTree(Eval(copy), Eval(Int(3) * x + Int(2) + y))) << Shape(copy);
    // The node's value follows the new coefficients.
    EXPECT_NEAR(SymScalar(copy.GetRValue()).RealValue().AsDouble(), 3 * 0.3 + 2 + 1.7, 1e-12);
    EXPECT_EQ(Shape(sharer), shared_before);
    EXPECT_TRUE(SameTree(sum, Eval(Int(6) * x + Int(4) + Int(2) * y)));

    // A function node hands nothing to the visitor; a product without a
    // number hands its multiplier 1.
    CountingVisitor none;
    sin(x)->VisitIntegerCoefficients(none);
    EXPECT_EQ(none.m_count, 0);
    Eval(x * y)->VisitIntegerCoefficients(none);
    EXPECT_EQ(none.m_text, "1 ");
}

namespace {

// Random rational expressions in x and y: sums of quotients of small
// polynomials whose numerator and denominator often share a factor, with
// root coefficients now and then.
class RationalMaker {
public:
    // The seed fixes the generator's number sequence, so the seed printed with a failure leads
    // back to its expression.
    RationalMaker(unsigned seed, SymScalar const& x, SymScalar const& y) : m_random(seed), m_x(x), m_y(y) {}

    SymScalar Polynomial() {
        SymScalar p(0);
        int terms = Draw(3) + 1;
        for (int i = 0; i < terms; ++i) {
            // Yields -3 to 3, with 0 replaced by 1 so that no term vanishes by itself. Terms can
            // still cancel each other, as 2x and -2x do.
            int c = Draw(7) - 3;
            SymScalar term = SymScalar(c == 0 ? 1 : c) * pow(m_x, SymScalar(Draw(3))) * pow(m_y, SymScalar(Draw(2)));
            // Only y goes under a root, since the sample points keep y positive and the root
            // therefore real.
            if (Draw(6) == 0) term = term * sqrt(m_y);
            p = p + term;
        }
        return p->Evaluate();
    }

    SymScalar Quotient() {
        // About half of the quotients get a common factor above and below, which gives the
        // simplifier something to cancel; the others use 1.
        SymScalar shared = Draw(2) == 0 ? Polynomial() : SymScalar(1);
        return (Polynomial() * shared / (Polynomial() * shared))->Evaluate();
    }

    SymScalar Sum() {
        SymScalar s = Quotient();
        int terms = Draw(2) + 1;
        for (int i = 0; i < terms; ++i) s = s + Quotient();
        return s->Evaluate();
    }

private:
    // Returns 0 to n - 1; n must be positive.
    int Draw(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

    std::mt19937 m_random;
    SymScalar m_x;
    SymScalar m_y;
};

// Reports whether the value is fit for comparison. Non-finite results and magnitudes of 1e6 or
// more are turned down, because near a pole rounding errors can exceed the tolerance of Close. out
// is written even when the answer is false.
bool ValueAt(SymScalar e, SymScalar* variables, SCReal* values, double& out) {
    SCReal value = e.EvaluateAtReals(variables, values, 2);
    out = value.AsDouble();
    return value.Kind() == nt_finite && std::isfinite(out) && std::fabs(out) < 1e6;
}

// The tolerance is absolute up to magnitude 1 and relative above it: values near 1000 may differ
// by about 1e-6.
bool Close(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b)));
}

} // namespace

TEST(RationalFormMetamorphic, RationalRewritesKeepTheValue) {
    SymScalar variables[2] = {Var("x", 0.4), Var("y", 1.3)};
    std::mt19937 points(1213);
    std::uniform_real_distribution<double> xs(-2.0, 2.0);
    std::uniform_real_distribution<double> ys(0.1, 3.0);
    int compared = 0;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        RationalMaker maker(seed, variables[0], variables[1]);
        SymScalar input = maker.Sum();
        SymScalar a = maker.Polynomial();
        // b takes the first polynomial as a factor before a is overwritten on the next line, so
        // both end up sharing it and RemoveGCD has a common divisor to find.
        SymScalar b = Eval(maker.Polynomial() * a);
        a = Expanded(a * maker.Polynomial());
        b = Expanded(b);
        struct Rewrite {
            char const* name;
            SymScalar original;
            SymScalar result;
        };
        std::vector<Rewrite> rewrites;
        try {
            rewrites.push_back({"common denominator", input, Eval(input->PutOverCommonDenominator())});
            rewrites.push_back({"rational simplify", input, Eval(input->RationalSimplify())});
            rewrites.push_back({"square-free over the denominator", input, input.SquareFreeFactor(false, false)});
            SymScalar other = b;
            SymScalar g;
            SymScalar quotient = a->RemoveGCD(other, g, false);
            rewrites.push_back({"quotient times divisor", a, Eval(quotient * g)});
            rewrites.push_back({"other times divisor", b, Eval(other * g)});
        } catch (AlgebraException const&) {
            // An AlgebraException in any rewrite drops the whole seed, including the rewrites
            // already collected.
            continue;
        }
        for (Rewrite& r : rewrites) {
            EXPECT_FALSE(r.result.Contains(rv_inert)) << "seed " << seed << " " << r.name;
            for (int sample = 0; sample < 3; ++sample) {
                // The braces evaluate left to right, so x is drawn before y. The point generator
                // runs on across seeds, giving every sample its own point.
                SCReal values[2] = {SCReal(xs(points)), SCReal(ys(points))};
                double want = 0;
                double got = 0;
                if (!ValueAt(r.original, variables, values, want)) continue;
                // A point where just one of the two forms can be used is skipped, not counted as a
                // failure, and does not raise compared.
                if (!ValueAt(r.result, variables, values, got)) continue;
                EXPECT_TRUE(Close(want, got)) << "seed " << seed << " " << r.name << ": " << Shape(r.original) << " -> "
                                              << Shape(r.result) << " gives " << got << " instead of " << want;
                ++compared;
            }
        }
    }
    // Keeps the test from passing on skipped work alone: 60 seeds with 5 rewrites and 3 samples
    // allow at most 900 comparisons, and more than 600 must take place.
    EXPECT_GT(compared, 600);
}
