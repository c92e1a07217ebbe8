// Expression-controlled visibility: the visible test, the engine passes and
// the value of the single variable that makes an object visible.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "SymObjectTestSupport.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "base/Downcast.h"
#include "geometry/VariableEngine.h"
#include "geometry/VariableValueStore.h"
#include "symgeometry/SymGNullObject.h"

namespace {

using namespace sym_object_test;

// Walks the list with its own cursor (head, then next), so the list cannot be const and a caller
// halfway through its own walk of the same list would lose its place. An empty list gives 0.
int StoredCount(SymScalarList& list) {
    int n = 0;
    for (SymScalar* s = list.head(); s; s = list.next()) ++n;
    return n;
}

TEST(ControlledVisibility, VisibleWhileTheCachedValueIsNonzero) {
    struct Row {
        double value;
        bool visible;
    };
    // The test is value != 0 with no tolerance: -0.0 equals 0 and hides, 1e-300 still shows, and
    // NaN shows because it compares unequal to 0.
    Row const rows[] = {{0, false},  {-0.0, false},  {-1, true},
                        {0.5, true}, {1e-300, true}, {std::numeric_limits<double>::quiet_NaN(), true}};
    for (Row const& r : rows) {
        SCOPED_TRACE(r.value);
        // A new vertex for each row, so the first check sees one that has no expression yet, which
        // counts as visible.
        ControlledVisibilityVertex v;
        EXPECT_TRUE(v.CVIsVisible()) << "uncontrolled";
        v.CVSetVisibility(Num(r.value));
        EXPECT_EQ(v.CVIsVisible(), r.visible);
    }
}

TEST(ControlledVisibility, ClearKeepsTheExpressionAndSetReplacesIt) {
    SymGNullObject placeholder;
    SymScalar zero = Num(0), one = Num(1), also_zero = Num(0);
    placeholder.SetVisibility(zero);
    EXPECT_FALSE(placeholder.IsVisible());
    placeholder.ClearVisibility();
    EXPECT_TRUE(placeholder.IsVisible());
    // Compares node pointers: clearing switches the control off but leaves the very node that was
    // set, so the object shows although its expression is still 0.
    EXPECT_EQ(placeholder.Visibility().GetRValue(), zero.GetRValue());
    placeholder.SetVisibility(one);
    EXPECT_TRUE(placeholder.IsVisible());
    placeholder.SetVisibility(also_zero);
    EXPECT_FALSE(placeholder.IsVisible());
    EXPECT_EQ(placeholder.type(), kTypeNullGObject);
}

TEST(ControlledVisibility, RegistersTheRootOfItsSingleVariable) {
    struct Row {
        char const* what;
        std::function<SymScalar()> expression;
        bool stored;
        double root;
        // The finder widens its tolerances with its domain.
        double tolerance;
    };
    // The root sought is where the expression equals 1, not 0: 2 t = 1 gives 0.5 and t + 4 = 1
    // gives -3. t^2 + 2 is at least 2, so the search must end with nothing stored.
    Row const rows[] = {
        {"2 t", [] { return Num(2) * Var("t", 3); }, true, 0.5, 1e-4},
        {"t + 4 found after widening", [] { return Var("t", 0) + Num(4); }, true, -3, 1e-2},
        {"s t has two variables", [] { return Var("s", 1) * Var("t", 1); }, false, 0, 0},
        {"a constant has none", [] { return Num(3); }, false, 0, 0},
        {"t^2 + 2 never reaches 1", [] { return pow(Var("t", 0), Num(2)) + Num(2); }, false, 0, 0},
    };
    for (Row const& r : rows) {
        SCOPED_TRACE(r.what);
        ControlledVisibilityVertex v;
        v.CVSetVisibility(r.expression());
        VariableValueStore store;
        v.CVRegisterVariableValues(store);
        EXPECT_EQ(StoredCount(store.m_first), 0);
        EXPECT_EQ(StoredCount(store.m_third), 0);
        ASSERT_EQ(StoredCount(store.m_second), r.stored ? 1 : 0);
        if (!r.stored) continue;
        SymScalar stored = store.m_second.Element(0);
        ASSERT_EQ(stored.type(), rv_variable);
        EXPECT_EQ(As<RVVariable>(stored.GetRValue())->Name().AsString(), CEString("t"));
        // The lookup variable carries 99, so the match must go by name and return the stored root,
        // not the argument's own value.
        EXPECT_NEAR(store.FindValue(Var("t", 99)).AsDouble(), r.root, r.tolerance);
    }
}

TEST(ControlledVisibility, EnginePassesMakeTheObjectVisible) {
    VariableEngine engine;
    SymScalar t = Var("t", 3);
    TestSymPoint point(7, s_point(SCReal(0), SCReal(0)));
    SymScalar expression = Num(2) * t - Num(1);
    // At t = 3 the expression is 2*3 - 1 = 5, nonzero, so the point is visible before the engine
    // has run.
    point.SetVisibility(expression);
    EXPECT_TRUE(point.IsVisible());

    TestSymPoint constant(7, s_point(SCReal(0), SCReal(0)));
    SymScalar zero = Num(0);
    constant.SetVisibility(zero);

    point.AddToVariableEngine(engine);
    constant.AddToVariableEngine(engine);
    EXPECT_TRUE(point.HaveVariable());
    EXPECT_FALSE(constant.HaveVariable());
    // The vertex holds 1, the engine side of a visible object.
    EXPECT_DOUBLE_EQ(engine.RealValue(point.EngineExpression()).AsDouble(), 1.0);

    // Both objects must be added before this step and refreshed after it. Resolving moves t from 3
    // to 1, since 2*1 - 1 = 1; the constant 0 has no variable to move and stays hidden.
    engine.ResolveVariableValues();
    point.RefreshFromVariableEngine(engine);
    constant.RefreshFromVariableEngine(engine);
    EXPECT_NEAR(Val(point.Visibility()), 1, 1e-9);
    EXPECT_TRUE(point.IsVisible());
    EXPECT_FALSE(constant.IsVisible());
}

} // namespace
