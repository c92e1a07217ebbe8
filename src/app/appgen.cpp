#include "app/appgen.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "algebra/GeometryRValue.h"
#include "algebra/RValue.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "app/AppletGeometryObject.h"
#include "app/AppletModel.h"
#include "app/GeometryAppletModel.h"
#include "app/PageScript.h"
#include "app/UIElement.h"
#include "app/appgenStrings.h"
#include "base/AddressSet.h"
#include "base/Downcast.h"
#include "base/Utility.h"
#include "codegen/CodeGenerator.h"

namespace {

// Appends the items of from whose node neither to nor an earlier item holds;
// seen holds the nodes of to. Membership only: the order is the lists'.
void AppendNewNodes(SymScalarList& to, SymScalarList const& from, AddressSet& seen) {
    for (int i = 0; i < from.Count(); ++i) {
        SymScalar const& item = *from.Item(i);
        if (seen.insert(item.GetRValue())) to.add(item);
    }
}

AddressSet NodesOf(SymScalarList const& list) {
    AddressSet nodes;
    for (int i = 0; i < list.Count(); ++i) nodes.insert(list.Item(i)->GetRValue());
    return nodes;
}

// Plain variables are canonically equal exactly when their names are.
bool IsPlainVariable(SymScalar const& item) { return item->IsNonIntermediateVariable(); }
CEString VariableKey(SymScalar const& item) { return As<RVVariable>(item.GetRValue())->Name().AsString(); }

void Close(codefragment& fragment, char const* separator) {
    if (fragment.level > 0) --fragment.level;
    fragment.Add(CEString("}"));
    fragment.Add(CEString(separator));
}

void Open(codefragment& fragment, char const* header) {
    fragment.Add(CEString(header));
    fragment.Add(CEString("{"));
    ++fragment.level;
}

// A measurement written from the page's own forms of the objects it measures; any other from
// the figure's closed form, when every variable it reads is one the page computes; an empty
// handle (no number) for one written neither way.
SymScalar PageMeasurement(SymScalar const& measurement, AppletModel const& model,
                          std::unordered_set<CEString> const& page_names) {
    SymScalar const none{static_cast<RValue*>(nullptr)};
    if (model.m_page_forms) {
        SymScalar from_objects = PageMeasurementOfObjects(
            measurement,
            [&model](SymScalar const& operand, PageForm& form) { return model.m_page_forms(model, operand, form); });
        if (from_objects.GetRValue()) return from_objects;
    }
    SymScalar closed = MeasuredClosedForm(measurement);
    if (!closed.GetRValue()) return none;
    OrderedSymScalarSet variables;
    SymScalar(closed).VarList(&variables);
    for (int i = 0; i < variables.Count(); ++i)
        if (!page_names.count(PageScriptName(*variables.Item(i)))) return none;
    return closed;
}

} // namespace

bool WritePageMeasurements(AppletModel const& model, SymScalarList& outputs, SymScalarList& more) {
    // Gathering the page's names walks every output and joins its variables of one name: a page
    // whose values measure nothing is left as it is at once.
    if (!HoldMeasurements({&outputs, &more})) return true;
    SymScalarList all, inputs, locals;
    AddressSet met;
    AppendNewNodes(all, outputs, met);
    AppendNewNodes(all, more, met);
    JavaAppletCodeGenerator names;
    names.GetInputsAndLocals(all, inputs, locals);
    std::unordered_set<CEString> page_names;
    for (SymScalarList const* list : {&inputs, &locals})
        for (int i = 0; i < list->Count(); ++i) page_names.insert(PageScriptName(*list->Item(i)));
    MeasurementWriter const writer = [&model, &page_names](SymScalar const& measurement) {
        return PageMeasurement(measurement, model, page_names);
    };
    bool kept = false;
    WriteMeasurementsInClosedForm({&outputs, &more}, writer, &kept);
    return !kept;
}

// ---- GenericAppletGenerator ----

UIElementList& GenericAppletGenerator::Inputs() const { return m_model->m_inputs; }
UIElementList& GenericAppletGenerator::Outputs() const { return m_model->m_outputs; }

