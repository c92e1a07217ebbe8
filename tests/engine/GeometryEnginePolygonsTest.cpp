// Regular n-gons, polygons and curve approximations built through the engine:
// exact area and perimeter, the side count and its resizing, the places of the
// vertices, and the stretches that a count with a variable leaves open.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineEvaluator.h"
#include "engine/GeometryEngineHandlers.h"
#include "geometry/edge.h"
#include "geometry/edgeCurve.h"
#include "symgeometry/SymConstructPolygon.h"
#include "symgeometry/SymGCurveApproximation.h"
#include "symgeometry/SymGNgon.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGPolygon.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Refreshes the numeric value before reading it, so the checks compare what the symbolic
// expression evaluates to now and not a number stored earlier.
double Value(SymScalar s) {
    s.RefreshRealValue();
    return s.RealValue().AsDouble();
}

// A test figure that owns its engine. Two figures in one test therefore have separate member
// lists, which keeps the segment counts of one out of the other.
struct Figure {
    GeometryEngine engine;

    SCGObject Point(int x, int y) {
        SymScalar sx(x), sy(y);
        return engine.AddPoint(sx, sy, false);
    }
    SymGeometryConstructor* Constructor() { return engine.SymbolicConstructor(); }
    // Live segments joining a and b, either way round.
    int SidesBetween(gobject* a, gobject* b) {
        // Counts matches instead of stopping at the first, so a side built twice shows up as 2 and
        // a missing side as 0.
        int n = 0;
        for_each_live(engine.ConstraintEngine().members(), [&](gobject* g) {
            // The type is checked before the cast, because the member list also holds points,
            // n-gons and other objects.
            if (g->type() != kTypeSegment) return;
            auto* s = As<gsegment>(g);
            if ((s->point1() == a && s->point2() == b) || (s->point1() == b && s->point2() == a)) ++n;
        });
        return n;
    }
    int Segments() {
        int n = 0;
        for_each_live(engine.ConstraintEngine().members(), [&](gobject* g) { n += g->type() == kTypeSegment; });
        return n;
    }
    // Gives the engine a creation handler. The tests that grow or shrink a figure call this right
    // after making it, before the n-gon or chain is added.
    void Handle() { engine.SetObjectCreationHandler(std::make_unique<SCObjectCreationHandler>()); }
    // Adds an n-gon and hands back a plain pointer. The local handle ends with this call, so the
    // pointer depends on the engine's hold on the object and must not be used after the figure is
    // gone. The cast gives null when nothing suitable was made, which callers check first.
    SymGNgon* Ngon(SCGObject const& centre, SCGObject const& vertex, SymScalar count) {
        bool added = false;
        SCGObject made = engine.AddNgon(centre, vertex, count, added);
        EXPECT_TRUE(added);
        return dynamic_cast<SymGNgon*>(made.get());
    }
};

// Makes a scalar that has a name as well as a number. Used as a count it gives a definite number
// of vertices, yet CountIsNumeric() is false, and this is what keeps the closing side open.
SymScalar Variable(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

// Sets the count and then brings the geometry into line with it. The order matters: the second
// call compares what is built with the count, so calling it first would work from the old number.
void Resize(SymGNgon* ngon, GeometryEngine& engine, double value) {
    ngon->SetCountRealValue(SCReal(value));
    ngon->PerhapsAddOrRemoveGeometry(&engine);
}

} // namespace

