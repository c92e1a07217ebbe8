// Pages built by hand, read by the programs a reader would use: node parses
// the script, xmllint the HTML, and headless chromium loads the page with a
// stand-in for the page's script library.

#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "AppTestSupport.h"
#include "app/AppletModel.h"
#include "app/appgen.h"

using namespace app_test;

namespace {

// Only what the generated script calls at load: the update sequence runs
// every generated function once, then marks the body.
char const* const kLibraryStandIn = R"JS(
let commonGlobal = {world: null, screenBox: null, canvas: null, context: null, world2Screen: null, screen2World: null};
class StandInBox { constructor() { this.n = 0; } extend(x, y) { this.n++; } }
function doFullUpdate(world, screenBox, canvas, context, world2Screen, screen2World) {
    updateInputs();
    updateInputsOnMouseMove(true);
    computeGeometry();
    const wrld = new StandInBox();
    setMinBounds(wrld);
    drawShapes(null, null, wrld, canvas ? canvas.getContext('2d') : null);
    updateOutputs();
    updateTimers();
    document.body.setAttribute('data-updated', 'yes');
}
function load() { commonGlobal.canvas = document.getElementById('display'); init(); }
function onResize() {}
function timerStep() {}
function drawIt(ctx) {}
function onKeyPressCanvas(e) {}
function onKeyDownCanvas(e) {}
function onKeyUpCanvas(e) {}
function onMouseDownCanvas(e) {}
function onMouseMoveCanvas(e) {}
function onMouseUpCanvas(e) {}
)JS";

struct Page {
    std::string script;
    std::string html;
};

// Each call makes a new generator and new fragments, so one model can be built repeatedly, as the
// node test does with the filled model.
Page Build(AppletModel& model) {
    JavaScriptGenerator generator(&model, CEString("QZWeb App"), true, true, false);
    codefragment s, h, b;
    nullURLEncoder encoder;
    generator.AddJavaScript(s, h, b, &encoder);
    std::string script = Narrow(s.text);
    return {script, Narrow(h.text) + script + kLibraryStandIn + Narrow(b.text)};
}

// A model with objects, parameters of awkward names and hostile texts.
void Fill(AppletModel& model, bool hostile) {
    model.m_width = model.m_height = 500;
    auto* object = new TestObject(true);
    model.m_objects.add(object);
    model.m_draw_list.Append(object);
    SymScalar shared = Var("class", 1.5) + Var("load", 2.0) + Var("time", 1e300 * 1e300);
    object->m_output = Intermediate(CEString("JGOB0Vis"), shared);
    // The class parameter enters a second time, now as an input. Two let lines for one name would
    // keep the script from parsing.
    model.AddInputElement(new TestInput(Var("class", 1.5)));
    if (!hostile) return;
    // Written unescaped, this text would close the title element and run a script that marks the
    // body. The label further down tries the same from inside a table cell.
    model.m_title = CEString("</title><script>document.body.setAttribute('data-hostile','1')</script>\"'&<");
    model.m_introduction = CEString("<b>intro</b> & </p><script>x()</script>");
    auto* labelled = new TestInput(Var("s"));
    labelled->m_label = CEString("\"'&<</td></tr><script>y()</script>");
    model.AddInputElement(labelled);
}

} // namespace

TEST(PageReaders, NodeParsesTheScripts) {
    std::string node = Installed("node");
    if (node.empty()) GTEST_SKIP() << "node is not installed";
    AppletModel empty, filled, hostile;
    Fill(filled, false);
    Fill(hostile, true);
    // With -e there is no script path in process.argv, so the files start at index 1. vm.Script
    // compiles without running, so the library's functions are not needed here. Each file has its
    // own try, so one bad script does not hide the next.
    std::vector<std::string> args = {"-e",
                                     "const fs = require('fs'), vm = require('vm');"
                                     "for (const f of process.argv.slice(1)) {"
                                     "  try { new vm.Script(fs.readFileSync(f, 'utf8'), {filename: f}); }"
                                     "  catch (e) { console.log(f + ': ' + e.message); process.exitCode = 1; } }"};
    // One node run reads all three files after the last is written, so the index must keep their
    // paths apart.
    int n = 0;
    for (AppletModel* model : {&empty, &filled, &hostile})
        args.push_back(Write("script" + std::to_string(n++) + ".js", Build(*model).script));
    ProcessResult r = RunProcess(node, args, "");
    EXPECT_EQ(r.exitStatus, 0) << r.out << r.err;
    EXPECT_TRUE(Build(filled).script.find("let u__class = 1.5;") != std::string::npos);
    EXPECT_TRUE(Build(filled).script.find("let u__time = 0;") != std::string::npos) << "a non-finite value is 0";
}

