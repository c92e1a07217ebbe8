#pragma once

// The rewrite rules whose replacement carries a symbolic value computed from
// the matched constraints, and the replacer that tries the installed rules
// in their fixed order when the planner stalls.

#include <vector>

#include "geometry/rewrite.h"

class gline;

// ---- distances ----

class sym_replace_dist_between_center_and_circumference_point
    : public replace_dist_between_center_and_circumference_point {
public:
    bool CreateReplacementEdge() override;
};

// Three points of one line with two known distances: the outer pair's distance.
class p_dp_dp_online_replacement_rule : public edge_replacement_rule {
public:
    p_dp_dp_online_replacement_rule();
    ~p_dp_dp_online_replacement_rule() override;
    bool CreateReplacementEdge() override;

private:
    SCGObject m_p1;
    SCGObject m_p2;
    SCGObject m_p3;
    SCGObject m_d12;
    SCGObject m_d23;
};

// The three points of a midpoint relation.
class midpoint_distance_replacement_rule : public edge_replacement_rule {
public:
    midpoint_distance_replacement_rule();
    ~midpoint_distance_replacement_rule() override;
    bool CreateReplacementEdge() override;
    // The distance between the two ends moves to an end and the midpoint.
    bool MakesProgress() override;

private:
    SCGObject m_a;
    SCGObject m_b;
    SCGObject m_c;
    SCGObject m_m;
    SCGObject m_distance;
};

// A point on a line at a known distance from the line's crossing with a second line.
class distpp_distpL_rule : public edge_replacement_rule {
public:
    distpp_distpL_rule();
    ~distpp_distpL_rule() override;
    bool CreateReplacementEdge() override;

private:
    SCGObject m_p;
    SCGObject m_la;
    SCGObject m_distance;
    SCGObject m_angle;
};

// Opposite sides of a rectangle have one length.
class rectangle_side_length_replacement_rule : public edge_replacement_rule {
public:
    rectangle_side_length_replacement_rule();
    ~rectangle_side_length_replacement_rule() override;
    bool CreateReplacementEdge() override;
    bool GraphOkToReplace() override;

    // Joined by an angle whose stored value is exactly a right angle.
    static bool IsPerpendicular(gline* l1, gline* l2);
    // Three right angles between consecutive sides make a rectangle.
    static bool IsRectangle(gline* a, gline* b, gline* c, gline* d);

private:
    SCGObject m_v3;
    SCGObject m_v4;
    SCGObject m_sides[4];
    SCGObject m_distance;
};

// Two segments of equal length: the other segment's length.
class congruent_distance_replacement_rule : public edge_replacement_rule {
public:
    congruent_distance_replacement_rule();
    ~congruent_distance_replacement_rule() override;
    bool CreateReplacementEdge() override;
    bool GraphOkToReplace() override;

private:
    SCGObject m_c;
    SCGObject m_d;
    SCGObject m_congruence;
    SCGObject m_distance;
};

// ---- angles and directions ----

// Two angles from one line: the angle between the other two lines.
class line_angle_angle_replacement_rule : public edge_replacement_rule {
public:
    line_angle_angle_replacement_rule();
    ~line_angle_angle_replacement_rule() override;
    bool CreateReplacementEdge() override;
    bool GraphOkToReplace() override;

private:
    SCGObject m_l0;
    SCGObject m_l1;
    SCGObject m_l2;
    SCGObject m_a01;
    SCGObject m_a02;
};

// A line's direction carried across a known angle to a second line.
class l_angle_direction_rule : public edge_replacement_rule {
public:
    l_angle_direction_rule();
    ~l_angle_direction_rule() override;
    bool CreateReplacementEdge() override;
    bool GraphOkToReplace() override;

private:
    SCGObject m_l0;
    SCGObject m_l1;
    SCGObject m_angle;
    SCGObject m_direction;
};

// Two lines through the same two points are one line: the angle moves to the other.
class angle_to_same_line_replacement_rule : public edge_replacement_rule {
public:
    angle_to_same_line_replacement_rule();
    ~angle_to_same_line_replacement_rule() override;
    bool CreateReplacementEdge() override;

private:
    SCGObject m_la;
    SCGObject m_lb;
    SCGObject m_lc;
    SCGObject m_angle;
};

// ---- curve tangents ----

