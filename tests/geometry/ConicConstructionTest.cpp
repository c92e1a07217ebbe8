// The central-conic steps, the equation step and the special point of a
// conic, each built directly on a conic and its edges.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "CurveTestSupport.h"
#include "GraphTestSupport.h"
#include "geometry/conobjConic.h"
#include "geometry/edge.h"
#include "geometry/edgeCurve.h"
#include "geometry/gcurve.h"

using namespace graph_test;
using namespace curvetest;

namespace {

// The conic gets its value by direct assignment, so no step has run on it. The steps below read
// that value as the current conic and overwrite it, which is why many tests assign a start value
// again before the next step.
gellipse* conic_holding(Holder& h, s_ellipse const& value) {
    auto* g = h.keep(new gellipse);
    g->ellipse() = value;
    return g;
}

// The index says which role the point takes: 0 for the first and 1 for the second focus as
// get_foci returns them. For a parabola 0 is the vertex and 1 the focus.
edge* focus_edge(Holder& h, gellipse* conic, gpoint* p, int index) { return h.keep(new gconic_focus(p, conic, index)); }

edge* on_edge(Holder& h, gellipse* conic, gpoint* p) { return h.keep(new gon_curve(p, conic)); }

// Prepares and runs a step the way a plan does.
void run(construction& step) {
    // The order matters: preparing settles whether the step is constructible, and
    // perhaps_do_construction then either computes the value or leaves the output without one.
    step.prepare_construction();
    step.perhaps_do_construction();
}

// An equation is fixed only up to a factor, so its value at a point is divided by the largest
// absolute coefficient. For x^2/25 + y^2/16 - 1 the centre gives -1, and still -1 after
// multiplying the equation by 400. If every coefficient is zero the quotient is NaN, which
// EXPECT_NEAR rejects.
double relative_value(s_ellipse const& e, s_point const& p) {
    double m = 0;
    for (int i = 0; i < 6; ++i) m = std::max(m, std::fabs(V(e.coefficient(i))));
    return V(e.evaluate_equation_at(p)) / m;
}

// The point fixes the size. Foci (-3, 0) and (3, 0) with the point (0, 4) give distances 5 + 5 =
// 10, so the semi-major axis is 5 and the semi-minor axis sqrt(25 - 9) = 4. This is the start
// conic of several tests.
s_ellipse foci_ellipse(double x1, double y1, double x2, double y2, double px, double py, conic_type t = ellipse_type) {
    return ellipse_foci_point(pt(x1, y1), pt(x2, y2), pt(px, py), t);
}

TEST(CentralConicSteps, FocalStepsReplaceFociAndKeepWhatIsLeftFree) {
    Holder h;
    // Moving one focus away keeps the semi-minor axis: longer, not wider.
    gellipse* conic = conic_holding(h, foci_ellipse(-3, 0, 3, 0, 0, 4));
    gpoint* a = h.point(-3, 0);
    gpoint* b = h.point(6, 0);
    // The edge with index 1 is passed first on purpose: the index, not the argument order, decides
    // that a becomes the first focus and b the second.
    construct_central_conic_focus_focus both(conic, focus_edge(h, conic, b, 1), focus_edge(h, conic, a, 0),
                                             ellipse_type);
    run(both);
    s_point f1, f2;
    conic->ellipse().get_foci(f1, f2);
    EXPECT_TRUE(PointNear(f1, -3, 0, 1e-12));
    EXPECT_TRUE(PointNear(f2, 6, 0, 1e-12));
    EXPECT_NEAR(V(conic->ellipse().semi_minor_axis()), 4, 1e-12);
    // The foci are now 9 apart, so half the focal distance is 4.5, and with the semi-minor axis 4
    // the semi-major axis is sqrt(16 + 4.5^2), about 6.02.
    EXPECT_NEAR(V(conic->ellipse().semi_major_axis()), std::sqrt(16 + 4.5 * 4.5), 1e-12);

    // A focus equidistant from both current foci replaces the first.
    conic->ellipse() = foci_ellipse(-3, 0, 3, 0, 0, 4);
    // (0, 1) lies sqrt(10) from both (-3, 0) and (3, 0), so distance alone cannot say which focus
    // it should replace.
    gpoint* g = h.point(0, 1);
    construct_central_conic_focus one(conic, focus_edge(h, conic, g, 0), ellipse_type);
    run(one);
    conic->ellipse().get_foci(f1, f2);
    EXPECT_TRUE(PointNear(f1, 0, 1, 1e-12));
    EXPECT_TRUE(PointNear(f2, 3, 0, 1e-12));
    EXPECT_NEAR(V(conic->ellipse().semi_minor_axis()), 4, 1e-12);

    // A point and one focus: the other focus stays.
    conic->ellipse() = foci_ellipse(-3, 0, 3, 0, 0, 4);
    // Here the semi-minor axis is not kept, because the point sets the size. From (1, 5) the
    // distances to (-3, 0) and (4, 1) are sqrt(41) and 5, so the semi-major axis becomes about
    // 5.70.
    gpoint* p = h.point(1, 5);
    gpoint* moved = h.point(4, 1);
    construct_central_conic_oncurve_focus point_focus(conic, on_edge(h, conic, p), focus_edge(h, conic, moved, 1),
                                                      ellipse_type);
    run(point_focus);
    conic->ellipse().get_foci(f1, f2);
    EXPECT_TRUE(PointNear(f1, -3, 0, 1e-12));
    EXPECT_TRUE(PointNear(f2, 4, 1, 1e-12));
    EXPECT_NEAR(relative_value(conic->ellipse(), pt(1, 5)), 0, 1e-12);

    // Both foci and a point, ordered by the first focus edge's index.
    gpoint* q = h.point(2, -2);
    // Foci and point determine the conic, so the start value need not be restored. The distances
    // from (2, -2) to (6, 0) and (-3, 0) are about 4.47 and 5.39; their difference is neither zero
    // nor as large as the focal distance 9, so a real hyperbola exists.
    construct_central_conic_oncurve_focus_focus all(conic, on_edge(h, conic, q), focus_edge(h, conic, a, 1),
                                                    focus_edge(h, conic, b, 0), hyperbola_type);
    run(all);
    EXPECT_EQ(conic->ellipse().type, hyperbola_type);
    conic->ellipse().get_foci(f1, f2);
    EXPECT_TRUE(PointNear(f1, 6, 0, 1e-12));
    EXPECT_TRUE(PointNear(f2, -3, 0, 1e-12));
    EXPECT_NEAR(relative_value(conic->ellipse(), pt(2, -2)), 0, 1e-12);
}

TEST(CentralConicSteps, ParabolaStepsKeepTheAxisAndFailWhenUndetermined) {
    Holder h;
    // This is x^2 = 4y, with the y axis as its axis.
    s_ellipse const start = parabola_focus_vertex(pt(0, 1), pt(0, 0));
    struct Row {
        char const* name;
        int given_index; // 0 the vertex, 1 the focus
        s_point given;
        s_point on;
        bool exists;
    };
    // With vertex (0, 0) and a vertical axis the parabola is x^2 = 4py. The point (2, 1) gives p =
    // 1, whereas (0, 5) leaves p open and (3, 0) would need 9 = 0. A given focus still works for a
    // point behind the vertex, as the last row shows.
    Row const rows[] = {
        {"vertex given, point off the axis", 0, pt(0, 0), pt(2, 1), true},
        {"vertex given, point on the axis", 0, pt(0, 0), pt(0, 5), false},
        {"vertex given, point level with the vertex", 0, pt(0, 0), pt(3, 0), false},
        {"focus given", 1, pt(0, 1), pt(4, 4), true},
        {"focus given, point behind", 1, pt(0, 1), pt(4, -2), true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh conic, so a failed row cannot pass its missing value on to the
        // next.
        gellipse* conic = conic_holding(h, start);
        gpoint* given = h.keep(new gpoint(row.given));
        gpoint* on = h.keep(new gpoint(row.on));
        construct_central_conic_oncurve_focus step(conic, on_edge(h, conic, on),
                                                   focus_edge(h, conic, given, row.given_index), parabola_type);
        // The two phases are called separately instead of through run, so that is_constructible
        // can be read after preparing and before anything is written.
        step.prepare_construction();
        EXPECT_EQ(step.is_constructible(), row.exists);
        step.perhaps_do_construction();
        EXPECT_EQ(conic->value_exists(), row.exists);
        // A conic without a value has no focus or vertex to compare.
        if (!row.exists) continue;
        EXPECT_EQ(conic->ellipse().type, parabola_type);
        EXPECT_NEAR(relative_value(conic->ellipse(), row.on), 0, 1e-12);
        s_point focus, vertex;
        conic->ellipse().get_focus_vertex(focus, vertex);
        // The axis stays the y axis.
        EXPECT_NEAR(V(focus.x), 0, 1e-12);
        // Only the x coordinates are checked. With the focus (0, 1) and a vertical axis, two
        // parabolas pass through (4, -2), with vertices (0, -3) and (0, 2), and this check accepts
        // either.
        EXPECT_NEAR(V(vertex.x), 0, 1e-12);
    }

    // One point: focus and axis stay, the vertex moves so that the point lies
    // on the result wherever it is; on the axis beyond the focus there is none.
    gellipse* conic = conic_holding(h, start);
    gpoint* level = h.point(3, 1);
    construct_central_conic_oncurve through(conic, on_edge(h, conic, level), parabola_type);
    run(through);
    EXPECT_NEAR(relative_value(conic->ellipse(), pt(3, 1)), 0, 1e-12);
    // The step takes focus and axis from the conic left by the previous run. The point (3, 5) is 5
    // away from the focus (0, 1), so the directrix is y = 5 - 5 = 0 and the vertex lies halfway
    // between, at (0, 0.5).
    level->value().set_point(pt(3, 5));
    run(through);
    s_point focus, vertex;
    conic->ellipse().get_focus_vertex(focus, vertex);
    EXPECT_TRUE(PointNear(focus, 0, 1, 1e-12));
    EXPECT_TRUE(PointNear(vertex, 0, 0.5, 1e-12));
    EXPECT_NEAR(relative_value(conic->ellipse(), pt(3, 5)), 0, 1e-12);
    EXPECT_TRUE(conic->exists());
    // On the axis at (0, 4) the distance to the focus is 3, which puts the directrix at y = 1,
    // through the focus itself. Focus and vertex would coincide, so the conic must lose its
    // existence.
    level->value().set_point(pt(0, 4));
    run(through);
    EXPECT_FALSE(conic->exists());
}

TEST(CentralConicSteps, PointStepsTakeTheNearestMemberOfTheirFamily) {
    Holder h;
    // The centre is (1, 1) and the semi-axes are 3 and 2, along x and y.
    s_ellipse const current = s_ellipse(pt(1, 1), pt(4, 1), pt(1, 3), ellipse_type);
    // Already through the four points: the same conic, up to scale.
    gellipse* conic = conic_holding(h, current);
    gpoint* p[5];
    // Five distinct curve parameters. Only the first four points go to the four-point step; the
    // fifth is held back as a check.
    double const ts[5] = {0.3, 1.4, 2.9, 4.4, 5.5};
    for (int i = 0; i < 5; ++i) {
        int unused = 0;
        p[i] = h.keep(new gpoint(current.evaluate(SCReal(ts[i]), unused)));
    }
    construct_central_conic_oncurve4 four(conic, on_edge(h, conic, p[0]), on_edge(h, conic, p[1]),
                                          on_edge(h, conic, p[2]), on_edge(h, conic, p[3]));
    run(four);
    // Many conics pass through the same four points, but only one of them also passes through
    // p[4]. Testing points the step was never given therefore shows that it picked the current
    // conic.
    EXPECT_NEAR(relative_value(conic->ellipse(), p[4]->as_point()), 0, 1e-9);
    EXPECT_NEAR(relative_value(conic->ellipse(), pt(4, 1)), 0, 1e-9);

    // Two points symmetric about the kept centre keep the focal distance and direction.
    conic->ellipse() = foci_ellipse(-3, 0, 3, 0, 0, 4);
    gpoint* top = h.point(0, 2);
    gpoint* bottom = h.point(0, -2);
    // A conic centred at (0, 0) that passes through (0, 2) passes through (0, -2) as well, so the
    // pair gives one condition instead of two. The kept foci supply the rest: half focal distance
    // 3 and semi-minor axis 2 make the semi-major axis sqrt(13).
    construct_central_conic_oncurve2 two(conic, on_edge(h, conic, top), on_edge(h, conic, bottom));
    EXPECT_TRUE(two.is_constructible());
    run(two);
    s_point f1, f2;
    conic->ellipse().get_foci(f1, f2);
    EXPECT_NEAR(V((f2 - f1).length()), 6, 1e-9);
    EXPECT_NEAR(V(f1.y), 0, 1e-9);
    EXPECT_NEAR(relative_value(conic->ellipse(), pt(0, 2)), 0, 1e-12);
    EXPECT_NEAR(relative_value(conic->ellipse(), pt(0, -2)), 0, 1e-12);

    // Three points around the kept centre, and five points.
    construct_central_conic_oncurve3 three(conic, on_edge(h, conic, p[0]), on_edge(h, conic, p[1]),
                                           on_edge(h, conic, p[2]));
    // The step was built while the conic was still centred at (0, 0). The centre (1, 1) expected
    // below is the one assigned here, so the step must read the conic when it runs.
    conic->ellipse() = current;
    run(three);
    EXPECT_TRUE(PointNear(conic->ellipse().p1, 1, 1, 1e-9));
    // Five points leave nothing to keep from the current conic. They are taken from two different
    // ellipses, so neither of those is the answer, and only passing through the points is checked.
    construct_central_conic_oncurve5 five(conic, on_edge(h, conic, top), on_edge(h, conic, bottom),
                                          on_edge(h, conic, p[0]), on_edge(h, conic, p[1]), on_edge(h, conic, p[2]));
    run(five);
    for (s_point q : {pt(0, 2), pt(0, -2), p[0]->as_point(), p[1]->as_point(), p[2]->as_point()})
        EXPECT_NEAR(relative_value(conic->ellipse(), q), 0, 1e-9);
}

TEST(CentralConicSteps, DegenerateKindsAndCoincidentFociGetTheDocumentedValues) {
    // The factories below capture this Holder by reference to create their edges, so it has to
    // outlive the steps they build.
    Holder h;
    using Make = std::function<construction*(gellipse*, gpoint*, gpoint*)>;
    struct Row {
        char const* name;
        // A factory is stored instead of a finished step because each kind needs a step built on
        // its own new conic. The rows that use a single point ignore the second one.
        Make make;
    };
    Row const rows[] = {
        {"focus", [&](gellipse* c, gpoint* a,
                      gpoint*) { return new construct_central_conic_focus(c, focus_edge(h, c, a, 0), ellipse_type); }},
        {"focus focus",
         [&](gellipse* c, gpoint* a, gpoint* b) {
             return new construct_central_conic_focus_focus(c, focus_edge(h, c, a, 0), focus_edge(h, c, b, 1),
                                                            ellipse_type);
         }},
        {"on curve", [&](gellipse* c, gpoint* a,
                         gpoint*) { return new construct_central_conic_oncurve(c, on_edge(h, c, a), ellipse_type); }},
        {"on curve and focus",
         [&](gellipse* c, gpoint* a, gpoint* b) {
             return new construct_central_conic_oncurve_focus(c, on_edge(h, c, a), focus_edge(h, c, b, 1),
                                                              ellipse_type);
         }},
    };
    // The expected fallback is the default-constructed s_ellipse.
    s_ellipse const unit;
    for (Row const& row : rows) {
        for (conic_type kind : {line_pair_type, undefined_type}) {
            SCOPED_TRACE(std::string(row.name) + (kind == line_pair_type ? ", kind 3" : ", kind 4"));
            // Only the type is overwritten; the points still describe an ellipse about (2, 2). A
            // step that ignored the type and worked from them would give a result far from the
            // expected one.
            s_ellipse odd = s_ellipse(pt(2, 2), pt(5, 2), pt(2, 3), ellipse_type);
            odd.type = kind;
            gellipse* conic = conic_holding(h, odd);
            // The factory returns a plain pointer from new, and the unique_ptr deletes the step at
            // the end of each pass. The conic, points and edges stay with the Holder.
            std::unique_ptr<construction> step(row.make(conic, h.point(7, 8), h.point(-4, 2)));
            run(*step);
            // A start conic of these kinds is not a failure: the output exists and is an ellipse.
            EXPECT_TRUE(conic->value_exists());
            EXPECT_EQ(conic->ellipse().type, ellipse_type);
            EXPECT_TRUE(conic->ellipse().is_close_to(unit, SCReal(1e-12)));
        }
    }

    // Coincident foci reach the kernel unchanged.
    gellipse* conic = conic_holding(h, foci_ellipse(-3, 0, 3, 0, 0, 4));
    gpoint* same = h.point(1, 1);
    construct_central_conic_focus_focus both(conic, focus_edge(h, conic, same, 0), focus_edge(h, conic, same, 1),
                                             ellipse_type);
    run(both);
    EXPECT_TRUE(conic->value_exists());
    // The 4 is the semi-minor axis of the start conic, which this step keeps. Comparing with the
    // kernel's own answer avoids asserting any particular shape for coincident foci.
    s_ellipse const kernel = ellipse_foci_semi_minor_axis(pt(1, 1), pt(1, 1), SCReal(4), ellipse_type);
    EXPECT_TRUE(conic->ellipse().is_close_to(kernel, SCReal(1e-12)));
}

TEST(CentralConicSteps, OutputWeightsAndExistenceTests) {
    Holder h;
    gellipse* conic = conic_holding(h, s_ellipse());
    gpoint* p[5];
    // The points are (0, 0), (1, 1), (2, 1), (3, 0) and (4, 1), all distinct.
    for (int i = 0; i < 5; ++i) p[i] = h.point(i, i * i % 3);
    // Each call creates a new edge, so two steps on the same point do not share one.
    auto on = [&](int i) { return on_edge(h, conic, p[i]); };
    struct Row {
        char const* name;
        std::unique_ptr<construction> step;
        int weight;
    };
    // The weight does not simply fall by one with each point: two and three points both leave 2,
    // and a single point leaves 0. No step is run for this; only set_output_dof is called.
    Row rows[] = {
        {"two points", std::make_unique<construct_central_conic_oncurve2>(conic, on(0), on(1)), 2},
        {"three points", std::make_unique<construct_central_conic_oncurve3>(conic, on(0), on(1), on(2)), 2},
        {"four points", std::make_unique<construct_central_conic_oncurve4>(conic, on(0), on(1), on(2), on(3)), 1},
        {"five points", std::make_unique<construct_central_conic_oncurve5>(conic, on(0), on(1), on(2), on(3), on(4)),
         0},
        {"one point", std::make_unique<construct_central_conic_oncurve>(conic, on(0), ellipse_type), 0},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        // 9 is not an expected weight, so a step that forgot to set the weight would be noticed.
        conic->set_dof_weight(9);
        row.step->set_output_dof();
        EXPECT_EQ(conic->dof_weight(), row.weight);
        EXPECT_EQ(row.step->output().get(), conic);
    }
    // The typed steps also need their edges; the point steps only the points.
    edge* typed = on(0);
    construct_central_conic_oncurve one(conic, typed, ellipse_type);
    construct_central_conic_oncurve2 two(conic, on(0), on(1));
    one.prepare_construction();
    two.prepare_construction();
    EXPECT_TRUE(one.inputs_exist());
    // Only the edge loses its value; the point p[0] keeps its own. The answer of inputs_exist
    // changes at once, without preparing the step again.
    typed->set_state_bit(gobject::kBitValueExists, false);
    EXPECT_FALSE(one.inputs_exist());
    EXPECT_TRUE(two.inputs_exist());
    p[1]->set_state_bit(gobject::kBitValueExists, false);
    EXPECT_FALSE(two.inputs_exist());
    // Running a step whose input is gone must leave the output without a value, not with its old
    // one.
    two.perhaps_do_construction();
    EXPECT_FALSE(conic->value_exists());
}

TEST(EllipseSteps, EquationStepPlacesTheConicKeepingItsOrientation) {
    Holder h;
    // x^2/4 + y^2 = 1 about (1, 2), given by its coefficients.
    s_ellipse const target(SCReal(0.25), SCReal(1), SCReal(0), SCReal(-0.25), SCReal(-2), SCReal(0.25 + 4 - 1));
    s_vector target_u, target_v;
    target.principal_axes(target_u, target_v);
    // An equation does not say which way its axes point, so the conic starts once with its first
    // axis along the target's and once reversed.
    for (double sense : {1.0, -1.0}) {
        SCOPED_TRACE(sense);
        s_point const c = pt(1, 2);
        gellipse* conic = conic_holding(h, s_ellipse(c, c + SCReal(sense) * target_u, c + target_v, ellipse_type));
        // The flags are cleared so that the existence checks below can only pass if the step sets
        // them.
        conic->set_exists_bits(false);
        auto* equation = h.keep(new gellipse_equation(conic, target));
        // Five is the number of free coefficients in a conic's equation once the common factor is
        // removed.
        EXPECT_EQ(equation->dof_weight(), 5);
        construct_ellipse_equation step(conic, equation);
        run(step);
        EXPECT_TRUE(conic->value_exists());
        EXPECT_TRUE(step.output_exists());
        step.set_output_dof();
        EXPECT_EQ(conic->dof_weight(), 0);
        s_ellipse const& placed = conic->ellipse();
        EXPECT_TRUE(placed.is_close_to(target, SCReal(1e-12)));
        s_vector u, v;
        placed.principal_axes(u, v);
        // For sense -1 the placed axis must oppose target_u, which makes the dot product negative
        // and the product with sense positive again.
        EXPECT_GT(V(u * target_u) * sense, 0);
        EXPECT_NEAR(V(u.length()), 2, 1e-12);
    }
}

TEST(EllipseSteps, SpecialPointGoesToTheCentreOrTheNearestAxisEnd) {
    Holder h;
    gellipse* conic = conic_holding(h, s_ellipse(pt(1, 1), pt(4, 1), pt(1, 2), ellipse_type));
    struct Row {
        bool centre;
        s_point from;
        s_point to;
        int which;
    };
    // The centre is (1, 1) and the axis ends are (4, 1), (-2, 1), (1, 2) and (1, 0). From (3, 1.5)
    // the end (4, 1) is about 1.12 away and (1, 2) about 2.06. Both ends of one axis share a
    // number: 1 for the longer axis, 2 for the shorter, with 0 for the centre.
    Row const rows[] = {
        {true, pt(9, 9), pt(1, 1), 0},
        {false, pt(3, 1.5), pt(4, 1), 1},
        {false, pt(-1, 0.5), pt(-2, 1), 1},
        {false, pt(1.2, -3), pt(1, 0), 2},
    };
    for (Row const& row : rows) {
        gpoint* p = h.keep(new gpoint(row.from));
        edge* e = h.keep(new edge(p, conic));
        construct_c_ellipse_special_point step(p, e, row.centre);
        run(step);
        EXPECT_EQ(step.which_point(), row.which);
        EXPECT_TRUE(PointNear(p->as_point(), V(row.to.x), V(row.to.y), 1e-12));
        // The position held before the step must remain available as the previous value.
        EXPECT_TRUE(PointNear(p->previous_value().as_point(), V(row.from.x), V(row.from.y)));
    }
    // Without a conic there is no centre either, so the point must end up without a value.
    conic->set_exists_bits(false);
    gpoint* p = h.point(0, 0);
    construct_c_ellipse_special_point step(p, h.keep(new edge(p, conic)), true);
    run(step);
    EXPECT_FALSE(p->value_exists());
}

} // namespace
