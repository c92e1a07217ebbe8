// Segments and infinite lines: their drawing lines and the coefficients
// they declare from the solved figure. (Kept apart: the engine's point
// header and the text helpers name one type differently.)

#include <gtest/gtest.h>

#include <string>

#include "MadeKind.h"
#include "geometry/coregeom.h"
#include "geometry/vertex.h"

using namespace app_test;

namespace {

// The generated lines are ASCII.
std::string Ascii(CEString const& text) { return std::string(text.begin(), text.end()); }

std::string Text(codefragment const& f) { return Ascii(f.text); }

std::string Draw(AppletGeometryObject& o) {
    codefragment f;
    o.AddJavaScriptDrawCode(f, CEString("ctx"));
    return Text(f);
}

// Both bounds sections go into one fragment, so an empty result means that the object wrote to
// neither.
std::string Bounds(AppletGeometryObject& o) {
    codefragment f;
    o.AddJavaScriptBoundsCode(f);
    o.AddJavaScriptiLineBoundsCode(f);
    return Text(f);
}

} // namespace

// Follows one segment from its drawing call to its line coefficients, then an infinite line, whose
// coefficients are already page variables.
TEST(AppletSegments, DrawingAndCoefficients) {
    AppletGeometryObjectList list;
    auto& p = Named<AppletGeometryPoint>(list, "P");
    auto& q = Named<AppletGeometryPoint>(list, "Q");
    // The solved positions make P to Q the vector (2, 0), which decides the sign of the
    // coefficients below. The segment's points keep plain pointers to these locals, so both must
    // outlive the calls.
    gpoint at_p(s_point(SCReal(0), SCReal(0))), at_q(s_point(SCReal(2), SCReal(0)));
    p.m_back_pointer = &at_p;
    q.m_back_pointer = &at_q;
    auto& s = Named<AppletGeometryLineSegment>(list, "S", &p, &q);
    s.m_red = 0;
    s.m_blue = 255;
    s.m_line_thickness = 2;
    EXPECT_EQ(Draw(s), "drawLine(TranMat, ctx, PX, PY, QX, QY, \"#0000ff\", 2, 0);\n");
    s.m_arrow = 2;
    s.m_visible_condition = true;
    EXPECT_EQ(Draw(s), "if (SVis>0) \n{\n    drawLine(TranMat, ctx, PX, PY, QX, QY, \"#0000ff\", 2, 2);\n}\n");
    EXPECT_EQ(Bounds(s), "");

    char const* normalise = "let Slen = Math.sqrt(SAA*SAA+SBB*SBB);\nSAA=SAA/Slen;\nSBB=SBB/Slen;\n";
    struct Row {
        s_line line;
        bool with_c;
        std::string expected;
    } rows[] = {
        // Normal (0, -1): the direction (1, 0) is forward.
        {s_line(SCReal(0), SCReal(-1), SCReal(0)), false,
         std::string("let SAA = QY-PY;\nlet SBB = PX-QX;\n") + normalise},
        {s_line(SCReal(0), SCReal(1), SCReal(0)), true,
         std::string("let SAA = PY-QY;\nlet SBB = QX-PX;\n") + normalise + "var SCC = -SAA*PX - SBB*PY;\n"},
        // A zero product is reversed.
        {s_line(SCReal(1), SCReal(0), SCReal(0)), false,
         std::string("let SAA = PY-QY;\nlet SBB = QX-PX;\n") + normalise},
    };
    // A normal (a, b) gives the direction (-b, a), compared with P to Q by a dot product. For (0,
    // -1) it is (1, 0) and the product 2, so the order is kept: SAA = 0 and SBB = 0 - 2,
    // normalised to (0, -1), the solved line again. For (0, 1) the product is -2 and the
    // differences are reversed. SCC is computed after normalising, so that P satisfies the
    // equation.
    for (auto& row : rows) {
        codefragment f;
        s.AddJavaScriptABCDeclarations(f, row.line, row.with_c);
        EXPECT_EQ(Text(f), row.expected);
    }
    // The end points swapped, the same line: the same page coefficients.
    auto& swapped = Named<AppletGeometryLineSegment>(list, "S", &q, &p);
    // From Q to P the vector is (-2, 0) and the product -2, so the reversed form is used, which
    // with swapped ends spells the same text as the first row.
    codefragment f;
    swapped.AddJavaScriptABCDeclarations(f, s_line(SCReal(0), SCReal(-1), SCReal(0)), false);
    EXPECT_EQ(Text(f), std::string("let SAA = QY-PY;\nlet SBB = PX-QX;\n") + normalise);

    auto& l = Named<AppletGeometryInfiniteLine>(list, "L");
    l.m_visible_condition = true;
    EXPECT_EQ(Draw(l), "if (LVis>0) \n{\n    drawInfiniteLine(wrld, TranMat, ctx, LA, LB, LC, \"#000000\", 1);\n}\n");
    EXPECT_EQ(Bounds(l), "iLineExtend(wrld, LA, LB, LC);\n") << "never inside a visibility test";
    codefragment abc;
    // The empty s_line does not matter to the text, which is built from LA, LB and LC. LC is
    // divided by the same length as the other two, since scaling only the normal would move the
    // line.
    l.AddJavaScriptABCDeclarations(abc, s_line(), true);
    EXPECT_EQ(Text(abc),
              "let LAA = LA;\nlet LBB = LB;\nlet Llen = Math.sqrt(LA*LA+LB*LB);\nLAA=LAA/Llen;\n"
              "LBB=LBB/Llen;\nvar LCC = LC/Llen;\n");
    EXPECT_EQ(Ascii(l.CString(true)), "this.LC");
}
