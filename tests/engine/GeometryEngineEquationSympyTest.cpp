// 200 seeded random equations in x, y, X and Y given to the engine and to
// sympy in one process: the engine's line, circle and conic answers must
// match sympy's reading of the polynomial, the line edges must keep sympy's
// coefficients with their denominators cleared, and the circle edges the
// coefficients divided by the square terms' one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <sstream>
#include <string>

#include "../frontend/ProcessRunner.h"
#include "EngineTestFigure.h"
#include "algebra/SymExpression.h"
#include "engine/GeometryEngine.h"
#include "parser/MathParser.h"
#include "symgeometry/SymEquationEdges.h"

namespace {

// The same path serves the skip check and the launch, so the interpreter that is looked for is the
// one that runs.
constexpr char const* kPython = "/usr/bin/python3";

// Reads rows of the form equation|classes|values, for example "(2)*x+(1)*y=(3)|lk|2|1|-3". Each
// equation needs exactly one '=', as the split unpacks into two sides. Fractions are read as exact
// rationals, so values are compared without a tolerance. A missing sympy prints no-sympy and still
// exits with 0, and a mismatch changes only the output, so the caller has to look at the text as
// well as the status.
constexpr char const* kChecker = R"PY(
import sys
try:
    from sympy import S, Poly, Rational, symbols, ilcm
except ImportError:
    print('no-sympy')
    sys.exit(0)
X, Y = symbols('X Y')
def read(text):
    return S(text.replace('^', '**').replace('x', 'X').replace('y', 'Y'), rational=True)
failures = 0
rows = 0
for row in sys.stdin:
    f = row.rstrip('\n').split('|')
    rows += 1
    left, right = f[0].split('=')
    P = Poly(read(left) - read(right), X, Y)
    d = P.as_dict()
    def c(i, j):
        return Rational(d.get((i, j), 0))
    zero = P.is_zero
    total = -1 if zero else P.total_degree()
    in_x = -1 if zero else P.degree(X)
    line = total == 1
    conic = not zero and total <= 2 and in_x >= 1
    circle = conic and c(1, 1) == 0 and c(2, 0) == c(0, 2) and c(2, 0) != 0
    theirs = ('l' if line else '') + ('c' if circle else '') + ('k' if conic else '')
    ok = theirs == f[1]
    values = [read(v) for v in f[2:]]
    if ok and line:
        k = [c(1, 0), c(0, 1), c(0, 0)]
        m = 1
        for v in k:
            m = ilcm(m, v.q)
        ok = values[:3] == [m * v for v in k]
        values = values[3:]
    if ok and circle:
        A = c(2, 0)
        ok = values[:3] == [c(1, 0) / A, c(0, 1) / A, c(0, 0) / A]
    if not ok:
        failures += 1
        print('mismatch: ' + row.strip() + ' sympy: ' + theirs)
print('checked %d' % rows if failures == 0 else 'failed')
)PY";

// A character outside ASCII turns into '?', which sympy cannot read as part of a number, so it
// can't slip through as a valid coefficient.
std::string Text(SymScalar const& x) {
    std::string out;
    for (wchar_t c : x.AsString(15)) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Gives an integer from -6 to 6, about a third of the time over a denominator from 2 to 5. The
// brackets keep a minus sign readable after '+' or '*', as in "+(-3)*x". Zero is allowed, so terms
// vanish and degenerate equations turn up too.
std::string Coefficient(std::mt19937& rng) {
    int const n = static_cast<int>(rng() % 13) - 6;
    if (rng() % 3 == 0) return "(" + std::to_string(n) + "/" + std::to_string(2 + rng() % 4) + ")";
    return "(" + std::to_string(n) + ")";
}

// Lines, circles and general conics, in either case of the coordinates.
std::string RandomEquation(std::mt19937& rng) {
    // The case is drawn separately for each coordinate, so mixtures such as x with Y occur, but
    // one equation never mixes x with X.
    char const* x = rng() % 2 ? "x" : "X";
    char const* y = rng() % 2 ? "y" : "Y";
    std::string const sx(x), sy(y);
    switch (rng() % 3) {
    case 0: return Coefficient(rng) + "*" + sx + "+" + Coefficient(rng) + "*" + sy + "=" + Coefficient(rng);
    case 1: {
        // One k for both squares makes the equation a circle unless k is 0; then only the linear
        // terms remain.
        std::string const k = Coefficient(rng);
        return k + "*" + sx + "^2+" + k + "*" + sy + "^2+" + Coefficient(rng) + "*" + sx + "=" + Coefficient(rng) +
               "*" + sy + "+" + Coefficient(rng);
    }
    default:
        // The three second-degree coefficients are independent here, so a circle comes up only by
        // chance, when the outer two agree and the middle one is 0.
        return Coefficient(rng) + "*" + sx + "^2+" + Coefficient(rng) + "*" + sx + "*" + sy + "+" + Coefficient(rng) +
               "*" + sy + "^2+" + Coefficient(rng) + "*" + sx + "=" + Coefficient(rng);
    }
}

TEST(GeometryEngineEquationSympy, ClassesAndEdgeCoefficientsMatchSympy) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 is not installed";
    // The fixed seed makes the generator's number sequence the same on each run.
    std::mt19937 rng(161);
    std::ostringstream rows;
    constexpr int kEquations = 200;
    for (int i = 0; i < kEquations; ++i) {
        std::string const text = RandomEquation(rng);
        MathParser parser(true, false, false);
        SymExpression parsed = parser.Parse(CEString(text.c_str()), true);
        ASSERT_EQ(parser.ErrorCode(), 0) << text;
        SymScalar const equation = parsed.GetObject()->AsScalar();
        // A new figure for each equation, because the graph takes only one equation per object.
        EngineTestFigure figure;
        GeometryEngine& engine = figure.engine;
        bool const is_line = engine.EquationIsLine(equation);
        bool const is_circle = engine.EquationIsCircle(equation);
        bool const is_conic = engine.EquationIsEllipse(equation);
        // The letters must come in the order l, c, k, since the checker compares the whole string.
        // A line that contains x is written "lk".
        rows << text << '|' << (is_line ? "l" : "") << (is_circle ? "c" : "") << (is_conic ? "k" : "");
        bool ok = false;
        // Both adders are called for all equations, whatever their class, so each row also tests
        // that a wrong kind gives a null handle.
        SCGObject line_edge = engine.AddLineEquation(figure.line, equation, ok, false);
        ASSERT_EQ(bool(line_edge), is_line) << text;
        if (auto* l = dynamic_cast<SymLineEquation*>(line_edge.get()))
            rows << '|' << Text(l->Line().normal.x()) << '|' << Text(l->Line().normal.y()) << '|'
                 << Text(l->Line().constant);
        SCGObject circle_edge = engine.AddCircleEquation(figure.circle, equation, ok);
        ASSERT_EQ(bool(circle_edge), is_circle) << text;
        if (auto* k = dynamic_cast<SymCircleEquation*>(circle_edge.get()))
            rows << '|' << Text(k->Circle().D) << '|' << Text(k->Circle().E) << '|' << Text(k->Circle().F);
        rows << '\n';
    }
    // Python is started once, after the loop, with all rows on its standard input.
    ProcessResult result = RunProcess(kPython, {"-c", kChecker}, rows.str(), false, 600);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    if (result.out.rfind("no-sympy", 0) == 0) GTEST_SKIP() << "sympy is not installed";
    // Comparing the count as well shows that no row was lost on the way.
    EXPECT_EQ(result.out, "checked " + std::to_string(kEquations) + "\n") << result.out;
}

} // namespace
