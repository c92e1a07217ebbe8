// The planner path of the angle engine: each direction built by one step from
// its remaining relations, the dependent lines of bisector and isosceles
// relations, and the rewrite that drops an isosceles relation when stuck.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/Downcast.h"
#include "base/Utility.h"
#include "engine/AngleEngine.h"
#include "engine/GeometryEngine.h"
#include "numeric/SymGauss.h"
#include "numeric/SymMatrix.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

constexpr double kPi = M_PI;

struct Figure {
    GeometryEngine engine;

    SCGObject Point(double x, double y) {
        SymScalar sx{SCReal(x)}, sy{SCReal(y)};
        return engine.AddPoint(sx, sy, false);
    }
    // The line through the origin's neighbourhood whose direction angle is t.
    SCGObject LineAt(double t, double c) {
        SymScalar sa{SCReal(-std::sin(t))}, sb{SCReal(std::cos(t))}, sc{SCReal(c)};
        return engine.AddLine(sa, sb, sc, false);
    }
    void Direction(SCGObject const& line, SymScalar const& value) {
        bool ok = false;
        engine.AddDirection(line, value, ok, false);
        ASSERT_TRUE(ok);
    }
    void Solve() { ASSERT_EQ(engine.ResolveConstraints(false), 0); }
};

SymScalar Symbol(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

double NumericAngle(SCGObject const& p, SCGObject const& q) {
    s_vector a = p->as_line().normal, b = q->as_line().normal;
    double cross = a.x.AsDouble() * b.y.AsDouble() - a.y.AsDouble() * b.x.AsDouble();
    double dot = a.x.AsDouble() * b.x.AsDouble() + a.y.AsDouble() * b.y.AsDouble();
    return std::fabs(std::atan2(cross, dot));
}

bool AgreesModuloPi(double v, double n) {
    auto close = [](double x, double y) {
        double d = std::fmod(std::fabs(x - y), kPi);
        return std::min(d, kPi - d) < 1e-9;
    };
    return close(v, n) || close(v, kPi - n);
}

// The planner path only: the system path is switched off.
struct PlannedAngles {
    AngleEngine angles;
    explicit PlannedAngles(Figure& f) : angles(f.engine.SymbolicConstructor(), &f.engine.SymbolicModel(), false) {
        angles.CreateModel(f.engine.ConstraintEngine());
    }
    AELine* V(SCGObject const& g) { return angles.CorrespondingVertex(g.get()); }
};

bool SameModuloPi(double a, double b) {
    double d = std::fmod(std::fabs(a - b), kPi);
    return std::min(d, kPi - d) < 1e-9;
}

// Every direction the plan gave is that of its object, modulo pi.
void ExpectDirectionsAgree(AngleEngine& angles) {
    for_each_live(angles.graph().members(), [](gobject* g) {
        if (g->type() != kTypeAELine && g->type() != kTypeAESegment) return;
        auto* v = As<AEVertex>(g);
        SymScalar d = v->direction();
        d.RefreshRealValue();
        EXPECT_TRUE(SameModuloPi(d.RealValue().AsDouble(), AEAngleOf(v->as_vector())))
            << toUTF8(d.AsMaple()) << " against " << AEAngleOf(v->as_vector());
    });
}

} // namespace

