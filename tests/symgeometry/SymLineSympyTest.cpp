// sympy reads the exact lines of two steps: the line at given distances from
// two points meets both point-line distance equations identically in the
// points' and distances' variables, and the two bisectors of y = x and
// y = -x are sympy's own.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>

#include <unistd.h>

#include "../frontend/ProcessRunner.h"
#include "SymLineTestSupport.h"
#include "algebra/SymScalarList.h"
#include "geometry/edge.h"
#include "symgeometry/SymConobjLine.h"
#include "symgeometry/SymGRelation.h"
#include "symgeometry/SymQuantitativeEdges.h"

// From base/Utility.h, whose geometry_type clashes with the graph's.
std::string toUTF8(const std::wstring& text);

namespace {

using namespace sym_line_test;

// The file check comes first and stops the evaluation when there is no interpreter, so no process
// is started. The exit status of the import then tells whether sympy is installed, and the tests
// skip when it is not.
bool HaveSympy() {
    return access("/usr/bin/python3", X_OK) == 0 &&
           RunProcess("/usr/bin/python3", {"-c", "import sympy"}, "").exitStatus == 0;
}

// With the model's intermediate variables replaced by what they stand for.
// Named intermediates may stand in each other's definitions.
std::string Text(SymScalar s) {
    // Each pass replaces the intermediates it finds, and their definitions may bring in new ones,
    // so the list is built again every time. The loop ends when the list is empty, and the bound
    // of 8 ends it even if definitions keep leading to further intermediates.
    for (int level = 0; level < 8; ++level) {
        SymScalarList list;
        s.IntermediateVarList(&list);
        if (list.Count() == 0) break;
        s = s.SubstituteIntermediateVariables();
    }
    // The checkers read UTF-8 from standard input, so the wide text is converted here.
    return toUTF8(s.AsString(15));
}

// Reads one line per figure with eleven fields separated by '|': the three line coefficients, the
// values of the six variables and the two signs. If simplify does not reduce an equation to zero,
// the equation is evaluated at four points within 0.01 of the figure, and the remainder must stay
// below 1e-25. A mismatch does not change the exit status, so the verdict has to be read from the
// output.
constexpr char const* kDistanceChecker = R"PY(
import sys, random
from sympy import symbols, sqrt, simplify, Rational, sympify
from sympy.parsing.sympy_parser import parse_expr, standard_transformations, implicit_multiplication_application
names = {n: symbols(n) for n in ['x1', 'y1', 'x2', 'y2', 'd1', 'd2']}
tr = standard_transformations + (implicit_multiplication_application,)
def read(t):
    return parse_expr(t.replace('^', '**'), local_dict=names, transformations=tr)
failures = 0
rng = random.Random(7)
for row in sys.stdin:
    f = row.rstrip('\n').split('|')
    a, b, c = read(f[0]), read(f[1]), read(f[2])
    values = dict(zip(['x1', 'y1', 'x2', 'y2', 'd1', 'd2'], map(float, f[3:9])))
    s1, s2 = int(f[9]), int(f[10])
    X = names
    # The signed distances of the two points from a x + b y + c = 0.
    e1 = (a * X['x1'] + b * X['y1'] + c) / sqrt(a**2 + b**2) - s1 * X['d1']
    e2 = (a * X['x2'] + b * X['y2'] + c) / sqrt(a**2 + b**2) - s2 * X['d2']
    ok = True
    for e in (e1, e2):
        if simplify(e) == 0:
            continue
        # Near the figure every nearby value satisfies it as well.
        for k in range(4):
            sub = {X[n]: Rational(v).limit_denominator(10**6) + Rational(rng.randint(-999, 999), 10**5)
                   for n, v in values.items()}
            if abs(e.subs(sub).evalf(40)) > 1e-25:
                ok = False
    if not ok:
        failures += 1
        print('mismatch: ' + row.strip())
print('checked' if failures == 0 else 'failed')
)PY";

