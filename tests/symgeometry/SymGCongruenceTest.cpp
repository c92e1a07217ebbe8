// Congruence vertices with exact auxiliary objects: the edges they add, the
// steps that complete them, the exact common length and angle of classes,
// the oriented member angle, copies, and seeded figures solved in an engine.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>

#include "../geometry/GraphTestSupport.h"
#include "SymObjectTestSupport.h"
#include "geometry/conengn.h"
#include "geometry/edgeEquation.h"
#include "symgeometry/SymConstructCongruence.h"
#include "symgeometry/SymGCongruence.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymIncidenceEdges.h"
#include "symgeometry/SymQuantitativeEdges.h"

using namespace sym_object_test;

namespace {

// Checks congruence vertices whose edges carry exact expressions beside their numbers. A test
// fills a Scene with points, lines and members, resets the engine, eliminates chosen edges and
// asks the vertex for the step that completes it. Perform runs that step, after which the edge's
// exact quantity and the vertex's point or line are compared with known numbers. The reset comes
// before the eliminations, and a class needs its common length or angle before a member step can
// use it. The seeded tests let the engine solve whole figures, the angle ones beside a numeric
// twin.
constexpr double kPi = std::numbers::pi;

double Fresh(SymScalar x) {
    x.RefreshRealValue();
    return Val(x);
}

// The same expression tree.
bool Same(SymScalar const& x, SymScalar const& y) { return x.CanonicalCompareNodes(y) == 0; }

// Works just for edges that are a QuantitativeSymEdge, since the cast's result is used directly.
SymScalar QuantityOf(gobject* e) { return dynamic_cast<QuantitativeSymEdge*>(e)->SymbolicQuantity(); }

// Members are built in this order and destroyed in reverse. The model takes the engine's address
// and the constructor the model's, so they come later, and h comes first so that the kept objects
// outlast the engine they were added to.
struct Scene {
    graph_test::Holder h;
    constraint_engine engine;
    SymGeomModel model{nullptr, &engine};
    SymGeometryConstructor k{&model};

    template <class T>
    T* add(T* g) {
        h.keep(g);
        engine.add(g, false);
        return g;
    }
    // A point whose exact coordinates are named variables holding its position.
    TestSymPoint* point(double x, double y) {
        auto* p = add(new TestSymPoint(SymBasicGeomObj::kTypePoint, graph_test::pt(x, y)));
        // The counter is shared with line, so a point followed by a line gets the names p1x, p1y
        // and l2a, l2b, l2c, and no two objects of a scene share a variable.
        std::string n = "p" + std::to_string(++count);
        p->SetPoint(SymPoint(Var((n + "x").c_str(), x), Var((n + "y").c_str(), y)));
        return p;
    }
    TestSymLine* line(double a, double b, double c) {
        s_line l{SCReal(a), SCReal(b), SCReal(c)};
        auto* g = add(new TestSymLine(SymBasicGeomObj::kTypeLine, l));
        // The variables take their values from the line as stored, not from the arguments, so the
        // exact line matches even where the object keeps a rescaled normal.
        s_line u = g->as_line();
        std::string n = "l" + std::to_string(++count);
        g->SetLine(SymLine(Var((n + "a").c_str(), u.normal.x.AsDouble()), Var((n + "b").c_str(), u.normal.y.AsDouble()),
                           Var((n + "c").c_str(), u.c.AsDouble()), false));
        return g;
    }
    gsegment* segment(gpoint* a, gpoint* b) { return add(new gsegment(a, b)); }
    // Adds the member, its dependency on the class and a zero distance to each end. The zeros are
    // placeholders: a member step writes the class's common length there, or an exact 0 when it
    // builds a bisector.
    SymGCongruenceSegment* member(SymGCongruenceN* cls, gsegment* s) {
        auto* m = add(new SymGCongruenceSegment(&k, s));
        add(new gdependency(m, cls));
        add(new SymDistance(m, s->point1(), SymScalar(0), false));
        add(new SymDistance(m, s->point2(), SymScalar(0), false));
        return m;
    }
    SymGCongruenceAngle* member(SymGAngleCongruenceN* cls, gline* a, gline* b, int s1, int s2) {
        auto* m = add(new SymGCongruenceAngle(&k, a, b, s1, s2));
        add(new gdependency(m, cls));
        // Degrees and supplement set, so that a step must clear them.
        add(new SymAngle(m, a, SymScalarAngle(SymScalar(0), true, true)));
        add(new SymAngle(m, b, SymScalarAngle(SymScalar(0), true, true)));
        return m;
    }
    int count = 0;
};

// Takes ownership of the step, runs it and returns it, so that the caller can still inspect its
// class and output. A null step, the answer of a vertex that cannot be completed, comes back as
// null.
std::unique_ptr<construction> Perform(construction* step) {
    std::unique_ptr<construction> owned(step);
    if (step) {
        step->prepare_construction();
        step->do_construction();
    }
    return owned;
}

TEST(SymGCongruence, EdgesAddedToTheGraph) {
    Scene s;
    gpoint* p = s.point(0, 0);
    gpoint* a = s.point(4, 0);
    gpoint* b = s.point(0, 3);
    auto* three = s.add(new SymGCongruence3(&s.k, s.segment(p, a), s.segment(p, b), p));
    // The kind is 0 until a step writes a point or a line.
    EXPECT_EQ(three->m_type, 0);
    ASSERT_EQ(three->adjacent_list()->count_live(), 3);
    // Added the incidence of P first, then A's and B's distances; each joins
    // the head of the vertex's list, which therefore reads newest first.
    gob_list_iterator it(*three->adjacent_list());
    // A braced list is evaluated from left to right, so the three next calls fill the array in
    // list order and edges[0] is the newest.
    gobject* edges[3] = {it.next(), it.next(), it.next()};
    EXPECT_EQ(edges[2], three->get_connecting_edge(p));
    EXPECT_EQ(edges[1], three->get_connecting_edge(a));
    EXPECT_EQ(edges[0], three->get_connecting_edge(b));
    EXPECT_NE(dynamic_cast<SymIncidence*>(three->get_connecting_edge(p)), nullptr);
    for (gpoint* far : {a, b}) {
        auto* d = dynamic_cast<SymDistance*>(three->get_connecting_edge(far));
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->UseVariableEngine());
        EXPECT_TRUE(d->SymbolicQuantity().IsZero());
    }