bool GenericAppletGenerator::ComputeInputsOutputsParameters() {
    m_model->GetGeometryOutputs(m_internal_outputs);
    m_model->GetExternalOutputs(m_external_outputs);
    WritePageMeasurements(*m_model, m_internal_outputs, m_external_outputs);

    SymScalarList working;
    AddressSet seen;
    AppendNewNodes(working, m_internal_outputs, seen);
    AppendNewNodes(working, m_external_outputs, seen);

    JavaAppletCodeGenerator collector;
    SymScalarList locals;
    collector.GetInputsAndLocals(working, m_internal_inputs, locals);

    SymScalarList found;
    ComputeInputs(m_external_outputs, found);

    AddressSet computed = NodesOf(m_internal_outputs);
    AppendNewNodes(m_internal_outputs, m_external_outputs, computed);
    return true;
}

void GenericAppletGenerator::ComputeInputs(SymScalarList& candidates, SymScalarList& found) {
    std::unordered_set<CEString> input_names;
    for (int i = 0; i < m_internal_inputs.Count(); ++i) {
        SymScalar const& input = *m_internal_inputs.Item(i);
        if (IsPlainVariable(input)) input_names.insert(VariableKey(input));
    }
    SymScalarList rest;
    SymScalar candidate;
    while (candidates.pop(candidate)) {
        bool is_input = IsPlainVariable(candidate) && input_names.count(VariableKey(candidate)) > 0;
        (is_input ? found : rest).add(candidate);
    }
    candidates.Swap(rest);
}

void GenericAppletGenerator::CreateInputUIElements(SymScalarList& scalars, UIElementList& list) {
    for (int i = 0; i < scalars.Count(); ++i) {
        auto* box = new TextInputScalarUIElement(*scalars.Item(i));
        box->m_initial_value = scalars.Item(i)->RealValue();
        box->m_number_format = m_number_format;
        list.Append(box);
    }
}

void GenericAppletGenerator::CreateOutputUIElements(SymScalarList& scalars, UIElementList& list) {
    for (int i = 0; i < scalars.Count(); ++i)
        list.Append(new TextOutputScalarUIElement(*scalars.Item(i), m_number_format, nullptr));
}

// ---- JavaScriptGenerator ----

JavaScriptGenerator::JavaScriptGenerator(AppletModel* model, CEString const& title, bool fixed_aspect_ratio,
                                         bool credit_line, bool drag_solving)
    : GenericAppletGenerator(model),
      m_title(title),
      m_fixed_aspect_ratio(fixed_aspect_ratio),
      m_credit_line(credit_line),
      m_drag_solving(drag_solving) {}

JavaScriptGenerator::~JavaScriptGenerator() = default;

void JavaScriptGenerator::AddParameterDeclaration(SymScalar const& scalar, codefragment& fragment, bool no_let) {
    SCReal const& value = scalar.RealValue();
    CEString value_text = PageScriptValue(value);
    fragment.Add(CEString(no_let ? "" : "let ") + PageScriptName(scalar) + CEString(" = ") + value_text +
                 CEString(";"));
}

void JavaScriptGenerator::AddParameterDeclarations(SymScalarList& scalars, codefragment& fragment, bool no_let) {
    for (int i = 0; i < scalars.Count(); ++i) AddParameterDeclaration(*scalars.Item(i), fragment, no_let);
}

