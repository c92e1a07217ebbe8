// Implicit equations of the documented curves and of seeded rational curves,
// read by Maxima (the curve substituted into the equation simplifies to 0)
// and by sympy (its resultant has the same square-free part up to a factor).

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "../frontend/ProcessRunner.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "base/Utility.h"
#include "symgeometry/SymParametricCurve.h"

namespace {

// One curve in two forms that must agree: x and y are text for the outside programs, sx and sy are
// what the library implicitizes. The flag tells the sympy script which elimination to use.
struct OracleCurve {
    std::string x; // in t, with ^ for powers
    std::string y;
    SymScalar sx;
    SymScalar sy;
    bool trigonometric;
};

// Each call builds a new node, so the t inside a curve and the parameter set in Lines have to
// match by name, not by identity.
SymScalar T() { return SymScalar(CEString("t"), SCReal(0.3), false); }

// The parentheses keep a negative coefficient valid after a plus sign: Term(-3, 2) is (-3)*t^2,
// and power 0 leaves just (-3).
std::string Term(int c, int power) {
    std::string text = "(" + std::to_string(c) + ")";
    if (power > 0) text += "*t^" + std::to_string(power);
    return text;
}

SymScalar SymPolynomial(std::vector<int> const& coefficients) {
    SymScalar result(0);
    SymScalar t = T();
    for (size_t i = 0; i < coefficients.size(); ++i)
        result = result + SymScalar(coefficients[i]) * pow(t, SymScalar(static_cast<int>(i)));
    return result->Evaluate();
}

// Starting from 0 lets each term be joined with a plus: {1, -2} becomes 0+(1)+(-2)*t^1. The index
// is the power, as in SymPolynomial.
std::string TextPolynomial(std::vector<int> const& coefficients) {
    std::string text = "0";
    for (size_t i = 0; i < coefficients.size(); ++i) text += "+" + Term(coefficients[i], static_cast<int>(i));
    return text;
}

std::vector<OracleCurve> Curves() {
    SymScalar t = T();
    std::vector<OracleCurve> curves = {
        {"t", "t^2", t, t * t, false},
        {"cos(t)", "sin(t)", cos(t), sin(t), true},
        {"2*t+1", "3*t", SymScalar(2) * t + SymScalar(1), SymScalar(3) * t, false},
    };
    // The fixed seed gives both tests the same curves. Remainders of the raw engine output are the
    // same with every standard library, which a distribution object would not promise.
    // Coefficients run from -4 to 4.
    std::mt19937 engine(4343);
    auto coefficient = [&engine] { return static_cast<int>(engine() % 9) - 4; };
    while (curves.size() < 33) {
        if (engine() % 3 == 0) {
            int a = coefficient(), b = coefficient(), c = coefficient(), d = coefficient();
            // A zero factor would flatten the ellipse to a segment or a point. A rejected draw
            // adds nothing, and the loop goes on until there are 33 curves.
            if (a == 0 || c == 0) continue;
            curves.push_back({Term(a, 0) + "*cos(t)+" + Term(b, 0), Term(c, 0) + "*sin(t)+" + Term(d, 0),
                              (SymScalar(a) * cos(t) + SymScalar(b))->Evaluate(),
                              (SymScalar(c) * sin(t) + SymScalar(d))->Evaluate(), true});
            continue;
        }
        // Two to four coefficients, so degree 1 to 3. Rejecting a zero leading coefficient below
        // also keeps either coordinate from being constant.
        std::vector<int> px(1 + 1 + engine() % 3), py(1 + 1 + engine() % 3);
        for (int& c : px) c = coefficient();
        for (int& c : py) c = coefficient();
        if (px.back() == 0 || py.back() == 0) continue;
        curves.push_back({TextPolynomial(px), TextPolynomial(py), SymPolynomial(px), SymPolynomial(py), false});
    }
    return curves;
}

// The file check comes first so that a missing program is not started; the probe then shows that
// it runs, here that sympy can be imported.
bool Have(char const* program, std::vector<std::string> const& probe) {
    return access(program, X_OK) == 0 && RunProcess(program, probe, "").exitStatus == 0;
}

// One line per curve: x(t) | y(t) | trigonometric | P.
std::string Lines(std::vector<OracleCurve> const& curves) {
    std::ostringstream out;
    for (OracleCurve const& c : curves) {
        SymParametricCurve curve;
        curve.x_expression = c.sx;
        curve.y_expression = c.sy;
        curve.parameter = T();
        SymScalar p;
        EXPECT_TRUE(curve.ImplicitEquation(p)) << c.x << ", " << c.y;
        // P has to be the bare expression that vanishes on the curve, since both outside programs
        // calculate with it as a value and not as an equation.
        EXPECT_NE(p.type(), rv_equal) << c.x << ", " << c.y;
        out << c.x << '|' << c.y << '|' << (c.trigonometric ? 1 : 0) << '|' << toUTF8(p.AsMaxima()) << '\n';
    }
    return out.str();
}

// Eliminates the parameter by a resultant; for trigonometric curves w = tan(t/2) first turns cos
// and sin into rational functions. Square-free parts are compared because a curve traced twice
// gives a power: x = y = t^2 has the resultant (X-Y)^2. Their quotient must be a nonzero constant,
// so for (2t+1, 3t) the equation 3X-2Y-3 passes, and so does any nonzero multiple of it.
constexpr char const* kSympy = R"PY(
import sys
from sympy import symbols, sympify, resultant, together, numer, sqf_part, cancel, expand, cos, sin
X, Y, t, w = symbols('X Y t w')
failed = 0
for line in sys.stdin:
    xs, ys, trig, ps = line.rstrip('\n').split('|')
    loc = {'X': X, 'Y': Y, 't': t}
    x = sympify(xs.replace('^', '**'), locals=loc)
    y = sympify(ys.replace('^', '**'), locals=loc)
    p = sympify(ps.replace('^', '**'), locals=loc)
    if trig == '1':
        half = {cos(t): (1 - w**2) / (1 + w**2), sin(t): 2 * w / (1 + w**2)}
        f = numer(together(X - x.subs(half)))
        g = numer(together(Y - y.subs(half)))
        r = resultant(expand(f), expand(g), w)
    else:
        r = resultant(X - x, Y - y, t)
    q = cancel(sqf_part(expand(r)) / sqf_part(expand(p)))
    if q.free_symbols or q == 0:
        failed += 1
        print('mismatch: ' + line.strip() + ' resultant ' + str(r))
print('checked' if failed == 0 else 'failed')
)PY";

