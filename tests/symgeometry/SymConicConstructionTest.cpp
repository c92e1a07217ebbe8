// Conics meeting lines, tangents with a given normal, and conics from foci.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SymConstructorTestSupport.h"
#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

using namespace sym_constructor_test;

namespace {

// Coefficients of A x^2 + B y^2 + 2C xy + 2D x + 2E y + F = 0. The mixed and linear terms are
// stored halved, so -y is written as E = -1/2.
struct Six {
    SymScalar A, B, C, D, E, F;
};

SymEllipse Conic(SymGeometryConstructor& g, Six const& k) { return SymEllipse(&g, k.A, k.B, k.C, k.D, k.E, k.F); }

// The same conic stored with negated coefficients and the sign flag set.
SymEllipse NegatedConic(SymGeometryConstructor& g, Six const& k) {
    SymEllipse e = Conic(g, k);
    // Coefficients and flag change together. The tests that use this form expect the same points,
    // offsets and parameters from it as from the plain one.
    e.set_coefficients(-k.A, -k.B, -k.C, -k.D, -k.E, -k.F);
    e.negated = true;
    return e;
}

Six UnitCircle() { return {I(1), I(1), I(0), I(0), I(0), I(-1)}; }
// x^2 - y^2 - 1 = 0, asymptotes y = +-x.
Six Hyperbola() { return {I(1), I(-1), I(0), I(0), I(0), I(-1)}; }
// y = x^2, axis the y axis.
Six Parabola() { return {I(1), I(0), I(0), I(0), Q(-1, 2), I(0)}; }
// x = y^2, axis the x axis: its x^2 coefficient is 0.
Six SidewaysParabola() { return {I(0), I(1), I(0), Q(-1, 2), I(0), I(0)}; }

void ExpectPoint(SymPoint const& p, double x, double y, std::string const& what) {
    EXPECT_NEAR(Value(p.x()), x, 1e-12) << what;
    EXPECT_NEAR(Value(p.y()), y, 1e-12) << what;
}

// Runs each conic in both sign forms against a line and checks the status, the two points and
// their order.
TEST(SymConicLine, IntersectionsAndChords) {
    struct Case {
        char const* what;
        Six conic;
        SymLine line;
        int status;
        // The order of the points is part of the result: P1 is the midpoint plus h times
        // perp(normal), with perp(x, y) = (-y, x). For y = 0 the normal (0, 1) gives perp (-1, 0),
        // so P1 is (-1, 0). Reversing the line's normal would swap the points.
        double x1, y1, x2, y2; // kept (9, 9) when status is 1
    };
    std::vector<Case> cases = {
        {"unit circle and y = 0", UnitCircle(), SymLine(I(0), I(1), I(0), false), 0, -1, 0, 1, 0},
        {"unit circle and y = 2", UnitCircle(), SymLine(I(0), I(1), I(-2), false), 1, 9, 9, 9, 9},
        {"tangent y = 1: one point twice", UnitCircle(), SymLine(I(0), I(1), I(-1), false), 0, 0, 1, 0, 1},
        // The rounded root of 2 squares to a hair above 2: delta is a hair below nought.
        {"x^2 + y^2 = 2 and its tangent x = sqrt(2) rounded: one point twice", Six{I(1), I(1), I(0), I(0), I(0), I(-2)},
         SymLine(I(1), I(0), SymScalar(SCReal(-std::sqrt(2.0))), false), 0, std::sqrt(2.0), 0, std::sqrt(2.0), 0},
        {"x^2 + y^2 = 2 and x = sqrt(2) + 1e-9, beyond the rounding", Six{I(1), I(1), I(0), I(0), I(0), I(-2)},
         SymLine(I(1), I(0), SymScalar(SCReal(-std::sqrt(2.0) - 1e-9)), false), 1, 9, 9, 9, 9},
        {"unit circle and 2x - 1 = 0, normal not unit", UnitCircle(), SymLine(I(2), I(0), I(-1), false), 0, 0.5,
         std::sqrt(0.75), 0.5, -std::sqrt(0.75)},
        // t = -1: h is negative and P1 lies away from perp(normal).
        {"hyperbola and x = 2", Hyperbola(), SymLine(I(1), I(0), I(-2), false), 0, 2, -std::sqrt(3.0), 2,
         std::sqrt(3.0)},
        // t = 0: the quotients by the conic parameter are refused.
        {"line y = x + 1 parallel to an asymptote", Hyperbola(), SymLine(I(-1), I(1), I(-1), false), 1, 9, 9, 9, 9},
        {"x = 1 along the parabola's axis", Parabola(), SymLine(I(1), I(0), I(-1), false), 1, 9, 9, 9, 9},
        {"parabola and y = 4", Parabola(), SymLine(I(0), I(1), I(-4), false), 0, -2, 4, 2, 4},
    };
    for (Case const& c : cases) {
        for (bool negated : {false, true}) {
            std::string what = std::string(c.what) + (negated ? ", negated" : "");
            Solver s;
            SymEllipse conic = negated ? NegatedConic(s.g, c.conic) : Conic(s.g, c.conic);
            // The value (9, 9) shows whether a failure left the points alone, and the 7 below
            // shows that status is written on success as well as on failure.
            SymPoint P1(I(9), I(9)), P2(I(9), I(9));
            int status = 7;
            s.g.intersect_conic_line(conic, c.line, P1, P2, status);
            EXPECT_EQ(status, c.status) << what;
            ExpectPoint(P1, c.x1, c.y1, what + ", P1");
            ExpectPoint(P2, c.x2, c.y2, what + ", P2");
        }
    }
}

TEST(SymConicLine, ChordPiecesRefuseAZeroConicParameter) {
    Solver s;
    SymEllipse hyperbola = Conic(s.g, Hyperbola());
    SymLine line(I(1), I(1), I(-1), false);
    // The parameter is A ny^2 + B nx^2 - 2C nx ny. For the normal (1, 1) this is 1 - 1 = 0,
    // because x + y = 1 is parallel to the asymptote y = -x. Midpoint and half chord are both
    // quotients by it.
    SymScalar t = s.g.conic_parameter(hyperbola, line.normal.x(), line.normal.y());
    ASSERT_EQ(Value(t), 0);
    int status = 0;
    SymPoint M = s.g.chord_center(hyperbola, line, t, status);
    EXPECT_EQ(status, 1);
    ExpectPoint(M, 0, 0, "midpoint placeholder");
    // Cleared again so that the second call has to report the failure by itself.
    status = 0;
    SymScalar h = s.g.half_chord_length(hyperbola, line, t, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(h.IsZero());

    // A usable parameter: the midpoint is not written over a caller's status.
    SymEllipse circle = Conic(s.g, UnitCircle());
    SymLine chord(I(1), I(1), I(-1), false);
    // Here the parameter is 1 + 1 = 2, so both quotients exist.
    t = s.g.conic_parameter(circle, I(1), I(1));
    status = 5;
    M = s.g.chord_center(circle, chord, t, status);
    EXPECT_EQ(status, 5);
    ExpectPoint(M, 0.5, 0.5, "midpoint of the chord x + y = 1");
    h = s.g.half_chord_length(circle, chord, t, status);
    // Unlike chord_center, which left the 5 in place, half_chord_length writes status on success
    // too. A caller that wants to keep an earlier failure must not pass the same variable here
    // unchecked.
    EXPECT_EQ(status, 0);
    // h counts in lengths of the unnormalised normal: the chord from (1, 0) to (0, 1) has half
    // length sqrt(2)/2, and the normal (1, 1) has length sqrt(2), which gives 0.5.
    EXPECT_NEAR(Value(h), 0.5, 1e-12); // ends (0.5, 0.5) +- 0.5 (-1, 1)
}

TEST(SymConicLine, ConicParameter) {
    Solver s;
    // Named variables make the first comparison one of expressions, not of numbers. Their values 2
    // and 3 serve the numeric checks further down.
    SymScalar u = SymScalar(CEString("u"), SCReal(2), false), v = SymScalar(CEString("v"), SCReal(3), false);
    // With C the constant 0 there is no product term at all.
    SymEllipse axis_parallel = Conic(s.g, Six{I(2), I(5), I(0), I(1), I(1), I(-7)});
    SymScalar t = s.g.conic_parameter(axis_parallel, u, v);
    CanonicalComparison canonical;
    // A result of 0 means equal in the canonical order, so a leftover product term with a zero
    // factor would have to vanish from the expression itself.
    EXPECT_EQ(t.Compare(I(2) * pow(v, I(2)) + I(5) * pow(u, I(2)), canonical), 0);
    // 2 v^2 + 5 u^2 - 2 u v C with C = 3/2, whichever way the sign is stored.
    Six tilted{I(2), I(5), Q(3, 2), I(1), I(1), I(-7)};
    SymEllipse plain = Conic(s.g, tilted), negated = NegatedConic(s.g, tilted);
    // With u = 2 and v = 3 this is 2 * 9 + 5 * 4 - 2 * 2 * 3 * 1.5 = 18 + 20 - 18 = 20.
    EXPECT_NEAR(Value(s.g.conic_parameter(plain, u, v)), 20, 1e-12);
    EXPECT_NEAR(Value(s.g.conic_parameter(negated, u, v)), 20, 1e-12);
}

// For a given normal the tangents are nx x + ny y + k = 0, and side picks one of the two offsets.
// On the hyperbola, 2x + y + k = 0 touches when k^2 = 4 - 1 = 3. For the normal (1, 2) the same
// condition reads k^2 = 1 - 4, which no real k meets. A parabola has a single tangent per normal
// and none across its axis.
TEST(SymConicLine, ParallelTangents) {
    struct Case {
        char const* what;
        Six conic;
        int nx, ny, side;
        int status;
        double k;
    };
    std::vector<Case> cases = {
        {"unit circle, side 1: y + 1 = 0", UnitCircle(), 0, 1, 1, 0, 1},
        {"unit circle, side -1: y - 1 = 0", UnitCircle(), 0, 1, -1, 0, -1},
        {"unit circle, side 0 as -1", UnitCircle(), 0, 1, 0, 0, -1},
        {"hyperbola, normal (2, 1), side 1", Hyperbola(), 2, 1, 1, 0, -std::sqrt(3.0)},
        {"hyperbola, normal (2, 1), side -1", Hyperbola(), 2, 1, -1, 0, std::sqrt(3.0)},
        // No tangent: the status says so and the offset uses sqrt(|s3 s4|).
        {"hyperbola, normal (1, 2): none", Hyperbola(), 1, 2, 1, 1, -std::sqrt(3.0)},
        {"parabola, normal (0, 1): the vertex tangent", Parabola(), 0, 1, 1, 0, 0},
        {"parabola, normal (-2, 1): y = 2x - 1", Parabola(), -2, 1, -1, 0, 1},
        {"parabola, normal across its axis", Parabola(), 1, 0, 1, 1, 0},
        {"parabola without x^2, normal (1, 2)", SidewaysParabola(), 1, 2, 1, 1, 0},
        {"parabola without x^2, normal (0, 1)", SidewaysParabola(), 0, 1, 1, 1, 0},
    };
    for (Case const& c : cases) {
        for (bool negated : {false, true}) {
            std::string what = std::string(c.what) + (negated ? ", negated" : "");
            Solver s;
            SymEllipse conic = negated ? NegatedConic(s.g, c.conic) : Conic(s.g, c.conic);
            SymScalar nx = I(c.nx), ny = I(c.ny);
            // The conic parameter and Delta are handed in by the caller, so s3 has to be built
            // from the same conic and the same normal that go into parallel_tangent below.
            SymScalar s3 = s.model.CreateIntermediateParameter(s.g.conic_parameter(conic, nx, ny), 0);
            SymScalar s4 = s.model.CreateIntermediateParameter(conic.Delta(), 0);
            int status = 7;
            SymLine got = s.g.parallel_tangent(conic, nx, ny, s3, s4, c.side, status);
            EXPECT_EQ(status, c.status) << what;
            // The normal comes back exactly as given and is not scaled to length 1, so the offset
            // belongs to that length: for (2, 1) the constant sqrt(3) means a distance of
            // sqrt(3)/sqrt(5) from the origin.
            EXPECT_EQ(Value(got.normal.x()), c.nx) << what;
            EXPECT_EQ(Value(got.normal.y()), c.ny) << what;
            EXPECT_NEAR(Value(got.constant), c.k, 1e-12) << what;
        }
    }
}

TEST(SymConicLine, NumericPointOnConicAndLine) {
    Solver s;
    s_ellipse circle(SCReal(1), SCReal(1), SCReal(0), SCReal(0), SCReal(0), SCReal(-1));
    struct Case {
        char const* what;
        s_line line;
        int side, status;
        double x, y;
    };
    // The chosen point lies on the side's side across the normal: for y = 0
    // (normal (0, 1)) the point with (P2 - P1) ^ n > 0 is the right one.
    std::vector<Case> cases = {
        {"y = 0, side 1", s_line(SCReal(0), SCReal(1), SCReal(0)), 1, 0, 1, 0},
        {"y = 0, side -1", s_line(SCReal(0), SCReal(1), SCReal(0)), -1, 0, -1, 0},
        {"y = 0 reversed, side 1", s_line(SCReal(0), SCReal(-1), SCReal(0)), 1, 0, -1, 0},
        {"x = 0.6, side 1", s_line(SCReal(1), SCReal(0), SCReal(-0.6)), 1, 0, 0.6, -0.8},
        {"y = 2 misses", s_line(SCReal(0), SCReal(1), SCReal(-2)), 1, 1, 0, 0},
    };
    for (Case const& c : cases) {
        int status = 7;
        // For x = 0.6 the candidates are (0.6, 0.8) and (0.6, -0.8). Going from the first to the
        // second gives (0, -1.6) ^ (1, 0) = 1.6 > 0, so side 1 takes the second. A miss returns
        // the point (0, 0), which only the status tells from a real result.
        s_point p = s.g.point_tell_tl(circle, c.line, c.side, status);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_NEAR(p.x.AsDouble(), c.x, 1e-12) << c.what;
        EXPECT_NEAR(p.y.AsDouble(), c.y, 1e-12) << c.what;
    }
}

// Left side of the conic's equation at (x, y), with the halved terms doubled again. It is 0 on the
// curve; elsewhere its size depends on the common factor of the coefficients, so callers divide by
// a scale.
double At(SymEllipse const& e, double x, double y) {
    return Value(e.A) * x * x + Value(e.B) * y * y + 2 * Value(e.C) * x * y + 2 * Value(e.D) * x + 2 * Value(e.E) * y +
           Value(e.F);
}

TEST(SymConicFoci, CentralConicsFromFoci) {
    struct Case {
        char const* what;
        std::function<SymEllipse(SymGeometryConstructor&)> make;
        // The expected axis point is the vertex on the side of the second focus. The expected size
        // parameter s is a^2 - c^2, with c half the distance of the foci: 25 - 9 = 16 for the
        // ellipse, 4 - 9 = -5 for the hyperbola. Its sign tells the two kinds apart.
        double vx, vy, s;
        // Points of the curve, then one point off it.
        std::vector<std::pair<double, double>> on;
        // Without a point off the curve, coefficients that vanish almost everywhere on the plane
        // could pass the checks.
        std::pair<double, double> off;
    };
    // The foci are 6 apart, and that distance is passed along as a separate argument that has to
    // agree with them.
    SymPoint F1(I(-3), I(0)), F2(I(3), I(0));
    std::vector<Case> cases = {
        {"ellipse a = 5",
         [&](SymGeometryConstructor& g) { return g.ellipse_foci_semi_major_axis(F1, F2, I(6), I(5), ellipse_type); },
         5,
         0,
         16,
         {{5, 0}, {0, 4}, {-3, 3.2}},
         {0, 5}},
        {"hyperbola a = 2",
         [&](SymGeometryConstructor& g) { return g.ellipse_foci_semi_major_axis(F1, F2, I(6), I(2), hyperbola_type); },
         2,
         0,
         -5,
         {{2, 0}, {-2, 0}, {4, std::sqrt(15.0)}},
         {0, 1}},
        {"foci swapped: the vertex on the other side",
         [&](SymGeometryConstructor& g) { return g.ellipse_foci_semi_major_axis(F2, F1, I(6), I(5), ellipse_type); },
         -5,
         0,
         16,
         {{5, 0}, {0, -4}},
         {1, 1}},
        {"point at 4 and 6: ellipse a = 5",
         [&](SymGeometryConstructor& g) {
             // The shape follows from the distances 4 and 6, which give a = (4 + 6) / 2 = 5. The
             // point (99, 99) is not on this ellipse, so the expected result does not depend on
             // it.
             return g.ellipse_foci_point(F1, F2, I(6), I(4), I(6), SymPoint(I(99), I(99)), ellipse_type);
         },
         5,
         0,
         16,
         {{0, 4}},
         {0, 0}},
        {"point at 4 and 6: hyperbola a = 1",
         [&](SymGeometryConstructor& g) {
             // For the hyperbola a is half the difference of the distances, (6 - 4) / 2 = 1, and s
             // = 1 - 9 = -8. At x = 3 this gives y^2 = 8 * (9 - 1) = 64.
             return g.ellipse_foci_point(F1, F2, I(6), I(4), I(6), SymPoint(I(0), I(0)), hyperbola_type);
         },
         1,
         0,
         -8,
         {{1, 0}, {-1, 0}, {3, std::sqrt(64.0)}},
         {0, 0}},
        {"point at 6 and 4: the same hyperbola",
         [&](SymGeometryConstructor& g) {
             // With the distances exchanged the signed difference changes sign, yet the vertex
             // stays at (1, 0) and does not move to (-1, 0).
             return g.ellipse_foci_point(F1, F2, I(6), I(6), I(4), SymPoint(I(0), I(0)), hyperbola_type);
         },
         1,
         0,
         -8,
         {{1, 0}, {3, -std::sqrt(64.0)}},
         {2, 0}},
        // One focus twice: the circle of radius a about it, axis along (1, 0).
        {"ellipse with coincident foci",
         [](SymGeometryConstructor& g) {
             SymPoint F(I(1), I(2));
             return g.ellipse_foci_semi_major_axis(F, F, I(0), I(3), ellipse_type);
         },
         4,
         2,
         9,
         {{4, 2}, {1, 5}, {1, -1}},
         {1, 2}},
    };
    for (Case const& c : cases) {
        Solver s;
        SymEllipse e = c.make(s.g);
        EXPECT_NEAR(Value(e.axis_point.x()), c.vx, 1e-12) << c.what;
        EXPECT_NEAR(Value(e.axis_point.y()), c.vy, 1e-12) << c.what;
        EXPECT_NEAR(Value(e.size_parameter), c.s, 1e-12) << c.what;
        // A conic is fixed only up to a factor, so the residuals are measured against its largest
        // coefficient among A, B and F. The assertion below stops the test before a division by 0.
        double scale = std::max({std::fabs(Value(e.A)), std::fabs(Value(e.B)), std::fabs(Value(e.F))});
        ASSERT_GT(scale, 0) << c.what;
        for (auto [x, y] : c.on) EXPECT_NEAR(At(e, x, y) / scale, 0, 1e-12) << c.what << " at " << x << ", " << y;
        EXPECT_GT(std::fabs(At(e, c.off.first, c.off.second)) / scale, 1e-3) << c.what;
    }
}

TEST(SymConicFoci, DegenerateFociAndParabola) {
    Solver s;
    // A hyperbola about one focus keeps the division by d: no curve comes
    // out (every coefficient 0 or not finite), and nothing throws.
    SymEllipse h(&s.g);
    EXPECT_NO_THROW(
        h = s.g.ellipse_foci_semi_major_axis(SymPoint(I(1), I(1)), SymPoint(I(1), I(1)), I(0), I(2), hyperbola_type));
    // Both outcomes are accepted, and they can be mixed among the six coefficients; a finite
    // nonzero value would mean that a curve had been made up.
    for (SymScalar const* k : {&h.A, &h.B, &h.C, &h.D, &h.E, &h.F}) {
        double v = Value(*k);
        EXPECT_TRUE(v == 0 || !std::isfinite(v)) << v;
    }
    // The parabola with focus (0, 1) and vertex (0, 0) is x^2 = 4y.
    SymEllipse p = s.g.parabola_focus_vertex(SymPoint(I(0), I(1)), SymPoint(I(0), I(0)));
    EXPECT_EQ(p.type, parabola_type);
    // F is left out of the scale because the curve passes through the origin and F is 0. B is 0
    // for this parabola as well, so A carries the scale.
    double scale = std::max(std::fabs(Value(p.A)), std::fabs(Value(p.B)));
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {2, 1}, {-4, 4}})
        EXPECT_NEAR(At(p, x, y) / scale, 0, 1e-12) << x << ", " << y;
    // The focus is off its own parabola: x^2 - 4y is -4 there.
    EXPECT_GT(std::fabs(At(p, 0, 1)) / scale, 1e-3);
}

} // namespace

