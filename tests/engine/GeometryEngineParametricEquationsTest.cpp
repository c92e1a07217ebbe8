// Parametric equations x(t), y(t) of lines, segments, circles and conics:
// table cases, refusals, and sympy substituting them into each object's
// implicit equation for seeded figures.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>

#include "../frontend/ProcessRunner.h"
#include "EngineTestFigure.h"
#include "algebra/RValue.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarList.h"
#include "engine/GeometryEngineEvaluator.h"
#include "geometry/coregeom.h"
#include "geometry/vertex.h"

namespace {

// The one variable of an expression of a builder (its "t"), or a null handle.
SymScalar OnlyVariable(SymScalar e) {
    OrderedSymScalarSet set;
    e.VarList(&set);
    // An expression without variables, such as the y of a horizontal line, and one with several
    // both end in the fallback, whose type is not rv_variable. At tests for exactly that.
    return set.Count() == 1 ? *set.head() : SymScalar(0);
}

double At(SymScalar e, SymScalar const& t, double value) {
    // A constant is evaluated at a variable it does not hold.
    SymScalar const at = t.type() == rv_variable ? t : SymScalar(CEString("unused"), SCReal(0), false);
    return e.EvaluateAtReal(at, SCReal(value)).AsDouble();
}

// Characters outside ASCII become a question mark, which the Python checker in turn reads as the
// letter q. Names and expressions both pass through here, so a variable is spelled the same way in
// its equation and in its name=value field.
std::string Text(SymScalar const& x) {
    std::string out;
    for (wchar_t c : x.AsString(15)) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// A label for failure messages and the two expected formulas. They are plain function pointers, so
// the lambdas in the table cannot capture anything.
struct Expected {
    char const* what;
    double (*x)(double);
    double (*y)(double);
};

TEST(GeometryEngineParametricEquations, LineSegmentAndCircleFollowTheirFormulas) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    // The line is 0*X + 1*Y - 2 = 0, that is y = 2.
    SymScalar a = Number(0), b = Number(1), c = Number(-2);
    SCGObject const line = engine.AddLine(a, b, c, false);
    SCGObject const centre = figure.Point(1, 2);
    // The centre (1, 2) and the point (4, 2) give the radius 3 used in the table.
    SCGObject const circle = engine.AddCircle(centre, figure.Point(4, 2), false);
    SCGObject const from = figure.Point(1, 1);
    SCGObject const segment = engine.AddSegment(from, figure.Point(5, 1), false);
    // The constraints must be solved before equations are asked for, because the expected numbers
    // are those of the resolved figure.
    ASSERT_EQ(engine.ResolveConstraints(false), 0);
    struct Case {
        SCGObject object;
        Expected expected;
    } const cases[] = {
        {line, {"line y = 2", [](double t) { return t; }, [](double) { return 2.0; }}},
        {circle,
         {"circle about (1, 2) of radius 3", [](double t) { return 1 + 3 * std::cos(t); },
          [](double t) { return 2 + 3 * std::sin(t); }}},
    };
    for (Case const& k : cases) {
        {
            SymScalar x, y;
            ASSERT_TRUE(engine.ParametricEquations(k.object, x, y, false, false)) << k.expected.what;
            // x and y are independent copies, each with its own copy of t.
            SymScalar const tx = OnlyVariable(x), ty = OnlyVariable(y);
            for (double v : {-1.5, 0.0, 0.7, 2.0}) {
                EXPECT_NEAR(At(x, tx, v), k.expected.x(v), 1e-12) << k.expected.what << " x at " << v;
                EXPECT_NEAR(At(y, ty, v), k.expected.y(v), 1e-12) << k.expected.what << " y at " << v;
            }
        }
    }
    // A segment starts at its first end point and runs along its line, t not
    // scaled to its length.
    {
        SymScalar x, y;
        ASSERT_TRUE(engine.ParametricEquations(segment, x, y, false, false));
        SymScalar const t = OnlyVariable(x);
        EXPECT_NEAR(At(x, t, 0), 1, 1e-12);
        // The change of x for one unit of t. Its size and sign are left open; the test asks just
        // that it is not zero and that x grows evenly with it, so that t = 2.5 gives 1 + 2.5 *
        // step.
        double const step = At(x, t, 1) - 1;
        EXPECT_NE(step, 0);
        EXPECT_NEAR(At(x, t, 2.5), 1 + 2.5 * step, 1e-12);
        EXPECT_NEAR(At(y, OnlyVariable(y), 2.5), 1, 1e-12);
    }
    // Each call makes its own "t"; the exact form keeps the figure's variables.
    SymScalar x1, y1, x2, y2;
    // Two calls for the same circle, compared at the end of the test: both parameters print as t
    // but are different values underneath. Code that holds several results must therefore tell
    // them apart by identity and not by name.
    engine.ParametricEquations(circle, x1, y1, false, false);
    engine.ParametricEquations(circle, x2, y2, false, false);
    // The exact form keeps the free line's own variables beside t; the
    // numeric form has t alone.
    SymScalar xs, ys, xn, yn;
    ASSERT_TRUE(engine.ParametricEquations(line, xs, ys, true, false));
    ASSERT_TRUE(engine.ParametricEquations(line, xn, yn, false, false));
    OrderedSymScalarSet exact, numeric;
    // The variables of x and y go into one set, so the count covers the whole pair. The numeric y
    // is the constant 2 and adds nothing, which leaves t alone.
    xs.VarList(&exact);
    ys.VarList(&exact);
    xn.VarList(&numeric);
    yn.VarList(&numeric);
    EXPECT_GT(exact.Count(), 1) << Text(xs);
    EXPECT_EQ(numeric.Count(), 1) << Text(xn);
    SymScalar const t1 = OnlyVariable(x1), t2 = OnlyVariable(x2);
    ASSERT_TRUE(t1.type() == rv_variable && t2.type() == rv_variable);
    EXPECT_EQ(Text(t1), "t");
    EXPECT_EQ(Text(t2), "t");
    EXPECT_NE(t1.GetRValue(), t2.GetRValue());
}

TEST(GeometryEngineParametricEquations, ObjectsWithoutEquationsAnswerFalseAndKeepXY) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    s_circle const value(s_point(SCReal(0), SCReal(0)), SCReal(1));
    // This circle is wrapped in a handle but never added to the engine. Its type has no parametric
    // equations, unlike the circle made by AddCircle.
    SCGObject const basic_circle(new gbasic_circle(value));
    ASSERT_EQ(basic_circle->type(), kTypeBasicCircle);
    for (SCGObject const& object : {figure.p, basic_circle, SCGObject()}) {
        // The 7 and 8 show that a refusal leaves the caller's values untouched.
        SymScalar x = Number(7), y = Number(8);
        EXPECT_FALSE(engine.ParametricEquations(object, x, y, true, false));
        EXPECT_EQ(x.RealValue().AsDouble(), 7);
        EXPECT_EQ(y.RealValue().AsDouble(), 8);
    }
}

