// Lines tangent to a conic, points on a conic, and ellipses fixed by centre,
// axis ends and tangency, each step run directly on a small figure.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "SymConicTangentSupport.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalarList.h"
#include "base/Utility.h"
#include "geometry/edgeEquation.h"
#include "symgeometry/SymConstructCEllipseSpecialPoint.h"
#include "symgeometry/SymConstructCTouchesEllipse.h"
#include "symgeometry/SymConstructEllipse.h"
#include "symgeometry/SymConstructLTangentEllipse.h"
#include "symgeometry/SymIncidenceEdges.h"
#include "symgeometry/SymQuantitativeEdges.h"

using namespace conic_tangent_test;

namespace {

// x^2/4 + y^2 = 1.
SymGEllipse* StandardEllipse(Scene& s) { return s.conic(0, 0, 2, 0, 1, ellipse_type); }

// Returns a point of NaNs when the model has no recorded intersection. Any tolerance or less-than
// check on it then fails, so a missing record shows as a failed expectation, not a null
// dereference.
s_point Touching(Scene& s, gobject* conic, gobject* line) {
    gobject* t = s.model.FindIntersection(conic, line);
    return t ? t->as_point() : s_point(R(NAN), R(NAN));
}

// One step object is run 49 times on the same line, and each run starts from the line the previous
// run left. That is how the choice between the two tangents carries through the drag.
TEST(SymConicTangent, TangentFromAPointKeepsItsBranchThroughADragAroundTheConic) {
    // Start near each of the two tangents from (0, 3): y = +-x/sqrt(2)... scaled.
    for (int branch : {1, -1}) {
        Scene s;
        SymGEllipse* conic = StandardEllipse(s);
        SymGPoint* p = s.point(0, 3);
        // The tangents from (0, 3) touch at (+-4 sqrt(2)/3, 1/3); start on one.
        double const tx = branch * 4 * std::sqrt(2.0) / 3, ty = 1.0 / 3;
        // The line through (0, 3) and (tx, ty): its direction is (tx, ty - 3), so its normal is
        // (ty - 3, -tx), and c = 3 tx makes it vanish at (0, 3). The step therefore starts exactly
        // on the chosen tangent.
        SymGLine* line = s.line(ty - 3, -tx, 3 * tx);
        SymConstructLTangentEllipseTP step(&s.k, line, s.link(new gellipse_tangency(line, conic)),
                                           s.link(new SymIncidence(p, line)));
        ASSERT_TRUE(s.Run(step));
        s_point touch = Touching(s, conic, line);
        EXPECT_NEAR(touch.x.AsDouble(), tx, 1e-12);
        EXPECT_NEAR(touch.y.AsDouble(), ty, 1e-12);
        // Drag the point once round the conic: the touching point moves a little each step.
        for (int i = 1; i <= 48; ++i) {
            // Steps of 7.5 degrees from the top, so i = 48 lands on (0, 3) again. The radius 3
            // exceeds the larger semi-axis 2, which keeps the point outside the conic and both
            // tangents real throughout.
            double const phi = M_PI / 2 + i * 2 * M_PI / 48;
            s.move(p, 3 * std::cos(phi), 3 * std::sin(phi));
            // The move gave the point newly named variables, so the model's stored values are
            // cleared before the step runs again.
            s.model.ClearStoredValues();
            ASSERT_TRUE(s.Run(step));
            ASSERT_TRUE(line->exists());
            s_point const now = Touching(s, conic, line);
            // The limit separates a small slide from a jump to the other tangent. The touching
            // points are closest together around p = (3, 0), where they are (4/3, +-0.745), still
            // about 1.49 apart.
            EXPECT_LT(distance(now, touch).AsDouble(), 0.6) << i;
            // Each position is compared with the one just before it; measured from the start the
            // distance would soon pass the limit.
            touch = now;
            EXPECT_LT(TangencyDefect(conic->ellipse(), line->as_line()), 1e-9);
            EXPECT_LT(LineDistance(line->as_line(), p->as_point()), 1e-9);
        }
        // Back where it began, on the same tangent.
        EXPECT_NEAR(touch.x.AsDouble(), tx, 1e-9);
    }
}

TEST(SymConicTangent, TwoTangentsFromOnePointRecordTheirChordOfContact) {
    Scene s;
    SymGEllipse* conic = StandardEllipse(s);
    SymGPoint* p = s.point(3, 2);
    // Both lines pass through (3, 2) but neither is tangent yet: x - y = 1 cuts the ellipse and y
    // = 2 misses it. They only indicate which tangent each step should settle on.
    SymGLine* first = s.line(1, -1, -1);
    SymGLine* second = s.line(0, 1, -2);
    SymConstructLTangentEllipseTP a(&s.k, first, s.link(new gellipse_tangency(first, conic)),
                                    s.link(new SymIncidence(p, first)));
    SymConstructLTangentEllipseTP b(&s.k, second, s.link(new gellipse_tangency(second, conic)),
                                    s.link(new SymIncidence(p, second)));
    ASSERT_TRUE(s.Run(a));
    ASSERT_TRUE(s.Run(b));
    gobject* t1 = s.model.FindIntersection(conic, first);
    gobject* t2 = s.model.FindIntersection(conic, second);
    ASSERT_TRUE(t1 && t2);
    // The two steps must settle on different tangents. The touching points are near (1.95, -0.23)
    // and (-0.99, 0.87), about 3.1 apart, so 0.5 fails only if both took the same one.
    EXPECT_GT(distance(t1->as_point(), t2->as_point()).AsDouble(), 0.5);
    SymLine chord;
    // The points are passed in the reverse of the order in which the tangents were made, so
    // finding the chord must not depend on that order.
    ASSERT_TRUE(s.model.FindCommonLine(t2, t1, chord));
    // The polar of (3, 2): 3x/4 + 2y = 1.
    s_vector const n = chord.normal.RealVector();
    double const k = Val(chord.constant);
    // Only ratios are compared, because a line's coefficients may carry any common factor: 2 /
    // (3/4) = 8/3 here, and -1 / (3/4) = -4/3 for the constant.
    EXPECT_NEAR(n.y.AsDouble() / n.x.AsDouble(), 8.0 / 3, 1e-12);
    EXPECT_NEAR(k / n.x.AsDouble(), -4.0 / 3, 1e-12);
    for (gobject* t : {t1, t2}) EXPECT_LT(OnConicDefect(conic->ellipse(), t->as_point()), 1e-12);
}

TEST(SymConicTangent, PointOnTheConicGivesThePolarAndAPointInsideNoTangent) {
    Scene s;
    SymGEllipse* conic = StandardEllipse(s);
    SymGPoint* on = s.point(0, 1);
    // The incidence is stated by an edge as well as by the coordinates. For a point on the conic
    // the polar is the tangent itself, here 0x/4 + 1y = 1.
    s.link(new gon_curve(on, conic));
    SymGLine* line = s.line(0, -1, 1);
    SymConstructLTangentEllipseTP step(&s.k, line, s.link(new gellipse_tangency(line, conic)),
                                       s.link(new SymIncidence(on, line)));
    ASSERT_TRUE(s.Run(step));
    // y = 1 oriented like the line's value (normal (0, -1)).
    EXPECT_NEAR(line->as_line().normal.y.AsDouble(), -1, 1e-12);
    EXPECT_NEAR(line->as_line().c.AsDouble(), 1, 1e-12);
    // No separate touching point is entered for this pair, since the given point already is the
    // place where the line touches.
    EXPECT_EQ(s.model.FindIntersection(conic, line), nullptr);

    // Inside, as 0.5^2/4 + 0.2^2 = 0.1025 is less than 1, so no real tangent passes through it.
    SymGPoint* inside = s.point(0.5, 0.2);
    SymGLine* none = s.line(1, 0, 0);
    // Copied before the run so the exact value can be shown to be untouched by the refusal.
    SymLine const before = none->AsLine();
    SymConstructLTangentEllipseTP refused(&s.k, none, s.link(new gellipse_tangency(none, conic)),
                                          s.link(new SymIncidence(inside, none)));
    // Run still returns true, because the inputs exist and the step was carried out. The refusal
    // is seen only in the line's own existence.
    ASSERT_TRUE(s.Run(refused));
    EXPECT_FALSE(none->exists());
    EXPECT_EQ(Val(none->AsLine().constant), Val(before.constant));
    EXPECT_EQ(s.model.FindIntersection(conic, none), nullptr);
}

TEST(SymConicTangent, TangentsInADirectionAndAtAnAngleTakeTheRecordedSide) {
    struct Row {
        conic_type type;
        double ox, oy, ax, ay, size;
        double a, b, c; // the line's value before the run
    };
    // Each start line is parallel to the tangent wanted but displaced from it, so the run has to
    // change c alone. In the first row y = 1.5 moves to y = 1; in the last, slope 1 on x^2 = 4y
    // gives y = x - 1.
    Row const rows[] = {
        {ellipse_type, 0, 0, 2, 0, 1, 0, 1, -1.5},   // above: y = 1
        {ellipse_type, 0, 0, 2, 0, 1, 0, 1, 1.5},    // below: y = -1
        {ellipse_type, 1, 1, 3, 2, 2, 1, 1, -6},     // an oblique ellipse
        {hyperbola_type, 0, 0, 1, 0, -1, 1, 0, -2},  // x^2 - y^2 = 1, right branch
        {hyperbola_type, 0, 0, 1, 0, -1, 1, 0, 2},   // left branch
        {parabola_type, 0, 0, 0, 1, 0, 1, -1, -0.5}, // vertex (0,0), focus (0,1)
    };
    for (Row const& row : rows) {
        Scene s;
        SymGEllipse* conic = s.conic(row.ox, row.oy, row.ax, row.ay, row.size, row.type);
        SymGLine* line = s.line(row.a, row.b, row.c);
        // Taken before the run, which overwrites the line. The unit normal makes the later dot
        // product 1 exactly when direction and orientation are both kept.
        s_line const start = Unit(line->as_line());
        // The direction of the line's own value.
        auto* direction = s.link(new SymDirection(line, SymScalar(R(std::atan2(row.a, -row.b))), false));
        // The numeric vector (-b, a) runs along the line and matches the angle atan2(a, -b) given
        // above. For the first row both mean (-1, 0), an angle of pi.
        direction->set_direction(s_vector(R(-row.b), R(row.a)));
        SymConstructLTangentEllipseDirection step(&s.k, line, s.link(new gellipse_tangency(line, conic)), direction);
        ASSERT_TRUE(s.Run(step));
        ASSERT_TRUE(line->exists());
        s_line const got = Unit(line->as_line());
        EXPECT_LT(TangencyDefect(conic->ellipse(), got), 1e-9)
            << row.type << ": " << toUTF8(conic->ellipse().equation_as_string(6)) << " | " << got.normal.x.AsDouble()
            << " " << got.normal.y.AsDouble() << " " << got.c.AsDouble();
        // Same direction and orientation, and on the side the line was.
        EXPECT_NEAR((got.normal * start.normal).AsDouble(), 1, 1e-12);
        s_point const centre = conic->ellipse().p1;
        // The sign of the line's equation at the centre tells which side the centre is on; the
        // same sign before and after means the line did not cross over to the opposite parallel
        // tangent.
        double const before = (start.normal * centre + start.c).AsDouble();
        double const after = (got.normal * centre + got.c).AsDouble();
        // A parabola has no centre, so its row is held to tangency, orientation and the recorded
        // side alone.
        if (row.type != parabola_type) {
            EXPECT_GT(before * after, 0);
        }
        // The recorded side is the sign at the centre, negated for a hyperbola. The first row has
        // before = -1.5 and side -1; the right branch has before = -2 and side 1.
        EXPECT_EQ(step.side(), row.type == hyperbola_type ? (before > 0 ? -1 : 1) : (before > 0 ? 1 : -1));
    }
}

TEST(SymConicTangent, TangentAtAnAngleToALine) {
    // The angle 0.5 suits both types. Tangents of x^2/4 - y^2 = 1 need a slope steeper than 1/2,
    // and tan(0.5) is about 0.546; the start line's own slope of 0.4 would have none.
    for (conic_type type : {ellipse_type, hyperbola_type}) {
        for (bool same : {false, true}) {
            Scene s;
            SymGEllipse* conic = s.conic(0, 0, 2, 0, type == ellipse_type ? 1 : -1, type);
            SymGLine* reference = s.line(0, 1, 0);
            // Start above the conic, turned a little from the reference.
            SymGLine* line = s.line(-0.4, 1, -3);
            auto* angle = s.link(new SymAngle(line, reference, SymScalarAngle(SymScalar(R(0.5)), false)));
            // Added to the existing flags so that the others survive. The checks below have to
            // hold with and without it.
            if (same) angle->set_flag_bits(angle->flags() | gangle::kSameDirection);
            SymConstructLTangentEllipseAngle step(&s.k, line, s.link(new gellipse_tangency(line, conic)), angle);
            ASSERT_TRUE(s.Run(step));
            EXPECT_EQ(step.reference_line(), reference);
            // The centre is on the negative side of the start line: side -1, inverted for a hyperbola.
            EXPECT_EQ(step.side(), type == hyperbola_type ? 1 : -1);
            ASSERT_TRUE(line->exists());
            s_line const got = Unit(line->as_line());
            EXPECT_LT(TangencyDefect(conic->ellipse(), got), 1e-9);
            // The reference normal is (0, 1), so a turn of 0.5 either way gives a normal with |x|
            // = sin(0.5). The absolute value admits both turns.
            EXPECT_NEAR(std::fabs(got.normal.x.AsDouble()), std::sin(0.5), 1e-12);
        }
    }
}

TEST(SymConicTangent, FreeTangentHasOneAngleVariableAndWeightOne) {
    Scene s;
    SymGEllipse* conic = StandardEllipse(s);
    SymGLine* line = s.line(1, 1, -3);
    SymConstructLTangentEllipse step(&s.k, line, s.link(new gellipse_tangency(line, conic)));
    // Counted before the run, so the check is on the number of variables added, whatever the model
    // held already.
    int const angles = s.model.Angles().Count();
    ASSERT_TRUE(s.Run(step));
    EXPECT_EQ(s.model.Angles().Count(), angles + 1);
    // The line's remaining freedom is its direction: one degree of freedom, reported as an
    // arbitrary direction and not as an arbitrary origin.
    step.set_output_dof();
    EXPECT_EQ(line->dof_weight(), 1);
    bool origin = false, direction = false;
    step.contributes_arbitrary_origin_direction(origin, direction);
    EXPECT_TRUE(direction);
    EXPECT_FALSE(origin);
    // The numeric line is the normalised exact tangent, at the line's old angle.
    s_line const got = line->as_line();
    EXPECT_NEAR(got.normal.x.AsDouble(), std::sqrt(0.5), 1e-12);
    // For a unit normal (nx, ny) the tangent has c^2 = 4 nx^2 + ny^2, which is 2.5 at 45 degrees.
    // The sign is that of the start line's c = -3.
    EXPECT_NEAR(got.c.AsDouble(), -std::sqrt(2.5), 1e-12);
    EXPECT_LT(TangencyDefect(conic->ellipse(), got), 1e-12);
    // A parabola has no tangent whose normal is across its axis.
    Scene p;
    SymGEllipse* parabola = p.conic(0, 0, 0, 1, 0, parabola_type);
    // The line x = -2 runs parallel to the axis of x^2 = 4y. Such a line meets the parabola once
    // but crosses it, so no shift makes it a tangent.
    SymGLine* across = p.line(1, 0, 2);
    SymConstructLTangentEllipse none(&p.k, across, p.link(new gellipse_tangency(across, parabola)));
    p.Run(none);
    EXPECT_FALSE(across->exists());
}

TEST(SymConicTouches, PointAtAFreeParameter) {
    struct Row {
        double x, y; // the point before the run
        bool exists;
        double tx, ty; // after
    };
    // V1 = (2, 1), V2 = (5, 1), b = 2.
    Row const rows[] = {
        {2, 3, true, 2, 3},  {2, -1, true, 2, 3}, {5, 7, true, 5, 1}, {3.5, 0, true, 3.5, 1 + std::sqrt(3.0)},
        {6, 1, false, 0, 0}, // beyond the axis end
    };
    // In these rows only the start's x matters: it fixes the parameter along the first axis, and
    // the point lands on the upper half. For x = 3.5, (3.5 - 2) / 3 = 0.5 gives y = 1 + 2
    // sqrt(0.75) = 1 + sqrt(3). For x = 6 the ratio is 4/3, beyond 1, and there is no point.
    for (Row const& row : rows) {
        Scene s;
        SymGEllipse* conic = s.conic(2, 1, 5, 1, 4, ellipse_type);
        SymGPoint* p = s.point(row.x, row.y);
        SymConstructCTouchesEllipse step(&s.k, p, s.link(new gellipse_tangency(p, conic)));
        ASSERT_TRUE(s.Run(step));
        ASSERT_EQ(p->exists(), row.exists) << row.x << "," << row.y;
        // The target columns of a row without a point are fillers and must not be compared.
        if (!row.exists) continue;
        EXPECT_NEAR(p->as_point().x.AsDouble(), row.tx, 1e-12);
        EXPECT_NEAR(p->as_point().y.AsDouble(), row.ty, 1e-12);
        // The exact value is checked beside the numeric one, as a step sets both and they must
        // agree.
        EXPECT_NEAR(Val(p->AsPoint().x()), row.tx, 1e-12);
        EXPECT_NEAR(Val(p->AsPoint().y()), row.ty, 1e-12);
    }
    // On a parabola (vertex (1, 1), focus (1, 2)) the point lies on the curve.
    for (double x : {-3.0, 1.0, 2.5}) {
        Scene s;
        SymGEllipse* parabola = s.conic(1, 1, 1, 2, 0, parabola_type);
        SymGPoint* p = s.point(x, 0);
        SymConstructCTouchesEllipse step(&s.k, p, s.link(new gellipse_tangency(p, parabola)));
        ASSERT_TRUE(s.Run(step));
        ASSERT_TRUE(p->exists());
        // The point keeps its x and only y is solved. With (x - 1)^2 = 4(y - 1), x = -3 gives y =
        // 5.
        EXPECT_NEAR(p->as_point().x.AsDouble(), x, 1e-12);
        EXPECT_LT(OnConicDefect(parabola->ellipse(), p->as_point()), 1e-12);
    }
}

TEST(SymConicTouches, PointOnALineAndTheConic) {
    // A secant y = 0.5 through the known point Q on x^2/4 + y^2 = 1.
    Scene s;
    SymGEllipse* conic = StandardEllipse(s);
    SymGLine* line = s.line(0, 1, -0.5);
    double const qx = std::sqrt(3.0);
    SymGPoint* q = s.point(qx, 0.5);
    s.link(new SymIncidence(q, line));
    // Together with the incidence above, this makes Q a known common point of line and conic, from
    // which the second one follows without a square root.
    s.link(new gon_curve(q, conic));
    for (double start : {-1.0, 1.0}) {
        // Made as an output, so p lacks the constructed bit that Q carries, although both lie on
        // the same line and conic.
        SymGPoint* p = s.output(start, 0.5);
        SymConstructCTouchesEllipseOnLine step(&s.k, p, s.link(new gon_curve(p, conic)),
                                               s.link(new SymIncidence(p, line)));
        ASSERT_TRUE(s.Run(step));
        // 2 Mid - Q with Mid = (0, 0.5), or Q itself on Q's side.
        EXPECT_NEAR(p->as_point().x.AsDouble(), start < 0 ? -qx : qx, 1e-12);
        EXPECT_NEAR(Val(p->AsPoint().x()), start < 0 ? -qx : qx, 1e-12);
    }
    // Without a known point: the intersection on the recorded side; a miss is no point.
    Scene t;
    SymGEllipse* e = StandardEllipse(t);
    // The ellipse reaches only to y = 1, so y = 0.5 cuts it and y = 2 misses it; the test c > -1
    // below tells the two apart.
    for (double c : {-0.5, -2.0}) {
        SymGLine* l = t.line(0, 1, c);
        SymGPoint* p = t.output(-1, 0.4);
        SymConstructCTouchesEllipseOnLine step(&t.k, p, t.link(new gon_curve(p, e)), t.link(new SymIncidence(p, l)));
        ASSERT_TRUE(t.Run(step));
        ASSERT_EQ(p->exists(), c > -1);
        if (c > -1) {
            EXPECT_NEAR(p->as_point().x.AsDouble(), -qx, 1e-12);
        }
    }
    // A line touching the conic: the chord midpoint.
    SymGLine* top = t.line(0, 1, -1);
    // With the tangency stated, both intersections fall together at (0, 1). The start at x = 0.3
    // therefore has no side to choose.
    t.link(new gellipse_tangency(top, e));
    SymGPoint* p = t.output(0.3, 1);
    SymConstructCTouchesEllipseOnLine touch(&t.k, p, t.link(new gon_curve(p, e)), t.link(new SymIncidence(p, top)));
    ASSERT_TRUE(t.Run(touch));
    EXPECT_NEAR(p->as_point().x.AsDouble(), 0, 1e-12);
    EXPECT_NEAR(p->as_point().y.AsDouble(), 1, 1e-12);
}

TEST(SymConicTouches, LineAlongAParabolaAxisAndARecordedTouchingPoint) {
    Scene s;
    // Vertex (0, 0), focus (0, 1): x^2 = 4y; the line x = 2 meets it at (2, 1).
    SymGEllipse* parabola = s.conic(0, 0, 0, 1, 0, parabola_type);
    SymGLine* line = s.line(1, 0, -2);
    // A line parallel to the axis has a single intersection, so the equation along it is linear
    // and the start's height of 5 has no influence.
    SymGPoint* p = s.output(2, 5);
    SymConstructCTouchesEllipseOnLine step(&s.k, p, s.link(new gon_curve(p, parabola)),
                                           s.link(new SymIncidence(p, line)));
    ASSERT_TRUE(s.Run(step));
    ASSERT_TRUE(p->exists());
    EXPECT_NEAR(p->as_point().x.AsDouble(), 2, 1e-12);
    EXPECT_NEAR(p->as_point().y.AsDouble(), 1, 1e-12);

    // A tangent through a point records its touching point; a point on that
    // line and the conic takes it and stands in the record from then on.
    Scene t;
    SymGEllipse* e = StandardEllipse(t);
    SymGPoint* from = t.point(0, 3);
    // Passes through (0, 3) and (1.9, 0), close to the right-hand tangent, which touches at x = 4
    // sqrt(2)/3, about 1.886.
    SymGLine* tangent = t.line(-3, -1.9, 3 * 1.9);
    SymConstructLTangentEllipseTP tp(&t.k, tangent, t.link(new gellipse_tangency(tangent, e)),
                                     t.link(new SymIncidence(from, tangent)));
    ASSERT_TRUE(t.Run(tp));
    gobject* touching = t.model.FindIntersection(e, tangent);
    ASSERT_NE(touching, nullptr);
    // Kept by value, because the next step replaces the recorded point.
    s_point const at = touching->as_point();
    // Starts at the centre, which favours neither side, so the right position can only come from
    // the record.
    SymGPoint* on = t.output(0, 0);
    SymConstructCTouchesEllipseOnLine take(&t.k, on, t.link(new gon_curve(on, e)),
                                           t.link(new SymIncidence(on, tangent)));
    ASSERT_TRUE(t.Run(take));
    EXPECT_LT(distance(on->as_point(), at).AsDouble(), 1e-12);
    EXPECT_EQ(t.model.FindIntersection(e, tangent), on);
}

TEST(SymConicEllipse, CentreAxisAndTangencyGiveTheExactSize) {
    // C = (0, 0), A = (2, 0): the line y = 1 at any normal scale, or the point (1, sqrt(3)/2), give b^2 = 1.
    for (double scale : {1.0, -3.0, 0.25}) {
        // Scaling the line multiplies its normal and constant alike and must cancel: for -3 the
        // condition is 9 b^2 = 9. The conic begins with its axis end at 3, so the step must also
        // take the new end at 2.
        Scene s;
        SymGEllipse* conic = s.conic(0, 0, 3, 0, 1, ellipse_type);
        SymGPoint* c = s.point(0, 0);
        SymGPoint* a = s.point(2, 0);
        SymGLine* l = s.line(0, scale, -scale);
        SymConstructEllipseCAxT step(&s.k, conic, s.link(new edge(c, conic)), s.link(new edge(a, conic)),
                                     s.link(new gellipse_tangency(l, conic)));
        ASSERT_TRUE(s.Run(step));
        EXPECT_NEAR(Val(conic->SymConic().size_parameter), 1, 1e-12) << scale;
        step.set_output_dof();
        // Centre, axis end and tangency fix the conic fully, leaving no freedom to count.
        EXPECT_EQ(conic->dof_weight(), 0);
    }
    Scene s;
    SymGEllipse* conic = s.conic(0, 0, 3, 0, 1, ellipse_type);
    SymGPoint* p = s.point(1, std::sqrt(3.0) / 2);
    SymConstructEllipseCAxT through(&s.k, conic, s.link(new edge(s.point(0, 0), conic)),
                                    s.link(new edge(s.point(2, 0), conic)), s.link(new edge(p, conic)));
    // A point on the curve serves in place of the tangent line: 1/4 + (3/4) / b^2 = 1 gives b^2 =
    // 1.
    ASSERT_TRUE(s.Run(through));
    EXPECT_NEAR(Val(conic->SymConic().size_parameter), 1, 1e-12);
    // Nothing given but the tangent: the centre's variables are made first,
    // at the current centre, then the axis end's.
    SymGLine* l = s.line(0, 1, -2);
    SymConstructEllipseT free(&s.k, conic, s.link(new gellipse_tangency(l, conic)));
    // Starts from the conic the step above left, with centre (0, 0) and axis end (2, 0). Those
    // stay, and touching y = 2 then requires b^2 = 4.
    ASSERT_TRUE(s.Run(free));
    SymEllipse const value = conic->SymConic();
    EXPECT_NEAR(Val(value.origin.x()), 0, 1e-12);
    EXPECT_NEAR(Val(value.axis_point.x()), 2, 1e-12);
    EXPECT_NEAR(Val(value.size_parameter), 4, 1e-12);
    // Missing inputs: the conic is non-existent, the recorded existence stays.
    SymGPoint* gone = s.point(1, 1);
    SymConstructEllipseCT missing(&s.k, conic, s.link(new edge(gone, conic)), s.link(new gellipse_tangency(l, conic)));
    // Cleared after the step is built but before Run, so the input check stops it and the
    // construction itself is not entered.
    gone->set_exists_bits(false);
    EXPECT_FALSE(s.Run(missing));
    EXPECT_FALSE(conic->value_exists());
    EXPECT_TRUE(missing.output_exists());
}

TEST(SymConicEllipse, CentreAndAxisRelationsFollowTheNumericStep) {
    Scene s;
    SymGEllipse* conic = s.conic(1, 2, 4, 2, 1, ellipse_type);
    SymGPoint* c = s.point(-2, 5);
    SymConstructEllipseC centre(&s.k, conic, s.link(new edge(c, conic)));
    ASSERT_TRUE(s.Run(centre));
    SymEllipse value = conic->SymConic();
    s_ellipse exact = value.RealEllipse();
    // The exact conic is compared with the numeric one, not with fixed figures, since the numeric
    // step decides where the axis end goes when only the centre is given.
    EXPECT_LT(distance(exact.p1, conic->ellipse().p1).AsDouble(), 1e-12);
    EXPECT_LT(distance(exact.p2, conic->ellipse().p2).AsDouble(), 1e-12);
    EXPECT_NEAR(Val(value.size_parameter), 1, 1e-12);

    SymGPoint* p1 = s.point(4, 0);
    SymGPoint* p2 = s.point(0, 4);
    SymConstructEllipseAxAx ends(&s.k, conic, s.link(new edge(p1, conic)), s.link(new edge(p2, conic)));
    ASSERT_TRUE(s.Run(ends));
    value = conic->SymConic();
    // The centre sees the two ends at a right angle for any value of the new angle.
    SymScalar const theta = *s.model.Angles()[s.model.Angles().Count() - 1];
    for (double t : {0.0, 1.0, 2.5, 4.0}) {
        SymVector const u = p1->AsPoint() - value.origin, v = p2->AsPoint() - value.origin;
        // A right angle at the centre puts it on the circle with the two ends as diameter, here
        // about (2, 2). A zero dot product at several angles shows that this holds identically,
        // not just at the current value.
        EXPECT_NEAR((u * v).EvaluateAtReal(theta, R(t)).AsDouble(), 0, 1e-12);
    }
    EXPECT_LT(distance(value.RealEllipse().p1, conic->ellipse().p1).AsDouble(), 1e-12);
    bool origin = false, direction = false;
    ends.contributes_arbitrary_origin_direction(origin, direction);
    EXPECT_TRUE(direction);

    SymConstructEllipseCAxAx all(&s.k, conic, s.link(new edge(s.point(0, 0), conic)),
                                 s.link(new edge(s.point(2, 0), conic)), s.link(new edge(s.point(0, 1), conic)));
    ASSERT_TRUE(s.Run(all));
    EXPECT_NEAR(Val(conic->SymConic().size_parameter), 1, 1e-12);

    // A numeric step that fails leaves the exact value and makes no variable.
    SymGPoint* gone = s.point(9, 9);
    SymConstructEllipseAx axis(&s.k, conic, s.link(new edge(gone, conic)));
    // The phases are called by hand, not through Run, whose input check would stop first. The
    // point exists while the step is prepared and is gone when it is carried out, so the numeric
    // step itself fails.
    axis.prepare_construction();
    gone->set_exists_bits(false);
    int const before = s.model.Angles().Count();
    axis.perhaps_do_construction();
    EXPECT_FALSE(conic->value_exists());
    // Still the b^2 = 1 left by the three-point step above.
    EXPECT_NEAR(Val(conic->SymConic().size_parameter), 1, 1e-12);
    EXPECT_EQ(s.model.Angles().Count(), before);
}

TEST(SymConicEllipse, SpecialPointsTakeTheExactPoint) {
    Scene s;
    SymGEllipse* conic = s.conic(1, 1, 3, 1, 1, ellipse_type);
    struct Row {
        bool centre;
        double x, y;   // the point before
        double tx, ty; // after
    };
    // Apart from the centre row, each target is the axis end nearest the start. The ends are (3,
    // 1), (-1, 1), (1, 2) and (1, 0); from (2, 3) the nearest is (1, 2), at sqrt(2). The centre
    // flag overrides distance, as (5, 5) shows.
    Row const rows[] = {{false, -2, 1.2, -1, 1}, {true, 5, 5, 1, 1}, {false, 1.2, 3, 1, 2}, {false, 2, 3, 1, 2}};
    for (Row const& row : rows) {
        SymGPoint* p = s.point(row.x, row.y);
        SymConstructCEllipseSpecialPoint step(&s.k, p, s.link(new edge(p, conic)), row.centre);
        ASSERT_TRUE(s.Run(step));
        EXPECT_NEAR(Val(p->AsPoint().x()), row.tx, 1e-12);
        EXPECT_NEAR(Val(p->AsPoint().y()), row.ty, 1e-12);
        EXPECT_NEAR(p->as_point().x.AsDouble(), row.tx, 1e-12);
    }
}

} // namespace

