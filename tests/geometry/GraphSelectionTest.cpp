// Editor services of object lists: picking in a region, snapping, the
// selected pair and polygon totals.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GraphTestSupport.h"
#include "geometry/gpolygon.h"

using namespace graph_test;

namespace {

// The square box of half-width r about (x, y).
s_region box(double x, double y, double r) {
    return s_region(SCReal(x - r), SCReal(y - r), SCReal(x + r), SCReal(y + r));
}

// Bit b of the mask admits kind b, so kinds({0, 1, 2, 3}) is 1 + 2 + 4 + 8 = 15. The literal 2055
// used below is 2048 + 4 + 2 + 1, bits 0, 1, 2 and 11; it lacks bit 3, and that is what shuts
// segments out.
unsigned kinds(std::initializer_list<int> bits) {
    unsigned k = 0;
    for (int b : bits) k |= 1u << b;
    return k;
}

TEST(GraphSelection, PointWinsThenSegmentByItsMidpoint) {
    Holder h;
    gob_list list;
    list.set_selectable_kinds(kinds({0, 1, 2, 3}));
    // The line x + y = 1.5 runs through (1.5, 0) but misses the box about (1, 0), where x + y
    // reaches at most 1.2.
    gobject* line = h.line(1, 1, -1.5);
    gobject* seg = h.keep(new gsegment(h.point(0, 0), h.point(2, 0)));
    // Added last, yet inside the same box as the segment's midpoint (1, 0), so the first pick
    // shows that a point wins whatever the list order.
    gobject* lone = h.point(1, 0.01);
    list.add(line);
    list.add(seg);
    list.add(lone);
    EXPECT_EQ(list.select_object(box(1, 0, 0.1)), lone);
    list.remove(lone);
    EXPECT_EQ(list.select_object(box(1, 0, 0.1)), seg);
    // Away from the midpoint the first object found stays.
    EXPECT_EQ(list.select_object(box(1.5, 0, 0.1)), line);
    EXPECT_EQ(list.select_object(box(0.5, 0, 0.1)), seg);
    // Segments are not selectable by default; a hidden object is never picked.
    list.set_selectable_kinds(2055);
    // With the segment filtered out and the line clear of this box, nothing is left to pick.
    EXPECT_EQ(list.select_object(box(1, 0, 0.1)), nullptr);
    EXPECT_EQ(list.select_object(box(1.5, 0, 0.1)), line);
    line->set_state_bit(gobject::kBitVisible, false);
    EXPECT_EQ(list.select_object(box(1.5, 0, 0.1)), nullptr);
    EXPECT_FALSE(list.type_selectable(h.keep(new gpolygon)));
    double nan = std::numeric_limits<double>::quiet_NaN();
    line->set_state_bit(gobject::kBitVisible, true);
    // The line is picked again once visible, so the null for the NaN region below comes from the
    // region and not from the line's state.
    EXPECT_EQ(list.select_object(box(1.5, 0, 0.1)), line);
    EXPECT_EQ(list.select_object(s_region(SCReal(nan), SCReal(-1), SCReal(2), SCReal(1))), nullptr);
}

TEST(GraphSelection, SnapCodes) {
    Holder h;
    double nan = std::numeric_limits<double>::quiet_NaN();
    // The code is the return value of get_snap_objects; objects is how many of its two output
    // pointers end up non-null.
    struct Row {
        char const* what;
        unsigned kinds;
        int code;
        int objects;
    } const rows[] = {{"two lines crossing", 2055, 4, 2},
                      {"one line", 2055, 3, 1},
                      {"one circle", 2055, 5, 1},
                      {"a point", 2055, 1, 1},
                      {"nothing", 2055, 0, 0},
                      {"NaN region", 2055, 0, 0},
                      {"line and circle", 2055, 5, 2},
                      {"circle as curve", 0, 5, 1},
                      {"line and midpoint", 0, 4, 2}};
    for (Row const& r : rows) {
        SCOPED_TRACE(r.what);
        gob_list list;
        // Two rows set the mask to 0 and still expect objects, so an empty mask does not keep
        // circles, lines or segment midpoints out of snapping.
        list.set_selectable_kinds(r.kinds);
        std::string w = r.what;
        s_region at = box(0, 0, 0.1);
        if (w == "two lines crossing") {
            // The lines y = x and y = -x cross at the origin, the centre of the region.
            list.add(h.line(1, -1, 0));
            list.add(h.line(1, 1, 0));
        } else if (w == "one line") {
            list.add(h.line(1, -1, 0));
            // The line x + y = 5 stays far outside the region, where x + y is at most 0.2, so a
            // second line in the list must not turn code 3 into 4.
            list.add(h.line(1, 1, -5));
        } else if (w == "one circle" || w == "circle as curve") {
            // Centre (1, 0) and radius 1 put the origin on the circumference, so the region meets
            // the curve but not the centre.
            list.add(h.keep(new gbasic_circle(s_circle(pt(1, 0), SCReal(1)))));
        } else if (w == "a point") {
            list.add(h.line(1, -1, 0));
            // The line before it also crosses the region; the point alone is reported, with code
            // 1.
            list.add(h.point(0.05, 0));
        } else if (w == "nothing") {
            list.add(h.line(1, -1, 5));
        } else if (w == "NaN region") {
            // An ordinary box would catch this point, so code 0 is due to the NaN bound.
            list.add(h.point(0, 0));
            at = s_region(SCReal(-1), SCReal(nan), SCReal(1), SCReal(1));
        } else if (w == "line and circle") {
            list.add(h.keep(new gbasic_circle(s_circle(pt(1, 0), SCReal(1)))));
            list.add(h.line(1, -1, 0));
        } else if (w == "line and midpoint") {
            list.add(h.line(1, 0, 0));
            // The midpoint of the segment is the origin, which also lies on the line x = 0. The
            // pair gets code 4, the same as two crossing lines.
            list.add(h.keep(new gsegment(h.point(-1, 0), h.point(1, 0))));
        }
        // Both start null for each row, so the count below holds even if the call leaves them
        // unwritten.
        gobject* a = nullptr;
        gobject* b = nullptr;
        EXPECT_EQ(list.get_snap_objects(at, a, b), r.code);
        EXPECT_EQ((a != nullptr) + (b != nullptr), r.objects);
    }
}

TEST(GraphSelection, LaterPolygonsReplaceTheSelectedPair) {
    Holder h;
    gob_list list;
    gobject* p = h.point(0, 0);
    gobject* q = h.point(1, 0);
    gobject* hidden = h.point(2, 0);
    auto* poly1 = h.keep(new gpolygon);
    auto* poly2 = h.keep(new gpolygon);
    hidden->set_state_bit(gobject::kBitVisible, false);
    // The cast gives the braced list a single element type; with a gpolygon* among gobject* its
    // type could not be deduced.
    for (gobject* g : {p, hidden, q, static_cast<gobject*>(poly1)}) list.add(g);
    list.select_all(1);
    gobject* a = nullptr;
    gobject* b = nullptr;
    // Four objects are in the list but the hidden one is not counted. The polygon takes the first
    // place from p, and q keeps the second.
    EXPECT_EQ(list.get_selected(a, b), 3);
    EXPECT_EQ(a, poly1);
    EXPECT_EQ(b, q);
    list.add(poly2);
    // The polygon joined after select_all, so its bit is set by hand. It then displaces q, while
    // poly1 stays first.
    poly2->set_state_bit(gobject::kBitSelected, true);
    EXPECT_EQ(list.get_selected(a, b), 4);
    EXPECT_EQ(a, poly1);
    EXPECT_EQ(b, poly2);
}

TEST(GraphSelection, PolygonTotalsSkipMissingCorners) {
    Holder h;
    gob_list list;
    // Builds a unit square with its lower left corner at (x0, 0) and adds it to the list; each
    // sound square brings 1 to the area and 4 to the perimeter.
    auto square = [&](double x0) {
        auto* poly = h.keep(new gpolygon);
        for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}})
            poly->points().add(h.point(x0 + x, y));
        list.add(poly);
        return poly;
    };
    square(0);
    square(5);
    EXPECT_EQ(list.number_of_polygons(), 2);
    EXPECT_DOUBLE_EQ(list.total_polygon_area().AsDouble(), 2);
    EXPECT_DOUBLE_EQ(list.total_polygon_perimeter().AsDouble(), 8);

    gpolygon* broken = square(10);
    gobject* corner = broken->points().head();
    // One corner that does not exist takes the whole polygon out of both the count and the totals.
    corner->set_exists_bits(false);
    gpolygon* nan_corner = square(20);
    double nan = std::numeric_limits<double>::quiet_NaN();
    nan_corner->points().head()->move(s_point(SCReal(nan), SCReal(nan)));
    double area = list.total_polygon_area().AsDouble();
    double perimeter = list.total_polygon_perimeter().AsDouble();
    // A single NaN term would turn the whole sum into NaN, so the finite check shows that the
    // polygon was left out before adding.
    EXPECT_TRUE(std::isfinite(area));
    EXPECT_DOUBLE_EQ(area, 2);
    EXPECT_DOUBLE_EQ(perimeter, 8);
    EXPECT_EQ(list.number_of_polygons(), 3) << "the square with a NaN corner is counted, not summed";
}

