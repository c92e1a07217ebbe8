// Congruence vertices: pair congruences and their steps, congruence classes
// of segments and angles with their shared-object rewrite, and the steps that
// seat a member or compute a class's common value.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "GraphTestSupport.h"
#include "geometry/conobjCongruence.h"
#include "geometry/edge.h"
#include "geometry/edgeEquation.h"
#include "geometry/gcongruence.h"

using namespace graph_test;

namespace {

::testing::AssertionResult At(s_point p, double x, double y, double tolerance = 1e-12) {
    // The tolerance applies to x and y separately, and a coordinate that is not a number fails
    // both comparisons and so reports a mismatch.
    double px = p.x.AsDouble(), py = p.y.AsDouble();
    if (std::fabs(px - x) <= tolerance && std::fabs(py - y) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << px << ", " << py << ") instead of (" << x << ", " << y << ")";
}

// Passing true asks for the step to be built, and the raw pointer goes straight into a unique_ptr,
// so the test owns it. Null means that nothing matched.
std::unique_ptr<construction> Made(gobject* v) {
    construction* step = nullptr;
    if (!v->match_construction(step, true)) return nullptr;
    return std::unique_ptr<construction>(step);
}

// The engine is declared after the holder, so it is destroyed first. Keep that order, because the
// engine works on objects that were handed to the holder.
struct Figure {
    Holder h;
    constraint_engine engine;
    gpoint* point(double x, double y) {
        gpoint* p = h.point(x, y);
        engine.add(p, false);
        return p;
    }
    // This puts the segment into the graph as well. A test that wants it kept alive but outside
    // the graph calls h.keep directly, as SegmentClassSolvesInAnEngine does.
    gsegment* segment(gpoint* a, gpoint* b) {
        gsegment* s = h.keep(new gsegment(a, b));
        engine.add(s, false);
        return s;
    }
    template <class T>
    T* add(T* g) {
        h.keep(g);
        engine.add(g, false);
        return g;
    }
    // A member joined to its class and to its segment's ends, as the geometry engine makes it.
    gcongruencesegment* member(gcongruenceN* cls, gsegment* s) {
        // The vertex goes into the engine before the edges that join it. The distances start at 0
        // as placeholders; the construction steps write the real lengths into them.
        auto* m = add(new gcongruencesegment(s));
        add(new gdependency(m, cls));
        add(new gdistance(m, s->point1(), SCReal(0)));
        add(new gdistance(m, s->point2(), SCReal(0)));
        return m;
    }
    // The signs s1 and s2 orient the two lines within the member. The angle edges to those lines
    // start at 0, and a step fills in the value later.
    gcongruenceangle* member(ganglecongruenceN* cls, gline* a, gline* b, int s1, int s2) {
        auto* m = add(new gcongruenceangle(a, b, s1, s2));
        add(new gdependency(m, cls));
        add(new gangle(m, a, SCReal(0), false, false));
        add(new gangle(m, b, SCReal(0), false, false));
        return m;
    }
};

// Also with both segments turned round on their lines after the congruence joined their ends.
TEST(PairCongruence, FourPointCongruenceSeatsTheEliminatedEnd) {
    // length is what the eliminated end's edge must receive, namely the length of the other
    // segment, and (x, y) is the end that stays put. Eliminating A0 gives |B| = 4 measured from A1
    // = (3, 0).
    struct Row {
        int eliminated; // A0, A1, B0, B1
        double length, x, y;
        bool turned;
    } const rows[] = {{0, 4, 3, 0, false}, {1, 4, 0, 0, false}, {2, 3, 5, 9, false},
                      {3, 3, 5, 5, false}, {0, 4, 3, 0, true},  {3, 3, 5, 5, true}};
    // Elimination changes the graph, so each row builds its own figure.
    for (Row const& r : rows) {
        Figure f;
        // The lengths differ, |A| = 3 and |B| = 4, so an edge given its own segment's length would
        // be noticed.
        gpoint* ends[4] = {f.point(0, 0), f.point(3, 0), f.point(5, 5), f.point(5, 9)};
        gsegment* a = f.segment(ends[0], ends[1]);
        gsegment* b = f.segment(ends[2], ends[3]);
        auto* g = As<gcongruence4>(f.engine.add_congruence(a, b));
        ASSERT_NE(g, nullptr);
        ASSERT_EQ(g->type(), kTypeCongruence4);
        // The turn comes after add_congruence has joined the ends, so partners and edges must
        // still be found correctly when the segments list their ends the other way round.
        if (r.turned) {
            a->reverse_direction();
            b->reverse_direction();
        }
        f.engine.reset_for_constraint_solution(0);
        EXPECT_EQ(g->graph_degree(), 4);
        construction* none = nullptr;
        // With the four end edges still in place there is no step, even when the call merely asks
        // whether one exists.
        EXPECT_FALSE(g->match_construction(none, false));
        // The edge is fetched before it is eliminated because the step will write its result into
        // this same object.
        edge* e = g->get_connecting_edge(ends[r.eliminated]);
        ASSERT_NE(e, nullptr);
        f.engine.eliminate_object(e, 0);
        EXPECT_EQ(g->graph_degree(), 3);
        std::unique_ptr<construction> step = Made(g);
        ASSERT_NE(dynamic_cast<construct_congruence_endpoint*>(step.get()), nullptr) << r.eliminated;
        step->prepare_construction();
        EXPECT_NEAR(e->value().AsDouble(), r.length, 1e-12) << r.eliminated;
        // The congruence takes the position of the end that remains. Together with the edge's
        // value this describes a circle for the missing end: for row 0, radius 4 about (3, 0).
        EXPECT_TRUE(At(g->as_point(), r.x, r.y)) << r.eliminated;
        EXPECT_EQ(g->defining_gpoint(), g->partner(ends[r.eliminated])) << r.eliminated;
        EXPECT_EQ(step->output().get(), e);
        // The ends may be given in either order, but they must belong to one segment: A0 with B0
        // is refused below.
        EXPECT_TRUE(g->constrains_segment(ends[1], ends[0]));
        EXPECT_FALSE(g->constrains_segment(ends[0], ends[2]));
    }
}

TEST(PairCongruence, SharedPointCongruenceStepsAndPartner) {
    Figure f;
    gpoint* s = f.point(0, 0);
    gpoint* a = f.point(4, 0);
    gpoint* b = f.point(0, 2);
    gsegment* sa = f.segment(s, a);
    gsegment* sb = f.segment(s, b);
    // The segments have S in common, so three points are enough and a gcongruence3 comes back
    // instead of the four-point vertex.
    auto* g = As<gcongruence3>(f.engine.add_congruence(sa, sb));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->type(), kTypeCongruence3);
    // A far end is paired with S, while S itself is paired with the first far end; asking for the
    // partner of S therefore says nothing about B.
    EXPECT_EQ(g->partner(a), s);
    EXPECT_EQ(g->partner(s), a) << "never the second far end";
    EXPECT_EQ(g->partner(b), s);

    f.engine.reset_for_constraint_solution(0);
    EXPECT_EQ(g->graph_degree(), 3);
    construction* none = nullptr;
    EXPECT_FALSE(g->match_construction(none, false));
    // The incidence first: the congruence becomes the perpendicular bisector of A and B.
    f.engine.eliminate_object(g->get_connecting_edge(s), 0);
    std::unique_ptr<construction> step = Made(g);
    ASSERT_NE(dynamic_cast<construct_congruence_midpoint*>(step.get()), nullptr);
    step->prepare_construction();
    s_line line = g->as_line();
    s_line expected = perpendicular_bisector(pt(4, 0), pt(0, 2), s_line());
    // The components are compared with their signs, so the direction of the line is fixed by this
    // test and not just its position.
    EXPECT_NEAR(line.normal.x.AsDouble(), expected.normal.x.AsDouble(), 1e-15);
    EXPECT_NEAR(line.normal.y.AsDouble(), expected.normal.y.AsDouble(), 1e-15);
    EXPECT_NEAR(line.c.AsDouble(), expected.c.AsDouble(), 1e-15);
    // A line has no point it was measured from, in contrast to the endpoint step, which records
    // one.
    EXPECT_EQ(g->defining_gpoint(), nullptr);

    // The first far end's distance: it gets |SB| and the congruence the position of S.
    Figure f2;
    s = f2.point(1, 1);
    a = f2.point(5, 1);
    b = f2.point(1, 4);
    auto* g2 = As<gcongruence3>(f2.engine.add_congruence(f2.segment(s, a), f2.segment(s, b)));
    f2.engine.reset_for_constraint_solution(0);
    // The pointer is kept across the elimination because the step stores its length in this edge,
    // which is read again below.
    edge* to_a = g2->get_connecting_edge(a);
    f2.engine.eliminate_object(to_a, 0);
    step = Made(g2);
    ASSERT_NE(dynamic_cast<construct_congruence_endpoint*>(step.get()), nullptr);
    step->prepare_construction();
    // The lengths are |SA| = 4 and |SB| = 3, so A's edge receives 3, the length that A has to take
    // over.
    EXPECT_NEAR(to_a->value().AsDouble(), 3, 1e-12);
    EXPECT_TRUE(At(g2->as_point(), 1, 1));
    EXPECT_EQ(g2->defining_gpoint(), s);
    // Provisional values: through the distance edges the position of S, through the incidence the bisector.
    g2->value().set_point(pt(9, 9));
    // The value was set to (9, 9) just before, so finding S here shows that the call rewrote it.
    g2->prepare_contents(g2->get_connecting_edge(b));
    EXPECT_TRUE(At(g2->as_point(), 1, 1));
}

// There is no engine here: the steps are built by hand and run directly on their objects, which
// keeps matching and planning out of the result.
TEST(CongruenceStep, EndpointAndMidpointValues) {
    Holder h;
    gpoint* p = h.point(0, 0);
    gpoint* q = h.point(3, 4);
    gpoint* c = h.point(7, 8);
    gpoint* s = h.point(1, 0);
    SCGObject a_seg(new gsegment(s, p)), b_seg(new gsegment(s, q));
    SCGObject g(new gcongruence3(As<gsegment>(a_seg.get()), As<gsegment>(b_seg.get()), s));
    auto* congruence = As<gcongruence3>(g.get());
    auto* e = h.keep(new gdistance(p, congruence, SCReal(0)));
    // The length is measured between p and q, |PQ| = 5, while c supplies the position. The three
    // are unrelated points here, so a mix-up of the roles would show.
    construct_congruence_endpoint endpoint(p, q, c, e, congruence);
    endpoint.prepare_construction();
    EXPECT_NEAR(e->value().AsDouble(), 5, 1e-15);
    EXPECT_TRUE(At(congruence->as_point(), 7, 8));
    EXPECT_EQ(congruence->defining_gpoint(), c);
    EXPECT_TRUE(endpoint.output_exists());
    // Missing input: the edge's value and the congruence no longer exist.
    q->set_exists_bits(false);
    // This call takes account of missing inputs, where prepare_construction was used above for
    // inputs known to exist. Output that existed before the run is still reported by
    // output_existed.
    endpoint.perhaps_do_construction();
    EXPECT_FALSE(e->value_exists());
    EXPECT_FALSE(congruence->state_bit(gobject::kBitExists));
    EXPECT_FALSE(endpoint.output_exists());
    EXPECT_TRUE(endpoint.output_existed());

    gpoint* a = h.point(0, 0);
    gpoint* b = h.point(2, 0);
    construct_congruence_midpoint midpoint(a, b, congruence);
    midpoint.prepare_construction();
    s_line line = congruence->as_line();
    // For (0, 0) and (2, 0) the bisector is x = 1, stored as normal (1, 0) and constant -1.
    EXPECT_NEAR(line.normal.x.AsDouble(), 1, 1e-15);
    EXPECT_NEAR(line.normal.y.AsDouble(), 0, 1e-15);
    EXPECT_NEAR(line.c.AsDouble(), -1, 1e-15);
    EXPECT_EQ(congruence->previous_value().kind(), kTypePoint) << "the previous value is the point before";
    // Both existence flags were cleared by the failed endpoint step, and a successful step has to
    // set them again.
    EXPECT_TRUE(congruence->value_exists() && congruence->state_bit(gobject::kBitExists));
}

TEST(CongruenceClass, SharedPointRewriteGivesModeOneAndTwo) {
    // Two members give mode 1 and three give mode 2; the assertions on members - 1 rely on that.
    for (int members : {2, 3}) {
        std::string label = std::to_string(members) + " members";
        Figure f;
        gpoint* p = f.point(0, 0);
        gpoint* ends[3] = {f.point(2, 0), f.point(0, 3), f.point(-1, -1)};
        auto* cls = f.add(new gcongruenceN(7));
        // The shared point is passed first, so point2 of these segments is the far end, which the
        // checks below depend on.
        for (int i = 0; i < members; ++i) f.member(cls, f.segment(p, ends[i]));
        // The rewrite takes place during this reset, so mode and pairs are read after it.
        f.engine.reset_for_constraint_solution(0);
        EXPECT_EQ(cls->mode(), members - 1) << label;
        gcongruencesegment* first = cls->paired(0);
        gcongruencesegment* second = cls->paired(1);
        ASSERT_TRUE(first && second) << label;
        // The pair splits the work at P: the first member keeps its edge and stands for the
        // bisector, while the second loses its edge to P.
        EXPECT_TRUE(first->bisection_flag(p)) << label;
        EXPECT_FALSE(second->bisection_flag(p)) << label;
        EXPECT_TRUE(second->get_connecting_edge(p)->eliminated()) << label;
        // The dependency on the class counts 2 and the remaining distance 1.
        EXPECT_EQ(second->graph_degree(), 3) << label;
        EXPECT_FALSE(second->one_end_placement_allowed()) << label;
        construction* none = nullptr;
        // A member with one edge left does get a step in a class that was not rewritten (see
        // MatchingOfClassAndMembers). Here it is refused, and the step pointer stays null.
        EXPECT_FALSE(second->match_construction(none, true)) << label;
        EXPECT_EQ(none, nullptr);
        if (members == 3) {
            EXPECT_TRUE(cls->paired(2)->bisection_flag(p)) << label;
            // In mode 2 the bisection partner of P is the first other member with P as an end.
            gpoint* x = cls->get_bisection_point(p, first);
            // Which of the other two members is found first is not fixed by the test, so either
            // far end is accepted.
            EXPECT_TRUE(x == second->segment()->point2() || x == cls->paired(2)->segment()->point2()) << label;
        } else {
            EXPECT_EQ(cls->get_bisection_point(p, first), second->segment()->point2()) << label;
            gpoint* own_far_end = first->segment()->point2();
            // Just the shared end has a bisection partner; the member's own far end gives null.
            EXPECT_EQ(cls->get_bisection_point(own_far_end, first), nullptr) << label;
        }
        // A new plan forgets and redoes the rewrite.
        f.engine.reset_for_constraint_solution(0);
        // The second reset must reach the same mode as the first, so the edge eliminated by the
        // earlier rewrite may not stand in the way of the new one.
        EXPECT_EQ(cls->mode(), members - 1) << label;
        EXPECT_FALSE(cls->known());
    }
    // Without a shared end nothing is rewritten.
    Figure f;
    auto* cls = f.add(new gcongruenceN(1));
    f.member(cls, f.segment(f.point(0, 0), f.point(1, 0)));
    f.member(cls, f.segment(f.point(0, 1), f.point(1, 1)));
    f.engine.reset_for_constraint_solution(0);
    EXPECT_EQ(cls->mode(), 0);
    // In mode 0 the lookup returns null, so code that asks for a partner has to expect that.
    EXPECT_EQ(cls->get_bisection_point(As<gpoint>(cls->paired(0)->object(0)), cls->paired(0)), nullptr);
}

TEST(CongruenceClass, MatchingOfClassAndMembers) {
    Figure f;
    auto* cls = f.add(new gcongruenceN(1));
    gpoint* a = f.point(1, 1);
    gpoint* b = f.point(4, 5);
    gcongruencesegment* m = f.member(cls, f.segment(a, b));
    f.engine.reset_for_constraint_solution(0);
    // The dependency counts 2 and the two distances 1 each, which makes 4. The class sees just the
    // dependency, hence its degree 2.
    EXPECT_EQ(m->graph_degree(), 4);
    EXPECT_EQ(cls->graph_degree(), 2);
    construction* none = nullptr;
    EXPECT_FALSE(m->match_construction(none, false));
    // One member left: the class step computes the common length from it.
    std::unique_ptr<construction> step = Made(cls);
    // seg and place below point into the object owned by step, so they become invalid once step is
    // assigned again.
    auto* seg = dynamic_cast<construct_congruenceN_seg*>(step.get());
    ASSERT_NE(seg, nullptr);
    EXPECT_TRUE(step->seek_early_resolution());
    step->prepare_construction();
    // The segment from (1, 1) to (4, 5) measures sqrt(9 + 16) = 5.
    EXPECT_NEAR(cls->common_length().AsDouble(), 5, 1e-15);
    EXPECT_TRUE(cls->known());

    // One distance gone: the member places that end from the other one.
    f.engine.eliminate_object(a, 0);
    EXPECT_EQ(m->graph_degree(), 3);
    step = Made(m);
    auto* place = dynamic_cast<construct_congruence_segment*>(step.get());
    ASSERT_NE(place, nullptr);
    cls->set_known(true);
    // 2.5 is deliberately not the measured length 5: finding it on the edge shows that a known
    // class length is used as it stands instead of being measured again.
    cls->set_common_length(SCReal(2.5));
    step->prepare_construction();
    edge* to_a = m->get_connecting_edge(a);
    EXPECT_NEAR(to_a->value().AsDouble(), 2.5, 1e-15);
    // The member takes the position of B, the end that is still joined, so A is sought at distance
    // 2.5 from (4, 5).
    EXPECT_TRUE(At(m->as_point(), 4, 5));
    EXPECT_EQ(m->defining_gpoint(), b);
    EXPECT_EQ(step->output().get(), to_a);

    // Both constraint edges gone: the dependency is e1.
    f.engine.eliminate_object(b, 0);
    EXPECT_EQ(m->graph_degree(), 2);
    step = Made(m);
    // Degree 2 is the dependency alone, and the same kind of step still applies.
    EXPECT_NE(dynamic_cast<construct_congruence_segment*>(step.get()), nullptr);
    // The class lost its member: degree 0, an early null step.
    f.engine.eliminate_object(m, 0);
    EXPECT_EQ(cls->graph_degree(), 0);
    step = Made(cls);
    // A class without members still matches, so the plan can dispose of it instead of being left
    // with a vertex that has no step.
    ASSERT_NE(step, nullptr);
    EXPECT_TRUE(step->seek_early_resolution());
}

TEST(CongruenceClass, SegmentStepsWithoutKnownLengthAndBisectors) {
    Figure f;
    auto* cls = f.add(new gcongruenceN(3));
    gpoint* p = f.point(0, 0);
    gpoint* q = f.point(2, 0);
    gpoint* r = f.point(0, 4);
    gcongruencesegment* m1 = f.member(cls, f.segment(p, q));
    gcongruencesegment* m2 = f.member(cls, f.segment(p, r));
    // No member has both ends constructed: the stored length (0) is used.
    auto* e = As<gdistance>(m1->get_connecting_edge(q));
    // The 9 is a stale value; reading 0 afterwards shows that the step overwrote it.
    e->set_scalar(SCReal(9));
    construct_congruence_segment plain(cls, m1, p, e);
    plain.prepare_construction();
    EXPECT_NEAR(e->value().AsDouble(), 0, 1e-15);
    EXPECT_FALSE(cls->known());
    // With both ends of m2 constructed, the length is recomputed from it.
    p->set_state_bit(gobject::kBitConstructed, true);
    r->set_state_bit(gobject::kBitConstructed, true);
    plain.prepare_construction();
    // The value is |PR| = 4, and the class remembers it as known.
    EXPECT_NEAR(e->value().AsDouble(), 4, 1e-15);
    EXPECT_TRUE(cls->known());

    construct_congruence_segment_bisector bisector(cls, r, q, As<gdistance>(m2->get_connecting_edge(p)), m2);
    bisector.prepare_construction();
    EXPECT_TRUE(bisector.output_existed() && bisector.output_exists());
    // The bisector step clears the length that the previous step had made known: the line is found
    // without it, and P is about to move, so the length must be taken afresh.
    EXPECT_FALSE(cls->known());
    s_line line = m2->as_line();
    s_line expected = perpendicular_bisector(pt(0, 4), pt(2, 0), s_line());
    EXPECT_NEAR(line.c.AsDouble(), expected.c.AsDouble(), 1e-15);
    EXPECT_NEAR(line.normal.x.AsDouble(), expected.normal.x.AsDouble(), 1e-15);
    // Distance 0 from the line means that P lies on the bisector itself.
    EXPECT_NEAR(m2->get_connecting_edge(p)->value().AsDouble(), 0, 1e-15);

    // Provisional value of a flagged end in mode 0: no partner, the line x = 0.
    m1->represent_bisection_line(p);
    edge* to_p = m1->get_connecting_edge(p);
    m1->prepare_contents(to_p);
    EXPECT_NEAR(to_p->value().AsDouble(), 0, 1e-15);
    line = m1->as_line();
    EXPECT_NEAR(line.normal.x.AsDouble(), 1, 1e-15);
    EXPECT_NEAR(line.normal.y.AsDouble(), 0, 1e-15);
    EXPECT_NEAR(line.c.AsDouble(), 0, 1e-15);
    // An unflagged end: the common length and the position of the other end.
    cls->set_known(true);
    cls->set_common_length(SCReal(1.5));
    m2->prepare_contents(m2->get_connecting_edge(r));
    EXPECT_NEAR(m2->get_connecting_edge(r)->value().AsDouble(), 1.5, 1e-15);
    // The other end of m2 is P at (0, 0), so R is described as 1.5 away from it.
    EXPECT_TRUE(At(m2->as_point(), 0, 0));
}

TEST(CongruenceClass, SegmentClassSolvesInAnEngine) {
    // |CD| = |AB| = 5 with D also at distance 3 from E; the segments themselves stay out of the graph.
    Figure f;
    // D must be 5 from C and 3 from E. Both (15, 0) and about (12.35, 4.41) satisfy that; the
    // start at (14, 0.5) is nearer the first, which is the solution expected below.
    gpoint* a = f.point(0, 0);
    gpoint* b = f.point(3, 4);
    gpoint* c = f.point(10, 0);
    gpoint* e = f.point(15, 3);
    gpoint* d = f.point(14, 0.5);
    // Pinning these four leaves D as the point that has to move.
    for (gpoint* p : {a, b, c, e}) f.engine.set_draggable(p, 1);
    f.add(new gdistance(e, d, SCReal(3)));
    auto* cls = f.add(new gcongruenceN(1));
    f.member(cls, f.h.keep(new gsegment(a, b)));
    f.member(cls, f.h.keep(new gsegment(c, d)));
    ASSERT_EQ(f.engine.resolve_constraints(), 0);
    EXPECT_TRUE(At(d->as_point(), 15, 0, 1e-9));
    EXPECT_NEAR(cls->common_length().AsDouble(), 5, 1e-12);
    EXPECT_TRUE(cls->known());
    // Moving A re-runs the plan with the new common length.
    a->value().set_point(pt(-1, 0));
    f.engine.set_replan(true);
    ASSERT_EQ(f.engine.resolve_constraints(), 0);
    // With A at (-1, 0) the length is sqrt(16 + 16) = sqrt(32). Checking the two distances avoids
    // having to work out D's new coordinates.
    EXPECT_NEAR(distance(c->as_point(), d->as_point()).AsDouble(), std::sqrt(32.0), 1e-9);
    EXPECT_NEAR(distance(e->as_point(), d->as_point()).AsDouble(), 3, 1e-9);
}

TEST(CongruenceClass, BisectorSignsAndAngleMeasure) {
    // The four rows follow s1 = -c and s2 = -a * b * c; for a = 1, b = -1, c = 1 that gives -1 and
    // 1.
    struct Row {
        int a, b, c, s1, s2;
    } const rows[] = {{1, 1, 1, -1, -1}, {1, -1, 1, -1, 1}, {1, 1, -1, 1, 1}, {-1, 1, -1, 1, -1}};
    for (Row const& r : rows) {
        // 0 is not a valid sign, so an output that was not written fails the comparison.
        int s1 = 0, s2 = 0;
        gcongruenceangle::get_bisector_signs(r.a, r.b, r.c, s1, s2);
        EXPECT_EQ(s1, r.s1) << r.a << r.b << r.c;
        EXPECT_EQ(s2, r.s2) << r.a << r.b << r.c;
    }
    // Members on (L1, S) and (S, L2): the signs come from the lines that are not S and from S.
    Holder h;
    gline* l1 = h.line(0, 1, 0);
    gline* s = h.line(1, 0, 0);
    gline* l2 = h.line(std::sqrt(0.5), std::sqrt(0.5), 0);
    // S stands second in one member and first in the other, so the shared line has to be found by
    // identity and not by its place.
    SCGObject m1(new gcongruenceangle(l1, s, -1, 1)), m2(new gcongruenceangle(s, l2, 1, 1));
    auto* first = As<gcongruenceangle>(m1.get());
    auto* second = As<gcongruenceangle>(m2.get());
    EXPECT_EQ(first->shared_line(second), s);
    EXPECT_EQ(second->shared_line(first), s);
    int s1 = 0, s2 = 0;
    first->get_bisector_signs(second, s1, s2);
    EXPECT_EQ(s1, -1); // c = 1
    EXPECT_EQ(s2, 1);  // a = -1, b = 1

    // The measure agrees with what an angle edge over the same lines and signs
    // measures; equal signs set the same-direction flag (theta - pi).
    for (int sign1 : {1, -1})
        for (int sign2 : {1, -1}) {
            SCGObject member(new gcongruenceangle(l1, l2, sign1, sign2));
            SCGObject edge_over(new gangle(l1, l2, SCReal(0), sign1, sign2, false));
            EXPECT_EQ((As<gangle>(edge_over.get())->flags() & gangle::kSameDirection) != 0, sign1 == sign2);
            double measured = As<gcongruenceangle>(member.get())->measure_angle().AsDouble();
            double expected = As<gangle>(edge_over.get())->measured_angle().AsDouble();
            EXPECT_GE(measured, 0);
            EXPECT_LE(measured, 2 * std::numbers::pi);
            // Angles just above 0 and just below 2 pi are nearly the same direction, so the
            // shorter way round is compared: 0 and 2 pi give a gap of 0.
            double gap = std::fabs(measured - expected);
            EXPECT_NEAR(std::min(gap, 2 * std::numbers::pi - gap), 0, 1e-12) << sign1 << "," << sign2;
        }
    // Equal signs subtract pi: 45 degrees clockwise is 7 pi / 4 in the range from 0 to 2 pi, and
    // pi less is 3 pi / 4.
    SCGObject same(new gcongruenceangle(l1, l2, 1, 1));
    // Normals (0, 1) and (r, r): 45 degrees clockwise, turned round and less pi.
    EXPECT_NEAR(As<gcongruenceangle>(same.get())->measure_angle().AsDouble(), 3 * std::numbers::pi / 4, 1e-12);
}

TEST(CongruenceClass, AngleClassRewriteAndBisectorStepSigns) {
    Figure f;
    gline* l1 = f.add(new gline(s_line(SCReal(0), SCReal(1), SCReal(0))));
    gline* s = f.add(new gline(s_line(SCReal(1), SCReal(0), SCReal(0))));
    gline* l2 = f.add(new gline(s_line(SCReal(std::sqrt(0.5)), SCReal(std::sqrt(0.5)), SCReal(0))));
    auto* cls = f.add(new ganglecongruenceN(2));
    f.member(cls, l1, s, 1, 1);
    f.member(cls, s, l2, 1, 1);
    f.engine.reset_for_constraint_solution(0);
    ASSERT_EQ(cls->mode(), 1);
    gcongruenceangle* first = cls->paired(0);
    gcongruenceangle* second = cls->paired(1);
    EXPECT_TRUE(first->bisection_flag(s));
    // As with segments, the second member gives up its edge to the shared element while the first
    // is flagged to hold the bisector.
    EXPECT_TRUE(second->get_connecting_edge(s)->eliminated());
    EXPECT_EQ(cls->get_other_congruence(first), second);
    // The line that is not S is picked by comparison, so the test does not depend on the order of
    // lines in a member or on which member is paired first.
    gline* own = first->line(0) == s ? first->line(1) : first->line(0);
    gline* other_own = second->line(0) == s ? second->line(1) : second->line(0);
    EXPECT_EQ(cls->get_bisection_line(s, first), other_own);

    int s1 = 0, s2 = 0;
    first->get_bisector_signs(second, s1, s2);
    for (bool same_direction : {false, true}) {
        auto* e = As<gangle>(first->get_connecting_edge(s));
        // The flag is set before the step is built, because the step's signs are already read
        // before prepare_construction runs.
        e->set_flag_bits(same_direction ? gangle::kSameDirection : 0);
        construct_congruence_angle_bisector step(cls, other_own, own, e, first);
        EXPECT_EQ(step.own_line(), own);
        // Oriented like the shared line, then flipped once more for a same-direction edge.
        s_line b = angle_bisector(own->as_line(), s1, other_own->as_line(), s2);
        // Both signs are multiplied by the same flip. That reverses the bisector's direction but
        // keeps the same line; changing one sign alone would select the other, perpendicular
        // bisector.
        int flip = (b.normal * s->as_line().normal < SCReal(0)) ? -1 : 1;
        if (same_direction) flip = -flip;
        EXPECT_EQ(step.first_sign(), flip * s1) << same_direction;
        EXPECT_EQ(step.second_sign(), flip * s2) << same_direction;
        step.prepare_construction();
        // An angle of 0 makes S run along the bisector, so the direction has to be carried by the
        // signs and the flag.
        EXPECT_NEAR(e->value().AsDouble(), 0, 1e-15);
        EXPECT_FALSE(cls->known());
        s_line value = first->as_line();
        s_line expected = angle_bisector(own->as_line(), step.first_sign(), other_own->as_line(), step.second_sign());
        EXPECT_NEAR(value.normal.x.AsDouble(), expected.normal.x.AsDouble(), 1e-15);
        EXPECT_NEAR(value.normal.y.AsDouble(), expected.normal.y.AsDouble(), 1e-15);
    }

    // The class's own step measures its one remaining member.
    construct_anglecongruenceN_angle measure(second, cls);
    measure.prepare_construction();
    // The bisector steps left the angle unknown, and measuring the remaining member makes it known
    // again for the step that follows.
    EXPECT_TRUE(cls->known());
    EXPECT_NEAR(cls->common_angle().AsDouble(), second->measure_angle().AsDouble(), 1e-15);
    // And the angle step hands it to the member's edge, the member taking the known line.
    auto* to_l2 = As<gangle>(second->get_connecting_edge(other_own));
    ASSERT_NE(to_l2, nullptr);
    // S is the line already known, so the member takes it as its defining object and the edge to
    // the other line receives the common angle.
    construct_congruence_angle place(cls, second, s, to_l2);
    place.prepare_construction();
    EXPECT_NEAR(to_l2->value().AsDouble(), cls->common_angle().AsDouble(), 1e-15);
    EXPECT_EQ(second->defining_object(), s);
}

} // namespace
