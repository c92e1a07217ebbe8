// Objects from equations in X and Y: which equations are lines, circles and
// conics, the coefficients read from them, the objects made, and bad input
// that must answer false in bounded time.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "algebra/RValueKinds.h"
#include "algebra/SymExpression.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryFactory.h"
#include "geometry/coregeom.h"
#include "parser/MathParser.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"

namespace {

// Equation text is turned into a scalar by Parse and given either to the engine, which only
// answers whether it is a line, circle or conic, or to a GeometryFactory, which also fills in
// coefficients or an object. The factory works on left side minus right side, and an expression
// without an equals sign is taken as equal to zero. Results come through output parameters, with a
// bool that says whether they were written. Lines, circles and plain coefficients are read with a
// factory built on nullptr, while the conics that are made get the engine's symbolic constructor.
SymScalar Parse(char const* text) {
    MathParser parser(true, false, false);
    SymExpression e = parser.Parse(CEString(text), true);
    EXPECT_EQ(parser.ErrorCode(), 0) << text;
    return e.GetObject()->AsScalar();
}

// Used for failure messages only, where a question mark in place of a character outside ASCII does
// no harm.
std::string Narrow(CEString const& s) {
    std::string out;
    for (wchar_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

double Val(SymScalar const& s) { return s.RealValue().AsDouble(); }

// Makes a variable without the parser. The Contains checks below find it in parsed expressions, so
// a match does not need the very same object.
SymScalar Var(char const* name) { return SymScalar(CEString(name), SCReal(0), false); }

TEST(GeometryFactory, EquationsAreSortedIntoLinesCirclesAndConics) {
    // The flags are independent. Y=2X+1 is both a line and a conic, but Y=3 is only a line because
    // a conic must contain X. Degrees count after expansion: with s = X+Y, (s+2)^3 - s^3 is 6s^2 +
    // 12s + 8, a conic whose X*Y term rules out a circle, and (X+1)^3 - X^3 - 3X^2 is just 3X + 1,
    // which makes a line.
    struct Case {
        char const* equation;
        bool line, circle, conic;
    } const cases[] = {
        {"X^2+Y^2=4", false, true, true},
        {"2X^2+2Y^2-8=0", false, true, true},
        {"X^2+2Y^2=4", false, false, true},
        {"X*Y=1", false, false, true},
        {"Y=2X+1", true, false, true},
        {"Y=3", true, false, false},
        {"3=3", false, false, false},
        {"Y^2=X", false, false, true},
        {"X*Y+X=1", false, false, true},
        // A first-degree equation has no centre: no circle.
        {"X+Y=1", true, false, true},
        {"X^2+Y^2=r^2", false, true, true},
        {"a*X + b*Y + c = 0", true, false, true},
        {"(X-1)(X+1)+Y^2=3", false, true, true},
        {"X^2/2+Y^2/2=1", false, true, true},
        {"X^3+Y=0", false, false, false},
        {"X^2*Y=1", false, false, false},
        {"X*Y^2=1", false, false, false},
        {"Y^3+X=0", false, false, false},
        {"X+Y^2+Y^3=0", false, false, false},
        {"X^2+Y^2", false, true, true},
        // The cubes cancel once multiplied out.
        {"(X+Y+2)^3=(X+Y)^3", false, false, true},
        {"(X+1)^3-X^3-3X^2=Y", true, false, true},
        // Terms that are not polynomial in X or Y.
        {"sin(X)+Y=0", false, false, false},
        {"X^2+Y^2+cos(Y)=1", false, false, false},
        {"1/X+Y=0", false, false, false},
        {"sqrt(X)+Y=1", false, false, false},
        {"X^70000+Y=1", false, false, false},
        {"X^65535+Y=1", false, false, false},
        {"X^(1/2)+Y=1", false, false, false},
        {"exp(X)X^2+Y^2=1", false, false, false},
    };
    GeometryEngine engine;
    for (Case const& c : cases) {
        SymScalar e = Parse(c.equation);
        EXPECT_EQ(engine.EquationIsLine(e), c.line) << c.equation;
        EXPECT_EQ(engine.EquationIsCircle(e), c.circle) << c.equation;
        EXPECT_EQ(engine.EquationIsEllipse(e), c.conic) << c.equation;
    }
    // Asking about an equation must not build anything in the engine, so after all the cases both
    // the constraint graph and the lookup map are still empty.
    EXPECT_EQ(engine.ConstraintEngine().count(), 0);
    EXPECT_EQ(engine.LookupMap().Count(), 0U);
}

TEST(GeometryFactory, LinesTakeTheirCoefficientsFromLeftMinusRight) {
    // For 2(X+Y)=X-7 the difference of the sides is X + 2Y + 7, hence 1, 2, 7. The constant
    // changes sign when it comes from the right, as in Y=3, which gives -3.
    struct Case {
        char const* equation;
        double a, b, c;
    } const cases[] = {
        {"Y=2X+1", -2, 1, -1},   {"Y=3", 0, 1, -3}, {"X=0", 1, 0, 0}, {"3X/4-Y/6=5/2", 0.75, -1.0 / 6, -2.5},
        {"2(X+Y)=X-7", 1, 2, 7},
    };
    GeometryFactory factory(nullptr);
    for (Case const& c : cases) {
        SymLine line;
        ASSERT_TRUE(factory.MakeLine(Parse(c.equation), line)) << c.equation;
        // The normal is stored as read, neither scaled to unit length nor turned to a preferred
        // sign: Y=2X+1 keeps (-2, 1).
        EXPECT_DOUBLE_EQ(Val(line.normal.x()), c.a) << c.equation;
        EXPECT_DOUBLE_EQ(Val(line.normal.y()), c.b) << c.equation;
        EXPECT_DOUBLE_EQ(Val(line.constant), c.c) << c.equation;
        EXPECT_EQ(line.normal.representation()->type(), 0) << c.equation;
    }
    // Coefficients in the figure's parameters stay symbolic.
    SymScalar a, b, c;
    ASSERT_TRUE(factory.GetLinearCoefficients(Parse("p*X + q*Y - p*q"), a, b, c));
    EXPECT_TRUE(a.Contains(Var("p")));
    EXPECT_TRUE(b.Contains(Var("q")));
    // The constant is -p*q, so it must still contain both parameters and not a number computed
    // from their current values.
    EXPECT_TRUE(c.Contains(Var("p")) && c.Contains(Var("q")));
}

TEST(GeometryFactory, QuadraticCoefficientsComeInTheOrderACBDEF) {
    GeometryFactory factory(nullptr);
    // The slots hold the coefficients of X^2, Y^2, X*Y, X, Y and 1, so the 3 of Y^2 comes before
    // the 2 of X*Y. Nothing is halved at this level; that happens in MakeEllipse.
    SymScalar q[6];
    ASSERT_TRUE(factory.GetQuadraticCoefficients(Parse("X^2+2X*Y+3Y^2+4X+5Y+6"), q[0], q[1], q[2], q[3], q[4], q[5]));
    double const expected[6] = {1, 3, 2, 4, 5, 6};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(Val(q[i]), expected[i]) << i;
    // The array still holds the first result, so the zeros expected here show that absent terms
    // are written and not skipped.
    ASSERT_TRUE(factory.GetQuadraticCoefficients(Parse("Y^2-X"), q[0], q[1], q[2], q[3], q[4], q[5]));
    double const parabola[6] = {0, 1, 0, -1, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(Val(q[i]), parabola[i]) << i;
}

TEST(GeometryFactory, CirclesHaveTheirCentreAndRadius) {
    // Completing the square turns X^2+Y^2-2X+4Y=4 into (X-1)^2 + (Y+2)^2 = 4 + 1 + 4 = 9, so the
    // centre is (1, -2) and the radius 3. A common factor, even -1 as in the last case, has to be
    // divided out first.
    struct Case {
        char const* equation;
        double x, y, r;
    } const cases[] = {
        {"X^2+Y^2=4", 0, 0, 2},        {"2X^2+2Y^2-8=0", 0, 0, 2},
        {"X^2+Y^2-2X+4Y=4", 1, -2, 3}, {"3(X-1)^2+3(Y-5)^2=27", 1, 5, 3},
        {"-X^2-Y^2+1=0", 0, 0, 1},
    };
    GeometryFactory factory(nullptr);
    for (Case const& c : cases) {
        SymCircle circle;
        ASSERT_TRUE(factory.MakeCircle(Parse(c.equation), circle)) << c.equation;
        EXPECT_DOUBLE_EQ(Val(circle.center.x()), c.x) << c.equation;
        EXPECT_DOUBLE_EQ(Val(circle.center.y()), c.y) << c.equation;
        EXPECT_DOUBLE_EQ(Val(circle.radius), c.r) << c.equation;
    }
    SymCircle circle;
    ASSERT_TRUE(factory.MakeCircle(Parse("X^2+Y^2=r^2"), circle));
    // With a parameter on the right the radius must stay an expression in r, while the centre must
    // be recognised as zero symbolically.
    EXPECT_TRUE(circle.radius.Contains(Var("r")));
    EXPECT_TRUE(circle.center.x().IsZero());
    EXPECT_TRUE(circle.center.y().IsZero());
}

TEST(GeometryFactory, ConicsHalveTheMixedAndLinearCoefficients) {
    // The stored form is A X^2 + B Y^2 + 2C X*Y + 2D X + 2E Y + F, so 5Y gives E = 2.5. The sign
    // of A*B - C*C matches the type: 3 - 1 = 2 is an ellipse, 0 - 0.25 a hyperbola and 0 a
    // parabola.
    struct Case {
        char const* equation;
        double A, B, C, D, E, F;
        conic_type type;
    } const cases[] = {
        {"X^2+2X*Y+3Y^2+4X+5Y+6", 1, 3, 1, 2, 2.5, 6, ellipse_type},
        {"X^2+2Y^2=4", 1, 2, 0, 0, 0, -4, ellipse_type},
        {"X*Y=1", 0, 0, 0.5, 0, 0, -1, hyperbola_type},
        {"Y^2=X", 0, 1, 0, -0.5, 0, 0, parabola_type},
    };
    GeometryEngine engine;
    GeometryFactory factory(engine.SymbolicConstructor());
    for (Case const& c : cases) {
        SymEllipse conic(engine.SymbolicConstructor());
        ASSERT_TRUE(factory.MakeEllipse(Parse(c.equation), conic)) << c.equation;
        double const got[6] = {Val(conic.A), Val(conic.B), Val(conic.C), Val(conic.D), Val(conic.E), Val(conic.F)};
        double const want[6] = {c.A, c.B, c.C, c.D, c.E, c.F};
        for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(got[i], want[i]) << c.equation << " coefficient " << i;
        EXPECT_EQ(conic.type, c.type) << c.equation;
        // A conic read from an equation clears this flag. The refusal test below finds it still
        // true on an untouched object.
        EXPECT_FALSE(conic.defined_by_points) << c.equation;
    }
}

TEST(GeometryFactory, RefusalsLeaveTheOutputsAsTheyWere) {
    GeometryFactory factory(nullptr);
    // The outputs start with recognisable values, and 7 + 8 + 9 = 24 afterwards shows that the
    // refused call did not write its partial results.
    SymScalar a(7), b(8), c(9);
    EXPECT_FALSE(factory.GetLinearCoefficients(Parse("X^2+Y"), a, b, c));
    EXPECT_EQ(Val(a) + Val(b) + Val(c), 24.0);
    SymLine line(SymScalar(1), SymScalar(2), SymScalar(3), false);
    EXPECT_FALSE(factory.MakeLine(Parse("3=3"), line));
    EXPECT_EQ(Val(line.constant), 3.0);
    SymCircle circle(SymVector3D(SymScalar(5), SymScalar(6), SymScalar(7)));
    EXPECT_FALSE(factory.MakeCircle(Parse("X+Y=1"), circle));
    EXPECT_FALSE(factory.MakeCircle(Parse("X*Y=1"), circle));
    EXPECT_EQ(Val(circle.radius), 7.0);
    // X+Y=1 has no X^2 term, so dividing by that coefficient would give a centre that is not
    // finite. The refusal has to come before any such result is stored.
    EXPECT_TRUE(std::isfinite(Val(circle.center.x())));
    SymEllipse conic(nullptr);
    EXPECT_FALSE(factory.MakeEllipse(Parse("Y=3"), conic));
    EXPECT_TRUE(conic.defined_by_points);
    // Removing the equals sign from an expression that has none leaves the kind of expression
    // unchanged.
    EXPECT_EQ(GeometryFactory::RemoveEquals(Parse("X+1")).type(), Parse("X+1").type());
}

// Input that no recognition should accept: nested equations, expansions
// past the term limit, huge exponents, an undefined side. Each answers
// false, none throws, and all of them together take well under a second
// (multiplying (X+Y+1)^300 out only to hit the term limit took a minute).
TEST(GeometryFactory, BadInputAnswersFalseInBoundedTime) {
    SymScalar X = Var("X"), Y = Var("Y");
    // The equations inside equations are put together by hand as (X=1)=Y and X+(Y=2)=0, so these
    // two inputs do not depend on what the parser accepts.
    SymScalar nested(new EqualRValue(SymScalar(new EqualRValue(X, SymScalar(1))), Y));
    SymScalar inside(new EqualRValue(X + SymScalar(new EqualRValue(Y, SymScalar(2))), SymScalar(0)));
    SymScalar const inputs[] = {
        nested,
        inside,
        Parse("(X+Y+1)^300=0"),
        Parse("(X+Y)^100000=1"),
        Parse("X^100000000+Y^2=1"),
        Parse("(X^2+Y^2)^(10^6)=1"),
        Parse("X^2+Y^2=1/0"),
    };
    GeometryEngine engine;
    auto start = std::chrono::steady_clock::now();
    for (SymScalar const& e : inputs) {
        EXPECT_FALSE(engine.EquationIsLine(e)) << Narrow(e.AsString(15));
        EXPECT_FALSE(engine.EquationIsCircle(e)) << Narrow(e.AsString(15));
        EXPECT_FALSE(engine.EquationIsEllipse(e)) << Narrow(e.AsString(15));
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The limit is far above the expected time, so a slow machine passes, but multiplying out just
    // one of the large powers in full would exceed it.
    EXPECT_LT(seconds, 10.0);
}

} // namespace
