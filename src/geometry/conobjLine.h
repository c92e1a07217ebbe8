#pragma once

// Steps that place a line-like object (a line or the carrier line of a
// segment, ray or vector) from the constraints it has left. Each keeps the
// branch signs it chose from the positions before a run, so a solve follows
// the configuration the figure is in.

#include <vector>

#include "geometry/conobj.h"

class gangle;
class gdirection;
class gline;
class gline_equation;

// Shared by the line steps: the output and the storing of a new line.
class line_construction : public construction {
public:
    explicit line_construction(gbasic_geomobj* output);
    void make_outputs_non_existant() override;
    SCGObject output() override { return m_output; }

protected:
    gbasic_geomobj* out() const;
    // Fails (non-existent output) unless every coefficient is finite.
    void store_line(s_line const& line);
    // The output's own foot: the point of its line nearest the origin.
    s_point own_foot() const;
    // Leaves line as the output's value, which stays non-existent; a line not finite leaves it as it was.
    void hold_line(s_line const& line);

    SCGObject m_output;
};

// The other placed lines that edges of the same kinds and values join to the same two objects as
// first and second join line: two tangents from one point to one curve, common tangents of two
// circles. Each stands where line could; drawn as two lines, they are two.
std::vector<gobject*> lines_of_same_constraints(gobject* line, edge* first, edge* second);
// Whether the line, of a normal of any length, lies on one of the others' lines, either way round.
bool lies_on_any(s_line const& line, std::vector<gobject*> const& others);

// Kept parallel to itself, moved to meet one distance-type edge.
class construct_l_d : public line_construction {
public:
    construct_l_d(gbasic_geomobj* output, edge* e);
    bool inputs_exist() override;
    void do_construction() override;
    void set_output_dof() override;
    int dof() override { return 1; }
    // Through a point or at a distance from a circle the line keeps its direction.
    unsigned kept_numbers() override;
    void prepare_construction() override;

    void prepare_signs();
    bool significant_sign_change(int previous_sign, int spare);
    int edge_sign() const { return m_edge_sign; }

protected:
    std::int32_t m_spare_sign = 0;
    std::int32_t m_edge_sign = -1;
    SCGObject m_edge;
    SCGObject m_other;
};

// Turned about its crossing with another line to make the edge's angle.
class construct_l_a : public line_construction {
public:
    construct_l_a(gbasic_geomobj* output, gangle* angle);
    bool inputs_exist() override;
    void do_construction() override;
    void set_output_dof() override;
    int dof() override { return 1; }
    unsigned kept_numbers() override { return kKeepsOffset; }
    void prepare_construction() override;

protected:
    std::int32_t m_flip = 1;
    SCGObject m_angle_edge;
    SCGObject m_other_line;
};

// Given the edge's direction, turned about its seed point.
class construct_l_dir : public line_construction {
public:
    construct_l_dir(gline* output, gdirection* direction);
    bool inputs_exist() override;
    void do_construction() override;
    void set_output_dof() override;
    int dof() override { return 1; }
    unsigned kept_numbers() override { return kKeepsOffset; }
    void prepare_construction() override;

    void prepare_signs();
    bool significant_sign_change(int previous_sign) { return previous_sign != m_orientation_sign; }
    int orientation_sign() const { return m_orientation_sign; }

protected:
    std::int32_t m_orientation_sign = 1;
    SCGObject m_direction_edge;
};

class construct_l_a_d : public line_construction {
public:
    construct_l_a_d(gbasic_geomobj* output, gangle* angle, edge* distance);
    bool seek_early_resolution() override { return true; }
    bool inputs_exist() override;
    void do_construction() override;
    void make_outputs_non_existant() override;
    void set_output_dof() override;
    void prepare_construction() override;

    void prepare_signs();
    bool significant_sign_change(int previous_sign);

protected:
    std::int32_t m_edge_sign = -1;
    std::int32_t m_flip = 1;
    SCGObject m_angle_edge;
    SCGObject m_distance_edge;
    SCGObject m_other_line;
    SCGObject m_distance_object;
};

class construct_l_dir_d : public line_construction {
public:
    construct_l_dir_d(gbasic_geomobj* output, gdirection* direction, edge* distance);
    bool inputs_exist() override;
    void do_construction() override;
    void make_outputs_non_existant() override;
    void set_output_dof() override;
    void prepare_construction() override;

