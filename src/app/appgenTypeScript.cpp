// The applet model as a TypeScript class. The sections are the page
// writer's with member names; the module around them is ours.

#include <cmath>
#include <set>
#include <string>

#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "app/AppletModel.h"
#include "app/PageScript.h"
#include "app/appgen.h"
#include "codegen/CodeGenerator.h"

namespace {

CEString T(char const* text) { return CEString(text); }

// Raises the level after the brace, so what follows is indented one step deeper until the matching
// Close.
void Open(codefragment& fragment, char const* header) {
    fragment.Add(T(header));
    fragment.Add(T("{"));
    ++fragment.level;
}

void Close(codefragment& fragment, char const* separator) {
    // The test keeps the level from going below zero when a Close has no raised level to undo.
    if (fragment.level > 0) --fragment.level;
    fragment.Add(T("}"));
    fragment.Add(T(separator));
}

// The mark stays on the scalars and whatever they are built from until it is cleared, so a call
// with true needs a later call with false.
void SetUseThis(SymScalarList& list, bool flag) {
    SetUseThisFunctional mark(flag);
    list.RecursiveApplyFunctional(mark);
}

// Gives a scratch fragment with its own level. Its text is later appended to the real fragment,
// whose level is not disturbed by what was written into the scratch one.
codefragment Fresh(int level) {
    codefragment f;
    f.indent_unit = T("    ");
    f.level = level;
    return f;
}

} // namespace

TypeScriptGenerator::TypeScriptGenerator(AppletModel* model, CEString const& title, bool fixed_aspect_ratio,
                                         bool credit_line, bool drag_solving)
    : JavaScriptGenerator(model, title, fixed_aspect_ratio, credit_line, drag_solving) {}

// With no_let false the line is a private member declaration for the class body; with true it is a
// bare assignment for use inside a method, as in AddResetSimulation.
void TypeScriptGenerator::AddParameterDeclaration(SymScalar const& scalar, codefragment& fragment, bool no_let) {
    SCReal const& value = scalar.RealValue();
    CEString value_text = PageScriptValue(value);
    fragment.Add(T(no_let ? "" : "private ") + PageScriptName(scalar) + T(" = ") + value_text + T(";"));
}

void TypeScriptGenerator::AddDrawShapes(codefragment& f) {
    AddDrawShapes2D(f);
    AddDrawShapes3D(f);
    // Both drawing methods are written whatever the model holds, and this one chooses between them
    // at run time by this._isThreeD.
    Open(f, " protected drawShapes(TranMat, InvTranMat, wrld, ctx) ");
    f.Add(T("if (this._isThreeD) this.drawShapes3D(TranMat,wrld);"));
    f.Add(T("else this.drawShapes2D(TranMat, InvTranMat, wrld, ctx);"));
    // Closed by hand because Close would add a separator line.
    if (f.level > 0) --f.level;
    f.Add(T("}"));
}

void TypeScriptGenerator::AddDrawShapes2D(codefragment& f) {
    Open(f, " protected drawShapes2D(TranMat, InvTranMat, wrld, ctx)");
    codefragment locals = Fresh(0);
    m_model->GetLocalVariableInitialization(locals, true, true, nullptr);
    f.text += locals.text;
    m_model->AddTypeScriptDrawCode(f);
    Outputs().AddTypeScriptDrawCode(f);
    // Same condition as in AddPointTraces, which creates the interactiveTraces array only when
    // there is at least one trace.
    if (m_model->m_objects.NPointTraces() > 0) f.Add(T("\tdrawInteractiveTraces(TranMat, ctx);"));
    Close(f, "  ");
}

// The 3-D scene has no 2-D context, so the interactive traces are not drawn in it.
void TypeScriptGenerator::AddDrawShapes3D(codefragment& f) {
    Open(f, "protected drawShapes3D(TranMat, wrld)");
    f.Add(T("let attachmentColor = 0xa62c2b;"));
    f.Add(T("let lineZ = -19.9;"));
    f.Add(T("let pointDelta = 0.0001;"));
    codefragment locals = Fresh(0);
    m_model->GetLocalVariableInitialization(locals, true, true, nullptr);
    f.text += locals.text;
    m_model->AddTypeScriptDraw3DCode(f);
    Outputs().AddTypeScriptDraw3DCode(f);
    Close(f, "  ");
}