// Each pass runs over the outputs from 0 and then over the inputs from where
// the outputs stopped; the total is the state size.
void JavaScriptGenerator::AddAdvanceSimulation(codefragment& f) {
    CEString const time = PageScriptName(m_model->m_simulation_time);
    Open(f, "function advanceSimulation(InternalMechanicsDT)");
    f.Add(CEString("let InternalMechanicsF = function(InternalMechanicsT,InternalMechanicsY,InternalMechanicsDY)"));
    f.Add(CEString("{"));
    ++f.level;
    f.Add(time + CEString(" = InternalMechanicsT;"));
    int n = Inputs().AddMechanicsPass1(f, Outputs().AddMechanicsPass1(f, 0, false), false);
    f.Add(CEString("recalcGeometry();"));
    Inputs().AddMechanicsPass2(f, Outputs().AddMechanicsPass2(f, 0, false), false);
    if (f.level > 0) --f.level;
    f.Add(CEString("}"));
    f.Add(CEString("let InternalMechanicsY = new Array();"));
    Inputs().AddMechanicsPass3(f, Outputs().AddMechanicsPass3(f, 0, false), false);
    f.Add(CEString("let InternalMechanicsDY = RungeKutta(") + CEString(std::to_string(n)) +
          CEString(",InternalMechanicsF,InternalMechanicsY,InternalMechanicsDT,RKStepInfo);"));
    Inputs().AddMechanicsPass4(f, Outputs().AddMechanicsPass4(f, 0, false), false);
    // The figure is drawn at the time the state has reached, whatever time the integrator's
    // last evaluation looked at.
    f.Add(time + CEString(" = RKStepInfo.t;"));
    Close(f, "  ");
}

// The relations the page judges its figure by: one entry a line, true while it holds; and the
// points it keeps between the ends of their segments, put at their shares where a recalculation
// places them beyond an end, which says whether it moved one.
void JavaScriptGenerator::AddFigureRelations(codefragment& f) {
    if (!m_model->m_segment_shares.empty()) {
        Open(f, "function qzKeepOnSegments()");
        f.Add(CEString("let moved = false;"));
        for (CEString const& share : m_model->m_segment_shares) f.Add(share);
        f.Add(CEString("return moved;"));
        Close(f, "  ");
    }
    if (m_model->m_relation_checks.empty()) return;
    Open(f, "function qzFigureRelations(qzAuditLength, qzAuditRatio)");
    f.Add(CEString("return ["));
    ++f.level;
    for (auto const& check : m_model->m_relation_checks) {
        f.Add(CEString("// ") + check.relation);
        f.Add(check.expression + CEString(","));
    }
    if (f.level > 0) --f.level;
    f.Add(CEString("];"));
    Close(f, "  ");
}

void JavaScriptGenerator::AddResetSimulation(codefragment& f) {
    Open(f, "function resetSimulation()");
    AddParameterDeclarations(m_internal_inputs, f, true);
    Inputs().AddResetSimulation(f, false);
    Outputs().AddResetSimulation(f, false);
    f.Add(CEString("RKStepInfo = new RungeKuttaStepInfo(0,1,64);"));
    Close(f, "  ");
}

void JavaScriptGenerator::AddClearDataSets(codefragment& f) {
    Open(f, "function ClearDataSets()");
    Inputs().AddClearDataSets(f);
    Outputs().AddClearDataSets(f);
    Close(f, "  ");
}

void JavaScriptGenerator::CreateDragHandleList() {
    Inputs().AddDragHandle(m_drag_handles);
    m_model->MarkDragHandles(m_drag_handles);
}

int JavaScriptGenerator::AddJavaScript(codefragment& script, codefragment& head, codefragment& body,
                                       CEURLEncoderInterface const* encoder) {
    if (m_drag_solving) return AddJavaScriptWithAddedDraggablePoints(script, head, body, encoder, true);
    bool result = ComputeInputsOutputsParameters();
    CreateDragHandleList();
    if (!result) return result;
    MakeElementStemsDistinct(Inputs(), Outputs());

    // The two page constants keep their names: they are globals the library reads.
    script.Add(CEString("let FIXED_ASPECT_RATIO = ") + CEString(m_fixed_aspect_ratio ? "1" : "0") + CEString(";"));
    script.Add(CEString("let FIXED_BOUNDS = ") + CEString(m_model->m_automatic_bounds ? "0" : "1") + CEString(";"));

    SymScalarList mechanical;
    Inputs().GetMechanicalVars(mechanical);
    AddressSet inputs = NodesOf(m_internal_inputs);
    AppendNewNodes(m_internal_inputs, mechanical, inputs);

    AddVars(script);

    SymScalarList computed;
    AddressSet seen;
    AppendNewNodes(computed, m_internal_inputs, seen);
    AppendNewNodes(computed, m_internal_outputs, seen);
    MakeOrphanedObjectsInert(computed);

    AddSectionsFromControls(script, true);
    CreateHTML(head, body, encoder);
    return result;
}

