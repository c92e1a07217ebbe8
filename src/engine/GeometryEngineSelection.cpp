// Selection, fixing, deletion and visibility. A deletion runs in two phases:
// the graph marks the objects and their dependents deleted, then
// HandleDeletions reports them, unregisters their names and frees them.

#include "algebra/SymScalarFunctionalQuery.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/geometry_type.h"

namespace {

// Stands in for a null handler: hears every deletion and does nothing.
SCGObjectNotificationHandler& Quiet(SCGObjectNotificationHandler* handler) {
    static SCGObjectNotificationHandler nothing;
    return handler ? *handler : nothing;
}

} // namespace

// ---- selection ----

void GeometryEngine::ClearSelection() {
    m_constraint_engine.RestoreMemberList();
    for_each_live(m_constraint_engine.members(), [](gobject* g) { g->set_state_bit(gobject::kBitSelected, false); });
    m_selection_clear = true;
}

void GeometryEngine::SelectObject(SCGObject const& object) {
    if (!object) return;
    object->set_state_bit(gobject::kBitSelected, true);
    m_selection_clear = false;
}

int GeometryEngine::CountSelection() {
    int n = 0;
    for_each_live(m_constraint_engine.members(), [&](gobject* g) { n += g->selected() ? 1 : 0; });
    return n;
}

int GeometryEngine::CountGeometryObjectsSelected() {
    int n = 0;
    for_each_live(m_constraint_engine.members(), [&](gobject* g) { n += g->selected() && g->is_vertex() ? 1 : 0; });
    return n;
}

void GeometryEngine::ApplyFunctionalToSelection(SymScalarFunctional& functional, bool all) {
    for_each_live(m_constraint_engine.members(), [&](gobject* g) {
        if (all || g->selected()) g->ApplyFunctional(functional);
    });
}

void GeometryEngine::FunctionNamesFromSelection(CEStringList& names) {
    FunctionNameListFunctional functional(&names);
    ApplyFunctionalToSelection(functional, false);
}

void GeometryEngine::VariablesFromSelection(OrderedSymScalarSet& variables) {
    VarListFunctional functional(&variables);
    ApplyFunctionalToSelection(functional, false);
}

// ---- fixing ----

void GeometryEngine::FixObject(SCGObject const& object) {
    if (!object) return;
    object->set_state_bit(gobject::kBitPinned, true);
    object->set_state_bit(gobject::kBitTemporarilyFixed, false);
}

void GeometryEngine::UnfixObject(SCGObject const& object) {
    if (!object) return;
    object->set_state_bit(gobject::kBitPinned, false);
    if (object->type() == kTypePoint) object->set_state_bit(gobject::kBitTemporarilyFixed, true);
}

void GeometryEngine::FixPoint(SCGObject const& object, SymScalar const&, SymScalar const&) { FixObject(object); }

void GeometryEngine::UnfixRadius(SCGObject const& object) {
    m_constraint_engine.RestoreMemberList();
    if (object) object->set_state_bit(gobject::kBitRadiusFixed, false);
}

void GeometryEngine::FixRadius(SCGObject const& object, SymScalar radius, int) {
    m_constraint_engine.RestoreMemberList();
    if (!object) return;
    bool ok = false;
    AddRadius(object, radius, ok);
}

// ---- deletion ----

void GeometryEngine::NotifyPendingDeletions(gob_list& list, SCGObjectNotificationHandler* handler) {
    SCGObjectNotificationHandler& hearer = Quiet(handler);
    gob_list_iterator it(list);
    while (gobject* g = it.next_including_deleted_items())
        if (g->edit_state() == gobject::kDeleted) hearer.Notify(SCGObject(g));
}

void GeometryEngine::HandleDeletions(SCGObjectNotificationHandler* handler) {
    m_constraint_engine.RestoreMemberList();
    gob_list& members = m_constraint_engine.members();
    // Walks of the whole graph that could not act are left out: with no
    // handler nobody hears, and an empty registry has no name to drop.
    if (handler) NotifyPendingDeletions(members, handler);
    if (m_lookup_map.Count() != 0) {
        gob_list_iterator it(members);
        while (gobject* g = it.next_including_deleted_items()) {
            if (g->edit_state() != gobject::kDeleted) continue;
            // A name another object took over by renaming stays registered to it.
            CEString const text = g->get_name().AsString();
            if (m_lookup_map.Lookup(text).get() == g) m_lookup_map.Drop(text);
            if (m_lookup_map.HasFurtherNames()) m_lookup_map.DropFurtherNames(g);
        }
    }
    members.do_permanent_deletions(&m_constraint_engine);
    members.save_state_for_undo();
    m_parallel_line_congruences.DoDelete();
    m_parallel_line_congruences.PostDelete(&m_constraint_engine);
}

