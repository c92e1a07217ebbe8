/*
 * Exercises nodes that apply a function to an argument: their evaluation, printing, substitution,
 * differentiation, copying and reading from a stream. The tests build expressions from named
 * functions, some with a body (f(t) = t^2 + 1) and some without, since a function without a body
 * has no number and so shows what stays symbolic. Differentiation and substitution go through two
 * helpers that first clear the dependency marks, then mark the expression for the variable, then
 * ask for the result. The last tests feed in self-referring and overlong input, where a plain
 * recursion would not end or would go too deep.
 */
#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"
#include "FunctionalTestSupport.h"
#include "algebra/MathMLWriter.h"
#include "algebra/RValuePrint.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarFunctionalQuery.h"
#include "base/SCFile.h"
#include "codegen/CodeGenerator.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"

using namespace fntest;
using rvtest::Text;
using rvtest::Utf8;

namespace {

// Dependency marks stay on the nodes between calls, and Derivative() relies on them. They are
// therefore cleared through the whole tree before SetDependsOn(x) sets them for this variable; a
// mark left from another variable could otherwise turn a derivative into 0 or keep a term that
// should vanish.
SymScalar Differentiate(SymScalar expression, SymScalar x) {
    ClearDependenciesFunctional clear;
    clear.ApplyRecursive(expression);
    expression->SetDependsOn(x);
    return expression->Derivative(x);
}

// Same order as in Differentiate: clear, mark, then act. Here x need not be a variable; a whole
// application such as f(u) can be the thing replaced, as the substitution tests do.
SymScalar Substitute(SymScalar expression, SymScalar x, SymScalar value) {
    ClearDependenciesAndCorrespondinIVFunctional clear;
    clear.ApplyRecursive(expression);
    expression->SetDependsOn(x);
    return expression->EvaluateAt(x, value, false);
}

// f(t) = t^2 + 1.
SymFunction Square(char const* name) {
    // t is the function's formal parameter and is separate from the argument an application
    // supplies, so the tests can apply the function to x or to x^2.
    SymScalar t = Var("t");
    SymScalar body = Sum({SymScalar(new PowerRValue(t, Int(2))), Int(1)});
    return SymFunction(new SymGenericFunction(SCName(CEString(name)), t, body));
}

// An interpolating function as far as its application is concerned.
class DataFunction : public SymGenericFunction {
public:
    // No body is passed, so the function has a name and a parameter string but nothing to compute.
    // The string ends in a comma because the argument is printed directly behind it: "{1,2}," and
    // "x" give "{1,2},x".
    explicit DataFunction(char const* name = "data") : SymGenericFunction(SCName(CEString(name))) {}
    CEString ParameterString() override { return CEString("{1,2},"); }
};

// A function of a kind of its own with a given name.
class OtherKindFunction : public SymBaseFunction {
public:
    // Its type() differs from that of a generic function while the name can be made equal, which
    // lets a test tell matching by name from matching by kind. Write() and Read() do nothing, so
    // an instance does not survive a trip through a stream.
    explicit OtherKindFunction(char const* name) : m_name(CEString(name)) {}
    void OwnContents() override {}
    SymFunction clone() const override { return SymFunction(new OtherKindFunction(*this)); }
    SymScalar EvaluateAt(SymScalar const& x) override { return x; }
    int type() const override { return 9; }
    SCName Name() const override { return m_name; }
    void Write(SCWriteFile&) override {}
    void Read(SCReadFile&) override {}

private:
    SCName m_name;
};

} // namespace

TEST(FunctionApplication, SymbolicEvaluationKeepsTheApplicationAndNumbersAskTheFunction) {
    SymScalar x = Var("x", 3.0);
    SymScalar fx = Apply(Square("f"), x);
    // Evaluate() must not insert the body: f(x) stays f(x), although the number 3^2 + 1 = 10 is
    // available from RealValue(). EvaluateAtReal uses the 2 passed in instead of the variable's
    // own 3, giving 2^2 + 1 = 5.
    SymScalar evaluated = fx->Evaluate();
    EXPECT_EQ(evaluated.type(), rv_function_application);
    EXPECT_TRUE(rvtest::SameTree(evaluated, fx));
    EXPECT_DOUBLE_EQ(fx.RealValue().AsDouble(), 10.0);
    EXPECT_DOUBLE_EQ(fx.EvaluateAtReal(x, SCReal(2.0)).AsDouble(), 5.0);
    EXPECT_TRUE(Apply(UserFunction("g"), x).RealValue().IsIndeterminate()) << "no body, no number";
}

