// Regular n-gons: vertex numbering, the steps that place the n-gon from
// points or a side, the indexed vertex points, measures, and side counts
// that make no polygon.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "GraphTestSupport.h"
#include "geometry/gngon.h"
#include "geometry/gpolygon.h"

using namespace graph_test;

namespace {

::testing::AssertionResult At(s_point p, double x, double y, double tolerance = 1e-12) {
    double px = p.x.AsDouble(), py = p.y.AsDouble();
    // The tolerance bounds the two coordinates separately, not the distance between the points. A
    // NaN coordinate makes its comparison false, so it ends in the failure message instead of
    // passing.
    if (std::fabs(px - x) <= tolerance && std::fabs(py - y) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << px << ", " << py << ") instead of (" << x << ", " << y << ")";
}

// Owns an n-gon with its centre and vertex 0. The holder is declared first because the
// initialisers of the other members use it, and centre and v0 come before ngon because the n-gon
// is built from them.
struct Ngon {
    Holder h;
    gpoint* centre;
    gpoint* v0;
    gngon* ngon;
    Ngon(double cx, double cy, double x0, double y0, int n)
        : centre(h.point(cx, cy)), v0(h.point(x0, y0)), ngon(h.keep(new gngon(centre, v0, n))) {}
    gngon_point* point_edge(gpoint* p, int k) { return h.keep(new gngon_point(p, ngon, k)); }
    // Runs one step as a plan would: prepare, then run.
    static void run(construction* step) {
        // Takes ownership, so the step is gone when run returns. A test that has to question a
        // step afterwards must run it by hand.
        std::unique_ptr<construction> owned(step);
        owned->prepare_construction();
        owned->perhaps_do_construction();
    }
};

TEST(Ngon, VertexPointsOfASquareRunClockwiseAndNegativeIndicesCountBack) {
    struct Row {
        int k;
        double x, y;
    } const rows[] = {{0, 0, 1}, {1, 1, 0}, {2, 0, -1}, {3, -1, 0}, {-1, -1, 0}, {-2, 0, -1}};
    // With vertex 0 at (0, 1), a clockwise quarter turn per index gives (1, 0), (0, -1) and (-1,
    // 0). Index -1 becomes -1 + 4 = 3 and so shares the position of index 3.
    Ngon g(0, 0, 0, 1, 4);
    for (Row const& r : rows) {
        // The point starts at (7, 7), away from the four vertices, and is marked non-existent, so
        // the checks below need the step to write both the position and the existence bits.
        gpoint* p = g.h.point(7, 7);
        p->set_exists_bits(false);
        Ngon::run(new construct_c_ngon_special_point(p, g.point_edge(p, r.k), false));
        EXPECT_TRUE(At(p->as_point(), r.x, r.y)) << "index " << r.k;
        EXPECT_TRUE(p->value_exists() && p->exists()) << "index " << r.k;
        EXPECT_EQ(g.ngon->rectify_index(r.k), r.k < 0 ? r.k + 4 : r.k);
    }
    // The skip flag leaves the point alone.
    gpoint* p = g.h.point(7, 7);
    Ngon::run(new construct_c_ngon_special_point(p, g.point_edge(p, 1), true));
    EXPECT_TRUE(At(p->as_point(), 7, 7));
}

// Two points tied to vertex indices fix the centre, since the turn from one to the other is kb -
// ka clockwise steps of 360 / n degrees. In the second row (1, 0) is vertex 0 and (0, 1) is vertex
// 1, which puts the centre on the other side of the chord, at (1, 1). In the hexagon row two steps
// make 120 degrees and take (1, 0) to (-0.5, -√3/2) about the origin.
TEST(Ngon, TwoVertexPointsGiveTheCentre) {
    struct Row {
        char const* what;
        double ax, ay;
        int ka;
        double bx, by;
        int kb;
        int n;
        double cx, cy; // centre
        // False for the row with equal indices, where no turn separates the two points and just
        // the centre is checked.
        bool check_v0;
        double vx, vy; // vertex 0
    } const rows[] = {
        {"square, vertices 0 and 1", 0, 1, 0, 1, 0, 1, 4, 0, 0, true, 0, 1},
        {"square, indices swapped", 0, 1, 1, 1, 0, 0, 4, 1, 1, true, 1, 0},
        {"equal indices: the chord midpoint", 0, 0, 1, 2, 0, 1, 5, 1, 0, false, 0, 0},
        {"hexagon, vertices 0 and 2", 1, 0, 0, -0.5, -std::sqrt(3.0) / 2, 2, 6, 0, 0, true, 1, 0},
    };
    for (Row const& r : rows) {
        Ngon g(9, 9, 9, 8, r.n);
        // In the first row the first point is the n-gon's own vertex 0.
        gpoint* a = &r == &rows[0] ? g.v0 : g.h.point(r.ax, r.ay);
        // Needed in the first row, where a is v0 and still lies at (9, 8). In the other rows the
        // point already has these coordinates.
        a->value().set_point(pt(r.ax, r.ay));
        gpoint* b = g.h.point(r.bx, r.by);
        Ngon::run(new construct_ngon_p_p(g.ngon, g.point_edge(a, r.ka), g.point_edge(b, r.kb)));
        EXPECT_TRUE(At(g.centre->as_point(), r.cx, r.cy, 1e-12)) << r.what;
        if (r.check_v0) {
            EXPECT_TRUE(At(g.v0->as_point(), r.vx, r.vy, 1e-12)) << r.what;
        }
    }
}

TEST(Ngon, CentreAndOneVertexOrASideGiveVertexZero) {
    {
        // Vertex 1 of a square about the origin at (1, 0): vertex 0 is (0, 1).
        Ngon g(5, 5, 5, 6, 4);
        // c and p are not the n-gon's own centre and v0, so the step has to carry their positions
        // over to those.
        gpoint* c = g.h.point(0, 0);
        gpoint* p = g.h.point(1, 0);
        auto* centre_edge = g.h.keep(new gngon_center(c, g.ngon));
        // p is vertex 1, one clockwise step past vertex 0, so vertex 0 is p turned back a quarter
        // anticlockwise about c.
        Ngon::run(new construct_ngon_center_p(g.ngon, centre_edge, g.point_edge(p, 1)));
        EXPECT_TRUE(At(g.centre->as_point(), 0, 0));
        EXPECT_TRUE(At(g.v0->as_point(), 0, 1, 1e-12));
        // Index -3 is index 1.
        Ngon::run(new construct_ngon_center_p(g.ngon, centre_edge, g.point_edge(p, -3)));
        EXPECT_TRUE(At(g.v0->as_point(), 0, 1, 1e-12));
        gpoint* moved = g.h.point(3, 4);
        Ngon::run(new construct_ngon_center(g.ngon, g.h.keep(new gngon_center(moved, g.ngon))));
        EXPECT_TRUE(At(g.centre->as_point(), 3, 4));
        // Vertex 0 is not shifted along with the centre, so the radius changes from 1 to √18, the
        // distance from (3, 4) to (0, 1).
        EXPECT_TRUE(At(g.v0->as_point(), 0, 1, 1e-12));
    }
    struct Row {
        int k1, k2;
        double vx, vy;
    } const sides[] = {{0, 1, 0, 1}, {1, 0, 0, 1}};
    for (auto const& r : sides) {
        // The side x + y = 1 of the square about the origin with vertex 0 at (0, 1).
        Ngon g(5, 5, 5, 6, 4);
        gpoint* c = g.h.point(0, 0);
        // The coefficients belong to ax + by + c = 0 with a unit normal. The line is √0.5 from the
        // origin, and dividing that by cos 45° gives the radius, 1.
        gline* side = g.h.line(std::sqrt(0.5), std::sqrt(0.5), -std::sqrt(0.5));
        auto* centre_edge = g.h.keep(new gngon_center(c, g.ngon));
        auto* side_edge = g.h.keep(new gngon_side(side, g.ngon, r.k1, r.k2));
        Ngon::run(new construct_ngon_center_side(g.ngon, centre_edge, side_edge));
        EXPECT_TRUE(At(g.centre->as_point(), 0, 0));
        // The foot of the perpendicular from the centre lies at 45°, midway between vertices 0 and
        // 1, so vertex 0 is half a step back, at 90°. Swapped indices name the same side and must
        // give the same vertex.
        EXPECT_TRUE(At(g.v0->as_point(), r.vx, r.vy, 1e-12)) << r.k1 << "," << r.k2;
    }
    {
        // The side between vertices 2 and 3 of the same square: y = -x - 1.
        Ngon g(5, 5, 5, 6, 4);
        gpoint* c = g.h.point(0, 0);
        // The foot of the perpendicular is now at 225°. The middle of side 2-3 is 2.5 quarter
        // turns, 225°, clockwise of vertex 0, so turning back gives 450°, the same direction as
        // 90°.
        gline* side = g.h.line(std::sqrt(0.5), std::sqrt(0.5), std::sqrt(0.5));
        Ngon::run(new construct_ngon_center_side(g.ngon, g.h.keep(new gngon_center(c, g.ngon)),
                                                 g.h.keep(new gngon_side(side, g.ngon, 2, 3))));
        EXPECT_TRUE(At(g.v0->as_point(), 0, 1, 1e-12));
    }
}

TEST(Ngon, OnePointEitherMovesTheCentreOrTurnsVertexZero) {
    Ngon g(0, 0, 0, 1, 4);
    // The vertex-0 edge itself with index 0 changes nothing.
    Ngon::run(new construct_ngon_p(g.ngon, g.point_edge(g.v0, 0)));
    EXPECT_TRUE(At(g.centre->as_point(), 0, 0));
    EXPECT_TRUE(At(g.v0->as_point(), 0, 1));
    // With index 1, vertex 0 turns a quarter anticlockwise about the centre.
    Ngon::run(new construct_ngon_p(g.ngon, g.point_edge(g.v0, 1)));
    // The place that v0 left, (0, 1), is now where vertex 1 falls, one clockwise step after (-1,
    // 0).
    EXPECT_TRUE(At(g.v0->as_point(), -1, 0, 1e-12));
    // Another point moves the centre onto itself.
    gpoint* p = g.h.point(2, 3);
    Ngon::run(new construct_ngon_p(g.ngon, g.point_edge(p, 2)));
    EXPECT_TRUE(At(g.centre->as_point(), 2, 3));
    EXPECT_TRUE(At(g.v0->as_point(), -1, 0, 1e-12));
}

TEST(Ngon, MeasuresAgreeWithThePolygonOfItsVertices) {
    for (int n : {3, 4, 6, 7, 12}) {
        Ngon g(1, 2, 1, 3, n); // radius 1
        SCGObject hold(new gpolygon);
        auto* polygon = As<gpolygon>(hold.get());
        // These are placeholders at the origin. The loop below moves them to the vertices in list
        // order, so that the outline runs round the n-gon without crossing itself.
        for (int k = 0; k < n; ++k) polygon->points().add(g.h.point(0, 0));
        int k = 0;
        gob_list_iterator it(polygon->points());
        while (gobject* corner = it.next()) As<gpoint>(corner)->set_point(g.ngon->vertex_position(k++));
        EXPECT_NEAR(g.ngon->radius().AsDouble(), 1, 1e-15);
        EXPECT_NEAR(g.ngon->area().AsDouble(), polygon->area().AsDouble(), 1e-12) << n;
        EXPECT_NEAR(g.ngon->perimeter().AsDouble(), polygon->perimeter().AsDouble(), 1e-12) << n;
        EXPECT_TRUE(At(polygon->centroid(), 1, 2, 1e-12)) << n;
    }
    Ngon hexagon(0, 0, 1, 0, 6);
    // A regular hexagon's side equals its radius, giving 6 × 1, and its area is six equilateral
    // triangles of √3/4.
    EXPECT_NEAR(hexagon.ngon->perimeter().AsDouble(), 6, 1e-12);
    EXPECT_NEAR(hexagon.ngon->area().AsDouble(), 3 * std::sqrt(3.0) / 2, 1e-12);
}

TEST(Ngon, SideCountBelowThreeLeavesTheNgonNonExistentWithoutNaN) {
    for (int n : {0, 1, 2, -1}) {
        std::string label = "n = " + std::to_string(n);
        Ngon g(0, 0, 0, 1, n);
        gpoint* a = g.h.point(1, 0);
        gpoint* b = g.h.point(0, -1);
        gpoint* c = g.h.point(0, 0);
        auto* centre_edge = g.h.keep(new gngon_center(c, g.ngon));
        gline* side = g.h.line(0, 1, -1);
        // These are raw pointers until the loop hands them, one by one, to a unique_ptr.
        construction* steps[] = {
            new construct_ngon_p(g.ngon, g.point_edge(a, 1)),
            new construct_ngon_p_p(g.ngon, g.point_edge(a, 1), g.point_edge(b, 2)),
            new construct_ngon_center(g.ngon, centre_edge),
            new construct_ngon_center_p(g.ngon, centre_edge, g.point_edge(a, 1)),
            new construct_ngon_center_side(g.ngon, centre_edge, g.h.keep(new gngon_side(side, g.ngon, 0, 1))),
        };
        for (construction* step : steps) {
            // Set again before the step runs, so that a false left by the previous step cannot
            // pass for this one's result.
            g.ngon->set_exists_bits(true);
            std::unique_ptr<construction> owned(step);
            // Run by hand because output_exists is asked of the step after it has run.
            owned->prepare_construction();
            owned->perhaps_do_construction();
            EXPECT_FALSE(g.ngon->exists()) << label;
            EXPECT_FALSE(owned->output_exists()) << label;
            EXPECT_TRUE(At(g.centre->as_point(), 0, 0)) << label;
            EXPECT_TRUE(At(g.v0->as_point(), 0, 1)) << label;
        }
        gpoint* p = g.h.point(5, 5);
        Ngon::run(new construct_c_ngon_special_point(p, g.point_edge(p, 1), false));
        EXPECT_FALSE(p->exists()) << label;
        EXPECT_TRUE(At(p->as_point(), 5, 5)) << label;
        // isfinite rejects infinity as well as NaN. With n = 0 the turn 2π / n has no finite
        // value.
        for (double measure : {g.ngon->area().AsDouble(), g.ngon->perimeter().AsDouble()})
            EXPECT_TRUE(std::isfinite(measure)) << label;
    }
}

TEST(Ngon, SolvedInAnEngineFromCentreAndVertexZero) {
    Holder h;
    constraint_engine engine;
    gpoint* c = h.point(1, 1);
    gpoint* v0 = h.point(1, 3);
    auto* ngon = h.keep(new gngon(c, v0, 5));
    for (gobject* g : {(gobject*)c, (gobject*)v0, (gobject*)ngon}) engine.add(g, false);
    engine.set_draggable(c, 1);
    engine.set_draggable(v0, 1);
    // As the geometry engine makes it: the centre edge and one point edge per vertex, vertex 0 included.
    engine.add(h.keep(new gngon_center(c, ngon)), false);
    engine.add(h.keep(new gngon_point(v0, ngon, 0)), false);
    std::vector<gpoint*> vertices;
    for (int k = 1; k < 5; ++k) {
        // The wanted vertices start at the origin, so their final positions have to come from the
        // solve.
        gpoint* p = h.point(0, 0);
        engine.add(p, false);
        engine.add(h.keep(new gngon_point(p, ngon, k)), false);
        vertices.push_back(p);
    }
    ASSERT_EQ(engine.resolve_constraints(), 0);
    for (int k = 1; k < 5; ++k) {
        // Vertex 0 is 2 above the centre, at 90°, and each index goes 72° clockwise. Vertex 1 is
        // therefore at 18°, about (2.902, 1.618).
        double angle = std::numbers::pi / 2 - 2 * std::numbers::pi * k / 5;
        EXPECT_TRUE(At(vertices[k - 1]->as_point(), 1 + 2 * std::cos(angle), 1 + 2 * std::sin(angle), 1e-12)) << k;
    }
}

TEST(Ngon, MatchingByDegreeAndFirstEdge) {
    // kNone means that the match is refused, while kNull means that it succeeds with a step of
    // type null_construction.
    enum Kind { kNone, kNull, kP, kPP };
    struct Row {
        char const* what;
        bool centre;
        int points;
        bool side;
        Kind expected;
    } const rows[] = {
        {"free", false, 0, false, kNull},          {"centre edge only", true, 0, false, kNull},
        {"one point edge", false, 1, false, kP},   {"centre and point edge", true, 1, false, kP},
        {"two point edges", false, 2, false, kPP}, {"side edge first", false, 0, true, kNone},
        {"three edges", true, 2, false, kNone},    {"centre and side edge", true, 0, true, kNone},
    };
    for (Row const& r : rows) {
        // Declared before the engine, so the engine is destroyed first, while the objects it links
        // are still held.
        Ngon g(0, 0, 0, 1, 4);
        // The engine joins the edges to their ends and breaks those links when it goes.
        constraint_engine engine;
        engine.add(g.ngon, false);
        std::vector<edge*> edges;
        if (r.centre) edges.push_back(g.h.keep(new gngon_center(g.h.point(0, 0), g.ngon)));
        for (int i = 0; i < r.points; ++i) edges.push_back(g.point_edge(g.h.point(i, 1), i + 1));
        if (r.side) edges.push_back(g.h.keep(new gngon_side(g.h.line(0, 1, 0), g.ngon, 0, 1)));
        for (edge* e : edges) {
            engine.add(e->first(), false);
            engine.add(e->second(), false);
            engine.add(e, false);
        }
        g.ngon->set_graph_degree();
        // Starts as null so that a refused match leaves the owner below empty, which the kNone
        // case checks.
        construction* made = nullptr;
        bool matched = g.ngon->match_construction(made, true);
        std::unique_ptr<construction> step(made);
        EXPECT_EQ(matched, r.expected != kNone) << r.what;
        // Passing false asks for the same answer without wanting a step. The step from the first
        // call already belongs to the unique_ptr.
        EXPECT_EQ(matched, g.ngon->match_construction(made, false)) << r.what;
        switch (r.expected) {
        case kNone: EXPECT_EQ(step, nullptr) << r.what; break;
        case kNull: EXPECT_NE(dynamic_cast<null_construction*>(step.get()), nullptr) << r.what; break;
        case kP: EXPECT_NE(dynamic_cast<construct_ngon_p*>(step.get()), nullptr) << r.what; break;
        case kPP: EXPECT_NE(dynamic_cast<construct_ngon_p_p*>(step.get()), nullptr) << r.what; break;
        }
    }
}

} // namespace
