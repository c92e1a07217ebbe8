// Sparse integer polynomials: arithmetic, the gcd methods, and the gcd route
// of SymScalar::PolynomialGCD against the subresultant route it replaces.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RValueTestSupport.h"
#include "algebra/CoprimeKernels.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/SparsePolynomial.h"
#include "algebra/SparsePolynomialModular.h"
#include "algebra/polynomial.h"

using namespace rvtest;

namespace {

// Shared nodes, as in a figure: one per variable.
struct Vars {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    SymScalar z = Var("z");
    SymScalar w = Var("w");
};

SymScalar E(SymScalar const& e) {
    SymScalar r = e->Evaluate();
    r.ExpandTop();
    return r;
}

// Several expressions read over one variable list.
struct Read {
    std::vector<SymScalar> variables;
    std::vector<SparsePolynomial> p;

    explicit Read(std::vector<SymScalar> const& expressions) {
        EXPECT_TRUE(ReadIntegerPolynomials(expressions.data(), expressions.size(), variables, p));
    }
    std::string Text(SparsePolynomial const& q) const {
        return rvtest::Text(IntegerPolynomialNormalForm(variables, q));
    }
    int Index(SymScalar const& v) const {
        for (size_t i = 0; i < variables.size(); ++i)
            if (variables[i].GetRValue() == v.GetRValue()) return static_cast<int>(i);
        return -1;
    }
};

// What the subresultant route of the polynomial class gives.
SymScalar SubresultantGcd(SymScalar a, SymScalar b) {
    SymScalar x = a.CommonVariableLeastDegree(b);
    Polynomial p(a, x);
    Polynomial q(b, x);
    return p.GCD(q).AsSymScalar();
}

SymScalar P(std::mt19937& rng, std::vector<SymScalar> const& vars, int degree, int range) {
    std::uniform_int_distribution<int> c(-range, range);
    std::uniform_int_distribution<int> e(0, degree);
    SymScalar sum(0);
    for (int t = 0; t < 3 + degree; ++t) {
        SymScalar m(c(rng));
        for (SymScalar const& v : vars) m = m * pow(v, SymScalar(e(rng)));
        sum = sum + m;
    }
    return E(sum + pow(vars[0], SymScalar(degree)));
}

} // namespace

TEST(SparsePolynomial, ArithmeticMatchesTheExpressions) {
    Vars v;
    SymScalar s = E(v.x + v.y);
    SymScalar d = E(v.x - SymScalar(2) * v.y);
    Read r({s, d, E(s * s * d), E(pow(v.x, Int(2)) + Int(1)), E(v.x + Int(1))});
    SparsePolynomial const& sum = r.p[0];
    SparsePolynomial const& difference = r.p[1];

    SparsePolynomial product;
    ASSERT_TRUE(sum.Multiply(difference, product));
    EXPECT_EQ(r.Text(product), Text(E(s * d)));
    EXPECT_EQ(r.Text(sum + difference), Text(E(s + d)));
    EXPECT_EQ(r.Text(sum - difference), Text(E(s - d)));

    SparsePolynomial quotient;
    ASSERT_TRUE(r.p[2].DivideExactly(sum, quotient));
    EXPECT_EQ(r.Text(quotient), Text(E(s * d)));
    EXPECT_FALSE(r.p[3].DivideExactly(r.p[4], quotient)) << "x^2 + 1 by x + 1 leaves 2";
    EXPECT_FALSE(r.p[2].DivideExactly(SparsePolynomial(r.p[2].Layout()), quotient)) << "zero divisor";

    int x = r.Index(v.x);
    int y = r.Index(v.y);
    EXPECT_EQ(r.Text(r.p[2].EvaluateAt(y, LongInteger(3))), Text(E(pow(v.x + Int(3), Int(2)) * (v.x - Int(6)))));
    EXPECT_EQ(r.Text(r.p[2].Derivative(x)),
              Text(E(SymScalar(2) * s * d + s * s))); // d/dx of s^2 d
    EXPECT_EQ(r.p[2].Degree(x), 3u);
    EXPECT_EQ(r.p[2].IntegerContent().AsStdString(), "1");

    std::vector<uint32_t> powers;
    std::vector<SparsePolynomial> coefficients;
    r.p[2].SplitBy(x, powers, coefficients);
    // (x + y)^2 (x - 2y) = x^3 - 3xy^2 - 2y^3: no term in x^2.
    ASSERT_EQ(powers, (std::vector<uint32_t>{3, 1, 0}));
    EXPECT_EQ(r.Text(coefficients[1]), Text(E(SymScalar(-3) * pow(v.y, Int(2)))));
    EXPECT_EQ(r.Text(coefficients[2]), Text(E(SymScalar(-2) * pow(v.y, Int(3)))));
    for (SparsePolynomial const& c : coefficients) EXPECT_TRUE(c.IsCanonical());
}