// libxml2's parser knows HTML 4 only: it names the canvas element an unknown
// tag, and every other message is a fault of the page.
TEST(PageReaders, XmllintReadsThePagesCleanly) {
    std::string xmllint = Installed("xmllint");
    if (xmllint.empty()) GTEST_SKIP() << "xmllint is not installed";
    AppletModel empty, hostile;
    Fill(hostile, true);
    for (AppletModel* model : {&empty, &hostile}) {
        // Both models use the same path, which works because each page is read before the next one
        // overwrites it.
        std::string path = Write("page.html", Build(*model).html);
        ProcessResult r = RunProcess(xmllint, {"--html", "--noout", path}, "");
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        std::istringstream lines(r.err);
        std::string line;
        while (std::getline(lines, line)) {
            // The loop has read the message itself; the two reads below drop the lines that belong
            // to it, which would otherwise be reported as failures.
            if (line.find("HTML parser error : Tag canvas invalid") != std::string::npos) {
                std::getline(lines, line); // the quoted source line
                std::getline(lines, line); // the caret
                continue;
            }
            ADD_FAILURE() << line;
        }
    }
}

TEST(PageReaders, ChromiumLoadsThePagesWithoutErrors) {
    std::string browser = Installed("chromium");
    if (browser.empty()) GTEST_SKIP() << "chromium is not installed";
    AppletModel empty, hostile;
    Fill(hostile, true);
    int n = 0;
    for (AppletModel* model : {&empty, &hostile}) {
        std::string path = Write("page" + std::to_string(n++) + ".html", Build(*model).html);
        // The dumped DOM is the document after its scripts have run, so the checks below see their
        // effects. The logging switch brings the page's console messages to r.err.
        ProcessResult r = RunProcess(browser,
                                     {"--headless", "--no-sandbox", "--disable-gpu", "--enable-logging=stderr", "--v=0",
                                      "--dump-dom", "file://" + path},
                                     "", false, 120);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        size_t console = r.err.find(":CONSOLE");
        EXPECT_EQ(console, std::string::npos) << r.err.substr(console == std::string::npos ? 0 : console, 300);
        EXPECT_NE(r.out.find("data-updated=\"yes\""), std::string::npos) << "the update sequence ran";
        size_t scripts = 0;
        // Escaped text is dumped with an entity in place of the less-than sign and is not counted;
        // a text that became markup would raise the count above 1.
        for (size_t at = r.out.find("<script"); at != std::string::npos; at = r.out.find("<script", at + 1)) ++scripts;
        EXPECT_EQ(scripts, 1u) << "one script element";
        if (model != &hostile) continue;
        // The title's own text has a comma and single quotes here, so this pattern matches a real
        // attribute and not the displayed text.
        EXPECT_EQ(r.out.find("data-hostile=\"1\""), std::string::npos) << "the title's script never ran";
        // Serialized text has its ampersands and angle brackets escaped but its quotes left bare,
        // hence the mixture expected here.
        EXPECT_NE(r.out.find("<title>\n&lt;/title&gt;&lt;script&gt;document.body.setAttribute('data-hostile','1')"
                             "&lt;/script&gt;\"'&amp;&lt;\n</title>"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("<h1>\n&lt;/title&gt;&lt;script&gt;"), std::string::npos) << "the header shows the text";
        EXPECT_NE(r.out.find("&lt;b&gt;intro&lt;/b&gt; &amp; &lt;/p&gt;&lt;script&gt;x()&lt;/script&gt;"),
                  std::string::npos);
        EXPECT_NE(r.out.find("<td>\"'&amp;&lt;&lt;/td&gt;&lt;/tr&gt;&lt;script&gt;y()&lt;/script&gt;</td>"),
                  std::string::npos);
    }
}
