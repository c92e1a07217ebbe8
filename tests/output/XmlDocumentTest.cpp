#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstructionBasic.h"
#include "model/CFModel.h"
#include "model/CFStyle.h"
#include "output/EngineXMLGenerator.h"

namespace {

CEString S(const wchar_t* text) { return CEString(text); }
std::string U(const CEString& text) { return toUTF8(text); }
// The text from the first occurrence of the marker on.
CEString From(const CEString& text, const wchar_t* marker) { return text.substr(text.find(marker)); }

CFModel MakeModel() { return CFModel(10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180); }

struct Engine {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
};

constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kXmllint = "/usr/bin/xmllint";

// The text every name, colour and expression of the safety tests carries.
const wchar_t* const kNasty = L"a'b\"c<d>&e";

std::string TempDir(const std::string& leaf) {
    const std::string dir = std::string(LUMBRA_TEST_TMPDIR) + "/" + leaf;
    std::filesystem::create_directories(dir);
    return dir;
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

const char* const kEmptyDocument =
    "<?xml version='1.0' encoding='UTF-8' ?><sg app='QZWeb' version='1.2.01'>\n"
    "<document name='xml' id='0' type='geometry' title='xml'>\n"
    "<line_axis id = 'XAXIS' type = '0'/>\n"
    "<line_axis id = 'YAXIS' type = '1'/>\n"
    "<draw_view>\n"
    "<geometry scale='50.000000' originx='0.000000' originy='0.000000' />\n"
    "</draw_view>\n"
    "<settings index='16'>\n"
    "<math_properties angle_mode='radians' />\n"
    "</settings>\n"
    "</document>\n"
    "<query_history>\n"
    "</query_history>\n"
    "</sg>\n";

// The JSON string body of a text (only what the document holds needs escaping).
std::string JsonBody(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '"') out += "\\\"";
        else out += c;
    }
    return out;
}

TEST(XmlDocument, EmptyProgramGivesTheEmptyDocument) {
    CFModel model = MakeModel();
    Engine engine;
    EXPECT_EQ(U(model.CreateXML(engine.nbi)), kEmptyDocument);
    // A point and a line that the engine does not hold write nothing.
    model.AddPointWithCoordinates(S(L"A"), 1, 2);
    model.AddLineWithCoefficients(S(L"l"), 1, 0, 0);
    model.UpdateNewConstructions(1, S(L"program"), S(L""));
    EXPECT_EQ(U(model.CreateXML(engine.nbi)), kEmptyDocument);

    const ProcessResult run = RunProcess(LUMBRA_BIN, {"seed=42"}, "");
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.out.find("\"xml\": \"" + JsonBody(kEmptyDocument) + "\""), std::string::npos) << run.out;
}

