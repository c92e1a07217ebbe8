// The simulation control and the mechanical state entries of a page: the
// speed factor with its button and field, and the elements that move each
// free coordinate and its velocity between the page variables and the
// integrator's state arrays.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "algebra/RValue.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarList.h"
#include "app/PageScript.h"
#include "app/UIElement.h"
#include "codegen/CodeGenerator.h"

namespace {

CEString T(char const* text) { return CEString(text); }

CEString Dec(long value) { return CEString(std::to_string(value)); }

// The shortest of 15 and 17 digits that reads back as the same double.
CEString RoundTrip(double value) {
    // Infinity and NaN would print as "inf" and "nan", which a script cannot read as numbers, so
    // they are written as 0.
    if (!std::isfinite(value)) value = 0.0;
    // The longest text "%.17g" gives for a double, such as -1.7976931348623157e+308, has 24
    // characters, so 32 leave room for the terminator.
    char text[32];
    // 0.1 survives 15 digits and stays "0.1"; one third gives 0.333333333333333, which reads back
    // as a different double, so it is printed again as 0.33333333333333331.
    std::snprintf(text, sizeof text, "%.15g", value);
    if (std::strtod(text, nullptr) != value) std::snprintf(text, sizeof text, "%.17g", value);
    return T(text);
}

void Indent(codefragment& f) { ++f.level; }
void Outdent(codefragment& f) {
    // The level stops at zero, so an Outdent without its Indent cannot make it negative.
    if (f.level > 0) --f.level;
}

CEString UpdateCall(bool full_update) {
    return T(full_update ? "doFullUpdate" : "doMoveUpdate") +
           T("(commonGlobal.world, commonGlobal.screenBox, commonGlobal.canvas, commonGlobal.context, "
             "commonGlobal.world2Screen, commonGlobal.screen2World);");
}

CEString Prefix(bool use_this) { return use_this ? T("this.") : CEString(); }

CEString Entry(CEString const& array, int index) { return array + T("[") + Dec(index) + T("]"); }

// The script name of the last variable of the expression in canonical order;
// false when it holds none.
bool CoordinateName(SymScalar coordinate, CEString& name) {
    // Takes its argument by value and leaves name untouched when it returns false; both
    // constructors then put in a placeholder themselves.
    OrderedSymScalarSet variables;
    coordinate.VarList(&variables);
    if (variables.Count() == 0) return false;
    name = PageScriptName(*variables.Item(variables.Count() - 1));
    return true;
}

// The variable named by the text, converted to degrees, as script code.
CEString InDegrees(CEString const& text) { return PageScriptName(RadiansToDegrees(SymScalar(text, SCReal(0), false))); }

// The name is first wrapped as a scalar of value 0, which serves as the variable's name, while the
// definition supplies what it stands for.
SymScalar NamedDefinition(CEString const& name, SymScalar const& definition) {
    return SymScalar(new RVIntermediateVariable(SymScalar(name, SCReal(0), false), definition, 0));
}

// The three array operations and the four passes both state elements share;
// E is the element, whose Pos, Vel and Acc carry the stored member prefix.
template <class E>
void AssignToArray(E& e, codefragment& f, CEString const& array, int index, bool flag) {
    // The flag is stored in the element, not just used here: it stays in force for later calls of
    // Pos, Vel and Acc until the next setUseThis. It has to be set before the names are built.
    e.setUseThis(flag);
    // An element owns two neighbouring slots, the position at index and the velocity at index + 1.
    // Two elements at 0 and 2 thus fill slots 0 to 3; the other two array operations rely on the
    // same layout.
    f.Add(Entry(array, index) + T(" = ") + e.Pos() + T(";"));
    f.Add(Entry(array, index + 1) + T(" = ") + e.Vel() + T(";"));
}

template <class E>
void AssignFromArray(E& e, codefragment& f, CEString const& array, int index, bool flag) {
    e.setUseThis(flag);
    f.Add(e.Pos() + T(" = ") + Entry(array, index) + T(";"));
    f.Add(e.Vel() + T(" = ") + Entry(array, index + 1) + T(";"));
}

template <class E>
void AssignDerivativeToArray(E& e, codefragment& f, CEString const& array, int index, bool flag) {
    e.setUseThis(flag);
    // The derivative of the position slot is the velocity, converted when the coordinate is kept
    // in degrees. The velocity slot itself is loaded and read back unconverted, so its derivative,
    // the acceleration on the next line, is not converted either.
    f.Add(Entry(array, index) + T(" = ") + e.PerhapsInDegrees(e.Vel()) + T(";"));
    f.Add(Entry(array, index + 1) + T(" = ") + e.Acc() + T(";"));
}

// The pass lines of a state element at index: pass 1 and 4 read the state
// array, pass 2 writes the derivatives, pass 3 loads the array.
template <class E>
void PassLines(E& e, int pass, codefragment& f, int index, bool flag) {
    // The flag reaches the page variables alone: they may get "this." in front, while the array
    // names are written bare in each pass.
    switch (pass) {
    case 1: e.AddAssignmentFromArray(f, T("InternalMechanicsY"), index, flag); break;
    case 2: e.AddDerivativeAssignmentToArray(f, T("InternalMechanicsDY"), index, flag); break;
    case 3: e.AddAssignmentToArray(f, T("InternalMechanicsY"), index, flag); break;
    default: e.AddAssignmentFromArray(f, T("InternalMechanicsDY"), index, flag); break;
    }
}

} // namespace

