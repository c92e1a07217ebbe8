// The integral nodes: antiderivatives of every shape the driver knows, what
// stays unevaluated, definite integrals, Simpson values and their cache,
// derivatives, expansion and the texts of every notation.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"
#include "algebra/MathMLWriter.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueIntegral.h"
#include "algebra/SymFunction.h"
#include "algebra/simplify.h"
#include "base/SCName.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

using namespace arithtest;

namespace {

using S = SymScalar const&;
using Build = std::function<SymScalar(SymScalar const&)>;

// Builds the bare node without integrating or evaluating. Tests of printing, expansion and refusal
// need it in this state.
SymScalar Indefinite(SymScalar const& f, SymScalar const& x) { return SymScalar(new IndefiniteIntegralRValue(f, x)); }
// The limits follow the variable and become the third and fourth operands, which later tests read
// back with Third and Fourth.
SymScalar Definite(SymScalar const& f, SymScalar const& x, SymScalar const& a, SymScalar const& b) {
    return SymScalar(new IntegralRValue(f, x, a, b));
}

// DoIntegral at depth 0 of the integrand in normal form, evaluated.
SymScalar Integrate(SymScalar const& f, SymScalar const& x, int depth = 0) {
    // The integrand is normalised before the rules see it and the result afterwards, so results
    // can be compared as trees with other evaluated expressions. A nonzero depth starts the search
    // closer to its limit.
    return Eval(IndefiniteIntegralRValue::IntegralOf(Eval(f), x, depth));
}

// Gives x this value for the evaluation. Other symbols keep the value they were created with, for
// example y = 0.2 in the expansion test.
double At(SymScalar const& e, SymScalar const& x, double value) {
    return SymScalar(e).EvaluateAtReal(x, SCReal(value)).AsDouble();
}

bool Same(SymScalar const& a, SymScalar const& b) { return SameTree(a, b); }

// x to the power of a fraction.
SymScalar Root(SymScalar const& base, short n, short d) { return pow(base, Frac(n, d)); }

} // namespace

