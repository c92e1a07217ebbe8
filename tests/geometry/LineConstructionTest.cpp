/*
 * Runs single line construction steps by hand, with no engine and no plan. Each test gives an
 * output line a starting position, ties it to other objects through edges, builds a step on them
 * and reads the line back after do_construction. The start matters, because the step keeps the
 * side and orientation it finds there rather than choosing its own. When the input allows no line,
 * the output must stop existing instead of keeping its old position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GraphTestSupport.h"
#include "geometry/conobjLine.h"
#include "geometry/edgeEquation.h"

using namespace graph_test;

namespace {

void expect_line(s_line const& l, double a, double b, double c, char const* what = "") {
    EXPECT_NEAR(l.normal.x.AsDouble(), a, 1e-12) << what;
    EXPECT_NEAR(l.normal.y.AsDouble(), b, 1e-12) << what;
    EXPECT_NEAR(l.c.AsDouble(), c, 1e-12) << what;
}

// The distance step moves the line parallel to itself; the edge sign chooses the side.
TEST(LineConstruction, DistanceFromAPointKeepsTheDirection) {
    struct Case {
        double start_c; // output y = -start_c
        double want_c;
    };
    // The origin has signed distance start_c from the starting line. Starting at -5 it is on the
    // negative side, so the distance 2 gives c = -2, the line y = 2; starting at 5 gives the
    // mirrored case.
    for (Case k : {Case{-5, -2}, Case{5, 2}}) {
        Holder h;
        gpoint* p = h.point(0, 0);
        gline* out = h.line(0, 1, k.start_c);
        gdistance* e = h.keep(new gdistance(p, out, SCReal(2)));
        construct_l_d step(out, e);
        step.do_construction();
        expect_line(out->as_line(), 0, 1, k.want_c, "never a turned line");
        EXPECT_TRUE(out->exists());
        // The other side of the point now: the sign follows and reports the jump.
        out->value().set_line(s_line(SCReal(0), SCReal(1), SCReal(-k.start_c)));
        step.prepare_construction();
        EXPECT_TRUE(step.sign_changed());
    }
}

TEST(LineConstruction, ParallelAtADistanceKeepsSideAndOrientation) {
    Holder h;
    gline* other = h.line(0, 1, 0);
    gline* out = h.line(0, -1, 3); // y = 3, normal down
    gdistance* e = h.keep(new gdistance(other, out, SCReal(2)));
    construct_l_parallel_d step(out, e);
    EXPECT_EQ(step.side(), 1);
    EXPECT_FALSE(step.same_orientation());
    // The output starts above the other line, so it goes to y = 2 rather than y = -2. Its normal
    // still points down, which writes that line as (0, -1, 2).
    step.do_construction();
    expect_line(out->as_line(), 0, -1, 2);
    // The same step is run again after the change, so it has to read the distance when it runs,
    // not when it is built.
    e->set_scalar(SCReal(std::numeric_limits<double>::infinity()));
    step.do_construction();
    EXPECT_FALSE(out->exists()) << "a distance that is not finite";
}

TEST(LineConstruction, EquationIsTurnedToTheOutputsNormalNotNormalised) {
    Holder h;
    gline* out = h.line(0, -1, 0);
    gline_equation* e = h.keep(new gline_equation(out, s_line(SCReal(0), SCReal(2), SCReal(-4))));
    construct_l_equation step(out, e);
    // The equation's normal (0, 2) points against the output's (0, -1), so all three coefficients
    // change sign: (0, 2, -4) becomes (0, -2, 4). The length 2 of the normal remains.
    EXPECT_TRUE(step.flipped());
    step.do_construction();
    expect_line(out->as_line(), 0, -2, 4);
    gline_equation* bad = h.keep(new gline_equation(out, s_line(SCReal(0), SCReal(1), SCReal(nt_indeterminate))));
    construct_l_equation failing(out, bad);
    failing.do_construction();
    EXPECT_FALSE(out->exists());
}

TEST(LineConstruction, AngleTurnsAboutTheCrossingAndFailsOnACircle) {
    Holder h;
    gline* other = h.line(0, 1, 0);
    gline* out = h.line(1, 0, -2); // x = 2, crossing at (2, 0)
    gangle* a = h.keep(new gangle(other, out, SCReal(0.25), false, false));
    a->set_flag_bits(gangle::kTurningSense);
    construct_l_a step(out, a);
    step.prepare_construction();
    step.do_construction();
    s_line l = out->as_line();
    EXPECT_NEAR(distance(pt(2, 0), l).AsDouble(), 0, 1e-12) << "pivot kept";
    // The turning-sense bit: the other line's normal turned anticlockwise by the angle.
    EXPECT_NEAR(l.normal.x.AsDouble(), -std::sin(0.25), 1e-12);
    EXPECT_NEAR(l.normal.y.AsDouble(), std::cos(0.25), 1e-12);

    gbasic_circle* circle = h.keep(new gbasic_circle(s_circle(pt(0, 0), SCReal(1))));
    gangle* wrong = h.keep(new gangle(circle, out, SCReal(0.25), false, false));
    // A circle has no direction to measure an angle from. The output was placed by the step above,
    // so it is this step that must mark it missing.
    construct_l_a failing(out, wrong);
    failing.prepare_construction();
    failing.do_construction();
    EXPECT_FALSE(out->exists());
}

TEST(LineConstruction, CommonTangentIsMissingForNestedCircles) {
    Holder h;
    gbasic_circle* big = h.keep(new gbasic_circle(s_circle(pt(0, 0), SCReal(5))));
    gbasic_circle* small = h.keep(new gbasic_circle(s_circle(pt(1, 0), SCReal(1))));
    gline* out = h.line(0, 1, -5);
    gtangency* t1 = h.keep(new gtangency(big, out));
    gtangency* t2 = h.keep(new gtangency(small, out));
    // The centres are 1 apart and the radii differ by 4, so the small circle lies strictly inside
    // the big one and no line can touch both.
    construct_l_d_d step(out, t1, t2);
    EXPECT_FALSE(step.is_constructible());
    // Running the step anyway is allowed: it records the failure on the output.
    step.do_construction();
    EXPECT_FALSE(out->exists());
    EXPECT_FALSE(step.output_exists());
}

} // namespace