TEST(SparsePolynomial, ProductsThatLeaveTheExponentFieldsAreRefused) {
    Vars v;
    // Eight variables give eight bits a field: exponents up to 127.
    std::vector<SymScalar> names;
    SymScalar e(0);
    for (char const* n : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
        names.push_back(Var(n));
        e = e + names.back();
    }
    Read r({E(e + pow(names[0], Int(100)))});
    SparsePolynomial product;
    EXPECT_FALSE(r.p[0].Multiply(r.p[0], product));
    Read small({E(e)});
    ASSERT_TRUE(small.p[0].Multiply(small.p[0], product));
    EXPECT_EQ(product.Terms().size(), 36u);
}

// The heuristic and Brown's modular method find the same divisor up to sign,
// and it divides both operands, in one to four variables and with 50-digit
// coefficients.
TEST(SparsePolynomial, HeuristicAndModularGcdAgree) {
    Vars v;
    std::mt19937 rng(11);
    std::vector<std::vector<SymScalar>> sets = {{v.x}, {v.x, v.y}, {v.x, v.y, v.z}, {v.x, v.y, v.z, v.w}};
    SymScalar big(new RVInteger(LongInteger(std::string_view("12345678901234567890123456789012345678901234567891"))));
    for (int round = 0; round < 12; ++round) {
        auto const& vars = sets[round % 4];
        int degree = round % 4 == 0 ? 6 : 2;
        SymScalar g = E(P(rng, vars, degree, 9) * (round % 3 == 0 ? big : SymScalar(1)));
        SymScalar a = E(g * P(rng, vars, degree, 9));
        SymScalar b = E(g * P(rng, vars, degree, 9) * SymScalar(6));
        Read r({a, b, g});
        SparsePolynomial heuristic;
        SparsePolynomial modular;
        ASSERT_TRUE(SparseGCD(r.p[0], r.p[1], heuristic)) << round;
        ASSERT_TRUE(ModularGCD(r.p[0], r.p[1], modular)) << round;
        SparsePolynomial negated = modular;
        negated.Negate();
        EXPECT_TRUE(heuristic == modular || heuristic == negated)
            << round << ": " << r.Text(heuristic) << " vs " << r.Text(modular);
        SparsePolynomial q;
        EXPECT_TRUE(r.p[0].DivideExactly(modular, q) && r.p[1].DivideExactly(modular, q)) << round;
        EXPECT_TRUE(modular.DivideExactly(r.p[2], q)) << round << ": the common factor divides the gcd";
    }
}

TEST(SparsePolynomial, CoprimalityImage) {
    Vars v;
    Read r(
        {E((v.x + v.y) * (v.x - Int(1))), E((v.x + v.y) * (v.x + Int(2))), E(v.x * v.y + Int(1)), E(v.x * v.x + v.y)});
    int x = r.Index(v.x);
    EXPECT_FALSE(ModularCoprimeIn(r.p[0], r.p[1], x)) << "x + y is common";
    EXPECT_TRUE(ModularCoprimeIn(r.p[2], r.p[3], x));
}