// The figures are built backwards, from a known line to points at known distances from it, so that
// a line with the required distances is certain to exist.
TEST(SymLineSympy, LineAtDistancesFromTwoPointsMeetsBothDistanceEquations) {
    if (!HaveSympy()) GTEST_SKIP() << "python3 with sympy is missing";
    // The fixed seed gives the same sequence of figures on every run.
    std::mt19937 engine(67);
    auto U = [&engine](double a, double b) { return std::uniform_real_distribution<double>(a, b)(engine); };
    std::ostringstream rows;
    int written = 0;
    for (int figure = 0; figure < 8; ++figure) {
        LineFigure f;
        double t = U(0, 6.283185307179586);
        // Cosine and sine of one angle give a unit normal, which the signed offsets below rely on.
        s_line l(R(std::cos(t)), R(std::sin(t)), R(U(-3, 3)));
        double d1 = U(0.5, 3), d2 = U(0.5, 3);
        // The remainders by 2 and 3 run through the sign pairs: figures 0 to 3 give (-1, -1), (1,
        // 1), (-1, 1) and (1, -1), so both same-side and opposite-side figures occur.
        double s1 = figure % 2 ? 1 : -1, s2 = figure % 3 ? 1 : -1;
        // A random point is first dropped onto the line. Moving it from there by s1 * d1 along the
        // unit normal puts it at distance d1 on the chosen side.
        s_point foot1 = projectpointonline(s_point(R(U(-6, 6)), R(U(-6, 6))), l);
        s_point foot2 = projectpointonline(s_point(R(U(-6, 6)), R(U(-6, 6))), l);
        s_point p1 = foot1 + R(s1 * d1) * l.normal, p2 = foot2 + R(s2 * d2) * l.normal;
        SymGPoint* a = f.Point(D(p1.x), D(p1.y));
        SymGPoint* b = f.Point(D(p2.x), D(p2.y));
        // The variable names must match those in the checker's table, because the script combines
        // the step's expressions with its own symbols for x1 to d2.
        a->SetPoint(SymPoint(SymScalar(CEString("x1"), p1.x, false), SymScalar(CEString("y1"), p1.y, false)));
        b->SetPoint(SymPoint(SymScalar(CEString("x2"), p2.x, false), SymScalar(CEString("y2"), p2.y, false)));
        // The output starts in the position from which the points were built.
        SymGLine* line = f.Line(D(l.normal.x), D(l.normal.y), D(l.c));
        // The distances are variables as well, so the exact line depends on six variables in
        // total.
        auto* e1 = f.Keep(new SymDistance(a, line, SymScalar(CEString("d1"), R(d1), false), false));
        auto* e2 = f.Keep(new SymDistance(b, line, SymScalar(CEString("d2"), R(d2), false), false));
        // The step is run directly and the engine is not asked to solve, so the test covers the
        // formula of this one step.
        SymConstructLDD step(&f.k, line, e1, e2);
        step.prepare_construction();
        step.do_construction();
        ASSERT_TRUE(line->exists()) << figure;
        SymLine exact = line->AsLine();
        // The symbolic line must first agree with the numeric one. Otherwise the sides measured
        // below would belong to a different line.
        ASSERT_LT(LineMiss(exact, line->as_line()), 1e-9) << figure;
        // The sides the numeric line left the points on.
        int side1 = D(distance(p1, line->as_line())) > 0 ? 1 : -1;
        // The sides are measured again and not taken from s1 and s2, because a line with the
        // opposite normal describes the same solution with both signs reversed.
        int side2 = D(distance(p2, line->as_line())) > 0 ? 1 : -1;
        rows << Text(exact.normal.x()) << '|' << Text(exact.normal.y()) << '|' << Text(exact.constant);
        // These numbers just tell the checker where to sample. The equations themselves are tested
        // on the symbolic text, so the stream's default rounding does no harm.
        for (double v : {D(p1.x), D(p1.y), D(p2.x), D(p2.y), d1, d2}) rows << '|' << v;
        rows << '|' << side1 << '|' << side2 << '\n';
        ++written;
    }
    // With no input rows the checker would count no failures and print "checked", so the number of
    // rows is confirmed first.
    EXPECT_EQ(written, 8);
    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kDistanceChecker}, rows.str(), false, 300);
    // A nonzero status means that the script itself broke, for example on text it could not parse.
    // A wrong line shows up in the output instead.
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "checked\n") << result.out << rows.str();
}

