// Directions the symbolic model derives: isosceles triangles in their three
// shapes, the sine and cosine rules at a corner of two segments, the cosine
// and sine of a direction, and the angles recorded for later questions.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SymGeomFigureTestSupport.h"
#include "SymObjectTestSupport.h"
#include "algebra/SymScalar.h"
#include "geometry/edgeConstraint.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

using sym_geom_figure_test::Figure;
using sym_object_test::Num;
using sym_object_test::Val;

constexpr double kTwoPi = 2 * M_PI;

// The same direction: equal modulo a full turn.
double TurnDifference(double a, double b) {
    double d = std::fmod(a - b, kTwoPi);
    if (d < 0) d += kTwoPi;
    return std::min(d, kTwoPi - d);
}
double Direction(double x0, double y0, double x1, double y1) { return std::atan2(y1 - y0, x1 - x0); }

enum class Shape { Circle, Congruence, Distances };
char const* ShapeName(Shape s) {
    return s == Shape::Circle ? "circle" : s == Shape::Congruence ? "congruence" : "distances";
}

// An apex with two base points at radius 3, joined as the shape says; apex()
// is the object the directions from the apex are recorded at.
struct Isosceles {
    Isosceles(Figure& f, Shape shape, double tp, double tq, double radius_q = 3) {
        px = cx + 3 * std::cos(tp), py = cy + 3 * std::sin(tp);
        qx = cx + radius_q * std::cos(tq), qy = cy + radius_q * std::sin(tq);
        P = f.Point(px, py);
        Q = f.Point(qx, qy);
        switch (shape) {
        case Shape::Circle: {
            gobject* circle = f.Circle(cx, cy, 3);
            C = As<gcircle>(circle)->centre_point();
            f.Edge(new gincidence(P, circle));
            f.Edge(new gincidence(Q, circle));
            break;
        }
        case Shape::Congruence:
            C = f.Point(cx, cy);
            f.Congruence(C, P, Q);
            break;
        case Shape::Distances:
            C = f.Point(cx, cy);
            f.Edge(new SymDistance(C, P, Num(3), false));
            f.Edge(new SymDistance(C, Q, Num(radius_q), false));
            break;
        }
    }
    double cx = 1, cy = 2, px, py, qx, qy;
    gobject *P, *Q, *C;
};

TEST(SymGeomKnownAngles, IsoscelesTrianglesInTheirThreeShapes) {
    struct Row {
        double tp, tq;
    };
    for (Shape shape : {Shape::Circle, Shape::Congruence, Shape::Distances}) {
        // Across the wrap of the angle, obtuse and acute apex angles.
        for (Row row : {Row{0.2, 1.4}, Row{5.9, 0.4}, Row{1.0, 3.9}, Row{4.0, 2.5}}) {
            SCOPED_TRACE(std::string(ShapeName(shape)) + " " + std::to_string(row.tp) + " " + std::to_string(row.tq));
            {
                // Apex: the directions from the apex to both base points.
                Figure f;
                Isosceles t(f, shape, row.tp, row.tq);
                f.model.AddAngle(t.C, t.P, Num(row.tp));
                f.model.AddAngle(t.C, t.Q, Num(row.tq));
                double expected = Direction(t.px, t.py, t.qx, t.qy);
                SymScalar angle = Num(9);
                ASSERT_TRUE(f.model.FindIsoscelesTriangleApex(t.P, t.Q, angle));
                EXPECT_LT(TurnDifference(Val(angle), expected), 1e-12);
                ASSERT_TRUE(f.model.FindAngle(t.Q, t.P, angle));
                EXPECT_LT(TurnDifference(Val(angle), expected + M_PI), 1e-12);
            }
            {
                // Base point: the base's direction and the apex's to the other end.
                Figure f;
                Isosceles t(f, shape, row.tp, row.tq);
                f.model.AddAngle(t.Q, t.P, Num(Direction(t.qx, t.qy, t.px, t.py)));
                f.model.AddAngle(t.C, t.Q, Num(row.tq));
                SymScalar angle = Num(9);
                ASSERT_TRUE(f.model.DirectedFindIsoscelesTriangleBasePoint(t.P, t.C, angle));
                EXPECT_LT(TurnDifference(Val(angle), row.tp), 1e-12);
                ASSERT_TRUE(f.model.FindIsoscelesTriangleBasePoint(t.P, t.C, angle));
                EXPECT_LT(TurnDifference(Val(angle), row.tp + M_PI), 1e-12);
                ASSERT_TRUE(f.model.FindAngle(t.C, t.P, angle));
                EXPECT_LT(TurnDifference(Val(angle), row.tp), 1e-12);
            }
        }
    }
}

