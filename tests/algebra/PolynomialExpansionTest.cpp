// Integer polynomials multiplied out directly must give exactly the tree that
// evaluating and then expanding gives, and must refuse what they cannot take.

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"
#include "algebra/LongInteger.h"
#include "algebra/NormalMark.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SparsePolynomial.h"
#include "algebra/polynomial.h"

using namespace arithtest;

namespace {

// Reference route for the first test. Expansion runs only when the evaluated tree still holds an
// unexpanded product, so a result that is already flat is returned exactly as Evaluate left it.
SymScalar EvaluatedAndExpanded(SymScalar const& e) {
    SymScalar c = e->Evaluate();
    if (HasUnexpandedProduct(c)) c.ExpandTop();
    return c;
}

// Compares three routes by tree shape: direct multiplication, evaluation followed by expansion,
// and expansion alone. The cases include ones where terms vanish, since an empty result must still
// come out as the same tree as zero: (x + y)(x - y) = x^2 - y^2, and adding y^2 and -x^2 leaves
// nothing.
TEST(PolynomialExpansion, MatchesEvaluateThenExpand) {
    SymScalar x = Var("x", 0.75), y = Var("y", -1.5), z = Var("z", 2.0);
    // Thirty digits, 97 bits, so the coefficient cannot fit one 64-bit word even before any
    // multiplication.
    SymScalar big(new RVInteger(LongInteger(std::string_view("123456789012345678901234567890"))));
    // 170 digits come to about 565 bits, more than eight 64-bit words (512 bits) can hold.
    SymScalar huge(new RVInteger(LongInteger(std::string_view(std::string(170, '7')))));
    struct Case {
        char const* name;
        SymScalar expression;
    } cases[] = {
        {"integer", Int(7)},
        {"zero", Int(0)},
        {"variable", x},
        {"raw sum of like terms", Sum({x, x, Prod({x, Int(-2)})})},
        {"everything cancels",
         Sum({Prod({Sum({x, y}), Sum({x, Prod({y, Int(-1)})})}), Prod({y, y}), Prod({Pow(x, Int(2)), Int(-1)})})},
        {"product of sums", Prod({Sum({x, Int(1)}), Sum({x, Int(-1)}), Sum({y, z, Int(2)})})},
        {"power of a sum", Pow(Sum({x, Prod({y, Int(-2)}), Int(3)}), Int(5))},
        {"power of a monomial", Pow(Prod({x, Pow(y, Int(3)), Int(-2)}), Int(3))},
        {"power one", Pow(Sum({x, y}), Int(1))},
        {"big coefficients", Prod({Sum({Prod({x, big}), Prod({y, big})}), Sum({x, Prod({y, Int(-1)})})})},
        {"negated sum", -Eval(x + y - Int(3))},
        {"zero factor", Prod({Sum({x, y}), Int(0)})},
        {"monomial with unit coefficient", Prod({Sum({x, Int(1)}), Int(1), Sum({x, Int(-1)}), Int(-1)})},
        // A factor in one variable that cancels to nothing, beside one whose coefficient is past
        // the packed words: the product once read the top power of the empty factor.
        {"a cancelled factor beside a wide one", Prod({Sum({x, Prod({x, Int(-1)})}), Sum({Prod({x, huge}), Int(1)})})},
        {"a cancelled base squared beside a wide factor",
         Prod({Pow(Sum({x, Prod({x, Int(-1)})}), Int(2)), Sum({Prod({x, huge}), Int(1)})})},
    };
    for (Case const& c : cases) {
        SymScalar expected = EvaluatedAndExpanded(c.expression);
        SymScalar got;
        // An assertion rather than an expectation: after a refusal got would still be the default
        // scalar, and the comparisons below would mean nothing.
        ASSERT_TRUE(ExpandIntegerPolynomial(c.expression, got)) << c.name;
        EXPECT_EQ(Shape(got), Shape(expected)) << c.name;
        // Multiplying out alone, without evaluating first, ends in the same tree.
        SymScalar expanded_only = c.expression;
        // ExpandTop rewrites the handle it is called on, so this step comes first on the copy
        // taken from the shared case expression.
        expanded_only.OwnContents();
        expanded_only.ExpandTop();
        EXPECT_EQ(Shape(got), Shape(expanded_only)) << c.name;
        // The tolerance is absolute near zero and relative for large values: an expected 0 allows
        // 1e-9, while a value near 2e29 from the big coefficients allows about 2e20, which a
        // double can actually meet.
        EXPECT_NEAR(got.RealValue().AsDouble(), expected.RealValue().AsDouble(),
                    1e-9 * (1 + std::abs(expected.RealValue().AsDouble())))
            << c.name;
    }
}

// A refusal has two parts, and each case checks both: the function returns false, and the output
// argument keeps the value it had before the call.
TEST(PolynomialExpansion, RefusesWhatIsNotAnIntegerPolynomial) {
    SymScalar x = Var("x", 0.5), y = Var("y", 2.0);
    // Same name as x but a different value, 3.0 against 0.5. Collecting the two into 2x by name
    // would change the value of the sum, so the pair has to be refused.
    SymScalar other_x = Var("x", 3.0);
    SymScalar constant = Var("c", 1.0);
    // From here on c stands for 4. Reading it as a free variable would give a polynomial that
    // ignores that meaning.
    constant->MakeConstant(Int(4));
    SymScalar untouched = Int(99);
    struct Case {
        char const* name;
        SymScalar expression;
    } cases[] = {
        {"rational coefficient", Sum({x, Frac(1, 2)})},
        {"real coefficient", Prod({x, Real(0.5)})},
        {"negative power", Pow(Sum({x, y}), Int(-1))},
        {"zero power", Pow(Sum({x, y}), Int(0))},
        {"power beyond one digit", Pow(x, SymScalar(new RVInteger(LongInteger(70000))))},
        {"function", Sum({sin(x), y})},
        {"variable standing for a constant", Prod({Sum({constant, x}), y})},
        {"two variables of one name", Sum({x, other_x})},
    };
    for (Case const& c : cases) {
        // Reset for each case, so a case that wrongly writes its output cannot affect the check of
        // the next one.
        SymScalar out = untouched;
        EXPECT_FALSE(ExpandIntegerPolynomial(c.expression, out)) << c.name;
        EXPECT_EQ(Shape(out), "99") << c.name;
    }
}

} // namespace