// Each row: integrand, the expected antiderivative (compared by value at the
// sample points, so a constant of integration would show), sample points.
TEST(IndefiniteIntegral, ClosedFormsHaveTheExpectedValues) {
    SymScalar x = Var("x", 0.7);
    struct Row {
        char const* name;
        Build f;
        Build F;
        std::vector<double> points;
    };
    // The sample points stay where both forms are real. The tangent is sampled below pi/2 so that
    // log(cos x) exists, the inverse sine inside (-1, 1), and 1/(x^2-1) above 1 because its
    // logarithms carry no absolute value.
    std::vector<Row> rows = {
        {"x", [](S x) { return x; }, [](S x) { return x * x / Int(2); }, {0.5, 2}},
        {"5", [](S) { return Int(5); }, [](S x) { return Int(5) * x; }, {0.5, 2}},
        {"x^2", [](S x) { return pow(x, Int(2)); }, [](S x) { return pow(x, Int(3)) / Int(3); }, {0.5, 2}},
        {"1/x", [](S x) { return pow(x, Int(-1)); }, [](S x) { return log(x); }, {0.5, 2}},
        {"(2x+1)^3",
         [](S x) { return pow(Int(2) * x + Int(1), Int(3)); },
         [](S x) { return pow(Int(2) * x + Int(1), Int(4)) / Int(8); },
         {0.5, 2}},
        {"sin 3x", [](S x) { return sin(Int(3) * x); }, [](S x) { return -cos(Int(3) * x) / Int(3); }, {0.5, 2}},
        {"3 sin x", [](S x) { return Int(3) * sin(x); }, [](S x) { return Int(-3) * cos(x); }, {0.5, 2}},
        {"cos", [](S x) { return cos(x); }, [](S x) { return sin(x); }, {0.5, 2}},
        {"tan", [](S x) { return tan(x); }, [](S x) { return -log(cos(x)); }, {0.5, 1.2}},
        {"exp", [](S x) { return exp(x); }, [](S x) { return exp(x); }, {0.5, 2}},
        {"log", [](S x) { return log(x); }, [](S x) { return x * log(x) - x; }, {0.5, 2}},
        {"sinh", [](S x) { return sinh(x); }, [](S x) { return cosh(x); }, {0.5, 2}},
        {"cosh", [](S x) { return cosh(x); }, [](S x) { return sinh(x); }, {0.5, 2}},
        {"asin", [](S x) { return asin(x); }, [](S x) { return x * asin(x) + sqrt(Int(1) - x * x); }, {0.3, -0.6}},
        {"acos", [](S x) { return acos(x); }, [](S x) { return x * acos(x) - sqrt(Int(1) - x * x); }, {0.3, -0.6}},
        {"atan", [](S x) { return atan(x); }, [](S x) { return x * atan(x) - log(Int(1) + x * x) / Int(2); }, {0.3, 2}},
        {"2^x", [](S x) { return pow(Int(2), x); }, [](S x) { return pow(Int(2), x) / log(Int(2)); }, {0.5, 2}},
        {"2^(3x)",
         [](S x) { return pow(Int(2), Int(3) * x); },
         [](S x) { return pow(Int(2), Int(3) * x) / (Int(3) * log(Int(2))); },
         {0.5, 2}},
        {"1/(x^2+1)", [](S x) { return pow(x * x + Int(1), Int(-1)); }, [](S x) { return atan(x); }, {0.5, -2}},
        {"1/(x^2-1)",
         [](S x) { return pow(x * x - Int(1), Int(-1)); },
         [](S x) { return (log(x - Int(1)) - log(x + Int(1))) / Int(2); },
         {1.5, 3}},
        {"1/(x^2-2x+1), a perfect square",
         [](S x) { return pow(x * x - Int(2) * x + Int(1), Int(-1)); },
         [](S x) { return Int(-1) / (x - Int(1)); },
         {1.5, -2}},
        {"(x^2+1)^(-1/2)",
         [](S x) { return Root(x * x + Int(1), -1, 2); },
         [](S x) { return log(sqrt(x * x + Int(1)) + x); },
         {0.5, -2}},
        {"(1-x^2)^(-1/2)", [](S x) { return Root(Int(1) - x * x, -1, 2); }, [](S x) { return asin(x); }, {0.3, -0.6}},
        {"(x^2+1)^(1/2)",
         [](S x) { return Root(x * x + Int(1), 1, 2); },
         [](S x) { return (x * sqrt(x * x + Int(1)) + log(x + sqrt(x * x + Int(1)))) / Int(2); },
         {0.5, 2}},
        {"x e^x", [](S x) { return x * exp(x); }, [](S x) { return x * exp(x) - exp(x); }, {0.5, 2}},
        {"x^2 sin x",
         [](S x) { return pow(x, Int(2)) * sin(x); },
         [](S x) { return -(x * x) * cos(x) + Int(2) * x * sin(x) + Int(2) * cos(x); },
         {0.5, 2}},
        {"e^(2x) sin 3x",
         [](S x) { return exp(Int(2) * x) * sin(Int(3) * x); },
         [](S x) {
             // The general form is e^(ax) (a sin bx - b cos bx) / (a^2 + b^2). With a = 2 and b =
             // 3 the denominator is 4 + 9 = 13.
             return Frac(2, 13) * exp(Int(2) * x) * sin(Int(3) * x) - Frac(3, 13) * exp(Int(2) * x) * cos(Int(3) * x);
         },
         {0.5, 2}},
        {"cos x e^x",
         [](S x) { return cos(x) * exp(x); },
         [](S x) { return exp(x) * (cos(x) + sin(x)) / Int(2); },
         {0.5, 2}},
        {"x sqrt(x^2+1)",
         [](S x) { return x * Root(x * x + Int(1), 1, 2); },
         [](S x) { return Root(x * x + Int(1), 3, 2) / Int(3); },
         {0.5, 2}},
        {"x/sqrt(x^2+1)",
         [](S x) { return x * Root(x * x + Int(1), -1, 2); },
         [](S x) { return sqrt(x * x + Int(1)); },
         {0.5, 2}},
    };
    for (Row const& row : rows) {
        SymScalar F = Integrate(row.f(x), x);
        // Checked before the values, because an integral node left in the result has a numeric
        // value of its own and could agree with the expected number by accident.
        EXPECT_FALSE(F.Contains(rv_indefinite_integral)) << row.name << ": " << Text(F);
        SymScalar expected = row.F(x);
        for (double p : row.points)
            EXPECT_NEAR(At(F, x, p), At(expected, x, p), 1e-9) << row.name << " at " << p << ": " << Text(F);
    }
}