void JavaScriptGenerator::AddSectionsFromControls(codefragment& script, bool timers) {
    AddControls(script);
    AddPointTraces(script);
    if (timers) AddUpdateTimers(script);
    AddUpdateInputs(script);
    AddUpdateInputsOnMove(script);
    AddUpdateOutputs(script);
    AddRecalcGeometry(script, CEString(), nullptr);
    AddComputeGeometry(script);
    AddSetMinBounds(script);
    AddFigureRelations(script);
    AddDrawShapes(script);
    if (m_model->m_has_simulation) {
        AddAdvanceSimulation(script);
        AddResetSimulation(script);
        AddClearDataSets(script);
    }
    AddStateKeeping(script);
    AddInit(script);
}

void JavaScriptGenerator::AddStateKeeping(codefragment& script) {
    std::vector<CEString> names;
    std::unordered_set<CEString> seen;
    size_t inputs = 0;
    for (SymScalarList const* list : {&m_internal_inputs, &m_internal_outputs}) {
        for (int i = 0; i < list->Count(); ++i) {
            CEString const name = PageScriptName(*list->Item(i));
            if (!name.empty() && seen.insert(name).second) names.push_back(name);
        }
        if (list == &m_internal_inputs) {
            // A slider whose variable the recalculation does not read (a point the figure could
            // only place at the value it opened with) is an input all the same: a value that
            // breaks the figure's relations puts the slider back, as any other refused move.
            UIElementListIterator it(Inputs());
            for (UIElement* e = it.Head(); e; e = it.Next())
                if (auto* slider = dynamic_cast<SliderInputScalarUIElement*>(e)) {
                    CEString const name = slider->VariableName();
                    if (!name.empty() && seen.insert(name).second) names.push_back(name);
                }
            inputs = names.size();
        }
    }
    // The inputs come first: the library sets them back alone to see whether a
    // move of the controls can be undone.
    Open(script, "function qzStateInputs()");
    script.Add(CEString("return ") + CEString(std::to_string(inputs)) + CEString(";"));
    Close(script, " ");
    // The places of the figure's values in the state: the library compares the
    // figure, not the working values a drag's own solve may leave otherwise.
    SymScalarList geometry;
    m_model->GetGeometryOutputs(geometry);
    std::unordered_set<CEString> figure;
    for (int i = 0; i < geometry.Count(); ++i) figure.insert(PageScriptName(*geometry.Item(i)));
    CEString places;
    for (size_t i = 0; i < names.size(); ++i)
        if (figure.count(names[i]))
            places += (places.empty() ? CEString() : CEString(", ")) + CEString(std::to_string(i));
    Open(script, "function qzStateFigure()");
    script.Add(CEString("return [") + places + CEString("];"));
    Close(script, " ");
    // The segments whose directions the figure's relations read, as the coordinates of their
    // ends, four to a segment: the library refuses a move that puts the two ends of one together.
    CEString ends;
    if (auto* geometry_model = dynamic_cast<GeometryAppletModel*>(m_model))
        for (auto const& [first, second] : geometry_model->DirectedSegmentEnds())
            for (AppletGeometryPoint const* p : {first, second})
                ends += (ends.empty() ? CEString() : CEString(", ")) + p->XString(false) + CEString(", ") +
                        p->YString(false);
    Open(script, "function qzDirectedSegments()");
    script.Add(CEString("return [") + ends + CEString("];"));
    Close(script, " ");
    // The radii of the figure's circles that the state holds: a circle whose radius turns negative
    // is drawn as a circle about its centre but stands on a contact the solver does not build it
    // on (the outer contact of a centre carried inside the circle it touches), and the library
    // refuses the move there, as the solver builds it on the other contact.
    CEString radii;
    std::unordered_set<CEString> const held(names.begin(), names.end());
    AppletGeometryObjectListIterator objects(m_model->m_objects);
    for (AppletGeometryObject* o = objects.Head(); o; o = objects.Next())
        if (auto* circle = dynamic_cast<AppletGeometryCircle*>(o); circle && held.count(circle->RString(false)))
            radii += (radii.empty() ? CEString() : CEString(", ")) + circle->RString(false);
    Open(script, "function qzCircleRadii()");
    script.Add(CEString("return [") + radii + CEString("];"));
    Close(script, " ");
    // The places in the state of each line's coefficients, three to a line: two ways of placing
    // the figure (a drag's solve and the standard recalculation) may write one line scaled
    // apart, which the library takes for the same line.
    CEString lines;
    auto place = [&names](CEString const& name) {
        auto const at = std::find(names.begin(), names.end(), name);
        return at == names.end() ? -1 : static_cast<int>(at - names.begin());
    };
    AppletGeometryObjectListIterator carriers(m_model->m_objects);
    for (AppletGeometryObject* o = carriers.Head(); o; o = carriers.Next())
        if (auto* line = dynamic_cast<AppletGeometryInfiniteLine*>(o)) {
            int const a = place(line->AString(false)), b = place(line->BString(false)), c = place(line->CString(false));
            if (a >= 0 && b >= 0 && c >= 0)
                lines += (lines.empty() ? CEString() : CEString(", ")) + CEString(std::to_string(a)) + CEString(", ") +
                         CEString(std::to_string(b)) + CEString(", ") + CEString(std::to_string(c));
        }
    Open(script, "function qzStateLines()");
    script.Add(CEString("return [") + lines + CEString("];"));
    Close(script, " ");
    // The figure's points and circles that the state holds, as x, y, r with r 0 for a point: the
    // library measures the program's relations by the figure's extent, as the final audit does,
    // not by the largest of its values (a conic's coefficients among them).
    CEString parts;
    auto part = [&parts](CEString const& x, CEString const& y, CEString const& r) {
        parts += (parts.empty() ? CEString() : CEString(", ")) + x + CEString(", ") + y + CEString(", ") + r;
    };
    AppletGeometryObjectListIterator extent(m_model->m_objects);
    for (AppletGeometryObject* o = extent.Head(); o; o = extent.Next()) {
        if (auto* point = dynamic_cast<AppletGeometryPoint*>(o)) {
            if (held.count(point->XString(false)) && held.count(point->YString(false)))
                part(point->XString(false), point->YString(false), CEString("0"));
        } else if (auto* circle = dynamic_cast<AppletGeometryCircle*>(o)) {
            CEString const x = circle->XString(false), y = circle->YString(false), r = circle->RString(false);
            if (held.count(x) && held.count(y) && held.count(r)) part(x, y, r);
        }
    }
    Open(script, "function qzFigureParts()");
    script.Add(CEString("return [") + parts + CEString("];"));
    Close(script, " ");
    // The lines the figure holds by moving free variables: how far the figure is from meeting
    // each, and the places of those variables in the state; the library moves them to meet the
    // lines again after a move, as the solver does.
    CEString moved;
    std::vector<CEString> held_places;
    for (CEString const& variable : m_model->m_held_inputs)
        if (auto at = std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(inputs), variable);
            at != names.begin() + static_cast<std::ptrdiff_t>(inputs)) {
            held_places.push_back(CEString(std::to_string(at - names.begin())));
            moved += (moved.empty() ? CEString() : CEString(", ")) + held_places.back();
        }
    std::vector<CEString> gaps = m_model->m_held_gaps;
    for (auto const& [parameter, gap] : m_model->m_held_parameters)
        if (auto at = std::find(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(inputs), parameter);
            at != names.begin() + static_cast<std::ptrdiff_t>(inputs)) {
            CEString const place = CEString(std::to_string(at - names.begin()));
            if (std::find(held_places.begin(), held_places.end(), place) == held_places.end()) {
                held_places.push_back(place);
                moved += (moved.empty() ? CEString() : CEString(", ")) + place;
            }
            gaps.push_back(gap);
        }
    if (!moved.empty() && !gaps.empty()) {
        Open(script, "function qzHeldInputs()");
        script.Add(CEString("return [") + moved + CEString("];"));
        Close(script, " ");
        Open(script, "function qzHeldGaps()");
        script.Add(CEString("return ["));
        ++script.level;
        for (CEString const& gap : gaps) script.Add(gap + CEString(","));
        if (script.level > 0) --script.level;
        script.Add(CEString("];"));
        Close(script, " ");
    }
    // The dragged points that their handles move themselves: a drag's figure holds such a point
    // where the drag put it.
    Open(script, "function qzFreeHandlePlaces()");
    script.Add(CEString("return [") + Inputs().JSFreeHandlePlaces() + CEString("];"));
    Close(script, " ");
    Open(script, "function qzSaveState()");
    CEString values;
    for (size_t i = 0; i < names.size(); ++i) values += (i ? CEString(", ") : CEString()) + names[i];
    script.Add(CEString("return [") + values + CEString("];"));
    Close(script, " ");
    Open(script, "function qzRestoreState(state)");
    for (size_t i = 0; i < names.size(); ++i)
        script.Add(names[i] + CEString(" = state[") + CEString(std::to_string(i)) + CEString("];"));
    UIElementListIterator it(Inputs());
    for (UIElement* e = it.Head(); e; e = it.Next())
        if (auto* slider = dynamic_cast<SliderInputScalarUIElement*>(e)) slider->AddJavaScriptShowValue(script);
    Close(script, " ");
}