    gpoint* ends[4] = {s.point(0, 0), s.point(1, 0), s.point(5, 5), s.point(5, 7)};
    auto* four = s.add(new SymGCongruence4(&s.k, s.segment(ends[0], ends[1]), s.segment(ends[2], ends[3])));
    ASSERT_EQ(four->adjacent_list()->count_live(), 4);
    gob_list_iterator it4(*four->adjacent_list());
    for (int i = 3; i >= 0; --i) {
        EXPECT_NE(dynamic_cast<SymDistance*>(four->get_connecting_edge(ends[i])), nullptr);
        EXPECT_EQ(it4.next(), four->get_connecting_edge(ends[i])) << i;
    }
    EXPECT_EQ(SymGeomModel::AsSymBasicGeomObj(four), static_cast<SymBasicGeomObj*>(four));
}

TEST(SymGCongruence, MidpointVersusEndpoint) {
    struct Row {
        char const* name;
        int eliminated; // 0 the incidence of P, 1 the distance of A, 2 that of B
        bool midpoint;
        double length; // the length the eliminated edge gets
    } const rows[] = {{"incidence of P", 0, true, 0}, {"distance of A", 1, false, 5}, {"distance of B", 2, false, 4}};
    // With P (1, 1), A (5, 1) and B (4, 5), PA is 4 and PB is 5. Eliminating A's distance
    // therefore gives that edge PB's length 5, and eliminating B's gives it 4. Eliminating the
    // incidence of P leaves two equal distances, which put the vertex on a line instead of at a
    // point.
    for (Row const& r : rows) {
        SCOPED_TRACE(r.name);
        Scene s;
        gpoint* p = s.point(1, 1);
        gpoint* a = s.point(5, 1);
        gpoint* b = s.point(4, 5);
        auto* g = s.add(new SymGCongruence3(&s.k, s.segment(p, a), s.segment(p, b), p));
        gpoint* ends[3] = {p, a, b};
        edge* e = g->get_connecting_edge(ends[r.eliminated]);
        // The reset starts a fresh solution, so it comes first; create_construction then picks its
        // step by the edge that was eliminated after it.
        s.engine.reset_for_constraint_solution(0);
        s.engine.eliminate_object(e, 0);
        std::unique_ptr<construction> step = Perform(g->create_construction());
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(dynamic_cast<SymConstructCongruenceMidpoint*>(step.get()) != nullptr, r.midpoint);
        EXPECT_EQ(dynamic_cast<SymConstructCongruenceEndpoint*>(step.get()) != nullptr, !r.midpoint);
        EXPECT_TRUE(g->state_bit(gobject::kBitConstructed));
        if (r.midpoint) {
            // The perpendicular bisector of A and B, normal B - A.
            SymLine l = g->AsLine();
            EXPECT_EQ(g->m_type, SymBasicGeomObj::kTypeLine);
            EXPECT_NEAR(Fresh(l.normal.x()), -1, 1e-15);
            EXPECT_NEAR(Fresh(l.normal.y()), 4, 1e-15);
            // The midpoint of A and B is (4.5, 3). With the normal (-1, 4) the product is -4.5 +
            // 12 = 7.5, so the constant has to be -7.5.
            EXPECT_NEAR(Fresh(l.normal * SymPoint(Var("mx", 4.5), Var("my", 3)) + l.constant), 0, 1e-12);
            continue;
        }
        // The vertex is P; the edge carries the other segment's exact length.
        EXPECT_EQ(g->m_type, SymBasicGeomObj::kTypePoint);
        EXPECT_NEAR(Fresh(g->AsPoint().x()), 1, 1e-15);
        EXPECT_NEAR(Fresh(QuantityOf(e)), r.length, 1e-12);
        EXPECT_NEAR(e->value().AsDouble(), r.length, 1e-12);
        EXPECT_FALSE(QuantityOf(e)->IsNumeric()) << "a named distance, not a number";
        EXPECT_EQ(g->radius().AsDouble(), 0);
        EXPECT_TRUE(g->previous_value().as_point() == g->value().as_point());
        EXPECT_TRUE(g->exists());
    }
}

