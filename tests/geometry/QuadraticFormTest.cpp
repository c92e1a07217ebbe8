// Quadratic forms: evaluation, invariants, transforms, line pairs and the
// line-conic solvers, on worked conics.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "geometry/edge.h"

using namespace kerneltest;

namespace {

double const kRoot2 = std::sqrt(2.0);

// The arguments are the matrix entries of A x^2 + B y^2 + 2C xy + 2D x + 2E y + F, so the mixed
// and linear terms go in halved: x y = 0 is Form(0, 0, 0.5, 0, 0, 0), and a term -4x is D = -2.
quadratic_form Form(double a, double b, double c, double d, double e, double f) {
    return quadratic_form(SCReal(a), SCReal(b), SCReal(c), SCReal(d), SCReal(e), SCReal(f));
}

::testing::AssertionResult FormIs(quadratic_form const& q, std::vector<double> const& abcdef, double tol = 1e-12) {
    quadratic_form expected = Form(abcdef[0], abcdef[1], abcdef[2], abcdef[3], abcdef[4], abcdef[5]);
    // Both comparisons are written as !(... <= limit) so that a NaN entry fails instead of
    // slipping through. Symmetry is held to exactly, with no tolerance.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!(std::fabs(V(q.matrix[i][j]) - V(expected.matrix[i][j])) <= tol) ||
                !(std::fabs(V(q.matrix[i][j]) - V(q.matrix[j][i])) <= 0))
                return ::testing::AssertionFailure() << "entry " << i << "," << j << " is " << V(q.matrix[i][j])
                                                     << ", expected " << V(expected.matrix[i][j]) << " (symmetric)";
    return ::testing::AssertionSuccess();
}

// Whether the product of the two line equations is a multiple of the form.
::testing::AssertionResult ProductIsForm(s_line const& l1, s_line const& l2, quadratic_form const& q) {
    SCReal c[6];
    line_product(l1, l2, c[0], c[1], c[2], c[3], c[4], c[5]);
    // The same order as line_product writes its outputs: x^2, y^2, half of the xy, x and y terms,
    // then the constant.
    double const want[6] = {V(q.matrix[0][0]), V(q.matrix[1][1]), V(q.matrix[0][1]),
                            V(q.matrix[0][2]), V(q.matrix[1][2]), V(q.matrix[2][2])};
    // The ratio from the largest entry of the form.
    int big = 0;
    // Dividing by the largest entry keeps the ratio away from zero or tiny divisors. The form must
    // have at least one non-zero entry.
    for (int i = 1; i < 6; ++i)
        if (std::fabs(want[i]) > std::fabs(want[big])) big = i;
    // k takes up both scale and sign. If the form is (2x + 1)(-3y + 6) multiplied out, the
    // unit-normal lines have a product six times smaller, so k is 1/6 or -1/6 depending on which
    // way the normals point.
    double k = V(c[big]) / want[big];
    // The IsFinite test is needed because a NaN difference is not greater than 1e-9 and would
    // otherwise count as a match.
    for (int i = 0; i < 6; ++i)
        if (!c[i].IsFinite() || std::fabs(V(c[i]) - k * want[i]) > 1e-9)
            return ::testing::AssertionFailure()
                   << "coefficient " << i << " is " << V(c[i]) << ", expected " << k * want[i];
    for (s_line const* l : {&l1, &l2})
        if (!(std::fabs(std::hypot(V(l->normal.x), V(l->normal.y)) - 1) < 1e-12))
            return ::testing::AssertionFailure() << "a line is not normalised";
    return ::testing::AssertionSuccess();
}

