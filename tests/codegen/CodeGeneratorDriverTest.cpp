// The drivers of page code and user functions: GenerateCode, the one-variable
// function writer, the record of defined functions, member-name printing and
// the rewriting of function calls for differential equations.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CodeGenTestSupport.h"
#include "algebra/AlgebraWork.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValuePrint.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"

namespace {

using namespace codegen_test;

TEST(CodeGeneratorPageDrivers, GenerateCodeWritesAProcedureWithMemberNames) {
    SymScalar a = Var("a", 2.0);
    SymScalar t = Intermediate("t", MakeProduct(a, a));
    SymScalar out = Intermediate("out", MakeSum(t, SymScalar(1)));
    SymScalarList outputs;
    outputs.add(out);
    CCodeGenerator c;
    c.function_definitions.Add(CEString("// support"));
    codefragment fragment;
    codefragment extra;
    extra.Add(CEString("    // extra"));
    EXPECT_EQ(c.GenerateCode(CEString("update"), outputs, fragment, extra, true), 0);
    // Outputs and inputs alike are members while the procedure is written.
    EXPECT_EQ(Narrow(fragment.text),
              "// support\n"
              "void update(\n"
              " double this.a ,\n"
              " double *this.out_ )\n"
              "{\n"
              "    double this.out;\n"
              "    double t;\n"
              "    // extra\n"
              "    t=(this.a*this.a);\n"
              "    *this.out_ = this.out;\n"
              "}\n");
    EXPECT_EQ(Narrow(a->AsCodeString(c)), "a") << "member names are switched off again";
    EXPECT_EQ(Narrow(c.parameter_indent), " ");

    // Without member names, and the list form: declarations of the inputs, code lines of the locals.
    codefragment plain;
    EXPECT_EQ(c.GenerateInlineCode(outputs, plain), 0);
    EXPECT_EQ(Narrow(plain.text), "    double a = 2;\n    t=(a*a);\n");
}

SymFunction UserFunction(char const* name, SymScalar const& parameter, SymScalar const& body) {
    return SymFunction(new SymGenericFunction(SCName(CEString(name)), parameter, body));
}

TEST(CodeGeneratorPageDrivers, OneVariableFunctions) {
    SymScalar u = Var("u");
    SymScalar k = Var("k", 0.5);
    struct Case {
        char const* label;
        SymScalar expression;
        bool parameters_only;
        char const* expected;
    };
    Case cases[] = {
        {"other free variables are declared with their values", MakeProduct(k, u), false,
         "double g(\n     double u )\n{\n    double k = 0.5;\n    return (k*u);\n}\n"},
        {"or left to the enclosing code", MakeProduct(k, u), true,
         "double g(\n     double u )\n{\n    return (k*u);\n}\n"},
        {"the identity", u, false, "double g(\n     double u )\n{\n    return u;\n}\n"},
        {"an intermediate variable is computed before it is returned", Intermediate("s", MakeSum(u, u)), false,
         "double g(\n     double u )\n{\n    double s;\n    s=(u+u);\n    return s;\n}\n"},
    };
    for (Case& row : cases) {
        CCodeGenerator c;
        codefragment fragment;
        EXPECT_EQ(
            c.GenerateFunctionSingleVariable(CEString("g"), row.expression, u, fragment, row.parameters_only, false),
            0);
        EXPECT_EQ(Narrow(fragment.text), row.expected) << row.label;
    }
}

TEST(CodeGeneratorPageDrivers, DefinedFunctionsAreRecordedOncePerName) {
    SymScalar u = Var("u"), x = Var("x");
    SymFunction g = UserFunction("g", u, u);
    SymFunction other_g = UserFunction("g", u, MakeProduct(u, u));
    SymFunction h = UserFunction("h", u, u);
    CCodeGenerator c;
    EXPECT_FALSE(c.ContainsFunctionWithName(SCName(CEString("g"))));
    SymScalar first(new FunctionApplication(g, x));
    SymScalar second(new FunctionApplication(other_g, x));
    SymScalar third(new FunctionApplication(h, x));
    c.AddDefinedFunction(As<FunctionApplication>(first.GetRValue()));
    c.AddDefinedFunction(As<FunctionApplication>(second.GetRValue()));
    c.AddDefinedFunction(As<FunctionApplication>(third.GetRValue()));
    EXPECT_EQ(c.defined_functions.Count(), 2);
    EXPECT_TRUE(c.ContainsFunctionWithName(SCName(CEString("g"))));
    EXPECT_TRUE(c.ContainsFunctionWithName(SCName(CEString("h"))));
    EXPECT_FALSE(c.ContainsFunctionWithName(SCName(CEString("k"))));
}

TEST(CodeGeneratorPageDrivers, FunctionCallsBecomePlainVariablesInPrivateCopies) {
    SymScalar t = Var("t"), c = Var("c");
    SymScalar u = Var("u");
    SymFunction y = UserFunction("y", u, u);
    SymScalar call(new FunctionApplication(y, t));
    SymScalar state = Intermediate("ODEX[0]", call);
    SymScalar derivative = Intermediate("ODEY0", MakeProduct(c, call));
    SymScalarList locals;
    locals.add(derivative);
    locals.add(c);
    SymScalarList functions;
    functions.add(state);
    CCodeGenerator generator;
    generator.ReplaceFunctionCalls(locals, functions);
    ASSERT_EQ(locals.Count(), 1) << "only intermediate variables go on";
    auto* kept = As<RVIntermediateVariable>(locals.first()->GetRValue());
    EXPECT_NE(static_cast<RValue*>(kept), derivative.GetRValue()) << "a private copy";
    EXPECT_EQ(Narrow(kept->Definition().AsString(15)), "(c*ODEX[0])");
    EXPECT_EQ(Narrow(As<RVIntermediateVariable>(derivative.GetRValue())->Definition().AsString(15)), "(c*y(t))")
        << "the shared node is left as it was";
}

// A point function of the page model: one function of its variable, with
// the intermediate variables that depend on it as locals.
TEST(CodeGeneratorPageDrivers, ClosureOfOneVariable) {
    SymScalar v = Var("v"), a = Var("a");
    SymScalar w = Intermediate("w", MakeProduct(v, v));
    SymScalar k = Intermediate("k", MakeProduct(a, a));
    SymScalar e = MakeSum(MakeProduct(w, k), v);
    CCodeGenerator c;
    codefragment fragment;
    c.GenerateFunctionClosureSingleVariable(CEString("pf"), e, v, fragment);
    // k does not depend on v: the enclosing code computes it.
    EXPECT_EQ(Narrow(fragment.text),
              "double pf(\ndouble v )\n{\n    double w;\n    w=(v*v);\n    return ((w*k)+v);\n}\n");
    EXPECT_FALSE(c.in_auxiliary_function);
    codefragment identity;
    c.GenerateFunctionClosureSingleVariable(CEString("id"), v, v, identity);
    EXPECT_EQ(Narrow(identity.text), "double id(\ndouble v )\n{\n    return v;\n}\n");
}

// The list of differential equations hands itself to the generator with the
// fixed names of the function and its arrays.
TEST(CodeGeneratorPageDrivers, EquationListsPrintThroughTheGenerator) {
    class Recording : public CCodeGenerator {
    public:
        CEString GenerateDifferentialEquations(ODEListRValue const* equations, CEString const& function_name,
                                               CEString const& state_name, CEString const& time_name) override {
            seen = equations;
            return function_name + CEString(" ") + state_name + CEString(" ") + time_name;
        }
        ODEListRValue const* seen = nullptr;
    };
    SymScalarList entries;
    entries.add(SymScalar(new EqualRValue(Var("y"), Var("t"))));
    SymScalar list(new ODEListRValue(entries));
    Recording g;
    EXPECT_EQ(Narrow(list->AsCodeString(g)), "ODEFunction ODEY ODEX");
    EXPECT_EQ(g.seen, list.GetRValue());
    CCodeGenerator c;
    EXPECT_EQ(Narrow(list->AsCodeString(c)), "void ODEFunction (double t,double* ODEX,double* ODEY)\n{\n}\n")
        << "an entry that is no differential equation writes nothing into the body";
}

} // namespace

