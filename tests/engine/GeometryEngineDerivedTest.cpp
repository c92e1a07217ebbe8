// Derived objects through the engine: where each new object starts, and the
// constraints that tie it to its givens.

#include <gtest/gtest.h>

#include <cmath>

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcurve.h"
#include "geometry/geometry_type.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGRelation.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymIncidenceEdges.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

// Builds points and lines from plain numbers, asks the engine for an object derived from them, and
// checks where it starts or what ties it to its givens. The calls return the derived object and
// not its relation, so Find and Ties search the engine's member list for that. X, Y and Residual
// turn positions into doubles for the comparisons. Where a test also solves, ResolveConstraints
// must return 0, and positions read after it are compared with a tolerance.
struct Figure {
    GeometryEngine engine;

    SCGObject Point(double x, double y) {
        SymScalar sx{SCReal(x)}, sy{SCReal(y)};
        return engine.AddPoint(sx, sy, false);
    }
    SCGObject Line(double a, double b, double c) {
        SymScalar sa{SCReal(a)}, sb{SCReal(b)}, sc{SCReal(c)};
        return engine.AddLine(sa, sb, sc, false);
    }
    // The member constraints of the type code that touch object, in member order.
    std::vector<gobject*> Ties(int type, gobject* object) {
        std::vector<gobject*> found;
        gob_list_iterator it(engine.ConstraintEngine().members());
        // The iterator ends the loop by returning null. In the condition, is_edge stands before
        // the casts, so points and lines are never treated as an edge.
        while (gobject* g = it.next())
            if (g->type() == type && g->is_edge() &&
                (As<edge>(g)->first() == object || As<edge>(g)->second() == object))
                found.push_back(g);
        // The pointers are borrowed from the engine's member list, so they must not be used after
        // the figure is gone.
        return found;
    }
};

// The first member of the class T.
template <class T>
T* Find(GeometryEngine& engine) {
    gob_list_iterator it(engine.ConstraintEngine().members());
    while (gobject* g = it.next())
        if (auto* found = dynamic_cast<T*>(g)) return found;
    return nullptr;
}

double X(SCGObject const& p) { return p->as_point().x.AsDouble(); }
double Y(SCGObject const& p) { return p->as_point().y.AsDouble(); }

// Whether the numeric line passes through the numeric point.
double Residual(s_line const& l, SCGObject const& p) {
    // The value is 0 on the line and has opposite signs on its two sides. It equals a distance
    // only when the normal has length 1, so elsewhere it serves just as a test for zero.
    return (l.normal.x * p->as_point().x + l.normal.y * p->as_point().y + l.c).AsDouble();
}

} // namespace

TEST(GeometryEngineDerived, MidpointStartsHalfWayAndIsTheRelationsThirdMember) {
    Figure figure;
    SCGObject a = figure.Point(0, 0);
    SCGObject b = figure.Point(2, 4);
    SCGObject m = figure.engine.AddMidpoint(a, b);
    ASSERT_TRUE(m);
    // Exact comparison works because the start is computed directly from (0, 0) and (2, 4), before
    // any solving: 2 / 2 = 1 and 4 / 2 = 2.
    EXPECT_EQ(X(m), 1);
    EXPECT_EQ(Y(m), 2);
    SymPoint const symbolic = SymGeomModel::AsSymBasicGeomObj(m.get())->AsPoint();
    // The object holds a symbolic point beside its numeric one, and both have to start at the same
    // place.
    EXPECT_EQ(symbolic.RealPoint().x.AsDouble(), 1);
    auto* relation = Find<SymGMidpoint>(figure.engine);
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(relation->midpoint(), m.get());
    EXPECT_EQ(relation->first_point(), a.get());
    EXPECT_EQ(figure.engine.ResolveConstraints(false), 0);
    EXPECT_NEAR(X(m), 1, 1e-12);
}

TEST(GeometryEngineDerived, LinesThroughAPointArePerpendicularOrParallel) {
    struct Case {
        char const* what;
        bool perpendicular;
        double angle;
    };
    for (Case const& c : {Case{"perpendicular", true, std::acos(-1.0) / 2}, Case{"parallel", false, 0}}) {
        SCOPED_TRACE(c.what);
        Figure figure;
        SCGObject axis = figure.Line(0, 1, 0);
        SCGObject p = figure.Point(3, 5);
        SCGObject made = c.perpendicular ? figure.engine.AddPerpendicularLineThroughPoint(axis, p)
                                         : figure.engine.AddParallelLineThroughPoint(axis, p);
        ASSERT_TRUE(made);
        s_line const l = made->as_line();
        EXPECT_EQ(Residual(l, p), 0);
        // The normal is perpendicular to (0, 1), or is (0, 1) itself.
        EXPECT_EQ(l.normal.y.AsDouble(), c.perpendicular ? 0 : 1);
        // For the parallel line the normal (0, 1) fixes c at -5, since 5 - 5 = 0. The
        // perpendicular normal may point either way, which would flip the sign of c, so no value
        // is asked for there.
        if (!c.perpendicular) {
            EXPECT_EQ(l.c.AsDouble(), -5);
        }
        // Exactly one incidence and one angle must touch the new line: the first keeps it on p,
        // the second keeps its direction to the axis.
        ASSERT_EQ(figure.Ties(kTypeIncidence, made.get()).size(), 1u);
        std::vector<gobject*> angles = figure.Ties(kTypeAngle, made.get());
        ASSERT_EQ(angles.size(), 1u);
        EXPECT_DOUBLE_EQ(dynamic_cast<SymAngle*>(angles[0])->value().AsDouble(), c.angle);
        EXPECT_EQ(figure.engine.ResolveConstraints(false), 0);
        EXPECT_NEAR(Residual(made->as_line(), p), 0, 1e-12);
    }
}

