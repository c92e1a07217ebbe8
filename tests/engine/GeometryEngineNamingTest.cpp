// Naming objects through the engine and finding them again, walks over the
// graph, the handlers, the parsing helpers and the constraint names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "algebra/RValue.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalar.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// Builds a symbolic point and gives it a model point at the same place. It joins no graph, so a
// test that wants it walked or indexed must add it to the constraint engine itself.
SCGObject Point(GeometryEngine& engine, double x, double y) {
    s_point at{SCReal(x), SCReal(y)};
    auto* p = new SymGPoint(engine.SymbolicConstructor(), at);
    SCGObject handle(p);
    p->SetPoint(engine.SymbolicModel().CreatePoint(at));
    return handle;
}

SCName Name(char const* text) { return SCName(CEString(text)); }

CEString Text(SCName const& name) { return name.AsString(); }

// Writes down the objects in the order the engine reports them. The pointers are bare and keep
// nothing alive, so the test must hold handles until it has compared the list.
class Recorder : public SCGObjectNotificationHandler {
public:
    void Notify(SCGObject object) override { seen.push_back(object.get()); }
    std::vector<gobject*> seen;
};

// Adds one to the caller's counter on destruction, which shows a test when the engine deletes a
// handler. The counter must outlive the engine, since the last handler goes with it.
class CountingHandler : public SCRegenerateVariablesHandler {
public:
    explicit CountingHandler(int* deleted) : m_deleted(deleted) {}
    ~CountingHandler() override { ++*m_deleted; }

private:
    int* m_deleted;
};

} // namespace

TEST(GeometryEngineNaming, NamesAreTakenFoundAndReleasedByKind) {
    GeometryEngine engine;
    GeometryNameGenerator& names = engine.ObjectNameGenerator();
    SCGObject a = Point(engine, 0, 0);
    SCGObject b = Point(engine, 1, 0);
    EXPECT_TRUE(engine.SetName(a, Name("A")));
    EXPECT_EQ(engine.LookupObject(CEString("A")), a);

    // B takes A's name: the name finds B, A keeps its name text.
    EXPECT_TRUE(engine.SetName(b, Name("A")));
    EXPECT_EQ(engine.LookupObject(CEString("A")), b);
    EXPECT_EQ(Text(a->get_name()), CEString("A"));

    // Renamed P to Q: P is found no more but stays taken for new points.
    SCGObject p = Point(engine, 2, 2);
    engine.SetName(p, Name("P"));
    engine.SetName(p, Name("Q"));
    EXPECT_FALSE(engine.LookupObject(CEString("P")));
    EXPECT_EQ(engine.LookupObject(CEString("Q")), p);
    EXPECT_TRUE(engine.ObjectNameSpaces().HasName(Name("P")));
    // A belongs to b and P stayed taken after the rename, so the first free letter is B.
    EXPECT_EQ(Text(names.NewName(gnt_point)), CEString("B"));

    // Released, A is found no more and is free again; the object keeps it.
    engine.ReleaseName(b);
    EXPECT_FALSE(engine.LookupObject(CEString("A")));
    EXPECT_EQ(Text(b->get_name()), CEString("A"));
    // A release clears the entry in the name space, whereas the rename of P above left its entry
    // behind.
    EXPECT_FALSE(engine.ObjectNameSpaces().HasName(Name("A")));
    EXPECT_EQ(Text(names.NewName(SCName(CEString("A")))), CEString("A"));

    // A circle's name is taken in its own kind; a placeholder's is only found.
    auto* circle = new SymGCircle(engine.SymbolicConstructor(), As<SymGPoint>(a.get()), As<SymGPoint>(p.get()));
    SCGObject c(circle);
    engine.SetName(c, Name("C1"));
    EXPECT_TRUE(engine.ObjectNameSpaces().HasName(Name("C1")));
    SCGObject placeholder = engine.AddNullGObject();
    engine.SetName(placeholder, Name("Z9"));
    EXPECT_EQ(engine.LookupObject(CEString("Z9")), placeholder);
    // Lookup and name spaces are kept apart: Z9 can be found although it is not recorded as taken.
    EXPECT_FALSE(engine.ObjectNameSpaces().HasName(Name("Z9")));

    // An unregistered name gives a null handle.
    for (char const* text : {"", "a", "Z", "C"}) EXPECT_FALSE(engine.LookupObject(CEString(text))) << text;
}

// A transformation's or a constraint's name is taken for fresh names: an object named afresh
// and then renamed must not carry the first object's entry away.
TEST(GeometryEngineNaming, NamesOfKindsWithoutNamesOfTheirOwnAreTaken) {
    GeometryEngine engine;
    SCGObject a = Point(engine, 0, 0), b = Point(engine, 1, 0);
    struct Row {
        SCGObject object;
        const char* name;
        GeometryNameType fresh_kind;
    };
    const Row rows[] = {{engine.AddTranslation(SymScalar(1), SymScalar(2)), "A", gnt_point},
                        {engine.AddDistance(a, b, SymScalar(1)), "OB0", gnt_object}};
    for (const Row& row : rows) {
        ASSERT_TRUE(row.object) << row.name;
        engine.SetName(row.object, Name(row.name));
        SCGObject p = Point(engine, 3, 4);
        const SCName fresh = engine.ObjectNameGenerator().NewName(row.fresh_kind);
        EXPECT_NE(Text(fresh), CEString(row.name));
        // Were the fresh name equal to the row's, this call would take it from the row's object
        // and the rename to P would then drop it, so the last lookup would find nothing.
        engine.SetName(p, fresh);
        engine.SetName(p, Name("P"));
        EXPECT_EQ(engine.LookupObject(CEString(row.name)), row.object) << row.name;
    }
}

