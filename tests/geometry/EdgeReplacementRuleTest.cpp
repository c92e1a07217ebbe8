#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphTestSupport.h"
#include "RewriteTestSupport.h"
#include "geometry/conobj.h"
#include "geometry/gngon.h"
#include "geometry/rewrite.h"

using namespace graph_test;
using rewrite_test::Snapshot;

namespace {

// A point A on a line, at a distance from a point B; the distance is hidden.
// The replacement is a distance between the real A and B of the given value,
// or a copy of the hidden edge when duplicate is set.
class OnLineDistanceRule : public edge_replacement_rule {
public:
    explicit OnLineDistanceRule(bool duplicate) : m_duplicate(duplicate) {
        gobject* a = add_pattern(new gpoint());
        gobject* b = add_pattern(new gpoint());
        gobject* l = add_pattern(new gline());
        m_a = SCGObject(a);
        m_b = SCGObject(b);
        m_l = SCGObject(l);
        add_pattern(new gincidence(a, l));
        edge_to_replace = SCGObject(add_pattern(new gdistance(a, b, SCReal(0))));
        // B is constrained by the replacement: only A is tested for elimination.
        replacement_end1 = m_b;
    }
    bool CreateReplacementEdge() override {
        replacement_edge.reset();
        gobject* a = real(m_a);
        gobject* b = real(m_b);
        if (m_duplicate) replacement_edge = SCGObject(new gdistance(a, b, SCReal(1)));
        else replacement_edge = SCGObject(new gdistance(b, real(m_l), SCReal(1)));
        return true;
    }
    gobject* real_a() const { return real(m_a); }

private:
    bool m_duplicate;
    SCGObject m_a;
    SCGObject m_b;
    SCGObject m_l;
};

// X at a distance from Y and from Z; Y on the lines of the given count. X
// and Y temporarily fixed, so the eliminability test has something to relax.
struct Figure {
    Holder h;
    constraint_engine engine;
    gpoint* x;
    gpoint* y;
    gdistance* d;
    std::vector<gline*> lines;

