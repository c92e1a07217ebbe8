// Polygons and curvilinear polygons: measures read from the corners, the
// builders from selections, and existence and deletion following the points.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GraphTestSupport.h"
#include "geometry/conobj.h"
#include "geometry/gpolygon.h"

using namespace graph_test;

namespace {

// A polygon with its corners, where corners[i] is the polygon's corner i. Member order matters:
// polygon is read out of hold, so hold must be initialized first, and as members are destroyed in
// reverse, the polygon's handle goes before the Holder that made the points.
struct Shape {
    Holder h;
    std::vector<gpoint*> corners;
    SCGObject hold{new gpolygon};
    gpolygon* polygon = As<gpolygon>(hold.get());
    explicit Shape(std::vector<std::pair<double, double>> const& xy) {
        for (auto [x, y] : xy) {
            corners.push_back(h.point(x, y));
            polygon->points().add(corners.back());
        }
    }
};

double X(s_point p) { return p.x.AsDouble(); }
double Y(s_point p) { return p.y.AsDouble(); }

TEST(Polygon, AreaPerimeterCentroidAndSelfIntersection) {
    double const r3 = std::sqrt(3.0);
    struct Row {
        char const* what;
        std::vector<std::pair<double, double>> corners;
        double area, perimeter, cx, cy;
        bool crossing;
    } const rows[] = {
        {"unit hexagon",
         {{1, 0}, {0.5, r3 / 2}, {-0.5, r3 / 2}, {-1, 0}, {-0.5, -r3 / 2}, {0.5, -r3 / 2}},
         3 * r3 / 2,
         6,
         0,
         0,
         false},
        {"square anticlockwise", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4, 8, 1, 1, false},
        {"square clockwise", {{0, 0}, {0, 2}, {2, 2}, {2, 0}}, 4, 8, 1, 1, false},
        // Lobes of 4/3 and 16/3 with opposite signs: the area is their difference.
        {"bow-tie", {{0, 0}, {4, 4}, {4, 0}, {0, 2}}, 4, 4 * std::sqrt(2.0) + 4 + std::sqrt(20.0) + 2, 4, 2, true},
        {"symmetric bow-tie: zero signed area",
         {{0, 0}, {2, 2}, {2, 0}, {0, 2}},
         0,
         4 * std::sqrt(2.0) + 4,
         0,
         0,
         true},
        {"collinear corners", {{0, 0}, {1, 1}, {3, 3}}, 0, 2 * std::sqrt(18.0), 0, 0, false},
        {"two corners", {{1, 1}, {3, 1}}, 0, 4, 0, 0, false},
        {"one corner", {{1, 1}}, 0, 0, 0, 0, false},
        {"empty", {}, 0, 0, 0, 0, false},
        {"concave", {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}, 10, 8 + 2 * std::sqrt(13.0) + 4, 2, 1.4, false},
    };
    for (Row const& r : rows) {
        Shape s(r.corners);
        // The area is the size of the signed sum over the sides, so both directions of the square
        // give 4, while lobes that run opposite ways cancel.
        EXPECT_NEAR(s.polygon->area().AsDouble(), r.area, 1e-12) << r.what;
        // The side from the last corner back to the first counts as well, so two corners at
        // distance 2 have perimeter 4 and the collinear corners count their span twice.
        EXPECT_NEAR(s.polygon->perimeter().AsDouble(), r.perimeter, 1e-12) << r.what;
        // For the bow-tie the cross products of successive corners are 0, -16, 8 and 0, with sum
        // -8. The centroid's x is (8 * -16 + 4 * 8) / (3 * -8) = 4 and its y is (4 * -16 + 2 * 8)
        // / (3 * -8) = 2. Where the signed area is zero this quotient does not exist and the
        // origin is expected, even for the single corner at (1, 1).
        s_point c = s.polygon->centroid();
        EXPECT_NEAR(X(c), r.cx, 1e-12) << r.what;
        EXPECT_NEAR(Y(c), r.cy, 1e-12) << r.what;
        EXPECT_EQ(s.polygon->self_intersects(), r.crossing) << r.what;
        // The point list repeats the first corner at its end to close the outline: four corners
        // give five points, one corner gives two, and an empty polygon gives none.
        EXPECT_EQ(s.polygon->get_points().size(), r.corners.empty() ? 0u : r.corners.size() + 1) << r.what;
    }
}

TEST(Polygon, CurvilinearPolygonOfStraightSidesHasThePolygonsMeasures) {
    Shape s({{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}});
    SCGObject hold(new gcurvilinear_polygon);
    auto* curved = As<gcurvilinear_polygon>(hold.get());
    // Five corners make five sides, the last of them running from the fifth corner back to the
    // first.
    curved->populate_from_point_list(s.corners.data(), int(s.corners.size()));
    EXPECT_EQ(curved->segments().count(), 5);
    EXPECT_NEAR(curved->area().AsDouble(), s.polygon->area().AsDouble(), 1e-12);
    EXPECT_NEAR(curved->perimeter().AsDouble(), s.polygon->perimeter().AsDouble(), 1e-12);
    gob_list points;
    curved->get_point_list(points);
    gob_list_iterator it(points);
    for (gpoint* p : s.corners) EXPECT_EQ(it.next(), p);
    // Sides meet head to tail; reversing one flips its share of the area.
    auto* first = As<gpolygon_segment>(curved->segments().head());
    auto* second = As<gpolygon_segment>(curved->segments().next());
    // The first side joins corners 0 and 1 and the second corners 1 and 2, so corner 1 is shared
    // and corner 0 belongs to the first side alone.
    EXPECT_EQ(first->shared_point(second), s.corners[1]);
    EXPECT_EQ(first->non_shared_point(second), s.corners[0]);
    EXPECT_FALSE(first->shares_both_points(second));
    SCReal before = first->area_contribution();
    first->change_direction();
    EXPECT_NEAR(first->area_contribution().AsDouble(), -before.AsDouble(), 1e-15);
    SCGObject reversed(new gpolygon_segment(s.corners[1], s.corners[0]));
    EXPECT_TRUE(first->shares_both_points(As<gpolygon_segment>(reversed.get())));
}

TEST(Polygon, ExistenceFollowsTheCorners) {
    Shape s({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_TRUE(s.polygon->exists());
    // The polygon's own existence bit is still set here, so the answer has to come from the
    // corner. Below it is the other way round: all corners exist and only the polygon's bit is
    // cleared. Both conditions must hold for exists() to be true.
    s.corners[1]->set_exists_bits(false);
    EXPECT_FALSE(s.polygon->exists());
    s.corners[1]->set_exists_bits(true);
    s.polygon->set_state_bit(gobject::kBitExists, false);
    EXPECT_FALSE(s.polygon->exists());

    construction* step = nullptr;
    // With degree 0 the polygon matches a null_construction, and with degree 2 it matches nothing.
    s.polygon->set_graph_degree_value(0);
    ASSERT_TRUE(s.polygon->match_construction(step, true));
    // A match made with create set to true hands a new object to the caller, which takes ownership
    // here before any further check.
    std::unique_ptr<construction> owned(step);
    EXPECT_NE(dynamic_cast<null_construction*>(step), nullptr);
    s.polygon->set_graph_degree_value(2);
    EXPECT_FALSE(s.polygon->match_construction(step, false));
}

// Points and segments in an engine, so that segments join their end points.
struct Selection {
    Holder h;
    constraint_engine engine;
    gob_list list;
    // Calls add to the list in the order they are made, and the builders read the list in that
    // order, so the order of calls in a test determines which corner or side comes first.
    gpoint* point(double x, double y) {
        gpoint* p = h.point(x, y);
        engine.add(p, false);
        list.add(p);
        return p;
    }
    gsegment* segment(gpoint* a, gpoint* b) {
        gsegment* s = h.keep(new gsegment(a, b));
        engine.add(s, false);
        list.add(s);
        return s;
    }
    // Sets the bit on g alone. Selecting a segment leaves its end points unselected, so tests can
    // select sides and points independently.
    static void select(gobject* g, bool on = true) { g->set_state_bit(gobject::kBitSelected, on); }
    std::vector<gobject*> corners_of(gpolygon* polygon) {
        std::vector<gobject*> out;
        gob_list_iterator it(polygon->points());
        while (gobject* g = it.next()) out.push_back(g);
        return out;
    }
};

TEST(Polygon, PointBuildersNeedSidesBetweenNeighboursBeyondATriangle) {
    Selection s;
    gpoint* a = s.point(0, 0);
    gpoint* b = s.point(2, 0);
    gpoint* c = s.point(2, 2);
    gpoint* d = s.point(0, 2);
    // Selected as a, c, b on purpose: the corners must follow the order in the list, not the order
    // of selection. Three points need no sides because any order of them gives the same triangle.
    for (gpoint* p : {a, c, b}) Selection::select(p);
    SCGObject hold(new gpolygon);
    auto* triangle = As<gpolygon>(hold.get());
    ASSERT_TRUE(gpolygon::create_from_point_selection(&s.list, triangle, true));
    EXPECT_EQ(s.corners_of(triangle), (std::vector<gobject*>{a, b, c})) << "three points keep list order";

    // The first three points are still selected, so four are selected now. Four points can be
    // joined in more than one way, so sides are needed to settle which are neighbours.
    Selection::select(d);
    SCGObject hold2(new gpolygon);
    auto* square = As<gpolygon>(hold2.get());
    EXPECT_FALSE(gpolygon::create_from_point_selection(&s.list, square, true)) << "no sides join them";
    EXPECT_EQ(square->points().count(), 0);
    // Sides a-b, b-c, c-d, d-a, made in a scrambled order.
    s.segment(c, d);
    s.segment(a, b);
    s.segment(d, a);
    gsegment* bc = s.segment(b, c);
    for (gobject* g : {(gobject*)a, (gobject*)b, (gobject*)c, (gobject*)d}) Selection::select(g);
    // Only the points are selected, so the builder has to find the sides through the points they
    // join. With false as the last argument it answers whether a polygon is possible and builds
    // nothing.
    EXPECT_TRUE(gpolygon::create_from_point_selection(&s.list, square, false));
    EXPECT_EQ(square->points().count(), 0) << "create false adds nothing";
    ASSERT_TRUE(gpolygon::create_from_point_selection(&s.list, square, true));
    EXPECT_EQ(s.corners_of(square), (std::vector<gobject*>{a, b, c, d}));
    EXPECT_NEAR(square->area().AsDouble(), 4, 1e-12);

    SCGObject hold3(new gcurvilinear_polygon);
    auto* curved = As<gcurvilinear_polygon>(hold3.get());
    ASSERT_TRUE(gcurvilinear_polygon::create_from_point_selection(&s.list, curved, true));
    EXPECT_EQ(curved->segments().count(), 4);
    EXPECT_NEAR(curved->area().AsDouble(), 4, 1e-12);

    // A selected object of another kind fails every point builder, leaving the polygon as it was.
    Selection::select(bc);
    SCGObject hold4(new gpolygon);
    auto* refused = As<gpolygon>(hold4.get());
    EXPECT_FALSE(gpolygon::create_from_point_selection(&s.list, refused, true));
    EXPECT_EQ(refused->points().count(), 0);
    SCGObject hold5(new gcurvilinear_polygon);
    EXPECT_FALSE(
        gcurvilinear_polygon::create_from_point_selection(&s.list, As<gcurvilinear_polygon>(hold5.get()), true));
    EXPECT_EQ(As<gcurvilinear_polygon>(hold5.get())->segments().count(), 0);
}

TEST(Polygon, SegmentBuilderChainsSidesAndRefusesOtherVisibleObjects) {
    Selection s;
    gpoint* a = s.point(0, 0);
    gpoint* b = s.point(3, 0);
    gpoint* c = s.point(3, 1);
    gpoint* d = s.point(0, 1);
    // Braced initializers run from left to right, so this is also the order in the list. The side
    // after c-d in the list is a-b, which does not touch it, so the builder has to search for the
    // neighbour and cannot just take the next side.
    gsegment* sides[] = {s.segment(c, d), s.segment(a, b), s.segment(d, a), s.segment(b, c)};
    for (gsegment* side : sides) Selection::select(side);
    {
        SCGObject hold(new gpolygon);
        auto* polygon = As<gpolygon>(hold.get());
        EXPECT_TRUE(gpolygon::can_create_from_selection(&s.list));
        ASSERT_TRUE(gpolygon::create_from_selection(&s.list, polygon));
        // First the end shared by the first and last sides of the chain c-d, d-a, a-b, b-c.
        EXPECT_EQ(s.corners_of(polygon), (std::vector<gobject*>{c, d, a, b}));
        EXPECT_NEAR(polygon->area().AsDouble(), 3, 1e-12);
    }
    // Selected points must be ends of the sides: every end counts once per side.
    gpoint* e = s.point(9, 9);
    // The point (9, 9) is an end of none of the selected sides, so it alone spoils an otherwise
    // valid selection.
    Selection::select(e);
    EXPECT_FALSE(gpolygon::can_create_from_selection(&s.list));
    Selection::select(e, false);
    // Each corner is an end of two sides, so the four selected points match the eight ends of the
    // four sides.
    for (gpoint* p : {a, b, c, d}) Selection::select(p);
    EXPECT_TRUE(gpolygon::can_create_from_selection(&s.list));
    for (gpoint* p : {a, b, c, d}) Selection::select(p, false);

    // A visible line fails the segment builder; the point builder then fails too.
    gline* line = s.h.line(0, 1, -5);
    // The line goes into the list only, not into the engine; the builders look at the list and the
    // state bits.
    s.list.add(line);
    Selection::select(line);
    line->set_state_bit(gobject::kBitVisible, true);
    SCGObject hold(new gpolygon);
    auto* polygon = As<gpolygon>(hold.get());
    EXPECT_FALSE(gpolygon::create_from_selection(&s.list, polygon));
    EXPECT_EQ(polygon->points().count(), 0);
    // An invisible one is skipped.
    line->set_state_bit(gobject::kBitVisible, false);
    // The polygon is the one from the refused attempt; a count of exactly four shows that nothing
    // was left in it by that attempt.
    EXPECT_TRUE(gpolygon::create_from_segment_selection(&s.list, polygon, true));
    EXPECT_EQ(polygon->points().count(), 4);

    // Two sides, or an open chain, make no polygon.
    Selection::select(sides[0], false);
    EXPECT_FALSE(gpolygon::can_create_from_selection(&s.list));
    // Taking out b-c as well leaves d-a and a-b, two sides that meet only at a.
    Selection::select(sides[3], false);
    EXPECT_FALSE(gpolygon::can_create_from_selection(&s.list));
}

TEST(Polygon, CurvilinearSideBuilderChainsClosesAndRefuses) {
    // Lists each side as its start and end point, so that a comparison checks the direction of the
    // sides as well as their order.
    auto sides_of = [](gcurvilinear_polygon* polygon) {
        std::vector<std::pair<gobject*, gobject*>> out;
        gob_list_iterator it(polygon->segments());
        while (gobject* g = it.next())
            out.emplace_back(As<gpolygon_segment>(g)->point1(), As<gpolygon_segment>(g)->point2());
        return out;
    };
    using Sides = std::vector<std::pair<gobject*, gobject*>>;
    Selection s;
    gpoint* a = s.point(0, 0);
    gpoint* b = s.point(3, 0);
    gpoint* c = s.point(3, 1);
    gpoint* d = s.point(0, 1);
    // Sides in a scrambled order and directions: chained head to tail from the end shared by first and last.
    gsegment* all[] = {s.segment(c, b), s.segment(a, b), s.segment(d, a), s.segment(c, d)};
    for (gsegment* side : all) Selection::select(side);
    {
        SCGObject hold(new gcurvilinear_polygon);
        auto* polygon = As<gcurvilinear_polygon>(hold.get());
        EXPECT_TRUE(gcurvilinear_polygon::can_create_from_selection(&s.list));
        ASSERT_TRUE(gcurvilinear_polygon::create_from_selection(&s.list, polygon, false));
        // The chain starts with c-b, and the last side, c-d, shares c with it, so the outline
        // starts at c. From there a-b is turned to run b to a, d-a to run a to d, and c-d to run d
        // to c, so that each side starts where the one before ends.
        EXPECT_EQ(sides_of(polygon), (Sides{{c, b}, {b, a}, {a, d}, {d, c}}));
        EXPECT_NEAR(polygon->area().AsDouble(), 3, 1e-12);
        EXPECT_NEAR(polygon->perimeter().AsDouble(), 8, 1e-12);
    }
    // An open chain c-b, b-a, a-d closes with a side from d back to c only when asked.
    Selection::select(all[3], false);
    {
        SCGObject hold(new gcurvilinear_polygon);
        auto* polygon = As<gcurvilinear_polygon>(hold.get());
        // The last argument permits an added closing side. Without it the open chain is refused
        // and the polygon stays empty, which lets the next call use the same object.
        EXPECT_FALSE(gcurvilinear_polygon::create_from_segment_selection(&s.list, polygon, true, false));
        EXPECT_EQ(polygon->segments().count(), 0);
        ASSERT_TRUE(gcurvilinear_polygon::create_from_segment_selection(&s.list, polygon, true, true));
        EXPECT_EQ(sides_of(polygon), (Sides{{c, b}, {b, a}, {a, d}, {d, c}}));
    }
    // Two straight sides sharing one end make nothing; two between the same points do.
    Selection::select(all[2], false);
    EXPECT_FALSE(gcurvilinear_polygon::can_create_from_selection(&s.list));
    Selection::select(all[0], false);
    // With c-b deselected too, a-b is the only old side left; the new one joins the same two
    // points the other way.
    gsegment* back = s.segment(b, a);
    Selection::select(back);
    {
        SCGObject hold(new gcurvilinear_polygon);
        auto* polygon = As<gcurvilinear_polygon>(hold.get());
        // Closing is not requested here and not needed: the second side already leads back to a.
        // The outline goes out and returns along the same line, so its area is zero.
        ASSERT_TRUE(gcurvilinear_polygon::create_from_segment_selection(&s.list, polygon, true, false));
        EXPECT_EQ(sides_of(polygon), (Sides{{a, b}, {b, a}}));
        EXPECT_NEAR(polygon->area().AsDouble(), 0, 1e-15);
    }
    // A visible object of another kind fails the build; an invisible one is skipped.
    gline* line = s.h.line(0, 1, -5);
    s.list.add(line);
    Selection::select(line);
    line->set_state_bit(gobject::kBitVisible, true);
    EXPECT_FALSE(gcurvilinear_polygon::can_create_from_selection(&s.list));
    line->set_state_bit(gobject::kBitVisible, false);
    EXPECT_TRUE(gcurvilinear_polygon::can_create_from_selection(&s.list));
}

TEST(Polygon, DeletionAndSelectionPropagateFromTheCorners) {
    Shape s({{0, 0}, {1, 0}, {0, 1}});
    // The result tells whether this call marked the polygon, not whether it is marked: false while
    // all corners stay, true once when a corner is to be deleted, and false again on a repeat.
    EXPECT_FALSE(s.polygon->perhaps_mark_for_deletion());
    s.corners[2]->set_state_bit(gobject::kBitMarkedForDeletion, true);
    EXPECT_TRUE(s.polygon->perhaps_mark_for_deletion());
    EXPECT_FALSE(s.polygon->perhaps_mark_for_deletion()) << "already marked";
    // The tentative mark spreads from the polygon to its corners, and the result again reports
    // only new marks. A loop that repeats such calls until nothing changes would therefore come to
    // an end.
    EXPECT_TRUE(s.polygon->mark_tentative_deletions());
    for (gpoint* p : s.corners) EXPECT_TRUE(p->tentatively_marked());
    EXPECT_FALSE(s.polygon->mark_tentative_deletions()) << "nothing newly marked";

    Shape t({{0, 0}, {1, 0}, {0, 1}});
    // The opposite direction: the corners start out tentatively marked, and a polygon that is not
    // itself marked clears the mark on the points it uses.
    for (gpoint* p : t.corners) p->set_state_bit(gobject::kBitTentativelyMarked, true);
    t.polygon->unmark_used_tentative_deletions();
    for (gpoint* p : t.corners) EXPECT_FALSE(p->tentatively_marked());
    t.polygon->set_state_bit(gobject::kBitSelected, true);
    // The corners receive a bit of their own, distinct from kBitSelected, so a point selected
    // through its polygon can be told from one selected directly.
    t.polygon->set_implied_selections();
    for (gpoint* p : t.corners) EXPECT_TRUE(p->state_bit(gobject::kBitSelectedInConsequence));

    Holder h;
    SCGObject side(new gpolygon_segment(h.point(0, 0), h.point(1, 1)));
    auto* seg = As<gpolygon_segment>(side.get());
    EXPECT_FALSE(seg->perhaps_mark_for_deletion());
    // One marked end is enough to mark the side, as one corner is for a polygon. The tentative
    // mark is separate, so the next call still has something new to mark although the side is
    // already due for deletion.
    seg->point2()->set_state_bit(gobject::kBitMarkedForDeletion, true);
    EXPECT_TRUE(seg->perhaps_mark_for_deletion());
    EXPECT_TRUE(seg->mark_tentative_deletions());
    EXPECT_FALSE(seg->mark_tentative_deletions());
    EXPECT_TRUE(seg->is_rigidly_attached(seg->point1()));
}

} // namespace