// Releasing the stale name of an object whose name another took must not
// make the other object unfindable.
TEST(GeometryEngineNaming, ReleasingAStaleNameKeepsTheNewOwnerFound) {
    GeometryEngine engine;
    SCGObject a = Point(engine, 0, 0);
    SCGObject b = Point(engine, 1, 0);
    engine.SetName(a, Name("A"));
    engine.SetName(b, Name("A"));
    // The object a still carries the text A although the name leads to b, so the release has to go
    // by the registered owner and not by the text alone.
    engine.ReleaseName(a);
    EXPECT_EQ(engine.LookupObject(CEString("A")), b);
    engine.ReleaseName(SCGObject());
    // A null object gets the answer true, yet N is not registered.
    EXPECT_TRUE(engine.SetName(SCGObject(), Name("N")));
    EXPECT_FALSE(engine.LookupObject(CEString("N")));
}

TEST(GeometryEngineNaming, WalksVisitMembersInOrderAndIndicesMove) {
    GeometryEngine engine;
    constraint_engine& graph = engine.ConstraintEngine();
    SCGObject p = Point(engine, 0, 0);
    SCGObject q = Point(engine, 1, 1);
    graph.add(p.get(), false);
    graph.add(q.get(), false);
    SCGObject placeholder = engine.AddNullGObject();
    EXPECT_EQ(placeholder->type(), 41);
    EXPECT_TRUE(placeholder->get_name().AsString().empty());

    // The placeholder went to the head.
    Recorder all;
    engine.NotifyObjects(all);
    EXPECT_EQ(all.seen, (std::vector<gobject*>{placeholder.get(), p.get(), q.get()}));
    EXPECT_EQ(engine.GetObjectIndex(q), 2);
    // The two objects change places and nothing shifts: placeholder, p, q becomes q, p,
    // placeholder. Moving q to the front by shifting would have left the placeholder at 1 instead
    // of 2.
    engine.SetObjectIndex(q, 0);
    EXPECT_EQ(engine.GetObjectIndex(q), 0);
    EXPECT_EQ(engine.GetObjectIndex(placeholder), 2);

    // A deleted member is skipped; an outsider has no index.
    p->set_edit_state(gobject::kDeleted);
    Recorder live;
    engine.NotifyObjects(live);
    EXPECT_EQ(live.seen, (std::vector<gobject*>{q.get(), placeholder.get()}));
    // The deleted state is enough for -1, the same answer as for an object that was never added.
    EXPECT_EQ(engine.GetObjectIndex(p), -1);
    EXPECT_EQ(engine.GetObjectIndex(Point(engine, 5, 5)), -1);
    EXPECT_EQ(engine.GetObjectIndex(SCGObject()), -1);
}

TEST(GeometryEngineNaming, HandlersAreOwnedAndReplaced) {
    int deleted = 0;
    {
        GeometryEngine engine;
        auto* first = new CountingHandler(&deleted);
        engine.SetRegenerateVariablesHandler(first);
        EXPECT_EQ(engine.RegenerateVariablesHandler(), first);
        // Installing the same handler again keeps it alive.
        engine.SetRegenerateVariablesHandler(first);
        EXPECT_EQ(deleted, 0);
        // The engine owns the raw pointer it was given: replacing the handler deletes the first
        // one at once, so first must not be used after this line.
        engine.SetRegenerateVariablesHandler(new CountingHandler(&deleted));
        EXPECT_EQ(deleted, 1);
        auto* change = new SCVariableChangeHandler;
        engine.SetVariableChangeHandler(change);
        EXPECT_EQ(engine.VariableChangeHandler(), change);
    }
    EXPECT_EQ(deleted, 2);
}