TEST(SymGeomKnownAngles, IsoscelesSearchesFailWithoutWritingTheirOutput) {
    SymScalar angle = Num(9);
    // Unequal distances from the common point make no isosceles triangle.
    {
        Figure f;
        Isosceles t(f, Shape::Distances, 0.2, 1.4, 3.5);
        f.model.AddAngle(t.C, t.P, Num(0.2));
        f.model.AddAngle(t.C, t.Q, Num(1.4));
        EXPECT_FALSE(f.model.FindIsoscelesTriangleApex(t.P, t.Q, angle));
        EXPECT_FALSE(f.model.FindAngle(t.P, t.Q, angle));
    }
    // One direction from the apex is missing.
    for (Shape shape : {Shape::Circle, Shape::Congruence, Shape::Distances}) {
        Figure f;
        Isosceles t(f, shape, 0.2, 1.4);
        f.model.AddAngle(t.C, t.P, Num(0.2));
        EXPECT_FALSE(f.model.FindIsoscelesTriangleApex(t.P, t.Q, angle)) << ShapeName(shape);
        EXPECT_FALSE(f.model.FindIsoscelesTriangleBasePoint(t.P, t.C, angle)) << ShapeName(shape);
    }
    // A base point alone on its circle is never its own other base point,
    // even with known coordinates, which would give a base of no direction.
    {
        Figure f;
        gobject* circle = f.Circle(0, 0, 1);
        gobject* C = As<gcircle>(circle)->centre_point();
        gobject* P = f.Point(0, 1);
        f.Edge(new gincidence(P, circle));
        f.model.AddCoordinates(P, SymPoint(Num(0), Num(1)));
        f.model.AddAngle(C, P, Num(M_PI / 2));
        EXPECT_FALSE(f.model.DirectedFindIsoscelesTriangleBasePoint(P, C, angle));
        EXPECT_FALSE(f.model.FindAngleFromConstraint(P, P, angle));
    }
    // Null and deleted objects.
    {
        Figure f;
        Isosceles t(f, Shape::Circle, 0.2, 1.4);
        f.model.AddAngle(t.C, t.P, Num(0.2));
        f.model.AddAngle(t.C, t.Q, Num(1.4));
        for (gobject* g : {static_cast<gobject*>(nullptr), t.P}) {
            EXPECT_FALSE(f.model.FindIsoscelesTriangleApex(g, nullptr, angle));
            EXPECT_FALSE(f.model.FindIsoscelesTriangleApex(nullptr, g, angle));
            EXPECT_FALSE(f.model.FindIsoscelesTriangleBasePoint(g, nullptr, angle));
            EXPECT_FALSE(f.model.FindAngle(nullptr, g, angle));
        }
        t.Q->set_edit_state(gobject::kDeleted);
        EXPECT_FALSE(f.model.FindIsoscelesTriangleApex(t.P, t.Q, angle));
        EXPECT_FALSE(f.model.FindAngle(t.P, t.Q, angle));
    }
    EXPECT_EQ(Val(angle), 9);
}

// The directed angle the orientation step makes of a corner angle.
double Oriented(gobject* s1, gobject* s2, double corner) {
    gangle probe(s1, s2, SCReal(0), false, true);
    if (probe.flags() & gangle::kSameDirection) corner += M_PI;
    return probe.flags() & gangle::kTurningSense ? corner : -corner;
}

