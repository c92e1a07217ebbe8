// The lines each kind of drawable object writes into the page script.

#include <gtest/gtest.h>

#include <string>

#include "AppTestSupport.h"
#include "MadeKind.h"
#include "algebra/SymScalarList.h"
#include "geometry/coregeom.h"

using namespace app_test;

namespace {

// Makes the parametric curve concrete with empty draw methods, leaving the base class's bounds and
// inertness code to be tested. Its parameter is named t.
class Curve : public AppletGeometryParametricCurve {
public:
    using AppletGeometryParametricCurve::AppletGeometryParametricCurve;
    void AddJavaScriptDrawCode(codefragment&, CEString const&) override {}
    void AddLuaDrawCode(codefragment&, CEString const&) override {}
    CEString TString() const override { return CEString("t"); }
    CEString JavaTString() const override { return CEString("t"); }
};

// Returns the draw code for a context called ctx, either the normal form or the one used for
// copies inside a sweep trace.
std::string Draw(AppletGeometryObject& o, bool trace = false) {
    codefragment f;
    if (trace) o.AddJavaScriptDrawTraceCode(f, CEString("ctx"));
    else o.AddJavaScriptDrawCode(f, CEString("ctx"));
    // The nesting level must be back at 0, which shows that each block opened by the draw code was
    // closed.
    EXPECT_EQ(f.level, 0) << Narrow(f.text);
    return Narrow(f.text);
}

// Joins the output of both bounds methods, so an exact comparison also proves that the other one
// wrote nothing.
std::string Bounds(AppletGeometryObject& o) {
    codefragment f;
    o.AddJavaScriptBoundsCode(f);
    o.AddJavaScriptiLineBoundsCode(f);
    return Narrow(f.text);
}

void Colour(AppletGeometryObject& o, int r, int g, int b) {
    o.m_red = r;
    o.m_green = g;
    o.m_blue = b;
}

// Transparency is a percentage and the script gets the opacity: 25 is written as 0.75.
void Fill(AppletGeometryObject& o, int r, int g, int b, int transparency) {
    o.m_fill_style = 107;
    o.m_fill_red = r;
    o.m_fill_green = g;
    o.m_fill_blue = b;
    o.m_transparency = transparency;
}

} // namespace

TEST(AppletKinds, Points) {
    AppletGeometryObjectList list;
    auto& p = Named<AppletGeometryPoint>(list, "JGOB3");
    Colour(p, 255, 0, 0);
    p.m_size = SCReal(5.0);
    // The radius is the size times 1.1, so 5 becomes 5.500000.
    char const* point_line = "drawPoint(TranMat, ctx, JGOB3X, JGOB3Y, 5.500000, \"#ff0000\", false);\n";
    EXPECT_EQ(Draw(p), point_line);
    EXPECT_EQ(Bounds(p), "wrld.extend(JGOB3X, JGOB3Y);\n");

    p.m_label_text = CEString("A");
    p.m_label_shown = true;
    p.m_label_red = p.m_label_green = p.m_label_blue = 0;
    EXPECT_EQ(Draw(p), std::string(point_line) +
                           "drawString(wrld, TranMat, ctx, JGOB3X , JGOB3Y , \"A\", 5.500000, \"#000000\", "
                           "'400 16px sans-serif');\n");

    // The handle turns the last argument of drawPoint into true, and the condition encloses both
    // the point and its label.
    p.m_drag_handle = true;
    p.m_visible_condition = true;
    EXPECT_EQ(Draw(p),
              "if (JGOB3Vis>0) \n{\n    drawPoint(TranMat, ctx, JGOB3X, JGOB3Y, 5.500000, \"#ff0000\", true);\n"
              "    drawString(wrld, TranMat, ctx, JGOB3X , JGOB3Y , \"A\", 5.500000, \"#000000\", "
              "'400 16px sans-serif');\n}\n");
    // The handle and the condition are still set here, yet the copy comes out exactly like the
    // plain first line.
    EXPECT_EQ(Draw(p, true), point_line) << "a trace copy: no test, no label, no cross";

    // A transformed name carries quotes; the label stays one string literal.
    p.m_visible_condition = false;
    p.m_drag_handle = false;
    p.m_label_text = CEString("A'\"</script>\\");
    Colour(p, 10, 20, 30);
    // A label component of -1 falls back to the point's own. Red 10 and blue 30 are taken over
    // while green stays 0, which gives #0a001e.
    p.m_label_red = p.m_label_blue = -1;
    EXPECT_EQ(Draw(p),
              "drawPoint(TranMat, ctx, JGOB3X, JGOB3Y, 5.500000, \"#0a141e\", false);\n"
              "drawString(wrld, TranMat, ctx, JGOB3X , JGOB3Y , \"A\\'\\\"\\u003c/script\\u003e\\\\\", 5.500000, "
              "\"#0a001e\", '400 16px sans-serif');\n");

    // Passing true puts "this." in front of the name.
    EXPECT_EQ(Narrow(p.XString(true)), "this.JGOB3X");
    EXPECT_EQ(Narrow(p.YString(false)), "JGOB3Y");
    // The script radius scales with the size, while the Lua radius stays at 1.
    for (auto [size, radius] : {std::pair{0.0, 0.0}, {10.0, 11.0}}) {
        p.m_size = SCReal(size);
        EXPECT_DOUBLE_EQ(p.JavaScriptAdjustedRadius(), radius);
        EXPECT_EQ(p.LuaAdjustedRadius(), 1.0);
    }
}

