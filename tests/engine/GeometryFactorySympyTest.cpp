// 2,000 seeded random equations of degree 1 and 2 in X and Y, read by the
// factory and by sympy in one process: the classification (line, circle,
// conic, none) must agree, the coefficients of the lines and conics made
// must equal sympy's Poly coefficients exactly, and every accepted circle
// must have the centre and the squared radius that sympy.geometry.Circle
// gives.

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <sstream>
#include <string>

#include "../frontend/ProcessRunner.h"
#include "algebra/SymExpression.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryFactory.h"
#include "parser/MathParser.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"

namespace {

// Random equations are written as text, parsed and classified here, and collected as one row each
// with the kinds found and the values read. When all rows are ready, a single Python run reads
// them from standard input and works everything out again from the equation text. The two sides
// share nothing but the row format, so the order of fields written in the test and read in
// kChecker must change together. The verdict comes back as printed text, not as an exit status.
constexpr char const* kPython = "/usr/bin/python3";

// A row is the equation, the kind letters in the order l, c, k, then three values for a line, six
// for a conic and three for a circle, each group present only with its letter. For X^2+Y^2=4 the
// letters are ck, the conic values 1, 1, 0, 0, 0, -4 and the circle values 0, 0, 2. Numbers are
// read as rationals, so comparisons are exact, and the radius is squared to get rid of roots. The
// script prints its findings and does not signal a mismatch through its exit status, so the caller
// must compare the output.
constexpr char const* kChecker = R"PY(
import re, sys
try:
    from sympy import S, Poly, Rational, symbols
    from sympy.geometry import Circle
except ImportError:
    print('no-sympy')
    sys.exit(0)
X, Y = symbols('X Y')
plain = re.compile(r'^\(?(-?\d+(/\d+)?)\)?$')
def read(text):
    m = plain.match(text)
    return Rational(m.group(1)) if m else S(text.replace('^', '**'), rational=True)
failures = 0
rows = 0
for row in sys.stdin:
    f = row.rstrip('\n').split('|')
    rows += 1
    text, kinds = f[0], f[1]
    left, right = text.split('=')
    P = Poly(read(left) - read(right), X, Y)
    d = P.as_dict()
    def c(i, j):
        return d.get((i, j), 0)
    zero = P.is_zero
    total = -1 if zero else P.total_degree()
    in_x = -1 if zero else P.degree(X)
    line = total == 1
    conic = not zero and total <= 2 and in_x >= 1
    circle = conic and c(1, 1) == 0 and c(2, 0) == c(0, 2) and c(2, 0) != 0
    theirs = ('l' if line else '') + ('c' if circle else '') + ('k' if conic else '')
    ok = theirs == kinds
    values = [read(v) for v in f[2:]]
    if ok and line:
        ok = values[:3] == [c(1, 0), c(0, 1), c(0, 0)]
        values = values[3:]
    if ok and conic:
        # The conic halves the mixed and the linear coefficients.
        half = Rational(1, 2)
        ok = values[:6] == [c(2, 0), c(0, 2), half * c(1, 1), half * c(1, 0), half * c(0, 1), c(0, 0)]
        values = values[6:]
    if ok and circle:
        centre, r2 = (values[0], values[1]), (values[2] ** 2).expand()
        try:
            k = Circle(P.as_expr(), x=X, y=Y)
            ok = centre == (k.center.x, k.center.y) and r2 == (k.radius ** 2).expand()
        except Exception:
            # An imaginary or zero radius: sympy makes no circle, so the
            # squared radius comes from the coefficients.
            A = c(2, 0)
            cx, cy = -c(1, 0) / (2 * A), -c(0, 1) / (2 * A)
            ok = centre == (cx, cy) and r2 == cx ** 2 + cy ** 2 - c(0, 0) / A
    if not ok:
        failures += 1
        print('mismatch: ' + row.strip() + ' sympy: ' + theirs)
print('checked %d' % rows if failures == 0 else 'failed')
)PY";