TEST(AngleEnginePlan, GivenDirectionsAndRelationsBuildEveryLine) {
    // A given direction, then a parallel, a perpendicular and an angle of a
    // symbol along a chain: every step has one edge left when it is planned.
    Figure f;
    const double t = 0.4, phi = 0.5;
    SCGObject l0 = f.LineAt(t, 0), l1 = f.LineAt(t, 1), l2 = f.LineAt(t + kPi / 2, 0.5),
              l3 = f.LineAt(t + kPi / 2 + phi, 0.2);
    SymScalar a = Symbol("a", t), p = Symbol("p", phi);
    f.Direction(l0, a);
    bool ok = false;
    f.engine.AddParallelConstraint(l0, l1, ok);
    ASSERT_TRUE(ok);
    f.engine.AddPerpendicularConstraint(l1, l2, ok);
    ASSERT_TRUE(ok);
    f.engine.AddAngle(l2, l3, p, ok, 1, 1, false, false);
    ASSERT_TRUE(ok);
    f.Solve();
    PlannedAngles plan(f);
    ASSERT_EQ(plan.angles.ResolveModel(), 0);
    EXPECT_EQ(plan.angles.unknowns().Count(), 0);
    ExpectDirectionsAgree(plan.angles);
    const SCGObject lines[] = {l0, l1, l2, l3};
    for (SCGObject const& x : lines)
        for (SCGObject const& y : lines) {
            SymScalar r;
            ASSERT_TRUE(plan.angles.MeasureAngle(x.get(), y.get(), r));
            EXPECT_TRUE(AgreesModuloPi(r.RealValue().AsDouble(), NumericAngle(x, y))) << toUTF8(r.AsMaple());
        }
    SymScalar r;
    ASSERT_TRUE(plan.angles.MeasureAngle(l0.get(), l3.get(), r));
    EXPECT_TRUE(r.Contains(p)) << toUTF8(r.AsMaple());
    EXPECT_FALSE(r.Contains(a)) << toUTF8(r.AsMaple());
}

TEST(AngleEnginePlan, LinesWithoutRelationsGetFreshDirections) {
    Figure f;
    SCGObject l = f.LineAt(0.3, 0), m = f.LineAt(1.1, 0);
    f.Solve();
    PlannedAngles plan(f);
    SymScalar r;
    EXPECT_FALSE(plan.angles.MeasureAngle(l.get(), m.get(), r));
    EXPECT_EQ(plan.angles.unknowns().Count(), 2);
    // Each fresh direction starts at the line's own.
    ExpectDirectionsAgree(plan.angles);
    // A line with itself still cancels its fresh direction.
    EXPECT_TRUE(plan.angles.MeasureAngle(l.get(), l.get(), r));
    EXPECT_TRUE(r.IsZero());
}

TEST(AngleEnginePlan, BisectorOfADependentLine) {
    // L1 takes part in nothing but the bisector relation: it is left to the
    // relation, which doubles the bisector's direction against L2's.
    Figure f;
    const double t2 = 0.3, tm = 0.5;
    SCGObject l1 = f.LineAt(2 * tm - t2, 0), l2 = f.LineAt(t2, 1), m = f.LineAt(tm, 2);
    SymScalar a = Symbol("a", t2), b = Symbol("b", tm);
    f.Direction(l2, a);
    f.Direction(m, b);
    f.Solve();
    PlannedAngles plan(f);
    plan.angles.AddBisectorConstraint(plan.V(l1), plan.V(l2), plan.V(m));
    SymScalar r;
    ASSERT_TRUE(plan.angles.MeasureAngle(l2.get(), l1.get(), r));
    EXPECT_TRUE(AgreesModuloPi(r.RealValue().AsDouble(), NumericAngle(l2, l1))) << toUTF8(r.AsMaple());
    EXPECT_TRUE(r.Contains(a) && r.Contains(b)) << toUTF8(r.AsMaple());
    ExpectDirectionsAgree(plan.angles);
    // The bisector of two given lines is their mean direction.
    Figure g;
    SCGObject g1 = g.LineAt(0.2, 0), g2 = g.LineAt(0.9, 1), gm = g.LineAt(0.55, 2);
    g.Direction(g1, Symbol("u", 0.2));
    g.Direction(g2, Symbol("v", 0.9));
    g.Solve();
    PlannedAngles mid(g);
    mid.angles.AddBisectorConstraint(mid.V(g1), mid.V(g2), mid.V(gm));
    ASSERT_TRUE(mid.angles.MeasureAngle(g1.get(), gm.get(), r));
    EXPECT_TRUE(AgreesModuloPi(r.RealValue().AsDouble(), NumericAngle(g1, gm))) << toUTF8(r.AsMaple());
}

