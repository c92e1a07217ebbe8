/*
 * Checks the functionals that walk an expression and gather an answer: node counts, containment,
 * lists of variables and function names, and use counts of intermediate variables. Each walk
 * starts with ApplyRecursive on a handle, and the answer is then read from the functional or from
 * the list whose address it was given. Functionals keep their state between calls, so a fresh one
 * is made for each separate question. The tests mainly fix how far a walk goes: into definitions
 * of intermediate variables, below polynomial operators, or again into nodes already seen. The
 * last two use graphs 60 levels deep in which every level uses the one below twice, so a walk
 * along each path would not finish.
 */
#include <gtest/gtest.h>

#include <climits>

#include "FunctionalTestSupport.h"
#include "algebra/SymScalarFunctionalQuery.h"

using namespace fntest;

namespace {

SymScalar EitherOr(SymScalar const& a, SymScalar const& b) { return SymScalar(new EitherOrRValue(a, b)); }

// The assumption list is empty, so only the wrapper itself could change a count.
SymScalar WithAssumptions(SymScalar const& e) { return SymScalar(new RVExpressionWithAssumptions(e, SymScalarList())); }

// The handle is taken by value, which gives the walk a modifiable handle of its own and also lets
// callers pass temporaries.
int Complexity(SymScalar e) {
    ComputeComplexityFunctional count;
    count.ApplyRecursive(e);
    return count.Count();
}

} // namespace

// Worked counts: x is 2 nodes, so x + 1 is 1 + 2 + 1 = 4, and the shared x + x is 1 + 2 + 2 = 5
// because each arrival counts. The either-or adds the smaller of 1 and 3, giving 1 + 1 + 1 = 3. An
// intermediate variable hides its definition and stays at 1.
TEST(QueryFunctional, NodeCountCountsEveryArrivalWithSpecialNodesCountedByTheirContents) {
    SymScalar x = Var("x");
    struct Row {
        char const* what;
        SymScalar expression;
        int count;
    } rows[] = {
        {"a variable and its constant value", x, 2},
        {"x + 1", Sum({x, Int(1)}), 4},
        {"shared x + x", Sum({x, x}), 5},
        {"either-or counts its smaller alternative", Sum({Int(1), EitherOr(Int(2), Sum({Int(3), Int(4)}))}), 3},
        {"assumptions count as their expression", WithAssumptions(Sum({x, Int(1)})), 4},
        {"an intermediate variable is one node", IV("v", Sum({x, Int(1)})), 1},
    };
    for (Row const& row : rows) EXPECT_EQ(NodeCountOf(row.expression), row.count) << row.what;
}

// y*(-1) has 1 + 2 + 1 = 4 nodes, but the factor -1 is not charged, leaving 3. The factor 2 is
// charged like any other node.
TEST(QueryFunctional, ComplexityLetsNegationGoFree) {
    SymScalar y = Var("y");
    SymScalar minus_y = Product({y, Int(-1)});
    EXPECT_EQ(NodeCountOf(minus_y), 4);
    EXPECT_EQ(Complexity(minus_y), 3);
    EXPECT_EQ(Complexity(Product({y, Int(2)})), 4);
}

TEST(QueryFunctional, TrigAndExpCountsOverHandlesOrWholeTree) {
    SymScalar x = Var("x");
    SymScalar e = Sum({Sin(x), Cos(Sin(x)), SymScalar(new ExpRValue(x))});
    CountTrigsFunctional handles;
    SymScalar sine = Sin(x);
    // This functional judges just the handle it is given: the sine adds 1, and the sum adds
    // nothing although trigonometric functions lie below it.
    handles.ApplyRecursive(sine);
    handles.ApplyRecursive(e);
    EXPECT_EQ(handles.m_count, 1);

    // The recursive form finds the plain sine and both functions of Cos(Sin(x)), which makes 3.
    RecursiveCountTrigsFunctional trigs;
    trigs.ApplyRecursive(e);
    EXPECT_EQ(trigs.m_count, 3);
    RecursiveCountExpsFunctional exps;
    exps.ApplyRecursive(e);
    EXPECT_EQ(exps.m_count, 1);
}

