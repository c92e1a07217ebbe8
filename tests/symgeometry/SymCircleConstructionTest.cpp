// The point and circle steps on small figures whose inputs carry named
// variables: the exact value agrees with the numeric step, has the closed
// form the special cases promise, and follows the variables when they move.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"
#include "symgeometry/SymConobjCircle.h"
#include "symgeometry/SymGCircle.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

SCReal R(double x) { return SCReal(x); }
SymScalar Var(std::string const& name, double value) { return SymScalar(CEString(name.c_str()), R(value), false); }
double Val(SymScalar const& s) { return s.RealValue().AsDouble(); }
double At(SymScalar s, SymScalar const& v, double value) { return s.EvaluateAtReal(v, R(value)).AsDouble(); }

struct Scene {
    constraint_engine engine;
    SymGeomModel model{nullptr, &engine};
    SymGeometryConstructor k{&model};
    std::vector<SCGObject> held;
    int count = 0;

    ~Scene() { engine.clear(); }
    template <class T>
    T* add(T* g) {
        held.emplace_back(g);
        engine.add(g, false);
        return g;
    }
    std::string Name(char const* stem) { return stem + std::to_string(++count); }
    // Already placed: the exact coordinates are variables at the position.
    SymGPoint* point(double x, double y) {
        auto* p = add(new SymGPoint(&k, s_point(R(x), R(y))));
        std::string n = Name("p");
        p->SetPoint(SymPoint(Var(n + "x", x), Var(n + "y", y)));
        p->set_state_bit(gobject::kBitConstructed, true);
        return p;
    }
    // Not yet placed: only a numeric start.
    SymGPoint* output(double x, double y) { return add(new SymGPoint(&k, s_point(R(x), R(y)))); }
    // About a centre point through a point; the exact circle is named variables.
    SymGCircle* circle(double x, double y, double r, bool placed = true) {
        auto* centre = add(new SymGPoint(&k, s_point(R(x), R(y))));
        auto* through = add(new SymGPoint(&k, s_point(R(x + r), R(y))));
        auto* g = add(new SymGCircle(&k, centre, through));
        std::string n = Name("c");
        SymCircle c(SymVector3D(Var(n + "x", x), Var(n + "y", y), Var(n + "r", r)));
        c.ComputeCoefficients();
        g->SetCircle(c);
        centre->SetPoint(c.center);
        for (gobject* o : {static_cast<gobject*>(g), static_cast<gobject*>(centre)})
            o->set_state_bit(gobject::kBitConstructed, placed);
        return g;
    }
    // a x + b y + c = 0 with a unit normal.
    SymGLine* line(double a, double b, double c) {
        auto* g = add(new SymGLine(&k, s_line(R(a), R(b), R(c))));
        std::string n = Name("l");
        s_line u = g->as_line();
        g->SetLine(SymLine(Var(n + "a", u.normal.x.AsDouble()), Var(n + "b", u.normal.y.AsDouble()),
                           Var(n + "c", u.c.AsDouble()), false));
        g->set_state_bit(gobject::kBitConstructed, true);
        return g;
    }
    template <class E>
    edge* link(E* e) {
        return add(e);
    }
    // prepare, run and finish one step as the engine does.
    void Run(construction* step) {
        std::unique_ptr<construction> owned(step);
        step->prepare_construction();
        if (step->inputs_exist()) {
            step->do_construction();
            step->do_post_construction();
        } else {
            step->make_outputs_non_existant();
        }
    }
};

TEST(SymCircleConstruction, TouchingCirclesGiveTheTouchingPoint) {
    Scene s;
    auto* c1 = s.circle(0, 0, 2);
    auto* c2 = s.circle(5, 0, 3);
    s.link(new gtangency(c1, c2));
    auto* p = s.output(2.1, 0.2);
    edge* e1 = s.link(new gincidence(p, c1));
    edge* e2 = s.link(new gincidence(p, c2));
    s.Run(new SymConstructCDD(&s.k, p, e1, e2, nullptr));
    ASSERT_TRUE(p->exists());
    SymPoint v = p->AsPoint();
    EXPECT_NEAR(Val(v.x()), 2, 1e-12);
    EXPECT_NEAR(Val(v.y()), 0, 1e-12);
    // Moved apart or together, the point stays on the line of centres at
    // the larger circle's radius, where the general intersection would not.
    SymScalar r2 = c2->AsCircle().radius;
    EXPECT_NEAR(At(v.y(), r2, 3.2), 0, 1e-12);
    EXPECT_NEAR(At(v.x(), r2, 3.2), 5 - 3.2, 1e-12);
    EXPECT_TRUE(p->state_bit(gobject::kBitConstructed));
}