TEST(FunctionApplication, PrintsWithTheFunctionsNames) {
    SymScalar x = Var("x");
    SymFunction f = UserFunction("f");
    SymScalar fx = Apply(f, x);
    SymScalar dfx = Apply(f->Derivative(), x);
    MathMLWriter writer;
    EXPECT_EQ(Text(fx), "f(x)");
    EXPECT_EQ(Utf8(fx->AsMathematicaString(false)), "f[x]");
    EXPECT_EQ(Utf8(fx->AsMaximaString(false)), "f(x)");
    EXPECT_EQ(Utf8(fx->AsMathML(&writer)), "<apply><fn><ci>f</ci></fn>" + Utf8(x->AsMathML(&writer)) + "</apply>");
    EXPECT_EQ(Utf8(dfx->AsMathML(&writer)),
              "<apply><apply><diff/><fn><ci>f</ci></fn></apply>" + Utf8(x->AsMathML(&writer)) + "</apply>");
    EXPECT_EQ(Text(dfx), "f'(x)");
    // Stands in for a language generator to show that an application is printed by calling back
    // ApplyFunction(). The recorded address proves that the generator receives the very node of fx
    // and not a copy.
    class CallRecorder : public CCodeGenerator {
    public:
        void ApplyFunction(PrintContext const& context, FunctionApplication const& application) override {
            applied = &application;
            context.out += L"call";
        }
        FunctionApplication const* applied = nullptr;
    } generator;
    EXPECT_EQ(Utf8(fx->AsCodeString(generator)), "call");
    EXPECT_EQ(generator.applied, fx.GetRValue());
    EXPECT_EQ(Utf8(dfx->AsMapleString(false)), "D(f)(x)");
}

TEST(FunctionApplication, SubstitutionReplacesOnlyAMatchingApplication) {
    SymScalar u = Var("u");
    SymScalar fu = Apply(UserFunction("f"), u);
    SymScalar e = Sum({fu, Int(1)});
    struct Row {
        char const* what;
        SymScalar target;
        bool replaced;
    } rows[] = {
        {"same function, equal argument", Apply(UserFunction("f"), Var("u")), true},
        {"same name, other kind", Apply(SymFunction(new OtherKindFunction("f")), Var("u")), true},
        {"other argument", Apply(UserFunction("f"), Var("w")), false},
        {"other function", Apply(UserFunction("g"), Var("u")), false},
    };
    // A replaced row turns f(u) + 1 into 3 + 1, which must remain a sum because First() is read
    // from it. The targets are freshly built nodes, so a match rests on function name and
    // argument, not on node identity or function kind.
    for (Row const& row : rows) {
        SymScalar result = Substitute(e, row.target, Int(3));
        EXPECT_EQ(result->First().type() == rv_integer, row.replaced) << row.what;
        if (!row.replaced) {
            EXPECT_TRUE(rvtest::SameTree(result->First(), fu)) << row.what;
        }
    }
}

TEST(FunctionApplication, SubstitutionPassesIntoTheArgument) {
    SymScalar x = Var("x");
    SymScalar e = Apply(UserFunction("f"), Sin(x));
    // f(sin(x)) is not itself the target, so the substitution goes down to the argument and yields
    // f(sin(2)), with f kept because it has no body.
    SymScalar result = Substitute(e, x, Int(2));
    EXPECT_EQ(Text(result), "f(" + Text(Sin(Int(2))) + ")");
}

TEST(FunctionApplication, MatchingApplicationIsTheVariableOfItsOwnDependency) {
    SymScalar x = Var("x");
    SymScalar fx = Apply(UserFunction("f"), x);
    SymScalar as_variable = Apply(UserFunction("f"), Var("x"));
    // The "no" mark is set beforehand on purpose: an existing mark must not stop the node from
    // being compared with the variable. Once the application matches as a whole, marking does not
    // go on into its argument, so x stays unknown.
    fx->SetDependsOnMark(rv_depends_no);
    fx->SetDependsOn(as_variable);
    EXPECT_EQ(fx->DependsOnMark(), rv_depends_yes) << "asked even when a mark is set";
    EXPECT_EQ(x->DependsOnMark(), rv_depends_unknown) << "the argument is not marked";
}

TEST(FunctionApplication, ChainRuleMultipliesTheDerivativeFunctionByTheInnerDerivative) {
    SymScalar x = Var("x");
    SymScalar k = Var("k");
    SymFunction f = UserFunction("f");
    SymFunction g = UserFunction("g");

    // The inner derivative of a bare x is 1 and must not show up as a factor, so the result prints
    // as f'(x) alone.
    SymScalar direct = Differentiate(Apply(f, x), x);
    EXPECT_EQ(Text(direct), "f'(x)");

    // Order matters to the checks: the outer derivative f'(g(x)) is the first factor, the inner
    // g'(x) the second.
    SymScalar nested = Differentiate(Apply(f, Apply(g, x)), x);
    ASSERT_EQ(nested.type(), rv_product);
    EXPECT_EQ(Text(nested->First()), "f'(g(x))");
    EXPECT_EQ(Text(nested->Second()), "g'(x)");

    EXPECT_TRUE(Differentiate(Apply(f, k), x).IsZero());
}