TEST(AppletKinds, SweepTracesAndPointTraces) {
    AppletGeometryObjectList list;
    auto& p = Named<AppletGeometryPoint>(list, "JGOB0");
    p.m_size = SCReal(5.0);
    p.m_drag_handle = true;
    auto& c = Named<AppletGeometryCircle>(list, "JGOB1");
    // The condition is tested inside the sweep's loop, so it is evaluated afresh for each value of
    // s.
    c.m_visible_condition = true;
    // The count 7.9 is cut to 7. The loop maps 0 to 6 onto 1 to 2.5, so s rises by 0.25 a step: 1,
    // 1.25 and so on up to 2.5.
    auto& trace = Named<AppletGeometryTrace>(list, "JGOB2", Var("s"), SCReal(1.0), SCReal(2.5), SCReal(7.9));
    trace.m_transparency = 30;
    trace.AddObject(&p);
    trace.AddObject(&c);
    // After the loop s gets its saved value back and the geometry is computed once more; otherwise
    // the page would go on with the figure of the last step. The copies are drawn into the
    // auxiliary context, and the point loses its handle there.
    EXPECT_EQ(Draw(trace),
              "var JGOB2_auxCtx = submitCreateAux(ctx, 0.700000);\nvar s_init = s;\n"
              "for (let s_i = 0; s_i < 7; ++s_i)\n{\n    s = lerp(0, 7-1, 1, 2.5, s_i);\n"
              "    computeGeometry();\n"
              "    drawPoint(TranMat, JGOB2_auxCtx, JGOB0X, JGOB0Y, 5.500000, \"#000000\", false);\n"
              "    if (JGOB1Vis>0) \n    {\n"
              "        drawCircle(TranMat, JGOB2_auxCtx, JGOB1X, JGOB1Y, JGOB1R, false, 0, 0, 0, 1.00, "
              "1);\n    }\n}\ns = s_init;\ncomputeGeometry();\n"
              "submitDrawAux(ctx, JGOB2_auxCtx, 0.700000);\n");

    // Special values are script numbers; a keyword variable is mangled as the page declares it.
    auto& odd = Named<AppletGeometryTrace>(list, "JGOB3", Var("class"), SCReal(nt_minus_infinity),
                                           SCReal(nt_indeterminate), SCReal(-2.0));
    odd.m_visible_condition = true;
    EXPECT_EQ(Draw(odd),
              "if (JGOB3Vis>0) \n{\n    var JGOB3_auxCtx = submitCreateAux(ctx, 1.000000);\n"
              "    var u__class_init = u__class;\n"
              "    for (let u__class_i = 0; u__class_i < -2; ++u__class_i)\n    {\n"
              "        u__class = lerp(0, -2-1, -Infinity, NaN, u__class_i);\n"
              "        computeGeometry();\n    }\n    u__class = u__class_init;\n    computeGeometry();\n"
              "    submitDrawAux(ctx, JGOB3_auxCtx, 1.000000);\n}\n");

    // Point traces are numbered in list order; other objects take no number.
    auto& first = Named<AppletGeometryPointTrace>(list, "JGOB4", &p);
    Named<AppletGeometryCircle>(list, "JGOB5");
    auto& second = Named<AppletGeometryPointTrace>(list, "JGOB6", &p);
    second.m_visible_condition = true;
    // Point traces write nothing when drawn; their code comes from AddInteractiveTraces on the
    // list.
    EXPECT_EQ(Draw(first), "");
    codefragment f;
    list.AddInteractiveTraces(f);
    std::string text = Narrow(f.text);
    // Without a condition the last function returns the constant 1. With one it returns the Vis
    // variable, read whenever the function is called.
    EXPECT_NE(text.find("interactiveTraces[0] = new interactiveTrace(InteractiveTraceArrayMax,function() { return "
                        "JGOB0X;}, function() {return JGOB0Y},\"#000000\" , 1, function() {return 1;});\n"),
              std::string::npos);
    EXPECT_NE(text.find("interactiveTraces[1] = "), std::string::npos);
    EXPECT_NE(text.find("function() {return JGOB6Vis;});"), std::string::npos);
}