TEST(SymCircleConstruction, SecondPointOfAChordThroughABuiltPoint) {
    struct Case {
        double start_x;
        double expected_x;
    };
    // Near the far end: 2F - Q. Near Q itself: Q's own value.
    for (Case c : {Case{-3.9, -4}, Case{3.9, 4}}) {
        SCOPED_TRACE(c.start_x);
        Scene s;
        auto* circle = s.circle(0, 0, 5);
        auto* line = s.line(0, 1, -3);
        auto* q = s.point(4, 3);
        s.link(new gincidence(q, circle));
        s.link(new gincidence(q, line));
        auto* p = s.output(c.start_x, 3.1);
        edge* e1 = s.link(new gincidence(p, circle));
        edge* e2 = s.link(new gincidence(p, line));
        s.Run(new SymConstructCDD(&s.k, p, e1, e2, nullptr));
        ASSERT_TRUE(p->exists());
        SymPoint v = p->AsPoint();
        EXPECT_NEAR(Val(v.x()), c.expected_x, 1e-12);
        EXPECT_NEAR(Val(v.y()), 3, 1e-12);
        // The exact value follows Q: mirrored in the foot of the centre, or Q itself.
        SymScalar qx = q->AsPoint().x();
        EXPECT_NEAR(At(v.x(), qx, 4.5), c.expected_x < 0 ? -4.5 : 4.5, 1e-12);
    }
}

TEST(SymCircleConstruction, IncidentAndTangentToOneCircleHalvesOrDoublesItsRadius) {
    {
        // Through C's centre and touching C: radius R / 2.
        Scene s;
        auto* c = s.circle(0, 0, 3);
        gobject* m = c->centre_point();
        auto* o = s.circle(1.5, 0, 1.5, false);
        edge* e1 = s.link(new gincidence(m, o));
        edge* e2 = s.link(new gtangency(o, c));
        s.Run(new SymConstructCDDFreeRadius(&s.k, o, e1, e2));
        ASSERT_TRUE(o->exists());
        SymScalar radius = o->Radius();
        EXPECT_EQ(o->m_form, 1);
        EXPECT_NEAR(Val(radius), 1.5, 1e-12);
        EXPECT_NEAR(At(radius, c->AsCircle().radius, 4), 2, 1e-12);
    }
    {
        // Centred on C and touching it: radius 2 R.
        Scene s;
        auto* c = s.circle(0, 0, 3);
        auto* o = s.circle(3, 0, 6, false);
        edge* e1 = s.link(new gincidence(c, o));
        edge* e2 = s.link(new gtangency(o, c));
        s.Run(new SymConstructCDDFreeRadius(&s.k, o, e1, e2));
        ASSERT_TRUE(o->exists());
        SymScalar radius = o->Radius();
        EXPECT_NEAR(Val(radius), 6, 1e-12);
        EXPECT_NEAR(At(radius, c->AsCircle().radius, 4), 8, 1e-12);
        EXPECT_NEAR(o->radius().AsDouble(), 6, 1e-9);
    }
}

TEST(SymCircleConstruction, ConcentricCircleTangentToALineHasAPositiveRadius) {
    // The centre lies below the line in one row and above it in the other.
    for (double c : {-5.0, 5.0}) {
        SCOPED_TRACE(c);
        Scene s;
        auto* m = s.point(1, 2);
        auto* l = s.line(0, 1, c);
        auto* o = s.circle(1, 2, 1, false);
        edge* con = s.link(new gconcentric(o, m));
        edge* tan = s.link(new gtangency(o, l));
        s.Run(new SymConstructCConcentricD(&s.k, o, con, tan));
        ASSERT_TRUE(o->exists());
        double expected = std::fabs(2 + c);
        EXPECT_NEAR(Val(o->Radius()), expected, 1e-12);
        EXPECT_NEAR(o->radius().AsDouble(), expected, 1e-12);
        EXPECT_NEAR(Val(o->AsPoint().x()), 1, 1e-12);
    }
}

