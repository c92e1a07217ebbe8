// Typeset formulas in the page: the symbolic layout laid out on the page's
// own text metrics.

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarList.h"
#include "app/AppletGeometryObject.h"
#include "app/PageScript.h"
#include "codegen/CodeGenerator.h"
#include "codegen/MathCanvas.h"
#include "mathlayout/SymMathDisplaySystem.h"
#include "mathlayout/SymMathUIObject.h"

namespace {

CEString T(char const* text) { return CEString(text); }

// The layout reads the class-wide display system while it is measured and
// drawn; the previous one is put back whatever happens.
class SymDisplaySystemScope {
public:
    // The old pointer is saved in the initialiser, before the body replaces it, so scopes can be
    // nested and each restores what it found.
    explicit SymDisplaySystemScope(SymMathDisplaySystem* system) : m_saved(SymMUIObject::m_display_system) {
        SymMUIObject::m_display_system = system;
    }
    ~SymDisplaySystemScope() { SymMUIObject::m_display_system = m_saved; }
    // A copy would restore the saved pointer a second time, possibly while another scope is
    // active, so copying is ruled out.
    SymDisplaySystemScope(SymDisplaySystemScope const&) = delete;
    SymDisplaySystemScope& operator=(SymDisplaySystemScope const&) = delete;

private:
    SymMathDisplaySystem* m_saved;
};

} // namespace

// The layout is copied, so the expression does not depend on the lifetime of the caller's object.
AppletMathExpression::AppletMathExpression(double x, double y, SymSCMUIObject const& layout)
    : m_x(x), m_y(y), m_layout(std::make_unique<SymSCMUIObject>(layout)) {}

AppletMathExpression::~AppletMathExpression() = default;

void AppletMathExpression::GetGeometryOutputs(SymScalarList& outputs) {
    // Without a visibility condition there is nothing to compute; otherwise the condition becomes
    // an output named after the object with the suffix "Vis".
    if (!HasVisibility()) return;
    SymScalar name(m_name + T("Vis"), SCReal(0), false);
    outputs.add(SymScalar(new RVIntermediateVariable(name, m_visibility, 0)));
}

void AppletMathExpression::AddJavaScriptBoundsCode(codefragment& fragment) {
    // The formula counts for the view with its anchor point alone; its width and height do not
    // enter.
    fragment.Add(T("wrld.extend(") + PageScriptNumber(SCReal(m_x), 15) + T(", ") + PageScriptNumber(SCReal(m_y), 15) +
                 T(");"));
}

void AppletMathExpression::AddDrawCode(codefragment& fragment, CEString const&, MathCanvas* canvas,
                                       CodeGenerator* generator) {
    if (!m_layout || m_layout->IsNull() || !canvas || !generator) return;
    SymMathDisplaySystem system(m_name, canvas);
    canvas->font = m_font;
    // The scope is declared after the system it installs, so it is destroyed first and the
    // class-wide pointer no longer refers to the local system when that goes away.
    SymDisplaySystemScope scope(&system);
    SymMUIObject& root = **m_layout;
    // The order matters: sizes and relative places are worked out first, then the displayed
    // places, and Display uses both while it sends its calls to the canvas and collects the
    // quantities they depend on.
    root.ComputeLocation(0);
    root.ComputeDisplayedLocation(0, SymScalar(0), SymScalar(0));
    SymScalarList quantities;
    root.Display(0, SymScalar(0), SymScalar(0), quantities);
    SymScalarList outputs;
    // Wrapping the quantities in one list gives the generator a single output, so that it can work
    // out their inputs and shared locals together.
    outputs.add(SymScalar(new ListRValue(quantities)));
    // As the generator's inline code, except that the intermediate sizes are
    // declared too: the drawing function must not leave them as page globals.
    SymScalarList inputs, locals;
    generator->GetInputsAndLocals(outputs, inputs, locals);
    generator->AddLocalDeclarations(inputs, fragment);
    generator->AddLocalDeclarations(locals, fragment);
    generator->CreateProcedureBody(locals, fragment);
    // The canvas's calls go last because they use the values that the declarations and the
    // procedure body have just computed.
    fragment.text += canvas->target->text;
}

void AppletMathExpression::AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) {
    AddJavaScriptVisibilityTestStartCode(fragment);
    // MakeJavaScriptRGBA yields just the part between the brackets, so the rgba( ) and the quotes
    // of the script literal are added here.
    CEString const colour = T("'rgba(") +
                            MakeJavaScriptRGBA(RedColorValue(), GreenColorValue(), BlueColorValue(), m_transparency) +
                            T(")'");
    // The drawing calls are collected in a fragment of their own, because the layout issues them
    // before the code for the sizes they need has been written.
    codefragment calls;
    JavaScriptMathCanvas canvas(context, &calls, colour, PageScriptFixed(m_x), PageScriptFixed(m_y));
    JavaScriptAppletCodeGenerator generator;
    AddDrawCode(fragment, context, &canvas, &generator);
    AddJavaScriptVisibilityTestEndCode(fragment);
}

void AppletMathExpression::AddLuaDrawCode(codefragment& fragment, CEString const& context) {
    AddLuaVisibilityTestStartCode(fragment);
    codefragment calls;
    // Follows the same path as the JavaScript version with a Lua canvas and generator. The two
    // must match, as the calls and the computed sizes end up in one script. The colour carries no
    // transparency here.
    LuaMathCanvas canvas(context, &calls, MakeLuaColor(RedColorValue(), GreenColorValue(), BlueColorValue()),
                         PageScriptFixed(m_x), PageScriptFixed(m_y));
    LuaCodeGenerator generator;
    AddDrawCode(fragment, context, &canvas, &generator);
    AddLuaVisibilityTestEndCode(fragment);
}
