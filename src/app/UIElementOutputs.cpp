// The displayed values of a page: scalar and vector text outputs, with data
// sets, tables and graphs under a simulation, and their button-controlled
// variants. Labels are HTML-escaped in markup and script-escaped in literals.

#include <string>

#include "algebra/RValueVariables.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/simplify.h"
#include "app/AppletModel.h"
#include "app/PageScript.h"
#include "app/UIElement.h"
#include "base/Downcast.h"
#include "base/Utility.h"
#include "codegen/CodeGenerator.h"

namespace {

CEString T(char const* text) { return CEString(text); }

// A private copy of the expression whose intermediate variables carry the
// suffix; without Mathematica names the top variable's definition is
// simplified once more.
SymScalar RenamedCopy(SymScalar const& expression, CEString const& suffix, bool mathematica_names,
                      char const* base_name) {
    SymScalar copy = expression;
    // Deep: the renaming must not reach variables other expressions share.
    copy.DeepOwnContents();
    // The page names the output after its variable: any other expression is
    // held by a new intermediate variable, so that the names stay identifiers.
    if (copy.GetRValue() && copy.type() != rv_intermediate_variable && !copy->IsNonIntermediateVariable())
        copy = SymScalar(new RVIntermediateVariable(CEString(base_name), copy));
    // The renaming comes after the wrapping above, so a new "value" variable gets the suffix as
    // well. This branch returns at once and leaves the definition as it is.
    if (mathematica_names) {
        AppendToMathematicaIVNameFunctional rename(suffix);
        rename.ApplyRecursive(copy);
        return copy;
    }
    AppendToJavaIVNameFunctional rename(suffix);
    rename.ApplyRecursive(copy);
    // A plain variable was not wrapped above and has no definition to simplify. The type test also
    // makes the downcast on the next line valid.
    if (copy.GetRValue() && copy.type() == rv_intermediate_variable) {
        auto* top = As<RVIntermediateVariable>(copy.GetRValue());
        SymScalar definition = top->Definition();
        SymExpression simplified = definition.Simplify(MINIMAL_UNSUBSTITUTE_MATH_PROFILE, simplify_phase_1);
        // If the simplification yields no object, the definition set before stays in place. Just
        // the top variable is treated; intermediate variables inside its definition keep theirs.
        if (simplified.GetObject()) top->SetDefinition(simplified.GetObject()->AsScalar());
    }
    return copy;
}

// Counted before the new element is added, so the first output of a model gets the number 0.
CEString OutputCount(UIElementList const& outputs) { return CEString(std::to_string(outputs.Count())); }

// The value's span; with a simulation also the expand button, the table row
// and the graph row.
void AddOutputRows(codefragment& f, CEString const& id, CEString const& label, bool simulation, AppletModel* model) {
    // The escaped id is for markup. The script writers below use the raw id, and both must lead to
    // the same element.
    CEString hid = htmlEscape(id);
    f.Add(T("<tr>"));
    f.Add(T(" <td>") + htmlEscape(label) + T("</td>"));
    if (!simulation) {
        // Each row fills five columns: label 1 and value 4 here, or label 1, value 3 and expand
        // button 1 under a simulation. The table and graph rows then span all 5.
        f.Add(T(" <td colspan=\"4\"> <span id=\"") + hid + T("\"></span> </td>"));
        f.Add(T("</tr>"));
        return;
    }
    // The model is used without a null test because ModelSimulates is true just for a model that
    // exists. A negative width is set to 0 before the cast, which would otherwise turn it into a
    // huge unsigned number.
    unsigned long width = static_cast<unsigned long>(model->GetAppletWidth() > 0 ? model->GetAppletWidth() : 0);
    f.Add(T(" <td colspan=\"3\"> <span id=\"") + hid + T("\"></span> </td>"));
    // Inside an inline handler innerHTML means the button's own property, so whatever
    // ToggleDataDisplay returns becomes the button's new caption.
    f.Add(T("<td><button id='") + hid + T("Expand' onclick = 'innerHTML = ToggleDataDisplay(data") + hid + T(",graph") +
          hid + T(",table") + hid + T("); '>&#9660;</button></td>"));
    f.Add(T("</tr>"));
    f.Add(T("<tr>"));
    f.Add(T("<td colspan='5'>"));
    f.Add(T("<textarea id=") + hid + T("Table style='width:99%' rows='20' wrap='off' name='S1' cols='60'>"));
    f.Add(T("</textarea></td>"));
    f.Add(T("</tr>"));
    f.Add(T("<tr>"));
    f.Add(T("<td colspan='5'>"));
    // The height is two thirds of the width in whole numbers: a width of 400 gives 800 / 3 = 266.
    f.Add(T("<canvas id=") + hid + T("Graph  width='") + CEString(std::to_string(width)) + T("' height='") +
          CEString(std::to_string(2 * width / 3)) + T("' >"));
    f.Add(T("</td>"));
    f.Add(T("</tr>"));
}

void AddOutputDec(codefragment& f, CEString const& id, bool simulation) {
    // The script names are a fixed word plus the id: an id UIOUTv gives textUIOUTv, and under a
    // simulation also dataUIOUTv, graphUIOUTv and tableUIOUTv. The other writers here build the
    // same names, so a change must be made in all of them.
    f.Add(T("let text") + id + T(";"));
    if (!simulation) return;
    f.Add(T("let data") + id + T(";"));
    f.Add(T("let graph") + id + T(";"));
    f.Add(T("let table") + id + T(";"));
}

// columns: the data set's column names after "time", each already a quoted literal.
void AddOutputInit(codefragment& f, CEString const& id, bool simulation, int columns, CEString const& names) {
    f.Add(T("text") + id + T(" = document.getElementById(\"") + id + T("\");"));
    if (!simulation) return;
    // The ids with Table and Graph at the end are those given to the textarea and the canvas in
    // AddOutputRows.
    f.Add(T("table") + id + T(" = document.getElementById(\"") + id + T("Table\");"));
    f.Add(T("graph") + id + T(" = document.getElementById(\"") + id + T("Graph\");"));
    // Table and graph start out hidden; the expand button in the value's row is there to show
    // them.
    f.Add(T("table") + id + T(".style.display='none'"));
    f.Add(T("graph") + id + T(".style.display='none'"));
    // The column count includes the time: a scalar passes 2 with one name, a vector 3 with two
    // names.
    f.Add(T("data") + id + T("= CreateDataSet(") + CEString(std::to_string(columns)) +
          T(",1000,'interval halving',true,8,['time',") + names + T("]);"));
}

void AddRecording(codefragment& f, CEString const& id, CEString const& values) {
    // New values are added just while the simulation runs, but the table is refreshed on each
    // pass. The values must match the columns of CreateDataSet in number and order, time first.
    f.Add(T("if (simulationOn) data") + id + T(".AddData(") + values + T(");"));
    f.Add(T("data") + id + T(".UpdateTable(table") + id + T(");"));
}

// The button's click flips the value's visibility; the value starts hidden.
void AddVisibilityToggle(codefragment& f, CEString const& id) {
    // Uses visibility and not display, so a hidden value keeps its place in the row and the layout
    // does not jump.
    CEString v = T("text") + id + T(".style.visibility");
    f.Add(id + T("Button.onclick = function() {"));
    ++f.level;
    f.Add(v + T(" = ") + v + T(" == \"hidden\" ? \"visible\" : \"hidden\""));
    if (f.level > 0) --f.level;
    f.Add(T("}"));
    // Without this line the property would start as an empty string, and the first click would
    // hide the value instead of showing it.
    f.Add(v + T(" = \"hidden\""));
}

void AddButtonRow(codefragment& f, CEString const& id, CEString const& label) {
    CEString hid = htmlEscape(id);
    f.Add(T("<tr>"));
    f.Add(T("<td class='qzInputButton'><button id='") + hid + T("Button' type='button'>") + htmlEscape(label) +
          T("</button></td>"));
    // The button takes the label's column, so the row again fills five. It has no expand button,
    // table or graph.
    f.Add(T(" <td colspan=\"4\"> <span id=\"") + hid + T("\"></span> </td>"));
    f.Add(T("</tr>"));
}

void AddGraphDrawing(codefragment& f, CEString const& id, bool simulation) {
    if (simulation) f.Add(T("data") + id + T(".DrawGraph(graph") + id + T(",'#0000ff',2);"));
}

void AddDataSetClearing(codefragment& f, CEString const& id, bool simulation) {
    if (simulation) f.Add(T("data") + id + T(".ClearDataSet();"));
}

void AddButtonDec(codefragment& f, CEString const& id) {
    // Passing false declares the text variable alone: a button-controlled output has no data set,
    // graph or table.
    AddOutputDec(f, id, false);
    f.Add(T("let ") + id + T("Button;"));
}

void AddButtonBinding(codefragment& f, CEString const& id) {
    // With the simulation off, AddOutputInit returns before it uses the column count and the
    // names, so 0 and an empty string are enough.
    AddOutputInit(f, id, false, 0, CEString());
    f.Add(id + T("Button = document.getElementById('") + id + T("Button');"));
}

// An element without a model counts as one without simulation, which keeps the recording, drawing
// and clearing lines out of the page.
bool ModelSimulates(AppletModel* model) { return model && model->m_has_simulation; }
CEString ModelTimeName(AppletModel* model) {
    // A fallback for a missing model. The output writers ask for the time name only after
    // HasSimulation, which is false in that case.
    if (!model) return T("time");
    return PageScriptName(model->m_simulation_time);
}

} // namespace

