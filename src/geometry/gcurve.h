#pragma once

// Curve vertices: the abstract curve with its queries, the general conic and
// the central conic defined by foci and a point on the curve.

#include "geometry/vertex.h"

class gconic_focus;
class gon_curve;

class gcurve : public vertex {
public:
    virtual s_point project_point_on_curve(s_point p) = 0;
    virtual s_line tangent(s_point p, SCReal t);
    virtual s_circle osculating_circle(s_point p, SCReal t, int& status);
    virtual s_point maximum(s_point p, SCReal& t);
    virtual s_point minimum(s_point p, SCReal& t);
    virtual s_point x_intercept(s_point p, SCReal& t);
    virtual s_point y_intercept(s_point p, SCReal& t);

    // The interval of evaluate's parameter that a point moving along the
    // curve sweeps: a function graph's domain, a parametric curve's range.
    // False for a curve without one.
    virtual bool parameter_range(SCReal& /*from*/, SCReal& /*to*/) const { return false; }
    // While held (between hold_still(true) and hold_still(false), the figure staying put), a
    // curve whose points are an expression of its parameter may keep the parts of it that the
    // parameter does not reach from one evaluation to the next.
    virtual void hold_still(bool /*held*/) {}
    // Whether a curve-tangent relation hangs off this curve at the point.
    bool is_tangent_point(gobject* point) const;
    // The point at signed distance d from the curve point at parameter t,
    // along the normal of the tangent there (reversed for a central conic).
    s_point offset_point(SCReal t, SCReal d);
    // The signed distance of p from its projection, along that normal; t
    // receives the projection's parameter.
    SCReal offset_distance(s_point p, SCReal& t);

    // The parameter is not set here.
    s_point project_point_on_curve(s_point p, SCReal& t, numeric_result& result) override;
    using gobject::project_point_on_curve;

    // The interval of the parameter that a point placed on the curve is kept in: the range
    // the program gave a function graph. False for a curve whose points may lie anywhere on it.
    bool held_range(SCReal& from, SCReal& to) const;
    void set_held_range(SCReal const& from, SCReal const& to);
    // Takes t to the nearer end of the held range when it lies outside; false when it is kept.
    bool clamp_to_held_range(SCReal& t) const;
    // Whether the curve has no ends though its parameter_range is finite: the image of a graph
    // the program gave no range, traced over a drawing's span but met anywhere along it.
    bool endless() const { return m_endless; }
    void set_endless(bool endless) { m_endless = endless; }

private:
    bool m_endless = false;
    bool m_held = false;
    SCReal m_held_from, m_held_to;
};

// A conic (ellipse, hyperbola, parabola or a degenerate kind) held as its
// numeric value; made plain only as transformed images and list copies.
class gellipse : public gcurve {
public:
    int type() const override { return kTypeEllipse; }
    int ce_type() const override { return kCeEllipse; }
    void move(s_point v) override;
    void save_state_for_undo() override;
    int undo() override;
    gobject* copy_to_list(gob_list* list) override;
    bool match_construction(construction*& step, bool make) override;
    void apply_transform(transform const& t) override;
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    void update_transformed_object(gobject* image, transform const& t, int inverse, int orientation) override;
    bool has_bounding_box(s_region& box) override;
    bool intersects_region(s_region const& region) override;
    bool same_data(gobject* other) override;
    void copy_data(gobject* other) override;
    bool accepts_data(gobject* other) override;
    std::shared_ptr<kept_object_value const> keep_value() override;
    s_point evaluate(SCReal t) override;
    s_point project_point_on_curve(s_point p, SCReal& t, numeric_result& result) override;
    s_point project_point_on_curve(s_point p) override;
    using gobject::project_point_on_curve;
    s_line tangent(s_point p, SCReal t) override;
    s_circle osculating_circle(s_point p, SCReal t, int& status) override;

    SCReal get_hyperbola_parameter(s_point q) const;
    SCReal get_parabola_parameter(s_point q) const;
    // The interval of evaluate's parameter that covers the part of a branch
    // inside the box (side +1 the branch through the first axis end, -1 the
    // other); false when the branch misses the box. The box enters the
    // standard frame as the box around its image, so the interval may reach
    // a little beyond the box where the axes are oblique.
    bool get_hyperbola_limits(s_region const& box, int side, SCReal& low, SCReal& high) const;
    // The same for a parabola.
    bool get_parabola_limits(s_region const& box, SCReal& low, SCReal& high) const;

    s_ellipse const& ellipse() const { return m_value; }
    s_ellipse& ellipse() { return m_value; }
    s_ellipse const& undo_ellipse() const { return m_undo; }

private:
    // The conic of another object for same_data and copy_data; false when it holds none.
    static bool conic_of(gobject* other, s_ellipse& conic);

    s_ellipse m_value;
    s_ellipse m_undo;
};

// A conic defined by figure objects: foci f1 and f2 and a point on the curve
// (ellipse or hyperbola), or a focus and a vertex (parabola, where the first
// focus slot holds the vertex and the point on curve is the focus).
class gcentral_conic : public gellipse {
public:
    gcentral_conic(gpoint* f1, gpoint* f2, gpoint* p, conic_type t);
    // The parabola with focus a and vertex b.
    gcentral_conic(gpoint* a, gpoint* b);

    int type() const override { return kTypeCentralConic; }
    bool perhaps_mark_for_deletion() override;
    bool mark_tentative_deletions() override;
    void unmark_used_tentative_deletions() override;
    void clean_for_deletion() override;
    void unmark_used_constraints() override;
    gobject* copy_to_list(gob_list* list) override;
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    gobject* add_transformed_object(constraint_engine* engine, gtransform* t,
                                    TransformedObjectCreationHandler* handler) override;
    void set_implied_selections() override;
    bool requires_incidence_with(gpoint* p) override;
    void clear_index_pointers() override;
    virtual gcentral_conic* create_same_type(gobject* f1, gobject* f2, gobject* p);

    void refresh_coefficients();
    void replace_on_curve(gon_curve* e);

    conic_type central_type() const { return m_type; }
    gobject* first_focus() const { return m_first_focus.get(); }
    gobject* second_focus() const { return m_second_focus.get(); }
    gobject* point_on_curve() const { return m_point_on_curve.get(); }
    gobject* first_focus_edge() const { return m_first_focus_edge.get(); }
    gobject* second_focus_edge() const { return m_second_focus_edge.get(); }
    gobject* on_curve_edge() const { return m_on_curve_edge.get(); }

private:
    SCGObject m_first_focus;
    SCGObject m_second_focus;
    SCGObject m_point_on_curve;
    SCGObject m_first_focus_edge;
    SCGObject m_second_focus_edge;
    SCGObject m_on_curve_edge;
    conic_type m_type;
};