// ---- simulation control ----

MechanicsSimulationUIElement::MechanicsSimulationUIElement(SymScalar const& delta, SymScalar const& time,
                                                           bool go_button, bool speed_field)
    : InputScalarUIElement(delta), m_time(time), m_go_button(go_button), m_speed_field(speed_field) {
    // The runtime and the generated lines use the speed by this very name, so
    // the ids derive from it unmangled: "UIMechanicsDeltaGo", "UIMechanicsDeltaText".
    m_id = T("UIMechanicsDelta");
}

MechanicsSimulationUIElement::~MechanicsSimulationUIElement() = default;

// Bad input is handled in two ways. A speed that is not finite and positive leaves the old speed
// standing, while the other values fall back to neutral ones: 0 for the step and the rate, 1 for
// the pieces. SetClock(-1, NaN, 0, 12) keeps the speed and stores 0, 1 and 12. Call it before
// AddJavaScriptDec, which writes these values into the page.
void MechanicsSimulationUIElement::SetClock(double speed, double frame_step, int pieces, double stiffest_rate) {
    if (std::isfinite(speed) && speed > 0) m_scalar.SetRealValue(SCReal(speed));
    m_frame_step = std::isfinite(frame_step) && frame_step > 0 ? frame_step : 0.0;
    m_pieces = pieces > 1 ? pieces : 1;
    m_stiffest_rate = std::isfinite(stiffest_rate) && stiffest_rate > 0 ? stiffest_rate : 0.0;
}

// The numbers of the clock are written to round trip, so that the page's frame times are the
// drawing's to the last bit.
void MechanicsSimulationUIElement::AddJavaScriptDec(codefragment& f) {
    // The element variables are declared just for the controls this page has, under the same two
    // conditions that AddJavaScriptInit uses to bind them. The four clock values are declared in
    // either case.
    if (m_speed_field) f.Add(T("let ") + m_id + T("Text;"));
    if (m_go_button) f.Add(T("let ") + m_id + T("Go;"));
    f.Add(T("let MechanicsDelta = ") + RoundTrip(m_scalar.RealValue().AsDouble()) + T(";"));
    f.Add(T("let MechanicsFrameStep = ") + RoundTrip(m_frame_step) + T(";"));
    f.Add(T("let MechanicsPieces = ") + Dec(m_pieces) + T(";"));
    f.Add(T("let MechanicsStiffestRate = ") + RoundTrip(m_stiffest_rate) + T(";"));
}

// A speed text that is not a finite number keeps the last good speed, so the
// loop never steps by NaN.
void MechanicsSimulationUIElement::AddJavaScriptInput(codefragment& f) {
    // Without the field there is no element to read, and the speed declared by AddJavaScriptDec is
    // left as it is.
    if (!m_speed_field) return;
    f.Add(T("MechanicsDelta = qzFiniteOr(function() { return eval(") + m_id + T("Text.value); }, MechanicsDelta);"));
}

