// Envelopes and implicit equations of curve objects read by sympy in one
// process: the envelope's closed form lies on its line and on the line's
// derivative at seeded parameters, and the implicitisation of the parabola
// and the circle is a multiple of Y - X^2 and X^2 + Y^2 - 1.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../frontend/ProcessRunner.h"
#include "SymConstructorTestSupport.h"
#include "algebra/simplify.h"
#include "base/Utility.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGLocus.h"

namespace {

// Python program that reads one case per line from stdin, with the fields split at '|'. The first
// field is envelope, followed by family, x, y and the parameter values, or else the line holds an
// equation and the wanted polynomial. An equation l=r is read as l - r. Parameters such as 17/101
// become exact rationals, so the 30-digit evaluation starts without rounding. For an implicit case
// any nonzero constant ratio passes: 2*Y-2*X^2 against Y-X^2 gives 2.
constexpr char const* kChecker = R"PY(
import sys
from sympy import symbols, cos, sin, sqrt, diff, simplify, Rational, N
from sympy.parsing.sympy_parser import parse_expr
t, X, Y = symbols('t X Y')
names = {'t': t, 'X': X, 'Y': Y, 'cos': cos, 'sin': sin, 'sqrt': sqrt}
def read(text):
    if '=' in text:
        left, right = text.split('=')
        return read(left) - read(right)
    return parse_expr(text.replace('^', '**'), local_dict=names)
failures = 0
for line in sys.stdin:
    f = line.rstrip('\n').split('|')
    if f[0] == 'envelope':
        family, x, y = read(f[1]), read(f[2]), read(f[3])
        F = family.subs({X: x, Y: y})
        G = diff(family, t).subs({X: x, Y: y})
        ok = all(abs(N(F.subs(t, Rational(v)), 30)) < 1e-12 and abs(N(G.subs(t, Rational(v)), 30)) < 1e-12
                 for v in f[4:])
    else:
        ratio = simplify(read(f[1]) / read(f[2]))
        ok = ratio != 0 and not ratio.free_symbols
    if not ok:
        failures += 1
        print('mismatch: ' + line.strip())
print('checked' if failures == 0 else 'failed')
)PY";

// The result becomes one field of a case line, so it must hold no '|' and no line break.
std::string Text(SymScalar const& e) { return toUTF8(e.AsString(15)); }

TEST(SymCurveSympy, EnvelopesAndImplicitEquations) {
    if (access("/usr/bin/python3", X_OK) != 0 ||
        RunProcess("/usr/bin/python3", {"-c", "import sympy"}, "").exitStatus != 0)
        GTEST_SKIP() << "python3 with sympy is missing";
    sym_constructor_test::Solver s;
    // The families, envelopes and curves share this parameter. Its printed name has to stay t,
    // because the checker differentiates by that symbol.
    SymScalar t(CEString("t"), SCReal(0.4), false);
    SymScalar two(2), three(3);
    // a(t) X + b(t) Y + c(t) = 0, as ours and as text.
    struct Family {
        // The checker takes the family from text and never sees a, b and c, so the two must be
        // changed together. For 2*t*X-Y-t^2 the derivative 2*X-2*t gives X = t, and the line then
        // gives Y = t^2.
        SymScalar a, b, c;
        std::string text;
    } families[] = {
        {cos(t), sin(t), SymScalar(-1), "X*cos(t)+Y*sin(t)-1"},
        {two * t, SymScalar(-1), -(t * t), "2*t*X-Y-t^2"},
        {cos(t), sin(t), -(two + cos(t)), "X*cos(t)+Y*sin(t)-(2+cos(t))"},
        {t, SymScalar(1), -(three * t + t * t * t), "t*X+Y-(3*t+t^3)"},
    };
    std::mt19937 engine(86);
    // Divided by 101 below, these numerators keep t within about 2.97 of zero, inside the range -3
    // to 3 given to the envelope.
    std::uniform_int_distribution<int> numerator(-300, 300);
    std::ostringstream cases;
    // Declared after s, so these handles are released before the model they were built on.
    std::vector<SCGObject> kept;
    for (Family const& f : families) {
        auto* line = new SymGLine(&s.g, s_line(SCReal(1), SCReal(0), SCReal(0)));
        kept.emplace_back(line);
        line->SetLine(SymLine(f.a, f.b, f.c, false));
        auto* envelope = new SymGEnvelope(&s.g, SCReal(-3), SCReal(3), t, line);
        kept.emplace_back(envelope);
        envelope->ComputeCurve();
        SymScalar x, y;
        envelope->ParametricEquations(x, y, false);
        cases << "envelope|" << f.text << '|' << Text(x) << '|' << Text(y);
        // All families draw from one engine, so adding or moving a family changes the values that
        // later ones get.
        for (int i = 0; i < 20; ++i) cases << '|' << numerator(engine) << "/101";
        cases << '\n';
    }
    struct Curve {
        SymScalar x, y;
        std::string want;
    } curves[] = {{t, t * t, "Y-X^2"}, {cos(t), sin(t), "X^2+Y^2-1"}};
    for (Curve const& c : curves) {
        auto* curve = new SymGParametricCurve(&s.g, SCReal(0), SCReal(1), c.x, c.y, t);
        kept.emplace_back(curve);
        SymScalar e;
        ASSERT_TRUE(curve->ImplicitEquation(e, false));
        e = PerformImplicitizationMorpher(false).Apply(e);
        // A result still of type rv_implicitize would be an equation not yet worked out, with
        // nothing for sympy to divide.
        ASSERT_NE(e.type(), rv_implicitize) << Text(e);
        cases << "implicit|" << Text(e) << '|' << c.want << '\n';
    }
    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kChecker}, cases.str(), false, 120);
    // A mismatch leaves the exit status at 0 and shows only in the output. A nonzero status means
    // that the script itself broke, for example on text it could not parse.
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "checked\n") << result.out << cases.str();
}

} // namespace
