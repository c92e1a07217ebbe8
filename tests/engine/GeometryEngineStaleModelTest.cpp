// Every solve starts from an empty symbolic model: an exact measurement after
// a drag or a new value must carry the figure's new numbers, not those of the
// distances and directions an earlier solve recorded.

#include <gtest/gtest.h>

#include <cmath>

#include "algebra/RValue.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "symgeometry/SymGeomModel.h"

namespace {

double Exact(SymScalar s) {
    ++RValue::m_current_evaluation;
    s.RefreshRealValue();
    return s.RealValue().AsDouble();
}

SCGObject FreePoint(GeometryEngine& engine, double x, double y) {
    SymScalar sx{SCReal(x)}, sy{SCReal(y)};
    return engine.AddPoint(sx, sy, false);
}

} // namespace

TEST(GeometryEngineStaleModel, ExactMeasurementsFollowDragsAndReSolves) {
    GeometryEngine engine;
    SCGObject a = FreePoint(engine, 0, 0), b = FreePoint(engine, 3, 0), c = FreePoint(engine, 1, 2);
    ASSERT_EQ(engine.ResolveConstraints(false), 0);
    // Each drag is followed by two solves, so a record could be two runs old.
    struct Drag {
        SCGObject point;
        double dx, dy;
    } const drags[] = {{b, 1, 2}, {c, -2, 0.5}, {a, 0.25, -1}, {b, -3, 1}};
    for (Drag const& d : drags) {
        engine.Drag(d.point, SCReal(d.dx), SCReal(d.dy));
        ASSERT_EQ(engine.ResolveConstraints(false), 0);
        ASSERT_EQ(engine.ResolveConstraints(false), 0);
        SCOPED_TRACE(::testing::Message() << "after a drag by " << d.dx << ", " << d.dy);
        for (auto [p, q] : {std::pair{a, b}, std::pair{a, c}, std::pair{b, c}}) {
            double const numeric = engine.NumericMeasureDistance(p, q).AsDouble();
            EXPECT_NEAR(Exact(engine.MeasureDistance(p, q)), numeric, 1e-9);
        }
        // The angle at a between the rays towards b and c, and the direction from a to b.
        s_point const pa = a->as_point(), pb = b->as_point(), pc = c->as_point();
        double const ux = (pb.x - pa.x).AsDouble(), uy = (pb.y - pa.y).AsDouble();
        double const vx = (pc.x - pa.x).AsDouble(), vy = (pc.y - pa.y).AsDouble();
        EXPECT_NEAR(Exact(engine.MeasureAngle(b, a, c)), std::atan2(std::abs(ux * vy - uy * vx), ux * vx + uy * vy),
                    1e-9);
        double const direction = Exact(engine.MeasureDirection(a, b));
        EXPECT_NEAR(std::cos(direction), ux / std::hypot(ux, uy), 1e-9);
        EXPECT_NEAR(std::sin(direction), uy / std::hypot(ux, uy), 1e-9);
    }
}

TEST(GeometryEngineStaleModel, ThePlacementOfFreePointsOutlivesTheSolves) {
    for (bool polar : {false, true}) {
        GeometryEngine engine;
        SCGObject a = FreePoint(engine, 1, 1), b = FreePoint(engine, 4, 5);
        engine.SymbolicModel().m_polar_arbitrary_points = polar;
        for (int solve = 0; solve < 2; ++solve) {
            ASSERT_EQ(engine.ResolveConstraints(false), 0);
            EXPECT_EQ(engine.SymbolicModel().m_polar_arbitrary_points, polar);
            EXPECT_NEAR(Exact(engine.MeasureDistance(a, b)), engine.NumericMeasureDistance(a, b).AsDouble(), 1e-9);
            engine.Drag(b, SCReal(2), SCReal(1));
        }
    }
}
