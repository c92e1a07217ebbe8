#pragma once

// Vertices of the constraint graph: the numeric value record, the vertex
// bases, the placeholder vertex, and the point, line and segment vertices.

#include "geometry/goblist.h"

class edge;
class gincidence;
class gline;
class gsegment;
class ganimation;
class gngon;

// Kind code and four numbers; the meaning of the slots follows the kind.
class basic_geomobj {
public:
    basic_geomobj() = default;
    basic_geomobj(basic_geomobj const& other) = default;
    basic_geomobj& operator=(basic_geomobj const& other) = default;

    void set_point(s_point p);
    void set_vector(s_vector v);
    void set_vector3D(s_vector3D v);
    void set_line(s_line l);
    void set_circle(s_circle c);
    void set_center(s_point p);
    void set_point_nearest_origin(s_point p);
    // Called after every store; values are carried as they are.
    void assert_real() {}

    s_point as_point() const { return s_point(m_slot[0], m_slot[1]); }
    // Derivative parts of every slot to 0, values kept.
    void reset_for_constraint_solution();
    void apply_transform(transform const& t);
    bool operator==(basic_geomobj const& other) const;
    // As ==, each compared slot within 1e-8.
    bool is_close(basic_geomobj const& other) const;
    // As ==, a line's normal within 1e-8 and every length (a place, a radius, a line's offset,
    // a vector's part) within length.
    bool is_close(basic_geomobj const& other, double length) const;

    int kind() const { return m_kind; }
    void set_kind(int kind) { m_kind = kind; }
    SCReal const& slot(int i) const { return m_slot[i - 1]; }
    void set_slot(int i, SCReal const& value) { m_slot[i - 1] = value; }

private:
    // Each slot within its tolerance: a line's normal within normal, every other slot within
    // length; 0 asks equality.
    bool compare(basic_geomobj const& other, double normal, double length) const;

    std::int32_t m_kind = 0;
    SCReal m_slot[4];
};

class vertex : public gobject {
public:
    bool is_vertex() const override { return true; }
    bool is_edge() const override { return false; }
};

// A vertex with a numeric value: current, previous (before the last
// transform, copy or image update) and the undo copy, kept out of line.
class gbasic_geomobj : public vertex {
public:
    int actual_type() const override { return m_value.kind(); }
    void save_state_for_undo() override;
    int undo() override;
    void reset_for_constraint_solution() override;
    SCReal radius() const override { return m_value.slot(3); }
    s_vector as_vector() const override { return s_vector(m_value.slot(1), m_value.slot(2)); }
    s_point as_point() const override { return m_value.as_point(); }
    s_line as_line() const override { return s_line(m_value.slot(1), m_value.slot(2), m_value.slot(3)); }
    s_circle as_circle() const override { return s_circle(m_value.as_point(), m_value.slot(3)); }
    void apply_transform(transform const& t) override;
    void update_transformed_object(gobject* image, transform const& t, int inverse, int orientation) override;
    bool same_data(gobject* other) override;
    void copy_data(gobject* other) override;
    virtual void NumericValuesChanged() {}

    void set_point(s_point p);
    void set_point_if_different(s_point p);

    basic_geomobj const& value() const { return m_value; }
    basic_geomobj& value() { return m_value; }
    basic_geomobj const& previous_value() const { return m_previous; }
    basic_geomobj& previous_value() { return m_previous; }
    basic_geomobj const& undo_value() const;

private:
    basic_geomobj m_value;
    basic_geomobj m_previous;
    // Made when an undo state is first saved or restored: until then it reads
    // as the empty value.
    std::unique_ptr<basic_geomobj> m_undo;
};

// A placeholder that only occupies a place in the graph.
class gnull_gobject : public vertex {
public:
    int type() const override { return kTypeNullGObject; }
    int ce_basic_type() const override { return kCeNullObject; }
    bool match_construction(construction*& step, bool make) override;
};

// Common base of points and circles: a point is a circle of radius 0. Owns
// the choice of the step that places the object from its remaining edges.
class gcirc : public gbasic_geomobj {
public:
    int ce_basic_type() const override { return kCeCircle; }
    bool match_construction(construction*& step, bool make) override;

    bool match_circle1(construction*& step, bool make);
    bool match_circle2(construction*& step, bool make);
    bool match_circle3(construction*& step, bool make);
    // Whether two distance-type edges may be solved together as two loci.
    bool distances_eliminable(edge* e1, edge* e2);
    bool is_incident_and_tangent_to_same_circle(edge* e1, edge* e2);
    bool is_prohibited_congruence(gobject* a, gobject* b);
};

