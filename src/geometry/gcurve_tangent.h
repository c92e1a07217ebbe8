#pragma once

// The record that a point is the intersection of two objects, and the
// relation vertex of the tangent line of a curve at a point, and the point of
// a curve where the tangent runs in a given direction.

#include <vector>

#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"

class gcurve;

// Kept in the symbolic model's own list; never part of a plan.
class gintersection : public vertex {
public:
    gintersection(gobject* first, gobject* second, gobject* point);
    int type() const override { return kTypeIntersection; }
    int ce_type() const override { return kCeIntersection; }
    int ce_basic_type() const override { return kCeIntersection; }
    bool perhaps_mark_for_deletion() override;
    void perhaps_select() override;
    void on_mark_constraints_for_deletion() override { set_state_bit(kBitMarkedForDeletion, true); }
    gobject* copy_to_list(gob_list* list) override;

    // The point when a and b are the two objects in either order; else null.
    gobject* intersects(gobject* a, gobject* b) const;
    // Every handle holding old_object takes new_object; true when one did.
    bool replace_object(gobject* old_object, gobject* new_object);

    gobject* first_object() const { return m_first.get(); }
    gobject* second_object() const { return m_second.get(); }
    gobject* point() const { return m_point.get(); }

protected:
    SCGObject m_first;
    SCGObject m_second;
    SCGObject m_point;
};

// Joined by dependency edges: curve -> this, point -> this, this -> tangent.
class gcurve_tangent : public vertex {
public:
    gcurve_tangent(gcurve* curve, gpoint* point, gbasic_geomobj* tangent);
    int type() const override { return kTypeCurveTangent; }
    int ce_basic_type() const override { return kCeRelation; }
    bool perhaps_mark_for_deletion() override;
    void perhaps_select() override;
    void clean_for_deletion() override;
    void on_mark_constraints_for_deletion() override { set_state_bit(kBitMarkedForDeletion, true); }
    gobject* copy_to_list(gob_list* list) override;
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    bool match_construction(construction*& step, bool make) override;
    // The line passes through the point in the curve's direction there.
    bool is_numerically_satisfied(SCReal tolerance) override;
    virtual construction* create_construction();

    gobject* curve() const { return m_curve.get(); }
    gobject* point() const { return m_point.get(); }
    gobject* tangent() const { return m_tangent.get(); }
    // The dependency edge from this relation to its line.
    gobject* tangent_dependency() const { return m_tangent_dependency.get(); }
    // Whether the point is placed where its line, held by other edges, touches the curve.
    bool point_from_line() const;

    // The interval of the curve's parameter where the point may be sought from the line's
    // direction, when the program gave the curve one the curve itself does not hold.
    void set_search_range(SCReal const& from, SCReal const& to);
    bool search_range(SCReal& from, SCReal& to) const;

protected:
    SCGObject m_curve;
    SCGObject m_point;
    SCGObject m_tangent;
    bool m_ranged = false;
    SCReal m_from;
    SCReal m_to;
    SCGObject m_curve_dependency;
    SCGObject m_point_dependency;
    SCGObject m_tangent_dependency;
};

// The curve's tangent at the point (for a conic: at the point's projection).
class construct_curve_tangent : public construction {
public:
    construct_curve_tangent(gcurve* curve, gpoint* point, gbasic_geomobj* output);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    SCGObject output() override { return m_output; }

protected:
    // Where the point has no place on the curve because no tangent runs the way or through the
    // point its step asks, the line is put where it meets that ask.
    void hold_line_to_its_ask();

    SCGObject m_curve;
    SCGObject m_point;
    SCGObject m_output;
};

// The relation's step where the point is placed from the line its other edges hold: the line is
// theirs and the point the contact's, and nothing is left for the relation to make.
class construct_held_curve_tangent : public construction {
public:
    explicit construct_held_curve_tangent(gobject* relation) : m_relation(relation) {}
    void make_outputs_non_existant() override {}
    SCGObject output() override { return m_relation; }

private:
    SCGObject m_relation;
};

// The point (first end) is the point of the curve where the curve runs along the direction that
// the source edge gives its line: a direction or slope edge, or an angle of no turn or a right
// angle to another line (parallel or perpendicular to it), which is then the second end, placed
// before the point. Made only by the planner's rewrite, from a curve-tangent relation whose line
// has its direction fixed; or, where the source is the line's incidence with a point, that point
// is the second end and the point of the curve is where the tangent passes through it.
class gcurve_slope_point : public edge {
public:
    // Its type follows the last code of geometry_type, and its sort key the last of
    // graph_element_type: it is planned after every other edge of its point.
    static constexpr int kType = 136;
    static constexpr int kCe = 53;

