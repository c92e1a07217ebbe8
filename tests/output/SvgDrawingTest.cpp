// The "svg" drawing of whole models: assembly, frames, parallel classes,
// animation and escaping, read back by outside readers where installed.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

#include "../frontend/ProcessRunner.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstructionBasic.h"
#include "model/CFModel.h"
#include "output/EngineSVGGenerator.h"

namespace {

// Compares as UTF-8 bytes, so the expected texts below can be plain narrow literals.
std::string U8(const CEString& text) { return toUTF8(text); }

// A model with the engine it is solved on, and the steps from named objects to a finished drawing.
// The engine is declared before nbi because members are built in declaration order and nbi takes
// its address. Objects and styles have to be set before Draw, which solves and writes the model as
// it then stands.
struct Figure {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};

    // Each addition is followed by UpdateNewConstructions with the next line number. A test that
    // calls the model directly has to repeat that pair itself, using f.line++ so that the numbers
    // keep rising.
    void Point(const wchar_t* name, double x, double y) {
        model.AddPointWithCoordinates(CEString(name), x, y);
        model.UpdateNewConstructions(line++, CEString(L"point"), CEString(L""));
    }
    void Add(CFConstruction* element) {
        model.AddConstruction(element);
        model.UpdateNewConstructions(line++, CEString(L"element"), CEString(L""));
    }
    // Runs the model through all its stages on the one nbi: the name-based model is built first,
    // then made feasible, then prepared for output, and the last call returns the text of the
    // drawing.
    std::string Draw() {
        model.CreateNameBasedModel(nbi);
        model.EstablishInitialFeasibility(nbi, true, true, nullptr);
        model.PrepareForOutput(nbi);
        return U8(model.CreateSVG(nbi));
    }
    int line = 1;
};

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The full path of an installed program, or empty.
std::string Which(const char* program) {
    // "command -v" is a shell builtin, hence the detour through /bin/sh. The name goes into the
    // script unquoted and has to be a single plain word.
    const ProcessResult r = RunProcess("/bin/sh", {"-c", std::string("command -v ") + program}, "");
    if (r.exitStatus != 0) return std::string();
    std::string path = r.out;
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    return path;
}

// A python3 that can read images, or empty.
std::string PythonWithImages() {
    // The static initialiser runs the search once per process. A failed search is kept as well, as
    // an empty string, so later tests don't start the interpreters again.
    static const std::string found = [] {
        for (const char* candidate : {"/usr/bin/python3", "python3"}) {
            // A candidate with a leading slash is taken as it is, and the import below decides
            // whether it will do. A bare name is looked up first.
            const std::string path = candidate[0] == '/' ? std::string(candidate) : Which(candidate);
            if (path.empty()) continue;
            if (RunProcess(path, {"-c", "import PIL"}, "").exitStatus == 0) return path;
        }
        return std::string();
    }();
    return found;
}

// One document of a batch, with the places where ink is expected. An empty list of points sends no
// positions to the pixel reader.
struct Drawing {
    std::string svg;
    std::vector<std::pair<double, double>> points; // world positions of the visible point markers
};

