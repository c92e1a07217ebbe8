// Polynomial GCD, pseudo-remainder and square-free factors checked against
// GiNaC on random integer polynomials in one to four variables.

#ifdef LUMBRA_HAVE_GINAC

#include <ginac/ginac.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "RValueTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/polynomial.h"

using namespace rvtest;

namespace {

// GiNaC tells symbols apart by identity, not by name: a second symbol called "x" would not cancel
// against gx. One Vars therefore has to serve a whole test, for building the inputs, for
// converting our results and for naming the main variable. Copies of a symbol keep its identity,
// so passing them around is fine.
struct Vars {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    SymScalar z = Var("z");
    SymScalar w = Var("w");
    GiNaC::symbol gx{"x"};
    GiNaC::symbol gy{"y"};
    GiNaC::symbol gz{"z"};
    GiNaC::symbol gw{"w"};
};

// Coefficients c[i][j] of x^i y^j.
using Coefficients = std::vector<std::vector<int>>;

// Gives a table of dx + 1 rows and dy + 1 columns with entries from -range to range. With dy = 0
// there is a single column, which makes the polynomial univariate in x.
Coefficients RandomCoefficients(std::mt19937& rng, int dx, int dy, int range) {
    std::uniform_int_distribution<int> c(-range, range);
    Coefficients k(dx + 1, std::vector<int>(dy + 1));
    for (auto& row : k)
        for (int& v : row) v = c(rng);
    // Just the y^0 entry of the top row is forced, and that is enough: the coefficient of x^dx
    // cannot vanish, so the polynomial is never zero. With dx = 2 and dy = 0, draws of 3, -1, 0
    // become 3, -1, 1, that is x^2 - x + 3.
    if (k[dx][0] == 0) k[dx][0] = 1; // keeps the degree in x
    return k;
}

// Reads the table exactly as the GiNaC twin below does, row for the power of x and column for the
// power of y. If one of the two changes its reading, the tests' checks that both inputs are equal
// fail.
SymScalar Ours(Vars const& v, Coefficients const& k) {
    SymScalar e(0);
    for (size_t i = 0; i < k.size(); ++i)
        for (size_t j = 0; j < k[i].size(); ++j)
            if (k[i][j] != 0)
                e = e + SymScalar(k[i][j]) * pow(v.x, SymScalar(static_cast<int>(i))) *
                            pow(v.y, SymScalar(static_cast<int>(j)));
    e = e->Evaluate();
    // Works on e in place, so the handle is returned afterwards instead of a result of the call.
    e.ExpandTop();
    return e;
}

GiNaC::ex Theirs(Vars const& v, Coefficients const& k) {
    GiNaC::ex e = 0;
    // Zero entries need no test here, since adding 0 leaves a GiNaC sum as it was.
    for (size_t i = 0; i < k.size(); ++i)
        for (size_t j = 0; j < k[i].size(); ++j) e += k[i][j] * GiNaC::pow(v.gx, i) * GiNaC::pow(v.gy, j);
    return e.expand();
}

// The parameter is taken by value, so reseating e here leaves the caller's handle on the
// expression it held.
SymScalar Expand(SymScalar e) {
    e = e->Evaluate();
    e.ExpandTop();
    return e;
}

// Our expression as a GiNaC expression; fails the test on a node kind that a
// polynomial must not hold.
GiNaC::ex ToGinac(Vars const& v, SymScalar const& e) {
    // Recurses over the tree: numbers and variables are the leaves, sums and products fold their
    // operands, and powers convert base and exponent alike. The result is not expanded, so callers
    // expand a difference before asking whether it is zero.
    switch (e.type()) {
    // Passing the number as decimal text keeps every digit. The 50-digit coefficients used further
    // down would not fit a machine integer.
    case rv_integer: return GiNaC::numeric(As<RVInteger>(e.GetRValue())->Value().AsStdString().c_str());
    // Fractions only reach here from a wrong result; they must compare, not fail.
    case rv_rational: {
        Rational const& q = As<RVRational>(e.GetRValue())->Value();
        // Dividing two GiNaC numerics is exact, so 1/3 stays 1/3 and a wrong fraction shows up as
        // a nonzero difference, not as a rounding error.
        return GiNaC::numeric(q.Numerator().AsStdString().c_str()) /
               GiNaC::numeric(q.Denominator().AsStdString().c_str());
    }
    case rv_variable: {
        // Variables are recognised by their printed text. A name outside the four leaves the
        // switch and ends in the failure at the bottom.
        std::string name = Text(e);
        if (name == "x") return v.gx;
        if (name == "y") return v.gy;
        if (name == "z") return v.gz;
        if (name == "w") return v.gw;
        break;
    }
    case rv_sum:
    case rv_product: {
        // Starts from the neutral element, 0 for a sum and 1 for a product, which is also the
        // value for an empty operand list.
        GiNaC::ex r = e.type() == rv_sum ? GiNaC::ex(0) : GiNaC::ex(1);
        SymScalarListIterator it(As<NaryRValue>(e.GetRValue())->Operands());
        // Head gives the first operand and Next the following ones; a null pointer ends the walk.
        for (SymScalar* o = it.Head(); o; o = it.Next()) {
            if (e.type() == rv_sum) r += ToGinac(v, *o);
            else r *= ToGinac(v, *o);
        }
        return r;
    }
    // The exponent is converted like any other expression. A whole number becomes a GiNaC numeric,
    // and that is what lets expand() multiply the power out later.
    case rv_power: return GiNaC::pow(ToGinac(v, e->First()), ToGinac(v, e->Second()));
    default: break;
    }
    // Records the failure and goes on, since the fatal assertions of GoogleTest need a function
    // returning void. The 0 is just a value to return; the test has failed by then.
    ADD_FAILURE() << "unexpected node in " << Text(e);
    return 0;
}

// A gcd over the integers is fixed only up to the factor -1, so x - 1 and 1 - x count as the same
// answer: their sum expands to 0. Both combinations must be expanded first, because is_zero looks
// at the form and does not see that unexpanded terms cancel.
bool EqualUpToSign(GiNaC::ex const& a, GiNaC::ex const& b) {
    return (a - b).expand().is_zero() || (a + b).expand().is_zero();
}

// Bases of a square-free decomposition by multiplicity (numbers left out).
std::map<int, GiNaC::ex> ByMultiplicity(GiNaC::ex const& product) {
    // Maps each multiplicity to the product of the bases that carry it. From 2*(x+1)^2*(x-3) it
    // makes {1: x-3, 2: x+1}.
    std::map<int, GiNaC::ex> parts;
    auto enter = [&](GiNaC::ex const& f) {
        if (GiNaC::is_a<GiNaC::numeric>(f)) return;
        int k = 1;
        GiNaC::ex base = f;
        // A power with a symbolic exponent does not enter here; it keeps multiplicity 1 and is
        // taken whole as its own base.
        if (GiNaC::is_a<GiNaC::power>(f) && GiNaC::is_a<GiNaC::numeric>(f.op(1))) {
            k = GiNaC::ex_to<GiNaC::numeric>(f.op(1)).to_int();
            base = f.op(0);
        }
        // A new map entry would start as the GiNaC expression 0 and turn every later product into
        // 0, so it is set to 1 first.
        if (!parts.count(k)) parts[k] = 1;
        // Multiplying the bases together makes the grouping irrelevant: (x+1)^2*(x+2)^2 and
        // (x^2+3x+2)^2 give the same entry for 2 once expanded.
        parts[k] *= base;
    };
    // A lone factor such as (x+1)^3 is a power node and not a product, so it has to be entered
    // whole; walking its operands would take base and exponent for factors.
    if (GiNaC::is_a<GiNaC::mul>(product)) {
        for (size_t i = 0; i < product.nops(); ++i) enter(product.op(i));
    } else {
        enter(product);
    }
    return parts;
}

// Sparse polynomials in up to four variables: terms c * x^i y^j z^k w^l.
struct Term {
    int coefficient;
    // In the order x, y, z, w, which the variable arrays in the builders below must follow.
    int exponents[4];
};
using Sparse = std::vector<Term>;

// A few terms with exponents up to 2 in the first `variables` variables and
// at least one nonconstant term, times an integer content.
Sparse RandomSparse(std::mt19937& rng, int variables, int content) {
    // Both bounds are included, so a polynomial gets two or three terms, coefficients from -5 to 5
    // before scaling, and exponents 0, 1 or 2.
    std::uniform_int_distribution<int> coefficient(-5, 5), exponent(0, 2), terms(2, 3);
    Sparse p;
    int n = terms(rng);
    for (int t = 0; t < n; ++t) {
        // The coefficient starts at 0 so that the loop below draws at least once and repeats until
        // it has a nonzero value. The content must not be 0, or that loop would never end. With
        // content 6 the coefficients are multiples of 6 between -30 and 30.
        Term term{0, {0, 0, 0, 0}};
        while (term.coefficient == 0) term.coefficient = coefficient(rng) * content;
        // Exponents of the variables beyond the requested number keep their 0.
        for (int i = 0; i < variables; ++i) term.exponents[i] = exponent(rng);
        p.push_back(term);
    }
    // Raises the power of x in the first term where it was 0: y^2 becomes x*y^2, while x^2 stays.
    // Terms are not checked for equal monomials; those are merged when the polynomial is built.
    p[0].exponents[0] = std::max(p[0].exponents[0], 1);
    return p;
}

SymScalar Ours(Vars const& v, Sparse const& p) {
    SymScalar const vars[] = {v.x, v.y, v.z, v.w};
    SymScalar e(0);
    for (Term const& t : p) {
        SymScalar m(t.coefficient);
        // Factors with exponent 0 are left out, so a constant term stays the bare number.
        for (int i = 0; i < 4; ++i)
            if (t.exponents[i] > 0) m = m * pow(vars[i], SymScalar(t.exponents[i]));
        e = e + m;
    }
    return Expand(e);
}

GiNaC::ex Theirs(Vars const& v, Sparse const& p) {
    // These are copies, yet they remain the same symbols that ToGinac returns, so the two sides
    // can cancel.
    GiNaC::symbol const vars[] = {v.gx, v.gy, v.gz, v.gw};
    GiNaC::ex e = 0;
    for (Term const& t : p) {
        GiNaC::ex m = t.coefficient;
        for (int i = 0; i < 4; ++i) m *= GiNaC::pow(vars[i], t.exponents[i]);
        e += m;
    }
    return e.expand();
}

// The content (the integer gcd of all coefficients) and the primitive part of
// our gcd must each match GiNaC's.
void ExpectGcdAgrees(Vars const& v, SymScalar a, SymScalar b, GiNaC::ex const& ga, GiNaC::ex const& gb) {
    GiNaC::ex ours = ToGinac(v, a.PolynomialGCD(b)).expand();
    GiNaC::ex theirs = GiNaC::gcd(ga, gb);
    // The content is positive, so a difference in sign can only lie in the primitive part. For -2x
    // + 4 and 2x - 4 both contents are 2, and the parts -x + 2 and x - 2 pass as equal up to sign.
    GiNaC::numeric our_content = ours.integer_content();
    GiNaC::numeric their_content = theirs.integer_content();
    EXPECT_TRUE(our_content.is_equal(their_content))
        << "content " << our_content << " of " << ours << ", GiNaC " << their_content << " of " << theirs;
    // Dividing each side by its own content keeps the two checks independent: a gcd that is off by
    // an integer factor alone fails the content check and still passes this one.
    EXPECT_TRUE(EqualUpToSign((ours / our_content).expand(), (theirs / their_content).expand()))
        << "gcd " << ours << ", GiNaC " << theirs;
}

} // namespace

