// The C generator's exact text: frame lines, templates, auxiliary functions
// (sums, Simpson integrals, user functions and their derivatives) and the
// identifier rule.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "CodeGenTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueIntegral.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueUnevaluatedSum.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"

namespace {

using namespace codegen_test;

// Small expressions are built by hand, printed by a generator, and compared with literal text,
// either whole or by the position of a few key lines. The tests climb from single frame lines
// through complete functions and conditional templates in several languages to auxiliary functions
// and the mangling of names. A generator remembers the functions it has written, numbers the
// auxiliary ones and collects undefined names, so a test that depends on numbering or on those
// records starts with a new one. Order within the text matters too, since C needs a function
// declared before it is called.
TEST(CCodeGeneratorFrame, HeaderParameterAndDeclarationLines) {
    CCodeGenerator c;
    // The parameter methods are called directly here, so the test sets the indent itself. The
    // whole-function tests further down expect the same five blanks without setting it.
    c.parameter_indent = CEString("     ");
    SymScalar a = Var("a");
    // Together with step this marks two sides of the printing of start values: 1e-13 is written as
    // 0, while 0.00001 is kept and written as 1e-05.
    SymScalar tiny = Var("v", 1e-13);
    SymScalar step = Var("h", 0.00001);
    // The declaration is initialised with the text ctx.width and not with the numeric value 0
    // given beside it.
    SymScalar dimension(new RVStringDimensionVariable(SCName(CEString("w")), SCReal(0), CEString("ctx.width")));
    SymScalar t = Intermediate("t", a);
    SymScalarList none;
    SymScalarList values;
    // A plain variable stands between two intermediate ones so that rows can tell them apart. The
    // body header gives a its value but declares p and q without one. The array output skips a yet
    // still counts it, so q is written to dy[2] and not dy[1].
    values.add(Intermediate("p", a));
    values.add(a);
    values.add(Intermediate("q", a));

    struct Case {
        char const* label;
        // The lambdas capture the generator and the lists by reference, so they may run only while
        // this test's locals exist.
        std::function<void(codefragment&)> write;
        char const* expected;
    };
    // For function and procedure names the third argument closes the parentheses: 0 leaves "double
    // N(" open for parameter lines, 1 writes "double N()". An input line ends in ")" only if it is
    // the last input and no outputs follow; otherwise it ends in a comma. Outputs are pointers
    // with an underscore added, such as a_, which lets the procedure footer copy the local a into
    // *a_ without a clash of names.
    Case cases[] = {
        {"function name, parameters follow", [&](codefragment& f) { c.AddFunctionName(CEString("N"), f, 0, true); },
         "double N(\n"},
        {"function name, no parameters", [&](codefragment& f) { c.AddFunctionName(CEString("N"), f, 1, false); },
         "double N()\n"},
        {"procedure name", [&](codefragment& f) { c.AddProcedureName(CEString("P"), f, 0, false); }, "void P(\n"},
        {"procedure without parameters", [&](codefragment& f) { c.AddProcedureName(CEString("P"), f, 1, false); },
         "void P()\n"},
        {"empty name of the equation printers", [&](codefragment& f) { c.AddFunctionName(CEString(), f, 0, false); },
         "double (\n"},
        {"input, more inputs follow", [&](codefragment& f) { c.AddInputParameter(a.GetRValue(), f, false, false); },
         "     double a ,\n"},
        {"last input", [&](codefragment& f) { c.AddInputParameter(a.GetRValue(), f, true, false); },
         "     double a )\n"},
        {"last input, outputs follow", [&](codefragment& f) { c.AddInputParameter(a.GetRValue(), f, true, true); },
         "     double a ,\n"},
        {"output", [&](codefragment& f) { c.AddOutputParameter(a.GetRValue(), f, false); }, "     double *a_ ,\n"},
        {"last output", [&](codefragment& f) { c.AddOutputParameter(a.GetRValue(), f, true); }, "     double *a_ )\n"},
        {"value below 1e-12", [&](codefragment& f) { c.AddLocalDeclarationLine(As<RVVariable>(tiny.GetRValue()), f); },
         "    double v = 0;\n"},
        {"value 0.00001", [&](codefragment& f) { c.AddLocalDeclarationLine(As<RVVariable>(step.GetRValue()), f); },
         "    double h = 1e-05;\n"},
        {"dimension variable",
         [&](codefragment& f) { c.AddLocalDeclarationLine(As<RVStringDimensionVariable>(dimension.GetRValue()), f); },
         "    double w = ctx.width;\n"},
        {"intermediate variable",
         [&](codefragment& f) { c.AddLocalDeclarationLine(As<RVIntermediateVariable>(t.GetRValue()), f); },
         "    double t;\n"},
        {"equation line without blanks",
         [&](codefragment& f) { c.AddCodeLine(As<RVIntermediateVariable>(t.GetRValue()), f); }, "    t=a;\n"},
        {"assignment line with blanks", [&](codefragment& f) { c.AddCodeLine(CEString("s"), CEString("s+1"), f); },
         "    s = s+1;\n"},
        {"body header", [&](codefragment& f) { c.AddFunctionBodyHeader(none, values, f); },
         "{\n    double p;\n    double a = 0;\n    double q;\n"},
        {"footer of a text", [&](codefragment& f) { c.CreateFunctionFooter(CEString("N"), CEString("r"), f); },
         "    return r;\n}\n"},
        {"procedure footer", [&](codefragment& f) { c.CreateProcedureFooter(CEString("P"), values, f); },
         "    *p_ = p;\n    *a_ = a;\n    *q_ = q;\n}\n"},
        {"array output skips non-variables and counts them",
         [&](codefragment& f) { c.CreateVectorOutput(CEString("dy"), values, CEString(";"), f); },
         "    dy[0] = p;\n    dy[2] = q;\n}\n"},
    };
    for (Case& row : cases) {
        // A new fragment for each row, because the methods append to what is already there.
        codefragment fragment;
        row.write(fragment);
        EXPECT_EQ(Narrow(fragment.text), row.expected) << row.label;
    }
    EXPECT_EQ(Narrow(c.FunctionInvocation(CEString("g"), none)), "g()");
    EXPECT_EQ(Narrow(c.FunctionInvocation(CEString("g"), values)), "g(p,a,q)");
}

TEST(CCodeGeneratorFrame, ScalarFunctionOfTwoInputsAndOneLocal) {
    SymScalar a = Var("a");
    SymScalar b = Var("b");
    // The product is built with b first and prints that way, yet the parameter list expected below
    // has a before b. Callers must take the argument order from the inputs list and not from the
    // printed expression.
    SymScalar t = Intermediate("t", MakeProduct(b, a));
    SymScalar e = MakeSum(t, b);
    // The intermediate t forces a complete function even with an empty name, where an expression
    // without one would be returned as inline code.
    for (char const* name : {"N", ""}) {
        CCodeGenerator c;
        std::string n = name;
        EXPECT_EQ(Narrow(c.GenerateFunctionOrInline(CEString(name), e)),
                  "double " + n +
                      "(\n     double a ,\n     double b )\n{\n    double t;\n    t=(b*a);\n"
                      "    return (t+b);\n}\n");
    }
    CCodeGenerator c;
    // No inputs means the parentheses close at once. The number is printed as 3.0 because a bare 3
    // would be an int in C, and a quotient of two ints drops its fraction.
    SymScalar constant = Intermediate("k", SymScalar(3));
    EXPECT_EQ(Narrow(c.GenerateFunctionOrInline(CEString("f"), constant)),
              "double f()\n{\n    double k;\n    k=3.0;\n    return k;\n}\n");
}

// Pieces (x<y, a) and (x>y, b), with an otherwise value w in place of the
// second where a row says so; the zero test of t.
TEST(CodeGeneratorTemplates, PiecewiseAndZeroTestPerLanguage) {
    SymScalar x = Var("x"), y = Var("y"), a = Var("a"), b = Var("b"), w = Var("w"), t = Var("t");
    auto piece = [](SymScalar const& value, SymScalar const& condition) {
        return SymScalar(new PieceRValue(value, condition));
    };
    auto piecewise = [](std::initializer_list<SymScalar> pieces) {
        SymScalarList list;
        for (SymScalar const& p : pieces) list.add(p);
        return SymScalar(new PiecewiseRValue(list));
    };
    // The third argument picks the comparison: 0 prints as x<y and 3 as x>y in the rows below.
    SymScalar c1 = piece(a, SymScalar(new InequalityRValue(x, y, 0)));
    SymScalar c2 = piece(b, SymScalar(new InequalityRValue(x, y, 3)));
    SymScalar otherwise(new OtherwiseRValue(w));
    SymScalar two = piecewise({c1, c2});
    SymScalar with_otherwise = piecewise({c1, otherwise});
    SymScalar three = piecewise({c1, c2, otherwise});
    SymScalar one = piecewise({c1});
    SymScalar only_otherwise = piecewise({otherwise});
    SymScalar empty = piecewise({});
    // The second operand is the value when t is near zero and the third the value otherwise, so a
    // comes before b in each template.
    SymScalar zero_test(new IfZeroRValue(t, a, b, false));

    struct Row {
        char const* label;
        // Held through a pointer to the base class so that one table can carry generators of
        // different languages.
        std::shared_ptr<CodeGenerator> generator;
        SymScalar expression;
        char const* expected;
    };
    auto c = std::make_shared<CCodeGenerator>();
    // Without an otherwise piece the chain ends in 0. Lua's "and ... or" works as a conditional
    // because numbers, 0 included, count as true there. Matlab uses the comparison as a factor of
    // 1 or 0: for x=1 and y=2, (x<y)*(a)+(1-(x<y))*0 is 1*a + 0*0 = a. Further pieces nest in the
    // place of that last 0.
    Row rows[] = {
        {"c two pieces", c, two, "(x<y?a:x>y?b:0)"},
        {"c otherwise", c, with_otherwise, "(x<y?a:w)"},
        {"c only otherwise", c, only_otherwise, "(w)"},
        {"c no pieces", c, empty, "()"},
        {"c zero test", c, zero_test, "(fabs(t)<1.0e-7 ? a : b)"},
        {"cpp zero test", std::make_shared<CppCodeGenerator>(), zero_test, "(fabs(t)<1.0e-7 ? a : b)"},
        {"java zero test", std::make_shared<JavaCodeGenerator>(), zero_test, "(Math.abs(t)<1.0e-7 ? a : b)"},
        {"csharp zero test", std::make_shared<CSharpCodeGenerator>(), zero_test, "(Math.Abs(t)<1.0e-7 ? a : b)"},
        {"python two pieces", std::make_shared<PythonCodeGenerator>(), two, "(a if x<y else b if x>y else 0)"},
        {"python zero test", std::make_shared<PythonCodeGenerator>(), zero_test, "(a if math.fabs(t)<1.0e-7 else b)"},
        {"lua one piece", std::make_shared<LuaCodeGenerator>(), one, "((x<y) and (a) or 0)"},
        {"lua zero test", std::make_shared<LuaCodeGenerator>(), zero_test, "(math.abs(t)<1.0e-7 and a or b)"},
        {"vb three pieces", std::make_shared<VBCodeGenerator>(), three, "(Iif(x<y,a,Iif(x>y,b,w)))"},
        {"vb zero test", std::make_shared<VBCodeGenerator>(), zero_test, "(Iif(Math.Abs(t)<1.0e-7 , a , b))"},
        {"vba zero test", std::make_shared<VBACodeGenerator>(), zero_test, "(Iif(abs(t)<1.0e-7 , a , b))"},
        {"vba two pieces", std::make_shared<VBACodeGenerator>(), two, "(Iif(x<y,a,Iif(x>y,b,0)))"},
        {"matlab one piece", std::make_shared<MatlabCodeGenerator>(), one, "((x<y)*(a)+(1-(x<y))*0)"},
        {"matlab three pieces", std::make_shared<MatlabCodeGenerator>(), three,
         "((x<y)*(a)+(1-(x<y))*((x>y)*(b)+(1-(x>y))*(w)))"},
        {"matlab zero test", std::make_shared<MatlabCodeGenerator>(), zero_test,
         "((abs(t)<1.0e-7)*(a)+(1-(abs(t)<1.0e-7))*(b))"},
    };
    for (Row& row : rows) EXPECT_EQ(Narrow(row.expression->AsCodeString(*row.generator)), row.expected) << row.label;
    // The language's own absolute value keeps its name; only the zero test of C differs.
    EXPECT_EQ(Narrow(c->AbsName()), "abs");
}

// ---- auxiliary functions ----

SymScalar SumOf(SymScalar const& summand, SymScalar const& index, SymScalar const& lower, SymScalar const& upper) {
    // The upper bound belongs to the sum: the generated loop runs while the index is <= upper, in
    // steps of 1.0.
    return SymScalar(new UnevaluatedSumRValue(summand, index, lower, upper));
}

// The integration variable x names the parameter of the integrand that the generated function
// moves from lower to upper; it does not become an input of the integral.
SymScalar IntegralOf(SymScalar const& integrand, SymScalar const& x, SymScalar const& lower, SymScalar const& upper) {
    return SymScalar(new IntegralRValue(integrand, x, lower, upper));
}

// Gives the function a parameter and a body, so the generator can write a definition. The
// one-argument constructor used further down leaves the body out, and then only calls can be
// written.
SymFunction UserFunction(char const* name, SymScalar const& parameter, SymScalar const& body) {
    return SymFunction(new SymGenericFunction(SCName(CEString(name)), parameter, body));
}

// The application stays a node of its own, so it prints as a call such as g(z) and not as the body
// with the argument put in.
SymScalar Apply(SymFunction const& f, SymScalar const& argument) {
    return SymScalar(new FunctionApplication(f, argument));
}

TEST(CCodeGeneratorAuxiliary, SumFunctionLineByLine) {
    SymScalar a = Var("a"), n = Var("n"), p = Var("p"), q = Var("q");
    // The summand becomes F__f0 with parameters a and n. F__f0Sum makes n its own loop variable,
    // so only a is left in its parameter list and in the call on the last line.
    SymScalar sum = SumOf(MakeProduct(a, n), n, p, q);
    CCodeGenerator c;
    EXPECT_EQ(Narrow(c.GenerateFunctionOrInline(CEString("f"), sum)),
              "double F__f0(\n"
              "     double a ,\n"
              "     double n )\n"
              "{\n"
              "    return (a*n);\n"
              "}\n"
              "\n"
              "double F__f0Sum(\n"
              "     double a )\n"
              "{\n"
              "    double n;\n"
              "    double F__f0Ret;\n"
              "        F__f0Ret = 0;\n"
              "    for(n = p;n<=q;n+= 1.0)\n"
              "    {\n"
              "            F__f0Ret = F__f0Ret+F__f0(a,n);\n"
              "    }\n"
              "    return F__f0Ret;\n"
              "}\n"
              "\n"
              "F__f0Sum(a)");
    // The flag is set while auxiliary functions are written and has to be back at its earlier
    // value once the text is returned.
    EXPECT_FALSE(c.in_auxiliary_function);
}

TEST(CCodeGeneratorAuxiliary, TwoSumsAndASumWithoutParameters) {
    SymScalar n = Var("n"), k = Var("k"), x = Var("x");
    // Each sum takes the next number, f0 and then f1, and its pair of functions is written before
    // the next pair starts. The second summand has no variable besides its index k, so F__f1Sum
    // has an empty parameter list and is called as F__f1Sum().
    SymScalar e = MakeSum(SumOf(MakeProduct(x, n), n, SymScalar(1), SymScalar(3)),
                          SumOf(MakeProduct(k, k), k, SymScalar(1), SymScalar(2)));
    CCodeGenerator c;
    std::string text = Narrow(c.GenerateFunctionOrInline(CEString(), e));
    EXPECT_NE(text.find("double F__f0(\n"), std::string::npos) << text;
    EXPECT_NE(text.find("double F__f1Sum()\n{\n"), std::string::npos) << text;
    EXPECT_LT(text.find("double F__f0Sum("), text.find("double F__f1(")) << text;
    // With no intermediate variable the result ends in the inline expression without a newline, so
    // the text after the last newline is exactly that expression.
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), "(F__f0Sum(x)+F__f1Sum())");
}