TEST(AngleEnginePlan, IsoscelesBaseAndSideFromTheirTriangle) {
    // Apex A; the sides' directions come from angles to a line of given
    // direction; the base is built by the relation, whichever way the sides
    // are stored.
    for (bool into_apex : {false, true}) {
        Figure f;
        SCGObject apex = f.Point(0, 3), b = f.Point(-1, 0);
        const double r = std::hypot(1.0, 3.0), turn = 0.8;
        const double bx = -1, by = -3;
        SCGObject c = f.Point(std::cos(turn) * bx - std::sin(turn) * by, 3 + std::sin(turn) * bx + std::cos(turn) * by);
        ASSERT_NEAR(std::hypot(c->as_point().x.AsDouble(), c->as_point().y.AsDouble() - 3), r, 1e-12);
        SCGObject axis = f.LineAt(0.1, 0);
        f.Direction(axis, Symbol("a", 0.1));
        f.Solve();
        PlannedAngles plan(f);
        AESegment* s1 = into_apex ? plan.angles.FindOrAddSegment(b.get(), apex.get())
                                  : plan.angles.FindOrAddSegment(apex.get(), b.get());
        AESegment* s2 = plan.angles.FindOrAddSegment(apex.get(), c.get());
        AESegment* base = plan.angles.FindOrAddSegment(b.get(), c.get());
        AELine* x = plan.V(axis);
        // The sides' directions against the axis normal, as the figure has them.
        auto from_axis = [&](AESegment* s) {
            SymScalar value(SCReal(AEAngleOf(s->as_vector()) - AEAngleOf(x->as_vector())));
            plan.angles.AddAngleConstraint(x, s, value, 0, 1);
        };
        from_axis(s1);
        from_axis(s2);
        plan.angles.AddIsoscelesConstraint(s1, s2, base);
        ASSERT_EQ(plan.angles.ResolveModel(), 0) << into_apex;
        EXPECT_EQ(plan.angles.unknowns().Count(), 0);
        ExpectDirectionsAgree(plan.angles);
    }
    // Base and one side given: the other side is the relation's.
    Figure f;
    SCGObject apex = f.Point(0, 3), b = f.Point(-1, 0), c = f.Point(1, 0);
    SCGObject axis = f.LineAt(0, 0);
    f.Direction(axis, SymScalar(0));
    f.Solve();
    PlannedAngles plan(f);
    AESegment* s1 = plan.angles.FindOrAddSegment(apex.get(), b.get());
    AESegment* s2 = plan.angles.FindOrAddSegment(apex.get(), c.get());
    AESegment* base = plan.angles.FindOrAddSegment(b.get(), c.get());
    AELine* x = plan.V(axis);
    plan.angles.AddSameDirectionConstraint(x, base, AEPerpendicular);
    plan.angles.AddAngleConstraint(x, s1, SymScalar(SCReal(AEAngleOf(s1->as_vector()) - kPi / 2)), 0, 1);
    plan.angles.AddIsoscelesConstraint(s1, s2, base);
    // The base has two edges left, so the relation must build a side.
    ASSERT_EQ(plan.angles.ResolveModel(), 0);
    EXPECT_EQ(plan.angles.unknowns().Count(), 0);
    ExpectDirectionsAgree(plan.angles);
}

TEST(AngleEnginePlan, StuckGraphDropsAnIsoscelesRelation) {
    // Two isosceles relations share the base of a rhombus and make every
    // vertex wait for another: the rewrite drops one, and the other then
    // builds the base.
    Figure f;
    SCGObject p = f.Point(0, 1), q = f.Point(0, -1), a = f.Point(-2, 0), b = f.Point(2, 0);
    SCGObject axis = f.LineAt(0, 0);
    f.Direction(axis, SymScalar(0));
    f.Solve();
    PlannedAngles plan(f);
    AESegment* ap = plan.angles.FindOrAddSegment(a.get(), p.get());
    AESegment* aq = plan.angles.FindOrAddSegment(a.get(), q.get());
    AESegment* bp = plan.angles.FindOrAddSegment(b.get(), p.get());
    AESegment* bq = plan.angles.FindOrAddSegment(b.get(), q.get());
    AESegment* pq = plan.angles.FindOrAddSegment(p.get(), q.get());
    AELine* x = plan.V(axis);
    plan.angles.AddIsoscelesConstraint(ap, aq, pq);
    plan.angles.AddIsoscelesConstraint(bp, bq, pq);
    for (AESegment* s : {ap, aq, bp, bq})
        plan.angles.AddAngleConstraint(x, s, SymScalar(SCReal(AEAngleOf(s->as_vector()) - kPi / 2)), 0, 1);
    int isosceles = 0;
    for_each_live(plan.angles.graph().members(), [&](gobject* g) { isosceles += g->type() == kTypeAEIsosceles; });
    ASSERT_EQ(isosceles, 2);
    ASSERT_EQ(plan.angles.ResolveModel(), 0);
    ExpectDirectionsAgree(plan.angles);
    EXPECT_EQ(plan.angles.unknowns().Count(), 0);
    // Nothing to drop: the rewrite answers null.
    angle_constraint_engine empty;
    EXPECT_EQ(empty.try_graph_rewrite(), nullptr);
}

