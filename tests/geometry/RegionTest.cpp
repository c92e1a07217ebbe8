// Axis-aligned boxes: growth, containment, the meeting tests and the clipper.

#include <gtest/gtest.h>

#include <string>

#include "KernelTestSupport.h"
#include "mathlayout/SWInterval.h"

using namespace kerneltest;

namespace {

::testing::AssertionResult BoxIs(s_region const& r, double xmin, double ymin, double xmax, double ymax, int defined) {
    // Compares exactly, with no tolerance, and includes the defined flag, so an undefined box of
    // zeros differs from a real box at the origin.
    if (V(r.xmin) == xmin && V(r.ymin) == ymin && V(r.xmax) == xmax && V(r.ymax) == ymax && r.defined == defined)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got x " << V(r.xmin) << ".." << V(r.xmax) << " y " << V(r.ymin) << ".."
                                         << V(r.ymax) << " defined " << r.defined;
}

// The closed box from (0, 0) to (1, 1), used as the fixed operand in most tests below.
s_region const kUnit(SCReal(0), SCReal(0), SCReal(1), SCReal(1));

TEST(Region, ConstructionAndGrowth) {
    EXPECT_TRUE(BoxIs(s_region(), 0, 0, 0, 0, 0));
    // Two corner points may come in any order: x is sorted to 1..3 and y to -1..2.
    EXPECT_TRUE(BoxIs(s_region(s_point(3, -1), s_point(1, 2)), 1, -1, 3, 2, 1));
    // Intervals are taken as they stand: the reversed 5, 3 stays ymin = 5, ymax = 3.
    EXPECT_TRUE(BoxIs(s_region(SWInterval(SCReal(1), SCReal(2)), SWInterval(SCReal(5), SCReal(3))), 1, 5, 2, 3, 1));
    // The four-value constructor stores what it is given.
    EXPECT_TRUE(BoxIs(s_region(SCReal(4), SCReal(3), SCReal(2), SCReal(1)), 4, 3, 2, 1, 1));
    s_region r;
    // The first point becomes both corners. The zeros of the undefined box must not count, or the
    // result would stretch to the origin.
    r.augment(s_point(2, 3));
    EXPECT_TRUE(BoxIs(r, 2, 3, 2, 3, 1));
    r.augment(s_point(-1, 5));
    EXPECT_TRUE(BoxIs(r, -1, 3, 2, 5, 1));
    r.augment(s_region()); // undefined: nothing changes
    EXPECT_TRUE(BoxIs(r, -1, 3, 2, 5, 1));
    r.augment(s_region(s_point(0, 0), s_point(1, 4)));
    EXPECT_TRUE(BoxIs(r, -1, 0, 2, 5, 1));
    s_region empty;
    // Growing an undefined box by a defined one yields that box, the mirror of the case above
    // where the undefined argument changes nothing.
    empty.augment(s_region(s_point(0, 0), s_point(1, 4)));
    EXPECT_TRUE(BoxIs(empty, 0, 0, 1, 4, 1));
    EXPECT_EQ(V(r.XInterval().Low()), -1);
    EXPECT_EQ(V(r.XInterval().High()), 2);
    EXPECT_EQ(V(r.YInterval().Low()), 0);
    EXPECT_EQ(V(r.YInterval().High()), 5);
}

TEST(Region, MakeNonZeroWidensFlatSides) {
    s_region r(SCReal(1), SCReal(0), SCReal(1), SCReal(2));
    r.MakeNonZero();
    // The flat x side 1..1 has its maximum raised by 0.1, while the y side 0..2 is left alone.
    EXPECT_TRUE(Near(r.xmax, 1.1));
    EXPECT_EQ(V(r.ymax), 2);
    // A height of 1e-9 still counts as flat, so both maxima move to about 3.1.
    s_region p(s_point(3, 3), s_point(3, 3 + 1e-9));
    p.MakeNonZero();
    EXPECT_TRUE(Near(p.xmax, 3.1));
    EXPECT_TRUE(Near(p.ymax, 3.1));
}

TEST(Region, ContainsAndOutcodes) {
    // The outcode bits are 8 left, 4 right, 2 below and 1 above, and they add up at corners: (-1,
    // 2) is 8 + 1 = 9. Outcodes forgive a small overshoot that contains does not: 1 + 1e-13 gets
    // outcode 0 but is not contained, while -1e-11 already counts as below.
    struct {
        double x, y;
        bool contains;
        int outcode;
    } const cases[] = {
        {0.5, 0.5, true, 0}, {0, 1, true, 0},           {1 + 1e-13, 0.5, false, 0}, {-1e-13, -1e-13, false, 0},
        {-1, 0.5, false, 8}, {2, 0.5, false, 4},        {0.5, -1, false, 2},        {0.5, 2, false, 1},
        {-1, 2, false, 9},   {2, -1e-11, false, 4 | 2},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(kUnit.contains(s_point(c.x, c.y)), c.contains) << c.x << "," << c.y;
        EXPECT_EQ(kUnit.IsInside(s_point(c.x, c.y)), c.contains) << c.x << "," << c.y;
        EXPECT_EQ(s_line_segment::setoutcode(SCReal(c.x), SCReal(c.y), kUnit), c.outcode) << c.x << "," << c.y;
    }
}

TEST(Region, BoxesMeetAndIntersect) {
    // Sharing an edge counts as meeting, and so does containment in either direction, where no
    // sides cross.
    struct {
        double xmin, ymin, xmax, ymax;
        bool meets;
    } const cases[] = {
        {0.5, 0.5, 2, 2, true},      {1, 0, 2, 1, true},      {1 + 1e-13, 0, 2, 1, true}, // touching within 1e-12
        {1 + 1e-11, 0, 2, 1, false}, {-2, -2, -1, -1, false}, {0, 2, 1, 3, false},
        {0.2, 0.2, 0.3, 0.3, true},  {-5, -5, 5, 5, true},
    };
    for (auto const& c : cases) {
        s_region other(SCReal(c.xmin), SCReal(c.ymin), SCReal(c.xmax), SCReal(c.ymax));
        EXPECT_EQ(kUnit.intersects(other), c.meets) << c.xmin << "," << c.ymin;
        EXPECT_EQ(other.intersects(kUnit), c.meets) << c.xmin << "," << c.ymin;
    }
    // The overlap takes the larger minimum and the smaller maximum on each axis: x 0.5..1 and y
    // 0..0.25.
    EXPECT_TRUE(BoxIs(kUnit.intersect(s_region(SCReal(0.5), SCReal(-1), SCReal(3), SCReal(0.25))), 0.5, 0, 1, 0.25, 1));
    s_region undefined;
    // Setting members directly leaves defined at 0. The values 5 and 6 are there to show that the
    // undefined box itself comes back, not kUnit and not an overlap.
    undefined.xmin = SCReal(5);
    undefined.xmax = SCReal(6);
    s_region apart = undefined.intersect(kUnit);
    EXPECT_TRUE(BoxIs(apart, 5, 0, 6, 0, 0)); // a copy, undefined as it was
}

TEST(Region, SegmentsLinesAndCircles) {
    // Both ends may be outside while the segment still meets the box: (-1, 1.5) to (1.5, -1) lies
    // on x + y = 0.5 and cuts through the inside near the corner (0, 0).
    struct {
        double x1, y1, x2, y2;
        bool meets;
    } const segments[] = {
        {0.5, 0.5, 3, 3, true},   // an end inside
        {-1, 0.5, 2, 0.5, true},  // through
        {-1, -1, 2, 2, true},     // through the corners
        {-1, 1.5, 1.5, -1, true}, // across a corner
        {-1, 2, 2, 2, false},     //
        {2, -1, 2, 3, false},     //
        {-1, 0, 0, 0, true},      // touching a corner
    };
    for (auto const& c : segments)
        EXPECT_EQ(kUnit.intersects(s_point(c.x1, c.y1), s_point(c.x2, c.y2)), c.meets) << c.x1 << "," << c.y1;

    // A line a x + b y + c = 0 misses the box when all four corners lie strictly on one side. For
    // x + y - 2.001 the nearest corner (1, 1) gives -0.001, so it misses.
    struct {
        s_line line;
        bool meets;
    } const lines[] = {
        {s_line(1, 1, -2), true},         // through the corner (1, 1)
        {s_line(1, 1, -2 - 1e-13), true}, // within 1e-12 of it
        {s_line(1, 1, -2.001), false},    //
        {s_line(0, 1, -0.5), true},       //
        {s_line(1, 0, 3), false},         //
        {s_line(1, -1, 0), true},         // the diagonal
    };
    for (auto const& c : lines) EXPECT_EQ(kUnit.intersects(c.line), c.meets) << V(c.line.c);

    // The circle counts as a curve, not a disc, so a box wholly inside it does not meet it.
    // Testing corners alone is not enough: with centre (0.5, 0.5) and radius 0.6 the corners are
    // 0.707 away, yet the circle crosses every side.
    struct {
        double cx, cy, r;
        bool meets;
    } const circles[] = {
        {0.5, 0.5, 10, false},  // the box inside the disc
        {0.5, 0.5, 0.6, true},  // corners outside
        {0.5, 0.5, 0.2, true},  // inside the box: every corner outside the circle
        {1.5, 0.5, 0.6, true},  // outside, crossing the right side
        {1.5, 0.5, 0.4, false}, //
        {3, 3, 3, true},        // some corners inside the disc
        {-5, -5, 1, false},     //
    };
    for (auto const& c : circles)
        EXPECT_EQ(kUnit.intersects(s_circle(s_point(c.cx, c.cy), c.r)), c.meets) << c.cx << "," << c.cy << " " << c.r;
}

// The last four values are the expected clipped ends, and they are read only when visible is true.
struct ClipCase {
    double x1, y1, x2, y2;
    bool visible;
    double cx1, cy1, cx2, cy2;
};

TEST(Clip, SegmentsAgainstTheUnitBox) {
    // The segment from (-1, 0.5) to (0.5, 2) has end outcodes 8 and 1, which share no bit, so the
    // ends alone cannot rule it out; it passes x = 0 at y = 1.5, above the box. The one through
    // (0, 1) stays visible although it shrinks to a single point.
    ClipCase const cases[] = {
        {-1, 0.5, 2, 0.5, true, 0, 0.5, 1, 0.5},
        {2, 0.5, -1, 0.5, true, 1, 0.5, 0, 0.5}, // reversed: start and end kept in order
        {-1, 2, 2, 2, false, 0, 0, 0, 0},
        {0.5, -1, 0.5, 2, true, 0.5, 0, 0.5, 1},
        {0.25, 0.25, 0.75, 0.5, true, 0.25, 0.25, 0.75, 0.5}, // inside: unchanged
        {-1, -1, 2, 2, true, 0, 0, 1, 1},
        {-1, 0.5, 0.5, 2, false, 0, 0, 0, 0},                            // passes the corner outside
        {-0.5, 0.5, 0.5, 1.5, true, 0, 1, 0, 1},                         // touches the corner (0, 1)
        {-1, 1 + 1e-13, 2, 1 + 1e-13, true, 0, 1 + 1e-13, 1, 1 + 1e-13}, // within the tolerance
    };
    for (auto const& c : cases) {
        // Starts as the opposite of the expected answer, so the check fails if Clip does not write
        // the flag.
        bool visible = !c.visible;
        s_line_segment clipped =
            s_line_segment(SCReal(c.x1), SCReal(c.y1), SCReal(c.x2), SCReal(c.y2)).Clip(kUnit, visible);
        std::string label =
            std::to_string(c.x1) + "," + std::to_string(c.y1) + " " + std::to_string(c.x2) + "," + std::to_string(c.y2);
        ASSERT_EQ(visible, c.visible) << label;
        if (!visible) continue;
        EXPECT_TRUE(PointNear(clipped.start, c.cx1, c.cy1, 1e-12)) << label;
        EXPECT_TRUE(PointNear(clipped.end, c.cx2, c.cy2, 1e-12)) << label;
    }
}

TEST(Clip, LinesAgainstABox) {
    s_region box(SCReal(-1), SCReal(-2), SCReal(3), SCReal(2));
    // A line has no ends of its own, so the box supplies them, and the order of start and end is
    // checked too. For y = x the x range gives (-1, -1) and (3, 3), and the second end is cut back
    // to (2, 2) by ymax. A zero normal is reported as not visible, whatever the constant.
    struct {
        s_line line;
        bool visible;
        double x1, y1, x2, y2;
    } const cases[] = {
        {s_line(0, 1, -1), true, -1, 1, 3, 1},  // y = 1: from xmin to xmax
        {s_line(1, 0, -2), true, 2, 2, 2, -2},  // x = 2: from ymax to ymin
        {s_line(1, -1, 0), true, -1, -1, 2, 2}, // y = x, |a| = |b|: x ends, clipped at ymax
        {s_line(0, 1, -5), false, 0, 0, 0, 0},  // above the box
        {s_line(0, 0, 1), false, 0, 0, 0, 0},   // no line at all
        {s_line(0, 0, 0), false, 0, 0, 0, 0},   //
    };
    for (auto const& c : cases) {
        bool visible = !c.visible;
        s_line_segment s = box.Clip(c.line, visible);
        ASSERT_EQ(visible, c.visible) << V(c.line.normal.x) << "," << V(c.line.normal.y) << "," << V(c.line.c);
        if (!visible) continue;
        EXPECT_TRUE(PointNear(s.start, c.x1, c.y1, 1e-12));
        EXPECT_TRUE(PointNear(s.end, c.x2, c.y2, 1e-12));
    }
}

TEST(LineIntersectsLine, ResultCodes) {
    // Result 0 means no meeting, 1 a meeting, and 2 a meeting where an end of the second segment
    // lies on the first. The argument order therefore matters: a first segment lying inside the
    // second gives 1, although its own ends touch the second.
    struct {
        double x1, y1, x2, y2, x3, y3, x4, y4;
        unsigned result;
    } const cases[] = {
        {0, 0, 2, 2, 0, 2, 2, 0, 1}, {0, 0, 2, 0, 1, 0, 1, 1, 2}, // at the start of the second
        {0, 0, 2, 0, 1, 1, 1, 0, 2},                              // at its end
        {0, 0, 1, 0, 2, 0, 3, 0, 0},                              // same line, apart
        {0, 0, 2, 0, 1, 0, 3, 0, 2},                              // same line, overlapping
        {1, 0, 2, 0, 0, 0, 3, 0, 1},                              // same line: the first inside the second
        {0, 0, 1, 0, 0, 1, 1, 1, 0},                              // parallel
        {0, 0, 1, 1, 2, 0, 2, 3, 0},                              // the lines cross beyond the first
        {1, 0, 1, 2, 0, 1, 3, 1, 1},                              //
    };
    for (auto const& c : cases)
        EXPECT_EQ(
            line_intersects_line(s_point(c.x1, c.y1), s_point(c.x2, c.y2), s_point(c.x3, c.y3), s_point(c.x4, c.y4)),
            c.result)
            << c.x1 << "," << c.y1 << " " << c.x3 << "," << c.y3;
}

} // namespace
