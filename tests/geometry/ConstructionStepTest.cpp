/*
 * Exercises construction steps, the plan that runs them and the point operations they rest on.
 * PlaceStep is a minimal step with one input and one output, so a test can chain steps, take an
 * input away or raise the sign flag at will. A construction_list makes two passes,
 * prepare_constructions and then do_constructions, and its flags report what the steps recorded in
 * the latest passes. The later tests call steps and matchers directly, without a plan.
 */
#include <gtest/gtest.h>

#include "GraphTestSupport.h"
#include "geometry/conobj.h"

using namespace graph_test;

namespace {

// Places its output at a fixed point when its input exists; can flip its sign.
class PlaceStep : public construction {
public:
    PlaceStep(gpoint* input, gpoint* output) : m_input(input), m_output(output) {}
    bool inputs_exist() override { return m_input->value_exists(); }
    void make_outputs_non_existant() override {
        construction::make_outputs_non_existant();
        m_output->set_exists_bits(false);
    }
    void do_construction() override {
        // Moves one unit to the right, so an input at (1, 1) gives (2, 1) and the x value counts
        // the steps in a chain.
        As<gpoint>(m_output.get())->set_point(m_input->as_point() + s_vector(SCReal(1), SCReal(0)));
        record_output_exists(true);
    }
    void prepare_construction() override {
        // Raises the flag but never lowers it; lowering is left to the plan's prepare pass.
        if (flip_next) set_sign_changed(true);
    }
    SCGObject output() override { return m_output; }

    bool flip_next = false;

private:
    SCGObject m_input;
    SCGObject m_output;
};

TEST(ConstructionStep, ExistenceFlagsFollowTheRuns) {
    Holder h;
    gpoint* input = h.point(1, 1);
    gpoint* output = h.point(0, 0);
    construction_list plan;
    // An empty plan must answer its queries and survive both passes.
    EXPECT_FALSE(plan.have_sign_change());
    EXPECT_FALSE(plan.have_newly_existing_output());
    plan.prepare_constructions();
    plan.do_constructions();
    EXPECT_EQ(plan.head(), nullptr);

    auto* step = new PlaceStep(input, output);
    plan.add_to_head(step);
    EXPECT_FALSE(plan.have_newly_existing_output());
    EXPECT_FALSE(plan.have_sign_change());

    // Missing input: the output stops existing.
    input->set_state_bit(gobject::kBitValueExists, false);
    plan.do_constructions();
    EXPECT_FALSE(step->output_exists());
    EXPECT_FALSE(output->exists());
    EXPECT_FALSE(plan.have_newly_existing_output());

    // Then the input exists again: newly existing output.
    input->set_state_bit(gobject::kBitValueExists, true);
    plan.do_constructions();
    EXPECT_TRUE(plan.have_newly_existing_output());
    EXPECT_DOUBLE_EQ(output->as_point().x.AsDouble(), 2);
    EXPECT_TRUE(output->exists());
    // The output existed before this run too, so it no longer counts as new: the flag marks the
    // change, not the state.
    plan.do_constructions();
    EXPECT_FALSE(plan.have_newly_existing_output());

    // prepare_constructions clears the flag even when nothing sets it again.
    step->flip_next = true;
    plan.prepare_constructions();
    EXPECT_TRUE(plan.have_sign_change());
    step->flip_next = false;
    plan.prepare_constructions();
    EXPECT_FALSE(plan.have_sign_change());
}

TEST(ConstructionStep, PlanRunsInReverseOfInsertionAndOwnsItsSteps) {
    Holder h;
    construction_list plan;
    gpoint* a = h.point(0, 0);
    gpoint* b = h.point(0, 0);
    gpoint* c = h.point(0, 0);
    // b from a, then c from b: inserted c's step first, so b's runs before it.
    plan.add_to_head(new PlaceStep(b, c));
    plan.add_to_head(new PlaceStep(a, b));
    EXPECT_EQ(plan.count(), 2);
    plan.do_constructions();
    EXPECT_DOUBLE_EQ(c->as_point().x.AsDouble(), 2);
    EXPECT_EQ(plan.head()->output().get(), b);
    // next() carries on from the preceding head() call, so the plan itself holds the position of
    // the walk.
    EXPECT_EQ(plan.next()->output().get(), c);
    EXPECT_EQ(plan.next(), nullptr);
    plan.clear();
    EXPECT_EQ(plan.count(), 0);
    EXPECT_EQ(plan.head(), nullptr);
}

TEST(ConstructionStep, NullConstructionsKeepTheObjectWhereItIs) {
    Holder h;
    gpoint* p = h.point(3, 4);
    // Existence and weight are cleared first, so the checks below can only pass if the step
    // restores them.
    p->set_exists_bits(false);
    p->set_dof_weight(0);
    null_construction keep(p);
    early_resolution_null_construction early(p);
    EXPECT_FALSE(keep.seek_early_resolution());
    EXPECT_TRUE(early.seek_early_resolution());
    EXPECT_EQ(keep.dof(), 2);
    keep.prepare_construction();
    EXPECT_TRUE(p->value_exists() && p->exists());
    keep.set_output_dof();
    EXPECT_EQ(p->dof_weight(), 2);
    EXPECT_EQ(keep.output().get(), p);
    EXPECT_DOUBLE_EQ(p->as_point().y.AsDouble(), 4);
}

TEST(ConstructionStep, PlaceholderMatchesOnlyWithoutConstraints) {
    Holder h;
    gnull_gobject* v = h.keep(new gnull_gobject());
    edge* e = h.keep(new gdistance(v, h.point(0, 0), SCReal(1)));
    // Hooked up by hand because no engine is used here. The degree is stored, not live, so
    // set_graph_degree must be called again after each change to the edges.
    e->add_to_adjacent_lists();
    v->set_graph_degree();
    construction* step = nullptr;
    EXPECT_FALSE(v->match_construction(step, true));
    EXPECT_EQ(step, nullptr);
    e->clean_for_deletion();
    v->set_graph_degree();
    // With false the matcher only answers whether it could build a step; with true it also creates
    // one, which the caller must delete.
    EXPECT_TRUE(v->match_construction(step, false));
    EXPECT_EQ(step, nullptr);
    EXPECT_TRUE(v->match_construction(step, true));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->output().get(), v);
    EXPECT_EQ(step->dof(), 2);
    delete step;
}