TEST(GeometryEnginePolygons, SquareSidesFollowTheSignConvention) {
    Figure f;
    SCGObject a = f.Point(0, 0), b = f.Point(1, 0), c = f.Point(1, 1), d = f.Point(0, 1);
    gpoint* ccw[] = {As<gpoint>(a.get()), As<gpoint>(b.get()), As<gpoint>(c.get()), As<gpoint>(d.get())};
    // A side contributes (x2 - x1) * (y1 + y2) / 2. The bottom side has y = 0 and the upright
    // sides have no change in x, so they give 0. The top side runs from (1,1) to (0,1) and gives
    // -1 * 2 / 2 = -1. A counter-clockwise walk thus sums to a negative number.
    const double expected[] = {0, 0, -1, 0};
    double sum = 0;
    for (int i = 0; i < 4; ++i) {
        SymGPolygonSegment side(f.Constructor(), ccw[i], ccw[(i + 1) % 4]);
        EXPECT_DOUBLE_EQ(Value(side.AreaContribution()), expected[i]) << "side " << i;
        EXPECT_DOUBLE_EQ(Value(side.PerimeterContribution()), 1.0);
        sum += Value(side.AreaContribution());
    }
    EXPECT_DOUBLE_EQ(sum, -1.0);

    // The corner polygon and the side polygon, in both orientations.
    for (bool clockwise : {false, true}) {
        SCGObject corner_polygon(new SymGPolygon(f.Constructor()));
        auto* polygon = As<SymGPolygon>(corner_polygon.get());
        gob_list corners;
        for (int i = 0; i < 4; ++i) {
            // Going through the corners backwards flips the sign of the side sum, yet the area
            // expected below is 1 both times: the measured area does not depend on orientation.
            gpoint* p = ccw[clockwise ? 3 - i : i];
            polygon->points().add(p);
            corners.add(p);
        }
        EXPECT_DOUBLE_EQ(Value(polygon->Area()), 1.0);
        EXPECT_DOUBLE_EQ(Value(polygon->Perimeter()), 4.0);
        bool ok = false;
        SCGObject sided = f.engine.MakePolygonFromPointList(corners, ok);
        ASSERT_TRUE(ok);
        EXPECT_DOUBLE_EQ(Value(f.engine.MeasureArea(sided)), 1.0);
        EXPECT_DOUBLE_EQ(Value(f.engine.MeasurePerimeter(sided)), 4.0);
    }

    // Without corners, and with one: nothing to measure.
    SCGObject empty(new SymGPolygon(f.Constructor()));
    EXPECT_DOUBLE_EQ(Value(As<SymGPolygon>(empty.get())->Area()), 0.0);
    EXPECT_DOUBLE_EQ(Value(As<SymGPolygon>(empty.get())->Perimeter()), 0.0);
    As<SymGPolygon>(empty.get())->points().add(ccw[0]);
    EXPECT_DOUBLE_EQ(Value(As<SymGPolygon>(empty.get())->Area()), 0.0);

    // Two points make no polygon.
    gob_list two;
    two.add(ccw[0]);
    two.add(ccw[1]);
    // Starts as true so that the check below passes only if the call itself writes false.
    bool ok = true;
    f.engine.MakePolygonFromPointList(two, ok);
    EXPECT_FALSE(ok);
}

TEST(GeometryEnginePolygons, KnownDistanceReplacesTheCoordinateDistance) {
    Figure f;
    SCGObject a = f.Point(0, 0), b = f.Point(3, 0), c = f.Point(0, 4);
    // The points stand 3 apart, so the 7 can reach the perimeter only through the distance stored
    // in the model.
    f.engine.SymbolicModel().AddDistance(a.get(), b.get(), Variable("d", 7));
    SCGObject polygon(new SymGPolygon(f.Constructor()));
    for (SCGObject const& p : {a, b, c}) As<SymGPolygon>(polygon.get())->points().add(p.get());
    // 7 for the constrained side, 5 and 4 from the coordinates.
    EXPECT_DOUBLE_EQ(Value(As<SymGPolygon>(polygon.get())->Perimeter()), 16.0);
    // The area still comes from the coordinates, 3 * 4 / 2 = 6; a base of 7 would have given 14.
    EXPECT_DOUBLE_EQ(Value(As<SymGPolygon>(polygon.get())->Area()), 6.0);
}

TEST(GeometryEnginePolygons, SideCountIsRoundedDownAndBounded) {
    Figure f;
    SymGNgon* ngon = f.Ngon(f.Point(0, 0), f.Point(1, 0), SymScalar(5));
    ASSERT_NE(ngon, nullptr);
    // Fractions are cut, so 7.9 gives 7, and the result is then held between 3 and kMaxCount: 2.5
    // becomes 2 and is raised to 3. NaN also ends at the lower bound.
    const struct {
        double value;
        int count;
    } cases[] = {{7.9, 7},
                 {3.0, 3},
                 {2.5, 3},
                 {-4.2, 3},
                 {1e9, SymGNgon::kMaxCount},
                 {std::numeric_limits<double>::quiet_NaN(), 3}};
    for (auto const& c : cases) {
        ngon->SetCountRealValue(SCReal(c.value));
        EXPECT_EQ(ngon->side_count(), c.count) << c.value;
        // The bounded whole number is written back into the count itself, so expressions that use
        // the count see the same value as side_count().
        EXPECT_DOUBLE_EQ(ngon->count.RealValue().AsDouble(), c.count) << c.value;
    }

    // Counts the engine raises to a triangle or rounds down; counts it refuses.
    const struct {
        double value;
        int vertices;
    } made[] = {{2, 3}, {0, 3}, {-1, 3}, {5.7, 5}, {6, 6}};
    for (auto const& m : made) {
        Figure g;
        SymGNgon* n = g.Ngon(g.Point(0, 0), g.Point(2, 0), SymScalar(SCReal(m.value)));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->side_count(), m.vertices) << m.value;
        // Vertices are numbered from 0, so a count of 5.7 is cut to 5 and gives the indices 0 to
        // 4.
        EXPECT_EQ(n->highest_index, m.vertices - 1);
        EXPECT_NE(n->GetPoint(m.vertices - 1), nullptr);
        EXPECT_EQ(g.Segments(), m.vertices) << "every side once, the closing side included";
        EXPECT_TRUE(n->closing_side_present);
        EXPECT_FALSE(n->PerhapsNeedsGeometryAddedOrRemoved());
    }
    // Adding an n-gon is stricter than changing its count: 1e9 is cut to kMaxCount by
    // SetCountRealValue, but here it is refused and no object comes back.
    for (double refused : {1e9, std::numeric_limits<double>::infinity()}) {
        Figure g;
        bool added = true;
        SCGObject none = g.engine.AddNgon(g.Point(0, 0), g.Point(2, 0), SymScalar(SCReal(refused)), added);
        EXPECT_FALSE(added);
        EXPECT_FALSE(none);
    }
}

