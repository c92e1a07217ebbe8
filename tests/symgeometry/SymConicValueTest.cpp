// The exact value of a conic from its defining points: tangents, parameters
// and the equation, against the numeric conic.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "algebra/SymScalar.h"
#include "geometry/conengn.h"
#include "geometry/coregeom.h"
#include "geometry/gcurve.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGConic.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

SCReal R(double x) { return SCReal(x); }
double V(SymScalar const& s) { return s.RealValue().AsDouble(); }

// Owns everything a conic needs, so a test only passes coordinates. The destructor body runs
// before any member is destroyed, so the engine is cleared while held, k and model still exist;
// held then goes first, being declared last.
struct Scene {
    constraint_engine engine;
    SymGeomModel model{nullptr, &engine};
    SymGeometryConstructor k{&model};
    std::vector<SCGObject> held;

    ~Scene() { engine.clear(); }
    // Gives the point its numeric position and its exact value from the same two doubles, so a
    // conic built on it starts with both sides in agreement.
    SymGPoint* point(double x, double y) {
        auto* p = new SymGPoint(&k, s_point(R(x), R(y)));
        SymPoint value(SymScalar(R(x)), SymScalar(R(y)));
        p->SetPoint(value);
        held.emplace_back(p);
        return p;
    }
    SymGCentralConic* conic(SymGCentralConic* c) {
        held.emplace_back(c);
        return c;
    }
};

double NumericAt(s_ellipse const& e, double x, double y) {
    return e.evaluate_equation_at(s_point(R(x), R(y))).AsDouble();
}

} // namespace

TEST(SymConicValue, UnitCircleTangentAndParameterBelowTheAxis) {
    Scene s;
    // Coincident foci: the circle of radius 1 about the origin.
    SymGCentralConic* circle =
        s.conic(new SymGCentralConic(&s.k, s.point(0, 0), s.point(0, 0), s.point(1, 0), ellipse_type));
    // A normal is fixed only up to a factor, so the direction is tested through the ratio ny / nx;
    // the sign of nx then tells the outward normal from the inward one.
    SymLine const tangent = circle->Tangent(SymPoint(SymScalar(1), SymScalar(0)));
    double const nx = V(tangent.normal.x()), ny = V(tangent.normal.y());
    EXPECT_NEAR(ny / nx, 0.0, 1e-12);
    EXPECT_GT(nx, 0.0);
    // Passes through (1, 0).
    EXPECT_NEAR(nx * 1 + V(tangent.constant), 0.0, 1e-12);

    SymGCentralConic* ellipse =
        s.conic(new SymGCentralConic(&s.k, s.point(0, 0), s.point(4, 0), s.point(2, 3), ellipse_type));
    // The centre is (2, 0) and the half minor axis is 3, so (2, -3) is the lower end of that axis.
    // An arc cosine alone would give pi/2 here, the parameter of the mirrored point (2, 3).
    double const t = V(ellipse->SymParameter(SymPoint(SymScalar(2), SymScalar(-3))));
    EXPECT_GT(t, std::numbers::pi);
    EXPECT_LT(t, 2 * std::numbers::pi);
}

TEST(SymConicValue, EvaluateAndEquationAgreeWithTheNumericConic) {
    struct Case {
        double f1x, f1y, f2x, f2y, px, py;
        conic_type type;
        // Ellipse parameters stay within [0, 2 pi), because the round trip below compares them
        // directly, without reducing by full turns. Hyperbola parameters may be negative.
        std::vector<double> ts;
    };
    std::vector<Case> const cases = {
        {0, 0, 4, 0, 2, 3, ellipse_type, {0.0, 1.0, 2.5, 4.0, 6.0}},
        {1, 2, -3, 5, 4, 4, ellipse_type, {0.4, 3.3, 5.9}},
        {0, 0, 4, 0, 5, 1, hyperbola_type, {-1.2, 0.0, 0.9}},
        {-1, -1, 2, 3, 4, -2, hyperbola_type, {-0.5, 0.3, 1.4}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.px);
        Scene s;
        SymGCentralConic* conic = s.conic(
            new SymGCentralConic(&s.k, s.point(c.f1x, c.f1y), s.point(c.f2x, c.f2y), s.point(c.px, c.py), c.type));
        s_ellipse const& numeric = static_cast<gellipse*>(conic)->ellipse();
        SymScalar implicit;
        ASSERT_TRUE(conic->ImplicitEquation(implicit, true));
        conic->SymConic();
        for (double t : c.ts) {
            SymPoint const at = conic->SymEvaluate(SymScalar(R(t)));
            double const x = V(at.x()), y = V(at.y());
            double const d1 = std::hypot(x - c.f1x, y - c.f1y), d2 = std::hypot(x - c.f2x, y - c.f2y);
            // The defining point fixes the focal sum or difference. In the first case both
            // distances are sqrt(13), so each evaluated point must have a sum of about 7.211.
            double const p1 = std::hypot(c.px - c.f1x, c.py - c.f1y), p2 = std::hypot(c.px - c.f2x, c.py - c.f2y);
            if (c.type == ellipse_type) {
                EXPECT_NEAR(d1 + d2, p1 + p2, 1e-9);
            } else {
                // Absolute values make the check independent of which focus is nearer, so it holds
                // on either branch; the parameter round trip below is the stricter test.
                EXPECT_NEAR(std::fabs(d1 - d2), std::fabs(p1 - p2), 1e-9);
            }
            EXPECT_NEAR(NumericAt(numeric, x, y), 0.0, 1e-9);
            EXPECT_NEAR(V(conic->SymParameter(at)), t, 1e-9);
        }
    }
}
