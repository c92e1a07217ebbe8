// The drawable objects' lines in the Java applet's canvas: bounds that widen
// the canvas's bounding box and drawing calls on the canvas's own methods.

#include <cstdio>
#include <string>

#include "app/AppletGeometryObject.h"
#include "app/JavaMathematicaText.h"
#include "codegen/CodeGenerator.h"

namespace {

CEString T(char const* text) { return CEString(text); }
CEString Dec(long value) { return CEString(std::to_string(value)); }

// "%f" writes six decimals without an exponent, so a size of 2.5 appears in the Java source as
// 2.500000.
CEString Fixed(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return CEString(buffer);
}

// Returns one whole Java statement. With graphics "g" and the channels 255, 0, 10 it gives
// g.setColor(new Color(255,0,10));
CEString SetColor(CEString const& graphics, long red, long green, long blue) {
    return graphics + T(".setColor(new Color(") + Dec(red) + T(",") + Dec(green) + T(",") + Dec(blue) + T("));");
}

} // namespace

// ---- point ----

void AppletGeometryPoint::AddJavaBoundsCode(CEString const& bounds, codefragment& f) {
    f.Add(bounds + T(".Extend(") + XString(false) + T(" , ") + YString(false) + T(");"));
}

void AppletGeometryPoint::AddJavaDrawCode(CEString const& graphics, codefragment& f) {
    // The label is written before the circle. Its colour stays set on the graphics object, so
    // AddSetColorCode has to follow this block, or the circle would take on the label's colour.
    if (m_label_shown) {
        // -1 marks a label channel as unset, and each channel falls back separately: a label of
        // (-1, 0, -1) on a point coloured (10, 20, 30) is drawn in (10, 0, 30).
        f.Add(SetColor(graphics, m_label_red == -1 ? RedColorValue() : m_label_red,
                       m_label_green == -1 ? GreenColorValue() : m_label_green,
                       m_label_blue == -1 ? BlueColorValue() : m_label_blue));
        // StringBody supplies just the text between the quotes; the quotes themselves are written
        // here.
        f.Add(T("DrawString(") + graphics + T(" , ") + XString(false) + T(" , ") + YString(false) + T(" , \"") +
              java_text::StringBody(m_label_text) + T("\");"));
    }
    AddSetColorCode(graphics, f);
    // The last two arguments stand where AppletGeometryCircle passes its fill flag and line
    // thickness, so a point is a filled circle of thickness 1.
    f.Add(T("DrawCircle(") + graphics + T(" , ") + XString(false) + T(" , ") + YString(false) + T(" , ") +
          Fixed(m_size.AsDouble()) + T(" , 1,1);"));
}

// ---- segment, infinite line, polygon ----

void AppletGeometryLineSegment::AddJavaDrawCode(CEString const& graphics, codefragment& f) {
    // Both end points must be set before this is called, as they are dereferenced without a test.
    AddSetColorCode(graphics, f);
    f.Add(T("DrawLine(") + graphics + T(" , ") + m_first->XString(false) + T(" , ") + m_first->YString(false) +
          T(" , ") + m_second->XString(false) + T(" , ") + m_second->YString(false) + T(",") + Dec(m_line_thickness) +
          T(" );"));
}

void AppletGeometryInfiniteLine::AddJavaDrawCode(CEString const& graphics, codefragment& f) {
    AddSetColorCode(graphics, f);
    f.Add(T("DrawInfiniteLine(") + graphics + T(" , ") + AString(false) + T(" , ") + BString(false) + T(" , ") +
          CString(false) + T(");"));
}

// A curved side has no corner of its own: the corners alone make the outline.
void AppletGeometryPolygon::AddJavaDrawCode(CEString const& graphics, codefragment& f) {
    AddSetColorCode(graphics, f);
    // The corners are gathered first because the Java array declarations need their number before
    // any element is assigned.
    std::vector<AppletGeometryPoint*> corners;
    for (Segment const& s : m_segments)
        if (s.kind == 0 && s.point) corners.push_back(s.point);
    CEString const n = Dec(static_cast<long>(corners.size()));
    // The arrays take the polygon's name, so a polygon P with three corners declares PX and PY of
    // length 3 and fills indices 0 to 2. The same count goes to DrawPolygon and has to match both
    // arrays.
    f.Add(T("double[] ") + m_name + T("X = new double[") + n + T("];"));
    f.Add(T("double[] ") + m_name + T("Y = new double[") + n + T("];"));
    for (size_t i = 0; i < corners.size(); ++i) {
        CEString const index = Dec(static_cast<long>(i));
        f.Add(m_name + T("X[") + index + T("] = ") + corners[i]->XString(false) + T(";"));
        f.Add(m_name + T("Y[") + index + T("] = ") + corners[i]->YString(false) + T(";"));
    }
    f.Add(T("DrawPolygon(") + graphics + T(" , ") + m_name + T("X , ") + m_name + T("Y , ") + n + T(" , ") +
          T(IsFilled() ? "1" : "0") + T(" );"));
}

// ---- circle ----

void AppletGeometryCircle::AddJavaBoundsCode(CEString const& bounds, codefragment& f) {
    // Two opposite corners of the square around the circle are enough for the box: centre (3, 4)
    // with radius 2 extends it by (1, 2) here and by (5, 6) in the next statement.
    f.Add(bounds + T(".Extend(") + XString(false) + T(" - ") + RString(false) + T(" , ") + YString(false) + T(" - ") +
          RString(false) + T(");"));
    f.Add(bounds + T(".Extend(") + XString(false) + T(" + ") + RString(false) + T(" , ") + YString(false) + T(" + ") +
          RString(false) + T(");"));
}

void AppletGeometryCircle::AddJavaDrawCode(CEString const& graphics, codefragment& f) {
    AddSetColorCode(graphics, f);
    f.Add(T("DrawCircle(") + graphics + T(" , ") + XString(false) + T(" , ") + YString(false) + T(" , ") +
          RString(false) + T(" , ") + T(IsFilled() ? "1" : "0") + T(",") + Dec(m_line_thickness) + T(");"));
}