TEST(GeometryEnginePolygons, PlainCountGrowsAndShrinksWithOneClosingSide) {
    Figure f;
    f.Handle();
    SymGNgon* ngon = f.Ngon(f.Point(0, 0), f.Point(4, 0), SymScalar(5));
    ASSERT_NE(ngon, nullptr);
    // A resize that changes nothing keeps the one closing side.
    ngon->PerhapsAddOrRemoveGeometry(&f.engine);
    EXPECT_EQ(f.SidesBetween(ngon->GetPoint(4), ngon->GetPoint(0)), 1);

    // Growing from 5 to 7 has to remove the closing side 4-0 before the ring is right again. Sides
    // 4-5, 5-6 and 6-0 take its place, so the total is 5 - 1 + 3 = 7.
    Resize(ngon, f.engine, 7);
    EXPECT_EQ(ngon->highest_index, 6);
    EXPECT_EQ(ngon->highest_created_index, 6);
    EXPECT_EQ(f.SidesBetween(ngon->GetPoint(4), ngon->GetPoint(0)), 0);
    EXPECT_EQ(f.SidesBetween(ngon->GetPoint(4), ngon->GetPoint(5)), 1);
    EXPECT_EQ(f.SidesBetween(ngon->GetPoint(5), ngon->GetPoint(6)), 1);
    EXPECT_EQ(f.SidesBetween(ngon->GetPoint(6), ngon->GetPoint(0)), 1);
    EXPECT_EQ(f.Segments(), 7);

    // With a plain count, shrinking really deletes: vertices 5 and 6 go together with their sides,
    // their indices look up to null, and side 4-0 is made again.
    Resize(ngon, f.engine, 5);
    EXPECT_EQ(ngon->highest_index, 4);
    EXPECT_EQ(ngon->highest_created_index, 4);
    EXPECT_EQ(ngon->GetPoint(5), nullptr);
    EXPECT_EQ(ngon->GetPoint(6), nullptr);
    EXPECT_EQ(f.SidesBetween(ngon->GetPoint(4), ngon->GetPoint(0)), 1);
    EXPECT_EQ(f.Segments(), 5);

    // Vertex positions: index 1 is vertex 0 turned by -2pi/5, index -1 is vertex 4.
    SymPoint one = ngon->PointLocation(SymScalar(1));
    // Vertex 0 is at (4,0) about the origin, so the radius is 4. Indices run clockwise, which
    // makes the y of vertex 1 negative.
    EXPECT_NEAR(Value(one.x()), 4 * std::cos(2 * kPi / 5), 1e-12);
    EXPECT_NEAR(Value(one.y()), -4 * std::sin(2 * kPi / 5), 1e-12);
    // Index -1 turns the other way, by +72 degrees. That is the same place as vertex 4, turned by
    // -288 degrees.
    SymPoint last = ngon->PointLocation(SymScalar(-1));
    s_point four = ngon->GetPoint(4)->as_point();
    EXPECT_NEAR(Value(last.x()), four.x.AsDouble(), 1e-12);
    EXPECT_NEAR(Value(last.y()), four.y.AsDouble(), 1e-12);
}

