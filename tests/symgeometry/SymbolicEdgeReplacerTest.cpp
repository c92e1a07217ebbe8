/*
 * Builds small figures of points, lines and circles in a constraint engine, applies one rewriting
 * rule to a known edge and checks the edge that takes its place. A test fills a Fig, calls ready()
 * once everything has joined, passes the edge to ApplyRule and then reads last_replacement().
 * Refusals are checked by comparing a Snapshot taken just before the call with one taken after it,
 * so a rule that fails must leave no trace. The last tests hand the whole engine to
 * SymbolicEdgeReplacer, which picks the edge and the rule itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "../geometry/GraphTestSupport.h"
#include "../geometry/RewriteTestSupport.h"
#include "algebra/SymScalarAngle.h"
#include "geometry/conobj.h"
#include "geometry/gcongruence.h"
#include "geometry/gmidpoint.h"
#include "geometry/gngon.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEquationEdges.h"
#include "symgeometry/SymIncidenceEdges.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/SymbolicEdgeReplacer.h"

using graph_test::Holder;
using graph_test::pt;
using rewrite_test::Snapshot;

namespace {

constexpr double kPi = std::numbers::pi;

// Wraps a plain floating-point number. half_pi() is built from SymPi instead, and the rectangle
// test relies on the difference: a number close to pi/2 is not accepted there as a right angle.
SymScalar num(double v) { return SymScalar(SCReal(v)); }
SymScalar half_pi() { return SymPi() / SymScalar(2); }
SymScalarAngle radians(SymScalar const& v) { return SymScalarAngle(v, false); }

// A figure in an engine: objects and edges join as the tests make them.
struct Fig {
    // Members are destroyed in reverse order, so the engine goes first and the holder, with
    // whatever it keeps, goes last. Keep this declaration above the engine.
    Holder h;
    constraint_engine engine;

    gpoint* point(double x, double y) { return add(h.point(x, y)); }
    gline* line(double a, double b, double c) { return add(h.line(a, b, c)); }
    // Returns the pointer with its own type, so an edge can be created, added and used in one
    // expression. Edges and other objects enter the engine through different calls, chosen here by
    // is_edge().
    template <class T>
    T* add(T* g) {
        h.keep(g);
        if (g->is_edge()) engine.add_no_display(g, false, false);
        else engine.add(g, false);
        return g;
    }
    gincidence* on(gobject* p, gobject* l) { return add(new SymIncidence(p, l)); }
    SymDistance* dist(gobject* a, gobject* b, SymScalar const& v) { return add(new SymDistance(a, b, v, true)); }
    // Flags set so that the directed angle from first to second is the value.
    SymAngle* angle(gobject* a, gobject* b, SymScalar const& v) {
        SymAngle* e = add(new SymAngle(a, b, radians(v)));
        e->set_flag_bits(gangle::kTurningSense);
        return e;
    }
    // Comes after the last object and edge has been added and before a rule is applied. Tests that
    // hide an edge set its eliminated bit after this call.
    void ready() { engine.reset_for_constraint_solution(0); }
};

// Gives NaN for an edge that carries no symbolic value. EXPECT_NEAR fails on NaN, so a replacement
// of the wrong kind shows up as a failure instead of a crash.
double value_of(edge* e) {
    auto* q = dynamic_cast<QuantitativeSymEdge*>(e);
    return q ? q->SymValue().RealValue().AsDouble() : std::nan("");
}

// ---- distances ----

TEST(SymbolicEdgeReplacer, CollinearPointsGiveTheOuterDistanceByTheirOrder) {
    // The positions choose the formula and pq and qr supply the numbers. With Q in the middle they
    // add, 4 + 3 = 7; with R in the middle the result is 4 - 3 = 1; with P in the middle it is qr
    // - pq, 4 - 3 = 1. When all three positions are 0 the last form is used and no absolute value
    // is taken, so 3 - 4 gives -1.
    struct Case {
        char const* what;
        double p, q, r; // positions along y = 0
        double pq, qr;
        double expected;
    } const cases[] = {
        {"Q between P and R", 0, 4, 7, 4, 3, 7},
        {"R between P and Q", 0, 4, 1, 4, 3, 1},
        {"P between Q and R", 3, 0, 4, 3, 4, 1},
        {"coincident points take s23 - s12", 0, 0, 0, 4, 3, -1},
    };
    for (Case const& c : cases) {
        Fig f;
        gpoint* p = f.point(c.p, 0);
        gpoint* q = f.point(c.q, 0);
        gpoint* r = f.point(c.r, 0);
        gline* l = f.line(0, 1, 0);
        for (gpoint* x : {p, q, r}) f.on(x, l);
        f.dist(p, q, num(c.pq));
        SymDistance* qr = f.dist(q, r, num(c.qr));
        f.ready();
        p_dp_dp_online_replacement_rule rule;
        // An ASSERT, not an EXPECT, because the replacement is dereferenced right after it and
        // there is none to rely on when the rule refuses.
        ASSERT_TRUE(rule.ApplyRule(&f.engine, qr)) << c.what;
        edge* e = rule.last_replacement();
        EXPECT_EQ(e->first(), p) << c.what;
        EXPECT_EQ(e->second(), r) << c.what;
        EXPECT_NEAR(value_of(e), c.expected, 1e-12) << c.what;
        // The rewritten edge is hidden by its eliminated state, while the edge that stands in for
        // it is marked temporary. The other known distance, PQ, is only read.
        EXPECT_TRUE(qr->eliminated()) << c.what;
        EXPECT_TRUE(e->temporary()) << c.what;
    }
}

// The replacement starts at the second point of the known distance and ends at the point which
// that distance leaves out. So M-E1 = 3 gives E1-E2 = 6, E1-E2 = 6 gives E2-M = 3, and E1-M = 3
// gives M-E2 = 3. The order in which the two ends are passed therefore matters.
TEST(SymbolicEdgeReplacer, MidpointDistancesDoubleAndHalve) {
    // Endpoints E1, E2 and midpoint M of the relation; the known distance
    // runs between the first two points named.
    struct Case {
        char const* what;
        int a, b; // 0 E1, 1 E2, 2 M
        double known;
        int other;
        double expected;
    } const cases[] = {
        {"midpoint to endpoint: twice to the other end", 2, 0, 3, 1, 6},
        {"endpoint to endpoint: half to the midpoint", 0, 1, 6, 2, 3},
        {"endpoint to midpoint: the same to the other end", 0, 2, 3, 1, 3},
    };
    for (Case const& c : cases) {
        Fig f;
        gpoint* pts[3] = {f.point(0, 0), f.point(6, 0), f.point(3, 0)};
        f.add(new gmidpoint(pts[0], pts[1], pts[2]));
        SymDistance* d = f.dist(pts[c.a], pts[c.b], num(c.known));
        f.ready();
        midpoint_distance_replacement_rule rule;
        ASSERT_TRUE(rule.ApplyRule(&f.engine, d)) << c.what;
        edge* e = rule.last_replacement();
        EXPECT_EQ(e->first(), pts[c.b]) << c.what;
        EXPECT_EQ(e->second(), pts[c.other]) << c.what;
        EXPECT_NEAR(value_of(e), c.expected, 1e-12) << c.what;
    }
}

// Q lies on both lines, so it is their crossing, and the distance P-Q can be traded for the
// distance from P to the other line. The value is the known length times the sine of the angle
// edge: 2 sin(pi/6) = 1 and 2 sin(7pi/6) = -1. The negative result must survive, since the sign
// tells the side of the line.
TEST(SymbolicEdgeReplacer, DistanceToTheCrossingBecomesASignedDistanceToTheLine) {
    for (auto [alpha, expected] : {std::pair{kPi / 6, 1.0}, std::pair{7 * kPi / 6, -1.0}}) {
        Fig f;
        gpoint* p = f.point(2, 0);
        gpoint* q = f.point(0, 0);
        gline* lb = f.line(0, 1, 0);
        // This normal puts the line through the origin at angle alpha to the x axis. Both values
        // of alpha give the same set of points, but with opposite normals.
        gline* la = f.line(-std::sin(alpha), std::cos(alpha), 0);
        f.on(p, lb);
        f.on(q, lb);
        f.on(q, la);
        SymDistance* d = f.dist(p, q, num(2));
        // The angle edge gets an exact multiple of pi; the floating-point alpha only places the
        // line and selects the case.
        SymScalar a = alpha < kPi ? SymPi() / SymScalar(6) : SymScalar(7) * SymPi() / SymScalar(6);
        f.add(new SymAngle(la, lb, radians(a)));
        f.ready();
        distpp_distpL_rule rule;
        ASSERT_TRUE(rule.ApplyRule(&f.engine, d)) << alpha;
        edge* e = rule.last_replacement();
        EXPECT_EQ(e->first(), p);
        EXPECT_EQ(e->second(), la);
        EXPECT_NEAR(value_of(e), expected, 1e-12) << alpha;
    }
}

// The rectangle (0,0) (4,0) (4,3) (0,3) with sides S12 S23 S34 S41; the
// angles named join consecutive sides.
struct Rectangle {
    Fig f;
    gpoint* v[4];
    gline* s[4];
    SymDistance* d12;

    // Each pair holds a side index i and the angle from side i to the next one, so index 3 joins
    // S41 back to S12. Sides without a pair get no angle edge, even though the coordinates always
    // form a rectangle.
    explicit Rectangle(std::vector<std::pair<int, SymScalar>> const& angles) {
        double xy[4][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
        for (int i = 0; i < 4; ++i) v[i] = f.point(xy[i][0], xy[i][1]);
        s[0] = f.line(0, 1, 0);
        s[1] = f.line(1, 0, -4);
        s[2] = f.line(0, 1, -3);
        s[3] = f.line(1, 0, 0);
        for (int i = 0; i < 4; ++i) {
            // Vertex i ends side i - 1 and begins side i. The index is written (i + 3) % 4 so that
            // vertex 0 gets side 3 and not -1.
            f.on(v[i], s[(i + 3) % 4]);
            f.on(v[i], s[i]);
        }
        for (auto const& [i, value] : angles) f.add(new SymAngle(s[i], s[(i + 1) % 4], radians(value)));
        d12 = f.dist(v[0], v[1], num(4));
        f.ready();
    }
};

// Any three right angles are enough, because the four angles of a quadrilateral add up to 2pi and
// the fourth follows. A corner given as 3pi/2 counts as well, being a right angle measured the
// other way round.
TEST(SymbolicEdgeReplacer, ThreeExactRightAnglesMakeARectangle) {
    // A plain number 5e-9 away from pi/2. In the last case it leaves just two exact right angles,
    // so that case must be refused like the one before it.
    SymScalar near = num(kPi / 2 + 5e-9);
    SymScalar three_half = SymScalar(3) * SymPi() / SymScalar(2);
    struct Case {
        char const* what;
        std::vector<std::pair<int, SymScalar>> angles;
        bool rectangle;
    } const cases[] = {
        {"three right angles", {{0, half_pi()}, {1, half_pi()}, {2, half_pi()}}, true},
        {"three right angles, one of them 3pi/2", {{0, half_pi()}, {1, three_half}, {3, half_pi()}}, true},
        {"two right angles", {{0, half_pi()}, {2, half_pi()}}, false},
        {"a near right angle does not count", {{0, half_pi()}, {1, near}, {2, half_pi()}}, false},
    };
    for (Case const& c : cases) {
        Rectangle r(c.angles);
        rectangle_side_length_replacement_rule rule;
        // The predicate is asked before ApplyRule can change the graph, and the rule must then
        // reach the same verdict.
        EXPECT_EQ(rectangle_side_length_replacement_rule::IsRectangle(r.s[0], r.s[1], r.s[2], r.s[3]), c.rectangle)
            << c.what;
        Snapshot before(r.f.engine);
        ASSERT_EQ(rule.ApplyRule(&r.f.engine, r.d12), c.rectangle) << c.what;
        if (!c.rectangle) {
            EXPECT_TRUE(Snapshot(r.f.engine) == before) << c.what;
            continue;
        }
        // The length of S12 passes to the opposite side S34, so the new edge joins the vertices
        // with indices 2 and 3 and keeps the value 4.
        edge* e = rule.last_replacement();
        EXPECT_EQ(e->first(), r.v[2]) << c.what;
        EXPECT_EQ(e->second(), r.v[3]) << c.what;
        EXPECT_NEAR(value_of(e), 4, 1e-12) << c.what;
    }
    // Within 1e-8 of a right angle numerically, but not one exactly.
    Rectangle r({{1, near}});
    EXPECT_FALSE(rectangle_side_length_replacement_rule::IsPerpendicular(r.s[1], r.s[2]));
    // These two sides are perpendicular by their coordinates, but no angle edge joins them in this
    // figure. The predicate goes by the edges and not by the positions, so it says no.
    EXPECT_FALSE(rectangle_side_length_replacement_rule::IsPerpendicular(r.s[0], r.s[1]));
}

// Segments AB and CD are congruent; the known distance runs between the
// points named.
TEST(SymbolicEdgeReplacer, CongruentSegmentsShareTheirLength) {
    struct Case {
        char const* what;
        // Indices into p: a and b are the ends of the known distance, c and d those expected of
        // the replacement. The last two are not read when the rule is expected to refuse.
        int a, b;
        bool applies;
        int c, d;
    } const cases[] = {
        {"AB known: CD takes it", 0, 1, true, 2, 3},
        {"DC known: AB takes it", 3, 2, true, 0, 1},
        {"AC is no segment of the congruence", 0, 2, false, 0, 0},
    };
    for (Case const& k : cases) {
        Fig f;
        gpoint* p[4] = {f.point(0, 0), f.point(5, 0), f.point(0, 2), f.point(3, 6)};
        // The coordinates agree with the congruence: B is 5 from A, and D - C is (3, 4), again of
        // length 5.
        auto* ab = f.add(new gsegment(p[0], p[1]));
        auto* cd = f.add(new gsegment(p[2], p[3]));
        f.add(new gcongruence4(ab, cd));
        SymDistance* d = f.dist(p[k.a], p[k.b], num(5));
        f.ready();
        congruent_distance_replacement_rule rule;
        Snapshot before(f.engine);
        ASSERT_EQ(rule.ApplyRule(&f.engine, d), k.applies) << k.what;
        if (!k.applies) {
            EXPECT_TRUE(Snapshot(f.engine) == before) << k.what;
            continue;
        }
        edge* e = rule.last_replacement();
        // Either order of the ends is accepted, unlike in the midpoint and collinear tests, which
        // fix it.
        EXPECT_TRUE((e->first() == p[k.c] && e->second() == p[k.d]) || (e->first() == p[k.d] && e->second() == p[k.c]))
            << k.what;
        EXPECT_NEAR(value_of(e), 5, 1e-12) << k.what;
    }
}

// Two relations are needed beside the distance: O is the centre of the circle and Q lies on it.
// The distance is then the radius, and (3, 4) is indeed 5 from the origin. The result is a radius
// edge on the circle in place of an edge between two points.
TEST(SymbolicEdgeReplacer, CentreToCircumferenceDistanceBecomesASymbolicRadius) {
    Fig f;
    gpoint* o = f.point(0, 0);
    gpoint* q = f.point(3, 4);
    auto* c = f.add(new gbasic_circle(s_circle(pt(0, 0), SCReal(5))));
    SymDistance* d = f.dist(o, q, num(5));
    f.add(new gconcentric(o, c));
    f.on(q, c);
    f.ready();
    sym_replace_dist_between_center_and_circumference_point rule;
    ASSERT_TRUE(rule.ApplyRule(&f.engine, d));
    auto* r = dynamic_cast<SymRadius*>(rule.last_replacement());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->first(), c);
    EXPECT_NEAR(r->value().AsDouble(), 5, 1e-12);
}

// Rules that read a symbolic value refuse a plain numeric edge and leave
// the graph as it was.
TEST(SymbolicEdgeReplacer, PlainNumericEdgesAreRefusedWithTheGraphRestored) {
    {
        Fig f;
        gpoint* o = f.point(0, 0);
        gpoint* q = f.point(3, 4);
        auto* c = f.add(new gbasic_circle(s_circle(pt(0, 0), SCReal(5))));
        // The figure of the radius test, with a gdistance and a gincidence where that test has
        // symbolic edges. The pattern is present, so the refusal comes from the kind of the edges.
        auto* d = f.add(new gdistance(o, q, SCReal(5)));
        f.add(new gconcentric(o, c));
        f.add(new gincidence(q, c));
        f.ready();
        Snapshot before(f.engine);
        sym_replace_dist_between_center_and_circumference_point rule;
        EXPECT_FALSE(rule.ApplyRule(&f.engine, d));
        EXPECT_TRUE(Snapshot(f.engine) == before);
        // The replacer searches the whole engine, so it also gets the chance to start from another
        // edge; it must still find nothing to rewrite.
        SymbolicEdgeReplacer replacer;
        EXPECT_FALSE(replacer.ReplaceEdge(&f.engine));
        EXPECT_TRUE(Snapshot(f.engine) == before);
    }
    {
        // The first collinear case again, with Q at 4 between P at 0 and R at 7, now made of plain
        // numeric edges. The angle to an extra line adds one more numeric edge for the replacer to
        // pass over.
        Fig f;
        gpoint* p = f.point(0, 0);
        gpoint* q = f.point(4, 0);
        gpoint* r = f.point(7, 0);
        gline* l = f.line(0, 1, 0);
        for (gpoint* x : {p, q, r}) f.add(new gincidence(x, l));
        f.add(new gdistance(p, q, SCReal(4)));
        auto* qr = f.add(new gdistance(q, r, SCReal(3)));
        f.add(new gangle(l, f.line(1, 0, 0), SCReal(kPi / 2), false, true));
        f.ready();
        Snapshot before(f.engine);
        p_dp_dp_online_replacement_rule rule;
        EXPECT_FALSE(rule.ApplyRule(&f.engine, qr));
        EXPECT_TRUE(Snapshot(f.engine) == before);
        SymbolicEdgeReplacer replacer;
        EXPECT_FALSE(replacer.ReplaceEdge(&f.engine));
        EXPECT_TRUE(Snapshot(f.engine) == before);
    }
}

// ---- angles and directions ----

// L0 carries a point so that it can be built again once an angle is hidden.
struct ThreeLines {
    Fig f;
    gline* l0;
    gline* l1;
    gline* l2;
    SymAngle* a01;
    SymAngle* a02;

    ThreeLines(SymScalar const& v01, SymScalar const& v02) {
        l0 = f.line(0, 1, 0);
        // The lines stay where they are while the angle values change from case to case, so the
        // expected results follow from the values and not from the coordinates.
        l1 = f.line(1, 1, 0);
        l2 = f.line(1, 0, 0);
        f.on(f.point(0, 0), l0);
        a01 = f.angle(l0, l1, v01);
        a02 = f.angle(l0, l2, v02);
        f.ready();
    }
};

// L0 is the line both angles share. Read backwards, the first angle gives L1 to L0 as 2pi - v01,
// and adding v02 leads on to L2. A sum above 2pi loses one turn, but 3pi/2 + pi/2 is exactly 2pi
// and is kept, so a result is not limited to values below a full turn.
TEST(SymbolicEdgeReplacer, TwoAnglesFromOneLineGiveTheAngleBetweenTheOthers) {
    struct Case {
        char const* what;
        SymScalar v01, v02;
        double expected; // directed from L1 to L2
    } const cases[] = {
        // L1 to L0 is 5pi/3, L0 to L2 is pi/2: 13pi/6 less a turn.
        {"a sum past a whole turn is reduced", SymPi() / SymScalar(3), half_pi(), kPi / 6},
        {"a sum of exactly a whole turn stays", half_pi(), half_pi(), 2 * kPi},
        {"a sum below a turn stays", SymScalar(2) * SymPi() / SymScalar(3), SymPi() / SymScalar(4),
         4 * kPi / 3 + kPi / 4},
    };
    for (Case const& c : cases) {
        ThreeLines t(c.v01, c.v02);
        line_angle_angle_replacement_rule rule;
        ASSERT_TRUE(rule.ApplyRule(&t.f.engine, t.a02)) << c.what;
        auto* a = dynamic_cast<SymAngle*>(rule.last_replacement());
        ASSERT_NE(a, nullptr) << c.what;
        EXPECT_EQ(a->first(), t.l1) << c.what;
        EXPECT_EQ(a->second(), t.l2) << c.what;
        EXPECT_EQ(a->flags(), gangle::kTurningSense) << c.what;
        EXPECT_NEAR(value_of(a), c.expected, 1e-12) << c.what;
        // The edge also carries a plain numeric value, which has to agree with the symbolic one
        // checked just above.
        EXPECT_NEAR(a->value().AsDouble(), c.expected, 1e-12) << c.what;
    }
    // The other angle hidden: the pattern matches, the check refuses.
    ThreeLines t(half_pi(), half_pi());
    t.a01->set_state_bit(gobject::kBitEliminated, true);
    // Taken after the bit is set, so that the hidden angle belongs to the state the refusal must
    // preserve.
    Snapshot before(t.f.engine);
    line_angle_angle_replacement_rule rule;
    EXPECT_FALSE(rule.ApplyRule(&t.f.engine, t.a02));
    EXPECT_TRUE(Snapshot(t.f.engine) == before);
}

// The direction of L0 is pi/2 and the angle from L0 to L1 is pi/2, so L1 gets direction pi. The
// unit vector kept with it must follow: (cos pi, sin pi) is (-1, 0). With the angle hidden there
// is nothing to cross and the rule refuses.
TEST(SymbolicEdgeReplacer, ADirectionCrossesAKnownAngle) {
    for (bool hidden_angle : {false, true}) {
        Fig f;
        gline* l0 = f.line(1, 0, 0);
        gline* l1 = f.line(0, 1, 0);
        f.on(f.point(0, 0), l0);
        SymAngle* a = f.angle(l0, l1, half_pi());
        auto* d = f.add(new SymDirection(l0, half_pi(), false));
        f.ready();
        if (hidden_angle) a->set_state_bit(gobject::kBitEliminated, true);
        Snapshot before(f.engine);
        l_angle_direction_rule rule;
        ASSERT_EQ(rule.ApplyRule(&f.engine, d), !hidden_angle);
        if (hidden_angle) {
            EXPECT_TRUE(Snapshot(f.engine) == before);
            continue;
        }
        auto* nd = dynamic_cast<SymDirection*>(rule.last_replacement());
        ASSERT_NE(nd, nullptr);
        EXPECT_EQ(nd->first(), l1);
        EXPECT_NEAR(value_of(nd), kPi, 1e-12);
        EXPECT_NEAR(nd->direction().x.AsDouble(), -1, 1e-12);
        EXPECT_NEAR(nd->direction().y.AsDouble(), 0, 1e-12);
        EXPECT_FALSE(nd->reverse());
    }
}

// La and Lb both pass through P and Q, so they are the same line and an angle from La to Lc holds
// from Lb too. If their normals point opposite ways a half turn is added, pi/3 + pi = 4pi/3, and
// the flags record it.
TEST(SymbolicEdgeReplacer, AnAngleMovesToTheLineThroughTheSameTwoPoints) {
    struct Case {
        char const* what;
        double lb_b; // Lb is y = 0 with normal (0, lb_b)
        bool shared_edge;
        bool applies;
        unsigned flags;
        double directed; // from Lb to Lc
    } const cases[] = {
        {"same orientation", 1, false, true, gangle::kTurningSense, kPi / 3},
        {"opposite orientation adds a half turn", -1, false, true, gangle::kTurningSense | gangle::kSameDirection,
         4 * kPi / 3},
        {"Lb and Lc already joined", 1, true, false, 0, 0},
    };
    for (Case const& c : cases) {
        Fig f;
        gpoint* p = f.point(0, 0);
        gpoint* q = f.point(1, 0);
        gline* la = f.line(0, 1, 0);
        gline* lb = f.line(0, c.lb_b, 0);
        gline* lc = f.line(1, 1, 0);
        f.on(p, la);
        f.on(p, lb);
        f.on(q, la);
        f.on(q, lb);
        SymAngle* a = f.angle(la, lc, SymPi() / SymScalar(3));
        // Lb and Lc then already have an edge between them, and the rule must not add a second
        // one.
        if (c.shared_edge) f.angle(lb, lc, SymPi() / SymScalar(3));
        f.ready();
        Snapshot before(f.engine);
        angle_to_same_line_replacement_rule rule;
        ASSERT_EQ(rule.ApplyRule(&f.engine, a), c.applies) << c.what;
        if (!c.applies) {
            EXPECT_TRUE(Snapshot(f.engine) == before) << c.what;
            continue;
        }
        auto* na = dynamic_cast<SymAngle*>(rule.last_replacement());
        ASSERT_NE(na, nullptr) << c.what;
        EXPECT_EQ(na->first(), lb) << c.what;
        EXPECT_EQ(na->second(), lc) << c.what;
        EXPECT_EQ(na->flags(), c.flags) << c.what;
        // Read through GetDirectedAngle because the flags take part in the result; the stored
        // value alone does not say which way the angle is measured.
        EXPECT_NEAR(na->GetDirectedAngle(lb, lc).RealValue().AsDouble(), c.directed, 1e-12) << c.what;
    }
}

// ---- incidences ----

TEST(SymbolicEdgeReplacer, ALineThroughACentrePassesThroughTheCircle) {
    struct Case {
        char const* what;
        bool shared_edge;
        bool clear_fixed_distance;
        bool applies;
    } const cases[] = {
        {"centre on the line", false, false, true},
        {"circle and line already joined", true, false, false},
        {"the centre's fixed-distance bit cleared", false, true, false},
    };
    for (Case const& c : cases) {
        Fig f;
        gpoint* p = f.point(0, 0);
        auto* circle = f.add(new gbasic_circle(s_circle(pt(0, 0), SCReal(2))));
        gline* l = f.line(0, 1, 0);
        f.add(new gconcentric(p, circle));
        gincidence* on = f.on(p, l);
        // The existing edge is a tangency, while the rule would add an incidence. It blocks the
        // rule all the same.
        if (c.shared_edge) f.add(new SymTangency(circle, l));
        if (c.clear_fixed_distance) p->set_state_bit(gobject::kBitRadiusFixed, false);
        f.ready();
        Snapshot before(f.engine);
        c_concentric_incidentl_rule rule;
        ASSERT_EQ(rule.ApplyRule(&f.engine, on), c.applies) << c.what;
        if (!c.applies) {
            EXPECT_TRUE(Snapshot(f.engine) == before) << c.what;
            continue;
        }
        auto* e = dynamic_cast<SymIncidence*>(rule.last_replacement());
        ASSERT_NE(e, nullptr) << c.what;
        EXPECT_EQ(e->first(), circle);
        EXPECT_EQ(e->second(), l);
    }
}

// A midpoint lies on the line through its ends. Given E1 on L, the rule looks for E2 on L and then
// puts M on L in place of E1. If M is on L already, the new edge would be a duplicate and the rule
// refuses.
TEST(SymbolicEdgeReplacer, ALineThroughTwoPointsOfAMidpointCarriesTheThird) {
    for (bool shared_edge : {false, true}) {
        Fig f;
        gpoint* e1 = f.point(0, 0);
        gpoint* e2 = f.point(4, 0);
        gpoint* m = f.point(2, 0);
        f.add(new gmidpoint(e1, e2, m));
        gline* l = f.line(0, 1, 0);
        gincidence* first = f.on(e1, l);
        f.on(e2, l);
        if (shared_edge) f.on(m, l);
        f.ready();
        Snapshot before(f.engine);
        midpoint_online_replacement_rule rule;
        ASSERT_EQ(rule.ApplyRule(&f.engine, first), !shared_edge);
        if (shared_edge) {
            EXPECT_TRUE(Snapshot(f.engine) == before);
            continue;
        }
        edge* e = rule.last_replacement();
        EXPECT_EQ(e->first(), m);
        EXPECT_EQ(e->second(), l);
    }
}

// The point has fixed coordinates (0, 5) and the line is x = 0, so the incidence adds nothing once
// both are fixed. The two runs differ only in the last argument of the line equation, and that
// alone decides whether the rule applies.
TEST(SymbolicEdgeReplacer, AnAxisIncidenceWithFixedCoordinatesIsOnlyHidden) {
    for (bool axis : {true, false}) {
        Fig f;
        gline* l = f.line(1, 0, 0);
        gpoint* p = f.point(0, 5);
        f.add(new gcoordinates(p, s_vector(SCReal(0), SCReal(5))));
        gincidence* on = f.on(p, l);
        f.add(new SymLineEquation(l, SymLine(), SymScalar(0), axis));
        f.ready();
        int members = f.engine.members().count();
        Snapshot before(f.engine);
        remove_axes_incidence_with_compatible_coordinates_rule rule;
        ASSERT_EQ(rule.ApplyRule(&f.engine, on), axis);
        if (!axis) {
            EXPECT_TRUE(Snapshot(f.engine) == before);
            continue;
        }
        // Success does not imply a replacement: this rule returns true and leaves the pointer
        // null. The member count shows that the hidden edge stays in the engine and nothing joins
        // it.
        EXPECT_EQ(rule.last_replacement(), nullptr);
        EXPECT_TRUE(on->eliminated());
        EXPECT_EQ(f.engine.members().count(), members);
    }
}

// ---- the replacer ----

TEST(SymbolicEdgeReplacer, TheFirstRewritableEdgeInMemberOrderIsRewrittenByTheFirstRule) {
    // A duplicate direction on L1: the direction rule's replacement is
    // refused and everything, the hidden edge included, comes back.
    {
        Fig f;
        gline* l0 = f.line(1, 0, 0);
        gline* l1 = f.line(0, 1, 0);
        f.on(f.point(0, 0), l0);
        f.angle(l0, l1, half_pi());
        auto* d = f.add(new SymDirection(l0, half_pi(), false));
        // The rule would derive pi/2 + pi/2 = pi for L1, which is the direction this edge already
        // gives it.
        f.add(new SymDirection(l1, SymPi(), false));
        f.ready();
        Snapshot before(f.engine);
        l_angle_direction_rule rule;
        EXPECT_FALSE(rule.ApplyRule(&f.engine, d));
        EXPECT_TRUE(Snapshot(f.engine) == before);
    }
    // Nothing to rewrite, non-edges, eliminated and deleted edges offered: unchanged.
    {
        Fig f;
        gpoint* p = f.point(0, 0);
        gpoint* q = f.point(4, 0);
        gpoint* r = f.point(7, 0);
        gline* l = f.line(0, 1, 0);
        for (gpoint* x : {p, q, r}) f.on(x, l);
        SymDistance* pq = f.dist(p, q, num(4));
        SymDistance* qr = f.dist(q, r, num(3));
        f.ready();
        // Each distance is withdrawn in a different way, one eliminated and one marked deleted.
        // The collinear rule needs both, and neither may be used as its starting edge.
        pq->set_state_bit(gobject::kBitEliminated, true);
        qr->set_edit_state(gobject::kDeleted);
        Snapshot before(f.engine);
        SymbolicEdgeReplacer replacer;
        EXPECT_FALSE(replacer.ReplaceEdge(&f.engine));
        EXPECT_TRUE(Snapshot(f.engine) == before);
        // The same figure and the same replacer go on from here, so a refused call must leave the
        // replacer usable.
        qr->set_edit_state(gobject::kUnchanged);
        pq->set_state_bit(gobject::kBitEliminated, false);
        // Now both distances are offered; PQ comes first in member order and
        // its swapped order matches the collinear rule with P2 = Q, P3 = P.
        ASSERT_TRUE(replacer.ReplaceEdge(&f.engine));
        // One call rewrites one edge. PQ is hidden, while QR, which the rule also reads, stays
        // visible.
        EXPECT_TRUE(pq->eliminated());
        EXPECT_FALSE(qr->eliminated());
    }
}

} // namespace
