// Equivalent-constraint managers: relaxing, undoing and committing at one
// vertex, the relaxation limit, and the planner's last remedy using them.

#include <gtest/gtest.h>

#include "GraphTestSupport.h"
#include "geometry/ConstraintManager.h"

using namespace graph_test;

namespace {

// A point joined to three pinned points by distance edges of weight 1.
struct ThreeDistances {
    Holder h;
    constraint_engine engine;
    gpoint* a = h.point(0, 0);
    gpoint* b = h.point(4, 0);
    gpoint* c = h.point(2, -3);
    gpoint* p = h.point(2, 1);
    gdistance* pa = h.keep(new gdistance(p, a, SCReal(2.5)));
    gdistance* pb = h.keep(new gdistance(p, b, SCReal(2.5)));
    gdistance* pc = h.keep(new gdistance(p, c, SCReal(4.5)));

    ThreeDistances() {
        for (gpoint* q : {a, b, c, p}) engine.add(q, false);
        for (gpoint* q : {a, b, c}) engine.set_draggable(q, 1);
        for (gdistance* d : {pa, pb, pc}) {
            d->set_dof_weight(1);
            engine.add(d, false);
        }
    }
    MultipleEquivalentConstraintsManager* manager(int limit) {
        auto* m = h.keep(new MultipleEquivalentConstraintsManager(limit));
        engine.constraint_managers().add(m);
        return m;
    }
};

TEST(ConstraintManager, RelaxesUpToItsLimitUntilReset) {
    ThreeDistances t;
    auto* m = t.manager(1);
    m->AddConstraint(t.pb);
    m->AddConstraint(t.pc);
    t.engine.reset_for_constraint_solution(0);
    int degree = t.p->graph_degree();

    ASSERT_TRUE(m->RelaxConstraints(t.p));
    EXPECT_TRUE(t.pb->eliminated());
    EXPECT_FALSE(t.pc->eliminated()) << "limit 1 relaxes only the first in list order";
    EXPECT_EQ(t.p->graph_degree(), degree - 1);
    EXPECT_EQ(m->relaxed_vertex(), t.p);

    // The limit holds across vertices until Reset.
    m->UndoLastRelaxation();
    EXPECT_EQ(t.p->graph_degree(), degree);
    EXPECT_FALSE(t.pb->eliminated() || t.pc->eliminated());
    EXPECT_TRUE(m->RelaxConstraints(t.p));
    m->UndoLastRelaxation();
    m->Reset();
    ASSERT_TRUE(m->RelaxConstraints(t.c));
    EXPECT_FALSE(m->RelaxConstraints(t.b));
    EXPECT_FALSE(m->RelaxConstraints(t.c));
    EXPECT_EQ(m->relaxed_vertex(), nullptr);
    // A new plan resets the engine's managers along with the eliminated bits.
    t.engine.reset_for_constraint_solution(0);
    EXPECT_EQ(m->relaxations_made(), 0);
    EXPECT_TRUE(m->RelaxConstraints(t.c));
}

TEST(ConstraintManager, FirstEdgeInListOrderAndUndoWithoutRelaxation) {
    ThreeDistances t;
    auto* m = t.manager(1);
    m->AddConstraint(t.pc);
    m->AddConstraint(t.pb);
    t.engine.reset_for_constraint_solution(0);
    ASSERT_TRUE(m->RelaxConstraints(t.p));
    EXPECT_TRUE(t.pc->eliminated());
    EXPECT_FALSE(t.pb->eliminated());
    m->UndoLastRelaxation();

    // A vertex the managed edges do not reach: nothing relaxed, and undo changes nothing.
    int degree = t.a->graph_degree();
    EXPECT_FALSE(m->RelaxConstraints(t.a));
    m->UndoLastRelaxation();
    EXPECT_EQ(t.a->graph_degree(), degree);
    EXPECT_EQ(m->relaxations_made(), 0);
    EXPECT_FALSE(t.pc->eliminated() || t.pb->eliminated());
}

TEST(ConstraintManager, ListAsksInOrderAndCommittedRelaxationsSurviveLaterUndo) {
    ThreeDistances t;
    auto* first = t.manager(1);
    auto* second = t.manager(2);
    first->AddConstraint(t.pc);
    second->AddConstraint(t.pa);
    second->AddConstraint(t.pc);
    t.engine.reset_for_constraint_solution(0);
    ConstraintManagerList& list = t.engine.constraint_managers();

    ASSERT_TRUE(list.RelaxConstraints(t.p));
    EXPECT_EQ(first->relaxed_vertex(), t.p);
    EXPECT_EQ(second->relaxations_made(), 0) << "the second manager is not asked";
    int degree_c = t.c->graph_degree();
    list.CommitLastRelaxation(&t.engine);
    EXPECT_TRUE(t.pc->eliminated());
    EXPECT_EQ(t.c->graph_degree(), degree_c - 1);

    // The first is at its limit; the second relaxes at a; undoing that must
    // leave the committed edge eliminated and the degrees as they are.
    int degree_p = t.p->graph_degree();
    ASSERT_TRUE(list.RelaxConstraints(t.a));
    list.UndoLastRelaxation();
    EXPECT_TRUE(t.pc->eliminated());
    EXPECT_FALSE(t.pa->eliminated());
    EXPECT_EQ(t.p->graph_degree(), degree_p);
    EXPECT_EQ(t.c->graph_degree(), degree_c - 1);
    // A second commit forward does not eliminate anything twice.
    list.CommitLastRelaxation(&t.engine);
    EXPECT_EQ(t.c->graph_degree(), degree_c - 1);
}

TEST(ConstraintManager, PlannerRelaxesAnEquivalentConstraintAsLastRemedy) {
    {
        ThreeDistances t;
        EXPECT_EQ(t.engine.resolve_constraints(), 1) << "three distances over-constrain the point";
    }
    ThreeDistances t;
    t.manager(1)->AddConstraint(t.pc);
    ASSERT_EQ(t.engine.resolve_constraints(), 0);
    s_point p = t.p->as_point();
    EXPECT_NEAR(p.x.AsDouble(), 2, 1e-9);
    EXPECT_NEAR(p.y.AsDouble(), 1.5, 1e-9);
    // Planning again resets the manager, so it relaxes again.
    t.engine.set_replan(true);
    EXPECT_EQ(t.engine.resolve_constraints(), 0);
}

} // namespace