namespace {

// The order A to F is the one used by the expected lists below. The values are read as stored,
// without regard to the sign flag; ExpectProportional cancels a factor of -1.
std::vector<double> Coefficients(SymEllipse const& e) {
    return {Value(e.A), Value(e.B), Value(e.C), Value(e.D), Value(e.E), Value(e.F)};
}

// Equal up to a common nonzero factor, sign included.
void ExpectProportional(std::vector<double> const& got, std::vector<double> const& want, std::string const& what) {
    // The largest expected coefficient fixes the factor, which avoids dividing by an expected 0.
    // For the circle (1, 1, 0, -1, -2, -20) that is the -20.
    size_t lead = 0;
    for (size_t i = 0; i < want.size(); ++i)
        if (std::fabs(want[i]) > std::fabs(want[lead])) lead = i;
    // Rejects a result whose leading coefficient vanished, such as an all-zero conic. The
    // assertion leaves only this helper, and the calling test goes on.
    ASSERT_GT(std::fabs(got[lead]), 1e-12) << what;
    double k = got[lead] / want[lead];
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i] / k, want[i], 1e-9 * std::fabs(want[lead])) << what << ", coefficient " << i;
}

TEST(SymConicPoints, FivePoints) {
    // On the circle about (1, 2) of radius 5: (1, 1, 0, -1, -2, -20).
    std::vector<SymPoint> on = {P(6, 2), P(1, 7), P(-4, 2), P(4, 6), P(-2, -2)};
    std::vector<double> circle = {1, 1, 0, -1, -2, -20};
    struct Case {
        char const* what;
        // Indices into the five points above. A new order may change the common factor of the
        // coefficients but not the curve.
        int order[5];
    };
    for (Case const& c : std::vector<Case>{
             {"in order", {0, 1, 2, 3, 4}}, {"reordered", {3, 0, 4, 2, 1}}, {"another order", {4, 3, 2, 1, 0}}}) {
        Solver s;
        SymEllipse e =
            s.g.conic_five_points(on[c.order[0]], on[c.order[1]], on[c.order[2]], on[c.order[3]], on[c.order[4]]);
        ExpectProportional(Coefficients(e), circle, c.what);
    }
    // A fifth point on the line P1P2 gives u times the line pair (P1P2)(P3P4):
    // (y - 2)(x + 3y - 22).
    Solver s;
    // The points (6, 2), (-4, 2) and (0, 2) lie on y = 2, while (4, 6) and (1, 7) lie on x + 3y =
    // 22. The product is xy + 3y^2 - 2x - 28y + 44.
    SymEllipse pair = s.g.conic_five_points(P(6, 2), P(-4, 2), P(4, 6), P(1, 7), P(0, 2));
    ExpectProportional(Coefficients(pair), {0, 3, 0.5, -1, -14, 44}, "fifth point on P1P2");
}