// The content (the integer gcd of all coefficients) and the primitive part of
// our gcd must each match GiNaC's, in three and four variables.
TEST(PolynomialGinac, MultivariateGcdAgreesInContentAndPrimitivePart) {
    Vars v;
    // The fixed seed repeats the same rounds on each run with the same standard library. Adding,
    // removing or reordering draws changes all the cases that follow.
    std::mt19937 rng(17);
    int const contents[] = {1, 2, 3, 4, 6};
    for (int variables : {3, 4}) {
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(std::to_string(variables) + " variables, round " + std::to_string(round));
            // The three offsets into the contents give the factors different integer parts. In
            // round 0 they are 1 for g, 2 for f1 and 4 for f2, so the gcd must contain a 2 that
            // does not come from g.
            Sparse g = RandomSparse(rng, variables, contents[round % 5]);
            Sparse f1 = RandomSparse(rng, variables, contents[(round + 1) % 5]);
            Sparse f2 = RandomSparse(rng, variables, contents[(round + 3) % 5]);
            // Both inputs are multiples of g, so the gcd is at least g. Without this common
            // factor, most random pairs would have a trivial gcd.
            SymScalar a = Expand(Ours(v, g) * Ours(v, f1));
            SymScalar b = Expand(Ours(v, g) * Ours(v, f2));
            GiNaC::ex ga = (Theirs(v, g) * Theirs(v, f1)).expand();
            GiNaC::ex gb = (Theirs(v, g) * Theirs(v, f2)).expand();
            // Proves first that both libraries hold the same input; comparing gcds of different
            // polynomials would say nothing. A failure here ends the whole test, not just the
            // round.
            ASSERT_TRUE((ToGinac(v, a) - ga).expand().is_zero());
            ASSERT_TRUE((ToGinac(v, b) - gb).expand().is_zero());

            ExpectGcdAgrees(v, a, b, ga, gb);
        }
    }
}

