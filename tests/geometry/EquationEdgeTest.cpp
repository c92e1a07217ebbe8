/*
 * Builds edges that tie an object to a stored value, a curve or another object, and checks both
 * what they answer on their own and where the constraint engine puts their objects. The first
 * tests use the edges alone, reading codes, weights, numeric satisfaction and copies straight from
 * them. The later ones add objects and edges to a constraint_engine and read the resulting places
 * back from the objects. A Holder keeps a reference to what it makes or is given, so the raw
 * pointers stay valid to the end of each test.
 */
#include <gtest/gtest.h>

#include "GraphTestSupport.h"
#include "base/CEString.h"
#include "geometry/conobjEquation.h"
#include "geometry/edgeEquation.h"
#include "geometry/gtransform.h"

using namespace graph_test;

namespace {

TEST(EquationEdge, WeightsAndCodes) {
    Holder h;
    gpoint* p = h.point(0, 0);
    gline* l = h.line(0, 1, 0);
    basic_geomobj circle_value;
    circle_value.set_circle(s_circle(pt(1, 2), SCReal(3)));
    basic_geomobj point_value;
    point_value.set_point(pt(1, 2));
    basic_geomobj line_value;
    line_value.set_line(s_line(SCReal(0), SCReal(1), SCReal(2)));
    struct Case {
        edge* e;
        int type;
        int code;
        // Weight depends on the value carried as well as on the class: a gdefinition gives 3 for a
        // circle value and 2 for a point or a line value, while its type and code stay 72 and 33.
        int weight;
    };
    for (Case k :
         {Case{h.keep(new gcoordinates(p, s_vector(SCReal(1), SCReal(2)))), 86, 42, 2},
          Case{h.keep(new gline_equation(l, s_line())), 87, 43, 2},
          Case{h.keep(new gcircle_equation(p, s_circle())), 88, 43, 3},
          Case{h.keep(new gvector_difference(p, p, s_vector())), 73, 34, 2},
          Case{h.keep(new gon_curve(p, l)), 74, 35, 1}, Case{h.keep(new gcount(l, 5)), 78, 47, 1},
          Case{h.keep(new gdefinition(p, circle_value)), 72, 33, 3},
          Case{h.keep(new gdefinition(p, point_value)), 72, 33, 2},
          Case{h.keep(new gdefinition(l, line_value)), 72, 33, 2}, Case{h.keep(new gdependency(p, l)), 71, 29, 2},
          Case{h.keep(new gconic_focus(p, l, 1)), 63, 41, 2}}) {
        EXPECT_EQ(k.e->type(), k.type);
        EXPECT_EQ(k.e->ce_type(), k.code) << k.type;
        EXPECT_EQ(k.e->dof_weight(), k.weight) << k.type;
    }
}

// Rounding goes toward minus infinity, not toward zero: 4.7 gives 4 and -0.5 gives -1. as_scalar
// reads back the rounded count, not the number that was passed in.
TEST(EquationEdge, CountTakesTheFloor) {
    Holder h;
    gcount* c = h.keep(new gcount(h.point(0, 0), 3));
    struct Case {
        double v;
        int want;
    };
    for (Case k : {Case{4.7, 4}, Case{-0.5, -1}, Case{6, 6}}) {
        c->set_scalar(SCReal(k.v));
        EXPECT_EQ(c->count(), k.want) << k.v;
        EXPECT_EQ(c->as_scalar().AsDouble(), k.want);
    }
    // The expected 6 is what the last case of the loop left in the count, so reordering those
    // cases changes the answer here.
    c->set_scalar(SCReal(nt_plus_infinity));
    EXPECT_EQ(c->count(), 6) << "no integer: unchanged";
    // A count is never copied.
    EXPECT_FALSE(c->copy_edge(h.point(1, 1), nullptr));
}

TEST(EquationEdge, NumericSatisfactionAndCopies) {
    Holder h;
    gpoint* p = h.point(1, 2);
    gcoordinates* at = h.keep(new gcoordinates(p, s_vector(SCReal(1), SCReal(2))));
    EXPECT_TRUE(at->is_numerically_satisfied(SCReal(1e-9)));
    // The edge compares its stored vector with the point's present value, so moving the point by
    // 0.1 behind its back is enough to miss the 1e-9 tolerance.
    p->value().set_point(pt(1, 2.1));
    EXPECT_FALSE(at->is_numerically_satisfied(SCReal(1e-9)));
    gpoint* q = h.point(7, 7);
    // The copy hangs on the first argument only: its second end is null although p is passed. The
    // vector (1, 2) travels with it, and q at (7, 7) need not satisfy it for the copy to be made.
    SCGObject copy = at->copy_edge(q, p);
    ASSERT_TRUE(copy);
    EXPECT_EQ(As<edge>(copy.get())->first(), q);
    EXPECT_EQ(As<edge>(copy.get())->second(), nullptr);
    EXPECT_NEAR(copy->as_vector().y.AsDouble(), 2, 0);

    gline* l = h.line(0, 1, -2);
    // Scaled to a unit normal, 0, -3, 6 is 0, -1, 2: the same points as 0, 1, -2, namely y = 2,
    // but with the normal turned round. The check minds the sign of the coefficients and ignores
    // their scale, so it holds only once the line is given the turned normal.
    gline_equation* eq = h.keep(new gline_equation(l, s_line(SCReal(0), SCReal(-3), SCReal(6))));
    EXPECT_FALSE(eq->is_numerically_satisfied(SCReal(1e-9))) << "opposite normals differ";
    l->value().set_line(s_line(SCReal(0), SCReal(-1), SCReal(2)));
    EXPECT_TRUE(eq->is_numerically_satisfied(SCReal(1e-9)));

    gpoint* a = h.point(0, 0);
    gpoint* b = h.point(3, 4);
    // The vector runs from the first end to the second: (3, 4) - (0, 0).
    gvector_difference* vd = h.keep(new gvector_difference(a, b, s_vector(SCReal(3), SCReal(4))));
    EXPECT_TRUE(vd->is_numerically_satisfied(SCReal(1e-9)));
    // a lies 2 away from the line y = 2, more than the tolerance of 1.
    gon_curve* on = h.keep(new gon_curve(a, l));
    EXPECT_FALSE(on->is_numerically_satisfied(SCReal(1)));
    gtransform_definition* def = h.keep(new gtransform_definition(h.keep(new gtransform()), l));
    EXPECT_FALSE(def->copy_edge(a, l));
}

TEST(EquationEdge, AnimationProjectsAndTakesNumericBoundsOnly) {
    Holder h;
    gline* axis = h.line(0, 1, 0);
    gpoint* p = h.point(3, 5);
    // The 99 does not survive as t: projecting (3, 5) onto y = 0 gives 3. With bounds 0 and 10 the
    // relative value is (3 - 0) / 10 = 0.3, and a relative 0.5 gives t = 0 + 0.5 * 10 = 5.
    ganimation* anim = h.keep(new ganimation(p, axis, SCReal(99), SCReal(0), SCReal(10)));
    EXPECT_NEAR(anim->t().AsDouble(), 3, 1e-12) << "projected at once";
    EXPECT_NEAR(anim->initial_t_relative().AsDouble(), 0.3, 1e-12);
    anim->set_t_relative(SCReal(0.5));
    EXPECT_NEAR(anim->t().AsDouble(), 5, 1e-12);

    struct Case {
        char const* t0;
        char const* t1;
        bool answer;
        double want0, want1;
    };
    // All cases run on one animation, so a pair that is not taken shows the bounds of the case
    // before it, and neither bound moves even if the other text is a good number. The pair with
    // 1000000 answers true and still leaves -2 and 4. Spaces around a number are accepted, letters
    // after it are not.
    for (Case k : {Case{"-2", "4", true, -2, 4}, Case{"1000000", "5", true, -2, 4}, Case{"abc", "5", false, -2, 4},
                   Case{"nan", "5", false, -2, 4}, Case{"inf", "1", false, -2, 4}, Case{"2x", "3", false, -2, 4},
                   Case{" 1.5 ", "2", true, 1.5, 2}}) {
        EXPECT_EQ(anim->set_bounds(CEString(k.t0), CEString(k.t1)), k.answer) << k.t0;
        EXPECT_EQ(anim->t0().AsDouble(), k.want0) << k.t0;
        EXPECT_EQ(anim->t1().AsDouble(), k.want1) << k.t0;
    }
    // The width is 1e-9, below that limit, so the relative value is given as 0 instead of a
    // quotient by almost nothing.
    anim->set_bounds(CEString("3"), CEString("3.000000001"));
    EXPECT_EQ(anim->initial_t_relative().AsDouble(), 0) << "bounds closer than 1e-8";
    EXPECT_EQ(anim->copy_to_list(nullptr), nullptr);
    // The copy's t is 3, the projection of p at (3, 5), although the source had been moved to t =
    // 5 above.
    SCGObject copy = anim->copy_edge(p, axis);
    ASSERT_TRUE(copy);
    EXPECT_NEAR(As<ganimation>(copy.get())->t().AsDouble(), 3, 1e-12);
}

TEST(EquationEdge, StepsPlacePointsAndCirclesFromTheirEdges) {
    Holder h;
    constraint_engine engine;
    gpoint* p = h.point(0, 0);
    // p starts with neither fixed bit, so that its place is decided by the coordinates edge and
    // not by where it happens to lie.
    p->set_state_bit(gobject::kBitMayBeTemporarilyFixed, false);
    p->set_state_bit(gobject::kBitTemporarilyFixed, false);
    engine.add(p, false);
    engine.add(h.keep(new gcoordinates(p, s_vector(SCReal(2), SCReal(-3)))), false);
    gbasic_circle* free = h.keep(new gbasic_circle(s_circle(pt(0, 0), SCReal(1))));
    // The circle equation weighs 3 and supplies the radius along with the centre, so the radius
    // must not be fixed beforehand.
    free->set_state_bit(gobject::kBitRadiusFixed, false);
    engine.add(free, false);
    engine.add(h.keep(new gcircle_equation(free, s_circle(pt(4, 5), SCReal(2)))), false);
    gline* axis = h.line(0, 1, 0);
    engine.add(axis, false);
    gpoint* rider = h.keep(new gpoint());
    // The rider starts off the axis; its projection from (3, 4) onto y = 0 is (3, 0), which is
    // where it has to end up.
    rider->value().set_point(pt(3, 4));
    rider->set_state_bit(gobject::kBitTemporarilyFixed, false);
    engine.add(rider, false);
    engine.add(h.keep(new ganimation(rider, axis, SCReal(0), SCReal(0), SCReal(10))), false);
    // An answer other than zero stops the test here, before places that were never settled are
    // compared.
    ASSERT_EQ(engine.resolve_constraints(), 0);
    // Coordinates handed over unchanged by an edge are compared exactly; the rider's place is
    // calculated by projection and gets a tolerance of 1e-12.
    EXPECT_NEAR(p->as_point().x.AsDouble(), 2, 0);
    EXPECT_NEAR(p->as_point().y.AsDouble(), -3, 0);
    EXPECT_NEAR(free->as_point().x.AsDouble(), 4, 0);
    EXPECT_NEAR(free->radius().AsDouble(), 2, 0);
    EXPECT_NEAR(rider->as_point().x.AsDouble(), 3, 1e-12);
    EXPECT_NEAR(rider->as_point().y.AsDouble(), 0, 1e-12);

    // A coordinate that is not finite leaves the point missing.
    gpoint* lost = h.point(1, 1);
    gcoordinates* bad = h.keep(new gcoordinates(lost, s_vector(SCReal(nt_indeterminate), SCReal(0))));
    // The step is run by itself, without an engine. One indeterminate coordinate is enough to make
    // the whole point missing, even with a good 0 for the other.
    construct_c_coordinates step(lost, bad);
    step.do_construction();
    EXPECT_FALSE(lost->exists());
}

} // namespace

