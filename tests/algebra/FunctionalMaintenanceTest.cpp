#include <gtest/gtest.h>

#include <memory>

#include "FunctionalTestSupport.h"
#include "algebra/ExpressionMorpher.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarFunctionalQuery.h"
#include "base/SCFile.h"

using namespace fntest;

namespace {

// Clears the marks, marks the nodes that depend on x, differentiates.
SymScalar Differentiate(SymScalar expression, SymScalar x) {
    ClearDependenciesFunctional clear;
    clear.ApplyRecursive(expression);
    expression->SetDependsOn(x);
    return expression->Derivative(x);
}

// Counts how often its node is evaluated.
class CountingSinRValue : public SinRValue {
public:
    explicit CountingSinRValue(SymScalar const& a, int* evaluations) : SinRValue(a), m_evaluations(evaluations) {}
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override {
        return std::make_unique<CountingSinRValue>(a, m_evaluations);
    }
    SymScalar EvaluateNode() override {
        ++*m_evaluations;
        return SymScalar(this);
    }

private:
    int* m_evaluations;
};

} // namespace

TEST(FunctionalMaintenance, SubstitutionReplacesFirstArrivalAtSharedVariableToFullDepth) {
    SymScalar x = Var("x");
    SymScalar u = IV("u", Sum({x, Int(1)}));
    SymScalar v = IV("v", Sum({u, Int(2)}));
    SymScalar e = Sum({Sin(v), Cos(v)});
    SubstituteIVFunctional substitute;
    substitute.ApplyRecursive(e);
    EXPECT_EQ(substitute.m_count, 2); // u inside v's definition, then the first v
    SymScalar first_argument = e->First()->First();
    SymScalar second_argument = e->Second()->First();
    EXPECT_EQ(first_argument.type(), rv_sum);
    EXPECT_EQ(first_argument->First().type(), rv_sum) << "u substituted inside the definition";
    EXPECT_EQ(second_argument.GetRValue(), v.GetRValue()) << "the later arrival keeps v";
}

TEST(FunctionalMaintenance, DefaultRuleSubstitutesUpToStickiness99) {
    struct Row {
        int stickiness;
        bool substituted;
    } rows[] = {{0, true}, {99, true}, {100, false}, {1000, false}};
    for (Row const& row : rows) {
        SymScalar e = Sin(IV("v", Var("x"), row.stickiness));
        SubstituteIVFunctional substitute;
        substitute.ApplyRecursive(e);
        EXPECT_EQ(substitute.m_count == 1, row.substituted) << row.stickiness;
        EXPECT_EQ(e->First().type() == rv_variable, row.substituted) << row.stickiness;
    }
}

TEST(FunctionalMaintenance, SelectiveAndOneLevelSubstitution) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    SymScalar inner = IV("inner", Sum({y, Int(1)}));
    SymScalar with_x = IV("a", Sum({x, inner}));
    SymScalar without_x = IV("b", Sum({y, Int(3)}));

    SymScalar e = Sum({with_x, without_x});
    SubstituteIVContainingFunctional containing(x);
    containing.ApplyRecursive(e);
    EXPECT_EQ(containing.m_count, 1);
    EXPECT_EQ(e->First().type(), rv_sum);
    EXPECT_EQ(e->Second().GetRValue(), without_x.GetRValue());

    SymScalar f = Sin(with_x);
    NonRecursiveSubstituteIVFunctional one_level;
    one_level.ApplyRecursive(f);
    EXPECT_EQ(one_level.m_count, 1);
    EXPECT_EQ(f->First()->Second().GetRValue(), inner.GetRValue()) << "the definition is not walked";
}

TEST(FunctionalMaintenance, EvaluateIVEvaluatesEachSharedDefinitionOnce) {
    int evaluations = 0;
    SymScalar v = IV("v", SymScalar(new CountingSinRValue(Var("x"), &evaluations)));
    SymScalar e = Sum({v, Sin(v)});
    EvaluateIVFunctional evaluate;
    evaluate.ApplyRecursive(e);
    EXPECT_EQ(evaluations, 1);
    EXPECT_EQ(AsIV(v)->Definition().type(), rv_sin);
}