namespace {

// Every monomial of total degree at most `degree` in the first `variables`
// variables, with random signed coefficients of `digits` digits.
struct BigPolynomial {
    // Coefficients are kept as signed decimal text because they may be far longer than a machine
    // integer. The vector holds four exponents, in the order x, y, z, w.
    std::vector<std::pair<std::string, std::vector<int>>> terms;
};

BigPolynomial RandomBig(std::mt19937& rng, int variables, int degree, int digits) {
    BigPolynomial p;
    std::vector<int> e(4, 0);
    // A lambda cannot name itself, so it receives itself as the argument self. v is the variable
    // being given an exponent and left is the degree still to be spent.
    auto visit = [&](auto&& self, int v, int left) -> void {
        if (v == variables) {
            // The first digit is drawn from 1 to 9, so the number has exactly the requested length
            // and is never zero. The sign is drawn separately.
            std::string c(1, static_cast<char>('1' + rng() % 9));
            for (int i = 1; i < digits; ++i) c += static_cast<char>('0' + rng() % 10);
            if (rng() % 2) c.insert(c.begin(), '-');
            p.terms.push_back({c, e});
            return;
        }
        // Spending k here leaves left - k for the remaining variables, which bounds the total
        // degree. Three variables at degree 2 give 10 monomials, four give 15, and one variable at
        // degree 8 gives 9.
        for (int k = 0; k <= left; ++k) {
            e[v] = k;
            self(self, v + 1, left - k);
        }
        e[v] = 0;
    };
    visit(visit, 0, degree);
    return p;
}

SymScalar Ours(Vars const& v, BigPolynomial const& p) {
    SymScalar const vars[] = {v.x, v.y, v.z, v.w};
    SymScalar e(0);
    for (auto const& [c, exponents] : p.terms) {
        // The digits go straight from the text into a LongInteger, with no machine integer in
        // between.
        SymScalar m(new RVInteger(LongInteger(std::string_view(c))));
        for (int i = 0; i < 4; ++i)
            if (exponents[i] > 0) m = m * pow(vars[i], SymScalar(exponents[i]));
        e = e + m;
    }
    return Expand(e);
}

GiNaC::ex Theirs(Vars const& v, BigPolynomial const& p) {
    GiNaC::symbol const vars[] = {v.gx, v.gy, v.gz, v.gw};
    GiNaC::ex e = 0;
    for (auto const& [c, exponents] : p.terms) {
        GiNaC::ex m = GiNaC::numeric(c.c_str());
        for (int i = 0; i < 4; ++i) m *= GiNaC::pow(vars[i], exponents[i]);
        e += m;
    }
    return e.expand();
}

} // namespace

