// The documents of derived constructions, constraints, transformations, traced
// curves, families, mechanical objects and measurements: each written by lumbra,
// then read back by its outside reader and checked against the figure.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "SvgReadback.h"
#include "base/Utility.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstraint.h"
#include "model/CFConstructionTransform.h"
#include "output/EngineXMLGenerator.h"

namespace {

constexpr const char* kPython = "/usr/bin/python3";

std::string Tmp(const std::string& leaf) { return std::string(LUMBRA_TEST_TMPDIR) + "/" + leaf; }

// Runs a program and saves the answer; the members as text.
struct Answer {
    std::string path, xml, svg, dxf;
};

Answer RunLumbra(const std::string& program, const std::vector<std::string>& members, const std::string& leaf) {
    std::vector<std::string> args = members;
    args.push_back("seed=1");
    const ProcessResult r = RunProcess(LUMBRA_BIN, args, program);
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    Answer a;
    a.path = Tmp(leaf + ".json");
    std::ofstream(a.path, std::ios::binary) << r.out;
    // One jq run splits the members out again, as a reader of the answer would.
    for (auto [member, into] : {std::pair{"xml", &a.xml}, {"svg", &a.svg}, {"dxf", &a.dxf}}) {
        const ProcessResult j = RunProcess("/usr/bin/jq", {"-j", std::string(".") + member + " // \"\"", a.path}, "");
        EXPECT_EQ(j.exitStatus, 0) << j.err;
        *into = j.out;
    }
    return a;
}

// Each text found after the one before it.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& parts) {
    std::size_t at = 0;
    for (const std::string& part : parts) {
        const std::size_t found = text.find(part, at);
        EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << part;
        if (found != std::string::npos) at = found + part.size();
    }
}

const char* const kDerivedProgram =
    "triangle A B C\n"
    "midpoint M A B\n"
    "altitude H C A B\n"
    "anglebisector b A B C\n"
    "perpendicularbisector p A C\n"
    "pointonsegment P BC\n"
    "incircle k I T A B C\n"
    "line l\n"
    "line m\n"
    "intersection X l m\n"
    "parallel AB l\n"
    "perpendicular AC m\n"
    "distance A B 4\n"
    "measure distance(A,B)\n"
    "mass A 2\n"
    "point S\n"
    "spring S B springconstant=3\n";