namespace {

// The quotient as polynomial division in the shared variable gives it.
SymScalar DividedAsPolynomials(SymScalar const& a, SymScalar const& b, SymScalar const& x, bool& remainder_left) {
    // Both operands are read as polynomials in the same variable x; the division below works on
    // their coefficients by power of x.
    Polynomial p(a, x);
    Polynomial d(b, x);
    // Quotient reports through remainder_left whether the division was exact. The caller must
    // check it before using the result as a reference.
    SymScalar q = p.Quotient(d, remainder_left).AsSymScalar();
    // The quotient is turned back into a tree and multiplied out, so that its shape can be
    // compared with an expanded result.
    q.ExpandTop();
    return q;
}

// Checks the integer quotient against ordinary polynomial division, for divisions that leave no
// remainder. With negative leading coefficients, (-4x^4 + 4) / (-2x^2 + 2) gives 2x^2 + 2; with
// gaps in the powers, (x^9 - 1) / (x^3 - 1) gives x^6 + x^3 + 1.
TEST(PolynomialExpansion, ExactQuotientMatchesPolynomialDivision) {
    SymScalar x = Var("x", 0.25);
    // At 23 digits this is beyond 64 bits, so the division has to handle a multiword leading
    // coefficient.
    SymScalar big(new RVInteger(LongInteger(std::string_view("-98765432109876543210987"))));
    // 3x^2 - 7x + 2 = (3x - 1)(x - 2) shares the factor x - 2 with the cube it is multiplied by
    // below. Dividing by it must still return the whole cube, x^3 - 6x^2 + 12x - 8.
    SymScalar g = Eval(Int(3) * x * x - Int(7) * x + Int(2));
    struct Case {
        char const* name;
        SymScalar dividend, divisor;
    } cases[] = {
        {"difference of squares", Eval(x * x - Int(1)), Eval(x + Int(1))},
        {"product divided by a factor", Eval(pow(Eval(x - Int(2)), Int(3))->Expand() * g)->Expand(), g},
        {"large coefficients", Eval(Eval(big * x + Int(5)) * Eval(x * x - Int(3) * x))->Expand(),
         Eval(big * x + Int(5))},
        {"negative leading coefficients", Eval(Int(-4) * pow(x, Int(4)) + Int(4)), Eval(Int(-2) * x * x + Int(2))},
        {"sparse powers", Eval(pow(x, Int(9)) - Int(1)), Eval(pow(x, Int(3)) - Int(1))},
    };
    for (Case const& c : cases) {
        SymScalar dividend = c.dividend;
        // Both routes receive the same expanded dividend, so a difference in the results can only
        // come from the division.
        dividend.ExpandTop();
        // Starts as true so that the assertion below fails if the division never sets the flag.
        bool remainder_left = true;
        SymScalar expected = DividedAsPolynomials(dividend, c.divisor, x, remainder_left);
        // Confirms that the case really is an exact division; otherwise the expected quotient
        // would be only part of the answer.
        ASSERT_FALSE(remainder_left) << c.name;
        SymScalar got;
        ASSERT_TRUE(ExactIntegerPolynomialQuotient(dividend, c.divisor, got)) << c.name;
        EXPECT_EQ(Shape(got), Shape(expected)) << c.name;
    }
}

// Each refusal has its own reason. (2x + 2) / (4x + 4) is exact but equals 1/2, and x^2 + 1
// divided by x + 1 leaves 2. The dividend xy + x = x(y + 1) divides evenly by y + 1, yet is
// refused because it holds two variables.
TEST(PolynomialExpansion, ExactQuotientRefusesAllButIntegerDivision) {
    SymScalar x = Var("x", 0.5), y = Var("y", 2.0);
    SymScalar untouched = Int(99);
    struct Case {
        char const* name;
        SymScalar dividend, divisor;
    } cases[] = {
        {"exact only over the rationals", Eval(Int(2) * x + Int(2)), Eval(Int(4) * x + Int(4))},
        {"remainder left", Eval(x * x + Int(1)), Eval(x + Int(1))},
        {"divisor of higher degree", Eval(x + Int(1)), Eval(x * x - Int(1))},
        {"two variables", Eval(x * y + x), Eval(y + Int(1))},
        {"different variables", Eval(x * x - Int(1)), Eval(y + Int(1))},
        {"number dividend", Int(6), Eval(x + Int(1))},
    };
    for (Case const& c : cases) {
        SymScalar out = untouched;
        EXPECT_FALSE(ExactIntegerPolynomialQuotient(c.dividend, c.divisor, out)) << c.name;
        // The marker value 99 must survive, so a caller can go on with another method after a
        // refusal without restoring its output.
        EXPECT_EQ(Shape(out), "99") << c.name;
    }
}

} // namespace