TEST(FunctionApplication, DerivativeFunctionValueApproximatesTheSlope) {
    SymScalar x = Var("x", 3.0);
    // The slope of t^2 + 1 at 3 is 2 * 3 = 6. It is compared within 1e-6 rather than to full
    // double precision, as the value is an approximation.
    SymScalar derivative = Apply(Square("f")->Derivative(), x);
    EXPECT_NEAR(derivative.RealValue().AsDouble(), 6.0, 1e-6);
}

TEST(FunctionApplication, StreamRoundTripKeepsFunctionKindsAndBodies) {
    SymScalar x = Var("x", 2.0);
    SymFunction f = Square("f");
    SymScalar e = Sum({Apply(f, x), Apply(f->Derivative(), x)});
    SymScalar copy = e;
    // Gives the copy nodes of its own. The check on the two root pointers comes first because the
    // later comparisons would mean nothing if both handles still shared one tree.
    copy.DeepOwnContents();
    ASSERT_NE(copy.GetRValue(), e.GetRValue());
    EXPECT_EQ(Text(copy), Text(e));
    ASSERT_EQ(copy->First().type(), rv_function_application);
    ASSERT_EQ(copy->Second().type(), rv_function_application);
    auto* read = As<FunctionApplication>(copy->First().GetRValue());
    EXPECT_EQ(read->Function().type(), sym_function_generic);
    EXPECT_EQ(As<FunctionApplication>(copy->Second().GetRValue())->Function().type(), sym_function_derivative);
    // Asks the copied function directly at 3, apart from x and its value 2; 3^2 + 1 = 10 shows
    // that the body came along and not just the name.
    EXPECT_DOUBLE_EQ(read->Function()->EvaluateAtReal(SCReal(3.0)).AsDouble(), 10.0);
}

TEST(FunctionApplication, UnknownFunctionKindReadsAsEmptyFunctionThatStaysHarmless) {
    // The same data is written twice, with Realize() in between, and the buffer is taken after the
    // second pass. Both passes have to write the same amount.
    SCMemWriteFile out;
    out.WriteInt(77);
    out.Realize();
    out.WriteInt(77);
    // The reader below works on a raw pointer into this buffer, so the handle has to live as long
    // as the reader does.
    PRefCountObject buffer = out.Buffer();
    auto* bytes = As<SCBufObject>(buffer.GetObject());
    SCMemReadFile in(bytes->m_data, bytes->m_size, nullptr);
    // Starts out non-empty so that the check after the failed Read() shows that the old function
    // was dropped.
    SymFunction function = UserFunction("f");
    EXPECT_FALSE(function.Read(in));
    EXPECT_FALSE(function);

    SymScalar x = Var("x");
    // An application of an empty function must still print, evaluate and differentiate without a
    // function to ask: no name in the text, no number, and a derivative that is again an
    // application.
    SymScalar empty = Apply(function, x);
    EXPECT_EQ(Text(empty), "(x)");
    EXPECT_TRUE(empty.RealValue().IsIndeterminate());
    EXPECT_EQ(Differentiate(empty, x).type(), rv_function_application);
}

TEST(FunctionApplication, InterpolationShowsItsDataBeforeTheArgument) {
    SymScalar x = Var("x");
    SymScalar node(new InterpolationFunction(SymFunction(new DataFunction()), x));
    EXPECT_EQ(node.type(), rv_interpolation_function);
    EXPECT_EQ(Text(node), "interpolate({1,2},x)");
    EXPECT_EQ(Utf8(As<UnaryRValue>(node.GetRValue())->MathMLTag()), "interpolate");
    SymScalar derivative = Differentiate(node, x);
    EXPECT_EQ(derivative.type(), rv_function_application) << "an ordinary application of the derivative";
    SymScalar copy = node;
    copy.DeepOwnContents();
    EXPECT_EQ(copy.type(), rv_interpolation_function);
}