TEST(SymGCongruence, FourPointOrderRule) {
    // The first eliminated edge in the order l0.1, l0.2, l1.1, l1.2 decides;
    // its end is placed from its segment's other end at the other segment's length.
    struct Row {
        int first, second; // eliminated edges
        int centre;        // index of the end the vertex takes
        double length;
    } const rows[] = {{0, 3, 1, 5}, {1, 2, 0, 5}, {2, 3, 3, 2}, {3, 0, 1, 5}, {1, 3, 0, 5}, {2, 1, 0, 5}};
    // Ends 0 and 1 are 2 apart, ends 2 and 3 are 5 apart. In the row 2, 3 the smaller index
    // decides: edge 2 gets length 2 and the vertex sits at end 3. The rows 3, 0 and 2, 1 eliminate
    // in reverse to show that the index counts, not the time of elimination.
    for (Row const& r : rows) {
        SCOPED_TRACE(std::to_string(r.first) + "," + std::to_string(r.second));
        Scene s;
        gpoint* ends[4] = {s.point(0, 0), s.point(2, 0), s.point(1, 1), s.point(4, 5)};
        auto* g = s.add(new SymGCongruence4(&s.k, s.segment(ends[0], ends[1]), s.segment(ends[2], ends[3])));
        s.engine.reset_for_constraint_solution(0);
        for (int i : {r.first, r.second}) s.engine.eliminate_object(g->get_connecting_edge(ends[i]), 0);
        int decides = std::min(r.first, r.second);
        edge* e = g->get_connecting_edge(ends[decides]);
        std::unique_ptr<construction> step = Perform(g->create_construction());
        ASSERT_NE(dynamic_cast<SymConstructCongruenceEndpoint*>(step.get()), nullptr);
        // The step's output is the edge, not the vertex, though the same run also gives the vertex
        // its point.
        EXPECT_EQ(step->output().get(), e);
        EXPECT_NEAR(Fresh(QuantityOf(e)), r.length, 1e-12);
        SymPoint c = g->AsPoint();
        EXPECT_NEAR(Fresh(c.x()), ends[r.centre]->as_point().x.AsDouble(), 1e-15);
        EXPECT_NEAR(Fresh(c.y()), ends[r.centre]->as_point().y.AsDouble(), 1e-15);
    }
}

TEST(SymGCongruence, KnownLengthBecomesKnownForTheOtherSegment) {
    // In the known case the model holds d for PB, so the step puts that very expression on the
    // edge and records it for PA as well, although A still lies 5 from P. In the other case the
    // model must stay without a distance for PA.
    for (bool known : {true, false}) {
        SCOPED_TRACE(known ? "known" : "not known");
        Scene s;
        gpoint* p = s.point(0, 0);
        gpoint* a = s.point(3, 4);
        gpoint* b = s.point(0, 2);
        auto* g = s.add(new SymGCongruence3(&s.k, s.segment(p, a), s.segment(p, b), p));
        SymScalar d = Var("d", 2);
        if (known) s.model.AddDistance(p, b, d);
        s.engine.reset_for_constraint_solution(0);
        edge* e = g->get_connecting_edge(a);
        s.engine.eliminate_object(e, 0);
        std::unique_ptr<construction> step = Perform(g->create_construction());
        SymScalar other;
        EXPECT_EQ(s.model.FindDistance(p, a, other), known);
        if (known) {
            EXPECT_TRUE(Same(other, d));
            EXPECT_TRUE(Same(QuantityOf(e), d));
        }
    }
}