namespace {

// With two plain integers ExactPolyQuotient must act as ordinary evaluated division, even when the
// result is not an integer: 7 / 2 and -9 / 6 are among the cases. Signs, a zero dividend and a
// multiword dividend are covered too.
TEST(PolynomialExpansion, ExactQuotientOfIntegersIsTheEvaluatedDivision) {
    // This is -2^128. Divided by -256 = -2^8 it gives 2^120, so both the dividend and the quotient
    // need more than one 64-bit word.
    SymScalar big(new RVInteger(LongInteger(std::string_view("-340282366920938463463374607431768211456"))));
    struct Case {
        SymScalar dividend, divisor;
    } cases[] = {
        {Int(12), Int(4)}, {Int(-12), Int(4)}, {Int(12), Int(-4)}, {Int(0), Int(7)},
        {Int(7), Int(-1)}, {big, Int(-256)},   {Int(7), Int(2)},   {Int(-9), Int(6)},
    };
    for (Case const& c : cases) {
        SymScalar expected = (c.dividend / c.divisor)->Evaluate();
        SymScalar dividend = c.dividend;
        SymScalar divisor = c.divisor;
        SymScalar got = dividend.ExactPolyQuotient(divisor);
        EXPECT_EQ(Shape(got), Shape(expected)) << Text(c.dividend) << " / " << Text(c.divisor);
        // The kind of node is compared as well as the shape, so an integer result has to be held
        // as the same type that evaluation produces.
        EXPECT_EQ(got.type(), expected.type()) << Text(c.dividend) << " / " << Text(c.divisor);
    }
}

} // namespace

