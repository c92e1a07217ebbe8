// The drag-solving page writer: points on curves get a parameter of their
// own for the page, points that could take coordinates become free handles,
// and the figure is re-solved once per such point. Every change to the engine
// is undone before the writer returns.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <unordered_set>

#include "algebra/RValueVariables.h"
#include "algebra/SCVariableInformation.h"
#include "algebra/SymScalar.h"
#include "app/GeometryAppletModel.h"
#include "app/PageScript.h"
#include "app/appgen.h"
#include "codegen/CodeGenerator.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/VariableEngine.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcurve.h"
#include "geometry/vertex.h"
#include "symgeometry/StoreAddedVariablesNotifier.h"
#include "symgeometry/SymGeomModel.h"

namespace {

CEString T(char const* text) { return CEString(text); }

SymScalar NewVariable(CEString const& name, SCReal const& value) {
    return SymScalar(new RVVariable(SCName(name), value));
}

// The variable values and the record of added variables, put back on
// destruction: the temporary constraints and re-solves must leave no trace.
class EngineRestorer {
public:
    explicit EngineRestorer(GeometryEngine* engine) : m_engine(engine) {
        if (!m_engine) return;
        FreshVariableEngine(*m_engine).GetVariableInformation(m_values);
        m_store = new StoreAddedVariablesNotifier;
        m_engine->GetAddedVariableNotifications(*m_store);
    }
    ~EngineRestorer() {
        if (!m_engine) return;
        m_engine->SetVariableValues(m_values);
        m_engine->SymbolicModel().SetAddedVariableNotifier(m_store);
    }
    EngineRestorer(EngineRestorer const&) = delete;
    EngineRestorer& operator=(EngineRestorer const&) = delete;

private:
    GeometryEngine* m_engine;
    SCVariableInformation m_values;
    StoreAddedVariablesNotifier* m_store = nullptr;
};

// Curve kinds whose own parameter range bounds a point moving on them.
bool RangedCurveKind(int kind) { return kind == 19 || kind == 20 || (kind >= 22 && kind <= 27); }

void ParameterRange(gobject* curve, SCReal& low, SCReal& high) {
    low = SCReal(-1000);
    high = SCReal(1000);
    int const kind = curve->type();
    SCReal from, to;
    auto* as_curve = dynamic_cast<gcurve*>(curve);
    if (RangedCurveKind(kind) && as_curve && as_curve->parameter_range(from, to) && to.AsDouble() > from.AsDouble()) {
        low = from;
        high = to;
    } else if (kind == kTypeCentralConic) {
        auto* conic = dynamic_cast<gcentral_conic*>(curve);
        if (conic && conic->central_type() != parabola_type) {
            low = SCReal(-std::numbers::pi);
            high = SCReal(std::numbers::pi);
        }
    }
}

} // namespace

