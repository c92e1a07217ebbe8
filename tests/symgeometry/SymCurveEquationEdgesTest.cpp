// Equation edges of function graphs and parametric curves: the parameters as
// components, their replacement and values, the measure through a test-only
// draggable curve, and the round trip through the variable engine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SymEdgeTestSupport.h"
#include "SymObjectTestSupport.h"
#include "geometry/vertex.h"
#include "symgeometry/SymCurveEquationEdges.h"
#include "symgeometry/SymDraggableCurve.h"

namespace {

using namespace sym_object_test;

// Names and numbers print in ASCII.
std::string Ascii(CEString const& text) { return std::string(text.begin(), text.end()); }

// A curve object of the given type code whose draggable components are the
// given variables.
class TestDraggableCurve : public gnull_gobject, public SymDraggableCurve {
public:
    TestDraggableCurve(int type, std::vector<SymScalar> parameters) : m_type(type) { components = parameters; }
    int type() const override { return m_type; }

private:
    int m_type;
};

std::vector<std::string> Names(VectorSymEdge& e) {
    std::vector<std::string> out;
    for (int i = 0; i < e.ComponentCount(); ++i) out.push_back(Ascii(e.SymbolicComponentValue(i).AsString(0)));
    return out;
}

struct Quadratic {
    SymScalar a = Var("a", 1), b = Var("b", -3), c = Var("c", 2), x = Var("x", 5);
    SymScalar f = (a * x) * x + b * x + c;
};

TEST(SymCurveEquationEdges, FunctionParametersAreTheVariablesBesideX) {
    Quadratic q;
    SymFunctionEquation e(nullptr, q.f, q.x);
    EXPECT_EQ(e.type(), kTypeFunctionEquation);
    EXPECT_EQ(e.ce_type(), kCeEquation);
    EXPECT_EQ(Names(e), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Val(e.SymbolicComponentValue(3)), 0);
    EXPECT_EQ(Val(e.SymbolicComponentValue(-1)), 0);
    EXPECT_FALSE(e.numerically_fixed_coordinates());
    // Without a draggable curve nothing is measured.
    EXPECT_EQ(e.MeasureComponentRealValue(0).AsDouble(), 0);

    // a = 2 at x = 5: 50 - 15 + 2.
    SCReal values[3] = {SCReal(2), SCReal(-3), SCReal(2)};
    e.SetRealValue(values);
    EXPECT_EQ(Val(q.a), 1); // the handle's cache; the variable itself changed
    EXPECT_EQ(q.a->AsSCReal().AsDouble(), 2);
    EXPECT_EQ(Val(e.Function()), 37);

    // A parameter replaced by a number shortens the list; the count stays.
    e.SetSymbolicComponent(0, Num(4));
    e.SetSymbolicComponent(7, Num(9));
    EXPECT_EQ(e.ComponentCount(), 3);
    EXPECT_EQ(Names(e), (std::vector<std::string>{"b", "c", "0"}));

    SymScalar x = Var("x", 0.5);
    SymFunctionEquation none(nullptr, sin(x), x);
    EXPECT_EQ(none.ComponentCount(), 0);
    EdgeFixture f;
    none.AddToVariableEngine(f.engine);
    EXPECT_FALSE(none.HaveVariable());
    EXPECT_EQ(f.engine.CountVariables(&f.engine.members()), 0);
}

TEST(SymCurveEquationEdges, ParametricParametersAreHeldOnce) {
    SymScalar r = Var("r", 2), h = Var("h", 1), k = Var("k", -1), t = Var("t", 0);
    SymScalar x = r * cos(t) + h, y = r * sin(t) + k;
    SymParametricEquations e(nullptr, x, y, t);
    EXPECT_EQ(e.type(), kTypeParametricEquations);
    EXPECT_EQ(e.ce_type(), kCeEquation);
    EXPECT_EQ(Names(e), (std::vector<std::string>{"h", "k", "r"}));

    // r = 3, h = 0, k = 1 at t = 0: (3, 1).
    SCReal values[3] = {SCReal(0), SCReal(1), SCReal(3)};
    e.SetRealValue(values);
    EXPECT_EQ(Val(e.X()), 3);
    EXPECT_EQ(Val(e.Y()), 1);

    // Replacing r acts in both expressions.
    e.SetSymbolicComponent(2, Var("s", 5));
    EXPECT_EQ(Names(e), (std::vector<std::string>{"h", "k", "s"}));
    EXPECT_EQ(Ascii(e.X().AsString(0)).find('r'), std::string::npos);
    EXPECT_EQ(Ascii(e.Y().AsString(0)).find('r'), std::string::npos);
}

TEST(SymCurveEquationEdges, MeasuredOnTheDraggableCurve) {
    Quadratic q;
    struct Row {
        int type;
        bool draggable;
    } const rows[] = {{kTypeFunction, true},
                      {kTypePolarFunction, true},
                      {kTypeDraggableParametricCurve, true},
                      {kTypeParametricCurve, false},
                      {kTypePoint, false}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.type);
        SCGObject curve(new TestDraggableCurve(row.type, {q.a, q.b, q.c}));
        EXPECT_EQ(SymDraggableCurve::AsSymDraggableCurve(curve.get()) != nullptr, row.draggable);
        SymFunctionEquation e(curve.get(), q.f, q.x);
        std::vector<double> measured;
        for (int i = -1; i < 4; ++i) measured.push_back(e.MeasureComponentRealValue(i).AsDouble());
        std::vector<double> const expected =
            row.draggable ? std::vector<double>{0, 1, -3, 2, 0} : std::vector<double>(5, 0);
        EXPECT_EQ(measured, expected);
    }
    EXPECT_EQ(SymDraggableCurve::AsSymDraggableCurve(nullptr), nullptr);