// The variable named t of an expression, or a null handle.
SymScalar Parameter(SymScalar e) {
    // Unlike OnlyVariable this picks t by its printed name, since a symbolic equation holds
    // variables of the figure beside it.
    OrderedSymScalarSet set;
    e.VarList(&set);
    for (SymScalar* v = set.head(); v; v = set.next())
        if (Text(*v) == "t") return *v;
    return SymScalar(0);
}

TEST(GeometryEngineParametricEquations, TheEvaluatorGivesThemAsAVector) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    SCGObject const circle = engine.AddCircle(figure.Point(1, 2), figure.Point(4, 2), false);
    SymScalar a = Number(0), b = Number(1), c = Number(-2);
    SCGObject const line = engine.AddLine(a, b, c, false);
    ASSERT_EQ(engine.ResolveConstraints(false), 0);
    // The evaluator is given names and not handles, so the objects must be named before it is
    // asked. P is named too, so that its error comes from being a point and not from being
    // unknown.
    engine.SetName(circle, SCName(CEString(L"k")));
    engine.SetName(line, SCName(CEString(L"l")));
    engine.SetName(figure.p, SCName(CEString(L"P")));
    // Wraps an object's name in a variable, the form in which the evaluator takes it. The value 0
    // plays no part in the checks.
    auto name = [](wchar_t const* n) { return SymScalar(new RVVariable(SCName(CEString(n)), SCReal(0))); };
    GeometryEngineEvaluator& evaluator = *engine.Evaluator();
    for (bool symbolic : {true, false}) {
        SCOPED_TRACE(symbolic);
        evaluator.EvaluateSymbolic(symbolic);
        // Symbolic equations are in the figure's variables, which keep their values.
        SymVector const k = evaluator.ParametricEquations(name(L"k"));
        SymScalar const t = Parameter(k.x());
        ASSERT_EQ(t.type(), rv_variable) << Text(k.x());
        // Just t is replaced; the figure's variables count with their current values, so the
        // symbolic form must give the same numbers as the numeric one.
        for (double v : {0.0, 1.0, 2.5}) {
            EXPECT_NEAR(At(k.x(), t, v), 1 + 3 * std::cos(v), 1e-9);
            EXPECT_NEAR(At(k.y(), Parameter(k.y()), v), 2 + 3 * std::sin(v), 1e-9);
        }
        SymVector const l = evaluator.ParametricEquations(name(L"l"));
        // On y = 2 the parameter is x itself: t = 5 gives the point (5, 2).
        EXPECT_NEAR(At(l.x(), Parameter(l.x()), 5), 5, 1e-9);
        EXPECT_NEAR(At(l.y(), Parameter(l.y()), 5), 2, 1e-9);
        // A point, or a name of nothing, gives the error value.
        for (wchar_t const* bad : {L"P", L"nothing"}) {
            SymVector const e = evaluator.ParametricEquations(name(bad));
            EXPECT_EQ(e.x().type(), rv_error);
            EXPECT_EQ(e.y().type(), rv_error);
        }
    }
    evaluator.EvaluateSymbolic(true);
}