// The ids must match those in AddHTML, and these lines must run before the ones from
// AddJavaScriptOnChange: setting onclick or onchange on a variable that is not bound yet would
// throw.
void MechanicsSimulationUIElement::AddJavaScriptInit(codefragment& f) {
    if (m_speed_field) f.Add(m_id + T("Text = document.getElementById('") + m_id + T("Text');"));
    if (m_go_button) f.Add(m_id + T("Go = document.getElementById('") + m_id + T("Go');"));
}

void MechanicsSimulationUIElement::AddJavaScriptOnChange(codefragment& f, bool full_update) {
    // The same update call ends both handlers, so a click and a new speed redraw the page by the
    // same route, full or move.
    CEString const update = UpdateCall(full_update);
    if (m_go_button) {
        f.Add(m_id + T("Go.onclick = function() {"));
        Indent(f);
        // The toggle comes first because the caption is chosen from the new value of simulationOn:
        // a square while it runs, a triangle while it stands still.
        f.Add(T("ToggleSimulation();"));
        f.Add(T("if (simulationOn)"));
        Indent(f);
        f.Add(m_id + T("Go.innerHTML = '&#9632;';"));
        Outdent(f);
        f.Add(T("else"));
        Indent(f);
        f.Add(m_id + T("Go.innerHTML = '&#9654;';"));
        Outdent(f);
        f.Add(update);
        Outdent(f);
        f.Add(T("}"));
    } else {
        // With no button to start it, the restart is written as a plain statement outside any
        // handler, so it runs as soon as the script reaches it.
        f.Add(T("RestartSimulation();"));
    }
    if (m_speed_field) {
        f.Add(m_id + T("Text.onchange = function() {"));
        Indent(f);
        // The handler does not read the field itself; the line that takes over the new speed is
        // the one written by AddJavaScriptInput.
        f.Add(update);
        Outdent(f);
        f.Add(T("}"));
    }
}

void MechanicsSimulationUIElement::AddHTML(codefragment& f) {
    // This text closes a table cell it does not open, so both uses below put the opening td in
    // front of it. The triangle is the caption for a stopped simulation, as in the click handler.
    CEString const button = T("<button id='") + m_id + T("Go'>&#9654;</button> </td>");
    if (m_speed_field) {
        f.Add(T("<tr><td>Simulation Speed</td>"));
        // The row spans five columns either way: caption 1, field 3 and button 1, or caption 1 and
        // field 4 when there is no button.
        f.Add(T("<td colspan=\"") + T(m_go_button ? "3" : "4") + T("\" class='qzInputButton'><input value='") +
              RoundTrip(m_scalar.RealValue().AsDouble()) + T("' step='0.1' style='width:8em' type='number' id='") +
              m_id + T("Text'></input> </td>"));
        if (m_go_button) f.Add(T("<td class='qzInputButton'>") + button);
        f.Add(T("</tr>"));
    } else if (m_go_button) {
        // A button alone takes the whole width of five columns. With neither button nor field no
        // row is written.
        f.Add(T("<tr><td colspan=\"5\" class='qzInputButton'>") + button + T("</tr>"));
    }
}

void MechanicsSimulationUIElement::GetMechanicalVars(SymScalarList& list) {
    // The null test must come first, since the arrow call needs a node. A time that is not a
    // variable is left out of the list.
    if (m_time.GetRValue() && m_time->IsVariable()) list.add(m_time);
}

void MechanicsSimulationUIElement::AddResetSimulation(codefragment& f, bool flag) {
    // Takes the prefix from its own parameter, unlike the free acceleration's AddResetSimulation,
    // which uses the stored one.
    f.Add(Prefix(flag) + PageScriptName(m_time) + T(" = 0;"));
}

// ---- free acceleration ----

