// Tangent lines to conics, a line's crossing with a conic, and the central
// conics placed tangent to a line: checked against the conic's own equation
// evaluated in plain doubles.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "CurveTestSupport.h"
#include "GraphTestSupport.h"
#include "geometry/conobjConic.h"
#include "geometry/conobjLine.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/gcurve.h"

using namespace graph_test;
using namespace curvetest;

namespace {

// Holds both halves of the symmetric matrix, so products can run over the indices without treating
// the diagonal specially.
struct Sym3 {
    double m[3][3];
};

// The matrix stands for Ax² + 2Cxy + By² + 2Dx + 2Ey + F. Off-diagonal entries are met twice in
// the product, so coefficients 2, 3 and 4 are used as half the factors of xy, x and y. The unit
// circle gives the diagonal 1, 1, -1.
Sym3 matrix_of(s_ellipse const& e) {
    double A = V(e.coefficient(0)), B = V(e.coefficient(1)), C = V(e.coefficient(2));
    double D = V(e.coefficient(3)), E = V(e.coefficient(4)), F = V(e.coefficient(5));
    return {{{A, C, D}, {C, B, E}, {D, E, F}}};
}

// Serves as the yardstick that makes residuals independent of the scale of the coefficients.
double max_abs(Sym3 const& s) {
    double m = 0;
    for (auto const& row : s.m)
        for (double v : row) m = std::max(m, std::fabs(v));
    return m;
}

// The dual conic up to scale: the adjugate of the form's matrix.
Sym3 adjugate(Sym3 const& s) {
    auto const& m = s.m;
    Sym3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Counting the indices cyclically yields the cofactor signs without a separate factor,
            // and taking the rows from j and the columns from i transposes the result. Nothing is
            // divided, so a singular matrix is accepted too. The diagonal 1, 1, -1 becomes -1, -1,
            // 1.
            int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            r.m[i][j] = m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1];
        }
    return r;
}

// How far the line is from tangency: the dual form at the unit-normal line, scaled.
double dual_residual(s_ellipse const& e, s_line const& line) {
    // A line l touches a regular conic when l * adj * l is 0. For the unit circle, y = 1 is (0, 1,
    // -1) and gives -1 + 1 = 0, while y = 2 is (0, 1, -2) and gives -1 + 4 = 3.
    Sym3 d = adjugate(matrix_of(e));
    // Dividing by the length of the normal makes the result independent of how the line was
    // scaled. The normal must not be zero.
    double n = std::hypot(V(line.normal.x), V(line.normal.y));
    double l[3] = {V(line.normal.x) / n, V(line.normal.y) / n, V(line.c) / n};
    double sum = 0, scale = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            sum += l[i] * d.m[i][j] * l[j];
            scale += std::fabs(l[i] * d.m[i][j] * l[j]);
        }
    // The sum is judged against the size of its own terms: for y = 2 above that is 3 / 5 = 0.6.
    // The largest matrix entry is a lower limit for the divisor, so it does not shrink when the
    // individual terms are small.
    return std::fabs(sum) / std::max(scale, max_abs(d));
}

// Evaluates the form at (x, y, 1) divided by its largest entry, so 0 means on the curve whatever
// the scale. For the unit circle the point (2, 0) gives 3.
double conic_value(s_ellipse const& e, double x, double y) {
    Sym3 s = matrix_of(e);
    double v[3] = {x, y, 1};
    double sum = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) sum += v[i] * s.m[i][j] * v[j];
    return sum / max_abs(s);
}

// Can be called again on the same step after an input has changed. Several tests rely on that to
// see how the step follows from its previous result.
void run(construction& step) {
    step.prepare_construction();
    step.perhaps_do_construction();
}

gellipse* conic_holding(Holder& h, s_ellipse const& value) {
    auto* g = h.keep(new gellipse);
    g->ellipse() = value;
    return g;
}

