// Exact measurements of a figure with exact coordinates: each symbolic value
// must carry the number the figure shows.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "algebra/RValueKinds.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "geometry/gcurve.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGCurveApproximation.h"

namespace {

// Takes symbolic measurements, evaluates them through Value and compares them with numbers worked
// out by hand. The figures are a triangle with a circle and a segment, an ellipse whose equation
// is probed at points on and off the curve, and a curve arc whose ends are moved between
// measurements. Several results are also read from the numeric variant of the same method, so the
// two paths are held to the same answer.
constexpr double kPi = 3.14159265358979323846;

SCGObject ExactPoint(GeometryEngine& engine, int x, int y) {
    SymScalar sx(x), sy(y);
    return engine.AddPoint(sx, sy, false);
}

// The number is refreshed on the parameter s before it is read, which also allows const table
// entries to be passed.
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
    // A point inside a circle has a negative distance: (2, 2) is 1 from the centre and the radius
    // is 3, so -2. The line through (0, 0) and (3, 4) lies |4 * 2 - 3 * 1| / 5 = 1 from (2, 1).
    // Both vertex orders must give the area 0.5.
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
    // Finite values are brought into the range from 0 up to pi by whole multiples of pi. For 1e12
    // that is about 3.2e11 multiples, and doubles of that size are about 1.2e-4 apart, hence the
    // wide tolerance of 1e-3.
    struct Case {
        double in, out;
    } const cases[] = {{-0.5, kPi - 0.5}, {kPi + 1, 1}, {1e12, std::fmod(1e12, kPi)}, {2.0, 2.0}};
    for (Case const& c : cases)
        EXPECT_NEAR(Value(GeometryEngine::IntoHalfTurn(SymScalar(SCReal(c.in)))), c.out, 1e-3) << c.in;
    // No multiple of pi brings an infinity into range, so it must come back as it went in. The
    // difference of two equal infinities is not a number, so this compares for equality.
    EXPECT_EQ(Value(GeometryEngine::IntoHalfTurn(SymScalar(SCReal(-inf)))), -inf);
}

namespace {

SCGObject FixedPoint(GeometryEngine& engine, double x, double y) {
    SymScalar sx{SCReal(x)}, sy{SCReal(y)};
    return engine.AddPoint(sx, sy, true);
}

// Left side minus right side of an equation node at (x, y).
double LeftSideAt(SymScalar const& equation, double x, double y) {
    // The caller has to make sure first that the node exists and is an rv_equal; neither is
    // checked here.
    SymScalar left = equation.GetRValue()->First() - equation.GetRValue()->Second();
    left.OwnContents();
    // The names must match the unknowns in the equation. The number is refreshed only after both
    // have been replaced.
    SymScalar X(CEString("X"), SCReal(0), false), Y(CEString("Y"), SCReal(0), false);
    SymScalar at_x{SCReal(x)}, at_y{SCReal(y)};
    left = left.EvaluateAt(X, at_x, true);
    left = left.EvaluateAt(Y, at_y, true);
    left.RefreshRealValue();
    return left.RealValue().AsDouble();
}

} // namespace

