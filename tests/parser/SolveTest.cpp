// The symbolic equation solver, the solve morpher and the solve node's
// numeric value, texts and derivative.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "algebra/RValueKinds.h"
#include "algebra/Solver.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "algebra/simplify.h"
#include "base/Downcast.h"
#include "base/Utility.h"
#include "parser/MathParser.h"

namespace {

SymScalar Parse(char const* text) {
    MathParser parser(true, true, true);
    SymExpression e = parser.Parse(CEString(text), false);
    EXPECT_EQ(parser.ErrorCode(), 0) << text;
    return e.GetObject()->AsScalar();
}

SymScalar Var(char const* name) { return Parse(name); }

std::vector<double> Values(SymScalarList const& list) {
    std::vector<double> out;
    SymScalarListIterator it(list);
    for (SymScalar* s = it.Head(); s; s = it.Next()) out.push_back((*s)->AsSCReal().AsDouble());
    return out;
}

SolveRValue* SolveNode(SymScalar const& s) { return As<SolveRValue>(s.GetRValue()); }

TEST(Solver, ExactRootsOfTheSolvableShapes) {
    struct Row {
        char const* equation;
        char const* unknown;
        std::vector<double> roots;
    };
    Row const rows[] = {
        {"x^2-4=0", "x", {2, -2}},
        {"x^4-16=0", "x", {2, -2}},
        {"2*sin(t)-1=0", "t", {std::numbers::pi / 6}},
        {"exp(x)=3", "x", {std::log(3.0)}},
        {"(x-1)/(x+2)=0", "x", {1}},
        {"x^3-2=0", "x", {std::cbrt(2.0)}},
        {"log(x+1)=2", "x", {std::exp(2.0) - 1}},
        {"arctan(x)=1/2", "x", {std::tan(0.5)}},
        {"arcsinh(2*x)=1", "x", {std::sinh(1.0) / 2}},
        {"cos(x)^2-cos(x)=0", "x", {std::numbers::pi / 2, 0}},
        // No exact root, two sub-terms, an uninverted function, no unknown.
        {"x^3+x+1=0", "x", {}},
        {"x*sin(x)=1", "x", {}},
        {"sinh(x)=1", "x", {}},
        {"y^2=2", "x", {}},
    };
    for (Row const& row : rows) {
        Solver solver(Parse(row.equation), Var(row.unknown));
        solver.Solve();
        std::vector<double> roots = Values(solver.Solutions());
        ASSERT_EQ(roots.size(), row.roots.size()) << row.equation;
        std::sort(roots.begin(), roots.end());
        std::vector<double> expected = row.roots;
        std::sort(expected.begin(), expected.end());
        for (size_t i = 0; i < roots.size(); ++i) EXPECT_NEAR(roots[i], expected[i], 1e-12) << row.equation;
    }
}

TEST(Solver, BestSolutionIsTheNearestOrANewSolveNode) {
    struct Row {
        char const* equation;
        double target;
        double best;
    };
    Row const rows[] = {
        {"x^2-4=0", 1.5, 2},
        {"x^2-4=0", -3, -2},
        {"(x-1)*(x-3)=0", 2.9, 3},
        {"(x-1)*(x-3)=0", 2, 1},
        // The roots of x^2 + 4 have no real value: never nearer than 3.
        {"(x^2+4)*(x-3)=0", 0, 3},
        {"(x-3)*(x^2+4)=0", 0, 3},
    };
    for (Row const& row : rows) {
        Solver solver(Parse(row.equation), Var("x"));
        solver.Solve();
        SymScalar best = solver.GetBestSolution(SCReal(row.target));
        EXPECT_NEAR(best->AsSCReal().AsDouble(), row.best, 1e-12) << row.equation << " " << row.target;
    }
    Solver none(Parse("x*sin(x)=1"), Var("x"));
    none.Solve();
    SymScalar node = none.GetBestSolution(SCReal(7));
    ASSERT_EQ(node.type(), rv_solve);
    // The node's search starts from 1, not from the target (a root near 6.4).
    EXPECT_NEAR(SolveNode(node)->StoredValue().AsDouble(), 1.1141571, 1e-4);
    EXPECT_EQ(toUTF8(node.AsString(15)), "solve((x*sin(x))=1,x)");
}

TEST(PerformSolveMorpher, ReplacesTheNodeByTheNearestRoot) {
    PerformSolveMorpher morpher;
    SymScalar node = Parse("solve((x-1)*(x-3)=0,x)");
    ASSERT_EQ(node.type(), rv_solve);
    node->SetRealValue(SCReal(2.9));
    EXPECT_TRUE(morpher.IsApplicable(node));
    EXPECT_NEAR(morpher.Apply(node)->AsSCReal().AsDouble(), 3, 1e-12);

    SymScalar cubic = morpher.Apply(Parse("solve(x^3+x+1=0,x)"));
    ASSERT_EQ(cubic.type(), rv_solve);
    // Searched from 1: [0, 2] holds no root, [-9, 11] (tolerances 1e-3) the
    // real one.
    EXPECT_NEAR(SolveNode(cubic)->StoredValue().AsDouble(), -0.6823278, 1e-3);

    SymScalar other = Parse("x^2-4");
    EXPECT_FALSE(morpher.IsApplicable(other));
    EXPECT_EQ(morpher.Apply(other).GetRValue(), other.GetRValue());
}

TEST(SolveRValue, NumericRootFromTheLastRoot) {
    struct Row {
        char const* text;
        double root;
        double within;
    };
    Row const rows[] = {
        {"solve(x^2=2,x)", std::sqrt(2.0), 1e-4},
        {"solve(x^2-2,x)", std::sqrt(2.0), 1e-4},
        // Found only after the domain [0, 2] has been widened twice.
        {"solve(x=50,x)", 50, 1e-2},
    };
    for (Row const& row : rows) {
        SymScalar node = Parse(row.text);
        ASSERT_EQ(node.type(), rv_solve);
        EXPECT_EQ(SolveNode(node)->StoredValue().AsDouble(), 1);
        SCReal value = node->AsSCReal();
        EXPECT_NEAR(value.AsDouble(), row.root, row.within) << row.text;
        // The next search starts one unit either side of this root.
        EXPECT_EQ(SolveNode(node)->StoredValue().AsDouble(), value.AsDouble()) << row.text;
    }
}

// A failed search must not store its indeterminate result: the next search
// would start on an interval without finite ends.
TEST(SolveRValue, FailedSearchKeepsTheLastFiniteStart) {
    SymScalar node = Parse("solve(x^2=-1,x)");
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(node->AsSCReal().IsIndeterminate());
        EXPECT_EQ(SolveNode(node)->StoredValue().AsDouble(), 1);
    }
    SymScalar root = Parse("solve(x^2=2,x)");
    root->SetRealValue(SCReal(nt_indeterminate));
    root->SetRealValue(SCReal(std::nan("")));
    EXPECT_EQ(SolveNode(root)->StoredValue().AsDouble(), 1);
    EXPECT_NEAR(root->AsSCReal().AsDouble(), std::sqrt(2.0), 1e-4);
}

