// Seeded rational triangles with exact side lengths: the model's circumradius,
// area and the angle at a corner by the sine and by the cosine rule, compared
// with sympy's triangle to 1e-12.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>

#include <unistd.h>

#include "../frontend/ProcessRunner.h"
#include "SymGeomFigureTestSupport.h"
#include "algebra/SymScalar.h"
#include "geometry/edgeConstraint.h"

namespace {

using sym_geom_figure_test::Figure;

// Each line: the corners S, A, B as rationals, then ours: circumradius, area,
// the sine-rule and cosine-rule angles from S-A to S-B with the orientation
// flags undone.
constexpr char const* kChecker = R"PY(
import sys
from sympy import Point, Triangle, Rational, N
failures = 0
for line in sys.stdin:
    f = line.split()
    c = [Rational(t) for t in f[:6]]
    S, A, B = Point(c[0], c[1]), Point(c[2], c[3]), Point(c[4], c[5])
    t = Triangle(S, A, B)
    theirs = [t.circumradius, abs(t.area), t.angles[S], t.angles[S]]
    for ours, exact in zip(f[6:10], theirs):
        e = float(N(exact, 30))
        if abs(float(ours) - e) > 1e-12 * max(1.0, abs(e)):
            failures += 1
            print('mismatch: ' + line.strip() + ' expected ' + repr(e))
            break
print('checked' if failures == 0 else 'failed')
)PY";

std::string Number(double x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", x);
    return buffer;
}

struct Rat {
    int n, d;
    double value() const { return static_cast<double>(n) / d; }
    std::string text() const { return std::to_string(n) + "/" + std::to_string(d); }
};

// The exact length of the vector (x, y) with x = xn/den, y = yn/den.
SymScalar Length(long xn, long yn, long den) {
    return sqrt(SymScalar(static_cast<int>(xn * xn + yn * yn))) / SymScalar(static_cast<int>(den));
}

// Undoes the orientation step for the temporary angle edge from s1 to s2.
double Unoriented(gobject* s1, gobject* s2, double angle) {
    gangle probe(s1, s2, SCReal(0), false, true);
    if (!(probe.flags() & gangle::kTurningSense)) angle = -angle;
    if (probe.flags() & gangle::kSameDirection) angle -= M_PI;
    return angle;
}

TEST(SymGeomTriangleSympy, TriangleQuantitiesMatchSympy) {
    if (access("/usr/bin/python3", X_OK) != 0 ||
        RunProcess("/usr/bin/python3", {"-c", "import sympy"}, "").exitStatus != 0)
        GTEST_SKIP() << "python3 with sympy is missing";

    std::mt19937 engine(48);
    // Integers, halves and thirds: whole numbers of sixths.
    auto coordinate = [&engine] {
        return Rat{static_cast<int>(engine() % 41) - 20, 1 + static_cast<int>(engine() % 3)};
    };
    std::ostringstream cases;
    int written = 0;
    while (written < 200) {
        Rat c[6];
        for (Rat& r : c) r = coordinate();
        long v[6];
        for (int i = 0; i < 6; ++i) v[i] = c[i].n * (6 / c[i].d);
        long ax = v[2] - v[0], ay = v[3] - v[1], bx = v[4] - v[0], by = v[5] - v[1];
        long cross = ax * by - ay * bx;
        if (cross == 0) continue;

        Figure f;
        gobject* S = f.Point(c[0].value(), c[1].value());
        gobject* A = f.Point(c[2].value(), c[3].value());
        gobject* B = f.Point(c[4].value(), c[5].value());
        gobject* s1 = f.Segment(S, A);
        gobject* s2 = f.Segment(B, S);
        f.model.AddDistance(S, A, Length(ax, ay, 6));
        f.model.AddDistance(S, B, Length(bx, by, 6));
        f.model.AddDistance(A, B, Length(bx - ax, by - ay, 6));
        // Unsigned distances of each far end from the other segment's line.
        long a_cross = cross < 0 ? -cross : cross;
        f.model.AddDistance(A, s2, SymScalar(static_cast<int>(a_cross)) / (SymScalar(6) * Length(bx, by, 1)));
        f.model.AddDistance(B, s1, SymScalar(static_cast<int>(a_cross)) / (SymScalar(6) * Length(ax, ay, 1)));

        SymScalar radius, area, sine, cosine;
        ASSERT_TRUE(f.model.FindCircumcircleRadius(S, A, B, radius));
        ASSERT_TRUE(f.model.FindArea(A, B, S, area));
        ASSERT_TRUE(f.model.FindAngleFromSineRule(s1, s2, sine));
        ASSERT_TRUE(f.model.FindAngleFromCosineRule(s1, s2, cosine));
        for (Rat const& r : c) cases << r.text() << ' ';
        cases << Number(radius.RealValue().AsDouble()) << ' ' << Number(area.RealValue().AsDouble()) << ' '
              << Number(Unoriented(s1, s2, sine.RealValue().AsDouble())) << ' '
              << Number(Unoriented(s1, s2, cosine.RealValue().AsDouble())) << '\n';
        ++written;
    }
    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kChecker}, cases.str(), false, 300);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "checked\n") << result.out;
}

} // namespace
