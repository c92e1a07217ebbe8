// Parallel-line congruence classes: the chain of zero angles between
// consecutive member lines, and its repair when a member is deleted.

#include <gtest/gtest.h>

#include "GraphTestSupport.h"
#include "geometry/ParallelLineCongruenceClass.h"

using namespace graph_test;

namespace {

// Holds horizontal lines in one congruence class. The manager is declared before cls because cls
// is initialised from it. cls is a raw pointer taken from a temporary handle, so it relies on the
// manager to hold the class.
struct Lines {
    Holder h;
    constraint_engine engine;
    ParallelLineCongruenceManager manager;
    ParallelLineCongruenceClass* cls = As<ParallelLineCongruenceClass>(manager.AddCongruence(4).get());
    std::vector<gline*> lines;
    std::vector<SCGObject> memberships;

    explicit Lines(int count) {
        for (int i = 0; i < count; ++i) {
            // Line i is y = i, so the lines are distinct and already parallel. Entry i of
            // memberships belongs to entry i of lines.
            lines.push_back(h.line(0, 1, -i));
            engine.add(lines.back(), false);
            SCGObject line(lines.back());
            memberships.push_back(cls->AddLine(line, &engine));
        }
    }
    // The live angles' ends, in the class's order.
    std::vector<std::pair<gobject*, gobject*>> angles() {
        std::vector<std::pair<gobject*, gobject*>> out;
        gob_list_iterator it(cls->angles());
        while (gobject* a = it.next()) out.emplace_back(As<edge>(a)->first(), As<edge>(a)->second());
        return out;
    }
    // The geometry engine's deletion of the selected objects.
    void delete_selected() {
        // The manager is called on both sides of the engine's deletion. The tests do not call
        // AddAngles afterwards, so a replacement angle has to come from this sequence.
        manager.PreDelete(&engine);
        engine.delete_selected_objects();
        engine.RestoreMemberList();
        engine.members().do_permanent_deletions(&engine);
        manager.DoDelete();
        manager.PostDelete(&engine);
    }
};

TEST(ParallelLineClass, ChainOfZeroAnglesBetweenConsecutiveMembers) {
    Lines one(1);
    EXPECT_EQ(one.cls->MemberCount(), 1);
    one.cls->AddAngles(&one.engine);
    EXPECT_TRUE(one.angles().empty());

    Lines t(3);
    EXPECT_EQ(t.cls->type(), kTypeParallelLineCongruenceClass);
    EXPECT_EQ(t.cls->class_number(), 4);
    t.cls->AddAngles(&t.engine);
    using Pair = std::pair<gobject*, gobject*>;
    // Three lines need two angles. None joins the first line to the third, since that follows from
    // the other two.
    EXPECT_EQ(t.angles(), (std::vector<Pair>{{t.lines[0], t.lines[1]}, {t.lines[1], t.lines[2]}}));
    gob_list_iterator it(t.cls->angles());
    while (gobject* a = it.next()) {
        EXPECT_EQ(a->type(), kTypeAngle);
        // The tolerance is zero as well, so the value must be exactly 0.
        EXPECT_NEAR(As<edge>(a)->value().AsDouble(), 0, 0);
        EXPECT_TRUE(t.engine.members().contains(a));
    }
    t.cls->AddAngles(&t.engine);
    EXPECT_EQ(t.angles().size(), 2u) << "a second pass adds none";
    SCGObject member;
    // Members are counted from 0, so index 2 is the third line and index 3 is past the end.
    ASSERT_TRUE(t.cls->GetMember(2, member));
    EXPECT_EQ(member.get(), t.lines[2]);
    EXPECT_FALSE(t.cls->GetMember(3, member));
    EXPECT_TRUE(t.cls->HaveAngleWith(t.lines[0]));
}

TEST(ParallelLineClass, DeletingTheMiddleLineJoinsTheFirstAndTheThird) {
    Lines t(3);
    t.cls->AddAngles(&t.engine);
    // The user's selection: the line and its membership.
    t.lines[1]->set_state_bit(gobject::kBitSelected, true);
    t.memberships[1]->set_state_bit(gobject::kBitSelected, true);
    t.delete_selected();
    EXPECT_EQ(t.cls->MemberCount(), 2);
    using Pair = std::pair<gobject*, gobject*>;
    // Both old angles ended at the deleted line. One new angle between the remaining neighbours
    // keeps the chain unbroken.
    EXPECT_EQ(t.angles(), (std::vector<Pair>{{t.lines[0], t.lines[2]}}));
    EXPECT_EQ(t.cls->angles().count(), 1) << "the deleted angles are gone from the class";
    EXPECT_FALSE(t.engine.members().contains(t.lines[1]));
    gob_list_iterator it(t.cls->angles());
    // The replacement angle has to be a member of the engine too, not just of the class.
    EXPECT_TRUE(t.engine.members().contains(it.next()));

    // A selected class goes with all its memberships; the manager drops it.
    t.cls->set_state_bit(gobject::kBitSelected, true);
    t.delete_selected();
    EXPECT_EQ(t.manager.count(), 0);
}

} // namespace
