/*
 * Checks Taylor approximations, derivatives, completing the square, tangent recognition, and
 * substitution of values for variables. Expected results come from hand-derived formulas, finite
 * differences or the identity of nodes, which shows whether a call returned its input, shared a
 * part or built something new. Variables carry a current value: the Taylor tests expand about it,
 * and EvaluateAtVariables overwrites it, so its tests depend on the order of their calls.
 * EvaluateAt instead leaves the receiver alone and returns a tree with the replacement in it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RValueTestSupport.h"
#include "algebra/RValueFunctions.h"
#include "algebra/SCVariableInformation.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalarList.h"
#include "base/SCName.h"

using namespace rvtest;

namespace {

// The value of e with the given variables (nodes shared with e) set.
double ValueAt(SymScalar e, std::vector<SymScalar> variables, std::vector<double> values) {
    std::vector<SCReal> reals;
    for (double v : values) reals.push_back(SCReal(v));
    return e.EvaluateAtReals(variables.data(), reals.data(), static_cast<int>(variables.size())).AsDouble();
}

// Each call makes a separate variable node around the definition, whose own nodes stay shared with
// the caller.
SymScalar IV(char const* name, SymScalar const& definition) {
    return SymScalar(new RVIntermediateVariable(Var(name), definition, 0));
}

// Structural equality after both sides are brought to normal form.
bool SameNormalForm(SymScalar const& a, SymScalar const& b) { return SameTree(a->Evaluate(), b->Evaluate()); }

void ExpectSameValues(SymScalar const& a, SymScalar const& b, std::vector<SymScalar> const& variables,
                      char const* what) {
    double const points[][2] = {{0.3, -1.1}, {1.7, 0.4}, {-2.2, 2.5}};
    for (auto const& p : points) {
        // Coordinates are used in the order of variables, and a point has two of them, so at most
        // two variables can be passed.
        std::vector<double> values(p, p + variables.size());
        EXPECT_NEAR(ValueAt(a, variables, values), ValueAt(b, variables, values), 1e-9) << what;
    }
}

} // namespace

// ---- Taylor approximations ----

TEST(TaylorSeries, OrderZeroIsTheValueAndOtherOrdersGiveTheExpressionBack) {
    SymScalar x = Var("x", 0.5);
    SymScalar e = (sin(x) + x * x)->Evaluate();
    // Brings the cached values up to date before the order-zero series, whose result is just a
    // number: sin(0.5) + 0.25, about 0.729.
    e.RefreshRealValue();
    SymScalar zero = e.TaylorSeries(0);
    EXPECT_EQ(zero.type(), rv_real);
    EXPECT_NEAR(zero.RealValue().AsDouble(), std::sin(0.5) + 0.25, 1e-12);
    // For an order above those expanded in these tests, or a negative one, the input node itself
    // comes back, so a caller gets the exact expression and not an approximation.
    for (int order : {3, -1}) {
        SymScalar same = e.TaylorSeries(order);
        EXPECT_EQ(same.GetRValue(), e.GetRValue()) << order;
    }
}

TEST(TaylorSeries, LinearizeMatchesTheGradientByFiniteDifferences) {
    SymScalar x = Var("x", 0.7);
    SymScalar y = Var("y", 1.3);
    SymScalar f = (x * x * y + sin(x * y) + SymScalar(3))->Evaluate();
    SymScalar l = f.TaylorSeries(1);
    std::vector<SymScalar> vars = {x, y};
    // Must equal the values given to x and y above, because the series is expanded about the
    // variables' current values.
    double p[2] = {0.7, 1.3};
    double const h = 1e-5;
    EXPECT_NEAR(ValueAt(l, vars, {p[0], p[1]}), ValueAt(f, vars, {p[0], p[1]}), 1e-12);
    for (int i = 0; i < 2; ++i) {
        std::vector<double> plus = {p[0], p[1]};
        std::vector<double> minus = plus;
        plus[i] += h;
        minus[i] -= h;
        // Central difference: its error shrinks with h squared, about 1e-10 here, which leaves
        // room under the tolerance of 1e-6.
        double slope_f = (ValueAt(f, vars, plus) - ValueAt(f, vars, minus)) / (2 * h);
        double slope_l = (ValueAt(l, vars, plus) - ValueAt(l, vars, minus)) / (2 * h);
        EXPECT_NEAR(slope_l, slope_f, 1e-6) << "variable " << i;
    }
    // Linear: far from p it still follows its gradient exactly.
    double far = ValueAt(l, vars, {p[0] + 2, p[1] - 3});
    // A unit step is enough for an exact slope because l is linear; a curved l would fail the
    // comparison at the distant point.
    double slope_x = (ValueAt(l, vars, {p[0] + 1, p[1]}) - ValueAt(l, vars, {p[0], p[1]}));
    double slope_y = (ValueAt(l, vars, {p[0], p[1] + 1}) - ValueAt(l, vars, {p[0], p[1]}));
    EXPECT_NEAR(far, ValueAt(l, vars, {p[0], p[1]}) + 2 * slope_x - 3 * slope_y, 1e-9);
}

TEST(TaylorSeries, LinearizeOfConstantsAndFixedQuantities) {
    SymScalar number = (sin(SymScalar(2)) + SymScalar(3))->Evaluate();
    // Without variables there is no gradient, so linearizing has to reduce to the number sin(2) +
    // 3.
    number.RefreshRealValue();
    SymScalar l = number.Linearize();
    EXPECT_EQ(l.type(), rv_real);
    EXPECT_NEAR(l.RealValue().AsDouble(), std::sin(2.0) + 3, 1e-12);

    SymScalar g = Var("g", 9.81);
    // Marks g as fixed, so it enters the linear form as the number 9.81 and only t is left to
    // vary.
    As<RVVariable>(g.GetRValue())->SetConstantParameter(true);
    SymScalar t = Var("t", 2.0);
    SymScalar fall = (g * t * t)->Evaluate();
    SymScalar lin = fall.Linearize();
    EXPECT_TRUE(lin.Contains(t));
    EXPECT_FALSE(lin.Contains(g)) << "a fixed quantity contributes no term";
    // At t = 2 the value is 9.81 * 4 = 39.24 and the slope 2 * 9.81 * 2 = 39.24; one step to t = 3
    // gives 78.48, not the true 88.29.
    EXPECT_NEAR(ValueAt(lin, {t}, {3.0}), 9.81 * 4 + 2 * 9.81 * 2 * 1, 1e-9);
}

TEST(TaylorSeries, QuadraticizeIsExactOnQuadraticsAndMatchesSecondDifferences) {
    SymScalar x = Var("x", 0.4);
    SymScalar y = Var("y", -0.9);
    std::vector<SymScalar> vars = {x, y};
    SymScalar quadratic = (x * x + SymScalar(3) * x * y - SymScalar(2) * y * y + x - SymScalar(5))->Evaluate();
    // A quadratic equals its second-order expansion everywhere, so the sample points may lie far
    // from (0.4, -0.9).
    ExpectSameValues(quadratic.TaylorSeries(2), quadratic, vars, "quadratic reproduced");

    SymScalar f = (exp(x) * y + cos(x * y))->Evaluate();
    SymScalar q = f.Quadraticize();
    // The same point as the values of x and y, about which q is expanded. The lambdas below take
    // offsets from it.
    double const p[2] = {0.4, -0.9};
    double const h = 1e-3;
    auto at = [&](SymScalar const& e, double dx, double dy) { return ValueAt(e, vars, {p[0] + dx, p[1] + dy}); };
    // Second difference along the direction (ax, ay): (1, 0) gives the second derivative in x and
    // (0, 1) the one in y.
    auto second = [&](SymScalar const& e, double ax, double ay) {
        return (at(e, ax * h, ay * h) - 2 * at(e, 0, 0) + at(e, -ax * h, -ay * h)) / (h * h);
    };
    // Four corners of a square around p give the mixed derivative in x and y, which the two axis
    // directions cannot show.
    auto mixed = [&](SymScalar const& e) {
        return (at(e, h, h) - at(e, h, -h) - at(e, -h, h) + at(e, -h, -h)) / (4 * h * h);
    };
    EXPECT_NEAR(at(q, 0, 0), at(f, 0, 0), 1e-12);
    EXPECT_NEAR(second(q, 1, 0), second(f, 1, 0), 1e-4);
    EXPECT_NEAR(second(q, 0, 1), second(f, 0, 1), 1e-4);
    EXPECT_NEAR(mixed(q), mixed(f), 1e-4);
    // Near p the remainder is of third order.
    EXPECT_NEAR(at(q, 0.01, -0.02), at(f, 0.01, -0.02), 1e-5);
}

// ---- derivatives at the top ----

TEST(DerivativeTop, DifferentiatesTheCleanedExpression) {
    SymScalar x = Var("x", 1.5);
    SymScalar y = Var("y", 2.0);
    SymScalar v = IV("v", x * x);
    // x also occurs inside the definition of v, so the derivative must go through it: x*x*y + x^3
    // gives 2*x*y + 3*x^2. Treating v as independent of x would lose the first term.
    SymScalar e = v * y + x * x * x;
    SymScalar d = e.DerivativeTop(x);
    ExpectSameValues(d, SymScalar(2) * x * y + SymScalar(3) * x * x, {x, y}, "d/dx");
    EXPECT_TRUE(SameNormalForm(SymScalar(x * x * x * y).DerivativeTop(y), x * x * x));
}

TEST(DerivativeTop, DelayedDerivativeStaysANodeAndSubstitutionWrapsIt) {
    SymScalar x = Var("x", 1.0);
    SymScalar f = pow(x, SymScalar(3));
    SymScalar delayed = f.DelayedDerivativeTop(x);
    ASSERT_EQ(delayed.type(), rv_delayed_derivative);
    EXPECT_TRUE(SameTree(delayed->First(), f->Evaluate()));
    EXPECT_EQ(delayed->Second().GetRValue(), x.GetRValue());
    // Evaluating does not carry out the derivative; the node stays delayed.
    EXPECT_EQ(delayed->Evaluate().type(), rv_delayed_derivative);

    SymScalar two(2);
    // Putting 2 in place of x inside the node would leave a derivative of 8 with respect to 2. The
    // result therefore keeps the derivative whole and pairs it with the equation x = 2.
    SymScalar at = delayed.EvaluateAt(x, two, false);
    ASSERT_EQ(at.type(), rv_evaluate_at);
    EXPECT_EQ(at->First().GetRValue(), delayed.GetRValue());
    SymScalar equation = at->Second();
    ASSERT_EQ(equation.type(), rv_equal);
    EXPECT_EQ(equation->First().GetRValue(), x.GetRValue());
    EXPECT_TRUE(equation->Second().IsZero() == false && SameTree(equation->Second(), two));
}

// ---- completing the square ----

TEST(CompleteSquare, OnlyQuadraticsInTheVariableAreCompleted) {
    SymScalar x = Var("x", 0.3);
    SymScalar y = Var("y", 0.8);
    SymScalar linear = (SymScalar(2) * x + SymScalar(1))->Evaluate();
    SymScalar cubic = (x * x * x + x)->Evaluate();
    // Degrees 1 and 3 in x have no square to complete, and the input node is returned unchanged.
    EXPECT_EQ(linear.CompleteSquare(x).GetRValue(), linear.GetRValue());
    EXPECT_EQ(cubic.CompleteSquare(x).GetRValue(), cubic.GetRValue());

    // x^2/2 + x + 3 = (x + 1)^2 / 2 + 5/2: the rational coefficients count.
    SymScalar half = (x * x / SymScalar(2) + x + SymScalar(3))->Evaluate();
    SymScalar completed = half.CompleteSquare(x);
    EXPECT_TRUE(SameNormalForm(completed, Frac(1, 2) * pow(x + SymScalar(1), SymScalar(2)) + Frac(5, 2)))
        << Text(completed);
    ExpectSameValues(completed, half, {x}, "x^2/2 + x + 3");
}

TEST(CompleteSquare, InTwoVariables) {
    SymScalar x = Var("x", 0.3);
    SymScalar y = Var("y", 0.8);
    std::vector<SymScalar> vars = {x, y};
    // Equals (x + 1)^2 + (y - 2)^2 - 5, so both squares must turn up in the result.
    SymScalar both = (x * x + SymScalar(2) * x + y * y - SymScalar(4) * y)->Evaluate();
    SymScalar completed = both.CompleteSquare(x, y);
    ExpectSameValues(completed, both, vars, "both");
    EXPECT_TRUE(completed.Contains(pow(x + SymScalar(1), SymScalar(2))->Evaluate())) << Text(completed);
    EXPECT_TRUE(completed.Contains(pow(y - SymScalar(2), SymScalar(2))->Evaluate())) << Text(completed);

    // x is only linear here, so the two-variable call must give the same as completing in y alone:
    // x + (y + 1)^2 - 1.
    SymScalar only_y = (x + y * y + SymScalar(2) * y)->Evaluate();
    SymScalar in_y = only_y.CompleteSquare(x, y);
    EXPECT_TRUE(SameNormalForm(in_y, only_y.CompleteSquare(y)));
    EXPECT_TRUE(in_y.Contains(pow(y + SymScalar(1), SymScalar(2))->Evaluate())) << Text(in_y);
    ExpectSameValues(in_y, only_y, vars, "y alone");
}

// ---- tangents ----

TEST(TryToMakeTan, QuotientsOfSineAndCosineOfOneArgument) {
    SymScalar a = Var("a", 0.4);
    SymScalar b = Var("b", 1.1);
    // Each row pairs a quotient with the tangent it equals: the sign moves into the argument, and
    // cos/sin uses tan(pi/2 - a). The last two rows are no tangent of one argument.
    struct Row {
        char const* what;
        SymScalar quotient;
        SymScalar expected; // null node: the input comes back
    } rows[] = {
        {"sin/cos", sin(a) / cos(a), tan(a)},
        {"-sin/cos", (sin(a) * SymScalar(-1)) / cos(a), tan(-a)},
        {"cos/sin", cos(a) / sin(a), tan(SymPi() / SymScalar(2) - a)},
        {"other argument", sin(a) / cos(b), SymScalar(nullptr)},
        {"no quotient", sin(a) * cos(a), SymScalar(nullptr)},
    };
    for (Row& row : rows) {
        // The quotient is evaluated once and kept, because the rows without a tangent compare the
        // returned node with this very one.
        SymScalar q = row.quotient->Evaluate();
        SymScalar t = q.TryToMakeTan();
        if (!row.expected.GetRValue()) {
            EXPECT_EQ(t.GetRValue(), q.GetRValue()) << row.what;
            continue;
        }
        EXPECT_EQ(t.type(), rv_tan) << row.what;
        EXPECT_TRUE(SameNormalForm(t, row.expected)) << row.what << ": " << Text(t);
        ExpectSameValues(t, q, {a}, row.what);
    }
}

// ---- substitution ----

TEST(EvaluateAt, BuildsANewTreeAndSharesWhatDoesNotDepend) {
    SymScalar x = Var("x", 0.1);
    SymScalar y = Var("y", 0.2);
    SymScalar sine = sin(y);
    SymScalar e = x + sine * y;
    std::string before = Text(e);
    SymScalar two(2);
    SymScalar result = e.EvaluateAt(x, two, false);
    // The operands are read below, so the result must first be known to be a sum; its second
    // operand is the product without x.
    ASSERT_EQ(result.type(), rv_sum);
    EXPECT_NE(result.GetRValue(), e.GetRValue());
    EXPECT_EQ(result->Second().GetRValue(), e->Second().GetRValue()) << "sin(y)*y is shared, not copied";
    EXPECT_TRUE(SameNormalForm(result, SymScalar(2) + sine * y));
    EXPECT_EQ(Text(e), before);

    // Nothing in sin(y) depends on x, so no new node is made at all.
    SymScalar untouched = sine.EvaluateAt(x, two, false);
    EXPECT_EQ(untouched.GetRValue(), sine.GetRValue());
}

TEST(EvaluateAt, IntermediateVariablesAreRenewedOnlyWithTheFlag) {
    SymScalar x = Var("x", 1.0);
    SymScalar v = IV("v", x * x);
    SymScalar e = v + SymScalar(1);
    SymScalar three(3);
    // Without the flag the node v is reused, and its definition still reads x*x with the old x.
    SymScalar kept = e.EvaluateAt(x, three, false);
    EXPECT_EQ(kept->First().GetRValue(), v.GetRValue());

    // With the flag a new intermediate variable takes v's place, and its definition becomes 3*3 =
    // 9, while v keeps its own.
    SymScalar renewed = e.EvaluateAt(x, three, true);
    SymScalar w = renewed->First();
    ASSERT_EQ(w.type(), rv_intermediate_variable);
    EXPECT_NE(w.GetRValue(), v.GetRValue());
    SymScalar definition = As<RVIntermediateVariable>(w.GetRValue())->Definition();
    EXPECT_TRUE(SameNormalForm(definition, SymScalar(9)));
    EXPECT_FALSE(As<RVIntermediateVariable>(v.GetRValue())->HasCorrespondingVariable())
        << "the substituted variable keeps no link to the result";

    // A value that holds the renewed variable itself: no cycle of references
    // may remain (the leak checker sees it at exit).
    SymScalar again = e.EvaluateAt(x, v, true);
    // The renewed variable is now defined by v*v, where v is x*x, so the value is x^4 + 1: at x =
    // -2.2 that is 24.4256.
    ExpectSameValues(again, v * v + SymScalar(1), {x}, "x := v");
}

TEST(EvaluateAt, AsAnEvaluatedExpression) {
    SymScalar x = Var("x", 0.5);
    SymScalar y = Var("y", 0.25);
    SymScalar e = x * y + x;
    SymScalar three(3);
    SymExpression result = e.EvaluateAsExpressionAt(x, three, false);
    // The result is a general expression, so its type is checked before its object is read as a
    // scalar. For x = 3 that scalar is the normal form of 3*y + 3.
    ASSERT_EQ(result.ExpressionType(), 1);
    EXPECT_TRUE(SameTree(result.GetObject()->AsScalar(), (three * y + three)->Evaluate()));
    EXPECT_TRUE(e.Contains(x)) << "the receiver keeps its variable";
}

TEST(EvaluateAtVariables, TakesValuesByNameAndTheLaterEntryWins) {
    SymScalar x = Var("x", 0.0);
    SymScalar y = Var("y", 0.0);
    SymScalar z = Var("z", 0.0);
    SymScalar inner = IV("v", z * SymScalar(10));
    SymScalar e = x + y + inner;

    // The record's variables are new nodes, separate from those in e, so only the names can link
    // them. x is entered twice with different values.
    SCVariableInformation record(3);
    record.Variable(0) = Var("x", 1.0);
    record.Variable(1) = Var("x", 5.0);
    record.Variable(2) = Var("z", 2.0);

    SymScalar shallow = e.EvaluateAtVariables(record, false);
    EXPECT_DOUBLE_EQ(As<RVVariable>(x.GetRValue())->Value().AsDouble(), 5.0);
    EXPECT_DOUBLE_EQ(As<RVVariable>(z.GetRValue())->Value().AsDouble(), 0.0)
        << "definitions are entered only when deep";
    // x = 5 from the later entry, y = 0, and z is still 0 inside the definition: 5 + 0 + 10*0 = 5.
    EXPECT_DOUBLE_EQ(shallow.RealValue().AsDouble(), 5.0);

    // The call above left 5 in the node x. Resetting it makes the sum of 10 prove that both nodes
    // named x are set by this call.
    x.SetRealValue(SCReal(0.0));
    SymScalar twice = Var("x", 0.0) + x;
    EXPECT_DOUBLE_EQ(twice.EvaluateAtVariables(record, false).RealValue().AsDouble(), 10.0)
        << "every node of the name takes the value";

    SymScalar deep = e.EvaluateAtVariables(record, true);
    EXPECT_DOUBLE_EQ(As<RVVariable>(z.GetRValue())->Value().AsDouble(), 2.0);
    // Now z = 2 reaches the definition as well: 5 + 0 + 10*2 = 25.
    EXPECT_DOUBLE_EQ(deep.RealValue().AsDouble(), 25.0);
    EXPECT_DOUBLE_EQ(e.RealValue().AsDouble(), 25.0) << "the receiver's cached values are refreshed";
}

TEST(SCVariableInformation, EntriesShareTheVariableNodes) {
    SCVariableInformation empty;
    EXPECT_EQ(empty.Count(), 0);
    // A size of zero is accepted on a record that is already empty.
    empty.SetN(0);
    EXPECT_EQ(empty.Count(), 0);

    SymScalar a = Var("a", 1.0);
    SymScalar e = a * SymScalar(3);
    SCVariableInformation record(1);
    // The entry takes over the node of a and not a copy, so the value set next through the record
    // is seen by e.
    record.Variable(0) = a;
    record.SetValue(0, SCReal(4.0));
    record.SetLocked(0, true);
    // Setting a variable does not by itself update what e has cached; after the refresh e gives 3
    // * 4 = 12.
    e.RefreshRealValue();
    EXPECT_DOUBLE_EQ(e.RealValue().AsDouble(), 12.0);
    EXPECT_DOUBLE_EQ(record.Value(0).AsDouble(), 4.0);
    EXPECT_TRUE(record.Locked(0));
    EXPECT_TRUE(record.Name(0) == SCName(CEString("a")));
    EXPECT_TRUE(record.IsGlobalVariable(0));
    EXPECT_FALSE(record.IsConstant(0));

    // GetRange reports false until a range has been set, so the bounds are read only after the
    // call that returns true.
    SCReal low, high;
    EXPECT_FALSE(record.GetRange(0, low, high));
    record.SetRange(0, SCReal(-1.0), SCReal(2.0));
    ASSERT_TRUE(record.GetRange(0, low, high));
    EXPECT_DOUBLE_EQ(high.AsDouble(), 2.0);
}
