// Points, sweep traces, axes, pictures and parametric curves in the page.

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "algebra/SymScalarList.h"
#include "app/AppletGeometryObject.h"
#include "app/PageScript.h"
#include "base/Utility.h"
#include "codegen/CodeGenerator.h"
#include "geometry/coregeom.h"

namespace {

CEString Dec(long value) { return CEString(std::to_string(value)); }

CEString Quoted(CEString const& text) { return CEString("\"") + text + CEString("\""); }

// Builds each coordinate name from one rule: Prefixed(true, A, X) gives this.AX for the class, and
// with false it gives AX for the page.
CEString Prefixed(bool use_this, CEString const& name, char const* suffix) {
    return (use_this ? CEString("this.") : CEString()) + name + CEString(suffix);
}

// A count truncated toward zero and kept within the integers; an infinite
// or indeterminate count draws nothing.
long Truncated(SCReal const& value) {
    // The finite test has to come first: an infinity would otherwise be clamped to the largest
    // integer, and a NaN fails both comparisons and would reach the cast.
    double v = value.AsDouble();
    if (!value.IsFinite() || !std::isfinite(v)) return 0;
    // Clamping comes before the cast because converting a double outside the target's range is
    // undefined in C++. So 1e12 becomes 2147483647, 7.9 becomes 7 and -2.5 becomes -2.
    if (v >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<long>(std::trunc(v));
}

// (100 - transparency) / 100 with six decimals.
CEString AlphaText(int32_t transparency) { return PageScriptFixed((100.0 - transparency) / 100.0); }

} // namespace

// ---- AppletGeometryPoint ----

AppletGeometryPoint::~AppletGeometryPoint() = default;

CEString AppletGeometryPoint::XString(bool use_this) const { return Prefixed(use_this, m_name, "X"); }
CEString AppletGeometryPoint::YString(bool use_this) const { return Prefixed(use_this, m_name, "Y"); }
// The page's radius is a tenth larger than the stored size: size 4 is written as 4.4. The
// TypeScript drawing code calls this method too, so changing the factor alters both targets.
double AppletGeometryPoint::JavaScriptAdjustedRadius() const { return 1.1 * m_size.AsDouble(); }
double AppletGeometryPoint::TypeScriptAdjustedRadius() const { return m_size.AsDouble(); }
double AppletGeometryPoint::LuaAdjustedRadius() const { return 1.0; }

// Extends the world box by the centre alone; the radius is left out.
void AppletGeometryPoint::AddJavaScriptBoundsCode(codefragment& fragment) {
    fragment.Add(CEString("wrld.extend(") + XString(false) + CEString(", ") + YString(false) + CEString(");"));
}

void AppletGeometryPoint::AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) {
    // One radius text serves both the dot and its label, so drawString receives the same size as
    // drawPoint.
    CEString radius = PageScriptFixed(JavaScriptAdjustedRadius());
    AddJavaScriptVisibilityTestStartCode(fragment);
    fragment.Add(CEString("drawPoint(TranMat, ") + context + CEString(", ") + XString(false) + CEString(", ") +
                 YString(false) + CEString(", ") + radius + CEString(", ") +
                 Quoted(MakeJavaScriptColor(RedColorValue(), GreenColorValue(), BlueColorValue())) +
                 CEString(m_drag_handle ? ", true);" : ", false);"));
    // The label is emitted after the dot, inside the same visibility test, so hiding the point
    // hides both. Each colour channel falls back by itself: -1 means take the point's value. A
    // label of (-1, 0, 255) on a point with red 200 is drawn as (200, 0, 255).
    if (m_label_shown) {
        CEString colour = MakeJavaScriptColor(m_label_red == -1 ? RedColorValue() : m_label_red,
                                              m_label_green == -1 ? GreenColorValue() : m_label_green,
                                              m_label_blue == -1 ? BlueColorValue() : m_label_blue);
        // A label is a point name, which may carry quotes.
        fragment.Add(CEString("drawString(wrld, TranMat, ") + context + CEString(", ") + XString(false) +
                     CEString(" , ") + YString(false) + CEString(" , ") + Quoted(scriptStringEscape(m_label_text)) +
                     CEString(", ") + radius + CEString(", ") + Quoted(colour) + CEString(", ") +
                     JavaScriptMathCanvas::FontString(m_label_font) + CEString(");"));
    }
    AddJavaScriptVisibilityTestEndCode(fragment);
}

