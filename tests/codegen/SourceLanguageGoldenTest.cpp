// The exact text of the source-language generators: their frame operations,
// whole functions as the equation printers write them (empty name), the
// differential-equation function, and the texts mended from the C family's
// (Python loops, Visual Basic conditions, VBA's arc tangent, closed headers).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "CodeCorpus.h"
#include "CodeGenTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueFunctions.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"

namespace {

using namespace codegen_test;

// One row of a frame table. The callback receives an empty fragment and makes one or more
// generator calls on it; the text it leaves is compared in full, so blanks and line ends count
// too.
struct FrameCase {
    char const* label;
    std::function<void(codefragment&)> write;
    char const* expected;
};

// Each row gets its own fragment, so neither text nor indentation level passes from one row to the
// next. The generators are different: the callbacks capture them by reference, so a setting
// changed in one row would still hold in the rows after it. A mismatch is reported under the row's
// label and the loop goes on, so one run shows all the differing rows.
void ExpectFrames(std::vector<FrameCase> const& cases) {
    for (FrameCase const& row : cases) {
        codefragment fragment;
        row.write(fragment);
        EXPECT_EQ(Narrow(fragment.text), row.expected) << row.label;
    }
}

// Fixtures shared by the frame tables: a parameter a, an intermediate
// variable t, a plain variable with a value and a list of outputs.
struct Fixture {
    // A plain variable without a value, used as an input and, in some rows, passed as an output to
    // show the trailing underscore of output names.
    SymScalar a = Var("a");
    SymScalar t = Intermediate("t", Var("a"));
    // The printed name is h, not step. Its value 0.00001 appears in the expected texts as 1e-05,
    // and having a value is what separates it from t in the declaration rows.
    SymScalar step = Var("h", 0.00001);
    SymScalar p = Intermediate("p", Var("a"));
    SymScalar q = Intermediate("q", Var("a"));
    // The order p, q set in the constructor is the order of the footer assignments, of the local
    // declarations and of Lua's return list. Swapping the two add calls would change all of those
    // texts.
    SymScalarList outputs;
    SymScalarList none;
    Fixture() {
        outputs.add(p);
        outputs.add(q);
    }
    // The declaration and code line calls take the variable node itself, not the handle around it,
    // hence the casts. T() and Step() return plain pointers to nodes whose handles are members of
    // the fixture, so use them while the fixture is alive.
    RVIntermediateVariable* T() { return As<RVIntermediateVariable>(t.GetRValue()); }
    RVVariable* Step() { return As<RVVariable>(step.GetRValue()); }
};

// The last argument of AddOutputParameter tells whether the parameter ends the list: false writes
// " ," and true writes " )". Inside the body an output is computed under its bare name, and the
// footer copies it to the parameter with the underscore, p to p_. The zero for a C# local matters
// because C# rejects reading a local that has not been assigned.
TEST(SourceLanguageFrames, CppAndCSharpHandBackOutputsWithoutPointers) {
    Fixture f;
    CppCodeGenerator cpp;
    CSharpCodeGenerator cs;
    // These rows call the parameter writers directly, without a header call before them, so the
    // five blanks have to be set by hand. The whole functions further down show the same five
    // blanks without this step.
    cpp.parameter_indent = cs.parameter_indent = CEString("     ");
    ExpectFrames({
        {"C++ output", [&](codefragment& o) { cpp.AddOutputParameter(f.a.GetRValue(), o, false); },
         "     double &a_ ,\n"},
        {"C++ last output", [&](codefragment& o) { cpp.AddOutputParameter(f.a.GetRValue(), o, true); },
         "     double &a_ )\n"},
        {"C++ footer", [&](codefragment& o) { cpp.CreateProcedureFooter(CEString("P"), f.outputs, o); },
         "    p_ = p;\n    q_ = q;\n}\n"},
        {"C# output", [&](codefragment& o) { cs.AddOutputParameter(f.a.GetRValue(), o, true); },
         "     out double a_ )\n"},
        {"C# local starts at zero", [&](codefragment& o) { cs.AddLocalDeclarationLine(f.T(), o); },
         "    double t = 0;\n"},
        {"C# local with a value", [&](codefragment& o) { cs.AddLocalDeclarationLine(f.Step(), o); },
         "    double h = 1e-05;\n"},
        {"C# footer", [&](codefragment& o) { cs.CreateProcedureFooter(CEString("P"), f.outputs, o); },
         "    p_ = p;\n    q_ = q;\n}\n"},
    });
}

// The number after the fragment in the name calls decides how the header ends: 0 leaves the
// parenthesis open for the parameters that follow, 1 closes it at once. With the last flag true,
// JavaScript's AddProcedureName writes the closure form "N=function"; ActionScript's
// AddFunctionName gets true as well and still writes an ordinary header. ActionScript puts the
// return type in the body header, ":Number" for a function and ":void" for a procedure, so header
// and body calls must follow one another to give a complete signature.
TEST(SourceLanguageFrames, JavaJavaScriptAndActionScript) {
    Fixture f;
    JavaCodeGenerator java;
    JavaScriptCodeGenerator js;
    ActionScriptCodeGenerator as;
    java.parameter_indent = js.parameter_indent = as.parameter_indent = CEString("     ");
    ExpectFrames({
        {"Java output keeps the C mark", [&](codefragment& o) { java.AddOutputParameter(f.a.GetRValue(), o, true); },
         "     double *a_ )\n"},
        {"Java vector result", [&](codefragment& o) { java.AddVectorOutputParameter(CEString("N_v"), o); },
         "     double[] N_v )\n"},
        {"Java local", [&](codefragment& o) { java.AddLocalDeclarationLine(f.T(), o); }, "    double t = 0;\n"},
        {"Java footer", [&](codefragment& o) { java.CreateProcedureFooter(CEString("P"), f.outputs, o); },
         "    *p_ = p;\n    *q_ = q;\n}\n"},
        {"Java vector footer", [&](codefragment& o) { java.CreateVectorFunctionFooter(CEString("N_v"), f.p, f.q, o); },
         "    N_v[0] = p;\n    N_v[1] = q;\n}\n"},
        {"JavaScript header", [&](codefragment& o) { js.AddFunctionName(CEString("N"), o, 0, false); },
         "function N(\n"},
        {"JavaScript header without parameters is closed",
         [&](codefragment& o) { js.AddFunctionName(CEString("N"), o, 1, false); }, "function N()\n"},
        {"JavaScript closure without parameters",
         [&](codefragment& o) { js.AddProcedureName(CEString("N"), o, 1, true); }, "N=function ()\n"},
        {"JavaScript closure", [&](codefragment& o) { js.AddProcedureName(CEString("N"), o, 0, true); },
         "N=function (\n"},
        {"JavaScript input", [&](codefragment& o) { js.AddInputParameter(f.a.GetRValue(), o, true, false); },
         "     a )\n"},
        {"JavaScript vector result", [&](codefragment& o) { js.AddVectorOutputParameter(CEString("N_v"), o); },
         "     N_v )\n"},
        {"JavaScript locals",
         [&](codefragment& o) {
             // Both kinds of local go into one fragment: t has a definition but no starting value
             // and begins at 0, while h is declared with its own value.
             js.AddLocalDeclarationLine(f.T(), o);
             js.AddLocalDeclarationLine(f.Step(), o);
         },
         "    let t = 0;\n    let h = 1e-05;\n"},
        {"ActionScript header", [&](codefragment& o) { as.AddFunctionName(CEString("N"), o, 1, true); },
         "public function N()\n"},
        {"ActionScript input", [&](codefragment& o) { as.AddInputParameter(f.a.GetRValue(), o, false, false); },
         "     a:Number ,\n"},
        {"ActionScript vector result", [&](codefragment& o) { as.AddVectorOutputParameter(CEString("N_v"), o); },
         "     N_v:Array)\n"},
        {"ActionScript function body", [&](codefragment& o) { as.AddFunctionBodyHeader(f.none, f.outputs, o); },
         "    :Number\n{\n    var p:Number;\n    var q:Number;\n"},
        {"ActionScript procedure body", [&](codefragment& o) { as.AddProcedureBodyHeader(f.none, f.none, o); },
         ":void\n{\n"},
        {"ActionScript local with a value", [&](codefragment& o) { as.AddLocalDeclarationLine(f.Step(), o); },
         "    var h:Number = 1e-05;\n"},
    });
}

// In page mode a procedure has no parameter list; an auxiliary function
// written inside page code keeps its own.
TEST(SourceLanguageFrames, PageProcedures) {
    SymScalar a = Var("a"), b = Var("b");
    SymScalar o = Intermediate("o", MakeSum(a, b));
    SymScalarList outputs;
    outputs.add(o);
    // GenerateCode needs a second fragment. All the calls below share this one, and its content is
    // not checked.
    codefragment extra;
    {
        // The name line ends in an open parenthesis, and the body header supplies ")" and "{" with
        // nothing in between. The output o is neither a parameter nor a local here: the body
        // assigns it directly, without a declaration and without a copy to o_.
        JavaScriptAppletCodeGenerator page;
        codefragment fragment;
        page.GenerateCode(CEString("recalc"), outputs, fragment, extra, false);
        EXPECT_EQ(Narrow(fragment.text), "function recalc(\n){\n    o=(a+b);\n}\n");
    }
    {
        JavaAppletCodeGenerator page;
        codefragment fragment;
        page.GenerateCode(CEString("recalc"), outputs, fragment, extra, false);
        EXPECT_EQ(Narrow(fragment.text), "void recalc(\n){\n    o=(a+b);\n}\n");
    }
    {
        // The plain JavaScript generator with the page flag set writes the same header as the
        // applet class but no assignment of o, so the empty body shows which part of the page text
        // depends on the flag alone.
        JavaScriptCodeGenerator script;
        script.applet_style = true;
        codefragment fragment;
        script.GenerateCode(CEString("recalc"), outputs, fragment, extra, false);
        EXPECT_EQ(Narrow(fragment.text), "function recalc(\n){\n}\n");
        // This flag brings the parameter list back while applet_style stays on. The input a is
        // followed by a comma because an output comes after it, and o, the last entry, closes the
        // list. The one blank in front of both names is the parameter_indent set on the next line.
        script.in_auxiliary_function = true;
        script.parameter_indent = CEString(" ");
        codefragment aux;
        SymScalarList inputs;
        inputs.add(a);
        script.AddProcedureParameters(inputs, outputs, aux);
        EXPECT_EQ(Narrow(aux.text), " a ,\n o )\n");
    }
    {
        // No line end follows the closing parenthesis, so the first statement, or "end" when there
        // are no outputs, continues the header line. Lua treats a line end like any other blank,
        // so both texts parse.
        LuaAppletCodeGenerator lua;
        codefragment fragment;
        lua.GenerateCode(CEString("recalcGeometry"), outputs, fragment, extra, false);
        EXPECT_EQ(Narrow(fragment.text), "function recalcGeometry()    o=(a+b)\nend\n");
        SymScalarList none;
        codefragment empty;
        lua.GenerateCode(CEString("recalcGeometry"), none, empty, extra, false);
        EXPECT_EQ(Narrow(empty.text), "function recalcGeometry()end\n") << "one closing parenthesis";
    }
}

// No parameter_indent is set, and parameters start at column zero. AddInputParameter takes two
// flags: whether this is the last input, and whether a result parameter follows. Last with no
// result closes with "):", whereas last with a result still ends in a comma, because the result
// parameter has to do the closing.
TEST(SourceLanguageFrames, PythonIndentsByLevelOnly) {
    Fixture f;
    PythonCodeGenerator py;
    ExpectFrames({
        {"header", [&](codefragment& o) { py.AddFunctionName(CEString("N"), o, 0, false); }, "def N(\n"},
        {"header without parameters", [&](codefragment& o) { py.AddProcedureName(CEString("N"), o, 1, false); },
         "def N():\n"},
        {"last input", [&](codefragment& o) { py.AddInputParameter(f.a.GetRValue(), o, true, false); }, "a ):\n"},
        {"input before the result", [&](codefragment& o) { py.AddInputParameter(f.a.GetRValue(), o, true, true); },
         "a ,\n"},
        {"output", [&](codefragment& o) { py.AddOutputParameter(f.a.GetRValue(), o, true); }, "a_ ):\n"},
        {"body opens a level; no declaration of t, a value for h",
         [&](codefragment& o) {
             // Of these two locals only h yields a line. Python has no declarations, so t first
             // appears where its definition is written.
             SymScalarList locals;
             locals.add(f.t);
             locals.add(f.step);
             // The body header raises the level, which indents the lines after it by four blanks,
             // and the function footer lowers it again. In Python this indentation is the block
             // itself, so a level left open would pull later code into the function.
             py.AddFunctionBodyHeader(f.none, locals, o);
             py.AddCodeLine(f.T(), o);
             py.AddCodeLine(CEString("s"), CEString("s+1"), o);
             py.CreateFunctionFooter(CEString("N"), CEString("s"), o);
             // This line exists to show that the footer has closed the level: it must start at
             // column zero.
             py.AddCodeLine(CEString("back"), CEString("0"), o);
         },
         "    h = 1e-05\n    t=a\n    s = s+1\n    return s\nback = 0\n"},
        {"vector footer returns nothing",
         [&](codefragment& o) {
             // No body header ran in this row, so the level is raised by hand to stand for an open
             // function body.
             o.level = 1;
             py.CreateVectorFunctionFooter(CEString("N_v"), f.p, f.q, o);
             // Checked here because ExpectFrames looks at the text alone and would not notice a
             // level left open after the last line.
             EXPECT_EQ(o.level, 0);
         },
         "    N_v[0] = p\n    N_v[1] = q\n"},
        {"the loop runs to its last value",
         [&](codefragment& o) {
             // Python's range leaves out its end, so the loop counts passes in i__ and computes i
             // from the count. Here (10-1)/1.0 is 9, the floor of 9+1e-9 is 9, and adding 1 gives
             // ten passes: i__ runs from 0 to 9 and i from 1 to 10. The 1e-9 guards against
             // rounding: from 0 to 0.3 in steps of 0.1 the quotient is slightly below 3, and a
             // bare floor would lose the last pass.
             py.AddForBegin(CEString("i"), CEString("1"), CEString("10"), CEString("1.0"), o);
             py.AddCodeLine(CEString("s"), CEString("s+i"), o);
             py.AddForEnd(CEString("i"), o);
             // The "if" at column zero shows that AddForEnd closed the loop's level although it
             // wrote no text. AddIfEnd writes none either, so these four calls give three lines.
             // The second "else:" only marks the position after the closed block; the text is not
             // meant to run.
             py.AddIfBegin(CEString("s>1"), o);
             py.AddElse(o);
             py.AddIfEnd(o);
             py.AddElse(o);
         },
         "for i__ in range(0,math.floor((10-(1))/(1.0)+1e-9)+1):\n    i=i__*(1.0)+(1)\n    s = s+i\n"
         "if s>1:\nelse:\nelse:\n"},
    });
}

// Lua hands results back as return values: the outputs p and q are locals listed in the return
// statement and do not appear among the parameters. A procedure with outputs but no inputs
// therefore still needs "()" closed at once, which is the case the third row covers.
TEST(SourceLanguageFrames, LuaAssemblesItsHeaderOnOneLine) {
    Fixture f;
    LuaCodeGenerator lua;
    SymScalar b = Var("b");
    SymScalarList inputs;
    inputs.add(f.a);
    inputs.add(b);
    ExpectFrames({
        {"header",
         [&](codefragment& o) { lua.CreateFunctionHeader(CEString("N"), f.none, inputs, f.outputs, o, false); },
         "function N(a, b )\n    local p\n    local q\n"},
        {"header without inputs",
         [&](codefragment& o) { lua.CreateFunctionHeader(CEString("N"), f.none, f.none, f.none, o, false); },
         "function N()\n"},
        {"procedure with outputs and no inputs is closed",
         [&](codefragment& o) { lua.CreateProcedureHeader(CEString("N"), f.outputs, f.none, f.none, o); },
         "function N()\n    local p\n    local q\n"},
        {"local with a value", [&](codefragment& o) { lua.AddLocalDeclarationLine(f.Step(), o); },
         "    local h = 1e-05\n"},
        {"procedure returns its outputs",
         [&](codefragment& o) { lua.CreateProcedureFooter(CEString("N"), f.outputs, o); }, "    return p , q\nend\n"},
        {"blocks",
         [&](codefragment& o) {
             // Lua's numeric for includes its limit, so 1, 10 and the step pass through unchanged,
             // without the pass count Python needs. The blank after the loop's "end" is part of
             // the expected text; the "end" of the if has none.
             lua.AddForBegin(CEString("i"), CEString("1"), CEString("10"), CEString("1.0"), o);
             lua.AddCodeLine(CEString("s"), CEString("s+i"), o);
             lua.AddForEnd(CEString("i"), o);
             lua.AddIfBegin(CEString("s>1"), o);
             lua.AddElse(o);
             lua.AddIfEnd(o);
         },
         "for i = 1 , 10 , 1.0 do\n        s = s+i\nend \nif s>1 then\nelse\nend\n"},
    });
}

// A function returns by assigning to its own name, so its footer needs that name as well as the
// result. A procedure passes outputs as ByRef parameters p_ and q_, works on the locals p and q,
// and copies them in the footer. Splitting a declaration with a value into Dim and assignment also
// suits VBA, whose Dim accepts no initial value.
TEST(SourceLanguageFrames, VisualBasic) {
    Fixture f;
    VBCodeGenerator vb;
    SymScalarList inputs;
    inputs.add(f.a);
    ExpectFrames({
        {"function header",
         [&](codefragment& o) { vb.CreateFunctionHeader(CEString("N"), f.none, inputs, f.none, o, false); },
         "Function N(ByVal a As Double  ) As Double\n"},
        {"function without inputs",
         [&](codefragment& o) { vb.CreateFunctionHeader(CEString("N"), f.none, f.none, f.none, o, false); },
         "Function N() As Double\n"},
        {"procedure header",
         [&](codefragment& o) { vb.CreateProcedureHeader(CEString("N"), f.outputs, inputs, f.none, o); },
         "Sub N(ByVal a As Double , ByRef p_ As Double  ,ByRef q_ As Double  )\n    Dim p As Double\n"
         "    Dim q As Double\n"},
        {"declaration with a value is two lines", [&](codefragment& o) { vb.AddLocalDeclarationLine(f.Step(), o); },
         "    Dim h As Double\n    h = 1e-05\n"},
        {"function footer assigns the name",
         [&](codefragment& o) { vb.CreateFunctionFooter(CEString("N"), CEString("r"), o); },
         "    N = r\nEnd Function\n"},
        {"procedure footer", [&](codefragment& o) { vb.CreateProcedureFooter(CEString("N"), f.outputs, o); },
         "    p_ = p\n    q_ = q\nEnd Sub\n"},
        {"blocks, a blank before Then",
         [&](codefragment& o) {
             // To includes its end value, so the bounds are written as given. AddForEnd receives
             // the loop variable because the closing line names it.
             vb.AddForBegin(CEString("i"), CEString("1"), CEString("10"), CEString("1.0"), o);
             vb.AddForEnd(CEString("i"), o);
             vb.AddIfBegin(CEString("s>1"), o);
             vb.AddElse(o);
             vb.AddIfEnd(o);
         },
         "For i = 1 To 10 Step 1.0\nNext i\nIf s>1 Then\nElse\nEnd If\n"},
    });
}

TEST(SourceLanguageFrames, Matlab) {
    Fixture f;
    MatlabCodeGenerator m;
    SymScalar b = Var("b");
    SymScalarList inputs;
    inputs.add(f.a);
    inputs.add(b);
    // A plain variable between two intermediate ones. In the vector row p is written, a adds its
    // separator but no name, and q follows after another separator, which gives "pssq" with "s" as
    // the separator.
    SymScalarList values;
    values.add(f.p);
    values.add(f.a);
    values.add(f.q);
    // One plain variable with a value and one intermediate variable: AddAssignments must write h
    // and pass over t, whose definition is printed as a code line instead.
    SymScalarList mixed;
    mixed.add(f.step);
    mixed.add(f.t);
    ExpectFrames({
        {"header", [&](codefragment& o) { m.CreateFunctionHeader(CEString("N"), f.outputs, inputs, f.none, o, false); },
         "function [p ,q] = N(a ,b )\n"},
        {"header without inputs is closed",
         [&](codefragment& o) { m.CreateFunctionHeader(CEString("N"), f.outputs, f.none, f.none, o, false); },
         "function [p ,q] = N()\n"},
        {"no declarations",
         [&](codefragment& o) {
             // Both calls write into one fragment that must stay empty, since Matlab variables
             // come into being by assignment.
             m.AddLocalDeclarations(mixed, o);
             m.AddFunctionBodyHeader(f.outputs, mixed, o);
         },
         ""},
        {"vector output one level deeper, separators for every value",
         [&](codefragment& o) { m.CreateVectorOutput(CEString("dy"), values, CEString("s"), o); }, "    dy=[pssq];\n"},
        {"assignments of plain variables only", [&](codefragment& o) { m.AddAssignments(mixed, o); },
         "    h = 1e-05;\n"},
    });
}

// ---- whole functions as the "equations" member prints them ----

template <class Generator>
std::string Printed(SymScalar expression) {
    // A new generator for each call keeps state of an earlier print out of the next text.
    // GenerateFunctionOrInline chooses the form: an expression with an intermediate variable
    // becomes a whole function, while a plain one, such as the sum of arc tangents below, comes
    // back as an inline expression.
    Generator generator;
    return Narrow(generator.GenerateFunctionOrInline(CEString(), expression));
}

// Lua evaluates a definition in the shared node: every language gets its own.
SymScalar WithIntermediate() {
    // The tree is built anew on each call: t = a*b, with the sum t+a on top. Using a both inside t
    // and beside it checks that it is listed once as a parameter.
    SymScalar a = Var("a"), b = Var("b");
    SymScalar t = Intermediate("t", MakeProduct(a, b));
    return MakeSum(t, a);
}

// Matlab's result variable "_out" of the empty name is no Matlab name: the
// identifier rule writes it as a name.
TEST(SourceLanguageFunctions, ScalarWithAnIntermediateVariableAndAnEmptyName) {
    // The first five languages print this one tree in turn. Lua, Visual Basic and Matlab below
    // each call WithIntermediate again, so the reordered product b*a that Lua expects cannot reach
    // another language's text.
    SymScalar e = WithIntermediate();
    EXPECT_EQ(Printed<CppCodeGenerator>(e),
              "double (\n     double a ,\n     double b )\n{\n    double t;\n    t=(a*b);\n"
              "    return (t+a);\n}\n");
    EXPECT_EQ(Printed<CSharpCodeGenerator>(e),
              "double (\n     double a ,\n     double b )\n{\n    double t = 0;\n"
              "    t=(a*b);\n    return (t+a);\n}\n");
    EXPECT_EQ(Printed<JavaScriptCodeGenerator>(e),
              "function (\n     a ,\n     b )\n{\n    let t = 0;\n    t=(a*b);\n    return (t+a);\n}\n");
    EXPECT_EQ(Printed<ActionScriptCodeGenerator>(e),
              "public function (\n     a:Number ,\n     b:Number )\n"
              "    :Number\n{\n    var t:Number;\n    t=(a*b);\n"
              "    return (t+a);\n}\n");
    EXPECT_EQ(Printed<PythonCodeGenerator>(e), "def (\na ,\nb ):\n    t=(a*b)\n    return (t+a)\n");
    EXPECT_EQ(Printed<LuaCodeGenerator>(WithIntermediate()),
              "function (a, b )\n    local t\n    t=(b*a)\n    return (t+a)\nend\n");
    // The result line is the function's name followed by " = " and the value. With an empty name,
    // the four blanks of indentation run straight into " = (t+a)".
    EXPECT_EQ(Printed<VBCodeGenerator>(WithIntermediate()),
              "Function (ByVal a As Double , ByVal b As Double  ) As Double\n"
              "    Dim t As Double\n    t=(a*b)\n     = (t+a)\nEnd Function\n");
    EXPECT_EQ(Printed<MatlabCodeGenerator>(WithIntermediate()),
              "function [u____out] = (a ,b )\n    t=(a*b);\n    u____out=(t+a);\n");
}

TEST(SourceLanguageFunctions, MatlabFunctionWithoutInputsIsClosed) {
    // The definition of t is a constant, so no free variable remains and the input list is empty.
    // Although t is used twice in the product, its definition is written once, and the integer 2
    // prints as 2.0.
    SymScalar t = Intermediate("t", SymScalar(2));
    EXPECT_EQ(Printed<MatlabCodeGenerator>(MakeProduct(t, t)),
              "function [u____out] = ()\n    t=2.0;\n    u____out=(t*t);\n");
}

// A sum from 1 to 10: Python's loop includes its last value, and its body is
// one level deep.
TEST(SourceLanguageFunctions, PythonSumLoopsOnceIndented) {
    // The summand is n itself, so F__f0 returns its argument and F__f0Sum has no parameters, n
    // being bound by the sum. The printed text ends with the call that stands for the value. With
    // bounds 1.0 and 10.0 the count is floor(9+1e-9)+1 = 10 passes, n takes 1 to 10, and the sum
    // is 55.
    SymScalar n = Var("n");
    EXPECT_EQ(Printed<PythonCodeGenerator>(SumOver(n, n, Int(1), Int(10))),
              "def F__f0(\nn ):\n    return n\n\n"
              "def F__f0Sum():\n    F__f0Ret = 0\n"
              "    for n__ in range(0,math.floor((10.0-(1.0))/(1.0)+1e-9)+1):\n        n=n__*(1.0)+(1.0)\n"
              "        F__f0Ret = F__f0Ret+F__f0(n)\n    return F__f0Ret\n\nF__f0Sum()");
}

// The integral's zero test compares with "=", and "Then" stands apart.
TEST(SourceLanguageFunctions, VisualBasicIntegralConditionsParse) {
    // Only t is integrated over; x stays free. The checks look for two condition lines instead of
    // the full text, and the line end and blanks in each search string also fix how deep the line
    // is indented. A failure prints the whole text.
    SymScalar x = Var("x"), t = Var("t");
    std::string text = Printed<VBCodeGenerator>(IntegralOver(MakeProduct(x, t), t, Int(0), Int(1)));
    EXPECT_NE(text.find("\nIf F__f0Delta=0 Then\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n    If F__f0Delta<0 Then\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("=="), std::string::npos) << text;
}

// VBA has only the one-argument Atn: the arc tangent of two arguments is a
// quadrant-correct function written once in front of the result.
TEST(SourceLanguageFunctions, VBAArcTangentIsOneFunctionInFront) {
    // The two arc tangents have swapped arguments, so the expected text shows one helper serving
    // two different calls, with y passed first. Traced through the helper, y=1 and x=-1 give
    // Atn(-1)+pi = 3pi/4, and y=-1 and x=-1 give Atn(1)-pi = -3pi/4. The branches for x=0 come
    // last and avoid the division; both arguments zero give 0.
    SymScalar x = Var("x"), y = Var("y");
    SymScalar e = MakeSum(SymScalar(new ATan2RValue(y, x)), SymScalar(new ATan2RValue(x, y)));
    VBACodeGenerator vba;
    std::string text = Narrow(vba.GenerateFunctionOrInline(CEString(), e));
    EXPECT_EQ(text,
              "Function F__atan2(ByVal y As Double , ByVal x As Double ) As Double\n"
              "    If x > 0 Then\n        F__atan2 = Atn(y / x)\n"
              "    ElseIf x < 0 And y >= 0 Then\n        F__atan2 = Atn(y / x) + 3.1415926535897932\n"
              "    ElseIf x < 0 Then\n        F__atan2 = Atn(y / x) - 3.1415926535897932\n"
              "    ElseIf y > 0 Then\n        F__atan2 = 3.1415926535897932 / 2\n"
              "    ElseIf y < 0 Then\n        F__atan2 = -3.1415926535897932 / 2\n"
              "    Else\n        F__atan2 = 0\n    End If\nEnd Function\n\n"
              "(F__atan2(y,x)+F__atan2(x,y))");
    // The same expression in Visual Basic calls Math.Atan2 from the .NET library, so no helper may
    // appear in front.
    VBCodeGenerator vb;
    EXPECT_EQ(Narrow(vb.GenerateFunctionOrInline(CEString(), e)), "(Math.Atan2(y,x)+Math.Atan2(x,y))");
}

// ---- differential equations ----

SymScalar DecayList(bool condition_first) {
    // Builds y'(t) = k*y(t) with the condition y(0) = 1. The value 0.5 makes k a local with a
    // starting value in the generated function; t has none and becomes a parameter.
    SymScalar t = Var("t");
    SymScalar k = Var("k", 0.5);
    SymFunction y(new SymGenericFunction(SCName(CEString("y"))));
    // The derivative is made from the same y that the right side and the condition use, which ties
    // the three together as one unknown.
    SymFunction dy(new SymDerivativeFunction(y));
    SymScalar equation(new EqualRValue(SymScalar(new FunctionApplication(dy, t)),
                                       MakeProduct(k, SymScalar(new FunctionApplication(y, t)))));
    SymScalar condition(new EqualRValue(SymScalar(new FunctionApplication(y, SymScalar(0))), SymScalar(1)));
    SymScalarList entries;
    // The order matters because the equation's position in the list sets its index in the text.
    // Equation first gives ODEY0 and ODEX[0] in C; condition first moves it to ODEY1 and ODEX[1].
    // The condition itself leaves no line in the function.
    if (condition_first) entries.add(condition);
    entries.add(equation);
    if (!condition_first) entries.add(condition);
    return SymScalar(new ODEListRValue(entries));
}

// Here the list node is asked for its text with the generator as argument, unlike Printed, which
// starts from the generator. List and generator are both new for each call, so the languages
// cannot influence one another.
template <class Generator>
std::string ODEText(bool condition_first = false) {
    Generator generator;
    return Narrow(DecayList(condition_first)->AsCodeString(generator));
}

TEST(SourceLanguageODE, EachLanguageWritesItsOwnHeaderAndBodyEnd) {
    EXPECT_EQ(ODEText<CCodeGenerator>(),
              "void ODEFunction (double t,double* ODEX,double* ODEY)\n{\n    double k = 0.5;\n"
              "    double ODEY0;\n    ODEY0=(k*ODEX[0]);\n    ODEY[0] = ODEY0;\n}\n");
    EXPECT_EQ(ODEText<CCodeGenerator>(true),
              "void ODEFunction (double t,double* ODEX,double* ODEY)\n{\n"
              "    double k = 0.5;\n    double ODEY1;\n    ODEY1=(k*ODEX[1]);\n"
              "    ODEY[1] = ODEY1;\n}\n");
    EXPECT_EQ(ODEText<CSharpCodeGenerator>(),
              "void ODEFunction (double t,double[] ODEX,double[] ODEY)\n{\n"
              "    double k = 0.5;\n    double ODEY0 = 0;\n    ODEY0=(k*ODEX[0]);\n"
              "    ODEY[0] = ODEY0;\n}\n");
    EXPECT_EQ(ODEText<JavaCodeGenerator>(),
              "void ODEFunction (double t,double[] ODEX,double[] ODEY)\n{\n"
              "    double k = 0.5;\n    double ODEY0 = 0;\n    ODEY0=(k*ODEX[0]);\n"
              "    ODEY[0] = ODEY0;\n}\n");
    EXPECT_EQ(ODEText<JavaScriptCodeGenerator>(),
              "function ODEFunction (t,ODEX,ODEY)\n{\n    let k = 0.5;\n"
              "    let ODEY0 = 0;\n    ODEY0=(k*ODEX[0]);\n    ODEY[0] = ODEY0;\n}\n");
    EXPECT_EQ(ODEText<ActionScriptCodeGenerator>(),
              "public function ODEFunction (t:Number,ODEX:Array,ODEY:Array):void\n{\n    var k:Number = 0.5;\n"
              "    var ODEY0:Number;\n    ODEY0=(k*ODEX[0]);\n    ODEY[0] = ODEY0;\n}\n");
    EXPECT_EQ(ODEText<PythonCodeGenerator>(),
              "def ODEFunction (t,ODEX,ODEY):\n    k = 0.5\n    ODEY0=(k*ODEX[0])\n"
              "    ODEY[0] = ODEY0\n");
    // Lua tables count from 1 by convention, so the equation in first place gets index 1 here,
    // where the C family and Python write 0.
    EXPECT_EQ(ODEText<LuaCodeGenerator>(),
              "function ODEFunction (t,ODEX,ODEY)\n    local k = 0.5\n    local ODEY1\n"
              "    ODEY1=(ODEX[1]*k)\n    ODEY[1] = ODEY1\nend\n");
    // Visual Basic indexes arrays with parentheses, and the index still starts at 0. The arrays
    // are passed ByRef and filled in place, so the routine is a Sub with no result.
    EXPECT_EQ(ODEText<VBCodeGenerator>(),
              "Sub ODEFunction (ByVal t As Double, ByRef ODEX() As Double, ByRef ODEY() As "
              "Double)\n    Dim k As Double\n    k = 0.5\n    Dim ODEY0 As Double\n"
              "    ODEY0=(k*ODEX(0))\n    ODEY(0) = ODEY0\nEnd Sub\n");
    // Matlab returns the derivative vector instead of filling a parameter: ODEY is the result name
    // in the header, and the last line assembles it from the single values. Elements use
    // parentheses and count from 1.
    EXPECT_EQ(ODEText<MatlabCodeGenerator>(),
              "function ODEY = ODEFunction(t,ODEX)\n    k = 0.5;\n"
              "    ODEY1=(k*ODEX(1));\n    ODEY=[ODEY1];\n");
}

} // namespace