namespace {

// d/dv by the product rule on the tree, then evaluated: the route taken
// before packed differentiation.
SymScalar ByProductRule(SymScalar const& e, SymScalar& v) {
    SymScalar c = e;
    // The derivative is evaluated because the reference has to be in normal form before its shape
    // can be compared.
    return c->PolynomialDerivative(v)->Evaluate();
}

// DerivativeTop must return a tree that evaluation no longer changes and that equals the product
// rule's result. For x^2 y + y^3 + 7 by x, the two terms free of x drop out and 2xy remains.
TEST(PolynomialExpansion, DerivativesComeOutInNormalForm) {
    SymScalar x = Var("x", 0.75), y = Var("y", -1.5), z = Var("z", 2.0), w = Var("w", 3.0);
    SymScalar big(new RVInteger(LongInteger(std::string_view("123456789012345678901234567890"))));
    struct Case {
        char const* name;
        SymScalar expression;
    } cases[] = {
        {"power of a sum", EvaluatedAndExpanded(Pow(Sum({x, Prod({y, Int(2)}), Int(-3)}), Int(5)))},
        {"three variables", EvaluatedAndExpanded(Pow(Sum({Prod({x, y}), z, Int(1)}), Int(4)))},
        {"big coefficients", EvaluatedAndExpanded(Pow(Sum({Prod({x, big}), y}), Int(3)))},
        {"terms free of x", Eval(Sum({Prod({Pow(x, Int(2)), y}), Pow(y, Int(3)), Int(7)}))},
        {"monomial", Eval(Prod({Int(3), Pow(x, Int(4)), Pow(y, Int(2))}))},
        {"variable times variable", Eval(Prod({x, y}))},
        {"power", Eval(Pow(x, Int(7)))},
        {"variable", x},
        {"number", Int(5)},
    };
    // No case contains w, so differentiating by it covers the derivative that vanishes altogether.
    // Pointers are kept because the derivative calls take the variable by non-const reference.
    SymScalar* variables[] = {&x, &y, &z, &w};
    for (Case const& c : cases) {
        for (SymScalar* v : variables) {
            std::string name = std::string(c.name) + " by " + Text(*v);
            SymScalar e = c.expression;
            SymScalar d = e.DerivativeTop(*v);
            // Evaluating the result again must leave its shape unchanged; this is the check that
            // it is already in normal form. The next line checks that it is the right derivative.
            EXPECT_EQ(Shape(d), Shape(d->Evaluate())) << name;
            EXPECT_EQ(Shape(d), Shape(ByProductRule(c.expression, *v))) << name;
            EXPECT_NEAR(d.RealValue().AsDouble(), d->Evaluate().RealValue().AsDouble(),
                        1e-9 * (1 + std::abs(d->Evaluate().RealValue().AsDouble())))
                << name;
        }
    }
    // Beyond polynomials the power rule still gives the normal form.
    SymScalar reciprocal = Eval(Pow(x, Int(-2)));
    // The exponent is negative, so the input is no polynomial: x^-2 must give -2 x^-3.
    SymScalar d = reciprocal.DerivativeTop(x);
    EXPECT_EQ(Shape(d), Shape(Eval(Prod({Int(-2), Pow(x, Int(-3))}))));
    EXPECT_EQ(Shape(d), Shape(d->Evaluate()));
}

// DifferentiateIntegerPolynomial takes a sum of integer monomials and declines the rest without
// touching its output. The cases built without Eval keep their structure on purpose: (x + y)^2 has
// to reach the function as a power.
TEST(PolynomialExpansion, PackedDerivativeDeclinesOtherSums) {
    SymScalar x = Var("x", 0.5), y = Var("y", 2.0);
    SymScalar constant = Var("c", 1.0);
    constant->MakeConstant(Int(4));
    struct Case {
        char const* name;
        SymScalar expression;
    } cases[] = {
        {"rational coefficient", Eval(Sum({Prod({Frac(1, 2), x}), y}))},
        {"function", Eval(Sum({sin(x), Prod({x, y})}))},
        {"term that is a power of a sum", Sum({Pow(Sum({x, y}), Int(2)), x})},
        {"variable standing for a constant", Sum({Prod({constant, x}), y})},
        {"not a sum", Eval(Prod({x, y}))},
    };
    for (Case const& c : cases) {
        SymScalar out = Int(99);
        EXPECT_FALSE(DifferentiateIntegerPolynomial(c.expression, x, out)) << c.name;
        EXPECT_EQ(Shape(out), "99") << c.name;
    }
    // Declined sums still differentiate, through the tree.
    SymScalar e = Eval(Sum({Prod({Frac(1, 2), Pow(x, Int(2))}), Prod({x, y})}));
    // DerivativeTop must still work where the packed route declines: x^2/2 + xy by x gives x + y.
    EXPECT_EQ(Shape(e.DerivativeTop(x)->Evaluate()), Shape(Eval(Sum({x, y}))));
}

} // namespace

