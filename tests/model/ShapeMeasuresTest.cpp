/*
 * Holds CFModel's shape measures and geometric_median to values worked out by hand or recomputed
 * inside the tests, with much attention to degenerate and non-finite input. P builds the point
 * lists and ExpectPoints compares them corner by corner. The last test reads points by name
 * through MapSource, an in-memory LayoutPointSource, and also uses it to place points on a median.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>

#include "base/CEString.h"
#include "model/CFModel.h"
#include "model/CFPointOnMedian.h"
#include "model/LayoutPointSource.h"
#include "model/geometric_median.h"

namespace {

using Points = std::vector<s_point>;

Points P(std::initializer_list<std::pair<double, double>> xy) {
    Points points;
    for (auto [x, y] : xy) points.emplace_back(x, y);
    return points;
}

// Corners are compared by index, so a hull that starts at another corner or runs the other way
// round fails. A size mismatch returns from this helper only; the calling test carries on.
void ExpectPoints(Points const& actual, Points const& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x.AsDouble(), expected[i].x.AsDouble(), 1e-12) << "corner " << i;
        EXPECT_NEAR(actual[i].y.AsDouble(), expected[i].y.AsDouble(), 1e-12) << "corner " << i;
    }
}

TEST(ShapeMeasures, SquareDartAndBowTie) {
    Points square = P({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_DOUBLE_EQ(CFModel::polygonArea(square), 1.0);
    EXPECT_DOUBLE_EQ(CFModel::polygonPerimeter(square), 4.0);
    EXPECT_NEAR(CFModel::FlatnessPenalty(square), 0.8 * (4 - 4.449014), 1e-12);
    // The input starts at (1, 1) and includes the inner point (0.5, 0.5). The hull drops that
    // point and lists the corners counterclockwise from (0, 0), which is the order of square.
    ExpectPoints(CFModel::convexHull(P({{1, 1}, {0, 1}, {0, 0}, {1, 0}, {0.5, 0.5}})), square);
    EXPECT_DOUBLE_EQ(CFModel::nonConvexity(square), 0.0);
    EXPECT_NEAR(CFModel::distanceFromNonConvexity(square), 1.0, 1e-12);

    Points dart = P({{0, 0}, {2, 1}, {4, 0}, {2, 3}});
    EXPECT_DOUBLE_EQ(CFModel::polygonArea(dart), 4.0);
    ExpectPoints(CFModel::convexHull(dart), P({{0, 0}, {4, 0}, {2, 3}}));
    // The hull is a triangle of area 4 * 3 / 2 = 6 and the dart covers 4 of it, so the missing
    // share is (6 - 4) / 6 = 1/3. The expected penalty is 0.1 times its square root, about 0.058.
    EXPECT_NEAR(CFModel::nonConvexity(dart), 0.1 * std::sqrt(1.0 / 3.0), 1e-12);
    EXPECT_LT(CFModel::distanceFromNonConvexity(dart), 0.0);

    Points bow_tie = P({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
    // The edges (0, 0)-(1, 1) and (1, 0)-(0, 1) meet at (0.5, 0.5). With all four flags set that
    // crossing is not counted, and clearing just the last flag brings it back. An empty flag list
    // counts it too.
    EXPECT_EQ(CFModel::lineCrossings(bow_tie, {}), 1);
    EXPECT_EQ(CFModel::lineCrossings(bow_tie, {true, true, true, true}), 0);
    EXPECT_EQ(CFModel::lineCrossings(bow_tie, {true, true, true, false}), 1);
    EXPECT_EQ(CFModel::lineCrossings(square, {}), 0);

    Points collinear = P({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    // Points inside a straight run are dropped, which leaves the two ends. Such a hull has no area
    // to take a share of, so nonConvexity must come out as 0 rather than as a division by zero.
    ExpectPoints(CFModel::convexHull(collinear), P({{0, 0}, {3, 0}}));
    EXPECT_DOUBLE_EQ(CFModel::nonConvexity(collinear), 0.0);
    EXPECT_DOUBLE_EQ(CFModel::FlatnessPenalty(P({{2, 2}, {2, 2}, {2, 2}})), 0.0);
    // Three points or fewer come back as given.
    ExpectPoints(CFModel::convexHull(P({{1, 0}, {0, 0}, {1, 0}})), P({{1, 0}, {0, 0}, {1, 0}}));
}

TEST(ShapeMeasures, ConvexityDoesNotDependOnTheListingSense) {
    // Clockwise listings of the square and the dart read as the counterclockwise ones.
    EXPECT_NEAR(CFModel::distanceFromNonConvexity(P({{0, 0}, {0, 1}, {1, 1}, {1, 0}})), 1.0, 1e-12);
    Points dart = P({{0, 0}, {2, 1}, {4, 0}, {2, 3}});
    Points reversed(dart.rbegin(), dart.rend());
    EXPECT_NEAR(CFModel::distanceFromNonConvexity(reversed), CFModel::distanceFromNonConvexity(dart), 1e-12);
    // Points on one line have no turning sense at all, and the result is 0.
    EXPECT_DOUBLE_EQ(CFModel::distanceFromNonConvexity(P({{0, 0}, {1, 0}, {2, 0}})), 0.0);
}

TEST(ShapeMeasures, TrianglesAndOutliers) {
    double const h = std::sqrt(3.0) / 2;
    // With equal sides the relative difference is 0 and the cosine in the formula below is 1,
    // which gives 0.1 * 0.075 * 2 = 0.015.
    EXPECT_NEAR(CFModel::triangleSymmetryPenalty(P({{0, 0}, {1, 0}, {0.5, h}})), 0.015, 1e-12);
    // The sides are 3, 4 and 5. The closest pair relative to its size is 4 and 5, with (5 - 4) /
    // (5 + 4) = 1/9. The cosine term would reach zero penalty at a difference of 0.15, so this
    // triangle still pays a little.
    double expected = 0.1 * 0.075 * (1 + std::cos(M_PI * (1.0 / 9) / 0.15));
    EXPECT_NEAR(CFModel::triangleSymmetryPenalty(P({{0, 0}, {3, 0}, {3, 4}})), expected, 1e-12);
    EXPECT_NEAR(expected, 0.00235, 1e-5);
    EXPECT_DOUBLE_EQ(CFModel::triangleSymmetryPenalty(P({{0, 0}, {0, 0}, {1, 1}})), 0.0);

    Points cloud;
    // Nine points spiral outwards at distances 0.1 to 0.9 from the origin. The tenth lies at 100
    // and must not drag the centre or the typical radius along, hence the bound r < 1 below.
    for (int i = 0; i < 9; ++i) cloud.emplace_back(0.1 * (i + 1) * std::cos(i), 0.1 * (i + 1) * std::sin(i));
    cloud.emplace_back(100.0, 0.0);
    s_point centre = CFModel::Center(cloud);
    double r = CFModel::TypicalRadius(cloud, centre);
    double d = std::hypot(100.0 - centre.x.AsDouble(), centre.y.AsDouble());
    EXPECT_GT(r, 0.0);
    EXPECT_LT(r, 1.0);
    // Only the excess over six typical radii is charged, squared. The expected value has a single
    // term, so the nine near points must add nothing.
    EXPECT_NEAR(CFModel::OutlierPenalty(cloud), 0.1 * (d - 6 * r) * (d - 6 * r), 1e-9);
    EXPECT_DOUBLE_EQ(CFModel::OutlierPenalty(P({{1, 1}})), 0.0);
    // Upper middle value for an even count.
    s_point c = CFModel::Center(P({{4, 1}, {1, 3}, {3, 2}, {2, 4}}));
    // Each coordinate is sorted by itself: x gives 1, 2, 3, 4 and so does y, and index 2 holds 3
    // in both. The centre (3, 3) is not one of the given points.
    EXPECT_DOUBLE_EQ(c.x.AsDouble(), 3.0);
    EXPECT_DOUBLE_EQ(c.y.AsDouble(), 3.0);
}

TEST(ShapeMeasures, NonFinitePointsGiveNeutralValues) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    Points with_nan = P({{0, 0}, {1, 0}, {nan, 0.5}, {1, 1}, {0, 1}, {0.5, nan}});
    // The hull leaves out a point if either coordinate is NaN and works on with the rest, whereas
    // the measures below give 0 for the whole list.
    ExpectPoints(CFModel::convexHull(with_nan), P({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_DOUBLE_EQ(CFModel::polygonArea(with_nan), 0.0);
    EXPECT_DOUBLE_EQ(CFModel::polygonPerimeter(with_nan), 0.0);
    EXPECT_DOUBLE_EQ(CFModel::FlatnessPenalty(with_nan), 0.0);
    EXPECT_DOUBLE_EQ(CFModel::nonConvexity(with_nan), 0.0);
    EXPECT_DOUBLE_EQ(CFModel::distanceFromNonConvexity(with_nan), 0.0);
    EXPECT_EQ(CFModel::lineCrossings(with_nan, {}), 0);
    EXPECT_DOUBLE_EQ(CFModel::triangleSymmetryPenalty(P({{0, 0}, {inf, 0}, {1, 1}})), 0.0);
    EXPECT_DOUBLE_EQ(CFModel::OutlierPenalty(with_nan), 0.0);

    // An infinite point makes the next iterate non-finite: the last finite one stays.
    s_point m = geometric_median(P({{0, 0}, {inf, 0}, {1, 1}}), s_point(0.5, 0.5), 1e-12, 100);
    EXPECT_DOUBLE_EQ(m.x.AsDouble(), 0.5);
    EXPECT_DOUBLE_EQ(m.y.AsDouble(), 0.5);
}

TEST(ShapeMeasures, GeometricMedianIsOptimal) {
    // An empty list gives the origin, not the start point. A single point is its own median, and
    // with an iteration limit of 0 the start point comes back unchanged.
    EXPECT_DOUBLE_EQ(geometric_median({}, s_point(3, 3), 1e-9, 10).x.AsDouble(), 0.0);
    EXPECT_DOUBLE_EQ(geometric_median(P({{2, 5}}), s_point(0, 0), 1e-9, 10).y.AsDouble(), 5.0);
    EXPECT_DOUBLE_EQ(geometric_median(P({{2, 5}, {1, 1}}), s_point(7, 8), 1e-9, 0).x.AsDouble(), 7.0);
    std::mt19937 random(81);
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    for (int trial = 0; trial < 50; ++trial) {
        Points points;
        for (int i = 0; i < 7; ++i) points.emplace_back(coordinate(random), coordinate(random));
        s_point m = geometric_median(points, s_point(0, 0), 1e-13, 100000);
        // A median at (or converging slowly onto) a given point is optimal when the
        // unit vectors to the other points sum to a norm of at most 1.
        s_point at = m;
        bool on_point = false;
        for (s_point const& p : points) {
            // The radius of 1e-4 is far wider than the tolerance of 1e-13 passed above, to catch
            // iterates still creeping towards a given point. The optimality test is then made at
            // that point itself.
            if (std::hypot(p.x.AsDouble() - m.x.AsDouble(), p.y.AsDouble() - m.y.AsDouble()) < 1e-4) {
                at = p;
                on_point = true;
            }
        }
        double gx = 0.0, gy = 0.0;
        for (s_point const& p : points) {
            double dx = p.x.AsDouble() - at.x.AsDouble(), dy = p.y.AsDouble() - at.y.AsDouble();
            double d = std::hypot(dx, dy);
            // The point under test has no direction to itself, and dividing by its zero distance
            // would turn the sums into NaN.
            if (d == 0.0) continue;
            gx += dx / d;
            gy += dy / d;
        }
        if (on_point) {
            EXPECT_LE(std::hypot(gx, gy), 1.0 + 1e-6) << "trial " << trial;
            continue;
        }
        // Away from the given points the sum of distances is smooth, so at its minimum the unit
        // vectors must cancel out.
        EXPECT_LT(std::hypot(gx, gy), 1e-6) << "trial " << trial;
    }
}

class MapSource : public LayoutPointSource {
public:
    // An unknown name returns false and leaves p as it was.
    bool PointCoordinates(CEString const& name, s_point& p) const override {
        auto it = points.find(toUTF8(name));
        if (it == points.end()) return false;
        p = it->second;
        return true;
    }
    std::map<std::string, s_point> points;
};

TEST(ShapeMeasures, ReadingNamedPoints) {
    MapSource source;
    source.points = {{"A", s_point(1, 2)}, {"B", s_point(3, 4)}, {"C", s_point(5, 0)}};
    Points points(3, s_point(-1, -1));
    // C1 is unknown, so reading stops there: slot 0 already holds A, while slot 2 keeps its -1
    // although B exists.
    EXPECT_FALSE(CFModel::polygonPoints(source, {CEString(L"A"), CEString(L"C1"), CEString(L"B")}, points));
    EXPECT_DOUBLE_EQ(points[0].x.AsDouble(), 1.0);
    EXPECT_DOUBLE_EQ(points[2].x.AsDouble(), -1.0);
    // The names fill the slots in the order given, so A lands in slot 1. The vector may be longer
    // than the list of names.
    EXPECT_TRUE(CFModel::polygonPoints(source, {CEString(L"B"), CEString(L"A")}, points));
    EXPECT_DOUBLE_EQ(points[1].y.AsDouble(), 2.0);
    Points empty;
    EXPECT_TRUE(CFModel::polygonPoints(source, {}, empty));

    s_point p(9, 9);
    EXPECT_FALSE(CFModel::CenterContribution(source, CEString(L"Z"), p));
    EXPECT_TRUE(CFModel::CenterContribution(source, CEString(L"C"), p));
    EXPECT_DOUBLE_EQ(p.x.AsDouble(), 5.0);

    // Median from A (1, 2) to the midpoint (4, 2) of BC.
    CFPointOnMedian median(CEString(L"A"), CEString(L"B"), CEString(L"C"), &source);
    s_point q = median.GetPoint(0.5);
    EXPECT_DOUBLE_EQ(q.x.AsDouble(), 2.5);
    EXPECT_DOUBLE_EQ(q.y.AsDouble(), 2.0);
    CFPointOnMedian missing(CEString(L"A"), CEString(L"X"), CEString(L"Y"), &source);
    EXPECT_DOUBLE_EQ(missing.GetPoint(1.0).x.AsDouble(), 0.0);
}

} // namespace
