// Valued constraints through the engine: the value each edge enters with,
// the sign types, the range hints of parameters, refusals before building,
// and values that are not finite.

#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestFigure.h"
#include "algebra/RValue.h"
#include "algebra/SymScalar.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGRelation.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/SymVectorEdges.h"

namespace {

using Figure = EngineTestFigure;

// Each test starts from its own Figure, hands the ready-made points, lines, segment or circle to
// the engine's Add methods, and reads the result back from the returned handle. Casting the handle
// to a concrete edge class shows which kind of constraint was built and gives access to its
// numeric and symbolic value. The handle and the ok flag are separate answers, because a repeated
// distance returns a handle with ok false, while a missing object gives null. Two tests go on to
// solve the graph, since the effect of a value on the figure shows only after ResolveConstraints.
// Pi supplies the expected radians.
double Pi() { return std::acos(-1.0); }

} // namespace

// The number 90 goes in with true as the argument before the last and comes out as 90 * pi / 180 =
// pi/2. The calls in the other tests pass false there, and their values are kept as given.
TEST(GeometryEngineValued, AnglesInDegreesBecomeExactRadians) {
    Figure figure;
    bool ok = false;
    SCGObject edge_object =
        figure.engine.AddAngle(figure.line, figure.other_line, SymScalar(90), ok, 1, 1, true, false);
    ASSERT_TRUE(ok);
    auto* angle = dynamic_cast<SymAngle*>(edge_object.get());
    ASSERT_NE(angle, nullptr);
    EXPECT_DOUBLE_EQ(angle->value().AsDouble(), Pi() / 2);
    // The symbolic quantity is the exact radian value, folded as a value written in radians is:
    // not a decimal, and not a product over 180 that a null or straight angle would not read as
    // one.
    EXPECT_EQ(angle->SymValue().AsString(0), CEString(L"(\u03c0*1/2)"));
    EXPECT_EQ(figure.engine.GetObjectIndex(edge_object), 0);
    // The two lines already carry the 90 degree angle, so ok is not asserted for this second one.
    // Only the symbolic value of the returned edge matters, and the handle has to be non-null for
    // the cast to reach it.
    SCGObject null_angle = figure.engine.AddAngle(figure.line, figure.other_line, SymScalar(0), ok, 1, 1, true, false);
    auto* folded = dynamic_cast<SymAngle*>(null_angle.get());
    ASSERT_NE(folded, nullptr);
    EXPECT_EQ(folded->SymValue().AsString(0), CEString(L"0"));
}