namespace {

// The terms of a built result, cloned unmarked and shuffled into a raw sum,
// then evaluated: the normal form the sum's own sort and term combining give.
SymScalar Renormalised(SymScalar const& built, std::mt19937& rng) {
    // A result that is not a sum has no terms to shuffle, so a fresh clone is evaluated instead.
    if (built.type() != rv_sum) return built->Clone()->Evaluate();
    std::vector<SymScalar> terms;
    SymScalarListIterator it(As<NaryRValue>(built.GetRValue())->Operands());
    // Cloning each term, rather than reusing it, makes the evaluation below rebuild the normal
    // form instead of accepting the one already built.
    for (SymScalar* term = it.Head(); term; term = it.Next()) terms.push_back((*term)->Clone());
    // With the terms in random order, the order of the expected tree comes from the sum's own
    // sorting and not from the tree under test.
    std::shuffle(terms.begin(), terms.end(), rng);
    auto* sum = new SumRValue();
    // This handle holds the new node while the operands are appended and until the function
    // returns; the last line wraps the same node a second time.
    SymScalar raw(sum, SCReal(0));
    for (SymScalar const& term : terms) sum->AppendOperand(term);
    return SymScalar(sum)->Evaluate();
}

// Every power of a variable in the tree, by base and exponent text, must be
// one node.
void ExpectSharedPowers(SymScalar const& e, std::map<std::pair<RValue*, std::string>, RValue*>& seen,
                        std::string const& name) {
    if (e.type() == rv_power) {
        // The base is identified by node and the exponent by text, so exponents held in separate
        // but equal nodes still give one key.
        auto key = std::make_pair(e->First().GetRValue(), Text(e->Second()));
        // emplace keeps the first node stored under a key. A later power with the same key must be
        // that very node: if a^2 occurs in two terms, both must point to one object.
        auto [found, fresh] = seen.emplace(key, e.GetRValue());
        EXPECT_TRUE(fresh || found->second == e.GetRValue()) << name << ": " << Text(e) << " made twice";
        return;
    }
    // Only sums and products are searched further; variables, numbers and other nodes end the
    // walk. The same map is passed down, so sharing is checked across all terms of the tree.
    if (e.type() != rv_sum && e.type() != rv_product) return;
    SymScalarListIterator it(As<NaryRValue>(e.GetRValue())->Operands());
    for (SymScalar* o = it.Head(); o; o = it.Next()) ExpectSharedPowers(*o, seen, name);
}

// Variables named stem0, stem1, ... with values that vary.
std::vector<SymScalar> Variables(char const* stem, int count) {
    std::vector<SymScalar> v;
    // The temporary string behind c_str() lives until the end of this statement, long enough for
    // the call to Var. Three variables get the values 0.3, 0.37 and 0.44.
    for (int i = 0; i < count; ++i) v.push_back(Var((stem + std::to_string(i)).c_str(), 0.3 + 0.07 * i));
    return v;
}

// Builds the sum node directly and does not evaluate it, so combining and ordering the terms is
// left to the code being tested.
SymScalar RawSum(std::vector<SymScalar> const& terms) {
    SymScalarList list;
    for (SymScalar const& t : terms) list.add(t);
    return SymScalar(new SumRValue(list));
}

// The determinant of the rows of m from row on, over the given columns, by
// Laplace expansion along its first row, left unexpanded.
SymScalar Laplace(std::vector<SymScalar> const& m, size_t n, size_t row, std::vector<size_t> const& columns) {
    // Each level uses one row and removes one column, so columns must hold n - row entries. On the
    // last row a single column is left, and its entry is the minor.
    if (columns.size() == 1) return m[row * n + columns[0]];
    std::vector<SymScalar> terms;
    for (size_t k = 0; k < columns.size(); ++k) {
        std::vector<size_t> rest = columns;
        // Works on a copy, because the next pass of the loop needs the full column list again.
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(k));
        SymScalar minor = Laplace(m, n, row + 1, rest);
        SymScalar a = m[row * n + columns[k]];
        // The sign follows the position k among the remaining columns, not the column's number in
        // the matrix: with columns {0, 2, 3}, column 2 is at k = 1 and is negated. For a 2 by 2
        // matrix this gives m0 m3 - m1 m2.
        terms.push_back(k % 2 == 0 ? Prod({a, minor}) : Prod({a, minor, Int(-1)}));
    }
    return RawSum(terms);
}

SymScalar LaplaceDeterminant(std::vector<SymScalar> const& m, size_t n) {
    std::vector<size_t> columns(n);
    for (size_t j = 0; j < n; ++j) columns[j] = j;
    return Laplace(m, n, 0, columns);
}

