#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueVariables.h"
#include "algebra/SCVariableInformation.h"
#include "base/Downcast.h"
#include "geometry/VariableEngine.h"
#include "geometry/gvariable.h"

namespace {

SymScalar var(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }
SymScalar num(double x) { return SymScalar(SCReal(x)); }

// A variable's value lives in its node, which every handle shares; an
// expression's in the handle the engine evaluates.
double value_of(SymScalar const& s) {
    if (s.GetRValue()->type() == rv_variable) return As<RVVariable>(s.GetRValue())->Value().AsDouble();
    return s.RealValue().AsDouble();
}

// The engine with one expression and its target value.
struct OneExpression {
    VariableEngine engine;
    SCGObject expression;

    gexpression* expr() const { return As<gexpression>(expression.get()); }
    bool add(SymScalar s, double target) {
        if (!engine.AddExpression(s, expression, true)) return false;
        engine.SetRealValue(expression, SCReal(target));
        return true;
    }
};

int count_of_type(gob_list& list, int type) {
    int n = 0;
    gob_list_iterator it(list);
    while (gobject* g = it.next())
        if (g->type() == type) ++n;
    return n;
}

std::vector<variable_expression_dependency*> dependencies(gob_list& list) {
    std::vector<variable_expression_dependency*> out;
    gob_list_iterator it(list);
    while (gobject* g = it.next())
        if (auto* d = dynamic_cast<variable_expression_dependency*>(g)) out.push_back(d);
    return out;
}

TEST(VariableEngine, AddExpressionMakesOneVertexPerVariableAndLinearEdges) {
    VariableEngine engine;
    SymScalar a = var("a", 2), b = var("b", 3);
    SCGObject e1, e2;
    ASSERT_TRUE(engine.AddExpression(num(2) * a + b, e1, true));
    EXPECT_EQ(count_of_type(engine.members(), kTypeExpression), 1);
    EXPECT_EQ(count_of_type(engine.members(), kTypeVariable), 2);
    auto edges = dependencies(engine.members());
    ASSERT_EQ(edges.size(), 2u);
    for (auto* d : edges) {
        EXPECT_TRUE(d->linear());
        EXPECT_EQ(d->expression(), e1.get());
    }

    // The same variables are reused; a product of a with itself is not linear in a.
    ASSERT_TRUE(engine.AddExpression(a * a, e2, true));
    EXPECT_EQ(count_of_type(engine.members(), kTypeVariable), 2);
    edges = dependencies(engine.members());
    ASSERT_EQ(edges.size(), 3u);
    int nonlinear = 0;
    for (auto* d : edges)
        if (d->expression() == e2.get()) {
            EXPECT_FALSE(d->linear());
            EXPECT_EQ(d->variable()->scalar().GetRValue(), a.GetRValue());
            ++nonlinear;
        }
    EXPECT_EQ(nonlinear, 1);

    // A constant adds nothing and answers false; out is left alone.
    int before = engine.members().count();
    SCGObject untouched = e2;
    EXPECT_FALSE(engine.AddExpression(num(7), untouched, true));
    EXPECT_EQ(engine.members().count(), before);
    EXPECT_EQ(untouched.get(), e2.get());
}

TEST(VariableEngine, NewVariableAtZeroTakesItsValueFromBeforeClear) {
    VariableEngine engine;
    SCGObject e;
    SymScalar a = var("a", 0);
    ASSERT_TRUE(engine.AddExpression(num(2) * a, e, true));
    EXPECT_EQ(value_of(a), 1.0) << "a new variable at exactly 0 starts at 1";

    engine.SetVariableValue(a, SCReal(4.5));
    engine.Clear();
    EXPECT_EQ(engine.members().count(), 0);
    SymScalar a_again = var("a", 0);
    ASSERT_TRUE(engine.AddExpression(num(3) * a_again, e, true));
    EXPECT_EQ(value_of(a_again), 4.5);

    // A variable with a nonzero value keeps it.
    SymScalar b = var("b", -2);
    ASSERT_TRUE(engine.AddExpression(b + a_again, e, true));
    EXPECT_EQ(value_of(b), -2.0);
}

TEST(VariableEngine, ClearKeepsTheMembersAsOldObjectsInOrderAndUnhooked) {
    VariableEngine engine;
    SymScalar a = var("a", 2), b = var("b", 3);
    engine.ConsolidateVariables(a);
    SCGObject e1, e2;
    ASSERT_TRUE(engine.AddExpression(num(2) * a + b, e1, true));
    ASSERT_TRUE(engine.AddExpression(a * b, e2, false));
    std::vector<gobject*> members;
    gob_list_iterator it(engine.members());
    while (gobject* g = it.next()) members.push_back(g);
    ASSERT_TRUE(engine.variable_map().Has(CEString("a")));

    engine.Clear();
    std::vector<gobject*> old;
    gob_list_iterator old_it(engine.old_objects());
    while (gobject* g = old_it.next_including_deleted_items()) old.push_back(g);
    EXPECT_EQ(old, members);
    EXPECT_EQ(engine.members().count(), 0);
    EXPECT_FALSE(engine.members().contains(e1.get()));
    EXPECT_TRUE(engine.old_objects().contains(e1.get()));
    EXPECT_FALSE(engine.variable_map().Has(CEString("a")));
    EXPECT_EQ(engine.variable_map().Count(), 0);
    // No end holds its dependencies any more.
    int vertices = 0;
    for (gobject* g : old)
        if (g->adjacent_list()) {
            ++vertices;
            EXPECT_EQ(g->adjacent_list()->count(), 0);
        }
    EXPECT_EQ(vertices, 4);

    // A second clear releases the first generation and keeps the second.
    SymScalar c = var("c", 0);
    ASSERT_TRUE(engine.AddExpression(num(4) * c, e1, true));
    EXPECT_EQ(engine.members().count(), 3);
    gobject* expression = e1.get();
    engine.Clear();
    EXPECT_EQ(engine.old_objects().count(), 3);
    EXPECT_TRUE(engine.old_objects().contains(expression));
    EXPECT_FALSE(engine.old_objects().contains(e2.get()));
    ASSERT_TRUE(engine.AddExpression(num(5) * var("c", 0), e1, true));
    EXPECT_EQ(engine.members().count(), 3);
}

TEST(VariableEngine, EmptyEngineResolves) {
    VariableEngine engine;
    EXPECT_EQ(engine.ResolveVariableValues(), 0);
    engine.Clear();
    EXPECT_EQ(engine.ResolveVariableValues(), 0);
    EXPECT_EQ(engine.members().count(), 0);
}

// One expression in a, solved for a from its start value.
struct SolveCase {
    char const* name;
    double start;
    double target;
    double expected;
    double tolerance;
};

SymScalar solve_case_expression(std::string const& name, SymScalar const& a) {
    if (name == "twice") return num(2) * a;
    if (name == "flat") {
        // b is locked at 1e-9: the expression hardly depends on a.
        SymScalar b = var("b", 1e-9);
        As<RVVariable>(b.GetRValue())->SetDragLocked(true);
        return a * b + num(1);
    }
    if (name == "square") return a * a;
    if (name == "cube") return a * a * a;
    return SymScalar();
}

TEST(VariableEngine, SolvesOneExpressionForItsVariable) {
    SolveCase const cases[] = {
        {"twice", 1, 6, 3, 0},       // linear: exactly 3
        {"twice", 3, 6, 3, 0},       // already satisfied
        {"flat", 1, 5, 1, 0},        // h below 1e-8: the variable stays
        {"square", 1, 4, 2, 1e-4},   // first attempt on [0, 100]: the positive root
        {"cube", 1, -27, -3, 2e-2},  // only root at -3: found on [-4950, 5050]
        {"square", 1.5, -4, 1.5, 0}, // no real root: the old value stays
    };
    for (SolveCase const& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(c.start) + " to " + std::to_string(c.target));
        OneExpression one;
        SymScalar a = var("a", c.start);
        ASSERT_TRUE(one.add(solve_case_expression(c.name, a), c.target));
        EXPECT_EQ(one.engine.ResolveVariableValues(), 0);
        if (c.tolerance == 0) {
            EXPECT_EQ(value_of(a), c.expected);
        } else {
            EXPECT_NEAR(value_of(a), c.expected, c.tolerance);
        }
        // The expression was evaluated with the variable's final value.
        double evaluated = value_of(one.expr()->scalar());
        if (std::string(c.name) == "square") {
            EXPECT_NEAR(evaluated, value_of(a) * value_of(a), 1e-12);
        } else if (std::string(c.name) == "twice") {
            EXPECT_EQ(evaluated, 2 * value_of(a));
        }
    }
}

