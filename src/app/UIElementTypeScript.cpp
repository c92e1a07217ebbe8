// The drag inputs in the TypeScript class: the page's lines with member
// names, the class's handle array and the geometry library's namespace.

#include <string>

#include "app/AppletGeometryObject.h"
#include "app/PageScript.h"
#include "app/UIElement.h"
#include "codegen/CodeGenerator.h"

namespace {

CEString T(char const* text) { return CEString(text); }
CEString Count(int n) { return CEString(std::to_wstring(n)); }

// The text opens a brace that the caller has to close with a line of its own. For n = 2 it reads
// if ((this.currentDraggable == 2) || updateAll ) {.
CEString HandleTest(int n) { return T("if ((this.currentDraggable == ") + Count(n) + T(") || updateAll ) {"); }
CEString Handle(int n) { return T("this.dragHandlesList[") + Count(n) + T("]"); }
// Both assignments come out on one line: n = 0 with x = aX and y = aY gives
// this.dragHandlesList[0].x = aX; this.dragHandlesList[0].y = aY; and a trailing space.
CEString HandleBack(int n, CEString const& x, CEString const& y) {
    return Handle(n) + T(".x = ") + x + T("; ") + Handle(n) + T(".y = ") + y + T("; ");
}

} // namespace

// ---- DraggablePointProportionalScalarUIElement ----

bool DraggablePointProportionalScalarUIElement::AddTypeScriptDragHandleDec(codefragment& f) {
    // The circle is written from the point's own expressions, so without a point the fragment
    // stays untouched and the result is false.
    auto* point = dynamic_cast<AppletGeometryPoint*>(m_point);
    if (!point) return false;
    f.Add(T("new Geom.Circle(") + point->XString(true) + T(", ") + point->YString(true) + T(", ") + PointRadius() +
          T(")"));
    return true;
}

void DraggablePointProportionalScalarUIElement::AddTypeScriptInput(codefragment& f, int& counter) {
    AddHandleInput(f, counter, true);
}

void DraggablePointProportionalScalarUIElement::AddTypeScriptOutput(codefragment& f, int& counter) {
    // The index is used up before the cast is tried, so an element without a point still takes its
    // number and the elements after it keep theirs.
    int const n = counter++;
    if (auto* point = dynamic_cast<AppletGeometryPoint*>(m_point))
        f.Add(HandleBack(n, point->XString(true), point->YString(true)));
}

void DraggablePointProportionalScalarUIElement::AddTypeScriptBoundsCheck(codefragment& f) { AddRangeCheck(f, true); }

void DraggablePointProportionalScalarUIElement::AddTypeScriptCircularBoundsCheck(codefragment& f) {
    AddCircularRangeCheck(f, true);
}

void DraggablePointProportionalScalarUIElement::AddTypeScriptCircularBoundsCheck(codefragment& f, SCReal a, SCReal b,
                                                                                 SCReal c, CEString const& first,
                                                                                 CEString const& second,
                                                                                 CEString const& third) {
    AddThreeWayCheck(f, T("this.") + VariableName(), a, b, c, first, second, third);
}

// ---- DragHandleInputUIElement ----

bool DragHandleInputUIElement::AddTypeScriptDragHandleDec(codefragment& f) {
    f.Add(T("new Geom.Circle(") + XExpression(true) + T(", ") + YExpression(true) + T(", ") + PointRadius() + T(")"));
    return true;
}

void DragHandleInputUIElement::AddTypeScriptInput(codefragment& f, int& counter) {
    // Input and output each take one index per element, so the two passes name the same handle
    // only if they start from the same count and visit the elements in the same order.
    int const n = counter++;
    f.Add(HandleTest(n));
    // The expressions stand left of an equals sign here, so they must be text the page can assign
    // to, not only read.
    f.Add(XExpression(true) + T(" = ") + Handle(n) + T(".x; ") + YExpression(true) + T(" = ") + Handle(n) + T(".y; "));
    f.Add(T("}"));
}

void DragHandleInputUIElement::AddTypeScriptOutput(codefragment& f, int& counter) {
    int const n = counter++;
    f.Add(HandleBack(n, XExpression(true), YExpression(true)));
}
