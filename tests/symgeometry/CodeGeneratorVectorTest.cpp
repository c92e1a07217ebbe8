// The drivers that write vectors: inline assignments, procedures and pure
// functions, and the support code put in front of them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../codegen/CodeGenTestSupport.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"
#include "symgeometry/SymCoregeom.h"

namespace {

using namespace codegen_test;

SymScalar Equation(SymScalar const& left, SymScalar const& right) { return SymScalar(new EqualRValue(left, right)); }

std::string NameOf(RValue* node) { return Narrow(node->AsString(15)); }

// Expected lines are built with the same printing call that Recorder uses, so the tests check
// which definition is written and when, not how it is spelled.
std::string DefinitionOf(SymScalar const& variable) {
    return Narrow(As<RVIntermediateVariable>(variable.GetRValue())->Definition().AsString(15));
}

// Records the frame operations a driver calls, in order.
template <class Base>
class Recorder : public Base {
public:
    using Base::AddLocalDeclarationLine;
    // Like most overrides here it records the call without forwarding to Base, so the usual text
    // is absent from the fragment. The using declaration above keeps Base's other
    // AddLocalDeclarationLine overloads visible, which the override below would otherwise hide.
    void AddProcedureName(CEString const& name, codefragment&, int no_parameters, bool) override {
        calls.push_back("name " + Narrow(name) + " " + std::to_string(no_parameters));
    }
    void AddVectorFunctionName(CEString const& name, codefragment&, int) override {
        calls.push_back("vector name " + Narrow(name));
    }
    // "last" marks the final input and "more" says that outputs come after it. Both can hold at
    // once, as in "in b last more", where a parameter list must still go on.
    void AddInputParameter(RValue* node, codefragment&, bool last, bool more_follow) override {
        calls.push_back("in " + NameOf(node) + (last ? " last" : "") + (more_follow ? " more" : ""));
    }
    void AddOutputParameter(RValue* node, codefragment&, bool last) override {
        calls.push_back("out " + NameOf(node) + (last ? " last" : ""));
    }
    void AddVectorOutputParameter(CEString const& result_name, codefragment&) override {
        calls.push_back("result " + Narrow(result_name));
    }
    void AddLocalDeclarationLine(RVIntermediateVariable* variable, codefragment&) override {
        calls.push_back("local " + NameOf(variable));
    }
    // The one override that also writes text. The word "code" in the result therefore counts the
    // assignments, and whatever else appears there comes from Base methods that are not
    // overridden.
    void AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) override {
        calls.push_back("line " + NameOf(variable) + " = " + Narrow(variable->Definition().AsString(15)));
        fragment.Add(CEString("code"));
    }
    void CreateProcedureFooter(CEString const& name, SymScalarList& outputs, codefragment&) override {
        calls.push_back("footer " + Narrow(name) + " " + std::to_string(outputs.Count()));
    }
    void CreateVectorFunctionFooter(CEString const& result_name, SymScalar& x, SymScalar& y, codefragment&) override {
        calls.push_back("vector footer " + Narrow(result_name) + " " + NameOf(x.GetRValue()) + " " +
                        NameOf(y.GetRValue()));
    }

    // Never cleared, so successive driver calls on one recorder add up. The equation test relies
    // on this, and the procedure test makes a new recorder for each case.
    std::vector<std::string> calls;
};

TEST(VectorDrivers, InlineAssignmentsPerLanguage) {
    // Neither component holds an intermediate variable, so GenerateFunctionOrInline takes the
    // inline form.
    SymVector v(Var("a"), SymScalar(2), false);
    struct Case {
        char const* language;
        std::unique_ptr<CodeGenerator> generator;
        // Expected text for an empty name, which leaves just the suffixes _x and _y as targets.
        char const* unnamed;
    };
    Case cases[] = {
        {"c", std::make_unique<CCodeGenerator>(), "    _x=a;\n    _y=2.0;\n"},
        {"cpp", std::make_unique<CppCodeGenerator>(), "    _x=a;\n    _y=2.0;\n"},
        {"csharp", std::make_unique<CSharpCodeGenerator>(), "    _x=a;\n    _y=2.0;\n"},
        {"java", std::make_unique<JavaCodeGenerator>(), "    _x=a;\n    _y=2.0;\n"},
        {"javascript", std::make_unique<JavaScriptCodeGenerator>(), "    _x=a;\n    _y=2.0;\n"},
        // A Matlab name begins with a letter.
        {"matlab", std::make_unique<MatlabCodeGenerator>(), "    u____x=a;\n    u____y=2.0;\n"},
        {"python", std::make_unique<PythonCodeGenerator>(), "_x=a\n_y=2.0\n"},
    };
    for (Case& c : cases)
        EXPECT_EQ(Narrow(c.generator->GenerateFunctionOrInline(CEString(), v)), c.unnamed) << c.language;

    // A given name goes in front of the suffix, so P yields P_x and P_y.
    CCodeGenerator named;
    EXPECT_EQ(Narrow(named.GenerateFunctionOrInline(CEString("P"), v)), "    P_x=a;\n    P_y=2.0;\n");
}

