// The Lua lines of the drawable objects: the page's statements carried over
// to the Lua host's drawing functions, colour tables and style words.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/AppletGeometryObject.h"
#include "app/LuaScript.h"
#include "codegen/CodeGenerator.h"

namespace {

CEString Dec(long value) { return CEString(std::to_string(value)); }

// Undoes one increment of the indentation level after a loop body and stops at zero, so an extra
// call cannot make the level negative.
void Lower(codefragment& fragment) {
    if (fragment.level > 0) --fragment.level;
}

CEString LuaColour(AppletGeometryObject const& o) {
    return AppletGeometryObject::MakeLuaColor(o.RedColorValue(), o.GreenColorValue(), o.BlueColorValue());
}

CEString LuaFill(AppletGeometryObject const& o) {
    return AppletGeometryObject::MakeLuaColor(o.RedFillValue(), o.GreenFillValue(), o.BlueFillValue());
}

CEString LuaPoint(AppletGeometryPoint const* point) {
    return CEString("Point(") + point->XString(false) + CEString(", ") + point->YString(false) + CEString(")");
}

// A count truncated toward zero and kept within the integers; an infinite
// or indeterminate count loops no time.
long Truncated(SCReal const& value) {
    // 12.9 gives 12, -3.7 gives -3 and 5e12 gives 2147483647. The finite test and the limits come
    // before the cast because converting a double outside the range of long is undefined.
    double v = value.AsDouble();
    if (!value.IsFinite() || !std::isfinite(v)) return 0;
    if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<long>(std::trunc(v));
}

} // namespace

// ---- points ----

void AppletGeometryPoint::AddLuaBoundsCode(codefragment& fragment) {
    fragment.Add(CEString("wrld:extend(") + XString(false) + CEString(", ") + YString(false) + CEString(")"));
}

void AppletGeometryPoint::AddLuaDrawCode(codefragment& fragment, CEString const& context) {
    // Computed once because the same radius goes to both drawPoint and the label's drawString.
    CEString radius = LuaScriptFixed(LuaAdjustedRadius());
    AddLuaVisibilityTestStartCode(fragment);
    fragment.Add(CEString("drawPoint(TranMat, ") + context + CEString(", ") + XString(false) + CEString(", ") +
                 YString(false) + CEString(", ") + radius + CEString(", ") + LuaColour(*this) +
                 CEString(m_drag_handle ? ", true)" : ", false)"));
    // The label is written inside the point's visibility test, so both are shown or hidden
    // together.
    if (m_label_shown) {
        // As in the Java lines, a label channel of -1 takes the point's own value for that channel
        // alone.
        CEString colour = MakeLuaColor(m_label_red == -1 ? RedColorValue() : m_label_red,
                                       m_label_green == -1 ? GreenColorValue() : m_label_green,
                                       m_label_blue == -1 ? BlueColorValue() : m_label_blue);
        // No quotes are added around the label here, unlike in the Java lines, because
        // LuaStringLiteral supplies the whole literal.
        fragment.Add(CEString("drawString(wrld, TranMat, ") + context + CEString(", ") + XString(false) +
                     CEString(" , ") + YString(false) + CEString(" , ") + LuaStringLiteral(m_label_text) +
                     CEString(", ") + radius + CEString(", ") + colour + CEString(")"));
    }
    AddLuaVisibilityTestEndCode(fragment);
}

// Used for the copies drawn by a sweep trace: it writes no label and no visibility test of its
// own, and the last argument is false even for a drag handle.
void AppletGeometryPoint::AddLuaDrawTraceCode(codefragment& fragment, CEString const& context) {
    fragment.Add(CEString("drawPoint(TranMat, ") + context + CEString(", ") + XString(false) + CEString(", ") +
                 YString(false) + CEString(", ") + LuaScriptFixed(LuaAdjustedRadius()) + CEString(",") +
                 LuaColour(*this) + CEString(", false)"));
}

// ---- sweep traces ----

