/*
 * Exercises lines, segments, rays and vectors as members of the constraint graph, first by
 * themselves and then through the step that places them. The early tests call the objects directly
 * for values, parameters, region hits and copies. The matching tests add objects and edges to an
 * engine, resolve, and search the current plan for the step whose output is the line in question.
 * Where no resolve is run, the test has to set the graph degree itself before it asks for a match.
 */
#include <gtest/gtest.h>

#include <memory>

#include "GraphTestSupport.h"
#include "geometry/conobjLine.h"
#include "geometry/conobjTransform.h"
#include "geometry/edgeEquation.h"
#include "geometry/vertexRay.h"
#include "numeric/SCFunction.h"

using namespace graph_test;

namespace {

void expect_line(s_line const& l, double a, double b, double c, char const* what = "") {
    EXPECT_NEAR(l.normal.x.AsDouble(), a, 1e-12) << what;
    EXPECT_NEAR(l.normal.y.AsDouble(), b, 1e-12) << what;
    EXPECT_NEAR(l.c.AsDouble(), c, 1e-12) << what;
}

void expect_point(s_point const& p, double x, double y, char const* what = "") {
    EXPECT_NEAR(p.x.AsDouble(), x, 1e-12) << what;
    EXPECT_NEAR(p.y.AsDouble(), y, 1e-12) << what;
}

// Needs a resolve beforehand, since it reads the current plan. The output is compared by identity,
// and a step class derived from T counts as well. The list keeps its own position between head()
// and next(), so walks must not be nested.
template <class T>
bool plan_has(constraint_engine& engine, gobject* output) {
    construction_list* plan = engine.current_plan();
    for (construction* step = plan->head(); step; step = plan->next())
        if (dynamic_cast<T*>(step) && step->output().get() == output) return true;
    return false;
}

TEST(LineVertex, ValueSeedEvaluationAndProjection) {
    Holder h;
    // Without arguments a gline is the x axis, whereas a plain s_line() has normal (1, 0). Its
    // direction (1, 0) is the normal (0, 1) turned a quarter clockwise.
    gline* axis = h.keep(new gline());
    expect_line(axis->as_line(), 0, 1, 0, "empty line");
    expect_point(axis->vector_along_line(), 1, 0);
    expect_point(axis->evaluate(SCReal(2)), 2, 0);
    expect_point(axis->seed_point(), 0, 0);

    gline* l = h.line(3, 4, 10);
    expect_line(l->as_line(), 0.6, 0.8, 2, "3x+4y+10=0");
    // The seed point is the foot of the perpendicular from the origin, -2 * (0.6, 0.8). The line's
    // parameter is 0 there, which is why projecting the origin gives t = 0.
    expect_point(l->seed_point(), -1.2, -1.6);
    // Both outputs start with values that would fail the checks, so passing shows that the call
    // wrote them.
    SCReal t(7);
    numeric_result r = numeric_not_found;
    expect_point(l->project_point_on_curve(pt(0, 0), t, r), -1.2, -1.6);
    EXPECT_NEAR(t.AsDouble(), 0, 1e-12);
    EXPECT_EQ(r, numeric_found);
    // evaluate gives the projection back at its parameter.
    s_point q = l->project_point_on_curve(pt(5, -3), t, r);
    expect_point(l->evaluate(t), q.x.AsDouble(), q.y.AsDouble());
    EXPECT_TRUE(l->MatchesType(h.keep(new gsegment(h.point(0, 0), h.point(1, 0)))));
}

TEST(LineVertex, SegmentExtentProjectionAndReversal) {
    Holder h;
    gpoint* p1 = h.point(0, 0);
    gpoint* p2 = h.point(2, 0);
    gsegment* s = h.keep(new gsegment(p1, p2));
    expect_line(s->as_line(), 0, 1, 0);
    expect_point(s->evaluate(SCReal(0.5)), 1, 0);
    expect_point(s->seed_point(), 1, 0);
    SCReal t(0);
    numeric_result r = numeric_not_found;
    // The parameter of a segment is 0 at the first end and 1 at the second. The foot (3, 0) lies 3
    // along a length of 2, hence 1.5, beyond the second end.
    expect_point(s->project_point_on_curve(pt(3, 5), t, r), 3, 0);
    EXPECT_NEAR(t.AsDouble(), 1.5, 1e-12) << "not clamped";
    // The direction follows the endpoints, so it turns round and keeps its length 2. The line
    // equation keeps its normal, so the two no longer have the relation they had before the call.
    s->reverse_direction();
    EXPECT_EQ(s->point1(), p2);
    expect_point(s->vector_along_line(), -2, 0);
    expect_line(s->as_line(), 0, 1, 0, "carrier kept");

    // Coincident endpoints: fallback normal (1, 0), parameter 0.
    gsegment* d = h.keep(new gsegment(h.point(1, 1), h.point(1, 1)));
    expect_line(d->as_line(), 1, 0, -1);
    // A segment of length 0 has nothing to divide by, so the parameter is set to 0. It held 1.5
    // before, which shows that the call writes it.
    d->project_point_on_curve(pt(4, 4), t, r);
    EXPECT_EQ(t.AsDouble(), 0);

    // Asked about itself, a segment returns its first point, which is p2 since the reversal.
    // Points at different places are never shared, so the second call gives null.
    EXPECT_EQ(s->shared_point(s), s->point1());
    EXPECT_EQ(s->shared_point(d), nullptr);
}

TEST(LineVertex, SegmentExistsIgnoresItsFirstEndpoint) {
    Holder h;
    gpoint* p1 = h.point(0, 0);
    gpoint* p2 = h.point(2, 0);
    gsegment* s = h.keep(new gsegment(p1, p2));
    p1->set_exists_bits(false);
    EXPECT_TRUE(s->exists()) << "the first endpoint is not consulted";
    p2->set_exists_bits(false);
    EXPECT_FALSE(s->exists());
}

TEST(LineVertex, RayRegionTestsAndNoImage) {
    Holder h;
    gray* ray = h.keep(new gray(h.point(0, 0), s_vector(SCReal(1), SCReal(0))));
    ray->set_state_bit(gobject::kBitVisible, true);
    expect_point(ray->vector_along_line(), 1, 0);
    struct Case {
        double x0, y0, x1, y1;
        bool meets;
    };
    // The second box straddles the x axis but lies behind the ray's start. A full line would meet
    // it; the ray must not.
    for (Case c : {Case{1, 1, 2, 2, false}, Case{-3, -1, -2, 1, false}, Case{1, -1, 2, 1, true}})
        EXPECT_EQ(ray->intersects_region(s_region(SCReal(c.x0), SCReal(c.y0), SCReal(c.x1), SCReal(c.y1))), c.meets)
            << c.x0 << "," << c.y0;
    ray->set_state_bit(gobject::kBitVisible, false);
    // This is the box that was met above, so only the cleared visible bit can make the answer
    // false.
    EXPECT_FALSE(ray->intersects_region(s_region(SCReal(1), SCReal(-1), SCReal(2), SCReal(1))));
    constraint_engine engine;
    EXPECT_EQ(ray->add_transformed_object(&engine, nullptr, nullptr), nullptr);
    EXPECT_EQ(engine.count(), 0);
}

// A point whose copy was made beforehand, as a selection copy makes it.
struct CopiedPoint : gpoint {
    using gpoint::gpoint;
    // It adds nothing to the list, so the counts in the test below include just the line and the
    // vector.
    gobject* copy_to_list(gob_list*) override { return index_pointer(); }
};

TEST(LineVertex, CopiesAreMadeOnceAndVectorsStayVectors) {
    Holder h;
    gob_list list;
    gline* l = h.line(0, 1, -3);
    gobject* c1 = l->copy_to_list(&list);
    // A second request returns the existing copy and leaves the list as it is; otherwise objects
    // that share a line would end up with separate ones.
    EXPECT_EQ(l->copy_to_list(&list), c1);
    EXPECT_EQ(list.count(), 1);
    gpoint* a = h.keep(new CopiedPoint(pt(0, 0)));
    gpoint* b = h.keep(new CopiedPoint(pt(1, 2)));
    // Endpoints already copied: the vector is built on those copies.
    gpoint* ca = h.point(5, 5);
    gpoint* cb = h.point(6, 7);
    a->set_index_pointer(ca);
    b->set_index_pointer(cb);
    gvector* v = h.keep(new gvector(a, b));
    gobject* cv = v->copy_to_list(&list);
    ASSERT_NE(cv, nullptr);
    EXPECT_EQ(cv->type(), kTypeVector);
    EXPECT_TRUE(cv->state_bit(gobject::kBitDisplayMark));
    // The original points and their copies both give the vector (1, 2), so the value alone cannot
    // show which were used. This check does.
    EXPECT_EQ(As<gvector>(cv)->point1(), ca);
    expect_point(cv->as_vector(), 1, 2);
    EXPECT_EQ(list.count(), 2) << "the line and the vector";
    l->clear_index_pointers();
    // Clearing the vector reaches its endpoints too. A pointer left behind would make the next
    // copy reuse the points of this one.
    v->clear_index_pointers();
    EXPECT_EQ(a->index_pointer(), nullptr);
}

// Degree, edges and the step each line configuration is matched with.
TEST(LineVertex, MatcherTable) {
    Holder h;
    constraint_engine engine;
    gpoint* p = h.point(0, 0);
    gline* other = h.line(1, 0, 0);
    engine.add(p, false);
    engine.add(other, false);

    // Each line gets a different set of edges: one distance for l1, an angle and a distance for
    // l2, an equation for l3. The class of the step found in the plan then tells which match was
    // made.
    gline* l1 = h.line(0, 1, -1);
    engine.add(l1, false);
    engine.add(h.keep(new gdistance(p, l1, SCReal(2))), false);
    gline* l2 = h.line(0, 1, -1);
    engine.add(l2, false);
    engine.add(h.keep(new gangle(other, l2, SCReal(0.5), false, true)), false);
    engine.add(h.keep(new gdistance(p, l2, SCReal(3))), false);
    gline* l3 = h.line(0, 1, -2);
    engine.add(l3, false);
    engine.add(h.keep(new gline_equation(l3, s_line(SCReal(0), SCReal(2), SCReal(-4)))), false);
    gline* pinned = h.line(0, 1, 0);
    // No edge is attached to this line, so the bit alone decides its step. It still has an entry
    // in the plan.
    pinned->set_state_bit(gobject::kBitPinned, true);
    engine.add(pinned, false);

    ASSERT_EQ(engine.resolve_constraints(), 0);
    EXPECT_TRUE(plan_has<construct_l_d>(engine, l1));
    EXPECT_TRUE(plan_has<construct_l_a_d>(engine, l2));
    EXPECT_TRUE(plan_has<construct_l_equation>(engine, l3));
    EXPECT_TRUE(plan_has<null_construction>(engine, pinned));
    expect_line(l3->as_line(), 0, 2, -4, "unnormalised equation");

    constraint_engine second;
    gline* l4 = h.line(1, 1, 0);
    gline* other2 = h.line(1, 0, 0);
    second.add(other2, false);
    second.add(l4, false);
    second.add(h.keep(new gangle(other2, l4, SCReal(0.5), false, true)), false);
    // Angle and direction both fix which way the line points and neither fixes where it lies. The
    // degree is 2, yet the pair cannot place the line.
    second.add(h.keep(new gdirection(l4, s_vector(SCReal(1), SCReal(1)), false)), false);
    // This engine is never resolved, so the degree has to be counted by hand before matching.
    l4->set_graph_degree();
    construction* step = nullptr;
    EXPECT_EQ(l4->graph_degree(), 2);
    EXPECT_FALSE(l4->match_construction(step, true)) << "angle and direction: no line step";
    EXPECT_EQ(step, nullptr);
}

TEST(LineVertex, SegmentIsPlacedByTwoZeroIncidences) {
    Holder h;
    constraint_engine engine;
    gpoint* a = h.point(1, 1);
    gpoint* b = h.point(4, 5);
    gsegment* seg = h.keep(new gsegment(a, b));
    // An endpoint moved after the segment was made: only the plan can follow it.
    b->value().set_point(pt(5, 4));
    engine.add(a, false);
    engine.add(b, false);
    engine.add(seg, false);
    ASSERT_EQ(engine.resolve_constraints(), 0);
    EXPECT_TRUE(plan_has<construct_l_d_d>(engine, seg));
    // From (1, 1) to (5, 4) the direction is (0.8, 0.6), so the normal is (-0.6, 0.8) and c = 0.6
    // - 0.8 = -0.2. A line left over from the old endpoint (4, 5) would have normal (-0.8, 0.6).
    expect_line(seg->as_line(), -0.6, 0.8, -0.2);
    EXPECT_NEAR(distance(a->as_point(), seg->as_line()).AsDouble(), 0, 1e-12);
    EXPECT_NEAR(distance(b->as_point(), seg->as_line()).AsDouble(), 0, 1e-12);
    // At distance 0 there is no side to keep, so placing the line must not be reported as a jump.
    EXPECT_FALSE(engine.current_plan()->have_sign_change());
}

} // namespace

