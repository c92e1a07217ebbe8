#include <gtest/gtest.h>

#include "RValueTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/polynomial.h"

using namespace rvtest;

namespace {

SymScalar N(SymScalar const& e) { return e->Evaluate(); }

SymScalar Expanded(SymScalar e) {
    e = e->Evaluate();
    e.ExpandTop();
    return e;
}

} // namespace

TEST(SquareFree, FactorsRepeatedFactorsOfASum) {
    SymScalar x = Var("x");
    SymScalar a = N(x + Int(1));
    SymScalar b = N(x + Int(2));
    struct Row {
        char const* name;
        SymScalar input;
        SymScalar expected;
    };
    Row rows[] = {
        {"(x+1)^2 (x+2)^3", Expanded(pow(a, Int(2)) * pow(b, Int(3))), N(pow(a, Int(2)) * pow(b, Int(3)))},
        {"x (x+1)^2", Expanded(x * pow(a, Int(2))), N(x * pow(a, Int(2)))},
        // A numeric factor common to the sum and its derivative: the
        // repetition ends once the divisor is free of x.
        {"2 (x+1)^2", Expanded(Int(2) * pow(a, Int(2))), N(Int(2) * pow(a, Int(2)))},
        {"6 (x+1)^3", Expanded(Int(6) * pow(a, Int(3))), N(Int(6) * pow(a, Int(3)))},
        {"x^2 + 1 is square-free", Expanded(pow(x, Int(2)) + Int(1)), Expanded(pow(x, Int(2)) + Int(1))},
        {"a product stays", N(x * a), N(x * a)},
        {"a power stays", N(pow(a, Int(3))), N(pow(a, Int(3)))},
    };
    for (Row& r : rows) {
        SymScalar f = r.input.SquareFreeFactor(x);
        EXPECT_TRUE(SameTree(f, r.expected)) << r.name << ": " << Text(f);
    }
}

TEST(SquareFree, FactorsInOneOfTwoVariables) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    // (x + y)^2 (x - y): repeated in x, coefficients in y.
    SymScalar s = N(x + y);
    SymScalar d = N(x - y);
    SymScalar f = Expanded(pow(s, Int(2)) * d).SquareFreeFactor(x);
    EXPECT_TRUE(SameTree(f, N(pow(s, Int(2)) * d))) << Text(f);
}

TEST(SquareFree, FactorsRationalFormsInTheirOwnVariable) {
    SymScalar x = Var("x", 0.3);
    SymScalar y = Var("y", 1.7);
    SymScalar one = Int(1);
    SymScalar a = N(x + one);
    SymScalar b = N(x - y);
    struct Row {
        char const* name;
        SymScalar input;
        bool in_own_variable;
        SymScalar expected;
    };
    Row rows[] = {
        {"own variable", Expanded(pow(a, Int(2)) * b), true, N(pow(a, Int(2)) * b)},
        // Numerator and denominator factored apart.
        {"fractions", N(x / pow(b, Int(2)) + one / pow(b, Int(2))), false, N(a / pow(b, Int(2)))},
        // A root coefficient is held inert through the factoring.
        {"root coefficient", Expanded(sqrt(y) * pow(a, Int(2))), true, N(sqrt(y) * pow(a, Int(2)))},
        {"not a sum", N(pow(a, Int(2))), true, N(pow(a, Int(2)))},
        {"square-free", N(pow(x, Int(2)) + one), false, N(pow(x, Int(2)) + one)},
    };
    for (Row& r : rows) {
        SymScalar f = r.input.SquareFreeFactor(r.in_own_variable, false);
        EXPECT_TRUE(SameTree(f, r.expected)) << r.name << ": " << Text(f);
        EXPECT_FALSE(f.Contains(rv_inert)) << r.name;
    }
    // Factored in y, the last variable: the content in y, (x + 1)^2, is
    // factored once more only when asked to.
    SymScalar input = Expanded(pow(a, Int(2)) * b);
    SymScalar kept = input.SquareFreeFactor(true, true);
    EXPECT_TRUE(SameTree(kept, N(b * Expanded(pow(a, Int(2)))))) << Text(kept);
}

TEST(SquareFree, EndsWhenWhatRepeatsHoldsXOnlyInsideAFunction) {
    // sin(x) is a coefficient here: it never divides out in x, so the
    // repetition must end once the rest is free of x as a polynomial.
    SymScalar x = Var("x", 0.3);
    SymScalar a = N(x + Int(1));
    SymScalar s = sin(x);
    struct Row {
        char const* name;
        SymScalar input;
        SymScalar expected;
    };
    Row rows[] = {
        {"sin(x) (x+1)^2", Expanded(s * pow(a, Int(2))), N(s * pow(a, Int(2)))},
        {"sin(x)^2 (x+1)", Expanded(pow(s, Int(2)) * a), N(pow(s, Int(2)) * a)},
        {"sin(x)^2 (x+1)^3", Expanded(pow(s, Int(2)) * pow(a, Int(3))), N(pow(s, Int(2)) * pow(a, Int(3)))},
    };
    for (Row& r : rows) {
        SymScalar f = r.input.SquareFreeFactor(x);
        EXPECT_TRUE(SameTree(f, r.expected)) << r.name << ": " << Text(f);
    }
}
