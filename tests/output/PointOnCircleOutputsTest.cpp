// The documents of a point on a circle and of a perpendicular bisector
// constraint (no command word creates either): each element is written, read
// back by its outside reader and checked against the solved figure.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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
#include "model/CFConstructionDerived.h"
#include "model/CFModel.h"

namespace {

constexpr const char* kPython = "/usr/bin/python3";

CEString S(const wchar_t* text) { return CEString(text); }
std::string Narrow(const CEString& text) { return std::string(text.begin(), text.end()); }
std::string Tmp(const std::string& leaf) { return std::string(LUMBRA_TEST_TMPDIR) + "/" + leaf; }

std::string Num(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.12f", value);
    return buffer;
}

// A JSON string of the text (quotes, backslashes and line feeds escaped).
std::string Json(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') out += "\\n";
        else out += c;
    }
    return out + "\"";
}

// Circle c about O (1, 2) through R (4, 2), P on it at 60 degrees; the line l
// made the perpendicular bisector of A and B.
struct Figure {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};
    CFConstructPointOnCircle* onCircle = nullptr;

    explicit Figure(bool pointVisible = true) {
        model.AddPointWithCoordinates(S(L"O"), 1, 2);
        model.AddPointWithCoordinates(S(L"R"), 4, 2);
        model.AddCircle(S(L"c"), S(L"O"), S(L"R"));
        onCircle = new CFConstructPointOnCircle(S(L"P"), S(L"c"), M_PI / 3);
        if (!pointVisible) {
            CFStyle hidden;
            hidden.visible = false;
            hidden.visible_set = true;
            onCircle->ApplyOver(S(L"P"), hidden);
        }
        model.AddConstruction(onCircle);
        model.AddPointWithCoordinates(S(L"A"), -3, -1);
        model.AddPointWithCoordinates(S(L"B"), 1, -3);
        model.AddLineWithCoefficients(S(L"l"), 1, 1, 0);
        model.AddPerpendicularBisectorConstraint(S(L"A"), S(L"B"), S(L"l"));
        model.UpdateNewConstructions(1, S(L"program"), S(L""));
        model.CreateNameBasedModel(nbi);
        model.PrepareForOutput(nbi);
    }
    s_point At(const wchar_t* name) { return engine.LookupObject(S(name))->as_point(); }
    std::string PointLine(const wchar_t* name) {
        const s_point p = At(name);
        return "POINT " + Num(p.x.AsDouble()) + " " + Num(p.y.AsDouble()) + "\n";
    }
};

TEST(PointOnCircleOutputs, EveryDocumentShowsThePointAndTheRelations) {
    Figure f;
    ASSERT_FALSE(f.onCircle->IsDisabled());
    const s_point p = f.At(L"P");
    EXPECT_NEAR(p.x.AsDouble(), 1 + 1.5, 1e-9);
    EXPECT_NEAR(p.y.AsDouble(), 2 + 1.5 * std::sqrt(3.0), 1e-9);

    const std::string xml = toUTF8(f.model.CreateXML(f.nbi));
    EXPECT_NE(xml.find("<point id='P' name='P' x='2.5' y='"), std::string::npos) << xml;
    EXPECT_EQ(Count(xml, "<incidence id='foo' point='P' curve='c'/>\n"), 1) << xml;
    EXPECT_EQ(Count(xml, "<perpendicular_bisector_constraint id='foo' pt1='A' pt2='B' bisector='l'/>\n"), 1) << xml;
    const std::string svg = toUTF8(f.model.CreateSVG(f.nbi));
    EXPECT_EQ(Count(svg, "<circle id='P' cx='2.5' cy='"), 1) << svg;
    // An incidence with a circle has no extension stroke; the bisector's right angle
    // needs a segment of A and B, which the figure does not have.
    EXPECT_EQ(Count(svg, "id='inc"), 0) << svg;
    EXPECT_EQ(Count(svg, "id='PerpendicularSymbol'"), 0) << svg;
    const std::string dxf = Narrow(f.model.CreateDXF(f.nbi));

    // The point's own box is part of the extent.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(f.onCircle->haveBounds(f.nbi, x1, y1, x2, y2));
    EXPECT_EQ(x1, p.x.AsDouble());
    EXPECT_EQ(y2, p.y.AsDouble());

    // The relations hold on the document's own coordinates; each point marker is drawn.
    const std::string answer = Tmp("point_on_circle.json");
    std::ofstream(answer, std::ios::binary) << "{\"xml\": " << Json(xml) << ", \"svg\": " << Json(svg) << "}\n";
    const ProcessResult rel =
        RunProcess(kPython, {std::string(LUMBRA_SOURCE_DIR) + "/tests/output/xml_relations.py", answer}, "");
    EXPECT_EQ(rel.exitStatus, 0) << rel.out << rel.err;
    EXPECT_NE(rel.out.find("checked incidence"), std::string::npos) << rel.out;
    EXPECT_NE(rel.out.find("checked perpendicular_bisector_constraint"), std::string::npos) << rel.out;
    const ProcessResult pixels = RunProcess(kPython, {std::string(LUMBRA_SOURCE_DIR) + "/tests/output/svg_pixels.py"},
                                            "{\"answer\": \"" + answer + "\"}\n");
    EXPECT_EQ(pixels.exitStatus, 0) << pixels.out << pixels.err;
    ExpectReadable({svg}, "point_on_circle");

    // CAD readers open the drawing unrepaired and find the point where the document has it.
    const std::filesystem::path dir = Tmp("point_on_circle_dxf");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "oncircle.dxf", std::ios::binary) << dxf;
    std::ofstream(dir / "oncircle.xml", std::ios::binary) << xml.substr(0, xml.find("<query_history>")) << "</sg>\n";
    std::ofstream(dir / "oncircle.expect") << f.PointLine(L"O") << f.PointLine(L"R") << "CIRCLE 1.000000000000 "
                                           << "2.000000000000 3.000000000000\n"
                                           << f.PointLine(L"P") << f.PointLine(L"A") << f.PointLine(L"B");
    const ProcessResult cad =
        RunProcess(kPython, {std::string(LUMBRA_SOURCE_DIR) + "/tests/output/dxf_check.py", dir.string()}, "");
    EXPECT_EQ(cad.out, "OK oncircle\n") << cad.err << dxf;
}

// A hidden point on a circle is still in the model document but draws nothing.
TEST(PointOnCircleOutputs, HiddenPointDrawsNothing) {
    Figure f(false);
    const std::string xml = toUTF8(f.model.CreateXML(f.nbi));
    EXPECT_NE(xml.find("<point id='P' name='P' x='2.5'"), std::string::npos);
    EXPECT_NE(xml.find("<visible_properties visible='0'/>"), std::string::npos);
    EXPECT_EQ(Count(toUTF8(f.model.CreateSVG(f.nbi)), "id='P'"), 0);
    EXPECT_EQ(Count(Narrow(f.model.CreateDXF(f.nbi)), "POINT"), 4); // O, R, A, B
}

} // namespace
