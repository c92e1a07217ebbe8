// The Lua code of the symbolic curves, graphs and conics: the page's
// declarations run with the Lua code generator, and the drawing and bounds
// lines with the Lua argument forms.

#include <string>

#include "app/LuaScript.h"
#include "app/SymScalarAppletGeometryObject.h"
#include "codegen/CodeGenerator.h"

namespace {

// Numbers that go through here are whole, such as the line thickness; real parameter bounds go
// through LuaScriptNumber instead.
CEString Dec(long value) { return CEString(std::to_string(value)); }

CEString LuaColour(AppletGeometryObject const& o) {
    return AppletGeometryObject::MakeLuaColor(o.RedColorValue(), o.GreenColorValue(), o.BlueColorValue());
}

} // namespace

// No Lua text is built here: the generator passed in decides the syntax, so handing over one for
// another language would put that language's declarations into the Lua script.
void SymScalarAppletGeometryConic::AddLuaDeclarationCode(codefragment& fragment, CCodeGenerator* generator) {
    AddJavaScriptDeclarationCode(fragment, generator);
}

void SymScalarAppletGeometryParametricCurve::AddLuaDeclarationCode(codefragment& fragment, CCodeGenerator* generator) {
    AddJavaScriptDeclarationCode(fragment, generator);
}

// The call passes the two coordinate functions by name, so the declarations must define them under
// the same names. With m_name "c" the arguments read "cX, cY", followed by the two ends of the
// parameter range, the colour, the thickness and the style.
void SymScalarAppletGeometryParametricCurve::AddLuaDrawCode(codefragment& fragment, CEString const& context) {
    AddLuaVisibilityTestStartCode(fragment);
    fragment.Add(CEString("drawCurve(TranMat, ") + context + CEString(", ") + m_name + CEString("X, ") + m_name +
                 CEString("Y, ") + LuaScriptNumber(m_t0) + CEString(", ") + LuaScriptNumber(m_t1) + CEString(", ") +
                 LuaColour(*this) + CEString(", ") + Dec(m_line_thickness) + CEString(", ") + GetLuaStyle() +
                 CEString(")"));
    AddLuaVisibilityTestEndCode(fragment);
}

void SymScalarAppletGeometryFunction::AddLuaDrawCode(codefragment& fragment, CEString const& context) {
    // Bounds 0 and 0: the host draws the graph across the whole view.
    CEString const first = hasOwnRange ? LuaScriptNumber(m_t0) : CEString("0");
    CEString const second = hasOwnRange ? LuaScriptNumber(m_t1) : CEString("0");
    // The start and end calls bracket the drawing line; keep them paired, with the draw call
    // between them.
    AddLuaVisibilityTestStartCode(fragment);
    fragment.Add(CEString("drawFunction(wrld, TranMat, ") + context + CEString(", ") + m_name + CEString("Y, ") +
                 first + CEString(", ") + second + CEString(", ") + LuaColour(*this) + CEString(", ") +
                 Dec(m_line_thickness) + CEString(", ") + GetLuaStyle() + CEString(");"));
    AddLuaVisibilityTestEndCode(fragment);
}

// Unlike the drawing code, this writes m_t0 and m_t1 without asking hasOwnRange, so both must hold
// usable bounds whenever bounds code is requested.
void SymScalarAppletGeometryFunction::AddLuaBoundsCode(codefragment& fragment) {
    fragment.Add(CEString("addFunctionBounds(wrld, ") + m_name + CEString("Y, ") + LuaScriptNumber(m_t0) +
                 CEString(", ") + LuaScriptNumber(m_t1) + CEString(")"));
}
