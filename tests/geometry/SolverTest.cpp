// Closed-form point and line solvers: branches, statuses and fallbacks.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "KernelTestSupport.h"
#include "geometry/edge.h"

using namespace kerneltest;

namespace {

double const kRoot2 = std::sqrt(2.0);

struct DpDpCase {
    double x1, y1, d1, x2, y2, d2;
    int side;
    double gx, gy; // guess
    int status;
    double x, y;
};

TEST(PointDpDp, BranchesStatusAndFallbacks) {
    DpDpCase const cases[] = {
        {0, 0, 5, 8, 0, 5, 1, 0, 0, 0, 4, 3},    {0, 0, 5, 8, 0, 5, -1, 0, 0, 0, 4, -3},
        {0, 0, 5, 8, 0, 5, 0, 0, 0, 0, 4, 0},    {0, 0, 1, 3, 0, 1, 1, 0, 0, -1, 0, 0}, // apart: origin
        {5, 5, 1, 9, 5, 1, 1, 0, 0, -1, 0, 0},   // apart, away from the origin: still the origin
        {0, 0, 2, 3, 0, 1, 1, 0, 0, 0, 2, 0},    // touching outside
        {0, 0, 2, 3, 0, 1, -1, 0, 0, 0, 2, 0},   // the side is ignored
        {0, 0, 3, 1, 0, 2, 1, 0, 0, 0, 3, 0},    // touching inside
        {0, 0, 2, 1, 0, 3, 1, 0, 0, 0, -2, 0},   // touching inside, d1 < d2
        {1, 1, 2, 1, 1, 2, 1, 1, 5, 0, 1, 3},    // same centre and radius: towards the guess
        {1, 1, 2, 1, 1, 3, 1, 4, 1, -1, 3, 1},   // same centre, different radii
        {0, 0, 1, 0, 0.5, 3, 1, 0, 0, -1, 0, 0}, // one inside the other, not touching
        {2, 0, 5, 2, 8, 5, 1, 0, 0, 0, -1, 4},   // p2 above p1: +1 is on the left
    };
    for (auto const& c : cases) {
        int status = 99;
        s_point p = point_dp_dp(s_point(c.x1, c.y1), SCReal(c.d1), s_point(c.x2, c.y2), SCReal(c.d2), c.side, status,
                                s_point(c.gx, c.gy));
        std::string label = "(" + std::to_string(c.x1) + "," + std::to_string(c.y1) + ")," + std::to_string(c.d1) +
                            " side " + std::to_string(c.side);
        EXPECT_EQ(status, c.status) << label;
        EXPECT_TRUE(PointNear(p, c.x, c.y, 1e-12)) << label;
    }
}

struct DpTlCase {
    double px, py, d;
    double a, b, c;
    double dl;
    int side;
    int status;
    double x, y;
};

TEST(PointDpTl, OnTheLineAndAtAnOffset) {
    double const r8 = std::sqrt(8.0);
    DpTlCase const cases[] = {
        {0, 2, 2, 0, 1, 0, 0, 1, 0, 0, 0},    // touching: the foot
        {0, 2, 1, 0, 1, 0, 0, 1, -1, 0, 0},   // too far: the foot
        {0, 2, r8, 0, 1, 0, 0, 1, 0, -2, 0},  // +1: a quarter turn anticlockwise from the normal
        {0, 2, r8, 0, 1, 0, 0, -1, 0, 2, 0},  //
        {0, 2, r8, 0, 1, 0, 0, 0, 0, 0, 0},   // 0: midway
        {0, 2, r8, 0, -1, 0, 0, 1, 0, 2, 0},  // opposite normal, opposite direction
        {0, 0, 5, 0, 1, 0, 3, 1, 0, -4, 3},   // point_dp_dl: y = 3
        {0, 0, 5, 0, 1, 0, -3, -1, 0, 4, -3}, // point_dp_dl: y = -3
        {0, 0, 2, 0, 1, 0, 3, 1, -1, 0, 3},   // point_dp_dl too far
    };
    for (auto const& c : cases) {
        int status = 99;
        s_line l(c.a, c.b, c.c);
        s_point p = c.dl == 0 ? point_dp_tl(s_point(c.px, c.py), SCReal(c.d), l, c.side, status)
                              : point_dp_dl(s_point(c.px, c.py), SCReal(c.d), l, SCReal(c.dl), c.side, status);
        EXPECT_EQ(status, c.status) << c.d << " " << c.dl << " " << c.side;
        EXPECT_TRUE(PointNear(p, c.x, c.y, 1e-12)) << c.d << " " << c.dl << " " << c.side;
    }
}

TEST(PointTlTl, CrossingParallelAndCoincident) {
    struct {
        s_line l1, l2;
        double dl1, dl2;
        int status;
        double x, y;
    } const cases[] = {
        {s_line(1, 0, 0), s_line(0, 1, 0), 0, 0, 0, 0, 0},   {s_line(1, 0, -2), s_line(0, 1, 3), 0, 0, 0, 2, -3},
        {s_line(0, 1, 0), s_line(0, 1, -1), 0, 0, 1, 7, 0},  // parallel: guess (7, 8) onto the first
        {s_line(0, 1, -1), s_line(0, -1, 1), 0, 0, 1, 7, 1}, // one line, opposite normals, c != 0
        {s_line(0, 1, 0), s_line(0, -1, 0), 0, 0, 0, 7, 0},  // one line through the origin
        {s_line(0, 1, -2), s_line(0, 1, -2), 0, 0, 0, 7, 2}, // coincident
        {s_line(1, 0, 0), s_line(0, 1, 0), 2, -1, 0, 2, -1}, // point_dl_dl
        {s_line(0, 1, 0), s_line(0, 1, 0), 1, 2, 1, 7, 1},   // point_dl_dl of parallel offsets
        {s_line(0, 1, 0), s_line(0, 1, 0), 1, 1, 0, 7, 1},   // the same offset
    };
    for (auto const& c : cases) {
        int status = 99;
        s_point guess(7, 8);
        s_point p = c.dl1 == 0 && c.dl2 == 0 ? point_tl_tl(c.l1, c.l2, status, guess)
                                             : point_dl_dl(c.l1, SCReal(c.dl1), c.l2, SCReal(c.dl2), status, guess);
        EXPECT_EQ(status, c.status) << c.x << "," << c.y;
        EXPECT_TRUE(PointNear(p, c.x, c.y, 1e-12));
    }
}

TEST(LineDpDp, CommonTangents) {
    struct {
        double x1, y1, d1, x2, y2, d2;
        int side;
        int status;
        double a, b, c;
    } const cases[] = {
        {0, 0, 1, 4, 0, 1, 1, 0, 0, 1, 1},                      // y = -1, normal towards the points
        {0, 0, 1, 4, 0, 1, -1, 0, 0, -1, 1},                    // y = 1
        {0, 0, 1, 4, 0, 1, 0, 0, 0, -1, 1},                     //
        {0, 0, 0, 4, 0, 0, 1, 0, 0, 1, 0},                      // both zero: through the points
        {0, 0, 0, 4, 0, 0, 0, 0, 0, -1, 0},                     //
        {1, 1, 2, 1, 1, 2, 1, 0, 1, 0, 1},                      // coincident, same distance: the guess x = 2 moved
        {1, 1, 2, 1, 1, 3, 1, 1, 1, 0, -2},                     // coincident, different distances: the guess
        {0, 0, 5, 1, 0, -5, 1, 1, 1, 0, -2},                    // too close for the distances
        {0, 0, 1, 2, 0, -1, 1, 0, -1, 0, 1},                    // disc = 0: the inner tangent x = 1 for both sides
        {0, 0, 1, 2, 0, -1, -1, 0, -1, 0, 1},                   //
        {0, 0, 0, 4, 0, 2, 1, 0, 0.5, std::sqrt(3.0) / 2, 0},   // through p1
        {0, 0, 3, 4, 0, 0, 1, 0, -0.75, std::sqrt(7.0) / 4, 3}, // through p2: c = -(n.p2)
    };
    for (auto const& c : cases) {
        int status = 99;
        s_line guess(1, 0, -2);
        s_line l =
            line_dp_dp(s_point(c.x1, c.y1), SCReal(c.d1), s_point(c.x2, c.y2), SCReal(c.d2), c.side, status, guess);
        EXPECT_EQ(status, c.status) << c.d1 << " " << c.d2 << " side " << c.side;
        EXPECT_TRUE(LineNear(l, c.a, c.b, c.c, 1e-12)) << c.d1 << " " << c.d2 << " side " << c.side;
        if (status == 0) {
            // The defining property: the signed distances are d1 and d2.
            EXPECT_TRUE(Near(distance(s_point(c.x1, c.y1), l), c.d1, 1e-12));
            EXPECT_TRUE(Near(distance(s_point(c.x2, c.y2), l), c.d2, 1e-12));
        }
    }
}

TEST(LineDpDp, TheTangentAtAPointOnTheCircleAtEverySize) {
    // The line through P at distance 0, at distance r from the centre O, where P lies on the circle
    // as the solve places it (its coordinates rounded): the tangent at P. The squares of the
    // figure's lengths round at their size, so a large circle's point may lie inside it by a hair.
    int failed = 0;
    for (double r : {1e-3, 1.0, 54.5, 1e3, 1e5}) {
        for (int k = 0; k < 360; ++k) {
            const double angle = 0.0174 * k + 0.3;
            const double ox = -4.9 * r, oy = 3.3 * r;
            const s_point o{SCReal(ox), SCReal(oy)};
            const s_point p{SCReal(ox + r * std::cos(angle)), SCReal(oy + r * std::sin(angle))};
            for (int side : {1, -1}) {
                int status = 99;
                const s_line l = line_dp_dp(p, SCReal(0.0), o, SCReal(r), side, status, s_line(1, 0, 0));
                if (status != 0 || !Near(distance(p, l), 0.0, 1e-9 * r) ||
                    !Near(std::fabs(distance(o, l).AsDouble()), r, 1e-9 * r))
                    ++failed;
            }
        }
    }
    EXPECT_EQ(failed, 0);
    // Likewise the common tangent at the contact of two circles that touch from outside: at
    // distance r from one centre and -r / 2 from the other.
    int touching = 0;
    for (double r : {1e-3, 1.0, 54.5, 1e3, 1e5}) {
        for (int k = 0; k < 360; ++k) {
            const double angle = 0.0174 * k + 0.3, ox = -4.9 * r, oy = 3.3 * r;
            const s_point o{SCReal(ox), SCReal(oy)};
            const s_point q{SCReal(ox + 1.5 * r * std::cos(angle)), SCReal(oy + 1.5 * r * std::sin(angle))};
            int status = 99;
            const s_line l = line_dp_dp(o, SCReal(r), q, SCReal(-0.5 * r), 1, status, s_line(1, 0, 0));
            if (status != 0 || !Near(distance(o, l), r, 1e-9 * r) || !Near(distance(q, l), -0.5 * r, 1e-9 * r))
                ++touching;
        }
    }
    EXPECT_EQ(touching, 0);
}

TEST(LineTpTp, OrientationAndFallback) {
    s_line fallback(0.6, 0.8, 5);
    struct {
        double x1, y1, x2, y2;
        int side; // 2: the overload without a side
        double a, b, c;
    } const cases[] = {
        {0, 0, 1, 0, 2, 0, 1, 0},
        {0, 0, 1, 0, 1, 0, 1, 0},
        {0, 0, 1, 0, 0, 0, -1, 0},
        {0, 0, 1, 0, -1, 0, -1, 0},
        {1, 1, 1, 3, 2, -1, 0, 1},
        {0, 0, 1e-9, 0, 2, 0, 1, 0},             // short, yet a direction of its own
        {2, 0, 2 + 1e-13, 0, 2, 0.6, 0.8, -1.2}, // coincident: the fallback's normal
        {2, 0, 2, 0, 0, 0.6, 0.8, -1.2},
    };
    for (auto const& c : cases) {
        s_point p1(c.x1, c.y1), p2(c.x2, c.y2);
        s_line l = c.side == 2 ? line_tp_tp(p1, p2, fallback) : line_tp_tp(p1, p2, c.side, fallback);
        EXPECT_TRUE(LineNear(l, c.a, c.b, c.c, 1e-12)) << c.x1 << "," << c.y1 << " side " << c.side;
    }
    EXPECT_TRUE(Near(distance(s_point(0, 1), line_tp_tp(s_point(0, 0), s_point(1, 0), fallback)), 1));
}

TEST(Lines, BisectorsProjectionsAndOffsets) {
    s_line fallback(0.6, 0.8, 5);
    EXPECT_TRUE(LineNear(perpendicular_bisector(s_point(0, 0), s_point(4, 0), fallback), 1, 0, -2));
    EXPECT_TRUE(LineNear(perpendicular_bisector(s_point(1, 1), s_point(1, 1), fallback), 0.6, 0.8, -1.4));
    EXPECT_TRUE(PointNear(projectpointonline(s_point(3, 4), s_line(0, 1, -1)), 3, 1));
    EXPECT_TRUE(PointNear(reflect_point_in_line(s_point(3, 4), s_line(0, 1, -1)), 3, -2));
    EXPECT_TRUE(LineNear(line_offset(s_line(0, 1, -1), SCReal(2)), 0, 1, -3));
    // p at signed distance d from the results.
    s_line dp = line_dp(s_point(1, 5), SCReal(2), s_line(0, 1, 7));
    EXPECT_TRUE(Near(distance(s_point(1, 5), dp), 2));
    EXPECT_TRUE(LineNear(dp, 0, 1, -3));
    s_line dir = line_direction_dp(s_vector(2, 0), s_point(0, 1), SCReal(-1));
    EXPECT_TRUE(LineNear(dir, 0, 1, -2));
    s_line at = line_al_tp(s_line(1, 0, 0), SCReal(M_PI / 2), s_point(3, 2));
    EXPECT_TRUE(LineNear(at, 0, 1, -2, 1e-15));
    s_line at_d = line_al_dp(s_line(1, 0, 0), SCReal(M_PI), s_point(3, 2), SCReal(1));
    EXPECT_TRUE(LineNear(at_d, -1, 0, 4, 1e-15));
    EXPECT_TRUE(Near(distance(s_point(3, 2), at_d), 1, 1e-15));
    EXPECT_TRUE(PointNear(point_dp(s_point(1, 1), SCReal(5), s_point(4, 5)), 4, 5));
    EXPECT_TRUE(PointNear(point_dp(s_point(1, 1), SCReal(2), s_point(1, 1)), 3, 1));
    EXPECT_TRUE(PointNear(point_dl(s_line(0, 1, 0), SCReal(2), s_point(5, -3)), 5, 2));
}

TEST(Lines, DistanceBetweenLines) {
    EXPECT_TRUE(Near(distance(s_line(1, 0, 0), s_line(0, 1, 0)), 0));
    // L1: y = 3, L2: y = 1; L1 lies at +2 on L2's side.
    EXPECT_TRUE(Near(distance(s_line(0, 1, -3), s_line(0, 1, -1)), 2));
    EXPECT_TRUE(Near(distance(s_line(0, 1, -1), s_line(0, 1, -3)), -2));
    EXPECT_TRUE(Near(distance(s_line(0, 1, -3), s_line(0, 1, -3)), 0));
}

TEST(Bisectors, AngleBisectorAndBisectorVector) {
    double const r = 1 / kRoot2;
    struct {
        s_line l1;
        int s1;
        s_line l2;
        int s2;
        double a, b, c;
    } const cases[] = {
        {s_line(1, 0, 0), 1, s_line(0, 1, 0), 1, -r, r, 0},   // y = x
        {s_line(1, 0, 0), 1, s_line(0, 1, 0), -1, r, r, 0},   // y = -x
        {s_line(1, 0, 0), -1, s_line(0, 1, 0), 5, -r, -r, 0}, // only -1 flips
        {s_line(0, 1, 0), 1, s_line(0, 1, -2), 1, -1, 0, 0},  // parallel: x = 0 through (0, 1)
        {s_line(1, 0, -2), 1, s_line(0, 1, -1), 1, -r, r, r}, // through (2, 1)
    };
    for (auto const& c : cases) {
        s_line l = angle_bisector(c.l1, c.s1, c.l2, c.s2);
        EXPECT_TRUE(LineNear(l, c.a, c.b, c.c, 1e-15)) << c.s1 << " " << c.s2;
    }
    EXPECT_TRUE(PointNear(bisector_vector(s_vector(1, 0), s_vector(-1, 0)), 1, 0));
    EXPECT_TRUE(PointNear(bisector_vector(s_vector(1, 0), s_vector(0, 1)), r, r));
    EXPECT_TRUE(PointNear(bisector_vector(s_vector(3, 0), s_vector(0, 1)), 3 / std::sqrt(10.0), 1 / std::sqrt(10.0)));
}

struct SegmentsCase {
    double a1x, a1y, a2x, a2y, b1x, b1y, b2x, b2y;
    int meets;
    double x, y;
};

TEST(SegmentsIntersect, CrossingsEndsAndCollinearOverlaps) {
    SegmentsCase const cases[] = {
        {0, 0, 2, 2, 0, 2, 2, 0, 1, 1, 1},
        {0, 0, 1, 0, 1, 0, 2, 1, 1, 1, 0}, // at an end point
        {0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0}, // parallel
        {0, 0, 1, 1, 3, 0, 2, 1, 0, 0, 0}, // boxes apart
        {0, 0, 2, 0, 1, 1, 1, 3, 0, 0, 0}, // boxes overlap, no crossing
        {0, 0, 4, 4, 0, 4, 1, 3, 0, 0, 0}, // the lines cross outside the second segment
        // On one line: they meet where they overlap, at the overlap point nearest a1.
        {1, 1, 3, 1, 2, 1, 5, 1, 1, 2, 1},
        {1, 1, 3, 1, 5, 1, 2, 1, 1, 2, 1}, // second one reversed
        {3, 1, 1, 1, 2, 1, 5, 1, 1, 3, 1}, // first one reversed
        {0, 0, 1, 1, 1, 1, 2, 2, 1, 1, 1}, // end to end
        {0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 0}, // apart on one line
        {5, 5, 5, 9, 5, 6, 5, 7, 1, 5, 6}, // one inside the other
        {2, 2, 2, 2, 2, 2, 2, 2, 1, 2, 2}, // two equal points
        {2, 2, 2, 2, 0, 0, 4, 4, 1, 2, 2}, // a point on a segment
        {2, 3, 2, 3, 0, 0, 4, 4, 0, 0, 0}, // a point off a segment
        // Touching at an end, where the rounded crossing falls a hair outside.
        {0, 0, 3, 0, 3, 3, 2, 0, 1, 2, 0},
        {0, 0, 2, 1, 3, 0, 0, 3, 1, 2, 1},
        {0, 0, 1, 2, 3, 1, 1, 2, 1, 1, 2},
        // Sides of a folded polygon nearly along each other, an end of one on the other's far
        // end: the lines' crossing, rounded, falls beyond the slack.
        {344.44736805193577, 740.6503221136518, 344.4454997084671, 740.645827178966, 344.4446933015812,
         740.643887059394, 344.44549970846714, 740.6458271789659, 1, 344.4454997084671, 740.645827178966},
    };
    for (auto const& c : cases) {
        s_point crossing(99, 99);
        int meets = segments_intersect(s_point(c.a1x, c.a1y), s_point(c.a2x, c.a2y), s_point(c.b1x, c.b1y),
                                       s_point(c.b2x, c.b2y), crossing);
        std::string label = std::to_string(c.a1x) + "," + std::to_string(c.a1y) + " " + std::to_string(c.b1x) + "," +
                            std::to_string(c.b1y);
        ASSERT_EQ(meets, c.meets) << label;
        if (meets) {
            EXPECT_TRUE(PointNear(crossing, c.x, c.y, 1e-12)) << label;
        } else {
            EXPECT_TRUE(PointNear(crossing, 99, 99, 0)) << "crossing written without a meeting: " << label;
        }
    }
}

} // namespace
