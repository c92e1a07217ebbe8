// The engine's applet model and page script: the three parts of the page,
// the style sheet embedded or linked safely, and headless chromium loading
// the joined page with the common library without a script error.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "PageFiles.h"
#include "app/AppCreationVisitor.h"
#include "app/GeometryAppletModel.h"
#include "app/appgen.h"
#include "engine/GeometryEngine.h"

using namespace app_test;

namespace {

struct Parts {
    std::string head, script, tail;
};

Parts Generate(GeometryEngine& engine, GeometryAppletModel* model, char const* style, bool inline_style) {
    CEString head, tail, sheet(style);
    nullURLEncoder encoder;
    CEString const script = engine.GenerateJavaScript(model, head, tail, sheet, inline_style, CEString("QZWeb App"),
                                                      &encoder, true, true, true);
    return {Narrow(head), Narrow(script), Narrow(tail)};
}

// The page frame has a style element of its own; a style sheet adds one.
int StyleElements(std::string const& html) {
    int n = 0;
    for (size_t at = html.find("<style"); at != std::string::npos; at = html.find("<style", at + 1)) ++n;
    return n;
}

TEST(GeometryEngineApplet, ModelIsBoundToTheEngine) {
    GeometryEngine engine;
    std::unique_ptr<GeometryAppletModel> model(engine.CreateGeometryAppletModel());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->engine(), &engine);
}

TEST(GeometryEngineApplet, StyleSheetsAreEmbeddedOrLinkedSafely) {
    GeometryEngine engine;
    std::unique_ptr<GeometryAppletModel> model(engine.CreateGeometryAppletModel());
    Parts const none = Generate(engine, model.get(), "", true);
    EXPECT_EQ(none.head.find("<link"), std::string::npos);
    EXPECT_NE(none.head.find("<title>"), std::string::npos);
    EXPECT_FALSE(none.script.empty());
    EXPECT_NE(none.tail.find("</html>"), std::string::npos);

    Parts const embedded = Generate(engine, model.get(), "p { color: red } </style><script>x()</script>", true);
    EXPECT_EQ(StyleElements(embedded.head), StyleElements(none.head) + 1);
    EXPECT_NE(embedded.head.find("p { color: red }"), std::string::npos);
    EXPECT_EQ(embedded.head.find("</style><script>"), std::string::npos) << embedded.head;

    struct Case {
        char const* address;
        char const* linked; // null: no link at all
    } const cases[] = {
        {"look.css", "<link href=\"look.css\""},
        {"styles/a\"b.css", "<link href=\"styles/a&quot;b.css\""},
        {"https://example.org/a.css", "<link href=\"https://example.org/a.css\""},
        {"HTTP://example.org/a.css", "<link href=\"HTTP://example.org/a.css\""},
        {"javascript:alert(1)", nullptr},
        {"data:text/css,p{}", nullptr},
        {"//example.org/a.css", nullptr},
    };
    for (Case const& c : cases) {
        Parts const linked = Generate(engine, model.get(), c.address, false);
        if (c.linked) EXPECT_NE(linked.head.find(c.linked), std::string::npos) << c.address << '\n' << linked.head;
        else EXPECT_EQ(linked.head.find("<link"), std::string::npos) << c.address;
        EXPECT_EQ(StyleElements(linked.head), StyleElements(none.head)) << c.address;
    }
}

TEST(GeometryEngineApplet, ChromiumLoadsTheJoinedPage) {
    std::string browser = Installed("chromium");
    if (browser.empty()) GTEST_SKIP() << "chromium is not installed";
    GeometryEngine engine;
    std::unique_ptr<GeometryAppletModel> model(engine.CreateGeometryAppletModel());
    Parts const p = Generate(engine, model.get(), "body { margin: 0 }", true);
    std::string const page = p.head + p.script + Narrow(AppCreationVisitor::CommonJS) + p.tail;
    std::string const path = Write("engine_app.html", page);
    ProcessResult r = RunProcess(browser,
                                 {"--headless", "--no-sandbox", "--disable-gpu", "--enable-logging=stderr", "--v=0",
                                  "--dump-dom", "file://" + path},
                                 "", false, 120);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    size_t const console = r.err.find(":CONSOLE");
    EXPECT_EQ(console, std::string::npos) << r.err.substr(console == std::string::npos ? 0 : console, 300);
    EXPECT_NE(r.out.find("<canvas"), std::string::npos);
}

} // namespace

namespace {

TEST(GeometryEngineApplet, OtherTargetsAreReadByTheirTools) {
    GeometryEngine engine;
    std::unique_ptr<GeometryAppletModel> model(engine.CreateGeometryAppletModel());
    std::string const java = Narrow(engine.GenerateJavaApplet(model.get(), CEString("Two Circles\n*/ x")));
    EXPECT_NE(java.find("public class TwoCirclesx extends Applet implements Runnable\n"), std::string::npos) << java;
    std::string const lua = Narrow(engine.GenerateLua(model.get(), CEString("line one\nos.exit(1)"), false));
    EXPECT_EQ(lua.find("\nos.exit"), std::string::npos) << lua;
    EXPECT_EQ(Narrow(engine.GenerateMathematicaApplet(model.get())),
              "Panel@DynamicModule[ {\n},Column@{\nDynamic@Show[Graphics[{\n}]]}]");

    std::string const javac = Installed("javac");
    if (!javac.empty()) {
        std::string dir = std::string(LUMBRA_TEST_TMPDIR) + "/java_" + std::to_string(getpid());
        RunProcess("/bin/mkdir", {"-p", dir}, "");
        std::string const path = dir + "/TwoCirclesx.java";
        std::ofstream(path, std::ios::binary) << java;
        // With the stand-ins of the support classes that the applet uses.
        std::vector<std::string> args = {"-nowarn", "-d", dir, path};
        for (char const* support : {"RealCanvas", "DoubleBoundingBox", "DraggableHandle", "DraggableHandleList",
                                    "AnimateScrollbar", "RealLabel", "RealTextField", "FunctionTextField"})
            args.push_back(std::string(LUMBRA_SOURCE_DIR) + "/tests/app/java/" + support + ".java");
        ProcessResult r = RunProcess(javac, args, "", false, 120);
        EXPECT_EQ(r.exitStatus, 0) << r.err << java;
    }
    std::string const luac = Installed("luac5.4");
    if (!luac.empty()) {
        std::string const path = Write("engine_app.lua", lua);
        ProcessResult r = RunProcess(luac, {"-p", path}, "", false, 60);
        EXPECT_EQ(r.exitStatus, 0) << r.err << lua;
    }
    if (javac.empty() || luac.empty()) GTEST_SKIP() << "javac or luac5.4 is not installed";
}

} // namespace
