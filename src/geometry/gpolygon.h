/*
 * Declares two figures that differ in what they list: one keeps its corners, the other keeps
 * directed sides that each hold two points. The static create functions fill a polygon passed in
 * by the caller, and their can_create counterparts give the answer without touching a caller's
 * polygon. Marks and selections travel from a figure to its elements through the overridden
 * virtual methods.
 */
#pragma once

// Closed figures made of points: polygons over corner points, curvilinear
// polygons over side objects, and the straight side. None has a position of
// its own; every measure is read from the points at each query.

#include <vector>

#include "geometry/vertex.h"

class gngon;

// The sides are implied by the order of the corners, the last joining the first. Lines or arcs
// between the corners are looked up when needed and are not stored.
class gpolygon : public vertex {
public:
    int type() const override { return kTypePolygon; }
    bool exists() const override;
    int ce_basic_type() const override { return kCeNgon; }
    bool perhaps_mark_for_deletion() override;
    bool mark_tentative_deletions() override;
    void unmark_used_tentative_deletions() override;
    gobject* copy_to_list(gob_list* list) override;
    bool match_construction(construction*& step, bool make) override;
    bool has_bounding_box(s_region& box) override { return m_points.has_bounding_box(box, false); }
    // A region never catches the polygon by this test, whatever its corners are.
    bool intersects_region(s_region const&) override { return false; }
    void set_implied_selections() override;

    // Gives the list itself, so a change to it changes the polygon and the order must remain a
    // walk around the outline.
    gob_list& points() { return m_points; }
    void get_point_list(gob_list& list);
    bool same_polygon(gpolygon* other);
    // The corners and then the first again: count + 1 entries.
    std::vector<s_point> get_points();
    bool is_closed() const { return true; }
    SCReal area();
    SCReal perimeter();
    // The origin for fewer than three corners or a zero signed area.
    s_point centroid();
    bool self_intersects();

    static bool create_from_point_selection(gob_list* list, gpolygon* polygon, bool create);
    static bool create_from_segment_selection(gob_list* list, gpolygon* polygon, bool create);
    static bool create_from_selection(gob_list* list, gpolygon* polygon);
    static bool can_create_from_selection(gob_list* list);

private:
    // Corners in order around the figure, without repeating the first at the end.
    gob_list m_points;
};

// A straight side from point1 to point2.
class gpolygon_segment : public gobject {
public:
    gpolygon_segment(gpoint* p1, gpoint* p2);
    int type() const override { return kTypePolygonSegment; }
    bool exists() const override;
    bool perhaps_mark_for_deletion() override;
    bool mark_tentative_deletions() override;
    void unmark_used_tentative_deletions() override;
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    void set_implied_selections() override;
    bool is_rigidly_attached(gobject* object) override;

    // The signed share of this side in the area; turning the side must flip the sign. An override
    // for a curved side has to keep that rule, since the polygon takes the absolute value only of
    // the whole sum.
    virtual SCReal area_contribution();
    virtual SCReal perimeter_contribution();
    // Affects the sign of the area share but not the length.
    virtual void change_direction();

    gpoint* point1() const;
    gpoint* point2() const;
    gpoint* shared_point(gpolygon_segment* other);
    gpoint* non_shared_point(gpolygon_segment* other);
    bool shares_both_points(gpolygon_segment* other);

private:
    // Set by the constructor and exchanged by change_direction; the methods expect both to be
    // non-null.
    SCGObject m_point1;
    SCGObject m_point2;
};

// Holds its outline as side objects, so that derived classes can supply other kinds of side
// through the virtual create methods below. Area and perimeter are sums of what the sides report.
class gcurvilinear_polygon : public vertex {
public:
    int type() const override { return kTypeCurvilinearPolygon; }
    bool exists() const override;
    int ce_basic_type() const override { return kCeCurvilinearPolygon; }
    bool perhaps_mark_for_deletion() override;
    bool mark_tentative_deletions() override;
    void unmark_used_tentative_deletions() override;
    gobject* copy_to_list(gob_list* list) override;
    bool match_construction(construction*& step, bool make) override;
    void set_implied_selections() override;
    bool is_rigidly_attached(gobject* object) override;

    // New sides, not yet in any list.
    virtual gpolygon_segment* create_segment(gpoint* a, gpoint* b);
    virtual gpolygon_segment* create_approximation_segment(gpoint* a, gpoint* b, gobject* approximation);
    virtual gpolygon_segment* create_ngon_segment(gpoint* a, gpoint* b, gngon* ngon);

    gob_list& segments() { return m_segments; }
    void get_point_list(gob_list& list);
    bool is_closed() const { return true; }
    SCReal area();
    SCReal perimeter();
    gpolygon_segment* create_segment_or_approximation_segment(gpoint* a, gpoint* b);
    gpolygon_segment* create_appropriate_segment(gpoint* a, gpoint* b, bool allow_arc);
    void populate_from_point_list(gpoint** points, int count);

    static bool create_from_point_selection(gob_list* list, gcurvilinear_polygon* polygon, bool create);
    static bool create_from_segment_selection(gob_list* list, gcurvilinear_polygon* polygon, bool create,
                                              bool close_open_chain);
    static bool create_from_selection(gob_list* list, gcurvilinear_polygon* polygon, bool close_open_chain);
    static bool can_create_from_selection(gob_list* list);

private:
    // Sides in order around the figure, each starting at the end of the one before. The area and
    // the corner list depend on this.
    gob_list m_segments;
};
