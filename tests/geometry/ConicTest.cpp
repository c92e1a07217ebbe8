// General conics: the two derivations (coefficients <-> points), frames, foci,
// scale, the whole-conic changes and the measurements along the curve.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "KernelTestSupport.h"
#include "base/figure_unit.h"

using namespace kerneltest;

namespace {

double const kRoot2 = std::sqrt(2.0);
double const kRoot5 = std::sqrt(5.0);
double const kPi = std::numbers::pi;

// The order is x^2, y^2, xy, x, y, constant, and the three mixed and linear terms are stored
// halved: A x^2 + B y^2 + 2C xy + 2D x + 2E y + F = 0. So x y = 1 is {0, 0, 0.5, 0, 0, -1}. The
// vector must hold at least six entries, as the indexing is unchecked.
s_ellipse FromCoefficients(std::vector<double> const& c) {
    return s_ellipse(SCReal(c[0]), SCReal(c[1]), SCReal(c[2]), SCReal(c[3]), SCReal(c[4]), SCReal(c[5]));
}

::testing::AssertionResult CoefficientsAre(s_ellipse const& e, std::vector<double> const& c, double tol = 1e-12) {
    // The finiteness test is needed because a NaN difference compares false against tol and would
    // pass. The comparison is strict, so tol = 0 demands exact equality.
    for (int i = 0; i < 6; ++i)
        if (!e.coefficient(i).IsFinite() || std::fabs(V(e.coefficient(i)) - c[i]) > tol)
            return ::testing::AssertionFailure()
                   << "coefficient " << i << " is " << V(e.coefficient(i)) << ", expected " << c[i];
    return ::testing::AssertionSuccess();
}

// Coefficients equal to c up to a non-zero factor.
::testing::AssertionResult CoefficientsProportional(s_ellipse const& e, std::vector<double> const& c,
                                                    double tol = 1e-9) {
    // The largest reference coefficient is the divisor, which avoids dividing by a zero or tiny
    // entry. For {1/9, 1/4, 0, -1/9, -1/2, 1/9} that is index 4.
    int big = 0;
    for (int i = 1; i < 6; ++i)
        if (std::fabs(c[i]) > std::fabs(c[big])) big = i;
    double k = V(e.coefficient(big)) / c[big];
    // Written as a negated comparison so that a NaN factor fails too, for example 0/0 from a
    // reference that is all zeros.
    if (!(std::fabs(k) > 1e-12)) return ::testing::AssertionFailure() << "zero multiple";
    std::vector<double> scaled(6);
    for (int i = 0; i < 6; ++i) scaled[i] = k * c[i];
    // The tolerance grows with the factor, so the check is equally strict relative to c whatever
    // multiple the conic carries.
    return CoefficientsAre(e, scaled, tol * std::fabs(k));
}

// Builds each conic from six coefficients and checks the type, the defining points and the foci
// derived from them, then goes back from points to coefficients for the real ellipses.
TEST(Conic, PointsFromCoefficients) {
    struct Case {
        std::string name;
        std::vector<double> coefficients;
        conic_type type;
        // Flat x, y pairs. A shorter list leaves the later points unchecked: a parabola gives two
        // points, a line pair one, an undefined conic none.
        std::vector<double> points; // p1 (, p2 (, p3))
        std::vector<double> foci;   // f1, f2 when checked
    };
    double const h = 1 / kRoot2;
    // For an ellipse or hyperbola p1 is the centre, p2 the end of the longer or real semi-axis and
    // p3 the end of the other. For a parabola p1 is the vertex and p2 the focus. The turned
    // ellipse has p2 at distance 2 and p3 at distance 1: at (-sqrt2, -sqrt2) its equation gives
    // 2.5 - 1.5 - 1 = 0.
    std::vector<Case> const cases = {
        {"(x-1)^2/9 + (y-2)^2/4 = 1",
         {1. / 9, 1. / 4, 0, -1. / 9, -1. / 2, 1. / 9},
         ellipse_type,
         {1, 2, 4, 2, 1, 4},
         {1 - kRoot5, 2, 1 + kRoot5, 2}},
        {"x^2/4 + y^2/9 = 1, major axis vertical",
         {0.25, 1. / 9, 0, 0, 0, -1},
         ellipse_type,
         {0, 0, 0, 3, -2, 0},
         {0, -kRoot5, 0, kRoot5}},
        {"turned by 45 degrees",
         {5. / 8, 5. / 8, -3. / 8, 0, 0, -1},
         ellipse_type,
         {0, 0, -kRoot2, -kRoot2, h, -h},
         {}},
        {"circle x^2 + y^2 - 2x - 4y - 4 = 0", {1, 1, 0, -1, -2, -4}, ellipse_type, {1, 2, 4, 2, 1, 5}, {1, 2, 1, 2}},
        {"imaginary ellipse", {1, 1, 0, 0, 0, 1}, ellipse_type, {0, 0, 0, 1, 1, 0}, {}},
        {"x^2 - y^2 = 1", {1, -1, 0, 0, 0, -1}, hyperbola_type, {0, 0, 1, 0, 0, 1}, {-kRoot2, 0, kRoot2, 0}},
        {"y^2 - x^2 = 1", {-1, 1, 0, 0, 0, -1}, hyperbola_type, {0, 0, 0, 1, 1, 0}, {0, -kRoot2, 0, kRoot2}},
        {"x y = 1", {0, 0, 0.5, 0, 0, -1}, hyperbola_type, {0, 0, 1, 1, -1, 1}, {-kRoot2, -kRoot2, kRoot2, kRoot2}},
        {"y = x^2", {1, 0, 0, 0, -0.5, 0}, parabola_type, {0, 0, 0, 0.25}, {0, 0, 0, 0.25}},
        {"x = y^2", {0, 1, 0, -0.5, 0, 0}, parabola_type, {0, 0, 0.25, 0}, {}},
        {"y = x^2 turned: (x - y)^2 = sqrt2 (x + y)", {1, 1, -1, -h, -h, 0}, parabola_type, {0, 0, h / 4, h / 4}, {}},
        {"x^2 - y^2 = 0", {1, -1, 0, 0, 0, 0}, line_pair_type, {0, 0}, {0, 0, 0, 0}},
        {"two parallel lines x^2 = 1", {1, 0, 0, 0, 0, -1}, undefined_type, {}, {}},
        {"all coefficients zero", {0, 0, 0, 0, 0, 0}, undefined_type, {}, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        s_ellipse e = FromCoefficients(c.coefficients);
        EXPECT_EQ(e.type, c.type);
        EXPECT_FALSE(e.defined_by_points);
        EXPECT_FALSE(e.foci_flipped);
        // Zero tolerance: deriving the points must not normalise or otherwise touch the
        // coefficients that were passed in.
        EXPECT_TRUE(CoefficientsAre(e, c.coefficients, 0)) << "stored as given";
        s_point const* points[3] = {&e.p1, &e.p2, &e.p3};
        for (size_t k = 0; 2 * k < c.points.size(); ++k)
            EXPECT_TRUE(PointNear(*points[k], c.points[2 * k], c.points[2 * k + 1], 1e-12)) << "p" << k + 1;
        if (!c.foci.empty()) {
            s_point f1, f2;
            e.get_foci(f1, f2);
            EXPECT_TRUE(PointNear(f1, c.foci[0], c.foci[1], 1e-12));
            EXPECT_TRUE(PointNear(f2, c.foci[2], c.foci[3], 1e-12));
        }
        // Rebuilding from the points gives the same conic up to scale.
        if (e.type == ellipse_type && c.name != "imaginary ellipse") {
            // The imaginary ellipse is left out because its points (0, 0), (0, 1), (1, 0) are also
            // those of the real unit circle. Rebuilding would give a constant term of the opposite
            // sign, which no common factor can repair.
            s_ellipse again(e.p1, e.p2, e.p3, e.type);
            EXPECT_TRUE(CoefficientsProportional(again, c.coefficients));
        }
    }

    // x^2 - y^2 factors into (x + y)(x - y). The expected lines have unit normals, so their
    // product is half of the conic's left side, not equal to it.
    s_ellipse pair = FromCoefficients({1, -1, 0, 0, 0, 0});
    EXPECT_TRUE(LineNear(pair.line1, 1 / kRoot2, 1 / kRoot2, 0));
    EXPECT_TRUE(LineNear(pair.line2, 1 / kRoot2, -1 / kRoot2, 0));
    // A line pair without an x^2 term splits into real lines too.
    s_ellipse cross = FromCoefficients({0, 0, 0.5, -0.5, -1, 2}); // (x - 2)(y - 1) = 0
    // Later checks read line1 and line2, which have meaning for a line pair, so a wrong type ends
    // the test here. Expanding gives xy - x - 2y + 2, hence the halved entries 0.5, -0.5 and -1.
    ASSERT_EQ(cross.type, line_pair_type);
    EXPECT_TRUE(PointNear(cross.p1, 2, 1, 1e-12));
    EXPECT_TRUE(LineNear(cross.line1, 1, 0, -2));
    EXPECT_TRUE(LineNear(cross.line2, 0, 1, -1));

    // The constructor from a quadratic_form takes the same order and signs, and derives type and
    // points in the same way.
    s_ellipse form_built(quadratic_form(SCReal(1), SCReal(-1), SCReal(0), SCReal(0), SCReal(0), SCReal(-1)));
    EXPECT_EQ(form_built.type, hyperbola_type);
    EXPECT_TRUE(PointNear(form_built.p2, 1, 0));
}

// A parabola a millionth of the figure's unit from focus to vertex, x^2 = 4 f y, is read from its
// coefficients at every size of figure.
TEST(Conic, NarrowParabolaFromCoefficientsAtTheFiguresSize) {
    for (double scale : {1e-3, 1.0, 1e3}) {
        set_figure_unit(scale);
        // x^2 - 4 f y = 0 has a halved y coefficient of -2f. At scale 1e3, f is 1e-3 and the
        // coefficient -2e-3; at scale 1e-3 it is -2e-9, which must still count as a parabola and
        // not as a vanished term.
        const double f = 1e-6 * scale;
        s_ellipse e = FromCoefficients({1, 0, 0, 0, -2 * f, 0});
        EXPECT_EQ(e.type, parabola_type) << "at scale " << scale;
        s_point focus, vertex;
        e.get_focus_vertex(focus, vertex);
        // The tolerance is relative to f. An absolute one such as 1e-12 would be a thousandth of f
        // at the smallest scale, where f is 1e-9.
        EXPECT_TRUE(PointNear(focus, 0, f, 1e-9 * f)) << "at scale " << scale;
        EXPECT_TRUE(PointNear(vertex, 0, 0, 1e-9 * f)) << "at scale " << scale;
    }
    // Restores the unit for the tests that run afterwards. The checks in the loop are EXPECT,
    // which do not leave the function, so a failure still reaches this line.
    set_figure_unit(1.0);
}

// The opposite direction: conics are given by points, lines or a circle, and the six coefficients
// must follow with their exact scale, not just up to a factor.
TEST(Conic, CoefficientsFromPoints) {
    struct Case {
        std::string name;
        s_ellipse conic;
        conic_type type;
        std::vector<double> coefficients;
    };
    s_point const o(0, 0);
    // An ellipse or hyperbola from points is scaled so that its constant is -1 when centred at the
    // origin. p3 counts by its distance from the centre: with p3 = (1, 1) the second semi-axis is
    // sqrt2 along y, giving B = 1/2, and (1, 1) itself is not on the curve. The two-point parabola
    // constructor takes the focus first, then the vertex.
    std::vector<Case> const cases = {
        {"default: the unit circle", s_ellipse(), ellipse_type, {1, 1, 0, 0, 0, -1}},
        {"(x-1)^2/9 + (y-2)^2/4 = 1",
         s_ellipse(s_point(1, 2), s_point(4, 2), s_point(1, 4), ellipse_type),
         ellipse_type,
         {1. / 9, 1. / 4, 0, -1. / 9, -1. / 2, 1. / 9}},
        {"p3 off the perpendicular: x^2/4 + y^2/2 = 1",
         s_ellipse(o, s_point(2, 0), s_point(1, 1), ellipse_type),
         ellipse_type,
         {0.25, 0.5, 0, 0, 0, -1}},
        {"hyperbola x^2/9 - y^2/16 = 1",
         s_ellipse(o, s_point(3, 0), s_point(0, 4), hyperbola_type),
         hyperbola_type,
         {1. / 9, -1. / 16, 0, 0, 0, -1}},
        {"parabola focus (0, 1), vertex (0, 0)",
         s_ellipse(s_point(0, 1), o),
         parabola_type,
         {1. / 16, 0, 0, 0, -1. / 8, 0}},
        {"undefined type reads as an ellipse",
         s_ellipse(o, s_point(1, 0), s_point(0, 1), undefined_type),
         undefined_type,
         {1, 1, 0, 0, 0, -1}},
        {"line pair x = 0, y = 0", s_ellipse(s_line(1, 0, 0), s_line(0, 1, 0)), line_pair_type, {0, 0, 0.5, 0, 0, 0}},
        {"circle (1, 2) radius 3",
         s_circle(s_point(1, 2), SCReal(3)).as_ellipse(),
         ellipse_type,
         {1, 1, 0, -1, -2, -4}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.conic.type, c.type);
        EXPECT_TRUE(CoefficientsAre(c.conic, c.coefficients, 1e-12));
        EXPECT_FALSE(c.conic.foci_flipped);
    }
    // A converted circle counts as given by coefficients, yet its points are filled in as well:
    // centre plus radius along x, then along y.
    s_ellipse circle = s_circle(s_point(1, 2), SCReal(3)).as_ellipse();
    EXPECT_FALSE(circle.defined_by_points);
    EXPECT_TRUE(PointNear(circle.p2, 4, 2, 1e-12));
    EXPECT_TRUE(PointNear(circle.p3, 1, 5, 1e-12));
    s_point focus, vertex;
    s_ellipse(s_point(0, 1), o).get_focus_vertex(focus, vertex);
    EXPECT_TRUE(PointNear(focus, 0, 1));
    EXPECT_TRUE(PointNear(vertex, 0, 0));
    s_point f1, f2;
    // On a circle both foci fall on the centre.
    s_ellipse().get_foci(f1, f2);
    EXPECT_TRUE(PointNear(f1, 0, 0));
    EXPECT_TRUE(PointNear(f2, 0, 0));
    // With b > a the foci lie on the second axis.
    s_ellipse(o, s_point(3, 0), s_point(0, 5), ellipse_type).get_foci(f1, f2);
    // sqrt(5^2 - 3^2) = 4, measured from the centre along the y axis.
    EXPECT_TRUE(PointNear(f1, 0, -4, 1e-12));
    EXPECT_TRUE(PointNear(f2, 0, 4, 1e-12));
}

// Covers the operations that change or compare a conic's representation: swapping the foci,
// rescaling the coefficients, equality and closeness, and reading out the axes.
TEST(Conic, FlipFociScaleAndComparison) {
    s_ellipse h = FromCoefficients({1, -1, 0, 0, 0, -1});
    // Flipping mirrors p2 and p3 through the centre, so the curve is unchanged and a second flip
    // restores the first state.
    h.flip_foci();
    EXPECT_TRUE(h.foci_flipped);
    EXPECT_TRUE(PointNear(h.p2, -1, 0));
    EXPECT_TRUE(PointNear(h.p3, 0, -1));
    h.flip_foci();
    EXPECT_TRUE(PointNear(h.p2, 1, 0));
    EXPECT_TRUE(PointNear(h.p3, 0, 1));
    // A conic given by points, and a parabola, keep their points.
    s_ellipse given(s_point(0, 0), s_point(2, 0), s_point(0, 1), ellipse_type);
    given.flip_foci();
    EXPECT_FALSE(given.foci_flipped);
    EXPECT_TRUE(PointNear(given.p2, 2, 0));
    s_ellipse parabola = FromCoefficients({1, 0, 0, 0, -0.5, 0});
    parabola.flip_foci();
    EXPECT_TRUE(PointNear(parabola.p2, 0, 0.25));
    // A conic without points stays undefined when flipped.
    s_ellipse nothing = FromCoefficients({1, 0, 0, 0, 0, -1});
    nothing.flip_foci();
    EXPECT_EQ(nothing.type, undefined_type);

    s_ellipse unit = FromCoefficients({1, 1, 0, 0, 0, -1});
    // The result is this conic's scale divided by the argument's: 2 / 1 = 2 here, and 2 / -1 = -2
    // below. The sign is kept.
    EXPECT_TRUE(Near(FromCoefficients({2, 2, 0, 0, 0, -2}).scale_factor(unit), 2, 1e-12));
    EXPECT_TRUE(Near(FromCoefficients({-1, -1, 0, 0, 0, 1}).scale_factor(unit), -1, 1e-12));
    EXPECT_TRUE(
        Near(FromCoefficients({2, 2, 0, 0, 0, -2}).scale_factor(FromCoefficients({-1, -1, 0, 0, 0, 1})), -2, 1e-12));
    EXPECT_TRUE(Near(FromCoefficients({0, 0, 0, 0, 0, 0}).scale_factor(unit), 1)) << "no ratio: 1";
    s_ellipse scaled = unit;
    // Rescaling multiplies the coefficients and leaves the points alone, which is why == still
    // holds afterwards.
    scaled.apply_scale_factor_to_coefficients(SCReal(-3));
    EXPECT_TRUE(CoefficientsAre(scaled, {-3, -3, 0, 0, 0, 3}));
    EXPECT_TRUE(scaled == unit) << "== compares the points only";
    // The coefficients -3 and 3 stand against 1 and -1, a difference of 4 each. A tolerance of 1
    // rejects that and 4 just admits it, so closeness looks at coefficients where == does not.
    EXPECT_FALSE(scaled.is_close_to(unit, SCReal(1)));
    EXPECT_TRUE(scaled.is_close_to(unit, SCReal(4)));

    // An entry of 1e-9 counts as zero and is passed over. With nothing else present the constant
    // term is returned.
    EXPECT_TRUE(Near(FromCoefficients({1e-9, 3, 0, 0, 0, -1}).leading_coefficient(), 3));
    EXPECT_TRUE(Near(FromCoefficients({0, 0, 0, 0, 0, 5}).leading_coefficient(), 5));
    SCReal c[6];
    // scaled starts with -3, so all its signs are turned for the output: -3 becomes 3 and the
    // constant 3 becomes -3.
    scaled.get_coefficients_positive_lc(c[0], c[1], c[2], c[3], c[4], c[5]);
    EXPECT_TRUE(Near(c[0], 3));
    EXPECT_TRUE(Near(c[5], -3));
    // An index past the last coefficient reads as zero.
    EXPECT_TRUE(Near(unit.coefficient(6), 0));

    s_vector u, v;
    s_ellipse tilted(s_point(1, 1), s_point(3, 1), s_point(1, 2), hyperbola_type);
    // The axes are vectors from the centre, so (3, 1) - (1, 1) = (2, 0) and not the point p2
    // itself.
    tilted.principal_axes(u, v);
    EXPECT_TRUE(PointNear(u, 2, 0));
    EXPECT_TRUE(PointNear(v, 0, 1));
    SCReal a, b;
    tilted.semi_principal_axes(a, b);
    EXPECT_TRUE(Near(a, 2));
    // A hyperbola reports its second semi-axis as negative; callers that need a length must take
    // the absolute value.
    EXPECT_TRUE(Near(b, -1));
}

TEST(Conic, TransformsAndTheirImages) {
    s_ellipse moved = translate(s_vector(2, 0)) * s_ellipse();
    EXPECT_FALSE(moved.defined_by_points);
    // (x - 2)^2 + y^2 - 1 = x^2 + y^2 - 4x + 3, so the halved x coefficient is -2. The product
    // counts as given by coefficients even though its source was given by points.
    EXPECT_TRUE(CoefficientsAre(moved, {1, 1, 0, -2, 0, 3}, 1e-12));
    EXPECT_TRUE(PointNear(moved.p1, 2, 0, 1e-12));
    // The standard frame takes the standard conic's points onto the conic.
    s_ellipse e(s_point(1, 2), s_point(1, 5), s_point(-1, 2), ellipse_type);
    transform frame = e.get_transform();
    EXPECT_TRUE(PointNear(frame * s_point(1, 0), 1, 5, 1e-12));
    EXPECT_TRUE(PointNear(frame * s_point(0, 1), -1, 2, 1e-12));
    // Vertex (2, 1), focus (1, 1).
    s_ellipse p(s_point(2, 1), s_point(1, 1), s_point(), parabola_type);
    transform pf = p.get_transform();
    EXPECT_TRUE(PointNear(pf * s_point(0, 0), 2, 1, 1e-12));
    // The standard parabola is y = x^2 with its focus at (0, 0.25). The frame stretches that
    // quarter to the distance 1 between this vertex and focus. With four arguments the vertex
    // comes first, unlike the two-point constructor.
    EXPECT_TRUE(PointNear(pf * s_point(0, 0.25), 1, 1, 1e-12));
}

// Fault: move and the in-place transform left the coefficients of the old
// conic behind, so evaluation, projection, classification and the equation
// text read the conic before the change.
TEST(Conic, MoveAndTransformInPlaceKeepCoefficientsCurrent) {
    struct Case {
        std::string name;
        s_ellipse conic;
    };
    s_ellipse rescaled(s_point(1, -1), s_point(4, 0), s_point(0, 2), ellipse_type);
    // The coefficients now differ from what the points alone would give. A move that rebuilt them
    // from the points would lose the factor -2.5.
    rescaled.apply_scale_factor_to_coefficients(SCReal(-2.5));
    std::vector<Case> const cases = {
        {"ellipse from points", s_ellipse(s_point(1, 2), s_point(4, 2), s_point(1, 4), ellipse_type)},
        {"ellipse from points, coefficients rescaled", rescaled},
        {"hyperbola from coefficients", FromCoefficients({1, -1, 0.5, 1, 0, -3})},
        {"parabola from focus and vertex", s_ellipse(s_point(1, 1), s_point(0, 2))},
        {"parabola from coefficients", FromCoefficients({1, 0, 0, 0, -0.5, 0})},
        {"line pair from lines", s_ellipse(s_line(1, 2, -1), s_line(3, -1, 2))},
        {"line pair from coefficients", FromCoefficients({1, -1, 0, 0, 0, 0})},
    };
    // Points on each conic: along the curve, or on its lines.
    auto samples = [](s_ellipse const& e) {
        std::vector<s_point> out;
        if (e.type == line_pair_type) {
            for (s_line const* l : {&e.line1, &e.line2}) {
                // Foot of the perpendicular from the origin, -c n / (n.n). For x + 2y - 1 = 0 this
                // is (0.2, 0.4), and 0.2 + 0.8 - 1 = 0. The normal need not have unit length.
                s_point foot = (-l->c * (l->normal * l->normal).inverse()) * l->normal;
                for (double t : {-1.5, 0.5, 2.0}) out.push_back(foot + SCReal(t) * s_vector(-l->normal.y, l->normal.x));
            }
            return out;
        }
        int err = 0;
        for (double t : {0.3, 1.1, 2.0}) out.push_back(e.evaluate(SCReal(t), err));
        return out;
    };
    s_vector const v(-2, 3);
    // The unequal scaling matters: it generally does not carry the axes of a tilted conic onto the
    // axes of its image, so mapping p1, p2 and p3 would not be enough.
    transform const map = translate(s_vector(1, -2)) * rotate(SCReal(0.9)) * scalexy(SCReal(2), SCReal(0.75));
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<s_point> before = samples(c.conic);
        // The samples serve as witnesses for the changed conics, so they must first satisfy the
        // original equation; otherwise the later checks would prove nothing.
        for (s_point const& p : before) ASSERT_TRUE(Near(c.conic.evaluate_equation_at(p), 0, 1e-9));

        s_ellipse moved = c.conic;
        moved.move(v);
        EXPECT_EQ(moved.type, c.conic.type);
        // A translation keeps the quadratic part, and with it the scale.
        EXPECT_TRUE(Near(moved.A, V(c.conic.A), 1e-12));
        EXPECT_TRUE(Near(moved.B, V(c.conic.B), 1e-12));
        EXPECT_TRUE(Near(moved.C, V(c.conic.C), 1e-12));
        for (s_point const& p : before) {
            s_point q = p + v;
            EXPECT_TRUE(Near(moved.evaluate_equation_at(q), 0, 1e-9));
            // Class 2 means on the curve.
            EXPECT_EQ(moved.classify_point(q), 2);
            if (moved.type == ellipse_type) {
                EXPECT_TRUE(PointNear(moved.project_point_on_curve(q), V(q.x), V(q.y), 1e-9));
            }
        }
        if (c.conic.type != line_pair_type) {
            // Equal parameters must give translated points, so the parametrisation moves along
            // with the curve. Line pairs are skipped because their samples start from the foot
            // nearest the origin, which does not shift by v: moving x + 2y - 1 = 0 by (-2, 3)
            // takes the foot from (0.2, 0.4) to (1, 2).
            std::vector<s_point> after = samples(moved);
            for (size_t k = 0; k < after.size(); ++k)
                EXPECT_TRUE(PointNear(after[k], V(before[k].x + v.x), V(before[k].y + v.y), 1e-9)) << "sample " << k;
        }
        // The equation text is that of the translated coefficients.
        s_ellipse fresh = translate(v) * c.conic;
        // The text is scaled by the semi-axes, which come from the points. With the same points on
        // both sides, a difference in text comes from the coefficients.
        fresh.p1 = moved.p1;
        fresh.p2 = moved.p2;
        fresh.p3 = moved.p3;
        EXPECT_EQ(Text(moved.equation_as_string(6)), Text(fresh.equation_as_string(6)));

        s_ellipse mapped = c.conic;
        // The in-place change must agree with the product map * conic, and it turns a conic given
        // by points into one given by coefficients.
        mapped.apply_transform(map);
        s_ellipse image = map * c.conic;
        EXPECT_EQ(mapped.type, image.type);
        EXPECT_FALSE(mapped.defined_by_points);
        EXPECT_TRUE(mapped.is_close_to(image, SCReal(1e-12)));
        for (s_point const& p : before) {
            EXPECT_TRUE(Near(mapped.evaluate_equation_at(map * p), 0, 1e-9));
            EXPECT_EQ(mapped.classify_point(map * p), 2);
        }
    }
}

TEST(Conic, MeasurementsOfWorkedConics) {
    s_point const o(0, 0);
    s_ellipse e(o, s_point(5, 0), s_point(0, 4), ellipse_type);
    s_ellipse e_swapped(o, s_point(0, 4), s_point(5, 0), ellipse_type);
    s_ellipse h(o, s_point(3, 0), s_point(0, 4), hyperbola_type);
    struct Case {
        std::string name;
        s_ellipse const* conic;
        double major, minor, area, trace;
    };
    // The major axis is the longer one whichever point gives it. The hyperbola keeps its negative
    // second axis and has area 0. The trace is A + B, the sum of the two square coefficients.
    std::vector<Case> const cases = {
        {"x^2/25 + y^2/16 = 1", &e, 5, 4, 20 * kPi, 1. / 25 + 1. / 16},
        {"the same with the axes given the other way", &e_swapped, 5, 4, 20 * kPi, 1. / 25 + 1. / 16},
        {"x^2/9 - y^2/16 = 1", &h, 3, -4, 0, 1. / 9 - 1. / 16},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(c.conic->semi_major_axis(), c.major, 1e-12));
        EXPECT_TRUE(Near(c.conic->semi_minor_axis(), c.minor, 1e-12));
        EXPECT_TRUE(Near(c.conic->area(), c.area, 1e-12));
        EXPECT_TRUE(Near(c.conic->trace(), c.trace, 1e-12));
    }
    EXPECT_TRUE(Near(s_ellipse(s_point(0, 1), o).area(), 0));

