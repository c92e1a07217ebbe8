/*
 * Supplies small concrete versions of the drawable and input base classes, with helpers that build
 * symbolic values and narrow text. The overrides either append short, recognisable text to a
 * codefragment or write nothing, so a test can tell from the generated script which of them ran.
 * The text is built from m_name or m_id at the moment of the call, so these must be set before
 * generation.
 */
#pragma once

// Stand-ins for the object and element kinds, and small builders, shared by
// the page tests.

#include <string>

#include "PageFiles.h"

#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "app/AppletGeometryObject.h"
#include "app/UIElement.h"
#include "base/CEString.h"
#include "base/Utility.h"
#include "codegen/CodeGenerator.h"

namespace app_test {

inline std::string Narrow(CEString const& text) { return toUTF8(text); }

inline SymScalar Var(char const* name, double value = 0.0) { return SymScalar(CEString(name), SCReal(value), false); }

inline SymScalar Intermediate(CEString const& name, SymScalar const& definition) {
    return SymScalar(new RVIntermediateVariable(name, definition));
}

// A drawable object that writes one marked line per section, so that the
// tests see which sections ran for it.
class TestObject : public AppletGeometryObject {
public:
    explicit TestObject(bool visible_condition = false) : m_visibility(visible_condition) {}
    void AddJavaScriptDeclarationCode(codefragment& f, CCodeGenerator*) override {
        f.Add(CEString("let ") + m_name + CEString("D = 0;"));
    }
    void AddJavaScriptComputeCode(codefragment& f) override { f.Add(m_name + CEString("D = 1;")); }
    void AddJavaScriptBoundsCode(codefragment& f) override { f.Add(CEString("wrld.extend(0, 0);")); }
    void AddJavaScriptiLineBoundsCode(codefragment& f) override { f.Add(CEString("wrld.extend(1, 1);")); }
    // The start and end calls must stay paired around the draw line, so that the visibility
    // condition governs it. The context is pasted in as given: "ctx" yields drawIt(ctx);
    void AddJavaScriptDrawCode(codefragment& f, CEString const& context) override {
        AddJavaScriptVisibilityTestStartCode(f);
        f.Add(CEString("drawIt(") + context + CEString(");"));
        AddJavaScriptVisibilityTestEndCode(f);
    }
    void AddLuaDrawCode(codefragment& f, CEString const&) override {
        AddLuaVisibilityTestStartCode(f);
        f.Add(CEString("draw()"));
        AddLuaVisibilityTestEndCode(f);
    }
    void AddMathematicaDrawCode(codefragment& f, bool last) override { f.Add(CEString(last ? "last" : "more")); }
    // Answers from the constructor's flag alone, whatever m_output holds.
    bool HasVisibility() override { return m_visibility; }
    // Reports nothing until a test assigns m_output, because the default holds a null RValue.
    void GetGeometryOutputs(SymScalarList& outputs) override {
        if (!m_output.GetRValue()) return;
        outputs.add(m_output);
    }

    bool m_visibility;
    // The cast selects the constructor that takes an RValue pointer.
    SymScalar m_output{static_cast<RValue*>(nullptr)};
};

// Empty draw methods let a point take part in a model without adding draw lines of its own.
class TestPoint : public AppletGeometryPoint {
public:
    void AddJavaScriptDrawCode(codefragment&, CEString const&) override {}
    void AddLuaDrawCode(codefragment&, CEString const&) override {}
};

// An input with a table row, a declaration and an update line; the label
// is escaped as the real controls escape it.
class TestInput : public InputScalarUIElement {
public:
    using InputScalarUIElement::AddJavaScriptInput;
    using InputScalarUIElement::InputScalarUIElement;
    // With m_id "3" this declares slider3, the name that AddJavaScriptInput reads, so both must
    // build it the same way.
    void AddJavaScriptDec(codefragment& f) override { f.Add(CEString("let slider") + m_id + CEString(" = 0;")); }
    void AddJavaScriptInput(codefragment& f) override {
        f.Add(VariableName() + CEString(" = slider") + m_id + CEString(";"));
    }
    void AddHTML(codefragment& f) override {
        f.Add(CEString("<tr><td>") + htmlEscape(m_label) + CEString("</td><td><input id=\"") + htmlEscape(m_id) +
              CEString("\" value=\"") + htmlEscape(m_label) + CEString("\"></td></tr>"));
    }
};

} // namespace app_test
