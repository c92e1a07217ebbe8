// Equations in X and Y on the engine: the lower-case coordinates, which
// equations are lines, circles and conics, the coefficients the edges keep,
// refused equations that change nothing, and the checks before adding.

#include <gtest/gtest.h>

#include <string>

#include "EngineTestFigure.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymExpression.h"
#include "algebra/SymFunction.h"
#include "engine/GeometryEngine.h"
#include "parser/MathParser.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEquationEdges.h"

namespace {

// Each call uses its own parser. A parse error is reported with the text but does not stop the
// test, so a later failure may only follow from it.
SymScalar Parse(char const* text) {
    MathParser parser(true, false, false);
    SymExpression e = parser.Parse(CEString(text), true);
    EXPECT_EQ(parser.ErrorCode(), 0) << text;
    return e.GetObject()->AsScalar();
}

// Makes a byte string that find and == can work on; characters outside ASCII become '?'.
std::string Narrow(CEString const& s) {
    std::string out;
    for (char32_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Reads the number the scalar holds at this moment, without refreshing it first.
double Val(SymScalar const& s) { return s.RealValue().AsDouble(); }

TEST(GeometryEngineEquation, LowerCaseCoordinatesAreReadAsXAndY) {
    GeometryEngine engine;
    SymScalar const rewritten = engine.PreprocessEquation(Parse("x^2+Y^2+a*y=4"));
    std::string const text = Narrow(rewritten.AsString(0));
    EXPECT_EQ(text.find('x'), std::string::npos) << text;
    EXPECT_EQ(text.find('y'), std::string::npos) << text;
    // The variable a has to survive, which shows that only the coordinates are renamed and not
    // lower-case names in general.
    EXPECT_NE(text.find('a'), std::string::npos) << text;
}

TEST(GeometryEngineEquation, EquationsAreClassified) {
    // The three flags are independent, and one equation may carry several. The conic flag needs a
    // term in X: X=1 has it, while Y=3 and Y^2=4 do not. An expression without '=' is taken as
    // equal to zero, so X^2+Y^2-4 counts as a circle.
    struct Case {
        char const* equation;
        bool line, circle, conic;
    } const cases[] = {
        {"x^2+y^2=4", false, true, true},
        {"X^2+Y^2=4", false, true, true},
        {"x^2+Y^2=4", false, true, true},
        {"X^2+Y^2-4", false, true, true},
        {"X^2+2Y^2=1", false, false, true},
        {"X*Y=1", false, false, true},
        {"x*y=1", false, false, true},
        {"X^2=1", false, false, true},
        {"Y=3", true, false, false},
        {"y=2x+1", true, false, true},
        {"Y=X/2+1", true, false, true},
        // No X^2 and no Y^2: no circle, and nothing is divided by zero.
        {"X=1", true, false, true},
        {"x+y=1", true, false, true},
        {"3=5", false, false, false},
        {"Y^2=4", false, false, false},
    };
    // Classifying needs no figure, so one empty engine serves all the cases.
    GeometryEngine engine;
    for (Case const& c : cases) {
        SymScalar const e = Parse(c.equation);
        EXPECT_EQ(engine.EquationIsLine(e), c.line) << c.equation;
        EXPECT_EQ(engine.EquationIsCircle(e), c.circle) << c.equation;
        // The test is wider than its name: the hyperbola X*Y=1 and the line X=1 both pass it.
        EXPECT_EQ(engine.EquationIsEllipse(e), c.conic) << c.equation;
    }
}

TEST(GeometryEngineEquation, CircleEdgeKeepsNormalisedCoefficients) {
    // The expected numbers are those of X^2 + Y^2 + D X + E Y + F = 0. For 2X^2+2Y^2+4X=6, moving
    // the 6 across and dividing by 2 gives X^2+Y^2+2X-3=0, hence 2, 0, -3.
    struct Case {
        char const* equation;
        double d, e, f;
    } const cases[] = {
        {"2X^2+2Y^2+4X=6", 2, 0, -3},
        {"x^2+y^2=9", 0, 0, -9},
        {"3x^2+3y^2-6y=0", 0, -2, 0},
    };
    for (Case const& c : cases) {
        // The figure is rebuilt for each case, because a circle that already has an equation would
        // refuse the next one.
        EngineTestFigure figure;
        bool ok = false;
        SCGObject edge = figure.engine.AddCircleEquation(figure.circle, Parse(c.equation), ok);
        ASSERT_TRUE(edge) << c.equation;
        EXPECT_TRUE(ok) << c.equation;
        auto* circle_edge = dynamic_cast<SymCircleEquation*>(edge.get());
        ASSERT_NE(circle_edge, nullptr);
        SymCircle const& k = circle_edge->Circle();
        EXPECT_DOUBLE_EQ(Val(k.D), c.d) << c.equation;
        EXPECT_DOUBLE_EQ(Val(k.E), c.e) << c.equation;
        EXPECT_DOUBLE_EQ(Val(k.F), c.f) << c.equation;
    }
    EngineTestFigure figure;
    bool ok = false;
    SCGObject edge = figure.engine.AddCircleEquation(figure.circle, Parse("x^2+y^2=9"), ok);
    auto* circle_edge = dynamic_cast<SymCircleEquation*>(edge.get());
    ASSERT_NE(circle_edge, nullptr);
    // The radius follows from the coefficients: with D = E = 0 and F = -9 it is the square root of
    // 9.
    EXPECT_DOUBLE_EQ(Val(circle_edge->Circle().radius), 3);
}

TEST(GeometryEngineEquation, LineEdgeKeepsTheEquationAndClearedCoefficients) {
    EngineTestFigure figure;
    bool ok = false;
    SCGObject edge = figure.engine.AddLineEquation(figure.line, Parse("y=2x+1"), ok, false);
    ASSERT_TRUE(edge);
    EXPECT_TRUE(ok);
    auto* line_edge = dynamic_cast<SymLineEquation*>(edge.get());
    ASSERT_NE(line_edge, nullptr);
    // The equation as given, in X and Y: Y = 2 X + 1.
    std::string const stored = Narrow(line_edge->Equation().AsString(0));
    // Both texts come from the same printer, so equal strings mean that the lower-case input was
    // stored just like the upper-case one.
    EXPECT_EQ(stored, Narrow(Parse("Y=2X+1").AsString(0)));
    // The edge keeps the relation itself and not the difference of its two sides.
    EXPECT_EQ(line_edge->Equation().type(), rv_equal);
    EXPECT_EQ(stored.find('x'), std::string::npos) << stored;
    // The coefficients are left side minus right side: Y = 2X + 1 becomes -2X + Y - 1 = 0.
    EXPECT_DOUBLE_EQ(Val(line_edge->Line().normal.x()), -2);
    EXPECT_DOUBLE_EQ(Val(line_edge->Line().normal.y()), 1);
    EXPECT_DOUBLE_EQ(Val(line_edge->Line().constant), -1);
    EXPECT_FALSE(line_edge->IsAxis());
    // The numeric edge has a unit normal.
    s_line const numeric = line_edge->as_line();
    // The symbolic normal (-2, 1) has length sqrt(5), so the numeric line must have been scaled;
    // the symbolic coefficients stay as they are.
    EXPECT_NEAR((numeric.normal * numeric.normal).AsDouble(), 1, 1e-12);

    EngineTestFigure other;
    // Left minus right is -X/2 + Y - 1; multiplying by 2 clears the fraction and gives -1, 2, -2.
    // The last argument is what IsAxis reports later.
    SCGObject half = other.engine.AddLineEquation(other.line, Parse("Y=X/2+1"), ok, true);
    auto* half_edge = dynamic_cast<SymLineEquation*>(half.get());
    ASSERT_NE(half_edge, nullptr);
    EXPECT_DOUBLE_EQ(Val(half_edge->Line().normal.x()), -1);
    EXPECT_DOUBLE_EQ(Val(half_edge->Line().normal.y()), 2);
    EXPECT_DOUBLE_EQ(Val(half_edge->Line().constant), -2);
    EXPECT_TRUE(half_edge->IsAxis());
}

// A refused equation leaves the figure, the graph and the variable engine
// as they were.
TEST(GeometryEngineEquation, RefusedEquationsAddNothing) {
    // Each equation is offered to an object of the wrong kind, or, like 3=5, describes no curve at
    // all.
    struct Case {
        char const* equation;
        int kind; // 0 line, 1 circle
    } const cases[] = {{"X^2+Y^2=1", 0}, {"X=1", 1}, {"3=5", 1}, {"X*Y=1", 1}};
    for (Case const& c : cases) {
        EngineTestFigure figure;
        int const before = figure.Members();
        // Starts as true, so the check below passes only if the refusal really writes false.
        bool ok = true;
        SCGObject edge = c.kind == 0 ? figure.engine.AddLineEquation(figure.line, Parse(c.equation), ok, false)
                                     : figure.engine.AddCircleEquation(figure.circle, Parse(c.equation), ok);
        EXPECT_FALSE(ok) << c.equation;
        EXPECT_FALSE(edge) << c.equation;
        EXPECT_EQ(figure.Members(), before) << c.equation;
        // The object must still be free for an equation, which would not hold if the refused edge
        // had been attached after all.
        EXPECT_TRUE(figure.engine.OkToAddEquation(c.kind == 0 ? figure.line : figure.circle, false));
    }
}

// The graph refuses a second equation on one object: the handle still
// comes back, and the refused edge's components leave the variable engine
// when it is rebuilt.
TEST(GeometryEngineEquation, SecondEquationIsRefusedByTheGraph) {
    EngineTestFigure figure;
    bool ok = false;
    figure.engine.AddCircleEquation(figure.circle, Parse("X^2+Y^2=9"), ok);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(figure.engine.OkToAddEquation(figure.circle, false));
    EXPECT_FALSE(figure.engine.OkToAddCircleEquation(figure.circle, false));
    int const before = figure.Members();
    // This differs from an equation of the wrong class, which gives a null handle. Here the edge
    // has been made before the graph turns it down, so a caller must test ok and not the handle.
    SCGObject second = figure.engine.AddCircleEquation(figure.circle, Parse("X^2+Y^2=16"), ok);
    EXPECT_TRUE(second);
    EXPECT_FALSE(ok);
    EXPECT_EQ(figure.Members(), before);
    // The rebuild has to run before the loop below, because that is when the components of the
    // refused edge are dropped.
    EXPECT_TRUE(figure.engine.RegenerateVariables());
    auto* refused = dynamic_cast<SymCircleEquation*>(second.get());
    ASSERT_NE(refused, nullptr);
    // The edge object is still alive through its handle, but no component may keep an expression
    // in the variable engine.
    for (int i = 0; i < refused->ComponentCount(); ++i) EXPECT_FALSE(refused->EngineExpression(i)) << i;
}

TEST(GeometryEngineEquation, ChecksBeforeAdding) {
    EngineTestFigure figure;
    EXPECT_TRUE(figure.engine.OkToAddEquation(figure.line, false));
    EXPECT_TRUE(figure.engine.OkToAddLineEquation(figure.line, false));
    EXPECT_TRUE(figure.engine.OkToAddEllipseEquation(figure.line, false));
    // A null object is answered with false, so callers may ask without checking the handle first.
    EXPECT_FALSE(figure.engine.OkToAddEquation(SCGObject(), false));
    bool ok = false;
    // A direction is not an equation, yet it is enough to make the general check refuse the line.
    figure.engine.AddDirection(figure.other_line, SymScalar(SCReal(1)), ok, false);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(figure.engine.OkToAddEquation(figure.other_line, false));
    // The conic check looks only for an equation.
    EXPECT_TRUE(figure.engine.OkToAddEllipseEquation(figure.other_line, false));
    figure.engine.AddLineEquation(figure.line, Parse("Y=1"), ok, false);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(figure.engine.OkToAddEquation(figure.line, false));
    // The other flag value is used here on purpose of the same question: an existing equation
    // refuses the line with either one.
    EXPECT_FALSE(figure.engine.OkToAddLineEquation(figure.line, true));
    EXPECT_FALSE(figure.engine.OkToAddEllipseEquation(figure.line, false));
}

TEST(GeometryEngineEquation, SettersWriteTheValueAndPin) {
    EngineTestFigure figure;
    // Not preprocessed: y is an ordinary variable here.
    EXPECT_FALSE(figure.engine.SetLineEquation(figure.line, Parse("y=3")));
    // A refused setter must not pin the line, or the user's figure would be fixed at a place
    // nobody asked for.
    EXPECT_FALSE(figure.line->pinned());
    ASSERT_TRUE(figure.engine.SetLineEquation(figure.line, Parse("Y=3")));
    s_line const l = figure.line->as_line();
    EXPECT_TRUE(figure.line->pinned());
    // The line y = 1 had the normal (0, 1); the new one keeps that side.
    EXPECT_NEAR(l.normal.y.AsDouble(), 1, 1e-12);
    // Y = 3 is 0 X + 1 Y - 3 = 0, so the constant is -3 with the normal pointing up.
    EXPECT_NEAR(l.c.AsDouble(), -3, 1e-12);

    // Completing the square turns X^2 + Y^2 - 2X = 3 into (X-1)^2 + Y^2 = 4, which gives the
    // centre (1, 0) and radius 2.
    ASSERT_TRUE(figure.engine.SetCircleEquation(figure.circle, Parse("X^2+Y^2-2X=3")));
    s_circle const k = figure.circle->as_circle();
    EXPECT_NEAR(k.centre.x.AsDouble(), 1, 1e-12);
    EXPECT_NEAR(k.centre.y.AsDouble(), 0, 1e-12);
    EXPECT_NEAR(k.radius.AsDouble(), 2, 1e-12);
    EXPECT_TRUE(figure.circle->pinned());
    // The three refusals differ: an equation without squares for a circle, a circle's equation for
    // a line, and an ellipse setter used on a circle object.
    EXPECT_FALSE(figure.engine.SetCircleEquation(figure.circle, Parse("X=1")));
    EXPECT_FALSE(figure.engine.SetCircleEquation(figure.line, Parse("X^2+Y^2=1")));
    EXPECT_FALSE(figure.engine.SetEllipseEquation(figure.circle, Parse("X^2+Y^2=1")));
}

TEST(GeometryEngineEquation, UserFunctionApplications) {
    GeometryEngine engine;
    SymScalar const x(CEString("X"), SCReal(0), false);
    SymFunction f(new SymGenericFunction(SCName(CEString("f"))));
    SymScalar applied(new FunctionApplication(f, x));
    CEString name;
    // Holds only if a user-defined function is applied to exactly the given variable. f(X) passes,
    // while f(2X) fails for its argument and sin(X) for its function.
    EXPECT_TRUE(engine.IsGenericFunctionApplication(applied, x, name));
    EXPECT_EQ(Narrow(name), "f");
    SymScalar doubled(new FunctionApplication(f, SymScalar(2) * x));
    // Filled beforehand to show that the name is written only on success; a refusal leaves the
    // caller's string alone.
    CEString kept("kept");
    EXPECT_FALSE(engine.IsGenericFunctionApplication(doubled, x, kept));
    EXPECT_EQ(Narrow(kept), "kept");
    SymScalar sine = sin(x);
    EXPECT_FALSE(engine.IsGenericFunctionApplication(sine, x, kept));
}

} // namespace
