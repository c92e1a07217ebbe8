// The geometry engine as built: its parts and links, the name registry, the
// evaluator it installs, the constraint name generators, and a teardown with
// objects still registered (run under the sanitizers).

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "algebra/RValueLeaves.h"
#include "algebra/SymFunction.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineEvaluator.h"
#include "engine/GeometryEngineHandlers.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

std::string Narrow(CEString const& s) {
    std::string out;
    for (wchar_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// A symbolic point bound to the engine's solver, its value in model variables.
SCGObject Point(GeometryEngine& engine, char const* name, double x, double y) {
    s_point at{SCReal(x), SCReal(y)};
    auto* p = new SymGPoint(engine.SymbolicConstructor(), at);
    SCGObject handle(p);
    p->SetPoint(engine.SymbolicModel().CreatePoint(at));
    p->name(name);
    return handle;
}

SCGObject Named(SCGObject object, char const* name) {
    object->name(name);
    return object;
}

TEST(GeometryEngine, ConstructionBuildsAndLinksEveryPart) {
    GeometryEngine engine;
    constraint_engine& graph = engine.ConstraintEngine();
    EXPECT_EQ(graph.symbolic_model(), &engine.SymbolicModel());
    EXPECT_EQ(graph.name_generator(), &engine.ObjectNameGenerator());
    EXPECT_EQ(graph.symbolic_constructor(), engine.SymbolicConstructor());
    EXPECT_NE(graph.edge_replacer(), nullptr);
    EXPECT_EQ(engine.SymbolicModel().Engine(), &graph);
    EXPECT_EQ(graph.count(), 0);

    EXPECT_TRUE(engine.VariablesStale());
    EXPECT_FALSE(engine.RegenerateVariables());
    EXPECT_FALSE(engine.Resolving());
    EXPECT_EQ(engine.VariableChangeHandler(), nullptr);
    EXPECT_EQ(engine.ObjectCreationHandler(), nullptr);
    EXPECT_EQ(engine.RegenerateVariablesHandler(), nullptr);
    EXPECT_EQ(engine.GetMechanicsEngine(), nullptr);
    EXPECT_EQ(engine.ParallelLineCongruences().count_live(), 0);

    // Output names, variables and user functions each take a variable name.
    EXPECT_EQ(engine.VariableNameSpaces().Count(), 3);
    EXPECT_EQ(engine.ObjectNameSpaces().Count(), GeometryNameGenerator::kKinds);
    SCName z = engine.OutputNameGenerator().NewName();
    EXPECT_EQ(Narrow(z.AsString()), "z[0]");
    EXPECT_TRUE(engine.VariableNameSpaces().HasName(z));
    SCName a(CEString("a"));
    EXPECT_FALSE(engine.VariableNameSpaces().HasName(a));
    engine.GetVariableEngine().variable_map().Register(SymScalar(CEString("a"), SCReal(1), false));
    EXPECT_TRUE(engine.VariableNameSpaces().HasName(a));
    SCName f(CEString("f"));
    engine.GetVariableEngine().function_map().Register(SymFunction(new SymGenericFunction(f)));
    EXPECT_TRUE(engine.VariableNameSpaces().HasName(f));

    // A rebuilt variable engine empties the variables and keeps the user functions
    // (a definition reaches it once); the name spaces still look at both registries,
    // not at freed ones.
    engine.GetVariableEngine().Clear();
    EXPECT_FALSE(engine.VariableNameSpaces().HasName(a));
    EXPECT_TRUE(engine.VariableNameSpaces().HasName(f));
    SCName g(CEString("g"));
    engine.GetVariableEngine().function_map().Register(SymFunction(new SymGenericFunction(g)));
    EXPECT_TRUE(engine.VariableNameSpaces().HasName(g));
}

TEST(GeometryEngine, RegistryFindsExactNamesOnly) {
    GeometryEngine engine;
    gobjectLookupMap& registry = engine.LookupMap();
    for (char const* name : {"A", "a", "", " A", "L1"}) EXPECT_FALSE(engine.LookupObject(CEString(name))) << name;

    SCGObject upper = Point(engine, "A", 0, 0);
    SCGObject lower = Point(engine, "a", 1, 0);
    SCGObject blank = Point(engine, "A ", 2, 0);
    ASSERT_TRUE(registry.Register(upper));
    ASSERT_TRUE(registry.Register(lower));
    ASSERT_TRUE(registry.Register(blank));
    EXPECT_EQ(engine.LookupObject(CEString("A")), upper);
    EXPECT_EQ(engine.LookupObject(CEString("a")), lower);
    EXPECT_EQ(engine.LookupObject(CEString("A ")), blank);
    EXPECT_FALSE(engine.LookupObject(CEString(" A")));

    // A taken name stays with its first holder, whoever asks again.
    SCGObject second = Point(engine, "A", 3, 0);
    EXPECT_FALSE(registry.Register(second));
    EXPECT_FALSE(registry.Register(upper));
    EXPECT_FALSE(registry.Register(SCGObject()));
    EXPECT_EQ(engine.LookupObject(CEString("A")), upper);
    EXPECT_EQ(registry.Count(), 3U);

    // An entry holds one reference of its own.
    int held = upper->m_count;
    EXPECT_TRUE(registry.Drop(CEString("A")));
    EXPECT_EQ(upper->m_count, held - 1);
    EXPECT_FALSE(registry.Drop(CEString("A")));
    EXPECT_FALSE(engine.LookupObject(CEString("A")));
    EXPECT_EQ(engine.LookupObject(CEString("a")), lower);

    // The entry keeps an object alive that nobody else holds.
    SCGObject only = Point(engine, "P", 4, 0);
    ASSERT_TRUE(registry.Register(only));
    gobject* raw = only.get();
    only.reset();
    EXPECT_EQ(engine.LookupObject(CEString("P")).get(), raw);

    // A further name finds its object beside its own name, unless another holds it, and goes
    // without the object's own name.
    EXPECT_FALSE(registry.RegisterAlso(CEString("A "), lower));
    ASSERT_TRUE(registry.RegisterAlso(CEString("b"), lower));
    EXPECT_EQ(engine.LookupObject(CEString("b")), lower);
    registry.DropFurtherNames(blank.get());
    EXPECT_EQ(engine.LookupObject(CEString("b")), lower);
    registry.DropFurtherNames(lower.get());
    EXPECT_FALSE(engine.LookupObject(CEString("b")));
    EXPECT_EQ(engine.LookupObject(CEString("a")), lower);
    EXPECT_FALSE(registry.HasFurtherNames());

    ASSERT_TRUE(registry.RegisterAlso(CEString("c"), lower));
    registry.Clear();
    EXPECT_EQ(registry.Count(), 0U);
    EXPECT_FALSE(registry.HasFurtherNames());
    EXPECT_FALSE(engine.LookupObject(CEString("a")));
}

TEST(GeometryEngine, ObjectMapKeepsTheFirstValue) {
    gobjectgobjectMap map;
    gpoint a(s_point(SCReal(0), SCReal(0))), b(s_point(SCReal(1), SCReal(0))), c(s_point(SCReal(2), SCReal(0)));
    EXPECT_EQ(map.Lookup(&a), nullptr);
    EXPECT_TRUE(map.Register(&a, &b));
    EXPECT_FALSE(map.Register(&a, &c));
    EXPECT_EQ(map.Lookup(&a), &b);
    EXPECT_EQ(map.Lookup(&b), nullptr);
}

TEST(GeometryEngine, TheNewestOrActivatedEngineEvaluatesAndADeadOneIsForgotten) {
    GeometryEvaluator* before = GeometryEvaluator::m_evaluator;
    {
        GeometryEngine first;
        EXPECT_EQ(GeometryEvaluator::m_evaluator, first.Evaluator());
        EXPECT_EQ(first.Evaluator()->Engine(), &first);
        EXPECT_TRUE(first.Evaluator()->CaseSensitiveNames());
        EXPECT_TRUE(first.Evaluator()->Symbolic());
        {
            GeometryEngine second;
            EXPECT_EQ(GeometryEvaluator::m_evaluator, second.Evaluator());
            first.MakeActive();
            EXPECT_EQ(GeometryEvaluator::m_evaluator, first.Evaluator());
            second.MakeActive();
        }
        // The second engine's evaluator is gone with it.
        EXPECT_EQ(GeometryEvaluator::m_evaluator, nullptr);
        first.MakeActive();
        {
            GeometryEngine third;
            first.MakeActive();
        }
        // Destroying an engine that is not active leaves the active one.
        EXPECT_EQ(GeometryEvaluator::m_evaluator, first.Evaluator());
    }
    EXPECT_EQ(GeometryEvaluator::m_evaluator, nullptr);
    GeometryEvaluator::m_evaluator = before;
}

TEST(GeometryEngine, EvaluatorAnswersErrorValuesUntilMeasurementsAreAttached) {
    GeometryEngine engine;
    GeometryEngineEvaluator& evaluator = *engine.Evaluator();
    SymScalar a(CEString("A"), SCReal(0), false), b(CEString("B"), SCReal(0), false);
    for (SymScalar s : {evaluator.Distance(a, b), evaluator.Slope(a), evaluator.Angle(a, b, a), evaluator.Radius(a),
                        evaluator.Moment(a, moment_ixy), evaluator.ReactionForce(a), evaluator.ImplicitEquation(a),
                        evaluator.Coordinates(a).x(), evaluator.ForceOnPin(a, b).y()})
        EXPECT_EQ(s.type(), rv_error);
    for (SCReal x : {evaluator.DistanceReal(a, b), evaluator.AreaReal(a), evaluator.MomentReal(a, moment_ix),
                     evaluator.CoordinatesReal(a).x, evaluator.CentroidReal(a).y})
        EXPECT_TRUE(x.IsIndeterminate());
    // Mechanical numbers and a moment of no listed kind answer 0.
    for (SCReal x :
         {evaluator.AngularVelocityReal(a), evaluator.ResultantAccelerationReal(a),
          evaluator.MomentReal(a, moment_type(7)), evaluator.VelocityReal(a).x, evaluator.ForceOnPinReal(a, b).y})
        EXPECT_EQ(x.AsDouble(), 0.0);
    SymScalar none = evaluator.Moment(a, moment_type(-1));
    EXPECT_TRUE(none.IsZero());
    evaluator.EvaluateSymbolic(false);
    EXPECT_FALSE(evaluator.Symbolic());
}

TEST(GeometryEngine, ConstraintNameGeneratorsFollowTheirTable) {
    GeometryEngine engine;
    std::vector<int> single, sets;
    for (int kind = -1; kind <= GeometryEngine::kConstraintNameKinds; ++kind) {
        if (engine.ConstraintNameGenerator(kind)) single.push_back(kind);
        if (engine.ConstraintNameArrayGenerator(kind)) sets.push_back(kind);
    }
    EXPECT_EQ(single, (std::vector<int>{0, 1, 2, 3, 9, 11, 13, 14, 15, 16, 17, 18, 19, 22, 23, 24, 25, 26, 27}));
    EXPECT_EQ(sets, (std::vector<int>{4, 5, 6, 7, 8, 10, 12, 20, 21, 22}));

    // The first candidates of each single-name kind, read without registering.
    struct Row {
        int kind;
        std::wstring first;
        std::wstring second;
    } const rows[] = {
        {0, L"a", L"b"},
        {1, L"\u03B8", L"\u03C6"},
        {2, L"r", L"s"},
        {9, L"t", L"s"},
        {13, L"m", L"m[0]"},
        {16, L"v", L"w"},
        {17, L"\u03C9", L"\u03C9[0]"},
        {23, L"\u03C4", L"\u03C4[0]"},
        {26, L"L", L"L[0]"},
        {27, L"ww0", L"ww1"},
    };
    for (Row const& row : rows) {
        NameGenerator* g = engine.ConstraintNameGenerator(row.kind);
        EXPECT_EQ(g->NewNameCandidate().AsString(), CEString(row.first)) << row.kind;
        EXPECT_EQ(g->NewNameCandidate().AsString(), CEString(row.second)) << row.kind;
    }
    // After the eight symbols of kind 0 come the subscripted names.
    NameGenerator* coefficients = engine.ConstraintNameGenerator(0);
    coefficients->Reset();
    for (int i = 0; i < 8; ++i) coefficients->NewNameCandidate();
    EXPECT_EQ(coefficients->NewNameCandidate().AsString(), CEString(L"a[0]"));

    struct SetRow {
        int kind;
        std::vector<std::wstring> names;
    } const set_rows[] = {
        {4, {L"x[0]", L"y[0]"}},  {8, {L"a[0]", L"b[0]", L"c[0]", L"d[0]", L"e[0]", L"f[0]"}},
        {10, {L"m[0]", L"b[0]"}}, {12, {L"f", L"g"}},
        {22, {L"F[0]", L"G[0]"}},
    };
    for (SetRow const& row : set_rows) {
        SubscriptNameArrayGenerator* g = engine.ConstraintNameArrayGenerator(row.kind);
        ASSERT_EQ(g->Count(), static_cast<int>(row.names.size())) << row.kind;
        std::vector<SCName> out(row.names.size());
        g->NewNames(out.data());
        for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].AsString(), CEString(row.names[i])) << row.kind;
    }
    // A used function name moves the indexed set on.
    engine.GetVariableEngine().function_map().Register(SymFunction(new SymGenericFunction(SCName(CEString("f")))));
    std::vector<SCName> functions(2);
    engine.ConstraintNameArrayGenerator(12)->Reset();
    engine.ConstraintNameArrayGenerator(12)->NewNames(functions.data());
    EXPECT_EQ(functions[0].AsString(), CEString("f1"));
    EXPECT_EQ(functions[1].AsString(), CEString("g1"));

    engine.DeleteConstraintNameGenerators();
    engine.DeleteConstraintNameGenerators();
    for (int kind = 0; kind < GeometryEngine::kConstraintNameKinds; ++kind) {
        EXPECT_EQ(engine.ConstraintNameGenerator(kind), nullptr);
        EXPECT_EQ(engine.ConstraintNameArrayGenerator(kind), nullptr);
    }
    engine.CreateConstraintNameGenerators();
    EXPECT_NE(engine.ConstraintNameGenerator(27), nullptr);
}