TEST(VectorDrivers, EquationComponentsGiveTheirRightHandSidesOnlyInPairs) {
    SymScalar a = Var("a");
    SymScalar b = Var("b");
    SymVector both(Equation(Var("X"), a), Equation(Var("Y"), b), false);
    // With an equation in x only, the component is kept whole: the expected line assigns the
    // printed equation to _x, not its right-hand side a.
    SymVector one(Equation(Var("X"), a), b, false);
    Recorder<CCodeGenerator> g;
    codefragment fragment;
    g.GenerateInlineCode(CEString(), both, fragment);
    g.GenerateInlineCode(CEString(), one, fragment);
    std::vector<std::string> expected = {"line _x = a", "line _y = b", "line _x = " + Narrow(one.x().AsString(15)),
                                         "line _y = b"};
    EXPECT_EQ(g.calls, expected);
}

TEST(VectorDrivers, AnIntermediateVariableInEitherComponentMakesAProcedure) {
    SymScalar a = Var("a");
    SymScalar b = Var("b");
    // s occurs in the vector only through t's definition. The driver must still find it, declare
    // it and write it before t.
    SymScalar s = Intermediate("s", a * b);
    SymScalar t = Intermediate("t", s + a);
    struct Case {
        char const* name;
        SymVector vector;
    };
    // b before a in the expression: inputs still come in canonical order.
    Case cases[] = {{"y only", SymVector(b + a, t, false)}, {"x only", SymVector(t, b + a, false)}};
    for (Case& c : cases) {
        Recorder<CCodeGenerator> g;
        CEString text = g.GenerateFunctionOrInline(CEString("P"), c.vector);
        // The two cases differ only in these component lines. The rest of the sequence is the same
        // whichever component holds t.
        std::string x_line = std::string("line P_x = ") + Narrow(c.vector.x().AsString(15));
        std::string y_line = std::string("line P_y = ") + Narrow(c.vector.y().AsString(15));
        // Parameters come first, then declarations, then definitions in order of dependence, and
        // last the components, which may use any of them.
        std::vector<std::string> expected = {"name P 0",
                                             "in a more",
                                             "in b last more",
                                             "out P_x",
                                             "out P_y last",
                                             "local P_x",
                                             "local P_y",
                                             "local s",
                                             "local t",
                                             "line s = " + DefinitionOf(s),
                                             "line t = " + DefinitionOf(t),
                                             x_line,
                                             y_line,
                                             "footer P 2"};
        EXPECT_EQ(g.calls, expected) << c.name;
        // C's body header opens the body and declares the outputs, then the locals.
        EXPECT_EQ(Narrow(text), "{\ncode\ncode\ncode\ncode\n") << c.name;
        // The procedure driver leaves its parameter indentation in the generator's state, where
        // the Python test below finds it still empty.
        EXPECT_EQ(Narrow(g.parameter_indent), "     ") << c.name;
    }
}

TEST(VectorDrivers, PythonWritesAPureFunctionWithAResultParameter) {
    SymScalar a = Var("a");
    SymScalar t = Intermediate("t", a * a);
    // a is an input and also the whole x component, so it appears both as a parameter and on the
    // right of "line _x = a".
    SymVector v(a, t, false);
    Recorder<PythonCodeGenerator> g;
    // Only the recorded calls matter here, so the returned text is dropped. The empty name gives
    // the result parameter _v, built like _x and _y.
    g.GenerateFunctionOrInline(CEString(), v);
    // The body header declares the outputs, then the locals.
    std::vector<std::string> expected = {"vector name ",
                                         "in a last more",
                                         "result _v",
                                         "local _x",
                                         "local _y",
                                         "local t",
                                         "line t = " + DefinitionOf(t),
                                         "line _x = a",
                                         "line _y = t",
                                         "vector footer _v _x _y"};
    EXPECT_EQ(g.calls, expected);
    // The pure function leaves the parameter indentation alone.
    EXPECT_EQ(Narrow(g.parameter_indent), "");
}

