// Random conics built from model variables against the numeric kernel.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymTransform.h"

namespace {

double V(SymScalar const& x) { return x.RealValue().AsDouble(); }
double N(SCReal const& x) { return x.AsDouble(); }

// Scales raw engine output by hand. The mt19937 sequence for a seed is fixed by the standard,
// while the library's distributions may differ between implementations, so a seed gives the same
// stream of numbers wherever the test runs.
class Draw {
public:
    explicit Draw(uint32_t seed) : m_engine(seed) {}
    // Each call uses one 32-bit output and divides it by 2^32, so the fraction is at least 0 and
    // below 1. An output of 2147483648 gives 0.5, and Uniform(-3, 3) then returns 0.
    double Uniform(double low, double high) {
        return low + (high - low) * (static_cast<double>(m_engine()) / 4294967296.0);
    }
    uint32_t Next() { return m_engine(); }

private:
    std::mt19937 m_engine;
};

// The tolerance is relative for large values and absolute for small ones: want = 50 allows 5e-8,
// want = 0.01 allows 1e-9. A NaN in got fails, since the comparison is then false.
void ExpectNear(double got, double want, std::string const& where) {
    EXPECT_LE(std::fabs(got - want), 1e-9 * std::max(1.0, std::fabs(want))) << where << ": " << got << " vs " << want;
}

void ExpectPoint(SymPoint const& p, s_point const& q, std::string const& where) {
    ExpectNear(V(p.x()), N(q.x), where + " x");
    ExpectNear(V(p.y()), N(q.y), where + " y");
}

// A numeric conic of the type, rotated and moved, given by its points.
s_ellipse RandomConic(Draw& draw, conic_type type) {
    SCReal cx(draw.Uniform(-3, 3)), cy(draw.Uniform(-3, 3));
    double theta = draw.Uniform(0, 6.283185307179586);
    s_vector u(SCReal(std::cos(theta)), SCReal(std::sin(theta)));
    s_vector v(-u.y, u.x);
    s_point centre(cx, cy);
    if (type == parabola_type) {
        // The first point lies focal units along u from centre; the lower bound 0.2 keeps the two
        // points apart, as coinciding points would fix no axis.
        double focal = draw.Uniform(0.2, 2);
        return s_ellipse(s_point(centre + SCReal(focal) * u), centre);
    }
    double a = draw.Uniform(0.5, 4), b = draw.Uniform(0.5, 4);
    // The axes of a near-circle are badly determined by its coefficients, so rounding could turn
    // them. With a = 1 and b = 1.02, b becomes 1.32.
    if (type == ellipse_type && std::fabs(a - b) < 0.05) b += 0.3;
    return s_ellipse(centre, s_point(centre + SCReal(a) * u), s_point(centre + SCReal(b) * v), type);
}

TEST(SymEllipseOracle, RandomConicsAgreeWithNumericKernel) {
    std::unique_ptr<NameSpaceArray> names(new NameSpaceArray(1));
    SymGeomModel model(names.get(), nullptr);
    SymGeometryConstructor g(&model);
    Draw draw(20261214);
    constexpr int kCases = 1000;
    for (int i = 0; i < kCases; ++i) {
        model.SetChanged(true);
        model.Clear();
        // Cycles through the enumerators with values 0, 1 and 2; reordering conic_type would
        // change which shapes are covered.
        conic_type type = static_cast<conic_type>(i % 3);
        s_ellipse shape = RandomConic(draw, type);
        SCReal k[6];
        shape.get_coefficients(k[0], k[1], k[2], k[3], k[4], k[5]);
        SymScalar c[6];
        for (int j = 0; j < 6; ++j) c[j] = model.CreateParameter(k[j]);
        std::string where = "case " + std::to_string(i) + " type " + std::to_string(type);

        SymEllipse e(&g, c[0], c[1], c[2], c[3], c[4], c[5]);
        // Rebuilt from the coefficients instead of reusing shape: both sides have to derive their
        // points from the same equation, and shape was made from points that may name the shorter
        // axis first.
        s_ellipse numeric(k[0], k[1], k[2], k[3], k[4], k[5]);
        // Fatal, because the branches below pick formulas by type and would otherwise compare
        // unrelated quantities.
        ASSERT_EQ(e.type, numeric.type) << where;
        ExpectPoint(e.origin, numeric.p1, where + " origin");
        ExpectPoint(e.axis_point, numeric.p2, where + " axis point");
        SCReal na, nb;
        numeric.semi_principal_axes(na, nb);
        if (type != parabola_type) {
            // The size parameter is b squared with a sign for the type: b = 2 is stored as 4 for
            // an ellipse and as -4 for a hyperbola.
            ExpectNear(V(e.size_parameter), N(type == hyperbola_type ? -nb * nb : nb * nb), where + " size");
            SymScalar a, b;
            e.semi_principal_axes(a, b);
            ExpectNear(V(a), N(na), where + " a");
            ExpectNear(V(b), N(nb), where + " b");
            // The kernel gives a hyperbola no area; ours is the signed pi a b.
            ExpectNear(V(e.area()), type == ellipse_type ? N(numeric.area()) : M_PI * N(na) * N(nb), where + " area");
            ExpectPoint(e.p1(), numeric.p3, where + " p1");
        }
        // Invariants: Delta is -det, FF the leading minor.
        double det = N(k[0]) * (N(k[1]) * N(k[5]) - N(k[4]) * N(k[4])) -
                     N(k[2]) * (N(k[2]) * N(k[5]) - N(k[4]) * N(k[3])) +
                     N(k[3]) * (N(k[2]) * N(k[4]) - N(k[1]) * N(k[3]));
        // k holds A, B, C, D, E, F of the symmetric matrix with rows (A C D), (C B E), (D E F),
        // and det expands along the first row. For x^2 + y^2 - 1 it is -1, so Delta is 1.
        ExpectNear(V(e.Delta()), -det, where + " Delta");
        ExpectNear(V(e.FF()), N(k[0] * k[1] - k[2] * k[2]), where + " FF");

        // Foci from the equation, then from the points of the same conic.
        s_point f1, f2;
        numeric.get_foci(f1, f2);
        SymPoint p = e.origin, q = e.origin;
        e.get_foci(p, q);
        ExpectPoint(p, f1, where + " focus 1");
        ExpectPoint(q, f2, where + " focus 2");
        SymEllipse by_points(&g, e.origin, e.axis_point, e.size_parameter, e.type);
        // A parabola has no second axis, so its point form is rebuilt from the focus and the
        // vertex, in that order.
        if (type == parabola_type) by_points = SymEllipse(&g, e.axis_point, e.origin);
        by_points.get_foci(p, q, f1, f2);
        ExpectPoint(p, f1, where + " focus 1 from points");
        ExpectPoint(q, f2, where + " focus 2 from points");

        // Parametric points and the coefficients from the point form.
        double t = draw.Uniform(-1.2, 1.2);
        SymScalar x, y;
        e.ParametricEquations(SymScalar(SCReal(t)), x, y);
        int status = 0;
        s_point at = numeric.evaluate(SCReal(t), status);
        ExpectNear(V(x), N(at.x), where + " x(t)");
        ExpectNear(V(y), N(at.y), where + " y(t)");
        // The parameter of evaluate is not that of ParametricEquations, so the same t gives
        // another point; the check is therefore that the point satisfies the equation, not that it
        // equals the one above.
        SymPoint on = e.evaluate(SymScalar(SCReal(t)), status);
        ExpectNear(N(numeric.evaluate_equation_at(on.RealPoint())), 0, where + " evaluate on the curve");
        SymQuadraticForm form(&g);
        by_points.ComputeSymQuadraticForm(form);
        s_ellipse again(form.entry(0, 0).RealValue(), form.entry(1, 1).RealValue(), form.entry(0, 1).RealValue(),
                        form.entry(0, 2).RealValue(), form.entry(1, 2).RealValue(), form.entry(2, 2).RealValue());
        // A conic fixes its coefficients only up to a non-zero factor, so the form rebuilt from
        // points is scaled to k before the entries are compared.
        SCReal scale = numeric.scale_factor(again);
        for (int j = 0; j < 6; ++j)
            ExpectNear(N(scale * again.coefficient(j)), N(k[j]), where + " form " + std::to_string(j));

        s_point target(SCReal(draw.Uniform(-6, 6)), SCReal(draw.Uniform(-6, 6)));
        SymPoint projected = e.project_point_on_curve(SymPoint(SymScalar(target.x), SymScalar(target.y)));
        if (type == ellipse_type) ExpectPoint(projected, numeric.project_point_on_curve(target), where + " projection");

        // Round trip through the numeric conic.
        s_ellipse real = e.RealEllipse();
        SymEllipse copy(e);
        copy.SetRealEllipse(real, true);
        s_ellipse back = copy.RealEllipse();
        EXPECT_TRUE(back.is_close_to(real, SCReal(1e-9))) << where << " round trip";
        ExpectPoint(copy.origin, real.p1, where + " round trip origin");

        // A random transform: the image's coefficients are the numeric
        // image's up to a factor.
        SymScalar tx = model.CreateParameter(SCReal(draw.Uniform(-2, 2)));
        SymScalar ty = model.CreateParameter(SCReal(draw.Uniform(-2, 2)));
        SymScalar angle = model.CreateParameter(SCReal(draw.Uniform(-3, 3)));
        // The range stays away from zero, where the dilation would collapse the conic to a point
        // and the map would have no inverse.
        SymScalar factor = model.CreateParameter(SCReal(draw.Uniform(0.5, 2)));
        SymTransform map = translate(SymVector(tx, ty, false)) * (rotate(angle) * dilate(factor));
        SymEllipse image = map * e;
        EXPECT_EQ(image.constructor, &g);
        s_ellipse numeric_image = map.RealTransform() * numeric;
        s_ellipse symbolic_image(image.A.RealValue(), image.B.RealValue(), image.C.RealValue(), image.D.RealValue(),
                                 image.E.RealValue(), image.F.RealValue());
        SCReal s = numeric_image.scale_factor(symbolic_image);
        for (int j = 0; j < 6; ++j)
            ExpectNear(N(s * symbolic_image.coefficient(j)), N(numeric_image.coefficient(j)),
                       where + " image " + std::to_string(j));
        // The checks above are mostly non-fatal, so one bad case reports all its mismatches and
        // then ends the loop instead of flooding the log with later cases.
        if (::testing::Test::HasFailure()) break;
    }
}

} // namespace
