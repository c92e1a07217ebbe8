/*
 * Builds a web page with an interactive figure from a geometry engine and, when given, a mechanics
 * engine. CreateModel drives the work: both engines accept this visitor, whose Visit methods add
 * drawable objects, accelerations and notes to the applet model. Sliders, value displays and
 * explanatory text are then derived from what the visits collected, and the script is generated
 * last. GetCode only joins the finished pieces, so it has to be called after CreateModel.
 */
#include "app/AppCreationVisitor.h"
#include "app/CreateDraggablePointsVisitor.h"

#include <algorithm>

#include "algebra/GeometryRValue.h"
#include "algebra/RValueVariables.h"
#include "algebra/SCVariableInformation.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalarList.h"
#include "algebra/simplify.h"
#include "app/GeometryAppletModel.h"
#include "app/PageScript.h"
#include "app/UIElement.h"
#include "app/appgen.h"
#include "base/SCName.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineVariables.h"
#include "engine/ObjectPropertyCallback.h"
#include "geometry/VariableEngine.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsEnvironment.h"
#include "mechanics/MechanicsObject.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymGConic.h"
#include "symgeometry/SymGParametricCurve.h"

namespace {

constexpr int kPageSize = 500;
constexpr int kPointRadius = 5;
constexpr int kCurveSamples = 140;

CEString JavaLabel(SCName const& name) {
    return name.GetAbstractName() ? name.GetAbstractName()->AsJavaString() : name.AsString();
}

} // namespace

// Without an engine there is no applet model, and CreateModel then returns at once. Simulating
// replaces the sliders: it turns m_add_inputs off and adds a mechanics simulation to the model.
AppCreationVisitor::AppCreationVisitor(GeometryEngine* engine, MechanicsEngine* mechanics,
                                       ObjectPropertyCallback* callback, int app_style, bool simulate,
                                       double function_minimum, double function_maximum)
    : m_callback(callback),
      m_engine(engine),
      m_mechanics(mechanics),
      m_model(engine ? engine->CreateGeometryAppletModel() : nullptr),
      m_app_style(app_style),
      m_function_minimum(function_minimum),
      m_function_maximum(function_maximum),
      m_add_inputs(!simulate),
      m_outputs(new UIElementList()) {
    if (m_model) {
        m_model->m_width = kPageSize;
        m_model->m_height = kPageSize;
        if (simulate) SetSimulation();
    }
}

void AppCreationVisitor::SetSimulation() {
    if (m_model) m_model->AddMechanicsSimulation(SCReal(1), SymScalar(CEString("tau"), SCReal(0), false), true, true);
}

// The visitor owns the model and the list of outputs, so pointers into either end with it. The
// model may be null, which delete accepts.
AppCreationVisitor::~AppCreationVisitor() {
    delete m_model;
    delete m_outputs;
}

// The order of the steps is fixed by what they share: the visits fill the lists that the text, the
// inputs and the outputs read, and the script is generated from the finished model.
void AppCreationVisitor::CreateModel() {
    if (!m_engine || !m_model) return;
    m_has_mechanics = false;
    {
        // Settles the prefix of generated object names before any object is added, so that no
        // variable's page name begins with it.
        SCVariableInformation info;
        FreshVariableEngine(*m_engine).GetVariableInformation(info);
        CEString& prefix = m_model->m_objects.m_name_prefix;
        // The lambda holds the prefix by reference and so tests its current value on every call.
        // With a prefix "g" and a variable "g_1", both "g" and "g_" match and "g__" is accepted.
        // The loop ends at the latest when the prefix is longer than every variable name.
        auto taken = [&info, &prefix]() {
            for (int i = 0; i < info.Count(); ++i)
                if (PageScriptName(info.Variable(i)).compare(0, prefix.size(), prefix) == 0) return true;
            return false;
        };
        while (taken()) prefix += CEString("_");
    }
    // The geometry goes first, so the points that masses and springs refer to have already been
    // visited when the mechanics objects come.
    m_engine->Accept(*this);
    if (m_mechanics) {
        m_mechanics->Accept(*this);
        // Decides whether GetCode includes the mechanics script, and whether AddInputs looks for
        // variables the mechanics environment does not reference.
        m_has_mechanics = m_mechanics->MechanicsObjects().count() > 0 || m_mechanics->ForceObjects().count() > 0;
    }
    m_model->m_objects.AfterGeometryObjectsAdded(m_model);
    // The callback captures this visitor. That holds because the visitor owns the model and
    // deletes it in its destructor. For a model that is not a geometry applet model it returns
    // false and leaves the form alone.
    m_model->m_page_forms = [this](AppletModel const& model, SymScalar const& operand, PageForm& form) {
        auto const* page = dynamic_cast<GeometryAppletModel const*>(&model);
        return page && PageObjectForm(*page, operand, form, false);
    };
    AddRelationChecks();
    SetSimulationText();
    AddInputs();
    AddFunctionInputs();
    // Must follow AddInputs, which appends displays for measured and held variables to the same
    // output list.
    AddOutputs();
    CreateCode();
}

