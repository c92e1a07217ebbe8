// Equations of graphs and objects by name, the tests and classification of
// equation texts, and the proposed starting equations.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "algebra/RValue.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/Graph.h"
#include "geometry/geometry_type.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEquationEdges.h"
#include "symgeometry/SymGParametricCurve.h"

namespace {

CEString S(char const* text) { return CEString(text); }
// Turns the wide text into a narrow one that can be streamed into a failure message.
std::string P(CEString const& text) { return testing::PrintToString(static_cast<std::wstring const&>(text)); }
// Puts the Greek letter in by its code point, U+03B8, between two plain texts, so the source needs
// no character outside ASCII.
CEString Theta(char const* before, char const* after) {
    CEString text(before);
    text += wchar_t(0x03B8);
    text += CEString(after);
    return text;
}

// Member order matters: the interface is made from the engine's pointer, so the engine comes first
// here and goes last in the destructor.
struct Figure {
    std::unique_ptr<GeometryEngine> engine = std::make_unique<GeometryEngine>();
    std::unique_ptr<GeometryEngineNameBasedInterface> nbi =
        std::make_unique<GeometryEngineNameBasedInterface>(engine.get());
    ~Figure() {
        nbi.reset();
        engine.reset();
    }
    SCGObject Object(CEString const& name) const { return engine->LookupObject(name); }
    // Builds a new graph on each call, so the value reflects equations added since the last one.
    // The bounds 0 and 1 do not limit x, which is asked at -4 below. The name must belong to
    // something with a graph, as the result is used without a null test.
    double GraphY(CEString const& name, double x) const {
        return nbi->CreateGraph(Object(name), 0, 1)->Y(SCReal(x)).AsDouble();
    }
};

// The value of the scalar with X and Y set to the given numbers.
double At(SymScalar s, double x, double y) {
    // The variables are made afresh from their names, so the equation must use exactly X and Y.
    // Any other variable, such as m or b, is left in and counts with its own value.
    SymScalar X(S("X"), SCReal(0), false), Y(S("Y"), SCReal(0), false);
    SymScalar vx{SCReal(x)}, vy{SCReal(y)};
    s = s.EvaluateAt(X, vx, true);
    s = s.EvaluateAt(Y, vy, true);
    return s.RealValue().AsDouble();
}

} // namespace

TEST(NameBasedFunctionEquations, FunctionEquationsTieGraphsToTheirExpressions) {
    Figure f;
    const CEString graph = f.nbi->AddFunction(S("a*x^2"), S("x"));
    ASSERT_FALSE(graph.empty());
    // Starts as false, so a true afterwards can only come from the call.
    bool answer = false;
    const CEString constraint = f.nbi->AddFunctionEquation(graph, S("x^2/4-1"), S("x"), answer);
    EXPECT_TRUE(answer);
    ASSERT_FALSE(constraint.empty());
    EXPECT_TRUE(f.Object(constraint));
    EXPECT_NE(constraint, graph);
    // The graph was made as a*x^2 and now follows x^2/4-1: at 2 that is 4/4-1 = 0, and at -4 it is
    // 16/4-1 = 3.
    EXPECT_NEAR(f.GraphY(graph, 2), 0, 1e-12);
    EXPECT_NEAR(f.GraphY(graph, -4), 3, 1e-12);

    const CEString polar = f.nbi->AddPolarFunction(S("1"), S("theta"), 0, 6.28, false);
    ASSERT_FALSE(polar.empty());
    answer = false;
    EXPECT_FALSE(f.nbi->AddFunctionEquation(polar, S("2+cos(theta)"), S("theta"), answer).empty());
    EXPECT_TRUE(answer);

    // An unregistered graph or a variable that does not parse leave the answer
    // as the caller set it; an expression that does not parse clears it.
    struct Case {
        CEString graph, expression, variable;
        bool answer_after;
    };
    const Case cases[] = {
        {S("nowhere"), S("x+1"), S("x"), true},
        {graph, S("x+1"), S("(("), true},
        {graph, S("x+*"), S("x"), false},
    };
    for (const Case& c : cases) {
        // Set again for each case, since the last one clears it and the others must be seen to
        // leave it true.
        answer = true;
        EXPECT_TRUE(f.nbi->AddFunctionEquation(c.graph, c.expression, c.variable, answer).empty());
        EXPECT_EQ(answer, c.answer_after) << P(c.expression) << " " << P(c.variable);
    }
    answer = true;
    // Two points stored as x, y pairs, (0,1) and (1,2); the count passed along is the number of
    // points, not of doubles. Both lie on x+1, the equation used with them below.
    double samples[] = {0, 1, 1, 2};
    EXPECT_TRUE(f.nbi->AddFunctionEquationWithSketch(S("nowhere"), S("x"), S("x"), answer, samples, 2).empty());
    EXPECT_TRUE(answer);
    const CEString sketched = f.nbi->AddFunction(S("x"), S("x"));
    EXPECT_FALSE(f.nbi->AddFunctionEquationWithSketch(sketched, S("x+1"), S("x"), answer, samples, 2).empty());
    EXPECT_TRUE(answer);
}