TEST(SymGCongruence, SegmentClassAndMembers) {
    Scene s;
    gpoint* p = s.point(0, 0);
    gpoint* q = s.point(2, 0);
    gpoint* r = s.point(0, 4);
    auto* cls = s.add(new SymGCongruenceN(&s.k, 3));
    s.member(cls, s.segment(p, q));
    s.member(cls, s.segment(p, r));
    s.engine.reset_for_constraint_solution(0);
    // The paired members are read after the reset, which has to find the end p that the two
    // segments share.
    ASSERT_EQ(cls->mode(), 1);
    // The first paired member represents the bisection line at p; the second keeps its edge to p eliminated.
    auto* flagged = dynamic_cast<SymGCongruenceSegment*>(cls->paired(0));
    auto* plain_member = dynamic_cast<SymGCongruenceSegment*>(cls->paired(1));
    ASSERT_TRUE(flagged && plain_member);
    ASSERT_TRUE(flagged->bisection_flag(p));
    // Both segments were made with p as their first point, so point2 is the far end whichever
    // member was paired first. Nothing here assumes which of q and r belongs to the flagged one.
    gpoint* flagged_end = flagged->segment()->point2();
    gpoint* plain_end = plain_member->segment()->point2();

    // A class completes from a member over its dependency edge, else not at all.
    std::unique_ptr<construction> from_member(cls->create_construction());
    EXPECT_NE(dynamic_cast<SymConstructCongruenceNSeg*>(from_member.get()), nullptr);
    // With the two dependency edges eliminated, no member is left to measure and the answer is
    // null. The measuring step is then built by hand from the unflagged member, since the member
    // steps further down need a known length.
    s.engine.eliminate_object(cls->get_connecting_edge(flagged), 0);
    s.engine.eliminate_object(cls->get_connecting_edge(plain_member), 0);
    EXPECT_EQ(std::unique_ptr<construction>(cls->create_construction()), nullptr);
    double plain_length = distance(p->as_point(), plain_end->as_point()).AsDouble();
    std::unique_ptr<construction> measure = Perform(new SymConstructCongruenceNSeg(&s.k, plain_member, cls));
    EXPECT_TRUE(cls->known());
    EXPECT_NEAR(Fresh(cls->m_length), plain_length, 1e-12);
    // An exact comparison: the numeric length has to be the cached value of the expression itself,
    // not a second computation that could round differently.
    EXPECT_EQ(cls->common_length().AsDouble(), Val(cls->m_length));
    EXPECT_FALSE(cls->m_length->IsNumeric()) << "a named distance";

    // An unflagged end: the edge carries the common length, the member sits at the other end.
    auto* to_end = As<gdistance>(plain_member->get_connecting_edge(plain_end));
    std::unique_ptr<construction> plain = Perform(plain_member->create_construction(cls, plain_end, p, to_end));
    ASSERT_NE(dynamic_cast<SymConstructCongruenceSegment*>(plain.get()), nullptr);
    EXPECT_TRUE(Same(QuantityOf(to_end), cls->m_length));
    EXPECT_NEAR(to_end->value().AsDouble(), plain_length, 1e-12);
    EXPECT_NEAR(Fresh(plain_member->AsPoint().x()), 0, 1e-15);
    EXPECT_NEAR(Fresh(plain_member->AsPoint().y()), 0, 1e-15);
    EXPECT_TRUE(plain_member->state_bit(gobject::kBitConstructed));

    // A flagged end: the bisector of the class's bisection point (the other
    // member's far end) and the member's own far end; the edge reads 0.
    auto* to_p = As<gdistance>(flagged->get_connecting_edge(p));
    std::unique_ptr<construction> bisector = Perform(flagged->create_construction(cls, p, flagged_end, to_p));
    ASSERT_NE(dynamic_cast<SymConstructCongruenceSegmentBisector*>(bisector.get()), nullptr);
    EXPECT_TRUE(QuantityOf(to_p).IsZero());
    EXPECT_EQ(to_p->value().AsDouble(), 0);
    SymLine l = flagged->AsLine();
    // Through (1, 2), the midpoint of (2, 0) and (0, 4), normal along (1, -2).
    EXPECT_NEAR(Fresh(l.normal.x()) * -2 - Fresh(l.normal.y()), 0, 1e-12);
    // The check before this one also holds for a zero normal, so this rules that case out. The far
    // ends (2, 0) and (0, 4) differ by 2 in x.
    EXPECT_GT(std::fabs(Fresh(l.normal.x())), 1);
    EXPECT_NEAR(Fresh(l.normal * SymPoint(Num(1), Num(2)) + l.constant), 0, 1e-12);

    // Bad input makes nothing.
    EXPECT_EQ(std::unique_ptr<construction>(flagged->create_construction(plain_member, p, q, to_p)), nullptr);
    // Here the edge is null; the case above passes a member in the place of the class.
    EXPECT_EQ(std::unique_ptr<construction>(flagged->create_construction(cls, p, q, nullptr)), nullptr);
}