TEST(SolveRValue, AngleSignSearchesZeroToPi) {
    // Roots at -2 (near the start) and 3; only [0, pi] is searched.
    SymScalar node = Parse("solve((x+2)*(x-3)=0,x)");
    node->SetRealValue(SCReal(-2));
    node->SetSignCode(3);
    EXPECT_NEAR(node->AsSCReal().AsDouble(), 3, 1e-4);
}

TEST(SolveRValue, TextsAndDerivative) {
    SymScalar node = Parse("solve(x=1,x)");
    EXPECT_EQ(toUTF8(node.AsString(15)), "solve(x=1,x)");
    EXPECT_EQ(toUTF8(node->AsMathematicaString(false)), "Solve[x==1,x]");
    EXPECT_EQ(toUTF8(node->AsMapleString(false)), "solve(x=1,x)");
    EXPECT_EQ(toUTF8(node->AsMaximaString(false)), "solve(x=1,x)");
    EXPECT_EQ(toUTF8(node->AsDeriveString(false)), "\"solve(x=1,x)\"");

    SymScalar y = Var("y");
    SymScalar depends = Parse("solve(x^2=y,x)");
    depends->SetDependsOn(y);
    SymScalar d = depends->Derivative(y);
    ASSERT_EQ(d.type(), rv_derivative);
    EXPECT_EQ(d->First().GetRValue(), depends.GetRValue());
}

