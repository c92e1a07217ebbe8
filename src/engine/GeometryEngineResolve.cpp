// The one solve protocol: variable values first, then the plan and its
// constructions; and the engine's keeping of its variable engine.

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"

namespace {

constexpr int kPointType = 7;
constexpr int kLineType = 8;

} // namespace

int GeometryEngine::ResolveConstraints(bool keep_plan) {
    SetRValueNameGenerator();
    if (m_resolving) return 0;
    m_resolving = true;
    ComputeVariableValues(false);
    PerhapsResizeNgons();
    constraint_engine& graph = m_constraint_engine;
    if (!keep_plan) graph.set_replan(true);
    int result = 0;
    if (graph.trial_open()) {
        // The trial order places the dragged objects; the restored graph is
        // then constructed with its own plan and planned anew.
        graph.set_replan(true);
        graph.resolve_constraints();
        graph.RestoreMemberList();
        graph.resolve_constraints();
        graph.set_replan(true);
        result = graph.resolve_constraints();
    } else {
        result = graph.resolve_constraints();
    }
    m_resolving = false;
    return result;
}

void GeometryEngine::ComputeVariableValues(bool regenerate) {
    variable_change_type change = vct_values;
    if (m_regenerate_variables || regenerate) {
        RegenerateVariableEngine();
        m_variables_stale = true;
        change = vct_regenerated;
    } else if (!m_variables_stale) {
        return;
    }
    ResolveVariables();
    RefreshFromVariableEngine();
    if (m_variable_change_handler) m_variable_change_handler->Notify(change);
}

void GeometryEngine::RegenerateVariableEngine() {
    m_variable_engine.Clear();
    if (m_regenerate_variables_handler) m_regenerate_variables_handler->AddToVariableEngine(m_variable_engine);
    gob_list& members = m_constraint_engine.members();
    for_each_live(members, [this](gobject* g) { g->AddToVariableEnginePass0(m_variable_engine); });
    for_each_live(members, [this](gobject* g) { g->AddToVariableEngine(m_variable_engine); });
    m_regenerate_variables = false;
}

void GeometryEngine::RefreshVariableEngine() {
    for_each_live(m_constraint_engine.members(), [this](gobject* g) { g->RefreshVariableEngine(m_variable_engine); });
    if (m_regenerate_variables_handler) m_regenerate_variables_handler->RefreshVariableEngine(m_variable_engine);
}

void GeometryEngine::RefreshFromVariableEngine() {
    for_each_live(m_constraint_engine.members(),
                  [this](gobject* g) { g->RefreshFromVariableEngine(m_variable_engine); });
    if (m_regenerate_variables_handler) m_regenerate_variables_handler->RefreshFromVariableEngine(m_variable_engine);
}

void GeometryEngine::ResolveVariables() {
    if (!m_variables_stale) return;
    m_variable_engine.ResolveVariableValues();
    m_variables_stale = false;
}

void GeometryEngine::OnAddedConstraint() {
    if (m_regenerate_variables_handler) m_regenerate_variables_handler->OnChanged();
}

void GeometryEngine::OnChanged() {
    RegenerateVariableEngine();
    m_variables_stale = true;
    m_constraint_engine.set_replan(true);
    if (m_regenerate_variables_handler) m_regenerate_variables_handler->OnChanged();
}

int GeometryEngine::DegreesOfFreedom() {
    int total = 0;
    for_each_live(m_constraint_engine.members(), [&total](gobject* g) {
        int const type = g->type();
        if (type == kPointType || type == kLineType) total += g->dof_weight();
    });
    return total;
}

int GeometryEngine::DegreesOfFreedomModuloRigidMotion() {
    int freedom = DegreesOfFreedom();
    if (m_symbolic_model.HaveArbitraryOrigin()) freedom -= 2;
    if (m_symbolic_model.HaveDirection()) freedom -= 1;
    return freedom;
}

bool GeometryEngine::IsOverConstrained() {
    ClearUneliminated();
    return m_constraint_engine.test_or_create_construction_sequence(1, false) == 1;
}

void GeometryEngine::ClearUneliminated() { m_constraint_engine.working_list().clear(); }

void GeometryEngine::RestoreUneliminated() { m_constraint_engine.restore_uneliminated(); }

bool GeometryEngine::PerhapsResizeNgons() {
    // No construction yet makes an n-gon whose side count follows a count
    // edge, so there is nothing to resize.
    return false;
}
