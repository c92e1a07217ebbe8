// Exact rational powers of integers and fractions must come out in product
// normal form: one rational coefficient, last, times powers of distinct bases
// whose exponents lie strictly between 0 and 1 (the sign as a power of -1).
// Otherwise equal roots reached by different routes do not cancel.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ArithmeticTestSupport.h"

using namespace arithtest;

namespace {

// Goes through RVRational::Simplify instead of wrapping the pair in a fraction leaf directly. The
// callers below pass only numerators that share no factor with the denominator.
SymScalar Exact(long numerator, long denominator) {
    return RVRational::Simplify(Rational(LongInteger(numerator), LongInteger(denominator)));
}

// The power is evaluated at once, so what the tests inspect is the normal form and not the power
// node that was built. The exponents used here are in lowest terms with the sign on p.
SymScalar Root(SymScalar const& base, short p, short q) { return Eval(pow(base, Frac(p, q))); }

// Anything but a product counts as its own single factor, so a bare number such as 3 or a lone
// root goes through the same checks as a product. Operands keep their stored order, which the rule
// about the last factor depends on.
std::vector<SymScalar> FactorsOf(SymScalar const& x) {
    std::vector<SymScalar> factors;
    if (x.type() != rv_product) {
        factors.push_back(x);
        return factors;
    }
    SymScalarList const& operands = As<NaryRValue>(x.GetRValue())->Operands();
    for (int i = 0; i < operands.Count(); ++i) factors.push_back(operands.Element(i));
    return factors;
}

// "" when x is in the normal form above, else what is wrong with it.
std::string NormalFormProblem(SymScalar const& x) {
    std::vector<SymScalar> factors = FactorsOf(x);
    if (x.type() == rv_product) {
        if (factors.size() < 2) return "product of fewer than two factors";
        if (!x->IsInCanonicalOrder()) return "factors out of canonical order";
    }
    std::set<std::string> bases;
    for (size_t i = 0; i < factors.size(); ++i) {
        SymScalar const& f = factors[i];
        if (f.type() == rv_integer || f.type() == rv_rational) {
            // The position test also rejects two numeric factors, since the first of them cannot
            // be last. A result that is just a number has one factor and passes.
            if (i + 1 != factors.size()) return "a number before the last factor: " + Shape(x);
            // A coefficient 1 is wrong only beside other factors; standing alone, 1 is a proper
            // result.
            if (x.type() == rv_product && f->IsOne()) return "a unit coefficient: " + Shape(x);
            continue;
        }
        if (f.type() != rv_power) return "a factor that is neither a number nor a power: " + Shape(x);
        SymScalar base = f->First(), exponent = f->Second();
        if (base.type() != rv_integer || exponent.type() != rv_rational) return "not an exact root: " + Shape(x);
        // Bases are compared by their text, so 2^1/2 times 2^1/4 is refused: it should have been
        // merged into 2^3/4.
        if (!bases.insert(Text(base)).second) return "a repeated base: " + Shape(x);
        // The power of -1 carries the sign and may have a negative exponent, as in (-1)^(-1/5)
        // below. It skips the range test, but its base has already been recorded, so a second
        // power of -1 is still reported.
        if (base->IsMinusOne()) continue;
        double e = exponent.RealValue().AsDouble();
        // A negative base other than -1 must have been split: the cube root of -8 is 2 times
        // (-1)^1/3, not a power of -8.
        if (base->IsNegative() || base->IsOne() || e <= 0 || e >= 1) return "an exponent out of (0, 1): " + Shape(x);
    }
    return "";
}

// A multiset ignores the order of the factors but still counts repeats; the order itself is
// checked by NormalFormProblem. Powers are written base^exponent, with whatever parentheses Text
// puts around negative numbers.
std::multiset<std::string> FactorTexts(SymScalar const& x) {
    std::multiset<std::string> texts;
    for (SymScalar const& f : FactorsOf(x))
        texts.insert(f.type() == rv_power ? Text(f->First()) + "^" + Text(f->Second()) : Text(f));
    return texts;
}

TEST(ExactRootNormalForm, RootsOfIntegersAndFractions) {
    struct Row {
        char const* name;
        SymScalar result;
        std::multiset<std::string> factors;
    };
    // A negative exponent is raised into (0, 1) by moving whole powers into the coefficient. For
    // 72^(-7/4), with 72 = 2^3 3^2, the exponents are -21/4 = -6 + 3/4 and -7/2 = -4 + 1/2, so the
    // coefficient is 1/(64 * 81) = 1/5184, beside 2^3/4 and 3^1/2. In the row names a leading
    // minus belongs to the base.
    Row const rows[] = {
        {"12^(-1/2)", Root(Int(12), -1, 2), {"1/6", "3^1/2"}},
        {"4^(-1/2)", Root(Int(4), -1, 2), {"1/2"}},
        {"8^(-1/3)", Root(Int(8), -1, 3), {"1/2"}},
        {"8^(2/3)", Root(Int(8), 2, 3), {"4"}},
        {"8^(1/2)", Root(Int(8), 1, 2), {"2", "2^1/2"}},
        {"9^(1/2)", Root(Int(9), 1, 2), {"3"}},
        {"12^(1/2)", Root(Int(12), 1, 2), {"2", "3^1/2"}},
        {"72^(1/3)", Root(Int(72), 1, 3), {"2", "3^2/3"}},
        {"72^(-7/4)", Root(Int(72), -7, 4), {"1/5184", "2^3/4", "3^1/2"}},
        {"2^(-7/4)", Root(Int(2), -7, 4), {"1/4", "2^1/4"}},
        {"16^(-7/4)", Root(Int(16), -7, 4), {"1/128"}},
        {"2^(7/2)", Root(Int(2), 7, 2), {"8", "2^1/2"}},
        {"4/9^(1/2)", Root(Frac(4, 9), 1, 2), {"2/3"}},
        {"8/27^(-1/3)", Root(Frac(8, 27), -1, 3), {"3/2"}},
        {"2/5^(1/2)", Root(Frac(2, 5), 1, 2), {"1/5", "2^1/2", "5^1/2"}},
        {"12/5^(-1/2)", Root(Frac(12, 5), -1, 2), {"1/6", "3^1/2", "5^1/2"}},
        {"-8^(1/3)", Root(Int(-8), 1, 3), {"2", "(-1)^1/3"}},
        {"-6^(-1/5)", Root(Int(-6), -1, 5), {"1/6", "(-1)^(-1/5)", "2^4/5", "3^4/5"}},
        {"-12^(1/2)", Root(Int(-12), 1, 2), {"2", "(-1)^1/2", "3^1/2"}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NormalFormProblem(row.result), "");
        EXPECT_EQ(FactorTexts(row.result), row.factors) << Shape(row.result);
    }
}

TEST(ExactRootNormalForm, ValuesOfRootsOfPositiveBases) {
    for (int b = 2; b <= 72; ++b) {
        for (auto [p, q] : {std::pair{1, 2}, {-1, 2}, {2, 3}, {-1, 3}, {-7, 4}, {5, 6}}) {
            SymScalar root = Root(Int(b), static_cast<short>(p), static_cast<short>(q));
            ASSERT_EQ(NormalFormProblem(root), "") << b << "^(" << p << "/" << q << ")";
            double expected = std::pow(b, double(p) / q);
            // The tolerance is relative above 1 and absolute below it: 72^(5/6), about 35.3, may
            // be off by 3.5e-11, while 72^(-7/4), about 0.00056, still gets 1e-12.
            EXPECT_NEAR(root.RealValue().AsDouble(), expected, 1e-12 * std::max(1.0, expected))
                << b << "^(" << p << "/" << q << ") = " << Shape(root);
        }
    }
}

// b^(p/q) and 1/b^(-p/q) reach the same root by different routes: the
// difference is exactly 0 only when both are in normal form.
TEST(ExactRootNormalForm, RootsReachedByDifferentRoutesCancel) {
    std::vector<std::pair<std::string, SymScalar>> bases;
    for (int b = 2; b <= 72; ++b) {
        bases.push_back({std::to_string(b), Int(b)});
        // Multiples of 5 would only repeat whole numbers, and multiples of 3 over 9 would reduce,
        // so both are left out and each fraction keeps its denominator.
        if (b % 5 != 0) bases.push_back({std::to_string(b) + "/5", Exact(b, 5)});
        if (b % 3 != 0) bases.push_back({std::to_string(b) + "/9", Exact(b, 9)});
    }
    for (auto const& [name, base] : bases) {
        for (auto [p, q] : {std::pair{1, 2}, {-1, 2}, {1, 3}, {-1, 3}, {-7, 4}}) {
            SymScalar direct = pow(base, Frac(static_cast<short>(p), static_cast<short>(q)));
            SymScalar inverse = Int(1) / pow(base, Frac(static_cast<short>(-p), static_cast<short>(q)));
            // Only the whole difference is passed to Eval, so both roots have to meet inside one
            // evaluation. For base 12 and exponent -1/2, the direct root is 1/6 * 3^1/2, and
            // 1/12^(1/2) = 1/(2 * 3^1/2) must become the same product.
            SymScalar difference = Eval(direct - inverse);
            EXPECT_TRUE(difference->IsZero()) << name << "^(" << p << "/" << q << "): " << Shape(difference);
        }
    }
    SymScalar sixth_root_three = Eval(pow(Int(3), Frac(1, 2)) / Int(6));
    EXPECT_TRUE(Eval(pow(Int(12), Frac(-1, 2)) - sixth_root_three)->IsZero());
}

} // namespace