TEST(SymGCongruence, CopiesRestart) {
    Scene s;
    auto* cls = s.add(new SymGCongruenceN(&s.k, 7));
    cls->m_length = Var("d", 3);
    cls->set_known(true);
    // The source is given a length, the known flag and a point first, so that the zeros in the
    // copy prove a restart. The class number and the constructor are carried over.
    cls->SetPoint(SymPoint(Num(1), Num(2)));
    SCGObject copy = cls->create_same_type();
    auto* c = dynamic_cast<SymGCongruenceN*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->m_length.IsZero());
    EXPECT_FALSE(c->known());
    EXPECT_EQ(c->class_number(), 7);
    EXPECT_EQ(c->m_constructor, &s.k);
    EXPECT_EQ(c->m_type, 0);
    EXPECT_TRUE(c->m_value[0].IsZero());

    auto* angles = s.add(new SymGAngleCongruenceN(&s.k, 4));
    angles->m_angle = Var("t", 1);
    SCGObject angle_copy = angles->create_same_type();
    EXPECT_TRUE(dynamic_cast<SymGAngleCongruenceN*>(angle_copy.get())->m_angle.IsZero());

    gpoint* p = s.point(0, 0);
    gsegment* a = s.segment(p, s.point(1, 0));
    gsegment* b = s.segment(p, s.point(0, 1));
    auto* three = s.add(new SymGCongruence3(&s.k, a, b, p));
    three->SetLine(SymLine());
    SCGObject three_copy = three->create_same_type(a, b, p);
    auto* t = dynamic_cast<SymGCongruence3*>(three_copy.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_type, 0);
    EXPECT_EQ(t->m_constructor, &s.k);
    EXPECT_NE(dynamic_cast<SymGCongruence4*>(s.add(new SymGCongruence4(&s.k, a, b))->create_same_type(b, a).get()),
              nullptr);
    EXPECT_NE(
        dynamic_cast<SymGCongruenceSegment*>(s.add(new SymGCongruenceSegment(&s.k, a))->create_same_type(b).get()),
        nullptr);
}

// In the rows where same and turn are equal, the angle is taken from a full turn: pi/2 becomes 2
// pi - pi/2 = 3 pi/2. With turn alone it keeps its sense and is brought into the range from 0 to 2
// pi, so 7 pi + 0.25 loses three turns and becomes pi + 0.25.
TEST(SymGCongruence, OrientAngle) {
    double const inf = std::numeric_limits<double>::infinity();
    struct Row {
        char const* name;
        double a;
        bool same, turn;
        double expected; // NaN: the input comes back
    } const rows[] = {
        {"same and turning", kPi / 2, true, true, 3 * kPi / 2},
        {"neither", kPi / 2, false, false, 3 * kPi / 2},
        {"exactly 0", 0, false, true, 0},
        {"exactly 2 pi", 2 * kPi, false, true, 2 * kPi},
        {"many turns", 7 * kPi + 0.25, false, true, kPi + 0.25},
        {"huge", 1e300, false, true, std::fmod(1e300, 2 * kPi)},
        {"minus infinity", -inf, false, true, -inf},
        {"not a number", std::nan(""), false, true, std::nan("")},
    };
    for (Row const& r : rows) {
        SCOPED_TRACE(r.name);
        SymScalar a = Var("a", r.a);
        SymScalar out = SymGCongruenceAngle::OrientAngle(a, r.same, r.turn);
        double v = Val(out);
        // NaN is unequal even to itself, so this row is tested with isnan and leaves before the
        // range checks, which it would fail.
        if (std::isnan(r.expected)) {
            EXPECT_TRUE(std::isnan(v));
            EXPECT_TRUE(Same(out, SymGCongruenceAngle::OrientAngle(a, false, true)));
            continue;
        }
        // Infinity minus infinity is NaN, which no tolerance accepts, so the infinite row is
        // compared exactly.
        if (std::isinf(r.expected)) {
            EXPECT_EQ(v, r.expected);
            continue;
        }
        EXPECT_GE(v, 0);
        // The upper end belongs to the range: exactly 2 pi stays 2 pi, though fmod would make it
        // 0.
        EXPECT_LE(v, 2 * kPi);
        EXPECT_NEAR(v, r.expected, 1e-12);
        // The cached value is that of the expression.
        if (std::fabs(r.a) < 100) {
            // The row with 1e300 is left out because neighbouring doubles of that size are far
            // more than a turn apart, so rounding in a recomputed reduction can exceed whole
            // turns.
            EXPECT_NEAR(Fresh(out), r.expected, 1e-12);
        }
        // This holds for the rows 0 and 2 pi, where the result must be the input expression and
        // not an equal one with added terms.
        if (r.expected == r.a) {
            EXPECT_TRUE(Same(out, a)) << "returned unchanged";
        }
    }
}

