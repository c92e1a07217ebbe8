// Circles, arcs and conics in the page.

#include <algorithm>
#include <string>

#include "app/AppletGeometryObject.h"
#include "codegen/CodeGenerator.h"

namespace {

// Writes the page's JavaScript for circles, sampled arcs and conics. Nothing is evaluated here:
// each writer appends lines of text that refer to page variables named from m_name plus a suffix,
// and the page works out the values when it runs. Circles and conics pass those variables straight
// to a drawing helper. An arc goes through an array instead: its declaration creates the array,
// its compute code fills it, and its bounds, draw and submit code read it, so the page has to run
// them in that order.
CEString Dec(long value) { return CEString(std::to_string(value)); }

// For the name "JGOB3" and suffix "X" this gives "this.JGOB3X" with member set and "JGOB3X"
// without. The writers below pass false because their lines use plain variables.
CEString Member(bool member, CEString const& name, char const* suffix) {
    return (member ? CEString("this.") : CEString()) + name + CEString(suffix);
}

void CloseBlock(codefragment& fragment) {
    // Undoes the ++level that follows an opening brace. It comes before the Add so that both
    // braces are added at the same level; the test keeps the level from going below zero.
    if (fragment.level > 0) --fragment.level;
    fragment.Add(CEString("}"));
}

} // namespace

// ---- AppletGeometryCircle ----

AppletGeometryCircle::~AppletGeometryCircle() = default;

CEString AppletGeometryCircle::XString(bool member) const { return Member(member, m_name, "X"); }
CEString AppletGeometryCircle::YString(bool member) const { return Member(member, m_name, "Y"); }
CEString AppletGeometryCircle::RString(bool member) const { return Member(member, m_name, "R"); }

void AppletGeometryCircle::AddJavaScriptBoundsCode(codefragment& fragment) {
    CEString x = XString(false), y = YString(false), r = RString(false);
    // The same sign goes to both coordinates, giving two opposite corners of the enclosing square.
    // Centre (3, 1) with radius 2 extends the view by (1, -1) and (5, 3).
    for (char const* sign : {" - ", " + "})
        fragment.Add(CEString("wrld.extend(") + x + CEString(sign) + r + CEString(", ") + y + CEString(sign) + r +
                     CEString(");"));
}

namespace {

// One drawCircle line: the fill when filled, the outline otherwise.
void CircleLine(AppletGeometryCircle& circle, codefragment& fragment, CEString const& context, bool filled) {
    // Only the fill uses m_transparency: 25 gives an alpha of 0.75. The outline passes 0 and so
    // stays opaque.
    CEString colour = filled ? AppletGeometryObject::MakeJavaScriptRGBA(circle.RedFillValue(), circle.GreenFillValue(),
                                                                        circle.BlueFillValue(), circle.m_transparency)
                             : AppletGeometryObject::MakeJavaScriptRGBA(
                                   circle.RedColorValue(), circle.GreenColorValue(), circle.BlueColorValue(), 0);
    // The colour text goes in without quotes, so drawCircle receives red, green, blue and alpha as
    // four separate arguments before the thickness.
    fragment.Add(CEString("drawCircle(TranMat, ") + context + CEString(", ") + circle.XString(false) + CEString(", ") +
                 circle.YString(false) + CEString(", ") + circle.RString(false) +
                 CEString(filled ? ", true, " : ", false, ") + colour + CEString(", ") + Dec(circle.m_line_thickness) +
                 CEString(");"));
}

} // namespace

void AppletGeometryCircle::AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) {
    AddJavaScriptVisibilityTestStartCode(fragment);
    // The fill is written first so that the outline is painted over its edge.
    if (IsFilled()) CircleLine(*this, fragment, context, true);
    CircleLine(*this, fragment, context, false);
    AddJavaScriptVisibilityTestEndCode(fragment);
}

void AppletGeometryCircle::AddJavaScriptDrawTraceCode(codefragment& fragment, CEString const& context) {
    AddJavaScriptVisibilityTestStartCode(fragment);
    // A trace copy is the outline alone, even for a filled circle, so overlapping copies do not
    // cover one another.
    CircleLine(*this, fragment, context, false);
    AddJavaScriptVisibilityTestEndCode(fragment);
}

