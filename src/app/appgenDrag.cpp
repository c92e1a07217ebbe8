// The drag-solving page writer: points on curves get a parameter of their
// own for the page, points that could take coordinates become free handles,
// and the figure is re-solved once per such point. Every change to the engine
// is undone before the writer returns.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "algebra/RValueVariables.h"
#include "algebra/SCVariableInformation.h"
#include "algebra/StructuralHash.h"
#include "algebra/SymScalar.h"
#include "app/AppletGeometryObject.h"
#include "app/FarApartPoints.h"
#include "app/GeometryAppletModel.h"
#include "app/PageMeeting.h"
#include "app/PageScript.h"
#include "app/SymScalarAppletGeometryObject.h"
#include "app/VariableInitializationNotifier.h"
#include "app/appgen.h"
#include "app/appgenEngineRestorer.h"
#include "base/Downcast.h"
#include "codegen/CodeGenerator.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/VariableEngine.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcurve.h"
#include "geometry/goblist.h"
#include "geometry/vertex.h"
#include "numeric/LayoutWork.h"
#include "symgeometry/StoreAddedVariablesNotifier.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"

namespace {

CEString T(char const* text) { return CEString(text); }

SymScalar NewVariable(CEString const& name, SCReal const& value) {
    return SymScalar(new RVVariable(SCName(name), value));
}

// A plain variable's own name: the same for every node of that variable.
CEString VariableName(SymScalar const& variable) { return As<RVVariable>(variable.GetRValue())->Name().AsString(); }

// Curve kinds whose own parameter range bounds a point moving on them.
bool RangedCurveKind(int kind) { return kind == 19 || kind == 20 || (kind >= 22 && kind <= 27); }

void ParameterRange(gobject* curve, SCReal& low, SCReal& high) {
    low = SCReal(-1000);
    high = SCReal(1000);
    int const kind = curve->type();
    SCReal from, to;
    auto* as_curve = dynamic_cast<gcurve*>(curve);
    // A curve without ends (a turned image of a graph without a range) is framed over a range
    // that does not bound it.
    if (RangedCurveKind(kind) && as_curve && !as_curve->endless() && as_curve->parameter_range(from, to) &&
        to.AsDouble() > from.AsDouble()) {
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

// Whether every value of the trees is the one value of its inputs that sums,
// products, quotients, whole powers, sines and cosines give. A root, an
// inverse function or a sign chooses among values by where the figure stands,
// and so may come out otherwise after another solve of the figure.
class SingleValued : public SymScalarFunctional {
public:
    bool RecurseIntoIntermediateVariables() override { return true; }
    void ApplyRecursive(SymScalar& handle) override {
        RValue* node = handle.GetRValue();
        if (!m_single || !node || !m_visited.insert(node).second) return;
        int const code = node->type();
        // Under a plain variable is only its value.
        if (code == rv_variable || code == rv_string_dimension_variable) return;
        if (!Allowed(node)) {
            m_single = false;
            return;
        }
        node->ApplyFunctionalToChildren(this);
    }
    void Apply(SymScalar&) override {}
    void Walk(SymScalarList const& trees) {
        for (int i = 0; i < trees.Count() && m_single; ++i) {
            SymScalar tree = *trees.Item(i);
            ApplyRecursive(tree);
        }
    }
    bool single() const { return m_single; }

private:
    static bool Allowed(RValue* node) {
        switch (node->type()) {
        case rv_integer:
        case rv_rational:
        case rv_real:
        case rv_pi:
        case rv_intermediate_variable:
        case rv_degree_to_radian:
        case rv_sum:
        case rv_product:
        case rv_difference:
        case rv_divide:
        case rv_binary_sum:
        case rv_binary_product:
        case rv_uminus:
        case rv_sin:
        case rv_cos: return true;
        case rv_power: return node->Second().type() == rv_integer;
        default: return false;
        }
    }

    bool m_single = true;
    // Identity only, never iterated; the trees keep the nodes alive.
    std::unordered_set<RValue const*> m_visited;
};

// Whether every value the page computes for the figure as it stands is
// single-valued: then no solve's outcome hangs on which solves came before.
bool SingleValuedFigure(GeometryAppletModel& model) {
    SingleValued walk;
    AppletGeometryObjectListIterator it(model.m_objects);
    for (AppletGeometryObject* o = it.Head(); o && walk.single(); o = it.Next()) {
        SymScalarList outputs;
        o->GetGeometryOutputs(outputs);
        walk.Walk(outputs);
    }
    return walk.single();
}

// Whether no object next to the point in the figure has values of its own
// in the page: nothing there is computed from where the point is.
bool FreeStanding(gpoint* point, GeometryAppletModel& model) {
    auto computed = [&model](gobject* g) {
        AppletGeometryObject* object = g ? model.ObjectOf(g) : nullptr;
        if (!object) return false;
        SymScalarList outputs;
        object->GetGeometryOutputs(outputs);
        return outputs.Count() > 0;
    };
    gob_list* adjacent = point->adjacent_list();
    if (!adjacent) return true;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next()) {
        if (computed(g)) return false;
        if (g->is_edge() && computed(As<edge>(g)->other_vertex(point))) return false;
    }
    return true;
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
    // Each point made draggable here costs a solve of the whole figure. Once the budget is spent
    // no point is added, and the run says that the page was cut.
    PageSolveAllowance* const allowance = m_model->m_solve_allowance;
    if (model && engine && allowance && allowance->Spent()) {
        if (model->MayHaveAdditionalDraggablePoints()) allowance->cut = true;
    } else if (model && engine) {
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
    MakeElementStemsDistinct(Inputs(), Outputs());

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
    // Canonically equal entities hash alike: an output is compared only with those of its hash.
    std::unordered_map<std::uint32_t, std::vector<SymScalar>> by_hash;
    CanonicalComparison const canonical;
    // The structure's hash leaves out an intermediate variable's name, which is all that tells
    // two of them apart: a figure's outputs are mostly such variables, and every one of them
    // shared one list. Their name variable's hash, which holds the name, goes in too.
    auto key = [](SymScalar const& item) {
        RValue const* node = item.GetRValue();
        uint32_t hash = StructuralHash(node);
        if (node->type() == rv_intermediate_variable)
            hash = hash * 31u + StructuralHash(As<RVIntermediateVariable>(node)->NameVariable().GetRValue());
        return hash;
    };
    auto add = [&](SymScalar const& item, bool unless_there) {
        std::vector<SymScalar>& same = by_hash[key(item)];
        if (unless_there && std::any_of(same.begin(), same.end(),
                                        [&](SymScalar const& had) { return had.Compare(item, canonical) == 0; }))
            return;
        same.push_back(item);
        computed.add(item);
    };
    for (int i = 0; i < m_internal_inputs.Count(); ++i) add(*m_internal_inputs.Item(i), false);
    for (int i = 0; i < m_internal_outputs.Count(); ++i) add(*m_internal_outputs.Item(i), true);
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
    // The recalculation now in effect, apart from the objects' compute code: the page's checks of
    // a slider's move recompute the figure with it, as computeGeometry does.
    f.Add(T("function recalcDraggedGeometry()"));
    f.Add(T("{"));
    f.level = 1;
    f.Add(T("if (lastDraggedHandle >= ") + CEString(std::to_wstring(first_added)) + T(")"));
    f.Add(T("{"));
    f.level = 2;

    // A point that nothing computed hangs on (a free point with segments to
    // it, say), or any point of a figure whose every value is single-valued,
    // is fixed together with others far from it in one solve, so that the
    // page and the time to write it grow with the figure, not with its
    // square. Every other point is solved alone, first, from the engine as it
    // stands, as are points whose joint solve does not bear them out.
    // Solving each point alone costs a solve of the whole figure per point:
    // for a handful of points that is little, and their solves stay as they
    // always were.
    constexpr size_t kJoinedFrom = 32;
    bool const single_valued =
        m_drag_handles.size() - static_cast<size_t>(first_added) >= kJoinedFrom && SingleValuedFigure(*model);
    std::vector<size_t> pending, alone;
    for (size_t i = static_cast<size_t>(first_added); i < m_drag_handles.size(); ++i) {
        gpoint* point = const_cast<gpoint*>(m_drag_handles[i]);
        if (!dynamic_cast<AppletGeometryPoint*>(model->ObjectOf(point))) continue;
        (single_valued || FreeStanding(point, *model) ? pending : alone).push_back(i);
    }
    std::vector<CEString> functions(m_drag_handles.size());
    m_drag_searches.clear();
    // The places the standard recalculation reads back from the page's objects, as it stands
    // before the handles' solves: a handle whose point it does not read (a focus the plan places
    // from its conic's own free foci, a centre from the points on its circle) is set back by it
    // to where the solve placed the point, and a drag of it is judged by its own re-solve alone.
    codefragment read_back;
    model->GetLocalVariableInitialization(read_back, true, false, nullptr);
    // The budget is read before each solve: a point left without its solve keeps the standard
    // recalculation, so that dragging it leaves the figure as it stands.
    PageSolveAllowance* const allowance = m_model->m_solve_allowance;
    std::vector<bool> unsolved(m_drag_handles.size(), false);
    auto out_of_budget = [&](std::vector<size_t> const& batch) {
        if (!allowance || !allowance->Spent()) return false;
        allowance->cut = true;
        for (size_t i : batch) unsolved[i] = true;
        return true;
    };
    // Each solve rebuilds the figure from the engine with its own points
    // fixed where they stand, so the figure between two solves need not be
    // re-solved: one re-solve after the last leaves the engine as it was.
    bool removed = false;
    for (size_t i : alone) {
        std::vector<size_t> none;
        if (out_of_budget({i})) continue;
        removed = SolveDragBatch({i}, true, false, functions, none) || removed;
    }
    std::vector<size_t> deferred;
    std::vector<gobject*> far;
    for (size_t i : pending) far.push_back(const_cast<gpoint*>(m_drag_handles[i]));
    std::vector<size_t> crowded;
    for (std::vector<size_t> const& group : FarApartGroups(far, crowded)) {
        if (group.size() == 1) {
            deferred.push_back(pending[group.front()]);
            continue;
        }
        std::vector<size_t> batch;
        for (size_t k : group) batch.push_back(pending[k]);
        if (out_of_budget(batch)) continue;
        // A joint solve may leave other values than one point's solve
        // would: the next solves start from the engine as it was.
        EngineRestorer restorer(engine);
        removed = SolveDragBatch(batch, false, single_valued, functions, deferred) || removed;
    }
    for (size_t k : crowded) deferred.push_back(pending[k]);
    std::sort(deferred.begin(), deferred.end());
    for (size_t i : deferred) {
        std::vector<size_t> none;
        if (out_of_budget({i})) continue;
        removed = SolveDragBatch({i}, true, false, functions, none) || removed;
    }
    if (removed) engine->ResolveConstraints(false);

    CEString own_only;
    for (size_t i = static_cast<size_t>(first_added); i < m_drag_handles.size(); ++i) {
        if (unsolved[i]) {
            f.Add(T("if (lastDraggedHandle == ") + CEString(std::to_wstring(i)) + T(")  recalcGeometry();"));
            continue;
        }
        if (functions[i].empty()) continue;
        script.text += functions[i];
        CEString const name = model->ObjectOf(const_cast<gpoint*>(m_drag_handles[i]))->m_name;
        f.Add(T("if (lastDraggedHandle == ") + CEString(std::to_wstring(i)) + T(")  recalcGeometry") + name + T("();"));
        if ((read_back.text.find(name + T("X")) == CEString::npos &&
             read_back.text.find(name + T("Y")) == CEString::npos) ||
            std::find(m_moves_meeting.begin(), m_moves_meeting.end(), i) != m_moves_meeting.end())
            own_only += (own_only.empty() ? CEString() : T(", ")) + CEString(std::to_wstring(i));
    }
    f.level = 1;
    // The figure's other branches, which the page tries where its own recalculations refuse a
    // slider's value, stand at -2, -3 and on.
    int const branches = AddBranchRecalcGeometry(script);
    for (int b = 1; b <= branches; ++b)
        f.Add((b == 1 ? T("} else if (lastDraggedHandle == ") : T("else if (lastDraggedHandle == ")) +
              CEString(std::to_string(-1 - b)) + T(") recalcGeometryBranch") + CEString(std::to_string(b)) + T("();"));
    f.Add(branches ? T("else recalcGeometry();") : T("} else recalcGeometry();"));
    f.level = 0;
    f.Add(T("}"));
    // Each meeting found as a number, where it stands, beside the place the run's first search for
    // it started from: a run at a slider's value, or with a dragged point put where the drag
    // leaves it, takes the meeting nearest that start, and the page takes, of its recalculations
    // that build the value or the drag, the one whose meetings lie nearest their starts, each
    // recalculation's meetings as it follows them and as a search of every meeting along the
    // parameter finds the nearest; a handle's re-solve searches its own.
    CEString own_searches;
    auto const is_input = [this](CEString const& name) {
        for (int i = 0; i < m_internal_inputs.Count(); ++i)
            if (PageScriptName(*m_internal_inputs.Item(i)) == name) return true;
        return false;
    };
    for (auto const& [point, solved] : m_model->m_meeting_parameters) {
        auto* made = dynamic_cast<SymGPoint*>(engine->LookupObject(point).get());
        AppletGeometryObject* object = made ? model->ObjectOf(made) : nullptr;
        if (!object) continue;
        // The page carries a point's parameter on its curve under the point's own name where the
        // solve's parameter is not among its inputs; a search of a name the page does not carry
        // would stop the page's script.
        CEString const global = is_input(solved) ? solved : object->m_name + T("T");
        if (!is_input(global)) continue;
        auto const held = std::find_if(m_model->m_held_parameters.begin(), m_model->m_held_parameters.end(),
                                       [&global](auto const& h) { return h.first == global; });
        if (held == m_model->m_held_parameters.end()) continue;
        CEString const search =
            PageMeetingSearch(engine, point, object->m_name, global, T("recalcGeometry"), held->second,
                              MeetingSpan(point), SidedGap(point), GivenCentre(), MeetingDisc(point));
        if (!search.empty()) own_searches += (own_searches.empty() ? CEString() : T(", ")) + search;
    }
    // A point of two incidences the solve places in closed form, on the root nearest its start,
    // that the page slides along one of its curves by its own parameter to meet the other: the run
    // at another value takes the root nearest its placement's start, not the one the page
    // follows, so the page searches the parameter over its curve for every root. The curve it
    // slides on is the one whose meeting gap the parameter is not held by.
    // A drag follows the root the page is on (the run is given the figure's points where they
    // stand), so these searches, like the run's starts below, are a slider's only.
    bool const searched_in_drags = !own_searches.empty();
    std::vector<CEString> closed;
    for (AppletModel::MeetingGap const& meeting : m_model->m_meeting_gaps) {
        auto* made = dynamic_cast<SymGPoint*>(engine->LookupObject(meeting.point).get());
        AppletGeometryObject* object =
            made && made->meeting_start() && !made->meets_by_parameter() ? model->ObjectOf(made) : nullptr;
        if (!object || std::find(closed.begin(), closed.end(), meeting.point) != closed.end()) continue;
        CEString const global = object->m_name + T("T");
        auto const held = std::find_if(m_model->m_held_parameters.begin(), m_model->m_held_parameters.end(),
                                       [&global](auto const& h) { return h.first == global; });
        bool input = false;
        for (int i = 0; i < m_internal_inputs.Count() && !input; ++i)
            input = PageScriptName(*m_internal_inputs.Item(i)) == global;
        if (!input || held == m_model->m_held_parameters.end() || meeting.gap == held->second) continue;
        auto const by = std::find_if(m_model->m_meeting_gaps.begin(), m_model->m_meeting_gaps.end(),
                                     [&meeting, &held](AppletModel::MeetingGap const& other) {
                                         return other.point == meeting.point && other.gap == held->second;
                                     });
        if (by == m_model->m_meeting_gaps.end()) continue;
        // The parameter goes once round a circle, an ellipse, and along both branches of a
        // hyperbola over a whole turn, searched a little beyond either end so that a root at an
        // end (where the curve crosses the axis it is drawn from) changes sign between samples;
        // a graph's piece between its ends.
        SCGObject const curve = engine->LookupObject(meeting.curve);
        AppletGeometryObject* carrier = curve ? model->ObjectOf(curve.get()) : nullptr;
        double from = NAN, to = NAN;
        auto* conic = dynamic_cast<AppletGeometryConic*>(carrier);
        auto* graph = dynamic_cast<SymScalarAppletGeometryFunction*>(carrier);
        if (dynamic_cast<AppletGeometryCircle*>(carrier) || (conic && conic->HasCircularParameter())) {
            from = -std::numbers::pi * (1 + 1.0 / 64);
            to = std::numbers::pi * (1 + 1.0 / 64);
        } else if (graph && graph->hasOwnRange) {
            from = graph->m_t0.AsDouble();
            to = graph->m_t1.AsDouble();
        }
        CEString const search = PageClosedMeetingSearch(*made, object->m_name, global, T("recalcGeometry"),
                                                        held->second, from, to, GivenCentre());
        if (search.empty()) continue;
        closed.push_back(meeting.point);
        own_searches +=
            (own_searches.empty() ? CEString() : T(", ")) + T("...(commonGlobal.dragging ? [] : [") + search + T("])");
    }
    bool searched = !own_searches.empty(), other_searches = false;
    for (CEString const& b : m_branch_searches) other_searches = other_searches || !b.empty();
    for (auto const& [handle, searches] : m_drag_searches)
        other_searches = other_searches || (!searches.empty() && !unsolved[handle] && !functions[handle].empty());
    searched = searched || other_searches;
    if (branches > 0 || searched) {
        // The starts and the placements again of a slider's step (starts, again) and of a drag's
        // step (drag_starts, drag_again), each meeting at the same place of both where it has one.
        CEString starts, again, drag_starts, drag_again;
        bool const in_drags = branches > 0 || searched_in_drags || other_searches;
        auto const add = [](CEString& list, CEString const& entry) {
            list += (list.empty() ? CEString() : T(", ")) + entry;
        };
        std::vector<CEString> seen;
        // Where a run places the figure again: the later placements' starts of a meeting, and the
        // least distance its root keeps from every given place, then those places.
        auto const again_of = [this](SymGPoint const& made) {
            CEString later;
            for (s_point const& next : made.meeting_later_starts())
                if (next.x.IsFinite() && next.y.IsFinite())
                    later += (later.empty() ? CEString() : T(", ")) + PageMeetingStart(next, GivenCentre());
            CEString clear = PageScriptFormatted(made.meeting_clearance(), 17, false);
            if (!GivenCentre().places.empty()) clear += T(", ") + GivenCentre().places;
            return T("[[") + later + T("], [") + clear + T("]]");
        };
        for (AppletModel::MeetingGap const& meeting : m_model->m_meeting_gaps) {
            if (!PageMeetsCurve(engine, meeting.point, meeting.curve)) continue;
            auto* made = dynamic_cast<SymGPoint*>(engine->LookupObject(meeting.point).get());
            AppletGeometryObject* object = made && made->meets_by_parameter() ? model->ObjectOf(made) : nullptr;
            if (!object || std::find(seen.begin(), seen.end(), object->m_name) != seen.end()) continue;
            s_point const* from = made->meeting_start();
            if (!from || !from->x.IsFinite() || !from->y.IsFinite()) continue;
            s_point const at = *from;
            seen.push_back(object->m_name);
            CEString const entry = object->m_name + T("X, ") + object->m_name + T("Y, ") +
                                   PageMeetingStartNow(*made, object->m_name, at, GivenCentre());
            add(starts, entry);
            add(again, T("[[], [0]]"));
            if (in_drags) {
                add(drag_starts, entry);
                add(drag_again, T("[[], [0]]"));
            }
        }
        // A meeting of two circles, or of a line and a circle, the page places in closed form on the
        // branch the figure was solved on: a run with the values moved takes the one on its start's
        // side, the nearer its start, whichever the solved figure took. A slider's step starts it
        // where the run's placements drew it, where the layout noted them (the first of them where
        // a run at another value first places the figure); a drag's step where the point's start
        // or sketch tells its branch, and a meeting with neither keeps the branch the page is on.
        auto const usable = [](s_point const* at) { return at && at->x.IsFinite() && at->y.IsFinite(); };
        for (AppletModel::MeetingGap const& meeting : m_model->m_meeting_gaps) {
            auto* made = dynamic_cast<SymGPoint*>(engine->LookupObject(meeting.point).get());
            if (!made || made->meets_by_parameter()) continue;
            s_point const* kept = made->start_tells_branch() ? &made->start() : made->sketched_start();
            s_point const* drawn = made->meeting_start() ? made->meeting_start() : kept;
            AppletGeometryObject* object = usable(drawn) || usable(kept) ? model->ObjectOf(made) : nullptr;
            if (!object || std::find(seen.begin(), seen.end(), object->m_name) != seen.end()) continue;
            seen.push_back(object->m_name);
            auto const start_at = [&](s_point const& at) {
                return made->sketched_start() ? PageMeetingStart(at, GivenCentre())
                                              : PageMeetingStartNow(*made, object->m_name, at, GivenCentre());
            };
            CEString const place = object->m_name + T("X, ") + object->m_name + T("Y, ");
            // A meeting a slider's step cannot tell stands where the page has it.
            add(starts,
                place + (usable(drawn) ? start_at(*drawn) : object->m_name + T("X, ") + object->m_name + T("Y")));
            add(again, made->meeting_start() && usable(drawn) ? again_of(*made) : T("[[], [0]]"));
            if (in_drags && usable(kept)) {
                add(drag_starts, place + start_at(*kept));
                add(drag_again, T("[[], [0]]"));
            }
        }
        if (!starts.empty()) {
            // A drag's step takes the drag's list, which may be empty: the figure keeps its branch.
            f.Add(T("function qzMeetingStarts()"));
            f.Add(T("{"));
            f.Add(T("    return commonGlobal.dragging ? [") + drag_starts + T("] : [") + starts + T("];"));
            f.Add(T("}"));
            f.Add(T("function qzMeetingsAgain()"));
            f.Add(T("{"));
            f.Add(T("    return commonGlobal.dragging ? [") + drag_again + T("] : [") + again + T("];"));
            f.Add(T("}"));
        }
    }
    if (searched) {
        f.Add(T("function qzMeetingSearches(plan)"));
        f.Add(T("{"));
        if (!own_searches.empty()) f.Add(T("    if (plan == -1) return [") + own_searches + T("];"));
        for (std::size_t b = 0; b < m_branch_searches.size(); ++b)
            if (!m_branch_searches[b].empty())
                f.Add(T("    if (plan == ") + CEString(std::to_string(-2 - static_cast<int>(b))) + T(") return [") +
                      m_branch_searches[b] + T("];"));
        for (auto const& [handle, searches] : m_drag_searches)
            if (!searches.empty() && !unsolved[handle] && !functions[handle].empty())
                f.Add(T("    if (plan == ") + CEString(std::to_string(handle)) + T(") return [") + searches + T("];"));
        f.Add(T("    return [];"));
        f.Add(T("}"));
    }
    if (!own_only.empty()) {
        f.Add(T("function qzHandlesJudgedByOwnReSolve()"));
        f.Add(T("{"));
        f.Add(T("    return [") + own_only + T("];"));
        f.Add(T("}"));
    }
    f.Add(T("function qzBranchPlans()"));
    f.Add(T("{"));
    f.Add(T("    return ") + CEString(std::to_string(branches)) + T(";"));
    f.Add(T("}"));
    f.Add(T("function computeGeometry( )"));
    f.Add(T("{"));
    f.level = 1;
    f.Add(T("if (commonGlobal.dragging && !qzKeepsPlan()) lastDraggedHandle = commonGlobal.currentDraggable;"));
    f.Add(T("recalcDraggedGeometry();"));
    // A point kept between a segment's ends that the recalculation put beyond one goes to its
    // share of the way, and the figure is recalculated from there.
    if (!m_model->m_segment_shares.empty()) f.Add(T("if (qzKeepOnSegments()) recalcDraggedGeometry();"));
    // As the standard function: the objects' compute code and the traces follow.
    m_model->AddJavaScriptComputeCode(f);
    if (m_model->m_objects.HavePointTrace()) f.Add(T("AddToTraceArrays();"));
    f.level = 0;
    f.Add(T("}"));
    script.text += f.text;
}

bool JavaScriptGenerator::SolveDragBatch(std::vector<size_t> const& batch, bool alone, bool single_valued,
                                         std::vector<CEString>& functions, std::vector<size_t>& deferred) {
    GeometryEngine* engine = m_model->engine();
    auto* model = As<GeometryAppletModel>(m_model);
    struct Fixed {
        size_t handle;
        gpoint* point;
        CEString name;
        SCGObject constraint;
        bool added = false;
    };
    std::vector<Fixed> fixed;
    // Name of a coordinate variable, and engine point, to its place in the batch.
    std::unordered_map<CEString, size_t> by_name;
    std::unordered_map<void const*, size_t> by_point;
    for (size_t i : batch) {
        gpoint* point = const_cast<gpoint*>(m_drag_handles[i]);
        auto* object = As<AppletGeometryPoint>(model->ObjectOf(point));
        s_point const at = point->as_point();
        SymScalar x = NewVariable(object->XString(false), at.x);
        SymScalar y = NewVariable(object->YString(false), at.y);
        by_name.emplace(VariableName(x), fixed.size());
        by_name.emplace(VariableName(y), fixed.size());
        by_point.emplace(point, fixed.size());
        Fixed entry{i, point, object->m_name, SCGObject(), false};
        entry.constraint = engine->AddCoordinates(SCGObject(point), x, y, entry.added);
        fixed.push_back(entry);
    }
    engine->SetWritesDragSolve(true);
    engine->ResolveConstraints(false);
    {
        GeometryAppletModel copy(engine);
        model->CopyGeometry(&copy);
        // The drag's values that measure the figure read the page's points, as the page's own do.
        copy.m_page_forms = model->m_page_forms;
        PageNameCache page_names;
        // Taken at the first part written: a figure whose parts are all deferred needs none.
        AddedVariableIndex added;
        // The outputs of every object of the re-solved figure and the fixed
        // points it follows: its own, or those whose coordinates it reads.
        struct Reach {
            SymScalarList outputs;
            std::vector<size_t> follows;
        };
        std::vector<Reach> objects;
        // Each object's place in objects, by its engine object; looked up, never iterated.
        std::unordered_map<void const*, size_t> placed_by;
        std::vector<size_t> moves_meeting;
        // Whether the point's own object reads the coordinates it is fixed to.
        std::vector<bool> held(fixed.size(), false);
        AppletGeometryObjectListIterator it(copy.m_objects);
        for (AppletGeometryObject* o = it.Head(); o; o = it.Next()) {
            Reach reach;
            o->GetGeometryOutputs(reach.outputs);
            auto own = by_point.find(o->m_back_pointer);
            if (own != by_point.end()) reach.follows.push_back(own->second);
            for (int k = 0; k < reach.outputs.Count(); ++k) {
                SymScalarList variables;
                ListFreeVariablesOf(*reach.outputs.Item(k), variables);
                for (int v = 0; v < variables.Count(); ++v) {
                    SymScalar const& variable = *variables.Item(v);
                    if (!variable->IsNonIntermediateVariable()) continue;
                    auto at = by_name.find(VariableName(variable));
                    if (at != by_name.end() && own != by_point.end() && at->second == own->second)
                        held[own->second] = true;
                    if (at != by_name.end() &&
                        std::find(reach.follows.begin(), reach.follows.end(), at->second) == reach.follows.end())
                        reach.follows.push_back(at->second);
                }
            }
            objects.push_back(std::move(reach));
            placed_by.emplace(o->m_back_pointer, objects.size() - 1);
        }
        // A point the re-solve places where a curve meets another that follows a fixed point
        // follows it too: its parameter along the curve is met again by its gap from the other,
        // though its place reads none of the point's coordinates.
        for (AppletModel::MeetingGap const& meeting : model->m_meeting_gaps) {
            if (!PageMeetsCurve(engine, meeting.point, meeting.curve)) continue;
            auto const point = placed_by.find(engine->LookupObject(meeting.point).get());
            auto const curve = placed_by.find(engine->LookupObject(meeting.curve).get());
            if (point == placed_by.end() || curve == placed_by.end()) continue;
            std::vector<size_t>& follows = objects[point->second].follows;
            for (size_t k : std::vector<size_t>(objects[curve->second].follows))
                if (std::find(follows.begin(), follows.end(), k) == follows.end()) {
                    follows.push_back(k);
                    moves_meeting.push_back(k);
                }
        }
        // The symbolic re-solve, the copy of the figure and the walk over every value it computes
        // grow with the figure: they are counted as the layout's work, so that the budget bounds them.
        CountLayoutWork(kLayoutStepsPerReSolvedElement * objects.size());
        std::vector<bool> sound(fixed.size(), true);
        for (size_t k = 0; k < fixed.size(); ++k)
            if (!alone && (!fixed[k].added || !held[k])) sound[k] = false;
        // Only a point that nothing else follows in the joint solve is taken
        // from it: where other objects follow, the engine may choose another
        // way through the figure with one point fixed than with several.
        if (!alone)
            for (Reach const& reach : objects)
                if (reach.follows.size() > 1)
                    for (size_t k : reach.follows) sound[k] = false;
        // Where values follow the point, the joint solve stands for its own
        // only when they are single-valued: otherwise only a point that
        // nothing else follows is taken from it.
        std::vector<int> followers(fixed.size(), 0);
        for (Reach const& reach : objects)
            for (size_t k : reach.follows) ++followers[k];
        if (!alone && !single_valued)
            for (size_t k = 0; k < fixed.size(); ++k)
                if (followers[k] != 1) sound[k] = false;
        for (size_t k = 0; k < fixed.size(); ++k) {
            SymScalarList outputs;
            if (sound[k])
                for (Reach& reach : objects)
                    if (std::find(reach.follows.begin(), reach.follows.end(), k) != reach.follows.end())
                        for (int j = 0; j < reach.outputs.Count(); ++j) outputs.add(*reach.outputs.Item(j));
            if (sound[k] && !alone && followers[k] != 1) {
                SingleValued walk;
                walk.Walk(outputs);
                sound[k] = walk.single();
            }
            if (!sound[k]) {
                deferred.push_back(fixed[k].handle);
                continue;
            }
            // The meetings the re-solve places by parameters of its own move with the handle, as
            // those of the page's own recalculation move with a slider.
            PageMeetings const meetings = MeetingsAlong(T("solveDragged") + fixed[k].name, &outputs);
            CEString function =
                DragSolveFunction(copy, fixed[k].name, outputs, page_names, added, meetings.globals, meetings.meet);
            if (!function.empty()) function = DeclareMeetings(meetings) + function;
            // One the joint solve cannot write is tried alone.
            if (function.empty() && !alone) deferred.push_back(fixed[k].handle);
            else {
                functions[fixed[k].handle] = function;
                m_drag_searches[fixed[k].handle] = function.empty() ? CEString() : meetings.searches;
            }
            // A re-solve that keeps a meeting on its side, where the standard recalculation takes
            // the side its start tells, is judged by itself, as one that moves a meeting is.
            if (!function.empty() && (engine->DragSidesKept() > 0 ||
                                      std::find(moves_meeting.begin(), moves_meeting.end(), k) != moves_meeting.end()))
                m_moves_meeting.push_back(fixed[k].handle);
        }
    }
    std::vector<SCGObject> added;
    for (Fixed const& entry : fixed)
        if (entry.added && entry.constraint.get()) added.push_back(entry.constraint);
    engine->SetWritesDragSolve(false);
    SCGObjectNotificationHandler ignore;
    engine->RemoveObjects(added, &ignore);
    return !added.empty();
}

CEString JavaScriptGenerator::DragSolveFunction(GeometryAppletModel& copy, CEString const& name, SymScalarList& outputs,
                                                PageNameCache& page_names, AddedVariableIndex& added,
                                                std::vector<CEString> const& globals, CEString const& after_solve) {
    JavaScriptGenerator writer(&copy, m_title, m_fixed_aspect_ratio, m_credit_line, false);
    writer.m_internal_outputs = outputs;
    {
        // A value that measures what the re-solve places by it (a point the drag's solve finds
        // from its own distance to a line) has no form the page can compute: the handle gets no
        // re-solve of its own.
        SymScalarList none;
        if (!WritePageMeasurements(copy, writer.m_internal_outputs, none)) return CEString();
    }
    SymScalarList locals_found;
    JavaAppletCodeGenerator collector;
    collector.GetInputsAndLocals(outputs, writer.m_internal_inputs, locals_found);
    std::unordered_set<CEString> read;
    for (int i = 0; i < writer.m_internal_inputs.Count(); ++i)
        read.insert(PageScriptName(*writer.m_internal_inputs.Item(i)));

    JavaScriptAppletCodeGenerator generator;
    writer.Inputs().AddToCodeGenerator(generator);
    codefragment procedure;
    codefragment locals;
    locals.level = 1;
    CEStringList declared;
    AddedVariableIndex const* index = nullptr;
    if (GeometryEngine* engine = copy.engine()) {
        added.Take(*engine);
        index = &added;
    }
    std::vector<CEString> placed;
    copy.GetLocalVariableInitializationOf(locals, read, &declared, &page_names, index, &placed);
    AddDragSolveVariableDeclarations(locals, &writer, declared, globals);
    CEString const solve = T("solveDragged") + name;
    generator.GenerateCode(solve, writer.m_internal_outputs, procedure, locals, false);

    // The part computes from the page as it stands; the standard
    // recalculation then sees that same page, and the part's values win.
    CEString list;
    std::unordered_map<CEString, int> place_of;
    for (int i = 0; i < writer.m_internal_outputs.Count(); ++i) {
        if (i) list += T(", ");
        CEString const output = PageScriptName(*writer.m_internal_outputs.Item(i));
        list += output;
        place_of.emplace(output, i);
    }
    // During a drag, a point the part places by where it stands against another part it moves (a
    // vertex on a circle whose centre follows the handle, a point along a line that turns) is
    // placed again from where it stood, on that part as moved: the solver keeps a point sketched
    // there nearest its place so. A slider's value keeps the point's bearing and the like, so that
    // setting the value back gives back the figure it left.
    CEString again;
    for (CEString const& point : placed)
        for (char const* axis : {"X", "Y"}) {
            auto const at = place_of.find(point + T(axis));
            if (at == place_of.end()) continue;
            again += at->first + T(" = before[") + CEString(std::to_string(at->second)) + T("]; ");
        }
    codefragment f;
    f.indent_unit = T("    ");
    f.text = procedure.text;
    f.Add(T(" "));
    f.Add(T("function recalcGeometry") + name + T("()"));
    f.Add(T("{"));
    f.level = 1;
    if (list.empty()) {
        f.Add(T("recalcGeometry();"));
    } else {
        f.Add(T("const before = [") + list + T("];"));
        f.Add(solve + T("();"));
        if (!after_solve.empty()) f.Add(after_solve);
        if (!again.empty()) {
            f.Add(T("if (commonGlobal.dragging) {"));
            f.Add(T("    ") + again);
            f.Add(T("    ") + solve + T("();"));
            if (!after_solve.empty()) f.Add(T("    ") + after_solve);
            f.Add(T("}"));
        }
        f.Add(T("const after = [") + list + T("];"));
        f.Add(T("[") + list + T("] = before;"));
        f.Add(T("recalcGeometry();"));
        f.Add(T("[") + list + T("] = after;"));
    }
    f.level = 0;
    f.Add(T("}"));
    CountLayoutWork(kLayoutStepsPerWrittenCharacter * f.text.size());
    return f.text;
}

void JavaScriptGenerator::AddDragSolveVariableDeclarations(codefragment& locals, JavaScriptGenerator* inner,
                                                           CEStringList& declared,
                                                           std::vector<CEString> const& globals) {
    if (!m_page_names_gathered) {
        for (int i = 0; i < m_internal_inputs.Count(); ++i)
            m_page_parameters.insert(m_internal_inputs.Item(i)->GetRValue());
        for (int i = 0; i < m_internal_outputs.Count(); ++i)
            m_page_output_names.insert(PageScriptName(*m_internal_outputs.Item(i)));
        m_page_names_gathered = true;
    }
    std::unordered_set<RValue const*> const& own = m_page_parameters;
    std::unordered_set<CEString> const& output_names = m_page_output_names;
    // One look-up per parameter of the handle: a list search here made the page quadratic in each handle.
    std::unordered_set<CEString> already;
    CEStringListIterator names(declared);
    for (CEString* name = names.Head(); name; name = names.Next()) already.insert(*name);
    already.insert(globals.begin(), globals.end());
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
        CEString const text = PageScriptValue(value);
        locals.Add(T("const ") + name + T(" = ") + text + T(";"));
    }
}
