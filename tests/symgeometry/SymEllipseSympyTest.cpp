// Rational conics in standard position, turned by Pythagorean cosines and
// moved: foci, area and the parabola's focus against sympy's; the dual of a
// fully symbolic form against sympy's adjugate.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include <unistd.h>

#include "../frontend/ProcessRunner.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "base/Utility.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"

namespace {

// Reads one case per line from stdin, with fields split at '|'. A conic line holds its kind, the
// centre h and k, the cosine and sine as exact fractions, and the shape: a and b followed by two
// foci and the area, or the focal distance followed by the focus. Sympy builds the shape in
// standard position and turn() rotates and moves its foci, so the expected values do not depend on
// the C++ formulas. The two foci may come in either order. A dual line holds six expressions, each
// of which must simplify to the adjugate's entry.
constexpr char const* kChecker = R"PY(
import sys
from sympy import Point, Ellipse, Parabola, Line, Rational, Matrix, symbols, simplify, expand, N, pi
from sympy.parsing.sympy_parser import parse_expr
failures = 0
def turn(p, c, s, h, k):
    return (c * p[0] - s * p[1] + h, s * p[0] + c * p[1] + k)
def close(x, y):
    return abs(float(x) - float(y)) <= 1e-12 * max(1.0, abs(float(y)))
for line in sys.stdin:
    f = line.rstrip('\n').split('|')
    kind = f[0]
    if kind == 'dual':
        a, b, c, d, e, g = symbols('a b c d e g')
        M = Matrix([[a, c, d], [c, b, e], [d, e, g]]).adjugate()
        want = [M[0, 0], M[1, 1], M[0, 1], M[0, 2], M[1, 2], M[2, 2]]
        names = {n: v for n, v in zip('abcdeg', (a, b, c, d, e, g))}
        ok = all(simplify(parse_expr(t.replace('^', '**'), local_dict=names) - w) == 0 for t, w in zip(f[1:7], want))
    else:
        h, k = Rational(f[1]), Rational(f[2])
        c, s = Rational(f[3]), Rational(f[4])
        got = [float(x) for x in f[5:]]
        if kind == 'parabola':
            focal = Rational(f[5])
            par = Parabola(Point(0, focal), Line(Point(-1, -focal), Point(1, -focal)))
            want = list(turn(par.focus, c, s, h, k))
            ok = all(close(x, y) for x, y in zip(got[1:3], want))
        else:
            a, b = Rational(f[5]), Rational(f[6])
            if kind == 'ellipse':
                shape = Ellipse(Point(0, 0), a, b)
                foci = shape.foci
                area = shape.area
            else:
                from sympy import sqrt
                cf = sqrt(a**2 + b**2)
                foci = (Point(-cf, 0), Point(cf, 0))
                area = -pi * a * b
            want = []
            for q in foci:
                want += list(turn(q, c, s, h, k))
            fs = [want[0:2], want[2:4]]
            gs = [got[2:4], got[4:6]]
            same = all(close(x, y) for x, y in zip(gs[0] + gs[1], fs[0] + fs[1]))
            swapped = all(close(x, y) for x, y in zip(gs[0] + gs[1], fs[1] + fs[0]))
            ok = (same or swapped) and close(got[6], N(area, 30))
    if not ok:
        failures += 1
        print('mismatch: ' + line.strip())
print('checked' if failures == 0 else 'failed')
)PY";

// Seventeen significant digits are enough to read a double back unchanged, so printing adds no
// error to the checker's 1e-12 comparison.
std::string Number(SymScalar const& x) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", x.RealValue().AsDouble());
    return buffer;
}

// Divides as symbolic scalars; a plain int division would turn 3/5 into 0.
SymScalar Q(int p, int q) { return SymScalar(p) / SymScalar(q); }

