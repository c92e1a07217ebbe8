// The two-circle point and the circle through three points, built by their
// steps on figures whose inputs are named variables, with every intermediate
// variable put back: sympy simplifies the difference from its own solution to 0.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../frontend/ProcessRunner.h"
#include "base/CEString.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "symgeometry/SymConobjCircle.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// Reads lines of the form kind|expression|... from stdin and compares the expressions with sympy's
// own solution for that kind. The numbers in `at` repeat the values the test gives its variables
// (a = 4, d = 5, r1 = 3 and so on). They pick the root and settle signs, so the two lists have to
// change together. A mismatch does not change the exit status: it replaces the word checked in the
// output.
constexpr char const* kChecker = R"PY(
import sys
from sympy import symbols, simplify, solve, sqrt, Abs, Point, Triangle, sympify, N, powsimp, factor
names = 'a b c d p q r1 r2'.split()
env = {n: symbols(n, positive=True) for n in names}
env['abs'] = Abs
env['sqrt'] = sqrt
S = env
at = {S['a']: 4, S['b']: 1, S['c']: 3, S['d']: 5, S['p']: 1, S['q']: 2, S['r1']: 3, S['r2']: 4}
def read(text):
    return sympify(text.replace('^', '**'), locals=env)
def same(o, t):
    if simplify(o - t) == 0:
        return True
    # Roots of products against products of roots: equal squares of one sign.
    if simplify(o**2 - t**2) == 0 and N(o.subs(at)) * N(t.subs(at)) > 0:
        return True
    merged = simplify(powsimp(factor(o), force=True) - powsimp(factor(t), force=True))
    return merged == 0 and abs(N((o - t).subs(at))) < 1e-12
X, Y = symbols('X Y')
a, b, c, d, p, q, r1, r2 = (S[n] for n in names)
failures = []
for line in sys.stdin:
    f = line.rstrip('\n').split('|')
    kind, ours = f[0], [read(t) for t in f[1:]]
    if kind == 'two_circles':
        sols = solve([(X - p)**2 + (Y - q)**2 - r1**2, (X - p - d)**2 + (Y - q)**2 - r2**2], [X, Y])
        # The numeric solution stood above the line of centres.
        theirs = [list(t) for t in sols if N(t[1].subs(at)) > N(q.subs(at))][0]
    else:
        T = Triangle(Point(0, 0), Point(a, 0), Point(b, c))
        theirs = [T.circumcenter.x, T.circumcenter.y, T.circumradius]
    for o, t in zip(ours, theirs):
        if not same(o, t):
            failures.append(kind + ': ' + str(o) + ' against ' + str(t))
print('checked' if not failures else '\n'.join(failures))
)PY";

// base/Utility.h cannot join the graph headers (it names geometry_type too).
std::string Utf8(CEString const& text) {
    // One character beyond ASCII turns the whole text into "?", which sympy cannot parse as an
    // expression.
    std::string out;
    for (wchar_t c : text) {
        auto u = static_cast<std::uint32_t>(c);
        if (u < 0x80) out += char(u);
        else return "?";
    }
    return out;
}

// The name has to be one of the checker's symbols, and the value the one listed for it in `at`.
SymScalar Var(char const* name, int value) { return SymScalar(CEString(name), SCReal(value), false); }

// Eight passes bound the nesting that is undone. An intermediate name left after them would reach
// sympy as an unrelated symbol, and the difference would not simplify to 0.
std::string Text(SymScalar e) {
    // Intermediates may name intermediates: substituted until none is left.
    for (int pass = 0; pass < 8; ++pass) e = e.SubstituteIntermediateVariables();
    return Utf8(e.AsMaxima());
}