// Coefficients that grow: 50 digits in one variable, 10 digits in three and
// four; content and primitive part must match GiNaC's.
TEST(PolynomialGinac, GcdWithLargeCoefficientsAgrees) {
    Vars v;
    std::mt19937 rng(50);
    struct Shape {
        int variables, degree, digits;
    };
    // With one variable, the two factors of degree 8 multiply to degree 16, and their 50-digit
    // coefficients to about 100 digits.
    for (Shape shape : {Shape{1, 8, 50}, Shape{3, 2, 10}, Shape{4, 2, 10}}) {
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::to_string(shape.variables) + " variables, round " + std::to_string(round));
            BigPolynomial g = RandomBig(rng, shape.variables, shape.degree, shape.digits);
            BigPolynomial f1 = RandomBig(rng, shape.variables, shape.degree, shape.digits);
            // In the last round f2 has degree 0 and is a single number, so b is an integer
            // multiple of g and the gcd must be g times an integer.
            BigPolynomial f2 = RandomBig(rng, shape.variables, round == 2 ? 0 : shape.degree, shape.digits);
            SymScalar a = Expand(Ours(v, g) * Ours(v, f1));
            SymScalar b = Expand(Ours(v, g) * Ours(v, f2));
            GiNaC::ex ga = (Theirs(v, g) * Theirs(v, f1)).expand();
            GiNaC::ex gb = (Theirs(v, g) * Theirs(v, f2)).expand();
            ASSERT_TRUE((ToGinac(v, a) - ga).expand().is_zero());

            ExpectGcdAgrees(v, a, b, ga, gb);
        }
    }
}

