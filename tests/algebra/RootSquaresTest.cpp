// Square factors of radicands taken out of even roots as absolute values:
// the value is kept on both signs of every factor, and a root with nothing
// to take out is left alone.

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"
#include "algebra/SymScalarFunctionalSimplify.h"
#include "algebra/simplify.h"
#include "algebra/simplifySupport.h"

using namespace arithtest;

namespace {

// Expanded, as the simplifier meets a radicand after putting it over one
// denominator.
SymScalar Expanded(SymScalar e) {
    e = e->Evaluate();
    e.OwnContents();
    e.ExpandTop();
    return e;
}

// The root node over the evaluated radicand, itself left as built: evaluating
// it would split the root of a quotient into two roots.
SymScalar Root(SymScalar const& base, short p, short q) { return Pow(base->Evaluate(), Frac(p, q)); }

using Builder = std::function<SymScalar(SymScalar const& x, SymScalar const& y, SymScalar const& z)>;

struct Placement {
    double x, y, z;
};

// Five placements with every sign of the variables.
std::vector<Placement> Placements() {
    std::mt19937 rng(124);
    std::uniform_real_distribution<double> u(-2.0, 2.0);
    std::vector<Placement> out;
    for (int i = 0; i < 5; ++i) out.push_back({u(rng), u(rng), u(rng)});
    return out;
}

double Value(SymScalar const& e) { return e.RealValue().AsDouble(); }

} // namespace

TEST(RootSquares, TakesSquareFactorsOutAsAbsoluteValuesKeepingTheValue) {
    struct Row {
        char const* name;
        Builder build;
    } rows[] = {
        {"sqrt((x+y)^2 (x^2+1))",
         [](auto x, auto y, auto) { return Root(Expanded(Pow(x + y, Int(2)) * (Pow(x, Int(2)) + Int(1))), 1, 2); }},
        // The foot of a perpendicular: a squared cross product over the
        // squared length, over one denominator.
        {"sqrt(((xy-z)^2 (x^2+y^2)) / (x^2+y^2)^2)",
         [](auto x, auto y, auto z) {
             SymScalar n = Pow(x, Int(2)) + Pow(y, Int(2));
             return Root(Expanded(Pow(x * y - z, Int(2)) * n) / Expanded(Pow(n, Int(2))), 1, 2);
         }},
        {"a sum of fractions whose common form is a square",
         [](auto x, auto y, auto) {
             SymScalar d = Pow(y, Int(2)) + Int(1);
             return Root(Pow(x, Int(2)) / d + Int(2) * x * y / d + Pow(y, Int(2)) / d, 1, 2);
         }},
        // Two squared bases sharing a factor: the factor comes out without
        // the squares being multiplied out.
        {"sqrt(((xyz+xy-z+2)(x+1))^2 + 3 ((xyz+xy-z+2)(x-2))^2)",
         [](auto x, auto y, auto z) {
             SymScalar shared = x * y * z + x * y - z + Int(2);
             return Root(
                 Pow(Expanded(shared * (x + Int(1))), Int(2)) + Int(3) * Pow(Expanded(shared * (x - Int(2))), Int(2)),
                 1, 2);
         }},
        {"((x+1)^2 (y^2+2))^(-1/2)",
         [](auto x, auto y, auto) {
             return Root(Expanded(Pow(x + Int(1), Int(2)) * (Pow(y, Int(2)) + Int(2))), -1, 2);
         }},
        {"((x-y)^2 (x^2+1))^(3/2)",
         [](auto x, auto y, auto) { return Root(Expanded(Pow(x - y, Int(2)) * (Pow(x, Int(2)) + Int(1))), 3, 2); }},
        {"((x+y)^4 (x^2+3))^(1/4)",
         [](auto x, auto y, auto) { return Root(Expanded(Pow(x + y, Int(4)) * (Pow(x, Int(2)) + Int(3))), 1, 4); }},
        {"a square of a sum with a cosine",
         [](auto x, auto y, auto z) {
             return Root(Expanded(Pow(cos(z) + y, Int(2)) * (Pow(x, Int(2)) + Int(1))), 1, 2);
         }},
        {"two squares, one in the denominator",
         [](auto x, auto y, auto z) {
             return Root(Expanded(Pow(x - z, Int(2)) * (Pow(y, Int(2)) + Int(5))) / Expanded(Pow(y + z, Int(2))), 1, 2);
         }},
    };
    for (Row const& row : rows) {
        for (Placement const& at : Placements()) {
            SCOPED_TRACE(std::string(row.name) + " at x=" + std::to_string(at.x) + " y=" + std::to_string(at.y) +
                         " z=" + std::to_string(at.z));
            SymScalar root = row.build(Var("x", at.x), Var("y", at.y), Var("z", at.z));
            SymScalar out;
            ASSERT_TRUE(TakeSquaresOutOfRoot(root, out)) << Text(root);
            EXPECT_TRUE(simplify_support::ContainsKind(out, rv_fabs)) << Text(out);
            EXPECT_LT(out.Complexity(), root.Complexity()) << Text(root) << " -> " << Text(out);
            double const expected = Value(root->Evaluate());
            EXPECT_NEAR(Value(out), expected, 1e-9 * (1 + std::fabs(expected))) << Text(out);
        }
    }
}

TEST(RootSquares, LeavesRootsWithoutSquareFactors) {
    SymScalar x = Var("x", 0.7), y = Var("y", -1.3);
    struct Row {
        char const* name;
        SymScalar root;
    } rows[] = {
        {"a sum of squares", Root(Pow(x, Int(2)) + Pow(y, Int(2)) + Int(1), 1, 2)},
        {"distinct factors", Root(Expanded((x + Int(1)) * (x + Int(2)) * (Pow(y, Int(2)) + Int(3))), 1, 2)},
        {"a leaf", Root(x, 1, 2)},
        // An odd root is not an even one: (f^3)^(1/3) is f, not |f|.
        {"a cube root", Root(Expanded(Pow(x + y, Int(3)) * (Pow(x, Int(2)) + Int(1))), 1, 3)},
        {"a square under a fourth root", Root(Expanded(Pow(x + y, Int(2)) * (Pow(x, Int(2)) + Int(1))), 1, 4)},
    };
    for (Row const& row : rows) {
        SymScalar out;
        EXPECT_FALSE(TakeSquaresOutOfRoot(row.root, out)) << row.name << ": " << Text(out);
    }
}

TEST(RootSquares, TheMorpherRewritesRootsInsideAnExpressionOnlyWhenSimpler) {
    SymScalar x = Var("x", -0.8), y = Var("y", 0.3);
    SymScalar square = Eval(Root(Expanded(Pow(x - Int(2) * y, Int(2)) * (Pow(y, Int(2)) + Int(1))), 1, 2));
    SymScalar e = (Int(1) + x * square)->Evaluate();
    double const before = Value(e);
    EXPECT_TRUE(RootSquaresMorpher().TrySimplification(e));
    EXPECT_TRUE(simplify_support::ContainsKind(e, rv_fabs)) << Text(e);
    EXPECT_NEAR(Value(e), before, 1e-12) << Text(e);

    SymScalar plain = (x + Root(Pow(x, Int(2)) + Pow(y, Int(2)) + Int(1), 1, 2))->Evaluate();
    RValue* node = plain.GetRValue();
    EXPECT_FALSE(RootSquaresMorpher().TrySimplification(plain));
    EXPECT_EQ(plain.GetRValue(), node);
}
