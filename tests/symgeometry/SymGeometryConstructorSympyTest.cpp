// Closed forms of the construction primitives on symbolic instances, printed
// for Maxima and read by sympy, which must simplify the difference from its
// own solution to 0. The solver has no model, so nothing is named and each
// result is one expression in the givens.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../frontend/ProcessRunner.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "base/Utility.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// Each test calls the constructor on its givens, writes one text line per construction as a tag
// and '|'-separated fields, and pipes the collected lines to a single Python run on standard
// input. The script picks a branch by the tag, solves the same problem independently and compares
// field by field. It prints "checked" or a list of mismatches, which the test reads back from
// standard output. Tag spelling, field order and variable names are therefore a contract between
// the C++ code and the script above each test.
constexpr char const* kChecker = R"PY(
import sys
from sympy import symbols, simplify, solve, sqrt, Abs, Point, Triangle, sympify, N, powsimp, factor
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
    # A product of roots against the root of the product: merged without
    # the sign conditions, so the value at the sample must agree as well.
    merged = simplify(powsimp(factor(ours), force=True) - powsimp(factor(theirs), force=True))
    return merged == 0 and abs(N((ours - theirs).subs(at))) < 1e-12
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

// The name has to be one the script lists in its env, because sympify turns an unknown name into a
// plain symbol without the positive assumption. In the first test the value also has to equal the
// script's entry in "at", for example a1 = 2, since same() and the branch choice for two circles
// substitute those numbers.
SymScalar Var(char const* name, int value) { return SymScalar(CEString(name), SCReal(value), false); }
// The result becomes one '|'-separated field, which the script parses after turning ^ into **.
std::string Text(SymScalar e) { return toUTF8(e.AsMaxima()); }

TEST(SymGeometryConstructorSympy, ClosedFormsMatchSympy) {
    // The file check comes first, so no process is started when the interpreter is absent. A
    // machine without sympy then skips the test instead of failing it.
    if (access("/usr/bin/python3", X_OK) != 0 ||
        RunProcess("/usr/bin/python3", {"-c", "import sympy"}, "").exitStatus != 0)
        GTEST_SKIP() << "python3 with sympy is missing";
    SymGeometryConstructor g(nullptr);
    std::ostringstream cases;

    // The lines are a*x + b*y + c = 0. At the sample values, 2x + y + 5 = 0 and x + 3y + 7 = 0
    // meet at (-8/5, -9/5), and the determinant 2*3 - 1*1 = 5 is not zero, so there is one
    // crossing point.
    SymPoint cross = g.point_tl_tl(SymLine(Var("a1", 2), Var("b1", 1), Var("c1", 5), false),
                                   SymLine(Var("a2", 1), Var("b2", 3), Var("c2", 7), false));
    cases << "point_tl_tl|" << Text(cross.x()) << '|' << Text(cross.y()) << '\n';

    // The second centre is written as p + d at the same height q, so the centre distance passed to
    // point_dp_dp agrees with the two points. The script builds its circles the same way.
    SymScalar p = Var("p", 1), q = Var("q", 2), d = Var("d", 5);
    int status = 0;
    // At the sample the centres (1, 2) and (6, 2) are 5 apart with radii 3 and 4, so the circles
    // cross at x = 2.8 and y = 2 ± 2.4. Side 1 has to give y = 4.4, because the script keeps the
    // solution whose y is above q.
    SymPoint meet =
        g.point_dp_dp(SymPoint(p, q), Var("r1", 3), SymPoint(p + d, q), Var("r2", 4), d, 1, status, s_point());
    cases << "point_dp_dp|" << Text(meet.x()) << '|' << Text(meet.y()) << '\n';

    // One corner at the origin and one on the x axis leave three letters and still allow a
    // triangle of any shape. At the sample the corners are (0, 0), (4, 0) and (1, 3), which run
    // counter-clockwise because a and c are positive.
    SymPoint A(SymScalar(0), SymScalar(0)), B(Var("a", 4), SymScalar(0)), C(Var("b", 1), Var("c", 3));
    SymCircle circum = g.circle_tp_tp_tp(A, B, C);
    // The order is centre x, centre y, radius, matching the script's list. At the sample the
    // circle has centre (2, 1) and radius sqrt(5).
    cases << "circumcircle|" << Text(circum.center.x()) << '|' << Text(circum.center.y()) << '|' << Text(circum.radius)
          << '\n';

    // Counter-clockwise corners: each side's normal points inside.
    SymCircle in = g.circle_dl_dl_dl(g.line_tp_tp(A, B, SymLine()), SymScalar(0), 1, 1, g.line_tp_tp(B, C, SymLine()),
                                     SymScalar(0), 1, 1, g.line_tp_tp(C, A, SymLine()), SymScalar(0), 1, 1, status);
    // A nonzero status ends the test here, before the circle is written and before Python is
    // started.
    ASSERT_EQ(status, 0);
    // The radius is twice the area over the perimeter: 12 / (4 + 3*sqrt(2) + sqrt(10)) at the
    // sample, about 1.05.
    cases << "incircle|" << Text(in.center.x()) << '|' << Text(in.center.y()) << '|' << Text(in.radius) << '\n';

    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kChecker}, cases.str(), false, 300);
    // An uncaught Python exception gives a nonzero exit status and leaves its traceback in err. A
    // mathematical mismatch does not, since the script prints it and ends normally, so the output
    // has to be compared as well.
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // Python's print adds the newline. On a mismatch the message shows the script's findings
    // followed by the lines it was given.
    EXPECT_EQ(result.out, "checked\n") << result.out << cases.str();
}