namespace {

// A changed coordinates value moves the whole figure when it is the one anchor; the place first
// given moves only its own part.
TEST(EquationEdge, ChangedCoordinatesTranslateALooseFigure) {
    Holder h;
    constraint_engine engine;
    gpoint* p = h.point(0, 0);
    gpoint* q = h.point(1, 1);
    engine.add(p, false);
    engine.add(q, false);
    gcoordinates* at = h.keep(new gcoordinates(p, s_vector(SCReal(2), SCReal(3))));
    engine.add(at, false);
    EXPECT_NEAR(p->as_point().x.AsDouble(), 2, 1e-12);
    EXPECT_NEAR(p->as_point().y.AsDouble(), 3, 1e-12);
    // q shares no object with the coordinates: it keeps its place.
    EXPECT_NEAR(q->as_point().x.AsDouble(), 1, 1e-12);
    EXPECT_NEAR(q->as_point().y.AsDouble(), 1, 1e-12);
    int anchors = 0;
    int lengths = 0;
    // Counts come back through the two reference arguments, and the returned object is the one
    // that is anchored.
    EXPECT_EQ(engine.get_scaling_information(anchors, lengths), p);
    EXPECT_EQ(anchors, 1);
    EXPECT_EQ(lengths, 0);
    at->set_coordinates(s_vector(SCReal(4), SCReal(5)));
    // The engine is told after the edge has its new vector. From (2, 3) to (4, 5) is a shift of
    // (2, 2), so q goes from (1, 1) to (3, 3) although no edge joins it to p.
    engine.changed_constraint_value(at, false);
    EXPECT_NEAR(q->as_point().x.AsDouble(), 3, 1e-12);
    EXPECT_NEAR(q->as_point().y.AsDouble(), 3, 1e-12);
    // A second anchor pins the figure: nothing moves.
    engine.add(h.keep(new gline_equation(h.line(0, 1, 0), s_line(SCReal(0), SCReal(1), SCReal(-5)))), false);
    engine.get_scaling_information(anchors, lengths);
    EXPECT_EQ(anchors, 2);
    // This is a shift of (2, 2) again and would put q at (5, 5) if the figure were still loose.
    at->set_coordinates(s_vector(SCReal(6), SCReal(7)));
    engine.changed_constraint_value(at, false);
    EXPECT_NEAR(q->as_point().x.AsDouble(), 3, 1e-12);
    EXPECT_NEAR(q->as_point().y.AsDouble(), 3, 1e-12);
}

} // namespace

