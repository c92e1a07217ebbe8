/*
 * Holds a figure's drawable objects, its input and output elements and its page settings, and
 * turns them into code for the supported script targets. Declarations, computations and bounds are
 * passed on to the object list, while most draw code walks the separate draw list, so membership
 * and order there decide what appears and what is painted later. Mechanics calls add elements to
 * the inputs or outputs, and the settings can be copied to another model apart from its elements.
 * Methods that emit code append to the caller's fragment, so the order of calls is the order of
 * the text.
 */
#include "app/AppletModel.h"

#include <cmath>

#include "algebra/SymScalarList.h"
#include "codegen/CodeGenerator.h"

// The draw list holds bare pointers to drawable objects, so it is emptied before the object list
// is cleared and never refers to objects already gone.
AppletModel::~AppletModel() {
    m_draw_list.Clear();
    m_objects.clear();
    m_outputs.RemoveAll();
    m_inputs.RemoveAll();
}

void AppletModel::AddJavaDeclarationCode(codefragment& f) { m_objects.AddJavaDeclarationCode(f); }
void AppletModel::AddComputeGeometryCode(codefragment& f) { m_objects.AddComputeGeometryCode(f); }
void AppletModel::AddJavaDrawCode(CEString const& g, codefragment& f) { m_objects.AddJavaDrawCode(g, f); }
void AppletModel::AddJavaBoundsCode(CEString const& g, codefragment& f) { m_objects.AddJavaBoundsCode(g, f); }
void AppletModel::AddJavaScriptDeclarationCode(codefragment& f, CCodeGenerator* g) {
    m_objects.AddJavaScriptDeclarationCode(f, g);
}
void AppletModel::AddJavaScriptComputeCode(codefragment& f) { m_objects.AddJavaScriptComputeCode(f); }
// The view frames what is drawn: hidden helpers would push the figure into a corner.
// A model without a draw list (built directly, not from a figure) frames every object.
void AppletModel::AddJavaScriptBoundsCode(codefragment& f) {
    m_objects.AddJavaScriptBoundsCode(f, m_draw_list.Count() > 0 ? &m_draw_list : nullptr);
}
void AppletModel::MarkDragHandles(std::vector<gpoint const*> const& points) { m_objects.MarkDragHandles(points); }
void AppletModel::AddLuaDeclarationCode(codefragment& f, CCodeGenerator* g) { m_objects.AddLuaDeclarationCode(f, g); }
void AppletModel::AddLuaComputeCode(codefragment& f) { m_objects.AddLuaComputeCode(f); }
void AppletModel::AddLuaBoundsCode(codefragment& f) { m_objects.AddLuaBoundsCode(f); }
void AppletModel::AddMathematicaDrawCode(codefragment& f) { m_objects.AddMathematicaDrawCode(f); }
void AppletModel::AddToMathematicaShow(codefragment& f) { m_objects.AddToMathematicaShow(f); }
// Unlike its neighbours this goes to the inputs, since stepping a value belongs to the input
// elements and not to the geometry.
void AppletModel::AddDoIncrementCode(CEString const& n, codefragment& f) { m_inputs.AddDoIncrementCode(n, f); }
void AppletModel::GetGeometryOutputs(SymScalarList& outputs) { m_objects.GetGeometryOutputs(outputs); }

namespace {

// Each object of the draw list: its comment line, then its draw code.
template <class Draw>
void ForEachDrawn(SCList const& draw_list, codefragment& fragment, char const* comment, Draw draw) {
    CEString words(comment);
    SCListIterator it(draw_list);
    // The walk ends at the first null item. The list stores void pointers, so each must have been
    // added as an AppletGeometryObject pointer: casting back from void does not adjust for a
    // derived class with several bases.
    for (void* item = it.Head(); item; item = it.Next()) {
        auto* object = static_cast<AppletGeometryObject*>(item);
        // The comment line is emitted even when the object then draws nothing, so each entry can
        // be found by name in the generated text. The caller supplies the comment sign, because
        // Lua uses two hyphens where the scripts use slashes.
        fragment.Add(words + object->m_name);
        draw(object);
    }
}

} // namespace

