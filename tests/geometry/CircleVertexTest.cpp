#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GraphTestSupport.h"
#include "geometry/conobj.h"
#include "numeric/SCFunction.h"

using namespace graph_test;

namespace {

constexpr double kPi = 3.141592653589793;

double x_of(s_point p) { return p.x.AsDouble(); }
double y_of(s_point p) { return p.y.AsDouble(); }

TEST(CircleVertex, CircleThroughAPointJoinsTheEngineWithItsTwoEdges) {
    Holder h;
    constraint_engine engine;
    gpoint* c = h.point(1, 1);
    gpoint* t = h.point(4, 5);
    engine.add(c, false);
    engine.add(t, false);
    auto* circle = h.keep(new gcircle(c, t));
    EXPECT_NEAR(circle->radius().AsDouble(), 5, 1e-12);
    EXPECT_FALSE(circle->state_bit(gobject::kBitRadiusFixed));
    ASSERT_TRUE(engine.add(circle, false));
    circle->reset_for_constraint_solution();
    EXPECT_EQ(circle->graph_degree(), 3);
    construction* step = nullptr;
    EXPECT_TRUE(circle->match_construction(step, false));
    EXPECT_EQ(step, nullptr);
    ASSERT_TRUE(circle->match_construction(step, true));
    std::unique_ptr<construction> owned(step);
    EXPECT_NE(dynamic_cast<construct_c_concentric_d*>(step), nullptr);
    // A second circle on the same two points is a duplicate.
    SCGObject twin(new gcircle(c, t));
    EXPECT_EQ(engine.HaveDuplicateCircleOrConic(As<vertex>(twin.get())), circle);
    EXPECT_FALSE(engine.add(twin.get(), false));
    // Dragging the defining points and refreshing follows them.
    c->value().set_point(pt(0, 0));
    t->value().set_point(pt(0, 2));
    circle->refresh_center_and_radius();
    EXPECT_NEAR(circle->radius().AsDouble(), 2, 1e-12);
    EXPECT_NEAR(x_of(circle->as_point()), 0, 1e-12);
    // Solved: the circle follows its centre and through-point.
    ASSERT_EQ(engine.resolve_constraints(), 0);
    EXPECT_NEAR(circle->radius().AsDouble(), 2, 1e-12);
}

TEST(CircleVertex, ProjectionAndEvaluationAreInverseOnCirclesAndArcs) {
    Holder h;
    gpoint* o = h.point(0, 0);
    auto* unit = h.keep(new gcircle(o, h.point(1, 0)));
    SCReal t;
    numeric_result result;
    s_point p = unit->project_point_on_curve(pt(3, 4), t, result);
    EXPECT_NEAR(x_of(p), 0.6, 1e-12);
    EXPECT_NEAR(y_of(p), 0.8, 1e-12);
    EXPECT_NEAR(t.AsDouble(), std::atan2(0.8, 0.6), 1e-12);
    s_point back = unit->evaluate(t);
    EXPECT_NEAR(x_of(back), 0.6, 1e-12);
    EXPECT_NEAR(y_of(back), 0.8, 1e-12);

    struct Case {
        double sx, sy, ex, ey;
        double a0, a1;
    };
    for (Case const& k :
         {Case{1, 0, 0, 1, 0, kPi / 2}, Case{0, 1, 1, 0, kPi / 2 - 2 * kPi, 0}, Case{-1, 0, 0, -1, kPi, 1.5 * kPi}}) {
        auto* arc = h.keep(new garc(h.point(k.sx, k.sy), h.point(k.ex, k.ey), o));
        SCReal a0, a1;
        arc->end_point_angles(a0, a1);
        EXPECT_NEAR(a0.AsDouble(), k.a0, 1e-12);
        EXPECT_NEAR(a1.AsDouble(), k.a1, 1e-12);
        EXPECT_NEAR(arc->angle().AsDouble(), k.a1 - k.a0, 1e-12);
        // Parameter 0 is the start, 1 the end, and projection inverts evaluation between.
        EXPECT_NEAR(x_of(arc->evaluate(SCReal(0))), k.sx, 1e-12);
        EXPECT_NEAR(y_of(arc->evaluate(SCReal(1))), k.ey, 1e-12);
        for (double u : {0.1, 0.5, 0.9}) {
            s_point q = arc->evaluate(SCReal(u));
            SCReal back_t;
            s_point projected = arc->project_point_on_curve(q, back_t, result);
            EXPECT_NEAR(back_t.AsDouble(), u, 1e-12);
            EXPECT_NEAR(x_of(projected), x_of(q), 1e-12);
            s_point again = arc->evaluate(back_t);
            EXPECT_NEAR(x_of(again), x_of(projected), 1e-12);
            EXPECT_NEAR(y_of(again), y_of(projected), 1e-12);
        }
    }
}

TEST(CircleVertex, MatchingFollowsDegreeAndEdges) {
    Holder h;
    constraint_engine engine;
    gpoint* p = h.point(0, 0);
    gpoint* q = h.point(3, 0);
    engine.add(p, false);
    engine.add(q, false);
    auto make = [&](gcirc* v) {
        v->reset_for_constraint_solution();
        construction* step = nullptr;
        bool ok = v->match_construction(step, true);
        return std::unique_ptr<construction>(ok ? step : nullptr);
    };
    // Temporarily fixed with one distance: degree 3, nothing; released, one-constraint step.
    engine.add(h.keep(new gdistance(p, q, SCReal(3))), false);
    EXPECT_EQ(make(p), nullptr);
    p->set_state_bit(gobject::kBitTemporarilyFixed, false);
    EXPECT_NE(dynamic_cast<construct_c_d*>(make(p).get()), nullptr);
    // A pinned free point: null step through the degree-2 matcher.
    gpoint* lone = h.point(7, 7);
    engine.add(lone, false);
    engine.set_draggable(lone, 1);
    EXPECT_NE(dynamic_cast<null_construction*>(make(lone).get()), nullptr);
    // A plain circle with a radius edge; with an incidence and a radius, c_d_radius.
    auto* basic = h.keep(new gbasic_circle(s_circle(pt(5, 5), SCReal(1))));
    engine.add(basic, false);
    engine.add(h.keep(new gradius(basic, SCReal(2))), false);
    EXPECT_NE(dynamic_cast<construct_c_radius*>(make(basic).get()), nullptr);
    engine.add(h.keep(new gincidence(q, basic)), false);
    EXPECT_NE(dynamic_cast<construct_c_d_radius*>(make(basic).get()), nullptr);
    // Radius released: two distance-type edges and the radius edge.
    gpoint* r = h.point(0, 4);
    engine.add(r, false);
    engine.add(h.keep(new gtangency(basic, r)), false);
    EXPECT_EQ(make(basic), nullptr);
    basic->set_state_bit(gobject::kBitRadiusFixed, false);
    EXPECT_NE(dynamic_cast<construct_c_d_d_radius*>(make(basic).get()), nullptr);
    // Degree 4: nothing.
    engine.add(h.keep(new gtangency(basic, p)), false);
    EXPECT_EQ(make(basic), nullptr);
}

// A circle concentric with C at a signed distance from B, D = |CB| = 5: beside B, or about it
// where the radius it had reaches past B or where no circle beside B is that far from it.
struct ConcentricCase {
    double before_radius;
    double d;
    bool exists;
    double radius;
};

TEST(CircleVertex, ConcentricDistanceCircleHasNoNegativeRadius) {
    for (ConcentricCase const& k : {ConcentricCase{1, 2, true, 3}, ConcentricCase{6, 2, true, 7},
                                    ConcentricCase{1, 7, true, 12}, ConcentricCase{1, 5, true, 0}}) {
        Holder h;
        gpoint* c = h.point(0, 0);
        gpoint* b = h.point(5, 0);
        auto* circle = h.keep(new gcircle(c, h.point(k.before_radius, 0)));
        auto* concentric = h.keep(new gconcentric(c, circle));
        auto* far = h.keep(new gdistance(b, circle, SCReal(k.d)));
        construct_c_concentric_d step(circle, concentric, far);
        step.prepare_construction();
        step.perhaps_do_construction();
        EXPECT_EQ(circle->exists(), k.exists) << k.d;
        EXPECT_EQ(step.output_exists(), k.exists) << k.d;
        if (k.exists) {
            EXPECT_NEAR(circle->radius().AsDouble(), k.radius, 1e-12) << k.d;
        }
    }
    // Farther from a line than the line is from C: no circle about C.
    {
        Holder h;
        gpoint* c = h.point(0, 0);
        auto* line = h.keep(new gline(s_line(SCReal(1), SCReal(0), SCReal(-5))));
        auto* circle = h.keep(new gcircle(c, h.point(1, 0)));
        construct_c_concentric_d step(circle, h.keep(new gconcentric(c, circle)),
                                      h.keep(new gdistance(line, circle, SCReal(7))));
        step.prepare_construction();
        step.perhaps_do_construction();
        EXPECT_FALSE(circle->exists());
        EXPECT_FALSE(step.output_exists());
    }
}

// Touching the circle of radius 2 about B = (5, 0), read while the circle stood about (4.5, 0),
// inside it; placed about C = (0, 0), outside it, the circle takes the nearer contact that exists.
TEST(CircleVertex, ConcentricTouchingCircleLeftByItsCentreTakesAContactThatExists) {
    Holder h;
    gpoint* c = h.point(4.5, 0);
    auto* touched = h.keep(new gcircle(h.point(5, 0), h.point(7, 0)));
    auto* circle = h.keep(new gcircle(c, h.point(6, 0)));
    construct_c_concentric_d step(circle, h.keep(new gconcentric(c, circle)), h.keep(new gtangency(touched, circle)));
    c->value().set_point(pt(0, 0));
    step.prepare_construction();
    step.perhaps_do_construction();
    ASSERT_TRUE(circle->exists());
    EXPECT_NEAR(circle->radius().AsDouble(), 3, 1e-12);
    EXPECT_NEAR(x_of(circle->as_point()), 0, 1e-12);
}

TEST(CircleVertex, FreeRadiusGrowsUntilTheLociMeet) {
    Holder h;
    gpoint* a = h.point(0, 0);
    gpoint* b = h.point(10, 0);
    auto* circle = h.keep(new gcircle(h.point(5, 3), h.point(5, 4)));
    auto* ta = h.keep(new gtangency(a, circle));
    auto* tb = h.keep(new gtangency(b, circle));
    construct_c_d_d_free_radius step(circle, ta, tb);
    SCReal d1(2), d2(3), r(1);
    step.adjust_radius_dc_dc(SCReal(10), d1, d2, r, 1, 1);
    EXPECT_NEAR(d1.AsDouble(), 4.5, 1e-12);
    EXPECT_NEAR(d2.AsDouble(), 5.5, 1e-12);
    EXPECT_NEAR(r.AsDouble(), 3.5, 1e-12);
    // Tangent to two points 10 apart with radius 1: the radius grows to 5.
    step.prepare_construction();
    step.perhaps_do_construction();
    ASSERT_TRUE(circle->exists());
    EXPECT_NEAR(circle->radius().AsDouble(), 5, 1e-9);
    EXPECT_NEAR(x_of(circle->as_point()), 5, 1e-9);
}

TEST(CircleVertex, ThroughPointLeftNonExistentIsPutBackOnItsCircle) {
    Holder h;
    constraint_engine engine;
    gpoint* c = h.point(0, 0);
    gpoint* t = h.point(2, 0);
    engine.add(c, false);
    engine.add(t, false);
    auto* circle = h.keep(new gcircle(c, t));
    engine.add(circle, false);
    t->set_exists_bits(false);
    t->value().set_point(pt(0, 5));
    engine.post_construction_step();
    EXPECT_NEAR(x_of(t->as_point()), 0, 1e-12);
    EXPECT_NEAR(y_of(t->as_point()), 2, 1e-12);
    EXPECT_FALSE(t->exists());
}

} // namespace