std::string Text(SymScalar const& x) {
    CEString s = x.AsString(15);
    std::string out;
    // Characters outside ASCII become a question mark, so that they cannot be cut down to some
    // other valid letter and read as a different value.
    for (wchar_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Small integers and fractions, some zero.
std::string Coefficient(std::mt19937& rng) {
    // The remainder is converted to int before 7 is taken away, since an unsigned subtraction
    // would wrap. The range is -7 to 7.
    int n = static_cast<int>(rng() % 15) - 7;
    // About one in four is a fraction with a denominator from 2 to 6, not reduced, so (4/2) and
    // (0/5) occur. The parentheses keep a negative number readable after another operator.
    if (rng() % 4 == 0) return "(" + std::to_string(n) + "/" + std::to_string(2 + rng() % 5) + ")";
    return "(" + std::to_string(n) + ")";
}

// Degree 1 and 2 in several shapes: general terms spread over both sides,
// circles, lines, products of linear factors, squares that cancel, and
// equations without X.
std::string RandomEquation(std::mt19937& rng) {
    char const* const monomials[] = {"X^2", "X*Y", "Y^2", "X", "Y", "1"};
    auto linear = [&] { return "(" + Coefficient(rng) + "*X+" + Coefficient(rng) + "*Y+" + Coefficient(rng) + ")"; };
    switch (rng() % 6) {
    case 0: {
        std::string left = "0", right = "0";
        // Each term is left out a third of the time and otherwise goes to either side. Both sides
        // start as 0, so neither is ever empty and the leading plus has something to add to.
        for (char const* m : monomials) {
            if (rng() % 3 == 0) continue;
            (rng() % 2 ? left : right) += "+" + Coefficient(rng) + "*" + m;
        }
        return left + "=" + right;
    }
    case 1: {
        // The factor is drawn once and used for both squares, because a circle needs them equal.
        // It can be 0, which leaves an equation of first degree or less.
        std::string k = Coefficient(rng);
        return k + "*X^2+" + k + "*Y^2+" + Coefficient(rng) + "*X+" + Coefficient(rng) + "*Y=" + Coefficient(rng);
    }
    case 2:
        // The right side may be negative or zero, which gives an imaginary or zero radius. The
        // checker then takes the squared radius from the coefficients.
        return Coefficient(rng) + "*((X-" + Coefficient(rng) + ")^2+(Y-" + Coefficient(rng) +
               ")^2)=" + Coefficient(rng);
    case 3: return linear() + "*" + linear() + "=" + Coefficient(rng);
    case 4: return "X^2+" + linear() + "=X^2+" + Coefficient(rng) + "*Y";
    // X stands on both sides here, so it vanishes only when the two coefficients happen to be
    // equal.
    default: return Coefficient(rng) + "*Y^2+" + linear() + "=" + Coefficient(rng) + "*X";
    }
}

TEST(GeometryFactorySympy, ClassificationCoefficientsAndCirclesMatchSympy) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 is not installed";
    GeometryEngine engine;
    GeometryFactory factory(engine.SymbolicConstructor());
    std::mt19937 rng(2050);
    std::ostringstream rows;
    int counts[3] = {0, 0, 0};
    constexpr int kEquations = 2000;
    for (int i = 0; i < kEquations; ++i) {
        std::string text = RandomEquation(rng);
        MathParser parser(true, false, false);
        SymExpression parsed = parser.Parse(CEString(text.c_str()), true);
        ASSERT_EQ(parser.ErrorCode(), 0) << text;
        SymScalar equation = parsed.GetObject()->AsScalar();
        // Fresh objects for each equation keep the values of an earlier row from showing up after
        // a refusal.
        SymLine line;
        SymCircle circle;
        SymEllipse conic(engine.SymbolicConstructor());
        // The three answers are independent: a line that contains X is also accepted as a conic,
        // and so is every circle in the checker's rules.
        bool is_line = factory.MakeLine(equation, line);
        bool is_circle = factory.MakeCircle(equation, circle);
        bool is_conic = factory.MakeEllipse(equation, conic);
        counts[0] += is_line;
        counts[1] += is_circle;
        counts[2] += is_conic;
        rows << text << '|' << (is_line ? "l" : "") << (is_circle ? "c" : "") << (is_conic ? "k" : "");
        if (is_line) rows << '|' << Text(line.normal.x()) << '|' << Text(line.normal.y()) << '|' << Text(line.constant);
        if (is_conic) {
            for (SymScalar const* x : {&conic.A, &conic.B, &conic.C, &conic.D, &conic.E, &conic.F})
                rows << '|' << Text(*x);
        }
        if (is_circle)
            rows << '|' << Text(circle.center.x()) << '|' << Text(circle.center.y()) << '|' << Text(circle.radius);
        rows << '\n';
    }
    // Every kind is well represented.
    EXPECT_GT(counts[0], kEquations / 20);
    // The limits are more than 100 lines, 100 circles and 500 conics. Without them, agreement
    // could come from rows that are nearly all of no kind.
    EXPECT_GT(counts[1], kEquations / 20);
    EXPECT_GT(counts[2], kEquations / 4);
    ProcessResult result = RunProcess(kPython, {"-c", kChecker}, rows.str(), false, 600);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // This test has to come before the comparison, since a missing sympy also ends with status 0.
    if (result.out.rfind("no-sympy", 0) == 0) GTEST_SKIP() << "sympy is not installed";
    // The expected text includes the number of rows, so a run that read only some of them fails
    // too.
    EXPECT_EQ(result.out, "checked " + std::to_string(kEquations) + "\n") << result.out;
}

} // namespace
