// A trial addition of a congruence is refused where fixed sides rule it out, the refusal is held
// outside the graph, and a rebuild of the same figure elsewhere gives the same verdicts; a trial
// answers what planning the whole graph with the constraint in it answers.

#include <gtest/gtest.h>

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"

namespace {

struct Verdicts {
    bool sides_of_rigid_triangle = false;
    bool held = false;
    bool sides_of_free_angle = false;
    bool added = false;
    bool operator==(Verdicts const&) const = default;
};

// A rigid 3-4-5 triangle ABC and a free angle DEF at coordinates moved by shift. The trials ask
// AB = BC, which the fixed sides refuse, and DE = EF, which is then added.
Verdicts Build(GeometryEngine& engine, double shift) {
    auto point = [&](double x, double y) {
        SymScalar sx{SCReal(x + shift)}, sy{SCReal(y - shift)};
        return engine.AddPoint(sx, sy, false);
    };
    auto distance = [&](SCGObject const& p, SCGObject const& q, int d) {
        bool ok = false;
        engine.AddDistance(p, q, SymScalar(d), ok);
        EXPECT_TRUE(ok);
    };
    SCGObject a = point(0, 0), b = point(3, 0), c = point(3, 4);
    SCGObject ab = engine.AddSegment(a, b, false), bc = engine.AddSegment(b, c, false);
    distance(a, b, 3);
    distance(b, c, 4);
    distance(c, a, 5);
    SCGObject d = point(6, 0), e = point(8, 1), f = point(9, 3);
    SCGObject de = engine.AddSegment(d, e, false), ef = engine.AddSegment(e, f, false);
    Verdicts v;
    v.sides_of_rigid_triangle = engine.OkToAddCongruence(ab, bc, true);
    v.held = static_cast<bool>(engine.ConstraintEngine().hold_last_refused());
    v.sides_of_free_angle = engine.OkToAddCongruence(de, ef, true);
    if (v.sides_of_free_angle) v.added = static_cast<bool>(engine.AddCongruence(de, ef));
    return v;
}

TEST(TrialVerdicts, ARebuildElsewhereKeepsEachVerdict) {
    GeometryEngine engine;
    const Verdicts expected{false, true, true, true};
    for (double shift : {0.0, 0.5, -2.0}) {
        SCOPED_TRACE(shift);
        engine.ConstraintEngine().clear();
        EXPECT_EQ(Build(engine, shift), expected);
    }
}

// Three parts that share no object: a rigid 3-4-5 triangle, a free angle and a free segment.
// The trial's verdict on a constraint must be what planning the whole graph with that constraint
// in it answers, whichever part the constraint joins and whatever the other parts hold.
TEST(TrialVerdicts, ATrialAnswersAsTheWholeGraphPlans) {
    enum class Ask { kRigidSides, kFreeSides, kFreeToRigid, kRigidDistance, kFreeDistance };
    struct Case {
        Ask ask;
        bool broken_elsewhere; // the rigid triangle over-constrained, added without a trial
    };
    struct Figure {
        SCGObject a, b, c, ab, bc, d, e, f, de, ef, g, h, gh;
    };
    auto build = [](GeometryEngine& engine, bool broken) {
        auto point = [&](double x, double y) {
            SymScalar sx{SCReal(x)}, sy{SCReal(y)};
            return engine.AddPoint(sx, sy, false);
        };
        Figure s;
        s.a = point(0, 0), s.b = point(3, 0), s.c = point(3, 4);
        s.ab = engine.AddSegment(s.a, s.b, false), s.bc = engine.AddSegment(s.b, s.c, false);
        EXPECT_TRUE(engine.AddDistance(s.a, s.b, SymScalar(3)));
        EXPECT_TRUE(engine.AddDistance(s.b, s.c, SymScalar(4)));
        EXPECT_TRUE(engine.AddDistance(s.c, s.a, SymScalar(5)));
        s.d = point(6, 0), s.e = point(8, 1), s.f = point(9, 3);
        s.de = engine.AddSegment(s.d, s.e, false), s.ef = engine.AddSegment(s.e, s.f, false);
        s.g = point(-4, 2), s.h = point(-2, 5);
        s.gh = engine.AddSegment(s.g, s.h, false);
        if (broken) {
            EXPECT_TRUE(engine.AddCongruence(s.ab, s.bc));
        }
        // A solve, as the model's builder leaves one, so that the graph's state is a planned one.
        engine.ResolveConstraints(false);
        return s;
    };
    // The constraint asked about: by trial when trial is set, else added outright.
    auto ask = [](GeometryEngine& engine, Figure const& s, Ask what, bool trial) -> bool {
        switch (what) {
        case Ask::kRigidSides:
            return trial ? engine.OkToAddCongruence(s.ab, s.bc, true) : bool(engine.AddCongruence(s.ab, s.bc));
        case Ask::kFreeSides:
            return trial ? engine.OkToAddCongruence(s.de, s.ef, true) : bool(engine.AddCongruence(s.de, s.ef));
        case Ask::kFreeToRigid:
            return trial ? engine.OkToAddCongruence(s.gh, s.ab, true) : bool(engine.AddCongruence(s.gh, s.ab));
        case Ask::kRigidDistance:
            return trial ? engine.OkToAddDistance(s.c, s.ab, true)
                         : bool(engine.AddDistance(s.c, s.ab, SymScalar(SCReal(7))));
        case Ask::kFreeDistance:
            return trial ? engine.OkToAddDistance(s.g, s.d, true)
                         : bool(engine.AddDistance(s.g, s.d, SymScalar(SCReal(7))));
        }
        return false;
    };
    for (bool broken : {false, true}) {
        for (Ask what :
             {Ask::kRigidSides, Ask::kFreeSides, Ask::kFreeToRigid, Ask::kRigidDistance, Ask::kFreeDistance}) {
            if (broken && what == Ask::kRigidSides) continue; // already in the graph
            SCOPED_TRACE(testing::Message() << "broken " << broken << " ask " << static_cast<int>(what));
            GeometryEngine tried;
            Figure const t = build(tried, broken);
            const int members = tried.ConstraintEngine().members().count();
            const bool verdict = ask(tried, t, what, true);
            EXPECT_EQ(tried.ConstraintEngine().members().count(), members);
            GeometryEngine added;
            Figure const s = build(added, broken);
            ASSERT_TRUE(ask(added, s, what, false));
            EXPECT_EQ(verdict, added.ResolveConstraints(false) == 0);
            // A refusal leaves the figure as it was: the trial's graph still plans as before.
            EXPECT_EQ(tried.ResolveConstraints(false) == 0, !broken);
        }
    }
}

} // namespace