    // The point is sought for a parameter in [from, to].
    gcurve_slope_point(gobject* point, gcurve* curve, edge* source, SCReal const& from, SCReal const& to);
    // Along or across the other line, as the angle edge source holds the tangent to it.
    gcurve_slope_point(gobject* point, gobject* other_line, gcurve* curve, edge* source, SCReal const& from,
                       SCReal const& to);
    int type() const override { return kType; }
    int ce_type() const override { return kCe; }
    bool exists() const override;
    bool is_scalar() const override { return false; }
    SCGObject copy_edge(gobject* first, gobject* second) override;

    gobject* curve() const { return m_curve.get(); }
    // The unit direction asked for; false when the source holds none.
    bool wanted_direction(s_vector& d) const;
    // Whether the source is an angle to the other line, which either way round it turns, and
    // either way along each line, reads as the angle the lines make.
    bool by_angle() const;
    // For an angle source: the two directions the other line turned through the angle one way
    // round and the other gives the tangent (one where they are the same line's).
    std::vector<s_vector> angle_directions() const;
    // For an angle source: the orientation flags under which the angle edge, with the tangent
    // line in its own place, measures its value; the edge's own flags where they do.
    unsigned reading_of(s_line const& tangent) const;
    // Whether the source is the curve-tangent relation's edge to its line, the second end, which
    // other edges hold: the point is where that line touches the curve.
    bool on_line() const;
    // The place the tangent passes through; false when the source asks a direction instead.
    bool through_point(s_point& a) const;
    SCReal const& from() const { return m_from; }
    SCReal const& to() const { return m_to; }
    gobject* source() const { return m_source.get(); }

private:
    SCGObject m_curve;
    SCGObject m_source;
    SCReal m_from;
    SCReal m_to;
};

// The point of the curve where its tangent runs along the wanted direction: every parameter of
// the curve's range where it does, the one nearest the point's present place taken. No such
// parameter: the point does not exist.
class construct_p_curve_slope : public construction {
public:
    construct_p_curve_slope(gbasic_geomobj* output, gcurve_slope_point* slope);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    SCGObject output() override { return m_output; }
    // The curve's other points where its tangent runs the wanted way: a conic's other contact,
    // a graph's other parameters.
    std::vector<basic_geomobj> other_solutions() override;

    // Every parameter of [from, to] where the curve's direction is parallel to d, ascending.
    static std::vector<SCReal> parameters_along(gcurve* curve, s_vector d, SCReal from, SCReal to);
    // Every parameter of [from, to] where the curve's tangent passes through a, ascending:
    // where (curve(t) - a) x curve'(t) vanishes.
    static std::vector<SCReal> parameters_through(gcurve* curve, s_point a, SCReal from, SCReal to);
    // Whether the curve's tangent passes through a at a parameter of [from, to].
    static bool has_place_through(gcurve* curve, s_point a, SCReal from, SCReal to);
    // Where the curve is an ellipse, a hyperbola or a parabola: its points whose tangent runs
    // along d, the poles of the tangents of that direction read from the dual form (two, one
    // or none; a hyperbola has none along or between its asymptotes). Empty for other curves.
    static std::vector<s_point> conic_contacts(gcurve* curve, s_vector d);
    // Whether the curve has a point whose tangent runs along d: for a conic any of its
    // contacts, else a parameter of [from, to].
    static bool has_place_along(gcurve* curve, s_vector d, SCReal from, SCReal to);

protected:
    // Whether p may be the contact: on the edge's line within the contact tolerance where the
    // edge asks for the point on a held line, always otherwise.
    bool meets_asked_line(s_point const& p) const;
    // The chosen parameter; false when there is none.
    bool chosen_parameter(SCReal& t);
    // Where the other placed contacts of tangents through the same point to the same curve stand.
    std::vector<s_point> places_taken() const;
    // The parameters the edge asks for: along its direction or through its point.
    std::vector<SCReal> candidate_parameters();
    // The chosen contact of a conic, with its parameter; false when the curve is none or has
    // no such point.
    bool chosen_contact(s_point& place, SCReal& t);
    // A place where the curve's tangent, run the way the curve gives it, meets an angle source
    // under one of its readings.
    struct angle_contact {
        s_point place;
        SCReal t;
        unsigned flags;
    };
    // Every such place along either direction of the angle.
    std::vector<angle_contact> angle_contacts();
    // Of those, the nearest where the point is of the ones that keep whether the angle reads the
    // lines' runs alike (any where none does), under the angle's own reading where two are as
    // near; its reading becomes the angle's. False when there is none.
    bool chosen_angle_contact(s_point& place, SCReal& t);

    SCGObject m_edge;
    SCGObject m_output;
};