TEST(SymCircleConstruction, ThreeTouchingCirclesTakeTheNumericBranch) {
    double h = std::sqrt(3.0);
    double inner = 2 / h - 1, outer = 2 / h + 1;
    for (double start : {inner * 1.1, outer * 0.9}) {
        SCOPED_TRACE(start);
        Scene s;
        auto* a = s.circle(0, 0, 1);
        auto* b = s.circle(2, 0, 1);
        auto* c = s.circle(1, h, 1);
        s.link(new gtangency(a, b));
        s.link(new gtangency(b, c));
        s.link(new gtangency(c, a));
        auto* o = s.circle(1, 1 / h + 0.01, start, false);
        edge* e1 = s.link(new gtangency(o, a));
        edge* e2 = s.link(new gtangency(o, b));
        edge* e3 = s.link(new gtangency(o, c));
        s.Run(new SymConstructCDDD(&s.k, o, e1, e2, e3));
        ASSERT_TRUE(o->exists());
        double expected = start < 1 ? inner : outer;
        EXPECT_NEAR(o->radius().AsDouble(), expected, 1e-9);
        SymCircle v = o->AsCircle();
        EXPECT_NEAR(Val(v.radius), expected, 1e-9);
        EXPECT_NEAR(Val(v.center.x()), 1, 1e-9);
        EXPECT_NEAR(Val(v.center.y()), 1 / h, 1e-9);
    }
}

// Inputs that admit no solution: the numeric step says so, the output is
// not existing and keeps its last exact value, never a value that is not finite.
TEST(SymCircleConstruction, ImpossibleInputsLeaveTheOutputMissing) {
    Scene s;
    auto* a = s.point(0, 0);
    auto* b = s.point(10, 0);
    auto* p = s.output(5, 1);
    p->SetPoint(SymPoint(SymScalar(5), SymScalar(1)));
    edge* e1 = s.link(new SymDistance(a, p, Var("d1", 1), false));
    edge* e2 = s.link(new SymDistance(b, p, Var("d2", 1), false));
    s.Run(new SymConstructCDD(&s.k, p, e1, e2, nullptr));
    EXPECT_FALSE(p->exists());
    EXPECT_EQ(Val(p->AsPoint().x()), 5);
    EXPECT_EQ(Val(p->AsPoint().y()), 1);

    // Two parallel lines: no intersection.
    auto* l1 = s.line(1, 0, -1);
    auto* l2 = s.line(1, 0, -3);
    auto* q = s.output(2, 2);
    q->SetPoint(SymPoint(SymScalar(2), SymScalar(2)));
    s.Run(new SymConstructCDD(&s.k, q, s.link(new gincidence(q, l1)), s.link(new gincidence(q, l2)), nullptr));
    EXPECT_FALSE(q->exists());
    EXPECT_TRUE(std::isfinite(Val(q->AsPoint().x())));
}

// A given radius does not make a circle from missing inputs.
TEST(SymCircleConstruction, RadiusStepsNeedEveryInput) {
    Scene s;
    auto* a = s.point(0, 0);
    auto* b = s.point(4, 0);
    auto* o = s.circle(2, 1, 2.5, false);
    edge* e1 = s.link(new gincidence(a, o));
    edge* e2 = s.link(new gincidence(b, o));
    edge* radius = s.link(new SymRadius(o, Var("r", 2.5)));
    auto both = std::make_unique<SymConstructCDDRadius>(&s.k, o, e1, e2, radius);
    auto one = std::make_unique<SymConstructCDRadius>(&s.k, o, e1, radius);
    both->prepare_construction();
    one->prepare_construction();
    EXPECT_TRUE(both->inputs_exist());
    EXPECT_TRUE(one->inputs_exist());
    a->set_exists_bits(false);
    EXPECT_FALSE(both->inputs_exist());
    EXPECT_FALSE(one->inputs_exist());
    a->set_exists_bits(true);
    radius->set_exists_bits(false);
    EXPECT_FALSE(both->inputs_exist());
    EXPECT_FALSE(one->inputs_exist());
    radius->set_exists_bits(true);
    // With every input the circle keeps the radius edge's term.
    s.Run(both.release());
    ASSERT_TRUE(o->exists());
    EXPECT_NEAR(Val(o->Radius()), 2.5, 1e-12);
    EXPECT_NEAR(Val(o->AsPoint().y()), 1.5, 1e-12);
    EXPECT_FALSE(o->state_bit(gobject::kBitRadiusFixed));
}

} // namespace