// Checks every document with xmllint and rsvg-convert, and finds a drawn pixel at each
// point marker; one process per reader for the whole batch.
void ExpectWellFormedAndRenderable(const std::vector<Drawing>& drawings, const std::vector<std::string>& answers = {}) {
    // Both lookups are static, so the shell is started for them once per process and not for each
    // test.
    static const std::string xmllint = Which("xmllint");
    static const std::string rsvg = Which("rsvg-convert");
    // GTEST_SKIP returns from this helper only, not from the test that called it. The tests here
    // make this call their last statement, so nothing runs after a skip.
    if (xmllint.empty() || rsvg.empty()) GTEST_SKIP() << "xmllint or rsvg-convert not installed";
    std::vector<std::string> paths;
    // Without "set -e" the shell would return the status of the last conversion alone, and an
    // earlier document that failed to render would pass unnoticed.
    std::string script = "set -e\n";
    // Input for the pixel reader, one JSON object per line: "svg" with its points for a drawing,
    // "answer" for a saved reply of the executable.
    std::string items;
    for (std::size_t i = 0; i < drawings.size(); ++i) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name and index keep the files of different tests and documents apart. The path is
        // put between quotes in the shell script and in the JSON without escaping, so the
        // temporary directory must not contain quotes or backslashes.
        const std::string path =
            std::string(LUMBRA_TEST_TMPDIR) + "/svg_" + test->name() + "_" + std::to_string(i) + ".svg";
        // The stream is a temporary and is closed at the end of this statement, so the file is
        // complete before any reader starts. Binary mode keeps the line ends as written.
        std::ofstream(path, std::ios::binary) << drawings[i].svg;
        paths.push_back(path);
        script += "rsvg-convert -o '" + path + ".png' '" + path + "'\n";
        items += "{\"svg\": \"" + path + "\", \"points\": [";
        for (std::size_t k = 0; k < drawings[i].points.size(); ++k) {
            // Seventeen significant digits carry a double over exactly. Each number takes at most
            // 24 characters, so a pair with its brackets and separators needs at most 55 bytes
            // with the terminator.
            char pair[80];
            std::snprintf(pair, sizeof pair, "%s[%.17g, %.17g]", k ? ", " : "", drawings[i].points[k].first,
                          drawings[i].points[k].second);
            items += pair;
        }
        items += "]}\n";
    }
    for (const std::string& answer : answers) items += "{\"answer\": \"" + answer + "\"}\n";
    // With answers alone there is nothing to lint or convert, and xmllint would be started without
    // a file.
    if (!paths.empty()) {
        // "--noout" makes xmllint parse the files without printing them back; its exit status
        // covers the whole list.
        std::vector<std::string> lint = {"--noout"};
        lint.insert(lint.end(), paths.begin(), paths.end());
        const ProcessResult x = RunProcess(xmllint, lint, "");
        EXPECT_EQ(x.exitStatus, 0) << x.err;
        const ProcessResult r = RunProcess("/bin/sh", {"-c", script}, "");
        EXPECT_EQ(r.exitStatus, 0) << r.err;
    }
    const std::string python = PythonWithImages();
    if (python.empty()) GTEST_SKIP() << "no python3 with PIL";
    const ProcessResult p = RunProcess(python, {std::string(LUMBRA_SOURCE_DIR) + "/tests/output/svg_pixels.py"}, items);
    EXPECT_EQ(p.exitStatus, 0) << p.out << p.err;
}

TEST(SvgDrawing, OnePointIsFramedAndLabelled) {
    Figure f;
    f.Point(L"A", 1, 2);
    const std::string svg = f.Draw();
    // rfind with position 0 can match only at the very start, so this is a test for a prefix that
    // doesn't search the rest of the text.
    EXPECT_EQ(svg.rfind("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                        "viewBox='0 0 500 500'>\n",
                        0),
              0u);
    // The window reaches from -10 to 10, so 500 pixels over 20 units give scale 25. The outer
    // group turns y upwards: the point (1, 2) lands at x = (1 + 10) * 25 = 275 and at 500 - (2 +
    // 10) * 25 = 200 from the top.
    EXPECT_NE(svg.find("<g transform='translate(0 500) scale(1,-1)'>\n<g transform='scale(25) translate(10 10)'>\n"),
              std::string::npos);
    EXPECT_NE(svg.find("<circle id='A' cx='1' cy='2' r='0.2' fill='"), std::string::npos) << svg;
    EXPECT_EQ(Count(svg, "<text "), 1);
    // CreateSVG ends without a newline; the executable adds one, as the last test checks.
    EXPECT_EQ(svg.substr(svg.size() - 6), "</svg>");
    ExpectWellFormedAndRenderable({{svg, {{1, 2}}}});
}

