// The controls' share of the Mathematica module: rows of sliders, input
// fields and value displays, and drag handles as locators on the drawing.

#include "algebra/SymScalar.h"
#include "app/JavaMathematicaText.h"
#include "app/UIElement.h"
#include "codegen/CodeGenerator.h"

namespace {

CEString T(char const* text) { return CEString(text); }

CEString MathematicaOf(SymScalar const& scalar) {
    RValue* node = scalar.GetRValue();
    return node ? node->AsMathematicaString(false) : CEString();
}

// One row of the control column: the caption and the control.
void AddRow(CEString const& label, CEString const& control, bool last, codefragment& f) {
    f.Add(T("Row[{Text[\"") + mathematica_text::StringBody(label) + T(" \"],") + control + T("}]") +
          CEString(last ? "" : ","));
}

} // namespace

CEString ScalarUIElement::MathematicaVariableName() { return MathematicaOf(m_scalar); }
CEString ScalarUIElement::MathematicaName() { return T("UI") + MathematicaVariableName(); }

// "$" joins the two names: an underscore would make the name a pattern,
// which can be neither a module local nor assigned.
CEString VectorUIElement::MathematicaName() {
    return T("UIvec") + MathematicaOf(m_vector.x()) + T("$") + MathematicaOf(m_vector.y());
}

// The slider addresses its parameter by its script name, the text controls by the Mathematica name.
void SliderInputScalarUIElement::AddToMathematicaModule(codefragment& f, bool last) {
    AddRow(m_label,
           T("Slider[Dynamic[") + VariableName() + T("],{") + mathematica_text::Number(m_minimum) + T(",") +
               mathematica_text::Number(m_maximum) + T("}]"),
           last, f);
}

void TextInputScalarUIElement::AddToMathematicaModule(codefragment& f, bool last) {
    AddRow(m_label, T("InputField[Dynamic[") + MathematicaVariableName() + T("]]"), last, f);
}

void TextOutputScalarUIElement::AddToMathematicaModule(codefragment& f, bool last) {
    AddRow(m_label, T("Dynamic[") + MathematicaVariableName() + T("]"), last, f);
}

CEString DragHandleInputUIElement::MathematicaXExpression() { return MathematicaOf(m_vector.x()); }
CEString DragHandleInputUIElement::MathematicaYExpression() { return MathematicaOf(m_vector.y()); }

bool DragHandleInputUIElement::AddParametersToMathematicaModule(codefragment& f, bool after_another) {
    if (after_another) f.text += T(",");
    f.Add(MathematicaName() + T("={") + mathematica_text::Number(m_vector.x().RealValue()) + T(",") +
          mathematica_text::Number(m_vector.y().RealValue()) + T("}"));
    return true;
}

void DragHandleInputUIElement::AddGeometryComputationToMathematicaModule(codefragment& f) {
    f.Add(MathematicaXExpression() + T("=Dynamic@First[") + MathematicaName() + T("];"));
    f.Add(MathematicaYExpression() + T("=Dynamic@First[Rest[") + MathematicaName() + T("]];"));
}

void DragHandleInputUIElement::AddToMathematicaGraphics(codefragment& f) {
    f.Add(T(",Locator[Dynamic[") + MathematicaName() + T("]]"));
}
