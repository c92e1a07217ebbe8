// The exact transforms of the transformation vertices against two oracles:
// the numeric transformation vertices, mapping seeded random points, lines
// and circles; and sympy's matrices, for transforms in symbolic parameters.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <string>

#include "../frontend/ProcessRunner.h"
#include "SymObjectTestSupport.h"
#include "base/CEString.h"
#include "symgeometry/SymGTransform.h"

using namespace sym_object_test;

// From base/Utility.h, whose kind alias clashes with the graph headers.
std::string toUTF8(const std::wstring& text);

namespace {

// Refreshes the stored real value before reading it, so a comparison sees what the expression
// evaluates to now.
double Fresh(SymScalar x) {
    x.RefreshRealValue();
    return Val(x);
}

// Variables, so that the values come from the expressions and not from a cache.
int g_names = 0;
// The counter is never reset, so each call makes a variable with a new name (q1, q2 and so on).
// Two calls with the same number give two independent variables, which keeps expressions from
// cancelling merely because they were built from equal values.
SymScalar V(double x) { return Var(("q" + std::to_string(++g_names)).c_str(), x); }

void ExpectPoint(SymPoint const& ours, s_point const& theirs, char const* what) {
    EXPECT_NEAR(Fresh(ours.x()), theirs.x.AsDouble(), 1e-12) << what;
    EXPECT_NEAR(Fresh(ours.y()), theirs.y.AsDouble(), 1e-12) << what;
}

// Lines compared after scaling both normals to length 1, orientation kept.
void ExpectLine(SymLine const& ours, s_line const& theirs, char const* what) {
    // Each side is divided by the length of its own normal, so (2, 0, -2) and (1, 0, -1) compare
    // equal while (-1, 0, 1) does not. Both normals must be nonzero; a zero one would give NaN and
    // fail the checks.
    double a = Fresh(ours.normal.x()), b = Fresh(ours.normal.y()), c = Fresh(ours.constant);
    double n = std::hypot(a, b);
    double m = std::hypot(theirs.normal.x.AsDouble(), theirs.normal.y.AsDouble());
    EXPECT_NEAR(a / n, theirs.normal.x.AsDouble() / m, 1e-12) << what;
    EXPECT_NEAR(b / n, theirs.normal.y.AsDouble() / m, 1e-12) << what;
    EXPECT_NEAR(c / n, theirs.c.AsDouble() / m, 1e-12) << what;
}

// The fixed seed makes a failing round repeatable. All draws come from one generator in sequence,
// so adding or moving a draw changes every later figure.
TEST(SymGTransformOracle, MapsAsTheNumericVerticesDo) {
    std::mt19937 rng(4901);
    std::uniform_real_distribution<double> coordinate(-10, 10);
    std::uniform_real_distribution<double> turn(-2 * std::numbers::pi, 2 * std::numbers::pi);
    // Stays away from 0 because the inverse of a dilatation holds 1/k, here at most 5 in size. It
    // also supplies the circle radii, which must be positive; the sign of k is drawn separately.
    std::uniform_real_distribution<double> factor(0.2, 4);
    for (int round = 0; round < 30; ++round) {
        double cx = coordinate(rng), cy = coordinate(rng), angle = turn(rng), k = factor(rng) * (rng() % 2 ? 1 : -1);
        double a = coordinate(rng), b = coordinate(rng), w = coordinate(rng), vx = coordinate(rng),
               vy = coordinate(rng);
        SymPoint centre(V(cx), V(cy));
        SymVector v(V(vx), V(vy), false);
        s_point numeric_centre{SCReal(cx), SCReal(cy)};
        // The entries of this array, of the numeric one and of the names correspond by index, so a
        // new kind has to go into all three at the same place and the loop bound has to grow. The
        // null first argument means that each transform has to be complete after the constructor
        // alone.
        SCGObject ours[] = {SCGObject(new SymGRotation(nullptr, centre, V(angle))),
                            SCGObject(new SymGDilatation(nullptr, centre, V(k))),
                            SCGObject(new SymGReflection(nullptr, SymLine(V(a), V(b), V(w), false))),
                            SCGObject(new SymGTranslation(nullptr, v))};
        // Made apart from ours, from the numbers alone.
        s_line mirror{SCReal(a), SCReal(b), SCReal(w)};
        // The numeric reflection gets a unit normal, while the symbolic one gets the raw a, b, w
        // with the unit flag false. The exact side therefore has to divide by the squared length
        // of the normal by itself.
        mirror.normalise();
        SCGObject theirs[] = {SCGObject(new grotation(numeric_centre, SCReal(angle))),
                              SCGObject(new gdilatation(numeric_centre, SCReal(k))), SCGObject(new greflection(mirror)),
                              SCGObject(new gtranslation(s_vector(SCReal(vx), SCReal(vy))))};
        char const* names[] = {"rotation", "dilatation", "reflection", "translation"};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(names[i]) + " " + std::to_string(round));
            SymTransform const& t = dynamic_cast<SymGTransform*>(ours[i].get())->m_transform;
            transform const& n = As<gtransform>(theirs[i].get())->get_transform();
            double px = coordinate(rng), py = coordinate(rng);
            SymPoint p(V(px), V(py));
            s_point np{SCReal(px), SCReal(py)};
            ExpectPoint(t * p, n * np, "point");
            // The inverse is compared with the numeric inverse directly, so an error shared by a
            // matrix and its inverse cannot hide behind a round trip that happens to cancel.
            ExpectPoint(t.inverse() * p, n.inverse() * np, "inverse point");
            double la = coordinate(rng), lb = coordinate(rng), lc = coordinate(rng);
            // Orientation counts here: under a reflection or a negative factor both sides have to
            // give the image line the same sign, not just the same set of points.
            ExpectLine(t * SymLine(V(la), V(lb), V(lc), false), n * s_line(SCReal(la), SCReal(lb), SCReal(lc)), "line");
            double r = factor(rng);
            SymCircle c;
            // Same numbers as p but new variables, so the circle's image does not share
            // expressions with the point check above.
            c.center = SymPoint(V(px), V(py));
            c.radius = V(r);
            s_circle nc = n * s_circle(np, SCReal(r));
            SymCircle image = t * c;
            ExpectPoint(image.center, nc.centre, "circle centre");
            // Negative factors are among the draws, so this also checks that both sides treat the
            // sign of k alike when they scale a radius.
            EXPECT_NEAR(Fresh(image.radius), nc.radius.AsDouble(), 1e-12);
            EXPECT_NEAR(Fresh(t.determinant()), n.determinant().AsDouble(), 1e-12);
        }
    }
}