int JavaScriptGenerator::AddJavaScriptWithAddedDraggablePoints(codefragment& script, codefragment& head,
                                                               codefragment& body, CEURLEncoderInterface const* encoder,
                                                               bool add_points) {
    GeometryEngine* engine = m_model->engine();
    auto* model = dynamic_cast<GeometryAppletModel*>(m_model);
    if (add_points && engine && model) {
        EngineRestorer restorer(engine);
        gob_list constraints;
        if (model->CreateAdditionalProportionalPointConstraints(&constraints)) {
            engine->ResolveConstraints(false);
            GeometryAppletModel copy(engine);
            model->CopyGeometry(&copy);
            m_model->CopySettings(copy);
            m_model->CopyUIElements(copy);
            for (gobject* g = constraints.head(); g; g = constraints.next()) {
                auto* constraint = dynamic_cast<edge*>(g);
                if (!constraint) continue;
                gobject* point = constraint->first();
                gobject* curve = constraint->second();
                AppletGeometryObject* point_object = copy.ObjectOf(point);
                AppletGeometryObject* curve_object = copy.ObjectOf(curve);
                auto* on = dynamic_cast<gpoint*>(point);
                if (!point_object || !curve_object || !on) continue;
                SCReal t(0);
                numeric_result status{};
                curve->project_point_on_curve(on->as_point(), t, status);
                SymScalar variable = NewVariable(point_object->m_name + T("T"), t);
                SCReal low, high;
                ParameterRange(curve, low, high);
                point_object->m_red = 255;
                point_object->m_green = 0;
                point_object->m_blue = 0;
                copy.AddDraggablePointProportionalInput(variable, low, high, t, SCReal(6), point_object, curve_object,
                                                        nullptr);
            }
            JavaScriptGenerator writer(&copy, m_title, m_fixed_aspect_ratio, m_credit_line, false);
            writer.m_style_text = m_style_text;
            writer.m_inline_style = m_inline_style;
            int const result = writer.AddJavaScriptWithAddedDraggablePoints(script, head, body, encoder, false);
            SCGObjectNotificationHandler ignore;
            for (gobject* g = constraints.head(); g; g = constraints.next())
                engine->RemoveObject(SCGObject(g), &ignore, true);
            return result;
        }
    }

    int const result = ComputeInputsOutputsParameters();
    CreateDragHandleList();
    int const first_added = static_cast<int>(m_drag_handles.size());
    if (model && engine) {
        gob_list points;
        model->GetAdditionalDraggablePoints(&points);
        for (gobject* g = points.head(); g; g = points.next()) {
            auto* point = dynamic_cast<gpoint*>(g);
            auto* object = dynamic_cast<AppletGeometryPoint*>(model->ObjectOf(g));
            if (!point || !object) continue;
            // A point its own input already drags gets no second handle over it.
            if (std::find(m_drag_handles.begin(), m_drag_handles.end(), point) != m_drag_handles.end()) continue;
            m_drag_handles.push_back(point);
            s_point const at = point->as_point();
            SymVector position(NewVariable(object->XString(false), at.x), NewVariable(object->YString(false), at.y),
                               false);
            m_model->AddDragHandleInput(position, SCReal(6), point);
        }
        m_model->MarkDragHandles(m_drag_handles);
    }

    script.Add(T("let FIXED_ASPECT_RATIO = ") + T(m_fixed_aspect_ratio ? "1" : "0") + T(";"));
    script.Add(T("let FIXED_BOUNDS = ") + T(m_model->m_automatic_bounds ? "0" : "1") + T(";"));
    script.Add(T("let BACKGROUND_COLOR = 'rgba(") +
               AppletGeometryObject::MakeJavaScriptRGBA(m_model->m_background_red, m_model->m_background_green,
                                                        m_model->m_background_blue,
                                                        m_model->m_background_transparency) +
               T(")';"));

    SymScalarList mechanical;
    Inputs().GetMechanicalVars(mechanical);
    for (int i = 0; i < mechanical.Count(); ++i)
        if (!m_internal_inputs.contains_identical_entity(*mechanical.Item(i)))
            m_internal_inputs.add(*mechanical.Item(i));
    AddVars(script);

    SymScalarList computed;
    for (int i = 0; i < m_internal_inputs.Count(); ++i) computed.add(*m_internal_inputs.Item(i));
    for (int i = 0; i < m_internal_outputs.Count(); ++i)
        if (!computed.contains_identical_entity(*m_internal_outputs.Item(i))) computed.add(*m_internal_outputs.Item(i));
    MakeOrphanedObjectsInert(computed);

    // The timer loop that init starts calls updateTimers.
    AddSectionsFromControls(script, Inputs().NeedTimer());
    CreateHTML(head, body, encoder);
    AddDragRecalcGeometry(script, first_added);
    return result;
}