TEST(QueryFunctional, ContainsLooksIntoDefinitionsOnlyWhenRecursive) {
    SymScalar x = Var("x");
    SymScalar v = IV("v", Sum({x, Int(1)}));
    SymScalar w = IV("w", Sum({v, Int(2)}));
    // The sine holds w, w is defined through v, and v through x. Without the third argument the
    // search stops at w itself, so v stays out of sight.
    SymScalar e = Sin(w);
    EXPECT_FALSE(ExpressionContains(e, v));
    EXPECT_TRUE(ExpressionContains(e, v, true));
    EXPECT_TRUE(ExpressionContains(e, w));
    EXPECT_TRUE(ExpressionContains(Sin(Var("x")), x)) << "equality is canonical, not identity";

    ContainsTypeFunctional sines(rv_sin);
    sines.ApplyRecursive(e);
    EXPECT_TRUE(sines.m_result);
    // The polynomial variants step through polynomial operators only. The sine is met as an atom
    // of the sum and found, but its argument is not entered.
    PolyContainsTypeFunctional poly_sines(rv_sin);
    SymScalar poly = PolySum({Sin(x), Int(1)});
    poly_sines.ApplyRecursive(poly);
    EXPECT_TRUE(poly_sines.m_result);
    PolyContainsFunctional poly_x(x);
    poly_x.ApplyRecursive(poly);
    EXPECT_FALSE(poly_x.m_result) << "x only occurs under a sine";
}

TEST(QueryFunctional, VariableListsInTheirSeveralSenses) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    SymScalar reciprocal = SymScalar(new PowerRValue(y, Int(-1)));
    SymScalar v = IV("v", Sum({x, Int(1)}));
    // A variable, a negative power and a function: the three operands separate the senses of
    // \"variable\" tested below.
    SymScalar e = PolySum({x, reciprocal, Sin(v)});

    OrderedSymScalarSet vars;
    VarListFunctional var_list(&vars);
    var_list.ApplyRecursive(e);
    EXPECT_EQ(vars.Count(), 3); // x, y and v as a whole
    EXPECT_TRUE(vars.contains_identical_entity(y));
    EXPECT_TRUE(vars.contains(v));

    // In the polynomial sense the atoms are the operands that are not polynomial operators
    // themselves. y^(-1) is one of them as a whole, so y alone is not listed.
    OrderedSymScalarSet atoms;
    PolyVarListFunctional poly_list(&atoms);
    poly_list.ApplyRecursive(e);
    EXPECT_EQ(atoms.Count(), 3); // x, y^(-1), sin(v)
    EXPECT_TRUE(atoms.contains(reciprocal));
    EXPECT_FALSE(atoms.contains_identical_entity(y));

    // Atoms are filtered by what they contain: of the three, only y^(-1) holds y.
    OrderedSymScalarSet containing;
    PolyVarListContainingFunctional poly_containing(&containing, y);
    poly_containing.ApplyRecursive(e);
    ASSERT_EQ(containing.Count(), 1);
    EXPECT_TRUE(containing.contains(reciprocal));

    OrderedSymScalarSet except;
    // The excluded x is a newly made node, so the exclusion goes by equality and not by address. y
    // and v remain, although the definition of v contains x.
    VarListExceptFunctional except_x(&except, Var("x"));
    except_x.ApplyRecursive(e);
    EXPECT_EQ(except.Count(), 2);
    EXPECT_FALSE(except.contains_identical_entity(x));
}

TEST(QueryFunctional, DeepVarListFollowsDefinitionsButNeverNames) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    SymScalar v = IV("v", Sum({x, Int(1)}));
    // v comes first and last, so its definition is met before y: the list must read x, y, and the
    // second arrival at v must add nothing.
    SymScalar e = Sum({v, y, v});

    SymScalarList plain;
    DeepVarListFunctional deep(&plain, false);
    deep.ApplyRecursive(e);
    ASSERT_EQ(plain.Count(), 2);
    EXPECT_EQ(plain.Element(0).GetRValue(), x.GetRValue());
    EXPECT_EQ(plain.Element(1).GetRValue(), y.GetRValue());

    SymScalarList every;
    // With true as the second argument the intermediate variable is listed along with the
    // variables of its definition: v, x and y. The variable that carries its name is left out.
    DeepVarListFunctional deep_every(&every, true);
    deep_every.ApplyRecursive(e);
    EXPECT_EQ(every.Count(), 3);
    EXPECT_TRUE(every.contains(v));
    EXPECT_FALSE(every.contains(AsIV(v)->NameVariable()));

    SymScalarList containing;
    // The filter keeps what contains x, so x itself passes and y does not.
    DeepVarListContainingFunctional deep_containing(&containing, x);
    deep_containing.ApplyRecursive(e);
    EXPECT_TRUE(containing.contains(x));
    EXPECT_FALSE(containing.contains(y));
}

