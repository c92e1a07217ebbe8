/*
 * Checks the algebra library's variable queries and its tree rewrites: expansion, rational forms,
 * half angles, degrees and radians, collecting, and substitution. Most rewrite tests build a small
 * tree, rewrite it, ask which nodes are left, and then compare values numerically with the
 * starting tree, since one value can have many shapes. Handles share nodes, so a test that needs
 * its starting tree afterwards either calls OwnContents on one handle first or checks that the
 * call left the receiver as it was. The helpers at the top turn lists into comparable vectors and
 * do the numeric comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "RValueTestSupport.h"
#include "algebra/RValueFunctions.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalarList.h"
#include "mathlayout/MathDisplayStyle.h"

using namespace rvtest;

namespace {

// Wraps a new variable of the given name around a definition. The definition's nodes are shared
// with the caller, so a test can look for its own x or y inside.
SymScalar IV(char const* name, SymScalar const& definition) {
    return SymScalar(new RVIntermediateVariable(Var(name), definition, 0));
}

// Values are matched to variables by position, and the count comes from variables, so values needs
// at least as many entries.
double ValueAt(SymScalar e, std::vector<SymScalar> variables, std::vector<double> values) {
    std::vector<SCReal> reals;
    for (double v : values) reals.push_back(SCReal(v));
    return e.EvaluateAtReals(variables.data(), reals.data(), static_cast<int>(variables.size())).AsDouble();
}

void ExpectSameValues(SymScalar const& a, SymScalar const& b, std::vector<SymScalar> const& variables,
                      char const* what) {
    // None of the coordinates is 0 or -1, so denominators such as x, y and (y + 1)^2 in the tests
    // below stay away from zero.
    double const points[][2] = {{0.3, -1.1}, {1.7, 0.4}, {-2.2, 2.5}};
    for (auto const& p : points) {
        // Takes the first variables.size() coordinates of the point. With one variable the samples
        // are 0.3, 1.7 and -2.2; more than two variables would read past the row.
        std::vector<double> values(p, p + variables.size());
        EXPECT_NEAR(ValueAt(a, variables, values), ValueAt(b, variables, values), 1e-9) << what;
    }
}

// Gives node addresses, so a comparison tests identity: two variables that share a name but not a
// node count as different.
std::vector<RValue*> Nodes(SymScalarList const& list) {
    std::vector<RValue*> nodes;
    SymScalarListIterator it(list);
    for (SymScalar* item = it.Head(); item; item = it.Next()) nodes.push_back(item->GetRValue());
    return nodes;
}

std::vector<std::string> Texts(SymScalarList const& list) {
    std::vector<std::string> texts;
    SymScalarListIterator it(list);
    for (SymScalar* item = it.Head(); item; item = it.Next()) texts.push_back(Text(*item));
    return texts;
}

} // namespace

// ---- variable lists and sizes ----

TEST(SymScalarQueries, VariableListsWithAndWithoutDefinitions) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    SymScalar z = Var("z");
    SymScalar v = IV("v", x + sin(y));
    // v occurs twice here, and x and y only inside its definition, so the lists below show both
    // duplicate handling and how deep each query goes.
    SymScalar e = z * v + v;

    OrderedSymScalarSet top;
    e.VarList(&top);
    EXPECT_EQ(Texts(top), (std::vector<std::string>{"z", "v"}))
        << "canonical order: variables before intermediate ones";

    // With false the search goes through v into x + sin(y) and reports x and y, but not v itself.
    SymScalarList deep;
    e.DeepVarList(&deep, false);
    EXPECT_EQ(Nodes(deep), (std::vector<RValue*>{z.GetRValue(), x.GetRValue(), y.GetRValue()}))
        << "first meeting order, each node once";
    // With true v is listed beside the variables of its definition: z, v, x and y make 4.
    SymScalarList every;
    e.DeepVarList(&every, true);
    EXPECT_EQ(every.Count(), 4);

    SymScalarList ivs;
    e.IntermediateVarList(&ivs);
    EXPECT_EQ(Nodes(ivs), (std::vector<RValue*>{v.GetRValue()}));

    OrderedSymScalarSet except;
    e.VarListExcept(&except, z);
    EXPECT_EQ(Texts(except), (std::vector<std::string>{"v"}));

    // v is not listed although its definition contains y; the result is y alone.
    SymScalarList containing;
    e.DeepVarListContaining(&containing, y);
    EXPECT_EQ(Nodes(containing), (std::vector<RValue*>{y.GetRValue()}));
}

TEST(SymScalarQueries, SizesAndAssumptions) {
    SymScalar x = Var("x");
    SymScalar e = x + SymScalar(1);
    int count = e.NodeCount();
    EXPECT_EQ(count, 4) << "the sum, x with its constant value, and 1";
    // Counted like the sum above, the product, x with its value, and -1 would make 4; the expected
    // complexity is 3.
    EXPECT_EQ((x * SymScalar(-1)).Complexity(), count - 1) << "negation costs nothing";

    OrderedSymScalarSet found;
    // With no assumptions to strip, the same node comes back rather than a copy, and the set stays
    // empty. That lets the set be used again below, where its count of 1 comes from the wrapper
    // alone.
    EXPECT_EQ(e.RemoveAssumptions(found).GetRValue(), e.GetRValue());
    EXPECT_EQ(found.Count(), 0);

    SymScalarList assumptions;
    assumptions.add(x);
    SymScalar with(new RVExpressionWithAssumptions(e, assumptions));
    EXPECT_EQ(with.RemoveAssumptions(found).GetRValue(), e.GetRValue());
    EXPECT_EQ(found.Count(), 1);
}

// ---- rewrites ----

TEST(SymScalarRewrites, RecursiveExpansionReachesArgumentsAndLeavesSharersAlone) {
    SymScalar x = Var("x", 0.3);
    SymScalar y = Var("y", 0.6);
    SymScalar square = pow(y + SymScalar(1), SymScalar(2));
    // This second owner of square would show any change that the expansion of e made in shared
    // nodes.
    SymScalar other = square * SymScalar(3);
    std::string other_before = Text(other);
    SymScalar e = (x + SymScalar(1)) * sin(square);

    SymScalar top = e;
    // ExpandTop is called for its effect on top itself, so top first gets contents of its own;
    // otherwise e could change with it.
    top.OwnContents();
    top.ExpandTop();
    EXPECT_TRUE(top.Contains(square)) << "the argument of the sine is not reached";

    // No OwnContents here: recursive still shares its nodes with e, and the last two checks show
    // that neither e nor other is altered.
    SymScalar recursive = e;
    SymScalar expanded = recursive.RecursiveExpandTop();
    EXPECT_FALSE(expanded.Contains(square)) << Text(expanded);
    // The expected (y + 1)^2 = y*y + 2*y + 1 is evaluated first so that its terms have the normal
    // order that the structural search needs.
    EXPECT_TRUE(expanded.Contains((y * y + SymScalar(2) * y + SymScalar(1))->Evaluate())) << Text(expanded);
    ExpectSameValues(expanded, e, {x, y}, "value kept");
    EXPECT_EQ(Text(other), other_before);
    EXPECT_TRUE(e.Contains(square)) << "a shared tree keeps its shape";
}

TEST(SymScalarRewrites, TopLevelRationalForms) {
    SymScalar x = Var("x", 0.3);
    SymScalar y = Var("y", 0.6);
    std::vector<SymScalar> vars = {x, y};

    SymScalar sum = (SymScalar(1) / x + SymScalar(1) / y)->Evaluate();
    std::string before = Text(sum);
    SymScalar one_fraction = sum.RationalSimplifyTop();
    EXPECT_EQ(Text(sum), before) << "works on a private copy";
    // Output parameters. For 1/x + 1/y = (x + y)/(x*y) they receive x + y and x*y.
    SymScalar numerator, denominator;
    one_fraction.RecursiveExtractNumeratorDenominator(numerator, denominator);
    EXPECT_TRUE(SameTree(numerator, (x + y)->Evaluate())) << Text(one_fraction);
    EXPECT_TRUE(SameTree(denominator, (x * y)->Evaluate())) << Text(one_fraction);
    ExpectSameValues(one_fraction, sum, vars, "1/x + 1/y");

    SymScalar squares = (pow(x + SymScalar(1), SymScalar(2)) / pow(y + SymScalar(1), SymScalar(2)))->Evaluate();
    SymScalar original = squares;
    // Separates original from squares before the expansion, so the value comparison at the end has
    // an unexpanded tree to use.
    original.OwnContents();
    SymScalar expanded = squares.ExpandNumDenTop();
    EXPECT_FALSE(expanded.Contains(pow(x + SymScalar(1), SymScalar(2))->Evaluate())) << Text(expanded);
    EXPECT_FALSE(expanded.Contains(pow(y + SymScalar(1), SymScalar(2))->Evaluate())) << Text(expanded);
    ExpectSameValues(expanded, original, vars, "numerator and denominator expanded");
}

TEST(SymScalarRewrites, RecursiveRationalSimplificationReachesArgumentsOnACopy) {
    SymScalar x = Var("x", 0.3);
    SymScalar y = Var("y", 0.6);
    // The sine hides a sum of fractions in its argument, and exp(x) stands both above and below
    // the second fraction line, so work at the top alone would not be enough.
    SymScalar e = sin(SymScalar(1) / x + SymScalar(1) / y) + exp(x) / (exp(x) * y + y);
    std::string before = Text(e);
    SymScalar simplified = e.RecursiveRationalSimplify();
    EXPECT_EQ(Text(e), before);
    EXPECT_FALSE(simplified.Contains(rv_inert)) << "every inert wrapper of the pass is removed";
    // Differing from the plain normal form shows that the pass did more than Evaluate does.
    EXPECT_FALSE(SameTree(simplified, e->Evaluate())) << Text(simplified);
    ExpectSameValues(simplified, e, {x, y}, "value kept");
}

TEST(SymScalarRewrites, IntermediateVariablesSubstituted) {
    SymScalar x = Var("x", 0.3);
    SymScalar y = Var("y", 0.6);
    SymScalar v = IV("v", x + SymScalar(1));
    SymScalar w = IV("w", y * SymScalar(2));
    SymScalar e = v * w;
    SymScalar some = e;
    // Only w has y in its definition, so w is replaced by y*2 while v, defined by x + 1, stays a
    // variable.
    SymScalar partly = some.SubstituteIntermediateVariablesContaining(y);
    EXPECT_TRUE(partly.Contains(v));
    EXPECT_FALSE(partly.Contains(w));

    SymScalar all = e;
    SymScalar substituted = all.SubstituteIntermediateVariables();
    EXPECT_FALSE(substituted.Contains(rv_intermediate_variable));
    // At x = 0.3, y = -1.1 both sides give 1.3 * -1.1 * 2 = -2.86.
    ExpectSameValues(substituted, (x + SymScalar(1)) * y * SymScalar(2), {x, y}, "substituted");
}

TEST(SymScalarRewrites, HalfAngleSubstitutionOfOneAngle) {
    SymScalar x = Var("x", 0.3);
    SymScalar y = Var("y", 0.6);
    // Three cases: x as the whole argument, x as part of a sum, and an argument without x. The
    // first two must be rewritten, for instance sin(x) = 2t/(1 + t^2) with t = tan(x/2), while
    // sin(y) has to survive.
    SymScalar e = sin(x) + cos(x + y) + sin(y);
    SymScalar rewritten = e;
    rewritten.OwnContents();
    SymScalar result = rewritten.DoTanHalfAngleSubstitution(x);
    EXPECT_FALSE(result.Contains(sin(x)));
    EXPECT_FALSE(result.Contains(rv_cos));
    EXPECT_TRUE(result.Contains(sin(y)));
    EXPECT_TRUE(result.Contains(rv_tan));
    ExpectSameValues(result, e, {x, y}, "half angle");
}

TEST(SymScalarRewrites, DegreeAndRadianForms) {
    SymScalar x = Var("x", 30.0);
    // Uses x in degrees in two ways: through the flag of the sine and through an explicit
    // conversion node.
    SymScalar degrees = sin(x, true) + SymScalar(new DegreeToRadianRValue(x));
    std::string before = Text(degrees);

    SymScalar unwrapped = degrees.RemoveDegreeToRadianWrappers();
    EXPECT_FALSE(unwrapped.Contains(rv_degree_to_radian));
    // The factor pi/180 is now written out, so pi must appear where the wrapper was.
    EXPECT_TRUE(unwrapped.Contains(rv_pi));
    ExpectSameValues(unwrapped, degrees, {x}, "wrappers removed");

    SymExpression radians = degrees.ConvertTrigsToRadians();
    SymScalar in_radians = radians.GetObject()->AsScalar();
    ExpectSameValues(in_radians, degrees, {x}, "to radians");
    SymExpression back = in_radians.ConvertTrigsToDegrees();
    // Only values are compared after the round trip, so the tree may come back in another shape.
    ExpectSameValues(back.GetObject()->AsScalar(), degrees, {x}, "and back");
    EXPECT_EQ(Text(degrees), before) << "the receiver keeps its form";

    // An inverse function of a sine of pi times a decimal: written in degrees its argument
    // becomes a number, and the function's number of radians must stay what the tree gave.
    SymScalar t = Var("t", 0.0);
    // In degrees the argument is 180 * 0.103781164547263, about 18.68.
    SymScalar turn = sin(SymPi() * SymScalar(SCReal(0.103781164547263)));
    const SymScalar inverse_rows[] = {atan(turn), asin(turn), acos(turn), atan2(turn, SymScalar(3))};
    for (SymScalar const& inverse : inverse_rows) {
        // Multiplying by 180/pi turns the inverse function's radians into degrees: for asin(turn),
        // about 0.326 becomes about 18.68. The variable t gives the otherwise constant expression
        // something to be evaluated at.
        SymScalar in_radians_form = t + inverse * SymScalar(180) / SymPi();
        SymScalar written = in_radians_form.ConvertTrigsToDegrees().GetObject()->AsScalar();
        SymScalar read = written.ConvertTrigsToRadians().GetObject()->AsScalar();
        ExpectSameValues(read, in_radians_form, {t}, Text(inverse).c_str());
    }

    SymScalar plain = x * SymScalar(2);
    SymExpression copy = plain.ConvertTrigsToRadians();
    EXPECT_TRUE(SameTree(copy.GetObject()->AsScalar(), plain));
}

TEST(SymScalarRewrites, CollectAndCombineGivesAPolynomialOfTheSameValue) {
    SymScalar x = Var("x", 0.3);
    SymScalar y = Var("y", 0.6);
    SymScalar e = pow(x + y, SymScalar(2)) + x * y;
    SymScalar original = e;
    // Keeps an independent copy for the value check, so it does not depend on what collecting does
    // to e.
    original.OwnContents();
    SymScalar collected = e.CollectAndCombine(x);
    // (x + y)^2 + x*y expands to x^2 + 3*x*y + y^2, which has degree 2 in x and no squared sum
    // left.
    EXPECT_EQ(collected->PolynomialDegree(x), 2);
    EXPECT_FALSE(collected.Contains(pow(x + y, SymScalar(2))->Evaluate()));
    ExpectSameValues(collected, original, {x, y}, "collected");
}

// ---- variable instances and text ----

TEST(SymScalarRewrites, UseVariableInstanceSharesOneNode) {
    SymScalar instance = Var("x", 1.0);
    SymScalar y = Var("y");
    // Each Var("x") makes its own node, so before the call this tree holds two nodes named x,
    // neither of them instance.
    SymScalar e = Var("x") + sin(Var("x")) + y;
    e.UseVariableInstance(instance);
    SymScalarList variables;
    e.DeepVarList(&variables, false);
    std::vector<RValue*> nodes = Nodes(variables);
    // Only which nodes occur matters, not their order, so both vectors are sorted by address.
    std::sort(nodes.begin(), nodes.end());
    std::vector<RValue*> expected = {instance.GetRValue(), y.GetRValue()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(nodes, expected) << "both x become the instance";

    SymScalar alone = Var("x");
    // Here the variable is the whole expression, so the handle itself must be switched to the
    // instance.
    alone.UseVariableInstance(instance);
    EXPECT_EQ(alone.GetRValue(), instance.GetRValue());
}

TEST(SymScalarRewrites, OutputStringIsTheLayoutText) {
    SymScalar x = Var("x");
    MathDisplayStyle style;
    EXPECT_EQ(Utf8(x.AsOutputString(style)), "x");
    SymScalar e = (x + SymScalar(1))->Evaluate();
    // The normal form puts the constant first, so x + 1 is written as 1+x.
    EXPECT_EQ(Utf8(e.AsOutputString(style)), "1+x");
}
