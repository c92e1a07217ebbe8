#pragma once

// Managers of equivalent constraints: the planner's last remedy relaxes some
// of a manager's constraints at one vertex and then commits or undoes that.

#include "geometry/goblist.h"

class ConstraintManager : public gobject {
public:
    int type() const override { return kTypeConstraintManager; }

    virtual bool RelaxConstraints(gobject*) { return false; }
    virtual void UndoLastRelaxation() {}
    virtual void CommitLastRelaxation(constraint_engine*) {}
    virtual void Reset() {}
};

class MultipleEquivalentConstraintsManager : public ConstraintManager {
public:
    explicit MultipleEquivalentConstraintsManager(int limit) : m_limit(limit) {}
    int type() const override { return kTypeMultipleEquivalentConstraintsManager; }
    bool RelaxConstraints(gobject* v) override;
    void UndoLastRelaxation() override;
    void CommitLastRelaxation(constraint_engine* engine) override;
    void Reset() override;

    void AddConstraint(gobject* e) { m_managed.add(e); }
    int relaxations_made() const { return m_made; }
    gobject* relaxed_vertex() const { return m_relaxed_vertex; }
    gob_list& last_relaxation() { return m_last; }

private:
    gob_list m_managed;
    gob_list m_last;
    std::int32_t m_limit;
    std::int32_t m_made = 0;
    // Not owned.
    gobject* m_relaxed_vertex = nullptr;
};

class ConstraintManagerList : public gob_list {
public:
    // The first manager that relaxes something answers; the rest are not asked.
    bool RelaxConstraints(gobject* v);
    void UndoLastRelaxation();
    void CommitLastRelaxation(constraint_engine* engine);
    void Reset();
};
