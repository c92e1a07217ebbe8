// Seeded random line and circle equation edges with coefficients in square
// roots: sympy rebuilds the line and the circle from the printed symbolic
// coefficients, and they must match the numeric line at unit normal and the
// numeric circle that the edges take from the cached values, to 1e-12.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>

#include "../frontend/ProcessRunner.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymEquationEdges.h"

namespace {

// Each input row is split on '|': the kind, three printed coefficients a, b, c, then the numeric
// values. A line is rebuilt from its points at x = 0 and x = 1, or from x = -c/a when b is zero,
// which would make that division fail. The tolerance is absolute up to magnitude 1 and relative
// above it. The last word printed is 'checked' only if no row failed.
constexpr char const* kChecker = R"PY(
import sys
from sympy import Point, Line, Circle, sqrt, symbols, N, sign
from sympy.parsing.sympy_parser import parse_expr, standard_transformations, implicit_multiplication_application
X, Y = symbols('X Y')
transformations = standard_transformations + (implicit_multiplication_application,)
def read(text):
    return parse_expr(text.replace('^', '**'), local_dict={'X': X, 'Y': Y}, transformations=transformations)
def close(ours, theirs):
    theirs = float(N(theirs, 40))
    return abs(ours - theirs) <= 1e-12 * max(1.0, abs(theirs))
failures = 0
for row in sys.stdin:
    f = row.rstrip('\n').split('|')
    a, b, c = (read(t) for t in f[1:4])
    numeric = [float(t) for t in f[4:]]
    if f[0] == 'line':
        if N(b, 40) != 0:
            line = Line(Point(0, -c / b), Point(1, -(a + c) / b))
        else:
            line = Line(Point(-c / a, 0), Point(-c / a, 1))
        A, B, C = line.coefficients
        norm = sqrt(A * A + B * B)
        # The numeric line points the way of the printed normal (a, b).
        s = sign(N(A * a + B * b, 40))
        ok = all(close(x, s * t / norm) for x, t in zip(numeric, (A, B, C)))
    else:
        circle = Circle(X**2 + Y**2 + a * X + b * Y + c, x=X, y=Y)
        ok = all(close(x, t) for x, t in zip(numeric, (circle.center.x, circle.center.y, circle.radius)))
    if not ok:
        failures += 1
        print('mismatch: ' + row.strip())
print('checked' if failures == 0 else 'failed')
)PY";

// The checker itself turns '^' into '**' and accepts implied multiplication, so the printed form
// is sent unchanged.
std::string Text(SymScalar const& x) {
    CEString s = x.AsString(15);
    return std::string(s.begin(), s.end());
}

// Seventeen significant digits bring a double back exactly, so the text adds no error of its own
// to the 1e-12 comparison.
std::string Number(SCReal const& x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", x.AsDouble());
    return buffer;
}

TEST(SymEquationEdgesSympy, SympyRebuildsLinesAndCirclesFromPrintedCoefficients) {
    // Without the interpreter or sympy there is nothing to compare against, so the test is skipped
    // and does not fail.
    if (access("/usr/bin/python3", X_OK) != 0 ||
        RunProcess("/usr/bin/python3", {"-c", "import sympy"}, "").exitStatus != 0)
        GTEST_SKIP() << "python3 with sympy is missing";

    std::mt19937 rng(4747);
    // The cast comes before the subtraction because rng() is unsigned: a remainder of 3 must give
    // -6, not a huge wrapped number. The range is -9 to 9.
    auto small = [&rng] { return static_cast<int>(rng() % 19) - 9; };
    auto positive = [&rng] { return 1 + static_cast<int>(rng() % 7); };
    // p/q + sqrt(k): a number that prints exactly.
    auto coefficient = [&] { return SymScalar(small()) / SymScalar(positive()) + sqrt(SymScalar(positive())); };
    std::ostringstream cases;
    // The counter moves only after a usable line was drawn, so a rejected draw is replaced and 20
    // lines and 20 circles are written.
    for (int written = 0; written < 20;) {
        // A coefficient can vanish, as -2/1 + sqrt(4) does, so both normal components may be zero
        // at once.
        SymLine symbolic(coefficient(), coefficient(), coefficient(), false);
        // A line needs a normal.
        if (std::fabs(symbolic.normal.x().RealValue().AsDouble()) +
                std::fabs(symbolic.normal.y().RealValue().AsDouble()) <
            1e-8)
            continue;
        ++written;
        SymLineEquation line(nullptr, symbolic, SymScalar(0), false);
        // The numeric line is set from the cached values of the very components printed below, so
        // both halves of the row describe the same coefficients.
        SCReal values[3];
        for (int i = 0; i < 3; ++i) values[i] = line.SymbolicComponentValue(i).RealValue();
        line.SetRealValue(values);
        s_line l = line.as_line();
        cases << "line|" << Text(line.SymbolicComponentValue(0)) << '|' << Text(line.SymbolicComponentValue(1)) << '|'
              << Text(line.SymbolicComponentValue(2)) << '|' << Number(l.normal.x) << '|' << Number(l.normal.y) << '|'
              << Number(l.c) << '\n';

        // Centre (p/q, p'/q'), radius sqrt(k) + 1.
        SymScalar u = SymScalar(small()) / SymScalar(positive());
        SymScalar v = SymScalar(small()) / SymScalar(positive());
        // The square root is at least 1, so the radius is at least 2 and the circle never
        // degenerates.
        SymScalar r = sqrt(SymScalar(positive())) + SymScalar(1);
        SymCircle k;
        k.center = SymPoint(u, v);
        k.radius = r;
        // These come from expanding (x - u)^2 + (y - v)^2 = r^2. For u = 1, v = 2, r = 3 they are
        // -2, -4 and 1 + 4 - 9 = -4.
        k.setcoefficients(SymScalar(-2) * u, SymScalar(-2) * v, u * u + v * v - r * r);
        SymCircleEquation circle(nullptr, k, SymScalar(0));
        for (int i = 0; i < 3; ++i) values[i] = circle.SymbolicComponentValue(i).RealValue();
        circle.SetRealValue(values);
        s_circle c = circle.as_circle();
        cases << "circle|" << Text(circle.SymbolicComponentValue(0)) << '|' << Text(circle.SymbolicComponentValue(1))
              << '|' << Text(circle.SymbolicComponentValue(2)) << '|' << Number(c.centre.x) << '|' << Number(c.centre.y)
              << '|' << Number(c.radius) << '\n';
    }
    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kChecker}, cases.str(), false, 120);
    // A Python exception ends the script with a nonzero status, and its traceback is then shown
    // from stderr.
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Mismatch rows are printed before the last word, so an exact comparison also rejects output
    // that holds any of them.
    EXPECT_EQ(result.out, "checked\n") << result.out << cases.str();
}

} // namespace