TEST(PolynomialGinac, GcdAndPseudoRemainderAgree) {
    Vars v;
    std::mt19937 rng(20261213);
    for (int round = 0; round < 100; ++round) {
        // Odd rounds use x and y, even rounds x alone.
        bool two = round % 2 == 1;
        int dy = two ? 2 : 0;
        // The degrees in x cycle with the round: g from 1 to 3, f1 from 1 to 4, f2 fixed at 2. So
        // a has degree 2 to 7 and b degree 3 to 5, and either may be the larger. Round 0 sets
        // degree 2 against 3, round 11 sets 7 against 5.
        Coefficients g = RandomCoefficients(rng, 1 + round % 3, dy, 4);
        Coefficients f1 = RandomCoefficients(rng, 1 + round % 4, dy, 5);
        Coefficients f2 = RandomCoefficients(rng, 2, dy, 5);
        SymScalar a = Expand(Ours(v, g) * Ours(v, f1));
        SymScalar b = Expand(Ours(v, g) * Ours(v, f2));
        GiNaC::ex ga = (Theirs(v, g) * Theirs(v, f1)).expand();
        GiNaC::ex gb = (Theirs(v, g) * Theirs(v, f2)).expand();
        ASSERT_TRUE((ToGinac(v, a) - ga).expand().is_zero()) << round;

        SymScalar ours = a.PolynomialGCD(b);
        GiNaC::ex theirs = GiNaC::gcd(ga, gb);
        EXPECT_TRUE(EqualUpToSign(ToGinac(v, ours), theirs))
            << round << ": gcd(" << Text(a) << ", " << Text(b) << ") = " << Text(ours) << ", GiNaC " << theirs;

        Polynomial pa(a, v.x);
        Polynomial pb(b, v.x);
        // Constructed empty with x as its variable; PseudoQR fills it with the remainder.
        Polynomial r(v.x);
        pa.PseudoQR(pb, r);
        GiNaC::ex prem = GiNaC::prem(ga, gb, v.gx);
        // No freedom of sign or factor is allowed here. The pseudo-remainder r is fixed by
        // lc(b)^(deg a - deg b + 1) * a = q*b + r: for a = x^2 and b = 2x + 1, 4x^2 = (2x - 1)(2x
        // + 1) + 1, so r = 1.
        EXPECT_TRUE((ToGinac(v, r.AsSymScalar()) - prem).expand().is_zero())
            << round << ": prem = " << Text(r.AsSymScalar()) << ", GiNaC " << prem;
    }
}