TEST(GeometryEngineDerived, PerpendicularBisectorStartsAtTheBisector) {
    Figure figure;
    SCGObject a = figure.Point(0, 0);
    SCGObject b = figure.Point(4, 2);
    SCGObject made = figure.engine.AddPerpendicularBisector(a, b);
    ASSERT_TRUE(made);
    // For example, the normal (4, 2) with c = -10 passes both checks: 4*2 - 2*4 = 0 and 4*2 + 2*1
    // - 10 = 0. Any multiple passes too, so the length of the normal is left open.
    s_line const l = made->as_line();
    // Normal along b - a, through the middle (2, 1).
    EXPECT_NEAR((l.normal.x * 2 - l.normal.y * 4).AsDouble(), 0, 1e-15);
    EXPECT_NEAR((l.normal.x * 2 + l.normal.y * 1 + l.c).AsDouble(), 0, 1e-15);
    EXPECT_NE(Find<SymGPerpendicularBisector>(figure.engine), nullptr);
    EXPECT_EQ(figure.engine.ResolveConstraints(false), 0);
}

TEST(GeometryEngineDerived, AngleBisectorSidesChooseTheTwoBisectors) {
    s_vector normals[2];
    for (int side : {1, -1}) {
        SCOPED_TRACE(side);
        Figure figure;
        SCGObject l1 = figure.Line(0, 1, 0);
        SCGObject l2 = figure.Line(1, 0, 0);
        SCGObject bisector = figure.engine.AddAngleBisector(l1, l2, side);
        ASSERT_TRUE(bisector);
        EXPECT_TRUE(figure.engine.ConstraintEngine().members().contains(bisector.get()));
        EXPECT_EQ(figure.engine.ResolveConstraints(false), 0);
        s_line l = bisector->as_line();
        // Works on a copy of the line. Scaling the normal to length 1 allows the comparison with
        // √0.5, and the absolute values below leave its direction open.
        l.normalise();
        // Both bisect the right angle at the origin: normal (±1, ±1)/√2.
        EXPECT_NEAR(std::fabs(l.normal.x.AsDouble()), std::sqrt(0.5), 1e-12);
        EXPECT_NEAR(std::fabs(l.normal.y.AsDouble()), std::sqrt(0.5), 1e-12);
        EXPECT_NEAR(l.c.AsDouble(), 0, 1e-12);
        // Kept outside the loop because each side has its own figure. If the two are (1, 1)/√2 and
        // (1, -1)/√2, their product is 0.5 - 0.5 = 0.
        normals[side > 0 ? 0 : 1] = l.normal;
    }
    // The two sides give perpendicular lines.
    EXPECT_NEAR((normals[0].x * normals[1].x + normals[0].y * normals[1].y).AsDouble(), 0, 1e-12);
}

TEST(GeometryEngineDerived, CurveTangentLineGoesInBeforeItsRelation) {
    Figure figure;
    SCGObject f1 = figure.Point(-1, 0);
    SCGObject f2 = figure.Point(1, 0);
    SCGObject on = figure.Point(0, 1);
    SCGObject conic(new gcentral_conic(As<gpoint>(f1.get()), As<gpoint>(f2.get()), As<gpoint>(on.get()), ellipse_type));
    // The conic must be a member before the tangent is asked for, as it is one of the givens of
    // the relation.
    ASSERT_TRUE(figure.engine.ConstraintEngine().add(conic.get(), true));
    SCGObject tangent = figure.engine.AddCurveTangent(conic, on);
    ASSERT_TRUE(tangent);
    // Made at y = 0 and in the graph, behind the relation that places it.
    EXPECT_EQ(tangent->as_line().normal.y.AsDouble(), 1);
    auto* relation = Find<SymGCurveTangent>(figure.engine);
    ASSERT_NE(relation, nullptr);
    int const line_at = figure.engine.GetObjectIndex(tangent);
    int const relation_at = figure.engine.GetObjectIndex(SCGObject(relation));
    ASSERT_GE(line_at, 0);
    // New members go to the front, so the smaller index belongs to the later one: the line was in
    // the graph before the relation that refers to it.
    EXPECT_LT(relation_at, line_at);
    // A second tangent relation at the same point is not refused.
    SCGObject again = figure.engine.AddCurveTangentConstraint(conic, on, tangent);
    ASSERT_TRUE(again);
    EXPECT_TRUE(figure.engine.ConstraintEngine().members().contains(again.get()));
}