TEST(CCodeGeneratorAuxiliary, SimpsonFunctionLineByLine) {
    SymScalar a = Var("a"), t = Var("t"), lo = Var("lo"), hi = Var("hi");
    // Unlike the index of a sum, the range of an integral is passed in: t becomes the two
    // parameters t_start and t_end, and the call hands over lo and hi after the remaining input a.
    SymScalar integral = IntegralOf(MakeProduct(a, t), t, lo, hi);
    CCodeGenerator c;
    std::string text = Narrow(c.GenerateFunctionOrInline(CEString(), integral));
    // The step line is cut out of the generated text and put back into the expectation, so the
    // full comparison does not depend on how the quotient is printed; it is checked by itself
    // afterwards. If the line is missing, substr throws and the test fails.
    std::string delta_line = text.substr(text.find("    F__f0Delta="));
    delta_line = delta_line.substr(0, delta_line.find('\n') + 1);
    // Simpson's rule with weights 1, 4, 2, ..., 4, 1. The first point counts once, and each pass
    // adds 4 times one point and 2 times the next. The end point has then been added twice, so it
    // is subtracted once before the factor Delta/3. For bounds 0 and 4 the step is 0.1 and tIter
    // starts at 0.1 and grows by 0.2. Reversed bounds are swapped and Direction restores the sign.
    // A step of zero is handled apart, since the loop would never advance.
    EXPECT_EQ(text,
              "double F__f0(\n"
              "     double a ,\n"
              "     double t )\n"
              "{\n"
              "    return (a*t);\n"
              "}\n"
              "\n"
              "double F__f0Integral(\n"
              "     double a ,\n"
              "     double t_start ,\n"
              "     double t_end )\n"
              "{\n"
              "    double t;\n"
              "    double F__f0Delta;\n"
              "    double F__f0Direction = 1;\n"
              "    double F__f0Ret;\n"
              "    double tIter;\n"
              "    double F__f0Delta2;\n"
              "    F__f0Ret = 0;\n" +
                  delta_line +
                  "if (F__f0Delta==0)\n"
                  "{\n"
                  "        F__f0Ret = 0;\n"
                  "}\n"
                  "else\n"
                  "{\n"
                  "    if (F__f0Delta<0)\n"
                  "    {\n"
                  "            double F__f0uu;\n"
                  "            F__f0uu = t_start;\n"
                  "            t_start = t_end;\n"
                  "            t_end = F__f0uu;\n"
                  "            F__f0Direction = -1;\n"
                  "            F__f0Delta = -F__f0Delta;\n"
                  "    }\n"
                  "    else\n"
                  "    {\n"
                  "            F__f0Direction = 1;\n"
                  "    }\n"
                  "        t = t_start;\n"
                  "        F__f0Ret = F__f0(a,t);\n"
                  "        F__f0Delta2 = F__f0Delta*2;\n"
                  "    for(tIter = t_start+F__f0Delta;tIter<=t_end;tIter+= F__f0Delta2)\n"
                  "    {\n"
                  "            t = tIter;\n"
                  "            F__f0Ret = F__f0Ret+4*F__f0(a,t);\n"
                  "            t = t+F__f0Delta;\n"
                  "            F__f0Ret = F__f0Ret+2*F__f0(a,t);\n"
                  "    }\n"
                  "        t = t_end;\n"
                  "        F__f0Ret = F__f0Ret-F__f0(a,t);\n"
                  "        F__f0Ret = F__f0Ret*F__f0Delta/3.0;\n"
                  "}\n"
                  "    F__f0Ret = F__f0Ret*F__f0Direction;\n"
                  "    return F__f0Ret;\n"
                  "}\n"
                  "\n"
                  "F__f0Integral(a,lo,hi)");
    // The step is the width over 40, whatever form the quotient prints in.
    EXPECT_NE(delta_line.find("t_end"), std::string::npos) << delta_line;
    EXPECT_NE(delta_line.find("t_start"), std::string::npos) << delta_line;
    // A division by 40 and a multiplication by 1/40 = 0.025 are both accepted.
    EXPECT_TRUE(delta_line.find("40") != std::string::npos || delta_line.find("0.025") != std::string::npos)
        << delta_line;
}