TEST(QuadraticForm, EvaluationAndInvariantsOfWorkedForms) {
    // A default-constructed form is the unit circle x^2 + y^2 - 1, and the tests below rely on
    // that without setting coefficients.
    quadratic_form circle;
    EXPECT_TRUE(FormIs(circle, {1, 1, 0, 0, 0, -1}));
    EXPECT_TRUE(Near(circle.evaluate(s_point(1, 0)), 0));
    EXPECT_TRUE(Near(circle.evaluate(s_point(0, 0)), -1));
    EXPECT_TRUE(Near(circle.evaluate(s_point(0, kRoot2)), 1, 1e-12));
    // Homogeneous: z scales the constant by z^2 and D, E by z.
    quadratic_form general = Form(1, 2, 3, 4, 5, 6);
    // Term by term: 1 + 2 + 24 - 6 - 20 + 16 = 17.
    EXPECT_TRUE(Near(general.evaluate(s_vector3D(1, -1, 2)), 1 + 2 + 6 * 4 - 6 + 2 * 5 * -2 + 2 * 4 * 2));
    EXPECT_TRUE(Near(general.evaluate(s_point(1, -1)), general.evaluate(s_vector3D(1, -1, 1)).AsDouble()));

    EXPECT_TRUE(Near(circle.Delta(), -1));
    // Theta is quadratic in the form it is called on and linear in its argument. Here det(l M + M)
    // = -(l + 1)^3, whose l^2 coefficient is -3.
    EXPECT_TRUE(Near(circle.Theta(circle), -3));
    EXPECT_TRUE(Near(general.Delta(), 1 * 2 * 6 + 2 * 3 * 4 * 5 - 1 * 25 - 2 * 16 - 9 * 6));
    // det(l M + N) = Delta(M) l^3 + Theta(M, N) l^2 + Theta(N, M) l + Delta(N) at l = 2.
    quadratic_form other = Form(-1, 0.5, 2, 1, -3, 4);
    // This is 2 * general + other, coefficient by coefficient. Theta is not symmetric, so in the
    // check general.Theta(other) has to go with l^2 = 4 and other.Theta(general) with l = 2.
    quadratic_form sum = Form(2 * 1 - 1, 2 * 2 + 0.5, 2 * 3 + 2, 2 * 4 + 1, 2 * 5 - 3, 2 * 6 + 4);
    EXPECT_TRUE(Near(
        sum.Delta(),
        V(general.Delta()) * 8 + V(general.Theta(other)) * 4 + V(other.Theta(general)) * 2 + V(other.Delta()), 1e-9));

    quadratic_form adjugate;
    general.dual(adjugate);
    // These are plain cofactors, not divided by Delta = 21: BF - E^2 = -13, AF - D^2 = -10, DE -
    // CF = 2, CE - BD = 7, CD - AE = 7, AB - C^2 = -7.
    EXPECT_TRUE(FormIs(adjugate, {2 * 6 - 25, 6 - 16, 4 * 5 - 3 * 6, 3 * 5 - 2 * 4, 3 * 4 - 5, 2 - 9}));
    EXPECT_TRUE(FormIs(general, {1, 2, 3, 4, 5, 6})) << "dual leaves the form";
}

TEST(QuadraticForm, InverseAndCloseness) {
    // The sevens show that find_inverse overwrites its argument. The circle's matrix diag(1, 1,
    // -1) is its own inverse.
    quadratic_form circle, out = Form(7, 7, 7, 7, 7, 7);
    EXPECT_EQ(circle.find_inverse(out), 1);
    EXPECT_TRUE(FormIs(out, {1, 1, 0, 0, 0, -1}));

    quadratic_form general = Form(1, 2, 3, 4, 5, 6), inverse;
    ASSERT_EQ(general.find_inverse(inverse), 1);
    // Multiplying back must give the identity. An adjugate left undivided by Delta would show up
    // here as 21 on the diagonal.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double s = 0;
            for (int k = 0; k < 3; ++k) s += V(general.matrix[i][k]) * V(inverse.matrix[k][j]);
            EXPECT_NEAR(s, i == j ? 1 : 0, 1e-12) << i << "," << j;
        }

    // Singular: 0, out untouched.
    quadratic_form cone = Form(1, 1, 0, 0, 0, 0), untouched = Form(7, 7, 7, 7, 7, 7);
    EXPECT_EQ(cone.find_inverse(untouched), 0);
    EXPECT_TRUE(FormIs(untouched, {7, 7, 7, 7, 7, 7}));
    // A zero determinant is enough for a true answer, even though x^2 + y^2 = 0 has no real lines.
    // Callers therefore still have to look at the lines they get.
    EXPECT_TRUE(cone.can_split_into_lines());
    EXPECT_FALSE(circle.can_split_into_lines());

    EXPECT_TRUE(circle.is_close_to(circle, SCReal(0)));
    EXPECT_FALSE(circle.is_close_to(Form(1, 1, 0, 0, 0, -1 + 1e-15), SCReal(0)));
    // The doubled form describes the same circle, but closeness compares entries and not curves.
    // Three entries differ by 1 each, and tol = 1 accepts them, so the differences are judged
    // singly and not summed.
    quadratic_form doubled = Form(2, 2, 0, 0, 0, -2);
    EXPECT_FALSE(circle.is_close_to(doubled, SCReal(0.999)));
    EXPECT_TRUE(circle.is_close_to(doubled, SCReal(1))) << "a difference equal to tol is close";
}

