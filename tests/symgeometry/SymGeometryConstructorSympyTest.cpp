// Closed forms of the construction primitives on symbolic instances, printed
// for Maxima and read by sympy, which must simplify the difference from its
// own solution to 0. The solver has no model, so nothing is named and each
// result is one expression in the givens.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <unistd.h>

#include "../frontend/ProcessRunner.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "base/Utility.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

constexpr char const* kChecker = R"PY(
import sys
from sympy import symbols, simplify, solve, sqrt, Abs, Point, Triangle, sympify, N
names = 'a b c d p q r1 r2 a1 b1 c1 a2 b2 c2'.split()
env = {n: symbols(n, positive=True) for n in names}
env['abs'] = Abs
env['sqrt'] = sqrt
S = env
at = {S['a']: 4, S['b']: 1, S['c']: 3, S['d']: 5, S['p']: 1, S['q']: 2, S['r1']: 3, S['r2']: 4,
      S['a1']: 2, S['b1']: 1, S['c1']: 5, S['a2']: 1, S['b2']: 3, S['c2']: 7}
def read(text):
    return sympify(text.replace('^', '**'), locals=env)
def same(ours, theirs):
    if simplify(ours - theirs) == 0:
        return True
    # Roots of products: equal squares and equal values at the sample.
    return simplify(ours**2 - theirs**2) == 0 and abs(N((ours - theirs).subs(at))) < 1e-12
X, Y = symbols('X Y')
a, b, c, d, p, q, r1, r2 = (S[n] for n in 'a b c d p q r1 r2'.split())
failures = []
for line in sys.stdin:
    f = line.rstrip('\n').split('|')
    kind, ours = f[0], [read(t) for t in f[1:]]
    if kind == 'point_tl_tl':
        a1, b1, c1, a2, b2, c2 = (S[n] for n in 'a1 b1 c1 a2 b2 c2'.split())
        s = solve([a1*X + b1*Y + c1, a2*X + b2*Y + c2], [X, Y])
        theirs = [s[X], s[Y]]
    elif kind == 'point_dp_dp':
        sols = solve([(X - p)**2 + (Y - q)**2 - r1**2, (X - p - d)**2 + (Y - q)**2 - r2**2], [X, Y])
        # The chosen branch: side +1 is left of the direction from P1 to P2.
        theirs = [list(t) for t in sols if N(t[1].subs(at)) > N(q.subs(at))][0]
        ours = [ours[0], ours[1] - q]
        theirs = [theirs[0], theirs[1] - q]
    elif kind == 'circumcircle':
        T = Triangle(Point(0, 0), Point(a, 0), Point(b, c))
        theirs = [T.circumcenter.x, T.circumcenter.y, T.circumradius]
    elif kind == 'incircle':
        T = Triangle(Point(0, 0), Point(a, 0), Point(b, c))
        theirs = [T.incenter.x, T.incenter.y, T.inradius]
    for o, t in zip(ours, theirs):
        if not same(o, t):
            failures.append(kind + ': ' + str(o) + ' against ' + str(t))
print('checked' if not failures else '\n'.join(failures))
)PY";

SymScalar Var(char const* name, int value) { return SymScalar(CEString(name), SCReal(value), false); }
std::string Text(SymScalar e) { return toUTF8(e.AsMaxima()); }

TEST(SymGeometryConstructorSympy, ClosedFormsMatchSympy) {
    if (access("/usr/bin/python3", X_OK) != 0 ||
        RunProcess("/usr/bin/python3", {"-c", "import sympy"}, "").exitStatus != 0)
        GTEST_SKIP() << "python3 with sympy is missing";
    SymGeometryConstructor g(nullptr);
    std::ostringstream cases;

    SymPoint cross = g.point_tl_tl(SymLine(Var("a1", 2), Var("b1", 1), Var("c1", 5), false),
                                   SymLine(Var("a2", 1), Var("b2", 3), Var("c2", 7), false));
    cases << "point_tl_tl|" << Text(cross.x()) << '|' << Text(cross.y()) << '\n';

    SymScalar p = Var("p", 1), q = Var("q", 2), d = Var("d", 5);
    int status = 0;
    SymPoint meet =
        g.point_dp_dp(SymPoint(p, q), Var("r1", 3), SymPoint(p + d, q), Var("r2", 4), d, 1, status, s_point());
    cases << "point_dp_dp|" << Text(meet.x()) << '|' << Text(meet.y()) << '\n';

    SymPoint A(SymScalar(0), SymScalar(0)), B(Var("a", 4), SymScalar(0)), C(Var("b", 1), Var("c", 3));
    SymCircle circum = g.circle_tp_tp_tp(A, B, C);
    cases << "circumcircle|" << Text(circum.center.x()) << '|' << Text(circum.center.y()) << '|' << Text(circum.radius)
          << '\n';

    // Counter-clockwise corners: each side's normal points inside.
    SymCircle in = g.circle_dl_dl_dl(g.line_tp_tp(A, B, SymLine()), SymScalar(0), 1, 1, g.line_tp_tp(B, C, SymLine()),
                                     SymScalar(0), 1, 1, g.line_tp_tp(C, A, SymLine()), SymScalar(0), 1, 1, status);
    ASSERT_EQ(status, 0);
    cases << "incircle|" << Text(in.center.x()) << '|' << Text(in.center.y()) << '|' << Text(in.radius) << '\n';

    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kChecker}, cases.str(), false, 300);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "checked\n") << result.out << cases.str();
}

} // namespace