TEST(CCodeGeneratorAuxiliary, DerivativeOfAUserFunctionComesBeforeIt) {
    SymScalar u = Var("u"), z = Var("z");
    SymFunction g = UserFunction("g", u, MakeProduct(u, u));
    SymFunction dg(new SymDerivativeFunction(g));
    // Both prototypes come first, which is what allows D_g to be defined ahead of g although it
    // calls g. The derivative is a central difference: for g = u*u at 3 it is ((3+h)*(3+h) -
    // (3-h)*(3-h)) / (2*h) = 12*h / (2*h) = 6.
    SymScalar e = MakeSum(Apply(dg, z), Apply(g, z));
    CCodeGenerator c;
    EXPECT_EQ(Narrow(c.GenerateFunctionOrInline(CEString(), e)),
              "double g(double);\n"
              "\n"
              "double D_g(double);\n"
              "\n"
              "double D_g(\n"
              "     double x )\n"
              "{\n"
              "    double ret = 0;\n"
              "    double h = 1e-05;\n"
              "    ret = g(x + h);\n"
              "    ret = ret - g(x - h);\n"
              "    ret = ret / (2*h) ;\n"
              "    return ret;\n"
              "}\n"
              "\n"
              "double g(\n"
              "     double u )\n"
              "{\n"
              "    return (u*u);\n"
              "}\n"
              "\n"
              "(D_g(z)+g(z))");
    EXPECT_TRUE(c.ContainsFunctionWithName(SCName(CEString("g"))));
    EXPECT_TRUE(c.ContainsFunctionWithName(dg->Name()));
    // The call to g inside D_g counts as defined, because g has a body and is written in the same
    // text.
    EXPECT_TRUE(c.undefined_functions.empty());
}

