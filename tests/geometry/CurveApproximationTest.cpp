// Curve approximations: index rectification, the fitting steps with the seam
// correction and their soft failures, the point step and the matchers.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CurveTestSupport.h"
#include "GraphTestSupport.h"
#include "geometry/edgeCurve.h"
#include "geometry/gcurve.h"
#include "geometry/gcurve_approximation.h"

using namespace graph_test;
using namespace curvetest;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A point of the unit circle about the origin at angle t.
gpoint* at(Holder& h, double t) { return h.point(std::cos(t), std::sin(t)); }

// The engine holds the edges, so that its clean-up unhooks them from their ends.
struct Figure {
    // Must stay the first member: circle is initialised through it, and since members are
    // destroyed in reverse order, engine goes while the holder is still alive.
    Holder h;
    constraint_engine engine;
    gcircle* circle = h.keep(new gcircle(h.point(0, 0), h.point(1, 0)));

    // n counts steps, not points: an open approximation of 4 has indices 0 to 4, a closed one 0 to
    // 3. Without a curve argument the unit circle is used.
    gcurve_approximation* approximation(int n, bool closed, gobject* curve = nullptr) {
        return h.keep(new gcurve_approximation(curve ? curve : circle, n, closed, false));
    }
    // The index may be negative. Callers drop the returned edge when the step under test has to
    // find it through the approximation.
    edge* joined(gpoint* p, gcurve_approximation* a, int index) {
        auto* e = h.keep(new gcurve_approximation_point(p, a, index));
        engine.add(e, false);
        return e;
    }
    void depend(gcurve_approximation* a) { engine.add(h.keep(new gdependency(a->curve(), a)), false); }
};

// Runs a single step through both passes in the order a plan uses. The second pass may decline to
// construct, so callers check output_exists() afterwards.
void run(construction& step) {
    step.prepare_construction();
    step.perhaps_do_construction();
}

TEST(CurveApproximation, NegativeIndicesCountBackFromTheLastPoint) {
    Figure f;
    gcurve_approximation* open = f.approximation(4, false);
    gcurve_approximation* closed = f.approximation(4, true);
    struct Row {
        int index;
        int open;
        int closed;
    };
    // A negative index has the number of points added once: -1 gives -1 + 5 = 4 when open and -1 +
    // 4 = 3 when closed. There is no wrapping or clamping, so -5 on the closed one stays at -1.
    Row const rows[] = {{-1, 4, 3}, {-2, 3, 2}, {0, 0, 0}, {3, 3, 3}, {-5, 0, -1}};
    for (Row const& row : rows) {
        EXPECT_EQ(open->rectify_index(row.index), row.open) << row.index;
        EXPECT_EQ(closed->rectify_index(row.index), row.closed) << row.index;
    }
}

TEST(CurveApproximation, TwoPointsFixStartAndStepAcrossTheSeam) {
    struct Row {
        char const* name;
        int i1;
        double t1;
        int i2;
        double t2;
        double step;
        double start;
    };
    // The step is (t2 - t1) / (i2 - i1) and the start is t1 - i1 * step. From 6.0 to 0.2 the curve
    // passes its seam, so a full turn is added: (6.4832 - 6.0) / 2 = 0.2416. Swapping the two
    // points must give the same result, and -1 stands for index 4, giving (2.5 - 0.5) / 4 = 0.5.
    Row const rows[] = {
        {"indices 0 and 2", 0, 0.5, 2, 1.5, 0.5, 0.5},
        {"second point past the seam", 1, 6.0, 3, 0.2, (0.2 + kTwoPi - 6.0) / 2, 6.0 - (0.2 + kTwoPi - 6.0) / 2},
        {"first point past the seam", 3, 0.2, 1, 6.0, (0.2 + kTwoPi - 6.0) / 2, 6.0 - (0.2 + kTwoPi - 6.0) / 2},
        {"the last point by -1", 0, 0.5, -1, 2.5, 0.5, 0.5},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Figure f;
        gcurve_approximation* a = f.approximation(4, false);
        construct_curve_approximation_p_p step(a, f.joined(at(f.h, row.t1), a, row.i1),
                                               f.joined(at(f.h, row.t2), a, row.i2));
        run(step);
        EXPECT_TRUE(step.output_exists());
        EXPECT_NEAR(V(a->step()), row.step, 1e-9);
        EXPECT_NEAR(V(a->start_parameter()), row.start, 1e-9);
        step.set_output_dof();
        // Two given points settle both start and step, so no freedom is left. The one-point step
        // leaves a weight of 1, and the step built without given points leaves 2.
        EXPECT_EQ(a->dof_weight(), 0);
    }
    // The worked case: about 0.2416 and 5.758.
    EXPECT_NEAR((0.2 + kTwoPi - 6.0) / 2, 0.2416, 1e-4);
    EXPECT_NEAR(6.0 - (0.2 + kTwoPi - 6.0) / 2, 5.758, 1e-3);

    // The point between is placed at its parameter.
    Figure f;
    gcurve_approximation* a = f.approximation(4, false);
    construct_curve_approximation_p_p fit(a, f.joined(at(f.h, 0.5), a, 0), f.joined(at(f.h, 1.5), a, 2));
    run(fit);
    // Starts well off the circle, so only a real placement can bring it to parameter 0.5 + 1 * 0.5
    // = 1.0.
    gpoint* middle = f.h.point(9, 9);
    construct_c_curve_approximation_point place(middle, f.joined(middle, a, 1));
    run(place);
    EXPECT_TRUE(PointNear(middle->as_point(), std::cos(1.0), std::sin(1.0), 1e-12));
    place.set_output_dof();
    EXPECT_EQ(middle->dof_weight(), 0);
    // Without an existing approximation the point is not placed.
    a->set_exists_bits(false);
    run(place);
    EXPECT_FALSE(middle->value_exists());
}