void TypeScriptGenerator::AddControls(codefragment& f) {
    // The inputs supply just the constructor's arguments between the two parentheses. The variable
    // is local to createControls, so AddTypeScriptModule adds a line that copies it to the
    // instance.
    f.Add(T("var dragHandlesList = new Array("));
    Inputs().AddTSDragHandleDec(f);
    f.Add(T(");"));
    Inputs().AddJSNumericIODeclaration(f);
    f.Add(T(" "));
    Outputs().AddJSNumericIODeclaration(f);
    f.Add(T(" "));
}

void TypeScriptGenerator::AddPointTraces(codefragment& f) {
    int const n = m_model->m_objects.NPointTraces();
    // The count is declared even when it is 0; only the array and its entries are left out then.
    f.Add(T("var nInteractiveTraces = ") + CEString(std::to_string(n)) + T(";"));
    if (n <= 0) return;
    f.Add(T("var interactiveTraces = new Array(nInteractiveTraces);"));
    m_model->m_objects.AddInteractiveTraces(f);
}

void TypeScriptGenerator::AddUpdateInputs(codefragment& f) {
    f.Add(T("protected updateInputs()"));
    f.Add(T("{"));
    Inputs().AddTypeScriptUpdateInputs(f);
    f.Add(T("}"));
    f.Add(T(" "));
}

void TypeScriptGenerator::AddUpdateInputsOnMove(codefragment& f) {
    f.Add(T("protected updateInputsOnMouseMove(updateAll)"));
    f.Add(T("{"));
    Inputs().AddTypeScriptUpdateInputsOnMove(f);
    f.Add(T("}"));
    f.Add(T(" "));
}

void TypeScriptGenerator::AddUpdateOutputs(codefragment& f) {
    f.Add(T("function updateOutputs()"));
    f.Add(T("{"));
    Inputs().AddTypeScriptUpdateOutputs(f);
    Outputs().AddTypeScriptUpdateOutputs(f);
    f.Add(T("}"));
    f.Add(T(" "));
}

// The suffix becomes part of the procedure's name, and an empty one also limits the local
// initialisation to assignments. The locals are built at level 1 because they go inside the
// procedure that GenerateCode writes.
void TypeScriptGenerator::AddRecalcGeometry(codefragment& f, CEString const& suffix) {
    codefragment procedure = Fresh(0);
    JavaScriptAppletCodeGenerator generator;
    Inputs().AddToCodeGenerator(generator);
    codefragment locals = Fresh(1);
    m_model->GetLocalVariableInitialization(locals, suffix.empty(), true, nullptr);
    generator.GenerateCode(T("recalcGeometry") + suffix, m_internal_outputs, procedure, locals, true);
    f.text += procedure.text;
    f.Add(T(" "));
}

void TypeScriptGenerator::AddResetSimulation(codefragment& f) {
    Open(f, "protected resetSimulation()");
    // The mark is set only around the assignments, so that they address the instance's members,
    // and is cleared at once because other sections write the same scalars by their bare names.
    SetUseThis(m_internal_inputs, true);
    AddParameterDeclarations(m_internal_inputs, f, true);
    SetUseThis(m_internal_inputs, false);
    Inputs().AddResetSimulation(f, true);
    Outputs().AddResetSimulation(f, true);
    // advanceSimulation hands this object to the integrator at each step, so a reset replaces it
    // to drop the step state of the earlier run.
    f.Add(T("this.RKStepInfo = new RungeKuttaStepInfo(0,1,64);"));
    Close(f, "  ");
}

