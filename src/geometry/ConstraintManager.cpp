/*
 * Lets a solver try dropping some equivalent constraints at one vertex, then either take that back
 * or make it final. RelaxConstraints flags edges as eliminated and lowers the vertex's graph
 * degree, remembering both edges and vertex. UndoLastRelaxation or CommitLastRelaxation must
 * follow before the next successful attempt, since a new one forgets the remembered edges. The
 * list class passes these calls on to its managers.
 */
#include "geometry/ConstraintManager.h"

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"

namespace {

bool has_end(gobject* e, gobject* v) {
    auto* link = As<edge>(e);
    return link->first() == v || link->second() == v;
}

template <class F>
void for_each_manager(gob_list& list, F f) {
    gob_list_iterator it(list);
    while (gobject* m = it.next()) f(As<ConstraintManager>(m));
}

} // namespace

bool MultipleEquivalentConstraintsManager::RelaxConstraints(gobject* v) {
    // Cleared before the limit test, so that after a refusal undo and commit find no vertex and do
    // nothing.
    m_relaxed_vertex = nullptr;
    if (m_made >= m_limit) return false;
    m_last.clear();
    bool relaxed = false;
    gob_list_iterator it(m_managed);
    while (gobject* e = it.unelim_next()) {
        if (!has_end(e, v)) continue;
        m_last.add(e);
        e->set_state_bit(gobject::kBitEliminated, true);
        v->add_graph_degree(-e->dof_weight());
        m_relaxed_vertex = v;
        ++m_made;
        relaxed = true;
        // With a limit of 2 and three matching edges, two are relaxed and the third keeps
        // constraining v.
        if (m_made >= m_limit) break;
    }
    return relaxed;
}

void MultipleEquivalentConstraintsManager::UndoLastRelaxation() {
    if (!m_relaxed_vertex) return;
    gob_list_iterator it(m_last);
    while (gobject* e = it.next()) {
        e->set_state_bit(gobject::kBitEliminated, false);
        m_relaxed_vertex->add_graph_degree(e->dof_weight());
        // Gives the allowance back; a committed relaxation keeps counting towards the limit until
        // Reset.
        --m_made;
    }
    // A relaxation is undone or committed once: a later forward to this
    // manager must not touch edges it no longer holds relaxed.
    m_relaxed_vertex = nullptr;
}

void MultipleEquivalentConstraintsManager::CommitLastRelaxation(constraint_engine* engine) {
    if (!m_relaxed_vertex) return;
    gob_list_iterator it(m_last);
    while (gobject* e = it.next()) {
        // The trial flag and degree change are reversed first, so the engine eliminates an edge in
        // its ordinary state.
        e->set_state_bit(gobject::kBitEliminated, false);
        m_relaxed_vertex->add_graph_degree(e->dof_weight());
        engine->eliminate_object(e, 0);
    }
    m_relaxed_vertex = nullptr;
}

// Clears only the bookkeeping: edge flags and vertex degrees stay as they are, so a pending
// relaxation has to be undone or committed beforehand.
void MultipleEquivalentConstraintsManager::Reset() {
    m_last.clear();
    m_made = 0;
    m_relaxed_vertex = nullptr;
}

bool ConstraintManagerList::RelaxConstraints(gobject* v) {
    gob_list_iterator it(*this);
    while (gobject* m = it.next())
        if (As<ConstraintManager>(m)->RelaxConstraints(v)) return true;
    return false;
}

void ConstraintManagerList::UndoLastRelaxation() {
    // Every manager is told, since the list does not record which one relaxed; those without a
    // relaxed vertex return at once.
    for_each_manager(*this, [](ConstraintManager* m) { m->UndoLastRelaxation(); });
}

void ConstraintManagerList::CommitLastRelaxation(constraint_engine* engine) {
    for_each_manager(*this, [&](ConstraintManager* m) { m->CommitLastRelaxation(engine); });
}

void ConstraintManagerList::Reset() {
    for_each_manager(*this, [](ConstraintManager* m) { m->Reset(); });
}