TEST(IndefiniteIntegral, ExactShapesOfThePartsExamples) {
    SymScalar x = Var("x", 0.7);
    // Trees are compared here, not values, so a result that is equal but written differently
    // fails. The expected side passes through Eval to reach the same normal form.
    EXPECT_TRUE(Same(Integrate(x, x), Eval(pow(x, Int(2)) / Int(2))));
    // No absolute value in the logarithm.
    EXPECT_TRUE(Same(Integrate(pow(x, Int(-1)), x), log(x))) << Text(Integrate(pow(x, Int(-1)), x));
    EXPECT_TRUE(Same(Integrate(pow(x * x + Int(1), Int(-1)), x), Eval(atan(x))))
        << Text(Integrate(pow(x * x + Int(1), Int(-1)), x));
    // An integrand free of x: integrand times x.
    SymScalar a = Var("a", 2), b = Var("b", 3);
    EXPECT_TRUE(Same(Integrate(a * b, x), Eval(a * b * x)));
}

TEST(IndefiniteIntegral, WhatCannotBeIntegratedStaysAnIntegral) {
    SymScalar x = Var("x", 0.7);
    SymScalar y = Var("y", 0.2);
    SymFunction f(new SymGenericFunction(SCName(CEString("f"))));
    // The argument 2x is what makes this row fail to integrate. The same derivative applied to
    // plain x is integrated in a later test.
    SymScalar f_prime_2x(new FunctionApplication(f->Derivative(), Int(2) * x));
    struct Row {
        char const* name;
        SymScalar integrand;
    } rows[] = {
        {"x^x", pow(x, x)},
        {"x^6 e^x (depth limit)", pow(x, Int(6)) * exp(x)},
        {"x log x (by parts repeats itself)", x * log(x)},
        {"sin(x^2)", sin(x * x)},
        {"(x^2+2x+1)^(1/2) (zero discriminant)", Root(x * x + Int(2) * x + Int(1), 1, 2)},
        {"(x^2+1)^2", pow(x * x + Int(1), Int(2))},
        {"x e^x sin x (three factors)", x * exp(x) * sin(x)},
        {"sin x cos x", sin(x) * cos(x)},
        {"tanh x (no generator)", tanh(x)},
        {"y^x sin x", pow(y, x) * sin(x)},
        {"f'(2x)", f_prime_2x},
    };
    for (Row const& row : rows) {
        // Normalised before the node is built, so the integrand found in the result can be
        // compared with it as a tree.
        SymScalar integrand = Eval(row.integrand);
        SymScalar node = Indefinite(integrand, x);
        // Called on the node directly and without evaluating the result, so the check sees exactly
        // what the driver returns.
        SymScalar got = As<IndefiniteIntegralRValue>(node.GetRValue())->DoIntegral(0);
        ASSERT_EQ(got.type(), rv_indefinite_integral) << row.name << ": " << Text(got);
        // The original integrand must come back. A result left over from a half-finished
        // integration by parts would show up here.
        EXPECT_TRUE(Same(got->First(), integrand)) << row.name;
    }
}

TEST(IndefiniteIntegral, PartsThatFailStayAsIntegralsOfTheirTerms) {
    SymScalar x = Var("x", 0.7);
    // x^5 e^x is still done; x^6 e^x is not (above).
    SymScalar x5 = Integrate(pow(x, Int(5)) * exp(x), x);
    EXPECT_FALSE(x5.Contains(rv_indefinite_integral)) << Text(x5);
    // Differentiating the result avoids writing out its long closed form. At 1.3 it must give back
    // 1.3^5 e^1.3, about 13.62.
    SymScalar dx5 = x5.DerivativeTop(x);
    EXPECT_NEAR(At(dx5, x, 1.3), std::pow(1.3, 5) * std::exp(1.3), 1e-9);
    // A sum: the integral of the first term plus an integral node of x^x.
    SymScalar got = Integrate(x + pow(x, x), x);
    ASSERT_EQ(got.type(), rv_sum) << Text(got);
    EXPECT_TRUE(Same(got, Eval(pow(x, Int(2)) / Int(2) + Indefinite(Eval(pow(x, x)), x)))) << Text(got);
    // The depth limit returns the node itself.
    SymScalar node = Indefinite(x, x);
    // At depth 6 even the integrand x is refused, and the same node comes back, not a copy. The
    // next line shows that depth 5 still works, which fixes the limit between the two.
    EXPECT_EQ(As<IndefiniteIntegralRValue>(node.GetRValue())->DoIntegral(6).GetRValue(), node.GetRValue());
    EXPECT_FALSE(Integrate(x, x, 5).Contains(rv_indefinite_integral));
}