// ---- adders ----

void AppletModel::AddTextOutput(SymScalar const& expression, CEString const& label, int number_format, bool button,
                                bool mathematica_names) {
    // The suffix numbers the copies, so that outputs of the same intermediate variable get
    // different names and, through them, different ids.
    SymScalar copy = RenamedCopy(expression, T("OUT") + OutputCount(m_outputs), mathematica_names, "value");
    // The button variant is not given the model, in line with its lack of a data set.
    TextOutputScalarUIElement* e = button ? new ButtonControlledTextOutputScalarUIElement(copy, number_format)
                                          : new TextOutputScalarUIElement(copy, number_format, this);
    e->m_label = label;
    AddOutputElement(e);
}

void AppletModel::AddTextVectorOutput(SymVector const& expression, CEString const& label, int number_format,
                                      bool button, bool mathematica_names) {
    // Both components share one suffix; the base names valuex and valuey keep them apart when
    // neither is a variable.
    CEString suffix = T("_OUT") + OutputCount(m_outputs);
    SymVector vector(RenamedCopy(expression.x(), suffix, mathematica_names, "valuex"),
                     RenamedCopy(expression.y(), suffix, mathematica_names, "valuey"), false);
    TextOutputVectorUIElement* e = button ? new ButtonControlledTextOutputVectorUIElement(vector, number_format)
                                          : new TextOutputVectorUIElement(vector, number_format, this);
    e->m_label = label;
    AddOutputElement(e);
}

