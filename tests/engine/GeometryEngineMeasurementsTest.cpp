// Exact measurements of a figure with exact coordinates: each symbolic value
// must carry the number the figure shows.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "symgeometry/SymCoregeom.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

SCGObject ExactPoint(GeometryEngine& engine, int x, int y) {
    SymScalar sx(x), sy(y);
    return engine.AddPoint(sx, sy, false);
}

double Value(SymScalar s) {
    s.RefreshRealValue();
    return s.RealValue().AsDouble();
}

void Fill(gob_list& list, std::vector<SCGObject> const& points) {
    for (SCGObject const& p : points) list.add(p.get());
}

} // namespace

TEST(GeometryEngineMeasurements, ExactValuesOfAFigure) {
    GeometryEngine engine;
    SCGObject o = ExactPoint(engine, 0, 0), x = ExactPoint(engine, 1, 0), y = ExactPoint(engine, 0, 1);
    SCGObject far = ExactPoint(engine, 2, 1), left = ExactPoint(engine, -1, 0);
    SCGObject centre = ExactPoint(engine, 1, 2), rim = ExactPoint(engine, 4, 2);
    SCGObject circle = engine.AddCircle(centre, rim, false);
    SCGObject inside = ExactPoint(engine, 2, 2);
    SCGObject segment = engine.AddSegment(o, ExactPoint(engine, 3, 4), false);
    SCGObject diagonal = ExactPoint(engine, -1, 1);
    gob_list triangle, reversed;
    Fill(triangle, {o, x, y});
    Fill(reversed, {o, y, x});
    struct Case {
        const char* what;
        SymScalar value;
        double expected;
    } const cases[] = {
        {"area", engine.MeasureArea(triangle), 0.5},
        {"area reversed", engine.MeasureArea(reversed), 0.5},
        {"perimeter", engine.MeasurePerimeter(triangle), 2 + std::sqrt(2.0)},
        {"slope", engine.MeasureSlope(o, far), 0.5},
        {"direction", engine.MeasureDirection(o, left), kPi},
        {"distance", engine.MeasureDistance(x, far), std::sqrt(2.0)},
        {"inside circle", engine.MeasureDistance(inside, circle), -2},
        {"circle first", engine.MeasureDistance(circle, inside), -2},
        {"point to segment line", engine.MeasureDistance(far, segment), 1.0},
        {"line to line", engine.MeasureDistance(segment, segment), 0},
        {"radius", engine.MeasureRadius(circle), 3},
        {"circle area", engine.MeasureArea(circle), 9 * kPi},
        {"circumference", engine.MeasurePerimeter(circle), 6 * kPi},
        {"length", engine.MeasureLength(segment), 5},
        {"right angle", engine.MeasureAngle(x, o, y), kPi / 2},
        {"obtuse angle", engine.MeasureAngle(x, o, diagonal), 3 * kPi / 4},
    };
    for (Case const& c : cases) EXPECT_NEAR(Value(c.value), c.expected, 1e-12) << c.what;
    const SymVector centroid = engine.MeasureCentroid(triangle);
    EXPECT_NEAR(Value(centroid.x()), 1.0 / 3, 1e-12);
    EXPECT_NEAR(Value(centroid.y()), 1.0 / 3, 1e-12);
    EXPECT_NEAR(engine.MeasureLengthNumeric(segment).AsDouble(), 5, 1e-12);
    EXPECT_NEAR(engine.MeasureAreaNumeric(circle).AsDouble(), 9 * kPi, 1e-9);
}

TEST(GeometryEngineMeasurements, HalfTurnReductionEndsOnAnyValue) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double in, out;
    } const cases[] = {{-0.5, kPi - 0.5}, {kPi + 1, 1}, {1e12, std::fmod(1e12, kPi)}, {2.0, 2.0}};
    for (Case const& c : cases)
        EXPECT_NEAR(Value(GeometryEngine::IntoHalfTurn(SymScalar(SCReal(c.in)))), c.out, 1e-3) << c.in;
    EXPECT_EQ(Value(GeometryEngine::IntoHalfTurn(SymScalar(SCReal(-inf)))), -inf);
}
