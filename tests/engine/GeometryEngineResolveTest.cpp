// The solve protocol: re-entry, the marks, the handlers, degrees of freedom
// and over-constrained figures.

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "algebra/SCVariableInformation.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "geometry/VariableEngine.h"
#include "geometry/geometry_type.h"
#include "geometry/gvariable.h"
#include "mechanics/MechanicsEngine.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/SymVectorEdges.h"

namespace {

SCGObject AddPoint(GeometryEngine& engine, double x, double y) {
    s_point at{SCReal(x), SCReal(y)};
    SCGObject handle(new SymGPoint(engine.SymbolicConstructor(), at));
    engine.ConstraintEngine().add(handle.get(), true);
    return handle;
}

// Asks for a solve from inside one, as a construction or handler might.
class ReenteringHandler : public SCRegenerateVariablesHandler {
public:
    explicit ReenteringHandler(GeometryEngine* engine) : m_engine(engine) {}
    void RefreshFromVariableEngine(VariableEngine&) override { answers.push_back(m_engine->ResolveConstraints(false)); }
    void AddToVariableEngine(VariableEngine&) override { ++rebuilds; }
    std::vector<int> answers;
    int rebuilds = 0;

private:
    GeometryEngine* m_engine;
};

class ChangeRecorder : public SCVariableChangeHandler {
public:
    explicit ChangeRecorder(std::vector<int>* heard) : m_heard(heard) {}
    void Notify(variable_change_type kind) override { m_heard->push_back(kind); }

private:
    std::vector<int>* m_heard;
};

} // namespace

TEST(GeometryEngineResolve, NestedSolveAnswersZeroAndMarksAreConsumed) {
    GeometryEngine engine;
    AddPoint(engine, 0, 0);
    AddPoint(engine, 3, 4);
    auto* handler = new ReenteringHandler(&engine);
    engine.SetRegenerateVariablesHandler(handler);
    std::vector<int> heard;
    engine.SetVariableChangeHandler(new ChangeRecorder(&heard));

    // The first solve solves the variables; the nested one does nothing.
    EXPECT_EQ(engine.ResolveConstraints(false), 0);
    EXPECT_EQ(handler->answers, std::vector<int>{0});
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_FALSE(engine.Resolving());
    EXPECT_FALSE(engine.VariablesStale());

    // Nothing changed: the variable engine is neither solved nor reported.
    engine.ComputeVariableValues(false);
    EXPECT_EQ(heard, std::vector<int>{1});

    // A change only marks the rebuild; the next use rebuilds once, adds the
    // handler's variables first and reports 2.
    engine.OnChanged();
    engine.OnChanged();
    EXPECT_EQ(handler->rebuilds, 0);
    EXPECT_TRUE(engine.RegenerateVariables());
    EXPECT_TRUE(engine.VariablesStale());
    EXPECT_TRUE(engine.ConstraintEngine().replan());
    engine.ComputeVariableValues(true);
    EXPECT_EQ(handler->rebuilds, 1);
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_FALSE(engine.RegenerateVariables());
}

TEST(GeometryEngineResolve, FreePointsCountTheirFreedom) {
    GeometryEngine engine;
    EXPECT_EQ(engine.DegreesOfFreedom(), 0);
    AddPoint(engine, 0, 0);
    AddPoint(engine, 3, 4);
    ASSERT_EQ(engine.ResolveConstraints(false), 0);
    EXPECT_FALSE(engine.IsOverConstrained());
    // Each free point keeps its two coordinates.
    EXPECT_EQ(engine.DegreesOfFreedom(), 4);
}

TEST(GeometryEngineResolve, OverConstrainedFigureAnswersOneAndStaysPut) {
    GeometryEngine engine;
    SCGObject a = AddPoint(engine, 0, 0);
    SCGObject b = AddPoint(engine, 3, 0);
    SCGObject c = AddPoint(engine, 0, 4);
    constraint_engine& graph = engine.ConstraintEngine();
    for (auto [p, q, d] : {std::tuple{a, b, 3.0}, std::tuple{b, c, 5.0}, std::tuple{a, c, 4.0}})
        graph.add(new SymDistance(p.get(), q.get(), SymScalar(SCReal(d)), false), true);
    ASSERT_EQ(engine.ResolveConstraints(false), 0);
    SCGObject d = AddPoint(engine, 9, 9);
    graph.add(new SymDistance(d.get(), a.get(), SymScalar(SCReal(1)), false), true);
    graph.add(new SymDistance(d.get(), b.get(), SymScalar(SCReal(1)), false), true);
    graph.add(new SymDistance(d.get(), c.get(), SymScalar(SCReal(1)), false), true);
    s_point before = d->as_point();
    EXPECT_TRUE(engine.IsOverConstrained());
    EXPECT_EQ(engine.ResolveConstraints(false), 1);
    EXPECT_EQ(d->as_point().x.AsDouble(), before.x.AsDouble());
    EXPECT_EQ(d->as_point().y.AsDouble(), before.y.AsDouble());
    EXPECT_FALSE(engine.Resolving());
}

