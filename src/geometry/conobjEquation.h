#pragma once

// Point and circle steps that read a fixed value or a curve: coordinates, a
// circle equation, the nearest point of a curve and an animated point.

#include "geometry/conobj.h"

class gcoordinates;
class gcircle_equation;
class gellipse;

class construct_c_coordinates : public construction {
public:
    construct_c_coordinates(gbasic_geomobj* output, gcoordinates* coordinates);
    void make_outputs_non_existant() override;
    void do_construction() override;
    bool output_follows_inputs() override { return output_exists(); }
    void set_output_dof() override;
    SCGObject output() override { return m_output; }

protected:
    SCGObject m_coordinates_edge;
    SCGObject m_output;
};

class construct_c_equation : public construction {
public:
    construct_c_equation(gbasic_geomobj* output, gcircle_equation* equation);
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    SCGObject output() override { return m_output; }

protected:
    SCGObject m_equation_edge;
    SCGObject m_output;
};

// The point of the curve nearest where the point was.
class construct_p_on_curve : public construction {
public:
    construct_p_on_curve(gbasic_geomobj* output, edge* on_curve);
    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void do_construction() override;
    void set_output_dof() override;
    int dof() override { return 1; }
    void prepare_construction() override;
    SCGObject output() override { return m_output; }
    // The point's counterparts under the conic's symmetries: the other branch of a hyperbola and
    // the other half of each branch, the other quadrants of an ellipse, the other side of a
    // parabola's axis. The further lines on the point are met by a solve from its start, along
    // the curve, which cannot pass from one branch to the other; another start can.
    std::vector<basic_geomobj> other_solutions() override;
    // The other places where a line through the point meets the conic: a line the solve holds
    // on the point, drawn through another point or at a given direction, meets it there too.
    std::vector<basic_geomobj> other_meetings(s_line const& line);

protected:
    // The curve point of parameter t moved into the curve's held range, t with it.
    s_point kept_in_held_range(s_point p, SCReal& t);
    // The conic the point stands on where its place is the nearest to its start on an ellipse,
    // hyperbola or parabola made, and the point is made; else null.
    gellipse* made_conic();

    SCGObject m_edge;
    SCGObject m_curve;
    SCGObject m_output;
};

// The curve's point at the animation edge's parameter.
class construct_p_animation : public construct_p_on_curve {
public:
    using construct_p_on_curve::construct_p_on_curve;
    void do_construction() override;
};