TEST(FunctionalMaintenance, IdenticalDefinitionsAreSharedAndReported) {
    SymScalar a = IV("a", Sum({Var("x"), Int(1)}));
    SymScalar b = IV("b", Sum({Var("x"), Int(1)}));
    SymScalar c = IV("c", Sum({Var("x"), Int(2)}));
    SymScalar e = Sum({a, b, c});
    OrderedSymScalarSet identical;
    FindIdenticalIVsFunctional find(&identical);
    find.ApplyRecursive(e);
    EXPECT_EQ(AsIV(a)->Definition().GetRValue(), AsIV(b)->Definition().GetRValue());
    EXPECT_NE(AsIV(c)->Definition().GetRValue(), AsIV(a)->Definition().GetRValue());
    ASSERT_EQ(identical.Count(), 1);
    EXPECT_TRUE(identical.contains(b));
}

TEST(FunctionalMaintenance, MarkFromOneDifferentiationNeverLeaksIntoTheNext) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    SymFunction f = UserFunction("f");
    SymFunction g = UserFunction("g");
    SymFunction h = UserFunction("h");
    SymScalar shared = IV("s", Apply(f, x));
    SymScalar first = Apply(g, shared);
    SymScalar second = Sum({Apply(h, shared), y});

    EXPECT_TRUE(Differentiate(first, y).IsZero());
    ASSERT_EQ(shared->DependsOnMark(), rv_depends_no) << "d/dy leaves the shared node marked";

    // d/dx of the other expression must see through the old mark.
    SymScalar inner = Differentiate(second->First(), x);
    EXPECT_FALSE(inner.IsZero());
    EXPECT_EQ(inner.type(), rv_product);
    EXPECT_FALSE(Differentiate(first, x).IsZero());
}

TEST(FunctionalMaintenance, ClearingReachesDefinitionsNamesAndCorrespondingVariables) {
    SymScalar x = Var("x");
    SymScalar v = IV("v", Sin(x));
    SymScalar e = Sum({v, x});
    SymScalar substituted = v->EvaluateAt(x, x, true);
    ASSERT_TRUE(AsIV(v)->HasCorrespondingVariable());
    for (RValue* node : {e.GetRValue(), v.GetRValue(), AsIV(v)->Definition().GetRValue(), x.GetRValue(),
                         AsIV(v)->NameVariable().GetRValue()})
        node->SetDependsOnMark(rv_depends_no);

    ClearDependenciesAndCorrespondinIVFunctional clear;
    clear.ApplyRecursive(e);
    for (RValue* node : {e.GetRValue(), v.GetRValue(), AsIV(v)->Definition().GetRValue(), x.GetRValue(),
                         AsIV(v)->NameVariable().GetRValue()})
        EXPECT_EQ(node->DependsOnMark(), rv_depends_unknown);
    EXPECT_FALSE(AsIV(v)->HasCorrespondingVariable());
}

TEST(FunctionalMaintenance, ZeroIndexesClearsEveryWrittenNodeIncludingFunctionBodies) {
    SymScalar t = Var("t");
    SymScalar body = Sin(t);
    SymFunction f(new SymGenericFunction(SCName(CEString("f")), t, body));
    SymScalar v = IV("v", Var("x"));
    // A leaf of its own: the shared small integers are never numbered.
    v->MakeConstant(Int(50));
    SymScalar e = Sum({Apply(f, v), v});

    SCMemWriteFile file;
    e.Write(file);
    ASSERT_NE(body->StreamIndex(), 0);
    ASSERT_NE(AsIV(v)->ConstantValue()->StreamIndex(), 0);

    ZeroIndexesFunctional zero;
    zero.ApplyRecursive(e);
    for (RValue* node : {e.GetRValue(), v.GetRValue(), body.GetRValue(), t.GetRValue(),
                         AsIV(v)->ConstantValue().GetRValue(), AsIV(v)->Definition().GetRValue()})
        EXPECT_EQ(node->StreamIndex(), 0);
}

TEST(FunctionalMaintenance, VariableInstanceReplacesEqualVariablesButNotNames) {
    SymScalar instance = Var("x", 1.0);
    SymScalar other_x = Var("x", 2.0);
    SymScalar v = IV("x", Sum({other_x, Int(1)})); // its name variable is also called x
    SymScalar name = AsIV(v)->NameVariable();
    SymScalar e = Sum({Var("x"), v, Var("y")});
    UseVariableInstanceFunctional use(instance);
    use.ApplyRecursive(e);
    EXPECT_EQ(e->First().GetRValue(), instance.GetRValue());
    EXPECT_EQ(AsIV(v)->Definition()->First().GetRValue(), instance.GetRValue());
    EXPECT_EQ(AsIV(v)->NameVariable().GetRValue(), name.GetRValue());
    EXPECT_NE(e->Third().GetRValue(), instance.GetRValue());
}