// Points, circles and constraints registered and in the graph, and one of
// each held from outside, when the engine goes: nothing may reach the freed
// model or solver (the sanitizers watch).
TEST(GeometryEngine, TeardownWithRegisteredObjectsReachesNothingFreed) {
    SCGObject outlives;
    {
        GeometryEngine engine;
        constraint_engine& graph = engine.ConstraintEngine();
        SCGObject a = Point(engine, "A", 0, 0);
        SCGObject b = Point(engine, "B", 3, 0);
        SCGObject c = Point(engine, "C", 0, 4);
        auto* circle = new SymGCircle(engine.SymbolicConstructor(), As<SymGPoint>(a.get()), As<SymGPoint>(b.get()));
        SCGObject k = Named(SCGObject(circle), "C1");
        SCGObject d = Named(SCGObject(new SymDistance(a.get(), c.get(), SymScalar(4), false)), "OB1");
        for (SCGObject const& g : {a, b, c, k, d}) {
            EXPECT_TRUE(engine.LookupMap().Register(g));
            graph.add(g.get(), false);
        }
        engine.SetMechanicsEngine(nullptr);
        EXPECT_GE(graph.count(), 5);
        EXPECT_EQ(engine.LookupObject(CEString("C1")), k);
        outlives = d;
    }
    ASSERT_TRUE(outlives);
    outlives.reset();
}