TEST(SymGCongruence, MeasureAngleIsTheNumericMeasure) {
    std::mt19937 rng(49);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 20; ++i) {
        Scene s;
        TestSymLine* a = s.line(unit(rng), unit(rng), unit(rng));
        TestSymLine* b = s.line(unit(rng), unit(rng), unit(rng));
        for (int s1 : {1, -1})
            for (int s2 : {1, -1}) {
                // Measuring needs neither edges nor a class, so a member on the stack, outside the
                // holder and the engine, is enough.
                SymGCongruenceAngle m(&s.k, a, b, s1, s2);
                SymScalar exact = m.MeasureAngle();
                EXPECT_NEAR(Val(exact), m.measure_angle().AsDouble(), 1e-12) << i << s1 << s2;
                // The check above compares the cached value with the numeric routine; this one
                // compares the cache with the expression, so a cache set apart from its expression
                // would show.
                EXPECT_NEAR(Fresh(exact), Val(exact), 1e-12) << i << s1 << s2;
            }
    }
}

TEST(SymGCongruence, AngleClassAndMembers) {
    Scene s;
    TestSymLine* l1 = s.line(0, 1, 0.5);
    TestSymLine* shared = s.line(1, 0, 0);
    TestSymLine* l2 = s.line(std::sqrt(0.5), std::sqrt(0.5), -1);
    auto* cls = s.add(new SymGAngleCongruenceN(&s.k, 2));
    s.member(cls, l1, shared, 1, -1);
    s.member(cls, shared, l2, 1, 1);
    s.engine.reset_for_constraint_solution(0);
    ASSERT_EQ(cls->mode(), 1);
    auto* first = dynamic_cast<SymGCongruenceAngle*>(cls->paired(0));
    auto* second = dynamic_cast<SymGCongruenceAngle*>(cls->paired(1));
    ASSERT_TRUE(first && second);

    // The second member gives the class its angle. This has to run before the two member steps
    // below, which read it.
    std::unique_ptr<construction> measure = Perform(new SymConstructAngleCongruenceNAngle(&s.k, second, cls));
    EXPECT_TRUE(cls->known());
    EXPECT_NEAR(Val(cls->m_angle), second->measure_angle().AsDouble(), 1e-12);
    EXPECT_EQ(cls->common_angle().AsDouble(), Val(cls->m_angle));

    // The plain member step: radians, not a supplement, whatever the edge held.
    gline* other_own = second->line(0) == shared ? second->line(1) : second->line(0);
    auto* to_other = dynamic_cast<SymAngle*>(second->get_connecting_edge(other_own));
    ASSERT_NE(to_other, nullptr);
    std::unique_ptr<construction> place = Perform(second->create_construction(cls, other_own, shared, to_other));
    ASSERT_NE(dynamic_cast<SymConstructCongruenceAngle*>(place.get()), nullptr);
    EXPECT_FALSE(to_other->Angle().InDegrees());
    EXPECT_FALSE(to_other->Angle().IsSupplement());
    EXPECT_TRUE(Same(to_other->Angle().Value(), cls->m_angle));
    EXPECT_NEAR(to_other->value().AsDouble(), Val(cls->m_angle), 1e-12);
    EXPECT_NEAR(second->as_line().normal.x.AsDouble(), 1, 1e-15);
    EXPECT_TRUE(second->state_bit(gobject::kBitConstructed));
    EXPECT_TRUE(second->exists());

    // The flagged member: on the bisector of the class's bisection line, edge 0.
    ASSERT_TRUE(first->bisection_flag(shared));
    auto* to_shared = dynamic_cast<SymAngle*>(first->get_connecting_edge(shared));
    // The shared line is second in one member and first in the other, so a member's own line is
    // found by comparison and not by a fixed index.
    gline* first_own = first->line(0) == shared ? first->line(1) : first->line(0);
    std::unique_ptr<construction> bisector = Perform(first->create_construction(cls, shared, first_own, to_shared));
    auto* step = dynamic_cast<SymConstructCongruenceAngleBisector*>(bisector.get());
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(to_shared->Angle().Value().IsZero());
    EXPECT_FALSE(to_shared->Angle().InDegrees() || to_shared->Angle().IsSupplement());
    s_line expected = first->as_line();
    SymLine l = first->AsLine();
    // Same direction as the numeric bisector, and through the crossing of the two lines.
    double nx = Fresh(l.normal.x()), ny = Fresh(l.normal.y());
    // A zero cross product makes the two normals parallel, and the positive dot product after it
    // makes them point the same way; together they compare directions without regard to length.
    EXPECT_NEAR(nx * expected.normal.y.AsDouble() - ny * expected.normal.x.AsDouble(), 0, 1e-12);
    EXPECT_GT(nx * expected.normal.x.AsDouble() + ny * expected.normal.y.AsDouble(), 0);
}