// Each row must be a constant nonzero multiple of exactly one of sympy's two bisector equations,
// and the two rows must match different ones. Dividing 2*X by X leaves 2, which has no symbols and
// passes; dividing Y by X leaves symbols and fails. Two rows are required, so empty input fails as
// well.
constexpr char const* kBisectorChecker = R"PY(
import sys
from sympy import symbols, Line, Point, simplify, nsimplify
from sympy.parsing.sympy_parser import parse_expr, standard_transformations, implicit_multiplication_application
X, Y = symbols('X Y')
tr = standard_transformations + (implicit_multiplication_application,)
def read(t):
    return parse_expr(t.replace('^', '**'), local_dict={'X': X, 'Y': Y}, transformations=tr)
theirs = [b.equation(x=X, y=Y) for b in Line(Point(0, 0), Point(1, 1)).bisectors(Line(Point(0, 0), Point(1, -1)))]
def proportional(ours, t):
    q = simplify(nsimplify(ours) / t)
    return q.free_symbols == set() and q != 0
found = []
for row in sys.stdin:
    a, b, c = map(read, row.strip().split('|'))
    ours = a * X + b * Y + c
    found.append([i for i, t in enumerate(theirs) if proportional(ours, t)])
ok = len(found) == 2 and all(len(f) == 1 for f in found) and found[0] != found[1]
print('checked' if ok else 'failed %s' % found)
)PY";

TEST(SymLineSympy, BisectorsOfTheDiagonalsAreSympys) {
    if (!HaveSympy()) GTEST_SKIP() << "python3 with sympy is missing";
    std::ostringstream rows;
    // One selector gives one bisector and the other gives its perpendicular, so together the two
    // rows have to cover both of sympy's lines.
    for (int selector : {1, -1}) {
        LineFigure f;
        // This makes the numeric normals unit vectors, since 0.5 + 0.5 = 1.
        double s = std::sqrt(0.5);
        // y = x and y = -x.
        SymGLine* l1 = f.Line(s, -s, 0);
        SymGLine* l2 = f.Line(s, s, 0);
        // The symbolic lines get whole coefficients in place of rounded decimals. They are
        // multiples of the numeric lines, so both forms describe the same diagonals.
        l1->SetLine(SymLine(SymScalar(1), SymScalar(-1), SymScalar(0), false));
        l2->SetLine(SymLine(SymScalar(1), SymScalar(1), SymScalar(0), false));
        auto* relation = f.Keep(new SymGAngleBisector(&f.k, l1, l2, selector));
        auto* line = As<SymGLine>(relation->bisector());
        // The signs come from the relation, which carries the selector into the step. With fixed
        // signs both rounds would compute the same bisector.
        SymConstructAngleBisectorMidLine step(&f.k, l1, l2, relation->first_sign(), relation->second_sign(), line);
        step.do_construction();
        ASSERT_TRUE(line->exists());
        EXPECT_LT(LineMiss(line->AsLine(), line->as_line()), 1e-12);
        SymLine l = line->AsLine();
        // The row is stored as text, so it outlives the figure, which is destroyed at the end of
        // each round.
        rows << Text(l.normal.x()) << '|' << Text(l.normal.y()) << '|' << Text(l.constant) << '\n';
    }
    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kBisectorChecker}, rows.str(), false, 120);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "checked\n") << result.out << rows.str();
}

} // namespace