    s_ellipse turned = FromCoefficients({5. / 8, 5. / 8, -3. / 8, 0, 0, -1});
    EXPECT_TRUE(Near(turned.evaluate_equation_at(s_point(kRoot2, kRoot2)), 0, 1e-12));
    s_ellipse unit;
    // Expected class: 0 where the equation is negative, 1 where it is positive, 2 on the curve.
    // For the unit circle (0.5, 0.5) gives 0.25 + 0.25 - 1 = -0.5, hence 0.
    struct Side {
        double x, y;
        int side;
    };
    for (Side const& s : std::vector<Side>{{0, 0, 0}, {2, 0, 1}, {1, 0, 2}, {0.6, -0.8, 2}, {0.5, 0.5, 0}})
        EXPECT_EQ(unit.classify_point(s_point(s.x, s.y)), s.side) << s.x << "," << s.y;
    // From given coefficients the caller's sign decides.
    EXPECT_EQ(FromCoefficients({-1, -1, 0, 0, 0, 1}).classify_point(s_point(0, 0)), 1);
}

TEST(Conic, CurveParameterEvaluationAndProjection) {
    s_ellipse unit;
    s_ellipse hyperbola = FromCoefficients({1, -1, 0, 0, 0, -1});
    s_ellipse parabola(s_point(0, 0.25), s_point(0, 0));
    s_ellipse pair = FromCoefficients({1, -1, 0, 0, 0, 0});
    struct Eval {
        std::string name;
        s_ellipse const* conic;
        double t, x, y;
    };
    // The ellipse and hyperbola take an angle; the parabola takes twice the x of its standard
    // form, so t = 2 gives (1, 1) and t = -4 gives (-2, 4).
    std::vector<Eval> const evaluations = {
        {"circle at pi/2", &unit, kPi / 2, 0, 1},
        {"hyperbola at 0", &hyperbola, 0, 1, 0},
        {"hyperbola at pi: the other branch", &hyperbola, kPi, -1, 0},
        {"parabola at 2", &parabola, 2, 1, 1},
        {"parabola at -4", &parabola, -4, -2, 4},
        {"line pair: the fixed point", &pair, 1.7, 0, 0},
    };
    for (Eval const& c : evaluations) {
        // Starts at a non-zero value so that the check below proves evaluate wrote 0 itself.
        int err = 7;
        EXPECT_TRUE(PointNear(c.conic->evaluate(SCReal(c.t), err), c.x, c.y, 1e-12)) << c.name;
        EXPECT_EQ(err, 0);
    }
    struct Parameter {
        std::string name;
        s_ellipse const* conic;
        double x, y, t;
    };
    double const far = 100;
    // get_parameter uses other units than evaluate. On the ellipse it is a fraction of a full
    // turn, so (0, -1) gives 0.75. On the hyperbola the sign tells the branch, with the vertices
    // at 3 and -3. On the parabola it is half of evaluate's argument.
    std::vector<Parameter> const parameters = {
        {"circle (1, 0)", &unit, 1, 0, 0},
        {"circle (0, 1)", &unit, 0, 1, 0.25},
        {"circle (0, -1)", &unit, 0, -1, 0.75},
        {"hyperbola vertex", &hyperbola, 1, 0, 3},
        {"hyperbola other vertex", &hyperbola, -1, 0, -3},
        {"hyperbola far up the right branch", &hyperbola, std::sqrt(1 + far * far), far, 6},
        {"hyperbola far down the left branch", &hyperbola, -std::sqrt(1 + far * far), -far, -6},
        {"parabola: evaluate's argument over 2", &parabola, 1, 1, 1},
        {"line pair", &pair, 3, 3, 0},
    };
    for (Parameter const& c : parameters)
        EXPECT_TRUE(Near(c.conic->get_parameter(s_point(c.x, c.y)), c.t, 1e-12)) << c.name;
    // get_parameter and evaluate agree on the ellipse up to the factor 2 pi.
    int err = 0;
    s_ellipse tilted(s_point(1, -1), s_point(3, 0), s_point(0, 1), ellipse_type);
    s_point q = tilted.evaluate(SCReal(2.2), err);
    EXPECT_TRUE(Near(tilted.get_parameter(q), 2.2 / (2 * kPi), 1e-12));

    struct Projection {
        std::string name;
        s_ellipse const* conic;
        double x, y, px, py;
    };
    double const r5 = kRoot5;
    // Projection is not the nearest point. On the circle it runs along the ray from the centre,
    // and the centre itself, having no ray, goes to (1, 0). On the parabola it runs parallel to
    // the axis, (2, 0) to (2, 4). On the hyperbola y is kept, x^2 = 1 + 4 = 5, and the sign of x
    // picks the branch.
    std::vector<Projection> const projections = {
        {"circle from outside", &unit, 2, 0, 1, 0},
        {"circle from inside", &unit, 0.5, 0, 1, 0},
        {"circle from the centre", &unit, 0, 0, 1, 0},
        {"circle diagonal", &unit, 3, 4, 0.6, 0.8},
        {"parabola", &parabola, 2, 0, 2, 4},
        {"hyperbola right", &hyperbola, 0.5, 2, r5, 2},
        {"hyperbola left", &hyperbola, -0.5, 2, -r5, 2},
        {"line pair: unchanged", &pair, 3, 1, 3, 1},
    };
    for (Projection const& c : projections)
        EXPECT_TRUE(PointNear(c.conic->project_point_on_curve(s_point(c.x, c.y)), c.px, c.py, 1e-12)) << c.name;
    // An imaginary ellipse is never met: the point comes back.
    EXPECT_TRUE(PointNear(FromCoefficients({1, 1, 0, 0, 0, 1}).project_point_on_curve(s_point(2, 1)), 2, 1));

    s_line through = unit.join_point_to_center(s_point(3, 4));
    EXPECT_TRUE(Near(distance(s_point(3, 4), through), 0, 1e-12));
    EXPECT_TRUE(Near(distance(s_point(0, 0), through), 0, 1e-12));
    // A parabola has no centre, so the line runs through the point parallel to the axis, here x =
    // 2. The absolute value below allows for either direction of the normal.
    s_line axis = parabola.join_point_to_center(s_point(2, 0));
    EXPECT_TRUE(Near(fabs(axis.normal.x), 1, 1e-12));
    EXPECT_TRUE(Near(distance(s_point(2, 7), axis), 0, 1e-12));
}