// Takes centre, direction and semi-axes and passes on the centre and one end of each axis. Centre
// (1, 0), angle 0, a = 2 and b = 1 give the points (3, 0) and (1, 1).
s_ellipse axes_conic(double cx, double cy, double angle, double a, double b, conic_type t) {
    double u = std::cos(angle), v = std::sin(angle);
    return s_ellipse(pt(cx, cy), pt(cx + a * u, cy + a * v), pt(cx - b * v, cy + b * u), t);
}

TEST(ConicTangent, TangentThroughPointOverSeededConics) {
    std::mt19937 rng(20261215);
    std::uniform_real_distribution<double> U(-1, 1);
    for (int k = 0; k < 300; ++k) {
        SCOPED_TRACE(k);
        bool const hyperbola = k % 2 == 1;
        double cx = 3 * U(rng), cy = 3 * U(rng), angle = 3 * U(rng);
        double a = 1.5 + U(rng), b = 1.2 + 0.8 * U(rng);
        s_ellipse value = axes_conic(cx, cy, angle, a, b, hyperbola ? hyperbola_type : ellipse_type);
        // The point in the conic's own axes: outside an ellipse; between the
        // branches of a hyperbola and off its asymptotes.
        double s, t;
        // In these coordinates the ellipse is s² + t² = 1 and the hyperbola s² - t² = 1. For the
        // hyperbola (0.5, 1) is accepted, since -0.75 is below 0.5 and the distance to the
        // asymptotes is kept, while (2, 1) gives 3 and is drawn again. Points inside the curve
        // would have no real tangent.
        do {
            s = 3 * U(rng);
            t = 3 * U(rng);
        } while (hyperbola ? (s * s - t * t > 0.5 || std::fabs(std::fabs(s) - std::fabs(t)) < 0.3)
                           : (s * s + t * t < 1.7));
        double u = std::cos(angle), v = std::sin(angle);
        // Maps the accepted point back to the plane by scaling with a and b, turning by angle and
        // adding the centre.
        double px = cx + a * s * u - b * t * v, py = cy + a * s * v + b * t * u;

        Holder h;
        gellipse* conic = conic_holding(h, value);
        gpoint* p = h.point(px, py);
        s_line results[2];
        for (int side = 0; side < 2; ++side) {
            // Start from the point-to-centre line turned a little either way.
            double turn = side == 0 ? 0.1 : -0.1;
            double dx = cx - px, dy = cy - py;
            double rx = dx * std::cos(turn) - dy * std::sin(turn), ry = dx * std::sin(turn) + dy * std::cos(turn);
            // The line runs through the point in direction (rx, ry): its normal is (ry, -rx), and
            // the constant is chosen so that the point satisfies the equation.
            gline* out = h.line(ry, -rx, -(ry * px - rx * py));
            construct_l_tp_tangent_to_conic step(out, h.keep(new gincidence(out, p)),
                                                 h.keep(new gtangency(out, conic)));
            run(step);
            ASSERT_TRUE(out->exists());
            // A copy is needed, because the second run writes to the same line and its result is
            // compared with this one.
            s_line got = out->as_line();
            EXPECT_LT(dual_residual(value, got), 1e-9);
            EXPECT_NEAR(V(got.normal.x) * px + V(got.normal.y) * py + V(got.c), 0, 1e-9);
            // Running again from the step's own answer must keep that answer. A step that jumped
            // to the other tangent would be caught here.
            run(step);
            EXPECT_TRUE(LineNear(out->as_line(), V(got.normal.x), V(got.normal.y), V(got.c), 1e-12));
            // Kept for the check after the loop: the cross product of the two normals is near 0
            // only if both starts led to parallel lines.
            results[side] = got;
        }
        // Starting on either side of the point-to-centre line gives the two tangents.
        EXPECT_GT(std::fabs(V(results[0].normal ^ results[1].normal)), 1e-6);
    }
}