namespace {

// Joins names with a comma and a space: "a", "b" and "c" give "a, b, c". One name stands alone,
// and an empty list gives an empty text.
CEString Listed(std::vector<CEString> const& names) {
    CEString text;
    for (size_t i = 0; i < names.size(); ++i) text += (i ? CEString(", ") : CEString()) + names[i];
    return text;
}

} // namespace

// Writes the panel text of a simulated page from the names gathered during the visits. A page with
// sliders gets none, nor does a simulation with nothing to report.
void AppCreationVisitor::SetSimulationText() {
    // Stiffness is mentioned only when at least one coordinate is really integrated, since nothing
    // else is followed in steps.
    bool const too_stiff = m_model->m_simulation_too_stiff && m_integrated > 0;
    if (m_add_inputs || (m_motors.empty() && m_not_integrated.empty() && m_not_derived.empty() && !too_stiff)) return;
    // The clock runs on Go; the panel says what turns, and which coordinates stand still and why.
    CEString text;
    if (!m_motors.empty())
        text = CEString(m_motors.size() == 1 ? "Turned by a motor: " : "Turned by motors: ") + Listed(m_motors) +
               CEString(".");
    if (!m_not_integrated.empty()) {
        // "Nothing to integrate" is used only when the page neither integrates a coordinate nor
        // has a motor. With one motor c and one numeric coordinate d, the text starts "Turned by a
        // motor: c. Not integrated: d is given by a number."
        bool const nothing = m_integrated == 0 && m_motors.empty();
        text += CEString(text.empty() ? "" : " ") + CEString(nothing ? "Nothing to integrate: " : "Not integrated: ") +
                Listed(m_not_integrated) + CEString(m_not_integrated.size() == 1 ? " is" : " are") +
                CEString(
                    " given by a number. Only a simulated coordinate given by a variable "
                    "(direction OB a, not direction OB 2.27) moves on this page.");
    }
    if (!m_not_derived.empty())
        text += CEString(text.empty() ? "" : " ") + CEString("Standing still: ") + Listed(m_not_derived) +
                CEString(", whose accelerations the time budget left no time to derive.");
    if (too_stiff)
        text += CEString(text.empty() ? "" : " ") +
                CEString(
                    "Too stiff to follow: the stiffest spring or damper moves faster than this page's "
                    "steps can follow, and its motion is only approximate.");
    m_model->m_closing_text = text;
}

CEString AppCreationVisitor::GetCode() const {
    // One buffer: a chain of + held a copy of the whole page per step, and a page with drag
    // handles runs to tens of megabytes.
    CEString const& mechanics = m_has_mechanics ? MechanicsCommonJS : CEString();
    CEString page;
    // Reserves the sum of the five parts appended below, so the buffer does not grow and copy
    // itself along the way.
    page.reserve(m_head.size() + m_script.size() + CommonJS.size() + mechanics.size() + m_tail.size());
    page += m_head;
    page += m_script;
    page += CommonJS;
    page += mechanics;
    page += m_tail;
    return page;
}

// The caller passes its defaults in the reference parameters, and without a callback they stay as
// they are. The colour is fetched into copies, so a failed GetColor cannot leave a half-changed
// colour behind.
void AppCreationVisitor::GetParameters(gobject* object, bool& visible, int& red, int& green, int& blue) {
    if (!m_callback || !object) return;
    CEString const name = object->get_name().AsString();
    visible = m_callback->GetVisible(name);
    int r = red, g = green, b = blue;
    if (m_callback->GetColor(name, r, g, b)) {
        red = r;
        green = g;
        blue = b;
    }
}

