// Numeric measurements (distances, angles, directions, radii, areas,
// perimeters, centroids, coordinates) and the exact second moments of
// polygons, these also against sympy on seeded random polygons.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "EngineTestFigure.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/MomentCalculator.h"

namespace {

// Checks the engine's measurements against numbers worked out by hand, sums done in plain doubles,
// and sympy. The tests build a figure in an engine, call a measuring method and compare either
// doubles within a tolerance or, for the exact moments, the printed text. MomentsOf turns one
// vertex list into three such texts, and the sympy test sends them, one row for each polygon, to a
// single Python process. That process must answer with exactly one count line for the test to
// pass.
constexpr double kPi = 3.14159265358979323846;

std::string Text(SymScalar const& x) {
    std::string out;
    for (wchar_t c : x.AsString(15)) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// The first two coefficients are the line's normal: (0, 1, 0) is horizontal with direction 0, and
// (1, 0, 0) is vertical, as the direction checks below confirm.
SCGObject Line(GeometryEngine& engine, double a, double b, double c) {
    SymScalar sa{SCReal(a)}, sb{SCReal(b)}, sc{SCReal(c)};
    return engine.AddLine(sa, sb, sc, false);
}

// The coordinates enter as integers, and the moment tests rely on results built from them printing
// as fractions such as 1/12.
SCGObject ExactPoint(GeometryEngine& engine, int x, int y) {
    SymScalar sx(x), sy(y);
    return engine.AddPoint(sx, sy, false);
}

TEST(GeometryEngineMeasure, Distances) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    SCGObject centre = figure.Point(1, 1);
    SCGObject rim = figure.Point(3, 1);
    SCGObject circle = engine.AddCircle(centre, rim, false);
    SCGObject inside = figure.Point(1.5, 1);
    // Outside the segment from (0,0) to (3,0): still its line's distance.
    SCGObject beyond = figure.Point(5, -2);
    // A distance to a circle is signed: distance to the centre minus the radius. The point (1.5,
    // 1) is 0.5 from the centre (1, 1) and the radius is 2, which gives 0.5 - 2 = -1.5, in either
    // argument order.
    struct Case {
        SCGObject a, b;
        double distance;
    } const cases[] = {
        {figure.p, figure.q, 3},    {figure.q, figure.r, 5},     {figure.r, figure.line, 3},
        {figure.line, figure.r, 3}, {beyond, figure.segment, 2}, {inside, circle, -1.5},
        {circle, inside, -1.5},     {circle, figure.line, 0},    {circle, figure.other_circle, 0},
    };
    for (Case const& c : cases) EXPECT_NEAR(engine.NumericMeasureDistance(c.a, c.b).AsDouble(), c.distance, 1e-12);
    EXPECT_NEAR(engine.NumericMeasureRadius(circle).AsDouble(), 2, 1e-12);
}

TEST(GeometryEngineMeasure, AnglesAndDirections) {
    GeometryEngine engine;
    SCGObject first = Line(engine, 1, 0, 0);
    SCGObject at60 = Line(engine, std::cos(kPi / 3), std::sin(kPi / 3), 0);
    SCGObject at240 = Line(engine, std::cos(4 * kPi / 3), std::sin(4 * kPi / 3), 0);
    SCGObject upright = Line(engine, 0, 1, 0);
    // The signs orient the two normals, and the expected angle is acos(-s1 * s2 * n1.n2). For
    // normals at 0 and 60 degrees the dot product is 0.5, so (1, -1) gives 60 degrees and (1, 1)
    // gives 120. The line at240 is at60 with its normal reversed, which swaps the two results; at
    // a right angle the signs make no difference.
    struct Case {
        SCGObject second;
        int s1, s2;
        double angle;
    } const cases[] = {
        {at60, 1, -1, kPi / 3},      {at60, 1, 1, 2 * kPi / 3}, {at240, 1, 1, kPi / 3},
        {at240, -1, 1, 2 * kPi / 3}, {upright, 1, 1, kPi / 2},  {upright, 1, -1, kPi / 2},
    };
    for (Case const& c : cases) {
        double const radians = engine.NumericMeasureAngle(first, c.second, c.s1, c.s2, false).AsDouble();
        EXPECT_NEAR(radians, c.angle, 1e-12) << c.s1 << ' ' << c.s2;
        EXPECT_NEAR(engine.NumericMeasureAngle(first, c.second, c.s1, c.s2, true).AsDouble(), c.angle * 180 / kPi,
                    1e-9);
    }
    EXPECT_NEAR(engine.NumericMeasureDirection(upright, false).AsDouble(), 0, 1e-12);
    // The direction is the normal turned back by a quarter turn and kept from going negative: the
    // normal (1, 0) gives (0, -1), reported as 270 degrees and not as -90.
    EXPECT_NEAR(engine.NumericMeasureDirection(first, false).AsDouble(), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(engine.NumericMeasureDirection(first, true).AsDouble(), 270, 1e-9);
}

TEST(GeometryEngineMeasure, AreaPerimeterAndCentroidOfPolygons) {
    GeometryEngine engine;
    SCGObject corners[4] = {ExactPoint(engine, 0, 0), ExactPoint(engine, 1, 0), ExactPoint(engine, 1, 1),
                            ExactPoint(engine, 0, 1)};
    // Area and perimeter must not depend on the vertex order; a signed area sum would give -1 on
    // the clockwise round.
    for (bool clockwise : {false, true}) {
        gob_list square;
        for (int i = 0; i < 4; ++i) square.add(corners[clockwise ? 3 - i : i].get());
        EXPECT_NEAR(engine.MeasureAreaNumeric(square).AsDouble(), 1, 1e-12);
        EXPECT_NEAR(engine.MeasurePerimeterNumeric(square).AsDouble(), 4, 1e-12);
        s_vector const c = engine.MeasureCentroidNumeric(square);
        EXPECT_NEAR(c.x.AsDouble(), 0.5, 1e-12);
        EXPECT_NEAR(c.y.AsDouble(), 0.5, 1e-12);
    }
    // One vertex is a degenerate polygon with a definite answer, exactly 0. An empty list has no
    // answer at all and gives an indeterminate number, which a caller has to test for before using
    // the value.
    gob_list single;
    single.add(corners[2].get());
    EXPECT_EQ(engine.MeasureAreaNumeric(single).AsDouble(), 0);
    EXPECT_EQ(engine.MeasurePerimeterNumeric(single).AsDouble(), 0);
    gob_list empty;
    EXPECT_TRUE(engine.MeasureAreaNumeric(empty).IsIndeterminate());
    EXPECT_TRUE(engine.MeasurePerimeterNumeric(empty).IsIndeterminate());
    s_vector const none = engine.MeasureCentroidNumeric(empty);
    EXPECT_TRUE(none.x.IsIndeterminate());
    EXPECT_TRUE(none.y.IsIndeterminate());
    IxCalculator ix;
    EXPECT_TRUE(engine.MeasureMoment(empty, &ix).RealValue().IsIndeterminate());
}

TEST(GeometryEngineMeasure, Coordinates) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    SymScalar x, y;
    engine.MeasureCoordinates(figure.r, x, y);
    EXPECT_NEAR(x.RealValue().AsDouble(), 0, 1e-12);
    EXPECT_NEAR(y.RealValue().AsDouble(), 4, 1e-12);
    engine.MeasureCoordinates(figure.segment, x, y);
    EXPECT_NEAR(x.RealValue().AsDouble(), 3, 1e-12);
    EXPECT_NEAR(y.RealValue().AsDouble(), 0, 1e-12);
    // A circle leaves the outputs alone. The presets 7 and 8 would be lost if the call wrote a
    // default into them.
    SymScalar kept_x(7), kept_y(8);
    engine.MeasureCoordinates(figure.circle, kept_x, kept_y);
    EXPECT_EQ(Text(kept_x), "7");
    EXPECT_EQ(Text(kept_y), "8");
    SCReal rx(-1), ry(-1);
    engine.MeasureRealCoordinates(figure.q, rx, ry);
    EXPECT_EQ(rx.AsDouble(), 3);
    EXPECT_EQ(ry.AsDouble(), 0);
    // rx still holds 3 from the point q, so this shows that the numeric variant does not change it
    // for a circle either.
    engine.MeasureRealCoordinates(figure.circle, rx, ry);
    EXPECT_EQ(rx.AsDouble(), 3);
}

struct Moments {
    std::string ix, iy, ixy;
};

Moments MomentsOf(GeometryEngine& engine, std::vector<SCGObject> const& vertices) {
    gob_list list;
    for (SCGObject const& v : vertices) list.add(v.get());
    IxCalculator ix;
    IyCalculator iy;
    IxyCalculator ixy;
    return {Text(engine.MeasureMoment(list, &ix)), Text(engine.MeasureMoment(list, &iy)),
            Text(engine.MeasureMoment(list, &ixy))};
}

TEST(GeometryEngineMeasure, MomentsOfTheUnitSquareAndARectangle) {
    GeometryEngine engine;
    std::vector<SCGObject> square = {ExactPoint(engine, 0, 0), ExactPoint(engine, 1, 0), ExactPoint(engine, 1, 1),
                                     ExactPoint(engine, 0, 1)};
    Moments const counter = MomentsOf(engine, square);
    std::reverse(square.begin(), square.end());
    Moments const clockwise = MomentsOf(engine, square);
    for (Moments const& m : {counter, clockwise}) {
        // The moments are taken about the centroid: 1 * 1^3 / 12 = 1/12. About the corner at the
        // origin Ix would be 1/3. The product moment is 0 by symmetry.
        EXPECT_EQ(m.ix, "1/12");
        EXPECT_EQ(m.iy, "1/12");
        EXPECT_EQ(m.ixy, "0");
    }
    // Width 4, height 2, away from the origin: w h^3 / 12 and w^3 h / 12.
    std::vector<SCGObject> rectangle = {ExactPoint(engine, 5, 3), ExactPoint(engine, 9, 3), ExactPoint(engine, 9, 5),
                                        ExactPoint(engine, 5, 5)};
    Moments const r = MomentsOf(engine, rectangle);
    EXPECT_EQ(r.ix, "8/3");
    EXPECT_EQ(r.iy, "32/3");
    EXPECT_EQ(r.ixy, "0");
    // A right triangle with legs b and h along the axes leans from upper left to lower right:
    // its product moment is -b^2 h^2 / 72, in either vertex order.
    double const b = 4, h = 3;
    // b and h convert to the int parameters without loss. As doubles they make the expected value
    // a floating-point division: -16 * 9 / 72 = -2.
    std::vector<SCGObject> triangle = {ExactPoint(engine, 0, 0), ExactPoint(engine, b, 0), ExactPoint(engine, 0, h)};
    for (int order = 0; order < 2; ++order) {
        gob_list list;
        for (SCGObject const& v : triangle) list.add(v.get());
        IxyCalculator ixy;
        EXPECT_DOUBLE_EQ(engine.MeasureMoment(list, &ixy).RealValue().AsDouble(), -b * b * h * h / 72) << order;
        std::reverse(triangle.begin(), triangle.end());
    }
}

// Free vertices make the moment a sum over their coordinates: the number it
// carries must be the moment of the figure, before and after printing.
TEST(GeometryEngineMeasure, MomentOfFreePointsCarriesItsNumber) {
    // A regular octagon about the origin, and one pulled out of shape.
    for (double const shift : {0.0, 0.25}) {
        GeometryEngine engine;
        int const n = 8;
        std::vector<double> xs, ys;
        gob_list list;
        std::vector<SCGObject> points;
        for (int i = 0; i < n; ++i) {
            // Vertex i moves right by shift * i, up to 1.75 for the last one, which breaks the
            // symmetry of the plain octagon.
            xs.push_back(3 * std::cos(2 * kPi * i / n) + shift * i);
            ys.push_back(3 * std::sin(2 * kPi * i / n));
            SymScalar x{SCReal(xs.back())}, y{SCReal(ys.back())};
            points.push_back(engine.AddPoint(x, y, false));
            list.add(points.back().get());
        }
        engine.ResolveConstraints(false);
        // The same sums in doubles: area, first moment and Ix about the origin.
        double a = 0, sy = 0, m = 0;
        for (int i = 0; i < n; ++i) {
            int const j = (i + 1) % n;
            // t is the cross product of an edge's two ends, twice the signed area of its triangle
            // with the origin. Summed up, a is twice the area, sy is six times the area times the
            // centroid's y, and m is twelve times Ix about the origin.
            double const t = xs[i] * ys[j] - xs[j] * ys[i];
            a += t;
            sy += (ys[i] + ys[j]) * t;
            m += (ys[i] * ys[i] + ys[i] * ys[j] + ys[j] * ys[j]) * t;
        }
        // The parallel axis theorem moves Ix to the centroid: area * cy^2 = (a / 2) * (sy / (3 *
        // a))^2 = sy^2 / (18 * a). fabs removes the sign of the vertex order.
        double const expected = std::fabs(m / 12 - sy * sy / (18 * a));
        IxCalculator ix;
        // The second round measures again with the same list and calculator, so state left behind
        // by the first would show. Each round reads the number as returned and once more after
        // refreshing it.
        for (int round = 0; round < 2; ++round) {
            SymScalar moment = engine.MeasureMoment(list, &ix);
            EXPECT_NEAR(moment.RealValue().AsDouble(), expected, 1e-9 * expected) << "round " << round;
            moment.RefreshRealValue();
            EXPECT_NEAR(moment.RealValue().AsDouble(), expected, 1e-9 * expected) << "round " << round;
        }
    }
}

constexpr char const* kPython = "/usr/bin/python3";

// Each row: the vertices, then the three moments the engine gave. sympy's
// polygon computes its own second moments about the centroid, signed by the
// vertex order.
constexpr char const* kMomentChecker = R"PY(
import sys
try:
    from sympy import Rational, Abs, S
    from sympy.geometry import Polygon, Point
except ImportError:
    print('no-sympy')
    sys.exit(0)
failures = 0
rows = 0
for row in sys.stdin:
    f = row.rstrip('\n').split('|')
    rows += 1
    xy = [int(v) for v in f[0].split(',')]
    pts = [Point(xy[i], xy[i + 1]) for i in range(0, len(xy), 2)]
    poly = Polygon(*pts)
    ixx, iyy, ixy = poly.second_moment_of_area(poly.centroid)
    ours = [S(v.replace('^', '**'), rational=True) for v in f[1:4]]
    # sympy's moments take the sign of the vertex order; the product moment keeps a sign of its own.
    turning = 1 if poly.area > 0 else -1
    if ours != [Abs(ixx), Abs(iyy), turning * ixy]:
        failures += 1
        print('mismatch: ' + row.strip() + ' sympy: %s %s %s' % (ixx, iyy, ixy))
print('checked %d' % rows if failures == 0 else 'failed')
)PY";

