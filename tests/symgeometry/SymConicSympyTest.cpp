// Exact conic equations read by sympy: the conic through five integer points
// is the five-point determinant up to a factor, and a parabola from its
// focus and vertex has every point as far from the focus as from the
// directrix.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../frontend/ProcessRunner.h"
#include "SymConicTangentSupport.h"
#include "geometry/edgeEquation.h"
#include "symgeometry/SymConstructCentralConic.h"
#include "symgeometry/SymGConic.h"

using namespace conic_tangent_test;

namespace {

// Writes exact conic equations as text and lets sympy judge them. Random integer points go through
// the five point step, and random focus and vertex pairs through a parabola object; each accepted
// case becomes one line holding its kind, the equation and the integer inputs. After both loops a
// single Python process reads all the lines, rebuilds the expected polynomial from the inputs and
// compares coefficients up to a common factor.
std::string Text(SymScalar x) {
    // Intermediate variables have to go before printing, since the checker knows only X and Y and
    // counts an equation with other symbols as a mismatch.
    x.SubstituteIntermediateVariables();
    std::string out;
    for (wchar_t c : x.AsString(15)) {
        if (c < 0x80) out += char(c);
        else out += c == 0x3c0 ? "pi" : "?";
    }
    return out;
}

// Both coefficient lists are divided by their entry of largest size, so 2X^2 + 2Y^2 - 2 equals X^2
// + Y^2 - 1. For the parabola, (dx, dy) mirrors the focus in the vertex and lies on the directrix:
// focus (0, 1) and vertex (0, 0) give (0, -1), and the wanted polynomial becomes X^2 - 4Y.
constexpr char const* kChecker = R"PY(
import sys
from sympy import symbols, expand, Matrix, Poly, Rational, sqrt, N
from sympy.parsing.sympy_parser import parse_expr, standard_transformations, implicit_multiplication_application
X, Y = symbols('X Y')
transformations = standard_transformations + (implicit_multiplication_application,)
def read(text, values):
    names = {'X': X, 'Y': Y}
    names.update(values)
    sides = text.replace('^', '**').replace('\u03c0', 'pi').split('=')
    parsed = [parse_expr(t, local_dict=names, transformations=transformations) for t in sides]
    return parsed[0] - parsed[1] if len(parsed) == 2 else parsed[0]
def proportional(e, want):
    p, q = Poly(expand(e), X, Y), Poly(expand(want), X, Y)
    if p.free_symbols_in_domain or q.free_symbols_in_domain or q.is_zero or p.is_zero:
        return False
    monoms = sorted(set(p.monoms()) | set(q.monoms()))
    a = [complex(N(p.coeff_monomial(k), 30)).real for k in monoms]
    b = [complex(N(q.coeff_monomial(k), 30)).real for k in monoms]
    sa, sb = max(a, key=abs), max(b, key=abs)
    return all(abs(x / sa - y / sb) <= 1e-9 for x, y in zip(a, b))
failures = 0
for line in sys.stdin:
    f = line.rstrip('\n').split('|')
    e = read(f[1], {})
    if f[0] == 'five':
        pts = [(Rational(a), Rational(b)) for a, b in (q.split(':') for q in f[2].split(','))]
        rows = [[X**2, X*Y, Y**2, X, Y, 1]] + [[x**2, x*y, y**2, x, y, 1] for x, y in pts]
        want = Matrix(rows).det()
    else:
        fx, fy, vx, vy = (Rational(v) for v in f[2].split(','))
        ux, uy = fx - vx, fy - vy
        dx, dy = 2 * vx - fx, 2 * vy - fy
        want = ((X - fx)**2 + (Y - fy)**2) * (ux**2 + uy**2) - ((X - dx) * ux + (Y - dy) * uy)**2
    if not proportional(e, want):
        failures += 1
        print('mismatch: ' + line.strip())
print('checked' if failures == 0 else 'failed')
)PY";

// The cross product of b - a and c - a is exact in integers. It is also zero when two of the
// points coincide, so duplicates are rejected too.
bool Collinear(int const* a, int const* b, int const* c) {
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) == 0;
}

TEST(SymConicSympy, FivePointConicsAndParabolasFromFocusAndVertex) {
    if (access("/usr/bin/python3", X_OK) != 0 ||
        RunProcess("/usr/bin/python3", {"-c", "import sympy"}, "").exitStatus != 0)
        GTEST_SKIP() << "python3 with sympy is missing";
    std::mt19937 random(1708);
    // Gives integers from -6 to 6. The remainder is taken from the raw generator output, whose
    // sequence the standard fixes for a seed, so the cases repeat everywhere.
    auto coordinate = [&random] { return int(random() % 13) - 6; };
    std::ostringstream cases;
    int five = 0;
    while (five < 5) {
        int p[5][2];
        for (auto& q : p) q[0] = coordinate(), q[1] = coordinate();
        bool general = true;
        // All ten triples are tested. Five distinct points with no three on a line determine
        // exactly one conic, and it is not a pair of lines.
        for (int i = 0; i < 5; ++i)
            for (int j = i + 1; j < 5; ++j)
                for (int k = j + 1; k < 5; ++k) general = general && !Collinear(p[i], p[j], p[k]);
        if (!general) continue;
        Scene s;
        SymGEllipse* conic = s.conic(0, 0, 1, 0, 1, ellipse_type);
        std::vector<edge*> on;
        std::ostringstream points;
        for (int i = 0; i < 5; ++i) {
            SymGPoint* q = s.point(p[i][0], p[i][1]);
            on.push_back(s.link(new gon_curve(q, conic)));
            points << (i ? "," : "") << p[i][0] << ':' << p[i][1];
        }
        SymConstructCentralConicOncurve5 step(&s.k, conic, on[0], on[1], on[2], on[3], on[4]);
        ASSERT_TRUE(s.Run(step));
        // A round without a value is not counted; the loop draws new points until five cases are
        // written.
        if (!conic->value_exists()) continue;
        // The pencil's parameter is a variable of the figure: the equation
        // with the present numeric coefficients is the one to compare.
        SymScalar e;
        ASSERT_TRUE(conic->ImplicitEquation(e, false));
        cases << "five|" << Text(e) << '|' << points.str() << '\n';
        ++five;
    }
    int parabolas = 0;
    while (parabolas < 5) {
        int fx = coordinate(), fy = coordinate(), vx = coordinate(), vy = coordinate();
        // A focus equal to the vertex leaves the axis without a direction.
        if (fx == vx && fy == vy) continue;
        Scene s;
        auto number = [&s](int x, int y) {
            SymGPoint* q = s.point(x, y);
            // Stores the integers as exact coordinates, so that the equation can come out in plain
            // numbers, as the checker requires.
            q->SetPoint(SymPoint(SymScalar(x), SymScalar(y)));
            return q;
        };
        auto* parabola = s.add(new SymGCentralConic(&s.k, number(fx, fy), number(vx, vy)));
        SymScalar e;
        ASSERT_TRUE(parabola->ImplicitEquation(e, true));
        cases << "parabola|" << Text(e) << '|' << fx << ',' << fy << ',' << vx << ',' << vy << '\n';
        ++parabolas;
    }
    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kChecker}, cases.str(), false, 300);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The checker prints this one word only when no case failed. Mismatch lines would break the
    // equality, and the message then repeats all the cases.
    EXPECT_EQ(result.out, "checked\n") << result.out << cases.str();
}

} // namespace
