// The variable-engine protocol of symbolic edges: registration, pushing the
// measured values, taking the solved values back, scaling of components and
// the root of a single variable.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "SymEdgeTestSupport.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "base/Downcast.h"
#include "geometry/VariableEngine.h"
#include "geometry/VariableValueStore.h"

namespace {

using namespace sym_object_test;

// Reads the value held by the variable node itself, so s must be a bare variable such as d, not an
// expression such as 3 t.
double VariableValue(SymScalar const& s) { return As<RVVariable>(s.GetRValue())->Value().AsDouble(); }

// The points are 5 apart while the quantity is 1 + 2, so a measured value taken over by mistake
// would show up as 5 instead of 3.
TEST(SymEdge, ConstantQuantityIsNotRegisteredAndEvaluatesItself) {
    EdgeFixture f;
    auto* d = f.distance(0, 0, 3, 4, Num(1) + Num(2));
    f.engine_pass();
    EXPECT_FALSE(d->HaveVariable());
    d->RefreshFromVariableEngine(f.engine);
    EXPECT_DOUBLE_EQ(d->value().AsDouble(), 3);
    EXPECT_DOUBLE_EQ(Val(d->SymbolicQuantity()), 3);
}

TEST(SymEdge, FreeDistanceTakesTheMeasuredValue) {
    EdgeFixture f;
    SymScalar dv = Var("d", 1);
    auto* d = f.distance(0, 0, 3, 4, dv);
    f.engine_pass();
    ASSERT_TRUE(d->HaveVariable());
    // The measured value goes to the engine as a constant: sqrt(9 + 16) = 5 with both derivatives
    // zero. Only solve then carries the 5 into the variable d.
    SCReal pushed = f.engine.RealValue(d->EngineExpression());
    EXPECT_DOUBLE_EQ(pushed.AsDouble(), 5);
    EXPECT_EQ(pushed.FirstDerivative().Value(), 0);
    EXPECT_EQ(pushed.SecondDerivative().Value(), 0);
    f.solve();
    EXPECT_NEAR(VariableValue(d->SymbolicQuantity()), 5, 1e-9);
    EXPECT_NEAR(d->value().AsDouble(), 5, 1e-9);
}

TEST(SymEdge, MissingEdgeIsConsolidatedButNotRegistered) {
    EdgeFixture f;
    auto* present = f.distance(0, 0, 1, 0, Var("t", 2) * Num(3));
    auto* missing = f.distance(0, 0, 1, 1, Var("t", 2));
    // Has to happen before engine_pass, since registration is where the edge's existence matters.
    // Clearing the bits of one end point is enough to make the edge report that it does not exist.
    missing->first()->set_exists_bits(false);
    ASSERT_FALSE(missing->Exists());
    f.engine_pass();
    EXPECT_TRUE(present->HaveVariable());
    EXPECT_FALSE(missing->HaveVariable());
    // Both quantities now use the engine's one node of t.
    OrderedSymScalarSet vars(new CanonicalComparison);
    SymScalar copy(present->SymbolicQuantity());
    copy.VarList(&vars);
    ASSERT_EQ(vars.Count(), 1);
    // Compares node addresses, not values. The missing edge's quantity is a bare t, so its root
    // node is the variable itself and can be held against the one found inside 3 t.
    EXPECT_EQ(vars.Element(0).GetRValue(), missing->SymbolicQuantity().GetRValue());
}

TEST(SymEdge, LineEquationScalesMeasuredComponents) {
    EdgeFixture f;
    SymScalar t = Var("t", 1);
    // The line x + 1.5 = 0 measured against the symbolic (2, 0, t).
    auto* e = f.line_equation(s_line(SCReal(1), SCReal(0), SCReal(1.5)), {Num(2), Num(0), t}, true);
    f.engine_pass();
    EXPECT_TRUE(e->HaveVariable());
    EXPECT_FALSE(e->EngineExpression(0));
    EXPECT_TRUE(e->EngineExpression(2));
    EXPECT_DOUBLE_EQ(f.engine.RealValue(e->EngineExpression(2)).AsDouble(), 3);
    f.solve();
    EXPECT_NEAR(VariableValue(e->SymbolicComponentValue(2)), 3, 1e-9);
    EXPECT_NEAR(e->values[2].AsDouble(), 3, 1e-9);
    EXPECT_NEAR(e->values[0].AsDouble(), 2, 0);
}

TEST(SymEdge, ShouldScaleChoosesTheFactor) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const inf = std::numeric_limits<double>::infinity();
    struct Row {
        char const* what;
        bool can_scale;
        std::vector<double> symbolic, measured;
        std::vector<bool> registered;
        bool scale;
        double factor;
    };
    // The expected factor is symbolic over measured, from an unregistered component where one
    // passes. Row one gives 2 / 1 = 2, not the 7 / 1.5 of its registered component. In row two the
    // fixed components are too small, so the registered one decides with 6 / 2 = 3. The NaN row
    // moves on to 4 / 2 = 2.
    Row const rows[] = {
        {"first fixed component", true, {2, 0, 7}, {1, 0, 1.5}, {false, false, true}, true, 2},
        {"fixed components tiny: the first of all that passes",
         true,
         {1e-9, 0, 6},
         {1, 0, 2},
         {false, false, true},
         true,
         3},
        {"nothing passes: unscaled", true, {0, 1e-9, 0}, {1, 1, 0}, {false, false, true}, false, 1},
        {"cannot scale", false, {2, 0, 7}, {1, 0, 1.5}, {false, false, true}, false, 1},
        {"a NaN measurement never sets the factor", true, {2, 4, 1}, {nan, 2, 1}, {false, false, true}, true, 2},
        {"an infinite symbolic value never sets the factor",
         true,
         {inf, 4, 1},
         {1, 1, 1},
         {false, false, false},
         true,
         4},
        {"only non-finite values: unscaled", true, {nan, inf}, {1, 1}, {false, false}, false, 1},
    };
    for (Row const& r : rows) {
        SCOPED_TRACE(r.what);
        ScriptedVectorEdge e(r.symbolic, r.measured, r.registered, r.can_scale);
        // Starts at a value that no row expects, so an unscaled row passes only if ShouldScale
        // itself sets the factor to 1.
        SCReal s(5);
        EXPECT_EQ(e.ShouldScale(s), r.scale);
        EXPECT_DOUBLE_EQ(s.AsDouble(), r.factor);
        EXPECT_TRUE(std::isfinite(s.AsDouble()));
    }
}

