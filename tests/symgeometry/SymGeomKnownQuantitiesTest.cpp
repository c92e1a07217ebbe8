// Known distances, directions and angles of the symbolic model: graph before
// store, either order of the ends, circles read as their centres, and the
// triangle quantities of three known sides.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "SymGeomFigureTestSupport.h"
#include "SymObjectTestSupport.h"
#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/vertex.h"
#include "symgeometry/StoreAddedVariablesNotifier.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/SymVectorEdges.h"

namespace {

using sym_object_test::Num;
using sym_object_test::Val;

using sym_geom_figure_test::Figure;
using sym_geom_figure_test::Pt;
using sym_geom_figure_test::R;

TEST(SymGeomKnownQuantities, DistanceLookups) {
    Figure f;
    gobject* a = f.Point(0, 0);
    gobject* b = f.Point(3, 4);
    gobject* p = f.Point(0, 2);
    gobject* q = f.Point(5, -1);
    // The drawn radius is what the incidence below turns into a distance: p lies on this circle at
    // (0, 2), so p to the circle reads as 2, the distance from p to the centre.
    gobject* on_circle = f.Circle(0, 0, 2);
    gobject* outer = f.Circle(10, 0, 1);
    gobject* touching = f.Circle(13, 0, 2);
    gobject* big = f.Circle(20, 0, 3);
    gobject* inner = f.Circle(21, 0, 2);
    gobject* lonely = f.Circle(-5, 0, 1);
    gobject* x_axis = f.Line(0, 1, 0);
    f.Edge(new SymDistance(a, b, Num(5), false));
    f.Edge(new gincidence(p, on_circle));
    // Tangent circles have a known centre distance that follows from their radii: 1 + 2 = 3 for
    // the pair lying outside each other, and 3 - 2 = 1 for the pair where one lies inside the
    // other (centres at 20 and 21).
    f.Edge(new gtangency(outer, touching));
    f.Edge(new gtangency(big, inner));
    // The constraint names the centre point and not the circle, yet the last row below finds it by
    // asking for the circle.
    f.Edge(new SymDistance(As<gcircle>(lonely)->centre_point(), a, Num(5), false));
    // Stored positive, while q lies below the axis whose normal points up.
    f.model.AddDistance(q, x_axis, Num(1));
    // The point a is drawn on the axis, so its drawn distance is 0. Getting 7 back shows that the
    // record gives the size, while the drawing gives at most the sign, as for q.
    f.model.AddDistance(a, x_axis, Num(7));
    // A store record never hides the graph's constraint.
    f.model.AddDistance(b, a, Num(99));

    struct Row {
        gobject *first, *second;
        double expected;
    };
    for (Row row :
         {Row{a, b, 5}, Row{b, a, 5}, Row{p, on_circle, 2}, Row{on_circle, p, 2}, Row{outer, touching, 3},
          Row{touching, outer, 3}, Row{big, inner, 1}, Row{q, x_axis, -1}, Row{a, x_axis, 7}, Row{lonely, a, 5}}) {
        SymScalar d;
        // The assertion ends the test on failure, so d is not read unless the lookup wrote it.
        ASSERT_TRUE(f.model.FindDistance(row.first, row.second, d)) << row.expected;
        EXPECT_NEAR(Val(d), row.expected, 1e-12);
    }

    // Failures leave the output alone: no constraint, null, deleted.
    gobject* dead = f.Point(7, 7);
    // Recorded while the point is still alive, so the refusals below come from its deleted state
    // and not from a lack of data.
    f.model.AddDistance(dead, a, Num(3));
    dead->set_edit_state(gobject::kDeleted);
    SymScalar untouched = Num(42);
    // The third member of these rows is a filler that nothing reads; success is judged by the
    // return value and the 42 that must survive.
    for (Row row : {Row{a, p, 0}, Row{nullptr, a, 0}, Row{a, nullptr, 0}, Row{dead, a, 0}, Row{a, dead, 0}}) {
        EXPECT_FALSE(f.model.FindDistance(row.first, row.second, untouched));
        EXPECT_EQ(Val(untouched), 42);
    }
    EXPECT_EQ(f.model.FindDistanceConstraint(a, dead), nullptr);
}

TEST(SymGeomKnownQuantities, DirectionAndSlope) {
    Figure f;
    gobject* by_angle = f.Line(0, 1, 0);
    gobject* by_slope = f.Line(1, 0, 0);
    gobject* free_line = f.Line(1, 0, 3);
    // The last argument decides how the number is read: false stores an angle, true a slope. The
    // two are not converted into each other, so each lookup succeeds for its own kind and fails
    // for the other.
    f.Edge(new SymDirection(by_angle, Num(0.5), false));
    f.Edge(new SymDirection(by_slope, Num(2), true));
    SymScalar angle = Num(-1), slope = Num(-1);
    EXPECT_TRUE(f.model.FindDirection(by_angle, angle));
    EXPECT_NEAR(Val(angle), 0.5, 1e-15);
    EXPECT_FALSE(f.model.FindSlope(by_angle, slope));
    EXPECT_EQ(Val(slope), -1);
    EXPECT_TRUE(f.model.FindSlope(by_slope, slope));
    EXPECT_EQ(Val(slope), 2);
    // The successful lookup above wrote 0.5, so the marker is set again before the failures are
    // checked.
    angle = Num(-1);
    // The cast gives the braced list a single element type; a bare nullptr would stop it from
    // being deduced.
    for (gobject* g : {by_slope, free_line, static_cast<gobject*>(nullptr)}) {
        EXPECT_FALSE(f.model.FindDirection(g, angle));
        EXPECT_EQ(Val(angle), -1);
    }
}

TEST(SymGeomKnownQuantities, CorrectedAnglesAndTheirReversal) {
    struct Row {
        double ax, ay, value, stored;
    };
    // A given angle that points against the drawn direction from a to b is moved by pi. From (1,
    // 0) to the origin the drawing points at pi, so 0.1 is stored as 0.1 + pi. From (-1, 0) it
    // points at 0, so 0.1 stays and 4.0 becomes 4.0 - pi, about 0.858.
    for (Row row : {Row{1, 0, 0.1, 0.1 + M_PI}, Row{-1, 0, 0.1, 0.1}, Row{-1, 0, 4.0, 4.0 - M_PI}}) {
        Figure f;
        gobject* a = f.Point(row.ax, row.ay);
        gobject* b = f.Point(0, 0);
        f.model.AddCorrectedAngle(a, b, Num(row.value));
        EXPECT_TRUE(f.model.Changed());
        SymScalar angle;
        ASSERT_TRUE(f.model.FindAngleFromConstraint(a, b, angle));
        EXPECT_NEAR(Val(angle), row.stored, 1e-12) << row.ax << " " << row.value;
        // Asked the other way round between points: turned by pi.
        ASSERT_TRUE(f.model.FindAngleFromConstraint(b, a, angle));
        // The turn is added without bringing the result back into one revolution: the first row
        // gives 0.1 + 2 pi, about 6.383. Callers that compare angles must allow for that.
        EXPECT_NEAR(Val(angle), row.stored + M_PI, 1e-12);
        // Both orders reach the same constraint, so the turn by pi is made while reading and not
        // kept as a second record.
        EXPECT_EQ(f.model.FindAngleConstraint(a, b), f.model.FindAngleConstraint(b, a));
    }

    // Between lines: negated, and the graph's angle before the store's.
    Figure f;
    gobject* l1 = f.Line(0, 1, 0);
    gobject* l2 = f.Line(std::sin(0.3), std::cos(0.3), 0);
    gobject* l3 = f.Line(1, 0, 0);
    f.model.AddAngle(l1, l2, Num(0.3));
    f.model.AddAngle(l1, l3, Num(0.7));
    SymScalar angle = Num(9);
    ASSERT_TRUE(f.model.FindAngleFromConstraint(l2, l1, angle));
    EXPECT_NEAR(Val(angle), -0.3, 1e-15);
    // This edge runs from l3 to l1, so asking from l1 to l3 gives -1.2. The 0.7 stored for the
    // same pair is passed over.
    edge* graph = f.Edge(new SymAngle(l3, l1, SymScalarAngle(Num(1.2), false, false)));
    EXPECT_EQ(f.model.FindAngleConstraint(l1, l3), graph);
    ASSERT_TRUE(f.model.FindAngleFromConstraint(l1, l3, angle));
    EXPECT_NEAR(Val(angle), -1.2, 1e-15);
    angle = Num(9);
    // Both lines have a known angle to l1, but the lookup wants a constraint between the two lines
    // themselves and does not chain through a third.
    EXPECT_FALSE(f.model.FindAngleFromConstraint(l2, l3, angle));
    EXPECT_FALSE(f.model.FindAngleFromConstraint(nullptr, l3, angle));
    EXPECT_EQ(Val(angle), 9);
}

TEST(SymGeomKnownQuantities, TriangleFromKnownSides) {
    struct Row {
        double ab, bc, ca, radius, area;
    };
    // The expected values follow from Heron's formula and R = abc / (4 * area): sides 3, 4, 5 give
    // area 6 and 60 / 24 = 2.5, and sides 5, 5, 6 give area 12 and 150 / 48 = 25 / 8.
    for (Row row :
         {Row{3, 4, 5, 2.5, 6}, Row{2, 2, 2, 2 / std::sqrt(3.0), std::sqrt(3.0)}, Row{5, 5, 6, 25.0 / 8, 12}}) {
        Figure f;
        // The same drawing serves each row, with sides 1, sqrt(2) and 1, so the expected results
        // can come from the known lengths alone.
        gobject* a = f.Point(0, 0);
        gobject* b = f.Point(1, 0);
        gobject* c = f.Point(0, 1);
        f.Edge(new SymDistance(a, b, Num(row.ab), false));
        // One side comes from the store, with its ends reversed, and two from the graph, so a
        // single triangle mixes both sources.
        f.model.AddDistance(c, b, Num(row.bc));
        f.Edge(new SymDistance(a, c, Num(row.ca), false));
        SymScalar radius, area;
        ASSERT_TRUE(f.model.FindCircumcircleRadius(a, b, c, radius));
        ASSERT_TRUE(f.model.FindArea(c, a, b, area));
        EXPECT_NEAR(Val(radius), row.radius, 1e-12);
        EXPECT_NEAR(Val(area), row.area, 1e-12);
    }

    Figure f;
    gobject* a = f.Point(0, 0);
    gobject* b = f.Point(1, 0);
    gobject* c = f.Point(2, 0);
    f.model.AddDistance(a, b, Num(1));
    f.model.AddDistance(b, c, Num(1));
    SymScalar untouched = Num(42);
    // The side from a to c is not known yet. It could be read off the drawing, but the lookup does
    // not fall back on that.
    EXPECT_FALSE(f.model.FindCircumcircleRadius(a, b, c, untouched));
    EXPECT_FALSE(f.model.FindArea(a, b, c, untouched));
    EXPECT_EQ(Val(untouched), 42);
    // Collinear: the radius is not finite, the area zero, and nothing crashes.
    f.model.AddDistance(a, c, Num(2));
    SymScalar radius, area;
    ASSERT_TRUE(f.model.FindCircumcircleRadius(a, b, c, radius));
    ASSERT_TRUE(f.model.FindArea(a, b, c, area));
    // The formula divides 1 * 1 * 2 by four times a zero area. The lookup still reports success,
    // so a true result does not promise a finite radius.
    EXPECT_FALSE(radius.RealValue().IsFinite());
    EXPECT_EQ(Val(area), 0);
}

TEST(SymGeomKnownQuantities, IntermediateDistancesAreRecordedOnceConstructed) {
    Figure f;
    gobject* a = f.Point(0, 0);
    gobject* b = f.Point(3, 4);
    gobject* circle = f.Circle(6, 8, 1);
    gobject* line = f.Line(0, 1, -2);
    // The constructed state of the objects decides whether a distance is recorded; c and d further
    // down lack it and show the other branch.
    for (gobject* g : {a, b, circle, line}) g->set_state_bit(gobject::kBitConstructed, true);

    // Starts as true so that the first call has to write false itself.
    bool found = true;
    SymScalar first = f.model.FindOrAddIntermediateDistancePP(a, b, found);
    EXPECT_FALSE(found);
    EXPECT_NEAR(Val(first), 5, 1e-12);
    SymScalar again = f.model.FindOrAddIntermediateDistancePP(b, a, found);
    EXPECT_TRUE(found);
    // Equal printed text shows that the second call handed back the same variable, not a new one
    // of equal value.
    EXPECT_EQ(again.AsString(15), first.AsString(15));
    // A circle stands for its centre.
    SymScalar to_circle = f.model.FindOrAddIntermediateDistancePP(circle, a, found);
    EXPECT_FALSE(found);
    EXPECT_NEAR(Val(to_circle), 10, 1e-12);

    // Below the line y = 2 whose normal points up: negative, then recorded.
    SymScalar below = f.model.FindOrAddIntermediateDistancePL(a, line, found);
    EXPECT_FALSE(found);
    EXPECT_NEAR(Val(below), -2, 1e-12);
    SymScalar stored = f.model.FindOrAddIntermediateDistancePL(a, line, found);
    EXPECT_TRUE(found);
    EXPECT_NEAR(Val(stored), -2, 1e-12);

    // Not constructed: a new variable each time, nothing recorded.
    gobject* c = f.Point(1, 0);
    gobject* d = f.Point(1, 2);
    SymScalar one = f.model.FindOrAddIntermediateDistancePP(c, d, found);
    SymScalar two = f.model.FindOrAddIntermediateDistancePP(c, d, found);
    // The flag was left true by the line lookup, and it is checked after the second call for c and
    // d: the first of the two left nothing to find.
    EXPECT_FALSE(found);
    EXPECT_NEAR(Val(one), 2, 1e-12);
    EXPECT_NE(one.AsString(15), two.AsString(15));
    EXPECT_EQ(f.model.FindDistanceConstraint(c, d), nullptr);
}

TEST(SymGeomKnownQuantities, ArbitraryPolarPointRecordsItsPlacement) {
    Figure f;
    SCGObject a(new SymGPoint(nullptr, Pt(1, 1)));
    SCGObject b(new SymGPoint(nullptr, Pt(1, 3)));
    f.Keep(a);
    f.Keep(b);
    // No distance or angle is added by hand here, so what the lookups below find was recorded
    // while the points were placed. From (1, 1) to (1, 3) the length is 2 and the direction pi /
    // 2.
    f.model.CreateArbitraryPoint(a);
    f.model.CreateArbitraryPoint(b);
    SymScalar d, theta;
    ASSERT_TRUE(f.model.FindDistance(b.get(), a.get(), d));
    EXPECT_NEAR(Val(d), 2, 1e-12);
    EXPECT_TRUE(d->IsVariable());
    ASSERT_TRUE(f.model.FindAngleFromConstraint(a.get(), b.get(), theta));
    EXPECT_NEAR(Val(theta), M_PI / 2, 1e-12);
    ASSERT_TRUE(f.model.FindAngleFromConstraint(b.get(), a.get(), theta));
    EXPECT_NEAR(Val(theta), 3 * M_PI / 2, 1e-12);
}

TEST(SymGeomKnownQuantities, CoordinatesAndTheDirectionTheyGive) {
    Figure f;
    gobject* a = f.Point(0, 0);
    gobject* b = f.Point(1, 1);
    gobject* c = f.Point(2, 0);
    gobject* d = f.Point(5, 5);
    gobject* line = f.Line(0, 1, 0);
    f.model.AddCoordinates(a, SymPoint(Num(0), Num(0)));
    f.model.AddCoordinates(b, SymPoint(Num(1), Num(1)));
    f.model.AddCoordinates(c, SymPoint(Num(7), Num(7)));
    // The line gets coordinates as well, so its refusal further down is due to its kind and not to
    // missing data.
    f.model.AddCoordinates(line, SymPoint(Num(0), Num(0)));
    EXPECT_TRUE(f.model.Changed());
    // The graph's coordinates win over the store's.
    f.Edge(new SymCoordinates(c, SymVector(Num(2), Num(0), false)));

    SymPoint pa(Num(-1), Num(-1)), pb = pa, pc = pa;
    ASSERT_TRUE(f.model.FindCoordinates(a, b, c, pa, pb, pc));
    EXPECT_EQ(Val(pb.x()), 1);
    EXPECT_EQ(Val(pc.x()), 2);
    // The three-object form stops at the first failure, earlier ones written.
    pa = pb = pc = SymPoint(Num(-1), Num(-1));
    // The point d is drawn at (5, 5) but has no recorded coordinates, and the drawing does not
    // stand in for them. The third object is not reached, although c is known.
    EXPECT_FALSE(f.model.FindCoordinates(a, d, c, pa, pb, pc));
    EXPECT_EQ(Val(pa.x()), 0);
    EXPECT_EQ(Val(pb.x()), -1);
    EXPECT_EQ(Val(pc.x()), -1);

    // (0, 0) to (1, 1): pi/4 through a new intermediate angle, recorded once.
    int stored = f.model.StoredValues().count();
    SymScalar angle = Num(9);
    ASSERT_TRUE(f.model.FindAngleFromConstraint(a, b, angle));
    EXPECT_NEAR(Val(angle), M_PI / 4, 1e-15);
    EXPECT_TRUE(angle->IsVariable());
    EXPECT_EQ(f.model.StoredValues().count(), stored + 1);
    SymScalar again;
    ASSERT_TRUE(f.model.FindAngleFromConstraint(a, b, again));
    EXPECT_EQ(again.AsString(15), angle.AsString(15));
    ASSERT_TRUE(f.model.FindAngleFromConstraint(b, a, again));
    EXPECT_NEAR(Val(again), 5 * M_PI / 4, 1e-15);
    // The reversed question adds pi to the recorded angle, pi / 4 + pi = 5 pi / 4, and stores
    // nothing more.
    EXPECT_EQ(f.model.StoredValues().count(), stored + 1);
    // From the graph's coordinates of c: straight along x, angle 0.
    ASSERT_TRUE(f.model.FindAngleFromConstraint(a, c, again));
    // With the store's (7, 7) for c this would have been pi / 4; the graph's (2, 0) gives 0.
    EXPECT_NEAR(Val(again), 0, 1e-15);

    // Failures write nothing: unknown coordinates, not two points, null, deleted.
    gobject* dead = f.Point(3, 3);
    f.model.AddCoordinates(dead, SymPoint(Num(3), Num(3)));
    dead->set_edit_state(gobject::kDeleted);
    angle = Num(9);
    SymPoint untouched(Num(-1), Num(-1));
    for (gobject* g : {d, line, dead, static_cast<gobject*>(nullptr)}) {
        EXPECT_FALSE(f.model.FindAngleFromConstraint(a, g, angle));
        EXPECT_FALSE(f.model.FindAngleFromConstraint(g, a, angle));
        // The line does have coordinates, so the single lookup is not expected to fail for it.
        if (g != line) {
            EXPECT_FALSE(f.model.FindCoordinates(g, untouched));
        }
    }
    EXPECT_EQ(Val(angle), 9);
    EXPECT_EQ(Val(untouched.x()), -1);
    // A plain numeric coordinates constraint has no symbolic vector.
    f.Edge(new gcoordinates(d, s_vector(R(5), R(5))));
    // The constraint is found even though its values cannot be read symbolically, so a non-null
    // result here does not mean that FindCoordinates will succeed.
    EXPECT_NE(f.model.FindCoordinateConstraint(d), nullptr);
    EXPECT_FALSE(f.model.FindCoordinates(d, untouched));
}

} // namespace