// A definition built by substitution holds one node under many parents: s(k+1) = s(k) + s(k) * y
// holds s(k) twice, so that written out it has 2^k leaves x. The page evaluates each line and
// lists its variables; both grow with the distinct nodes, not with the tree written out.
TEST(CodeGeneratorPageDrivers, SharedSubexpressionsAreWalkedOnce) {
    for (int const depth : {10, 14, 18}) {
        SymScalar const x = Var("x", 0.5);
        SymScalar const y = Var("y", 0.25);
        SymScalar s = x;
        double value = 0.5;
        for (int k = 0; k < depth; ++k) {
            s = MakeSum(s, MakeProduct(s, y));
            value += value * 0.25;
        }
        SymScalarList outputs;
        outputs.add(Intermediate("o", s));
        JavaScriptAppletCodeGenerator page;
        codefragment fragment, extra;
        uint64_t const before = AlgebraWorkDone();
        page.GenerateCode(CEString("recalc"), outputs, fragment, extra, false);
        uint64_t const work = AlgebraWorkDone() - before;
        EXPECT_LT(work, 100u * static_cast<unsigned>(depth)) << "depth " << depth;
        std::string const text = Narrow(fragment.text);
        EXPECT_NE(text.find("o="), std::string::npos) << text.substr(0, 200);
        EXPECT_NEAR(outputs.Item(0)->RealValue().AsDouble(), value, 1e-9 * value) << "depth " << depth;
    }
}

namespace {
// The same sum written out as a tree: each occurrence of s(k) a node of its own.
SymScalar UnsharedChain(int depth, SymScalar const& x, SymScalar const& y) {
    if (depth == 0) return x;
    return MakeSum(UnsharedChain(depth - 1, x, y), MakeProduct(UnsharedChain(depth - 1, x, y), y));
}
} // namespace

// The page writes each line in two forms, as built and evaluated, to keep the shorter: each form
// prints a shared node once and appends its text at the other occurrences, so that the page is
// the one the same sum without shared nodes gives.
TEST(CodeGeneratorPageDrivers, SharedSubexpressionsArePrintedOnce) {
    for (int const depth : {10, 12, 14}) {
        SymScalar const x = Var("x", 0.5);
        SymScalar const y = Var("y", 0.25);
        SymScalar shared = x;
        for (int k = 0; k < depth; ++k) shared = MakeSum(shared, MakeProduct(shared, y));
        std::string pages[2];
        int64_t prints = 0;
        for (int tree = 0; tree < 2; ++tree) {
            SymScalarList outputs;
            outputs.add(Intermediate("o", tree ? UnsharedChain(depth, x, y) : shared));
            JavaScriptAppletCodeGenerator page;
            codefragment fragment, extra;
            int64_t const before = NodePrintsDone();
            page.GenerateCode(CEString("recalc"), outputs, fragment, extra, false);
            if (!tree) prints = NodePrintsDone() - before;
            pages[tree] = Narrow(fragment.text);
        }
        EXPECT_LT(prints, 100 * depth) << "depth " << depth;
        EXPECT_NE(pages[0].find("o="), std::string::npos) << pages[0].substr(0, 200);
        EXPECT_EQ(pages[0], pages[1]) << "depth " << depth;
    }
}