// Each built tree, and its derivative by a where there is one, is compared with the same terms
// shuffled and evaluated again. Shape, text, value, the normal mark and the sharing of powers must
// all agree.
TEST(PolynomialExpansion, BuiltTreesMatchTheGeneralNormalForm) {
    // Made in an order unlike their canonical (name) order.
    SymScalar b = Var("b", 0.5), a = Var("a", -1.25), c = Var("c", 3.0);
    // The digits separate name order from both numeric order and creation order, since x10, x2 and
    // x1 can sort differently under each.
    SymScalar x10 = Var("x10", 1.5), x2 = Var("x2", -0.5), x1 = Var("x1", 2.0);
    SymScalar big(new RVInteger(LongInteger(std::string_view("123456789012345678901234567890"))));
    std::vector<SymScalar> eight;
    for (char const* name : {"h", "g", "f", "e", "d", "c8", "b8", "a8"}) eight.push_back(Var(name, 1.1));
    SymScalar eight_sum = Sum({eight[0], eight[1], eight[2], eight[3], eight[4], eight[5], eight[6], eight[7]});
    // Past the short keys: twelve, sixteen and forty variables.
    std::vector<SymScalar> twelve = Variables("t", 12);
    // A coefficient here and a square on the next line keep the twelve terms from being uniform,
    // so both must be carried through the longer keys.
    twelve[3] = Prod({twelve[3], Int(-2)});
    twelve[7] = Pow(twelve[7], Int(2));
    std::vector<SymScalar> twenty = Variables("u", 20), other_twenty = Variables("w", 20);
    other_twenty[5] = Prod({Pow(other_twenty[5], Int(3)), big});
    struct Case {
        char const* name;
        SymScalar expression;
    } cases[] = {
        {"creation order unlike name order", Pow(Sum({b, Prod({a, Int(2)}), Prod({c, Int(-1)}), Int(1)}), Int(4))},
        {"names with digits", Pow(Sum({x10, x2, Prod({x1, Int(-3)})}), Int(3))},
        {"one variable", Pow(Sum({a, Int(-1)}), Int(7))},
        {"unit and minus one coefficients", Pow(Sum({Prod({a, b}), Prod({c, Int(-1)})}), Int(3))},
        {"big coefficients", Pow(Sum({Prod({a, big}), b, Int(-2)}), Int(3))},
        {"eight variables", Prod({eight_sum, eight_sum})},
        {"twelve variables", Pow(Sum({RawSum(twelve), Int(3)}), Int(3))},
        {"a determinant of sixteen symbols", LaplaceDeterminant(Variables("m", 16), 4)},
        {"forty variables", Prod({RawSum(twenty), RawSum(other_twenty), Sum({twenty[0], other_twenty[19]})})},
        {"high exponents", Pow(Sum({Pow(a, Int(9)), Prod({b, Pow(c, Int(4))})}), Int(5))},
        {"one monomial left", Sum({Prod({Sum({a, b}), Sum({a, Prod({b, Int(-1)})})}), Pow(b, Int(2))})},
        {"one power of a variable", Pow(a, Int(6))},
        {"a number", Prod({Sum({a, Int(2)}), Int(0)})},
    };
    // A fixed seed gives the same shuffles on each run with a given library, so a failure can be
    // repeated.
    std::mt19937 rng(18);
    for (Case const& k : cases) {
        SymScalar got;
        ASSERT_TRUE(ExpandIntegerPolynomial(k.expression, got)) << k.name;
        SymScalar derivative;
        // Differentiation is tried only on sums. When it is skipped or declined, the loop below
        // simply checks got twice.
        bool differentiated = got.type() == rv_sum && DifferentiateIntegerPolynomial(got, a, derivative);
        for (SymScalar const& built : {got, differentiated ? derivative : got}) {
            SymScalar expected = Renormalised(built, rng);
            EXPECT_EQ(Shape(built), Shape(expected)) << k.name;
            EXPECT_EQ(Text(built), Text(expected)) << k.name;
            // Exact equality is meant here: two identical trees add the same terms in the same
            // order, and a different order could round differently.
            EXPECT_EQ(built.RealValue().AsDouble(), expected.RealValue().AsDouble()) << k.name;
            int type = built.type();
            // The mark is checked on sums, products and powers; a result that is a bare number or
            // variable is passed over.
            if (type == rv_sum || type == rv_product || type == rv_power) {
                EXPECT_TRUE(IsMarkedNormal(built.GetRValue())) << k.name;
            }
            // Started afresh for each tree, so powers must be shared within one result but not
            // between a result and its derivative.
            std::map<std::pair<RValue*, std::string>, RValue*> seen;
            ExpectSharedPowers(built, seen, k.name);
        }
    }
}

