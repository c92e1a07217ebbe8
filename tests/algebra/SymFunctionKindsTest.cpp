// Copying, symbolic evaluation and the notations of the function kinds.

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"
#include "FunctionalTestSupport.h"
#include "algebra/MathMLWriter.h"
#include "algebra/SymLookupMap.h"

using namespace fntest;
using rvtest::Text;
using rvtest::Utf8;

namespace {

// The body function X^2 + a over its own parameter X.
struct BodyFixture {
    // The order of the members matters: f's initialiser uses x and a, and members are initialised
    // in the order of their declaration.
    SymScalar x = Var("X");
    SymScalar a = Var("a", 2.0);
    SymFunction f{new SymFunctionBody(Sum({SymScalar(new PowerRValue(x, Int(2))), a}), x)};
};

SymFunctionBody* Body(SymFunction const& f) { return As<SymFunctionBody>(f.Get()); }

// The variable named a inside a function, found through its variable list.
SymScalar VariableA(SymFunction const& f) {
    // The returned handle refers to the same node as the function does, so a value set through it
    // changes what the function computes. Without a variable named a the result is an empty
    // handle, whose node is null.
    OrderedSymScalarSet set;
    f->VarList(&set);
    SymScalarListIterator it(set);
    for (SymScalar* v = it.Head(); v; v = it.Next())
        if (Text(*v) == "a") return *v;
    return SymScalar();
}

TEST(SymFunctionKinds, EvaluateAtGivesAnExpressionPerKind) {
    BodyFixture body;
    SymScalar y = Var("y", 3.0);
    // A body function has no name to apply, so the argument is put in place of X and an expression
    // comes back. The named kinds below return an application node instead.
    SymScalar at_y = body.f->EvaluateAt(y);
    EXPECT_EQ(Text(at_y), Text(Sum({SymScalar(new PowerRValue(y, Int(2))), body.a})));
    // Substitution does not evaluate: the result keeps (4)^(2) and is not folded to 16.
    EXPECT_EQ(Text(body.f->EvaluateAt(Int(4))), "((4)^(2)+a)");

    SymFunction g(new SymGenericFunction(SCName(CEString("g")), body.f, true));
    SymFunction dg = g->Derivative();
    struct Row {
        char const* what;
        SymFunction function;
        char const* text;
    } rows[] = {{"generic", g, "g(y)"}, {"derivative", dg, "g'(y)"}};
    for (Row const& row : rows) {
        SymScalar applied = row.function->EvaluateAt(y);
        ASSERT_EQ(applied.type(), rv_function_application) << row.what;
        // The application holds the very function it was made from, not a clone, so later changes
        // to that function reach it.
        EXPECT_EQ(As<FunctionApplication>(applied.GetRValue())->Function().Get(), row.function.Get()) << row.what;
        EXPECT_EQ(Text(applied), row.text) << row.what;
    }
    // X^2 + a at y = 3 with a = 2 is 9 + 2 = 11.
    EXPECT_DOUBLE_EQ(g->EvaluateAt(y).RealValue().AsDouble(), 11) << "the sketch gives the value";
}

TEST(SymFunctionKinds, CloneSharesWhatTheKindShares) {
    BodyFixture body;
    SymFunction body_copy = body.f->clone();
    ASSERT_EQ(body_copy.type(), sym_function_body);
    // The clone is a new function object, but its body and parameter are the same nodes. Writing
    // to those nodes through one function would show in the other; OwnContents is what separates
    // them.
    EXPECT_NE(body_copy.Get(), body.f.Get());
    EXPECT_EQ(Body(body_copy)->Body().GetRValue(), Body(body.f)->Body().GetRValue());
    EXPECT_EQ(Body(body_copy)->Parameter().GetRValue(), Body(body.f)->Parameter().GetRValue());

    // The raw pointer stays usable because g holds the function for the rest of the test.
    auto* generic = new SymGenericFunction(SCName(CEString("g")), body.f, true);
    SymFunction g(generic);
    FunctionProfile profile;
    // A kind other than the default 0, so that the 0 found in the copy shows the profile was not
    // carried over.
    profile.kind = 2;
    generic->SetProfile(profile);
    generic->SetSketch(body.f);
    SymFunction g_copy = g->clone();
    auto* generic_copy = As<SymGenericFunction>(g_copy.Get());
    EXPECT_EQ(Utf8(generic_copy->Name().AsString()), "g");
    // The copy refers to the same sketch object, and the flag saying that the sketch is set comes
    // along with it.
    EXPECT_EQ(generic_copy->Sketch().Get(), body.f.Get());
    EXPECT_TRUE(generic_copy->SketchIsSet());
    EXPECT_EQ(generic_copy->Profile().kind, 0) << "the profile starts afresh";
    EXPECT_EQ(generic_copy->SketchIndex(), 0) << "so does the sketch index";

    SymFunction dg = g->Derivative();
    SymFunction dg_copy = dg->clone();
    EXPECT_NE(dg_copy.Get(), dg.Get());
    // A cloned derivative still points at the original g. Its value is worked out through g's
    // sketch: the derivative of X^2 + a at 3 is 6.
    EXPECT_EQ(As<SymDerivativeFunction>(dg_copy.Get())->Of().Get(), g.Get());
    EXPECT_DOUBLE_EQ(dg_copy->EvaluateAtReal(SCReal(3)).AsDouble(), 6);
}

TEST(SymFunctionKinds, OwnContentsMakesTheTreesPrivate) {
    BodyFixture body;
    // This extra handle keeps the first tree alive after the function lets go of it, so its text
    // can still be compared and its references counted.
    SymScalar shared_body = Body(body.f)->Body();
    SymFunction g(new SymGenericFunction(SCName(CEString("g")), body.f, true));
    SymFunction dg = g->Derivative();
    // Each kind reaches the same body: directly, through the sketch, through the source.
    for (SymFunction const& f : {body.f, g, dg}) {
        // The body is read through body.f in each pass, also for g and dg. OwnContents goes down
        // to the function they refer to and replaces its body there, so the function object stays
        // the same and only its tree is new.
        RValue* before = Body(body.f)->Body().GetRValue();
        f->OwnContents();
        RValue* after = Body(body.f)->Body().GetRValue();
        EXPECT_NE(after, before) << f.type();
        EXPECT_EQ(Text(Body(body.f)->Body()), Text(shared_body)) << f.type();
    }
    // The one reference left is the local handle shared_body.
    EXPECT_EQ(shared_body.GetRValue()->ReferenceCount(), 1) << "the old tree is no longer held by the function";
    EXPECT_EQ(VariableA(body.f).GetRValue(), body.a.GetRValue()) << "variables stay shared";
}

TEST(SymFunctionKinds, NotationsOfEveryKind) {
    BodyFixture body;
    SymFunction f(new SymGenericFunction(SCName(CEString("f")), body.f, true));
    SymFunction df = f->Derivative();
    MathMLWriter writer;
    struct Row {
        char const* what;
        SymFunction function;
        char const* mathml;
        char const* maxima;
    } rows[] = {
        {"generic", f, "<fn><ci>f</ci></fn>", "f"},
        {"derivative", df, "<apply><diff/><fn><ci>f</ci></fn></apply>", "f'"},
        {"second derivative", df->Derivative(), "<apply><diff/><apply><diff/><fn><ci>f</ci></fn></apply></apply>",
         "f''"},
    };
    for (Row const& row : rows) {
        EXPECT_EQ(Utf8(row.function.AsMathML(&writer)), row.mathml) << row.what;
        EXPECT_EQ(Utf8(row.function->AsMaxima()), row.maxima) << row.what;
    }
    EXPECT_EQ(Utf8(As<SymGenericFunction>(f.Get())->MathMLTag()), "fn");
    EXPECT_EQ(Utf8(As<SymDerivativeFunction>(df.Get())->MathMLTag()), "diff");
    // AsMathML is called on the handle and not through the arrow, which lets an empty handle
    // answer with an empty text.
    EXPECT_EQ(Utf8(SymFunction().AsMathML(&writer)), "");
}

TEST(SymFunctionKinds, DeepCopyOfAnApplicationOwnsItsFunction) {
    BodyFixture body;
    SymScalar e = Apply(body.f, Var("y", 1.0));
    EXPECT_DOUBLE_EQ(e.RealValue().AsDouble(), 3);
    // Two routes to a private copy: DeepClone builds a new tree, while the second entry first
    // shares e's node and is then separated by DeepOwnContents. Both must satisfy the same checks.
    SymScalar copies[] = {e->DeepClone(), e};
    copies[1].DeepOwnContents();
    for (SymScalar& copy : copies) {
        SymFunction const& function = As<FunctionApplication>(copy.GetRValue())->Function();
        ASSERT_EQ(function.type(), sym_function_body);
        EXPECT_NE(function.Get(), body.f.Get());
        SymScalar a = VariableA(function);
        ASSERT_NE(a.GetRValue(), nullptr);
        EXPECT_NE(a.GetRValue(), body.a.GetRValue());
        // Changing the copy's function leaves the first expression's alone.
        a.SetRealValue(SCReal(5.0));
        // With a = 5 the copy gives 1 + 5 = 6 at 1, while the original still has a = 2 and gives
        // 3.
        EXPECT_DOUBLE_EQ(function->EvaluateAtReal(SCReal(1)).AsDouble(), 6);
        EXPECT_DOUBLE_EQ(body.f->EvaluateAtReal(SCReal(1)).AsDouble(), 3);
        // z does not occur in e, so the value passed for it has no effect and the result is that
        // for y = 1.
        EXPECT_DOUBLE_EQ(e.EvaluateAtReal(Var("z"), SCReal(0)).AsDouble(), 3);
    }
    // A plain copy keeps sharing the function: every use of a user function sees one.
    SymScalar shallow = e->Clone();
    EXPECT_EQ(As<FunctionApplication>(shallow.GetRValue())->Function().Get(), body.f.Get());
}

} // namespace