    explicit Figure(int line_count) {
        x = h.point(0, 0);
        y = h.point(3, 0);
        engine.add(x, false);
        engine.add(y, false);
        for (int i = 0; i < line_count; ++i) {
            lines.push_back(h.line(i, 1, -3 * i));
            engine.add(lines.back(), false);
        }
        gpoint* z = h.point(0, 4);
        engine.add(z, false);
        d = h.keep(new gdistance(x, y, SCReal(3)));
        engine.add_no_display(d, false, false);
        engine.add_no_display(h.keep(new gdistance(x, z, SCReal(4))), false, false);
        for (gline* l : lines) engine.add(h.keep(new gincidence(y, l)), false);
        engine.reset_for_constraint_solution(0);
        for (gpoint* p : {x, y}) {
            p->set_state_bit(gobject::kBitTemporarilyFixed, true);
            p->set_graph_degree();
        }
    }
};

TEST(EdgeReplacementRule, SwappedEndsRelaxTheMatchedPointAndARefusedDuplicateRestoresIt) {
    // The distance is stored X to Y but only Y is on a line: the stored order
    // fails and the swapped one matches, with Y as the pattern's first end.
    {
        Figure f(2);
        OnLineDistanceRule rule(false);
        int x_degree = f.x->graph_degree();
        ASSERT_TRUE(rule.ApplyRule(&f.engine, f.d));
        EXPECT_EQ(rule.real_a(), f.y);
        EXPECT_FALSE(f.y->temporarily_fixed());
        EXPECT_TRUE(f.x->temporarily_fixed());
        EXPECT_TRUE(f.d->eliminated());
        // The hidden edge's weight left X, the replacement's came back.
        EXPECT_EQ(f.x->graph_degree(), x_degree);
        SCGObject added(rule.last_replacement());
        ASSERT_TRUE(added);
        EXPECT_TRUE(added->temporary());
        EXPECT_TRUE(f.engine.members().contains(added.get()));
        gobject* line = As<edge>(added.get())->second();
        EXPECT_TRUE(line == f.lines[0] || line == f.lines[1]);
        EXPECT_EQ(line->get_connecting_edge(f.x), added.get());

        // The next planning run starts from the graph as it was.
        f.engine.reset_for_constraint_solution(0);
        EXPECT_FALSE(f.engine.members().contains(added.get()));
        EXPECT_FALSE(f.d->eliminated());
        EXPECT_EQ(line->get_connecting_edge(f.x), nullptr);
    }
    struct Case {
        char const* what;
        int lines;
        bool duplicate;
    } const cases[] = {
        {"the replacement duplicates the hidden edge", 2, true},
        {"Y stays overconstrained on four lines", 4, false},
        {"Y is on no line: no match in either order", 0, false},
    };
    for (Case const& c : cases) {
        Figure f(c.lines);
        OnLineDistanceRule rule(c.duplicate);
        Snapshot before(f.engine);
        EXPECT_FALSE(rule.ApplyRule(&f.engine, f.d)) << c.what;
        EXPECT_TRUE(Snapshot(f.engine) == before) << c.what;
        EXPECT_TRUE(f.y->temporarily_fixed()) << c.what;
        EXPECT_TRUE(f.x->temporarily_fixed()) << c.what;
    }
}

TEST(EdgeReplacementRule, AnEdgeOfAnotherKindIsRefusedUntouched) {
    Figure f(2);
    OnLineDistanceRule rule(false);
    Snapshot before(f.engine);
    edge* incidence = f.y->get_connecting_edge(f.lines[0]);
    ASSERT_NE(incidence, nullptr);
    EXPECT_FALSE(rule.ApplyRule(&f.engine, incidence));
    EXPECT_TRUE(Snapshot(f.engine) == before);
}

TEST(EdgeReplacementRule, AnEngineWithoutAReplacerIsUnchangedByTheRewriteStep) {
    Figure f(1);
    ASSERT_EQ(f.engine.edge_replacer(), nullptr);
    Snapshot before(f.engine);
    EXPECT_EQ(f.engine.try_graph_rewrite(), nullptr);
    EXPECT_TRUE(Snapshot(f.engine) == before);
}

// The numeric centre rule puts the plain distance's value on the circle.
TEST(EdgeReplacementRule, CentreToCircumferenceDistanceBecomesTheRadius) {
    for (bool has_radius : {false, true}) {
        Holder h;
        constraint_engine engine;
        gpoint* o = h.point(0, 0);
        gpoint* q = h.point(3, 4);
        gbasic_circle* c = h.keep(new gbasic_circle(s_circle(pt(0, 0), SCReal(5))));
        for (gobject* g : {static_cast<gobject*>(o), static_cast<gobject*>(q), static_cast<gobject*>(c)})
            engine.add(g, false);
        gdistance* d = h.keep(new gdistance(o, q, SCReal(5)));
        engine.add_no_display(d, false, false);
        engine.add(h.keep(new gconcentric(o, c)), false);
        engine.add(h.keep(new gincidence(q, c)), false);
        gradius* r = nullptr;
        if (has_radius) {
            r = h.keep(new gradius(c, SCReal(5)));
            engine.add_no_display(r, false, false);
            // Even a hidden radius keeps the rule off.
            r->set_state_bit(gobject::kBitEliminated, true);
        }
        engine.reset_for_constraint_solution(0);
        if (r) r->set_state_bit(gobject::kBitEliminated, true);
        replace_dist_between_center_and_circumference_point rule;
        Snapshot before(engine);
        bool applied = rule.ApplyRule(&engine, d);
        EXPECT_EQ(applied, !has_radius);
        if (!applied) {
            EXPECT_TRUE(Snapshot(engine) == before);
            continue;
        }
        auto* radius = dynamic_cast<gradius*>(rule.last_replacement());
        ASSERT_NE(radius, nullptr);
        EXPECT_EQ(radius->first(), c);
        EXPECT_DOUBLE_EQ(radius->value().AsDouble(), 5.0);
        EXPECT_TRUE(d->eliminated());
    }
}

// Vertices i and j of a hexagon on one line: only neighbours make a side.
TEST(EdgeReplacementRule, ALineThroughTwoAdjacentPolygonVerticesIsTheirSide) {
    struct Case {
        int i, j;
        bool side;
    } const cases[] = {{2, 3, true}, {3, 2, true}, {2, 4, false}, {0, 5, false}};
    for (Case const& c : cases) {
        Holder h;
        constraint_engine engine;
        gpoint* centre = h.point(0, 0);
        gpoint* v0 = h.point(1, 0);
        gngon* n = h.keep(new gngon(centre, v0, 6));
        gpoint* a = h.point(0, 1);
        gpoint* b = h.point(1, 1);
        gline* l = h.line(0, 1, -1);
        for (gobject* g :
             {static_cast<gobject*>(n), static_cast<gobject*>(a), static_cast<gobject*>(b), static_cast<gobject*>(l)})
            engine.add(g, false);
        edge* on_line = h.keep(new gincidence(a, l));
        engine.add(on_line, false);
        engine.add(h.keep(new gincidence(b, l)), false);
        engine.add(h.keep(new gngon_point(a, n, c.i)), false);
        engine.add(h.keep(new gngon_point(b, n, c.j)), false);
        engine.reset_for_constraint_solution(0);
        l_through_two_ngon_points_rule rule;
        Snapshot before(engine);
        std::string what = std::to_string(c.i) + "-" + std::to_string(c.j);
        ASSERT_EQ(rule.ApplyRule(&engine, on_line), c.side) << what;
        if (!c.side) {
            EXPECT_TRUE(Snapshot(engine) == before) << what;
            continue;
        }
        auto* side = dynamic_cast<gngon_side*>(rule.last_replacement());
        ASSERT_NE(side, nullptr) << what;
        EXPECT_EQ(side->first(), l);
        EXPECT_EQ(side->second(), n);
        EXPECT_EQ(side->first_index(), c.i);
        EXPECT_EQ(side->second_index(), c.j);
        EXPECT_EQ(side->dof_weight(), 2);
    }
}

} // namespace