// ---- scalar output ----

TextOutputScalarUIElement::TextOutputScalarUIElement(SymScalar const& scalar, int32_t number_format, AppletModel* model)
    : OutputScalarUIElement(scalar), m_model(model) {
    // The id follows the variable's name, which is why the adder renames its copy before it
    // creates the element.
    m_id = T("UIOUT") + VariableName();
    m_number_format = number_format;
}

bool TextOutputScalarUIElement::HasSimulation() const { return ModelSimulates(m_model); }
CEString TextOutputScalarUIElement::TimeName() const { return ModelTimeName(m_model); }

void TextOutputScalarUIElement::AddJavaScriptDec(codefragment& f) { AddOutputDec(f, m_id, HasSimulation()); }

void TextOutputScalarUIElement::AddJavaScriptInit(codefragment& f) {
    // Two columns, the time and the label. The label goes into a quoted script literal and needs
    // the script escape, not the HTML one.
    AddOutputInit(f, m_id, HasSimulation(), 2, T("'") + scriptStringEscape(m_label) + T("'"));
}

void TextOutputScalarUIElement::AddJavaScriptOutput(codefragment& f) {
    CEString name = VariableName();
    // The fixed format is applied to the displayed text alone; the data set below records the full
    // value.
    f.Add(T("text") + m_id + T(".innerHTML = ") + name + T(".") + ToFixedString() + T(";"));
    if (HasSimulation()) AddRecording(f, m_id, TimeName() + T(",") + name);
}

void TextOutputScalarUIElement::AddJavaScriptDrawCode(codefragment& f) { AddGraphDrawing(f, m_id, HasSimulation()); }

void TextOutputScalarUIElement::AddClearDataSets(codefragment& f) { AddDataSetClearing(f, m_id, HasSimulation()); }

void TextOutputScalarUIElement::AddHTML(codefragment& f) { AddOutputRows(f, m_id, m_label, HasSimulation(), m_model); }

