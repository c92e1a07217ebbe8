// Seeded simple polygons with rational vertices: the exact area, centroid and
// second moments must equal python's exact fractions, the vertex angles
// math.atan2, and the printed area read back by sympy our number.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/MomentCalculator.h"
#include "mathlayout/MathDisplayStyle.h"
#include "symgeometry/SymCoregeom.h"

namespace {

// Measures 300 polygons with exact vertices and has a Python script recompute the results on its
// own. For each polygon the test makes a new engine, adds the vertices through Exact and writes
// one row: the vertices, six exact values, the vertex angles and the area printed through
// ReturnAs. The script picks these fields by position, f[0] to f[8], so the order of the writes
// and the script have to change together. Without sympy only the last field goes unchecked.
constexpr char const* kPython = "/usr/bin/python3";
constexpr double kPi = 3.14159265358979323846;

// A character outside ASCII becomes '?', which Fraction cannot parse, so in an exact field it
// makes the script fail instead of passing unnoticed.
std::string Narrow(CEString const& s) {
    std::string out;
    for (wchar_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

std::string Text(SymScalar const& x) { return Narrow(x.AsString(15)); }

std::string Number(SymScalar s) {
    s.RefreshRealValue();
    std::ostringstream out;
    // 17 significant digits are enough for Python to read back the same double. With the default
    // of 6 the 1e-12 tolerance on the angles could not be met.
    out.precision(17);
    out << s.RealValue().AsDouble();
    return out.str();
}

// splitmix64: the same draws on every platform.
struct Draw {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1 and needs n > 0. The remainder is taken in unsigned arithmetic, so the
    // result cannot be negative.
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
};

// Kept as drawn and not reduced, for example 4/6, which Fraction reduces on the Python side. den
// is 1 to 7, and num may be 0 or negative.
struct Rational {
    int num, den;
};

// Vertices in angular order about the origin, one per sector, so that the
// polygon is simple; coordinates are fractions with denominators up to 7.
std::vector<std::pair<Rational, Rational>> RandomPolygon(Draw& draw) {
    const int n = 3 + draw.Below(8);
    std::vector<std::pair<Rational, Rational>> points;
    for (int k = 0; k < n; ++k) {
        // Vertex k lies between 0.15 and 0.85 of the way through sector k, at a radius from 1 to
        // 9.99.
        const double angle = 2 * kPi * (k + 0.15 + 0.7 * draw.Below(1000) / 1000.0) / n;
        const double radius = 1 + draw.Below(900) / 100.0;
        const int dx = 1 + draw.Below(7), dy = 1 + draw.Below(7);
        // The numerator is rounded, not the coordinate: 2.4 with denominator 5 becomes 12/5, with
        // denominator 1 it becomes 2. This moves a coordinate by at most half of 1/dx or 1/dy.
        points.push_back({{static_cast<int>(std::lround(radius * std::cos(angle) * dx)), dx},
                          {static_cast<int>(std::lround(radius * std::sin(angle) * dy)), dy}});
    }
    if (draw.Below(2)) std::reverse(points.begin(), points.end());
    return points;
}

// Divides two integer scalars. Passing the quotient as a double would turn 1/3 into a rounded
// number, which the script's exact comparison does not tolerate.
SymScalar Exact(Rational r) { return SymScalar(r.num) / SymScalar(r.den); }

constexpr char const* kChecker = R"PY(
import sys, math
from fractions import Fraction as F
try:
    import sympy
    from sympy.parsing.sympy_parser import parse_expr, standard_transformations, convert_xor
except ImportError:
    sympy = None
failures = 0
rows = 0
def close(a, b, tol):
    return abs(a - b) <= tol * (1 + abs(b))
for row in sys.stdin:
    f = row.rstrip('\n').split('|')
    rows += 1
    p = [tuple(F(v) for v in xy.split(',')) for xy in f[0].split(';')]
    n = len(p)
    a = sx = sy = ix = iy = ixy = F(0)
    for i in range(n):
        (x0, y0), (x1, y1) = p[i], p[(i + 1) % n]
        t = x0 * y1 - x1 * y0
        a += t
        sx += (x0 + x1) * t
        sy += (y0 + y1) * t
        ix += t * (y0 * y0 + y0 * y1 + y1 * y1)
        iy += t * (x0 * x0 + x0 * x1 + x1 * x1)
        ixy += t * (x0 * y1 + 2 * x0 * y0 + 2 * x1 * y1 + x1 * y0)
    area = a / 2
    cx, cy = sx / (3 * a), sy / (3 * a)
    # The sums take the sign of the turning; the product moment keeps a sign of its own.
    turning = 1 if area > 0 else -1
    exact = [abs(area), cx, cy, abs(ix / 12 - area * cy * cy), abs(iy / 12 - area * cx * cx),
             turning * (ixy / 24 - area * cx * cy)]
    ours = [F(v.strip('()')) for v in f[1:7]]
    bad = []
    if ours != exact:
        bad.append('exact %s ours %s' % ([str(v) for v in exact], f[1:7]))
    angles = [float(v) for v in f[7].split(',')]
    for i in range(n):
        (ux, uy), (bx, by), (wx, wy) = p[i - 1], p[i], p[(i + 1) % n]
        u = (float(ux - bx), float(uy - by))
        w = (float(wx - bx), float(wy - by))
        want = abs(math.atan2(u[0] * w[1] - u[1] * w[0], u[0] * w[0] + u[1] * w[1]))
        if not close(angles[i], want, 1e-12):
            bad.append('angle %d: %r against %r' % (i, angles[i], want))
    if sympy is not None:
        value = parse_expr(f[8], transformations=standard_transformations + (convert_xor,))
        if not close(float(value), float(exact[0]), 1e-12):
            bad.append('string %s reads %r' % (f[8], float(value)))
    if bad:
        failures += 1
        print(f[0] + ': ' + '; '.join(bad))
print('checked %d' % rows if failures == 0 else 'failed')
)PY";

TEST(GeometryEngineMeasurementOracle, RationalPolygonsMatchExactFractions) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 is not installed";
    Draw draw{20261215};
    std::ostringstream rows;
    constexpr int kPolygons = 300;
    // The calculators are shared by all polygons and engines, so nothing from one MeasureMoment
    // call may carry over into the next.
    IxCalculator ix;
    IyCalculator iy;
    IxyCalculator ixy;
    for (int i = 0; i < kPolygons; ++i) {
        GeometryEngine engine;
        const auto points = RandomPolygon(draw);
        std::vector<SCGObject> vertices;
        gob_list list;
        std::string coordinates;
        for (auto const& [x, y] : points) {
            SymScalar sx = Exact(x), sy = Exact(y);
            vertices.push_back(engine.AddPoint(sx, sy, false));
            list.add(vertices.back().get());
            coordinates += (coordinates.empty() ? "" : ";") + std::to_string(x.num) + "/" + std::to_string(x.den) +
                           "," + std::to_string(y.num) + "/" + std::to_string(y.den);
        }
        const SymScalar area = engine.MeasureArea(list);
        const SymVector centroid = engine.MeasureCentroid(list);
        rows << coordinates << '|' << Text(area) << '|' << Text(centroid.x()) << '|' << Text(centroid.y()) << '|'
             << Text(engine.MeasureMoment(list, &ix)) << '|' << Text(engine.MeasureMoment(list, &iy)) << '|'
             << Text(engine.MeasureMoment(list, &ixy)) << '|';
        const size_t n = vertices.size();
        // Adding n before subtracting 1 keeps the unsigned index from wrapping: for k = 0 and n =
        // 5 it is 4. The angle is the unsigned one between the two neighbours, at most pi, so a
        // reflex corner does not give its interior angle.
        for (size_t k = 0; k < n; ++k)
            rows << (k ? "," : "")
                 << Number(engine.MeasureAngle(vertices[(k + n - 1) % n], vertices[k], vertices[(k + 1) % n]));
        CEString printed;
        ASSERT_TRUE(GeometryEngineNameBasedInterface::ReturnAs(SymExpression(area), printed, CEString(L"string"), 3,
                                                               MathDisplayStyle()));
        rows << '|' << Narrow(printed) << '\n';
    }
    ProcessResult result = RunProcess(kPython, {"-c", kChecker}, rows.str(), false, 600);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Equality with the single count line also catches missing rows and mismatches the script
    // prints.
    EXPECT_EQ(result.out, "checked " + std::to_string(kPolygons) + "\n") << result.out;
}

} // namespace
