// The drawing lines of the figure's objects in the TypeScript class: the
// page's lines with every name a member ("this.") and the drawing calls
// members of the class; the 3-D scene takes points and straight lines only.

#include <string>

#include "app/AppletGeometryObject.h"
#include "app/PageScript.h"
#include "base/Utility.h"
#include "codegen/CodeGenerator.h"

namespace {

CEString T(char const* text) { return CEString(text); }
CEString Dec(long value) { return CEString(std::to_string(value)); }
// Adds the quotes and escapes nothing. Colour texts go in as they are; label text has to pass
// through scriptStringEscape first.
CEString Quoted(CEString const& text) { return T("\"") + text + T("\""); }

// For the 2-D calls, whose callers wrap the result in quotes to make a script string.
CEString StrokeColor(AppletGeometryObject const& object) {
    return AppletGeometryObject::MakeJavaScriptColor(object.RedColorValue(), object.GreenColorValue(),
                                                     object.BlueColorValue());
}

// For the 3-D calls, which take the colour in the TypeScript form and place it in the argument
// list without quotes.
CEString SceneColor(AppletGeometryObject const& object) {
    return AppletGeometryObject::MakeTypeScriptColor(object.RedColorValue(), object.GreenColorValue(),
                                                     object.BlueColorValue());
}

} // namespace

// ---- AppletGeometryPoint ----

void AppletGeometryPoint::AddTypeScriptDrawCode(codefragment& fragment, CEString const& context) {
    // Uses the page's radius, not TypeScriptAdjustedRadius, so a point of size 4 is written as 4.4
    // in both targets.
    CEString const radius = PageScriptFixed(JavaScriptAdjustedRadius());
    AddTypeScriptVisibilityTestStartCode(fragment);
    fragment.Add(T("this.drawPoint(TranMat, ") + context + T(", ") + XString(true) + T(", ") + YString(true) + T(", ") +
                 radius + T(", ") + Quoted(StrokeColor(*this)) + T(m_drag_handle ? ", true);" : ", false);"));
    if (m_label_shown) {
        // Same fallback as in the page: a channel of -1 takes the point's own value, independently
        // of the other two.
        CEString colour = MakeJavaScriptColor(m_label_red == -1 ? RedColorValue() : m_label_red,
                                              m_label_green == -1 ? GreenColorValue() : m_label_green,
                                              m_label_blue == -1 ? BlueColorValue() : m_label_blue);
        fragment.Add(T("this.drawString(wrld, TranMat, ") + context + T(", ") + XString(true) + T(" , ") +
                     YString(true) + T(" , ") + Quoted(scriptStringEscape(m_label_text)) + T(", ") + radius + T(", ") +
                     Quoted(colour) + T(", ") + JavaScriptMathCanvas::FontString(m_label_font) + T(");"));
    }
    AddTypeScriptVisibilityTestEndCode(fragment);
}

// The scene gets the dot alone, without label or drag flag. Its depth is the expression lineZ +
// pointDelta, offset from the plain lineZ that lines receive; both names must be in scope where
// this code is placed.
void AppletGeometryPoint::AddTypeScriptDraw3DCode(codefragment& fragment) {
    AddTypeScriptVisibilityTestStartCode(fragment);
    fragment.Add(T("this._graphics.addPoint(TranMat,  ") + XString(true) + T(", ") + YString(true) +
                 T(", lineZ + pointDelta, ") + PageScriptFixed(JavaScriptAdjustedRadius()) + T(", ") +
                 SceneColor(*this) + T(");"));
    AddTypeScriptVisibilityTestEndCode(fragment);
}

// ---- AppletGeometryLineSegment ----

void AppletGeometryLineSegment::AddTypeScriptDrawCode(codefragment& fragment, CEString const& context) {
    // A segment without both ends emits nothing. Leaving before the visibility test starts
    // matters: a later return would leave the test open in the emitted class.
    if (!m_first || !m_second) return;
    AddTypeScriptVisibilityTestStartCode(fragment);
    // The segment has no coordinates of its own; it reads the members of its two end points, so
    // those must be declared in the class as well. The arrow setting goes last, as a number.
    fragment.Add(T("this.drawLine(TranMat, ") + context + T(", ") + m_first->XString(true) + T(", ") +
                 m_first->YString(true) + T(", ") + m_second->XString(true) + T(", ") + m_second->YString(true) +
                 T(", ") + Quoted(StrokeColor(*this)) + T(", ") + Dec(m_line_thickness) + T(", ") + Dec(m_arrow) +
                 T(");"));
    AddTypeScriptVisibilityTestEndCode(fragment);
}