TEST(FunctionalMaintenance, ReevaluationRefreshesEveryCachedValueChildrenFirst) {
    SymScalar x = Var("x", 2.0);
    SymScalar v = IV("v", Sum({x, Int(1)}));
    SymScalar e = Sum({v, v, x});
    EXPECT_DOUBLE_EQ(e.RealValue().AsDouble(), 8.0);
    x.SetRealValue(SCReal(5.0));
    SCRealReevaluateFunctional refresh;
    refresh.ApplyRecursive(e);
    EXPECT_DOUBLE_EQ(e.RealValue().AsDouble(), 17.0);
    EXPECT_DOUBLE_EQ(e->Second().RealValue().AsDouble(), 6.0) << "the second arrival at v is refreshed too";
}

TEST(FunctionalMaintenance, ReplacingVariablesKeepsTheKeptOnesAndOtherVariableKinds) {
    SymScalar x = Var("x", 1.5);
    SymScalar y = Var("y", 2.5);
    SymScalar z = Var("z", 3.5);
    SymScalar dim(new RVStringDimensionVariable(SCName(CEString("w")), SCReal(4.0), CEString("width")));
    SymScalar v = IV("v", Sum({y, Int(1)}));
    SymScalar e = Sum({x, y, z, dim, v});

    SymScalar one = e;
    one.OwnContents();
    SCReplaceVariablesExceptFunctional keep_x(Var("x"));
    keep_x.ApplyRecursive(one);
    EXPECT_EQ(one->First().type(), rv_variable);
    EXPECT_EQ(one->Second().type(), rv_real);
    EXPECT_DOUBLE_EQ(one->Second().RealValue().AsDouble(), 2.5);
    EXPECT_EQ(one->Fourth().type(), rv_string_dimension_variable);
    EXPECT_EQ(one->Last().type(), rv_intermediate_variable);
    EXPECT_EQ(AsIV(v)->Definition()->First().type(), rv_real) << "definitions are entered";

    SymScalar two = Sum({x, y, z});
    SCReplaceVariablesExcept2Functional keep_xz(Var("x"), Var("z"));
    keep_xz.ApplyRecursive(two);
    EXPECT_EQ(two->First().type(), rv_variable);
    EXPECT_EQ(two->Second().type(), rv_real);
    EXPECT_EQ(two->Third().type(), rv_variable);
}

TEST(FunctionalMaintenance, RenamingForPagesGivesEachSharedVariableItsSuffixOnce) {
    SymScalar v = IV("v", Var("x"));
    SymScalar e = Sum({v, Sin(v)});
    AppendToJavaIVNameFunctional java(CEString("OUT1"));
    java.ApplyRecursive(e);
    EXPECT_EQ(rvtest::Utf8(AsIV(v)->NameVariable().AsString(15)), "vOUT1");

    SymScalar w = IV("w", Var("x"));
    SymScalar f = Sum({w, w});
    AppendToMathematicaIVNameFunctional mathematica(CEString("OUT2"));
    mathematica.ApplyRecursive(f);
    EXPECT_EQ(rvtest::Utf8(AsIV(w)->NameVariable().AsString(15)), "wOUT2");
}

TEST(FunctionalMaintenance, UseThisReachesNamesOutsideDefinitionsOnly) {
    SymScalar x = Var("x");
    SymScalar inside = Var("y");
    SymScalar e = Sum({x, IV("v", inside)});
    SetUseThisFunctional use_this(true);
    use_this.ApplyRecursive(e);
    EXPECT_EQ(rvtest::Utf8(x->AsJavaString(false)), "this.x");
    EXPECT_EQ(rvtest::Utf8(inside->AsJavaString(false)), "y");
}

namespace {

// Wraps what it is given in an inert node, and counts its calls.
class WrappingMorpher : public ExpressionMorpher {
public:
    SymScalar Apply(SymScalar const& expression) override {
        ++calls;
        return SymScalar(new InertRValue(expression));
    }
    int calls = 0;
};

} // namespace