TEST(AngleEnginePlan, SeededFiguresAgreeWithTheirCoordinates) {
    // The planner's answers, like the system's, equal the figure's angles modulo pi.
    int settled = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> unit(-1, 1);
        Figure f;
        std::vector<SCGObject> lines;
        const int count = 3 + static_cast<int>(seed % 5);
        for (int i = 0; i < count; ++i) {
            lines.push_back(f.LineAt(3 * unit(random), unit(random)));
            bool ok = false;
            if (i == 0) {
                f.engine.AddDirection(lines[0], Symbol("g", 0.3), ok, false);
                continue;
            }
            switch (random() % 3) {
            case 0: f.engine.AddParallelConstraint(lines[i - 1], lines[i], ok); break;
            case 1: f.engine.AddPerpendicularConstraint(lines[i - 1], lines[i], ok); break;
            default: f.engine.AddAngle(lines[i - 1], lines[i], Symbol("phi", 0.5), ok, 1, 1, false, false); break;
            }
        }
        if (f.engine.ResolveConstraints(false) != 0) continue;
        PlannedAngles plan(f);
        for (size_t i = 0; i < lines.size(); ++i)
            for (size_t j = i + 1; j < lines.size(); ++j) {
                SymScalar r;
                if (!plan.angles.MeasureAngle(lines[i].get(), lines[j].get(), r)) continue;
                ++settled;
                EXPECT_TRUE(AgreesModuloPi(r.RealValue().AsDouble(), NumericAngle(lines[i], lines[j])))
                    << "seed " << seed << " pair " << i << "," << j << ": " << toUTF8(r.AsMaple());
            }
    }
    EXPECT_GT(settled, 30);
}

TEST(AngleEnginePlan, DirectionRowGivesTheNormalOfTheGivenDirection) {
    // A direction edge written as a row: x(V) is the given direction turned
    // a quarter, turned by pi more when the line's normal points the other way.
    for (double t : {0.3, 2.0, 4.0}) {
        Figure f;
        SCGObject line = f.LineAt(t, 0);
        f.Direction(line, Symbol("d", t));
        f.Solve();
        PlannedAngles plan(f);
        AELine* v = plan.V(line);
        gdirection* given = nullptr;
        for_each_live(plan.angles.graph().members(), [&given](gobject* g) {
            if (g->type() == kTypeDirection) given = dynamic_cast<gdirection*>(g);
        });
        ASSERT_TRUE(v && given);
        IntegerMatrix m(1, plan.angles.IndexElements());
        DenseMatrix r(1, 1);
        AEDirectionMatrixLineGenerator(v, given).generateRow(m, r, 0);
        EXPECT_EQ(m(0, v->matrix_index()), 1);
        SymScalar value = r.Element(0, 0);
        value.RefreshRealValue();
        EXPECT_TRUE(SameModuloPi(value.RealValue().AsDouble(), AEAngleOf(v->as_vector()))) << t;
        // Exact: the given direction and a quarter turn, no number of the figure.
        EXPECT_TRUE(value.Contains(Symbol("d", t))) << toUTF8(value.AsMaple());
    }
}
