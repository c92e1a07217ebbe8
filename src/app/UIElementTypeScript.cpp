// The drag inputs in the TypeScript class: the page's lines with member
// names, the class's handle array and the geometry library's namespace.

#include <cmath>
#include <numbers>
#include <string>

#include "app/AppletGeometryObject.h"
#include "app/PageScript.h"
#include "app/SymScalarAppletGeometryObject.h"
#include "app/UIElement.h"
#include "codegen/CodeGenerator.h"

namespace {

CEString T(char const* text) { return CEString(text); }
CEString Count(int n) { return CEString(std::to_wstring(n)); }
CEString Fixed(SCReal const& value) { return PageScriptFixed(value.AsDouble()); }
bool Finite(SCReal const& value) { return value.IsFinite() && std::isfinite(value.AsDouble()); }

CEString HandleTest(int n) { return T("if ((this.currentDraggable == ") + Count(n) + T(") || updateAll ) {"); }
CEString Handle(int n) { return T("this.dragHandlesList[") + Count(n) + T("]"); }
CEString HandleBack(int n, CEString const& x, CEString const& y) {
    return Handle(n) + T(".x = ") + x + T("; ") + Handle(n) + T(".y = ") + y + T("; ");
}

} // namespace

// ---- DraggablePointProportionalScalarUIElement ----

bool DraggablePointProportionalScalarUIElement::AddTypeScriptDragHandleDec(codefragment& f) {
    auto* point = dynamic_cast<AppletGeometryPoint*>(m_point);
    if (!point) return false;
    f.Add(T("new Geom.Circle(") + point->XString(true) + T(", ") + point->YString(true) + T(", ") + PointRadius() +
          T(")"));
    return true;
}

void DraggablePointProportionalScalarUIElement::AddTypeScriptInput(codefragment& f, int& counter) {
    int const n = counter++;
    CEString const v = T("this.") + VariableName();
    f.Add(HandleTest(n));
    auto statement = [&](char const* kind, std::vector<CEString> const& values) {
        CEString line = v + T(" = Geom.parameterOn") + T(kind) + T("(") + Handle(n) + T(".x , ") + Handle(n) + T(".y");
        for (CEString const& value : values) line += T(" , ") + value;
        f.Add(line + T(" );"));
    };
    auto* point_carrier = dynamic_cast<AppletGeometryPoint*>(m_carrier);
    auto* second_point = dynamic_cast<AppletGeometryPoint*>(m_second_end);
    if (auto* circle = dynamic_cast<AppletGeometryCircle*>(m_carrier)) {
        statement("Circle", {circle->XString(true), circle->YString(true)});
        AddTypeScriptCircularBoundsCheck(f);
    } else if (dynamic_cast<SymScalarAppletGeometryFunction*>(m_carrier)) {
        statement("Function", {});
        AddTypeScriptBoundsCheck(f);
    } else if (auto* line = dynamic_cast<AppletGeometryInfiniteLine*>(m_carrier)) {
        statement("Line", {line->AString(true), line->BString(true), line->CString(true)});
        AddTypeScriptBoundsCheck(f);
    } else if (auto* conic = dynamic_cast<AppletGeometryConic*>(m_carrier)) {
        statement("Conic", {conic->AString(true), conic->BString(true), conic->CString(true), conic->DString(true),
                            conic->EString(true), conic->FString(true), conic->XString(true), conic->YString(true)});
        if (conic->HasCircularParameter()) {
            f.Add(T("if (") + v + T(">Math.PI) ") + v + T("-=2*Math.PI;"));
            AddTypeScriptCircularBoundsCheck(f);
        } else {
            AddTypeScriptBoundsCheck(f);
        }
    } else if (auto* curve = dynamic_cast<SymScalarAppletGeometryParametricCurve*>(m_carrier)) {
        statement("Curve", {T("this.") + curve->m_name + T("X"), T("this.") + curve->m_name + T("Y"),
                            PageScriptNumber(curve->m_t0, 15), PageScriptNumber(curve->m_t1, 15)});
        AddTypeScriptBoundsCheck(f);
    } else if (point_carrier && second_point) {
        statement("Segment", {point_carrier->XString(true), point_carrier->YString(true), second_point->XString(true),
                              second_point->YString(true)});
        AddTypeScriptBoundsCheck(f);
    } else if (auto* segment = dynamic_cast<AppletGeometryLineSegment*>(m_carrier);
               segment && segment->m_first && segment->m_second) {
        statement("Segment", {segment->m_first->XString(true), segment->m_first->YString(true),
                              segment->m_second->XString(true), segment->m_second->YString(true)});
        AddTypeScriptBoundsCheck(f);
    }
    f.Add(T("}"));
}