TEST(SvgDrawing, BasicObjectsAndTheirLayers) {
    Figure f;
    f.Point(L"A", 0, 0);
    f.Point(L"B", 4, 0);
    f.Point(L"C", 1, 3);
    f.model.AddSegment(CEString(L"A"), CEString(L"B"));
    f.model.UpdateNewConstructions(f.line++, CEString(L"segment"), CEString(L""));
    f.model.AddCircle(CEString(L"c"), CEString(L"A"), CEString(L"C"));
    f.model.UpdateNewConstructions(f.line++, CEString(L"circle"), CEString(L""));
    // The coefficients stand for 1x + 0y - 2 = 0, the vertical line x = 2 looked for below.
    f.model.AddLineWithCoefficients(CEString(L"l"), 1, 0, -2);
    f.model.UpdateNewConstructions(f.line++, CEString(L"line"), CEString(L""));
    f.model.AddParabola(CEString(L"p"), CEString(L"A"), CEString(L"C"));
    f.model.UpdateNewConstructions(f.line++, CEString(L"parabola"), CEString(L""));
    // A vector solves like a segment and keeps its arrow head.
    f.model.AddVector(CEString(L"v"), CEString(L"C"), CEString(L"B"));
    f.model.UpdateNewConstructions(f.line++, CEString(L"vector"), CEString(L""));
    const std::string svg = f.Draw();
    EXPECT_NE(svg.find("<line id='v' x1='1' y1='3' x2='4' y2='0' stroke="), std::string::npos) << svg;
    EXPECT_NE(svg.find("marker-end='url(#arrowhead)'"), std::string::npos);
    EXPECT_NE(svg.find("<line id='AB' x1='0' y1='0' x2='4' y2='0' stroke="), std::string::npos) << svg;
    // The radius is the distance from A to C, the root of 1 + 9, written with 15 significant
    // digits.
    EXPECT_NE(svg.find("<circle id='c' cx='0' cy='0' r='3.16227766016838' stroke="), std::string::npos) << svg;
    EXPECT_NE(svg.find("<line id='l' x1='2' "), std::string::npos) << svg;
    // A is the focus and C the vertex. The middle of this curve is ((10 + 2 * 10 - 26) / 4, (-30 +
    // 2 * 30 - 18) / 4) = (1, 3), which is C, and the chord between its ends is perpendicular to
    // AC.
    EXPECT_NE(svg.find("<path id='p' d='M 10,-30 Q 10,30 -26,-18' fill='none'"), std::string::npos);
    // Conics drawn from their defining points, whether or not the engine holds them.
    EngineSVGGenerator g;
    // These two are never added to the model; they get the solved nbi and the model only when
    // their SVG is asked for.
    CFConstructCentralConic ellipse(CEString(L"e"), CEString(L"A"), CEString(L"B"), CEString(L"C"), ellipse_type);
    CFConstructCentralConic hyperbola(CEString(L"h"), CEString(L"A"), CEString(L"B"), CEString(L"C"), hyperbola_type);
    // A hidden ellipse is still written, marked as hidden, whereas a hidden point or circle leaves
    // no element at all.
    ellipse.Style().visible = false;
    const std::string e = U8(ellipse.SVG(f.nbi, g, f.model).layers[1]);
    // The centre (2, 0) is the midpoint of A and B.
    EXPECT_EQ(e.rfind("<ellipse id='e' cx='2' cy='0' rx='", 0), 0u) << e;
    EXPECT_NE(e.find("' ry ='"), std::string::npos);
    EXPECT_NE(e.find("transform ='rotate(0, 2, 0)' stroke='black'"), std::string::npos) << e;
    EXPECT_NE(e.find("visibility='hidden' />"), std::string::npos);
    const std::string h = U8(hyperbola.SVG(f.nbi, g, f.model).layers[1]);
    // One polyline for each branch.
    EXPECT_EQ(Count(h, "<polyline id='h'"), 2);
    // Every vertex is written as "x,y" and nothing else on the line has a comma, so 51 commas mean
    // 51 vertices on the first branch.
    EXPECT_EQ(Count(h.substr(0, h.find('\n')), ","), 51);
    // Curves are drawn under points, labels above everything.
    EXPECT_LT(svg.find("<line id='AB'"), svg.find("<circle id='A'"));
    // Compares the marker of C, the last point added, with the first label in the document.
    EXPECT_LT(svg.find("<circle id='C'"), svg.find("<text "));
    EXPECT_EQ(Count(svg, "<text "), 3);
    ExpectWellFormedAndRenderable({{svg, {{0, 0}, {4, 0}, {1, 3}}}});
}