TEST(SymEllipseSympy, FociAreaAndDualMatchSympy) {
    // Two probes, for the interpreter and for the sympy import, so a machine lacking either one
    // skips the test instead of failing it.
    if (access("/usr/bin/python3", X_OK) != 0 ||
        RunProcess("/usr/bin/python3", {"-c", "import sympy"}, "").exitStatus != 0)
        GTEST_SKIP() << "python3 with sympy is missing";
    // A rotation with cosine c/n and sine s/n. Every entry needs c^2 + s^2 = n^2, as in 9 + 16 =
    // 25; otherwise the matrix would also scale, and the checker's foci would be off.
    struct Turn {
        int c, s, n;
    };
    Turn turns[] = {{1, 0, 1}, {3, 4, 5}, {-5, 12, 13}, {8, -15, 17}};
    int centres[][2] = {{0, 0}, {2, -3}, {-1, 4}};
    int axes[][2] = {{5, 3}, {2, 7}, {4, 1}};
    std::ostringstream cases;
    for (Turn const& t : turns)
        for (auto const& o : centres)
            for (auto const& ab : axes) {
                SymPoint origin{SymScalar{o[0]}, SymScalar{o[1]}};
                // Fields common to the three kinds of line. Centre (2, -3) with the turn {3, 4, 5}
                // gives "2|-3|3/5|4/5", which the checker parses as exact rationals.
                std::string head = std::to_string(o[0]) + '|' + std::to_string(o[1]) + '|' + std::to_string(t.c) + '/' +
                                   std::to_string(t.n) + '|' + std::to_string(t.s) + '/' + std::to_string(t.n);
                for (conic_type type : {ellipse_type, hyperbola_type}) {
                    int a = ab[0], b = ab[1];
                    // The end of the first axis: centre plus a times the turned x direction.
                    // Centre (2, -3), a = 5 and the turn {3, 4, 5} give (5, 1).
                    SymPoint axis(SymScalar(o[0]) + Q(a * t.c, t.n), SymScalar(o[1]) + Q(a * t.s, t.n));
                    SymScalar size = type == ellipse_type ? SymScalar(b * b) : SymScalar(-b * b);
                    SymEllipse by_points(nullptr, origin, axis, size, type);
                    // The same conic from its coefficients: foci from the equation.
                    SymEllipse e(nullptr, by_points.A, by_points.B, by_points.C, by_points.D, by_points.E, by_points.F);
                    SymPoint p = origin, q = origin;
                    e.get_foci(p, q);
                    cases << (type == ellipse_type ? "ellipse|" : "hyperbola|") << head << '|' << a << '|' << b << '|'
                          << Number(p.x()) << '|' << Number(p.y()) << '|' << Number(q.x()) << '|' << Number(q.y())
                          << '|' << Number(by_points.area()) << '\n';
                }
                int focal = ab[1];
                // The checker's parabola opens along y, so the focus is the turned point (0,
                // focal), which is focal times (-s, c)/n. With focal = 3, centre (0, 0) and {3, 4,
                // 5} it is (-12/5, 9/5).
                SymPoint focus(SymScalar(o[0]) - Q(focal * t.s, t.n), SymScalar(o[1]) + Q(focal * t.c, t.n));
                SymEllipse by_points(nullptr, focus, origin);
                SymEllipse e(nullptr, by_points.A, by_points.B, by_points.C, by_points.D, by_points.E, by_points.F);
                SymPoint f = origin, v = origin;
                e.get_focus_vertex(f, v);
                cases << "parabola|" << head << '|' << focal << '|' << Number(f.x()) << '|' << Number(f.y()) << '\n';
            }
    // The names have to match the symbols the checker declares, with g and not f as the last one.
    // Only the expression text is sent, so the numbers given here do not enter the comparison.
    SymQuadraticForm form(nullptr, SymScalar(CEString("a"), SCReal(2), false),
                          SymScalar(CEString("b"), SCReal(3), false), SymScalar(CEString("c"), SCReal(5), false),
                          SymScalar(CEString("d"), SCReal(7), false), SymScalar(CEString("e"), SCReal(11), false),
                          SymScalar(CEString("g"), SCReal(13), false));
    SymQuadraticForm dual(nullptr);
    form.Dual(dual);
    cases << "dual";
    // Same order as the want list in the checker, which pairs the entries by position.
    int at[6][2] = {{0, 0}, {1, 1}, {0, 1}, {0, 2}, {1, 2}, {2, 2}};
    for (auto const& ij : at) cases << '|' << toUTF8(dual.entry(ij[0], ij[1]).AsString(15));
    cases << '\n';
    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kChecker}, cases.str(), false, 120);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Each mismatch prints a line of its own, so output of exactly "checked" means that no case
    // failed; the input is added to the message so that a case can be replayed.
    EXPECT_EQ(result.out, "checked\n") << result.out << cases.str();
}

} // namespace