// An n-gon taken to 2n vertices and back is the fresh n-gon again: the same
// members in the same order and degrees, and, solved, the same area,
// perimeter and vertex places to the last bit.
TEST(GeometryEnginePolygons, ResizedThereAndBackEqualsAFreshNgon) {
    for (int n : {3, 6, 11}) {
        Figure fresh, resized;
        fresh.Handle();
        resized.Handle();
        SymGNgon* a = fresh.Ngon(fresh.Point(1, 2), fresh.Point(4, 6), SymScalar(n));
        SymGNgon* b = resized.Ngon(resized.Point(1, 2), resized.Point(4, 6), SymScalar(n));
        ASSERT_TRUE(a && b);
        Resize(b, resized.engine, 2 * n);
        Resize(b, resized.engine, n);
        // Records type and graph degree in list order, so the comparison also catches a member
        // that was put back in a different place or left with an extra edge.
        auto members = [](Figure& f) {
            std::vector<std::pair<int, int>> seen;
            for_each_live(f.engine.ConstraintEngine().members(),
                          [&](gobject* g) { seen.emplace_back(g->type(), g->graph_degree()); });
            return seen;
        };
        // Both figures are solved before anything is measured, since the exact comparisons below
        // need positions that went through the same solve.
        ASSERT_EQ(fresh.engine.ResolveConstraints(false), resized.engine.ResolveConstraints(false));
        EXPECT_EQ(members(fresh), members(resized)) << n;
        // Compared with EXPECT_EQ and no tolerance: a difference in the order of the arithmetic
        // could already show in the last bits.
        EXPECT_EQ(Value(a->Area()), Value(b->Area())) << n;
        EXPECT_EQ(Value(a->Perimeter()), Value(b->Perimeter())) << n;
        EXPECT_EQ(Value(fresh.engine.MeasureArea(SCGObject(a))), Value(resized.engine.MeasureArea(SCGObject(b))));
        EXPECT_EQ(b->highest_created_index, n - 1);
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(a->GetPoint(i) && b->GetPoint(i)) << n << " " << i;
            s_point p = a->GetPoint(i)->as_point(), q = b->GetPoint(i)->as_point();
            EXPECT_EQ(p.x.AsDouble(), q.x.AsDouble()) << n << " " << i;
            EXPECT_EQ(p.y.AsDouble(), q.y.AsDouble()) << n << " " << i;
        }
    }
}

TEST(GeometryEnginePolygons, ExpressionCountKeepsVerticesAboveItsRange) {
    Figure f;
    f.Handle();
    // The value 8 builds vertices 0 to 7, but because the count contains a variable the side from
    // 7 back to 0 is left out.
    SymGNgon* ngon = f.Ngon(f.Point(0, 0), f.Point(1, 0), Variable("k", 8));
    ASSERT_NE(ngon, nullptr);
    EXPECT_FALSE(ngon->CountIsNumeric());
    EXPECT_FALSE(ngon->closing_side_present);
    EXPECT_EQ(f.SidesBetween(ngon->GetPoint(7), ngon->GetPoint(0)), 0);

    // The two indices part here. highest_index follows the count down to 4, while
    // highest_created_index stays at 7 because vertices 5 to 7 are kept for a later rise of the
    // variable.
    Resize(ngon, f.engine, 5);
    EXPECT_EQ(ngon->highest_index, 4);
    EXPECT_EQ(ngon->highest_created_index, 7);
    for (int i = 5; i <= 7; ++i) EXPECT_NE(ngon->GetPoint(i), nullptr) << i;
    EXPECT_TRUE(ngon->IndexInRange(4));
    EXPECT_FALSE(ngon->IndexInRange(5));
    int low = -1, high = -1;
    // The open stretch is reported by its two end indices, lower one first: it lies between vertex
    // 4, the last in range, and vertex 0.
    ASSERT_TRUE(ngon->IndeterminateSegment(low, high));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 4);
    EXPECT_TRUE(ngon->IsIndeterminateSegment(4, 0));
    EXPECT_TRUE(ngon->IsIndeterminateSegment(0, 4));
    // Taken while the count is 5, so that going back to 8 can be shown to add no segments.
    const int segments = f.Segments();

    Resize(ngon, f.engine, 8);
    EXPECT_EQ(ngon->highest_index, 7);
    EXPECT_EQ(f.Segments(), segments) << "the kept vertices are reused";

    // A count that becomes a plain number closes the n-gon.
    ngon->count = SymScalar(8);
    ngon->PerhapsAddOrRemoveGeometry(&f.engine);
    EXPECT_TRUE(ngon->closing_side_present);
    EXPECT_EQ(f.SidesBetween(ngon->GetPoint(7), ngon->GetPoint(0)), 1);
    EXPECT_FALSE(ngon->IsIndeterminateSegment(7, 0));
}