TEST(QuadraticForm, ApplyTransformMapsTheConic) {
    quadratic_form q;
    // The curve moves by +2, so x is replaced by x - 2: x^2 - 4x + 4 + y^2 - 1 gives D = -2 and F
    // = 3.
    q.apply_transform(translate(s_vector(2, 0)));
    EXPECT_TRUE(FormIs(q, {1, 1, 0, -2, 0, 3}));

    // A point on the conic maps to a point on the image, for a general affine map.
    quadratic_form general = Form(1, -2, 0.5, 1, 0, -3);
    transform t = translate(s_vector(1, -2)) * rotate(SCReal(0.7)) * scalexy(SCReal(2), SCReal(0.5));
    // apply_transform works in place, so a copy is transformed and general stays available for
    // checking the source points.
    quadratic_form image = general;
    image.apply_transform(t);
    for (double x : {-2.0, 0.5, 3.0}) {
        // Solve for y on the conic: -2 y^2 + (x) y + (x^2 + 2x - 3) = 0.
        double a = -2, b = 2 * 0.5 * x, c = x * x + 2 * x - 3;
        // At x = -2, b = -2 and c = -3 give 4 - 24 = -20: the vertical line there misses the conic
        // and the value is passed over. At x = 3, b = 3 and c = 12 give 9 + 96 = 105 and a real y.
        double disc = b * b - 4 * a * c;
        if (disc < 0) continue;
        s_point p(x, (-b + std::sqrt(disc)) / (2 * a));
        // Confirms the source point first, so that a failure on the next line points at the
        // transform and not at the root.
        ASSERT_TRUE(Near(general.evaluate(p), 0, 1e-9));
        EXPECT_TRUE(Near(image.evaluate(t * p), 0, 1e-9)) << x;
    }
}

