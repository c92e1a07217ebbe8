// Conics from foci, from points on them and from a centre, on worked cases.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "KernelTestSupport.h"
#include "geometry/edge.h"

using namespace kerneltest;

namespace {

// Coefficients equal to c up to a non-zero factor.
::testing::AssertionResult Proportional(s_ellipse const& e, std::vector<double> const& c, double tol = 1e-9) {
    // The factor is taken from the entry with the largest expected size, which keeps the division
    // well away from zero. c needs six entries, at least one of them non-zero.
    int big = 0;
    for (int i = 1; i < 6; ++i)
        if (std::fabs(c[i]) > std::fabs(c[big])) big = i;
    double k = V(e.coefficient(big)) / c[big];
    // Written as a negated comparison so that a NaN factor is rejected too. A negative factor is
    // accepted, since it describes the same curve.
    if (!(std::fabs(k) > 1e-12)) return ::testing::AssertionFailure() << "zero multiple";
    for (int i = 0; i < 6; ++i)
        if (!e.coefficient(i).IsFinite() || std::fabs(V(e.coefficient(i)) - k * c[i]) > tol * std::fabs(k))
            return ::testing::AssertionFailure()
                   << "coefficient " << i << " is " << V(e.coefficient(i)) << ", expected " << k * c[i];
    return ::testing::AssertionSuccess();
}

// The entries stand for x^2, y^2, xy, x, y and constant, the middle three at half their value in
// the written equation. So {1, 1, 1, 0, 0, -1} further down means x^2 + 2xy + y^2 - 1 = 0.
std::vector<double> const kEllipse5x4 = {1. / 25, 1. / 16, 0, 0, 0, -1};

TEST(ConicSolver, FocalConstructions) {
    s_point const f1(-3, 0), f2(3, 0);
    // Starts at a value that differs from both flags expected below, so the check for 0 proves
    // that the tangent case in the table has set it.
    int flag = -1;
    struct Case {
        std::string name;
        s_ellipse conic;
        conic_type type;
        std::vector<double> coefficients;
        // Coordinates in x, y pairs. A shorter list checks fewer points, and an empty one checks
        // none.
        std::vector<double> points; // p1, p2, p3 when checked
    };
    // Swapping the foci keeps the equation but turns p2 and p3 to the opposite ends, because p2
    // lies towards the second focus. The hyperbola has half focal distance 5 and b = 4, so a =
    // sqrt(25 - 16) = 3. For the parabola p1 is the vertex and p2 the focus.
    std::vector<Case> const cases = {
        {"foci and semi-minor axis",
         ellipse_foci_semi_minor_axis(f1, f2, SCReal(4), ellipse_type),
         ellipse_type,
         kEllipse5x4,
         {0, 0, 5, 0, 0, 4}},
        {"foci given the other way",
         ellipse_foci_semi_minor_axis(f2, f1, SCReal(4), ellipse_type),
         ellipse_type,
         kEllipse5x4,
         {0, 0, -5, 0, 0, -4}},
        {"hyperbola from foci and b",
         ellipse_foci_semi_minor_axis(s_point(-5, 0), s_point(5, 0), SCReal(4), hyperbola_type),
         hyperbola_type,
         {1. / 9, -1. / 16, 0, 0, 0, -1},
         {0, 0, 3, 0, 0, 4}},
        {"foci and a point", ellipse_foci_point(f1, f2, s_point(0, 4), ellipse_type), ellipse_type, kEllipse5x4, {}},
        {"hyperbola from foci and a point",
         ellipse_foci_point(s_point(-5, 0), s_point(5, 0), s_point(3, 0), hyperbola_type),
         hyperbola_type,
         {1. / 9, -1. / 16, 0, 0, 0, -1},
         {0, 0, 3, 0}},
        {"foci and the tangent y = 4",
         ellipse_foci_tangent(f1, f2, s_line(0, 1, -4), ellipse_type, flag),
         ellipse_type,
         kEllipse5x4,
         {}},
        {"off-centre foci and a point",
         ellipse_foci_point(s_point(1, 2), s_point(1, 8), s_point(5, 5), ellipse_type),
         ellipse_type,
         {1. / 16, 1. / 25, 0, -1. / 16, -5. / 25, 1. / 16},
         {1, 5, 1, 10}},
        {"parabola from focus and vertex",
         parabola_focus_vertex(s_point(0, 1), s_point(0, 0)),
         parabola_type,
         {1. / 16, 0, 0, 0, -1. / 8, 0},
         {0, 0, 0, 1}},
    };
    EXPECT_EQ(flag, 0);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.conic.type, c.type);
        EXPECT_TRUE(Proportional(c.conic, c.coefficients));
        s_point const* points[3] = {&c.conic.p1, &c.conic.p2, &c.conic.p3};
        for (size_t k = 0; 2 * k < c.points.size(); ++k)
            EXPECT_TRUE(PointNear(*points[k], c.points[2 * k], c.points[2 * k + 1], 1e-12)) << "p" << k + 1;
    }
    // The tangent through (0, 4) touches the ellipse there.
    s_ellipse touching = ellipse_foci_tangent(f1, f2, s_line(0, 1, -4), ellipse_type, flag);
    EXPECT_EQ(touching.classify_point(s_point(0, 4)), 2);

    // Foci on opposite sides of the line: no point of tangency, the unit circle.
    s_ellipse none = ellipse_foci_tangent(f1, s_point(3, 5), s_line(1, 0, 0), ellipse_type, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(Proportional(none, {1, 1, 0, 0, 0, -1}, 1e-12));
    EXPECT_TRUE(PointNear(none.p2, 1, 0));

    // A hyperbola whose b exceeds the half focal distance has no real axis:
    // the square root is indeterminate and travels into the conic.
    s_ellipse imaginary = ellipse_foci_semi_minor_axis(f1, f2, SCReal(4), hyperbola_type);
    EXPECT_TRUE(imaginary.p2.x.IsIndeterminate());
    bool any_indeterminate = false;
    for (int i = 0; i < 6; ++i) any_indeterminate = any_indeterminate || imaginary.coefficient(i).IsIndeterminate();
    EXPECT_TRUE(any_indeterminate);
}