// Reads one case per line: a key of want, nine entries of the matrix and nine of its inverse, row
// by row, split by '|'. The expected matrices are built from the definitions, for instance C - k*C
// as the translation part of a dilatation. Entries match when the simplified difference is the
// zero matrix, so the form of an expression does not matter. A mismatch is printed but leaves the
// exit status at 0.
constexpr char const* kChecker = R"PY(
import sys
from sympy import Matrix, symbols, simplify, cos, sin, Rational
from sympy.parsing.sympy_parser import parse_expr
t, x, y, k, a, b, c, u, v = symbols('theta x0 y0 k a b c u v')
names = {'theta': t, 'x0': x, 'y0': y, 'k': k, 'a': a, 'b': b, 'c': c, 'u': u, 'v': v}
def affine(m, s):
    return Matrix([[m[0, 0], m[0, 1], s[0]], [m[1, 0], m[1, 1], s[1]], [0, 0, 1]])
R = Matrix([[cos(t), -sin(t)], [sin(t), cos(t)]])
C = Matrix([x, y])
n = Matrix([a, b])
N = a**2 + b**2
want = {
    'rotation': affine(R, C - R * C),
    'origin': affine(R, Matrix([0, 0])),
    'dilatation': affine(k * Matrix.eye(2), C - k * C),
    'reflection': affine(Matrix.eye(2) - 2 * n * n.T / N, -2 * c * n / N),
    'translation': affine(Matrix.eye(2), Matrix([u, v])),
}
failures = 0
for line in sys.stdin:
    f = line.rstrip('\n').split('|')
    m = want[f[0]]
    ours = Matrix(3, 3, [parse_expr(e.replace('^', '**'), local_dict=names) for e in f[1:10]])
    inverse = Matrix(3, 3, [parse_expr(e.replace('^', '**'), local_dict=names) for e in f[10:19]])
    ok = simplify(ours - m) == Matrix.zeros(3, 3) and simplify(inverse - m.inv()) == Matrix.zeros(3, 3)
    if not ok:
        failures += 1
        print('mismatch: ' + f[0])
print('checked' if failures == 0 else 'failed')
)PY";

TEST(SymGTransformOracle, SymbolicMatricesAreSympys) {
    // The cheap file check comes first, so no process is started when the interpreter is absent. A
    // machine without sympy skips the test instead of failing it.
    if (access("/usr/bin/python3", X_OK) != 0 ||
        RunProcess("/usr/bin/python3", {"-c", "import sympy"}, "").exitStatus != 0)
        GTEST_SKIP() << "python3 with sympy is missing";
    // These names have to be keys of the script's names table, so that the parsed text refers to
    // the same symbols as the expected matrices.
    SymScalar theta = Var("theta", 0.7), x0 = Var("x0", 1.5), y0 = Var("y0", -2), k = Var("k", 3);
    SymVector translation(Var("u", 2), Var("v", 5), false);
    SCGObject objects[] = {
        SCGObject(new SymGRotation(nullptr, SymPoint(x0, y0), theta)),
        SCGObject(new SymGRotation(nullptr, SymPoint(SymScalar(0), SymScalar(0)), theta)),
        SCGObject(new SymGDilatation(nullptr, SymPoint(x0, y0), k)),
        SCGObject(new SymGReflection(nullptr, SymLine(Var("a", 2), Var("b", 1), Var("c", -3), false))),
        SCGObject(new SymGTranslation(nullptr, translation)),
    };
    // In the order of objects, and each one a key of want. The origin case has its own key because
    // its expected translation part is zero.
    char const* names[] = {"rotation", "origin", "dilatation", "reflection", "translation"};
    std::ostringstream cases;
    for (int i = 0; i < 5; ++i) {
        SymTransform const& t = dynamic_cast<SymGTransform*>(objects[i].get())->m_transform;
        // Builds a record of 19 fields: the name, fields 1 to 9 for the matrix and 10 to 18 for
        // the inverse, which is how the script slices them.
        cases << names[i];
        for (SymScalar const& e : t.forward_matrix) cases << '|' << toUTF8(e.AsString(15));
        for (SymScalar const& e : t.inverse_matrix) cases << '|' << toUTF8(e.AsString(15));
        cases << '\n';
    }
    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kChecker}, cases.str(), false, 120);
    // Catches a script that broke off, for example on text it could not parse. Wrong matrices
    // still exit with 0, so it is the output compared next that decides.
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "checked\n") << result.out << cases.str();
}

} // namespace