void AppletModel::AddJavaScriptDrawCode(codefragment& f) {
    ForEachDrawn(m_draw_list, f, "// Draw ",
                 [&](AppletGeometryObject* o) { o->AddJavaScriptDrawCode(f, CEString("ctx")); });
}
void AppletModel::AddTypeScriptDrawCode(codefragment& f) {
    ForEachDrawn(m_draw_list, f, "// Draw ",
                 [&](AppletGeometryObject* o) { o->AddTypeScriptDrawCode(f, CEString("ctx")); });
}
// The 3-D calls take no canvas context, hence the different lambda.
void AppletModel::AddTypeScriptDraw3DCode(codefragment& f) {
    ForEachDrawn(m_draw_list, f, "// Draw ", [&](AppletGeometryObject* o) { o->AddTypeScriptDraw3DCode(f); });
}
void AppletModel::AddLuaDrawCode(codefragment& f) {
    ForEachDrawn(m_draw_list, f, "-- Draw ", [&](AppletGeometryObject* o) { o->AddLuaDrawCode(f, CEString("ctx")); });
}

void AppletModel::GetExternalOutputs(SymScalarList& outputs) { OutputsOf(m_outputs, outputs); }

// Appends in element order: one entry for a scalar, x and then y for a vector, then whatever
// extras the element adds. A scalar s followed by a vector v gives s, extras of s, v.x, v.y,
// extras of v.
void AppletModel::OutputsOf(UIElementList const& elements, SymScalarList& outputs) {
    UIElementListIterator it(elements);
    for (UIElement* e = it.Head(); e; e = it.Next()) {
        if (e->m_element_type == UIElement::ScalarElement) {
            outputs.add(static_cast<ScalarUIElement*>(e)->m_scalar);
        } else {
            // Everything that is not a ScalarElement is cast to a vector without a check, so a new
            // element type needs its own branch here first.
            auto* vector = static_cast<VectorUIElement*>(e);
            outputs.add(vector->m_vector.x());
            outputs.add(vector->m_vector.y());
        }
        e->AddExtraOutputs(outputs);
    }
}

namespace {

void CopyRegion(s_region const& from, s_region& to) {
    to.xmin = from.xmin;
    to.xmax = from.xmax;
    to.ymax = from.ymax;
    to.ymin = from.ymin;
    to.defined = from.defined;
}

// |dx / dy|, or 1 for a region without height.
double Aspect(s_region const& r) {
    // A region 200 wide and 100 high gives 2. The absolute value makes the direction of the axes
    // irrelevant, and a height below 1e-8 returns 1 instead of dividing by almost nothing.
    double dy = (r.ymax - r.ymin).AsDouble();
    if (std::fabs(dy) < 1e-8) return 1.0;
    return std::fabs((r.xmax - r.xmin).AsDouble() / dy);
}

} // namespace

// Giving either region ends automatic sizing for the whole model: from then on the width is
// derived from the screen region and the height from the world region.
void AppletModel::SetBounds(s_region const& bounds) {
    CopyRegion(bounds, m_world_bounds);
    m_automatic_bounds = false;
}

void AppletModel::SetScreenBounds(s_region const& bounds) {
    CopyRegion(bounds, m_screen_bounds);
    m_automatic_bounds = false;
}

void AppletModel::GetLocalVariableInitialization(codefragment&, bool, bool, CEStringList*) {}
void AppletModel::GetAdditionalDraggablePoints(gob_list*) {}
bool AppletModel::CreateAdditionalProportionalPointConstraints(gob_list*) { return false; }
// This model has no engine to offer, so callers have to be ready for null.
GeometryEngine* AppletModel::engine() { return nullptr; }

// Shrinks the width to fit the region's shape at full height and never exceeds m_width. In an 800
// by 600 applet an aspect of 1 gives 600, while an aspect of 2 would need 1200 and so keeps 800.
int32_t AppletModel::GetAppletWidth() const {
    if (m_automatic_bounds) return m_width;
    double a = Aspect(m_screen_bounds);
    if (!std::isfinite(a) || a * m_height > m_width) return m_width;
    return static_cast<int32_t>(std::ceil(a * m_height));
}

int32_t AppletModel::GetAppletHeight() const {
    if (m_automatic_bounds) return m_height;
    double a = Aspect(m_world_bounds);
    // The counterpart of the width rule: the height shrinks when the width is the limit. At 800 by
    // 600 an aspect of 2 gives 800 / 2 = 400, and an aspect of 1 keeps 600. An aspect of 0 also
    // returns here, so the division below never meets it.
    if (!std::isfinite(a) || a * m_height <= m_width) return m_height;
    return static_cast<int32_t>(std::ceil(m_width / a));
}

