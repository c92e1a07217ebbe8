// A typeset fraction and root in the page: headless chromium loads the
// page, the formulas draw through the page library without a console
// message, and each makes its glyph and line calls.

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "../frontend/ProcessRunner.h"
#include "AppTestSupport.h"
#include "PageFiles.h"
#include "app/AppCreationVisitor.h"
#include "app/GeometryAppletModel.h"
#include "app/appgen.h"
#include "engine/GeometryEngine.h"
#include "mathlayout/MathUIObject.h"

using namespace app_test;

namespace {

// Counts the library's formula calls and writes the counts into the page
// once it has drawn.
char const* const kRecorder = R"(
const formulaCalls = {strings: 0, lines: 0};
{
    const strings = drawScreenStringOffset, lines = drawScreenLineOffset;
    drawScreenStringOffset = function (...a) { formulaCalls.strings++; return strings.apply(this, a); };
    drawScreenLineOffset = function (...a) { formulaCalls.lines++; return lines.apply(this, a); };
}
window.addEventListener("load", () => setTimeout(() => {
    document.body.setAttribute("data-calls", formulaCalls.strings + " " + formulaCalls.lines);
}, 50));
)";

TEST(AppletMathExpressionPage, FractionAndRootDrawInChromium) {
    std::string const browser = Installed("chromium");
    if (browser.empty()) GTEST_SKIP() << "chromium is not installed";
    GeometryEngine engine;
    std::unique_ptr<GeometryAppletModel> model(engine.CreateGeometryAppletModel());
    // a over the root of b + 1, and the root of x alone.
    SCMUIObject root(new MUISqrt(SCMUIObject(CEString("b+1"))));
    SCMUIObject fraction(new MUIDivide(SCMUIObject(CEString("a")), root));
    // Shown as the model builder shows a visible object: linked into the draw list.
    for (AppletMathExpression* formula :
         {model->AddMathExpression(1, 2, fraction, nullptr),
          model->AddMathExpression(-1, -2, SCMUIObject(new MUISqrt(SCMUIObject(CEString("x")))), nullptr)}) {
        ASSERT_NE(formula, nullptr);
        formula->m_shown = true;
        model->m_draw_list.Append(formula);
    }

    CEString head, tail, style;
    nullURLEncoder encoder;
    CEString const script = engine.GenerateJavaScript(model.get(), head, tail, style, true, CEString("Formula"),
                                                      &encoder, true, false, false);
    std::string const text = Narrow(script);
    EXPECT_NE(text.find("1.000000"), std::string::npos) << text;
    EXPECT_NE(text.find("2.000000"), std::string::npos) << text;
    std::string const page = Narrow(head) + text + Narrow(AppCreationVisitor::CommonJS) + kRecorder + Narrow(tail);
    std::string const path = Write("formula_page.html", page);
    ProcessResult r = RunProcess(browser,
                                 {"--headless", "--no-sandbox", "--disable-gpu", "--enable-logging=stderr", "--v=0",
                                  "--virtual-time-budget=3000", "--dump-dom", "file://" + path},
                                 "", false, 120);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    size_t const console = r.err.find(":CONSOLE");
    EXPECT_EQ(console, std::string::npos) << r.err.substr(console == std::string::npos ? 0 : console, 400);
    std::smatch counts;
    ASSERT_TRUE(std::regex_search(r.out, counts, std::regex("data-calls=\"(\\d+) (\\d+)\""))) << r.out.substr(0, 2000);
    // Glyph runs a, b+1 and x; the fraction bar and the two roots' strokes.
    EXPECT_GE(std::stoi(counts[1]), 3) << counts[0];
    EXPECT_GE(std::stoi(counts[2]), 3) << counts[0];
}

} // namespace