// The evaluation transform the measures run: the exact root nearest the stored value, or the node
// itself, which keeps its stored value for the numeric search.
TEST(SolveRValue, EvaluationTransformGivesTheNearestExactRoot) {
    struct Row {
        char const* text;
        double start;
        double root;
    };
    Row const rows[] = {
        {"solve(x^2-4,x)", 1, 2},
        {"solve(x^2=4,x)", -3, -2},
        {"solve(2*sin(x)-1,x)", 1, std::numbers::pi / 6},
        {"solve(exp(x)=3,x)", 1, std::log(3.0)},
    };
    for (Row const& row : rows) {
        SymScalar node = Parse(row.text);
        ASSERT_EQ(node.type(), rv_solve);
        EXPECT_TRUE(node->HaveEvaluationTransform());
        node->SetRealValue(SCReal(row.start));
        SymScalar exact = node->DoEvaluation();
        EXPECT_FALSE(exact.Contains(rv_solve)) << row.text;
        EXPECT_NEAR(exact->AsSCReal().AsDouble(), row.root, 1e-12) << row.text;
    }
    SymScalar cubic = Parse("solve(x^3+x+1=0,x)");
    cubic->SetRealValue(SCReal(-0.5));
    SymScalar kept = cubic->DoEvaluation();
    EXPECT_EQ(kept.GetRValue(), cubic.GetRValue());
    // The transform pass of a whole expression reaches a solve node inside it.
    SymScalar sum = Parse("1+solve(x^2-4,x)").DoEvaluations().GetObject()->AsScalar();
    EXPECT_FALSE(sum.Contains(rv_solve));
    EXPECT_EQ(sum->AsSCReal().AsDouble(), 3);
}

// The numeric search ends within its tolerance of the root; the root it gives is polished to the
// precision of the numbers, and stays on the side its sign type allows.
TEST(SolveRValue, NumericRootIsPolished) {
    struct Row {
        char const* text;
        double root;
    };
    Row const rows[] = {
        {"solve(x^2=2,x)", std::sqrt(2.0)},
        {"solve(2*sin(x)-1,x)", std::numbers::pi / 6},
        {"solve(x^3+x+1=0,x)", -0.68232780382801933},
        {"solve(x*sin(x)=1,x)", 1.1141571408719302},
    };
    for (Row const& row : rows) EXPECT_NEAR(Parse(row.text)->AsSCReal().AsDouble(), row.root, 1e-12) << row.text;
    // Roots at -2 (near the start) and 3; the angle's search takes [0, pi] only.
    SymScalar angle = Parse("solve((x+2)*(x-3)=0,x)");
    angle->SetRealValue(SCReal(-2));
    angle->SetSignCode(3);
    EXPECT_NEAR(angle->AsSCReal().AsDouble(), 3, 1e-12);
}

// "expand" multiplies products and powers of sums out when its node is evaluated.
TEST(ExpandRValue, EvaluatesToTheExpansion) {
    struct Row {
        char const* text;
        char const* expanded;
    };
    Row const rows[] = {
        {"expand((x+1)*(x+2))", "(2+(x*3)+(x)^(2))"},
        {"expand((x+1)^2)", "(1+(x*2)+(x)^(2))"},
        {"expand(x*(y-1))", "((x*(-1))+(y*x))"},
    };
    for (Row const& row : rows) {
        SymScalar node = Parse(row.text);
        ASSERT_EQ(node.type(), rv_expand) << row.text;
        EXPECT_EQ(toUTF8(node->Evaluate().AsString(15)), row.expanded) << row.text;
    }
    SymScalar x = Var("x");
    ExpandRValue node((x + SymScalar(1)) * (x + SymScalar(2)));
    EXPECT_EQ(toUTF8(node.FunctionName()), "expand");
    EXPECT_EQ(toUTF8(node.MathMLTag()), "expand");
}

} // namespace