TEST(ConicSolver, ConicsThroughPoints) {
    s_point const e1(1, 0), e2(0, 1), e3(-1, 0), e4(0, -1);
    std::vector<double> const unit = {1, 1, 0, 0, 0, -1};
    quadratic_form const unit_form;
    // Centred at the origin with semi-axes 5 and 4, the same curve as kEllipse5x4. It also
    // supplies what the given points leave open in the cases that pass it.
    s_ellipse const reference(s_point(0, 0), s_point(5, 0), s_point(0, 4), ellipse_type);
    quadratic_form reference_form;
    reference.get_quadratic_form(reference_form);
    s_ellipse const shifted(s_point(1, 1), s_point(4, 1), s_point(1, 3), ellipse_type);
    std::vector<double> shifted_coefficients(6);
    for (int i = 0; i < 6; ++i) shifted_coefficients[i] = V(shifted.coefficient(i));
    // The normals have unit length and each line is 1 from the origin, so the lines bound a square
    // of side 2. Neighbours in the list are perpendicular, and the corners lie sqrt(2) from the
    // centre, hence the expected circle x^2 + y^2 = 2.
    s_line const l1(0.6, 0.8, -1), l2(-0.8, 0.6, -1), l3(-0.6, -0.8, -1), l4(0.8, -0.6, -1);
    struct Case {
        std::string name;
        s_ellipse conic;
        std::vector<double> coefficients;
    };
    // With p5 at (0.5, 0.5) three points lie on x + y = 1, so the conic must contain that line
    // and, through the other two corners, x + y = -1. In the centre cases a mirrored point adds no
    // new condition, and the reference has to fill the gap.
    std::vector<Case> const cases = {
        {"five points of the unit circle", conic_five_points(e1, e2, e3, e4, s_point(0.6, 0.8)), unit},
        {"five points of x^2/25 + y^2/16 = 1",
         conic_five_points(s_point(5, 0), s_point(3, 3.2), s_point(0, 4), s_point(-4, -2.4), s_point(0, -4)),
         kEllipse5x4},
        {"four tangent lines of a square and a point of the circle through the corners",
         conic_five_points(l1, l2, l3, l4, s_point(0, std::sqrt(2.0))),
         {1, 1, 0, 0, 0, -2}},
        {"p5 on the side p1p2: the pair of opposite sides",
         conic_five_points(e1, e2, e3, e4, s_point(0.5, 0.5)),
         {1, 1, 1, 0, 0, -1}},
        {"four points and the unit circle", conic_four_points(e1, e2, e3, e4, unit_form), unit},
        {"four points of x^2/25 + y^2/16 = 1 and that ellipse",
         conic_four_points(s_point(5, 0), s_point(0, 4), s_point(-5, 0), s_point(3, -3.2), reference_form),
         kEllipse5x4},
        {"centre and three points",
         conic_center_three_points(s_point(0, 0), s_point(5, 0), s_point(0, 4), s_point(3, 3.2), reference),
         kEllipse5x4},
        {"centre and three points, the second the mirror of the first",
         conic_center_three_points(s_point(0, 0), s_point(5, 0), s_point(-5, 0), s_point(3, 3.2), reference),
         kEllipse5x4},
        {"centre and three points, the third the mirror of the second",
         conic_center_three_points(s_point(0, 0), s_point(3, 3.2), s_point(0, 4), s_point(0, -4), reference),
         kEllipse5x4},
        {"centre and two points", conic_center_two_points(s_point(1, 1), s_point(4, 1), s_point(1, 3), shifted),
         shifted_coefficients},
        {"centre and two mirrored points: the reference's focal vector",
         conic_center_two_points(s_point(0, 0), s_point(5, 0), s_point(-5, 0), reference), kEllipse5x4},
    };
    for (Case const& c : cases) EXPECT_TRUE(Proportional(c.conic, c.coefficients)) << c.name;

    // Two points nearly opposite about the centre: the two line pairs that
    // span the pencil nearly coincide and the member nearest the reference
    // comes out with tiny coefficients. Its points are still those of the
    // reference ellipse, not a circle about the centre.
    {
        s_point const centre(1, -2);
        s_vector const u(std::cos(0.7), std::sin(0.7)), v(-std::sin(0.7), std::cos(0.7));
        s_ellipse const big(centre, centre + SCReal(12) * u, centre + SCReal(10) * v, ellipse_type);
        auto at = [&](double t) { return centre + SCReal(12 * std::cos(t)) * u + SCReal(10 * std::sin(t)) * v; };
        // The second parameter is about pi + 0.01 past the first, so the points just miss being
        // mirror images. Both lie on big, which makes big itself the nearest member and the
        // expected answer.
        s_ellipse found = conic_center_two_points(centre, at(0.3), at(0.3 + 3.14159 + 0.01), big);
        s_point g1, g2, h1, h2;
        big.get_foci(g1, g2);
        found.get_foci(h1, h2);
        // The order of the two foci is not part of the expectation, so they are paired by distance
        // before comparing.
        if (V(distance(g1, h1)) > V(distance(g1, h2))) std::swap(h1, h2);
        EXPECT_EQ(found.type, ellipse_type);
        EXPECT_LT(V(distance(g1, h1)), 1e-9);
        EXPECT_LT(V(distance(g2, h2)), 1e-9);
        EXPECT_NEAR(V(distance(found.p1, found.p2)), 12, 1e-9);
        EXPECT_NEAR(V(distance(found.p1, found.p3)), 10, 1e-9);
    }

    // p5 at a corner: every coefficient vanishes and no points follow.
    s_ellipse nothing = conic_five_points(e1, e2, e3, e4, e1);
    EXPECT_EQ(nothing.type, undefined_type);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Near(nothing.coefficient(i), 0)) << i;

    quadratic_form q1(SCReal(1), SCReal(2), SCReal(0), SCReal(1), SCReal(0), SCReal(-3));
    quadratic_form q2(SCReal(0), SCReal(1), SCReal(1), SCReal(0), SCReal(-1), SCReal(2));
    // The result is the multiplier t for which Q1 + t Q2 comes closest to the target up to a
    // factor. Q1 itself therefore gives 0, while no finite t reaches Q2 and the function returns 1
    // instead.
    EXPECT_TRUE(Near(best_fit_pencil_member(q1, q2, q1), 0, 1e-12));
    EXPECT_TRUE(Near(best_fit_pencil_member(q1, q2, q2), 1)) << "singular normal equations";
    // Q1 + 2 Q2 scaled by -3 is found again.
    quadratic_form target(SCReal(-3), SCReal(-12), SCReal(-6), SCReal(-3), SCReal(6), SCReal(-3));
    EXPECT_TRUE(Near(best_fit_pencil_member(q1, q2, target), 2, 1e-12));
}

} // namespace