TEST(CurveApproximation, OnePointAndClosedCurvesSpreadThePointsEvenly) {
    Figure f;
    gcurve_approximation* closed = f.approximation(8, true);
    // On a closed curve the step comes from the period alone, 2 pi / 8, so one point is enough to
    // fix the start. The start here is 1.0 - 2 * 0.7854 = -0.5708; it is not brought back into the
    // range from 0 to 2 pi.
    construct_curve_approximation_p one(closed, f.joined(at(f.h, 1.0), closed, 2));
    run(one);
    EXPECT_TRUE(one.output_exists());
    EXPECT_NEAR(V(closed->step()), kTwoPi / 8, 1e-12);
    EXPECT_NEAR(V(closed->start_parameter()), 1.0 - 2 * kTwoPi / 8, 1e-12);
    one.set_output_dof();
    EXPECT_EQ(closed->dof_weight(), 1);

    // An open approximation takes its second point from its other edges.
    gcurve_approximation* open = f.approximation(4, false);
    edge* given = f.joined(at(f.h, 0.4), open, 1);
    // This edge is not handed to the step, which has to find it among the approximation's edges.
    // The result is (1.0 - 0.4) / (3 - 1) = 0.3 for the step and 0.4 - 0.3 = 0.1 for the start.
    f.joined(at(f.h, 1.0), open, 3);
    construct_curve_approximation_p fit(open, given);
    run(fit);
    EXPECT_NEAR(V(open->step()), 0.3, 1e-12);
    EXPECT_NEAR(V(open->start_parameter()), 0.1, 1e-12);

    // Any two points of the approximation.
    gcurve_approximation* any = f.approximation(5, false);
    // The indices span the whole approximation: (1.2 - 0.2) / 5 = 0.2.
    f.joined(at(f.h, 0.2), any, 0);
    f.joined(at(f.h, 1.2), any, 5);
    construct_curve_approximation both(any);
    run(both);
    EXPECT_TRUE(both.output_exists());
    EXPECT_NEAR(V(any->step()), 0.2, 1e-12);
    both.set_output_dof();
    EXPECT_EQ(any->dof_weight(), 2);
}