TEST(ImplicitizeOracle, SympyResultantsAgree) {
    if (!Have("/usr/bin/python3", {"-c", "import sympy"})) GTEST_SKIP() << "python3 with sympy is missing";
    std::string lines = Lines(Curves());
    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kSympy}, lines, false, 300);
    // A mismatch does not change the exit status; this shows only that the script ran to its end,
    // and the output decides the result.
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "checked\n") << result.out;
}

TEST(ImplicitizeOracle, MaximaSubstitutionVanishes) {
    if (access("/usr/bin/maxima", X_OK) != 0) GTEST_SKIP() << "maxima is missing";
    std::vector<OracleCurve> curves = Curves();
    std::string lines = Lines(curves);
    std::ostringstream program;
    // Keeps each result on one unwrapped line, since the output is read back line by line.
    program << "display2d:false$ linel:100000$\n";
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        // The fields are x, y, the flag and P. The flag f[2] is not used here: replacing sin(t)^2
        // changes nothing in a polynomial curve.
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '|')) f.push_back(field);
        // sin(t)^2 = 1 - cos(t)^2 leaves a rational function of cos(t), sin(t)
        // of degree at most 1 in sin(t).
        program << "print(\"RESULT\",ratsimp(ratsubst(1-cos(t)^2,sin(t)^2,ratsimp(subst([X=" << f[0] << ",Y=" << f[1]
                << "]," << f[3] << ")))))$\n";
    }
    ProcessResult result =
        RunProcess("/usr/bin/maxima", {"--very-quiet", "--batch-string=" + program.str()}, "", false, 300);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    std::istringstream out(result.out);
    int zeros = 0;
    while (std::getline(out, line)) {
        if (line.rfind("RESULT ", 0) != 0) continue;
        EXPECT_EQ(line, "RESULT 0 ") << program.str();
        zeros += line == "RESULT 0 ";
    }
    // Without this count, a curve for which Maxima printed no RESULT line would pass unnoticed.
    EXPECT_EQ(zeros, static_cast<int>(curves.size())) << result.out;
}

} // namespace