// Sets colour and thickness and puts the object on the draw list at most once, which m_shown
// records. A hidden object is still coloured and stays in the model, but is not listed for
// drawing.
void AppCreationVisitor::Style(AppletGeometryObject* object, bool visible, int red, int green, int blue, int width) {
    if (!object) return;
    object->m_red = red;
    object->m_green = green;
    object->m_blue = blue;
    // A width of 0 keeps the thickness the object already has, as VisitSymGPoint wants for points.
    if (width > 0) object->m_line_thickness = width;
    if (!visible || object->m_shown) return;
    object->m_shown = true;
    m_model->m_draw_list.Append(object);
}

void AppCreationVisitor::VisitSymGPoint(gobject& object) {
    bool visible = true;
    int red = 0, green = 0, blue = 255;
    GetParameters(&object, visible, red, green, blue);
    SymScalarAppletGeometryPoint* point = m_model->AddPoint(dynamic_cast<gpoint*>(&object));
    if (!point) return;
    Style(point, visible, red, green, blue, 0);
    point->m_size = SCReal(kPointRadius);
    point->m_label_text = object.get_name().AsString();
    point->m_label_shown = true;
    point->m_label_red = 0;
    point->m_label_green = 0;
    point->m_label_blue = 0;
}

void AppCreationVisitor::VisitSymGLine(gobject& object) {
    CEString const name = object.get_name().AsString();
    bool const axis = name == CEString("XAXIS") || name == CEString("YAXIS");
    // The lowest bit of m_app_style turns the axes on. Without it the two axis lines are not even
    // added to the model.
    if (axis && !(m_app_style & 1)) return;
    bool visible = true;
    int red = 64, green = 64, blue = 64;
    GetParameters(&object, visible, red, green, blue);
    Style(m_model->AddInfiniteLine(&object, false), visible, red, green, blue, 1);
}

void AppCreationVisitor::VisitSymGSegment(gobject& object) { VisitSegmentOrVector(object, 0); }

void AppCreationVisitor::VisitSymGVector(gobject& object) { VisitSegmentOrVector(object, 2); }

// Segments and vectors differ only in the arrow value stored on the drawn segment, 0 for the one
// and 2 for the other.
void AppCreationVisitor::VisitSegmentOrVector(gobject& object, int arrow) {
    bool visible = true;
    int red = 0, green = 0, blue = 0;
    GetParameters(&object, visible, red, green, blue);
    SymScalarAppletGeometryLineSegment* segment = m_model->AddLineSegment(dynamic_cast<gsegment*>(&object), false);
    if (!segment) return;
    Style(segment, visible, red, green, blue, 2);
    segment->m_arrow = arrow;
}

void AppCreationVisitor::VisitSymGCircle(gobject& object) {
    bool visible = true;
    int red = 0, green = 0, blue = 0;
    GetParameters(&object, visible, red, green, blue);
    Style(m_model->AddCircle(&object, false), visible, red, green, blue, 2);
}

void AppCreationVisitor::VisitSymGCentralConic(gobject& object) {
    bool visible = true;
    int red = 0, green = 0, blue = 0;
    GetParameters(&object, visible, red, green, blue);
    Style(m_model->AddConic(dynamic_cast<SymGCentralConic*>(&object), false), visible, red, green, blue, 2);
}

// Accepts null, so the visit methods can pass the result of their dynamic_cast on without testing
// it. The curve is returned so that VisitSymGFunction can still adjust its range.
AppletGeometryParametricCurve* AppCreationVisitor::CommonVisitCurve(SymGAbstractParametricCurve* curve) {
    if (!curve) return nullptr;
    bool visible = true;
    int red = 255, green = 0, blue = 0;
    GetParameters(curve, visible, red, green, blue);
    SymScalarAppletGeometryParametricCurve* made = m_model->AddParametricCurve(curve, false);
    if (!made) return nullptr;
    Style(made, visible, red, green, blue, 2);
    made->m_setting = kCurveSamples;
    return made;
}

void AppCreationVisitor::VisitSymGParametricCurve(gobject& object) {
    CommonVisitCurve(dynamic_cast<SymGAbstractParametricCurve*>(&object));
}

void AppCreationVisitor::VisitSymGLocus(gobject& object) {
    CommonVisitCurve(dynamic_cast<SymGAbstractParametricCurve*>(&object));
}

void AppCreationVisitor::VisitSymGEnvelope(gobject& object) {
    CommonVisitCurve(dynamic_cast<SymGAbstractParametricCurve*>(&object));
}