// Every relation a derived construction implies is written, and holds in the figure
// the same document describes; the drawing shows each object and mark; CAD readers
// open the exchange file without repair and find its entities in the document.
TEST(DerivedOutputs, DerivedObjectsInEveryDocument) {
    const Answer a = RunLumbra(kDerivedProgram, {"xml", "svg", "dxf"}, "derived");
    ExpectInOrder(a.xml, {
                             "<point id='M' name='M'",
                             "<point id='H' name='H'",
                             "<point id='P' name='P'",
                             "<point id='I' name='I'",
                             "<point id='T' name='T'",
                             "<point id='X' name='X'",
                             "<line_segment id='CH' pt1='C' pt2='H'>",
                             "<line_infinite id='b'",
                             "<line_infinite id='p'",
                             "<circle id='k' center='I' radius='T'>",
                             "<midpoint_constraint id='foo' pt1='A' pt2='B' midpoint='M'/>\n",
                             "<incidence id='foo' point='H' curve='AB'/>\n"
                             "<perpendicular id='foo' line1='CH' line2='AB'/>\n"
                             "<visible_properties visible='1'/>\n",
                             "<angle_bisector_constraint id='foo' line1='AB' line2='BC' bisector='b' quadrant='",
                             "<perpendicular_bisector_constraint id='foo' pt1='A' pt2='C' bisector='p'/>\n",
                             "<incidence id='foo' point='P' curve='BC'/>\n",
                             "<tangency id='foo' object1='AB' object2='k'/>\n"
                             "<tangency id='foo' object1='BC' object2='k'/>\n"
                             "<tangency id='foo' object1='AC' object2='k'/>\n"
                             "<incidence id='foo' point='T' curve='BC'/>\n",
                             "<incidence id='foo' point='X' curve='l'/>\n<incidence id='foo' point='X' curve='m'/>\n",
                             "<parallel_constraint index='1'>",
                             "</parallel_constraint><perpendicular id='foo' line1='AC' line2='m'/>\n",
                             "<query_history>\n<query input ='",
                         });
    EXPECT_EQ(Count(a.xml, "<query input"), 1);

    // The figure bears out every relation of the document, each kind at least once.
    const ProcessResult rel =
        RunProcess(kPython, {std::string(LUMBRA_SOURCE_DIR) + "/tests/output/xml_relations.py", a.path}, "");
    EXPECT_EQ(rel.exitStatus, 0) << rel.out << rel.err;
    for (const char* kind : {"incidence", "tangency", "perpendicular\n", "parallel_constraint", "midpoint_constraint",
                             "perpendicular_bisector_constraint", "angle_bisector_constraint", "distance_constraint"})
        EXPECT_NE(rel.out.find(std::string("checked ") + kind), std::string::npos) << kind << "\n" << rel.out;

    // The drawing: the constructed lines, segment and circle, three right angles
    // (altitude, perpendicular, bisector of AC) of two strokes each, the mass and the spring.
    for (const char* part : {"<line id='b'", "<line id='p'", "<line id='CH'", "<circle id='k'"})
        EXPECT_EQ(Count(a.svg, part), 1) << part;
    EXPECT_EQ(Count(a.svg, "<line id='PerpendicularSymbol'"), 6);
    EXPECT_EQ(Count(a.svg, "<circle id='foo'"), 1); // the mass
    ExpectReadable({a.svg}, "derived");
    const ProcessResult pixels = RunProcess(kPython, {std::string(LUMBRA_SOURCE_DIR) + "/tests/output/svg_pixels.py"},
                                            "{\"answer\": \"" + a.path + "\"}\n");
    EXPECT_EQ(pixels.exitStatus, 0) << pixels.out << pixels.err;

    const std::filesystem::path dir = Tmp("derived_dxf");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "derived.dxf", std::ios::binary) << a.dxf;
    std::ofstream(dir / "derived.xml", std::ios::binary) << a.xml.substr(0, a.xml.find("<query_history>")) << "</sg>\n";
    const ProcessResult dxf =
        RunProcess(kPython, {std::string(LUMBRA_SOURCE_DIR) + "/tests/output/dxf_check.py", dir.string()}, "");
    EXPECT_EQ(dxf.out, "OK derived\n") << dxf.err;
}

