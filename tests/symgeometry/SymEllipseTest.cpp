/*
 * Checks symbolic conics, and the 3x3 quadratic form behind them, against values small enough to
 * work out by hand. A conic comes either from the coefficients of A x^2 + B y^2 + 2C xy + 2D x +
 * 2E y + F, from which its points are derived, or from points, from which the coefficients are
 * derived; many tests build one form and read the other. For an ellipse or hyperbola the points
 * are the centre, an axis end and a signed b^2; for a parabola they are the vertex and the focus.
 * The conics are built with a null constructor, so no model is involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "algebra/RValueKinds.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymTransform.h"

namespace {

double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }
SymScalar Int(int value) { return SymScalar(value); }
// p/q as an exact quotient.
SymScalar Q(int p, int q) { return SymScalar(p) / SymScalar(q); }
SymPoint Pt(SymScalar x, SymScalar y) { return SymPoint(x, y); }
SymPoint IntPoint(int x, int y) { return SymPoint(Int(x), Int(y)); }

// The tolerance is absolute, which suits the small coordinates used here; what names the table row
// or step in the failure message.
void ExpectPoint(SymPoint const& p, double x, double y, char const* what) {
    EXPECT_NEAR(Value(p.x()), x, 1e-12) << what;
    EXPECT_NEAR(Value(p.y()), y, 1e-12) << what;
}

// A conic made from exact coefficients (A..F in the stored convention).
SymEllipse FromCoefficients(std::vector<SymScalar> const& c) {
    // The vector must hold at least six entries, since the indexing is unchecked. The cross and
    // linear terms are passed halved: xy = 1 has C = 1/2 and x^2 - y has E = -1/2.
    return SymEllipse(nullptr, c[0], c[1], c[2], c[3], c[4], c[5]);
}

// One row of input and expected point form: (ox, oy) is the origin and (px, py) the axis point.
// The reversed flag is set before the points are derived and selects the opposite end of the axis,
// (-3, 0) instead of (3, 0) for 4x^2 + 9y^2 = 36.
struct PointFormCase {
    char const* what;
    std::vector<SymScalar> coefficients;
    bool reversed;
    conic_type type;
    double ox, oy, px, py, size; // size ignored for a parabola
};

// The expected axis point of an ellipse is on the longer axis: 9x^2 + 4y^2 = 36 has half-lengths 2
// and 3, so it is (0, 3) with size 4. For xy = 1 both squared half-lengths are 2, which gives the
// vertex (1, 1) and size -2. The pairs of opposite sign, such as x^2 - y and -x^2 + y, must lead
// to the same points.
TEST(SymEllipse, PointFormFromCoefficients) {
    std::vector<PointFormCase> cases = {
        {"4x2+9y2-36", {Int(4), Int(9), Int(0), Int(0), Int(0), Int(-36)}, false, ellipse_type, 0, 0, 3, 0, 4},
        {"4x2+9y2-36 reversed", {Int(4), Int(9), Int(0), Int(0), Int(0), Int(-36)}, true, ellipse_type, 0, 0, -3, 0, 4},
        {"9x2+4y2-36", {Int(9), Int(4), Int(0), Int(0), Int(0), Int(-36)}, false, ellipse_type, 0, 0, 0, 3, 4},
        {"circle (1,2) r 2", {Int(1), Int(1), Int(0), Int(-1), Int(-2), Int(1)}, false, ellipse_type, 1, 2, 3, 2, 4},
        {"x2-y2-1", {Int(1), Int(-1), Int(0), Int(0), Int(0), Int(-1)}, false, hyperbola_type, 0, 0, 1, 0, -1},
        {"-x2+y2-1", {Int(-1), Int(1), Int(0), Int(0), Int(0), Int(-1)}, false, hyperbola_type, 0, 0, 0, 1, -1},
        {"xy=1", {Int(0), Int(0), Q(1, 2), Int(0), Int(0), Int(-1)}, false, hyperbola_type, 0, 0, 1, 1, -2},
        {"x2-y", {Int(1), Int(0), Int(0), Int(0), Q(-1, 2), Int(0)}, false, parabola_type, 0, 0, 0, 0.25, 0},
        {"-x2+y", {Int(-1), Int(0), Int(0), Int(0), Q(1, 2), Int(0)}, false, parabola_type, 0, 0, 0, 0.25, 0},
        {"-x2+2xy-y2+x",
         {Int(-1), Int(-1), Int(1), Q(1, 2), Int(0), Int(0)},
         false,
         parabola_type,
         1.0 / 16,
         -3.0 / 16,
         1.0 / 8,
         -1.0 / 8,
         0},
    };
    for (auto const& c : cases) {
        SymEllipse e(nullptr);
        // Both flags are set before set_points runs, because reversed takes part in choosing the
        // axis point.
        e.reversed = c.reversed;
        e.defined_by_points = false;
        // Stores the six values without touching the points, so the separate set_points call below
        // is what derives them.
        e.set_coefficients(c.coefficients[0], c.coefficients[1], c.coefficients[2], c.coefficients[3],
                           c.coefficients[4], c.coefficients[5]);
        EXPECT_EQ(e.set_points(), 1) << c.what;
        EXPECT_EQ(e.type, c.type) << c.what;
        ExpectPoint(e.origin, c.ox, c.oy, c.what);
        ExpectPoint(e.axis_point, c.px, c.py, c.what);
        if (c.type != parabola_type) {
            EXPECT_NEAR(Value(e.size_parameter), c.size, 1e-12) << c.what;
        }
    }
}

TEST(SymEllipse, CircleAsConic) {
    SymCircle circle;
    // The circle takes the full linear terms of x^2 + y^2 - 2x - 4y + 1, while the conic stores
    // halves, so D is -1 and E is -2. The squared radius is 1 + 4 - 1 = 4. The coefficients are
    // compared with tolerance 0, as halving these integers is exact.
    circle.setcoefficients(Int(-2), Int(-4), Int(1));
    SymEllipse e = circle.aSymEllipse(nullptr);
    double const expected[] = {1, 1, 0, -1, -2, 1};
    SymScalar const got[] = {e.A, e.B, e.C, e.D, e.E, e.F};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(Value(got[i]), expected[i], 0) << i;
    EXPECT_EQ(e.type, ellipse_type);
    ExpectPoint(e.origin, 1, 2, "origin");
    ExpectPoint(e.axis_point, 3, 2, "axis point");
    EXPECT_NEAR(Value(e.size_parameter), 4, 1e-12);
}

TEST(SymEllipse, ParabolaWithNegativeSquareKeepsPoints) {
    // -y^2 + x: A is not negative, so nothing is negated and B fails the test.
    SymEllipse e(nullptr);
    SymPoint before_origin = e.origin, before_axis = e.axis_point;
    // The return value 0 reports that no points were derived, yet the type has already been set; a
    // caller that ignores the result would go on with the old points.
    EXPECT_EQ(e.set_points(Int(0), Int(-1), Int(0), Q(1, 2), Int(0), Int(0)), 0);
    EXPECT_EQ(e.type, parabola_type);
    EXPECT_TRUE(e.origin == before_origin);
    EXPECT_TRUE(e.axis_point == before_axis);
    // Near-zero A B - C^2 counts as a parabola even when not exactly zero.
    SymEllipse near(nullptr);
    // Here A B - C^2 is 5e-7, so the threshold for a parabola lies above that value; tightening it
    // below would turn this conic into a very long ellipse.
    near.set_points(Int(1), SymScalar(SCReal(5e-7)), Int(0), Int(0), Q(-1, 2), Int(0));
    EXPECT_EQ(near.type, parabola_type);
}

TEST(SymEllipse, RecordAndFlags) {
    SymEllipse e(nullptr, IntPoint(1, 1), IntPoint(3, 1), Int(4), ellipse_type);
    EXPECT_TRUE(e.defined_by_points);
    EXPECT_FALSE(e.foci_valid || e.negated || e.reversed);
    SymScalar a = Int(7), b = Int(8), c = Int(9), d = Int(10), g = Int(11), f = Int(12);
    e.negated = true;
    // The new values have nothing to do with the points given above. They show that this is a
    // plain setter, which neither recomputes the points nor resets the flags.
    e.set_coefficients(a, b, c, d, g, f);
    SymScalar o[6];
    e.get_coefficients(o[0], o[1], o[2], o[3], o[4], o[5]);
    SymScalar in[6] = {a, b, c, d, g, f};
    // Compares expression pointers and not numbers: the getter has to hand back the very
    // expressions that were stored.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(o[i].GetRValue(), in[i].GetRValue()) << i;
    EXPECT_TRUE(e.negated && e.defined_by_points);
    ExpectPoint(e.axis_point, 3, 1, "points untouched");

    // Coefficient-defined: flip_foci twice restores the axis point; a
    // point-defined conic ignores it.
    SymEllipse k = FromCoefficients({Int(4), Int(9), Int(0), Int(0), Int(0), Int(-36)});
    EXPECT_FALSE(k.defined_by_points);
    k.flip_foci();
    ExpectPoint(k.axis_point, -3, 0, "flipped");
    EXPECT_TRUE(k.reversed);
    k.flip_foci();
    ExpectPoint(k.axis_point, 3, 0, "flipped back");
    SymEllipse p(nullptr, IntPoint(0, 0), IntPoint(2, 0), Int(1), ellipse_type);
    p.flip_foci();
    EXPECT_FALSE(p.reversed);

    // SetConicType with the same type keeps the foci cache.
    k.compute_foci();
    k.SetConicType(ellipse_type);
    EXPECT_TRUE(k.foci_valid);
    // Cached foci belong to the old type, since an ellipse uses the difference of the squared
    // half-axes and a hyperbola their sum, so a real change of type has to drop them.
    k.SetConicType(hyperbola_type);
    EXPECT_FALSE(k.foci_valid);
}

TEST(SymEllipse, ConstructorsAndConversion) {
    // Without further arguments the conic is the unit circle x^2 + y^2 - 1.
    SymEllipse unit(nullptr);
    std::vector<double> expected = {1, 1, 0, 0, 0, -1};
    SymScalar* got[6] = {&unit.A, &unit.B, &unit.C, &unit.D, &unit.E, &unit.F};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(Value(*got[i]), expected[i], 1e-12) << "unit circle " << i;

    // The two-point form takes the focus first and the vertex second. A focal distance of 1/4
    // gives x^2 = 4 (1/4) y, so 2E = -1 and E = -0.5.
    SymEllipse parabola(nullptr, Pt(Int(0), Q(1, 4)), IntPoint(0, 0));
    expected = {1, 0, 0, 0, -0.5, 0};
    SymScalar* pg[6] = {&parabola.A, &parabola.B, &parabola.C, &parabola.D, &parabola.E, &parabola.F};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(Value(*pg[i]), expected[i], 1e-12) << "parabola " << i;
    ExpectPoint(parabola.origin, 0, 0, "vertex");
    ExpectPoint(parabola.axis_point, 0, 0.25, "focus");

    // The point form yields the equation scaled to a constant of -1 about the centre: (x-1)^2/4 +
    // (y-1)^2/4 - 1. Expanded, D = E = -1/4 and F = 1/4 + 1/4 - 1 = -0.5.
    SymEllipse moved(nullptr, IntPoint(1, 1), IntPoint(3, 1), Int(4), ellipse_type);
    expected = {0.25, 0.25, 0, -0.25, -0.25, -0.5};
    SymScalar* mg[6] = {&moved.A, &moved.B, &moved.C, &moved.D, &moved.E, &moved.F};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(Value(*mg[i]), expected[i], 1e-12) << "form " << i;
    // Kept to show that moving shifts the points while A remains the same expression object; a
    // translation does not alter the quadratic part.
    RValue* before = moved.A.GetRValue();
    moved.move(IntPoint(1, 0));
    EXPECT_EQ(moved.A.GetRValue(), before);
    ExpectPoint(moved.origin, 2, 1, "moved");

    // Equality ignores the coefficients.
    SymEllipse twin(nullptr, IntPoint(2, 1), IntPoint(4, 1), Int(4), ellipse_type);
    twin.A = Int(99);
    EXPECT_TRUE(twin == moved);

    // The equation's left side is the conic polynomial in X and Y.
    SymScalar eq = moved.equation_as_symscalar();
    auto* equal = dynamic_cast<EqualRValue*>(eq.GetRValue());
    ASSERT_NE(equal, nullptr);
}

TEST(SymEllipse, SetRealEllipseRescale) {
    // Stored A is 2, incoming A is 1: all six incoming values double.
    SymEllipse e = FromCoefficients({Int(2), Int(2), Int(0), Int(0), Int(0), Int(-2)});
    // The incoming conic also has another shape, with B four times A, so the stored values must
    // become 2, 8 and -8 and not merely keep their old proportions.
    s_ellipse unit(SCReal(1), SCReal(4), SCReal(0), SCReal(0), SCReal(0), SCReal(-4));
    e.SetRealEllipse(unit, true);
    std::vector<double> expected = {2, 8, 0, 0, 0, -8};
    SymScalar* got[6] = {&e.A, &e.B, &e.C, &e.D, &e.E, &e.F};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(Value(*got[i]), expected[i], 1e-12) << i;
    // The first coefficient with both values non-zero fixes the scale.
    SymEllipse g = FromCoefficients({Int(0), Int(0), Q(1, 2), Int(0), Int(0), Int(-1)});
    // A and B are zero on both sides and cannot give a ratio. C is 0.5 stored against 1 incoming,
    // so the factor is 0.5 and F goes from -2 to -1.
    s_ellipse h(SCReal(0), SCReal(0), SCReal(1), SCReal(0), SCReal(0), SCReal(-2));
    g.SetRealEllipse(h, true);
    EXPECT_NEAR(Value(g.C), 0.5, 1e-12);
    EXPECT_NEAR(Value(g.F), -1, 1e-12);
    // Unscaled without rescale; a hyperbola stores -b^2.
    SymEllipse k = FromCoefficients({Int(1), Int(-1), Int(0), Int(0), Int(0), Int(-1)});
    // 3x^2 - 12y^2 = 12 has a^2 = 4 and b^2 = 1. The stored A becomes 3 as given, and the size
    // parameter is -1 whatever the scale of the equation.
    s_ellipse m(SCReal(3), SCReal(-12), SCReal(0), SCReal(0), SCReal(0), SCReal(-12));
    k.SetRealEllipse(m, false);
    EXPECT_NEAR(Value(k.A), 3, 1e-12);
    EXPECT_NEAR(Value(k.size_parameter), -1, 1e-12);
}

TEST(SymEllipse, InvariantsAndAxes) {
    SymEllipse e = FromCoefficients({Q(1, 4), Int(1), Int(0), Int(0), Int(0), Int(-1)});
    EXPECT_NEAR(Value(e.Delta()), 0.25, 1e-12);
    // R matches the square root of (A - B)^2 + 4C^2: here 0.75, and 2 for the conic r below, where
    // A = B and only C = 1 contributes.
    EXPECT_NEAR(Value(e.R()), 0.75, 1e-12);
    EXPECT_TRUE(e.DD().IsZero());
    EXPECT_TRUE(e.EE().IsZero());
    EXPECT_NEAR(Value(e.FF()), 0.25, 1e-12);
    // Delta has degree three in the coefficients, so the flag reverses its sign. The form read out
    // below still has its entry 0.25, so the flag does not negate that.
    e.negated = true;
    EXPECT_NEAR(Value(e.Delta()), -0.25, 1e-12);
    SymQuadraticForm q(nullptr);
    e.get_SymQuadraticForm(q);
    EXPECT_NEAR(Value(q.entry(0, 0)), 0.25, 1e-12);

    SymEllipse h = FromCoefficients({Int(1), Int(-1), Int(0), Int(0), Int(0), Int(-1)});
    EXPECT_NEAR(Value(h.Delta()), -1, 1e-12);
    SymEllipse r = FromCoefficients({Int(2), Int(2), Int(1), Int(0), Int(0), Int(-1)});
    EXPECT_NEAR(Value(r.R()), 2, 1e-12);
    // AA is the minor B F - E^2, which vanishes here because E and F are both zero.
    SymEllipse z = FromCoefficients({Int(1), Int(3), Int(0), Int(1), Int(0), Int(0)});
    EXPECT_TRUE(z.AA().IsZero());
    EXPECT_TRUE(z.is_close_to(z, Int(0)));

    SymEllipse hyp(nullptr, IntPoint(0, 0), IntPoint(2, 0), Int(-1), hyperbola_type);
    SymScalar a, b, c, s;
    // b comes back as -1: the sign marks the hyperbola and makes the area 2 * -1 * pi.
    // GetPrincipalAxisData below returns the plain length 1 instead, with the cosine and sine of
    // the first axis, so the two calls are not interchangeable.
    hyp.semi_principal_axes(a, b);
    EXPECT_NEAR(Value(a), 2, 1e-12);
    EXPECT_NEAR(Value(b), -1, 1e-12);
    EXPECT_NEAR(Value(hyp.area()), -2 * M_PI, 1e-12);
    hyp.GetPrincipalAxisData(a, b, c, s);
    EXPECT_NEAR(Value(a), 2, 1e-12);
    EXPECT_NEAR(Value(b), 1, 1e-12);
    EXPECT_NEAR(Value(c), 1, 1e-12);
    EXPECT_NEAR(Value(s), 0, 1e-12);

    SymEllipse ell(nullptr, IntPoint(1, 1), IntPoint(3, 1), Int(4), ellipse_type);
    ExpectPoint(ell.p1(), 1, 3, "p1");
    SymVector u(Int(0), Int(0), false), v(Int(0), Int(0), false);
    // The axes are vectors from the centre and not points: the axis end (3, 1) less the centre (1,
    // 1) is (2, 0), and p1 less the centre is (0, 2).
    ell.principal_axes(u, v);
    ExpectPoint(SymPoint(u), 2, 0, "first axis");
    ExpectPoint(SymPoint(v), 0, 2, "second axis");
}

TEST(SymEllipse, FociFromPoints) {
    struct Case {
        char const* what;
        SymEllipse conic;
        double x1, y1, x2, y2;
    };
    // The given axis point need not be on the longer axis. With a = 1 and b^2 = 4 the foci move to
    // the y axis at distance sqrt(4 - 1); with b^2 = 1/4 they stay on the x axis at sqrt(3)/2. The
    // hyperbola adds the squares: sqrt(4 + 1).
    std::vector<Case> cases = {
        {"ellipse b>a", SymEllipse(nullptr, IntPoint(0, 0), IntPoint(1, 0), Int(4), ellipse_type), 0, -std::sqrt(3.0),
         0, std::sqrt(3.0)},
        {"ellipse a>b", SymEllipse(nullptr, IntPoint(0, 0), IntPoint(1, 0), Q(1, 4), ellipse_type), -std::sqrt(3.0) / 2,
         0, std::sqrt(3.0) / 2, 0},
        {"hyperbola", SymEllipse(nullptr, IntPoint(0, 0), IntPoint(2, 0), Int(-1), hyperbola_type), -std::sqrt(5.0), 0,
         std::sqrt(5.0), 0},
    };
    for (auto& c : cases) {
        // Filler values far from every expected focus, so an output left unwritten would show.
        SymPoint p = IntPoint(9, 9), q = IntPoint(9, 9);
        c.conic.get_foci(p, q, s_point(0, 0), s_point(0, 0));
        ExpectPoint(p, c.x1, c.y1, c.what);
        ExpectPoint(q, c.x2, c.y2, c.what);
    }
}

TEST(SymEllipse, FociFromEquation) {
    SymEllipse e = FromCoefficients({Q(1, 4), Int(1), Int(0), Int(0), Int(0), Int(-1)});
    SymPoint p = IntPoint(0, 0), q = IntPoint(0, 0);
    // The last two points are rough positions that decide which focus is returned first. 1.7 is
    // only near sqrt(3) = 1.732, so they select and do not supply the result.
    e.get_foci(p, q, s_point(1.7, 0), s_point(-1.7, 0));
    ExpectPoint(p, std::sqrt(3.0), 0, "first");
    ExpectPoint(q, -std::sqrt(3.0), 0, "second");
    e.get_foci(p, q, s_point(-1.7, 0), s_point(1.7, 0));
    ExpectPoint(p, -std::sqrt(3.0), 0, "swapped");

    SymEllipse h = FromCoefficients({Int(1), Int(-1), Int(0), Int(0), Int(0), Int(-1)});
    h.get_foci(p, q, s_point(1.4, 0), s_point(-1.4, 0));
    ExpectPoint(p, std::sqrt(2.0), 0, "hyperbola first");
    ExpectPoint(q, -std::sqrt(2.0), 0, "hyperbola second");
    EXPECT_FALSE(h.negated);
    // The numeric order of the kernel's foci.
    s_point n1, n2;
    // Without reference points the order has to follow that of the numeric kernel, which is why
    // the expectation is read from it and not written down.
    h.RealEllipse().get_foci(n1, n2);
    h.get_foci(p, q);
    EXPECT_NEAR(Value(p.x()), n1.x.AsDouble(), 1e-12);
    EXPECT_NEAR(Value(q.x()), n2.x.AsDouble(), 1e-12);
    EXPECT_FALSE(h.negated);
    h.negated = true;
    // Clearing the cache flag along with setting negated makes the next call work out the foci
    // again, the path on which the negated flag must be restored.
    h.foci_valid = false;
    h.get_foci(p, q);
    EXPECT_TRUE(h.negated) << "a set flag comes back set";

    // Parabolas: y = x^2 (axis parallel to y) and x = y^2 (general case).
    SymEllipse up = FromCoefficients({Int(1), Int(0), Int(0), Int(0), Q(-1, 2), Int(0)});
    // For a parabola this call returns the vertex first and the focus second, the reverse of
    // get_focus_vertex.
    up.get_foci(p, q, s_point(0, 0), s_point(0, 0));
    ExpectPoint(p, 0, 0, "vertex of y=x^2");
    ExpectPoint(q, 0, 0.25, "focus of y=x^2");
    // The axis is now parallel to x and A is zero, so a formula that divides by A would break down
    // here.
    SymEllipse side = FromCoefficients({Int(0), Int(1), Int(0), Q(-1, 2), Int(0), Int(0)});
    side.get_foci(p, q, s_point(0, 0), s_point(0, 0));
    ExpectPoint(p, 0, 0, "vertex of x=y^2");
    ExpectPoint(q, 0.25, 0, "focus of x=y^2");
}

TEST(SymEllipse, FocusVertexKeepsCentralPoints) {
    // An ellipse keeps its centre and axis point bit for bit.
    SymEllipse e = FromCoefficients({Int(4), Int(9), Int(0), Int(0), Int(0), Int(-36)});
    // The doubles are copied out so that their bytes can be compared. memcmp also tells 0.0 from
    // -0.0 and notices a last-digit change from recomputing the points.
    double before[4] = {Value(e.origin.x()), Value(e.origin.y()), Value(e.axis_point.x()), Value(e.axis_point.y())};
    SymPoint f = IntPoint(0, 0), v = IntPoint(0, 0);
    e.get_focus_vertex(f, v);
    double after[4] = {Value(e.origin.x()), Value(e.origin.y()), Value(e.axis_point.x()), Value(e.axis_point.y())};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::memcmp(&before[i], &after[i], sizeof(double)), 0) << i;
    // Either focus is acceptable for an ellipse, so only the distance sqrt(9 - 4) is checked.
    EXPECT_NEAR(std::fabs(Value(f.x())), std::sqrt(5.0), 1e-12);

    // A parabola from coefficients without a constructor: focus first, and
    // the point form becomes the vertex and the focus.
    SymEllipse p = FromCoefficients({Int(1), Int(0), Int(0), Int(0), Q(-1, 2), Int(0)});
    p.get_focus_vertex(f, v);
    ExpectPoint(f, 0, 0.25, "focus");
    ExpectPoint(v, 0, 0, "vertex");
    ExpectPoint(p.origin, 0, 0, "origin is the vertex");
    ExpectPoint(p.axis_point, 0, 0.25, "axis point is the focus");
}

TEST(SymEllipse, ParametricPointsAndProjection) {
    SymEllipse e(nullptr, IntPoint(1, 1), IntPoint(3, 1), Int(4), ellipse_type);
    // Starts at a value other than 0, so the check below proves that evaluate wrote the status.
    int status = 7;
    ExpectPoint(e.evaluate(Int(0), status), 3, 1, "t=0");
    EXPECT_EQ(status, 0);
    // evaluate reaches the end of the second axis at t = 1, while ParametricEquations takes an
    // angle and needs pi/2 for the same point (1, 3).
    ExpectPoint(e.evaluate(Int(1), status), 1, 3, "t=1");
    SymScalar x, y;
    e.ParametricEquations(Int(0), x, y);
    EXPECT_NEAR(Value(x), 3, 1e-12);
    EXPECT_NEAR(Value(y), 1, 1e-12);
    e.ParametricEquations(SymPi() / Int(2), x, y);
    EXPECT_NEAR(Value(x), 1, 1e-12);
    EXPECT_NEAR(Value(y), 3, 1e-12);

    SymEllipse par(nullptr, Pt(Int(0), Q(1, 4)), IntPoint(0, 0));
    ExpectPoint(par.evaluate(Int(1), status), 1, 1, "parabola evaluate");
    // The parameters differ for a parabola too: 2 is needed here to reach the point (1, 1) that
    // evaluate gives at 1. With focal distance p = 1/4, x = 2pt = 1 and y = pt^2 = 1.
    par.ParametricEquations(Int(2), x, y);
    EXPECT_NEAR(Value(x), 1, 1e-12);
    EXPECT_NEAR(Value(y), 1, 1e-12);
    // This constructor takes the vertex first and the focus second, unlike the two-point one
    // above. The focus below the vertex gives x^2 + y, so 2E = 1.
    SymEllipse down(nullptr, IntPoint(0, 0), Pt(Int(0), Q(-1, 4)), Int(0), parabola_type);
    EXPECT_NEAR(Value(down.E), 0.5, 1e-12) << "x^2 + y";

    SymEllipse hyp(nullptr, IntPoint(0, 0), IntPoint(1, 0), Int(-1), hyperbola_type);
    ExpectPoint(hyp.evaluate(Int(0), status), 1, 0, "hyperbola");
    // For this type evaluate returns the origin (2, 5) at t = 1 instead of a point worked out from
    // the axis.
    SymEllipse special(nullptr, IntPoint(2, 5), IntPoint(3, 5), Int(1), line_pair_type);
    ExpectPoint(special.evaluate(Int(1), status), 2, 5, "special case");

    SymEllipse circle = FromCoefficients({Int(1), Int(1), Int(0), Int(0), Int(0), Int(-4)});
    ExpectPoint(circle.project_point_on_curve(IntPoint(4, 0)), 2, 0, "projection");
    // A point inside moves outward along the ray from the centre, from (0, 0.5) to (0, 2).
    ExpectPoint(circle.project_point_on_curve(Pt(Int(0), Q(1, 2))), 0, 2, "projection inside");
    SymEllipse h = FromCoefficients({Int(1), Int(-1), Int(0), Int(0), Int(0), Int(-1)});
    // The line from the centre through (0, 3) is the y axis, which does not meet x^2 - y^2 = 1, so
    // the point is returned unchanged.
    ExpectPoint(h.project_point_on_curve(IntPoint(0, 3)), 0, 3, "no crossing");
}

TEST(SymQuadraticForm, FormOperations) {
    SymQuadraticForm unit(nullptr);
    EXPECT_NEAR(Value(unit.evaluate(IntPoint(1, 0))), 0, 1e-12);
    EXPECT_NEAR(Value(unit.evaluate(IntPoint(0, 0))), -1, 1e-12);
    SymQuadraticForm dual(nullptr);
    unit.Dual(dual);
    // The dual is the adjugate. For the diagonal 1, 1, -1 each entry is the product of the other
    // two, which gives -1, -1, 1.
    std::vector<double> expected = {-1, -1, 0, 0, 0, 1};
    int at[6][2] = {{0, 0}, {1, 1}, {0, 1}, {0, 2}, {1, 2}, {2, 2}};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(Value(dual.entry(at[i][0], at[i][1])), expected[i], 1e-12) << i;

    SymQuadraticForm f(nullptr, Int(1), Int(2), Int(3), Int(4), Int(5), Int(6));
    // Mirrored entries must share one expression, not just have equal values.
    EXPECT_EQ(f.entry(0, 1).GetRValue(), f.entry(1, 0).GetRValue());
    EXPECT_EQ(f.entry(0, 2).GetRValue(), f.entry(2, 0).GetRValue());
    EXPECT_EQ(f.entry(1, 2).GetRValue(), f.entry(2, 1).GetRValue());
    SymQuadraticForm g(nullptr, Int(1), Int(2), Int(3), Int(4), Int(5), Int(6));
    EXPECT_TRUE(f.is_close_to(g, Int(0)));
    // Differs from f only in the last entry, 7 against 6. A tolerance of 1 accepts that difference
    // of exactly 1, so the bound is inclusive.
    SymQuadraticForm h(nullptr, Int(1), Int(2), Int(3), Int(4), Int(5), Int(7));
    EXPECT_FALSE(f.is_close_to(h, Q(1, 2)));
    EXPECT_TRUE(f.is_close_to(h, Int(1)));

    SymQuadraticForm moved(nullptr);
    // The transform moves the curve itself. The unit circle goes to centre (2, 3), so D = -2, E =
    // -3 and F = 4 + 9 - 1 = 12; substituting in the wrong direction would flip the signs of D and
    // E.
    moved.apply_transform(translate(SymVector(Int(2), Int(3), false)));
    expected = {1, 1, 0, -2, -3, 12};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(Value(moved.entry(at[i][0], at[i][1])), expected[i], 1e-12) << i;
    SymQuadraticForm same(nullptr, Int(1), Int(2), Int(3), Int(4), Int(5), Int(6));
    same.apply_transform(SymTransform());
    EXPECT_TRUE(same.is_close_to(g, Int(0)));
}

TEST(SymEllipse, ReevaluationFollowsTheVariables) {
    // 4x^2 + 9y^2 - k with k a variable: after k changes, the point form
    // of the coefficient-defined conic follows.
    SymScalar k(CEString("k"), SCReal(36), false);
    SymEllipse e(nullptr, Int(4), Int(9), Int(0), Int(0), Int(0), -k);
    ExpectPoint(e.axis_point, 3, 0, "before");
    k.SetRealValue(SCReal(144));
    // The coefficient F is the expression -k, so this call picks up the new value and then derives
    // the points again. 4x^2 + 9y^2 = 144 gives a = sqrt(36) = 6 and b^2 = 16.
    e.ReevaluateRealValuesOfCoefficients();
    EXPECT_NEAR(Value(e.F), -144, 1e-12);
    ExpectPoint(e.axis_point, 6, 0, "after");
    EXPECT_NEAR(Value(e.size_parameter), 16, 1e-12);
}

} // namespace
