// The generated-text fragment, the generator base operations, the
// per-generator vocabulary and the scalar drivers.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CodeGenTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctions.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"

namespace {

using namespace codegen_test;

// Each level adds four blanks. An empty line at level 2 still gets its eight blanks, and a
// negative level counts as 0.
TEST(CodeFragment, AddIndentsByLevelAndEndsEveryLine) {
    struct Case {
        int level;
        char const* line;
        char const* expected;
    };
    for (Case const& c :
         {Case{0, "x = 1;", "x = 1;\n"}, Case{2, "", "        \n"}, Case{1, "y", "    y\n"}, Case{-1, "z", "z\n"}}) {
        codefragment fragment;
        fragment.level = c.level;
        fragment.Add(CEString(c.line));
        EXPECT_EQ(Narrow(fragment.text), c.expected) << "level " << c.level;
    }
}

TEST(CodeFragment, PrependPutsTheOtherTextFirst) {
    codefragment body;
    body.Add(CEString("second"));
    codefragment empty;
    // An empty fragment adds nothing, not even a blank line; otherwise the other text lands in
    // front with its line ends as they are.
    body.Prepend(empty);
    EXPECT_EQ(Narrow(body.text), "second\n");
    codefragment head;
    head.Add(CEString("first"));
    body.Prepend(head);
    EXPECT_EQ(Narrow(body.text), "first\nsecond\n");
}

TEST(CodeGeneratorBase, FreshFieldsAndFunctionNames) {
    CCodeGenerator generator;
    EXPECT_EQ(generator.number_digits, 15);
    EXPECT_EQ(generator.function_count, 0);
    EXPECT_TRUE(generator.parameter_indent.empty());
    EXPECT_FALSE(generator.in_auxiliary_function);
    // The name takes the current function_count and moves it on, so two calls on one generator
    // never give the same name. A new generator starts at 0 again.
    EXPECT_EQ(Narrow(generator.NewFunctionName()), "F__f0");
    EXPECT_EQ(Narrow(generator.NewFunctionName()), "F__f1");
    EXPECT_EQ(Narrow(CodeGenerator::tab), "    ");
    MathematicaCodeGenerator mathematica;
    EXPECT_EQ(Narrow(mathematica.body_indent), "    ");
    LuaCodeGenerator lua;
    EXPECT_TRUE(lua.math_library);
    JavaCodeGenerator java;
    EXPECT_FALSE(java.applet_style);
}

TEST(CodeGeneratorBase, ListsAndArrayAccess) {
    SymScalarList empty;
    MapleCodeGenerator maple;
    EXPECT_EQ(Narrow(maple.CreateList(empty)), "[]");
    SymScalarList items;
    items.add(Var("a"));
    items.add(SymScalar(2));
    // These notations keep the integer 2 as "2", whereas the C and Python generators write it as
    // "2.0".
    EXPECT_EQ(Narrow(maple.CreateList(items)), "[a, 2]");
    MathematicaCodeGenerator mathematica;
    EXPECT_EQ(Narrow(mathematica.CreateList(items)), "{a, 2}");

    CCodeGenerator c;
    VBCodeGenerator vb;
    MatlabCodeGenerator matlab;
    LuaCodeGenerator lua;
    EXPECT_EQ(Narrow(c.ArrayAccess(CEString("v"), CEString("2"))), "v[2]");
    EXPECT_EQ(Narrow(vb.ArrayAccess(CEString("v"), CEString("2"))), "v(2)");
    EXPECT_EQ(Narrow(matlab.ArrayAccess(CEString("v"), CEString("2"))), "v(2)");
    // ArrayAccess puts the index text in unchanged, so "2" means the third element in C and the
    // second in Matlab. Code that counts elements has to start from ArrayIndexStart to reach the
    // right one. VB shares its round brackets with Matlab but its start with C.
    EXPECT_EQ(c.ArrayIndexStart(), 0);
    EXPECT_EQ(vb.ArrayIndexStart(), 0);
    EXPECT_EQ(lua.ArrayIndexStart(), 1);
    EXPECT_EQ(matlab.ArrayIndexStart(), 1);
}

// One row per generator: the names that expression nodes ask for.
TEST(CodeGeneratorVocabulary, NamesPerGenerator) {
    struct Row {
        char const* label;
        // Shared ownership makes a row copyable, which filling a vector from a braced list
        // requires.
        std::shared_ptr<CodeGenerator> generator;
        char const* pi;
        char const* power;
        char const* abs;
        char const* atan2;
        char const* logical; // not, and, or joined by blanks
        char const* signum;  // of the argument s
    };
    auto lua_bare = std::make_shared<LuaCodeGenerator>();
    // Without the library flag the function names lose their "math." prefix, but pi is still
    // written as math.pi.
    lua_bare->math_library = false;
    auto java_applet = std::make_shared<JavaCodeGenerator>();
    // Among the names checked here the applet style changes only the power function, to safePow.
    java_applet->applet_style = true;
    std::vector<Row> rows = {
        {"maple", std::make_shared<MapleCodeGenerator>(), "3.1415926535897932", "pow", "abs", "atan2", "! && ||",
         "(s<0?-1:1)"},
        {"c", std::make_shared<CCodeGenerator>(), "3.1415926535897932", "pow", "abs", "atan2", "! && ||", "(s<0?-1:1)"},
        {"cpp", std::make_shared<CppCodeGenerator>(), "3.1415926535897932", "pow", "abs", "atan2", "! && ||",
         "(s<0?-1:1)"},
        {"csharp", std::make_shared<CSharpCodeGenerator>(), "Math.PI", "Math.Pow", "Math.Abs", "Math.Atan2", "! && ||",
         "(s<0?-1:1)"},
        {"java", std::make_shared<JavaCodeGenerator>(), "Math.PI", "Math.pow", "Math.abs", "Math.atan2", "! && ||",
         "(s<0?-1:1)"},
        {"java applet", java_applet, "Math.PI", "safePow", "Math.abs", "Math.atan2", "! && ||", "(s<0?-1:1)"},
        {"javascript", std::make_shared<JavaScriptCodeGenerator>(), "Math.PI", "Math.pow", "Math.abs", "Math.atan2",
         "! && ||", "(s<0?-1:1)"},
        {"actionscript", std::make_shared<ActionScriptCodeGenerator>(), "Math.PI", "Math.pow", "Math.abs", "Math.atan2",
         "! && ||", "(s<0?-1:1)"},
        {"python", std::make_shared<PythonCodeGenerator>(), "math.pi", "math.pow", "math.fabs", "math.atan2",
         "not and or", "(-1 if s<0 else 1)"},
        {"vb", std::make_shared<VBCodeGenerator>(), "Math.Pi", "Math.Pow", "Math.Abs", "Math.Atan2", "Not And Or",
         "IIf(s<0,-1,1)"},
        {"vba", std::make_shared<VBACodeGenerator>(), "3.1415926535897932", "pow", "abs", "atan2", "Not And Or",
         "IIf(s<0,-1,1)"},
        {"lua", std::make_shared<LuaCodeGenerator>(), "math.pi", "math.pow", "math.abs", "math.atan2", "not and or",
         "(s<0 and -1 or 1)"},
        {"lua bare", lua_bare, "math.pi", "pow", "abs", "atan2", "not and or", "(s<0 and -1 or 1)"},
        {"matlab", std::make_shared<MatlabCodeGenerator>(), "3.1415926535897932", "power", "abs", "atan2", "! && ||",
         "(2*(s>=0)-1)"},
    };
    for (Row const& row : rows) {
        CodeGenerator& g = *row.generator;
        EXPECT_EQ(Narrow(g.Pi()), row.pi) << row.label;
        EXPECT_EQ(Narrow(g.PowerName()), row.power) << row.label;
        EXPECT_EQ(Narrow(g.AbsName()), row.abs) << row.label;
        EXPECT_EQ(Narrow(g.ATan2Name()), row.atan2) << row.label;
        // Every form gives 1 for an argument of zero. The Matlab form has no conditional: s = 0
        // gives 2*1-1 = 1 and s = -3 gives 2*0-1 = -1.
        EXPECT_EQ(Narrow(g.Signum(CEString("s"))), row.signum) << row.label;
        EXPECT_EQ(
            Narrow(g.LogicalNotSymbol() + CEString(" ") + g.LogicalAndSymbol() + CEString(" ") + g.LogicalOrSymbol()),
            row.logical)
            << row.label;
        EXPECT_EQ(Narrow(g.AssignmentOperator()), "=") << row.label;
    }
}

TEST(CodeGeneratorVocabulary, FlagsTypesAndOutputNames) {
    CCodeGenerator c;
    JavaCodeGenerator java;
    VBACodeGenerator vba;
    MatlabCodeGenerator matlab;
    PythonCodeGenerator python;
    CppCodeGenerator cpp;
    // These flags tell function nodes whether they may write a call by name. Where one is false,
    // the node writes an equivalent formula instead, as the FunctionCode test shows for sinh in
    // Java and asin in VBA.
    EXPECT_TRUE(c.HandleHyperbolics());
    EXPECT_FALSE(c.HandleArcHyperbolics());
    EXPECT_TRUE(c.HandleArcSin());
    EXPECT_FALSE(java.HandleHyperbolics());
    EXPECT_TRUE(java.HandleArcSin());
    EXPECT_FALSE(vba.HandleHyperbolics());
    EXPECT_FALSE(vba.HandleArcSin());
    EXPECT_TRUE(matlab.HandleArcHyperbolics());
    EXPECT_TRUE(python.ShouldUsePureFunction());
    EXPECT_FALSE(c.ShouldUsePureFunction());
    EXPECT_EQ(Narrow(c.ScalarType()), "double ");
    EXPECT_EQ(Narrow(c.ArrayType()), "double* ");
    EXPECT_EQ(Narrow(java.ArrayType()), "double[] ");
    EXPECT_EQ(Narrow(python.ScalarType()), "");
    CEString x("x");
    // The C form includes the dereference, since a C function returns its outputs through
    // pointers; the other two need only the trailing underscore that sets the output apart from
    // the local x.
    EXPECT_EQ(Narrow(c.OutputName(x)), "*x_");
    EXPECT_EQ(Narrow(cpp.OutputName(x)), "x_");
    EXPECT_EQ(Narrow(python.OutputName(x)), "x_");
    JavaScriptCodeGenerator js;
    // The declaration opens the body and writes "return", so the caller adds just the expression
    // and then the end, which closes the brace.
    EXPECT_EQ(Narrow(js.AnonymousFunctionDeclaration(CEString("t")) + CEString("1") + js.AnonymousFunctionEnd()),
              "function(t) {return 1}");
    // C has no anonymous functions, and the empty string says so.
    EXPECT_EQ(Narrow(c.AnonymousFunctionDeclaration(CEString("t"))), "");
}

TEST(CodeGeneratorBase, RealLeavesUseTheGeneratorsDigits) {
    SymScalar negative(SCReal(-0.1234567890123456));
    CCodeGenerator c;
    // A negative number is written in brackets so that it can follow an operator: a minus sign
    // directly in front of -0.12 would otherwise read as a decrement in C. The default setting of
    // 15 still writes all sixteen digits of this value.
    EXPECT_EQ(Narrow(negative->AsCodeString(c)), "(-0.1234567890123456)");
    LuaCodeGenerator lua;
    lua.number_digits = 2;
    EXPECT_EQ(Narrow(negative->AsCodeString(lua)), "(-0.12)");
    SymScalar positive(SCReal(2.5));
    EXPECT_EQ(Narrow(positive->AsCodeString(c)), "2.5");
}

TEST(CodeGeneratorTemplates, BaseAndVbaForms) {
    // These templates work on finished text, not on nodes, so the operands arrive already printed.
    CCodeGenerator c;
    PythonCodeGenerator python;
    VBACodeGenerator vba;
    EXPECT_EQ(Narrow(c.Power(CEString("x"), CEString("6.0"))), "pow(x,6.0)");
    EXPECT_EQ(Narrow(python.Power(CEString("x"), CEString("6"))), "math.pow(x,6)");
    // VBA writes a power as an operator, so both operands are bracketed: a base of a+b would
    // otherwise have only b raised.
    EXPECT_EQ(Narrow(vba.Power(CEString("x"), CEString("6"))), "(x)^(6)");
    EXPECT_EQ(Narrow(c.ATan2(CEString("y"), CEString("x"))), "atan2(y,x)");
    // The quadrant-correct function VBA lacks, written in front of the result.
    EXPECT_EQ(Narrow(vba.ATan2(CEString("y"), CEString("x"))), "F__atan2(y,x)");
    // The text ends in an open colon. Another piece or a closing value has to follow before it is
    // a complete C expression.
    EXPECT_EQ(Narrow(c.Piece(CEString("c"), CEString("a"))), "c?a:");
    // Values closer to zero than 1.0e-7 count as zero: t = 1e-8 selects a and t = 1e-6 selects b.
    EXPECT_EQ(Narrow(c.IfZero(CEString("t"), CEString("a"), CEString("b"))), "fabs(t)<1.0e-7 ? a : b");
    EXPECT_EQ(Narrow(c.Signum(CEString("s"))), "(s<0?-1:1)");
}

TEST(CodeGeneratorStatements, CBlocksKeepTheirIndentation) {
    CCodeGenerator c;
    codefragment f;
    // The arguments are the variable, first value, last value and step. The last value is
    // included, as the <= in the expected text shows.
    c.AddForBegin(CEString("i"), CEString("a"), CEString("b"), CEString("h"), f);
    // The eight blanks in the expected text are four for the open block and four that the line
    // brings itself, so a statement at level 0 is already indented by four.
    c.AddCodeLine(CEString("s"), CEString("s+1"), f);
    c.AddForEnd(CEString("i"), f);
    c.AddIfBegin(CEString("d<0"), f);
    c.AddLocalDeclarationLine(CEString("u"), f);
    // Closes the first branch and opens the second at the same level, so a single AddIfEnd
    // finishes both.
    c.AddElse(f);
    c.AddLocalDeclarationLine(CEString("v"), CEString("1"), f);
    c.AddIfEnd(f);
    c.AddIfEnd(f); // never below level 0
    EXPECT_EQ(Narrow(f.text),
              "for(i = a;i<=b;i+= h)\n{\n        s = s+1;\n}\n"
              "if (d<0)\n{\n        double u;\n}\nelse\n{\n        double v = 1;\n}\n}\n");
    // The surplus AddIfEnd above still wrote its brace; only the level is held at 0.
    EXPECT_EQ(f.level, 0);
    // Declarations collect in a buffer of their own, because they must come before all code that
    // calls the functions. Java resolves methods in any order, so its generator leaves the buffer
    // empty.
    c.AddForwardDeclaration(CEString("F__f0"), CEString("double x"));
    EXPECT_EQ(Narrow(c.forward_declarations.text), "double F__f0(double x);\n\n");
    JavaCodeGenerator java;
    java.AddForwardDeclaration(CEString("F__f0"), CEString("double x"));
    EXPECT_EQ(Narrow(java.forward_declarations.text), "");
}

// Records the order in which the scalar function driver calls the frame.
class RecordingGenerator : public CCodeGenerator {
public:
    // The integer is used as a flag: a non-zero value means that the function takes no parameters.
    void AddFunctionName(CEString const& name, codefragment& fragment, int no_parameters, bool) override {
        fragment.Add(CEString("name ") + name + CEString(no_parameters ? " noparams" : ""));
    }
    // The last flag lets a generator leave out the separator after the final parameter.
    void AddInputParameter(RValue* node, codefragment& fragment, bool last, bool) override {
        fragment.Add(CEString("param ") + node->AsString(15) + CEString(last ? " last" : ""));
    }
    // An override hides the other overloads of the same name in the base class; the using
    // declarations at the end of the class bring them back.
    void AddLocalDeclarationLine(RVIntermediateVariable* variable, codefragment& fragment) override {
        fragment.Add(CEString("local ") + variable->AsString(15));
    }
    // Writes the return line but no closing brace, so the texts expected from this generator end
    // without one.
    void CreateFunctionFooter(CEString const&, SymScalar& scalar, codefragment& fragment) override {
        fragment.Add(CEString("return ") + scalar->AsCodeString(*this));
    }
    using CCodeGenerator::AddLocalDeclarationLine;
    using CCodeGenerator::CreateFunctionFooter;
};

TEST(CodeGeneratorDrivers, InlineWithoutIntermediateVariables) {
    SymScalar x = Var("x");
    // The integer 2 comes out as 2.0, which keeps a C compiler from doing integer arithmetic on
    // it. With no intermediate variable in the tree the driver returns the bare expression, and
    // the empty name does not matter.
    SymScalar e = MakeSum(SymScalar(2), x);
    CCodeGenerator c;
    EXPECT_EQ(Narrow(c.GenerateFunctionOrInline(CEString(), e)), "(2.0+x)");
    PythonCodeGenerator python;
    EXPECT_EQ(Narrow(python.GenerateFunctionOrInline(CEString(), e)), "(2.0+x)");
}

TEST(CodeGeneratorDrivers, SupportCodeGoesInFrontOfInlineCode) {
    SymScalar x = Var("x");
    CCodeGenerator c;
    c.function_definitions.Add(CEString("aux"));
    c.AddForwardDeclaration(CEString("F__f0"), CEString("double x"));
    // The order is forward declarations, support functions, expression. The expression is not
    // added as a line, so the text ends without a line break.
    EXPECT_EQ(Narrow(c.GenerateFunctionOrInline(CEString(), x)), "double F__f0(double x);\n\naux\nx");
}

TEST(CodeGeneratorDrivers, FunctionWithLocalsInDependencyOrderAndSortedInputs) {
    SymScalar b = Var("b");
    SymScalar a = Var("a");
    SymScalar t1 = Intermediate("t1", MakeProduct(b, a));
    SymScalar t2 = Intermediate("t2", MakeSum(t1, SymScalar(1)));
    // t2 stands first in the sum, yet its definition needs t1, so t1 has to be declared and
    // assigned before it. The inputs are sorted by name: a comes before b although the product
    // names b first.
    SymScalar e = MakeSum(t2, t1);
    RecordingGenerator g;
    CEString text = g.GenerateFunctionOrInline(CEString("f"), e);
    EXPECT_EQ(Narrow(text),
              "name f\nparam a\nparam b last\n{\nlocal t1\nlocal t2\n"
              "    t1=(b*a);\n    t2=(t1+1.0);\nreturn (t2+t1)\n");
    // The driver leaves the indent of its parameter list set, five blanks here.
    EXPECT_EQ(Narrow(g.parameter_indent), "     ");

    RecordingGenerator no_inputs;
    // A definition without variables gives an empty input list, which is the case that sets the
    // flag for no parameters. The empty function name leaves the two blanks in the expected text.
    SymScalar constant = Intermediate("k", SymScalar(3));
    // The base body header declares the outputs too.
    EXPECT_EQ(Narrow(no_inputs.GenerateFunctionOrInline(CEString(), constant)),
              "name  noparams\n{\nlocal k\n    k=3.0;\nreturn k\n");
}

TEST(CodeGeneratorDrivers, InputsAndLocalsAreListedOnce) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    SymScalar t = Intermediate("t", MakeSum(x, y));
    SymScalarList outputs;
    // t occurs twice, and x occurs both directly and inside t, so a listing that did not remember
    // visited nodes would repeat them.
    outputs.add(MakeProduct(MakeSum(t, x), t));
    SymScalarList inputs;
    SymScalarList locals;
    CCodeGenerator c;
    EXPECT_EQ(c.GetInputsAndLocals(outputs, inputs, locals), 0);
    ASSERT_EQ(inputs.Count(), 2);
    EXPECT_EQ(inputs.first()->GetRValue(), x.GetRValue());
    EXPECT_EQ(inputs.second()->GetRValue(), y.GetRValue());
    EXPECT_EQ(locals.Count(), 1);
    EXPECT_EQ(locals.first()->GetRValue(), t.GetRValue());
}