class gpoint : public gcirc {
public:
    gpoint();
    explicit gpoint(s_point const& position);
    int type() const override { return kTypePoint; }
    int ce_type() const override { return kCePoint; }
    void move(s_point v) override;
    gobject* defining_gpoint() override { return this; }
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    SCGObject create_transformed_object(gtransform* t) override;
    bool has_bounding_box(s_region& box) override;
    s_point evaluate(SCReal) override { return as_point(); }

    gobject* copy_to_list(gob_list* list) override;
    // A point at this position; a subclass makes its own kind.
    virtual SCGObject create_same_type();

    // Not added to any engine.
    virtual SCGObject create_transformed_point(gtransform* t);
    virtual bool is_numerically_fixed_point() { return pinned(); }
    bool on_line(gline* line);

    // These walk the whole adjacency list, eliminated edges included.
    bool has_numerical_coordinate_constraint();
    ganimation* get_animation();
    // The segment or vector whose two ends are this point and q.
    gsegment* common_endpoint_of_segment(gpoint* q);
    // A line or segment through both points, found by incidence or through a midpoint.
    gobject* shares_line(gpoint* q);
    // A curve approximation on which both points are neighbours.
    gobject* shares_arc(gpoint* q);
    gngon* shares_ngon(gpoint* q);
    gobject* shares_line_or_arc(gpoint* q);
    gobject* shares_line_or_arc_or_ngon(gpoint* q);
    bool is_on_both_axes();
};

// A circle given by its own centre and radius; its radius stays fixed.
class gbasic_circle : public gcirc {
public:
    // The unit circle about the origin.
    gbasic_circle();
    explicit gbasic_circle(s_circle const& circle);
    int actual_type() const override;
    int type() const override { return kTypeBasicCircle; }
    bool MatchesType(gobject* other) override;
    int ce_type() const override { return kCeCircle; }
    bool numerically_fixed_distance() override { return state_bit(kBitRadiusFixed); }
    bool has_bounding_box(s_region& box) override;
    bool intersects_region(s_region const& region) override;
    // Centre + r * (cos t, sin t), t in radians.
    s_point evaluate(SCReal t) override;
    gobject* copy_to_list(gob_list* list) override;
    // A similarity's image is a circle, any other transformation's an ellipse.
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    void update_transformed_object(gobject* image, transform const& t, int inverse, int orientation) override;

    s_region bounding_box() const;

protected:
    // The ellipse image under a transformation that is not a similarity, linked to this circle.
    gobject* add_ellipse_image(constraint_engine* engine, gtransform* t, TransformedObjectCreationHandler* handler);
};

// A circle about a centre point through a second point; its radius is free.
class gcircle : public gbasic_circle {
public:
    gcircle(gpoint* centre, gpoint* through);
    int type() const override { return kTypeCircle; }
    bool perhaps_mark_for_deletion() override;
    bool mark_tentative_deletions() override;
    void unmark_used_tentative_deletions() override;
    void clean_for_deletion() override;
    void unmark_used_constraints() override;
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    gobject* defining_gpoint() override { return centre_point(); }
    void set_implied_selections() override;
    bool requires_incidence_with(gpoint* p) override;
    void clear_index_pointers() override;
    // Nearest point of the circle; t its direction angle in [0, 2pi].
    s_point project_point_on_curve(s_point p, SCReal& t, numeric_result& result) override;
    using gobject::project_point_on_curve;
    gobject* copy_to_list(gob_list* list) override;
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    virtual SCGObject create_same_type(gpoint* centre, gpoint* through);
    // The incidence edge that ties a defining point to the circle; the symbolic circle's is symbolic.
    virtual SCGObject make_incidence(gpoint* point);

    gpoint* centre_point() const;
    gpoint* through_point() const;
    void replace_incidence(gincidence* e);
    void refresh_center_and_radius();

private:
    SCGObject m_centre;
    SCGObject m_through;
    SCGObject m_concentric;
    SCGObject m_incidence;
};