// Every point a program names, given or derived by any command word, is in the
// model document with finite coordinates, under several seeds; the relations
// that place the derived ones hold there.
TEST(DerivedOutputs, EveryNamedPointIsInTheDocument) {
    const char* const program =
        "triangle A B C\n"
        "midpoint M A B\n"
        "median N C A B\n"
        "altitude H C A B\n"
        "project F M BC\n"
        "pointonsegment P AB\n"
        "segment S V\n"
        "pointonsegment W SV\n"
        "incircle k I T A B C\n"
        "excircle e J U A B C\n"
        "circumcircle o O A B C\n"
        "line l\n"
        "line m\n"
        "intersection X l m\n"
        "circle c H A\n"
        "intersection Y l c\n"
        "intersection Z l c other=Y\n"
        "reflection D A B\n"
        "reflection E A l\n"
        "rotationtransform r O pi/3\n"
        "transformimage G r A\n";
    const char* const names[] = {"A", "B", "C", "M", "N", "H", "F", "P", "S", "V", "W",
                                 "I", "T", "J", "U", "O", "X", "Y", "Z", "D", "E", "G"};
    std::vector<std::string> paths;
    for (int seed : {1, 2}) {
        const ProcessResult r = RunProcess(LUMBRA_BIN, {"xml", "seed=" + std::to_string(seed)}, program);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_NE(r.out.find("\"errors\": []"), std::string::npos) << r.out;
        paths.push_back(Tmp("named_points_" + std::to_string(seed) + ".json"));
        std::ofstream(paths.back(), std::ios::binary) << r.out;
    }
    // One reader for all answers: each name once as a point element with finite coordinates.
    std::string names_list;
    for (const char* n : names) names_list += std::string(names_list.empty() ? "" : ",") + "'" + n + "'";
    std::vector<std::string> args = {"-c",
                                     "import json, math, sys, xml.etree.ElementTree as E\n"
                                     "bad = 0\n"
                                     "for path in sys.argv[1:]:\n"
                                     "    text = json.load(open(path))['xml']\n"
                                     "    root = E.fromstring(text[:text.index('<query_history>')] + '</sg>')\n"
                                     "    points = {}\n"
                                     "    for p in root.iter('point'):\n"
                                     "        points.setdefault(p.get('id'), []).append((float(p.get('x')), "
                                     "float(p.get('y'))))\n"
                                     "    for name in [" +
                                         names_list +
                                         "]:\n"
                                         "        found = points.get(name, [])\n"
                                         "        if len(found) != 1 or not all(map(math.isfinite, found[0])):\n"
                                         "            print(path, name, found)\n"
                                         "            bad += 1\n"
                                         "print('points checked')\n"
                                         "sys.exit(1 if bad else 0)\n"};
    args.insert(args.end(), paths.begin(), paths.end());
    const ProcessResult p = RunProcess(kPython, args, "");
    EXPECT_EQ(p.exitStatus, 0) << p.out << p.err;
    EXPECT_EQ(p.out, "points checked\n");
    std::vector<std::string> relations = {std::string(LUMBRA_SOURCE_DIR) + "/tests/output/xml_relations.py"};
    relations.insert(relations.end(), paths.begin(), paths.end());
    const ProcessResult rel = RunProcess(kPython, relations, "");
    EXPECT_EQ(rel.exitStatus, 0) << rel.out << rel.err;
    EXPECT_NE(rel.out.find("checked midpoint_constraint"), std::string::npos) << rel.out;
}

// A transformation's element holds the children of its own images only: all sources,
// then all images; rotation and dilation end with the value, the others with the parent.
TEST(DerivedOutputs, TransformationElementsAndTheirImages) {
    const Answer a = RunLumbra(
        "point A\npoint B\npoint O\npoint P\npoint Q\npoint R\n"
        "rotationtransform r O pi/3\ndilationtransform d O 2\n"
        "transformimage P r A\ntransformimage R d A\ntransformimage Q r B\n"
        "vector v A B\ntranslationtransform t v\nreflectiontransform f v\n",
        {"xml"}, "transforms");
    ExpectInOrder(a.xml, {"<line_axis id = 'YAXIS' type = '1'/>\n"
                          "<rotation id = 'r' point = 'O'>\n"
                          "<transformed_child id = 'A' type = 'source' explicit_transform = '1' />\n"
                          "<transformed_child id = 'B' type = 'source' explicit_transform = '1' />\n"
                          "<transformed_child id = 'P' type = 'transformed' explicit_transform = '1' />\n"
                          "<transformed_child id = 'Q' type = 'transformed' explicit_transform = '1' />\n"
                          "<visible_properties visible='1'/><parent id = 'O'/>\n"
                          "<symscalar name='value' evaluate='1' as_string='pi/3'/>\n"
                          "</rotation>\n"
                          "<dilation id = 'd' point = 'O'>\n"
                          "<transformed_child id = 'A' type = 'source' explicit_transform = '1' />\n"
                          "<transformed_child id = 'R' type = 'transformed' explicit_transform = '1' />\n"
                          "<visible_properties visible='1'/><parent id = 'O'/>\n"
                          "<symscalar name='value' evaluate='1' as_string='2'/>\n"
                          "</dilation>\n"
                          "<translation id = 't' vector = 'v'>\n"
                          "<parent id = 'v'/>\n"
                          "</translation>\n"
                          "<reflection id = 'f' line = 'v'>\n"
                          "<parent id = 'v'/>\n"
                          "</reflection>\n<draw_view>"});
    ASSERT_EQ(
        RunProcess("/usr/bin/xmllint", {"--noout", "-"}, a.xml.substr(0, a.xml.find("<query_history>")) + "</sg>\n")
            .exitStatus,
        0);

    // An image of another transformation, and texts that would break the markup.
    CFConstrainTransformImage image(CEString(L"P"), CEString(L"r"), CEString(L"A'<&"));
    EXPECT_EQ(image.TransformApplicationXML(CEString(L"r2"), true), CEString());
    EXPECT_EQ(toUTF8(image.TransformApplicationXML(CEString(L"r"), true)),
              "<transformed_child id = 'A&apos;&lt;&amp;' type = 'source' explicit_transform = '1' />\n");
    CFConstructTransformedObject curve(CEString(L"r"), CEString(L"f"), CEString(L"g"), kParametricCurveGeometryType);
    EXPECT_EQ(toUTF8(curve.TransformApplicationXML(CEString(L"r"), false)),
              "<transformed_child id = 'g' type = 'transformed' explicit_transform = '1' />\n");
}