TEST(GeometryEngineNaming, ParsingKeepsTheValueOnFailure) {
    GeometryEngine engine;
    // scalar_ok and vector_ok are the expected return values; scalar_assigned tells whether the
    // scalar target is overwritten. The two can differ: "(1, 2)" read as a scalar fails but still
    // leaves an error value in the target, while the other failures leave the 7 in place.
    struct Row {
        char const* text;
        bool scalar_ok;
        bool scalar_assigned;
        bool vector_ok;
    } const rows[] = {
        {"2+3", true, true, false},  {"(1, 2)", false, false, true}, {"3 +* ", false, false, false},
        {")(", false, false, false}, {"", false, false, false},      {"sin((1, 2))", false, false, false},
    };
    for (Row const& row : rows) {
        SymScalar scalar(SCReal(7));
        EXPECT_EQ(engine.ParseScalar(CEString(row.text), scalar), row.scalar_ok) << row.text;
        if (!row.scalar_assigned) {
            EXPECT_EQ(scalar.AsString(0), CEString("7")) << row.text;
        } else if (!row.scalar_ok) {
            EXPECT_EQ(scalar.type(), rv_error) << row.text;
        }
        SymVector vector(SymScalar(SCReal(7)), SymScalar(SCReal(8)), false);
        EXPECT_EQ(engine.ParseVector(CEString(row.text), vector), row.vector_ok) << row.text;
        if (!row.vector_ok) {
            EXPECT_EQ(vector.y().AsString(0), CEString("8")) << row.text;
        }
    }
    // The loop checks just the return value of the rows that succeed; their results, 5 and the y
    // part 2, are checked here.
    SymScalar five;
    ASSERT_TRUE(engine.ParseScalar(CEString("2+3"), five));
    EXPECT_EQ(five.AsString(0), CEString("5"));
    SymVector pair(SymScalar(0), SymScalar(0), false);
    ASSERT_TRUE(engine.ParseVector(CEString("(1, 2)"), pair));
    EXPECT_EQ(pair.y().AsString(0), CEString("2"));
}

TEST(GeometryEngineNaming, BannerAndGeneratorOfNewVariables) {
    GeometryEngine engine;
    CEString const banner = engine.About();
    size_t const first_end = banner.find(L'\n');
    ASSERT_NE(first_end, CEString::npos);
    // The seven characters before the first newline are a space, the v and the version, so this
    // text has to change together with the banner.
    EXPECT_EQ(banner.substr(first_end - 7, 7), CEString(" v2.6.4"));
    EXPECT_EQ(std::count(banner.begin(), banner.end(), L'\n'), 2);

    // The generator sits in a static member of RValue, so this setting is shared by the whole
    // process and not kept per engine.
    engine.SetRValueNameGenerator();
    EXPECT_EQ(static_cast<NameGenerator*>(RValue::m_name_generator),
              engine.SymbolicModel().GetNameGenerator(symnamegen_psi));
}

TEST(GeometryEngineNaming, ConstraintNamesSkipUsedNames) {
    GeometryEngine engine;
    // Kind 0 hands out a to h, then a[0]; a restart begins at a again.
    std::vector<CEString> got;
    // With false a call goes on from the last name handed out, with true it starts over. The eight
    // letters are used up at i = 7, so the ninth call moves on to a subscripted a.
    for (int i = 0; i < 9; ++i) got.push_back(Text(engine.GetConstraintName(0, false)));
    EXPECT_EQ(got.front(), CEString("a"));
    EXPECT_EQ(got[7], CEString("h"));
    EXPECT_EQ(got[8], CEString(L"a[0]"));
    EXPECT_EQ(Text(engine.GetConstraintName(0, true)), CEString("a"));
    engine.GetVariableEngine().variable_map().Register(SymScalar(CEString("a"), SCReal(1), false));
    EXPECT_EQ(Text(engine.GetConstraintName(0, true)), CEString("b"));
    // Handing a name out does not take it.
    EXPECT_EQ(Text(engine.GetConstraintName(0, true)), CEString("b"));

    // These kinds have no single name and answer with empty text. Kind 12 is among them because
    // its names come as a pair, from GetConstraintNames below.
    for (int kind : {-1, 5, 12, 20, 28}) EXPECT_TRUE(Text(engine.GetConstraintName(kind, true)).empty()) << kind;

    SCName pair[2];
    engine.GetConstraintNames(12, pair);
    EXPECT_EQ(Text(pair[0]), CEString("f"));
    EXPECT_EQ(Text(pair[1]), CEString("g"));
    // Just f is registered, yet g becomes g1 as well: both names of a pair take the same suffix.
    engine.GetVariableEngine().function_map().Register(SymFunction(new SymGenericFunction(Name("f"))));
    engine.GetConstraintNames(12, pair);
    EXPECT_EQ(Text(pair[0]), CEString("f1"));
    EXPECT_EQ(Text(pair[1]), CEString("g1"));
    for (int i = 0; i < 2; ++i) {
        engine.GetConstraintNames(4, pair);
        EXPECT_EQ(Text(pair[0]), CEString(L"x[0]"));
    }
    // Kind 0 has no pair, so the array stays as the caller filled it.
    SCName untouched[2] = {Name("p"), Name("q")};
    engine.GetConstraintNames(0, untouched);
    EXPECT_EQ(Text(untouched[0]), CEString("p"));

    // A new mechanics stem keeps the running number.
    EXPECT_EQ(Text(engine.GetConstraintName(cnt_mechanics, false)), CEString("ww0"));
    // The counter does not depend on the stem: ww0 used up number 0, so the next name is m1 and
    // not m0.
    engine.SetMechanicsNameStem(CEString("m"));
    EXPECT_EQ(Text(engine.GetConstraintName(cnt_mechanics, false)), CEString("m1"));
}