TEST(GeometryEngineResolve, NewConstraintValuesTakeTheirSignAndNumber) {
    GeometryEngine engine;
    SCGObject a = AddPoint(engine, 0, 0);
    SCGObject b = AddPoint(engine, 3, 0);
    SCGObject distance(new SymDistance(a.get(), b.get(), SymScalar(SCReal(3)), false));
    engine.ConstraintEngine().add(distance.get(), true);
    SymScalar five(SCReal(5));
    ASSERT_TRUE(engine.SetScalarConstraintValue(distance, five));
    SymScalar& quantity = dynamic_cast<SymDistance*>(distance.get())->SymbolicQuantity();
    EXPECT_EQ(quantity->SignCode(), rv_sign_positive);
    EXPECT_EQ(dynamic_cast<gdistance*>(distance.get())->value().AsDouble(), 5.0);
    EXPECT_TRUE(engine.VariablesStale());

    // Coordinates (2, t): x is 2 at once, y waits for the variables.
    SCGObject coordinates(new SymCoordinates(b.get(), SymVector(SymScalar(SCReal(3)), SymScalar(SCReal(0)), false)));
    engine.ConstraintEngine().add(coordinates.get(), true);
    SymScalar t(CEString("t"), SCReal(7), false);
    ASSERT_TRUE(engine.SetVectorConstraintValue(coordinates, SymVector(SymScalar(SCReal(2)), t, false)));
    EXPECT_EQ(coordinates->as_vector().x.AsDouble(), 2.0);
    EXPECT_EQ(coordinates->as_vector().y.AsDouble(), 0.0);

    // An expression gives the distance its value under the current variables.
    SymScalar expression = t + SymScalar(SCReal(1));
    ASSERT_TRUE(engine.SetScalarConstraintValue(distance, expression));
    expression.RefreshRealValue();
    EXPECT_EQ(dynamic_cast<gdistance*>(distance.get())->value().AsDouble(), expression.RealValue().AsDouble());
    EXPECT_NE(expression.RealValue().AsDouble(), 5.0);
    ASSERT_TRUE(engine.SetScalarConstraintValue(distance, five));

    // A point is no scalar constraint: refused, nothing changes.
    s_point const before = a->as_point();
    EXPECT_FALSE(engine.SetScalarConstraintValue(a, five));
    EXPECT_FALSE(engine.SetScalarConstraintValue(SCGObject(), five));
    EXPECT_FALSE(engine.SetVectorConstraintValue(a, SymVector(SymScalar(SCReal(1)), SymScalar(SCReal(1)), false)));
    EXPECT_EQ(a->as_point().x.AsDouble(), before.x.AsDouble());
    EXPECT_EQ(dynamic_cast<gdistance*>(distance.get())->value().AsDouble(), 5.0);
}

TEST(GeometryEngineResolve, NewVariableValuesAndFunctionsResolveAndReport) {
    GeometryEngine engine;
    AddPoint(engine, 1, 2);
    std::vector<int> heard;
    engine.SetVariableChangeHandler(new ChangeRecorder(&heard));
    SCVariableInformation variables(0);
    // The solve reports the solved values, then the operation itself.
    engine.SetVariableValues(variables);
    EXPECT_EQ(heard, (std::vector<int>{1, 1}));
    EXPECT_FALSE(engine.VariablesStale());
    SCFunctionInformation functions(0);
    engine.SetFunctionInformation(functions);
    EXPECT_EQ(heard, (std::vector<int>{1, 1, 1, 2}));
    EXPECT_FALSE(engine.VariablesStale());
    EXPECT_FALSE(engine.Resolving());
}

