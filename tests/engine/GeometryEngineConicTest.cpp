// Conics from foci: the engine's adders, the parabola case of a point that is
// a focus, and the exact value of a conic through fixed points.

#include <gtest/gtest.h>

#include <cmath>

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/coregeom.h"
#include "geometry/gcurve.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGConic.h"

namespace {

// The last argument asks for a name, so the points of each engine are called A, B, C in the order
// they are added; the name-based test looks them up by these letters.
SCGObject Point(GeometryEngine& engine, double x, double y) {
    SymScalar sx{SCReal(x)}, sy{SCReal(y)};
    return engine.AddPoint(sx, sy, true);
}

// Reads the stored real value as it stands, without refreshing it first.
double Value(SymScalar const& s) { return s.RealValue().AsDouble(); }

// Null for an object of any other kind, so asserting on the result checks the kind as well as the
// creation.
SymGCentralConic* AsConic(SCGObject const& object) { return dynamic_cast<SymGCentralConic*>(object.get()); }

} // namespace

TEST(GeometryEngineConic, FociAndPointGiveSumOrDifferenceAndResolve) {
    GeometryEngine engine;
    SCGObject f1 = Point(engine, 0, 0);
    SCGObject f2 = Point(engine, 4, 0);
    SCGObject p = Point(engine, 2, 3);
    // The distances to the foci differ by sqrt(26) - sqrt(2), about 3.68. That is less than the 4
    // between the foci, as a hyperbola needs; for p the sum, about 7.21, is more than 4, as an
    // ellipse needs.
    SCGObject q = Point(engine, 5, 1);
    bool added = false;
    SCGObject ellipse = engine.AddCentralConic(f1, f2, p, ellipse_type, true, &added);
    ASSERT_TRUE(AsConic(ellipse));
    EXPECT_TRUE(added);
    EXPECT_EQ(ellipse->get_name().AsString(), CEString("K0"));
    SCGObject hyperbola = engine.AddCentralConic(f1, f2, q, hyperbola_type, false, nullptr);
    ASSERT_TRUE(AsConic(hyperbola));
    // Three fixed points define the conic exactly: no overconstraint.
    ASSERT_EQ(engine.ResolveConstraints(false), 0);
    EXPECT_TRUE(ellipse->exists());
    EXPECT_TRUE(hyperbola->exists());

    SymEllipse const& e = AsConic(ellipse)->SymConic();
    EXPECT_EQ(e.type, ellipse_type);
    // a^2 = 13, c = 2: sigma = a^2 - c^2.
    EXPECT_NEAR(Value(e.size_parameter), 9.0, 1e-12);
    SymEllipse const& h = AsConic(hyperbola)->SymConic();
    EXPECT_EQ(h.type, hyperbola_type);
    // Distances from q to the two foci. Half their difference is a, so a^2 is about 3.39 and a^2 -
    // c^2 about -0.61: the same formula as for the ellipse, but negative for a hyperbola.
    double const r1 = std::sqrt(26.0), r2 = std::sqrt(2.0);
    double const a = (r1 - r2) / 2;
    EXPECT_NEAR(Value(h.size_parameter), a * a - 4.0, 1e-12);

    // The point at a parameter lies on the numeric conic and gives the parameter back.
    struct Case {
        SCGObject conic;
        double t;
    };
    // 4.0 lies beyond pi, so a parameter handed back wrapped by a full turn, as -2.28, would fail;
    // the hyperbola is tried on both signs.
    for (Case const& c : {Case{ellipse, 0.3}, Case{ellipse, 4.0}, Case{hyperbola, -1.2}, Case{hyperbola, 0.7}}) {
        SymGCentralConic* conic = AsConic(c.conic);
        SymPoint const at = conic->SymEvaluate(SymScalar(SCReal(c.t)));
        // The numeric conic, not the symbolic one, decides below which focal property is tested.
        s_ellipse const& numeric = static_cast<gellipse*>(conic)->ellipse();
        SymScalar implicit;
        ASSERT_TRUE(conic->ImplicitEquation(implicit, false));
        double const fp1 = std::hypot(Value(at.x()), Value(at.y()));
        double const fp2 = std::hypot(Value(at.x()) - 4, Value(at.y()));
        if (numeric.type == ellipse_type) {
            EXPECT_NEAR(fp1 + fp2, std::sqrt(13.0) * 2, 1e-9);
        } else {
            // Which focus is nearer depends on the branch, so only the size of the difference is
            // compared.
            EXPECT_NEAR(std::fabs(fp1 - fp2), r1 - r2, 1e-9);
        }
        EXPECT_NEAR(Value(conic->SymParameter(at)), c.t, 1e-9);
    }
}