TEST(SvgDrawing, HiddenAndDegenerateObjectsDrawNothing) {
    Figure f;
    f.Point(L"A", 0, 0);
    // A and B coincide, so one position is enough for the pixel check at the end.
    f.Point(L"B", 0, 0);
    f.Point(L"H", 1, 1);
    CFStyle& hidden = f.model.ConstructionFor(CEString(L"H"))->Style();
    hidden.visible = false;
    hidden.visible_set = true;
    // With both a and b zero the coefficients describe no line.
    f.model.AddLineWithCoefficients(CEString(L"l"), 0, 0, 1);
    f.model.UpdateNewConstructions(f.line++, CEString(L"line"), CEString(L""));
    const std::string svg = f.Draw();
    EXPECT_EQ(svg.find("id='H'"), std::string::npos);
    EXPECT_EQ(svg.find("id='l'"), std::string::npos);
    // Looks inside single-quoted values for a number that was printed as a word. Ids are searched
    // too, so the names used here must not contain these letters.
    EXPECT_FALSE(std::regex_search(svg, std::regex("='[^']*(nan|inf|indeterminate)"))) << svg;
    ExpectWellFormedAndRenderable({{svg, {{0, 0}}}});
}

// Names are escaped by the writer (see the generator's tests); the model
// refuses such names before they reach it.

// A construction that states a parallel of two named lines, for the numbering.
class ParallelFixture : public CFConstruction {
public:
    ParallelFixture(const wchar_t* a, const wchar_t* b) : CFConstruction(CEString(L"par")), m_a(a), m_b(b) {}
    // Always true, so every fixture takes part in the numbering.
    bool DefinesParallel(CEString& a, CEString& b) override {
        a = m_a;
        b = m_b;
        return true;
    }
    void SetParallelClass(std::int32_t c) override { parallelClass = c; }
    CEString m_a, m_b;
    // Stays 0 until the model assigns a class. The expected classes start at 1, so a fixture that
    // was passed over fails the comparison.
    std::int32_t parallelClass = 0;
};

TEST(SvgDrawing, ParallelClassesFollowChainsInCommandOrder) {
    // In the first case r and s start apart from p and q, and the later pair q, r joins the two
    // chains, so all three get class 1. In the third, s, t continues the first chain and returns
    // to class 1 after the unrelated pair took 2.
    const struct {
        std::vector<std::pair<const wchar_t*, const wchar_t*>> pairs;
        std::vector<int> classes;
    } cases[] = {
        {{{L"p", L"q"}, {L"r", L"s"}, {L"q", L"r"}}, {1, 1, 1}},
        {{{L"p", L"q"}, {L"r", L"s"}}, {1, 2}},
        {{{L"r", L"s"}, {L"p", L"q"}, {L"s", L"t"}}, {1, 2, 1}},
    };
    for (const auto& c : cases) {
        CFModel model(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180);
        std::vector<ParallelFixture*> fixtures;
        for (const auto& [a, b] : c.pairs) {
            fixtures.push_back(new ParallelFixture(a, b));
            model.GetConstructions().add(fixtures.back());
        }
        model.SetLinesParallelClasses();
        for (std::size_t i = 0; i < fixtures.size(); ++i) EXPECT_EQ(fixtures[i]->parallelClass, c.classes[i]) << i;
    }
}