TEST(Conic, EquationText) {
    struct Case {
        std::string name;
        s_ellipse conic;
        std::string text;
    };
    // The coefficients are multiplied by (a b)^2 to clear fractions: for semi-axes 5 and 4 the
    // factor is 400, turning 1/25 and 1/16 into 16 and 25. The halved terms are doubled back, zero
    // terms are dropped and a factor of 1 is not written.
    std::vector<Case> const cases = {
        {"x^2/25 + y^2/16 = 1 from points", s_ellipse(s_point(), s_point(5, 0), s_point(0, 4), ellipse_type),
         "16*x^2+25*y^2-400=0"},
        {"unit circle", s_ellipse(), "x^2+y^2-1=0"},
        {"x y = 1 scaled by (a b)^2 = 4", FromCoefficients({0, 0, 0.5, 0, 0, -1}), "4*x*y-4=0"},
        {"shifted circle", s_circle(s_point(1, 2), SCReal(3)).as_ellipse(), "81*x^2+81*y^2-162*x-324*y-324=0"},
        {"hyperbola with x and y terms", s_ellipse(s_point(1, 0), s_point(2, 0), s_point(1, 1), hyperbola_type),
         "x^2-y^2-2*x=0"},
    };
    for (Case const& c : cases) EXPECT_EQ(Text(c.conic.equation_as_string(6)), c.text) << c.name;
}