constexpr char const* kPython = "/usr/bin/python3";

// Each row: implicit equation | x(t) | y(t) | name=value of each figure
// variable; the substitution must vanish for every t.
constexpr char const* kChecker = R"PY(
import re, sys
try:
    from sympy import Add, S, expand, symbols, N
except ImportError:
    print('no-sympy')
    sys.exit(0)
X, Y, t = symbols('X Y t')
def read(text):
    if '=' in text:
        left, right = text.split('=')
        return read(left) - read(right)
    # Subscripted names such as c[1] or ?[6] become plain symbols.
    text = re.sub(r'([A-Za-z?]+)\[(\d+)\]', lambda m: m.group(1).replace('?', 'q') + '_' + m.group(2), text)
    return S(text.replace('^', '**'), locals={'X': X, 'Y': Y, 't': t})
failures = 0
rows = 0
for row in sys.stdin:
    f = row.rstrip('\n').split('|')
    rows += 1
    figure = {read(k): S(v) for k, v in (p.split('=') for p in f[3:])}
    point = {X: read(f[1]).subs(figure), Y: read(f[2]).subs(figure)}
    terms = Add.make_args(expand(read(f[0]).subs(figure)))
    # What is left is in t alone and vanishes wherever it is defined, to a
    # tolerance relative to the size of the equation's terms there (a
    # parabola's numeric coefficients lose digits to cancellation).
    bad = set().union(*(e.free_symbols for e in point.values())) - {t} != set()
    for v in (0.3, 1.1, 2.5):
        at = {X: point[X].subs(t, v), Y: point[Y].subs(t, v)}
        value = abs(complex(N(Add(*terms).subs(at))))
        scale = sum(abs(complex(N(term.subs(at)))) for term in terms)
        if value > 1e-4 * (1 + scale):
            bad = True
    if bad:
        failures += 1
        print('nonzero: ' + row.strip())