TEST(GeometryEnginePolygons, CountEdgeResizesBeforeTheSolve) {
    Figure f;
    f.Handle();
    SymGNgon* ngon = f.Ngon(f.Point(0, 0), f.Point(3, 0), SymScalar(4));
    ASSERT_NE(ngon, nullptr);
    // Nothing constrains the count yet, so there is nothing to resize and the call reports false.
    EXPECT_FALSE(f.engine.PerhapsResizeNgons());
    bool added = false;
    f.engine.AddSideCount(SCGObject(ngon), SymScalar(6), added);
    EXPECT_TRUE(added);
    EXPECT_TRUE(f.engine.PerhapsResizeNgons());
    EXPECT_EQ(ngon->side_count(), 6);
    EXPECT_EQ(ngon->highest_index, 5);
    EXPECT_EQ(f.SidesBetween(ngon->GetPoint(5), ngon->GetPoint(0)), 1);
    EXPECT_EQ(f.Segments(), 6);
    // A second call finds count and geometry in agreement and reports no change, so calling it
    // repeatedly settles.
    EXPECT_FALSE(f.engine.PerhapsResizeNgons());
    EXPECT_EQ(f.engine.ResolveConstraints(false), 0);
    // Six triangles from the centre with two sides of 3 and an angle of 60 degrees: 6 * 9 * 0.8660
    // / 2, about 23.38.
    EXPECT_NEAR(Value(f.engine.MeasureArea(SCGObject(ngon))), 6 * 9 * std::sin(2 * kPi / 6) / 2, 1e-9);
}

TEST(GeometryEnginePolygons, RegularMeasuresAndSides) {
    Figure f;
    SymGNgon* square = f.Ngon(f.Point(0, 0), f.Point(3, 0), SymScalar(4));
    ASSERT_NE(square, nullptr);
    // A chord of a circle of radius 3 over a quarter turn is 2 * 3 * sin(45 degrees), about 4.243.
    // Its square is the area of 18 expected below.
    const double side = 2 * 3 * std::sin(kPi / 4);
    EXPECT_NEAR(Value(square->SideLength()), side, 1e-12);
    EXPECT_NEAR(Value(square->Perimeter()), 4 * side, 1e-12);
    EXPECT_NEAR(Value(square->Area()), 18.0, 1e-12);
    EXPECT_NEAR(Value(f.engine.MeasureArea(SCGObject(square))), 18.0, 1e-12);
    EXPECT_NEAR(Value(f.engine.MeasurePerimeter(SCGObject(square))), 4 * side, 1e-12);

    // The polygon of all four n-gon sides is the whole n-gon; its sides carry the n-gon's length.
    gob_list corners;
    for (int i = 0; i < 4; ++i) corners.add(square->GetPoint(i));
    bool ok = false;
    SCGObject polygon = f.engine.MakePolygonFromPointList(corners, ok);
    ASSERT_TRUE(ok);
    SymGNgon* whole = nullptr;
    EXPECT_TRUE(As<SymGCurvilinearPolygon>(polygon.get())->IsWholeNgon(whole));
    EXPECT_EQ(whole, square);
    EXPECT_NEAR(Value(f.engine.MeasureArea(polygon)), 18.0, 1e-12);
    EXPECT_NEAR(Value(f.engine.MeasurePerimeter(polygon)), 4 * side, 1e-12);

    // Replacing the sides makes them straight again; creating them brings them back.
    auto* curvilinear = As<SymGCurvilinearPolygon>(polygon.get());
    curvilinear->ReplaceDependentSegments(square);
    EXPECT_FALSE(curvilinear->IsWholeNgon(whole));
    // The corners have not moved, so measuring along straight sides gives the same 18 even though
    // the polygon no longer counts as the n-gon.
    EXPECT_NEAR(Value(curvilinear->Area()), 18.0, 1e-12);
    curvilinear->CreateDependentSegments(square);
    EXPECT_TRUE(curvilinear->IsWholeNgon(whole));
}

