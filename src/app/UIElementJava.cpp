// The controls' share of the Java applet: the field in the applet class,
// its creation in the controls panel, the copy into or out of the canvas,
// and a slider's animation step. Controls without a Java class of their own
// (media, advance, random, timers, the simulation, defined velocities, free
// accelerations, draggable points) write nothing, so that the applet never
// names a field it does not declare and create.

#include "algebra/SymScalar.h"
#include "app/JavaMathematicaText.h"
#include "app/UIElement.h"
#include "codegen/CodeGenerator.h"

namespace {

CEString T(char const* text) { return CEString(text); }

// Caption label and control, one row of the two-column panel.
void AddPanelRow(CEString const& panel, CEString const& label, CEString const& id, codefragment& f) {
    f.Add(panel + T(".add(new Label( \"") + java_text::StringBody(label) + T("\"));"));
    f.Add(panel + T(".add(") + id + T(");"));
}

// The canvas field of a scalar control: the name the recomputation uses.
CEString Field(ScalarUIElement* e) {
    if (dynamic_cast<FunctionTextInputScalarUIElement*>(e)) return e->VariableName();
    return java_text::Name(e->m_scalar);
}

bool HasJavaInputField(UIElement* e) {
    return dynamic_cast<TextInputScalarUIElement*>(e) || dynamic_cast<SliderInputScalarUIElement*>(e);
}

} // namespace

void InputScalarUIElement::AddOnUpdateInputs(CEString const& canvas, codefragment& f) {
    if (!HasJavaInputField(this)) return;
    f.Add(canvas + T(".") + Field(this) + T(" = ") + m_id + T(".GetValue();"));
}

void OutputScalarUIElement::AddOnUpdateOutputs(CEString const& canvas, codefragment& f) {
    if (!dynamic_cast<TextOutputScalarUIElement*>(this)) return;
    f.Add(m_id + T(".SetValue(") + canvas + T(".") + Field(this) + T(");"));
}

// ---- text input ----

void TextInputScalarUIElement::AddDeclaration(codefragment& f) { f.Add(NameStub() + T(" ") + m_id + T(";")); }

void TextInputScalarUIElement::AddInitialization(CEString const& canvas, CEString const& panel, codefragment& f) {
    f.Add(m_id + T(" = new ") + NameStub() + T("( ") + canvas + T(".") + Field(this) + T(" );"));
    AddPanelRow(panel, m_label, m_id, f);
}

// ---- slider ----

void SliderInputScalarUIElement::AddDeclaration(codefragment& f) { f.Add(T("AnimateScrollbar ") + m_id + T(";")); }

void SliderInputScalarUIElement::AddInitialization(CEString const& canvas, CEString const& panel, codefragment& f) {
    f.Add(m_id + T(" = new AnimateScrollbar( Scrollbar.HORIZONTAL,") + java_text::Number(m_minimum) + T(",") +
          java_text::Number(m_maximum) + T(",") + canvas + T(".") + Field(this) + T(" );"));
    AddPanelRow(panel, m_label, m_id, f);
    f.Add(T("animbutton = ") + m_id + T(".GetButton();"));
}

// A full sweep takes 40 steps; every slider turns the one shared direction.
void SliderInputScalarUIElement::AddDoIncrementCode(CEString const& canvas, codefragment& f) {
    CEString const v = canvas + T(".") + Field(this);
    SCReal const step = (m_maximum - m_minimum) * SCReal(40.0).inverse();
    SCReal const high = m_maximum - step;
    SCReal const low = m_minimum + step;
    f.Add(v + T(" += direction *") + java_text::Number(step) + T(";"));
    if (m_animation_style == AnimateBackAndForth) {
        f.Add(T("if (") + v + T(" > ") + java_text::Number(high) + T(" ) direction = -1;"));
        f.Add(T("if (") + v + T(" < ") + java_text::Number(low) + T(" ) direction = 1;"));
    } else {
        f.Add(T("if (") + v + T(" > ") + java_text::Number(high) + T(" ) ") + v + T(" = ") +
              java_text::Number(m_minimum) + T(";"));
    }
}

// ---- text output ----

void TextOutputScalarUIElement::AddDeclaration(codefragment& f) { f.Add(T("RealLabel ") + m_id + T(";")); }

void TextOutputScalarUIElement::AddInitialization(CEString const& canvas, CEString const& panel, codefragment& f) {
    f.Add(m_id + T(" = new RealLabel( ") + canvas + T(".") + Field(this) + T(" );"));
    AddPanelRow(panel, m_label, m_id, f);
}

// ---- drag handle: no panel row ----

void DragHandleInputUIElement::AddDeclaration(codefragment& f) { f.Add(T("DraggableHandle ") + m_id + T(";")); }

void DragHandleInputUIElement::AddInitialization(CEString const& canvas, CEString const&, codefragment& f) {
    f.Add(m_id + T(" = new DraggableHandle( ") + canvas + T(",") + canvas + T(".") + java_text::Name(m_vector.x()) +
          T(",") + canvas + T(".") + java_text::Name(m_vector.y()) + T(" );"));
    f.Add(T("UIhandles.AddHandle(") + m_id + T(");"));
}

void DragHandleInputUIElement::AddOnUpdateInputs(CEString const& canvas, codefragment& f) {
    f.Add(canvas + T(".") + java_text::Name(m_vector.x()) + T(" = ") + m_id + T(".GetXValue();"));
    f.Add(canvas + T(".") + java_text::Name(m_vector.y()) + T(" = ") + m_id + T(".GetYValue();"));
}
