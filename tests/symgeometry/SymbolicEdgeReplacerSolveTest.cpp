#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../geometry/GraphTestSupport.h"
#include "algebra/SymScalarAngle.h"
#include "geometry/conobj.h"
#include "geometry/edgeEquation.h"
#include "geometry/gcongruence.h"
#include "geometry/gmidpoint.h"
#include "symgeometry/SymIncidenceEdges.h"
#include "symgeometry/SymQuantitativeEdges.h"
#include "symgeometry/SymbolicEdgeReplacer.h"

#include "../geometry/SlvsSketch.h"

namespace {

SymScalar right_angle() { return SymPi() / SymScalar(2); }

// A figure whose free points start a little off their place, by the seed.
struct Fig {
    graph_test::Holder h;
    constraint_engine engine;
    std::mt19937 rng;
    std::vector<gpoint*> points;
    std::vector<gcongruence4*> congruences;

    explicit Fig(unsigned seed) : rng(seed) {}

    gpoint* point(double x, double y) {
        std::uniform_real_distribution<double> jitter(-0.05, 0.05);
        points.push_back(add(h.point(x + jitter(rng), y + jitter(rng))));
        return points.back();
    }
    gpoint* fixed(double x, double y) {
        gpoint* p = add(h.point(x, y));
        add(new gcoordinates(p, s_vector(SCReal(x), SCReal(y))));
        points.push_back(p);
        return p;
    }
    gline* line(double a, double b, double c) { return add(h.line(a, b, c)); }
    template <class T>
    T* add(T* g) {
        h.keep(g);
        if (g->is_edge()) engine.add_no_display(g, false, false);
        else engine.add(g, false);
        return g;
    }
    void on(gobject* p, gobject* l) { add(new SymIncidence(p, l)); }
    void dist(gobject* a, gobject* b, double v) { add(new SymDistance(a, b, SymScalar(SCReal(v)), true)); }
    void angle(gobject* a, gobject* b, SymScalar const& v) { add(new SymAngle(a, b, SymScalarAngle(v, false))); }
    void congruent(gpoint* a, gpoint* b, gpoint* c, gpoint* d) {
        congruences.push_back(add(new gcongruence4(add(new gsegment(a, b)), add(new gsegment(c, d)))));
    }
    double x(int i) const { return points[std::size_t(i)]->as_point().x.AsDouble(); }
    double y(int i) const { return points[std::size_t(i)]->as_point().y.AsDouble(); }
};

// The rectangle V0 V1 V2 V3 with sides S01 S12 S23 S30: right angles between
// the first three pairs of consecutive sides, V0V1 = 4 and V0V3 = 3. With
// the distances first the side rule fires; with the angles first the angle
// rule does.
void rectangle(Fig& f, bool angles_first) {
    gpoint* v[4] = {f.point(0, 0), f.point(4, 0), f.point(4, 3), f.point(0, 3)};
    gline* s[4] = {f.line(0, 1, 0), f.line(1, 0, -4), f.line(0, 1, -3), f.line(1, 0, 0)};
    for (int i = 0; i < 4; ++i) {
        f.on(v[i], s[(i + 3) % 4]);
        f.on(v[i], s[i]);
    }
    auto angles = [&] {
        for (int i = 0; i < 3; ++i) f.angle(s[i], s[i + 1], right_angle());
    };
    if (angles_first) angles();
    f.dist(v[0], v[1], 4);
    f.dist(v[0], v[3], 3);
    if (!angles_first) angles();
}

// P and S fixed, Q and R on a line through P: PQ = 4, QR = 3, SR = sqrt 32.
void collinear(Fig& f) {
    gpoint* p = f.fixed(0, 0);
    gpoint* q = f.point(4, 0);
    gpoint* r = f.point(7, 0);
    gpoint* s = f.fixed(3, 4);
    gline* l = f.line(0, 1, 0);
    for (gpoint* x : {p, q, r}) f.on(x, l);
    f.dist(p, q, 4);
    f.dist(q, r, 3);
    f.dist(s, r, std::sqrt(32.0));
}

// C fixed, D on the horizontal line through C, AB congruent to CD with AB = 5.
void congruent(Fig& f) {
    gpoint* a = f.point(1, 3);
    gpoint* b = f.point(6, 1.5);
    gpoint* c = f.fixed(0, 0);
    gpoint* d = f.point(5, 0);
    gline* l = f.line(0, 1, 0);
    f.add(new SymDirection(l, SymScalar(0), false));
    f.on(c, l);
    f.on(d, l);
    f.congruent(a, b, c, d);
    f.dist(a, b, 5);
    f.dist(a, c, std::sqrt(10.0));
    f.dist(a, d, 5);
    f.dist(b, c, std::hypot(6.0, 1.5));
}

// A circle about O through Q and R, OQ = 5 and QR known.
void centre_distance(Fig& f) {
    gpoint* o = f.point(0, 0);
    gpoint* q = f.point(3, 4);
    gpoint* r = f.point(-5, 0);
    auto* c = f.add(new gbasic_circle(s_circle(graph_test::pt(0, 0), SCReal(5))));
    f.add(new gconcentric(o, c));
    f.on(q, c);
    f.on(r, c);
    f.dist(o, q, 5);
    f.dist(q, r, std::hypot(8.0, 4.0));
}

// Between the fixed lines y = 0 (La) and y = 1, P on y = 1 and Q on La span
// a line at pi/6 to La with PQ = 2.
void crossing(Fig& f) {
    gpoint* f1 = f.fixed(0, 0);
    gpoint* f2 = f.fixed(5, 0);
    gpoint* f3 = f.fixed(0, 1);
    gpoint* f4 = f.fixed(5, 1);
    gline* la = f.line(0, 1, 0);
    gline* m = f.line(0, 1, -1);
    f.on(f1, la);
    f.on(f2, la);
    f.on(f3, m);
    f.on(f4, m);
    gpoint* p = f.point(std::sqrt(3.0), 1);
    gpoint* q = f.point(0, 0);
    gline* lb = f.line(-0.5, std::sqrt(3.0) / 2, 0);
    f.on(p, m);
    f.on(q, la);
    f.on(p, lb);
    f.on(q, lb);
    f.dist(p, q, 2);
    f.angle(la, lb, SymPi() / SymScalar(6));
}

// L0 horizontal through Q, L1 at a right angle to it through the fixed R, QR = 3.
void direction(Fig& f) {
    gline* l0 = f.line(0, 1, -3);
    gline* l1 = f.line(1, 0, 0);
    gpoint* r = f.fixed(0, 0);
    gpoint* q = f.point(0, 3);
    f.on(q, l0);
    f.on(q, l1);
    f.on(r, l1);
    f.add(new SymDirection(l0, SymScalar(0), false));
    f.angle(l0, l1, right_angle());
    f.dist(q, r, 3);
}

// U and V the ends of a midpoint placed at W (1, 1), UV = 4; with the line, UV runs level.
void midpoint_ends(Fig& f, bool level) {
    gpoint* u = f.point(3, 1);
    gpoint* v = f.point(-1, 1);
    gpoint* w = f.fixed(1, 1);
    f.add(new gmidpoint(u, v, w));
    f.dist(u, v, 4);
    if (!level) return;
    gline* l = f.line(0, 1, -1);
    f.on(u, l);
    f.on(v, l);
    f.add(new SymDirection(l, SymScalar(0), false));
}

// Every original edge holds, hidden ones included. The ties of a congruence
// to its endpoints carry no length of their own: the two segments are compared.
void expect_satisfied(Fig& f, std::string const& what) {
    gob_list_iterator it(f.engine.members());
    while (gobject* g = it.next()) {
        if (!g->is_edge() || g->temporary()) continue;
        auto* e = As<edge>(g);
        bool tie = (e->first() && e->first()->type() == kTypeCongruence4) ||
                   (e->second() && e->second()->type() == kTypeCongruence4);
        if (tie) continue;
        EXPECT_TRUE(g->is_numerically_satisfied(SCReal(1e-9))) << what << ": edge of type " << g->type();
    }
    for (gcongruence4* k : f.congruences) {
        auto length = [&](int i, int j) {
            return std::hypot((k->end(i)->as_point().x - k->end(j)->as_point().x).AsDouble(),
                              (k->end(i)->as_point().y - k->end(j)->as_point().y).AsDouble());
        };
        EXPECT_NEAR(length(0, 1), length(2, 3), 1e-9) << what;
    }
}

TEST(SymbolicEdgeReplacerSolve, StalledFiguresPlanAndSolveWithTheRewriteRules) {
    struct Case {
        char const* what;
        std::function<void(Fig&)> build;
        int rewrite_type; // the kind of edge the rewrite adds
    } const cases[] = {
        {"rectangle: the opposite side", [](Fig& f) { rectangle(f, false); }, kTypeDistance},
        {"rectangle: the angle between opposite sides", [](Fig& f) { rectangle(f, true); }, kTypeAngle},
        {"collinear points", collinear, kTypeDistance},
        {"congruent segments", congruent, kTypeDistance},
        {"centre to circumference", centre_distance, kTypeRadius},
        {"distance to a crossing", crossing, kTypeDistance},
        {"direction across a right angle", direction, kTypeDirection},
        {"the ends of a placed midpoint", [](Fig& f) { midpoint_ends(f, false); }, kTypeDistance},
    };
    for (Case const& c : cases) {
        for (unsigned seed : {1u, 2u, 3u}) {
            std::string what = std::string(c.what) + ", seed " + std::to_string(seed);
            {
                Fig stalled(seed);
                c.build(stalled);
                EXPECT_EQ(stalled.engine.create_construction_sequence(false), 1) << what;
            }
            Fig f(seed);
            c.build(f);
            f.engine.set_edge_replacer(new SymbolicEdgeReplacer());
            ASSERT_EQ(f.engine.resolve_constraints(), 0) << what;
            int added = 0;
            gob_list_iterator it(f.engine.members());
            while (gobject* g = it.next()) {
                if (!g->temporary()) continue;
                ++added;
                EXPECT_EQ(g->type(), c.rewrite_type) << what;
            }
            EXPECT_GE(added, 1) << what;
            expect_satisfied(f, what);

            // The next run starts from the unrewritten graph and rewrites again.
            f.engine.reset_for_constraint_solution(0);
            gob_list_iterator again(f.engine.members());
            while (gobject* g = again.next()) {
                EXPECT_FALSE(g->temporary()) << what;
                EXPECT_FALSE(g->eliminated()) << what;
            }
            ASSERT_EQ(f.engine.resolve_constraints(), 0) << what;
            expect_satisfied(f, what);
        }
    }
}

// Neither the length nor the line between the ends of a placed midpoint alone frees an end: the
// line moves to the midpoint first, then the length, and the figure plans.
TEST(SymbolicEdgeReplacerSolve, TheEndsOfAPlacedMidpointTakeALineAndALengthByTwoRewrites) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const std::string what = "seed " + std::to_string(seed);
        Fig f(seed);
        midpoint_ends(f, true);
        f.engine.set_edge_replacer(new SymbolicEdgeReplacer());
        ASSERT_EQ(f.engine.resolve_constraints(), 0) << what;
        std::vector<int> added;
        gob_list_iterator it(f.engine.members());
        while (gobject* g = it.next())
            if (g->temporary()) {
                added.push_back(g->type());
                EXPECT_TRUE(As<edge>(g)->first() == f.points[2] || As<edge>(g)->second() == f.points[2]) << what;
            }
        std::sort(added.begin(), added.end());
        std::vector<int> expected = {kTypeIncidence, kTypeDistance};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(added, expected) << what;
        expect_satisfied(f, what);
        EXPECT_NEAR(f.x(0) + f.x(1), 2, 1e-9) << what;
        EXPECT_NEAR(f.y(0) + f.y(1), 2, 1e-9) << what;
        EXPECT_NEAR(f.y(0), 1, 1e-9) << what;
    }
}