// The mapped range of a negative slope comes out reversed unless ordered.
TEST(VariableEngine, NegativeSlopeWithSuggestedRangeFindsItsRoot) {
    OneExpression one;
    SymScalar a = var("a", 1);
    SymScalar e = num(5) - num(2) * a;
    e.SuggestRealRange(SCReal(-5), SCReal(5));
    ASSERT_TRUE(one.add(e, -1));
    EXPECT_EQ(one.engine.ResolveVariableValues(), 0);
    EXPECT_EQ(value_of(a), 3.0);
    SCReal low, high;
    ASSERT_TRUE(As<RVVariable>(a.GetRValue())->GetRange(low, high));
    EXPECT_EQ(low.AsDouble(), 0.0);
    EXPECT_EQ(high.AsDouble(), 5.0);
    EXPECT_TRUE(a.SuggestedRealRange(low, high));
    EXPECT_LT(low, high);

    // A later nonlinear expression in the same variable still finds its root.
    OneExpression next;
    ASSERT_TRUE(next.add(a * a, 16));
    EXPECT_EQ(next.engine.ResolveVariableValues(), 0);
    EXPECT_NEAR(value_of(a), 4.0, 1e-4);
}

TEST(VariableEngine, LockedVariablesAreNeverChanged) {
    OneExpression one;
    SymScalar a = var("a", 1);
    ASSERT_TRUE(one.add(num(2) * a, 6));
    SCGObject g;
    ASSERT_TRUE(one.engine.FindGVariable(a, g));
    auto* v = As<gvariable>(g.get());
    v->SetLocked(true);
    EXPECT_TRUE(As<RVVariable>(a.GetRValue())->DragLocked());

    // The step made while a was free does nothing once it is locked.
    construct_gvariable_from_expression step(v, one.expr(), true);
    step.do_construction();
    EXPECT_EQ(value_of(a), 1.0);
    v->SetRealValue(SCReal(9));
    EXPECT_EQ(value_of(a), 1.0);
    one.engine.SetVariableValue(a, SCReal(9));
    EXPECT_EQ(value_of(a), 1.0);
    one.engine.ResolveVariableValues();
    EXPECT_EQ(value_of(a), 1.0);

    v->SetLocked(false);
    one.engine.SetVariableValue(a, SCReal(9));
    EXPECT_EQ(value_of(a), 9.0);
    EXPECT_EQ(value_of(one.expr()->scalar()), 18.0) << "expressions follow a set variable";
}