TEST(GeometryEnginePolygons, TwoVerticesPlaceTheSquare) {
    Figure f;
    // The centre and vertex 0 start at places that fit none of the cases, so the expected
    // positions must come from the construction.
    SCGObject c = f.Point(9, 9), v0 = f.Point(7, 7), p1 = f.Point(0, 0), p2 = f.Point(4, 0);
    // Adjacent vertices, opposite vertices (the centre halves the chord), and
    // one index twice, which leaves the centre undetermined.
    const struct {
        int first, second;
        bool exists;
        double cx, cy;
    } cases[] = {{0, 1, true, 2, -2}, {0, 2, true, 2, 0}, {1, 1, false, 0, 0}};
    // In the first case vertex 1 is vertex 0 turned clockwise by 90 degrees. About (2,-2) the
    // offset (-2,2) turns into (2,2), which lands on (4,0); a centre at (2,2) would need the
    // opposite turn. In the second case the half turn puts the centre at the midpoint.
    for (auto const& k : cases) {
        SCGObject made(new SymGNgon(f.Constructor(), As<gpoint>(c.get()), As<gpoint>(v0.get()), SymScalar(4)));
        auto* ngon = As<SymGNgon>(made.get());
        SCGObject e1(new gngon_point(p1.get(), ngon, k.first));
        SCGObject e2(new gngon_point(p2.get(), ngon, k.second));
        SymConstructNgonPP step(f.Constructor(), ngon, As<edge>(e1.get()), As<edge>(e2.get()));
        step.prepare_construction();
        step.do_construction();
        ASSERT_EQ(ngon->value_exists(), k.exists) << k.first << ' ' << k.second;
        // Without a centre there are no positions to compare, so the round ends after the
        // existence check.
        if (!k.exists) continue;
        SymPoint centre = SymGeomModel::AsSymBasicGeomObj(c.get())->AsPoint();
        EXPECT_NEAR(Value(centre.x()), k.cx, 1e-12);
        EXPECT_NEAR(Value(centre.y()), k.cy, 1e-12);
        // Both solvable cases give index 0 to the first point, so vertex 0 has to land on it at
        // the origin.
        SymPoint first = SymGeomModel::AsSymBasicGeomObj(v0.get())->AsPoint();
        EXPECT_NEAR(Value(first.x()), 0.0, 1e-12);
        EXPECT_NEAR(Value(first.y()), 0.0, 1e-12);
    }
}

TEST(GeometryEnginePolygons, IndeterminateSideOfAnNgon) {
    Figure f;
    f.Handle();
    const double n = 9, r = 2;
    SymGNgon* ngon = f.Ngon(f.Point(0, 0), f.Point(2, 0), Variable("m", n));
    ASSERT_NE(ngon, nullptr);
    // Vertices 6..8 lie outside the range 0..5: the stretch from vertex 5
    // back to vertex 0 is open.
    ngon->highest_index = 5;
    gpoint* p0 = ngon->GetPoint(0);
    gpoint* p5 = ngon->GetPoint(5);
    ASSERT_TRUE(ngon->IsIndeterminateSegment(5, 0));
    const double side = 2 * r * std::sin(kPi / n);
    // Chords 5-6, 6-7, 7-8 and 8-0 make up the stretch, so its length is 9 - 5 = 4 sides.
    EXPECT_NEAR(Value(ngon->IndeterminateSegmentPerimeterContribution(p5, p0, 5, 0)), (n - 5) * side, 1e-12);
    // The fan term plus the two straight terms through the centre make the
    // boundary walked through vertices 5, 6, 7, 8 and 0.
    double boundary = 0;
    for (int i = 5; i < 9; ++i) {
        s_point a = ngon->GetPoint(i)->as_point();
        s_point b = ngon->GetPoint((i + 1) % 9)->as_point();
        boundary += (b.x - a.x).AsDouble() * (b.y + a.y).AsDouble() / 2;
    }
    EXPECT_NEAR(Value(ngon->IndeterminateSegmentAreaContribution(p5, p0, 5, 0)), boundary, 1e-12);
    // Swapping the ends walks the stretch backwards, so the area term changes sign, whereas a
    // length would not.
    EXPECT_NEAR(Value(ngon->IndeterminateSegmentAreaContribution(p0, p5, 0, 5)), -boundary, 1e-12);

    // A curvilinear polygon over vertices 0..5 measures the whole n-gon.
    gob_list corners;
    for (int i = 0; i <= 5; ++i) corners.add(ngon->GetPoint(i));
    bool ok = false;
    SCGObject polygon = f.engine.MakePolygonFromPointList(corners, ok);
    ASSERT_TRUE(ok);
    // Five drawn sides between vertices 0 and 5 plus the four of the open stretch give the full
    // nine.
    EXPECT_NEAR(Value(f.engine.MeasurePerimeter(polygon)), n * side, 1e-12);
    EXPECT_NEAR(Value(f.engine.MeasureArea(polygon)), n * r * r * std::sin(2 * kPi / n) / 2, 1e-12);
}