TEST(IndefiniteIntegral, DerivativeOfASymbolicFunctionIntegratesToTheFunction) {
    SymScalar x = Var("x", 0.7);
    SymFunction f(new SymGenericFunction(SCName(CEString("f"))));
    // Differentiating f gives a function of its own, which is then applied to x. Integration has
    // to recognise it and return f applied to x, without an integral node.
    SymScalar got = Integrate(SymScalar(new FunctionApplication(f->Derivative(), x)), x);
    ASSERT_EQ(got.type(), rv_function_application) << Text(got);
    EXPECT_TRUE(Same(got, SymScalar(new FunctionApplication(f, x))));
}

TEST(IndefiniteIntegral, NumericValueIsTheSimpsonIntegralFromZero) {
    SymScalar x = Var("x", 0.7);
    SymScalar cos_integral = Indefinite(cos(x), x);
    // 100 panels: Simpson's error for cos on [0, 2] is below 1e-8.
    EXPECT_NEAR(At(cos_integral, x, 2.0), std::sin(2.0), 1e-8);
    // Exact equality is intended: with x = 0 both ends of the range coincide, and the value must
    // be precisely zero.
    EXPECT_EQ(At(cos_integral, x, 0.0), 0.0);
    // Infinite at 0: no finite value.
    SymScalar reciprocal = Indefinite(pow(x, Int(-1)), x);
    EXPECT_FALSE(SymScalar(reciprocal).EvaluateAtReal(x, SCReal(1.0)).IsFinite());
}

TEST(IndefiniteIntegral, DerivativeExpansionAndDefiniteNode) {
    SymScalar x = Var("x", 0.7), y = Var("y", 0.2);
    SymScalar node = Indefinite(Eval(sin(x) + x * y), x);
    // Differentiating by the variable of integration returns the integrand itself, with no
    // integration carried out.
    EXPECT_TRUE(Same(node.DerivativeTop(x), Eval(sin(x) + x * y)));
    // With respect to another symbol the indefinite integral is not differentiated under the sign.
    // It becomes the operand of a derivative node, and the operand is the same node, not a copy.
    SymScalar dy = node->Derivative(y);
    ASSERT_EQ(dy.type(), rv_derivative);
    EXPECT_EQ(dy->First().GetRValue(), node.GetRValue());
    // Expansion integrates each term.
    EXPECT_TRUE(node->CanExpand());
    EXPECT_FALSE(node->IsFullyExpanded());
    SymScalar expanded = Eval(node->Expand());
    EXPECT_FALSE(expanded.Contains(rv_indefinite_integral)) << Text(expanded);
    // The second term integrates to y x^2 / 2. With y = 0.2 and x = 2 that is 0.4, written here as
    // 0.2 * 2.0.
    EXPECT_NEAR(At(expanded, x, 2.0), -std::cos(2.0) + 0.2 * 2.0, 1e-12);
    // The two flags are not opposites. A sum can be split at once, but x(x + y) can neither be
    // split by the integral nor counts as fully expanded, because its integrand could still be
    // multiplied out.
    struct Row {
        SymScalar integrand;
        bool can_expand;
        bool fully_expanded;
    } rows[] = {
        {Eval(x + y), true, false}, {Eval(x * (x + y)), false, false},
        {Eval(x * y), false, true}, {Eval(pow(x + y, Int(2))), false, false},
        {sin(x), false, true},
    };
    for (Row const& row : rows) {
        SymScalar n = Indefinite(row.integrand, x);
        EXPECT_EQ(n->CanExpand(), row.can_expand) << Text(row.integrand);
        EXPECT_EQ(n->IsFullyExpanded(), row.fully_expanded) << Text(row.integrand);
        // The definite node must answer both questions like the indefinite one. The limits play no
        // part in it.
        SymScalar d = Definite(row.integrand, x, Int(0), Int(1));
        EXPECT_EQ(d->CanExpand(), row.can_expand) << Text(row.integrand);
        EXPECT_EQ(d->IsFullyExpanded(), row.fully_expanded) << Text(row.integrand);
    }
    // The integrand and variable come from the node, and the two arguments become the lower and
    // upper limits, in that order.
    SymScalar definite = As<IndefiniteIntegralRValue>(node.GetRValue())->DefiniteIntegral(Int(1), y);
    ASSERT_EQ(definite.type(), rv_integral);
    EXPECT_TRUE(Same(definite->Third(), Int(1)));
    EXPECT_TRUE(Same(definite->Fourth(), y));
}

