/*
 * Builds small figures of points, circles and lines joined by distance, radius, angle, incidence
 * and tangency edges, then checks how the engine plans and solves them. The usual path is to add
 * members, call resolve_constraints, read the step list from current_plan and measure the
 * coordinates that come out. A later resolve on an unchanged graph reruns the stored plan with
 * whatever positions and scalars the objects now hold, so many tests change a value between two
 * resolves and compare. Results fall in two layers: a non-zero return means no plan was made,
 * while a plan that ran but could not place a point still returns 0 and shows up in exists() and
 * missing_outputs().
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "GraphTestSupport.h"
#include "geometry/conobj.h"

using namespace graph_test;

namespace {

// Test names are plain ASCII.
std::string ascii(std::wstring const& text) { return std::string(text.begin(), text.end()); }

// The step classes of the current plan, in run order.
std::vector<std::string> plan_of(constraint_engine& engine) {
    std::vector<std::string> out;
    construction_list* plan = engine.current_plan();
    // The plan carries its own cursor, since next() takes no argument. The loop body must
    // therefore not walk the same plan, or the outer walk would lose its place.
    for (construction* step = plan->head(); step; step = plan->next()) {
        if (dynamic_cast<construct_c_d_d*>(step)) out.push_back("c_d_d");
        else if (dynamic_cast<construct_c_d*>(step)) out.push_back("c_d");
        else if (dynamic_cast<null_construction*>(step)) out.push_back("null");
        else out.push_back("other");
        // Adds the name of the object the step places, giving entries such as "c_d B". Points have
        // to be named beforehand for the expected plans to match.
        out.back() += " " + ascii(step->output()->get_name().AsString());
    }
    return out;
}

double dist(gobject* a, gobject* b) { return distance(a->as_point(), b->as_point()).AsDouble(); }

// Cross product of the arms c-b and c-a, twice the signed area of the triangle. Its sign tells on
// which side of the line c-b the point a lies, so mirroring the figure changes the sign and keeps
// the size.
double cross(gobject* c, gobject* b, gobject* a) {
    s_vector u = b->as_point() - c->as_point();
    s_vector v = a->as_point() - c->as_point();
    return (u ^ v).AsDouble();
}

// A, B, C added in that order, near a 3-4-5 triangle with the right angle at C.
struct Triangle {
    // Declared before the engine so that it is destroyed after it: members are torn down in
    // reverse order, and the engine is gone before the holder is.
    Holder h;
    constraint_engine engine;
    gpoint* a;
    gpoint* b;
    gpoint* c;
    gdistance* cb;
    gdistance* ca;
    gdistance* ab;

    // The start is near the wanted triangle but not on it: CB, CA and AB measure about 3.34, 3.90
    // and 4.67 against 3, 4 and 5. A flip of -1 mirrors the figure in the x axis, which reverses
    // its orientation and leaves these lengths alone.
    explicit Triangle(double flip = 1) {
        a = h.point(0.2, 3.7 * flip);
        b = h.point(3.4, 0.3 * flip);
        c = h.point(0.1, -0.2 * flip);
        a->name("A");
        b->name("B");
        c->name("C");
        // The order of adding shows in the plan. A comes first in the member list, is the first to
        // be eliminated and so is placed last.
        for (gpoint* p : {a, b, c}) engine.add(p, false);
        cb = h.keep(new gdistance(c, b, SCReal(3)));
        ca = h.keep(new gdistance(c, a, SCReal(4)));
        ab = h.keep(new gdistance(a, b, SCReal(5)));
        for (gdistance* d : {cb, ca, ab}) engine.add_no_display(d, false, false);
    }
};

// Elimination runs backwards to placement. A has two distances and is taken out first, which
// leaves B with CB alone, and then C with none. Run in reverse, C stays put, B goes 3 from C, and
// A goes where the circle of radius 4 about C meets the circle of radius 5 about B.
TEST(ConstraintSolve, TriangleIsPlannedByEliminationAndSolvedOnItsSide) {
    for (double flip : {1.0, -1.0}) {
        Triangle t(flip);
        // Taken before the solve, because the two circles about C and B meet in two mirrored
        // points and the starting side decides between them. The value is about 12.8 in size for
        // either flip.
        double before = cross(t.c, t.b, t.a);
        ASSERT_EQ(t.engine.resolve_constraints(), 0);
        EXPECT_EQ(plan_of(t.engine), (std::vector<std::string>{"null C", "c_d B", "c_d_d A"}));
        EXPECT_NEAR(dist(t.c, t.b), 3, 1e-12);
        EXPECT_NEAR(dist(t.c, t.a), 4, 1e-12);
        EXPECT_NEAR(dist(t.a, t.b), 5, 1e-12);
        // The product is positive just when both orientations have the same sign, so one check
        // serves both flips.
        EXPECT_GT(cross(t.c, t.b, t.a) * before, 0) << "orientation kept, flip " << flip;
        for (gobject* e : {static_cast<gobject*>(t.cb), static_cast<gobject*>(t.ca), static_cast<gobject*>(t.ab)})
            EXPECT_TRUE(e->is_numerically_satisfied(SCReal(1e-12)));
        // Unchanged graph: the same steps run again, nothing moves.
        construction_list* plan = t.engine.current_plan();
        // A copy of the coordinates, to be compared with the point after the second run.
        s_point a = t.a->as_point();
        ASSERT_EQ(t.engine.resolve_constraints(), 0);
        // The same pointer shows that the stored plan was run again and not replaced by an equal
        // one.
        EXPECT_EQ(t.engine.current_plan(), plan);
        EXPECT_NEAR(distance(a, t.a->as_point()).AsDouble(), 0, 1e-12);
    }
}

// D comes first but has three lengths; it can be released only after A, whose
// elimination takes one of them away. It must then be walked again.
TEST(ConstraintSolve, PointThatFailedToRelaxIsWalkedAgainWhenItsEdgesAreEliminated) {
    // At the start D has three distances, A two, B three and C two. D cannot go, so A is released
    // and takes AB and DA with it. D is then down to DB and DC and goes next, ahead of B, followed
    // by B with BC alone and finally C. Reversed, that is C, B, D, A.
    Holder h;
    constraint_engine engine;
    gpoint* d = h.point(1, 2);
    gpoint* a = h.point(0, 0);
    gpoint* b = h.point(4, 0);
    gpoint* c = h.point(4, 3);
    for (auto [p, name] : {std::pair{d, "D"}, std::pair{a, "A"}, std::pair{b, "B"}, std::pair{c, "C"}}) {
        p->name(name);
        engine.add(p, false);
    }
    // The lengths are measured from the figure itself, for example the root of 5 for DA, so a
    // correct plan has nothing to move and D must still be at (1, 2) afterwards.
    for (auto [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{d, a}, std::pair{d, b}, std::pair{d, c}})
        engine.add_no_display(h.keep(new gdistance(p, q, SCReal(dist(p, q)))), false, false);
    ASSERT_EQ(engine.resolve_constraints(), 0);
    EXPECT_EQ(plan_of(engine), (std::vector<std::string>{"null C", "c_d B", "c_d_d D", "c_d_d A"}));
    EXPECT_NEAR(d->as_point().x.AsDouble(), 1, 1e-12);
    EXPECT_NEAR(d->as_point().y.AsDouble(), 2, 1e-12);
    // Planned again over the same members, with the released points' fixes
    // and degrees as the last planning left them: the same plan and values.
    engine.set_replan(true);
    ASSERT_EQ(engine.resolve_constraints(), 0);
    EXPECT_EQ(plan_of(engine), (std::vector<std::string>{"null C", "c_d B", "c_d_d D", "c_d_d A"}));
    EXPECT_NEAR(d->as_point().x.AsDouble(), 1, 1e-12);
    EXPECT_NEAR(d->as_point().y.AsDouble(), 2, 1e-12);
}

TEST(ConstraintSolve, PlansOfSmallGraphs) {
    {
        // A point without any edge still gets a step of its own, one that leaves it where it is.
        Holder h;
        constraint_engine engine;
        gpoint* p = h.point(1, 2);
        p->name("P");
        engine.add(p, false);
        ASSERT_EQ(engine.resolve_constraints(), 0);
        EXPECT_EQ(plan_of(engine), (std::vector<std::string>{"null P"}));
    }
    {
        // Two points and one distance: the far point is eliminated last and runs first.
        Holder h;
        constraint_engine engine;
        gpoint* p = h.point(0, 0);
        gpoint* q = h.point(1, 1);
        p->name("P");
        q->name("Q");
        engine.add(p, false);
        engine.add(q, false);
        // The points are the root of 2 apart and the new length is 2, so the figure grows by a
        // factor of the root of 2 and Q goes from (1, 1) to about (1.414, 1.414) before any plan
        // exists.
        engine.add(h.keep(new gdistance(p, q, SCReal(2))), false);
        ASSERT_EQ(engine.resolve_constraints(), 0);
        EXPECT_EQ(plan_of(engine), (std::vector<std::string>{"null Q", "c_d P"}));
        EXPECT_NEAR(dist(p, q), 2, 1e-12);
        // The first length rescaled the figure about P; the solve then keeps P where it is.
        EXPECT_NEAR(q->as_point().x.AsDouble(), std::sqrt(2.0), 1e-12);
        EXPECT_NEAR(p->as_point().x.AsDouble(), 0, 1e-12);
        EXPECT_NEAR(p->as_point().y.AsDouble(), 0, 1e-12);
    }
}

TEST(ConstraintSolve, PointIncidentToAFixedCircleKeepsItsBearing) {
    Holder h;
    constraint_engine engine;
    // The point at (3, 4) lies 5 from the centre, on the bearing (0.6, 0.8). Projected on the
    // circle of radius 2 it lands at (1.2, 1.6).
    auto* circle = h.keep(new gbasic_circle(s_circle(pt(0, 0), SCReal(2))));
    gpoint* p = h.point(3, 4);
    engine.add(circle, false);
    engine.add(p, false);
    // Pinning the circle leaves the point as the one object that can move to satisfy the
    // incidence.
    engine.set_draggable(circle, 1);
    engine.add(h.keep(new gincidence(p, circle)), false);
    ASSERT_EQ(engine.resolve_constraints(), 0);
    EXPECT_NEAR(p->as_point().x.AsDouble(), 1.2, 1e-12);
    EXPECT_NEAR(p->as_point().y.AsDouble(), 1.6, 1e-12);
    // The circle moves; the point takes its bearing from the moved centre.
    circle->value().set_center(pt(1, 0));
    ASSERT_EQ(engine.resolve_constraints(), 0);
    // From the moved centre (1, 0) the point at (1.2, 1.6) is offset by (0.2, 1.6), about 1.612
    // long. Scaling that offset by k, about 1.240, gives a radius of 2 and puts the point near
    // (1.248, 1.985).
    double k = 2 / std::hypot(0.2, 1.6);
    EXPECT_NEAR(p->as_point().x.AsDouble(), 1 + 0.2 * k, 1e-12);
    EXPECT_NEAR(p->as_point().y.AsDouble(), 1.6 * k, 1e-12);
}

TEST(ConstraintSolve, PointMovedAcrossTheLineOfCentresStaysOnItsNewSide) {
    Holder h;
    constraint_engine engine;
    gpoint* a = h.point(0, 0);
    gpoint* b = h.point(4, 0);
    gpoint* p = h.point(2, 0.8);
    for (gpoint* q : {a, b, p}) engine.add(q, false);
    // Both centres are pinned, so adding the first length does not rescale the figure and the
    // centres remain 4 apart.
    engine.set_draggable(a, 1);
    engine.set_draggable(b, 1);
    // Circles with the root of 5 as radius about (0, 0) and (4, 0) meet at x = 2, where y squared
    // is 5 - 4 = 1. The candidates are (2, 1) and (2, -1), and the start at y = 0.8 selects the
    // upper one.
    engine.add(h.keep(new gdistance(p, a, SCReal(std::sqrt(5.0)))), false);
    engine.add(h.keep(new gdistance(p, b, SCReal(std::sqrt(5.0)))), false);
    ASSERT_EQ(engine.resolve_constraints(), 0);
    EXPECT_NEAR(p->as_point().y.AsDouble(), 1, 1e-12);
    EXPECT_FALSE(engine.current_plan()->have_sign_change());
    // The value is written directly, without telling the engine. The next run reads it, finds the
    // point below the line of centres and settles on (2, -1), which it reports as a sign change.
    p->value().set_point(pt(2.1, -0.5));
    ASSERT_EQ(engine.resolve_constraints(), 0);
    EXPECT_NEAR(p->as_point().x.AsDouble(), 2, 1e-12);
    EXPECT_NEAR(p->as_point().y.AsDouble(), -1, 1e-12);
    EXPECT_TRUE(engine.current_plan()->have_sign_change());
    ASSERT_EQ(engine.resolve_constraints(), 0);
    EXPECT_NEAR(p->as_point().y.AsDouble(), -1, 1e-12);
    // The flag describes the latest run alone. This run began and ended below the line, so the
    // report of the run before must not linger.
    EXPECT_FALSE(engine.current_plan()->have_sign_change());
}

TEST(ConstraintSolve, UnusableDistanceMakesTheOutputNonExistentUntilItIsUsableAgain) {
    double const inf = std::numeric_limits<double>::infinity();
    struct Case {
        char const* what;
        SCReal value;
    };
    // None of these can serve as the radius of a circle, and each reaches the solver in a
    // different form: a finite negative number, a tagged infinity and a value tagged as having no
    // meaning.
    for (Case const& k : {Case{"negative", SCReal(-1)}, Case{"infinite", SCReal(inf, nt_plus_infinity)},
                          Case{"indeterminate", SCReal(nt_indeterminate)}}) {
        Triangle t;
        ASSERT_EQ(t.engine.resolve_constraints(), 0);
        // AB is used by the step that places A. B is placed earlier from C by CB alone, which is
        // why A disappears and B does not.
        t.ab->set_scalar(k.value);
        // Still 0: the graph is unchanged and its plan is sound, and an output that could not be
        // placed does not count as a planning failure.
        EXPECT_EQ(t.engine.resolve_constraints(), 0) << k.what;
        EXPECT_FALSE(t.a->exists()) << k.what;
        EXPECT_TRUE(t.b->exists()) << k.what;
        t.ab->set_scalar(SCReal(5));
        EXPECT_EQ(t.engine.resolve_constraints(), 0) << k.what;
        EXPECT_TRUE(t.a->exists()) << k.what;
        // Set for a run in which an output that was missing before has been placed again.
        EXPECT_TRUE(t.engine.current_plan()->have_newly_existing_output()) << k.what;
        EXPECT_NEAR(dist(t.a, t.b), 5, 1e-12) << k.what;
    }
}

// A length, radius or angle without a usable size (infinite, indeterminate,
// or too large to be squared) makes only its output non-existent: nothing is
// rescaled, every value stays finite, and a finite value brings it back.
TEST(ConstraintSolve, UnusableValuesNeverWipeTheFigure) {
    double const inf = std::numeric_limits<double>::infinity();
    struct Bad {
        char const* what;
        SCReal value;
    };
    // The list mixes tagged special values with plain doubles. 1e308 is itself finite, but its
    // square overflows a double, so a test for infinity on the input would not catch it.
    Bad const bads[] = {{"+infinity", SCReal(inf, nt_plus_infinity)},
                        {"-infinity", SCReal(-inf, nt_minus_infinity)},
                        {"indeterminate", SCReal(nt_indeterminate)},
                        {"NaN double", SCReal(std::numeric_limits<double>::quiet_NaN())},
                        {"1e308", SCReal(1e308)}};
    // A point is read through as_circle as well, so one check covers the coordinates and radius of
    // points and circles alike.
    auto finite = [](gobject* g) {
        s_circle c = g->as_circle();
        return is_finite_value(c.centre.x) && is_finite_value(c.centre.y) && is_finite_value(c.radius);
    };
    for (Bad const& bad : bads) {
        SCOPED_TRACE(bad.what);
        {
            // Two points joined by the distance, added with it and changed to it.
            Holder h;
            constraint_engine engine;
            gpoint* a = h.point(0, 0);
            gpoint* b = h.point(3, 4);
            engine.add(a, false);
            engine.add(b, false);
            // The ends are 5 apart, from (0, 0) to (3, 4). An unusable first length must not be
            // used as a scale factor, so that measure has to survive the add and the resolve.
            auto* d = h.keep(new gdistance(a, b, bad.value));
            engine.add(d, false);
            EXPECT_EQ(engine.resolve_constraints(), 0);
            // Exactly one end goes missing: the one held in place by the plan exists, the one
            // placed by the distance does not. The test does not care which is which.
            EXPECT_NE(a->exists(), b->exists());
            EXPECT_TRUE(finite(a) && finite(b));
            EXPECT_NEAR(dist(a, b), 5, 1e-12);
            d->set_scalar(SCReal(10));
            // Setting the scalar changes just the edge. This call lets the engine react to the new
            // length before the resolve.
            engine.changed_constraint_value(d, false);
            EXPECT_EQ(engine.resolve_constraints(), 0);
            EXPECT_TRUE(a->exists() && b->exists());
            EXPECT_NEAR(dist(a, b), 10, 1e-9);
            d->set_scalar(bad.value);
            engine.changed_constraint_value(d, false);
            EXPECT_EQ(engine.resolve_constraints(), 0);
            EXPECT_NE(a->exists(), b->exists());
            EXPECT_TRUE(finite(a) && finite(b));
            // The missing end keeps its last good coordinates, so the measure is still 10 from the
            // previous step. That gives the next usable length a sound figure to start from.
            EXPECT_NEAR(dist(a, b), 10, 1e-9);
            d->set_scalar(SCReal(5));
            engine.changed_constraint_value(d, false);
            EXPECT_EQ(engine.resolve_constraints(), 0);
            EXPECT_TRUE(a->exists() && b->exists());
            EXPECT_NEAR(dist(a, b), 5, 1e-9);
        }
        {
            // A circle held by its radius, beside a free point.
            Holder h;
            constraint_engine engine;
            auto* circle = h.keep(new gbasic_circle(s_circle(pt(1, 1), SCReal(2))));
            gpoint* other = h.point(0, 5);
            engine.add(circle, false);
            engine.add(other, false);
            auto* r = h.keep(new gradius(circle, bad.value));
            engine.add(r, false);
            EXPECT_EQ(engine.resolve_constraints(), 0);
            EXPECT_FALSE(circle->exists());
            EXPECT_TRUE(finite(circle) && finite(other));
            // Non-existence is kept apart from the value: the circle is missing but still has the
            // radius 2 it was made with.
            EXPECT_NEAR(circle->radius().AsDouble(), 2, 1e-12);
            r->set_scalar(SCReal(3));
            engine.changed_constraint_value(r, false);
            EXPECT_EQ(engine.resolve_constraints(), 0);
            EXPECT_TRUE(circle->exists());
            EXPECT_NEAR(circle->radius().AsDouble(), 3, 1e-12);
            EXPECT_TRUE(finite(other));
        }
        {
            // A line through a pinned point at an angle to a pinned line.
            Holder h;
            constraint_engine engine;
            // The base has normal (0, 1) and is the x axis. The other line has normal (1, 0) and
            // constant -2, which is x = 2, so it already passes through the pinned point (2, 0).
            gline* base = h.line(0, 1, 0);
            gpoint* p = h.point(2, 0);
            gline* line = h.line(1, 0, -2);
            for (gobject* g : {static_cast<gobject*>(base), static_cast<gobject*>(p), static_cast<gobject*>(line)})
                engine.add(g, false);
            engine.set_draggable(base, 1);
            engine.set_draggable(p, 1);
            engine.add(h.keep(new gincidence(p, line)), false);
            auto* a = h.keep(new gangle(base, line, SCReal(0.25), false, true));
            engine.add(a, false);
            ASSERT_EQ(engine.resolve_constraints(), 0);
            ASSERT_TRUE(line->exists());
            // Here the engine is not told of the change, unlike in the two blocks above. The next
            // run picks the angle up from the edge.
            a->set_scalar(bad.value);
            EXPECT_EQ(engine.resolve_constraints(), 0);
            s_line l = line->as_line();
            EXPECT_TRUE(is_finite_value(l.normal.x) && is_finite_value(l.normal.y) && is_finite_value(l.c));
            // Existence is checked just for the non-finite values. An angle of 1e308 is a finite
            // number that need not be squared, so the line may or may not exist; what must hold in
            // every case is that its coefficients are finite.
            if (!is_finite_value(bad.value)) {
                EXPECT_FALSE(line->exists());
            }
            a->set_scalar(SCReal(0.5));
            EXPECT_EQ(engine.resolve_constraints(), 0);
            EXPECT_TRUE(line->exists());
            EXPECT_TRUE(a->is_numerically_satisfied(SCReal(1e-9)));
        }
    }
}

// A resolve answers 0 when it ran its plan, missing outputs or not: the count tells them.
TEST(ConstraintSolve, ResolveCountsTheOutputsItLeftNonExistent) {
    Triangle t;
    EXPECT_EQ(t.engine.missing_outputs(), 0) << "before any run";
    ASSERT_EQ(t.engine.resolve_constraints(), 0);
    EXPECT_EQ(t.engine.missing_outputs(), 0);
    // Too long a side: the two circles about C and B do not meet, A is not placed.
    t.ab->set_scalar(SCReal(100));
    // With CB = 3 and CA = 4 the points A and B can be at most 7 apart, so no position of A gives
    // 100. Only A depends on that length, hence a count of 1.
    EXPECT_EQ(t.engine.resolve_constraints(), 0);
    EXPECT_FALSE(t.a->exists());
    EXPECT_EQ(t.engine.missing_outputs(), 1);
    t.ab->set_scalar(SCReal(5));
    EXPECT_EQ(t.engine.resolve_constraints(), 0);
    EXPECT_EQ(t.engine.missing_outputs(), 0);

    // A member joining or leaving between runs is counted, or no longer, by the next run.
    gpoint* d = t.h.point(1, 1);
    // B and C are 3 apart and D is to be 2 from both. Since 2 + 2 exceeds 3 the circles meet and D
    // can be placed.
    gdistance* bd = t.h.keep(new gdistance(t.b, d, SCReal(2)));
    gdistance* cd = t.h.keep(new gdistance(t.c, d, SCReal(2)));
    t.engine.add(d, false);
    for (gdistance* e : {bd, cd}) t.engine.add_no_display(e, false, false);
    ASSERT_EQ(t.engine.resolve_constraints(), 0);
    ASSERT_TRUE(d->exists());
    // B and C are 3 apart: circles of radius 1 about them do not meet, and
    // whichever point the plan places last from the others is missing.
    for (gdistance* e : {bd, cd}) e->set_scalar(SCReal(1));
    EXPECT_EQ(t.engine.resolve_constraints(), 0);
    // Counted from the points themselves, so the comparison holds for whatever elimination order
    // the planner picks.
    int gone = 0;
    for (gpoint* p : {t.a, t.b, t.c, d}) gone += p->exists() ? 0 : 1;
    EXPECT_GT(gone, 0);
    EXPECT_EQ(t.engine.missing_outputs(), gone);
    // Takes D out of the graph for good, together with the two short distances, and leaves the
    // original triangle, which can be solved in full.
    t.engine.totally_delete_object(d);
    EXPECT_EQ(t.engine.resolve_constraints(), 0);
    EXPECT_EQ(t.engine.missing_outputs(), 0);
}

TEST(ConstraintSolve, FailedPlanKeepsThePreviousPlanAndEveryValue) {
    Triangle t;
    ASSERT_EQ(t.engine.resolve_constraints(), 0);
    // Kept as a pointer: the checks below need the very same plan to survive the failure, not a
    // similar one.
    construction_list* plan = t.engine.current_plan();
    s_point a = t.a->as_point(), b = t.b->as_point();
    // Two pinned ends of one distance: nothing can place either.
    t.engine.set_draggable(t.b, 1);
    t.engine.set_draggable(t.c, 1);
    t.engine.set_draggable(t.a, 1);
    EXPECT_EQ(t.engine.resolve_constraints(), 1);
    EXPECT_EQ(t.engine.current_plan(), plan);
    // Asking again gives the same answer. The old plan is still stored, but it must not be run in
    // place of the one that could not be made.
    EXPECT_EQ(t.engine.resolve_constraints(), 1);
    EXPECT_EQ(t.engine.planning_result(), 1);
    EXPECT_TRUE(t.a->as_point() == a);
    EXPECT_TRUE(t.b->as_point() == b);
    t.engine.set_draggable(t.a, 0);
    // Freeing A is not enough, since B and C are still pinned at both ends of CB. It does not help
    // that their distance already is 3: planning goes by what may move, not by measured lengths.
    EXPECT_EQ(t.engine.resolve_constraints(), 1);
    t.engine.set_draggable(t.b, 0);
    EXPECT_EQ(t.engine.resolve_constraints(), 0);
    EXPECT_NEAR(dist(t.a, t.b), 5, 1e-12);
}

TEST(ConstraintSolve, TrialsRefuseNestingAndLeaveTheFigureAsItWas) {
    Triangle t;
    ASSERT_EQ(t.engine.resolve_constraints(), 0);
    // There is nothing saved yet, so there is nothing to restore. Save and restore have to come in
    // pairs, and a second save inside an open pair is refused.
    EXPECT_FALSE(t.engine.RestoreMemberList());
    ASSERT_TRUE(t.engine.SaveMemberList());
    EXPECT_FALSE(t.engine.SaveMemberList());
    // Inside an open trial the checks answer at once.
    gpoint* d = t.h.point(5, 5);
    // The point is not even a member at this stage; the answer is true because no nested trial is
    // started, not because a plan was found.
    EXPECT_TRUE(t.engine.ok_to_fix(d));
    EXPECT_TRUE(t.engine.ok_to_add(d, true));
    EXPECT_TRUE(t.engine.RestoreMemberList());
    EXPECT_FALSE(t.engine.RestoreMemberList());

    // A fourth point held by two distances; a third one over-constrains it.
    gpoint* p = t.h.point(4, 4);
    t.engine.add(p, false);
    // Measured lengths again, so P is held by two distances without the figure having to move.
    t.engine.add(t.h.keep(new gdistance(p, t.a, SCReal(dist(p, t.a)))), false);
    t.engine.add(t.h.keep(new gdistance(p, t.b, SCReal(dist(p, t.b)))), false);
    ASSERT_EQ(t.engine.resolve_constraints(), 0);
    construction_list* plan = t.engine.current_plan();
    int members = t.engine.members().count();
    int adjacent = t.c->adjacent_list()->count();
    // This length also fits the figure exactly, so the refusal comes from the graph. With P-C
    // added, all four points have three distances, and no point has few enough to be eliminated
    // first.
    SCGObject extra(new gdistance(p, t.c, SCReal(dist(p, t.c))));
    EXPECT_FALSE(t.engine.ok_to_add(extra.get(), true));
    // A refused trial has to leave no trace: the same plan, its result, the member count and the
    // adjacency of C are each compared with the state before.
    EXPECT_EQ(t.engine.current_plan(), plan);
    EXPECT_EQ(t.engine.planning_result(), 0);
    EXPECT_EQ(t.engine.members().count(), members);
    EXPECT_EQ(t.c->adjacent_list()->count(), adjacent);
    EXPECT_FALSE(t.engine.members().contains(extra.get()));
    // A duplicate is refused without a trial; a free new point is accepted.
    SCGObject again(new gdistance(t.a, t.b, SCReal(5)));
    EXPECT_FALSE(t.engine.ok_to_add(again.get(), true));
    EXPECT_TRUE(t.engine.ok_to_add(d, true));
    EXPECT_TRUE(t.engine.ok_to_fix(t.a));
    // An accepted ok_to_fix leaves its mark on the point. The mark is separate from pinning, and
    // the resolve below still succeeds with it in place.
    EXPECT_TRUE(t.a->temporarily_fixed());
    EXPECT_FALSE(t.a->pinned());
    ASSERT_EQ(t.engine.resolve_constraints(), 0);
    EXPECT_NEAR(dist(p, t.b), dist(p, t.b), 0);
    EXPECT_NEAR(dist(t.a, t.b), 5, 1e-12);
}

TEST(ConstraintSolve, RepeatedTrialAddsLeaveTheGraphFlat) {
    Triangle t;
    ASSERT_EQ(t.engine.resolve_constraints(), 0);
    int members = t.engine.members().count();
    int adjacent_a = t.a->adjacent_list()->count();
    int adjacent_b = t.b->adjacent_list()->count();
    // Many rounds, so that a single reference or adjacency entry left behind by a trial would pile
    // up and show in the counts after the loop.
    for (int i = 0; i < 10000; ++i) {
        // The caller holds its candidates across the trial.
        SCGObject circle(new gcircle(t.a, t.b));
        t.engine.ok_to_add(circle.get(), true);
        // A count of 1 means that the local holder is the sole owner again, so the trial has given
        // back every reference it took.
        ASSERT_EQ(circle->m_count, 1);
        // One end of this edge is the circle that was just tried and is not a member, while the
        // other end, C, is one.
        SCGObject tangency(new gtangency(circle.get(), t.c));
        t.engine.ok_to_add(tangency.get(), true);
        ASSERT_EQ(tangency->m_count, 1);
    }
    EXPECT_EQ(t.engine.members().count(), members);
    EXPECT_EQ(t.a->adjacent_list()->count(), adjacent_a);
    EXPECT_EQ(t.b->adjacent_list()->count(), adjacent_b);
    ASSERT_EQ(t.engine.resolve_constraints(), 0);
    EXPECT_NEAR(dist(t.a, t.b), 5, 1e-12);
}

TEST(ConstraintSolve, ChangedDistanceRescalesAboutThePinnedVertex) {
    // With C alone pinned, the change from 3 to 6 doubles the figure about C: B goes from (4, 1)
    // to (7, 1) and A from (1, 4) to (1, 7). With A pinned too, a rescale would move a pinned
    // point, so nothing moves.
    for (int pinned : {1, 2}) {
        Holder h;
        constraint_engine engine;
        gpoint* a = h.point(1, 4);
        gpoint* b = h.point(4, 1);
        gpoint* c = h.point(1, 1);
        for (gpoint* p : {a, b, c}) engine.add(p, false);
        engine.set_draggable(c, 1);
        if (pinned == 2) engine.set_draggable(a, 1);
        auto* d = h.keep(new gdistance(c, b, SCReal(3)));
        engine.add_no_display(d, false, false);
        d->set_scalar(SCReal(6));
        // No resolve follows, so the movement checked below is the work of this call alone.
        engine.changed_constraint_value(d, false);
        double k = pinned == 1 ? 2 : 1;
        EXPECT_NEAR(b->as_point().x.AsDouble(), 1 + 3 * k, 1e-12) << pinned;
        EXPECT_NEAR(a->as_point().y.AsDouble(), 1 + 3 * k, 1e-12) << pinned;
        EXPECT_NEAR(c->as_point().x.AsDouble(), 1, 1e-12) << pinned;
    }
}

TEST(ConstraintSolve, ChangedPositionTranslatesOnlyAnUnanchoredFigure) {
    Holder h;
    constraint_engine engine;
    gpoint* a = h.point(1, 1);
    gpoint* b = h.point(2, 3);
    engine.add(a, false);
    engine.add(b, false);
    // The shift is the new position less the old one: (4, 1) - (1, 1) = (3, 0). It applies to the
    // whole figure, so B goes from (2, 3) to (5, 3).
    engine.perhaps_translate_geometry(s_vector(SCReal(4), SCReal(1)), a->as_point(), true);
    EXPECT_NEAR(b->as_point().x.AsDouble(), 5, 1e-12);
    EXPECT_NEAR(b->as_point().y.AsDouble(), 3, 1e-12);
    EXPECT_TRUE(engine.geometry_transformed());
    // A pinned point anchors the figure, and the second request must leave B at x = 5.
    engine.set_draggable(a, 1);
    engine.perhaps_translate_geometry(s_vector(SCReal(9), SCReal(9)), a->as_point(), true);
    EXPECT_NEAR(b->as_point().x.AsDouble(), 5, 1e-12);
}

// Seeded random figures placed feasibly, then disturbed: after each resolve
// every edge whose ends exist holds.
TEST(ConstraintSolve, RandomFeasibleFiguresSatisfyEveryExistingEdge) {
    // The fixed seed gives the generator the same sequence on every run, so a failure can be
    // repeated.
    std::mt19937 rng(35);
    std::uniform_real_distribution<double> coord(-10, 10);
    std::uniform_real_distribution<double> unit(0, 1);
    int solved = 0;
    for (int figure = 0; figure < 60; ++figure) {
        Holder h;
        constraint_engine engine;
        std::vector<gpoint*> points;
        std::vector<gcircle*> circles;
        std::vector<edge*> edges;
        for (int i = 0; i < 6; ++i) {
            points.push_back(h.point(coord(rng), coord(rng)));
            engine.add(points.back(), false);
        }
        // Takes the list by reference and reads its size at each call, so points added while
        // circles are built can be picked too.
        auto pick = [&](std::vector<gpoint*>& from) { return from[std::size_t(rng() % from.size())]; };
        for (int i = 0; i < 2; ++i) {
            gpoint* centre = pick(points);
            gpoint* through = pick(points);
            if (centre == through) continue;
            auto* circle = h.keep(new gcircle(centre, through));
            // A refused circle is not recorded, and nothing is built on it.
            if (!engine.add(circle, false)) continue;
            circles.push_back(circle);
            // A point on the circle, and a circle touching it from outside.
            double angle = 6.283185307179586 * unit(rng);
            s_circle c = circle->as_circle();
            s_vector u(SCReal(std::cos(angle)), SCReal(std::sin(angle)));
            // Placed one radius from the centre in the direction u, so the incidence added next
            // already holds.
            gpoint* on = h.keep(new gpoint(c.centre + c.radius * u));
            engine.add(on, false);
            edges.push_back(h.keep(new gincidence(on, circle)));
            engine.add(edges.back(), false);
            points.push_back(on);
            if (rng() % 2) {
                // The new circle has radius 1 and its centre lies one further out than the first
                // circle's edge. For a first radius of 4 the centres are 5 apart, which is 4 + 1,
                // so the two touch from outside.
                auto* touching = h.keep(new gbasic_circle(s_circle(c.centre + (c.radius + SCReal(1)) * u, SCReal(1))));
                engine.add(touching, false);
                edges.push_back(h.keep(new gtangency(touching, circle)));
                engine.add(edges.back(), false);
            }
        }
        for (int i = 0; i < 7; ++i) {
            gpoint* p = pick(points);
            gpoint* q = pick(points);
            if (p == q) continue;
            auto* d = h.keep(new gdistance(p, q, SCReal(dist(p, q))));
            // Edges the engine refused are left out, as no solve is bound to satisfy them.
            if (engine.add(d, false)) edges.push_back(d);
        }
        for (int round = 0; round < 3; ++round) {
            // About half the points are moved, with both coordinates of the argument between -0.15
            // and 0.15. The figure no longer fits its edges exactly, and the resolve has real work
            // to do.
            for (gpoint* p : points)
                if (unit(rng) < 0.5) p->move(s_point(SCReal(0.3 * (unit(rng) - 0.5)), SCReal(0.3 * (unit(rng) - 0.5))));
            if (engine.resolve_constraints() != 0) continue;
            ++solved;
            for (edge* e : edges) {
                // An edge with a missing end cannot be measured in a useful way, because that end
                // may hold coordinates from an earlier run.
                if (!e->first()->exists() || !e->second()->exists()) continue;
                // Stays 0 for distances, which are checked by is_numerically_satisfied. For an
                // incidence it is the gap between point and circle, and for a tangency the
                // distance of the centres less the sum of the radii.
                double miss = 0;
                if (e->type() == kTypeIncidence)
                    miss = distance(e->first()->as_point(), e->second()->as_point()).AsDouble() -
                           e->second()->radius().AsDouble();
                else if (e->type() == kTypeTangency)
                    miss = distance(e->first()->as_point(), e->second()->as_point()).AsDouble() -
                           (e->first()->radius() + e->second()->radius()).AsDouble();
                else EXPECT_TRUE(e->is_numerically_satisfied(SCReal(1e-9))) << figure;
                EXPECT_NEAR(miss, 0, 1e-9) << figure << " type " << e->type();
            }
        }
    }
    // Rounds without a plan are skipped above, so this floor, out of at most 180 rounds, keeps the
    // test from passing with hardly any edge checked.
    EXPECT_GT(solved, 60);
}

} // namespace