// Seeded figures: |CD| = |AB| through a pair congruence or a class, D also at
// distance 3 from E; after the solve the exact common length is the numeric one.
TEST(SymGCongruence, SeededFiguresSolve) {
    std::mt19937 rng(4949);
    std::uniform_real_distribution<double> coordinate(-5, 5);
    std::uniform_real_distribution<double> turn(0, 2 * kPi);
    int solved = 0;
    for (int figure = 0; figure < 24; ++figure) {
        SCOPED_TRACE(figure);
        Scene s;
        double ax = coordinate(rng), ay = coordinate(rng), bx = coordinate(rng), by = coordinate(rng);
        double length = std::hypot(bx - ax, by - ay);
        double cx = coordinate(rng), cy = coordinate(rng), u = turn(rng), w = turn(rng);
        // This place for D is |AB| away from C, and E is put 3 away from it, so both conditions
        // can hold at once. With AB = 4, C at (0, 0) and u = 0 it is (4, 0).
        double dx = cx + length * std::cos(u), dy = cy + length * std::sin(u);
        gpoint* a = s.point(ax, ay);
        gpoint* b = s.point(bx, by);
        gpoint* c = s.point(cx, cy);
        gpoint* e = s.point(dx + 3 * std::cos(w), dy + 3 * std::sin(w));
        // D starts 0.1 off in x and in y, about 0.14 from a known solution, so the solve has to
        // move it.
        gpoint* d = s.point(dx + 0.1, dy - 0.1);
        for (gpoint* p : {a, b, c, e}) s.engine.set_draggable(p, 1);
        s.add(new gdistance(e, d, SCReal(3)));
        // Odd figures use a class with two members and even ones the pair congruence, 12 of each.
        bool as_class = figure % 2 == 1;
        SymGCongruenceN* cls = nullptr;
        SymGCongruence4* pair = nullptr;
        if (as_class) {
            cls = s.add(new SymGCongruenceN(&s.k, 1));
            // These segments are kept by the holder but not added to the engine, unlike those made
            // by Scene's segment.
            s.member(cls, s.h.keep(new gsegment(a, b)));
            s.member(cls, s.h.keep(new gsegment(c, d)));
        } else {
            pair = s.add(new SymGCongruence4(&s.k, s.h.keep(new gsegment(a, b)), s.h.keep(new gsegment(c, d))));
        }
        // An unresolved figure is passed over, so the count at the end has to show that more than
        // half of the 24 were checked.
        if (s.engine.resolve_constraints() != 0) continue;
        ++solved;
        // The solved position of D is held to 1e-9, looser than the 1e-12 for the exact length,
        // which must match the distance between the given points A and B.
        EXPECT_NEAR(distance(c->as_point(), d->as_point()).AsDouble(), length, 1e-9);
        if (cls) {
            ASSERT_TRUE(cls->known());
            EXPECT_NEAR(Val(cls->m_length), cls->common_length().AsDouble(), 1e-12);
            EXPECT_NEAR(Val(cls->m_length), length, 1e-12);
            EXPECT_NEAR(Fresh(cls->m_length), length, 1e-12);
            continue;
        }
        // The edge that places D carries the exact length of AB.
        edge* to_d = pair->get_connecting_edge(d);
        ASSERT_NE(to_d, nullptr);
        EXPECT_TRUE(pair->state_bit(gobject::kBitConstructed));
        EXPECT_NEAR(Fresh(QuantityOf(to_d)), length, 1e-12);
        EXPECT_NEAR(to_d->value().AsDouble(), length, 1e-12);
    }
    EXPECT_GT(solved, 12);
}

} // namespace