TEST(DefiniteIntegral, ValuesBetweenTheLimits) {
    SymScalar x = Var("x", 0.7), a = Var("a", 0.4);
    // Results are compared as exact trees. The sine from 0 to pi must give the integer 2, equal
    // limits must cancel while a is still symbolic, and swapped limits must change the sign of
    // 1/2.
    struct Row {
        char const* name;
        SymScalar integrand, lower, upper, expected;
    } rows[] = {
        {"x from 0 to 1", x, Int(0), Int(1), Frac(1, 2)},
        {"sin from 0 to pi", sin(x), Int(0), SymPi(), Int(2)},
        {"equal limits", exp(x), a, a, Int(0)},
        {"swapped limits", x, Int(1), Int(0), Frac(-1, 2)},
    };
    for (Row const& row : rows) {
        SymScalar node = Definite(Eval(row.integrand), x, row.lower, row.upper);
        SymScalar got = As<IntegralRValue>(node.GetRValue())->DoIntegral();
        EXPECT_TRUE(Same(Eval(got), row.expected)) << row.name << ": " << Text(got);
    }
    // No antiderivative: the node itself, whose value is Simpson's.
    SymScalar fresnel = Definite(Eval(sin(x * x)), x, Int(0), Int(1));
    // The same pointer must come back, so callers can recognise an integral that could not be
    // done.
    EXPECT_EQ(As<IntegralRValue>(fresnel.GetRValue())->DoIntegral().GetRValue(), fresnel.GetRValue());
    RValue::m_current_evaluation++;
    fresnel->Refresh();
    EXPECT_NEAR(fresnel->CachedValue().AsDouble(), 0.3102683, 1e-7);
    // A sum with one failing term is not integrated in part; Expand splits it.
    SymScalar partial = Definite(Eval(x + sin(x * x)), x, Int(0), Int(1));
    // The term x alone could be integrated, but a definite integral is replaced entirely or not at
    // all.
    EXPECT_EQ(As<IntegralRValue>(partial.GetRValue())->DoIntegral().GetRValue(), partial.GetRValue());
    // Expand gives one definite integral per term without integrating any of them, so both
    // operands of the sum are still integrals.
    SymScalar split = partial->Expand();
    ASSERT_EQ(split.type(), rv_sum);
    EXPECT_EQ(split->Length(), 2);
    EXPECT_EQ(split->First().type(), rv_integral);
    EXPECT_EQ(split->Second().type(), rv_integral);
}

TEST(DefiniteIntegral, NumericValueIsCachedOncePerPassAndLimits) {
    SymScalar x = Var("x", 0.5), p = Var("p", 2.0), b = Var("b", 1.0);
    // The exact value is p b^2 / 2, which makes the numbers below easy to follow: p = 2 and b = 1
    // give 1.
    SymScalar node = Definite(Eval(p * x), x, Int(0), b);
    RValue::m_current_evaluation++;
    node->Refresh();
    EXPECT_NEAR(node->CachedValue().AsDouble(), 1.0, 1e-12);
    // Same pass: p changed without a new pass, the cached integral stays.
    p->SetRealValue(SCReal(4.0));
    EXPECT_NEAR(node->AsSCReal().AsDouble(), 1.0, 1e-12);
    // The new pass number makes the cached value out of date, and Refresh picks up p = 4.
    RValue::m_current_evaluation++;
    node->Refresh();
    EXPECT_NEAR(node->CachedValue().AsDouble(), 2.0, 1e-12);
    // Other limits in the same pass are not answered from the cache.
    EXPECT_NEAR(SymScalar(node).EvaluateAtReal(b, SCReal(2.0)).AsDouble(), 8.0, 1e-12);
    // Infinite at a limit: no finite value.
    SymScalar singular = Definite(Eval(pow(x, Int(-1))), x, Int(0), Int(1));
    RValue::m_current_evaluation++;
    singular->Refresh();
    EXPECT_FALSE(singular->CachedValue().IsFinite());
}

