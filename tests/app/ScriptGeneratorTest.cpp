// The page script writer and the page frame on models built by hand.

#include <gtest/gtest.h>

#include <string>

#include "AppTestSupport.h"
#include "algebra/SymScalarList.h"
#include "app/AppletModel.h"
#include "app/appgen.h"

using namespace app_test;

namespace {

// The three fragments stay separate, so a check can tell which part of the page a piece was
// written to.
struct Page {
    std::string script, head, body;
};

// The return value is checked with EXPECT because a fatal ASSERT can only stand in a function
// returning void. Since the generator is made anew each time, a test may generate the same model
// again with another credit setting.
Page Generate(AppletModel& model, bool credit = true) {
    JavaScriptGenerator generator(&model, CEString("QZWeb App"), true, credit, false);
    codefragment s, h, b;
    nullURLEncoder encoder;
    EXPECT_EQ(generator.AddJavaScript(s, h, b, &encoder), 1);
    return {Narrow(s.text), Narrow(h.text), Narrow(b.text)};
}

// The search moves on by one character, so overlapping matches count too: "aa" is found twice in
// "aaa".
size_t Count(std::string const& text, std::string const& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

bool Has(std::string const& text, std::string const& piece) { return text.find(piece) != std::string::npos; }

} // namespace

// Each row pairs a value with the exact line written for it. The tiny 1e-13 and the two non-finite
// values become 0, while 0.1 + 0.2 keeps all 17 digits, so that reading the text back gives the
// same double. A reserved word gets the prefix u__.
TEST(ScriptGenerator, ParameterDeclarations) {
    AppletModel model;
    JavaScriptGenerator generator(&model, CEString(), false, false, false);
    struct Row {
        SymScalar scalar;
        // When true, the line is a plain assignment without the let keyword.
        bool no_let;
        char const* expected;
    } rows[] = {
        {Var("p", 1e-13), false, "let p = 0;\n"},
        {Var("p", 0.1), false, "let p = 0.1;\n"},
        {Var("p", 1.0 / 3.0), false, "let p = 0.3333333333333333;\n"},
        {Var("p", 0.1 + 0.2), false, "let p = 0.30000000000000004;\n"},
        {Var("p", 1.0), true, "p = 1;\n"},
        {SymScalar(CEString("q"), SCReal(nt_plus_infinity), false), false, "let q = 0;\n"},
        {SymScalar(CEString("q"), SCReal(nt_indeterminate), false), false, "let q = 0;\n"},
        {Var("class", 2.0), false, "let u__class = 2;\n"},
    };
    for (auto& row : rows) {
        // The fragment is new for each row because the whole text is compared; one shared by the
        // rows would still hold the earlier lines.
        codefragment f;
        generator.AddParameterDeclaration(row.scalar, f, row.no_let);
        EXPECT_EQ(Narrow(f.text), row.expected);
    }
}

TEST(ScriptGenerator, EmptyModelWritesEverySectionInOrder) {
    AppletModel model;
    model.m_width = model.m_height = 500;
    Page page = Generate(model);
    EXPECT_TRUE(Has(page.script, "let FIXED_ASPECT_RATIO = 1;\nlet FIXED_BOUNDS = 0;\n"));
    // The count is declared even when it is 0, while the arrays and helper calls for traces are
    // left out altogether.
    EXPECT_TRUE(Has(page.script, "let nInteractiveTraces = 0;\n"));
    EXPECT_FALSE(Has(page.script, "interactiveTraces = new Array"));
    EXPECT_FALSE(Has(page.script, "AddToTraceArrays"));
    EXPECT_FALSE(Has(page.script, "drawInteractiveTraces"));
    EXPECT_FALSE(Has(page.script, "timerAnimationId"));
    // The function is written even without timers. Its clock is in milliseconds since midnight:
    // 01:02:03.004 gives 3600000 + 120000 + 3000 + 4 = 3723004.
    EXPECT_TRUE(Has(page.script,
                    "function updateTimers() {\n    const date = new Date();\n"
                    "    const now = date.getHours() * 3600000 + date.getMinutes() * 60000 + "
                    "date.getSeconds() * 1000 + date.getMilliseconds();\n    let progress = null;\n}\n  \n"));
    char const* order[] = {"// Internal inputs",
                           "// Internal outputs",
                           "// Declaration code",
                           "let dragHandlesList = new Array(\n);",
                           "let nInteractiveTraces",
                           "function updateTimers()",
                           "function updateInputs()\n{\n}\n \n",
                           "function updateInputsOnMouseMove(updateAll)\n{",
                           "function updateOutputs()\n{",
                           "function recalcGeometry(",
                           "function computeGeometry( )\n{\n    recalcGeometry();\n}\n",
                           "function setMinBounds(wrld)\n{",
                           "function drawShapes(TranMat, InvTranMat, wrld, ctx)\n{",
                           "function init()\n{\n    doFullUpdate(commonGlobal.world,"};
    size_t last = 0;
    for (char const* section : order) {
        // The search starts at the beginning each time, not at the last match, so a section
        // written too early is found there and fails the order check.
        size_t at = page.script.find(section);
        // This must be fatal: npos stored in last would exceed every real position and make the
        // later sections fail as well.
        ASSERT_NE(at, std::string::npos) << section;
        EXPECT_GE(at, last) << section;
        last = at;
    }
}

TEST(ScriptGenerator, FixedBoundsReplaceTheObjectsBounds) {
    AppletModel model;
    // The object is there to have bounds of its own, which the fixed box must then replace.
    model.m_objects.add(new TestObject);
    s_region box;
    box.xmin = SCReal(-1.0);
    box.xmax = SCReal(2.0);
    box.ymin = SCReal(-3.0);
    box.ymax = SCReal(4.5);
    box.defined = 1;
    model.SetBounds(box);
    Page page = Generate(model);
    EXPECT_TRUE(Has(page.script, "let FIXED_BOUNDS = 1;"));
    EXPECT_EQ(Count(page.script, "wrld.extend"), 2u);
    // Two opposite corners are enough to span the box: first xmin with ymax, then xmax with ymin.
    EXPECT_TRUE(Has(page.script, "    wrld.extend(-1.000000, 4.500000);\n    wrld.extend(2.000000, -3.000000);\n"));
    EXPECT_FALSE(Has(page.script, "// Bounds "));
}

TEST(ScriptGenerator, InertObjectsDeclareButNeitherComputeNorBound) {
    AppletModel model;
    auto* live = new TestObject;
    auto* inert = new TestObject;
    model.m_objects.add(live);
    model.m_objects.add(inert);
    // The objects are named by their place in the list, so live is JGOB0 and inert is JGOB1. The
    // flag is set after adding but before generating, which is when it takes effect.
    inert->m_inert = true;
    Page page = Generate(model);
    EXPECT_TRUE(Has(page.script, "// Declare JGOB1\nlet JGOB1D = 0;\n"));
    EXPECT_TRUE(Has(page.script, "// Compute JGOB0"));
    EXPECT_TRUE(Has(page.script, "// Bounds JGOB0"));
    EXPECT_FALSE(Has(page.script, "// Compute JGOB1"));
    EXPECT_FALSE(Has(page.script, "Bounds JGOB1"));
}

// External outputs that are computed come after the geometry outputs, last
// first; one that is a page parameter is not computed again.
TEST(ScriptGenerator, InputsOutputsAndParameters) {
    AppletModel model;
    SymScalar t = Var("t", 0.25);
    auto* object = new TestObject;
    model.m_objects.add(object);
    // t is used by the object's output, by a, b and c, and is also shown as an output itself, so
    // it could be classed as an input or as an output.
    object->m_output = Intermediate(CEString("JGOB0X"), t + SymScalar(1));
    for (char const* name : {"a", "b", "c"})
        model.AddOutputElement(new OutputScalarUIElement(Intermediate(CEString(name), t * SymScalar(2))));
    model.AddOutputElement(new OutputScalarUIElement(t));

    JavaScriptGenerator generator(&model, CEString(), false, false, false);
    EXPECT_TRUE(generator.ComputeInputsOutputsParameters());
    std::string outputs;
    for (int i = 0; i < generator.m_internal_outputs.Count(); ++i)
        outputs += Narrow(generator.m_internal_outputs.Item(i)->AsString(15)) + " ";
    // t is shown, so it is an expression of the working list and no input.
    EXPECT_EQ(outputs, "JGOB0X t c b a ");
    EXPECT_EQ(generator.m_internal_inputs.Count(), 0);
    Page page = Generate(model);
    EXPECT_EQ(Count(page.script, "let t = 0.25;"), 1u) << "one declaration per page variable";

    // The same t is now used by the object alone and shown nowhere, so it becomes the single
    // input.
    AppletModel hidden;
    auto* only = new TestObject;
    hidden.m_objects.add(only);
    only->m_output = Intermediate(CEString("JGOB0X"), t + SymScalar(1));
    JavaScriptGenerator parameters(&hidden, CEString(), false, false, false);
    parameters.ComputeInputsOutputsParameters();
    ASSERT_EQ(parameters.m_internal_inputs.Count(), 1);
    EXPECT_EQ(Narrow(parameters.m_internal_inputs.Item(0)->AsString(15)), "t");

    AppletModel empty;
    JavaScriptGenerator none(&empty, CEString(), false, false, false);
    none.ComputeInputsOutputsParameters();
    // Counts cannot be negative, so a sum of 0 means that all three lists are empty.
    EXPECT_EQ(none.m_internal_outputs.Count() + none.m_internal_inputs.Count() + none.m_external_outputs.Count(), 0);

    SymScalarList scalars;
    scalars.add(Var("u"));
    scalars.add(Var("w"));
    UIElementList list;
    generator.CreateOutputUIElements(scalars, list);
    ASSERT_EQ(list.Count(), 2);
    UIElementListIterator it(list);
    for (UIElement* e = it.Head(); e; e = it.Next()) {
        // rfind with start position 0 can match only at the very beginning, which makes this a
        // test for a prefix.
        EXPECT_EQ(Narrow(e->m_id).rfind("UIOUT", 0), 0u);
        EXPECT_EQ(e->m_number_format, 8);
        // The cast is unchecked and relies on CreateOutputUIElements making elements of exactly
        // this kind.
        EXPECT_EQ(static_cast<TextOutputScalarUIElement*>(e)->m_model, nullptr);
    }
}

TEST(ScriptGenerator, PageFrame) {
    AppletModel empty;
    Page bare = Generate(empty);
    EXPECT_TRUE(Has(bare.head, "<title>\n\n</title>")) << "no title and no page name: an empty line";
    EXPECT_TRUE(Has(bare.head, "background-color: \nrgba(255, 255, 255, 1.00)\n;"));
    EXPECT_TRUE(Has(bare.head, "</style>\n<script type=\"text/javascript\">\n"));
    EXPECT_FALSE(Has(bare.head, "://")) << "nothing loads from outside";
    EXPECT_FALSE(Has(bare.body, "qzHeader"));
    EXPECT_FALSE(Has(bare.body, "qzSidePanel")) << "no rows, no texts: no side panel";
    // Generate asks for the credit by default, yet a page with no rows or texts gets none.
    EXPECT_FALSE(Has(bare.body, "qzCredit"));
    EXPECT_TRUE(Has(bare.body, "\t<div id=\"qzWrapper\">\n\t\t<div id=\"qzCanvas\">"));

    AppletModel model;
    model.m_page_name = CEString("Name");
    // Transparency is a percentage and the style wants opacity: 25 gives 1 - 0.25 = 0.75, and the
    // bare page above shows 1.00.
    model.m_background_transparency = 25;
    model.m_pictures[CEString("qzImage_0")] = CEString("AAAA");
    model.AddInputElement(new TestInput(Var("s")));
    // The random input is added after s, yet its reset row must be written before the row of s.
    model.AddInputElement(new RandomInputScalarUIElement(Var("r")));
    Page page = Generate(model);
    EXPECT_TRUE(Has(page.head, "<title>\nName\n</title>"));
    EXPECT_TRUE(Has(page.head, "rgba(255, 255, 255, 0.75)"));
    EXPECT_TRUE(Has(page.body, "<img id=\"qzImage_0\" style=\"display:none\" src=\"data:image/png;base64,AAAA\" />"));
    size_t reset = page.body.find("UIrndButton");
    size_t row = page.body.find("<tr><td>s</td>");
    // Both positions must be real before they are compared, since npos would make the order check
    // meaningless.
    ASSERT_NE(reset, std::string::npos);
    ASSERT_NE(row, std::string::npos);
    EXPECT_LT(reset, row) << "the reset row comes first";
    // One level is four spaces, so level 5 is the 20 spaces before the row; the credit line stands
    // at 16.
    EXPECT_TRUE(Has(page.body, "\n                    <tr><td>s</td>")) << "rows at level 5";
    EXPECT_TRUE(Has(page.body, "                <p class=\"qzCredit\">App generated by Kinetra</p>\n"));
    EXPECT_FALSE(Has(page.body, "href"));

    Page plain = Generate(model, false);
    EXPECT_FALSE(Has(plain.body, "qzCredit"));
    EXPECT_EQ(Count(bare.head, "<style"), 1u) << "an empty style text adds no style element";
    EXPECT_FALSE(Has(bare.head, "<link"));

    // The style text is either the CSS itself or the name of a style sheet to link, depending on
    // m_inline_style. In both cases it follows the frame's own style element, so its rules win
    // over earlier ones of equal weight.
    for (bool inline_style : {true, false}) {
        JavaScriptGenerator styled(&empty, CEString(), false, false, false);
        styled.m_style_text = CEString(inline_style ? "p { color: red; }" : "site.css");
        styled.m_inline_style = inline_style;
        codefragment head, body;
        // CreateHTML is called directly, without a script having been generated first.
        styled.CreateHTML(head, body, nullptr);
        std::string text = Narrow(head.text);
        if (inline_style) {
            EXPECT_TRUE(Has(text, "</style>\n<style type=\"text/css\">\n    p { color: red; }\n</style>\n<script"));
        } else {
            EXPECT_TRUE(Has(text, "</style>\n<link href=\"site.css\" rel=\"stylesheet\" type=\"text/css\">\n<script"));
        }
    }
}

// This generator writes names as a reader would type them, without the Math prefix and with
// arcsinh for asinh. The last check shows the ordinary generator, which keeps the prefix; both
// leave the arguments of atan2 as y, then x.
TEST(ScriptGenerator, FunctionBoxesPrintBareMathematicsNames) {
    SymScalar x = Var("x", 0.5), y = Var("y", 2.0);
    struct Row {
        SymScalar expression;
        char const* expected;
    } rows[] = {
        {atan2(y, x), "atan2(y,x)"}, {fabs(x), "abs(x)"}, {sinh(x), "sinh(x)"},
        {asinh(x), "arcsinh(x)"},    {sin(x), "sin(x)"},
    };
    for (auto const& row : rows) {
        JavaScriptNoMathCodeGenerator generator;
        EXPECT_EQ(Narrow(row.expression->AsCodeString(generator)), row.expected);
    }
    JavaScriptNoMathCodeGenerator generator;
    EXPECT_EQ(Narrow(pow(x, y)->AsCodeString(generator)), "pow(x,y)");
    JavaScriptCodeGenerator math;
    EXPECT_EQ(Narrow(atan2(y, x)->AsCodeString(math)), "Math.atan2(y,x)");
}