    void prepare_signs();
    bool significant_sign_change(int previous_edge_sign, int previous_orientation);

protected:
    std::int32_t m_edge_sign = -1;
    std::int32_t m_orientation_sign = 1;
    SCGObject m_direction_edge;
    SCGObject m_distance_edge;
    SCGObject m_distance_object;
};

// Parallel to another line at the value of a weight-2 distance edge.
class construct_l_parallel_d : public line_construction {
public:
    construct_l_parallel_d(gbasic_geomobj* output, edge* e);
    bool inputs_exist() override;
    void do_construction() override;
    void set_output_dof() override;
    void prepare_construction() override;

    void prepare_signs();
    bool significant_sign_change(int previous_side, bool previous_same);
    int side() const { return m_side; }
    bool same_orientation() const { return m_same_orientation; }

protected:
    std::int32_t m_side = 1;
    bool m_same_orientation = true;
    SCGObject m_edge;
    SCGObject m_other_line;
};

// At signed distances from two points or circles: the line through two
// points, a tangent through a point, a common tangent.
class construct_l_d_d : public line_construction {
public:
    construct_l_d_d(gbasic_geomobj* output, edge* first, edge* second);
    bool inputs_exist() override;
    void do_construction() override;
    bool is_constructible() override;
    void set_output_dof() override;
    void prepare_construction() override;

    void prepare_signs();
    void compute_sign();
    bool significant_sign_change(int previous_first, int previous_second, int previous_solution);
    // 0 when a line was found; 1 an input of the wrong kind; 2 a distance not finite.
    int find_constructed_line(s_line& line);
    int solution_sign() const { return m_solution_sign; }
    // The edges the line meets, first and second.
    gobject* first_edge() const { return m_first_edge.get(); }
    gobject* second_edge() const { return m_second_edge.get(); }
    // The other lines at the same distances: the other tangent through a point, the other
    // common tangents of two circles.
    std::vector<basic_geomobj> other_solutions() override;

protected:
    std::int32_t m_solution_sign = 1;
    std::int32_t m_first_sign = -1;
    std::int32_t m_second_sign = -1;
    SCGObject m_first_edge;
    SCGObject m_second_edge;
    SCGObject m_first_object;
    SCGObject m_second_object;
};

// The coefficients of a line-equation edge, unnormalised, turned to keep the
// output's normal on its side.
class construct_l_equation : public line_construction {
public:
    construct_l_equation(gbasic_geomobj* output, gline_equation* equation);
    void do_construction() override;
    void set_output_dof() override;
    void prepare_construction() override;

    void prepare_flipped();
    bool flipped() const { return m_flipped; }

protected:
    SCGObject m_equation_edge;
    bool m_flipped = false;
};

// A tangent to a conic through a point; of the two, the one touching on the
// side of the line from the point to the conic's centre (a parabola's focus)
// where the output's pole lay when prepared.
class construct_l_tp_tangent_to_conic : public line_construction {
public:
    construct_l_tp_tangent_to_conic(gbasic_geomobj* output, edge* e1, edge* e2);
    bool inputs_exist() override;
    void do_construction() override;
    void set_output_dof() override;
    void prepare_construction() override;

    // +1 or -1: the side of the point-to-centre line where the line's pole lies.
    int sign_of_line(s_line const& line) const;
    int side_sign() const { return m_side_sign; }

protected:
    SCGObject m_edge1;
    SCGObject m_edge2;
    SCGObject m_point;
    SCGObject m_conic;
    std::int32_t m_side_sign = 1;
};

// A tangent to a conic keeping the output's normal; of the two, the one whose
// constant is nearer the output's current one.
class construct_l_tangent_to_conic : public line_construction {
public:
    construct_l_tangent_to_conic(gbasic_geomobj* output, edge* e);
    bool inputs_exist() override;
    void do_construction() override;
    void set_output_dof() override;
    void prepare_construction() override;

protected:
    SCGObject m_edge;
    SCGObject m_conic;
};

// A point where a line meets a conic; of two, the one on the side of the
// chord's midpoint (along the line) that the output was on when prepared.
class construct_p_on_line_on_conic : public construction {
public:
    construct_p_on_line_on_conic(gbasic_geomobj* output, edge* e1, edge* e2);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    void prepare_construction() override;
    SCGObject output() override { return m_output; }

    int side() const { return m_side; }

protected:
    // The crossings with the line; the count.
    int crossings(s_point& x1, s_point& x2) const;

    SCGObject m_edge1;
    SCGObject m_edge2;
    SCGObject m_line;
    SCGObject m_conic;
    SCGObject m_output;
    std::int32_t m_side = 1;
};