TEST(LineVertex, ImageLineIsPlacedByItsTransformation) {
    Holder h;
    constraint_engine engine;
    gpoint* centre = h.point(0, 0);
    engine.add(centre, false);
    gtransform* quarter = engine.add_rotation(centre, SCReal(3.141592653589793 / 2));
    ASSERT_NE(quarter, nullptr);
    gline* source = h.line(0, 1, -2); // y = 2
    engine.add(source, false);
    gobject* image = source->add_transformed_object(&engine, quarter, nullptr);
    ASSERT_NE(image, nullptr);
    // Move the source to x = 3; the image edge's step maps it to y = 3.
    source->value().set_line(s_line(SCReal(1), SCReal(0), SCReal(-3)));
    // These calls stand in for a resolve. Adding 2 minus the current degree makes it exactly 2,
    // whatever the reset left behind.
    image->reset_for_constraint_solution();
    image->add_graph_degree(2 - image->graph_degree());
    construction* made = nullptr;
    ASSERT_TRUE(image->match_construction(made, true));
    // The caller owns the matched step, so it is handed to the unique_ptr before the next
    // assertion can leave the test.
    std::unique_ptr<construction> step(made);
    ASSERT_NE(dynamic_cast<construct_transformation_image*>(made), nullptr);
    step->prepare_construction();
    step->do_construction();
    s_line placed = image->as_line();
    // Two separate points at distance 0 pin the line down without depending on the sign of its
    // normal. A quarter turn takes (3, t) to (-t, 3), so x = 3 becomes y = 3.
    EXPECT_NEAR(distance(pt(5, 3), placed).AsDouble(), 0, 1e-12);
    EXPECT_NEAR(distance(pt(-4, 3), placed).AsDouble(), 0, 1e-12);
}