TEST(AppletKinds, Polygons) {
    AppletGeometryObjectList list;
    auto& a = Named<AppletGeometryPoint>(list, "A");
    auto& b = Named<AppletGeometryPoint>(list, "B");
    auto& arc = Named<AppletGeometryArc>(list, "R", 150);
    auto& poly = Named<AppletGeometryPolygon>(list, "G");
    Colour(poly, 0, 0, 255);
    // Even an empty polygon opens and strokes a path.
    EXPECT_EQ(Draw(poly), "submitBeginPath(ctx);\nsubmitStroke(ctx, \"#0000ff\", 1);\n") << "no sides";

    poly.AddLineSegment(&a);
    poly.AddLineSegment(&b);
    // The flag true runs through the arc's samples backwards, with submitPolyLineReverse.
    poly.AddCurveSegment(&arc, true);
    Fill(poly, 255, 0, 0, 25);
    poly.m_visible_condition = true;
    // The path moves to the first corner and comes back to it after the last side. The fill is
    // written before the stroke, so the outline lies on top.
    EXPECT_EQ(Draw(poly),
              "if (GVis>0) \n{\n    submitBeginPath(ctx);\n"
              "    submitMoveTo(TranMat, ctx, new Point(AX, AY));\n"
              "    submitLineTo(TranMat, ctx, new Point(AX, AY));\n"
              "    submitLineTo(TranMat, ctx, new Point(BX, BY));\n"
              "    submitPolyLineReverse(TranMat, ctx, R_points);\n"
              "    submitLineTo(TranMat, ctx, new Point(AX, AY));\n"
              "    submitFill(ctx, 255, 0, 0, 0.75);\n    submitStroke(ctx, \"#0000ff\", 1);\n}\n");

    auto& curved = Named<AppletGeometryPolygon>(list, "H");
    // When a curve comes first there is no opening move and no closing line, since the path begins
    // at the curve's own samples.
    curved.AddCurveSegment(&arc, false);
    curved.AddLineSegment(&b);
    EXPECT_EQ(Draw(curved),
              "submitBeginPath(ctx);\nsubmitPolyLine(TranMat, ctx, R_points);\n"
              "submitLineTo(TranMat, ctx, new Point(BX, BY));\nsubmitStroke(ctx, \"#000000\", 1);\n");
}

