// Segments, infinite lines and polygons in the page.

#include "app/AppletGeometryObject.h"
#include "codegen/CodeGenerator.h"
#include "geometry/coregeom.h"
#include "geometry/goblist.h"

namespace {

CEString Dec(long value) { return CEString(std::to_string(value)); }

CEString Quoted(CEString const& text) { return CEString("\"") + text + CEString("\""); }

// Builds the name of a generated variable: for an object l1 and suffix "A" it gives l1A, or
// this.l1A when the value is addressed as a member.
CEString Member(bool member, CEString const& name, char const* suffix) {
    return (member ? CEString("this.") : CEString()) + name + CEString(suffix);
}

// The solved position of the engine object a point was made from.
bool SolvedPosition(AppletGeometryPoint const* point, s_point& position) {
    // On failure the position is left untouched, so callers must test the result before they read
    // it. The back pointer is cast without a run-time check and must therefore hold a gobject.
    if (!point || !point->m_back_pointer) return false;
    position = static_cast<gobject const*>(point->m_back_pointer)->as_point();
    return true;
}

// The lines that make (AA, BB) a unit vector and, with with_c, declare CC.
void NormaliseAB(codefragment& fragment, CEString const& n, CEString const& a, CEString const& b) {
    // The length is taken from the texts a and b before AA and BB are divided, and it stays
    // available afterwards under the name ending in "len". The caller must have declared AA and BB
    // already, because the next lines assign to them. With a = 3 and b = 4 the length is 5 and the
    // pair becomes (0.6, 0.8). CC is left to the caller.
    fragment.Add(CEString("let ") + n + CEString("len = Math.sqrt(") + a + CEString("*") + a + CEString("+") + b +
                 CEString("*") + b + CEString(");"));
    fragment.Add(n + CEString("AA=") + n + CEString("AA/") + n + CEString("len;"));
    fragment.Add(n + CEString("BB=") + n + CEString("BB/") + n + CEString("len;"));
}

CEString PointArgument(AppletGeometryPoint const* point) {
    return CEString("new Point(") + point->XString(false) + CEString(", ") + point->YString(false) + CEString(")");
}

} // namespace

// ---- AppletGeometryLineSegment ----

AppletGeometryLineSegment::~AppletGeometryLineSegment() = default;

void AppletGeometryLineSegment::AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) {
    // Leaving before the visibility test is opened keeps its start and end lines paired; a segment
    // without both ends adds nothing at all.
    if (!m_first || !m_second) return;
    AddJavaScriptVisibilityTestStartCode(fragment);
    fragment.Add(CEString("drawLine(TranMat, ") + context + CEString(", ") + m_first->XString(false) + CEString(", ") +
                 m_first->YString(false) + CEString(", ") + m_second->XString(false) + CEString(", ") +
                 m_second->YString(false) + CEString(", ") +
                 Quoted(MakeJavaScriptColor(RedColorValue(), GreenColorValue(), BlueColorValue())) + CEString(", ") +
                 Dec(m_line_thickness) + CEString(", ") + Dec(m_arrow) + CEString(");"));
    AddJavaScriptVisibilityTestEndCode(fragment);
}

void AppletGeometryLineSegment::AddJavaScriptABCDeclarations(codefragment& fragment, s_line line, bool with_c) {
    if (!m_first || !m_second) return;
    // (AA, BB) turns the segment a quarter turn to the side of the solved
    // line's normal; a zero product counts as reversed.
    s_point p, q;
    // The direction is decided here, while the page is being written, and is then fixed in the
    // generated text; the page does not decide it again when points move. If either end has no
    // solved position, it stays false and the reversed form is written.
    bool forward = false;
    if (SolvedPosition(m_first, p) && SolvedPosition(m_second, q)) {
        // The sign tells whether the way from the first end to the second agrees with the
        // perpendicular of the solved line's normal.
        SCReal dot = (q - p) * line.normal.perpendicular();
        forward = dot.AsDouble() > 0;
    }
    CEString const& n = m_name;
    CEString xp = m_first->XString(false), yp = m_first->YString(false);
    CEString xq = m_second->XString(false), yq = m_second->YString(false);
    if (forward) {
        // For ends (0, 0) and (1, 0) this branch gives (0, -1), and the other branch gives (0, 1).
        // Both are perpendicular to the segment and differ just in sign.
        fragment.Add(CEString("let ") + n + CEString("AA = ") + yq + CEString("-") + yp + CEString(";"));
        fragment.Add(CEString("let ") + n + CEString("BB = ") + xp + CEString("-") + xq + CEString(";"));
    } else {
        fragment.Add(CEString("let ") + n + CEString("AA = ") + yp + CEString("-") + yq + CEString(";"));
        fragment.Add(CEString("let ") + n + CEString("BB = ") + xq + CEString("-") + xp + CEString(";"));
    }
    // Here the length comes from AA and BB themselves, which hold the raw differences until this
    // call divides them.
    NormaliseAB(fragment, n, n + CEString("AA"), n + CEString("BB"));
    if (with_c) {
        // CC makes AA*x + BB*y + CC zero at the first end, so it has to be computed after AA and
        // BB are normalised. For ends (0, 2) and (1, 2) in the forward case, (AA, BB) is (0, -1)
        // and CC is 2.
        fragment.Add(CEString("var ") + n + CEString("CC = -") + n + CEString("AA*") + xp + CEString(" - ") + n +
                     CEString("BB*") + yp + CEString(";"));
    }
}