// A simple polygon: distinct integer points sorted by angle about an
// interior point, so that no two edges cross.
std::vector<std::pair<int, int>> RandomPolygon(std::mt19937& rng) {
    int const n = 3 + static_cast<int>(rng() % 6);
    std::vector<std::pair<int, int>> points;
    while (static_cast<int>(points.size()) < n) {
        // Vertex k falls between 0.2 and 0.8 of the way through sector k of n. With n = 4 the
        // first angle lies from 18 to 72 degrees, so neighbours stay apart and the angles
        // increase.
        double const angle = 2 * kPi * (points.size() + 0.2 + 0.6 * (rng() % 1000) / 1000.0) / n;
        int const radius = 2 + static_cast<int>(rng() % 9);
        std::pair<int, int> p(static_cast<int>(std::lround(radius * std::cos(angle))) + 3,
                              static_cast<int>(std::lround(radius * std::sin(angle))) - 2);
        // Rounding can bring two vertices onto the same integer point. The whole polygon is then
        // started over with the same n, and since the size of points is the sector index, it
        // restarts at sector 0.
        if (std::find(points.begin(), points.end(), p) == points.end()) points.push_back(p);
        else points.clear();
    }
    if (rng() % 2) std::reverse(points.begin(), points.end());
    return points;
}