TEST(XmlDocument, ElementsOfTheWriter) {
    EngineXMLGenerator g;
    CFStyle style;
    style.color = S(L"#A463BF");
    CFStyle hidden;
    hidden.visible = false;
    struct Case {
        CEString text;
        const char* expected;
    };
    const Case cases[] = {
        {g.Point(S(L"A"), S(L"1"), S(L"2"), style),
         "<point id='A' name='A' x='1' y='2'>\n<point_properties color='#A463BF'/>\n"
         "<visible_properties visible='1'/>\n</point>\n"},
        {g.Segment(S(L"AB"), S(L"A"), S(L"B"), hidden),
         "<line_segment id='AB' pt1='A' pt2='B'>\n<line_properties color='black'/>\n"
         "<visible_properties visible='0'/>\n</line_segment>\n"},
        {From(g.Introduction(S(L"R&D")), L"<document"),
         "<document name='xml' id='0' type='geometry' title='R&amp;D'>\n"},
        {g.Variable(S(L"t"), 1, 0, 2, true),
         "<variable name='t' value='1.000000' min='0.000000' max='2.000000' locked='1'/>\n"},
        {g.Equation(S(L"foo"), S(L"l"), S(L"(1)*X+(-3)=0"), style),
         "<equation_constraint id='foo'>\n<visible_properties visible='1'/>\n<parent id='l'/>\n"
         "<symscalar name='value' evaluate='1' as_string='(1)*X+(-3)=0'/>\n</equation_constraint>\n"},
        {g.Parallel(S(L"l"), S(L"m"), 1, style) + g.Parallel(S(L"p"), S(L"q"), 1, hidden),
         "<parallel_constraint index='1'>\n<visible_properties visible='1'/>\n<child id='l'/>\n<child id='m'/>\n"
         "</parallel_constraint><parallel_constraint index='1'>\n<visible_properties visible='0'/>\n"
         "<child id='p'/>\n<child id='q'/>\n</parallel_constraint>"},
        {g.Congruent(S(L"a"), S(L"b"), -3, style).substr(0, 33), "<congruence_constraint index='-3'"},
        {From(g.Coordinates(S(L"foo"), S(L"P"), S(L"2"), S(L"t+1"), style), L"<symscalar"),
         "<symscalar name='value' evaluate='1' as_string='(2,t+1)'/>\n</coordinate_constraint>\n"},
        {g.CurveTangency(S(L"foo"), S(L"c"), S(L"P"), S(L"t")),
         "<tangency id='foo' object1='c' object2='t' point='P'/>\n"},
        {g.Midpoint(S(L"foo"), S(L"M"), S(L"A"), S(L"B")),
         "<midpoint_constraint id='foo' pt1='A' pt2='B' midpoint='M'/>\n"},
        {g.Angle(S(L"foo"), S(L"l"), S(L"m"), S(L"30"), S(L"2"), style).substr(0, 45),
         "<angle_constraint id='foo' quadrant = '2'>\n<v"},
        {g.CentralConic(S(L"h"), S(L"F"), S(L"G"), S(L"P"), 7, style),
         "<conic id='h' type='1' focus0='F' focus1='G' perimeter0='P'>\n<visible_properties visible='1'/>\n"
         "</conic>\n"},
        {From(g.Function(S(L"f"), S(L"0"), -10, 6.2831853, style), L"<symscalar"),
         "<symscalar name='start' evaluate='1' as_string='-10.000000'/>\n"
         "<symscalar name='end' evaluate='1' as_string='6.283185'/>\n</function>\n"},
        {g.EndMatter(true, EngineXMLGenerator::Fixed(50), EngineXMLGenerator::Fixed(0), EngineXMLGenerator::Fixed(1e-7))
             .substr(0, 81),
         "<draw_view>\n<geometry scale='50.000000' originx='0.000000' originy='0.000000' />\n"},
        {TransformationXMLEndWithValue(S(L"rotation"), S(L"O"), S(L"pi/2")),
         "<visible_properties visible='1'/><parent id = 'O'/>\n"
         "<symscalar name='value' evaluate='1' as_string='pi/2'/>\n</rotation>\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(U(c.text), c.expected);
    EXPECT_NE(U(g.EndMatter(true, S(L"1"), S(L"2"), S(L"3"))).find("angle_mode='degrees'"), std::string::npos);

    // Coordinates at 15 significant digits, never with a comma.
    const std::pair<double, const char*> numbers[] = {{0.1, "0.1"},    {2.5, "2.5"}, {-3, "-3"},
                                                      {1e20, "1e+20"}, {1e-13, "0"}, {1.0 / 3, "0.333333333333333"}};
    for (const auto& [value, text] : numbers) EXPECT_EQ(U(EngineXMLGenerator::Real(SCReal(value))), text) << value;
}

TEST(XmlDocument, ThreePointAngleQuadrant) {
    const s_point a(SCReal(0), SCReal(0)), b(SCReal(1), SCReal(0)), c(SCReal(1), SCReal(1));
    struct Case {
        std::int32_t option, ab, bc;
        s_point first;
        const char* expected;
    };
    const Case cases[] = {
        {-1, 1, 1, a, "0"},  {-1, -1, -1, a, "3"}, {-1, -1, 1, a, "1"},  {-1, 1, -1, a, "2"},
        {2, -1, -1, a, "2"}, {-1, 1, 1, c, "3"},   {-1, -1, -1, c, "0"}, {7, 1, -1, c, "1"},
    };
    for (const Case& k : cases) {
        // The first point c makes a clockwise (straight) turn c, b, c.
        EXPECT_EQ(U(ThreePointAngleQuadrant(k.option, k.first, b, c, k.ab, k.bc)), k.expected)
            << k.option << " " << k.ab << " " << k.bc;
    }
}

// A transformation and an image of it, as the transform classes answer.
class FixtureTransform : public CFConstruction {
public:
    using CFConstruction::CFConstruction;
    bool isTransform() override { return true; }
    CEString TransformationXMLStart() override {
        return TransformationXMLStartText(S(L"rotation"), Name(), S(L"point"), S(L"O"));
    }
    CEString TransformationXMLEnd() override { return TransformationXMLEndWithValue(S(L"rotation"), S(L"O"), S(L"1")); }
};

class FixtureImage : public CFConstruction {
public:
    FixtureImage(const CEString& image, const CEString& transformation, const CEString& source)
        : CFConstruction(image), m_transformation(transformation), m_source(source) {}
    CEString TransformApplicationXML(const CEString& name, bool source) override {
        if (name != m_transformation) return CEString();
        return TransformApplicationText(m_source, Name(), source);
    }
    CEString m_transformation, m_source;
};

class FixtureConstraint : public CFConstraint {
public:
    CEString ConstraintXML(GeometryEngineNameBasedInterface&, EngineXMLGenerator& g) override {
        return g.Perpendicular(S(L"foo"), S(L"l"), S(L"m"));
    }
};

TEST(XmlDocument, PassesOrderAndSkipDisabledElements) {
    Engine engine;
    CFModel model = MakeModel();
    model.AddPointWithCoordinates(S(L"A"), 1, 2);
    model.AddPointWithCoordinates(S(L"B"), 3, 4);
    model.AddConstruction(new FixtureTransform(S(L"r")));
    model.AddConstruction(new FixtureImage(S(L"A1"), S(L"r"), S(L"A")));
    model.AddConstruction(new FixtureImage(S(L"X1"), S(L"other"), S(L"X")));
    model.AddConstruction(new FixtureImage(S(L"B1"), S(L"r"), S(L"B")));
    auto* kept = new FixtureConstraint;
    auto* dropped = new FixtureConstraint;
    model.AddConstruction(kept);
    model.AddConstruction(dropped);
    model.UpdateNewConstructions(1, S(L"program"), S(L""));
    model.CreateNameBasedModel(engine.nbi);
    model.ConstructionFor(S(L"B"))->SetDisabled();
    dropped->SetDisabled();
    model.ConstructionFor(S(L"r"))->SetDisabled(); // transformations are written all the same

    const std::string xml = U(model.CreateXML(engine.nbi));
    EXPECT_NE(xml.find("<point id='A' name='A' x='1' y='2'>\n<point_properties color='"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("<point id='B'"), std::string::npos);
    const std::string perpendicular = "<perpendicular id='foo' line1='l' line2='m'/>\n";
    ASSERT_NE(xml.find(perpendicular), std::string::npos);
    EXPECT_EQ(xml.find(perpendicular, xml.find(perpendicular) + 1), std::string::npos);
    EXPECT_NE(xml.find("<rotation id = 'r' point = 'O'>\n"
                       "<transformed_child id = 'A' type = 'source' explicit_transform = '1' />\n"
                       "<transformed_child id = 'B' type = 'source' explicit_transform = '1' />\n"
                       "<transformed_child id = 'A1' type = 'transformed' explicit_transform = '1' />\n"
                       "<transformed_child id = 'B1' type = 'transformed' explicit_transform = '1' />\n"
                       "<visible_properties visible='1'/><parent id = 'O'/>\n"),
              std::string::npos)
        << xml;
    EXPECT_EQ(xml.find("X1"), std::string::npos);
    // Order of the passes: points, segments, axes, constraints, transformations, end matter.
    EXPECT_LT(xml.find("<point id='A'"), xml.find("XAXIS"));
    EXPECT_LT(xml.find("YAXIS"), xml.find(perpendicular));
    EXPECT_LT(xml.find(perpendicular), xml.find("<rotation"));
    EXPECT_LT(xml.find("</rotation>"), xml.find("<draw_view>"));
}

TEST(XmlDocument, BasicObjectsOfASolvedModel) {
    Engine engine;
    CFModel model = MakeModel();
    model.AddPointWithCoordinates(S(L"A"), 1, 2);
    model.AddPointWithCoordinates(S(L"B"), 4, 6);
    model.AddSegment(S(L"B"), S(L"A"));
    model.AddVector(S(L"v"), S(L"A"), S(L"B"));
    model.AddCircle(S(L"c"), S(L"A"), S(L"B"));
    model.AddLineWithCoefficients(S(L"l"), 0, 2, -4);
    model.AddCircle(S(L"d"), S(L"A")); // by centre and radius: a hidden point on it
    model.AddCentralConic(S(L"e"), S(L"F"), S(L"G"), S(L"H"), ellipse_type);
    model.AddParabola(S(L"p"), S(L"A"), S(L"B"));
    model.UpdateNewConstructions(1, S(L"program"), S(L""));
    model.CreateNameBasedModel(engine.nbi);
    // The engine refuses the ellipse of three free points (an overconstraint), so
    // the model disables it; its element is asked of it directly.
    EngineXMLGenerator g;
    const std::string xml = U(model.CreateXML(engine.nbi) + model.ConstructionFor(S(L"e"))->LineXML(engine.nbi, g));
    for (const char* piece : {"<line_segment id='AB' pt1='", "<vector id='v' pt1='A' pt2='B'>\n",
                              "<circle id='c' center='A' radius='B'>\n<line_properties color='",
                              "<line_infinite id='l' a='0' b='1' c='-2'>\n",
                              "<circle id='d' center='A' radius='A_r'>\n", "<point id='A_r' name='A_r' x='",
                              "<conic id='e' type='0' focus0='F' focus1='G' perimeter0='H'>\n"
                              "<visible_properties visible='1'/>\n</conic>\n",
                              "<conic id='p' type='2' parabola_focus='A' vertex='B'>\n"})
        EXPECT_NE(xml.find(piece), std::string::npos) << piece << "\n" << xml;
    // Segments come before the axes, lines and conics after them, circles after those.
    EXPECT_LT(xml.find("<vector"), xml.find("XAXIS"));
    EXPECT_LT(xml.find("YAXIS"), xml.find("<line_infinite"));
    EXPECT_LT(xml.find("<conic id='p'"), xml.find("<circle"));
    const std::size_t hidden = xml.find("<point id='A_r'");
    EXPECT_EQ(xml.substr(xml.find("<visible_properties", hidden), 34), "<visible_properties visible='0'/>\n");
}

// Every text from the program goes through the escape: the document stays
// well-formed and a reader gets the text back unchanged.
TEST(XmlDocument, ProgramTextsAreEscaped) {
    if (access(kPython, X_OK) != 0 || access(kXmllint, X_OK) != 0) GTEST_SKIP() << "python3 or xmllint missing";
    const CEString t(kNasty);
    auto named = [&](const wchar_t* suffix) { return t + CEString(suffix); };
    CFStyle style;
    style.color = t;
    EngineXMLGenerator g;
    CEString body;
    body += g.Point(t, S(L"1"), S(L"2"), style);
    body += g.Segment(t, named(L"1"), named(L"2"), style);
    body += g.Vector(t, named(L"1"), named(L"2"), style);
    body += g.Circle(t, named(L"1"), named(L"2"), style);
    body += g.CentralConic(t, named(L"1"), named(L"2"), named(L"3"), 0, style);
    body += g.Parabola(t, named(L"1"), named(L"2"), style);
    body += g.InfiniteLine(t, S(L"1"), S(L"0"), S(L"2"), style);
    body += g.Locus(t, named(L"1"), named(L"2"), 0, 1, style);
    body += g.Function(t, t, 0, 1, style);
    body += g.Incidence(t, named(L"1"), named(L"2"));
    body += g.Tangency(t, named(L"1"), named(L"2"));
    body += g.CurveTangency(t, named(L"1"), named(L"2"), named(L"3"));
    body += g.Perpendicular(t, named(L"1"), named(L"2"));
    body += g.PerpendicularBisector(t, named(L"1"), named(L"2"), named(L"3"));
    body += g.Midpoint(t, named(L"1"), named(L"2"), named(L"3"));
    body += g.AngleBisector(t, named(L"1"), named(L"2"), named(L"3"), named(L"4"));
    body += g.Distance(t, named(L"1"), named(L"2"), named(L"3"), style);
    body += g.Angle(t, named(L"1"), named(L"2"), named(L"3"), named(L"4"), style);
    body += g.Parametric(t, named(L"1"), named(L"2"), named(L"3"), style);
    body += g.Radius(t, named(L"1"), named(L"2"), style);
    body += g.Direction(t, named(L"1"), named(L"2"), named(L"3"), style);
    body += g.Coordinates(t, named(L"1"), S(L""), S(L""), style);
    body += g.Equation(t, named(L"1"), named(L"2"), style);
    body += g.Parallel(named(L"1"), named(L"2"), 1, style);
    body += g.Congruent(named(L"1"), named(L"2"), 0, style);
    body += TransformationXMLStartText(S(L"rotation"), t, S(L"point"), named(L"1"));
    body += TransformApplicationText(named(L"1"), named(L"2"), true);
    body += TransformApplicationText(named(L"1"), named(L"2"), false);
    body += TransformationXMLEndWithValue(S(L"rotation"), named(L"1"), named(L"2"));
    body += TransformationXMLStartText(S(L"translation"), t, S(L"vector"), named(L"1"));
    body += TransformationXMLEndText(S(L"translation"), named(L"1"));
    body += g.Variable(t, 1, 0, 2, false);
    const CEString queries = QueryLineText(named(L"1"), named(L"2"));
    const std::string writer = U(g.Introduction(t) + body + g.EndMatter(false, S(L"50"), S(L"0"), S(L"0")) +
                                 S(L"<query_history>\n") + queries + S(L"</query_history>\n</sg>\n"));

    // A solved model whose names and colours carry the text.
    Engine engine;
    CFModel model = MakeModel();
    model.AddConstruction(new CFConstructPoint(named(L"P"), 1, 2, true, false));
    model.AddConstruction(new CFConstructPoint(named(L"Q"), 3, 5, true, false));
    model.AddConstruction(new CFConstructCircle(named(L"c"), named(L"P"), named(L"Q")));
    model.AddConstruction(new CFConstructVector(named(L"v"), named(L"P"), named(L"Q")));
    model.AddConstruction(new CFConstructLine(named(L"l"), 1, 1, -1, true, false));
    model.UpdateNewConstructions(1, S(L"program"), S(L""));
    for (CFConstruction* element : model.GetConstructions()) element->Style().color = t;
    model.m_title = t;
    model.CreateNameBasedModel(engine.nbi);
    const std::string solved = U(model.CreateXML(engine.nbi));

    const std::string dir = TempDir("xml_escape");
    WriteFile(dir + "/writer.xml", writer);
    WriteFile(dir + "/model.xml", solved);
    const ProcessResult lint = RunProcess(kXmllint, {"--noout", dir + "/writer.xml", dir + "/model.xml"}, "");
    EXPECT_EQ(lint.exitStatus, 0) << lint.err;

    const ProcessResult read = RunProcess(kPython,
                                          {std::string(LUMBRA_SOURCE_DIR) + "/tests/output/xml_check.py", "attrs", U(t),
                                           dir + "/writer.xml", dir + "/model.xml"},
                                          "");
    ASSERT_EQ(read.exitStatus, 0) << read.err;
    EXPECT_EQ(read.out.find("BAD"), std::string::npos) << read.out;
    std::set<std::string> seen;
    std::istringstream lines(read.out);
    for (std::string line; std::getline(lines, line);) seen.insert(line);
    for (const char* expected : {"document title",
                                 "point id",
                                 "point name",
                                 "point_properties color",
                                 "line_properties color",
                                 "line_segment pt2",
                                 "vector pt1",
                                 "circle center",
                                 "circle radius",
                                 "conic perimeter0",
                                 "conic parabola_focus",
                                 "conic vertex",
                                 "line_infinite id",
                                 "locus object",
                                 "locus parameter",
                                 "function type",
                                 "incidence curve",
                                 "tangency point",
                                 "perpendicular line2",
                                 "perpendicular_bisector_constraint bisector",
                                 "midpoint_constraint midpoint",
                                 "angle_bisector_constraint quadrant",
                                 "angle_constraint quadrant",
                                 "parent id",
                                 "symscalar as_string",
                                 "point_proportional_constraint pt",
                                 "direction_constraint direction_type",
                                 "child id",
                                 "rotation id",
                                 "rotation point",
                                 "transformed_child id",
                                 "translation vector",
                                 "variable name",
                                 "query input",
                                 "query output"})
        EXPECT_TRUE(seen.count(expected)) << expected << "\n" << read.out;
}

// Whole programs through the executable: each "xml" member is well-formed.
TEST(XmlDocument, ProgramsGiveWellFormedDocuments) {
    if (access(kPython, X_OK) != 0 || access(kXmllint, X_OK) != 0) GTEST_SKIP() << "python3 or xmllint missing";
    const std::vector<std::string> programs = {
        "",
        "title a'b\"c<d>&e\n",
        "point A\npoint B\nsegment AB\ncircle c A B\nline l\n",
        "point A\ndisplayproperties all color=\"x'/><evil a='\"\n",
        "anglemode degrees\npoint P\nvariable t = 1\n",
        "point A\npoint B\npoint C\nangle A B C = 30 quadrant=2\nparallel AB BC\n",
    };
    const std::string dir = TempDir("xml_programs");
    std::vector<std::string> args = {std::string(LUMBRA_SOURCE_DIR) + "/tests/output/xml_check.py", "json", dir};
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const ProcessResult run = RunProcess(LUMBRA_BIN, {"seed=42"}, programs[i]);
        ASSERT_EQ(run.exitStatus, 0) << programs[i] << run.err;
        const std::string path = dir + "/answer" + std::to_string(i) + ".json";
        WriteFile(path, run.out);
        args.push_back(path);
    }
    const ProcessResult read = RunProcess(kPython, args, "");
    ASSERT_EQ(read.exitStatus, 0) << read.err;
    std::vector<std::string> lint = {"--noout"};
    std::istringstream lines(read.out);
    for (std::string line; std::getline(lines, line);) lint.push_back(line);
    ASSERT_EQ(lint.size(), programs.size() + 1);
    const ProcessResult checked = RunProcess(kXmllint, lint, "");
    EXPECT_EQ(checked.exitStatus, 0) << checked.err;
}

} // namespace