MechanicsFreeAccelerationScalarUIElement::MechanicsFreeAccelerationScalarUIElement(SymScalar const& coordinate,
                                                                                   SymScalar const& acceleration,
                                                                                   CEString const& velocity_name,
                                                                                   bool degrees)
    : OutputScalarUIElement(acceleration),
      m_coordinate(coordinate),
      m_initial_velocity(0),
      m_velocity_name(velocity_name),
      m_degrees(degrees) {
    // The id is built from the acceleration as passed in, before m_scalar is replaced below by the
    // named definition.
    m_id = T("UIOUT") + PageScriptName(acceleration);
    // Must run before the definition is named, because the acceleration's name is made from the
    // coordinate's: a coordinate written as phi gives acc_phi.
    m_valid = CoordinateName(m_coordinate, m_coordinate_name);
    // A placeholder for a coordinate without variables. The declaration, the reset and the four
    // passes test m_valid and write nothing in that case.
    if (!m_valid) m_coordinate_name = T("let");
    m_scalar = NamedDefinition(T("acc_") + m_coordinate_name, acceleration);
}

MechanicsFreeAccelerationScalarUIElement::~MechanicsFreeAccelerationScalarUIElement() = default;

CEString MechanicsFreeAccelerationScalarUIElement::Pos() const { return Prefix(m_use_this) + m_coordinate_name; }
CEString MechanicsFreeAccelerationScalarUIElement::Vel() const { return Prefix(m_use_this) + m_velocity_name; }
// Goes through m_scalar, the named definition, so the passes refer to the acceleration by its acc_
// name and do not repeat the whole expression.
CEString MechanicsFreeAccelerationScalarUIElement::Acc() const { return Prefix(m_use_this) + PageScriptName(m_scalar); }

CEString MechanicsFreeAccelerationScalarUIElement::PerhapsInDegrees(CEString const& text) const {
    return m_degrees ? InDegrees(text) : text;
}

void MechanicsFreeAccelerationScalarUIElement::AddJavaScriptDec(codefragment& f) {
    // The initial velocity is 0 unless a defined velocity for the same coordinate has replaced it
    // in PreprocessMechanicalElement, which therefore has to run before this.
    if (m_valid) f.Add(Vel() + T(" = ") + PageScriptName(m_initial_velocity) + T(";"));
}

void MechanicsFreeAccelerationScalarUIElement::AddResetSimulation(codefragment& f, bool) {
    // Puts the velocity back to the value AddJavaScriptDec gave it. The prefix is the one left by
    // the last setUseThis; the unnamed parameter plays no part.
    if (m_valid) f.Add(Vel() + T(" = ") + PageScriptName(m_initial_velocity) + T(";"));
}

void MechanicsFreeAccelerationScalarUIElement::AddAssignmentToArray(codefragment& f, CEString const& array, int index,
                                                                    bool flag) {
    AssignToArray(*this, f, array, index, flag);
}
void MechanicsFreeAccelerationScalarUIElement::AddAssignmentFromArray(codefragment& f, CEString const& array, int index,
                                                                      bool flag) {
    AssignFromArray(*this, f, array, index, flag);
}
void MechanicsFreeAccelerationScalarUIElement::AddDerivativeAssignmentToArray(codefragment& f, CEString const& array,
                                                                              int index, bool flag) {
    AssignDerivativeToArray(*this, f, array, index, flag);
}

// The return value is the number of array slots used, from which the next element's index follows.
// An element that is not valid writes nothing and returns 0, so it leaves no gap. The four passes
// must agree on this count, or one pass would read slots that another filled for a different
// element.
int MechanicsFreeAccelerationScalarUIElement::AddMechanicsPass1(codefragment& f, int index, bool flag) {
    if (m_valid) PassLines(*this, 1, f, index, flag);
    return m_valid ? 2 : 0;
}
int MechanicsFreeAccelerationScalarUIElement::AddMechanicsPass2(codefragment& f, int index, bool flag) {
    if (m_valid) PassLines(*this, 2, f, index, flag);
    return m_valid ? 2 : 0;
}
int MechanicsFreeAccelerationScalarUIElement::AddMechanicsPass3(codefragment& f, int index, bool flag) {
    if (m_valid) PassLines(*this, 3, f, index, flag);
    return m_valid ? 2 : 0;
}
int MechanicsFreeAccelerationScalarUIElement::AddMechanicsPass4(codefragment& f, int index, bool flag) {
    if (m_valid) PassLines(*this, 4, f, index, flag);
    return m_valid ? 2 : 0;
}