// ---- AppletGeometryArc ----

AppletGeometryArc::~AppletGeometryArc() = default;

// The compute and bounds loops both take their limit from here, so they agree on the array's
// length. A count of 0 or -5 becomes 1.
int32_t AppletGeometryArc::SampleCount() const { return std::max<int32_t>(m_point_count, 1); }

void AppletGeometryArc::AddJavaScriptDeclarationCode(codefragment& fragment, CCodeGenerator*) {
    fragment.Add(CEString("let ") + m_name + CEString("_points = new Array();"));
}

void AppletGeometryArc::AddJavaScriptComputeCode(codefragment& fragment) {
    // The temporaries carry the arc's own name, as in "JGOB4T_0", so several arcs can be computed
    // in one page scope.
    CEString stem = m_name + CEString("T");
    CEString start = stem + CEString("_0"), end = stem + CEString("_1");
    CEString index = stem + CEString("_i"), sample = stem + CEString("_local");
    CEString count = Dec(SampleCount());
    // The ends are copied because the wrapping below changes them; the page variables T0 and T1
    // keep their values.
    fragment.Add(CEString("var ") + start + CEString(" = ") + m_name + CEString("T0;"));
    fragment.Add(CEString("var ") + end + CEString(" = ") + m_name + CEString("T1;"));
    if (m_wrap) {
        // The moving end m is brought into [l, l + 2 pi].
        CEString const& l = m_increasing ? start : end;
        // An increasing arc moves its end, any other arc its start. The samples therefore run
        // upward from start to end in the first case and downward in the second.
        CEString const& m = m_increasing ? end : start;
        // Each test is an if, not a loop, so it shifts by one turn at most. With l = 5 and m = 1,
        // m becomes about 7.28, a sweep of 2.28; with l = 0 and m = 7 it becomes about 0.72.
        fragment.Add(CEString("if (") + m + CEString(">") + l + CEString("+Math.PI*2.0) ") + m +
                     CEString(" -= Math.PI*2.0;"));
        fragment.Add(CEString("if (") + l + CEString(">") + m + CEString(") ") + m + CEString(" += Math.PI*2.0;"));
    }
    fragment.Add(CEString("for (let ") + index + CEString(" = 0; ") + index + CEString(" < ") + count +
                 CEString("; ++") + index + CEString(")"));
    fragment.Add(CEString("{"));
    ++fragment.level;
    // The upper bound is count-1, the last index the loop reaches: a count of 5 writes "5-1" and
    // the index runs from 0 to 4.
    fragment.Add(CEString("var ") + sample + CEString(" = lerp(0, ") + count + CEString("-1, ") + start +
                 CEString(", ") + end + CEString(", ") + index + CEString(");"));
    // These names are called as functions of the parameter, not read as coordinates. Without a
    // curve point the arc's own name supplies them.
    CEString x = m_curve_point ? m_curve_point->XString(false) : m_name + CEString("X");
    CEString y = m_curve_point ? m_curve_point->YString(false) : m_name + CEString("Y");
    fragment.Add(m_name + CEString("_points[") + index + CEString("] = new Point(") + x + CEString("(") + sample +
                 CEString("), ") + y + CEString("(") + sample + CEString("));"));
    CloseBlock(fragment);
}

void AppletGeometryArc::AddJavaScriptBoundsCode(codefragment& fragment) {
    CEString points = m_name + CEString("_points");
    CEString index = m_name + CEString("_i");
    fragment.Add(CEString("for (let ") + index + CEString(" = 0; ") + index + CEString(" < ") + Dec(SampleCount()) +
                 CEString("; ++") + index + CEString(")"));
    fragment.Add(CEString("{"));
    ++fragment.level;
    // Only the sampled points widen the view, so a bulge of the curve between two samples is not
    // counted.
    fragment.Add(CEString("wrld.extend(") + points + CEString("[") + index + CEString("].x, ") + points +
                 CEString("[") + index + CEString("].y);"));
    CloseBlock(fragment);
}