// The question is whether the box meets the curve, not the region it encloses, so a box wholly
// within the disc does not count while one around the entire circle does.
TEST(Conic, BoxMeetsConic) {
    s_ellipse unit;
    s_ellipse turned = FromCoefficients({5. / 8, 5. / 8, -3. / 8, 0, 0, -1});
    s_ellipse big(s_point(), s_point(10, 0), s_point(0, 10), ellipse_type);
    s_ellipse hyperbola = FromCoefficients({1, -1, 0, 0, 0, -1});
    struct Case {
        std::string name;
        s_ellipse const* conic;
        double xmin, ymin, xmax, ymax;
        bool meets;
    };
    // For the turned ellipse the side x = 1.5 crosses at y = 0.5 and y = 1.3 although all four
    // corners lie outside, so testing corners alone would miss it. The curve reaches no further
    // than x = sqrt(2.5), about 1.581, so the box starting at 1.6 stays clear.
    std::vector<Case> const cases = {
        {"box around the circle", &unit, -2, -2, 2, 2, true},
        {"box inside the disc", &big, -1, -1, 1, 1, false},
        {"box far away", &unit, 5, 5, 6, 6, false},
        {"corner inside, no axis", &unit, 0.5, 0.5, 2, 2, true},
        {"one side cuts the curve twice", &turned, 1.5, 0.4, 3, 3, true},
        {"just past the curve", &turned, 1.6, 0.4, 3, 3, false},
        {"between the branches", &hyperbola, -0.5, -0.5, 0.5, 0.5, false},
        {"across a branch", &hyperbola, 0.5, -0.5, 2, 0.5, true},
    };
    for (Case const& c : cases)
        EXPECT_EQ(s_region(SCReal(c.xmin), SCReal(c.ymin), SCReal(c.xmax), SCReal(c.ymax)).intersects(*c.conic),
                  c.meets)
            << c.name;
}

} // namespace