bool GeometryEngine::RemoveSelectedObjects(SCGObjectNotificationHandler* handler, bool resolve) {
    m_constraint_engine.RestoreMemberList();
    m_parallel_line_congruences.PreDelete(&m_constraint_engine);
    bool const any = m_constraint_engine.delete_selected_objects();
    HandleDeletions(handler);
    m_regenerate_variables = true;
    if (resolve) ResolveConstraints(false);
    return any;
}

void GeometryEngine::RemoveObject(SCGObject const& object, SCGObjectNotificationHandler* handler, bool resolve) {
    m_constraint_engine.RestoreMemberList();
    // Already deleted, or never a member: nothing to take away.
    if (!object || !object->is_live() || !m_constraint_engine.members().contains(object.get())) return;
    int const type = object->type();
    if (type == kTypeParallelLineCongruenceClass || type == kTypeCongruenceClassMembership) {
        // Through the selection, so that the congruence manager takes part.
        ClearSelection();
        SelectObject(object);
        RemoveSelectedObjects(handler, resolve);
        return;
    }
    SCGObject hold(object);
    m_constraint_engine.reset_for_constraint_solution(0);
    m_constraint_engine.delete_object(object.get());
    m_constraint_engine.reset_for_constraint_solution(0);
    HandleDeletions(handler);
    m_regenerate_variables = true;
    if (resolve) ResolveConstraints(false);
}

void GeometryEngine::RemoveObjects(std::vector<SCGObject> const& objects, SCGObjectNotificationHandler* handler) {
    m_constraint_engine.RestoreMemberList();
    std::vector<SCGObject> plain;
    for (SCGObject const& object : objects) {
        if (!object || !object->is_live() || !m_constraint_engine.members().contains(object.get())) continue;
        int const type = object->type();
        if (type == kTypeParallelLineCongruenceClass || type == kTypeCongruenceClassMembership) {
            RemoveObject(object, handler, false);
            continue;
        }
        plain.push_back(object);
    }
    if (plain.empty()) return;
    m_constraint_engine.reset_for_constraint_solution(0);
    for (SCGObject const& object : plain) m_constraint_engine.delete_object(object.get());
    m_constraint_engine.reset_for_constraint_solution(0);
    HandleDeletions(handler);
    m_regenerate_variables = true;
}

bool GeometryEngine::RemoveAxisIncidences(SCGObject const& object, SCGObjectNotificationHandler* handler) {
    // Every coordinates constraint comes here: a walk of the whole graph each
    // time made a figure's build quadratic in its coordinates constraints.
    if (!m_selection_clear || m_constraint_engine.trial_open()) m_constraint_engine.members().select_all(0);
    // During a trial the list walked may leave out members the trial hid.
    bool const cleared = !m_constraint_engine.trial_open();
    m_selection_clear = cleared;
    if (!object || !object->adjacent_list()) return false;
    bool found = false;
    gob_list_iterator edges(*object->adjacent_list());
    while (gobject* g = edges.next()) {
        if (g->type() != kTypeIncidence) continue;
        auto* incidence = As<edge>(g);
        gobject* other = incidence->second();
        if (incidence->first() != object.get() || !other || !other->adjacent_list()) continue;
        gob_list_iterator around(*other->adjacent_list());
        while (gobject* h = around.next()) {
            if (h->type() == kTypeLineEquation && As<gline_equation>(h)->IsAxis()) {
                SelectObject(SCGObject(g));
                found = true;
                break;
            }
        }
    }
    if (!found) return false;
    // Every selected member goes, and only the incidences were selected
    // after the clear: nothing stays selected.
    RemoveSelectedObjects(handler, false);
    m_selection_clear = cleared;
    return true;
}

void GeometryEngine::DetachObjects(SCGObject const& a, SCGObject const& b, SCGObjectNotificationHandler* handler) {
    ClearSelection();
    if (!a || !b || !a->adjacent_list()) return;
    gob_list_iterator edges(*a->adjacent_list());
    while (gobject* g = edges.next())
        if (As<edge>(g)->other_vertex(a.get()) == b.get()) SelectObject(SCGObject(g));
    RemoveSelectedObjects(handler, false);
}

// ---- visibility ----

void GeometryEngine::SetVisibility(SCGObject const& object, SymScalar expression) {
    if (!object) return;
    object->SetVisibility(expression);
    object->AddToVariableEngine(FreshVariableEngine(*this));
    m_variables_stale = true;
    m_regenerate_variables = true;
}

void GeometryEngine::ClearVisibility(SCGObject const& object) {
    if (!object) return;
    object->ClearVisibility();
    m_variables_stale = true;
    m_regenerate_variables = true;
}