// Outputs that share intermediate variables: one listing over all of them
// gives each output what a walk of its own gives, less what an earlier output
// listed, and the locals come in dependency order across the outputs.
TEST(CodeGeneratorDrivers, OutputsSharingIntermediatesListAsWalkedOneByOne) {
    SymScalar a = Var("a"), b = Var("b"), c = Var("c"), w = Var("w"), z = Var("z");
    SymScalar t1 = Intermediate("t1", MakeProduct(b, a));
    SymScalar t2 = Intermediate("t2", MakeSum(t1, SymScalar(1)));
    SymScalar t3 = Intermediate("t3", MakeSum(a, c));
    // The trees cover the ways of sharing: t1 is reached through t2, directly and beside t3, and
    // t2 is once a part of an output and once an output of its own.
    std::vector<SymScalar> trees = {MakeSum(t2, z), MakeSum(MakeProduct(t1, w), t3), t2, MakeProduct(t3, t1)};

    // One listing serves all trees and remembers what it has given out, so the order of the calls
    // matters: a node belongs to the first tree that reaches it.
    FreeVariableListing listing;
    std::set<RValue const*> earlier;
    for (SymScalar const& tree : trees) {
        SymScalarList shared, own;
        listing.ListOf(tree, shared);
        ListFreeVariablesOf(tree, own);
        std::vector<RValue const*> expected, got;
        // insert reports true only for a node not seen in an earlier tree, which turns the
        // complete list of a separate walk into what the shared listing should add.
        for (int i = 0; i < own.Count(); ++i)
            if (earlier.insert(own.Item(i)->GetRValue()).second) expected.push_back(own.Item(i)->GetRValue());
        for (int i = 0; i < shared.Count(); ++i) got.push_back(shared.Item(i)->GetRValue());
        EXPECT_EQ(got, expected);
    }

    SymScalarList outputs, inputs, locals;
    for (SymScalar const& tree : trees) outputs.add(tree);
    CCodeGenerator generator;
    EXPECT_EQ(generator.GetInputsAndLocals(outputs, inputs, locals), 0);
    std::vector<RValue const*> got_inputs, got_locals;
    for (int i = 0; i < inputs.Count(); ++i) got_inputs.push_back(inputs.Item(i)->GetRValue());
    for (int i = 0; i < locals.Count(); ++i) got_locals.push_back(locals.Item(i)->GetRValue());
    // Nodes are compared by address, so an equal copy of a variable would fail here. The inputs of
    // all outputs are sorted together, not output by output.
    EXPECT_EQ(got_inputs,
              (std::vector<RValue const*>{a.GetRValue(), b.GetRValue(), c.GetRValue(), w.GetRValue(), z.GetRValue()}));
    // t2 is an output itself: the header declares it, so it is no local.
    EXPECT_EQ(got_locals, (std::vector<RValue const*>{t1.GetRValue(), t3.GetRValue()}));
}

} // namespace