// Distances inserted one by one, one of them given a new number between
// solves: each keeps its own value, and the solve meets every one.
TEST(GeometryEngineResolve, DistancesInsertedOneByOneKeepTheirOwnValues) {
    GeometryEngine engine;
    SCGObject a = AddPoint(engine, 0, 0);
    SCGObject b = AddPoint(engine, 1, 1);
    SCGObject c = AddPoint(engine, 3, 0);
    SCGObject d = AddPoint(engine, 6, 0);
    SymScalar root;
    ASSERT_TRUE(engine.ParseScalar(CEString("sqrt(2)"), root));
    SCGObject ab = engine.AddDistance(a, b, root);
    SCGObject cd = engine.AddDistance(c, d, SymScalar(SCReal(3)));
    ASSERT_TRUE(ab && cd);
    ASSERT_TRUE(engine.SetScalarConstraintValue(cd, SymScalar(SCReal(4))));
    ASSERT_EQ(engine.ResolveConstraints(false), 0);
    SCGObject e = AddPoint(engine, 7, 7);
    SCGObject de = engine.AddDistance(d, e, SymScalar(SCReal(5)));
    ASSERT_TRUE(de);
    ASSERT_EQ(engine.ResolveConstraints(false), 0);
    auto apart = [](SCGObject const& p, SCGObject const& q) {
        s_point const u = p->as_point(), v = q->as_point();
        return std::hypot((u.x - v.x).AsDouble(), (u.y - v.y).AsDouble());
    };
    EXPECT_NEAR(dynamic_cast<gdistance*>(ab.get())->value().AsDouble(), std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(apart(a, b), std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(apart(c, d), 4.0, 1e-9);
    EXPECT_NEAR(apart(d, e), 5.0, 1e-9);
}

// The first length of a figure sets its scale by dilating what the length joins. A part that
// shares no object with the length keeps its size and place whatever the rest does, to the last
// bit; a part the length joins still scales as a whole.
TEST(GeometryEngineResolve, ALengthScalesOnlyThePartItJoins) {
    struct Solved {
        s_point a, b, c, d, e;
    };
    auto solve = [](double ax) {
        GeometryEngine engine;
        auto point = [&engine](double x, double y) {
            SymScalar sx{SCReal(x)}, sy{SCReal(y)};
            return engine.AddPoint(sx, sy, false);
        };
        SCGObject a = point(ax, 0), b = point(4, 0), e = point(4, 3), c = point(-7, 5), d = point(-5, 6);
        engine.AddSegment(c, d, false);
        engine.AddSegment(b, e, false);
        EXPECT_TRUE(engine.AddDistance(a, b, SymScalar(SCReal(3))));
        EXPECT_EQ(engine.ResolveConstraints(false), 0);
        return Solved{a->as_point(), b->as_point(), c->as_point(), d->as_point(), e->as_point()};
    };
    for (double ax : {0.0, 0.5, -1.25}) {
        SCOPED_TRACE(ax);
        const Solved s = solve(ax);
        EXPECT_NEAR(distance(s.a, s.b).AsDouble(), 3.0, 1e-12);
        // The joined part, dilated by 3 / |ab|.
        const double ratio = 3.0 / (4.0 - ax);
        EXPECT_NEAR(distance(s.b, s.e).AsDouble(), ratio * 3.0, 1e-12);
        EXPECT_NEAR(distance(s.a, s.e).AsDouble(), ratio * std::hypot(4.0 - ax, 3.0), 1e-12);
        // The part apart, exactly where it was placed.
        EXPECT_EQ(s.c.x.AsDouble(), -7.0);
        EXPECT_EQ(s.c.y.AsDouble(), 5.0);
        EXPECT_EQ(s.d.x.AsDouble(), -5.0);
        EXPECT_EQ(s.d.y.AsDouble(), 6.0);
    }
}

// A congruence's own edges carry the common length while it is solved, but they are no length
// the user gave: the first length added after a congruence still scales the figure, whether the
// congruence was solved, or another congruence was tried, before the length came.
TEST(GeometryEngineResolve, ACongruenceFixesNoLengthForTheFirstAddedLength) {
    enum class Before { kNothing, kSolve, kTrial };
    for (Before before : {Before::kNothing, Before::kSolve, Before::kTrial}) {
        SCOPED_TRACE(static_cast<int>(before));
        GeometryEngine engine;
        auto point = [&engine](double x, double y) {
            SymScalar sx{SCReal(x)}, sy{SCReal(y)};
            return engine.AddPoint(sx, sy, false);
        };
        // An isosceles zigzag, so that the congruence holds where the points were placed.
        SCGObject a = point(0, 0), b = point(2, 3), c = point(4, 0), d = point(6, 3);
        SCGObject ab = engine.AddSegment(a, b, false), bc = engine.AddSegment(b, c, false);
        SCGObject cd = engine.AddSegment(c, d, false);
        ASSERT_TRUE(engine.OkToAddCongruence(ab, bc, true));
        ASSERT_TRUE(engine.AddCongruence(ab, bc));
        if (before == Before::kSolve) {
            EXPECT_EQ(engine.ResolveConstraints(false), 0);
        }
        if (before == Before::kTrial) {
            EXPECT_TRUE(engine.OkToAddCongruence(bc, cd, true));
        }
        ASSERT_TRUE(engine.AddDistance(a, c, SymScalar(SCReal(8))));
        EXPECT_EQ(engine.ResolveConstraints(false), 0);
        auto apart = [](SCGObject const& p, SCGObject const& q) {
            return distance(p->as_point(), q->as_point()).AsDouble();
        };
        // The whole zigzag dilated by 2: the free end keeps its place in the shape.
        EXPECT_NEAR(apart(a, c), 8.0, 1e-9);
        EXPECT_NEAR(apart(a, b), 2 * std::sqrt(13.0), 1e-9);
        EXPECT_NEAR(apart(b, c), 2 * std::sqrt(13.0), 1e-9);
        EXPECT_NEAR(apart(c, d), 2 * std::sqrt(13.0), 1e-9);
        EXPECT_NEAR(apart(b, d), 8.0, 1e-9);
    }
}

namespace {

// Every value a member's refresh may read from the variable engine, in
// member order: the scalar's own and the vertex's.
std::vector<double> VariableEngineValues(GeometryEngine& engine) {
    std::vector<double> values;
    gob_list_iterator it(engine.GetVariableEngine().members());
    while (gobject* g = it.next()) {
        if (g->type() != kTypeExpression && g->type() != kTypeVariable) continue;
        auto* scalar = As<gSymScalar>(g);
        values.push_back(scalar->scalar().RealValue().AsDouble());
        values.push_back(scalar->RealValue().AsDouble());
    }
    return values;
}

// The numeric state of every member of the figure.
std::vector<double> FigureValues(GeometryEngine& engine) {
    std::vector<double> values;
    gob_list_iterator it(engine.ConstraintEngine().members());
    while (gobject* g = it.next()) {
        if (auto* distance = dynamic_cast<gdistance*>(g)) values.push_back(distance->value().AsDouble());
        else if (g->type() == kTypeCoordinates) {
            values.push_back(g->as_vector().x.AsDouble());
            values.push_back(g->as_vector().y.AsDouble());
        }
    }
    return values;
}

} // namespace

// New numbers for a coordinates constraint leave the rebuild unmarked only
// where a rebuild would give the variable engine as it stands; there a
// forced rebuild, the old rule, changes nothing.
TEST(GeometryEngineResolve, CoordinatesGivenNumbersRebuildOnlyWhereARebuildWouldChangeSomething) {
    SymScalar const t(CEString("t"), SCReal(2), false);
    struct Case {
        const char* name;
        bool old_has_variable; // the coordinates' x was t
        bool new_has_variable; // the new x is t
        bool rebuilt_first;    // a rebuild before the change
        bool object_registers; // a distance t in the figure
        bool marked;
    } const cases[] = {
        {"numbers for numbers after a rebuild", false, false, true, false, false},
        {"never rebuilt: the handler's variables are missing", false, false, false, false, true},
        {"a variable for numbers", false, true, true, false, true},
        {"numbers for a variable", true, false, true, false, true},
        {"an object registered at the last rebuild", false, false, true, true, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        GeometryEngine engine;
        // Its handler registers the gravity and the time as variables.
        MechanicsEngine mechanics(&engine);
        SCGObject a = AddPoint(engine, 0, 0);
        SCGObject b = AddPoint(engine, 3, 0);
        if (c.object_registers) {
            ASSERT_TRUE(engine.AddDistance(a, b, t));
        }
        bool ok = false;
        SCGObject coordinates =
            engine.AddCoordinates(b, c.old_has_variable ? t : SymScalar(SCReal(3)), SymScalar(SCReal(0)), ok);
        ASSERT_TRUE(ok);
        if (c.rebuilt_first) engine.ComputeVariableValues(true);
        ASSERT_FALSE(engine.RegenerateVariables());
        SymScalar const x = c.new_has_variable ? t : SymScalar(SCReal(4));
        ASSERT_TRUE(engine.SetVectorConstraintValue(coordinates, SymVector(x, SymScalar(SCReal(1)), false)));
        EXPECT_EQ(engine.RegenerateVariables(), c.marked);
        if (c.marked) continue;
        int const count = engine.GetVariableEngine().members().count();
        std::vector<double> const values = VariableEngineValues(engine);
        engine.ComputeVariableValues(true);
        EXPECT_EQ(engine.GetVariableEngine().members().count(), count);
        EXPECT_EQ(VariableEngineValues(engine), values);
        EXPECT_EQ(coordinates->as_vector().x.AsDouble(), 4.0);
    }
}

// With variables registered, a refresh after an addition walks only the new
// members while the variable engine's values stand, and every member again
// once they change: after each step a walk of every member, the old rule,
// changes nothing.
TEST(GeometryEngineResolve, RefreshAfterAnAdditionMatchesAWalkOfEveryMember) {
    GeometryEngine engine;
    MechanicsEngine mechanics(&engine);
    SCGObject a = AddPoint(engine, 0, 0);
    SCGObject b = AddPoint(engine, 3, 0);
    SymScalar const t(CEString("t"), SCReal(2), false);
    SymScalar const t_plus_one = t + SymScalar(SCReal(1));
    SCGObject ab = engine.AddDistance(a, b, t_plus_one);
    ASSERT_TRUE(ab);
    engine.ComputeVariableValues(true);
    // The target of the expression t + 1 in the variable engine.
    auto target_of_ab = [&]() -> gexpression* {
        gob_list_iterator it(engine.GetVariableEngine().members());
        while (gobject* g = it.next()) {
            if (g->type() == kTypeExpression && As<gexpression>(g)->scalar().AsString(15) == t_plus_one.AsString(15))
                return As<gexpression>(g);
        }
        return nullptr;
    };
    ASSERT_NE(target_of_ab(), nullptr);
    auto* ab_distance = dynamic_cast<gdistance*>(ab.get());
    ASSERT_NE(ab_distance, nullptr);

    struct Step {
        const char* name;
        double x, y;       // a new point, joined to b by a distance of 2
        double new_target; // a new target for t + 1, 0 for none
        double ab_value;   // the value ab holds after the step
    } const steps[] = {
        {"a numeric distance: values stand", 5, 0, 0, 3},
        {"another one", 5, 2, 0, 3},
        {"the variable moves: every member again", 3, 2, 6, 6},
        {"values stand once more", 1, 1, 0, 6},
    };
    for (Step const& s : steps) {
        SCOPED_TRACE(s.name);
        SCGObject p = AddPoint(engine, s.x, s.y);
        ASSERT_TRUE(engine.AddDistance(b, p, SymScalar(SCReal(2))));
        if (s.new_target != 0) {
            target_of_ab()->SetRealValue(SCReal(s.new_target));
            engine.MarkVariablesStale();
        }
        engine.ComputeVariableValues(false);
        EXPECT_DOUBLE_EQ(ab_distance->value().AsDouble(), s.ab_value);
        std::vector<double> const refreshed = FigureValues(engine);
        engine.RefreshFromVariableEngine();
        EXPECT_EQ(FigureValues(engine), refreshed);
    }
}

// The variable engine keeps the members of its last rebuild only, for the
// values of variables made again: however many rebuilds a figure goes
// through, each holds one generation of objects, unhooked from the graph.
TEST(GeometryEngineResolve, RebuildsOfTheVariableEngineHoldOneGenerationOfObjects) {
    for (int points : {4, 16}) {
        SCOPED_TRACE(points);
        GeometryEngine engine;
        std::vector<SCGObject> made;
        for (int i = 0; i < points; ++i) made.push_back(AddPoint(engine, i, i % 3));
        for (int i = 0; i + 1 < points; ++i) {
            bool ok = false;
            SymScalar a(CEString(i % 2 ? "a" : "b"), SCReal(1.5), false);
            engine.AddDistance(made[i], made[i + 1], SymScalar(SCReal(i + 1)) * a, ok);
        }
        engine.ResolveConstraints(false);
        VariableEngine& variables = engine.GetVariableEngine();
        engine.ComputeVariableValues(true);
        int const members = variables.members().count();
        ASSERT_GT(members, points);
        // Held here, so that no later member takes the address of one.
        std::vector<SCGObject> generation;
        gob_list_iterator it(variables.members());
        while (gobject* g = it.next()) generation.push_back(SCGObject(g));
        for (int k = 0; k < 50; ++k) {
            engine.ComputeVariableValues(true);
            engine.ResolveConstraints(false);
            ASSERT_EQ(variables.members().count(), members);
            ASSERT_EQ(variables.old_objects().count(), members);
        }
        // The members the rebuilds took over are new ones, the old ones left.
        for (SCGObject const& g : generation) {
            EXPECT_FALSE(variables.members().contains(g.get()));
            EXPECT_FALSE(variables.old_objects().contains(g.get()));
        }
    }
}
