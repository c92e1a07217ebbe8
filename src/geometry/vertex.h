#pragma once

// Vertices of the constraint graph: the numeric value record, the vertex
// bases, the placeholder vertex, and the point, line and segment vertices.

#include "geometry/goblist.h"

class gincidence;
class gline;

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

    int kind() const { return m_kind; }
    void set_kind(int kind) { m_kind = kind; }
    SCReal const& slot(int i) const { return m_slot[i - 1]; }
    void set_slot(int i, SCReal const& value) { m_slot[i - 1] = value; }

private:
    bool compare(basic_geomobj const& other, double tolerance) const;

    std::int32_t m_kind = 0;
    SCReal m_slot[4];
};

class vertex : public gobject {
public:
    bool is_vertex() const override { return true; }
    bool is_edge() const override { return false; }
};

// A vertex with a numeric value: current, previous (before the last
// transform, copy or image update) and the undo copy.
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
    basic_geomobj const& undo_value() const { return m_undo; }

private:
    basic_geomobj m_value;
    basic_geomobj m_previous;
    basic_geomobj m_undo;
};

// A placeholder that only occupies a place in the graph.
class gnull_gobject : public vertex {
public:
    int type() const override { return kTypeNullGObject; }
    int ce_basic_type() const override { return kCeNullObject; }
    bool match_construction(construction*& step, bool make) override;
};

// Common base of points and circles.
class gcirc : public gbasic_geomobj {
public:
    int ce_basic_type() const override { return kCeCircle; }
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

    // Not added to any engine.
    SCGObject create_transformed_point(gtransform* t);
    virtual bool is_numerically_fixed_point() { return pinned(); }
    bool on_line(gline* line);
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

    virtual s_point seed_point() const;
    virtual s_line recomputed_line() const { return as_line(); }
    virtual s_vector vector_along_line() const;

    // The first point incident to this line that also lies on the other.
    gpoint* shares_point(gline* other);

private:
    s_point m_reference;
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