// ExpandTop multiplies a determinant of 25 symbols out as a whole: the n!
// products of one symbol from each row and column, each signed as its
// permutation, in the sum's normal form, of the unexpanded tree's value.
TEST(PolynomialExpansion, ExpandTopMultipliesOutDeterminantsOfManySymbols) {
    constexpr size_t n = 5;
    std::vector<SymScalar> m = Variables("m", n * n);
    SymScalar d = LaplaceDeterminant(m, n);
    SymScalar expanded = d;
    expanded.OwnContents();
    expanded.ExpandTop();
    ASSERT_EQ(expanded.type(), rv_sum);
    // 5! = 120, one term for each permutation; a different count means that products were lost,
    // split or wrongly combined.
    ASSERT_EQ(expanded->Length(), 120);
    std::map<RValue*, size_t> index;
    // Looks variables up by node, so the expansion must refer to the original variable nodes.
    // Index k stands for row k / 5 and column k % 5.
    for (size_t k = 0; k < m.size(); ++k) index[m[k].GetRValue()] = k;
    SymScalarListIterator it(As<NaryRValue>(expanded.GetRValue())->Operands());
    for (SymScalar* term = it.Head(); term; term = it.Next()) {
        ASSERT_EQ(term->type(), rv_product) << Text(*term);
        // The value n is no valid column and marks a row for which no factor has been seen yet.
        std::vector<size_t> column(n, n);
        int sign = 1;
        SymScalarListIterator factors(As<NaryRValue>(term->GetRValue())->Operands());
        for (SymScalar* f = factors.Head(); f; f = factors.Next()) {
            if (f->type() == rv_integer) {
                // The only number allowed in a term is -1, which carries the sign; a positive term
                // has no numeric factor.
                EXPECT_TRUE((*f)->IsMinusOne()) << Text(*term);
                sign = -sign;
                continue;
            }
            // Checked before index is read with [], which would insert an unknown node with index
            // 0 and pass it off as the first symbol.
            ASSERT_EQ(index.count(f->GetRValue()), 1u) << Text(*term);
            size_t k = index[f->GetRValue()];
            // The row must still be unfilled, so no term may take two symbols from one row. Index
            // 13, for example, fills row 2 with column 3.
            EXPECT_EQ(column[k / n], n) << Text(*term);
            column[k / n] = k % n;
        }
        int parity = 1;
        // Counts inversions: each pair of rows whose columns are out of order flips the sign. The
        // columns 1, 0, 2, 3, 4 have one such pair, so that term must carry -1.
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                if (column[i] > column[j]) parity = -parity;
        EXPECT_EQ(sign, parity) << Text(*term);
    }
    std::mt19937 rng(25);
    EXPECT_EQ(Text(expanded), Text(Renormalised(expanded, rng)));
    double value = Eval(d).RealValue().AsDouble();
    EXPECT_NEAR(expanded.RealValue().AsDouble(), value, 1e-12 * (1 + std::abs(value)));

    // Past the widest keys the expansion goes term by term, to the same form.
    SymScalar wide = Prod({RawSum(Variables("r", 70)), Sum({m[0], Int(1)})});
    SymScalar out = Int(99);
    EXPECT_FALSE(ExpandIntegerPolynomial(wide, out));
    EXPECT_EQ(Shape(out), "99");
    // The direct route has just declined this product, yet ExpandTop must still multiply it out
    // completely and in normal order.
    wide.ExpandTop();
    ASSERT_EQ(wide.type(), rv_sum);
    EXPECT_EQ(wide->Length(), 140);
    EXPECT_EQ(Text(wide), Text(Renormalised(wide, rng)));
}

} // namespace

