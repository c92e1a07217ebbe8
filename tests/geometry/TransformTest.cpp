// Affine transforms: every builder maps worked points as expected, keeps its
// inverse beside it, and carries lines and circles.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "KernelTestSupport.h"

using namespace kerneltest;

namespace {

// Checks the kernel's affine maps against images worked out by hand. One table runs the builders
// that should succeed through a common set of checks, and the later tests take failures, vectors,
// composition order, array layout, lines and circles one at a time. Builders that can fail report
// through an int flag owned by the caller, so the flag is preset before such a call.
double const kPi = std::numbers::pi;

// One builder with a worked point and its image. The expected scale is the square root of the
// determinant's absolute value: scalexy(2, -3) has determinant -6 and scale sqrt(6), a reflection
// has -1 and 1.
struct MapCase {
    std::string name;
    std::function<transform()> build;
    double x, y;   // a point
    double fx, fy; // its image
    double det, scale;
};

TEST(Transform, BuildersMapPointsAndKeepTheirInverse) {
    // The similarity, affine and createtransform rows capture this by reference, so it has to
    // outlive the table and be cleared before each build.
    int flag = 0;
    std::vector<MapCase> const cases = {
        {"identity", [] { return transform(); }, 3, -2, 3, -2, 1, 1},
        {"rotate pi/2", [] { return rotate(SCReal(kPi / 2)); }, 1, 0, 0, 1, 1, 1},
        {"rotate c s", [] { return rotate(SCReal(0.6), SCReal(0.8)); }, 1, 0, 0.6, 0.8, 1, 1},
        {"rotate pi about (1,1)", [] { return rotate(SCReal(kPi), s_point(1, 1)); }, 2, 1, 0, 1, 1, 1},
        {"translate", [] { return translate(s_vector(2, 3)); }, 1, 0, 3, 3, 1, 1},
        {"dilate 2 about (1,1)", [] { return dilate(SCReal(2), s_point(1, 1)); }, 2, 2, 3, 3, 4, 2},
        {"dilate", [] { return dilate(SCReal(-3)); }, 1, 2, -3, -6, 9, 3},
        {"scalexy", [] { return scalexy(SCReal(2), SCReal(-3)); }, 1, 1, 2, -3, -6, std::sqrt(6.0)},
        {"reflect in y axis", [] { return reflect_in_y_axis(); }, 2, 5, -2, 5, -1, 1},
        {"reflect in x axis", [] { return reflect_in_x_axis(); }, 2, 5, 2, -5, -1, 1},
        {"reflect in x = 1", [] { return reflect(s_line(1, 0, -1)); }, 3, 5, -1, 5, -1, 1},
        {"reflect in y = x", [] { return reflect(s_line(-1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0)); }, 3, 1, 1, 3, -1,
         1},
        {"aligndirections", [] { return aligndirections(s_vector(0, 1), s_vector(1, 0)); }, 2, 0, 0, 2, 1, 1},
        {"align with y axis", [] { return align_with_y_axis(s_line(0, 1, -2)); }, 5, 2, 0, -5, 1, 1},
        {"alignpointpairs", [] { return alignpointpairs(s_point(0, 0), s_point(2, 0), s_point(5, 5), s_point(5, 9)); },
         2, 0, 5, 7, 1, 1},
        {"alignpointandline",
         [] { return alignpointandline(s_point(1, 0), s_line(1, 0, -1), s_point(0, 2), s_line(0, 1, -2)); }, 1, 3, -3,
         2, 1, 1},
        {"similarity", [&] { return similarity(s_point(0, 0), s_point(1, 0), s_point(1, 1), s_point(1, 3), flag); }, 0,
         1, -1, 1, 4, 2},
        {"affine", [&] { return affine(s_point(0, 0), s_point(1, 1), s_point(1, 1), s_point(3, 4), flag); }, 1, 1, 3, 4,
         6, std::sqrt(6.0)},
        {"createtransform", [&] { return createtransform(s_vector(1, 0), s_vector(0, 2), s_vector(1, 1), flag); }, 2, 1,
         3, 3, 2, std::sqrt(2.0)},
        {"composition", [] { return translate(s_vector(1, 0)) * rotate(SCReal(kPi / 2)); }, 1, 0, 1, 1, 1, 1},
    };
    for (auto const& c : cases) {
        flag = 0;
        transform t = c.build();
        EXPECT_EQ(flag, 0) << c.name;
        EXPECT_TRUE(PointNear(t * s_point(c.x, c.y), c.fx, c.fy, 1e-12)) << c.name;
        EXPECT_TRUE(PointNear(t.inverse() * s_point(c.fx, c.fy), c.x, c.y, 1e-12)) << c.name;
        EXPECT_TRUE(Near(t.determinant(), c.det)) << c.name;
        EXPECT_TRUE(Near(t.scale(), c.scale)) << c.name;
        // Forward times inverse is the identity, for every builder.
        transform id = t * t.inverse();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                EXPECT_TRUE(Near(id.matrix[i][j], i == j ? 1 : 0)) << c.name << " " << i << j;
                // The product must carry a matching inverse of its own, so composition has to keep
                // both matrices up to date.
                EXPECT_TRUE(Near(id.inverse_matrix[i][j], i == j ? 1 : 0)) << c.name << " " << i << j;
            }
    }
}