void JavaScriptGenerator::AddVars(codefragment& script) {
    script.Add(CEString("// Internal inputs"));
    AddParameterDeclarations(m_internal_inputs, script, false);
    script.Add(CEString("  "));
    script.Add(CEString("// Internal outputs"));
    AddParameterDeclarations(m_internal_outputs, script, false);
    // A slider's variable that the figure does not read is declared too, at its value: the
    // state holds it with the others.
    std::unordered_set<CEString> declared;
    for (SymScalarList const* list : {&m_internal_inputs, &m_internal_outputs})
        for (int i = 0; i < list->Count(); ++i) declared.insert(PageScriptName(*list->Item(i)));
    UIElementListIterator it(Inputs());
    for (UIElement* e = it.Head(); e; e = it.Next())
        if (auto* slider = dynamic_cast<SliderInputScalarUIElement*>(e);
            slider && !slider->VariableName().empty() && declared.insert(slider->VariableName()).second)
            AddParameterDeclaration(slider->m_scalar, script, false);
    script.Add(CEString("  "));
    script.Add(CEString("// Declaration code"));
    JavaScriptAppletCodeGenerator generator;
    Inputs().AddToCodeGenerator(generator);
    m_model->AddJavaScriptDeclarationCode(script, &generator);
}

void JavaScriptGenerator::MakeOrphanedObjectsInert(SymScalarList& computed) {
    m_model->m_objects.PerhapsMakeInert(computed);
}

