// 2,000 seeded random equations of degree 1 and 2 in X and Y, read by the
// factory and by sympy in one process: the classification (line, circle,
// conic, none) must agree, the coefficients must equal sympy's Poly
// coefficients exactly, and every accepted circle must have the centre and
// the squared radius that sympy.geometry.Circle gives.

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

constexpr char const* kPython = "/usr/bin/python3";

constexpr char const* kChecker = R"PY(
import sys
try:
    from sympy import S, Poly, symbols, expand, degree, simplify, sqrt
    from sympy.geometry import Circle
except ImportError:
    print('no-sympy')
    sys.exit(0)
X, Y = symbols('X Y')
def read(text):
    return S(text.replace('^', '**'), rational=True)
failures = 0
rows = 0
for row in sys.stdin:
    f = row.rstrip('\n').split('|')
    rows += 1
    text, kinds = f[0], f[1]
    left, right = text.split('=')
    e = expand(read(left) - read(right))
    P = Poly(e, X, Y)
    zero = P.is_zero
    total = -1 if zero else P.total_degree()
    in_x = -1 if zero else P.degree(X)
    c = P.coeff_monomial
    line = total == 1
    conic = not zero and total <= 2 and in_x >= 1
    circle = conic and c(X*Y) == 0 and c(X**2) == c(Y**2) and c(X**2) != 0
    theirs = ('l' if line else '') + ('c' if circle else '') + ('k' if conic else '')
    ok = theirs == kinds
    values = f[2:]
    if ok and line:
        ok = [read(v) for v in values[:3]] == [c(X), c(Y), c(1)]
        values = values[3:]
    if ok and conic:
        ok = [read(v) for v in values[:6]] == [c(X**2), c(Y**2), c(X*Y), c(X), c(Y), c(1)]
        values = values[6:]
    if ok and circle:
        centre = (read(values[0]), read(values[1]))
        r2 = simplify(read(values[2])**2)
        try:
            k = Circle(e, x=X, y=Y)
            ok = (centre == (k.center.x, k.center.y)) and simplify(r2 - k.radius**2) == 0
        except Exception:
            # An imaginary or zero radius: sympy makes no circle, so the
            # squared radius is computed from the coefficients.
            A = c(X**2)
            cx, cy = -c(X) / (2 * A), -c(Y) / (2 * A)
            ok = centre == (cx, cy) and simplify(r2 - (cx**2 + cy**2 - c(1) / A)) == 0
    if not ok:
        failures += 1
        print('mismatch: ' + row.strip() + ' sympy: ' + theirs)
print('checked %d' % rows if failures == 0 else 'failed')
)PY";

std::string Text(SymScalar const& x) {
    CEString s = x.AsString(15);
    std::string out;
    for (wchar_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Small integers and fractions, some zero.
std::string Coefficient(std::mt19937& rng) {
    int n = static_cast<int>(rng() % 15) - 7;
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
        for (char const* m : monomials) {
            if (rng() % 3 == 0) continue;
            (rng() % 2 ? left : right) += "+" + Coefficient(rng) + "*" + m;
        }
        return left + "=" + right;
    }
    case 1: {
        std::string k = Coefficient(rng);
        return k + "*X^2+" + k + "*Y^2+" + Coefficient(rng) + "*X+" + Coefficient(rng) + "*Y=" + Coefficient(rng);
    }
    case 2:
        return Coefficient(rng) + "*((X-" + Coefficient(rng) + ")^2+(Y-" + Coefficient(rng) +
               ")^2)=" + Coefficient(rng);
    case 3: return linear() + "*" + linear() + "=" + Coefficient(rng);
    case 4: return "X^2+" + linear() + "=X^2+" + Coefficient(rng) + "*Y";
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
        SymLine line;
        SymCircle circle;
        SymEllipse conic(engine.SymbolicConstructor());
        bool is_line = factory.MakeLine(equation, line);
        bool is_circle = factory.MakeCircle(equation, circle);
        bool is_conic = factory.MakeEllipse(equation, conic);
        counts[0] += is_line;
        counts[1] += is_circle;
        counts[2] += is_conic;
        rows << text << '|' << (is_line ? "l" : "") << (is_circle ? "c" : "") << (is_conic ? "k" : "");
        SymScalar q[6];
        if (is_line) {
            SymScalar a, b, c;
            ASSERT_TRUE(factory.GetLinearCoefficients(GeometryFactory::RemoveEquals(equation), a, b, c));
            rows << '|' << Text(a) << '|' << Text(b) << '|' << Text(c);
        }
        if (is_conic) {
            ASSERT_TRUE(factory.GetQuadraticCoefficients(GeometryFactory::RemoveEquals(equation), q[0], q[1], q[2],
                                                         q[3], q[4], q[5]));
            for (SymScalar const& x : q) rows << '|' << Text(x);
        }
        if (is_circle)
            rows << '|' << Text(circle.center.x()) << '|' << Text(circle.center.y()) << '|' << Text(circle.radius);
        rows << '\n';
    }
    // Every kind is well represented.
    EXPECT_GT(counts[0], kEquations / 20);
    EXPECT_GT(counts[1], kEquations / 20);
    EXPECT_GT(counts[2], kEquations / 4);
    ProcessResult result = RunProcess(kPython, {"-c", kChecker}, rows.str(), false, 600);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    if (result.out.rfind("no-sympy", 0) == 0) GTEST_SKIP() << "sympy is not installed";
    EXPECT_EQ(result.out, "checked " + std::to_string(kEquations) + "\n") << result.out;
}

} // namespace