// Circle envelopes arrive here and are recognised by their type; every other object without a
// visit method of its own is ignored.
void AppCreationVisitor::VisitOtherObject(gobject* object) {
    if (object && object->type() == kTypeCircleEnvelope)
        CommonVisitCurve(dynamic_cast<SymGAbstractParametricCurve*>(object));
}

void AppCreationVisitor::VisitSymGFunction(gobject& object) {
    AppletGeometryParametricCurve* graph = CommonVisitCurve(dynamic_cast<SymGAbstractParametricCurve*>(&object));
    // A graph without a range of its own is drawn over the default one.
    if (!graph || graph->m_t0 != graph->m_t1) return;
    // Equal bounds stand for "no range": a graph left at 0 and 0 takes the default interval, while
    // one set to 1 and 4 has returned above with its own.
    graph->m_t0 = SCReal(m_function_minimum);
    graph->m_t1 = SCReal(m_function_maximum);
}

// ---- mechanics ----

void AppCreationVisitor::StyleMechanicsItem(AppletGeometryObject* item, gobject& object) {
    bool visible = true;
    int red = 0, green = 0, blue = 0;
    GetParameters(&object, visible, red, green, blue);
    // Drawn first, under the figure: a mass disc must not hide its point or its label.
    Style(item, false, red, green, blue, 2);
    // Style was called with visibility off so that it would set the colours without appending the
    // item. Listing it is done here, with Insert in place of Append, and under the same m_shown
    // rule that prevents a second entry.
    if (!item || !visible || item->m_shown) return;
    item->m_shown = true;
    m_model->m_draw_list.Insert(item);
}

void AppCreationVisitor::VisitMassObject(gobject& object) {
    auto* mass = dynamic_cast<MassObject*>(&object);
    if (!mass) return;
    AppletGeometryObject* disc = m_model->AddMassObject(mass, dynamic_cast<gpoint*>(mass->Point().get()));
    StyleMechanicsItem(disc, object);
    if (!disc) return;
    // The disc is filled with a pale tint of its colour: the point's label is drawn on it and
    // must stay legible.
    auto tint = [](int c) { return (c + 3 * 255) / 4; };
    // Mixes one part of the colour with three parts of white: a component of 0 becomes 765 / 4 =
    // 191, 64 becomes 207, and 255 stays 255. The line colour must already be set, so this has to
    // follow StyleMechanicsItem.
    disc->m_fill_red = tint(disc->m_red);
    disc->m_fill_green = tint(disc->m_green);
    disc->m_fill_blue = tint(disc->m_blue);
}

// Collects the names of motors for the panel text. A motor on a freed quantity is left out,
// because it only gives the coordinate its starting velocity, which VisitFreeConstraint takes care
// of.
void AppCreationVisitor::VisitMotor(gobject& object) {
    auto* motor = dynamic_cast<Motor*>(&object);
    if (!motor || !motor->Constraint() || !m_mechanics || m_mechanics->AsFreeConstraint(motor->Constraint())) return;
    if (!MechanicsEngine::AsQuantitativeSymEdge(motor->Constraint().get())) return;
    m_motors.push_back(motor->Constraint()->get_name().AsString());
}

void AppCreationVisitor::VisitSpringDamperActuatorForceObject(gobject& object) {
    auto* force = dynamic_cast<SpringDamperActuatorForceObject*>(&object);
    if (!force) return;
    StyleMechanicsItem(m_model->AddSpringDamperActuator(force, dynamic_cast<gpoint*>(force->FirstPoint().get()),
                                                        dynamic_cast<gpoint*>(force->SecondPoint().get())),
                       object);
}

void AppCreationVisitor::VisitRotationalSpringDamperActuatorForceObject(gobject& object) {
    auto* force = dynamic_cast<RotationalSpringDamperActuatorForceObject*>(&object);
    if (!force) return;
    StyleMechanicsItem(m_model->AddRotationalSpringDamperActuator(force), object);
}

namespace {

// A scalar without a node is no variable; testing that first keeps the call after it from going
// through a null value.
bool IsPlainVariable(SymScalar const& scalar) { return scalar.GetRValue() && scalar->IsVariable(); }

// The page name of a velocity variable: the one mangled name it has everywhere on the page.
CEString VelocityName(SymScalar const& velocity) { return PageScriptName(velocity); }

} // namespace