// The program's number for a name holds every vertex of that name, the ones a rebuild makes from
// fresh nodes included, whatever the figure measures; an expression of such values and numbers
// is a number for the solve, one with a free variable is not.
TEST(VariableEngine, AGivenValueHoldsEveryVertexOfItsNameThroughRebuilds) {
    VariableEngine engine;
    engine.GiveValue(CEString("s"), SCReal(5), false, SCReal(0), SCReal(0));
    for (int rebuild = 0; rebuild < 2; ++rebuild) {
        SymScalar s = var("s", 0), t = var("t", 0);
        SCGObject distance, other;
        ASSERT_TRUE(engine.AddExpression(num(2) * s, distance, true));
        ASSERT_TRUE(engine.AddExpression(t, other, true));
        engine.SetRealValue(distance, SCReal(4));
        engine.SetRealValue(other, SCReal(3));
        engine.ResolveVariableValues();
        EXPECT_EQ(value_of(s), 5.0) << "rebuild " << rebuild;
        EXPECT_TRUE(As<RVVariable>(s.GetRValue())->DragLocked());
        EXPECT_EQ(value_of(t), 3.0) << "a free variable follows its expression";
        EXPECT_TRUE(IsLockedNumber(num(2) * s + cos(s) * SymScalar(SCReal(0.5))));
        EXPECT_FALSE(IsLockedNumber(s * t));
        EXPECT_TRUE(IsLockedNumber(num(3)));
        engine.Clear();
    }
    engine.ForgetGivenValues();
    SymScalar s = var("s", 0);
    SCGObject e;
    ASSERT_TRUE(engine.AddExpression(s, e, true));
    EXPECT_FALSE(As<RVVariable>(s.GetRValue())->DragLocked()) << "a forgotten value locks nothing";
}