TEST(FunctionalMaintenance, SimplifyAndSubstituteSimplifiesEachDefinitionOnceAndReplacesEveryArrival) {
    SymScalar x = Var("x");
    SymScalar v = IV("v", Sum({x, Int(1)}));
    SymScalar sticky = IV("s", x, 100);
    SymScalar e = Sum({Sin(v), Cos(v), sticky});
    WrappingMorpher morpher;
    SimplifyAndSubstituteIVFunctional substitute(&morpher);
    substitute.ApplyRecursive(e);
    EXPECT_EQ(morpher.calls, 1);
    EXPECT_EQ(e->First()->First().type(), rv_inert);
    EXPECT_EQ(e->Second()->First().GetRValue(), e->First()->First().GetRValue());
    EXPECT_EQ(e->Third().GetRValue(), sticky.GetRValue());
}

TEST(FunctionalMaintenance, SelectiveSubstitutionWalksSubstitutedDefinitionsAndReportsKeptVariables) {
    class ByName : public SelectivelySimplifyAndSubstituteIVFunctional {
    public:
        using SelectivelySimplifyAndSubstituteIVFunctional::SelectivelySimplifyAndSubstituteIVFunctional;
        bool ShouldSubstitute(RVIntermediateVariable* iv) override {
            return rvtest::Utf8(iv->NameVariable().AsString(15))[0] == 'a';
        }
        void OnDidntSubstitute(RVIntermediateVariable* iv) override { kept.push_back(iv); }
        std::vector<RVIntermediateVariable*> kept;
    };
    SymScalar x = Var("x");
    SymScalar a2 = IV("a2", Sum({x, Int(2)}));
    SymScalar a1 = IV("a1", Sum({a2, Int(1)}));
    SymScalar b = IV("b", x);
    SymScalar e = Sum({a1, b, a1});
    WrappingMorpher morpher;
    ByName substitute(&morpher);
    substitute.ApplyRecursive(e);
    EXPECT_EQ(morpher.calls, 2); // a1 and a2, once each
    ASSERT_EQ(e->First().type(), rv_inert);
    SymScalar a1_definition = e->First()->First();
    EXPECT_EQ(a1_definition->First().type(), rv_inert) << "a2 inside the substituted definition";
    EXPECT_EQ(e->Second().GetRValue(), b.GetRValue());
    EXPECT_FALSE(substitute.kept.empty());
    for (RVIntermediateVariable* kept : substitute.kept) EXPECT_EQ(kept, b.GetRValue());
}

TEST(FunctionalMaintenance, SubstituteIntoTooSimpleRewritesOnlySmallDefinitionsThatUseVariables) {
    SymScalar x = Var("x");
    SymScalar v = IV("v", Sum({x, Int(3)}));
    SymScalar small = IV("small", Sum({v, Int(1)}));            // 3 nodes, uses v
    SymScalar plain = IV("plain", Int(7));                      // no intermediate variable
    SymScalar at_limit = IV("limit", Sum({v, Int(1), Int(2)})); // 4 nodes
    SymScalar e = Sum({small, plain, at_limit});
    WrappingMorpher morpher;
    SubstituteIntoTooSimpleIVFunctional into(&morpher, 4);
    into.ApplyRecursive(e);

    EXPECT_EQ(e->First().GetRValue(), small.GetRValue()) << "the expression keeps its variables";
    SymScalar rewritten = AsIV(small)->Definition();
    ASSERT_EQ(rewritten.type(), rv_inert);
    EXPECT_EQ(rewritten->First()->First().type(), rv_sum) << "v replaced by its definition";
    EXPECT_EQ(AsIV(v)->Definition().type(), rv_sum) << "v itself is untouched";
    EXPECT_EQ(AsIV(plain)->Definition().type(), rv_integer);
    EXPECT_EQ(AsIV(at_limit)->Definition().type(), rv_sum);
    EXPECT_EQ(morpher.calls, 1);
}

TEST(FunctionalMaintenance, SimplifyIVSimplifiesDefinitionsButKeepsTheVariables) {
    SymScalar x = Var("x");
    SymScalar v = IV("v", x);
    SymScalar w = IV("w", Sum({v, v}));
    SymScalar e = Sum({w, v});
    WrappingMorpher morpher;
    SimplifyIVFunctional simplify(&morpher);
    simplify.ApplyRecursive(e);
    EXPECT_EQ(morpher.calls, 2);
    EXPECT_EQ(e->First().GetRValue(), w.GetRValue());
    EXPECT_EQ(AsIV(v)->Definition().type(), rv_inert);
    EXPECT_EQ(AsIV(w)->Definition().type(), rv_inert);
}