// Each pass runs over the outputs from 0 and then over the inputs from where
// the outputs stopped; the total is the state size.
void TypeScriptGenerator::AddAdvanceSimulation(codefragment& f) {
    SymScalar time = m_model->m_simulation_time;
    Open(f, "protected advanceSimulation(InternalMechanicsDT):boolean");
    // An arrow function keeps the method's own this, so the member accesses and the recalculation
    // still reach the instance when RungeKutta calls it back.
    f.Add(T("var InternalMechanicsF = (InternalMechanicsT,InternalMechanicsY,InternalMechanicsDY) => "));
    f.Add(T("{"));
    ++f.level;
    // A model without a simulation time variable has its time kept in a member named tau.
    f.Add(T("this.") + (time.GetRValue() ? PageScriptName(time) : T("tau")) + T(" = InternalMechanicsT;"));
    // The inner call runs first, so the outputs take the first slots. If they use 2 and the inputs
    // 3, the outputs hold 0 and 1, the inputs 2 to 4, and n is 5. The other passes nest the same
    // way, which keeps each slot with the same variable.
    int const n = Inputs().AddMechanicsPass1(f, Outputs().AddMechanicsPass1(f, 0, true), true);
    // Stands between the first two passes so that the second sees geometry recalculated for the
    // state and time being evaluated.
    f.Add(T("this.recalcGeometry();"));
    Inputs().AddMechanicsPass2(f, Outputs().AddMechanicsPass2(f, 0, true), true);
    if (f.level > 0) --f.level;
    f.Add(T("}"));
    f.Add(T("var InternalMechanicsY = new Array();"));
    // The third pass comes before the integrator call, which takes InternalMechanicsY as its
    // state, and the fourth comes after it, when the step has been made.
    Inputs().AddMechanicsPass3(f, Outputs().AddMechanicsPass3(f, 0, true), true);
    f.Add(T("var InternalMechanicsDY = this.RungeKutta(") + CEString(std::to_string(n)) +
          T(",InternalMechanicsF,InternalMechanicsY,InternalMechanicsDT,this.RKStepInfo);"));
    Inputs().AddMechanicsPass4(f, Outputs().AddMechanicsPass4(f, 0, true), true);
    f.Add(T("return true;"));
    Close(f, "  ");
}

// Keeps ASCII letters, underscores and digits, and drops digits until a first letter or underscore
// is found, since an identifier cannot start with one. "3D Pump 2" gives DPump2, while "2024"
// leaves nothing and gives App.
CEString TypeScriptGenerator::ClassName(CEString const& title) {
    CEString name;
    for (wchar_t c : title) {
        bool const letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
        bool const digit = c >= L'0' && c <= L'9';
        if (letter || (digit && !name.empty())) name += c;
    }
    return name.empty() ? T("App") : name;
}