TEST(QueryFunctional, IntermediateVariableListsInTheirOrders) {
    SymScalar x = Var("x");
    SymScalar v = IV("v", Sum({x, Int(1)}));
    SymScalar w = IV("w", Sum({v, Int(2)}));
    // v is reached both through w and directly, yet each list below must hold it once.
    SymScalar e = Sum({w, v});

    // Here a variable is listed on arrival, before its definition is walked: w, then v.
    SymScalarList outer_first;
    IntermediateVarListFunctional pre(&outer_first);
    pre.ApplyRecursive(e);
    ASSERT_EQ(outer_first.Count(), 2);
    EXPECT_EQ(outer_first.Element(0).GetRValue(), w.GetRValue());
    EXPECT_EQ(outer_first.Element(1).GetRValue(), v.GetRValue());

    // Here a variable is listed after its definition has been walked, so v precedes w, which is
    // built on it.
    SymScalarList inner_first;
    IntermediateVarListNoDupsFunctional post(&inner_first);
    post.ApplyRecursive(e);
    ASSERT_EQ(inner_first.Count(), 2);
    EXPECT_EQ(inner_first.Element(0).GetRValue(), v.GetRValue());
    EXPECT_EQ(inner_first.Element(1).GetRValue(), w.GetRValue());
}

TEST(QueryFunctional, FunctionNamesOfUserFunctionsOnlyEachOnce) {
    SymScalar x = Var("x");
    SymFunction f = UserFunction("f");
    SymFunction g = UserFunction("g");
    // f occurs three times: applied to x, inside the argument of g, and as its derivative. The
    // derivative counts under the name f, so two names remain.
    SymScalar e = Sum({Apply(f, x), Apply(g, Apply(f, Int(2))), Apply(f->Derivative(), x)});
    CEStringList names;
    FunctionNameListFunctional list(&names);
    list.ApplyRecursive(e);
    ASSERT_EQ(names.Count(), 2);
    EXPECT_TRUE(names.contains(CEString("f")));
    EXPECT_TRUE(names.contains(CEString("g")));
}

TEST(QueryFunctional, UseCountsCountEveryArrivalButWalkSharedDefinitionsOnce) {
    SymScalar x = Var("x");
    SymScalar v = IV("v", x);
    SymScalar w = IV("w", Sum({v, Int(1)}));
    SymScalar e = Sum({Sin(w), Cos(w)});
    // Both arrivals at w count, but its definition is walked on the first one only, so v inside it
    // gets 1 and not 2.
    IVUseCountFunctional uses;
    uses.ApplyRecursive(e);
    EXPECT_EQ(uses.m_uses.count(w), 2);
    EXPECT_EQ(uses.m_uses.count(v), 1);

    // For a definition that is directly another variable the count is 2 for one occurrence, so it
    // cannot be read as a plain number of occurrences in this case.
    SymScalar u = IV("u", v); // the definition is v itself
    IVUseCountFunctional direct;
    direct.ApplyRecursive(u);
    EXPECT_EQ(direct.m_uses.count(v), 2);
}

TEST(QueryFunctional, BestSubstitutionCandidateWeighsUsesBySize) {
    SymScalar cheapest, smallest;
    int cost = -1, size = -1;
    IVUseCountFunctional empty;
    // With no uses recorded the answer is false and cost keeps the -1 it had before.
    EXPECT_FALSE(empty.BestSubstitutionCandidate(cheapest, cost, smallest, size));
    EXPECT_EQ(cost, -1);

    SymScalar x = Var("x");
    SymScalar big = IV("big", Sum({x, Int(1), Int(2)})); // definition of 5 nodes
    SymScalar tiny = IV("tiny", Int(3));                 // 1 node
    // Cost is uses times definition size: big is used once at 5 nodes, giving 5, and tiny seven
    // times at 1 node, giving 7. The cheapest candidate and the smallest one thus differ.
    SymScalar e = Sum({big, tiny, tiny, tiny, tiny, tiny, tiny, tiny});
    IVUseCountFunctional uses;
    uses.ApplyRecursive(e);
    ASSERT_TRUE(uses.BestSubstitutionCandidate(cheapest, cost, smallest, size));
    EXPECT_EQ(cheapest.GetRValue(), big.GetRValue());
    EXPECT_EQ(cost, 5);
    EXPECT_EQ(smallest.GetRValue(), tiny.GetRValue());
    EXPECT_EQ(size, 1);
}