TEST(DefiniteIntegral, DerivativeThroughLimitsAndIntegrand) {
    SymScalar t = Var("t", 0.5), v = Var("v", 1.5), p = Var("p", 3.0), x = Var("x", 0.5);
    // The variable v occurs just in the upper limit, so the derivative is the integrand at that
    // limit: t^2 becomes v^2.
    SymScalar limit = Definite(Eval(t * t), t, Int(0), v);
    EXPECT_TRUE(Same(Eval(limit.DerivativeTop(v)), Eval(v * v))) << Text(limit.DerivativeTop(v));
    // d/dp of the integral of p x from 0 to 1 is the integral of x: 1/2.
    SymScalar inner = Definite(Eval(p * x), x, Int(0), Int(1));
    // Here p occurs in the integrand and not in the limits, so the derivative moves under the
    // integral sign.
    SymScalar dp = inner.DerivativeTop(p);
    RValue::m_current_evaluation++;
    SymScalar evaluated = Eval(dp);
    evaluated->Refresh();
    EXPECT_NEAR(evaluated->CachedValue().AsDouble(), 0.5, 1e-12) << Text(dp);
    // Differentiation and evaluation leave an integral node behind. The morpher applied next is
    // what turns it into the exact 1/2.
    ASSERT_EQ(evaluated.type(), rv_integral) << Text(evaluated);
    EXPECT_TRUE(Same(Eval(DoIntegralMorpher().Apply(evaluated)), Frac(1, 2))) << Text(dp);
    // With respect to the bound variable only the limits count.
    SymScalar bound = Definite(Eval(x * x), x, Int(0), Int(1));
    EXPECT_TRUE(bound.DerivativeTop(x).IsZero()) << Text(bound.DerivativeTop(x));
}

TEST(IntegralMorpher, CombinesTheIntegrandThenIntegrates) {
    SymScalar x = Var("x", 0.5);
    // As a product of two exponentials this has no simple rule, but combined it is e^(3x), which
    // integrates at once.
    SymScalar product = Eval(exp(x) * exp(Int(2) * x));
    SymScalar indefinite = DoIntegralMorpher().Apply(Indefinite(product, x));
    // The value tells a closed form from an untouched node. The closed form gives e^3 / 3, about
    // 6.695, while the numeric integral from 0 would give (e^3 - 1) / 3, about 6.362.
    EXPECT_NEAR(At(indefinite, x, 1.0), std::exp(3.0) / 3, 1e-9) << Text(indefinite);
    SymScalar definite = Eval(DoIntegralMorpher().Apply(Definite(product, x, Int(0), Int(1))));
    // The value below would be nearly the same for an integral evaluated numerically, so the
    // absence of the node is checked separately.
    EXPECT_FALSE(definite.Contains(rv_integral)) << Text(definite);
    RValue::m_current_evaluation++;
    definite->Refresh();
    EXPECT_NEAR(definite->CachedValue().AsDouble(), (std::exp(3.0) - 1) / 3, 1e-9);
}