TEST(ConicTangent, TangentThroughPointFailsWithoutSolution) {
    // The point (0.5, 0.2) gives 0.25 / 4 + 0.04, about 0.1, which is less than 1 and thus inside
    // the ellipse. In the second row the point (3, 4) lies on neither line of the pair.
    struct Row {
        char const* what;
        s_ellipse conic;
        double px, py;
    } const rows[] = {
        {"point inside", axes_conic(0, 0, 0, 2, 1, ellipse_type), 0.5, 0.2},
        {"line pair: no dual",
         s_ellipse(s_line(SCReal(1), SCReal(0), SCReal(0)), s_line(SCReal(0), SCReal(1), SCReal(0))), 3, 4},
    };
    for (Row const& r : rows) {
        SCOPED_TRACE(r.what);
        Holder h;
        gellipse* conic = conic_holding(h, r.conic);
        gpoint* p = h.point(r.px, r.py);
        // The starting line x = px already passes through the point, so the missing tangent is the
        // one reason for the step to fail.
        gline* out = h.line(1, 0, -r.px);
        construct_l_tp_tangent_to_conic step(out, h.keep(new gincidence(out, p)), h.keep(new gtangency(out, conic)));
        run(step);
        EXPECT_FALSE(out->exists());
        EXPECT_FALSE(out->value_exists());
    }
}

TEST(ConicTangent, TangentKeepingNormalTakesNearerConstant) {
    // With the normal (0, 2) the unit circle has the tangents 2y - 2 = 0 and 2y + 2 = 0. From c =
    // -3 the nearer constant is -2, from 1.5 it is 2. The ellipse spans x = -1 to 3, so c = -4
    // leads to -3. The hyperbola x² - y² = 1 has no horizontal tangent.
    struct Row {
        char const* what;
        s_ellipse conic;
        double a, b, c;
        bool exists;
        double want_c;
    } const rows[] = {
        {"unit circle, from above", axes_conic(0, 0, 0, 1, 1, ellipse_type), 0, 2, -3, true, -2},
        {"unit circle, from below", axes_conic(0, 0, 0, 1, 1, ellipse_type), 0, 2, 1.5, true, 2},
        {"ellipse x^2/4 + y^2 = 1, vertical tangent", axes_conic(1, 0, 0, 2, 1, ellipse_type), 1, 0, -4, true, -3},
        {"hyperbola: no horizontal tangent", axes_conic(0, 0, 0, 1, 1, hyperbola_type), 0, 1, -1, false, 0},
        {"line pair", s_ellipse(s_line(SCReal(1), SCReal(0), SCReal(0)), s_line(SCReal(0), SCReal(1), SCReal(0))), 1, 1,
         1, false, 0},
    };
    for (Row const& r : rows) {
        SCOPED_TRACE(r.what);
        Holder h;
        gellipse* conic = conic_holding(h, r.conic);
        gline* out = h.line(r.a, r.b, r.c);
        out->value().set_line(s_line(SCReal(r.a), SCReal(r.b), SCReal(r.c))); // an unnormalised normal is kept
        construct_l_tangent_to_conic step(out, h.keep(new gtangency(out, conic)));
        run(step);
        ASSERT_EQ(out->exists(), r.exists);
        // want_c has no meaning in rows without a solution, so the comparison stops here for them.
        if (!r.exists) continue;
        EXPECT_TRUE(LineNear(out->as_line(), r.a, r.b, r.want_c, 1e-9));
        EXPECT_LT(dual_residual(r.conic, out->as_line()), 1e-9);
        // A line has two degrees of freedom and tangency uses one. The remaining one is reported
        // for the line, and the step itself reports none.
        step.set_output_dof();
        EXPECT_EQ(out->dof_weight(), 1);
        EXPECT_EQ(step.dof(), 0);
    }
}