void AppletGeometryTrace::AddLuaDrawCode(codefragment& fragment, CEString const& context) {
    CEString v = LuaScriptName(m_variable);
    // The count is converted while the script is written, so the loop limit and the lerp arguments
    // contain the same fixed number. A count of 0 produces a loop from 1 to 0, which Lua does not
    // enter.
    CEString count = Dec(Truncated(m_count));
    // Transparency is a percentage and alpha its complement as a fraction: 25 becomes 0.75.
    CEString alpha = LuaScriptFixed((100.0 - m_transparency) / 100.0);
    CEString aux = m_name + CEString("_auxCtx");
    AddLuaVisibilityTestStartCode(fragment);
    fragment.Add(CEString("local ") + aux + CEString(" = ") + context + CEString(":createAuxiliaryContext()"));
    // The sweep overwrites the live variable, so its value is saved first under the suffix "_init"
    // and put back after the loop.
    fragment.Add(CEString("local ") + v + CEString("_init = ") + v + CEString(";"));
    fragment.Add(CEString("for ") + v + CEString("_i = 1, ") + count + CEString(" do"));
    ++fragment.level;
    // The index runs from 1 to the count and is mapped by lerp onto the range from start to end.
    // The variable has to be assigned before computeGeometry, which is what makes the objects
    // follow it.
    fragment.Add(v + CEString(" = lerp(1, ") + count + CEString(" , ") + LuaScriptNumber(m_start) + CEString(", ") +
                 LuaScriptNumber(m_end) + CEString(", ") + v + CEString("_i)"));
    fragment.Add(CEString("computeGeometry()"));
    // The traced objects draw into the auxiliary context, not the main one, so that the
    // transparency can be applied once to the finished picture and not to each copy.
    for (AppletGeometryObject* object : m_objects) object->AddLuaDrawTraceCode(fragment, aux);
    Lower(fragment);
    fragment.Add(CEString("end"));
    // Restoring the variable is not enough: the geometry still belongs to the last step, so
    // computeGeometry must run again before anything else is drawn.
    fragment.Add(v + CEString(" = ") + v + CEString("_init;"));
    fragment.Add(CEString("computeGeometry()"));
    fragment.Add(context + CEString(":drawAuxiliaryContext(") + aux + CEString(", ") + alpha + CEString(")"));
    AddLuaVisibilityTestEndCode(fragment);
}

// ---- axes, pictures and curves ----

void AppletGeometryAxis::AddLuaDrawCode(codefragment& fragment, CEString const& context) {
    AddLuaVisibilityTestStartCode(fragment);
    // For other axis types just the empty visibility test is written.
    if (m_axis_type == 0 || m_axis_type == 1) {
        fragment.Add(CEString("drawAxis(wrld, TranMat, InvTranMat, ") + context +
                     CEString(m_axis_type == 0 ? ", 0, 1, 0, " : ", 1, 0, 0, ") + LuaColour(*this) + CEString(", ") +
                     Dec(m_line_thickness) + CEString(", ") + Dec(m_axis_type) + CEString(", ") + Dec(m_units) +
                     CEString(m_tick_labels ? ", 1, " : ", 0, ") +
                     MakeLuaColor(RedTextValue(), GreenTextValue(), BlueTextValue()) + CEString(");"));
    }
    AddLuaVisibilityTestEndCode(fragment);
}

// A Lua host draws no pictures.
void AppletGeometryPicture::AddLuaDrawCode(codefragment& fragment, CEString const&) {
    AddLuaVisibilityTestStartCode(fragment);
    AddLuaVisibilityTestEndCode(fragment);
}

void AppletGeometryParametricCurve::AddLuaBoundsCode(codefragment& fragment) {
    // An excluded curve adds nothing here but is still drawn; the flag affects the view's extent
    // and not its visibility.
    if (m_exclude_from_bounds) return;
    fragment.Add(CEString("addCurveBounds(wrld, ") + m_name + CEString("X, ") + m_name + CEString("Y, ") +
                 LuaScriptNumber(m_t0) + CEString(", ") + LuaScriptNumber(m_t1) + CEString(")"));
}

// ---- segments, infinite lines and polygons ----

void AppletGeometryLineSegment::AddLuaDrawCode(codefragment& fragment, CEString const& context) {
    if (!m_first || !m_second) return;
    AddLuaVisibilityTestStartCode(fragment);
    fragment.Add(CEString("drawLine(TranMat, ") + context + CEString(", ") + m_first->XString(false) + CEString(", ") +
                 m_first->YString(false) + CEString(", ") + m_second->XString(false) + CEString(", ") +
                 m_second->YString(false) + CEString(", ") + LuaColour(*this) + CEString(", ") + Dec(m_line_thickness) +
                 CEString(", ") + Dec(m_arrow) + CEString(", ") + GetLuaStyle() + CEString(");"));
    AddLuaVisibilityTestEndCode(fragment);
}

void AppletGeometryInfiniteLine::AddLuaDrawCode(codefragment& fragment, CEString const& context) {
    AddLuaVisibilityTestStartCode(fragment);
    fragment.Add(CEString("drawInfiniteLine(wrld, TranMat, ") + context + CEString(", ") + AString(false) +
                 CEString(", ") + BString(false) + CEString(", ") + CString(false) + CEString(", ") + LuaColour(*this) +
                 CEString(", ") + Dec(m_line_thickness) + CEString(", ") + GetLuaStyle() + CEString(")"));
    AddLuaVisibilityTestEndCode(fragment);
}