TEST(CurveApproximation, MissingOrCoincidentSecondPointsFailSoftly) {
    Figure f;
    gcurve_approximation* lone = f.approximation(4, false);
    gcurve_approximation* twins = f.approximation(4, false);
    gcurve_approximation* empty = f.approximation(4, false);
    // Three ways to lack a usable second point: there is none, it has the same index as the first,
    // or there are no points at all. With equal indices the step formula would divide by zero.
    std::unique_ptr<construction> steps[] = {
        std::make_unique<construct_curve_approximation_p>(lone, f.joined(at(f.h, 0.4), lone, 1)),
        // 1 and -4 are the same point of an open approximation of 4.
        std::make_unique<construct_curve_approximation_p_p>(twins, f.joined(at(f.h, 0.4), twins, 1),
                                                            f.joined(at(f.h, 0.9), twins, -4)),
        std::make_unique<construct_curve_approximation>(empty),
    };
    gcurve_approximation* outputs[] = {lone, twins, empty};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        gcurve_approximation* a = outputs[k];
        // Recognisable values, so that a failed run can be seen to leave start and step untouched.
        // The state is read after this call, so only changes made by the run itself would show.
        a->set_start_and_step(SCReal(0.7), SCReal(0.25));
        std::uint64_t const state = a->state();
        run(*steps[k]);
        EXPECT_FALSE(steps[k]->output_exists());
        EXPECT_TRUE(steps[k]->output_existed());
        EXPECT_EQ(a->state(), state);
        EXPECT_TRUE(V(a->step()) == 0.25 && V(a->start_parameter()) == 0.7);
    }
    // Equal rectified indices through the search for two points.
    gcurve_approximation* a = f.approximation(4, false);
    f.joined(at(f.h, 0.4), a, 2);
    // -3 + 5 = 2, the index of the point above.
    f.joined(at(f.h, 0.8), a, -3);
    a->set_start_and_step(SCReal(0.7), SCReal(0.25));
    construct_curve_approximation search(a);
    run(search);
    EXPECT_FALSE(search.output_exists());
    EXPECT_TRUE(std::isfinite(V(a->step())) && V(a->step()) == 0.25);
}

TEST(CurveApproximation, PeriodicCurvesCopiesAndDeletion) {
    Figure f;
    gpoint* f1 = f.h.point(-1, 0);
    gpoint* f2 = f.h.point(1, 0);
    gpoint* on = f.h.point(0, 2);
    auto* ellipse = f.h.keep(new gcentral_conic(f1, f2, on, ellipse_type));
    auto* hyperbola = f.h.keep(new gcentral_conic(f1, f2, f.h.point(0.5, 0), hyperbola_type));
    auto* parabola = f.h.keep(new gcentral_conic(f.h.point(0, 1), f.h.point(0, 0)));
    auto* plain = f.h.keep(new gellipse);
    // All of these are open, so the answer depends on the curve and not on the closed flag. The
    // hyperbola counts as periodic along with the circle and the ellipse; the parabola and the
    // bare gellipse do not.
    EXPECT_TRUE(f.approximation(3, false)->has_periodic_parametrization());
    EXPECT_TRUE(f.approximation(3, false, ellipse)->has_periodic_parametrization());
    EXPECT_TRUE(f.approximation(3, false, hyperbola)->has_periodic_parametrization());
    EXPECT_FALSE(f.approximation(3, false, parabola)->has_periodic_parametrization());
    EXPECT_FALSE(f.approximation(3, false, plain)->has_periodic_parametrization());

    // No seam correction on a parabola: the step is negative.
    gcurve_approximation* along = f.approximation(4, false, parabola);
    // The parameter falls from 2 at index 0 to -2 at index 2, which gives (-2 - 2) / 2 = -2.
    // Adding a full turn, as on a periodic curve, would give about 1.14 instead.
    s_point left = parabola->evaluate(SCReal(2)), right = parabola->evaluate(SCReal(-2));
    construct_curve_approximation_p_p fit(along, f.joined(f.h.keep(new gpoint(left)), along, 0),
                                          f.joined(f.h.keep(new gpoint(right)), along, 2));
    run(fit);
    EXPECT_NEAR(V(along->step()), -2, 1e-9);

    auto* arc = f.h.keep(new gcurve_approximation(f.circle, 2, SCReal(0.5), SCReal(0.25), false, true));
    gob_list list;
    gobject* copy = arc->copy_to_list(&list);
    ASSERT_NE(copy, nullptr);
    // Copying again into the same list returns the first copy, so an object reached by several
    // routes is not duplicated.
    EXPECT_EQ(arc->copy_to_list(&list), copy);
    auto* c = As<gcurve_approximation>(copy);
    EXPECT_FALSE(c->is_arc());
    // The copy still refers to the original circle, which was not copied along with it.
    EXPECT_EQ(c->curve(), f.circle);
    EXPECT_EQ(c->point_count(), 2);
    // A tolerance of 0 asks for exact equality.
    EXPECT_NEAR(V(c->step()), 0.25, 0);

    gcurve_approximation* a = f.approximation(4, false);
    gpoint* p = at(f.h, 0.3);
    f.joined(p, a, 1);
    gpoint *first = nullptr, *last = nullptr;
    // Starts at an index that no point has, so the checks show that the call wrote to it. With a
    // single point the outputs are filled in although the result is false; callers must test the
    // result, not the pointers.
    int i1 = 7, i2 = 7;
    EXPECT_FALSE(a->get_end_points(first, last, i1, i2));
    EXPECT_EQ(first, p);
    EXPECT_EQ(i2, 1);
    gpoint* q = at(f.h, 0.9);
    f.joined(q, a, 3);
    EXPECT_TRUE(a->get_end_points(first, last, i1, i2));
    EXPECT_EQ(last, q);
    EXPECT_EQ(i2, 3);
    // Returns true only on the call that does the marking: false while both points remain, true
    // once q is marked, and false again because the approximation is already marked. The bit on q
    // is enough; its edge need not be removed first.
    EXPECT_FALSE(a->perhaps_mark_for_deletion());
    q->set_state_bit(gobject::kBitMarkedForDeletion, true);
    EXPECT_TRUE(a->perhaps_mark_for_deletion());
    EXPECT_FALSE(a->perhaps_mark_for_deletion());
}

