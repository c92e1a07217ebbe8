// Typeset formulas placed in the page by the geometry applet model.

#include <gtest/gtest.h>

#include <string>

#include "../frontend/ProcessRunner.h"
#include "AppTestSupport.h"
#include "app/GeometryAppletModel.h"
#include "base/Downcast.h"
#include "mathlayout/MathUIObject.h"
#include "symgeometry/SymGNullObject.h"

using namespace app_test;

namespace {

// Checks the page code that a formula placed by GeometryAppletModel writes for itself. Each test
// adds one formula, with or without an owner object, collects its lines in a codefragment and
// searches the text once Narrow has made it a std::string. The first test has no owner and goes on
// to run the JavaScript in node; the second gives the owner a visibility scalar and looks for the
// condition around the drawing.
bool Has(std::string const& text, std::string const& piece) { return text.find(piece) != std::string::npos; }

// The fraction a over (b + 1).
SCMUIObject Fraction() {
    // "b+1" goes in as one string, so it is drawn as one glyph run. With "a" and the bar the
    // fraction makes three drawing calls, the count the node script below insists on.
    SCMUIObject fraction(new MUIDivide(SCMUIObject(CEString("a")), SCMUIObject(CEString("b+1"))));
    return fraction;
}

} // namespace

TEST(AppletMathExpression, FormulaDrawsAtItsAnchorAndBoundsOnlyThere) {
    GeometryAppletModel model(nullptr);
    AppletMathExpression* formula = model.AddMathExpression(1, 2, Fraction(), nullptr);
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(Narrow(formula->m_name), "JGOB0");
    formula->m_red = 255;

    SymScalarList outputs;
    formula->GetGeometryOutputs(outputs);
    EXPECT_EQ(outputs.Count(), 0) << "no visibility, no output";

    codefragment bounds;
    formula->AddJavaScriptBoundsCode(bounds);
    // The whole text is compared, so an extra extend call for the formula's width or height would
    // fail here.
    EXPECT_EQ(Narrow(bounds.text), "wrld.extend(1, 2);\n");

    codefragment draw;
    formula->AddJavaScriptDrawCode(draw, CEString("ctx"));
    std::string const text = Narrow(draw.text);
    EXPECT_FALSE(Has(text, "Vis>0")) << text;
    EXPECT_TRUE(Has(text, "drawScreenStringOffset(TranMat,")) << text;
    EXPECT_TRUE(Has(text, "drawScreenLineOffset(TranMat,")) << text << " the fraction bar";
    EXPECT_TRUE(Has(text, "'rgba(255, 0, 0, 1.00)'")) << text;
    EXPECT_TRUE(Has(text, "1.000000")) << text;
    EXPECT_TRUE(Has(text, "2.000000")) << text;

    codefragment lua;
    formula->AddLuaDrawCode(lua, CEString("ctx"));
    EXPECT_TRUE(Has(Narrow(lua.text), "{255, 0, 0}")) << Narrow(lua.text);

    // The lines run as strict script: every size is declared and computed before the calls
    // use it, and every call gets finite offsets.
    std::string const node = Installed("node");
    // The skip leaves the test at this point, so checks that do not need node belong above it.
    if (node.empty()) GTEST_SKIP() << "node is not installed";
    // The stubs drop the first two arguments and keep the next four of a string call or six of a
    // line call. Text measures 7 per character, so "b+1" is 21 wide. A NaN offset, a missing call
    // or a name used before its declaration throws, and node then exits with a nonzero status.
    std::string const file = Write("math_expression_draw.js",
                                   "'use strict';\n"
                                   "const calls = [];\n"
                                   "function screenTextWidth(ctx, text, font) { return 7 * text.length; }\n"
                                   "function drawScreenStringOffset(...a) { calls.push(a.slice(2, 6)); }\n"
                                   "function drawScreenLineOffset(...a) { calls.push(a.slice(2, 8)); }\n"
                                   "function drawShapes(TranMat, InvTranMat, wrld, ctx) {\n" +
                                       text +
                                       "}\n"
                                       "drawShapes(null, null, null, null);\n"
                                       "if (calls.length != 3 || !calls.every((c) => c.every(Number.isFinite)))\n"
                                       "    throw new Error(JSON.stringify(calls));\n");
    ProcessResult r = RunProcess(node, {file}, "");
    EXPECT_EQ(r.exitStatus, 0) << r.err << text;
}

TEST(AppletMathExpression, AControlledOwnerPutsTheDrawingInsideTheVisibilityTest) {
    GeometryAppletModel model(nullptr);
    SCGObject owner_handle(new SymGNullObject());
    // The reference borrows from owner_handle, which has to stay alive as long as owner is used.
    auto& owner = *As<SymGNullObject>(owner_handle.get());
    SymScalar shown = Var("s", 1);
    owner.CVSetVisibility(shown);
    AppletMathExpression* formula = model.AddMathExpression(0, 0, SCMUIObject(CEString("x")), &owner);
    ASSERT_TRUE(formula->HasVisibility());
    SymScalarList outputs;
    formula->GetGeometryOutputs(outputs);
    ASSERT_EQ(outputs.Count(), 1);
    // The output carries the formula's own name plus "Vis", not the owner's variable s.
    EXPECT_EQ(Narrow(outputs.Item(0)->AsString(15)), "JGOB0Vis");
    codefragment draw;
    formula->AddJavaScriptDrawCode(draw, CEString("ctx"));
    std::string const text = Narrow(draw.text);
    // Searching backwards from position 0 can only match at the start, so nothing may be written
    // before the condition.
    EXPECT_EQ(text.rfind("if (JGOB0Vis>0) \n{\n", 0), 0u) << text;
    EXPECT_TRUE(Has(text, "\n}\n")) << text;
}
