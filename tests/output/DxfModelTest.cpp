/*
 * Builds small figures through the model, solves them, writes them as DXF text and checks that
 * text in two ways: by reading its code and value pairs here, and by handing whole files to a
 * Python script. A figure is filled by its Add calls, then solved, and after that its documents
 * are created and its coordinates looked up for the expectations. Handles tie the checks together:
 * entities are numbered upwards from hexadecimal 118, so an object that wrongly takes or loses a
 * handle shifts those after it. The last test runs the program itself and looks for the same
 * document inside its answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "base/Downcast.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/vertex.h"
#include "model/CFConstructionBasic.h"
#include "model/CFModel.h"
#include "output/EngineDXFGenerator.h"

namespace {

CEString S(const wchar_t* text) { return CEString(text); }
std::string Narrow(const CEString& text) { return std::string(text.begin(), text.end()); }

struct Figure {
    GeometryEngine engine;
    // Takes the address of engine, so it has to be declared after it: members are initialised in
    // declaration order.
    GeometryEngineNameBasedInterface nbi{&engine};
    CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};

    // Hands the added constructions to the model, passes them on to the engine through nbi and
    // prepares the output, in that order. Call it after the last Add or Disable call and before At
    // or a Create call, because At finds objects by name in the engine and the engine receives
    // them here.
    void Solve() {
        model.UpdateNewConstructions(1, S(L"program"), S(L""));
        model.CreateNameBasedModel(nbi);
        model.PrepareForOutput(nbi);
    }
    s_point At(const wchar_t* name) { return engine.LookupObject(S(name))->as_point(); }
};

// Reads the text as pairs of lines, a group code and then its value, and collects the values of
// one code. Stepping by two keeps a value that looks like a code from being matched: in "370",
// "70" the 70 is no group 70. The text must therefore start on a code line. An unpaired last line
// is ignored.
std::vector<std::string> Values(const std::string& text, const std::string& code) {
    std::vector<std::string> lines, values;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i] == code) values.push_back(lines[i + 1]);
    return values;
}

// The ENTITIES section, from its name to its end.
std::string Entities(const std::string& text) {
    // The section is cut from the code line before its name, so that the pairs stay aligned, up to
    // the code line of its ENDSEC, which would otherwise count as an entity type. ENDSEC closes
    // other sections too, hence the long end mark that includes the start of OBJECTS. If either
    // mark is absent the result is empty.
    const std::size_t start = text.find("2\nENTITIES\n"), end = text.find("0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n");
    if (start == std::string::npos || end == std::string::npos) return {};
    return text.substr(start, end - start);
}

// The entity types, in order.
std::vector<std::string> EntityTypes(const std::string& text) { return Values(Entities(text), "0"); }

// Twelve decimals, four more than the coordinates in the drawing carry, so the expectation adds no
// coarser rounding of its own.
std::string Num(const SCReal& value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.12f", value.AsDouble());
    return buffer;
}

// The name becomes the file stem and the key in the reader's "OK" lines, so two drawings in one
// run must not share it.
struct Drawing {
    std::string name;
    std::string dxf;
    std::string expect; // the POINT, LINE and CIRCLE entities the reader must find
    std::string xml;    // the model document of the same figure, when there is one
};

// Writes the drawings and checks them all with one run of the outside reader.
void CheckWithReader(const std::vector<Drawing>& drawings) {
    // GTEST_SKIP returns from this function, not from its caller. The test still ends there
    // because this call is its last statement.
    if (RunProcess("/usr/bin/python3", {"-c", "import ezdxf"}, "").exitStatus != 0)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const std::filesystem::path dir = std::filesystem::path(LUMBRA_TEST_TMPDIR) / "dxf_reader";
    // The script is given the whole directory, so files left by an earlier run would be checked
    // along with the new ones.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const Drawing& d : drawings) {
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before the reader starts. Binary mode keeps the line feeds as the generator
        // wrote them.
        std::ofstream(dir / (d.name + ".dxf"), std::ios::binary) << d.dxf;
        std::ofstream(dir / (d.name + ".expect")) << d.expect;
        if (!d.xml.empty()) std::ofstream(dir / (d.name + ".xml"), std::ios::binary) << d.xml;
    }
    const ProcessResult result = RunProcess(
        "/usr/bin/python3", {std::string(LUMBRA_SOURCE_DIR) + "/tests/output/dxf_check.py", dir.string()}, "");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // A zero exit status alone would not show that a drawing was read, so each name needs its own
    // "OK" line. The line feed in the search text stops one name from matching as the beginning of
    // a longer one.
    for (const Drawing& d : drawings)
        EXPECT_NE(result.out.find("OK " + d.name + "\n"), std::string::npos) << result.out;
}

// Builds one figure, solves it and returns its drawing with the entities the
// engine says it holds.
Drawing Draw(const std::string& name, const std::function<void(Figure&)>& build,
             const std::function<std::string(Figure&)>& expect) {
    Figure figure;
    build(figure);
    figure.Solve();
    // The documents in the wrap-up's order: the model document first.
    const std::string xml = toUTF8(figure.model.CreateXML(figure.nbi));
    // The expectation is computed here, after Solve, since it reads solved coordinates. The result
    // holds strings and nothing of the figure, which is destroyed on return.
    Drawing d{name, Narrow(figure.model.CreateDXF(figure.nbi)), expect(figure), xml};
    return d;
}

std::string PointLine(Figure& f, const wchar_t* name) {
    const s_point p = f.At(name);
    return "POINT " + Num(p.x) + " " + Num(p.y) + "\n";
}

std::string SegmentLine(Figure& f, const wchar_t* from, const wchar_t* to) {
    const s_point a = f.At(from), b = f.At(to);
    return "LINE " + Num(a.x) + " " + Num(a.y) + " " + Num(b.x) + " " + Num(b.y) + "\n";
}

void Triangle(Figure& f) {
    f.model.AddPointWithCoordinates(S(L"A"), 0, 0);
    f.model.AddPointWithCoordinates(S(L"B"), 4, 0);
    f.model.AddPointWithCoordinates(S(L"C"), 1, 3);
    f.model.AddSegment(S(L"A"), S(L"B"));
    f.model.AddSegment(S(L"B"), S(L"C"));
    f.model.AddSegment(S(L"C"), S(L"A"));
}

// Lists the points and sides in the order Triangle adds them. The third side is expected from A to
// C although it is added with C first.
std::string TriangleEntities(Figure& f) {
    return PointLine(f, L"A") + PointLine(f, L"B") + PointLine(f, L"C") + SegmentLine(f, L"A", L"B") +
           SegmentLine(f, L"B", L"C") + SegmentLine(f, L"A", L"C");
}

// The basic objects the engine solves from fixed points, with a hidden point
// and a disabled circle among them.
void Mixed(Figure& f) {
    f.model.AddPointWithCoordinates(S(L"A"), 1, 2);
    f.model.AddPointWithCoordinates(S(L"B"), 4, 6);
    CFStyle hidden;
    hidden.visible = false;
    hidden.visible_set = true;
    // A handle spent on H would push the last handle of the drawing past 121.
    f.model.AddPoint(S(L"H"), &hidden);
    f.model.AddPointWithCoordinates(S(L"F"), -3, 0);
    f.model.AddPointWithCoordinates(S(L"G"), 3, 0);
    f.model.AddPointWithCoordinates(S(L"P"), 0, 4);
    f.model.AddPointWithCoordinates(S(L"Q"), 4, 0);
    // Circle c has its centre at A and passes through B: offsets of 3 and 4 give radius 5. Circle
    // d swaps the two points and has the same radius, so the centre tells which of them was drawn.
    f.model.AddCircle(S(L"c"), S(L"A"), S(L"B"));
    f.model.AddCircle(S(L"d"), S(L"B"), S(L"A"));
    f.model.AddLineWithCoefficients(S(L"l"), 1, 0, -2);
    f.model.AddSegment(S(L"A"), S(L"B"));
    f.model.AddParabola(S(L"p"), S(L"P"), S(L"A"));
    f.model.DisableConstruction(f.model.ConstructionFor(S(L"d")));
}

// H and d are missing on purpose, since neither may be drawn. The infinite line and the parabola
// are drawn but left out, because the expectation covers points, lines and circles.
std::string MixedEntities(Figure& f) {
    const s_point a = f.At(L"A"), b = f.At(L"B");
    const double r = std::hypot(b.x.AsDouble() - a.x.AsDouble(), b.y.AsDouble() - a.y.AsDouble());
    return PointLine(f, L"A") + PointLine(f, L"B") + PointLine(f, L"F") + PointLine(f, L"G") + PointLine(f, L"P") +
           PointLine(f, L"Q") + "CIRCLE " + Num(a.x) + " " + Num(a.y) + " " + Num(SCReal(r)) + "\n" +
           SegmentLine(f, L"A", L"B");
}

} // namespace

TEST(DxfModel, EntitiesTakeHandlesInCommandOrder) {
    Figure empty;
    empty.Solve();
    const std::string none = Narrow(empty.model.CreateDXF(empty.nbi));
    EXPECT_TRUE(EntityTypes(none).empty());
    // Searched over the whole document, the last handle is a fixed one from the end matter, not
    // one from the running count.
    EXPECT_EQ(Values(none, "5").back(), "FFFFF3");

    Figure triangle;
    Triangle(triangle);
    triangle.Solve();
    const std::string text = Narrow(triangle.model.CreateDXF(triangle.nbi));
    EXPECT_EQ(EntityTypes(text), (std::vector<std::string>{"POINT", "POINT", "POINT", "LINE", "LINE", "LINE"}));
    // Handles are upper-case hexadecimal, so 119 is followed by 11A. Six entities use 118 to 11D
    // without a gap.
    EXPECT_EQ(Values(Entities(text), "5"), (std::vector<std::string>{"118", "119", "11A", "11B", "11C", "11D"}));
    EXPECT_EQ(text.substr(text.size() - 6), "0\nEOF\n");
}

TEST(DxfModel, HiddenDisabledAndDegenerateObjectsWriteNothing) {
    Figure figure;
    Mixed(figure);
    figure.Solve();
    const std::string text = Narrow(figure.model.CreateDXF(figure.nbi));
    EXPECT_EQ(EntityTypes(text), (std::vector<std::string>{"POINT", "POINT", "POINT", "POINT", "POINT", "POINT",
                                                           "CIRCLE", "XLINE", "LINE", "LWPOLYLINE"}));
    EXPECT_EQ(Values(Entities(text), "90"), std::vector<std::string>{"65"});
    // Ten entities starting at 118 end at 121, so neither H nor d used up a handle.
    EXPECT_EQ(Values(Entities(text), "5").back(), "121");
    // The line x - 2 = 0.
    EXPECT_NE(text.find("100\nAcDbXline\n10\n2.00000000\n20\n0.00000000\n30\n0.0\n11\n-0.00000000\n21\n1.00000000\n"),
              std::string::npos);

    // A circle through its own centre is skipped without a handle.
    Figure degenerate;
    degenerate.model.AddPointWithCoordinates(S(L"A"), 1, 1);
    degenerate.model.AddPointWithCoordinates(S(L"B"), 1, 1);
    degenerate.model.AddCircle(S(L"c"), S(L"A"), S(L"B"));
    // D is added after the circle to expose a wasted handle: A and B take 118 and 119, so D gets
    // 11A only if the circle took none.
    degenerate.model.AddPointWithCoordinates(S(L"D"), 2, 2);
    degenerate.Solve();
    const std::string flat = Narrow(degenerate.model.CreateDXF(degenerate.nbi));
    EXPECT_EQ(EntityTypes(flat), (std::vector<std::string>{"POINT", "POINT", "POINT"}));
    EXPECT_NE(flat.find("0\nPOINT\n5\n11A\n"), std::string::npos);
}

TEST(DxfModel, FamilyMembersAndCurvesByName) {
    Figure figure;
    figure.model.AddPointWithCoordinates(S(L"A"), 1, 2);
    figure.model.AddPointWithCoordinates(S(L"B"), 3, 2);
    figure.model.AddCircle(S(L"c"), S(L"A"), S(L"B"));
    figure.Solve();
    EngineDXFGenerator generator;
    // The returned text is not needed, but the call is: it uses up the handles below 118, where
    // the family members then begin.
    generator.Introduction();
    const CFStyle style;
    const std::string points = Narrow(DXFFamily(figure.nbi, generator, S(L"A"), 7, S(L"t"), 0, 1, 3, style));
    EXPECT_EQ(Values(points, "0"), (std::vector<std::string>{"POINT", "POINT", "POINT"}));
    EXPECT_EQ(Values(points, "5"), (std::vector<std::string>{"118", "119", "11A"}));
    const std::string circles = Narrow(DXFFamily(figure.nbi, generator, S(L"c"), 6, S(L"t"), 0, 1, 2, style));
    EXPECT_EQ(Values(circles, "40"), (std::vector<std::string>{"2.00000000", "2.00000000"}));
    // A member the model did not find (kind 0) writes nothing.
    EXPECT_TRUE(DXFFamily(figure.nbi, generator, S(L"A"), 0, S(L"t"), 0, 1, 5, style).empty());
    // Here the kind is the valid 7 and the member count is 0.
    EXPECT_TRUE(DXFFamily(figure.nbi, generator, S(L"A"), 7, S(L"t"), 0, 1, 0, style).empty());
    // A name without a curve traces nothing.
    EXPECT_TRUE(generator.Curve(figure.nbi, S(L"nothing"), 0, 1, style, true).empty());
    EXPECT_TRUE(generator.Locus(figure.nbi, S(L"A"), 0, 1, style).empty());
    // Three points and two circles move the counter from 118 to 11D, so the calls with an empty
    // result took no handle.
    EXPECT_EQ(generator.nextHandle, 0x11D);
}

TEST(DxfModel, ReadersOpenEveryDrawingWithoutRepair) {
    std::vector<Drawing> drawings;
    drawings.push_back(Draw(
        "empty", [](Figure&) {}, [](Figure&) { return std::string(); }));
    drawings.push_back(Draw("triangle", Triangle, TriangleEntities));
    drawings.push_back(Draw("mixed", Mixed, MixedEntities));

    // The entities the engine cannot yet build from a program, written by the generator itself.
    EngineDXFGenerator generator;
    // The extent must be set before Introduction, which writes it into the header.
    generator.minX = -10;
    generator.maxX = 10;
    generator.minY = -5;
    generator.maxY = 5;
    CFStyle styled;
    styled.color = L"Red";
    styled.linestyle = 1;
    styled.linewidth = 3.0;
    styled.opacity = 0.25;
    // Introduction, entities and end matter are appended in separate statements, which fixes the
    // order of the calls and with it the handles.
    std::string text = Narrow(generator.Introduction());
    text += Narrow(generator.Point(1.5, -2.25, styled));
    text += Narrow(generator.Ellipse(s_point(-3.0, 0.0), s_point(3.0, 0.0), s_point(0.0, 4.0), styled));
    text += Narrow(generator.Ellipse(s_point(-1.0, 1.0), s_point(3.0, 1.0), s_point(0.5, 1.0), CFStyle()));
    text += Narrow(generator.Hyperbola(s_point(-5.0, 0.0), s_point(5.0, 0.0), s_point(3.0, 0.0), CFStyle()));
    text += Narrow(generator.Parabola(s_point(0.0, 1.0), s_point(0.0, 0.0), styled));
    text += Narrow(generator.InfiniteLine(3.0, 4.0, -10.0, styled));
    text += Narrow(generator.Circle(s_point(2.0, 2.0), s_point(2.0, 3.5), styled));
    text += Narrow(generator.Curve(
        [](DXFCurveLineCallback line) {
            line(0.0, 0.0, 1.0, 1.0, 0.0, 1.0);
            line(2.0, 0.0, 3.0, 1.0, 2.0, 3.0);
        },
        CFStyle()));
    text += Narrow(generator.EndMatter());
    // The LINE is the second ellipse: its point lies between the foci, so it collapses to the
    // segment from (-1, 1) to (3, 1). The circle's radius is the distance 1.5 from (2, 2) to (2,
    // 3.5). With an empty last field no model document is written.
    drawings.push_back({"generator", text, "POINT 1.5 -2.25\nLINE -1 1 3 1\nCIRCLE 2 2 1.5\n", ""});
    CheckWithReader(drawings);
}

TEST(DxfModel, DxfMemberOfTheAnswerIsTheWholeDocument) {
    const ProcessResult result = RunProcess(LUMBRA_BIN, {"dxf", "seed=1"}, "point A\n");
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The answer is JSON, so a line feed of the drawing appears as a backslash and an n. Matching
    // the opening quote with the first group here, and the last group with the closing quote
    // below, shows that the member holds the document from end to end.
    const std::size_t start = result.out.find("\"dxf\": \"0\\nSECTION\\n2\\nHEADER\\n9\\n$ACADVER\\n");
    ASSERT_NE(start, std::string::npos) << result.out;
    EXPECT_NE(result.out.find("0\\nENDSEC\\n0\\nEOF\\n\"", start), std::string::npos);
}
