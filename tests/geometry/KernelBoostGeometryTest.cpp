// Segment crossings and box clipping against Boost.Geometry: random segments
// and every pair of segments on a small integer grid, where collinear,
// overlapping and touching pairs are common.

#ifdef LUMBRA_HAVE_BOOST_GEOMETRY

#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/segment.hpp>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "geometry/edge.h"

using namespace kerneltest;

namespace bg = boost::geometry;

namespace {

using BPoint = bg::model::d2::point_xy<double>;
using BSegment = bg::model::segment<BPoint>;
using BBox = bg::model::box<BPoint>;
using BLine = bg::model::linestring<BPoint>;
using BLines = bg::model::multi_linestring<BLine>;

struct Seg {
    double x1, y1, x2, y2;
};

std::string Describe(Seg const& a, Seg const& b) {
    std::ostringstream s;
    s.precision(17);
    s << "(" << a.x1 << "," << a.y1 << ")-(" << a.x2 << "," << a.y2 << ") and (" << b.x1 << "," << b.y1 << ")-(" << b.x2
      << "," << b.y2 << ")";
    return s.str();
}

double Distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Our answer and point against Boost's; for an overlap of collinear segments
// Boost gives the overlap's ends and ours is the one nearest a's start.
void ExpectSameCrossing(Seg const& a, Seg const& b, double tolerance) {
    BSegment sa(BPoint(a.x1, a.y1), BPoint(a.x2, a.y2)), sb(BPoint(b.x1, b.y1), BPoint(b.x2, b.y2));
    s_point crossing;
    int ours = segments_intersect(s_point(a.x1, a.y1), s_point(a.x2, a.y2), s_point(b.x1, b.y1), s_point(b.x2, b.y2),
                                  crossing);
    bool theirs = bg::intersects(sa, sb);
    ASSERT_EQ(ours == 1, theirs) << Describe(a, b);
    if (!theirs) return;
    std::vector<BPoint> points;
    bg::intersection(sa, sb, points);
    ASSERT_FALSE(points.empty()) << Describe(a, b);
    BPoint const* nearest = &points[0];
    for (BPoint const& p : points)
        if (Distance(a.x1, a.y1, p.x(), p.y()) < Distance(a.x1, a.y1, nearest->x(), nearest->y())) nearest = &p;
    EXPECT_TRUE(PointNear(crossing, nearest->x(), nearest->y(), tolerance)) << Describe(a, b);
}

TEST(KernelBoostGeometry, SegmentsOnAnIntegerGridMeetAsBoostSays) {
    // Every segment between two points of a 4 x 4 grid, against every other.
    std::vector<Seg> segments;
    for (int p = 0; p < 16; ++p)
        for (int q = 0; q < 16; ++q)
            if (p != q) segments.push_back({double(p % 4), double(p / 4), double(q % 4), double(q / 4)});
    // A thinned product keeps the run short and still meets every kind of pair.
    for (size_t i = 0; i < segments.size(); ++i)
        for (size_t j = i % 3; j < segments.size(); j += 3) ExpectSameCrossing(segments[i], segments[j], 1e-12);
}

TEST(KernelBoostGeometry, RandomSegmentsMeetAsBoostSays) {
    std::mt19937 random(29);
    std::uniform_real_distribution<double> coordinate(-10, 10);
    for (int n = 0; n < 20000; ++n) {
        Seg a{coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
        Seg b{coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
        // Nearly parallel crossings are ill-conditioned for any method: the
        // point is compared where the segments meet at an angle.
        double sine = std::fabs((a.x2 - a.x1) * (b.y2 - b.y1) - (a.y2 - a.y1) * (b.x2 - b.x1)) /
                      (Distance(a.x1, a.y1, a.x2, a.y2) * Distance(b.x1, b.y1, b.x2, b.y2));
        if (sine < 1e-2) continue;
        ExpectSameCrossing(a, b, 1e-12);
        if (HasFailure()) return;
    }
}

// Our clip of the segment against the box and Boost's visible part.
void ExpectSameClip(Seg const& s, double xmin, double ymin, double xmax, double ymax) {
    s_region const box{SCReal(xmin), SCReal(ymin), SCReal(xmax), SCReal(ymax)};
    bool visible = false;
    s_line_segment clipped = s_line_segment(SCReal(s.x1), SCReal(s.y1), SCReal(s.x2), SCReal(s.y2)).Clip(box, visible);
    BLine line{BPoint(s.x1, s.y1), BPoint(s.x2, s.y2)};
    BLines parts;
    bg::intersection(BBox(BPoint(xmin, ymin), BPoint(xmax, ymax)), line, parts);
    std::ostringstream label;
    label.precision(17);
    label << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ") in [" << xmin << "," << xmax << "]x["
          << ymin << "," << ymax << "]";
    double their_length = bg::length(parts);
    if (!visible) {
        EXPECT_LT(their_length, 1e-12) << label.str();
        return;
    }
    double our_length = V(distance(clipped.start, clipped.end));
    // A touch at one point: Boost may report it or not.
    if (our_length < 1e-12 && their_length < 1e-12) return;
    ASSERT_EQ(parts.size(), 1u) << label.str();
    ASSERT_EQ(parts[0].size(), 2u) << label.str();
    BPoint const& first = parts[0].front();
    BPoint const& last = parts[0].back();
    EXPECT_TRUE(PointNear(clipped.start, first.x(), first.y(), 1e-12)) << label.str();
    EXPECT_TRUE(PointNear(clipped.end, last.x(), last.y(), 1e-12)) << label.str();
}

TEST(KernelBoostGeometry, ClippingLeavesTheVisiblePartBoostGives) {
    std::mt19937 random(29);
    std::uniform_real_distribution<double> coordinate(-4, 4);
    for (int n = 0; n < 5000; ++n) {
        double x0 = coordinate(random), x1 = coordinate(random), y0 = coordinate(random), y1 = coordinate(random);
        if (std::fabs(x1 - x0) < 0.1 || std::fabs(y1 - y0) < 0.1) continue;
        Seg s{coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
        ExpectSameClip(s, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
        if (HasFailure()) return;
    }
    // Grid segments against the box [1, 2] x [1, 2]: along sides, through corners.
    for (int p = 0; p < 16; ++p)
        for (int q = 0; q < 16; ++q)
            if (p != q) ExpectSameClip({double(p % 4), double(p / 4), double(q % 4), double(q / 4)}, 1, 1, 2, 2);
}

} // namespace

#endif
