// Polygon area, centroid and self-intersection against Boost.Geometry on
// seeded random polygons: star-shaped (simple) ones and unordered ones,
// which mostly cross themselves.

#ifdef LUMBRA_HAVE_BOOST_GEOMETRY

#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/ring.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "GraphTestSupport.h"
#include "geometry/gpolygon.h"

using namespace graph_test;
namespace bg = boost::geometry;

namespace {

using BPoint = bg::model::d2::point_xy<double>;
using BRing = bg::model::ring<BPoint>;
// The closed boundary as a path: simple when no two sides meet except at shared corners.
using BPath = bg::model::linestring<BPoint>;

// Relative for expected values above 1 in size and absolute below, so an expected 0 causes no
// division by zero: 200.002 against 200 gives 1e-5, 0.002 against 0 gives 0.002.
double relative_error(double value, double expected) {
    return std::fabs(value - expected) / std::max(1.0, std::fabs(expected));
}

TEST(PolygonBoostGeometry, RandomPolygonsAgreeOnAreaCentroidAndSimplicity) {
    std::mt19937_64 random(40);
    std::uniform_real_distribution<double> coordinate(-10, 10);
    std::uniform_real_distribution<double> unit(0, 1);
    int simple = 0, crossing = 0;
    for (int trial = 0; trial < 600; ++trial) {
        // Between 3 and 15 corners.
        int n = 3 + int(random() % 13);
        std::vector<std::pair<double, double>> xy;
        if (trial % 2 == 0) {
            // Star-shaped about the origin: sorted angles, random radii.
            std::vector<double> angles(n);
            for (double& a : angles) a = 2 * std::numbers::pi * unit(random);
            std::sort(angles.begin(), angles.end());
            for (double a : angles) {
                double r = 1 + 9 * unit(random);
                xy.emplace_back(r * std::cos(a), r * std::sin(a));
            }
        } else {
            for (int k = 0; k < n; ++k) xy.emplace_back(coordinate(random), coordinate(random));
        }
        Holder h;
        SCGObject hold(new gpolygon);
        auto* polygon = As<gpolygon>(hold.get());
        BRing ring;
        for (auto [x, y] : xy) {
            polygon->points().add(h.point(x, y));
            ring.push_back(BPoint(x, y));
        }
        // The Boost ring has to repeat its first corner to be closed, while gpolygon joins its
        // last corner to its first by itself.
        ring.push_back(ring.front());

        // Boost's area is signed by direction, and the star-shaped polygons run anticlockwise,
        // which is negative for its default ring. In crossing polygons lobes of opposite direction
        // cancel on both sides of the comparison, so these are compared too.
        double area = std::fabs(bg::area(ring));
        EXPECT_LT(relative_error(polygon->area().AsDouble(), area), 1e-12) << "trial " << trial;
        BPath boundary(ring.begin(), ring.end());
        bool is_simple = bg::is_simple(boundary);
        EXPECT_EQ(polygon->self_intersects(), !is_simple) << "trial " << trial;
        (is_simple ? simple : crossing)++;
        // The centroid is a quotient by the area, so rounding errors grow without limit as the
        // area nears zero; crossing polygons are left out as well.
        if (is_simple && area > 1e-6) {
            BPoint c(0, 0);
            bg::centroid(ring, c);
            s_point ours = polygon->centroid();
            EXPECT_LT(relative_error(ours.x.AsDouble(), c.x()), 1e-12) << "trial " << trial;
            EXPECT_LT(relative_error(ours.y.AsDouble(), c.y()), 1e-12) << "trial " << trial;
        }
    }
    // Both kinds were exercised.
    EXPECT_GT(simple, 200);
    EXPECT_GT(crossing, 100);
}

} // namespace

#endif