TEST(SymEdge, CoordinatesPushMeasuredComponentsUnchanged) {
    EdgeFixture f;
    SymScalar x = Var("x", 0), y = Var("y", 0);
    // Coordinates have no free common factor, so scaling is off and 4 and -2 must arrive as
    // measured.
    auto* e = f.line_equation(s_line(SCReal(4), SCReal(-2), SCReal(0)), {x, y}, false);
    f.engine_pass();
    EXPECT_DOUBLE_EQ(f.engine.RealValue(e->EngineExpression(0)).AsDouble(), 4);
    EXPECT_DOUBLE_EQ(f.engine.RealValue(e->EngineExpression(1)).AsDouble(), -2);
    e->AgeAssociatedExpressions(f.engine);
    e->RemoveExpressions();
    EXPECT_FALSE(e->HaveVariable());
    // The length is changed only once the expressions are gone, so no registered component is left
    // from the old length of two.
    e->ResetLength(3);
    EXPECT_EQ(e->ComponentCount(), 3);
}

TEST(SymEdge, RegisterVariableValuesSolvesForTheSingleVariable) {
    struct Row {
        char const* what;
        // A function, so that each row builds its variables anew inside its own pass of the loop.
        std::function<SymScalar()> quantity;
        double measured;
        bool stored;
        double root;
        double tolerance;
    };
    // 2 t = 1 has its root in [0, 1], while t = 40 lies outside and is found with the coarser
    // tolerance. Nothing is stored for s t, which has two variables, or for t^2 = -1, which has no
    // real root.
    Row const rows[] = {
        {"2 t measured 1", [] { return Num(2) * Var("t", 0); }, 1, true, 0.5, 1e-4},
        {"t - 40 found after widening", [] { return Var("t", 0) - Num(40); }, 0, true, 40, 1e-2},
        {"s t", [] { return Var("s", 1) * Var("t", 1); }, 1, false, 0, 0},
        {"no root", [] { return pow(Var("t", 0), Num(2)); }, -1, false, 0, 0},
    };
    for (Row const& r : rows) {
        SCOPED_TRACE(r.what);
        EdgeFixture f;
        auto* d = f.distance(0, 0, r.measured, 0, r.quantity());
        // Needed for the last row: points at 0 and -1 are 1 apart, and t^2 = 1 would have a root.
        d->measured_override = r.measured;
        VariableValueStore store;
        static_cast<QuantitativeSymEdge*>(d)->RegisterVariableValues(store);
        int count = 0;
        for (SymScalar* s = store.m_second.head(); s; s = store.m_second.next()) ++count;
        ASSERT_EQ(count, r.stored ? 1 : 0);
        if (r.stored) {
            // Looks up a newly made t, so the match cannot depend on the node used in the
            // quantity. The -7 is no row's root and would stand out if it came back.
            EXPECT_NEAR(store.FindValue(Var("t", -7)).AsDouble(), r.root, r.tolerance);
        }
    }
}

TEST(SymEdge, FunctionDefinitionIsKnownBeforeExpressions) {
    EdgeFixture f;
    // Counts are compared with this start value, so functions the engine may already hold do not
    // matter. Pass 0 alone must add f, and an edge without a definition must add nothing.
    int before = f.engine.CountFunctions();
    SymScalar x = Var("x", 0);
    auto* d = f.distance(0, 0, 1, 0, MakeDefinition("f", x, x * x));
    d->AddToVariableEnginePass0(f.engine);
    EXPECT_EQ(f.engine.CountFunctions(), before + 1);
    auto* plain = f.distance(0, 0, 1, 0, Var("u", 1));
    plain->AddToVariableEnginePass0(f.engine);
    EXPECT_EQ(f.engine.CountFunctions(), before + 1);
}

} // namespace