// Each level holds the level below twice: 2^60 paths over 62 distinct nodes.
TEST(QueryFunctional, EveryQueryIsLinearInDistinctNodesOfADeeplySharedGraph) {
    SymScalar x = Var("x");
    SymScalar trig = Sin(x);
    SymScalar level = trig;
    // Both operands are the same node, so each round adds one node and doubles the number of
    // paths.
    for (int i = 0; i < 60; ++i) level = PolySum({level, level});

    // The recurrence below solves to c(i) = 2^(i+2) - 1: 3, 7, 15 and so on, up to 2^62 - 1 at
    // level 60, which still fits a signed 64-bit count.
    NodeCountFunctional count;
    count.ApplyRecursive(level);
    // c(0) = 3 (sine, x, its constant), c(i) = 2 c(i-1) + 1.
    EXPECT_EQ(count.m_count, (int64_t{1} << 62) - 1);
    // Count() returns an int and stops at INT_MAX instead of wrapping; the exact figure is in
    // m_count.
    EXPECT_EQ(count.Count(), INT_MAX);
    EXPECT_EQ(Complexity(level), INT_MAX);

    RecursiveCountTrigsFunctional trigs;
    trigs.ApplyRecursive(level);
    // The one sine is counted once per path, although the walk may visit it only once to finish.
    EXPECT_EQ(trigs.m_count, int64_t{1} << 60);

    // Searching for something absent is the hard case, because no early hit can end the walk.
    EXPECT_FALSE(ExpressionContains(level, Var("absent")));
    EXPECT_FALSE(ExpressionContains(level, Var("absent"), true));
    EXPECT_TRUE(ExpressionContains(level, x));
    ContainsTypeFunctional cosines(rv_cos);
    cosines.ApplyRecursive(level);
    EXPECT_FALSE(cosines.m_result);
    PolyContainsFunctional poly(Var("absent"));
    poly.ApplyRecursive(level);
    EXPECT_FALSE(poly.m_result);
    PolyContainsTypeFunctional poly_type(rv_cos);
    poly_type.ApplyRecursive(level);
    EXPECT_FALSE(poly_type.m_result);

    OrderedSymScalarSet vars, atoms, containing;
    VarListFunctional var_list(&vars);
    var_list.ApplyRecursive(level);
    EXPECT_EQ(vars.Count(), 1);
    VarListContainingFunctional var_containing(&containing, x);
    var_containing.ApplyRecursive(level);
    EXPECT_EQ(containing.Count(), 1);
    // The single atom is the sine; the x under it is not a polynomial variable here.
    PolyVarListFunctional poly_list(&atoms);
    poly_list.ApplyRecursive(level);
    EXPECT_EQ(atoms.Count(), 1);

    SymScalarList deep;
    DeepVarListFunctional deep_list(&deep, true);
    deep_list.ApplyRecursive(level);
    EXPECT_EQ(deep.Count(), 1);
    CEStringList names;
    FunctionNameListFunctional function_names(&names);
    function_names.ApplyRecursive(level);
    // The sine is built in and not a user function, so there is no name to collect.
    EXPECT_EQ(names.Count(), 0);
}

// The same depth through intermediate variables, each used twice by the next.
TEST(QueryFunctional, IntermediateVariableQueriesAreLinearOnADeeplySharedChain) {
    SymScalar level = Var("x");
    // The list keeps a handle to every level, so that single links of the chain can be asked about
    // afterwards.
    SymScalarList chain;
    for (int i = 0; i < 60; ++i) {
        std::string name = "v" + std::to_string(i);
        level = IV(name.c_str(), Sum({level, level}));
        chain.add(level);
    }
    SymScalarList outer_first, inner_first;
    IntermediateVarListFunctional pre(&outer_first);
    pre.ApplyRecursive(level);
    EXPECT_EQ(outer_first.Count(), 60);
    IntermediateVarListNoDupsFunctional post(&inner_first);
    post.ApplyRecursive(level);
    EXPECT_EQ(inner_first.Count(), 60);

    IVUseCountFunctional uses;
    uses.ApplyRecursive(level);
    // The top variable is reached once, through the handle passed in. Each lower one is used twice
    // by the next definition, and that definition is walked once.
    EXPECT_EQ(uses.m_uses.count(level), 1);
    EXPECT_EQ(uses.m_uses.count(chain.Element(0)), 2);
    EXPECT_EQ(uses.m_uses.count(chain.Element(30)), 2);
    // Only the recursive search passes through all 60 definitions to x; the plain one sees nothing
    // beyond the top variable.
    EXPECT_TRUE(ExpressionContains(level, Var("x"), true));
    EXPECT_FALSE(ExpressionContains(level, Var("x")));

    SymScalarList deep;
    // With false the intermediate variables themselves are left out, so just x remains.
    DeepVarListFunctional deep_list(&deep, false);
    deep_list.ApplyRecursive(level);
    EXPECT_EQ(deep.Count(), 1);
}