namespace {

std::string Code(RValue* node, CodeGenerator& generator) {
    // The handle takes over the raw node for the time of the print, so callers pass a freshly made
    // node and do not delete it.
    SymScalar held(node);
    return Narrow(held->AsCodeString(generator));
}

bool Has(std::string const& text, char const* part) { return text.find(part) != std::string::npos; }

} // namespace

// Functions a language lacks are written through the ones it has.
TEST(FunctionCode, MissingFunctionsAreRewrittenForTheGenerator) {
    SymScalar x = Var("x", 0.5), y = Var("y", 2.0);
    CCodeGenerator c;
    JavaCodeGenerator java;
    MatlabCodeGenerator matlab;
    VBACodeGenerator vba;

    std::string sinh_c = Code(new SinhRValue(x), c);
    EXPECT_TRUE(Has(sinh_c, "sinh(")) << sinh_c;
    std::string sinh_java = Code(new SinhRValue(x), java);
    // Java has no sinh in this generator's vocabulary, so the node is written through exp.
    EXPECT_FALSE(Has(sinh_java, "sinh")) << sinh_java;
    EXPECT_TRUE(Has(sinh_java, "exp")) << sinh_java;
    // The replacement is a whole formula, and its opening bracket lets it stand as an operand in a
    // larger expression.
    EXPECT_EQ(sinh_java.front(), '(');

    std::string asinh_c = Code(new ASinhRValue(x), c);
    // The C generator accepts sinh but not its inverse, which is written as a logarithm of a sum
    // with a square root, after asinh(x) = log(x + sqrt(x^2 + 1)).
    EXPECT_FALSE(Has(asinh_c, "asinh")) << asinh_c;
    EXPECT_TRUE(Has(asinh_c, "log") && Has(asinh_c, "sqrt")) << asinh_c;
    std::string asinh_matlab = Code(new ASinhRValue(x), matlab);
    // The text "sinh(x)" is found in a call of the inverse function whatever prefix its name has,
    // and the absence of a logarithm shows that the formula was not used.
    EXPECT_TRUE(Has(asinh_matlab, "sinh(x)") && !Has(asinh_matlab, "log")) << asinh_matlab;

    EXPECT_TRUE(Has(Code(new ASinRValue(x), c), "asin(x)"));
    std::string asin_vba = Code(new ASinRValue(x), vba);
    // The search text "sin(" also occurs in "asin(", so this rules out a call of either function.
    EXPECT_FALSE(Has(asin_vba, "sin(")) << asin_vba;
    EXPECT_EQ(asin_vba.front(), '(');

    EXPECT_EQ(Code(new SignumRValue(x), c), "(x<0?-1:1)");
    EXPECT_EQ(Code(new ATan2RValue(y, x), c), "atan2(y,x)");
}