// The metric and curve constraints that the process tests above do not reach, one
// element each, with the names and value texts their commands gave.
TEST(DerivedOutputs, ConstraintElementsOfTheMetricClasses) {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi(&engine);
    EngineXMLGenerator g;
    const auto S = [](const wchar_t* t) { return CEString(t); };
    CFConstrainTangent tangent(S(L"c"), S(L"d"));
    CFConstrainCurveTangent curveTangent(S(L"c"), S(L"P"), S(L"l"));
    CFConstrainRadius radius(S(L"c"), S(L"2*r"));
    CFConstrainSlope slope(S(L"l"), S(L"1/2"));
    CFConstrainDirection direction(S(L"l"), S(L"pi/4"));
    CFConstrainCoordinates coordinates(S(L"P"), S(L"1"), S(L"t"));
    CFConstrainEquation equation(S(L"c"), S(L"X^2+Y^2=1"));
    CFConstrainParametric onSegment(S(L"P"), S(L"BA"), S(L"0.25"));
    CFConstrainParametric onCurve(S(L"P"), S(L"f"), S(L"t"));
    CFConstrainCongruent congruent(S(L"AB"), S(L"CD"));
    CFConstrainAngleBetweenLines angle(S(L"l"), S(L"m"), S(L"30"), 2);
    angle.m_quadrant = 2;
    CFConstrainMidpoint midpoint(S(L"A"), S(L"B"), S(L"M"));
    struct Case {
        CFConstraint* element;
        const char* prefix; // up to the children
        const char* rest;
    } cases[] = {
        {&tangent, "<tangency id='foo' object1='c' object2='d'/>\n", ""},
        {&curveTangent, "<tangency id='foo' object1='c' object2='l' point='P'/>\n", ""},
        {&radius, "<radius_constraint id='foo'", "as_string='2*r'"},
        {&slope, "<direction_constraint id='foo'", "slope"},
        {&direction, "<direction_constraint id='foo'", "angle"},
        {&coordinates, "<coordinate_constraint id='foo'>",
         "<parent id='P'/>\n<symscalar name='value' evaluate='1' as_string='(1,t)'/>"},
        {&equation, "<equation_constraint id='foo'", "X^2+Y^2=1"},
        {&onSegment, "<point_proportional_constraint id='foo' pt='P' curve='AB'>", "as_string='0.25'"},
        {&onCurve, "<point_proportional_constraint id='foo' pt='P' curve='f'>", "as_string='t'"},
        {&congruent, "<congruence_constraint index='0'>", "<child id='CD'/>\n</congruence_constraint>"},
        {&angle, "<angle_constraint id='foo' quadrant = '2'>", "as_string='30'"},
        {&midpoint, "<midpoint_constraint id='foo' pt1='A' pt2='B' midpoint='M'/>\n", ""},
    };
    std::string all = "<r>";
    for (const Case& c : cases) {
        const std::string text = toUTF8(c.element->ConstraintXML(nbi, g));
        SCOPED_TRACE(text);
        EXPECT_EQ(text.rfind(c.prefix, 0), 0u);
        EXPECT_NE(text.find(c.rest), std::string::npos);
        all += text;
    }
    const ProcessResult lint = RunProcess("/usr/bin/xmllint", {"--noout", "-"}, all + "</r>\n");
    EXPECT_EQ(lint.exitStatus, 0) << lint.err << all;
}