// ---- defined velocity ----

MechanicsDefinedVelocityScalarUIElement::MechanicsDefinedVelocityScalarUIElement(SymScalar const& coordinate,
                                                                                 SymScalar const& velocity_definition,
                                                                                 SymScalar const& velocity_input,
                                                                                 SymScalar const& acceleration,
                                                                                 bool degrees)
    : InputScalarUIElement(velocity_definition),
      m_coordinate(coordinate),
      m_acceleration(acceleration),
      m_velocity_input(velocity_input),
      m_degrees(degrees),
      m_velocity_definition(velocity_definition),
      m_acceleration_definition(acceleration) {
    // The values are refreshed on the expressions as passed in, before the members are replaced by
    // named definitions. The velocity definition must hold a node, as it is used without a test;
    // the acceleration may be null.
    m_scalar->RefreshRealValue();
    if (m_acceleration.GetRValue()) m_acceleration->RefreshRealValue();
    // The coordinate's name is needed below for the acceleration's, which follows the same acc_
    // scheme as in the free acceleration element.
    m_valid = CoordinateName(m_coordinate, m_coordinate_name);
    if (!m_valid) m_coordinate_name = T("let");
    // The page's one name for the velocity: the definition's own text, mangled
    // as every other section of the page writes it.
    m_scalar = NamedDefinition(velocity_definition->AsString(15), velocity_definition);
    // Taken from the new named definition, so it must follow the line above.
    // PreprocessMechanicalElement may later replace this name with that of a free acceleration.
    m_velocity_name = PageScriptName(m_scalar);
    m_acceleration = NamedDefinition(T("acc_") + m_coordinate_name, acceleration);
}

MechanicsDefinedVelocityScalarUIElement::~MechanicsDefinedVelocityScalarUIElement() = default;

// These two return the expressions as they were passed in, not the named definitions that m_scalar
// and m_acceleration hold by now.
SymScalar MechanicsDefinedVelocityScalarUIElement::VelocityDefinition() const { return m_velocity_definition; }
SymScalar MechanicsDefinedVelocityScalarUIElement::AccelerationDefinition() const { return m_acceleration_definition; }

CEString MechanicsDefinedVelocityScalarUIElement::Pos() const { return Prefix(m_use_this) + m_coordinate_name; }
CEString MechanicsDefinedVelocityScalarUIElement::Vel() const {
    // A matched element took its velocity name, prefix included, from the free acceleration.
    return m_matched ? m_velocity_name : Prefix(m_use_this) + m_velocity_name;
}
CEString MechanicsDefinedVelocityScalarUIElement::Acc() const {
    return Prefix(m_use_this) + PageScriptName(m_acceleration);
}

CEString MechanicsDefinedVelocityScalarUIElement::PerhapsInDegrees(CEString const& text) const {
    return m_degrees ? InDegrees(text) : text;
}

// Looks for free accelerations of the same coordinate and hands the integration over to them. It
// must run before the declarations and the passes are written, since m_matched decides there which
// of the two elements writes the lines.
void MechanicsDefinedVelocityScalarUIElement::PreprocessMechanicalElement(UIElementList const& others) {
    UIElementListIterator it(others);
    for (UIElement* e = it.Head(); e; e = it.Next()) {
        auto* free = dynamic_cast<MechanicsFreeAccelerationScalarUIElement*>(e);
        // Elements of other kinds give a null cast and are skipped. Coordinates are compared as
        // expressions, not by their script names.
        if (!free || free->m_coordinate.CanonicalCompareNodes(m_coordinate) != 0) continue;
        m_matched = true;
        // The defined velocity becomes the starting value of the free motion, which the free
        // element writes in its declaration and its reset.
        free->m_initial_velocity = m_velocity_definition;
        // The prefix is fixed into the name at this moment, so a later setUseThis on either
        // element no longer changes it. The loop does not stop at a match: if several free
        // elements share the coordinate, the last one gives the name.
        m_velocity_name = Prefix(free->m_use_this) + free->m_velocity_name;
    }
}