TEST(GeometryEngineMeasure, MomentsOfRandomPolygonsMatchSympy) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 is not installed";
    GeometryEngine engine;
    std::mt19937 rng(77);
    std::ostringstream rows;
    constexpr int kPolygons = 60;
    for (int i = 0; i < kPolygons; ++i) {
        std::vector<std::pair<int, int>> const points = RandomPolygon(rng);
        std::vector<SCGObject> vertices;
        std::string coordinates;
        for (auto const& [x, y] : points) {
            vertices.push_back(ExactPoint(engine, x, y));
            // The row holds a flat list such as 0,0,4,0,0,3; the script takes the numbers back in
            // pairs.
            coordinates += (coordinates.empty() ? "" : ",") + std::to_string(x) + "," + std::to_string(y);
        }
        Moments const m = MomentsOf(engine, vertices);
        rows << coordinates << '|' << m.ix << '|' << m.iy << '|' << m.ixy << '\n';
    }
    ProcessResult result = RunProcess(kPython, {"-c", kMomentChecker}, rows.str(), false, 600);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The script exits with status 0 when sympy cannot be imported, so the status check above
    // passes and the marker at the start of the output has to be looked for.
    if (result.out.rfind("no-sympy", 0) == 0) GTEST_SKIP() << "sympy is not installed";
    // The count proves that no row was lost; on a mismatch the last line is "failed" and the
    // offending rows appear in the message.
    EXPECT_EQ(result.out, "checked " + std::to_string(kPolygons) + "\n") << result.out;
}

} // namespace