// Copies from this model into the argument, not the other way round. Objects, draw list and input
// and output elements are left out; CopyUIElements handles the elements. A new setting has to be
// added here by hand or the copy silently keeps its own value.
void AppletModel::CopySettings(AppletModel& other) const {
    other.m_background_red = m_background_red;
    other.m_background_green = m_background_green;
    other.m_background_blue = m_background_blue;
    other.m_background_transparency = m_background_transparency;
    other.m_automatic_bounds = m_automatic_bounds;
    other.m_page_forms = m_page_forms;
    other.m_has_simulation = m_has_simulation;
    other.m_width = m_width;
    other.m_height = m_height;
    other.m_title = m_title;
    other.m_introduction = m_introduction;
    other.m_closing_text = m_closing_text;
    CopyRegion(m_world_bounds, other.m_world_bounds);
    CopyRegion(m_screen_bounds, other.m_screen_bounds);
    other.m_simulation_time = m_simulation_time;
    other.m_drawing_extent = m_drawing_extent;
    other.m_solve_allowance = m_solve_allowance;
    // The copy names its objects as this model does: the relations the page holds and the points
    // it keeps between a segment's ends read the same.
    other.m_relation_checks = m_relation_checks;
    other.m_held_gaps = m_held_gaps;
    other.m_held_inputs = m_held_inputs;
    other.m_held_parameters = m_held_parameters;
    other.m_meeting_gaps = m_meeting_gaps;
    other.m_meeting_parameters = m_meeting_parameters;
    other.m_meeting_spans = m_meeting_spans;
    other.m_meeting_discs = m_meeting_discs;
    other.m_meeting_sided_gaps = m_meeting_sided_gaps;
    other.m_given_places = m_given_places;
    other.m_segment_shares = m_segment_shares;
}

void AppletModel::CopyUIElements(AppletModel& other) {
    m_inputs.CopyToModel(&other);
    m_outputs.CopyToModel(&other);
}

void AppletModel::PreprocessMechanicalElements() { m_inputs.PreprocessMechanicalElements(m_outputs); }

void AppletModel::AddInputElement(UIElement* element) {
    // A null element is ignored, so callers may pass on the result of a failed lookup.
    if (element) m_inputs.Append(element);
}

void AppletModel::AddOutputElement(UIElement* element) {
    if (element) m_outputs.Append(element);
}

// ---- the mechanics simulation ----

void AppletModel::AddMechanicsSimulation(SCReal delta, SymScalar const& time, bool go_button, bool speed_field) {
    SymScalar speed(CEString("MechanicsDelta"), delta, false);
    // Appended before the preprocessing so that the pass over the inputs includes it. Outputs
    // added after this call were not part of that pass.
    m_inputs.Append(new MechanicsSimulationUIElement(speed, time, go_button, speed_field));
    m_inputs.PreprocessMechanicalElements(m_outputs);
    m_has_simulation = true;
    m_simulation_time = time;
}

// Sets the clock on each simulation element among the inputs and skips the rest. Without one the
// values are dropped, not remembered, so AddMechanicsSimulation has to come first.
void AppletModel::SetSimulationClock(double speed, double frame_step, int pieces, double stiffest_rate) {
    UIElementListIterator it(m_inputs);
    for (UIElement* e = it.Head(); e; e = it.Next())
        if (auto* simulation = dynamic_cast<MechanicsSimulationUIElement*>(e))
            simulation->SetClock(speed, frame_step, pieces, stiffest_rate);
}

void AppletModel::AddMechanicsFreeAcceleration(SymScalar const& coordinate, SymScalar const& acceleration,
                                               CEString const& velocity_name, bool degrees) {
    auto* element = new MechanicsFreeAccelerationScalarUIElement(coordinate, acceleration, velocity_name, degrees);
    // Its coordinate name would be "let": no valid script can carry it.
    if (!element->IsValid()) {
        // The element is not in a list yet, so nothing else would free it. The caller is not told:
        // the coordinate simply gets no free acceleration.
        delete element;
        return;
    }
    m_outputs.Append(element);
}

void AppletModel::AddMechanicsDefinedVelocity(SymScalar const& coordinate, SymScalar const& velocity_definition,
                                              SymScalar const& velocity_input, SymScalar const& acceleration,
                                              bool degrees) {
    // Follows the same check-then-append pattern, but the element joins the inputs, whereas a free
    // acceleration joins the outputs.
    auto* element = new MechanicsDefinedVelocityScalarUIElement(coordinate, velocity_definition, velocity_input,
                                                                acceleration, degrees);
    if (!element->IsValid()) {
        delete element;
        return;
    }
    m_inputs.Append(element);
}
