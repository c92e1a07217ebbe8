// The steps that place an ellipse from its centre and semi-axis ends.

#include <gtest/gtest.h>

#include <cmath>

#include "CurveTestSupport.h"
#include "GraphTestSupport.h"
#include "geometry/construct_ellipse.h"
#include "geometry/edge.h"
#include "geometry/gcurve.h"

using namespace graph_test;
using namespace curvetest;

namespace {

// Centre (1, 2), first semi-axis 3 along x, second 1 along y.
struct Figure {
    Holder h;
    // The initialiser uses h, so h must be declared before this member.
    gellipse* conic = h.keep(new gellipse);
    Figure() {
        conic->ellipse() = s_ellipse(pt(1, 2), pt(4, 2), pt(1, 3), ellipse_type);
        conic->set_exists_bits(true);
    }
    // Joins a new point to the conic. The existence bits are set by hand because no engine runs in
    // these tests.
    edge* tie(double x, double y) {
        gpoint* p = h.point(x, y);
        p->set_exists_bits(true);
        auto* e = h.keep(new edge(p, conic));
        e->set_exists_bits(true);
        return e;
    }
};

// Preparation has to come before the step is carried out.
void run(construction& step) {
    step.prepare_construction();
    step.perhaps_do_construction();
}

// Zero when the point lies on the ellipse.
double residual(s_ellipse const& e, double x, double y) { return V(e.evaluate_equation_at(pt(x, y))); }

TEST(EllipseRelation, CentreAndOneAxisEndTranslateTheOldShape) {
    Figure f;
    // The centre moves from (1, 2) to (-2, 5), a shift of (-3, 3), which carries the axis ends (4,
    // 2) and (1, 3) to (1, 5) and (-2, 6).
    construct_ellipse_c c(f.conic, f.tie(-2, 5));
    run(c);
    s_ellipse const& e = f.conic->ellipse();
    EXPECT_TRUE(PointNear(e.p1, -2, 5));
    EXPECT_TRUE(PointNear(e.p2, 1, 5));
    EXPECT_TRUE(PointNear(e.p3, -2, 6));
    EXPECT_NEAR(residual(e, 1, 5), 0, 1e-12);

    // Each step starts from the shape the last one left: moving p2 from (1, 5) to the origin takes
    // the centre from (-2, 5) to (-3, 0).
    construct_ellipse_ax first(f.conic, f.tie(0, 0));
    run(first);
    EXPECT_TRUE(PointNear(f.conic->ellipse().p2, 0, 0));
    EXPECT_TRUE(PointNear(f.conic->ellipse().p1, -3, 0));
    construct_ellipse_ax second(f.conic, f.tie(0, 0));
    // Selector 0 places p3 instead of p2, so p3 moves from (-3, 1) to the origin and the centre to
    // (0, -1).
    second.axis_selector = 0;
    run(second);
    EXPECT_TRUE(PointNear(f.conic->ellipse().p3, 0, 0));
    EXPECT_TRUE(PointNear(f.conic->ellipse().p1, 0, -1));
    EXPECT_TRUE(c.output_exists());
}

TEST(EllipseRelation, CentreAndAxisEndKeepTheFartherSemiAxis) {
    struct Row {
        double ax, ay; // the axis point, centre at (1, 2)
        double kept;   // the length of the other semi-axis
    };
    // Along the old first axis the second semi-axis (1) is kept, across it the first (3).
    Row const rows[] = {{6, 2, 1}, {1, 7, 3}, {3, 4, 1}, {0, 5, 3}};
    for (Row const& row : rows) {
        // The step overwrites the conic, so each row needs a fresh one.
        Figure f;
        construct_ellipse_c_ax step(f.conic, f.tie(1, 2), f.tie(row.ax, row.ay));
        run(step);
        s_ellipse const& e = f.conic->ellipse();
        EXPECT_TRUE(PointNear(e.p1, 1, 2));
        EXPECT_TRUE(PointNear(e.p2, row.ax, row.ay));
        EXPECT_NEAR(V(distance(e.p1, e.p3)), row.kept, 1e-12);
        // The second semi-axis is a quarter turn anticlockwise from the first.
        EXPECT_NEAR(V((e.p2 - e.p1) * (e.p3 - e.p1)), 0, 1e-12);
        EXPECT_GT(V((e.p2 - e.p1) ^ (e.p3 - e.p1)), 0);
        EXPECT_NEAR(residual(e, row.ax, row.ay), 0, 1e-12);
        EXPECT_TRUE(step.is_constructible());
    }
}

TEST(EllipseRelation, TwoAxisEndsSeeTheCentreAtARightAngle) {
    Figure f;
    // The old centre lies on the side of (1, 2) away from the midpoint of (4, 2) and (1, 3).
    construct_ellipse_ax_ax step(f.conic, f.tie(4, 0), f.tie(0, 4));
    run(step);
    s_ellipse const& e = f.conic->ellipse();
    EXPECT_NEAR(V((e.p2 - e.p1) * (e.p3 - e.p1)), 0, 1e-12);
    EXPECT_TRUE(PointNear(e.p2, 4, 0));
    EXPECT_TRUE(PointNear(e.p3, 0, 4));
    // The direction from the old ends' midpoint to the old centre picks the point on that circle,
    // here about (-0.683, 1.106).
    s_vector w = pt(1, 2) - pt(2.5, 2.5);
    w.normalise();
    EXPECT_TRUE(PointNear(e.p1, 2 + V(w.x) * std::sqrt(8.0), 2 + V(w.y) * std::sqrt(8.0)));

    construct_ellipse_c_ax_ax all(f.conic, f.tie(0, 0), f.tie(2, 0), f.tie(0, 1));
    run(all);
    EXPECT_NEAR(residual(f.conic->ellipse(), 2, 0), 0, 1e-12);
    // (0, -1) is the far end of the second axis and not an input, so it also checks the centre.
    EXPECT_NEAR(residual(f.conic->ellipse(), 0, -1), 0, 1e-12);
    EXPECT_TRUE(all.is_constructible());
}

TEST(EllipseRelation, MissingInputMakesTheConicNonExistentAndRecordsIt) {
    Figure f;
    edge* e = f.tie(0, 0);
    construct_ellipse_c step(f.conic, e);
    step.prepare_construction();
    // The point vanishes after preparation, so the step must look at its inputs when it runs.
    e->other_vertex(f.conic)->set_exists_bits(false);
    step.perhaps_do_construction();
    EXPECT_FALSE(f.conic->value_exists());
    EXPECT_FALSE(step.output_exists());
    EXPECT_TRUE(step.output_existed());
    // output_existed tells of the state before the latest run: true after the first failure, false
    // after the second.
    step.perhaps_do_construction();
    EXPECT_FALSE(step.output_existed());

    // One existing input is not enough, as e still leads to the missing point.
    construct_ellipse_c_ax pair(f.conic, f.tie(0, 0), e);
    pair.prepare_construction();
    EXPECT_FALSE(pair.is_constructible());
    // The conic's freedom is set to zero even though the step cannot be carried out.
    pair.set_output_dof();
    EXPECT_EQ(f.conic->dof_weight(), 0);
}

} // namespace