TEST(CurveApproximation, MatchersChooseTheFittingAndPointSteps) {
    struct Row {
        char const* name;
        int points;
        bool closed;
        int degree;
        int expected; // 0 none, 1 two points anywhere, 2 one point, 3 two points
    };
    Row const rows[] = {
        {"dependency only", 0, false, 1, 1},   {"one point", 1, false, 2, 2}, {"two points, open", 2, false, 3, 3},
        {"two points, closed", 2, true, 3, 0}, {"degree 0", 0, false, 0, 0},  {"degree 4", 2, false, 4, 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Figure f;
        gcurve_approximation* a = f.approximation(4, row.closed);
        // The dependency on the curve counts towards the degree, which is why the matching rows
        // have a degree one higher than their number of points.
        f.depend(a);
        for (int k = 0; k < row.points; ++k) f.joined(at(f.h, k), a, k);
        // The degree is set by hand and need not agree with the edges: the last row has three
        // edges but claims 4, and the matcher must refuse it.
        a->set_graph_degree_value(row.degree);
        construction* step = nullptr;
        EXPECT_EQ(a->match_construction(step, false), row.expected != 0);
        // When nothing matches, step stays null. The unique_ptr and the casts below accept null,
        // so the same three checks serve every row.
        a->match_construction(step, true);
        std::unique_ptr<construction> owned(step);
        EXPECT_EQ(dynamic_cast<construct_curve_approximation*>(step) != nullptr, row.expected == 1);
        EXPECT_EQ(dynamic_cast<construct_curve_approximation_p*>(step) != nullptr, row.expected == 2);
        EXPECT_EQ(dynamic_cast<construct_curve_approximation_p_p*>(step) != nullptr, row.expected == 3);
    }

    // A point whose only edge, or whose edge after an on-curve edge, is an approximation point.
    Figure f;
    gcurve_approximation* a = f.approximation(4, false);
    gpoint* alone = f.h.point(1, 1);
    gpoint* on = f.h.point(2, 2);
    for (gpoint* p : {alone, on}) p->set_state_bit(gobject::kBitTemporarilyFixed, false);
    f.joined(alone, a, 1);
    alone->reset_for_constraint_solution();
    EXPECT_EQ(alone->graph_degree(), 1);
    // Added before the approximation edge, so that the latter is the second edge of this point;
    // the matcher must still choose the approximation step.
    f.engine.add(f.h.keep(new gon_curve(on, f.circle)), false);
    f.joined(on, a, 2);
    on->reset_for_constraint_solution();
    EXPECT_EQ(on->graph_degree(), 2);
    for (gpoint* p : {alone, on}) {
        construction* step = nullptr;
        ASSERT_TRUE(p->match_construction(step, true));
        std::unique_ptr<construction> owned(step);
        EXPECT_NE(dynamic_cast<construct_c_curve_approximation_point*>(step), nullptr);
        EXPECT_EQ(step->output().get(), p);
    }
}

} // namespace
