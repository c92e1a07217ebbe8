// The printed line and circle equations of seeded rational figures, read by
// sympy and compared with its own equations up to a factor; distances
// compared with sympy's to 1e-12.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <unistd.h>

#include "../frontend/ProcessRunner.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "base/Utility.h"
#include "symgeometry/SymCoregeom.h"

namespace {

std::string Utf8(CEString const& text) { return toUTF8(text); }

// Reads one record per line, split at '|', with the kind in the first field. A line record carries
// two equations, a point and its distance, compared without sign. Two equations agree when their
// quotient is a nonzero constant: 2X + 4Y - 6 and X + 2Y - 3 give 2 and pass. Mismatches are only
// printed and leave the exit status at 0.
constexpr char const* kChecker = R"PY(
import sys
from sympy import Point, Line, Circle, Rational, symbols, simplify, nsimplify, Abs
from sympy.parsing.sympy_parser import parse_expr, standard_transformations, implicit_multiplication_application
X, Y = symbols('X Y')
names = {'X': X, 'Y': Y}
transformations = standard_transformations + (implicit_multiplication_application,)
def read(text):
    return parse_expr(text.replace('^', '**'), local_dict=names, transformations=transformations)
def side(text):
    if '=' in text:
        left, right = text.split('=')
        return read(left) - read(right)
    return read(text)
def same_up_to_factor(ours, theirs):
    q = simplify(nsimplify(ours) / theirs)
    return q.free_symbols == set() and q != 0
failures = 0
for line in sys.stdin:
    f = line.rstrip('\n').split('|')
    kind = f[0]
    if kind == 'line':
        x1, y1, x2, y2 = map(int, f[1:5])
        theirs = Line(Point(x1, y1), Point(x2, y2)).equation(x=X, y=Y)
        ok = all(same_up_to_factor(side(t), theirs) for t in f[5:7])
        d = float(Line(Point(x1, y1), Point(x2, y2)).distance(Point(int(f[7]), int(f[8]))))
        ok = ok and abs(abs(float(f[9])) - d) <= 1e-12 * max(1.0, d)
    elif kind == 'circle':
        cx, cy, r = map(int, f[1:4])
        ok = same_up_to_factor(side(f[4]), Circle(Point(cx, cy), r).equation(x=X, y=Y))
    else:
        x1, y1, x2, y2 = map(int, f[1:5])
        d = float(Point(x1, y1).distance(Point(x2, y2)))
        ok = abs(float(f[5]) - d) <= 1e-12 * max(1.0, d)
    if not ok:
        failures += 1
        print('mismatch: ' + line.strip())
print('checked' if failures == 0 else 'failed')
)PY";

std::string Number(SymScalar const& x) {
    char buffer[64];
    // Seventeen significant digits bring a double back exactly, so the text adds no error to the
    // 1e-12 comparison.
    std::snprintf(buffer, sizeof buffer, "%.17g", x.RealValue().AsDouble());
    return buffer;
}

TEST(SymGeometrySympy, PrintedEquationsAndDistancesMatchSympy) {
    // The interpreter is looked for before it is started, and then a bare import shows whether
    // sympy is there. Without either the test is skipped, not failed.
    if (access("/usr/bin/python3", X_OK) != 0 ||
        RunProcess("/usr/bin/python3", {"-c", "import sympy"}, "").exitStatus != 0)
        GTEST_SKIP() << "python3 with sympy is missing";

    std::mt19937 engine(41);
    // The remainder runs from 0 to 20, so coordinates are whole numbers from -10 to 10, which the
    // checker can read with int.
    auto coordinate = [&engine] { return static_cast<int>(engine() % 21) - 10; };
    std::ostringstream cases;
    int written = 0;
    while (written < 40) {
        int x1 = coordinate(), y1 = coordinate(), x2 = coordinate(), y2 = coordinate();
        // Equal points define no line. The pair is drawn again without being counted, so forty
        // sets are still written.
        if (x1 == x2 && y1 == y2) continue;
        SymPoint p{SymScalar{x1}, SymScalar{y1}};
        SymPoint q{SymScalar{x2}, SymScalar{y2}};
        // The normal is the direction p to q turned by a quarter and is not of unit length: (1, 2)
        // and (4, 6) give (-4, 3), of length 5. The distance below agrees with sympy only if that
        // length is divided out.
        SymLine line(SymVector(SymScalar(y1 - y2), SymScalar(x2 - x1), false), p);
        int px = coordinate(), py = coordinate();
        SymScalar d = distance(SymPoint(SymScalar(px), SymScalar(py)), line);
        // The fields go out in the order in which the script indexes them: four coordinates, two
        // equations, the point, the distance.
        cases << "line|" << x1 << '|' << y1 << '|' << x2 << '|' << y2 << '|' << Utf8(line.homogeneous_equation(15))
              << '|';
        // A vertical line has no slope form; the homogeneous one again.
        cases << Utf8(line.equation_as_string(x1 == x2 ? HomogeneousLineEquation : SlopeInterceptLineEquation, 15))
              << '|' << px << '|' << py << '|' << Number(d) << '\n';
        // Radii run from 1 to 9, so a circle never degenerates to its centre.
        int r = 1 + static_cast<int>(engine() % 9);
        SymCircle circle{SymVector3D{SymScalar{x1}, SymScalar{y1}, SymScalar{r}}};
        cases << "circle|" << x1 << '|' << y1 << '|' << r << '|' << Utf8(circle.equation_as_symscalar().AsString(15))
              << '\n';
        cases << "points|" << x1 << '|' << y1 << '|' << x2 << '|' << y2 << '|' << Number(distance(p, q)) << '\n';
        ++written;
    }
    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kChecker}, cases.str(), false, 120);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The exit status says only that the script ran to its end; the comparison of the output is
    // what catches a mismatch. The message shows the rejected records and the whole input.
    EXPECT_EQ(result.out, "checked\n") << result.out << cases.str();
}

} // namespace