TEST(ConicTangent, PointOnLineOnConicKeepsItsSide) {
    Holder h;
    s_ellipse circle = axes_conic(0, 0, 0, 1, 1, ellipse_type);
    gellipse* conic = conic_holding(h, circle);
    gline* line = h.line(0, 1, 0);
    // The line y = 0 meets the circle at (-1, 0) and (1, 0). The starting point lies to the left,
    // so the first is expected.
    gpoint* out = h.point(-0.5, 0.1);
    construct_p_on_line_on_conic step(out, h.keep(new gincidence(out, line)), h.keep(new gon_curve(out, conic)));
    run(step);
    ASSERT_TRUE(out->exists());
    EXPECT_TRUE(PointNear(out->as_point(), -1, 0, 1e-12));
    // The line moves up; the point stays on the chord end it was on.
    line->value().set_line(s_line(SCReal(0), SCReal(1), SCReal(-0.5)));
    run(step);
    EXPECT_TRUE(PointNear(out->as_point(), -std::sqrt(0.75), 0.5, 1e-12));
    EXPECT_NEAR(conic_value(circle, V(out->as_point().x), V(out->as_point().y)), 0, 1e-12);
    // Placing the point at the right of the circle makes the next run choose the right end. The
    // side is thus taken from the current position and not held from the earlier runs.
    out->value().set_point(pt(2, 0.5));
    run(step);
    EXPECT_TRUE(PointNear(out->as_point(), std::sqrt(0.75), 0.5, 1e-12));
    EXPECT_EQ(step.side(), 1);
    // Tangent: the single point; missing: no point.
    line->value().set_line(s_line(SCReal(0), SCReal(1), SCReal(-1)));
    run(step);
    ASSERT_TRUE(out->exists());
    // The tolerance is wider because the two crossings merge here. The offset along the line is
    // the square root of a value near 0, so a rounding error of 1e-16 can become 1e-8.
    EXPECT_TRUE(PointNear(out->as_point(), 0, 1, 1e-6));
    line->value().set_line(s_line(SCReal(0), SCReal(1), SCReal(-2)));
    run(step);
    EXPECT_FALSE(out->exists());
}

TEST(ConicTangent, CentralConicsTangentToALine) {
    // Foci (+-1, 0) of an ellipse with semi-axes 2 and sqrt(3); a focus point G.
    s_ellipse start = axes_conic(0, 0, 0, 2, std::sqrt(3.0), ellipse_type);
    // Two foci and a tangent determine the conic, since the product of the foci's distances to the
    // tangent is b². With the foci kept, that is 4.3 * 3.7 / 1.09, about 14.6, so the semi-major
    // axis has to grow from 2 to about 3.95.
    s_line L(SCReal(0.3), SCReal(1), SCReal(-4));
    // A focus given by index replaces the one at that position and the other stays. With index 0
    // and (-2, 1) the expected foci are (-2, 1) and (1, 0).
    struct Row {
        char const* what;
        int which; // 0 tangent, 1 tangent+focus, 2 tangent+two foci
        int index;
        double gx, gy, hx, hy; // the given foci
        double fx1, fy1, fx2, fy2;
    } const rows[] = {
        {"foci kept", 0, 0, 0, 0, 0, 0, -1, 0, 1, 0},
        {"first focus given", 1, 0, -2, 1, 0, 0, -2, 1, 1, 0},
        {"second focus given", 1, 1, 0.5, -1, 0, 0, -1, 0, 0.5, -1},
        {"both foci given", 2, 0, 0, 1, 2, 1, 0, 1, 2, 1},
    };
    for (Row const& r : rows) {
        SCOPED_TRACE(r.what);
        Holder h;
        gellipse* conic = conic_holding(h, start);
        gline* line = h.line(V(L.normal.x), V(L.normal.y), V(L.c));
        edge* tangency = h.keep(new gtangency(line, conic));
        gpoint* g = h.point(r.gx, r.gy);
        gpoint* g2 = h.point(r.hx, r.hy);
        // Declared after the holder, so it is destroyed first, while the conic and the edges it
        // was built from are still there.
        std::unique_ptr<central_conic_construction> step;
        if (r.which == 0) step = std::make_unique<construct_central_conic_tangent>(conic, tangency, ellipse_type);
        else if (r.which == 1)
            step = std::make_unique<construct_central_conic_tangent_focus>(
                conic, tangency, h.keep(new gconic_focus(g, conic, r.index)), ellipse_type);
        else
            step = std::make_unique<construct_central_conic_tangent_focus_focus>(
                conic, tangency, h.keep(new gconic_focus(g, conic, 0)), h.keep(new gconic_focus(g2, conic, 1)),
                ellipse_type);
        run(*step);
        ASSERT_TRUE(conic->exists());
        s_ellipse const& got = conic->ellipse();
        EXPECT_LT(dual_residual(got, L), 1e-9);
        s_point f1, f2;
        got.get_foci(f1, f2);
        EXPECT_TRUE(PointNear(f1, r.fx1, r.fy1, 1e-9));
        EXPECT_TRUE(PointNear(f2, r.fx2, r.fy2, 1e-9));
        // Foci and tangent leave nothing to choose, so the conic is expected to have no freedom
        // left, also where the foci came from its previous value.
        step->set_output_dof();
        EXPECT_EQ(conic->dof_weight(), 0);
    }
}

