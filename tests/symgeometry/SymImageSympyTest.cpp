// The equations of seeded circles read by sympy: the parametric equations
// substituted into the implicit one simplify to 0, and the offset curve lies
// at the signed distance d from the circle at twenty parameters.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../frontend/ProcessRunner.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGPoint.h"

namespace {

// ASCII text of an expression, pi spelt out.
std::string Text(SymScalar const& x) {
    std::string out;
    for (wchar_t c : x.AsString(15)) {
        // Any other character becomes '?', which the script cannot parse. An unexpected symbol
        // therefore ends the script with an error and does not slip through as something else.
        if (c < 0x80) out += char(c);
        else out += c == 0x3c0 ? "pi" : "?";
    }
    return out;
}

// A circle record passes when putting X and Y into the implicit equation together simplifies to 0.
// An offset record is sampled at t = 0, 0.314 and so on up to 5.966, just short of a full turn.
// From each point's distance to the centre the radius is taken away: radius 5 and d = -2 need
// points at distance 3. The squared radius arrives as a whole number, so its root is taken at high
// precision.
constexpr char const* kChecker = R"PY(
import sys
from sympy import symbols, simplify, expand_trig, sqrt, Rational, N, Abs
from sympy.parsing.sympy_parser import parse_expr, standard_transformations, implicit_multiplication_application
X, Y, T, t = symbols('X Y T t')
names = {'X': X, 'Y': Y, 'T': T, 't': t}
transformations = standard_transformations + (implicit_multiplication_application,)
def read(text):
    text = text.replace('^', '**').replace('\u03c0', 'pi')
    return parse_expr(text, local_dict=names, transformations=transformations)
failures = 0
for line in sys.stdin:
    f = line.rstrip('\n').split('|')
    if f[0] == 'circle':
        e, x, y = read(f[1]), read(f[2]), read(f[3])
        ok = simplify(expand_trig(e.subs({X: x, Y: y}, simultaneous=True))) == 0
    else:
        cx, cy, r2, d = int(f[1]), int(f[2]), int(f[3]), int(f[4])
        ox, oy = read(f[5]), read(f[6])
        ok = True
        for k in range(20):
            tv = Rational(k * 314, 1000)
            px, py = N(ox.subs(t, tv), 30), N(oy.subs(t, tv), 30)
            signed = N(sqrt((px - cx) ** 2 + (py - cy) ** 2) - sqrt(r2), 30)
            ok = ok and Abs(signed - d) < 1e-9
    if not ok:
        failures += 1
        print('mismatch: ' + line.strip())
print('checked' if failures == 0 else 'failed')
)PY";

TEST(SymImageSympy, CircleEquationsAgreeAndOffsetCurvesKeepTheirDistance) {
    // The first test keeps a missing interpreter from being launched; the second finds one that
    // lacks sympy.
    if (access("/usr/bin/python3", X_OK) != 0 ||
        RunProcess("/usr/bin/python3", {"-c", "import sympy"}, "").exitStatus != 0)
        GTEST_SKIP() << "python3 with sympy is missing";

    std::mt19937 random(1706);
    auto coordinate = [&random] { return int(random() % 21) - 10; };
    std::ostringstream cases;
    std::vector<SCGObject> held;
    for (int written = 0; written < 8;) {
        int cx = coordinate(), cy = coordinate(), px = coordinate(), py = coordinate();
        // Keeps the radius at 4 or more. The offset d goes down to -3, so the inner curve keeps a
        // radius of at least 1. With radius 2 and d = -3 the points would lie at distance 1 on the
        // far side of the centre, and the signed distance would read -1.
        if ((px - cx) * (px - cx) + (py - cy) * (py - cy) < 16) continue;
        auto point = [&held](int x, int y) {
            auto* p = new SymGPoint(nullptr, s_point(SCReal(x), SCReal(y)));
            // The handle is stored before anything else is done with the point, so the vector
            // keeps it for the whole test.
            held.push_back(SCGObject(p));
            // The symbolic centre is set to the same whole numbers as the numeric position, which
            // makes the equations come out in exact figures.
            p->SetPoint(SymPoint(SymScalar(x), SymScalar(y)));
            return p;
        };
        auto* circle = new SymGCircle(nullptr, point(cx, cy), point(px, py));
        held.push_back(SCGObject(circle));
        SymScalar e, x, y;
        // Each call reports whether it could give an equation; on false the test stops before it
        // writes a record without content.
        ASSERT_TRUE(circle->ImplicitEquation(e, true));
        ASSERT_TRUE(circle->ParametricEquations(x, y, true));
        cases << "circle|" << Text(e) << '|' << Text(x) << '|'
              << Text(y) << '\n';
        // Runs from -3 to 3, so it covers inner and outer curves as well as 0, where the offset
        // curve is the circle itself.
        int d = int(random() % 7) - 3;
        // The parameter must be called t, because the script substitutes its samples for that
        // name.
        SymParametricCurve offset = circle->OffsetCurve(SymScalar(CEString("t"), SCReal(0.5), false), SymScalar(d));
        int r2 = (px - cx) * (px - cx) + (py - cy) * (py - cy);
        cases << "offset|" << cx << '|' << cy << '|' << r2 << '|' << d << '|' << Text(offset.x_expression)
              << '|' << Text(offset.y_expression) << '\n';
        ++written;
    }
    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kChecker}, cases.str(), false, 120);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Mismatches do not change the exit status, so the printed verdict has to be compared as well.
    EXPECT_EQ(result.out, "checked\n") << result.out << cases.str();
}

} // namespace