// 10^4 seeded registrations, renames and drops over a few hundred objects,
// checked against a plain map of names, then the teardown with entries left.
TEST(GeometryEngine, RegistryChurnMatchesAPlainMap) {
    GeometryEngine engine;
    gobjectLookupMap& registry = engine.LookupMap();
    std::mt19937 random(6464);
    std::vector<SCGObject> objects;
    for (int i = 0; i < 300; ++i) {
        std::string name = "P" + std::to_string(i);
        objects.push_back(Point(engine, name.c_str(), i, -i));
        if (i % 3 == 0) engine.ConstraintEngine().add(objects.back().get(), false);
    }
    std::map<CEString, gobject*> expected;
    auto name_of = [](int i) { return CEString(("P" + std::to_string(i)).c_str()); };
    for (int step = 0; step < 10000; ++step) {
        SCGObject& g = objects[random() % objects.size()];
        switch (random() % 3) {
        case 0: {
            CEString name = g->get_name().AsString();
            bool fresh = !expected.count(name);
            ASSERT_EQ(registry.Register(g), fresh);
            if (fresh) expected[name] = g.get();
            break;
        }
        case 1: {
            // Renaming through the registry: the old entry goes, the object
            // takes a name that may be held, and registers when it is free.
            CEString old_name = g->get_name().AsString();
            if (expected.count(old_name) && expected[old_name] == g.get()) {
                ASSERT_TRUE(registry.Drop(old_name));
                expected.erase(old_name);
            }
            CEString name = name_of(static_cast<int>(random() % 400));
            g->name(SCName(name));
            bool fresh = !expected.count(name);
            ASSERT_EQ(registry.Register(g), fresh);
            if (fresh) expected[name] = g.get();
            break;
        }
        default: {
            CEString name = name_of(static_cast<int>(random() % 400));
            ASSERT_EQ(registry.Drop(name), expected.erase(name) == 1);
        }
        }
    }
    ASSERT_EQ(registry.Count(), expected.size());
    for (auto const& [name, object] : expected) EXPECT_EQ(engine.LookupObject(name).get(), object);
    for (int i = 0; i < 400; ++i) {
        if (!expected.count(name_of(i))) {
            EXPECT_FALSE(engine.LookupObject(name_of(i))) << i;
        }
    }
    // Entries left and the caller's handles released first: the registry
    // alone holds some objects when the engine goes.
    objects.clear();
}

} // namespace