void AppletGeometryInfiniteLine::AddLuaiLineBoundsCode(codefragment& fragment) {
    fragment.Add(CEString("iLineExtend(wrld, ") + AString(false) + CEString(", ") + BString(false) + CEString(", ") +
                 CString(false) + CEString(")"));
}

void AppletGeometryPolygon::AddLuaDrawCode(codefragment& fragment, CEString const& context) {
    AddLuaVisibilityTestStartCode(fragment);
    // Fill and stroke are set on the context before the path begins. An unfilled polygon sets no
    // fill and relies on the context having none left over, which clearFill at the end of each
    // polygon provides for.
    if (IsFilled()) fragment.Add(context + CEString(":submitFill( ") + LuaFill(*this) + CEString(")"));
    fragment.Add(context + CEString(":submitStroke( ") + LuaColour(*this) + CEString(", ") + Dec(m_line_thickness) +
                 CEString(", ") + GetLuaStyle() + CEString(")"));
    fragment.Add(context + CEString(":submitBeginPath()"));
    // An empty polygon, or one that starts with a curved side, has no first corner.
    AppletGeometryPoint const* first =
        !m_segments.empty() && m_segments.front().kind == 0 ? m_segments.front().point : nullptr;
    CEString line_to = context + CEString(":submitLineTo(TranMat, ");
    if (first) fragment.Add(context + CEString(":submitMoveTo(TranMat, ") + LuaPoint(first) + CEString(")"));
    // Straight and curved sides feed the same path in list order. A curve stored with reverse set
    // is submitted with forward false, so its points run from last to first and join up with the
    // neighbouring sides.
    for (Segment const& segment : m_segments) {
        if (segment.kind == 0 && segment.point) fragment.Add(line_to + LuaPoint(segment.point) + CEString(")"));
        else if (segment.kind == 1 && segment.curve)
            segment.curve->AddLuaSubmitCode(fragment, !segment.reverse, context);
    }
    if (first) fragment.Add(line_to + LuaPoint(first) + CEString(")"));
    // Written whether or not this polygon was filled, so that its fill does not carry over to the
    // next path drawn on the same context.
    fragment.Add(context + CEString(":clearFill()"));
    AddLuaVisibilityTestEndCode(fragment);
}

// ---- circles, arcs and conics ----

void AppletGeometryCircle::AddLuaBoundsCode(codefragment& fragment) {
    CEString x = XString(false), y = YString(false), r = RString(false);
    // The two passes give opposite corners of the surrounding square, first centre minus radius,
    // then centre plus radius: centre (3, 4) and radius 2 yield (1, 2) and (5, 6).
    for (char const* sign : {" - ", " + "})
        fragment.Add(CEString("wrld:extend(") + x + CEString(sign) + r + CEString(", ") + y + CEString(sign) + r +
                     CEString(")"));
}

void AppletGeometryCircle::AddLuaDrawCode(codefragment& fragment, CEString const& context) {
    bool filled = IsFilled();
    AddLuaVisibilityTestStartCode(fragment);
    // The fill colour has a fixed place in the argument list, so an unfilled circle passes {0,0,0}
    // there and the false flag before it says that it has no fill.
    fragment.Add(CEString("drawCircle(TranMat, ") + context + CEString(", ") + XString(false) + CEString(", ") +
                 YString(false) + CEString(", ") + RString(false) + CEString(filled ? ",true, " : ",false, ") +
                 LuaColour(*this) + CEString(", ") + (filled ? LuaFill(*this) : CEString("{0,0,0}")) + CEString(", ") +
                 Dec(m_line_thickness) + CEString(", ") + GetLuaStyle() + CEString(");"));
    AddLuaVisibilityTestEndCode(fragment);
}

void AppletGeometryArc::AddLuaDeclarationCode(codefragment& fragment, CCodeGenerator*) {
    // The table is declared apart from the code that fills it, so the compute, bounds and drawing
    // lines can share it. The declaration must be in scope for all three.
    fragment.Add(CEString("local ") + m_name + CEString("_points = {}"));
}