// Support code collected while writing goes in front: forward declarations,
// then auxiliary functions, then the vector's code.
class SupportWriter : public CCodeGenerator {
public:
    // Fills the auxiliary functions before the forward declarations, the reverse of the expected
    // output. The order in the result can therefore come only from the driver that joins the three
    // buffers.
    void AddCodeLine(RVIntermediateVariable* variable, codefragment& fragment) override {
        function_definitions.Add(CEString("aux ") + variable->NameVariable().AsString(15));
        forward_declarations.Add(CEString("fwd ") + variable->NameVariable().AsString(15));
        fragment.Add(CEString("code ") + variable->NameVariable().AsString(15));
    }
};

TEST(VectorDrivers, SupportCodeComesFirst) {
    SymVector v(Var("a"), Var("b"), false);
    SupportWriter g;
    // Within each group the x entry precedes the y entry, because the components are written in
    // that order.
    EXPECT_EQ(Narrow(g.GenerateFunctionOrInline(CEString(), v)), "fwd _x\nfwd _y\naux _x\naux _y\ncode _x\ncode _y\n");
}

TEST(VectorDrivers, InlineCodeOfAListDeclaresInputsAndWritesLocals) {
    SymScalar a = Var("a");
    SymScalar t = Intermediate("t", a + SymScalar(1));
    // u is itself the output. Its definition leads the driver to t and a, but no line for u is
    // expected, only the one for t.
    SymScalar u = Intermediate("u", t * a);
    SymScalarList outputs;
    outputs.add(u);
    class Declarations : public Recorder<CCodeGenerator> {
    public:
        // Catches the overload for plain variables, which is how the input a is declared. The
        // overload for intermediate variables stays with Recorder and would add "local t", so its
        // absence below shows that t is written without a declaration.
        void AddLocalDeclarationLine(RVVariable* variable, codefragment&) override {
            calls.push_back("declare " + NameOf(variable));
        }
        using Recorder<CCodeGenerator>::AddLocalDeclarationLine;
    } g;
    codefragment fragment;
    // The recorded calls are compared only after the driver has returned 0.
    EXPECT_EQ(g.GenerateInlineCode(outputs, fragment), 0);
    std::vector<std::string> expected = {"declare a", "line t = " + DefinitionOf(t)};
    EXPECT_EQ(g.calls, expected);
}

} // namespace

namespace {

using namespace codegen_test;

TEST(VectorDrivers, CProcedureLineByLine) {
    SymScalar a = Var("a");
    // t is the x component and also part of y, so it is computed once and reused. For a = 3 the
    // procedure gives t = 9, N_x = 9 and N_y = 12.
    SymScalar t = Intermediate("t", MakeProduct(a, a));
    SymVector v(t, MakeSum(t, a), false);
    CCodeGenerator c;
    // Uses the real C generator, so spacing and line breaks count. The components are computed in
    // the locals N_x and N_y and stored through the pointers N_x_ and N_y_ only at the end. The
    // trailing underscore keeps parameter and local apart.
    EXPECT_EQ(Narrow(c.GenerateFunctionOrInline(CEString("N"), v)),
              "void N(\n"
              "     double a ,\n"
              "     double *N_x_ ,\n"
              "     double *N_y_ )\n"
              "{\n"
              "    double N_x;\n"
              "    double N_y;\n"
              "    double t;\n"
              "    t=(a*a);\n"
              "    N_x=t;\n"
              "    N_y=(t+a);\n"
              "    *N_x_ = N_x;\n"
              "    *N_y_ = N_y;\n"
              "}\n");
    // A vector function returns the vector's own C text.
    SymVector plain(a, SymScalar(2), false);
    codefragment footer;
    c.CreateFunctionFooter(CEString("N"), plain, footer);
    EXPECT_EQ(Narrow(footer.text), "    return     _x=a;\n    _y=2.0;\n;\n}\n");
}

} // namespace