TEST(VariableEngine, BestVariablePrefersALinearEdge) {
    VariableEngine engine;
    SymScalar a = var("a", 1), b = var("b", 2), c = var("c", 3);
    SCGObject e;
    // Nonlinear in a and c, linear in b.
    ASSERT_TRUE(engine.AddExpression(a * a + b * c * c, e, true));
    auto* expression = As<gexpression>(e.get());
    gvariable* best = expression->best_variable_to_compute();
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->scalar().GetRValue(), b.GetRValue());

    // Locking the others leaves only b free, and lists what it locked.
    gob_list locked;
    expression->LockVariables(&locked);
    EXPECT_EQ(locked.count(), 2);
    SCGObject g;
    for (SymScalar const* s : {&a, &c}) {
        ASSERT_TRUE(engine.FindGVariable(*s, g));
        EXPECT_TRUE(As<gvariable>(g.get())->IsLocked());
        EXPECT_TRUE(locked.contains(g.get()));
    }
    ASSERT_TRUE(engine.FindGVariable(b, g));
    EXPECT_FALSE(As<gvariable>(g.get())->IsLocked());

    // Without a linear edge the last unlocked variable met is answered; none when all are locked.
    SCGObject f;
    SymScalar p = var("p", 1), q = var("q", 1);
    ASSERT_TRUE(engine.AddExpression(p * p * q * q, f, true));
    auto* nonlinear = As<gexpression>(f.get());
    gvariable* last = nonlinear->best_variable_to_compute();
    ASSERT_NE(last, nullptr);
    nonlinear->LockAllVariables();
    EXPECT_EQ(nonlinear->best_variable_to_compute(), nullptr);
}

TEST(VariableEngine, GraphRewriteFreesTheExpressionOfLeastDegree) {
    VariableEngine engine;
    SymScalar a = var("a", 1), b = var("b", 1), c = var("c", 1);
    SCGObject three, two;
    ASSERT_TRUE(engine.AddExpression(a + b + c, three, true));
    ASSERT_TRUE(engine.AddExpression(a + b, two, true));
    engine.reset_for_constraint_solution(0);
    EXPECT_EQ(three->graph_degree(), 3);
    EXPECT_EQ(two->graph_degree(), 2);
    engine.try_graph_rewrite();
    // Of a + b one variable was locked and listed, the other left to compute; c is untouched.
    ASSERT_EQ(engine.locked_list().count(), 1);
    int locked = 0;
    SCGObject g;
    for (SymScalar const* s : {&a, &b}) {
        ASSERT_TRUE(engine.FindGVariable(*s, g));
        if (As<gvariable>(g.get())->IsLocked()) {
            ++locked;
            EXPECT_TRUE(engine.locked_list().contains(g.get()));
        }
    }
    EXPECT_EQ(locked, 1);
    ASSERT_TRUE(engine.FindGVariable(c, g));
    EXPECT_FALSE(As<gvariable>(g.get())->IsLocked());
    EXPECT_FALSE(two->temporarily_fixed());

    VariableEngine empty;
    EXPECT_EQ(empty.try_graph_rewrite(), nullptr);
}

TEST(VariableEngine, VariablesLockedBySolvingGetOneTwoAndTheGraphIsSolvedAgain) {
    VariableEngine engine;
    engine.set_assignment_handler(new TestVariableAssignmentHandler);
    SymScalar a = var("a", 5), b = var("b", 6), c = var("c", 7);
    SCGObject e;
    ASSERT_TRUE(engine.AddExpression(a + b + c, e, true));
    // Everything pinned: no remedy but the rewrite applies, which locks all but a.
    engine.set_draggable(e.get(), 1);
    SCGObject g;
    for (SymScalar const* s : {&a, &b, &c}) {
        ASSERT_TRUE(engine.FindGVariable(*s, g));
        engine.set_draggable(g.get(), 1);
    }
    engine.SetRealValue(e, SCReal(30));
    // a stays pinned, so the plan still cannot be completed.
    EXPECT_EQ(engine.ResolveVariableValues(), 1);
    ASSERT_EQ(engine.locked_list().count(), 2);
    gob_list_iterator it(engine.locked_list());
    double expected = 1;
    while (gobject* locked = it.next()) {
        EXPECT_EQ(As<gvariable>(locked)->RealValue().AsDouble(), expected);
        EXPECT_EQ(value_of(As<gvariable>(locked)->scalar()), expected);
        EXPECT_TRUE(As<gvariable>(locked)->IsLocked());
        EXPECT_NE(As<gvariable>(locked)->scalar().GetRValue(), a.GetRValue());
        expected += 1;
    }
    // The expressions were evaluated again with the assigned values.
    EXPECT_EQ(As<gexpression>(e.get())->RealValue().AsDouble(), 5.0 + 1 + 2);
}