// The sections keep their own forms. The member declarations and the
// "protected" methods stand in the class body; the "var" lines of the
// controls and traces open the method that creates the handles; the
// procedures written as "function" (the outputs' update and the
// recalculation) stand inside the method of the same name, which calls them
// on the instance. The page-form lines that the sections keep (the local
// initialisations, the page drawing of polygons, arcs and curves, the
// controls' page code) find their names at module level, where the figure's
// variables are declared once more with their start values and the
// controls' page declarations are written once more.
void TypeScriptGenerator::AddTypeScriptModule(codefragment& f) {
    ComputeInputsOutputsParameters();
    CreateDragHandleList();
    SymScalarList mechanical;
    Inputs().GetMechanicalVars(mechanical);
    // Mechanical variables missing from the inputs are added, so that they too are declared as
    // members and set back by resetSimulation. The inner loop reads the count afresh, so a
    // variable that occurs twice in the mechanical list is added once.
    for (int i = 0; i < mechanical.Count(); ++i) {
        SymScalar const& item = *mechanical.Item(i);
        bool known = false;
        for (int j = 0; j < m_internal_inputs.Count() && !known; ++j)
            known = m_internal_inputs.Item(j)->GetRValue() == item.GetRValue();
        if (!known) m_internal_inputs.add(item);
    }
    SymScalarList computed;
    for (SymScalarList* list : {&m_internal_inputs, &m_internal_outputs})
        for (int i = 0; i < list->Count(); ++i) computed.add(*list->Item(i));
    // Comes after the mechanical variables have joined the inputs, so objects that depend on them
    // count as computed. It also precedes every section that asks the model for code.
    MakeOrphanedObjectsInert(computed);

    f.Add(T("// Page-form names"));
    // Shared by both loops below: a second let of the same name in one scope is an error, so the
    // first declaration wins and later ones are skipped.
    std::set<CEString> declared;
    for (SymScalarList* list : {&m_internal_inputs, &m_internal_outputs}) {
        for (int i = 0; i < list->Count(); ++i) {
            SymScalar const& item = *list->Item(i);
            CEString const name = PageScriptName(item);
            if (!declared.insert(name).second) continue;
            SCReal const& value = item.RealValue();
            CEString value_text = PageScriptValue(value);
            f.Add(T("let ") + name + T(": any = ") + value_text + T(";"));
        }
    }
    // Only the names are wanted here and the text is thrown away. Both forms of the initialisation
    // are run so that a name used by either gets a declaration; it has no start value because the
    // drawing and recalculation code assigns it.
    for (bool assignments_only : {true, false}) {
        codefragment ignored = Fresh(0);
        CEStringList names;
        m_model->GetLocalVariableInitialization(ignored, assignments_only, true, &names);
        CEStringListIterator it(names);
        for (CEString* name = it.Head(); name; name = it.Next())
            if (declared.insert(*name).second) f.Add(T("let ") + *name + T(": any;"));
    }
    {
        JavaScriptAppletCodeGenerator generator;
        Inputs().AddToCodeGenerator(generator);
        m_model->AddJavaScriptDeclarationCode(f, &generator);
    }
    Inputs().AddJSNumericIODeclaration(f);
    Outputs().AddJSNumericIODeclaration(f);
    f.Add(T(" "));

    f.Add(T("export class ") + ClassName(m_title) + T(" extends GeomApplet {"));
    ++f.level;
    f.Add(T("private FIXED_ASPECT_RATIO = ") + T(m_fixed_aspect_ratio ? "1" : "0") + T(";"));
    f.Add(T("private FIXED_BOUNDS = ") + T(m_model->m_automatic_bounds ? "0" : "1") + T(";"));
    f.Add(T("// Internal inputs"));
    AddParameterDeclarations(m_internal_inputs, f, false);
    f.Add(T("// Internal outputs"));
    AddParameterDeclarations(m_internal_outputs, f, false);
    f.Add(T(" "));
    Open(f, "constructor()");
    // A derived class must call super before it touches this, so the controls are created
    // afterwards.
    f.Add(T("super();"));
    f.Add(T("this.createControls();"));
    Close(f, " ");
    Open(f, "protected createControls(): void");
    AddControls(f);
    AddPointTraces(f);
    // The handles were built in a local variable, which would be lost when the method returns.
    f.Add(T("this.dragHandlesList = dragHandlesList;"));
    Close(f, " ");
    AddUpdateInputs(f);
    AddUpdateInputsOnMove(f);
    Open(f, "protected updateOutputs(): void");
    AddUpdateOutputs(f);
    // The line above only declares a nested function. A plain call would leave this undefined, as
    // class bodies run in strict mode, so the instance is passed explicitly; recalcGeometry below
    // is called the same way.
    f.Add(T("updateOutputs.call(this);"));
    Close(f, " ");
    Open(f, "protected recalcGeometry(): void");
    AddRecalcGeometry(f, CEString());
    f.Add(T("recalcGeometry.call(this);"));
    Close(f, " ");
    AddDrawShapes(f);
    // Models without a simulation get neither method, and so no RKStepInfo member is assigned for
    // them.
    if (m_model->m_has_simulation) {
        AddAdvanceSimulation(f);
        AddResetSimulation(f);
    }
    if (f.level > 0) --f.level;
    f.Add(T("}"));
}