TEST(SvgDrawing, AnimationFramesAndTheirValueLists) {
    // Style 0 plays forth and back: three frames run 0, 1, 2, 1, giving 2 * 3 - 2 = 4 slots, two
    // of them for frame 1. Styles 1 and 2 have one slot per frame. Style 2 plays once even with
    // repeats 0, and the animations that end freeze on their last value. The lists are compared
    // exactly, down to a closing semicolon.
    const struct {
        int frames, style, repeats;
        std::vector<const char*> values;
        const char* repeat;
        const char* fill;
    } cases[] = {
        {2, 0, 0, {"inline;none;", "none;inline;"}, "indefinite", "remove"},
        {3,
         0,
         0,
         {"inline;none;none;none", "none;inline;none;inline", "none;none;inline;none"},
         "indefinite",
         "remove"},
        {3, 1, 3, {"inline;none;none;", "none;inline;none;", "none;none;inline;"}, "3", "freeze"},
        {2, 2, 0, {"inline;none", "none;inline"}, "1", "freeze"},
        {1, 0, 0, {"inline;"}, "indefinite", "remove"},
        {1, 2, 0, {"inline"}, "1", "freeze"},
        {0, 0, 0, {}, "", ""},
    };
    std::vector<Drawing> documents;
    for (const auto& c : cases) {
        Figure f;
        f.Point(L"A", 1, 2);
        CFModel::Animation& a = f.model.GetAnimation();
        // The coordinates of A don't depend on t, so each frame shows its marker at the same
        // place, (1, 2).
        a.variable = CEString(L"t");
        a.start = 0;
        a.end = 1;
        a.frameCount = c.frames;
        a.style = c.style;
        a.repeats = c.repeats;
        a.duration = 2;
        const std::string svg = f.Draw();
        EXPECT_EQ(Count(svg, "<g id=\"frame"), c.frames);
        EXPECT_EQ(Count(svg, "<animate attributeName=\"display\" dur=\"2.000000s\""), c.frames);
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            const std::string group = "<g id=\"frame" + std::to_string(i) + "\">\n";
            const std::size_t at = svg.find(group);
            ASSERT_NE(at, std::string::npos);
            // The animate element has to be the last thing in its group, so the closing tag is
            // part of the expected text.
            const std::string animate = std::string(
                                            "  <animate attributeName=\"display\" dur=\"2.000000s\" "
                                            "repeatCount=\"") +
                                        c.repeat + "\" values=\"" + c.values[i] + "\" fill=\"" + c.fill +
                                        "\" />\n</g>\n";
            EXPECT_NE(svg.find(animate, at), std::string::npos) << svg.substr(at, 400);
        }
        // With no frames nothing is drawn, so no marker may be expected either.
        documents.push_back({svg, c.frames > 0 ? std::vector<std::pair<double, double>>{{1, 2}}
                                               : std::vector<std::pair<double, double>>{}});
    }
    ExpectWellFormedAndRenderable(documents);
}

TEST(SvgDrawing, TitleCaptionAndViewBox) {
    Figure f;
    f.Point(L"A", 0, 0);
    f.Point(L"B", 3, 0);
    f.model.m_title = CEString(L"Triangle ABC");
    // The empty paragraph adds neither a line nor height.
    f.model.m_caption = {CEString(L"First line"), CEString(L"")};
    const std::string svg = f.Draw();
    // The height is 500 for the drawing, 24 * 1.3 + 20 = 51.2 for the title and 16 * 1.3 + 20 =
    // 40.8 for the single caption line, 592 in all.
    EXPECT_NE(svg.find("viewBox='0 0 500 592'>\n<title>Triangle ABC</title>\n<desc>First line</desc>\n"),
              std::string::npos)
        << svg.substr(0, 200);
    // The drawing is moved down by the height of the title band.
    EXPECT_NE(svg.find("<g transform='translate(0 51.2)'>\n<g clip-path='url(#view-clip)'>\n"), std::string::npos);
    EXPECT_NE(svg.find("class='lumbra-title' x='250' y='25.6' font-size='24' font-weight='bold'"), std::string::npos);
    // The extent of 3 world units: 3.3 units across 500 pixels.
    EXPECT_NE(svg.find("<g transform='scale(151.5151515) translate("), std::string::npos);
    ExpectWellFormedAndRenderable({{svg, {{0, 0}, {3, 0}}}});
}