TEST(AppletKinds, Circles) {
    AppletGeometryObjectList list;
    auto& c = Named<AppletGeometryCircle>(list, "JGOB2");
    Colour(c, 0, 0, 255);
    char const* outline = "drawCircle(TranMat, ctx, JGOB2X, JGOB2Y, JGOB2R, false, 0, 0, 255, 1.00, 1);\n";
    EXPECT_EQ(Draw(c), outline);
    // Two opposite corners of the enclosing square are enough to take in the whole circle.
    EXPECT_EQ(Bounds(c),
              "wrld.extend(JGOB2X - JGOB2R, JGOB2Y - JGOB2R);\nwrld.extend(JGOB2X + JGOB2R, JGOB2Y + JGOB2R);\n");
    Fill(c, 255, 0, 0, 25);
    // Filling is a separate call with the flag true, placed before the outline so that the outline
    // stays visible.
    EXPECT_EQ(Draw(c),
              std::string("drawCircle(TranMat, ctx, JGOB2X, JGOB2Y, JGOB2R, true, 255, 0, 0, 0.75, 1);\n") + outline);
    EXPECT_EQ(Draw(c, true), outline) << "a trace copy is not filled";
    c.m_visible_condition = true;
    // Unlike a point, a circle keeps its condition in a trace copy and loses only its fill.
    EXPECT_EQ(Draw(c, true), std::string("if (JGOB2Vis>0) \n{\n    ") + outline + "}\n");
    // Bounds ignore visibility, so a hidden circle still widens the view.
    EXPECT_EQ(Bounds(c).find("Vis"), std::string::npos);
    EXPECT_EQ(Narrow(c.RString(true)), "this.JGOB2R");
}

TEST(AppletKinds, Arcs) {
    AppletGeometryObjectList list;
    auto& arc = Named<AppletGeometryArc>(list, "JGOB5", 150);
    auto& point = Named<AppletGeometryPoint>(list, "JGOB6");
    arc.m_curve_point = &point;
    Colour(arc, 0, 128, 0);
    codefragment declare;
    // The array is declared once and refilled by the compute code. Bounds and drawing only read
    // it, so they depend on the compute code having run.
    arc.AddJavaScriptDeclarationCode(declare, nullptr);
    EXPECT_EQ(Narrow(declare.text), "let JGOB5_points = new Array();\n");

    // Both ends are included: index 0 gives the start parameter and index 149 the end.
    char const* loop =
        "for (let JGOB5T_i = 0; JGOB5T_i < 150; ++JGOB5T_i)\n{\n"
        "    var JGOB5T_local = lerp(0, 150-1, JGOB5T_0, JGOB5T_1, JGOB5T_i);\n"
        "    JGOB5_points[JGOB5T_i] = new Point(JGOB6X(JGOB5T_local), JGOB6Y(JGOB5T_local));\n}\n";
    // The limits are copied to locals first, so the wrapping below leaves the JGOB5T0 and JGOB5T1
    // outputs unchanged.
    std::string head = "var JGOB5T_0 = JGOB5T0;\nvar JGOB5T_1 = JGOB5T1;\n";
    // With wrap set, one end is shifted by a full turn: the end parameter for an increasing arc,
    // the start for a decreasing one. Going up from 3 to -3 moves the end to about 3.28; going
    // down from -3 to 3 moves the start there instead. Without wrap no adjusting line is written.
    struct Row {
        bool wrap, increasing;
        std::string wrap_lines;
    } rows[] = {
        {false, true, ""},
        {true, true,
         "if (JGOB5T_1>JGOB5T_0+Math.PI*2.0) JGOB5T_1 -= Math.PI*2.0;\nif (JGOB5T_0>JGOB5T_1) JGOB5T_1 += "
         "Math.PI*2.0;\n"},
        {true, false,
         "if (JGOB5T_0>JGOB5T_1+Math.PI*2.0) JGOB5T_0 -= Math.PI*2.0;\nif (JGOB5T_1>JGOB5T_0) JGOB5T_0 += "
         "Math.PI*2.0;\n"},
    };
    for (auto& row : rows) {
        arc.m_wrap = row.wrap;
        arc.m_increasing = row.increasing;
        codefragment compute;
        arc.AddJavaScriptComputeCode(compute);
        EXPECT_EQ(Narrow(compute.text), head + row.wrap_lines + loop);
    }
    // Visits each sample, because an arc can reach further out than its two ends.
    EXPECT_EQ(Bounds(arc),
              "for (let JGOB5_i = 0; JGOB5_i < 150; ++JGOB5_i)\n{\n"
              "    wrld.extend(JGOB5_points[JGOB5_i].x, JGOB5_points[JGOB5_i].y);\n}\n");
    arc.m_visible_condition = true;
    EXPECT_EQ(Draw(arc),
              "if (JGOB5Vis>0) \n{\n    submitBeginPath(ctx);\n"
              "    submitMoveTo(TranMat, ctx, JGOB5_points[0]);\n"
              "    submitPolyLine(TranMat, ctx, JGOB5_points);\n"
              "    submitStroke(ctx, \"#008000\", 1);\n}\n");

    // Too few points to start a path at the first: one point, at the end.
    for (int count : {0, -3}) {
        arc.m_point_count = count;
        codefragment compute, bounds;
        arc.AddJavaScriptComputeCode(compute);
        EXPECT_NE(Narrow(compute.text).find("lerp(0, 1-1, "), std::string::npos) << count;
        EXPECT_NE(Bounds(arc).find("JGOB5_i < 1;"), std::string::npos);
    }
}