void MechanicsDefinedVelocityScalarUIElement::GetMechanicalVars(SymScalarList& list) {
    OrderedSymScalarSet variables;
    // Any of the three may be null and is then passed over. The variables are gathered in one set
    // before they go to the list.
    SymScalar velocity = m_velocity_definition, acceleration = m_acceleration_definition, input = m_velocity_input;
    if (velocity.GetRValue()) velocity.VarList(&variables);
    if (acceleration.GetRValue()) acceleration.VarList(&variables);
    if (input.GetRValue()) input.VarList(&variables);
    for (int i = 0; i < variables.Count(); ++i) list.add(*variables.Item(i));
}

void MechanicsDefinedVelocityScalarUIElement::AddJavaScriptDec(codefragment& f) {
    // For a matched element the free acceleration declares the velocity; a second assignment here
    // would compete with it.
    if (m_matched || !m_valid) return;
    f.Add(Vel() + T(" = ") + PageScriptName(m_velocity_definition) + T(";"));
    f.Add(Acc() + T(" = ") + PageScriptName(m_acceleration_definition) + T(";"));
}

void MechanicsDefinedVelocityScalarUIElement::AddJavaScriptInput(codefragment& f) {
    // There is no test of m_matched here, unlike in the declaration: a matched element still
    // passes its input on, and Vel() then names the free element's velocity variable.
    if (!m_valid) return;
    f.Add(Vel() + T(" = ") + PageScriptName(m_velocity_input) + T(";"));
    f.Add(Acc() + T(" = ") + PageScriptName(m_acceleration_definition) + T(";"));
}

void MechanicsDefinedVelocityScalarUIElement::AddAssignmentToArray(codefragment& f, CEString const& array, int index,
                                                                   bool flag) {
    AssignToArray(*this, f, array, index, flag);
}
void MechanicsDefinedVelocityScalarUIElement::AddAssignmentFromArray(codefragment& f, CEString const& array, int index,
                                                                     bool flag) {
    AssignFromArray(*this, f, array, index, flag);
}
void MechanicsDefinedVelocityScalarUIElement::AddDerivativeAssignmentToArray(codefragment& f, CEString const& array,
                                                                             int index, bool flag) {
    AssignDerivativeToArray(*this, f, array, index, flag);
}

// A matched element's coordinate is integrated by its free acceleration.
int MechanicsDefinedVelocityScalarUIElement::AddMechanicsPass1(codefragment& f, int index, bool flag) {
    // Returning 0 keeps the index where it is, so a coordinate handled by a free acceleration does
    // not take up slots twice. The other passes make the same test and so keep the same layout.
    if (m_matched || !m_valid) return 0;
    PassLines(*this, 1, f, index, flag);
    return 2;
}
int MechanicsDefinedVelocityScalarUIElement::AddMechanicsPass2(codefragment& f, int index, bool flag) {
    if (m_matched || !m_valid) return 0;
    PassLines(*this, 2, f, index, flag);
    return 2;
}
int MechanicsDefinedVelocityScalarUIElement::AddMechanicsPass3(codefragment& f, int index, bool flag) {
    if (m_matched || !m_valid) return 0;
    PassLines(*this, 3, f, index, flag);
    return 2;
}
int MechanicsDefinedVelocityScalarUIElement::AddMechanicsPass4(codefragment& f, int index, bool flag) {
    if (m_matched || !m_valid) return 0;
    PassLines(*this, 4, f, index, flag);
    // Must follow PassLines, which has set the prefix flag that Vel() uses and has written the
    // line that loads the velocity from the array.
    CEString const velocity = PerhapsInDegrees(Vel());
    f.Add(PageScriptName(m_velocity_definition) + T(" = ") + velocity + T(";"));
    // Only a plain variable can stand on the left of an assignment, so an input that is null or a
    // compound expression is not written back.
    if (m_velocity_input.GetRValue() && m_velocity_input->IsVariable())
        f.Add(PageScriptName(m_velocity_input) + T(" = ") + velocity + T(";"));
    return 2;
}
