// Exact roots of random equations of the solvable shapes checked against
// sympy: every root with a real value must be one of sympy's real roots, and
// a root without a value (the square root of a negative number, the
// logarithm of one) may only stand for one of sympy's non-real roots.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "algebra/Solver.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "parser/MathParser.h"

namespace {

// Both the X_OK check and the process launch use this fixed path, so a Python installed elsewhere
// leads to a skip.
char const* const kPython = "/usr/bin/python3";

// A parse error is reported without stopping the test, and the scalar is still taken from the
// result.
SymScalar Parse(std::string const& text) {
    MathParser parser(true, true, true);
    SymExpression e = parser.Parse(CEString(text.c_str()), false);
    EXPECT_EQ(parser.ErrorCode(), 0) << text;
    return e.GetObject()->AsScalar();
}

// One equation in our language; sympy reads the same text once "arctan"
// is renamed.
std::string RandomEquation(std::mt19937& rng, int shape) {
    // Zero is excluded, so a leading coefficient or a divisor such as the a of a*x=c cannot vanish
    // and change the shape.
    std::uniform_int_distribution<int> digit(1, 6);
    auto c = [&]() {
        int v = digit(rng);
        return std::to_string(rng() % 2 ? v : -v);
    };
    // The parentheses keep a negative number valid after an operator, as in
    // "(-3)*x^2+(2)*x+(-5)=0".
    auto p = [&]() { return "(" + c() + ")"; };
    switch (shape) {
    case 0: return p() + "*x^2+" + p() + "*x+" + p() + "=0";
    case 1: return p() + "*(x-" + p() + ")*(x-" + p() + ")=0";
    case 2: return "(" + p() + "*x+" + p() + ")/(" + p() + "*x+" + p() + ")=" + p();
    case 3: return p() + "*x^4+" + p() + "*x^2+" + p() + "=0";
    case 4: return p() + "*x^3+" + p() + "=0";
    case 5: return p() + "*exp(" + p() + "*x)=" + p();
    case 6: return "log(" + p() + "*x+" + p() + ")=" + p();
    case 7: return p() + "*sin(x)+" + p() + "=0";
    case 8: return p() + "*cos(" + p() + "*x)=" + p();
    // Dividing by 7 keeps the right side within 6/7, inside the range of arctan, so a real root
    // exists.
    case 9: return "arctan(" + p() + "*x)=" + p() + "/7";
    case 10: return p() + "*exp(x)^2+" + p() + "*exp(x)+" + p() + "=0";
    default: return "sin(x)^2=" + std::to_string(digit(rng)) + "/7";
    }
}

std::string Renamed(std::string text) {
    // The loop ends because "atan" does not contain "arctan" again; 6 is the length of the
    // replaced word.
    for (size_t at; (at = text.find("arctan")) != std::string::npos;) text.replace(at, 6, "atan");
    return text;
}

// Every equation is solved here first and collected as one Python tuple, then a single Python run
// judges them all and prints one verdict line per equation.
TEST(SolveSympyOracle, RealRootsAreSympysRealRoots) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 not installed";
    // The fixed seed lets a failure be repeated with the same build.
    std::mt19937 rng(7105);
    std::ostringstream data;
    int solved = 0;
    // With 12 shapes taken in turn, 144 gives each shape 12 equations.
    int const count = 144;
    for (int i = 0; i < count; ++i) {
        std::string text = RandomEquation(rng, i % 12);
        Solver solver(Parse(text), Parse("x"));
        solver.Solve();
        data << "(" << i << ",'" << Renamed(text) << "',[";
        int without_value = 0;
        SymScalarListIterator it(solver.Solutions());
        for (SymScalar* s = it.Head(); s; s = it.Next()) {
            SCReal v = (*s)->AsSCReal();
            // Such roots are only counted; the script then demands at least one non-real root from
            // sympy.
            if (!v.IsFinite()) {
                ++without_value;
                continue;
            }
            char buffer[40];
            // 17 significant digits identify a double exactly, so printing adds no error to the
            // comparison.
            std::snprintf(buffer, sizeof buffer, "%.17g", v.AsDouble());
            data << "'" << buffer << "',";
            ++solved;
        }
        data << "]," << without_value << "),\n";
    }
    // Most equations of these shapes have a real root.
    EXPECT_GT(solved, count / 2);
    // roots_of saves sympy's function before the loop reuses the name roots for a list. The check
    // runs one way: a real root that only sympy finds does not fail. The tolerance is absolute up
    // to |r| = 1 and relative beyond, so 1e-11 for a root of 10.
    std::string script = R"(try:
    from sympy import *
except ImportError:
    print('no-sympy')
    exit(0)
x = symbols('x')
roots_of = roots
data = [
)" + data.str() + R"(]
for i, text, ours, without_value in data:
    left, right = text.split('=')
    try:
        # The numerator's roots: a superset of the equation's, found faster.
        equation = together(sympify(left, rational=True) - sympify(right, rational=True))
        top = numer(equation)
        if top.is_polynomial(x):
            roots = list(roots_of(Poly(top, x)))
        else:
            roots = solve(top, x, check=False, simplify=False)
    except Exception:
        print(i, 'skip')
        continue
    reals, nonreal = [], False
    for r in roots:
        v = N(r, 30)
        if abs(im(v)) < 1e-25:
            reals.append(re(v))
        else:
            nonreal = True
    ok = all(any(abs(Float(o, 30) - r) <= 1e-12 * max(1, abs(r)) for r in reals) for o in ours)
    ok = ok and (without_value == 0 or nonreal)
    print(i, ok, text, ours, reals)
)";
    // The argument "-" makes Python read its program from standard input.
    ProcessResult r = RunProcess(kPython, {"-"}, script, false, 600);
    // The no-sympy branch exits with 0, so another status means the script itself broke.
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    if (r.out.rfind("no-sympy", 0) == 0) GTEST_SKIP() << "sympy not installed";
    std::istringstream in(r.out);
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string index, verdict;
        words >> index >> verdict;
        if (verdict == "skip") continue;
        ++checked;
        EXPECT_EQ(verdict, "True") << line;
    }
    // The bound is 129 in integer arithmetic, so at most 14 of the 144 equations may be skipped or
    // lack a verdict.
    EXPECT_GT(checked, count * 9 / 10);
}

} // namespace