TEST(SymGeomKnownAngles, SineAndCosineRulesAtACornerOfTwoSegments) {
    struct Row {
        double ax, ay, bx, by, corner;
    };
    double h = std::sqrt(3.0) / 2;
    for (Row row : {Row{3, 0, 0, 4, M_PI / 2}, Row{0, 4, 3, 0, M_PI / 2}, Row{1, 0, 0.5, h, M_PI / 3},
                    Row{2, 0, -1, 1, 3 * M_PI / 4}, Row{-1, -1, 2, -3, std::acos(1 / std::sqrt(26.0))}}) {
        SCOPED_TRACE(std::to_string(row.ax) + " " + std::to_string(row.bx));
        Figure f;
        gobject* S = f.Point(0, 0);
        gobject* A = f.Point(row.ax, row.ay);
        gobject* B = f.Point(row.bx, row.by);
        gobject* s1 = f.Segment(S, A);
        gobject* s2 = f.Segment(B, S);
        double sa = std::hypot(row.ax, row.ay), sb = std::hypot(row.bx, row.by);
        f.model.AddDistance(S, A, Num(sa));
        f.model.AddDistance(B, S, Num(sb));
        f.model.AddDistance(A, B, Num(std::hypot(row.ax - row.bx, row.ay - row.by)));
        // Unsigned; the lookup signs it by the side of the segment's line.
        f.model.AddDistance(A, s2, Num(sa * std::sin(row.corner)));
        f.model.AddDistance(B, s1, Num(sb * std::sin(row.corner)));

        double expected = Oriented(s1, s2, row.corner);
        SymScalar sine, reverse_sine, cosine;
        ASSERT_TRUE(f.model.FindAngleFromSineRule(s1, s2, sine));
        ASSERT_TRUE(f.model.FindAngleFromCosineRule(s1, s2, cosine));
        EXPECT_NEAR(Val(sine), expected, 1e-12);
        EXPECT_NEAR(Val(cosine), expected, 1e-12);
        ASSERT_TRUE(f.model.DirectedFindAngleFromSineRule(s2, s1, reverse_sine));
        EXPECT_NEAR(Val(reverse_sine), Oriented(s2, s1, row.corner), 1e-12);
    }
}

TEST(SymGeomKnownAngles, SineAndCosineRulesFailOrDegenerateSafely) {
    Figure f;
    gobject* S = f.Point(0, 0);
    gobject* A = f.Point(3, 0);
    gobject* B = f.Point(0, 4);
    gobject* D = f.Point(5, 5);
    gobject* s1 = f.Segment(S, A);
    gobject* s2 = f.Segment(S, B);
    gobject* apart = f.Segment(B, D);
    gobject* line = f.Line(0, 1, 0);
    f.model.AddDistance(S, A, Num(3));
    SymScalar angle = Num(9);
    // The distance from A to s2 and the side A-B are not known.
    EXPECT_FALSE(f.model.DirectedFindAngleFromSineRule(s1, s2, angle));
    EXPECT_FALSE(f.model.FindAngleFromCosineRule(s1, s2, angle));
    // No shared end, not two segments, the same segment twice, null.
    for (gobject* other : {apart, line, s1, static_cast<gobject*>(nullptr)}) {
        EXPECT_FALSE(f.model.FindAngleFromSineRule(s1, other, angle));
        EXPECT_FALSE(f.model.FindAngleFromCosineRule(other, s1, angle));
    }
    EXPECT_EQ(Val(angle), 9);

    // Collinear and of zero length: values that are not finite, no crash.
    gobject* E = f.Point(6, 0);
    gobject* s3 = f.Segment(S, E);
    f.model.AddDistance(S, E, Num(6));
    f.model.AddDistance(A, E, Num(3));
    f.model.AddDistance(S, B, Num(0));
    f.model.AddDistance(A, B, Num(0));
    ASSERT_TRUE(f.model.FindAngleFromCosineRule(s2, s1, angle));
    EXPECT_FALSE(angle.RealValue().IsFinite());
    f.model.AddDistance(B, s1, Num(0));
    ASSERT_TRUE(f.model.FindAngleFromSineRule(s2, s1, angle));
    EXPECT_FALSE(angle.RealValue().IsFinite());
    ASSERT_TRUE(f.model.FindAngleFromCosineRule(s1, s3, angle));
    EXPECT_NEAR(std::fmod(std::fabs(Val(angle)), M_PI), 0, 1e-12);
}