// One edge class serves three shapes, and the value it holds decides what is placed: a point, a
// centre with its radius, or a line's normal and offset. Each object starts away from its target,
// so one that is left untouched fails the comparison.
TEST(EquationEdge, DefinitionsPlacePointsLinesAndCircles) {
    Holder h;
    constraint_engine engine;
    gpoint* p = h.point(0, 0);
    p->set_state_bit(gobject::kBitMayBeTemporarilyFixed, false);
    p->set_state_bit(gobject::kBitTemporarilyFixed, false);
    engine.add(p, false);
    basic_geomobj point_value;
    point_value.set_point(pt(2, -3));
    engine.add(h.keep(new gdefinition(p, point_value)), false);
    gbasic_circle* free = h.keep(new gbasic_circle(s_circle(pt(0, 0), SCReal(1))));
    free->set_state_bit(gobject::kBitRadiusFixed, false);
    engine.add(free, false);
    basic_geomobj circle_value;
    circle_value.set_circle(s_circle(pt(4, 5), SCReal(2)));
    engine.add(h.keep(new gdefinition(free, circle_value)), false);
    gline* l = h.line(0, 1, 0);
    l->set_state_bit(gobject::kBitTemporarilyFixed, false);
    engine.add(l, false);
    basic_geomobj line_value;
    // The normal (1, 0) already has length 1, so the coefficients of x = 7 can be compared exactly
    // after placing.
    line_value.set_line(s_line(SCReal(1), SCReal(0), SCReal(-7)));
    engine.add(h.keep(new gdefinition(l, line_value)), false);

    ASSERT_EQ(engine.resolve_constraints(), 0);
    EXPECT_NEAR(p->as_point().x.AsDouble(), 2, 0);
    EXPECT_NEAR(p->as_point().y.AsDouble(), -3, 0);
    EXPECT_NEAR(free->as_point().x.AsDouble(), 4, 0);
    EXPECT_NEAR(free->as_point().y.AsDouble(), 5, 0);
    EXPECT_NEAR(free->radius().AsDouble(), 2, 0);
    s_line placed = l->as_line();
    EXPECT_NEAR(placed.normal.x.AsDouble(), 1, 0);
    EXPECT_NEAR(placed.normal.y.AsDouble(), 0, 0);
    EXPECT_NEAR(placed.c.AsDouble(), -7, 0);
    // The casts give the braced list a single element type; three different pointer types would
    // not compile here.
    for (gobject* g : {static_cast<gobject*>(p), static_cast<gobject*>(free), static_cast<gobject*>(l)})
        EXPECT_TRUE(g->value_exists());
}