TEST(AppletKinds, Conics) {
    AppletGeometryObjectList list;
    auto& conic = Named<AppletGeometryConic>(list, "JGOB4");
    Colour(conic, 0, 128, 0);
    conic.m_line_thickness = 2;
    char const* outline =
        "drawConic(wrld, TranMat, ctx, JGOB4A, JGOB4B, JGOB4C, JGOB4D, JGOB4E, JGOB4F, false, 0, 128, 0, 1.00, 2);\n";
    // An unfilled conic is one call with the flag false, full opacity and the line thickness last.
    EXPECT_EQ(Draw(conic), outline);
    // An ellipse widens the view to its box (the library leaves open conics out).
    EXPECT_EQ(Bounds(conic), "addConicBounds(wrld, JGOB4A, JGOB4B, JGOB4C, JGOB4D, JGOB4E, JGOB4F);\n");
    Fill(conic, 1, 2, 3, 50);
    conic.m_visible_condition = true;
    // The fill call has its own colour and opacity 0.50, and the condition encloses both calls.
    EXPECT_EQ(Draw(conic), std::string("if (JGOB4Vis>0) \n{\n    drawConic(wrld, TranMat, ctx, JGOB4A, JGOB4B, JGOB4C, "
                                       "JGOB4D, JGOB4E, JGOB4F, true, 1, 2, 3, 0.50, 2);\n    ") +
                               outline + "}\n");
    EXPECT_TRUE(conic.HasCircularParameter());
    EXPECT_EQ(Narrow(conic.AString(true)), "this.JGOB4A");
    EXPECT_EQ(Narrow(conic.XString(false)), "JGOB4X");
}