TEST(QuadraticForm, SplitIntoLinesCoversEveryLinePair) {
    struct Case {
        std::string name;
        std::vector<double> form;   // A to F, or empty: the product of the two lines given
        std::vector<double> l1, l2; // expected (a, b, c) with form; the factors otherwise
    };
    double const h = 1 / kRoot2;
    std::vector<Case> const cases = {
        {"x^2 - y^2, first candidate", {1, -1, 0, 0, 0, 0}, {h, h, 0}, {h, -h, 0}},
        {"x^2 - y^2 - 2y - 1, second candidate", {1, -1, 0, 0, -1, -1}, {h, h, h}, {h, -h, -h}},
        {"x y = 0, neither square", {0, 0, 0.5, 0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {"crossing pair off the origin", {}, {1, 2, -1}, {3, -1, 2}},
        {"no x^2 term: (x + 2y - 1)(3y + 1)", {}, {1, 2, -1}, {0, 3, 1}},
        {"no x^2 term: y (y - x)", {}, {0, 1, 0}, {-1, 1, 0}},
        {"only the xy term: (x - 1)(y + 2)", {}, {1, 0, -1}, {0, 1, 2}},
        {"only the xy term, scaled: (2x + 1)(-3y + 6)", {}, {2, 0, 1}, {0, -3, 6}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        quadratic_form q;
        // With no form given, the two listed lines are multiplied to make one, which makes it a
        // line pair by construction.
        if (c.form.empty()) {
            SCReal k[6];
            line_product(s_line(c.l1[0], c.l1[1], c.l1[2]), s_line(c.l2[0], c.l2[1], c.l2[2]), k[0], k[1], k[2], k[3],
                         k[4], k[5]);
            q = quadratic_form(k[0], k[1], k[2], k[3], k[4], k[5]);
        } else {
            q = Form(c.form[0], c.form[1], c.form[2], c.form[3], c.form[4], c.form[5]);
        }
        ASSERT_TRUE(q.can_split_into_lines());
        s_line l1, l2;
        q.split_into_lines(l1, l2);
        // Only the cases given as a form fix which line comes out first. The others are judged by
        // their product alone, which does not depend on the order or sign of the factors.
        if (!c.form.empty()) {
            EXPECT_TRUE(LineNear(l1, c.l1[0], c.l1[1], c.l1[2]));
            EXPECT_TRUE(LineNear(l2, c.l2[0], c.l2[1], c.l2[2]));
        }
        EXPECT_TRUE(ProductIsForm(l1, l2, q));
    }
}

TEST(QuadraticForm, SplitWithoutRealLinesIsIndeterminate) {
    // x^2 + y^2 = 0 has a negative radicand C^2 - AB.
    s_line l1, l2;
    Form(1, 1, 0, 0, 0, 0).split_into_lines(l1, l2);
    // The split itself reports no failure here; indeterminate normals are how a caller learns that
    // there are no real lines.
    EXPECT_TRUE(l1.normal.y.IsIndeterminate());
    EXPECT_TRUE(l2.normal.y.IsIndeterminate());
}

TEST(QuadraticForm, LineProductAndLineSolvers) {
    SCReal c[6];
    line_product(s_line(1, 0, 0), s_line(0, 1, 0), c[0], c[1], c[2], c[3], c[4], c[5]);
    double const xy[6] = {0, 0, 0.5, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Near(c[i], xy[i])) << i;

    quadratic_form circle;
    struct Case {
        std::string name;
        double a, b, c;
        int count;
    };
    // An exact tangent is a double root: two equal points.
    std::vector<Case> const cases = {
        {"secant y = 0", 0, 1, 0, 2},   {"secant x = 0.6", 1, 0, -0.6, 2}, {"slanted secant", 3, -4, 1, 2},
        {"tangent y = 1", 0, 1, -1, 2}, {"miss y = 2", 0, 1, -2, 0},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.name);
        s_vector r1(9, 9), r2(9, 9);
        // Starts at a value the solver is not expected to return, so the zero below must have been
        // written by the call, also when the line misses.
        int flag = -5;
        int n = circle.solve_linear(SCReal(k.a), SCReal(k.b), SCReal(k.c), r1, r2, flag);
        EXPECT_EQ(flag, 0);
        ASSERT_EQ(n, k.count);
        if (n == 0) {
            EXPECT_TRUE(PointNear(r1, 9, 9)) << "nothing written";
            EXPECT_TRUE(PointNear(r2, 9, 9)) << "nothing written";
            continue;
        }
        for (s_vector const* r : {&r1, &r2}) {
            EXPECT_TRUE(Near(circle.evaluate(s_point(*r)), 0, 1e-12));
            EXPECT_TRUE(Near(SCReal(k.a) * r->x + SCReal(k.b) * r->y + SCReal(k.c), 0, 1e-12));
        }
        // A secant meets the circle twice: the chord has length 2 sqrt(1 - d^2).
        double d = std::fabs(k.c) / std::hypot(k.a, k.b);
        EXPECT_NEAR(V((r1 - r2).length()), 2 * std::sqrt(std::max(0.0, 1 - d * d)), 1e-9);
    }

    // Homogeneous: the line x = y through the origin of (x, y, z) meets the cone
    // x^2 + y^2 - z^2 = 0 at (1, 1, sqrt 2) and (1, 1, -sqrt 2), up to scale.
    s_vector3D h1, h2;
    int flag = 0;
    ASSERT_EQ(circle.solve_linear(SCReal(1), SCReal(-1), SCReal(0), h1, h2, flag), 2);
    for (s_vector3D const* h : {&h1, &h2}) {
        EXPECT_TRUE(Near(circle.evaluate(*h), 0, 1e-12));
        EXPECT_TRUE(Near(h->x - h->y, 0, 1e-12));
        // Solutions are fixed only up to scale, so the ratio |z| / |x| is compared and not z
        // itself.
        EXPECT_TRUE(Near(fabs(h->z) * fabs(h->x).inverse(), kRoot2, 1e-12));
    }
    // Two planes: z = 1 and x = 0 meet the cone at (0, +-1, 1).
    ASSERT_EQ(circle.solve_linears(SCReal(0), SCReal(0), SCReal(1), SCReal(1), SCReal(1), SCReal(0), SCReal(0),
                                   SCReal(0), h1, h2, flag),
              2);
    EXPECT_EQ(flag, 0);
    // The product of the two y values is -1 whichever solution comes first. Unlike the homogeneous
    // case, the plane z = 1 fixes the scale, so z can be checked directly.
    EXPECT_TRUE(Near(h1.y * h2.y, -1, 1e-12));
    EXPECT_TRUE(Near(h1.z, 1, 1e-12));
    // Parallel planes: the solver's flag comes back and nothing is written.
    s_vector3D keep(5, 5, 5), keep2(5, 5, 5);
    EXPECT_EQ(circle.solve_linears(SCReal(0), SCReal(0), SCReal(1), SCReal(1), SCReal(0), SCReal(0), SCReal(2),
                                   SCReal(3), keep, keep2, flag),
              0);
    // A count of 0 has two meanings: with flag 0 the line misses the conic, with flag 1 the planes
    // z = 1 and 2z = 3 have no common line to solve on.
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(Near(keep.x, 5));
}

TEST(QuadraticForm, SegmentMeetsConic) {
    quadratic_form circle;
    struct Case {
        std::string name;
        s_point p, q;
        int count;
        std::vector<double> points; // x1, y1 (, x2, y2 in any order)
    };
    std::vector<Case> const cases = {
        {"through", s_point(-2, 0), s_point(2, 0), 2, {-1, 0, 1, 0}},
        {"from the centre", s_point(0, 0), s_point(2, 0), 1, {1, 0}},
        {"from the centre leftwards", s_point(0, 0), s_point(-2, 0), 1, {-1, 0}},
        {"from the centre upwards", s_point(0, 0), s_point(0, 3), 1, {0, 1}},
        {"outside", s_point(2, 0), s_point(3, 0), 0, {}},
        {"line misses", s_point(-1, 2), s_point(1, 2), 0, {}},
        {"touching at the end", s_point(1, 0), s_point(3, 0), 1, {1, 0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        s_point r1(9, 9), r2(9, 9);
        // The count covers hits on the segment, ends included, not on its whole line. From the
        // centre to (2, 0) the line also meets the circle at x = -1, but that lies off the
        // segment, and the remaining hit has to arrive in r1.
        ASSERT_EQ(intersects(c.p, c.q, circle, r1, r2), c.count);
        if (c.count == 1) {
            EXPECT_TRUE(PointNear(r1, c.points[0], c.points[1], 1e-12));
        }
        if (c.count == 2) {
            // The order of two hits is left open, so either assignment passes.
            bool direct =
                PointNear(r1, c.points[0], c.points[1], 1e-12) && PointNear(r2, c.points[2], c.points[3], 1e-12);
            bool swapped =
                PointNear(r2, c.points[0], c.points[1], 1e-12) && PointNear(r1, c.points[2], c.points[3], 1e-12);
            EXPECT_TRUE(direct || swapped);
        }
    }
}

} // namespace
