// The Mathematica dynamic module: a panel holding a DynamicModule whose
// locals are the figure's parameters and computed quantities, with a column
// of controls above a dynamic drawing in which drag handles are locators.

#include "algebra/SymScalarList.h"
#include "app/AppletGenerator.h"
#include "app/AppletModel.h"
#include "app/UIElement.h"
#include "codegen/CodeGenerator.h"

namespace {

// Drops a comma that the text ends with (blanks after it too), so that no
// list element stays empty.
void DropTrailingComma(codefragment& f) {
    size_t end = f.text.size();
    while (end > 0 && (f.text[end - 1] == L' ' || f.text[end - 1] == L'\n')) --end;
    if (end > 0 && f.text[end - 1] == L',') f.text.erase(end - 1, 1);
}

} // namespace

int AppletGenerator::CreateMathematicaDynamicModule(codefragment& f) {
    if (!ComputeInputsOutputsParameters()) return 0;
    f.Add(CEString("Panel@DynamicModule[ {"));
    bool pending_comma = false;
    if (Inputs().Count() > 0 && Inputs().AddParametersToMathematicaModule(f)) {
        f.text += CEString(",");
        pending_comma = true;
    }
    size_t const before_locals = f.text.size();
    m_model->m_objects.AddMathematicaLocalDeclarations(f);
    MathematicaDynamicModuleCodeGenerator generator;
    generator.body_indent = CodeGenerator::tab;
    codefragment prefix;
    prefix.indent_unit = f.indent_unit;
    generator.GenerateCode(CEString(), m_internal_outputs, f, prefix, false);
    if (m_internal_outputs.Count() == 0) {
        // Nothing computed: the code generator writes no variable and so does
        // not close the list opened above.
        if (pending_comma && f.text.size() == before_locals) DropTrailingComma(f);
        f.text += CEString("},");
    }
    Inputs().AddGeometryComputationToMathematicaModule(f);
    m_model->m_objects.AddMathematicaFunctions(f);
    f.Add(CEString("Column@{"));
    // A list whose controls write no row (drag handles) adds no comma either.
    for (UIElementList* list : {&Inputs(), &Outputs()}) {
        if (list->Count() == 0) continue;
        size_t const before = f.text.size();
        list->AddToMathematicaModule(f);
        if (f.text.size() != before) f.text += CEString(",");
    }
    f.Add(CEString("Dynamic@Show[Graphics[{"));
    size_t const drawing = f.text.size();
    m_model->AddMathematicaDrawCode(f);
    Inputs().AddToMathematicaGraphics(f);
    // Locators after an empty drawing: their leading comma would start the
    // list with an empty element.
    size_t first = drawing;
    while (first < f.text.size() && (f.text[first] == L' ' || f.text[first] == L'\n')) ++first;
    if (first < f.text.size() && f.text[first] == L',') f.text.erase(first, 1);
    // The drawing list is one list: an entry that ends with a comma before
    // the closing brace would add an empty element.
    DropTrailingComma(f);
    f.text += CEString("}]");
    m_model->AddToMathematicaShow(f);
    f.text += CEString("]");
    f.text += CEString("}]");
    return 1;
}