namespace {

TEST(SymConicEllipse, FreeConicTakesSixCoefficientVariables) {
    Scene s;
    SymGEllipse* conic = s.conic(1, 2, 4, 3, 2, ellipse_type);
    // The scene marks a new conic as constructed; the bit is cleared so that the matcher is
    // offered one still to be made, and the run must set it again.
    conic->set_state_bit(gobject::kBitConstructed, false);
    // The matcher's choice at degree 0.
    construction* chosen = nullptr;
    ASSERT_TRUE(conic->match_construction(chosen, true));
    // Takes over the step the matcher handed back. Declared after the scene, it is destroyed
    // first, while the conic it refers to still exists.
    std::unique_ptr<construction> owned(chosen);
    // An assertion, so that a different choice ends the test before the cast below is
    // dereferenced.
    ASSERT_NE(dynamic_cast<SymNullConicConstruction*>(chosen), nullptr);
    SymNullConicConstruction& step = *dynamic_cast<SymNullConicConstruction*>(chosen);
    ASSERT_TRUE(s.Run(step));
    EXPECT_TRUE(conic->state_bit(gobject::kBitConstructed));
    SymEllipse const value = conic->SymConic();
    EXPECT_FALSE(value.defined_by_points);
    SCReal c[6];
    conic->ellipse().get_coefficients(c[0], c[1], c[2], c[3], c[4], c[5]);
    SymScalar k[6] = {value.A, value.B, value.C, value.D, value.E, value.F};
    OrderedSymScalarSet variables(new CanonicalComparison);
    for (int i = 0; i < 6; ++i) {
        // Compared without tolerance: each variable must hold the numeric coefficient itself, not
        // a recomputed one.
        EXPECT_EQ(Val(k[i]), c[i].AsDouble()) << i;
        // All six add to one set, which holds a shared variable once. A count of 6 therefore means
        // no two coefficients share a variable.
        k[i].VarList(&variables);
    }
    EXPECT_EQ(variables.Count(), 6);
    // Its equation at the variables' values is the numeric conic.
    s_point const on = conic->ellipse().p2;
    EXPECT_LT(OnConicDefect(value.RealEllipse(), on), 1e-12);
}

} // namespace