// The destructor body runs before the members are destroyed, so the engine is cleared while held
// still keeps its references and model and k still exist. The declaration order matters too: model
// takes the engine's address and k the model's.
struct Scene {
    constraint_engine engine;
    SymGeomModel model{nullptr, &engine};
    SymGeometryConstructor k{&model};
    std::vector<SCGObject> held;
    ~Scene() { engine.clear(); }
    template <class T>
    T* add(T* g) {
        // The reference in held comes first and lasts as long as the scene, so the raw pointer
        // returned can be used until then.
        held.emplace_back(g);
        engine.add(g, false);
        return g;
    }
    // About a centre point through a point, with the exact circle c.
    SymGCircle* circle(SymCircle c) {
        // The two defining points get plain numbers only: for centre (1, 2) and radius 3 they are
        // (1, 2) and (4, 2). The named variables enter through SetCircle.
        s_circle n = c.RealCircle();
        auto* centre = add(new SymGPoint(&k, n.centre));
        auto* through = add(new SymGPoint(&k, s_point(n.centre.x + n.radius, n.centre.y)));
        auto* g = add(new SymGCircle(&k, centre, through));
        g->SetCircle(c);
        return g;
    }
    // Takes ownership of the step and deletes it on return; preparation has to come before the
    // construction itself.
    void Run(construction* step) {
        std::unique_ptr<construction> owned(step);
        step->prepare_construction();
        step->do_construction();
    }
};

TEST(SymCircleSympy, StepsMatchSympy) {
    if (access("/usr/bin/python3", X_OK) != 0 ||
        RunProcess("/usr/bin/python3", {"-c", "import sympy"}, "").exitStatus != 0)
        GTEST_SKIP() << "python3 with sympy is missing";
    std::ostringstream cases;
    {
        // Radii 3 and 4 at distance 5 make a right triangle: the foot lies 9/5 = 1.8 from the
        // first centre and the height is 12/5 = 2.4.
        Scene s;
        SymScalar p = Var("p", 1), q = Var("q", 2), d = Var("d", 5);
        SymCircle c1(SymVector3D(p, q, Var("r1", 3)));
        SymCircle c2(SymVector3D(p + d, q, Var("r2", 4)));
        auto* g1 = s.circle(c1);
        auto* g2 = s.circle(c2);
        // Only the one step is run here, so the input circles are marked as constructed by hand.
        for (gobject* g : {static_cast<gobject*>(g1), static_cast<gobject*>(g2)})
            g->set_state_bit(gobject::kBitConstructed, true);
        // Above the line of centres: (1 + 1.8, 2 + 2.4).
        auto* out = s.add(new SymGPoint(&s.k, s_point(SCReal(2.7), SCReal(4.5))));
        // The point starts at (2.7, 4.5), close to the upper solution (2.8, 4.4) and far from the
        // lower one (2.8, -0.4). The checker likewise keeps the root with Y above q.
        edge* e1 = s.add(new gincidence(out, g1));
        edge* e2 = s.add(new gincidence(out, g2));
        s.Run(new SymConstructCDD(&s.k, out, e1, e2, nullptr));
        ASSERT_TRUE(out->exists());
        SymPoint v = out->AsPoint();
        cases << "two_circles|" << Text(v.x()) << '|' << Text(v.y()) << '\n';
    }
    {
        Scene s;
        // The corners (0, 0), (4, 0) and (1, 3) have circumcentre (2, 1) and radius sqrt(5). They
        // must match the Triangle in the checker.
        SymPoint corners[3] = {SymPoint(SymScalar(0), SymScalar(0)), SymPoint(Var("a", 4), SymScalar(0)),
                               SymPoint(Var("b", 1), Var("c", 3))};
        std::vector<gobject*> points;
        for (SymPoint const& corner : corners) {
            auto* g = s.add(new SymGPoint(&s.k, corner.RealPoint()));
            g->SetPoint(corner);
            g->set_state_bit(gobject::kBitConstructed, true);
            points.push_back(g);
        }
        // The start has the right centre but radius 2 instead of sqrt(5), so an unchanged circle
        // would not pass.
        SymCircle start(SymVector3D(SymScalar(2), SymScalar(1), SymScalar(2)));
        auto* out = s.circle(start);
        edge* e[3];
        // The point is the first argument and the circle the second, as in the first scene,
        // although here the circle is the unknown.
        for (int i = 0; i < 3; ++i) e[i] = s.add(new gincidence(points[std::size_t(i)], out));
        s.Run(new SymConstructCDDD(&s.k, out, e[0], e[1], e[2]));
        ASSERT_TRUE(out->exists());
        SymCircle v = out->AsCircle();
        cases << "circumcentre|" << Text(v.center.x()) << '|' << Text(v.center.y()) << '|' << Text(v.radius) << '\n';
    }
    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kChecker}, cases.str(), false, 300);
    // A nonzero exit means that the script itself broke off; wrong formulas show up only in the
    // comparison of the output below.
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "checked\n") << result.out << cases.str();
}

} // namespace