// Sorts each freed coordinate into one of three groups: given by a number (m_not_integrated), left
// without derived accelerations (m_not_derived), or integrated on the page. SetSimulationText
// reports the first two groups by name.
void AppCreationVisitor::VisitFreeConstraint(gobject& object) {
    auto* free = dynamic_cast<FreeConstraint*>(&object);
    if (!free || !m_mechanics || !free->Constraint()) return;
    gobject* target = free->Constraint().get();
    // A coordinate whose value is a number has nothing the page could integrate.
    CEString const target_name = target->get_name().AsString();
    if (free->IsVector()) {
        VectorSymEdge* edge = MechanicsEngine::AsVectorSymEdge(target);
        if (!edge) return;
        SymScalar x = edge->SymbolicComponentValue(0), y = edge->SymbolicComponentValue(1);
        // Both components must be variables. A vector with one numeric component is not integrated
        // at all, not even in the other component.
        if (!IsPlainVariable(x) || !IsPlainVariable(y)) {
            m_not_integrated.push_back(target_name);
            return;
        }
        if (m_free_still) {
            m_not_derived.push_back(target_name);
            return;
        }
        ++m_integrated;
        SymVector acceleration = m_mechanics->ResultantVectorAcceleration(free);
        SymVector velocity = free->VectorVelocity(m_mechanics);
        m_model->AddMechanicsFreeAcceleration(x, acceleration.x(), VelocityName(velocity.x()), false);
        m_model->AddMechanicsFreeAcceleration(y, acceleration.y(), VelocityName(velocity.y()), false);
        return;
    }
    QuantitativeSymEdge* edge = MechanicsEngine::AsQuantitativeSymEdge(target);
    if (!edge) return;
    SymScalar quantity = edge->SymbolicQuantity();
    if (!IsPlainVariable(quantity)) {
        m_not_integrated.push_back(target_name);
        return;
    }
    // Tested after the check for a plain variable, so a coordinate given by a number is reported
    // as such even when no accelerations are derived.
    if (m_free_still) {
        m_not_derived.push_back(target_name);
        return;
    }
    ++m_integrated;
    SymScalar acceleration = m_mechanics->ResultantAcceleration(free);
    // Only phase 0 is asked for, which spares the expansion passes of the later phases. If the
    // simplification yields no object, the acceleration stays as it was derived.
    SymExpression simplified = acceleration.Simplify(DEFAULT_UNSUBSTITUTE_MATH_PROFILE, simplify_phase_0);
    if (simplified.GetObject()) acceleration = simplified.GetObject()->AsScalar();
    CEString const label = VelocityName(free->ScalarVelocity(m_mechanics));
    quantity.DeepOwnContents();
    acceleration.DeepOwnContents();
    m_model->AddMechanicsFreeAcceleration(quantity, acceleration, label, false);
    // A motor on the freed quantity launches it: the coordinate starts (and restarts) at the
    // motor's velocity, as in the drawing.
    if (Motor* motor = m_mechanics->AsMotor(free->Constraint())) {
        // Looks for the last acceleration element among the model's outputs, which should be the
        // one just added. The comparison with the quantity below makes sure that another
        // coordinate's element is not given this motor's velocity.
        UIElementListIterator it(m_model->m_outputs);
        MechanicsFreeAccelerationScalarUIElement* added = nullptr;
        for (UIElement* e = it.Head(); e; e = it.Next())
            if (auto* element = dynamic_cast<MechanicsFreeAccelerationScalarUIElement*>(e)) added = element;
        if (added && added->m_coordinate.CanonicalCompareNodes(quantity) == 0)
            added->m_initial_velocity = SymScalar(motor->VelocityValue());
    }
    // The coordinate's value, shown (and recorded) beside the figure.
    CEString const name = quantity->AsString(15);
    // The variable is defined by the symbol of the same name and not by a number, so the display
    // refers to the coordinate itself. Vector coordinates have returned earlier and get no such
    // display.
    SymScalar shown(
        new RVIntermediateVariable(SymScalar(name, SCReal(0), false), SymScalar(name, SCReal(0), false), 0));
    auto* display = new TextOutputScalarUIElement(shown, 4, nullptr);
    // Named after its coordinate: a bare number beside the figure tells the reader nothing.
    display->m_label = name;
    m_outputs->Append(display);
}