TEST(SymConicPoints, FourPointsAndCentres) {
    // The unit circle's points and the numeric conic through them.
    Solver s;
    // Four points leave one degree of freedom: x^2 + y^2 + 2C xy = 1 passes through these four for
    // any C. The numeric conic stands for the wanted member, here C = 0.
    quadratic_form circle(SCReal(1), SCReal(1), SCReal(0), SCReal(0), SCReal(0), SCReal(-1));
    SymEllipse four = s.g.conic_four_points(P(1, 0), P(0, 1), P(-1, 0), P(0, -1), circle);
    ExpectProportional(Coefficients(four), {1, 1, 0, 0, 0, -1}, "four points of the unit circle");
    // An ellipse x^2/4 + y^2 = 1 through the same four corners of a rectangle
    // (2, 0), (0, 1), (-2, 0), (0, -1).
    quadratic_form ellipse(SCReal(1), SCReal(4), SCReal(0), SCReal(0), SCReal(0), SCReal(-4));
    SymEllipse fit = s.g.conic_four_points(P(2, 0), P(0, 1), P(-2, 0), P(0, -1), ellipse);
    ExpectProportional(Coefficients(fit), {1, 4, 0, 0, 0, -4}, "four points of an ellipse");

    // Centres: the coefficients satisfy A Mx + C My + D = 0 and C Mx + B My + E = 0.
    SymPoint M = P(1, 2);
    // Its centre is M, since 1 + 0.6 - 1.6 = 0 and 0.3 + 4 - 4.3 = 0, but it does not pass through
    // (3, 2) or (1, 5).
    s_ellipse numeric(SCReal(1), SCReal(2), SCReal(0.3), SCReal(-1.6), SCReal(-4.3), SCReal(-3));
    s_ellipse unrelated(SCReal(5), SCReal(1), SCReal(0), SCReal(0), SCReal(0), SCReal(-1));
    SymEllipse three = s.g.conic_center_three_points(M, P(3, 2), P(1, 5), P(2, 4), numeric);
    // A centre and three points already fix the conic, because the reflections in M lie on it too.
    // A numeric conic of another shape must therefore give the same curve.
    SymEllipse three_again = s.g.conic_center_three_points(M, P(3, 2), P(1, 5), P(2, 4), unrelated);
    // With two points one degree of freedom is left open, so only the centre and the points with
    // their reflections are checked for this conic.
    SymEllipse two = s.g.conic_center_two_points(M, P(3, 2), P(1, 5), numeric);
    for (SymEllipse const* e : {&three, &two}) {
        std::vector<double> k = Coefficients(*e);
        double scale = std::max(std::fabs(k[0]), std::fabs(k[1]));
        // The factors 1 and 2 here and in the next line are the coordinates of M.
        EXPECT_NEAR((k[0] * 1 + k[2] * 2 + k[3]) / scale, 0, 1e-12);
        EXPECT_NEAR((k[2] * 1 + k[1] * 2 + k[4]) / scale, 0, 1e-12);
    }
    ExpectProportional(Coefficients(three_again), Coefficients(three), "the numeric conic is not read");
    // Through the given points and their reflections.
    for (auto [x, y] : std::vector<std::pair<double, double>>{{3, 2}, {1, 5}, {2, 4}, {-1, 2}, {0, 0}})
        EXPECT_NEAR(At(three, x, y) / std::fabs(Value(three.A)), 0, 1e-9) << x << ", " << y;
    for (auto [x, y] : std::vector<std::pair<double, double>>{{3, 2}, {1, 5}, {-1, 2}, {1, -1}})
        EXPECT_NEAR(At(two, x, y) / std::fabs(Value(two.A)), 0, 1e-9) << x << ", " << y;
}

TEST(SymConicPoints, LineProduct) {
    Solver s;
    SymScalar k[6];
    // (x + 2y - 3)(4x - y + 5)
    s.g.line_product(SymLine(I(1), I(2), I(-3), false), SymLine(I(4), I(-1), I(5), false), k[0], k[1], k[2], k[3], k[4],
                     k[5]);
    // The products of the mixed terms are 7xy, -7x and 13y, halved to 3.5, -3.5 and 6.5. These
    // values are exact in binary, which allows the comparison without a tolerance.
    std::vector<double> want = {4, -2, 3.5, -3.5, 6.5, -15};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Value(k[i]), want[i]) << i;
}

} // namespace