    TestDraggableCurve curve(kTypeFunction, {q.a, Var("z", 0), q.c});
    EXPECT_EQ(curve.ComponentIndex(Var("c", 7)), 2);
    EXPECT_EQ(curve.ComponentIndex(Var("w", 7)), -1);
    curve.SetComponentValue(0, SCReal(6));
    curve.SetComponentValue(3, SCReal(6));
    EXPECT_EQ(curve.ComponentValue(0).AsDouble(), 6);
    curve.MakeZeroComponentValuesUnit();
    EXPECT_EQ(curve.ComponentValue(1).AsDouble(), 1);
    EXPECT_EQ(curve.ComponentValue(0).AsDouble(), 6);
}

TEST(SymCurveEquationEdges, ParametersAreSolvedFromTheDraggedCurve) {
    EdgeFixture f;
    Quadratic q;
    // The curve was dragged to a = 0.5, b = 1, c = -2.
    SymScalar a = Var("a", 0.5), b = Var("b", 1), c = Var("c", -2);
    auto* curve = new TestDraggableCurve(kTypeFunction, {a, b, c});
    f.held.emplace_back(curve);
    auto* e = new SymFunctionEquation(curve, q.f, q.x);
    f.held.emplace_back(e);
    f.engine_pass();
    ASSERT_TRUE(e->HaveVariable());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(e->EngineExpression(i)) << i;
    // The measured values were pushed into the engine.
    EXPECT_EQ(f.engine.RealValue(e->EngineExpression(0)).AsDouble(), 0.5);
    EXPECT_EQ(f.engine.RealValue(e->EngineExpression(2)).AsDouble(), -2);
    f.solve();
    // 0.5 * 25 + 5 - 2 at x = 5.
    EXPECT_NEAR(Val(e->Function()), 15.5, 1e-9);
    // The parameters inside f are the engine's instances.
    EXPECT_EQ(f.engine.CountVariables(&f.engine.members()), 3);
    SCGObject found;
    EXPECT_TRUE(f.engine.FindGVariable(e->SymbolicComponentValue(1), found));
}

} // namespace