void AppletGeometryArc::AddLuaComputeCode(codefragment& fragment) {
    CEString stem = m_name + CEString("T");
    CEString start = stem + CEString("_0"), end = stem + CEString("_1");
    CEString index = stem + CEString("_i"), sample = stem + CEString("_local");
    CEString count = Dec(SampleCount());
    // The parameter limits are copied to locals because the wrap step may shift one of them by a
    // full turn, and T0 and T1 themselves must stay as they are.
    fragment.Add(CEString("local ") + start + CEString(" = ") + m_name + CEString("T0;"));
    fragment.Add(CEString("local ") + end + CEString(" = ") + m_name + CEString("T1;"));
    if (m_wrap) {
        // l names the limit that should be the lower one for the chosen direction and m the upper,
        // so one pair of tests serves both directions. The shift is always applied to m, by a
        // single turn.
        CEString const& l = m_increasing ? start : end;
        CEString const& m = m_increasing ? end : start;
        // An increasing arc from 5 to 1 gets its end raised to about 7.28 and so runs up through
        // the zero angle. A decreasing arc from 1 to 5 gets its start raised to about 7.28 and
        // runs down to 5.
        fragment.Add(CEString("if (") + l + CEString(">") + m + CEString(") then ") + m + CEString(" = ") + m +
                     CEString(" + math.pi*2.0 end"));
        // The opposite case is a span of more than one turn: an increasing arc from 0 to 7 has its
        // end lowered to about 0.72.
        fragment.Add(CEString("if (") + m + CEString(">") + l + CEString("+math.pi*2.0) then ") + m + CEString(" = ") +
                     m + CEString(" - math.pi*2.0 end"));
    }
    fragment.Add(CEString("for ") + index + CEString(" = 1, ") + count + CEString(" do"));
    ++fragment.level;
    fragment.Add(CEString("local ") + sample + CEString(" = lerp(1, ") + count + CEString(", ") + start +
                 CEString(", ") + end + CEString(", ") + index + CEString(")"));
    // These texts are used as function names and called with the sample parameter. The curve's own
    // point supplies them if there is one, otherwise the arc's name with X and Y.
    CEString x = m_curve_point ? m_curve_point->XString(false) : m_name + CEString("X");
    CEString y = m_curve_point ? m_curve_point->YString(false) : m_name + CEString("Y");
    // Indices start at 1, as Lua tables do; AddLuaDrawCode relies on this when it moves to entry
    // 1.
    fragment.Add(m_name + CEString("_points[") + index + CEString("] = Point(") + x + CEString("(") + sample +
                 CEString("), ") + y + CEString("(") + sample + CEString("));"));
    Lower(fragment);
    fragment.Add(CEString("end"));
}

// The view holds the first third of the sampled points.
void AppletGeometryArc::AddLuaBoundsCode(codefragment& fragment) {
    // The bounds read the sampled points, so the lines from AddLuaComputeCode have to run before
    // these.
    CEString points = m_name + CEString("_points");
    CEString index = m_name + CEString("_i");
    fragment.Add(CEString("for ") + index + CEString(" = 1, ") + Dec(m_point_count / 3) + CEString(" do"));
    ++fragment.level;
    fragment.Add(CEString("wrld:extend(") + points + CEString("[") + index + CEString("].x, ") + points +
                 CEString("[") + index + CEString("].y);"));
    Lower(fragment);
    fragment.Add(CEString("end"));
}

// Adds just the run of points and leaves beginning the path and setting the stroke to the caller.
// This lets the arc's own drawing and a polygon's curved side share it.
void AppletGeometryArc::AddLuaSubmitCode(codefragment& fragment, bool forward, CEString const& context) {
    fragment.Add(context + CEString(forward ? ":submitPolyLine(TranMat," : ":submitPolyLineReverse(TranMat,") + m_name +
                 CEString("_points)"));
}

void AppletGeometryArc::AddLuaDrawCode(codefragment& fragment, CEString const& context) {
    AddLuaVisibilityTestStartCode(fragment);
    fragment.Add(context + CEString(":submitStroke(") + LuaColour(*this) + CEString(", ") + Dec(m_line_thickness) +
                 CEString(", ") + GetLuaStyle() + CEString(")"));
    fragment.Add(context + CEString(":submitBeginPath()"));
    // The path is placed on the first sample before the points are submitted; the polygon does the
    // same with its first corner.
    fragment.Add(context + CEString(":submitMoveTo(TranMat, ") + m_name + CEString("_points[1])"));
    AddLuaSubmitCode(fragment, true, context);
    AddLuaVisibilityTestEndCode(fragment);
}

void AppletGeometryConic::AddLuaDrawCode(codefragment& fragment, CEString const& context) {
    CEString call = CEString("drawConic(wrld, TranMat, ") + context;
    // The six coefficients are passed by position, so the order A to F has to be kept.
    for (CEString const& name :
         {AString(false), BString(false), CString(false), DString(false), EString(false), FString(false)})
        call += CEString(", ") + name;
    AddLuaVisibilityTestStartCode(fragment);
    fragment.Add(call + CEString(", ") + LuaColour(*this) + CEString(", ") + Dec(m_line_thickness) + CEString(", ") +
                 GetLuaStyle() + CEString(")"));
    AddLuaVisibilityTestEndCode(fragment);
}