void JavaScriptGenerator::AddControls(codefragment& script) {
    script.Add(CEString("let dragHandlesList = new Array("));
    Inputs().AddJSDragHandleDec(script);
    script.Add(CEString(");"));
    Inputs().AddJSNumericIODeclaration(script);
    script.Add(CEString(" "));
    Outputs().AddJSNumericIODeclaration(script);
    script.Add(CEString(" "));
}

void JavaScriptGenerator::AddPointTraces(codefragment& script) {
    int n = m_model->m_objects.NPointTraces();
    script.Add(CEString("let nInteractiveTraces = ") + CEString(std::to_string(n)) + CEString(";"));
    if (n <= 0) return;
    script.Add(CEString("let interactiveTraces = new Array(nInteractiveTraces);"));
    m_model->m_objects.AddInteractiveTraces(script);
}

void JavaScriptGenerator::AddUpdateTimers(codefragment& script) {
    script.Add(CEString("function updateTimers() {"));
    ++script.level;
    script.Add(CEString("const date = new Date();"));
    script.Add(
        CEString("const now = date.getHours() * 3600000 + date.getMinutes() * 60000 + date.getSeconds() * "
                 "1000 + date.getMilliseconds();"));
    script.Add(CEString("let progress = null;"));
    Inputs().AddJavaScriptUpdateTimers(script);
    Close(script, "  ");
}