TEST(SvgDrawing, TextsFromTheProgramCannotAddMarkup) {
    // Holds each of the five characters that XML reserves, so one text tests every replacement.
    const CEString nasty(L"a'b\"c<d>&e");
    auto draw = [&](bool withNasty) {
        Figure f;
        f.Point(L"A", 1, 2);
        f.Point(L"B", 3, 1);
        CFStyle& style = f.model.ConstructionFor(CEString(L"B"))->Style();
        if (withNasty) {
            // The style reader refuses such texts; set them directly to test the writer.
            style.color = nasty;
            style.font = nasty;
            style.textcolor = nasty;
            style.color_set = style.font_set = style.textcolor_set = true;
            f.model.m_title = nasty;
        } else {
            f.model.m_title = CEString(L"plain");
        }
        return f.Draw();
    };
    const std::string plain = draw(false), escaped = draw(true);
    EXPECT_EQ(escaped.find("<d>"), std::string::npos);
    // Both documents have the same objects, so any "<" that got through unescaped would make the
    // counts differ, wherever it was written.
    EXPECT_EQ(Count(escaped, "<"), Count(plain, "<")) << escaped;
    EXPECT_NE(escaped.find("a&apos;b&quot;c&lt;d&gt;&amp;e"), std::string::npos);
    ExpectWellFormedAndRenderable({{plain, {{1, 2}, {3, 1}}}, {escaped, {{1, 2}, {3, 1}}}});
}

} // namespace

namespace {

// Whole programs through the executable: every drawing is well-formed, renders, and shows
// each visible point of the "xml" member where its coordinates put it.
TEST(SvgDrawing, ProgramsThroughTheExecutable) {
    const char* programs[] = {
        "point A sketch=(1,2)\n",
        "point A sketch=(0,0)\npoint B sketch=(4,0)\npoint C sketch=(1,3)\nsegment AB\ncircumcircle ABC\n",
        "point A\nline l\ncircle c\nvector v A B\nparallel AB CD\n",
    };
    std::vector<std::string> answers;
    std::vector<Drawing> bare;
    int i = 0;
    for (const char* program : programs) {
        // Asks for both members in one reply, so the coordinates and the drawing come from the
        // same solution.
        const ProcessResult r = RunProcess(LUMBRA_BIN, {"xml", "svg", "seed=1"}, program);
        ASSERT_EQ(r.exitStatus, 0) << program << r.err;
        const std::string path = std::string(LUMBRA_TEST_TMPDIR) + "/svg_program_" + std::to_string(i++) + ".json";
        std::ofstream(path, std::ios::binary) << r.out;
        answers.push_back(path);
    }
    // With "noresolve" the drawing is the whole answer.
    const ProcessResult r = RunProcess(LUMBRA_BIN, {"noresolve"}, programs[1]);
    ASSERT_EQ(r.exitStatus, 0);
    EXPECT_EQ(r.out.rfind("<svg xmlns='http://www.w3.org/2000/svg'", 0), 0u) << r.out;
    // Seven characters, because the executable ends the drawing with a newline.
    EXPECT_EQ(r.out.substr(r.out.size() - 7), "</svg>\n");
    // This reply carries no separate coordinates to compare with, so it is only parsed and
    // rendered.
    bare.push_back({r.out, {}});
    ExpectWellFormedAndRenderable(bare, answers);
}

} // namespace
