// Transforms that carry lines onto lines, the similarity test and the image
// of a box.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "geometry/edge.h"

using namespace kerneltest;

namespace {

// Applies transforms to points, lines and boxes and compares the results with coordinates worked
// out by hand. A line is given as s_line(a, b, c) for ax + by + c = 0, so s_line(1, 0, -1) is x =
// 1, and the sign of its normal matters: the alignment tests compare the normal and the constant
// of an image, not just the set of points.
double const kPi = std::numbers::pi;

TEST(Alignment, SimilarityTest) {
    int flag = 0;
    struct Case {
        std::string name;
        transform t;
        bool similar;
    };
    // A reflection counts as a similarity although it reverses orientation. The shear does not:
    // its vectors (1, 1) and (0, 1) differ in length and are not perpendicular.
    std::vector<Case> const cases = {
        {"identity", transform(), true},
        {"rotation", rotate(SCReal(0.3)), true},
        {"dilate 3", dilate(SCReal(3)), true},
        {"reflection", reflect(s_line(0.6, 0.8, -2)), true},
        {"rotation, dilation and translation", translate(s_vector(4, -1)) * rotate(SCReal(2)) * dilate(SCReal(0.2)),
         true},
        {"scalexy 1, 2", scalexy(SCReal(1), SCReal(2)), false},
        {"shear", createtransform(s_vector(1, 1), s_vector(0, 1), s_vector(0, 0), flag), false},
    };
    for (Case const& c : cases) EXPECT_EQ(c.t.is_similarity(), c.similar) << c.name;
}

TEST(Alignment, AlignCarriesOneLineOntoAnother) {
    struct Case {
        std::string name;
        s_line l1, l2;
        double x, y, fx, fy; // a point and its image
    };
    // Makes (h, h) a unit normal.
    double const h = 1 / std::sqrt(2.0);
    std::vector<Case> const cases = {
        {"x = 0 onto y = 0: quarter turn about the origin", s_line(1, 0, 0), s_line(0, 1, 0), 0, 5, -5, 0},
        {"x = 1 onto x = 3: translation by (2, 0)", s_line(1, 0, -1), s_line(1, 0, -3), 0, 7, 2, 7},
        {"x - 1 = 0 onto -x + 3 = 0: reflection in x = 2", s_line(1, 0, -1), s_line(-1, 0, 3), 0, 7, 4, 7},
        {"coincident, equal normals: identity", s_line(h, h, -1), s_line(h, h, -1), 3, -2, 3, -2},
        {"coincident through the origin, opposite normals: half turn", s_line(0, 1, 0), s_line(0, -1, 0), 2, 3, -2, -3},
        // Opposite normals make the constants differ: parallel and distinct to the crossing.
        {"coincident off the origin, opposite normals: reflection in the line", s_line(0, 1, -1), s_line(0, -1, 1), 2,
         3, 2, -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        transform t = align(c.l1, c.l2);
        // The image of the line alone would not settle the transform, since a slide along the
        // target line leaves that image unchanged. For x = 1 onto x = 3, sending (0, 7) to (2, 7)
        // rules out any shift in y.
        EXPECT_TRUE(PointNear(t * s_point(c.x, c.y), c.fx, c.fy, 1e-12));
        s_line image = t * c.l1;
        EXPECT_TRUE(LineNear(image, V(c.l2.normal.x), V(c.l2.normal.y), V(c.l2.c), 1e-12));
    }
    // General crossing lines, normals included.
    for (double angle : {0.4, 1.9, 3.5, 5.9}) {
        // The second normal is turned from the first by angle + 1, that is 1.4, 2.9, 4.5 and 6.9
        // radians. None is a multiple of pi, so each pair really crosses.
        s_line l1(std::cos(angle), std::sin(angle), -1.5), l2(std::cos(2 * angle + 1), std::sin(2 * angle + 1), 0.7);
        s_line image = align(l1, l2) * l1;
        EXPECT_TRUE(LineNear(image, V(l2.normal.x), V(l2.normal.y), V(l2.c), 1e-12)) << angle;
    }
}

TEST(Alignment, AlignLinePairs) {
    // y = 0 and x = 0 (crossing at the origin) onto y = 3 and x = 2 (crossing at (2, 3)).
    transform t = alignlinepairs(s_line(0, 1, 0), s_line(1, 0, 0), s_line(0, 1, -3), s_line(1, 0, -2));
    EXPECT_TRUE(PointNear(t * s_point(0, 0), 2, 3, 1e-12));
    // Together with the crossing point this fixes the direction along the first line: (1, 0) keeps
    // its distance 1 from the crossing and lands at (3, 3), not at (1, 3).
    EXPECT_TRUE(PointNear(t * s_point(1, 0), 3, 3, 1e-12));
    // Turned: y = 0 onto the line through (1, 1) with normal (-0.6, 0.8).
    s_line m1(-0.6, 0.8, -0.2), m2(0.8, 0.6, -1.4);
    // Both target lines pass through (1, 1), as -0.6 + 0.8 - 0.2 = 0 and 0.8 + 0.6 - 1.4 = 0, and
    // they are perpendicular like the source pair.
    transform u = alignlinepairs(s_line(0, 1, 0), s_line(1, 0, 0), m1, m2);
    EXPECT_TRUE(PointNear(u * s_point(0, 0), 1, 1, 1e-12));
    EXPECT_TRUE(LineNear(u * s_line(0, 1, 0), -0.6, 0.8, -0.2, 1e-12));
    // A pair that does not cross falls back to align(l1, m1).
    transform v = alignlinepairs(s_line(0, 1, 0), s_line(0, 1, -5), m1, m2);
    transform w = align(s_line(0, 1, 0), m1);
    for (s_point const& p : {s_point(0, 0), s_point(3, -2)})
        EXPECT_TRUE(PointNear(v * p, V((w * p).x), V((w * p).y), 1e-15));
}

TEST(Alignment, ImageOfABox) {
    double const r2 = std::sqrt(2.0);
    struct Case {
        std::string name;
        transform t;
        s_region box;
        double xmin, ymin, xmax, ymax;
    };
    // Expected bounds are those of the upright box around the mapped corners. The eighth turn
    // takes (1, 1) to (0, r2), so the square grows from half-width 1 to r2. Reflection sends x
    // from 1..3 to -1..-3, so the new minimum comes from the old maximum.
    std::vector<Case> const cases = {
        {"eighth turn", rotate(SCReal(kPi / 4)), s_region(SCReal(-1), SCReal(-1), SCReal(1), SCReal(1)), -r2, -r2, r2,
         r2},
        {"translation", translate(s_vector(2, -1)), s_region(SCReal(0), SCReal(0), SCReal(1), SCReal(3)), 2, -1, 3, 2},
        {"reflection orders the bounds", reflect_in_y_axis(), s_region(SCReal(1), SCReal(0), SCReal(3), SCReal(1)), -3,
         0, -1, 1},
        {"an undefined box is mapped too", translate(s_vector(1, 1)), s_region(), 1, 1, 1, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        s_region image = c.t * c.box;
        // Holds for the default-constructed box as well: its image is expected to be defined, with
        // both corners at (1, 1) after the translation.
        EXPECT_EQ(image.defined, 1);
        EXPECT_TRUE(Near(image.xmin, c.xmin, 1e-12));
        EXPECT_TRUE(Near(image.ymin, c.ymin, 1e-12));
        EXPECT_TRUE(Near(image.xmax, c.xmax, 1e-12));
        EXPECT_TRUE(Near(image.ymax, c.ymax, 1e-12));
    }
}

} // namespace