#ifdef LUMBRA_HAVE_SLVS
// The same figures for libslvs, points in the order the figure made them.
std::vector<std::pair<double, double>> PointsOf(Fig const& f) {
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < f.points.size(); ++i) points.emplace_back(f.x(int(i)), f.y(int(i)));
    return points;
}

// The largest miss of a figure's own conditions at the given positions.
using Residual = std::function<double(std::function<double(int)>, std::function<double(int)>)>;

double span(std::function<double(int)> const& x, std::function<double(int)> const& y, int i, int j) {
    return std::hypot(x(i) - x(j), y(i) - y(j));
}

TEST(SymbolicEdgeReplacerSolve, LibslvsSolvesTheSameRectangleCollinearAndCongruentFigures) {
    using Coord = std::function<double(int)>;
    auto cos_at = [](Coord const& x, Coord const& y, int a, int v, int b) {
        double ux = x(a) - x(v), uy = y(a) - y(v), wx = x(b) - x(v), wy = y(b) - y(v);
        return std::fabs(ux * wx + uy * wy) / (std::hypot(ux, uy) * std::hypot(wx, wy));
    };
    struct Case {
        char const* what;
        std::function<void(Fig&)> build;
        std::function<void(SlvsSketch&)> sketch;
        Residual miss;
    } const cases[] = {
        {"rectangle", [](Fig& f) { rectangle(f, false); },
         [](SlvsSketch& s) {
             Slvs_hEntity side[4];
             for (int i = 0; i < 4; ++i) side[i] = s.segment(i, (i + 1) % 4);
             for (int i = 0; i < 3; ++i) s.add(SLVS_C_PERPENDICULAR, 0, 0, 0, side[i], side[i + 1]);
             s.dist(0, 1, 4);
             s.dist(0, 3, 3);
             s.hold(0);
         },
         [&](Coord x, Coord y) {
             return std::max({std::fabs(span(x, y, 0, 1) - 4), std::fabs(span(x, y, 0, 3) - 3), cos_at(x, y, 0, 1, 2),
                              cos_at(x, y, 1, 2, 3), cos_at(x, y, 2, 3, 0)});
         }},
        {"collinear", collinear,
         [](SlvsSketch& s) {
             Slvs_hEntity l = s.segment(0, 2);
             s.add(SLVS_C_PT_ON_LINE, 0, SlvsSketch::pt(1), 0, l, 0);
             s.dist(0, 1, 4);
             s.dist(1, 2, 3);
             s.dist(3, 2, std::sqrt(32.0));
             s.hold(0);
             s.hold(3);
         },
         [](Coord x, Coord y) {
             double cross = (x(1) - x(0)) * (y(2) - y(0)) - (y(1) - y(0)) * (x(2) - x(0));
             return std::max({std::fabs(cross) / (span(x, y, 0, 1) * span(x, y, 0, 2)), std::fabs(span(x, y, 0, 1) - 4),
                              std::fabs(span(x, y, 1, 2) - 3), std::fabs(span(x, y, 3, 2) - std::sqrt(32.0)),
                              std::hypot(x(0), y(0)), std::hypot(x(3) - 3, y(3) - 4)});
         }},
        {"congruent", congruent,
         [](SlvsSketch& s) {
             Slvs_hEntity ab = s.segment(0, 1);
             Slvs_hEntity cd = s.segment(2, 3);
             s.add(SLVS_C_HORIZONTAL, 0, 0, 0, cd, 0);
             s.add(SLVS_C_EQUAL_LENGTH_LINES, 0, 0, 0, ab, cd);
             s.dist(0, 1, 5);
             s.dist(0, 2, std::sqrt(10.0));
             s.dist(0, 3, 5);
             s.dist(1, 2, std::hypot(6.0, 1.5));
             s.hold(2);
         },
         [](Coord x, Coord y) {
             return std::max({std::fabs(span(x, y, 0, 1) - 5), std::fabs(span(x, y, 0, 2) - std::sqrt(10.0)),
                              std::fabs(span(x, y, 0, 3) - 5), std::fabs(span(x, y, 1, 2) - std::hypot(6.0, 1.5)),
                              std::fabs(span(x, y, 2, 3) - span(x, y, 0, 1)), std::fabs(y(3) - y(2)),
                              std::hypot(x(2), y(2))});
         }},
    };
    for (Case const& c : cases) {
        Fig ours(7);
        c.build(ours);
        ours.engine.set_edge_replacer(new SymbolicEdgeReplacer());
        SlvsSketch peer(PointsOf(ours));
        ASSERT_EQ(ours.engine.resolve_constraints(), 0) << c.what;
        EXPECT_LT(c.miss([&](int i) { return ours.x(i); }, [&](int i) { return ours.y(i); }), 1e-9) << c.what;
        c.sketch(peer);
        peer.solve(4);
        ASSERT_EQ(peer.result, SLVS_RESULT_OKAY) << c.what;
        EXPECT_LT(c.miss([&](int i) { return peer.x(i); }, [&](int i) { return peer.y(i); }), 1e-9) << c.what;
    }
}
#endif

} // namespace