TEST(AppletKinds, AxesPicturesAndCurves) {
    AppletGeometryObjectList list;
    auto& axis = Named<AppletGeometryAxis>(list, "JGOB2");
    EXPECT_EQ(Draw(axis), "drawAxis(wrld, TranMat, InvTranMat, ctx, 0, 1, 0, \"#000000\", 1, 0, 0, 0, \"#000000\");\n")
        << "type 0, units 0, labels off, black text unless set";
    axis.m_tick_labels = true;
    // Only blue is set, and the text colour becomes #0000ff, so the two components left alone
    // count as 0.
    axis.m_text_blue = 255;
    EXPECT_EQ(Draw(axis), "drawAxis(wrld, TranMat, InvTranMat, ctx, 0, 1, 0, \"#000000\", 1, 0, 0, 1, \"#0000ff\");\n");
    axis.m_axis_type = 1;
    axis.m_units = 2;
    // Type 1 swaps the first two coefficients from 0, 1 to 1, 0, which turns the axis from
    // horizontal to vertical.
    EXPECT_EQ(Draw(axis), "drawAxis(wrld, TranMat, InvTranMat, ctx, 1, 0, 0, \"#000000\", 1, 1, 2, 1, \"#0000ff\");\n");
    codefragment abc;
    axis.AddJavaScriptABCDeclarations(abc, s_line(), false);
    // The coefficients -1 and 0 describe the same vertical line as the 1 and 0 in the draw call,
    // since a common factor doesn't change a line.
    EXPECT_EQ(Narrow(abc.text), "let JGOB2AA = -1;\nlet JGOB2BB = 0;\n");
    axis.m_axis_type = 0;
    codefragment with_c;
    // The third coefficient is declared only when the last argument is true.
    axis.AddJavaScriptABCDeclarations(with_c, s_line(), true);
    EXPECT_EQ(Narrow(with_c.text), "let JGOB2AA = 0;\nlet JGOB2BB = 1;\nvar JGOB2CC = 0;\n");
    axis.m_axis_type = 2;
    axis.m_visible_condition = true;
    // Type 2 draws nothing, but the condition is still written around an empty block.
    EXPECT_EQ(Draw(axis), "if (JGOB2Vis>0) \n{\n}\n");

    auto& picture = Named<AppletGeometryPicture>(list, "JGOB3");
    // The quote and the tag check that the id is escaped like a label when it is placed in the
    // getElementById call.
    picture.m_image_id = CEString("qzImage_0\")</script>");
    picture.m_left = -1;
    picture.m_top = 2;
    picture.m_right = 3;
    picture.m_bottom = -4;
    // Left with top and right with bottom: two opposite corners cover the picture.
    EXPECT_EQ(Bounds(picture), "wrld.extend(-1.000000, 2.000000);\nwrld.extend(3.000000, -4.000000);\n");
    EXPECT_EQ(Draw(picture),
              "drawPicture(TranMat, ctx, document.getElementById(\"qzImage_0\\\")\\u003c/script\\u003e\"), "
              "-1.000000, 2.000000, 3.000000, -4.000000, 1.000000, 0);\n");

    Curve curve(nullptr, 1e-13, 2.5, 140);
    // This curve isn't made through the list, so its name is set by hand.
    curve.m_name = CEString("JGOB4");
    // The tiny start value 1e-13 is written as 0. The functions are passed by name, without a
    // call, so that the library can evaluate them itself.
    EXPECT_EQ(Bounds(curve), "addCurveBounds(wrld, JGOB4X, JGOB4Y, 0, 2.5);\n");
    curve.m_t1 = SCReal(nt_plus_infinity);
    // An unbounded end is written as the script's own Infinity.
    EXPECT_EQ(Bounds(curve), "addCurveBounds(wrld, JGOB4X, JGOB4Y, 0, Infinity);\n");
    curve.m_exclude_from_bounds = true;
    EXPECT_EQ(Bounds(curve), "");

    SymScalarList present, absent;
    present.add(Var("t"));
    absent.add(Var("u"));
    // The order of the three calls matters. A list holding t leaves the curve active, a list
    // without it makes the curve inert, and the first list is then passed again to show that the
    // flag stays set.
    curve.PerhapsMakeInert(present);
    EXPECT_FALSE(curve.m_inert);
    curve.PerhapsMakeInert(absent);
    EXPECT_TRUE(curve.m_inert);
    curve.PerhapsMakeInert(present);
    EXPECT_TRUE(curve.m_inert) << "never cleared";
}