// The circle, conic and foci constructions on exact givens.
constexpr char const* kConicChecker = R"PY(
import sys
import sympy as sp
r1, r2, r3, x, y = sp.symbols('r1 r2 r3 x y')
env = {'r1': r1, 'r2': r2, 'r3': r3, 'sqrt': sp.sqrt, 'abs': sp.Abs}
def read(text):
    return sp.sympify(text.replace('^', '**'), locals=env)
def equal(a, b):
    d = sp.simplify(a - b)
    return d == 0 or abs(sp.N(d, 60)) < sp.Float('1e-45', 60)
def proportional(ours, theirs):
    if all(sp.simplify(t) == 0 for t in theirs):
        return False
    return all(equal(ours[i] * theirs[j], ours[j] * theirs[i]) for i in range(6) for j in range(6))
def coefficients(expr):
    # A, B, C, D, E, F of A x^2 + B y^2 + 2C xy + 2D x + 2E y + F.
    p = sp.Poly(sp.expand(expr), x, y)
    c = lambda i, j: p.coeff_monomial(x**i * y**j)
    return [c(2, 0), c(0, 2), c(1, 1) / 2, c(1, 0) / 2, c(0, 1) / 2, c(0, 0)]
failures = []
for line in sys.stdin:
    f = line.rstrip('\n').split('|')
    kind = f[0]
    if kind == 'descartes':
        ours = [read(t) for t in f[1:]]
        # Centres (0, 0), (r1 + r2, 0) and the third above the axis;
        # |C - ci| = R + ri holds for the circle touching all three from
        # outside, and with R = -(its radius) for the one holding them.
        R, X, Y = sp.symbols('R X Y')
        for triple in [(1, 2, 3), (2, 3, 10), (1, 1, 1), (sp.Rational(1, 2), 4, 7)]:
            at = dict(zip((r1, r2, r3), map(sp.nsimplify, triple)))
            a, b, c = (at[r1], at[r2], at[r3])
            x3 = ((a + c)**2 - (b + c)**2 + (a + b)**2) / (2 * (a + b))
            y3 = sp.sqrt((a + c)**2 - x3**2)
            sols = sp.solve([X**2 + Y**2 - (R + a)**2, (X - a - b)**2 + Y**2 - (R + b)**2,
                             (X - x3)**2 + (Y - y3)**2 - (R + c)**2], [X, Y, R], dict=True)
            # The two roots are R and -(the other radius), whichever is larger.
            radii = [s[R] for s in sols]
            mine = [ours[0].subs(at), -ours[1].subs(at)]
            if len(radii) != 2 or not (equal(mine[0], radii[0]) and equal(mine[1], radii[1]) or
                                       equal(mine[0], radii[1]) and equal(mine[1], radii[0])):
                failures.append('descartes at %s: %s, %s against %s' % (triple, ours[0].subs(at), ours[1].subs(at), radii))
    elif kind == 'five_points':
        pts = [tuple(map(sp.Rational, t.split(','))) for t in f[1].split(';')]
        ours = [read(t) for t in f[2:]]
        rows = [[x**2, x*y, y**2, x, y, 1]] + [[p**2, p*q, q**2, p, q, 1] for p, q in pts]
        if not proportional(ours, coefficients(sp.Matrix(rows).det())):
            failures.append('five points %s: %s' % (pts, ours))
    elif kind == 'conic_line':
        k = [sp.Rational(t) for t in f[1].split(',')]
        a, b, c = [sp.Rational(t) for t in f[2].split(',')]
        ours = [read(t) for t in f[3:]]
        conic = k[0]*x**2 + k[1]*y**2 + 2*k[2]*x*y + 2*k[3]*x + 2*k[4]*y + k[5]
        sols = sp.solve([conic, a*x + b*y + c], [x, y], dict=True)
        theirs = sorted([(sp.N(s[x], 30), sp.N(s[y], 30)) for s in sols])
        got = sorted([(sp.N(ours[0], 30), sp.N(ours[1], 30)), (sp.N(ours[2], 30), sp.N(ours[3], 30))])
        if len(theirs) != 2 or any(abs(u - v) > 1e-12 for p, q in zip(got, theirs) for u, v in zip(p, q)):
            failures.append('conic and line %s %s: %s against %s' % (k, (a, b, c), got, theirs))
    elif kind in ('ellipse', 'hyperbola', 'ellipse_vertical', 'parabola'):
        h, k, c, a = [sp.Rational(t) for t in f[1].split(',')]
        ours = [read(t) for t in f[2:]]
        if kind == 'ellipse':
            theirs = sp.Ellipse(sp.Point(h, k), a, sp.sqrt(a**2 - c**2)).equation(x, y)
        elif kind == 'ellipse_vertical':
            theirs = sp.Ellipse(sp.Point(h, k), sp.sqrt(a**2 - c**2), a).equation(x, y)
        elif kind == 'hyperbola':
            theirs = (x - h)**2 / a**2 - (y - k)**2 / (c**2 - a**2) - 1
        else:
            # Focus (h, k + c), vertex (h, k): the directrix y = k - c.
            theirs = sp.Parabola(sp.Point(h, k + c), sp.Line(sp.Point(0, k - c), sp.Point(1, k - c))).equation(x, y)
        if not proportional(ours, coefficients(theirs)):
            failures.append(kind + ' ' + f[1] + ': ' + str(ours) + ' against ' + str(coefficients(theirs)))