TEST(CCodeGeneratorAuxiliary, UserFunctionsAreWrittenOnceAndDanglingCallsAreListed) {
    SymScalar u = Var("u"), z = Var("z");
    SymFunction g = UserFunction("g", u, MakeSum(u, SymScalar(1)));
    // A function known by name only. Its derivative can still be generated, because the difference
    // quotient needs just calls to k and no body.
    SymFunction opaque(new SymGenericFunction(SCName(CEString("k"))));
    SymFunction d_opaque(new SymDerivativeFunction(opaque));
    SymScalar e =
        MakeSum(MakeSum(Apply(g, z), Apply(g, MakeProduct(z, z))), MakeSum(Apply(opaque, z), Apply(d_opaque, z)));
    CCodeGenerator c;
    // Set beforehand to show that generation restores the caller's value; starting from false
    // could not tell restoring from clearing.
    c.in_auxiliary_function = true;
    std::string text = Narrow(c.GenerateFunctionOrInline(CEString(), e));
    EXPECT_TRUE(c.in_auxiliary_function) << "the flag comes back as it was";
    // Equal first and last positions mean one definition for the two applications of g. The line
    // break in the pattern keeps the prototype "double g(double);" from matching.
    EXPECT_EQ(text.find("double g(\n"), text.rfind("double g(\n")) << text;
    EXPECT_NE(text.find("g(z)"), std::string::npos) << text;
    // The outer parentheses belong to the call and the inner ones to the product, which prints its
    // own.
    EXPECT_NE(text.find("g((z*z))"), std::string::npos) << text;
    // k has no body: its call stays, and is reported; its derivative is
    // written and calls it.
    EXPECT_EQ(text.find("double k("), std::string::npos) << text;
    EXPECT_NE(text.find("double D_k(\n"), std::string::npos) << text;
    // The name appears once although k is called both in the expression and from D_k.
    ASSERT_EQ(c.undefined_functions.size(), 1u);
    EXPECT_EQ(Narrow(c.undefined_functions[0]), "k");

    CCodeGenerator fresh;
    // The return value tells whether the function was newly recorded: false for k, which has no
    // body, true for the first g and false when g comes again. The flag has to be false after
    // refusals as well as after success.
    EXPECT_FALSE(fresh.AddFunction(opaque, false));
    EXPECT_FALSE(fresh.in_auxiliary_function);
    EXPECT_TRUE(fresh.AddFunction(g, false));
    EXPECT_FALSE(fresh.AddFunction(g, false)) << "recorded once";
    EXPECT_FALSE(fresh.in_auxiliary_function);
}

