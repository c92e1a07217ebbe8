// A rebuild of the same figure takes the verdicts of its trial additions from the build before
// it, and plans again once the figure it is built from differs.

#include <gtest/gtest.h>

#include <vector>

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

// A rigid 3-4-5 triangle ABC and a free angle DEF at coordinates moved by shift; with extra, a
// free point comes first. The trials ask AB = BC, which the fixed sides refuse, and DE = EF,
// which is then added.
Verdicts Build(GeometryEngine& engine, double shift, bool extra) {
    auto point = [&](double x, double y) {
        SymScalar sx{SCReal(x + shift)}, sy{SCReal(y - shift)};
        return engine.AddPoint(sx, sy, false);
    };
    auto distance = [&](SCGObject const& p, SCGObject const& q, int d) {
        bool ok = false;
        engine.AddDistance(p, q, SymScalar(d), ok);
        EXPECT_TRUE(ok);
    };
    if (extra) point(-5, -5);
    SCGObject a = point(0, 0), b = point(3, 0), c = point(3, 4);
    SCGObject ab = engine.AddSegment(a, b, false), bc = engine.AddSegment(b, c, false);
    distance(a, b, 3);
    distance(b, c, 4);
    distance(c, a, 5);
    SCGObject d = point(6, 0), e = point(8, 1), f = point(9, 3);
    SCGObject de = engine.AddSegment(d, e, false), ef = engine.AddSegment(e, f, false);
    Verdicts v;
    v.sides_of_rigid_triangle = engine.OkToAddCongruence(ab, bc, true);
    // A refusal, replayed or planned, leaves the constraint to be held outside the graph.
    v.held = static_cast<bool>(engine.ConstraintEngine().hold_last_refused());
    v.sides_of_free_angle = engine.OkToAddCongruence(de, ef, true);
    if (v.sides_of_free_angle) v.added = static_cast<bool>(engine.AddCongruence(de, ef));
    return v;
}

TEST(TrialReplay, ARebuildOfTheSameFigureKeepsEachVerdictWithoutPlanning) {
    GeometryEngine engine;
    constraint_engine& graph = engine.ConstraintEngine();
    const Verdicts expected{false, true, true, true};
    EXPECT_EQ(Build(engine, 0, false), expected);
    const int trials = graph.planned_trials();
    EXPECT_GE(trials, 2);
    EXPECT_EQ(graph.replayed_trials(), 0);
    for (double shift : {0.5, -2.0}) {
        SCOPED_TRACE(shift);
        graph.clear();
        graph.set_replay_trials(true);
        const Verdicts rebuilt = Build(engine, shift, false);
        graph.set_replay_trials(false);
        EXPECT_EQ(rebuilt, expected);
        EXPECT_EQ(graph.planned_trials(), 0);
        EXPECT_EQ(graph.replayed_trials(), trials);
    }
}

TEST(TrialReplay, ADifferentFigureOrNoReplayPlansEveryTrial) {
    const Verdicts expected{false, true, true, true};
    struct Case {
        bool replay;
        bool extra;
    } const cases[] = {{false, false}, {true, true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.extra);
        GeometryEngine engine;
        constraint_engine& graph = engine.ConstraintEngine();
        Build(engine, 0, false);
        const int trials = graph.planned_trials();
        graph.clear();
        graph.set_replay_trials(c.replay);
        EXPECT_EQ(Build(engine, 1, c.extra), expected);
        EXPECT_EQ(graph.planned_trials(), trials);
        EXPECT_EQ(graph.replayed_trials(), 0);
    }
}

} // namespace