void TextOutputScalarUIElement::CopyToModel(AppletModel* model) {
    // Goes through the adder, so the target model holds its own deep copy, renamed with the
    // target's output count, and this element's expression stays unchanged.
    model->AddTextOutput(m_scalar, m_label, m_number_format, false, false);
}

// ---- vector output ----

TextOutputVectorUIElement::TextOutputVectorUIElement(SymVector const& vector, int32_t number_format, AppletModel* model)
    : OutputVectorUIElement(vector), m_model(model) {
    m_number_format = number_format;
}

bool TextOutputVectorUIElement::HasSimulation() const { return ModelSimulates(m_model); }
CEString TextOutputVectorUIElement::TimeName() const { return ModelTimeName(m_model); }

void TextOutputVectorUIElement::AddJavaScriptDec(codefragment& f) { AddOutputDec(f, m_id, HasSimulation()); }

void TextOutputVectorUIElement::AddJavaScriptInit(codefragment& f) {
    // The label heads the x column and the y column gets an empty name, which makes three columns
    // with the time.
    AddOutputInit(f, m_id, HasSimulation(), 3, T("'") + scriptStringEscape(m_label) + T("',''"));
}

void TextOutputVectorUIElement::AddJavaScriptOutput(codefragment& f) {
    CEString x = PageScriptName(m_vector.x());
    CEString y = PageScriptName(m_vector.y());
    CEString fmt = ToFixedString();
    // Builds a text of the form (x, y), with the same number format for both components.
    f.Add(T("text") + m_id + T(".innerHTML = \"(\" + ") + x + T(".") + fmt + T(" + \", \" + ") + y + T(".") + fmt +
          T(" + \")\";"));
    if (HasSimulation()) AddRecording(f, m_id, TimeName() + T(",") + x + T(",") + y);
}

void TextOutputVectorUIElement::AddJavaScriptDrawCode(codefragment& f) { AddGraphDrawing(f, m_id, HasSimulation()); }

void TextOutputVectorUIElement::AddClearDataSets(codefragment& f) { AddDataSetClearing(f, m_id, HasSimulation()); }

void TextOutputVectorUIElement::AddHTML(codefragment& f) { AddOutputRows(f, m_id, m_label, HasSimulation(), m_model); }

void TextOutputVectorUIElement::CopyToModel(AppletModel* model) {
    model->AddTextVectorOutput(m_vector, m_label, m_number_format, false, false);
}

// ---- button-controlled outputs ----

void ButtonControlledTextOutputScalarUIElement::AddJavaScriptDec(codefragment& f) { AddButtonDec(f, m_id); }

void ButtonControlledTextOutputScalarUIElement::AddJavaScriptInit(codefragment& f) {
    // The binding must come first: the toggle lines set onclick on the button and hide the value
    // at once, so both variables must already hold their elements.
    AddButtonBinding(f, m_id);
    AddJavaScriptOnChange(f);
}

void ButtonControlledTextOutputScalarUIElement::AddJavaScriptOnChange(codefragment& f) { AddVisibilityToggle(f, m_id); }
void ButtonControlledTextOutputScalarUIElement::AddHTML(codefragment& f) { AddButtonRow(f, m_id, m_label); }

void ButtonControlledTextOutputScalarUIElement::CopyToModel(AppletModel* model) {
    // Passing true for the button makes the copy a button-controlled output again;
    // TextOutputScalarUIElement passes false here.
    model->AddTextOutput(m_scalar, m_label, m_number_format, true, false);
}

void ButtonControlledTextOutputVectorUIElement::AddJavaScriptDec(codefragment& f) { AddButtonDec(f, m_id); }

void ButtonControlledTextOutputVectorUIElement::AddJavaScriptInit(codefragment& f) {
    // The same order as in the scalar variant: bind the elements, then attach the handler and hide
    // the value.
    AddButtonBinding(f, m_id);
    AddJavaScriptOnChange(f);
}

void ButtonControlledTextOutputVectorUIElement::AddJavaScriptOnChange(codefragment& f) { AddVisibilityToggle(f, m_id); }
void ButtonControlledTextOutputVectorUIElement::AddHTML(codefragment& f) { AddButtonRow(f, m_id, m_label); }

void ButtonControlledTextOutputVectorUIElement::CopyToModel(AppletModel* model) {
    // Label and number format go along, and true keeps the button in the copy.
    model->AddTextVectorOutput(m_vector, m_label, m_number_format, true, false);
}
