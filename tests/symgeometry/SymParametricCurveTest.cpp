/*
 * Checks curves given by two expressions in a parameter: points, tangents, copies, transformed
 * curves, and the search for an equation in X and Y that is free of the parameter. The helpers
 * build expressions from named variables and compare results either by structure (Same) or by
 * number after setting variables by name (At, AtXY). An equation found by elimination is fixed
 * only up to a constant factor, so it is judged by ratios at sample points. One found by solving
 * for the parameter is an rv_equal node, whose two sides are compared. Texts taken before and
 * after a call check that its input expressions stay unchanged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "algebra/simplify.h"
#include "base/CEString.h"
#include "base/SCName.h"
#include "base/namegen.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymParametricCurve.h"
#include "symgeometry/SymTransform.h"

namespace {

SymScalar Var(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }
SymScalar Int(int value) { return SymScalar(value); }
SymScalar Pow(SymScalar const& b, SymScalar const& e) { return pow(b, e)->Evaluate(); }
double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }
// Compares structure, not value: the two sides must already have the same form, so an expected
// expression may need Evaluate first.
bool Same(SymScalar const& a, SymScalar const& b) { return a.Compare(b, CanonicalComparison()) == 0; }

// Characters outside ASCII become '?', so texts that differ only in such characters compare equal.
std::string Text(SymScalar const& x) {
    std::string out;
    for (wchar_t c : x.AsString(15)) out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

// The value with the variables of the given names set to numbers.
double At(SymScalar e, std::vector<std::pair<char const*, double>> const& values) {
    for (auto const& [name, number] : values) {
        // The variable is made afresh with value 0, whatever value the one inside e has, so the
        // match rests on the name. Variables not listed keep their own values.
        SymScalar v = Var(name, 0);
        SymScalar n{SCReal(number)};
        e = e.EvaluateAt(v, n, false);
    }
    e = e->Evaluate();
    // The refresh comes after the substitution and before the reading, so that the number belongs
    // to the new values.
    e.RefreshRealValue();
    return Value(e);
}

// ImplicitEquation is given no coordinate variables; its results use the names X and Y, which this
// helper relies on.
double AtXY(SymScalar const& e, double x, double y) { return At(e, {{"X", x}, {"Y", y}}); }

SymParametricCurve Curve(SymScalar const& x, SymScalar const& y, SymScalar const& t) {
    SymParametricCurve curve;
    curve.x_expression = x;
    curve.y_expression = y;
    curve.parameter = t;
    return curve;
}

// p is a nonzero constant multiple of q: equal ratios at points off q = 0.
void ExpectProportional(SymScalar const& p, double (*q)(double, double), std::string const& what) {
    double ratio = 0;
    bool first = true;
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0.3, 1.7}, {-1.2, 0.4}, {2.5, -0.9}}) {
        double qv = q(x, y);
        double r = AtXY(p, x, y) / qv;
        if (first) ratio = r;
        // The first point sets the ratio and so agrees with itself; the other two must match it.
        // For p = 2x^2 - 2y and q = x^2 - y the ratio is 2 at each point.
        EXPECT_NEAR(r, ratio, 1e-9 * std::fabs(ratio)) << what << ": " << Text(p);
        first = false;
    }
    // A p that is zero everywhere gives ratio 0 at each point and passes the loop, so it is
    // rejected here. A negative ratio is allowed.
    EXPECT_GT(std::fabs(ratio), 1e-12) << what << ": " << Text(p);
}

// ---- the curve ----

TEST(SymParametricCurve, EvaluationAndTangent) {
    SymScalar t = Var("t", 0.2);
    SymParametricCurve circle = Curve(cos(t), sin(t), t);
    SymScalar quarter = SymPi() / Int(2);
    SymPoint p = circle.Evaluate(quarter);
    EXPECT_NEAR(Value(p.x()->Evaluate()), 0, 1e-15);
    EXPECT_NEAR(Value(p.y()->Evaluate()), 1, 1e-15);
    SymLine tangent = circle.Tangent(quarter);
    EXPECT_EQ(tangent.normal.representation()->type(), 0);
    // At pi/2 the derivative is (-1, 0). The expected normal is that vector turned a quarter turn
    // counterclockwise, (0, -1), so the sign is tested as well as the line.
    EXPECT_NEAR(Value(tangent.normal.x()->Evaluate()), 0, 1e-15);
    EXPECT_NEAR(Value(tangent.normal.y()->Evaluate()), -1, 1e-15);
    // n.P + c = 0 through (0, 1): y = 1.
    EXPECT_NEAR(Value(tangent.constant->Evaluate()), 1, 1e-15);
    s_point q = circle.EvaluateReal(SCReal(0.5));
    EXPECT_DOUBLE_EQ(q.x.AsDouble(), std::cos(0.5));
    EXPECT_DOUBLE_EQ(q.y.AsDouble(), std::sin(0.5));
}

TEST(SymParametricCurve, CopiesRestartTheAuxiliaryNames) {
    SymParametricCurve curve;
    EXPECT_TRUE(curve.x_expression.IsZero());
    EXPECT_EQ(curve.constructor, nullptr);
    EXPECT_EQ(curve.auxiliary_names->NewName().AsString(), CEString("___0"));
    SymParametricCurve copy(curve);
    // NewName advances a sequence, so the order of calls matters: the curve has already drawn
    // ___0, yet the copy starts at ___0 and the curve goes on to ___1.
    EXPECT_EQ(copy.auxiliary_names->NewName().AsString(), CEString("___0"));
    EXPECT_EQ(curve.auxiliary_names->NewName().AsString(), CEString("___1"));
    // Assignment takes the expressions only.
    SymParametricCurve target;
    // Drawing ___0 first makes the two outcomes distinct: a sequence kept through the assignment
    // gives ___1 next, one taken from the right-hand side would give ___0.
    target.auxiliary_names->NewName();
    target = Curve(Var("t", 1), Int(3), Var("t", 1));
    EXPECT_EQ(target.auxiliary_names->NewName().AsString(), CEString("___1"));
    EXPECT_EQ(Value(target.y_expression), 3);
}

TEST(SymParametricCurve, TransformMakesANewCurve) {
    SymScalar t = Var("t", 0.7);
    SymParametricCurve parabola = Curve(t, t * t, t);
    SymParametricCurve moved = parabola.ApplyTransform(translate(SymVector(Var("u", 2), Var("v", -3), false)));
    EXPECT_TRUE(Same(parabola.x_expression, t));
    EXPECT_TRUE(Same(moved.parameter, t));
    // At t = 1.5 the parabola is at (1.5, 2.25); moved by (2, -3) it is at (3.5, -0.75).
    EXPECT_DOUBLE_EQ(At(moved.x_expression, {{"t", 1.5}, {"u", 2}}), 3.5);
    EXPECT_DOUBLE_EQ(At(moved.y_expression, {{"t", 1.5}, {"v", -3}}), -0.75);
    // Cosine 0 and sine 1 make a quarter turn, (x, y) -> (-y, x), so the point (2, 4) at t = 2
    // gets x = -4.
    SymParametricCurve turned = parabola.ApplyTransform(rotate(Int(0), Int(1)));
    EXPECT_DOUBLE_EQ(At(turned.x_expression, {{"t", 2}}), -4);
}

TEST(SymParametricCurve, HalfAngleSubstitutionLeavesItsArgumentAlone) {
    SymScalar t = Var("t", 0.4);
    SymScalar e = cos(Int(2) * t);
    // Kept as a string, which no change made in place to the expression can reach.
    std::string before = Text(e);
    SymScalar r = SymParametricCurve::DoHalfAngleSubstitution(e, t);
    EXPECT_EQ(Text(e), before);
    EXPECT_FALSE(r.Contains(rv_cos));
    EXPECT_TRUE(r.Contains(rv_tan));
    EXPECT_NEAR(At(r, {{"t", 1}}), std::cos(2.0), 1e-12);
    // Without trigonometric functions only expanded and simplified.
    SymScalar plain = (t + Int(1)) * (t - Int(1));
    // The form may change but not the value: at t = 3 the product is 4 * 2 = 8.
    EXPECT_NEAR(At(SymParametricCurve::DoHalfAngleSubstitution(plain, t), {{"t", 3}}), 8, 1e-12);
}

// ---- implicit equations ----

TEST(SymParametricCurve, ImplicitEquationsByResultant) {
    SymScalar t = Var("t", 0.3);
    struct Case {
        char const* what;
        SymScalar x;
        SymScalar y;
        double (*expected)(double, double);
    };
    // Each expected function vanishes on its curve: for t^2 + 1, t^3 both (x - 1)^3 and y^2 are
    // t^6. For sqrt t, t the equation also holds for x < 0, where the curve has no points.
    std::vector<Case> cases = {
        {"t, t^2", t, t * t, [](double x, double y) { return x * x - y; }},
        {"cos, sin", cos(t), sin(t), [](double x, double y) { return x * x + y * y - 1; }},
        {"sqrt t, t", sqrt(t), t, [](double x, double y) { return x * x - y; }},
        {"2t + 1, 3t", Int(2) * t + Int(1), Int(3) * t, [](double x, double y) { return 3 * x - 2 * y - 3; }},
        {"t^2 + 1, t^3", t * t + Int(1), Pow(t, Int(3)), [](double x, double y) { return std::pow(x - 1, 3) - y * y; }},
        {"2 cos + 1, 3 sin - 2", Int(2) * cos(t) + Int(1), Int(3) * sin(t) - Int(2),
         [](double x, double y) { return (x - 1) * (x - 1) / 4 + (y + 2) * (y + 2) / 9 - 1; }},
    };
    for (Case const& c : cases) {
        SymParametricCurve curve = Curve(c.x, c.y, t);
        std::string x_before = Text(curve.x_expression);
        SymScalar result;
        ASSERT_TRUE(curve.ImplicitEquation(result)) << c.what;
        // On this route the result is a bare expression, to be read as equal to zero, not an
        // equation node.
        EXPECT_NE(result.type(), rv_equal) << c.what;
        EXPECT_FALSE(result.Contains(t)) << c.what;
        ExpectProportional(result, c.expected, c.what);
        EXPECT_EQ(Text(curve.x_expression), x_before) << c.what;
    }
}

TEST(SymParametricCurve, LinearRouteAndFailure) {
    SymScalar t = Var("t", 0.3);
    SymScalar X = Var("X", 1);
    SymScalar Y = Var("Y", 1);
    struct Case {
        char const* what;
        SymScalar x;
        SymScalar y;
        SymScalar left;
        SymScalar right;
    };
    // One coordinate is t itself, so it can replace t in the other: with x = t, y = exp t becomes
    // Y = exp(X). The left side is the coordinate whose expression was not plain t. The right side
    // must match in form.
    std::vector<Case> cases = {
        {"t, exp t", t, exp(t), Y, exp(X)},
        {"t + exp t, t", t + exp(t), t, X, (Y + exp(Y))->Evaluate()},
        {"cube root", Pow(t, Int(1) / Int(3)), t, X, Pow(Y, Int(1) / Int(3))},
    };
    for (Case const& c : cases) {
        SymParametricCurve curve = Curve(c.x, c.y, t);
        SymScalar result;
        ASSERT_TRUE(curve.ImplicitEquation(result)) << c.what;
        ASSERT_EQ(result.type(), rv_equal) << c.what << ": " << Text(result);
        EXPECT_TRUE(Same(result->First(), c.left)) << c.what << ": " << Text(result);
        EXPECT_TRUE(Same(result->Second(), c.right)) << c.what << ": " << Text(result);
    }
    // Neither coordinate can simply be solved for t, and the call fails. The result argument must
    // then keep both its value and its node type.
    SymParametricCurve neither = Curve(t + exp(t), t * t + exp(t), t);
    SymScalar untouched = Int(42);
    EXPECT_FALSE(neither.ImplicitEquation(untouched));
    EXPECT_EQ(Value(untouched), 42);
    EXPECT_EQ(untouched.type(), Int(42).type());
}

TEST(SymParametricCurve, CleaningKeepsOneCopyOfEachFactorInXAndY) {
    SymScalar X = Var("X", 1);
    SymScalar Y = Var("Y", 1);
    SymScalar a = Var("a", 2);
    SymScalar circle = X * X + Y * Y - Int(1);
    struct Case {
        char const* what;
        SymScalar e;
    };
    for (Case c : std::vector<Case>{{"7 circle^2", Int(7) * circle * circle},
                                    {"a^2 circle", a * a * circle},
                                    {"-3 circle^3", -Int(3) * circle * circle * circle}}) {
        // Multiplying out hides the factors in one sum, so the cleaning has to find them again.
        c.e = c.e->Evaluate();
        c.e.ExpandTop();
        SymScalar cleaned = SymParametricCurve::CleanImplicitEquation(c.e, X, Y);
        // Needs its own check: a has the value 2, so a leftover a^2 would be a constant factor 4,
        // which ExpectProportional accepts.
        EXPECT_FALSE(cleaned.Contains(a)) << c.what << ": " << Text(cleaned);
        // A leftover square would show here: the ratio would be the circle's own value, 1.98 at
        // the first point and 0.6 at the second.
        ExpectProportional(
            cleaned, [](double x, double y) { return x * x + y * y - 1; }, c.what);
    }
}

TEST(SymParametricCurve, RouteWithAuxiliaryVariables) {
    SymScalar t = Var("t", 0.3);
    SymScalar X = Var("X", 1);
    SymScalar Y = Var("Y", 1);
    // At t = 4 this curve is at (6, 4), and (6 - 4)^2 - 4 = 0 fits the equation expected below.
    SymParametricCurve curve = Curve(sqrt(t) + t, t, t);
    SymScalar result = Int(5);
    ASSERT_TRUE(curve.DoImplicitization(curve.x_expression, curve.y_expression, X, Y, t, result));
    EXPECT_FALSE(result.Contains(t)) << Text(result);
    // X = sqrt(Y) + Y: (X - Y)^2 - Y = 0. Each elimination takes only the equations that hold
    // its variable, so the factor is not squared by a resultant with an equation free of it.
    ExpectProportional(
        result, [](double x, double y) { return (x - y) * (x - y) - y; }, "root route");
    // One auxiliary name was drawn.
    EXPECT_EQ(curve.auxiliary_names->NewName().AsString(), CEString("___1"));
    ImplicitizationDiagnoser diagnoser;
    SymScalarList vars;
    vars.add(Pow(t, Int(1) / Int(3)));
    vars.add(sin(t));
    EXPECT_FALSE(diagnoser.Diagnose(vars));
    // The list is otherwise the same as before, so fabs(t) alone turns the answer to true: true
    // reports an obstacle, while the cube root and the sine raise none.
    vars.add(fabs(t));
    EXPECT_TRUE(diagnoser.Diagnose(vars));
}

TEST(SymParametricCurve, TermLimitLeavesTheCurveAlone) {
    SymScalar t = Var("t", 0.3);
    // Two sums of 142 terms each holding a function of t: their product
    // expands past 20000 terms.
    SymScalar first = cos(t);
    SymScalar second = sqrt(t);
    // The 141 passes bring each sum to 142 terms, and 142 * 142 = 20164. With one term fewer in
    // each, 141 * 141 = 19881 would stay below 20000.
    for (int i = 1; i < 142; ++i) {
        std::string a = "a" + std::to_string(i), b = "b" + std::to_string(i);
        first = first + Var(a.c_str(), 1);
        second = second + Var(b.c_str(), 1);
    }
    SymScalar big = first->Evaluate() * second->Evaluate();
    // Called directly, the substitution throws; DoImplicitization below returns false instead and
    // leaves the result and the curve as they were.
    EXPECT_THROW(SymParametricCurve::DoHalfAngleSubstitution(big, t), AlgebraException);
    // With y = t, ImplicitEquation can still put Y for t in the x expression, which the last check
    // relies on.
    SymParametricCurve curve = Curve(big->Evaluate() / cos(t), t, t);
    std::string before = Text(curve.x_expression);
    SymScalar X = Var("X", 1);
    SymScalar Y = Var("Y", 1);
    SymScalar result = Int(9);
    EXPECT_FALSE(curve.DoImplicitization(curve.x_expression, curve.y_expression, X, Y, t, result));
    EXPECT_EQ(Value(result), 9);
    EXPECT_EQ(Text(curve.x_expression), before);
    // The process goes on: the same curve still gives its linear equation.
    ASSERT_TRUE(curve.ImplicitEquation(result));
    EXPECT_EQ(result.type(), rv_equal);
}

TEST(SymParametricCurve, MorpherResolvesImplicitizeNodes) {
    SymScalar t = Var("t", 0.3);
    PerformImplicitizationMorpher morpher(false);
    SymScalar node(new ImplicitizeRValue(t, t * t, t));
    SymScalar equation = morpher.Apply(node);
    EXPECT_FALSE(equation.Contains(rv_implicitize)) << Text(equation);
    ExpectProportional(
        equation, [](double x, double y) { return x * x - y; }, "morpher");
    // No route: the node stays.
    SymScalar stuck(new ImplicitizeRValue(t + exp(t), t * t + exp(t), t));
    // Compares node pointers, so even an equal copy would fail: an unresolved node must come back
    // as the very same object.
    EXPECT_EQ(morpher.Apply(stuck).GetRValue(), stuck.GetRValue());
    // Other nodes pass through.
    EXPECT_EQ(morpher.Apply(t).GetRValue(), t.GetRValue());
}

} // namespace