TEST(NameBasedFunctionEquations, ObjectEquationsByKind) {
    Figure f;
    const CEString centre = f.nbi->AddPoint(0, 0);
    const CEString point = f.nbi->AddPoint(1, 0);
    const CEString circle = f.nbi->AddCircle(centre, point);
    bool added = false;
    // The circle starts with radius 1, through (1,0), and the equation asks for radius 2.
    const CEString on_circle = f.nbi->AddObjectEquation(circle, S("X^2+Y^2=4"), added);
    EXPECT_TRUE(added);
    EXPECT_FALSE(on_circle.empty());
    // Adding the equation only records it. The solver has to run, and return 0 for success, before
    // the measured radius can be expected to be 2.
    EXPECT_EQ(f.nbi->NumericalResolveConstraints(), 0);
    EXPECT_NEAR(f.engine->NumericMeasureRadius(f.Object(circle)).AsDouble(), 2, 1e-9);

    // A point or a graph takes no equation in X and Y.
    for (const CEString& other : {point, f.nbi->AddFunction(S("x^2"), S("x"))}) {
        // Starts as true to show that a refusal clears it.
        added = true;
        EXPECT_TRUE(f.nbi->AddObjectEquation(other, S("Y=X^2"), added).empty());
        EXPECT_FALSE(added);
    }

    // In degree mode sin(30) is the sine of 30 degrees: the line's edge holds Y = X/2 + 1.
    const CEString line = f.nbi->AddSegment(f.nbi->AddPoint(3, 0), f.nbi->AddPoint(4, 1));
    // The mode must be set before the text is read. In radians sin(30) is about -0.988 and the
    // slope tested below would be wrong.
    f.nbi->SetDegreeMode(true);
    added = false;
    const CEString on_line = f.nbi->AddObjectEquation(line, S("Y=sin(30)*X+1"), added);
    EXPECT_TRUE(added);
    // The cast gives null when the name is unknown or the constraint is of another kind, and the
    // next line stops the test before it is used.
    auto* edge = dynamic_cast<SymLineEquation*>(f.Object(on_line).get());
    ASSERT_NE(edge, nullptr);
    // The coefficients are known up to a common factor.
    const double a = edge->Line().normal.x().RealValue().AsDouble(), b = edge->Line().normal.y().RealValue().AsDouble();
    // Both ratios below divide by b, so a vertical line has to stop the test here.
    ASSERT_NE(b, 0);
    // Written as a*X + b*Y + c = 0, the line Y = X/2 + 1 is -X/2 + Y - 1 = 0. Dividing by b
    // removes the common factor and leaves a/b = -0.5 and c/b = -1.
    EXPECT_NEAR(a / b, -0.5, 1e-12);
    EXPECT_NEAR(edge->Line().constant.RealValue().AsDouble() / b, -1, 1e-12);
}

