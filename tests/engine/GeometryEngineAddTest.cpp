// Adding free points, segments, circles, lines and vectors to the engine:
// names, insertion, refusal and the directed line left outside the graph.

#include <gtest/gtest.h>

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"

namespace {

SCGObject Point(GeometryEngine& engine, double x, double y, bool name) {
    SymScalar sx{SCReal(x)}, sy{SCReal(y)};
    return engine.AddPoint(sx, sy, name);
}

CEString NameOf(SCGObject const& object) { return object->get_name().AsString(); }

bool InGraph(GeometryEngine& engine, SCGObject const& object) { return engine.GetObjectIndex(object) >= 0; }

double Value(SymScalar const& s) { return s.RealValue().AsDouble(); }

} // namespace

TEST(GeometryEngineAdd, AddersNameByKindAndInsertAtTheHead) {
    GeometryEngine engine;
    SCGObject a = Point(engine, 0, 0, true);
    SCGObject b = Point(engine, 3, 4, true);
    SCGObject unnamed = Point(engine, 1, 1, false);
    SCGObject segment = engine.AddSegment(a, b, true);
    SCGObject circle = engine.AddCircle(a, b, true);
    SCGObject vector = engine.AddVector(a, b, true);
    SymScalar la{SCReal(1)}, lb{SCReal(1)}, lc{SCReal(-2)};
    SCGObject line = engine.AddLine(la, lb, lc, true);

    struct Case {
        SCGObject object;
        char const* name;
    };
    for (Case const& c : {Case{a, "A"}, Case{b, "B"}, Case{unnamed, ""}, Case{segment, "L0"}, Case{circle, "C0"},
                          Case{vector, "r"}, Case{line, "L1"}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.object);
        EXPECT_TRUE(InGraph(engine, c.object));
        EXPECT_EQ(NameOf(c.object), CEString(c.name));
        if (*c.name) {
            EXPECT_EQ(engine.LookupObject(CEString(c.name)), c.object);
        }
    }
    // The newest object heads the member list; older ones follow in turn.
    EXPECT_EQ(engine.GetObjectIndex(line), 0);
    SCGObject const order[] = {line, vector, circle, segment, unnamed, b, a};
    for (int i = 1; i < 7; ++i) EXPECT_GT(engine.GetObjectIndex(order[i]), engine.GetObjectIndex(order[i - 1]));
    // The point's numeric and symbolic values are the given coordinates.
    EXPECT_EQ(b->as_point().x.AsDouble(), 3.0);
    EXPECT_EQ(b->as_point().y.AsDouble(), 4.0);
    SymPoint const sb = SymGeomModel::AsSymBasicGeomObj(b.get())->AsPoint();
    EXPECT_EQ(Value(sb.x()), 3.0);
    EXPECT_EQ(Value(sb.y()), 4.0);
}

TEST(GeometryEngineAdd, TwoFreePointsAndAFreeLineCountTheirFreedom) {
    GeometryEngine engine;
    Point(engine, 0, 0, true);
    Point(engine, 2, 1, true);
    SymScalar a{SCReal(0)}, b{SCReal(1)}, c{SCReal(0)};
    SCGObject line = engine.AddLine(a, b, c, false);
    ASSERT_EQ(engine.ResolveConstraints(false), 0);
    EXPECT_EQ(engine.DegreesOfFreedom(), 6);
    EXPECT_EQ(engine.DegreesOfFreedomModuloRigidMotion(), 3);

    // The unnamed line y = 0 keeps its coefficients unscaled.
    EXPECT_EQ(NameOf(line), CEString(""));
    s_line const numeric = line->as_line();
    EXPECT_EQ(numeric.normal.x.AsDouble(), 0.0);
    EXPECT_EQ(numeric.normal.y.AsDouble(), 1.0);
    EXPECT_EQ(numeric.c.AsDouble(), 0.0);
}

TEST(GeometryEngineAdd, RefusedCircleIsReturnedNamedAndReported) {
    GeometryEngine engine;
    SCGObject centre = Point(engine, 0, 0, false);
    SCGObject through = Point(engine, 2, 0, false);
    SCGObject first = engine.AddCircle(centre, through, true, nullptr);
    ASSERT_TRUE(first);
    EXPECT_TRUE(InGraph(engine, first));

    // The same circle again: the graph refuses it, the name stays taken.
    bool added = true;
    SCGObject second = engine.AddCircle(centre, through, true, &added);
    ASSERT_TRUE(second);
    EXPECT_FALSE(added);
    EXPECT_FALSE(InGraph(engine, second));
    EXPECT_EQ(NameOf(second), CEString("C1"));
    EXPECT_EQ(engine.ObjectNameGenerator().NewName(gnt_circle).AsString(), CEString("C2"));

    // Objects that are not symbolic points give no object, and no crash.
    added = true;
    EXPECT_FALSE(engine.AddCircle(centre, SCGObject(), true, &added));
    EXPECT_FALSE(added);
    EXPECT_FALSE(engine.AddSegment(SCGObject(), through, true));
    EXPECT_FALSE(engine.AddVector(first, through, true));
    EXPECT_FALSE(engine.CreateLine(centre, first));
}

TEST(GeometryEngineAdd, CreateLineStaysOutsideTheGraphAndTheRegistry) {
    GeometryEngine engine;
    SCGObject p = Point(engine, 1, 1, true);
    SCGObject q = Point(engine, 4, 5, true);
    int const members = engine.ConstraintEngine().members().count();
    SCGObject line = engine.CreateLine(p, q);
    ASSERT_TRUE(line);
    EXPECT_EQ(engine.ConstraintEngine().members().count(), members);
    EXPECT_FALSE(InGraph(engine, line));
    EXPECT_EQ(NameOf(line), CEString(""));
    EXPECT_EQ(engine.ObjectNameGenerator().NewName(gnt_vector).AsString(), CEString("r"));

    // Through p, directed towards q: the normal is perpendicular to q - p.
    SymLine const l = SymGeomModel::AsSymBasicGeomObj(line.get())->AsLine();
    double const a = Value(l.normal.x()), b = Value(l.normal.y()), c = Value(l.constant);
    EXPECT_NEAR(a * 1 + b * 1 + c, 0.0, 1e-12);
    EXPECT_NEAR(a * 3 + b * 4, 0.0, 1e-12);
    EXPECT_NE(a * a + b * b, 0.0);
    // Direction (b, -a) points from p to q.
    EXPECT_GT(b * 3 - a * 4, 0.0);
}