TEST(IntegralPrinters, TextsOfEveryNotation) {
    SymScalar x = Var("x");
    SymScalar indefinite = Indefinite(x, x);
    SymScalar definite = Definite(x, x, Int(0), Int(1));
    // One printer per row is applied to both nodes, so a notation is described by a function and
    // its two texts. Maple writes the limits as a range and Mathematica in braces, while the
    // others add them as further arguments.
    struct Row {
        char const* notation;
        std::function<CEString(RValue*)> print;
        char const* indefinite;
        char const* definite;
    } rows[] = {
        {"text", [](RValue* n) { return n->AsString(15); }, "integrate(x,x)", "integrate(x,x,0,1)"},
        {"Maple", [](RValue* n) { return n->AsMapleString(false); }, "int(x,x)", "int(x,x=0..1)"},
        {"Mathematica", [](RValue* n) { return n->AsMathematicaString(false); }, "Integrate[x,x]",
         "Integrate[x,{x,0,1}]"},
        {"MuPAD", [](RValue* n) { return n->AsMupadString(false); }, "int(x,x)", "int(x,x,0,1)"},
        {"Derive", [](RValue* n) { return n->AsDeriveString(false); }, "int(x,x)", "int(x,x,0,1)"},
        {"Maxima", [](RValue* n) { return n->AsMaximaString(false); }, "integrate(x,x)", "integrate(x,x,0,1)"},
        {"NSpire", [](RValue* n) { return n->AsNSpireString(false); }, "int(x,x)", "int(x,x,0,1)"},
        {"Java", [](RValue* n) { return n->AsJavaString(false); }, "integrate(x,x)", "integrate(x,x,0,1)"},
    };
    for (Row const& row : rows) {
        EXPECT_EQ(Utf8(row.print(indefinite.GetRValue())), row.indefinite) << row.notation;
        EXPECT_EQ(Utf8(row.print(definite.GetRValue())), row.definite) << row.notation;
    }
}

TEST(IntegralPrinters, ContentMathMLLayoutAndCode) {
    SymScalar x = Var("x");
    MathMLWriter writer;
    // The operands' MathML is produced by the same writer, so the expected strings fix the
    // structure around them: bound variable first, then the limits, and the integrand last.
    std::string vx = Utf8(x->AsMathML(&writer));
    std::string zero = Utf8(Int(0)->AsMathML(&writer)), one = Utf8(Int(1)->AsMathML(&writer));
    SymScalar indefinite = Indefinite(x, x);
    SymScalar definite = Definite(x, x, Int(0), Int(1));
    EXPECT_EQ(Utf8(indefinite->AsMathML(&writer)), "<apply><int/><bvar>" + vx + "</bvar>" + vx + "</apply>");
    EXPECT_EQ(Utf8(definite->AsMathML(&writer)), "<apply><int/><bvar>" + vx + "</bvar><lowlimit>" + zero +
                                                     "</lowlimit><uplimit>" + one + "</uplimit>" + vx + "</apply>");
    // Layout: the antiderivative as the integral from 0 to x.
    MathDisplayStyle style;
    SCMUIObject layout = definite->AsMUIObject(style);
    SCMUIObject antiderivative = indefinite->AsMUIObject(style);
    // An antiderivative has no limits of its own, so it is drawn like the definite integral from 0
    // to x. This matches the way its numeric value is defined.
    EXPECT_EQ(Utf8(antiderivative->AsString()), Utf8(Definite(x, x, Int(0), x)->AsMUIObject(style)->AsString()));
    EXPECT_NE(Utf8(layout->AsString()).find("integrate("), std::string::npos) << Utf8(layout->AsString());

    // Code: the generator is handed a definite node, also for the antiderivative.
    class Recorder : public CodeGenerator {
    public:
        // Left empty because the test looks at nothing but what Integral receives.
        void AddCodeLine(RVIntermediateVariable*, codefragment&) override {}
        // Writes a fixed letter as the generated code and notes the limits as text. The letter
        // shows that the output reached the caller, and the notes show which node was passed.
        void Integral(PrintContext const& context, IntegralRValue const& integral) override {
            limits.push_back(Utf8(integral.Third().AsString(15)) + ".." + Utf8(integral.Fourth().AsString(15)));
            context.out += L"I";
        }
        std::vector<std::string> limits;
    } recorder;
    // The order of these two calls fixes the order of the recorded limits compared below.
    EXPECT_EQ(Utf8(indefinite->AsCodeString(recorder)), "I");
    EXPECT_EQ(Utf8(definite->AsCodeString(recorder)), "I");
    // The first entry shows that the antiderivative was turned into a definite integral from 0 to
    // x before it reached the generator, which therefore needs no separate case for it.
    EXPECT_EQ(recorder.limits, (std::vector<std::string>{"0..x", "0..1"}));
}