// Names and value texts that would break the markup are escaped in every element:
// the document stays well-formed and a parser reads each text back unchanged.
TEST(DerivedOutputs, ElementTextsAreEscaped) {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi(&engine);
    EngineXMLGenerator g;
    const CEString n(L"a'b\"c<d>&e");
    CFConstrainCurveTangent curveTangent(n, n, n);
    CFConstrainDistance distance(n, n, n);
    CFConstrainAngleBetweenLines angle(n, n, n, 1);
    CFConstrainParametric parametric(n, n, n);
    CFConstrainCoordinates coordinates(n, n, n);
    CFConstrainEquation equation(n, n);
    CFConstrainParallel parallel(n, n);
    CFConstrainTransformImage image(n, n, n);
    CFConstructRotationTransform rotation(n, n, n);
    std::string all = "<r>";
    for (CFConstraint* c : std::initializer_list<CFConstraint*>{&curveTangent, &distance, &angle, &parametric,
                                                                &coordinates, &equation, &parallel})
        all += toUTF8(c->ConstraintXML(nbi, g));
    all += toUTF8(rotation.TransformationXMLStart() + image.TransformApplicationXML(n, true) +
                  image.TransformApplicationXML(n, false) + rotation.TransformationXMLEnd());
    all += "</r>\n";
    EXPECT_EQ(all.find("a'b"), std::string::npos);
    // Every attribute that held the text reads back holding it (a coordinate pair holds it
    // twice); the count shows they were found.
    const ProcessResult p = RunProcess(kPython,
                                       {"-c",
                                        "import sys, xml.etree.ElementTree as E\n"
                                        "root = E.fromstring(sys.stdin.read())\n"
                                        "values = [v for e in root.iter() for k, v in e.attrib.items() if 'b' in v]\n"
                                        "bad = [v for v in values if 'a\\'b\"c<d>&e' not in v]\n"
                                        "print(len(values))\n"
                                        "sys.exit(1 if bad or not values else 0)\n"},
                                       all);
    EXPECT_EQ(p.exitStatus, 0) << p.out << p.err << all;
    EXPECT_GE(std::atoi(p.out.c_str()), 20) << p.out;
}

// Families draw and write each member at its own parameter value and leave the
// figure at the last; loci and envelopes are listed with their ranges.
TEST(DerivedOutputs, FamiliesAndTracedCurves) {
    const Answer a = RunLumbra("point P\ncoordinates P t 1\nfamily F P t 0 1 count=3\nlocus L P t 0 2\n",
                               {"xml", "svg", "dxf"}, "family");
    // The point itself is drawn before the family moves it.
    ExpectInOrder(a.svg, {"<circle id='P' cx='", "<circle id='P' cx='0' cy='1'", "<circle id='P' cx='0.5' cy='1'",
                          "<circle id='P' cx='1' cy='1'"});
    // The drawing before it left the parameter at the last member: the point stands there.
    ExpectInOrder(a.dxf, {"AcDbPoint\n10\n1.00000000\n20\n1.00000000\n", "AcDbPoint\n10\n0.00000000\n20\n1.00000000\n",
                          "AcDbPoint\n10\n0.50000000\n", "AcDbPoint\n10\n1.00000000\n"});
    EXPECT_NE(a.xml.find("<locus id='L' object='P' parameter='t' start='0.000000' end='2.000000'>\n"),
              std::string::npos);
    ExpectReadable({a.svg}, "family");
}

} // namespace

// "incident" takes the line and the point in either order; the element names the point first.
TEST(DerivedOutputs, IncidenceNamesThePointFirstWhateverTheCommandOrder) {
    const Answer a = RunLumbra("line t\npoint P\nincident t P\npoint Q\nincident Q t\n", {"xml"}, "incidence_order");
    EXPECT_NE(a.xml.find("<incidence id='foo' point='P' curve='t'/>\n"), std::string::npos) << a.xml;
    EXPECT_NE(a.xml.find("<incidence id='foo' point='Q' curve='t'/>\n"), std::string::npos) << a.xml;
    EXPECT_EQ(a.xml.find("point='t'"), std::string::npos) << a.xml;
}