// The tangent of a curve at a point on it, its line's direction fixed: the direction moves to the
// point, which is then the point of the curve where the curve runs that way, and the relation
// places the line from it. One rule per kind of traced curve.
class curve_tangent_direction_rule : public edge_replacement_rule {
public:
    // by_other_line: the line is parallel or perpendicular to another line, whose direction
    // then moves to the point with that line as the new edge's second end.
    explicit curve_tangent_direction_rule(int curve_type, bool by_other_line = false);
    ~curve_tangent_direction_rule() override;
    bool CreateReplacementEdge() override;
    bool GraphOkToReplace() override;

private:
    SCGObject m_curve;
    SCGObject m_point;
    SCGObject m_direction;
    SCGObject m_relation;
    SCGObject m_other_line;
};

// A point's tangent line to a sampled curve passes through another point: the point of the
// curve is placed where the tangent meets that point, rather than the line by its incidence.
class curve_tangent_through_point_rule : public edge_replacement_rule {
public:
    // by_distance: the point held at distance naught from the line, the form in which an
    // incidence is tried before it goes in.
    explicit curve_tangent_through_point_rule(int curve_type, bool by_distance = false);
    ~curve_tangent_through_point_rule() override;
    bool CreateReplacementEdge() override;
    bool GraphOkToReplace() override;

private:
    SCGObject m_curve;
    SCGObject m_point;
    SCGObject m_through;
    SCGObject m_incidence;
    SCGObject m_relation;
};

// A point's tangent line to a traced curve is already held by its other edges (its equation,
// two placed points, a direction and a placed point): the relation's hold on the line moves to
// the point, which is then placed where that line touches the curve, and the relation makes
// nothing. One rule per kind of traced curve.
class curve_tangent_held_line_rule : public edge_replacement_rule {
public:
    explicit curve_tangent_held_line_rule(int curve_type);
    ~curve_tangent_held_line_rule() override;
    bool CreateReplacementEdge() override;
    bool GraphOkToReplace() override;

private:
    SCGObject m_curve;
    SCGObject m_point;
    SCGObject m_line;
    SCGObject m_relation;
};

// ---- incidences ----

// A line through a circle's centre point passes through the circle's centre.
class c_concentric_incidentl_rule : public edge_replacement_rule {
public:
    c_concentric_incidentl_rule();
    ~c_concentric_incidentl_rule() override;
    bool CreateReplacementEdge() override;
    bool GraphOkToReplace() override;

private:
    SCGObject m_c;
    SCGObject m_p;
    SCGObject m_l;
};

// A line through two of the three points of a midpoint relation carries the third.
class midpoint_online_replacement_rule : public edge_replacement_rule {
public:
    midpoint_online_replacement_rule();
    ~midpoint_online_replacement_rule() override;
    bool CreateReplacementEdge() override;
    // The line through the two ends moves from an end to the midpoint.
    bool MakesProgress() override;

private:
    SCGObject m_c;
    SCGObject m_l;
    SCGObject m_m;
};

// A point with fixed coordinates on an axis: the incidence is only hidden.
class remove_axes_incidence_with_compatible_coordinates_rule : public edge_replacement_rule {
public:
    remove_axes_incidence_with_compatible_coordinates_rule();
    ~remove_axes_incidence_with_compatible_coordinates_rule() override;
    bool CreateReplacementEdge() override;
    bool GraphOkToReplace() override;

private:
    SCGObject m_equation;
};

// ---- the replacer ----

class SymbolicEdgeReplacer : public EdgeReplacer {
public:
    static constexpr int kRuleCount = 42;

    SymbolicEdgeReplacer();
    SymbolicEdgeReplacer(SymbolicEdgeReplacer const&) = delete;
    SymbolicEdgeReplacer& operator=(SymbolicEdgeReplacer const&) = delete;
    ~SymbolicEdgeReplacer() override;

    bool ReplaceEdge(constraint_engine* engine) override;
    bool ReplaceEdge(constraint_engine* engine, edge* e);

    int rule_count() const { return kRuleCount; }
    edge_replacement_rule* rule(int i) const { return rules[i]; }

private:
    edge_replacement_rule* rules[kRuleCount];
    // Not owned: those of the rules that may rewrite by progress alone.
    std::vector<edge_replacement_rule*> m_progressing;
    rewrite_link_record m_links;
};