void JavaScriptGenerator::AddUpdateInputs(codefragment& script) {
    Open(script, "function updateInputs()");
    Inputs().AddJavaScriptUpdateInputs(script);
    Close(script, " ");
}

void JavaScriptGenerator::AddUpdateInputsOnMove(codefragment& script) {
    Open(script, "function updateInputsOnMouseMove(updateAll)");
    Inputs().AddJavaScriptUpdateInputsOnMove(script);
    Close(script, " ");
}

void JavaScriptGenerator::AddUpdateOutputs(codefragment& script) {
    Open(script, "function updateOutputs()");
    Inputs().AddJavaScriptUpdateOutputs(script);
    Outputs().AddJavaScriptUpdateOutputs(script);
    Close(script, " ");
}

void JavaScriptGenerator::AddRecalcGeometry(codefragment& script, CEString const& suffix,
                                            JavaScriptGenerator* drag_generator) {
    JavaScriptAppletCodeGenerator generator;
    Inputs().AddToCodeGenerator(generator);
    codefragment procedure;
    codefragment locals;
    locals.level = 1;
    CEStringList names;
    m_model->GetLocalVariableInitialization(locals, suffix.empty(), false, &names);
    if (drag_generator) drag_generator->AddDragSolveVariableDeclarations(locals, this, names);
    generator.GenerateCode(CEString("recalcGeometry") + suffix, m_internal_outputs, procedure, locals, false);
    script.text += procedure.text;
    script.Add(CEString(" "));
}

void JavaScriptGenerator::AddComputeGeometry(codefragment& script) {
    Open(script, "function computeGeometry( )");
    script.Add(CEString("recalcGeometry();"));
    if (!m_model->m_segment_shares.empty()) script.Add(CEString("if (qzKeepOnSegments()) recalcGeometry();"));
    m_model->AddJavaScriptComputeCode(script);
    if (m_model->m_objects.HavePointTrace()) script.Add(CEString("AddToTraceArrays();"));
    Close(script, " ");
}

void JavaScriptGenerator::AddSetMinBounds(codefragment& script) {
    Open(script, "function setMinBounds(wrld)");
    if (m_model->m_automatic_bounds) {
        m_model->AddJavaScriptBoundsCode(script);
        std::vector<double> const& e = m_model->m_drawing_extent;
        if (e.size() == 4) {
            // The view frames at least what the drawing of the solved figure frames.
            script.Add(CEString("// Drawing extent"));
            script.Add(CEString("wrld.extend(") + PageScriptNumber(SCReal(e[0]), 15) + CEString(", ") +
                       PageScriptNumber(SCReal(e[1]), 15) + CEString(");"));
            script.Add(CEString("wrld.extend(") + PageScriptNumber(SCReal(e[2]), 15) + CEString(", ") +
                       PageScriptNumber(SCReal(e[3]), 15) + CEString(");"));
        }
    } else {
        s_region const& w = m_model->m_world_bounds;
        script.Add(CEString("wrld.extend(") + PageScriptFixed(w.xmin.AsDouble()) + CEString(", ") +
                   PageScriptFixed(w.ymax.AsDouble()) + CEString(");"));
        script.Add(CEString("wrld.extend(") + PageScriptFixed(w.xmax.AsDouble()) + CEString(", ") +
                   PageScriptFixed(w.ymin.AsDouble()) + CEString(");"));
    }
    Close(script, " ");
}

void JavaScriptGenerator::AddDrawShapes(codefragment& script) {
    Open(script, "function drawShapes(TranMat, InvTranMat, wrld, ctx)");
    codefragment locals;
    locals.level = 1;
    m_model->GetLocalVariableInitialization(locals, true, false, nullptr);
    script.text += locals.text;
    m_model->AddJavaScriptDrawCode(script);
    Outputs().AddJavaScriptDrawCode(script);
    if (m_model->m_objects.HavePointTrace()) script.Add(CEString("\tdrawInteractiveTraces(TranMat, ctx);"));
    Close(script, "  ");
}