TEST(PolynomialGinac, SquareFreeFactorsAgree) {
    Vars v;
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        // Every third round has two variables. The content below also follows round % 3, so these
        // rounds have content 3, and those in x alone have 1 or 2.
        bool two = round % 3 == 2;
        int dy = two ? 1 : 0;
        Coefficients f1 = RandomCoefficients(rng, 1, dy, 3);
        Coefficients f2 = RandomCoefficients(rng, 1, dy, 3);
        Coefficients f3 = RandomCoefficients(rng, 1, dy, 3);
        int content = 1 + round % 3;
        // Plants multiplicities 1, 2 and 3. Random factors may coincide and merge: f1 = f3 = x + 1
        // gives (x + 1)^4.
        SymScalar a = Expand(SymScalar(content) * Ours(v, f1) * pow(Ours(v, f2), Int(2)) * pow(Ours(v, f3), Int(3)));
        GiNaC::ex ga = (content * Theirs(v, f1) * GiNaC::pow(Theirs(v, f2), 2) * GiNaC::pow(Theirs(v, f3), 3)).expand();
        // A product may expand to a single term, such as x * x^2 * x^3 = x^6, which is no sum;
        // such rounds are passed over.
        if (a.type() != rv_sum) continue;

        SymScalar ours = a.SquareFreeFactor(v.x);
        GiNaC::ex mine = ToGinac(v, ours);
        // Multiplied out again, the factors must give back the input exactly, with its content and
        // sign.
        ASSERT_TRUE((mine - ga).expand().is_zero()) << round << ": " << Text(ours);
        // The list names x as the only variable to decompose in, matching the argument of
        // SquareFreeFactor.
        GiNaC::ex theirs = GiNaC::sqrfree(ga, GiNaC::lst{v.gx});
        std::map<int, GiNaC::ex> m = ByMultiplicity(mine);
        std::map<int, GiNaC::ex> t = ByMultiplicity(theirs);
        // Factors free of x may sit at multiplicity 1 in either form; what
        // must agree are the repeated factors.
        for (auto const& [k, base] : t) {
            if (k < 2 || !base.has(v.gx)) continue;
            // Must be fatal: m[k] on a missing key would quietly insert a 0 and compare against
            // that.
            ASSERT_TRUE(m.count(k)) << round << ": " << Text(ours) << " vs " << theirs;
            EXPECT_TRUE(EqualUpToSign(m[k], base)) << round << ": " << Text(ours) << " vs " << theirs;
        }
    }
}

// Expansions and derivatives in two to four variables, with coefficients
// inside machine words and past them (products and sums that overflow 64 bits).
TEST(PolynomialGinac, ExpansionsAndDerivativesAgree) {
    Vars v;
    SymScalar ours[] = {v.x, v.y, v.z, v.w};
    GiNaC::symbol const theirs[] = {v.gx, v.gy, v.gz, v.gw};
    // Given as text because the last one, with 21 digits, is past 64 bits. The third is 2^46,
    // which leaves little room in a word once it is multiplied by other coefficients.
    char const* const scales[] = {"1", "1000003", "70368744177664", "-123456789012345678901"};
    std::mt19937 rng(18);
    for (int variables = 2; variables <= 4; ++variables) {
        for (char const* scale : scales) {
            SCOPED_TRACE(std::to_string(variables) + " variables, scale " + scale);
            Sparse f = RandomSparse(rng, variables, 1);
            Sparse g = RandomSparse(rng, variables, 1);
            SymScalar k(new RVInteger(LongInteger(std::string_view(scale))));
            GiNaC::numeric gk(scale);
            // The added 1 mixes sizes within one expansion: the terms of g^3 itself stay small
            // beside those multiplied by the scale.
            SymScalar product = Expand((k * Ours(v, f) + Int(1)) * pow(Ours(v, g), Int(3)));
            GiNaC::ex expected = ((gk * Theirs(v, f) + 1) * GiNaC::pow(Theirs(v, g), 3)).expand();
            EXPECT_TRUE((ToGinac(v, product) - expected).expand().is_zero())
                << Text(product) << " against " << expected;
            for (int i = 0; i < variables; ++i) {
                // Differentiates the expanded product, and only by the variables that this round
                // uses.
                SymScalar d = product.DerivativeTop(ours[i]);
                GiNaC::ex derivative = expected.diff(theirs[i]);
                EXPECT_TRUE((ToGinac(v, d) - derivative).expand().is_zero())
                    << "d/d" << Text(ours[i]) << ": " << Text(d) << " against " << derivative;
            }
        }
    }
}

