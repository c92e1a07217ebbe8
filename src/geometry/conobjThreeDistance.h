#pragma once

// A circle of free centre and radius bound by three distance-type edges (the
// Apollonius family), each other end a point, a circle or a line.

#include "geometry/conobj.h"

class construct_c_d_d_d : public construction {
public:
    construct_c_d_d_d(gbasic_geomobj* output, edge* first, edge* second, edge* third);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    bool is_constructible() override;
    void set_output_dof() override;
    void prepare_construction() override;
    SCGObject output() override { return m_output; }
    // The other readings of the tangencies the program gave no side for, and the other branch.
    std::vector<basic_geomobj> other_solutions() override;

    void prepare_signs();
    // The signs and branch from where the output and its inputs stand, the inputs' contents as
    // prepared for the edges.
    void read_signs();
    void compute_sign();
    bool significant_sign_change(int first, int second, int third, int branch);
    // 0 when found; 2 for a distance that is not finite; otherwise no circle (a
    // solution of negative radius is none).
    int find_constructed_circle(s_circle& circle);
    // The same; reread is set when the circle is not the one of the signs read from the
    // start, which are then to be read again from it.
    int find_constructed_circle(s_circle& circle, bool& reread);
    int branch_sign() const { return m_branch_sign; }
    // The length unit the solver works in for the present inputs and signs: 1 for a figure near
    // unit size, otherwise the power of two nearest the inputs' extent.
    SCReal solving_unit() const;

private:
    // The circle for the given edge signs and branch, with the status of find_constructed_circle.
    int solve_with_signs(int const (&sign)[3], int branch, s_circle& circle);
    // Whether the circle is one of the given circles it was to touch.
    bool is_one_of_its_circles(s_circle const& circle) const;
    // For a circle told on which side of the triangle of its three tangent lines it
    // lies (an incircle or an excircle), the edge signs that side gives on the lines'
    // current values; false, leaving the signs, for any other circle or no triangle.
    bool read_triangle_sides();
    // Those signs, and the side the circle lies outside (-1 for none, 3 for more than one),
    // without keeping them.
    bool triangle_signs(std::int32_t (&sign)[3], int& outside) const;
    // The edges that are tangencies told no side of a triangle, into index; their count.
    int untold_tangencies(int (&index)[3]) const;

protected:
    std::int32_t m_branch_sign = 1;
    std::int32_t m_sign[3] = {-1, -1, -1};
    std::int32_t m_solution_selector = 0;
    SCGObject m_edge[3];
    SCGObject m_input[3];
    SCGObject m_output;
};