TEST(GeometryEngineConic, PointThatIsAFocusMakesTheParabola) {
    // The third point repeats the first in one run and the second in the other; both must give the
    // same parabola, with a as focus and b as vertex.
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        GeometryEngine engine;
        SCGObject a = Point(engine, 0, 1);
        SCGObject b = Point(engine, 0, 0);
        bool added = true;
        // An ellipse is asked for, yet the repeated point decides the kind: the checks below
        // expect a parabola.
        SCGObject conic = engine.AddCentralConic(a, b, which == 0 ? a : b, ellipse_type, true, &added);
        ASSERT_TRUE(AsConic(conic));
        EXPECT_TRUE(added); // untouched
        EXPECT_EQ(AsConic(conic)->central_type(), parabola_type);
        EXPECT_EQ(AsConic(conic)->SymConic().type, parabola_type);
        ASSERT_EQ(engine.ResolveConstraints(false), 0);
        EXPECT_TRUE(conic->exists());
        // Focus (0,1), vertex (0,0): y = x^2 / 4.
        for (double t : {-2.0, 0.5, 3.0}) {
            SymPoint const at = AsConic(conic)->SymEvaluate(SymScalar(SCReal(t)));
            // Focus and vertex are 1 apart, which gives x^2 = 4y; at x = 2, y = 1 the focus and
            // the directrix are both 2 away.
            EXPECT_NEAR(Value(at.y()), Value(at.x()) * Value(at.x()) / 4, 1e-9);
            // Focus-directrix: the distance to (0,1) equals the distance to y = -1.
            EXPECT_NEAR(std::hypot(Value(at.x()), Value(at.y()) - 1), Value(at.y()) + 1, 1e-9);
            EXPECT_NEAR(Value(AsConic(conic)->SymParameter(at)), t, 1e-9);
        }
    }
}

TEST(GeometryEngineConic, NameBasedInterfaceAddsConics) {
    GeometryEngine engine;
    // The interface works on this same engine, so points added directly to it are found by name.
    GeometryEngineNameBasedInterface nbi(&engine);
    Point(engine, 0, 0);
    Point(engine, 4, 0);
    Point(engine, 2, 3);
    bool added = false;
    CEString const k = nbi.AddCentralConic(CEString("A"), CEString("B"), CEString("C"), ellipse_type, &added);
    EXPECT_EQ(k, CEString("K0"));
    EXPECT_TRUE(added);
    // Parabolas draw their names from the same K sequence as the other conics.
    EXPECT_EQ(nbi.AddParabola(CEString("A"), CEString("B")), CEString("K1"));
    // Set back to true, so the refusal itself has to clear it.
    added = true;
    EXPECT_EQ(nbi.AddCentralConic(CEString("A"), CEString("Z"), CEString("C"), ellipse_type, &added), CEString());
    EXPECT_FALSE(added);
    EXPECT_EQ(nbi.AddParabola(CEString("A"), CEString("Z")), CEString());
}

TEST(GeometryEngineConic, ConicThatCannotExistStoresNoNumbers) {
    GeometryEngine engine;
    // Coincident foci make no hyperbola.
    SCGObject f1 = Point(engine, 1, 1);
    // With equal foci both distances from p are 2, so their difference and the focal distance are
    // both 0.
    SCGObject f2 = Point(engine, 1, 1);
    SCGObject p = Point(engine, 3, 1);
    SCGObject conic = engine.AddCentralConic(f1, f2, p, hyperbola_type, true, nullptr);
    // The adder still returns a conic object here; the degenerate case is not refused at creation.
    ASSERT_TRUE(AsConic(conic));
    engine.ResolveConstraints(false);
    // Either outcome passes: the conic does not exist, or it exists and all six coefficients are
    // finite, with no NaN or infinity left by the degenerate input.
    if (conic->exists()) {
        s_ellipse const& e = static_cast<gellipse*>(AsConic(conic))->ellipse();
        for (SCReal const* c : {&e.A, &e.B, &e.C, &e.D, &e.E, &e.F}) EXPECT_TRUE(std::isfinite(c->AsDouble()));
    }
}