namespace {

// Products of sums multiplied out on packed words, with coefficients of one
// word up to past the widest packed width, give what sparse polynomials over
// LongInteger give for the same factors.
TEST(PolynomialExpansion, WideCoefficientsMatchLongIntegerProducts) {
    SymScalar x = Var("x", 0.1), y = Var("y", 0.2), z = Var("z", 0.3);
    auto big = [](char const* digits) { return SymScalar(new RVInteger(LongInteger(std::string_view(digits)))); };
    // 97 bits. In the cases below its fifth power needs 484 bits, which fits eight 64-bit words,
    // and its sixth needs 580, which does not.
    SymScalar b97 = big("123456789012345678901234567890");
    SymScalar b51 = big("2251799813685248"); // 2^51: above what one packed word reads
    // Seventeen terms: more than the multinomial route takes.
    std::initializer_list<SymScalar> seventeen = {Prod({x, Int(1009)}),
                                                  Prod({y, Int(-1013)}),
                                                  Prod({z, Int(1019)}),
                                                  Prod({x, y, Int(1021)}),
                                                  Prod({x, z, Int(-1031)}),
                                                  Prod({y, z, Int(1033)}),
                                                  Prod({Pow(x, Int(2)), Int(1039)}),
                                                  Prod({Pow(y, Int(2)), Int(-1049)}),
                                                  Prod({Pow(z, Int(2)), Int(1051)}),
                                                  Prod({x, y, z, Int(1061)}),
                                                  Prod({Pow(x, Int(3)), Int(-1063)}),
                                                  Prod({Pow(y, Int(3)), Int(1069)}),
                                                  Prod({Pow(z, Int(3)), Int(1087)}),
                                                  Prod({Pow(x, Int(2)), y, Int(1091)}),
                                                  Prod({Pow(y, Int(2)), z, Int(-1093)}),
                                                  Prod({Pow(z, Int(2)), x, Int(1097)}),
                                                  Int(1103)};
    // The vectors made with a count copy one handle, so their factors all share a node. The last
    // coefficient of (x + y + z + 101)^20 is 101^20, about 134 bits and so three words. In the
    // combining case, xy arises both from 2x times -3y and from 5xy times 1000003.
    struct Case {
        char const* name;
        std::vector<SymScalar> factors;
    } cases[] = {
        {"three words, each choice its own term", std::vector<SymScalar>(20, Sum({x, y, z, Int(101)}))},
        {"three words, negative", std::vector<SymScalar>(20, Sum({x, y, z, Int(-101)}))},
        {"three words, choices combine",
         std::vector<SymScalar>(7, Sum({Prod({x, Int(2)}), Prod({y, Int(-3)}), Prod({x, y, Int(5)}), Int(1000003)}))},
        {"six words", std::vector<SymScalar>(3, Sum({Prod({x, b97}), y, Int(-2)}))},
        {"eight words", std::vector<SymScalar>(5, Sum({Prod({x, b97}), y, Int(-2)}))},
        {"past eight words", std::vector<SymScalar>(6, Sum({Prod({x, b97}), y, Int(-2)}))},
        {"two words from a wide input", {Sum({Prod({x, b51}), y}), Sum({x, Int(1)})}},
        {"product of wide factors", {Sum({Prod({x, b97}), y}), Sum({x, Prod({y, b97, Int(-1)}), Int(3)})}},
        {"seventeen terms cubed", std::vector<SymScalar>(3, Sum(seventeen))},
        {"three wide factors",
         {Sum({Prod({x, b97}), y}), Sum({Prod({x, b97}), Prod({y, Int(-1)})}),
          Sum({Prod({Pow(x, Int(2)), b97, b97, Int(-1)}), Pow(y, Int(2))})}},
    };
    for (Case const& c : cases) {
        std::vector<SymScalar> variables;
        std::vector<SparsePolynomial> read;
        // All factors are read in one call, so they share a single variable list and their
        // exponents can be multiplied together directly.
        ASSERT_TRUE(ReadIntegerPolynomials(c.factors.data(), c.factors.size(), variables, read)) << c.name;
        SparsePolynomial product = read[0];
        for (size_t i = 1; i < read.size(); ++i) {
            SparsePolynomial next;
            // The reference multiplies one factor at a time into a separate output, which then
            // becomes the running product.
            ASSERT_TRUE(product.Multiply(read[i], next)) << c.name;
            product = next;
        }
        SymScalar expected = IntegerPolynomialNormalForm(variables, product);
        // Equal factors as one power (the multinomial route), else as a product.
        bool equal = true;
        // Factors count as equal only when they are the same node. Equal sums built separately
        // would be tested as a product instead.
        for (SymScalar const& f : c.factors) equal = equal && f.GetRValue() == c.factors[0].GetRValue();
        SymScalar expression;
        if (equal) {
            // As a power the factor is stored once with its count as exponent, which sends the
            // expansion down a different route from the explicit product built below.
            expression = Pow(c.factors[0], Int(static_cast<int>(c.factors.size())));
        } else {
            SymScalarList list;
            for (SymScalar const& f : c.factors) list.add(f);
            expression = SymScalar(new ProductRValue(list));
        }
        SymScalar got;
        ASSERT_TRUE(ExpandIntegerPolynomial(expression, got)) << c.name;
        EXPECT_EQ(Shape(got), Shape(expected)) << c.name;
        EXPECT_EQ(Text(got), Text(expected)) << c.name;
    }
}

} // namespace