// Powers of sums multiplied out, through the multinomial route and the
// routes it leaves to: coefficients and binomials at the edge of 64 bits,
// monomials that several choices of terms reach, bases too long for it.
TEST(PolynomialGinac, PowersOfSumsAgree) {
    Vars v;
    SymScalar const ours[] = {v.x, v.y, v.z, v.w};
    GiNaC::symbol const theirs[] = {v.gx, v.gy, v.gz, v.gw};
    struct Monomial {
        // Decimal text, so that both libraries parse the same digits.
        char const* coefficient;
        int exponents[4];
    };
    struct Case {
        char const* name;
        std::vector<Monomial> base;
        int n;
    };
    std::vector<Monomial> seventeen;
    // The exponents are the base-3 digits of i, so the 17 monomials are all different: i = 0 gives
    // the constant 1, and i = 16 gives x*y^2*z.
    for (int i = 0; i < 17; ++i) seventeen.push_back({"1", {i % 3, i / 3 % 3, i / 9, 0}});
    // The numbers sit on both sides of 2^63 - 1, about 9.22e18. The middle binomial is about
    // 4.65e17 for n = 62 and 1.42e19 for n = 67; 3037000499 squared is 9223372030926249001 and
    // fits, while 3037000500 squared is 9223372037000250000 and does not. Among the colliding
    // monomials, x^2 * y^2 and (x*y)^2 reach the same term.
    Case const cases[] = {
        {"binomials within a word", {{"1", {1, 0, 0, 0}}, {"1", {0, 1, 0, 0}}}, 62},
        {"binomials past a word", {{"1", {1, 0, 0, 0}}, {"1", {0, 1, 0, 0}}}, 67},
        {"signs", {{"1", {1, 0, 0, 0}}, {"-1", {0, 1, 0, 0}}, {"1", {0, 0, 1, 0}}, {"-1", {0, 0, 0, 0}}}, 9},
        {"square of the largest coefficient", {{"3037000499", {1, 0, 0, 0}}, {"1", {0, 1, 0, 0}}}, 2},
        {"square past a word", {{"3037000500", {1, 0, 0, 0}}, {"1", {0, 1, 0, 0}}}, 2},
        {"coefficient beyond 48 bits", {{"1000000000000000", {1, 0, 0, 0}}, {"-3", {0, 1, 1, 0}}}, 3},
        {"colliding monomials",
         {{"1", {2, 0, 0, 0}}, {"-2", {1, 1, 0, 0}}, {"1", {0, 2, 0, 0}}, {"3", {1, 0, 0, 0}}, {"-1", {0, 0, 0, 0}}},
         6},
        {"four variables and a number",
         {{"1", {1, 0, 0, 0}}, {"1", {0, 1, 0, 0}}, {"1", {0, 0, 1, 0}}, {"1", {0, 0, 0, 1}}, {"1", {0, 0, 0, 0}}},
         8},
        {"seventeen terms", seventeen, 2},
    };
    for (Case const& c : cases) {
        SymScalar base(0);
        GiNaC::ex gbase = 0;
        for (Monomial const& m : c.base) {
            SymScalar term(new RVInteger(LongInteger(std::string_view(m.coefficient))));
            GiNaC::ex gterm = GiNaC::numeric(m.coefficient);
            for (int i = 0; i < 4; ++i) {
                if (m.exponents[i] > 0) term = term * pow(ours[i], SymScalar(m.exponents[i]));
                gterm *= GiNaC::pow(theirs[i], m.exponents[i]);
            }
            base = base + term;
            gbase += gterm;
        }
        // The base is brought to normal form before it is raised, so the outer Expand meets a
        // power of a finished sum.
        SymScalar power = Expand(pow(Expand(base), Int(c.n)));
        GiNaC::ex expected = GiNaC::pow(gbase, c.n).expand();
        EXPECT_TRUE((ToGinac(v, power) - expected).expand().is_zero()) << c.name << ": " << Text(power);
    }
}

#endif