TEST(FunctionApplication, DefinitionStandsForItsLeftSideAndPrintsItsRightSide) {
    SymScalar x = Var("x", 2.0);
    SymFunction f = UserFunction("f");
    SymScalar left = Apply(f, x);
    SymScalar right = SymScalar(new PowerRValue(x, Int(2)));
    SymScalar definition(new FunctionDefinition(left, right));

    EXPECT_EQ(Text(definition), "f(x) = " + Text(right));
    EXPECT_EQ(Utf8(definition->AsJavaString(false)), Utf8(right->AsJavaString(false)));
    EXPECT_EQ(Utf8(definition->AsCString()), Utf8(right->AsCString()));
    EXPECT_EQ(Utf8(definition->AsMapleString(false)), Utf8(right->AsMapleString(false)));
    // Simplifying hands back the left node itself, checked by address, whereas Evaluate() keeps
    // the definition.
    EXPECT_EQ(definition->EasySimplify().GetRValue(), left.GetRValue());
    EXPECT_EQ(definition->Evaluate().type(), rv_function_definition);
    EXPECT_TRUE(definition.RealValue().IsIndeterminate()) << "the value of f(x), f having no body";

    MathDisplayStyle style;
    EXPECT_EQ(Utf8(left->AsMUIObject(style)->AsString()), "f(x)");
    EXPECT_EQ(Utf8(definition->AsMUIObject(style)->AsString()), "f(x)=" + Utf8(right->AsMUIObject(style)->AsString()));

    SymScalar with_body(new FunctionDefinition(Apply(Square("f"), x), right));
    // The two sides differ on purpose at x = 2: the left gives f(2) = 5, the right x^2 = 4.
    // Getting 5 proves that the value is taken from the left side.
    EXPECT_DOUBLE_EQ(with_body.RealValue().AsDouble(), 5.0);
    EXPECT_EQ(Text(Differentiate(definition, x)), "f'(x)");
}

TEST(FunctionApplication, ChainRuleThroughASquare) {
    SymScalar x = Var("x", 1.5);
    SymFunction f = Square("f");
    SymScalar derivative = Differentiate(Apply(f, pow(x, Int(2))), x);
    ASSERT_EQ(derivative.type(), rv_product);
    std::string shape = arithtest::Shape(derivative);
    EXPECT_NE(shape.find("f'("), std::string::npos) << shape;
    // f(t) = t^2 + 1, so d/dx f(x^2) = 2 x^2 * 2 x = 13.5 at x = 1.5.
    EXPECT_NEAR(derivative.EvaluateAtReal(x, SCReal(1.5)).AsDouble(), 13.5, 1e-6);
    EXPECT_TRUE(Differentiate(Apply(f, pow(Var("k"), Int(2))), x).IsZero());
}

TEST(FunctionApplication, FunctionDefinedThroughItselfHasNoValueInsteadOfEndlessRecursion) {
    // The raw pointer is kept because the body can be set only once f exists, as the body itself
    // applies f. The handle f owns the object, so raw is valid as long as f is.
    auto* raw = new SymGenericFunction(SCName(CEString("f")));
    SymFunction f(raw);
    SymScalar t = Var("t", 1.0);
    raw->SetBody(t, Sum({Apply(f, t), Int(1)}));
    SymScalar x = Var("x", 2.0);
    SymScalar fx = Apply(f, x);
    EXPECT_TRUE(fx.RealValue().IsIndeterminate());
    OrderedSymScalarSet variables;
    // x is passed as the variable to leave out, and t occurs only in the body, so a count of 0
    // shows that the body's variables are not collected.
    VarListExceptFunctional list(&variables, x);
    list.ApplyRecursive(fx);
    EXPECT_EQ(variables.Count(), 0);
    // Nothing is checked afterwards; the point is that the walk over a self-referring function
    // ends.
    ZeroIndexesFunctional zero;
    zero.ApplyRecursive(fx);
    raw->RemoveBody(); // breaks the ownership cycle
}

TEST(FunctionApplication, DeeplyNestedDerivativeKindsInAStreamAreRefused) {
    SCMemWriteFile out;
    for (int pass = 0; pass < 2; ++pass) {
        // Each entry announces a derivative whose inner function is the next entry, so the stream
        // describes a nesting 100000 deep that never reaches a base function.
        for (int i = 0; i < 100000; ++i) out.WriteInt(sym_function_derivative);
        if (pass == 0) out.Realize();
    }
    PRefCountObject buffer = out.Buffer();
    auto* bytes = As<SCBufObject>(buffer.GetObject());
    SCMemReadFile in(bytes->m_data, bytes->m_size, nullptr);
    SymFunction function;
    EXPECT_FALSE(function.Read(in));
    EXPECT_TRUE(in.Failed());
    int levels = 0;
    // Counts how much of the chain was built before the refusal. An empty function gives 0 levels
    // and passes too; what matters is that the depth stays bounded.
    for (SymBaseFunction* at = function.Get(); at && at->type() == sym_function_derivative;
         at = As<SymDerivativeFunction>(at)->Of().Get())
        ++levels;
    EXPECT_LE(levels, 300);
}