TEST(SymGeomKnownAngles, CosineAndSineOfADirection) {
    Figure f;
    gobject* a = f.Point(1, 1);
    gobject* b = f.Point(4, 5);
    gobject* c = f.Point(1, 3);
    for (gobject* g : {a, b, c}) g->set_state_bit(gobject::kBitConstructed, true);
    f.model.AddAngle(a, c, Num(M_PI / 2));
    SymScalar cosine = Num(9), sine = Num(9);
    // A known direction gives its cosine and sine.
    f.model.DirectionCosineSine(a, c, cosine, sine);
    EXPECT_NEAR(Val(cosine), 0, 1e-15);
    EXPECT_NEAR(Val(sine), 1, 1e-15);
    f.model.DirectionCosineSine(c, a, cosine, sine);
    EXPECT_NEAR(Val(sine), -1, 1e-15);
    // Otherwise the difference of the positions over the distance, which is
    // recorded.
    f.model.DirectionCosineSine(a, b, cosine, sine);
    EXPECT_NEAR(Val(cosine), 0.6, 1e-15);
    EXPECT_NEAR(Val(sine), 0.8, 1e-15);
    SymScalar d;
    ASSERT_TRUE(f.model.FindDistance(b, a, d));
    EXPECT_NEAR(Val(d), 5, 1e-15);
    cosine = sine = Num(9);
    f.model.DirectionCosineSine(a, nullptr, cosine, sine);
    f.model.DirectionCosineSine(nullptr, b, cosine, sine);
    EXPECT_EQ(Val(cosine), 9);
    EXPECT_EQ(Val(sine), 9);
}

TEST(SymGeomKnownAngles, AnglesRecordedForLaterQuestions) {
    // The centre-to-touching-point direction from a polar line normal, turned
    // towards the point; a cartesian normal records nothing.
    struct Row {
        double normal_angle;
        bool polar;
    };
    for (Row row : {Row{M_PI / 2, true}, Row{3 * M_PI / 2, true}, Row{M_PI / 2, false}}) {
        Figure f;
        gobject* circle = f.Circle(0, 0, 1);
        gobject* centre = As<gcircle>(circle)->centre_point();
        gobject* P = f.Point(0, 1);
        double s = std::sin(row.normal_angle);
        auto* line = As<sym_object_test::TestSymLine>(f.Line(0, s, -s));
        SymVector normal =
            row.polar ? SymVector(new SymPolarVector(Num(1), Num(row.normal_angle))) : SymVector(Num(0), Num(s), false);
        line->SetLine(SymLine(normal, Num(-s)));
        f.Edge(new gtangency(line, circle));
        int before = f.model.StoredValues().count();
        f.model.PerhapsAddTangentPointAngle(P, circle, line);
        f.model.PerhapsAddTangentPointAngle(nullptr, circle, line);
        f.model.PerhapsAddTangentPointAngle(P, line, circle);
        SymScalar angle = Num(9);
        EXPECT_EQ(f.model.FindAngleFromConstraint(centre, P, angle), row.polar);
        EXPECT_EQ(f.model.StoredValues().count(), before + (row.polar ? 1 : 0));
        if (row.polar) {
            EXPECT_NEAR(Val(angle), M_PI / 2, 1e-12);
        }
    }

    // A congruence of two segments: the apex's direction to the first free
    // end from the base and the direction to the second.
    Figure f;
    Isosceles t(f, Shape::Congruence, 0.7, 2.9);
    f.model.AddAngle(t.Q, t.P, Num(Direction(t.qx, t.qy, t.px, t.py)));
    f.model.AddAngle(t.C, t.Q, Num(2.9));
    gobject* vertex = nullptr;
    for (SCGObject const& g : f.objects)
        if (g->type() == kTypeCongruence3) vertex = g.get();
    ASSERT_NE(vertex, nullptr);
    int before = f.model.StoredValues().count();
    f.model.PerhapsAddIsoscelesAngle(vertex);
    f.model.PerhapsAddIsoscelesAngle(t.C);
    f.model.PerhapsAddIsoscelesAngle(nullptr);
    EXPECT_EQ(f.model.StoredValues().count(), before + 1);
    edge* record = f.model.FindAngleConstraint(t.C, t.P);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->first(), t.C);
    SymScalar angle;
    ASSERT_TRUE(f.model.FindAngleFromConstraint(t.C, t.P, angle));
    EXPECT_LT(TurnDifference(Val(angle), 0.7), 1e-12);
    // Asked again: the record stands, nothing is added.
    f.model.PerhapsAddCirclePointAngle(t.C, t.P);
    EXPECT_EQ(f.model.StoredValues().count(), before + 1);
}

} // namespace
