// A trial addition of a congruence is refused where fixed sides rule it out, the refusal is held
// outside the graph, and a rebuild of the same figure elsewhere gives the same verdicts.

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

} // namespace