TEST(NameBasedFunctionEquations, TextsAreClassified) {
    Figure f;
    struct Case {
        CEString text;
        bool circle, line;
        int ellipse; // -1: the engine reads a line as a degenerate conic, not asked here
    };
    // A circle counts as an ellipse as well, but an ellipse with unequal axes is not a circle. A
    // text that does not parse is answered with no by all three tests.
    const Case equations[] = {
        {S("X^2+Y^2=4"), true, false, 1},
        {S("2*X+3*Y=1"), false, true, -1},
        {S("X^2/4+Y^2=1"), false, false, 1},
        {S("X+*"), false, false, 0},
    };
    for (const Case& c : equations) {
        EXPECT_EQ(f.nbi->EquationIsCircle(c.text), c.circle) << P(c.text);
        EXPECT_EQ(f.nbi->EquationIsLine(c.text), c.line) << P(c.text);
        if (c.ellipse >= 0) {
            EXPECT_EQ(f.nbi->EquationIsEllipse(c.text), c.ellipse == 1) << P(c.text);
        }
    }

    struct Kind {
        CEString text;
        int kind;
    };
    // Theta decides for 2 even when x is present too, and a pair in brackets gives 3 whether its
    // parts are known functions or just named ones. A constant, or an expression in another
    // variable, gives 4; a text that does not parse gives 0.
    const Kind kinds[] = {
        {S("sin(x)"), 1},
        {Theta("1+cos(", ")"), 2},
        {Theta("x+", ""), 2},
        {S("(cos(t),sin(t))"), 3},
        {S("(x(t),y(t))"), 3},
        {S("3"), 4},
        {S("a*t"), 4},
        {S("sin(x"), 0},
        {S(""), 0},
    };
    for (const Kind& k : kinds) EXPECT_EQ(f.nbi->GetCurveEquationType(k.text), k.kind) << P(k.text);
}

TEST(NameBasedFunctionEquations, DefaultEquationsAreProposedOverFreshNames) {
    Figure f;
    // Kind 3 is the unit circle: every point of it satisfies the equation.
    SymExpression conic = f.nbi->DefaultEquationConstraint(3);
    ASSERT_FALSE(conic.IsEmpty());
    SymScalar s = conic.GetObject()->AsScalar();
    // First and Second are the two sides only when the top node is an equality, so this is checked
    // before they are read.
    ASSERT_EQ(s.type(), rv_equal);
    // Left side minus right side is zero exactly where the equation holds.
    SymScalar side = s.GetRValue()->First() - s.GetRValue()->Second();
    for (double angle : {0.0, 0.7, 2.5, 4.0}) EXPECT_NEAR(At(side, std::cos(angle), std::sin(angle)), 0, 1e-12);
    // A point off the circle fixes sign and scale: 4 + 0 - 1 = 3. A side that is zero everywhere
    // would pass the loop above but not this.
    EXPECT_NEAR(At(side, 2, 0), 3, 1e-12);

    // Kind 2 is Y = m X + b with m = b = 0: its left side is Y.
    SymExpression slope = f.nbi->DefaultEquationConstraint(2);
    ASSERT_FALSE(slope.IsEmpty());
    SymScalar line = slope.GetObject()->AsScalar();
    // With X = 5 and Y = 7 the left side must give 7, and the right side m*5 + b gives 0.
    EXPECT_NEAR(At(line.GetRValue()->First(), 5, 7), 7, 1e-12);
    EXPECT_NEAR(At(line.GetRValue()->Second(), 5, 7), 0, 1e-12);

    const CEString tex = f.nbi->GetDefaultEquationConstraint(2);
    EXPECT_NE(tex.find(L'Y'), CEString::npos) << P(tex);
    EXPECT_NE(tex.find(L'm'), CEString::npos) << P(tex);
    // Nothing registered in between: the same names again.
    EXPECT_EQ(f.nbi->GetDefaultEquationConstraint(2), tex);
    // Numbers with no equation behind them, such as 4, 7 or a negative one, return an empty text
    // instead of failing.
    for (int kind : {0, 1, 3, 5, 6}) EXPECT_FALSE(f.nbi->GetDefaultEquationConstraint(kind).empty()) << kind;
    for (int kind : {4, 7, -1}) EXPECT_TRUE(f.nbi->GetDefaultEquationConstraint(kind).empty()) << kind;

    // Four x, y pairs, (0,0), (1,1), (2,4) and (3,9), all on the parabola y = x^2.
    double samples[] = {0, 0, 1, 1, 2, 4, 3, 9};
    EXPECT_FALSE(f.nbi->GetDefaultFunctionEquation(samples, 4).empty());
    EXPECT_NE(f.nbi->GetDefaultCurveEquation(8, samples, 4).find(L"theta"), CEString::npos);
}