// The variant used inside a sweep: no visibility test, since the trace's own test encloses the
// loop, no label, and a drag flag fixed at false. The context is the trace's auxiliary canvas
// rather than the page's.
void AppletGeometryPoint::AddJavaScriptDrawTraceCode(codefragment& fragment, CEString const& context) {
    fragment.Add(CEString("drawPoint(TranMat, ") + context + CEString(", ") + XString(false) + CEString(", ") +
                 YString(false) + CEString(", ") + PageScriptFixed(JavaScriptAdjustedRadius()) + CEString(", ") +
                 Quoted(MakeJavaScriptColor(RedColorValue(), GreenColorValue(), BlueColorValue())) +
                 CEString(", false);"));
}

// ---- AppletGeometryTrace ----

AppletGeometryTrace::AppletGeometryTrace(SymScalar const& variable, SCReal start, SCReal end, SCReal count)
    : m_variable(variable), m_start(start), m_end(end), m_count(count) {}

AppletGeometryTrace::~AppletGeometryTrace() = default;

// Stores the bare pointer, and the destructor deletes nothing, so the object has to outlive the
// trace. It must not be null, because the drawing loop calls through each entry unchecked.
void AppletGeometryTrace::AddObject(AppletGeometryObject* object) { m_objects.push_back(object); }

// Emits a loop that moves the page's variable through the sweep, recomputes the geometry at each
// step and draws the listed objects on an auxiliary canvas. With start 0, end 10 and count 5, the
// index runs from 0 to 4 and the step line reads lerp(0, 5-1, 0, 10, index).
void AppletGeometryTrace::AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) {
    CEString v = PageScriptName(m_variable);
    CEString index = v + CEString("_i");
    CEString count = Dec(Truncated(m_count));
    CEString alpha = AlphaText(m_transparency);
    CEString aux = m_name + CEString("_auxCtx");
    AddJavaScriptVisibilityTestStartCode(fragment);
    // The sweep goes to a canvas of its own, named after the trace so that two traces do not share
    // one. The same alpha text goes to both its creation and its submission.
    fragment.Add(CEString("var ") + aux + CEString(" = submitCreateAux(") + context + CEString(", ") + alpha +
                 CEString(");"));
    // Saved before the loop overwrites the variable; without it the page would stay at the last
    // sweep value.
    fragment.Add(CEString("var ") + v + CEString("_init = ") + v + CEString(";"));
    // A count of zero or less makes the condition fail at once, so the loop body never runs, while
    // the save, restore and submit lines are still emitted.
    fragment.Add(CEString("for (let ") + index + CEString(" = 0; ") + index + CEString(" < ") + count +
                 CEString("; ++") + index + CEString(")"));
    fragment.Add(CEString("{"));
    ++fragment.level;
    fragment.Add(v + CEString(" = lerp(0, ") + count + CEString("-1, ") + PageScriptNumber(m_start) + CEString(", ") +
                 PageScriptNumber(m_end) + CEString(", ") + index + CEString(");"));
    // Must follow the assignment and precede the draw calls: the objects are drawn from coordinate
    // variables, which change when the geometry is computed again.
    fragment.Add(CEString("computeGeometry();"));
    for (AppletGeometryObject* object : m_objects) object->AddJavaScriptDrawTraceCode(fragment, aux);
    if (fragment.level > 0) --fragment.level;
    fragment.Add(CEString("}"));
    // Restoring the variable is not enough by itself. The second computeGeometry brings the
    // coordinates back too, so whatever is drawn after the trace stands where it did before the
    // sweep.
    fragment.Add(v + CEString(" = ") + v + CEString("_init;"));
    fragment.Add(CEString("computeGeometry();"));
    fragment.Add(CEString("submitDrawAux(") + context + CEString(", ") + aux + CEString(", ") + alpha + CEString(");"));
    AddJavaScriptVisibilityTestEndCode(fragment);
}

// ---- AppletGeometryAxis ----

AppletGeometryAxis::~AppletGeometryAxis() = default;
int32_t AppletGeometryAxis::RedTextValue() const { return m_text_red; }
int32_t AppletGeometryAxis::GreenTextValue() const { return m_text_green; }
int32_t AppletGeometryAxis::BlueTextValue() const { return m_text_blue; }