TEST(GeometryEnginePolygons, CurveApproximationStretches) {
    Figure f;
    const int r = 3;
    SCGObject circle = f.engine.AddCircle(f.Point(0, 0), f.Point(r, 0), false);
    ASSERT_TRUE(circle);

    // A circular arc whose end parameter lies below its start wraps once.
    SCGObject arc_object(new SymGCurveApproximation(f.Constructor(), circle.get(), SymScalar(2), false, true));
    auto* arc = As<SymGCurveApproximation>(arc_object.get());
    // From 6.1 to 0.2 the arc passes the full turn once: 0.2 + 6.2832 - 6.1 is about 0.3832, and
    // times the radius 3 about 1.15. Without the wrap the difference would be negative.
    arc->start = SymScalar(SCReal(6.1));
    arc->end = SymScalar(SCReal(0.2));
    arc->end_given = true;
    EXPECT_NEAR(Value(arc->PerimeterContribution(0, 1)), r * (0.2 + 2 * kPi - 6.1), 1e-12);
    EXPECT_NEAR(Value(arc->PerimeterContribution(1, 0)), r * (0.2 + 2 * kPi - 6.1), 1e-12);
    EXPECT_NEAR(arc->arclength().AsDouble(), r * (0.2 + 2 * kPi - 6.1), 1e-12);

    // A closed chain of n points around the circle whose count holds a
    // variable: the open side from the highest point back to point 0 covers
    // the chords highest .. n - 1.
    const int n = 6;
    SymScalar count = Variable("c", n);
    SCGObject chain_object(new SymGCurveApproximation(f.Constructor(), circle.get(), count, true, false));
    auto* chain = As<SymGCurveApproximation>(chain_object.get());
    chain->start = SymScalar(0);
    // The step is built from the symbolic count, so the chain still spans one full turn if the
    // variable changes.
    chain->step = (SymScalar(2) * SymPi()) / count;
    // Set by hand to open the stretch: with 6 points, chords 2, 3, 4 and 5 remain between point 2
    // and point 0, each 2 * 3 * sin(30 degrees) = 3 long, 12 together.
    chain->highest_index = 2;
    const double chord = 2 * r * std::sin(kPi / n);
    EXPECT_TRUE(chain->IsIndeterminateSegment(2, 0));
    EXPECT_NEAR(Value(chain->PerimeterContribution(2, 0)), (n - 2) * chord, 1e-9);
    EXPECT_NEAR(Value(chain->PerimeterContribution(0, 2)), (n - 2) * chord, 1e-9);
    // Chords 2..5 walked counter-clockwise: minus the area between them and the x axis.
    double around = 0;
    for (int t = 2; t < n; ++t) {
        double a = 2 * kPi * t / n, b = 2 * kPi * (t + 1) / n;
        around += (r * std::cos(b) - r * std::cos(a)) * (r * std::sin(b) + r * std::sin(a)) / 2;
    }
    // No points were attached to this chain, so null is passed and the area has to follow from the
    // indices and the chain's own parameters.
    SymGPoint* none = nullptr;
    EXPECT_NEAR(Value(chain->AreaContribution(none, none, 2, 0)), around, 1e-9);
    EXPECT_NEAR(Value(chain->AreaContribution(none, none, 0, 2)), -around, 1e-9);
    // An ordinary stretch sums its chords either way round.
    EXPECT_NEAR(Value(chain->PerimeterContribution(1, 4)), 3 * chord, 1e-9);
    EXPECT_NEAR(Value(chain->PerimeterContribution(4, 1)), 3 * chord, 1e-9);
    EXPECT_DOUBLE_EQ(Value(chain->PerimeterContribution(2, 2)), 0.0);
    EXPECT_TRUE(chain->IndexInRange(0));
    EXPECT_FALSE(chain->IndexInRange(-1));
    // On a closed chain a negative index wraps by the count, so -1 means point 5.
    EXPECT_DOUBLE_EQ(Value(chain->sym_rectify_index(-1)), n - 1);
}

TEST(GeometryEnginePolygons, NamedFiguresAreMeasuredByName) {
    Figure f;
    // The cast is unchecked, so the shared evaluator must be of this engine type.
    auto& evaluator = *static_cast<GeometryEngineEvaluator*>(GeometryEvaluator::m_evaluator);
    // The variable carries the value 0, so a correct measure can come only from looking up the
    // figure by its name.
    auto name = [](const wchar_t* text) { return SymScalar(new RVVariable(SCName(CEString(text)), SCReal(0))); };
    SymGNgon* ngon = f.Ngon(f.Point(1, 1), f.Point(4, 1), SymScalar(4));
    ASSERT_NE(ngon, nullptr);
    f.engine.SetName(SCGObject(ngon), SCName(CEString(L"N")));
    gob_list corners;
    for (int i = 0; i < 3; ++i) corners.add(ngon->GetPoint(i));
    bool ok = false;
    SCGObject triangle = f.engine.MakePolygonFromPointList(corners, ok);
    ASSERT_TRUE(ok);
    // The square has radius 3, hence sides of 3 * sqrt(2) and a diagonal of 6. Three of its
    // corners give a triangle with two sides and the diagonal, and half the area, 9.
    const double side = 3 * std::sqrt(2.0);
    const struct {
        const char* what;
        SymScalar value;
        double expected;
    } cases[] = {
        {"n-gon area", evaluator.Area(name(L"N")), 18.0},
        {"n-gon perimeter", evaluator.Perimeter(name(L"N")), 4 * side},
        {"polygon area", evaluator.Area(SymScalar(new RVVariable(triangle->get_name(), SCReal(0)))), 9.0},
        {"polygon perimeter", evaluator.Perimeter(SymScalar(new RVVariable(triangle->get_name(), SCReal(0)))),
         2 * side + 6},
    };
    for (auto const& c : cases) EXPECT_NEAR(Value(c.value), c.expected, 1e-12) << c.what;
    EXPECT_NEAR(evaluator.AreaReal(name(L"N")).AsDouble(), 18.0, 1e-12);
}