void JavaScriptGenerator::AddDragRecalcGeometry(codefragment& script, int first_added) {
    GeometryEngine* engine = m_model->engine();
    auto* model = dynamic_cast<GeometryAppletModel*>(m_model);
    if (!engine || !model) return;
    codefragment f;
    f.indent_unit = T("    ");
    f.level = 0;
    // The figure a drag re-solved stays after the release: the last handle
    // dragged chooses the recalculation until another drag begins.
    f.Add(T("let lastDraggedHandle = -1;"));
    f.Add(T("function computeGeometry( )"));
    f.Add(T("{"));
    f.level = 1;
    f.Add(T("if (commonGlobal.dragging) lastDraggedHandle = commonGlobal.currentDraggable;"));
    f.Add(T("if (lastDraggedHandle >= ") + CEString(std::to_wstring(first_added)) + T(")"));
    f.Add(T("{"));
    f.level = 2;

    for (size_t i = static_cast<size_t>(first_added); i < m_drag_handles.size(); ++i) {
        gpoint* point = const_cast<gpoint*>(m_drag_handles[i]);
        auto* object = dynamic_cast<AppletGeometryPoint*>(model->ObjectOf(point));
        if (!object) continue;
        CEString const name = object->m_name;
        s_point const at = point->as_point();
        SymScalar x = NewVariable(object->XString(false), at.x);
        SymScalar y = NewVariable(object->YString(false), at.y);
        bool added = false;
        SCGObject constraint = engine->AddCoordinates(SCGObject(point), x, y, added);
        engine->ResolveConstraints(false);
        {
            GeometryAppletModel copy(engine);
            model->CopyGeometry(&copy);
            JavaScriptGenerator writer(&copy, m_title, m_fixed_aspect_ratio, m_credit_line, false);
            writer.ComputeInputsOutputsParameters();
            writer.AddRecalcGeometry(script, name, this);
        }
        if (added && constraint.get()) {
            SCGObjectNotificationHandler ignore;
            engine->RemoveObject(constraint, &ignore, true);
        }
        f.Add(T("if (lastDraggedHandle == ") + CEString(std::to_wstring(i)) + T(")  recalcGeometry") + name + T("();"));
    }
    f.level = 1;
    f.Add(T("} else recalcGeometry();"));
    // As the standard function: the objects' compute code and the traces follow.
    m_model->AddJavaScriptComputeCode(f);
    if (m_model->m_objects.HavePointTrace()) f.Add(T("AddToTraceArrays();"));
    f.level = 0;
    f.Add(T("}"));
    script.text += f.text;
}

void JavaScriptGenerator::AddDragSolveVariableDeclarations(codefragment& locals, JavaScriptGenerator* inner,
                                                           CEStringList& declared) {
    std::unordered_set<RValue const*> own;
    for (int i = 0; i < m_internal_inputs.Count(); ++i) own.insert(m_internal_inputs.Item(i)->GetRValue());
    std::unordered_set<CEString> output_names;
    for (int i = 0; i < m_internal_outputs.Count(); ++i)
        output_names.insert(PageScriptName(*m_internal_outputs.Item(i)));
    // One look-up per parameter of the handle: a list search here made the page quadratic in each handle.
    std::unordered_set<CEString> already;
    CEStringListIterator names(declared);
    for (CEString* name = names.Head(); name; name = names.Next()) already.insert(*name);
    for (int i = 0; i < inner->m_internal_inputs.Count(); ++i) {
        SymScalar const& parameter = *inner->m_internal_inputs.Item(i);
        CEString const name = PageScriptName(parameter);
        if (already.count(name)) continue;
        if (own.count(parameter.GetRValue())) {
            // The same node prints under the same name in both writers.
            continue;
        }
        if (output_names.count(name)) continue;
        SCReal const value = parameter.RealValue();
        CEString const text = value.IsFinite() && std::isfinite(value.AsDouble()) ? value.AsString(15) : CEString("0");
        locals.Add(T("const ") + name + T(" = ") + text + T(";"));
    }
}