namespace {

// Every printer of the symbolic scalar, by name.
struct NamedPrinter {
    char const* name;
    // Takes the scalar by non-const reference, so all printers can be run on one and the same
    // object.
    std::function<CEString(SymScalar&)> print;
};

std::vector<NamedPrinter> AllPrinters() {
    // Captured by value below, because the printers are called after this function has returned.
    CEString const f("f");
    return {
        {"C", [f](SymScalar& e) { return e.AsCString(f); }},
        {"C++", [f](SymScalar& e) { return e.AsCppString(f); }},
        {"C#", [f](SymScalar& e) { return e.AsCSharpString(f); }},
        {"Java", [f](SymScalar& e) { return e.AsJavaString(f); }},
        {"JavaScript", [f](SymScalar& e) { return e.AsJavaScriptString(f); }},
        {"ActionScript", [f](SymScalar& e) { return e.AsActionScriptString(f); }},
        {"Python", [f](SymScalar& e) { return e.AsPythonString(f); }},
        {"Lua", [f](SymScalar& e) { return e.AsLuaString(f); }},
        {"Matlab", [f](SymScalar& e) { return e.AsMatlabString(f); }},
        {"VB", [f](SymScalar& e) { return e.AsVBString(f, static_cast<VBStyle>(0)); }},
        {"VBA", [f](SymScalar& e) { return e.AsVBString(f, static_cast<VBStyle>(1)); }},
        {"Maple", [](SymScalar& e) { return e.AsMaple(); }},
        {"Mathematica", [](SymScalar& e) { return e.AsMathematica(); }},
        {"MuPAD", [](SymScalar& e) { return e.AsMupad(); }},
        {"Derive", [](SymScalar& e) { return e.AsDerive(); }},
        {"Maxima", [](SymScalar& e) { return e.AsMaxima(); }},
        {"NSpire", [](SymScalar& e) { return e.AsNSpire(); }},
        {"text", [](SymScalar& e) { return e.AsString(15); }},
    };
}

} // namespace

