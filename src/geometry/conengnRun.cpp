#include <memory>

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/conengnWalk.h"
#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"

namespace {

SymbolicModelHooks* g_symbolic_model_hooks = nullptr;

} // namespace

SymbolicModelHooks* SymbolicModelHooks::Installed() { return g_symbolic_model_hooks; }
void SymbolicModelHooks::Install(SymbolicModelHooks* hooks) { g_symbolic_model_hooks = hooks; }

// ---- running ------------------------------------------------------------------------------------------

int constraint_engine::resolve_constraints() {
    if (m_replan) {
        // Planning begins with the same reset: this one matters only where it
        // changes the graph (temporary members, congruence classes, managed
        // constraints) before the temporary fixes are set.
        if (!reset_is_current()) reset_for_constraint_solution(1);
        reset_temporary_fixed_points(1);
        create_construction_sequence(false);
        if (m_symbolic_model && g_symbolic_model_hooks) g_symbolic_model_hooks->ClearAddedVariables(*m_symbolic_model);
        m_replan = 0;
    }
    if (m_planning_result != 0) return m_planning_result;
    do_constructions(true);
    return 0;
}

void constraint_engine::do_constructions(bool clear_model) {
    m_plan->prepare_constructions();
    if (m_symbolic_model && g_symbolic_model_hooks) {
        if (clear_model) g_symbolic_model_hooks->Clear(*m_symbolic_model);
        g_symbolic_model_hooks->ClaimDirection(*m_symbolic_model);
    }
    clear_constructed_flags();
    m_plan->do_constructions();
    post_construction_step();
}

std::vector<gobject*> const& constraint_engine::member_array() {
    if (m_member_array_version != m_members.version()) {
        m_member_array.clear();
        gob_list_iterator it(m_members);
        while (gobject* g = it.next_including_deleted_items()) m_member_array.push_back(g);
        m_member_array_version = m_members.version();
    }
    return m_member_array;
}

// This pass and the repairs add or remove no member: they walk the member array,
// without holding each entry.
void constraint_engine::clear_constructed_flags() {
    // Only a set bit is written: most members never have it, and an object left
    // unwritten need not go back to memory.
    for_each_live_entry(member_array(), [](gobject* g) {
        if (g->state_bit(gobject::kBitConstructed)) g->set_state_bit(gobject::kBitConstructed, false);
    });
}

void constraint_engine::post_construction_step() {
    // The count of missing outputs rides on the repairs' pass: a second walk of a
    // long member list costs as much as the repairs.
    int missing = 0;
    for_each_live_entry(member_array(), [&](gobject* g) {
        if (g->is_vertex() && !g->exists()) {
            ++missing;
            return;
        }
        if (g->type() == kTypeCircle && g->exists()) {
            // A through-point that could not be placed is left on the circle, nearest where it was.
            gpoint* p = As<gcircle>(g)->through_point();
            if (!p || p->exists()) return;
            s_point last = p->as_point();
            SCReal r = g->radius();
            if (!is_finite_value(last.x) || !is_finite_value(last.y) || !is_finite_value(r)) return;
            s_point c = g->as_point();
            s_vector u = last - c;
            u.normalise();
            p->value().set_center(c + r * u);
        } else if (g->type() == kTypeSegment && g->exists()) {
            auto* s = As<gsegment>(g);
            s_vector d = s->point2()->as_point() - s->point1()->as_point();
            s_vector left(-d.y, d.x);
            if (s->as_line().normal * left < SCReal(0)) s->reverse_direction();
        }
    });
    m_missing_outputs = missing;
}

bool constraint_engine::has_newly_inconstructible_member() {
    constexpr int kExistsInDisplayHalf = gobject::kBitExists - 32;
    gob_list_iterator it(m_members);
    while (gobject* g = it.next())
        if (!g->state_bit(gobject::kBitExists) && ((g->old_ui_properties() >> kExistsInDisplayHalf) & 1u)) return true;
    return false;
}