// The sparse route must give what the subresultant route gives, to the sign
// and the printed form: contents that are polynomials or negative single
// terms, rational coefficients, leading coefficients of unknown sign and
// coprime inputs.
TEST(SparsePolynomial, GcdRouteMatchesTheSubresultantRoute) {
    Vars v;
    SymScalar x = v.x, y = v.y, z = v.z;
    struct Row {
        SymScalar a, b;
    };
    std::vector<Row> rows = {
        {E((x + Int(1)) * (x - Int(2))), E((x + Int(1)) * (x + Int(3)))},
        {E(SymScalar(-4) * (x + Int(1)) * (x - Int(2))), E(SymScalar(6) * (x + Int(1)))},
        {E(SymScalar(-3) * pow(x, Int(4))), E(SymScalar(6) * pow(x, Int(2)) - SymScalar(9) * x)},
        {E(y * (x + Int(1))), E(pow(y, Int(2)) * (x + Int(2)))},
        {E((y + Int(1)) * (x * y - Int(1))), E((y + Int(1)) * (x * y + z))},
        {E((y - z) * x + Int(1)), E(((y - z) * x + Int(1)) * (x + y))},
        {E(((y - z) * x + Int(1)) * (x - y)), E(((y - z) * x + Int(1)) * (x + y))},
        {E(-(x * y + z) * (x + Int(1))), E((x * y + z) * (x - Int(1)))},
        {E((x / SymScalar(2) + y / SymScalar(3)) * (x - Int(1))), E((x + SymScalar(2) * y / SymScalar(3)) * x)},
        {E(pow(x + y + z, Int(3))), E(pow(x + y + z, Int(2)) * (x - z))},
        {E(SymScalar(2) * x * y + Int(4)), E(SymScalar(6) * x * y * z + SymScalar(12) * z)},
        {E(x * x + Int(1)), E(x - Int(1))},
    };
    std::mt19937 rng(5);
    for (int round = 0; round < 24; ++round) {
        std::vector<SymScalar> vars = round % 3 == 0   ? std::vector<SymScalar>{x}
                                      : round % 3 == 1 ? std::vector<SymScalar>{x, y}
                                                       : std::vector<SymScalar>{x, y, z};
        SymScalar g = P(rng, vars, 2, 5);
        rows.push_back({E(g * P(rng, vars, 2, 5)), E(g * P(rng, vars, 1, 5))});
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        SymScalar a = rows[i].a;
        SymScalar b = rows[i].b;
        SymScalar common = a.CommonVariableLeastDegree(b);
        SymScalar fast;
        ASSERT_TRUE(SparsePolynomialGCD(a, b, common, fast)) << i << ": " << Text(a) << ", " << Text(b);
        SymScalar slow = SubresultantGcd(a, b);
        EXPECT_EQ(Text(fast), Text(slow)) << i << ": gcd(" << Text(a) << ", " << Text(b) << ")";
        EXPECT_TRUE(SameTree(fast, slow)) << i;
        EXPECT_TRUE(SameTree(a.PolynomialGCD(b), slow)) << i;
    }
}

// Inputs that are not integer polynomials over plain variables stay with the
// subresultant route.
TEST(SparsePolynomial, GcdRouteDeclinesOtherInputs) {
    Vars v;
    SymScalar fast;
    SymScalar a = E(sin(v.y) * v.x + Int(1));
    EXPECT_FALSE(SparsePolynomialGCD(a, E(v.x + Int(1)), v.x, fast));
    EXPECT_FALSE(SparsePolynomialGCD(SymScalar(0), E(v.x + Int(1)), v.x, fast));
    EXPECT_FALSE(SparsePolynomialGCD(E(Real(0.5) * v.x + Int(1)), E(v.x + Int(1)), v.x, fast));
}

// Polynomials in sines and cosines, each an indeterminate of its own, proved
// coprime by modular images have the gcd 1, as the subresultant route finds;
// a common factor, a common integer content or a part that is no polynomial
// in them proves nothing. More sines than the narrow keys hold are read too.
TEST(SparsePolynomial, CoprimeSinesAndCosines) {
    Vars v;
    SymScalar x = v.x, y = v.y, z = v.z;
    SymScalar sy = sin(y), cy = cos(y), sz = sin(z), cz = cos(z);
    SymScalar many(0);
    for (int k = 0; k < 10; ++k) many = many + sin(Var(("t" + std::to_string(k)).c_str())) * pow(x, Int(k % 3));
    struct Row {
        SymScalar a, b;
        bool proved;
        bool coprime;
    };
    Row const rows[] = {
        {E(sy * x + cy), E(sz * x * x - cz * x + Int(1)), true, true},
        {E(pow(sy, Int(2)) * cz - Int(3) * sz * cy), E(sy * sz + pow(cy, Int(2)) * x), true, true},
        {E(many), E(many + x * sy + Int(1)), true, true},
        {E((sy * x + cz) * (x - Int(1))), E((sy * x + cz) * (sz + x)), false, false},
        {E(pow(sy * cz + Int(1), Int(2))), E((sy * cz + Int(1)) * cy), false, false},
        {E(Int(2) * sy * x + Int(2)), E(Int(4) * cz + Int(6) * x), false, false},
        {E(sqrt(Int(3)) * sy + x), E(cz * x + Int(1)), false, true},
        {E(x * y + Int(1)), E(x - y), false, true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SymScalar a = rows[i].a;
        SymScalar b = rows[i].b;
        EXPECT_EQ(ProvedCoprimeTrigPolynomials(a, b), rows[i].proved) << i << ": " << Text(a) << ", " << Text(b);
        SymScalar slow = SubresultantGcd(a, b);
        EXPECT_EQ(slow.IsOne(), rows[i].coprime) << i << ": " << Text(slow);
        EXPECT_EQ(Text(PolynomialCoefficientGCD(a, b)), Text(slow)) << i;
    }
}