print('checked' if not failures else '\n'.join(failures))
)PY";

// Each coefficient brings its own leading '|', so the result is appended straight after the
// givens. The order matches coefficients() in the script, where C, D and E are half the factors of
// xy, x and y. A conic keeps its shape under a common factor, so the script compares cross
// products: 16, 25, 0, 0, 0, -400 and the same six numbers divided by 400 both pass.
std::string Coefficients(SymEllipse const& e) {
    std::string out;
    for (SymScalar const* k : {&e.A, &e.B, &e.C, &e.D, &e.E, &e.F}) out += '|' + Text(*k);
    return out;
}

SymScalar I(int k) { return SymScalar(k); }
// Builds a fraction by symbolic division, so q must not be zero; a negative value carries its sign
// in p, as in Q(-1, 2).
SymScalar Q(int p, int q) { return SymScalar(p) / SymScalar(q); }

TEST(SymGeometryConstructorSympy, CircleAndConicConstructionsMatchSympy) {
    // The check is repeated in this body because GTEST_SKIP returns from the function it stands
    // in; inside a helper it would leave the helper and the test would go on.
    if (access("/usr/bin/python3", X_OK) != 0 ||
        RunProcess("/usr/bin/python3", {"-c", "import sympy"}, "").exitStatus != 0)
        GTEST_SKIP() << "python3 with sympy is missing";
    SymGeometryConstructor g(nullptr);
    std::ostringstream cases;

    // The last three are filled in by the two calls below, which share "unused" for the output
    // that is not compared.
    SymScalar r1 = Var("r1", 1), r2 = Var("r2", 2), r3 = Var("r3", 3), outside, inside, unused;
    g.ttc_radius_external(r1, r2, r3, outside, unused);
    g.ttc_all_inside_me(r1, r2, r3, inside, unused);
    // For radii 1, 2, 3 the curvatures give 11/6 ± 2, so the roots are R = 6/23 and R = -6; the
    // script negates the second field, which must then be 6. It also substitutes three other
    // triples into the same expressions. For 1/2, 4, 7 both roots are positive, so there the
    // second field has to come out negative, about -1.72.
    cases << "descartes|" << Text(outside) << '|' << Text(inside) << '\n';

    // Plain integers, so one table supplies both the symbolic points and the text sent to Python.
    struct Point {
        int x, y;
    };
    // The second set lies on the circle with centre (1, 2) and radius 5, so its answer must be
    // proportional to 1, 1, 0, -1, -2, -20. A new set must determine a single conic, because the
    // script rejects a determinant whose coefficients all vanish.
    for (std::vector<Point> const& p : std::vector<std::vector<Point>>{{{0, 0}, {3, 1}, {1, 4}, {-2, 5}, {-3, -2}},
                                                                       {{6, 2}, {1, 7}, {-4, 2}, {4, 6}, {-2, -2}},
                                                                       {{1, 0}, {0, 1}, {2, 3}, {-1, -1}, {5, -3}}}) {
        SymPoint P[5] = {SymPoint(I(p[0].x), I(p[0].y)), SymPoint(I(p[1].x), I(p[1].y)), SymPoint(I(p[2].x), I(p[2].y)),
                         SymPoint(I(p[3].x), I(p[3].y)), SymPoint(I(p[4].x), I(p[4].y))};
        // The five points share one field, with ';' between points and ',' inside them, because
        // the script splits on '|' first. It expands a 6 by 6 determinant that vanishes at each
        // given point, where two rows become equal.
        cases << "five_points|";
        for (int i = 0; i < 5; ++i) cases << (i ? ";" : "") << p[i].x << ',' << p[i].y;
        cases << Coefficients(g.conic_five_points(P[0], P[1], P[2], P[3], P[4])) << '\n';
    }

    // Holds the same givens twice, as text for the script and as scalars for the constructor. The
    // two must be edited together, or the script solves a different problem.
    struct ConicLine {
        char const* conic; // A,B,C,D,E,F
        SymScalar k[6];
        char const* line; // a,b,c
        SymScalar l[3];
    };
    // By the sign of A*B - C^2 these are an ellipse (23/4), a hyperbola (-5) and a parabola (0).
    // Each line must cut its conic in two points, since the script demands two solutions: in the
    // last row y = x^2 meets y = x + 1 at x = (1 ± sqrt(5)) / 2.
    std::vector<ConicLine> conic_lines = {
        {"2,3,1/2,-1,1/3,-7", {I(2), I(3), Q(1, 2), I(-1), Q(1, 3), I(-7)}, "1,-2,1/5", {I(1), I(-2), Q(1, 5)}},
        {"1,-4,1,3/2,0,-5", {I(1), I(-4), I(1), Q(3, 2), I(0), I(-5)}, "1,2,-1", {I(1), I(2), I(-1)}},
        {"1,0,0,0,-1/2,0", {I(1), I(0), I(0), I(0), Q(-1, 2), I(0)}, "1,-1,1", {I(1), I(-1), I(1)}},
    };
    for (ConicLine const& c : conic_lines) {
        SymEllipse conic(&g, c.k[0], c.k[1], c.k[2], c.k[3], c.k[4], c.k[5]);
        // The starting coordinates are placeholders that the call replaces with the two
        // intersections.
        SymPoint P1(I(0), I(0)), P2(I(0), I(0));
        int status = 0;
        // Which intersection lands in P1 does not matter, because the script sorts both pairs
        // before comparing them numerically.
        g.intersect_conic_line(conic, SymLine(c.l[0], c.l[1], c.l[2], false), P1, P2, status);
        ASSERT_EQ(status, 0) << c.conic;
        cases << "conic_line|" << c.conic << '|' << c.line << '|' << Text(P1.x()) << '|' << Text(P1.y()) << '|'
              << Text(P2.x()) << '|' << Text(P2.y()) << '\n';
    }

    // Centre (h, k), half focal distance c, semi-major axis a.
    auto foci = [&](char const* kind, int h, int k, int c, int a, bool vertical, conic_type type) {
        // The foci lie c to either side of the centre, along y when vertical and along x
        // otherwise. The output line does not carry that flag, so the tag has to express it.
        SymPoint F1 = vertical ? SymPoint(I(h), I(k - c)) : SymPoint(I(h - c), I(k));
        SymPoint F2 = vertical ? SymPoint(I(h), I(k + c)) : SymPoint(I(h + c), I(k));
        // The distance argument is the full 2c while the axis argument is the half length a. An
        // ellipse needs c < a and a hyperbola c > a, as the script takes the root of a^2 - c^2 or
        // divides by c^2 - a^2.
        SymEllipse e = g.ellipse_foci_semi_major_axis(F1, F2, I(2 * c), I(a), type);
        cases << kind << '|' << h << ',' << k << ',' << c << ',' << a << Coefficients(e) << '\n';
    };
    // With c = 3 and a = 5 the squared minor half-axis is 25 - 9 = 16, so the expected conic is
    // x^2/25 + y^2/16 = 1.
    foci("ellipse", 0, 0, 3, 5, false, ellipse_type);
    foci("ellipse", 2, -1, 4, 7, false, ellipse_type);
    // The foci are (1, 1) and (1, 5), giving (x - 1)^2/5 + (y - 3)^2/9 = 1 with the long axis
    // upright.
    foci("ellipse_vertical", 1, 3, 2, 3, true, ellipse_type);
    // Here c^2 - a^2 = 9 - 4 = 5, so the expected curve is x^2/4 - y^2/5 = 1.
    foci("hyperbola", 0, 0, 3, 2, false, hyperbola_type);
    foci("hyperbola", -3, 2, 5, 1, false, hyperbola_type);
    // A point at distances 4 and 6 from foci 6 apart: a = 5.
    SymEllipse through = g.ellipse_foci_point(SymPoint(I(-3), I(0)), SymPoint(I(3), I(0)), I(6), I(4), I(6),
                                              SymPoint(I(0), I(0)), ellipse_type);
    // The same foci and a describe the first ellipse above, so its tag and givens are reused and
    // the script needs no separate branch.
    cases << "ellipse|0,0,3,5" << Coefficients(through) << '\n';
    // Focus (2, 4) and vertex (2, 1) are 3 apart, which puts the directrix at y = -2 and gives x^2
    // - 4x - 12y + 16 = 0, or 1, 0, 0, -2, -6, 16 as coefficients.
    SymEllipse parabola = g.parabola_focus_vertex(SymPoint(I(2), I(4)), SymPoint(I(2), I(1)));
    // The fields are vertex x, vertex y and the distance to the focus. The closing 0 fills the
    // place of a, which a parabola does not use but the script's four-way unpacking requires.
    cases << "parabola|2,1,3,0" << Coefficients(parabola) << '\n';

    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kConicChecker}, cases.str(), false, 300);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The script gathers its mismatches before printing, so one failed run can report several
    // constructions together.
    EXPECT_EQ(result.out, "checked\n") << result.out << cases.str();
}

} // namespace