void AppletGeometryAxis::AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) {
    AddJavaScriptVisibilityTestStartCode(fragment);
    // Types other than 0 and 1 produce an empty visibility test. Type 0 passes the coefficients 0,
    // 1, 0, the line y = 0; type 1 passes 1, 0, 0, the line x = 0.
    if (m_axis_type == 0 || m_axis_type == 1) {
        fragment.Add(CEString("drawAxis(wrld, TranMat, InvTranMat, ") + context +
                     CEString(m_axis_type == 0 ? ", 0, 1, 0, " : ", 1, 0, 0, ") +
                     Quoted(MakeJavaScriptColor(RedColorValue(), GreenColorValue(), BlueColorValue())) +
                     CEString(", ") + Dec(m_line_thickness) + CEString(", ") + Dec(m_axis_type) + CEString(", ") +
                     Dec(m_units) + CEString(m_tick_labels ? ", 1, " : ", 0, ") +
                     Quoted(MakeJavaScriptColor(RedTextValue(), GreenTextValue(), BlueTextValue())) + CEString(");"));
    }
    AddJavaScriptVisibilityTestEndCode(fragment);
}

// Gives the axis the same kind of coefficient names as a line, so other emitted code can refer to
// it. Type 0 is y = 0 with AA 0 and BB 1; every other type gets AA -1 and BB 0, which with CC 0 is
// x = 0. The s_line argument is not used.
void AppletGeometryAxis::AddJavaScriptABCDeclarations(codefragment& fragment, s_line, bool with_c) {
    bool horizontal = m_axis_type == 0;
    fragment.Add(CEString("let ") + m_name + CEString(horizontal ? "AA = 0;" : "AA = -1;"));
    fragment.Add(CEString("let ") + m_name + CEString(horizontal ? "BB = 1;" : "BB = 0;"));
    if (with_c) fragment.Add(CEString("var ") + m_name + CEString("CC = 0;"));
}

// ---- AppletGeometryPicture ----

AppletGeometryPicture::~AppletGeometryPicture() = default;

// Two opposite corners are enough to stretch the box over the whole rectangle.
void AppletGeometryPicture::AddJavaScriptBoundsCode(codefragment& fragment) {
    fragment.Add(CEString("wrld.extend(") + PageScriptFixed(m_left) + CEString(", ") + PageScriptFixed(m_top) +
                 CEString(");"));
    fragment.Add(CEString("wrld.extend(") + PageScriptFixed(m_right) + CEString(", ") + PageScriptFixed(m_bottom) +
                 CEString(");"));
}

void AppletGeometryPicture::AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) {
    AddJavaScriptVisibilityTestStartCode(fragment);
    // The image is looked up by id when the page draws, so an element with that id must exist by
    // then. The id is escaped before quoting because it lands inside a string literal. A
    // transparency of 30 gives an alpha of 0.7.
    fragment.Add(CEString("drawPicture(TranMat, ") + context + CEString(", document.getElementById(") +
                 Quoted(scriptStringEscape(m_image_id)) + CEString("), ") + PageScriptFixed(m_left) + CEString(", ") +
                 PageScriptFixed(m_top) + CEString(", ") + PageScriptFixed(m_right) + CEString(", ") +
                 PageScriptFixed(m_bottom) + CEString(", ") + AlphaText(m_transparency) + CEString(", ") +
                 Dec(m_angle) + CEString(");"));
    AddJavaScriptVisibilityTestEndCode(fragment);
}

// ---- AppletGeometryParametricCurve ----

AppletGeometryParametricCurve::AppletGeometryParametricCurve(AppletGeometryPoint* moving_point, double t0, double t1,
                                                             int setting)
    : m_moving_point(moving_point), m_setting(setting), m_t0(t0), m_t1(t1) {}

void AppletGeometryParametricCurve::AddJavaScriptBoundsCode(codefragment& fragment) {
    // An excluded curve emits no line at all, so the frame is decided by the other objects.
    if (m_exclude_from_bounds) return;
    // A curve without ends frames, as the drawings do, the part its parameter from 0 to 2 pi gives;
    // the drawing's extent, which the page takes too, holds the part crossing the rest.
    CEString const first = m_endless ? CEString("0") : PageScriptNumber(m_t0);
    // Both ends switch on the same flag: an endless curve ignores m_t0 and m_t1 completely and is
    // framed from 0 to about 6.283.
    CEString const second = m_endless ? PageScriptNumber(SCReal(2 * std::numbers::pi)) : PageScriptNumber(m_t1);
    fragment.Add(CEString("addCurveBounds(wrld, ") + m_name + CEString("X, ") + m_name + CEString("Y, ") + first +
                 CEString(", ") + second + CEString(");"));
}

// Marks the curve inert when the computed list holds no entity identical to the parameter built
// here. The flag is set and never cleared in this method, so a later call with a fuller list does
// not undo it.
void AppletGeometryParametricCurve::PerhapsMakeInert(SymScalarList& computed) {
    SymScalar parameter(TString(), SCReal(0), false);
    if (!computed.contains_identical_entity(parameter)) m_inert = true;
}
