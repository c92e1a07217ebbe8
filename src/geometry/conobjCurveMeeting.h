#pragma once

// A point where a conic or a function graph meets a circle (a distance from a
// point, or an incidence with a circle) or, for a graph, a line. No closed form
// gives these meetings: they are found numerically along the circle or the
// graph, and every one of them is offered as a solution.

#include <vector>

#include "geometry/conobj.h"
#include "geometry/coregeom.h"

class gbasic_geomobj;
class gcurve;

class construct_p_on_curve_meeting : public construction {
public:
    construct_p_on_curve_meeting(gbasic_geomobj* output, edge* on_curve, edge* locus);
    // The curve of an edge the step takes: a conic, or a graph with a parameter range.
    static gcurve* meeting_curve(edge* e, gobject* output);
    // Whether the step takes the pair of edges, the curve's edge first.
    static bool takes(edge* on_curve, edge* locus, gobject* output);

    bool inputs_exist() override;
    void make_outputs_non_existant() override;
    void prepare_construction() override;
    void do_construction() override;
    void set_output_dof() override;
    std::vector<basic_geomobj> other_solutions() override;
    SCGObject output() override { return m_output; }

protected:
    // The meetings on the figure as it stands, in a fixed order.
    std::vector<s_point> meetings();
    // The one nearest where the output stood when the step was prepared; false when none.
    bool chosen(s_point& p);
    // Writes the chosen place.
    virtual void store(s_point const& p);

    SCGObject m_on_curve;
    SCGObject m_locus;
    SCGObject m_curve;
    SCGObject m_other;
    SCGObject m_output;
    SCReal m_start_x, m_start_y;
};