print('checked %d' % rows if failures == 0 else 'failed')
)PY";

TEST(GeometryEngineParametricEquations, SympyFindsEveryPointOnItsObject) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << "python3 is not installed";
    // The fixed seed makes a failing figure come back on the next run.
    std::mt19937 rng(143);
    // Whole numbers from -6 to 6. The remainder is 0 to 12 and is cast to int before the 6 is
    // taken off, because the generator's result is unsigned and would wrap below zero.
    auto coordinate = [&rng] { return static_cast<double>(static_cast<int>(rng() % 13) - 6); };
    std::ostringstream rows;
    int count = 0;
    for (int i = 0; i < 6; ++i) {
        EngineTestFigure figure;
        GeometryEngine& engine = figure.engine;
        SCGObject const a = figure.Point(coordinate(), coordinate());
        // The offsets keep the figure from collapsing. With x from 14 to 26, b cannot meet a; with
        // y from 14 to 26, the third point cannot meet either of them; and lb, from 7 to 19, is
        // never zero, so the line has a direction.
        SCGObject const b = figure.Point(coordinate() + 20, coordinate());
        SCGObject const on = figure.Point(coordinate(), coordinate() + 20);
        SymScalar la = Number(coordinate()), lb = Number(coordinate() + 13), lc = Number(coordinate());
        // The remainder i % 3 takes each of three conic types twice over the six figures. Four
        // objects in two forms make 8 rows a figure, 48 in all.
        SCGObject objects[] = {
            engine.AddLine(la, lb, lc, false),
            engine.AddCircle(a, b, false),
            engine.AddSegment(a, on, false),
            engine.AddCentralConic(a, b, on, conic_type(i % 3), false),
        };
        ASSERT_EQ(engine.ResolveConstraints(false), 0);
        for (SCGObject const& object : objects) {
            for (bool symbolic : {true, false}) {
                SymScalar implicit, x, y;
                ASSERT_TRUE(engine.ImplicitCurveEquation(object, implicit, 0, symbolic));
                ASSERT_TRUE(engine.ParametricEquations(object, x, y, symbolic, false));
                rows << Text(implicit) << '|' << Text(x) << '|' << Text(y);
                // The figure's own variables at their current values.
                OrderedSymScalarSet variables;
                // One set for all three expressions, so a variable they share is written once.
                implicit.VarList(&variables);
                x.VarList(&variables);
                y.VarList(&variables);
                for (SymScalar* v = variables.head(); v; v = variables.next()) {
                    std::string const name = Text(*v);
                    // X, Y and t must stay symbols in the checker: it puts x(t) and y(t) in for X
                    // and Y and then tries several values of t.
                    if (name == "X" || name == "Y" || name == "t") continue;
                    char value[32];
                    // Seventeen significant digits bring a double back exactly. The longest such
                    // text, with sign and a three-digit exponent, has 24 characters and fits the
                    // buffer.
                    std::snprintf(value, sizeof value, "%.17g", v->RealValue().AsDouble());
                    rows << '|' << name << '=' << value;
                }
                rows << '\n';
                ++count;
            }
        }
    }
    ProcessResult result = RunProcess(kPython, {"-c", kChecker}, rows.str(), false, 600);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The script exits with 0 when sympy cannot be imported, so the status check above passes and
    // this case has to be caught before the row count is compared.
    if (result.out.rfind("no-sympy", 0) == 0) GTEST_SKIP() << "sympy is not installed";
    EXPECT_EQ(result.out, "checked " + std::to_string(count) + "\n") << result.out;
}

} // namespace
