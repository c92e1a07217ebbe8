// The drawable objects' entries in the Mathematica module's graphics list:
// a colour directive, then one primitive; every entry but the last ends
// with a comma.

#include "app/AppletGeometryObject.h"
#include "app/JavaMathematicaText.h"
#include "app/SymScalarAppletGeometryObject.h"
#include "codegen/CodeGenerator.h"

namespace {

CEString T(char const* text) { return CEString(text); }

void AddEntry(codefragment& f, CEString const& entry, bool last) { f.Add(entry + CEString(last ? "" : ",")); }

} // namespace

// A shown label takes the place of the point.
void AppletGeometryPoint::AddMathematicaDrawCode(codefragment& f, bool last) {
    AddMathematicaSetColorCode(f);
    if (m_label_shown)
        AddEntry(f,
                 T("Text[\"") + mathematica_text::StringBody(m_label_text) + T("\" , {") + XString(false) + T(",") +
                     YString(false) + T("},{1,1}]"),
                 last);
    else AddEntry(f, T("Point[{") + XString(false) + T(" , ") + YString(false) + T("}]"), last);
}

void AppletGeometryLineSegment::AddMathematicaDrawCode(codefragment& f, bool last) {
    AddMathematicaSetColorCode(f);
    AddEntry(f,
             T("Line[{{") + m_first->XString(false) + T(" , ") + m_first->YString(false) + T("},{") +
                 m_second->XString(false) + T(" , ") + m_second->YString(false) + T(" }}]"),
             last);
}

// Not drawn in this target: a directive keeps the list well formed.
void AppletGeometryInfiniteLine::AddMathematicaDrawCode(codefragment& f, bool last) {
    AddMathematicaSetColorCode(f);
    AddEntry(f, T("Red"), last);
}

void AppletGeometryPolygon::AddMathematicaDrawCode(codefragment& f, bool last) {
    AddMathematicaSetColorCode(f);
    CEString corners;
    for (Segment const& s : m_segments) {
        if (s.kind != 0 || !s.point) continue;
        if (!corners.empty()) corners += T(",");
        corners += T("{") + s.point->XString(false) + T(",") + s.point->YString(false) + T("}");
    }
    AddEntry(f, T("Polygon[{") + corners + T("}]"), last);
}

void AppletGeometryCircle::AddMathematicaDrawCode(codefragment& f, bool last) {
    AddMathematicaSetColorCode(f);
    AddEntry(f,
             T(IsFilled() ? "Disk[{" : "Circle[{") + XString(false) + T(",") + YString(false) + T("},") +
                 RString(false) + T("]"),
             last);
}

// The curve itself is not drawn in this target.
void SymScalarAppletGeometryParametricCurve::AddMathematicaDrawCode(codefragment& f, bool) {
    AddMathematicaSetColorCode(f);
}
