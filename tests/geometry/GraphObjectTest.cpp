/*
 * Checks what single graph objects answer about themselves: class codes, default state bits,
 * degree, values, undo, names, neighbours and visitor dispatch. A table of small factories covers
 * the classes, and the remaining tests each set up a few objects with the state they need. Edges
 * take part in degree and neighbour queries only after add_to_adjacent_lists has hooked them to
 * their ends. Tests that do so call clean_for_deletion on their edges before the Holder goes away.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GraphTestSupport.h"
#include "geometry/conobj.h"
#include "geometry/gcongruence.h"
#include "geometry/gtransform.h"

using namespace graph_test;

namespace {

struct ClassRow {
    std::string name;
    // Builds the object and the ends it needs inside the holder passed in. The loop gives each row
    // a new holder, so rows share no objects.
    std::function<gobject*(Holder&)> make;
    // type and actual_type need not agree: a gsegment answers 12 and 8, the second being a gline's
    // number, and both congruences answer 0 as their actual type.
    int type, actual_type, ce_type, ce_basic_type, weight;
};

// Overrides nothing, so its row and the degree cases see the answers of vertex itself.
class PlainVertex : public vertex {};

TEST(GraphObject, ClassTable) {
    auto seg = [](Holder& h) { return h.keep(new gsegment(h.point(0, 0), h.point(1, 0))); };
    // The weight of a gdistance depends on its ends: it is 1 when at least one of them is a point,
    // and 2 between two lines or between a segment and a line.
    const ClassRow rows[] = {
        {"gobject", [](Holder& h) { return h.keep(new gobject()); }, 1, 1, 0, 0, 2},
        {"vertex", [](Holder& h) { return h.keep(new PlainVertex()); }, 1, 1, 0, 0, 2},
        {"edge", [](Holder& h) { return h.keep(new edge(h.point(0, 0), nullptr)); }, 1, 1, 0, 0, 1},
        {"gnull_gobject", [](Holder& h) { return h.keep(new gnull_gobject()); }, 41, 41, 0, 20, 2},
        {"gpoint", [](Holder& h) { return h.point(1, 2); }, 7, 7, 14, 12, 2},
        {"gline", [](Holder& h) { return h.line(1, 0, 0); }, 8, 8, 11, 11, 2},
        {"gsegment", seg, 12, 8, 11, 11, 2},
        {"gincidence", [](Holder& h) { return h.keep(new gincidence(h.point(0, 0), h.line(1, 0, 0))); }, 43, 43, 26, 26,
         1},
        {"gtangency", [](Holder& h) { return h.keep(new gtangency(h.line(0, 1, 0), h.line(1, 0, 0))); }, 44, 44, 26, 26,
         1},
        {"gdistance point-point",
         [](Holder& h) { return h.keep(new gdistance(h.point(0, 0), h.point(1, 0), SCReal(1))); }, 45, 45, 26, 26, 1},
        {"gdistance line-line",
         [](Holder& h) { return h.keep(new gdistance(h.line(0, 1, 0), h.line(0, 1, -2), SCReal(2))); }, 45, 45, 26, 26,
         2},
        {"gdistance segment-line",
         [=](Holder& h) { return h.keep(new gdistance(seg(h), h.line(0, 1, -2), SCReal(2))); }, 45, 45, 26, 26, 2},
        {"gdistance line-point",
         [](Holder& h) { return h.keep(new gdistance(h.line(0, 1, 0), h.point(0, 3), SCReal(3))); }, 45, 45, 26, 26, 1},
        {"gdistance_along_line",
         [](Holder& h) {
             return h.keep(new gdistance_along_line(h.point(0, 0), h.point(1, 0), h.line(0, 1, 0), SCReal(1)));
         },
         79, 79, 48, 48, 1},
        {"gangle",
         [](Holder& h) { return h.keep(new gangle(h.line(0, 1, 0), h.line(1, 0, 0), SCReal(1), false, true)); }, 54, 54,
         27, 27, 1},
        {"gradius", [](Holder& h) { return h.keep(new gradius(h.point(0, 0), SCReal(1))); }, 57, 57, 32, 32, 1},
        {"gdirection",
         [](Holder& h) { return h.keep(new gdirection(h.line(0, 1, 0), s_vector(SCReal(1), SCReal(0)), false)); }, 55,
         55, 28, 28, 1},
        {"gconcentric", [](Holder& h) { return h.keep(new gconcentric(h.point(0, 0), h.point(0, 0))); }, 58, 58, 22, 22,
         2},
        {"gcongruence3",
         [](Holder& h) {
             // Both segments are built on the same point object, which is also the third argument.
             // The gcongruence4 row makes its segments from four separate points, even though they
             // lie at the same places.
             gpoint* s = h.point(0, 0);
             return h.keep(
                 new gcongruence3(h.keep(new gsegment(s, h.point(1, 0))), h.keep(new gsegment(s, h.point(0, 1))), s));
         },
         47, 0, 3, 3, 2},
        {"gcongruence4",
         [=](Holder& h) { return h.keep(new gcongruence4(As<gsegment>(seg(h)), As<gsegment>(seg(h)))); }, 48, 0, 3, 3,
         2},
        {"gtransform", [](Holder& h) { return h.keep(new gtransform()); }, 31, 31, 0, 0, 2},
        {"grotation", [](Holder& h) { return h.keep(new grotation(pt(0, 0), SCReal(1))); }, 34, 34, 9, 9, 2},
        {"gdilatation", [](Holder& h) { return h.keep(new gdilatation(pt(0, 0), SCReal(2))); }, 35, 35, 8, 8, 2},
        {"greflection", [](Holder& h) { return h.keep(new greflection(s_line())); }, 33, 33, 0, 0, 2},
        {"gtranslation", [](Holder& h) { return h.keep(new gtranslation(s_vector(SCReal(1), SCReal(0)))); }, 32, 32, 0,
         0, 2},
        {"gimage", [](Holder& h) { return h.keep(new gimage(h.keep(new gtransform()), h.point(0, 0), 1, 2)); }, 64, 64,
         30, 30, 2},
        {"gtransform_definition",
         [](Holder& h) { return h.keep(new gtransform_definition(h.keep(new gtransform()), h.point(0, 0))); }, 65, 65,
         31, 31, 1},
    };
    for (ClassRow const& row : rows) {
        // Adds the row's name to each failure below, since the checks themselves show only
        // numbers.
        SCOPED_TRACE(row.name);
        Holder h;
        gobject* g = row.make(h);
        EXPECT_EQ(g->type(), row.type);
        EXPECT_EQ(g->actual_type(), row.actual_type);
        EXPECT_EQ(g->ce_type(), row.ce_type);
        EXPECT_EQ(g->ce_basic_type(), row.ce_basic_type);
        EXPECT_EQ(g->dof_weight(), row.weight);
    }
}

TEST(GraphObject, NewObjectDefaults) {
    Holder h;
    gobject* g = h.keep(new gobject());
    const int set_bits[] = {0, 34, 38, 47};
    for (int b = 0; b < 64; ++b) {
        // These two bit ranges hold small numbers, four bits of weight and three of edit state,
        // not flags. They are checked through dof_weight and edit_state after the loop.
        if (b >= gobject::kWeightShift && b < gobject::kWeightShift + 4) continue;
        if (b >= gobject::kEditStateShift && b < gobject::kEditStateShift + 3) continue;
        bool expected = std::find(std::begin(set_bits), std::end(set_bits), b) != std::end(set_bits);
        EXPECT_EQ(g->state_bit(b), expected) << "bit " << b;
    }
    EXPECT_EQ(g->dof_weight(), 2);
    EXPECT_EQ(g->edit_state(), gobject::kAdded);
    EXPECT_EQ(g->index(), -1);
    EXPECT_EQ(g->graph_degree(), 0);
    EXPECT_TRUE(g->exists());
    EXPECT_FALSE(g->selected());
    EXPECT_TRUE(g->IsVisible());
    EXPECT_EQ(g->adjacent_head(), nullptr);
    EXPECT_EQ(g->relaxation_score(), 1);
}

// Being pinned, being temporarily fixed or being both adds 2 a single time: with edges of weight 3
// the total is 5, not 7.
TEST(GraphObject, DegreeCountsPinnedAndTemporarilyFixedOnce) {
    struct Case {
        bool pinned, fixed;
        // edges_weight acts as a switch: a non-zero value attaches the same two edges, a distance
        // of weight 1 and a concentric edge of weight 2, which make 3.
        int edges_weight, expected;
    };
    const Case cases[] = {{false, false, 0, 0}, {true, false, 0, 2},  {true, true, 0, 2},
                          {false, true, 0, 2},  {false, false, 3, 3}, {true, true, 3, 5}};
    for (Case const& c : cases) {
        Holder h;
        gobject* v = h.keep(new PlainVertex());
        v->set_state_bit(gobject::kBitPinned, c.pinned);
        v->set_state_bit(gobject::kBitTemporarilyFixed, c.fixed);
        if (c.edges_weight) {
            edge* e1 = h.keep(new gdistance(v, h.point(0, 0), SCReal(1)));
            edge* e2 = h.keep(new gconcentric(v, h.point(1, 1)));
            e1->add_to_adjacent_lists();
            e2->add_to_adjacent_lists();
            e2->set_state_bit(gobject::kBitEliminated, true);
            // The eliminated edge takes its 2 out of this degree only. The loose vertex has 3 - 2
            // = 1, the fixed one 5 - 2 = 3.
            EXPECT_EQ(v->unelim_graph_degree(), c.expected - 2);
        }
        // graph_degree reads a stored number, so it has to be recomputed after the bits and edges
        // are set.
        v->set_graph_degree();
        EXPECT_EQ(v->graph_degree(), c.expected);
        // Of the degrees reached here, 0, 2 and 3 score 1, and 5 scores -1.
        EXPECT_EQ(v->relaxation_score(), c.expected < 5 ? 1 : -1);
        // Hooked edges are taken out of their ends' adjacency lists before the holder frees the
        // objects.
        for (SCGObject& o : h.held)
            if (o->is_edge()) o->clean_for_deletion();
    }
}

TEST(GraphObject, ValueKindsAndDataExchange) {
    Holder h;
    gpoint* p = h.point(1, 2);
    EXPECT_EQ(p->actual_type(), 7);
    gline* l = h.line(3, 4, 5);
    // The coefficients are divided by the length of (3, 4), which is 5: 3 / 5 = 0.6 and 5 / 5 = 1.
    EXPECT_NEAR(l->as_line().normal.x.AsDouble(), 0.6, 1e-12);
    EXPECT_NEAR(l->as_line().c.AsDouble(), 1.0, 1e-12);

    // Different ce_type, or a pinned receiver, refuses the data.
    gpoint* q = h.point(5, 5);
    EXPECT_FALSE(p->accepts_data(l));
    EXPECT_TRUE(p->accepts_data(q));
    p->set_state_bit(gobject::kBitPinned, true);
    EXPECT_FALSE(p->accepts_data(q));

    // Pinning protects a receiver, not a source, so the pinned p can still be copied from. q keeps
    // the value it had before, (5, 5), as its previous one.
    q->copy_data(p);
    EXPECT_TRUE(q->same_data(p));
    EXPECT_EQ(q->previous_value().as_point().x.AsDouble(), 5);

    // The display half is saved and exchanged by the undo pair.
    p->set_state_bit(gobject::kBitSelected, true);
    p->set_old_ui_properties();
    p->set_state_bit(gobject::kBitSelected, false);
    // The swap stores the present unselected state while it brings back the selected one, which is
    // why a second swap leads to unselected again.
    p->swap_old_and_new_ui_properties();
    EXPECT_TRUE(p->selected());
    p->swap_old_and_new_ui_properties();
    EXPECT_FALSE(p->selected());

    // copy_properties takes bit 37 and bits 44-47 only.
    gobject* plain = h.keep(new gobject());
    // Visibility is switched off first, so that its return proves it was copied. p is still pinned
    // from above, and that bit must not come along.
    plain->set_state_bit(gobject::kBitVisible, false);
    plain->copy_properties(p);
    EXPECT_TRUE(plain->state_bit(gobject::kBitDisplayMark));
    EXPECT_EQ(plain->display_code(), 1);
    EXPECT_TRUE(plain->state_bit(gobject::kBitVisible));
    EXPECT_FALSE(plain->state_bit(gobject::kBitPinned));
}

// The undo value and the name are made on first use; until then an object
// reads the empty value and the empty name.
TEST(GraphObject, UndoValueAndNameStartEmpty) {
    Holder h;
    gpoint* p = h.point(1, 2);
    gpoint* q = h.point(5, 6);
    EXPECT_EQ(p->undo_value().kind(), 0);
    EXPECT_TRUE(p->get_name().AsString().empty());

    p->save_state_for_undo();
    p->set_point(pt(3, 4));
    // Undo exchanges the two values: the point returns to x = 1 and the undo value now holds the x
    // = 3 it had.
    EXPECT_EQ(p->undo(), 0);
    EXPECT_EQ(p->as_point().x.AsDouble(), 1);
    EXPECT_EQ(p->undo_value().as_point().x.AsDouble(), 3);
    // Nothing saved: the value is exchanged with the empty one.
    q->undo();
    EXPECT_EQ(q->value().kind(), 0);
    EXPECT_EQ(q->undo_value().as_point().y.AsDouble(), 6);

    p->name("A");
    p->name("B");
    EXPECT_EQ(p->get_name().AsString(), CEString("B"));
    // Naming p twice must leave q without a name, so the empty name that unnamed objects read is
    // not what gets written to.
    EXPECT_TRUE(q->get_name().AsString().empty());
}

TEST(GraphObject, BasicGeomobjComparisonsAndTransforms) {
    basic_geomobj a, b;
    a.set_point(pt(1, 2));
    b.set_line(s_line(SCReal(1), SCReal(2), SCReal(0)));
    // Values of different kinds are never close, whatever their numbers.
    EXPECT_FALSE(a.is_close(b));

    struct Case {
        double dr;
        bool close;
    };
    // The two differences lie on either side of the tolerance: a radius off by 2e-8 is too far,
    // one off by 5e-9 is close.
    for (Case c : {Case{2e-8, false}, Case{5e-9, true}}) {
        basic_geomobj c1, c2;
        c1.set_circle(s_circle(pt(1, 1), SCReal(2)));
        c2.set_circle(s_circle(pt(1, 1), SCReal(2 + c.dr)));
        EXPECT_EQ(c1.is_close(c2), c.close) << c.dr;
    }

    basic_geomobj circle, v3;
    circle.set_circle(s_circle(pt(1, 0), SCReal(3)));
    v3.set_vector3D(s_vector3D(SCReal(1), SCReal(2), SCReal(3)));
    basic_geomobj v3_before = v3;
    // Slot 1 of a circle is the centre's x and slot 3 its radius, so both double, 1 to 2 and 3 to
    // 6. The three-dimensional vector keeps its kind and its numbers under the same transform.
    circle.apply_transform(dilate(SCReal(2)));
    v3.apply_transform(dilate(SCReal(2)));
    EXPECT_DOUBLE_EQ(circle.slot(3).AsDouble(), 6);
    EXPECT_DOUBLE_EQ(circle.slot(1).AsDouble(), 2);
    EXPECT_EQ(v3.kind(), 16);
    EXPECT_DOUBLE_EQ(v3.slot(1).AsDouble(), v3_before.slot(1).AsDouble());

    basic_geomobj line;
    line.set_line(s_line(SCReal(0), SCReal(1), SCReal(4)));
    // set_center writes over the leading slots without changing the kind: this line gets 7 in
    // place of its normal's x and keeps its offset 4 in slot 3.
    line.set_center(pt(7, 8));
    EXPECT_EQ(line.kind(), 8);
    EXPECT_DOUBLE_EQ(line.slot(1).AsDouble(), 7);
    EXPECT_DOUBLE_EQ(line.slot(3).AsDouble(), 4);
}

TEST(GraphObject, ParallelLinesNeedTwoSharedIncidentPoints) {
    Holder h;
    gline* l1 = h.line(0, 1, 0);
    gline* l2 = h.line(0, 1, -1);
    gpoint* p = h.point(0, 0);
    gpoint* q = h.point(1, 0);
    // The normals agree from the start, yet one shared point is not enough for a yes: the answer
    // comes from the incidence edges in the graph, not from the coordinates.
    std::vector<edge*> edges = {h.keep(new gincidence(p, l1)), h.keep(new gincidence(p, l2))};
    for (edge* e : edges) e->add_to_adjacent_lists();
    EXPECT_FALSE(l1->is_parallel_to(l2));
    // Reusing the vector drops only its pointers. The first two edges stay hooked and held, and
    // the loop below hooks just the new pair.
    edges = {h.keep(new gincidence(q, l1)), h.keep(new gincidence(q, l2))};
    for (edge* e : edges) e->add_to_adjacent_lists();
    EXPECT_TRUE(l1->is_parallel_to(l2));
    EXPECT_FALSE(l1->is_parallel_to(p));
    EXPECT_EQ(p->get_connecting_edge(l1)->second(), l1);
    EXPECT_TRUE(p->is_incident_to(l2));
    EXPECT_FALSE(p->is_tangent_to(l2));
    // Both p and q are points on l1; the answer is the one hooked up later.
    EXPECT_EQ(l1->get_adjacent_vertex_of_type(kTypePoint), q);
    for (SCGObject& o : h.held)
        if (o->is_edge()) o->clean_for_deletion();
}

// Counts images apart from everything else, which shows which visit method an object was sent to.
struct CountingVisitor : gobjectVisitor {
    int other = 0, images = 0;
    void VisitOtherObject(gobject*) override { ++other; }
    void VisitGImage(gimage&) override { ++images; }
};

TEST(GraphObject, VisitorDispatch) {
    Holder h;
    gob_list list;
    gtransform* t = h.keep(new gtransform());
    list.add(h.point(0, 0));
    list.add(h.keep(new gimage(t, h.point(1, 1), 1, 2)));
    list.add(t);
    CountingVisitor visitor;
    // Accept lets each object choose its visit method: the image reaches VisitGImage, while the
    // point and the transform end in VisitOtherObject.
    list.Accept(visitor);
    EXPECT_EQ(visitor.other, 2);
    EXPECT_EQ(visitor.images, 1);
    CountingVisitor generic;
    // The generic walk sends the image to VisitOtherObject as well, so all three are counted
    // there.
    list.AcceptGeneric(generic);
    EXPECT_EQ(generic.other, 3);
    EXPECT_EQ(generic.images, 0);
}

} // namespace