TEST(VariableEngine, SetVariableValuesReportsOnlyLockChanges) {
    VariableEngine engine;
    SymScalar a = var("a", 1), b = var("b", 2);
    SCGObject e;
    ASSERT_TRUE(engine.AddExpression(a * b, e, true));
    SCVariableInformation info;
    engine.GetVariableInformation(info);
    ASSERT_EQ(info.Count(), 2);
    info.SetValue(0, SCReal(10));
    info.SetValue(1, SCReal(20));
    EXPECT_FALSE(engine.SetVariableValues(info)) << "only values changed";
    EXPECT_EQ(value_of(As<gexpression>(e.get())->scalar()), 200.0);
    EXPECT_EQ(As<gexpression>(e.get())->RealValue().AsDouble(), 200.0);

    info.SetLocked(1, true);
    EXPECT_TRUE(engine.SetVariableValues(info));
    EXPECT_FALSE(engine.SetVariableValues(info)) << "the same locks again";
    SCGObject g;
    ASSERT_TRUE(engine.FindGVariable(info.Variable(1), g));
    EXPECT_TRUE(As<gvariable>(g.get())->IsLocked());
}

TEST(VariableEngine, FindVariableMatchesThePrintedFormExactly) {
    VariableEngine engine;
    SymScalar a = var("alpha", 1);
    SCGObject e;
    ASSERT_TRUE(engine.AddExpression(num(3) * a, e, true));
    SymScalar found;
    ASSERT_TRUE(engine.FindVariable(a.AsString(15), found));
    EXPECT_EQ(found.GetRValue(), a.GetRValue());
    EXPECT_FALSE(engine.FindVariable(CEString("alph"), found));
    EXPECT_FALSE(engine.FindVariable(CEString("alpha "), found));
    EXPECT_EQ(engine.CountReferences(a), 1);
    EXPECT_EQ(engine.CountReferences(num(3)), 0);
    EXPECT_EQ(engine.CountVariables(&engine.members()), 1);
}

TEST(VariableEngine, ConsolidationMakesEveryUseOfANameOneNode) {
    VariableEngine engine;
    SymScalar first = num(2) * var("a", 1);
    SymScalar second = var("a", 1) + num(1);
    engine.ConsolidateVariables(first);
    engine.ConsolidateVariables(second);
    SCGObject e1, e2;
    ASSERT_TRUE(engine.AddExpression(first, e1, true));
    ASSERT_TRUE(engine.AddExpression(second, e2, true));
    EXPECT_EQ(count_of_type(engine.members(), kTypeVariable), 1);
    SymScalar a;
    ASSERT_TRUE(engine.FindVariable(CEString("a"), a));
    engine.SetVariableValue(a, SCReal(5));
    EXPECT_EQ(value_of(As<gexpression>(e1.get())->scalar()), 10.0);
    EXPECT_EQ(value_of(As<gexpression>(e2.get())->scalar()), 6.0);
}

} // namespace

namespace {

TEST(VariableEngine, FunctionDefinitionsSketchAndRegisterUserFunctions) {
    VariableEngine engine;
    SymScalar x = var("x", 0);
    SymFunction f(new SymGenericFunction(SCName(CEString("f"))));
    SymScalar left(new FunctionApplication(f, x));
    SymScalar definition(new FunctionDefinition(left, x * x + num(1)));
    engine.AddFunctionDefinition(As<FunctionDefinition>(definition.GetRValue()));
    EXPECT_EQ(engine.CountFunctions(), 1);
    EXPECT_EQ(f->EvaluateAtReal(SCReal(3)).AsDouble(), 10.0);

    // A definition whose left side is not a user function is ignored.
    SymScalar other(new FunctionDefinition(x, x + num(1)));
    engine.AddFunctionDefinition(As<FunctionDefinition>(other.GetRValue()));
    EXPECT_EQ(engine.CountFunctions(), 1);

    // The registered functions go out and come back by name.
    SCFunctionInformation info;
    engine.GetFunctionInformation(info);
    ASSERT_EQ(info.Count(), 1);
    EXPECT_EQ(info.Name(0).AsString(), CEString("f"));
    VariableEngine fresh;
    fresh.SetFunctionInformation(info);
    EXPECT_EQ(fresh.CountFunctions(), 1);
    // A rebuild keeps the defined function and its values: its definition is not read again.
    engine.Clear();
    ASSERT_EQ(engine.CountFunctions(), 1);
    EXPECT_EQ(f->EvaluateAtReal(SCReal(3)).AsDouble(), 10.0);
}

} // namespace