namespace {

// Seeded figures: the angle of (l3, l4) equals that of (l1, l2), l4 also
// through a fixed point, built once with the numeric classes and once with
// the symbolic ones. Both solves place l4 alike, and the exact common angle
// is the numeric one.
struct AngleFigure {
    Scene s;
    TestSymLine* l4 = nullptr;
    ganglecongruenceN* cls = nullptr;

    // The generator is taken by value, so two figures built from the same generator draw the same
    // numbers and differ just in the congruence classes they use.
    AngleFigure(std::mt19937 rng, bool symbolic) {
        std::uniform_real_distribution<double> unit(-1, 1);
        TestSymLine* l[3];
        for (TestSymLine*& x : l) {
            double a = unit(rng), b = unit(rng), c = unit(rng);
            x = s.line(a, b, c);
        }
        double px = 3 * unit(rng), py = 3 * unit(rng), nx = unit(rng), ny = unit(rng);
        TestSymPoint* through = s.point(px, py);
        // The constant puts the line through the point: (1, 2) with the normal (0.5, 0.5) gives
        // -(0.5 + 1) = -1.5. The direction is random, so the solve still has to turn the line.
        l4 = s.line(nx, ny, -(nx * px + ny * py));
        for (gobject* g : {static_cast<gobject*>(l[0]), static_cast<gobject*>(l[1]), static_cast<gobject*>(l[2]),
                           static_cast<gobject*>(through)})
            s.engine.set_draggable(g, 1);
        s.add(new gincidence(through, l4));
        gline* pairs[2][2] = {{l[0], l[1]}, {l[2], l4}};
        if (symbolic) {
            auto* c = s.add(new SymGAngleCongruenceN(&s.k, 1));
            for (auto& pair : pairs) s.member(c, pair[0], pair[1], 1, 1);
            cls = c;
            return;
        }
        cls = s.add(new ganglecongruenceN(1));
        // The member, its dependency and its two angle edges are added in the order that Scene's
        // member uses, so both engines get graphs of the same shape and order.
        for (auto& pair : pairs) {
            auto* m = s.add(new gcongruenceangle(pair[0], pair[1], 1, 1));
            s.add(new gdependency(m, cls));
            for (gline* x : pair) s.add(new gangle(m, x, SCReal(0), false, true));
        }
    }
};

TEST(SymGCongruence, SeededAngleFiguresSolveAsTheNumericOnes) {
    std::mt19937 rng(4950);
    int solved = 0;
    for (int figure = 0; figure < 16; ++figure) {
        SCOPED_TRACE(figure);
        // One seed drawn per figure keeps a figure's numbers independent of how many draws the
        // others make.
        std::mt19937 seed(rng());
        AngleFigure numeric(seed, false);
        AngleFigure exact(seed, true);
        int status = numeric.s.engine.resolve_constraints();
        // The two solves must agree on failure as well as on success, so this comparison stands
        // before the skip.
        ASSERT_EQ(exact.s.engine.resolve_constraints(), status);
        if (status != 0 || !numeric.cls->known()) continue;
        ++solved;
        // The coefficients are compared without scaling, so the two lines must share the sign and
        // length of the normal as well as their place.
        s_line a = numeric.l4->as_line(), b = exact.l4->as_line();
        EXPECT_NEAR(a.normal.x.AsDouble(), b.normal.x.AsDouble(), 1e-9);
        EXPECT_NEAR(a.normal.y.AsDouble(), b.normal.y.AsDouble(), 1e-9);
        EXPECT_NEAR(a.c.AsDouble(), b.c.AsDouble(), 1e-9);
        auto* cls = dynamic_cast<SymGAngleCongruenceN*>(exact.cls);
        ASSERT_TRUE(cls->known());
        EXPECT_NEAR(Val(cls->m_angle), cls->common_angle().AsDouble(), 1e-12);
        EXPECT_NEAR(Fresh(cls->m_angle), cls->common_angle().AsDouble(), 1e-12);
        // The exact angle has been compared with its own class's number, cached and recomputed;
        // this compares it with the twin solved by the numeric classes.
        EXPECT_NEAR(Val(cls->m_angle), numeric.cls->common_angle().AsDouble(), 1e-12);
    }
    // At least 9 of the 16 figures must solve with a known angle, so that skipping cannot empty
    // the test.
    EXPECT_GT(solved, 8);
}

} // namespace