// Printing in one notation changes nothing the others print: here the Lua
// printer once kept the evaluated definition (0, without y and z) of u1.
TEST(CodeGeneratorDrivers, NoPrinterChangesTheTreeItPrints) {
    SymScalar y = Var("y", 0.5), z = Var("z", 0.25);
    // The definition is (z - z) * tanh(y), which evaluates to 0 for any finite values, here (0.25
    // - 0.25) * tanh(0.5). A printer that stored the evaluated form in the tree would make y and z
    // vanish from what the others print.
    SymScalar u =
        Intermediate("u1", MakeProduct(MakeSum(z, MakeProduct(SymScalar(-1), z)), SymScalar(new TanhRValue(y))));
    // u1 occurs twice in the expression, and the factor 3^-1 adds a power of integers, which the
    // notations write in different ways.
    SymScalar e = MakeSum(SymScalar(new SinRValue(u)), MakeProduct(u, MakePower(SymScalar(3), SymScalar(-1))));
    std::vector<NamedPrinter> printers = AllPrinters();
    std::vector<std::string> first;
    for (NamedPrinter const& p : printers) first.push_back(Narrow(p.print(e)));
    // The C text is taken before the other printers run, and the declaration of y in it shows that
    // the inputs of the definition are listed.
    EXPECT_NE(first[0].find("double y"), std::string::npos) << first[0];
    for (NamedPrinter const& printed : printers) {
        // The result is dropped; only what the call might do to the shared tree counts. Each
        // printer is then followed by a full round of all of them, 18 times 18 comparisons, so a
        // failure names both the printer that ran and the one whose text differs.
        printed.print(e);
        for (size_t i = 0; i < printers.size(); ++i)
            EXPECT_EQ(Narrow(printers[i].print(e)), first[i]) << printers[i].name << " after " << printed.name;
    }
}