// A function whose body applies itself is written once; the application
// inside it calls it.
TEST(CCodeGeneratorAuxiliary, SelfApplyingFunctionIsWrittenOnce) {
    SymScalar u = Var("u"), z = Var("z");
    // The object is created without a body and kept as a raw pointer, since the body applies r and
    // can only be built once r exists. The pointer stays usable while r holds the object.
    auto* generic = new SymGenericFunction(SCName(CEString("r")));
    SymFunction r(generic);
    // Here r(u) = u + r(u-1). If the inner application asked for another definition of r,
    // generation would not come to an end.
    generic->SetBody(u, MakeSum(u, Apply(r, MakeSum(u, SymScalar(-1)))));
    CCodeGenerator c;
    SymScalar e = Apply(r, z);
    std::string text = Narrow(c.GenerateFunctionOrInline(CEString(), e));
    EXPECT_EQ(text.find("double r(\n"), text.rfind("double r(\n")) << text;
    EXPECT_NE(text.find("double r(double);"), std::string::npos) << text;
    EXPECT_TRUE(c.undefined_functions.empty());
    // The body applies r, which refers back to the same object; taking the body away undoes that
    // cycle while r still holds the object.
    generic->RemoveBody();
}

// A sum inside a sum, and a sum inside a user function: the function a call
// needs is written before the function that calls it.
TEST(CCodeGeneratorAuxiliary, NestedAuxiliaryFunctionsPrecedeTheirCallers) {
    SymScalar n = Var("n"), m = Var("m"), u = Var("u"), z = Var("z");
    // The inner sum runs to n, the index of the outer one, so it is part of the outer summand.
    // Numbers are given from the outside in, f0 to the outer sum and f1 to the inner, but F__f1Sum
    // has to be written first because F__f0 calls it.
    SymScalar inner = SumOf(MakeProduct(n, m), m, SymScalar(1), n);
    SymScalar outer = SumOf(inner, n, SymScalar(1), SymScalar(3));
    CCodeGenerator c;
    std::string text = Narrow(c.GenerateFunctionOrInline(CEString(), outer));
    EXPECT_LT(text.find("double F__f1Sum("), text.find("double F__f0(")) << text;

    SymFunction g = UserFunction("g", u, SumOf(MakeProduct(u, n), n, SymScalar(1), SymScalar(2)));
    // A second generator starts numbering at 0 again, so the sum inside g is F__f0Sum. User
    // functions keep their own names and take no number.
    CCodeGenerator d;
    SymScalar applied = Apply(g, z);
    text = Narrow(d.GenerateFunctionOrInline(CEString(), applied));
    // The pattern matches the definition of g and not its prototype, which may stand earlier in
    // the text.
    EXPECT_LT(text.find("double F__f0Sum("), text.find("double g(\n")) << text;
}