TEST(GeometryEngineMeasurements, CentralConicAreaAndEquation) {
    GeometryEngine engine;
    // Foci (0,0) and (4,0) through (2,3): a^2 = 13, b^2 = 9.
    SCGObject f1 = FixedPoint(engine, 0, 0), f2 = FixedPoint(engine, 4, 0), p = FixedPoint(engine, 2, 3);
    // The point (2, 3) is sqrt(4 + 9) = sqrt(13) from each focus, so 2a = 2 sqrt(13). With c = 2,
    // b^2 = 13 - 4 = 9, and the area is pi * sqrt(13) * 3.
    SCGObject ellipse = engine.AddCentralConic(f1, f2, p, ellipse_type, true, nullptr);
    ASSERT_TRUE(ellipse);
    ASSERT_EQ(engine.ResolveConstraints(false), 0);
    EXPECT_NEAR(Value(engine.MeasureArea(ellipse)), kPi * std::sqrt(13.0) * 3, 1e-9);
    EXPECT_NEAR(engine.MeasureAreaNumeric(ellipse).AsDouble(), kPi * std::sqrt(13.0) * 3, 1e-9);
    // Central conics have no perimeter.
    EXPECT_EQ(Value(engine.MeasurePerimeter(ellipse)), 0.0);

    const SymScalar equation = engine.EllipseEquation(ellipse);
    ASSERT_TRUE(equation.GetRValue());
    ASSERT_EQ(equation.GetRValue()->type(), rv_equal);
    // Zero on the conic (the defining point, both axis ends), not off it.
    const double on[][2] = {{2, 3}, {2, -3}, {2 + std::sqrt(13.0), 0}, {2 - std::sqrt(13.0), 0}};
    // An equation may carry a constant factor, so the values are divided by the one at the centre
    // (2, 0). The assertion below rules out a division by nearly zero.
    const double scale = std::fabs(LeftSideAt(equation, 2, 0));
    ASSERT_GT(scale, 1e-9);
    for (auto const& q : on) EXPECT_NEAR(LeftSideAt(equation, q[0], q[1]) / scale, 0.0, 1e-9) << q[0] << "," << q[1];
    // (6, 6) is well outside: 16/13 + 36/9 - 1 is about 4.2, against 1 in size at the centre.
    EXPECT_GT(std::fabs(LeftSideAt(equation, 6, 6)) / scale, 0.5);
    // A circle has no conic value of its own here.
    SCGObject circle = engine.AddCircle(f1, f2, false);
    EXPECT_EQ(Value(engine.EllipseEquation(circle)), 0.0);
}

TEST(GeometryEngineMeasurements, ArcLengthOfACurveArc) {
    GeometryEngine engine;
    SCGObject centre = ExactPoint(engine, 1, 2), rim = ExactPoint(engine, 4, 2);
    SCGObject circle = engine.AddCircle(centre, rim, false);
    bool added = false;
    SCGObject arc = engine.AddCurveArc(circle, added);
    ASSERT_TRUE(added);
    auto* approximation = dynamic_cast<SymGCurveApproximation*>(arc.get());
    ASSERT_TRUE(approximation);
    // From angle 5 round to angle 1: the arc wraps through 2 pi.
    struct Case {
        // The length is the radius 3 times the angle swept counterclockwise. From 5 to 1 the sweep
        // is 1 + 2 pi - 5, about 2.28, so the length is about 6.85.
        double from, to, length;
    } const cases[] = {{0, 2, 6}, {1, 1.5, 1.5}, {5, 1, 3 * (1 + 2 * kPi - 5)}};
    for (Case const& c : cases) {
        // The same arc object is changed in place each round, so the measurements have to work
        // from its current fields.
        approximation->start = SymScalar(SCReal(c.from));
        approximation->end = SymScalar(SCReal(c.to));
        approximation->end_given = true;
        EXPECT_NEAR(Value(engine.MeasureArcLength(arc)), c.length, 1e-12) << c.from;
        EXPECT_NEAR(Value(engine.MeasureLength(arc)), c.length, 1e-12) << c.from;
        EXPECT_NEAR(engine.MeasureArcLengthNumeric(arc).AsDouble(), c.length, 1e-12) << c.from;
        EXPECT_NEAR(engine.MeasureLengthNumeric(arc).AsDouble(), c.length, 1e-12) << c.from;
    }
    // Only an arc has an arc length; a chain of points on the curve, a circle or nothing give 0.
    SCGObject chain = engine.AddCurveApproximation(circle, SymScalar(4), true, added);
    ASSERT_TRUE(added);
    EXPECT_EQ(Value(engine.MeasureArcLength(chain)), 0.0);
    EXPECT_EQ(Value(engine.MeasureArcLength(circle)), 0.0);
    EXPECT_EQ(Value(engine.MeasureArcLength(SCGObject())), 0.0);
    EXPECT_EQ(engine.MeasureArcLengthNumeric(circle).AsDouble(), 0.0);
}
