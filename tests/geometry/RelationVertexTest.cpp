#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GraphTestSupport.h"
#include "geometry/conobj.h"
#include "geometry/conobjThreeDistance.h"
#include "geometry/edge.h"
#include "geometry/gbisector.h"
#include "geometry/gmidpoint.h"

using namespace graph_test;

namespace {

void expect_point(s_point const& p, double x, double y, char const* what = "") {
    EXPECT_NEAR(p.x.AsDouble(), x, 1e-12) << what;
    EXPECT_NEAR(p.y.AsDouble(), y, 1e-12) << what;
}

// The unit-normal line through the origin with the given normal direction, up to sign.
void expect_through_origin_along(s_line l, double nx, double ny, char const* what) {
    l.normalise();
    double k = std::sqrt(nx * nx + ny * ny);
    EXPECT_NEAR(std::fabs(l.normal.x.AsDouble() * nx / k + l.normal.y.AsDouble() * ny / k), 1, 1e-12) << what;
    EXPECT_NEAR(l.c.AsDouble(), 0, 1e-12) << what;
}

TEST(Midpoint, DegreeMatchesOnlyWithOneDependencyEliminated) {
    Holder h;
    constraint_engine engine;
    gpoint* a = h.point(0, 0);
    gpoint* b = h.point(4, 2);
    // Not held in place while planning: the one point the relation computes.
    gpoint* m = h.keep(new gpoint());
    m->value().set_point(pt(9, 9));
    m->set_state_bit(gobject::kBitTemporarilyFixed, false);
    for (gpoint* p : {a, b, m}) engine.add(p, false);
    gmidpoint* v = h.keep(new gmidpoint(a, b, m));
    engine.add(v, false);
    v->set_graph_degree();
    construction* step = nullptr;
    EXPECT_EQ(v->graph_degree(), 6);
    EXPECT_FALSE(v->match_construction(step, false));
    ASSERT_EQ(engine.resolve_constraints(), 0);
    expect_point(m->as_point(), 2, 1, "the free point is the one computed");
    expect_point(a->as_point(), 0, 0);
    // Deleting an end takes the vertex; deleting the vertex leaves the points.
    b->set_state_bit(gobject::kBitMarkedForDeletion, true);
    EXPECT_TRUE(v->perhaps_mark_for_deletion());
    b->set_state_bit(gobject::kBitMarkedForDeletion, false);
    EXPECT_FALSE(b->perhaps_mark_for_deletion());
}

TEST(Midpoint, StepsForEachRoleAndProportion) {
    Holder h;
    gpoint* m = h.point(1, 1);
    gpoint* a = h.point(0, 0);
    gpoint* out = h.point(7, 7);
    construct_mid_point far_end(m, a, out, 0);
    far_end.do_construction();
    expect_point(out->as_point(), 2, 2, "mode 0");

    gpoint* pa = h.point(0, 0);
    gpoint* pb = h.point(4, 8);
    gpoint* pp = h.point(1, 2);
    gproportionalpoint* v = h.keep(new gproportionalpoint(pa, pb, pp));
    struct Case {
        double t;
        int role;
        bool exists;
        double x, y;
    };
    // role 2 from A (0,0) and B (4,8); roles 1 and 0 from P (1,2) and the other end.
    for (Case k : {Case{0.5, 2, true, 2, 4}, Case{0.25, 1, true, 4, 8}, Case{0, 1, false, 0, 0},
                   Case{1, 0, false, 0, 0}, Case{1, 1, true, 1, 2}, Case{0.25, 0, true, 0, 0}}) {
        v->set_proportion(SCReal(k.t));
        gpoint* target = h.point(-9, -9);
        gpoint* first = k.role == 2 ? pa : pp;
        gpoint* second = k.role == 2 ? pb : (k.role == 1 ? pa : pb);
        construct_proportional_point step(first, second, target, v, k.role);
        step.do_construction();
        EXPECT_EQ(target->exists(), k.exists) << k.t << " role " << k.role;
        EXPECT_EQ(step.output_exists(), k.exists);
        if (k.exists) expect_point(target->as_point(), k.x, k.y);
    }
    // An incidence of a point that is not one of the three is never implied.
    gline* line = h.line(-2, 1, 0);
    gpoint* stranger = h.point(3, 6);
    gincidence* e1 = h.keep(new gincidence(pa, line));
    gincidence* e2 = h.keep(new gincidence(pb, line));
    gincidence* e3 = h.keep(new gincidence(stranger, line));
    for (gincidence* e : {e1, e2, e3}) e->add_to_adjacent_lists();
    gincidence* on_line = h.keep(new gincidence(pp, line));
    EXPECT_TRUE(v->accept_incidence(on_line));
    EXPECT_FALSE(v->accept_incidence(e3));
    for (gincidence* e : {e1, e2, e3}) e->clean_for_deletion();
}

TEST(PerpendicularBisector, NormalPointsFromTheFirstPoint) {
    Holder h;
    gpoint* p1 = h.point(0, 0);
    gpoint* p2 = h.point(2, 0);
    gline* out = h.line(0, 1, 0);
    construct_perpendicular_bisector step(p1, p2, out);
    step.do_construction();
    EXPECT_NEAR(out->as_line().normal.x.AsDouble(), 1, 1e-12);
    EXPECT_NEAR(out->as_line().c.AsDouble(), -1, 1e-12);
    construct_perpendicular_bisector reversed(p2, p1, out);
    reversed.do_construction();
    EXPECT_NEAR(out->as_line().normal.x.AsDouble(), -1, 1e-12);
    // Coincident points keep the current normal and pass through the point.
    construct_perpendicular_bisector same(p1, p1, out);
    same.do_construction();
    EXPECT_TRUE(out->exists());
    EXPECT_NEAR(out->as_line().normal.x.AsDouble(), -1, 1e-12);
    EXPECT_NEAR(out->as_line().c.AsDouble(), 0, 1e-12);
}

struct SharedStart {
    Holder h;
    gpoint* o = h.point(0, 0);
    gsegment* s1 = h.keep(new gsegment(o, h.point(2, 0)));
    gsegment* s2 = h.keep(new gsegment(o, h.point(0, 2)));
};

TEST(AngleBisector, SignsSelectExternalAndInternal) {
    SharedStart f;
    int s1 = 0;
    int s2 = 0;
    gangle_bisector* probe = f.h.keep(new gangle_bisector(f.s1, f.s2, 1));
    probe->get_signs(s1, s2);
    EXPECT_EQ(s1, -1);
    EXPECT_EQ(s2, -1);
    struct Case {
        int a;
        double nx, ny;
        bool external;
    };
    for (Case k : {Case{1, 1, 1, true}, Case{-1, 1, -1, false}}) {
        constraint_engine engine;
        gangle_bisector* v = f.h.keep(new gangle_bisector(f.s1, f.s2, k.a));
        engine.add(v, false);
        ASSERT_NE(v->bisector(), nullptr);
        // y = -x has normal (1, 1); y = x has normal (1, -1).
        expect_through_origin_along(v->bisector()->as_line(), k.nx, k.ny, k.external ? "external" : "internal");
        EXPECT_EQ(v->is_external(), k.external);
        // The listing writes the option back; re-reading it must give the same line.
        gangle_bisector* again = f.h.keep(new gangle_bisector(f.s1, f.s2, v->is_external() ? 1 : -1));
        constraint_engine other;
        other.add(again, false);
        expect_through_origin_along(again->bisector()->as_line(), k.nx, k.ny, "round trip");
        // A copy keeps the flag.
        gob_list list;
        for (gobject* g :
             {static_cast<gobject*>(f.s1), static_cast<gobject*>(f.s2), static_cast<gobject*>(v->bisector())})
            g->set_index_pointer(g);
        gobject* copy = v->copy_to_list(&list);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(As<gangle_bisector>(copy)->is_external(), k.external);
        for (gobject* g :
             {static_cast<gobject*>(f.s1), static_cast<gobject*>(f.s2), static_cast<gobject*>(v->bisector())})
            g->set_index_pointer(nullptr);
        v->set_index_pointer(nullptr);
    }
}

TEST(AngleBisector, ParallelInputsLeaveItMissingUntilTheyCrossAgain) {
    Holder h;
    gline* l1 = h.line(0, 1, 0);
    gline* l2 = h.line(0, 1, -3);
    gline* out = h.line(1, 1, 0);
    construction_list plan;
    auto* step = new construct_angle_bisector_mid_line(l1, l2, 1, 1, out);
    plan.add_to_head(step);
    plan.do_constructions();
    EXPECT_FALSE(out->exists());
    EXPECT_FALSE(plan.have_newly_existing_output());
    l2->value().set_line(s_line(SCReal(1), SCReal(0), SCReal(-3)));
    plan.do_constructions();
    EXPECT_TRUE(out->exists());
    EXPECT_TRUE(plan.have_newly_existing_output());
    // The orientation recorded at creation is kept on every run.
    gline* reversed = h.line(-1, -1, 0);
    construct_angle_bisector_mid_line keep(l1, l2, 1, 1, reversed);
    EXPECT_EQ(keep.orientation(), -1);
    keep.do_construction();
    s_line b = angle_bisector(l1->as_line(), 1, l2->as_line(), 1);
    EXPECT_NEAR((reversed->as_line().normal * b.normal).AsDouble(), -1, 1e-12);
}

// One relation solved in an engine: two of its three objects pinned, the third
// computed; then the computed one pinned and another freed, which plans the
// relation the other way round. Both plans must give one figure.
struct BisectorCase {
    bool angle;   // angle bisector of lines, else perpendicular bisector of points
    int computed; // 0 first input, 1 second input, 2 the bisector
    bool line_first;
};

std::string describe(BisectorCase const& k) {
    return std::string(k.angle ? "angle" : "perpendicular") + " computing " + "12L"[k.computed] +
           (k.line_first ? ", line added first" : ", line added last");
}

// Oriented lines compared coefficient by coefficient.
void expect_same_line(s_line a, s_line b, std::string const& what) {
    EXPECT_NEAR(a.normal.x.AsDouble(), b.normal.x.AsDouble(), 1e-9) << what;
    EXPECT_NEAR(a.normal.y.AsDouble(), b.normal.y.AsDouble(), 1e-9) << what;
    EXPECT_NEAR(a.c.AsDouble(), b.c.AsDouble(), 1e-9) << what;
}

TEST(BisectorReflection, PinnedObjectsStayAndBothOrdersGiveOneFigure) {
    std::vector<BisectorCase> cases;
    for (bool angle : {false, true})
        for (int computed : {0, 1, 2})
            for (bool line_first : {true, false}) cases.push_back({angle, computed, line_first});
    for (BisectorCase const& k : cases) {
        std::string what = describe(k);
        Holder h;
        constraint_engine engine;
        gobject* objects[3];
        // The solved figure, and a start for the computed object away from it (a
        // line starts with its normal turned against the one the figure needs).
        s_point p1(pt(1, 2)), p2(pt(5, 4));
        s_line l1(SCReal(0), SCReal(1), SCReal(-1)), l2(SCReal(1), SCReal(0), SCReal(-1));
        int s1 = 1, s2 = -1;
        s_line bisector = k.angle ? angle_bisector(l1, s1, l2, s2)
                                  : perpendicular_bisector(p1, p2, s_line(SCReal(1), SCReal(0), SCReal(0)));
        s_line away(SCReal(-0.8), SCReal(-0.6), SCReal(0.5));
        if (k.angle) {
            objects[0] = h.keep(new gline(k.computed == 0 ? away : l1));
            objects[1] = h.keep(new gline(k.computed == 1 ? away : l2));
        } else {
            objects[0] = h.keep(new gpoint(k.computed == 0 ? pt(7, -3) : p1));
            objects[1] = h.keep(new gpoint(k.computed == 1 ? pt(7, -3) : p2));
        }
        objects[2] = h.keep(new gline(k.computed == 2 ? away : bisector));
        if (k.line_first) engine.add(objects[2], false);
        engine.add(objects[0], false);
        engine.add(objects[1], false);
        if (!k.line_first) engine.add(objects[2], false);
        for (int i = 0; i < 3; ++i)
            if (i != k.computed) engine.set_draggable(objects[i], 1);
        gobject* v = k.angle ? static_cast<gobject*>(h.keep(new gangle_bisector(
                                   As<gline>(objects[0]), As<gline>(objects[1]), As<gline>(objects[2]), s1, s2, false)))
                             : h.keep(new gperpendicular_bisector(As<gpoint>(objects[0]), As<gpoint>(objects[1]),
                                                                  As<gline>(objects[2])));
        engine.add(v, false);
        ASSERT_EQ(engine.resolve_constraints(), 0) << what;

        // Pinned objects keep their values; the computed one completes the figure.
        if (k.angle) {
            expect_same_line(objects[0]->as_line(), l1, what + ": first line");
            expect_same_line(objects[1]->as_line(), l2, what + ": second line");
            s_line b = objects[2]->as_line();
            if (k.computed == 2) b = b.normal * bisector.normal > SCReal(0) ? b : -b;
            expect_same_line(b, bisector, what + ": bisector");
        } else {
            expect_point(objects[0]->as_point(), 1, 2, (what + ": first point").c_str());
            expect_point(objects[1]->as_point(), 5, 4, (what + ": second point").c_str());
            expect_same_line(objects[2]->as_line(), bisector, what + ": bisector");
        }

        // The other way round: the computed object pinned, another one freed.
        s_line before[3];
        s_point points_before[2];
        for (int i = 0; i < 3; ++i) before[i] = objects[i]->as_line();
        for (int i = 0; i < 2; ++i) points_before[i] = objects[i]->as_point();
        int freed = k.computed == 2 ? 1 : 2;
        engine.set_draggable(objects[k.computed], 1);
        engine.set_draggable(objects[freed], 0);
        // A freed point is placed by the plan, not held where it was.
        objects[freed]->set_state_bit(gobject::kBitMayBeTemporarilyFixed, false);
        objects[freed]->set_state_bit(gobject::kBitTemporarilyFixed, false);
        auto* moved = As<gbasic_geomobj>(objects[freed]);
        if (k.angle) moved->value().set_line(away);
        else if (freed == 1) moved->value().set_point(pt(-4, 9));
        else moved->value().set_line(s_line(SCReal(1), SCReal(1), SCReal(1)));
        ASSERT_EQ(engine.resolve_constraints(), 0) << what << ", other way";
        for (int i = 0; i < 3; ++i) {
            if (k.angle || i == 2) expect_same_line(objects[i]->as_line(), before[i], what + ", other way");
            else expect_point(objects[i]->as_point(), points_before[i].x.AsDouble(), points_before[i].y.AsDouble());
        }
    }
}

TEST(AngleBisector, CommonPointNeedsIncidences) {
    Holder h;
    constraint_engine engine;
    gline* l1 = h.line(0, 1, 0);
    gline* l2 = h.line(1, 0, 0);
    engine.add(l1, false);
    engine.add(l2, false);
    gangle_bisector* v = h.keep(new gangle_bisector(l1, l2, 1));
    EXPECT_EQ(v->common_point(), nullptr) << "crossing lines without incidences";
    gpoint* p = h.point(0, 0);
    engine.add(p, false);
    engine.add(h.keep(new gincidence(p, l1)), false);
    engine.add(h.keep(new gincidence(p, l2)), false);
    EXPECT_EQ(v->common_point(), p);
}

// A circle of free radius about its own centre, not yet in any engine.
gcircle* free_circle(Holder& h, double x, double y, double r) {
    return h.keep(new gcircle(h.point(x, y), h.point(x + r, y)));
}

TEST(ThreeDistanceCircle, ThreePointsGiveTheCircumcircle) {
    Holder h;
    gpoint* a = h.point(0, 0);
    gpoint* b = h.point(4, 0);
    gpoint* c = h.point(0, 2);
    gcircle* k = free_circle(h, 1, 1, 1);
    construct_c_d_d_d step(k, h.keep(new gincidence(a, k)), h.keep(new gincidence(b, k)), h.keep(new gincidence(c, k)));
    EXPECT_TRUE(step.is_constructible());
    step.do_construction();
    expect_point(k->as_point(), 2, 1);
    EXPECT_NEAR(k->radius().AsDouble(), std::sqrt(5.0), 1e-12);
    EXPECT_TRUE(k->exists());
    // Moving a point does not flip a sign through an incidence.
    c->value().set_point(pt(0, 3));
    step.prepare_construction();
    EXPECT_FALSE(step.sign_changed());
}

TEST(ThreeDistanceCircle, NegativeRadiusFromThreeLinesIsReadOnOtherSides) {
    Holder h;
    // Tangent to three lines on the sides the signs recorded; a distance of 3
    // from each side of a unit-inradius triangle asks for radius 1 - 3 < 0.
    gline* l1 = h.line(0, 1, 0);
    gline* l2 = h.line(-1, 0, 2);
    gline* l3 = h.line(0.8, -0.6, 0);
    gcircle* k = free_circle(h, 1, 0.8, 0.5);
    gtangency* t1 = h.keep(new gtangency(l1, k));
    gtangency* t2 = h.keep(new gtangency(l2, k));
    gtangency* t3 = h.keep(new gtangency(l3, k));
    construct_c_d_d_d fits(k, t1, t2, t3);
    s_circle found;
    EXPECT_EQ(fits.find_constructed_circle(found), 0);
    EXPECT_GE(found.radius.AsDouble(), 0);
    for (gline* l : {l1, l2, l3})
        EXPECT_NEAR(std::fabs(distance(found.centre, l->as_line()).AsDouble()), found.radius.AsDouble(), 1e-9);

    gdistance* d1 = h.keep(new gdistance(l1, k, SCReal(3)));
    gdistance* d2 = h.keep(new gdistance(l2, k, SCReal(3)));
    gdistance* d3 = h.keep(new gdistance(l3, k, SCReal(3)));
    construct_c_d_d_d too_far(k, d1, d2, d3);
    // No circle lies 3 inside every side; a distance holds on either side of a line, and the
    // circle of another reading, 3 clear of each line, is taken.
    s_circle other;
    ASSERT_EQ(too_far.find_constructed_circle(other), 0);
    EXPECT_GT(other.radius.AsDouble(), 0);
    for (gline* l : {l1, l2, l3})
        EXPECT_NEAR(std::fabs(distance(other.centre, l->as_line()).AsDouble()), other.radius.AsDouble() + 3, 1e-9);
}

// Three circles of radius 1, 2 and 3 about (0, 0), (3, 0) and (0, 4) touch each other. A start
// that reads the first as touched from inside and the others from outside has no circle of its
// own; the circle nearest the start that touches all three is taken, and the next solve keeps it.
TEST(ThreeDistanceCircle, AReadingWithoutACircleTakesTheNearestOfAnother) {
    struct Case {
        double x, y, r;
        double want_x, want_y, want_r;
    };
    for (Case const& c : {Case{0.5, 0.5, 1.5, 21.0 / 23, 20.0 / 23, 6.0 / 23}, Case{2.5, 3.5, 4.0, 3, 4, 6}}) {
        Holder h;
        gcircle* given[3] = {free_circle(h, 0, 0, 1), free_circle(h, 3, 0, 2), free_circle(h, 0, 4, 3)};
        gcircle* k = free_circle(h, c.x, c.y, c.r);
        construct_c_d_d_d step(k, h.keep(new gtangency(given[0], k)), h.keep(new gtangency(given[1], k)),
                               h.keep(new gtangency(given[2], k)));
        EXPECT_TRUE(step.is_constructible()) << c.x;
        step.do_construction();
        ASSERT_TRUE(k->exists()) << c.x;
        expect_point(k->as_point(), c.want_x, c.want_y);
        EXPECT_NEAR(k->radius().AsDouble(), c.want_r, 1e-12);
        step.prepare_construction();
        EXPECT_FALSE(step.sign_changed()) << c.x;
    }
}

// A unit circle touching the unit circles about (0, 0) and (2, 0), started inside the first: read
// as touching it from inside it would lie on it, so the nearest centre of another reading is taken.
TEST(TwoDistanceCircle, TouchingAnEqualCircleFromInsideIsNoTangency) {
    Holder h;
    gcircle* c = free_circle(h, 0, 0, 1);
    gcircle* k1 = free_circle(h, 2, 0, 1);
    gcircle* k = free_circle(h, 0.2, 0.3, 1);
    construct_c_d_d step(k, h.keep(new gtangency(c, k)), h.keep(new gtangency(k1, k)), nullptr);
    step.do_construction();
    ASSERT_TRUE(k->exists());
    expect_point(k->as_point(), 1, std::sqrt(3.0));
    EXPECT_NEAR(k->radius().AsDouble(), 1, 1e-12);
    step.prepare_construction();
    EXPECT_FALSE(step.sign_changed());
}

} // namespace