// ---- identifiers ----

TEST(CodeGeneratorIdentifiers, ValidNamesStayOthersAreMangled) {
    struct Case {
        char const* name;
        char const* expected;
    };
    CCodeGenerator c;
    // A mangled name gets the prefix u__, each underscore in it is doubled, and a character that
    // is no letter, digit or underscore becomes _x, its hexadecimal code and _. So "a'" gives
    // u__a_x27_ and "D_f" gives u__D__f. The doubling keeps a real underscore apart from the start
    // of such a code. "_x" may stay while "_X" and "__x" may not, because C reserves an underscore
    // followed by a capital or by another underscore. A name that already begins with u__ is
    // mangled again, or it could equal the result for another name.
    Case cases[] = {
        {"x", "x"},
        {"_x", "_x"},
        // Names of the shapes the generator makes its own names in are mangled.
        {"F__f0Ret", "u__F____f0Ret"},
        {"D_f", "u__D__f"},
        {"xIter", "u__xIter"},
        {"t_start", "u__t__start"},
        {"alpha2", "alpha2"},
        {"", ""},
        {"a'", "u__a_x27_"},
        {"f'", "u__f_x27_"},
        {"x y", "u__x_x20_y"},
        {"x);exit(1);(", "u__x_x29__x3b_exit_x28_1_x29__x3b__x28_"},
        {"int", "u__int"},
        {"sin", "u__sin"},
        {"INFINITY", "u__INFINITY"},
        {"3a", "u__3a"},
        {"_X", "u____X"},
        {"__x", "u______x"},
        {"u__a", "u__u____a"},
    };
    std::set<std::string> outputs;
    for (Case const& row : cases) {
        std::string out = Narrow(c.IdentifierName(CEString(row.name)));
        EXPECT_EQ(out, row.expected) << row.name;
        // The insertion fails if the output is already in the set. Two names with one output would
        // turn two variables into one in the generated code.
        EXPECT_TRUE(outputs.insert(out).second) << "two names share " << out;
    }
    // A user function must not be hidden by the locals of its derivative.
    for (char const* local : {"x", "h", "ret"})
        EXPECT_EQ(Narrow(c.FunctionIdentifierName(CEString(local))), std::string("u__") + local);
    // The stricter rule for functions affects only names that clash: x is left alone as a variable
    // but becomes u__x as a function, while g is the same under both.
    EXPECT_EQ(Narrow(c.FunctionIdentifierName(CEString("g"))), "g");
    // Non-ASCII letters are written by their code.
    EXPECT_EQ(Narrow(c.IdentifierName(CEString(L"\u00e9t\u00e9"))), "u___xe9_t_xe9_");
    // The name of a variable goes through the rule wherever it is printed.
    SymScalar hostile = Var("x y");
    // Parameter lists and bodies both need this mangled form; if one of them printed the raw name,
    // the function would refer to a variable it does not declare.
    EXPECT_EQ(Narrow(hostile->AsCodeString(c)), "u__x_x20_y");
}

} // namespace