void DraggablePointProportionalScalarUIElement::AddTypeScriptOutput(codefragment& f, int& counter) {
    int const n = counter++;
    if (auto* point = dynamic_cast<AppletGeometryPoint*>(m_point))
        f.Add(HandleBack(n, point->XString(true), point->YString(true)));
}

// An infinite end gets no clamp: "%f" of it would not be a limit.
void DraggablePointProportionalScalarUIElement::AddTypeScriptBoundsCheck(codefragment& f) {
    CEString const v = T("this.") + VariableName();
    if (Finite(m_lower)) f.Add(T("if(") + v + T("<") + Fixed(m_lower) + T(") ") + v + T("=") + Fixed(m_lower) + T(";"));
    if (Finite(m_upper)) f.Add(T("if(") + v + T(">") + Fixed(m_upper) + T(") ") + v + T("=") + Fixed(m_upper) + T(";"));
}

void DraggablePointProportionalScalarUIElement::AddTypeScriptCircularBoundsCheck(codefragment& f) {
    // An angle without finite ends runs freely round the circle.
    if (!Finite(m_lower) || !Finite(m_upper)) return;
    CEString const v = T("this.") + VariableName();
    double const span = m_upper.AsDouble() - m_lower.AsDouble();
    SCReal const cmin = CanonicalCircleLocation(m_lower);
    SCReal const cmax = CanonicalCircleLocation(m_upper);
    double const shift = m_lower.AsDouble() - cmin.AsDouble();
    CEString const smin = Fixed(cmin);
    CEString const smax = Fixed(cmax);
    CEString const wrap = T("if (") + v + T("< ") + smin + T(") ") + v + T(" += 2*Math.PI;");
    if (span < 2 * std::numbers::pi - 1e-8) {
        SCReal const opposite = CenterOfOppositeArc(cmin, cmax);
        CEString const to_min = v + T("=") + smin;
        CEString const to_max = v + T("=") + smax;
        if (cmin.AsDouble() < cmax.AsDouble()) {
            if (opposite.AsDouble() < cmin.AsDouble())
                AddTypeScriptCircularBoundsCheck(f, opposite, cmin, cmax, to_min, CEString(), to_max);
            else AddTypeScriptCircularBoundsCheck(f, cmin, cmax, opposite, CEString(), to_max, to_min);
        } else {
            AddTypeScriptCircularBoundsCheck(f, cmax, opposite, cmin, to_max + T("+2*Math.PI"), to_min, wrap);
        }
    } else if (cmin.AsDouble() > cmax.AsDouble()) {
        f.Add(wrap);
    }
    if (std::fabs(shift) >= 1e-8) f.Add(v + T("+=") + PageScriptFixed(shift) + T(";"));
}

void DraggablePointProportionalScalarUIElement::AddTypeScriptCircularBoundsCheck(codefragment& f, SCReal a, SCReal b,
                                                                                 SCReal c, CEString const& first,
                                                                                 CEString const& second,
                                                                                 CEString const& third) {
    CEString const v = T("this.") + VariableName();
    f.Add(T("if ((") + v + T(">") + Fixed(a) + T(") && (") + v + T("<=") + Fixed(b) + T(")) ") + first + T(";"));
    f.Add(T("else if ((") + v + T(">") + Fixed(b) + T(") && (") + v + T("<=") + Fixed(c) + T(")) ") + second + T(";"));
    f.Add(T("else ") + third + T(";"));
}

// ---- DragHandleInputUIElement ----

bool DragHandleInputUIElement::AddTypeScriptDragHandleDec(codefragment& f) {
    f.Add(T("new Geom.Circle(") + XExpression(true) + T(", ") + YExpression(true) + T(", ") + PointRadius() + T(")"));
    return true;
}

void DragHandleInputUIElement::AddTypeScriptInput(codefragment& f, int& counter) {
    int const n = counter++;
    f.Add(HandleTest(n));
    f.Add(XExpression(true) + T(" = ") + Handle(n) + T(".x; ") + YExpression(true) + T(" = ") + Handle(n) + T(".y; "));
    f.Add(T("}"));
}

void DragHandleInputUIElement::AddTypeScriptOutput(codefragment& f, int& counter) {
    int const n = counter++;
    f.Add(HandleBack(n, XExpression(true), YExpression(true)));
}