TEST(GraphSelection, CopySelectedAndEliminateEntries) {
    Holder h;
    gob_list list;
    gobject* a = h.point(0, 0);
    gobject* b = h.point(1, 0);
    gobject* c = h.point(2, 0);
    for (gobject* g : {a, b, c}) list.add(g);
    a->set_state_bit(gobject::kBitSelected, true);
    // Selection in consequence is enough to be copied: a and c make the two copies, b is passed
    // over.
    c->set_state_bit(gobject::kBitSelectedInConsequence, true);
    b->set_index_pointer(a); // a stale copy pointer is cleared first
    gob_list copies;
    list.copy_selected_entities(&copies);
    EXPECT_EQ(copies.count(), 2);
    EXPECT_EQ(b->index_pointer(), nullptr);
    EXPECT_NE(a->index_pointer(), nullptr);

    gobject* v = h.point(5, 5);
    // The vertex v is not in the list; the call changes its degree by the weights of the entries.
    // Here b weighs 3 and the untouched points 2 each, so 10 falls to 3.
    v->set_graph_degree_value(10);
    b->set_dof_weight(3);
    list.eliminated(v, 1);
    EXPECT_TRUE(a->eliminated() && b->eliminated() && c->eliminated());
    EXPECT_EQ(v->graph_degree(), 10 - 2 - 3 - 2);
    // Passing 0 must undo the earlier call exactly, clearing each mark and giving back the 7 taken
    // from v.
    list.eliminated(v, 0);
    EXPECT_FALSE(a->eliminated() || b->eliminated() || c->eliminated());
    EXPECT_EQ(v->graph_degree(), 10);
}

} // namespace