// ---- AppletGeometryInfiniteLine ----

AppletGeometryInfiniteLine::~AppletGeometryInfiniteLine() = default;

CEString AppletGeometryInfiniteLine::AString(bool member) const { return Member(member, m_name, "A"); }
CEString AppletGeometryInfiniteLine::BString(bool member) const { return Member(member, m_name, "B"); }
CEString AppletGeometryInfiniteLine::CString(bool member) const { return Member(member, m_name, "C"); }

void AppletGeometryInfiniteLine::AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) {
    AddJavaScriptVisibilityTestStartCode(fragment);
    fragment.Add(CEString("drawInfiniteLine(wrld, TranMat, ") + context + CEString(", ") + AString(false) +
                 CEString(", ") + BString(false) + CEString(", ") + CString(false) + CEString(", ") +
                 Quoted(MakeJavaScriptColor(RedColorValue(), GreenColorValue(), BlueColorValue())) + CEString(", ") +
                 Dec(m_line_thickness) + CEString(");"));
    AddJavaScriptVisibilityTestEndCode(fragment);
}

void AppletGeometryInfiniteLine::AddJavaScriptiLineBoundsCode(codefragment& fragment) {
    fragment.Add(CEString("iLineExtend(wrld, ") + AString(false) + CEString(", ") + BString(false) + CEString(", ") +
                 CString(false) + CEString(");"));
}

// The solved line is ignored, so the orientation is that of the stored A and B, unlike a segment,
// which may be turned round to match it.
void AppletGeometryInfiniteLine::AddJavaScriptABCDeclarations(codefragment& fragment, s_line, bool with_c) {
    CEString const& n = m_name;
    fragment.Add(CEString("let ") + n + CEString("AA = ") + AString(false) + CEString(";"));
    fragment.Add(CEString("let ") + n + CEString("BB = ") + BString(false) + CEString(";"));
    // The length is measured on the original A and B, not on the copies, and CC below is divided
    // by the same length so that the equation still describes the same line. A = 3, B = 4, C = 10
    // gives 0.6, 0.8 and 2.
    NormaliseAB(fragment, n, AString(false), BString(false));
    if (with_c)
        fragment.Add(CEString("var ") + n + CEString("CC = ") + CString(false) + CEString("/") + n + CEString("len;"));
}

// ---- AppletGeometryPolygon ----

AppletGeometryPolygon::~AppletGeometryPolygon() = default;

// A null point is dropped silently. Corners are kept in the order of the calls, and that order is
// the outline's path.
void AppletGeometryPolygon::AddLineSegment(AppletGeometryPoint* point) {
    if (!point) return;
    Segment segment;
    segment.kind = 0;
    segment.point = point;
    m_segments.push_back(segment);
}

// Curved sides share the list with corners, told apart by kind 1. The reverse flag is turned into
// its opposite when drawn, because the submit methods expect a "forward" argument.
void AppletGeometryPolygon::AddCurveSegment(AppletGeometryArc* curve, bool reverse) {
    if (!curve) return;
    Segment segment;
    segment.kind = 1;
    segment.curve = curve;
    segment.reverse = reverse;
    m_segments.push_back(segment);
}

void AppletGeometryPolygon::AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) {
    AddJavaScriptVisibilityTestStartCode(fragment);
    fragment.Add(CEString("submitBeginPath(") + context + CEString(");"));
    // An empty polygon has no first corner: only the path's begin and stroke.
    AppletGeometryPoint const* first =
        !m_segments.empty() && m_segments.front().kind == 0 ? m_segments.front().point : nullptr;
    CEString line_to = CEString("submitLineTo(TranMat, ") + context + CEString(", ");
    // Moving to the first corner is needed just when the list starts with one. The loop visits
    // that corner again, so a triangle A, B, C produces a move to A and then lines to A, B, C and,
    // from the closing step, A.
    if (first)
        fragment.Add(CEString("submitMoveTo(TranMat, ") + context + CEString(", ") + PointArgument(first) +
                     CEString(");"));
    // Corners and curves are submitted in list order into a single path, which is why a curved
    // side adds its points without beginning a path of its own.
    for (Segment const& segment : m_segments) {
        if (segment.kind == 0 && segment.point) fragment.Add(line_to + PointArgument(segment.point) + CEString(");"));
        else if (segment.kind == 1 && segment.curve)
            segment.curve->AddJavaScriptSubmitCode(fragment, !segment.reverse, context);
    }
    // The outline is closed by an explicit line back to the first corner; a list that starts with
    // a curve gets no such line.
    if (first) fragment.Add(line_to + PointArgument(first) + CEString(");"));
    // Fill and stroke are requested once the path is complete. The Lua version differs: it names
    // both before its path begins.
    if (IsFilled())
        fragment.Add(CEString("submitFill(") + context + CEString(", ") +
                     MakeJavaScriptRGBA(RedFillValue(), GreenFillValue(), BlueFillValue(), m_transparency) +
                     CEString(");"));
    fragment.Add(CEString("submitStroke(") + context + CEString(", ") +
                 Quoted(MakeJavaScriptColor(RedColorValue(), GreenColorValue(), BlueColorValue())) + CEString(", ") +
                 Dec(m_line_thickness) + CEString(");"));
    AddJavaScriptVisibilityTestEndCode(fragment);
}