TEST(ConstructionStep, VertexValuesUndoAndNearbyPoints) {
    Holder h;
    gpoint* p = h.point(1, 1);
    p->save_state_for_undo();
    p->set_point(pt(5, 5));
    p->undo();
    EXPECT_DOUBLE_EQ(p->as_point().x.AsDouble(), 1);
    // Undo exchanges the current and saved values: 5 goes back to 1, and a second undo brings 5
    // back.
    p->undo();
    EXPECT_DOUBLE_EQ(p->as_point().x.AsDouble(), 5);

    struct Case {
        double offset;
        bool moved;
    };
    // The two offsets bracket the tolerance. At 5e-9 the point keeps its exact old value and stays
    // non-existent; at 2e-8 it moves and exists again.
    for (Case c : {Case{5e-9, false}, Case{2e-8, true}}) {
        gpoint* q = h.point(1, 1);
        q->set_exists_bits(false);
        q->set_point_if_different(pt(1 + c.offset, 1 + c.offset));
        EXPECT_EQ(q->exists(), c.moved) << c.offset;
        EXPECT_EQ(q->as_point().x.AsDouble() != 1, c.moved) << c.offset;
    }

    gpoint* circle = h.point(0, 0);
    circle->value().set_circle(s_circle(pt(0, 0), SCReal(2)));
    EXPECT_EQ(circle->actual_type(), 6);
    // The type follows the value stored last, not the class of the object.
    circle->set_point(pt(1, 0));
    EXPECT_EQ(circle->actual_type(), 7);

    // Images of a line whose orientation the transform reverses keep the line, normal turned round.
    gline* source = h.line(0, 1, -1);
    gline* image = h.line(1, 0, 0);
    source->update_transformed_object(image, reflect_in_x_axis(), 0, -1);
    EXPECT_NEAR(image->as_line().normal.y.AsDouble(), 1, 1e-12);
    EXPECT_NEAR(image->as_line().c.AsDouble(), 1, 1e-12);
    EXPECT_EQ(image->previous_value().slot(1).AsDouble(), 1);
}

} // namespace