// The arc of a gcircle anticlockwise from its start (the through-point) to
// its end point. The arc parameter runs from 0 at the start to 1 at the end.
class garc : public gcircle {
public:
    garc(gpoint* start, gpoint* end, gpoint* centre);
    int type() const override { return kTypeArc; }
    bool exists() const override;
    bool perhaps_mark_for_deletion() override;
    bool mark_tentative_deletions() override;
    void unmark_used_tentative_deletions() override;
    void clean_for_deletion() override;
    void unmark_used_constraints() override;
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    bool intersects_region(s_region const& region) override;
    void set_implied_selections() override;
    bool requires_incidence_with(gpoint* p) override;
    void clear_index_pointers() override;
    s_point evaluate(SCReal t) override;
    s_point project_point_on_curve(s_point p, SCReal& t, numeric_result& result) override;
    using gobject::project_point_on_curve;
    gobject* copy_to_list(gob_list* list) override;
    // Only a similarity has an image; a reflection swaps the ends so that the image runs anticlockwise.
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    // Four edges: a free-radius arc concentric with one object and at a distance from another.
    bool match_arc4(construction*& step, bool make);
    // Removes the end point's incidence from the engine: an image arc's ends
    // are bound through its transformation.
    void drop_end_incidence(constraint_engine* engine);

    gpoint* end_point() const;
    // a0 <= a1, the arc being the directions from a0 to a1 anticlockwise.
    void end_point_angles(SCReal& a0, SCReal& a1) const;
    SCReal angle() const;
    // Arc parameter to circle angle (radians) and back.
    SCReal adjust_t_to_circle(SCReal t) const;
    SCReal adjust_t_to_arc(SCReal angle) const;

private:
    SCGObject m_end;
    SCGObject m_end_incidence;
};

// An infinite line a*x + b*y + c = 0; direction (b, -a).
class gline : public gbasic_geomobj {
public:
    // The line y = 0.
    gline();
    // Stored with a unit normal.
    explicit gline(s_line const& line);
    int type() const override { return kTypeLine; }
    int ce_type() const override { return kCeLine; }
    bool MatchesType(gobject* other) override { return other->ce_type() == kCeLine; }
    bool is_line() const override { return true; }
    bool has_bounding_box(s_region&) override { return false; }
    s_point evaluate(SCReal t) override;
    gobject* copy_to_list(gob_list* list) override;
    bool match_construction(construction*& step, bool make) override;
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    bool intersects_region(s_region const& region) override;
    void set_implied_selections() override;
    s_point project_point_on_curve(s_point p, SCReal& t, numeric_result& result) override;
    using gobject::project_point_on_curve;
    bool is_rigidly_attached(gobject* other) override;

    virtual s_point seed_point() const;
    virtual s_line recomputed_line() const { return as_line(); }
    virtual s_vector vector_along_line() const;
    virtual SCGObject create_same_type();

    // The first point incident to this line that also lies on the other.
    gpoint* shares_point(gline* other);
    bool is_axis();
    // The point whose projection onto the line is its seed point (the origin
    // until one is set; kept out of line, as only dragging sets one).
    void set_seed_reference(s_point p);

private:
    std::unique_ptr<s_point> m_reference;
};

// The part of a line between two points, P1 to P2.
class gsegment : public gline {
public:
    gsegment(gpoint* p1, gpoint* p2);
    int type() const override { return kTypeSegment; }
    bool exists() const override;
    bool perhaps_mark_for_deletion() override;
    bool mark_tentative_deletions() override;
    void unmark_used_tentative_deletions() override;
    void clean_for_deletion() override;
    void unmark_used_constraints() override;
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    bool can_add_animation(gpoint* p) override;
    s_vector as_vector() const override;
    bool has_bounding_box(s_region& box) override;
    void set_implied_selections() override;
    bool requires_incidence_with(gpoint* p) override;
    void clear_index_pointers() override;
    s_point evaluate(SCReal t) override;
    s_point seed_point() const override;
    s_line recomputed_line() const override;
    s_vector vector_along_line() const override;
    gobject* copy_to_list(gob_list* list) override;
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    bool intersects_region(s_region const& region) override;
    // Not clamped to the segment; t is 0 for coincident endpoints.
    s_point project_point_on_curve(s_point p, SCReal& t, numeric_result& result) override;
    using gobject::project_point_on_curve;
    virtual SCGObject create_same_type(gpoint* p1, gpoint* p2);
    using gline::create_same_type;
    // The incidence edge that ties an end point to the segment; the symbolic segment's is symbolic.
    virtual SCGObject make_incidence(gpoint* point);

    gpoint* point1() const;
    gpoint* point2() const;
    void refresh_line_equation();
    gpoint* shared_point(gsegment* other);
    void reverse_direction();
    // The class number the engine gives congruent segments; 0 for none.
    int congruence_number() const { return m_congruence_number; }
    void set_congruence_number(int number) { m_congruence_number = number; }

private:
    SCGObject m_point1;
    SCGObject m_point2;
    SCGObject m_incidence1;
    SCGObject m_incidence2;
    int m_congruence_number = 0;
};