TEST(GeometryEnginePolygons, CurveApproximationGrowsAndShrinksWithOneLastSegment) {
    Figure f;
    f.Handle();
    SCGObject circle = f.engine.AddCircle(f.Point(0, 0), f.Point(2, 0), false);
    // The last segment ends at point 0 on a closed chain and at the separate end point, index -1,
    // on an open one. The rest of the round is the same for both.
    for (bool closed : {true, false}) {
        bool added = false;
        SCGObject made = f.engine.AddCurveApproximation(circle, SymScalar(4), closed, added);
        ASSERT_TRUE(added);
        auto* chain = As<SymGCurveApproximation>(made.get());
        chain->start = SymScalar(0);
        // A fixed step, not tied to the count, so points keep their places when the count changes:
        // point 2 lies at 2 * pi / 8 = pi / 4.
        chain->step = SymPi() / SymScalar(8);
        // Point 0, and for an open chain the end point, as the two-point form ties them.
        SymPoint origin = chain->PointLocation(SymScalar(0));
        f.engine.AddCurveApproximationPoint(f.engine.AddPoint(origin, false), made, 0);
        if (!closed) {
            // Parameter 12 * pi / 8 = 3 * pi / 2, beyond the points 0 to 5 used below, so the end
            // point coincides with none of them.
            SymPoint far = chain->PointLocation(SymScalar(12));
            f.engine.AddCurveApproximationPoint(f.engine.AddPoint(far, false), made, -1);
        }
        chain->SetCountRealValue(SCReal(4));
        // Declares that of the numbered points just point 0 exists, so the next call builds points
        // 1 to 3 and the last segment.
        chain->highest_created_index = 0;
        chain->PerhapsAddOrRemoveGeometry(&f.engine);
        gpoint* end = chain->GetPoint(closed ? 0 : -1);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(chain->highest_index, 3);
        EXPECT_EQ(f.SidesBetween(chain->GetPoint(3), end), 1) << closed;
        EXPECT_FALSE(chain->PerhapsNeedsGeometryAddedOrRemoved());
        // The points lie where the chain puts them, on the curve.
        s_point two = chain->GetPoint(2)->as_point();
        EXPECT_NEAR(two.x.AsDouble(), 2 * std::cos(kPi / 4), 1e-12);
        EXPECT_NEAR(two.y.AsDouble(), 2 * std::sin(kPi / 4), 1e-12);

        // The old last segment from point 3 must go before point 5 becomes the new neighbour of
        // the end; otherwise the end would have two.
        chain->SetCountRealValue(SCReal(6));
        chain->PerhapsAddOrRemoveGeometry(&f.engine);
        EXPECT_EQ(f.SidesBetween(chain->GetPoint(3), end), 0);
        EXPECT_EQ(f.SidesBetween(chain->GetPoint(5), end), 1);
        EXPECT_EQ(f.SidesBetween(chain->GetPoint(4), chain->GetPoint(5)), 1);

        chain->SetCountRealValue(SCReal(4));
        chain->PerhapsAddOrRemoveGeometry(&f.engine);
        EXPECT_EQ(chain->GetPoint(5), nullptr);
        EXPECT_EQ(chain->highest_created_index, 3);
        EXPECT_EQ(f.SidesBetween(chain->GetPoint(3), end), 1);
        EXPECT_TRUE(chain->IndexInRange(3));
        // Index -1 names the end point, which only an open chain has.
        EXPECT_EQ(chain->IndexInRange(-1), !closed);
    }

    // An arc of the circle: count 2, arc mode, no points.
    bool added = false;
    SCGObject arc = f.engine.AddCurveArc(circle, added);
    ASSERT_TRUE(added);
    EXPECT_TRUE(As<SymGCurveApproximation>(arc.get())->is_arc());
    EXPECT_EQ(As<SymGCurveApproximation>(arc.get())->GetPoint(0), nullptr);
}