TEST(ConicTangent, ParabolasTangentToALine) {
    // Focus (0, 1), vertex (0, 0): x^2 = 4y.
    s_ellipse start(pt(0, 1), pt(0, 0));
    // The starting parabola misses this line. Keeping focus and axis, the foot of the
    // perpendicular from (0, 1) to the line is (2, -1), so the vertex moves to (0, -1). The curve
    // x² = 8(y + 1) then meets the line just at x = 4.
    s_line L(SCReal(1), SCReal(-1), SCReal(-3)); // y = x - 3
    struct Row {
        char const* what;
        // For a parabola, index 1 names the focus and index 0 the vertex, as the checks at the end
        // of the loop show.
        int index; // -1: no focus edge
        double gx, gy;
        bool exists;
    } const rows[] = {
        {"focus and axis kept", -1, 0, 0, true},
        {"focus given", 1, 1, 2, true},
        {"vertex given", 0, 0, -1, true},
        {"vertex kept", 0, 0, 0, true},
    };
    for (Row const& r : rows) {
        SCOPED_TRACE(r.what);
        Holder h;
        gellipse* conic = conic_holding(h, start);
        gline* line = h.line(1, -1, -3);
        edge* tangency = h.keep(new gtangency(line, conic));
        std::unique_ptr<central_conic_construction> step;
        if (r.index < 0) step = std::make_unique<construct_central_conic_tangent>(conic, tangency, parabola_type);
        else
            step = std::make_unique<construct_central_conic_tangent_focus>(
                conic, tangency, h.keep(new gconic_focus(h.point(r.gx, r.gy), conic, r.index)), parabola_type);
        run(*step);
        ASSERT_EQ(conic->exists(), r.exists);
        s_ellipse const& got = conic->ellipse();
        // The type must survive the step, because reading focus and vertex below is meaningful
        // only for a parabola.
        EXPECT_EQ(got.type, parabola_type);
        EXPECT_LT(dual_residual(got, L), 1e-9);
        s_point focus, vertex;
        got.get_focus_vertex(focus, vertex);
        if (r.index == 1) {
            EXPECT_TRUE(PointNear(focus, r.gx, r.gy, 1e-9));
        } else if (r.index == 0) {
            EXPECT_TRUE(PointNear(vertex, r.gx, r.gy, 1e-9));
        }
    }
    // A line parallel to the vertex tangent of a given vertex meets it nowhere: no focus.
    Holder h;
    gellipse* conic = conic_holding(h, start);
    // For the line y = x - 3 the vertex tangent y = 0 is met at (3, 0), and the perpendicular
    // there reaches the axis at (0, 3), the focus. The line y = -2 used here gives no such meeting
    // point.
    gline* line = h.line(0, 1, 2);
    construct_central_conic_tangent_focus step(conic, h.keep(new gtangency(line, conic)),
                                               h.keep(new gconic_focus(h.point(0, 0), conic, 0)), parabola_type);
    run(step);
    EXPECT_FALSE(conic->exists());
    // The failure must show on the step as well as on the conic.
    EXPECT_FALSE(step.is_constructible());
}

} // namespace