void JavaScriptGenerator::AddInit(codefragment& script) {
    Open(script, "function init()");
    Inputs().AddJavaScriptInit(script);
    Outputs().AddJavaScriptInit(script);
    if (Inputs().NeedTimer()) script.Add(CEString("timerAnimationId = requestAnimationFrame(timerStep);"));
    script.Add(
        CEString("doFullUpdate(commonGlobal.world, commonGlobal.screenBox, commonGlobal.canvas, "
                 "commonGlobal.context, commonGlobal.world2Screen, commonGlobal.screen2World);"));
    script.Add(CEString(" "));
    Inputs().AddJavaScriptOnChange(script, m_model->m_automatic_bounds);
    Close(script, " ");
}

void JavaScriptGenerator::AddRandomButton(codefragment& fragment) {
    fragment.Add(
        CEString("<tr><td colspan=\"5\" class='qzInputButton'><button id='UIrndButton' type='button' "
                 "onclick = 'init()'><b>&#8635;</b></button></td></tr>"));
}

void JavaScriptGenerator::CreateHTML(codefragment& head, codefragment& body, CEURLEncoderInterface const*) {
    AppletModel const& model = *m_model;
    CEString background =
        CEString("rgba(") +
        AppletGeometryObject::MakeJavaScriptRGBA(model.m_background_red, model.m_background_green,
                                                 model.m_background_blue, model.m_background_transparency) +
        CEString(")");

    codefragment rows;
    rows.level = 5;
    if (Inputs().HaveRandom()) AddRandomButton(rows);
    Inputs().AddHTML(rows);
    Outputs().AddHTML(rows);

    // Every text of the model reaches the page as text, never as markup.
    head.Add(HTML_PRESCRIPT_1);
    head.Add(htmlEscape(model.m_title.empty() ? model.m_page_name : model.m_title));
    head.Add(HTML_PRESCRIPT_2);
    head.Add(background);
    head.Add(HTML_PRESCRIPT_3);
    if (!m_style_text.empty()) {
        if (m_inline_style) {
            head.Add(CEString("<style type=\"text/css\">"));
            ++head.level;
            // A style sheet is text to the parser up to "</style": that
            // sequence is the one thing it cannot hold.
            CEString style = m_style_text;
            for (size_t at = 0; (at = style.find(L"</", at)) != CEString::npos;) style.replace(at, 2, L"<\\/");
            head.Add(style);
            --head.level;
            head.Add(CEString("</style>"));
        } else {
            head.Add(CEString("<link href=\"") + htmlEscape(m_style_text) +
                     CEString("\" rel=\"stylesheet\" type=\"text/css\">"));
        }
    }
    head.Add(HTML_PRESCRIPT_4);

    body.Add(HTML_POSTSCRIPT_1);
    for (auto const& [id, data] : model.m_pictures) {
        body.Add(CEString("<img id=\"") + htmlEscape(id) +
                 CEString("\" style=\"display:none\" src=\"data:image/png;base64,") + htmlEscape(data) +
                 CEString("\" />"));
    }
    if (!model.m_title.empty()) {
        body.Add(HTML_POSTSCRIPT_2);
        body.Add(htmlEscape(model.m_title));
        body.Add(HTML_POSTSCRIPT_3);
    }
    body.Add(HTML_POSTSCRIPT_4);
    if (rows.text.empty() && model.m_introduction.empty() && model.m_closing_text.empty()) {
        body.Add(HTML_POSTSCRIPT_10);
        return;
    }
    body.Add(HTML_POSTSCRIPT_5);
    body.Add(htmlEscape(model.m_introduction));
    body.Add(HTML_POSTSCRIPT_6);
    body.text += rows.text;
    body.Add(HTML_POSTSCRIPT_7);
    body.Add(htmlEscape(model.m_closing_text));
    body.Add(HTML_POSTSCRIPT_8);
    if (m_credit_line) {
        body.level += 4;
        body.Add(CEString("<p class=\"qzCredit\">App generated by Kinetra</p>"));
        body.level -= 4;
    }
    body.Add(HTML_POSTSCRIPT_9);
    body.Add(HTML_POSTSCRIPT_10);
}
