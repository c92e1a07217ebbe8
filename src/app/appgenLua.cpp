// The Lua script of an applet model: the frame of settings, variables and
// host functions, filled by the model's objects and its controls.

#include <cmath>

#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "app/AppletGenerator.h"
#include "app/AppletModel.h"
#include "app/LuaScript.h"
#include "app/PageScript.h"
#include "app/UIElement.h"
#include "codegen/CodeGenerator.h"

namespace {

// Ends a function of the script at level 0, then its separator line.
void CloseFunction(codefragment& fragment, char const* separator) {
    fragment.level = 0;
    fragment.Add(CEString("end"));
    fragment.Add(CEString(separator));
}

// The start index of both update functions: the random button is entry 1.
int FirstIndex(UIElementList const& inputs) { return inputs.HaveRandom() ? 1 : 0; }

} // namespace

// Writes global aliases so that the rest of the script can call sin(x) or sqrt(x) without the math
// prefix. The angle unit is settled here alone: m_radians picks plain aliases, otherwise wrappers
// convert from and to degrees.
void LuaGenerator::AddMathFunctions(codefragment& f) {
    if (m_radians) {
        for (char const* name : {"sin", "cos", "tan", "asin", "acos", "atan"})
            f.Add(CEString(name) + CEString(" = math.") + CEString(name));
    } else {
        // The argument is converted before the call, so sin(90) runs math.sin(math.rad(90)) and
        // gives 1.
        for (char const* name : {"sin", "cos", "tan"})
            f.Add(CEString(name) + CEString(" = function(x) return math.") + CEString(name) +
                  CEString("(math.rad(x)) end"));
        // The inverses convert the result instead: asin(1) runs math.deg(math.asin(1)) and gives
        // 90.
        for (char const* name : {"asin", "acos", "atan"})
            f.Add(CEString(name) + CEString(" = function(x) return math.deg(math.") + CEString(name) +
                  CEString("(x)) end"));
    }
    // None of these takes or returns an angle in the chosen unit, so both modes share the plain
    // aliases.
    for (char const* name : {"sinh", "cosh", "tanh", "log", "log10", "exp", "sqrt", "pow", "abs"})
        f.Add(CEString(name) + CEString(" = math.") + CEString(name));
}

// Writes the scalar's present value into the script as text, which makes it the start value of
// that variable when the script loads.
void LuaGenerator::AddParameterDeclaration(SymScalar const& scalar, codefragment& f) {
    SCReal const& value = scalar.RealValue();
    CEString text = PageScriptValue(value);
    f.Add(LuaScriptName(scalar) + CEString(" = ") + text);
}

void LuaGenerator::AddParameterDeclarations(SymScalarList& scalars, codefragment& f) {
    for (int i = 0; i < scalars.Count(); ++i) AddParameterDeclaration(*scalars.Item(i), f);
}

// Walks the internal input and output lists, so ComputeInputsOutputsParameters has to run first,
// as it does in AddLua.
void LuaGenerator::AddVars(codefragment& f) {
    f.Add(CEString("-- Internal inputs"));
    AddParameterDeclarations(m_internal_inputs, f);
    f.Add(CEString("  "));
    f.Add(CEString("-- Internal outputs"));
    AddParameterDeclarations(m_internal_outputs, f);
    f.Add(CEString("  "));
    f.Add(CEString("-- Declaration code"));
    LuaCodeGenerator generator;
    // The inputs are registered before the model gets the generator to write its declaration code
    // with.
    Inputs().AddToCodeGenerator(generator);
    m_model->AddLuaDeclarationCode(f, &generator);
}

void LuaGenerator::MakeOrphanedObjectsInert(SymScalarList& known) { m_model->m_objects.PerhapsMakeInert(known); }

// Returns true so that the caller knows an entry now stands in the table. The comma goes straight
// into f.text because Add would give it a line of its own. AddControls calls this first, with
// entry_written still false, so no comma is written there.
bool LuaGenerator::AddRandomButtonControl(codefragment& f, bool entry_written) {
    if (entry_written) f.text += CEString(",");
    f.Add(CEString("{ type = \"randomButton\","));
    f.Add(CEString("}"));
    return true;
}

void LuaGenerator::AddControls(codefragment& f) {
    f.Add(CEString("DELTA_MULTIPLIER = 1"));
    f.Add(CEString("function addControls()"));
    f.level = 1;
    f.Add(CEString("controlArray = {"));
    f.level = 2;
    bool written = false;
    if (Inputs().HaveRandom()) written = AddRandomButtonControl(f, written);
    Inputs().AddLuaControls(f, written);
    Outputs().AddLuaControls(f, written);
    // Set outright, not decremented, so the closing brace lands at level 1 whatever level the
    // control writers leave. The resets to 0 below do the same for the declarations, which stand
    // outside the function.
    f.level = 1;
    f.Add(CEString("}"));
    CloseFunction(f, " ");
    Inputs().AddLuaNumericIODeclaration(f);
    f.level = 0;
    f.Add(CEString(" "));
    Outputs().AddLuaNumericIODeclaration(f);
    f.level = 0;
    f.Add(CEString(" "));
}

void LuaGenerator::AddUpdateInputs(codefragment& f) {
    f.Add(CEString("function updateInputs()"));
    f.level = 1;
    // controlArray is a global that addControls assigns. Until that has run it is nil, and the
    // guard turns the update into a no-op instead of an error.
    f.Add(CEString("if controlArray ~= nil then"));
    f.level = 2;
    Inputs().AddLuaUpdateInputs(f);
    f.level = 1;
    f.Add(CEString("end"));
    CloseFunction(f, " ");
}