// Same guard as the 2-D form, but without the arrow argument, and with the depth lineZ between the
// coordinates and the colour.
void AppletGeometryLineSegment::AddTypeScriptDraw3DCode(codefragment& fragment) {
    if (!m_first || !m_second) return;
    AddTypeScriptVisibilityTestStartCode(fragment);
    fragment.Add(T("this._graphics.addLine(TranMat,") + m_first->XString(true) + T(", ") + m_first->YString(true) +
                 T(", ") + m_second->XString(true) + T(", ") + m_second->YString(true) + T(",lineZ, ") +
                 SceneColor(*this) + T(", ") + Dec(m_line_thickness) + T(");"));
    AddTypeScriptVisibilityTestEndCode(fragment);
}

// ---- AppletGeometryInfiniteLine ----

void AppletGeometryInfiniteLine::AddTypeScriptDrawCode(codefragment& fragment, CEString const& context) {
    AddTypeScriptVisibilityTestStartCode(fragment);
    // An infinite line is passed as its three coefficients, and wrld goes along because the
    // coefficients alone give no ends to draw between.
    fragment.Add(T("this.drawInfiniteLine(wrld, TranMat, ") + context + T(", ") + AString(true) + T(", ") +
                 BString(true) + T(", ") + CString(true) + T(", ") + Quoted(StrokeColor(*this)) + T(", ") +
                 Dec(m_line_thickness) + T(");"));
    AddTypeScriptVisibilityTestEndCode(fragment);
}

// The coefficients are members like every other name of the class.
void AppletGeometryInfiniteLine::AddTypeScriptDraw3DCode(codefragment& fragment) {
    AddTypeScriptVisibilityTestStartCode(fragment);
    // Unlike points and segments, this goes to a method of the class itself and not to
    // this._graphics.
    fragment.Add(T("this.addInfiniteLine3D(wrld, TranMat,  ") + AString(true) + T(", ") + BString(true) + T(", ") +
                 CString(true) + T(",lineZ,") + SceneColor(*this) + T(", ") + Dec(m_line_thickness) + T(");"));
    AddTypeScriptVisibilityTestEndCode(fragment);
}

// ---- AppletGeometryCircle ----

void AppletGeometryCircle::AddTypeScriptDrawCode(codefragment& fragment, CEString const& context) {
    AddTypeScriptVisibilityTestStartCode(fragment);
    // The order true, false puts the fill before the outline, so the outline is painted over it. A
    // filled circle yields two drawCircle calls; an unfilled one skips the first pass and yields
    // one.
    for (bool filled : {true, false}) {
        if (filled && !IsFilled()) continue;
        // The fill uses the circle's transparency while the outline is given 0. The text is
        // inserted as it stands, without the 'rgba(...)' wrapping that the mechanics items add.
        CEString colour = filled ? MakeJavaScriptRGBA(RedFillValue(), GreenFillValue(), BlueFillValue(), m_transparency)
                                 : MakeJavaScriptRGBA(RedColorValue(), GreenColorValue(), BlueColorValue(), 0);
        fragment.Add(T("this.drawCircle(TranMat, ") + context + T(", ") + XString(true) + T(", ") + YString(true) +
                     T(", ") + RString(true) + T(filled ? ", true, " : ", false, ") + colour + T(", ") +
                     Dec(m_line_thickness) + T(");"));
    }
    AddTypeScriptVisibilityTestEndCode(fragment);
}

// ---- AppletGeometryConic ----

void AppletGeometryConic::AddTypeScriptDrawCode(codefragment& fragment, CEString const& context) {
    // The fill and outline calls share this opening, up to and including the six coefficients, and
    // differ from there on. The coefficients are appended in the order A to F, which has to agree
    // with the parameters of drawConic.
    CEString call = T("this.drawConic(wrld, TranMat, ") + context;
    for (CEString const& name :
         {AString(true), BString(true), CString(true), DString(true), EString(true), FString(true)})
        call += T(", ") + name;
    CEString const thickness = Dec(m_line_thickness);
    AddTypeScriptVisibilityTestStartCode(fragment);
    // The fill is emitted first for the same reason as with the circle: the outline, written
    // whether or not the conic is filled, has to end up on top.
    if (IsFilled())
        fragment.Add(call + T(", true, ") +
                     MakeJavaScriptRGBA(RedFillValue(), GreenFillValue(), BlueFillValue(), m_transparency) + T(", ") +
                     thickness + T(");"));
    fragment.Add(call + T(", false, ") + MakeJavaScriptRGBA(RedColorValue(), GreenColorValue(), BlueColorValue(), 0) +
                 T(", ") + thickness + T(");"));
    AddTypeScriptVisibilityTestEndCode(fragment);
}