// Writes no begin, move or stroke, so the caller must have opened the path. This lets an arc serve
// as one side of a longer path.
void AppletGeometryArc::AddJavaScriptSubmitCode(codefragment& fragment, bool forward, CEString const& context) {
    fragment.Add(CEString(forward ? "submitPolyLine(TranMat, " : "submitPolyLineReverse(TranMat, ") + context +
                 CEString(", ") + m_name + CEString("_points);"));
}

void AppletGeometryArc::AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) {
    AddJavaScriptVisibilityTestStartCode(fragment);
    fragment.Add(CEString("submitBeginPath(") + context + CEString(");"));
    // Needs element 0, which exists because at least one sample is computed.
    fragment.Add(CEString("submitMoveTo(TranMat, ") + context + CEString(", ") + m_name + CEString("_points[0]);"));
    AddJavaScriptSubmitCode(fragment, true, context);
    // Unlike the circle's colour, this one is a quoted "#rrggbb" string and carries no alpha.
    fragment.Add(CEString("submitStroke(") + context + CEString(", \"") +
                 MakeJavaScriptColor(RedColorValue(), GreenColorValue(), BlueColorValue()) + CEString("\", ") +
                 Dec(m_line_thickness) + CEString(");"));
    AddJavaScriptVisibilityTestEndCode(fragment);
}

// ---- AppletGeometryConic ----

AppletGeometryConic::~AppletGeometryConic() = default;

// In the class's equation the xy, x and y terms are doubled, so C, D and E hold half of the
// written coefficients: x^2 + y^2 - 4x = 0 has D = -2.
CEString AppletGeometryConic::AString(bool member) const { return Member(member, m_name, "A"); }
CEString AppletGeometryConic::BString(bool member) const { return Member(member, m_name, "B"); }
CEString AppletGeometryConic::CString(bool member) const { return Member(member, m_name, "C"); }
CEString AppletGeometryConic::DString(bool member) const { return Member(member, m_name, "D"); }
CEString AppletGeometryConic::EString(bool member) const { return Member(member, m_name, "E"); }
CEString AppletGeometryConic::FString(bool member) const { return Member(member, m_name, "F"); }
CEString AppletGeometryConic::XString(bool member) const { return Member(member, m_name, "X"); }
CEString AppletGeometryConic::YString(bool member) const { return Member(member, m_name, "Y"); }
bool AppletGeometryConic::HasCircularParameter() const { return true; }

void AppletGeometryConic::AddJavaScriptBoundsCode(codefragment& fragment) {
    // The six values are known only when the page runs, so telling an ellipse from an open conic
    // is left to addConicBounds.
    fragment.Add(CEString("addConicBounds(wrld, ") + AString(false) + CEString(", ") + BString(false) + CEString(", ") +
                 CString(false) + CEString(", ") + DString(false) + CEString(", ") + EString(false) + CEString(", ") +
                 FString(false) + CEString(");"));
}

void AppletGeometryConic::AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) {
    // The call is left open here and shared by the fill and the outline; each adds its flag,
    // colour, thickness and closing bracket.
    CEString call = CEString("drawConic(wrld, TranMat, ") + context;
    // The order A to F is positional and matches the one passed to addConicBounds.
    for (CEString const& name :
         {AString(false), BString(false), CString(false), DString(false), EString(false), FString(false)})
        call += CEString(", ") + name;
    CEString thickness = Dec(m_line_thickness);
    AddJavaScriptVisibilityTestStartCode(fragment);
    if (IsFilled())
        fragment.Add(call + CEString(", true, ") +
                     MakeJavaScriptRGBA(RedFillValue(), GreenFillValue(), BlueFillValue(), m_transparency) +
                     CEString(", ") + thickness + CEString(");"));
    fragment.Add(call + CEString(", false, ") +
                 MakeJavaScriptRGBA(RedColorValue(), GreenColorValue(), BlueColorValue(), 0) + CEString(", ") +
                 thickness + CEString(");"));
    AddJavaScriptVisibilityTestEndCode(fragment);
}