void LuaGenerator::AddUpdateOutputs(codefragment& f) {
    f.Add(CEString("function updateOutputs()"));
    f.level = 1;
    f.Add(CEString("if controlArray ~= nil then"));
    f.level = 2;
    // The inputs return the index at which the outputs go on. This follows the order of the table
    // in addControls (random button, inputs, outputs), so a change of order there has to be made
    // here too.
    int index = Inputs().AddLuaUpdateOutputs(f, FirstIndex(Inputs()));
    Outputs().AddLuaUpdateOutputs(f, index);
    f.level = 1;
    f.Add(CEString("end"));
    CloseFunction(f, " ");
}

void LuaGenerator::AddRecalcGeometry(codefragment& f) {
    LuaAppletCodeGenerator generator;
    Inputs().AddToCodeGenerator(generator);
    codefragment body;
    codefragment prefix;
    generator.GenerateCode(CEString("recalcGeometry"), m_internal_outputs, body, prefix, false);
    // The generated body already holds whole lines, so its text is appended as it stands. The
    // prefix is passed in empty and adds nothing of its own.
    f.text += body.text;
    f.level = 0;
    f.Add(CEString(" "));
}

void LuaGenerator::AddComputeGeometry(codefragment& f) {
    f.Add(CEString("function computeGeometry( )"));
    f.level = 1;
    // The recalculation comes first so that the model's compute code works from up-to-date
    // internal outputs.
    f.Add(CEString("recalcGeometry();"));
    m_model->AddLuaComputeCode(f);
    CloseFunction(f, " ");
}

void LuaGenerator::AddSetMinBounds(codefragment& f) {
    f.Add(CEString("function setMinBounds(wrld)"));
    f.level = 1;
    // Automatic bounds come from code that the model writes. Fixed bounds need only two opposite
    // corners: a world of x -5 to 5 and y -3 to 3 extends wrld by (-5, 3) and then by (5, -3).
    if (m_model->m_automatic_bounds) {
        m_model->AddLuaBoundsCode(f);
    } else {
        s_region const& w = m_model->m_world_bounds;
        f.Add(CEString("wrld:extend(") + LuaScriptFixed(w.xmin.AsDouble()) + CEString(", ") +
              LuaScriptFixed(w.ymax.AsDouble()) + CEString(")"));
        f.Add(CEString("wrld:extend(") + LuaScriptFixed(w.xmax.AsDouble()) + CEString(", ") +
              LuaScriptFixed(w.ymin.AsDouble()) + CEString(")"));
    }
    CloseFunction(f, " ");
}

void LuaGenerator::AddDrawShapes(codefragment& f) {
    f.Add(CEString("function drawShapes(TranMat, InvTranMat, wrld, ctx)"));
    f.level = 1;
    m_model->AddLuaDrawCode(f);
    CloseFunction(f, "  ");
}

void LuaGenerator::AddInit(codefragment& f) {
    f.Add(CEString("function init()"));
    f.level = 1;
    Inputs().AddLuaInit(f);
    Outputs().AddLuaInit(f);
    f.level = 1;
    // The full update is written after the start-up lines of both control lists, so it runs once
    // they have been carried out.
    f.Add(
        CEString("doFullUpdate(commonGlobal.world, commonGlobal.screenBox, commonGlobal.canvas, "
                 "commonGlobal.context, commonGlobal.world2Screen, commonGlobal.screen2World);"));
    f.Add(CEString(" "));
    Inputs().AddLuaOnChange(f, m_model->m_automatic_bounds);
    CloseFunction(f, " ");
}

void LuaGenerator::CreateDragHandleList() {
    // The list must be filled from the inputs before the model marks handles from it.
    Inputs().AddDragHandle(m_drag_handles);
    m_model->MarkDragHandles(m_drag_handles);
}

int LuaGenerator::AddLua(codefragment& f) {
    // On failure the result is 0 and the fragment is left untouched; 1 means that the whole script
    // was added.
    if (!ComputeInputsOutputsParameters()) return 0;
    f.level = 0;
    AddMathFunctions(f);
    f.Add(CEString("FIXED_ASPECT_RATIO = ") + CEString(m_fixed_aspect_ratio ? "1" : "0"));
    // The flag is the reverse of the model's setting: automatic bounds write 0, fixed bounds write
    // 1.
    f.Add(CEString("FIXED_BOUNDS = ") + CEString(m_model->m_automatic_bounds ? "0" : "1"));
    f.Add(CEString("BACKGROUND_COLOR = ") + AppletGeometryObject::MakeLuaColor(m_model->m_background_red,
                                                                               m_model->m_background_green,
                                                                               m_model->m_background_blue));
    AddVars(f);
    f.level = 0;

    SymScalarList known;
    for (int i = 0; i < m_internal_inputs.Count(); ++i) known.add(*m_internal_inputs.Item(i));
    // A scalar in both lists is entered once: inputs a, b and outputs b, c give a, b, c.
    for (int i = 0; i < m_internal_outputs.Count(); ++i)
        if (!known.contains_identical_entity(*m_internal_outputs.Item(i))) known.add(*m_internal_outputs.Item(i));
    // Has to come before the sections below, which ask the model for its compute, bounds and draw
    // code.
    MakeOrphanedObjectsInert(known);

    AddControls(f);
    AddUpdateInputs(f);
    AddUpdateOutputs(f);
    AddRecalcGeometry(f);
    AddComputeGeometry(f);
    AddSetMinBounds(f);
    AddDrawShapes(f);
    AddInit(f);
    return 1;
}