TEST(Transform, FailureFlags) {
    int flag = 0;
    // The rows (1, 2) and (2, 4) give the determinant 1*4 - 2*2 = 0. The adjugate is (4, -2) over
    // (-2, 1), whose first row is checked below.
    transform singular = createtransform(s_vector(1, 2), s_vector(2, 4), s_vector(0, 0), flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(V(singular.scale()), 0);
    // The inverse is then the unscaled adjugate.
    EXPECT_EQ(V(singular.inverse_matrix[0][0]), 4);
    EXPECT_EQ(V(singular.inverse_matrix[0][1]), -2);

    flag = 0;
    // Two equal source points fix neither an angle nor a scale, so the flag is set and the
    // identity comes back.
    transform same = similarity(s_point(1, 1), s_point(1, 1), s_point(0, 0), s_point(1, 0), flag);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(PointNear(same * s_point(7, 8), 7, 8));
    flag = 0;
    // Target points 1e-9 apart already count as coincident, so the test is a tolerance and not
    // exact equality.
    similarity(s_point(0, 0), s_point(1, 0), s_point(2, 2), s_point(2, 2 + 1e-9), flag);
    EXPECT_EQ(flag, 1);

    // affine writes its flag only on failure, testing dx1, dx2, dy1, dy2.
    struct {
        // The first points are fixed at (0, 0) and (1, 1), so dx1 = p2x, dy1 = p2y, dx2 = q2x - 1
        // and dy2 = q2y - 1. The first four rows make dx1, dx2, dy1 and dy2 zero in turn; the last
        // row leaves them all nonzero.
        double p2x, p2y, q2x, q2y;
        int flag;
    } const affine_cases[] = {{0, 1, 3, 4, 1}, {1, 1, 1, 4, 1}, {1, 0, 3, 4, 1}, {1, 1, 3, 1, 1}, {1, 1, 3, 4, 7}};
    for (auto const& c : affine_cases) {
        // Finding 7 again after the call shows that a successful affine left the flag alone.
        flag = 7;
        transform t = affine(s_point(0, 0), s_point(c.p2x, c.p2y), s_point(1, 1), s_point(c.q2x, c.q2y), flag);
        EXPECT_EQ(flag, c.flag);
        if (c.flag == 1) {
            EXPECT_TRUE(PointNear(t * s_point(7, 8), 7, 8));
        }
    }
}

TEST(Transform, VectorsDoNotTranslate) {
    transform t = translate(s_vector(2, 3));
    // The translation part acts on points only: the vector (1, 0) stays as it is while the point
    // (1, 0) moves to (3, 3).
    EXPECT_TRUE(PointNear(t * s_vector(1, 0), 1, 0));
    EXPECT_TRUE(PointNear(t * s_point(1, 0), 3, 3));
    transform back = t * translate(s_vector(-2, -3));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_TRUE(Near(back.matrix[i][j], i == j ? 1 : 0));
}

TEST(Transform, CompositionAppliesTheRightOperandFirst) {
    transform a = rotate(SCReal(kPi / 2)), b = translate(s_vector(1, 0));
    // The translation takes (0, 0) to (1, 0) and the turn takes that to (0, 1). In the other order
    // the turn leaves the origin in place and the translation ends at (1, 0).
    EXPECT_TRUE(PointNear((a * b) * s_point(0, 0), 0, 1));
    EXPECT_TRUE(PointNear((b * a) * s_point(0, 0), 1, 0));
}

TEST(Transform, ArraysAndInvert) {
    // Starts at 1 because createtransform, unlike affine, has to write 0 on success.
    int flag = 1;
    transform t = createtransform(s_vector(1, 2), s_vector(3, 4), s_vector(5, 6), flag);
    EXPECT_EQ(flag, 0);
    SCReal forward[9], backward[9];
    t.getarray(forward);
    t.getinversearray(backward);
    // The arrays run row by row. The first two vectors are the rows of the linear part and the
    // third is the last column.
    double const expected[9] = {1, 2, 5, 3, 4, 6, 0, 0, 1};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(V(forward[k]), expected[k]) << k;
    // The comparison below is exact, so invert must hand over the stored inverse unchanged. The
    // determinant goes from 1*4 - 2*3 = -2 to -0.5.
    t.invert();
    SCReal swapped[9];
    t.getarray(swapped);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(V(swapped[k]), V(backward[k])) << k;
    EXPECT_TRUE(Near(t.determinant(), -0.5));
}

TEST(Transform, ImagesOfLinesAreNormalised) {
    // y = 0 turned a quarter: -x = 0 with the normal following the map.
    s_line image = rotate(SCReal(kPi / 2)) * s_line(0, 1, 0);
    EXPECT_TRUE(LineNear(image, -1, 0, 0, 1e-15));
    // 2y - 4 = 0 (y = 2) scaled by 3 in x and 2 in y: y = 4.
    s_line scaled = scalexy(SCReal(3), SCReal(2)) * s_line(0, 2, -4);
    EXPECT_TRUE(LineNear(scaled, 0, 1, -4));
    // A point on the line maps onto the image.
    int flag = 0;
    transform t = similarity(s_point(0, 0), s_point(1, 2), s_point(3, -1), s_point(0, 4), flag);
    s_line l(3, 4, -10);
    // The next line takes -c times the normal as a point of the line, which holds only for a unit
    // normal. Here (3, 4, -10) becomes (0.6, 0.8, -2) and the point is (1.2, 1.6).
    l.normalise();
    s_point on(-l.c * l.normal.x, -l.c * l.normal.y);
    // The point (5, 5) has signed distance 0.6*5 + 0.8*5 - 2 = 5 from l, so the distance of its
    // image from the moved line must be positive too.
    s_line moved = t * l;
    EXPECT_TRUE(Near(distance(t * on, moved), 0, 1e-12));
    EXPECT_TRUE(Near(moved.normal.length(), 1));
    // The normal follows the map: a point on its side stays on its side.
    EXPECT_GT(V(distance(t * s_point(5, 5), moved)), 0);
}

TEST(Transform, ImagesOfCircles) {
    // The centre is 1 to the right of (1, 0), so the factor -2 puts it 2 to the left, at (-1, 0).
    // The radius takes the factor without its sign: 3 * 2 = 6.
    s_circle c = dilate(SCReal(-2), s_point(1, 0)) * s_circle(s_point(2, 0), 3);
    EXPECT_TRUE(PointNear(c.centre, -1, 0));
    EXPECT_TRUE(Near(c.radius, 6));
    // Not a similarity: the radius scales by sqrt(|det|).
    EXPECT_TRUE(Near((scalexy(SCReal(1), SCReal(4)) * s_circle()).radius, 2));
    // A singular map has scale 0.
    EXPECT_TRUE(Near((scalexy(SCReal(1e-13), SCReal(1)) * s_circle()).radius, 0, 0));
}

} // namespace