// Chooses slider bounds that contain the value. Without a range, 4 gives 0 to 6, -4 gives -6 to 0,
// and 0 gives 0 to 1. A range of 1 to 3 with the value 5 is stretched to 1 to 7.5.
void AppCreationVisitor::SliderRange(SCReal value, bool has_range, SCReal low, SCReal high, SCReal& minimum,
                                     SCReal& maximum) {
    minimum = has_range ? low : SCReal(0);
    maximum = has_range ? high : SCReal(0);
    // Half of the absolute value, so the bounds move outwards for negative values as well.
    SCReal const half = fabs(value * SCReal(0.5));
    if (minimum > value) minimum = value - half;
    if (maximum < value) maximum = value + half;
    // Keeps the range from being empty, as it would be for a value of 0 without a range.
    if (minimum == maximum) maximum = minimum + SCReal(1);
}

// Gives each variable of the figure a slider, a value display or nothing. The order of the tests
// matters: variables already driven by something else drop out first, then names read only as
// measured objects, and then those the figure itself determines.
void AppCreationVisitor::AddInputs() {
    if (!m_add_inputs) return;
    SCVariableInformation info;
    FreshVariableEngine(*m_engine).GetVariableInformation(info);
    SymScalarList taken;
    if (m_mechanics && !m_has_mechanics && m_mechanics->GetEnvironment())
        m_mechanics->GetEnvironment()->GetUnreferencedVariables(FreshVariableEngine(*m_engine), taken);
    // Dragged points drive their variables; those get no slider.
    CreateDraggablePointsVisitor draggable(&taken, m_model);
    // The visitor adds the variables it finds draggable points for to the taken list, so this must
    // run before the loop that consults the list.
    m_engine->Accept(draggable);
    // The name of an object a measurement takes is a variable of the values that read it, but
    // the page measures the object on its own figure: a name read only so gets no slider.
    SymScalarList computed, shown;
    m_model->GetGeometryOutputs(computed);
    AppletModel::OutputsOf(*m_outputs, shown);
    ReadVariables const read = VariablesRead({&computed, &shown});
    for (int i = 0; i < info.Count(); ++i) {
        SymScalar const& variable = info.Variable(i);
        if (taken.contains_identical_entity(variable)) continue;
        CEString const name = variable.AsString(15);
        // A name that is read both as an object and as a number keeps its slider, because the
        // number has to come from somewhere.
        if (read.operands.count(name) && !read.numbers.count(name)) continue;
        SCReal low, high, minimum, maximum;
        // low and high mean something only when this returns true; SliderRange ignores them
        // otherwise.
        bool const has_range = info.GetRange(i, low, high);
        SCReal const value = info.Value(i);
        // A variable the figure measures is the figure's value: shown beside it, not moved.
        if (std::find(m_measured.begin(), m_measured.end(), name) != m_measured.end()) {
            // The definition is the value as a number, whereas a variable fixed by held lines,
            // further down, is defined by itself.
            SymScalar shown(new RVIntermediateVariable(variable, SymScalar(value), 0));
            auto* display = new TextOutputScalarUIElement(shown, 4, nullptr);
            display->m_label = JavaLabel(info.Name(i));
            m_outputs->Append(display);
            continue;
        }
        // A free variable the figure's held lines fix follows the figure, shown beside it.
        if (std::find(m_fixed_held.begin(), m_fixed_held.end(), name) != m_fixed_held.end()) {
            SymScalar shown(new RVIntermediateVariable(variable, variable, 0));
            auto* display = new TextOutputScalarUIElement(shown, 4, nullptr);
            display->m_label = JavaLabel(info.Name(i));
            m_outputs->Append(display);
            continue;
        }
        SliderRange(value, has_range, low, high, minimum, maximum);
        m_model->AddSliderInput(variable, minimum, maximum, value, JavaLabel(info.Name(i)), AnimateCycle, 4, 5);
    }
}

void AppCreationVisitor::AddOutputs() { m_outputs->CopyToModel(m_model); }

void AppCreationVisitor::CreateCode() {
    CEString style;
    nullURLEncoder encoder;
    // The script is returned while m_head and m_tail are handed to the same call; GetCode later
    // puts the three together with the common scripts.
    m_script = m_engine->GenerateJavaScript(m_model, m_head, m_tail, style, true, CEString("QZWeb App"), &encoder, true,
                                            true, true);
}
