#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "geometry/figure_unit.h"
#include "model/LocationRule.h"

namespace {

basic_geomobj PointObject(double x, double y) {
    basic_geomobj value;
    value.set_point(s_point(x, y));
    return value;
}

LocationObjects Points(std::initializer_list<std::pair<double, double>> xy) {
    LocationObjects objects;
    for (auto [x, y] : xy) objects.push_back(PointObject(x, y));
    return objects;
}

std::vector<int> Range(int n) {
    std::vector<int> indexes;
    for (int i = 0; i < n; ++i) indexes.push_back(i);
    return indexes;
}

// The point that move alternative `which` writes at position `pair`.
s_point Moved(std::vector<LocationTransform> const& moves, size_t which, size_t pair = 0) {
    return moves.at(which).moves.at(pair).second.as_point();
}

void ExpectPoint(s_point p, double x, double y, double tolerance = 1e-12) {
    EXPECT_NEAR(p.x.AsDouble(), x, tolerance);
    EXPECT_NEAR(p.y.AsDouble(), y, tolerance);
}

s_point Turned(double degrees) { return s_point(1.0 + std::cos(degrees * M_PI / 180), std::sin(degrees * M_PI / 180)); }

class PlainRule : public LocationRule {
public:
    PlainRule() : LocationRule({0}) {}
};

TEST(LocationRuleBase, DefaultsTurnsAndHelpers) {
    PlainRule rule;
    LocationObjects objects = Points({{1, 2}});
    EXPECT_FALSE(rule.Active(2));
    EXPECT_TRUE(rule.Active(3));
    EXPECT_TRUE(rule.Holds(objects));
    EXPECT_EQ(rule.Energy(objects), 0.0);
    EXPECT_EQ(rule.CountAtomicRules(objects), 0);
    EXPECT_TRUE(rule.Flips(objects, 0, 0.7).empty());

    s_point o(0, 0), e(1, 0);
    EXPECT_EQ(LocationRule::CW(o, e, s_point(2, 0)), 0);
    EXPECT_EQ(LocationRule::CW(o, e, Turned(4)), 0);
    EXPECT_EQ(LocationRule::CW(o, e, Turned(-4)), 0);
    EXPECT_EQ(LocationRule::CW(o, e, Turned(6)), 1);
    EXPECT_EQ(LocationRule::CW(o, e, Turned(-6)), -1);
    EXPECT_EQ(LocationRule::CW(o, e, Turned(178)), 0); // straight back
    EXPECT_EQ(LocationRule::CW(o, o, s_point(0, 1)), 1);

    basic_geomobj line;
    line.set_line(s_line(2, 0, -2));
    LocationObjects with_line{line};
    s_line l = rule.Line(with_line, 0);
    EXPECT_EQ(l.normal.x.AsDouble(), 2.0);
    EXPECT_EQ(l.c.AsDouble(), -2.0);
    EXPECT_TRUE(LocationRule::PositiveSide(s_point(2, 0), l));
    EXPECT_FALSE(LocationRule::PositiveSide(s_point(1, 0), l));

    double dx = 0, dy = 0;
    dbl_dir(s_point(0, 0), s_point(1e-9, 0), dx, dy);
    EXPECT_EQ(dx, 1.0);
    dbl_dir(s_point(0, 0), s_point(0, -3), dx, dy);
    EXPECT_EQ(dy, -1.0);

    // Indexes beyond the engine's flags or objects read as not fixed and as (0, 0).
    SidednessPoints outside({0, 7, -1, 2}, true);
    outside.SetFixedFlags({true, false, true});
    EXPECT_TRUE(outside.IsFixed(0));
    EXPECT_FALSE(outside.IsFixed(1));
    EXPECT_FALSE(outside.IsFixed(2));
    EXPECT_TRUE(outside.IsFixed(3));
    ExpectPoint(outside.Point(objects, 1), 0, 0);
    EXPECT_FALSE(outside.Holds(objects));
}

TEST(ShapeRules, SimplePolygonUncrossesTheBowTie) {
    LocationObjects objects = Points({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
    SimplePolygonLocationRule rule(Range(4));
    EXPECT_EQ(rule.GetPhase(), 1);
    EXPECT_FALSE(rule.Holds(objects));
    EXPECT_EQ(rule.Energy(objects), 1.0);
    ASSERT_EQ(rule.Crossings(objects).size(), 1u);
    EXPECT_EQ(rule.Crossings(objects)[0], std::make_pair(0, 2));
    auto moves = rule.Flips(objects, 0, 0.7);
    ASSERT_EQ(moves.size(), 1u);
    moves[0].Apply(objects);
    ExpectPoint(objects[1].as_point(), 1, 0);
    ExpectPoint(objects[2].as_point(), 1, 1);
    // The survey stands until the geometry is reported changed.
    EXPECT_FALSE(rule.Holds(objects));
    rule.OnGeometryChanged();
    EXPECT_TRUE(rule.Holds(objects));
    EXPECT_TRUE(rule.Flips(objects, 0, 0.7).empty());

    SimplePolygonLocationRule triangle(Range(3));
    EXPECT_TRUE(triangle.Holds(Points({{0, 0}, {1, 1}, {1, 1}})));

    // A crossing between fixed sides cannot be repaired and is not counted.
    SimplePolygonLocationRule fixed(Range(4));
    fixed.SetFixedFlags({true, true, true, true});
    EXPECT_TRUE(fixed.Holds(Points({{0, 0}, {1, 1}, {1, 0}, {0, 1}})));
}

TEST(ShapeRules, ConvexPolygonSenses) {
    LocationObjects square = Points({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    ConvexPolygonLocationRule concave(Range(4), false);
    EXPECT_FALSE(concave.Holds(square));
    EXPECT_EQ(concave.Energy(square), 1.0);
    EXPECT_EQ(concave.EstimateAtomicRules(), 2);

    // The dart's reflex corner at (2, 1) is the turn at object 1, position 0.
    LocationObjects dart = Points({{0, 0}, {2, 1}, {4, 0}, {2, 3}});
    ConvexPolygonLocationRule convex(Range(4), true);
    EXPECT_FALSE(convex.Holds(dart));
    EXPECT_EQ(convex.Energy(dart), 1.0);
    EXPECT_EQ(convex.CountAtomicRules(dart), 1);
    auto moves = convex.Flips(dart, 0, 0.7);
    ASSERT_EQ(moves.size(), 6u);
    EXPECT_EQ(moves[0].moves[0].first, 1);
    ExpectPoint(Moved(moves, 0), 2, -1);
    // Or a neighbour across the line through the corner and the other neighbour, which turns
    // the corner the other way; or the corner, or a neighbour, just off the middle of the chord
    // of its own neighbours.
    const std::vector<int> moved_corners = {1, 0, 2, 1, 0, 2};
    for (std::size_t m = 0; m < moves.size(); ++m) EXPECT_EQ(moves[m].moves[0].first, moved_corners[m]) << m;
    ExpectPoint(Moved(moves, 3), 2, -0.4);
    const int reflex = LocationRule::CW(dart[0].as_point(), dart[1].as_point(), dart[2].as_point());
    for (std::size_t m = 0; m < 3; ++m) {
        LocationObjects moved = dart;
        moves[m].Apply(moved);
        EXPECT_EQ(LocationRule::CW(moved[0].as_point(), moved[1].as_point(), moved[2].as_point()), -reflex) << m;
    }
    LocationObjects bulged = dart;
    moves[3].Apply(bulged);
    ConvexPolygonLocationRule after(Range(4), true);
    EXPECT_TRUE(after.Holds(bulged));
    ConvexPolygonLocationRule concave_dart(Range(4), false);
    EXPECT_TRUE(concave_dart.Holds(dart));

    // Two left and two right turns: the right turns are the changes.
    LocationObjects zigzag = Points({{0, 0}, {2, 0}, {2, 2}, {4, 2}});
    ConvexPolygonLocationRule tie(Range(4), true);
    EXPECT_EQ(tie.CountAtomicRules(zigzag), 2);

    // A star turns the same way at every corner and goes round twice: not convex, and one defect,
    // whose moves uncross two sides or turn a corner back.
    LocationObjects star;
    for (int k : {0, 2, 4, 1, 3})
        star.push_back(PointObject(std::cos(M_PI / 2 + 2 * M_PI * k / 5), std::sin(M_PI / 2 + 2 * M_PI * k / 5)));
    ConvexPolygonLocationRule star_rule(Range(5), true);
    EXPECT_FALSE(star_rule.Holds(star));
    EXPECT_EQ(star_rule.Energy(star), 1.0);
    ASSERT_EQ(star_rule.CountAtomicRules(star), 1);
    EXPECT_EQ(star_rule.Flips(star, 0, 0.7).size(), 10u);
    EXPECT_TRUE(ConvexPolygonLocationRule(Range(5), false).Holds(star));

    // A nearly straight corner fails, and counts as one defect that a move off the line mends.
    LocationObjects flat = Points({{0, 0}, {1, 0}, {2, 0.01}, {1, 1}});
    ConvexPolygonLocationRule flat_rule(Range(4), true);
    EXPECT_FALSE(flat_rule.Holds(flat));
    EXPECT_EQ(flat_rule.Energy(flat), 1.0);
    // With the straight corner fixed, a neighbour leaves the line instead, to either side; one
    // side makes the square convex.
    flat_rule.SetFixedFlags({false, true, false, false});
    auto off = flat_rule.Flips(flat, 0, 0.7);
    ASSERT_EQ(off.size(), 5u);
    bool mended = false;
    for (std::size_t m = 1; m < off.size(); ++m) {
        EXPECT_NE(off[m].moves[0].first, 1);
        LocationObjects moved = flat;
        off[m].Apply(moved);
        ConvexPolygonLocationRule judge(Range(4), true);
        mended = mended || judge.Holds(moved);
    }
    EXPECT_TRUE(mended);
}

TEST(ShapeRules, DistinctPointsPairsAndMoves) {
    DistinctPoints three(Range(3));
    EXPECT_TRUE(three.Holds(Points({{1, 1}, {1, 1}, {1, 1}})));
    EXPECT_FALSE(three.Active(4));
    EXPECT_TRUE(three.Active(1));

    LocationObjects objects = Points({{0, 0}, {5, 5}, {1e-6, 0}, {3, 0}});
    DistinctPoints rule(Range(4));
    EXPECT_EQ(rule.CountAtomicRules(objects), 1);
    EXPECT_EQ(rule.Energy(objects), 1.0);
    auto moves = rule.Flips(objects, 0, 0.7);
    ASSERT_EQ(moves.size(), 2u);
    double s = 1e-4 + 0.7;
    ExpectPoint(Moved(moves, 0, 0), -s, 0);
    ExpectPoint(Moved(moves, 0, 1), s, 0);
    ExpectPoint(Moved(moves, 1, 0), 0, -s);
    ExpectPoint(Moved(moves, 1, 1), 0, s);
    EXPECT_EQ(moves[1].moves[1].first, 2);
    EXPECT_DOUBLE_EQ(rule.diameter(objects), 5.0);
    EXPECT_EQ(DistinctPoints({0}).diameter(objects), 10.0);

    DistinctPoints fixed(Range(4));
    fixed.SetFixedFlags({true, false, true, false});
    EXPECT_TRUE(fixed.Holds(objects));
}

TEST(ShapeRules, NondegeneratePolygonInvertsTheFlatCorner) {
    NondegeneratePolygon rule(Range(3), 0.5);
    EXPECT_FALSE(rule.Active(4));
    EXPECT_TRUE(rule.Active(3));
    LocationObjects good = Points({{0, 0}, {2, 0}, {1, 2}});
    EXPECT_TRUE(rule.Holds(good));
    EXPECT_TRUE(rule.Flips(good, 0, 0.7).empty());
    LocationObjects flat = Points({{0, 0}, {1, 0.1}, {2, 0}});
    EXPECT_FALSE(rule.Holds(flat));
    EXPECT_EQ(rule.Energy(flat), 1.0);
    auto moves = rule.Flips(flat, 0, 0.7);
    ASSERT_EQ(moves.size(), 1u);
    // The corner at object 1 is inverted in the circle of radius |AC| / (2 min_sine) = 2 through
    // A and C, whose centre (1, -sqrt 3) lies on the side of the right turn.
    double const root3 = std::sqrt(3.0);
    ExpectPoint(Moved(moves, 0), 1, 4 / (0.1 + root3) - root3, 1e-9);
    EXPECT_EQ(moves[0].moves[0].first, 1);
    EXPECT_FALSE(NondegeneratePolygon(Range(3), 0.1).Holds(Points({{0, 0}, {0, 0}, {1, 1}})));
}

TEST(RelationRules, SidesOfSegmentsAndLines) {
    // P (0, 1) above and Q (0, -2) below the line through A (-1, 0) and B (1, 0).
    LocationObjects objects = Points({{0, 1}, {0, -2}, {-1, 0}, {1, 0}});
    SidednessPoints opposite(Range(4), false), same(Range(4), true);
    EXPECT_TRUE(opposite.Holds(objects));
    EXPECT_FALSE(same.Holds(objects));
    EXPECT_EQ(same.Energy(objects), 1.0);
    EXPECT_EQ(same.CountAtomicRules(objects), 2);
    auto k0 = same.Flips(objects, 0, 0.7), k1 = same.Flips(objects, 1, 0.7);
    ASSERT_EQ(k0.size(), 3u);
    EXPECT_EQ(k0[0].moves[0].first, 0);
    EXPECT_EQ(k1[0].moves[0].first, 1);
    EXPECT_EQ(k0[1].moves[0].first, 2);
    EXPECT_EQ(k0[2].moves[0].first, 3);
    ExpectPoint(Moved(k0, 0), 0, -(1 + 2e-8));
    ExpectPoint(Moved(k1, 0), 0, 2 * (1 + 2e-8));
    ExpectPoint(SidednessPoints::ReflectFirstPoint(s_point(0.5, 0), s_point(-1, 0), s_point(1, 0), 1.0), 0.5, 0);
    // A point in the five-degree wedge about the line fails both senses.
    objects[0] = PointObject(-3, 0.1);
    EXPECT_FALSE(same.Holds(objects));
    EXPECT_FALSE(opposite.Holds(objects));

    basic_geomobj line;
    line.set_line(s_line(0, 2, 0)); // y = 0, positive above
    LocationObjects with_line{PointObject(3, 0), PointObject(1, -1), line};
    SidednessPointsLine same_line({0, 1, 2}, true), opposite_line({0, 1, 2}, false);
    EXPECT_TRUE(same_line.Holds(with_line));
    EXPECT_FALSE(opposite_line.Holds(with_line));
    auto moves = opposite_line.Flips(with_line, 0, 0.7);
    ASSERT_EQ(moves.size(), 4u);
    ExpectPoint(Moved(moves, 0), 3, 0);
    ExpectPoint(Moved(moves, 1), 1, 1);
    basic_geomobj const& turned = moves[2].moves[0].second;
    EXPECT_EQ(turned.kind(), line.kind());
    EXPECT_NEAR(std::fabs(turned.slot(2).AsDouble()), 1.0, 1e-12); // normalised, parallel
    EXPECT_NEAR(std::fabs(turned.slot(1).AsDouble()), 0.0, 1e-12);
    s_line about_q = SidednessPointsLine::ReflectLine(s_point(1, -1), s_line(0, 2, 0));
    EXPECT_NEAR(distance(s_point(0, -2), about_q).AsDouble(), 0.0, 1e-12);
}

// A point R on the segment from (0, 0) to (10, 0), and X and Y as far from P (5, 8) either side of
// the ray from P through the share s of the segment, w degrees off it: the line PR parts X and Y
// only on a short stretch about s, and bisects their turn about P at s itself. Narrower than the
// margin each turn keeps, the rule holds there only as the figure reads it.
TEST(RelationRules, SideRulesPutAPointOnASegmentWhereTheyHold) {
    const s_point from(0, 0), to(10, 0), pivot(5, 8);
    for (const double w : {1.5, 5.2, 20.0}) {
        for (const double s : {0.08, 0.3, 0.55, 0.8, 0.95}) {
            const double d = std::atan2(-8.0, 10 * s - 5), length = 1.3 * std::hypot(10 * s - 5, 8.0);
            const double off = w * M_PI / 180;
            LocationObjects objects = Points({{5 + length * std::cos(d + off), 8 + length * std::sin(d + off)},
                                              {5 + length * std::cos(d - off), 8 + length * std::sin(d - off)},
                                              {pivot.x.AsDouble(), pivot.y.AsDouble()},
                                              {0, 0}});
            SidednessPoints opposite(Range(4), false);
            const std::vector<double> shares = opposite.SegmentShares(objects, 3, from, to);
            ASSERT_EQ(shares.size(), 1u) << w << " " << s;
            EXPECT_NEAR(shares[0], s, 1e-9) << w << " " << s;
            objects[3] = PointObject(10 * shares[0], 0);
            EXPECT_TRUE(opposite.HoldsInFigure(objects)) << w << " " << s;
            EXPECT_EQ(opposite.Holds(objects), w > 5.0) << w << " " << s;
            // With the line's points the other way round the line turns about the other end alike.
            SidednessPoints swapped({0, 1, 3, 2}, false);
            const std::vector<double> again = swapped.SegmentShares(objects, 3, from, to);
            ASSERT_EQ(again.size(), 1u) << w << " " << s;
            EXPECT_NEAR(again[0], s, 1e-9) << w << " " << s;
        }
    }
    // A sided point on the segment from (0, -1) to (4, 3), which crosses y = 0 a quarter of the
    // way along, with Q (0, 5) above: the middle of the stretch on the side asked, for the line
    // through two points and for a line itself; none where the segment never reaches that side.
    basic_geomobj axis;
    axis.set_line(s_line(0, 2, 0));
    for (auto [same, expected] : {std::pair{true, 0.625}, {false, 0.125}}) {
        LocationObjects objects = Points({{2, 1}, {0, 5}, {-5, 0}, {5, 0}});
        const std::vector<double> shares = SidednessPoints(Range(4), same).SegmentShares(objects, 0, {0, -1}, {4, 3});
        ASSERT_EQ(shares.size(), 1u) << same;
        EXPECT_NEAR(shares[0], expected, 1e-12) << same;
        LocationObjects with_line{PointObject(2, 1), PointObject(0, 5), axis};
        const std::vector<double> on_line =
            SidednessPointsLine({0, 1, 2}, same).SegmentShares(with_line, 0, {0, -1}, {4, 3});
        ASSERT_EQ(on_line.size(), 1u) << same;
        EXPECT_NEAR(on_line[0], expected, 1e-12) << same;
        EXPECT_TRUE(
            SidednessPoints(Range(4), same).SegmentShares(objects, 0, {0, same ? -3 : 1}, {4, same ? -1 : 3}).empty())
            << same;
    }
}

// A point on the way from (0, 0) to (10, 0): inside or outside a circle, the middle of each stretch
// of the way on the side asked, between the places where the way crosses the circle; between two
// points, the middle of the stretch between the lines through them across the line they span.
// Each share put back on the way meets the rule; none where the way never does.
TEST(RelationRules, CircleAndBetweenRulesPutAPointOnASegmentWhereTheyHold) {
    const s_point from(0, 0), to(10, 0);
    const double r = std::sqrt(2.0);
    const struct {
        std::string rule;
        bool inside;
        std::vector<double> at; // the rule's other points
        std::vector<double> expected;
    } rows[] = {
        {"circle", true, {5, 1, 5 + r, 1}, {0.5}},       // the way crosses at x = 4 and 6
        {"circle", false, {5, 1, 5 + r, 1}, {0.2, 0.8}}, // outside on either side
        {"circle", true, {2, 0, 6, 0}, {0.3}},           // from x = 0 to 6, the way's start inside
        {"circle", true, {5, 3, 5 + r, 3}, {}},          // the circle clear of the way
        {"circle", false, {5, 3, 5 + r, 3}, {0.5}},      // the whole way outside
        {"between", true, {3, 2, 7, 2}, {0.5}},          // across x = 3 and x = 7
        {"between", true, {12, 2, 8, 2}, {0.9}},         // across x = 8, past the way's end
        {"between", true, {11, 4, 14, 4}, {}},           // beyond the way
    };
    for (const auto& row : rows) {
        LocationObjects objects = Points({{0, 0}, {row.at[0], row.at[1]}, {row.at[2], row.at[3]}});
        std::unique_ptr<LocationRule> rule;
        if (row.rule == "circle") rule = std::make_unique<InsideCircleLocationRule>(Range(3), row.inside);
        else rule = std::make_unique<BetweenPoints>(Range(3));
        const std::vector<double> shares = rule->SegmentShares(objects, 0, from, to);
        ASSERT_EQ(shares.size(), row.expected.size()) << row.rule << " " << row.inside << " " << row.at[0];
        for (std::size_t k = 0; k < shares.size(); ++k) {
            EXPECT_NEAR(shares[k], row.expected[k], 1e-12) << row.rule << " " << row.inside << " " << row.at[0];
            objects[0] = PointObject(10 * shares[k], 0);
            EXPECT_TRUE(rule->Holds(objects)) << row.rule << " " << row.inside << " " << row.at[0];
        }
        // The rule's other points ask nothing of the way.
        EXPECT_TRUE(rule->SegmentShares(objects, 1, from, to).empty()) << row.rule;
    }
}

TEST(RelationRules, BetweenAndInsideTriangle) {
    BetweenPoints between({0, 1, 2});
    auto check = [&](double px, double py) { return between.Holds(Points({{px, py}, {0, 0}, {2, 0}})); };
    EXPECT_TRUE(check(1, 5));
    EXPECT_FALSE(check(0, 3));
    EXPECT_FALSE(check(2, -1));
    ExpectPoint(BetweenPoints::ReflectFirstPoint(s_point(3, 0), s_point(0, 0), s_point(2, 0), 1), 1, -0.5);
    ExpectPoint(BetweenPoints::ReflectFirstPoint(s_point(-1, 0), s_point(0, 0), s_point(2, 0), 1), 1, 0.5);
    EXPECT_FALSE(between.Holds(Points({{1, 1}, {1, 1}, {1, 1}})));
    // Coinciding ends drop P onto the line through A with normal (0, 1).
    ExpectPoint(BetweenPoints::ReflectFirstPoint(s_point(3, 4), s_point(1, 1), s_point(1, 1), 1), 3, 1);
    // P moved, or either end moved beyond P from the other end: each puts P between the ends.
    auto moves = between.Flips(Points({{3, 0}, {0, 0}, {2, 0}}), 0, 0.7);
    ASSERT_EQ(moves.size(), 3u);
    ExpectPoint(Moved(moves, 0), 1, -0.5);
    EXPECT_EQ(moves[1].moves[0].first, 1);
    ExpectPoint(Moved(moves, 1), 4, 0);
    EXPECT_EQ(moves[2].moves[0].first, 2);
    ExpectPoint(Moved(moves, 2), 6, 0);
    for (const LocationTransform& move : moves) {
        LocationObjects objects = Points({{3, 0}, {0, 0}, {2, 0}});
        move.Apply(objects);
        EXPECT_TRUE(between.Holds(objects));
    }

    InsideTriangle inside({0, 1, 2, 3}), clockwise({0, 1, 3, 2});
    for (auto [px, py, holds] : {std::tuple{1.0, 1.0, true}, {5.0, 5.0, false}, {-1.0, 1.0, false}}) {
        LocationObjects objects = Points({{px, py}, {0, 0}, {3, 0}, {0, 3}});
        EXPECT_EQ(inside.Holds(objects), holds) << px << " " << py;
        EXPECT_EQ(clockwise.Holds(objects), holds) << px << " " << py;
    }
    s_point a(0, 0), b(3, 0), c(0, 3);
    ExpectPoint(InsideTriangle::PerimeterPoint(s_point(5, 5), a, b, c), 1.5, 1.5);
    ExpectPoint(InsideTriangle::ReflectPoint(s_point(5, 5), a, b, c, 1), 1.0625, 1.0625);
    ExpectPoint(InsideTriangle::PerimeterPoint(s_point(-5, 1), a, b, c), 1, 1);
    ExpectPoint(InsideTriangle::ReflectPoint(s_point(-5, 1), a, b, c, 1), 1, 1);
    ExpectPoint(InsideTriangle::PerimeterPoint(s_point(1, 1), a, b, c), 1, 1);
}

TEST(RelationRules, AngleSides) {
    // An angle of 2.8 at the origin between the arms to objects 0 and 2.
    AngleSidesLocationRule sides({0, 1, 2}, 2.8);
    const double c = std::cos(2.8), s = std::sin(2.8);
    EXPECT_TRUE(sides.Holds(Points({{2 * c, 2 * s}, {0, 0}, {1, 0}})));
    EXPECT_FALSE(sides.Holds(Points({{-2 * c, -2 * s}, {0, 0}, {1, 0}})));
    EXPECT_TRUE(sides.Holds(Points({{0, 0}, {0, 0}, {1, 0}}))); // no arm, no angle
    // A right angle is its own supplement.
    EXPECT_TRUE(AngleSidesLocationRule({0, 1, 2}, M_PI / 2).Holds(Points({{0, -1}, {0, 0}, {1, 0}})));
    auto moves = sides.Flips(Points({{-2 * c, -2 * s}, {0, 0}, {1, 0}}), 0, 0.7);
    ASSERT_EQ(moves.size(), 2u);
    ExpectPoint(Moved(moves, 0), 2 * c, 2 * s);
    EXPECT_EQ(moves[1].moves[0].first, 2);
    ExpectPoint(Moved(moves, 1), -1, 0);
    for (const LocationTransform& move : moves) {
        LocationObjects objects = Points({{-2 * c, -2 * s}, {0, 0}, {1, 0}});
        move.Apply(objects);
        EXPECT_TRUE(sides.Holds(objects));
    }
}

TEST(RelationRules, Circles) {
    for (bool sense : {true, false}) {
        InsideCircleLocationRule rule({0, 1, 2}, sense);
        EXPECT_FALSE(rule.Holds(Points({{1, 0}, {0, 0}, {1, 0}})));
        EXPECT_EQ(rule.Holds(Points({{0.5, 0}, {0, 0}, {1, 0}})), sense);
    }
    s_point c(0, 0), x(1, 0);
    ExpectPoint(InsideCircleLocationRule::InvertFirstPoint(s_point(2, 0), c, x, 0.7), 0.65, 0, 1e-8);
    double expected = 0.7 * (1 + 2 * std::tanh(2.0)) + 0.3 * (1 + 1e-8);
    ExpectPoint(InsideCircleLocationRule::InvertFirstPoint(s_point(0.5, 0), c, x, 0.7), expected, 0);
    EXPECT_NEAR(expected, 2.3496, 1e-4);
    ExpectPoint(InsideCircleLocationRule::InvertFirstPoint(c, c, x, 0.7), 0.7 * 3 + 0.3 * (1 + 1e-8), 0);
    ExpectPoint(InsideCircleLocationRule::InvertFirstPoint(s_point(4, 5), c, c, 0.7), 4, 5);
    // In a figure a thousandth across the moves are those of its copy at unit size, scaled.
    set_figure_unit(1e-3);
    ExpectPoint(InsideCircleLocationRule::InvertFirstPoint(s_point(5e-4, 0), c, s_point(1e-3, 0), 0.7), expected * 1e-3,
                0, 1e-12);
    ExpectPoint(InsideCircleLocationRule::InvertFirstPoint(c, c, s_point(1e-3, 0), 0.7),
                (0.7 * 3 + 0.3 * (1 + 1e-8)) * 1e-3, 0, 1e-12);
    set_figure_unit(1.0);
    InsideCircleLocationRule inside({0, 1, 2}, true);
    auto moves = inside.Flips(Points({{2, 0}, {0, 0}, {1, 0}}), 0, 0.7);
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[1].moves[0].first, 1);
    EXPECT_EQ(moves[2].moves[0].first, 2);
    // The radius grown to twice P's distance: P inside; halved for a point kept outside.
    ExpectPoint(Moved(moves, 3), 4, 0);
    EXPECT_TRUE(inside.Holds(Points({{2, 0}, {0, 0}, {4, 0}})));
    InsideCircleLocationRule outside({0, 1, 2}, false);
    auto out = outside.Flips(Points({{0, 1}, {0, 0}, {3, 0}}), 0, 0.7);
    ASSERT_EQ(out.size(), 4u);
    ExpectPoint(Moved(out, 3), 0.5, 0);

    CircleInsideCircleLocationRule nested({0, 1, 2, 3});
    LocationObjects circles = Points({{0, 0}, {1, 0}, {0.5, 0}, {1.5, 0}});
    EXPECT_FALSE(nested.Holds(circles));
    auto alternatives = nested.Flips(circles, 0, 0.7);
    ASSERT_EQ(alternatives.size(), 3u);
    ExpectPoint(Moved(alternatives, 0, 0), 0, 0);
    ExpectPoint(Moved(alternatives, 0, 1), 0.31, 0);
    ExpectPoint(Moved(alternatives, 1, 0), 0.19, 0);
    ExpectPoint(Moved(alternatives, 1, 1), 0.5, 0);
    ExpectPoint(Moved(alternatives, 2), 0.5 + 1.5 / 0.62, 0);
    EXPECT_TRUE(nested.Holds(Points({{0.5, 0}, {1, 0}, {0, 0}, {1, 0}}))); // tangent inside
    EXPECT_TRUE(nested.Holds(Points({{0, 0}, {0, 1}, {0, 0}, {1, 0}})));   // same circle
    EXPECT_EQ(nested.Flips(Points({{0, 0}, {1, 0}, {0, 0}, {3, 0}}), 0, 0.7).size(), 4u);

    CircleOutsideCircleLocationRule apart({0, 1, 2, 3});
    LocationObjects overlapping = Points({{1, 0}, {1.5, 0}, {0, 0}, {2, 0}});
    EXPECT_FALSE(apart.Holds(overlapping));
    auto away = apart.Flips(overlapping, 0, 0.7);
    // The first circle moved off, the second moved off, or the second radius halved into the room
    // the first leaves; the first radius cannot shrink below what the second covers.
    ASSERT_EQ(away.size(), 3u);
    ExpectPoint(Moved(away, 0, 0), 3.5, 0);
    ExpectPoint(Moved(away, 0, 1), 4, 0);
    ExpectPoint(Moved(away, 1, 0), -5.5, 0);
    ExpectPoint(Moved(away, 1, 1), -3.5, 0);
    EXPECT_EQ(away[2].moves[0].first, 3);
    ExpectPoint(Moved(away, 2), 0.25, 0);
    for (auto const& move : away) {
        LocationObjects moved = overlapping;
        move.Apply(moved);
        EXPECT_TRUE(apart.Holds(moved));
    }

    // Rims a millionth of the radii apart, at every size: circles overlapping so are not outside
    // each other, and one reaching out of the other so is not inside it.
    for (double unit : {1e-3, 1.0, 1e3}) {
        set_figure_unit(unit);
        auto at = [unit](std::initializer_list<std::pair<double, double>> points) {
            LocationObjects scaled = Points(points);
            for (auto& value : scaled)
                value = Points({{unit * value.slot(1).AsDouble(), unit * value.slot(2).AsDouble()}})[0];
            return scaled;
        };
        EXPECT_FALSE(apart.Holds(at({{0, 0}, {1, 0}, {3 - 1e-6, 0}, {5 - 1e-6, 0}}))) << unit;
        EXPECT_TRUE(apart.Holds(at({{0, 0}, {1, 0}, {3 + 1e-6, 0}, {5 + 1e-6, 0}}))) << unit;
        EXPECT_FALSE(nested.Holds(at({{0, 0}, {1 + 1e-6, 0}, {0, 0}, {1, 0}}))) << unit;
        EXPECT_TRUE(nested.Holds(at({{0, 0}, {1 - 1e-6, 0}, {0, 0}, {1, 0}}))) << unit;
    }
    set_figure_unit(1.0);

    // Crossing is the relation itself: a centre inside the other circle crosses, touching from
    // inside counts, touching from outside does not.
    CircleCrossesCircleLocationRule crossing({0, 1, 2, 3});
    struct Pair {
        const char* what;
        LocationObjects circles;
        bool holds;
    };
    const Pair pairs[] = {
        {"centre inside, crossing", Points({{0, 0}, {1, 0}, {0.5, 0}, {1.7, 0}}), true},
        {"touching inside", Points({{0.5, 0}, {1, 0}, {0, 0}, {1, 0}}), true},
        {"touching outside", Points({{0, 0}, {1, 0}, {3, 0}, {5, 0}}), false},
        {"apart", Points({{0, 0}, {1, 0}, {4, 0}, {5, 0}}), false},
        {"nested", Points({{0, 0}, {0.5, 0}, {0.2, 0}, {3, 0}}), false},
        {"one centre", Points({{0, 0}, {1, 0}, {0, 0}, {0, 2}}), false},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(crossing.Holds(p.circles), p.holds) << p.what;
        if (p.holds) continue;
        // Every move, at any temperature, brings the pair into the band.
        for (double T : {1.0, 0.3, 0.0}) {
            auto moves = crossing.Flips(p.circles, 0, T);
            ASSERT_EQ(moves.size(), 4u) << p.what;
            for (auto const& move : moves) {
                LocationObjects moved = p.circles;
                move.Apply(moved);
                EXPECT_TRUE(crossing.Holds(moved)) << p.what << " at " << T;
            }
        }
    }
}

// Where the three points of a turn or an angle stand where the program put them, no solve moves
// them: the dead zone that keeps a sense out of the solve's reach would refuse a sense they
// already have. A corner that runs exactly straight on is one a polygon of either sense may have.
TEST(ShapeRules, ExactAndStraightCorners) {
    // The turn at (5, -0.2) is about 4.6 degrees: in the dead zone, unless its three points are exact.
    LocationObjects slight = Points({{0, 0}, {5, -0.2}, {10, 0}, {5, -3}});
    for (bool exact : {false, true}) {
        SCOPED_TRACE(exact ? "exact" : "free");
        ConvexPolygonLocationRule concave(Range(4), false);
        if (exact) concave.SetExactFlags({true, true, true, false});
        EXPECT_EQ(concave.Holds(slight), exact);
        // Without the exact flags: no reflex corner, and a straight one.
        EXPECT_EQ(concave.Energy(slight), exact ? 0.0 : 2.0);
        ClockwiseLocationRule turn({0, 1, 2}, true);
        if (exact) turn.SetExactFlags({true, true, true});
        EXPECT_EQ(turn.Holds(slight), exact);
        // The flags follow the engine's indexes.
        SidednessPoints sides({1, 3, 0, 2}, true);
        if (exact) sides.SetExactFlags({true, true, true, false});
        EXPECT_EQ(sides.Holds(slight), exact);
        // 93 degrees at the vertex (object 1).
        LocationObjects wide = Points({{1, 0}, {0, 0}, {-0.0523359562, 0.9986295348}});
        ObtuseAngleLocationRule obtuse({0, 1, 2}, true);
        if (exact) obtuse.SetExactFlags({true, true, true});
        EXPECT_EQ(obtuse.Holds(wide), exact);
    }
    // Two of three exact points leave the turn in the dead zone.
    ClockwiseLocationRule turn({0, 1, 2}, true);
    turn.SetExactFlags({true, true, false});
    EXPECT_FALSE(turn.Holds(slight));

    // A midpoint as a corner: exactly straight, so a convex polygon, and no defect. A corner a
    // hair off the line is still one, and so is a spike that doubles back.
    LocationObjects midpoint = Points({{0, 0}, {4, 0}, {4, 1.5}, {4, 3}, {0, 3}});
    ConvexPolygonLocationRule convex(Range(5), true);
    EXPECT_TRUE(convex.Holds(midpoint));
    EXPECT_EQ(convex.Energy(midpoint), 0.0);
    EXPECT_FALSE(ConvexPolygonLocationRule(Range(5), false).Holds(midpoint));
    LocationObjects hair = Points({{0, 0}, {4, 0}, {4.01, 1.5}, {4, 3}, {0, 3}});
    EXPECT_FALSE(ConvexPolygonLocationRule(Range(5), true).Holds(hair));
    LocationObjects spike = Points({{0, 0}, {4, 0}, {4, 3}, {4, 1.5}, {0, 3}});
    EXPECT_FALSE(ConvexPolygonLocationRule(Range(5), true).Holds(spike));
    // A concave pentagon keeps its reflex corner beside a straight one.
    LocationObjects notch = Points({{0, 0}, {4, 0}, {4, 1.5}, {4, 3}, {2, 1}});
    EXPECT_TRUE(ConvexPolygonLocationRule(Range(5), false).Holds(notch));
}

TEST(RelationRules, ClockwiseTurns) {
    LocationObjects objects = Points({{0, 0}, {1, 0}, {1, 1}});
    ClockwiseLocationRule clockwise({0, 1, 2}, true), counter({0, 1, 2}, false);
    EXPECT_TRUE(clockwise.Holds(objects));
    EXPECT_FALSE(counter.Holds(objects));
    auto moves = counter.Flips(objects, 0, 0.7);
    ASSERT_EQ(moves.size(), 5u);
    ExpectPoint(Moved(moves, 0), 2, 0);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(moves[i].moves[0].first, static_cast<int>(i));
    // Then each end turned half round the middle point.
    EXPECT_EQ(moves[3].moves[0].first, 0);
    ExpectPoint(Moved(moves, 3), 2, 0);
    EXPECT_EQ(moves[4].moves[0].first, 2);
    ExpectPoint(Moved(moves, 4), 1, -1);
    for (size_t i : {size_t{0}, size_t{3}, size_t{4}}) {
        LocationObjects turned = objects;
        moves[i].Apply(turned);
        EXPECT_TRUE(counter.Holds(turned)) << i;
    }
    moves[0].Apply(objects);
    EXPECT_TRUE(counter.Holds(objects));

    // A nearly straight triple fails both senses and the mirror images keep it so.
    LocationObjects straight = Points({{0, 0}, {1, 0}, {2, 0.05}});
    EXPECT_FALSE(clockwise.Holds(straight));
    EXPECT_FALSE(counter.Holds(straight));
    for (auto const& move : clockwise.Flips(straight, 0, 0.7)) {
        LocationObjects moved = straight;
        move.Apply(moved);
        EXPECT_EQ(clockwise.Energy(moved), 1.0);
    }
}

TEST(RelationRules, AcuteAndObtuseAngles) {
    // The angle at the vertex (object 1): 120, 60, 93 and 87 degrees, and an arm of length 0.
    struct Case {
        const char* what;
        LocationObjects objects;
        bool obtuse, acute;
    };
    const Case cases[] = {
        {"120 degrees", Points({{1, 0}, {0, 0}, {-0.5, 0.8660254037844386}}), true, false},
        {"60 degrees", Points({{2, 0}, {0, 0}, {0.5, 0.8660254037844386}}), false, true},
        {"93 degrees, too near a right angle", Points({{1, 0}, {0, 0}, {-0.0523359562, 0.9986295348}}), false, false},
        {"87 degrees, too near a right angle", Points({{1, 0}, {0, 0}, {0.0523359562, 0.9986295348}}), false, false},
        {"an arm of length 0", Points({{0, 0}, {0, 0}, {1, 1}}), false, false},
    };
    for (const Case& c : cases) {
        for (bool obtuse : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (obtuse ? ", obtuse" : ", acute"));
            ObtuseAngleLocationRule rule({0, 1, 2}, obtuse);
            const bool holds = obtuse ? c.obtuse : c.acute;
            EXPECT_EQ(rule.Holds(c.objects), holds);
            EXPECT_EQ(rule.Energy(c.objects), holds ? 0.0 : 1.0);
            if (holds) continue;
            // Each move alone repairs a true angle: the first arm, the third arm, the vertex.
            auto moves = rule.Flips(c.objects, 0, 0.7);
            ASSERT_EQ(moves.size(), 3u);
            const int moved[] = {0, 2, 1};
            for (size_t i = 0; i < 3; ++i) {
                ASSERT_EQ(moves[i].moves.size(), 1u);
                EXPECT_EQ(moves[i].moves[0].first, moved[i]);
                LocationObjects after = c.objects;
                moves[i].Apply(after);
                // Against an arm of length 0 the third arm has no direction to turn from.
                const bool zero_arm = std::string(c.what) == "an arm of length 0";
                if (!zero_arm || i != 1) {
                    EXPECT_TRUE(rule.Holds(after)) << i;
                }
            }
        }
    }
    // Turning an arm keeps its length and the side of the other arm it lies on.
    ObtuseAngleLocationRule obtuse({0, 1, 2}, true);
    const s_point turned = obtuse.TurnArm(s_point(2, 1), s_point(0, 0), s_point(1, 0));
    EXPECT_NEAR(std::hypot(turned.x.AsDouble(), turned.y.AsDouble()), std::sqrt(5.0), 1e-12);
    EXPECT_GT(turned.y.AsDouble(), 0.0);
    EXPECT_LT(turned.x.AsDouble(), 0.0);
}

// The conics drawn from points: x^2/25 + y^2/9 = 1 (foci (+-4, 0) through (0, 3)), x^2/16 - y^2/9 = 1
// (foci (+-5, 0) through (4, 0)) and x^2 = 4y (focus (0, 1), vertex (0, 0)). Each point is read on the
// side the conic's equation gives it, and every move a rule offers, of the point or of the conic,
// leaves the point on the side the rule asks.
// A point put on a curve lies off it only by rounding, on either side: it meets neither sense of
// "inside" and "outside", and meets the rule a tangent's other points have (outside a circle, an
// ellipse or a parabola, between a hyperbola's branches), at every size. A point a millionth of
// the figure off the curve is judged by its side.
TEST(RelationRules, PointsOnCurvesAtEverySize) {
    struct Curve {
        const char* what;
        bool circle;
        conic_type type;
        // The circle's centre and point, or the conic's foci and point (a parabola's focus and
        // vertex), at unit size.
        std::vector<std::pair<double, double>> points;
        // The point on the curve at a parameter, at unit size, and the curve's outward normal there.
        std::function<std::pair<double, double>(double)> at, normal;
        // The side the tangent's other points lie on.
        bool tangent_inside;
    };
    const double cx = 0.3, cy = -0.2, r = 1.7, a = 5.0, b = 3.0, e = 4.0, ha = 3.0, hb = 4.0;
    const std::vector<Curve> curves = {
        {"circle",
         true,
         ellipse_type,
         {{cx, cy}, {cx + r, cy}},
         [&](double t) {
             return std::pair{cx + r * std::cos(t), cy + r * std::sin(t)};
         },
         [](double t) {
             return std::pair{std::cos(t), std::sin(t)};
         },
         false},
        {"ellipse",
         false,
         ellipse_type,
         {{-e, 0}, {e, 0}, {0, b}},
         [&](double t) {
             return std::pair{a * std::cos(t), b * std::sin(t)};
         },
         [&](double t) {
             return std::pair{b * std::cos(t), a * std::sin(t)};
         },
         false},
        {"hyperbola",
         false,
         hyperbola_type,
         {{-5, 0}, {5, 0}, {ha, 0}},
         [&](double t) {
             return std::pair{ha * std::cosh(t), hb * std::sinh(t)};
         },
         [&](double t) {
             return std::pair{hb * std::cosh(t), -ha * std::sinh(t)};
         },
         true},
        {"parabola",
         false,
         parabola_type,
         {{0, 1}, {0, 0}},
         [](double t) {
             return std::pair{t, t * t / 4};
         },
         [](double t) {
             return std::pair{t / 2, -1.0};
         },
         false},
    };
    for (double unit : {1e-3, 1.0, 1e3}) {
        set_figure_unit(unit);
        for (Curve const& curve : curves) {
            auto objects_at = [&](std::pair<double, double> x) {
                LocationObjects objects = {PointObject(unit * x.first, unit * x.second)};
                for (auto [px, py] : curve.points) objects.push_back(PointObject(unit * px, unit * py));
                return objects;
            };
            const int size = static_cast<int>(curve.points.size()) + 1;
            auto rule = [&](bool inside, bool on_meets) -> std::unique_ptr<LocationRule> {
                if (curve.circle) {
                    auto made = std::make_unique<InsideCircleLocationRule>(Range(size), inside);
                    made->on_meets = on_meets;
                    return made;
                }
                auto made = std::make_unique<InsideConicLocationRule>(Range(size), curve.type, inside);
                made->on_meets = on_meets;
                return made;
            };
            const auto inside = rule(true, false), outside = rule(false, false),
                       tangent = rule(curve.tangent_inside, true);
            for (int k = 0; k < 40; ++k) {
                const double t = curve.type == hyperbola_type  ? -1.5 + 0.075 * k
                                 : curve.type == parabola_type ? -4.0 + 0.2 * k
                                                               : 0.157 * k;
                const auto on = curve.at(t);
                const std::string where =
                    std::string(curve.what) + " at " + std::to_string(t) + " unit " + std::to_string(unit);
                EXPECT_FALSE(inside->Holds(objects_at(on))) << where;
                EXPECT_FALSE(outside->Holds(objects_at(on))) << where;
                EXPECT_TRUE(tangent->Holds(objects_at(on))) << where;
                auto [nx, ny] = curve.normal(t);
                const double length = std::hypot(nx, ny), off = 1e-6;
                for (double sign : {1.0, -1.0}) {
                    const LocationObjects moved =
                        objects_at({on.first + sign * off * nx / length, on.second + sign * off * ny / length});
                    // The outward normal of a hyperbola points away from its centre.
                    EXPECT_EQ(outside->Holds(moved), sign > 0) << where << " off " << sign;
                    EXPECT_EQ(inside->Holds(moved), sign < 0) << where << " off " << sign;
                    EXPECT_EQ(tangent->Holds(moved), (sign < 0) == curve.tangent_inside) << where << " off " << sign;
                }
            }
        }
    }
    set_figure_unit(1.0);
}

TEST(RelationRules, InsideAndOutsideConics) {
    struct Conic {
        conic_type type;
        std::vector<std::pair<double, double>> points;
        // Points and whether each lies inside.
        std::vector<std::pair<std::pair<double, double>, bool>> sides;
    };
    const std::vector<Conic> conics = {
        {ellipse_type,
         {{-4, 0}, {4, 0}, {0, 3}},
         {{{0, 0}, true},
          {{4.9, 0}, true},
          {{5.1, 0}, false},
          {{0, 2.9}, true},
          {{0, 3.1}, false},
          {{4, 1.7}, true},
          {{4, 1.9}, false}}},
        {hyperbola_type,
         {{-5, 0}, {5, 0}, {4, 0}},
         {{{0, 0}, true}, {{3.9, 0}, true}, {{-4.1, 0}, false}, {{6, 2}, false}, {{6, 4}, true}, {{0, 100}, true}}},
        {parabola_type,
         {{0, 1}, {0, 0}},
         {{{0, 1}, true}, {{0, -0.1}, false}, {{2, 1.1}, true}, {{2, 0.9}, false}, {{-2, 0.9}, false}}},
    };
    auto objects_with = [](std::pair<double, double> x, std::vector<std::pair<double, double>> const& points) {
        LocationObjects objects;
        objects.push_back(PointObject(x.first, x.second));
        for (auto [px, py] : points) objects.push_back(PointObject(px, py));
        return objects;
    };
    for (Conic const& conic : conics) {
        const int size = 1 + static_cast<int>(conic.points.size());
        for (bool inside : {true, false}) {
            InsideConicLocationRule rule(Range(size), conic.type, inside);
            for (auto const& [x, in] : conic.sides)
                EXPECT_EQ(rule.Holds(objects_with(x, conic.points)), in == inside)
                    << conic.type << " (" << x.first << ", " << x.second << ") inside " << inside;
        }
    }
    // Random conics and points: where the rule fails, each of its moves meets it.
    std::mt19937 random(188);
    std::uniform_real_distribution<double> near(-3.0, 3.0), far(-12.0, 12.0);
    int failing = 0;
    for (int trial = 0; trial < 600; ++trial) {
        const conic_type type = trial % 3 == 0 ? ellipse_type : trial % 3 == 1 ? hyperbola_type : parabola_type;
        const bool inside = trial % 2 == 0;
        std::vector<std::pair<double, double>> points;
        for (int k = 0; k < (type == parabola_type ? 2 : 3); ++k) points.push_back({near(random), near(random)});
        LocationObjects objects = objects_with({far(random), far(random)}, points);
        InsideConicLocationRule rule(Range(static_cast<int>(objects.size())), type, inside);
        double gap = 0.0;
        if (!rule.Gap(objects, gap) || rule.Holds(objects)) continue;
        ++failing;
        const std::vector<LocationTransform> moves = rule.Flips(objects, 0, 0.7);
        EXPECT_GE(moves.size(), 3u);
        for (std::size_t m = 0; m < moves.size(); ++m) {
            LocationObjects moved = objects;
            moves[m].Apply(moved);
            EXPECT_TRUE(rule.Holds(moved)) << "trial " << trial << " move " << m;
        }
    }
    EXPECT_GT(failing, 100);
}

} // namespace