// The sign is read back through the caller's own scalars, so each adder has to let the sign type
// reach them and not just mark a private copy in the edge. An angle gets the range from 0 to pi,
// while a radius and a distance are simply positive.
TEST(GeometryEngineValued, VariableValuesTakeTheSignTypeOfTheirQuantity) {
    Figure figure;
    SymScalar a, b, c;
    ASSERT_TRUE(figure.engine.ParseScalar(CEString("a"), a));
    ASSERT_TRUE(figure.engine.ParseScalar(CEString("b"), b));
    ASSERT_TRUE(figure.engine.ParseScalar(CEString("c"), c));
    bool ok = false;
    figure.engine.AddAngle(figure.line, figure.other_line, a, ok, 1, 1, false, false);
    EXPECT_TRUE(ok);
    EXPECT_EQ(a->Sign(), rv_sign_angle_0_pi);
    figure.engine.AddRadius(figure.circle, b, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(b->Sign(), rv_sign_positive);
    figure.engine.AddDistance(figure.r, figure.line, c, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(c->Sign(), rv_sign_positive);
}

TEST(GeometryEngineValued, DirectionsAndSlopesGiveUnitVectors) {
    struct Case {
        char const* what;
        bool slope;
        double value;
        double x, y;
    };
    // A slope m stands for the vector (1, m) divided by sqrt(1 + m*m). For m = -1 that is (1, -1)
    // / sqrt(2), so both components have the size sqrt(0.5), about 0.7071, and only y is negative.
    double const h = std::sqrt(0.5);
    for (Case const& c :
         {Case{"direction 0", false, 0, 1, 0}, Case{"direction pi/2", false, Pi() / 2, 0, 1},
          Case{"slope -1", true, -1, h, -h}, Case{"slope 1", true, 1, h, h}, Case{"slope 0", true, 0, 1, 0}}) {
        SCOPED_TRACE(c.what);
        Figure figure;
        bool ok = false;
        // Both adders give a SymDirection, so the class alone does not tell how the value was
        // entered. HaveSlope keeps that apart, and the loop checks it in both senses.
        SCGObject edge_object = c.slope ? figure.engine.AddSlope(figure.line, Number(c.value), ok)
                                        : figure.engine.AddDirection(figure.line, Number(c.value), ok, false);
        ASSERT_TRUE(ok);
        auto* direction = dynamic_cast<SymDirection*>(edge_object.get());
        ASSERT_NE(direction, nullptr);
        EXPECT_EQ(direction->HaveSlope(), c.slope);
        // The tolerance is absolute because the expected component is sometimes 0. The cosine of
        // the double nearest pi/2 is about 6e-17, which a relative comparison with 0 would reject.
        EXPECT_NEAR(direction->direction().x.AsDouble(), c.x, 1e-15);
        EXPECT_NEAR(direction->direction().y.AsDouble(), c.y, 1e-15);
    }
}

TEST(GeometryEngineValued, DistancesAndRadiiArePositive) {
    Figure figure;
    bool ok = false;
    // The scalar is a named variable so that its sign can be looked at after the call. The point
    // to point distance below passes a temporary, and there the sign has to be read from the edge.
    SymScalar to_line = Number(2);
    SCGObject point_line = figure.engine.AddDistance(figure.r, figure.line, to_line, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(to_line->Sign(), rv_sign_positive);
    EXPECT_DOUBLE_EQ(dynamic_cast<SymDistance*>(point_line.get())->value().AsDouble(), 2);

    SCGObject point_point = figure.engine.AddDistance(figure.q, figure.r, Number(5), ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(dynamic_cast<SymDistance*>(point_point.get())->SymValue()->Sign(), rv_sign_positive);

    // The same distance again is the graph's refusal: the handle comes back
    // with ok false, and as null from the form without ok.
    SCGObject again = figure.engine.AddDistance(figure.q, figure.r, Number(5), ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(again);
    EXPECT_FALSE(figure.engine.AddDistance(figure.q, figure.r, Number(5)));
    // A different pair of points is accepted, so the refusal just before concerned the repeated
    // pair q, r and not r as such.
    EXPECT_TRUE(figure.engine.AddDistance(figure.p, figure.r, Number(4)));

    SymScalar r = Number(3);
    SCGObject radius = figure.engine.AddRadius(figure.circle, r, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r->Sign(), rv_sign_positive);
    EXPECT_DOUBLE_EQ(dynamic_cast<SymRadius*>(radius.get())->value().AsDouble(), 3);
}

// Both edges hand their two numbers back through as_vector in the order they were passed.
// Components keep their sign, as the -2 shows, unlike distances and radii, which are marked
// positive.
TEST(GeometryEngineValued, VectorConstraintsTakeTheirNumbers) {
    Figure figure;
    bool ok = false;
    SCGObject coordinates = figure.engine.AddCoordinates(figure.q, Number(3), Number(-2), ok);
    ASSERT_TRUE(ok);
    EXPECT_DOUBLE_EQ(coordinates->as_vector().x.AsDouble(), 3);
    EXPECT_DOUBLE_EQ(coordinates->as_vector().y.AsDouble(), -2);
    SCGObject difference = figure.engine.AddVectorDifference(figure.p, figure.r, Number(1), Number(7), ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(dynamic_cast<SymVectorDifference*>(difference.get()), nullptr);
    EXPECT_DOUBLE_EQ(difference->as_vector().x.AsDouble(), 1);
    EXPECT_DOUBLE_EQ(difference->as_vector().y.AsDouble(), 7);
    EXPECT_EQ(figure.engine.GetObjectIndex(difference), 0);
}

TEST(GeometryEngineValued, ProportionalPointsRefuseTheirOwnEnds) {
    Figure figure;
    SCGObject m = figure.Point(1, 0);
    // The flag starts as true, and is set to true again before the second call, so that finding it
    // false proves that this call wrote it.
    bool ok = true;
    // The count is taken before the refused calls and compared after them, so a relation that was
    // built first and then rejected, but left in the graph, would be noticed.
    int const members = figure.Members();
    EXPECT_FALSE(figure.engine.AddPointProportionAlongSegment(figure.p, figure.p, figure.q, Number(0.5), ok));
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_FALSE(figure.engine.AddPointProportionAlongCurve(figure.q, figure.segment, Number(0.5), ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(figure.Members(), members);

    // Along a segment is along its two end points, with the hint [0, 1].
    SymScalar t = Number(0.25);
    // The curve form gives a SymGProportionalpoint when the curve is a segment. For a circle the
    // same method gives a SymAnimation, as the next test expects, so callers cannot rely on one
    // class.
    SCGObject relation = figure.engine.AddPointProportionAlongCurve(m, figure.segment, t, ok);
    ASSERT_TRUE(ok);
    auto* proportional = dynamic_cast<SymGProportionalpoint*>(relation.get());
    ASSERT_NE(proportional, nullptr);
    EXPECT_DOUBLE_EQ(proportional->SymbolicQuantity().RealValue().AsDouble(), 0.25);
    SCReal low, high;
    ASSERT_TRUE(proportional->SymbolicQuantity().SuggestedRealRange(low, high));
    EXPECT_EQ(low.AsDouble(), 0);
    EXPECT_EQ(high.AsDouble(), 1);
    EXPECT_TRUE(figure.engine.ConstraintEngine().members().contains(relation.get()));
}

TEST(GeometryEngineValued, ParametersOnCirclesAreHintedOneTurnOrTheirValue) {
    for (double value : {1.0, 7.0, -2.0}) {
        SCOPED_TRACE(value);
        Figure figure;
        SCGObject m = figure.Point(0, 3);
        bool ok = false;
        SymScalar t = Number(value);
        SCGObject edge_object = figure.engine.AddPointProportionAlongCurve(m, figure.circle, t, ok);
        ASSERT_TRUE(ok);
        auto* animation = dynamic_cast<SymAnimation*>(edge_object.get());
        ASSERT_NE(animation, nullptr);
        SCReal low, high;
        ASSERT_TRUE(animation->SymbolicQuantity().SuggestedRealRange(low, high));
        // The hint runs from 0 to one full turn and is widened just enough to hold the value. For
        // 1 it is [0, 6.283], for 7 it is [0, 7], and for -2 it is [-2, 6.283].
        EXPECT_DOUBLE_EQ(low.AsDouble(), std::min(0.0, value));
        EXPECT_DOUBLE_EQ(high.AsDouble(), std::max(2 * Pi(), value));
    }
}

TEST(GeometryEngineValued, MissingObjectsAreRefusedByEveryAdder) {
    Figure figure;
    SCGObject none;
    int const members = figure.Members();
    bool ok = true;
    // A refusal counts only when the handle is null and ok is false. The adder runs while the
    // argument is evaluated, so ok is already written when the body reads it. Setting it back to
    // true afterwards keeps an old false from passing the next check.
    auto refused = [&](SCGObject const& made) {
        bool const was = !made && !ok;
        ok = true;
        return was;
    };
    EXPECT_TRUE(refused(figure.engine.AddDistance(none, figure.q, Number(1), ok)));
    EXPECT_FALSE(figure.engine.AddDistance(figure.p, none, Number(1)));
    EXPECT_TRUE(refused(figure.engine.AddAngle(figure.line, none, Number(1), ok, 1, 1, false, false)));
    EXPECT_TRUE(refused(figure.engine.AddDirection(none, Number(1), ok, false)));
    EXPECT_TRUE(refused(figure.engine.AddSlope(none, Number(1), ok)));
    EXPECT_TRUE(refused(figure.engine.AddRadius(none, Number(1), ok)));
    EXPECT_TRUE(refused(figure.engine.AddCoordinates(none, Number(1), Number(1), ok)));
    EXPECT_TRUE(refused(figure.engine.AddVectorDifference(figure.p, none, Number(1), Number(1), ok)));
    EXPECT_TRUE(refused(figure.engine.AddPointProportionAlongSegment(none, figure.p, figure.q, Number(1), ok)));
    EXPECT_TRUE(refused(figure.engine.AddPointProportionAlongCurve(figure.r, none, Number(1), ok)));
    // These adders take no ok flag, so a null handle is their whole answer. The missing object is
    // placed first, in the middle or last to cover different argument positions.
    EXPECT_FALSE(figure.engine.AddMidpoint(figure.p, none));
    EXPECT_FALSE(figure.engine.AddPerpendicularLineThroughPoint(none, figure.p));
    EXPECT_FALSE(figure.engine.AddParallelLineThroughPoint(figure.line, none));
    EXPECT_FALSE(figure.engine.AddPerpendicularBisector(none, figure.q));
    EXPECT_FALSE(figure.engine.AddAngleBisector(figure.line, none, 1));
    EXPECT_FALSE(figure.engine.AddCurveTangent(none, figure.p));
    EXPECT_FALSE(figure.engine.AddMidpointConstraint(figure.p, figure.q, none));
    EXPECT_FALSE(figure.engine.AddAngleBisectorConstraint(figure.line, figure.other_line, none, 1, 1));
    EXPECT_FALSE(figure.engine.AddPerpendicularBisectorConstraint(figure.p, none, figure.line));
    EXPECT_FALSE(figure.engine.AddCurveTangentConstraint(figure.circle, figure.p, none));
    // One comparison after all the calls is enough, because any object or constraint left behind
    // by one of them would change the total.
    EXPECT_EQ(figure.Members(), members);
}

TEST(GeometryEngineValued, ValuesThatAreNotFiniteLeaveTheirOutputsMissing) {
    enum Kind { kDistance, kRadius, kAngle };
    struct Case {
        char const* what;
        Kind kind;
        SymScalar value;
    };
    // A symbolic 1/0, a NaN and an infinity reach the engine by different routes, so each is
    // tried. In every case the solve has to survive and leave just the dependent object missing.
    for (Case const& c :
         {Case{"distance 1/0", kDistance, SymScalar(1) / SymScalar(0)},
          Case{"distance NaN", kDistance, Number(std::nan(""))}, Case{"distance infinity", kDistance, Number(HUGE_VAL)},
          Case{"radius NaN", kRadius, Number(std::nan(""))}, Case{"radius 1/0", kRadius, SymScalar(1) / SymScalar(0)},
          Case{"angle NaN", kAngle, Number(std::nan(""))}}) {
        SCOPED_TRACE(c.what);
        Figure figure;
        bool ok = false;
        // p fixed; q placed by the constraint alone, from p.
        figure.engine.AddCoordinates(figure.p, Number(0), Number(0), ok);
        ASSERT_TRUE(ok);
        SCGObject constraint;
        SCGObject output = figure.q;
        if (c.kind == kDistance) {
            constraint = figure.engine.AddDistance(figure.p, figure.q, c.value, ok);
        } else if (c.kind == kRadius) {
            constraint = figure.engine.AddRadius(figure.circle, c.value, ok);
            output = figure.circle;
        } else {
            // The line through p at the angle to a fixed direction.
            figure.engine.AddDirection(figure.line, Number(0), ok, false);
            figure.engine.AddIncidence(figure.p, figure.other_line, ok);
            constraint = figure.engine.AddAngle(figure.line, figure.other_line, c.value, ok, 1, 1, false, false);
            output = figure.other_line;
        }
        // The constraint has to come back even though its value is unusable, because the same
        // handle is given a finite value further down.
        ASSERT_TRUE(constraint);
        // A result of 0 means that the graph could be planned. The bad value is no planning
        // conflict, so it shows only in the output that does not exist and in the count of missing
        // outputs.
        EXPECT_EQ(figure.engine.ResolveConstraints(false), 0);
        EXPECT_FALSE(output->exists());
        EXPECT_GT(figure.engine.ConstraintEngine().missing_outputs(), 0);
        // A finite value brings it back.
        ASSERT_TRUE(figure.engine.SetScalarConstraintValue(constraint, Number(2)));
        EXPECT_EQ(figure.engine.ResolveConstraints(false), 0);
        EXPECT_TRUE(output->exists());
        if (c.kind == kDistance) {
            // The distance fixes how far q lies from p but not in which direction. Since p is at
            // the origin, the length of q's coordinate vector is the quantity to compare with 2.
            EXPECT_NEAR(std::hypot(figure.q->as_point().x.AsDouble(), figure.q->as_point().y.AsDouble()), 2, 1e-9);
        }
    }
}

TEST(GeometryEngineValued, ChangedValuesReachTheVariableEngineBeforeItsNextUse) {
    Figure figure;
    SymScalar a, b;
    ASSERT_TRUE(figure.engine.ParseScalar(CEString("a"), a));
    ASSERT_TRUE(figure.engine.ParseScalar(CEString("b"), b));
    bool ok = false;
    SCGObject radius = figure.engine.AddRadius(figure.circle, a, ok);
    ASSERT_TRUE(ok);
    SymScalar found;
    // The variable engine is fetched again for every lookup, because each change of value may
    // alter which variables it knows.
    ASSERT_TRUE(FreshVariableEngine(figure.engine).FindVariable(CEString("a"), found));
    // A variable in place of a variable, then numbers in place of it and of each other.
    ASSERT_TRUE(figure.engine.SetScalarConstraintValue(radius, b));
    // The scalar a still exists in this test, but no constraint uses it any more, so it must not
    // be found. Having been parsed once is not enough to keep a name known.
    EXPECT_FALSE(FreshVariableEngine(figure.engine).FindVariable(CEString("a"), found));
    EXPECT_TRUE(FreshVariableEngine(figure.engine).FindVariable(CEString("b"), found));
    ASSERT_TRUE(figure.engine.SetScalarConstraintValue(radius, SymScalar(3)));
    EXPECT_FALSE(FreshVariableEngine(figure.engine).FindVariable(CEString("b"), found));
    // Going from 3 to 4 involves no variable, so no lookup could reveal a lost update. The solve
    // and the two readings after it do: the edge's own quantity and the solved radius of the
    // circle must both be 4.
    ASSERT_TRUE(figure.engine.SetScalarConstraintValue(radius, SymScalar(4)));
    figure.engine.ResolveConstraints(false);
    EXPECT_DOUBLE_EQ(dynamic_cast<QuantitativeSymEdge*>(radius.get())->SymbolicQuantity().RealValue().AsDouble(), 4.0);
    EXPECT_DOUBLE_EQ(figure.circle->as_circle().radius.AsDouble(), 4.0);
}