// ---- trial solves ----------------------------------------------------------------------------------------

bool constraint_engine::SaveMemberList() {
    if (m_trial_open) return false;
    reset_for_constraint_solution(0);
    m_trial_open = true;
    m_saved_members.clear();
    m_saved_edit_states.clear();
    gob_list_iterator it(m_members);
    while (gobject* g = it.next_including_deleted_items()) {
        m_saved_members.add(g);
        m_saved_edit_states.emplace_back(g, g->edit_state());
    }
    m_saved_plan = std::move(m_plan);
    m_saved_planning_result = m_planning_result;
    m_plan = std::make_unique<construction_list>();
    return true;
}

bool constraint_engine::RestoreMemberList() {
    if (!m_trial_open) return false;
    m_trial_open = false;
    // Objects the trial added leave the graph altogether: their edges are
    // unhooked from both ends before the member list lets them go.
    std::vector<SCGObject> added;
    gob_list_iterator it(m_members);
    while (gobject* g = it.next_including_deleted_items())
        if (!m_saved_members.contains(g)) added.push_back(SCGObject(g));
    for (SCGObject& g : added) g->clean_for_deletion();
    m_members.clear();
    gob_list_iterator saved(m_saved_members);
    while (gobject* g = saved.next_including_deleted_items()) m_members.add(g);
    for (auto const& [g, state] : m_saved_edit_states) {
        g->set_edit_state(state);
        g->set_state_bit(gobject::kBitMarkedForDeletion, false);
        g->set_state_bit(gobject::kBitTentativelyMarked, false);
    }
    m_saved_edit_states.clear();
    m_saved_members.clear();
    if (m_fixed_length_hint && !m_members.contains(m_fixed_length_hint.get())) m_fixed_length_hint.reset();
    reset_for_constraint_solution(0);
    m_plan = std::move(m_saved_plan);
    m_planning_result = m_saved_planning_result;
    return true;
}

bool constraint_engine::ok_to_add(gobject* g, bool trial) {
    if (!g || is_duplicate(g) || !g->ok_to_add()) return false;
    if (!trial || m_trial_open) return true;
    // The caller's object may have no other owner: it must outlive the restore.
    SCGObject hold(g);
    SaveMemberList();
    add_no_display(g, false, false);
    int result = test_or_create_construction_sequence(1, false);
    delete_object(g);
    RestoreMemberList();
    return result == 0;
}

bool constraint_engine::ok_to_fix(gobject* g) {
    if (!g) return false;
    if (m_trial_open) return true;
    SCGObject hold(g);
    SaveMemberList();
    g->set_state_bit(gobject::kBitPinned, true);
    g->set_state_bit(gobject::kBitTemporarilyFixed, false);
    int result = test_or_create_construction_sequence(1, false);
    g->set_state_bit(gobject::kBitPinned, false);
    if (g->type() == kTypePoint) g->set_state_bit(gobject::kBitTemporarilyFixed, true);
    RestoreMemberList();
    return result == 0;
}

// ---- translating on a changed position -------------------------------------------------------------------

void constraint_engine::perhaps_translate_geometry(s_vector target, s_vector current, bool adding) {
    int anchors = 0;
    int fixed_lengths = 0;
    get_scaling_information(anchors, fixed_lengths, adding ? 0 : 1);
    if (adding ? anchors != 0 : anchors != 1) return;
    s_vector d = target - current;
    if (d.infinitynorm() < SCReal(1e-8)) return;
    m_figure_transform = translate(d);
    stop_change_log();
    m_members.on_geometry_transformed(m_figure_transform);
    notify_transform(m_figure_transform);
    m_geometry_transformed = 1;
}

void constraint_engine::translate_if_possible(s_vector d) {
    gob_list_iterator it(m_members);
    while (gobject* g = it.next())
        if (g->pinned() || g->type() == kTypeOnCurve) return;
    stop_change_log();
    m_members.apply_transform(translate(d));
}
